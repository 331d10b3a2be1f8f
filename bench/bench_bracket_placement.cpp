// Bracket placement on the synthetic pair of arches (tests/support/synthetic_arch.h: synthetic, not
// clinical), 500 k triangles per arch (TAVRO_BENCH_SMALL=1: resolution 16, a few thousand):
//   PlaceBrackets     placeBrackets on both arches, class C: 20 teeth (positions 1 to 5; the catalogue has
//                     no second-molar brackets, so 28 cannot be placed), counted per tooth
//   ArchRayCaster     the arch's ray caster (its BVH), built once per run
//   FacialFrame       the bracket frame (facial ray and normal) of all 28 crowns
//   SeatRays          the seat (one ray per base vertex) of the 24 crowns with a base model, beside
//   SeatRaysEmbree      the same rays through bare Embree rtcIntersect1 with the same back-face filter
//   PartModels        bracket, jig and cut models placed by the seat, per tooth
//   JigCollision      the jig's inside test against its tooth (jig BVH, vertices in the jig's box), beside
//   JigCollisionCgal    CGAL's Side_of_triangle_mesh over the same jig and vertices
// Each reports the time per tooth as "per_tooth" (median and minimum of five repetitions), with the counts
// and the cores and threads of the run. The peers must give the same answers: the seat's slide within
// 1e-4 mm, the collision flags equal; a disagreement fails the run. Aims: seat rays within 1.5x of bare
// Embree, the collision no slower than CGAL, one tooth under a quarter of the arch BVH build.
// Needs a display: the placer reads its teeth from the real scene.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "bench_bracket_peers.h"
#include "bench_embree.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "builders/brackets/bracketplacer.h"
#include "synthetic_arch_scene.h"

namespace {

using benchpeers::cgalCollides;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

constexpr int kSizeClass = 2;

struct Tooth {
    QString number;
    bool upper = true;
    Object3D* object = nullptr;
    float height = 0;
    point p, u, v;  // the bracket frame
    bool hasBase = false;
    xform seat;                 // the base's seat on the arch
    std::unique_ptr<Mesh> jig;  // placed, for the collision stages
};

struct Data {
    benchview::View* view = nullptr;
    std::unique_ptr<BracketPlacer> placer;
    std::vector<Tooth> teeth;  // all 28 crowns
    std::unique_ptr<meshkernel::rtCore> upperRays, lowerRays;
    std::unique_ptr<benchdata::RawEmbree> upperEmbree, lowerEmbree;
    std::size_t triangles = 0;
    bool ok = true;
};

Data g_data;

meshkernel::rtCore* raysOf(const Tooth& t) {
    return (t.upper ? g_data.upperRays : g_data.lowerRays).get();
}

void setCounters(benchmark::State& state, double teeth) {
    state.counters["per_tooth"] = benchmark::Counter(
        teeth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["teeth"] = teeth;
    state.counters["triangles"] = double(g_data.triangles);
    state.counters["threads"] = omp_get_max_threads();
    state.counters["cores"] = std::thread::hardware_concurrency();
}

bool prepare(benchview::View& view) {
    g_data.view = &view;
    CustomOpenGLScene* scene = view.scene();
    const int resolution = int(benchdata::size(245, 16));
    for (bool upper : {true, false}) {
        const std::vector<synthetic::Tooth> crowns =
            loadSyntheticArch(scene, {upper, resolution, kSizeClass});
        if (crowns.empty()) return false;
        for (const synthetic::Tooth& c : crowns) {
            Tooth t;
            t.number = QString::fromStdString(c.number);
            t.upper = upper;
            t.object = scene->getObject3D("tooth_" + t.number);
            t.height = c.halfCrownHeight;
            g_data.teeth.push_back(std::move(t));
        }
        Object3D* arch = scene->getObject3D(upper ? "upperArch" : "lowerArch");
        g_data.triangles += arch->mesh->faces.size();
        (upper ? g_data.upperRays : g_data.lowerRays) = std::make_unique<meshkernel::rtCore>(arch->mesh);
        (upper ? g_data.upperEmbree : g_data.lowerEmbree) = std::make_unique<benchdata::RawEmbree>(
            *arch->mesh, nullptr,
            RTCSceneFlags(RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION));
    }
    g_data.placer = std::make_unique<BracketPlacer>(scene, true, 0);
    for (Tooth& t : g_data.teeth) {
        if (!g_data.placer->toothFrameFromMarginLine(t.number, t.object, raysOf(t), t.height, t.p, t.u, t.v))
            return false;
        std::unique_ptr<Mesh> base(g_data.placer->partModel(1, t.number, 0, false));
        t.hasBase = bool(base);
        if (!t.hasBase) continue;
        bool seated = false;
        t.seat = g_data.placer->fitBaseToTooth(t.number, raysOf(t), t.p, t.u, t.v, false, seated);
        if (!seated) return false;
        t.jig.reset(g_data.placer->partModel(2, t.number, 0, false));
        if (t.jig) meshkernel::apply_xform(t.jig.get(), t.seat, true, true);
    }
    return true;
}

void BM_PlaceBrackets(benchmark::State& state) {
    std::size_t placed = 0;
    for (auto _ : state) {
        placed = 0;
        for (bool upper : {true, false}) {
            QStringList teeth;
            std::vector<Mesh*> brackets, jigs, cuts;
            std::vector<bool> flags;
            g_data.placer->placeBrackets(upper, kSizeClass, teeth, brackets, jigs, cuts, flags);
            placed += std::size_t(teeth.size());
            for (auto* list : {&brackets, &jigs, &cuts})
                for (Mesh* m : *list)
                    delete m;
        }
    }
    if (placed != 20) state.SkipWithError("not every bracket of positions 1 to 5 was placed");
    setCounters(state, double(placed));
}

void BM_ArchRayCaster(benchmark::State& state) {
    Object3D* arch = g_data.view->scene()->getObject3D("upperArch");
    for (auto _ : state) {
        meshkernel::rtCore rays(arch->mesh);
        benchmark::DoNotOptimize(&rays);
    }
    setCounters(state, 1);
}

void BM_FacialFrame(benchmark::State& state) {
    for (auto _ : state)
        for (Tooth& t : g_data.teeth) {
            point p, u, v;
            benchmark::DoNotOptimize(
                g_data.placer->toothFrameFromMarginLine(t.number, t.object, raysOf(t), t.height, p, u, v));
        }
    setCounters(state, double(g_data.teeth.size()));
}

// The rays of the seat, one per base vertex, without the model choice around them.
struct SeatRays {
    std::vector<point> origins;
    point dir;
};
SeatRays seatRays(const Tooth& t) {
    std::unique_ptr<Mesh> base(g_data.placer->partModel(1, t.number, 0, false));
    const point r = g_data.placer->baseReference(t.number);
    base->need_bounding_box();
    const xform M = meshkernel::frameToFrameXform(
        base->bounding_box.center(), meshkernel::normalized(meshkernel::cross(r, point(0, 0, 1))), r, t.p,
        t.u, t.v);
    SeatRays rays;
    for (const point& b : base->vertices)
        rays.origins.push_back(M * b);
    rays.dir = -t.v;
    return rays;
}

float slideOurs(const Tooth& t, const SeatRays& rays) {
    float best = std::numeric_limits<float>::infinity();
    for (const point& q : rays.origins)
        if (raysOf(t)->intersect(q.data(), rays.dir.data(), -30.0f, 30.0f, true))
            best = std::min(best, raysOf(t)->hitDistance());
    return best;
}

// The same rays cast as Embree takes them: from 30 mm behind the vertex over (0, 60).
float slideEmbree(const Tooth& t, const SeatRays& rays) {
    RTCScene scene = (t.upper ? g_data.upperEmbree : g_data.lowerEmbree)->scene();
    float best = std::numeric_limits<float>::infinity();
    for (const point& q : rays.origins) {
        const float hit = benchpeers::nearestFacingHit(scene, q - 30.0f * rays.dir, rays.dir, 60.0f);
        if (hit >= 0) best = std::min(best, hit - 30.0f);
    }
    return best;
}

template <class Slide>
void seatBenchmark(benchmark::State& state, Slide slide) {
    std::vector<std::pair<const Tooth*, SeatRays>> work;
    for (const Tooth& t : g_data.teeth)
        if (t.hasBase) work.emplace_back(&t, seatRays(t));
    for (const auto& [t, rays] : work)
        if (std::fabs(slideOurs(*t, rays) - slideEmbree(*t, rays)) > 1e-4f) {
            state.SkipWithError("the seat's slide differs from bare Embree's");
            return;
        }
    for (auto _ : state)
        for (const auto& [t, rays] : work)
            benchmark::DoNotOptimize(slide(*t, rays));
    setCounters(state, double(work.size()));
}

void BM_SeatRays(benchmark::State& state) {
    seatBenchmark(state, slideOurs);
}
void BM_SeatRaysEmbree(benchmark::State& state) {
    seatBenchmark(state, slideEmbree);
}

void BM_PartModels(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const Tooth& t : g_data.teeth) {
            if (!t.hasBase) continue;
            for (int part : {0, 2, 3}) {
                std::unique_ptr<Mesh> m(g_data.placer->partModel(part, t.number, 0, false));
                if (m) meshkernel::apply_xform(m.get(), t.seat, true, true);
            }
            ++count;
        }
    }
    setCounters(state, double(count));
}

template <class Collides>
void collisionBenchmark(benchmark::State& state, Collides collides) {
    std::vector<const Tooth*> work;
    for (const Tooth& t : g_data.teeth)
        if (t.jig && bracketteeth::position(t.number) <= 5) work.push_back(&t);
    for (const Tooth* t : work)
        if (BracketPlacer::jigCollides(t->jig.get(), t->object->mesh) !=
            cgalCollides(*t->jig, *t->object->mesh)) {
            state.SkipWithError("the collision flag differs from CGAL's");
            return;
        }
    for (auto _ : state)
        for (const Tooth* t : work)
            benchmark::DoNotOptimize(collides(*t));
    setCounters(state, double(work.size()));
}

void BM_JigCollision(benchmark::State& state) {
    collisionBenchmark(
        state, [](const Tooth& t) { return BracketPlacer::jigCollides(t.jig.get(), t.object->mesh); });
}
void BM_JigCollisionCgal(benchmark::State& state) {
    collisionBenchmark(state, [](const Tooth& t) { return cgalCollides(*t.jig, *t.object->mesh); });
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_bracket_placement", [](benchview::View& view) {
        if (!prepare(view)) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic arches could not be prepared\n");
            return;
        }
        auto add = [](const char* name, void (*fn)(benchmark::State&)) {
            benchmark::RegisterBenchmark(name, fn)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ComputeStatistics("min", minimum)
                ->ReportAggregatesOnly(true);
        };
        add("PlaceBrackets", BM_PlaceBrackets);
        add("ArchRayCaster", BM_ArchRayCaster);
        add("FacialFrame", BM_FacialFrame);
        add("SeatRays", BM_SeatRays);
        add("SeatRaysEmbree", BM_SeatRaysEmbree);
        add("PartModels", BM_PartModels);
        add("JigCollision", BM_JigCollision);
        add("JigCollisionCgal", BM_JigCollisionCgal);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = Data();
    });
}
