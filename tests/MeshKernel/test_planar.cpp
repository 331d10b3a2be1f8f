// Planar triangulation: ear clipping, planar loops cut at their crossings, regular triangulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "earclip.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

using Rings = std::vector<PolygonRing>;
using Indices = std::vector<std::uint32_t>;

constexpr double kPi = std::numbers::pi;

PolygonRing reversed(PolygonRing r) {
    return PolygonRing(r.rbegin(), r.rend());
}

PolygonRing rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// n points on a circle, counter-clockwise.
PolygonRing circle(int n, double r, double cx = 0, double cy = 0) {
    PolygonRing ring;
    for (int i = 0; i < n; ++i)
        ring.emplace_back(cx + r * std::cos(2 * kPi * i / n), cy + r * std::sin(2 * kPi * i / n));
    return ring;
}

// A star of n spikes: alternately radius 1 and `inner`, counter-clockwise; every inner corner is reflex.
PolygonRing star(int n, double inner) {
    PolygonRing ring;
    for (int i = 0; i < 2 * n; ++i) {
        const double r = i % 2 ? inner : 1.0, a = kPi * i / n;
        ring.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return ring;
}

double ringArea(const PolygonRing& r) {
    double s = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const PolygonPoint& a = r[i];
        const PolygonPoint& b = r[(i + 1) % r.size()];
        s += a.first * b.second - b.first * a.second;
    }
    return s / 2;
}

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
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const PolygonPoint &a = p[idx[t]], &b = p[idx[t + 1]], &c = p[idx[t + 2]];
        areas.push_back(
            ((b.first - a.first) * (c.second - a.second) - (c.first - a.first) * (b.second - a.second)) / 2);
    }
    return areas;
}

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
        for (double a : triangleAreas(c.rings, idx)) {
            EXPECT_GT(a, 0);  // counter-clockwise whatever the input's orientation
            total += a;
        }
        EXPECT_NEAR(total, c.area, 1e-9 * (1 + c.area));
    }
}

TEST(EarClipping, IndicesFollowRingOrder) {
    // Convex ring: every index is used; the hole's indices follow the outline's.
    const Indices convex = triangulatePolygon({circle(7, 1)});
    EXPECT_EQ(std::set<std::uint32_t>(convex.begin(), convex.end()).size(), 7u);

    const Rings holed = {rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)};
    const Indices idx = triangulatePolygon(holed);
    EXPECT_EQ(std::set<std::uint32_t>(idx.begin(), idx.end()),
              (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(EarClipping, DegenerateInputGivesNoTrianglesOrAValidFill) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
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
        EXPECT_EQ(!messages.empty(), c.error) << messages;
        expectIndicesInRange(c.rings, idx);
        double total = 0;
        for (double a : triangleAreas(c.rings, idx))
            total += std::abs(a);
        EXPECT_NEAR(total, c.area, 1e-12);
    }
}

TEST(EarClipping, SelfCrossingRingsEndWithIndicesInRange) {
    // Bow tie, and rings of pseudo-random points: nothing simple about them, but the clipper must end
    // with valid indices on every path (direct scan and z-order).
    std::vector<PolygonRing> cases = {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}};
    std::uint32_t state = 12345;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
    for (int n : {10, 60, 200, 500}) {
        PolygonRing r;
        for (int i = 0; i < n; ++i)
            r.emplace_back(std::round(next() * 20), std::round(next() * 20));
        cases.push_back(r);
    }
    for (const PolygonRing& r : cases) {
        SCOPED_TRACE(r.size());
        const Indices idx = triangulatePolygon({r});
        expectIndicesInRange({r}, idx);
        EXPECT_FALSE(idx.empty());
    }
}
