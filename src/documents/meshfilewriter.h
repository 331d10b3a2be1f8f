// Exported mesh files: the positions and faces of a mesh as binary STL or binary little-endian PLY.
//
//   saveMeshFile(path, mesh)  writes `mesh` to `path`: binary STL when the path ends in ".stl" (lower case
//                             only; "MODEL.STL" gets PLY), binary little-endian PLY otherwise. Normals,
//                             colours and other per-vertex data are not written. The file goes out beside
//                             the target under a temporary name and replaces the target only once every
//                             byte is written, so a failed export leaves the previous file as it was.
//                             Returns false, with a log line and the previous file untouched, when the
//                             mesh has no vertices, a coordinate that is not a finite number, or a face
//                             that names a vertex that does not exist, when the path is empty, or when the
//                             file cannot be written or put in place.
//
// A mesh with vertices but no faces is a point set: PLY writes its vertices without a face element, STL
// an empty triangle list.
#pragma once

#include <QString>

namespace meshkernel {
class Mesh;
}

bool saveMeshFile(const QString& path, const meshkernel::Mesh& mesh);
