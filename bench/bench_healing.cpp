// The model editor's healing (modes 0 healing, 4 automatic healing, 6 smooth boundaries) on the synthetic
// upper arch of the tests (tests/support/synthetic_arch.h: synthetic, not clinical; 500 k triangles,
// TAVRO_BENCH_SMALL=1: resolution 16) opened at its base, with 20 holes cut into the crowns, 30 separate
// fragments and a fold pushed through a crown, on 1 and 8 threads. Beside it, on the same mesh: the
// self-intersection marking against CGAL's self_intersections, and automatic healing against the CGAL
// chain self_intersections (faces removed), keep_largest_connected_components and triangulate_hole on
// every hole that automatic healing fills. The CGAL calls are sequential.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "MeshKernel/FaceOctree.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/mesh_remove.h"
#include "bench_cgal_distance.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "bench_scan.h"
#include "bench_threads.h"
#include "builders/workers/modelhealing.h"
#include "healing_fixtures.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using benchcgal::CgalMesh;
using benchcgal::K;
using meshkernel::Mesh;
using meshkernel::point;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr int kHoles = 20;
constexpr int kFragments = 30;
constexpr int kArchHoleLimit = 300;

// The closed arch with its gum slab's sides and top taken away (the open base), holes, fragments, a fold.
std::unique_ptr<Mesh> makeScan() {
    std::unique_ptr<Mesh> arch = benchscan::syntheticUpperArch(TAVRO_TEST_CACHE);
    if (!arch) return nullptr;
    Mesh& m = *arch;
    // The upper arch's gum lies between y = 0 and 6, its crowns below.
    benchscan::eraseFacesWhere(m, [&](const Mesh::Face& f) {
        return m.vertices[f[0]][1] > 0.01f || m.vertices[f[1]][1] > 0.01f || m.vertices[f[2]][1] > 0.01f;
    });

    // The fold: a disc of the front-most crown surface pushed back through the crown's far wall.
    int front = -1;
    for (int v = 0; v < int(m.vertices.size()); ++v)
        if (m.vertices[v][1] < -2.0f && (front < 0 || m.vertices[v][2] > m.vertices[front][2])) front = v;
    if (front < 0) return nullptr;
    const point fold = m.vertices[front];
    // Through to 1.5 mm behind the crown's far wall at that height.
    float farWall = fold[2];
    for (const point& p : m.vertices)
        if (std::fabs(p[0] - fold[0]) < 2.0f && std::fabs(p[1] - fold[1]) < 2.0f)
            farWall = std::min(farWall, p[2]);
    const float push = fold[2] - farWall + 1.5f;
    for (point& p : m.vertices)
        if (meshkernel::dist2(p, fold) < 1.0f) p[2] -= push;

    // The holes: discs of 0.35 mm taken out of the crowns, away from the fold.
    benchscan::cutCrownHoles(m, kHoles, 0.35f,
                             [&](const point& p) { return meshkernel::dist2(p, fold) > 9.0f; });
    benchscan::addFragments(m, kFragments);
    m.normals.clear();
    m.need_normals(true);
    return arch;
}

const Mesh* scan() {
    static std::unique_ptr<Mesh> m = makeScan();
    return m.get();
}

std::unique_ptr<CgalMesh> copied(const Mesh& m) {
    auto out = std::make_unique<CgalMesh>();
    benchcgal::copyMesh(m, *out);
    return out;
}

const CgalMesh* cgalScan() {
    static std::unique_ptr<CgalMesh> m = [] {
        const Mesh* source = scan();
        return source ? copied(*source) : nullptr;
    }();
    return m.get();
}

using benchdata::Threads;

void BM_HealingOurs(benchmark::State& state) {
    const Mesh* source = scan();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    const Threads threads(int(state.range(1)));
    int removedFaces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m(*source);
        WorkerEditorDataDef record;
        record.kind = 0;
        record.mode = int(state.range(0));
        state.ResumeTiming();
        runHealing(record, &m);
        benchmark::DoNotOptimize(m.faces.data());
        removedFaces = record.removedFaces;
    }
    if (removedFaces == 0) state.SkipWithError("the healing changed nothing");
    state.counters["triangles"] = double(source->faces.size());
    state.counters["removed faces"] = double(removedFaces);
}
BENCHMARK(BM_HealingOurs)
    ->ArgsProduct({{0, 4, 6}, {1, 8}})
    ->ArgNames({"mode", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MarkSelfIntersectionsOurs(benchmark::State& state) {
    const Mesh* source = scan();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    const Threads threads(int(state.range(0)));
    Mesh m(*source);
    m.need_bounding_sphere();
    std::size_t marked = 0;
    for (auto _ : state) {
        meshkernel::FaceOctree tree(&m, m.bounding_sphere.center, m.bounding_sphere.r,
                                    m.bounding_sphere.r / 30);
        tree.build();
        marked = tree.markSelfIntersections();
    }
    if (marked == 0) state.SkipWithError("the fold was not found");
    state.counters["marked faces"] = double(marked);
}
BENCHMARK(BM_MarkSelfIntersectionsOurs)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SelfIntersectionsCgal(benchmark::State& state) {
    const CgalMesh* source = cgalScan();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    std::set<CgalMesh::Face_index> faces;
    for (auto _ : state) {
        std::vector<std::pair<CgalMesh::Face_index, CgalMesh::Face_index>> pairs;
        PMP::self_intersections(*source, std::back_inserter(pairs));
        faces.clear();
        for (const auto& [a, b] : pairs) {
            faces.insert(a);
            faces.insert(b);
        }
    }
    if (faces.empty()) state.SkipWithError("the fold was not found");
    state.counters["marked faces"] = double(faces.size());
}
BENCHMARK(BM_SelfIntersectionsCgal)->Unit(benchmark::kMillisecond)->UseRealTime();

// Automatic healing's work done with CGAL: the crossing faces out, the largest part kept, and every hole
// of at most max(largest - 1, 300) border edges triangulated.
void BM_AutomaticHealingChainCgal(benchmark::State& state) {
    const CgalMesh* source = cgalScan();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    std::size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CgalMesh m(*source);
        state.ResumeTiming();
        std::vector<std::pair<CgalMesh::Face_index, CgalMesh::Face_index>> pairs;
        PMP::self_intersections(m, std::back_inserter(pairs));
        std::set<CgalMesh::Face_index> crossing;
        for (const auto& [a, b] : pairs) {
            crossing.insert(a);
            crossing.insert(b);
        }
        for (CgalMesh::Face_index f : crossing)
            CGAL::Euler::remove_face(m.halfedge(f), m);
        PMP::keep_largest_connected_components(m, 1);
        m.collect_garbage();
        std::vector<CgalMesh::Halfedge_index> cycles;
        PMP::extract_boundary_cycles(m, std::back_inserter(cycles));
        std::vector<std::size_t> sizes;
        for (CgalMesh::Halfedge_index h : cycles)
            sizes.push_back(std::size_t(std::distance(CGAL::halfedges_around_face(h, m).begin(),
                                                      CGAL::halfedges_around_face(h, m).end())));
        const std::size_t largest = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
        const std::size_t up = std::max<std::size_t>(largest > 0 ? largest - 1 : 0, kArchHoleLimit);
        filled = 0;
        for (std::size_t i = 0; i < cycles.size(); ++i)
            if (sizes[i] <= up) {
                std::vector<CgalMesh::Face_index> patch;
                PMP::triangulate_hole(m, cycles[i], std::back_inserter(patch));
                ++filled;
            }
        benchmark::DoNotOptimize(m.number_of_faces());
    }
    state.counters["filled holes"] = double(filled);
}
BENCHMARK(BM_AutomaticHealingChainCgal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
