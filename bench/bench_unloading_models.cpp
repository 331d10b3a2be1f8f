// The internal models of the Wexa design on the synthetic arches (tests/support/synthetic_arch.h:
// synthetic, not clinical), about 500 k triangles each (TAVRO_BENCH_SMALL=1: resolution 16).
//
//   BM_InternalModels/t   the job of the unloading bars step on t OpenMP threads (1 .. all): per arch its
//                         two area shells (one mesh, as the areas' preview leaves them: a sphere of 2.5 mm
//                         on the margin of each first molar) and its two bars (first premolar to first
//                         molar on either side) united with the closed arch model. Both models must be
//                         made and closed; faces of the two results per second.
#include <benchmark/benchmark.h>

#include <omp.h>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "bench_meshes.h"
#include "builders/unloadingbar.h"
#include "builders/workers/wexajob.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;

struct Arch {
    std::unique_ptr<Mesh> mesh;
    std::vector<synthetic::Tooth> teeth;
    std::unique_ptr<Mesh> shells;
};

const synthetic::Tooth* tooth(const Arch& a, const std::string& number) {
    for (const synthetic::Tooth& t : a.teeth)
        if (t.number == number) return &t;
    return nullptr;
}

Arch makeArch(bool upper) {
    meshkernel::enable_messages(false);
    Arch made;
    synthetic::ArchParams params;
    params.upper = upper;
    params.resolution = int(benchdata::size(245, 16));
    made.teeth = synthetic::teeth(params);
    made.mesh = synthetic::archModel(params, made.teeth, TAVRO_TEST_CACHE);
    made.shells = std::make_unique<Mesh>();
    for (const char* number : upper ? std::vector{"16", "26"} : std::vector{"36", "46"}) {
        const synthetic::Tooth* t = tooth(made, number);
        if (!t || t->marginLine.empty()) continue;
        std::unique_ptr<Mesh> sphere(meshkernel::MeshGenerator().sphere(64, 64));
        for (point& v : sphere->vertices)
            v = t->marginLine.front() + v * 2.5f;
        meshkernel::appendMesh(made.shells.get(), sphere.release(), true);
    }
    return made;
}

const Arch& arch(bool upper) {
    static const Arch upperArch = makeArch(true), lowerArch = makeArch(false);
    return upper ? upperArch : lowerArch;
}

// Bar `index`: from the first premolar's crown centre to the first molar's on its side.
std::vector<point> bar(int index) {
    static const char* const ends[4][2] = {{"14", "16"}, {"24", "26"}, {"34", "36"}, {"44", "46"}};
    const bool upper = unloadingbar::isUpperBar(index);
    const synthetic::Tooth* a = tooth(arch(upper), ends[index][0]);
    const synthetic::Tooth* b = tooth(arch(upper), ends[index][1]);
    if (!a || !b) return {};
    return unloadingbar::initialBarDefinition(a->origin, b->origin, upper, unloadingbar::kHalfWidth,
                                              unloadingbar::kHalfHeight, 1.0f);
}

void BM_InternalModels(benchmark::State& state) {
    const Arch& upper = arch(true);
    const Arch& lower = arch(false);
    if (!upper.mesh || !lower.mesh) {
        state.SkipWithError("no synthetic arch");
        return;
    }
    const int team = omp_get_max_threads();
    omp_set_num_threads(int(state.range(0)));
    double faces = 0;
    for (auto _ : state) {
        WorkerMakeWexa record;
        record.upperArch = upper.mesh.get();
        record.lowerArch = lower.mesh.get();
        record.upperShells = {upper.shells.get()};
        record.lowerShells = {lower.shells.get()};
        for (int i = 0; i < unloadingbar::kBarCount; ++i)
            record.pointLists[std::size_t(i)] = bar(i);
        workerInternalModels(&record);
        if (!record.upperMesh || !record.lowerMesh) {
            state.SkipWithError("an internal model was not made");
            break;
        }
        faces += double(record.upperMesh->faces.size() + record.lowerMesh->faces.size());
    }
    omp_set_num_threads(team);
    state.counters["faces_per_s"] = benchmark::Counter(faces, benchmark::Counter::kIsRate);
    state.counters["arch_faces"] = double(upper.mesh->faces.size());
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int all = omp_get_max_threads();
    for (int t = 1; t < all; t *= 2)
        b->Arg(t);
    b->Arg(all);
}

BENCHMARK(BM_InternalModels)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
