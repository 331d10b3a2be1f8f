// Finding and filling 50 holes of varied sizes (about 10 to 110 rim vertices) cut into a wavy surface
// of about 500 k triangles, as the model-editing commands do after trimming a scan: construction of
// the hole filler, then every hole except the outer border filled in full mode (refinement, flips and
// fairing with bending). Holes per second and mesh triangles per second, wall-clock time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/mesh_remove.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;

// Holes on a grid of 10 x 5 (2 x 2 for the small size) over the 100 x 100 square, their radii from a
// tenth to four tenths of the grid spacing.
const Mesh& holedSurface() {
    static const std::unique_ptr<Mesh> m = [] {
        const int columns = int(benchdata::size(10, 2)), rows = int(benchdata::size(5, 2));
        // wavySurface(n) has about 2n triangles.
        auto m = std::make_unique<Mesh>(benchdata::wavySurface(benchdata::size(500'000, 4'000) / 2));
        const float dx = 100.0f / float(columns + 1), dy = 100.0f / float(rows + 1);
        const float spacing = std::min(dx, dy);
        meshkernel::BitList cut(m->vertices.size());
        for (int k = 0; k < columns * rows; ++k) {
            const float cx = dx * float(k % columns + 1), cy = dy * float(k / columns + 1);
            const float r = spacing * (0.1f + 0.3f * float(k % 10) / 9.0f);
            for (std::size_t v = 0; v < m->vertices.size(); ++v) {
                const float x = m->vertices[v][0] - cx, y = m->vertices[v][1] - cy;
                if (x * x + y * y < r * r) cut.set(v);
            }
        }
        meshkernel::erase_vertices(m.get(), cut);
        m->normals.clear();
        return m;
    }();
    return *m;
}

void BM_FillHoles(benchmark::State& state) {
    meshkernel::enable_messages(false);
    const Mesh& source = holedSurface();
    int filled = 0;
    std::size_t addedFaces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m(source);
        state.ResumeTiming();
        {
            meshkernel::HoleFiller holes(&m);
            filled = holes.holeCount() - 1;
            // The outer border is the largest loop; callers keep it open this way.
            holes.fillHolesUpTo(holes.largestHoleSize() - 1, false, false);
        }
        state.PauseTiming();
        addedFaces = m.faces.size() - source.faces.size();
        state.ResumeTiming();
    }
    state.counters["holes/s"] =
        benchmark::Counter(double(filled), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles/s"] =
        benchmark::Counter(double(source.faces.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] = double(source.faces.size());
    state.counters["holes"] = double(filled);
    state.counters["added faces"] = double(addedFaces);
}
BENCHMARK(BM_FillHoles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
