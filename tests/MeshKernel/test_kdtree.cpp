// The KD-tree against brute force, and its bounds, ties, predicates, search hints and hostile inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/kdtree.h"

using namespace meshkernel;

namespace {

// The tests compare the tree's answers with a plain scan over the same points, or with small
// layouts whose answer can be worked out by hand. The scan sorts by squared distance and then by
// index, which fixes the expected order of list queries, ties included. Results come back as
// pointers into the caller's array and are turned into indices before lists are compared. Random
// input uses fixed seeds, and expectations are computed from the points actually drawn.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Same arithmetic as the tree, so that ties and strict bounds compare exactly.
float d2(const point& a, const point& b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Recovers the index by subtracting the array's start from the pointer it is given. This works
// only while the tree passes pointers into that same vector, so the vector must not be reallocated
// or replaced while the predicate is in use.
struct EvenIndex : KDtree::CompatFunc {
    const point* base;
    explicit EvenIndex(const std::vector<point>& pts) : base(pts.data()) {}
    bool operator()(const float* p) const override {
        return (reinterpret_cast<const point*>(p) - base) % 2 == 0;
    }
};

struct RejectAll : KDtree::CompatFunc {
    bool operator()(const float*) const override { return false; }
};

// Brute force: accepted finite points as (squared distance, index), ascending.
std::vector<std::pair<float, int>> ranked(const std::vector<point>& pts, const point& p,
                                          const EvenIndex* even) {
    // Non-finite points have to go before the sort, since a NaN distance would break the ordering
    // std::sort relies on. The pointer serves as a flag: parity is tested on i directly, so the
    // predicate itself is not what the reference depends on.
    std::vector<std::pair<float, int>> r;
    for (int i = 0; i < int(pts.size()); ++i)
        if (isFinite(pts[i]) && (!even || i % 2 == 0)) r.emplace_back(d2(pts[i], p), i);
    // Pairs compare by distance first and index second, so equal distances come out with the lower
    // index first.
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<int> indices(const KDtree& t, const std::vector<const float*>& v) {
    std::vector<int> r;
    for (const float* q : v)
        r.push_back(t.index_of(q));
    return r;
}

// A k beyond the end gives the whole list, as the tree does when asked for more points than it
// holds.
std::vector<int> firstIndices(const std::vector<std::pair<float, int>>& r, std::size_t k) {
    std::vector<int> out;
    for (std::size_t i = 0; i < r.size() && i < k; ++i)
        out.push_back(r[i].second);
    return out;
}

// The comparison is strict, and r is already sorted, so the result also fixes the order that a
// radius query must return.
std::vector<int> withinIndices(const std::vector<std::pair<float, int>>& r, float bound2) {
    std::vector<int> out;
    for (const auto& [q2, i] : r)
        if (q2 < bound2) out.push_back(i);
    return out;
}

float defaultBound2(const std::vector<point>& pts) {
    // Starting from an inverted box lets the first finite point set both corners.
    point mn(kInf, kInf, kInf), mx(-kInf, -kInf, -kInf);
    for (const point& p : pts)
        if (isFinite(p)) mn = mn.min(p), mx = mx.max(p);
    point e = mx - mn;
    float d = 0.5f * std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // If all finite points coincide, the diagonal is 0, and a strict bound of 0 would admit
    // nothing, not even a point at the query itself; the bound is then unlimited.
    return d > 0 ? d * d : kInf;
}

// Checks every point query at p against brute force, with and without a predicate.
void expectMatchesBruteForce(const KDtree& t, const std::vector<point>& pts, const point& p, float radius) {
    EvenIndex evenPred(pts);
    for (const EvenIndex* even :
         {static_cast<const EvenIndex*>(nullptr), static_cast<const EvenIndex*>(&evenPred)}) {
        SCOPED_TRACE(even ? "even indices" : "all points");
        std::vector<std::pair<float, int>> r = ranked(pts, p, even);
        // A bound of 0 asks for the tree's default, which the next line recomputes. Point queries
        // take the squared distance, while points_in_radius below takes the plain radius.
        for (float maxd2 : {0.0f, radius * radius}) {
            float bound2 = maxd2 > 0 ? maxd2 : defaultBound2(pts);
            int got = t.nearest_index(p.data(), maxd2, even);
            if (r.empty() || !(r[0].first < bound2)) {
                EXPECT_EQ(got, -1);
            } else {
                // Has to stop the check here, because a negative index would be used to read pts
                // below.
                ASSERT_GE(got, 0);
                // Compares distances, not indices: among equally near points this check accepts
                // whichever the tree picks.
                EXPECT_EQ(d2(pts[got], p), r[0].first);
                EXPECT_TRUE(!even || got % 2 == 0);
            }
            if (!even) {
                // A hint, wherever it lies, changes nothing: the very point, of equally near ones too.
                const float* plain = t.nearest_point(p.data(), maxd2);
                // Tries no hint, the answer itself, and stored points that may be far away or, in
                // the non-finite test, NaN. The same pointer must come back, so a hint may not
                // even change which of several tied points wins.
                for (const float* hint : {static_cast<const float*>(nullptr), plain, pts.front().data(),
                                          pts[pts.size() / 2].data(), pts.back().data()})
                    EXPECT_EQ(t.nearest_point_near(p.data(), hint, maxd2), plain)
                        << "hint " << (hint ? t.index_of(hint) : -1);
            }
        }
        std::vector<const float*> out;
        // -1 asks for all points, and the last entry asks for three more than are stored. out is
        // reused between calls, so a query that appended instead of replacing would fail.
        for (int k : {1, 6, 17, 32, 33, 100, -1, int(pts.size()) + 3}) {
            t.k_nearest_points(out, k, p.data(), 0.0f, even);
            EXPECT_EQ(indices(t, out), firstIndices(r, k < 0 ? r.size() : std::size_t(k))) << "k=" << k;
        }
        t.points_in_radius(out, p.data(), radius, even);
        EXPECT_EQ(indices(t, out), withinIndices(r, radius * radius));
    }
}

struct Cloud {
    std::string name;
    std::vector<point> pts;
};

// Other tests take clouds()[0] as the uniform cloud, so it has to stay first. One generator feeds
// all clouds in turn, so changing the number of draws in one changes the points of those after it.
std::vector<Cloud> clouds() {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-50.0f, 50.0f);
    std::uniform_int_distribution<int> lattice(0, 7);
    std::vector<Cloud> c;
    Cloud uniform{"uniform", {}}, grid{"integer lattice with duplicates", {}},
        clusters{"clusters and outliers", {}}, flat{"flat", {}}, few{"nine points", {}};
    for (int i = 0; i < 3000; ++i)
        uniform.pts.emplace_back(u(gen), u(gen), u(gen));
    // There are 8 * 8 * 8 = 512 lattice sites for 2000 points, so duplicates are certain.
    for (int i = 0; i < 2000; ++i)
        grid.pts.emplace_back(float(lattice(gen)), float(lattice(gen)), float(lattice(gen)));
    // Three clumps at x = 0, 10 and 20, each reaching only 50 * 1e-5 = 0.0005 from its centre,
    // while the outliers added next may lie up to 50000 away along an axis.
    for (int i = 0; i < 2000; ++i) {
        point centre(float(i % 3) * 10.0f, 0.0f, 0.0f);
        clusters.pts.push_back(centre + point(u(gen), u(gen), u(gen)) * 1e-5f);
    }
    for (int i = 0; i < 5; ++i)
        clusters.pts.emplace_back(u(gen) * 1e3f, u(gen) * 1e3f, u(gen) * 1e3f);
    // All z are equal, so the box has no extent along that axis.
    for (int i = 0; i < 1500; ++i)
        flat.pts.emplace_back(u(gen), u(gen), 2.0f);
    // Fewer points than most of the k values tried, so those queries run past the end.
    for (int i = 0; i < 9; ++i)
        few.pts.emplace_back(u(gen), u(gen), u(gen));
    // Goes through pointers because a braced list of the clouds themselves would copy them, and
    // its elements could not be moved from.
    for (Cloud* x : {&uniform, &grid, &clusters, &flat, &few})
        c.push_back(std::move(*x));
    return c;
}

}  // namespace

TEST(KDtree, QueriesMatchBruteForce) {
    std::mt19937 gen(11);
    for (const Cloud& c : clouds()) {
        SCOPED_TRACE(c.name);
        KDtree t(c.pts);
        point mn = c.pts[0], mx = c.pts[0];
        for (const point& p : c.pts)
            mn = mn.min(p), mx = mx.max(p);
        // Widens the box by a fifth of its size plus 1 on each side, so that queries also fall
        // outside it. The added 1 keeps a usable range where the extent is 0, as for z in the flat
        // cloud.
        point pad = (mx - mn) * 0.2f + point(1, 1, 1);
        std::uniform_real_distribution<float> ux(mn[0] - pad[0], mx[0] + pad[0]),
            uy(mn[1] - pad[1], mx[1] + pad[1]), uz(mn[2] - pad[2], mx[2] + pad[2]);
        std::uniform_int_distribution<int> pick(0, int(c.pts.size()) - 1);
        for (int q = 0; q < 40; ++q) {
            // Half of the queries sit on stored points, where ties and zero distances occur.
            point p = q % 2 ? c.pts[pick(gen)] : point(ux(gen), uy(gen), uz(gen));
            // Runs through 5, 10, 15 and 20 percent of the box diagonal as q % 4 goes from 0 to 3.
            float radius = 0.05f * len(mx - mn) * float(1 + q % 4);
            expectMatchesBruteForce(t, c.pts, p, radius);
        }
    }
}

TEST(KDtree, DefaultBoundIsHalfTheBoxDiagonal) {
    // Box 2 x 0 x 0, so the default bound is 1.
    std::vector<point> pts = {{0, 0, 0}, {2, 0, 0}};
    KDtree t(pts);
    // The first query is 0.9 from point 0, inside the default bound; the second is exactly 1 away,
    // which a strict bound refuses.
    const point inside(-0.9f, 0, 0), outside(-1.0f, 0, 0);
    EXPECT_EQ(t.nearest_index(inside.data()), 0);
    EXPECT_EQ(t.nearest_index(outside.data()), -1);
    // The argument is a squared distance: 1 * 1 is below 1.5.
    EXPECT_EQ(t.nearest_index(outside.data(), 1.5f), 0);
    std::vector<const float*> out;
    t.points_in_radius(out, outside.data(), 0.0f);
    EXPECT_TRUE(out.empty());
    // A negative radius means the default as well. From -0.9, point 0 is 0.9 away and point 1 is
    // 2.9 away, so one is found.
    t.points_in_radius(out, inside.data(), -1.0f);
    EXPECT_EQ(indices(t, out), std::vector<int>{0});
    // k nearest ignores the distance argument.
    t.k_nearest_points(out, 2, outside.data(), 0.0f);
    EXPECT_EQ(indices(t, out), (std::vector<int>{0, 1}));
}

// Point 0 lies 3 from the origin and also 3 from the z axis, so its squared distance is exactly 9
// for both kinds of query. A bound of 9 must refuse it, and the next float above 9 must accept it.
TEST(KDtree, BoundsAreStrict) {
    std::vector<point> pts = {{3, 0, 0}, {0, 10, 0}, {0, -10, 0}};
    KDtree t(pts);
    const point o(0, 0, 0), along(0, 0, 1), at(3, 0, 0);
    EXPECT_EQ(t.nearest_point(o.data(), 9.0f), nullptr);
    EXPECT_EQ(t.nearest_index(o.data(), std::nextafter(9.0f, 10.0f)), 0);
    EXPECT_EQ(t.nearest_to_ray(o.data(), along.data(), 9.0f), nullptr);
    EXPECT_EQ(t.nearest_to_ray(o.data(), along.data(), 9.5f), pts[0].data());
    std::vector<const float*> out;
    t.points_in_radius(out, o.data(), 3.0f);
    EXPECT_TRUE(out.empty());
    // The other two points differ from this query by exactly 10 in y and by 3 in x, so they are
    // about 10.44 away and stay out.
    t.points_in_radius(out, at.data(), 10.0f);
    EXPECT_EQ(indices(t, out), std::vector<int>{0});
}

// A box of zero size has no useful half diagonal, so the default bound must become unlimited: even
// the query 39 units away finds a point.
TEST(KDtree, CoincidentPointsAreFoundWithTheDefaultBound) {
    for (int n : {1, 100}) {
        SCOPED_TRACE(n);
        std::vector<point> pts(n, point(1, 2, 3));
        KDtree t(pts);
        const point at(1, 2, 3), away(40, 2, 3), dir(0, 0, 1);
        const int got = t.nearest_index(at.data());
        // All n points are equally near, so any valid index is right here; the list queries below
        // must give them in ascending order.
        EXPECT_TRUE(got >= 0 && got < n);
        EXPECT_NE(t.nearest_point(away.data()), nullptr);
        EXPECT_NE(t.nearest_to_ray(away.data(), dir.data()), nullptr);
        std::vector<int> all(n);
        std::iota(all.begin(), all.end(), 0);
        std::vector<const float*> out;
        t.points_in_radius(out, at.data(), 0.0f);
        EXPECT_EQ(indices(t, out), all);
        t.k_nearest_points(out, -1, away.data());
        EXPECT_EQ(indices(t, out), all);
        // An explicit bound still limits.
        EXPECT_EQ(t.nearest_point(away.data(), 1.0f), nullptr);
        t.points_in_radius(out, away.data(), 1.0f);
        EXPECT_TRUE(out.empty());
    }
}

TEST(KDtree, TreeOverNoPointsFindsNothing) {
    const point p(0, 0, 0), dir(1, 0, 0), one(0, 0, 0);
    std::vector<point> none;
    // The counts that do not fit their pointers (5 with null, 0 with a real point) must lead to an
    // empty tree as well.
    KDtree fromNull(nullptr, 0), fromEmpty(none), nullWithCount(nullptr, 5), zeroCount(one.data(), 0);
    // More points than the tree can index: refused before any point is read.
    KDtree tooMany(one.data(), (std::size_t(1) << 28) + 1);
    for (const KDtree* t : {&fromNull, &fromEmpty, &nullWithCount, &zeroCount, &tooMany}) {
        for (float bound : {0.0f, 1.0f, kInf}) {
            EXPECT_EQ(t->nearest_point(p.data(), bound), nullptr);
            EXPECT_EQ(t->nearest_index(p.data(), bound), -1);
            EXPECT_EQ(t->nearest_to_ray(p.data(), dir.data(), bound), nullptr);
            // Starts with a stale entry, so the check fails unless the query clears the list even
            // when there is nothing to search.
            std::vector<const float*> out = {p.data()};
            t->k_nearest_points(out, -1, p.data(), bound);
            EXPECT_TRUE(out.empty());
            out = {p.data()};
            t->points_in_radius(out, p.data(), bound);
            EXPECT_TRUE(out.empty());
        }
    }
}

// Only -1 means all; other negative counts give an empty list, and counts above 50 stop at 50.
// Point i is i + 1 from the query, so index order is distance order. Half the box diagonal is
// 24.5, yet point 49, at distance 50, must be returned: the default bound does not apply to this
// query.
TEST(KDtree, KNearestCounts) {
    std::vector<point> pts;
    for (int i = 0; i < 50; ++i)
        pts.emplace_back(float(i), 0.0f, 0.0f);
    KDtree t(pts);
    const point p(-1, 0, 0);
    std::vector<int> all(50);
    std::iota(all.begin(), all.end(), 0);
    struct Case {
        int k;
        std::vector<int> expected;
    } cases[] = {
        {0, {}}, {-2, {}}, {INT_MIN, {}}, {3, {0, 1, 2}}, {-1, all}, {51, all}, {INT_MAX, all},
    };
    for (const Case& c : cases) {
        std::vector<const float*> out = {p.data()};
        t.k_nearest_points(out, c.k, p.data());
        EXPECT_EQ(indices(t, out), c.expected) << "k=" << c.k;
    }
}

TEST(KDtree, EquallyDistantPointsKeepLowerIndexFirst) {
    // The 26 lattice neighbours of the origin in shells of 6, 12 and 8 equal distances, stored in
    // several orders so that the tree meets higher indices first in some of them.
    std::vector<point> shell;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x || y || z) shell.emplace_back(float(x), float(y), float(z));
    std::mt19937 gen(3);
    const point o(0, 0, 0);
    for (int order = 0; order < 6; ++order) {
        std::vector<point> pts = shell;
        if (order) std::shuffle(pts.begin(), pts.end(), gen);
        KDtree t(pts);
        // Ranked anew for each order, because the expected indices depend on where the shuffle
        // stored each point.
        std::vector<std::pair<float, int>> r = ranked(pts, o, nullptr);
        std::vector<const float*> out;
        // Most of these k cut through a shell: k = 3 must return the three lowest indices among
        // the six points at distance 1.
        for (int k = 1; k <= 26; ++k) {
            t.k_nearest_points(out, k, o.data());
            EXPECT_EQ(indices(t, out), firstIndices(r, k)) << "order " << order << " k=" << k;
        }
        // 1.5 squared is 2.25, which takes the shells at squared distance 1 and 2, 18 points in
        // all, and leaves the eight corners at 3.
        t.points_in_radius(out, o.data(), 1.5f);
        EXPECT_EQ(indices(t, out), withinIndices(r, 2.25f));
    }
}

TEST(KDtree, PredicateRejectingAllFindsNothing) {
    std::vector<point> pts = clouds()[0].pts;
    KDtree t(pts);
    RejectAll none;
    const point p = pts[5], dir(0, 1, 0);
    EXPECT_EQ(t.nearest_point(p.data(), 0.0f, &none), nullptr);
    // With an unlimited bound, the predicate alone can be what empties the result.
    EXPECT_EQ(t.nearest_index(p.data(), kInf, &none), -1);
    EXPECT_EQ(t.nearest_to_ray(p.data(), dir.data(), kInf, &none), nullptr);
    std::vector<const float*> out;
    t.k_nearest_points(out, -1, p.data(), 0.0f, &none);
    EXPECT_TRUE(out.empty());
    t.points_in_radius(out, p.data(), kInf, &none);
    EXPECT_TRUE(out.empty());
}

TEST(KDtree, NearestToRayMatchesBruteForce) {
    std::vector<point> pts = clouds()[0].pts;
    KDtree t(pts);
    EvenIndex evenPred(pts);
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(-60.0f, 60.0f);
    for (int q = 0; q < 60; ++q) {
        point o(u(gen), u(gen), u(gen)), v(u(gen), u(gen), u(gen));
        const EvenIndex* even = q % 2 ? &evenPred : nullptr;
        // With a unit direction, the squared length of the cross product is the squared distance
        // to the line. The reference works in double, so its own rounding stays far below the
        // tolerance.
        dpoint ud = normalized(dpoint(v));
        double best = INFINITY;
        for (int i = 0; i < int(pts.size()); ++i) {
            if (even && i % 2) continue;
            dpoint w = dpoint(pts[i]) - dpoint(o);
            best = std::min(best, len2(cross(w, ud)));
        }
        const float* got = t.nearest_to_ray(o.data(), v.data(), kInf, even);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(!even || t.index_of(got) % 2 == 0);
        dpoint w = dpoint(point(got)) - dpoint(o);
        // Compares distances because two points at nearly the same distance may swap places in
        // float rounding. The tolerance grows with the distance found.
        EXPECT_NEAR(len2(cross(w, ud)), best, 1e-4 * (1 + best));
    }
}

// The search covers the whole line: the points lie 0.5, 2 and 3 from the z axis, and the winner is
// the one behind the origin at z = -5. Scaling the direction by 40 changes nothing, while a zero
// or NaN direction gives no line and so no result.
TEST(KDtree, NearestToRayLooksBothWaysAndNeedsADirection) {
    std::vector<point> pts = {{0, 0.5f, -5}, {0, 2, 5}, {0, 3, 0}};
    KDtree t(pts);
    const point o(0, 0, 0), ahead(0, 0, 1), scaled(0, 0, 40), zero(0, 0, 0), nan(kNaN, 0, 0);
    EXPECT_EQ(t.nearest_to_ray(o.data(), ahead.data(), kInf), pts[0].data());
    EXPECT_EQ(t.nearest_to_ray(o.data(), scaled.data(), kInf), pts[0].data());
    EXPECT_EQ(t.nearest_to_ray(o.data(), zero.data(), kInf), nullptr);
    EXPECT_EQ(t.nearest_to_ray(o.data(), nan.data(), kInf), nullptr);
    EXPECT_EQ(t.nearest_to_ray(nan.data(), ahead.data(), kInf), nullptr);
}

TEST(KDtree, NearestToRayStaysPreciseFarFromTheOrigin) {
    // Rays from a camera 2000 units away into a cluster 0.1 wide: the squared distance to the line as
    // |w|^2 - (w.u)^2 cancels to noise there.
    std::mt19937 gen(8);
    std::uniform_real_distribution<float> u(0.0f, 0.1f);
    std::vector<point> pts;
    for (int i = 0; i < 300; ++i)
        pts.emplace_back(u(gen), u(gen), u(gen));
    KDtree t(pts);
    for (int q = 0; q < 20; ++q) {
        // Aims at a random spot inside the cluster, so the line passes well within the bound of 1
        // used below. |w|^2 is about 4 million here, where neighbouring floats are 0.25 apart,
        // while the squared distances sought are below about 0.03.
        point o(u(gen), u(gen), 2000.0f + u(gen)), dir = point(u(gen), u(gen), u(gen)) - o;
        dpoint ud = normalized(dpoint(dir));
        auto offLine = [&](const point& x) { return len(cross(dpoint(x) - dpoint(o), ud)); };
        double best = INFINITY;
        for (const point& x : pts)
            best = std::min(best, offLine(x));
        const float* got = t.nearest_to_ray(o.data(), dir.data(), 1.0f);
        ASSERT_NE(got, nullptr);
        EXPECT_NEAR(offLine(point(got)), best, 1e-5);
    }
}

TEST(KDtree, NonFinitePointsAreIgnored) {
    std::vector<point> pts = clouds()[0].pts;
    pts.resize(600);
    // Spoils one coordinate of every seventh point, going round the axes and alternating between
    // -infinity and NaN. The tree must skip such points without shifting the indices of the
    // others.
    for (std::size_t i = 0; i < pts.size(); i += 7)
        pts[i][i % 3] = (i / 7) % 2 ? kNaN : -kInf;
    // Also makes the first point, which the brute-force check passes as a hint, NaN in all
    // coordinates.
    pts[0] = point(kNaN, kNaN, kNaN);
    KDtree t(pts);
    std::mt19937 gen(2);
    std::uniform_real_distribution<float> u(-60.0f, 60.0f);
    for (int q = 0; q < 20; ++q)
        expectMatchesBruteForce(t, pts, point(u(gen), u(gen), u(gen)), 20.0f);
    std::vector<const float*> out;
    // Point 1 is untouched, and an infinite radius must return all finite points, nearest first.
    t.points_in_radius(out, pts[1].data(), kInf);
    EXPECT_EQ(indices(t, out), withinIndices(ranked(pts, pts[1], nullptr), kInf));
    // A query that is not finite has no nearest point.
    const point bad(kNaN, 0, 0), far(kInf, 0, 0);
    EXPECT_EQ(t.nearest_point(bad.data(), kInf), nullptr);
    t.k_nearest_points(out, 5, far.data());
    EXPECT_TRUE(out.empty());
    t.points_in_radius(out, bad.data(), kInf);
    EXPECT_TRUE(out.empty());

    // With no finite point at all, the tree must behave like an empty one, however many were
    // passed in.
    std::vector<point> allBad(200000, point(kNaN, 0, 0));
    KDtree empty(allBad);
    EXPECT_EQ(empty.nearest_index(pts[1].data(), kInf), -1);
}

TEST(KDtree, DegenerateSpreadsBuildAndAnswer) {
    // Values one ulp apart cannot be halved (the midpoint may equal the minimum and leave a side empty),
    // exponentially spaced ones peel off one value per midpoint split, and a large coincident block must
    // split by count; every one must still build and answer.
    const float a = 1.0f, b = std::nextafter(1.0f, 2.0f);
    std::mt19937 gen(9);
    std::vector<Cloud> cases(4);
    cases[0].name = "two adjacent values";
    for (int i = 0; i < 20000; ++i)
        cases[0].pts.emplace_back(gen() % 2 ? a : b, gen() % 2 ? a : b, 0.0f);
    cases[1].name = "exponential spacing";
    // x takes 250 powers of two, from 2^-125 to 2^124, with 80 copies each. y follows the parity
    // of i, which is the same for all copies of one x, so a stored query has at least 80 points at
    // distance 0 and the 20 nearest are decided by index alone.
    for (int i = 0; i < 20000; ++i) {
        float x = std::ldexp(1.0f, int(i % 250) - 125);
        cases[1].pts.emplace_back(x, float(i % 2), 0.0f);
    }
    cases[2].name = "coincident block";
    cases[2].pts.assign(50000, point(5, 5, 5));
    cases[2].pts.emplace_back(6, 5, 5);
    cases[3].name = "one point an ulp below a block";
    cases[3].pts.assign(20, point(b, 0, 0));
    // Inserted at the front, so the odd point out has index 0 and the block follows it.
    cases[3].pts.insert(cases[3].pts.begin(), point(a, 0, 0));
    for (const Cloud& c : cases) {
        SCOPED_TRACE(c.name);
        KDtree t(c.pts);
        for (int q = 0; q < 4; ++q) {
            const point& p = c.pts[gen() % c.pts.size()];
            std::vector<std::pair<float, int>> r = ranked(c.pts, p, nullptr);
            // The query is itself a stored point, so the expected distance is 0; many indices may
            // qualify, hence the comparison by distance.
            EXPECT_EQ(d2(c.pts[t.nearest_index(p.data(), kInf)], p), r[0].first);
            std::vector<const float*> out;
            t.k_nearest_points(out, 20, p.data());
            EXPECT_EQ(indices(t, out), firstIndices(r, 20));
        }
    }
}

TEST(KDtree, ConcurrentQueriesAgreeWithSerialOnes) {
    std::vector<point> pts = clouds()[0].pts;
    KDtree t(pts);
    const int n = 2000;
    std::vector<point> queries;
    std::mt19937 gen(4);
    std::uniform_real_distribution<float> u(-55.0f, 55.0f);
    for (int i = 0; i < n; ++i)
        queries.emplace_back(u(gen), u(gen), u(gen));
    // The result vectors are sized beforehand, so the parallel loop writes only to elements of its
    // own iteration and never resizes a shared vector. The tree is shared by all threads, so its
    // queries must not change common state.
    std::vector<int> nearest(n), nearestPar(n);
    std::vector<std::vector<const float*>> knn(n), knnPar(n);
    for (int i = 0; i < n; ++i) {
        nearest[i] = t.nearest_index(queries[i].data());
        t.k_nearest_points(knn[i], 6, queries[i].data());
    }
#pragma omp parallel for
    for (int i = 0; i < n; ++i) {
        nearestPar[i] = t.nearest_index(queries[i].data());
        t.k_nearest_points(knnPar[i], 6, queries[i].data());
    }
    EXPECT_EQ(nearest, nearestPar);
    // Compares the pointers in order, so a different choice or order among tied points would fail
    // too.
    EXPECT_EQ(knn, knnPar);
}
