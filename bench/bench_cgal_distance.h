// CGAL's closest-point peer of the element's surface queries: a Surface_mesh copy of a kernel mesh and the
// AABB_tree over its triangles with the distance acceleration built (by a first query), so that no timed
// query pays for it. Header only, for the benchmarks that link CGAL.
#pragma once

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

#include "MeshKernel/Mesh.h"

namespace benchcgal {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;
using Primitive = CGAL::AABB_face_graph_triangle_primitive<CgalMesh>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

inline K::Point_3 toCgal(const meshkernel::point& p) {
    return K::Point_3(p[0], p[1], p[2]);
}

inline void copyMesh(const meshkernel::Mesh& m, CgalMesh& out) {
    std::vector<CgalMesh::Vertex_index> vi;
    for (const meshkernel::point& p : m.vertices)
        vi.push_back(out.add_vertex(toCgal(p)));
    for (const auto& f : m.faces)
        out.add_face(vi[f[0]], vi[f[1]], vi[f[2]]);
}

// Built in place: the tree keeps pointers into itself.
inline void buildDistanceTree(const CgalMesh& mesh, Tree& tree) {
    tree.insert(faces(mesh).first, faces(mesh).second, mesh);
    tree.build();
    tree.accelerate_distance_queries();
    tree.closest_point(K::Point_3(0, 0, 0));
}

}  // namespace benchcgal
