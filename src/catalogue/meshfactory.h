// Meshes from built-in model tables. The tables this program carries are a generated approximation, not
// the maker's model: catalogue_generator makes them at build time from primitive shapes with the counts,
// frames and extents the model functions promise, and its manifest lists every table.
//
//   meshFromTables(v, nv, f, nf, mirror)          bracket-system, distalizer and TAD models; mirror
//                                                 negates z and swaps the first and third index of faces
//   templateMeshFromTables(v, nv, f, nf, mirror)  tooth templates; mirror negates y and swaps the second
//                                                 and third index
//   meshFromTablesBy(rule, v, nv, f, nf)          the copy rules of the other model families (TableCopy)
//   pointSetFromTable(v, n)                       the points alone: no faces, no normals
//   pointSetWithDirections(p, d, n)               points with one given direction each held as normals
//   quarterTurnAboutZ(mesh)                       (x, y, z) -> (-y, x, z) on vertices and normals, the
//                                                 local frame untouched (the tubes)
//
// A table is nv records of three little-endian floats and nf records of three 32-bit indices, no header.
// Every result is a new mesh owned by the caller holding vertices, faces and vertex normals and nothing
// else; all nv vertices are kept in table order, unused ones too. A mirrored closed model keeps its
// outward winding, so its signed volume equals the stored one's.
// Failures: nv = 0 gives an empty mesh (the normal computation reports "ERROR: No vertices.. No
// normals!"); nf = 0 the points without faces, their normals estimated as the normal computation does
// for a point set. A negative count, a null table with a positive count, or a face index outside
// 0 .. nv - 1 gives null with an error line.
// Nothing is cached: any thread may build meshes at any time.
#pragma once

#include <cstdint>

#include "MeshKernel/Mesh.h"

enum class TableCopy {
    Plain,       // as stored
    MirrorZ,     // z negated, first and third index swapped
    MirrorY,     // y negated, second and third index swapped
    MirrorX,     // x negated, first and third index swapped
    ShiftedZ,    // z + 5 (the face mask's front support)
    FlattenedZ,  // z = -6 for every vertex, the table's z unused (the face mask's front shape)
};

meshkernel::Mesh* meshFromTables(const float* vertices, int vertexCount, const std::int32_t* faces,
                                 int faceCount, bool mirror);
meshkernel::Mesh* templateMeshFromTables(const float* vertices, int vertexCount, const std::int32_t* faces,
                                         int faceCount, bool mirror);
meshkernel::Mesh* meshFromTablesBy(TableCopy rule, const float* vertices, int vertexCount,
                                   const std::int32_t* faces, int faceCount);
meshkernel::Mesh* pointSetFromTable(const float* vertices, int count);
meshkernel::Mesh* pointSetWithDirections(const float* points, const float* directions, int count);
void quarterTurnAboutZ(meshkernel::Mesh* mesh);
