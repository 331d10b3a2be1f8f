// Ray, plane, segment and face-pair intersection predicates.
#include <gtest/gtest.h>

#include <limits>

#include "MeshKernel/intersect.h"

using namespace meshkernel;

namespace {

// Each test fills a table of named cases, runs one predicate over it and compares the answers, so
// a failure prints the name of its case. Outside the ray-plane test the cases are built around one
// shared triangle, whose legs of length 1 let distances and edge weights be read straight from the
// coordinates. The two ray tests also preload their outputs, to check that a miss leaves t or h as
// it was.
const point kA(0, 0, 0), kB(1, 0, 0), kC(0, 1, 0);  // unit right triangle in z = 0, normal +z
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// The ray counts as a full line: from z = 1 pointing up, the face behind is still hit, with t =
// -1. t is measured in lengths of d, so d = (0, 0, -2) reaches the face at t = 0.5. u and v are
// the weights of V1 and V2, hence (1, 0) at V1. The edge tolerance has to accept u = 1.00005 and
// refuse 1.001, and a NaN has to end as a miss.
TEST(RayTriangle, HitsMissesAndParameters) {
    struct Case {
        const char* name;
        point o, d;
        point v0, v1, v2;
        bool hit;
        // Compared for hits only; rows that miss just fill them with 0.
        double t, u, v;
    } cases[] = {
        {"interior from above", {0.25f, 0.25f, 1}, {0, 0, -1}, kA, kB, kC, true, 1, 0.25, 0.25},
        {"from below: two-sided", {0.25f, 0.25f, -1}, {0, 0, 1}, kA, kB, kC, true, 1, 0.25, 0.25},
        {"behind the origin", {0.25f, 0.25f, 1}, {0, 0, 1}, kA, kB, kC, true, -1, 0.25, 0.25},
        {"direction not unit", {0.25f, 0.25f, 1}, {0, 0, -2}, kA, kB, kC, true, 0.5, 0.25, 0.25},
        {"on edge V1-V2", {0.5f, 0.5f, 1}, {0, 0, -1}, kA, kB, kC, true, 1, 0.5, 0.5},
        {"on vertex V0", {0, 0, 1}, {0, 0, -1}, kA, kB, kC, true, 1, 0, 0},
        {"on vertex V1", {1, 0, 1}, {0, 0, -1}, kA, kB, kC, true, 1, 1, 0},
        {"just past V1 within tolerance", {1.00005f, 0, 1}, {0, 0, -1}, kA, kB, kC, true, 1, 1.00005, 0},
        {"past V1", {1.001f, 0, 1}, {0, 0, -1}, kA, kB, kC, false, 0, 0, 0},
        {"below edge V0-V1", {0.5f, -0.01f, 1}, {0, 0, -1}, kA, kB, kC, false, 0, 0, 0},
        {"beyond edge V1-V2", {0.6f, 0.6f, 1}, {0, 0, -1}, kA, kB, kC, false, 0, 0, 0},
        {"parallel to the plane", {0.25f, 0.25f, 1}, {1, 0, 0}, kA, kB, kC, false, 0, 0, 0},
        {"det below the absolute tolerance",
         {0.25f, 0.25f, 1},
         {0, 0, -0.00005f},
         kA,
         kB,
         kC,
         false,
         0,
         0,
         0},
        {"degenerate triangle", {0.5f, 0, 1}, {0, 0, -1}, kA, kB, {2, 0, 0}, false, 0, 0, 0},
        {"NaN origin", {kNaN, 0.25f, 1}, {0, 0, -1}, kA, kB, kC, false, 0, 0, 0},
        {"NaN direction", {0.25f, 0.25f, 1}, {0, kNaN, -1}, kA, kB, kC, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects t = 42, so a write to t on a miss shows up. u and v are not checked
        // after a miss.
        double t = 42, u = 0, v = 0;
        EXPECT_EQ(rayTriangleIntersect(c.o, c.d, c.v0, c.v1, c.v2, t, u, v), c.hit) << c.name;
        if (!c.hit) {
            EXPECT_EQ(t, 42) << c.name << ": t is left untouched on a miss";
            continue;
        }
        // Storing 1.00005 as a float moves it by less than 1e-7, so this tolerance absorbs the gap
        // to the double in the table.
        EXPECT_NEAR(t, c.t, 1e-6) << c.name;
        EXPECT_NEAR(u, c.u, 1e-6) << c.name;
        EXPECT_NEAR(v, c.v, 1e-6) << c.name;
    }
}

// A hit needs d to have a positive component along n; the sign of the distance does not matter, so
// a plane behind the origin is hit too. In the oblique case the height 1 is reached after half of
// d = (2, 0, 2), which gives (1, 2, 0) + (1, 0, 1) = (2, 2, 1).
TEST(RayPlane, OneSidedAlongTheNormal) {
    const point p(0, 0, 1), n(0, 0, 1);
    struct Case {
        const char* name;
        point o, d;
        bool hit;
        point h;
    } cases[] = {
        {"along the normal", {1, 2, 0}, {0, 0, 1}, true, {1, 2, 1}},
        {"oblique, long direction", {1, 2, 0}, {2, 0, 2}, true, {2, 2, 1}},
        {"plane behind the origin", {0, 0, 3}, {0, 0, 1}, true, {0, 0, 1}},
        {"against the normal", {1, 2, 0}, {0, 0, -1}, false, {}},
        {"perpendicular to the normal", {1, 2, 0}, {1, 0, 0}, false, {}},
        {"NaN direction", {1, 2, 0}, {0, 0, kNaN}, false, {}},
    };
    for (const Case& c : cases) {
        point h(7, 7, 7);
        EXPECT_EQ(rayPlaneIntersect(p, n, c.o, c.d, h), c.hit) << c.name;
        // On a miss h must still hold its preset value, so that becomes the expectation in place
        // of the unused c.h.
        const point expected = c.hit ? c.h : point(7, 7, 7);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(h[i], expected[i]) << c.name;
    }
}

TEST(SegmentTriangle, CrossingTouchingAndParallel) {
    const point n(0, 0, 1);
    const float eps = 0.001f;
    struct Case {
        const char* name;
        point s0, s1;
        bool hit;
    } cases[] = {
        {"crosses the interior", {0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, true},
        {"ends on the face", {0.2f, 0.2f, 0}, {0.2f, 0.2f, 1}, true},
        {"stops short of the face", {0.2f, 0.2f, 0.1f}, {0.2f, 0.2f, 1}, false},
        {"crosses the hypotenuse", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, true},
        {"passes outside", {0.6f, 0.6f, -1}, {0.6f, 0.6f, 1}, false},
        {"in the plane, one end inside", {0.2f, 0.2f, 0}, {3, 0.2f, 0}, true},
        {"parallel, within eps above", {0.2f, 0.2f, 0.0005f}, {0.3f, 0.2f, 0.0005f}, true},
        {"parallel, beyond eps above", {0.2f, 0.2f, 0.01f}, {0.3f, 0.2f, 0.01f}, false},
        // Only the ends of a parallel segment are tested.
        {"in the plane across, ends away", {-1, 0.2f, 0}, {3, 0.2f, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentTriangleIntersect(kA, kB, kC, n, c.s0, c.s1, eps), c.hit) << c.name;
}

// Both windings must give the same answer. Being near the line through an edge is not enough:
// (1.5, -0.0005) lies within eps of the line y = 0 but half a unit past kB, and is refused. For
// three collinear corners the answer is true even at (5, 5, 0), so there it says nothing about
// distance.
TEST(PointNearTriangle, InsideNearAnEdgeOrOutside) {
    const float eps = 0.001f;
    struct Case {
        const char* name;
        point a, b, c, x;
        bool near;
    } cases[] = {
        {"inside", kA, kB, kC, {0.2f, 0.3f, 0}, true},
        {"inside, clockwise triangle", kA, kC, kB, {0.2f, 0.3f, 0}, true},
        {"outside within eps of an edge", kA, kB, kC, {0.5f, -0.0005f, 0}, true},
        {"outside beyond eps", kA, kB, kC, {0.5f, -0.01f, 0}, false},
        {"near the edge's line past its end", kA, kB, kC, {1.5f, -0.0005f, 0}, false},
        {"degenerate triangle takes every point", kA, kB, {2, 0, 0}, {5, 5, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointNearTriangle(c.a, c.b, c.c, c.x, eps), c.near) << c.name;
}

// Sharing is decided by index, not by position. With three shared vertices there is no hit; with
// two, only a face folded back onto the other counts, here when the sine of the fold is below eps.
// With one, the edges have to be tried both ways: in the case with (1, 1, 1) and (1, 1, -1), the
// second face's far edge meets z = 0 outside the first face, but the edge kB-kC pierces the second
// at (0.5, 0.5, 0).
TEST(TriangleTriangle, SharedVerticesDecideTheTest) {
    const point na(0, 0, 1);  // normal of the first face (kA, kB, kC)
    const float eps = 0.001f;
    struct Case {
        const char* name;
        // Indices 0, 1 and 2 name kA, kB and kC, so the matching q must repeat that position; 3
        // and up are vertices the first face does not have.
        int b0, b1, b2;
        point q0, q1, q2;
        bool hit;
    } cases[] = {
        {"the same face", 0, 1, 2, kA, kB, kC, false},
        {"the same face, rotated", 2, 0, 1, kC, kA, kB, false},
        {"shared edge folded flat", 3, 1, 0, {0.5f, 0.2f, 0}, kB, kA, true},
        {"shared edge folded to sine 0.0005", 0, 1, 3, kA, kB, {0.3f, 1, 0.0005f}, true},
        {"shared edge folded to sine 0.002", 0, 1, 3, kA, kB, {0.3f, 1, 0.002f}, false},
        {"shared edge, flat continuation", 1, 0, 3, kB, kA, {0.5f, -1, 0}, false},
        {"shared edge at a right angle", 0, 1, 3, kA, kB, {0.5f, 0, 1}, false},
        {"shared vertex, other face above", 0, 3, 4, kA, {1, 0, 1}, {0, 1, 1}, false},
        {"shared vertex, other face's edge pierces", 4, 0, 3, {0.3f, 0.3f, -1}, kA, {0.3f, 0.3f, 1}, true},
        {"shared vertex, pierced by the first face's edge", 0, 3, 4, kA, {1, 1, 1}, {1, 1, -1}, true},
        {"shared vertex, separated by a plane", 0, 3, 4, kA, {-1, -0.2f, 1}, {-0.2f, -1, -1}, false},
        {"no shared vertex, crossing", 3, 4, 5, {0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {2, 2, 0}, true},
        {"no shared vertex, apart", 3, 4, 5, {0, 0, 1}, {1, 0, 1}, {0, 1, 2}, false},
        {"unwelded seam: coincident, other indices", 3, 4, 5, kA, kB, {0.5f, -1, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triangleTriangleIntersect(0, 1, 2, kA, kB, kC, na, c.b0, c.b1, c.b2, c.q0, c.q1, c.q2, eps),
                  c.hit)
            << c.name;
}
