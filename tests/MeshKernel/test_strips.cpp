// Building, unpacking and re-encoding triangle strips; triangulating range grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::faceSet;
using fixtures::makeMesh;
using fixtures::makeRangeGrid;
using fixtures::stripTriangles;

namespace {

using Faces = std::vector<Mesh::Face>;

// True when the list is a sequence of whole count-prefixed strips.
bool wellFormed(const std::vector<int>& strips) {
    std::size_t i = 0;
    while (i < strips.size()) {
        if (strips[i] < 3) return false;
        i += std::size_t(strips[i]) + 1;
    }
    return i == strips.size();
}

// Three faces on the edge 0-1, two of them running it the same way.
Mesh makeFin() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
                    {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
}

// Two triangles sharing the edge 1-2 but running it the same way.
Mesh makeInconsistent() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 2, 3}});
}

}  // namespace

TEST(Strips, SingleFaceIsOneStrip) {
    Mesh m = fixtures::makeTriangle();
    std::string out = kernelMessages([&] { m.buildTriangleStrips(); });
    EXPECT_EQ(m.tristrips, (std::vector<int>{3, 0, 1, 2}));
    EXPECT_NE(out.find("Building triangle strips... "), std::string::npos);
    EXPECT_NE(out.find("Done.\n  1 strips (Avg. length 1.0)\n"), std::string::npos);
}

TEST(Strips, TwoFacesMakeOneStripOfFourVertices) {
    Mesh m = fixtures::makeTwoTriangles();
    m.buildTriangleStrips();
    ASSERT_EQ(m.tristrips.size(), 5u);
    EXPECT_EQ(m.tristrips[0], 4);
    EXPECT_EQ(faceSet(stripTriangles(m.tristrips)), faceSet(m.faces));
}

// Unpacking the built strips gives back every face exactly once with its orientation.
TEST(Strips, BuildThenUnpackKeepsEveryFace) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
    };
    const Case cases[] = {
        {"tetrahedron", fixtures::makeTetrahedron},
        {"cube", fixtures::makeCube},
        {"grid", [] { return fixtures::makeGrid(7); }},
        {"sphere", [] { return fixtures::makeSphere(2); }},
        {"inconsistent", makeInconsistent},
        {"fin", makeFin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = c.make();
        m.buildTriangleStrips();
        ASSERT_TRUE(wellFormed(m.tristrips));
        Mesh unpacked = m;
        unpacked.faces.clear();
        unpacked.unpackTriangleStrips();
        EXPECT_EQ(faceSet(unpacked.faces), faceSet(m.faces));
    }
}

TEST(Strips, StripsOfAGridAreLong) {
    Mesh m = fixtures::makeGrid(10);
    m.buildTriangleStrips();
    // c + 1 entries carry c - 2 triangles.
    const std::size_t strips = (m.tristrips.size() - m.faces.size()) / 3;
    EXPECT_LE(strips, m.faces.size() / 4);
}

// The across-edge map is a cache; one left over from other faces must not put wrong triangles in strips.
TEST(Strips, StaleAcrossEdgeMapGivesNoWrongTriangles) {
    Mesh reordered = fixtures::makeSphere(1);
    reordered.need_across_edge();
    std::reverse(reordered.faces.begin(), reordered.faces.end());  // the map now names other faces
    reordered.buildTriangleStrips();
    EXPECT_EQ(faceSet(stripTriangles(reordered.tristrips)), faceSet(reordered.faces));

    Mesh shrunk = fixtures::makeCube();
    shrunk.need_across_edge();
    shrunk.faces.resize(5);  // a map of 12 faces for 5
    shrunk.buildTriangleStrips();
    EXPECT_EQ(faceSet(stripTriangles(shrunk.tristrips)), faceSet(shrunk.faces));
    EXPECT_EQ(shrunk.across_edge.size(), 5u);
}

TEST(Strips, BuildLeavesExistingStripsAndFacelessMeshes) {
    Mesh m = fixtures::makeTwoTriangles();
    m.tristrips = {3, 0, 1, 2};
    m.buildTriangleStrips();
    EXPECT_EQ(m.tristrips, (std::vector<int>{3, 0, 1, 2}));

    Mesh cloud = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    std::string out = kernelMessages([&] { cloud.buildTriangleStrips(); });
    EXPECT_TRUE(cloud.tristrips.empty());
    EXPECT_EQ(out, "");
}

TEST(Strips, FacesNamingNoVertexJoinNoStrip) {
    Mesh m = fixtures::makeTwoTriangles();
    m.faces.push_back({1, 3, 9});
    m.faces.push_back({-1, 0, 1});
    m.buildTriangleStrips();
    EXPECT_EQ(faceSet(stripTriangles(m.tristrips)), faceSet({{0, 1, 2}, {2, 1, 3}}));
}

TEST(Strips, UnpackAlternatesOrientation) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {});
    m.tristrips = {4, 0, 1, 2, 3};
    std::string out = kernelMessages([&] { m.unpackTriangleStrips(); });
    EXPECT_EQ(m.faces, (Faces{{0, 1, 2}, {2, 1, 3}}));
    EXPECT_EQ(m.tristrips, (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(out, "Unpacking triangle strips... Done.\n  2 triangles\n");

    // A mesh that has faces is not unpacked.
    m.tristrips = {3, 1, 3, 2};
    out = kernelMessages([&] { m.unpackTriangleStrips(); });
    EXPECT_EQ(m.faces, (Faces{{0, 1, 2}, {2, 1, 3}}));
    EXPECT_EQ(out, "");
}

// Strips read from files may lie: nothing is read past the list or the vertices.
TEST(Strips, UnpackSkipsWhatNamesNothing) {
    struct Case {
        const char* name;
        std::vector<int> strips;
        Faces faces;
        bool malformed;
    };
    const Case cases[] = {
        {"count past the end", {3, 0, 1, 2, 9, 0, 1}, {{0, 1, 2}}, true},
        {"negative count", {-4, 0, 1, 2}, {}, true},
        {"indices out of range", {6, 7, 0, 1, 2, 3, 9}, {{1, 0, 2}, {1, 2, 3}}, false},
        {"short strips", {2, 0, 1, 0, 3, 1, 2, 3}, {{1, 2, 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {});
        m.tristrips = c.strips;
        std::string out = kernelMessages([&] { m.unpackTriangleStrips(); });
        EXPECT_EQ(m.faces, c.faces);
        EXPECT_EQ(out.find("Triangle strips malformed") != std::string::npos, c.malformed);
    }
}

TEST(Strips, ConvertBetweenEncodings) {
    struct Case {
        const char* name;
        std::vector<int> list;
        int mode;
        std::vector<int> expected;
    };
    const std::vector<int> prefixed = {3, 0, 1, 2, 3, 2, 1, 3};
    const std::vector<int> terminated = {0, 1, 2, -1, 2, 1, 3, -1};
    const Case cases[] = {
        {"to terminated", prefixed, 1, terminated},
        {"to prefixed", terminated, 0, prefixed},
        {"already terminated", terminated, 1, terminated},
        {"already prefixed", prefixed, 0, prefixed},
        {"empty", {}, 1, {}},
        {"empty strip", {0, 1, 2, -1, -1}, 0, {3, 0, 1, 2, 0}},
        {"count past the end", {3, 0, 1, 2, 5, 1}, 1, {0, 1, 2, -1}},
        {"unknown mode", prefixed, 2, prefixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        m.tristrips = c.list;
        kernelMessages([&] { m.convertStrips(c.mode); });
        EXPECT_EQ(m.tristrips, c.expected);
    }
}

TEST(Grid, FourValidCellsSplitAlongTheShorterDiagonal) {
    // Unit square: equal diagonals, split along lr-ul.
    Mesh square = makeRangeGrid(2, 2);
    std::string out = kernelMessages([&] { square.triangulateGrid(false); });
    EXPECT_EQ(square.faces, (Faces{{0, 1, 2}, {1, 3, 2}}));
    EXPECT_EQ(out, "Triangulating... 2 faces.\n  ");

    // ur pulled towards ll makes ll-ur the shorter diagonal.
    Mesh skewed = makeRangeGrid(2, 2);
    skewed.vertices[3] = point(1.6f, 1.6f, 2.0f);
    skewed.triangulateGrid(false);
    EXPECT_EQ(skewed.faces, (Faces{{0, 1, 3}, {0, 3, 2}}));
}

TEST(Grid, ThreeValidCellsMakeOneFace) {
    struct Case {
        int missing;  // cell index: 0 ll, 1 lr, 2 ul, 3 ur
        Mesh::Face face;
    };
    const Case cases[] = {{3, {0, 1, 2}}, {2, {0, 1, 3}}, {1, {0, 3, 2}}, {0, {1, 3, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Mesh m = makeRangeGrid(2, 2);
        m.range_grid[std::size_t(c.missing)] = -1;
        m.triangulateGrid(false);
        EXPECT_EQ(m.faces, Faces{c.face});
        // Rows run along +y and columns along +x: every face looks up +z.
        EXPECT_GT(m.faceNormal(0)[2], 0.99f);
    }
}

TEST(Grid, UnusableCellsBecomeEmpty) {
    Mesh m = makeRangeGrid(3, 2);
    m.vertices[4] = point(0, 0, 0);  // the scanner's "no return"
    m.range_grid[0] = 17;            // no such vertex
    m.range_grid[2] = -5;
    m.triangulateGrid(false);
    EXPECT_EQ(m.range_grid, (std::vector<int>{-1, 1, -1, 3, -1, 5}));
    EXPECT_TRUE(m.faces.empty());
}

TEST(Grid, FacesAreAppendedAfterExistingOnes) {
    Mesh m = makeRangeGrid(4, 3);
    m.faces.push_back({0, 1, 4});
    m.need_vertex_neighbors();
    m.need_across_edge();
    m.corner_areas.assign(1, point(1, 1, 1));
    m.point_areas.assign(12, 1.0f);
    m.triangulateGrid(false);
    ASSERT_EQ(m.faces.size(), 13u);
    EXPECT_EQ(m.faces[0], Mesh::Face(0, 1, 4));
    EXPECT_EQ(m.faces[1], Mesh::Face(0, 1, 4));  // the first block of the grid
    // The caches of the single face are gone, so that the need_ operations build them for all faces.
    EXPECT_TRUE(m.vertex_neighbors.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_TRUE(m.point_areas.empty());
}

// Dimensions that do not describe the cells (no grid at all is -1 by -1) read no cell.
TEST(Grid, DimensionsThatDoNotFitMakeNoFaces) {
    struct Case {
        const char* name;
        int cols, rows;
        std::size_t cells;
        bool reported;
    };
    const Case cases[] = {
        {"no grid", -1, -1, 0, false},    {"negative both", -2, -3, 6, true},
        {"too few cells", 3, 3, 6, true}, {"too many cells", 2, 2, 6, true},
        {"zero columns", 0, 5, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = makeRangeGrid(3, 2);
        m.range_grid.resize(c.cells);
        m.range_grid_cols = c.cols;
        m.range_grid_rows = c.rows;
        std::string out = kernelMessages([&] { m.triangulateGrid(true); });
        EXPECT_TRUE(m.faces.empty());
        EXPECT_EQ(out.find("does not match") != std::string::npos, c.reported);
        EXPECT_NE(out.find("0 faces.\n"), std::string::npos);
    }
}

// A scan grid of unit spacing (edges 1, diagonals about 1.4) with two extra faces of edges far longer
// than four median edge lengths.
TEST(Grid, RemoveLongErasesOnlyLongSlivers) {
    Mesh m = makeRangeGrid(8, 8);
    const int base = int(m.vertices.size());
    // Squared edge lengths 1, 101, 102: a sliver (q about 0.99).
    m.vertices.insert(m.vertices.end(), {{100, 0, 0}, {101, 0, 0}, {101, std::sqrt(101.0f), 0}});
    // Equilateral with side 12: q = 0.25.
    m.vertices.insert(m.vertices.end(), {{200, 0, 0}, {212, 0, 0}, {206, 6 * std::sqrt(3.0f), 0}});
    m.faces = {{base, base + 1, base + 2}, {base + 3, base + 4, base + 5}};
    m.triangulateGrid(true);
    ASSERT_EQ(m.faces.size(), 1u + 2u * 7u * 7u);
    EXPECT_EQ(m.faces[0], Mesh::Face(base + 3, base + 4, base + 5));
}

TEST(Grid, RemoveLongKeepsShortFaces) {
    Mesh m = makeRangeGrid(6, 6);
    m.triangulateGrid(true);
    EXPECT_EQ(m.faces.size(), 2u * 5u * 5u);
}
