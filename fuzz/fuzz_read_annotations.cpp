// The annotation file decoder on raw bytes, through the device interface the import command reads a file
// with: whatever the input, it either refuses the file with a reason and hands out no note, or delivers
// notes that encode and decode again to the same notes.
#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "documents/annotationfile.h"
#include "documents/note.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

bool decode(const QByteArray& bytes, QList<note*>& notes, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return annotations::decodeAnnotations(&buffer, notes, error);
}

QByteArray encode(const QList<note*>& notes) {
    QList<const note*> view;
    for (const note* n : notes)
        view.append(n);
    return annotations::encodeAnnotations(view);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<note*> notes;
    QString error;
    if (!decode(bytes, notes, &error)) {
        require(!error.isEmpty() && notes.isEmpty());
        return 0;
    }
    for (const note* n : notes)
        require(n != nullptr);

    // Positions and directions have no getters; the bytes written for them stand in.
    const QByteArray encoded = encode(notes);
    QList<note*> again;
    require(decode(encoded, again, &error));
    require(again.size() == notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const note* a = notes[i];
        const note* b = again[i];
        require(a->type() == b->type() && a->status() == b->status());
        require(a->title() == b->title() && a->title().isNull() == b->title().isNull());
        require(a->text() == b->text() && a->text().isNull() == b->text().isNull());
    }
    require(encode(again) == encoded);
    qDeleteAll(notes);
    qDeleteAll(again);
    return 0;
}
