#include "documents/regularfile.h"

#include <QFileInfo>
#include <QObject>

bool openRegularFile(QFile& file, QString* error) {
    // A missing file is left to the opening, which says so in the system's words.
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile()) {
        if (error) *error = QObject::tr("it is not a regular file");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool readRegularFile(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!openRegularFile(file, error)) return false;
    // The size at opening bounds the read: a file growing meanwhile is taken as it was.
    bytes = file.read(file.size());
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
