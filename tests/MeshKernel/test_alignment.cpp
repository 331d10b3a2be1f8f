// Overlap of posed meshes, mesh alignment, the symmetry-plane refinement and the closest-point queries.
//
// The registrations draw from the process-wide random sequence; the tests assert only what holds
// whatever the draws are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/kdtree.h"
#include "fixtures.h"
#include "messages_capture.h"
#include "pose_helpers.h"

using namespace meshkernel;
using posetest::expectRotation;
using posetest::poseGap;
using posetest::QuietTest;
using posetest::rigidPose;

namespace {

float area(Mesh& m) {
    return m.statistic(Mesh::STAT_TOTAL, Mesh::STAT_FACEAREA);
}

// ---------------------------------------------------------------------------------------------------
// Overlap

class Overlap : public QuietTest {};

TEST_F(Overlap, MeshOverlapsItselfEntirely) {
    Mesh m = fixtures::makeSphere(3, 4.0f);
    const KDtree kd(m.vertices);
    float size = -1.0f, distance = -1.0f;
    meshOverlap(&m, &m, xform(), xform(), &kd, &kd, size, distance);
    // A closed mesh has no border vertex, so every sample finds itself.
    EXPECT_NEAR(size, area(m), 1e-4f * area(m));
    EXPECT_EQ(distance, 0.0f);
}

TEST_F(Overlap, OpenMeshOverlapLeavesOutItsBorder) {
    Mesh m = fixtures::makeGrid(10);
    const KDtree kd(m.vertices);
    float size = -1.0f, distance = -1.0f;
    meshOverlap(&m, &m, xform(), xform(), &kd, &kd, size, distance);
    double inner = 0.0, all = 0.0;
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        all += m.point_areas[v];
        if (!m.is_boundary_vertex(int(v))) inner += m.point_areas[v];
    }
    // About: the single-precision sample positions visit a few vertices twice and skip their neighbours.
    EXPECT_NEAR(size, area(m) * inner / all, 0.02);
    EXPECT_EQ(distance, 0.0f);
}

TEST_F(Overlap, MeshWithoutFacesOverlapsOnlyFromTheSurfacesSide) {
    Mesh surface = fixtures::makeGrid(10), cloud = surface;
    cloud.faces.clear();
    const KDtree kdSurface(surface.vertices), kdCloud(cloud.vertices);
    float size = -1.0f, distance = 42.0f;
    meshOverlap(&cloud, &surface, xform(), xform(), &kdCloud, &kdSurface, size, distance);
    // The cloud has no area to overlap with. The surface's samples do find the cloud's points (a mesh
    // without faces has no border, and the normals agree) and count the surface's own area: the mean of
    // the two directions is half the surface, at no distance, since the points lie on it.
    float s12 = -1.0f, d12 = -1.0f;
    directedOverlap(&cloud, &surface, xform(), xform(), &kdSurface, s12, d12);
    EXPECT_EQ(s12, 0.0f);
    EXPECT_EQ(d12, 0.0f);
    EXPECT_NEAR(size, area(surface) / 2, 1e-5f * area(surface));
    EXPECT_EQ(distance, 0.0f) << "an overlap replaces the caller's distance";
}

TEST_F(Overlap, NoOverlapKeepsTheCallersDistance) {
    Mesh m1 = fixtures::makeSphere(2, 2.0f), m2 = m1;
    const KDtree kd1(m1.vertices), kd2(m2.vertices);
    float size = -1.0f, distance = 42.0f;
    meshOverlap(&m1, &m2, xform(), xform::trans(50, 0, 0), &kd1, &kd2, size, distance);
    EXPECT_EQ(size, 0.0f);
    EXPECT_EQ(distance, 42.0f);
}

// ---------------------------------------------------------------------------------------------------
// Alignment

TEST(AlignMeshesICP, RegistersAnOffsetScan) {
    Mesh m1 = posetest::scanPatch(60, 40), m2 = posetest::scanPatch(52, 35);
    xform xf2 = rigidPose({0.2f, -0.4f, 1.0f}, 2.0, {15, 10, 1}, {0.4f, 0.3f, -0.2f});
    float distance = -1.0f;
    bool ok = false;
    const std::string printed =
        kernelMessages([&] { ok = alignMeshesICP(&m1, &m2, xform(), xf2, distance, false, false, 0, true); });
    ASSERT_TRUE(ok) << printed;
    EXPECT_GE(distance, 0.0f);
    EXPECT_LT(distance, 0.05f);
    expectRotation(xf2);
    EXPECT_LT(poseGap(xf2, xform(), m2.vertices), 0.05);
    EXPECT_NE(printed.find("% overlap\n"), std::string::npos);
    EXPECT_NE(printed.find("ICP succeeded - distance = "), std::string::npos);
}

TEST(AlignMeshesICP, RefusesWhenTheOverlapCannotBeShown) {
    Mesh sphere = fixtures::makeSphere(2, 5.0f), cloud = sphere, far = sphere;
    cloud.faces.clear();
    struct Case {
        const char* name;
        Mesh* mesh2;
        xform xf2;
    };
    for (const Case& c :
         {Case{"far apart", &far, xform::trans(100, 0, 0)}, Case{"no area", &cloud, xform()}}) {
        xform xf2 = c.xf2;
        float distance = 42.0f;
        bool ok = true;
        const std::string printed = kernelMessages(
            [&] { ok = alignMeshesICP(&sphere, c.mesh2, xform(), xf2, distance, false, false, 0, true); });
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(xf2, c.xf2) << c.name;
        EXPECT_EQ(distance, 42.0f) << c.name;
        EXPECT_NE(printed.find("Insufficient overlap\n"), std::string::npos) << c.name << ": " << printed;
    }
}

TEST(AlignMeshesICP, FailedRegistrationIsReported) {
    Mesh m1 = fixtures::makeSphere(2, 5.0f), empty;
    xform xf2;
    float distance = 42.0f;
    bool ok = true;
    const std::string printed = kernelMessages(
        [&] { ok = alignMeshesICP(&m1, &empty, xform(), xf2, distance, false, false, 0, false); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(distance, 42.0f);
    EXPECT_NE(printed.find("ICP failed\n"), std::string::npos) << printed;
    EXPECT_FALSE(alignMeshesICP(nullptr, &m1, xform(), xf2, distance, false, false, 0, false));
}

// ---------------------------------------------------------------------------------------------------
// Symmetry plane

struct PlaneCase {
    std::string name;
    point o, n;  // the given plane
    point expectedNormal;
};

class SymmetryPlane : public QuietTest, public testing::WithParamInterface<PlaneCase> {};

TEST_P(SymmetryPlane, FindsTheMirrorPlaneOfASymmetricScan) {
    // Symmetric about x = 15, and nothing else.
    Mesh m = posetest::scanPatch(60, 40, true);
    point centroid, normal, mainAxis, thirdAxis;
    float maxDistance = -1.0f;
    double smallest = -1.0;
    ASSERT_TRUE(findSymmetryPlane(&m, GetParam().o, GetParam().n, centroid, normal, mainAxis, thirdAxis,
                                  maxDistance, smallest));
    EXPECT_GT(dot(normal, GetParam().expectedNormal), std::cos(0.2f * float(M_PI) / 180.0f)) << normal[0];
    EXPECT_NEAR(centroid[0], 15.0f, 0.02f);
    EXPECT_NEAR(smallest, 0.0, 0.05);
    EXPECT_NEAR(dot(mainAxis, normal), 0.0f, 1e-5f);
    EXPECT_GT(maxDistance, 5.0f);  // the midpoints spread over the plane
}

INSTANTIATE_TEST_SUITE_P(
    GivenPlanes, SymmetryPlane,
    testing::Values(PlaneCase{"Exact", {15, 0, 0}, {1, 0, 0}, {1, 0, 0}},
                    PlaneCase{"ExactFacingAway", {15, 5, 2}, {-1, 0, 0}, {-1, 0, 0}},
                    PlaneCase{"TiltedAndShifted", {15.4f, 0, 0}, {0.9994f, 0.0349f, 0}, {1, 0, 0}}),
    [](const testing::TestParamInfo<PlaneCase>& info) { return info.param.name; });

class SymmetryPlaneEdges : public QuietTest {};

TEST_F(SymmetryPlaneEdges, PreparedMeshAndTheCallersTreeAreOnlyRead) {
    // What a pool thread may do with a mesh the view draws: read it.
    Mesh m = posetest::scanPatch(60, 40, true);
    m.need_normals();
    m.need_vertex_neighbors();
    m.need_vertex_faces();
    m.need_bounding_box();
    const KDtree tree(m.vertices);
    const auto* normals = m.normals.data();
    const auto* neighbours = m.vertex_neighbors.data();
    const auto* faces = m.vertex_faces.data();
    const std::vector<point> vertices = m.vertices;
    point centroid, normal, mainAxis, thirdAxis;
    float maxDistance = -1.0f;
    double smallest = -1.0;
    ASSERT_TRUE(findSymmetryPlane(&m, {15.4f, 0, 0}, {0.9994f, 0.0349f, 0}, centroid, normal, mainAxis,
                                  thirdAxis, maxDistance, smallest, &tree));
    EXPECT_GT(dot(normal, point(1, 0, 0)), std::cos(0.2f * float(M_PI) / 180.0f));
    EXPECT_NEAR(centroid[0], 15.0f, 0.02f);
    EXPECT_EQ(m.normals.data(), normals);
    EXPECT_EQ(m.vertex_neighbors.data(), neighbours);
    EXPECT_EQ(m.vertex_faces.data(), faces);
    EXPECT_EQ(m.vertices, vertices);
}

TEST_F(SymmetryPlaneEdges, MeshWithFewerThanThirtyVertices) {
    // 26 vertices: every vertex gives a midpoint. Whether the few pairs suffice for the registration
    // depends on the draws, but the call returns either way and never leaves a wrong answer.
    std::unique_ptr<Mesh> m(MeshGenerator().sphere(6, 5));
    ASSERT_EQ(m->vertices.size(), 26u);
    const point untouched(7, 7, 7);
    point centroid = untouched, normal(0, 0, 0), mainAxis = untouched, thirdAxis = untouched;
    float maxDistance = -1.0f;
    double smallest = -1.0;
    if (findSymmetryPlane(m.get(), {0, 0, 0}, {1, 0, 0}, centroid, normal, mainAxis, thirdAxis, maxDistance,
                          smallest)) {
        EXPECT_GT(std::fabs(normal[0]), 0.99f);
        EXPECT_NEAR(centroid[0], 0.0f, 0.02f);
    } else {
        EXPECT_EQ(centroid, untouched);
        EXPECT_EQ(mainAxis, untouched);
        EXPECT_EQ(maxDistance, -1.0f);
    }
}

TEST_F(SymmetryPlaneEdges, EmptyMeshFailsButTheNormalIsStillTurned) {
    Mesh empty;
    point centroid(7, 7, 7), normal(-1, 0, 0), mainAxis, thirdAxis;
    float maxDistance = -1.0f;
    double smallest = -1.0;
    EXPECT_FALSE(findSymmetryPlane(&empty, {0, 0, 0}, {1, 0, 0}, centroid, normal, mainAxis, thirdAxis,
                                   maxDistance, smallest));
    EXPECT_EQ(centroid, point(7, 7, 7));
    EXPECT_EQ(normal, point(1, 0, 0));
}

// ---------------------------------------------------------------------------------------------------
// Closest points

struct TriangleCase {
    std::string name;
    point p;
    point expected;
};

class ClosestPointOnTriangle : public testing::TestWithParam<TriangleCase> {};

TEST_P(ClosestPointOnTriangle, RegionsAndTies) {
    const Mesh m = fixtures::makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    EXPECT_EQ(closestPointOnTriangle(&m, 0, GetParam().p), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Regions, ClosestPointOnTriangle,
                         testing::Values(TriangleCase{"AboveTheInterior", {0.5f, 0.5f, 3}, {0.5f, 0.5f, 0}},
                                         TriangleCase{"BesideEdgeAB", {1, -2, 1}, {1, 0, 0}},
                                         TriangleCase{"BesideEdgeBC", {2, 2, -1}, {1, 1, 0}},
                                         TriangleCase{"BesideEdgeCA", {-3, 1.5f, 0}, {0, 1.5f, 0}},
                                         // Two edges reach each corner; the tie goes to BC, then CA.
                                         TriangleCase{"BeyondCornerB", {3, -1, 1}, {2, 0, 0}},
                                         TriangleCase{"BeyondCornerC", {-1, 3, 0}, {0, 2, 0}},
                                         TriangleCase{"BeyondCornerA", {-1, -1, 0}, {0, 0, 0}}),
                         [](const testing::TestParamInfo<TriangleCase>& info) { return info.param.name; });

TEST(ClosestPointOnTriangleDegenerate, FirstVertexOrTheQueryItself) {
    const Mesh m =
        fixtures::makeMesh({{1, 1, 1}, {2, 0, 0}, {3, -1, -1}, {0, 5, 0}}, {{0, 0, 3}, {0, 1, 2}, {0, 1, 7}});
    std::string printed;
    printed = kernelMessages([&] { EXPECT_EQ(closestPointOnTriangle(&m, 0, {0, 3, 0}), point(1, 1, 1)); });
    EXPECT_EQ(printed, "Degenerated face\n");
    EXPECT_EQ(closestPointOnTriangle(&m, 1, {0, 3, 0}), point(1, 1, 1));  // collinear corners: no area
    EXPECT_EQ(closestPointOnTriangle(&m, 2, {0, 3, 0}), point(0, 3, 0));  // a corner outside the mesh
    EXPECT_EQ(closestPointOnTriangle(&m, 9, {0, 3, 0}), point(0, 3, 0));  // no such face
}

// The face's frame is kept between calls; it must follow the corners asked about, not the face number:
// another mesh's face of the same number, or the same face after its corners moved, gets its own.
TEST(ClosestPointOnTriangle, FollowsTheCornersOfTheFaceAsked) {
    Mesh square = fixtures::makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    const Mesh wide = fixtures::makeMesh({{0, 0, 0}, {4, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(closestPointOnTriangle(&square, 0, {0.5f, 0.5f, 3}), point(0.5f, 0.5f, 0));
        EXPECT_EQ(closestPointOnTriangle(&wide, 0, {1, 0.5f, 2}), point(1, 0.5f, 0));
    }
    EXPECT_EQ(closestPointOnTriangle(&square, 0, {1.5f, 1.5f, 3}), point(1, 1, 0));
    for (point& v : square.vertices)
        v *= 2.0f;
    EXPECT_EQ(closestPointOnTriangle(&square, 0, {1.5f, 1.5f, 3}), point(1.5f, 1.5f, 0));
}

// The closest point as the frame solve through invert_xform gives it, the oracle of the faster solve.
point closestThroughGeneralInverse(const point& a, const point& b, const point& c, const point& p) {
    const point e1 = b - a, e2 = c - a, m = cross(e1, e2);
    xform system;
    for (int i = 0; i < 3; ++i) {
        system(i, 0) = e1[i];
        system(i, 1) = e2[i];
        system(i, 2) = m[i];
    }
    const xform inverse = invert_xform(system);
    if (inverse == xform() && !(system == xform())) return a;
    const dpoint r(p - a);
    const double s = inverse(0, 0) * r[0] + inverse(0, 1) * r[1] + inverse(0, 2) * r[2];
    const double t = inverse(1, 0) * r[0] + inverse(1, 1) * r[1] + inverse(1, 2) * r[2];
    if (s >= 0.0 && t >= 0.0 && s + t <= 1.0) return a + e1 * float(s) + e2 * float(t);
    return point(NAN, NAN, NAN);  // outside: the edges decide, the same in both
}

TEST(ClosestPointOnTriangleSolve, AnswersAsTheGeneralInverse) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const auto any = [&](float scale) { return point(u(random), u(random), u(random)) * scale; };
    struct Triangle {
        point a, b, c;
    };
    std::vector<Triangle> triangles;
    for (int i = 0; i < 3000; ++i) {
        const float scale = std::pow(10.0f, float(i % 9) - 4.0f);  // 1e-4 .. 1e4
        const point a = any(scale);
        triangles.push_back({a, a + any(scale), a + any(scale)});
    }
    // Slivers, a frame whose inverse is almost the identity, the identity frame itself, corners so far
    // out that the normal overflows, and corners that are not finite.
    triangles.push_back({{0, 0, 0}, {1, 0, 0}, {2, 1e-7f, 0}});
    triangles.push_back({{0, 0, 0}, {1, 1e-9f, 0}, {0, 1, 0}});
    triangles.push_back({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    triangles.push_back({{0, 0, 0}, {1e30f, 0, 0}, {0, 1e30f, 0}});
    triangles.push_back({{0, 0, 0}, {INFINITY, 0, 0}, {0, 1, 0}});
    int inside = 0, differing = 0;
    for (const Triangle& t : triangles) {
        const Mesh m = fixtures::makeMesh({t.a, t.b, t.c}, {{0, 1, 2}});
        for (int k = 0; k < 4; ++k) {
            // Points over the face: inside it for most, so that the solve decides the answer.
            const float w1 = 0.5f * (u(random) + 1.0f), w2 = 0.5f * (1.0f - w1) * (u(random) + 1.0f);
            const point p =
                t.a + (t.b - t.a) * w1 + (t.c - t.a) * w2 + cross(t.b - t.a, t.c - t.a) * (0.1f * u(random));
            const point expected = closestThroughGeneralInverse(t.a, t.b, t.c, p);
            if (std::isnan(expected[0])) continue;  // outside: the edges decide, in both alike
            const point got = closestPointOnTriangle(&m, 0, p);
            bool same = true;
            for (int i = 0; i < 3; ++i)
                same = same && (got[i] == expected[i] || (std::isnan(got[i]) && std::isnan(expected[i])));
            if (!same && differing++ == 0)
                ADD_FAILURE() << "corner b " << t.b[0] << " " << t.b[1] << " " << t.b[2] << ": " << got[0]
                              << " " << got[1] << " " << got[2] << " against " << expected[0] << " "
                              << expected[1] << " " << expected[2];
            ++inside;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inside, 8000);
}

TEST(ClosestPointOnMesh, SearchesTheFanOfTheNearestVertex) {
    Mesh m = fixtures::makeGrid(4);
    m.vertices.emplace_back(5, 5, 0);  // a vertex without faces
    m.need_vertex_faces();
    const KDtree kd(m.vertices);
    point result(7, 7, 7);

    EXPECT_EQ(closestPointOnMesh(&m, &kd, {0.3f, 0.45f, 2}, 0.0f, result), m.vertices[11].data());
    EXPECT_NEAR(dist(result, point(0.3f, 0.45f, 0)), 0.0f, 1e-6f);

    EXPECT_EQ(closestPointOnMesh(&m, &kd, {5.1f, 5, 0}, 0.0f, result), m.vertices[25].data());
    EXPECT_EQ(result, point(5, 5, 0));

    result = point(7, 7, 7);
    EXPECT_EQ(closestPointOnMesh(&m, &kd, {0.3f, 0.45f, 2}, 1.0f, result), nullptr);  // nothing within 1
    EXPECT_EQ(result, point(7, 7, 7));

    const std::vector<point> elsewhere = m.vertices;
    const KDtree foreign(elsewhere);
    EXPECT_EQ(closestPointOnMesh(&m, &foreign, {0.3f, 0.45f, 0}, 0.0f, result), nullptr);
    EXPECT_EQ(result, point(7, 7, 7));
}

}  // namespace
