// TriangleBVH against the peers, on a closed solid of about 500 k triangles (TAVRO_BENCH_SMALL=1: about
// 2 000) and a regular grid of 1 M points around it (small: 343):
// - building: ours and Embree's scene (what its point query runs on), by the wall clock on OMP_NUM_THREADS
//   threads (Embree's device is given as many), and CGAL's AABB tree with its distance accelerator (one
//   thread);
// - signed distance: ours and CGAL's (AABB tree distance, sign from Side_of_triangle_mesh), beside the
//   closest point of Embree's point query (rtcPointQuery with an exact point-to-triangle callback), which
//   gives no sign;
// - closest point: ours and CGAL's;
// each on the whole grid and on its points within 1 mm of the surface (argument near:1), on one thread.
// Before timing, every grid point's answer is checked against both peers: distances within 1e-4 mm, signs
// equal to CGAL's away from the surface; a disagreement fails every benchmark of the program.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/TriangleBVH.h"
#include "bench_embree.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;
using Primitive = CGAL::AABB_face_graph_triangle_primitive<CgalMesh>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;
using Inside = CGAL::Side_of_triangle_mesh<CgalMesh, K, CGAL::Default, Tree>;
using meshkernel::point;

struct Data {
    meshkernel::Mesh mesh;
    CgalMesh cgalMesh;
    std::vector<point> points;
    std::vector<point> nearPoints;  // grid points within 1 mm of the surface, where most queries fall
};

// A grid of g^3 points over the solid's bounding box grown by a fifth of its size on each side.
std::vector<point> gridAround(const meshkernel::Mesh& m, int g) {
    point lo = m.vertices[0], hi = lo;
    for (const point& v : m.vertices) {
        lo = lo.min(v);
        hi = hi.max(v);
    }
    const point pad = (hi - lo) * 0.2f;
    lo -= pad;
    hi += pad;
    std::vector<point> out;
    out.reserve(std::size_t(g) * g * g);
    for (int k = 0; k < g; ++k)
        for (int j = 0; j < g; ++j)
            for (int i = 0; i < g; ++i) {
                const point t(float(i) / (g - 1), float(j) / (g - 1), float(k) / (g - 1));
                out.push_back(lo + t * (hi - lo));
            }
    return out;
}

const Data& data() {
    static const std::unique_ptr<Data> d = [] {
        auto d = std::make_unique<Data>();
        d->mesh = benchdata::wavySolid(benchdata::size(500000, 2000));
        std::vector<CgalMesh::Vertex_index> vi;
        for (const point& p : d->mesh.vertices)
            vi.push_back(d->cgalMesh.add_vertex(K::Point_3(p[0], p[1], p[2])));
        for (const auto& f : d->mesh.faces)
            d->cgalMesh.add_face(vi[f[0]], vi[f[1]], vi[f[2]]);
        d->points = gridAround(d->mesh, int(benchdata::size(100, 7)));
        const meshkernel::TriangleBVH bvh(&d->mesh);
        for (const point& p : d->points)
            if (std::abs(bvh.signedDistance(p)) < 1.0f) d->nearPoints.push_back(p);
        return d;
    }();
    return *d;
}

// Benchmark argument 0: the whole grid; 1: its points near the surface.
const std::vector<point>& pointsFor(const benchmark::State& state) {
    return state.range(0) ? data().nearPoints : data().points;
}

K::Point_3 toCgal(const point& p) {
    return K::Point_3(p[0], p[1], p[2]);
}

// CGAL's signed distance of one point: the AABB tree's distance, negative where the point is inside.
double cgalSignedDistance(const Tree& tree, const Inside& inside, const point& p) {
    const K::Point_3 q = toCgal(p);
    const double d = std::sqrt(CGAL::to_double(tree.squared_distance(q)));
    return inside(q) == CGAL::ON_BOUNDED_SIDE ? -d : d;
}

// CGAL's AABB tree of the solid, ready for distance queries.
std::unique_ptr<Tree> cgalTree() {
    const CgalMesh& m = data().cgalMesh;
    auto tree = std::make_unique<Tree>(faces(m).first, faces(m).second, m);
    tree->accelerate_distance_queries();
    return tree;
}

// Embree's scene of the mesh on a device of OMP_NUM_THREADS threads, built as its point query needs it.
class EmbreeMesh {
public:
    explicit EmbreeMesh(const meshkernel::Mesh& m)
        : mesh_(m), raw_(m, ("threads=" + std::to_string(omp_get_max_threads())).c_str()) {}
    EmbreeMesh(const EmbreeMesh&) = delete;
    EmbreeMesh& operator=(const EmbreeMesh&) = delete;

    // The distance from p to the surface: Embree visits the triangles whose boxes reach into the query
    // sphere, the callback measures them and shrinks the sphere.
    float distance(const point& p) const {
        RTCPointQuery query;
        query.x = p[0];
        query.y = p[1];
        query.z = p[2];
        query.time = 0.0f;
        query.radius = std::numeric_limits<float>::infinity();
        RTCPointQueryContext context;
        rtcInitPointQueryContext(&context);
        rtcPointQuery(raw_.scene(), &query, &context, &EmbreeMesh::measure, const_cast<EmbreeMesh*>(this));
        return query.radius;
    }

private:
    static bool measure(RTCPointQueryFunctionArguments* args) {
        const EmbreeMesh& self = *static_cast<const EmbreeMesh*>(args->userPtr);
        const meshkernel::Mesh::Face& t = self.mesh_.faces[args->primID];
        const point p(args->query->x, args->query->y, args->query->z);
        const point& a = self.mesh_.vertices[t[0]];
        const float d =
            dist(p, closestOnTriangle(p, a, self.mesh_.vertices[t[1]], self.mesh_.vertices[t[2]]));
        if (!(d < args->query->radius)) return false;
        args->query->radius = d;
        return true;
    }

    // The textbook closest point of a triangle by its Voronoi regions, as Embree's own examples use it.
    static point closestOnTriangle(const point& p, const point& a, const point& b, const point& c) {
        const point ab = b - a, ac = c - a, ap = p - a;
        const float d1 = dot(ab, ap), d2 = dot(ac, ap);
        if (d1 <= 0 && d2 <= 0) return a;
        const point bp = p - b;
        const float d3 = dot(ab, bp), d4 = dot(ac, bp);
        if (d3 >= 0 && d4 <= d3) return b;
        const point cp = p - c;
        const float d5 = dot(ab, cp), d6 = dot(ac, cp);
        if (d6 >= 0 && d5 <= d6) return c;
        const float vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + d1 / (d1 - d3) * ab;
        const float vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + d2 / (d2 - d6) * ac;
        const float va = d3 * d6 - d5 * d4;
        if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (d4 - d3) / ((d4 - d3) + (d5 - d6)) * (c - b);
        const float denom = 1.0f / (va + vb + vc);
        return a + vb * denom * ab + vc * denom * ac;
    }

    const meshkernel::Mesh& mesh_;
    benchdata::RawEmbree raw_;
};

// Every grid point against both peers: distances to 1e-4 mm (a millionth of the solid's size, well above
// float rounding), signs against CGAL's wherever the point is farther than that from the surface.
bool agreeWithPeers() {
    static const bool agree = [] {
        const Data& d = data();
        meshkernel::TriangleBVH bvh(&d.mesh);
        const EmbreeMesh embree(d.mesh);
        const std::unique_ptr<Tree> tree = cgalTree();
        const Inside inside(*tree);
        const double tol = 1e-4;
        double worstCgal = 0.0, worstEmbree = 0.0;
        long signMismatches = 0, sameSign = 0;
        for (const point& p : d.points) {
            const double ours = bvh.closestPoint(p).distance, theirs = cgalSignedDistance(*tree, inside, p);
            worstCgal = std::max(worstCgal, std::abs(std::abs(ours) - std::abs(theirs)));
            worstEmbree = std::max(worstEmbree, std::abs(std::abs(ours) - embree.distance(p)));
            if (std::abs(theirs) <= tol) continue;
            if ((ours < 0) != (theirs < 0))
                ++signMismatches;
            else
                ++sameSign;
        }
        std::printf(
            "%zu triangles, %zu grid points (%zu within 1 mm): largest distance difference %.3g from CGAL, "
            "%.3g from Embree; signs equal %ld, differ %ld\n",
            d.mesh.faces.size(), d.points.size(), d.nearPoints.size(), worstCgal, worstEmbree, sameSign,
            signMismatches);
        return worstCgal <= tol && worstEmbree <= tol && signMismatches == 0;
    }();
    return agree;
}

// False, with the benchmark failed, when our answers disagree with the peers'.
bool checked(benchmark::State& state) {
    if (agreeWithPeers()) return true;
    state.SkipWithError("TriangleBVH disagrees with CGAL or Embree");
    return false;
}

// Times build() making the structure, which is then dropped.
template <class Build>
void timeBuild(benchmark::State& state, Build build) {
    if (!checked(state)) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(build());
    state.SetItemsProcessed(state.iterations() * long(data().mesh.faces.size()));
}

// Times query() over the benchmark's points.
template <class Query>
void timeQueries(benchmark::State& state, Query query) {
    const std::vector<point>& points = pointsFor(state);
    if (!checked(state)) return;
    for (auto _ : state)
        for (const point& p : points)
            benchmark::DoNotOptimize(query(p));
    state.SetItemsProcessed(state.iterations() * long(points.size()));
}

void BM_BVH_Build(benchmark::State& state) {
    timeBuild(state, [] { return std::make_unique<meshkernel::TriangleBVH>(&data().mesh); });
    state.counters["threads"] = omp_get_max_threads();
}

void BM_Embree_Build(benchmark::State& state) {
    timeBuild(state, [] { return std::make_unique<EmbreeMesh>(data().mesh); });
    state.counters["threads"] = omp_get_max_threads();
}

void BM_CGAL_Build(benchmark::State& state) {
    timeBuild(state, cgalTree);
}

void BM_BVH_SignedDistance(benchmark::State& state) {
    const meshkernel::TriangleBVH bvh(&data().mesh);
    timeQueries(state, [&](const point& p) { return bvh.signedDistance(p); });
}

void BM_Embree_PointQuery(benchmark::State& state) {
    const EmbreeMesh embree(data().mesh);
    timeQueries(state, [&](const point& p) { return embree.distance(p); });
}

void BM_CGAL_SignedDistance(benchmark::State& state) {
    const std::unique_ptr<Tree> tree = cgalTree();
    const Inside inside(*tree);
    timeQueries(state, [&](const point& p) { return cgalSignedDistance(*tree, inside, p); });
}

void BM_BVH_ClosestPoint(benchmark::State& state) {
    const meshkernel::TriangleBVH bvh(&data().mesh);
    timeQueries(state, [&](const point& p) { return bvh.closestPoint(p); });
}

void BM_CGAL_ClosestPoint(benchmark::State& state) {
    const std::unique_ptr<Tree> tree = cgalTree();
    timeQueries(state, [&](const point& p) { return tree->closest_point_and_primitive(toCgal(p)); });
}

// Ours and Embree's builds run on several threads.
BENCHMARK(BM_BVH_Build)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Embree_Build)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BVH_SignedDistance)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Embree_PointQuery)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_SignedDistance)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BVH_ClosestPoint)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_ClosestPoint)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

TAVRO_BENCHMARK_MAIN();
