// The model editor's tools on the synthetic upper arch of the tests (tests/support/synthetic_arch.h:
// synthetic, not clinical; 500 k triangles, TAVRO_BENCH_SMALL=1: resolution 16) with 50 holes cut into its
// crowns and 30 separate fragments, on the shared thread counts, each beside its peer on the same data:
//   BM_FillSelectedHolesOurs / Cgal  fillSelectedHoles on the 50 holes (refined, faired, cleaned) beside
//                                    CGAL's triangulate_refine_and_fair_hole on each of them (sequential).
//                                    Aim: within 1.5x of CGAL.
//   BM_ClusterSplitOurs / Cgal       the cluster tool's split (findComponents across edges and the face
//                                    bits of every cluster but the largest) beside CGAL's
//                                    connected_components. Aim: at most 1x.
//   BM_SmoothingDabOurs / Open3D     one smoothing dab of 3 mm on a crown (region search and five passes of
//                                    0.045) beside Open3D's FilterSmoothLaplacian (five steps of 0.045) on
//                                    the same region as a mesh of its own. Aim: at most 1x.
// Both sides must agree: every hole found and filled, the cluster count, the region.
// Open3D stays in this program: it carries its own copies of libraries the application uses.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>
#include <omp.h>

#include <open3d/geometry/TriangleMesh.h>
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "Commands/brushselection.h"
#include "Commands/editing/smoothingdab.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/mesh_remove.h"
#include "bench_cgal_distance.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "bench_scan.h"
#include "bench_threads.h"
#include "builders/workers/holefilling.h"
#include "healing_fixtures.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using benchcgal::CgalMesh;
using meshkernel::Mesh;
using meshkernel::point;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr int kHoles = 50;
constexpr int kFragments = 30;
constexpr float kHoleRadius = 0.3f;
constexpr float kDabRadius = 3.0f;
constexpr float kStrength = 0.045f;
constexpr int kPasses = 5;

// The closed arch with holes in its crowns and fragments beside it: every hole is a small one.
std::unique_ptr<Mesh> makeArch() {
    std::unique_ptr<Mesh> arch = benchscan::syntheticUpperArch(TAVRO_TEST_CACHE);
    if (!arch) return nullptr;
    Mesh& m = *arch;
    benchscan::cutCrownHoles(m, kHoles, kHoleRadius, [](const point&) { return true; });
    benchscan::addFragments(m, kFragments);
    m.normals.clear();
    m.need_normals(true);
    return arch;
}

const Mesh* arch() {
    static std::unique_ptr<Mesh> m = makeArch();
    return m.get();
}

const CgalMesh* cgalArch() {
    static std::unique_ptr<CgalMesh> m = [] {
        const Mesh* source = arch();
        auto out = std::make_unique<CgalMesh>();
        if (source) benchcgal::copyMesh(*source, *out);
        return source ? std::move(out) : nullptr;
    }();
    return m.get();
}

// What CGAL finds on the same mesh: the holes and the clusters both sides must agree on.
std::size_t cgalHoles() {
    static std::size_t n = [] {
        const CgalMesh* m = cgalArch();
        std::vector<CgalMesh::Halfedge_index> cycles;
        if (m) PMP::extract_boundary_cycles(*m, std::back_inserter(cycles));
        return cycles.size();
    }();
    return n;
}

std::size_t cgalClusters() {
    static std::size_t n = [] {
        const CgalMesh* source = cgalArch();
        if (!source) return std::size_t(0);
        CgalMesh m(*source);
        auto ids = m.add_property_map<CgalMesh::Face_index, std::size_t>("f:cluster", 0).first;
        return PMP::connected_components(m, ids);
    }();
    return n;
}

using benchdata::Threads;

void threadArgs(benchmark::internal::Benchmark* b) {
    for (int t : benchdata::threadCounts())
        b->Arg(t);
}

// --- holes ---

void BM_FillSelectedHolesOurs(benchmark::State& state) {
    const Mesh* source = arch();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    const Threads threads(int(state.range(0)));
    int found = 0, left = -1;
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m(*source);
        WorkerFillerData finding;
        finding.mesh = &m;
        findHoles(&finding);
        WorkerFillHolesData record;
        record.mesh = &m;
        record.holeFinder = finding.holeFinder.get();
        found = finding.holeFinder->holeCount();
        record.selection = meshkernel::BitList(std::size_t(found));
        for (int i = 0; i < found; ++i)
            record.selection.set(std::size_t(i));
        state.ResumeTiming();
        fillSelectedHoles(&record);
        state.PauseTiming();
        left = meshkernel::HoleFiller(&m).holeCount();
        state.ResumeTiming();
    }
    if (found == 0 || std::size_t(found) != cgalHoles() || left != 0)
        state.SkipWithError("the holes were not all found and filled");
    state.counters["holes"] = double(found);
}
BENCHMARK(BM_FillSelectedHolesOurs)
    ->Apply(threadArgs)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FillHolesCgal(benchmark::State& state) {
    const CgalMesh* source = cgalArch();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    std::size_t filled = 0, left = 1;
    for (auto _ : state) {
        state.PauseTiming();
        CgalMesh m(*source);
        std::vector<CgalMesh::Halfedge_index> cycles;
        PMP::extract_boundary_cycles(m, std::back_inserter(cycles));
        state.ResumeTiming();
        filled = 0;
        for (CgalMesh::Halfedge_index h : cycles) {
            std::vector<CgalMesh::Face_index> faces;
            std::vector<CgalMesh::Vertex_index> vertices;
            PMP::triangulate_refine_and_fair_hole(m, h, std::back_inserter(faces),
                                                  std::back_inserter(vertices));
            ++filled;
        }
        state.PauseTiming();
        std::vector<CgalMesh::Halfedge_index> after;
        PMP::extract_boundary_cycles(m, std::back_inserter(after));
        left = after.size();
        state.ResumeTiming();
    }
    if (filled == 0 || filled != cgalHoles() || left != 0)
        state.SkipWithError("the holes were not all filled");
    state.counters["holes"] = double(filled);
}
BENCHMARK(BM_FillHolesCgal)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- clusters ---

void BM_ClusterSplitOurs(benchmark::State& state) {
    const Mesh* source = arch();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    const Threads threads(int(state.range(0)));
    Mesh m(*source);
    std::size_t clusters = 0;
    for (auto _ : state) {
        std::vector<int> cluster, sizes;
        meshkernel::findComponents(&m, cluster, sizes, 0);
        std::vector<int> selected(sizes.size(), 1);
        selected[0] = 0;
        writeBitsByWords(m.face_selection, m.faces.size(),
                         [&](std::size_t f) { return selected[std::size_t(cluster[f])] == 1; });
        clusters = sizes.size();
        benchmark::DoNotOptimize(m.face_selection.count());
    }
    if (clusters < 2 || clusters != cgalClusters()) state.SkipWithError("the cluster count is wrong");
    state.counters["clusters"] = double(clusters);
}
BENCHMARK(BM_ClusterSplitOurs)
    ->Apply(threadArgs)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ClusterSplitCgal(benchmark::State& state) {
    const CgalMesh* source = cgalArch();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    CgalMesh m(*source);
    auto ids = m.add_property_map<CgalMesh::Face_index, std::size_t>("f:cluster", 0).first;
    std::size_t clusters = 0;
    for (auto _ : state) {
        clusters = PMP::connected_components(m, ids);
        benchmark::DoNotOptimize(clusters);
    }
    if (clusters < 2) state.SkipWithError("the fragments were not found");
    state.counters["clusters"] = double(clusters);
}
BENCHMARK(BM_ClusterSplitCgal)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- smoothing dab ---

struct DabData {
    Mesh mesh;
    std::unique_ptr<meshkernel::KDtree> tree;
    point centre;
    std::vector<int> region;  // the dab's region, as ours finds it
};

const DabData* dabData() {
    static std::unique_ptr<DabData> d = []() -> std::unique_ptr<DabData> {
        const Mesh* source = arch();
        if (!source) return nullptr;
        auto data = std::make_unique<DabData>();
        data->mesh = *source;
        data->mesh.need_vertex_neighbors(true);
        data->tree = std::make_unique<meshkernel::KDtree>(data->mesh.vertices);
        // The lowest crown vertex, the middle of a cusp; the fragments' vertices come last.
        const std::size_t archVertices = data->mesh.vertices.size() - std::size_t(6 * kFragments);
        std::size_t low = 0;
        for (std::size_t v = 0; v < archVertices; ++v)
            if (data->mesh.vertices[v][1] < data->mesh.vertices[low][1]) low = v;
        data->centre = data->mesh.vertices[low];
        std::vector<point> positions = data->mesh.vertices;
        std::vector<std::uint32_t> visited(positions.size(), 0);
        meshkernel::BitList touched(positions.size());
        SmoothingDabWork work;
        smoothingDab(data->mesh.vertex_neighbors, *data->tree, data->centre, kDabRadius * kDabRadius,
                     kStrength, 0, positions, visited, touched, work);
        data->region = work.region;
        return data;
    }();
    return d.get();
}

void BM_SmoothingDabOurs(benchmark::State& state) {
    const DabData* d = dabData();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    const Threads threads(int(state.range(0)));
    std::vector<point> positions = d->mesh.vertices;
    std::vector<std::uint32_t> visited(positions.size(), 0);
    meshkernel::BitList touched(positions.size());
    SmoothingDabWork work;
    for (auto _ : state) {
        // Every dab starts from the same surface: the region's positions back (timed; a few per cent of a
        // dab, where pausing the clock would cost more than the dab).
        for (int v : d->region)
            positions[std::size_t(v)] = d->mesh.vertices[std::size_t(v)];
        smoothingDab(d->mesh.vertex_neighbors, *d->tree, d->centre, kDabRadius * kDabRadius, kStrength,
                     kPasses, positions, visited, touched, work);
        benchmark::DoNotOptimize(positions.data());
    }
    if (work.region.size() != d->region.size() || touched.count() == 0)
        state.SkipWithError("the dab's region is not the expected one");
    state.counters["region vertices"] = double(work.region.size());
}
BENCHMARK(BM_SmoothingDabOurs)
    ->Apply(threadArgs)
    ->ArgName("threads")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_SmoothingDabOpen3D(benchmark::State& state) {
    const DabData* d = dabData();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    // The region as a mesh of its own: its vertices and the faces among them.
    std::vector<int> local(d->mesh.vertices.size(), -1);
    open3d::geometry::TriangleMesh region;
    for (int v : d->region) {
        local[std::size_t(v)] = int(region.vertices_.size());
        const point& p = d->mesh.vertices[std::size_t(v)];
        region.vertices_.emplace_back(p[0], p[1], p[2]);
    }
    for (const Mesh::Face& f : d->mesh.faces)
        if (local[std::size_t(f[0])] >= 0 && local[std::size_t(f[1])] >= 0 && local[std::size_t(f[2])] >= 0)
            region.triangles_.emplace_back(local[std::size_t(f[0])], local[std::size_t(f[1])],
                                           local[std::size_t(f[2])]);
    region.ComputeAdjacencyList();
    std::size_t vertices = 0;
    for (auto _ : state) {
        auto smoothed = region.FilterSmoothLaplacian(kPasses, kStrength);
        vertices = smoothed->vertices_.size();
        benchmark::DoNotOptimize(smoothed->vertices_.data());
    }
    if (vertices != d->region.size()) state.SkipWithError("the region was not smoothed whole");
    state.counters["region vertices"] = double(vertices);
}
BENCHMARK(BM_SmoothingDabOpen3D)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
