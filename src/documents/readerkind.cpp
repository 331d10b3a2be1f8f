/*
 * Chooses a reader by file suffix and loads model meshes through the matching import.
 */
#include "documents/readerkind.h"

#include <QFile>
#include <QFileInfo>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/objimport.h"

ReaderKind readerKindFor(const QString& path) {
    // A path without a dot has an empty suffix and falls through to Model.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("3dw"), Qt::CaseInsensitive) == 0) return ReaderKind::Project;
    if (suffix.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0) return ReaderKind::PointList;
    if (suffix.compare(QLatin1String("obj"), Qt::CaseInsensitive) == 0) return ReaderKind::Obj;
    return ReaderKind::Model;
}

bool isProjectPath(const QString& path) {
    return readerKindFor(path) == ReaderKind::Project;
}

meshkernel::Mesh* readModelMesh(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (readerKindFor(path) != ReaderKind::Obj) return meshkernel::Mesh::load(name.constData());
    // absolutePath() leaves off the closing slash, so it is added here. The byte array is a named
    // local because constData() points into it.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath() + QLatin1Char('/'));
    return readObjFile(name.constData(), folder.constData(), true);
}
