// NURBS surfaces: skinning through sections, clamped evaluation and its message, refinement and
// tessellation, the edge mesh, and the sections skinning must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/NURBS/nlSurface.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

// Section i: a cubic through the control points f(i, j), j = 0..3.
template <class F>
std::vector<std::unique_ptr<nlCurve>> sections(int count, F f) {
    std::vector<std::unique_ptr<nlCurve>> out;
    for (int i = 0; i < count; ++i) {
        std::vector<nlCtrlPoint> pts;
        for (int j = 0; j < 4; ++j)
            pts.push_back(f(i, j));
        // Four points are the fewest a cubic can have, so each section is a single span. The null
        // stands for the knots, which are then left to the constructor.
        out.push_back(std::make_unique<nlCurve>(3, 4, std::move(pts), nullptr));
    }
    return out;
}

// The pointers are borrowed and stay good only while the given vector keeps its curves. Callers
// hand raw(C).data() straight to a constructor: that temporary array lives until the end of the
// full expression and no longer.
std::vector<const nlCurve*> raw(const std::vector<std::unique_ptr<nlCurve>>& c) {
    std::vector<const nlCurve*> r;
    for (const auto& p : c)
        r.push_back(p.get());
    return r;
}

auto flat = [](int i, int j) { return nlCtrlPoint(nlPoint(j, i, 0, 1)); };
// Here z follows a parabola along j and a sine along i, so both directions bend. Point (1, 2) gets
// z = 0.3 * 4 + 0.5 * sin(1), about 1.62.
auto bent = [](int i, int j) { return nlCtrlPoint(nlPoint(j, i, 0.3 * j * j + 0.5 * std::sin(i), 1)); };

TEST(NurbsSurface, FlatSkinTessellatesToItsGrid) {
    const auto C = sections(3, flat);
    const nlSurface s(raw(C).data(), 3, false);
    ASSERT_FALSE(s.isEmpty());
    // Each section supplies one row and its control points the columns, so three cubics give a 3 x
    // 4 net. Across the sections the degree is 2, the highest three points allow; along them it is
    // the curves' own 3.
    EXPECT_EQ(s.getNet()->getNumRows(), 3u);
    EXPECT_EQ(s.getNet()->getNumCols(), 4u);
    EXPECT_EQ(s.getDegreeU(), 2);
    EXPECT_EQ(s.getDegreeV(), 3);
    std::unique_ptr<Mesh> mesh(s.tessellate(0.01));
    // A plane needs no refinement, so the vertices are the 3 x 4 net itself, and its 2 x 3 cells
    // give two triangles each, 12 in all.
    ASSERT_EQ(mesh->vertices.size(), 12u);
    EXPECT_EQ(mesh->faces.size(), 12u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            // Vertices run row by row: i = 2, j = 1 is vertex 9 and must be (1, 2, 0).
            const point& v = mesh->vertices[static_cast<std::size_t>(i * 4 + j)];
            EXPECT_NEAR(v[0], j, 1e-6);
            EXPECT_NEAR(v[1], i, 1e-6);
            EXPECT_NEAR(v[2], 0, 1e-6);
        }
}

TEST(NurbsSurface, SectionsAsColumnsTransposeTheNet) {
    const auto C = sections(4, bent);
    const nlSurface rows(raw(C).data(), 4, false), cols(raw(C).data(), 4, true);
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_FALSE(cols.isEmpty());
    // With the flag set the sections become columns, so rows and columns, U and V knots and the
    // two indices of a point trade places while the values stay equal.
    EXPECT_EQ(rows.getNet()->getNumRows(), cols.getNet()->getNumCols());
    EXPECT_EQ(rows.getNet()->getNumCols(), cols.getNet()->getNumRows());
    EXPECT_EQ(rows.getKnotsU()->knots(), cols.getKnotsV()->knots());
    EXPECT_EQ(rows.getKnotsV()->knots(), cols.getKnotsU()->knots());
    for (uint32_t r = 0; r < rows.getNet()->getNumRows(); ++r)
        for (uint32_t c = 0; c < rows.getNet()->getNumCols(); ++c)
            EXPECT_EQ(static_cast<const nlPoint&>(rows.getNet()->at(r, c)),
                      static_cast<const nlPoint&>(cols.getNet()->at(c, r)));
    // The skin passes through every section at its parameter.
    for (double v : {0.0, 0.4, 1.0}) {
        // At u = 0 the surface lies on section 0, so the same v must give the same point on C[0].
        const nlPoint a = rows.evaluate(0.0, v), b = C[0]->evaluate(v);
        EXPECT_NEAR(a.x(), b.x(), 1e-12);
        EXPECT_NEAR(a.z(), b.z(), 1e-12);
    }
}

TEST(NurbsSurface, OutOfRangeUIsReportedAndVIsClampedSilently) {
    const auto C = sections(3, bent);
    const nlSurface s(raw(C).data(), 3, false);
    // gtest allows one stdout capture at a time and GetCapturedStdout ends it, so a capture has to
    // be closed before the next one begins.
    testing::internal::CaptureStdout();
    const nlPoint p = s.evaluate(1.5, 0.5);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Surface Eval. Out of bounds U: 1.5  Min: 0  Max: 1\n");
    // 1.5 is pulled back to the end of the range, so the result must equal the one at u = 1 and
    // not an extrapolated point.
    const nlPoint q = s.evaluate(1.0, 0.5);
    EXPECT_EQ(p, q);
    testing::internal::CaptureStdout();
    const nlPoint r = s.evaluate(0.5, -0.2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(r, s.evaluate(0.5, 0.0));
}

TEST(NurbsSurface, ZeroChordsAreReportedAndLeftOutOfTheAverage) {
    // Column 0 of sections 0 and 1 coincides; the other columns carry the parameters.
    auto f = [](int i, int j) { return nlCtrlPoint(nlPoint(j, j == 0 ? (i == 2 ? 1 : 0) : i, 0, 1)); };
    // Column 0 has y = 0, 0, 1, so its chord from section 0 to section 1 is zero. The expected
    // report names the section, then the column, then the two coinciding points.
    const auto C = sections(3, f);
    testing::internal::CaptureStdout();
    const nlSurface s(raw(C).data(), 3, false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Zero Chord Length @: 1, 0\nstart pt: ( 0, 0, 0, 1 )\nend pt: ( 0, 0, 0, 1 )\n");
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.evaluate(0.3, 0.3).isFinite());
    // Three rows at degree 2 need 3 + 2 + 1 = 6 knots, all taken up by the clamped ends, so no
    // interior knot exists.
    EXPECT_EQ(s.getKnotsU()->knots(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
}

TEST(NurbsSurface, ALineOfNoLengthIsLeftOutOfTheAverage) {
    // A pole: column 0 is one point in every section (a cone's apex); two zero chords are reported.
    auto cone = [](int i, int j) { return nlCtrlPoint(nlPoint(j, j == 0 ? 0 : i * (1 + 0.5 * i), 0, 1)); };
    // In the other columns y runs 0, 1.5, 4, 7.5. Column 0 stays at one point through four
    // sections, which makes three zero chords and so three reports.
    const auto C = sections(4, cone);
    testing::internal::CaptureStdout();
    const nlSurface s(raw(C).data(), 4, false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "Zero Chord Length @: "), 3);
    ASSERT_FALSE(s.isEmpty());
    // The parameters come from the other columns alone, which all share the row chords 1.5, 2.5, 3.5
    // (centripetal: their square roots).
    const double a = std::sqrt(1.5), b = std::sqrt(2.5), c = std::sqrt(3.5);
    const std::vector<double>& U = s.getKnotsU()->knots();
    // Seven knots for four rows mean degree 2 (4 + 2 + 1) and leave one interior knot, U[3]. It is
    // the mean of the two inner parameters, about 0.262 and 0.600, so about 0.431.
    ASSERT_EQ(U.size(), 7u);
    EXPECT_NEAR(U[3], (a / (a + b + c) + (a + b) / (a + b + c)) / 2, 1e-12);
    // Column 0 has no length along the sections, so a division by it would surface here as a NaN
    // or infinite vertex.
    std::unique_ptr<Mesh> mesh(s.tessellate(0.0));
    for (const point& v : mesh->vertices)
        EXPECT_TRUE(isFinite(v));
}

// The unique_ptrs make a case movable but not copyable, which is why the list is filled with
// push_back: an initializer list would have to copy its elements.
struct Refusal {
    std::string name;
    std::vector<std::unique_ptr<nlCurve>> curves;
};

TEST(NurbsSurface, IncompatibleOrDegenerateSectionsGiveTheEmptySurface) {
    std::vector<Refusal> cases;
    cases.push_back({"two sections", sections(2, bent)});
    {
        auto c = sections(3, bent);
        // The degree is that of the other sections, but with five points against four the rows
        // would differ in length.
        c[1] = std::make_unique<nlCurve>(3, 5, std::vector<nlCtrlPoint>(5, nlPoint(1, 2, 3, 1)), nullptr);
        cases.push_back({"more control points", std::move(c)});
    }
    {
        auto c = sections(3, bent);
        // Four points as in the other sections, so only the degree differs.
        c[2] = std::make_unique<nlCurve>(2, 4, std::vector<nlCtrlPoint>(4, nlPoint(1, 2, 3, 1)), nullptr);
        cases.push_back({"other degree", std::move(c)});
    }
    {
        auto c = sections(3, bent);
        std::vector<nlCtrlPoint> pts;
        for (int j = 0; j < 5; ++j)
            pts.push_back(nlPoint(j, 2, 0, 1));
        // Nine knots suit five points at degree 3 (5 + 3 + 1). The sections agree in degree and
        // point count, and only the inner knot, 0.3 against 0.6, tells them apart.
        const double knots[] = {0, 0, 0, 0, 0.3, 1, 1, 1, 1};
        const double other[] = {0, 0, 0, 0, 0.6, 1, 1, 1, 1};
        c[0] = std::make_unique<nlCurve>(3, 5, pts, knots);
        c[1] = std::make_unique<nlCurve>(3, 5, pts, other);
        c[2] = std::make_unique<nlCurve>(3, 5, pts, knots);
        cases.push_back({"other knots", std::move(c)});
    }
    {
        auto c = sections(3, bent);
        c[1] = std::make_unique<nlCurve>();
        cases.push_back({"empty section", std::move(c)});
    }
    cases.push_back(
        {"all sections equal", sections(3, [](int, int j) { return nlCtrlPoint(nlPoint(j, 0, 0, 1)); })});
    for (const Refusal& r : cases) {
        std::unique_ptr<nlSurface> s;
        // Zero chords are printed to stdout, as when all sections are equal. That text is dropped
        // below; the refusal itself has to arrive as a kernel message.
        testing::internal::CaptureStdout();
        const std::string messages = kernelMessages([&] {
            s = std::make_unique<nlSurface>(raw(r.curves).data(), static_cast<int>(r.curves.size()), false);
        });
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(s->isEmpty()) << r.name;
        EXPECT_NE(messages.find("nlSurface"), std::string::npos) << r.name;
        // A refused surface must still be usable: it evaluates to the origin with weight 1 and
        // yields meshes without vertices or faces.
        EXPECT_EQ(s->evaluate(0.5, 0.5), nlPoint(0, 0, 0, 1)) << r.name;
        std::unique_ptr<Mesh> mesh(s->tessellate(0.01));
        EXPECT_TRUE(mesh->vertices.empty()) << r.name;
        nlEdgeFaceMesh edges;
        s->getEdgeMesh(edges, 0.0);
        EXPECT_EQ(edges.numFaces(), 0) << r.name;
    }
}

// The counts fit a grid whose cells are each cut by one diagonal. For 3 x 3 points that is 6 + 6
// edges along the grid lines plus 4 diagonals, 16 in all, and 2 * 4 = 8 faces.
void expectEdgeMesh(nlEdgeFaceMesh& mesh, int rows, int cols, int edges, int faces) {
    EXPECT_EQ(mesh.numVerts(), rows * cols);
    EXPECT_EQ(mesh.numEdges(), edges) << rows << " x " << cols;
    EXPECT_EQ(mesh.numFaces(), faces) << rows << " x " << cols;
    int shared = 0;
    // f0 and f1 are the faces on either side of an edge, and a negative f1 means there is no
    // second one. In the 3 x 3 grid 8 of the 16 edges are border, which leaves 8 shared.
    for (int i = 0; i < mesh.numEdges(); ++i) {
        EXPECT_GE(mesh.edge(i).f0, 0);
        shared += mesh.edge(i).f1 >= 0;
    }
    // Only the border edges lack a second face.
    EXPECT_EQ(shared, edges - 2 * (rows - 1) - 2 * (cols - 1));
}

TEST(NurbsSurface, EdgeMeshesShareTheirEdges) {
    struct EdgeCase {
        int rows, cols, edges, faces;
    };
    // The last case is a single row: it has no cells, so it must yield no edges at all.
    for (const EdgeCase& e :
         std::vector<EdgeCase>{{2, 2, 5, 2}, {3, 3, 16, 8}, {2, 4, 13, 6}, {1, 3, 0, 0}}) {
        std::vector<nlCtrlPoint> grid;
        for (int i = 0; i < e.rows; ++i)
            for (int j = 0; j < e.cols; ++j)
                grid.push_back(nlPoint(j, i, 0, 1));
        nlVertexNet net;
        net.setFromGrid(grid.data(), e.rows, e.cols);
        nlEdgeFaceMesh mesh(4);  // small blocks: the arrays grow by several blocks
        triangulateVertexNet(net, mesh);
        if (e.faces > 0)
            expectEdgeMesh(mesh, e.rows, e.cols, e.edges, e.faces);
        else
            EXPECT_EQ(mesh.numEdges(), 0);
    }
    // Through a surface: three degree-1 sections of three points keep their 3 x 3 grid.
    std::vector<std::unique_ptr<nlCurve>> C;
    // z = 0.1 * i * j is linear along each row and each column, so the points lie on straight
    // lines both ways although the surface is not a plane.
    for (int i = 0; i < 3; ++i) {
        std::vector<nlCtrlPoint> pts;
        for (int j = 0; j < 3; ++j)
            pts.push_back(nlPoint(j, i, 0.1 * i * j, 1));
        C.push_back(std::make_unique<nlCurve>(1, 3, pts, nullptr));
    }
    const nlSurface s(raw(C).data(), 3, false);
    nlEdgeFaceMesh mesh;
    s.getEdgeMesh(mesh, 0.0);
    expectEdgeMesh(mesh, 3, 3, 16, 8);
}

TEST(NurbsSurface, CurvedLoftTessellationStaysWithinTheTolerance) {
    const auto C = sections(5, bent);
    const nlSurface s(raw(C).data(), 5, false);
    ASSERT_FALSE(s.isEmpty());
    const double tol = 0.01;
    std::unique_ptr<Mesh> mesh(s.tessellate(tol));
    // The unrefined 5 x 4 net would give 4 * 3 * 2 = 24 triangles, so a larger count proves that
    // the tolerance led to refinement.
    ASSERT_GT(mesh->faces.size(), 24u);
    // Every evaluated point lies near the mesh: within tolerance (plus float rounding) of some triangle.
    auto distToTriangle = [](const point& p, const point& a, const point& b, const point& c) {
        // Sampled barycentric search: adequate for a bound check.
        float best = 1e30f;
        // Steps of a tenth with i + j <= 10 stay inside the triangle. The samples lie on it, so
        // apart from rounding the result can exceed the true distance but not fall below it.
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; i + j <= 10; ++j) {
                const point q = a + (b - a) * (i / 10.0f) + (c - a) * (j / 10.0f);
                best = std::min(best, dist(p, q));
            }
        return best;
    };
    for (double u : {0.13, 0.5, 0.77})
        for (double v : {0.21, 0.5, 0.9}) {
            const nlPoint e = s.evaluate(u, v);
            const point p(static_cast<float>(e.x()), static_cast<float>(e.y()), static_cast<float>(e.z()));
            float best = 1e30f;
            for (const auto& f : mesh->faces)
                best = std::min(best, distToTriangle(p, mesh->vertices[f[0]], mesh->vertices[f[1]],
                                                     mesh->vertices[f[2]]));
            // The bound is 0.025 rather than 0.01, which leaves room for the overestimate of the
            // sampled distance.
            EXPECT_LT(best, 2.5 * tol) << u << ", " << v;
        }
}

TEST(NurbsSurface, RefinementPassMatchesOneInsertionAtATime) {
    const auto C = sections(5, bent);
    const nlSurface skin(raw(C).data(), 5, false);
    for (int direction : {0, 1}) {
        // Both surfaces start from the same skin in each direction. The skin has to stay unchanged
        // while they are refined, because its net and knots are read afterwards to find the marked
        // spans.
        nlSurface fast(skin), plain(skin);
        const double tol = 1e-3;
        direction == 0 ? fast.refineU(tol, true) : fast.refineV(tol, true);
        // The marked spans, then their midpoints inserted one by one.
        const nlKnotVector W = direction == 0 ? *skin.getKnotsU() : *skin.getKnotsV();
        const int p = direction == 0 ? skin.getDegreeU() : skin.getDegreeV();
        const auto& net = *skin.getNet();
        const uint32_t lines = direction == 0 ? net.getNumCols() : net.getNumRows();
        std::vector<double> mids;
        // nextSpan returns 0 when no span is left; the test on j lets the first span in whatever
        // its index.
        for (int k = W.firstSpan(), j = 0; j == 0 || k != 0; k = W.nextSpan(k), ++j)
            for (uint32_t l = 0; l < lines; ++l) {
                // Span k depends on the p + 1 control points from k - p to k. Along V, the cubic's
                // only span is k = 3, which takes points 0 to 3 of each row.
                const double dev = direction == 0 ? net.getColChordDev(k - p, l, p + 1)
                                                  : net.getRowChordDev(l, k - p, p + 1);
                if (dev > tol) {
                    mids.push_back(W.getKnot(k) + (W.getKnot(k + 1) - W.getKnot(k)) * 0.5);
                    // One bent line is enough to mark the span. Without leaving the loop, the same
                    // midpoint would be collected again for further lines.
                    break;
                }
            }
        // With no span marked, neither surface would change and the comparison would prove
        // nothing.
        ASSERT_FALSE(mids.empty());
        // The midpoints were all taken from the knots before any insertion, so the insertions here
        // cannot shift the later ones.
        for (double m : mids)
            plain.insertKnot(m, direction, true);
        const auto& a = *fast.getNet();
        const auto& b = *plain.getNet();
        // The sizes must agree before the loop, which indexes both nets by the point count of the
        // first.
        ASSERT_EQ(a.getNumRows(), b.getNumRows());
        ASSERT_EQ(a.getNumCols(), b.getNumCols());
        for (uint32_t i = 0; i < a.getNumPts(); ++i)
            EXPECT_EQ(static_cast<const nlPoint&>(a.getPts()[i]), static_cast<const nlPoint&>(b.getPts()[i]))
                << i;
        EXPECT_EQ(fast.getKnotsU()->knots(), plain.getKnotsU()->knots());
        EXPECT_EQ(fast.getKnotsV()->knots(), plain.getKnotsV()->knots());
    }
}

TEST(NurbsSurface, RefinementEndsOnHostileTolerances) {
    const auto C = sections(3, bent);
    nlSurface s(raw(C).data(), 3, false);
    nlSurface linear = s;
    // Degrees below 2 are flat at once.
    std::vector<std::unique_ptr<nlCurve>> L;
    for (int i = 0; i < 3; ++i) {
        std::vector<nlCtrlPoint> pts{nlPoint(0, i, 0, 1), nlPoint(1, i, i, 1)};
        L.push_back(std::make_unique<nlCurve>(1, 2, pts, nullptr));
    }
    nlSurface lin(raw(L).data(), 3, false);
    // Along V these sections are straight lines of degree 1, so even a tiny tolerance is met and
    // the call returns true.
    EXPECT_TRUE(lin.refineV(1e-9, false));
    // A tolerance floating point cannot reach: the tessellation stops at the cap or when spans run out.
    std::unique_ptr<Mesh> mesh;
    // The kernel message is required: the caller has to learn that the tolerance was not reached.
    // The vertex count may pass the cap by no more than 10000.
    const std::string messages = kernelMessages([&] { mesh.reset(s.tessellate(1e-300)); });
    EXPECT_NE(messages.find("nlSurface"), std::string::npos);
    EXPECT_LE(mesh->vertices.size(), kMaxControlPoints + 10000);
    // ASSERT stops at the first bad vertex, so a large broken mesh does not flood the log.
    for (const point& v : mesh->vertices)
        ASSERT_TRUE(isFinite(v));
}

}  // namespace
