// The annotation file (".3dn"): a project's notes on their own, so that a review can travel apart from
// the project. A Qt data stream, version 17, big-endian, double precision: the project file's magic
// 0xDADAC0C0 and format version 25, then a note count and the notes in the project file's note encoding.
//
// Files arrive from other people, so decoding checks every field (stream status, a count no larger than
// the bytes left can hold) and hands out notes only for a file read cleanly to its last note. The
// version is not looked at; whatever follows the last note is ignored.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
class note;

namespace annotations {

// The whole file as bytes, notes in list order.
QByteArray encodeAnnotations(const QList<const note*>& notes);
// Reads from the device's current position. True with the notes (new, not in a scene, the caller's) of a
// sound file, which may hold none; false with the reason in `error` and `notes` untouched otherwise.
bool decodeAnnotations(QIODevice* device, QList<note*>& notes, QString* error);

}  // namespace annotations
