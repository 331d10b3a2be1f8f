// Which reader a path goes to, by its suffix (the part after the last dot), compared in any case: "3dw"
// the project reader, "asc" the point-list reader, "obj" the OBJ reader, anything else the mesh kernel's
// reader. "x.obj.3dw" is a project.
#pragma once

#include <QString>

enum class ReaderKind { Model, Obj, PointList, Project };
ReaderKind readerKindFor(const QString& path);
bool isProjectPath(const QString& path);
