// Ball-pivoting reconstruction: the adapter's contract, reconstructions of sampled surfaces, degenerate
// point sets, the search grid and queue, and the post-processing on stores laid out as the front leaves
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/ballpivoting/BallPivotingAdapter.h"
#include "MeshKernel/ballpivoting/ballpivoting.h"
#include "MeshKernel/ballpivoting/ballpivoting_impl.h"
#include "fixtures.h"

namespace {

using meshkernel::BallPivotingAdapter;
using meshkernel::BallPivotingMesher;
using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;
using namespace meshkernel::ballpivot;

// Evenly spread points on the unit sphere along a golden-angle spiral.
std::vector<point> spiralSphere(int n) {
    std::vector<point> p;
    for (int i = 0; i < n; ++i) {
        const double z = 1.0 - (2.0 * i + 1.0) / n, r = std::sqrt(1.0 - z * z), phi = i * 2.399963229728653;
        p.emplace_back(float(r * std::cos(phi)), float(r * std::sin(phi)), float(z));
    }
    return p;
}

// Uniformly random points on the unit sphere, in random order.
std::vector<point> randomSphere(int n) {
    std::mt19937 gen(7);
    std::normal_distribution<float> g;
    std::vector<point> p;
    for (int i = 0; i < n; ++i)
        p.push_back(meshkernel::normalized(point(g(gen), g(gen), g(gen))));
    return p;
}

// A flat grid of `side` x `side` points over the unit square at z = 0.
std::vector<point> flatGrid(int side) {
    std::vector<point> p;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            p.emplace_back(float(i) / (side - 1), float(j) / (side - 1), 0.0f);
    return p;
}

struct Reconstruction {
    bool ok = false;
    std::string out;
    std::vector<Mesh::Face> faces;
};

// With normals (one per point) the mesher turns its seeds and keeps its front by them.
Reconstruction reconstruct(const std::vector<point>& pts, const std::vector<point>& normals = {}) {
    Reconstruction r;
    BallPivotingAdapter a;
    if (!a.allocatePoints(int(pts.size()))) return r;
    for (int i = 0; i < int(pts.size()); ++i)
        a.setPoint(i, pts[i][0], pts[i][1], pts[i][2]);
    for (int i = 0; i < int(normals.size()); ++i)
        a.setNormal(i, normals[i][0], normals[i][1], normals[i][2]);
    testing::internal::CaptureStdout();
    r.ok = a.run();
    r.out = testing::internal::GetCapturedStdout();
    int t[3];
    for (int i = 0; a.getTriangle(i, t[0], t[1], t[2]); ++i)
        r.faces.emplace_back(t[0], t[1], t[2]);
    EXPECT_EQ(int(r.faces.size()), a.triangleCount());
    return r;
}

// How the faces share their edges: border edges (one face), edges of more than two faces, and directed
// edges that two faces run the same way (inconsistent orientation).
struct EdgeUse {
    int border = 0, overused = 0, sameDirection = 0;
};

EdgeUse edgeUse(const std::vector<Mesh::Face>& faces) {
    std::map<std::pair<int, int>, int> undirected, directed;
    for (const Mesh::Face& f : faces)
        for (int k = 0; k < 3; ++k) {
            const int a = f[k], b = f[(k + 1) % 3];
            ++undirected[std::minmax(a, b)];
            ++directed[{a, b}];
        }
    EdgeUse u;
    for (const auto& [edge, count] : undirected) {
        u.border += count == 1;
        u.overused += count > 2;
    }
    for (const auto& [edge, count] : directed)
        u.sameDirection += count > 1;
    return u;
}

point faceNormal(const std::vector<point>& p, const Mesh::Face& f) {
    return meshkernel::cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]);
}

double area(const std::vector<point>& p, const std::vector<Mesh::Face>& faces) {
    double a = 0.0;
    for (const Mesh::Face& f : faces)
        a += 0.5 * meshkernel::len(faceNormal(p, f));
    return a;
}

int usedPoints(const std::vector<Mesh::Face>& faces, std::size_t n) {
    std::vector<char> used(n, 0);
    for (const Mesh::Face& f : faces)
        for (int k = 0; k < 3; ++k)
            used[std::size_t(f[k])] = 1;
    return int(std::count(used.begin(), used.end(), 1));
}

// ---------------------------------------------------------------------------------------------------
// The adapter

TEST(BallPivotingAdapter, AllocatePointsNeedsMoreThanThree) {
    const struct {
        int n;
        bool accepted;
    } cases[] = {{-1, false}, {0, false}, {3, false}, {4, true}, {100, true}};
    for (const auto& c : cases) {
        BallPivotingAdapter a;
        EXPECT_EQ(a.allocatePoints(c.n), c.accepted) << c.n;
        EXPECT_EQ(a.pointCount(), c.accepted ? c.n : 0) << c.n;
    }
}

TEST(BallPivotingAdapter, RefusedAllocationKeepsNoPoints) {
    BallPivotingAdapter a;
    ASSERT_TRUE(a.allocatePoints(10));
    a.setPoint(0, 1, 2, 3);
    EXPECT_FALSE(a.allocatePoints(3));
    // The old points are gone, so nothing may reach them any more.
    EXPECT_EQ(a.pointCount(), 0);
    a.setPoint(0, 4, 5, 6);
    float x = 0, y = 0, z = 0;
    EXPECT_FALSE(a.getPoint(0, x, y, z));
    EXPECT_FALSE(a.run());
}

TEST(BallPivotingAdapter, PointsRoundTripAndIndicesOutOfRangeAreRefused) {
    BallPivotingAdapter a;
    ASSERT_TRUE(a.allocatePoints(5));
    a.setPoint(2, 1.5f, -2.25f, 3.0f);
    a.setPoint(5, 9, 9, 9);
    a.setPoint(-1, 9, 9, 9);
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(a.getPoint(2, x, y, z));
    EXPECT_EQ(point(x, y, z), point(1.5f, -2.25f, 3.0f));
    ASSERT_TRUE(a.getPoint(4, x, y, z));
    EXPECT_EQ(point(x, y, z), point(0, 0, 0));
    for (int i : {-1, 5}) {
        x = y = z = 7;
        EXPECT_FALSE(a.getPoint(i, x, y, z)) << i;
        EXPECT_EQ(point(x, y, z), point(7, 7, 7)) << i;
    }
}

TEST(BallPivotingAdapter, TrianglesOnlyAfterASuccessfulRun) {
    BallPivotingAdapter a;
    EXPECT_FALSE(a.run());
    const std::vector<point> pts = spiralSphere(200);
    ASSERT_TRUE(a.allocatePoints(int(pts.size())));
    for (int i = 0; i < int(pts.size()); ++i)
        a.setPoint(i, pts[i][0], pts[i][1], pts[i][2]);
    int t[3] = {-5, -5, -5};
    EXPECT_EQ(a.triangleCount(), 0);
    EXPECT_FALSE(a.getTriangle(0, t[0], t[1], t[2]));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(a.run());
    // A second run meshes the same points afresh with a new mesher.
    ASSERT_TRUE(a.run());
    testing::internal::GetCapturedStdout();
    const int count = a.triangleCount();
    EXPECT_EQ(count, 2 * 200 - 4);
    EXPECT_TRUE(a.getTriangle(count - 1, t[0], t[1], t[2]));
    for (int i : {-1, count})
        EXPECT_FALSE(a.getTriangle(i, t[0], t[1], t[2])) << i;
}

// ---------------------------------------------------------------------------------------------------
// Reconstructions

TEST(BallPivotingReconstruction, SphereSamplesGiveAClosedOutwardSurfaceOverThePoints) {
    const struct {
        const char* name;
        std::vector<point> points;
    } cases[] = {{"spiral", spiralSphere(3000)}, {"random", randomSphere(3000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reconstruction r = reconstruct(c.points);
        ASSERT_TRUE(r.ok) << r.out;
        for (const char* line :
             {"PRE-PROCESSING", "Found: ", "MESHING", "triangles generated", "POST-PROCESSING"})
            EXPECT_NE(r.out.find(line), std::string::npos) << line;
        const EdgeUse use = edgeUse(r.faces);
        EXPECT_EQ(use.border, 0);
        EXPECT_EQ(use.overused, 0);
        EXPECT_EQ(use.sameDirection, 0);
        // Closed and of genus 0 over the points it uses; only the noise filter may leave a few out.
        const int used = usedPoints(r.faces, c.points.size());
        EXPECT_GE(used, int(c.points.size()) * 99 / 100);
        EXPECT_EQ(int(r.faces.size()), 2 * used - 4);
        int inward = 0;
        for (const Mesh::Face& f : r.faces)
            inward += meshkernel::dot(faceNormal(c.points, f), c.points[f[0]]) < 0;
        EXPECT_EQ(inward, 0);
        // Inscribed in the sphere: a little less than its area, never a second layer.
        EXPECT_LT(area(c.points, r.faces), 4.0 * std::numbers::pi);
        EXPECT_GT(area(c.points, r.faces), 0.99 * 4.0 * std::numbers::pi);
    }
}

TEST(BallPivotingReconstruction, FlatPointsGiveAFlatPatch) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<point> scattered;
    for (int i = 0; i < 2000; ++i)
        scattered.emplace_back(u(gen), u(gen), 0.0f);
    // A regular grid is covered whole, two triangles a square; scattered points up to about their hull.
    const struct {
        const char* name;
        std::vector<point> points;
        double minArea;
        int faces, border;  // faces -1: neither checked
    } cases[] = {{"grid", flatGrid(30), 1.0 - 1e-5, 2 * 29 * 29, 4 * 29},
                 {"scattered", scattered, 0.95, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reconstruction r = reconstruct(c.points);
        ASSERT_TRUE(r.ok) << r.out;
        int up = 0;
        for (const Mesh::Face& f : r.faces)
            up += faceNormal(c.points, f)[2] > 0;
        EXPECT_TRUE(up == 0 || up == int(r.faces.size())) << up << " of " << r.faces.size();
        const EdgeUse use = edgeUse(r.faces);
        EXPECT_EQ(use.overused, 0);
        EXPECT_EQ(use.sameDirection, 0);
        // No two triangles overlap: the areas add up to no more than the square's.
        EXPECT_GE(area(c.points, r.faces), c.minArea);
        EXPECT_LE(area(c.points, r.faces), 1.0 + 1e-5);
        if (c.faces >= 0) {
            EXPECT_EQ(int(r.faces.size()), c.faces);
            EXPECT_EQ(use.border, c.border);
        }
    }
}

TEST(BallPivotingReconstruction, DuplicatedPointsKeepOneCopyEach) {
    // Every point given twice, as a triangle soup's corners are: one copy of each is meshed.
    std::vector<point> pts;
    for (const point& p : spiralSphere(1000))
        pts.insert(pts.end(), {p, p});
    const Reconstruction r = reconstruct(pts);
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_NE(r.out.find("Deleted 1000 points"), std::string::npos) << r.out;
    EXPECT_EQ(usedPoints(r.faces, pts.size()), 1000);
    EXPECT_EQ(r.faces.size(), 2u * 1000 - 4);
    EXPECT_EQ(edgeUse(r.faces).border, 0);
}

// Two flat patches of 12 unit-spaced points a row, the first of 6 rows, the second of `rows` rows across
// a gap or turned about the first's last row; `second` is the index of its first point. A second part of
// one row is a line of points, on which no seed of its own can rest.
struct TwoPatches {
    std::vector<point> points;
    int second;
};

TwoPatches gapPatches(float gap, int rows = 6) {
    TwoPatches t;
    for (float y0 : {0.0f, 5.0f + gap}) {
        if (y0 > 0) t.second = int(t.points.size());
        for (int j = 0; j < (y0 > 0 ? rows : 6); ++j)
            for (int i = 0; i < 12; ++i)
                t.points.emplace_back(float(i), y0 + float(j), 0.0f);
    }
    return t;
}

TwoPatches foldedPatches(double degrees, double firstRow, int rows = 6) {
    TwoPatches t;
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i < 12; ++i)
            t.points.emplace_back(float(i), float(j), 0.0f);
    t.second = int(t.points.size());
    const double a = degrees * std::numbers::pi / 180.0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < 12; ++i) {
            const double d = firstRow + j;
            t.points.emplace_back(float(i), float(6.0 + d * std::cos(a)), float(d * std::sin(a)));
        }
    return t;
}

TEST(BallPivotingReconstruction, FrontCrossesWiderGapsAndSharperFoldsOnlyOnRetry) {
    // A gap of 1.5 spacings is reached by the twice larger ball, 2.2 by the four times larger one, 3 by
    // none; a 45 degree fold once the angle limit is 60 degrees, 75 degrees (with a close first row)
    // once it is 90 degrees, and 110 degrees not at all. The parts no front reaches are single rows, so
    // that no seed of their own meshes them.
    const struct {
        const char* name;
        TwoPatches patches;
        bool crossed;
    } cases[] = {{"gap 1.5", gapPatches(1.5f), true},       {"gap 2.2", gapPatches(2.2f), true},
                 {"gap 3", gapPatches(3.0f, 1), false},     {"fold 45", foldedPatches(45, 1.0), true},
                 {"fold 75", foldedPatches(75, 0.6), true}, {"fold 110", foldedPatches(110, 1.0, 1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reconstruction r = reconstruct(c.patches.points);
        ASSERT_TRUE(r.ok) << r.out;
        int spanning = 0;
        for (const Mesh::Face& f : r.faces) {
            const int inSecond =
                (f[0] >= c.patches.second) + (f[1] >= c.patches.second) + (f[2] >= c.patches.second);
            spanning += inSecond == 1 || inSecond == 2;
        }
        const int used = usedPoints(r.faces, c.patches.points.size());
        if (c.crossed) {
            EXPECT_EQ(spanning, 22);
            EXPECT_EQ(used, int(c.patches.points.size()));
        } else {
            EXPECT_EQ(spanning, 0);
            EXPECT_LT(used, int(c.patches.points.size()));
        }
        EXPECT_EQ(edgeUse(r.faces).sameDirection, 0);
    }
}

TEST(BallPivotingReconstruction, PartsNoFrontReachesGetASeedOfTheirOwn) {
    // The teeth of an arch seen from above stand apart like these: every part is meshed whole, each by a
    // front of its own, and no triangle joins two parts.
    TwoPatches spheres;
    for (int k = 0; k < 3; ++k) {
        if (k == 1) spheres.second = int(spheres.points.size());
        for (const point& p : spiralSphere(400))
            spheres.points.push_back(p + point(5.0f * k, 0.0f, 0.0f));
    }
    const struct {
        const char* name;
        TwoPatches parts;
        int faces, border;
    } cases[] = {{"three spheres apart", spheres, 3 * (2 * 400 - 4), 0},
                 {"two patches across a gap of 3", gapPatches(3.0f), 2 * 2 * 11 * 5, 2 * 2 * 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reconstruction r = reconstruct(c.parts.points);
        ASSERT_TRUE(r.ok) << r.out;
        EXPECT_EQ(usedPoints(r.faces, c.parts.points.size()), int(c.parts.points.size()));
        EXPECT_EQ(int(r.faces.size()), c.faces);
        int spanning = 0;
        for (const Mesh::Face& f : r.faces) {
            const int inSecond =
                (f[0] >= c.parts.second) + (f[1] >= c.parts.second) + (f[2] >= c.parts.second);
            spanning += inSecond == 1 || inSecond == 2;
        }
        EXPECT_EQ(spanning, 0);
        const EdgeUse use = edgeUse(r.faces);
        EXPECT_EQ(use.border, c.border);
        EXPECT_EQ(use.overused, 0);
        EXPECT_EQ(use.sameDirection, 0);
    }
}

TEST(BallPivotingReconstruction, NormalsGivenWithThePointsTurnEveryPart) {
    // Three spheres apart, their normals pointing inward: every part is seeded facing inward, which the
    // points behind the seeds alone would not do, and its front keeps that way.
    std::vector<point> spheres, inward;
    for (int k = 0; k < 3; ++k)
        for (const point& p : spiralSphere(400)) {
            spheres.push_back(p + point(5.0f * k, 0.0f, 0.0f));
            inward.push_back(-p);
        }
    const Reconstruction turned = reconstruct(spheres, inward);
    ASSERT_TRUE(turned.ok) << turned.out;
    EXPECT_EQ(int(turned.faces.size()), 3 * (2 * 400 - 4));
    int outward = 0;
    for (const Mesh::Face& f : turned.faces)
        outward += meshkernel::dot(faceNormal(spheres, f), inward[std::size_t(f[0])]) < 0;
    EXPECT_EQ(outward, 0);
}

TEST(BallPivotingReconstruction, DegenerateSetsFailWithTheirReason) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<point> line, withNan = spiralSphere(50), withInf = spiralSphere(50);
    for (int i = 0; i < 100; ++i)
        line.emplace_back(0.1f * i, 0.2f * i, 0.3f * i);
    withNan[10][1] = nan;
    withInf[20][2] = inf;
    const std::string filtered =
        "Too many points deleted by the filter, reduce filtering stregth\nFailed PreP_NN_Filter\n";
    const struct {
        const char* name;
        std::vector<point> points;
        std::string message;
    } cases[] = {{"coincident", std::vector<point>(100, point(1, 2, 3)), filtered},
                 {"two distinct", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, filtered},
                 {"collinear", line, "MESHING FAILED : missing seed\n"},
                 {"not a number", withNan, "Error during SDS Construction"},
                 {"infinite", withInf, "Error during SDS Construction"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reconstruction r = reconstruct(c.points);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.faces.empty());
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(BallPivotingMesher, RunsOnceAndKeepsItsResult) {
    std::vector<double> pts;
    for (const point& p : spiralSphere(300))
        pts.insert(pts.end(), {p[0], p[1], p[2]});
    BallPivotingMesher m;
    EXPECT_FALSE(m.setPoints(nullptr, 300));
    EXPECT_FALSE(m.setPoints(pts.data(), 0));
    EXPECT_FALSE(m.run());
    ASSERT_TRUE(m.setPoints(pts.data(), 300));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m.run());
    testing::internal::GetCapturedStdout();
    auto triangles = [&] {
        std::vector<Mesh::Face> t(std::size_t(m.triangleCount()));
        for (int i = 0; i < m.triangleCount(); ++i)
            m.triangle(i, t[i][0], t[i][1], t[i][2]);
        return t;
    };
    const std::vector<Mesh::Face> first = triangles();
    ASSERT_EQ(first.size(), 2u * 300 - 4);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m.run());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed RunFront_SCB\n");
    EXPECT_EQ(triangles(), first);
}

// ---------------------------------------------------------------------------------------------------
// The search grid and the queue

TEST(BallPivotingGrid, QueriesMatchAFullScan) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    // A volume, a flat set, a thin slab, a line and a set with most points at one spot: the grid must
    // size itself for each.
    std::vector<std::vector<double>> sets(5);
    for (int i = 0; i < 600; ++i) {
        const double x = u(gen), y = u(gen), z = u(gen);
        sets[0].insert(sets[0].end(), {x, y, z});
        sets[1].insert(sets[1].end(), {x, y, 0.0});
        sets[2].insert(sets[2].end(), {x, y, 1e-9 * z});
        sets[3].insert(sets[3].end(), {x, 2.0 * x, 0.0});
        const bool spot = i % 10 != 0;
        sets[4].insert(sets[4].end(), {spot ? 0.5 : x, spot ? 0.5 : y, spot ? 0.5 : z});
    }
    for (std::size_t s = 0; s < sets.size(); ++s) {
        SCOPED_TRACE(s);
        const int n = int(sets[s].size() / 3);
        PointSearchGrid grid;
        ASSERT_TRUE(grid.build(sets[s].data(), n, 0.5));
        for (int i = 0; i < n; i += 7)
            grid.remove(i);
        auto inGrid = [&](int i) { return i % 7 != 0; };
        std::vector<int> found;
        for (int q = 0; q < n; q += 13) {
            const dpoint c = grid.point(q) + dpoint(0.01, -0.02, 0.005);
            const double r = 0.15;
            std::vector<int> expected;
            for (int i = 0; i < n; ++i)
                if (inGrid(i) && i != q && meshkernel::dist2(grid.point(i), c) < r * r) expected.push_back(i);
            grid.pointsInSphere(c, r, q, found);
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << q;

            double nearest2 = std::numeric_limits<double>::infinity();
            for (int i = 0; i < n; ++i)
                if (inGrid(i) && i != q)
                    nearest2 = std::min(nearest2, meshkernel::dist2(grid.point(i), grid.point(q)));
            double d = -1.0;
            const int j = grid.nearestOther(q, d);
            ASSERT_GE(j, 0);
            EXPECT_DOUBLE_EQ(d * d, nearest2) << q;

            // The nearest point elsewhere, and whether a later point shares q's position.
            double apart2 = std::numeric_limits<double>::infinity();
            bool twinAfter = false;
            for (int i = 0; i < n; ++i) {
                if (!inGrid(i) || i == q) continue;
                const double d2 = meshkernel::dist2(grid.point(i), grid.point(q));
                if (d2 == 0.0)
                    twinAfter = twinAfter || i > q;
                else
                    apart2 = std::min(apart2, d2);
            }
            bool twin = !twinAfter;
            const double apart = grid.nearestApart(q, twin);
            EXPECT_EQ(twin, twinAfter) << q;
            if (std::isinf(apart2))
                EXPECT_TRUE(std::isinf(apart)) << q;
            else
                EXPECT_DOUBLE_EQ(apart * apart, apart2) << q;

            const dpoint axis = meshkernel::normalized(dpoint(0.3, -0.5, 0.8));
            const int skip[3] = {q, -1, -1};
            int side = 0;
            for (int i = 0; i < n && side != 2; ++i) {
                if (!inGrid(i) || i == q) continue;
                const dpoint v = grid.point(i) - c;
                const double h = meshkernel::dot(v, axis);
                if (!(meshkernel::len2(v) - h * h < r * r)) continue;
                const int here = h > 0 ? 1 : -1;
                side = side == 0 ? here : side == here ? side : 2;
            }
            EXPECT_EQ(grid.cylinderSide(c, axis, r, skip), side) << q;
        }
    }
}

TEST(BallPivotingGrid, OnlyAnEarlierTwinLooksPastItsLaterOne) {
    // Two points at one spot and one 2 apart: the first sees a later twin, the second none; both find
    // the third beyond them, and the third, with no twin, finds the spot.
    const std::vector<double> pts = {1, 1, 1, 1, 1, 1, 1, 3, 1};
    PointSearchGrid grid;
    ASSERT_TRUE(grid.build(pts.data(), 3, 0.5));
    const struct {
        int point;
        bool twinAfter;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        bool twin = !c.twinAfter;
        EXPECT_DOUBLE_EQ(grid.nearestApart(c.point, twin), 2.0) << c.point;
        EXPECT_EQ(twin, c.twinAfter) << c.point;
    }
}

TEST(BallPivotingGrid, RefusesWhatItCannotHold) {
    std::vector<double> pts = {0, 0, 0, 1, 1, 1, 2, 0, 1};
    PointSearchGrid grid;
    EXPECT_TRUE(grid.build(pts.data(), 3, 0.5));
    EXPECT_FALSE(grid.build(pts.data(), 3, 0.0));
    EXPECT_FALSE(grid.build(pts.data(), 0, 0.5));
    pts[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(grid.build(pts.data(), 3, 0.5));
    pts[4] = 1e200;  // squared distances would overflow
    EXPECT_FALSE(grid.build(pts.data(), 3, 0.5));
}

TEST(BallPivotingQueue, LowerLevelsComeFirst) {
    FrontQueue q;
    ASSERT_TRUE(q.allocate(8));
    // Entry 10 * level + k.
    q.push(0);
    q.insert(30, 3);
    q.insert(10, 1);
    q.insert(40, 4);
    q.insert(11, 1);
    q.insert(20, 2);
    q.push(1);
    EXPECT_FALSE(q.insert(50, FrontQueue::kLevels));  // past the last level: dropped
    std::vector<int> order;
    for (int e; q.pop(e);)
        order.push_back(e);
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[0], 1);  // fresh entries last in, first out
    EXPECT_EQ(order[1], 0);
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1] / 10, order[i] / 10) << i;
    // Emptied from a retry level, it still takes an entry at any level.
    FrontQueue fresh;
    ASSERT_TRUE(fresh.allocate(2));
    int e = -1;
    fresh.insert(5, 1);
    ASSERT_TRUE(fresh.pop(e));
    fresh.insert(7, 0);
    ASSERT_TRUE(fresh.pop(e));
    EXPECT_EQ(e, 7);
    EXPECT_TRUE(fresh.empty());
    // Full: refused, nothing overwritten.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(q.push(i));
    EXPECT_FALSE(q.push(99));
    EXPECT_FALSE(q.insert(99, 2));
    ASSERT_TRUE(q.pop(e));
    EXPECT_EQ(e, 7);
}

// ---------------------------------------------------------------------------------------------------
// Post-processing

// The stores as the front leaves them for these triangles, added in order: each side becomes a new
// edge owned by its triangle, or closes the edge an earlier triangle made.
PivotSurface surfaceOf(int vertices, const std::vector<Triangle>& triangles) {
    PivotSurface s;
    EXPECT_TRUE(s.allocate(vertices));
    for (const Triangle& t : triangles) {
        const int index = int(s.triangles.size());
        s.triangles.push_back(t);
        for (int k = 0; k < 3; ++k) {
            const int a = t[k], b = t[(k + 1) % 3], e = s.findEdge(a, b);
            ++s.trianglesAt[a];
            if (e >= 0) {
                s.edges[e].status = index;
                continue;
            }
            s.edges.push_back({a, b, index, -1});
            s.map.insert(a, b, int(s.edges.size()) - 1);
            ++s.frontEdgesAt[a];
            ++s.frontEdgesAt[b];
        }
    }
    return s;
}

std::vector<Mesh::Face> liveFaces(const PivotSurface& s) {
    std::vector<Mesh::Face> f;
    for (const Triangle& t : s.triangles)
        if (t[0] >= 0) f.emplace_back(t[0], t[1], t[2]);
    return f;
}

template <class Step>
std::string printed(Step step) {
    testing::internal::CaptureStdout();
    step();
    return testing::internal::GetCapturedStdout();
}

TEST(BallPivotingPost, TripletFillingClosesATriangularHoleWhicheverEdgeComesFirst) {
    // Three triangles about apex 0 leave the hole 1 -> 2 -> 3 -> 1; each order puts another hole edge
    // first in the store.
    const std::vector<std::vector<Triangle>> orders = {{{0, 1, 2}, {0, 2, 3}, {0, 3, 1}},
                                                       {{0, 2, 3}, {0, 3, 1}, {0, 1, 2}},
                                                       {{0, 3, 1}, {0, 1, 2}, {0, 2, 3}}};
    for (const auto& order : orders) {
        PivotSurface s = surfaceOf(4, order);
        EXPECT_EQ(printed([&] { EXPECT_TRUE(s.fillTriplets()); }), "Filling triplets: 1Triangles\n");
        ASSERT_EQ(s.triangles.size(), 4u);
        EXPECT_EQ(fixtures::canonical(liveFaces(s).back()), Mesh::Face(1, 3, 2));
        for (const FrontEdge& e : s.edges)
            EXPECT_FALSE(e.open());
        const EdgeUse use = edgeUse(liveFaces(s));
        EXPECT_EQ(use.border + use.overused + use.sameDirection, 0);
        EXPECT_EQ(s.trianglesAt, (std::vector<int>{3, 3, 3, 3}));
    }
}

TEST(BallPivotingPost, TripletFillingLeavesOtherCycles) {
    // A lone triangle's own border, and a hole of four edges.
    PivotSurface lone = surfaceOf(3, {{0, 1, 2}});
    EXPECT_EQ(printed([&] { lone.fillTriplets(); }), "Filling triplets: 0Triangles\n");
    EXPECT_EQ(lone.triangles.size(), 1u);
    PivotSurface fan = surfaceOf(5, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}});
    printed([&] { fan.fillTriplets(); });
    EXPECT_EQ(fan.triangles.size(), 4u);
}

TEST(BallPivotingPost, NothingGrowsPastTheStores) {
    // Four vertices give room for 8 triangles: the ninth is refused and changes nothing.
    PivotSurface s;
    ASSERT_TRUE(s.allocate(4));
    int seed[3], created[2], count = 0;
    ASSERT_TRUE(s.addSeed(0, 1, 2, seed));
    EXPECT_FALSE(s.addSeed(0, 1, 2, seed));
    int added = 1;
    while (s.addTriangle(0, 3, 1, seed[0], created, count) && added < 100)
        ++added;
    EXPECT_EQ(added, s.triangleCapacity());
    EXPECT_EQ(s.triangles.size(), std::size_t(s.triangleCapacity()));
    EXPECT_EQ(s.edges.size(), 5u);
    EXPECT_EQ(s.trianglesAt[3], added - 1);
    // A triangular hole with the store full stays open.
    PivotSurface hole = surfaceOf(4, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
    while (int(hole.triangles.size()) < hole.triangleCapacity())
        hole.triangles.push_back({-1, 0, 0});
    EXPECT_EQ(printed([&] { hole.fillTriplets(); }), "Filling triplets: 0Triangles\n");
    EXPECT_EQ(hole.triangles.size(), std::size_t(hole.triangleCapacity()));
}

TEST(BallPivotingPost, RepairRemovesFansThatTouchAtAVertex) {
    const Mesh twoTetrahedra = fixtures::makeTwoTetrahedraSharingVertex(),
               tetrahedron = fixtures::makeTetrahedron();
    auto triangles = [](const Mesh& m, int offset) {
        std::vector<Triangle> t;
        for (const Mesh::Face& f : m.faces)
            t.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
        return t;
    };
    // An open disc about vertex 0 touching, at 0, a closed tetrahedron on vertices 0, 5, 6, 7.
    std::vector<Triangle> discAndTetrahedron = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    for (Triangle t : triangles(tetrahedron, 4)) {
        for (int& v : t)
            v = v == 4 ? 0 : v;
        discAndTetrahedron.push_back(t);
    }
    const struct {
        const char* name;
        int vertices;
        std::vector<Triangle> triangles;
        int nonManifold;
        std::vector<Mesh::Face> kept;
    } cases[] = {
        {"closed tetrahedron", 4, triangles(tetrahedron, 0), 0, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}},
        {"open fan", 5, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, 0, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {"bow tie", 5, {{0, 1, 2}, {0, 3, 4}}, 1, {}},
        {"closed fans", 7, triangles(twoTetrahedra, 0), 1, {{1, 2, 3}, {4, 6, 5}}},
        {"open fan on a closed one", 8, discAndTetrahedron, 1, {{0, 6, 5}, {0, 5, 7}, {0, 7, 6}, {5, 6, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PivotSurface s = surfaceOf(c.vertices, c.triangles);
        const std::string out = printed([&] { EXPECT_TRUE(s.repairNonManifold()); });
        EXPECT_EQ(out, "Found " + std::to_string(c.nonManifold) + " starting not manifold vertxes\n");
        EXPECT_EQ(fixtures::faceSet(liveFaces(s)), fixtures::faceSet(c.kept));
        s.compact();
        EXPECT_EQ(s.triangles.size(), c.kept.size());
        // The edges left open are exactly the border of what is kept, each held by its remaining face.
        int open = 0;
        for (const FrontEdge& e : s.edges)
            open += e.openOwned();
        EXPECT_EQ(open, edgeUse(liveFaces(s)).border);
        EXPECT_FALSE(s.repairNonManifold());  // once only
    }
}

}  // namespace
