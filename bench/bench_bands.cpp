// Band area painting and construction on the synthetic upper arch (tests/support/synthetic_arch.h:
// synthetic, not clinical), about 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16).
//
//   BM_StrokePick        one brush application of 3 mm that changes marks: seed, fill and the face pass
//                        over the whole arch, alternately marking and clearing a molar. Aim: a quarter of a
//                        60 Hz frame (4.2 ms).
//   BM_FacePass/t        the face pass alone on t threads (1 .. all); faces per second.
//   BM_MakeBands         the elements of four painted patches (the first molars as bands, the second
//                        premolars as extensions): selected faces by side, small holes, band bodies.
//   BM_BandBodies        the band bodies of the same four patches, beside
//   BM_BandBodiesOpen3D  Open3D's FilterSmoothLaplacian (10 steps of 1.0) and SubdivideMidpoint on them.
//                        Aim: ours within 1.5x of Open3D. Both must give four times the faces.
// Open3D stays in this program: it carries its own copies of libraries the application uses.
#include <benchmark/benchmark.h>

#include <omp.h>
#include <open3d/geometry/TriangleMesh.h>
#include <memory>
#include <string>
#include <vector>

#include "Commands/brushselection.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/lmsmooth.h"
#include "bench_meshes.h"
#include "builders/bandelements.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr float kBrush = 3.0f;

struct Arch {
    std::unique_ptr<Mesh> mesh;
    std::unique_ptr<meshkernel::KDtree> tree;
    std::vector<synthetic::Tooth> teeth;
};

const Arch& arch() {
    static Arch a = [] {
        meshkernel::enable_messages(false);
        Arch made;
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(245, 16));
        made.teeth = synthetic::teeth(params);
        made.mesh = synthetic::archModel(params, made.teeth, TAVRO_TEST_CACHE);
        if (made.mesh) {
            made.mesh->need_vertex_neighbors();
            made.tree = std::make_unique<meshkernel::KDtree>(made.mesh->vertices);
        }
        return made;
    }();
    return a;
}

// The arch vertex nearest to a tooth's crown centre.
point toothPoint(const Arch& a, const char* tooth) {
    for (const synthetic::Tooth& t : a.teeth)
        if (t.number == tooth)
            return a.mesh->vertices[std::size_t(a.tree->nearest_index(t.origin.data(), 100.0f))];
    return point(0, 0, 0);
}

// The four patches as the command leaves them: per kind, the working mesh painted at two teeth.
std::vector<std::unique_ptr<Mesh>> paintedKinds(const Arch& a) {
    std::vector<std::unique_ptr<Mesh>> kinds;
    for (const auto& teeth : {std::pair{"16", "26"}, std::pair{"15", "25"}}) {
        auto working = std::make_unique<Mesh>(*a.mesh);
        BrushSelection brush;
        brush.setRadius(kBrush);
        brush.apply(*working, *a.tree, toothPoint(a, teeth.first), true);
        brush.apply(*working, *a.tree, toothPoint(a, teeth.second), true);
        kinds.push_back(std::move(working));
    }
    return kinds;
}

std::vector<std::unique_ptr<Mesh>> patches(const Arch& a) {
    std::vector<std::unique_ptr<Mesh>> out;
    for (std::unique_ptr<Mesh>& kind : paintedKinds(a)) {
        bands::AreaSides sides = bands::selectedAreaBySide(*kind);
        if (sides.left) out.push_back(std::move(sides.left));
        if (sides.right) out.push_back(std::move(sides.right));
    }
    return out;
}

void BM_StrokePick(benchmark::State& state) {
    const Arch& a = arch();
    if (!a.mesh) return state.SkipWithError("the synthetic arch could not be made");
    Mesh working(*a.mesh);
    BrushSelection brush;
    brush.setRadius(kBrush);
    const point p = toothPoint(a, "16");
    bool select = true;
    long changed = 0;
    for (auto _ : state) {
        brush.endStroke();
        changed += brush.apply(working, *a.tree, p, select) == BrushSelection::Outcome::Changed;
        select = !select;
    }
    if (changed != long(state.iterations())) state.SkipWithError("an application changed no mark");
    state.counters["faces"] = double(working.faces.size());
    state.counters["picks_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FacePass(benchmark::State& state) {
    const Arch& a = arch();
    if (!a.mesh) return state.SkipWithError("the synthetic arch could not be made");
    Mesh working(*a.mesh);
    working.vertex_selection.resize(working.vertices.size());
    for (std::size_t v = 0; v < working.vertices.size(); v += 3)
        working.vertex_selection.set(v);
    const int threads = int(state.range(0));
    for (auto _ : state)
        markFacesOfMarkedVertices(working, threads);
    state.counters["faces_per_s"] = benchmark::Counter(
        double(working.faces.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MakeBands(benchmark::State& state) {
    const Arch& a = arch();
    if (!a.mesh) return state.SkipWithError("the synthetic arch could not be made");
    const std::vector<std::unique_ptr<Mesh>> kinds = paintedKinds(a);
    std::size_t bodies = 0;
    for (auto _ : state) {
        bodies = 0;
        for (const std::unique_ptr<Mesh>& kind : kinds) {
            bands::AreaSides sides = bands::selectedAreaBySide(*kind);
            for (const std::unique_ptr<Mesh>* side : {&sides.left, &sides.right})
                if (*side) bodies += meshkernel::smoothedBandCopy(**side)->faces.size() > 0;
        }
    }
    if (bodies != 4) state.SkipWithError("not four band bodies");
}

void BM_BandBodies(benchmark::State& state) {
    const Arch& a = arch();
    if (!a.mesh) return state.SkipWithError("the synthetic arch could not be made");
    const std::vector<std::unique_ptr<Mesh>> areas = patches(a);
    if (areas.size() != 4) return state.SkipWithError("not four patches");
    std::size_t in = 0, out = 0;
    for (auto _ : state) {
        in = out = 0;
        for (const std::unique_ptr<Mesh>& area : areas) {
            in += area->faces.size();
            out += meshkernel::smoothedBandCopy(*area)->faces.size();
        }
    }
    if (out != 4 * in) state.SkipWithError("not four faces for each");
    state.counters["faces_in"] = double(in);
}

void BM_BandBodiesOpen3D(benchmark::State& state) {
    const Arch& a = arch();
    if (!a.mesh) return state.SkipWithError("the synthetic arch could not be made");
    std::vector<open3d::geometry::TriangleMesh> areas;
    for (const std::unique_ptr<Mesh>& area : patches(a)) {
        open3d::geometry::TriangleMesh o3d;
        for (const point& p : area->vertices)
            o3d.vertices_.emplace_back(p[0], p[1], p[2]);
        for (const Mesh::Face& f : area->faces)
            o3d.triangles_.emplace_back(f[0], f[1], f[2]);
        areas.push_back(std::move(o3d));
    }
    if (areas.size() != 4) return state.SkipWithError("not four patches");
    std::size_t in = 0, out = 0;
    for (auto _ : state) {
        in = out = 0;
        for (const open3d::geometry::TriangleMesh& area : areas) {
            in += area.triangles_.size();
            auto smoothed = area.FilterSmoothLaplacian(10, 1.0);
            out += smoothed->SubdivideMidpoint(1)->triangles_.size();
        }
    }
    if (out != 4 * in) state.SkipWithError("not four faces for each");
    state.counters["faces_in"] = double(in);
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int all = omp_get_max_threads();
    for (int t = 1; t < all; t *= 2)
        b->Arg(t);
    b->Arg(all);
}

BENCHMARK(BM_StrokePick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FacePass)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeBands)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandBodies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandBodiesOpen3D)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
