// Smoothing and subdivision of a wavy scan-like surface, triangles per second: 10 Taubin iterations on
// about 1 M triangles (as the band commands call lmsmooth, normals recomputed at the end), and
// one level of Loop subdivision of about 500 k triangles (connectivity built and dropped inside, as every
// call does). Wall-clock time: the vertex loops run on several threads.
#include <benchmark/benchmark.h>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/lmsmooth.h"
#include "MeshKernel/subdiv.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

// wavySurface(n) has about 2n triangles.
const Mesh& smoothingSurface() {
    static const Mesh m = benchdata::wavySurface(benchdata::size(1'000'000, 2'000) / 2);
    return m;
}

const Mesh& subdivisionSurface() {
    static const Mesh m = benchdata::wavySurface(benchdata::size(500'000, 2'000) / 2);
    return m;
}

void BM_TaubinSmooth(benchmark::State& state) {
    meshkernel::enable_messages(false);
    Mesh m = smoothingSurface();
    // The connectivity stays valid while only positions change, so repeated calls share it.
    m.need_vertex_neighbors();
    m.need_vertex_faces();
    for (auto _ : state) {
        meshkernel::lmsmooth(&m, 10, true, false, true, false, false, 0, 1.0f);
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.counters["triangles/s"] =
        benchmark::Counter(double(m.faces.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] = double(m.faces.size());
}
BENCHMARK(BM_TaubinSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoopSubdivision(benchmark::State& state) {
    meshkernel::enable_messages(false);
    const Mesh& source = subdivisionSurface();
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m = source;
        state.ResumeTiming();
        meshkernel::subdiv(&m, 1);
        benchmark::DoNotOptimize(m.vertices.data());
        state.PauseTiming();
        m = Mesh();
        state.ResumeTiming();
    }
    state.counters["triangles/s"] =
        benchmark::Counter(double(source.faces.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] = double(source.faces.size());
}
BENCHMARK(BM_LoopSubdivision)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
