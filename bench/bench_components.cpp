// Splitting a mesh of many separate pieces into its components, and the faces across each edge that the
// cleaner's fan test walks: triangles per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

// Wavy patches of about 50 to 1300 triangles on a grid of cells, none touching another, like the
// crumbs and shells of a marching-cubes or boolean result.
Mesh patchSoup(long triangles) {
    Mesh soup;
    for (long i = 0; long(soup.faces.size()) < triangles; ++i) {
        Mesh patch = benchdata::wavySurface(36 + (i * 7919) % 640);
        const int base = int(soup.vertices.size());
        const meshkernel::point shift(110.0f * float(i % 128), 110.0f * float(i / 128), 0.0f);
        for (const meshkernel::point& p : patch.vertices)
            soup.vertices.push_back(p * 0.5f + shift);
        for (const Mesh::Face& f : patch.faces)
            soup.faces.emplace_back(f[0] + base, f[1] + base, f[2] + base);
    }
    return soup;
}

void setRate(benchmark::State& state, const Mesh& m) {
    state.counters["triangles/s"] =
        benchmark::Counter(double(m.faces.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] = double(m.faces.size());
}

// The search as the whole-mesh operations run it: the vertex-to-face map is built for the mesh first.
void BM_FindComponents(benchmark::State& state) {
    Mesh m = patchSoup(benchdata::size(2000000, 2000));
    std::vector<int> comps, sizes;
    for (auto _ : state) {
        m.vertex_faces.clear();
        findComponents(&m, comps, sizes, 0);
        benchmark::DoNotOptimize(sizes.data());
    }
    setRate(state, m);
    state.counters["components"] = double(sizes.size());
}
BENCHMARK(BM_FindComponents)->Unit(benchmark::kMillisecond);

// The search alone, over a map that is already there.
void BM_FindComponentsMapReady(benchmark::State& state) {
    Mesh m = patchSoup(benchdata::size(2000000, 2000));
    m.need_vertex_faces();
    std::vector<int> comps, sizes;
    for (auto _ : state) {
        findComponents(&m, comps, sizes, 0);
        benchmark::DoNotOptimize(sizes.data());
    }
    setRate(state, m);
}
BENCHMARK(BM_FindComponentsMapReady)->Unit(benchmark::kMillisecond);

// The whole clean-up as import runs it: find, then erase the pieces of 200 faces or fewer.
void BM_DropSmallComponents(benchmark::State& state) {
    const Mesh soup = patchSoup(benchdata::size(2000000, 2000));
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m = soup;
        state.ResumeTiming();
        benchmark::DoNotOptimize(dropSmallComponents(&m, 200));
        state.PauseTiming();
        m = Mesh();
        state.ResumeTiming();
    }
    setRate(state, soup);
}
BENCHMARK(BM_DropSmallComponents)->Unit(benchmark::kMillisecond);

// The faces across every edge, over a vertex-to-face map that is already there.
void BM_AcrossEdge(benchmark::State& state) {
    Mesh m = patchSoup(benchdata::size(2000000, 2000));
    m.need_vertex_faces();
    for (auto _ : state) {
        m.across_edge.clear();
        m.need_across_edge();
        benchmark::DoNotOptimize(m.across_edge.data());
    }
    setRate(state, m);
}
BENCHMARK(BM_AcrossEdge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // As in the application: progress messages off.
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    benchload::runQuietAndLoaded();
    benchmark::Shutdown();
    return 0;
}
