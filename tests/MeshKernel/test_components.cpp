// Face-connected components: finding, keeping and dropping them; appending meshes.
#include <gtest/gtest.h>

#include <algorithm>

#include "MeshKernel/components.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

using Ints = std::vector<int>;

// Appends an open strip of n consistently oriented triangles, shifted along y so that strips never touch.
void addStrip(Mesh& m, int n) {
    // Vertices already in the mesh shift this strip's indices, so its faces name only the vertices
    // added below.
    const int base = int(m.vertices.size());
    // Ten units of y per face already present. A strip is one unit high, so the next one stays
    // clear: after a two-face strip the next starts at y 20.
    const float y = 10.0f * float(m.faces.size());
    // The n + 2 vertices zigzag: k = 0, 1, 2, 3 give (0, y), (0, y+1), (1, y), (1, y+1), so three
    // consecutive ones form a triangle.
    for (int k = 0; k < n + 2; ++k)
        m.vertices.emplace_back(float(k / 2), y + float(k % 2), 0.0f);
    // Odd triangles swap their first two corners to keep the orientation. Face 0 is (0, 1, 2) and
    // face 1 is (2, 1, 3), so they run the shared edge as 1-2 and 2-1. Without the swap, edge mode
    // would not join them.
    for (int i = 0; i < n; ++i)
        m.faces.push_back(i % 2 == 0 ? Mesh::Face(base + i, base + i + 1, base + i + 2)
                                     : Mesh::Face(base + i + 1, base + i, base + i + 2));
}

// Faces come out in the order of sizes, one contiguous run per strip, which lets the tests write
// expected component maps by hand.
Mesh strips(const Ints& sizes) {
    Mesh m;
    for (int n : sizes)
        addStrip(m, n);
    return m;
}

}  // namespace

// --- findComponents ---

TEST(FindComponents, JoinsByModeRule) {
    Mesh reversed = fixtures::makeTwoTriangles();
    // Face 1 goes from (2, 1, 3) to (2, 3, 1) and now runs the shared edge from 1 to 2, the same
    // way as face 0. Mode 0 needs opposite directions to join faces; mode 1 needs only a common
    // vertex.
    std::swap(reversed.faces[1][1], reversed.faces[1][2]);
    // The two faces meet at vertex 0 alone and share no edge.
    const Mesh bowTie =
        makeMesh({{0, 0, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
    struct Case {
        const char* name;
        Mesh mesh;
        int mode;
        // comps holds one component number per face; sizes holds face counts, indexed by that
        // number.
        Ints comps, sizes;
    } cases[] = {
        {"shared edge", fixtures::makeTwoTriangles(), 0, {0, 0}, {2}},
        {"shared edge, one reversed", reversed, 0, {0, 1}, {1, 1}},
        {"shared edge, one reversed, vertex mode", reversed, 1, {0, 0}, {2}},
        {"bow-tie", bowTie, 0, {0, 1}, {1, 1}},
        {"bow-tie, vertex mode", bowTie, 1, {0, 0}, {2}},
        {"closed sphere", fixtures::makeSphere(1), 0, Ints(80, 0), {80}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ints comps, sizes;
        findComponents(&c.mesh, comps, sizes, c.mode);
        EXPECT_EQ(comps, c.comps);
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(FindComponents, NumbersBySize) {
    Mesh m = strips({10, 50, 30});
    Ints comps, sizes;
    findComponents(&m, comps, sizes, 0);
    EXPECT_EQ(sizes, (Ints{50, 30, 10}));
    // Numbers follow size and not face order: the first 10 faces belong to the smallest strip and
    // get 2, the next 50 get 0, the last 30 get 1.
    Ints expected(10, 2);
    expected.insert(expected.end(), 50, 0);
    expected.insert(expected.end(), 30, 1);
    EXPECT_EQ(comps, expected);
}

TEST(FindComponents, NothingToFindLeavesVectorsAlone) {
    Mesh points = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    Mesh empty;
    // The cast gives the braced list a single element type; a bare nullptr would stop the loop
    // from compiling.
    for (Mesh* m : {&points, &empty, static_cast<Mesh*>(nullptr)}) {
        // Non-empty starting values show that the vectors are not even cleared when there are no
        // faces or no mesh.
        Ints comps{7}, sizes{8};
        findComponents(m, comps, sizes, 0);
        EXPECT_EQ(comps, Ints{7});
        EXPECT_EQ(sizes, Ints{8});
    }
}

TEST(FindComponents, SurvivesFacesAndMapsThatDoNotMatch) {
    Mesh m = fixtures::makeTwoTriangles();
    // Vertex 9 does not exist in this mesh of four vertices, although corners 0 and 2 do.
    m.faces.push_back(Mesh::Face(0, 9, 2));
    // One list per vertex makes the map look current, so an unforced build keeps it and the search
    // has to cope with face 7 itself.
    m.vertex_faces = {{0, 7}, {0, 1}, {0, 1, 2}, {1}};  // names a face that does not exist
    Ints comps, sizes;
    findComponents(&m, comps, sizes, 1);
    // The bad face shares vertices 0 and 2 with the others and is listed at vertex 2, yet it joins
    // nothing, even in vertex mode, and still counts as a component of one.
    EXPECT_EQ(comps, (Ints{0, 0, 1}));
    EXPECT_EQ(sizes, (Ints{2, 1}));
}

// --- keeping and dropping ---

namespace {

// Sizes of the components a mesh has now, largest first.
Ints componentSizes(Mesh& m) {
    // A map with one list per vertex would be reused as it stands, so it is dropped to have the
    // count rest on the present faces.
    m.vertex_faces.clear();
    Ints comps, sizes;
    findComponents(&m, comps, sizes, 0);
    return sizes;
}

// Face indices must be in range, since they are used unchecked. A mesh with no vertices passes.
bool everyVertexUsed(const Mesh& m) {
    std::vector<bool> used(m.vertices.size(), false);
    for (const Mesh::Face& f : m.faces)
        for (int j = 0; j < 3; ++j)
            used[f[j]] = true;
    return std::find(used.begin(), used.end(), false) == used.end();
}

}  // namespace

TEST(KeepComponents, BySize) {
    struct Case {
        const char* name;
        Ints sizes;
        // Lambdas without captures convert to this plain pointer, so calls with different extra
        // arguments fit one table.
        bool (*op)(Mesh*);
        // The return value is not a count of what went: sizes 100 and 99 give true although both
        // stay. A lone component gives false and survives even below the limit, as the strip of 3
        // does with a limit of 4.
        bool result;
        // Largest first, as componentSizes reports them. With the largest two of 10, 50, 29 and
        // 30, the second has 30 faces, so 29 is within one face of it and stays while 10 goes.
        Ints kept;
    } cases[] = {
        {"largest, one face smaller survives",
         {100, 99},
         [](Mesh* m) { return keepLargestComponent(m); },
         true,
         {100, 99}},
        {"largest, two faces smaller goes",
         {98, 100},
         [](Mesh* m) { return keepLargestComponent(m); },
         true,
         {100}},
        {"largest of one", {5}, [](Mesh* m) { return keepLargestComponent(m); }, false, {5}},
        {"drop 4 or fewer", {4, 5}, [](Mesh* m) { return dropSmallComponents(m, 4); }, true, {5}},
        {"drop from one", {3}, [](Mesh* m) { return dropSmallComponents(m, 4); }, false, {3}},
        {"largest two, near-tie kept",
         {10, 50, 29, 30},
         [](Mesh* m) { return keepLargestComponents(m, 2); },
         true,
         {50, 30, 29}},
        {"largest two of two",
         {50, 30},
         [](Mesh* m) { return keepLargestComponents(m, 2); },
         false,
         {50, 30}},
        {"largest zero", {50, 30}, [](Mesh* m) { return keepLargestComponents(m, 0); }, false, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = strips(c.sizes);
        // The loose vertex must be gone afterwards in the false cases too, where no face is
        // removed.
        m.vertices.emplace_back(99, 99, 99);  // used by no face
        // Filled beforehand so that the operation starts with a cached map that its own removals
        // make outdated.
        m.need_vertex_faces();
        EXPECT_EQ(c.op(&m), c.result);
        EXPECT_EQ(componentSizes(m), c.kept);
        EXPECT_TRUE(everyVertexUsed(m));
    }
}

TEST(KeepComponents, PointsWithoutFacesStay) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    // With no faces at all, unused vertices are kept, unlike the loose vertex in the table above.
    EXPECT_FALSE(dropSmallComponents(&m, 4));
    EXPECT_FALSE(keepLargestComponent(&m));
    EXPECT_EQ(m.vertices.size(), 3u);
    EXPECT_FALSE(dropSmallComponents(nullptr, 4));
}

TEST(KeepComponents, ByMap) {
    Mesh m = strips({10, 50, 30});
    Ints comps, sizes;
    findComponents(&m, comps, sizes, 0);

    // Each operation works on its own copy, because comps describes the faces of m and would no
    // longer fit once some are removed.
    Mesh one = m;
    keepComponent(&one, comps, 1);
    EXPECT_EQ(one.faces.size(), 30u);
    // A strip of n triangles has n + 2 vertices, so 30 faces leave 32 once the other strips'
    // vertices are dropped.
    EXPECT_EQ(one.vertices.size(), 32u);

    Mesh big = m;
    // Both 50 and 30 reach the minimum of 20; the cap of one component then leaves only the
    // larger.
    keepBigComponents(&big, comps, sizes, 20, 1);
    EXPECT_EQ(componentSizes(big), Ints{50});

    Mesh none = m;
    // The cap is the largest int and so has no effect; the minimum of 51, just above the biggest
    // strip, empties the mesh by itself.
    keepBigComponents(&none, comps, sizes, 51, 2147483647);
    EXPECT_TRUE(none.faces.empty());
}

TEST(KeepComponents, RefusesAMapOfOtherFaces) {
    Mesh m = strips({2, 3});
    // Three entries for five faces: using it would leave the last two faces without a number, so
    // both calls must refuse before changing anything.
    const Ints shortMap{0, 0, 1};
    const std::string out = kernelMessages([&] {
        keepComponent(&m, shortMap, 0);
        keepBigComponents(&m, shortMap, Ints{3, 2}, 3, 1);
    });
    EXPECT_NE(out.find("keepComponent: component map of 3 faces for a mesh of 5 faces"), std::string::npos);
    EXPECT_NE(out.find("keepBigComponents"), std::string::npos);
    EXPECT_EQ(m.faces.size(), 5u);
}

// --- appending ---

namespace {

// What vertices get when their side has no colours and the other side does. It is compared
// exactly, so it is built by the same kind of float division.
const meshkernel::Color kFill(1.0f / 255.0f, 1.0f / 255.0f, 1.0f / 255.0f);

// The mesh is taken by value, so the caller's stays put. Only positions move; a translation leaves
// normals and face indices right.
Mesh shifted(Mesh m, float dx) {
    for (point& p : m.vertices)
        p[0] += dx;
    return m;
}

}  // namespace

TEST(AppendMeshes, FillsMissingColoursAndConfidencesOnBothSides) {
    Mesh dst = fixtures::makeTriangle();
    dst.colors.assign(3, meshkernel::Color(1.0f, 0.0f, 0.0f));
    Mesh src = shifted(fixtures::makeTwoTriangles(), 5);
    // Each side now has an attribute the other lacks: colours in the destination, confidences in
    // the source.
    src.confidences = {0.5f, 0.5f, 0.5f, 0.5f};
    appendMesh(&dst, &src, false);

    ASSERT_EQ(dst.colors.size(), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dst.colors[i], meshkernel::Color(1.0f, 0.0f, 0.0f));
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(dst.colors[i], kFill);
    // The source is filled in as well, so appending changes it even when it is not deleted.
    EXPECT_EQ(src.colors, std::vector<meshkernel::Color>(4, kFill));
    EXPECT_EQ(dst.confidences, (std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f}));
    // Neither side had normals, so none are made.
    EXPECT_TRUE(dst.normals.empty());
}

TEST(AppendMeshes, ConcatenatesWithShiftedFaces) {
    Mesh dst;
    Mesh a = fixtures::makeTriangle(), b = shifted(fixtures::makeTwoTriangles(), 5);
    appendMeshes(&dst, {&a, nullptr, &b}, false);
    EXPECT_EQ(dst.vertices.size(), 7u);
    // The three destination-side vertices shift b's faces by 3: (0, 1, 2) becomes (3, 4, 5) and
    // (2, 1, 3) becomes (5, 4, 6). The null entry adds nothing.
    EXPECT_EQ(dst.faces, (std::vector<Mesh::Face>{{0, 1, 2}, {3, 4, 5}, {5, 4, 6}}));
    EXPECT_EQ(dst.vertices[3], b.vertices[0]);
    EXPECT_TRUE(dst.colors.empty());
    EXPECT_TRUE(dst.confidences.empty());
    appendMeshes(nullptr, {&a}, true);  // nothing to append to: the source stays the caller's
    EXPECT_EQ(a.faces.size(), 1u);
}

TEST(AppendMeshes, ComputesMissingNormalsOnEitherSide) {
    // Destination without normals, source with: the destination's own are computed from its faces.
    Mesh dst = fixtures::makeTriangle();
    Mesh src = shifted(fixtures::makeTriangle(), 5);
    // Deliberately not the geometric normal (0, 0, 1), so the result shows that existing normals
    // are copied and not recomputed.
    src.normals.assign(3, point(0, 1, 0));
    appendMesh(&dst, &src, false);
    EXPECT_EQ(dst.normals,
              (std::vector<point>{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));

    // Destination with normals, source without: the source gains its own.
    Mesh withNormals = fixtures::makeTriangle();
    withNormals.normals.assign(3, point(1, 0, 0));
    Mesh plain = shifted(fixtures::makeTriangle(), 5);
    appendMesh(&withNormals, &plain, false);
    EXPECT_EQ(plain.normals, std::vector<point>(3, point(0, 0, 1)));
    EXPECT_EQ(withNormals.normals.size(), 6u);
    // Index 3 is the first appended vertex; it carries the normal computed for the source, not the
    // destination's (1, 0, 0).
    EXPECT_EQ(withNormals.normals[3], point(0, 0, 1));
}

TEST(AppendMeshes, LeavesNoStaleCaches) {
    Mesh dst = fixtures::makeTwoTriangles();
    dst.need_vertex_neighbors();
    dst.need_across_edge();
    dst.need_bounding_box();
    dst.need_bounding_sphere();
    dst.buildEdgeList(false);
    // Building the edge list empties across_edge, so it is built again to have both caches filled
    // when the append happens.
    dst.need_across_edge();
    dst.need_pointareas();
    Mesh src = shifted(fixtures::makeTwoTriangles(), 5);
    appendMesh(&dst, &src, false);

    // These unforced calls keep what they find filled, so any cache that survived the append would
    // show up in the checks below with its old contents.
    dst.need_vertex_neighbors();
    dst.need_across_edge();
    dst.need_bounding_box();
    dst.need_bounding_sphere();
    dst.need_pointareas();
    ASSERT_EQ(dst.across_edge.size(), 4u);
    // Face 3 is the source's (2, 1, 3) shifted by 4 to (6, 5, 7). Its edge between corners 0 and 1
    // borders face 2, hence the 2 in the last slot.
    EXPECT_EQ(dst.across_edge[3], Mesh::Face(-1, -1, 2));
    ASSERT_EQ(dst.vertex_neighbors.size(), 8u);
    EXPECT_EQ(dst.vertex_neighbors[7].size(), 2u);
    EXPECT_EQ(dst.bounding_box.max, point(6, 1, 0));
    // The points now span x from 0 to 6, so an enclosing sphere needs a radius above 3; one around
    // the old unit square would be far below 2.5.
    EXPECT_GT(dst.bounding_sphere.r, 2.5f);
    EXPECT_EQ(dst.point_areas.size(), 8u);
    EXPECT_TRUE(dst.edges.empty());
}

TEST(AppendMeshes, StripsNoLongerDescribeTheResult) {
    // A destination held only as strips keeps its triangle; strips that describe old faces go.
    Mesh stripsOnly = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    // A strip is stored as its length followed by its vertex indices: 3, then 0, 1, 2.
    stripsOnly.tristrips = {3, 0, 1, 2};
    Mesh src = shifted(fixtures::makeTriangle(), 5);
    appendMesh(&stripsOnly, &src, false);
    EXPECT_EQ(stripsOnly.faces, (std::vector<Mesh::Face>{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_TRUE(stripsOnly.tristrips.empty());

    // A source held only as strips brings its triangle.
    Mesh dst = fixtures::makeTriangle();
    Mesh stripSource = makeMesh({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {});
    stripSource.tristrips = {3, 0, 1, 2};
    appendMesh(&dst, &stripSource, false);
    EXPECT_EQ(dst.faces, (std::vector<Mesh::Face>{{0, 1, 2}, {3, 4, 5}}));
}

TEST(AppendMeshes, SourcesListedTwiceOrTheDestinationItself) {
    // Both meshes live on the heap because the call below is told to delete its sources.
    Mesh* dst = new Mesh(fixtures::makeTriangle());
    Mesh* src = new Mesh(shifted(fixtures::makeTriangle(), 5));
    // Deleted once, after its last use; the destination is appended as it was and never deleted.
    appendMeshes(dst, {src, dst, src}, true);
    // The destination is appended with what it holds when its turn comes: 3 vertices, plus 3 from
    // src, plus its own 6, plus 3 from src again, make 15. Faces go 1 + 1 + 2 + 1.
    EXPECT_EQ(dst->vertices.size(), 15u);
    EXPECT_EQ(dst->faces.size(), 5u);
    EXPECT_EQ(dst->faces.back(), Mesh::Face(12, 13, 14));
    // The self-appended copy starts at vertex 6, so its first face is (0, 1, 2) shifted by 6.
    EXPECT_EQ(dst->faces[2], Mesh::Face(6, 7, 8));
    EXPECT_EQ(dst->vertices[6], point(0, 0, 0));
    delete dst;
}

TEST(AppendMeshes, SkipsFacesNamingMissingVertices) {
    Mesh dst = fixtures::makeTriangle();
    // The second face names vertex 3 of a three-vertex source. Shifted, it would name vertex 6 in
    // a result that has only 0 to 5.
    Mesh src = makeMesh({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}, {0, 1, 3}});
    appendMesh(&dst, &src, false);
    EXPECT_EQ(dst.faces, (std::vector<Mesh::Face>{{0, 1, 2}, {3, 4, 5}}));
}

// --- boxes of components ---

TEST(ComponentBoxes, OneBoxPerNumberFromItsFacesCornersOnly) {
    Mesh m = strips({2, 3});
    m.vertices.emplace_back(100.0f, 100.0f, 100.0f);  // used by no face: in no box
    Ints components, sizes;
    findComponents(&m, components, sizes, 0);
    // The three-face strip was added second but is larger, so it is number 0 and the first strip
    // is number 1.
    ASSERT_EQ(sizes, (Ints{3, 2}));
    // One number more than there are components: no face has it.
    const std::vector<BoundingBox> boxes = componentBoxes(m, components, 3);
    ASSERT_EQ(boxes.size(), 3u);
    // The three-face strip starts at y 20 (after the two-face strip's faces), x 0 to 2.
    EXPECT_TRUE(boxes[0].valid);
    EXPECT_EQ(boxes[0].min, point(0, 20, 0));
    EXPECT_EQ(boxes[0].max, point(2, 21, 0));
    EXPECT_TRUE(boxes[1].valid);
    EXPECT_EQ(boxes[1].min, point(0, 0, 0));
    EXPECT_EQ(boxes[1].max, point(1, 1, 0));
    EXPECT_FALSE(boxes[2].valid);
    // A map shorter than the faces or numbers out of range are passed over.
    EXPECT_FALSE(componentBoxes(m, Ints{-1, 7}, 2)[0].valid);
}

TEST(ComponentBoxes, BoxesMeetWhenTouchingOrWithinTheGrowth) {
    const BoundingBox a{point(0, 0, 0), point(1, 1, 1), true};
    struct Case {
        point min, max;
        float grow;
        // Boxes meet when they overlap or touch on all three axes; one gap wider than the growth
        // is enough to part them. The x gap of 0.1 is bridged by 0.2, the z gap of 1.5 is not.
        bool meets;
    } cases[] = {
        {point(0.5f, 0.5f, 0.5f), point(2, 2, 2), 0.0f, true},           // overlapping
        {point(1, 0, 0), point(2, 1, 1), 0.0f, true},                    // touching faces
        {point(1.1f, 0, 0), point(2, 1, 1), 0.0f, false},                // apart in x only
        {point(1.1f, 0, 0), point(2, 1, 1), 0.2f, true},                 // within the growth
        {point(0, 0, -3), point(1, 1, -1.5f), 0.2f, false},              // apart in z, beyond it
        {point(0.2f, 0.2f, 0.2f), point(0.8f, 0.8f, 0.8f), 0.0f, true},  // inside
    };
    for (const Case& c : cases) {
        const BoundingBox b{c.min, c.max, true};
        EXPECT_EQ(boxesMeet(a, b, c.grow), c.meets) << c.min[0] << " " << c.min[2] << " grow " << c.grow;
        // Swapping the arguments must not change the answer, whichever box the growth is applied
        // to.
        EXPECT_EQ(boxesMeet(b, a, c.grow), c.meets) << "either order";
    }
}
