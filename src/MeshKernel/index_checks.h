// Range tests for indices read from a mesh's faces and caches.
//
// Faces and cached maps come from files and from callers that may have changed the mesh without
// dropping its caches; the connectivity and measure code skips what these tests reject instead of
// reading past an array.
#pragma once

#include <cstddef>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

inline bool inRange(int i, std::size_t n) {
    return i >= 0 && std::size_t(i) < n;
}

// True when all three corners name existing vertices.
inline bool faceInRange(const Mesh& m, const Mesh::Face& f) {
    const std::size_t nv = m.vertices.size();
    return inRange(f[0], nv) && inRange(f[1], nv) && inRange(f[2], nv);
}

// True when f names an existing face whose corners name existing vertices.
inline bool usableFace(const Mesh& m, int f) {
    return inRange(f, m.faces.size()) && faceInRange(m, m.faces[f]);
}

// True when the range grid has exactly columns x rows cells; "no grid" (-1 by -1, no cells) is not one.
inline bool gridFits(const Mesh& m) {
    const long long w = m.range_grid_cols, h = m.range_grid_rows;
    return w > 0 && h > 0 && static_cast<unsigned long long>(w * h) == m.range_grid.size();
}

}  // namespace meshkernel
