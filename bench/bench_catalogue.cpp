// The largest bracket-system model builds (tables to a mesh with normals) beside the two ways around the
// tables held in the program: the same model read from a binary PLY file by the kernel's reader (normals
// computed alike), and the bare copy of the two tables into a mesh's arrays as the floor. Reports
// vertices per second. The models are fixed, so TAVRO_BENCH_SMALL=1 changes nothing but is accepted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "catalogue/bracketmodels.h"
#include "catalogue/distalizermodels.h"

namespace {

using meshkernel::Mesh;

struct Model {
    const char* name;
    std::function<Mesh*()> build;
};

// The largest model of each family that has more than a few thousand vertices.
const Model kModels[] = {
    {"bracketSystem1_16", [] { return bracketMeshSystem1("16"); }},
    {"bracketSystem0_16", [] { return bracketMeshSystem0("16"); }},
    {"fullCutSystem1_16", [] { return cutMeshSystem1("16", true); }},
    {"ddAttachment_11_group2", [] { return ddAttachmentMesh("11", 2); }},
};

struct PlyFiles {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavro_bench_catalogue_" + std::to_string(::getpid()));
    std::vector<std::string> paths;

    PlyFiles() {
        std::filesystem::create_directories(dir);
        for (const Model& m : kModels) {
            std::unique_ptr<Mesh> mesh(m.build());
            paths.push_back((dir / (std::string(m.name) + ".ply")).string());
            mesh->save(paths.back().c_str());
        }
    }
    ~PlyFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const PlyFiles* g_files = nullptr;

void setRate(benchmark::State& state, std::size_t vertices) {
    state.counters["vertices"] =
        benchmark::Counter(double(vertices), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(kModels[state.range(0)].name);
}

void BM_ModelFromTables(benchmark::State& state) {
    const Model& model = kModels[state.range(0)];
    std::size_t vertices = 0;
    for (auto _ : state) {
        std::unique_ptr<Mesh> m(model.build());
        vertices = m->vertices.size();
        benchmark::DoNotOptimize(m->normals.data());
    }
    setRate(state, vertices);
}
BENCHMARK(BM_ModelFromTables)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ModelFromPlyFile(benchmark::State& state) {
    std::unique_ptr<Mesh> reference(kModels[state.range(0)].build());
    const std::string& path = g_files->paths[std::size_t(state.range(0))];
    for (auto _ : state) {
        Mesh m;
        if (!Mesh::read_file(path.c_str(), &m) || m.vertices != reference->vertices ||
            m.faces != reference->faces) {
            state.SkipWithError("the PLY file does not give the model back");
            break;
        }
        m.need_normals();
        benchmark::DoNotOptimize(m.normals.data());
    }
    setRate(state, reference->vertices.size());
}
BENCHMARK(BM_ModelFromPlyFile)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: both tables copied into arrays sized once, no normals.
void BM_TableCopyOnly(benchmark::State& state) {
    std::unique_ptr<Mesh> source(kModels[state.range(0)].build());
    for (auto _ : state) {
        Mesh m;
        m.vertices.resize(source->vertices.size());
        m.faces.resize(source->faces.size());
        std::memcpy(m.vertices.data(), source->vertices.data(),
                    source->vertices.size() * sizeof(meshkernel::point));
        std::memcpy(m.faces.data(), source->faces.data(), source->faces.size() * sizeof(Mesh::Face));
        benchmark::DoNotOptimize(m.faces.data());
    }
    setRate(state, source->vertices.size());
}
BENCHMARK(BM_TableCopyOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    PlyFiles files;
    g_files = &files;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
