// The expander's contact search (builders/expanderplacement.h) on the synthetic upper arch of the tests
// (tests/support/synthetic_arch.h, synthetic, not clinical; about 500 k triangles) with a palate
// (synthetic_palate.h, a vertex every 0.2 mm): the catalogue body, turned into the arch at the reference
// point under the palate, rises step by step until its clearance boxes meet the arch.
//   ContactSearch            the search as the placement runs it: per step and box, the kernel's tree asked
//                            for the nearest arch vertex inside the box and within reach of the body
//   ContactSearchNanoflann   the same search over nanoflann (header only, bench only): sorted:1 a radius
//                            search per step about the body's centre, its vertices tried nearest first
//                            against every box; sorted:0 a search that ends at the first vertex inside a box
// Argument: the body, 0 the K2720 10 mm (6.7 k vertices, 3 boxes), 1 the K2710D 13 (19.5 k vertices, 3
// boxes). Every peer must stop at the same step. The counters give the steps, the arch's and the body's
// vertices. Aim: the search under one 60 Hz frame (16.7 ms), no slower than nanoflann's best.
// TAVRO_BENCH_SMALL=1 uses crowns of resolution 16 and a vertex every 1 mm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/box_query.h"
#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"
#include "bench_nanoflann.h"
#include "builders/expanderplacement.h"
#include "builders/expandervariants.h"
#include "documents/schemeids.h"
#include "synthetic_arch.h"
#include "synthetic_palate.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using namespace expanderplacement;

const point kMarker(0, -9, -22);

struct Body {
    Mesh mesh;
    Boxes boxes;
};

std::unique_ptr<Mesh> g_arch;
std::unique_ptr<meshkernel::KDtree> g_tree;
std::vector<Body> g_bodies;

// The body as the placement has it when the search starts: editing frame, turned, at the marker.
Body startingBody(int scheme, int variant) {
    const ExpanderVariant v{scheme, 0, 0.8f, false};
    Body b{*expanderBody(v, variant), expanderBoxes(v, variant)};
    setEditingFrame(b.mesh);
    moveExpander(meshkernel::xform::trans(kMarker[0], kMarker[1], kMarker[2]) * baseTurn(scheme), b.mesh,
                 b.boxes);
    return b;
}

void setCounters(benchmark::State& state, int steps) {
    state.counters["steps"] = steps;
    state.counters["archVertices"] = double(g_arch->vertices.size());
    state.counters["bodyVertices"] = double(g_bodies[std::size_t(state.range(0))].mesh.vertices.size());
}

int oursSteps(const Body& start) {
    Body b = start;
    return contactSearch(b.mesh, b.boxes, g_tree.get(), contactStep(false)).steps;
}

void BM_ContactSearch(benchmark::State& state) {
    const Body& start = g_bodies[std::size_t(state.range(0))];
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Body b = start;
        state.ResumeTiming();
        const ContactSearch found = contactSearch(b.mesh, b.boxes, g_tree.get(), contactStep(false));
        steps = found.steps;
        benchmark::DoNotOptimize(b.mesh.vertices.data());
    }
    if (steps >= kMaxSteps) state.SkipWithError("the body never met the palate");
    setCounters(state, steps);
}

// The arch vertices in reach, ended at the first one inside a box.
struct FirstInsideBox {
    const std::vector<point>& vertices;
    const Boxes& boxes;
    const point* axes;
    point offset;
    float radius2;
    bool found = false;
    float worstDist() const { return radius2; }
    bool full() const { return true; }
    std::size_t size() const { return found ? 1 : 0; }
    bool addPoint(float, uint32_t index) {
        for (const ClearanceBox& b : boxes)
            if (meshkernel::pointInBox(vertices[index], point(b.centreX, b.centreY, b.centreZ) + offset,
                                       point(b.halfX, b.halfY, b.halfZ), axes)) {
                found = true;
                return false;
            }
        return true;
    }
};

// The search of the placement with nanoflann asked instead: the same steps, the same final move.
int nanoflannSearch(const benchdata::NanoTree& tree, Body& b, bool sorted,
                    std::vector<std::pair<uint32_t, float>>& matches) {
    b.mesh.need_bounding_sphere(true);
    const point axes[3] = {b.mesh.getFrameAxisX(), b.mesh.getFrameAxisY(), b.mesh.getFrameAxisZ()};
    const point centre = b.mesh.bounding_sphere.center, step = contactStep(false);
    const float reach = kQueryReach * b.mesh.bounding_sphere.r;
    const nanoflann::SearchParams params(32, 0.0f, sorted);
    bool contact = false;
    int k = 0;
    while (k < kMaxSteps && !contact) {
        ++k;
        const point offset = step * float(kStartSteps + k), at = centre + offset;
        if (!sorted) {
            FirstInsideBox first{g_arch->vertices, b.boxes, axes, offset, reach * reach};
            tree.findNeighbors(first, at.data(), params);
            contact = first.found;
            continue;
        }
        tree.radiusSearch(at.data(), reach * reach, matches, params);
        for (const auto& [index, d2] : matches) {
            FirstInsideBox test{g_arch->vertices, b.boxes, axes, offset, reach * reach};
            if ((contact = !test.addPoint(d2, index))) break;
        }
    }
    translateExpander(step * float(contact ? kStartSteps + k - 1 : kStartSteps), b.mesh, b.boxes);
    return k;
}

void BM_ContactSearchNanoflann(benchmark::State& state) {
    const Body& start = g_bodies[std::size_t(state.range(0))];
    const bool sorted = state.range(1) == 1;
    const benchdata::NanoCloud cloud{&g_arch->vertices};
    const benchdata::NanoTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(benchdata::kNanoLeaf));
    std::vector<std::pair<uint32_t, float>> matches;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Body b = start;
        state.ResumeTiming();
        steps = nanoflannSearch(tree, b, sorted, matches);
        benchmark::DoNotOptimize(b.mesh.vertices.data());
    }
    if (steps != oursSteps(start)) {
        state.SkipWithError("nanoflann stops at another step than the kernel's tree");
        return;
    }
    setCounters(state, steps);
}

bool prepare() {
    const bool full = benchdata::size(1, 0) == 1;
    const synthetic::ArchParams params{true, full ? 245 : 16, 2};
    g_arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    if (!g_arch) return false;
    synthetic::appendPalate(*g_arch, true, full ? 0.2f : 1.0f);
    g_tree = std::make_unique<meshkernel::KDtree>(g_arch->vertices);
    g_bodies.push_back(startingBody(0, 1));
    g_bodies.push_back(startingBody(schemeid::kK2710D, 3));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "ERROR OCCURRED: the synthetic arch could not be prepared\n");
        return 0;
    }
    benchmark::RegisterBenchmark("ContactSearch", BM_ContactSearch)
        ->ArgName("body")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContactSearchNanoflann", BM_ContactSearchNanoflann)
        ->ArgNames({"body", "sorted"})
        ->Args({0, 1})
        ->Args({0, 0})
        ->Args({1, 1})
        ->Args({1, 0})
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
