// Ear clipping of outlines whose holes are joined to them along lines that other edges share: the join
// from a hole runs along an outline edge, through an outline vertex, or on the line of another hole, and
// on decimal coordinates such lines meet only within rounding. Every hole must stay a hole, whatever the
// shape's turn, mirror image or the ring's first point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "MeshKernel/earclip.h"
#include "ring_area.h"

using namespace meshkernel;

namespace {

using Rings = std::vector<PolygonRing>;
using Indices = std::vector<std::uint32_t>;

PolygonRing rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

double cross(const PolygonPoint& a, const PolygonPoint& b, const PolygonPoint& c) {
    return (b.first - a.first) * (c.second - a.second) - (c.first - a.first) * (b.second - a.second);
}

// A point strictly inside a convex hole: the mean of its corners.
PolygonPoint centre(const PolygonRing& r) {
    PolygonPoint c{0, 0};
    for (const PolygonPoint& p : r)
        c.first += p.first / double(r.size()), c.second += p.second / double(r.size());
    return c;
}

// The upright "#": two uprights x 1..2 and 3..4 over y 0..8, two level bars y 2..3 and 5..6 over x 0..5,
// the hole between them. The hole's edges lie on the lines of eight outline edges.
PolygonRing hashOutline() {
    return {{1, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 0}, {4, 0}, {4, 2}, {5, 2}, {5, 3}, {4, 3},
            {4, 5}, {5, 5}, {5, 6}, {4, 6}, {4, 8}, {3, 8}, {3, 6}, {2, 6}, {2, 8}, {1, 8},
            {1, 6}, {0, 6}, {0, 5}, {1, 5}, {1, 3}, {0, 3}, {0, 2}, {1, 2}};
}

// A comb: a base y 0..1 over x 0..2n and n teeth x 2k+1 .. 2k+2 rising to y 4, the gap left of each
// tooth floored at y 1.
PolygonRing comb(int teeth) {
    PolygonRing r{{0, 0}, {2.0 * teeth, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        r.emplace_back(2.0 * k + 2, 4);
        r.emplace_back(2.0 * k + 1, 4);
        r.emplace_back(2.0 * k + 1, 1);
        r.emplace_back(2.0 * k, 1);
    }
    return r;
}

// Grid points as a font or a sketch gives them: steps of a decimal size from a decimal origin. Lines
// that meet exactly on the grid then meet within rounding only, a few ulps to either side.
Rings onDecimalGrid(Rings rings) {
    for (PolygonRing& r : rings)
        for (PolygonPoint& p : r)
            p = {p.first * 0.2675 - 0.7123, p.second * 0.2675 - 1.07};
    return rings;
}

// The same shape under one of the eight turns and mirror images of the plane, so that the join, which
// always leaves a hole towards -x, meets each kind of edge from every side.
Rings transformed(Rings rings, int t) {
    for (PolygonRing& r : rings)
        for (PolygonPoint& p : r) {
            if (t & 1) p.first = -p.first;
            if (t & 2) p.second = -p.second;
            if (t & 4) std::swap(p.first, p.second);
        }
    return rings;
}

struct Case {
    const char* name;
    Rings rings;
    bool everyPoint;  // no point lies on a straight run, so every one must be a corner of some triangle
};

std::vector<Case> cases() {
    std::vector<Case> list = {
        {"upright #", {hashOutline(), rectangle(2, 3, 3, 5)}, true},
        // The hole's lowest left corner looks left along the notch's floor and through its corner.
        {"join along a notch's floor",
         {{{0, 0}, {6, 0}, {6, 4}, {3, 4}, {3, 1}, {2, 1}, {2, 4}, {0, 4}}, rectangle(4, 1, 5, 2)},
         true},
        // A step in the outline's left side at the height of the hole's lowest edge.
        {"hole edge in line with a step",
         {{{1, 0}, {5, 0}, {5, 4}, {0, 4}, {0, 1}, {1, 1}}, rectangle(2, 1, 3, 3)},
         true},
        // The ray from the hole meets the outline exactly at a reflex corner.
        {"join through an outline vertex",
         {{{0, 0}, {6, 0}, {6, 5}, {0, 5}, {0, 3}, {1, 2}, {0, 1}}, rectangle(3, 2, 4, 4)},
         true},
        {"two holes on one x", {rectangle(0, 0, 5, 5), rectangle(2, 1, 3, 2), rectangle(2, 3, 3, 4)}, true},
        {"two holes on one line",
         {rectangle(0, 0, 6, 3), rectangle(1, 1, 2, 2), rectangle(3, 1, 4, 2)},
         true},
        {"two holes, one's edge on the other's line",
         {rectangle(0, 0, 6, 5), rectangle(1, 1, 2, 3), rectangle(3, 3, 4, 4)},
         true},
        // The line from the hole's corner (4, -1) to the outline's corner (0, -9) passes through the step's
        // corner (1, -7).
        {"join through a step's corner, decimal grid",
         onDecimalGrid({{{0, -9}, {1, -9}, {1, -7}, {6, -7}, {6, 2}, {0, 2}}, rectangle(4, -1, 6, 0)}), true},
        // Once the hole is joined, an ear's side from (1, -7) to (5, 1) passes through the hole's corner
        // (4, -1).
        {"ear side through a hole corner, decimal grid",
         onDecimalGrid({{{4, 1},  {3, 1},  {2, 1},  {2, 2},  {1, 2},  {0, 2},  {0, -9}, {1, -9}, {1, -7},
                         {2, -7}, {3, -7}, {3, -6}, {4, -6}, {4, -8}, {5, -8}, {5, -6}, {6, -6}, {6, -8},
                         {7, -8}, {7, -7}, {8, -7}, {8, 1},  {7, 1},  {6, 1},  {5, 1},  {5, 2},  {4, 2}},
                        rectangle(4, -2, 6, -1)}),
         false},
        {"window of nine panes",
         {rectangle(0, 0, 7, 7), rectangle(1, 1, 2, 2), rectangle(3, 1, 4, 2), rectangle(5, 1, 6, 2),
          rectangle(1, 3, 2, 4), rectangle(3, 3, 4, 4), rectangle(5, 3, 6, 4), rectangle(1, 5, 2, 6),
          rectangle(3, 5, 4, 6), rectangle(5, 5, 6, 6)},
         true},
    };
    // Above 80 points the ear test goes through the z-order index: a comb with a hole in each tooth,
    // every other one standing on the line of the gaps' floors, so that its join leaves along a floor.
    Case teeth{"comb of 24 teeth with holes, z-order", {comb(24)}, true};
    for (int k = 0; k < 24; ++k)
        teeth.rings.push_back(
            rectangle(2.0 * k + 1.25, 1 + (k % 2) * 0.5, 2.0 * k + 1.75, 2 + (k % 2) * 0.5));
    list.push_back(teeth);
    return list;
}

void expectHolesKept(const Rings& rings, bool everyPoint) {
    const Indices idx = triangulatePolygon(rings);
    std::vector<PolygonPoint> points;
    for (const PolygonRing& r : rings)
        points.insert(points.end(), r.begin(), r.end());
    ASSERT_EQ(idx.size() % 3, 0u);
    double area = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), points.size());
        const PolygonPoint &a = points[idx[t]], &b = points[idx[t + 1]], &c = points[idx[t + 2]];
        const double twice = cross(a, b, c);
        EXPECT_GT(twice, 0) << "triangle " << t / 3 << " is flat or turned over";
        area += twice / 2;
        // No triangle reaches into a hole.
        for (std::size_t h = 1; h < rings.size(); ++h) {
            const PolygonPoint m = centre(rings[h]);
            const bool inside = cross(a, b, m) > 0 && cross(b, c, m) > 0 && cross(c, a, m) > 0;
            EXPECT_FALSE(inside) << "triangle " << t / 3 << " covers hole " << h;
        }
    }
    double expected = std::abs(ringArea(rings[0]));
    for (std::size_t h = 1; h < rings.size(); ++h)
        expected -= std::abs(ringArea(rings[h]));
    EXPECT_NEAR(area, expected, 1e-9 * expected);
    if (everyPoint) {
        EXPECT_EQ(std::set<std::uint32_t>(idx.begin(), idx.end()).size(), points.size());
    }
}

}  // namespace

TEST(EarClippingBridges, EveryHoleIsKeptUnderEveryTurnAndMirror) {
    for (const Case& c : cases())
        for (int t = 0; t < 8; ++t) {
            SCOPED_TRACE(std::string(c.name) + ", transform " + std::to_string(t));
            expectHolesKept(transformed(c.rings, t), c.everyPoint);
        }
}

TEST(EarClippingBridges, EveryHoleIsKeptFromEveryFirstPoint) {
    // The list walks start where the rings start: turn each ring's first point through all its points.
    for (const Case& c : cases()) {
        if (c.rings[0].size() > 40) continue;  // the comb: one start is enough for the index path
        for (std::size_t r = 0; r < c.rings.size(); ++r)
            for (std::size_t k = 1; k < c.rings[r].size(); ++k) {
                SCOPED_TRACE(std::string(c.name) + ", ring " + std::to_string(r) + " from point " +
                             std::to_string(k));
                Rings rings = c.rings;
                std::rotate(rings[r].begin(), rings[r].begin() + std::ptrdiff_t(k), rings[r].end());
                expectHolesKept(rings, c.everyPoint);
            }
    }
}
