// Readers open only regular files (links followed): a FIFO would block the opening for good and a device
// such as /dev/zero never ends.
//
//   openRegularFile(file, error)          opens `file` read-only when its name is a regular file
//   readRegularFile(path, bytes, error)   its whole content, bounded by its size at opening
// Both return false with the reason in `error` (when given), in words that fit after "cannot be opened: ".
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

bool openRegularFile(QFile& file, QString* error = nullptr);
bool readRegularFile(const QString& path, QByteArray& bytes, QString* error = nullptr);
