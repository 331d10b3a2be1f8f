// The framework build through the framework command in the real main window, on the synthetic framework
// design (tests/support/framework_design.h: synthetic, not clinical) over the synthetic upper arch of about
// 500 k triangles, placed into the scene by framework_design_scene.h: four band areas, an additional arm, a
// hook and a transpalatal support bar (TAVRO_BENCH_SMALL=1: the tests' coarse arch, cells of 0.4, all threads
// only).
//   Build/scheme/threads   makeFramework as "Rebuild framework" runs it: the record collected from the
//                          scene, the scheme's body on the pool, the completion putting "frameWork" and
//                          "supports" into the scene. Schemes 0 (the full body) and 21 (the Mirvo bands
//                          and arms body); 1, 2, 4, 8 and all threads, cells of the preference's 0.2 mm
//                          (the factory value). Counters: collect_ms (the request
//                          up to the launch), completion_ms (the completion alone, given the same result
//                          again), worker_ms (the rest), frameworkFaces.
// Aim: collection plus completion at most 0.05x the worker. No other program builds such frameworks, so
// there is no peer; bench_framework times the bodies alone on the same design. Needs a display.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/wizard.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "bench_window.h"
#include "builders/workers/frameworkrecord.h"
#include "framework_design_scene.h"

namespace {

MainWindow* g_window = nullptr;
CmdMakeOrthoFrame* g_command = nullptr;
const frameworkdesign::Design* g_design = nullptr;
int g_scheme = -1;

bool useScheme(int scheme) {
    if (scheme == g_scheme) return true;
    CustomOpenGLScene* scene = g_window->getScene();
    scene->clearAll();
    g_window->getWizard()->setScheme(scheme);
    if (g_window->getWizard()->workingModelName() != QLatin1String("upper_undercut")) return false;
    if (!frameworkdesign::placeDesign(*scene, *g_design)) return false;
    g_scheme = scheme;
    return true;
}

double msSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_Build(benchmark::State& state) {
    omp_set_num_threads(int(state.range(1)));
    if (!useScheme(int(state.range(0)))) {
        state.SkipWithError("the design could not be placed for the scheme");
        return;
    }
    CustomOpenGLScene* scene = g_window->getScene();
    double collect = 0, total = 0, completion = 0;
    std::size_t faces = 0;
    int builds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        g_command->makeFramework();
        collect += msSince(clock);
        if (!g_command->isJobRunning()) {
            state.SkipWithError("the build did not start");
            break;
        }
        while (g_command->isJobRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        total += msSince(clock);
        const Object3D* framework = scene->getObject3D(QStringLiteral("frameWork"));
        if (!framework || framework->mesh->faces.empty()) {
            state.SkipWithError("no framework was built");
            break;
        }
        faces = framework->mesh->faces.size();
        // The completion alone, handed the same result once more.
        state.PauseTiming();
        auto again = std::make_unique<WorkerMakeFramework>();
        again->frameworkMesh = std::make_unique<meshkernel::Mesh>(*framework->mesh);
        if (const Object3D* supports = scene->getObject3D(QStringLiteral("supports")))
            again->supportsMesh = std::make_unique<meshkernel::Mesh>(*supports->mesh);
        QElapsedTimer completionClock;
        completionClock.start();
        g_command->buildCompleted(std::move(again));
        completion += msSince(completionClock);
        ++builds;
        state.ResumeTiming();
    }
    if (builds > 0) {
        state.counters["collect_ms"] = collect / builds;
        state.counters["completion_ms"] = completion / builds;
        state.counters["worker_ms"] = (total - collect) / builds;
    }
    state.counters["frameworkFaces"] = double(faces);
    state.counters["threads"] = double(state.range(1));
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!benchview::prepareDisplay(argc, argv, "bench_framework_command")) return 1;
    QApplication app(argc, argv);
    {
        benchview::ShownWindow shown;
        g_window = &shown.window;
        const bool full = benchdata::size(1, 0) == 1;
        frameworkdesign::Options options;
        options.resolution = full ? frameworkdesign::kFullResolution : 24;
        options.tubes = false;
        options.plainArms = false;
        std::unique_ptr<frameworkdesign::Design> design = frameworkdesign::makeDesign(options);
        if (!design) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic arch could not be prepared\n");
            return 0;
        }
        g_design = design.get();
        // The small run only shows that the road works: coarse cells.
        if (!full) shown.preferences.setFrameWorkTessellation(0.4f);
        std::unique_ptr<Command> command(createMakeOrthoFrame(g_window));
        g_command = qobject_cast<CmdMakeOrthoFrame*>(command.get());
        g_command->setConfirmation([](const QString&, const QString&) { return true; });
        g_command->initWithPreselections();
        QCoreApplication::processEvents();
        const int cores = omp_get_num_procs();
        auto* b = benchmark::RegisterBenchmark("Build", BM_Build)
                      ->ArgNames({"scheme", "threads"})
                      ->Unit(benchmark::kMillisecond)
                      ->Iterations(full ? 3 : 1);
        for (int scheme : {0, 21}) {
            for (int t : {1, 2, 4, 8})
                if (full && t < cores) b->Args({scheme, t});
            b->Args({scheme, cores});
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_command->leaveCommand();
        command.reset();
        g_window->getScene()->clearAll();
    }
    return 0;
}
