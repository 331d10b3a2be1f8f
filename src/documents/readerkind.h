// Which reader a path goes to, by its suffix (the part after the last dot), compared in any case: "3dw"
// the project reader, "asc" the point-list reader, "obj" the OBJ reader, anything else the mesh kernel's
// reader. "x.obj.3dw" is a project.
#pragma once

#include <QString>

namespace meshkernel {
class Mesh;
}

enum class ReaderKind { Model, Obj, PointList, Project };
ReaderKind readerKindFor(const QString& path);
bool isProjectPath(const QString& path);

// The mesh of a model file: an OBJ through the OBJ import (its materials looked up in its own folder),
// any other mesh file through the kernel's reader. Null when it cannot be read; the readers' messages say
// why. The caller owns the mesh.
meshkernel::Mesh* readModelMesh(const QString& path);
