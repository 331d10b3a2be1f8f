// A height-chart change of the bracket command on the synthetic upper arch (tests/support/synthetic_arch.h:
// synthetic, not clinical), 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16, a few thousand), in the
// real main window:
//   ChartChange     from the confirmed chart tab toggle to the repainted scene, alternating charts B and C:
//                   the placement of the arch's ten teeth and the scene rebuild (ten teeth's bracket, jig
//                   and cut removed and added). Its stages as counters, each the mean per change:
//                     arch_rays_ms   the arch's ray caster built anew (the arch keeps it across placements,
//                                    so a chart change pays it only after the arch changed)
//                     placement_ms   the placer alone, same arch and chart, measured beside each toggle
//                     scene_ms       the models replaced in the scene (click_ms - placement_ms)
//                     click_ms       the toggle without the repaint: the wait the window shows
//                     frame_ms       the repaint that follows; idle_frame_ms a repaint of the same scene
//                                    unchanged, for the renderer's own share
// Aims: click_ms under 200 ms; the scene part at most half the placement. Needs a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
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
        const int resolution = int(benchdata::size(245, 16));
        if (!g_command || loadSyntheticArch(window.getScene(), {true, resolution, 2}).empty()) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic arch could not be prepared\n");
            return 0;
        }
        g_command->setConfirmation([](const QString&, const QString&) { return true; });
        g_command->startDirectBrackets();
        benchmark::RegisterBenchmark("ChartChange", BM_ChartChange)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_command->closeForDocumentReset();
    }
    return 0;
}
