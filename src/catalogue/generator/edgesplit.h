// Exact vertex and face counts by splitting edges at their midpoints.
//
//   splitToCounts(mesh, vertices, faces, why)
//       splits border edges (each split adds 1 vertex and 1 face) and then interior edges (1 vertex and 2
//       faces), always the longest edge left of its kind, the lower vertex pair first on equal length,
//       until the mesh has exactly the given counts. The shape does not change: new vertices lie on the
//       old edges, so extents, areas, volumes and the border's outline stay as they were. A closed mesh
//       stays closed (only interior splits are possible) and windings stay consistent.
//       False, with the reason in why and the mesh unchanged, when the counts cannot be reached: fewer
//       vertices or faces than the mesh has, counts whose numbers of border and interior splits are not
//       both whole and non-negative, border splits asked of a closed mesh, or an edge with more than two
//       faces.
//
// Deterministic: the same mesh and counts always give the same vertices and faces in the same order
// (new vertices are appended, split faces keep their place and their second halves are appended).
#pragma once

#include <string>

#include "MeshKernel/Mesh.h"

namespace catalogue_generator {

bool splitToCounts(meshkernel::Mesh& mesh, int vertices, int faces, std::string* why);

}  // namespace catalogue_generator
