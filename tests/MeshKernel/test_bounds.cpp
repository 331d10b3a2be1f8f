// Bounding box and sphere, barycenter, statistics, median edge length, centroids, dihedral angles, flip.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "MeshKernel/SmallestEnclosingBall.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

const float kPi = 3.14159265f;

void expectPointNear(const point& a, const point& b, float tol) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// Legs 4 (corner 0 to 1) and 3 (corner 2 to 0), hypotenuse 5.
Mesh makeTriangle345() {
    return makeMesh({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
}

}  // namespace

TEST(Bounds, EmptyMeshHasNoMeasures) {
    Mesh m;
    point lo(7, 7, 7), hi(8, 8, 8);
    std::string out = kernelMessages([&] {
        m.need_bounding_box(true);
        m.need_bounding_sphere(true);
        m.transformed_bounding_box(xform::scale(2, 2, 2), lo, hi);
        m.centerFrameOnBoundingSphere();
    });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
    EXPECT_EQ(lo, point(7, 7, 7));
    EXPECT_EQ(hi, point(8, 8, 8));
    EXPECT_EQ(m.frame_origin, point(0, 0, 0));
    EXPECT_EQ(m.barycenter(), point(0, 0, 0));
    EXPECT_EQ(m.medianEdgeLength(), 0.0f);
    for (unsigned op = 0; op <= Mesh::STAT_TOTAL; ++op)
        for (unsigned value = 0; value <= Mesh::STAT_Z; ++value)
            EXPECT_EQ(m.statistic(op, value), 0.0f) << op << ", " << value;
}

TEST(Bounds, BoxIsCachedUntilForced) {
    Mesh m = fixtures::makeCube();
    std::string out = kernelMessages([&] { m.need_bounding_box(); });
    EXPECT_EQ(out, "Computing bounding box... Done.\n  x = 0 .. 1, y = 0 .. 1, z = 0 .. 1\n");
    ASSERT_TRUE(m.bounding_box.valid);
    EXPECT_EQ(m.bounding_box.min, point(0, 0, 0));
    EXPECT_EQ(m.bounding_box.max, point(1, 1, 1));

    m.vertices[7] = point(3, 4, 5);
    EXPECT_EQ(kernelMessages([&] { m.need_bounding_box(); }), "");
    EXPECT_EQ(m.bounding_box.max, point(1, 1, 1));
    m.need_bounding_box(true);
    EXPECT_EQ(m.bounding_box.max, point(3, 4, 5));
}

TEST(Bounds, TransformedBox) {
    Mesh m = fixtures::makeCube();
    m.vertices[0] = point(-1, -2, -3);
    m.need_bounding_box();
    point lo, hi;
    std::string out = kernelMessages([&] { m.transformed_bounding_box(xform(), lo, hi); });
    EXPECT_EQ(out, "Computing transformed bounding box... Done.\n  x = -1 .. 1, y = -2 .. 1, z = -3 .. 1\n");
    EXPECT_EQ(lo, m.bounding_box.min);
    EXPECT_EQ(hi, m.bounding_box.max);

    // A scale with a mirror, then a shift: the corners swap sides on x.
    m.transformed_bounding_box(xform::trans(10, 0, 0) * xform::scale(-2, 1, 1), lo, hi);
    expectPointNear(lo, point(8, -2, -3), 1e-6f);
    expectPointNear(hi, point(12, 1, 1), 1e-6f);
    // The mesh itself is not changed.
    EXPECT_EQ(m.bounding_box.max, point(1, 1, 1));
    EXPECT_EQ(m.vertices[0], point(-1, -2, -3));

    // Division by w: this projection halves every point.
    xform halve;
    halve[15] = 2.0;
    m.transformed_bounding_box(halve, lo, hi);
    expectPointNear(lo, point(-0.5f, -1, -1.5f), 1e-6f);
    expectPointNear(hi, point(0.5f, 0.5f, 0.5f), 1e-6f);
}

TEST(Bounds, SphereOfKnownPointSets) {
    const float r3 = std::sqrt(3.0f);
    struct Case {
        const char* name;
        std::vector<point> points;
        point center;
        float radius;
    } cases[] = {
        {"single point", {{2, -1, 4}}, {2, -1, 4}, 0.0f},
        {"two points", {{0, 0, 0}, {2, 0, 0}}, {1, 0, 0}, 1.0f},
        {"square", {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {0, 0, 0}, 1.0f},
        {"cube corners", fixtures::makeCube().vertices, {0.5f, 0.5f, 0.5f}, r3 / 2},
        {"duplicates", {{1, 1, 1}, {1, 1, 1}, {3, 1, 1}, {3, 1, 1}}, {2, 1, 1}, 1.0f},
        // An obtuse triangle: the longest side is the diameter, the circumcircle would be larger.
        {"obtuse triangle", {{-1, 0, 0}, {1, 0, 0}, {0, 0.2f, 0}}, {0, 0, 0}, 1.0f},
        {"regular tetrahedron", {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, {0, 0, 0}, r3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points strictly inside do not change the answer, wherever they come in the list.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1, 1);
        std::vector<point> noisy;
        for (const point& p : c.points) {
            noisy.push_back(p);
            for (int k = 0; k < 50; ++k)
                noisy.push_back(c.center + point(u(rng), u(rng), u(rng)) * (0.5f * c.radius / r3));
        }
        for (const std::vector<point>* pts : {&c.points, &noisy}) {
            Mesh m = makeMesh(*pts, {});
            m.need_bounding_sphere();
            ASSERT_TRUE(m.bounding_sphere.valid);
            expectPointNear(m.bounding_sphere.center, c.center, 1e-5f);
            EXPECT_NEAR(m.bounding_sphere.r, c.radius, 1e-5f);
        }
    }
}

TEST(Bounds, SphereEnclosesRandomCloudsTightly) {
    std::mt19937 rng(11);
    std::normal_distribution<float> g(0, 1);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<point> pts;
        for (int i = 0; i < 500; ++i)
            pts.emplace_back(3 * g(rng) + 10, g(rng), 0.5f * g(rng) - 4);
        SmallestEnclosingBall ball(pts);
        ASSERT_TRUE(ball.valid());
        const float r = std::sqrt(ball.squaredRadius());
        int onSurface = 0;
        for (const point& p : pts) {
            const float d = dist(p, ball.center());
            EXPECT_LE(d, r * (1 + 1e-5f));
            if (d > r * (1 - 1e-4f)) ++onSurface;
        }
        // A smallest ball touches at least two points; no smaller ball about any centre holds them all.
        EXPECT_GE(onSurface, 2);
        float farthestPair = 0;
        for (const point& p : pts)
            for (const point& q : pts)
                farthestPair = std::max(farthestPair, dist(p, q));
        EXPECT_GE(r, farthestPair / 2 * (1 - 1e-5f));
        EXPECT_LE(r, farthestPair * std::sqrt(3.0f / 8) * (1 + 1e-5f));  // Jung's bound in 3-D
    }
}

TEST(Bounds, SphereMessagesAndCaching) {
    Mesh m = makeMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {});
    std::string out = kernelMessages([&] { m.need_bounding_sphere(); });
    EXPECT_EQ(out, "Computing bounding sphere... Done.\n  center = (0, 0, 0), radius = 1\n");
    m.vertices[0] = point(5, 0, 0);
    EXPECT_EQ(kernelMessages([&] { m.need_bounding_sphere(); }), "");
    EXPECT_EQ(m.bounding_sphere.r, 1.0f);
    m.need_bounding_sphere(true);
    EXPECT_NEAR(m.bounding_sphere.r, 3.0f, 1e-5f);
}

TEST(Bounds, NonFiniteVerticesAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Mesh m = makeMesh({{nan, 0, 0}, {1, 0, 0}, {0, inf, 0}, {-1, 0, 0}, {0, 0, -inf}}, {});
    m.need_bounding_box();
    m.need_bounding_sphere();
    ASSERT_TRUE(m.bounding_box.valid);
    EXPECT_EQ(m.bounding_box.min, point(-1, 0, 0));
    EXPECT_EQ(m.bounding_box.max, point(1, 0, 0));
    ASSERT_TRUE(m.bounding_sphere.valid);
    expectPointNear(m.bounding_sphere.center, point(0, 0, 0), 1e-6f);
    EXPECT_NEAR(m.bounding_sphere.r, 1.0f, 1e-6f);

    // Nothing finite at all: no bounds, and the frame stays where it was.
    Mesh bad = makeMesh({{nan, nan, nan}, {inf, 0, 0}}, {});
    bad.frame_origin = point(1, 2, 3);
    bad.need_bounding_box();
    bad.centerFrameOnBoundingSphere();
    EXPECT_FALSE(bad.bounding_box.valid);
    EXPECT_FALSE(bad.bounding_sphere.valid);
    EXPECT_EQ(bad.frame_origin, point(1, 2, 3));
    point lo(7, 7, 7), hi(7, 7, 7);
    bad.transformed_bounding_box(xform(), lo, hi);
    EXPECT_EQ(lo, point(7, 7, 7));

    // Finite coordinates whose squares overflow floats give no sphere rather than an infinite one.
    EXPECT_FALSE(SmallestEnclosingBall({{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, 0}}).valid());
}

TEST(Bounds, CenterFrameOnBoundingSphere) {
    Mesh m = fixtures::makeCube();
    m.setFrame(point(9, 9, 9), point(4, 4, 4), point(0, 1, 0), point(1, 0, 0), point(0, 0, -1));
    m.centerFrameOnBoundingSphere();
    EXPECT_TRUE(m.bounding_sphere.valid);
    expectPointNear(m.frame_origin, point(0.5f, 0.5f, 0.5f), 1e-6f);
    EXPECT_EQ(m.reference_point, point(4, 4, 4));
    EXPECT_EQ(m.frame_axis_x, point(0, 1, 0));
    EXPECT_EQ(m.frame_axis_z, point(0, 0, -1));
}

TEST(Bounds, Barycenter) {
    expectPointNear(fixtures::makeCube().barycenter(), point(0.5f, 0.5f, 0.5f), 1e-6f);
    expectPointNear(fixtures::makeGrid(100).barycenter(), point(0.5f, 0.5f, 0), 1e-5f);
    EXPECT_EQ(makeMesh({{1, 2, 3}}, {}).barycenter(), point(1, 2, 3));
}

TEST(Bounds, BarycenterIsTheSameOnAnyThreadCount) {
    // An arch's frame starts at its barycenter: the same model must give it bit for bit in every run.
    Mesh m = fixtures::makeSphere(5, 17.3f);
    for (point& v : m.vertices)
        v += point(-38.6f, 0.49f, 11.8f);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    const point expected = m.barycenter();
    for (int threads : {2, 3, 8}) {
        omp_set_num_threads(threads);
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(m.barycenter(), expected) << threads << " threads";
    }
    omp_set_num_threads(saved);
}

TEST(Bounds, StatisticsOfOneTriangle) {
    struct Case {
        unsigned op, value;
        float expected;
    } cases[] = {
        {Mesh::STAT_MEAN, Mesh::STAT_EDGELEN, 4.0f},
        {Mesh::STAT_TOTAL, Mesh::STAT_FACEAREA, 6.0f},
        {Mesh::STAT_MEDIAN, Mesh::STAT_EDGELEN, 4.0f},
        {Mesh::STAT_MIN, Mesh::STAT_ANGLE, std::atan2(3.0f, 4.0f)},
        {Mesh::STAT_MAX, Mesh::STAT_ANGLE, kPi / 2},
        {Mesh::STAT_TOTAL, Mesh::STAT_ANGLE, kPi},
        {Mesh::STAT_MIN, Mesh::STAT_EDGELEN, 3.0f},
        {Mesh::STAT_MAX, Mesh::STAT_EDGELEN, 5.0f},
        {Mesh::STAT_RMS, Mesh::STAT_EDGELEN, std::sqrt(50.0f / 3)},
        {Mesh::STAT_STDEV, Mesh::STAT_EDGELEN, std::sqrt(2.0f / 3)},
        {Mesh::STAT_MEAN, Mesh::STAT_VALENCE, 2.0f},
        {Mesh::STAT_MEAN, Mesh::STAT_X, 4.0f / 3},
        {Mesh::STAT_MAX, Mesh::STAT_Y, 3.0f},
        {Mesh::STAT_TOTAL, Mesh::STAT_Z, 0.0f},
        {Mesh::STAT_MEAN, Mesh::STAT_DIHEDRAL, 0.0f},  // no inner edges
        {Mesh::STAT_TOTAL + 1, Mesh::STAT_EDGELEN, 0.0f},
        {Mesh::STAT_MEAN, Mesh::STAT_Z + 1, 0.0f},
    };
    for (const Case& c : cases) {
        Mesh m = makeTriangle345();
        EXPECT_NEAR(m.statistic(c.op, c.value), c.expected, 1e-6f) << "op " << c.op << ", value " << c.value;
    }
}

TEST(Bounds, StatisticsOverSignsAndEvenCounts) {
    // x = -3, 1, 2, -4: mean -1, mean of absolutes 2.5, median of an even count (-3 + 1) / 2.
    Mesh m = makeMesh({{-3, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-4, 0, 0}}, {});
    EXPECT_FLOAT_EQ(m.statistic(Mesh::STAT_MEAN, Mesh::STAT_X), -1.0f);
    EXPECT_FLOAT_EQ(m.statistic(Mesh::STAT_MEANABS, Mesh::STAT_X), 2.5f);
    EXPECT_FLOAT_EQ(m.statistic(Mesh::STAT_MEDIAN, Mesh::STAT_X), -1.0f);
    EXPECT_FLOAT_EQ(m.statistic(Mesh::STAT_MIN, Mesh::STAT_X), -4.0f);
    // A mesh without faces has no neighbour lists: every valence is 0.
    EXPECT_EQ(m.statistic(Mesh::STAT_MAX, Mesh::STAT_VALENCE), 0.0f);
    // Each of the cube's 18 edges adds one neighbour at both ends.
    EXPECT_EQ(fixtures::makeCube().statistic(Mesh::STAT_TOTAL, Mesh::STAT_VALENCE), 36.0f);
}

TEST(Bounds, DihedralAngles) {
    // Cube: 12 convex edges at pi/2 and 6 flat diagonals at pi, each met from both faces.
    Mesh cube = fixtures::makeCube();
    EXPECT_NEAR(cube.statistic(Mesh::STAT_MIN, Mesh::STAT_DIHEDRAL), kPi / 2, 1e-5f);
    EXPECT_NEAR(cube.statistic(Mesh::STAT_MAX, Mesh::STAT_DIHEDRAL), kPi, 1e-5f);
    EXPECT_NEAR(cube.statistic(Mesh::STAT_MEAN, Mesh::STAT_DIHEDRAL), 2 * kPi / 3, 1e-5f);

    Mesh m = fixtures::makeTwoTriangles();
    EXPECT_EQ(m.dihedralAngle(0, 0), -1.0f);  // does not build the map itself
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_NEAR(m.signedDihedralAngle(0, 0), kPi, 1e-6f);  // builds it
    EXPECT_EQ(m.signedDihedralAngle(0, 1), 0.0f);
    EXPECT_EQ(m.dihedralAngle(0, 1), -1.0f);
    EXPECT_NEAR(m.dihedralAngle(1, 2), 0.0f, 1e-6f);

    // Folding face 1 down below face 0 (normals +z) makes the shared edge convex, up makes it concave.
    for (float z : {-1.0f, 1.0f}) {
        Mesh fold = fixtures::makeTwoTriangles();
        fold.vertices[3][2] = z;
        const float theta = std::acos(dot(fold.faceNormal(0), fold.faceNormal(1)));
        const float expected = z < 0 ? kPi - theta : kPi + theta;
        EXPECT_NEAR(fold.signedDihedralAngle(0, 0), expected, 1e-5f) << z;
        EXPECT_NEAR(fold.signedDihedralAngle(1, 2), expected, 1e-5f) << z;
        EXPECT_NEAR(fold.dihedralAngle(0, 0), theta, 1e-5f) << z;
    }

    // Indices out of range give the "nothing across" answers.
    EXPECT_EQ(m.dihedralAngle(5, 0), -1.0f);
    EXPECT_EQ(m.dihedralAngle(0, 3), -1.0f);
    EXPECT_EQ(m.signedDihedralAngle(-1, 0), 0.0f);
    EXPECT_EQ(m.signedDihedralAngle(0, -1), 0.0f);
}

TEST(Bounds, FaceCentroid) {
    Mesh m = makeTriangle345();
    EXPECT_EQ(m.faceCentroid(0), point(4, 3, 0) * 0.33333334f);
    EXPECT_EQ(m.faceCentroid(1), point(0, 0, 0));
    EXPECT_EQ(m.faceCentroid(-1), point(0, 0, 0));
}

TEST(Bounds, MedianEdgeLength) {
    EXPECT_EQ(makeMesh({{0, 0, 0}}, {}).medianEdgeLength(), 0.0f);
    // One face: the middle of its own three edges.
    EXPECT_FLOAT_EQ(makeTriangle345().medianEdgeLength(), 4.0f);
    // Every grid face has two legs and one diagonal, so any sample has the leg as its median.
    for (int n : {1, 3, 40})
        EXPECT_FLOAT_EQ(fixtures::makeGrid(n).medianEdgeLength(), 1.0f / n) << n;
    // Faces with corners outside the vertex array add nothing to the sample.
    Mesh bad = makeMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 9}, {0, -1, 1}, {5, 5, 5}});
    EXPECT_EQ(bad.medianEdgeLength(), 0.0f);
}

TEST(Bounds, MedianEdgeLengthDrawsAreSharedAndNeverLost) {
    // Two faces draw one face per call: face state mod 2, and the state's parity alternates with each
    // draw. Face 0 has median edge 1, face 1 median edge 10.
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}, {0, 3, 4}});
    const float first = m.medianEdgeLength();
    ASSERT_TRUE(first == 1.0f || first == 10.0f);
    EXPECT_NE(m.medianEdgeLength(), first);

    // An even number of draws from several threads keeps the alternation only when none is lost.
    for (int trial = 0; trial < 6; ++trial) {
        const float before = m.medianEdgeLength();
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&m] {
                for (int i = 0; i < 20000; ++i)
                    m.medianEdgeLength();
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_NE(m.medianEdgeLength(), before) << "trial " << trial;
    }
}

TEST(Bounds, FlipReversesFacesAndNormals) {
    Mesh m = fixtures::makeTwoTriangles();
    m.normals.assign(4, point(0, 0, 1));
    m.principal_curv1.assign(4, 1.0f);
    m.principal_curv2.assign(4, 0.5f);
    m.principal_dir1.assign(4, point(1, 0, 0));
    m.principal_dir2.assign(4, point(0, 1, 0));
    m.need_vertex_faces();
    const Mesh original = m;

    m.flip();
    EXPECT_EQ(m.faces, (std::vector<Mesh::Face>{{0, 2, 1}, {2, 3, 1}}));
    EXPECT_EQ(m.normals[2], point(0, 0, -1));
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.principal_curv2.empty());
    EXPECT_TRUE(m.principal_dir1.empty());
    EXPECT_TRUE(m.principal_dir2.empty());
    EXPECT_EQ(m.vertex_faces, original.vertex_faces);

    m.flip();
    EXPECT_EQ(m.faces, original.faces);
    EXPECT_EQ(m.normals, original.normals);

    // Normals that do not match the vertex count are not touched.
    m.normals.resize(3);
    m.flip();
    EXPECT_EQ(m.normals, std::vector<point>(3, point(0, 0, 1)));
}
