// The 3-D view with a scan-sized mesh: a generated surface of about 1 M triangles, already in memory, is
// added to the scene of a real CustomGraphicsView (800 x 600, Xvfb + Mesa under CI), and the time until
// its first frame has been drawn is measured (the element's search structures and buffer
// upload included); then the median time of a frame with the mesh in place. For comparison, reading the
// same mesh from a binary STL file with the kernel's reader. TAVRO_BENCH_SMALL=1 uses about 2 000
// triangles. Needs a display (the offscreen platform has no OpenGL widgets).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"

namespace {

using meshkernel::Mesh;
using Clock = std::chrono::steady_clock;

// 2 (side - 1)^2 triangles: side 708 gives about 1 M.
long surfaceSide() {
    return benchdata::size(708, 32);
}

const Mesh& surface() {
    static const Mesh m = benchdata::wavySurface(surfaceSide() * surfaceSide());
    return m;
}

// Draws one frame of the view (the scene's OpenGL frame and its overlay items) into its viewport and
// waits until the GPU has finished it. The window's presentation is left out: it only adds the display's
// pacing.
void drawFrame(benchview::View& view) {
    glWidget* gl = view.viewport();
    {
        QPainter painter(gl);
        view.widget.render(&painter, QRectF(QPointF(0, 0), gl->size()), gl->rect());
    }
    gl->makeCurrent();
    gl->context()->functions()->glFinish();
}

benchview::View* g_view = nullptr;

void setTriangles(benchmark::State& state) {
    state.counters["triangles"] = benchmark::Counter(double(surface().faces.size()));
}

void BM_FirstFrame(benchmark::State& state) {
    CustomOpenGLScene* scene = g_view->scene();
    for (auto _ : state) {
        state.PauseTiming();
        auto* mesh = new Mesh(surface());
        state.ResumeTiming();
        Object3D* object = scene->addObject3D(mesh, "surface", true, false);
        drawFrame(*g_view);
        state.PauseTiming();
        scene->removeObject3D(object, false);
        state.ResumeTiming();
    }
    setTriangles(state);
}

void BM_FrameWithMesh(benchmark::State& state) {
    CustomOpenGLScene* scene = g_view->scene();
    Object3D* object = scene->addObject3D(new Mesh(surface()), "surface", true, false);
    drawFrame(*g_view);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = Clock::now();
        drawFrame(*g_view);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
    }
    scene->removeObject3D(object, false);
    setTriangles(state);
}

void BM_ReadBinaryStl(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavro_bench_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "surface.stl").string();
    Mesh copy = surface();
    if (!copy.save(path.c_str())) state.SkipWithError("the file could not be written");
    for (auto _ : state) {
        Mesh m;
        if (!Mesh::read_file(path.c_str(), &m) || m.faces.size() != surface().faces.size()) {
            state.SkipWithError("the file did not read back");
            break;
        }
        benchmark::DoNotOptimize(m.faces.data());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    setTriangles(state);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_scene", [](benchview::View& view) {
        g_view = &view;
        surface();
        benchmark::RegisterBenchmark("FirstFrame", BM_FirstFrame)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("FrameWithMesh", BM_FrameWithMesh)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("ReadBinaryStl", BM_ReadBinaryStl)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_view = nullptr;
    });
}
