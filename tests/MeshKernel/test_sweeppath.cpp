// Sweep paths: corner rounding, per-segment fits, the fallback cubic, and the frames read along the path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshKernel/NURBS/SweepPath.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

// Builds sweep paths from small polylines and checks both outcomes of the constructor: a chain of
// sampled segments, where fallbackCurve() is null, or a single cubic from end to end, where it is
// not. Each test constructs a path and then reads its stored results, or has samplePoints and
// sampleFrames fill vectors that it passes in. Several tests share the right-angled polyline
// below, whose corner at (10, 0, 0) gives fillet points that can be worked out by hand. The last
// test feeds in empty, repeated and coincident points and expects finite output.
const std::vector<point> kL{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
// One direction per point of kL, perpendicular to both legs because the polyline lies in the plane
// z = 0.
const std::vector<point> kUp(3, point(0, 0, 1));

// The tolerance applies to each coordinate separately, not to the distance, and a tolerance of 0
// demands equal values.
void expectNear(const point& a, const point& b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a[0], b[0], tol) << what;
    EXPECT_NEAR(a[1], b[1], tol) << what;
    EXPECT_NEAR(a[2], b[2], tol) << what;
}

float angleBetween(const point& a, const point& b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp keeps nearly parallel vectors at angle 0.
    return std::acos(std::clamp(dot(normalized(a), normalized(b)), -1.0f, 1.0f));
}

TEST(SweepPath, LShapeGetsAFilletOfThreeSegments) {
    const SweepPath path(kL, kUp, 3, 0.025f, true, 3.0f, 2.5f, 0.0f, true, false);
    ASSERT_EQ(path.fallbackCurve(), nullptr);
    const auto& R = path.roundedPoints();
    ASSERT_EQ(R.size(), 5u);
    expectNear(R[1], {7, 0, 0}, 1e-5f, "entry");
    expectNear(R[3], {10, 3, 0}, 1e-5f, "exit");
    // The middle of the arc lies r(1 - sin 45°)/cos 45° from the corner of a right angle: for r =
    // 3 that is about 1.243.
    EXPECT_NEAR(dist(R[2], kL[1]), 3 * (1 - std::sin(M_PI / 4)) / std::cos(M_PI / 4), 1e-4);
    // The middle of the arc is the one point that is not a breakpoint, so the four others bound
    // three segments: leg, arc, leg.
    EXPECT_EQ(path.breakpoints(), (std::vector<bool>{true, true, false, true, true}));
    // Three segments give four entries, since the index of the last sample closes the list.
    ASSERT_EQ(path.segmentStarts().size(), 4u);
    EXPECT_EQ(path.segmentStarts().back(), static_cast<int>(path.samples().size()) - 1);
    expectNear(path.samples().front(), kL.front(), 1e-6f);
    expectNear(path.samples().back(), kL.back(), 1e-4f);  // the last parameter is summed in floats
    EXPECT_EQ(path.normalizedArcLength().front(), 0.0f);
    EXPECT_NEAR(path.normalizedArcLength().back(), 1.0f, 1e-6f);
    for (std::size_t i = 1; i < path.samples().size(); ++i)
        EXPECT_LE(dist(path.samples()[i], path.samples()[i - 1]),
                  0.025f * 1.5f);  // even in parameter, not quite in length
    for (const point& t : path.sampleTangents())
        EXPECT_NEAR(len(t), 1.0f, 1e-5f);
}

TEST(SweepPath, TightFilletFallsBackToTheEndToEndCubic) {
    const std::vector<point> dirs{{0, 0, 2}, {0, 1, 0}, {1, 0, 1}};
    // Only the eighth argument differs from the path built at the end of this test: 10 gives up
    // the fillet, 1 keeps it.
    const SweepPath path(kL, dirs, 3, 0.025f, true, 3.0f, 2.5f, 10.0f, false, false);
    ASSERT_NE(path.fallbackCurve(), nullptr);
    EXPECT_TRUE(path.roundedPoints().empty());
    // Just the first and last directions survive. The first has length 2 and is compared with
    // tolerance 0, so it must come back without being normalized.
    ASSERT_EQ(path.frameDirections().size(), 2u);
    expectNear(path.frameDirections()[0], dirs[0], 0);
    expectNear(path.frameDirections()[1], dirs[2], 0);
    std::vector<point> pts;
    path.samplePoints(pts);
    // The fallback yields 50 points whatever the step: here with 0.025, and in the two-point test
    // with 0.05.
    ASSERT_EQ(pts.size(), 50u);
    expectNear(pts.front(), kL.front(), 1e-6f);
    expectNear(pts.back(), kL.back(), 1e-5f);
    // A generous radius keeps the fillet.
    const SweepPath kept(kL, dirs, 3, 0.025f, true, 3.0f, 2.5f, 1.0f, false, false);
    EXPECT_EQ(kept.fallbackCurve(), nullptr);
}

TEST(SweepPath, TwoPointPaths) {
    const std::vector<point> seg{{0, 0, 0}, {4, 2, 0}};
    const std::vector<point> up(2, point(0, 0, 1));
    const SweepPath plain(seg, up, 3, 0.05f, false, 3.0f, 2.5f, 0.0f, true, false);
    ASSERT_NE(plain.fallbackCurve(), nullptr);
    std::vector<point> pts;
    plain.samplePoints(pts);
    ASSERT_EQ(pts.size(), 50u);
    // The segment starts at the origin, so the length of the cross product with its unit direction
    // is the distance of p from the line.
    for (const point& p : pts)
        EXPECT_NEAR(len(cross(p, normalized(seg[1]))), 0.0f, 1e-5f);
    expectNear(pts.back(), seg[1], 1e-5f);

    const SweepPath rounded(seg, up, 3, 0.05f, true, 3.0f, 2.5f, 0.0f, false, false);
    ASSERT_EQ(rounded.fallbackCurve(), nullptr);
    EXPECT_EQ(rounded.segmentStarts().size(), 2u);
    EXPECT_GE(rounded.samples().size(), 3u);
    // The length is sqrt(20), about 4.47, so a step of 0.05 requires at least 90 samples.
    EXPECT_GE(rounded.samples().size(), static_cast<std::size_t>(std::ceil(len(seg[1]) / 0.05f)));
}

TEST(SweepPath, FramesAreUnitPerpendicularAndTwistTowardsTheLastDirection) {
    const float s = std::sqrt(0.5f);
    // The last direction is perpendicular to the final leg along y and 45 degrees away from the
    // first, so it can be reached by turning about the tangent alone.
    const std::vector<point> dirs{{0, 0, 1}, {0, 0, 1}, {s, 0, s}};
    for (bool round : {true, false}) {
        const SweepPath path(kL, dirs, 3, 0.025f, round, 3.0f, 2.5f, 0.0f, true, false);
        std::vector<point> P, T, F;
        path.sampleFrames(0.025f, P, T, F);
        ASSERT_GT(P.size(), 100u);
        ASSERT_EQ(T.size(), P.size());
        ASSERT_EQ(F.size(), P.size());
        for (std::size_t i = 0; i < P.size(); ++i) {
            ASSERT_NEAR(len(T[i]), 1.0f, 1e-5f) << i;
            ASSERT_NEAR(len(F[i]), 1.0f, 1e-5f) << i;
            ASSERT_NEAR(dot(T[i], F[i]), 0.0f, 1e-5f) << i;
        }
        expectNear(F.front(), {0, 0, 1}, 1e-6f);
        // The transported frame stays (0, 0, 1) in the plane; the twist of 45 degrees stops one step short.
        const point target(s, 0, s);
        const float total = static_cast<float>(M_PI / 4);
        // Frame i of n has turned by total * i / n, so the last one, i = n - 1, still lacks total
        // / n; with 800 frames that is about 0.001 radians.
        EXPECT_NEAR(angleBetween(F.back(), target), total / static_cast<float>(F.size()), 1e-4f);
        // F.size() / 2 is an integer division matching the index of the frame, while the product
        // with total is a float, so the fraction is not truncated: for 801 frames it is 400/801 of
        // 45 degrees.
        EXPECT_NEAR(angleBetween(F[F.size() / 2], {0, 0, 1}), total * (F.size() / 2) / F.size(), 1e-3f);
    }
}

TEST(SweepPath, ShortPathStillTakesElevenSamples) {
    // A length of 0.1 holds only four steps of 0.025, so the count of 11 comes from a minimum and
    // not from the step.
    const SweepPath path({{0, 0, 0}, {0.1f, 0, 0}}, std::vector<point>(2, point(0, 1, 0)), 3, 0.025f, false,
                         3.0f, 2.5f, 0.0f, true, false);
    std::vector<point> P, T, F;
    path.sampleFrames(0.025f, P, T, F);
    EXPECT_EQ(P.size(), 11u);
}

TEST(SweepPath, CleanupKeepsLongPathsAndUndoesShortOnes) {
    // A zig-zag with a doubled point and a stray point back along the start: cleaned to more than 4 points.
    const std::vector<point> zig{{0, 0, 0},     {2, 0, 0}, {1, 0.1f, 0}, {4, 1, 0},
                                 {4.05f, 1, 0}, {6, 0, 0}, {8, 1, 0},    {10, 0, 0}};
    const SweepPath kept(zig, std::vector<point>(zig.size(), point(0, 0, 1)), 3, 0.025f, true, 1.0f, 2.5f,
                         0.0f, true, true);
    EXPECT_TRUE(kept.cleanupKept());
    // With three points the L is too short for the cleanup to stand; the five rounded points are
    // the same number as without cleanup.
    const SweepPath undone(kL, kUp, 3, 0.025f, true, 3.0f, 2.5f, 0.0f, true, true);
    EXPECT_FALSE(undone.cleanupKept());
    EXPECT_EQ(undone.roundedPoints().size(), 5u);
}

struct Degenerate {
    std::string name;
    std::vector<point> points;
    bool round;
    bool cleanup;
    // An upper bound, not the expected count: 0 demands that no frames come back, and 1 also
    // accepts none.
    std::size_t maxFrames;
};

TEST(SweepPath, DegeneratePolylinesReturnSafely) {
    const point a(1, 2, 3);
    const std::vector<Degenerate> cases{
        {"empty", {}, true, true, 0},
        {"one point", {a}, true, true, 0},
        {"one point, no rounding", {a}, false, false, 0},
        {"two equal points", {a, a}, false, false, 1},
        {"two equal points, rounded", {a, a}, true, false, 1},
        {"three equal points, cleaned", {a, a, a}, true, true, 1},
        {"two points, cleanup asked", {a, a + point(1, 0, 0)}, true, true, 100},
        {"a corner with a repeated point", {a, a, a + point(5, 0, 0), a + point(5, 5, 0)}, true, false, 1000},
    };
    for (const Degenerate& d : cases) {
        std::unique_ptr<SweepPath> path;
        kernelMessages([&] {
            // The list of directions is empty in each case, so the path must also cope with having
            // fewer directions than points.
            path = std::make_unique<SweepPath>(d.points, std::vector<point>(), 3, 0.025f, d.round, 3.0f, 2.5f,
                                               0.5f, false, d.cleanup);
        });
        std::vector<point> pts;
        path->samplePoints(pts);
        for (const point& p : pts)
            EXPECT_TRUE(isFinite(p)) << d.name;
        std::vector<point> P, T, F;
        path->sampleFrames(0.025f, P, T, F);
        EXPECT_LE(P.size(), d.maxFrames) << d.name;
        EXPECT_EQ(T.size(), P.size()) << d.name;
        EXPECT_EQ(F.size(), P.size()) << d.name;
        for (std::size_t i = 0; i < P.size(); ++i) {
            EXPECT_TRUE(isFinite(P[i]) && isFinite(T[i]) && isFinite(F[i])) << d.name;
            EXPECT_NEAR(len(T[i]), 1.0f, 1e-5f) << d.name;
        }
        // A lone frame has no neighbour to take a tangent from, so exactly the x axis is expected.
        if (P.size() == 1) expectNear(T[0], {1, 0, 0}, 0, d.name);
    }
    // Coincident points on a rounded path leave no segment to sample: the fallback, with its line.
    std::unique_ptr<SweepPath> path;
    // The construction has to run inside the capture, because the message is printed while the
    // path is being built.
    const std::string messages = kernelMessages([&] {
        path = std::make_unique<SweepPath>(std::vector<point>{a, a}, kUp, 3, 0.025f, true, 3.0f, 2.5f, 0.0f,
                                           true, false);
    });
    EXPECT_NE(path->fallbackCurve(), nullptr);
    EXPECT_NE(messages.find("SweepPath"), std::string::npos);
}

}  // namespace
