// Seating the distalizer's tube on the first molar "16" of the synthetic upper arch
// (tests/support/synthetic_arch.h: synthetic, not clinical), about 500 k triangles (TAVRO_BENCH_SMALL=1:
// resolution 16, a few thousand), the molar crown about 60 k of them:
//   TubeSeating/threads        placeTubeOnTooth on the molar itself: tooth copy, its ray caster, the seat,
//                              the part models, the jig test and the scene's elements replaced
//   TubeSeatingOffset/threads  the same on the molar copy offset by 0.3 mm
//   ToothRayCaster/threads     the ray caster over the molar alone, as each seating builds it
//   JigClearance/molar         the jig's inside test against the molar (jig ray caster, signed distance of
//                              the vertices in its box, stopping at the first inside), beside
//   JigClearanceCgal/molar       CGAL's AABB_tree squared distance with Side_of_triangle_mesh over the same
//                              jig and vertices, structures built in the call as ours are
// molar 0 is the synthetic crown (some vertices lie inside the jig), 1 the crown without those vertices, so
// that every vertex in the jig's box is measured. The threads argument sets the OpenMP team (the copy and
// the offset); Embree builds on its own pool whatever it is. Each reports "per_seat" or "per_test" (median
// and minimum of five repetitions). The peer must give the same flag; a disagreement fails the run. Aim:
// the clearance test at most half CGAL's time. Needs a display: the parts are scene elements.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/rt/rtCore.h"
#include "bench_bracket_peers.h"
#include "bench_cgal_distance.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/distalizerparts.h"
#include "synthetic_arch_scene.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

const QString kMolar = QStringLiteral("16");

struct Data {
    CustomOpenGLScene* scene = nullptr;
    point direction;  // along the arch at the molar
    std::unique_ptr<Mesh> crown, clearCrown;
    std::unique_ptr<Mesh> jig;  // as the seating leaves it
    std::size_t triangles = 0;
};

Data g_data;

void perCount(benchmark::State& state, const char* name) {
    state.counters[name] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["arch_triangles"] = double(g_data.triangles);
    state.counters["molar_triangles"] = double(g_data.crown->faces.size());
    state.counters["threads"] = omp_get_max_threads();
    state.counters["cores"] = std::thread::hardware_concurrency();
}

bool prepare(benchview::View& view) {
    CustomOpenGLScene* scene = g_data.scene = view.scene();
    const int resolution = int(benchdata::size(245, 16));
    const std::vector<synthetic::Tooth> teeth = loadSyntheticArch(scene, {true, resolution, 2});
    if (teeth.empty()) return false;
    g_data.triangles = scene->getObject3D("upperArch")->mesh->faces.size();
    for (const synthetic::Tooth& t : teeth)
        if (t.number == "16") {
            g_data.direction = t.Y;
            g_data.crown = std::make_unique<Mesh>(*t.crown);
        }
    // The first seating as the side rebuild starts it.
    const BracketPlacer placer(scene, 2, 0, 0.0f);
    std::vector<Mesh*> parts, jigs, cuts;
    std::vector<bool> collisions;
    placer.placeOnTemporaryTooth({kMolar}, parts, jigs, cuts, collisions);
    if (parts.size() != 1) return false;
    scene->addObject3D(parts[0], "bracket_16", false, false);
    scene->addObject3D(jigs[0], "jig_16", false, false);
    scene->addObject3D(cuts[0], "cut_16", false, true);
    if (!placeTubeOnTooth(kMolar, scene, g_data.direction, 0, 0.0f)) return false;
    g_data.jig = std::make_unique<Mesh>(scene->getObject3D("jig_16")->mesh, false, false);

    // The tube stands out of the synthetic molar, so the seated crown is the clear molar; the colliding one
    // is the same crown with one vertex 0.1 mm inside the jig, last, so that the test meets it after every
    // other vertex in the jig's box.
    Mesh jig(g_data.jig.get(), false, false);
    jig.need_normals(true);
    const meshkernel::TriangleBVH inside(&jig);
    g_data.clearCrown = std::make_unique<Mesh>(*g_data.crown);
    for (std::size_t i = 0; i < jig.vertices.size(); ++i) {
        const point v = jig.vertices[i] - 0.1f * jig.normals[i];
        if (inside.signedDistance(v) < -0.02f) {
            if (g_data.crown->normals.size() == g_data.crown->vertices.size())
                g_data.crown->normals.push_back(-jig.normals[i]);
            g_data.crown->vertices.push_back(v);
            break;
        }
    }
    if (g_data.crown->vertices.size() == g_data.clearCrown->vertices.size()) return false;
    return true;
}

void BM_TubeSeating(benchmark::State& state, float offset) {
    omp_set_num_threads(int(state.range(0)));
    for (auto _ : state)
        if (!placeTubeOnTooth(kMolar, g_data.scene, g_data.direction, 0, offset)) {
            state.SkipWithError("the tube was not seated");
            break;
        }
    perCount(state, "per_seat");
}

void BM_ToothRayCaster(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    for (auto _ : state) {
        meshkernel::rtCore rays(g_data.crown.get());
        benchmark::DoNotOptimize(&rays);
    }
    perCount(state, "per_build");
}

const Mesh& molarOf(const benchmark::State& state) {
    return state.range(0) == 0 ? *g_data.crown : *g_data.clearCrown;
}

// The peer: the signed distance of every tooth vertex in the jig's box, by CGAL, until one is inside.
bool cgalClearance(const Mesh& jig, const Mesh& tooth) {
    benchcgal::CgalMesh mesh;
    benchcgal::copyMesh(jig, mesh);
    benchcgal::Tree tree;
    benchcgal::buildDistanceTree(mesh, tree);
    const benchpeers::Inside inside(tree);
    return benchpeers::anyToothVertexInJig(jig, tooth, [&](const benchcgal::K::Point_3& p) {
        const double d = std::sqrt(CGAL::to_double(tree.squared_distance(p)));
        return (inside(p) == CGAL::ON_BOUNDED_SIDE ? -d : d) < 0;
    });
}

template <class Clearance>
void clearanceBenchmark(benchmark::State& state, Clearance clearance) {
    const Mesh& tooth = molarOf(state);
    const bool ours = BracketPlacer::jigCollides(g_data.jig.get(), &tooth);
    if (ours != cgalClearance(*g_data.jig, tooth)) {
        state.SkipWithError("the clearance differs from CGAL's");
        return;
    }
    if (ours != (state.range(0) == 0)) {
        state.SkipWithError("the synthetic molar must reach into its jig, the trimmed one not");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(clearance(*g_data.jig, tooth));
    perCount(state, "per_test");
}

void BM_JigClearance(benchmark::State& state) {
    clearanceBenchmark(
        state, [](const Mesh& jig, const Mesh& tooth) { return BracketPlacer::jigCollides(&jig, &tooth); });
}

void BM_JigClearanceCgal(benchmark::State& state) {
    clearanceBenchmark(state, cgalClearance);
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int t : benchdata::threadCounts())
        b->Arg(t);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_distalizer_seating", [](benchview::View& view) {
        if (!prepare(view)) {
            std::fprintf(stderr, "ERROR OCCURRED: the synthetic molar could not be prepared\n");
            return;
        }
        auto add = [](const char* name, auto fn) {
            return benchmark::RegisterBenchmark(name, fn)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5)
                ->ComputeStatistics("min", minimum)
                ->ReportAggregatesOnly(true);
        };
        add("TubeSeating", [](benchmark::State& s) { BM_TubeSeating(s, 0.0f); })->Apply(threadCounts);
        add("TubeSeatingOffset", [](benchmark::State& s) { BM_TubeSeating(s, 0.3f); })->Apply(threadCounts);
        add("ToothRayCaster", BM_ToothRayCaster)->Apply(threadCounts);
        add("JigClearance", BM_JigClearance)->ArgName("molar")->Arg(0)->Arg(1);
        add("JigClearanceCgal", BM_JigClearanceCgal)->ArgName("molar")->Arg(0)->Arg(1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_data = Data();
    });
}
