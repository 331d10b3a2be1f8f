// The band elements of a painted area on small grids: the split by the sign of the barycentre's x (x = 0
// to the left), the holes closed up to ten border vertices and not at eleven, the edge of a tiny patch
// left open, and the marks put back from a stored area.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "builders/bandelements.h"
#include "fixtures.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr int kCells = 8;
constexpr float kCell = 0.25f;

// Square patches of kCells x kCells cells of 0.25 (coordinates exact in binary), centred at the given x
// in the plane y = 0, appended to one mesh; every face selected.
Mesh patchesAt(const std::vector<float>& centres) {
    Mesh m;
    for (float cx : centres) {
        const int offset = int(m.vertices.size());
        const Mesh grid = fixtures::makeGrid(kCells);
        for (const point& v : grid.vertices)
            m.vertices.emplace_back(cx + (v[0] - 0.5f) * kCells * kCell, 0.0f,
                                    (v[1] - 0.5f) * kCells * kCell);
        for (Mesh::Face f : grid.faces)
            m.faces.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
    }
    m.face_selection.resize(m.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        m.face_selection.set(f);
    return m;
}

std::multiset<int> holeSizes(Mesh& m) {
    meshkernel::HoleFiller filler(&m);
    std::multiset<int> sizes;
    for (int i = 0; i < filler.holeCount(); ++i)
        sizes.insert(filler.holeSize(i));
    return sizes;
}

float meanX(const Mesh& m) {
    return m.barycenter()[0];
}

TEST(BandElements, ComponentsGoLeftUpToXZeroAndRightBeyond) {
    const int patchFaces = 2 * kCells * kCells;
    const struct {
        const char* what;
        std::vector<float> centres;
        int leftFaces, rightFaces;  // 0: no mesh on that side
    } cases[] = {{"both molars", {-6.0f, 6.0f}, patchFaces, patchFaces},
                 {"one exactly at x = 0 joins the left", {-6.0f, 0.0f, 6.0f}, 2 * patchFaces, patchFaces},
                 {"the right side alone", {6.0f}, 0, patchFaces},
                 {"two patches on one side merge", {4.0f, 8.0f}, 0, 2 * patchFaces}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh working = patchesAt(c.centres);
        const bands::AreaSides sides = bands::selectedAreaBySide(working);
        ASSERT_EQ(sides.left != nullptr, c.leftFaces > 0);
        ASSERT_EQ(sides.right != nullptr, c.rightFaces > 0);
        if (sides.left) {
            EXPECT_EQ(int(sides.left->faces.size()), c.leftFaces);
            EXPECT_LE(meanX(*sides.left), 0.0f);
            EXPECT_EQ(sides.left->vertex_faces.size(), sides.left->vertices.size());
        }
        if (sides.right) {
            EXPECT_EQ(int(sides.right->faces.size()), c.rightFaces);
            EXPECT_GT(meanX(*sides.right), 0.0f);
        }
    }
}

TEST(BandElements, NothingSelectedGivesNoSide) {
    Mesh working = patchesAt({-6.0f});
    working.deselectAllFaces();
    const bands::AreaSides sides = bands::selectedAreaBySide(working);
    EXPECT_EQ(sides.left, nullptr);
    EXPECT_EQ(sides.right, nullptr);
}

// A run of k consecutive triangles of a grid row left unpainted opens a hole of k + 2 border vertices.
void leaveOut(Mesh& working, int row, int firstCell, int triangles) {
    for (int t = 0; t < triangles; ++t) {
        const int cell = firstCell + t / 2;
        // makeGrid's cell gives (a, b, d) then (a, d, c); walking a row the faces alternate between the
        // second of a cell and the first of the next, each sharing an edge with the one before.
        const int face = 2 * (row * kCells + cell) + (t % 2 == 0 ? 1 : 0);
        working.face_selection.set(std::size_t(face), false);
    }
}

TEST(BandElements, HolesOfTenBorderVerticesCloseAndOfElevenStay) {
    Mesh working = patchesAt({-6.0f});
    leaveOut(working, 2, 1, 8);  // 10 border vertices
    leaveOut(working, 5, 1, 9);  // 11
    // The holes as painted, before the build: the patch's edge, 10 and 11.
    Mesh cut;
    cut.vertices = working.vertices;
    for (std::size_t f = 0; f < working.faces.size(); ++f)
        if (working.face_selection.test(f)) cut.faces.push_back(working.faces[f]);
    const std::multiset<int> before = holeSizes(cut);
    ASSERT_EQ(before.count(10), 1u);
    ASSERT_EQ(before.count(11), 1u);

    bands::AreaSides sides = bands::selectedAreaBySide(working);
    ASSERT_NE(sides.left, nullptr);
    const std::multiset<int> after = holeSizes(*sides.left);
    EXPECT_EQ(after.count(10), 0u);
    EXPECT_EQ(after.count(11), 1u);
    EXPECT_EQ(after.count(4 * kCells), 1u);  // the edge of the patch
    EXPECT_EQ(after.size(), 2u);
}

TEST(BandElements, ATinyPatchKeepsItsEdgeOpen) {
    // Two cells: its edge has 6 border vertices, fewer than a hole that would be closed.
    Mesh working = patchesAt({-6.0f});
    working.deselectAllFaces();
    for (std::size_t f : {0u, 1u, 2u, 3u})
        working.face_selection.set(f);
    const bands::AreaSides sides = bands::selectedAreaBySide(working);
    ASSERT_NE(sides.left, nullptr);
    EXPECT_EQ(sides.left->faces.size(), 4u);
    EXPECT_GT(meshchecks::borderEdges(*sides.left), 0);
}

TEST(BandElements, StoredAreaMarksTheNearestWorkingVerticesWithinATenth) {
    Mesh working = fixtures::makeGrid(4);
    const meshkernel::KDtree tree(working.vertices);
    Mesh area;
    area.vertices = {working.vertices[0], working.vertices[6] + point(0.05f, 0, 0),
                     working.vertices[12] + point(0, 0, 0.2f)};
    EXPECT_EQ(bands::markNearestVertices(working, tree, area, true), 2);
    EXPECT_EQ(working.vertex_selection.size(), working.vertices.size());
    EXPECT_TRUE(working.vertex_selection.test(0));
    EXPECT_TRUE(working.vertex_selection.test(6));
    EXPECT_FALSE(working.vertex_selection.test(12));
    EXPECT_EQ(working.vertex_selection.count(), 2u);
    working.vertex_selection.set(3);
    EXPECT_EQ(bands::markNearestVertices(working, tree, area, false), 2);
    EXPECT_EQ(working.vertex_selection.count(), 1u);
    EXPECT_TRUE(working.vertex_selection.test(3));
}

}  // namespace
