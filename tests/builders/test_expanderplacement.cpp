// The expander placement on small fixtures: the target point by position and scheme (screws, marker,
// missing screws), the base and side turns, the slope tilts on analytic planes (hits, misses, a chord of
// no length), and the contact search on point planes: no contact (six steps back), contact at the first
// step, strict box faces, the lower arch's direction, the reach about the body's centre and the frame's
// axes as the box axes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/kdtree.h"
#include "builders/expanderplacement.h"

using meshkernel::Mesh;
using meshkernel::point;
using namespace expanderplacement;

namespace {

// The cube [-1, 1]^3 in its catalogue frame; its bounding sphere reaches sqrt(3), the search 2.6.
std::unique_ptr<Mesh> cube() {
    std::unique_ptr<Mesh> m(meshkernel::MeshGenerator().cube(2));
    m->setFrame(point(0, 0, 0), point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    return m;
}

Boxes unitBox(point centre = point(0, 0, 0), point half = point(1, 1, 1)) {
    return {{centre[0], centre[1], centre[2], half[0], half[1], half[2]}};
}

// Points every 0.1 over |x|, |z| < 3 at height y, about (cx, cz).
std::vector<point> plane(float y, float cx = 0, float cz = 0) {
    std::vector<point> pts;
    for (int i = -30; i <= 30; ++i)
        for (int j = -30; j <= 30; ++j)
            pts.push_back(point(cx + 0.1f * float(i), y, cz + 0.1f * float(j)));
    return pts;
}

// The analytic plane through p with normal n, hit from either side.
RayCast planeCast(point p, point n) {
    return [p, n](const point& o, const point& d, point& hit) {
        const float den = meshkernel::dot(d, n);
        if (den == 0.0f) return false;
        const float t = meshkernel::dot(p - o, n) / den;
        if (t <= 0.0f) return false;
        hit = o + d * t;
        return true;
    };
}

void expectNear(const point& a, const point& b, const char* what, float tol = 1e-4f) {
    EXPECT_LT(meshkernel::dist(a, b), tol) << what << ": (" << a[0] << ", " << a[1] << ", " << a[2]
                                           << ") against (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
}

ScrewOrigins screws(point s0, point s1, point s2, point s3) {
    return {s0, s1, s2, s3};
}

}  // namespace

TEST(ExpanderPlacement, TargetFollowsTheMarkerAndTheScrews) {
    const ScrewOrigins four =
        screws(point(-8, 1, -20), point(8, 2, -22), point(-9, 3, -30), point(9, 4, -34));
    const point marker(1, -6, -25);
    const struct {
        const char* what;
        int scheme, position;
        point marker;
        point target;
    } cases[] = {
        {"no TADs", 0, 0, marker, marker},
        // Two TAD arms: at most 7 behind the nearer screw (13 with a distalizer).
        {"marker far enough back", 2, 0, point(1, -6, -30), point(1, -6, -30)},
        {"marker moved back", 2, 0, point(1, -6, -24), point(1, -6, -29)},
        {"distalizer", 16, 0, point(1, -6, -24), point(1, -6, -35)},
        {"four TAD arms", 6, 0, marker, point(1, -6, -26.5f)},
        {"four TAD arms K2730D", 46, 0, point(1, -6, -10), point(1, -6, -26.5f)},
        {"Mirvo with TADs", 29, 0, marker, marker},
        // Positions 1, 2 and 5 leave the marker's x and y.
        {"anterior", 32, 1, marker, point(0, 0, -17)},
        {"posterior", 32, 2, marker, point(0, 0, -36)},
        {"anterior of three", 40, 5, marker, point(0, 0, -29.5f)},
        {"left with TADs", 52, 3, marker, point(13, 0, -34.5f)},
        {"right with TADs", 52, 4, marker, point(-13, 0, -32.5f)},
        {"left of three", 40, 6, marker, point(13, 0, -34.5f)},
        {"right of three", 40, 7, marker, point(-13, 0, -32.5f)},
        {"left without TADs", 55, 3, marker, point(6, -6, -30.5f)},
        {"right without TADs", 55, 4, marker, point(-4, -6, -30.5f)},
    };
    for (const auto& c : cases) {
        point target(99, 99, 99);
        EXPECT_EQ(placementTarget(c.scheme, c.position, c.marker, four, target), -1) << c.what;
        expectNear(target, c.target, c.what);
    }
}

TEST(ExpanderPlacement, MissingScrewsTheRuleReadsAreNamed) {
    const point s(0, 0, -20);
    const struct {
        const char* what;
        int scheme, position;
        ScrewOrigins screws;
        int missing;
    } cases[] = {
        {"two TAD arms", 2, 0, screws(s, s, s, s), -1},
        {"two TAD arms without 1", 2, 0, {s, std::nullopt, s, s}, 1},
        {"two TAD arms need no 2 and 3", 2, 0, {s, s, std::nullopt, std::nullopt}, -1},
        {"four TAD arms without 3", 7, 0, {s, s, s, std::nullopt}, 3},
        {"no TADs, no screws", 0, 0, {}, -1},
        {"Mirvo reads none", 30, 0, {}, -1},
        {"anterior without 0", 33, 1, {std::nullopt, s, s, s}, 0},
        {"posterior without 2", 33, 2, {s, s, std::nullopt, s}, 2},
        {"left reads screw 1", 52, 3, {s, std::nullopt, std::nullopt, std::nullopt}, 1},
        {"right reads screw 0 only", 52, 4, {s, std::nullopt, std::nullopt, std::nullopt}, -1},
        {"left without TADs", 55, 3, {}, -1},
    };
    for (const auto& c : cases) {
        point target(7, 7, 7);
        EXPECT_EQ(placementTarget(c.scheme, c.position, point(1, 2, 3), c.screws, target), c.missing)
            << c.what;
        if (c.missing >= 0) expectNear(target, point(7, 7, 7), c.what);
    }
}

TEST(ExpanderPlacement, TurnsBringTheBodyIntoTheArch) {
    const point x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Up to 50 (and no scheme) half a turn about x; above 50 none.
    for (int scheme : {-1, 0, 49, 50, 70}) {
        expectNear(baseTurn(scheme) * y, -y, "base turn");
        expectNear(baseTurn(scheme) * z, -z, "base turn");
        expectNear(baseTurn(scheme) * x, x, "base turn");
    }
    for (int scheme : {51, 52, 64}) {
        expectNear(baseTurn(scheme) * y, y, "no base turn");
        expectNear(baseTurn(scheme) * z, z, "no base turn");
    }
    // Left: a quarter turn about y taking x to z; right the other way; the others none.
    for (int position : {3, 6}) {
        expectNear(sideTurn(position) * x, z, "left");
        expectNear(sideTurn(position) * z, -x, "left");
    }
    for (int position : {4, 7}) {
        expectNear(sideTurn(position) * x, -z, "right");
        expectNear(sideTurn(position) * z, x, "right");
    }
    for (int position : {0, 1, 2, 5}) {
        expectNear(sideTurn(position) * x, x, "no side turn");
        expectNear(sideTurn(position) * y, y, "no side turn");
    }
}

TEST(ExpanderPlacement, EditingFrameReversesYAndZ) {
    auto body = cube();
    body->setFrame(point(1, 2, 3), point(4, 5, 6), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    setEditingFrame(*body);
    expectNear(body->getFrameOrigin(), point(1, 2, 3), "origin");
    expectNear(body->getReferencePoint(), point(4, 5, 6), "reference point");
    expectNear(body->getFrameAxisX(), point(1, 0, 0), "X");
    expectNear(body->getFrameAxisY(), point(0, -1, 0), "Y");
    expectNear(body->getFrameAxisZ(), point(0, 0, -1), "Z");
}

TEST(ExpanderPlacement, ContactSearchStopsOneStepShortOfTheArch) {
    const point up = contactStep(false), down = contactStep(true);
    EXPECT_EQ(up, point(0, 0.5f, 0));
    EXPECT_EQ(down, point(0, -0.5f, 0));
    const struct {
        const char* what;
        std::vector<point> arch;
        point step;
        Boxes boxes;
        bool contact;
        int steps;
        float endY;  // of the body's centre
    } cases[] = {
        {"no contact: six steps back", plane(100), up, unitBox(), false, 100, -3},
        {"contact at the first step", plane(-2.2f), up, unitBox(), true, 1, -3},
        {"contact on the way", plane(2.2f), up, unitBox(), true, 9, 1},
        // A point on the box's face is not inside: the body may end touching the arch.
        {"on the face", plane(2.0f), up, unitBox(), true, 9, 1},
        {"lower arch, from three above", plane(-2.2f), down, unitBox(), true, 9, -1},
        // Inside the box, but beyond 1.5 bounding-sphere radii of the body's centre.
        {"out of reach", plane(2.2f, 5, 0), up, unitBox(point(5, 0, 0)), false, 100, -3},
        {"within reach", plane(2.2f, 1.8f, 0), up, unitBox(point(1.8f, 0, 0)), true, 9, 1},
    };
    for (const auto& c : cases) {
        auto body = cube();
        Boxes boxes = c.boxes;
        const meshkernel::KDtree tree(c.arch);
        const ContactSearch found = contactSearch(*body, boxes, &tree, c.step);
        EXPECT_EQ(found.contact, c.contact) << c.what;
        EXPECT_EQ(found.steps, c.steps) << c.what;
        expectNear(body->getFrameOrigin(), point(0, c.endY, 0), c.what);
        body->need_bounding_box(true);
        EXPECT_NEAR(body->bounding_box.min[1], c.endY - 1, 1e-4f) << c.what;
        EXPECT_NEAR(boxes[0].centreY, c.boxes[0].centreY + c.endY, 1e-4f) << c.what;
    }
    auto body = cube();
    Boxes boxes = unitBox();
    EXPECT_FALSE(contactSearch(*body, boxes, nullptr, up).contact);
    expectNear(body->getFrameOrigin(), point(0, -3, 0), "without an arch");
}

TEST(ExpanderPlacement, ContactBoxesLieAlongTheFrameAxes) {
    // A thin box along Z; the one arch point lies off its axes unless the frame is turned by 45 degrees
    // about y.
    const std::vector<point> arch = {point(0.6f, 2.2f, 0.6f)};
    const meshkernel::KDtree tree(arch);
    for (bool turned : {false, true}) {
        auto body = cube();
        const float h = 0.70710678f;
        if (turned)
            body->setFrame(point(0, 0, 0), point(0, 0, 0), point(h, 0, h), point(0, 1, 0), point(-h, 0, h));
        Boxes boxes = unitBox(point(0, 0, 0), point(1, 1, 0.2f));
        EXPECT_EQ(contactSearch(*body, boxes, &tree, contactStep(false)).contact, turned);
    }
}

TEST(ExpanderPlacement, SlopeTiltFollowsTheChordBetweenTwoHits) {
    const point n = meshkernel::normalized(point(0, 1, -0.2f));
    const RayCast slope = planeCast(point(0, 3, 0), n);
    {
        auto body = cube();
        Boxes boxes = unitBox(point(0, 0, 2));
        ASSERT_TRUE(alignWithSurface(*body, boxes, 2, 1.0f, point(0, 1, 0), slope));
        const point along = meshkernel::normalized(point(0, 0.2f, 1));
        expectNear(body->getFrameAxisZ(), along, "Z along the slope");
        expectNear(body->getFrameAxisX(), point(1, 0, 0), "X stays");
        expectNear(body->getReferencePoint(), point(0, 0, 0), "turned about the reference point");
        expectNear(point(boxes[0].centreX, boxes[0].centreY, boxes[0].centreZ), along * 2.0f,
                   "box centre turned");
    }
    {
        // One ray misses: nothing turns.
        auto body = cube();
        Boxes boxes = unitBox(point(0, 0, 2));
        const RayCast half = [&](const point& o, const point& d, point& hit) {
            return o[2] > 0 && slope(o, d, hit);
        };
        EXPECT_FALSE(alignWithSurface(*body, boxes, 2, 1.0f, point(0, 1, 0), half));
        expectNear(body->getFrameAxisZ(), point(0, 0, 1), "unturned");
        EXPECT_EQ(boxes[0].centreZ, 2.0f);
    }
    {
        // Both rays hit the same point: the axis goes to (1, 0, 0).
        auto body = cube();
        Boxes boxes = unitBox();
        const RayCast same = [](const point&, const point&, point& hit) {
            hit = point(3, 3, 3);
            return true;
        };
        EXPECT_TRUE(alignWithSurface(*body, boxes, 2, 1.0f, point(0, 1, 0), same));
        expectNear(body->getFrameAxisZ(), point(1, 0, 0), "degenerate chord");
    }
    {
        // Along X the rays run along the frame's Y.
        auto body = cube();
        Boxes boxes = unitBox();
        const RayCast sideways = planeCast(point(0, 3, 0), meshkernel::normalized(point(-0.1f, 1, 0)));
        ASSERT_TRUE(alignWithSurface(*body, boxes, 0, 5.0f, body->getFrameAxisY(), sideways));
        expectNear(body->getFrameAxisX(), meshkernel::normalized(point(1, 0.1f, 0)), "X along the slope");
    }
}

TEST(ExpanderPlacement, PlacementTurnsTiltsAndLowersOntoTheArch) {
    const point slopeNormal = meshkernel::normalized(point(0, 1, -0.2f));
    const RayCast above = planeCast(point(0, 3, 0), slopeNormal),
                  below = planeCast(point(0, -10, 0), slopeNormal);
    const struct {
        const char* what;
        int scheme, position;
        bool slopeAlongZ;
        point axis;  // the editing frame's Y after the turns, or its Z after a tilt
    } cases[] = {
        {"scheme 50 turned about x", 50, 0, false, point(0, 1, 0)},
        {"scheme 62 not turned", 62, 0, false, point(0, -1, 0)},
        {"no tilt in scheme 0", 0, 0, false, point(0, 1, 0)},
        // The K2713 probes half a millimetre either side along -y, towards the lower arch.
        {"K2713 tilted", 28, 0, true, meshkernel::normalized(point(0, 0.2f, 1))},
        // The paired schemes probe along +y; turned to the left, Z lies across the slope, whose chord
        // is level: Z turns onto it.
        {"paired tilted", 55, 3, true, point(1, 0, 0)},
    };
    for (const auto& c : cases) {
        auto body = cube();
        setEditingFrame(*body);
        Boxes boxes = unitBox();
        PlacementInput in;
        in.scheme = c.scheme;
        in.position = c.position;
        in.marker = point(0, -5, -20);
        in.cast = [&](const point& o, const point& d, point& hit) {
            return d[1] > 0 ? above(o, d, hit) : below(o, d, hit);
        };
        const Placement p = placeExpanderBody(*body, boxes, in);
        EXPECT_EQ(p.missingScrew, -1) << c.what;
        EXPECT_EQ(p.slopeAlongZ, c.slopeAlongZ) << c.what;
        EXPECT_FALSE(p.contact.contact) << c.what;
        EXPECT_FALSE(p.slopeAlongX) << c.what;
        expectNear(c.slopeAlongZ ? body->getFrameAxisZ() : body->getFrameAxisY(), c.axis, c.what);
    }
}

TEST(ExpanderPlacement, SideTiltOnlyAfterAContact) {
    // Left of the marker without TADs, the arch a plane above it; rays along the frame's Y reach it.
    const std::vector<point> arch = plane(-2.0f, 5, -25.5f);
    const meshkernel::KDtree tree(arch);
    const RayCast cast = planeCast(point(0, -2, 0), point(0, 1, 0));
    for (bool withArch : {true, false}) {
        auto body = cube();
        setEditingFrame(*body);
        Boxes boxes = unitBox();
        PlacementInput in;
        in.scheme = 0;
        in.position = 6;
        in.marker = point(0, -5, -20);
        in.arch = withArch ? &tree : nullptr;
        in.cast = cast;
        const Placement p = placeExpanderBody(*body, boxes, in);
        EXPECT_EQ(p.contact.contact, withArch);
        EXPECT_EQ(p.slopeAlongX, withArch);
    }
}

TEST(ExpanderPlacement, AMissingScrewMovesNothing) {
    auto body = cube();
    setEditingFrame(*body);
    const std::vector<point> before = body->vertices;
    Boxes boxes = unitBox();
    PlacementInput in;
    in.scheme = 2;
    in.screws = {point(0, 0, -20), std::nullopt, std::nullopt, std::nullopt};
    const Placement p = placeExpanderBody(*body, boxes, in);
    EXPECT_EQ(p.missingScrew, 1);
    EXPECT_EQ(body->vertices, before);
    expectNear(body->getFrameAxisY(), point(0, -1, 0), "frame unmoved");
    EXPECT_EQ(boxes[0].centreY, 0.0f);
}
