// Vertex normals, point and corner areas, principal curvatures.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "fixtures.h"

using namespace meshkernel;
using fixtures::makeMesh;

namespace {

void expectNear(const point& got, const point& want, float tol, const std::string& what = "") {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

// Each loop runs over its own array, so arrays that were not computed are empty and pass. The
// curvature loop takes its length from principal_curv1 and indexes three more arrays with it, so
// those must be at least as long.
void expectAllFinite(const Mesh& m) {
    for (std::size_t i = 0; i < m.normals.size(); ++i)
        EXPECT_TRUE(isFinite(m.normals[i])) << "normal " << i;
    for (std::size_t i = 0; i < m.point_areas.size(); ++i)
        EXPECT_TRUE(std::isfinite(m.point_areas[i])) << i;
    for (std::size_t i = 0; i < m.corner_areas.size(); ++i)
        EXPECT_TRUE(isFinite(m.corner_areas[i])) << i;
    for (std::size_t i = 0; i < m.principal_curv1.size(); ++i) {
        EXPECT_TRUE(std::isfinite(m.principal_curv1[i]) && std::isfinite(m.principal_curv2[i]))
            << "vertex " << i;
        EXPECT_TRUE(isFinite(m.principal_dir1[i]) && isFinite(m.principal_dir2[i])) << "vertex " << i;
    }
}

// A sphere with its vertices slid randomly along the surface, so that the triangles differ in shape and
// size while every vertex stays on the sphere.
Mesh irregularSphere(float radius) {
    Mesh m = fixtures::makeSphere(3, radius);
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> jitter(-0.01f * radius, 0.01f * radius);
    for (point& p : m.vertices) {
        p += point(jitter(gen), jitter(gen), jitter(gen));
        // The jitter moves the point off the sphere, and this scaling brings its length back to
        // the radius.
        p *= radius / len(p);
    }
    return m;
}

// An open cylinder about the z axis with outward faces: `segments` vertices per ring, `rings` rings.
Mesh makeCylinder(float radius, int segments, int rings, float height) {
    Mesh m;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * float(M_PI) * float(i) / float(segments);
            m.vertices.emplace_back(radius * std::cos(a), radius * std::sin(a),
                                    height * float(j) / float(rings - 1));
        }
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            // a and b are neighbours on ring j, and c and d lie above them on the next ring. The
            // modulo closes the ring: with 48 segments, j = 0 and i = 47 give a = 47, b = 0, c =
            // 95 and d = 48. Both triangles run counterclockwise as seen from outside, which makes
            // the normals point outward.
            int a = j * segments + i, b = j * segments + (i + 1) % segments, c = a + segments,
                d = b + segments;
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    return m;
}

// Half the length of the cross product of two edges. The edges are subtracted in float and then
// widened, so the product and its length are taken in double.
double faceArea(const Mesh& m, const Mesh::Face& f) {
    return 0.5 * len(cross(dpoint(m.vertices[f[1]] - m.vertices[f[0]]),
                           dpoint(m.vertices[f[2]] - m.vertices[f[0]])));
}

}  // namespace

// --- normals ---

TEST(Normals, FaceAndVertexNormalsOfOneTriangle) {
    Mesh m = fixtures::makeTriangle();
    EXPECT_EQ(m.faceNormal(0), point(0, 0, 1));
    m.need_normals();
    ASSERT_EQ(m.normals.size(), 3u);
    for (const point& n : m.normals)
        expectNear(n, point(0, 0, 1), 1e-6f);

    // Three points on a line give a zero cross product. The x axis is the expected stand-by
    // result, the same one that vertices without a usable face receive below.
    Mesh flat = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    EXPECT_EQ(flat.faceNormal(0), point(1, 0, 0));
}

// The inverse squared edge weights make vertex normals exact for vertices on a sphere, however
// irregular the triangles; plain or area weights would tilt them.
TEST(Normals, ExactForVerticesOnASphere) {
    Mesh m = irregularSphere(2.0f);
    m.need_normals();
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        EXPECT_NEAR(len(m.normals[i]), 1.0f, 1e-6f);
        // On a sphere of radius 2 about the origin, half the position is the outward unit normal.
        expectNear(m.normals[i], m.vertices[i] * 0.5f, 2e-5f, "vertex " + std::to_string(i));
    }
}

TEST(Normals, DegenerateTrianglesAddNothing) {
    // Vertex 3 is used only by a triangle with two coincident corners.
    Mesh coincident =
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {5, 5, 5}}, {{0, 1, 2}, {3, 4, 0}});
    coincident.need_normals();
    // No share reaches vertices 3 and 4, so their sums stay zero and they end with the stand-by x
    // axis, exactly.
    EXPECT_EQ(coincident.normals[3], point(1, 0, 0));
    EXPECT_EQ(coincident.normals[4], point(1, 0, 0));
    expectNear(coincident.normals[0], point(0, 0, 1), 1e-6f);

    // A triangle so small that the products of its squared edge lengths underflow: its weighted normal
    // would be 0/0. Vertex 0 keeps the normal of its other, ordinary face.
    const float e = 1e-15f;
    // The squared edges, about 1e-30, still fit in a float, so a test for zero edge length does
    // not catch this triangle. Their products, about 1e-60, do become zero.
    Mesh tiny = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {e, 0, 0}, {0, -e, 0}}, {{0, 1, 2}, {0, 4, 3}});
    tiny.need_normals();
    expectAllFinite(tiny);
    expectNear(tiny.normals[0], point(0, 0, 1), 1e-6f);
    for (const point& n : tiny.normals)
        EXPECT_NEAR(len(n), 1.0f, 1e-6f);
}

TEST(Normals, StripsMatchTheirFacesAndTakePrecedence) {
    Mesh faces = fixtures::makeTwoTriangles();
    faces.vertices[3] = point(1, 1, 0.5f);  // not planar, so each vertex sees a different mix
    faces.need_normals();

    // The faces are reversed here, so only the strip can give the same normals.
    Mesh strip = faces;
    // The copy brought the finished normals along. Without clearing them their count would match
    // the vertices, need_normals would keep them, and the comparison would prove nothing.
    strip.normals.clear();
    strip.faces = {{0, 2, 1}, {2, 3, 1}};
    // A strip is a count followed by that many vertex numbers. Here 4, 0, 1, 2, 3 stands for the
    // triangles 0 1 2 and 2 1 3, every second one being turned over so that all face the same way.
    strip.tristrips = {4, 0, 1, 2, 3};
    strip.need_normals();
    for (int i = 0; i < 4; ++i)
        expectNear(strip.normals[i], faces.normals[i], 1e-6f, std::to_string(i));
}

TEST(Normals, MalformedStripsAreWalkedSafely) {
    struct Case {
        const char* name;
        std::vector<int> strips;
        // The expected normal of vertex 0 is the z axis if a usable triangle with that vertex was
        // read, and the stand-by x axis if none was.
        point vertex0;
    } cases[] = {
        {"count past the end", {4, 0, 1, 2, 3, 7, 0, 1}, {0, 0, 1}},
        {"negative count", {-3, 0, 1, 2}, {1, 0, 0}},
        {"index out of range", {4, 0, 1, 2, 9, 3, 0, 1, 2}, {0, 0, 1}},
        {"too short to hold a triangle", {2, 0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Mesh m = fixtures::makeTwoTriangles();
        // The mesh still has its valid faces. The cases that expect the x axis therefore also show
        // that a strip list, once present, is used instead of the faces even if it yields no
        // triangle.
        m.tristrips = c.strips;
        m.need_normals();
        ASSERT_EQ(m.normals.size(), 4u) << c.name;
        expectNear(m.normals[0], c.vertex0, 1e-6f, c.name);
        for (const point& n : m.normals)
            EXPECT_NEAR(len(n), 1.0f, 1e-6f) << c.name;
    }
}

TEST(Normals, BadFacesAreSkipped) {
    Mesh m = fixtures::makeTriangle();
    // Index 3 is one past the last of three vertices, and the next face tries an index below zero.
    m.faces.push_back({0, 1, 3});
    m.faces.push_back({-1, 1, 2});
    // Curvatures need normals and areas, so this one call takes the bad faces through all three
    // computations.
    m.need_curvatures();
    for (const point& n : m.normals)
        expectNear(n, point(0, 0, 1), 1e-6f);
    // A skipped face keeps its entry in corner_areas, filled with zeros, so that entry f still
    // belongs to face f.
    EXPECT_EQ(m.corner_areas[1], point());
    EXPECT_EQ(m.corner_areas[2], point());
    EXPECT_FLOAT_EQ(m.point_areas[0], 0.25f);
    expectAllFinite(m);

    // A vertex that is not a number spoils only the faces that use it.
    Mesh nan = fixtures::makeTwoTriangles();
    // Only the second face uses vertex 3, so vertex 0 should keep the normal and area it gets from
    // the first.
    nan.vertices[3] = point(std::nanf(""), 0, 0);
    nan.need_curvatures();
    expectAllFinite(nan);
    expectNear(nan.normals[0], point(0, 0, 1), 1e-6f);
    EXPECT_FLOAT_EQ(nan.point_areas[0], 0.25f);
}

TEST(Normals, PointCloudsFacePositiveZ) {
    struct Case {
        const char* name;
        std::vector<point> points;
        // A fitted plane has two opposite normals, and the expected one is that with positive z.
        // For z = -x the plane equation x + z = 0 gives (1, 0, 1) divided by the square root of 2.
        point normal;
    } cases[] = {
        {"plane z = 0",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0.5f, 0}, {0.5f, 2, 0}, {3, 3, 0}},
         {0, 0, 1}},
        {"plane z = -x",
         {{0, 0, 0}, {1, 0, -1}, {0, 1, 0}, {1, 1, -1}, {2, 0.5f, -2}, {0.5f, 2, -0.5f}},
         point(1, 0, 1) / std::sqrt(2.0f)},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Mesh m;
        // There are no faces or strips, so the normals have to come from the points alone.
        m.vertices = c.points;
        m.need_normals();
        ASSERT_EQ(m.normals.size(), c.points.size()) << c.name;
        for (const point& n : m.normals)
            expectNear(n, c.normal, 1e-5f, c.name);
    }
}

TEST(Normals, PointCloudOfTwoPointsWarnsForEach) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}};
    testing::internal::CaptureStderr();
    m.need_normals();
    std::string out = testing::internal::GetCapturedStderr();
    // Each warning is looked for on its own, so the order in which the two vertices are handled
    // does not matter.
    EXPECT_NE(out.find("Warning: not enough points for vertex 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Warning: not enough points for vertex 1\n"), std::string::npos) << out;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(out.rfind("Computing normals... ", 0), 0u) << out;
    // The stand-by normal in a point cloud is the z axis, unlike the x axis used for meshes with
    // faces.
    for (const point& n : m.normals)
        EXPECT_EQ(n, point(0, 0, 1));
}

TEST(Normals, NoVerticesReportsAndKeepsNormals) {
    Mesh m;
    // One normal against no vertices, so the counts differ and the call is forced as well. The old
    // normal must still survive.
    m.normals = {{0, 1, 0}};
    testing::internal::CaptureStderr();
    m.need_normals(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: No vertices.. No normals!");
    ASSERT_EQ(m.normals.size(), 1u);
    EXPECT_EQ(m.normals[0], point(0, 1, 0));
}

TEST(Normals, RecomputedOnlyWhenCountDiffersOrForced) {
    Mesh m = fixtures::makeTriangle();
    m.need_normals();
    m.faces = {{0, 2, 1}};  // reversed: the cached normals are now stale
    m.need_normals();
    // Three normals for three vertices count as up to date, whatever happened to the faces. A
    // caller that changes geometry has to force the update or clear the array.
    EXPECT_EQ(m.normals[0][2], 1.0f);

    testing::internal::CaptureStderr();
    m.need_normals(true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Computing normals... Done. \n");
    expectNear(m.normals[0], point(0, 0, -1), 1e-6f);

    // Two normals for three vertices make the counts differ, which triggers the update without
    // forcing it.
    m.normals.pop_back();
    m.faces = {{0, 1, 2}};
    m.need_normals();
    ASSERT_EQ(m.normals.size(), 3u);
    expectNear(m.normals[2], point(0, 0, 1), 1e-6f);
}

// Many faces meet at one hub vertex, so its sums are hit by every thread at once. A lost update would
// show against one thread and against the per-face shares, which involve no shared sums.
TEST(NormalsThreads, SharedSumsMatchOneThread) {
    const int rim = 20000;
    Mesh m;
    // Raising the hub above the rim makes a shallow cone, so the hub has curvature to compare as
    // well as a normal and an area.
    m.vertices.emplace_back(0, 0, 0.3f);
    for (int i = 0; i < rim; ++i) {
        float a = 2.0f * float(M_PI) * float(i) / float(rim);
        m.vertices.emplace_back(std::cos(a), std::sin(a), 0.0f);
    }
    for (int i = 0; i < rim; ++i)
        m.faces.push_back({0, 1 + i, 1 + (i + 1) % rim});

    // The thread setting outlives this test, so it is saved here and put back before the checks.
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    // Both copies are taken from a mesh with nothing computed yet. A copy of a finished mesh would
    // be treated as up to date and the second run would do no work.
    Mesh serial = m;
    serial.need_curvatures();
    omp_set_num_threads(8);
    Mesh threaded = m;
    threaded.need_curvatures();
    omp_set_num_threads(savedThreads);

    // The hub is corner 0 of each face, so component 0 of the shares adds up to its area. Summing
    // in double keeps the rounding of 20000 additions out of the reference value.
    double hubArea = 0;
    for (const point& c : threaded.corner_areas)
        hubArea += c[0];
    EXPECT_NEAR(threaded.point_areas[0], hubArea, 1e-3 * hubArea);
    // Threads may add the shares in a different order and float sums depend on order, so the two
    // runs are compared within a tolerance and not for equality.
    EXPECT_NEAR(threaded.point_areas[0], serial.point_areas[0], 1e-3 * hubArea);
    expectNear(threaded.normals[0], serial.normals[0], 1e-5f, "hub normal");
    expectNear(threaded.normals[0], point(0, 0, 1), 1e-5f, "hub normal");
    EXPECT_NEAR(threaded.principal_curv1[0], serial.principal_curv1[0],
                1e-3f * std::fabs(serial.principal_curv1[0]));
    EXPECT_NEAR(threaded.principal_curv2[0], serial.principal_curv2[0],
                1e-3f * std::fabs(serial.principal_curv2[0]));
}

namespace {

// The documented sums taken by one plain loop in face order: each corner's share of the face normal divided
// by the squared lengths of its two edges; faces with a vertex out of range or an edge of length zero, and
// shares that are not finite, add nothing.
std::vector<point> plainLoopNormals(const Mesh& m) {
    const int nv = int(m.vertices.size());
    std::vector<point> normals(m.vertices.size());
    for (const Mesh::Face& f : m.faces) {
        if (f[0] < 0 || f[0] >= nv || f[1] < 0 || f[1] >= nv || f[2] < 0 || f[2] >= nv) continue;
        const point &a = m.vertices[f[0]], &b = m.vertices[f[1]], &c = m.vertices[f[2]];
        // The result is compared bit for bit, so the form of these float expressions matters.
        // Taking c - a as the second edge is equal on paper but may round differently.
        const point n = cross(b - a, c - b);
        const float lab = dist2(a, b), lbc = dist2(b, c), lca = dist2(c, a);
        if (lab == 0.0f || lbc == 0.0f || lca == 0.0f) continue;
        // Each corner divides by the two edges that meet there. For the triangle (0, 0, 0), (1, 0,
        // 0), (0, 1, 0) the squared lengths are lab = 1, lbc = 2 and lca = 1, so the shares are 1,
        // 0.5 and 0.5 times the normal.
        const point shares[3] = {n / (lab * lca), n / (lab * lbc), n / (lca * lbc)};
        for (int k = 0; k < 3; ++k)
            if (std::isfinite(shares[k][0]) && std::isfinite(shares[k][1]) && std::isfinite(shares[k][2]))
                normals[f[k]] += shares[k];
    }
    // Normalising has to wait until the last face is added, since the shares are weighted by their
    // lengths.
    for (point& n : normals)
        normalize(n);
    return normals;
}

}  // namespace

// Big enough for the threads to sum faces of their own: in scan order, in no order at all (nearly every
// vertex then lies on a seam between the threads' runs of faces), and with a triangle so small that its
// shares overflow, which sends the sums round again with every share checked. On any number of threads,
// one included, the normals are those of the plain loop to the last bit.
TEST(NormalsThreads, PrivateSumsMatchOneThread) {
    Mesh scan = fixtures::makeGrid(199);
    // On a flat grid all shares would point along z, and one added to the wrong vertex would
    // vanish in the normalising. The waves give neighbouring faces different normals.
    for (point& p : scan.vertices)
        p[2] = 0.2f * std::sin(9.0f * p[0]) * std::cos(7.0f * p[1]);
    // Guards the size that the test depends on, in case the grid fixture changes.
    ASSERT_GE(scan.faces.size(), 65536u);
    Mesh shuffled = scan;
    std::shuffle(shuffled.faces.begin(), shuffled.faces.end(), std::mt19937(3));
    Mesh sliver = scan;
    const int first = int(sliver.vertices.size());
    sliver.vertices.emplace_back(0.0f, 0.0f, 1.0f);
    sliver.vertices.emplace_back(1e-15f, 0.0f, 1.0f);
    sliver.vertices.emplace_back(0.0f, 1e-15f, 1.0f);
    sliver.vertices.emplace_back(0.1f, 0.0f, 1.0f);
    sliver.faces.push_back({first, first + 1, first + 2});
    // These three corners lie on one line, so the cross product is zero while the edge products,
    // about 1e-32 at the smallest, are not. The shares are finite zeros, unlike those of the face
    // before.
    sliver.faces.push_back({first, first + 3, first + 1});
    sliver.faces.push_back({first, 7, first + 9});  // out of range

    const int savedThreads = omp_get_max_threads();
    for (const auto& [name, mesh] : {std::pair<const char*, const Mesh*>{"scan order", &scan},
                                     {"shuffled", &shuffled},
                                     {"overflowing sliver", &sliver}}) {
        // The reference is computed for each mesh in its own face order, because another order can
        // change the last bits of a sum.
        const std::vector<point> plain = plainLoopNormals(*mesh);
        for (const int threads : {1, 2, 4, 8}) {
            Mesh threaded = *mesh;
            omp_set_num_threads(threads);
            threaded.need_normals();
            ASSERT_EQ(threaded.normals.size(), plain.size()) << name;
            // Comparing bytes is stricter than ==, as it also tells 0 from -0. Counting the
            // differences gives one message per run instead of one per vertex.
            std::size_t differ = 0;
            for (std::size_t i = 0; i < plain.size(); ++i)
                differ += std::memcmp(&threaded.normals[i], &plain[i], sizeof(point)) != 0;
            EXPECT_EQ(differ, 0u) << name << " on " << threads << " threads";
        }
    }
    omp_set_num_threads(savedThreads);
}

// --- point and corner areas ---

TEST(PointAreas, CornerSharesByTriangleShape) {
    // The height of an equilateral triangle with side 1. Its area is h / 2, so each corner gets h
    // / 6.
    const float h = std::sqrt(3.0f) / 2.0f;
    struct Case {
        const char* name;
        std::vector<point> corners;
        // The obtuse cases are one triangle of area 1, renumbered to try each branch. An acute
        // corner gets a quarter of its squared edge to the obtuse corner, times the area, over the
        // dot product of its two edges: 4 / 4 / 6 = 1/6 at (2, 0, 0) and 2 / 4 / 4 = 1/8 at (-1,
        // 1, 0). The obtuse corner keeps the rest, 17/24.
        point shares;
    } cases[] = {
        {"right angle at corner 0", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0.25f, 0.125f, 0.125f}},
        {"equilateral", {{0, 0, 0}, {1, 0, 0}, {0.5f, h, 0}}, point(1, 1, 1) * (h / 6.0f)},
        {"obtuse at corner 0", {{0, 0, 0}, {2, 0, 0}, {-1, 1, 0}}, {17.0f / 24, 1.0f / 6, 1.0f / 8}},
        {"obtuse at corner 1", {{-1, 1, 0}, {0, 0, 0}, {2, 0, 0}}, {1.0f / 8, 17.0f / 24, 1.0f / 6}},
        {"obtuse at corner 2", {{2, 0, 0}, {-1, 1, 0}, {0, 0, 0}}, {1.0f / 6, 1.0f / 8, 17.0f / 24}},
    };
    for (const Case& c : cases) {
        Mesh m = makeMesh(c.corners, {{0, 1, 2}});
        m.need_pointareas();
        ASSERT_EQ(m.corner_areas.size(), 1u) << c.name;
        expectNear(m.corner_areas[0], c.shares, 1e-6f, c.name);
        // With a single face, the area of a vertex is just the share of its corner.
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(m.point_areas[k], c.shares[k]) << c.name;
    }
}

TEST(PointAreas, DegenerateFacesHaveNoShares) {
    struct Case {
        const char* name;
        // In the first two cases an edge has length zero. In the collinear case all the edges have
        // length and only the area is zero, so a check on edge lengths alone would miss it.
        point p3, p4;
    } cases[] = {
        {"two coincident corners", {2, 2, 0}, {2, 2, 0}},
        {"three coincident corners", {0, 0, 0}, {0, 0, 0}},
        {"collinear corners", {2, 0, 0}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        // Face 1 joins vertex 0 to the two extra vertices.
        Mesh m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, c.p3, c.p4}, {{0, 1, 2}, {0, 3, 4}});
        m.need_pointareas();
        EXPECT_EQ(m.corner_areas[1], point()) << c.name;
        // Vertex 0 is in both faces and should keep exactly the share from face 0, half of the
        // area 0.5.
        EXPECT_FLOAT_EQ(m.point_areas[0], 0.25f) << c.name;
        EXPECT_EQ(m.point_areas[3], 0.0f) << c.name;
        expectAllFinite(m);
    }
}

TEST(PointAreas, SumToTheSurfaceArea) {
    Mesh m = irregularSphere(1.5f);
    m.need_pointareas();
    double total = 0, points = 0;
    for (const Mesh::Face& f : m.faces)
        total += faceArea(m, f);
    for (float a : m.point_areas)
        points += a;
    EXPECT_NEAR(points, total, 1e-5 * total);
    // Errors in different faces could cancel in the total, so the shares are also compared with
    // the area face by face.
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const point& c = m.corner_areas[f];
        EXPECT_NEAR(double(c[0]) + c[1] + c[2], faceArea(m, m.faces[f]), 1e-6) << "face " << f;
    }
}

TEST(PointAreas, WithoutFacesStayEmpty) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}};
    // A leftover entry shows that the call empties the old array even when there is nothing to
    // compute.
    m.corner_areas = {{1, 1, 1}};
    testing::internal::CaptureStderr();
    m.need_pointareas();
    // The message stops before "Done." because the computation ends early without faces.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Computing point areas... ");
    EXPECT_TRUE(m.point_areas.empty());
    EXPECT_TRUE(m.corner_areas.empty());
}

TEST(PointAreas, RecomputedOnlyWhenCountDiffers) {
    Mesh m = fixtures::makeTriangle();
    testing::internal::CaptureStderr();
    m.need_pointareas();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Computing point areas... Done.\n");
    m.vertices[1] = point(4, 0, 0);
    m.need_pointareas();
    // Moving a vertex leaves the counts equal, so the old area stays.
    EXPECT_FLOAT_EQ(m.point_areas[0], 0.25f);
    m.point_areas.clear();
    m.need_pointareas();
    // The legs are now 4 and 1 and the area is 2, of which the right-angled corner takes half.
    EXPECT_FLOAT_EQ(m.point_areas[0], 1.0f);
}

// --- curvatures ---

TEST(Curvatures, SphereCurvesByOneOverRadiusInEveryDirection) {
    const float r = 2.0f;
    Mesh m = irregularSphere(r);
    m.need_curvatures();
    ASSERT_EQ(m.principal_curv1.size(), m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const std::string at = "vertex " + std::to_string(i);
        EXPECT_NEAR(m.principal_curv1[i], 1.0f / r, 0.03f / r) << at;
        EXPECT_NEAR(m.principal_curv2[i], 1.0f / r, 0.03f / r) << at;
        // The first curvature is the one with the larger magnitude, not the larger signed value.
        EXPECT_GE(std::fabs(m.principal_curv1[i]), std::fabs(m.principal_curv2[i])) << at;
        const point &d1 = m.principal_dir1[i], &d2 = m.principal_dir2[i], &n = m.normals[i];
        EXPECT_NEAR(len(d1), 1.0f, 1e-4f) << at;
        // On a sphere all tangent directions are principal, so no particular direction can be
        // expected. The frame itself is checked: unit length, tangent to the surface, and d2
        // completing it.
        EXPECT_NEAR(dot(d1, n), 0.0f, 1e-4f) << at;
        expectNear(d2, cross(n, d1), 1e-6f, at);
    }
}

TEST(Curvatures, CylinderBendsAroundAndRunsStraightAlong) {
    const float r = 3.0f;
    const int segments = 48, rings = 12;
    Mesh m = makeCylinder(r, segments, rings, 6.0f);
    m.need_curvatures();
    // Boundary rings see only half a neighbourhood; judge the inner ones.
    for (int i = 2 * segments; i < (rings - 2) * segments; ++i) {
        const std::string at = "vertex " + std::to_string(i);
        const point& p = m.vertices[i];
        // The z axis crossed with the position gives the tangent that runs around the cylinder.
        const point around = normalized(point(-p[1], p[0], 0));
        EXPECT_NEAR(m.principal_curv1[i], 1.0f / r, 0.02f / r) << at;
        EXPECT_NEAR(m.principal_curv2[i], 0.0f, 0.02f / r) << at;
        // A principal direction may point either way along its line, so only the absolute value is
        // compared.
        EXPECT_NEAR(std::fabs(dot(m.principal_dir1[i], around)), 1.0f, 1e-3f) << at;
        EXPECT_NEAR(std::fabs(m.principal_dir2[i][2]), 1.0f, 1e-3f) << at;
    }
}

TEST(Curvatures, PlaneIsFlat) {
    Mesh m = fixtures::makeGrid(6);
    m.need_curvatures();
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        // The expected value is zero, so the tolerance has to be absolute.
        EXPECT_NEAR(m.principal_curv1[i], 0.0f, 1e-5f) << i;
        EXPECT_NEAR(m.principal_curv2[i], 0.0f, 1e-5f) << i;
    }
}

// A face with two coincident corners leaves its lone vertex without area; its curvature share would be
// 0/0. The face must change nothing, and the lone vertex stays finite.
TEST(Curvatures, VertexWithoutAreaStaysFinite) {
    Mesh plain = irregularSphere(1.0f);
    plain.need_curvatures();

    Mesh m = irregularSphere(1.0f);
    const int lone = int(m.vertices.size());
    m.vertices.push_back(m.vertices[0]);
    // The new vertex copies vertex 0, so the edge between them has length zero, while the third
    // corner is a real neighbour whose sums must not be disturbed.
    m.faces.push_back({0, lone, m.faces[0][1]});
    m.need_curvatures();
    EXPECT_EQ(m.point_areas[lone], 0.0f);
    expectAllFinite(m);
    EXPECT_EQ(m.principal_curv1[lone], 0.0f);
    // Only the vertices that both meshes have are compared, which leaves out the lone one at the
    // end.
    for (int i = 0; i < lone; ++i) {
        EXPECT_NEAR(m.principal_curv1[i], plain.principal_curv1[i], 1e-4f) << i;
        EXPECT_NEAR(m.principal_curv2[i], plain.principal_curv2[i], 1e-4f) << i;
    }
}

TEST(Curvatures, ComputeNormalsAndAreasFirstThenCache) {
    Mesh m = fixtures::makeTetrahedron();
    testing::internal::CaptureStderr();
    m.need_curvatures();
    // The text fixes the order: normals and areas are computed on demand before the curvatures
    // that depend on them.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Computing normals... Done. \nComputing point areas... Done.\nComputing curvatures... Done.\n");
    EXPECT_EQ(m.normals.size(), 4u);
    EXPECT_EQ(m.point_areas.size(), 4u);
    expectAllFinite(m);

    const std::vector<float> before = m.principal_curv1;
    // The shape changes but the vertex count does not, so the next call must print nothing and
    // leave the curvatures alone.
    m.vertices[3] = point(0, 0, 5);
    testing::internal::CaptureStderr();
    m.need_curvatures();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m.principal_curv1, before);
}

TEST(CurvatureFrame, RotatedPairIsPerpendicularToTheNewNormal) {
    const point u(1, 0, 0), v(0, 1, 0);
    const point normals[] = {{0, 0, 1},
                             normalized(point(0, 1, 1)),
                             normalized(point(1, -2, 0.5f)),
                             normalized(point(0.3f, 0.1f, -1))};
    for (const point& n : normals) {
        point ru, rv;
        rotate_frame_to_normal(u, v, n, ru, rv);
        EXPECT_NEAR(len(ru), 1.0f, 1e-5f);
        EXPECT_NEAR(dot(ru, rv), 0.0f, 1e-5f);
        // A cross product equal to n shows both that the pair is perpendicular to n and that it
        // kept its handedness.
        expectNear(cross(ru, rv), n, 1e-5f);
    }
    point ru, rv;
    // Opposite normals do not define a single axis to turn about, so this input has a fixed answer
    // of its own: both vectors are negated.
    rotate_frame_to_normal(u, v, point(0, 0, -1), ru, rv);
    EXPECT_EQ(ru, point(-1, 0, 0));
    EXPECT_EQ(rv, point(0, -1, 0));

    // Outputs may be the inputs.
    point a = u, b = v;
    // Here the outputs overwrite the inputs, so both input vectors must be used up or copied
    // before the first result is stored.
    rotate_frame_to_normal(a, b, normals[1], a, b);
    expectNear(cross(a, b), normals[1], 1e-5f);
}

TEST(CurvatureFrame, DiagonaliseTensor) {
    const float s = std::sqrt(0.5f);
    struct Case {
        // The tensor is the symmetric matrix with ku and kv on the diagonal and kuv off it. For 2,
        // 1, 2 the trace is 4 and the determinant 3, so the curvatures are 3 and 1, with the first
        // along the diagonal (s, s, 0). In the last case -2 comes before 0.5 because its magnitude
        // is larger.
        float ku, kuv, kv;
        float k1, k2;
        point dir1;
    } cases[] = {
        {3, 0, 1, 3, 1, {1, 0, 0}},   {1, 0, 3, 3, 1, {0, 1, 0}},         {2, 1, 2, 3, 1, {s, s, 0}},
        {2, -1, 2, 3, 1, {s, -s, 0}}, {0.5f, 0, -2, -2, 0.5f, {0, 1, 0}},
    };
    // This is already the normal of the x and y axes passed in, so the frame needs no turning and
    // the test sees the diagonalising alone.
    const point n(0, 0, 1);
    for (const Case& c : cases) {
        point d1, d2;
        float k1, k2;
        diagonalize_curvature(point(1, 0, 0), point(0, 1, 0), c.ku, c.kuv, c.kv, n, d1, d2, k1, k2);
        EXPECT_NEAR(k1, c.k1, 1e-5f) << c.ku << " " << c.kuv << " " << c.kv;
        EXPECT_NEAR(k2, c.k2, 1e-5f);
        EXPECT_NEAR(std::fabs(dot(d1, c.dir1)), 1.0f, 1e-5f);
        // The sign of d1 is free, but once it is chosen d2 is fixed, so this comparison needs no
        // absolute value.
        expectNear(d2, cross(n, d1), 1e-6f);
    }
}
