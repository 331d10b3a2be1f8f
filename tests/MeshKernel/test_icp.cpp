// The ICP alignment solves and eigen routines, the pairing and weighting steps, and the registration.
//
// A registration draws its pair samples from a generator of its own, so it repeats exactly; the steps
// draw from the generator they are handed, and their tests assert only what holds whatever the draws are.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/icp.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/registration/icp_solvers.h"
#include "fixtures.h"
#include "messages_capture.h"
#include "pose_helpers.h"

using namespace meshkernel;
using posetest::expectRotation;
using posetest::expectXformNear;
using posetest::poseGap;
using posetest::QuietTest;
using posetest::rigidPose;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The registration's starting CDF: vertex i takes it to (i + 1) / n, the last exactly to 1.
std::vector<float> uniformCdf(std::size_t n) {
    std::vector<float> c(n);
    for (std::size_t i = 0; i < n; ++i)
        c[i] = float(i + 1) / float(n);
    c.back() = 1.0f;
    return c;
}

// Pairs over a 6 x 6 grid of mesh-2 points in the plane z = 0 (centred on the origin), each mesh-1
// partner given by `partner`, all mesh-1 normals +z.
template <class F>
std::vector<PointPair> gridPairs(F partner) {
    std::vector<PointPair> pairs;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const point p2(float(i) - 2.5f, float(j) - 2.5f, 0.0f);
            pairs.push_back({partner(p2), p2, point(0, 0, 1)});
        }
    return pairs;
}

// Pairs between the points of an ellipsoid with three different axes (so that point-to-plane sees every
// turn) and their images under m, with mesh-1 normals turned along.
std::vector<PointPair> movedPairs(const xform& m) {
    std::vector<PointPair> pairs;
    const xform nm = normal_xform(m);
    for (point p : fixtures::makeSphere(2, 1.0f).vertices) {
        point n(p[0] / 3.0f, p[1] / 2.0f, p[2]);
        n = nm * n;
        p = point(3.0f * p[0], 2.0f * p[1], p[2]);
        pairs.push_back({m * p, p, n / len(n)});
    }
    return pairs;
}

// ---------------------------------------------------------------------------------------------------
// Eigen routines

TEST(EigenSymmetric, DiagonalMatrixSortsValuesAndColumns) {
    double a[3][3] = {{3, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    double d[3];
    ASSERT_TRUE(eigenSymmetric3(a, d));
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(d[2], 3.0);
    const double expected[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};  // columns (0,1,0), (0,0,1), (1,0,0)
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(a[i][j], expected[i][j]) << i << ", " << j;
}

// A V = V diag(d), V orthonormal, d ascending.
template <class T, int N>
void checkDecomposition(const T (&original)[N][N], const T (&v)[N][N], const T (&d)[N], double tol) {
    for (int k = 0; k + 1 < N; ++k)
        EXPECT_LE(d[k], d[k + 1]);
    for (int i = 0; i < N; ++i)
        for (int k = 0; k < N; ++k) {
            double av = 0.0, vv = 0.0;
            for (int j = 0; j < N; ++j) {
                av += double(original[i][j]) * v[j][k];
                vv += double(v[j][i]) * v[j][k];
            }
            EXPECT_NEAR(av, double(v[i][k]) * d[k], tol);
            EXPECT_NEAR(vv, i == k ? 1.0 : 0.0, tol);
        }
}

TEST(EigenSymmetric, DecomposesRandomSymmetricMatrices) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int trial = 0; trial < 20; ++trial) {
        double a3[3][3], v3[3][3], d3[3];
        float a6[6][6], v6[6][6], d6[6];
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j <= i; ++j) {
                const double x = u(gen);
                a6[i][j] = a6[j][i] = float(x);
                if (i < 3) a3[i][j] = a3[j][i] = x;
            }
        std::copy(&a3[0][0], &a3[0][0] + 9, &v3[0][0]);
        std::copy(&a6[0][0], &a6[0][0] + 36, &v6[0][0]);
        ASSERT_TRUE(eigenSymmetric3(v3, d3));
        ASSERT_TRUE(eigenSymmetric6(v6, d6));
        checkDecomposition(a3, v3, d3, 1e-12);
        checkDecomposition(a6, v6, d6, 2e-5);
    }
}

TEST(EigenSymmetric, NonFiniteInputFailsInsteadOfIterating) {
    for (float bad : {kNaN, std::numeric_limits<float>::infinity()}) {
        double a3[3][3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, bad}};
        double d3[3];
        EXPECT_FALSE(eigenSymmetric3(a3, d3));
        float a6[6][6] = {};
        for (int i = 0; i < 6; ++i)
            a6[i][i] = 1.0f;
        a6[2][4] = a6[4][2] = bad;
        float d6[6];
        EXPECT_FALSE(eigenSymmetric6(a6, d6));
    }
}

TEST(EigenSymmetric, OverflowOnTheWayFails) {
    double a3[3][3] = {{1e308, 1e308, 0}, {1e308, 1e308, 1e308}, {0, 1e308, -1e308}};
    double d3[3];
    EXPECT_FALSE(eigenSymmetric3(a3, d3));
    float a6[6][6];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            a6[i][j] = i == j ? 3e38f : 1.5e38f * float((i + j) % 3);
    float d6[6];
    EXPECT_FALSE(eigenSymmetric6(a6, d6));
}

// ---------------------------------------------------------------------------------------------------
// Alignment solves

TEST(AlignSolvers, CoincidentPairsGiveTheIdentity) {
    const std::vector<PointPair> pairs = movedPairs(xform());
    EXPECT_EQ(alignTranslation(pairs), xform());
    EXPECT_EQ(alignRigidPointToPoint(pairs), xform());
    PointToPlaneFit fit;
    EXPECT_EQ(alignRigidPointToPlane(pairs, 0, fit), xform());
    EXPECT_EQ(fit.rmsDistance, 0.0f);
}

TEST(AlignSolvers, EmptyPairListGivesTheIdentity) {
    const std::vector<PointPair> none;
    PointToPlaneFit fit;
    EXPECT_EQ(alignTranslation(none), xform());
    EXPECT_EQ(alignRigidPointToPoint(none), xform());
    EXPECT_EQ(alignRigidPointToPlane(none, 0, fit), xform());
    EXPECT_EQ(spreadMatchXform(none, 0, false), xform());
    EXPECT_EQ(spreadMatchXform(none, 0, true), xform());
}

TEST(AlignSolvers, TranslationMatchesTheCentroids) {
    const std::vector<PointPair> pairs = movedPairs(rigidPose({0, 0, 1}, 10.0, {0, 0, 0}, {1, -2, 0.5f}));
    expectXformNear(alignTranslation(pairs), xform::trans(1, -2, 0.5), 1e-5);
}

TEST(AlignSolvers, SmallTurnsAreRecovered) {
    // The solves are linearised: a one-degree turn comes out to well within its square.
    const xform truth = rigidPose({1, 2, 3}, 1.0, {0.5f, 0, 0}, {0.05f, -0.02f, 0.03f});
    const std::vector<PointPair> pairs = movedPairs(truth);
    std::vector<point> probe;
    for (const PointPair& p : pairs)
        probe.push_back(p.p2);
    const xform pointToPoint = alignRigidPointToPoint(pairs);
    PointToPlaneFit fit;
    const xform pointToPlane = alignRigidPointToPlane(pairs, 0, fit);
    for (const xform& a : {pointToPoint, pointToPlane}) {
        expectRotation(a);
        EXPECT_LT(poseGap(a, truth, probe), 2e-3);
    }
    EXPECT_GT(fit.rmsDistance, 0.0f);
}

TEST(AlignSolvers, PointToPointOnALineOnlyMatchesCentroids) {
    std::vector<PointPair> pairs;
    for (int i = 0; i < 30; ++i)
        pairs.push_back({point(float(i), 1, 2), point(float(i), 0, 0), point(0, 0, 1)});
    expectXformNear(alignRigidPointToPoint(pairs), xform::trans(0, 1, 2), 1e-9);
}

TEST(AlignSolvers, PlaneOnPlaneDropsTheUnconstrainedMotions) {
    // Every normal is +z: the turn about z and the shifts in x and y are free. Only the lift along z,
    // the one thing the pairs say, may come out.
    const std::vector<PointPair> pairs =
        gridPairs([](const point& p) { return p + point(0.3f, -0.2f, 0.5f); });
    PointToPlaneFit fit;
    xform a;
    const std::string printed = kernelMessages([&] { a = alignRigidPointToPlane(pairs, 2, fit); });
    int zeros = 0;
    for (float lambda : fit.eigenvalues)
        zeros += std::fabs(lambda) <= 1e-5f * fit.eigenvalues[5];
    EXPECT_EQ(zeros, 3);
    EXPECT_EQ(occurrences(printed, "Small eigenvalue "), 3) << printed;
    expectXformNear(a, xform::trans(0, 0, 0.5), 1e-6);
    EXPECT_NEAR(fit.rmsDistance, 0.5f, 1e-6f);
}

TEST(AlignSolvers, LargeTurnComponentsAreClampedToARotation) {
    // The partners climb steeply with y: the linear solve asks for a sine of 5 about x. Held at 1, that
    // is the quarter turn lifting +y toward +z about the centroid (the origin); nothing else is asked.
    const std::vector<PointPair> pairs =
        gridPairs([](const point& p) { return p + point(0, 0, 5.0f * p[1]); });
    PointToPlaneFit fit;
    const xform a = alignRigidPointToPlane(pairs, 0, fit);
    expectRotation(a);
    expectXformNear(a, rigidPose({1, 0, 0}, 90.0, {0, 0, 0}, {0, 0, 0}), 1e-6);
    // Clamped as it is, the turn still brings each point nearer its partner's plane: 4 |y| from 5 |y|.
    double before = 0.0, after = 0.0;
    for (const PointPair& p : pairs) {
        const float was = dot(p.p1 - p.p2, p.normal), is = dot(p.p1 - a * p.p2, p.normal);
        before += was * was;
        after += is * is;
    }
    EXPECT_NEAR(after / before, 16.0 / 25.0, 1e-5);
}

TEST(AlignSolvers, CoincidentMeshTwoPointsGiveAShiftAlongTheNormals) {
    // All mesh-2 points at one place: nothing to normalise by and no turn to determine.
    std::vector<PointPair> pairs;
    for (int i = 0; i < 30; ++i) {
        point n(std::cos(0.2f * float(i)), std::sin(0.2f * float(i)), 1.0f);
        n /= len(n);
        pairs.push_back({point(1, 2, 3) + n * 0.25f, point(1, 2, 3), n});
    }
    PointToPlaneFit fit;
    const xform a = alignRigidPointToPlane(pairs, 0, fit);
    EXPECT_NEAR(fit.rmsDistance, 0.25f, 1e-6f);
    expectRotation(a);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(a[i]));
    // The shift moves the common point 0.25 along every normal on average: up by the mean z.
    EXPECT_GT(a(2, 3), 0.0);
}

TEST(AlignSolvers, AllZeroSystemIsNotInverted) {
    // Zero normals leave every eigenvalue 0, which the 1 % test alone would accept and invert.
    std::vector<PointPair> pairs = movedPairs(xform::trans(0.1, 0, 0));
    for (PointPair& p : pairs)
        p.normal = point();
    PointToPlaneFit fit;
    EXPECT_EQ(alignRigidPointToPlane(pairs, 0, fit), xform());
    EXPECT_EQ(fit.rmsDistance, 0.0f);
}

TEST(AlignSolvers, NonFinitePairsFailThePointToPlaneSolve) {
    std::vector<PointPair> pairs = movedPairs(xform::trans(0.1, 0, 0));
    pairs[5].p2[1] = kNaN;
    PointToPlaneFit fit;
    EXPECT_EQ(alignRigidPointToPlane(pairs, 0, fit), xform());
    EXPECT_LT(fit.rmsDistance, 0.0f);
    EXPECT_EQ(spreadMatchXform(pairs, 0, true), xform());
}

TEST(AlignSolvers, SpreadMatchScalesAboutTheCommonCentroid) {
    // p1 - c = k (p2 - c) about a shared centroid c: both fits are the scale by k about c.
    const point c(1, -2, 3);
    const float k = 1.25f;
    std::vector<PointPair> pairs;
    const Mesh sphere = fixtures::makeSphere(1, 2.0f);
    for (const point& v : sphere.vertices) {
        const point q(v[0], 0.5f * v[1], 0.25f * v[2]);  // an uneven spread
        pairs.push_back({c + q * k, c + q, point(0, 0, 1)});
    }
    const xform expected =
        xform::trans(c[0], c[1], c[2]) * xform::scale(k, k, k) * xform::trans(-c[0], -c[1], -c[2]);
    expectXformNear(spreadMatchXform(pairs, 0, false), expected, 1e-5);
    xform affine;
    const std::string printed = kernelMessages([&] { affine = spreadMatchXform(pairs, 2, true); });
    expectXformNear(affine, expected, 1e-5);
    EXPECT_NE(printed.find("sqrt covariance 1 =\n\t"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nsqrt covariance 2 =\n\t"), std::string::npos) << printed;
}

TEST(AlignSolvers, FlatSpreadsGiveFiniteAffineFits) {
    // Points of tilted planes through the origin: rounding leaves the smallest covariance eigenvalue
    // slightly below zero for some of them, which must not turn into a NaN square root.
    for (int t = 0; t < 40; ++t) {
        const float n1 = 2.0f + 0.013f * float(t);
        std::vector<PointPair> pairs;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 5; ++j) {
                const float u = float(i) - 3.0f + 0.1f * float(t), v = float(j) - 2.0f;
                const point p(-n1 * u - 3.0f * v, u, v);
                pairs.push_back({p * 1.1f, p, point(0, 0, 1)});
            }
        const xform a = spreadMatchXform(pairs, 0, true);
        for (int k = 0; k < 16; ++k)
            ASSERT_TRUE(std::isfinite(a[k])) << "plane " << t << ", element " << k;
    }
}

// ---------------------------------------------------------------------------------------------------
// Steps of an iteration

TEST(OverlapGrid, BoundsScaleAndOccupiedCells) {
    const Mesh m = fixtures::makeMesh({{0, 0, 0}, {4, 2, 1}, {4, 0, 0}}, {});
    const OverlapGrid g(m);
    EXPECT_EQ(g.xmin, 0.0f);
    EXPECT_EQ(g.xmax, 4.0f);
    EXPECT_EQ(g.ymax, 2.0f);
    EXPECT_EQ(g.zmax, 1.0f);
    EXPECT_EQ(g.scale, 4.0f);
    int occupied = 0;
    for (unsigned char c : g.cells)
        occupied += c;
    EXPECT_EQ(occupied, 3);
    EXPECT_EQ(g.cells[15 * 256 + 8 * 16 + 4], 1);  // (4, 2, 1): x clamped to 15
    EXPECT_TRUE(g.contains(point(4, 0, 0)));
    EXPECT_FALSE(g.contains(point(2, 1, 0.5f)));   // inside the bounds, empty cell
    EXPECT_FALSE(g.contains(point(4.01f, 0, 0)));  // outside the bounds
    EXPECT_FALSE(g.contains(point(kNaN, 0, 0)));
}

TEST(OverlapGrid, DegenerateMeshes) {
    const OverlapGrid empty{Mesh()};
    EXPECT_EQ(empty.scale, 0.0f);
    EXPECT_EQ(empty.xmax, 0.0f);
    for (unsigned char c : empty.cells)
        EXPECT_EQ(c, 0);
    EXPECT_FALSE(empty.contains(point(0, 0, 0)));

    // Coincident vertices: infinite scale, and the NaN cell index counts as cell 0.
    const OverlapGrid single(fixtures::makeMesh({{1, 2, 3}, {1, 2, 3}}, {}));
    EXPECT_TRUE(std::isinf(single.scale));
    EXPECT_EQ(single.cells[0], 1);
    EXPECT_TRUE(single.contains(point(1, 2, 3)));
}

TEST(NormCompat, ComparesNormalsAsTheMeshKindRequires) {
    Mesh grid = fixtures::makeGrid(2);  // vertex 4 is the interior one
    grid.need_normals();
    grid.need_vertex_neighbors();
    grid.need_vertex_faces();
    const float* interior = grid.vertices[4].data();
    const float* border = grid.vertices[0].data();
    struct Case {
        const char* name;
        point n;
        bool cloud;
        const float* candidate;
        bool accepted;
    };
    const point up(0, 0, 1), down(0, 0, -1), slanted(0, 0.8f, 0.6f);
    for (const Case& c : {Case{"interior, agreeing", up, false, interior, true},
                          Case{"interior, slanted past 0.7", slanted, false, interior, false},
                          Case{"interior, opposite", down, false, interior, false},
                          Case{"border, opposite", down, false, border, true},
                          Case{"cloud, opposite", down, true, interior, true},
                          Case{"cloud, slanted", slanted, true, border, false},
                          Case{"foreign address", up, false, &slanted[0], false}}) {
        EXPECT_EQ(NormCompat(c.n, &grid, c.cloud)(c.candidate), c.accepted) << c.name;
    }
}

TEST(MedianPairDistance2, UpperMedianOfTheSquaredDistances) {
    auto pairsAt = [](std::vector<float> offsets) {
        std::vector<PointPair> pairs;
        for (float d : offsets)
            pairs.push_back({point(d, 0, 0), point(), point(0, 0, 1)});
        return pairs;
    };
    EXPECT_EQ(medianPairDistance2({}), 0.0f);
    EXPECT_EQ(medianPairDistance2(pairsAt({3})), 9.0f);
    EXPECT_EQ(medianPairDistance2(pairsAt({3, 1, 2})), 4.0f);
    EXPECT_EQ(medianPairDistance2(pairsAt({4, 1, 3, 2})), 9.0f);
    EXPECT_EQ(medianPairDistance2(pairsAt({kNaN, 1, 2})), 4.0f);  // NaN ranks last
}

class SamplePairs : public QuietTest {
protected:
    // Mesh 2 is the 4 x 4 grid over [0, 1]^2 at z = 0; mesh 1 one point with an upward normal.
    Mesh grid = fixtures::makeGrid(4);
    KDtree gridTree{grid.vertices};
    Mesh probe(const point& p) {
        Mesh m = fixtures::makeMesh({p}, {});
        m.normals = {point(0, 0, 1)};
        return m;
    }
    const std::vector<float> single{1.0f};
    UniformRandom draws;
};

TEST_F(SamplePairs, NearestVertexOnTheBorderGivesNoPair) {
    // Nearest is border vertex 1 at (0.25, 0); the interior vertex 6 at (0.25, 0.25) is barely farther.
    Mesh m1 = probe(point(0.25f, 0.12f, 0.05f));
    std::vector<PointPair> pairs;
    samplePairs(&m1, &grid, xform(), xform(), &gridTree, single, 0.08f, 1.0f, draws, pairs, false);
    EXPECT_TRUE(pairs.empty());
}

TEST_F(SamplePairs, InteriorMatchIsPairedInMeshOrder) {
    const xform xf1 = xform::trans(0, 0, 10), xf2 = xform::trans(0, 0, 10);
    Mesh m1 = probe(point(0.26f, 0.24f, 0.05f));
    std::vector<PointPair> pairs;
    samplePairs(&m1, &grid, xf1, xf2, &gridTree, single, 0.08f, 1.0f, draws, pairs, false);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].p1, point(0.26f, 0.24f, 10.05f));
    EXPECT_EQ(pairs[0].p2, point(0.25f, 0.25f, 10.0f));
    EXPECT_EQ(pairs[0].normal, point(0, 0, 1));

    // From mesh 2 toward a point-cloud mesh 1: p1 and the normal still belong to mesh 1.
    KDtree probeTree(m1.vertices);
    grid.need_normals();
    std::vector<float> cdf(grid.vertices.size());
    for (std::size_t i = 0; i < cdf.size(); ++i)
        cdf[i] = i < 6 ? 0.0f : 1.0f;  // samples vertex 6 only
    pairs.clear();
    samplePairs(&grid, &m1, xf2, xf1, &probeTree, cdf, 0.08f, 1.0f, draws, pairs, true);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].p1, point(0.26f, 0.24f, 10.05f));
    EXPECT_EQ(pairs[0].p2, point(0.25f, 0.25f, 10.0f));
    EXPECT_EQ(pairs[0].normal, point(0, 0, 1));
}

TEST_F(SamplePairs, EachVertexIsSampledAtMostOnce) {
    Mesh copy = grid;
    KDtree copyTree(copy.vertices);
    std::vector<float> cdf(grid.vertices.size());
    for (std::size_t i = 0; i < cdf.size(); ++i)
        cdf[i] = float(i + 1) / float(cdf.size());
    cdf.back() = 1.0f;
    std::vector<PointPair> pairs;
    // A tiny increment walks every vertex: only the 9 interior ones pair, each once.
    samplePairs(&grid, &copy, xform(), xform(), &copyTree, cdf, 1e-4f, 1.0f, draws, pairs, false);
    EXPECT_EQ(pairs.size(), 9u);
}

TEST_F(SamplePairs, EmptyOrMissingInputsGiveNoPairs) {
    Mesh empty, m1 = probe(point(0.25f, 0.25f, 0));
    KDtree emptyTree(empty.vertices);
    std::vector<PointPair> pairs;
    samplePairs(&empty, &grid, xform(), xform(), &gridTree, {}, 0.08f, 1.0f, draws, pairs, false);
    samplePairs(&m1, &empty, xform(), xform(), &emptyTree, single, 0.08f, 1.0f, draws, pairs, false);
    samplePairs(&m1, &grid, xform(), xform(), nullptr, single, 0.08f, 1.0f, draws, pairs, false);
    samplePairs(&m1, &grid, xform(), xform(), &gridTree, {}, 0.08f, 1.0f, draws, pairs, false);
    EXPECT_TRUE(pairs.empty());
}

class OverlapWeights : public QuietTest {};

TEST_F(OverlapWeights, MarkTheSharedInterior) {
    // Two unit grids, the second shifted half a unit in x: the vertices over the other grid count,
    // except those whose partner on it is a border vertex.
    Mesh m1 = fixtures::makeGrid(4), m2 = fixtures::makeGrid(4);
    const KDtree kd1(m1.vertices), kd2(m2.vertices);
    const xform xf2 = xform::trans(0.5, 0, 0);
    std::vector<float> w1, w2;
    float maxdist = 0.0f;
    computeOverlapWeights(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, maxdist, 0);
    EXPECT_FLOAT_EQ(maxdist, 1.0f / 16.0f);  // the smaller cell
    ASSERT_EQ(w1.size(), 25u);
    ASSERT_EQ(w2.size(), 25u);
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) {
            // Mesh-1 vertex (i, j) meets mesh-2 vertex (i - 2, j) and mesh-2 vertex (i, j) meets mesh-1
            // vertex (i + 2, j); the partner is interior for columns 1 to 3 and rows 1 to 3.
            const bool inner = j >= 1 && j <= 3;
            EXPECT_EQ(w1[std::size_t(j * 5 + i)], inner && (i == 3 || i == 4) ? 1.0f : 0.0f)
                << i << ", " << j;
            EXPECT_EQ(w2[std::size_t(j * 5 + i)], inner && (i == 0 || i == 1) ? 1.0f : 0.0f)
                << i << ", " << j;
        }
}

// The searches of the overlap weights and the pairing, and the terms of the sampling distributions, run
// on all threads on meshes this big; the answer must be the one thread's, to the bit.
class ThreadCount : public QuietTest {
protected:
    template <class F>
    static void withThreads(int n, F f) {
        const int before = omp_get_max_threads();
        omp_set_num_threads(n);
        f();
        omp_set_num_threads(before);
    }
    // Two scans of one patch, over 4096 vertices each, the second a little turned and shifted; with their
    // normals, so that both runs start from the same ones.
    static Mesh withNormals(Mesh m) {
        m.need_normals();
        return m;
    }
    Mesh scan1 = withNormals(posetest::scanPatch(90, 60)), scan2 = withNormals(posetest::scanPatch(80, 55));
    xform xf2 = rigidPose({0.3f, 0.5f, 1.0f}, 2.0, {15, 10, 1}, {0.2f, -0.1f, 0.1f});
};

TEST_F(ThreadCount, OverlapWeightsMatchOneThread) {
    // Fresh meshes lack the maps of the border test (built on first use, after the searches); the second
    // round has them.
    for (bool mapsThere : {false, true}) {
        SCOPED_TRACE(mapsThere ? "maps already there" : "maps built during the call");
        std::vector<float> one1, one2, many1, many2;
        for (int threads : {1, 4}) {
            Mesh m1 = scan1, m2 = scan2;
            if (mapsThere) {
                for (Mesh* m : {&m1, &m2}) {
                    m->need_vertex_neighbors();
                    m->need_vertex_faces();
                }
            }
            const KDtree kd1(m1.vertices), kd2(m2.vertices);
            float maxdist = 0.0f;
            withThreads(threads, [&] {
                computeOverlapWeights(&m1, &m2, xform(), xf2, &kd1, &kd2, threads == 1 ? one1 : many1,
                                      threads == 1 ? one2 : many2, maxdist, 0);
            });
        }
        EXPECT_EQ(many1, one1);
        EXPECT_EQ(many2, one2);
        const auto count = [](const std::vector<float>& w) { return std::count(w.begin(), w.end(), 1.0f); };
        EXPECT_GT(count(one1), 1000) << "the fixture must overlap";
        EXPECT_LT(count(one1), long(one1.size())) << "and not everywhere";
    }
}

TEST_F(ThreadCount, PointToPlaneStepMatchesOneThread) {
    // An increment far below one CDF step samples every vertex whatever the draws are, so both runs see
    // the same samples; the step then re-weights both CDFs.
    struct Outcome {
        float rms, maxdist, incr;
        xform xf2;
        std::vector<float> cdf1, cdf2;
    } one, many;
    for (int threads : {1, 4}) {
        Mesh m1 = scan1, m2 = scan2;
        const KDtree kd1(m1.vertices), kd2(m2.vertices);
        const std::vector<float> w1(m1.vertices.size(), 1.0f), w2(m2.vertices.size(), 1.0f);
        Outcome& o = threads == 1 ? one : many;
        o.cdf1 = uniformCdf(m1.vertices.size());
        o.cdf2 = uniformCdf(m2.vertices.size());
        o.maxdist = 2.0f;
        o.incr = 1e-5f;
        o.xf2 = xf2;
        withThreads(threads, [&] {
            UniformRandom draws;
            o.rms = icpPointToPlaneStep(&m1, &m2, xform(), o.xf2, &kd1, &kd2, w1, w2, o.maxdist, 0, o.cdf1,
                                        o.cdf2, o.incr, true, false, false, draws);
        });
    }
    ASSERT_GT(one.rms, 0.0f);
    EXPECT_EQ(many.rms, one.rms);
    EXPECT_EQ(many.maxdist, one.maxdist);
    EXPECT_EQ(many.incr, one.incr);
    EXPECT_EQ(many.xf2, one.xf2);
    EXPECT_NE(one.xf2, xf2) << "the step must move mesh 2";
    EXPECT_EQ(many.cdf1, one.cdf1);
    EXPECT_EQ(many.cdf2, one.cdf2);
}

// ---------------------------------------------------------------------------------------------------
// Registration

class RegisterICP : public QuietTest {
protected:
    std::vector<float> w1, w2;
};

// A mesh registered onto an identical copy of itself, with the detailed messages.
class RegisterIdentical : public RegisterICP {
protected:
    Mesh m1 = fixtures::makeSphere(3, 10.0f), m2 = m1;
    KDtree kd1{m1.vertices}, kd2{m2.vertices};
    xform xf2;
    std::string printed;

    float run(bool doScale) {
        float err = -1.0f;
        printed = kernelMessages(
            [&] { err = registerICP(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, 0.0f, 2, doScale, false); });
        return err;
    }
};

TEST_F(RegisterIdentical, ConvergesAtOnceToZero) {
    EXPECT_EQ(run(false), 0.0f);
    EXPECT_EQ(xf2, xform());
    // Five iterations without improvement end the rigid phase: the counter stops at 4.
    EXPECT_NE(printed.find("Did 4 iterations\n"), std::string::npos) << printed;
    EXPECT_EQ(w1, std::vector<float>(m1.vertices.size(), 1.0f));
}

TEST_F(RegisterIdentical, ScaleRunsASecondSeries) {
    const float err = run(true);
    EXPECT_GE(err, 0.0f);
    EXPECT_LT(err, 1e-4f);
    EXPECT_LT(poseGap(xf2, xform(), m2.vertices), 1e-4);
    const std::size_t at = printed.find("Did ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GE(std::stoi(printed.substr(at + 4)), 9) << "the scaled phase adds at least five iterations";
}

TEST_F(RegisterICP, DefaultMaxdistIsHalfTheSmallerDiagonal) {
    // Box diagonals 10 and 4.
    Mesh m1 = fixtures::makeGrid(8), m2 = fixtures::makeGrid(8);
    for (point& p : m1.vertices)
        p = point(6 * p[0], 8 * p[1], 0);
    for (point& p : m2.vertices)
        p = point(2.4f * p[0], 3.2f * p[1], 0);
    const KDtree kd1(m1.vertices), kd2(m2.vertices);
    xform xf2;
    const std::string printed = kernelMessages(
        [&] { registerICP(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, -1.0f, 2, false, false); });
    const std::size_t at = printed.find("maxdist = ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(printed.substr(at, 19), "maxdist = 2.000000\n");
}

TEST_F(RegisterICP, FarMeshesFailWithoutMovingMeshTwo) {
    Mesh m1 = fixtures::makeSphere(2, 5.0f), m2 = m1;
    for (point& p : m2.vertices)
        p += point(100, 0, 0);
    const KDtree kd1(m1.vertices), kd2(m2.vertices);
    xform xf2;
    float err = 0.0f;
    const std::string printed = kernelMessages(
        [&] { err = registerICP(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, 0.0f, 1, false, false); });
    EXPECT_EQ(err, -1.0f);
    EXPECT_EQ(xf2, xform());
    EXPECT_NE(printed.find("Too few point pairs.\n"), std::string::npos) << printed;
}

TEST_F(RegisterICP, MissingOrEmptyInputsFailCleanly) {
    Mesh m = fixtures::makeSphere(2, 5.0f), empty, alsoEmpty;
    const KDtree kd(m.vertices), kdEmpty(empty.vertices);
    struct Case {
        const char* name;
        Mesh* mesh1;
        Mesh* mesh2;
        const KDtree* kd1;
        const KDtree* kd2;
    };
    for (const Case& c :
         {Case{"empty mesh 1", &empty, &m, &kdEmpty, &kd}, Case{"empty mesh 2", &m, &empty, &kd, &kdEmpty},
          Case{"both empty", &empty, &alsoEmpty, &kdEmpty, &kdEmpty}, Case{"no tree", &m, &m, &kd, nullptr},
          Case{"no mesh", nullptr, &m, &kd, &kd}}) {
        const xform start = xform::trans(1, 2, 3);
        xform xf2 = start;
        EXPECT_EQ(registerICP(c.mesh1, c.mesh2, xform(), xf2, c.kd1, c.kd2, w1, w2, 0.0f, 0, false, false),
                  -1.0f)
            << c.name;
        EXPECT_EQ(xf2, start) << c.name;
    }
}

struct PoseCase {
    std::string name;
    bool pointCloud;  // mesh 2 without faces
};

class RecoverPose : public QuietTest, public testing::WithParamInterface<PoseCase> {};

TEST_P(RecoverPose, ScanPatchReturnsToItsPlace) {
    // Two scans of one surface with different sampling; mesh 2 starts 3 degrees and about 0.7 off.
    Mesh m1 = posetest::scanPatch(60, 40), m2 = posetest::scanPatch(52, 35);
    if (GetParam().pointCloud) m2.faces.clear();
    const KDtree kd1(m1.vertices), kd2(m2.vertices);
    xform xf2 = rigidPose({0.3f, 0.5f, 1.0f}, 3.0, {15, 10, 1}, {0.5f, -0.4f, 0.3f});
    std::vector<float> w1, w2;
    const float err = registerICP(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, 0.0f, 0, false, false);
    ASSERT_GE(err, 0.0f);
    EXPECT_LT(err, 0.05f);
    expectRotation(xf2);
    EXPECT_LT(poseGap(xf2, xform(), m2.vertices), 0.05);
}

TEST_F(RegisterICP, RepeatsExactlyWhateverTheProcessDrewBefore) {
    // A design's orientation registers the arch onto its mirror image: the same arch must give the same
    // frame in every document of a session, or what is built on it differs from one design to the next.
    const Mesh scan1 = posetest::scanPatch(60, 40), scan2 = posetest::scanPatch(52, 35);
    const xform start = rigidPose({0.3f, 0.5f, 1.0f}, 3.0, {15, 10, 1}, {0.5f, -0.4f, 0.3f});
    std::array<xform, 2> results;
    for (xform& xf2 : results) {
        Mesh m1 = scan1, m2 = scan2;
        const KDtree kd1(m1.vertices), kd2(m2.vertices);
        std::vector<float> weights1, weights2;
        xf2 = start;
        ASSERT_GE(registerICP(&m1, &m2, xform(), xf2, &kd1, &kd2, weights1, weights2, 0.0f, 0, false, false),
                  0.0f);
        // Other work in the process draws from the shared sequence in between.
        for (int i = 0; i < 7; ++i)
            uniformRandom();
    }
    EXPECT_EQ(results[0], results[1]);
}

INSTANTIATE_TEST_SUITE_P(Meshes, RecoverPose,
                         testing::Values(PoseCase{"Mesh", false}, PoseCase{"PointCloud", true}),
                         [](const testing::TestParamInfo<PoseCase>& info) { return info.param.name; });

class PointToPlaneCdf : public QuietTest {
protected:
    Mesh m1 = posetest::scanPatch(30, 20), m2 = m1;
    KDtree kd1{m1.vertices}, kd2{m2.vertices};
    std::vector<float> cdf1 = uniformCdf(m1.vertices.size()), cdf2 = cdf1;
    float maxdist = 5.0f, incr = 0.004f;
    UniformRandom draws;
};

TEST_F(PointToPlaneCdf, ReweightingKeepsTheLastElementAtOne) {
    // Mesh 1 weighted only on its lower half of vertices.
    std::vector<float> w1(m1.vertices.size(), 0.0f), w2(m2.vertices.size(), 1.0f);
    for (std::size_t i = 0; i < w1.size() / 2; ++i)
        w1[i] = 1.0f;
    xform xf2;
    ASSERT_GE(icpPointToPlaneStep(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, maxdist, 0, cdf1, cdf2, incr,
                                  true, false, false, draws),
              0.0f);
    for (const std::vector<float>* cdf : {&cdf1, &cdf2}) {
        EXPECT_EQ(cdf->back(), 1.0f);
        for (std::size_t i = 1; i < cdf->size(); ++i)
            EXPECT_LE((*cdf)[i - 1], (*cdf)[i]);
    }
    // The unweighted half takes no probability: its CDF is flat at 1.
    for (std::size_t i = w1.size() / 2; i < w1.size(); ++i)
        EXPECT_FLOAT_EQ(cdf1[i], 1.0f);
}

TEST_F(PointToPlaneCdf, NoWeightMeansNoOverlap) {
    const std::vector<float> w1(m1.vertices.size(), 0.0f), w2(m2.vertices.size(), 1.0f);
    xform xf2;
    float err = 0.0f;
    const std::string printed = kernelMessages([&] {
        err = icpPointToPlaneStep(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, maxdist, 1, cdf1, cdf2, incr,
                                  true, false, false, draws);
    });
    EXPECT_EQ(err, -1.0f);
    EXPECT_NE(printed.find("No overlap.\n"), std::string::npos) << printed;
}

}  // namespace
