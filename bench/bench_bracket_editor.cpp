// The bracket editor's drag steps on the synthetic upper arch (tests/support/synthetic_arch.h: synthetic,
// not clinical) of 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16, a few thousand), with brackets
// placed at chart C, editing tooth 13:
//   Steps/<kind>/<threads>/<cached>   100 scripted steps: drags of TRNX (back and forth along the crown),
//                                     VIEWPAN (a small circle in the bracket plane) and ROTZX (turns about
//                                     axisY), and 100 stepMove calls (the ten kinds in turn). Reports the
//                                     step latency median, p95 and max (ms) and the mean time per step of
//                                     each stage: ray cast, adapt, seat rays, part models and transforms,
//                                     scene remove and add (with the buffer upload), jig collision (BVH and
//                                     test), heights, labels; and one repaint after the steps. Threads: 1,
//                                     2, 4, 8 and all (OpenMP and Embree's builds); cached 1 (the editor's
//                                     way) or 0 (everything rebuilt per step).
//   DragRayEmbree, DragRayOurs        the drag's seat ray through bare Embree rtcIntersect1 beside rtCore
//   CollisionCgal, CollisionOurs      CGAL's Side_of_triangle_mesh over the placed jig and the crown's
//                                     vertices beside the editor's kept collision test
// The peers must agree (the hit distance within 1e-4, the collision flag equal); a disagreement fails the
// run. Aims: median under 16 ms and p95 under 20 ms; cached at most 0.5x fresh.
// Needs a display: the editor works in the real scene.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "3DObjects/Handler3D.h"
#include "Commands/editors/scBracketEditor.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "bench_bracket_peers.h"
#include "bench_embree.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "builders/brackets/bracketplacer.h"
#include "synthetic_arch_scene.h"
#include "turn_about.h"

namespace {

using benchpeers::cgalCollides;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

constexpr int kSteps = 100;
const char* const kTooth = "13";

struct Data {
    benchview::View* view = nullptr;
    std::size_t triangles = 0;
    std::unique_ptr<benchdata::RawEmbree> embree;
    std::unique_ptr<meshkernel::rtCore> rays;
    bool ok = true;
};
Data g_data;

CustomOpenGLScene* scene() {
    return g_data.view->scene();
}

bool prepare(benchview::View& view) {
    g_data.view = &view;
    const int resolution = int(benchdata::size(245, 16));
    if (loadSyntheticArch(view.scene(), {true, resolution, 2}).empty()) return false;
    const BracketPlacer placer(view.scene(), true, 0);
    QStringList teeth;
    std::vector<Mesh*> brackets, jigs, cuts;
    std::vector<bool> collisions;
    if (!placer.placeBrackets(true, 2, teeth, brackets, jigs, cuts, collisions)) return false;
    for (int i = 0; i < teeth.size(); ++i) {
        view.scene()->addObject3D(brackets[std::size_t(i)], "bracket_" + teeth[i], false, false);
        view.scene()->addObject3D(jigs[std::size_t(i)], "jig_" + teeth[i], false, false);
        view.scene()->addObject3D(cuts[std::size_t(i)], "cut_" + teeth[i], false, true);
    }
    Object3D* arch = view.scene()->getObject3D("upperArch");
    g_data.triangles = arch->mesh->faces.size();
    g_data.rays = std::make_unique<meshkernel::rtCore>(arch->mesh);
    g_data.embree = std::make_unique<benchdata::RawEmbree>(
        *arch->mesh, nullptr, RTCSceneFlags(RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION));
    return teeth.contains(kTooth);
}

std::unique_ptr<scBracketEditor> openEditor() {
    return scBracketEditor::create(scene()->getObject3D(QStringLiteral("bracket_") + kTooth),
                                   scene()->getObject3D(QStringLiteral("tooth_") + kTooth), true, 2, scene(),
                                   0, nullptr);
}

// One drag step as the scene's controller makes it: the handle moved, then the editor's step slots.
void drag(scBracketEditor& e, Handler3D* h, const xform& step) {
    h->transform(step, false);
    e.updateHandler(HandlerOwner::handlerNumber(h->name));
    e.updateHandler(h->name);
}

xform shift(const point& d) {
    return xform::trans(d[0], d[1], d[2]);
}

// Step i of the script of a kind: 0 TRNX, 1 VIEWPAN, 2 ROTZX, 3 stepMove.
void step(scBracketEditor& e, int kind, int i) {
    const float sign = (i / 10) % 2 == 0 ? 1.0f : -1.0f;
    switch (kind) {
        case 0:
            drag(e, e.getTrnXHandle(), shift(0.04f * sign * e.getAxisX()));
            e.transformHandlerCompleted(e.getTrnXHandle()->name);
            break;
        case 1: {
            const double a = 2 * M_PI * i / kSteps;
            const point d = 0.05f * (float(std::cos(a)) * e.getAxisX() + float(std::sin(a)) * e.getAxisZ());
            drag(e, e.getPanHandle(), shift(d));
            break;
        }
        case 2:
            drag(e, e.getRotZXHandle(), turnAbout(e.getOrigin(), e.getAxisY(), 0.01 * sign));
            break;
        default:
            e.stepMove(i % 10, i % 10 < 4 ? 0.1f : 0.01f);
            break;
    }
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

void BM_Steps(benchmark::State& state) {
    const int kind = int(state.range(0));
    const int threads = state.range(1) > 0 ? int(state.range(1)) : int(std::thread::hardware_concurrency());
    const bool cached = state.range(2) != 0;
    omp_set_num_threads(threads);
    std::unique_ptr<scBracketEditor> editor = openEditor();
    if (!editor) {
        state.SkipWithError("the editor did not open");
        return;
    }
    editor->setCachedRebuild(cached);
    editor->setShowDistances(true);
    std::vector<double> latencies;
    double repaint = 0;
    editor->resetStageTimes();
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            step(*editor, kind, i);
            latencies.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        const auto start = std::chrono::steady_clock::now();
        g_data.view->viewport()->repaint();
        repaint +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        editor->resetFrame(false);
        state.ResumeTiming();
    }
    const double n = double(latencies.size());
    const scBracketEditor::StageTimes& t = editor->stageTimes();
    state.counters["median_ms"] = quantile(latencies, 0.5);
    state.counters["p95_ms"] = quantile(latencies, 0.95);
    state.counters["max_ms"] = quantile(latencies, 1.0);
    const std::pair<const char*, double> stages[] = {
        {"cast_ms", t.cast},       {"adapt_ms", t.adapt},   {"seat_ms", t.seat},
        {"models_ms", t.models},   {"scene_ms", t.scene},   {"collision_ms", t.collision},
        {"heights_ms", t.heights}, {"labels_ms", t.labels},
    };
    for (const auto& [name, total] : stages)
        state.counters[name] = total / n;
    state.counters["repaint_ms"] = repaint / double(state.iterations());
    state.counters["triangles"] = double(g_data.triangles);
    state.counters["threads"] = threads;
    state.counters["cores"] = std::thread::hardware_concurrency();
    editor.reset();
}

// The drag's seat ray: from 100 mm out along the bracket's Y towards the arch.
struct DragRay {
    point from, dir;
};
DragRay dragRay() {
    Object3D* b = scene()->getObject3D(QStringLiteral("bracket_") + kTooth);
    const point Y = b->mesh->getFrameAxisY();
    return {b->mesh->getFrameOrigin() + 100.0f * Y, -Y};
}

float rayOurs(const DragRay& r) {
    return g_data.rays->intersect(r.from.data(), r.dir.data(), 0.0f, 1e10f, true) ? g_data.rays->hitDistance()
                                                                                  : -1.0f;
}

float rayEmbree(const DragRay& r) {
    return benchpeers::nearestFacingHit(g_data.embree->scene(), r.from, r.dir, 1e10f);
}

template <class Cast>
void rayBenchmark(benchmark::State& state, Cast cast) {
    const DragRay r = dragRay();
    if (std::fabs(rayOurs(r) - rayEmbree(r)) > 1e-4f) {
        state.SkipWithError("the drag ray's hit differs from bare Embree's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(cast(r));
}
void BM_DragRayOurs(benchmark::State& state) {
    rayBenchmark(state, rayOurs);
}
void BM_DragRayEmbree(benchmark::State& state) {
    rayBenchmark(state, rayEmbree);
}

template <class Collides>
void collisionBenchmark(benchmark::State& state, Collides collides) {
    const Mesh* jig = scene()->getObject3D(QStringLiteral("jig_") + kTooth)->mesh;
    const Mesh* tooth = scene()->getObject3D(QStringLiteral("tooth_") + kTooth)->mesh;
    // The jig pushed 3 mm onto the crown, so that the test has something to find.
    Mesh pushed(*jig);
    const point v = jig->getFrameAxisY();
    meshkernel::apply_xform(&pushed, shift(-3.0f * v), true, true);
    for (const Mesh* j : {jig, static_cast<const Mesh*>(&pushed)})
        if (BracketPlacer::jigCollides(j, tooth) != cgalCollides(*j, *tooth)) {
            state.SkipWithError("the collision flag differs from CGAL's");
            return;
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(collides(pushed, *tooth));
}
void BM_CollisionOurs(benchmark::State& state) {
    // The editor's way: the jig's test built once, the crown mapped into its frame per step.
    std::unique_ptr<BracketPlacer::JigCollision> test;
    collisionBenchmark(state, [&](const Mesh& jig, const Mesh& tooth) {
        if (!test) test = std::make_unique<BracketPlacer::JigCollision>(&jig);
        return test->collides(tooth.vertices, xform());
    });
}
void BM_CollisionCgal(benchmark::State& state) {
    collisionBenchmark(state, [](const Mesh& jig, const Mesh& tooth) { return cgalCollides(jig, tooth); });
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_bracket_editor", [](benchview::View& view) {
        if (!prepare(view)) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic arch could not be prepared\n");
            return;
        }
        const bool small = benchdata::size(1, 0) == 0;
        auto* steps =
            benchmark::RegisterBenchmark("Steps", BM_Steps)->Unit(benchmark::kMillisecond)->Iterations(1);
        steps->ArgNames({"kind", "threads", "cached"});
        for (int kind = 0; kind < 4; ++kind)
            for (int threads : small ? std::vector<int>{1} : std::vector<int>{1, 2, 4, 8, 0})
                for (int cached : {1, 0})
                    steps->Args({kind, threads, cached});
        benchmark::RegisterBenchmark("DragRayOurs", BM_DragRayOurs);
        benchmark::RegisterBenchmark("DragRayEmbree", BM_DragRayEmbree);
        benchmark::RegisterBenchmark("CollisionOurs", BM_CollisionOurs)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("CollisionCgal", BM_CollisionCgal)->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = Data();
    });
}
