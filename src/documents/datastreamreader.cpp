/*
 * Reads numbers, texts, colours and lists from a data stream and turns bad input into a recorded
 * reason. The single reads reset their output, stop if an earlier failure stands, read, and then
 * let check() test the stream status. Sizes are compared with bytesLeft() before they are acted
 * on. The list reads take raw bytes and so convert the byte order themselves; they rely on the
 * caller for an output array with room for n items.
 */
#include "documents/datastreamreader.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A double from the file as the float it was written from; beyond the float range an infinity.
float narrowed(double d) {
    // Converting a finite double outside the float range is undefined in C++, so 1e39 is turned
    // into infinity explicitly. NaN and infinities skip the branch and convert as they are.
    constexpr double limit = std::numeric_limits<float>::max();
    if (std::isfinite(d) && std::fabs(d) > limit)
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(d);
}

template <typename T>
T fromStream(const char* bytes, QDataStream::ByteOrder order) {
    return order == QDataStream::BigEndian ? qFromBigEndian<T>(bytes) : qFromLittleEndian<T>(bytes);
}

// Values per block of the list reads: small enough for the stack, large enough that the stream's
// per-call cost vanishes.
constexpr std::size_t kBlockValues = 4096;

}  // namespace

// Later reasons are dropped because they are usually consequences of the first. The constant false
// lets callers write "return fail(...)".
bool DataStreamReader::fail(const QString& reason) {
    if (error.isEmpty()) error = reason;
    return false;
}

// Without a device this is 0, so readCount then refuses a positive count of items that take up
// space.
qint64 DataStreamReader::bytesLeft() const {
    return stream.device() ? stream.device()->bytesAvailable() : 0;
}

bool DataStreamReader::check(const char* what) {
    if (!error.isEmpty()) return false;
    if (stream.status() != QDataStream::Ok)
        return fail(QStringLiteral("the data ends or is damaged at %1").arg(QLatin1String(what)));
    return true;
}

bool DataStreamReader::read(qint32& v) {
    v = 0;
    // ok() also looks at the stream status, so a stream that was already bad fails here without a
    // reason being recorded.
    if (!ok()) return false;
    stream >> v;
    return check("a number");
}

bool DataStreamReader::read(qint64& v) {
    v = 0;
    if (!ok()) return false;
    stream >> v;
    return check("a size");
}

bool DataStreamReader::read(bool& v) {
    v = false;
    if (!ok()) return false;
    stream >> v;
    return check("a flag");
}

bool DataStreamReader::read(float& v) {
    v = 0.0f;
    if (!ok()) return false;
    double d = 0.0;
    stream >> d;
    if (!check("a value")) return false;
    v = narrowed(d);
    return true;
}

bool DataStreamReader::read(QString& v) {
    v.clear();
    if (!ok()) return false;
    // Qt's string encoding: a quint32 byte count (0xFFFFFFFF for a null string), then UTF-16 units.
    quint32 bytes = 0;
    // Peeking leaves the length in place for Qt's own read below. With fewer than four bytes left
    // the check is skipped, and that read fails through the stream status.
    QByteArray head = stream.device() ? stream.device()->peek(4) : QByteArray();
    if (head.size() == 4) {
        bytes = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16) |
                (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
        // The four length bytes are still counted in bytesLeft(), hence the subtraction: with 10
        // bytes left, a claim of 6 passes and 8 is refused. An odd count cannot be whole UTF-16
        // units.
        if (bytes != 0xFFFFFFFFu && (bytes % 2 != 0 || qint64(bytes) > bytesLeft() - 4))
            return fail(QStringLiteral("a text claims %1 bytes, more than the data holds").arg(bytes));
    }
    stream >> v;
    return check("a text");
}

bool DataStreamReader::read(QColor& v) {
    v = QColor();
    if (!ok()) return false;
    // qint8 colour kind (QColor::Spec), then five quint16: a kind Qt does not know would leave the colour
    // in an undefined state.
    QByteArray head = stream.device() ? stream.device()->peek(1) : QByteArray();
    if (head.size() == 1 &&
        (qint8(head[0]) < qint8(QColor::Invalid) || qint8(head[0]) > qint8(QColor::ExtendedRgb)))
        return fail(QStringLiteral("a colour of unknown kind %1").arg(int(qint8(head[0]))));
    stream >> v;
    return check("a colour");
}

bool DataStreamReader::read(meshkernel::point& p) {
    // Stops at the first failure; coordinates read before it keep their values.
    return read(p[0]) && read(p[1]) && read(p[2]);
}

bool DataStreamReader::readBlock(char* bytes, std::size_t size, const char* what) {
    while (size > 0) {
        // The length is passed as an int, so larger requests go in steps of at most 1 GiB.
        const int step = int(std::min<std::size_t>(size, std::size_t(1) << 30));
        if (stream.readRawData(bytes, step) != step)
            return fail(QStringLiteral("the data ends or is damaged at %1").arg(QLatin1String(what)));
        bytes += step;
        size -= std::size_t(step);
    }
    return true;
}

bool DataStreamReader::readValues(float* out, std::size_t n) {
    if (!ok()) return false;
    // A stream set to single precision reads 4-byte values: the single reads know that layout.
    if (stream.floatingPointPrecision() != QDataStream::DoublePrecision) {
        for (std::size_t i = 0; i < n; ++i)
            if (!read(out[i])) return false;
        return true;
    }
    char block[kBlockValues * sizeof(double)];
    while (n > 0) {
        // 10000 values are read as 4096, 4096 and 1808. If a later block fails, the values already
        // stored in the output stay there.
        const std::size_t k = std::min(n, kBlockValues);
        if (!readBlock(block, k * sizeof(double), "a value")) return false;
        for (std::size_t i = 0; i < k; ++i) {
            // The byte order is settled on the integer bits first; memcpy then reinterprets them
            // as a double without breaking aliasing rules.
            const quint64 bits = fromStream<quint64>(block + i * sizeof(double), stream.byteOrder());
            double d;
            std::memcpy(&d, &bits, sizeof d);
            out[i] = narrowed(d);
        }
        out += k;
        n -= k;
    }
    return true;
}

bool DataStreamReader::readNumbers(qint32* out, std::size_t n) {
    if (!ok()) return false;
    // Straight into place, then turned to this machine's byte order where they lie.
    if (!readBlock(reinterpret_cast<char*>(out), n * sizeof(qint32), "a number")) return false;
    // Raw reads ignore the stream's byte order, so it is applied here. Each number is loaded
    // before its own slot is overwritten, which makes the conversion in place work.
    const QDataStream::ByteOrder order = stream.byteOrder();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = fromStream<qint32>(reinterpret_cast<const char*>(out + i), order);
    return true;
}

bool DataStreamReader::readCount(qint32& count, qint64 bytesPerItem, const char* what) {
    if (!read(count)) return false;
    // Tested before the size, because a negative product would pass the comparison below.
    if (count < 0) return fail(QStringLiteral("negative %1 count %2").arg(QLatin1String(what)).arg(count));
    // Widened before multiplying, since the product can exceed 32 bits: 200 million items of 24
    // bytes need 4.8 billion bytes.
    if (qint64(count) * bytesPerItem > bytesLeft())
        return fail(QStringLiteral("%1 count %2 exceeds the data").arg(QLatin1String(what)).arg(count));
    return true;
}

bool DataStreamReader::skip(qint64 bytes) {
    if (!ok()) return false;
    // Checked up front, so a refused size leaves the stream position unchanged. A size of zero
    // succeeds without touching the stream.
    if (bytes < 0 || bytes > bytesLeft())
        return fail(QStringLiteral("a record size of %1 bytes exceeds the data").arg(bytes));
    for (qint64 left = bytes; left > 0;) {
        const int step = int(std::min<qint64>(left, qint64(1) << 30));
        if (stream.skipRawData(step) != step) return fail(QStringLiteral("a record could not be skipped"));
        left -= step;
    }
    return true;
}
