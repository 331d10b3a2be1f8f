// One level of 1-to-4 subdivision of a triangle mesh, in place.
//
//   subdiv(m, scheme)   every edge gets one new vertex (numbered from the old vertex count up, in the
//                       order faces and their edges 0, 1, 2 are met), shared by the faces on both sides;
//                       face j becomes the centre triangle (e0, e1, e2) and its corner triangles
//                       (a, e2, e1), (b, e0, e2), (c, e1, e0) are appended in old-face order, edge i
//                       being the one opposite corner i.
//     scheme 0  midpoints; old vertices stay
//            1, 2, 3  Loop: interior edges 3/8, 3/8, 1/8, 1/8, boundary edges their midpoints; old
//                     vertices move by Loop's rule (three tables of self weights, 3 also using the
//                     extraordinary stencils next to vertices of other than 6 faces); a border
//                     vertex goes to 3/4 of itself and 1/8 of each border neighbour
//            4, 5     butterfly and modified butterfly, with the four-point rule on boundary edges;
//                     old vertices stay
//
// Colours and confidences with one entry per vertex get the mean of the edge's two ends for each new
// vertex. A mesh held only as triangle strips is unpacked into faces first. Normals, curvatures, areas,
// flags, strips, the range grid, the edge list and the connectivity are emptied (callers recompute
// what they need); the bounds are marked not valid. Texture coordinates, vertex values and both
// selections keep their old sizes.
//
// Failure: an unknown scheme, or a face naming a vertex the mesh does not have, is reported with an
// error message and leaves the mesh unchanged. A null mesh is left alone.
//
//   subdivideToEdgeLength(m, meanEdge, maxFaces)
//       midpoint levels (scheme 0), one after another, while the mean edge length is above meanEdge, is
//       finite and still falls, and the next level keeps the face count within maxFaces; returns the
//       number of levels made (0 for a null mesh or one without faces).
#pragma once

#include <cstddef>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

void subdiv(Mesh* mesh, int scheme);
int subdivideToEdgeLength(Mesh* mesh, float meanEdge, std::size_t maxFaces);

}  // namespace meshkernel
