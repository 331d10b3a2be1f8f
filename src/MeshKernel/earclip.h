// Ear-clipping triangulation of a polygon in the plane, optionally with holes.
//
//   triangulatePolygon(rings)   ring 0 is the outline, further rings are holes; each ring is implicitly
//                               closed (a last point equal to the first is allowed and shares its node).
//                               Returns three point indices per triangle; point j of ring r has the index
//                               (sum of the sizes of rings 0 .. r-1) + j.
//
// Triangles clipped as ears turn counter-clockwise (x right, y up) whatever the orientation of the rings.
// Repeated points and collinear runs are dropped when no ear can be found, local self-crossings are cut
// off, and what is left is split along diagonals. Results that are not failures but may be surprising:
// an outline of fewer than three distinct points gives no triangles, a hole that no bridge reaches is
// left out, and a polygon left without ears or usable diagonals stays partly filled.
// Failure: a NaN or infinite coordinate, or more points than 32-bit indices can number, gives no
// triangles and an error message.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace meshkernel {

using PolygonPoint = std::pair<double, double>;
using PolygonRing = std::vector<PolygonPoint>;

std::vector<std::uint32_t> triangulatePolygon(const std::vector<PolygonRing>& rings);

}  // namespace meshkernel
