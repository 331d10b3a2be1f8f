// Biharmonic fairing of a selected region on a large scan-like surface: faired vertices per second.
#include <benchmark/benchmark.h>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/biharmonicdeformer.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

// A disc of about `count` vertices in the middle of the surface, as a user or a hole filling selects.
void selectDisc(Mesh& m, long count) {
    const double fraction = double(count) / double(m.vertices.size());
    const float r2 = float(fraction * 100.0 * 100.0 / 3.14159265358979);
    m.deselectAllVertices();
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        const float dx = m.vertices[v][0] - 50.0f, dy = m.vertices[v][1] - 50.0f;
        if (dx * dx + dy * dy < r2) m.vertex_selection.set(v);
    }
}

// The whole operation as the editors call it, neighbour lists rebuilt included. Fairing a faired region
// again costs the same, so the mesh is not restored between iterations.
void BM_FairSelection(benchmark::State& state) {
    Mesh m = benchdata::wavySurface(benchdata::size(250000, 900));
    selectDisc(m, benchdata::size(20000, 80));
    const double selected = double(m.vertex_selection.count());
    for (auto _ : state) {
        if (!meshkernel::smoothBiHarmonic_byVertices(&m, 3)) state.SkipWithError("fairing failed");
        benchmark::ClobberMemory();
    }
    state.counters["faired vertices/s"] =
        benchmark::Counter(selected, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["faired vertices"] = selected;
    state.counters["triangles"] = double(m.faces.size());
}
BENCHMARK(BM_FairSelection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // As in the application: progress messages off.
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    benchload::runQuietAndLoaded();
    benchmark::Shutdown();
    return 0;
}
