// Project documents: saving and opening a project of two arches of about 500 k triangles each (2 000
// under TAVRO_BENCH_SMALL=1) through the project writer and reader, beside reading the same two meshes
// as binary STL files through the mesh kernel. MB is the file size over the wall-clock time of one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "documents/projectreader.h"
#include "documents/projectwriter.h"

namespace {

using meshkernel::Mesh;

// The two arches as scene elements and as STL files, and the project file the save benchmark writes.
struct BenchProject {
    // Declared first so that it is destroyed last; the folder and its files are removed with it.
    QTemporaryDir dir;
    std::unique_ptr<Object3D> upper, lower;
    std::string upperStl, lowerStl;
    QString project;
    std::size_t stlBytes = 0;
    std::size_t triangles = 0;

    BenchProject() {
        const long n = benchdata::size(500000, 2000);
        Mesh upperMesh = benchdata::wavySolid(n);
        Mesh lowerMesh = benchdata::wavySolid(n);
        // Both solids are asked for with the same n; moving one down by 30 gives the two arches
        // different coordinates to store.
        for (meshkernel::point& v : lowerMesh.vertices)
            v[2] -= 30.0f;
        upperStl = dir.filePath("upperArch.stl").toStdString();
        lowerStl = dir.filePath("lowerArch.stl").toStdString();
        upperMesh.save(upperStl.c_str());
        lowerMesh.save(lowerStl.c_str());
        stlBytes = std::size_t(QFileInfo(QString::fromStdString(upperStl)).size() +
                               QFileInfo(QString::fromStdString(lowerStl)).size());
        triangles = upperMesh.faces.size() + lowerMesh.faces.size();
        // Each element gets its own heap copy because upperMesh and lowerMesh end with this
        // constructor.
        upper = std::make_unique<Object3D>(new Mesh(upperMesh), "upperArch", "", 0.9f, 0.9f, 0.8f, true);
        lower = std::make_unique<Object3D>(new Mesh(lowerMesh), "lowerArch", "", 0.9f, 0.9f, 0.8f, true);
        project = dir.filePath("case.3dw");
    }

    // Makes a fresh heap record for each save. The two elements in it are borrowed: upper and
    // lower keep owning them, so the record must not be used after this struct is gone.
    WorkerDataEM* record() const {
        auto* data = new WorkerDataEM;
        data->fileName = project;
        data->objects = {upper.get(), lower.get()};
        data->scheme = 42;
        return data;
    }
};

// Points at a local of main, because a benchmark function receives nothing but its State.
BenchProject* g_project = nullptr;

// The library multiplies such a counter by the iterations and divides by the elapsed time: a 50 MB
// file handled 10 times in 2 s shows as 250 MB/s. So bytes is the size for one iteration, not a
// total.
void setRates(benchmark::State& state, std::size_t bytes) {
    state.counters["MB"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles"] =
        benchmark::Counter(double(g_project->triangles), benchmark::Counter::kIsIterationInvariantRate);
}

// Asks the disk at each call, so a save must have come first; without the file the size is 0.
std::size_t projectBytes() {
    return std::size_t(QFileInfo(g_project->project).size());
}

void BM_SaveProject(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<WorkerDataEM> data(saveProjectFile(g_project->record()));
        if (!data->saved) {
            state.SkipWithError("the project was not saved");
            break;
        }
    }
    setRates(state, projectBytes());
}

// Saves the project itself, before the timed loop, so it also works when a filter leaves
// SaveProject out.
void BM_OpenProject(benchmark::State& state) {
    std::unique_ptr<WorkerDataEM> written(saveProjectFile(g_project->record()));
    if (!written->saved) {
        state.SkipWithError("the project was not saved");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<WorkerDataIM> read(loadProjectFile(g_project->project, "case"));
        // record() put in two elements, so any other count means an incomplete round trip even
        // when no error text is set.
        if (!read->error.isEmpty() || read->objects.size() != 2) {
            state.SkipWithError("the project did not read back");
            break;
        }
        benchmark::DoNotOptimize(read->objects.data());
    }
    setRates(state, projectBytes());
}

// The same meshes as plain mesh files: read and welded by the kernel.
void BM_ReadStlPair(benchmark::State& state) {
    for (auto _ : state) {
        // New meshes in each iteration, so each read starts from an empty one; freeing them is
        // timed as well.
        Mesh upper, lower;
        if (!Mesh::read_file(g_project->upperStl.c_str(), &upper) ||
            !Mesh::read_file(g_project->lowerStl.c_str(), &lower) ||
            upper.faces.size() + lower.faces.size() != g_project->triangles) {
            state.SkipWithError("the STL files did not read back");
            break;
        }
        benchmark::DoNotOptimize(upper.faces.data());
    }
    setRates(state, g_project->stlBytes);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchProject project;
    g_project = &project;
    // UseRealTime makes the rates divide by wall-clock time; the default is the main thread's CPU
    // time, which misses work done on other threads.
    for (auto* run : {benchmark::RegisterBenchmark("SaveProject", BM_SaveProject),
                      benchmark::RegisterBenchmark("OpenProject", BM_OpenProject),
                      benchmark::RegisterBenchmark("ReadStlPair", BM_ReadStlPair)})
        run->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_project = nullptr;
    return 0;
}
