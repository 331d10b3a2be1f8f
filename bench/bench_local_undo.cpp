// The local vertex undo of a brush stroke: one replay of a record of 100 k vertices (every other vertex
// of a scan-like surface of 200 k vertices), its in-place writes alone beside the element refresh that
// follows them (KD-tree, normals, bounds, octree; made without a view, so no GPU upload), and the whole
// undo or redo. The aim: the writes take under a tenth of the refresh. Before timing, an undo and a redo
// are checked to give back the positions exactly. TAVRO_BENCH_SMALL=1 uses 2 000 vertices.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"

namespace {

using meshkernel::point;

struct Data {
    std::unique_ptr<Object3D> object;
    LocalDataChange stroke;
};

Data& data() {
    static Data d = [] {
        Data made;
        auto* mesh = new meshkernel::Mesh(benchdata::wavySurface(benchdata::size(200000, 2000)));
        made.object = std::make_unique<Object3D>(mesh, "model", QString(), 1, 1, 1, true);
        made.object->updateMesh(true, nullptr, false);
        const meshkernel::Mesh& m = *made.object->mesh;
        for (int v = 0; v < int(m.vertices.size()); v += 2) {
            made.stroke.vertexIds.push_back(v);
            made.stroke.positions.push_back(m.vertices[std::size_t(v)] + point(0, 0, 0.25f));
            made.stroke.normals.push_back(m.normals[std::size_t(v)]);
        }
        return made;
    }();
    return d;
}

void setCounters(benchmark::State& state) {
    state.counters["record_vertices"] = double(data().stroke.vertexIds.size());
    state.counters["mesh_vertices"] = double(data().object->mesh->vertices.size());
}

void BM_LocalUndo_Writes(benchmark::State& state) {
    meshkernel::Mesh& mesh = *data().object->mesh;
    LocalDataChange record = data().stroke;
    for (auto _ : state) {
        // Each exchange puts the other state back, as undo and redo do in turn.
        if (!exchangeLocalData(mesh, record)) {
            state.SkipWithError("the record did not fit");
            break;
        }
        benchmark::ClobberMemory();
    }
    setCounters(state);
}

void BM_LocalUndo_Refresh(benchmark::State& state) {
    for (auto _ : state)
        data().object->updateMesh(true, nullptr, false);
    setCounters(state);
}

void BM_LocalUndo_UndoRedo(benchmark::State& state) {
    UndoRedoLocalDataStack stack(data().object.get());
    const LocalDataChange& s = data().stroke;
    stack.addChange(s.vertexIds, s.positions, s.normals);
    bool undoNext = true;
    for (auto _ : state) {
        if (!(undoNext ? stack.undo() : stack.redo())) {
            state.SkipWithError("a replay failed");
            break;
        }
        undoNext = !undoNext;
    }
    setCounters(state);
}

// An undo and a redo of the stroke give back exactly the positions they replaced.
bool roundTripHolds() {
    Object3D& object = *data().object;
    const std::vector<point> before = object.mesh->vertices;
    UndoRedoLocalDataStack stack(&object);
    const LocalDataChange& s = data().stroke;
    if (!stack.addChange(s.vertexIds, s.positions, s.normals) || !stack.undo()) return false;
    const std::vector<point> moved = object.mesh->vertices;
    for (std::size_t i = 0; i < s.vertexIds.size(); ++i)
        if (moved[std::size_t(s.vertexIds[i])] != s.positions[i]) return false;
    return stack.redo() && object.mesh->vertices == before;
}

BENCHMARK(BM_LocalUndo_Writes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalUndo_Refresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalUndo_UndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!roundTripHolds()) {
        std::fprintf(stderr, "a local undo and redo did not restore the positions\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data().object.reset();
    return 0;
}
