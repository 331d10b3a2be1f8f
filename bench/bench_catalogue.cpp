// The largest bracket-system model builds (tables to a mesh with normals) beside the two ways around the
// tables held in the program: the same model read from a binary PLY file by the kernel's reader (normals
// computed alike), and the bare copy of the two tables into a mesh's arrays as the floor. Reports
// vertices per second. Then every factory of the catalogue's periphery (TAD and face-mask parts, tubes,
// blocks, hook, ring, all glyphs) in microseconds per model, and the largest model, the TAD screw, beside
// reading it back from a binary STL file with the kernel's reader (welded, normals computed alike).
// The models are fixed, so TAVRO_BENCH_SMALL=1 changes nothing but is accepted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "catalogue/bracketmodels.h"
#include "catalogue/distalizermodels.h"
#include "catalogue/facemaskmodels.h"
#include "catalogue/ringsglyphs.h"
#include "catalogue/tadmodels.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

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

point g_point, g_normal;

const Model kPeriphery[] = {
    {"tadScrewMesh", tadScrewMesh},
    {"tadHeadTemplateMesh", [] { return tadHeadTemplateMesh(g_point, g_normal); }},
    {"tadHolderMesh", tadHolderMesh},
    {"scanBodyTemplateMesh", [] { return scanBodyTemplateMesh(g_point, g_normal); }},
    {"tadHolderMeshPsm", tadHolderMeshPsm},
    {"scanBodyTemplateMeshPsm", [] { return scanBodyTemplateMeshPsm(g_point, g_normal); }},
    {"tadFastenerMesh", tadFastenerMesh},
    {"tadAnalogMesh", tadAnalogMesh},
    {"tadAnalogHoleMesh", tadAnalogHoleMesh},
    {"tadAnalogChannelMesh", tadAnalogChannelMesh},
    {"faceMaskBarMesh", faceMaskBarMesh},
    {"faceMaskBarOuterMesh", faceMaskBarOuterMesh},
    {"faceMaskFrontConnectorMesh", faceMaskFrontConnectorMesh},
    {"faceMaskFrontSupportMesh", faceMaskFrontSupportMesh},
    {"faceMaskFrontShapeMesh", faceMaskFrontShapeMesh},
    {"faceMaskChinConnectorMesh", faceMaskChinConnectorMesh},
    {"faceMaskChinSupportMesh", faceMaskChinSupportMesh},
    {"faceMaskChinShapeMesh", faceMaskChinShapeMesh},
    {"faceMaskChinHolderMesh", faceMaskChinHolderMesh},
    {"faceMaskFrontSensorMesh", faceMaskFrontSensorMesh},
    {"faceMaskFrontHolderMesh", faceMaskFrontHolderMesh},
    {"tubeMeshRight", tubeMeshRight},
    {"tubeMeshLeft", tubeMeshLeft},
    {"tubeCutMesh", tubeCutMesh},
    {"tubeCutMeshMirrored", tubeCutMeshMirrored},
    {"barTagBaseMesh", barTagBaseMesh},
    {"hookTemplatePoints", hookTemplatePoints},
    {"makeRingMesh", [] { return makeRingMesh(1.125f, 2.0f, 60); }},
    {"characterMesh('@')", [] { return characterMesh(u'@'); }},
};
constexpr int kPeripheryCount = int(std::size(kPeriphery));

void BM_PeripheryModel(benchmark::State& state) {
    const Model& model = kPeriphery[state.range(0)];
    for (auto _ : state) {
        std::unique_ptr<Mesh> m(model.build());
        benchmark::DoNotOptimize(m->vertices.data());
    }
    state.SetLabel(model.name);
}
BENCHMARK(BM_PeripheryModel)->DenseRange(0, kPeripheryCount - 1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// All 95 glyphs, as text embossing asks for them one after the other.
void BM_EveryGlyph(benchmark::State& state) {
    for (auto _ : state) {
        for (char16_t c = 33; c <= 125; ++c) {
            std::unique_ptr<Mesh> m(characterMesh(c));
            benchmark::DoNotOptimize(m->vertices.data());
        }
        for (char16_t c : {u'\u2122', u'\u26A0'}) {
            std::unique_ptr<Mesh> m(characterMesh(c));
            benchmark::DoNotOptimize(m->vertices.data());
        }
    }
    state.SetLabel("95 glyphs");
}
BENCHMARK(BM_EveryGlyph)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The screw written as binary STL and read back by the kernel's reader, which welds the corners.
void BM_TadScrewFromStlFile(benchmark::State& state) {
    std::unique_ptr<Mesh> screw(tadScrewMesh());
    const std::string path = (g_files->dir / "tadScrew.stl").string();
    if (!screw->save(path.c_str())) {
        state.SkipWithError("cannot write the STL file");
        return;
    }
    for (auto _ : state) {
        Mesh m;
        if (!Mesh::read_file(path.c_str(), &m) || m.faces.size() != screw->faces.size()) {
            state.SkipWithError("the STL file does not give the screw back");
            break;
        }
        m.need_normals();
        benchmark::DoNotOptimize(m.normals.data());
    }
    state.SetLabel("tadScrewMesh");
}
BENCHMARK(BM_TadScrewFromStlFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
