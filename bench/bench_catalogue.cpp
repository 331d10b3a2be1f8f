// The largest bracket-system model builds (tables to a mesh with normals) beside the two ways around the
// tables held in the program: the same model read from a binary PLY file by the kernel's reader (normals
// computed alike), and the bare copy of the two tables into a mesh's arrays as the floor. Reports
// vertices per second. The models are fixed, so TAVRO_BENCH_SMALL=1 changes nothing but is accepted.
//
// The expanders: every part factory on its own (turned and mirrored where it can be, which is the more
// work), all of them in one loop (microseconds per model), and a full expander change of the largest body
// (body, connectors, handler points, clearance boxes) beside reading the same two meshes from binary STL
// files with the kernel's reader, normals computed alike; the change should take at most a tenth of the
// read.
//
// The periphery: every factory (TAD and face-mask parts, tubes, blocks, hook, ring, all glyphs) in
// microseconds per model, and the largest, the TAD screw, beside reading it back from a binary STL file
// with the kernel's reader (welded, normals computed alike).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "catalogue/bracketmodels.h"
#include "catalogue/distalizermodels.h"
#include "catalogue/expandermodels.h"
#include "catalogue/expanderpoints.h"
#include "catalogue/facemaskmodels.h"
#include "catalogue/ringsglyphs.h"
#include "catalogue/tadmodels.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// One row of a benchmark table. The build function hands back a mesh made for the caller, who must
// delete it; the callers here put it in a unique_ptr at once. In kModels the name is also the stem
// of the PLY file, so names there must differ from each other and be usable in a path.
struct Model {
    const char* name;
    // std::function lets a row hold either a plain factory or a lambda that fixes the factory's
    // arguments. The indirect call is part of the timed work, once per mesh.
    std::function<Mesh*()> build;
};

// The largest model of each family that has more than a few thousand vertices.
const Model kModels[] = {
    {"bracketSystem1_16", [] { return bracketMeshSystem1("16"); }},
    {"bracketSystem0_16", [] { return bracketMeshSystem0("16"); }},
    {"fullCutSystem1_16", [] { return cutMeshSystem1("16", true); }},
    {"ddAttachment_11_group2", [] { return ddAttachmentMesh("11", 2); }},
};

// Every expander mesh factory; the sided and turned ones the way that does more than copy.
const Model kExpanderModels[] = {
    {"k2720ModelMesh0", [] { return k2720ModelMesh0(); }},
    {"k2720ModelMesh1", [] { return k2720ModelMesh1(); }},
    {"k2720ModelMesh2", [] { return k2720ModelMesh2(); }},
    {"k2720ModelMesh3", [] { return k2720ModelMesh3(); }},
    {"k2720ModelMesh4", [] { return k2720ModelMesh4(); }},
    {"k2720ModelMesh5", [] { return k2720ModelMesh5(); }},
    {"k2720ConnectorRight", [] { return k2720ConnectorRight(); }},
    {"k2720ConnectorLeft", [] { return k2720ConnectorLeft(); }},
    {"k2720ConnectorsMesh0", [] { return k2720ConnectorsMesh0(); }},
    {"k2720ConnectorsMesh3", [] { return k2720ConnectorsMesh3(); }},
    {"k2721ModelMesh0", [] { return k2721ModelMesh0(); }},
    {"k2721ModelMesh1", [] { return k2721ModelMesh1(); }},
    {"k2721ModelMesh2", [] { return k2721ModelMesh2(); }},
    {"k2721ConnectorsMesh", [] { return k2721ConnectorsMesh(); }},
    {"k2710ModelMesh0", [] { return k2710ModelMesh0(); }},
    {"k2710ModelMesh1", [] { return k2710ModelMesh1(); }},
    {"k2710ModelMesh2", [] { return k2710ModelMesh2(); }},
    {"k2710ModelMesh3", [] { return k2710ModelMesh3(); }},
    {"k2710ConnectorsMesh", [] { return k2710ConnectorsMesh(); }},
    {"k2710DModelMesh0", [] { return k2710DModelMesh0(); }},
    {"k2710DModelMesh1", [] { return k2710DModelMesh1(); }},
    {"k2710DModelMesh2", [] { return k2710DModelMesh2(); }},
    {"k2710DModelMesh3", [] { return k2710DModelMesh3(); }},
    {"k2710DConnectorsMesh", [] { return k2710DConnectorsMesh(); }},
    {"k2730ModelMesh0", [] { return k2730ModelMesh0(); }},
    {"k2730ModelMesh1", [] { return k2730ModelMesh1(); }},
    {"k2730ModelMesh2", [] { return k2730ModelMesh2(); }},
    {"k2730ModelMesh3", [] { return k2730ModelMesh3(); }},
    {"k2730ModelMesh4", [] { return k2730ModelMesh4(); }},
    {"k2730ModelMesh5", [] { return k2730ModelMesh5(); }},
    {"k2730ConnectorsMesh0", [] { return k2730ConnectorsMesh0(); }},
    {"k2730ConnectorsMesh1", [] { return k2730ConnectorsMesh1(); }},
    {"k2730ConnectorsMesh2", [] { return k2730ConnectorsMesh2(); }},
    {"k2730ConnectorsMesh3", [] { return k2730ConnectorsMesh3(); }},
    {"k2730ConnectorsMesh4", [] { return k2730ConnectorsMesh4(); }},
    {"k2730ConnectorsMesh5", [] { return k2730ConnectorsMesh5(); }},
    {"k2711ModelMesh0", [] { return k2711ModelMesh0(); }},
    {"k2711ModelMesh1", [] { return k2711ModelMesh1(); }},
    {"k2711ConnectorsMesh", [] { return k2711ConnectorsMesh(); }},
    {"k2713ModelMesh0", [] { return k2713ModelMesh0(); }},
    {"k2713ModelMesh1", [] { return k2713ModelMesh1(); }},
    {"k2713ConnectorsMesh", [] { return k2713ConnectorsMesh(); }},
    {"k3811ModelMesh0", [] { return k3811ModelMesh0(); }},
    {"k3811ModelMesh1", [] { return k3811ModelMesh1(); }},
    {"k3811ModelMesh2", [] { return k3811ModelMesh2(); }},
    {"k3811ConnectorsMesh", [] { return k3811ConnectorsMesh(); }},
    {"corvidaModelMesh0", [] { return corvidaModelMesh0(); }},
    {"corvidaModelMesh1", [] { return corvidaModelMesh1(); }},
    {"corvidaConnectorsMesh0", [] { return corvidaConnectorsMesh0(); }},
    {"corvidaConnectorsMesh1", [] { return corvidaConnectorsMesh1(); }},
    {"quillonModelMesh0", [] { return quillonModelMesh0(true); }},
    {"quillonModelMesh1", [] { return quillonModelMesh1(true); }},
    {"quillonModelMesh2", [] { return quillonModelMesh2(true); }},
    {"quillonModelMesh3", [] { return quillonModelMesh3(true); }},
    {"quillonConnectorsMesh0", [] { return quillonConnectorsMesh0(true); }},
    {"quillonConnectorsMesh1", [] { return quillonConnectorsMesh1(true); }},
    {"quillonConnectorsMesh2", [] { return quillonConnectorsMesh2(true); }},
    {"quillonConnectorsMesh3", [] { return quillonConnectorsMesh3(true); }},
    {"quillonSelfModelMesh0", [] { return quillonSelfModelMesh0(true); }},
    {"quillonSelfModelMesh1", [] { return quillonSelfModelMesh1(true); }},
    {"quillonSelfModelMesh2", [] { return quillonSelfModelMesh2(true); }},
    {"quillonSelfModelMesh3", [] { return quillonSelfModelMesh3(true); }},
    {"quillonSelfConnectorsMesh0", [] { return quillonSelfConnectorsMesh0(true); }},
    {"quillonSelfConnectorsMesh1", [] { return quillonSelfConnectorsMesh1(true); }},
    {"quillonSelfConnectorsMesh2", [] { return quillonSelfConnectorsMesh2(true); }},
    {"quillonSelfConnectorsMesh3", [] { return quillonSelfConnectorsMesh3(true); }},
    {"miniQuillonModelMesh", [] { return miniQuillonModelMesh(false); }},
    {"miniQuillonConnectorsMesh", [] { return miniQuillonConnectorsMesh(false); }},
    {"miniQuillonSupportsMesh", [] { return miniQuillonSupportsMesh(false); }},
};
// Taken from the array's type at compile time, so a new row is picked up by the registration below
// without a further edit. With the 69 rows here the arguments run from 0 to 68.
constexpr int kExpanderModelCount = int(std::size(kExpanderModels));

// The largest body's full change and the files its two meshes are read from beside it.
struct ExpanderChange {
    // The three meshes belong to this struct. Whoever takes a raw pointer from it, as PlyFiles and
    // the STL benchmark do, must keep the struct alive while using it.
    std::unique_ptr<Mesh> body, connectors, points;
    std::vector<ClearanceBox> boxes;

    // Fills all four members anew. A second call on the same object frees the earlier meshes
    // through reset, so nothing is leaked or mixed between two builds.
    void build() {
        body.reset(k2710DModelMesh3());
        connectors.reset(k2710DConnectorsMesh());
        points.reset(k2710DHandlerPoints());
        boxes = k2710DModelParams3(1.5f);
    }
};

// Writes the input files of the reading benchmarks when constructed and removes them when
// destroyed. The meshes come from the same factories the table benchmarks time, so both sides work
// on the same models. It must outlive each benchmark that goes through g_files.
struct PlyFiles {
    // The process id in the directory name keeps two runs at the same time from overwriting or
    // deleting each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavro_bench_catalogue_" + std::to_string(::getpid()));
    // Holds one path per row of kModels, in the same order, so a benchmark's argument indexes
    // both: argument 2 means kModels[2] and paths[2].
    std::vector<std::string> paths;
    // The order is fixed: index 0 is the body, index 1 the connectors. The STL benchmarks depend
    // on it when they choose what to compare a file with.
    std::vector<std::string> stlPaths;  // the largest expander's body and connectors

    PlyFiles() {
        std::filesystem::create_directories(dir);
        for (const Model& m : kModels) {
            std::unique_ptr<Mesh> mesh(m.build());
            // The path goes into the list in every case, even if the save after it fails, so the
            // indices stay in step with kModels. A file that could not be written then shows up as
            // an error in the benchmark that reads it.
            paths.push_back((dir / (std::string(m.name) + ".ply")).string());
            mesh->save(paths.back().c_str());
        }
        ExpanderChange change;
        change.build();
        // The first element is spelled out as a pair because the list's element type is deduced
        // from it; the second, in bare braces, is converted to that type. The pointers are
        // borrowed from change, which lives to the end of the constructor.
        for (const auto& [part, mesh] :
             {std::pair{"body", change.body.get()}, {"connectors", change.connectors.get()}}) {
            stlPaths.push_back((dir / (std::string("k2710D_") + part + ".stl")).string());
            mesh->save(stlPaths.back().c_str());
        }
    }
    // Also takes away files that benchmarks put into the directory later, such as the screw's STL
    // file.
    ~PlyFiles() {
        // With an error code passed in, remove_all reports a file system failure there instead of
        // throwing, which would end the program if it left a destructor. The code is not looked
        // at: a directory left behind does not change the results.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Benchmark functions receive just the state, so the files reach them through this pointer. It is
// null until main sets it, which has to happen before the benchmarks run.
const PlyFiles* g_files = nullptr;

// Takes the vertices of a single iteration; the library multiplies by the iteration count and
// divides by the elapsed time. For example, 10000 vertices over 100 iterations in 0.5 s give 10000
// * 100 / 0.5 = 2 million per second. Passing a total over all iterations would count them twice.
void setRate(benchmark::State& state, std::size_t vertices, const char* name) {
    state.counters["vertices"] =
        benchmark::Counter(double(vertices), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(name);
}

// Reads the argument as a row of kModels, so it suits just the benchmarks registered over that
// table. Those over another table, or without an argument, must use the overload that takes a
// name.
void setRate(benchmark::State& state, std::size_t vertices) {
    setRate(state, vertices, kModels[state.range(0)].name);
}

// The shared loop of the factory benchmarks. The unique_ptr dies at the end of each pass, so the
// time covers building the mesh and freeing it again.
void buildInLoop(benchmark::State& state, const Model& model) {
    std::size_t vertices = 0;
    for (auto _ : state) {
        std::unique_ptr<Mesh> m(model.build());
        // Kept for the rate after the loop, when the mesh is gone. Each pass builds the same
        // model, so the last count stands for all of them.
        vertices = m->vertices.size();
        // Makes the compiler treat the pointer as used, so that it cannot drop work whose result
        // nobody reads.
        benchmark::DoNotOptimize(m->normals.data());
    }
    setRate(state, vertices, model.name);
}

void BM_ModelFromTables(benchmark::State& state) {
    buildInLoop(state, kModels[state.range(0)]);
}
// DenseRange includes both ends, so 0 to 3 covers the four rows of kModels. The bound is written
// by hand here and in the two other registrations over that table; a new row needs all three
// raised. UseRealTime bases the times and rates on the wall clock, which also counts waiting for
// the disk.
BENCHMARK(BM_ModelFromTables)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ModelFromPlyFile(benchmark::State& state) {
    // Built before the loop and so not timed. The library may call the function several times
    // while it looks for a good iteration count, and this set-up then runs again each time.
    std::unique_ptr<Mesh> reference(kModels[state.range(0)].build());
    const std::string& path = g_files->paths[std::size_t(state.range(0))];
    for (auto _ : state) {
        // A new mesh per pass, so that neither its arrays nor its normals carry over from the pass
        // before.
        Mesh m;
        // The file must return the same vertices and faces in the same order, which a binary PLY
        // can do since it stores indexed faces and unrounded floats. The comparison stands inside
        // the loop, so its cost is part of the measured time.
        if (!Mesh::read_file(path.c_str(), &m) || m.vertices != reference->vertices ||
            m.faces != reference->faces) {
            // SkipWithError marks the run as failed but does not leave the loop; the break does
            // that.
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
        // memcpy writes into elements that must already exist, so both arrays get their full
        // length first; reserve would not be enough.
        m.vertices.resize(source->vertices.size());
        m.faces.resize(source->faces.size());
        std::memcpy(m.vertices.data(), source->vertices.data(),
                    source->vertices.size() * sizeof(meshkernel::point));
        // Byte counts are the number of elements times the size of one, so the copy relies on
        // points and faces being plain data without pointers of their own.
        std::memcpy(m.faces.data(), source->faces.data(), source->faces.size() * sizeof(Mesh::Face));
        benchmark::DoNotOptimize(m.faces.data());
    }
    setRate(state, source->vertices.size());
}
BENCHMARK(BM_TableCopyOnly)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ExpanderFactory(benchmark::State& state) {
    buildInLoop(state, kExpanderModels[state.range(0)]);
}
// The upper bound is the count less one, because the range includes its end.
BENCHMARK(BM_ExpanderFactory)
    ->DenseRange(0, kExpanderModelCount - 1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Every mesh factory, point set and box list once per iteration.
void BM_EveryExpanderPart(benchmark::State& state) {
    using PointsFn = Mesh* (*)();
    // These factories take no arguments, so plain function pointers will do.
    // quillonSelfHandlerPoints3 takes a flag, does not fit the pointer type, and is called on its
    // own further down.
    static constexpr PointsFn points[] = {
        k2720HandlerPoints0, k2720HandlerPoints3, k2721HandlerPoints,    k2710HandlerPoints,
        k2710DHandlerPoints, k2730HandlerPoints0, k2730HandlerPoints5,   k2711HandlerPoints,
        k2713HandlerPoints,  k3811HandlerPoints,  corvidaHandlerPoints0, miniQuillonHandlerPoints};
    int parts = 0;
    for (auto _ : state) {
        // Reset on each pass, so that after the loop it holds the parts of one pass and not a
        // running total. It is declared outside because the counter needs it there.
        parts = 0;
        for (const Model& model : kExpanderModels) {
            std::unique_ptr<Mesh> m(model.build());
            benchmark::DoNotOptimize(m->normals.data());
            ++parts;
        }
        for (PointsFn f : points) {
            std::unique_ptr<Mesh> m(f());
            benchmark::DoNotOptimize(m->normals.data());
            ++parts;
        }
        std::unique_ptr<Mesh> turned(quillonSelfHandlerPoints3(true));
        benchmark::DoNotOptimize(turned->normals.data());
        for (const std::vector<ClearanceBox>& boxes :
             {k2720ModelParams5(1.5f), k2710DModelParams3(1.5f), quillonModelParams3(1.5f, true),
              k2713ModelParams(1.5f), k2730ModelParams5(), miniQuillonModelParams()})
            benchmark::DoNotOptimize(boxes.data());
        // Stands for the one turned point set and the six box lists above, which are not counted
        // one by one. With 69 meshes and 12 point sets a pass comes to 69 + 12 + 7 = 88 parts.
        // Adding a box list means raising this number too.
        parts += 7;
    }
    // Time per part.
    state.counters["per_model"] = benchmark::Counter(
        double(parts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EveryExpanderPart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Builds the whole change from nothing on each pass and frees it at the end of the pass, both
// within the timed loop.
void BM_ExpanderChangeFromTables(benchmark::State& state) {
    for (auto _ : state) {
        ExpanderChange change;
        change.build();
        benchmark::DoNotOptimize(change.body->normals.data());
        benchmark::DoNotOptimize(change.boxes.data());
    }
    state.SetLabel("k2710D variant 3");
}
BENCHMARK(BM_ExpanderChangeFromTables)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ExpanderChangeFromStlFiles(benchmark::State& state) {
    ExpanderChange reference;
    reference.build();
    // In the same order as stlPaths, so that k picks a file and the mesh it was written from. The
    // pointers stay valid because reference lives until the function returns.
    const Mesh* expected[2] = {reference.body.get(), reference.connectors.get()};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            Mesh m;
            // Just the face count is compared here, unlike with PLY: an STL file stores three
            // loose corners per triangle, so the vertex list is the reader's own and need not
            // match the original's order.
            if (!Mesh::read_file(g_files->stlPaths[std::size_t(k)].c_str(), &m) ||
                m.faces.size() != expected[k]->faces.size()) {
                state.SkipWithError("the STL file does not give the model back");
                // A return rather than a break, which would leave just the inner loop and let the
                // timed loop go on after the error.
                return;
            }
            m.need_normals();
            benchmark::DoNotOptimize(m.normals.data());
        }
    }
    state.SetLabel("k2710D variant 3");
}
BENCHMARK(BM_ExpanderChangeFromStlFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reads the body alone, so its vertex rate can be set beside that of the same model in
// BM_ExpanderFactory.
void BM_LargestExpanderFromStlFile(benchmark::State& state) {
    std::unique_ptr<Mesh> reference(k2710DModelMesh3());
    for (auto _ : state) {
        Mesh m;
        if (!Mesh::read_file(g_files->stlPaths[0].c_str(), &m) || m.faces.size() != reference->faces.size()) {
            state.SkipWithError("the STL file does not give the model back");
            break;
        }
        m.need_normals();
        benchmark::DoNotOptimize(m.normals.data());
    }
    // The rate uses the reference's vertex count and not that of the mesh read, so both ways are
    // measured by the same amount of model.
    setRate(state, reference->vertices.size(), "k2710DModelMesh3");
}
BENCHMARK(BM_LargestExpanderFromStlFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Kept at namespace scope so that the lambdas in the table can name them without capturing
// anything.
point g_point, g_normal;

// Factories without arguments stand here directly; the others are wrapped in a lambda that
// supplies fixed ones. These names serve as labels and not as file names, so characters such as
// quotes and brackets do no harm.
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
// Gives 29 for the present rows, hence arguments 0 to 28 in the registration below.
constexpr int kPeripheryCount = int(std::size(kPeriphery));

// Reports time per model and no vertex rate, so this loop does not go through buildInLoop.
void BM_PeripheryModel(benchmark::State& state) {
    const Model& model = kPeriphery[state.range(0)];
    for (auto _ : state) {
        std::unique_ptr<Mesh> m(model.build());
        benchmark::DoNotOptimize(m->vertices.data());
    }
    state.SetLabel(model.name);
}
BENCHMARK(BM_PeripheryModel)
    ->DenseRange(0, kPeripheryCount - 1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// All 95 glyphs, as text embossing asks for them one after the other.
void BM_EveryGlyph(benchmark::State& state) {
    for (auto _ : state) {
        // The codes 33 to 125 are 93 glyphs, from '!' to '}'; the two symbols in the next loop
        // bring the count to the 95 in the label. Change a bound and the label must follow.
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
    // The file goes into the directory PlyFiles made, so it is cleaned up with the rest. It is
    // written before the loop, and the time therefore covers reading alone.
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

// The order matters: the files must exist and g_files must point to them before the benchmarks
// run. They are written even when a filter on the command line picks benchmarks that need none.
int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    // A local object, so its destructor removes the directory when main returns. Leaving through
    // exit() would skip that and leave the files on disk.
    PlyFiles files;
    g_files = &files;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
