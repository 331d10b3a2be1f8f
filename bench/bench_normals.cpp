// Vertex normals, point areas and curvatures on a scan-sized surface; reports vertices per second.
// Vertex normals are measured beside two references on the same surface: the same weights summed by one
// thread in a plain float loop (what the kernel's loop costs without any sharing between threads), and
// Open3D's vertex normals (area-weighted, in doubles), whose directions must agree with ours closely on
// this smooth surface.
#include <benchmark/benchmark.h>

#include <open3d/geometry/TriangleMesh.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::point;

const meshkernel::Mesh& surface() {
    static const meshkernel::Mesh m = [] {
        meshkernel::enable_messages(false);
        return benchdata::wavySurface(benchdata::size(1'000'000, 2'000));
    }();
    return m;
}

const std::vector<point>& kernelNormals() {
    static const std::vector<point> n = [] {
        meshkernel::Mesh m = surface();
        m.need_normals(true);
        return m.normals;
    }();
    return n;
}

// The kernel's weights (each corner's share of the face normal divided by the squared lengths of its two
// edges), summed in face order and normalised.
void plainLoopNormals(const meshkernel::Mesh& m, std::vector<point>& normals) {
    normals.assign(m.vertices.size(), point());
    for (const meshkernel::Mesh::Face& f : m.faces) {
        const point &a = m.vertices[f[0]], &b = m.vertices[f[1]], &c = m.vertices[f[2]];
        const point n = cross(b - a, c - b);
        const float lab = dist2(a, b), lbc = dist2(b, c), lca = dist2(c, a);
        normals[f[0]] += n / (lab * lca);
        normals[f[1]] += n / (lab * lbc);
        normals[f[2]] += n / (lca * lbc);
    }
    for (point& n : normals)
        normalize(n);
}

// The largest distance between corresponding unit normals (reported as "deviation"); 2 for a count
// mismatch.
template <class Normals>
double largestDeviation(const std::vector<point>& ours, const Normals& theirs) {
    if (ours.size() != theirs.size()) return 2.0;
    double worst = 0.0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        double d2 = 0.0;
        for (int k = 0; k < 3; ++k)
            d2 += (double(ours[i][k]) - double(theirs[i][k])) * (double(ours[i][k]) - double(theirs[i][k]));
        worst = std::max(worst, d2);
    }
    return std::sqrt(worst);
}

void BM_VertexNormals(benchmark::State& state) {
    meshkernel::Mesh m = surface();
    for (auto _ : state) {
        m.need_normals(true);
        benchmark::DoNotOptimize(m.normals.data());
    }
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_VertexNormals)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VertexNormalsPlainLoop(benchmark::State& state) {
    const meshkernel::Mesh& m = surface();
    std::vector<point> normals;
    for (auto _ : state) {
        plainLoopNormals(m, normals);
        benchmark::DoNotOptimize(normals.data());
    }
    // The same sums in another order: rounding only.
    const double deviation = largestDeviation(kernelNormals(), normals);
    state.counters["deviation"] = deviation;
    if (deviation > 1e-5) state.SkipWithError("normals differ from ours");
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_VertexNormalsPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VertexNormalsOpen3D(benchmark::State& state) {
    const meshkernel::Mesh& m = surface();
    open3d::geometry::TriangleMesh o3d;
    o3d.vertices_.reserve(m.vertices.size());
    for (const point& p : m.vertices)
        o3d.vertices_.emplace_back(p[0], p[1], p[2]);
    o3d.triangles_.reserve(m.faces.size());
    for (const meshkernel::Mesh::Face& f : m.faces)
        o3d.triangles_.emplace_back(f[0], f[1], f[2]);
    for (auto _ : state) {
        // Open3D keeps face normals it has computed once; each run must compute them again.
        o3d.triangle_normals_.clear();
        o3d.ComputeVertexNormals(true);
        benchmark::DoNotOptimize(o3d.vertex_normals_.data());
    }
    // Area weights tilt the normals where the surface bends, most on the coarse small surface (by 0.16
    // there, 0.02 on the big one); they must not point elsewhere.
    const double deviation = largestDeviation(kernelNormals(), o3d.vertex_normals_);
    state.counters["deviation"] = deviation;
    if (deviation > 0.3) state.SkipWithError("normals differ from ours");
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_VertexNormalsOpen3D)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PointAreas(benchmark::State& state) {
    meshkernel::Mesh m = surface();
    for (auto _ : state) {
        m.point_areas.clear();
        m.need_pointareas();
        benchmark::DoNotOptimize(m.point_areas.data());
    }
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_PointAreas)->Unit(benchmark::kMillisecond)->UseRealTime();

// Normals and areas are cached before timing; only the fit and the diagonalisation are measured.
void BM_Curvatures(benchmark::State& state) {
    meshkernel::Mesh m = surface();
    m.need_normals();
    m.need_pointareas();
    for (auto _ : state) {
        m.principal_curv1.clear();
        m.need_curvatures();
        benchmark::DoNotOptimize(m.principal_curv1.data());
    }
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_Curvatures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
