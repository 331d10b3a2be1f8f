// Welding a triangle soup (every triangle with three vertices of its own, as triangle-by-triangle readers
// and builders produce it) of about 2 M triangles of a wavy surface, triangles per second, with tolerance
// 1e-6 as the callers use it: plain (argument 0) and with the manifold clean-up passes (argument 1).
// Wall-clock time: the sort and the normals run on several threads.
#include <benchmark/benchmark.h>

#include <memory>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

const Mesh& soup() {
    static const std::unique_ptr<Mesh> s = [] {
        // wavySurface(n) has about 2n triangles.
        const Mesh grid = benchdata::wavySurface(benchdata::size(2'000'000, 2'000) / 2);
        auto s = std::make_unique<Mesh>();
        s->vertices.reserve(grid.faces.size() * 3);
        s->faces.reserve(grid.faces.size());
        for (const Mesh::Face& f : grid.faces) {
            const int base = int(s->vertices.size());
            for (int j = 0; j < 3; ++j)
                s->vertices.push_back(grid.vertices[f[j]]);
            s->faces.push_back({base, base + 1, base + 2});
        }
        return s;
    }();
    return *s;
}

void BM_WeldSoup(benchmark::State& state) {
    meshkernel::enable_messages(false);
    const bool manifoldCheck = state.range(0) != 0;
    const Mesh& source = soup();
    std::size_t weldedVertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mesh* m = new Mesh(source);
        state.ResumeTiming();
        m = meshkernel::weldMesh(m, manifoldCheck, false, 1e-6f);
        state.PauseTiming();
        weldedVertices = m->vertices.size();
        delete m;
        state.ResumeTiming();
    }
    state.counters["triangles/s"] =
        benchmark::Counter(double(source.faces.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] = double(source.faces.size());
    state.counters["welded vertices"] = double(weldedVertices);
}
BENCHMARK(BM_WeldSoup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
