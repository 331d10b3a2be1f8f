// Laplacian smoothing with the umbrella operator: a step moves each vertex by `step` times the offset
// from itself to the unweighted mean of its neighbours, all offsets taken from the positions before the
// step. Taubin pairs (0.33, then -0.331) counteract the shrinking of plain steps.
//
//   lmsmooth(m, iterations, taubin, tangential, holdBoundary, selectedOnly, band, bandRings, step)
//       the driver: `iterations` steps of `step`, or as many Taubin pairs. tangential drops the part of
//       each offset along the vertex normal; holdBoundary keeps border vertices exactly in place (else
//       they slide towards the mean of their border neighbours only); selectedOnly moves only vertices
//       whose vertex_selection bit is set (missing bits count as clear). With band and bandRings > 0
//       the border plus bandRings neighbour rings move, the border sliding, whatever the two switches
//       say; the caller's vertex selection is put back afterwards (empty when it had no bit set).
//       A mesh without faces is a point cloud: each point moves towards the mean of its 6 nearest
//       points (itself included) by tangential Taubin pairs, whatever the switches say; clouds of
//       fewer than 4 points stay. Normals are recomputed at the end. Returns the mesh (null for null).
//   umbrella_smooth(m, iterations, taubin, moveBoundary, moveInterior, selectedOnly)
//       iterations steps of 1.0 or Taubin pairs, moving border and interior vertices as switched.
//   umbrella(m, step, holdBoundary, selectedOnly, tangential)                       one step
//   umbrella2(m, step, moveBoundary, moveInterior, selectedOnly, tangential)        one step
//   umbrellaCloud(m, step, tangential)
//       one step over vertex_neighbors as it stands: a vertex with fewer than 4 listed neighbours (or
//       no list) stays.
//   smoothedBandCopy(area)
//       the shown body of a painted band or extension area: a copy (positions, normals, colours,
//       confidences, faces) given 10 tangential steps of 1.0 on its border and 3 rings, then one Loop
//       subdivision (subdiv scheme 1), with normals. The band commands and the project reader both
//       build band bodies this way.
//
// A vertex without neighbours, or a border vertex without border neighbours, stays. Nothing fails:
// a null mesh is left alone. Afterwards the bounds are marked not valid, curvatures and point areas
// are emptied, and normals that were present describe the new positions; the connectivity holds.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

Mesh* lmsmooth(Mesh* mesh, int iterations, bool taubin, bool tangential, bool holdBoundary, bool selectedOnly,
               bool band, int bandRings, float step);
void umbrella_smooth(Mesh* mesh, int iterations, bool taubin, bool moveBoundary, bool moveInterior,
                     bool selectedOnly);
void umbrella(Mesh* mesh, float step, bool holdBoundary, bool selectedOnly, bool tangential);
void umbrella2(Mesh* mesh, float step, bool moveBoundary, bool moveInterior, bool selectedOnly,
               bool tangential);
void umbrellaCloud(Mesh* mesh, float step, bool tangential);
std::unique_ptr<Mesh> smoothedBandCopy(const Mesh& area);

}  // namespace meshkernel
