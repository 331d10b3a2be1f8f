// Cleaning, welding and the manifold test.
//
//   unpairedHalfEdges(m)        the half-edges (a->b, b->c, c->a of each face) left without an opposite,
//                               ordered by from, then to; the boundary of a consistently oriented mesh.
//                               Faces naming a vertex outside the mesh take no part.
//   cleanMeshPass(m)            one pass: drops unused vertices, then the faces around singular vertices
//                               (boundary count 1 or >= 3, or more than one fan) and the faces that repeat
//                               an index, and the vertices they leave unused; recomputes the normals and,
//                               when it erased faces, drops the curvatures and the edge list (the removal
//                               drops connectivity, areas and bounds). True when it erased faces. Faces
//                               naming a vertex outside the mesh are erased too. Null: false.
//   cleanMesh(m)                passes until one erases nothing; true when the face count changed.
//   glueVertices(m, check, verbose, tol)
//                               a new mesh (owned by the caller) whose vertices within tol of each other in
//                               every coordinate are merged and whose collapsed faces are dropped; carries
//                               positions, faces and fresh normals only. With check, cleaning passes run on
//                               it. Null when that would change neither count, for a null mesh, and for a
//                               tolerance that is not a finite number. Vertices with a non-finite coordinate
//                               are never merged; faces naming a vertex outside the mesh are dropped.
//   weldMesh(m, check, verbose, tol)
//                               glueVertices in place: returns the mesh to use from now on; when that is a
//                               new mesh, m has been deleted.
//   Mesh::isManifold()          true when every used vertex has boundary count 0 or 2 and one fan. Leaves
//                               flags, vertex_faces and across_edge empty once it reaches the fan test.
//
// The boundary count of a vertex is the number of unpaired half-edges that start or end there. All of
// these use `flags` as one mark per face while they test fans, and leave it empty.
#pragma once

#include <compare>
#include <memory>
#include <set>

#include "MeshKernel/Mesh.h"

namespace meshkernel {

struct HalfEdge {
    int from = 0;
    int to = 0;
    auto operator<=>(const HalfEdge&) const = default;
};
using HalfEdgeSet = std::set<HalfEdge>;

std::unique_ptr<HalfEdgeSet> unpairedHalfEdges(const Mesh& mesh);

bool cleanMeshPass(Mesh* mesh);
bool cleanMesh(Mesh* mesh);

Mesh* glueVertices(const Mesh* mesh, bool manifoldCheck, bool verbose, float tolerance);
Mesh* weldMesh(Mesh* mesh, bool manifoldCheck, bool verbose, float tolerance);

}  // namespace meshkernel
