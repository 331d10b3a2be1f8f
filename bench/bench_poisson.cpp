// Screened Poisson reconstruction of a scan-sized oriented point set through poissonReconstruction, at the
// depth the undercut-free model asks for; the start of the reconstruction program and the reading and
// writing of both files are included. Reports points per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MeshKernel/Poisson/poisson.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"

namespace {

namespace fs = std::filesystem;

// The vertices and normals of a closed arch-like solid, written once as the reconstruction's caller
// writes its points; the folder goes at exit.
struct Input {
    fs::path dir;
    std::string points, surface;
    long count = 0;

    Input() {
        meshkernel::enable_messages(false);
        // A tool named by hand stays in force.
        setenv("TAVRO_POISSON_TOOL", TAVRO_POISSON_TOOL_PATH, 0);
        meshkernel::Mesh m = benchdata::wavySolid(benchdata::size(400'000, 4'000));
        m.need_normals();
        m.faces.clear();
        count = long(m.vertices.size());
        dir = fs::temp_directory_path() / ("tavro_bench_poisson_" + std::to_string(getpid()));
        fs::create_directories(dir);
        points = (dir / "points.ply").string();
        surface = (dir / "surface.ply").string();
        if (!m.saveString("norm:ply_ascii:" + points)) count = 0;
    }
    ~Input() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_PoissonReconstruction(benchmark::State& state) {
    static const Input input;
    if (input.count == 0) {
        state.SkipWithError("cannot write the points");
        return;
    }
    // The small run only shows that the benchmark works, at a depth that keeps it quick.
    const int depth = int(benchdata::size(9, 5));
    for (auto _ : state) {
        if (meshkernel::poissonReconstruction(input.points.c_str(), input.surface.c_str(), depth, false, 2) !=
            meshkernel::POISSON_OK) {
            state.SkipWithError("the reconstruction failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * input.count);
}
BENCHMARK(BM_PoissonReconstruction)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
