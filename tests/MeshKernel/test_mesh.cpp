// The mesh data model: construction, copies, clearing, frame, selections and box accumulation.
#include <gtest/gtest.h>

#include <omp.h>

#include "fixtures.h"

using meshkernel::BitList;
using meshkernel::BoundingBox;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

const point kZero(0, 0, 0);

void expectFrame(const Mesh& m, point o, point r, point x, point y, point z) {
    EXPECT_EQ(m.frame_origin, o);
    EXPECT_EQ(m.reference_point, r);
    EXPECT_EQ(m.frame_axis_x, x);
    EXPECT_EQ(m.frame_axis_y, y);
    EXPECT_EQ(m.frame_axis_z, z);
}

// A source whose attributes and frame differ from those of a fresh mesh, so a copy or a clear
// shows what it kept. The box is merely flagged valid, as the tests read its flag and not its
// corners.
Mesh decoratedGrid() {
    Mesh m = fixtures::makeGrid(2);  // 9 vertices, 8 faces
    m.normals.assign(m.vertices.size(), point(0, 0, 1));
    m.colors.assign(m.vertices.size(), meshkernel::Color(1.0f, 0.5f, 0.0f));
    m.confidences.assign(m.vertices.size(), 0.5f);
    m.principal_curv1.assign(m.vertices.size(), 1.0f);
    m.tristrips = {3, 0, 1, 2};
    m.vertex_values = {1, 2, 3};
    m.texture_path = "tex.png";
    m.bounding_box.valid = true;
    m.setFrame(point(1, 2, 3), point(4, 5, 6), point(0, 1, 0), point(1, 0, 0), point(0, 0, -1));
    return m;
}

}  // namespace

TEST(MeshModel, DefaultState) {
    Mesh m;
    EXPECT_EQ(m.range_grid_cols, -1);
    EXPECT_EQ(m.range_grid_rows, -1);
    EXPECT_EQ(m.current_flag, 0u);
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
    expectFrame(m, kZero, kZero, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
}

// Both copying constructors accept a null source. The axes then come out as zero vectors, unlike
// the unit axes of a default-constructed mesh, so such a mesh needs setFrame before its frame is
// of use.
TEST(MeshModel, NullSourceCopyHasZeroFrame) {
    Mesh m(nullptr, false, false);
    EXPECT_TRUE(m.vertices.empty());
    expectFrame(m, kZero, kZero, kZero, kZero, kZero);
    Mesh listed(nullptr, std::vector<const point*>{});
    expectFrame(listed, kZero, kZero, kZero, kZero, kZero);
}

TEST(MeshModel, DeepCopyKeepsPrimaryDataOnly) {
    Mesh src = decoratedGrid();
    // The second argument asks for points with normals alone, the third for the selected part
    // alone.
    Mesh c(&src, false, false);
    EXPECT_EQ(c.vertices, src.vertices);
    EXPECT_EQ(c.faces, src.faces);
    EXPECT_EQ(c.normals, src.normals);
    EXPECT_EQ(c.colors, src.colors);
    EXPECT_EQ(c.confidences, src.confidences);
    expectFrame(c, src.frame_origin, src.reference_point, src.frame_axis_x, src.frame_axis_y,
                src.frame_axis_z);
    EXPECT_TRUE(c.principal_curv1.empty());
    EXPECT_TRUE(c.tristrips.empty());
    EXPECT_TRUE(c.vertex_values.empty());
    EXPECT_TRUE(c.texture_path.empty());
    EXPECT_FALSE(c.bounding_box.valid);

    Mesh pts(&src, true, false);
    EXPECT_EQ(pts.vertices, src.vertices);
    EXPECT_EQ(pts.normals, src.normals);
    EXPECT_TRUE(pts.faces.empty());
    EXPECT_TRUE(pts.colors.empty());
}

TEST(MeshModel, SelectingCopy) {
    Mesh src = decoratedGrid();
    // Vertices 0, 1, 3, 4 (the lower-left cell) plus 8, which shares no face with the others.
    src.vertex_selection.resize(src.vertices.size());
    for (int v : {0, 1, 3, 4, 8})
        src.vertex_selection.set(v);

    Mesh byVertices(&src, false, true);  // face selection size differs from nf: three selected corners
    ASSERT_EQ(byVertices.vertices.size(), 5u);
    // A selecting copy records in flags the source index of each vertex it took, the way back from
    // the compact numbering.
    EXPECT_EQ(byVertices.flags, (std::vector<std::uint32_t>{0, 1, 3, 4, 8}));
    EXPECT_EQ(byVertices.normals.size(), 5u);
    EXPECT_TRUE(byVertices.colors.empty());
    // Corners are renumbered by the kept vertices, 0, 1, 3, 4 becoming 0, 1, 2, 3: face (0, 1, 4)
    // turns into (0, 1, 3) and (0, 4, 3) into (0, 3, 2). Vertex 8 is kept without a face.
    EXPECT_EQ(byVertices.faces, (std::vector<Mesh::Face>{{0, 1, 3}, {0, 3, 2}}));

    // With a fitting face selection only the marked faces are kept.
    src.face_selection.resize(src.faces.size());
    // Bit 1 is face (0, 4, 3). Face 0 has all its corners selected too, yet a fitting face
    // selection overrides the corner rule and leaves it out.
    src.face_selection.set(1);
    Mesh byFaces(&src, false, true);
    EXPECT_EQ(byFaces.faces, (std::vector<Mesh::Face>{{0, 3, 2}}));

    Mesh pointsOnly(&src, true, true);
    EXPECT_EQ(pointsOnly.vertices.size(), 5u);
    EXPECT_EQ(pointsOnly.normals.size(), 5u);
    EXPECT_TRUE(pointsOnly.faces.empty());

    // A selection shorter than the vertex list counts the missing bits as clear.
    src.vertex_selection.resize(2);
    Mesh shortSel(&src, false, true);
    EXPECT_EQ(shortSel.vertices.size(), 2u);
}

TEST(MeshModel, CopyOfListedVertices) {
    Mesh src = fixtures::makeTwoTriangles();
    src.normals = {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}};
    const point* v = src.vertices.data();
    // The entries point into src.vertices, so their offset from its start is the source index. A
    // vertex listed twice is copied twice.
    Mesh c(&src, std::vector<const point*>{v + 2, v + 1, v + 3, v + 1});
    EXPECT_EQ(c.vertices,
              (std::vector<point>{src.vertices[2], src.vertices[1], src.vertices[3], src.vertices[1]}));
    EXPECT_EQ(c.normals[0], point(0, 0, 3));
    // Only face (2, 1, 3) has all corners listed; vertex 1 maps to its last position, 3.
    EXPECT_EQ(c.faces, (std::vector<Mesh::Face>{{0, 3, 2}}));
    expectFrame(c, kZero, kZero, kZero, kZero, kZero);
}

TEST(MeshModel, ClearingKeepsWhatItShould) {
    Mesh m = decoratedGrid();
    m.vertex_neighbors.resize(3);
    m.flags = {1, 2};
    m.current_flag = 7;
    m.range_grid_cols = 4;
    // Drops the extras, the flags and the range grid size, but leaves geometry, normals, colors,
    // neighbour lists and the box in place.
    m.clear_extras();
    EXPECT_FALSE(m.vertices.empty());
    EXPECT_FALSE(m.faces.empty());
    EXPECT_FALSE(m.normals.empty());
    EXPECT_FALSE(m.colors.empty());
    EXPECT_EQ(m.vertex_neighbors.size(), 3u);
    EXPECT_TRUE(m.flags.empty());
    EXPECT_TRUE(m.confidences.empty());
    EXPECT_TRUE(m.tristrips.empty());
    EXPECT_EQ(m.current_flag, 0u);
    EXPECT_EQ(m.range_grid_cols, -1);
    EXPECT_TRUE(m.bounding_box.valid);

    Mesh n = decoratedGrid();
    // Gives the face selection a size first; otherwise the check for size 0 after clear would pass
    // with nothing to drop.
    n.fitSelections();
    n.clear();
    EXPECT_TRUE(n.vertices.empty());
    EXPECT_TRUE(n.faces.empty());
    EXPECT_TRUE(n.normals.empty());
    EXPECT_EQ(n.face_selection.size(), 0u);
    EXPECT_FALSE(n.bounding_box.valid);
    EXPECT_EQ(n.texture_path, "tex.png");
    EXPECT_EQ(n.frame_origin, point(1, 2, 3));
    EXPECT_EQ(n.frame_axis_z, point(0, 0, -1));
}

TEST(MeshModel, SelectionSizing) {
    Mesh m = fixtures::makeGrid(2);
    m.face_selection.resize(20);
    m.face_selection.set(15);
    m.face_selection.set(3);
    m.deselectAllFaces();
    EXPECT_EQ(m.face_selection.size(), m.faces.size());
    EXPECT_EQ(m.face_selection.count(), 0u);

    m.vertex_selection.resize(2);
    m.vertex_selection.set(1);
    m.fitVertexSelection();
    EXPECT_EQ(m.vertex_selection.size(), m.vertices.size());
    EXPECT_TRUE(m.vertex_selection.test(1));
    EXPECT_FALSE(m.vertex_selection.test(5));
    m.clearSelections();
    EXPECT_EQ(m.vertex_selection.size(), 0u);
}

TEST(MeshModel, SelectVerticesByFlags) {
    Mesh m;
    m.vertices.resize(3);
    m.flags = {0, 5, 2};
    m.vertex_selection.resize(3);
    m.vertex_selection.set(0);
    // The limit is strict: with 2, flag 5 is selected and flag 2 is not. False replaces the old
    // selection, so bit 0 goes; true adds to it, so bit 0 stays.
    m.selectVerticesByFlags(2, false);
    EXPECT_FALSE(m.vertex_selection.test(0));
    EXPECT_TRUE(m.vertex_selection.test(1));
    EXPECT_FALSE(m.vertex_selection.test(2));

    m.vertex_selection.set(0);
    m.selectVerticesByFlags(2, true);
    EXPECT_TRUE(m.vertex_selection.test(0));
    EXPECT_TRUE(m.vertex_selection.test(1));
}

TEST(MeshModel, FaceBitsFromVertexBits) {
    Mesh m = fixtures::makeGrid(2);
    m.vertex_selection.resize(m.vertices.size());
    m.vertex_selection.set(0);
    m.vertex_selection.set(1);
    m.vertex_selection.set(4);
    m.face_selection.resize(m.faces.size());
    m.face_selection.set(7);  // stale bit must be overwritten
    // False asks for all three corners selected, true for at least one. Vertices 0, 1 and 4 fill
    // one face, and one of the eight faces touches none of them, hence 1 and 7.
    m.selectFacesBySelectedVertices(false);
    EXPECT_EQ(m.face_selection.count(), 1u);
    EXPECT_TRUE(m.face_selection.test(0));  // (0, 1, 4)
    m.selectFacesBySelectedVertices(true);
    EXPECT_EQ(m.face_selection.count(), 7u);  // every face touching 0, 1 or 4
}

TEST(MeshModel, FaceBitsAreNotLostUnderThreads) {
    Mesh m = fixtures::makeGrid(64);  // 8192 faces: many share a bit word
    m.vertex_selection.resize(m.vertices.size());
    // A row holds 65 vertices, so neighbours along a row or column differ in parity and every face
    // has an even, selected corner. The any-corner rule thus sets every face bit, and a lost write
    // shows as a hole.
    for (std::size_t v = 0; v < m.vertices.size(); v += 2)
        m.vertex_selection.set(v);
    Mesh serial = m;
    serial.selectFacesBySelectedVertices(true);
#pragma omp parallel num_threads(8)
    // No worksharing directive stands here: each thread of the team makes the call on the same
    // mesh. Writes to a shared bit word must not undo one another, or the result differs from the
    // serial one.
    m.selectFacesBySelectedVertices(true);
    EXPECT_EQ(m.face_selection, serial.face_selection);
}

TEST(MeshModel, BoundingBoxAdd) {
    BoundingBox b;
    b.add(point(1, 2, 3));
    EXPECT_TRUE(b.valid);
    EXPECT_EQ(b.min, point(1, 2, 3));
    EXPECT_EQ(b.max, point(1, 2, 3));
    b.add(point(-1, 5, 3));
    EXPECT_EQ(b.min, point(-1, 2, 3));
    EXPECT_EQ(b.max, point(1, 5, 3));

    BoundingBox shared;
    shared.add(point(0, 0, 0));
#pragma omp parallel for num_threads(8)
    // The % operator keeps the sign of its left operand, so z runs from -6 to 6. The box is
    // already valid when the threads start, so this tests concurrent growth, not the first point.
    for (int i = -500; i <= 500; ++i)
        shared.add(point(float(i), float(-i), float(i % 7)));
    EXPECT_EQ(shared.min, point(-500, -500, -6));
    EXPECT_EQ(shared.max, point(500, 500, 6));
}

TEST(BitList, ResizeKeepsBitsAndClearsTail) {
    BitList b(70);
    b.set(69);
    b.set(3);
    // Shrinking must drop bit 69 for good: growing back to 70 exposes a clear bit, not the old
    // value. A test past the end, as with 1000, answers false.
    b.resize(65);
    EXPECT_EQ(b.count(), 1u);
    b.resize(70);
    EXPECT_FALSE(b.test(69));
    EXPECT_TRUE(b.test(3));
    EXPECT_FALSE(b.test(1000));
}
