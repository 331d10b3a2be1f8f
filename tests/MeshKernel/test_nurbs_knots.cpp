// Knot vectors, control-point nets, vertex nets and the pointer list of the NURBS library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/NURBS/nlContainers.h"
#include "MeshKernel/NURBS/nlKnots.h"

using namespace meshkernel;

namespace {

// Nine knots of degree 3 belong to five control points. The spans with length are [0, 0.5) at
// index 3 and [0.5, 1] at index 4.
const std::vector<double> kCubic{0, 0, 0, 0, 0.5, 1, 1, 1, 1};

struct SpanCase {
    double u;
    int span;
};

// The end value 1 belongs to the last span with length, index 4, and not to one of the empty spans
// among the repeated end knots. Values past the end, such as 1.2, are treated like the end.
TEST(NurbsKnotVector, FindSpanOnTheClampedCubic) {
    const nlKnotVector K(kCubic, 3, true);
    for (const SpanCase& c : std::vector<SpanCase>{{0, 3}, {0.25, 3}, {0.5, 4}, {1, 4}, {1.2, 4}, {0.75, 4}})
        EXPECT_EQ(K.findSpan(c.u), c.span) << "u = " << c.u;
    // Below the first knot and NaN there is no span; evaluation then reads the first one.
    EXPECT_EQ(K.findSpan(-0.5), 0);
    EXPECT_EQ(K.findSpan(std::nan("")), 0);
    // findSpan answers 0 below the range, an empty span here. evalSpan gives 3 instead, the first
    // span with length, so the basis recurrence does not divide by a zero knot difference.
    EXPECT_EQ(K.evalSpan(-0.5), 3);
    // A single knot encloses no span; the answer is 0 even for the knot itself.
    EXPECT_EQ(nlKnotVector(std::vector<double>{2.0}, 0, true).findSpan(2.0), 0);
}

// The span search as plainly stated: a forward scan, or a backward one at the last knot.
int linearSpan(const std::vector<double>& U, double u) {
    const int m = static_cast<int>(U.size());
    if (m <= 1) return 0;
    // Values beyond the last knot become the last knot and then take the backward branch below.
    if (u > U[m - 1]) u = U[m - 1];
    // NaN is sent through the forward scan on purpose: each comparison with it fails, found stays
    // 0, and that is the expected answer.
    if (u < U[m - 1] || std::isnan(u)) {
        int found = 0;
        for (int i = 0; i <= m - 2; ++i)
            if (U[i] <= u && u < U[i + 1]) found = i;
        return found;
    }
    // At the last knot the half-open test is turned round to (U[i], U[i + 1]]. For the cubic above
    // and u = 1 it passes the empty spans and stops at i = 4, where 0.5 < 1 <= 1.
    for (int i = 0; i <= m - 2; ++i)
        if (U[i] < u && u <= U[i + 1]) return i;
    // Reached when all knots are equal, so that no span has any length.
    return 0;
}

TEST(NurbsKnotVector, BisectionFindsTheSpansOfTheLinearScan) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> step(0, 3);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<double> U;
        // Steps are multiples of 0.25, which add without rounding, so a step of 0 and equal knots
        // are exactly equal. The vectors have 4 to 23 knots.
        double t = 0;
        for (int i = 0; i < 4 + trial % 20; ++i) {
            U.push_back(t);
            t += step(rng) * 0.25;  // repeated knots where the step is 0
        }
        const nlKnotVector K(U, 2, true);
        // Starts with one probe on each side of the range and NaN. The loop then adds, for each
        // knot, the knot itself, a value inside the span that follows and the closest double
        // below, where an off-by-one in the bisection would show.
        std::vector<double> probes{-1.0, U.back() + 1, std::nan("")};
        for (double k : U)
            probes.insert(probes.end(), {k, k + 0.1, std::nextafter(k, -10.0)});
        for (double u : probes)
            EXPECT_EQ(K.findSpan(u), linearSpan(U, u)) << "trial " << trial << " u " << u;
    }
}

TEST(NurbsKnotVector, ClampedEndsAreExactAndTheUnclampedSchemeRunsAtTheEnd) {
    // The last argument is the clamped flag. With it set the ends are compared exactly, 1 and
    // zeros; without it the recurrence is run at the last knot as well, and the result is only
    // close to that.
    const nlKnotVector clamped(kCubic, 3, true), open(kCubic, 3, false);
    EXPECT_EQ(clamped.basisFunctions(0.0), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(clamped.basisFunctions(1.0), (std::vector<double>{0, 0, 0, 1}));
    const std::vector<double> N = open.basisFunctions(1.0);
    ASSERT_EQ(N.size(), 4u);
    double sum = 0;
    for (double v : N)
        sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(N[3], 1.0, 1e-12);
    // Below the first knot: finite values from the first span.
    for (double v : clamped.basisFunctions(-0.25))
        EXPECT_TRUE(std::isfinite(v));
}

struct KnotCase {
    std::string name;
    nlKnotVector knots;
    std::vector<double> expected;
};

TEST(NurbsKnotVector, UniformAndAveragedConstructors) {
    // For four points of degree 2 the one inner knot is the mean of the two inner parameters, (0.2
    // + 0.7) / 2 = 0.45.
    const double params[] = {0, 0.2, 0.7, 1};
    // Ten uniform knots of degree 3 use eight for the ends, so two are left to cut the range at
    // 1/3 and 2/3. Five knots can't hold both ends, and the expected vector has just its front
    // filled up with zeros.
    const std::vector<KnotCase> cases{
        {"uniform 8", nlKnotVector(0.0, 1.0, 8, 3), {0, 0, 0, 0, 1, 1, 1, 1}},
        {"uniform 10", nlKnotVector(0.0, 1.0, 10, 3), {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1}},
        {"averaged", nlKnotVector(4, 2, params), {0, 0, 0, 0.45, 1, 1, 1}},
        // Out of the constructors' range: finite clamped vectors instead of a division by zero.
        {"uniform too short", nlKnotVector(0.0, 1.0, 5, 3), {0, 0, 0, 1, 1}},
        {"averaged degree 0", nlKnotVector(4, 0, params), {0, 0.2, 0.7, 1, 1}},
    };
    for (const KnotCase& c : cases) {
        // The sizes must agree before the loop reads knots by the index of the expected values.
        ASSERT_EQ(c.knots.getNumKnots(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(c.knots.getKnot(static_cast<int>(i)), c.expected[i], 1e-15)
                << c.name << " knot " << i;
        EXPECT_TRUE(c.knots.isClamped()) << c.name;
    }
}

TEST(NurbsKnotVector, SpansMultiplicityInsertionAndTrim) {
    // Both ends have multiplicity 3, as degree 2 requires, and 0.5 is a double knot, so the spans
    // with length sit at 2 and 4 with an empty one between them.
    nlKnotVector K(std::vector<double>{0, 0, 0, 0.5, 0.5, 1, 1, 1}, 2, true);
    EXPECT_EQ(K.multiplicity(0.5), 2);
    EXPECT_EQ(K.multiplicity(0.3), 0);
    EXPECT_EQ(K.getNumSpans(), 2);
    EXPECT_EQ(K.firstSpan(), 2);
    EXPECT_EQ(K.nextSpan(2), 4);
    // After the last span nextSpan returns 0. A loop over the spans can stop on that, because the
    // first real span of this vector is at 2.
    EXPECT_EQ(K.nextSpan(4), 0);
    EXPECT_EQ(K.prevSpan(4), 2);
    K.insertKnot(0.25, 2);
    EXPECT_EQ(K.knots(), (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 1, 1, 1}));
    // Trimming keeps the result clamped. At 0.5 the knot is there twice but an end of degree 2
    // needs it three times, so head and tail each get one more copy.
    nlKnotVector head = K, tail = K;
    head.trim(0.5, false);
    tail.trim(0.5, true);
    EXPECT_EQ(head.knots(), (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.5}));
    EXPECT_EQ(tail.knots(), (std::vector<double>{0.5, 0.5, 0.5, 1, 1, 1}));
    // Maps the range 0.5 to 1 onto 0 to 1; repeated knots must stay exactly equal.
    tail.normalize(0, 1);
    EXPECT_EQ(tail.knots(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
}

// Random clamped vectors: the functions sum to one and the derivatives match central differences.
TEST(NurbsKnotVector, BasisSumsToOneAndDerivativesMatchDifferences) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        // Degrees run from 1 to 4 and inner knots from 2 to 6 in number. The inner knots stay
        // between 0.05 and 0.95, so they never add to the p + 1 copies at the ends.
        const int p = 1 + trial % 4, inner = 2 + trial % 5;
        std::vector<double> knots(static_cast<std::size_t>(p) + 1, 0.0);
        std::vector<double> mids;
        for (int i = 0; i < inner; ++i)
            mids.push_back(0.05 + 0.9 * uni(rng));
        std::sort(mids.begin(), mids.end());
        knots.insert(knots.end(), mids.begin(), mids.end());
        knots.insert(knots.end(), static_cast<std::size_t>(p) + 1, 1.0);
        const nlKnotVector K(knots, p, true);
        for (int k = 0; k < 10; ++k) {
            const double u = 0.02 + 0.96 * uni(rng);
            const auto N = K.basisFunctions(u);
            double sum = 0;
            for (double v : N)
                sum += v;
            EXPECT_NEAR(sum, 1.0, 1e-12);
            // Asks for one order more than the degree, to see that the extra row is filled with
            // zeros.
            const auto D = K.basisDerivatives(u, p + 1);
            const double h = 1e-6;
            const int s = K.findSpan(u);
            // Entry j means a different basis function in another span. If the step of h crosses a
            // knot, lo and hi can't be subtracted from each other, so that sample is left out.
            if (K.findSpan(u - h) != s || K.findSpan(u + h) != s) continue;
            const auto lo = K.basisFunctions(u - h), hi = K.basisFunctions(u + h);
            // Row 0 holds the values and row 1 the first derivatives. Random knots can lie close
            // together and make derivatives large, so the tolerance grows with them. Order p + 1
            // of a polynomial of degree p is exactly 0.
            for (int j = 0; j <= p; ++j) {
                EXPECT_NEAR(D[0][j], N[j], 1e-12);
                EXPECT_NEAR(D[1][j], (hi[j] - lo[j]) / (2 * h), 1e-4 * (1 + std::fabs(D[1][j])));
                EXPECT_EQ(D[p + 1][j], 0.0);
            }
        }
    }
}

nlCtrlPoint cp(double x, double y, double z) {
    return nlPoint(x, y, z, 1.0);
}

TEST(NurbsNets, SelectionExtremesAndChordDeviation) {
    // The z values 0, 5, -1 and 2 put the extremes at inner points, so looking at the ends alone
    // would not find them.
    nlCtrlPointNetCurve net(std::vector<nlCtrlPoint>{cp(0, 0, 0), cp(1, 1, 5), cp(2, 0, -1), cp(3, 0, 2)});
    net.getPt(1)->setSel(true);
    net.getPt(3)->setSel(true);
    // The first entry is the number of selected points and their indices follow: two points, 1 and
    // 3. Callers must not read entry 0 as an index.
    EXPECT_EQ(net.getSelIdx(), (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_EQ(net.getNumSel(), 2u);
    EXPECT_EQ(net.getPt(4), nullptr);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const nlTransform I(identity);
    EXPECT_EQ(net.getMaxXformZ(I), 5.0);
    EXPECT_EQ(net.getMinXformZ(I), -1.0);
    const nlCtrlPointNetCurve empty;
    // With no points the results are fixed values: 0 for the maximum and the largest float,
    // widened to double, for the minimum.
    EXPECT_EQ(empty.getMaxXformZ(I), 0.0);
    EXPECT_EQ(empty.getMinXformZ(I), 3.4028234663852886e38);

    const nlPoint a(0, 0, 0, 1), b(1, 1, 0, 1), c(2, 0, 0, 1), d(3, 4, 0, 1);
    const nlPoint* line[] = {&a, &b, &c};
    EXPECT_DOUBLE_EQ(maxChordDeviation(line, 3), 1.0);
    // The chord from a back to a has no length and so no direction. The deviation then is the
    // distance from that point, 5 for (3, 4), instead of a division by zero.
    const nlPoint* loop[] = {&a, &d, &a};
    EXPECT_DOUBLE_EQ(maxChordDeviation(loop, 3), 5.0);
    // Two points are just the chord, with nothing in between to deviate.
    EXPECT_EQ(maxChordDeviation(line, 2), 0.0);
    // An inner point has two neighbours and an end point has one, so the caller provides room for
    // two and reads as many as the return value says.
    const nlCtrlPoint* out[2];
    EXPECT_EQ(net.getCnctPts(0, out), 1);
    EXPECT_EQ(net.getCnctPts(2, out), 2);
}

// The nets below number their points by x, so the list of x values shows which points survived and
// in which order.
std::vector<double> xs(const nlCtrlPointNet& net) {
    std::vector<double> out;
    for (uint32_t i = 0; i < net.getNumPts(); ++i)
        out.push_back(net.getPts()[i].x());
    return out;
}

TEST(NurbsNets, ReplaceGrowShrinkAndTrim) {
    auto make = [] {
        std::vector<nlCtrlPoint> pts;
        for (int i = 0; i < 6; ++i)
            pts.push_back(cp(i, 0, 0));
        return nlCtrlPointNetCurve(pts);
    };
    const nlCtrlPoint two[] = {cp(10, 0, 0), cp(11, 0, 0)};
    // The n new points take the place of m old ones from pos on. For {1, 1, 3} the value 10
    // replaces 1, 2 and 3, then 4 and 5 move forward, and the last two slots still hold 4 and 5.
    struct ReplaceCase {
        uint32_t n, pos, m;
        std::vector<double> expected;
    };
    // The array keeps its size: more points push the tail out, fewer pull it in (the end repeats).
    for (const ReplaceCase& c : std::vector<ReplaceCase>{{2, 1, 1, {0, 10, 11, 2, 3, 4}},
                                                         {2, 1, 2, {0, 10, 11, 3, 4, 5}},
                                                         {1, 1, 3, {0, 10, 4, 5, 4, 5}},
                                                         {2, 5, 1, {0, 1, 2, 3, 4, 5}}}) {
        nlCtrlPointNetCurve net = make();
        // In the last case two points at position 5 would run past the sixth slot, so the call
        // must change nothing.
        net.replacePts(two, c.n, c.pos, c.m);
        EXPECT_EQ(xs(net), c.expected) << c.n << " at " << c.pos << " for " << c.m;
    }
    nlCtrlPointNetCurve net = make();
    // The selection is set before the array grows, to check that the existing points move with
    // their flags and not just their coordinates.
    net.getPt(5)->setSel(true);
    net.appendPts(two, 2);
    EXPECT_EQ(xs(net), (std::vector<double>{0, 1, 2, 3, 4, 5, 10, 11}));
    EXPECT_TRUE(net.isSel(5));
    net.shrinkPts(3);
    EXPECT_EQ(xs(net), (std::vector<double>{0, 1, 2, 3, 4}));
    nlCtrlPointNetCurve head = net, tail = net;
    // Point 2 belongs to both parts: the head ends with it and the tail starts with it.
    head.trimPts(2, false);
    tail.trimPts(2, true);
    EXPECT_EQ(xs(head), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(xs(tail), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(nlCtrlPointNetCurve().appendPt(), nullptr);
}

TEST(NurbsNets, SurfaceNetGrowsRowsAndColumns) {
    std::vector<nlCtrlPoint> pts;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            pts.push_back(cp(r, c, 0));
    nlCtrlPointNetSurface net(pts, 2, 3);
    // The points are stored by rows, so a new column moves each row after the first: the point at
    // row 1, column 2 goes from index 1 * 3 + 2 = 5 to 1 * 4 + 2 = 6. Reading it through at checks
    // that it was moved.
    net.addCols(1, true);
    EXPECT_EQ(net.getNumCols(), 4u);
    EXPECT_EQ(net.at(1, 2).y(), 2.0);
    EXPECT_EQ(net.at(1, 0).x(), 1.0);
    net.addRows(1, true);
    EXPECT_EQ(net.getNumPts(), 12u);
    testing::internal::CaptureStdout();
    const nlCtrlPoint* out[4];
    EXPECT_EQ(net.getCnctPts(0, out), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Doh! NLCtrlPointNetSurface::getCnctPts hasn't been finished, and you are calling it!\n");
}

TEST(NurbsVertexNet, PlanarGridNormalsAndZeroSums) {
    const std::vector<nlCtrlPoint> grid{cp(0, 0, 0), cp(0, 1, 0), cp(1, 0, 0), cp(1, 1, 0)};
    nlVertexNet net;
    // Columns run along y and rows along x. The row direction crossed with the column direction
    // gives +z, so swapping the two would flip the normals.
    net.setFromGrid(grid.data(), 2, 2);
    for (int i = 0; i < 4; ++i) {
        const nlVector& n = net.getVerts()[i].normal;
        EXPECT_NEAR(n.x, 0, 1e-12);
        EXPECT_NEAR(n.y, 0, 1e-12);
        EXPECT_NEAR(n.z, 1, 1e-12);
    }
    // A single row has no quadrant: zero normals, never NaN.
    net.setFromGrid(grid.data(), 1, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(net.getVerts()[i].normal.length(), 0.0);
    // A pole: all points of a row coincide.
    const std::vector<nlCtrlPoint> pole{cp(0, 0, 0), cp(0, 0, 0), cp(1, 0, 0), cp(1, 1, 0)};
    // The first row has no extent, so a cross product there is zero and normalising it without a
    // check would give NaN. The test asks just for numbers, not for a particular normal.
    net.setFromGrid(pole.data(), 2, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(std::isnan(net.getVerts()[i].normal.x));
}

TEST(NurbsPtrList, OperationsKeepCursorAndFirst) {
    // The items live on the stack, so they are added with false as the ownership flag; the list
    // must not delete them.
    int a = 1, b = 2, c = 3, d = 4, e = 5;
    ptrList<int> list;
    EXPECT_EQ(list.indexOf(&a), 0xffffffffu);
    EXPECT_EQ(list.count(), 0u);
    // On an empty list there is no cursor, and both calls must return without following it.
    list.removeCurrent();
    list.deleteAfterCurrent();
    struct Step {
        std::string name;
        std::function<void()> run;
        int* cursor;
        int* first;
        std::vector<int*> order;
    };
    // The steps build on each other: each expected order starts from the one before, so a step
    // can't be moved or dropped alone. Removing the first item while the cursor is elsewhere keeps
    // the cursor, and removing the item at the cursor at the end moves it back to the previous
    // one.
    const std::vector<Step> steps{
        {"append a", [&] { list.append(&a, false); }, &a, &a, {&a}},
        {"append b", [&] { list.append(&b, false); }, &b, &a, {&a, &b}},
        {"insertAt 0", [&] { list.insertAt(&c, 0, false); }, &c, &c, {&c, &a, &b}},
        {"moveBefore b a", [&] { list.moveBefore(&b, &a); }, &b, &c, {&c, &b, &a}},
        {"moveBefore behind the cursor", [&] { list.moveBefore(&a, &c); }, &b, &c, {&c, &b, &a}},
        {"insertBefore absent", [&] { list.insertBefore(&d, false); }, &d, &c, {&c, &b, &a, &d}},
        {"moveTo d 0", [&] { list.moveTo(&d, 0); }, &d, &d, {&d, &c, &b, &a}},
        {"remove first and cursor", [&] { list.remove(&d); }, &c, &c, {&c, &b, &a}},
        {"insertAt past the end", [&] { list.insertAt(&e, 10, false); }, &e, &c, {&c, &b, &a, &e}},
        {"remove first, cursor elsewhere", [&] { list.remove(&c); }, &e, &b, {&b, &a, &e}},
        {"removeCurrent at the end", [&] { list.removeCurrent(); }, &a, &b, {&b, &a}},
        {"append c", [&] { list.append(&c, false); }, &c, &b, {&b, &a, &c}},
    };
    for (const Step& s : steps) {
        s.run();
        // The item checks below read through the cursor, so a null cursor has to end the test
        // here.
        ASSERT_NE(list.current(), nullptr) << s.name;
        EXPECT_EQ(list.current()->item, s.cursor) << s.name;
        EXPECT_EQ(list.first()->item, s.first) << s.name;
        EXPECT_EQ(list.first()->prev, nullptr) << s.name;
        EXPECT_EQ(list.count(), s.order.size()) << s.name;
        for (std::size_t i = 0; i < s.order.size(); ++i)
            EXPECT_EQ(list.indexOf(s.order[i]), i) << s.name;
    }
    // For an absent item in a filled list indexOf returns the count, 3 here, and not the
    // 0xffffffff of the empty list. Comparing with one of the two does not tell whether an item is
    // there; contains does.
    EXPECT_EQ(list.indexOf(&d), 3u);
    EXPECT_TRUE(list.contains(&a));
    EXPECT_FALSE(list.contains(&d));
    list.clear();
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.current(), nullptr);
}

TEST(NurbsPtrList, OwnedItemsAreDestroyed) {
    // Counts living objects through a reference to the test's counter, so a leak leaves it above 0
    // and a double deletion takes it below.
    struct Counted {
        explicit Counted(int& n) : n(n) { ++n; }
        ~Counted() { --n; }
        int& n;
    };
    int alive = 0;
    {
        ptrList<Counted> list;
        list.append(new Counted(alive), true);
        list.append(new Counted(alive), true);
        // The new object exists before the old one goes: the count rises to 3 and must be back at
        // 2 once the replaced item has been deleted.
        list.replaceCurrent(new Counted(alive), true);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
