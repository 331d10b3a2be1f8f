// How far a mesh reaches along a direction.
//
//   extremesAlongDirection(m, centre, direction, min, max, minVertex, maxVertex)
//       the smallest and largest projection dot(v - centre, direction) of the vertices and the vertices
//       where they occur, the earlier vertex on ties. The direction is used as given. Without vertices
//       min is FLT_MAX, max -FLT_MAX and the two vertex outputs stay as they were.
#pragma once

#include "MeshKernel/Mesh.h"

namespace meshkernel {

void extremesAlongDirection(const Mesh& mesh, const point& centre, const point& direction, float& min,
                            float& max, point& minVertex, point& maxVertex);

}  // namespace meshkernel
