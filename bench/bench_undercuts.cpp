// The undercut colouring of the band page: the pool job (builders/workers/undercuts.h) on the synthetic
// upper arch (tests/support/synthetic_arch.h: synthetic, not clinical), 500 k triangles (TAVRO_BENCH_SMALL=1:
// resolution 16), at 1, 2, 4 ... and all OpenMP threads, beside Open3D's RaycastingScene::CastRays on the
// same rays (one per vertex along -y). Both build their ray scene inside the timing, as an evaluation does.
// CastRays has no near limit, so its rays start 1e-4 along the direction, past the vertex's own faces.
// Counters: the undercut vertices each finds, and the share of vertices on which the two agree. Aim: ours
// at most 1.0x Open3D at each thread count. The Debian build of Open3D on the development machines finds no
// hit at all through CastRays (not even a ray straight down onto the arch; it shares the system Embree with
// us), so its time there is that of a ray scene that rejects every triangle, and "agree" shows it. Open3D
// stays in this program: it carries its own copies of libraries the application uses.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <memory>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_open3d_rays.h"
#include "builders/workers/undercuts.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;

const int kAllThreads = omp_get_max_threads();
constexpr float kOpen3dStart = 1e-4f;

struct Data {
    std::unique_ptr<Mesh> arch;
    benchdata::Open3dRays peer;
    std::vector<bool> ours;  // the vertices our job paints, for the agreement counter
};

Data* data() {
    static std::unique_ptr<Data> d = []() -> std::unique_ptr<Data> {
        meshkernel::enable_messages(false);
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(245, 16));
        auto out = std::make_unique<Data>();
        out->arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
        if (!out->arch) return nullptr;
        out->peer = benchdata::open3dRays(*out->arch, meshkernel::point(0, -1, 0), kOpen3dStart);
        return out;
    }();
    return d.get();
}

void BM_UndercutsJob(benchmark::State& state) {
    Data* d = data();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    std::unique_ptr<WorkerUndercuts> record;
    for (auto _ : state) {
        state.PauseTiming();
        record = undercutsRecord(d->arch.get(), true);
        state.ResumeTiming();
        undercutsWorker(record.get());
        benchmark::DoNotOptimize(record->colors.data());
    }
    omp_set_num_threads(kAllThreads);
    if (!record || record->colors.size() != d->arch->vertices.size())
        return state.SkipWithError("no colour per vertex");
    d->ours.assign(record->colors.size(), false);
    long painted = 0;
    for (std::size_t v = 0; v < record->colors.size(); ++v)
        if (record->colors[v] == record->undercutColor) d->ours[v] = true, ++painted;
    state.counters["vertices"] = double(record->colors.size());
    state.counters["undercuts"] = double(painted);
}

void BM_Open3dCastRays(benchmark::State& state) {
    Data* d = data();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    benchdata::timeOpen3dCastRays(state, d->peer, d->ours, "undercuts");
}

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int t = 1; t < kAllThreads; t *= 2)
        b->Arg(t);
    b->Arg(kAllThreads);
}

BENCHMARK(BM_UndercutsJob)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dCastRays)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
