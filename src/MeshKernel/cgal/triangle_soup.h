// The topological test that CGAL's corefinement asks of its input, on the adapter's plain triangle lists.
//
//   isOrientedManifoldSoup(triangles, vertexCount)
//       triangles holds three vertex indices per triangle, each below vertexCount. True when the
//       triangles make a consistently oriented manifold surface: no triangle names a vertex twice, no
//       directed edge belongs to two triangles, and around every vertex the triangles having it form
//       one fan, joined across their edges at that vertex (a closed or an open one). Isolated vertices
//       do not matter; no triangles at all is a surface. CGAL's is_polygon_soup_a_polygon_mesh gives
//       the same answer for triangles, in time proportional to their number rather than with ordered
//       sets.
//   orientedManifoldEdges(triangles, vertexCount, mate)
//       the same test, which also tells how the triangles meet. Corner 3 t + k is corner k of triangle
//       t, and its edge runs to the next corner of t; mate[c] is the corner of the other triangle on
//       c's edge (running the other way), kNoCorner on a border. Fewer than 2^32 - 1 corners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace corkkit {

constexpr std::uint32_t kNoCorner = std::numeric_limits<std::uint32_t>::max();

bool orientedManifoldEdges(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount,
                           std::vector<std::uint32_t>& mate);

bool isOrientedManifoldSoup(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount);

// The corners after and before corner c in its triangle.
inline std::uint32_t nextCorner(std::uint32_t c) {
    return c % 3 == 2 ? c - 2 : c + 1;
}
inline std::uint32_t previousCorner(std::uint32_t c) {
    return c % 3 == 0 ? c + 2 : c - 1;
}

}  // namespace corkkit
