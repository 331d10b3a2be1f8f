// The passes of the local sculpting brushes and the frozen-area pass, on grids and spheres: where a body
// freezes and where it does not, the same bits on one thread and on eight, the brush region's walk, a
// smoothing step that reads the positions from its start, the depth guard and the displacement falloff.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "MeshKernel/localbrush.h"
#include "fixtures.h"

namespace {

using Flags = std::vector<std::uint8_t>;
using meshkernel::DepthGuard;
using meshkernel::KDtree;
using meshkernel::Mesh;
using meshkernel::point;

// A flat body over [-2, 3]^2 at z = 0 facing +z, vertices 0.1 apart, with its normals and face lists.
Mesh flatBody() {
    Mesh m = fixtures::makeGrid(50);
    for (point& p : m.vertices)
        p = point(p[0] * 5.0f - 2.0f, p[1] * 5.0f - 2.0f, 0.0f);
    m.need_normals();
    m.need_vertex_faces();
    return m;
}

TEST(FreezeNearBody, FreezesBehindAndWithinTheClearanceOnly) {
    const Mesh body = flatBody();
    const KDtree tree(body.vertices);
    const float radius = 1.0f, clearance = 0.25f;
    const struct {
        const char* what;
        float height;
        bool frozen;
    } cases[] = {{"on the surface", 0.0f, true},
                 {"in front, nearer than the clearance", 0.2f, true},
                 {"in front by exactly the clearance", 0.25f, false},
                 {"in front, farther than the clearance", 0.5f, false},
                 {"inside, deep but within the search radius", -0.95f, true},
                 {"inside, beyond the search radius", -1.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<point> positions{point(0.53f, 0.47f, c.height)};
        Flags frozen(1);
        ASSERT_TRUE(meshkernel::freezeNearBody(positions, frozen, body, &tree, radius * radius, clearance));
        EXPECT_EQ(frozen.at(0), c.frozen);
    }
}

TEST(FreezeNearBody, KeepsFlagsAlreadySetAndRefusesAMismatch) {
    const Mesh body = flatBody();
    const KDtree tree(body.vertices);
    const std::vector<point> positions{point(0, 0, 5), point(0, 0, 0.1f)};
    Flags frozen(2);
    frozen[0] = 1;
    ASSERT_TRUE(meshkernel::freezeNearBody(positions, frozen, body, &tree, 1.0f, 0.25f));
    EXPECT_TRUE(frozen.at(0)) << "a far vertex frozen by an earlier body stays frozen";
    EXPECT_TRUE(frozen.at(1));

    Flags wrongSize(1);
    EXPECT_FALSE(meshkernel::freezeNearBody(positions, wrongSize, body, &tree, 1.0f, 0.25f));
    EXPECT_FALSE(meshkernel::freezeNearBody(positions, frozen, body, nullptr, 1.0f, 0.25f));
}

TEST(FreezeNearBody, SetsTheSameFlagsOnOneThreadAndOnEight) {
    Mesh body = fixtures::makeSphere(3, 1.0f);
    body.need_normals();
    body.need_vertex_faces();
    const KDtree tree(body.vertices);
    // Points on shells about the sphere, neighbouring flags with both outcomes.
    const Mesh shells = fixtures::makeSphere(4, 1.0f);
    std::vector<point> positions;
    for (float scale : {0.7f, 0.95f, 1.05f, 1.12f, 1.3f})
        for (const point& p : shells.vertices)
            positions.push_back(p * scale);
    const int before = omp_get_max_threads();
    Flags one(positions.size()), eight(positions.size());
    omp_set_num_threads(1);
    ASSERT_TRUE(meshkernel::freezeNearBody(positions, one, body, &tree, 0.25f * 0.25f, 0.1f));
    omp_set_num_threads(8);
    ASSERT_TRUE(meshkernel::freezeNearBody(positions, eight, body, &tree, 0.25f * 0.25f, 0.1f));
    omp_set_num_threads(before);
    EXPECT_EQ(one, eight);
    // Shells 0.95 and 1.05 freeze, 0.7 and 1.3 lie beyond the radius and 1.12 beyond the clearance.
    EXPECT_EQ(meshkernel::countFlags(one), 2 * shells.vertices.size());
}

// A 10 x 10 grid of unit spacing with its neighbour lists and cleared marks.
Mesh brushGrid() {
    Mesh m = fixtures::makeGrid(10);
    for (point& p : m.vertices)
        p *= 10.0f;
    m.need_vertex_neighbors();
    m.flags.assign(m.vertices.size(), 0);
    return m;
}

int gridIndex(int i, int j) {
    return j * 11 + i;
}

TEST(BrushRegion, GrowsInsideTheBallAndNeverThroughFrozenVertices) {
    Mesh m = brushGrid();
    const std::size_t n = m.vertices.size();
    Flags none(n), column(n);
    for (int j = 0; j <= 10; ++j)
        column[std::size_t(gridIndex(6, j))] = 1;
    std::vector<int> region;

    meshkernel::brushRegion(m, m.vertices, none, gridIndex(5, 5), point(5, 5, 0), 2.0f * 2.0f, region);
    EXPECT_EQ(region.size(), 13u) << "the grid points within distance 2";
    EXPECT_EQ(region.front(), gridIndex(5, 5));

    // With the column x = 6 frozen the walk stays on its side, though (7, 5) lies in the ball.
    meshkernel::brushRegion(m, m.vertices, column, gridIndex(5, 5), point(6, 5, 0), 1.5f * 1.5f, region);
    for (int v : region)
        EXPECT_LT(m.vertices[v][0], 6.0f);
    EXPECT_EQ(region.size(), 3u);

    meshkernel::brushRegion(m, m.vertices, column, gridIndex(6, 5), point(6, 5, 0), 4.0f, region);
    EXPECT_TRUE(region.empty()) << "a frozen seed";

    // The seed counts even when it has left the ball; its neighbours do not.
    meshkernel::brushRegion(m, m.vertices, none, gridIndex(0, 0), point(5, 5, 0), 0.25f, region);
    EXPECT_EQ(region, std::vector<int>{gridIndex(0, 0)});

    for (std::uint32_t f : m.flags)
        ASSERT_EQ(f, 0u) << "the marks are cleared for the next dab";
}

TEST(SmoothRegion, ReadsThePositionsFromTheStartOfTheStep) {
    // A chain 0 - 1 - 2 - 3: updated in place, vertex 2 would see vertex 1's new place.
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}}, {});
    m.vertex_neighbors = {{1}, {0, 2}, {1, 3}, {2}};
    std::vector<point> positions = m.vertices;
    Flags modified(4);
    std::vector<point> step;
    const std::size_t moved =
        meshkernel::smoothRegion(m, positions, {1, 2}, 0.5f, DepthGuard{}, modified, step);
    EXPECT_EQ(moved, 2u);
    EXPECT_FLOAT_EQ(positions[1][1], 0.5f);
    EXPECT_FLOAT_EQ(positions[2][1], 0.25f) << "the mean of (1, 1) and (3, 0), not of the moved vertex 1";
    EXPECT_FLOAT_EQ(positions[2][0], 2.0f);
    EXPECT_TRUE(modified.at(1) && modified.at(2));
    EXPECT_FALSE(modified.at(0) || modified.at(3));
}

TEST(DepthGuard, RejectsACandidateThatSinksTooFarBelowTheReference) {
    // A reference with a dent 0.1 deep: smoothing would pull the rim vertices 0.05 below their reference,
    // which is refused, while the dent may rise.
    Mesh m = fixtures::makeMesh({{0, 0, 0}, {1, 0, -0.1f}, {2, 0, 0}}, {});
    m.vertex_neighbors = {{1}, {0, 2}, {1}};
    std::vector<point> positions = m.vertices;
    const std::vector<point> reference = m.vertices;
    const std::vector<point> normals(3, point(0, 0, 1));
    const DepthGuard guard{&reference, &normals, 1.0f, -0.01f};
    Flags modified(3);
    std::vector<point> step;
    EXPECT_EQ(meshkernel::smoothRegion(m, positions, {0, 1, 2}, 0.5f, guard, modified, step), 1u);
    EXPECT_FLOAT_EQ(positions[0][2], 0.0f);
    EXPECT_FLOAT_EQ(positions[1][2], -0.05f);
    EXPECT_FALSE(modified.at(0));
    EXPECT_TRUE(modified.at(1));

    // With the normals turned over the same limit lies on the other side.
    const DepthGuard turned{&reference, &normals, -1.0f, -0.01f};
    EXPECT_FALSE(turned.accepts(0, point(0, 0, 0.02f)));
    EXPECT_TRUE(turned.accepts(0, point(0, 0, -0.5f)));
    EXPECT_FALSE(guard.accepts(0, point(0, 0, -0.01f))) << "strictly above the limit";
}

TEST(DisplaceRegion, FallsOffFromTheCentreToTheEdge) {
    std::vector<point> positions{point(0, 0, 0), point(1, 0, 0), point(std::sqrt(0.5f), 0, 0)};
    Flags modified(3);
    const point up(0, 0, 1);
    EXPECT_EQ(meshkernel::displaceRegion(positions, {0, 1, 2}, point(0, 0, 0), 1.0f, up, 0.1f, DepthGuard{},
                                         modified),
              3u);
    EXPECT_NEAR(positions[0][2], 0.1f * 0.99331f, 1e-6f);
    EXPECT_NEAR(positions[1][2], 0.1f * 0.00669f, 1e-6f);
    EXPECT_NEAR(positions[2][2], 0.05f, 1e-6f);
    EXPECT_EQ(meshkernel::countFlags(modified), 3u);
}

TEST(CountFlags, CountsEveryFlag) {
    for (std::size_t n : {0u, 1u, 65u, 300000u}) {
        SCOPED_TRACE(n);
        Flags bits(n);
        std::size_t expected = 0;
        for (std::size_t i = 0; i < n; i += 7, ++expected)
            bits[i] = 1;
        EXPECT_EQ(meshkernel::countFlags(bits), expected);
    }
}

}  // namespace
