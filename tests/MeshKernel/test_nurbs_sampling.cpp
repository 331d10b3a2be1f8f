// Curve sampling: point lists to curves and back at a spacing, with corners kept, and points along a
// segment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshKernel/NURBS/curvesampling.h"

using namespace meshkernel;

namespace {

// Compares each coordinate by itself, so the distance between two accepted points can be slightly
// more than tol.
void expectNear(const point& a, const point& b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a[0], b[0], tol) << what;
    EXPECT_NEAR(a[1], b[1], tol) << what;
    EXPECT_NEAR(a[2], b[2], tol) << what;
}

bool contains(const std::vector<point>& pts, const point& p, float tol) {
    for (const point& q : pts)
        if (dist(p, q) <= tol) return true;
    return false;
}

// Adds each comparison as 0 or 1. The corner tests use the number to catch a corner that is
// emitted by both curves meeting in it.
int countNear(const std::vector<point>& pts, const point& p, float tol) {
    int n = 0;
    for (const point& q : pts)
        n += dist(p, q) <= tol;
    return n;
}

TEST(NurbsSampling, SetBitIndices) {
    EXPECT_EQ(setBitIndices({false, true, true, false, true}), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(setBitIndices({}).empty());
}

// Segments start at the origin, so a case names just the other end.
struct SegmentCase {
    std::string name;
    point to;
    float spacing;
    bool includeEnd;
    std::vector<point> expected;
};

TEST(NurbsSampling, PointsAlongSegment) {
    const point o(0, 0, 0);
    const float third = 1.0f / 3;
    // A length of 1 at spacing 0.3 holds three whole steps, and they are stretched to 1/3 so that
    // the last one lands on the end. If the spacing exceeds the length no step fits, and
    // includeEnd decides between the start point and nothing.
    const std::vector<SegmentCase> cases{
        {"with end", {1, 0, 0}, 0.3f, true, {{0, 0, 0}, {third, 0, 0}, {2 * third, 0, 0}, {1, 0, 0}}},
        {"without end", {1, 0, 0}, 0.3f, false, {{0, 0, 0}, {third, 0, 0}, {2 * third, 0, 0}}},
        {"longer spacing, without end", {1, 0, 0}, 2.0f, false, {}},
        {"longer spacing, with end", {1, 0, 0}, 2.0f, true, {{0, 0, 0}}},
        {"zero spacing", {1, 0, 0}, 0.0f, true, {}},
        {"negative spacing", {1, 0, 0}, -1.0f, true, {}},
        {"NaN spacing", {1, 0, 0}, NAN, true, {}},
        {"zero length", {0, 0, 0}, 0.5f, true, {{0, 0, 0}}},
    };
    for (const SegmentCase& c : cases) {
        const std::vector<point> got = pointsAlongSegment(o, c.to, c.spacing, c.includeEnd);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            expectNear(got[i], c.expected[i], 1e-6f, c.name);
            EXPECT_TRUE(isFinite(got[i])) << c.name;
        }
    }
    // A tiny spacing is bounded.
    EXPECT_LE(pointsAlongSegment(o, {1, 0, 0}, 1e-12f, true).size(),
              static_cast<std::size_t>(kMaxSamples) + 1);
}

TEST(NurbsSampling, ByParameterSkipsRepeatsAndCoversShortCounts) {
    // All 20 samples fall on the same spot. Repeats are dropped as they come, so a single point is
    // left.
    const auto same = curveFromControlPoints({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    EXPECT_EQ(sampleCurveByParameter(*same, 20).size(), 1u);
    const auto line = curveFromControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // Counts below 2 leave no interval to divide, and the start point alone is returned, also for
    // negative counts.
    for (int count : {-3, 0, 1}) {
        const auto s = sampleCurveByParameter(*line, count);
        ASSERT_EQ(s.size(), 1u) << count;
        expectNear(s[0], {0, 0, 0}, 0);
    }
    EXPECT_EQ(sampleCurveByParameter(*line, 5).size(), 5u);
    EXPECT_TRUE(sampleCurveByParameter(nlCurve(), 5).empty());
    // Two points are too few for the curve. The result is still a valid pointer, to an empty
    // curve, so it can be used without a null check.
    EXPECT_TRUE(curveFromControlPoints({{0, 0, 0}, {1, 0, 0}})->isEmpty());
}

TEST(NurbsSampling, ResamplingGivesAtLeastEightPointsAndSpacingGuards) {
    // The points span about 0.03, far less than the spacing of 0.5, so the spacing alone would
    // give little more than the ends and the minimum of eight samples decides.
    const std::vector<point> pts{{0, 0, 0}, {0.01f, 0.01f, 0}, {0.02f, 0, 0}, {0.03f, 0.01f, 0}};
    const auto s = resampleCurveOverPoints(pts, 0.5f);
    ASSERT_GE(s.size(), 8u);
    expectNear(s.front(), pts.front(), 1e-6f);
    expectNear(s.back(), pts.back(), 1e-5f);
    // An unusable spacing gives an empty list, including infinity, which a plain test for values
    // above 0 would let through.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_TRUE(resampleCurveOverPoints(pts, bad).empty()) << bad;
    // A long curve at a tiny spacing: the count is bounded.
    EXPECT_LE(resampleCurveOverPoints({{0, 0, 0}, {100, 0, 0}, {200, 50, 0}, {300, 0, 0}}, 1e-6f).size(),
              static_cast<std::size_t>(kMaxSamples));

    const std::vector<point> P{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    const std::vector<point> T{{1, 1, 0}, {1, 0, 0}, {1, -1, 0}};
    const auto t = resampleCurveThroughPoints(P, T, false, 0.05f);
    ASSERT_GE(t.size(), 8u);
    expectNear(t.front(), P.front(), 1e-6f);
    expectNear(t.back(), P.back(), 1e-4f);
    const auto closed = curveFromPointsAndTangents(P, T, true);
    expectNear(point(static_cast<float>(closed->evaluate(1).x()), 0, 0), {0, 0, 0}, 1e-6f);
    // Three points make two cubic pieces that share their joint, so the net has 2 * 3 + 1 = 7
    // control points. The closed curve needs a further piece back to the start.
    EXPECT_EQ(curveFromPointsAndTangents(P, T, false)->getNumCtrlPts(), 7);
}

struct CornerCase {
    std::string name;
    std::vector<point> points;
    std::vector<bool> corners;
    bool closed;
    std::vector<point> through;  // points the fitted curves pass through
    std::vector<point> once;     // corners emitted exactly once
    bool empty;
};

const std::vector<point> kOpen5{{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 0.5f, 0}, {4, 0, 0}};
const std::vector<point> kRing6{{1, 0, 0},  {0.5f, 0.87f, 0},   {-0.5f, 0.87f, 0},
                                {-1, 0, 0}, {-0.5f, -0.87f, 0}, {0.5f, -0.87f, 0}};

TEST(NurbsSampling, CornerRuns) {
    // An empty corner list means no corners. Three points can't carry the requested degree 3, so
    // that case passes only if the degree is lowered. In the case of repeated points the flag sits
    // on the second copy of a point, and the corner must survive when the copies are merged.
    const std::vector<CornerCase> cases{
        {"open, corner 2", kOpen5, {false, false, true, false, false}, false, kOpen5, {kOpen5[2]}, false},
        {"closed, corners 0 and 3",
         kRing6,
         {true, false, false, true, false, false},
         true,
         kRing6,
         {kRing6[3]},
         false},
        {"closed, corner 2",
         {kRing6.begin(), kRing6.begin() + 5},
         {false, false, true, false, false},
         true,
         {kRing6.begin(), kRing6.begin() + 5},
         {},
         false},
        {"open, no corner", kOpen5, {}, false, kOpen5, {kOpen5[0], kOpen5[4]}, false},
        {"open, degree lowered",
         {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
         {},
         false,
         {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
         {},
         false},
        {"one point", {{1, 1, 1}}, {true}, false, {}, {}, true},
        {"open, repeated points",
         {kOpen5[0], kOpen5[1], kOpen5[1], kOpen5[2], kOpen5[2], kOpen5[3], kOpen5[4]},
         {false, false, false, false, true, false, false},
         false,
         kOpen5,
         {kOpen5[2]},
         false},
        {"closed, repeated closing point",
         {kRing6[0], kRing6[1], kRing6[2], kRing6[3], kRing6[0]},
         {},
         true,
         {kRing6[0], kRing6[1], kRing6[2], kRing6[3]},
         {},
         false},
    };
    for (const CornerCase& c : cases) {
        const std::vector<point> out = sampleCurveWithCorners(c.points, c.corners, 3, 0.05f, c.closed, false);
        // The empty case has to leave the loop here, as the checks that follow expect at least
        // eight samples.
        if (c.empty) {
            EXPECT_TRUE(out.empty()) << c.name;
            continue;
        }
        ASSERT_GE(out.size(), 8u) << c.name;
        for (const point& p : out)
            ASSERT_TRUE(isFinite(p)) << c.name;
        // The fits pass through every point; the samples come within the spacing of each.
        for (const point& p : c.through)
            EXPECT_TRUE(contains(out, p, 0.05f)) << c.name;
        for (const point& p : c.once)
            EXPECT_EQ(countNear(out, p, 1e-4f), 1) << c.name;
        // Neighbouring samples must be more than a tenth of the spacing apart: 0.05 * 0.05 * 0.01
        // is the square of 0.005. This catches near duplicates where two runs are joined.
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_GT(dist2(out[i], out[i - 1]), 0.05f * 0.05f * 0.01f) << c.name;
    }
    // The corner bends: around corner 2 the two fitted curves meet at an angle, the single fit does not.
    auto turnAt = [](const std::vector<point>& out, const point& corner) {
        // Leaves out the first and last sample because the turn needs a neighbour on each side.
        // The result is the cosine of the angle between the steps into and out of the corner.
        for (std::size_t i = 1; i + 1 < out.size(); ++i)
            if (dist(out[i], corner) < 1e-4f)
                return dot(normalized(out[i] - out[i - 1]), normalized(out[i + 1] - out[i]));
        // No cosine reaches 2, so a corner missing from the samples fails the check below instead
        // of passing as a sharp bend.
        return 2.0f;
    };
    const auto cornered =
        sampleCurveWithCorners(kOpen5, {false, false, true, false, false}, 3, 0.05f, false, false);
    // A cosine below 0.9 is a turn of more than about 25 degrees, far beyond what neighbouring
    // samples of a smooth curve show at this spacing.
    EXPECT_LT(turnAt(cornered, kOpen5[2]), 0.9f);
    // Simplified output keeps the ends.
    const auto simple =
        sampleCurveWithCorners(kOpen5, {false, false, true, false, false}, 3, 0.05f, false, true);
    ASSERT_FALSE(simple.empty());
    expectNear(simple.front(), kOpen5.front(), 1e-5f);
    expectNear(simple.back(), kOpen5.back(), 1e-4f);
    for (float bad : {0.0f, NAN})
        EXPECT_TRUE(sampleCurveWithCorners(kOpen5, {}, 3, bad, false, false).empty());
    // All points coincide: nothing to fit.
    EXPECT_TRUE(sampleCurveWithCorners({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {}, 3, 0.1f, false, false).empty());
}

}  // namespace
