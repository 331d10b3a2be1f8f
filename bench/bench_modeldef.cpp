// Model definition on the workflow page: workerDataDef (read and clean) of a binary STL of about 1 M
// triangles beside Mesh::load of the same file alone, so the cleaning's share shows (aim: it adds at most
// the read time). The file is written once into a temporary folder that is removed at the end.
// TAVRO_BENCH_SMALL=1 uses about 2 000 triangles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "builders/workers/modeldefinition.h"

namespace {

using meshkernel::Mesh;

struct BenchFile {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavro_bench_modeldef_" + std::to_string(::getpid()));
    std::string stl = (dir / "upper arch.stl").string();
    std::size_t triangles = 0;
    bool written = false;

    BenchFile() {
        std::filesystem::create_directories(dir);
        // 2 (side - 1)^2 triangles: side 708 gives about 1 M, side 32 about 2 000.
        Mesh m = benchdata::wavySurface(benchdata::size(708 * 708, 32 * 32));
        triangles = m.faces.size();
        written = m.save(stl.c_str());
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const BenchFile* g_file = nullptr;

void setRate(benchmark::State& state) {
    state.counters["triangles"] =
        benchmark::Counter(double(g_file->triangles), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WorkerDataDef(benchmark::State& state) {
    const QString path = QString::fromStdString(g_file->stl);
    for (auto _ : state) {
        std::unique_ptr<WorkerDataDef> data(workerDataDef(path, 0));
        std::unique_ptr<Mesh> mesh(data->mesh);
        // The surface is clean: nothing may be lost on the way.
        if (!mesh || mesh->faces.size() != g_file->triangles) {
            state.SkipWithError("the model did not come back whole");
            break;
        }
        benchmark::DoNotOptimize(mesh->faces.data());
    }
    setRate(state);
}

void BM_MeshLoadAlone(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(QString::fromStdString(g_file->stl));
    for (auto _ : state) {
        std::unique_ptr<Mesh> mesh(Mesh::load(path.constData()));
        if (!mesh || mesh->faces.size() != g_file->triangles) {
            state.SkipWithError("the file did not read back");
            break;
        }
        benchmark::DoNotOptimize(mesh->faces.data());
    }
    setRate(state);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    BenchFile file;
    if (!file.written) return 1;
    g_file = &file;
    benchmark::RegisterBenchmark("WorkerDataDef", BM_WorkerDataDef)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("MeshLoadAlone", BM_MeshLoadAlone)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
