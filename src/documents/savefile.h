// Whole documents assembled in memory go to disk in one piece.
//
//   saveBytes(path, bytes, error)  writes `bytes` to a temporary file beside `path` and renames it into
//                                  place (QSaveFile). True only when every byte was written and the file
//                                  replaced the target; on false the target keeps its previous content and
//                                  `error` (when given) holds the reason.
#pragma once

#include <QByteArray>
#include <QString>

bool saveBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
