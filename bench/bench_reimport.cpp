// The re-import of an arch model (Internals > ReImport model) in the real main window: a binary STL of
// 2 M triangles (wavySolid: generated, not clinical; TAVRO_BENCH_SMALL=1: 20 k) replaces the document's
// upper arch. The call runs on the GUI thread, so its time is the window's wait. Stages as counters, each
// the mean per re-import:
//   read_ms       the file read alone (Mesh::load), measured beside each re-import
//   reimport_ms   reImportModel: the read, the old model removed and the new one added to the scene
//   scene_ms      reimport_ms - read_ms: what the scene spends on the new model
//   frame_ms      the repaint that follows
// Needs a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "app/mainwindow.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "settings/preferences.h"

namespace {

MainWindow* g_window = nullptr;
QString g_path;

void BM_ReImport(benchmark::State& state) {
    CustomOpenGLScene* scene = g_window->getScene();
    double read = 0, reimport = 0, frame = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer readClock;
        readClock.start();
        std::unique_ptr<meshkernel::Mesh> alone(
            meshkernel::Mesh::load(QFile::encodeName(g_path).constData()));
        read += readClock.nsecsElapsed() / 1e6;
        alone.reset();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!g_window->reImportModel(g_path)) {
            state.SkipWithError("the re-import failed");
            break;
        }
        reimport += clock.nsecsElapsed() / 1e6;
        scene->update();
        QCoreApplication::processEvents();
        frame += clock.nsecsElapsed() / 1e6;
        ++runs;
    }
    if (runs == 0) return;
    frame -= reimport;
    state.counters["read_ms"] = read / runs;
    state.counters["reimport_ms"] = reimport / runs;
    state.counters["scene_ms"] = (reimport - read) / runs;
    state.counters["frame_ms"] = frame / runs;
    state.counters["triangles"] = double(scene->getObject3D("upperArch")->mesh->faces.size());
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!benchview::prepareDisplay(argc, argv, "bench_reimport")) return 1;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    g_path = QDir(folder.path()).filePath(QStringLiteral("upperArch.stl"));
    meshkernel::Mesh model = benchdata::wavySolid(benchdata::size(2000000, 20000));
    if (!model.save(QFile::encodeName(g_path).constData())) {
        std::fprintf(stderr, "ERROR OCCURRED: the model file could not be written\n");
        return 0;
    }
    {
        Preferences preferences;
        MainWindow window(&preferences);
        window.resize(1000, 700);
        window.show();
        QCoreApplication::processEvents();
        g_window = &window;
        window.getScene()->addObject3D(new meshkernel::Mesh(benchdata::wavySolid(1000)), "upperArch", true,
                                       false);
        benchmark::RegisterBenchmark("ReImport", BM_ReImport)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
