#include "documents/savefile.h"

#include <QSaveFile>

bool saveBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!saved) {
        if (error) *error = file.errorString();
        // Not committed: the temporary file goes away with `file`.
        file.cancelWriting();
    }
    return saved;
}
