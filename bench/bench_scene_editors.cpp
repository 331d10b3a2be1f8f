// The Wexa shape editor in a real view (800 x 600, Xvfb + Mesa under CI), with the distance check on.
// Synthetic, not clinical: the limit curves are arch loops of 200 points (25 x 20 mm at y = 0 and y = 10,
// synthetic_wexa.h), the two reference arches walls on a loop of 26 x 21 mm, 2500 x 100 = 250 k vertices
// each, the upper from y = 4.5 to 10.5, the lower from -0.5 to 5.5: they overlap, and reach beyond the
// shape's borders, since rays in the plane of a wall's edge graze it and count as hits or not by rounding.
//   WexaPreview/threads   100 drag steps of net point 30 (0.05 mm up and down in turn: the handle moved as
//                         the controller moves it, then the editor's step slot) at 1, 2, 4 and 8 OpenMP
//                         threads; median and p95 of a step ("median_ms", "p95_ms") and the median of each
//                         stage: curve fits, skinning, tessellation, the two subdivisions, the scene element
//                         and the distance rays. Aim: under 16 ms a step.
//   LoopOurs, LoopCgal    two Loop subdivisions of the preview's tessellated surface, ours beside CGAL's
//                         Loop_subdivision on the same mesh; both must give the same vertex and face counts.
//   RaysOurs, RaysCgal    the distance check's rays (one per preview vertex, along -n, accepted within the
//                         distance on both sides), ours on Embree beside the first intersection of CGAL's
//                         AABB tree on the same rays; the hit counts must agree within 0.5 %.
// Each reports median and p95 over 100 runs (10 when small). TAVRO_BENCH_SMALL=1: references of 2 k vertices
// and 10 steps. Needs a display.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/subdivision_method_3.h>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scWexaEditor.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/NURBS/nlSurface.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "MeshKernel/subdiv.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "synthetic_wexa.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;
using Primitive = CGAL::AABB_face_graph_triangle_primitive<CgalMesh>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;

constexpr float kDistance = 3.0f;
const char* const kName = "wexa";

CustomOpenGLScene* g_scene = nullptr;
Object3D* g_upper = nullptr;
Object3D* g_lower = nullptr;

int stepCount() {
    return int(benchdata::size(100, 10));
}

void prepare(benchview::View& view) {
    g_scene = view.scene();
    // 2500 x 100 vertices each at full size.
    const int n = int(benchdata::size(2500, 200)), rings = int(benchdata::size(100, 10));
    g_upper = g_scene->addObject3D(syntheticwexa::archWall(26, 21, 4.5f, 10.5f, n, rings), "upperArch", false,
                                   false);
    g_lower = g_scene->addObject3D(syntheticwexa::archWall(26, 21, -0.5f, 5.5f, n, rings), "lowerArch", false,
                                   false);
    g_scene->addCurve3D(syntheticwexa::archLoop(25, 20, 0, 200), QColor(Qt::yellow), QString(kName) + "_cl",
                        true);
    g_scene->addCurve3D(syntheticwexa::archLoop(25, 20, 10, 200), QColor(Qt::yellow), QString(kName) + "_cu",
                        true);
}

std::unique_ptr<scWexaEditor> openEditor() {
    QString why;
    auto editor = scWexaEditor::create(kName, kDistance, g_upper, g_lower, true, g_scene, &why);
    if (!editor) std::fprintf(stderr, "ERROR OCCURRED: the editor did not open: %s\n", qPrintable(why));
    return editor;
}

double ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

void report(benchmark::State& state, const std::vector<double>& runs) {
    state.counters["median_ms"] = quantile(runs, 0.5);
    state.counters["p95_ms"] = quantile(runs, 0.95);
}

// stepCount() timed runs of body per benchmark iteration, in milliseconds.
template <class Body>
std::vector<double> timedRuns(benchmark::State& state, Body body) {
    std::vector<double> runs;
    for (auto _ : state)
        for (int i = 0; i < stepCount(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            body();
            runs.push_back(ms(start));
        }
    return runs;
}

// Our mesh as a CGAL surface mesh; false when a face does not fit a valid polygon mesh.
bool toCgal(const Mesh& m, CgalMesh& out) {
    std::vector<CgalMesh::Vertex_index> vi;
    for (const point& p : m.vertices)
        vi.push_back(out.add_vertex(K::Point_3(p[0], p[1], p[2])));
    bool valid = true;
    for (const auto& f : m.faces)
        valid &= out.add_face(vi[std::size_t(f[0])], vi[std::size_t(f[1])], vi[std::size_t(f[2])]) !=
                 CgalMesh::null_face();
    return valid;
}

void BM_WexaPreview(benchmark::State& state) {
    omp_set_num_threads(int(state.range(0)));
    auto editor = openEditor();
    if (!editor) {
        state.SkipWithError("the editor did not open");
        return;
    }
    Handler3D* handle = editor->getHandlers()[30];
    std::vector<double> total, curves, skinning, tessellation, subdivision, scene, distances;
    for (auto _ : state) {
        for (int i = 0; i < stepCount(); ++i) {
            const float dy = i % 2 ? -0.05f : 0.05f;
            editor->resetStageTimes();
            const auto start = std::chrono::steady_clock::now();
            handle->transform(meshkernel::xform::trans(0, dy, 0), false);
            editor->updateHandler(30);
            total.push_back(ms(start));
            const scWexaEditor::StageTimes& t = editor->stageTimes();
            curves.push_back(t.curves);
            skinning.push_back(t.skinning);
            tessellation.push_back(t.tessellation);
            subdivision.push_back(t.subdivision);
            scene.push_back(t.scene);
            distances.push_back(t.distances);
        }
    }
    const Object3D* shape = editor->getModel();
    if (!shape || shape->mesh->faces.empty() || shape->mesh->colors.size() != shape->mesh->vertices.size()) {
        state.SkipWithError("the steps built no coloured preview");
        return;
    }
    report(state, total);
    state.counters["curves_ms"] = quantile(curves, 0.5);
    state.counters["skinning_ms"] = quantile(skinning, 0.5);
    state.counters["tessellation_ms"] = quantile(tessellation, 0.5);
    state.counters["subdivision_ms"] = quantile(subdivision, 0.5);
    state.counters["scene_ms"] = quantile(scene, 0.5);
    state.counters["rays_ms"] = quantile(distances, 0.5);
    state.counters["vertices"] = double(shape->mesh->vertices.size());
}

// The preview's surface before subdivision, built from the derived net as the editor builds it.
Mesh* tessellatedShape() {
    auto editor = openEditor();
    if (!editor) return nullptr;
    std::vector<meshkernel::nlCurve> curves;
    for (const auto& row : editor->getRows()) {
        std::vector<meshkernel::nlPoint> p;
        for (const point& q : row)
            p.emplace_back(q[0], q[1], q[2], 1.0);
        curves.emplace_back(p.data(), int(p.size()), 0, 2, true, nullptr);
    }
    std::vector<const meshkernel::nlCurve*> sections;
    for (const auto& c : curves)
        sections.push_back(&c);
    return meshkernel::nlSurface(sections.data(), int(sections.size()), false).tessellate(0.1);
}

struct Counts {
    std::size_t vertices = 0, faces = 0;
};
Counts g_ourLoop;

void BM_LoopOurs(benchmark::State& state) {
    std::unique_ptr<Mesh> base(tessellatedShape());
    if (!base) {
        state.SkipWithError("no surface");
        return;
    }
    const std::vector<double> runs = timedRuns(state, [&] {
        Mesh m(base.get(), false, false);
        meshkernel::subdiv(&m, 1);
        meshkernel::subdiv(&m, 1);
        g_ourLoop = {m.vertices.size(), m.faces.size()};
    });
    report(state, runs);
    state.counters["vertices"] = double(g_ourLoop.vertices);
}

void BM_LoopCgal(benchmark::State& state) {
    std::unique_ptr<Mesh> base(tessellatedShape());
    if (!base) {
        state.SkipWithError("no surface");
        return;
    }
    CgalMesh cgalBase;
    if (!toCgal(*base, cgalBase)) {
        state.SkipWithError("the surface is no valid polygon mesh for CGAL");
        return;
    }
    Counts counts;
    const std::vector<double> runs = timedRuns(state, [&] {
        CgalMesh m = cgalBase;
        CGAL::Subdivision_method_3::Loop_subdivision(m, CGAL::parameters::number_of_iterations(2));
        counts = {m.number_of_vertices(), m.number_of_faces()};
    });
    report(state, runs);
    state.counters["vertices"] = double(counts.vertices);
    if (g_ourLoop.vertices && (counts.vertices != g_ourLoop.vertices || counts.faces != g_ourLoop.faces))
        state.SkipWithError("the subdivided meshes differ in size from ours");
}

// The check's rays: the coloured preview's vertices and normals.
struct Rays {
    std::vector<point> origins, normals;
    std::unique_ptr<Mesh> reference;
};
const Rays& rays() {
    static const std::unique_ptr<Rays> r = [] {
        auto r = std::make_unique<Rays>();
        auto editor = openEditor();
        if (!editor) return r;
        Mesh* m = editor->getModel()->mesh;
        r->origins = m->vertices;
        r->normals = m->normals;
        r->reference = std::make_unique<Mesh>();
        meshkernel::appendMeshes(r->reference.get(), {g_upper->mesh, g_lower->mesh}, false);
        return r;
    }();
    return *r;
}
long g_ourHits = -1;

void BM_RaysOurs(benchmark::State& state) {
    const Rays& r = rays();
    if (r.origins.empty()) {
        state.SkipWithError("no rays");
        return;
    }
    omp_set_num_threads(int(state.range(0)));
    const meshkernel::EmbreeScene scene(r.reference.get());
    long hits = 0;
    const std::vector<double> runs = timedRuns(state, [&] {
        long n = 0;
#pragma omp parallel for schedule(static) reduction(+ : n)
        for (long k = 0; k < long(r.origins.size()); ++k) {
            point h;
            n += scene.hitPoint(r.origins[std::size_t(k)], -r.normals[std::size_t(k)], h, -kDistance,
                                kDistance);
        }
        hits = n;
    });
    g_ourHits = hits;
    report(state, runs);
    state.counters["rays"] = double(r.origins.size());
    state.counters["hits"] = double(hits);
}

void BM_RaysCgal(benchmark::State& state) {
    const Rays& r = rays();
    if (r.origins.empty()) {
        state.SkipWithError("no rays");
        return;
    }
    CgalMesh mesh;
    toCgal(*r.reference, mesh);
    const Tree tree(faces(mesh).first, faces(mesh).second, mesh);
    long hits = 0;
    const std::vector<double> runs = timedRuns(state, [&] {
        hits = 0;
        for (std::size_t k = 0; k < r.origins.size(); ++k) {
            // From the far end of the accepted interval along -n: the hit nearest to it is the check's.
            const point o = r.origins[k] + r.normals[k] * kDistance;
            const K::Ray_3 ray(K::Point_3(o[0], o[1], o[2]),
                               K::Vector_3(-r.normals[k][0], -r.normals[k][1], -r.normals[k][2]));
            const auto hit = tree.first_intersection(ray);
            if (!hit) continue;
            const K::Point_3* at = boost::get<K::Point_3>(&hit->first);
            if (at && std::sqrt(CGAL::squared_distance(*at, ray.source())) <= 2.0 * kDistance) ++hits;
        }
    });
    report(state, runs);
    state.counters["hits"] = double(hits);
    if (g_ourHits >= 0 && std::abs(double(hits - g_ourHits)) > 0.005 * double(r.origins.size()) + 1)
        state.SkipWithError(("the hit counts differ from ours: " + std::to_string(hits) + " against " +
                             std::to_string(g_ourHits))
                                .c_str());
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_scene_editors", [](benchview::View& view) {
        prepare(view);
        const bool small = benchdata::size(1, 0) == 0;
        const std::vector<int> threads = small ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 4, 8};
        auto* preview =
            benchmark::RegisterBenchmark("WexaPreview", BM_WexaPreview)->Unit(benchmark::kMillisecond);
        preview->ArgName("threads")->Iterations(1);
        for (int t : threads)
            preview->Arg(t);
        benchmark::RegisterBenchmark("LoopOurs", BM_LoopOurs)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark("LoopCgal", BM_LoopCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
        auto* ours = benchmark::RegisterBenchmark("RaysOurs", BM_RaysOurs)->Unit(benchmark::kMillisecond);
        ours->ArgName("threads")->Iterations(1);
        for (int t : threads)
            ours->Arg(t);
        benchmark::RegisterBenchmark("RaysCgal", BM_RaysCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        QCoreApplication::processEvents();
    });
}
