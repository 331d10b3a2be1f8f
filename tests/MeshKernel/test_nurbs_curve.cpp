// NURBS curves: control-point curves, fits through points, derivatives, splitting and refinement, and
// the fits that must refuse their input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/NURBS/nlCurve.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

// The vector's range constructor turns each plain point into a control point, so a test can write
// its net as {x, y, z, w} rows.
std::vector<nlCtrlPoint> ctrl(const std::vector<nlPoint>& pts) {
    return {pts.begin(), pts.end()};
}

// Compares x, y and z but not w. A tolerance of 0 demands equal values, and a NaN on either side
// fails because its difference is not within any tolerance.
void expectPointNear(const nlPoint& a, const nlPoint& b, double tol, const std::string& what = "") {
    EXPECT_NEAR(a.x(), b.x(), tol) << what;
    EXPECT_NEAR(a.y(), b.y(), tol) << what;
    EXPECT_NEAR(a.z(), b.z(), tol) << what;
}

// An empty curve counts as finite and returns before its net is touched; the loop needs a net to
// read.
bool allFinite(const nlCurve& c) {
    if (c.isEmpty()) return true;
    for (uint32_t i = 0; i < c.getNet()->getNumPts(); ++i)
        if (!c.getNet()->getPts()[i].isFinite()) return false;
    return true;
}

// The fourth number is the weight, 1 throughout, so this cubic is a plain polynomial. The two
// inner points lie 2 and about 2.24 away from the chord between the ends, which gives refinement
// something to flatten.
const std::vector<nlPoint> kBezier{{0, 0, 0, 1}, {1, 2, 0, 1}, {3, 2, 1, 1}, {4, 0, 0, 1}};

// At 1/2 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x = (0 + 3 + 9 + 4) / 8 = 2, y = (6 + 6)
// / 8 = 1.5 and z = 3 / 8 = 0.375.
TEST(NurbsCurve, ControlPointsWithoutKnotsMakeTheBezierCurve) {
    const nlCurve c(3, 4, ctrl(kBezier), nullptr);
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots. With all of them at the two ends a single
    // span remains, which makes the curve a Bezier curve.
    EXPECT_EQ(c.getKnotVector()->knots(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    // The ends are compared with tolerance 0: at a clamped end one basis function is exactly 1 and
    // the others 0, so the end control point must come back unrounded.
    expectPointNear(c.evaluate(0), kBezier[0], 0);
    expectPointNear(c.evaluate(1), kBezier[3], 0);
    // De Casteljau at 1/2.
    expectPointNear(c.evaluate(0.5), nlPoint(2, 1.5, 0.375, 1), 1e-14);
    // Below the first knot the first span's polynomial continues, finite.
    EXPECT_TRUE(c.evaluate(-0.2).isFinite());
}

TEST(NurbsCurve, FitOfCollinearEvenPointsIsTheLine) {
    const std::vector<nlPoint> pts{{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}};
    std::vector<double> params;
    // The arguments after the point count are the parameterisation (0 is chord length), the degree
    // and the closed flag; the last one receives the parameter given to each point.
    const nlCurve c(pts.data(), 4, 0, 3, false, &params);
    ASSERT_FALSE(c.isEmpty());
    ASSERT_EQ(params.size(), 4u);
    EXPECT_NEAR(params[1], 1.0 / 3, 1e-15);
    EXPECT_NEAR(params[2], 2.0 / 3, 1e-15);
    // Equal chords put the points at 0, 1/3, 2/3 and 1, where x is 3u. Four points fix a cubic
    // completely, so the curve has to be the line x = 3u between the points as well.
    for (double u : {0.0, 0.1, 0.5, 0.77, 1.0})
        expectPointNear(c.evaluate(u), nlPoint(3 * u, 0, 0, 1), 1e-12);
}

struct FitCase {
    std::string name;
    int paramType;
    int degree;
    int count;
};

TEST(NurbsCurve, FitsPassThroughEveryPointAtItsParameter) {
    // The fixed seed makes a failing case repeat from run to run. All cases draw from the one
    // generator, so adding or reordering cases changes the points of those that follow.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> uni(-5.0, 5.0);
    for (const FitCase& fc : std::vector<FitCase>{{"chord cubic", 0, 3, 12},
                                                  {"centripetal cubic", 1, 3, 12},
                                                  {"chord quadratic", 0, 2, 7},
                                                  {"chord linear", 0, 1, 5},
                                                  {"centripetal quintic", 1, 5, 30},
                                                  {"chord cubic, long", 0, 3, 400}}) {
        std::vector<nlPoint> pts;
        for (int i = 0; i < fc.count; ++i)
            pts.emplace_back(uni(rng), uni(rng), uni(rng), 1.0);
        std::vector<double> params;
        // The fit reports its parameters through the last argument. The size check below must hold
        // before the loop, which indexes the parameters by point number.
        const nlCurve c(pts.data(), fc.count, fc.paramType, fc.degree, false, &params);
        ASSERT_FALSE(c.isEmpty()) << fc.name;
        ASSERT_EQ(params.size(), pts.size()) << fc.name;
        // The curve is evaluated at the fit's own parameters, since only there must it meet the
        // points. The tolerance of 1e-8 leaves room for rounding in the fit, more than the 1e-12
        // used for the straight line.
        for (int i = 0; i < fc.count; ++i)
            expectPointNear(c.evaluate(params[i]), pts[i], 1e-8, fc.name);
    }
}

TEST(NurbsCurve, CentripetalAndChordParametersDiffer) {
    // The segments are 1 and 4 long. By chord length the middle parameter is 1 / (1 + 4) = 0.2;
    // centripetal parameters use square roots, which gives 1 / (1 + 2) = 1/3.
    const std::vector<nlPoint> pts{{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 4, 0, 1}};
    std::vector<double> chord, centripetal;
    nlCurve a(pts.data(), 3, 0, 2, false, &chord), b(pts.data(), 3, 1, 2, false, &centripetal);
    EXPECT_NEAR(chord[1], 0.2, 1e-15);
    EXPECT_NEAR(centripetal[1], 1.0 / 3, 1e-15);
}

TEST(NurbsCurve, ClosedFitsIgnoreARepeatedLastPoint) {
    std::vector<nlPoint> ring;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 2 * M_PI / 8;
        // Odd points are pushed out to 1.2 in x and z climbs by 0.1 a step, so the ring is neither
        // round nor flat and the closing segment drops from 0.7 back to 0.
        ring.emplace_back(std::cos(a) * (1 + 0.2 * (i % 2)), std::sin(a), 0.1 * i, 1.0);
    }
    std::vector<nlPoint> repeated = ring;
    repeated.push_back(ring[0]);
    std::vector<double> pa, pb;
    // The second fit gets nine points, the last an exact copy of the first. Once that copy is
    // dropped both fits work on the same eight points, which is why knots and parameters are
    // compared for equality and not within a tolerance.
    const nlCurve a(ring.data(), 8, 0, 3, true, &pa), b(repeated.data(), 9, 0, 3, true, &pb);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(a.getKnotVector()->knots(), b.getKnotVector()->knots());
    // A closed fit of eight points returns nine parameters: one for each point and a last one at
    // 1, where the curve is back at the first point.
    ASSERT_EQ(pa.size(), 9u);
    EXPECT_EQ(pa, pb);
    EXPECT_NEAR(pa.front(), 0.0, 1e-12);
    EXPECT_NEAR(pa.back(), 1.0, 1e-12);
    for (double u : {0.0, 0.3, 0.6, 1.0})
        expectPointNear(a.evaluate(u), b.evaluate(u), 1e-12);
    expectPointNear(a.evaluate(0), ring[0], 1e-9, "start");
    expectPointNear(a.evaluate(1), ring[0], 1e-9, "end");
    for (int i = 0; i < 8; ++i)
        expectPointNear(a.evaluate(pa[i]), ring[i], 1e-8, "point " + std::to_string(i));
}

TEST(NurbsCurve, SplitAndRefineLeaveFinishedCurvesAlone) {
    nlCurve c(3, 4, ctrl(kBezier), nullptr);
    const auto knots = c.getKnotVector()->knots();
    // Splitting at an end of the range has nothing to cut off, so the knots and the four control
    // points must stay as they are for either side.
    c.splitAt(0.0, true, true);
    c.splitAt(1.0, false, true);
    EXPECT_EQ(c.getKnotVector()->knots(), knots);
    EXPECT_EQ(c.getNumCtrlPts(), 4);

    // A curve of degree 1 is its own control polygon. Its windows hold two points and so have no
    // inner point to deviate, and the bend at (1, 1) must not trigger an insertion, however small
    // the tolerance.
    nlCurve line(1, 3, ctrl({{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}}), nullptr);
    line.refine(1e-6);
    EXPECT_EQ(line.getNumCtrlPts(), 3);
    // Here the degree would allow refinement, but the control points are collinear: the deviation
    // is 0, which does not exceed 1e-9.
    nlCurve straight(3, 4, ctrl({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}), nullptr);
    straight.refine(1e-9);
    EXPECT_EQ(straight.getNumCtrlPts(), 4);
}

TEST(NurbsCurve, SplitHalvesMatchTheCurve) {
    const nlCurve c(3, 4, ctrl(kBezier), nullptr);
    nlCurve head = c, tail = c;
    // With false as second argument the part before the parameter stays, with true the part after
    // it. A cut inside the single span of a cubic leaves four control points on each side.
    head.splitAt(0.4, false, true);
    tail.splitAt(0.4, true, true);
    EXPECT_EQ(head.getNumCtrlPts(), 4);
    EXPECT_EQ(tail.getNumCtrlPts(), 4);
    // Both halves run from 0 to 1 again after the split, so their parameters are mapped back to
    // the whole curve: t = 0.5 is 0.2 for the head and 0.4 + 0.3 = 0.7 for the tail.
    for (double t : {0.0, 0.5, 1.0}) {
        expectPointNear(head.evaluate(t), c.evaluate(0.4 * t), 1e-12, "head");
        expectPointNear(tail.evaluate(t), c.evaluate(0.4 + 0.6 * t), 1e-12, "tail");
    }
}

TEST(NurbsCurve, RefineFlattensTheControlPolygonAndKeepsTheCurve) {
    nlCurve c(3, 4, ctrl(kBezier), nullptr);
    const nlCurve original = c;
    c.refine(0.01);
    EXPECT_GT(c.getNumCtrlPts(), 4);
    // A window is degree + 1 = 4 neighbouring control points, and each must lie within the
    // tolerance of its chord. Writing the bound as i + 3 < count avoids subtracting from an
    // unsigned count.
    for (uint32_t i = 0; i + 3 < c.getNet()->getNumPts(); ++i)
        EXPECT_LE(c.getNet()->getMaxChordDev(i, 4), 0.01);
    for (double u : {0.1, 0.35, 0.8})
        expectPointNear(c.evaluate(u), original.evaluate(u), 1e-12);
    nlVertexNet net;
    // The curve is const, so the net has to come from a refined copy; it gets as many columns as
    // the curve refined above has control points.
    original.getVertexNet(net, 0.01, false);
    EXPECT_EQ(net.getNumCols(), c.getNumCtrlPts());
    // Sampled: a positive tolerance leaves the net alone, zero gives one point per control point.
    nlVertexNet sampled;
    original.getVertexNet(sampled, 0.5, true);
    EXPECT_EQ(sampled.getNumCols(), 0);
    original.getVertexNet(sampled, 0.0, true);
    EXPECT_EQ(sampled.getNumCols(), 4);
}

// Refinement as plainly stated: one insertion at a time, the windows walked again after each.
void referenceRefine(nlCurve& c, double tol) {
    // Serves as the yardstick for nlCurve::refine. It repeats whole passes over the windows until
    // one pass inserts nothing, because an insertion also changes windows that were already found
    // flat.
    const int p = c.getDegree();
    for (bool inserted = true; inserted;) {
        inserted = false;
        for (uint32_t i = 0; i + p < c.getNet()->getNumPts();) {
            // The comparison is negated so that a NaN deviation counts as flat and the walk moves
            // on, where a plain "<= tol" test would send it into an insertion.
            if (!(c.getNet()->getMaxChordDev(i, static_cast<uint32_t>(p + 1)) > tol)) {
                ++i;
                continue;
            }
            // The knots are fetched anew for each insertion, since the previous one has changed
            // them. The new knot is the middle of span i + p: for a single cubic span and i = 0
            // that is between U[3] = 0 and U[4] = 1, so 0.5.
            const auto& U = c.getKnotVector()->knots();
            c.insertKnot(U[i + p] + (U[i + p + 1] - U[i + p]) * 0.5, true);
            inserted = true;
            // Steps past the window just split. Windows skipped here are seen again in the next
            // pass, which is certain to come because inserted is set.
            i += 2;
        }
    }
}

TEST(NurbsCurve, RefinePassesMatchOneInsertionAtATime) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> uni(-3.0, 3.0);
    for (int p : {2, 3, 4}) {
        std::vector<nlPoint> pts;
        // With x equal to the index, neighbouring points are at least 1 apart, so the fit is not
        // refused for coinciding points whatever the random y and z are.
        for (int i = 0; i < 15; ++i)
            pts.emplace_back(i, uni(rng), uni(rng), 1.0);
        const nlCurve fit(pts.data(), 15, 0, p, false, nullptr);
        nlCurve fast = fit, plain = fit;
        fast.refine(1e-3);
        referenceRefine(plain, 1e-3);
        // Makes sure that refinement had work to do; otherwise the comparison of the two results
        // would hold for two untouched copies.
        EXPECT_GT(fast.getNumCtrlPts(), 15);
        EXPECT_EQ(fast.getKnotVector()->knots(), plain.getKnotVector()->knots()) << p;
        ASSERT_EQ(fast.getNumCtrlPts(), plain.getNumCtrlPts());
        // Knots and points are compared bit for bit, so the order of the arithmetic in refine
        // matters and not just its result. The casts select the comparison of plain points.
        for (int i = 0; i < fast.getNumCtrlPts(); ++i)
            EXPECT_EQ(static_cast<const nlPoint&>(fast.getNet()->getPts()[i]),
                      static_cast<const nlPoint&>(plain.getNet()->getPts()[i]));
    }
}

TEST(NurbsCurve, RefineStopsOnToleranceItCannotReach) {
    nlCurve c(3, 4, ctrl(kBezier), nullptr);
    // Zero, negative and NaN tolerances can't be met by inserting knots, so refine must return
    // with the curve unchanged instead of looping.
    for (double tol : {0.0, -1.0, std::nan("")}) {
        nlCurve copy = c;
        copy.refine(tol);
        EXPECT_EQ(copy.getNumCtrlPts(), 4) << tol;
    }
    // Far below what floating point resolves: ends at the cap or when the spans run out.
    nlCurve copy = c;
    // Unlike the values above, 1e-300 is positive and refinement starts. It must end by itself
    // within kMaxControlPoints, say so in a message, and leave finite points behind.
    const std::string messages = kernelMessages([&] { copy.refine(1e-300); });
    EXPECT_LE(static_cast<std::size_t>(copy.getNumCtrlPts()), kMaxControlPoints);
    EXPECT_NE(messages.find("nlCurve::refine"), std::string::npos);
    EXPECT_TRUE(allFinite(copy));
}

TEST(NurbsCurve, CurvatureRadiusAndRationalDerivatives) {
    // The curve is x = 2u - 1, y = 2u(1 - u). At 1/2 the first derivative is (2, 0) and the second
    // (0, -4), so the radius is 2^3 / (2 * 4) = 1.
    const nlCurve parabola(2, 3, ctrl({{-1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}), nullptr);
    EXPECT_NEAR(parabola.curvatureRadius(0.5), 1.0, 1e-12);
    const nlCurve straight(2, 3, ctrl({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}), nullptr);
    // No curvature means an infinite radius, for which the largest finite double stands in. The
    // comparison is exact because callers get this very value.
    EXPECT_EQ(straight.curvatureRadius(0.3), 1.7976931348623157e308);

    // The quarter circle as a rational quadratic: radius 1 everywhere, derivatives as differences.
    const double w = std::sqrt(0.5);
    // Rational control points are stored multiplied by their weight: the middle one is the corner
    // (1, 1) with weight w, written (w, w, 0, w). Writing (1, 1, 0, w) would give another curve.
    const nlCurve arc(2, 3, ctrl({{1, 0, 0, 1}, {w, w, 0, w}, {0, 1, 0, 1}}), nullptr);
    for (double u : {0.1, 0.5, 0.9}) {
        const nlPoint p = arc.evaluate(u);
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 1.0, 1e-12);
        EXPECT_NEAR(arc.curvatureRadius(u), 1.0, 1e-9);
        const auto d = arc.derivatives(u, 2);
        // The step keeps u - h and u + h inside 0 to 1. Second differences divide rounding errors
        // by h * h = 1e-10, so they are held to 1e-3 where first differences get 1e-6.
        const double h = 1e-5;
        const nlPoint lo = arc.evaluate(u - h), hi = arc.evaluate(u + h);
        EXPECT_NEAR(d[1].x(), (hi.x() - lo.x()) / (2 * h), 1e-6);
        EXPECT_NEAR(d[1].y(), (hi.y() - lo.y()) / (2 * h), 1e-6);
        EXPECT_NEAR(d[2].x(), (hi.x() - 2 * p.x() + lo.x()) / (h * h), 1e-3);
        EXPECT_NEAR(d[2].y(), (hi.y() - 2 * p.y() + lo.y()) / (h * h), 1e-3);
        // Derivatives are those of the projected curve, directions and not positions, so their
        // weight is 0.
        EXPECT_EQ(d[1].w(), 0.0);
        // The circle is centred on the origin, so the tangent must be perpendicular to the point
        // itself and their dot product vanishes.
        const nlVector t = arc.tangent(u);
        EXPECT_NEAR(t.x * p.x() + t.y * p.y(), 0.0, 1e-12);
    }
}

// The whole table against the product formula, which never leaves 128 bits; pairs outside it are 0.
TEST(NurbsBinomial, EveryEntryIsExact) {
    for (int j = 0; j < 64; ++j) {
        unsigned __int128 c = 1;
        for (int i = 0; i <= j; ++i) {
            // Each step turns C(j, i - 1) into C(j, i), and the division leaves no remainder: C(5,
            // 2) is 5 * 4 / 2 = 10. Multiplying comes first, which for j = 63 passes 64 bits
            // before the division, though the entries themselves fit in 63.
            if (i > 0) c = c * unsigned(j - i + 1) / unsigned(i);
            ASSERT_EQ(binomial(j, i), static_cast<std::int64_t>(c)) << "C(" << j << ", " << i << ")";
        }
        EXPECT_EQ(binomial(j, j + 1), 0) << j;
    }
    // Covers a negative row, a negative column, the first row past the table and a column past it.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {64, 1}, {10, 64}};
    for (auto [j, i] : outside)
        EXPECT_EQ(binomial(j, i), 0) << j << ", " << i;
}

struct HostileFit {
    std::string name;
    std::vector<nlPoint> points;
    int paramType;
    int degree;
    bool closed;
};

TEST(NurbsCurve, HostileFitsGiveTheEmptyCurve) {
    const nlPoint a(0, 0, 0, 1), b(1, 0, 0, 1), c(1, 1, 0, 1), d(0, 1, 0, 1);
    // Each row breaks one requirement of the fit. In the closed case {a, b, c, a} the repeated end
    // is dropped first, and the three points left are too few for degree 3, although four were
    // passed.
    const std::vector<HostileFit> cases{
        {"consecutive points coincide", {a, b, b, c, d}, 0, 3, false},
        {"all points coincide", {a, a, a, a, a}, 1, 3, false},
        {"too few points", {a, b, c}, 0, 3, false},
        {"too few after the closing point goes", {a, b, c, a}, 0, 3, true},
        {"closed, neighbours coincide", {a, b, b, c, d}, 0, 2, true},
        {"degree 0", {a, b, c}, 0, 0, false},
        {"unknown parameterisation", {a, b, c, d}, 2, 3, false},
        {"not finite", {a, b, nlPoint(std::nan(""), 0, 0, 1), d}, 0, 3, false},
        {"infinite", {a, b, nlPoint(INFINITY, 0, 0, 1), d}, 0, 3, false},
        {"no points", {}, 0, 3, false},
    };
    for (const HostileFit& h : cases) {
        std::string messages;
        nlCurve curve;
        // The fit runs inside the capture so that its message can be checked: a refusal has to be
        // reported as well as give an empty curve.
        messages = kernelMessages([&] {
            curve = nlCurve(h.points.data(), static_cast<int>(h.points.size()), h.paramType, h.degree,
                            h.closed, nullptr);
        });
        EXPECT_TRUE(curve.isEmpty()) << h.name;
        EXPECT_NE(messages.find("nlCurve"), std::string::npos) << h.name;
        // Everything on the empty curve is harmless.
        const nlPoint p = curve.evaluate(0.5);
        // The empty curve evaluates to the origin with weight 1, an ordinary finite point, so
        // callers that don't test isEmpty still compute with real numbers.
        EXPECT_EQ(p, nlPoint(0, 0, 0, 1)) << h.name;
        EXPECT_TRUE(curve.derivatives(0.5, 2)[2].isFinite()) << h.name;
        // The changing calls run on the empty curve too. None may create points or knots, which
        // the last check of the loop confirms.
        curve.refine(0.01);
        curve.insertKnot(0.5, true);
        curve.splitAt(0.5, true, true);
        nlVertexNet net;
        curve.getVertexNet(net, 0.01, false);
        curve.getVertexNet(net, 0.0, true);
        EXPECT_EQ(net.getVerts(), nullptr) << h.name;
        EXPECT_TRUE(curve.isEmpty()) << h.name;
    }
}

TEST(NurbsLinearSystem, DenseAndBandSolveAlike) {
    // A tridiagonal system solved both ways, the same bits.
    const int n = 6;
    // The band keeps three values per row, with column c of row r in slot c - r + 1. The first
    // slot of row 0 and the last of row 5 lie outside the matrix and stay 0. The right side holds
    // two systems, interleaved by row.
    std::vector<double> dense(n * n, 0.0), band(n * 3, 0.0), rhs(n * 2);
    for (int r = 0; r < n; ++r) {
        for (int c = std::max(0, r - 1); c <= std::min(n - 1, r + 1); ++c) {
            // The diagonal outweighs the rest of its row, for example 5 against 1/2 + 1/4 in row
            // 1, so elimination meets no small pivot.
            const double v = r == c ? 4.0 + r : 1.0 / (1 + r + c);
            dense[r * n + c] = v;
            band[r * 3 + (c - r + 1)] = v;
        }
        rhs[2 * r] = r, rhs[2 * r + 1] = 1.0 - r * r;
    }
    const nlLinearSystem a(n, 2, dense, rhs), b(n, 2, 1, 1, band, rhs);
    EXPECT_TRUE(a.finite());
    EXPECT_EQ(a.solution(), b.solution());
    // Multiplies the matrix back with the solution. Equality of the two solvers alone would not
    // notice an error they share.
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < 2; ++k) {
            double s = 0;
            for (int c = 0; c < n; ++c)
                s += dense[r * n + c] * a.solution()[c * 2 + k];
            EXPECT_NEAR(s, rhs[r * 2 + k], 1e-12);
        }
    // A zero pivot is no solution.
    std::vector<double> singular(4, 0.0);
    EXPECT_FALSE(nlLinearSystem(2, 1, singular, {1.0, 1.0}).finite());
}

}  // namespace
