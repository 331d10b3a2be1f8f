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
//   RoadPreview            the band page's "Preview" (the framework preview of the bands) on the window
//                          road's arches (bench_road_arch.h: resolution 24 with the palate, the upper
//                          arch in the standard frame as the accepted orientation leaves it, its refined
//                          and undercut models made by the orientation's worker), scheme 0, the expander
//                          placed at "expRefPts" and finished by its positioner, the arch painted within
//                          3 mm of the first molars 16 and 26 as the road's strokes paint it. All threads.
//                          total_ms: the preview request until "frameWork_preview" is in the scene;
//                          gui_ms: its part on the GUI thread before the pool job runs. Then each stage on
//                          its own, the same calls the request makes: s_band_elements (the band areas and
//                          bodies from the painting), s_collect (the job record from the scene), the
//                          worker's s_patches, s_tree, s_polygonise, s_supports, s_postprocess_holes
//                          (bench_framework_stages.h) and s_completion (the preview element added).
//                          Milliseconds. Aim: total under 2 s.
// Aim: collection plus completion at most 0.05x the worker. No other program builds such frameworks, so
// there is no peer; bench_framework times the bodies alone on the same design. Needs a display.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/wizard.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "bench_framework_stages.h"
#include "bench_meshes.h"
#include "bench_road_arch.h"
#include "bench_view.h"
#include "bench_window.h"
#include "builders/workers/frameworkrecord.h"
#include "builders/workers/refinedmodels.h"
#include "forms/mainwindowform.h"
#include "framework_design_scene.h"

namespace {

MainWindow* g_window = nullptr;
Preferences* g_preferences = nullptr;
CmdMakeOrthoFrame* g_command = nullptr;
const frameworkdesign::Design* g_design = nullptr;
int g_scheme = -1;

bool useScheme(int scheme) {
    if (scheme == g_scheme) return true;
    CustomOpenGLScene* scene = g_window->getScene();
    scene->clearAll();
    g_window->getWizard()->setScheme(scheme);
    // The factory build parameters: a fresh store's sizes of 0 are refused before any build.
    g_window->getWizard()->loadLocalPrefs(true);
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

// The road's scene for the preview, made on its first use: the design's scene goes (and is placed again
// by the next Build).
struct RoadScene {
    std::unique_ptr<Command> positioner;
    std::unique_ptr<Command> selection;
    std::vector<meshkernel::point> molars;  // on the upper arch in the standard frame
    bool expander = false;
};
RoadScene* g_road = nullptr;

// The road's upper arch model, refined and undercut as the accepted orientation makes them.
bool placeRoadArches(CustomOpenGLScene& scene) {
    for (bool upper : {true, false}) {
        const benchroad::RoadArch& road = benchroad::roadArch(upper);
        if (!road.standard) return false;
        scene.addObject3D(new meshkernel::Mesh(*road.standard), upper ? "upperArch" : "lowerArch", false,
                          false);
    }
    Object3D* upper = scene.getObject3D(QStringLiteral("upperArch"));
    prepareDerivedModels(upper);
    WorkerRefsModels derived;
    derived.model = upper;
    derived.upperArch = true;
    workerRefsModels(&derived);
    if (!derived.refined || !derived.undercut) return false;
    scene.addObject3D(derived.refined.release(), QStringLiteral("upper_refined"), false, true)->persistent =
        false;
    scene.addObject3D(derived.undercut.release(), QStringLiteral("upper_undercut"), false, true);
    return true;
}

RoadScene* roadScene() {
    if (g_road) return g_road;
    CustomOpenGLScene* scene = g_window->getScene();
    scene->clearAll();
    g_scheme = -1;
    // The factory build parameters (band offsets, radii), as a fresh installation has them.
    g_window->getWizard()->setScheme(0);
    g_window->getWizard()->loadLocalPrefs(true);
    if (!placeRoadArches(*scene)) return nullptr;
    auto road = std::make_unique<RoadScene>();
    const benchroad::RoadArch& arch = benchroad::roadArch(true);
    const meshkernel::Mesh& upper = *scene->getObject3D(QStringLiteral("upperArch"))->mesh;
    const meshkernel::KDtree tree(upper.vertices);
    for (int number : {16, 26}) {
        const meshkernel::point origin = turnedarch::tooth(arch.arch.teeth, number)->origin;
        road->molars.push_back(upper.vertices[std::size_t(tree.nearest_index(origin.data(), 100.0f))]);
    }
    // The expander as the road leaves it: placed from the reference point, then finished.
    scene->addMarker3D({0, -9, -22}, 0.2f, Qt::darkMagenta, QStringLiteral("expRefPts"), "", "", 1.0f)
        ->setVisible(false);
    road->positioner.reset(createRPEPositioner(g_window));
    auto* positioner = qobject_cast<CmdRPEPositioner*>(road->positioner.get());
    positioner->setConfirmation([](const QString&, const QString&) { return false; });
    positioner->initWithPreselections();
    QCoreApplication::processEvents();
    road->expander = positioner->applyRPE();
    positioner->leaveCommand();
    road->selection.reset(createManualSelection(g_window));
    road->selection->setConfirmation([](const QString&, const QString&) { return true; });
    road->selection->initWithPreselections();
    QCoreApplication::processEvents();
    g_road = road.release();
    return g_road;
}

// The faces of the upper arch that a brush of 3 mm about a first molar's point touches, as the road's
// strokes leave them.
void paintMolars(const RoadScene& road) {
    meshkernel::Mesh& m = *g_window->getScene()->getObject3D(QStringLiteral("upperArch"))->mesh;
    m.fitSelections();
    m.face_selection.reset();
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        for (const meshkernel::point& molar : road.molars)
            for (int k = 0; k < 3; ++k)
                if (meshkernel::dist2(m.vertices[std::size_t(m.faces[f][k])], molar) < 9.0f)
                    m.face_selection.set(f);
}

void BM_RoadPreview(benchmark::State& state) {
    omp_set_num_threads(omp_get_num_procs());
    RoadScene* road = roadScene();
    if (!road) return state.SkipWithError("the road's arches could not be prepared");
    auto* selection = qobject_cast<CmdManualSelection*>(road->selection.get());
    CustomOpenGLScene* scene = g_window->getScene();
    std::map<std::string, double> times;
    double samples = 0;
    std::size_t faces = 0;
    // A message box (a refused or failed preview) would wait for an answer: its text fails the run.
    QString shown;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text() + QLatin1Char(' ') + box->informativeText();
            box->done(QMessageBox::Ok);
        }
    });
    answerer.start(50);
    // The road builds at the factory cell whatever the size: its arch is small.
    struct FactoryCell {
        float kept = g_preferences->getFrameWorkTessellation();
        FactoryCell() { g_preferences->setFrameWorkTessellation(0.2f); }
        ~FactoryCell() { g_preferences->setFrameWorkTessellation(kept); }
    } factoryCell;
    for (auto _ : state) {
        paintMolars(*road);
        QElapsedTimer clock;
        clock.start();
        g_window->getUi()->pbPreview_Bands->click();
        times["gui_ms"] = msSince(clock);
        while (selection->isJobRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times["total_ms"] = msSince(clock);
        if (!shown.isEmpty()) return state.SkipWithError(shown.toStdString().c_str());
        const Object3D* preview = scene->getObject3D(QStringLiteral("frameWork_preview"));
        if (!preview || preview->mesh->faces.empty()) return state.SkipWithError("no preview was built");
        faces = preview->mesh->faces.size();

        state.PauseTiming();
        paintMolars(*road);
        clock.restart();
        selection->makeBands(-1);
        times["s_band_elements"] = msSince(clock);
        QString refusal;
        clock.restart();
        std::unique_ptr<WorkerMakeFramework> record =
            collectFrameworkJob(*scene, *g_window->getWizard(), *road->selection,
                                g_preferences->getFrameWorkTessellation(), FrameworkPageState{}, refusal);
        times["s_collect"] = msSince(clock);
        if (!record) return state.SkipWithError(refusal.toStdString().c_str());
        std::map<std::string, double> stages;
        if (!benchframework::timeFullFrameworkStages(*record, fullFrameworkCell(*record), stages, samples))
            return state.SkipWithError(record->error.toStdString().c_str());
        for (const auto& [name, s] : stages)
            times[name] = s * 1000.0;
        if (!record->frameworkMesh) return state.SkipWithError("the stages built no body");
        clock.restart();
        Object3D* added = scene->addObject3D(record->frameworkMesh.release(),
                                             QStringLiteral("frameWork_preview_again"), false, false);
        times["s_completion"] = msSince(clock);
        scene->removeObject3D(added, false);
        state.ResumeTiming();
    }
    for (const auto& [name, ms] : times)
        state.counters[name] = ms;
    state.counters["frameworkFaces"] = double(faces);
    state.counters["expander"] = road->expander ? 1 : 0;
    state.counters["arch_faces"] = double(benchroad::roadArch(true).standard->faces.size());
    state.counters["undercut_faces"] =
        double(scene->getObject3D(QStringLiteral("upper_undercut"))->mesh->faces.size());
    state.counters["painted_faces"] =
        double(scene->getObject3D(QStringLiteral("upperArch"))->mesh->face_selection.count());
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
        g_preferences = &shown.preferences;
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
        benchmark::RegisterBenchmark("RoadPreview", BM_RoadPreview)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(full ? 3 : 1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (g_road) {
            g_road->selection->leaveCommand();
            delete g_road;
        }
        g_command->leaveCommand();
        command.reset();
        g_window->getScene()->clearAll();
    }
    return 0;
}
