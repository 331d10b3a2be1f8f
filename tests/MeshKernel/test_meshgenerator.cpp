/*
 * Builds primitive solids and surfaces with one shared generator and checks their vertex order,
 * counts, winding and closure. The generator hands back raw pointers, which the tests wrap in
 * MeshPtr at once so that a failed ASSERT frees them too. The case tables hold functions instead
 * of meshes, so each mesh is built inside its own trace scope. Index expressions spell out the
 * vertex layout, so a change of order fails these tests even when the shape stays the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::MeshGenerator;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

const MeshGenerator gen;

// The sizes are full edge lengths, not half extents: a size of 2 with r = 0.5 leaves a flat part 1
// wide.
MeshPtr roundedBox(float sx, float sy, float sz, float r, int k) {
    const float size[3] = {sx, sy, sz};
    return MeshPtr(gen.roundedBox(size, r, k));
}

MeshPtr box(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float bb[6] = {x0, y0, z0, x1, y1, z1};
    return MeshPtr(gen.box(bb));
}

using meshchecks::borderEdges;
using meshchecks::signedVolume;

point centroid(const Mesh& m, int f) {
    const auto& t = m.faces[f];
    return (m.vertices[t[0]] + m.vertices[t[1]] + m.vertices[t[2]]) / 3.0f;
}

// Every face of a convex solid faces away from an inner point.
void expectFacesAwayFrom(const Mesh& m, const point& centre) {
    for (int f = 0; f < int(m.faces.size()); ++f)
        ASSERT_GT(dot(m.faceNormal(f), centroid(m, f) - centre), 0.0f) << "face " << f;
}

void expectNear(const point& a, const point& b, float tol = 1e-6f) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

TEST(MeshGenerator, BoxHasTheFixedTablesWoundOutward) {
    MeshPtr m = box(0, 0, 0, 1, 2, 3);
    const std::vector<point> v = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0},
                                  {0, 0, 3}, {0, 2, 3}, {1, 2, 3}, {1, 0, 3}};
    const std::vector<Mesh::Face> f = {{0, 1, 2}, {0, 2, 3}, {7, 6, 5}, {7, 5, 4}, {0, 3, 7}, {0, 7, 4},
                                       {1, 5, 6}, {1, 6, 2}, {0, 4, 5}, {0, 5, 1}, {6, 7, 3}, {6, 3, 2}};
    EXPECT_EQ(m->vertices, v);
    EXPECT_EQ(m->faces, f);
    expectFacesAwayFrom(*m, point(0.5f, 1, 1.5f));
    EXPECT_TRUE(m->normals.empty());
}

struct CountCase {
    std::string name;
    std::function<MeshPtr()> make;
    std::size_t vertices;
    std::size_t faces;
};

TEST(MeshGenerator, CountsFollowTheParametersAndClamps) {
    // A cube of k divisions has 6 * k * k + 2 vertices, 26 for k = 2. A cylinder s/c has s * (3 *
    // c - 1) + 2, so 8/1 gives 18, and a sphere s/n has s * (n - 1) + 2. These closed surfaces
    // have 2 * V - 4 faces, 32 for V = 18. Names such as "2/0 as 3/1" give the arguments passed
    // and the values they are raised to.
    const std::vector<CountCase> cases = {
        {"cube 1", [] { return MeshPtr(gen.cube(1)); }, 8, 12},
        {"cube 2", [] { return MeshPtr(gen.cube(2)); }, 26, 48},
        {"cube 20", [] { return MeshPtr(gen.cube(20)); }, 2402, 4800},
        {"cube 0 as 1", [] { return MeshPtr(gen.cube(0)); }, 8, 12},
        {"disk 2/0 as 3/1", [] { return MeshPtr(gen.disk(2, 0)); }, 4, 3},
        {"disk 8/3", [] { return MeshPtr(gen.disk(8, 3)); }, 25, 40},
        {"tube 6/4", [] { return MeshPtr(gen.tube(6, 4, 0.5f)); }, 30, 48},
        {"tube 2/0 as 3/1", [] { return MeshPtr(gen.tube(2, 0, 1)); }, 6, 6},
        {"cylinder 8/1", [] { return MeshPtr(gen.cylinder(8, 1, 1)); }, 18, 32},
        {"cylinder 20/20", [] { return MeshPtr(gen.cylinder(20, 20, 1)); }, 1182, 2360},
        {"cylinder 2/0 as 3/1", [] { return MeshPtr(gen.cylinder(2, 0, 1)); }, 8, 12},
        {"sphere 40/40", [] { return MeshPtr(gen.sphere(40, 40)); }, 1562, 3120},
        {"sphere 2/2 as 3/3", [] { return MeshPtr(gen.sphere(2, 2)); }, 8, 12},
        {"revolve 30 of 4 points",
         [] {
             // The last profile point lies on the axis, and its 30 copies stay separate vertices:
             // 4 * 30 = 120. Each of the three bands counts 2 * 30 faces, the zero-area ones at
             // the tip included.
             return MeshPtr(gen.revolve(30, {{1, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 0, 3}}));
         },
         120, 180},
        {"rounded box 3", [] { return roundedBox(2, 2, 2, 0.5f, 3); }, 296, 588},
        {"rounded box 1", [] { return roundedBox(4, 3, 2, 0.25f, 1); }, 56, 108},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->vertices.size(), c.vertices);
        EXPECT_EQ(m->faces.size(), c.faces);
    }
}

TEST(MeshGenerator, SolidsAreClosedAndOutward) {
    const std::vector<std::pair<std::string, std::function<MeshPtr()>>> cases = {
        {"box", [] { return box(-1, 0, 2, 3, 1, 5); }},
        {"cube 1", [] { return MeshPtr(gen.cube(1)); }},
        {"cube 2", [] { return MeshPtr(gen.cube(2)); }},
        {"cube 5", [] { return MeshPtr(gen.cube(5)); }},
        {"cylinder 8/1", [] { return MeshPtr(gen.cylinder(8, 1, 0.5f)); }},
        {"cylinder 12/4", [] { return MeshPtr(gen.cylinder(12, 4, 2)); }},
        {"sphere 3/3", [] { return MeshPtr(gen.sphere(3, 3)); }},
        {"sphere 16/9", [] { return MeshPtr(gen.sphere(16, 9)); }},
        {"rounded box 3", [] { return roundedBox(2, 2, 2, 0.5f, 3); }},
        {"rounded box uneven", [] { return roundedBox(3, 2, 1, 0.3f, 2); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        MeshPtr m = make();
        EXPECT_EQ(borderEdges(*m), 0);
        EXPECT_TRUE(m->is_closed());
        // Closure alone would also hold for a solid turned inside out; the positive volume rules
        // that out.
        EXPECT_GT(signedVolume(*m), 0.0);
        // The box must be computed before center() is read from it. For these symmetric convex
        // solids the centre lies strictly inside, as the next check needs.
        m->need_bounding_box(false);
        expectFacesAwayFrom(*m, m->bounding_box.center());
    }
}

TEST(MeshGenerator, CubeVerticesFollowTheGridOrderWithoutDuplicates) {
    // Two divisions give 26 vertices in three runs: the bottom grid 0 to 8 from (1, 1) towards -x,
    // one side ring of 8 from 9 to 16, and the top grid 17 to 25 from (-1, -1) towards +x.
    MeshPtr m(gen.cube(2));
    expectNear(m->vertices[0], {1, 1, -1});
    expectNear(m->vertices[1], {0, 1, -1});
    expectNear(m->vertices[3], {1, 0, -1});
    expectNear(m->vertices[9], {-1, -1, 0});  // first side ring starts at the (-1, -1) corner
    expectNear(m->vertices[10], {0, -1, 0});  // and walks towards +x
    expectNear(m->vertices[12], {1, 0, 0});
    expectNear(m->vertices[16], {-1, 0, 0});
    expectNear(m->vertices[17], {-1, -1, 1});  // top grid
    expectNear(m->vertices[18], {0, -1, 1});
    expectNear(m->vertices[25], {1, 1, 1});
    std::set<std::vector<float>> distinct;
    for (const auto& v : m->vertices) {
        EXPECT_NEAR(std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])}), 1.0f, 1e-6f);
        distinct.insert({v[0], v[1], v[2]});
    }
    // The set compares coordinates exactly, so an edge or corner point stored twice would make it
    // smaller than the vertex list.
    EXPECT_EQ(distinct.size(), m->vertices.size());
}

TEST(MeshGenerator, DiskFacesUpWithRingsInOrder) {
    MeshPtr m(gen.disk(6, 3));
    expectNear(m->vertices[0], {0, 0, 0});
    for (int i = 1; i <= 3; ++i)
        for (int j = 0; j < 6; ++j) {
            // After the centre at 0, ring i starts at 1 + (i - 1) * 6: vertex 8 is ring 2, j = 1,
            // at radius 2/3 and 60 degrees.
            const point& v = m->vertices[1 + (i - 1) * 6 + j];
            const double t = j * 2 * std::numbers::pi / 6;
            expectNear(v, {float(i / 3.0 * std::cos(t)), float(i / 3.0 * std::sin(t)), 0}, 1e-6f);
        }
    for (int f = 0; f < int(m->faces.size()); ++f)
        EXPECT_NEAR(m->faceNormal(f)[2], 1.0f, 1e-6f);
    EXPECT_EQ(borderEdges(*m), 6);
}

TEST(MeshGenerator, TubeRunsFromMinusOneToOneWithoutCaps) {
    const int s = 7, n = 3;
    const float r = 0.4f;
    MeshPtr m(gen.tube(s, n, r));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < s; ++j) {
            const point& v = m->vertices[i * s + j];
            EXPECT_NEAR(v[2], 2.0f * i / n - 1, 1e-6f);
            EXPECT_NEAR(std::hypot(v[0], v[1]), r, 1e-6f);
        }
    EXPECT_EQ(borderEdges(*m), 2 * s);
    for (int f = 0; f < int(m->faces.size()); ++f) {
        point c = centroid(*m, f);
        // With z dropped, the centroid gives the radial direction, so a positive product means the
        // face looks away from the axis.
        EXPECT_GT(dot(m->faceNormal(f), point(c[0], c[1], 0)), 0.0f);
    }
}

TEST(MeshGenerator, CylinderCapRingsShrinkTowardsTheCentres) {
    const int s = 5, c = 3;
    const float r = 1.5f;
    // With s = 5 and c = 3 the layout is: centre 0, bottom rings from 1, 6 and 11, side rings from
    // 16 and 21, top rings from 26, 31 and 36, top centre 41. Each rim is stored once, as the
    // outermost ring of its cap, which is why the side loop below stops short of both ends.
    MeshPtr m(gen.cylinder(s, c, r));
    auto ring = [&](int start) {
        const point& v = m->vertices[start];
        return std::make_pair(std::hypot(v[0], v[1]), v[2]);
    };
    expectNear(m->vertices.front(), {0, 0, -1});
    expectNear(m->vertices.back(), {0, 0, 1});
    for (int b = 1; b <= c; ++b) {
        auto [radius, z] = ring(1 + (b - 1) * s);
        EXPECT_NEAR(radius, b * r / c, 1e-6f);
        EXPECT_EQ(z, -1.0f);
    }
    for (int i = 1; i < c; ++i) {
        auto [radius, z] = ring(1 + (c + i - 1) * s);
        EXPECT_NEAR(radius, r, 1e-6f);
        EXPECT_NEAR(z, 2.0f * i / c - 1, 1e-6f);
    }
    for (int t = 1; t <= c; ++t) {
        auto [radius, z] = ring(1 + (2 * c - 2 + t) * s);
        // Top rings run inwards, the reverse of the bottom ones: t = 1 is the rim at 1.5 and t = 3
        // has radius 0.5.
        EXPECT_NEAR(radius, (c - t + 1) * r / c, 1e-6f);
        EXPECT_EQ(z, 1.0f);
    }
}

TEST(MeshGenerator, SphereRaisesDivisionsToThree) {
    MeshPtr m(gen.sphere(4, 2));
    ASSERT_EQ(m->vertices.size(), 10u);
    expectNear(m->vertices[0], {0, 0, -1});
    expectNear(m->vertices[9], {0, 0, 1});
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(m->vertices[1 + j][2], -0.5f, 1e-6f);  // phi = pi / 3
        EXPECT_NEAR(m->vertices[5 + j][2], 0.5f, 1e-6f);   // phi = 2 pi / 3
    }
    MeshPtr fine(gen.sphere(24, 12));
    for (const auto& v : fine->vertices)
        EXPECT_NEAR(len(v), 1.0f, 1e-6f);
}

TEST(MeshGenerator, RevolveTurnsTheProfileCounterClockwise) {
    // Fewer than two profile points span no band, and the result is null, not an empty mesh.
    EXPECT_EQ(gen.revolve(12, {}), nullptr);
    EXPECT_EQ(gen.revolve(12, {{1, 0, 0}}), nullptr);

    const int s = 8;
    MeshPtr rev(gen.revolve(s, {{1, 0, -1}, {1, 0, 1}}));
    MeshPtr tube(gen.tube(s, 1, 1));
    ASSERT_EQ(rev->vertices.size(), tube->vertices.size());
    for (std::size_t i = 0; i < rev->vertices.size(); ++i)
        expectNear(rev->vertices[i], tube->vertices[i]);
    EXPECT_EQ(rev->faces, tube->faces);

    // A profile point off the x-z plane: a quarter turn maps (0, 1) to (-1, 0).
    MeshPtr off(gen.revolve(4, {{0, 1, 0}, {0, 2, 1}}));
    expectNear(off->vertices[1], {-1, 0, 0});
    // Index 4 + 2 is the second profile point after a half turn: (0, 2) goes to (0, -2) and z is
    // kept.
    expectNear(off->vertices[4 + 2], {0, -2, 1});
}

TEST(MeshGenerator, RevolveWindingFollowsTheProfileDirection) {
    // Going up the profile turns the faces away from the axis and going down turns them towards
    // it, so the order of the points picks the side. One band of 16 segments has 32 faces.
    MeshPtr up(gen.revolve(16, {{1, 0, 0}, {1, 0, 1}}));
    MeshPtr down(gen.revolve(16, {{1, 0, 1}, {1, 0, 0}}));
    for (int f = 0; f < 32; ++f) {
        const point cu = centroid(*up, f), cd = centroid(*down, f);
        EXPECT_GT(dot(up->faceNormal(f), point(cu[0], cu[1], 0)), 0.0f);
        EXPECT_LT(dot(down->faceNormal(f), point(cd[0], cd[1], 0)), 0.0f);
    }
}

TEST(MeshGenerator, RoundedBoxLiesOnTheRoundedSurfaceWithOutwardNormals) {
    const float h[3] = {1.5f, 1.0f, 0.75f}, r = 0.5f;
    MeshPtr m = roundedBox(2 * h[0], 2 * h[1], 2 * h[2], r, 3);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
        const point& v = m->vertices[i];
        // Distance from the inner box of half extents h - r is the rounding radius.
        point d;
        // On a flat side one component is non-zero, on a rounded edge two, at a corner three. The
        // inner half extents are 1, 0.5 and 0.25, so (0, 0, 0.75) gives (0, 0, 0.5), of length r.
        for (int a = 0; a < 3; ++a)
            d[a] = std::max(std::fabs(v[a]) - (h[a] - r), 0.0f);
        EXPECT_NEAR(len(d), r, 1e-5f) << "vertex " << i;
        for (int a = 0; a < 3; ++a)
            EXPECT_LE(std::fabs(v[a]), h[a] + 1e-6f);
        EXPECT_GT(dot(m->normals[i], v), 0.0f) << "vertex " << i;
    }
    // The first side is z = -h; its first lattice point is the corner zone at (-h, -h, -h).
    const float c = -(h[0] - r), d = r / std::sqrt(3.0f);
    // The vertex sits r along the diagonal from the inner corner (-1, -0.5, -0.25): each
    // coordinate moves by 0.5 / sqrt(3), about 0.289, so x is about -1.289.
    expectNear(m->vertices[0], {c - d, -(h[1] - r) - d, -(h[2] - r) - d}, 1e-5f);
}

TEST(MeshGenerator, AddTriangleKeepsOnlyDistinctExistingCorners) {
    const struct {
        int a, b, c;
        bool kept;
    } cases[] = {{0, 1, 2, true},  {2, 0, 1, true},  {0, 0, 1, false}, {1, 2, 2, false},  {2, 1, 2, false},
                 {3, 0, 1, false}, {0, 3, 1, false}, {0, 1, 3, false}, {-1, 0, 1, false}, {0, 1, -1, false}};
    for (const auto& t : cases) {
        Mesh m;
        // Three vertices make 3 the first index past the end. A refused triangle leaves the face
        // list empty.
        m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        MeshGenerator::addTriangle(m, t.a, t.b, t.c);
        EXPECT_EQ(m.faces.size(), t.kept ? 1u : 0u) << t.a << " " << t.b << " " << t.c;
    }
}

}  // namespace
