// CGAL's side of the boolean operations: the surface mesh they work on, built from and written back
// to the adapter's records. Included only by the kit's translation units.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "MeshKernel/cgal/cork_kit.h"

namespace corkkit {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;
using VertexIndex = SurfaceMesh::Vertex_index;
using FaceIndex = SurfaceMesh::Face_index;
using EdgeIndex = SurfaceMesh::Edge_index;

constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

// What an operation asks of an operand: a surface, or a surface that bounds a volume.
enum class Operand { Surface, Volume };

// Both records as surface meshes that CGAL's corefinement accepts: consistently oriented, manifold, free
// of self-intersections and degenerate triangles, with finite coordinates and vertex indices in range;
// an Operand::Volume must also be closed and bound a volume. The two are built and checked side by side.
// False with one error line otherwise: the first operand's when both fail.
bool loadOperands(const CorkMeshRecord& first, Operand firstKind, const CorkMeshRecord& second,
                  Operand secondKind, SurfaceMesh& a, SurfaceMesh& b);

// Fills an empty surface mesh with the record's vertices and triangles: the very mesh that add_vertex
// and add_face, called in record order, build (the same indices, links and vertex halfedges), made at
// once rather than face by face. mate is what orientedManifoldEdges found for the record's triangles,
// which must name its vertices.
void buildSurfaceMesh(const CorkMeshRecord& record, const std::vector<std::uint32_t>& mate,
                      SurfaceMesh& mesh);

// Whether the mesh built from the record intersects itself or has a triangle without area: the answer of
// CGAL's does_self_intersect, spread over tasks on big meshes with threads to spare. The record's
// corners must be finite and name its vertices.
bool selfIntersects(const CorkMeshRecord& record, const SurfaceMesh& mesh);

// The first three corners of face f, from the target of its halfedge on: all of them, the faces being
// triangles.
inline std::array<VertexIndex, 3> corners(const SurfaceMesh& mesh, FaceIndex f) {
    const SurfaceMesh::Halfedge_index h = mesh.halfedge(f), n = mesh.next(h);
    return {mesh.target(h), mesh.target(n), mesh.target(mesh.next(n))};
}

// Appends the triangle with corners c to the record, adding each vertex on its first use; slot maps
// the mesh's vertices to the record's.
void appendTriangle(const SurfaceMesh& mesh, const std::array<VertexIndex, 3>& c,
                    std::vector<std::uint32_t>& slot, CorkMeshRecord& record);

// Puts the record's vertices in order of position and its triangles in order of their corners, so that
// equal operands give the very same record. Corefinement alone does not: CGAL numbers the boxes it
// pairs by their addresses, and where two boxes start at the same coordinate the heap decides which
// intersection comes first, and with it the order of what is made. A triangle keeps its orientation and
// starts at its least corner that may lead (every corner where mayLead is empty); triangles before
// secondFrom come first, and within each of the two runs those without such a corner come last.
void sortRecord(CorkMeshRecord& record, std::uint32_t secondFrom, const std::vector<bool>& mayLead);

inline bool everyFace(FaceIndex) {
    return true;
}

// Appends the faces of `mesh` that keep(f) accepts, with the vertices they use.
template <class Keep>
void appendFaces(const SurfaceMesh& mesh, Keep keep, CorkMeshRecord& record) {
    std::vector<std::uint32_t> slot(mesh.num_vertices(), kNoSlot);
    record.triangles.reserve(record.triangles.size() + 3 * std::size_t(mesh.number_of_faces()));
    record.vertices.reserve(record.vertices.size() + 3 * std::size_t(mesh.number_of_vertices()));
    for (FaceIndex f : mesh.faces())
        if (keep(f)) appendTriangle(mesh, corners(mesh, f), slot, record);
}

}  // namespace corkkit
