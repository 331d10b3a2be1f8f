// Handle drags in a real view (800 x 600, Xvfb + Mesa under CI): one drag step of the handle controller
// for a view-pan (kind 0), an X-translation (kind 5) and a Z-rotation (kind 2) handle of a generated
// surface of about 1 M triangles, each moving every vertex record on the GPU, beside re-uploading every
// record from the mesh; and a rebuild of the pick tree over 200 handles. TAVRO_BENCH_SMALL=1 uses about
// 2 000 triangles. Needs a display.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "3DObjects/Handler3D.h"
#include "3DObjects/HandlerController.h"
#include "3DObjects/HandlerOwner.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The scene's controller, reached through a pointer to a member of the base.
struct SceneAccess : CustomOpenGLScene {
    static constexpr auto controller = &SceneAccess::handlerController;
};

// An editor that ignores its handles' moves.
class QuietEditor : public HandlerOwner {
public:
    QString getName() const override { return "bench"; }
    void handlerSelected(const QString&) override {}
    void updateHandler(const QString&) override {}
    void updateHandler(int) override {}
    void transformHandlerCompleted(const QString&) override {}
    void transformHandlerCompleted(int) override {}
    void highlightedHandler(const QString&, bool) override {}
};

CustomOpenGLScene* g_scene = nullptr;
HandlerController* g_controller = nullptr;
Object3D* g_surface = nullptr;

void settle() {
    g_scene->update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Picks the handle of the kind and steps the cursor to and fro beside it.
void BM_DragStep(benchmark::State& state) {
    const int kind = int(state.range(0));
    g_scene->removeObjectHandlers(g_surface);
    Handler3D* handle = g_scene->addObjectHandler(g_surface, kind, true);
    settle();
    const point at = g_scene->projectToScreen(handle->getPosition());
    if (!g_controller->pickHandler(at, true, false, false)) {
        state.SkipWithError("the handle could not be picked");
        return;
    }
    const QPoint base{int(at[0]), int(at[1])};
    benchmark::IterationCount i = 0;
    for (auto _ : state)
        g_controller->dragHandler(base + (i++ % 2 ? QPoint(-4, 3) : QPoint(4, -3)), false);
    g_controller->endDrag(false);
    state.counters["triangles"] = double(g_surface->mesh->faces.size());
}

void BM_ReuploadRecords(benchmark::State& state) {
    for (auto _ : state)
        g_surface->syncGeometryFromMesh();
    state.counters["triangles"] = double(g_surface->mesh->faces.size());
}

void BM_UpdatePickTree(benchmark::State& state) {
    g_scene->removeObjectHandlers(g_surface);
    QuietEditor editor;
    const point x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    for (int n = 0; n < 200; ++n) {
        const point p(float(n % 20) * 5.0f, float(n / 20) * 5.0f, 0.0f);
        g_scene->addNumberedEditorHandler(&editor, 5, n, p, x, y, z, p, 10, true, p);
    }
    for (auto _ : state)
        g_controller->updatePickTree();
    state.counters["pickable"] = double(g_controller->getPickableHandles().size());
    g_scene->removeEditorHandlers(&editor);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_handle_drag", [](benchview::View& view) {
        g_scene = view.scene();
        g_controller = g_scene->*SceneAccess::controller;
        const long side = benchdata::size(708, 32);  // 2 (side - 1)^2 triangles
        g_surface = g_scene->addObject3DWithColor(new Mesh(benchdata::wavySurface(side * side)), "surface",
                                                  QString(), true, 0.8f, 0.8f, 0.8f, false);
        // Looking down on the surface, so that the rotation about Z is picked from the front.
        g_scene->setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        settle();
        benchmark::RegisterBenchmark("DragStep/pan", BM_DragStep)
            ->Arg(0)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("DragStep/translation", BM_DragStep)
            ->Arg(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("DragStep/rotation", BM_DragStep)
            ->Arg(2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("ReuploadRecords", BM_ReuploadRecords)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("UpdatePickTree200", BM_UpdatePickTree)->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_scene->removeObjectHandlers(g_surface);
        g_surface = nullptr;
    });
}
