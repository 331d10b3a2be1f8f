// The compact export of a Mirvo framework: its two halves turned square to x, moved together until
// 4 (plus the label text's width) lies between them, and joined by a round bar of the supports radius
// with rounded ends, the label's text at the bar; the whole welded and centred at the origin.
//
//   compactMirvoFramework(base, label, scene, scheme, radius, notes)
//       base: the framework copied, tidied and with its tube seats cut; label: the first "label_"
//       element or null; the halves are found by the end points of the curve "bar_1". Returns the new
//       framework. It falls back to a plain copy of base, with a note, when there is no "bar_1", base has
//       fewer than two components, the halves stand too close for a bar with rounded ends (its length
//       at most twice the radius) or the bar cannot be united with them. Only reads the scene.
//   selectFacingPatch(state, mesh, seed, maxDist2, rayDirection)
//       from the vertex nearest the seed (within sqrt(maxDist2)) selects the connected vertices within
//       that distance of the seed whose normals face against the ray; the start vertex always. Vertices
//       the state has visited are not visited again. Needs the mesh's vertex_neighbors, normals and a
//       vertex selection sized to the vertices.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

class CustomOpenGLScene;
class Object3D;

struct FacingPatchState {
    std::vector<int> stack;
    std::vector<int> visited;  // one flag per vertex
    std::unique_ptr<meshkernel::KDtree> tree;
};

std::unique_ptr<meshkernel::Mesh> compactMirvoFramework(const meshkernel::Mesh& base, const Object3D* label,
                                                        const CustomOpenGLScene* scene, int scheme,
                                                        float supportsRadius, QStringList& notes);
void selectFacingPatch(FacingPatchState& state, meshkernel::Mesh* mesh, const meshkernel::point& seed,
                       float maxDist2, const meshkernel::point& rayDirection);
