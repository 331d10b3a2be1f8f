// Mesh::save throughput: a wavy surface of about 2 M triangles (2 000 under TAVRO_BENCH_SMALL=1) written
// as binary STL and as binary little-endian PLY into a temporary folder. bytes_per_second is the file
// size over the time of one save, items_per_second triangles per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

namespace fs = std::filesystem;

meshkernel::Mesh& surface() {
    // wavySurface(n) has about 2 n triangles.
    static meshkernel::Mesh m = benchdata::wavySurface(benchdata::size(1000000, 1100));
    return m;
}

struct Folder {
    fs::path path = fs::temp_directory_path() / ("tavro_bench_write_" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeMesh(benchmark::State& state, const char* file) {
    static Folder folder;
    meshkernel::enable_messages(false);
    meshkernel::Mesh& m = surface();
    const fs::path path = folder.path / file;
    const std::string name = path.string();
    for (auto _ : state) {
        if (!m.save(name.c_str())) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(ec ? 0 : bytes));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(m.faces.size()));
    state.counters["triangles"] = double(m.faces.size());
    fs::remove(path, ec);
}

void BM_SaveStlBinary(benchmark::State& state) {
    writeMesh(state, "surface.stl");
}
void BM_SavePlyBinary(benchmark::State& state) {
    writeMesh(state, "surface.ply");
}

}  // namespace

BENCHMARK(BM_SaveStlBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePlyBinary)->Unit(benchmark::kMillisecond)->UseRealTime();

TAVRO_BENCHMARK_MAIN();
