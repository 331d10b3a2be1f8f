// Moving a mesh by a transform, offsetting, orienting, removing the boundary ring, thinning polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MeshKernel/filter.h"
#include "fixtures.h"
#include "messages_capture.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

void expectPointNear(const point& a, const point& b, float tol = 1e-5f) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// Takes x to +y and y to -x, so (1, 0, 0) becomes (0, 1, 0). Only the upper left 2 x 2 block is
// written; the rest stays as in the default identity.
xform rotationZ90() {
    xform r;
    r(0, 0) = 0, r(0, 1) = -1;
    r(1, 0) = 1, r(1, 1) = 0;
    return r;
}

// The triangle with a normal per vertex (one of them zero) and a frame away from the defaults.
Mesh triangleWithNormals() {
    Mesh m = fixtures::makeTriangle();
    // Lengths 2, 0 and 5 tell normals left alone from normals scaled to unit length.
    m.normals = {{0, 0, 2}, {0, 0, 0}, {0, 3, 4}};
    m.setFrame(point(1, 2, 3), point(4, 5, 6), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    return m;
}

// Sign of each face's orientation relative to the centre of a closed convex mesh: +1 outward.
std::vector<int> faceSenses(const Mesh& m, point centre) {
    std::vector<int> r;
    // The sign means outward or inward only if the given centre lies inside the shape that holds
    // the face. A dot product of zero counts as -1.
    for (int f = 0; f < int(m.faces.size()); ++f)
        r.push_back(dot(m.faceNormal(f), m.faceCentroid(f) - centre) > 0 ? 1 : -1);
    return r;
}

// Reverses the winding and keeps corner 0 in place: (0, 1, 2) becomes (0, 2, 1).
void turn(Mesh::Face& f) {
    std::swap(f[1], f[2]);
}

// Two unit spheres, the second shifted by +3 in x; faces 0.. belong to the first.
Mesh twoSpheres(bool firstOutward, bool secondOutward) {
    Mesh a = fixtures::makeSphere(1), b = fixtures::makeSphere(1);
    if (!firstOutward) a.flip();
    if (!secondOutward) b.flip();
    // Must be read before the second sphere's points are appended: it is the index its first
    // vertex gets, and so the shift for its face corners.
    const int n = int(a.vertices.size());
    for (point p : b.vertices)
        a.vertices.push_back(p + point(3, 0, 0));
    for (Mesh::Face f : b.faces)
        a.faces.push_back(Mesh::Face(f[0] + n, f[1] + n, f[2] + n));
    return a;
}

}  // namespace

// --- apply_xform ---

TEST(ApplyXform, FlagsChooseFrameAndGeometry) {
    struct Case {
        bool frame, geometry;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", geometry " << c.geometry);
        Mesh m = triangleWithNormals();
        m.need_bounding_box();
        const Mesh before = m;
        // The scale acts first, then the shift: a point (1, 2, 3) goes to (2, 4, 6) and on to (12,
        // 4, 6). The reversed product would double the shift as well.
        apply_xform(&m, xform::trans(10, 0, 0) * xform::scale(2, 2, 2), c.frame, c.geometry);

        const float k = c.frame ? 2.0f : 1.0f;
        const point shift = c.frame ? point(10, 0, 0) : point(0, 0, 0);
        EXPECT_EQ(m.frame_origin, before.frame_origin * k + shift);
        EXPECT_EQ(m.reference_point, before.reference_point * k + shift);
        // Axes are divided by the scale where points are multiplied by it, and they take no shift:
        // at scale 2 a unit axis is expected with length 0.5.
        EXPECT_EQ(m.frame_axis_x, before.frame_axis_x / k);
        EXPECT_EQ(m.frame_axis_y, before.frame_axis_y / k);
        EXPECT_EQ(m.frame_axis_z, before.frame_axis_z / k);

        const float g = c.geometry ? 2.0f : 1.0f;
        const point gshift = c.geometry ? point(10, 0, 0) : point(0, 0, 0);
        for (std::size_t i = 0; i < m.vertices.size(); ++i)
            EXPECT_EQ(m.vertices[i], before.vertices[i] * g + gshift);
        EXPECT_EQ(m.bounding_box.min, before.bounding_box.min * g + gshift);
        EXPECT_EQ(m.bounding_box.max, before.bounding_box.max * g + gshift);
        // Without the geometry flag the normals are not even normalised.
        if (!c.geometry) {
            EXPECT_EQ(m.normals, before.normals);
        }
        EXPECT_EQ(m.faces, before.faces);
    }
}

TEST(ApplyXform, NormalsComeOutUnitAndZeroBecomesX) {
    Mesh m = triangleWithNormals();
    // The identity moves no vertex, yet the normals are still rewritten: (0, 3, 4) is divided by
    // its length 5, and the zero normal, which has no direction to keep, becomes x.
    apply_xform(&m, xform(), false, true);
    EXPECT_EQ(m.vertices, fixtures::makeTriangle().vertices);
    EXPECT_EQ(m.normals[0], point(0, 0, 1));
    EXPECT_EQ(m.normals[1], point(1, 0, 0));
    expectPointNear(m.normals[2], point(0, 0.6f, 0.8f));
}

TEST(ApplyXform, NormalsFollowTheInverseTranspose) {
    Mesh m = triangleWithNormals();
    m.normals = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Rotation turns normals with the geometry; a translation leaves them alone.
    apply_xform(&m, xform::trans(5, 6, 7) * rotationZ90(), false, true);
    expectPointNear(m.normals[0], point(0, 1, 0));
    expectPointNear(m.normals[1], point(-1, 0, 0));
    expectPointNear(m.normals[2], point(-1, 1, 0) / std::sqrt(2.0f));
    // Vertex 1 is turned first, from (1, 0, 0) to (0, 1, 0), and then shifted by (5, 6, 7).
    expectPointNear(m.vertices[1], point(5, 7, 7));

    // A squash along x tilts a 45-degree normal towards x.
    m.normals = {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
    // The inverse transpose scales by (2, 1, 1), so (1, 1, 0) becomes (2, 1, 0) before
    // normalising. The scale itself would give (0.5, 1, 0), tilted towards y instead.
    apply_xform(&m, xform::scale(0.5, 1, 1), false, true);
    expectPointNear(m.normals[0], point(2, 1, 0) / std::sqrt(5.0f));
}

TEST(ApplyXform, DividesByW) {
    Mesh m = fixtures::makeCube();
    xform half;
    // Points now come out with w = 2, and dividing by it halves them: (1, 1, 1) ends at (0.5, 0.5,
    // 0.5).
    half(3, 3) = 2.0;
    apply_xform(&m, half, true, true);
    const Mesh cube = fixtures::makeCube();
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        EXPECT_EQ(m.vertices[i], cube.vertices[i] * 0.5f);
}

TEST(ApplyXform, RecomputesOnlyBoundsThatWereValid) {
    Mesh withBounds = fixtures::makeCube();
    withBounds.need_bounding_box();
    withBounds.need_bounding_sphere();
    apply_xform(&withBounds, xform::trans(1, 2, 3), true, true);
    ASSERT_TRUE(withBounds.bounding_box.valid);
    EXPECT_EQ(withBounds.bounding_box.min, point(1, 2, 3));
    EXPECT_EQ(withBounds.bounding_box.max, point(2, 3, 4));
    ASSERT_TRUE(withBounds.bounding_sphere.valid);
    expectPointNear(withBounds.bounding_sphere.center, point(1.5f, 2.5f, 3.5f));

    Mesh without = fixtures::makeCube();
    // Bounds that were not valid before the call must not be computed by it, and it prints
    // nothing.
    const std::string out = kernelMessages([&] { apply_xform(&without, xform::trans(1, 2, 3), true, true); });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(without.bounding_box.valid);
    EXPECT_FALSE(without.bounding_sphere.valid);
}

TEST(ApplyXform, DropsCachesThatNoLongerHold) {
    Mesh m = fixtures::makeGrid(2);
    const std::size_t nv = m.vertices.size();
    m.principal_curv1.assign(nv, 1.0f);
    m.principal_curv2.assign(nv, 1.0f);
    m.principal_dir1.assign(nv, point(1, 0, 0));
    m.principal_dir2.assign(nv, point(0, 1, 0));
    m.point_areas.assign(nv, 0.1f);
    m.corner_areas.assign(m.faces.size(), point(0.1f, 0.1f, 0.1f));
    m.normals.assign(nv - 1, point(0, 0, 1));  // a count that matches no vertex
    m.need_vertex_faces();
    apply_xform(&m, xform::scale(3, 3, 3), true, true);
    // A scale of 3 would divide curvatures by 3 and multiply areas by 9; the arrays are emptied,
    // not corrected.
    EXPECT_TRUE(m.principal_curv1.empty());
    EXPECT_TRUE(m.principal_dir1.empty());
    EXPECT_TRUE(m.principal_dir2.empty());
    EXPECT_TRUE(m.principal_curv2.empty());
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.corner_areas.empty());
    EXPECT_TRUE(m.normals.empty());
    // Connectivity depends on the faces only.
    EXPECT_EQ(m.vertex_faces.size(), nv);
    // The corner (1, 1, 0) arrives at (3, 3, 0): normals of the wrong count are dropped without
    // stopping the move.
    EXPECT_EQ(m.vertices[nv - 1], point(3, 3, 0));
}

TEST(ApplyXform, NullMeshIsIgnored) {
    apply_xform(nullptr, xform::scale(2, 2, 2), true, true);
}

// --- orient ---

TEST(Orient, MeshWithoutFaces) {
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}}, {});
    // The flags go with the faces, one for each, so a mesh without faces must lose the old values.
    m.flags = {7, 7};
    const std::string out = kernelMessages([&] { orient(&m); });
    EXPECT_EQ(out, "Auto-orienting mesh... Done.\n");
    EXPECT_TRUE(m.flags.empty());
    EXPECT_EQ(m.vertices.size(), 2u);
    orient(nullptr);
}

TEST(Orient, MeshHeldAsStripsKeepsItsTriangles) {
    // The strip stands for the triangles (0, 1, 2) and (2, 1, 3), already consistent.
    Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {});
    // The leading 4 is the strip's length, followed by its vertex indices. The faces are made from
    // the strip, which is then dropped, so that the mesh does not hold its triangles twice.
    m.tristrips = {4, 0, 1, 2, 3};
    orient(&m);
    EXPECT_TRUE(m.tristrips.empty());
    EXPECT_EQ(m.faces, (std::vector<Mesh::Face>{{0, 1, 2}, {2, 1, 3}}));
}

TEST(Orient, FollowsFaceZeroEvenInsideOut) {
    // Face 0 turned: the cube is made consistent with it and ends inside out, never turned back.
    Mesh m = fixtures::makeCube();
    // Two of the twelve faces are turned, yet it is the other ten that change: face 0 sets the
    // sense, not the majority.
    turn(m.faces[0]);
    turn(m.faces[5]);
    // As the mesh already has faces, the strip adds none: twelve come out, not thirteen.
    m.tristrips = {3, 0, 1, 2};
    orient(&m);
    EXPECT_EQ(faceSenses(m, point(0.5f, 0.5f, 0.5f)), std::vector<int>(12, -1));
    EXPECT_TRUE(m.tristrips.empty());
    EXPECT_EQ(m.flags, std::vector<std::uint32_t>(12, 0));

    Mesh good = fixtures::makeCube();
    turn(good.faces[7]);
    orient(&good);
    EXPECT_EQ(faceSenses(good, point(0.5f, 0.5f, 0.5f)), std::vector<int>(12, 1));
}

TEST(Orient, TurnsComponentsToTheSenseOfFaceZero) {
    struct Case {
        bool firstOutward, secondOutward;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstOutward << " " << c.secondOutward);
        Mesh m = twoSpheres(c.firstOutward, c.secondOutward);
        const std::size_t half = m.faces.size() / 2;
        orient(&m);
        // The first sphere holds face 0 and decides for both: in the case (false, true) the second
        // sphere, outward by itself, is turned inward.
        const int want = c.firstOutward ? 1 : -1;
        // Each call goes over both spheres, but its signs mean something only for the sphere
        // around the given centre, so the loop reads just that half of each result.
        const std::vector<int> first = faceSenses(m, point(0, 0, 0));
        const std::vector<int> second = faceSenses(m, point(3, 0, 0));
        for (std::size_t f = 0; f < half; ++f) {
            EXPECT_EQ(first[f], want) << f;
            EXPECT_EQ(second[half + f], want) << half + f;
            EXPECT_EQ(m.flags[f], 0u);
            EXPECT_EQ(m.flags[half + f], 1u);
        }
    }
}

TEST(Orient, SeparatesComponentsThatShareOnlyAVertex) {
    // A bow-tie: the triangles share only a vertex, so nothing joins them.
    Mesh m = makeMesh({{0, 0, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
    orient(&m);
    EXPECT_EQ(m.flags, (std::vector<std::uint32_t>{0, 1}));
}

TEST(Orient, LeavesNoStaleCaches) {
    Mesh m = fixtures::makeSphere(1);
    for (std::size_t f = 0; f < m.faces.size(); f += 3)
        turn(m.faces[f]);
    // These caches are filled while the winding is mixed, so any that outlived orient would
    // contradict the turned faces.
    m.need_normals();
    m.need_across_edge();
    m.buildEdgeList(false);
    m.need_across_edge();
    m.principal_curv1.assign(m.vertices.size(), 1.0f);
    orient(&m);

    // The copy has the final faces but must build its normals and neighbours anew. m is asked for
    // the same data without clearing, so leftovers from before orient show up as a difference.
    Mesh fresh = m;
    fresh.normals.clear();
    fresh.across_edge.clear();
    fresh.need_normals();
    fresh.need_across_edge();
    m.need_normals();
    m.need_across_edge();
    // Parallel accumulation may differ in the last bits.
    ASSERT_EQ(m.normals.size(), fresh.normals.size());
    for (std::size_t i = 0; i < m.normals.size(); ++i)
        expectPointNear(m.normals[i], fresh.normals[i]);
    EXPECT_EQ(m.across_edge, fresh.across_edge);
    // On a closed sphere each edge has a face on its other side, so a negative entry would be a
    // neighbour that was not found.
    for (const Mesh::Face& t : m.across_edge)
        EXPECT_TRUE(t[0] >= 0 && t[1] >= 0 && t[2] >= 0);
    EXPECT_TRUE(m.edges.empty());
    EXPECT_TRUE(m.principal_curv1.empty());
}

TEST(Orient, SurvivesFacesAndMapsThatDoNotMatch) {
    Mesh m = fixtures::makeTwoTriangles();
    // Corner 9 lies past the end of the vertices. The face must still get a flag and keep its
    // corners as they are.
    m.faces.push_back(Mesh::Face(0, 9, 2));
    m.vertex_faces = {{0, 5}, {0, 1}, {0, 1, 2}, {1}};  // lists a face that does not exist
    orient(&m);
    EXPECT_EQ(m.flags.size(), 3u);
    EXPECT_EQ(m.faces[2], Mesh::Face(0, 9, 2));
}

// --- thin_polyline ---

TEST(ThinPolyline, RemovesPointsCloseToTheLastKept) {
    const point a(0, 0, 0), b(1, 0, 0);
    // A point stays only if it is farther than the limit from the last kept one. No comparison
    // with NaN is true, so a NaN point is dropped.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<point> in;
        // Compared with the squared distance: at 0.04, a step of 0.15 (0.0225) is dropped and one
        // of 0.3 (0.09) is kept. At 0 only repeats of the last kept point go.
        float threshold;
        std::vector<point> out;
        bool removed;
    } cases[] = {
        {{}, 0.0f, {}, false},
        {{a}, 1.0f, {a}, false},
        {{a, a, b, b, b, a}, 0.0f, {a, b, a}, true},
        {{a, b}, 0.0f, {a, b}, false},
        // Spacing 0.15 with 0.2 as the limit: the comparison is with the last kept point.
        {{{0, 0, 0}, {0.15f, 0, 0}, {0.3f, 0, 0}, {0.45f, 0, 0}, {0.6f, 0, 0}},
         0.04f,
         {{0, 0, 0}, {0.3f, 0, 0}, {0.6f, 0, 0}},
         true},
        {{a, {nan, 0, 0}, b}, 0.0f, {a, b}, true},
    };
    for (const Case& c : cases) {
        std::vector<point> line = c.in;
        // Thins the line in place and tells whether a point went. In the third case the closing a
        // stays, as it is compared with b and not with the equal point at the start.
        EXPECT_EQ(thin_polyline(line, c.threshold), c.removed);
        EXPECT_EQ(line, c.out);
    }
}

// --- offset ---

TEST(Offset, MovesAlongTheNormals) {
    Mesh m = fixtures::makeSphere(1);
    m.need_normals();
    m.need_bounding_box();
    m.need_bounding_sphere();
    const std::vector<point> normals = m.normals;
    const std::string out = kernelMessages([&] { offset(&m, 0.25f); });
    EXPECT_EQ(out, "Creating offset surface... Done.\n");
    for (const point& p : m.vertices)
        EXPECT_NEAR(len(p), 1.25f, 1e-3f);
    // The normals stay exactly as they were, while the bounds are dropped and not recomputed,
    // unlike in apply_xform.
    EXPECT_EQ(m.normals, normals);
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_FALSE(m.bounding_sphere.valid);
    offset(nullptr, 1.0f);
}

TEST(Offset, ZeroDistanceStillComputesNormalsAndDropsBounds) {
    Mesh m = fixtures::makeGrid(2);
    m.need_bounding_box();
    m.point_areas.assign(m.vertices.size(), 1.0f);
    const std::vector<point> before = m.vertices;
    // A distance of 0 moves nothing but is no early return: the normals are filled in, and the
    // bounds and areas are dropped as for a real move.
    offset(&m, 0.0f);
    EXPECT_EQ(m.vertices, before);
    EXPECT_EQ(m.normals, std::vector<point>(before.size(), point(0, 0, 1)));
    EXPECT_FALSE(m.bounding_box.valid);
    EXPECT_TRUE(m.point_areas.empty());
}

// --- erase_boundary_vertices ---

TEST(EraseBoundaryVertices, RemovesOneRing) {
    Mesh closed = fixtures::makeCube();
    closed.erase_boundary_vertices();
    EXPECT_EQ(closed.vertices.size(), 8u);
    EXPECT_EQ(closed.faces.size(), 12u);

    // A 4 x 4 grid keeps its inner 2 x 2 block of vertices and the two faces among them; the vertices
    // that now lie on the border stay.
    Mesh grid = fixtures::makeGrid(3);
    grid.erase_boundary_vertices();
    EXPECT_EQ(grid.vertices, (std::vector<point>{{1.0f / 3, 1.0f / 3, 0},
                                                 {2.0f / 3, 1.0f / 3, 0},
                                                 {1.0f / 3, 2.0f / 3, 0},
                                                 {2.0f / 3, 2.0f / 3, 0}}));
    // Face corners are renumbered to the shortened list: the four vertices left are now 0 to 3.
    EXPECT_EQ(grid.faces, (std::vector<Mesh::Face>{{0, 1, 3}, {0, 3, 2}}));
}
