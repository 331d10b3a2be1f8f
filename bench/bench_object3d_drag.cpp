// The drag path of a scene object in a real view (800 x 600, Xvfb + Mesa under CI): one buffer-only
// step of a part with three clearance boxes over a scan-like partner of about 500 k vertices (1 M
// triangles), collision test included, beside the whole transform the step saves (mesh, KD-tree, octree
// and buffers anew); and the commit that ends a drag of the 1 M-triangle surface itself. The part is a
// closed slab of about 100 k triangles, 30 mm across, hovering 8 mm over the partner, so that its test
// reach (1.5 bounding-sphere radii) takes in about a quarter of the partner's vertices and no box is ever
// hit: every vertex in reach is tested. TAVRO_BENCH_SMALL=1 uses about 2 000 triangles each. Needs a
// display.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

Object3D* g_part = nullptr;
Object3D* g_partner = nullptr;

// The solid of wavySolid (100 x 100 x about 14) shrunk to 30 mm across and lifted over the partner's
// middle.
Mesh part() {
    Mesh m = benchdata::wavySolid(benchdata::size(100000, 2000));
    for (point& v : m.vertices)
        v = point(35.0f + 0.3f * v[0], 35.0f + 0.3f * v[1], 12.0f + 0.3f * v[2]);
    return m;
}

void setCounters(benchmark::State& state) {
    state.counters["part_vertices"] = double(g_part->mesh->vertices.size());
    state.counters["partner_vertices"] = double(g_partner->mesh->vertices.size());
}

// Steps to and fro along x, so that the part stays over the partner.
xform step(benchmark::IterationCount i) {
    return xform::trans(i % 2 ? -0.1 : 0.1, 0.0, 0.0);
}

void BM_DragStep(benchmark::State& state) {
    benchmark::IterationCount i = 0;
    long collisions = 0;
    for (auto _ : state) {
        g_part->applyTransform(step(i++), false, true);
        collisions += g_part->inCollision;
    }
    // An even number of steps leaves the records where they started.
    if (i % 2) g_part->applyTransform(step(i), false, true);
    if (collisions) state.SkipWithError("a clearance box met the partner");
    setCounters(state);
}

void BM_WholeTransformStep(benchmark::State& state) {
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        g_part->applyTransform(step(i++), false, false);
        g_part->testCollisions();
    }
    if (i % 2) g_part->applyTransform(step(i), false, false);
    setCounters(state);
}

void BM_CommitGeometry(benchmark::State& state) {
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_partner->applyTransform(step(i++), false, true);
        state.ResumeTiming();
        g_partner->commitGeometry(false);
    }
    state.counters["triangles"] = double(g_partner->mesh->faces.size());
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_object3d_drag", [](benchview::View& view) {
        CustomOpenGLScene* scene = view.scene();
        const long side = benchdata::size(708, 32);  // 2 (side - 1)^2 triangles, side^2 vertices
        g_partner = scene->addObject3DWithColor(new Mesh(benchdata::wavySurface(side * side)), "partner",
                                                QString(), false, 0.8f, 0.8f, 0.8f, false);
        g_part =
            scene->addObject3DWithColor(new Mesh(part()), "part", QString(), false, 0.2f, 0.6f, 0.9f, false);
        // Three boxes inside the part, as an expander body's clearance boxes sit in its frame.
        for (float x : {42.0f, 50.0f, 58.0f})
            g_part->addCollisionBox(point(x, 50.0f, 10.0f), point(2.5f, 4.0f, 1.5f));
        g_part->addCollisionPartner(g_partner, true);
        if (g_part->inCollision) {
            std::fprintf(stderr, "bench_object3d_drag: the boxes meet the partner before any step\n");
            return;
        }
        // Real time: the record loop runs on an OpenMP team, the commit's trees on the application pool.
        benchmark::RegisterBenchmark("DragStep", BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("WholeTransformStep", BM_WholeTransformStep)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("CommitGeometry", BM_CommitGeometry)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_part->clearCollisionTests();
        g_part = g_partner = nullptr;
    });
}
