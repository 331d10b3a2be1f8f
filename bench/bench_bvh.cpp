// Signed distance and closest point of TriangleBVH, queries per second on a regular grid of points around a
// closed solid, side by side with CGAL's AABB tree (closest point) and Side_of_triangle_mesh (sign) on the
// same points, and again on the grid points within 1 mm of the surface (argument near:1). Before timing,
// every grid point's answer is checked against CGAL: distances within 1e-4 mm, signs equal away from the
// surface. Single-threaded on both sides.
#include <benchmark/benchmark.h>

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "MeshKernel/TriangleBVH.h"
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
        d->mesh = benchdata::wavySolid(benchdata::size(200000, 2000));
        std::vector<CgalMesh::Vertex_index> vi;
        for (const point& p : d->mesh.vertices)
            vi.push_back(d->cgalMesh.add_vertex(K::Point_3(p[0], p[1], p[2])));
        for (const auto& f : d->mesh.faces)
            d->cgalMesh.add_face(vi[f[0]], vi[f[1]], vi[f[2]]);
        d->points = gridAround(d->mesh, int(benchdata::size(48, 7)));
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

// Every grid point against CGAL: distances to 1e-4 mm (a millionth of the solid's size, well above float
// rounding), signs wherever the point is farther than that from the surface.
bool agreesWithCgal() {
    const Data& d = data();
    meshkernel::TriangleBVH bvh(&d.mesh);
    Tree tree(faces(d.cgalMesh).first, faces(d.cgalMesh).second, d.cgalMesh);
    tree.accelerate_distance_queries();
    const Inside inside(tree);
    const double tol = 1e-4;
    double worst = 0.0;
    long signMismatches = 0, sameSign = 0;
    for (const point& p : d.points) {
        const double ours = bvh.closestPoint(p).distance, theirs = cgalSignedDistance(tree, inside, p);
        worst = std::max(worst, std::abs(std::abs(ours) - std::abs(theirs)));
        if (std::abs(theirs) <= tol) continue;
        if ((ours < 0) != (theirs < 0))
            ++signMismatches;
        else
            ++sameSign;
    }
    std::printf(
        "%zu triangles, %zu grid points (%zu within 1 mm): largest distance difference %.3g, "
        "signs equal %ld, differ %ld\n",
        d.mesh.faces.size(), d.points.size(), d.nearPoints.size(), worst, sameSign, signMismatches);
    return worst <= tol && signMismatches == 0;
}

void BM_BVH_Build(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        meshkernel::TriangleBVH bvh(&d.mesh);
        benchmark::DoNotOptimize(bvh);
    }
    state.SetItemsProcessed(state.iterations() * long(d.mesh.faces.size()));
}

void BM_BVH_SignedDistance(benchmark::State& state) {
    const Data& d = data();
    const std::vector<point>& points = pointsFor(state);
    meshkernel::TriangleBVH bvh(&d.mesh);
    for (auto _ : state)
        for (const point& p : points)
            benchmark::DoNotOptimize(bvh.signedDistance(p));
    state.SetItemsProcessed(state.iterations() * long(points.size()));
}

void BM_BVH_ClosestPoint(benchmark::State& state) {
    const Data& d = data();
    const std::vector<point>& points = pointsFor(state);
    meshkernel::TriangleBVH bvh(&d.mesh);
    for (auto _ : state)
        for (const point& p : points)
            benchmark::DoNotOptimize(bvh.closestPoint(p));
    state.SetItemsProcessed(state.iterations() * long(points.size()));
}

void BM_CGAL_Build(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        Tree tree(faces(d.cgalMesh).first, faces(d.cgalMesh).second, d.cgalMesh);
        tree.accelerate_distance_queries();
        benchmark::DoNotOptimize(tree);
    }
    state.SetItemsProcessed(state.iterations() * long(d.mesh.faces.size()));
}

void BM_CGAL_SignedDistance(benchmark::State& state) {
    const Data& d = data();
    const std::vector<point>& points = pointsFor(state);
    Tree tree(faces(d.cgalMesh).first, faces(d.cgalMesh).second, d.cgalMesh);
    tree.accelerate_distance_queries();
    const Inside inside(tree);
    for (auto _ : state)
        for (const point& p : points)
            benchmark::DoNotOptimize(cgalSignedDistance(tree, inside, p));
    state.SetItemsProcessed(state.iterations() * long(points.size()));
}

void BM_CGAL_ClosestPoint(benchmark::State& state) {
    const Data& d = data();
    const std::vector<point>& points = pointsFor(state);
    Tree tree(faces(d.cgalMesh).first, faces(d.cgalMesh).second, d.cgalMesh);
    tree.accelerate_distance_queries();
    for (auto _ : state)
        for (const point& p : points)
            benchmark::DoNotOptimize(tree.closest_point_and_primitive(toCgal(p)));
    state.SetItemsProcessed(state.iterations() * long(points.size()));
}

BENCHMARK(BM_BVH_Build)->UseRealTime()->Unit(benchmark::kMillisecond);  // builds on several threads
BENCHMARK(BM_CGAL_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BVH_SignedDistance)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_SignedDistance)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BVH_ClosestPoint)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_ClosestPoint)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!agreesWithCgal()) {
        std::fprintf(stderr, "TriangleBVH and CGAL disagree\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
