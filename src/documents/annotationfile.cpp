/*
 * Writes notes to a byte array and reads them back, sharing the stream version, magic and note
 * encoding with the project code. Both directions handle the magic, the format version and the
 * notes in that order, so a change to one needs the same change in the other.
 */
#include "documents/annotationfile.h"

#include <QBuffer>
#include <QDataStream>

#include "documents/note.h"
#include "documents/projectcodec.h"
#include "documents/projectrecords.h"

namespace annotations {

QByteArray encodeAnnotations(const QList<const note*>& notes) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(project::kStreamVersion);
    out << project::kMagic << project::kFormatVersion;
    project::writeNotes(out, notes);
    buffer.close();
    return bytes;
}

bool decodeAnnotations(QIODevice* device, QList<note*>& notes, QString* error) {
    auto failed = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (!device || !device->isReadable()) return failed(QStringLiteral("the file cannot be read"));
    QDataStream stream(device);
    stream.setVersion(project::kStreamVersion);
    DataStreamReader in(stream);
    qint32 magic = 0;
    qint32 version = 0;
    if (!in.read(magic)) return failed(in.errorText());
    if (magic != project::kMagic) return failed(QStringLiteral("it is not an annotations file"));
    // Collected in a local list, so that the caller's list gains notes only after readNotes has
    // succeeded.
    QList<note*> read;
    // The reader can fail without a recorded reason, for instance when the stream's status was
    // already bad; the general text covers that case.
    if (!in.read(version) || !project::readNotes(in, stream, read))
        return failed(in.errorText().isEmpty() ? QStringLiteral("the data is damaged") : in.errorText());
    notes.append(read);
    return true;
}

}  // namespace annotations
