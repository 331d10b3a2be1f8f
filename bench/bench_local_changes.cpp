// The local changes brushes and frozen areas in the real main window, on a refinement of the distalizer
// bands: "DDBands" is a wavy 100 x 100 mm surface of about 250 k triangles (bench_meshes.h), refined by
// the command into about 1 M triangles (vertices 0.14 mm apart), with a band area over x < 15, connectors
// over x > 85 and, in a TAD scheme, one screw at the centre (TAVRO_BENCH_SMALL=1: about 1 k triangles).
//
//   BM_SmoothDab/r/t       one smoothing dab through the pick slot at radius r (0.5 or 1.5 mm) on t
//                          threads: seed, region, 5 steps of 0.045, the region's vertex records
//   BM_SmoothPeer/r        Open3D's FilterSmoothLaplacian (5 iterations of 0.045) on the same regions'
//                          submeshes, cut out beforehand. Aim: the dab at most 1x the peer
//   BM_SculptDab/r/t       one adding dab: the displacement and one step of 0.33
//   BM_SculptPeer/r        FilterSmoothLaplacian (1 iteration of 0.33) on the same submeshes
//   BM_StrokeEnd/t         the end of a stroke of 20 dabs: the undo record, the commit of the vertex
//                          records into the mesh and its KD-tree rebuilt
//   BM_KdTreeRebuild       the KD-tree over the refined vertices alone. Aim: the stroke end within 1.5x
//   BM_MarkFrozenAreas/t   the three frozen-area passes (band area, connectors, the screw's ring) with
//                          every flag cleared before
//   BM_FrozenPeer/t        CGAL's AABB_tree closest points of every vertex on the same three bodies
//                          (trees built inside, as the passes build theirs), the same radius and
//                          clearance against the face normal. Aim: the passes at most 1x CGAL
// Picks lie on the refined surface away from the frozen bodies, a region per pick. Needs a display.
// Open3D stays in this program: it carries its own copies of libraries the application uses.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <open3d/geometry/TriangleMesh.h>

#include <QApplication>
#include <QSlider>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/wizard.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "app/mainwindow.h"
#include "bench_cgal_distance.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "bench_window.h"
#include "catalogue/ringsglyphs.h"
#include "documents/processprefs.h"
#include "forms/mainwindowform.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr int kTadScheme = 2;
constexpr float kFreezeOffset = 0.25f;
// Enough picks that a round of dabs, one each, changes the surface little before it is undone.
constexpr int kPicks = 1024;
constexpr int kStrokeDabs = 20;
constexpr std::size_t kPeerRegions = 64;

MainWindow* g_window = nullptr;
CmdLocalChanges* g_command = nullptr;
std::vector<point> g_picks;

// The slider positions of the radii 0.5 and 1.5 mm.
int radiusSlider(int tenths) {
    return tenths == 5 ? 40 : 140;
}

void setRadius(int tenths) {
    g_window->getUi()->hsLocalSmoothRadius->setValue(radiusSlider(tenths));
}

// The part of a mesh with x in [x0, x1], its faces among those vertices.
Mesh* piece(const Mesh& m, float x0, float x1, float dz) {
    std::vector<const point*> listed;
    for (const point& p : m.vertices)
        if (p[0] >= x0 && p[0] <= x1) listed.push_back(&p);
    auto* out = new Mesh(&m, listed);
    meshkernel::apply_xform(out, meshkernel::xform::trans(0, 0, double(dz)), false, true);
    return out;
}

// The screw's ring as the frozen pass makes it (outer radius 2.15, height 1), for the peer.
Mesh* screwRing(const point& at) {
    Mesh* ring = makeRingMesh(1.125f, 2.15f, 60);
    meshkernel::apply_xform(ring,
                            meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), at,
                                                          point(1, 0, 0), point(0, 0, 1)),
                            false, true);
    return ring;
}

// The submesh of a pick's brush region, for the Open3D peer.
open3d::geometry::TriangleMesh regionMesh(const Mesh& m, const std::vector<int>& region) {
    std::vector<int> local(m.vertices.size(), -1);
    open3d::geometry::TriangleMesh out;
    for (int v : region) {
        local[v] = int(out.vertices_.size());
        out.vertices_.emplace_back(m.vertices[v][0], m.vertices[v][1], m.vertices[v][2]);
    }
    for (const Mesh::Face& f : m.faces)
        if (local[f[0]] >= 0 && local[f[1]] >= 0 && local[f[2]] >= 0)
            out.triangles_.emplace_back(local[f[0]], local[f[1]], local[f[2]]);
    return out;
}

std::vector<open3d::geometry::TriangleMesh> peerRegions(int tenths, double& meanSize) {
    setRadius(tenths);
    const Mesh& m = *g_command->edited()->mesh;
    std::vector<open3d::geometry::TriangleMesh> out;
    std::size_t total = 0;
    // The first picks' regions: each cut-out reads every face of the refined mesh.
    for (std::size_t k = 0; k < std::min<std::size_t>(g_picks.size(), kPeerRegions); ++k) {
        const point& p = g_picks[k];
        const int seed = g_command->brushSeed(p);
        if (seed < 0) continue;
        const std::vector<int> region = g_command->brushRegion(p, seed);
        total += region.size();
        out.push_back(regionMesh(m, region));
    }
    meanSize = out.empty() ? 0.0 : double(total) / double(out.size());
    return out;
}

void endStroke() {
    g_command->onPointContinuoslyEnd();
}

void dabs(benchmark::State& state, bool sculpt) {
    const int tenths = int(state.range(0));
    omp_set_num_threads(int(state.range(1)));
    setRadius(tenths);
    double regionSum = 0;
    long count = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const point& p = g_picks[next++ % g_picks.size()];
        if (sculpt)
            g_command->onPointPickedAddRemove(p);
        else
            g_command->onPointPickedSmooth(p);
        // Every pick round ends its stroke and undoes it outside the timing, so the dabs keep working on
        // the refined surface as it was.
        if (next % g_picks.size() == 0) {
            state.PauseTiming();
            endStroke();
            g_command->onUndo();
            state.ResumeTiming();
        }
        ++count;
    }
    // The timing has stopped with the loop.
    endStroke();
    g_command->onUndo();
    for (const point& p : g_picks)
        if (const int seed = g_command->brushSeed(p); seed >= 0)
            regionSum += double(g_command->brushRegion(p, seed).size());
    state.counters["region"] = regionSum / double(g_picks.size());
    state.counters["threads"] = double(state.range(1));
    if (!count) state.SkipWithError("no dab ran");
}

void BM_SmoothDab(benchmark::State& state) {
    dabs(state, false);
}

void BM_SculptDab(benchmark::State& state) {
    dabs(state, true);
}

void peer(benchmark::State& state, int iterations, double weight) {
    double meanSize = 0;
    const std::vector<open3d::geometry::TriangleMesh> regions = peerRegions(int(state.range(0)), meanSize);
    if (regions.empty()) return state.SkipWithError("no region under the picks");
    std::size_t next = 0;
    for (auto _ : state) {
        auto smoothed = regions[next++ % regions.size()].FilterSmoothLaplacian(iterations, weight);
        benchmark::DoNotOptimize(smoothed->vertices_.data());
    }
    state.counters["region"] = meanSize;
}

void BM_SmoothPeer(benchmark::State& state) {
    peer(state, 5, 0.045);
}

void BM_SculptPeer(benchmark::State& state) {
    peer(state, 1, 0.33);
}

void BM_StrokeEnd(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    setRadius(5);
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kStrokeDabs; ++i)
            g_command->onPointPickedAddRemove(g_picks[next++ % g_picks.size()]);
        state.ResumeTiming();
        endStroke();
        state.PauseTiming();
        g_command->onUndo();
        state.ResumeTiming();
    }
    state.counters["threads"] = double(state.range(0));
    state.counters["vertices"] = double(g_command->edited()->mesh->vertices.size());
}

void BM_KdTreeRebuild(benchmark::State& state) {
    const std::vector<point>& vertices = g_command->edited()->mesh->vertices;
    for (auto _ : state) {
        meshkernel::KDtree tree(vertices);
        benchmark::DoNotOptimize(&tree);
    }
    state.counters["vertices"] = double(vertices.size());
}

std::size_t frozenCount() {
    return std::size_t(std::count(g_command->frozen().begin(), g_command->frozen().end(), 1));
}

void BM_MarkFrozenAreas(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    // The flags cleared in place, as the buffer preparation does, without its copies.
    auto& frozen = const_cast<std::vector<std::uint8_t>&>(g_command->frozen());
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(frozen.begin(), frozen.end(), 0);
        state.ResumeTiming();
        g_command->markFrozenAreas();
    }
    state.counters["frozen"] = double(frozenCount());
    state.counters["threads"] = double(state.range(0));
    if (!frozenCount()) state.SkipWithError("nothing frozen");
}

struct PeerBody {
    const Mesh* mesh;
    float radius;
    float clearance;
};

void BM_FrozenPeer(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    CustomOpenGLScene* scene = g_window->getScene();
    const Mesh* bands = scene->getObject3D("selection_0")->mesh;
    const Mesh* connectors = scene->getObject3D(Command::connectorsObjectName(0))->mesh;
    const std::unique_ptr<Mesh> ring(screwRing(scene->getObject3D("screw_0")->mesh->frame_origin));
    const PeerBody bodies[] = {{bands, kFreezeOffset, kFreezeOffset},
                               {connectors, 2.0f, 0.16f},
                               {ring.get(), kFreezeOffset + 0.05f, kFreezeOffset + 0.05f}};
    const std::vector<point>& vertices = g_command->edited()->mesh->vertices;
    const long n = long(vertices.size());
    std::vector<std::uint8_t> frozen(vertices.size());
    for (auto _ : state) {
        std::fill(frozen.begin(), frozen.end(), 0);
        for (const PeerBody& body : bodies) {
            benchcgal::CgalMesh mesh;
            benchcgal::copyMesh(*body.mesh, mesh);
            benchcgal::Tree tree;
            benchcgal::buildDistanceTree(mesh, tree);
            const double r2 = double(body.radius) * body.radius;
#pragma omp parallel for schedule(dynamic, 64)
            for (long i = 0; i < n; ++i) {
                if (frozen[i]) continue;
                const benchcgal::K::Point_3 q = benchcgal::toCgal(vertices[i]);
                const auto [c, face] = tree.closest_point_and_primitive(q);
                if (CGAL::squared_distance(q, c) > r2) continue;
                const auto h = mesh.halfedge(face);
                const auto& a = mesh.point(mesh.source(h));
                const auto& b = mesh.point(mesh.target(h));
                const auto& d = mesh.point(mesh.target(mesh.next(h)));
                auto normal = CGAL::cross_product(b - a, d - a);
                const double length = std::sqrt(normal.squared_length());
                if (length > 0 && (q - c) * normal / length < body.clearance) frozen[i] = 1;
            }
        }
    }
    state.counters["frozen"] = double(std::count(frozen.begin(), frozen.end(), 1));
    state.counters["threads"] = double(state.range(0));
}

void radiusAndThreads(benchmark::internal::Benchmark* b) {
    for (int t : benchdata::threadCounts())
        for (int tenths : {5, 15})
            b->Args({tenths, t});
}

void threads(benchmark::internal::Benchmark* b) {
    for (int t : benchdata::threadCounts())
        b->Arg(t);
}

// The scene of the refinement; false with a message when the command did not open it.
bool prepare(MainWindow& window) {
    CustomOpenGLScene* scene = window.getScene();
    window.getWizard()->setScheme(kTadScheme);
    // A project's build parameters with the standard ring (outer radius 2.15, height 1).
    ProcessPrefs prefs;
    prefs.extOffset = 0.5f;
    window.getWizard()->onChangeLocalPrefs(prefs);
    auto* source = new Mesh(benchdata::wavySurface(benchdata::size(125'000, 500)));
    scene->addObject3D(piece(*source, 0, 15, -0.1f), "selection_0", false, false);
    scene->addObject3D(piece(*source, 85, 100, -0.1f), Command::connectorsObjectName(0), false, false);
    Object3D* screw = scene->addObject3D(piece(*source, 49, 51, 0), "screw_0", false, false);
    const point centre = source->vertices[source->vertices.size() / 2];
    screw->mesh->setFrame(centre, centre, point(1, 0, 0), point(0, 0, 1), point(0, -1, 0));
    scene->addObject3D(source, "DDBands", false, false);
    window.startLocalChanges(kFreezeOffset, true);
    QCoreApplication::processEvents();
    if (!g_command->isEditing()) return false;

    // Picks on the refined surface, clear of the band area, the screw's ring and the connectors.
    const Mesh& refined = *g_command->edited()->mesh;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> any(0, refined.vertices.size() - 1);
    while (int(g_picks.size()) < kPicks) {
        const std::size_t v = any(random);
        const point& p = refined.vertices[v];
        if (p[0] > 20 && p[0] < 80 && meshkernel::dist(p, centre) > 5 && !g_command->frozen()[v])
            g_picks.push_back(p);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!benchview::prepareDisplay(argc, argv, "bench_local_changes")) return 1;
    QApplication app(argc, argv);
    {
        benchview::ShownWindow shown;
        g_window = &shown.window;
        for (QObject* c : shown.window.getCommands())
            if (auto* l = qobject_cast<CmdLocalChanges*>(c); l && l->mode() == 0) g_command = l;
        if (!g_command || !prepare(shown.window)) {
            std::fprintf(stderr, "ERROR OCCURRED: the refinement did not open\n");
            return 0;
        }
        benchmark::RegisterBenchmark("BM_SmoothDab", BM_SmoothDab)
            ->ArgNames({"tenths_mm", "threads"})
            ->Apply(radiusAndThreads)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_SmoothPeer", BM_SmoothPeer)
            ->ArgName("tenths_mm")
            ->Arg(5)
            ->Arg(15)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_SculptDab", BM_SculptDab)
            ->ArgNames({"tenths_mm", "threads"})
            ->Apply(radiusAndThreads)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_SculptPeer", BM_SculptPeer)
            ->ArgName("tenths_mm")
            ->Arg(5)
            ->Arg(15)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_StrokeEnd", BM_StrokeEnd)
            ->ArgName("threads")
            ->Apply(threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_KdTreeRebuild", BM_KdTreeRebuild)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_MarkFrozenAreas", BM_MarkFrozenAreas)
            ->ArgName("threads")
            ->Apply(threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_FrozenPeer", BM_FrozenPeer)
            ->ArgName("threads")
            ->Apply(threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_command->onCancel();
    }
    return 0;
}
