// Read-only vertex lookups shared by the registration and overlap code.
//
//   vertexIndex(m, p)   index of the address p inside m.vertices (as the KD-tree returns it), or -1 when
//                       p does not point at one of m's vertices (a tree built over another array)
//   isBorderVertex(m, v)  Mesh::is_boundary_vertex without building anything: reads the current
//                       neighbour and face maps, so it may run inside KD-tree predicates; a vertex
//                       without maps is not on a border
#pragma once

#include <cstddef>
#include <functional>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/index_checks.h"

namespace meshkernel {

inline int vertexIndex(const Mesh& m, const float* p) {
    if (!p || m.vertices.empty()) return -1;
    const float* base = m.vertices.front().data();
    const float* end = base + 3 * m.vertices.size();
    if (std::less<const float*>()(p, base) || !std::less<const float*>()(p, end)) return -1;
    const std::ptrdiff_t offset = p - base;
    return offset % 3 ? -1 : int(offset / 3);
}

inline bool isBorderVertex(const Mesh& m, int v) {
    return inRange(v, m.vertex_neighbors.size()) && inRange(v, m.vertex_faces.size()) &&
           m.vertex_neighbors[v].size() != m.vertex_faces[v].size();
}

}  // namespace meshkernel
