// Object3D without OpenGL: vertex formats and records, index lists, the crease split, line sets, the life
// cycle, reference counts, mesh ownership and the option setters. No context is current in this program,
// so objects keep CPU state only; upload and drawing are tested with a real context in tests/gl.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <set>

#include "3DObjects/Object3D.h"
#include "fixtures.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"

// Deletion of one watched address is recorded, so that the tests can tell which mesh an object freed.
// The single-object forms are replaced as a set, the nothrow ones included (the library's sorts take
// their buffers from those): a form left out would come from an allocator that these deletes do not
// match, as the address sanitizer's does.
namespace {
// Atomic because the replaced delete below serves the whole program, so any thread that frees
// memory reads this address and may set the flag next to it.
std::atomic<void*> watchedAddress{nullptr};
std::atomic<bool> watchedFreed{false};
}  // namespace

void* operator new(std::size_t size) {
    // A request for zero bytes asks malloc for one, since malloc(0) may return null and that would
    // be taken here for exhausted memory and thrown as bad_alloc.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    // The null test comes first because watchedAddress is itself null while nothing is watched;
    // without it every delete of a null pointer would count as a hit. The address is compared
    // before the block goes back to the heap, after which another thread could be given it.
    if (p && p == watchedAddress.load()) watchedFreed = true;
    std::free(p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Reports failure by returning null, as callers of the nothrow form expect, where the plain
    // form throws.
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, std::size_t) noexcept {
    // The sized and nothrow forms pass through the plain delete, so the watch is checked in one
    // place and cannot be missed by the form the compiler picks.
    operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}

namespace {

using fixtures::makeCube;
using fixtures::makeGrid;
using fixtures::makeMesh;
using fixtures::makeSphere;
using meshkernel::Mesh;
using meshkernel::point;

// Watches one heap object for deletion.
class FreeWatch {
public:
    // The flag is cleared before the address is set, so a hit left by an earlier watcher is not
    // read as this one's. Address and flag are shared by the whole program, so only one FreeWatch
    // can be in use at a time; the tests give each its own block.
    explicit FreeWatch(void* p) {
        watchedFreed = false;
        watchedAddress = p;
    }
    // Ends the watch with the scope. The heap may hand the same address out again, and a later
    // delete there would have nothing to do with the watched object.
    ~FreeWatch() { watchedAddress = nullptr; }
    bool freed() const { return watchedFreed; }
};

Mesh* heap(Mesh m) {
    // The mesh goes on the heap because Object3D frees the mesh it holds with delete; a pointer to
    // a local mesh would be freed wrongly.
    return new Mesh(std::move(m));
}

std::unique_ptr<Object3D> object(Mesh m, float r = 0.5f, float g = 0.5f, float b = 0.5f) {
    // The object takes over the mesh. The name "cube" reappears in the message expected by the
    // reference warning test, and the last argument selects the indexed mode; false would give the
    // split-vertex mode with its splitRecords.
    return std::make_unique<Object3D>(heap(std::move(m)), "cube", "", r, g, b, true);
}

void expectPoint(const point& p, float x, float y, float z) {
    EXPECT_FLOAT_EQ(p[0], x);
    EXPECT_FLOAT_EQ(p[1], y);
    EXPECT_FLOAT_EQ(p[2], z);
}

// ----- vertex formats and records --------------------------------------------------------------------

TEST(VertexFormat, ChoiceAndLayoutFollowTheFormatTable) {
    struct Case {
        bool colors, texture;
        int format;
    };
    // A texture or colours alone pick a format with room for that extra, while both together fall
    // back to format 0, the same as neither.
    for (const Case& c :
         {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 0}})
        EXPECT_EQ(chooseVertexFormat(c.colors, c.texture), c.format) << c.colors << c.texture;

    struct Layout {
        int format, bytes;
        const char* extra;
        int components;
    };
    // Position and normal take 6 floats, 24 bytes; each extra component adds 4, so three give 36
    // and two give 32. Format 7 stands for a number outside the table and must get the plain
    // layout of format 0. EXPECT_STREQ accepts two null pointers as equal, which covers the
    // formats without an extra attribute.
    for (const Layout& l :
         {Layout{0, 24, nullptr, 0}, Layout{1, 36, "a_color", 3}, Layout{2, 32, "a_texcoord", 2},
          Layout{3, 36, "a_data", 3}, Layout{7, 24, nullptr, 0}}) {
        const VertexFormatInfo& info = vertexFormatInfo(l.format);
        EXPECT_EQ(info.recordBytes, l.bytes) << l.format;
        EXPECT_STREQ(info.extraAttribute, l.extra) << l.format;
        EXPECT_EQ(info.extraComponents, l.components) << l.format;
    }
}

// Two vertices; the colour and texture-coordinate lists cover only the first.
Mesh twoVertices() {
    Mesh m = makeMesh({{1, 2, 3}, {4, 5, 6}}, {});
    m.normals = {{0, 0, 1}, {0, 1, 0}};
    m.colors = {meshkernel::Color(0.25f, 0.5f, 0.75f)};
    m.texture_coords = {{0.125f, 0.625f}};
    return m;
}

TEST(VertexRecords, CarryPositionNormalAndTheFormatsExtraWithDefaultsForShortLists) {
    const Mesh m = twoVertices();
    struct Case {
        int format;
        bool hasColors, useColors, hasTexture, useTexture;
        // extra0 belongs to the first vertex and extra1 to the second, which the short lists do
        // not reach. For format 2 the third number is filler: only extraComponents values, two
        // there, are compared.
        point extra0, extra1;  // the components after the normal; texture coordinates use x and y
    };
    // A missing colour becomes white (1, 1, 1) and a missing texture coordinate 0. In format 3 the
    // use switches decide, not the data: with both off the extra is all zeros although the mesh
    // has colours and coordinates.
    const Case cases[] = {
        {1, true, true, false, false, {0.25f, 0.5f, 0.75f}, {1, 1, 1}},
        {1, false, true, false, false, {1, 1, 1}, {1, 1, 1}},
        {2, false, false, true, true, {0.125f, 0.625f, 0}, {0, 0, 0}},
        {3, true, true, true, true, {0.125f, 0.625f, 0}, {0, 0, 0}},  // the texture wins
        {3, true, true, false, false, {0.25f, 0.5f, 0.75f}, {1, 1, 1}},
        {3, true, false, true, false, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "format " << c.format << " colours " << c.useColors << " texture " << c.useTexture);
        // The stride in floats: 36 bytes give 9, so in formats 1 and 3 the second vertex starts at
        // out[9], its normal at out[12] and its extra at out[15].
        const int floats = vertexFormatInfo(c.format).recordBytes / 4;
        // Filled with -9, which is no expected value, so a component that the function leaves
        // unwritten fails its comparison instead of passing by chance as a zero.
        std::vector<float> out(2 * floats, -9.0f);
        fillIndexedVertexData(c.format, out.data(), &m, c.hasColors, c.useColors, c.hasTexture, c.useTexture);
        expectPoint(point(&out[0]), 1, 2, 3);
        expectPoint(point(&out[3]), 0, 0, 1);
        expectPoint(point(&out[floats]), 4, 5, 6);
        expectPoint(point(&out[floats + 3]), 0, 1, 0);
        const int extra = vertexFormatInfo(c.format).extraComponents;
        for (int k = 0; k < extra; ++k) {
            EXPECT_FLOAT_EQ(out[6 + k], c.extra0[k]) << k;
            EXPECT_FLOAT_EQ(out[floats + 6 + k], c.extra1[k]) << k;
        }
    }
}

TEST(VertexRecords, SplitRecordsTakeTheirOwnNormalAndTheSourcePosition) {
    const Mesh m = twoVertices();
    // Each record is a normal followed by the index of its source vertex. Vertex 1 is used twice
    // with different normals, and neither order nor normals match the mesh, so taking the mesh
    // normal or the record's own index would show.
    const std::vector<SplitRecord> split = {{{1, 0, 0}, 1}, {{0, -1, 0}, 0}, {{0, 0, -1}, 1}};
    // Three records of 9 floats, the 36 bytes of format 1: records start at 0, 9 and 18, normals
    // lie 3 floats further and colours 6.
    std::vector<float> out(3 * 9);
    fillVertexData2(1, out.data(), &m, split, true, true, false, false);
    expectPoint(point(&out[0]), 4, 5, 6);
    expectPoint(point(&out[3]), 1, 0, 0);
    // The first record comes from vertex 1, which has no entry in the colour list, so it is white.
    // The record from vertex 0, checked at out[15], carries the real colour.
    expectPoint(point(&out[6]), 1, 1, 1);
    expectPoint(point(&out[9]), 1, 2, 3);
    expectPoint(point(&out[15]), 0.25f, 0.5f, 0.75f);
    expectPoint(point(&out[21]), 0, 0, -1);
}

// ----- crease split ----------------------------------------------------------------------------------

TEST(CreaseSplit, BoxGetsThreeVerticesPerTriangleWithItsFaceNormal) {
    Mesh cube = makeCube();
    cube.colors.assign(8, meshkernel::Color(0.1f, 0.2f, 0.3f));
    // One vertex differs in colour, so a copy that took its colour from the wrong source can be
    // noticed; with eight equal colours it could not.
    cube.colors[5] = meshkernel::Color(0.9f, 0.8f, 0.7f);
    std::vector<std::vector<int>> copies;
    // The split mesh is a new heap object that the caller owns, hence the unique_ptr; the input
    // cube stays as it was and serves as the reference below.
    std::unique_ptr<Mesh> split(splitMeshAtCreases(&cube, Object3D::kDefaultCreaseAngle, &copies));
    ASSERT_TRUE(split);
    ASSERT_EQ(split->vertices.size(), 36u);
    ASSERT_EQ(split->normals.size(), 36u);
    ASSERT_EQ(split->colors.size(), 36u);
    // Counts how many face corners name each split vertex. 12 faces with 3 corners make 36, and
    // each vertex must be used exactly once, so even the two flat triangles of one side of the box
    // share none.
    std::vector<int> uses(36, 0);
    for (std::size_t f = 0; f < split->faces.size(); ++f) {
        const point n = cube.faceNormal(int(f));
        for (int k = 0; k < 3; ++k) {
            const int v = split->faces[f][k];
            ++uses[v];
            EXPECT_LT(meshkernel::dist(split->normals[v], n), 1e-6f) << "face " << f;
            // Faces keep their order and corners their place, so corner k of face f can be
            // compared directly with the same corner of the unsplit cube.
            EXPECT_EQ(split->vertices[v], cube.vertices[cube.faces[f][k]]);
        }
    }
    EXPECT_EQ(std::count(uses.begin(), uses.end(), 1), 36);
    // The copies come after the originals and carry their source's position and colour.
    ASSERT_EQ(copies.size(), 8u);
    // The 8 original vertices keep their indices and serve one corner each; the other 36 - 8 = 28
    // corners need copies, numbered from 8 upwards.
    std::size_t copyCount = 0;
    for (int v = 0; v < 8; ++v)
        for (int c : copies[v]) {
            ++copyCount;
            EXPECT_GE(c, 8);
            EXPECT_EQ(split->vertices[c], cube.vertices[v]);
            EXPECT_EQ(split->colors[c], cube.colors[v]);
        }
    EXPECT_EQ(copyCount, 28u);
}

TEST(CreaseSplit, SmoothOrOpenFlatSurfacesStayWhole) {
    // The sphere tests bends below the crease angle, the grid tests border edges: an edge with
    // only one face has no neighbour to form a crease with and must not cause a split.
    for (Mesh m : {makeSphere(3), makeGrid(4)}) {
        std::unique_ptr<Mesh> split(splitMeshAtCreases(&m, Object3D::kDefaultCreaseAngle));
        EXPECT_EQ(split->vertices.size(), m.vertices.size());
        EXPECT_EQ(split->faces, m.faces);
    }
    // A null mesh gives a null result instead of an empty mesh, so callers have to check for it.
    EXPECT_EQ(splitMeshAtCreases(nullptr, 0.5f), nullptr);
}

TEST(CreaseSplit, FacesNamingMissingVerticesAreTakenOutOfUse) {
    Mesh m = makeCube();
    // Vertex 99 does not exist in a mesh of 8. The face must add no vertices, so the total stays
    // 36, and it keeps its slot with all corners at -1 so that the indices of the other faces do
    // not shift.
    m.faces.push_back({0, 1, 99});
    std::unique_ptr<Mesh> split(splitMeshAtCreases(&m, Object3D::kDefaultCreaseAngle));
    EXPECT_EQ(split->vertices.size(), 36u);
    EXPECT_EQ(split->faces.back(), Mesh::Face(-1, -1, -1));
}

TEST(CreaseSplit, MarksEveryBoxVertexAndCountsTheCornersAfterFirstUse) {
    Mesh cube = makeCube();
    std::vector<int> marks;
    // The result is the number of records needed beyond one per vertex: 36 corners less 8 first
    // uses. The split layout takes this number as its count of extra records.
    EXPECT_EQ(markCreaseVertices(&cube, marks, Object3D::kDefaultCreaseAngle), 36 - 8);
    EXPECT_EQ(marks, std::vector<int>(8, 1));
    // Neighbour tables are not left behind on the mesh by the marking, so no stale ones remain
    // there when the faces change later.
    EXPECT_TRUE(cube.across_edge.empty());
    EXPECT_TRUE(cube.vertex_faces.empty());

    Mesh sphere = makeSphere(3);
    // marks still holds the eight ones from the cube. The function must resize and reset it, or
    // old marks would show up on the sphere.
    EXPECT_EQ(markCreaseVertices(&sphere, marks, Object3D::kDefaultCreaseAngle), 0);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), long(sphere.vertices.size()));
}

// ----- index lists -----------------------------------------------------------------------------------

meshkernel::BitList bits(std::size_t size, std::initializer_list<std::size_t> set) {
    meshkernel::BitList b(size);
    for (std::size_t i : set)
        b.set(i);
    return b;
}

TEST(IndexLists, SelectedTrianglesCountOnceInTheSplitModeAndTwiceInTheIndexedMode) {
    const Mesh cube = makeCube();
    const meshkernel::BitList selection = bits(12, {2, 5, 11});

    IndexLists indexed;
    // With All the selected faces stay in the main list as well, so it has all 36 indices and the
    // 9 of faces 2, 5 and 11 come a second time in the selection list.
    triangleIndexLists(cube.faces, selection, 8, TriangleMain::All, indexed);
    EXPECT_EQ(indexed.main.size(), 36u);
    ASSERT_EQ(indexed.selection.size(), 9u);
    EXPECT_EQ(indexed.selection[0], std::uint32_t(cube.faces[2][0]));
    EXPECT_EQ(indexed.selection[8], std::uint32_t(cube.faces[11][2]));

    // Flat shading in the split-vertex mode: every corner after a vertex's first use is a record of its own.
    std::vector<int> marks(8, 1);
    std::vector<SplitRecord> records;
    std::vector<std::vector<int>> copies;
    std::vector<Mesh::Face> faces;
    splitVertexLayout(cube, marks, 36 - 8, records, copies, faces);
    ASSERT_EQ(records.size(), 36u);
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            // The new faces index records, not mesh vertices; source leads back to the vertex, and
            // the normal is that of the face holding the corner.
            const SplitRecord& r = records[faces[f][k]];
            EXPECT_EQ(r.source, cube.faces[f][k]);
            EXPECT_LT(meshkernel::dist(r.normal, cube.faceNormal(int(f))), 1e-6f);
        }
    IndexLists split;
    // Splitting keeps the face order, so the same selection bits fit the new face list. Unselected
    // leaves the three chosen faces out of main: 36 - 9 = 27.
    triangleIndexLists(faces, selection, records.size(), TriangleMain::Unselected, split);
    EXPECT_EQ(split.main.size(), 27u);
    EXPECT_EQ(split.selection.size(), 9u);

    // The lists are reused on purpose: indexed still holds 36 main entries from the first call,
    // and None must empty them rather than leave them standing.
    triangleIndexLists(cube.faces, selection, 8, TriangleMain::None, indexed);
    EXPECT_TRUE(indexed.main.empty());
    EXPECT_EQ(indexed.selection.size(), 9u);
}

TEST(IndexLists, StaleSelectionBitsAndMissingVerticesAreLeftOut) {
    const std::vector<Mesh::Face> faces = {{0, 1, 2}, {1, 2, 3}, {2, 3, 7}};
    // Longer than the face list, as after faces were removed without refreshing the selection.
    const meshkernel::BitList selection = bits(100, {1, 2, 40, 99});
    IndexLists lists;
    // With 4 vertices the face {2, 3, 7} falls out of both lists, though bit 2 selects it. Bits 40
    // and 99 lie past the three faces and must not be looked up.
    triangleIndexLists(faces, selection, 4, TriangleMain::All, lists);
    EXPECT_EQ(lists.main, (std::vector<std::uint32_t>{0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(lists.selection, (std::vector<std::uint32_t>{1, 2, 3}));

    // For points the lists hold vertices. Face 1 selects 1, 2 and 3, each listed once although
    // face 2 also names 2 and 3; its vertex 7 is past the 5 points. Main keeps the rest, 0 and 4.
    pointIndexLists(faces, selection, 5, lists);
    EXPECT_EQ(lists.main, (std::vector<std::uint32_t>{0, 4}));
    EXPECT_EQ(lists.selection, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(IndexLists, WithoutASelectionEveryFaceOfRecordsIsListedInOrder) {
    // A face out of use (-1) and one naming a record that does not exist are left out, whether the
    // selection is empty or only clear.
    const std::vector<Mesh::Face> faces = {{0, 1, 2}, {1, 2, 3}, {2, 3, 7}};
    // The unused face sits in the middle, so the test also shows that the faces after it are still
    // listed.
    const std::vector<Mesh::Face> withUnused = {{0, 1, 2}, {-1, -1, -1}, {1, 2, 3}, {2, 3, 7}};
    const struct {
        const char* name;
        const std::vector<Mesh::Face>& faces;
        std::size_t records;
        meshkernel::BitList selection;
        std::vector<std::uint32_t> main;
    } cases[] = {
        {"every corner a record", faces, 8, {}, {0, 1, 2, 1, 2, 3, 2, 3, 7}},
        {"a clear selection", faces, 8, meshkernel::BitList(3), {0, 1, 2, 1, 2, 3, 2, 3, 7}},
        {"a corner past the records", faces, 4, {}, {0, 1, 2, 1, 2, 3}},
        {"a face out of use", withUnused, 8, {}, {0, 1, 2, 1, 2, 3, 2, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IndexLists lists;
        triangleIndexLists(c.faces, c.selection, c.records, TriangleMain::All, lists);
        EXPECT_EQ(lists.main, c.main);
        EXPECT_TRUE(lists.selection.empty());
    }
}

TEST(IndexLists, PointSetsListEveryPointUnlessAFaceIsSelected) {
    IndexLists lists;
    // A selection bit without any face behind it selects no points, so all ten, 0 to 9, stay in
    // the main list.
    pointIndexLists({}, bits(64, {3}), 10, lists);
    std::vector<std::uint32_t> all(10);
    std::iota(all.begin(), all.end(), 0u);
    EXPECT_EQ(lists.main, all);
    EXPECT_TRUE(lists.selection.empty());
}

// ----- line sets -------------------------------------------------------------------------------------

TEST(LineSets, MarkBorderOrFeatureEdgesByTheEdgeAngle) {
    // A 2 x 2 grid has 16 edges, 8 of them on its border; the cube has 12 right-angled edges and 6 flat
    // diagonals.
    struct Case {
        const char* mesh;
        bool showBorders, showAllEdges;
        float edgeAngle;
        std::size_t plain, marked;  // in edges
    };
    // With borders off all edges are plain, whatever showAllEdges says. With borders on only
    // marked edges are listed, unless showAllEdges adds the rest as plain. The closed cube has no
    // border, so angle 0 marks nothing there; at 1.2 its right angles, about 1.57, pass and the
    // flat diagonals do not. The grid's border is still marked at 0.5 but no longer at 1.2.
    const Case cases[] = {
        {"grid", false, false, 0.0f, 16, 0}, {"grid", true, false, 0.0f, 0, 8},
        {"grid", true, true, 0.0f, 8, 8},    {"grid", true, false, 0.5f, 0, 8},
        {"grid", true, false, 1.2f, 0, 0},   {"cube", true, false, 0.0f, 0, 0},
        {"cube", true, true, 1.2f, 6, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mesh << " borders " << c.showBorders << " all " << c.showAllEdges
                                        << " angle " << c.edgeAngle);
        Mesh m = std::string(c.mesh) == "grid" ? makeGrid(2) : makeCube();
        const LineSets sets = collectLineSets(&m, c.showBorders, c.showAllEdges, c.edgeAngle);
        // The sets hold two vertex indices per edge, so the counts from the table are doubled.
        EXPECT_EQ(sets.plain.size(), 2 * c.plain);
        EXPECT_EQ(sets.marked.size(), 2 * c.marked);
        // The edge list is not left on the mesh, so collecting lines does not change what later
        // code finds there.
        EXPECT_TRUE(m.edges.empty());
    }
}

// ----- the object: life cycle, ownership, accessors --------------------------------------------------

class Object3DTest : public testing::Test {
protected:
    void SetUp() override {
        // Domain and application name belong to the whole process, so they are kept here and put
        // back in TearDown for tests that follow.
        oldDomain_ = QCoreApplication::organizationDomain();
        oldApplication_ = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationDomain("Tavro");
        QCoreApplication::setApplicationName("3DTavroViewer");
        // Settings outlive the process. Values left by an interrupted run would change the
        // defaults that a test reads, so the store is emptied before each test as well as after
        // it.
        QSettings("Tavro", "3DTavroViewer").clear();
    }
    void TearDown() override {
        // A test registers a Preferences object that is local to its body and already destroyed at
        // this point, so the registration has to be dropped before another test runs.
        setAppPreferences(nullptr);
        QSettings("Tavro", "3DTavroViewer").clear();
        QCoreApplication::setOrganizationDomain(oldDomain_);
        QCoreApplication::setApplicationName(oldApplication_);
    }

private:
    QString oldDomain_, oldApplication_;
};

TEST_F(Object3DTest, AnyNegativeComponentSelectsThePreferenceDefaultForAllThree) {
    // Written before the Preferences object exists, so the value is in place whenever that object
    // reads it.
    QSettings("Tavro", "3DTavroViewer").setValue("Preferences/DefMeshColor", "#336699");
    Preferences preferences;
    setAppPreferences(&preferences);
    struct Case {
        float r, g, b;
        Object3D::RGB expected;
    };
    // The bytes 0x33, 0x66 and 0x99 become 0.2, 0.4 and 0.6. None of them is 0.5, so replacing
    // only the negative component would be noticed.
    const Object3D::RGB fallback{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f};
    for (const Case& c : {Case{-1, 0.5f, 0.5f, fallback}, Case{0.5f, -0.01f, 0.5f, fallback},
                          Case{0.5f, 0.5f, -3, fallback}, Case{0.2f, 0.3f, 0.4f, {0.2f, 0.3f, 0.4f}}}) {
        auto o = object(makeCube(), c.r, c.g, c.b);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(o->color[k], c.expected[k], 1e-6f) << c.r << " " << c.g << " " << c.b;
    }
}

// Reports its own destruction through a flag owned by the caller, which must outlive the object.
// It works for a delete inside release because the base class destructor is virtual.
class Watched : public Object3D {
public:
    Watched(bool* deleted) : Object3D(heap(makeCube()), "watched", "", 1, 1, 1, true), deleted_(deleted) {}
    ~Watched() override { *deleted_ = true; }

private:
    bool* deleted_;
};

TEST_F(Object3DTest, ReleaseDeletesOnlyWhenNoFurtherHolderIsLeft) {
    struct Case {
        int retains, releases;
        bool deleted;
    };
    // The creator's hold is not counted: refCount starts at 0, and a release deletes at 0 and
    // otherwise counts down. After n calls of retain it therefore takes n + 1 releases; one retain
    // and one release leave the object alive at count 0.
    for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{1, 2, true}, Case{2, 2, false}}) {
        bool deleted = false;
        Watched* o = new Watched(&deleted);
        for (int i = 0; i < c.retains; ++i)
            EXPECT_EQ(o->retain(), o);
        for (int i = 0; i < c.releases; ++i)
            o->release();
        EXPECT_EQ(deleted, c.deleted) << c.retains << " retains, " << c.releases << " releases";
        // Decided by the flag, not by the table, because reading refCount from a deleted object
        // would be invalid even when the expectation above has failed.
        if (!deleted) {
            EXPECT_EQ(o->refCount, c.retains - c.releases);
            // Gives up the remaining holds so that the test does not leak; the destructor sets the
            // flag that ends the loop.
            while (!deleted)
                o->release();
        }
    }
}

// Kept outside the test because Qt takes a plain function pointer as message handler, which cannot
// carry a captured variable.
QStringList debugLines;
void collectDebug(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only debug messages are kept, so warnings that Qt itself may print do not disturb the
    // comparison.
    if (type == QtDebugMsg) debugLines << message;
}

TEST_F(Object3DTest, DestroyingAReferencedObjectWarnsWithTheHolderCount) {
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    auto referenced = object(makeCube());
    referenced->retain();
    referenced->retain();
    // Deletes the object directly, past release. Two retains and the creator's own hold make the 3
    // in the message, one more than refCount.
    referenced.reset();
    // An object that nobody retained must go silently; a line from it would make the list one
    // entry too long.
    object(makeCube()).reset();
    // The old handler is put back before the check, so a failing expectation cannot leave the
    // collector installed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(debugLines, QStringList{"ERROR: Object cube still have 3 references"});
}

TEST_F(Object3DTest, OpacityOutsideZeroToOneIsIgnored) {
    auto o = object(makeCube());
    struct Case {
        float value, stored;
    };
    // The rows run in order on one object: the first stores 0.5, and the three refused values must
    // leave exactly that. NaN needs its own row because it compares false with everything, so a
    // test for below 0 or above 1 would let it through.
    for (const Case& c :
         {Case{0.5f, 0.5f}, Case{1.5f, 0.5f}, Case{-0.1f, 0.5f},
          Case{std::numeric_limits<float>::quiet_NaN(), 0.5f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
        o->setAlpha(c.value);
        EXPECT_EQ(o->getAlpha(), c.stored) << c.value;
    }
    // The last row left the opacity at 1. Only the full value counts as opaque; 0.9999 already
    // does not, so there is no tolerance.
    EXPECT_TRUE(o->isOpaque());
    o->setAlpha(0.9999f);
    EXPECT_FALSE(o->isOpaque());
}

TEST_F(Object3DTest, ColourTruncatesToBytesAndTurnsRedInCollision) {
    auto o = object(makeCube(), 0.5f, 1.0f, 0.0f);
    // 0.5 * 255 is 127.5 and is cut to 127; rounding would give 128.
    EXPECT_EQ(o->getColor(), QColor(127, 255, 0, 255));
    o->setColor(QColor(10, 20, 30));
    EXPECT_EQ(o->getColor(), QColor(10, 20, 30));
    o->inCollision = true;
    EXPECT_EQ(o->getColor(), QColor(Qt::red));
    // Red only replaces the reported colour. The stored one survives, so the object gets its
    // colour back when the collision ends.
    EXPECT_NEAR(o->color[0], 10 / 255.0f, 1e-6f);
    o->inCollision = false;
    // Written straight into the field, past the setter, so getColor has to clamp by itself: 1.5
    // becomes 255, -0.5 becomes 0.
    o->color = {1.5f, -0.5f, 0.5f};
    EXPECT_EQ(o->getColor(), QColor(255, 0, 127));
}

TEST_F(Object3DTest, MeshWithoutFacesIsDrawnAsPoints) {
    auto o = object(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}));
    EXPECT_FALSE(o->hasFaces);
    EXPECT_FALSE(o->drawFaces);
    // Normals exist per vertex even without faces to derive them from, so code that reads one
    // normal for each vertex stays within the list.
    EXPECT_EQ(o->mesh->normals.size(), 3u);
    EXPECT_EQ(o->vertexCount, 0);  // no context in this program: nothing uploaded
    auto cube = object(makeCube());
    EXPECT_TRUE(cube->hasFaces);
    EXPECT_TRUE(cube->drawFaces);
    EXPECT_FALSE(cube->useColors);
}

// A small green image file in the folder; empty when it could not be written.
QString imageFile(const QTemporaryDir& dir, const char* name) {
    const QString path = dir.filePath(name);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image.save(path) ? path : QString();
}

TEST_F(Object3DTest, TextureNeedsCoordinatesAndAReadableImageFile) {
    QTemporaryDir dir;
    const QString png = imageFile(dir, "skin.png");
    ASSERT_FALSE(png.isEmpty());
    // Named like a picture but holding text, so the file's content has to be examined and not only
    // its name.
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    // Closed before any object is built, so that the text is on disk and not still in the write
    // buffer when the file is read.
    file.close();

    struct Case {
        QString path;
        bool coordinates, expected;
    };
    for (const Case& c :
         {Case{"", true, false}, Case{dir.path(), true, false}, Case{text, true, false},
          Case{dir.filePath("missing.png"), true, false}, Case{png, false, false}, Case{png, true, true}}) {
        Mesh m = makeCube();
        m.texture_path = c.path.toStdString();
        // One coordinate for each of the cube's 8 vertices. The row with a good image and no
        // coordinates shows that the image alone is not enough.
        if (c.coordinates) m.texture_coords.assign(8, {0.5f, 0.5f});
        auto o = object(std::move(m));
        EXPECT_EQ(o->hasTexture, c.expected) << c.path.toStdString() << " " << c.coordinates;
        EXPECT_EQ(o->useTexture, c.expected);
    }
}

TEST_F(Object3DTest, MeshOwnershipFollowsUpdateAndSet) {
    auto o = object(makeCube());
    Mesh* first = o->mesh;
    {
        // Its own mesh handed back must survive.
        FreeWatch watch(first);
        // Replacing a mesh normally frees the old one, so the same pointer must be recognised;
        // otherwise the object would go on using freed memory.
        o->updateMesh(false, first, false);
        EXPECT_FALSE(watch.freed());
    }
    Mesh* second = heap(makeSphere(1));
    {
        FreeWatch watch(second);
        // setMesh takes over the new mesh but does not free the old one, so from here on first
        // belongs to the test.
        o->setMesh(second);
        EXPECT_FALSE(watch.freed());
        EXPECT_EQ(o->mesh, second);
    }
    Mesh* third = heap(makeGrid(2));
    {
        FreeWatch watch(second);
        // updateMesh, unlike setMesh, frees the mesh it replaces. A caller must not touch second
        // after this call.
        o->updateMesh(false, third, false);
        EXPECT_TRUE(watch.freed());
        EXPECT_EQ(o->mesh, third);
    }
    {
        FreeWatch watch(third);
        // The destructor frees the mesh held last, whichever way it came in.
        o.reset();
        EXPECT_TRUE(watch.freed());
    }
    delete first;  // setMesh left it to us
}

TEST_F(Object3DTest, NullMeshesAreRefused) {
    // A null mesh is replaced by an empty one, so mesh can be followed without a null test after
    // construction.
    Object3D o(nullptr, "empty", "", 1, 1, 1, true);
    ASSERT_TRUE(o.mesh);
    EXPECT_TRUE(o.mesh->vertices.empty());
    Mesh* kept = o.mesh;
    o.setMesh(nullptr);
    // Refusing null means keeping the current mesh, not exchanging it for an empty one as the
    // constructor does.
    EXPECT_EQ(o.mesh, kept);
    EXPECT_TRUE(o.getKDtree());
}

// Every face filed anywhere in the octree.
void collectFaces(const meshkernel::FaceOctree* cell, std::set<int>& faces) {
    // Children may be missing, and the null test ends the recursion there, so the loop below can
    // visit all eight without looking first.
    if (!cell) return;
    for (int j = 0; j < int(cell->faceCount()); ++j)
        faces.insert(cell->faceAt(j));
    for (int k = 0; k < 8; ++k)
        collectFaces(cell->child(k), faces);
}

TEST_F(Object3DTest, UnforcedUpdateRenewsSearchStructuresButKeepsNormalsAndSphere) {
    auto o = object(makeCube());
    // Copies, not references: the mesh is changed below, and the old values are what the unforced
    // update must leave in place.
    const std::vector<point> normals = o->mesh->normals;
    const meshkernel::BoundingSphere sphere = o->mesh->bounding_sphere;
    o->mesh->vertices[7] = point(0.8f, 0.8f, 0.8f);
    o->mesh->faces.push_back({0, 3, 5});
    o->updateMesh(false, nullptr, false);
    EXPECT_EQ(o->mesh->normals, normals);
    EXPECT_EQ(o->mesh->bounding_sphere.center, sphere.center);
    EXPECT_EQ(o->mesh->bounding_sphere.r, sphere.r);
    const point probe(0.75f, 0.75f, 0.75f);
    // The limit is a squared distance: the probe is 0.05 off on each axis, 3 * 0.0025 = 0.0075,
    // just under 0.01, while the plain distance of about 0.087 would fail. No corner of the unit
    // cube lies that near, so a tree built before the move finds nothing.
    EXPECT_EQ(o->getKDtree()->nearest_index(probe.data(), 0.01f), 7);
    std::set<int> filed;
    collectFaces(o->getSpatialIndex(), filed);
    // The cube's faces are 0 to 11, so the one added above is 12 and can only come from a rebuilt
    // octree.
    EXPECT_EQ(filed.count(12), 1u);

    for (point& v : o->mesh->vertices)
        v += point(10, 0, 0);
    // A null mesh here means to go on with the present one. With both flags set the normals and
    // sphere are renewed too, and frame origin and reference point move to the new centre, 0.5 +
    // 10 in x.
    o->updateMesh(true, nullptr, true);
    EXPECT_NEAR(o->mesh->bounding_sphere.center[0], 10.5f, 1e-4f);
    EXPECT_EQ(o->mesh->getFrameOrigin(), o->mesh->bounding_sphere.center);
    EXPECT_EQ(o->mesh->getReferencePoint(), o->mesh->bounding_sphere.center);
}

// A scan-sized mesh has its KD-tree and octree built beside its buffers: both answer on the new object.
TEST_F(Object3DTest, LargeMeshAnswersNearestVertexAndPickOnceConstructed) {
    const int n = 200;  // 40 401 vertices and 80 000 faces
    // Squares of side 0.5: the ray test refuses triangles much smaller than that.
    Mesh grid = makeGrid(n);
    for (point& v : grid.vertices)
        v *= 100.0f;
    auto o = object(std::move(grid));
    ASSERT_TRUE(o->getKDtree());
    // Nearest is the vertex at (50, 25, 0). With a step of 0.5 that is column 100 in row 50, and
    // rows hold n + 1 = 201 vertices: 50 * 201 + 100 = 10150. The squared distance is 0.02, within
    // the 0.25 allowed.
    const point probe(50.1f, 25.0f, 0.1f);
    EXPECT_EQ(o->getKDtree()->nearest_index(probe.data(), 0.25f), 50 * (n + 1) + 100);
    std::set<int> filed;
    collectFaces(o->getSpatialIndex(), filed);
    // Equality means that all 80 000 faces were filed at least once; a face lost while building
    // would make the set smaller.
    EXPECT_EQ(filed.size(), o->mesh->faces.size());
    point hit;
    int face = -1;
    // Above the lower-right half of the square at column 50, row 150.
    ASSERT_TRUE(o->pickFace(point(25.25f, 75.1f, 100.0f), point(0, 0, -1), hit, face));
    // Two triangles per square, row by row: 2 * (150 * 200 + 50) = 60100. The ray meets the square
    // 0.25 to the right and 0.1 up from its corner, below the diagonal, so it is the first of the
    // pair.
    EXPECT_EQ(face, 2 * (150 * n + 50));
    EXPECT_NEAR(hit[2], 0.0f, 1e-5f);
    EXPECT_EQ(o->mesh->normals.size(), o->mesh->vertices.size());
}

TEST_F(Object3DTest, PlasterLookSplitsCreasesOnceAndKeepsTheCopiesOfEachVertex) {
    auto o = object(makeCube());
    EXPECT_TRUE(o->vertexCopies.empty());
    EXPECT_TRUE(o->splitFaces.empty());
    o->setPlasterLook(0.7f);
    EXPECT_TRUE(o->creaseMode);
    EXPECT_FALSE(o->flatShading);
    EXPECT_TRUE(o->shinMode);
    EXPECT_FLOAT_EQ(o->creaseAngle, Object3D::kPlasterCreaseAngle);
    EXPECT_FLOAT_EQ(o->getAlpha(), 0.7f);
    EXPECT_FLOAT_EQ(o->shininess, 156.0f);
    EXPECT_FLOAT_EQ(o->color[0], 207 / 255.0f);
    EXPECT_FLOAT_EQ(o->specularColor[2], 230 / 255.0f);
    ASSERT_EQ(o->vertexCopies.size(), 8u);
    // The same split as for a bare cube: 36 corners less 8 originals leave 28 copies, so split
    // indices run from 0 to 35.
    std::size_t copies = 0;
    for (const auto& list : o->vertexCopies)
        copies += list.size();
    EXPECT_EQ(copies, 28u);
    ASSERT_EQ(o->splitFaces.size(), 12u);
    for (const Mesh::Face& f : o->splitFaces)
        for (int k = 0; k < 3; ++k)
            EXPECT_LT(f[k], 36);

    // A second call finds the look in place and does not split again.
    o->splitFaces.clear();
    // 2.0 is outside the range of opacity and is not taken over, so 0.7 stays.
    o->setPlasterLook(2.0f);
    EXPECT_TRUE(o->splitFaces.empty());
    EXPECT_FLOAT_EQ(o->getAlpha(), 0.7f);
}

TEST_F(Object3DTest, OptionSettersRebuildOnlyOnChange) {
    auto o = object(makeCube());
    o->setCreaseMode(true, 0.5f);
    EXPECT_FALSE(o->splitFaces.empty());
    // The list is cleared to make a rebuild visible. The same mode and angle must leave it empty,
    // while a new angle alone must fill it.
    o->splitFaces.clear();
    o->setCreaseMode(true, 0.5f);
    EXPECT_TRUE(o->splitFaces.empty());
    o->setCreaseMode(true, 0.6f);
    EXPECT_FALSE(o->splitFaces.empty());
    // Switching off must drop both lists, or later code would still map vertices to copies that
    // are no longer used.
    o->setCreaseMode(false, 0.6f);
    EXPECT_FALSE(o->flatShading);
    EXPECT_TRUE(o->splitFaces.empty());
    EXPECT_TRUE(o->vertexCopies.empty());

    // The mesh has no colours, so the request to use them is refused and the switch stays off.
    o->setUseVertexColors(true, false);
    EXPECT_FALSE(o->useColors);
    EXPECT_FALSE(o->hasColors);

    Mesh coloured = makeCube();
    coloured.colors.assign(8, meshkernel::Color(0.2f, 0.4f, 0.6f));
    auto c = object(std::move(coloured));
    EXPECT_TRUE(c->useColors);
    // useColors is the switch and hasColors tells of the data: switching off keeps the colours for
    // later, and only removeVertexColors deletes them.
    c->setUseVertexColors(false, false);
    EXPECT_FALSE(c->useColors);
    EXPECT_TRUE(c->hasColors);
    c->removeVertexColors();
    EXPECT_FALSE(c->hasColors);
    EXPECT_TRUE(c->mesh->colors.empty());
}

TEST_F(Object3DTest, CreaseModeLeavesATexturedMeshWhole) {
    QTemporaryDir dir;
    const QString png = imageFile(dir, "skin.png");
    ASSERT_FALSE(png.isEmpty());
    Mesh m = makeCube();
    m.texture_path = png.toStdString();
    m.texture_coords.assign(8, {0, 0});
    auto o = object(std::move(m));
    // Checked first, because with a refused texture the cube would count as an ordinary mesh and
    // be split, and the expectations below would fail for the wrong reason.
    ASSERT_TRUE(o->hasTexture);
    o->setCreaseMode(true, 0.5f);
    EXPECT_TRUE(o->splitFaces.empty());
    EXPECT_TRUE(o->vertexCopies.empty());
}

TEST_F(Object3DTest, SplitVertexModeKeepsACopyListPerVertex) {
    Object3D o(heap(makeCube()), "split", "", 1, 1, 1, false);
    // In this mode each of the 36 corners has a record, and the lists in vertexCopies hold record
    // numbers that lead back to their vertex through source.
    ASSERT_EQ(o.splitRecords.size(), 36u);
    ASSERT_EQ(o.vertexCopies.size(), 8u);
    for (int v = 0; v < 8; ++v)
        for (int r : o.vertexCopies[v])
            EXPECT_EQ(o.splitRecords[r].source, v);
    // A point set gets no split.
    Object3D points(heap(makeMesh({{0, 0, 0}, {1, 1, 1}}, {})), "points", "", 1, 1, 1, false);
    EXPECT_TRUE(points.splitRecords.empty());
}

TEST_F(Object3DTest, ClearingTheSelectionEmptiesStaleBitsAndClearsFittingOnes) {
    auto o = object(makeCube());
    // Five bits do not fit the cube's 12 faces, so this list is emptied. The vertex list has the
    // right 8 bits and keeps its length, with all bits cleared.
    o->mesh->face_selection = bits(5, {1});
    o->mesh->vertex_selection = bits(8, {2});
    o->refreshSelection(true, false);
    EXPECT_EQ(o->mesh->face_selection.size(), 0u);
    EXPECT_EQ(o->mesh->vertex_selection.size(), 8u);
    EXPECT_EQ(o->mesh->vertex_selection.count(), 0u);
}

TEST_F(Object3DTest, BorderLinesFollowTheSwitch) {
    auto o = object(makeGrid(2));
    // Switching borders on must set this angle back to 0, since a large one would keep border
    // edges from being marked.
    o->edgeAngle = 0.7f;
    o->setShowBorders(true);
    EXPECT_TRUE(o->showLines);
    EXPECT_TRUE(o->hasLines());
    EXPECT_EQ(o->edgeAngle, 0.0f);
    // Built by hand so that there is an edge list for the switch-off to remove.
    o->mesh->buildEdgeList(false);
    o->setShowBorders(false);
    EXPECT_FALSE(o->hasLines());
    EXPECT_TRUE(o->mesh->edges.empty());
}

TEST_F(Object3DTest, ClipPlanesStartOnTheBoxFacesAndIgnoreIndicesOutOfRange) {
    Mesh m = makeCube();
    for (point& v : m.vertices)
        v = v * 2.0f - point(1, 0, 0);  // x in -1..1, y and z in 0..2
    auto o = object(std::move(m));
    // A plane holds its normal and d = -(normal · point). The normals point out of the box: x = 1
    // gives (1, 0, 0, -1), and x = -1 with normal (-1, 0, 0) also gives d = -1.
    const Object3D::Plane expected[6] = {{1, 0, 0, -1}, {-1, 0, 0, -1}, {0, 1, 0, -2},
                                         {0, -1, 0, 0}, {0, 0, 1, -2},  {0, 0, -1, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(o->clipPlanes[i], expected[i]) << i;
        EXPECT_EQ(o->pickClipPlanes[i], expected[i]) << i;
        EXPECT_EQ(o->clipActives[i], 0);
    }
    EXPECT_FALSE(o->clipping);

    // One index just below the valid range 0 to 5 and one just above it; neither call may change
    // any of the six planes.
    for (int index : {-1, 6}) {
        o->setClipPlane(index, point(0, 0, 1), point(0, 0, 5));
        o->setClipPlaneActive(index, true);
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(o->clipPlanes[i], expected[i]) << i;
    // The normal comes first and is not scaled to length 1: (0, 0, 2) through (0, 0, 1) gives d =
    // -2. The copy used for picking has to follow.
    o->setClipPlane(5, point(0, 0, 2), point(0, 0, 1));
    o->setClipPlaneActive(5, true);
    EXPECT_EQ(o->clipPlanes[5], (Object3D::Plane{0, 0, 2, -2}));
    EXPECT_EQ(o->pickClipPlanes[5], o->clipPlanes[5]);
    EXPECT_EQ(o->clipActives[5], 1);
}

TEST_F(Object3DTest, CrossSectionsRunThroughTheFrameAndIgnoreIndicesOutOfRange) {
    auto o = object(makeCube());
    o->mesh->frame_origin = point(1, 2, 3);
    // The frame's y axis is turned to point along z, so the expected plane can only come from the
    // mesh's frame and not from the world axes.
    o->mesh->frame_axis_y = point(0, 0, 1);
    for (auto [index, axis] : std::initializer_list<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 3}, {0, -1}})
        o->setCrossSection(index, axis, QColor(255, 0, 0), 1.0f);
    EXPECT_EQ(o->crossPlanes[0], (Object3D::Plane{0, 0, 0, 0}));
    // Axis 1 is the frame's y, here (0, 0, 1); through the origin (1, 2, 3) that gives d = -3. The
    // blue byte 51 becomes 51 / 255 = 0.2.
    o->setCrossSection(2, 1, QColor(255, 0, 51), 1.0f);
    o->setCrossSectionActive(2, true);
    // Index 3 is one past the three sections and must be ignored, leaving section 2 active.
    o->setCrossSectionActive(3, true);
    EXPECT_EQ(o->crossAxes[2], 1);
    EXPECT_EQ(o->crossOrigins[2], point(1, 2, 3));
    EXPECT_EQ(o->crossPlanes[2], (Object3D::Plane{0, 0, 1, -3}));
    EXPECT_EQ(o->crossColors[2], (Object3D::Plane{1, 0, 0.2f, 3.0f}));
    EXPECT_EQ(o->crossActives[2], 1);
}

}  // namespace
