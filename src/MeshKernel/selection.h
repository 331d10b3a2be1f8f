// Selection and region tools: walks over a mesh's neighbour graph that mark, select and trace regions.
//
//   floodFillFaces(m, p, list)      faces reachable from list[p] across edges without leaving `list` or
//                                   entering a face whose `flags` mark is non-zero; reached faces get mark 1.
//                                   Returns them in visiting order; empty when p is not a position of the
//                                   list.
//   selectBoundaryVertices(rings)   adds the border vertices, grown by `rings` neighbour rings, to
//                                   vertex_selection; `flags` is empty afterwards.
//   growFlagsByRings(rings)         vertices marked i in `flags` mark their free neighbours i + 1, ring by
//                                   ring from i = 1; every marked vertex is then selected.
//   widenFlaggedVertices()          free neighbours of vertices marked 1 are marked 2.
//   flagSecondLargestRegion()       labels the regions of free vertices (10, 11, ...); with two or more,
//                                   marks the second-largest 1 and everything else 0 and returns true,
//                                   otherwise returns false and leaves the labels.
//   selectRegionEnclosedByLoop(loop, widen)
//                                   selects the region a closed vertex loop encloses (the second-largest
//                                   one it leaves); false, with the selection unchanged, when the loop does
//                                   not separate the mesh or is empty. `flags` is empty afterwards.
//   curvatureWeightedPath(s, t, path)
//   curvatureWeightedPathOnSide(d, s, t, path, L)
//                                   cheapest path by Dijkstra, edges cheap where the mean curvature is
//                                   large; path lists t ... s. An unreachable target gives [t], an index
//                                   outside the mesh an empty path.
//   traceLoopThroughVertices(d, a, b, points, indices)
//   traceLoopThroughControlVertices(d, controls, points, indices)
//                                   closed loops built from such paths, appended to `indices`; `points`
//                                   then holds the positions of every listed vertex. An index outside the
//                                   mesh appends nothing.
//
// `flags` marks: 0 free, 1 loop or border vertex, 2.. added by widening or growth, 10.. region labels.
// The tools build the neighbour lists (and, for paths, curvatures) when they are missing and trust them
// otherwise. The Mesh methods are declared in Mesh.h.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

std::vector<int> floodFillFaces(Mesh& mesh, int p, std::vector<int> faceList);

}  // namespace meshkernel
