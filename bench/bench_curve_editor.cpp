// The swept-body curve editor in a real view (800 x 600, Xvfb + Mesa under CI), on a bite definition of
// 14 points along an arch, sections 4 x 3 mm with corner radius 0.5:
//   DragStep/centre   one drag step of the middle point's centre handle (the handle moved as the controller
//                     moves it, then the editor's step slots), 0.05 mm up and down in turn
//   DragStep/extent   the same for its +Y extent handle, 0.05 mm out and in
// Each runs 100 steps and reports the median and p95 of a step ("median_ms", "p95_ms") and the median of
// every stage of the rebuild: loft, tessellation, caps, hole fill, and scene (the rest of the step: the
// section and centre curves, the handles, the body's replacement in the scene; no frame is drawn).
//   LoftMesh          our loft through the same 14 profiles and its tessellation at 0.01, beside
//   LoftMeshOcct      OpenCASCADE (when installed): BRepOffsetAPI_ThruSections through the same 25-point
//                     sections (cubic B-spline wires on the same poles, clamped uniform knots), meshed by
//                     BRepMesh_IncrementalMesh at deflection 0.01
// These two report the median and p95 of 100 runs (the peer also its loft's median), the triangles and
// the meshed area; the peer's area must agree with ours within 2 %. Aim: our loft plus mesh within 1.5x of
// the peer's.
// TAVRO_BENCH_SMALL=1: 4 points and 10 steps. Needs a display.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/sccurve.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/curvesampling.h"
#include "MeshKernel/NURBS/nlSurface.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"

#ifdef TAVRO_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using Clock = std::chrono::steady_clock;

CustomOpenGLScene* g_scene = nullptr;

int pointCount() {
    return int(benchdata::size(14, 4));
}
int stepCount() {
    return int(benchdata::size(100, 10));
}

// The bite: centres on a circular arch of radius 22 in z = 0, the sections' Y pointing away from the arch
// centre, Z up, so that the tangent is Y x Z; 4 mm wide, 3 mm high, corners of 0.5.
std::vector<point> biteDefinition(int n) {
    std::vector<point> centres, tangents, ys, zs;
    for (int i = 0; i < n; ++i) {
        const float t = -1.2f + 2.4f * float(i) / float(n - 1);
        const point radial(std::sin(t), std::cos(t), 0.0f);
        centres.push_back(22.0f * radial);
        tangents.emplace_back(std::cos(t), -std::sin(t), 0.0f);
        ys.push_back(radial);
        zs.emplace_back(0.0f, 0.0f, 1.0f);
    }
    std::vector<point> def = centres;
    def.insert(def.end(), tangents.begin(), tangents.end());
    for (const point& y : ys)
        def.push_back(2.0f * y);
    for (const point& z : zs)
        def.push_back(1.5f * z);
    for (const point& y : ys)
        def.push_back(-2.0f * y);
    for (const point& z : zs)
        def.push_back(-1.5f * z);
    for (int i = 0; i < n; ++i)
        def.emplace_back(0.5f, 0.0f, 0.0f);
    return def;
}

std::unique_ptr<scCurve> makeEditor() {
    return std::make_unique<scCurve>("bite", biteDefinition(pointCount()), "biteCurve", QColor(Qt::cyan),
                                     g_scene, false, false, false, false, false, true);
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Nearest-rank quantile of the values, in milliseconds.
double quantileMs(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = std::size_t(std::ceil(q * double(values.size())));
    return 1e3 * values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

void BM_DragStep(benchmark::State& state) {
    const bool extent = state.range(0) == 1;
    auto editor = makeEditor();
    scCurve::BodyTimings stage;
    editor->setBodyTimings(&stage);
    const int i = pointCount() / 2;
    Handler3D* handle =
        extent ? editor->getYHandlers()[std::size_t(i)] : editor->getMainHandlers()[std::size_t(i)];
    const point direction =
        extent ? meshkernel::normalized(handle->getPosition() -
                                        editor->getMainHandlers()[std::size_t(i)]->getPosition())
               : point(0, 0, 1);
    const QString name = handle->name;
    const int number = HandlerOwner::handlerNumber(name);
    std::vector<double> total, loft, tessellation, caps, holeFill, scene;
    int k = 0;
    for (auto _ : state) {
        const point d = direction * (k++ % 2 ? -0.05f : 0.05f);
        stage = {};
        const Clock::time_point start = Clock::now();
        handle->transform(meshkernel::xform::trans(d[0], d[1], d[2]), false);
        editor->updateHandler(number);
        editor->updateHandler(name);
        const double step = seconds(start, Clock::now());
        total.push_back(step);
        loft.push_back(stage.loft);
        tessellation.push_back(stage.tessellation);
        caps.push_back(stage.caps);
        holeFill.push_back(stage.holeFill);
        scene.push_back(step - stage.loft - stage.tessellation - stage.caps - stage.holeFill);
    }
    editor->transformHandlerCompleted(number);
    editor->transformHandlerCompleted(name);
    const Object3D* body = g_scene->getObject3D("biteCurve");
    if (!body || !body->mesh || body->mesh->faces.empty()) {
        state.SkipWithError("the drag built no body");
        return;
    }
    state.counters["median_ms"] = quantileMs(total, 0.5);
    state.counters["p95_ms"] = quantileMs(total, 0.95);
    state.counters["loft_ms"] = quantileMs(loft, 0.5);
    state.counters["tessellation_ms"] = quantileMs(tessellation, 0.5);
    state.counters["caps_ms"] = quantileMs(caps, 0.5);
    state.counters["holefill_ms"] = quantileMs(holeFill, 0.5);
    state.counters["scene_ms"] = quantileMs(scene, 0.5);
    state.counters["triangles"] = double(body->mesh->faces.size());
}

// The 25 control points of every section of the bite as the editor builds them.
std::vector<std::vector<point>> biteProfiles() {
    const auto editor = makeEditor();
    std::vector<std::vector<point>> out(std::size_t(editor->pointCount()));
    for (int i = 0; i < editor->pointCount(); ++i)
        editor->sectionControlPoints(i, out[std::size_t(i)]);
    return out;
}

double meshArea(const Mesh& m) {
    double area = 0;
    for (const Mesh::Face& f : m.faces) {
        const point& a = m.vertices[std::size_t(f[0])];
        area += 0.5 * double(meshkernel::len(meshkernel::cross(m.vertices[std::size_t(f[1])] - a,
                                                               m.vertices[std::size_t(f[2])] - a)));
    }
    return area;
}

struct LoftResult {
    double medianMs = 0, p95Ms = 0, area = 0;
    std::size_t triangles = 0;
};
LoftResult g_ours;

void reportLoft(benchmark::State& state, const std::vector<double>& runs, double area,
                std::size_t triangles) {
    state.counters["median_ms"] = quantileMs(runs, 0.5);
    state.counters["p95_ms"] = quantileMs(runs, 0.95);
    if (triangles > 0) state.counters["triangles"] = double(triangles);
    state.counters["area"] = area;
}

void BM_LoftMesh(benchmark::State& state) {
    const auto profiles = biteProfiles();
    std::vector<double> runs;
    std::unique_ptr<Mesh> mesh;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::vector<std::unique_ptr<meshkernel::nlCurve>> curves;
        std::vector<const meshkernel::nlCurve*> raw;
        for (const std::vector<point>& control : profiles) {
            curves.push_back(meshkernel::curveFromControlPoints(control));
            raw.push_back(curves.back().get());
        }
        const meshkernel::nlSurface surface(raw.data(), int(raw.size()), false);
        mesh.reset(surface.tessellate(0.01));
        runs.push_back(seconds(start, Clock::now()));
    }
    if (!mesh || mesh->faces.empty()) {
        state.SkipWithError("the loft built no mesh");
        return;
    }
    g_ours = {quantileMs(runs, 0.5), quantileMs(runs, 0.95), meshArea(*mesh), mesh->faces.size()};
    reportLoft(state, runs, g_ours.area, g_ours.triangles);
}

#ifdef TAVRO_HAVE_OCCT
// A cubic B-spline wire on the profile's poles with clamped uniform knots, as our profiles are built.
TopoDS_Wire occtProfile(const std::vector<point>& control) {
    const int n = int(control.size()), spans = n - 3;
    TColgp_Array1OfPnt poles(1, n);
    for (int j = 0; j < n; ++j)
        poles.SetValue(j + 1, gp_Pnt(control[std::size_t(j)][0], control[std::size_t(j)][1],
                                     control[std::size_t(j)][2]));
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    for (int j = 0; j <= spans; ++j) {
        knots.SetValue(j + 1, double(j) / spans);
        mults.SetValue(j + 1, j == 0 || j == spans ? 4 : 1);
    }
    const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 3);
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(curve).Edge()).Wire();
}

// The area of the faces' triangles (or of the faces themselves); -1 when a face has no triangulation.
// Debian's OCCT headers lack what Poly_Triangulation.hxx includes, so the triangles are not counted.
double occtArea(const TopoDS_Shape& shape, bool meshed) {
    if (!BRepTools::Triangulation(shape, Precision::Infinite())) return -1.0;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props, Standard_False, meshed ? Standard_True : Standard_False);
    return props.Mass();
}

void BM_LoftMeshOcct(benchmark::State& state) {
    const auto profiles = biteProfiles();
    std::vector<double> runs, lofts;
    TopoDS_Shape shape;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        BRepOffsetAPI_ThruSections loft(Standard_False, Standard_False);
        for (const std::vector<point>& control : profiles)
            loft.AddWire(occtProfile(control));
        loft.Build();
        if (!loft.IsDone()) {
            state.SkipWithError("ThruSections failed");
            return;
        }
        shape = loft.Shape();
        lofts.push_back(seconds(start, Clock::now()));
        BRepMesh_IncrementalMesh mesher(shape, 0.01);
        runs.push_back(seconds(start, Clock::now()));
    }
    const double area = occtArea(shape, true);
    if (area < 0) {
        state.SkipWithError("the peer left a face unmeshed");
        return;
    }
    if (g_ours.area > 0 && std::fabs(area - g_ours.area) > 0.02 * g_ours.area) {
        state.SkipWithError("the peer's body differs from ours");
        return;
    }
    reportLoft(state, runs, area, 0);
    state.counters["surface_area"] = occtArea(shape, false);
    state.counters["loft_ms"] = quantileMs(lofts, 0.5);
    if (g_ours.medianMs > 0) state.counters["ours_over_peer"] = g_ours.medianMs / quantileMs(runs, 0.5);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_curve_editor", [](benchview::View& view) {
        g_scene = view.scene();
        const auto steps = benchmark::IterationCount(stepCount());
        benchmark::RegisterBenchmark("DragStep/centre", BM_DragStep)
            ->Arg(0)
            ->Iterations(steps)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DragStep/extent", BM_DragStep)
            ->Arg(1)
            ->Iterations(steps)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoftMesh", BM_LoftMesh)
            ->Iterations(steps)
            ->Unit(benchmark::kMillisecond);
#ifdef TAVRO_HAVE_OCCT
        benchmark::RegisterBenchmark("LoftMeshOcct", BM_LoftMeshOcct)
            ->Iterations(steps)
            ->Unit(benchmark::kMillisecond);
#endif
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
