// Whole documents assembled in memory go to disk in one piece.
//
//   saveBytes(path, bytes, error)  writes `bytes` to a temporary file beside `path` and renames it into
//                                  place (QSaveFile). True only when every byte was written and the file
//                                  replaced the target; on false the target keeps its previous content and
//                                  `error` (when given) holds the reason.
//   writeWhole(file, data, size)   every byte, or false with the system's reason in file.errorString(): a
//                                  device takes a short write (a full disk, a file-size limit) as no error,
//                                  so the rest is written again until the system refuses it outright.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

bool writeWhole(QFileDevice& file, const char* data, qint64 size);

bool saveBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
