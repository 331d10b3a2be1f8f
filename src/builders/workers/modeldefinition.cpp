#include "builders/workers/modeldefinition.h"

#include <QFile>
#include <QFileInfo>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/objimport.h"
#include "documents/readerkind.h"

meshkernel::Mesh* readModelFile(const QString& path) {
    if (readerKindFor(path) == ReaderKind::Obj) {
        const QString materials = QStringLiteral("%1/").arg(QFileInfo(path).absolutePath());
        return readObjFile(path.toUtf8().constData(), materials.toUtf8().constData(), true);
    }
    return meshkernel::Mesh::load(QFile::encodeName(path).constData());
}

WorkerDataDef* workerDataDef(const QString& path, int type) {
    auto* data = new WorkerDataDef;
    data->type = type;
    meshkernel::Mesh* mesh = readModelFile(path);
    if (mesh) meshkernel::cleanMesh(mesh);
    data->mesh = mesh;
    return data;
}
