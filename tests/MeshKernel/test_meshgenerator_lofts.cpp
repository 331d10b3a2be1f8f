/*
 * Checks the sweeping and lofting builders: extrusion of an outline to a plane, bands between
 * rings, growth of a mesh from its border loop, and point grids. Most case tables pair an input
 * with either a null result or exact counts, and a null case ends before the mesh is read. A
 * closed band of n points counts 2 * n triangles, an open one 2 * (n - 1), and the expected face
 * counts build on that. extendFromLoop changes the caller's mesh in place and returns that same
 * pointer, so its result must not go into a MeshPtr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::MeshGenerator;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;
using Rings = std::vector<std::vector<point>>;

const MeshGenerator gen;

const std::vector<point> kSquare = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};

void expectFinite(const Mesh& m) {
    for (const point& p : m.vertices)
        for (int a = 0; a < 3; ++a)
            ASSERT_TRUE(std::isfinite(p[a]));
}

TEST(MeshGeneratorExtrude, SquareTowardsAPlaneWithAnEarClippedCap) {
    point dir(0, 0, 5);
    // Starts true, so the later check shows that extrude itself writes the flag.
    bool lost = true;
    MeshPtr m(gen.extrude(point(0, 0, 0), dir, kSquare, lost, 3, true, true, -1.0f, 0.0f, -1.0f));
    ASSERT_TRUE(m);
    EXPECT_EQ(dir, point(0, 0, 1));  // the caller's direction is normalised in place
    EXPECT_FALSE(lost);
    ASSERT_EQ(m->vertices.size(), 12u);
    // The outline is the first ring and the third lies on the plane through the origin, so z falls
    // from 1 to 0 in steps of 0.5.
    const float z[3] = {1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(m->vertices[i][2], z[i / 4]) << i;
    // 8 closed side triangles per ring pair and a cap of 2 over the last ring.
    ASSERT_EQ(m->faces.size(), 18u);
    // Faces 16 and 17 are the cap. Corners from 8 on belong to the last ring, so this cap adds no
    // vertices.
    for (int f = 16; f < 18; ++f)
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(m->faces[f][c], 8);
    // One consistent orientation; only the first ring stays open.
    EXPECT_EQ(meshchecks::borderEdges(*m), 4);
}

TEST(MeshGeneratorExtrude, DegenerateInputs) {
    struct Case {
        std::string what;
        point dir;
        std::vector<point> outline;
        int rings;
        bool null;
        std::size_t vertices, faces;
    };
    // Lies in the plane x = 1, square to the +x fallback direction; kSquare would be swept edge-on
    // by it.
    const std::vector<point> yzSquare = {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}};
    for (const Case& c :
         std::vector<Case>{{"no ring", {0, 0, 1}, kSquare, 0, true, 0, 0},
                           {"one outline point", {0, 0, 1}, {point(0, 0, 1)}, 3, true, 0, 0},
                           {"one ring: the loop and its cap", {0, 0, 1}, kSquare, 1, false, 4, 2},
                           {"zero direction is +x", {0, 0, 0}, yzSquare, 2, false, 8, 10}}) {
        SCOPED_TRACE(c.what);
        // A copy, because extrude writes to the direction and c is const.
        point dir = c.dir;
        bool lost = false;
        MeshPtr m(gen.extrude(point(0, 0, 0), dir, c.outline, lost, c.rings, true, true, -1.0f, 0.0f, -1.0f));
        ASSERT_EQ(!m, c.null);
        if (!m) continue;
        expectFinite(*m);
        EXPECT_EQ(m->vertices.size(), c.vertices);
        EXPECT_EQ(m->faces.size(), c.faces);
    }
    point zero(0, 0, 0);
    bool lost = false;
    MeshPtr m(gen.extrude(point(0, 0, 0), zero, yzSquare, lost, 2, true, false, -1.0f, 0.0f, -1.0f));
    // The fallback direction is written back to the caller, and the second ring, vertices 4 to 7,
    // lands on the plane x = 0.
    EXPECT_EQ(zero, point(1, 0, 0));
    for (int i = 4; i < 8; ++i)
        EXPECT_FLOAT_EQ(m->vertices[i][0], 0.0f);
}

TEST(MeshGeneratorExtrude, SelfCrossingOutlineReportsLostPointsAndRegularCapsAppend) {
    // A bow tie: its largest loop holds only some of the outline's points.
    const std::vector<point> bowTie = {{0, 0, 1}, {2, 2, 1}, {2, 0, 1}, {0, 2, 1}};
    point dir(0, 0, 1);
    bool lost = false;
    MeshPtr tie(gen.extrude(point(0, 0, 0), dir, bowTie, lost, 3, true, false, -1.0f, 0.0f, -1.0f));
    ASSERT_TRUE(tie);
    // The outline crosses itself at (1, 1). Lost points are reported through the flag while a mesh
    // still comes back, so a non-null result alone does not mean the whole outline was used.
    EXPECT_TRUE(lost);

    // The eighth argument, 0.25 in place of -1, brings the regular cap. The sides alone give 12
    // vertices and 16 faces, so anything above that is the cap's.
    MeshPtr capped(gen.extrude(point(0, 0, 0), dir, kSquare, lost, 3, true, true, 0.25f, 0.0f, -1.0f));
    ASSERT_TRUE(capped);
    EXPECT_GT(capped->vertices.size(), 12u);  // the regular cap brings its own vertices
    EXPECT_GT(capped->faces.size(), 16u);
}

Rings ringsOf(int count, int points) {
    Rings r;
    for (int c = 0; c < count; ++c) {
        r.emplace_back();
        for (int i = 0; i < points; ++i) {
            const float a = 6.2831855f * i / points;
            r.back().emplace_back(std::cos(a), std::sin(a), float(c));
        }
    }
    return r;
}

TEST(MeshGeneratorLoft, RingBands) {
    struct Case {
        std::string what;
        Rings rings;
        bool closed;
        bool null;
        std::size_t vertices, faces;
    };
    // The first ring sets the points per band, here 4. Two extra points on a later ring are
    // ignored, giving 8 vertices and not 10; one point too few, even on the third ring, refuses
    // the whole loft.
    Rings longer = ringsOf(2, 4);
    longer[1].push_back(point(9, 9, 9));
    longer[1].push_back(point(8, 8, 8));
    Rings shorter = ringsOf(3, 4);
    shorter[2].pop_back();
    for (const Case& c : std::vector<Case>{{"closed", ringsOf(2, 4), true, false, 8, 8},
                                           {"open", ringsOf(2, 4), false, false, 8, 6},
                                           {"later ring longer: first m points", longer, true, false, 8, 8},
                                           {"later ring shorter", shorter, true, true, 0, 0},
                                           {"one ring", ringsOf(1, 4), true, true, 0, 0}}) {
        SCOPED_TRACE(c.what);
        MeshPtr m(gen.loftRings(c.rings, c.closed));
        ASSERT_EQ(!m, c.null);
        if (!m) continue;
        EXPECT_EQ(m->vertices.size(), c.vertices);
        EXPECT_EQ(m->faces.size(), c.faces);
        EXPECT_EQ(meshchecks::borderEdges(*m), 8);  // two rings of 4, or 3 + 3 + 2 ends when open
    }
}

// A unit square in z = 0 of two triangles facing +z, its border loop 0-1-2-3.
Mesh square() {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.faces = {{0, 1, 2}, {0, 2, 3}};
    m.need_vertex_neighbors();
    return m;
}

TEST(MeshGeneratorLoft, ExtendFromLoop) {
    Mesh m = square();
    const Rings up = {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                      {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}};
    // The loop's own vertices serve as the base ring: 4 + 2 * 4 = 12 vertices, and two bands of 8
    // faces join the 2 already there. This closes the old border, leaving the 4 edges of the top
    // ring open.
    ASSERT_EQ(gen.extendFromLoop(&m, {0, 1, 2, 3}, up, true), &m);
    EXPECT_EQ(m.vertices.size(), 12u);
    EXPECT_EQ(m.faces.size(), 2u + 16u);
    EXPECT_EQ(m.normals.size(), 12u);
    EXPECT_TRUE(m.vertex_neighbors.empty());  // dropped with the change, rebuilt on demand
    EXPECT_EQ(meshchecks::borderEdges(m), 4);

    struct Case {
        std::string what;
        std::vector<int> loop;
        Rings rings;
    };
    Rings shortRing = up;
    shortRing[1].pop_back();
    for (const Case& c : std::vector<Case>{{"no rings", {0, 1, 2, 3}, {}},
                                           {"loop shorter than the ring", {0, 1, 2}, up},
                                           {"loop longer than the ring", {0, 1, 2, 3, 0}, up},
                                           {"index beyond the mesh", {0, 1, 2, 7}, up},
                                           {"negative index", {0, -1, 2, 3}, up},
                                           {"later ring short", {0, 1, 2, 3}, shortRing}}) {
        // A fresh mesh for each case: refusal has to come before any change, so the counts stay at
        // 4 and 2 even when the short ring is the last one.
        Mesh s = square();
        EXPECT_EQ(gen.extendFromLoop(&s, c.loop, c.rings, true), nullptr) << c.what;
        EXPECT_EQ(s.vertices.size(), 4u) << c.what;
        EXPECT_EQ(s.faces.size(), 2u) << c.what;
    }
}

TEST(MeshGeneratorLoft, LoftsAndGrids) {
    const std::vector<point> a = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, b = {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}};
    MeshPtr one(gen.loft(a, b, false, 1));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->vertices.size(), 9u);
    // The last argument inserts one row halfway, and vertex 4 is the middle of that row, at z = 1.
    // Two bands of 2 quads give 8 faces.
    EXPECT_EQ(one->vertices[4], point(1, 0, 1));
    EXPECT_EQ(one->faces.size(), 8u);

    MeshPtr same(gen.loft(a, a, true, 0));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->faces.empty());  // the weld merges the coinciding rows
    EXPECT_FALSE(gen.loft(a, {point(0, 0, 0)}, true, 0));

    struct Case {
        std::string what;
        int columns, rows;
        bool closed;
        bool null;
        std::size_t faces;
    };
    std::vector<point> six;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            six.emplace_back(float(c), 0.0f, float(r));
    // A product equal to the point count is not enough: -3 * -2 is 6 and is still refused. One
    // column is accepted but spans no quad, so that mesh has no faces.
    for (const Case& c : std::vector<Case>{{"3 x 2 open", 3, 2, false, false, 4},
                                           {"3 x 2 closed", 3, 2, true, false, 6},
                                           {"1 column", 1, 6, true, false, 0},
                                           {"count mismatch", 4, 2, true, true, 0},
                                           {"negative size", -3, -2, true, true, 0}}) {
        SCOPED_TRACE(c.what);
        MeshPtr m(gen.grid(six, c.columns, c.rows, c.closed));
        ASSERT_EQ(!m, c.null);
        if (m) {
            EXPECT_EQ(m->faces.size(), c.faces);
        }
    }
}

}  // namespace
