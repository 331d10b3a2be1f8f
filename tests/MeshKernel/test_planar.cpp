// Planar triangulation: ear clipping, planar loops cut at their crossings, regular triangulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "MeshKernel/cleaner.h"
#include "MeshKernel/earclip.h"
#include "MeshKernel/planarloops.h"
#include "MeshKernel/regulartriangulation.h"
#include "messages_capture.h"
#include "ring_area.h"

using namespace meshkernel;

namespace {

using Rings = std::vector<PolygonRing>;
using Indices = std::vector<std::uint32_t>;

constexpr double kPi = std::numbers::pi;

// Walks the ring backwards into a new one: same points, opposite direction of travel, and the
// former last point comes first.
PolygonRing reversed(PolygonRing r) {
    return PolygonRing(r.rbegin(), r.rend());
}

// Corners run counter-clockwise as long as x0 < x1 and y0 < y1; the hole cases pass the same shape
// through reversed() when they want it clockwise.
PolygonRing rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// n points on a circle, counter-clockwise.
PolygonRing circle(int n, double r, double cx = 0, double cy = 0) {
    PolygonRing ring;
    // Stops at n - 1, so the first point is not repeated at the end; the ring closes implicitly.
    for (int i = 0; i < n; ++i)
        ring.emplace_back(cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n));
    return ring;
}

// A star of n spikes: alternately radius 1 and `inner`, counter-clockwise; every inner corner is reflex.
PolygonRing star(int n, double inner) {
    PolygonRing ring;
    // Gives 2n points: even i lie on radius 1, odd i on `inner`. star(150, 0.3) is therefore a
    // 300-gon and must yield 300 - 2 = 298 triangles.
    for (int i = 0; i < 2 * n; ++i) {
        const double r = i % 2 ? inner : 1.0, a = kPi * i / n;
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return ring;
}

// Joins the rings in order, which is the numbering the triangle indices refer to: the outline
// comes first, then each hole. With a square outline and a square hole the hole's corners are 4 to
// 7.
std::vector<PolygonPoint> flatten(const Rings& rings) {
    std::vector<PolygonPoint> all;
    for (const PolygonRing& r : rings)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

// Signed area of each triangle, counter-clockwise positive.
std::vector<double> triangleAreas(const Rings& rings, const Indices& idx) {
    const std::vector<PolygonPoint> p = flatten(rings);
    std::vector<double> areas;
    // Written as t + 2 < size rather than t < size - 2, because size is unsigned and the
    // subtraction would wrap for an empty list. A trailing incomplete triple is not read.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const PolygonPoint &a = p[idx[t]], &b = p[idx[t + 1]], &c = p[idx[t + 2]];
        // Half the cross product of the two edges leaving a. For (0,0), (1,0), (1,1) it is (1 * 1
        // - 1 * 0) / 2 = 0.5; with b and c swapped it is -0.5.
        areas.push_back(
            ((b.first - a.first) * (c.second - a.second) - (c.first - a.first) * (b.second - a.second)) / 2);
    }
    return areas;
}

// Checks whole triples and indices below the joined point count. It is called before
// triangleAreas(), which subscripts the points unchecked. ASSERT_LT leaves only this helper, at
// the first bad index, so one broken result does not print hundreds of messages.
void expectIndicesInRange(const Rings& rings, const Indices& idx) {
    EXPECT_EQ(idx.size() % 3, 0u);
    const std::size_t n = flatten(rings).size();
    for (std::uint32_t i : idx)
        ASSERT_LT(i, n);
}

}  // namespace

// --- ear clipping ---

TEST(EarClipping, FillsPolygonsWithAndWithoutHoles) {
    const PolygonRing square = rectangle(0, 0, 1, 1);
    PolygonRing closed = square;
    closed.push_back(square.front());
    // Expected counts: a simple ring of n points gives n - 2 triangles, and a repeated closing
    // point adds none. A hole of h points adds h + 2, since the cut joining it to the outline uses
    // two corners twice: 4 + 4 + 2 - 2 = 8 for the square in a square. A hole of a single point
    // adds just 2, giving the four triangles that meet there.
    struct Case {
        const char* name;
        Rings rings;
        std::size_t triangles;
        double area;
    } cases[] = {
        {"unit square", {square}, 2, 1},
        {"unit square, clockwise", {reversed(square)}, 2, 1},
        {"last point repeats the first", {closed}, 2, 1},
        {"triangle", {{{0, 0}, {2, 0}, {0, 1}}}, 1, 1},
        {"L shape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 4, 3},
        {"convex 80-gon, direct scan", {circle(80, 1)}, 78, ringArea(circle(80, 1))},
        {"convex 100-gon, z-order", {circle(100, 1)}, 98, ringArea(circle(100, 1))},
        {"star of 150 spikes, z-order", {star(150, 0.3)}, 298, ringArea(star(150, 0.3))},
        {"star of 30 spikes, clockwise", {reversed(star(30, 0.5))}, 58, ringArea(star(30, 0.5))},
        {"square with a square hole", {rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)}, 8, 12},
        {"hole given clockwise", {rectangle(0, 0, 4, 4), reversed(rectangle(1, 1, 3, 3))}, 8, 12},
        {"two holes",
         {rectangle(0, 0, 6, 3), rectangle(1, 1, 2, 2), rectangle(4, 0.5, 5, 1.7)},
         4 + 8 + 2 * 2 - 2,
         18 - 1 - 1.2},
        {"circle with a circular hole, z-order",
         {circle(120, 2), reversed(circle(40, 1))},
         160,
         ringArea(circle(120, 2)) - ringArea(circle(40, 1))},
        {"single-point hole", {rectangle(0, 0, 2, 2), {{1, 1}}}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Indices idx = triangulatePolygon(c.rings);
        expectIndicesInRange(c.rings, idx);
        EXPECT_EQ(idx.size(), 3 * c.triangles);
        double total = 0;
        // The sign is tested triangle by triangle, because a total alone could come out right with
        // a flipped triangle offset by surplus area elsewhere.
        for (double a : triangleAreas(c.rings, idx)) {
            EXPECT_GT(a, 0);  // counter-clockwise whatever the input's orientation
            total += a;
        }
        // The tolerance grows with the area: about 1e-9 absolute for small shapes, 1e-9 relative
        // for large ones.
        EXPECT_NEAR(total, c.area, 1e-9 * (1 + c.area));
    }
}

TEST(EarClipping, IndicesFollowRingOrder) {
    // Convex ring: every index is used; the hole's indices follow the outline's.
    const Indices convex = triangulatePolygon({circle(7, 1)});
    // No point of a convex ring can be dropped without losing area, so the set, which removes
    // repeats, must hold all 7 indices.
    EXPECT_EQ(std::set<std::uint32_t>(convex.begin(), convex.end()).size(), 7u);

    const Rings holed = {rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)};
    const Indices idx = triangulatePolygon(holed);
    // Comparing whole sets rather than sizes also shows that the hole's points are numbered on
    // from 4 and do not start again at 0.
    EXPECT_EQ(std::set<std::uint32_t>(idx.begin(), idx.end()),
              (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(EarClipping, DegenerateInputGivesNoTrianglesOrAValidFill) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Here the expected area stands in for a triangle count, since it does not depend on how
    // repeated or collinear points are dropped. The spike to (3,1) adds nothing to its 2 x 2
    // square, hence 4; the self-touching ring is two unit squares meeting at (1,1), hence 2.
    struct Case {
        const char* name;
        Rings rings;
        double area;  // of the fill; 0: no triangles
        bool error;
    } cases[] = {
        {"no rings", {}, 0, false},
        {"empty outline", {{}}, 0, false},
        {"two points", {{{0, 0}, {1, 0}}}, 0, false},
        {"three points, two distinct", {{{0, 0}, {1, 0}, {0, 0}}}, 0, false},
        {"all collinear", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 0, false},
        {"one point repeated", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}, 0, false},
        {"collinear runs and repeated points",
         {{{0, 0}, {0.5, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}}},
         1,
         false},
        {"spike of zero width", {{{0, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}}}, 4, false},
        {"self-touching at a shared corner",
         {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}},
         2,
         false},
        {"empty hole", {rectangle(0, 0, 1, 1), {}}, 1, false},
        {"NaN coordinate", {{{0, 0}, {1, nan}, {1, 1}}}, 0, true},
        {"infinite coordinate in a hole", {rectangle(0, 0, 4, 4), {{1, 1}, {inf, 1}, {2, 2}}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Indices idx;
        const std::string messages = kernelMessages([&] { idx = triangulatePolygon(c.rings); });
        // Tests both directions: non-finite coordinates must be reported, and input that is merely
        // degenerate must stay silent.
        EXPECT_EQ(!messages.empty(), c.error) << messages;
        expectIndicesInRange(c.rings, idx);
        double total = 0;
        // Absolute values, so that triangles of opposite direction cannot cancel and pass for an
        // empty or correct fill.
        for (double a : triangleAreas(c.rings, idx))
            total += std::abs(a);
        EXPECT_NEAR(total, c.area, 1e-12);
    }
}

TEST(EarClipping, SelfCrossingRingsEndWithIndicesInRange) {
    // Bow tie, and rings of pseudo-random points: nothing simple about them, but the clipper must end
    // with valid indices on every path (direct scan and z-order).
    std::vector<PolygonRing> cases = {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}};
    // A fixed seed and plain 32-bit unsigned arithmetic, which wraps by definition, give the same
    // sequence on each run and platform. Dividing by 2^32 maps the state to [0, 1).
    std::uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
    for (int n : {10, 60, 200, 500}) {
        PolygonRing r;
        // Rounding to whole numbers from 0 to 20 leaves 21 x 21 = 441 possible places, so the ring
        // of 500 points is certain to contain repeated points besides its crossings.
        for (int i = 0; i < n; ++i)
            r.emplace_back(std::round(next() * 20), std::round(next() * 20));
        cases.push_back(r);
    }
    for (const PolygonRing& r : cases) {
        SCOPED_TRACE(r.size());
        const Indices idx = triangulatePolygon({r});
        // No area is compared, because a self-crossing ring has no single agreed fill. What is
        // required is termination, valid indices and at least one triangle.
        expectIndicesInRange({r}, idx);
        EXPECT_FALSE(idx.empty());
    }
}

// --- planar loops ---

namespace {

using Points = std::vector<point>;

Points inPlaneZ(const std::vector<std::pair<float, float>>& xy, float z = 0) {
    Points p;
    for (const auto& [x, y] : xy)
        p.emplace_back(x, y, z);
    return p;
}

// Uses the plane z = 0 seen from +z, whose axes are x and y, so plane coordinates equal the
// input's x and y. The offset of 0 leaves the points where they are, which lets tests compare
// loops with the input exactly.
PlanarLoops flatLoops(Points pts) {
    return PlanarLoops(point(0, 0, 0), point(0, 0, 1), std::move(pts), 0, 1, 0);
}

// Shoelace sum, positive for counter-clockwise travel; z is ignored. Lobes run in opposite
// directions subtract from each other, which the star test relies on when it adds up loops. Points
// are floats, so each product is widened to double first. An empty list gives 0, as the loop with
// its modulo is never entered.
double signedArea(const Points& p) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const point& a = p[i];
        const point& b = p[(i + 1) % p.size()];
        s += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    return s / 2;
}

// No two edges of the closed polyline that do not follow each other cross strictly inside both.
bool isSimple(const Points& p) {
    const std::size_t n = p.size();
    // Starting j at i + 2 leaves out the edge that follows edge i, as the two share a corner.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            // The last edge ends at point 0, where edge 0 begins, so these two are neighbours as
            // well.
            if (i == 0 && j == n - 1) continue;
            const point &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
            const double rx = b[0] - a[0], ry = b[1] - a[1], sx = d[0] - c[0], sy = d[1] - c[1];
            const double det = rx * sy - ry * sx;
            // Parallel edges have no single crossing point, and dividing by det would blow up;
            // overlapping collinear edges therefore do not count as a crossing here.
            if (std::abs(det) < 1e-12) continue;
            const double qx = c[0] - a[0], qy = c[1] - a[1];
            // Solves a + t * r = c + u * s, where t and u are the positions of the crossing along
            // the two edges, from 0 at the start to 1 at the end.
            const double t = (qx * sy - qy * sx) / det, u = (qx * ry - qy * rx) / det;
            // The margin of 1e-4 at both ends keeps edges that only meet at a corner from
            // counting. Cut loops do touch at their crossing points, whose float coordinates are
            // rounded.
            if (t > 1e-4 && t < 1 - 1e-4 && u > 1e-4 && u < 1 - 1e-4) return false;
        }
    return true;
}

void expectNear(const point& a, const point& b, float tol = 1e-5f) {
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[1], b[1], tol);
    EXPECT_NEAR(a[2], b[2], tol);
}

// Adds signed areas in x and y, so a triangle turned clockwise lowers the total instead of passing
// unnoticed. The indices count within the given corners, not within the full input of the loops.
double trianglesArea(const Points& corners, const Indices& idx) {
    double total = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const point &a = corners[idx[t]], &b = corners[idx[t + 1]], &c = corners[idx[t + 2]];
        total += (double(b[0] - a[0]) * (c[1] - a[1]) - double(c[0] - a[0]) * (b[1] - a[1])) / 2;
    }
    return total;
}

}  // namespace

TEST(PlanarLoops, SquareIsOneLoopInInputOrder) {
    const Points square = inPlaneZ({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The loops are built inside the capture, since the line searched for below comes from this
    // work and is also expected when there are no crossings.
    const std::string messages = kernelMessages([&] {
        const PlanarLoops loops = flatLoops(square);
        EXPECT_EQ(loops.loopCount(), 1u);
        // Loop number -1 asks for the largest loop.
        EXPECT_EQ(loops.loopPoints(-1), square);
        EXPECT_EQ(loops.loopIndices(0, true), (std::vector<std::int64_t>{0, 1, 2, 3}));
        // The measure is the length round the loop: four sides of 1.
        EXPECT_FLOAT_EQ(loops.loopMeasure[0], 4);
        const Indices idx = loops.triangulateLargestLoop();
        EXPECT_EQ(idx.size(), 6u);
        EXPECT_NEAR(trianglesArea(square, idx), 1, 1e-6);
        EXPECT_TRUE(loops.loopIndices(1, true).empty());  // no such loop
    });
    EXPECT_NE(messages.find("Candidates Intersections 0\n"), std::string::npos);
}

TEST(PlanarLoops, PlaneFrameAndCoordinates) {
    struct Case {
        const char* name;
        point normal, u, v;  // u, v: expected axes, or zero to check the frame only
    } cases[] = {
        {"+z", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"-z", {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
        {"+x", {1, 0, 0}, {}, {}},
        {"tilted", normalized(point(1, -2, 3)), {}, {}},
    };
    const point origin(1, 2, 3);
    const Points input = {{0, 0, 0}, {4, 1, -2}, {1, 5, 2}, {-3, 2, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarLoops loops(origin, c.normal, input, 0, 1, 0);
        // A zero u marks a case whose axes are not prescribed. The frame checks below still apply
        // to it, so any in-plane rotation is accepted there.
        if (c.u != point()) {
            expectNear(loops.axisU, c.u);
            expectNear(loops.axisV, c.v);
        }
        // A right-handed orthonormal frame with the normal.
        EXPECT_NEAR(len(loops.axisU), 1, 1e-5);
        EXPECT_NEAR(dot(loops.axisU, loops.axisV), 0, 1e-5);
        expectNear(cross(loops.axisU, loops.axisV), c.normal);
        // Offset 0: the 3-D points are the input, the plane points map back onto their feet.
        EXPECT_EQ(loops.points, input);
        ASSERT_EQ(loops.planePoints.size(), input.size());
        for (std::size_t i = 0; i < input.size(); ++i) {
            // Drops the input point onto the plane along the normal. For +z with the origin at z =
            // 3, the point (4, 1, -2) gets 5 added along z and lands on (4, 1, 3), which is (3,
            // -1) in plane coordinates.
            const point foot = input[i] + c.normal * dot(origin - input[i], c.normal);
            const point& q = loops.planePoints[i];
            EXPECT_EQ(q[2], 0);
            expectNear(origin + loops.axisU * q[0] + loops.axisV * q[1], foot, 1e-4f);
        }
    }
}

TEST(PlanarLoops, OffsetMovesOutwardOrInward) {
    const Points ccw = inPlaneZ({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const Points cw(ccw.rbegin(), ccw.rend());
    // With an offset of 1 it is the corner that travels 1, not the edges: sqrt(0.5) in x and in y.
    // The corner (2, 2) goes to about (2.707, 2.707) outward and (1.293, 1.293) inward.
    const float d = std::sqrt(0.5f);  // each corner moves by 1 along its diagonal
    // With a probe distance the sign means outward or inward whatever the direction of travel.
    // With probe 0 it is tied to that direction: -1 makes the counter-clockwise square grow, while
    // +1 makes the clockwise one shrink. The inputs are held by reference, so ccw and cw must
    // outlive the table.
    struct Case {
        const char* name;
        const Points& input;
        float sign, probe, grow;  // grow: +1 outward, -1 inward
    } cases[] = {
        {"counter-clockwise, outward", ccw, 1, 1e-4f, 1},  {"clockwise, outward", cw, 1, 1e-4f, 1},
        {"counter-clockwise, inward", ccw, -1, 1e-4f, -1}, {"clockwise, inward", cw, -1, 1e-4f, -1},
        {"counter-clockwise, no probe", ccw, -1, 0, 1},    {"clockwise, no probe", cw, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarLoops loops(point(0, 0, 0), point(0, 0, 1), c.input, 1, c.sign, c.probe);
        for (std::size_t i = 0; i < c.input.size(); ++i) {
            const point& p = c.input[i];
            const point expected(p[0] + c.grow * (p[0] > 1 ? d : -d), p[1] + c.grow * (p[1] > 1 ? d : -d), 0);
            expectNear(loops.planePoints[i], expected);
            expectNear(loops.points[i], expected);
        }
    }

    // On a tilted plane the 3-D points move by the same in-plane displacement as the plane points.
    const point origin(0, 0, 5), normal = normalized(point(0, 1, 1));
    // Built only for its plane points: mapped back through the axes they give a polyline that
    // truly lies in the tilted plane. The raw square does not, and the height of its points above
    // the plane would spoil the comparison below.
    const PlanarLoops flat(origin, normal, ccw, 0, 1, 0);
    Points onPlane;
    for (const point& q : flat.planePoints)
        onPlane.push_back(origin + flat.axisU * q[0] + flat.axisV * q[1]);
    const PlanarLoops moved(origin, normal, onPlane, 0.5f, 1, 1e-4f);
    for (std::size_t i = 0; i < onPlane.size(); ++i) {
        const point& q = moved.planePoints[i];
        expectNear(moved.points[i], origin + moved.axisU * q[0] + moved.axisV * q[1], 1e-4f);
    }
    // Absolute values, because the direction of travel seen in the plane depends on which way the
    // normal points; only the growth is of interest.
    EXPECT_GT(std::abs(signedArea(moved.planePoints)), std::abs(signedArea(flat.planePoints)));
}

TEST(PlanarLoops, FigureEightIsCutAtItsCrossing) {
    // A small left lobe and a large right one; the edges (-1,-0.5)-(1,2) and (1,-2)-(-1,0.5) cross at
    // (-0.6, 0).
    const Points input = inPlaneZ({{-1, 0.5f}, {-1, -0.5f}, {1, 2}, {4, 2}, {4, -2}, {1, -2}});
    std::string messages;
    messages = kernelMessages([&] {
        const PlanarLoops loops = flatLoops(input);
        ASSERT_EQ(loops.loopCount(), 2u);
        for (std::uint64_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            int crossings = 0;
            for (std::int64_t i : loops.loopIndices(k, true)) {
                // The input holds indices 0 to 5, so anything from 6 up is a point added at a
                // crossing. Each lobe gets one such point.
                if (i < 6) continue;
                ++crossings;
                expectNear(loops.planePoints[i], point(-0.6f, 0, 0));
            }
            EXPECT_EQ(crossings, 1);
            // loopPoints() gives input points only, so it is one shorter than the index list that
            // includes the crossing.
            EXPECT_EQ(loops.loopPoints(int(k)).size(), loops.loopIndices(k, true).size() - 1);
        }
        EXPECT_EQ(loops.loopPoints(0), Points(input.begin(), input.begin() + 2));
        const Points largest = loops.loopPoints(-1);
        EXPECT_EQ(largest, Points(input.begin() + 2, input.end()));
        const Indices idx = loops.triangulateLargestLoop();
        EXPECT_EQ(idx.size(), 6u);
        for (std::uint32_t i : idx)
            EXPECT_LT(i, largest.size());
        // Without the crossing the large lobe is the rectangle from (1,-2) to (4,2), 3 x 4 = 12.
        // Its corners run clockwise, yet the area is positive: the triangles come out
        // counter-clockwise.
        EXPECT_NEAR(trianglesArea(largest, idx), 12, 1e-5);
    });
    EXPECT_NE(messages.find("Candidates Intersections 1\n"), std::string::npos);
    EXPECT_EQ(messages.find("ARGH"), std::string::npos);
}

TEST(PlanarLoops, LargestLoopTiesGoToTheLowerIndex) {
    const PlanarLoops loops = flatLoops(inPlaneZ({{-2, -1}, {-2, 1}, {2, -1}, {2, 1}}));
    ASSERT_EQ(loops.loopCount(), 2u);
    // Compared exactly on purpose: the lobes mirror each other, each measuring 2 + 2 * sqrt(5),
    // about 6.47. Unless the two are equal the test would not exercise a tie at all.
    EXPECT_EQ(loops.loopMeasure[0], loops.loopMeasure[1]);
    EXPECT_EQ(loops.largestLoopIndex(), 0u);
}

TEST(PlanarLoops, TouchingOrParallelEdgesAreNotCut) {
    struct Case {
        const char* name;
        Points input;
    } cases[] = {
        {"corner touching an edge", inPlaneZ({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 0}, {1, 2}, {0, 2}})},
        {"edge running along another", inPlaneZ({{0, 0}, {4, 0}, {4, 1}, {3, 0}, {1, 0}, {0, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarLoops loops = flatLoops(c.input);
        EXPECT_EQ(loops.loopCount(), 1u);
        // No added plane points means that no crossing was recorded; one real crossing would add
        // two.
        EXPECT_EQ(loops.planePoints.size(), c.input.size());
        EXPECT_EQ(loops.loopPoints(-1), c.input);
    }
}

TEST(PlanarLoops, CrossingNearTheEndsOfTwoEqualEdgesIsFound) {
    // Edge 0 runs from (0,0) to (1,0); edge 3, of the same length, starts just below its end and leaves
    // at 5 degrees, crossing it at x ~ 0.9973. Their midpoints lie 0.994 apart.
    const float c5 = std::cos(5 * std::numbers::pi_v<float> / 180),
                s5 = std::sin(5 * std::numbers::pi_v<float> / 180);
    // Both edges have length 1, so the midpoints of two that cross can be at most 0.5 + 0.5 = 1
    // apart. At 0.994 this pair sits near that limit, where a search by midpoint distance with too
    // small a radius would miss it.
    const point d(0.995f, -0.0002f, 0);
    const point e = d + point(c5, s5, 0);
    const Points input = {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, d, e, {e[0], 1, 0}, {0, 1, 0}};
    const PlanarLoops loops = flatLoops(input);
    ASSERT_EQ(loops.loopCount(), 2u);
    // One crossing appends two points, a copy for each of the loops it separates.
    ASSERT_EQ(loops.planePoints.size(), input.size() + 2);
    // The edge has to climb 0.0002 to reach y = 0, which at 5 degrees takes 0.0002 * c5 / s5,
    // about 0.0023, in x.
    EXPECT_NEAR(loops.planePoints.back()[0], 0.995 + 0.0002 * c5 / s5, 1e-5);
    EXPECT_NEAR(loops.planePoints.back()[1], 0, 1e-6);
}

TEST(PlanarLoops, EdgesCrossedMoreThanOnceGiveSimpleLoops) {
    // Star polygons {p/q}: every edge is crossed 2 (q - 1) times; cut so that each loop keeps the
    // direction of travel, they fall into q loops: the outer outline and nested rings of crossings.
    struct Case {
        int p, q;
    } cases[] = {{5, 2}, {7, 2}, {7, 3}, {9, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.q));
        Points input;
        for (int i = 0; i < c.p; ++i) {
            // Steps q places round the circle at a time. In these cases p and q share no factor,
            // so all p points are visited once before the path closes.
            const double a = 2 * kPi * i * c.q / c.p;
            input.emplace_back(float(std::cos(a)), float(std::sin(a)), 0);
        }
        std::string messages = kernelMessages([&] {
            const PlanarLoops loops = flatLoops(input);
            ASSERT_EQ(loops.loopCount(), std::size_t(c.q));
            // There are p * (q - 1) crossings, each adding two points: {5/2} has 5 of them and
            // ends with 5 + 10 = 15 plane points.
            EXPECT_EQ(loops.planePoints.size(), std::size_t(c.p + 2 * c.p * (c.q - 1)));
            std::size_t inputPoints = 0;
            double area = 0;
            for (std::uint64_t k = 0; k < loops.loopCount(); ++k) {
                SCOPED_TRACE(k);
                const Points ring = loops.loopPlanePoints(k, true);
                EXPECT_TRUE(isSimple(ring));
                area += signedArea(ring);
                // Without crossings exactly the loop's input points, matching its 3-D points.
                EXPECT_EQ(loops.loopPlanePoints(k, false).size(), loops.loopPoints(int(k)).size());
                inputPoints += loops.loopPoints(int(k)).size();
            }
            EXPECT_EQ(inputPoints, input.size());
            // Cutting at a crossing only reorders the travel along the same edges, so the signed
            // areas of the loops must add up to that of the uncut polyline.
            EXPECT_NEAR(area, signedArea(input), 1e-4);
            const Indices idx = loops.triangulateLargestLoop();
            // Triangles for all p input points: the largest loop is the outer outline and holds
            // every one of them, while the inner rings consist of crossings alone.
            EXPECT_EQ(idx.size(), 3 * (input.size() - 2));
            for (std::uint32_t i : idx)
                EXPECT_LT(i, loops.loopPoints(-1).size());
        });
        EXPECT_EQ(messages.find("ARGH"), std::string::npos);
    }
}

TEST(PlanarLoops, DegeneratePolylinesGiveConsistentLoops) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Points input;
        double area;  // of the largest loop's triangulation
    } cases[] = {
        {"empty", {}, 0},
        {"one point", inPlaneZ({{1, 1}}), 0},
        {"two points", inPlaneZ({{0, 0}, {1, 0}}), 0},
        {"one point repeated", inPlaneZ({{1, 1}, {1, 1}, {1, 1}}), 0},
        {"back and forth on a line", inPlaneZ({{0, 0}, {2, 0}, {1, 0}, {3, 0}}), 0},
        {"square with repeated points", inPlaneZ({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}), 1},
        {"NaN point", inPlaneZ({{0, 0}, {1, 0}, {nan, 1}, {0, 1}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarLoops loops = flatLoops(c.input);
        EXPECT_EQ(loops.loopCount(), 1u);
        // Degenerate points are kept, not filtered: even the empty polyline yields one loop, with
        // no points in it.
        EXPECT_EQ(loops.loopPoints(-1).size(), c.input.size());
        const Indices idx = loops.triangulateLargestLoop();
        for (std::uint32_t i : idx)
            EXPECT_LT(i, c.input.size());
        // A triangle using the NaN point would turn the total into NaN and fail the comparison, so
        // an area of 0 also shows that this point was left out of the fill.
        EXPECT_NEAR(trianglesArea(loops.loopPoints(-1), idx), c.area, 1e-6);
        // Offsetting such a polyline must not go wrong either.
        const PlanarLoops moved(point(0, 0, 0), point(0, 0, 1), c.input, 0.5f, 1, 1e-4f);
        EXPECT_EQ(moved.points.size(), c.input.size());
    }
}

TEST(PlanarLoops, OrientationTests) {
    const Points square = inPlaneZ({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const Points back(square.rbegin(), square.rend());
    EXPECT_FALSE(isClockwise({}, 0, 1));
    EXPECT_TRUE(isClockwise(square, 0, 1));
    EXPECT_FALSE(isClockwise(back, 0, 1));
    // False does not imply counter-clockwise: it is also the answer for an empty list, for a ring
    // without area in the chosen axes, and for axis numbers outside 0 to 2, as in the next lines.
    EXPECT_FALSE(isClockwise(square, 0, 2));  // no extent along z
    EXPECT_FALSE(isClockwise(square, 0, 3));
    EXPECT_FALSE(isClockwise(square, -1, 1));
    const Points xz = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    EXPECT_TRUE(isClockwise(xz, 0, 2));

    // Dropped onto the plane z = 5 first; the heights above it do not matter.
    const PlanarLoops loops(point(0, 0, 5), point(0, 0, 1), square, 0, 1, 0);
    // Same x and y as the square, with uneven heights, so the answer must match that of the flat
    // ring.
    const Points lifted = {{0, 0, 3}, {0, 1, -2}, {1, 1, 9}, {1, 0, 0}};
    EXPECT_TRUE(loops.isClockwiseOnPlane(lifted));
    EXPECT_FALSE(loops.isClockwiseOnPlane(Points(lifted.rbegin(), lifted.rend())));
    EXPECT_FALSE(loops.isClockwiseOnPlane({}));
}

// --- regular triangulation of a planar loop ---

namespace {

// n points on a circle in the plane z = 0, counter-clockwise.
Points circleLoop(int n, float r) {
    Points p;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        p.emplace_back(r * std::cos(a), r * std::sin(a), 0.0f);
    }
    return p;
}

// Projects each triangle's area vector on the normal, which must have unit length. Triangles
// facing the other way subtract, so folds and flips show up as a wrong total.
double meshArea(const Mesh& m, const point& normal) {
    double total = 0;
    for (const Mesh::Face& f : m.faces)
        total +=
            dot(cross(m.vertices[f[1]] - m.vertices[f[0]], m.vertices[f[2]] - m.vertices[f[0]]), normal) / 2;
    return total;
}

// Distance from p to the closed polyline.
float distanceToOutline(const Points& outline, const point& p) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const point& a = outline[i];
        const point& b = outline[(i + 1) % outline.size()];
        // Position of the nearest point along the edge, held within its ends. For the edge
        // (0,0)-(1,0) and p = (2,1), t = 2 becomes 1 and the distance is sqrt(2), measured to the
        // corner and not to the extended line. Neighbouring outline points must differ, as the
        // squared edge length is the divisor.
        const float t = std::clamp(dot(p - a, b - a) / len2(b - a), 0.0f, 1.0f);
        best = std::min(best, dist(p, a + (b - a) * t));
    }
    return best;
}

}  // namespace

TEST(RegularTriangulation, GridInsideCircleIsEvenAndBoundedByTheLoop) {
    const float spacing = 0.5f;
    const Points loop = circleLoop(63, 5);
    const PlanarLoops loops = flatLoops(loop);
    std::string messages;
    std::unique_ptr<Mesh> m;
    messages = kernelMessages([&] { m.reset(regularTriangulatedOnPlane(&loops, spacing)); });
    ASSERT_TRUE(m);
    EXPECT_EQ(messages.find("Something is go wrong"), std::string::npos) << messages;

    EXPECT_NEAR(meshArea(*m, loops.normal), std::abs(signedArea(loop)), 1e-3);
    for (const Mesh::Face& f : m->faces) {
        const point n = cross(m->vertices[f[1]] - m->vertices[f[0]], m->vertices[f[2]] - m->vertices[f[0]]);
        EXPECT_GT(dot(n, loops.normal), 0);
    }

    // The boundary is the loop: it runs along the loop's edges, through every loop point (and through
    // grid nodes that fall on it).
    const auto boundary = unpairedHalfEdges(*m);
    // One flag per vertex, set from the unpaired half-edges; the later checks use it to tell rim
    // vertices from grid nodes inside.
    std::vector<bool> onBoundary(m->vertices.size());
    double perimeter = 0;
    for (const HalfEdge& e : *boundary) {
        // Marking the start is enough: the boundary is closed, so each end is also the start of
        // the next edge.
        onBoundary[e.from] = true;
        perimeter += dist(m->vertices[e.from], m->vertices[e.to]);
        EXPECT_LT(distanceToOutline(loop, m->vertices[e.from]), 1e-5f);
    }
    EXPECT_NEAR(perimeter, loops.loopMeasure[0], 1e-3);
    for (const point& p : loop) {
        // Exact comparison: the loop's points must come through into the mesh unchanged, not
        // merely close by.
        const auto it = std::find(m->vertices.begin(), m->vertices.end(), p);
        ASSERT_NE(it, m->vertices.end());
        EXPECT_TRUE(onBoundary[it - m->vertices.begin()]);
    }

    // Inside, the vertices are the grid nodes, counted from the loop's lowest x and y, and every edge
    // between two of them is a side or a diagonal of a grid cell.
    point corner = loop[0];
    for (const point& p : loop)
        corner = corner.min(p);
    int interior = 0, gridEdges = 0, otherEdges = 0;
    for (std::size_t v = 0; v < m->vertices.size(); ++v) {
        if (onBoundary[v]) continue;
        ++interior;
        // In units of the spacing, counted from the corner, a grid node has whole-number
        // coordinates.
        const point g = (m->vertices[v] - corner) / spacing;
        EXPECT_NEAR(g[0], std::round(g[0]), 1e-4);
        EXPECT_NEAR(g[1], std::round(g[1]), 1e-4);
    }
    for (const Mesh::Face& f : m->faces)
        for (int i = 0; i < 3; ++i) {
            const int a = f[i], b = f[(i + 1) % 3];
            // Edges touching the rim link the grid to arbitrary loop points, so their lengths
            // follow no pattern and are left out.
            if (onBoundary[a] || onBoundary[b]) continue;
            const float l = dist(m->vertices[a], m->vertices[b]) / spacing;
            (std::abs(l - 1) < 1e-4f || std::abs(l - std::sqrt(2.0f)) < 1e-4f ? gridEdges : otherEdges)++;
        }
    EXPECT_EQ(otherEdges, 0);
    EXPECT_GT(interior, 300);  // about pi 5^2 / 0.5^2 less a rim
    for (const point& v : m->vertices)
        EXPECT_EQ(v[2], 0);
}

TEST(RegularTriangulation, FillsTheLargestLoopWithItsGrid) {
    // The box expects 11 vertices: 4 columns (x = 0 to 0.75) by 2 rows (y = 0 and 0.25) make 8
    // grid nodes, the outline adds 4 corners, and (0, 0) is in both, so 8 + 4 - 1 = 11. The C
    // shape's area is 3 * 3 less its 2 x 1 notch, 7.
    struct Case {
        const char* name;
        Points loop;
        float spacing;
        std::size_t vertices, faces;  // 0: not checked
        double area;
        bool mismatch;  // a grid node falls on an outline point: the vertex count check speaks up
    } cases[] = {
        {"square, no grid", inPlaneZ({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 0, 4, 2, 1, false},
        {"triangle, no grid", inPlaneZ({{0, 0}, {2, 0}, {0, 2}}), 0, 3, 1, 2, false},
        {"negative spacing", inPlaneZ({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), -1, 4, 2, 1, false},
        // Grid of 6 x 4 nodes from (0, 0): those with x < 1 and y < 0.5 count as inside.
        {"1 x 0.5 box, spacing 0.25", inPlaneZ({{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}), 0.25f, 11, 0, 0.5,
         true},
        {"figure-eight: its large lobe",
         inPlaneZ({{-1, 0.5f}, {-1, -0.5f}, {1, 2}, {4, 2}, {4, -2}, {1, -2}}), 0.5f, 0, 0, 12, true},
        {"C shape", inPlaneZ({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}), 0.3f, 0, 0, 7,
         true},
        {"two squares touching at a corner",
         inPlaneZ({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}), 0.3f, 0, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarLoops loops = flatLoops(c.loop);
        std::unique_ptr<Mesh> m;
        const std::string messages =
            kernelMessages([&] { m.reset(regularTriangulatedOnPlane(&loops, c.spacing)); });
        ASSERT_TRUE(m);
        if (c.vertices) {
            EXPECT_EQ(m->vertices.size(), c.vertices);
        }
        if (c.faces) {
            EXPECT_EQ(m->faces.size(), c.faces);
        }
        EXPECT_NEAR(meshArea(*m, loops.normal), c.area, 1e-4);
        EXPECT_EQ(messages.find("Something is go wrong with an hole..\n") != std::string::npos, c.mismatch);
        // Outline of the filled loop without its crossing points. Its plane coordinates can be
        // compared directly with mesh positions, because flatLoops() uses x and y as axes.
        const Points outline = loops.loopPlanePoints(loops.largestLoopIndex(), false);
        for (std::size_t f = 0; f < m->faces.size(); ++f) {
            const point centre = m->faceCentroid(int(f));
            // Every triangle lies inside: no centroid outside the outline.
            int crossings = 0;
            // Counts the outline edges to the right of the centroid; an odd number means inside. j
            // trails i and starts at the last point, so the closing edge is covered too.
            for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
                const point &a = outline[i], &b = outline[j];
                // Strict on one side only, so a corner level with the centroid is not counted
                // twice. Horizontal edges never pass this test, which also keeps the division
                // below away from zero.
                if ((a[1] > centre[1]) != (b[1] > centre[1]) &&
                    centre[0] < a[0] + (b[0] - a[0]) * (centre[1] - a[1]) / (b[1] - a[1]))
                    ++crossings;
            }
            EXPECT_EQ(crossings % 2, 1);
        }
    }
}

TEST(RegularTriangulation, LiesInTheLoopsPlaneFacingAlongItsNormal) {
    struct Case {
        const char* name;
        point origin, normal;
    } cases[] = {
        {"z = 5", {0, 0, 5}, {0, 0, 1}},
        {"facing -z", {0, 0, -2}, {0, 0, -1}},
        {"tilted", {1, 2, 3}, normalized(point(1, -2, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The circle is given at z = 0, off the plane in each of the cases, so the checks below
        // also show that the mesh is built from the projected points and not from the input
        // positions.
        const PlanarLoops loops(c.origin, c.normal, circleLoop(40, 3), 0, 1, 0);
        std::unique_ptr<Mesh> m(regularTriangulatedOnPlane(&loops, 0.4f));
        ASSERT_TRUE(m);
        for (const point& v : m->vertices)
            EXPECT_NEAR(dot(v - c.origin, c.normal), 0, 1e-5);
        for (const Mesh::Face& f : m->faces)
            EXPECT_GT(dot(cross(m->vertices[f[1]] - m->vertices[f[0]], m->vertices[f[2]] - m->vertices[f[0]]),
                          c.normal),
                      0);
        // A loose lower bound. The tilted case has the smallest area, 9 pi * 2/3, about 18.8; at
        // two triangles per 0.16 cell that makes roughly 235.
        EXPECT_GT(m->faces.size(), 100u);
    }
}

TEST(RegularTriangulation, SkipsAnOutlinePointTooNearTheNext) {
    // Clockwise already, so the outline keeps its order: point 0 lies 1e-5 before point 1.
    const PlanarLoops loops = flatLoops(inPlaneZ({{0, 0}, {0, 1e-5f}, {0, 1}, {1, 1}, {1, 0}}));
    std::unique_ptr<Mesh> m;
    const std::string messages = kernelMessages([&] { m.reset(regularTriangulatedOnPlane(&loops, 0)); });
    ASSERT_TRUE(m);
    EXPECT_NE(messages.find("skip too near point on regularTriangulatedOnPlane? 0\n"), std::string::npos);
    EXPECT_EQ(m->vertices.size(), 4u);
    // Of the close pair the earlier point is the one dropped: (0, 0, 0) is gone and (0, 1e-5, 0)
    // stays, leaving 4 of the 5 points.
    EXPECT_EQ(std::count(m->vertices.begin(), m->vertices.end(), point(0, 0, 0)), 0);
}

TEST(RegularTriangulation, RefusesWhatItCannotFill) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Points square = inPlaneZ({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The third point of the second case is 1e-6 from its neighbour, so only two usable corners
    // remain. The finest grid would need 10 / 1e-6 = 1e7 nodes along each side, 1e14 in all, and
    // has to be refused before it is built.
    struct Case {
        const char* name;
        Points loop;
        float spacing;
    } cases[] = {
        {"two points", inPlaneZ({{0, 0}, {1, 0}}), 0.1f},
        {"three points, two apart", inPlaneZ({{0, 0}, {1, 0}, {1, 1e-6f}}), 0},
        {"collinear", inPlaneZ({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0.5f},
        {"NaN point", inPlaneZ({{0, 0}, {1, 0}, {nan, 1}, {0, 1}}), 0.1f},
        {"NaN spacing", square, nan},
        {"infinite spacing", square, inf},
        {"grid far too fine", square, 1e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanarLoops loops = flatLoops(c.loop);
        Mesh* m = nullptr;
        const std::string messages =
            kernelMessages([&] { m = regularTriangulatedOnPlane(&loops, c.spacing); });
        EXPECT_EQ(m, nullptr);
        // The caller owns the returned mesh. Deleting null does nothing; this matters when the
        // expectation above fails and a mesh did come back.
        delete m;
        // A refusal must be reported under the function's name, not just signalled by the null
        // result.
        EXPECT_NE(messages.find("regularTriangulatedOnPlane"), std::string::npos);
    }
    EXPECT_EQ(regularTriangulatedOnPlane(nullptr, 1), nullptr);
}
