// Exact union of two closed meshes through meshBoolean and CGAL: input triangles per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/boolean.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

// A sphere of 2 * segments * (segments - 1) triangles, scaled and moved so that two of them overlap
// without sharing a vertex position or a plane.
Mesh sphere(int segments, float radius, const meshkernel::point& centre) {
    std::unique_ptr<Mesh> m(meshkernel::MeshGenerator().sphere(segments, segments));
    for (meshkernel::point& p : m->vertices)
        p = p * radius + centre;
    return *m;
}

void BM_UnionOfTwoSpheres(benchmark::State& state) {
    meshkernel::enable_messages(false);  // as in the application
    // 224 segments: 99 904 triangles per sphere.
    const int segments = int(benchdata::size(224, 12));
    Mesh a = sphere(segments, 10.0f, {0, 0, 0});
    Mesh b = sphere(segments, 9.0f, {6.1f, 3.3f, 2.7f});
    std::size_t resultFaces = 0;
    for (auto _ : state) {
        std::vector<Mesh*> r = meshkernel::meshBoolean(0, &a, nullptr, &b, nullptr);
        if (r.size() != 1) {
            state.SkipWithError("the union failed");
            break;
        }
        resultFaces = r[0]->faces.size();
        delete r[0];
    }
    const double triangles = double(a.faces.size() + b.faces.size());
    state.counters["triangles/s"] =
        benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["input triangles"] = triangles;
    state.counters["result triangles"] = double(resultFaces);
}
BENCHMARK(BM_UnionOfTwoSpheres)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
