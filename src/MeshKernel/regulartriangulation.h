// Regular triangulation of the largest loop of a PlanarLoops object: its outline plus the nodes of a
// square grid of the given spacing that fall inside it, in a constrained Delaunay triangulation.
//
//   regularTriangulatedOnPlane(loops, spacing)
//       a new mesh, owned by the caller, on the loops' plane: the triangles inside the outline, facing
//       along the plane normal, with coincident vertices merged (vertex normals come with the merge).
//       Spacing <= 0: the outline alone. Outline points closer than 1e-4 to the next are skipped.
//
// Failure: null, with an error message, for a null object, an outline of fewer than three usable points
// or with a coordinate that is not a finite number, a spacing that is not a finite number, a grid of more
// than about four million nodes, a failed triangulation, or an outline that encloses nothing.
// Progress messages go through verbose_printf.
#pragma once

#include "MeshKernel/Mesh.h"
#include "MeshKernel/planarloops.h"

namespace meshkernel {

Mesh* regularTriangulatedOnPlane(const PlanarLoops* loops, float spacing);

}  // namespace meshkernel
