// Face-connected components of a mesh, keeping or dropping them by size, and appending meshes.
//
//   findComponents(m, comps, sizes, mode)   comps: one component number per face; sizes: faces per
//                                           component, largest first (number 0 is the largest). Mode 0
//                                           joins faces across consistently oriented shared edges, any
//                                           other mode across shared vertices. A null mesh or one without
//                                           vertices or faces leaves both vectors untouched.
//   keepBigComponents(m, comps, sizes, minSize, maxCount)
//                                           keeps the largest components of at least minSize faces, at most
//                                           maxCount of them, then drops the vertices no face uses
//   keepComponent(m, comps, number)         keeps the faces of one component, then drops unused vertices
//     Both take the vectors findComponents gave for the mesh as it is; a map of another length than the
//     face count is reported as an error and leaves the mesh unchanged.
//   dropSmallComponents(m, n)               drops every component of n faces or fewer
//   keepLargestComponent(m)                 keeps the largest and any component at most one face smaller
//   keepLargestComponents(m, n)             keeps components of at least the n-th largest size minus one
//     These three find the components afresh, always drop vertices no face uses (a mesh without faces
//     keeps its points), and return whether they kept by size: true when there were at least two
//     components (more than n for the last; n below 1 keeps everything and gives false).
//   appendMeshes(dst, sources, del)         appends every non-null source to dst in order: positions,
//                                           colours, confidences, faces (shifted) and normals; a side that
//                                           lacks colours gets (1/255, 1/255, 1/255), lacking confidences
//                                           0, lacking normals computed ones, the sources included. With
//                                           del each source is deleted once, after its last use. A null
//                                           dst changes nothing.
//   appendMesh(dst, src, del)               the same for one source
//   componentBoxes(m, comps, count)         the box of each component's face corners, for the count
//                                           components that comps (as findComponents gave) numbers; a
//                                           number no face has keeps an invalid box
//   boxesMeet(a, b, grow)                   whether two valid boxes, one grown by grow on every side,
//                                           meet (touching counts)
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

void findComponents(Mesh* mesh, std::vector<int>& components, std::vector<int>& sizes, int mode);
void keepBigComponents(Mesh* mesh, const std::vector<int>& components, const std::vector<int>& sizes,
                       int minSize, int maxCount);
void keepComponent(Mesh* mesh, const std::vector<int>& components, int number);
bool dropSmallComponents(Mesh* mesh, int n);
bool keepLargestComponent(Mesh* mesh);
bool keepLargestComponents(Mesh* mesh, int n);

void appendMeshes(Mesh* destination, const std::vector<Mesh*>& sources, bool deleteSources);
void appendMesh(Mesh* destination, Mesh* source, bool deleteSource);

std::vector<BoundingBox> componentBoxes(const Mesh& mesh, const std::vector<int>& components,
                                        std::size_t count);
bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float grow = 0.0f);

}  // namespace meshkernel
