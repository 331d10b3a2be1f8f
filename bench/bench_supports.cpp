// The clearance test of a picked support bar against the expander body: a 40 mm bar (201 points, 0.2 mm
// apart) passing over the catalogue's K2710 body, tested as the support step tests it (the unsigned
// distance of every point to the body's surface through the element's closest-point query, searched
// within the radius + 0.6), beside CGAL's AABB_tree closest point on the same points (its distance
// acceleration on; CGAL's build apart). The bar clears the body, so every point is asked on both sides.
// Before timing, both sides must agree on where a bar through the body's top vertex first collides and
// that the timed bar does not. The last line gives the ratio of the two times (ours over CGAL's), from the
// same run; the machine is shared, so only the ratio means much. One thread on both sides; the element
// is made without a view.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_cgal_distance.h"
#include "builders/supportbar.h"
#include "catalogue/expandermodels.h"

namespace {

using benchcgal::CgalMesh;
using benchcgal::Tree;
using meshkernel::Mesh;
using meshkernel::point;

// The supports' radius of a new installation (diameter 1.6 mm).
constexpr float kRadius = 0.8f;
constexpr float kBarLength = 40.0f;

struct Data {
    Object3D* expander = nullptr;
    CgalMesh cgalMesh;
    std::unique_ptr<Tree> tree;
    std::vector<point> clearBar;  // 0.3 mm beyond the radius above the body's top: no collision
    std::vector<point> hitBar;    // through the body's top vertex
};

Data& data() {
    static const std::unique_ptr<Data> d = [] {
        auto d = std::make_unique<Data>();
        d->expander = new Object3D(k2710ModelMesh0(), "expander_K2710", QString(), 0.8f, 0.8f, 0.8f, true);
        const Mesh& m = *d->expander->mesh;
        benchcgal::copyMesh(m, d->cgalMesh);
        d->tree = std::make_unique<Tree>();
        benchcgal::buildDistanceTree(d->cgalMesh, *d->tree);

        point top = m.vertices.front();
        for (const point& p : m.vertices)
            if (p[1] > top[1]) top = p;
        const point half(kBarLength / 2.0f, 0.0f, 0.0f), lift(0.0f, kRadius + 0.3f, 0.0f);
        d->clearBar = supportbar::supportLine(top + lift - half, top + lift + half);
        d->hitBar = supportbar::supportLine(top - half, top + half);
        return d;
    }();
    return *d;
}

// The first point of the line closer to the surface than the limit, by CGAL's exact closest point.
int cgalFirstCollision(const std::vector<point>& line) {
    const double limit = double(kRadius + supportbar::kExpanderClearance);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (std::sqrt(CGAL::to_double(data().tree->squared_distance(benchcgal::toCgal(line[i])))) < limit)
            return int(i);
    }
    return -1;
}

bool agreesWithCgal() {
    Data& d = data();
    const int oursClear = supportbar::firstSupportCollision(*d.expander, d.clearBar, kRadius);
    const int cgalClear = cgalFirstCollision(d.clearBar);
    const int oursHit = supportbar::firstSupportCollision(*d.expander, d.hitBar, kRadius);
    const int cgalHit = cgalFirstCollision(d.hitBar);
    std::printf(
        "%zu triangles, %zu bar points; clear bar: first collision %d (CGAL %d); bar through the top: "
        "%d (CGAL %d)\n",
        d.expander->mesh->faces.size(), d.clearBar.size(), oursClear, cgalClear, oursHit, cgalHit);
    // Ours walks the faces around the nearest vertex, so it may find a collision a point later.
    return oursClear < 0 && cgalClear < 0 && oursHit >= 0 && cgalHit >= 0 && oursHit >= cgalHit &&
           oursHit - cgalHit <= 1;
}

void setRate(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * long(data().clearBar.size()));
    state.counters["triangles"] = double(data().expander->mesh->faces.size());
}

void BM_SupportCollision(benchmark::State& state) {
    Data& d = data();
    int first = 0;
    for (auto _ : state) {
        first = supportbar::firstSupportCollision(*d.expander, d.clearBar, kRadius);
        benchmark::DoNotOptimize(first);
    }
    if (first >= 0) state.SkipWithError("the clear bar collides");
    setRate(state);
}

void BM_CGAL_ClosestPoints(benchmark::State& state) {
    Data& d = data();
    int first = 0;
    for (auto _ : state) {
        first = cgalFirstCollision(d.clearBar);
        benchmark::DoNotOptimize(first);
    }
    if (first >= 0) state.SkipWithError("the clear bar collides");
    setRate(state);
}

void BM_CGAL_Build(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        Tree tree;
        benchcgal::buildDistanceTree(d.cgalMesh, tree);
        benchmark::DoNotOptimize(&tree);
    }
    state.counters["triangles"] = double(d.expander->mesh->faces.size());
}

BENCHMARK(BM_SupportCollision)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CGAL_ClosestPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CGAL_Build)->Unit(benchmark::kMillisecond);

// The console report, keeping the least time per iteration of each benchmark over its repetitions for
// the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            const double t = r.real_accumulated_time / double(r.iterations);
            const std::string name = r.run_name.function_name;
            if (!least.count(name) || t < least[name]) least[name] = t;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ours = least.find("BM_SupportCollision"), cgal = least.find("BM_CGAL_ClosestPoints");
        if (ours != least.end() && cgal != least.end() && cgal->second > 0.0)
            std::printf("support collision test / CGAL closest points: %.2fx (least of the repetitions)\n",
                        ours->second / cgal->second);
    }

private:
    std::map<std::string, double> least;
};

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    // The element builds its search structures on the application pool.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!agreesWithCgal()) {
        std::fprintf(stderr, "ERROR OCCURRED: the support collision test and CGAL disagree\n");
        return 0;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete data().expander;
    return 0;
}
