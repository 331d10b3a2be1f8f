// The framework bodies on the synthetic framework design (tests/support/framework_design.h: synthetic, not
// clinical) over the synthetic upper arch of about 500 k triangles (TAVRO_BENCH_SMALL=1: the tests' coarse
// arch, one repetition, coarse cells):
//   FullWorker/Plain/threads      workerFrameWorkFull with bands, tubes, arms, hooks, bars, retentions and an
//                                 expander (seats, connector cuts and union, fairing), cell 0.2
//   FullWorker/TadArms/threads    the same with framework TAD arms, a TAD-to-TAD arm and a bar to a TAD,
//                                 at the cell 0.12 the arms ask (full size only)
//   FullStages/Plain|TadArms      the worker's stages one by one, each timed: band patches, retention
//                                 centres (apart, as well as inside the tree build), tree build, body
//                                 polygonisation (grid samples, nanoseconds per sample), supports, and
//                                 post-processing (connector cuts, union, fairing, components) with the
//                                 tube holes cut beside it
//   Retainer/threads              workerRetainerFull on the design's retainer (scheme 10), cell 0.2
// at 1, 2, 4, 8 and all threads. Each reports the output counts, a hash of the output and the process's
// peak RSS; the hash must be the same on every thread count (a difference fails the run). Aim: all threads
// at most a quarter of one thread's total; equal hashes.
//   FullWorkerGate/1              one workerFrameWorkFull of the small design at a coarse cell, without
//                                 retentions, on one thread: the same case at every size and well under a
//                                 second, for the instruction-count gate (ctest bench_framework_callgrind)
#include <benchmark/benchmark.h>
#include <omp.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "bench_framework_stages.h"
#include "bench_meshes.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/retentions.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/frameworkpostprocess.h"
#include "builders/workers/fullframeworkworker.h"
#include "framework_design.h"
#include "mesh_hash.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

bool small() {
    return benchdata::size(0, 1) == 1;
}

enum Variant { kPlain = 0, kTadArms = 1, kRetainer = 2, kGate = 3 };

frameworkdesign::Options optionsFor(Variant v) {
    frameworkdesign::Options o;
    o.resolution = int(benchdata::size(245, 24));
    o.cellSize = small() ? 0.4 : 0.2;
    if (v == kGate) {
        // Fixed at every size: the gate's count is compared against a budget.
        o.resolution = 24;
        o.cellSize = 0.8;
    }
    o.scheme = v == kRetainer ? 10 : 11;
    o.expander = v != kRetainer;
    o.retainer = v == kRetainer;
    if (v == kTadArms) {
        o.tadScrews = true;
        o.frameworkTadArms = true;
        o.tadToTadArm = true;
        o.tadBars = true;
    }
    return o;
}

struct Data {
    std::map<int, std::unique_ptr<frameworkdesign::Design>> designs;
    std::map<std::string, std::uint64_t> hashes;  // per benchmark, the first thread count's
};

Data& data() {
    static Data d;
    return d;
}

const frameworkdesign::Design* designFor(Variant v) {
    auto& slot = data().designs[v];
    if (!slot) slot = frameworkdesign::makeDesign(optionsFor(v));
    return slot.get();
}

std::unique_ptr<WorkerMakeFramework> recordFor(const frameworkdesign::Design& d, Variant v) {
    auto r = d.record();
    r->retentionsEnabled = v == kPlain;
    return r;
}

void setCommon(benchmark::State& state, const std::string& family, std::uint64_t hash,
               const WorkerMakeFramework& r) {
    auto [it, first] = data().hashes.emplace(family, hash);
    if (!first && it->second != hash) state.SkipWithError("the output differs from the first thread count's");
    state.counters["faces"] = double(r.frameworkMesh ? r.frameworkMesh->faces.size() : 0);
    state.counters["support_faces"] = double(r.supportsMesh ? r.supportsMesh->faces.size() : 0);
    state.counters["hash_low"] = double(hash & 0xffffffu);
    state.counters["peak_rss_mb"] = benchdata::peakRssMb();
    state.counters["threads"] = omp_get_max_threads();
    // Notes of steps that kept the body without their change (a failed boolean, say).
    if (!r.error.isEmpty()) state.SetLabel(r.error.toStdString());
}

void runWorker(benchmark::State& state, Variant v, WorkerMakeFramework* (*worker)(WorkerMakeFramework*),
               const std::string& family) {
    const frameworkdesign::Design* d = designFor(v);
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    std::unique_ptr<WorkerMakeFramework> record;
    for (auto _ : state) {
        record = recordFor(*d, v);
        worker(record.get());
    }
    if (!record->frameworkMesh) return state.SkipWithError(record->error.toStdString().c_str());
    const std::uint64_t hash =
        meshhash::of(record->frameworkMesh.get()) * 31 + meshhash::of(record->supportsMesh.get());
    setCommon(state, family, hash, *record);
}

void BM_FullWorkerPlain(benchmark::State& state) {
    runWorker(state, kPlain, workerFrameWorkFull, "FullPlain");
}
void BM_FullWorkerTadArms(benchmark::State& state) {
    runWorker(state, kTadArms, workerFrameWorkFull, "FullTad");
}
void BM_Retainer(benchmark::State& state) {
    runWorker(state, kRetainer, workerRetainerFull, "Retainer");
}

void BM_FullWorkerGate(benchmark::State& state) {
    runWorker(state, kGate, workerFrameWorkFull, "FullGate");
}

// The worker's stages in its order, each timed; the last iteration's figures are reported.
void runStages(benchmark::State& state, Variant v, const std::string& family) {
    const frameworkdesign::Design* d = designFor(v);
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    std::map<std::string, double> times;
    double samples = 0;
    std::unique_ptr<WorkerMakeFramework> record;
    for (auto _ : state) {
        record = recordFor(*d, v);
        // At small size the coarse cell stands in for the cell rule, which would ask 0.12 for TAD arms.
        const double cell = small() ? record->cellSize : fullFrameworkCell(*record);
        if (!benchframework::timeFullFrameworkStages(*record, cell, times, samples))
            return state.SkipWithError(record->error.toStdString().c_str());
    }
    if (!record->frameworkMesh) return state.SkipWithError("the body build produced no surface");
    for (const auto& [name, s] : times)
        state.counters[name] = s;
    state.counters["grid_samples"] = samples;
    state.counters["ns_per_sample"] = samples > 0 ? times["s_polygonise"] * 1e9 / samples : 0;
    const std::uint64_t hash =
        meshhash::of(record->frameworkMesh.get()) * 31 + meshhash::of(record->supportsMesh.get());
    setCommon(state, family, hash, *record);
}

void BM_FullStagesPlain(benchmark::State& state) {
    runStages(state, kPlain, "StagesPlain");
}
void BM_FullStagesTadArms(benchmark::State& state) {
    runStages(state, kTadArms, "StagesTad");
}

double minimum(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

void threadCounts(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", minimum);
    for (int t : benchdata::threadCounts())
        b->Arg(t);
}

BENCHMARK(BM_FullWorkerPlain)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(int(benchdata::size(3, 1)));
BENCHMARK(BM_FullStagesPlain)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_FullStagesTadArms)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_Retainer)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(int(benchdata::size(3, 1)));
// One thread and one iteration whatever the minimum time asked: an instruction count is that of one build.
BENCHMARK(BM_FullWorkerGate)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    QCoreApplication app(argc, argv);
    // The whole worker with TAD arms runs at the cell 0.12 the arms ask: only at full size.
    if (!small())
        benchmark::RegisterBenchmark("BM_FullWorkerTadArms", BM_FullWorkerTadArms)
            ->Apply(threadCounts)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scene objects go while the application object still stands.
    data().designs.clear();
    return 0;
}
