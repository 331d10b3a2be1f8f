// The boolean's input checks against the CGAL tests they stand in for: the manifold test of its triangle
// lists against CGAL's test of polygon soups, and its self-intersection test, spread over threads on
// big meshes, against CGAL's does_self_intersect.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/cgal/CorkMeshBoolean.h"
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

TEST(BooleanChecks, ManifoldTestAnswersAsCgalDoes) {
    const meshkernel::Mesh sphere = fixtures::makeSphere(1, 1.0f);
    const auto nv = std::uint32_t(sphere.vertices.size());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    int valid = 0, refused = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Damaged copies of a closed mesh: faces dropped (open fans, pinched vertices), turned over,
        // repeated, and vertices merged (fans meeting at a vertex, faces naming a vertex twice).
        const float drop = trial % 3 == 0 ? 0.0f : 0.4f * chance(random);
        const float turn = trial % 4 == 0 ? 0.02f : 0.0f;
        std::vector<std::uint32_t> t;
        for (const meshkernel::Mesh::Face& f : sphere.faces) {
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
        // Random soups over a few vertices.
        if (trial % 2 == 1) {
            t.clear();
            const std::uint32_t few = 4 + random() % 5;
            for (int n = 1 + random() % 8; n > 0; --n)
                t.insert(t.end(), {std::uint32_t(random() % few), std::uint32_t(random() % few),
                                   std::uint32_t(random() % few)});
        }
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
}

}  // namespace
