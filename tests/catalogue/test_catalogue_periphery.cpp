// The catalogue's periphery checked against what its model functions promise, written down row by row
// from the model descriptions: the TAD parts and their reference vertices, the face mask's parts and
// their z rules, the tubes and their mirror images, the blocks, the hook, the ring and the glyphs.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/shape_predicates.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "catalogue/facemaskmodels.h"
#include "catalogue/ringsglyphs.h"
#include "catalogue/tadmodels.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

// Shape counts of a mesh, taken from its faces alone. Holes stay 0 unless the mesh is closed, so
// read them only when borderEdges is 0.
struct Topology {
    int pieces = 0, borderEdges = 0, holes = 0;  // holes: through-holes of a closed surface
};

// Joins the corners of each face into sets with a union-find, counts the sets as pieces, then
// derives the holes from Euler's formula. Pieces are joined by shared vertex indices, not by
// position, so two parts that merely touch in space still count as two.
Topology topologyOf(const Mesh& m) {
    std::vector<int> parent(m.vertices.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int x) {
        // Walks up to the root and relinks each visited vertex to its grandparent on the way,
        // which keeps the chains short on meshes of tens of thousands of vertices.
        while (parent[std::size_t(x)] != x)
            x = parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
        return x;
    };
    // Hanging the sets of corners 1 and 2 under that of corner 0 joins all three. When they
    // already share a root, the assignment only links that root to itself.
    for (const Mesh::Face& f : m.faces)
        for (int k = 1; k < 3; ++k)
            parent[std::size_t(root(f[k]))] = root(f[0]);
    // A vertex that no face uses would be its own root and pass for an extra piece, and it would
    // also upset the vertex count in Euler's formula, so such vertices are left out of both.
    std::vector<bool> used(m.vertices.size(), false);
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            used[std::size_t(f[k])] = true;
    Topology t;
    int usedVertices = 0;
    for (std::size_t v = 0; v < used.size(); ++v) {
        if (!used[v]) continue;
        ++usedVertices;
        // Each set has exactly one root. Only corners of faces are ever linked, so the root of a
        // joined set is itself a used vertex and is not skipped above.
        if (root(int(v)) == int(v)) ++t.pieces;
    }
    t.borderEdges = meshchecks::borderEdges(m);
    // Three sides per face count an inner edge twice and a border edge once; adding the border
    // edges makes every edge count twice. A closed box of 12 triangles gives (36 + 0) / 2 = 18.
    const int edges = (3 * int(m.faces.size()) + t.borderEdges) / 2;
    // For closed pieces V - E + F = 2 * (pieces - holes), solved here for the holes. The box gives
    // 1 - (8 - 18 + 12) / 2 = 0; a ring-like solid with 66 vertices and 132 faces gives 1 - (66 -
    // 198 + 132) / 2 = 1.
    if (t.borderEdges == 0) t.holes = t.pieces - (usedVertices - edges + int(m.faces.size())) / 2;
    return t;
}

// Spans the vertex list, whether or not faces use the vertices, so it also works on a bare point
// set. The mesh must have at least one vertex, because the box starts from the first.
void boxOf(const Mesh& m, point& lo, point& hi) {
    lo = hi = m.vertices.front();
    for (const point& p : m.vertices)
        lo = lo.min(p), hi = hi.max(p);
}

// One expected part. The rows are filled by position, so the order of the fields here is the order
// of the values in the table.
struct Row {
    std::string what;
    // Takes plain functions and lambdas alike. The mesh it returns belongs to the caller, and
    // checkRow puts it into a MeshPtr at once.
    std::function<Mesh*()> build;
    int vertices, faces;
    bool closed;
    int pieces, holes;  // for an open part: pieces with one border loop of 2V - F - 2 vertices
    point lo, hi;       // the stated extents, to 0.01
};

// Builds one part and compares it with its row. The fatal assertion leaves only this function, so
// a part that fails to build does not keep the caller from checking the rows after it.
void checkRow(const Row& row) {
    SCOPED_TRACE(row.what);
    MeshPtr m(row.build());
    ASSERT_TRUE(m);
    EXPECT_EQ(int(m->vertices.size()), row.vertices);
    EXPECT_EQ(int(m->faces.size()), row.faces);
    // Normals run parallel to the vertices, one for each.
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    const Topology t = topologyOf(*m);
    EXPECT_EQ(t.pieces, row.pieces);
    if (row.closed) {
        EXPECT_EQ(t.borderEdges, 0);
        EXPECT_EQ(t.holes, row.holes);
        // The sign depends on the winding: a closed part whose faces all point inward would give a
        // negative volume, even with every count right.
        EXPECT_GT(meshchecks::signedVolume(*m), 0.0);
    } else {
        // A disc-like open piece has V - E + F = 1 and 2E = 3F + B, hence B = 2V - F - 2. For
        // tadHeadTemplateMesh that is 17070 - 16932 - 2 = 136 border edges. An extra opening or
        // handle breaks the equation; the holes column is not read for open parts.
        EXPECT_EQ(t.borderEdges, 2 * row.vertices - row.faces - 2);
    }
    point lo, hi;
    boxOf(*m, lo, hi);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], row.lo[k], 0.01) << "axis " << k;
        EXPECT_NEAR(hi[k], row.hi[k], 0.01) << "axis " << k;
    }
}

const std::vector<Row>& partRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. In closed rows the numbers depend on each other: faces = 2 * vertices - 4 * (pieces -
    // holes), as in 2 * 3509 - 4 * 2 = 7010 for the outer bar.
    static const std::vector<Row> rows = {
        // TAD parts: y is the device axis.
        {"tadScrewMesh",
         tadScrewMesh,
         29438,
         58872,
         true,
         1,
         0,
         {-1.62f, -0.5f, -1.62f},
         {1.62f, 11.0f, 1.62f}},
        {"tadHeadTemplateMesh",
         [] {
             // The reference point and normal are dropped here, as a row's builder takes no
             // arguments; the template test below checks them.
             point p, n;
             return tadHeadTemplateMesh(p, n);
         },
         8535,
         16932,
         false,
         1,
         0,
         {-1.62f, -0.5f, -1.62f},
         {1.62f, 2.0f, 1.62f}},
        {"tadHolderMesh",
         tadHolderMesh,
         13751,
         27325,
         false,
         1,
         0,
         {-2.2f, -5.8f, -2.2f},
         {2.2f, 2.0f, 2.2f}},
        {"scanBodyTemplateMesh",
         [] {
             point p, n;
             return scanBodyTemplateMesh(p, n);
         },
         8958,
         17552,
         false,
         1,
         0,
         {-2.2f, -5.8f, -2.2f},
         {2.2f, -2.1f, 2.2f}},
        {"tadHolderMeshPsm",
         tadHolderMeshPsm,
         10502,
         20917,
         false,
         1,
         0,
         {-2.5f, -6.03f, -2.5f},
         {2.5f, 1.95f, 2.5f}},
        {"scanBodyTemplateMeshPsm",
         [] {
             point p, n;
             return scanBodyTemplateMeshPsm(p, n);
         },
         5331,
         10546,
         false,
         1,
         0,
         {-1.5f, -6.03f, -2.0f},
         {2.0f, -1.59f, 2.0f}},
        {"tadFastenerMesh",
         tadFastenerMesh,
         3171,
         6338,
         true,
         1,
         0,
         {-1.75f, -1.7f, -1.75f},
         {1.75f, 1.5f, 1.75f}},
        {"tadAnalogMesh",
         tadAnalogMesh,
         1673,
         3342,
         true,
         1,
         0,
         {-1.65f, -0.5f, -1.65f},
         {1.65f, 11.0f, 1.65f}},
        {"tadAnalogHoleMesh",
         tadAnalogHoleMesh,
         790,
         1576,
         true,
         1,
         0,
         {-1.5f, 1.8f, -1.5f},
         {1.5f, 11.0f, 1.5f}},
        {"tadAnalogChannelMesh",
         tadAnalogChannelMesh,
         840,
         1676,
         true,
         1,
         0,
         {-0.55f, 8.8f, -0.55f},
         {0.55f, 49.0f, 0.55f}},
        // Face-mask parts.
        {"faceMaskBarMesh", faceMaskBarMesh, 400, 796, true, 1, 0, {-2, -116.8f, -82.2f}, {2, 112.1f, 1.6f}},
        {"faceMaskBarOuterMesh",
         faceMaskBarOuterMesh,
         3509,
         7010,
         true,
         2,
         0,
         {-3.4f, -118.1f, -84.0f},
         {3.4f, 113.5f, 3.4f}},
        {"faceMaskFrontConnectorMesh",
         faceMaskFrontConnectorMesh,
         1782,
         3568,
         true,
         1,
         2,
         {-10, -5, -8.6f},
         {10, 5, 9.4f}},
        {"faceMaskFrontSupportMesh",
         faceMaskFrontSupportMesh,
         632,
         1236,
         false,
         1,
         0,
         {-10, -12.5f, -5.9f},
         {10, 12.5f, 12.3f}},
        {"faceMaskFrontShapeMesh",
         faceMaskFrontShapeMesh,
         2620,
         5000,
         false,
         1,
         0,
         {-41.6f, -16.1f, -6},
         {41.4f, 15.9f, -6}},
        {"faceMaskChinConnectorMesh",
         faceMaskChinConnectorMesh,
         1467,
         2934,
         true,
         1,
         1,
         {-5, -5, -3.3f},
         {5, 5, 9.4f}},
        {"faceMaskChinSupportMesh",
         faceMaskChinSupportMesh,
         896,
         1729,
         false,
         1,
         0,
         {-7.5f, -7.5f, -6.0f},
         {7.5f, 7.5f, 6.7f}},
        {"faceMaskChinShapeMesh",
         faceMaskChinShapeMesh,
         2598,
         4971,
         false,
         1,
         0,
         {-32.8f, -19.8f, -6},
         {32.9f, 20.1f, -6}},
        {"faceMaskChinHolderMesh",
         faceMaskChinHolderMesh,
         3278,
         6470,
         false,
         1,
         0,
         {-3.25f, -58.7f, -3.4f},
         {3.25f, 59.2f, 28.1f}},
        {"faceMaskFrontSensorMesh",
         faceMaskFrontSensorMesh,
         5243,
         10482,
         true,
         1,
         0,
         {-6.4f, -4.5f, -4.6f},
         {6.5f, 4.4f, -0.1f}},
        {"faceMaskFrontHolderMesh",
         faceMaskFrontHolderMesh,
         894,
         1784,
         true,
         1,
         0,
         {-7, -5, -10.8f},
         {7, 5, 3.5f}},
        // Tubes and blocks, after the quarter turn about z.
        {"tubeMeshRight",
         tubeMeshRight,
         7352,
         14704,
         true,
         1,
         1,
         {-2.13f, -0.95f, -2.75f},
         {0.72f, 2.63f, 2.75f}},
        {"tubeMeshLeft",
         tubeMeshLeft,
         7352,
         14704,
         true,
         1,
         1,
         {-0.72f, -0.95f, -2.75f},
         {2.13f, 2.63f, 2.75f}},
        {"tubeCutMesh", tubeCutMesh, 249, 494, true, 1, 0, {-2.13f, -1.05f, -2.85f}, {0.98f, 1.05f, 2.85f}},
        {"tubeCutMeshMirrored",
         tubeCutMeshMirrored,
         249,
         494,
         true,
         1,
         0,
         {-0.98f, -1.05f, -2.85f},
         {2.13f, 1.05f, 2.85f}},
        {"barTagBaseMesh",
         barTagBaseMesh,
         24,
         40,
         true,
         2,
         0,
         {-1.07f, -0.75f, -1.31f},
         {1.60f, 0.75f, 1.30f}},
    };
    return rows;
}

TEST(CataloguePeriphery, EveryPartHasItsCountsTopologyAndExtents) {
    for (const Row& row : partRows())
        checkRow(row);
}

TEST(CataloguePeriphery, TemplatesReferenceAComputedNormalFacingMinusYOnTheAxis) {
    using Template = Mesh* (*)(point&, point&);
    // For each template, the index of its reference vertex and the height on the y axis where that
    // vertex must lie. Reordering a model's vertices moves the index even if the shape stays the
    // same.
    const struct {
        const char* what;
        Template build;
        int vertex;
        float y;
    } rows[] = {{"tadHeadTemplateMesh", tadHeadTemplateMesh, 4271, 1.597f},
                {"scanBodyTemplateMesh", scanBodyTemplateMesh, 8139, -5.8f},
                {"scanBodyTemplateMeshPsm", scanBodyTemplateMeshPsm, 2485, -6.03f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting values far from any expected result, so a builder that leaves its out
        // parameters untouched fails the comparisons below.
        point p(9, 9, 9), n(9, 9, 9);
        MeshPtr m(row.build(p, n));
        ASSERT_TRUE(m);
        // Exact equality on purpose: the point and normal handed out must be the mesh's own
        // values, not ones computed separately that come close.
        EXPECT_EQ(p, m->vertices[std::size_t(row.vertex)]);
        EXPECT_EQ(n, m->normals[std::size_t(row.vertex)]);
        EXPECT_NEAR(dist(p, point(0, row.y, 0)), 0.0f, 1e-5f);
        EXPECT_LT(dist(n, point(0, -1, 0)), 0.001f);
        // Computed from the faces, not stored: recomputing gives it again.
        m->need_normals(true);
        EXPECT_LT(dist(m->normals[std::size_t(row.vertex)], n), 1e-6f);
    }
}

TEST(CataloguePeriphery, FaceMaskShapesLieInTheirPlaneAndPartsCarryTheirObjectNames) {
    // The plane is checked without tolerance, tighter than the 0.01 of the part table. A vertex
    // off it ends the whole test, so the names below are then not compared.
    for (const auto& build : {faceMaskFrontShapeMesh, faceMaskChinShapeMesh}) {
        MeshPtr m(build());
        for (const point& p : m->vertices)
            ASSERT_EQ(p[2], -6.0f);
    }
    // Each constant beside its literal spelling. The comparison goes character by character, so
    // respelling a constant without its literal here fails.
    const std::pair<const char*, const char*> names[] = {
        {facemask::kBarObject, "FM_Bar"},
        {facemask::kFrontConnectorObject, "FM_FrontCon"},
        {facemask::kFrontSupportObject, "FM_FrontSup"},
        {facemask::kFrontShapeObject, "FM_FrontShape"},
        {facemask::kChinConnectorObject, "FM_ChinCon"},
        {facemask::kChinSupportObject, "FM_ChinSup"},
        {facemask::kChinShapeObject, "FM_ChinShape"},
        {facemask::kChinHolderObject, "FM_ChinHoler"},
        {facemask::kFrontSensorObject, "FM_FrontSensor"},
        {facemask::kFrontHolderObject, "FM_FrontHoler"},
    };
    for (const auto& [name, spelled] : names)
        EXPECT_STREQ(name, spelled);
}

// The left model is the right one reflected in x = 0, vertex by vertex, with two indices of every face
// swapped so that both are wound outward; the turned normals are those the faces give.
TEST(CataloguePeriphery, LeftTubeAndMirroredCutAreTheRightOnesReflectedInX) {
    // Builder of the right model first, of its mirror image second.
    const std::pair<Mesh* (*)(), Mesh* (*)()> pairs[] = {{tubeMeshRight, tubeMeshLeft},
                                                         {tubeCutMesh, tubeCutMeshMirrored}};
    for (const auto& [rightFn, leftFn] : pairs) {
        MeshPtr right(rightFn()), left(leftFn());
        // Checked before the loop, which indexes both vertex lists with the same counter.
        ASSERT_EQ(right->vertices.size(), left->vertices.size());
        for (std::size_t i = 0; i < right->vertices.size(); ++i) {
            const point& r = right->vertices[i];
            // Changing the sign of a float loses nothing, so the mirrored coordinates can be
            // compared exactly.
            ASSERT_EQ(left->vertices[i], point(-r[0], r[1], r[2])) << i;
        }
        for (std::size_t j = 0; j < right->faces.size(); ++j) {
            const Mesh::Face& f = right->faces[j];
            // Reflection alone turns a face over: (0,0,0), (1,0,0), (0,1,0) faces +z, while its
            // image with (-1,0,0) faces -z. Swapping the last two indices turns it back to +z.
            ASSERT_EQ(left->faces[j], Mesh::Face(f[0], f[2], f[1])) << j;
        }
        // The tolerance is relative to the volume. Both volumes carry a sign, so a mirror image
        // left wound inward would miss by twice the volume.
        EXPECT_NEAR(meshchecks::signedVolume(*left), meshchecks::signedVolume(*right),
                    1e-6 * meshchecks::signedVolume(*right));
        for (Mesh* m : {right.get(), left.get()}) {
            // Normals are recomputed on a second mesh so that those delivered with the model
            // remain for the comparison.
            Mesh recomputed(m, false, false);
            recomputed.need_normals(true);
            for (std::size_t i = 0; i < m->normals.size(); ++i)
                ASSERT_LT(dist(m->normals[i], recomputed.normals[i]), 1e-4f) << i;
        }
    }
}

TEST(CataloguePeriphery, HookIsTwelvePointsInThePlaneYZero) {
    MeshPtr hook(hookTemplatePoints());
    ASSERT_TRUE(hook);
    // Fatal, because front() and back() below need points to read.
    ASSERT_EQ(hook->vertices.size(), 12u);
    EXPECT_TRUE(hook->faces.empty());
    EXPECT_TRUE(hook->normals.empty());
    EXPECT_LT(dist(hook->vertices.front(), point(-1.67f, 0, -0.67f)), 1e-5f);
    EXPECT_LT(dist(hook->vertices.back(), point(1.12f, 0, -2.65f)), 1e-5f);
    point lo, hi;
    boxOf(*hook, lo, hi);
    // Lowest and highest y both being exactly 0 puts all twelve points in the plane.
    EXPECT_EQ(lo[1], 0.0f);
    EXPECT_EQ(hi[1], 0.0f);
    EXPECT_NEAR(lo[0], -2.07f, 1e-5f);
    EXPECT_NEAR(hi[0], 2.01f, 1e-5f);
    EXPECT_NEAR(hi[2], 2.36f, 1e-5f);
}

// The ring from its nine-point profile: between the radii, height 1, wound and lit outward whichever
// radius comes first.
TEST(CataloguePeriphery, RingLiesBetweenItsRadiiAndFacesOutwardInEitherOrder) {
    // The second row is the first with its radii exchanged; the last uses only 12 segments, where
    // the difference between a polygon and a true circle shows most.
    const struct {
        float a, b;
        int segments;
    } rows[] = {{1.125f, 2.0f, 60}, {2.0f, 1.125f, 60}, {1.125f, 2.15f, 60}, {0.5f, 3.0f, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + " " + std::to_string(row.b));
        MeshPtr ring(makeRingMesh(row.a, row.b, row.segments));
        ASSERT_TRUE(ring);
        const int s = row.segments;
        EXPECT_EQ(int(ring->vertices.size()), 9 * s);
        // Nine profile rows leave eight bands between them, each of s quads cut into two
        // triangles. With 60 segments that makes 540 vertices and 960 faces.
        EXPECT_EQ(int(ring->faces.size()), 2 * s * 8);
        ASSERT_EQ(ring->normals.size(), ring->vertices.size());
        const float inner = std::min(row.a, row.b), outer = std::max(row.a, row.b);
        for (const point& p : ring->vertices) {
            const float r = std::hypot(p[0], p[1]);
            ASSERT_GE(r, inner - 1e-5f);
            ASSERT_LE(r, outer + 1e-5f);
            ASSERT_GE(p[2], -0.5f);
            ASSERT_LE(p[2], 0.5f);
        }
        const float m = (inner + outer) / 2;
        // The profile runs up the outer wall, in over the top, down the inner wall and back along
        // the bottom. Its ninth point repeats the first, so the ring holds that row twice.
        // Vertices are stored row by row, which makes index j * s the point of row j at angle
        // zero.
        const point profile[9] = {{outer, 0, -0.5f}, {outer, 0, 0},    {outer, 0, 0.5f},
                                  {m, 0, 0.5f},      {inner, 0, 0.5f}, {inner, 0, 0},
                                  {inner, 0, -0.5f}, {m, 0, -0.5f},    {outer, 0, -0.5f}};
        for (int j = 0; j < 9; ++j)
            EXPECT_LT(dist(ring->vertices[std::size_t(j * s)], profile[j]), 1e-6f) << j;
        // Mid-height of the outer wall faces away from the axis, of the inner wall towards it.
        EXPECT_LT(dist(ring->normals[std::size_t(1 * s)], point(1, 0, 0)), 1e-3f);
        // Rows 1 and 5 have both profile neighbours on the same wall, so no top or bottom face
        // tilts their normals.
        EXPECT_LT(dist(ring->normals[std::size_t(5 * s)], point(-1, 0, 0)), 1e-3f);
        const double area = std::numbers::pi * (outer * outer - inner * inner);
        // The revolution is an inscribed polygon of s sides.
        const double polygon = s / (2 * std::numbers::pi) * std::sin(2 * std::numbers::pi / s);
        // The height is 1, so the area is also the volume of the round ring. The factor is the
        // share of a circle that an inscribed polygon covers: about 0.9982 for 60 sides and 0.9549
        // for 12, a gap far wider than the tolerance.
        EXPECT_NEAR(meshchecks::signedVolume(*ring), area * polygon, 1e-4 * area);
    }
    // Exchanging the radii must give the same vertices and faces in the same order, not merely an
    // equal shape.
    MeshPtr ordered(makeRingMesh(1.125f, 2.0f, 60)), swapped(makeRingMesh(2.0f, 1.125f, 60));
    EXPECT_EQ(ordered->vertices, swapped->vertices);
    EXPECT_EQ(ordered->faces, swapped->faces);
}

// The codes expected to have a glyph: 93 from '!' to '}', plus two symbols, 95 in all. Space and
// '~' sit just outside the range and are left out.
std::vector<char16_t> glyphKeys() {
    std::vector<char16_t> keys;
    for (char16_t c = 33; c <= 125; ++c)
        keys.push_back(c);
    keys.push_back(u'\u2122');
    keys.push_back(u'\u26A0');
    return keys;
}

TEST(CataloguePeriphery, EveryGlyphIsAClosedPrismOfTheFontsSize) {
    ASSERT_EQ(glyphKeys().size(), 95u);
    // Tracks the largest vertex count, so that the upper bound of 168 is shown to be reached and
    // not just respected.
    int largest = 0;
    for (char16_t c : glyphKeys()) {
        SCOPED_TRACE(int(c));
        MeshPtr g(characterMesh(c));
        ASSERT_TRUE(g);
        const int v = int(g->vertices.size()), f = int(g->faces.size());
        largest = std::max(largest, v);
        // The lower bounds, 8 vertices and 12 faces, are those of a plain box, which is what
        // glyphs such as '-' and 'I' have.
        EXPECT_GE(v, 8);
        EXPECT_LE(v, 168);
        EXPECT_GE(f, 12);
        EXPECT_LE(f, 336);
        EXPECT_EQ(g->normals.size(), g->vertices.size());
        EXPECT_EQ(topologyOf(*g).borderEdges, 0);
        EXPECT_GT(meshchecks::signedVolume(*g), 0.0);
        point lo, hi;
        boxOf(*g, lo, hi);
        // The depth along y is exact, from -0.75 to 0, while the x extents only have to be centred
        // on 0 within rounding.
        EXPECT_EQ(lo[1], -0.75f);
        EXPECT_EQ(hi[1], 0.0f);
        EXPECT_NEAR(lo[0] + hi[0], 0.0f, 1e-4f);
        EXPECT_LE(hi[0] - lo[0], 3.2f);
        EXPECT_GE(lo[2], -1.9f);
        EXPECT_LE(hi[2], 1.65f);
        const bool capital = c >= u'A' && c <= u'Z';
        // Q and J are exempt from the cap height check alone; the limits above apply to them as
        // well.
        if (capital && c != u'Q' && c != u'J') {
            EXPECT_NEAR(hi[2], 1.24f, 0.13f);  // "about": pointed and bevelled tops stop short
            EXPECT_NEAR(lo[2], -1.24f, 0.13f);
        }
    }
    EXPECT_EQ(largest, 168);
}

// What CGAL's booleans ask of an operand, checked by CGAL itself on the glyph as engraving scales it.
struct SolidCheck {
    int degenerateFaces = 0;
    std::vector<std::pair<int, int>> crossingFaces;
};

// Copies the scaled glyph into a CGAL surface and returns what CGAL finds there. A face the
// surface refuses is reported at once as a test failure and is missing from the later checks.
SolidCheck cgalCheck(const Mesh& glyph, float scale) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
    namespace PMP = CGAL::Polygon_mesh_processing;
    Surface s;
    // Vertices go into an empty surface in mesh order, so each gets its old index and the faces
    // below can use their corner numbers unchanged.
    for (const point& p : glyph.vertices) {
        const point q = p * scale;  // in floats, as a caller scales a mesh
        s.add_vertex(Kernel::Point_3(q[0], q[1], q[2]));
    }
    for (const Mesh::Face& f : glyph.faces) {
        // CGAL returns the null face instead of throwing when a face would make the surface
        // non-manifold, for example by using an edge twice in the same direction.
        const Surface::Face_index added =
            s.add_face(Surface::Vertex_index(f[0]), Surface::Vertex_index(f[1]), Surface::Vertex_index(f[2]));
        EXPECT_NE(added, Surface::null_face()) << "a face the surface cannot take";
    }
    SolidCheck check;
    for (Surface::Face_index f : s.faces())
        if (PMP::is_degenerate_triangle_face(f, s)) ++check.degenerateFaces;
    std::vector<std::pair<Surface::Face_index, Surface::Face_index>> pairs;
    PMP::self_intersections(s, std::back_inserter(pairs));
    for (const auto& [a, b] : pairs)
        check.crossingFaces.emplace_back(int(a), int(b));
    return check;
}

// The height of the flattest face over its longest side, as a share of that side: a face with its corners
// nearly on one line may turn over or lose its area once the mesh is scaled and rounded.
double flattestFace(const Mesh& m) {
    // No triangle exceeds about 0.866, the value of an equilateral one, so 1 is a neutral start.
    // It is also the result for a mesh without faces.
    double flattest = 1;
    for (const Mesh::Face& f : m.faces) {
        // Worked out in doubles, since the cross product of a very thin face in floats could be
        // mostly rounding error.
        const meshkernel::dpoint a(m.vertices[f[0]]), b(m.vertices[f[1]]), c(m.vertices[f[2]]);
        const double longest = std::max({len(b - a), len(c - b), len(a - c)});
        // The cross product's length is twice the area, that is longest side times height;
        // dividing by the side squared leaves height over side. A 3-4-5 triangle gives 12 / 25 =
        // 0.48, whatever its scale.
        flattest = std::min(flattest, len(cross(b - a, c - a)) / (longest * longest));
    }
    return flattest;
}

// Engraving cuts glyphs into models with booleans that refuse anything but a sound solid, at whatever
// size the text is set: every glyph at several sizes, the engraving's own 1.75 among them.
TEST(CataloguePeriphery, EveryGlyphIsASoundSolidAtEveryScale) {
    for (char16_t c : glyphKeys()) {
        SCOPED_TRACE(int(c));
        MeshPtr g(characterMesh(c));
        ASSERT_TRUE(g);
        EXPECT_EQ(meshchecks::borderEdges(*g), 0);  // closed, every edge wound once each way
        EXPECT_GT(meshchecks::signedVolume(*g), 0.0);
        // Checked once, ahead of the scales, because the ratio does not change with size.
        EXPECT_GT(flattestFace(*g), 1e-4);
        // Each scale rounds the coordinates anew, so a glyph that passes at 1 may still fold or
        // flatten at another size.
        for (float scale : {0.3f, 0.5f, 1.0f, 1.75f, 2.0f, 3.0f, 7.0f}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale);
            const SolidCheck check = cgalCheck(*g, scale);
            EXPECT_EQ(check.degenerateFaces, 0);
            // The streamed text is evaluated only when the expectation fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(check.crossingFaces.empty())
                << check.crossingFaces.size() << " crossing pairs, the first faces "
                << check.crossingFaces.front().first << " and " << check.crossingFaces.front().second;
        }
    }
}

TEST(CataloguePeriphery, GlyphsHaveTheirStatedCountsAndPieces) {
    // The columns must agree with each other: faces = 2 * vertices - 4 * (pieces - holes). For '8'
    // that is 184 + 4 = 188, and for the three-piece U+26A0 with one hole 92 - 8 = 84.
    const struct {
        char16_t code;
        int vertices, faces, pieces, holes;
    } rows[] = {
        {u'.', 32, 60, 1, 0},  {u'!', 40, 72, 2, 0},   {u'0', 66, 132, 1, 1},      {u'A', 22, 44, 1, 1},
        {u'g', 92, 184, 1, 1}, {u'@', 168, 336, 1, 1}, {u'\u2122', 96, 192, 1, 1}, {u'\u26A0', 46, 84, 3, 1},
        {u'-', 8, 12, 1, 0},   {u'I', 8, 12, 1, 0},    {u'l', 8, 12, 1, 0},        {u'|', 8, 12, 1, 0},
        {u'\'', 8, 12, 1, 0},  {u'/', 8, 12, 1, 0},    {u'`', 8, 12, 1, 0},        {u'[', 16, 28, 1, 0},
        {u'{', 16, 28, 1, 0},  {u']', 16, 28, 1, 0},   {u'}', 16, 28, 1, 0},       {u'8', 92, 188, 1, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.code));
        MeshPtr g(characterMesh(row.code));
        ASSERT_TRUE(g);
        EXPECT_EQ(int(g->vertices.size()), row.vertices);
        EXPECT_EQ(int(g->faces.size()), row.faces);
        const Topology t = topologyOf(*g);
        EXPECT_EQ(t.pieces, row.pieces);
        EXPECT_EQ(t.holes, row.holes);
    }
}

TEST(CataloguePeriphery, BracesShareTheirGlyphsAndOtherCodesHaveNone) {
    // The closing brace gives the very same vertices and faces as the closing bracket.
    MeshPtr close(characterMesh(u'}')), bracket(characterMesh(u']'));
    EXPECT_EQ(close->vertices, bracket->vertices);
    EXPECT_EQ(close->faces, bracket->faces);
    MeshPtr open(characterMesh(u'{')), square(characterMesh(u'['));
    EXPECT_EQ(open->vertices, square->vertices);
    // The opening pair shares its vertices only: the face lists must differ, so one cannot simply
    // stand in for the other as with the closing pair.
    EXPECT_NE(open->faces, square->faces);
    // Mostly codes at the edges of the set: 32 and '~' on either side of the range, 127 after it,
    // and the codes one past each of the two symbols. For a code without a glyph the result is
    // null, which callers have to test before use.
    for (char16_t c : {u' ', u'~', u'\u00E9', char16_t(0), char16_t(32), char16_t(127), u'\u2123', u'\u26A1'})
        EXPECT_EQ(characterMesh(c), nullptr) << int(c);
}

}  // namespace
