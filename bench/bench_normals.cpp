// Vertex normals, point areas and curvatures on a scan-sized surface; reports vertices per second.
#include <benchmark/benchmark.h>

#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"

namespace {

const meshkernel::Mesh& surface() {
    static const meshkernel::Mesh m = [] {
        meshkernel::enable_messages(false);
        return benchdata::wavySurface(benchdata::size(1'000'000, 2'000));
    }();
    return m;
}

void BM_VertexNormals(benchmark::State& state) {
    meshkernel::Mesh m = surface();
    for (auto _ : state) {
        m.need_normals(true);
        benchmark::DoNotOptimize(m.normals.data());
    }
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_VertexNormals)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PointAreas(benchmark::State& state) {
    meshkernel::Mesh m = surface();
    for (auto _ : state) {
        m.point_areas.clear();
        m.need_pointareas();
        benchmark::DoNotOptimize(m.point_areas.data());
    }
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_PointAreas)->Unit(benchmark::kMillisecond)->UseRealTime();

// Normals and areas are cached before timing; only the fit and the diagonalisation are measured.
void BM_Curvatures(benchmark::State& state) {
    meshkernel::Mesh m = surface();
    m.need_normals();
    m.need_pointareas();
    for (auto _ : state) {
        m.principal_curv1.clear();
        m.need_curvatures();
        benchmark::DoNotOptimize(m.principal_curv1.data());
    }
    state.SetItemsProcessed(state.iterations() * long(m.vertices.size()));
}
BENCHMARK(BM_Curvatures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
