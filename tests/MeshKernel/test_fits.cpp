// Polyline simplification, rigid fits of point sets, the plane fit and the small plane and arm helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MeshKernel/fits.h"
#include "pose_helpers.h"

using namespace meshkernel;
using posetest::expectRotation;
using posetest::expectXformNear;
using posetest::rigidPose;

namespace {

// Points with a spread in all three directions and no symmetry.
std::vector<point> cloud() {
    // RefusedInputsGiveTheIdentity relies on there being eight points here.
    return {{0, 0, 0}, {4, 1, 0}, {1, 3, 1}, {2, -1, 3}, {-2, 2, 2}, {3, 3, -1}, {-1, -2, 1}, {0.5f, 1, -2}};
}

// Keeps the order, since the fits pair points by index.
std::vector<point> moved(const xform& m, const std::vector<point>& pts) {
    std::vector<point> r;
    for (const point& p : pts)
        r.push_back(m * p);
    return r;
}

struct PolylineCase {
    // Also becomes the test's name through the lambda that ends the suite, so it must be unique
    // and made of letters, digits or underscores.
    std::string name;
    float tolerance;
    std::vector<point> line;
    std::vector<point> expected;
};

class SimplifyPolyline : public testing::TestWithParam<PolylineCase> {};

TEST_P(SimplifyPolyline, KeepsTheShapeDefiningPoints) {
    const PolylineCase& c = GetParam();
    std::vector<point> out;
    // The result is the size of out, which equals the number of points kept only because out
    // starts empty.
    EXPECT_EQ(simplifyPolyline(c.tolerance, c.line, out), int(c.expected.size()));
    EXPECT_EQ(out, c.expected);
}

std::vector<point> straightLine() {
    std::vector<point> r;
    for (int i = 0; i <= 10; ++i)
        r.emplace_back(float(i), 0, 0);
    return r;
}

// In Apex, (1, 1, 0) and (3, 1, 0) lie on the straight lines to the peak and go, while the peak is
// 2 away from the line between the ends. In EndWithinTolerance, (5, 5, 0) is 0.2 from the end, and
// of the two the end stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimplifyPolyline,
    testing::Values(PolylineCase{"SinglePoint", 0.5f, {{1, 2, 3}}, {{1, 2, 3}}},
                    PolylineCase{"StraightLine", 0.5f, straightLine(), {{0, 0, 0}, {10, 0, 0}}},
                    PolylineCase{"Apex",
                                 0.1f,
                                 {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {4, 0, 0}},
                                 {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}}},
                    // The end lies within the tolerance of the last kept point and still ends the line.
                    PolylineCase{"EndWithinTolerance",
                                 1.0f,
                                 {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {5, 5.2f, 0}},
                                 {{0, 0, 0}, {5, 0, 0}, {5, 5.2f, 0}}},
                    PolylineCase{"Empty", 1.0f, {}, {}}),
    [](const testing::TestParamInfo<PolylineCase>& info) { return info.param.name; });

TEST(SimplifyPolylineOut, AppendsToWhatIsThere) {
    const std::vector<point> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {4, 0, 0}};
    std::vector<point> out;
    simplifyPolyline(0.1f, line, out);
    const std::vector<point> once = out;
    // The count covers the earlier points too: three kept points, appended twice, give 6.
    EXPECT_EQ(simplifyPolyline(0.1f, line, out), 2 * int(once.size()));
    EXPECT_EQ(std::vector<point>(out.begin() + std::ptrdiff_t(once.size()), out.end()), once);
}

struct RigidCase {
    std::string name;
    xform truth;  // b = truth applied to a
    bool mirrored;
};

// Both fits run on the same poses with the same check. b() is built from a in order, so the two
// sets pair up index by index.
class RigidFits : public testing::TestWithParam<RigidCase> {
protected:
    std::vector<point> a = cloud();
    std::vector<point> b() const {
        std::vector<point> r = moved(GetParam().truth, a);
        // The mirror comes after the pose, so no rotation maps a onto b exactly.
        if (GetParam().mirrored)
            for (point& p : r)
                p[0] = -p[0];
        return r;
    }
    void check(const xform& out) const {
        expectRotation(out);
        // With a mirrored target the exact match is a reflection, so truth is not the expected
        // answer and only expectRotation applies.
        if (!GetParam().mirrored) expectXformNear(out, GetParam().truth, 1e-4);
    }
};

TEST_P(RigidFits, AlignCorrespondingPointSets) {
    // Starts away from the poses in the list, so a fit that returned without writing out would
    // miss the truth.
    xform out = xform::trans(9, 9, 9);
    alignCorrespondingPointSets(a, b(), out);
    check(out);
}

TEST_P(RigidFits, RigidTransformFromCorrespondences) {
    Mesh mesh;
    mesh.vertices = a;
    xform out = xform::trans(9, 9, 9);
    rigidTransformFromCorrespondences(mesh, b(), out, 1);
    check(out);
}

// HalfTurn is the limit case of a rotation: its trace is 1 + 2 cos 180 = -1, and turning either
// way gives the same result.
INSTANTIATE_TEST_SUITE_P(
    Poses, RigidFits,
    testing::Values(RigidCase{"Identity", xform(), false},
                    RigidCase{"TurnedAndMoved", rigidPose({1, 2, 3}, 40.0, {1, 0, 2}, {5, -3, 2}), false},
                    RigidCase{"HalfTurn", rigidPose({0, 1, 0}, 180.0, {0, 0, 0}, {1, 1, 1}), false},
                    RigidCase{"Mirrored", rigidPose({0, 0, 1}, 25.0, {0, 0, 0}, {1, 2, 3}), true}),
    [](const testing::TestParamInfo<RigidCase>& info) { return info.param.name; });

TEST(AlignCorrespondingPointSets, DifferentSizesLeaveTheOutputAlone) {
    const xform before = xform::trans(1, 2, 3);
    xform out = before;
    std::vector<point> b = cloud();
    b.pop_back();
    // Seven targets for eight points leave out as it was, whereas
    // rigidTransformFromCorrespondences answers a mismatch with the identity.
    alignCorrespondingPointSets(cloud(), b, out);
    EXPECT_EQ(out, before);
}

TEST(RigidTransformFromCorrespondences, RefusedInputsGiveTheIdentity) {
    struct Case {
        const char* name;
        std::size_t points, targets;
        int step;
    };
    // Each entry breaks one rule: at least three points, equal counts, a step above zero.
    for (const Case& c : {Case{"two points", 2, 2, 1}, Case{"size mismatch", 8, 7, 1},
                          Case{"step 0", 8, 8, 0}, Case{"negative step", 8, 8, -2}}) {
        const std::vector<point> pts = cloud();
        Mesh mesh;
        mesh.vertices.assign(pts.begin(), pts.begin() + std::ptrdiff_t(c.points));
        // The targets are shifted, so a fit made in spite of the refusal would not pass for the
        // identity.
        std::vector<point> b = moved(xform::trans(1, 2, 3), pts);
        b.resize(c.targets);
        xform out = xform::trans(9, 9, 9);
        rigidTransformFromCorrespondences(mesh, b, out, c.step);
        EXPECT_EQ(out, xform()) << c.name;
    }
}

TEST(RigidTransformFromCorrespondences, StrideIsCappedAtAThirdOfThePoints) {
    // Nine points and step 5: k = 3, so only the pairs 0, 3 and 6 count; the others are junk.
    const xform truth = rigidPose({0, 0, 1}, 30.0, {0, 0, 0}, {2, 0, 0});
    Mesh mesh;
    // Vertices 0, 3 and 6 are not on one line, so their three pairs fix the rotation. A step of 5
    // without the cap would read pairs 0 and 5, and 5 is junk.
    mesh.vertices = {{0, 0, 0}, {9, 9, 9}, {9, 9, 9}, {3, 0, 0}, {9, 9, 9},
                     {9, 9, 9}, {0, 2, 1}, {9, 9, 9}, {9, 9, 9}};
    std::vector<point> b(9, point(-50, 70, 3));
    for (int i : {0, 3, 6})
        b[i] = truth * mesh.vertices[i];
    xform out;
    rigidTransformFromCorrespondences(mesh, b, out, 5);
    expectXformNear(out, truth, 1e-5);
}

struct AxesCase {
    std::string name;
    std::vector<point> points;
    point normal;
};

class PrincipalAxes : public testing::TestWithParam<AxesCase> {};

TEST_P(PrincipalAxes, NormalFollowsTheOrderOfTheOutline) {
    point normal, mainAxis, thirdAxis, centroid;
    float maxDistance = -1;
    double smallest = -1;
    ASSERT_TRUE(computePrincipalAxes(GetParam().points, normal, mainAxis, thirdAxis, centroid, maxDistance,
                                     smallest));
    EXPECT_NEAR(dist(normal, GetParam().normal), 0.0f, 1e-6f);
    EXPECT_NEAR(dist(centroid, point(0, 0, 5)), 0.0f, 1e-6f);
    // Flat points have no spread along the normal.
    EXPECT_NEAR(smallest, 0.0, 1e-9);
    EXPECT_FLOAT_EQ(maxDistance, 1.0f);
    // The square has no preferred direction in its plane, so no particular main axis is expected,
    // only a unit vector across the normal. The third axis must be normal x main, in that order.
    EXPECT_NEAR(dot(mainAxis, normal), 0.0f, 1e-6f);
    EXPECT_NEAR(len(mainAxis), 1.0f, 1e-6f);
    EXPECT_NEAR(dist(thirdAxis, cross(normal, mainAxis)), 0.0f, 1e-6f);
}

// The second outline lists the same points backwards, which alone turns the normal round.
// Counter-clockwise from above gives -z, the opposite of the right-hand rule.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PrincipalAxes,
    testing::Values(
        AxesCase{"CounterClockwiseFromAbove", {{1, 0, 5}, {0, 1, 5}, {-1, 0, 5}, {0, -1, 5}}, {0, 0, -1}},
        AxesCase{"ClockwiseFromAbove", {{0, -1, 5}, {-1, 0, 5}, {0, 1, 5}, {1, 0, 5}}, {0, 0, 1}}),
    [](const testing::TestParamInfo<AxesCase>& info) { return info.param.name; });

TEST(PrincipalAxes, RefusesTooFewOrNonFinitePoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const std::vector<point>& pts :
         {std::vector<point>{{0, 0, 0}, {1, 0, 0}}, std::vector<point>{{0, 0, 0}, {1, 0, 0}, {0, nan, 0}}}) {
        // The sevens are markers: a refused call must leave the outputs checked below as they
        // were.
        point normal(7, 7, 7), mainAxis = normal, thirdAxis = normal, centroid = normal;
        float maxDistance = 7;
        double smallest = 7;
        EXPECT_FALSE(computePrincipalAxes(pts, normal, mainAxis, thirdAxis, centroid, maxDistance, smallest));
        EXPECT_EQ(normal, point(7, 7, 7));
        EXPECT_EQ(mainAxis, point(7, 7, 7));
        EXPECT_EQ(centroid, point(7, 7, 7));
        EXPECT_EQ(maxDistance, 7.0f);
        EXPECT_EQ(smallest, 7.0);
    }
}

TEST(PlaneHelpers, SignedDistanceAndFootPoint) {
    const point o(1, 1, 1), n(0, 0, 1);
    // From o to (5, -2, 4) is (4, -3, 3), whose part along n is 3; taking 3 n off the point gives
    // the foot (5, -2, 1). Below the plane the sign turns negative.
    EXPECT_FLOAT_EQ(signedPlaneDistance(o, n, point(5, -2, 4)), 3.0f);
    EXPECT_FLOAT_EQ(signedPlaneDistance(o, n, point(5, -2, -1)), -2.0f);
    EXPECT_EQ(projectPointOnPlane(o, n, point(5, -2, 4)), point(5, -2, 1));
}

TEST(IsShortTadArm, FarPointsNeedTheNormalArm) {
    // Sides left at their default count as not given and are filled in with unit vectors.
    point sideA, sideB;
    EXPECT_FALSE(isShortTadArm({0, 0, 0}, {0, 0, 1}, sideA, {10, 0, 0}, {0, 0, 1}, sideB, 1.0f));
    // The sides were filled in, each facing the other point.
    EXPECT_EQ(sideA, point(1, 0, 0));
    EXPECT_EQ(sideB, point(-1, 0, 0));
}

TEST(IsShortTadArm, ClosePointsNeedTheShortArm) {
    point sideA, sideB;
    // Only the distance differs from the test above, 1 instead of 10, and it alone changes the
    // answer.
    EXPECT_TRUE(isShortTadArm({0, 0, 0}, {0, 0, 1}, sideA, {1, 0, 0}, {0, 0, 1}, sideB, 1.0f));
    EXPECT_EQ(sideA, point(1, 0, 0));
    EXPECT_EQ(sideB, point(-1, 0, 0));
}

TEST(IsShortTadArm, GivenSideIsKept) {
    // B sits straight above A along its axis: the filled side has nothing perpendicular and becomes x.
    point sideA, sideB(0, 1, 0);
    // From A to B is (0, 0, 1), all of it along the axis, so nothing is left to point sideA and it
    // falls back to x.
    EXPECT_TRUE(isShortTadArm({0, 0, 0}, {0, 0, 1}, sideA, {0, 0, 1}, {0, 0, 1}, sideB, 1.0f));
    EXPECT_EQ(sideA, point(1, 0, 0));
    EXPECT_EQ(sideB, point(0, 1, 0));
}

}  // namespace
