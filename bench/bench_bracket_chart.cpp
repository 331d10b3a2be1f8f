// A height-chart change of the bracket command on the synthetic upper arch (tests/support/synthetic_arch.h:
// synthetic, not clinical) in the real main window, at two arch sizes: resolution 245, 500 k triangles, and
// resolution 157, 205 k triangles (TAVRO_BENCH_SMALL=1: resolution 16, a few thousand). The placer seats a
// bracket on positions 1 to 5 of each quadrant, so one arch's chart change places ten brackets.
//   ChartChange/<resolution>
//                   from the confirmed chart tab toggle to the repainted scene, alternating charts B and C:
//                   the placement of the arch's teeth and the scene rebuild (each tooth's bracket, jig and
//                   cut removed and added). Its stages as counters, each the mean per change:
//                     arch_rays_ms   the arch's ray caster built anew (the arch keeps it across placements,
//                                    so a chart change pays it only after the arch changed)
//                     placement_ms   the placer alone, same arch and chart, measured beside each toggle
//                     scene_ms       the models replaced in the scene (click_ms - placement_ms)
//                     click_ms       the toggle without the repaint: the wait the window shows
//                     frame_ms       the repaint that follows; idle_frame_ms a repaint of the same scene
//                                    unchanged, for the renderer's own share
//                   and brackets, the brackets in the scene after the changes, and triangles, the arch's.
// Aims: click_ms under 200 ms; the scene part at most half the placement. Needs a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "3DView/customopenglscene.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/wizard.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/rt/rtCore.h"
#include "app/mainwindow.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "bench_window.h"
#include "builders/brackets/bracketplacer.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"
#include "synthetic_arch_scene.h"

namespace {

MainWindow* g_window = nullptr;
CmdBrackets* g_command = nullptr;
int g_loadedResolution = 0;

// The bracket page open on the synthetic upper arch of that resolution alone; false when its union fails.
bool showArch(int resolution) {
    if (g_loadedResolution == resolution) return true;
    CustomOpenGLScene* scene = g_window->getScene();
    if (g_loadedResolution != 0) {
        g_command->closeForDocumentReset();
        scene->clearAll();
        g_loadedResolution = 0;
    }
    if (loadSyntheticArch(scene, {true, resolution, 2}).empty()) return false;
    g_command->startDirectBrackets();
    g_loadedResolution = resolution;
    return true;
}

double placementAlone(CustomOpenGLScene* scene, int chart) {
    QElapsedTimer clock;
    clock.start();
    BracketPlacer placer(scene, true, 0);
    QStringList teeth;
    std::vector<meshkernel::Mesh*> brackets, jigs, cuts;
    std::vector<bool> flags;
    placer.placeBrackets(true, chart, teeth, brackets, jigs, cuts, flags);
    const double ms = clock.nsecsElapsed() / 1e6;
    for (auto* list : {&brackets, &jigs, &cuts})
        for (meshkernel::Mesh* m : *list)
            delete m;
    return ms;
}

double archRaysAlone(CustomOpenGLScene* scene) {
    QElapsedTimer clock;
    clock.start();
    meshkernel::rtCore rays(scene->getObject3D("upperArch")->mesh);
    return clock.nsecsElapsed() / 1e6;
}

void BM_ChartChange(benchmark::State& state) {
    if (!showArch(int(state.range(0)))) {
        state.SkipWithError("the synthetic arch could not be prepared");
        return;
    }
    CustomOpenGLScene* scene = g_window->getScene();
    QWidget* page = g_window->getUi()->pageTeethSegmenter;
    double placement = 0, total = 0, clickMs = 0, archRays = 0;
    int chart = 1, runs = 0;
    for (auto _ : state) {
        chart = chart == 1 ? 2 : 1;
        state.PauseTiming();
        placement += placementAlone(scene, chart);
        archRays += archRaysAlone(scene);
        auto* tab = page->findChild<QToolButton*>(QStringLiteral("tbTabU%1").arg(QChar('A' + chart)));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        tab->click();
        clickMs += clock.nsecsElapsed() / 1e6;
        scene->update();
        QCoreApplication::processEvents();
        total += clock.nsecsElapsed() / 1e6;
        ++runs;
    }
    double idle = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        scene->update();
        QCoreApplication::processEvents();
        idle += clock.nsecsElapsed() / 1e6;
    }
    state.counters["idle_frame_ms"] = idle / runs;
    if (!scene->getObject3D("bracket_13")) state.SkipWithError("the chart change placed no bracket");
    state.counters["arch_rays_ms"] = archRays / runs;
    state.counters["placement_ms"] = placement / runs;
    state.counters["scene_ms"] = (clickMs - placement) / runs;
    state.counters["click_ms"] = clickMs / runs;
    state.counters["frame_ms"] = (total - clickMs) / runs;
    state.counters["brackets"] = double(scene->collectObjects3DContaining(QStringLiteral("bracket_")).size());
    state.counters["triangles"] = double(scene->getObject3D("upperArch")->mesh->faces.size());
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!benchview::prepareDisplay(argc, argv, "bench_bracket_chart")) return 1;
    QApplication app(argc, argv);
    {
        benchview::ShownWindow shown;
        MainWindow& window = shown.window;
        g_window = &window;
        for (QObject* c : window.getCommands())
            if (auto* b = qobject_cast<CmdBrackets*>(c)) g_command = b;
        window.getWizard()->setScheme(42);
        if (!g_command) {
            std::fprintf(stderr, "ERROR OCCURRED: the main window has no bracket command\n");
            return 0;
        }
        g_command->setConfirmation([](const QString&, const QString&) { return true; });
        auto* bench =
            benchmark::RegisterBenchmark("ChartChange", BM_ChartChange)->Unit(benchmark::kMillisecond);
        if (std::getenv("TAVRO_BENCH_SMALL"))
            bench->Arg(16);
        else
            bench->Arg(245)->Arg(157);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_command->closeForDocumentReset();
    }
    return 0;
}
