// Vertex neighbours, vertex faces, faces across edges, the closed and border tests, the edge list.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

using Lists = std::vector<std::vector<int>>;

// The face across each edge, found through a map of directed edges; right for manifold,
// consistently oriented meshes.
std::vector<Mesh::Face> referenceAcross(const Mesh& m) {
    std::map<std::pair<int, int>, int> faceOfEdge;
    for (int i = 0; i < int(m.faces.size()); ++i)
        for (int j = 0; j < 3; ++j)
            faceOfEdge[{m.faces[i][(j + 1) % 3], m.faces[i][(j + 2) % 3]}] = i;
    std::vector<Mesh::Face> r(m.faces.size(), Mesh::Face(-1, -1, -1));
    for (int i = 0; i < int(m.faces.size()); ++i)
        for (int j = 0; j < 3; ++j) {
            auto it = faceOfEdge.find({m.faces[i][(j + 2) % 3], m.faces[i][(j + 1) % 3]});
            if (it != faceOfEdge.end()) r[i][j] = it->second;
        }
    return r;
}

std::vector<std::pair<int, int>> edgeEnds(const Mesh& m) {
    std::vector<std::pair<int, int>> r;
    for (const Mesh::EdgeInfo& e : m.edges)
        r.emplace_back(e.v0, e.v1);
    return r;
}

// Every undirected edge of the faces, each once.
std::set<std::pair<int, int>> undirectedEdges(const Mesh& m) {
    std::set<std::pair<int, int>> r;
    for (const Mesh::Face& f : m.faces)
        for (int j = 0; j < 3; ++j)
            r.insert(std::minmax(f[j], f[(j + 1) % 3]));
    return r;
}

// The faces across the edges of copies of the mesh, three runs on each of 1, 2, 3 and 8 threads.
void expectAcrossOnAnyThreadCount(const Mesh& mesh, const std::vector<Mesh::Face>& expected) {
    const int saved = omp_get_max_threads();
    for (int threads : {1, 2, 3, 8}) {
        omp_set_num_threads(threads);
        for (int run = 0; run < 3; ++run) {
            Mesh m = mesh;
            m.need_across_edge();
            EXPECT_EQ(m.across_edge, expected) << threads << " threads";
        }
    }
    omp_set_num_threads(saved);
}

}  // namespace

TEST(Connectivity, SingleTriangle) {
    Mesh m = fixtures::makeTriangle();
    m.need_vertex_neighbors();
    m.need_vertex_faces();
    m.need_across_edge();
    EXPECT_EQ(m.vertex_neighbors, (Lists{{1, 2}, {2, 0}, {0, 1}}));
    EXPECT_EQ(m.vertex_faces, (Lists{{0}, {0}, {0}}));
    ASSERT_EQ(m.across_edge.size(), 1u);
    EXPECT_EQ(m.across_edge[0], Mesh::Face(-1, -1, -1));
    for (int v = 0; v < 3; ++v)
        EXPECT_TRUE(m.is_boundary_vertex(v)) << v;
    EXPECT_FALSE(m.is_closed());

    m.buildEdgeList(false);
    EXPECT_EQ(edgeEnds(m), (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {0, 1}}));
    for (const Mesh::EdgeInfo& e : m.edges)
        EXPECT_EQ(e.value, -1.0);
}

TEST(Connectivity, TwoTrianglesShareOneEdge) {
    Mesh m = fixtures::makeTwoTriangles();
    m.need_across_edge();
    EXPECT_EQ(m.vertex_faces, (Lists{{0}, {0, 1}, {0, 1}, {1}}));
    EXPECT_EQ(m.across_edge, (std::vector<Mesh::Face>{{1, -1, -1}, {-1, -1, 0}}));

    m.buildEdgeList(false);
    EXPECT_EQ(edgeEnds(m), (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {0, 1}, {1, 3}, {3, 2}}));
    EXPECT_EQ(m.edges[0].value, 1.0);  // the face across the shared edge
    for (std::size_t i = 1; i < m.edges.size(); ++i)
        EXPECT_EQ(m.edges[i].value, -1.0);
    EXPECT_TRUE(m.across_edge.empty());
}

TEST(Connectivity, FacesRunningAnEdgeTheSameWayAreNotLinked) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 2, 3}});
    m.need_across_edge();
    EXPECT_EQ(m.across_edge, (std::vector<Mesh::Face>{{-1, -1, -1}, {-1, -1, -1}}));
}

TEST(Connectivity, ClosedAndBorderVertices) {
    struct Case {
        const char* name;
        Mesh mesh;
        bool closed;
    } cases[] = {
        {"tetrahedron", fixtures::makeTetrahedron(), true},
        {"cube", fixtures::makeCube(), true},
        {"sphere", fixtures::makeSphere(2), true},
        {"grid", fixtures::makeGrid(4), false},
        {"two triangles", fixtures::makeTwoTriangles(), false},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.mesh.is_closed(), c.closed) << c.name;

    // Without face 3 = (1, 2, 3), vertices 1, 2, 3 lie on the border and 0 does not.
    Mesh open = fixtures::makeTetrahedron();
    open.faces.pop_back();
    EXPECT_FALSE(open.is_boundary_vertex(0));
    for (int v = 1; v <= 3; ++v)
        EXPECT_TRUE(open.is_boundary_vertex(v)) << v;
    EXPECT_FALSE(open.is_closed());

    // An unused vertex has no lists and does not open the mesh.
    Mesh withLoose = fixtures::makeTetrahedron();
    withLoose.vertices.emplace_back(5, 5, 5);
    EXPECT_TRUE(withLoose.is_closed());
    EXPECT_FALSE(withLoose.is_boundary_vertex(4));
}

TEST(Connectivity, MeshWithoutFacesBuildsNothingSilently) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    std::string out = kernelMessages([&] {
        m.need_vertex_neighbors(true);
        m.need_vertex_faces(true);
        m.need_across_edge(true);
        EXPECT_TRUE(m.is_closed());
        EXPECT_FALSE(m.is_boundary_vertex(0));
    });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(m.vertex_neighbors.empty());
    EXPECT_TRUE(m.vertex_faces.empty());
    EXPECT_TRUE(m.across_edge.empty());
    EXPECT_TRUE(Mesh().is_closed());
}

TEST(Connectivity, UnforcedBuildsTrustTheirOwnTests) {
    Mesh m = fixtures::makeTwoTriangles();
    // A non-empty neighbour list is trusted whatever its length; vertex faces only with one list per vertex.
    m.vertex_neighbors = {{7}};
    m.vertex_faces = {{9}, {9}, {9}, {9}};
    m.across_edge = {{5, 5, 5}};
    std::string out = kernelMessages([&] {
        m.need_vertex_neighbors();
        m.need_vertex_faces();
        m.need_across_edge();
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(m.vertex_neighbors, (Lists{{7}}));
    EXPECT_EQ(m.vertex_faces, (Lists{{9}, {9}, {9}, {9}}));
    EXPECT_EQ(m.across_edge, (std::vector<Mesh::Face>{{5, 5, 5}}));

    m.vertex_faces = {{9}};
    m.need_vertex_faces();
    EXPECT_EQ(m.vertex_faces, (Lists{{0}, {0, 1}, {0, 1}, {1}}));
}

TEST(Connectivity, ForcedBuildsCompleteOrRebuild) {
    Mesh m = fixtures::makeTwoTriangles();
    m.need_vertex_neighbors();
    const Lists neighbours = m.vertex_neighbors;
    m.need_vertex_neighbors(true);
    EXPECT_EQ(m.vertex_neighbors, neighbours);

    // Neighbour lists are completed: an entry already there stays, the missing ones are added.
    m.vertex_neighbors = {{3}};
    m.need_vertex_neighbors(true);
    EXPECT_EQ(m.vertex_neighbors, (Lists{{3, 1, 2}, {2, 0, 3}, {0, 1, 3}, {2, 1}}));

    // Vertex faces start afresh.
    m.vertex_faces = {{1, 1}, {}, {0}, {0}};
    m.need_vertex_faces(true);
    EXPECT_EQ(m.vertex_faces, (Lists{{0}, {0, 1}, {0, 1}, {1}}));

    // Across-edge entries other than -1 are kept; the -1 ones are searched again.
    m.across_edge = {{-1, 1, -1}, {-1, -1, -1}};
    m.need_across_edge(true);
    EXPECT_EQ(m.across_edge, (std::vector<Mesh::Face>{{1, 1, -1}, {-1, -1, 0}}));
}

TEST(Connectivity, AcrossEdgeMatchesReferenceOnAnyThreadCount) {
    const Mesh sphere = fixtures::makeSphere(4);
    const std::vector<Mesh::Face> expected = referenceAcross(sphere);
    expectAcrossOnAnyThreadCount(sphere, expected);
}

// Where more than two faces share an edge, each takes the lowest-index face that runs it the other way
// round, whichever thread reaches it first. Books of four faces on one edge, two each way, their pages
// far apart in the face list so that different threads take them.
TEST(Connectivity, AcrossEdgeOnEdgesOfMoreThanTwoFacesIsTheSameOnAnyThreadCount) {
    constexpr int kBooks = 20000;
    Mesh m;
    m.faces.resize(4 * kBooks);
    for (int k = 0; k < kBooks; ++k) {
        const int a = int(m.vertices.size());
        for (int v = 0; v < 6; ++v)
            m.vertices.push_back(point(float(k), float(v), float(v * v)));
        // Pages a->b (first two) and b->a (last two), each with an apex of its own.
        const Mesh::Face pages[4] = {
            {a, a + 1, a + 2}, {a, a + 1, a + 3}, {a + 1, a, a + 4}, {a + 1, a, a + 5}};
        for (int p = 0; p < 4; ++p)
            m.faces[std::size_t(p * kBooks + k)] = pages[p];
    }
    // Edge a-b is each page's edge 2 (between corners 0 and 1).
    std::vector<Mesh::Face> expected(m.faces.size(), Mesh::Face(-1, -1, -1));
    for (int k = 0; k < kBooks; ++k) {
        const int page[4] = {k, kBooks + k, 2 * kBooks + k, 3 * kBooks + k};
        for (int p = 0; p < 4; ++p)
            expected[std::size_t(page[p])][2] = p < 2 ? page[2] : page[0];
    }
    expectAcrossOnAnyThreadCount(m, expected);
}

TEST(Connectivity, EdgeListHoldsEveryEdgeOnce) {
    struct Case {
        const char* name;
        Mesh mesh;
        std::size_t borders;
    } cases[] = {
        {"sphere", fixtures::makeSphere(2), 0},
        {"cube", fixtures::makeCube(), 0},
        {"grid", fixtures::makeGrid(5), 20},
    };
    for (Case& c : cases) {
        Mesh& m = c.mesh;
        m.buildEdgeList(false);
        std::set<std::pair<int, int>> listed;
        std::size_t borders = 0;
        for (const Mesh::EdgeInfo& e : m.edges) {
            EXPECT_TRUE(listed.insert(std::minmax(e.v0, e.v1)).second)
                << c.name << ": twice " << e.v0 << "-" << e.v1;
            if (e.value == -1.0) ++borders;
        }
        EXPECT_EQ(listed, undirectedEdges(m)) << c.name;
        EXPECT_EQ(borders, c.borders) << c.name;
        EXPECT_TRUE(m.across_edge.empty()) << c.name;
    }
}

TEST(Connectivity, EdgeListWithAnglesRecordsDihedralAngles) {
    Mesh m = fixtures::makeTwoTriangles();
    m.vertices[3][2] = 1.0f;  // fold face 1 up along the shared edge
    const float expected = std::acos(dot(m.faceNormal(0), m.faceNormal(1)));
    m.buildEdgeList(true);
    ASSERT_EQ(m.edges.size(), 5u);
    EXPECT_NEAR(m.edges[0].value, expected, 1e-6);
    EXPECT_GT(m.edges[0].value, 0.5);
    for (std::size_t i = 1; i < m.edges.size(); ++i)
        EXPECT_EQ(m.edges[i].value, -1.0);
}

TEST(Connectivity, ProgressMessages) {
    Mesh m = fixtures::makeTwoTriangles();
    EXPECT_EQ(kernelMessages([&] { m.need_vertex_neighbors(); }), "Finding vertex neighbors... Done.\n");
    EXPECT_EQ(kernelMessages([&] { m.need_across_edge(); }),
              "Finding vertex to triangle maps... Done.\nFinding across-edge maps... Done.\n");
    EXPECT_EQ(kernelMessages([&] { m.buildEdgeList(false); }), "Edges 5 over 2 Faces with 4 Bounds\n");
}

TEST(Connectivity, QueriesAfterFlipDescribeTheFlippedFaces) {
    Mesh m = fixtures::makeCube();
    m.need_vertex_neighbors();
    m.need_across_edge();
    m.buildEdgeList(false);
    m.need_across_edge();
    const Lists neighbours = m.vertex_neighbors;
    m.flip();
    EXPECT_TRUE(m.edges.empty());
    EXPECT_EQ(m.vertex_neighbors, neighbours);  // the same vertices neighbour each other either way

    m.need_across_edge();
    EXPECT_EQ(m.across_edge, referenceAcross(m));
    // The flipped cube is inside out: every cube edge is concave now.
    const float pi = 3.14159265f;
    EXPECT_NEAR(m.statistic(Mesh::STAT_MAX, Mesh::STAT_DIHEDRAL), 1.5f * pi, 1e-5f);
    EXPECT_NEAR(m.statistic(Mesh::STAT_MIN, Mesh::STAT_DIHEDRAL), pi, 1e-5f);

    m.buildEdgeList(false);
    EXPECT_EQ(m.edges.size(), 18u);
    for (const Mesh::EdgeInfo& e : m.edges)
        EXPECT_GE(e.value, 0.0);
}

TEST(Connectivity, FlipTurnsMeshesHeldAsStripsToo) {
    // Two strips over the same planar quad facing +z: one with faces beside it, one strips only.
    for (bool withFaces : {true, false}) {
        SCOPED_TRACE(withFaces);
        Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {});
        m.tristrips = {4, 0, 1, 2, 3};
        if (withFaces) m.faces = {{0, 1, 2}, {2, 1, 3}};
        m.flip();
        EXPECT_TRUE(m.tristrips.empty());
        ASSERT_EQ(m.faces.size(), 2u);
        m.need_normals(true);
        for (const point& n : m.normals)
            EXPECT_NEAR(n[2], -1.0f, 1e-6f);
    }
}

TEST(Connectivity, BadFacesAndStaleMapsAreSkipped) {
    // Faces naming vertices that do not exist take no part in any map.
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 7}, {-1, 2, 1}});
    m.need_vertex_neighbors();
    m.need_across_edge();
    EXPECT_EQ(m.vertex_neighbors, (Lists{{1, 2}, {2, 0}, {0, 1}}));
    EXPECT_EQ(m.vertex_faces, (Lists{{0}, {0}, {0}}));
    EXPECT_EQ(m.across_edge, (std::vector<Mesh::Face>{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}));
    m.buildEdgeList(true);
    EXPECT_EQ(m.edges.size(), 3u);
    EXPECT_FALSE(m.is_boundary_vertex(-1));
    EXPECT_FALSE(m.is_boundary_vertex(3));

    // Maps left over from more faces than there are now: lists and links naming missing faces.
    Mesh s = fixtures::makeTwoTriangles();
    s.need_across_edge();
    s.faces.pop_back();
    s.need_across_edge(true);
    EXPECT_EQ(s.across_edge, (std::vector<Mesh::Face>{{1, -1, -1}}));
    s.buildEdgeList(true);
    EXPECT_EQ(s.edges.size(), 3u);
    for (const Mesh::EdgeInfo& e : s.edges)
        EXPECT_EQ(e.value, -1.0);
}
