// Harmonic solves on matrices, biharmonic fairing of selections and the biharmonic deformer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/biharmonicdeformer.h"
#include "MeshKernel/harmonic.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

// Row i holds vertex i, so mesh indices can be used directly as row numbers and as entries of the
// fixed list b. The float coordinates widen to double without loss, which lets the matrix tests
// use tolerances as tight as 1e-14.
Eigen::MatrixXd positionsOf(const Mesh& m) {
    Eigen::MatrixXd V(Eigen::Index(m.vertices.size()), 3);
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        for (int c = 0; c < 3; ++c)
            V(Eigen::Index(i), c) = m.vertices[i][c];
    return V;
}

// Indices are copied without a range check. The tests rely on this to pass a face that names a
// missing vertex on to the matrix functions.
Eigen::MatrixXi facesOf(const Mesh& m) {
    Eigen::MatrixXi F(Eigen::Index(m.faces.size()), 3);
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        for (int c = 0; c < 3; ++c)
            F(Eigen::Index(f), c) = m.faces[f][c];
    return F;
}

// Bit for bit, so that non-numbers compare equal to themselves. Empty lists may hold no storage at all,
// and memcmp must not be given a null pointer even for no bytes.
bool sameVertices(const Mesh& a, const Mesh& b) {
    // The sizes must match before memcmp runs, because the byte count comes from a alone and would
    // overrun a shorter b.
    if (a.vertices.size() != b.vertices.size()) return false;
    return a.vertices.empty() ||
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(point)) == 0;
}

// Normals are summed with atomic additions, so two computations may differ in the last bits.
void expectNear(const std::vector<point>& a, const std::vector<point>& b) {
    // A fatal assertion leaves only this helper, not the test that called it. It is needed here
    // because the loop indexes b with the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_LT(dist(a[i], b[i]), 1e-5f) << i;
}

// The flat grid of makeGrid(n) with random heights: rough everywhere.
Mesh bumpyGrid(int n, unsigned seed = 7) {
    Mesh m = fixtures::makeGrid(n);
    // The fixed default seed gives equal heights on each call within one build. Tests depend on
    // that: two separate calls of selectedGrid, or two DeformFixture objects, start from the same
    // mesh.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-0.02f, 0.02f);
    for (point& p : m.vertices)
        p[2] = u(gen);
    return m;
}

// Vertices run row by row with n + 1 per row, so on a grid of side 16 the centre (8, 8) is 8 * 17
// + 8 = 144. Neither coordinate is checked against 0..n.
int gridVertex(int n, int i, int j) {
    return j * (n + 1) + i;
}

// Graph distance of every vertex from the selected ones (-1 when unreachable).
std::vector<int> ringDistance(Mesh m) {
    // The mesh is taken by value, so the neighbour lists built here do not appear in the caller's
    // mesh, where they could change what a test says about caches.
    m.need_vertex_neighbors();
    std::vector<int> d(m.vertices.size(), -1), queue;
    for (std::size_t v = 0; v < m.vertices.size(); ++v)
        if (m.vertex_selection.test(v)) {
            d[v] = 0;
            queue.push_back(int(v));
        }
    // Breadth-first search over a queue that grows while it is read. It is walked by index because
    // push_back may move the storage, and d[u] < 0 doubles as the mark for unvisited vertices, so
    // each vertex is queued at most once, with its shortest distance.
    for (std::size_t k = 0; k < queue.size(); ++k)
        for (int u : m.vertex_neighbors[queue[k]])
            if (d[u] < 0) {
                d[u] = d[queue[k]] + 1;
                queue.push_back(u);
            }
    return d;
}

// Replaces the selection rather than adding to it. An empty list clears it, and repeated indices
// do no harm since a bit is merely set again; corner lists of adjacent faces contain such repeats.
void selectVertices(Mesh& m, const std::vector<int>& list) {
    m.deselectAllVertices();
    for (int v : list)
        m.vertex_selection.set(std::size_t(v));
}

// Squared distance of each listed vertex from the mean of its neighbours, summed: zero on a plane.
double roughness(Mesh m, const std::vector<int>& list) {
    // Uses the plain average of the neighbours, without cotangent weights, so the measure does not
    // lean on the matrices under test. Each listed vertex needs at least one neighbour, or the
    // division below is by zero.
    m.need_vertex_neighbors();
    double r = 0;
    for (int v : list) {
        point mean;
        for (int u : m.vertex_neighbors[v])
            mean += m.vertices[u];
        mean /= float(m.vertex_neighbors[v].size());
        r += double(dist2(mean, m.vertices[v]));
    }
    return r;
}

// A bumpy grid of side 16 with the centre vertex and its neighbours selected.
Mesh selectedGrid(std::vector<int>* selected = nullptr) {
    Mesh m = bumpyGrid(16);
    m.need_vertex_neighbors();
    // Only the first entry exists when the loop below starts. Growing the list inside that loop is
    // fine because the loop runs over the neighbour array of the mesh, not over the list itself.
    std::vector<int> list = {gridVertex(16, 8, 8)};
    for (int u : m.vertex_neighbors[list[0]])
        list.push_back(u);
    selectVertices(m, list);
    // The neighbour lists were needed only to find the selection. Dropping them hands each test a
    // mesh without that connectivity, so the fairing has to work from the faces.
    m.clear_connectivity();
    if (selected) *selected = list;
    return m;
}

}  // namespace

// --- the harmonic layer ---

TEST(HarmonicLayer, CotangentWeightsOfATrianglePair) {
    // Triangles abc (cotangents 1/2 at a and b, 3/4 at c) and adb (1 at a and b, right angle at d).
    const Mesh m = makeMesh({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 1}});
    // An off-diagonal entry is half the sum of the cotangents opposite the edge, and the diagonal
    // makes each row sum to zero. Edge ab faces 3/4 at c and 0 at d, giving 3/8; ac faces 1/2 at
    // b, giving 1/4; ad faces 1 at b, giving 1/2. So a's diagonal is -(3/8 + 1/4 + 1/2) = -9/8.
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
    // For a non-obtuse triangle a corner's share is an eighth of the sum, over its two edges, of
    // squared length times opposite cotangent. At a, triangle abc gives (4 * 3/4 + 5 * 1/2) / 8 =
    // 0.6875 and adb gives (4 * 0 + 2 * 1) / 8 = 0.25. Collinear or out-of-range faces must add
    // nothing, yet the matrix keeps one row per vertex.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SparseMatrixD M = voronoiMassMatrix(positionsOf(c.mesh), facesOf(c.mesh));
        const Eigen::MatrixXd dense(M);
        ASSERT_EQ(dense.rows(), Eigen::Index(c.areas.size()));
        // The off-diagonal entries are checked as well, since the mass matrix has to be diagonal.
        for (Eigen::Index i = 0; i < dense.rows(); ++i)
            for (Eigen::Index j = 0; j < dense.cols(); ++j)
                EXPECT_NEAR(dense(i, j), i == j ? c.areas[std::size_t(i)] : 0.0, 1e-14) << i << "," << j;
    }
}

TEST(HarmonicLayer, DegenerateFacesAddNoCotangents) {
    const Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    // Collinear corners have zero area, so a cotangent formed by dividing by the area would be
    // infinite or NaN. The comparison with exactly 0.0 rejects both.
    EXPECT_EQ(cotangentMatrix(positionsOf(m), facesOf(m)).norm(), 0.0);
}

// On a flat grid a linear function has zero Laplacian wherever the full one-ring is there, so fixing
// enough outer rings to it (one for k = 1, two for k = 2) must give it back inside.
TEST(HarmonicLayer, ReproducesLinearFunctionOnFlatGrid) {
    // Side 6 leaves free vertices for both orders: of 49 vertices, k = 1 fixes the 24 on the
    // border and frees 25, while k = 2 fixes 40 and frees the inner 3 x 3 block.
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
        // Exact equality, unlike the tolerance above: fixed rows must carry the given values
        // themselves, not solved approximations of them.
        for (Eigen::Index e = 0; e < b.size(); ++e)
            EXPECT_EQ(W(b[e], 0), bc(e, 0));
    }
}

TEST(HarmonicLayer, RefusesWhatItCannotSolve) {
    const Mesh grid = fixtures::makeGrid(3);
    // A grid of side 3 has 16 vertices, which makes 16 the first index out of range in the cases
    // below. For order 1 the energy is accepted with an empty mass matrix.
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
        // The output starts with a recognisable shape and value. A refused solve must leave it
        // alone, neither resized nor overwritten, and must also print a message.
        Eigen::MatrixXd x = Eigen::MatrixXd::Constant(2, 2, 7.0);
        const std::string out = kernelMessages(
            [&] { EXPECT_FALSE(solveWithFixed(c.Q, b, Eigen::MatrixXd::Zero(c.bcRows, 3), x)); });
        EXPECT_NE(out.find("Harmonic solve"), std::string::npos) << out;
        EXPECT_EQ(x, Eigen::MatrixXd::Constant(2, 2, 7.0));
    }

    // The mass matrix passed here is a proper one for this grid, so the refusal comes from the
    // order 3 alone.
    EXPECT_FALSE(harmonicEnergyMatrix(L, voronoiMassMatrix(positionsOf(grid), facesOf(grid)), 3, Q));
    Eigen::MatrixXi badFaces = facesOf(grid);
    // One index past the last vertex. voronoiMassMatrix gives such a face zero area, but the
    // complete solve has to refuse it; the fixed vertices 0 to 3 and their values are valid, so
    // nothing else can cause the failure.
    badFaces(0, 2) = 16;
    Eigen::MatrixXd W;
    EXPECT_FALSE(harmonicSolve(positionsOf(grid), badFaces, Eigen::VectorXi::LinSpaced(4, 0, 3),
                               Eigen::MatrixXd::Zero(4, 3), 1, W));
}

// --- fairing ---

TEST(Fairing, RefusesMissingInput) {
    // Each of the three meshes lacks something different: this one has a selection but no faces,
    // the next has faces but no selection, and the last has nothing at all.
    Mesh noFaces = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    noFaces.vertex_selection.resize(2);
    noFaces.vertex_selection.set(0);
    Mesh noSelection = bumpyGrid(4);
    Mesh empty;
    for (Mesh* m : {&noFaces, &noSelection, &empty}) {
        const Mesh before = *m;
        EXPECT_FALSE(smoothBiHarmonic_byVertices(m, 3));
        EXPECT_TRUE(sameVertices(*m, before));
    }
    EXPECT_FALSE(smoothBiHarmonic_byVertices(nullptr, 3));
    EXPECT_FALSE(smoothBiHarmonic_byFaces(nullptr, 0));
    EXPECT_FALSE(smoothBiHarmonicAfterHoleFilling(nullptr, 0, 0));
}

TEST(Fairing, KeepsFixedVerticesAndSmoothsTheSelection) {
    std::vector<int> selected;
    Mesh m = selectedGrid(&selected);
    const Mesh before = m;
    ASSERT_TRUE(smoothBiHarmonic_byVertices(&m, 3));
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        // Every selected vertex must move and every other one must stay exactly equal. The strict
        // inequality works because the random heights make it practically impossible for a vertex
        // to lie on the faired surface already.
        if (before.vertex_selection.test(v))
            EXPECT_NE(m.vertices[v], before.vertices[v]) << v;
        else
            EXPECT_EQ(m.vertices[v], before.vertices[v]) << v;
    }
    EXPECT_LT(roughness(m, selected), 0.5 * roughness(before, selected));
}

// The patch is the selection and its fixed band; positions outside the patch must not matter, those
// in the band may. Shifting the vertices at one ring distance shows which side of the edge they are.
// The bilaplacian couples a vertex with two rings only, so a band wider than two changes nothing more.
TEST(Fairing, FixedBandFollowsRings) {
    const Mesh base = selectedGrid();
    const std::vector<int> distance = ringDistance(base);
    // reach is the farthest ring whose positions still influence the selected vertices. Arguments
    // 0, 1 and 2 all stop at ring 1, and 3 is the first to bring in ring 2; 4 adds nothing beyond
    // that.
    const struct {
        unsigned rings;
        int reach;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rings);
        Mesh reference = base;
        ASSERT_TRUE(smoothBiHarmonic_byVertices(&reference, c.rings));
        // Each case is probed on both sides of its limit. With rings = 3, raising ring 2 by 0.05
        // must move the selection by more than 1e-3, while raising ring 3 must leave it within
        // 1e-6 of the reference.
        for (int d : {c.reach, c.reach + 1}) {
            Mesh shifted = base;
            for (std::size_t v = 0; v < shifted.vertices.size(); ++v)
                if (distance[v] == d) shifted.vertices[v][2] += 0.05f;
            ASSERT_TRUE(smoothBiHarmonic_byVertices(&shifted, c.rings));
            float change = 0.0f;
            for (std::size_t v = 0; v < base.vertices.size(); ++v) {
                if (distance[v] == 0)
                    change = std::max(change, dist(shifted.vertices[v], reference.vertices[v]));
                if (distance[v] == d) {
                    // The shifted ring is not selected, so it must keep its raised height exactly.
                    // The same float addition is repeated here, which is why equality holds
                    // without a tolerance.
                    EXPECT_EQ(shifted.vertices[v][2], base.vertices[v][2] + 0.05f);
                }
            }
            if (d <= c.reach)
                EXPECT_GT(change, 1e-3f) << "shift at distance " << d;
            else
                EXPECT_LT(change, 1e-6f) << "shift at distance " << d;
        }
    }
}

// With no fixed vertex the patch has no boundary value; the solve would be singular.
TEST(Fairing, RefusesAWholeClosedComponent) {
    Mesh sphere = fixtures::makeSphere(2);
    sphere.vertex_selection.resize(sphere.vertices.size());
    for (std::size_t v = 0; v < sphere.vertices.size(); ++v)
        sphere.vertex_selection.set(v);
    // The second mesh joins a solvable patch and a sphere selected as a whole. The grid part has
    // fixed vertices around its selection, but the sphere has none, and the request must fail as a
    // whole without moving even the solvable part.
    Mesh sphereAndPatch = selectedGrid();
    // Taken before the sphere is appended: it is the offset for the sphere's face indices and the
    // first vertex to select. The selection is resized only after the vertices are in, so that
    // their bits exist.
    const int base = int(sphereAndPatch.vertices.size());
    for (const point& p : sphere.vertices)
        sphereAndPatch.vertices.push_back(p + point(5, 0, 0));
    for (const Mesh::Face& f : sphere.faces)
        sphereAndPatch.faces.emplace_back(f[0] + base, f[1] + base, f[2] + base);
    sphereAndPatch.vertex_selection.resize(sphereAndPatch.vertices.size());
    for (std::size_t v = std::size_t(base); v < sphereAndPatch.vertices.size(); ++v)
        sphereAndPatch.vertex_selection.set(v);
    for (Mesh* m : {&sphere, &sphereAndPatch}) {
        const Mesh before = *m;
        kernelMessages([&] { EXPECT_FALSE(smoothBiHarmonic_byVertices(m, 3)); });
        EXPECT_TRUE(sameVertices(*m, before));
    }
}

TEST(Fairing, NonNumberLeavesEveryVertexInPlace) {
    Mesh m = selectedGrid();
    // Vertex (10, 8) neighbours the selected (9, 8) but is not selected itself, so it lies in the
    // fixed band and its NaN enters the solve as a boundary value. The result must be rejected
    // before any vertex is written.
    m.vertices[std::size_t(gridVertex(16, 10, 8))][2] = std::numeric_limits<float>::quiet_NaN();
    const Mesh before = m;
    kernelMessages([&] { EXPECT_FALSE(smoothBiHarmonic_byVertices(&m, 3)); });
    EXPECT_TRUE(sameVertices(m, before));
}

TEST(Fairing, BringsCachesUpToDate) {
    Mesh m = selectedGrid();
    // Fills the caches before the vertices move. Afterwards normals and bounding box must match a
    // fresh computation, while curvatures, areas and edges must be empty rather than describe the
    // old shape.
    m.need_normals();
    m.need_curvatures();
    m.need_bounding_box();
    m.buildEdgeList(false);
    ASSERT_TRUE(smoothBiHarmonic_byVertices(&m, 3));
    Mesh fresh(&m, false, false);
    fresh.need_normals(true);
    fresh.need_bounding_box();
    expectNear(m.normals, fresh.normals);
    EXPECT_TRUE(m.bounding_box.valid);
    EXPECT_EQ(m.bounding_box.min, fresh.bounding_box.min);
    EXPECT_EQ(m.bounding_box.max, fresh.bounding_box.max);
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_TRUE(m.edges.empty());

    // Caches nobody asked for stay uncomputed.
    Mesh bare = selectedGrid();
    ASSERT_TRUE(smoothBiHarmonic_byVertices(&bare, 3));
    EXPECT_TRUE(bare.normals.empty());
    EXPECT_FALSE(bare.bounding_box.valid);
}

TEST(Fairing, ByFacesSelectsTheFaceVertices) {
    Mesh m = bumpyGrid(16);
    m.face_selection.resize(m.faces.size() + 10);  // bits past the faces are not faces
    std::vector<int> corners;
    // Consecutive faces, so corners may repeat in the list. Together with the bit set past the
    // last face, this checks that only real faces contribute and that each corner ends up selected
    // once.
    for (int f : {250, 251, 252}) {
        m.face_selection.set(std::size_t(f));
        for (int c = 0; c < 3; ++c)
            corners.push_back(m.faces[std::size_t(f)][c]);
    }
    m.face_selection.set(m.faces.size() + 3);
    Mesh expected = m;
    selectVertices(expected, corners);
    ASSERT_TRUE(smoothBiHarmonic_byVertices(&expected, 0));
    ASSERT_TRUE(smoothBiHarmonic_byFaces(&m, 0));
    EXPECT_TRUE(sameVertices(m, expected));
    // The vertex selection derived from the faces stays in the mesh after fairing, in contrast to
    // smoothBiHarmonicAfterHoleFilling, which clears both selections.
    EXPECT_EQ(m.vertex_selection, expected.vertex_selection);
}

// The new vertices are the last ones, as a hole filling appends them.
TEST(Fairing, AfterHoleFillingFairsNewVerticesAndRingsAroundThem) {
    const Mesh grid = selectedGrid();
    // Renumber so that the selected vertices come last.
    std::vector<int> order, newIndex(grid.vertices.size());
    // The first pass collects the unselected vertices and the second the selected ones, each in
    // their old order. order maps new to old index and newIndex is its inverse: if order[k] is v,
    // then newIndex[v] is k.
    for (int pass : {0, 1})
        for (std::size_t v = 0; v < grid.vertices.size(); ++v)
            if (grid.vertex_selection.test(v) == (pass == 1)) order.push_back(int(v));
    Mesh m;
    for (std::size_t k = 0; k < order.size(); ++k) {
        newIndex[std::size_t(order[k])] = int(k);
        m.vertices.push_back(grid.vertices[std::size_t(order[k])]);
    }
    for (const Mesh::Face& f : grid.faces)
        m.faces.emplace_back(newIndex[f[0]], newIndex[f[1]], newIndex[f[2]]);
    // The selected vertices now fill the end of the list, so the first new one is the vertex count
    // minus the number selected.
    const int first = int(m.vertices.size()) - int(grid.vertex_selection.count());

    for (int rings : {0, 1, 2}) {
        SCOPED_TRACE(rings);
        Mesh filled = m;
        Mesh expected = m;
        selectVertices(expected, {});
        for (std::size_t v = std::size_t(first); v < m.vertices.size(); ++v)
            expected.vertex_selection.set(v);
        // Distances are measured from the new vertices alone, before the selection grows.
        // Measuring again while widening would push the rings outwards. With rings = 0 only the
        // new vertices are selected.
        const std::vector<int> distance = ringDistance(expected);
        for (std::size_t v = 0; v < m.vertices.size(); ++v)
            if (distance[v] >= 0 && distance[v] <= rings) expected.vertex_selection.set(v);
        ASSERT_TRUE(smoothBiHarmonic_byVertices(&expected, 3));
        filled.face_selection.resize(filled.faces.size());
        // A face is selected beforehand so that the check for a cleared face selection below has
        // something to detect. The selection must be emptied but keep one bit per face.
        filled.face_selection.set(0);
        ASSERT_TRUE(smoothBiHarmonicAfterHoleFilling(&filled, first, rings));
        EXPECT_TRUE(sameVertices(filled, expected));
        EXPECT_EQ(filled.vertex_selection.count(), 0u);
        EXPECT_EQ(filled.face_selection.count(), 0u);
        EXPECT_EQ(filled.face_selection.size(), filled.faces.size());
    }
}

TEST(Fairing, AfterHoleFillingWithNothingNewFairsThePriorSelection) {
    Mesh m = selectedGrid();
    Mesh expected = m;
    ASSERT_TRUE(smoothBiHarmonic_byVertices(&expected, 3));
    // Passing the vertex count as the first new index means that no vertex is new, so the
    // selection already in the mesh is used. The result has to equal a direct call with three
    // rings.
    ASSERT_TRUE(smoothBiHarmonicAfterHoleFilling(&m, int(m.vertices.size()), 0));
    EXPECT_TRUE(sameVertices(m, expected));
    EXPECT_EQ(m.vertex_selection.count(), 0u);

    // A failed fairing clears the selections too.
    Mesh sphere = fixtures::makeSphere(1);
    // With 0 as the first new index every vertex of the closed sphere counts as new. Nothing is
    // left to hold the patch, so the fairing fails.
    kernelMessages([&] { EXPECT_FALSE(smoothBiHarmonicAfterHoleFilling(&sphere, 0, 0)); });
    EXPECT_EQ(sphere.vertex_selection.count(), 0u);
    EXPECT_EQ(sphere.vertex_selection.size(), sphere.vertices.size());
}

// --- the deformer ---

namespace {

constexpr int kSide = 10;

// A bumpy grid whose border is fixed, with handles of group 1 at (3, 3) and (3, 4) and of group 2 at
// (7, 7); the rest is free.
struct DeformFixture {
    Mesh mesh = bumpyGrid(kSide);
    std::vector<int> roles;
    std::vector<int> group1 = {gridVertex(kSide, 3, 3), gridVertex(kSide, 3, 4)};
    int group2 = gridVertex(kSide, 7, 7);

    DeformFixture() {
        // The loops run in the order of gridVertex, row by row, so roles[v] belongs to vertex v.
        // Of 121 vertices the 40 on the border get 0 (fixed) and the 81 inside get -1 (free); the
        // handles then take three of those, leaving 78 free.
        for (int j = 0; j <= kSide; ++j)
            for (int i = 0; i <= kSide; ++i)
                roles.push_back(std::min({i, j, kSide - i, kSide - j}) == 0 ? 0 : -1);
        for (int v : group1)
            roles[std::size_t(v)] = 1;
        roles[std::size_t(group2)] = 2;
    }
    const point& rest(int v) const { return restMesh.vertices[std::size_t(v)]; }
    // Has to succeed before targets are set or run is called: until then the deformer holds no
    // roles, and setHandlePoint rejects even index 0.
    bool ready() { return deformer.setHandles(roles); }
    // A displacement run that writes back and leaves every vertex bit for bit at rest.
    bool runKeepsRestShape() { return deformer.run(2, false, true) && sameVertices(mesh, restMesh); }
    // Members are initialised in declaration order, so this copy must stay below mesh. It keeps
    // the untouched positions that rest() and the comparisons use after a run has written to mesh.
    const Mesh restMesh = mesh;
    // Holds a pointer to this object's own mesh, so copying a fixture would leave the copy's
    // deformer working on the first one's mesh. The arguments of run are the order, absolute or
    // displacement mode, and whether to write the result back.
    BiharmonicDeformer deformer{&mesh};
};

}  // namespace

TEST(Deformer, NeedsAllThreeRoleKinds) {
    DeformFixture fx;
    // When from is 1 every positive role is replaced, so both handle groups disappear together.
    // Replacing only group 1 would leave group 2 as a valid handle.
    auto replaced = [&](int from, int to) {
        std::vector<int> r = fx.roles;
        for (int& x : r)
            if (x == from || (from == 1 && x > 0)) x = to;
        return r;
    };
    std::vector<int> tooShort = fx.roles;
    tooShort.pop_back();
    const struct {
        const char* name;
        std::vector<int> roles;
    } cases[] = {
        {"no fixed vertex", replaced(0, -1)}, {"no handle", replaced(1, 0)},
        {"no free vertex", replaced(-1, 0)},  {"empty", {}},
        {"one role short", tooShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Valid roles are set before each bad set. The failing run afterwards therefore shows that
        // a refused setHandles also discards the earlier set-up instead of falling back on it.
        ASSERT_TRUE(fx.ready());
        kernelMessages([&] { EXPECT_FALSE(fx.deformer.setHandles(c.roles)); });
        EXPECT_FALSE(fx.deformer.run(2, true, true));
        EXPECT_TRUE(sameVertices(fx.mesh, fx.restMesh));
    }
}

TEST(Deformer, WithNothingMovedDisplacementKeepsTheRestShape) {
    DeformFixture fx;
    BiharmonicDeformer& deformer = fx.deformer;
    ASSERT_TRUE(fx.ready());
    EXPECT_TRUE(fx.runKeepsRestShape());

    // Absolute mode replaces the free vertices by the smooth surface through the constrained ones.
    ASSERT_TRUE(deformer.run(2, true, true));
    for (std::size_t v = 0; v < fx.roles.size(); ++v) {
        if (fx.roles[v] >= 0)
            EXPECT_EQ(fx.mesh.vertices[v], fx.restMesh.vertices[v]) << v;
        else
            EXPECT_NE(fx.mesh.vertices[v], fx.restMesh.vertices[v]) << v;
    }
}

TEST(Deformer, ConstrainedVerticesEndAtTheirTargets) {
    for (bool absolute : {true, false}) {
        SCOPED_TRACE(absolute);
        DeformFixture fx;
        BiharmonicDeformer& deformer = fx.deformer;
        ASSERT_TRUE(fx.ready());
        const point lift(0.0f, 0.0f, 0.3f);
        for (int v : fx.group1)
            deformer.setHandlePoint(v, fx.rest(v) + lift);
        ASSERT_TRUE(deformer.run(2, absolute, true));
        for (std::size_t v = 0; v < fx.roles.size(); ++v) {
            const point& p = fx.mesh.vertices[v];
            if (fx.roles[v] == 1) {
                // Targets are compared exactly in both modes, so constrained vertices must land on
                // them without rounding from the solve.
                EXPECT_EQ(p, fx.restMesh.vertices[v] + lift) << v;
            } else if (fx.roles[v] >= 0) {
                EXPECT_EQ(p, fx.restMesh.vertices[v]) << v;
            }
        }
        // The free vertices next to the lifted handles follow them.
        EXPECT_GT(fx.mesh.vertices[std::size_t(gridVertex(kSide, 4, 3))][2],
                  fx.restMesh.vertices[std::size_t(gridVertex(kSide, 4, 3))][2] + 0.1f);
    }
}

// The solve is linear per coordinate and keeps constants, so moving every constrained vertex by one
// rigid motion moves the result by it too; in displacement mode a shared translation moves everything.
TEST(Deformer, ReproducesRigidMotionsOfAllConstraints) {
    // Rotates first, then translates. Displacement mode gets the translation only: a rotation
    // gives each vertex a different displacement, which the solve on a bumpy surface does not
    // carry over to the free vertices exactly, whereas a shared constant is kept.
    const xform motion =
        xform::trans(0.5, -0.25, 1.0) * rotation_from_to(dpoint(0, 0, 1), dpoint(1, 1, 1), 1e-9);
    for (bool absolute : {true, false}) {
        SCOPED_TRACE(absolute);
        DeformFixture still, moved;
        BiharmonicDeformer &a = still.deformer, &b = moved.deformer;
        ASSERT_TRUE(still.ready());
        ASSERT_TRUE(moved.ready());
        const xform xf = absolute ? motion : xform::trans(0.5, -0.25, 1.0);
        b.updateHandlerPointsByXform(1, xf);
        b.updateHandlerPointsByXform(2, xf);
        // The group calls above move only the handles. Border vertices belong to no handle group,
        // so each gets its target singly; without this the constraints would not share one motion.
        for (std::size_t v = 0; v < moved.roles.size(); ++v)
            if (moved.roles[v] == 0) b.setHandlePoint(int(v), xf * moved.rest(int(v)));
        ASSERT_TRUE(a.run(2, absolute, true));
        ASSERT_TRUE(b.run(2, absolute, true));
        for (std::size_t v = 0; v < moved.roles.size(); ++v) {
            const point want = xf * still.mesh.vertices[v];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(moved.mesh.vertices[v][c], want[c], 1e-5) << v;
        }
    }
}

TEST(Deformer, TranslationsOfAGroupAccumulate) {
    DeformFixture fx;
    BiharmonicDeformer& deformer = fx.deformer;
    ASSERT_TRUE(fx.ready());
    const xform t = xform::trans(0.25, 0.0, 0.5);
    deformer.updateHandlerPointsByXform(1, t);
    deformer.updateHandlerPointsByXform(1, t);
    ASSERT_TRUE(deformer.run(2, false, true));
    for (int v : fx.group1) {
        // Each call adds to the current targets instead of starting again from rest: 0.25 + 0.25 =
        // 0.5 in x and 0.5 + 0.5 = 1.0 in z. Group 2 and the border corner 0 must not move.
        const point want = fx.rest(v) + point(0.5f, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(fx.mesh.vertices[std::size_t(v)][c], want[c]);
    }
    EXPECT_EQ(fx.mesh.vertices[std::size_t(fx.group2)], fx.rest(fx.group2));
    EXPECT_EQ(fx.mesh.vertices[0], fx.rest(0));
}

TEST(Deformer, SetHandlePointOutOfRangeChangesNothing) {
    DeformFixture fx;
    const int n = int(fx.mesh.vertices.size());
    BiharmonicDeformer& deformer = fx.deformer;
    // The message gives the index and then the number of vertices known. Before setHandles that
    // number is 0, so index 0 is already out of range; afterwards it is 121, and both 121 and -1
    // are refused.
    EXPECT_EQ(kernelMessages([&] { deformer.setHandlePoint(0, point(9, 9, 9)); }), "Out of range! 0 0\n");
    ASSERT_TRUE(fx.ready());
    const struct {
        int index;
        std::string message;
    } cases[] = {{n, "Out of range! " + std::to_string(n) + " " + std::to_string(n) + "\n"},
                 {-1, "Out of range! -1 " + std::to_string(n) + "\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(kernelMessages([&] { deformer.setHandlePoint(c.index, point(9, 9, 9)); }), c.message);
    EXPECT_TRUE(fx.runKeepsRestShape());
}

TEST(Deformer, NewRolesLeaveNoTraceOfTheOld) {
    DeformFixture fx;
    BiharmonicDeformer& deformer = fx.deformer;
    ASSERT_TRUE(fx.ready());
    deformer.setHandlePoint(fx.group1[0], point(3, 3, 3));
    std::vector<int> roles = fx.roles;
    roles[std::size_t(fx.group1[1])] = -1;
    // Setting roles again puts all targets back to rest. Had the (3, 3, 3) target survived, or had
    // the one given below to the freed vertex taken effect, the displacement run would no longer
    // return the rest shape.
    ASSERT_TRUE(deformer.setHandles(roles));
    // Vertex group1[1] is free now, group1[0]'s earlier target is reset.
    deformer.setHandlePoint(fx.group1[1], point(3, 3, 3));
    EXPECT_TRUE(fx.runKeepsRestShape());
}

TEST(Deformer, FailuresLeaveTheMeshUnchanged) {
    DeformFixture fx;
    BiharmonicDeformer& deformer = fx.deformer;
    ASSERT_TRUE(fx.ready());
    std::string out;
    out = kernelMessages([&] { EXPECT_FALSE(deformer.run(3, true, true)); });
    EXPECT_NE(out.find("Failed deformation evaluation!\n"), std::string::npos) << out;

    deformer.setHandlePoint(fx.group2, point(0, 0, std::numeric_limits<float>::quiet_NaN()));
    out = kernelMessages([&] { EXPECT_FALSE(deformer.run(2, false, true)); });
    EXPECT_EQ(out, "Failed deformation for NAN!\n");
    EXPECT_TRUE(sameVertices(fx.mesh, fx.restMesh));

    // A separate free triangle has no constrained vertex: nothing determines it.
    DeformFixture loose;
    // The triangle is added after the fixture was built, so restMesh does not contain it and a
    // separate snapshot and a new deformer are needed. setHandles accepts the roles since all
    // three kinds occur; only run finds that the loose triangle is undetermined.
    const int base = int(loose.mesh.vertices.size());
    loose.mesh.vertices.insert(loose.mesh.vertices.end(), {{5, 5, 1}, {6, 5, 1}, {5, 6, 1}});
    loose.mesh.faces.emplace_back(base, base + 1, base + 2);
    loose.roles.insert(loose.roles.end(), {-1, -1, -1});
    const Mesh before = loose.mesh;
    BiharmonicDeformer looseDeformer(&loose.mesh);
    ASSERT_TRUE(looseDeformer.setHandles(loose.roles));
    out = kernelMessages([&] { EXPECT_FALSE(looseDeformer.run(2, true, true)); });
    EXPECT_NE(out.find("Failed deformation evaluation!\n"), std::string::npos) << out;
    EXPECT_TRUE(sameVertices(loose.mesh, before));

    // The rest shape cannot be written into a mesh that has since lost vertices.
    fx.mesh.vertices.resize(10);
    // Replaces the NaN target from above, so that the failure now comes from the vertex count
    // alone. The position is read from restMesh because vertex 84 no longer exists in the
    // shortened mesh.
    deformer.setHandlePoint(fx.group2, fx.rest(fx.group2));
    out = kernelMessages([&] { EXPECT_FALSE(deformer.run(2, false, true)); });
    EXPECT_NE(out.find("Deformer: the mesh has 10 vertices"), std::string::npos) << out;
}

TEST(Deformer, WriteBackOffLeavesTheMesh) {
    DeformFixture fx;
    BiharmonicDeformer& deformer = fx.deformer;
    ASSERT_TRUE(fx.ready());
    deformer.setHandlePoint(fx.group2, point(1, 1, 1));
    // The solve itself must report success even though nothing is written back, and the mesh must
    // stay bit for bit the same.
    ASSERT_TRUE(deformer.run(2, true, false));
    EXPECT_TRUE(sameVertices(fx.mesh, fx.restMesh));
}

TEST(Deformer, WriteBackBringsCachesUpToDate) {
    DeformFixture fx;
    fx.mesh.need_curvatures();
    fx.mesh.need_bounding_box();
    fx.mesh.need_bounding_sphere();
    BiharmonicDeformer& deformer = fx.deformer;
    ASSERT_TRUE(fx.ready());
    // Rest heights stay within 0.02 of zero, so lifting one handle by 2 pushes the top of the box
    // above 1. A bounding box left over from before the run would fail that check.
    deformer.setHandlePoint(fx.group2, fx.rest(fx.group2) + point(0, 0, 2));
    ASSERT_TRUE(deformer.run(2, false, true));
    Mesh fresh(&fx.mesh, false, false);
    fresh.need_normals(true);
    fresh.need_bounding_box();
    fresh.need_bounding_sphere();
    expectNear(fx.mesh.normals, fresh.normals);
    EXPECT_EQ(fx.mesh.bounding_box.max, fresh.bounding_box.max);
    EXPECT_GT(fx.mesh.bounding_box.max[2], 1.0f);
    EXPECT_NEAR(fx.mesh.bounding_sphere.r, fresh.bounding_sphere.r, 1e-5f);
    EXPECT_TRUE(fx.mesh.principal_curv1.empty());
    EXPECT_TRUE(fx.mesh.point_areas.empty());
}
