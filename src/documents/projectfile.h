// A whole project file to and from bytes, with no file or scene element involved.
//
// decodeProject reads every format version (older ones lack groups and settings, which take their
// defaults; a newer one is read as the current one and what follows the settings is ignored) and skips
// records of record versions newer than it knows by their stored size. It refuses the whole file on the
// first damaged field: a wrong magic, a stream that ends early, a count or size that is negative or
// larger than the bytes left, a face naming a vertex that does not exist, an unreadable note. Then it
// returns false with the reason in `error` and leaves `contents` empty.
#pragma once

#include <QByteArray>
#include <QString>

#include "documents/projectrecords.h"

namespace project {

QByteArray encodeProject(const ProjectWriteData& data);
bool decodeProject(const QByteArray& bytes, ProjectContents& contents, QString* error);

}  // namespace project
