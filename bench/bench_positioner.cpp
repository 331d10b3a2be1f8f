// The expander positioner in the real main window on the synthetic upper arch of the tests
// (tests/support/synthetic_arch.h: synthetic, not clinical; about 500 k triangles) with a palate
// (synthetic_palate.h, a vertex every 0.2 mm), scheme 0:
//   HandleMove      one numeric move of the edited expander through its Y translation handle, as a drag
//                   step or a typed move makes it: the handles and the expander's GPU records moved and
//                   its clearance boxes tested against the arch's KD-tree (built once, at the start).
//                   Counter collision_ms: the collision test alone, measured beside each move
//   PlaceExpander   the expander placed from scratch: the catalogue body, the turns, the contact search
//                   on the arch, the edited expander into the scene with its boxes, partners and handles
// Argument: OpenMP threads, 1 and every core. Aims: a move within one 60 Hz frame (16.7 ms), a placement
// within four (66.7 ms). Needs a display. TAVRO_BENCH_SMALL=1: crowns of resolution 16, a vertex every 1 mm.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/wizard.h"
#include "MeshKernel/base/messages.h"
#include "app/mainwindow.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "bench_window.h"
#include "settings/preferences.h"
#include "synthetic_arch.h"
#include "synthetic_palate.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

MainWindow* g_window = nullptr;
CmdRPEPositioner* g_command = nullptr;

void setCounters(benchmark::State& state) {
    state.counters["threads"] = double(state.range(0));
    state.counters["archVertices"] =
        double(g_window->getScene()->getObject3D(QStringLiteral("upperArch"))->mesh->vertices.size());
}

void BM_HandleMove(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    CustomOpenGLScene* scene = g_window->getScene();
    Object3D* expander = g_command->editedExpander();
    Handler3D* handle = expander ? scene->findObjectHandler(expander, 6) : nullptr;
    if (!handle) {
        state.SkipWithError("no expander in editing");
        return;
    }
    double collision = 0;
    float step = 0.1f;
    int moves = 0;
    for (auto _ : state) {
        step = -step;
        if (!scene->moveByHandler(handle, false, step)) {
            state.SkipWithError("the handle moved nothing");
            break;
        }
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(expander->testCollisions());
        collision += clock.nsecsElapsed() / 1e6;
        ++moves;
        state.ResumeTiming();
    }
    state.counters["collision_ms"] = moves ? collision / moves : 0.0;
    setCounters(state);
}

void BM_PlaceExpander(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    for (auto _ : state)
        if (!g_command->placeExpander(0, true)) {
            state.SkipWithError("the expander was not placed");
            break;
        }
    if (!g_command->editedExpander() || g_command->editedExpander()->inCollision)
        state.SkipWithError("the placed expander is not clear of the palate");
    setCounters(state);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!benchview::prepareDisplay(argc, argv, "bench_positioner")) return 1;
    QApplication app(argc, argv);
    {
        benchview::ShownWindow shown;
        MainWindow& window = shown.window;
        g_window = &window;
        window.getWizard()->setScheme(0);
        const bool full = benchdata::size(1, 0) == 1;
        const synthetic::ArchParams params{true, full ? 245 : 16, 2};
        std::unique_ptr<meshkernel::Mesh> arch =
            synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
        if (!arch) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic arch could not be prepared\n");
            return 0;
        }
        synthetic::appendPalate(*arch, true, full ? 0.2f : 1.0f);
        CustomOpenGLScene* scene = window.getScene();
        scene->addObject3D(arch.release(), QStringLiteral("upperArch"), false, false);
        scene->addMarker3D({0, -9, -22}, 0.2f, Qt::darkMagenta, QStringLiteral("expRefPts"), "", "", 1.0f)
            ->setVisible(false);
        std::unique_ptr<Command> command(createRPEPositioner(&window));
        g_command = qobject_cast<CmdRPEPositioner*>(command.get());
        g_command->setConfirmation([](const QString&, const QString&) { return false; });
        g_command->initWithPreselections();
        QCoreApplication::processEvents();
        if (!g_command->editedExpander()) {
            std::fprintf(stderr, "ERROR OCCURRED: no expander was placed\n");
            return 0;
        }
        const int cores = omp_get_num_procs();
        const struct {
            const char* name;
            void (*body)(benchmark::State&);
        } runs[] = {{"HandleMove", BM_HandleMove}, {"PlaceExpander", BM_PlaceExpander}};
        for (const auto& run : runs) {
            auto* b = benchmark::RegisterBenchmark(run.name, run.body)
                          ->ArgName("threads")
                          ->Arg(1)
                          ->Unit(benchmark::kMillisecond);
            if (cores > 1) b->Arg(cores);
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_command->leaveCommand();
    }
    return 0;
}
