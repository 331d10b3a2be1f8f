/*
 * Writes a byte array so that the target is replaced only after the whole of it has been accepted.
 */
#include "documents/savefile.h"

#include <QSaveFile>

bool writeWhole(QFileDevice& file, const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(data + done, size - done);
        // Zero also counts as a refusal, or the loop might never end.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool saveBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Each step runs only if the one before it succeeded, so a partial write is never committed.
    const bool saved =
        file.open(QIODevice::WriteOnly) && writeWhole(file, bytes.constData(), bytes.size()) && file.commit();
    if (!saved) {
        if (error) *error = file.errorString();
        // Not committed: the temporary file goes away with `file`.
        file.cancelWriting();
    }
    return saved;
}
