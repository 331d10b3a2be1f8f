// Checked reading of the data-stream documents (project and annotation files), which arrive from other
// people by e-mail and download and so are read as untrusted bytes.
//
// Every read tests the stream status afterwards, and every size read from the data is held against the
// bytes left on the device before anything is allocated for it, so a lying header ends the read instead
// of claiming memory. The first failure is kept with its reason; every later read fails at once.
//
// Floats are read as the 8-byte doubles that the writers' default precision puts on disk and narrowed to
// float (values beyond the float range become infinities, as on writing they came from floats).
//
// A mesh's lists are read block by block (readValues, readNumbers) rather than value by value: the same
// values with the same checks, at a fraction of the cost of one stream call per number. Their counts come
// from readCount, which has already held them against the bytes left.
#pragma once

#include <QColor>
#include <QDataStream>
#include <QString>
#include <cstddef>

#include "MeshKernel/Vec.h"

class DataStreamReader {
public:
    explicit DataStreamReader(QDataStream& stream) : stream(stream) {}

    bool ok() const { return error.isEmpty() && stream.status() == QDataStream::Ok; }
    QString errorText() const { return error; }
    // Records the first reason only; always false.
    bool fail(const QString& reason);
    qint64 bytesLeft() const;

    bool read(qint32& v);
    bool read(qint64& v);
    bool read(bool& v);
    bool read(float& v);
    bool read(QString& v);
    bool read(QColor& v);
    bool read(meshkernel::point& p);
    // n values into out[0..n), or n numbers; false, as for a single value, when the data ends first.
    bool readValues(float* out, std::size_t n);
    bool readNumbers(qint32* out, std::size_t n);
    // A count that must be non-negative and leave room for count x bytesPerItem bytes.
    bool readCount(qint32& count, qint64 bytesPerItem, const char* what);
    bool skip(qint64 bytes);

private:
    bool check(const char* what);
    // Fills `bytes` with the next `size` bytes of the stream; false with the reason for `what` when it
    // ends first.
    bool readBlock(char* bytes, std::size_t size, const char* what);

    QDataStream& stream;
    QString error;
};
