#include "builders/workers/modeldefinition.h"

#include <QFile>
#include <QFileInfo>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/objimport.h"
#include "documents/readerkind.h"

WorkerDataDef* workerDataDef(const QString& path, int type) {
    auto* data = new WorkerDataDef;
    data->type = type;
    meshkernel::Mesh* mesh = nullptr;
    if (readerKindFor(path) == ReaderKind::Obj) {
        const QString materials = QStringLiteral("%1/").arg(QFileInfo(path).absolutePath());
        mesh = readObjFile(path.toUtf8().constData(), materials.toUtf8().constData(), true);
    } else {
        mesh = meshkernel::Mesh::load(QFile::encodeName(path).constData());
    }
    if (mesh) meshkernel::cleanMesh(mesh);
    data->mesh = mesh;
    return data;
}
