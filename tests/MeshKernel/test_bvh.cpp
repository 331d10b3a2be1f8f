// Closest point and signed distance of the triangle hierarchy, against brute force.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "MeshKernel/TriangleBVH.h"
#include "fixtures.h"

using namespace meshkernel;
using Result = TriangleBVH::ClosestPointResult;

namespace {

// Distance from p to a triangle by a different route than the structure's: the plane projection when it
// falls inside, else the nearest of the three edges.
double segmentDistance(const dpoint& p, const dpoint& a, const dpoint& b) {
    // Projects p onto the line through a and b and clamps the parameter to the segment. For a =
    // (0,0,0), b = (2,0,0) and p = (3,0,0), t is 1.5, clamped to 1, and the distance is 1.
    // Coincident ends give l2 = 0, where the division would yield NaN, so t is set to 0 and the
    // distance to a is returned.
    const dpoint ab = b - a;
    const double l2 = len2(ab);
    const double t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    return dist(p, a + t * ab);
}

// Converts to double before any subtraction, so the reference's own rounding stays far below the
// 1e-5 the comparisons allow.
double triangleDistance(const point& pf, const point& af, const point& bf, const point& cf) {
    const dpoint p(pf), a(af), b(bf), c(cf);
    const dpoint n = cross(b - a, c - a);
    const double n2 = len2(n);
    // A face without area has no plane to project on and goes straight to its edges.
    if (n2 > 0) {
        // n is not normalised, hence the division by its squared length. For p = (0.25, 0.25, 2)
        // over the triangle (0,0,0) (1,0,0) (0,1,0), n is (0,0,1) and x is (0.25, 0.25, 0), at
        // distance 2.
        const dpoint x = p - (dot(p - a, n) / n2) * n;
        // x is inside when it lies on the inner side of all three edges. n comes from the same
        // corner order as the edges, so the test holds for either winding, and >= counts the
        // border as inside.
        const bool inside = dot(cross(b - a, x - a), n) >= 0 && dot(cross(c - b, x - b), n) >= 0 &&
                            dot(cross(a - c, x - c), n) >= 0;
        if (inside) return dist(p, x);
    }
    return std::min({segmentDistance(p, a, b), segmentDistance(p, b, c), segmentDistance(p, c, a)});
}

// Scans every face without pruning. A mesh without faces gives infinity.
double bruteDistance(const Mesh& m, const point& p) {
    double best = std::numeric_limits<double>::infinity();
    for (const Mesh::Face& f : m.faces)
        best = std::min(best, triangleDistance(p, m.vertices[f[0]], m.vertices[f[1]], m.vertices[f[2]]));
    return best;
}

// Generalised winding number: about 1 inside a closed outward mesh, about 0 outside.
double windingNumber(const Mesh& m, const point& pf) {
    // Adds up the signed solid angle of each face as seen from p and divides by the full sphere, 4
    // pi. From the centre of a cube each of the 12 triangles covers pi / 3, which sums to 4 pi and
    // gives 1. From outside, near and far faces cancel.
    const dpoint p(pf);
    double total = 0;
    for (const Mesh::Face& f : m.faces) {
        const dpoint a = dpoint(m.vertices[f[0]]) - p, b = dpoint(m.vertices[f[1]]) - p,
                     c = dpoint(m.vertices[f[2]]) - p;
        const double la = len(a), lb = len(b), lc = len(c);
        const double num = dot(a, cross(b, c));
        const double den = la * lb * lc + dot(a, b) * lc + dot(a, c) * lb + dot(b, c) * la;
        // num / den is the tangent of half the solid angle. atan2 keeps the right quadrant when
        // den turns negative, which happens for angles above pi.
        total += 2 * std::atan2(num, den);
    }
    return total / (4 * std::numbers::pi);
}

// Checks every point against brute force: the distance, its sign, and that the reported point and face
// really attain it. Queries run on several threads at once, as the signed-distance solids do.
void expectMatchesBruteForce(const Mesh& m, const std::vector<point>& points, bool closed) {
    TriangleBVH bvh(&m);
    // Sized before the loop so that each thread writes to its own element and the vector never
    // reallocates.
    std::vector<Result> results(points.size());
#pragma omp parallel for
    for (long i = 0; i < long(points.size()); ++i)
        results[i] = bvh.closestPoint(points[i]);

    int checkedSigns = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const point& p = points[i];
        const Result& r = results[i];
        const double ref = bruteDistance(m, p);
        // The assertions come before r.face is used as an index. They leave only this function on
        // failure; the calling test goes on with its next statement.
        ASSERT_TRUE(r.found);
        ASSERT_GE(r.face, 0);
        ASSERT_LT(r.face, int(m.faces.size()));
        EXPECT_NEAR(std::abs(r.distance), ref, 1e-5) << "point " << i;
        EXPECT_NEAR(dist(dpoint(p), dpoint(r.closestPoint)), ref, 1e-5) << "point " << i;
        const Mesh::Face& f = m.faces[r.face];
        // The face number is not compared with a reference, because neighbouring faces tie when
        // the closest point is on a shared edge or vertex. It is enough that the reported face
        // reaches the reference distance.
        EXPECT_NEAR(triangleDistance(p, m.vertices[f[0]], m.vertices[f[1]], m.vertices[f[2]]), ref, 1e-5);
        EXPECT_FLOAT_EQ(bvh.signedDistance(p), float(r.distance));
        // Too close to the surface, float rounding rather than geometry decides the sign.
        if (!closed || ref < 1e-6) continue;
        // 0.5 is halfway between the two values expected for a closed mesh. An open mesh can give
        // values in between, so its signs are skipped above.
        const bool inside = windingNumber(m, p) > 0.5;
        EXPECT_EQ(r.distance < 0, inside) << "point " << i << " (" << p[0] << ", " << p[1] << ", " << p[2]
                                          << ") distance " << r.distance << " feature " << r.feature;
        ++checkedSigns;
    }
    if (closed) {
        // Fails if more than about half the points were skipped as too close, since the sign check
        // would then have shown little.
        EXPECT_GT(checkedSigns, int(points.size()) / 2);
    }
}

// The mesh needs at least one vertex, as vertex 0 starts the bounds. The box grows by 0.3 of its
// extent on each side: a unit cube gives -0.3 to 1.3, so about one point in four falls inside it.
std::vector<point> randomPointsAround(const Mesh& m, int n, unsigned seed) {
    point lo = m.vertices[0], hi = lo;
    for (const point& v : m.vertices) {
        lo = lo.min(v);
        hi = hi.max(v);
    }
    const point pad = (hi - lo) * 0.3f;
    lo -= pad;
    hi += pad;
    std::mt19937 gen(seed);
    std::vector<point> out;
    for (int i = 0; i < n; ++i) {
        point p;
        // One draw per statement fixes the order x, y, z for a given seed. Draws written as
        // arguments of one call could be evaluated in any order.
        for (int k = 0; k < 3; ++k)
            p[k] = std::uniform_real_distribution<float>(lo[k], hi[k])(gen);
        out.push_back(p);
    }
    return out;
}

// Points within 1e-4 to 1e-2 of the vertices and of random edge points, in random directions: where
// the closest point is a vertex or an edge and the sign depends on the pseudo-normals.
std::vector<point> pointsNearFeatures(const Mesh& m, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<float> dir(0.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto offset = [&] {
        // Three independent normal values, once normalised, point evenly in all directions.
        // Uniform values would favour the corners of a cube.
        point d(dir(gen), dir(gen), dir(gen));
        normalize(d);
        // The length is spread evenly on a logarithmic scale: a draw of 0 gives 1e-4, 0.5 gives
        // 1e-3, and draws near 1 approach 1e-2.
        return d * (1e-4f * std::pow(100.0f, unit(gen)));
    };
    std::vector<point> out;
    // The order of the list matters to AnyThreadCountGivesTheSameAnswers, which takes every fourth
    // entry: first 8 points per vertex, then 4 per edge of each face. An edge shared by two faces
    // is visited from both.
    for (const point& v : m.vertices)
        for (int k = 0; k < 8; ++k)
            out.push_back(v + offset());
    for (const Mesh::Face& f : m.faces)
        for (int e = 0; e < 3; ++e) {
            const point& a = m.vertices[f[e]];
            const point& b = m.vertices[f[(e + 1) % 3]];
            for (int k = 0; k < 4; ++k)
                out.push_back(a + unit(gen) * (b - a) + offset());
        }
    return out;
}

}  // namespace

TEST(TriangleBVH, NoFacesGivesInfinity) {
    Mesh empty, pointsOnly = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    // The cast gives all three list entries the type Mesh*; a bare nullptr would leave the loop's
    // list type undeduced.
    for (const Mesh* m : {&empty, &pointsOnly, static_cast<Mesh*>(nullptr)}) {
        TriangleBVH bvh(m);
        const Result r = bvh.closestPoint(point(0, 0, 0));
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.face, -1);
        // The two queries report "nothing found" differently: closestPoint keeps the largest
        // double, while signedDistance returns float infinity.
        EXPECT_EQ(r.distance, std::numeric_limits<double>::max());
        EXPECT_EQ(bvh.signedDistance(point(0, 0, 0)), std::numeric_limits<float>::infinity());
    }
}

TEST(TriangleBVH, InvalidFacesGiveNotValid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An index past the last vertex, a negative index and a NaN coordinate. Each mesh has just
    // that one face, so no usable face is left to answer the query.
    const Mesh meshes[] = {
        fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}),
        fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}}),
        fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, nan, 0}}, {{0, 1, 2}}),
    };
    for (const Mesh& m : meshes) {
        TriangleBVH bvh(&m);
        EXPECT_FALSE(bvh.closestPoint(point(0, 0, 1)).found);
        EXPECT_EQ(bvh.signedDistance(point(0, 0, 1)), std::numeric_limits<float>::infinity());
    }
}

TEST(TriangleBVH, NonFiniteQueryIsNotFound) {
    const Mesh cube = fixtures::makeCube();
    TriangleBVH bvh(&cube);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const point& p : {point(nan, 0, 0), point(0, inf, 0), point(-inf, -inf, -inf)}) {
        EXPECT_FALSE(bvh.closestPoint(p).found);
        EXPECT_EQ(bvh.signedDistance(p), std::numeric_limits<float>::infinity());
    }
}

TEST(TriangleBVH, SingleTriangleFeaturesWeightsAndSign) {
    using F = TriangleBVH::Feature;
    const Mesh tri = fixtures::makeTriangle();  // (0,0,0) (1,0,0) (0,1,0), normal +z
    TriangleBVH bvh(&tri);
    // One query for each region of the triangle, with distances positive on the +z side. For (2,
    // -0.5, -1) the closest corner is (1, 0, 0), the offset (1, -0.5, -1) has squared length 2.25,
    // and the point lies below, so -1.5 is expected. (-1, 0.25, 0) lies in the triangle's own
    // plane and counts as positive.
    struct Case {
        point p;
        int feature;
        point weights;
        double distance;
    } cases[] = {
        {{-1, -1, 1}, F::Vertex0, {1, 0, 0}, std::sqrt(3.0)},
        {{2, -0.5f, -1}, F::Vertex1, {0, 1, 0}, -std::sqrt(2.25)},
        {{-0.5f, 2, 0.5f}, F::Vertex2, {0, 0, 1}, std::sqrt(1.5)},
        {{0.5f, -1, 1}, F::Edge01, {0.5f, 0.5f, 0}, std::sqrt(2.0)},
        {{1, 1, -1}, F::Edge12, {0, 0.5f, 0.5f}, -std::sqrt(1.5)},
        {{-1, 0.25f, 0}, F::Edge20, {0.75f, 0, 0.25f}, 1},
        {{0.25f, 0.25f, 2}, F::Interior, {0.5f, 0.25f, 0.25f}, 2},
        {{0.25f, 0.25f, -2}, F::Interior, {0.5f, 0.25f, 0.25f}, -2},
    };
    for (const Case& c : cases) {
        const Result r = bvh.closestPoint(c.p);
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r.face, 0);
        EXPECT_EQ(r.feature, c.feature) << "p " << c.p[0] << " " << c.p[1] << " " << c.p[2];
        EXPECT_NEAR(r.distance, c.distance, 1e-6);
        // Rebuilds the position from the expected weights, tying weights and closestPoint
        // together: 0.5, 0.25, 0.25 gives (0.25, 0.25, 0).
        point q;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(r.weights[k], c.weights[k], 1e-6);
            q += c.weights[k] * tri.vertices[k];
        }
        EXPECT_NEAR(dist(r.closestPoint, q), 0.0f, 1e-6f);
    }

    // On the surface: +0, not -0.
    const float onFace = bvh.signedDistance(point(0.25f, 0.5f, 0));
    EXPECT_NEAR(onFace, 0.0f, 1e-7f);
    // -0 compares equal to +0, so only signbit can tell them apart.
    EXPECT_FALSE(std::signbit(onFace));
    EXPECT_FALSE(std::signbit(bvh.signedDistance(point(1, 0, 0))));
}

TEST(TriangleBVH, SignJustAroundCubeCornersAndEdges) {
    const Mesh cube = fixtures::makeCube();
    TriangleBVH bvh(&cube);
    const float d = 1e-3f;
    std::mt19937 gen(7);
    // The lower limit keeps every offset component at 5e-5 or more, well above the 1e-6 tolerance,
    // so a wrong sign cannot pass as rounding.
    std::uniform_real_distribution<float> spread(0.05f, 1.0f);
    for (const point& c : cube.vertices) {
        // The outward diagonal of the corner: (1, 0, 1) gives (1, -1, 1).
        const point out(c[0] > 0.5f ? 1.f : -1.f, c[1] > 0.5f ? 1.f : -1.f, c[2] > 0.5f ? 1.f : -1.f);
        for (int k = 0; k < 20; ++k) {
            // Any direction into the outward octant of the corner has the corner as closest point.
            const point s(spread(gen), spread(gen), spread(gen));
            const point o = out * s * d;
            EXPECT_NEAR(bvh.signedDistance(c + o), len(o), 1e-6);
            // Seen from inside, the closest point is on the nearest of the three faces meeting at
            // the corner, not the corner itself. For s = (0.2, 0.5, 0.9) that face is 0.2 * d =
            // 0.0002 away.
            const float inward = std::min({s[0], s[1], s[2]}) * d;
            EXPECT_NEAR(bvh.signedDistance(c - o), -inward, 1e-6);
        }
        // Just off the edges leaving this corner, at their middle.
        for (int axis = 0; axis < 3; ++axis) {
            point mid = c;
            mid[axis] = 0.5f;
            point o = out * d;
            // With no component along the edge, the offset is perpendicular to it. Outside, the
            // edge is closest at sqrt(2) * d; inside, both adjoining faces are d away.
            o[axis] = 0;
            EXPECT_NEAR(bvh.signedDistance(mid + o), len(o), 1e-6);
            EXPECT_NEAR(bvh.signedDistance(mid - o), -d, 1e-6);
        }
    }
}

TEST(TriangleBVH, MatchesBruteForceOnRandomPoints) {
    const struct {
        const char* name;
        Mesh mesh;
        bool closed;
    } meshes[] = {
        {"sphere", fixtures::makeSphere(2), true},
        {"cube", fixtures::makeCube(), true},
        {"tetrahedron", fixtures::makeTetrahedron(), true},
        {"L prism with a reflex edge", fixtures::makeLPrism(), true},
        {"open grid", fixtures::makeGrid(16), false},
    };
    // Each list of points gets its own seed, so no two share a random sequence.
    unsigned seed = 1;
    for (const auto& m : meshes) {
        SCOPED_TRACE(m.name);
        expectMatchesBruteForce(m.mesh, randomPointsAround(m.mesh, 600, seed++), m.closed);
        expectMatchesBruteForce(m.mesh, pointsNearFeatures(m.mesh, seed++), m.closed);
    }
}

TEST(TriangleBVH, LargeMeshBuiltConcurrentlyMatchesBruteForce) {
    // Enough faces that the subtrees are built on several threads.
    const Mesh sphere = fixtures::makeSphere(5);
    // Checks the size the test depends on, so that a change to the fixture cannot quietly turn
    // this into a small build.
    ASSERT_GT(sphere.faces.size(), 16384u);
    // Only 100 points, because the reference visits every face for each of them: already more than
    // 1.6 million triangle distances.
    expectMatchesBruteForce(sphere, randomPointsAround(sphere, 100, 5), true);
}

TEST(TriangleBVH, AnyThreadCountGivesTheSameAnswers) {
    // Large enough for the parallel build, with faces that repeat a corner so that the per-vertex sums
    // meet a face more than once.
    Mesh m = fixtures::makeSphere(5);
    for (int i = 0; i < 40; ++i)
        m.faces.push_back({i, i, i + 1});
    std::vector<point> points = randomPointsAround(m, 2000, 11);
    const std::vector<point> near = pointsNearFeatures(m, 12);
    for (std::size_t i = 0; i < near.size(); i += 4)  // two points by each vertex, one by each edge
        points.push_back(near[i]);

    // The thread count outlives this test, so it is saved here and restored at the end. The checks
    // in between are EXPECT, which do not return early and skip the restoring.
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    std::vector<Result> expected;
    {
        // The thread count must be set before the constructor runs, since the build is what is
        // being compared. The queries themselves run one after another here.
        const TriangleBVH bvh(&m);
        for (const point& p : points)
            expected.push_back(bvh.closestPoint(p));
    }
    for (int threads : {2, 3, 8}) {
        omp_set_num_threads(threads);
        const TriangleBVH bvh(&m);
        int differing = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Result r = bvh.closestPoint(points[i]);
            const Result& e = expected[i];
            // Compares exactly, without tolerance: a build that summed or ordered anything
            // differently could change the last bits or pick another of several tied faces.
            // signbit is needed as well because 0 == -0.
            differing += r.distance != e.distance || std::signbit(r.distance) != std::signbit(e.distance) ||
                         r.face != e.face || r.feature != e.feature || !(r.closestPoint == e.closestPoint);
        }
        EXPECT_EQ(differing, 0) << threads << " threads";
    }
    omp_set_num_threads(saved);
}

TEST(TriangleBVH, DegenerateFacesGiveTheirEdgeDistance) {
    using F = TriangleBVH::Feature;
    // Two coincident corners, then three collinear ones: no area, so the closest point lies on an edge.
    const Mesh coincident = fixtures::makeMesh({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    const Mesh collinear = fixtures::makeMesh({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {{0, 1, 2}});
    for (const Mesh* m : {&coincident, &collinear}) {
        TriangleBVH bvh(m);
        const Result r = bvh.closestPoint(point(1.5f, 1, 0));
        ASSERT_TRUE(r.found);
        EXPECT_NEAR(std::abs(r.distance), 1.0, 1e-6);
        EXPECT_NEAR(dist(r.closestPoint, point(1.5f, 0, 0)), 0.0f, 1e-6f);
        // Any edge is accepted, because the faces fold onto themselves: (1.5, 0, 0) lies on two
        // edges in both meshes. The range check counts on the edge values standing together in the
        // enum.
        EXPECT_GE(r.feature, F::Edge01);
        EXPECT_LE(r.feature, F::Edge20);
        // Beyond the end of the segment the closest point is its end (2, 0, 0), again at distance
        // 1.
        EXPECT_NEAR(std::abs(bvh.closestPoint(point(3, 0, 0)).distance), 1.0, 1e-6);
    }
    // A sliver inside a closed mesh keeps the rest of the answers right.
    Mesh cube = fixtures::makeCube();
    // Becomes vertex 8, after the cube's corners 0 to 7.
    cube.vertices.push_back({0.5f, 0, 0});  // on the edge 0-1, used only by the sliver
    cube.faces.push_back({0, 8, 1});
    // Passing false leaves out the signs; distance, closest point and face are still checked.
    expectMatchesBruteForce(cube, randomPointsAround(cube, 300, 99), false);
}
