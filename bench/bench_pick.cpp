// Pick latency on a scan-sized mesh: a generated surface of about 1 M triangles, seen from above in a
// real CustomGraphicsView (800 x 600, Xvfb + Mesa under CI). Measured: the element's ray pick on its face
// octree alone, and a double-click on the viewport in point and in object mode, which adds the view's
// event delivery, the picking ray and the signals a command listens to. Clicks land on random pixels
// over the mesh. TAVRO_BENCH_SMALL=1 uses about 2 000 triangles. Needs a display.
#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <random>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// 2 (side - 1)^2 triangles: side 708 gives about 1 M.
long surfaceSide() {
    return benchdata::size(708, 32);
}

// A double-click on the viewport as the window system delivers it: press, release, double-click, release.
void doubleClick(benchview::View& view, QPoint p) {
    glWidget* gl = view.viewport();
    const QPointF global(gl->mapToGlobal(p));
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(gl, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

benchview::View* g_view = nullptr;
Object3D* g_surface = nullptr;

// Pixels inside the surface's picture, away from its rim and from the overlays along the edges.
std::vector<QPoint> clickPixels(std::size_t n) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(10.0f, 90.0f);
    CustomOpenGLScene* scene = g_view->scene();
    std::vector<QPoint> pixels;
    for (std::size_t i = 0; i < n; ++i) {
        const point s = scene->projectToScreen(point(u(gen), u(gen), 0.0f));
        pixels.emplace_back(int(s[0]), int(s[1]));
    }
    return pixels;
}

void setTriangles(benchmark::State& state) {
    state.counters["triangles"] = benchmark::Counter(double(g_surface->mesh->faces.size()));
}

void BM_PickFace(benchmark::State& state) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(1.0f, 99.0f);
    std::vector<point> origins(1024);
    for (point& o : origins)
        o = point(u(gen), u(gen), 50.0f);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        point hit;
        int face = -1;
        hits += g_surface->pickFace(origins[i++ % origins.size()], point(0, 0, -1), hit, face);
        benchmark::DoNotOptimize(face);
    }
    if (hits == 0) state.SkipWithError("no ray met the surface");
    state.counters["hit"] = benchmark::Counter(double(hits) / double(state.iterations()));
    setTriangles(state);
}

void BM_DoubleClickPick(benchmark::State& state, bool objectMode) {
    CustomOpenGLScene* scene = g_view->scene();
    scene->setPickTarget("surface");
    scene->setPickPointMode(!objectMode);
    scene->setPickObjectMode(objectMode);
    int picked = 0;
    const auto counter =
        objectMode ? QObject::connect(scene, &CustomOpenGLScene::objectPicked,
                                      [&picked](const QString& name) { picked += !name.isEmpty(); })
                   : QObject::connect(scene, &CustomOpenGLScene::pointPicked, [&picked](point) { ++picked; });
    const std::vector<QPoint> pixels = clickPixels(256);
    std::size_t i = 0;
    for (auto _ : state)
        doubleClick(*g_view, pixels[i++ % pixels.size()]);
    QObject::disconnect(counter);
    scene->setPickPointMode(false);
    scene->setPickObjectMode(false);
    if (picked == 0) state.SkipWithError("no click picked the surface");
    state.counters["picked"] = benchmark::Counter(double(picked) / double(state.iterations()));
    setTriangles(state);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_pick", [](benchview::View& view) {
        g_view = &view;
        CustomOpenGLScene* scene = view.scene();
        const long side = surfaceSide();
        g_surface = scene->addObject3DWithColor(new Mesh(benchdata::wavySurface(side * side)), "surface",
                                                QString(), false, 0.8f, 0.8f, 0.8f, false);
        // Seen from above, fitted; one frame gives the matrices the click pixels are found with.
        scene->setViewAngles(0, 0, 0);
        scene->fitView(false);
        scene->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();

        benchmark::RegisterBenchmark("PickFace", BM_PickFace)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("DoubleClickPointPick", BM_DoubleClickPick, false)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("DoubleClickObjectPick", BM_DoubleClickPick, true)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_surface = nullptr;
        g_view = nullptr;
    });
}
