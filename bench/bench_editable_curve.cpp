// The editable arm curve on the synthetic upper arch (tests/support/synthetic_arch.h: synthetic, not
// clinical) of about 300 k vertices, in a real view (800 x 600, Xvfb + Mesa under CI). The arm runs along
// the facial surfaces of 14 to 16, its interior points just inside the crowns, so that it starts red:
//   ArmRebuild           one rebuild from the handles (a drag step: sampling, collision colours, the curve
//                        replaced in the scene)
//   ConformeCurve        conformeCurve with every stage from that start (a new editor each run, not timed);
//                        no tested sample may stay red
//   CollisionStage       the rebuild's collision test: the target's KD-tree asked for a vertex closer than
//                        the minimum distance, for every tested sample of the start arm, beside
//   CollisionStageNanoflann   nanoflann radius queries over the same vertices and samples (firstHit:0
//                        radiusSearch, which gathers every vertex within the bound; firstHit:1 a search
//                        that ends at the first one); every peer must flag the same samples
// The counters give the vertices, the samples and the collisions. Aim: the collision stage within 1.2x of
// nanoflann's. TAVRO_BENCH_SMALL=1 uses crowns of resolution 16 (a few thousand vertices). Needs a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"
#include "bench_nanoflann.h"
#include "bench_view.h"
#include "synthetic_arch_scene.h"

namespace {

using meshkernel::point;

constexpr float kMinDistance = 0.5f;
// The samples the rebuild leaves untested at an arm's start (no fillets) and at its end.
constexpr int kUntestedStart = 10;
constexpr int kUntestedEnd = 23;

CustomOpenGLScene* g_scene = nullptr;
Object3D* g_arch = nullptr;
std::vector<point> g_arm;      // the start points
std::vector<point> g_samples;  // the start arm's tested samples

std::unique_ptr<scEditableCurve> makeArm() {
    return std::make_unique<scEditableCurve>("arm", false, g_arm, "arm_1", QColor(Qt::green), 1.0f,
                                             kMinDistance, kMinDistance, g_arch, std::vector<Object3D*>{},
                                             g_scene, false);
}

int redSamples(const Curve3D* curve) {
    int red = 0;
    for (int i = 0; curve && i < curve->getPointCount(); ++i) {
        Curve3D::RGB c{0, 0, 0};
        curve->getPointColor(i, c);
        if (c[0] == 1 && c[1] == 0 && c[2] == 0) ++red;
    }
    return red;
}

void setCounters(benchmark::State& state) {
    state.counters["vertices"] = double(g_arch->mesh->vertices.size());
    state.counters["samples"] = double(g_samples.size());
}

void BM_ArmRebuild(benchmark::State& state) {
    const auto arm = makeArm();
    for (auto _ : state)
        arm->rebuild(false);
    if (redSamples(arm->getCurve()) == 0) state.SkipWithError("the start arm does not collide");
    setCounters(state);
    state.counters["red"] = double(redSamples(arm->getCurve()));
}

void BM_ConformeCurve(benchmark::State& state) {
    int red = 0, points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto arm = makeArm();
        state.ResumeTiming();
        arm->conformeCurve(true, true, true, true, true, false);
        state.PauseTiming();
        red = redSamples(arm->getCurve());
        points = arm->pointCount();
        arm.reset();
        state.ResumeTiming();
    }
    if (red > 0) state.SkipWithError("samples stay red after conforming");
    setCounters(state);
    state.counters["points"] = double(points);
}

void BM_CollisionStage(benchmark::State& state) {
    const meshkernel::KDtree* tree = g_arch->getKDtree();
    const float d2 = kMinDistance * kMinDistance;
    std::vector<char> hit(g_samples.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < g_samples.size(); ++k)
            hit[k] = tree->nearest_point(g_samples[k].data(), d2) != nullptr;
        benchmark::DoNotOptimize(hit.data());
    }
    setCounters(state);
    state.counters["collisions"] = double(std::count(hit.begin(), hit.end(), 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_samples.size()));
}

// A radius query that ends at the first vertex within the bound: all that the collision test asks.
struct FirstHit {
    float radius;
    bool found = false;
    float worstDist() const { return radius; }
    bool full() const { return true; }
    bool addPoint(float, uint32_t) {
        found = true;
        return false;
    }
};

// Argument 0: radiusSearch (every vertex within the bound); 1: the search ended at the first hit.
void BM_CollisionStageNanoflann(benchmark::State& state) {
    const bool firstHit = state.range(0) == 1;
    const benchdata::NanoCloud cloud{&g_arch->mesh->vertices};
    const benchdata::NanoTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(benchdata::kNanoLeaf));
    const float d2 = kMinDistance * kMinDistance;
    const nanoflann::SearchParams unsorted(32, 0.0f, false);
    std::vector<std::pair<uint32_t, float>> matches;
    std::vector<char> hit(g_samples.size());
    for (auto _ : state) {
        for (std::size_t k = 0; k < g_samples.size(); ++k) {
            if (firstHit) {
                FirstHit result{d2};
                tree.findNeighbors(result, g_samples[k].data(), unsorted);
                hit[k] = result.found;
            } else {
                hit[k] = tree.radiusSearch(g_samples[k].data(), d2, matches, unsorted) > 0;
            }
        }
        benchmark::DoNotOptimize(hit.data());
    }
    // The same answers as the kernel's tree, apart from samples whose nearest vertex lies on the bound
    // within rounding.
    const meshkernel::KDtree* ours = g_arch->getKDtree();
    for (std::size_t k = 0; k < g_samples.size(); ++k) {
        if (bool(hit[k]) == (ours->nearest_point(g_samples[k].data(), d2) != nullptr)) continue;
        const float* nearest = ours->nearest_point(g_samples[k].data(), 4.0f * d2);
        const float e2 =
            nearest ? meshkernel::dist2(g_samples[k], point(nearest[0], nearest[1], nearest[2])) : 0;
        if (std::fabs(e2 - d2) > 1e-5f) {
            state.SkipWithError("nanoflann flags other samples than the kernel's tree");
            return;
        }
    }
    setCounters(state);
    state.counters["collisions"] = double(std::count(hit.begin(), hit.end(), 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g_samples.size()));
}

// The arm along the facial surfaces of 14, 15 and 16: its fixed ends 1 mm off the facial surfaces of 13
// and 17 at crown centre height, between them two points per crown at a quarter of its width either side
// of its centre, 0.85 of its depth out (inside the crown).
std::vector<point> facialArm(const std::vector<synthetic::Tooth>& teeth) {
    auto tooth = [&](const std::string& number) -> const synthetic::Tooth* {
        for (const synthetic::Tooth& t : teeth)
            if (t.number == number) return &t;
        return nullptr;
    };
    auto facial = [](const synthetic::Tooth& t, float along, float depth) {
        float hw, hd;
        synthetic::crownSize(true, t.number[1] - '0', hw, hd);
        return t.origin + (along * hw) * t.Y + (depth * hd) * t.X;
    };
    std::vector<point> arm;
    for (const char* number : {"13", "14", "15", "16", "17"}) {
        const synthetic::Tooth* t = tooth(number);
        if (!t) return {};
        if (std::string(number) == "13" || std::string(number) == "17") {
            float hw, hd;
            synthetic::crownSize(true, number[1] - '0', hw, hd);
            arm.push_back(t->origin + (hd + 1.0f) * t->X);
        } else {
            arm.push_back(facial(*t, -0.5f, 0.85f));
            arm.push_back(facial(*t, 0.5f, 0.85f));
        }
    }
    return arm;
}

bool prepare(CustomOpenGLScene* scene) {
    g_scene = scene;
    const int resolution = int(benchdata::size(270, 16));
    const std::vector<synthetic::Tooth> teeth = loadSyntheticArch(scene, {true, resolution, 2});
    g_arch = scene->getObject3D("upperArch");
    if (teeth.empty() || !g_arch || !g_arch->getKDtree()) return false;
    g_arm = facialArm(teeth);
    if (g_arm.empty()) return false;
    const auto arm = makeArm();
    const Curve3D* curve = arm->getCurve();
    if (!curve) return false;
    for (int k = kUntestedStart; k < curve->getPointCount() - kUntestedEnd; ++k)
        g_samples.push_back(curve->getPoint(k));
    return !g_samples.empty();
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_editable_curve", [](benchview::View& view) {
        if (!prepare(view.scene())) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic arch or its arm could not be prepared\n");
            return;
        }
        benchmark::RegisterBenchmark("ArmRebuild", BM_ArmRebuild)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ConformeCurve", BM_ConformeCurve)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("CollisionStage", BM_CollisionStage)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("CollisionStageNanoflann", BM_CollisionStageNanoflann)
            ->ArgName("firstHit")
            ->Arg(0)
            ->Arg(1)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
