// The transfer-bite worker and the band patches on the synthetic upper arch (tests/support/synthetic_arch.h:
// synthetic, not clinical), 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16, a few thousand):
//   TransferBite/threads   workerTransferBite with a bite block over the crowns and ten openings at cell
//                          0.4 (bite field, polygonise, largest component, openings union, difference)
//   TransferBiteStages/threads   the same worker's stages one by one, each timed: the bite block (field,
//                          polygonisation, largest component), the openings joined, the openings cut
//   FixBands/threads       fixBands with four band areas painted on the refined model (refinement, lookups,
//                          repair)
//   NearestOnce            the working copy's nearest refined vertices looked up once, as fixBands does,
//   NearestPerArea           beside the lookup repeated for each of the four areas
// at 1, 2, 4, 8 and all threads. Each reports the output counts, a hash of the output and the process's
// peak RSS; the hash must be the same on every thread count (a difference fails the run). Aims: equal
// hashes, the shared lookup at least 3x faster than the per-area one with four areas. The refinement's
// peer, Open3D's SubdivideMidpoint, is timed on the same arch in bench_band_refinement.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/subdiv.h"
#include "bench_meshes.h"
#include "bite_blocks.h"
#include "builders/frameworkconstructors/bandpatches.h"
#include "builders/workers/transferbite.h"
#include "mesh_hash.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using bitetest::block;
using bitetest::box;
using meshkernel::Mesh;
using meshkernel::point;

std::unique_ptr<Object3D> object(Mesh* m, const char* name) {
    return std::make_unique<Object3D>(m, name, QString(), 1, 1, 1, true);
}

struct Data {
    bool ok = false;
    std::unique_ptr<Mesh> arch;
    std::vector<synthetic::Tooth> teeth;
    std::unique_ptr<Object3D> undercut, bite, refined;
    std::vector<std::unique_ptr<Object3D>> areas;
    std::vector<Mesh> openings;
    Mesh working;                                 // the arch refined as fixBands refines it
    std::map<std::string, std::uint64_t> hashes;  // per benchmark family, the first thread count's
};

Data& data() {
    static Data d;
    static bool made = false;
    if (made) return d;
    made = true;
    synthetic::ArchParams params;
    params.resolution = int(benchdata::size(245, 16));
    d.teeth = synthetic::teeth(params);
    d.arch = synthetic::archModel(params, d.teeth, TAVRO_TEST_CACHE);
    if (!d.arch) return d;

    point lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const point& p : d.arch->vertices) {
        lo = lo.min(p);
        hi = hi.max(p);
    }
    const float bottom = lo[1] - 4, top = lo[1] + 4;
    const point centre((lo[0] + hi[0]) / 2, (bottom + top) / 2, (lo[2] + hi[2]) / 2);
    const point half((hi[0] - lo[0]) / 2 + 3, (top - bottom) / 2, (hi[2] - lo[2]) / 2 + 3);
    d.undercut = object(new Mesh(*d.arch), "upper_undercut");
    d.bite = object(block(centre, half, 1.5f, 1.0f), "bite_upper");
    for (const char* used : {"11", "12", "13", "14", "15", "21", "22", "23", "24", "25"})
        for (const synthetic::Tooth& t : d.teeth)
            if (t.number == used) {
                std::unique_ptr<Mesh> cut(
                    box(point(t.origin[0], centre[1], t.origin[2]), point(1.0f, half[1] + 2, 1.0f)));
                d.openings.push_back(*cut);
            }

    // The refined model on which the areas are painted, and the working copy fixBands makes of the arch.
    Mesh refined(*d.arch);
    while (refined.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN) > frameworkconstructors::kBandEdgeLength)
        meshkernel::subdiv(&refined, 0);
    d.working = refined;
    d.refined = object(new Mesh(refined), "upper_refined");
    int k = 0;
    for (const char* tooth : {"16", "14", "24", "26"})
        for (const synthetic::Tooth& t : d.teeth)
            if (t.number == tooth) {
                auto* m = new Mesh;
                for (const point& p : refined.vertices)
                    if (meshkernel::dist2(p, t.origin) < 36.0f) m->vertices.push_back(p);
                const std::string name = "selection_" + std::to_string(k++);
                d.areas.push_back(object(m, name.c_str()));
            }
    d.ok = d.openings.size() == 10 && d.areas.size() == 4;
    return d;
}

void setCommon(benchmark::State& state, const std::string& family, std::uint64_t hash, std::size_t faces) {
    Data& d = data();
    auto [it, first] = d.hashes.emplace(family, hash);
    if (!first && it->second != hash) state.SkipWithError("the output differs from the first thread count's");
    state.counters["faces"] = double(faces);
    state.counters["hash_low"] = double(hash & 0xffffffu);
    state.counters["peak_rss_mb"] = benchdata::peakRssMb();
    state.counters["threads"] = omp_get_max_threads();
    state.counters["triangles"] = double(d.arch->faces.size());
}

void BM_TransferBite(benchmark::State& state) {
    Data& d = data();
    if (!d.ok) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    std::uint64_t hash = 0;
    std::size_t faces = 0;
    for (auto _ : state) {
        auto record = std::make_unique<WorkerMakeTransferBite>();
        record->undercutModel = d.undercut.get();
        record->bite = d.bite.get();
        for (const Mesh& m : d.openings)
            record->cutMeshes.push_back(new Mesh(m));
        prepareTransferBite(record.get());
        workerTransferBite(record.get());
        if (!record->result) return state.SkipWithError(record->error.toStdString().c_str());
        hash = meshhash::of(record->result);
        faces = record->result->faces.size();
    }
    setCommon(state, "TransferBite", hash, faces);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The worker's stages in its order, each timed; the last iteration's figures are reported.
void BM_TransferBiteStages(benchmark::State& state) {
    Data& d = data();
    if (!d.ok) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    std::map<std::string, double> times;
    std::uint64_t hash = 0;
    std::size_t faces = 0;
    for (auto _ : state) {
        WorkerMakeTransferBite record;
        record.undercutModel = d.undercut.get();
        record.bite = d.bite.get();
        for (const Mesh& m : d.openings)
            record.cutMeshes.push_back(new Mesh(m));
        prepareTransferBite(&record);
        auto t = std::chrono::steady_clock::now();
        Mesh* bite =
            transferBiteBlock(record.bite, record.undercutModel, record.cellSize, record.error, nullptr);
        times["s_block"] = seconds(t);
        t = std::chrono::steady_clock::now();
        const std::unique_ptr<Mesh> openings = joinTransferBiteOpenings(record.cutMeshes, nullptr);
        times["s_openings_join"] = seconds(t);
        t = std::chrono::steady_clock::now();
        cutTransferBiteOpenings(bite, openings.get(), record.error, nullptr);
        times["s_openings_cut"] = seconds(t);
        record.result = bite;
        if (!bite) return state.SkipWithError(record.error.toStdString().c_str());
        hash = meshhash::of(bite);
        faces = bite->faces.size();
    }
    for (const auto& [name, s] : times)
        state.counters[name] = s;
    // The same hash as the whole worker's.
    setCommon(state, "TransferBite", hash, faces);
}

void BM_FixBands(benchmark::State& state) {
    Data& d = data();
    if (!d.ok) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    std::vector<Object3D*> areas;
    for (auto& a : d.areas)
        areas.push_back(a.get());
    std::uint64_t hash = 0;
    std::size_t faces = 0, patches = 0;
    for (auto _ : state) {
        QString error;
        const auto result = frameworkconstructors::fixBands(areas, d.arch.get(), d.refined.get(), &error);
        if (!error.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
        hash = 0;
        faces = 0;
        for (const auto& p : result) {
            hash = hash * 31 + meshhash::of(p.mesh.get());
            faces += p.mesh->faces.size();
        }
        patches = result.size();
    }
    state.counters["patches"] = double(patches);
    setCommon(state, "FixBands", hash, faces);
}

// The nearest refined vertex of every working-copy vertex, `passes` times over.
void nearestLookups(benchmark::State& state, int passes) {
    Data& d = data();
    if (!d.ok) return state.SkipWithError("the synthetic arch could not be made");
    const int n = int(d.working.vertices.size());
    std::vector<int> nearest(n);
    for (auto _ : state) {
        for (int k = 0; k < passes; ++k) {
#pragma omp parallel for schedule(static)
            for (int v = 0; v < n; ++v)
                nearest[v] = d.refined->getNearestVertex(d.working.vertices[v], 0.0f);
            benchmark::DoNotOptimize(nearest.data());
        }
    }
    state.counters["lookups"] = double(n) * passes;
    state.counters["threads"] = omp_get_max_threads();
}

void BM_NearestOnce(benchmark::State& state) {
    nearestLookups(state, 1);
}
void BM_NearestPerArea(benchmark::State& state) {
    nearestLookups(state, 4);
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int all = int(std::thread::hardware_concurrency());
    for (int t : {1, 2, 4, 8})
        if (t < all) b->Arg(t);
    b->Arg(all);
}

BENCHMARK(BM_TransferBite)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(int(benchdata::size(3, 1)));
BENCHMARK(BM_TransferBiteStages)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(int(benchdata::size(3, 1)));
BENCHMARK(BM_FixBands)
    ->Apply(threadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(int(benchdata::size(3, 1)));
BENCHMARK(BM_NearestOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NearestPerArea)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scene objects go while the application object still stands.
    Data& d = data();
    d.areas.clear();
    d.undercut.reset();
    d.bite.reset();
    d.refined.reset();
    return 0;
}
