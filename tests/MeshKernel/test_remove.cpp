// Removing faces and vertices and renumbering vertices, with every array and cache kept consistent.
#include <gtest/gtest.h>

#include <string>

#include "MeshKernel/mesh_remove.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::faceSet;
using fixtures::makeMesh;
using fixtures::stripTriangles;

namespace {

using Faces = std::vector<Mesh::Face>;
using Points = std::vector<point>;

// Builds a mask of n bits with the listed positions set. The positions must be below n, but n
// itself need not match the mesh, which some tests use on purpose.
BitList bits(std::size_t n, std::initializer_list<std::size_t> set) {
    BitList b(n);
    for (std::size_t i : set)
        b.set(i);
    return b;
}

// Compares the arrays a refused or empty operation must leave alone. Caches, flags and curvature
// data are not covered, so a test that cares about them has to compare them itself.
void expectSameGeometry(const Mesh& a, const Mesh& b) {
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.tristrips, b.tristrips);
    EXPECT_EQ(a.range_grid, b.range_grid);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.colors, b.colors);
}

}  // namespace

// Survivors close up without changing their relative order, so old face 2 becomes face 1 and old
// face 10 becomes face 8.
TEST(EraseFaces, KeepsTheOrderOfTheRest) {
    Mesh m = fixtures::makeCube();
    m.normals.assign(8, point(0, 0, 1));
    m.need_bounding_box();
    m.need_bounding_sphere();
    m.buildEdgeList(false);
    m.deselectAll();
    m.face_selection.set(1);
    m.buildTriangleStrips();
    // The copy is taken after the whole setup, so that the edges, normals and selection compared
    // at the end are the ones present just before the call.
    const Mesh before = m;

    std::string out = kernelMessages([&] { erase_faces(&m, bits(12, {1, 3, 11})); });
    EXPECT_NE(out.find("Removing faces... 3 faces removed... Done.\n"), std::string::npos);
    Faces expected;
    for (int i : {0, 2, 4, 5, 6, 7, 8, 9, 10})
        expected.push_back(before.faces[i]);
    // The expected list is built from the old faces by index, so this checks corner order within a
    // face as well as the order of the faces.
    EXPECT_EQ(m.faces, expected);
    // The strips that existed are rebuilt from the remaining faces.
    EXPECT_EQ(faceSet(stripTriangles(m.tristrips)), faceSet(m.faces));
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
    EXPECT_TRUE(m.vertex_neighbors.empty());
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_EQ(m.vertices, before.vertices);
    EXPECT_EQ(m.normals, before.normals);
    // Edges and the face selection are carried over as they were, not renumbered. Bit 1 was set
    // for a face that is now gone, and after the call that position holds old face 2.
    EXPECT_EQ(m.edges.size(), before.edges.size());
    EXPECT_EQ(m.face_selection, before.face_selection);
}

// An empty mask takes an early way out that differs from a real removal: the strips are emptied
// rather than rebuilt, and the bounding box stays valid because the geometry is the same.
TEST(EraseFaces, NothingMarkedStillEmptiesTheCaches) {
    Mesh m = fixtures::makeTwoTriangles();
    m.need_vertex_neighbors();
    m.need_across_edge();
    m.corner_areas.assign(2, point(1, 1, 1));
    m.point_areas.assign(4, 1.0f);
    // Strips are stored as a length followed by that many vertex numbers. This is one strip of
    // four vertices, giving the triangles 0, 1, 2 and 2, 1, 3.
    m.tristrips = {4, 0, 1, 2, 3};
    m.need_bounding_box();

    std::string out = kernelMessages([&] { erase_faces(&m, BitList(2)); });
    EXPECT_EQ(out, "Removing faces... None removed.\n");
    EXPECT_EQ(m.faces.size(), 2u);
    EXPECT_TRUE(m.vertex_neighbors.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.tristrips.empty());
    EXPECT_TRUE(m.bounding_box.valid);
}

TEST(EraseFaces, BitsBeyondTheMaskCountAsClear) {
    Mesh m = fixtures::makeCube();
    // The mask has two bits for twelve faces. Faces 2 to 11 lie past its end and have to be kept,
    // without reading beyond the mask, so 11 faces remain and old face 1 moves to the front.
    erase_faces(&m, bits(2, {0}));
    EXPECT_EQ(m.faces.size(), 11u);
    EXPECT_EQ(m.faces[0], fixtures::makeCube().faces[1]);

    // A null mesh must be accepted without a crash.
    erase_faces(nullptr, bits(1, {0}));
    Mesh cloud = makeMesh({{1, 2, 3}}, {});
    // With no faces there is nothing to work on, and even the progress line is left out, although
    // a bit is set.
    std::string out = kernelMessages([&] { erase_faces(&cloud, bits(1, {0})); });
    EXPECT_EQ(out, "");
}

// Once the last face is gone the mesh counts as a point cloud. Removing unused vertices must then
// do nothing, or it would delete all four points, as no face refers to them any more.
TEST(EraseFaces, AllFacesGoneLeavesNothingForUnusedVertices) {
    Mesh m = fixtures::makeTetrahedron();
    m.need_bounding_box();
    erase_faces(&m, bits(4, {0, 1, 2, 3}));
    EXPECT_TRUE(m.faces.empty());
    EXPECT_FALSE(m.bounding_box.valid);
    std::string out = kernelMessages([&] { erase_unused_vertices(&m); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(m.vertices.size(), 4u);
}

// A face can't outlive one of its corners, so removing vertex 1 takes the triangle with it, while
// old vertex 2 moves down to index 1. The message counts vertices and does not mention the lost
// face.
TEST(EraseVertices, RemovingACornerDropsItsFace) {
    Mesh m = fixtures::makeTriangle();
    std::string out = kernelMessages([&] { erase_vertices(&m, bits(3, {1})); });
    EXPECT_EQ(out, "Removing vertices... 1 vertices removed... Done.\n");
    EXPECT_EQ(m.vertices, (Points{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_TRUE(m.faces.empty());
}

TEST(EraseVertices, NothingMarkedChangesNothing) {
    Mesh m = fixtures::makeTwoTriangles();
    m.need_vertex_faces();
    const Mesh before = m;
    // A default mask has no bits at all, which must read as nothing marked, whatever the number of
    // vertices.
    std::string out = kernelMessages([&] { erase_vertices(&m, BitList()); });
    EXPECT_EQ(out, "Removing vertices... None removed.\n");
    expectSameGeometry(m, before);
    // Unlike erase_faces with an empty mask, this call leaves an existing cache in place.
    EXPECT_EQ(m.vertex_faces, before.vertex_faces);

    Mesh empty;
    // A mesh without vertices returns silently, even with a bit set in the mask.
    out = kernelMessages([&] { erase_vertices(&empty, bits(1, {0})); });
    EXPECT_EQ(out, "");
}

// Vertices 1 and 4 are in no face. The others are renumbered 0 to 0, 2 to 1, 3 to 2 and 5 to 3, so
// face 3, 2, 5 becomes 2, 1, 3. A face with an index outside the vertex array is dropped and must
// not be used to look anything up.
TEST(EraseVertices, UnusedVerticesGoAndFacesAreRenumbered) {
    Mesh m = makeMesh({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {8, 8, 8}, {1, 1, 0}},
                      {{0, 2, 3}, {3, 2, 5}, {7, 0, 2}});  // the last face names no vertex 7
    m.colors = {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.2f, 0.0f, 0.0f},
                {0.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.0f, 0.0f}};
    erase_unused_vertices(&m);
    EXPECT_EQ(m.vertices, (Points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(m.faces, (Faces{{0, 1, 2}, {2, 1, 3}}));
    ASSERT_EQ(m.colors.size(), 4u);
    // The colour of old vertex 5 has to arrive at index 3 together with its position.
    EXPECT_EQ(m.colors[3], Color(0.5f, 0.0f, 0.0f));
}

// A table holds one entry per present vertex: its new index, or -1 to remove it. With four
// vertices the highest index accepted is 3, so 4 is refused as well as the huge value, which would
// otherwise ask for a giant array.
TEST(RemapVerts, RefusesABadTable) {
    struct Case {
        const char* name;
        std::vector<int> table;
        const char* message;
    };
    const Case cases[] = {
        {"too short", {0, 1, 2}, "remap_verts called with wrong table size!\n"},
        {"too long", {0, 1, 2, 3, 4}, "remap_verts called with wrong table size!\n"},
        {"index beyond the count",
         {0, 1, 2, 4},
         "remap_verts called with a new index of 4 for 4 vertices!\n"},
        {"huge index",
         {-1, 0, 1, 1 << 30},
         "remap_verts called with a new index of 1073741824 for 4 vertices!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = fixtures::makeTwoTriangles();
        m.normals.assign(4, point(0, 0, 1));
        const Mesh before = m;
        std::string out = kernelMessages([&] { remap_verts(&m, c.table); });
        EXPECT_EQ(out, c.message);
        // The table has to be checked in full before the first change: in the last two cases the
        // bad entry comes at the end, after entries that are fine by themselves.
        expectSameGeometry(m, before);
    }
}

// Removing all vertices clears the geometry and the grid, but what belongs to the mesh as a whole,
// such as its frame and texture path, must survive. Resetting the entire object would lose it.
TEST(RemapVerts, RemovingEveryVertexKeepsTheFrame) {
    Mesh m = fixtures::makeCube();
    m.texture_path = "skin.png";
    m.setFrame({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    m.range_grid = {0, 1, 2, 3};
    m.range_grid_cols = m.range_grid_rows = 2;
    remap_verts(&m, std::vector<int>(8, -1));
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.faces.empty());
    EXPECT_TRUE(m.range_grid.empty());
    // A column count of -1 marks the grid as absent, in step with the emptied array.
    EXPECT_EQ(m.range_grid_cols, -1);
    EXPECT_EQ(m.texture_path, "skin.png");
    EXPECT_EQ(m.frame_origin, point(1, 2, 3));
    EXPECT_EQ(m.reference_point, point(4, 5, 6));
    EXPECT_EQ(m.frame_axis_z, point(1, 0, 0));
}

// The table maps old index to new, so vertices 0 and 1 trade places. Each array needs its old
// values until both are moved: writing old entry 0 into slot 1 first would destroy old entry 1.
// The faces change their numbers and still span the same positions.
TEST(RemapVerts, SwapMovesEveryAttribute) {
    Mesh m = fixtures::makeTwoTriangles();
    m.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    m.colors = {{0.1f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}};
    remap_verts(&m, {1, 0, 2, 3});
    EXPECT_EQ(m.vertices, (Points{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    EXPECT_EQ(m.normals, (Points{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}}));
    EXPECT_EQ(m.colors[0], Color(0.2f, 0.0f, 0.0f));
    EXPECT_EQ(m.colors[1], Color(0.1f, 0.0f, 0.0f));
    EXPECT_EQ(m.faces, (Faces{{1, 0, 2}, {2, 0, 3}}));
}

// Each per-vertex array follows the vertices when it has one entry per vertex; derived caches of another
// length are dropped, other arrays of another length are left alone.
TEST(RemapVerts, EveryPerVertexArrayStaysConsistent) {
    Mesh m = fixtures::makeTwoTriangles();
    const std::vector<int> table = {0, -1, 1, 2};  // vertex 1 goes
    // Every array gets a base of its own, so a value tells where it came from: 72 can only be the
    // entry of old vertex 2 in principal_curv2. An array mixed up with another, or shifted by one,
    // shows at once.
    auto coded = [](float base) { return std::vector<float>{base, base + 1, base + 2, base + 3}; };
    auto codedPoints = [](float base) {
        return Points{{base, 0, 0}, {base + 1, 0, 0}, {base + 2, 0, 0}, {base + 3, 0, 0}};
    };
    m.colors = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    m.confidences = coded(10);
    m.flags = {20, 21, 22, 23};
    m.normals = codedPoints(30);
    m.principal_dir1 = codedPoints(40);
    m.principal_dir2 = codedPoints(50);
    m.principal_curv1 = coded(60);
    m.principal_curv2 = coded(70);
    m.curv_derivs = {{80, 0, 0, 0}, {81, 0, 0, 0}, {82, 0, 0, 0}, {83, 0, 0, 0}};
    m.vertex_values = coded(90);
    m.texture_coords = {{100, 0}, {101, 0}, {102, 0}, {103, 0}};
    remap_verts(&m, table);

    EXPECT_EQ(m.vertices, (Points{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    // Both triangles share the edge between vertices 1 and 2, so losing vertex 1 removes both
    // faces.
    EXPECT_EQ(m.faces, Faces{});
    EXPECT_EQ(m.colors.size(), 3u);
    EXPECT_EQ(m.colors[1], Color(2, 0, 0));
    // The entry for old vertex 1 disappears and those of 0, 2 and 3 move together; the same
    // pattern repeats in the arrays below.
    EXPECT_EQ(m.confidences, (std::vector<float>{10, 12, 13}));
    EXPECT_EQ(m.flags, (std::vector<std::uint32_t>{20, 22, 23}));
    EXPECT_EQ(m.normals, (Points{{30, 0, 0}, {32, 0, 0}, {33, 0, 0}}));
    EXPECT_EQ(m.principal_dir1, (Points{{40, 0, 0}, {42, 0, 0}, {43, 0, 0}}));
    EXPECT_EQ(m.principal_dir2, (Points{{50, 0, 0}, {52, 0, 0}, {53, 0, 0}}));
    EXPECT_EQ(m.principal_curv1, (std::vector<float>{60, 62, 63}));
    EXPECT_EQ(m.principal_curv2, (std::vector<float>{70, 72, 73}));
    ASSERT_EQ(m.curv_derivs.size(), 3u);
    EXPECT_EQ(m.curv_derivs[2][0], 83.0f);
    EXPECT_EQ(m.vertex_values, (std::vector<float>{90, 92, 93}));
    ASSERT_EQ(m.texture_coords.size(), 3u);
    EXPECT_EQ(m.texture_coords[1][0], 102.0f);

    // Another length: a parameter list stays, stale derived data goes.
    Mesh other = fixtures::makeTwoTriangles();
    other.vertex_values = {7, 8, 9};
    other.colors = {{1, 1, 1}};
    // Three normals match the number of vertices left afterwards, yet they are dropped. The length
    // has to be judged against the four vertices present before the removal, as it must be for the
    // three vertex_values above, which stay whole.
    other.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    other.principal_curv1 = {1, 2};
    remap_verts(&other, table);
    EXPECT_EQ(other.vertex_values, (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(other.colors.size(), 1u);
    EXPECT_TRUE(other.normals.empty());
    EXPECT_TRUE(other.principal_curv1.empty());
}

// The caches that existed are rebuilt for the new numbering, those that did not stay empty.
TEST(RemapVerts, RecomputesTheCachesThatExisted) {
    // The reference: the same cube with its caches computed from scratch.
    Mesh fresh = fixtures::makeCube();
    fresh.need_vertex_neighbors();
    fresh.need_across_edge();
    fresh.need_pointareas();
    fresh.need_bounding_box();
    fresh.need_bounding_sphere();

    Mesh m = fixtures::makeCube();
    // Caches of the right size and wrong content, as a caller that edited the mesh may leave them.
    m.vertex_neighbors.assign(8, {0});
    m.vertex_faces.assign(8, {0});
    m.across_edge.assign(12, Mesh::Face(0, 0, 0));
    m.corner_areas.assign(12, point(5, 5, 5));
    m.point_areas.assign(8, 5.0f);
    m.bounding_box = {{-9, -9, -9}, {9, 9, 9}, true};
    m.bounding_sphere = {{9, 9, 9}, 1, true};
    // The table changes no number, yet the caches must still be recomputed. Taking a shortcut for
    // an identity table, or permuting the old cache entries, would carry the wrong values over.
    remap_verts(&m, {0, 1, 2, 3, 4, 5, 6, 7});

    EXPECT_EQ(m.vertices, fresh.vertices);
    EXPECT_EQ(m.faces, fresh.faces);
    EXPECT_EQ(m.vertex_neighbors, fresh.vertex_neighbors);
    EXPECT_EQ(m.vertex_faces, fresh.vertex_faces);
    EXPECT_EQ(m.across_edge, fresh.across_edge);
    EXPECT_EQ(m.point_areas, fresh.point_areas);
    EXPECT_EQ(m.bounding_box.min, fresh.bounding_box.min);
    EXPECT_EQ(m.bounding_box.max, fresh.bounding_box.max);
    EXPECT_EQ(m.bounding_sphere.center, fresh.bounding_sphere.center);

    // The counterpart without caches: the call must not fill any that the caller had not asked
    // for.
    Mesh bare = fixtures::makeCube();
    remap_verts(&bare, {0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(bare.vertex_neighbors.empty());
    EXPECT_TRUE(bare.across_edge.empty());
    EXPECT_TRUE(bare.point_areas.empty());
    EXPECT_FALSE(bare.bounding_box.valid);
}

// A mesh described by strips alone stays so, and keeps no map of the faces unpacked on the way.
TEST(RemapVerts, StripsOnlyMeshLosingAVertex) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {});
    m.tristrips = {4, 0, 1, 2, 3};
    // The strip stands for the triangles 0, 1, 2 and 2, 1, 3. The second one loses vertex 3, so
    // the strip shrinks to length 3. The faces needed for this are temporary, and so is any cache
    // built from them.
    remap_verts(&m, {0, 1, 2, -1});
    EXPECT_EQ(m.tristrips, (std::vector<int>{3, 0, 1, 2}));
    EXPECT_TRUE(m.faces.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_EQ(m.vertices.size(), 3u);
}

// With no vertex removed the strips can be rewritten in place, keeping their layout. The length
// fields must be skipped: the 3 that opens the second strip is a length, and mapping it as a
// vertex would turn it into 0. The 9 names no vertex and stays as it is, while 0 and 1 become 3
// and 2.
TEST(RemapVerts, StripsAreRenumberedWhenNoVertexGoes) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {});
    m.tristrips = {4, 0, 1, 2, 3, 3, 9, 0, 1};  // the second strip names no vertex 9
    remap_verts(&m, {3, 2, 1, 0});
    EXPECT_EQ(m.tristrips, (std::vector<int>{4, 3, 2, 1, 0, 3, 9, 3, 2}));
    EXPECT_TRUE(m.faces.empty());
}

TEST(RemapVerts, StripsOfAMeshWithFacesAreRebuilt) {
    Mesh m = fixtures::makeGrid(3);
    m.buildTriangleStrips();
    // Vertex 5 lies inside the 4 x 4 vertex grid and touches six of the 18 triangles. The strips
    // must be rebuilt after those faces are gone, or they would still name the old numbering.
    erase_vertices(&m, bits(16, {5}));
    EXPECT_EQ(m.faces.size(), 18u - 6u);
    // Triangles are compared as sets, because strips list them in an order of their own.
    EXPECT_EQ(faceSet(stripTriangles(m.tristrips)), faceSet(m.faces));
}

// A scanned grid that loses a vertex gets its faces back from the renumbered grid, long slivers erased.
TEST(RemapVerts, GridMeshLosingAVertex) {
    Mesh m = fixtures::makeRangeGrid(5, 5);
    m.vertices[24] = point(100, 5, 2);  // one corner sample far away
    // The faces are first made with the far sample still attached, so that the sliver is there to
    // be erased later.
    m.triangulateGrid(false);
    m.need_bounding_box();

    // What the grid alone gives without vertex 12, in the new numbering.
    Mesh expected = m;
    expected.faces.clear();
    expected.range_grid[12] = -1;
    expected.triangulateGrid(true);
    std::vector<int> table(25);
    // Indices below 12 stay, 12 is removed and the later ones move down by one, so 24 becomes 23.
    // No expected face names vertex 12, as its grid entry was blanked before, so the -1 can't end
    // up in a face.
    for (int k = 0; k < 25; ++k)
        table[std::size_t(k)] = k < 12 ? k : k == 12 ? -1 : k - 1;
    for (Mesh::Face& f : expected.faces)
        for (int j = 0; j < 3; ++j)
            f[j] = table[std::size_t(f[j])];

    remap_verts(&m, table);
    EXPECT_EQ(m.range_grid[12], -1);
    EXPECT_EQ(m.range_grid[24], 23);
    // The grid has 16 cells. The 12 away from vertex 12 give two triangles each and the four
    // around it one each, 28 in all; the sliver to the far sample goes, leaving 27. Merely
    // dropping the faces that used vertex 12 would not fill in the cells around it.
    EXPECT_EQ(m.faces.size(), 27u);
    EXPECT_EQ(faceSet(m.faces), faceSet(expected.faces));
    ASSERT_TRUE(m.bounding_box.valid);
    // The box is recomputed because it was valid before. It still reaches the far sample, which
    // remains a vertex although its sliver is gone.
    EXPECT_EQ(m.bounding_box.max, point(100, 5, 2));
}

// A grid without faces is renumbered and not triangulated. Entries for the removed vertex 1 and
// for the out-of-range 40 both become -1, which means no sample. Vertex 5 itself survives as new
// index 4, though no grid entry names it.
TEST(RemapVerts, GridOnlyMeshStaysWithoutFaces) {
    Mesh m = fixtures::makeRangeGrid(3, 2);
    m.range_grid[5] = 40;  // names no vertex
    remap_verts(&m, {0, -1, 1, 2, 3, 4});
    EXPECT_EQ(m.range_grid, (std::vector<int>{0, -1, 1, 2, 3, -1}));
    EXPECT_TRUE(m.faces.empty());

    // Strips beside the grid are renumbered through faces, not lost.
    Mesh stripped = fixtures::makeRangeGrid(3, 2);
    // This strip holds the triangles 2, 5, 4 and 4, 5, 3. Neither uses the removed vertex 1, so
    // both survive, as 1, 4, 3 and 3, 4, 2.
    stripped.tristrips = {4, 2, 5, 4, 3};
    remap_verts(&stripped, {0, -1, 1, 2, 3, 4});
    // The result has to come from the strip's own triangles; triangulating the grid beside it
    // would give a different set.
    EXPECT_EQ(faceSet(stripTriangles(stripped.tristrips)), faceSet({{1, 4, 3}, {3, 4, 2}}));
    EXPECT_TRUE(stripped.faces.empty());
}
