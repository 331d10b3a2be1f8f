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
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corkkit {

bool isOrientedManifoldSoup(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount);

}  // namespace corkkit
