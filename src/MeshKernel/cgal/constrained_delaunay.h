// Constrained Delaunay triangulation of a closed outline with free points, kept to the outline's inside.
//
//   constrainedDelaunayInside(outline, freePoints, corners)
//       outline     the corners of a closed polygon, the last joined back to the first; it may touch or
//                   cross itself
//       freePoints  further vertices of the triangulation
//       corners     receives three points per triangle, counter-clockwise (x right, y up): the triangles
//                   reached from outside by crossing the outline an odd number of times
//
// Points that repeat one another become one vertex; free points outside the outline only shape the
// triangles that are dropped. A collinear outline encloses nothing: true with no triangles.
// Failure: false, with corners empty and an error message, for a coordinate that is not a finite number
// or when the triangulation itself fails.
#pragma once

#include <array>
#include <vector>

namespace meshkernel {

using CdtPoint = std::array<double, 2>;

bool constrainedDelaunayInside(const std::vector<CdtPoint>& outline, const std::vector<CdtPoint>& freePoints,
                               std::vector<CdtPoint>& corners);

}  // namespace meshkernel
