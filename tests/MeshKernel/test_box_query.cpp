// The oriented-box test of a point set against brute force over turned, skewed and flat boxes, and its
// strict bounds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MeshKernel/box_query.h"
#include "MeshKernel/kdtree.h"

using namespace meshkernel;

namespace {

// Reference answer by a plain scan. The box test is pointInBox itself, which
// PointInBoxIsStrictAlongEachAxis pins down with hand-picked points, so here only the search
// through the tree is in question. Distances are compared squared, which keeps the bound strict
// without a square root.
bool bruteForce(const std::vector<point>& pts, const point& centre, const point& half, const point axes[3],
                const point& ballCentre, float radius) {
    for (const point& p : pts)
        if (pointInBox(p, centre, half, axes) && dist2(p, ballCentre) < radius * radius) return true;
    return false;
}

}  // namespace

TEST(BoxQuery, PointInBoxIsStrictAlongEachAxis) {
    const point axes[3] = {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    // The open box spans x 0.5 to 1.5, y 1 to 3 and z 1 to 5. The bounds 1.5, 1 and 5 used below
    // are exact in float, so those points test strictness and not rounding.
    const point centre(1, 2, 3), half(0.5f, 1, 2);
    const struct {
        point p;
        bool inside;
    } cases[] = {
        {point(1, 2, 3), true},     {point(1.49f, 2.9f, 4.9f), true}, {point(1.5f, 2, 3), false},
        {point(1, 1, 3), false},    {point(1, 2, 5), false},          {point(0.51f, 1.1f, 1.1f), true},
        {point(0.4f, 2, 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pointInBox(c.p, centre, half, axes), c.inside) << c.p[0] << " " << c.p[1] << " " << c.p[2];
    // Turned by 90 degrees about z: the box's first axis runs along y.
    const point turned[3] = {point(0, 1, 0), point(-1, 0, 0), point(0, 0, 1)};
    // The offset is (0.9, 0.4, 0): 0.4 along the first axis is under 0.5, and 0.9 along the second
    // is under 1. The next point swaps the two and fails with 0.9 against 0.5. With unturned axes
    // both answers would be reversed.
    EXPECT_TRUE(pointInBox(point(1.9f, 2.4f, 3), centre, half, turned));
    EXPECT_FALSE(pointInBox(point(1.4f, 2.9f, 3), centre, half, turned));
}

TEST(BoxQuery, TreeAnswersMatchBruteForce) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> coord(-10, 10), unit(-1, 1), size(0.05f, 4), ball(0.2f, 14);
    std::vector<point> pts(3000);
    for (point& p : pts)
        p = point(coord(gen), coord(gen), coord(gen));
    const KDtree tree(pts);
    int hits = 0, misses = 0;
    for (int i = 0; i < 1500; ++i) {
        point axes[3];
        const int kind = i % 3;  // 0 turned orthonormal, 1 skewed, 2 flat (coplanar axes)
        const point a = normalized(point(unit(gen), unit(gen), unit(gen)));
        // The cross product makes b perpendicular to a, so cross(a, b) has unit length already.
        const point b = normalized(cross(a, point(unit(gen), unit(gen), unit(gen))));
        axes[0] = a, axes[1] = b, axes[2] = cross(a, b);
        // Leans the third axis towards a, to about 55 degrees from it: 0.7 / sqrt(1.49) is 0.57.
        if (kind == 1) axes[2] = normalized(axes[2] + 0.7f * a);
        // a + b lies in the plane of a and b, so the three axes no longer span space.
        if (kind == 2) axes[2] = normalized(a + b);
        const point centre(coord(gen), coord(gen), coord(gen)), half(size(gen), size(gen), size(gen));
        // The ball is centred up to 6 away per coordinate, so it may miss the box, cut it or cover
        // it.
        const point ballCentre = centre + point(unit(gen), unit(gen), unit(gen)) * 6.0f;
        const float radius = ball(gen);
        const bool expected = bruteForce(pts, centre, half, axes, ballCentre, radius);
        EXPECT_EQ(treeHasPointInBox(tree, centre, half, axes, ballCentre, radius), expected) << "case " << i;
        (expected ? hits : misses)++;
    }
    // Both answers are well represented, so neither is right by default.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

TEST(BoxQuery, EmptyBoxesAndBallsHoldNothing) {
    const std::vector<point> pts = {point(0, 0, 0), point(0.1f, 0, 0)};
    const KDtree tree(pts);
    const point axes[3] = {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    EXPECT_TRUE(treeHasPointInBox(tree, point(0, 0, 0), point(1, 1, 1), axes, point(0, 0, 0), 1));
    // A half size of 0 admits no point under a strict bound, not even those with y exactly 0.
    EXPECT_FALSE(treeHasPointInBox(tree, point(0, 0, 0), point(1, 0, 1), axes, point(0, 0, 0), 1));
    EXPECT_FALSE(treeHasPointInBox(tree, point(0, 0, 0), point(1, 1, 1), axes, point(0, 0, 0), 0));
    // The ball's bound is strict too: the nearer point lies 0.5 from the ball's centre.
    EXPECT_FALSE(treeHasPointInBox(tree, point(0, 0, 0), point(1, 1, 1), axes, point(-0.5f, 0, 0), 0.5f));
    EXPECT_TRUE(treeHasPointInBox(tree, point(0, 0, 0), point(1, 1, 1), axes, point(-0.5f, 0, 0), 0.51f));
    // The braces matter: with parentheses this line would declare a function.
    const KDtree none(std::vector<point>{});
    EXPECT_FALSE(treeHasPointInBox(none, point(0, 0, 0), point(1, 1, 1), axes, point(0, 0, 0), 1));
}
