// Model definition on the workflow page: workerDataDef (read and clean) of a binary STL of about 1 M
// triangles beside Mesh::load of the same file alone, so the cleaning's share shows (aim: it adds at most
// the read time). The file is written once into a temporary folder that is removed at the end.
// TAVRO_BENCH_SMALL=1 uses about 2 000 triangles.
//
// RoadImport/resolution: the workflow page's import of an arch as the window road makes it
// (bench_road_arch.h: the turned synthetic upper arch with its palate, written as binary STL): resolution
// 24 is the road's own arch (21 k triangles), 155 one of about 221 k (full size only). Whole wait: the pool's
// workerDataDef and the completion's element (made without a view: the GPU upload waits for the first
// frame). Stages, each on its own: s_read (readModelFile), s_clean (cleanMesh), s_element (the element
// made), in milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"
#include "bench_meshes.h"
#include "bench_road_arch.h"
#include "builders/workers/modeldefinition.h"
#include "documents/meshfilewriter.h"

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

// The road's arch files, written once per resolution into a folder removed at the end.
const QString* roadFile(int resolution, std::size_t& triangles) {
    static QTemporaryDir dir;
    static std::map<int, std::pair<QString, std::size_t>> files;
    auto it = files.find(resolution);
    if (it == files.end()) {
        const benchroad::RoadArch& road = benchroad::roadArch(true, resolution);
        if (!road.turned || !dir.isValid()) return nullptr;
        const QString path = dir.filePath(QStringLiteral("upper %1.stl").arg(resolution));
        if (!saveMeshFile(path, *road.turned)) return nullptr;
        it = files.emplace(resolution, std::make_pair(path, road.turned->faces.size())).first;
    }
    triangles = it->second.second;
    return &it->second.first;
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_RoadImport(benchmark::State& state) {
    std::size_t triangles = 0;
    const QString* path = roadFile(int(state.range(0)), triangles);
    if (!path) return state.SkipWithError("the road's arch could not be written");
    std::map<std::string, double> times;
    std::size_t faces = 0;
    for (auto _ : state) {
        std::unique_ptr<WorkerDataDef> data(workerDataDef(*path, 0));
        if (!data->mesh) return state.SkipWithError("the arch did not read back");
        faces = data->mesh->faces.size();
        { Object3D element(data->mesh, "upperArch", QString(), 1, 1, 1, true); }
        state.PauseTiming();
        auto t = std::chrono::steady_clock::now();
        std::unique_ptr<Mesh> mesh(readModelFile(*path));
        times["s_read"] = msSince(t);
        t = std::chrono::steady_clock::now();
        meshkernel::cleanMesh(mesh.get());
        times["s_clean"] = msSince(t);
        t = std::chrono::steady_clock::now();
        { Object3D element(mesh.release(), "upperArch", QString(), 1, 1, 1, true); }
        times["s_element"] = msSince(t);
        state.ResumeTiming();
    }
    for (const auto& [name, ms] : times)
        state.counters[name] = ms;
    state.counters["file_triangles"] = double(triangles);
    state.counters["faces"] = double(faces);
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
    auto* road = benchmark::RegisterBenchmark("RoadImport", BM_RoadImport)
                     ->ArgName("resolution")
                     ->Arg(24)
                     ->Unit(benchmark::kMillisecond)
                     ->UseRealTime()
                     ->Iterations(1)
                     ->Repetitions(int(benchdata::size(5, 1)));
    if (benchdata::size(1, 0) == 1) road->Arg(155);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
