// The NURBS library beside OpenCASCADE (when it is installed): evaluation of a cubic of 1,000 control
// points, points per second, plain and with two derivatives, against Geom_BSplineCurve::D0 and D2 on the
// same poles, knots and parameters; interpolation of 1,000 and 10,000 points against GeomAPI_Interpolate
// on the same points and parameters (points per second); skinning 24 sections of 200 control points and
// tessellating at 0.01 (triangles per second), with the skin's evaluation against
// Geom_BSplineSurface::D0 on its net; a SweepPath of a 200-point bar path built and read with
// sampleFrames(0.025). Each peer first checks that its points agree with ours within 1e-9 and reports a
// disagreement as an error. TAVRO_BENCH_SMALL=1 shrinks every size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "MeshKernel/NURBS/SweepPath.h"
#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/NURBS/nlSurface.h"
#include "MeshKernel/base/messages.h"
#include "bench_load.h"
#include "bench_meshes.h"

#ifdef TAVRO_HAVE_OCCT
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

namespace {

using namespace meshkernel;

// Largest difference allowed in a coordinate, as gap() measures it, between a peer's point and
// ours. It is absolute, which suits points with coordinates of a few tens; BM_OcctCurveD2 widens
// it for derivatives.
constexpr double kAgree = 1e-9;

// A wavy space curve through n points (no two consecutive ones coincide).
std::vector<nlPoint> wavyPoints(int n, unsigned seed) {
    // The fixed seed makes repeated calls return the same points. BM_Interpolate and
    // BM_OcctInterpolate both pass 9 and so fit the same data.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    std::vector<nlPoint> p;
    for (int i = 0; i < n; ++i) {
        // At 0.05 radians a step, one turn of the helix takes about 126 points and climbs about
        // 6.3, so 1,000 points make some eight turns.
        const double t = i * 0.05;
        p.emplace_back(10 * std::cos(t) + jitter(gen), 10 * std::sin(t) + jitter(gen), t + jitter(gen), 1.0);
    }
    return p;
}

int curveSize() {
    return int(benchdata::size(1000, 100));
}

// The wavy points serve as control points here, so the curve is not fitted through them. It is
// built once, on the first call, and shared by our benchmarks, the peers' checks and occtCubic(),
// which copies its poles and knots.
const nlCurve& cubic() {
    static const nlCurve c = [] {
        const auto pts = wavyPoints(curveSize(), 3);
        return nlCurve(3, int(pts.size()), std::vector<nlCtrlPoint>(pts.begin(), pts.end()), nullptr);
    }();
    return c;
}

// Parameters in random order over [0, 1), so that successive evaluations fall in unrelated knot
// spans and a search that starts from the last span gains little. The list is built once and read
// by both sides.
const std::vector<double>& params() {
    static const std::vector<double> u = [] {
        std::mt19937 gen(5);
        std::uniform_real_distribution<double> d(0.0, 1.0);
        std::vector<double> v(std::size_t(benchdata::size(100000, 2000)));
        for (double& x : v)
            x = d(gen);
        return v;
    }();
    return u;
}

void BM_CurveEvaluate(benchmark::State& state) {
    // Fetching the curve and the parameters before the loop keeps their construction on first use
    // out of the timing.
    const nlCurve& c = cubic();
    const auto& u = params();
    for (auto _ : state)
        for (double t : u)
            benchmark::DoNotOptimize(c.evaluate(t));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(u.size()));
}
// One iteration is a pass over the whole parameter list, so the time shown is for the pass; the
// cost of a single point follows from the items per second.
BENCHMARK(BM_CurveEvaluate);

void BM_CurveDerivatives2(benchmark::State& state) {
    const nlCurve& c = cubic();
    const auto& u = params();
    for (auto _ : state)
        for (double t : u)
            benchmark::DoNotOptimize(c.derivatives(t, 2));
    // An item is one parameter, for which the point and both derivatives are computed together.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(u.size()));
}
BENCHMARK(BM_CurveDerivatives2);

void BM_Interpolate(benchmark::State& state) {
    const auto pts = wavyPoints(int(state.range(0)), 9);
    for (auto _ : state) {
        // The constructor does the whole fit, so constructing the curve is what gets timed. The
        // last argument can receive the parameters chosen for the points; BM_OcctInterpolate asks
        // for them, while here they are not needed.
        nlCurve c(pts.data(), int(pts.size()), 0, 3, false, nullptr);
        if (c.isEmpty()) state.SkipWithError("the fit failed");
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Interpolate)
    ->Arg(benchdata::size(1000, 100))
    ->Arg(benchdata::size(10000, 500))
    ->Unit(benchmark::kMicrosecond);

int sectionCount() {
    return int(benchdata::size(24, 6));
}
int sectionSize() {
    return int(benchdata::size(200, 20));
}

// Closed, three-lobed rings stacked 0.8 apart. The caller owns the curves and must keep the vector
// alive while it uses raw pointers taken from it.
std::vector<std::unique_ptr<nlCurve>> sections() {
    std::vector<std::unique_ptr<nlCurve>> out;
    for (int i = 0; i < sectionCount(); ++i) {
        std::vector<nlCtrlPoint> pts;
        for (int j = 0; j < sectionSize(); ++j) {
            // Dividing by the size minus one brings the last point back to the first, up to
            // rounding: with 200 points, j = 199 gives a = 2 pi. In section 0 both ends have r = 5
            // + 0 + 0.3 = 5.3 and lie at (5.3, 0, 0).
            const double a = j * 2 * M_PI / (sectionSize() - 1),
                         r = 5 + std::sin(i * 0.4) + 0.3 * std::cos(3 * a);
            pts.push_back(nlPoint(r * std::cos(a), r * std::sin(a), i * 0.8, 1.0));
        }
        out.push_back(std::make_unique<nlCurve>(3, sectionSize(), std::move(pts), nullptr));
    }
    return out;
}

const nlSurface& skin() {
    // Declared before the surface because the surface's initialiser reads it. Statics are
    // destroyed in reverse order, so the curves also outlive the surface skinned from them.
    static const auto C = sections();
    static const nlSurface s = [] {
        std::vector<const nlCurve*> raw;
        for (const auto& c : C)
            raw.push_back(c.get());
        return nlSurface(raw.data(), int(raw.size()), false);
    }();
    return s;
}

void BM_SkinAndTessellate(benchmark::State& state) {
    enable_messages(false);
    // The sections are made once outside the loop; skinning, tessellating and freeing the surface
    // and mesh are timed.
    const auto C = sections();
    std::vector<const nlCurve*> raw;
    for (const auto& c : C)
        raw.push_back(c.get());
    std::size_t triangles = 0;
    for (auto _ : state) {
        const nlSurface s(raw.data(), int(raw.size()), false);
        // tessellate() hands over a mesh that the caller must free; the unique_ptr does so at the
        // end of each iteration.
        std::unique_ptr<Mesh> mesh(s.tessellate(0.01));
        triangles = mesh->faces.size();
    }
    state.counters["triangles"] = double(triangles);
    // The inputs do not change between iterations, so the last triangle count stands for each of
    // them.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(triangles));
}
BENCHMARK(BM_SkinAndTessellate)->Unit(benchmark::kMillisecond);

// The fixed seed gives BM_SurfaceEvaluate and BM_OcctSurfaceD0 the same pairs, although each makes
// its own list.
std::vector<std::pair<double, double>> surfaceParams() {
    std::mt19937 gen(8);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    std::vector<std::pair<double, double>> uv(std::size_t(benchdata::size(20000, 500)));
    for (auto& p : uv)
        p = {d(gen), d(gen)};
    return uv;
}

void BM_SurfaceEvaluate(benchmark::State& state) {
    const nlSurface& s = skin();
    const auto uv = surfaceParams();
    for (auto _ : state)
        for (const auto& [u, v] : uv)
            benchmark::DoNotOptimize(s.evaluate(u, v));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(uv.size()));
}
BENCHMARK(BM_SurfaceEvaluate);

// A bar path: a wavy arch of 200 points with frame directions pointing up.
std::vector<point> barPath() {
    std::vector<point> p;
    const int n = int(benchdata::size(200, 20));
    for (int i = 0; i < n; ++i) {
        // Runs from 0 to pi inclusive, so the arch starts at (20, 0, 0), peaks near y = 15 and
        // ends at about (-20, 0, 0). The division needs at least two points.
        const float a = float(M_PI) * float(i) / float(n - 1);
        p.emplace_back(20 * std::cos(a), 15 * std::sin(a), 0.5f * std::sin(5 * a));
    }
    return p;
}

void BM_SweepPath(benchmark::State& state) {
    enable_messages(false);
    const auto P = barPath();
    // One direction for each path point, so the two lists must keep the same length.
    const std::vector<point> up(P.size(), point(0, 0, 1));
    std::size_t frames = 0;
    for (auto _ : state) {
        const SweepPath path(P, up, 3, 0.025f, true, 3.0f, 2.5f, 0.0f, true, true);
        // Fresh vectors in each iteration, so their allocation counts towards the time.
        std::vector<point> pts, tan, dirs;
        path.sampleFrames(0.025f, pts, tan, dirs);
        frames = pts.size();
        if (frames < 2) state.SkipWithError("no frames");
    }
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_SweepPath)->Unit(benchmark::kMillisecond);

#ifdef TAVRO_HAVE_OCCT

// Distinct knots with their multiplicities, as OpenCASCADE takes them.
void occtKnots(const nlKnotVector& K, TColStd_Array1OfReal*& knots, TColStd_Array1OfInteger*& mults) {
    // Collapses runs of equal neighbours: 0 0 0 0 0.5 1 1 1 1 becomes knots 0, 0.5, 1 with
    // multiplicities 4, 1, 4. Repeats are found by exact comparison, so knots that differ only by
    // rounding stay separate.
    std::vector<double> k;
    std::vector<int> m;
    for (double t : K.knots()) {
        if (!k.empty() && k.back() == t)
            ++m.back();
        else
            k.push_back(t), m.push_back(1);
    }
    // OpenCASCADE's arrays are indexed from 1 here, hence the i + 1 below. The caller owns both
    // arrays and must delete them.
    knots = new TColStd_Array1OfReal(1, int(k.size()));
    mults = new TColStd_Array1OfInteger(1, int(m.size()));
    for (std::size_t i = 0; i < k.size(); ++i)
        knots->SetValue(int(i) + 1, k[i]), mults->SetValue(int(i) + 1, m[i]);
}

Handle(Geom_BSplineCurve) occtCubic() {
    const nlCurve& c = cubic();
    TColgp_Array1OfPnt poles(1, c.getNumCtrlPts());
    for (int i = 0; i < c.getNumCtrlPts(); ++i) {
        const nlCtrlPoint& p = c.getNet()->getPts()[i];
        // The coordinates are passed without their weight, which is right only because
        // wavyPoints() gives each point weight 1.
        poles.SetValue(i + 1, gp_Pnt(p.x(), p.y(), p.z()));
    }
    TColStd_Array1OfReal* knots;
    TColStd_Array1OfInteger* mults;
    occtKnots(*c.getKnotVector(), knots, mults);
    Handle(Geom_BSplineCurve) h = new Geom_BSplineCurve(poles, *knots, *mults, c.getDegree());
    // The curve keeps its own copy of the knots and multiplicities, so the arrays can go.
    delete knots;
    delete mults;
    return h;
}

// The largest coordinate difference, not the Euclidean distance. The second overload serves
// derivatives, which OpenCASCADE returns as vectors.
double gap(const nlPoint& a, const gp_Pnt& b) {
    return std::max({std::fabs(a.x() - b.X()), std::fabs(a.y() - b.Y()), std::fabs(a.z() - b.Z())});
}
double gap(const nlPoint& a, const gp_Vec& b) {
    return std::max({std::fabs(a.x() - b.X()), std::fabs(a.y() - b.Y()), std::fabs(a.z() - b.Z())});
}

void BM_OcctCurveD0(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) h = occtCubic();
    const auto& u = params();
    // The check runs over the whole list before the timed loop, so it costs no measured time, and
    // a mismatch ends the benchmark without a figure.
    for (double t : u)
        if (gap(cubic().evaluate(t), h->Value(t)) > kAgree) {
            state.SkipWithError("OpenCASCADE's point differs from ours");
            return;
        }
    gp_Pnt p;
    for (auto _ : state)
        for (double t : u) {
            h->D0(t, p);
            benchmark::DoNotOptimize(p);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(u.size()));
}
BENCHMARK(BM_OcctCurveD0);

void BM_OcctCurveD2(benchmark::State& state) {
    const Handle(Geom_BSplineCurve) h = occtCubic();
    const auto& u = params();
    gp_Pnt p;
    gp_Vec d1, d2;
    for (double t : u) {
        h->D2(t, p, d1, d2);
        const auto ours = cubic().derivatives(t, 2);
        // Derivatives scale with the number of spans; compare relative to their size.
        const double scale = 1.0 + std::fabs(d2.Magnitude());
        if (gap(ours[0], p) > kAgree || gap(ours[1], d1) > kAgree * scale ||
            gap(ours[2], d2) > kAgree * scale) {
            state.SkipWithError("OpenCASCADE's derivatives differ from ours");
            return;
        }
    }
    for (auto _ : state)
        for (double t : u) {
            h->D2(t, p, d1, d2);
            benchmark::DoNotOptimize(d2);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(u.size()));
}
BENCHMARK(BM_OcctCurveD2);

void BM_OcctInterpolate(benchmark::State& state) {
    const auto pts = wavyPoints(int(state.range(0)), 9);
    std::vector<double> ours;
    // This fit fills ours with one parameter per point. Handing the same values to OpenCASCADE
    // makes both curves reach point i at ours[i], which the check below depends on.
    const nlCurve c(pts.data(), int(pts.size()), 0, 3, false, &ours);
    Handle(TColgp_HArray1OfPnt) P = new TColgp_HArray1OfPnt(1, int(pts.size()));
    Handle(TColStd_HArray1OfReal) U = new TColStd_HArray1OfReal(1, int(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        P->SetValue(int(i) + 1, gp_Pnt(pts[i].x(), pts[i].y(), pts[i].z()));
        U->SetValue(int(i) + 1, ours[i]);
    }
    {
        GeomAPI_Interpolate fit(P, U, Standard_False, 1e-12);
        fit.Perform();
        if (!fit.IsDone()) {
            state.SkipWithError("GeomAPI_Interpolate failed");
            return;
        }
        // Both curves pass through the points at the same parameters.
        const Handle(Geom_BSplineCurve) h = fit.Curve();
        // Only the data points are compared: interpolation fixes the curves there, but between
        // them they may differ with the end conditions.
        for (std::size_t i = 0; i < pts.size(); ++i)
            if (gap(c.evaluate(ours[i]), h->Value(ours[i])) > kAgree) {
                state.SkipWithError("the interpolations disagree at a point");
                return;
            }
    }
    for (auto _ : state) {
        // Built anew each time, so that setup and solving are both timed, as they are in our
        // constructor.
        GeomAPI_Interpolate fit(P, U, Standard_False, 1e-12);
        fit.Perform();
        benchmark::DoNotOptimize(fit.Curve());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OcctInterpolate)
    ->Arg(benchdata::size(1000, 100))
    ->Arg(benchdata::size(10000, 500))
    ->Unit(benchmark::kMicrosecond);

void BM_OcctSurfaceD0(benchmark::State& state) {
    const nlSurface& s = skin();
    const nlCtrlPointNetSurface& net = *s.getNet();
    // Rows run along U and columns along V, so the row count must match the U knots and degree,
    // and the column count those of V.
    TColgp_Array2OfPnt poles(1, int(net.getNumRows()), 1, int(net.getNumCols()));
    for (uint32_t r = 0; r < net.getNumRows(); ++r)
        for (uint32_t c = 0; c < net.getNumCols(); ++c) {
            // A copy, because project() changes the point in place and the net belongs to the
            // shared skin. The poles go over without weights, so the peer is a non-rational
            // surface.
            nlPoint p = net.at(r, c);
            p.project();
            poles.SetValue(int(r) + 1, int(c) + 1, gp_Pnt(p.x(), p.y(), p.z()));
        }
    TColStd_Array1OfReal *uk, *vk;
    TColStd_Array1OfInteger *um, *vm;
    occtKnots(*s.getKnotsU(), uk, um);
    occtKnots(*s.getKnotsV(), vk, vm);
    Handle(Geom_BSplineSurface) h =
        new Geom_BSplineSurface(poles, *uk, *vk, *um, *vm, s.getDegreeU(), s.getDegreeV());
    // As with the curve, the surface has copied the arrays by now.
    delete uk, delete vk, delete um, delete vm;
    const auto uv = surfaceParams();
    for (const auto& [u, v] : uv)
        if (gap(s.evaluate(u, v), h->Value(u, v)) > kAgree) {
            state.SkipWithError("OpenCASCADE's surface point differs from ours");
            return;
        }
    gp_Pnt p;
    for (auto _ : state)
        for (const auto& [u, v] : uv) {
            h->D0(u, v, p);
            benchmark::DoNotOptimize(p);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(uv.size()));
}
BENCHMARK(BM_OcctSurfaceD0);

#endif

}  // namespace

TAVRO_BENCHMARK_MAIN();
