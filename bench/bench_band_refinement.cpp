// The band patches' refinement of the working model: one planar midpoint subdivision (every triangle into
// four, no vertex moved) of the synthetic upper arch (tests/support/synthetic_arch.h: synthetic, not
// clinical), 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16), beside Open3D's SubdivideMidpoint on the
// same mesh. Both must give four times the faces; the counts are reported. Aim: ours within 1.5x of
// Open3D. Open3D stays in this program: it carries its own copies of libraries the application uses.
#include <benchmark/benchmark.h>

#include <open3d/geometry/TriangleMesh.h>
#include <memory>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/subdiv.h"
#include "bench_meshes.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;

const Mesh* arch() {
    static std::unique_ptr<Mesh> m = [] {
        meshkernel::enable_messages(false);
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(245, 16));
        return synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    }();
    return m.get();
}

void BM_MidpointOurs(benchmark::State& state) {
    const Mesh* source = arch();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    std::size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m(*source);
        state.ResumeTiming();
        meshkernel::subdiv(&m, 0);
        faces = m.faces.size();
    }
    if (faces != 4 * source->faces.size()) state.SkipWithError("not four faces for each");
    state.counters["faces_in"] = double(source->faces.size());
    state.counters["faces_out"] = double(faces);
}

void BM_MidpointOpen3D(benchmark::State& state) {
    const Mesh* source = arch();
    if (!source) return state.SkipWithError("the synthetic arch could not be made");
    open3d::geometry::TriangleMesh o3d;
    for (const auto& p : source->vertices)
        o3d.vertices_.emplace_back(p[0], p[1], p[2]);
    for (const auto& f : source->faces)
        o3d.triangles_.emplace_back(f[0], f[1], f[2]);
    std::size_t faces = 0;
    for (auto _ : state) {
        auto refined = o3d.SubdivideMidpoint(1);
        faces = refined->triangles_.size();
        benchmark::DoNotOptimize(refined.get());
    }
    if (faces != 4 * source->faces.size()) state.SkipWithError("not four faces for each");
    state.counters["faces_in"] = double(source->faces.size());
    state.counters["faces_out"] = double(faces);
}

BENCHMARK(BM_MidpointOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MidpointOpen3D)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
