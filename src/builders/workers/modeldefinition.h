// The model definition of the workflow page: one mesh file read on a pool thread for the upper arch, the
// lower arch or the face, cleaned and handed back in a WorkerDataDef record.
//
//   workerDataDef(path, type)  a new record, never null: `type` is the argument, `mesh` the cleaned mesh
//                              or null when the file cannot be read. Routing is by suffix in any case, as
//                              the open command routes (readerKindFor): "obj" the OBJ reader (texture
//                              coordinates dropped), anything else the mesh kernel's reader, which tells
//                              formats by their content. The path goes to the readers in the local 8-bit
//                              file-name encoding (the kernel's wide-character reader would take UTF-32
//                              here), to the OBJ reader in UTF-8 with the file's folder for materials.
//   readModelFile(path)        that reading alone, without the cleaning: a new mesh, or null when the
//                              file cannot be read
//
// The receiver of the finished future owns the record and its mesh. The task touches only its own record
// and mesh, never the scene.
#pragma once

#include <QString>

namespace meshkernel {
class Mesh;
}

struct WorkerDataDef {
    // 0 upper arch, 1 lower arch, 2 face.
    int type = 0;
    meshkernel::Mesh* mesh = nullptr;
};

WorkerDataDef* workerDataDef(const QString& path, int type);
meshkernel::Mesh* readModelFile(const QString& path);
