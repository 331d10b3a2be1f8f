// Harmonic solves on matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "harmonic.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

Eigen::MatrixXd positionsOf(const Mesh& m) {
    Eigen::MatrixXd V(Eigen::Index(m.vertices.size()), 3);
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        for (int c = 0; c < 3; ++c)
            V(Eigen::Index(i), c) = m.vertices[i][c];
    return V;
}

Eigen::MatrixXi facesOf(const Mesh& m) {
    Eigen::MatrixXi F(Eigen::Index(m.faces.size()), 3);
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        for (int c = 0; c < 3; ++c)
            F(Eigen::Index(f), c) = m.faces[f][c];
    return F;
}

int gridVertex(int n, int i, int j) {
    return j * (n + 1) + i;
}

}  // namespace

// --- the harmonic layer ---

TEST(HarmonicLayer, CotangentWeightsOfATrianglePair) {
    // Triangles abc (cotangents 1/2 at a and b, 3/4 at c) and adb (1 at a and b, right angle at d).
    const Mesh m = makeMesh({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 1}});
    const Eigen::MatrixXd L = Eigen::MatrixXd(cotangentMatrix(positionsOf(m), facesOf(m)));
    Eigen::Matrix4d expected;
    expected << -9.0 / 8, 3.0 / 8, 1.0 / 4, 1.0 / 2,  //
        3.0 / 8, -9.0 / 8, 1.0 / 4, 1.0 / 2,          //
        1.0 / 4, 1.0 / 4, -1.0 / 2, 0,                //
        1.0 / 2, 1.0 / 2, 0, -1;
    EXPECT_LT((L - expected).cwiseAbs().maxCoeff(), 1e-14) << L;
}

TEST(HarmonicLayer, VoronoiAreas) {
    struct Case {
        const char* name;
        Mesh mesh;
        std::vector<double> areas;
    } cases[] = {
        // Acute abc (area 2) and right-angled adb (area 1): true Voronoi shares.
        {"acute and right triangle",
         makeMesh({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 1}}),
         {0.6875 + 0.25, 0.6875 + 0.25, 0.625, 0.5}},
        // Obtuse at (1, 1), area 2: half there, a quarter at each other corner.
        {"obtuse triangle", makeMesh({{0, 0, 0}, {4, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}), {0.5, 0.5, 1.0}},
        {"collinear corners", makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}), {0, 0, 0}},
        {"face outside the vertices", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SparseMatrixD M = voronoiMassMatrix(positionsOf(c.mesh), facesOf(c.mesh));
        const Eigen::MatrixXd dense(M);
        ASSERT_EQ(dense.rows(), Eigen::Index(c.areas.size()));
        for (Eigen::Index i = 0; i < dense.rows(); ++i)
            for (Eigen::Index j = 0; j < dense.cols(); ++j)
                EXPECT_NEAR(dense(i, j), i == j ? c.areas[std::size_t(i)] : 0.0, 1e-14) << i << "," << j;
    }
}

TEST(HarmonicLayer, DegenerateFacesAddNoCotangents) {
    const Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    EXPECT_EQ(cotangentMatrix(positionsOf(m), facesOf(m)).norm(), 0.0);
}

// On a flat grid a linear function has zero Laplacian wherever the full one-ring is there, so fixing
// enough outer rings to it (one for k = 1, two for k = 2) must give it back inside.
TEST(HarmonicLayer, ReproducesLinearFunctionOnFlatGrid) {
    const int n = 6;
    const Mesh grid = fixtures::makeGrid(n);
    const Eigen::MatrixXd V = positionsOf(grid);
    auto f = [](double x, double y) { return 2.0 * x - 3.0 * y + 1.0; };
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        std::vector<int> fixed;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                if (std::min({i, j, n - i, n - j}) < k) fixed.push_back(gridVertex(n, i, j));
        Eigen::VectorXi b = Eigen::Map<Eigen::VectorXi>(fixed.data(), Eigen::Index(fixed.size()));
        Eigen::MatrixXd bc(b.size(), 1);
        for (Eigen::Index e = 0; e < b.size(); ++e)
            bc(e, 0) = f(V(b[e], 0), V(b[e], 1));
        Eigen::MatrixXd W;
        ASSERT_TRUE(harmonicSolve(V, facesOf(grid), b, bc, k, W));
        ASSERT_EQ(W.rows(), V.rows());
        for (Eigen::Index i = 0; i < W.rows(); ++i)
            EXPECT_NEAR(W(i, 0), f(V(i, 0), V(i, 1)), 1e-12) << i;
        for (Eigen::Index e = 0; e < b.size(); ++e)
            EXPECT_EQ(W(b[e], 0), bc(e, 0));
    }
}

TEST(HarmonicLayer, RefusesWhatItCannotSolve) {
    const Mesh grid = fixtures::makeGrid(3);
    SparseMatrixD L = cotangentMatrix(positionsOf(grid), facesOf(grid)), Q;
    ASSERT_TRUE(harmonicEnergyMatrix(L, SparseMatrixD(), 1, Q));
    // All ones: the free block [[1, 1], [1, 1]] has a zero pivot although both are tied to vertex 2.
    SparseMatrixD ones(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ones.insert(i, j) = 1.0;
    struct Case {
        const char* name;
        SparseMatrixD Q;
        std::vector<int> b;
        Eigen::Index bcRows;
    } cases[] = {
        {"nothing fixed", Q, {}, 0},
        {"singular free block", ones, {2}, 1},
        {"fixed vertex out of range", Q, {0, 16}, 2},
        {"fixed vertex repeated", Q, {0, 0}, 2},
        {"values for another count", Q, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Eigen::VectorXi b = Eigen::Map<const Eigen::VectorXi>(c.b.data(), Eigen::Index(c.b.size()));
        Eigen::MatrixXd x = Eigen::MatrixXd::Constant(2, 2, 7.0);
        const std::string out = kernelMessages(
            [&] { EXPECT_FALSE(solveWithFixed(c.Q, b, Eigen::MatrixXd::Zero(c.bcRows, 3), x)); });
        EXPECT_NE(out.find("Harmonic solve"), std::string::npos) << out;
        EXPECT_EQ(x, Eigen::MatrixXd::Constant(2, 2, 7.0));
    }

    EXPECT_FALSE(harmonicEnergyMatrix(L, voronoiMassMatrix(positionsOf(grid), facesOf(grid)), 3, Q));
    Eigen::MatrixXi badFaces = facesOf(grid);
    badFaces(0, 2) = 16;
    Eigen::MatrixXd W;
    EXPECT_FALSE(harmonicSolve(positionsOf(grid), badFaces, Eigen::VectorXi::LinSpaced(4, 0, 3),
                               Eigen::MatrixXd::Zero(4, 3), 1, W));
}
