// Inflating a cut volume along its own frame rather than the world axes.
//
//   scaleMeshInBoxFrame(mesh, margin) -> new mesh owned by the caller
//       c = centre of the mesh's axis-aligned box ((0,0,0) without vertices), R = axes of its
//       minimum-volume box. Along R the copy's largest coordinate from c per axis is m; the longest axis
//       (ties to the earlier one) is stretched by 1.5, the two others by (m + margin) / m, all about c:
//       p -> c + R S R^T (p - c). The input is left as it is.
//
// An axis whose m is not positive (a flat mesh, or one wholly on the negative side of c) keeps factor 1:
// a division by it would throw the vertices to infinity. When the box search fails (fewer than four
// points, all on one line) the world axes stand in for the box axes.
#pragma once

#include "MeshKernel/Mesh.h"

namespace meshkernel {

Mesh* scaleMeshInBoxFrame(const Mesh& mesh, float margin);

}  // namespace meshkernel
