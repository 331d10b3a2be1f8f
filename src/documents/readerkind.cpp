#include "documents/readerkind.h"

#include <QFileInfo>

ReaderKind readerKindFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("3dw"), Qt::CaseInsensitive) == 0) return ReaderKind::Project;
    if (suffix.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0) return ReaderKind::PointList;
    if (suffix.compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0) return ReaderKind::Obj;
    return ReaderKind::Model;
}

bool isProjectPath(const QString& path) {
    return readerKindFor(path) == ReaderKind::Project;
}
