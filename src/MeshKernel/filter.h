// Whole-mesh operations that move or reorient a mesh in place.
//
//   apply_xform(m, xf, frame, geometry)  moves the local frame (frame) and/or the vertices and normals
//                                        (geometry) by xf; bounds that were valid are recomputed
//   offset(m, d)                         moves every vertex by d along its normal (computed when missing)
//   orient(m)                            consistent face orientation per edge-connected component, every
//                                        component with the sense of face 0's; flags then holds one
//                                        component index per face; strips are emptied (a mesh held
//                                        only as strips gets them as faces first)
//   Mesh::erase_boundary_vertices()      removes the outermost vertex ring of an open mesh (Mesh.h)
//   thin_polyline(line, d2)              drops each point within squared distance d2 of the point kept
//                                        before it; true when a point was removed
//
// A null mesh is left alone. After moving vertices or turning faces, the caches that no longer hold
// (curvatures and areas after a move; normals, the across-edge map and edges after a turn) are
// recomputed or emptied, so the need_ operations never trust stale data.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

namespace meshkernel {

void apply_xform(Mesh* mesh, const xform& xf, bool frame, bool geometry);
void offset(Mesh* mesh, float distance);
void orient(Mesh* mesh);
bool thin_polyline(std::vector<point>& line, float threshold);

}  // namespace meshkernel
