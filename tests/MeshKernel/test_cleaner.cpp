// Unpaired half-edges, the manifold test, cleaning passes, gluing and welding.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/cleaner.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

// Copies the set in its own order, so a test can compare the whole result with a list written in
// ascending order.
std::vector<HalfEdge> halfEdges(const Mesh& m) {
    const std::unique_ptr<HalfEdgeSet> s = unpairedHalfEdges(m);
    return std::vector<HalfEdge>(s->begin(), s->end());
}

// Two triangles running their shared edge 0-1 the same way.
Mesh sameWayPair() {
    // With consistent orientation the second face would run the edge as 1-0.
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 1, 3}});
}

// A lone face that repeats vertex 0.
Mesh repeatedIndexFace() {
    // Its half-edges are 0-0, 0-1 and 1-0, so the last two would cancel each other if the face
    // were taken at face value.
    return makeMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}});
}

}  // namespace

TEST(UnpairedHalfEdges, BorderOfOrientedMeshesAndLeftovers) {
    // No neighbour runs any edge the other way, so all three remain.
    EXPECT_EQ(halfEdges(fixtures::makeTriangle()), (std::vector<HalfEdge>{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_TRUE(halfEdges(fixtures::makeTetrahedron()).empty());
    EXPECT_TRUE(halfEdges(fixtures::makeCube()).empty());
    // Six half-edges, of which the shared edge's two opposite ones cancel.
    EXPECT_EQ(halfEdges(fixtures::makeTwoTriangles()).size(), 4u);
    // Same-way edges do not pair; the set keeps one copy of a repeated half-edge.
    EXPECT_EQ(halfEdges(sameWayPair()), (std::vector<HalfEdge>{{0, 1}, {1, 2}, {1, 3}, {2, 0}, {3, 0}}));
    // A face naming a vertex the mesh lacks takes no part.
    Mesh broken = fixtures::makeTriangle();
    broken.faces.push_back({0, 2, 7});
    // Had the broken face counted, its half-edge 0-2 would have paired with 2-0 of the good face
    // and 2-7 and 7-0 would have been added.
    EXPECT_EQ(halfEdges(broken).size(), 3u);
}

TEST(IsManifold, Cases) {
    Mesh closedWithStray = fixtures::makeTetrahedron();
    closedWithStray.vertices.push_back({5, 5, 5});
    Mesh broken = fixtures::makeTriangle();
    broken.faces.push_back({0, 2, 7});
    Mesh pointsOnly = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    struct Case {
        const char* name;
        Mesh mesh;
        bool manifold;
    };
    // The edge test alone cannot settle all of these. In the two tetrahedra every half-edge has
    // its opposite, and only the two separate fans of faces around the shared vertex make the mesh
    // non-manifold. An unused vertex has no fan and does no harm.
    std::vector<Case> cases = {
        {"triangle", fixtures::makeTriangle(), true},
        {"tetrahedron", fixtures::makeTetrahedron(), true},
        {"open grid", fixtures::makeGrid(3), true},
        {"closed surface with an unused vertex", closedWithStray, true},
        {"no faces", pointsOnly, true},
        {"bow-tie", fixtures::makeBowTie(), false},
        {"two tetrahedra sharing a vertex", fixtures::makeTwoTetrahedraSharingVertex(), false},
        {"face (a, a, b)", repeatedIndexFace(), false},
        {"edge run the same way", sameWayPair(), false},
        {"face naming a missing vertex", broken, false},
    };
    for (Case& c : cases) {
        // Copies taken before the call, to show that the test only reads the mesh and leaves no
        // flags behind.
        const std::vector<Mesh::Face> faces = c.mesh.faces;
        const std::vector<point> vertices = c.mesh.vertices;
        EXPECT_EQ(c.mesh.isManifold(), c.manifold) << c.name;
        EXPECT_EQ(c.mesh.faces, faces) << c.name;
        EXPECT_EQ(c.mesh.vertices, vertices) << c.name;
        EXPECT_TRUE(c.mesh.flags.empty()) << c.name;
    }
}

TEST(IsManifold, FanStageLeavesItsMapsEmpty) {
    Mesh m = fixtures::makeTwoTetrahedraSharingVertex();
    // Neighbours the caller had already built must survive, while the maps the check makes for
    // itself, vertex_faces and across_edge, must be gone afterwards.
    m.need_vertex_neighbors();
    EXPECT_FALSE(m.isManifold());
    EXPECT_TRUE(m.flags.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_EQ(m.vertex_neighbors.size(), m.vertices.size());
}

TEST(IsManifold, StaleAcrossEdgeDoesNotJoinFans) {
    // A link left from other faces, from the first tetrahedron's face 0 to the second's face 4, would make
    // the shared vertex look like one fan if the map were completed rather than rebuilt.
    Mesh m = fixtures::makeTwoTetrahedraSharingVertex();
    // The map has to exist before an entry can be altered, and filling it first also makes it look
    // complete to later calls.
    m.need_across_edge();
    m.across_edge[0][0] = 4;
    EXPECT_FALSE(m.isManifold());
}

namespace {

// Every vertex used by some face.
bool allVerticesUsed(const Mesh& m) {
    // Indexes without a bounds check, so every face must name existing vertices; in the cleaning
    // test it runs after cleanMesh has dropped the broken faces. A mesh with no vertices passes.
    std::vector<bool> used(m.vertices.size(), false);
    for (const Mesh::Face& f : m.faces)
        for (int j = 0; j < 3; ++j)
            used[f[j]] = true;
    return std::find(used.begin(), used.end(), false) == used.end();
}

// A grid with an extra triangle touching only its corner vertex 0.
Mesh gridWithBowTieCorner() {
    Mesh m = fixtures::makeGrid(3);
    // Taken before the two vertices are added, so base and base + 1 are their indices.
    const int base = int(m.vertices.size());
    m.vertices.push_back({-1, 0, 0});
    m.vertices.push_back({-1, -1, 0});
    m.faces.push_back({0, base, base + 1});
    return m;
}

}  // namespace

TEST(CleanMesh, Cases) {
    // The corners are nearly in line, only 1e-9 off, yet their indices differ. The face is
    // expected to stay: small area alone is no ground for removal.
    Mesh sliver = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 1e-9f}}, {{0, 1, 2}});
    Mesh stray = fixtures::makeTriangle();
    stray.vertices.push_back({3, 3, 3});
    Mesh broken = fixtures::makeTriangle();
    broken.faces.push_back({0, 2, 7});
    // changed tells whether faces were removed, not whether the mesh is as before. "unused vertex"
    // and "no faces" both lose vertices and still expect false.
    struct Case {
        const char* name;
        Mesh mesh;
        bool changed;
        std::size_t faces, vertices;
    };
    // All faces at a singular vertex go, not just the smaller fan. Two tetrahedra sharing a vertex
    // have 8 faces and 7 vertices; the 3 + 3 faces at the shared vertex leave, so 2 faces and 6
    // vertices remain. In a bow-tie both faces touch the shared vertex, so nothing is left.
    std::vector<Case> cases = {
        {"triangle", fixtures::makeTriangle(), false, 1, 3},
        {"tetrahedron", fixtures::makeTetrahedron(), false, 4, 4},
        {"sliver with distinct corners", sliver, false, 1, 3},
        {"unused vertex", stray, false, 1, 3},
        {"no faces", makeMesh({{0, 0, 0}, {1, 0, 0}}, {}), false, 0, 0},
        {"bow-tie", fixtures::makeBowTie(), true, 0, 0},
        {"two tetrahedra sharing a vertex", fixtures::makeTwoTetrahedraSharingVertex(), true, 2, 6},
        {"face (a, a, b)", repeatedIndexFace(), true, 0, 0},
        {"edge run the same way", sameWayPair(), true, 0, 0},
        {"corner bow-tie on a grid", gridWithBowTieCorner(), true, 16, 15},
        {"face naming a missing vertex", broken, true, 1, 3},
    };
    for (Case& c : cases) {
        EXPECT_EQ(cleanMesh(&c.mesh), c.changed) << c.name;
        EXPECT_EQ(c.mesh.faces.size(), c.faces) << c.name;
        EXPECT_EQ(c.mesh.vertices.size(), c.vertices) << c.name;
        EXPECT_TRUE(allVerticesUsed(c.mesh)) << c.name;
        EXPECT_TRUE(c.mesh.flags.empty()) << c.name;
        EXPECT_TRUE(c.mesh.vertex_faces.empty()) << c.name;
        EXPECT_TRUE(c.mesh.across_edge.empty()) << c.name;
        // Also holds for the meshes that end up empty, where both sizes are 0.
        EXPECT_EQ(c.mesh.normals.size(), c.mesh.vertices.size()) << c.name;
        EXPECT_TRUE(c.mesh.isManifold()) << c.name;
    }
}

TEST(CleanMeshPass, ReportsFansOfSingularVertex) {
    Mesh m = fixtures::makeTwoTetrahedraSharingVertex();
    bool erased = false;
    const std::string out = kernelMessages([&] { erased = cleanMeshPass(&m); });
    EXPECT_TRUE(erased);
    // Two loops of three faces each are the two fans around vertex 0. They tie in size, and the
    // first is reported as the largest.
    const std::string expected =
        "Singular point 0 Adjacents &d\nLoop 1 faces 3\nLoop 2 faces 3\nMax Loop 1 faces 3\n"
        "Cleaning Singular Faces 1\nCleaning ZeroArea Faces 0\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    // The survivors are the faces opposite the shared vertex. With vertex 0 gone every index drops
    // by one, so {0, 1, 2} was {1, 2, 3} before, and {3, 5, 4} was {4, 6, 5}.
    EXPECT_EQ(m.faces, (std::vector<Mesh::Face>{{0, 1, 2}, {3, 5, 4}}));
}

TEST(CleanMeshPass, RepeatedIndexIsSingularAndZeroArea) {
    Mesh m = repeatedIndexFace();
    const std::string out = kernelMessages([&] { EXPECT_TRUE(cleanMeshPass(&m)); });
    // One face appears in both counts, as the two reasons are counted separately.
    EXPECT_NE(out.find("Cleaning Singular Faces 1\nCleaning ZeroArea Faces 1\n"), std::string::npos) << out;
    EXPECT_TRUE(m.faces.empty());
    EXPECT_TRUE(m.vertices.empty());
}

TEST(CleanMeshPass, BowTieGoesInOnePass) {
    Mesh m = fixtures::makeBowTie();
    EXPECT_TRUE(cleanMeshPass(&m));
    EXPECT_TRUE(m.faces.empty());
    EXPECT_TRUE(m.vertices.empty());
    // A second pass over the emptied mesh finds nothing to erase, which is what lets repeated
    // passes come to an end.
    EXPECT_FALSE(cleanMeshPass(&m));
    EXPECT_FALSE(cleanMeshPass(nullptr));
}

TEST(CleanMesh, LeavesNoStaleShapeData) {
    Mesh m = gridWithBowTieCorner();
    // Fills the derived data while the extra triangle is still there, so that anything cleaning
    // fails to drop or update would describe the wrong mesh below.
    m.need_normals();
    m.need_curvatures();
    m.need_pointareas();
    m.need_bounding_box();
    m.need_vertex_neighbors();
    m.buildEdgeList(false);
    // The checks that follow mean something only if faces were really removed.
    ASSERT_TRUE(cleanMesh(&m));

    // What the need_ operations would trust must describe the remaining faces.
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.edges.empty());
    // Would return at once if the old box were still marked as valid, and that box could reach out
    // to the removed corners at x = -1. The comparison with a mesh that computes everything anew
    // would then fail.
    m.need_bounding_box();
    m.need_vertex_neighbors();
    Mesh fresh(&m, false, false);
    fresh.need_vertex_neighbors();
    EXPECT_EQ(m.vertex_neighbors, fresh.vertex_neighbors);
    fresh.need_bounding_box();
    EXPECT_EQ(m.bounding_box.min, fresh.bounding_box.min);
    EXPECT_EQ(m.bounding_box.max, fresh.bounding_box.max);
    fresh.need_normals(true);
    ASSERT_EQ(m.normals.size(), fresh.normals.size());
    for (std::size_t v = 0; v < m.normals.size(); ++v)
        EXPECT_LT(dist(m.normals[v], fresh.normals[v]), 1e-6f);
}

namespace {

// A mesh of bare vertices, enough for tests that look only at which positions merge.
Mesh points(std::vector<point> v) {
    return makeMesh(std::move(v), {});
}

}  // namespace

TEST(GlueVertices, ComparesWithRepresentative) {
    // 1.2e-6 lies within the tolerance of 0.5e-6 but not of 0, which started the vertex.
    const Mesh chain = points({{0, 0, 0}, {0.5e-6f, 0, 0}, {1.2e-6f, 0, 0}});
    // The caller owns the glued mesh, hence the unique_ptr. A null result means that nothing
    // merged.
    std::unique_ptr<Mesh> glued(glueVertices(&chain, false, false, 1e-6f));
    ASSERT_TRUE(glued);
    EXPECT_EQ(glued->vertices, (std::vector<point>{{0, 0, 0}, {1.2e-6f, 0, 0}}));

    // B sorts between A and C and becomes the representative C is compared with.
    const Mesh between = points({{0, 0, 0}, {0, 2, 0}, {1e-7f, 0, 0}});
    // In order of x the vertices run A, B, C. B is 2 away from A and starts a new vertex, so C is
    // compared with B alone and stays separate, although it lies 1e-7 from A. With no merge at all
    // the result is null.
    EXPECT_EQ(glueVertices(&between, false, false, 1e-6f), nullptr);
}

TEST(GlueVertices, SoupBecomesSharedVertices) {
    const Mesh cube = fixtures::makeCube();
    // In the soup each of the 12 faces has three corners of its own, 36 vertices in all, which
    // must come back to the cube's 8.
    const Mesh soup = fixtures::makeSoup(cube);
    std::unique_ptr<Mesh> glued(glueVertices(&soup, false, false, 1e-6f));
    ASSERT_TRUE(glued);
    EXPECT_EQ(glued->vertices.size(), 8u);
    ASSERT_EQ(glued->faces.size(), 12u);
    // Corner order is kept: each face still runs through the same positions.
    for (std::size_t f = 0; f < 12; ++f)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(glued->vertices[glued->faces[f][j]], soup.vertices[soup.faces[f][j]]);
    // Holds only if neighbouring faces share indices again and kept their orientation, so that
    // their half-edges pair.
    EXPECT_TRUE(glued->isManifold());
    EXPECT_EQ(glued->normals.size(), 8u);
}

TEST(GlueVertices, DropsCollapsedFacesKeepsDuplicates) {
    // Vertex 3 merges into vertex 0. The second face then equals the first and stays, while the
    // third has two corners at one vertex and is dropped.
    const Mesh m =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1e-7f}}, {{0, 1, 2}, {3, 1, 2}, {0, 3, 1}});
    std::unique_ptr<Mesh> glued(glueVertices(&m, false, false, 1e-6f));
    ASSERT_TRUE(glued);
    EXPECT_EQ(glued->vertices.size(), 3u);
    ASSERT_EQ(glued->faces.size(), 2u);
    EXPECT_EQ(glued->faces[0], glued->faces[1]);
}

TEST(GlueVertices, CarriesOnlyPositionsFacesAndNormals) {
    Mesh m = fixtures::makeSoup(fixtures::makeTwoTriangles());
    // Fills per-vertex data that the glued mesh must not take over, since the six source vertices
    // no longer match its four.
    m.colors.assign(m.vertices.size(), meshkernel::Color(1, 0, 0));
    m.flags.assign(m.vertices.size(), 3);
    m.vertex_values.assign(m.vertices.size(), 1.0f);
    std::unique_ptr<Mesh> glued(glueVertices(&m, false, false, 1e-6f));
    ASSERT_TRUE(glued);
    EXPECT_EQ(glued->vertices.size(), 4u);
    EXPECT_EQ(glued->normals.size(), 4u);
    EXPECT_TRUE(glued->colors.empty());
    EXPECT_TRUE(glued->flags.empty());
    EXPECT_TRUE(glued->vertex_values.empty());
    EXPECT_EQ(m.vertices.size(), 6u);  // the source is not changed
}

TEST(GlueVertices, NonFiniteCoordinatesAreNeverMerged) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Vertices 2 and 4 share a NaN and 5 and 6 share an infinity. Infinity minus infinity is NaN,
    // so even two equal infinite positions have no distance that could fall within a tolerance.
    const Mesh m =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {nan, 0, 0}, {0, 0, 0}, {nan, 0, 0}, {inf, 0, 0}, {inf, 0, 0}},
                 {{0, 1, 2}, {3, 4, 5}, {3, 5, 6}});
    std::unique_ptr<Mesh> glued(glueVertices(&m, false, false, 1e-6f));
    ASSERT_TRUE(glued);
    // The two finite copies of the origin merge; each non-finite vertex stays its own.
    EXPECT_EQ(glued->vertices.size(), 6u);
    EXPECT_EQ(glued->faces.size(), 3u);
    // Corners 0 and 3 of the source were the two copies of the origin.
    EXPECT_EQ(glued->faces[0][0], glued->faces[1][0]);
}

TEST(GlueVertices, RefusesWhatCannotBeGlued) {
    const Mesh soup = fixtures::makeSoup(fixtures::makeTwoTriangles());
    EXPECT_EQ(glueVertices(nullptr, false, false, 1e-6f), nullptr);
    const std::string out = kernelMessages([&] {
        // A NaN tolerance is refused with a message rather than treated as "nothing merged",
        // though both return null.
        EXPECT_EQ(glueVertices(&soup, false, false, std::numeric_limits<float>::quiet_NaN()), nullptr);
    });
    EXPECT_NE(out.find("not a finite number"), std::string::npos) << out;
    EXPECT_EQ(weldMesh(nullptr, false, false, 1e-6f), nullptr);
}

TEST(GlueVertices, ManifoldCheckCleansTheResult) {
    const Mesh soup = fixtures::makeSoup(fixtures::makeBowTie());
    std::unique_ptr<Mesh> plain(glueVertices(&soup, false, false, 1e-6f));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->faces.size(), 2u);
    std::unique_ptr<Mesh> checked(glueVertices(&soup, true, false, 1e-6f));
    ASSERT_TRUE(checked);
    // The two glued faces meet only in one vertex, so cleaning removes both. The result is then an
    // empty mesh and not null, because vertices did merge.
    EXPECT_TRUE(checked->faces.empty());
    EXPECT_TRUE(checked->vertices.empty());
}

TEST(WeldMesh, ReplacesOnlyWhenSomethingMerged) {
    // weldMesh takes over the mesh it is given: it hands back the same pointer when nothing merged
    // and a new mesh otherwise. The test therefore allocates with new and deletes only the pointer
    // that comes back.
    Mesh* tetra = new Mesh(fixtures::makeTetrahedron());
    Mesh* same = nullptr;
    std::string out = kernelMessages([&] { same = weldMesh(tetra, false, true, 1e-6f); });
    EXPECT_EQ(same, tetra);
    // The first line gives the vertices left and the number merged: 4 and 0 here, 4 and 2 for the
    // six-vertex soup below.
    EXPECT_NE(out.find("Points gluing 4 0 0.000000\nFaces gluing 4 4\nGluing not necessary!\n"
                       "Weld was NOT NECESSARY!\n"),
              std::string::npos)
        << out;
    delete same;

    Mesh* soup = new Mesh(fixtures::makeSoup(fixtures::makeTwoTriangles()));
    Mesh* welded = nullptr;
    out = kernelMessages([&] { welded = weldMesh(soup, false, true, 1e-6f); });
    // Stops before the dereference if no mesh came back.
    ASSERT_NE(welded, nullptr);
    EXPECT_EQ(welded->vertices.size(), 4u);
    EXPECT_NE(out.find("Points gluing 4 2 0.000000\nFaces gluing 2 2\n====  Gluing necessary! ====\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Weld was necessary!\n"), std::string::npos) << out;
    delete welded;
}
