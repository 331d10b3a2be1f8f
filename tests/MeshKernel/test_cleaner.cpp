// Unpaired half-edges, the manifold test, cleaning passes, gluing and welding.
#include <gtest/gtest.h>

#include <vector>

#include "cleaner.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

std::vector<HalfEdge> halfEdges(const Mesh& m) {
    const std::unique_ptr<HalfEdgeSet> s = unpairedHalfEdges(m);
    return std::vector<HalfEdge>(s->begin(), s->end());
}

// Two triangles running their shared edge 0-1 the same way.
Mesh sameWayPair() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1, 2}, {0, 1, 3}});
}

// A lone face that repeats vertex 0.
Mesh repeatedIndexFace() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}});
}

}  // namespace

TEST(UnpairedHalfEdges, BorderOfOrientedMeshesAndLeftovers) {
    EXPECT_EQ(halfEdges(fixtures::makeTriangle()), (std::vector<HalfEdge>{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_TRUE(halfEdges(fixtures::makeTetrahedron()).empty());
    EXPECT_TRUE(halfEdges(fixtures::makeCube()).empty());
    EXPECT_EQ(halfEdges(fixtures::makeTwoTriangles()).size(), 4u);
    // Same-way edges do not pair; the set keeps one copy of a repeated half-edge.
    EXPECT_EQ(halfEdges(sameWayPair()), (std::vector<HalfEdge>{{0, 1}, {1, 2}, {1, 3}, {2, 0}, {3, 0}}));
    // A face naming a vertex the mesh lacks takes no part.
    Mesh broken = fixtures::makeTriangle();
    broken.faces.push_back({0, 2, 7});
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
    m.need_across_edge();
    m.across_edge[0][0] = 4;
    EXPECT_FALSE(m.isManifold());
}
