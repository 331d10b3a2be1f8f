// Removing faces and vertices from a mesh and renumbering its vertices.
//
//   erase_faces(mesh, mask)       removes the faces whose bit is set, keeping the order of the rest; empties
//                                 the connectivity, areas and strips (rebuilding the strips when faces went)
//                                 and clears both bounds flags when faces went
//   erase_vertices(mesh, mask)    removes the vertices whose bit is set and the faces that use them;
//                                 the others are renumbered in order
//   erase_unused_vertices(mesh)   removes the vertices no face uses; a mesh without faces keeps them all
//   remap_verts(mesh, table)      vertex k moves to table[k], or goes when table[k] < 0; the vertex count
//                                 becomes the largest new index + 1
//
// Bits beyond a mask's size count as clear. Every per-vertex array that holds one entry per vertex
// follows the vertices; faces, strips and the range grid are renumbered, and the connectivity, areas and
// bounds that existed are recomputed. A table whose length is not the vertex count, or that names a new
// index at or beyond it, is refused with an error message and the mesh is left unchanged; a table that
// removes every vertex clears the mesh but keeps its frame and texture path.
#pragma once

#include <vector>

#include "MeshKernel/BitList.h"
#include "MeshKernel/Mesh.h"

namespace meshkernel {

void erase_faces(Mesh* mesh, const BitList& toRemove);
void erase_vertices(Mesh* mesh, const BitList& toRemove);
void erase_unused_vertices(Mesh* mesh);
void remap_verts(Mesh* mesh, const std::vector<int>& remap);

}  // namespace meshkernel
