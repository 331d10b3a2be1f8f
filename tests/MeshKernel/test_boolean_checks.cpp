// The boolean's input checks against the CGAL tests they stand in for: the manifold test of its triangle
// lists against CGAL's test of polygon soups, and its self-intersection test, with its own candidate
// pairs and its quick answers for pairs that cannot meet, spread over threads on big meshes, against
// CGAL's does_self_intersect.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "MeshKernel/cgal/CorkMeshBoolean.h"
#include "MeshKernel/cgal/surface_mesh.h"
#include "MeshKernel/cgal/triangle_soup.h"
#include "fixtures.h"
#include "messages_capture.h"

namespace {

bool cgalAnswer(const std::vector<std::uint32_t>& triangles) {
    std::vector<std::array<std::size_t, 3>> polygons(triangles.size() / 3);
    for (std::size_t t = 0; t < polygons.size(); ++t)
        polygons[t] = {triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]};
    return CGAL::Polygon_mesh_processing::is_polygon_soup_a_polygon_mesh(polygons);
}

// Damaged copies of a closed mesh: faces dropped (open fans, pinched vertices), turned over, repeated,
// and vertices merged (fans meeting at a vertex, faces naming a vertex twice); every other trial a
// random soup over a few vertices instead.
std::vector<std::uint32_t> damagedSoup(const meshkernel::Mesh& closed, int trial, std::mt19937& random) {
    const auto nv = std::uint32_t(closed.vertices.size());
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    const float drop = trial % 3 == 0 ? 0.0f : 0.4f * chance(random);
    const float turn = trial % 4 == 0 ? 0.02f : 0.0f;
    std::vector<std::uint32_t> t;
    for (const meshkernel::Mesh::Face& f : closed.faces) {
        if (chance(random) < drop) continue;
        if (chance(random) < turn)
            t.insert(t.end(), {std::uint32_t(f[0]), std::uint32_t(f[2]), std::uint32_t(f[1])});
        else
            t.insert(t.end(), {std::uint32_t(f[0]), std::uint32_t(f[1]), std::uint32_t(f[2])});
        if (trial % 7 == 0 && chance(random) < 0.01f) t.insert(t.end(), t.end() - 3, t.end());
    }
    if (trial % 5 == 0) {
        const std::uint32_t from = random() % nv, to = random() % nv;
        for (std::uint32_t& v : t)
            if (v == from) v = to;
    }
    if (trial % 2 == 1) {
        t.clear();
        const std::uint32_t few = 4 + random() % 5;
        for (int n = 1 + random() % 8; n > 0; --n)
            t.insert(t.end(), {std::uint32_t(random() % few), std::uint32_t(random() % few),
                               std::uint32_t(random() % few)});
    }
    return t;
}

TEST(BooleanChecks, ManifoldTestAnswersAsCgalDoes) {
    const meshkernel::Mesh sphere = fixtures::makeSphere(1, 1.0f);
    const auto nv = std::uint32_t(sphere.vertices.size());
    std::mt19937 random(7);
    int valid = 0, refused = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::vector<std::uint32_t> t = damagedSoup(sphere, trial, random);
        const bool expected = cgalAnswer(t);
        ASSERT_EQ(corkkit::isOrientedManifoldSoup(t, nv), expected) << "trial " << trial;
        ++(expected ? valid : refused);
    }
    // Both answers were met often.
    EXPECT_GT(valid, 300);
    EXPECT_GT(refused, 300);
    EXPECT_TRUE(corkkit::isOrientedManifoldSoup({}, 3));
}

meshkernel::Mesh movedSphere(float x, float radius) {
    meshkernel::Mesh m = fixtures::makeSphere(4, radius);  // 5 120 faces: enough to spread the test
    for (meshkernel::point& p : m.vertices)
        p[0] += x;
    return m;
}

meshkernel::Mesh joined(meshkernel::Mesh a, const meshkernel::Mesh& b) {
    const int offset = int(a.vertices.size());
    a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
    for (const meshkernel::Mesh::Face& f : b.faces)
        a.faces.push_back(f + meshkernel::Mesh::Face(offset, offset, offset));
    return a;
}

// The record of a mesh, its faces in the order given.
CorkMeshRecord recordOf(const meshkernel::Mesh& m) {
    CorkMeshRecord r;
    r.vertexCount = std::uint32_t(m.vertices.size());
    r.triangleCount = std::uint32_t(m.faces.size());
    for (const meshkernel::point& p : m.vertices)
        r.vertices.insert(r.vertices.end(), {p[0], p[1], p[2]});
    for (const meshkernel::Mesh::Face& f : m.faces)
        r.triangles.insert(r.triangles.end(),
                           {std::uint32_t(f[0]), std::uint32_t(f[1]), std::uint32_t(f[2])});
    return r;
}

// The surface mesh add_vertex and add_face make from a record, one element after the other.
corkkit::SurfaceMesh addedFaceByFace(const CorkMeshRecord& r) {
    corkkit::SurfaceMesh m;
    for (std::uint32_t i = 0; i < r.vertexCount; ++i)
        m.add_vertex(corkkit::Point(r.vertices[3 * i], r.vertices[3 * i + 1], r.vertices[3 * i + 2]));
    for (std::uint32_t t = 0; t < r.triangleCount; ++t)
        m.add_face(corkkit::VertexIndex(r.triangles[3 * t]), corkkit::VertexIndex(r.triangles[3 * t + 1]),
                   corkkit::VertexIndex(r.triangles[3 * t + 2]));
    return m;
}

// Every element count and connectivity array of two surface meshes, and their points.
void expectSameSurfaceMesh(const corkkit::SurfaceMesh& built, const corkkit::SurfaceMesh& added) {
    using H = corkkit::SurfaceMesh::Halfedge_index;
    ASSERT_EQ(built.num_vertices(), added.num_vertices());
    ASSERT_EQ(built.num_halfedges(), added.num_halfedges());
    ASSERT_EQ(built.num_edges(), added.num_edges());
    ASSERT_EQ(built.num_faces(), added.num_faces());
    ASSERT_FALSE(built.has_garbage());
    for (std::uint32_t i = 0; i < built.num_halfedges(); ++i) {
        const H h(i);
        ASSERT_EQ(built.target(h), added.target(h)) << "halfedge " << i;
        ASSERT_EQ(built.face(h), added.face(h)) << "halfedge " << i;
        ASSERT_EQ(built.next(h), added.next(h)) << "halfedge " << i;
        ASSERT_EQ(built.prev(h), added.prev(h)) << "halfedge " << i;
    }
    for (std::uint32_t i = 0; i < built.num_vertices(); ++i) {
        const corkkit::VertexIndex v(i);
        ASSERT_EQ(built.halfedge(v), added.halfedge(v)) << "vertex " << i;
        ASSERT_EQ(built.point(v), added.point(v)) << "vertex " << i;
    }
    for (std::uint32_t i = 0; i < built.num_faces(); ++i)
        ASSERT_EQ(built.halfedge(corkkit::FaceIndex(i)), added.halfedge(corkkit::FaceIndex(i)))
            << "face " << i;
}

// The record built at once, if its triangles pass the manifold test, against add_face's mesh.
void expectBuiltAsAdded(const CorkMeshRecord& r, bool manifold) {
    std::vector<std::uint32_t> mate;
    ASSERT_EQ(corkkit::orientedManifoldEdges(r.triangles, r.vertexCount, mate), manifold);
    if (!manifold) return;
    corkkit::SurfaceMesh built;
    corkkit::buildSurfaceMesh(r, mate, built);
    expectSameSurfaceMesh(built, addedFaceByFace(r));
}

meshkernel::Mesh shuffledFaces(meshkernel::Mesh m, unsigned seed) {
    std::mt19937 random(seed);
    std::shuffle(m.faces.begin(), m.faces.end(), random);
    return m;
}

// Each face's corners started at its second one: the face's halfedge changes.
meshkernel::Mesh rotatedCorners(meshkernel::Mesh m) {
    for (meshkernel::Mesh::Face& f : m.faces)
        f = meshkernel::Mesh::Face(f[1], f[2], f[0]);
    return m;
}

TEST(BooleanChecks, SurfaceMeshIsBuiltAsAddFaceBuildsIt) {
    meshkernel::Mesh withUnused = fixtures::makeTetrahedron();
    withUnused.vertices.insert(withUnused.vertices.begin() + 2, {5, 5, 5});
    for (meshkernel::Mesh::Face& f : withUnused.faces)
        for (int k = 0; k < 3; ++k)
            if (f[k] >= 2) ++f[k];
    meshkernel::Mesh noFaces = fixtures::makeTriangle();
    noFaces.faces.clear();
    const meshkernel::Mesh sphere = fixtures::makeSphere(2);
    const meshkernel::Mesh grid = fixtures::makeGrid(6);
    // Faces added out of order leave several fans at a vertex on the way, which add_face links into
    // one border cycle and later relinks; the built mesh must end as it does.
    const struct {
        const char* name;
        meshkernel::Mesh mesh;
        bool manifold;
    } cases[] = {
        {"empty", meshkernel::Mesh(), true},
        {"vertices without faces", noFaces, true},
        {"triangle", fixtures::makeTriangle(), true},
        {"two triangles", fixtures::makeTwoTriangles(), true},
        {"tetrahedron", fixtures::makeTetrahedron(), true},
        {"an unused vertex", withUnused, true},
        {"sphere", sphere, true},
        {"sphere, corners rotated", rotatedCorners(sphere), true},
        {"sphere, faces shuffled", shuffledFaces(sphere, 1), true},
        {"sphere, faces shuffled again", shuffledFaces(rotatedCorners(sphere), 2), true},
        {"grid", grid, true},
        {"grid, faces shuffled", shuffledFaces(grid, 3), true},
        {"grid, faces shuffled again", shuffledFaces(grid, 4), true},
        {"components", joined(joined(fixtures::makeCube(), grid), fixtures::makeLPrism()), true},
        {"components, faces shuffled", shuffledFaces(joined(joined(sphere, grid), fixtures::makeCube()), 5),
         true},
        {"bow-tie", fixtures::makeBowTie(), false},
        {"two tetrahedra sharing a vertex", fixtures::makeTwoTetrahedraSharingVertex(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectBuiltAsAdded(recordOf(c.mesh), c.manifold);
    }

    // Damaged spheres and small soups, faces in their order and shuffled: those that pass the manifold
    // test (holes and borders of every shape, several components) are built and compared.
    const meshkernel::Mesh small = fixtures::makeSphere(1);
    std::mt19937 random(11);
    int built = 0;
    for (int trial = 0; trial < 1000; ++trial) {
        CorkMeshRecord r = recordOf(small);
        r.triangles = damagedSoup(small, trial, random);
        if (trial % 4 == 3) {
            std::vector<std::array<std::uint32_t, 3>> faces(r.triangles.size() / 3);
            std::memcpy(faces.data(), r.triangles.data(), faces.size() * sizeof faces[0]);
            std::shuffle(faces.begin(), faces.end(), random);
            std::memcpy(r.triangles.data(), faces.data(), faces.size() * sizeof faces[0]);
        }
        r.triangleCount = std::uint32_t(r.triangles.size() / 3);
        const bool manifold = cgalAnswer(r.triangles);
        SCOPED_TRACE("trial " + std::to_string(trial));
        expectBuiltAsAdded(r, manifold);
        if (HasFatalFailure()) return;
        built += manifold && r.triangleCount > 0;
    }
    EXPECT_GT(built, 100);
}

// A closed cone over the unit circle, its apex at height 1, moved by x. Every side face has the apex,
// so their boxes all meet there: too crowded for a grid.
meshkernel::Mesh cone(int segments, float x) {
    meshkernel::Mesh m;
    m.vertices.push_back({x, 0, 1});
    m.vertices.push_back({x, 0, 0});
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * 3.14159265358979 * i / segments;
        m.vertices.push_back({x + float(std::cos(a)), float(std::sin(a)), 0});
    }
    for (int i = 0; i < segments; ++i) {
        const int r = 2 + i, s = 2 + (i + 1) % segments;
        m.faces.push_back({r, s, 0});
        m.faces.push_back({1, s, r});
    }
    return m;
}

bool cgalSelfIntersects(const meshkernel::Mesh& m) {
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    CGAL::Surface_mesh<K::Point_3> c;
    for (const meshkernel::point& p : m.vertices)
        c.add_vertex(K::Point_3(p[0], p[1], p[2]));
    for (const meshkernel::Mesh::Face& f : m.faces)
        c.add_face(CGAL::SM_Vertex_index(f[0]), CGAL::SM_Vertex_index(f[1]), CGAL::SM_Vertex_index(f[2]));
    return CGAL::Polygon_mesh_processing::does_self_intersect(c);
}

TEST(BooleanChecks, SelfIntersectionsAreFoundAsCgalFindsThem) {
    meshkernel::Mesh dented = movedSphere(0, 1);
    dented.vertices[7] = -1.2f * dented.vertices[7];  // pulled through to the far side
    // The corner at the lowest x pulled out through the far side: its faces start among the lowest x and
    // cross faces at the highest, which no neighbouring faces in x share.
    meshkernel::Mesh pulled = movedSphere(0, 1);
    auto lowest =
        std::min_element(pulled.vertices.begin(), pulled.vertices.end(),
                         [](const meshkernel::point& a, const meshkernel::point& b) { return a[0] < b[0]; });
    (*lowest)[0] = 1.5f;
    meshkernel::Mesh flat = movedSphere(0, 1);
    flat.vertices[flat.faces[4000][0]] = flat.vertices[flat.faces[4000][1]];  // a face without area
    const struct {
        const char* name;
        meshkernel::Mesh mesh;
    } cases[] = {
        {"clean sphere", movedSphere(0, 1)},
        {"dented sphere", dented},
        {"face without area", flat},
        {"corner pulled across", pulled},
        // Faces far apart in the face order meet: only the pairs across ranges find them.
        {"two overlapping spheres", joined(movedSphere(0, 1), movedSphere(0.5f, 1))},
        {"two apart", joined(movedSphere(0, 1), movedSphere(3, 1))},
        // Crowded boxes: the pairs come from CGAL's box scan, on one thread and spread (past 4096 faces).
        {"cone", cone(1000, 0)},
        {"two crossing cones", joined(cone(1000, 0), cone(1000, 0.3f))},
        {"two crossing cones, many faces", joined(cone(1100, 0), cone(1100, 0.3f))},
        {"two cones apart, many faces", joined(cone(1100, 0), cone(1100, 3))},
    };
    const meshkernel::Mesh other = movedSphere(0.3f, 0.8f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorkMeshBoolean kit;
        for (bool first : {true, false}) {
            const meshkernel::Mesh& m = first ? c.mesh : other;
            kit.allocateMesh(first, unsigned(m.vertices.size()), unsigned(m.faces.size()));
            for (std::size_t i = 0; i < m.vertices.size(); ++i)
                kit.setVertex(first, int(i), m.vertices[i][0], m.vertices[i][1], m.vertices[i][2]);
            for (std::size_t i = 0; i < m.faces.size(); ++i)
                kit.setTriangle(first, int(i), m.faces[i][0], m.faces[i][1], m.faces[i][2]);
        }
        std::vector<meshkernel::point> v;
        std::vector<CorkMeshBoolean::Triangle> t;
        const std::string err = kernelMessages([&] { kit.resolveIntersections(v, t); });
        EXPECT_EQ(err.find("first operand intersects itself") != std::string::npos,
                  cgalSelfIntersects(c.mesh))
            << err;
    }
    EXPECT_FALSE(cgalSelfIntersects(movedSphere(0, 1)));
    EXPECT_TRUE(cgalSelfIntersects(dented));
    EXPECT_TRUE(cgalSelfIntersects(pulled));
    EXPECT_FALSE(cgalSelfIntersects(cone(1000, 0)));
    EXPECT_TRUE(cgalSelfIntersects(joined(cone(1100, 0), cone(1100, 0.3f))));
}

// A record and the surface mesh the boolean builds from it: vertices and faces in record order.
struct Surface {
    CorkMeshRecord record;
    corkkit::SurfaceMesh mesh;
};

Surface surface(const std::vector<std::array<double, 3>>& points,
                const std::vector<std::array<std::uint32_t, 3>>& faces) {
    Surface s;
    s.record.vertexCount = std::uint32_t(points.size());
    s.record.triangleCount = std::uint32_t(faces.size());
    for (const auto& p : points) {
        for (const double c : p)
            s.record.vertices.push_back(float(c));
        s.mesh.add_vertex(corkkit::Point(float(p[0]), float(p[1]), float(p[2])));
    }
    for (const auto& f : faces) {
        s.record.triangles.insert(s.record.triangles.end(), f.begin(), f.end());
        EXPECT_NE(s.mesh.add_face(corkkit::VertexIndex(f[0]), corkkit::VertexIndex(f[1]),
                                  corkkit::VertexIndex(f[2])),
                  corkkit::SurfaceMesh::null_face());
    }
    return s;
}

// Pairs of faces that share an edge, a corner or nothing, each touching, nearly touching, crossing or
// apart; in and out of one plane. The expected answer is CGAL's, and stated here as well.
TEST(BooleanChecks, FacePairsMeetAsCgalFindsThem) {
    constexpr double kNear = 1.0 / 4096;  // exact in floats, far above their rounding here
    const struct {
        const char* name;
        std::vector<std::array<double, 3>> points;
        std::vector<std::array<std::uint32_t, 3>> faces;
        bool meet;
    } cases[] = {
        // A shared edge 0-1; the second face turned so that the edge runs both ways.
        {"edge, bent", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0.5}}, {{0, 1, 2}, {1, 0, 3}}, false},
        {"edge, flat", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 1, 2}, {1, 0, 3}}, false},
        {"edge, folded onto the first",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, 0}},
         {{0, 1, 2}, {1, 0, 3}},
         true},
        {"edge, folded nearly onto",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, kNear}},
         {{0, 1, 2}, {1, 0, 3}},
         false},
        // A shared corner 0.
        {"corner, apart",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 1}, {0, -1, 1}},
         {{0, 1, 2}, {0, 3, 4}},
         false},
        {"corner, edge through the face",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, -1}, {0.2, 0.2, 1}},
         {{0, 1, 2}, {0, 3, 4}},
         true},
        {"corner, edge ending on the face",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0}, {0.2, 0.2, 1}},
         {{0, 1, 2}, {0, 3, 4}},
         true},
        {"corner, edge ending just above the face",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, kNear}, {0.2, 0.2, 1}},
         {{0, 1, 2}, {0, 3, 4}},
         false},
        {"corner, edge through the face's plane beside it",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -0.5, -1}, {-1, -0.5, 1}},
         {{0, 1, 2}, {0, 3, 4}},
         false},
        {"corner, edge through the face's edge",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, -1}, {0.5, 0.5, 1}},
         {{0, 1, 2}, {0, 3, 4}},
         true},
        {"corner, edge just beside the face's edge",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5 + kNear, 0.5, -1}, {0.5 + kNear, 0.5, 1}},
         {{0, 1, 2}, {1, 3, 4}},
         false},
        {"corner, in one plane, overlapping",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 1, 0}},
         {{0, 1, 2}, {0, 3, 4}},
         true},
        {"corner, in one plane, apart",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
         {{0, 1, 2}, {0, 3, 4}},
         false},
        // A fourth corner nearly in the plane of the other face, its edge passing beside it: a grid of
        // flat quads rounded to floats.
        {"corner, nearly in one plane, apart",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, kNear / 64}, {-1, 1, -kNear / 64}},
         {{0, 1, 2}, {0, 4, 3}},
         false},
        {"corner, nearly in one plane, overlapping",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0.5, kNear / 64}, {0.5, 1, -kNear / 64}},
         {{0, 1, 2}, {0, 3, 4}},
         true},
        // Nothing shared.
        {"apart",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
         {{0, 1, 2}, {3, 4, 5}},
         false},
        {"crossing",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, -1}, {0.2, 0.2, 1}, {2, 2, 0}},
         {{0, 1, 2}, {3, 4, 5}},
         true},
        {"a corner touching the face",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0}, {0.2, 0.2, 1}, {1, 1, 1}},
         {{0, 1, 2}, {3, 4, 5}},
         true},
        {"a corner just above the face",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, kNear}, {0.2, 0.2, 1}, {1, 1, 1}},
         {{0, 1, 2}, {3, 4, 5}},
         false},
        {"corners at one point",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 1}, {0, -1, 1}},
         {{0, 1, 2}, {3, 4, 5}},
         true},
        {"in one plane, overlapping",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0}, {2, 0.2, 0}, {0.2, 2, 0}},
         {{0, 1, 2}, {3, 4, 5}},
         true},
        {"in one plane, apart",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}},
         {{0, 1, 2}, {3, 4, 5}},
         false},
        {"without area",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
         {{0, 1, 2}, {3, 4, 5}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface s = surface(c.points, c.faces);
        const bool cgal = CGAL::Polygon_mesh_processing::does_self_intersect(s.mesh);
        EXPECT_EQ(cgal, c.meet);
        EXPECT_EQ(corkkit::selfIntersects(s.record, s.mesh), cgal);
    }
}

// Random pairs of faces with corners on a coarse grid, where touching, crossing and sharing a plane
// are common, some corners nudged by a hair, some pairs far from the origin: the answers are CGAL's.
TEST(BooleanChecks, RandomFacePairsMeetAsCgalFindsThem) {
    std::mt19937 random(11);
    const auto coordinate = [&] {
        const double c = double(random() % 4) / 2;
        return random() % 8 == 0 ? c + (random() % 2 ? 1 : -1) / 8192.0 : c;
    };
    int met = 0, apart = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<std::array<double, 3>> points(6);
        for (auto& p : points)
            p = {coordinate(), coordinate(), coordinate()};
        // Every fourth pair scaled and moved far from the origin, rounded to floats there: the grid's
        // planes are then only nearly planes, and the quick tests' rounding bound decides.
        if (trial % 4 == 3)
            for (auto& p : points)
                for (double& c : p)
                    c = double(float(1000 + 0.3 * c));
        // No corner shared, one (corner 0), or an edge (0-1, run both ways).
        const int shared = trial % 3;
        const std::vector<std::array<std::uint32_t, 3>> faces =
            shared == 0   ? std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {3, 4, 5}}
            : shared == 1 ? std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {0, 3, 4}}
                          : std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {1, 0, 3}};
        const Surface s = surface(points, faces);
        const bool cgal = CGAL::Polygon_mesh_processing::does_self_intersect(s.mesh);
        ASSERT_EQ(corkkit::selfIntersects(s.record, s.mesh), cgal) << "trial " << trial;
        ++(cgal ? met : apart);
    }
    EXPECT_GT(met, 2000);
    EXPECT_GT(apart, 2000);

    // Faces folded onto each other across their edge, exactly in one plane, with big integer corners:
    // the orientation's products then round, and only the rounding bound keeps the plane a plane.
    std::uniform_int_distribution<int> big(-(1 << 20), 1 << 20);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::array<double, 3>> points(4);
        for (int k = 0; k < 3; ++k)
            points[std::size_t(k)] = {4.0 * big(random), 4.0 * big(random), 4.0 * big(random)};
        for (int d = 0; d < 3; ++d)  // between the edge's middle and the first face's third corner
            points[3][std::size_t(d)] =
                (points[0][std::size_t(d)] + points[1][std::size_t(d)]) / 4 + points[2][std::size_t(d)] / 2;
        const Surface s = surface(points, {{0, 1, 2}, {1, 0, 3}});
        const bool cgal = CGAL::Polygon_mesh_processing::does_self_intersect(s.mesh);
        ASSERT_EQ(corkkit::selfIntersects(s.record, s.mesh), cgal) << "folded trial " << trial;
    }

    // Scattered faces of mixed sizes, in meshes big enough for many grid cells, most meeting nowhere
    // or in a single pair: a pair the candidate search missed would change the answer.
    met = apart = 0;
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<std::array<double, 3>> points;
        std::vector<std::array<std::uint32_t, 3>> faces;
        for (std::uint32_t f = 0; f < 40; ++f) {
            const double size = 0.05 + (f % 10 == 0 ? 0.4 : 0.15) * unit(random);
            const double x = unit(random), y = unit(random), z = unit(random);
            for (int k = 0; k < 3; ++k)
                points.push_back({x + size * unit(random), y + size * unit(random), z + size * unit(random)});
            faces.push_back({3 * f, 3 * f + 1, 3 * f + 2});
        }
        const Surface s = surface(points, faces);
        const bool cgal = CGAL::Polygon_mesh_processing::does_self_intersect(s.mesh);
        ASSERT_EQ(corkkit::selfIntersects(s.record, s.mesh), cgal) << "scattered trial " << trial;
        ++(cgal ? met : apart);
    }
    EXPECT_GT(met, 50);
    EXPECT_GT(apart, 50);
}

// sortRecord against a plain comparison sort of the same record: vertices by x, y, then z, -0 before +0
// and points that tie in the order they came; triangles by run, whether they have a corner that may
// lead, then corners, each started at its least such corner (its least corner when none may).
CorkMeshRecord sortedPlainly(const CorkMeshRecord& r, std::uint32_t secondFrom,
                             const std::vector<bool>& mayLead) {
    const auto key = [&](std::uint32_t v) {
        const float* c = &r.vertices[3 * std::size_t(v)];
        return std::tuple(c[0], !std::signbit(c[0]), c[1], !std::signbit(c[1]), c[2], !std::signbit(c[2]));
    };
    std::vector<std::uint32_t> order(r.vertexCount);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    std::vector<std::uint32_t> slot(r.vertexCount);
    CorkMeshRecord s = r;
    for (std::uint32_t i = 0; i < r.vertexCount; ++i) {
        slot[order[i]] = i;
        std::copy_n(&r.vertices[3 * std::size_t(order[i])], 3, &s.vertices[3 * std::size_t(i)]);
    }
    std::vector<std::array<std::uint32_t, 4>> triangles;
    for (std::uint32_t t = 0; t < r.triangleCount; ++t) {
        std::array<std::uint32_t, 3> c, original;
        for (int k = 0; k < 3; ++k) {
            original[k] = r.triangles[3 * std::size_t(t) + k];
            c[k] = slot[original[k]];
        }
        int lead = -1;
        for (int k = 0; k < 3; ++k)
            if ((mayLead.empty() || mayLead[original[k]]) && (lead < 0 || c[k] < c[lead])) lead = k;
        const bool led = lead >= 0;
        if (!led) lead = int(std::min_element(c.begin(), c.end()) - c.begin());
        std::rotate(c.begin(), c.begin() + lead, c.end());
        triangles.push_back({2 * std::uint32_t(t >= secondFrom) + std::uint32_t(!led), c[0], c[1], c[2]});
    }
    std::sort(triangles.begin(), triangles.end());
    for (std::uint32_t t = 0; t < r.triangleCount; ++t)
        std::copy_n(triangles[t].begin() + 1, 3, &s.triangles[3 * std::size_t(t)]);
    return s;
}

TEST(BooleanChecks, RecordsAreSortedAsAPlainSortSortsThem) {
    std::mt19937 random(5);
    // Few distinct coordinates, so that many points tie in one or more of them.
    const float coordinates[] = {-2.5f, -1.0f, -0.0f, 0.0f, 1e-30f, 0.75f, 3.0f, 1e30f};
    const struct {
        const char* name;
        std::uint32_t vertices, triangles;
        bool secondRun, leaders;
        int distinct;  // how many of the coordinates are drawn from
    } cases[] = {
        {"one triangle", 3, 1, false, false, 8},
        {"a few, some led", 7, 9, true, true, 8},
        // Thousands of vertices: slots need more than one pass of digits.
        {"many, two runs", 5000, 9000, true, false, 8},
        {"many, some led", 5000, 9000, true, true, 8},
        {"many at one point", 3000, 2000, false, true, 1},
        {"many on a line of signed zeros", 3000, 2000, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorkMeshRecord r;
        r.vertexCount = c.vertices;
        r.triangleCount = c.triangles;
        for (std::uint32_t i = 0; i < 3 * c.vertices; ++i)
            r.vertices.push_back(c.distinct == 2 ? coordinates[2 + random() % 2]
                                                 : coordinates[random() % std::uint32_t(c.distinct)]);
        for (std::uint32_t t = 0; t < c.triangles; ++t) {
            const std::uint32_t a = random() % c.vertices,
                                b = (a + 1 + random() % (c.vertices - 2)) % c.vertices;
            std::uint32_t d = random() % c.vertices;
            while (d == a || d == b)
                d = (d + 1) % c.vertices;
            r.triangles.insert(r.triangles.end(), {a, b, d});
        }
        std::vector<bool> mayLead;
        if (c.leaders)
            for (std::uint32_t v = 0; v < c.vertices; ++v)
                mayLead.push_back(random() % 3 == 0);
        const std::uint32_t secondFrom = c.secondRun ? c.triangles / 3 : c.triangles;
        const CorkMeshRecord expected = sortedPlainly(r, secondFrom, mayLead);
        corkkit::sortRecord(r, secondFrom, mayLead);
        ASSERT_EQ(r.vertices.size(), expected.vertices.size());
        ASSERT_EQ(r.vertexCount, expected.vertexCount);
        ASSERT_EQ(r.triangleCount, expected.triangleCount);
        // Bitwise: the signs of zeros count.
        EXPECT_EQ(std::memcmp(r.vertices.data(), expected.vertices.data(), r.vertices.size() * sizeof(float)),
                  0);
        EXPECT_EQ(r.triangles, expected.triangles);
    }
}

}  // namespace
