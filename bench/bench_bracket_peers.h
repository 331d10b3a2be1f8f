// The peers the bracket benchmarks measure against: Embree's back-face filter as rtCore applies it, and
// CGAL's Side_of_triangle_mesh as the jig's inside test.
#pragma once

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <embree3/rtcore.h>

#include <vector>

#include "MeshKernel/Mesh.h"

namespace benchpeers {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, CGAL::AABB_face_graph_triangle_primitive<CgalMesh>>>;
using Inside = CGAL::Side_of_triangle_mesh<CgalMesh, K, CGAL::Default, Tree>;

// Keeps only hits on triangles that face the ray (the scene needs RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION).
inline void cullBackFaces(const RTCFilterFunctionNArguments* args) {
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] != -1) continue;
        const float facing = RTCHitN_Ng_x(args->hit, args->N, i) * RTCRayN_dir_x(args->ray, args->N, i) +
                             RTCHitN_Ng_y(args->hit, args->N, i) * RTCRayN_dir_y(args->ray, args->N, i) +
                             RTCHitN_Ng_z(args->hit, args->N, i) * RTCRayN_dir_z(args->ray, args->N, i);
        if (!(facing < 0.0f)) args->valid[i] = 0;
    }
}

// The distance t in (0, tfar) of the nearest triangle facing the ray o + t d, through bare rtcIntersect1;
// -1 on a miss.
inline float nearestFacingHit(RTCScene scene, const meshkernel::point& o, const meshkernel::point& d,
                              float tfar) {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    context.filter = cullBackFaces;
    RTCRayHit hit{};
    hit.ray.org_x = o[0];
    hit.ray.org_y = o[1];
    hit.ray.org_z = o[2];
    hit.ray.dir_x = d[0];
    hit.ray.dir_y = d[1];
    hit.ray.dir_z = d[2];
    hit.ray.tnear = 0.0f;
    hit.ray.tfar = tfar;
    hit.ray.mask = ~0u;
    hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &hit);
    return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID ? hit.ray.tfar : -1.0f;
}

// Whether inJig(p) holds for some vertex p of the tooth inside the jig's box: the vertices the jig tests
// measure, in the same order, stopping at the first.
template <class InJig>
bool anyToothVertexInJig(const meshkernel::Mesh& jig, const meshkernel::Mesh& tooth, InJig inJig) {
    using meshkernel::point;
    meshkernel::BoundingBox box;
    for (const point& x : jig.vertices)
        box.add(x);
    for (const point& x : tooth.vertices) {
        if (x[0] < box.min[0] || x[1] < box.min[1] || x[2] < box.min[2] || x[0] > box.max[0] ||
            x[1] > box.max[1] || x[2] > box.max[2])
            continue;
        if (inJig(K::Point_3(x[0], x[1], x[2]))) return true;
    }
    return false;
}

// Whether a vertex of the tooth inside the jig's box lies inside the closed jig, by CGAL.
inline bool cgalCollides(const meshkernel::Mesh& jig, const meshkernel::Mesh& tooth) {
    using meshkernel::point;
    CgalMesh mesh;
    std::vector<CgalMesh::Vertex_index> vi;
    for (const point& p : jig.vertices)
        vi.push_back(mesh.add_vertex(K::Point_3(p[0], p[1], p[2])));
    for (const auto& f : jig.faces)
        mesh.add_face(vi[f[0]], vi[f[1]], vi[f[2]]);
    const Inside inside(mesh);
    return anyToothVertexInJig(jig, tooth,
                               [&](const K::Point_3& p) { return inside(p) == CGAL::ON_BOUNDED_SIDE; });
}

}  // namespace benchpeers
