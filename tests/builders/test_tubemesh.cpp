// The tube meshes: the generic body with and without its hole (points in the wall and in the hole), the
// body that the hole would eat whole, the names and rest poses per arch and side, and the pose that sets a
// tube on a surface, with and without the refining rays.
#include <gtest/gtest.h>

#include <QString>

#include "builders/tubemesh.h"
#include "export_scene.h"
#include "point_checks.h"

using exportscene::closed;
using exportscene::inside;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

bool near(const point& a, const point& b, float tolerance = 1e-4f) {
    return meshkernel::dist(a, b) < tolerance;
}

point boxMin(const Mesh& m) {
    point lo = m.vertices.front();
    for (const point& v : m.vertices)
        for (int i = 0; i < 3; ++i)
            lo[i] = std::min(lo[i], v[i]);
    return lo;
}

point boxMax(const Mesh& m) {
    point hi = m.vertices.front();
    for (const point& v : m.vertices)
        for (int i = 0; i < 3; ++i)
            hi[i] = std::max(hi[i], v[i]);
    return hi;
}

TEST(GenericTubeMesh, BodyAndHoleByKind) {
    const point size(3.0f, 2.5f, 4.0f);
    const float fillet = 0.3f;
    struct Case {
        const char* what;
        int side;
        point hole;
        bool centreInHole;  // the tube's axis runs through a hole
        bool cornerInHole;  // (0.9 hw / 2, 0.9 hh / 2) from the axis: in a rectangle, not in a circle
    };
    const Case cases[] = {
        {"no hole", tubemesh::kSideNegative, {0.0f, 0.0f, 4.35f}, false, false},
        {"rectangular hole", tubemesh::kSideNegative, {1.0f, 0.8f, 4.35f}, true, true},
        {"round hole", tubemesh::kSidePositive, {1.0f, 0.0f, 4.35f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Mesh> tube = tubemesh::genericTubeMesh(c.side, size, c.hole, fillet);
        ASSERT_NE(tube, nullptr);
        EXPECT_TRUE(closed(*tube));
        // The body lies on one side of x = 0, the other extents centred.
        const float x0 = c.side == tubemesh::kSideNegative ? -size[0] : 0.0f;
        EXPECT_TRUE(near(boxMin(*tube), point(x0, -1.25f, -2.0f), 1e-3f));
        EXPECT_TRUE(near(boxMax(*tube), point(x0 + size[0], 1.25f, 2.0f), 1e-3f));
        const float cx = x0 + size[0] / 2;
        EXPECT_EQ(!inside(*tube, {cx, 0, 0}), c.centreInHole);
        // Through both end faces.
        EXPECT_EQ(!inside(*tube, {cx, 0, 1.9f}), c.centreInHole);
        EXPECT_EQ(!inside(*tube, {cx, 0, -1.9f}), c.centreInHole);
        const float hy = c.hole[1] != 0.0f ? c.hole[1] : c.hole[0];
        EXPECT_EQ(!inside(*tube, {cx + 0.45f * c.hole[0], 0.45f * hy, 0}), c.cornerInHole);
        EXPECT_TRUE(inside(*tube, {cx + 1.2f, 0, 0})) << "the wall stays";
    }
}

// A hole wider and higher than the body leaves nothing of it: no tube rather than a solid block.
TEST(GenericTubeMesh, AHoleThatEatsTheBodyGivesNoTube) {
    EXPECT_EQ(tubemesh::genericTubeMesh(tubemesh::kSideNegative, {2, 2, 4}, {3, 3, 4.35f}, 0.3f), nullptr);
}

TEST(MakeTubeMesh, NamesAndRestPosesPerArchAndSide) {
    const point size(2.0f, 2.4f, 3.6f), hole(0.0f, 0.0f, 3.95f);
    struct Case {
        bool upper, right, tavro;
        const char* name;
        point frameX, frameY;
        float genericMinX;  // a right tube's body lies on x < 0 in either arch, a left one's on x > 0
    };
    const Case cases[] = {
        {true, true, false, "tubeg_right", {-1, 0, 0}, {0, -1, 0}, -2.0f},
        {false, true, false, "tubeg_right", {0, 1, 0}, {-1, 0, 0}, -2.0f},
        {true, false, false, "tubeg_left", {0, -1, 0}, {1, 0, 0}, 0.0f},
        {false, false, false, "tubeg_left", {1, 0, 0}, {0, 1, 0}, 0.0f},
        {true, true, true, "tube_right", {-1, 0, 0}, {0, -1, 0}, 0.0f},
        {false, false, true, "tube_left", {1, 0, 0}, {0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " upper " << c.upper);
        QString name;
        const std::unique_ptr<Mesh> tube =
            tubemesh::makeTubeMesh(c.upper, c.right, c.tavro, size, hole, 0.3f, name);
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        expectNear(tube->frame_axis_x, c.frameX, 1e-5f, "frame x");
        expectNear(tube->frame_axis_y, c.frameY, 1e-5f, "frame y");
        expectNear(tube->frame_axis_z, {0, 0, 1}, 1e-5f, "frame z");
        if (!c.tavro) {
            EXPECT_NEAR(boxMin(*tube)[0], c.genericMinX, 1e-3f);
        }
    }
}

// The catalogue tube of the lower left is the right model turned half a turn: the same vertex count as
// the right one, its x extent negated.
TEST(MakeTubeMesh, LowerLeftCatalogueTubeIsTheRightModelTurned) {
    QString name;
    const std::unique_ptr<Mesh> upperRight = tubemesh::makeTubeMesh(true, true, true, {}, {}, 0, name);
    const std::unique_ptr<Mesh> lowerLeft = tubemesh::makeTubeMesh(false, false, true, {}, {}, 0, name);
    ASSERT_TRUE(upperRight && lowerLeft);
    ASSERT_EQ(upperRight->vertices.size(), lowerLeft->vertices.size());
    EXPECT_NEAR(boxMin(*lowerLeft)[0], -boxMax(*upperRight)[0], 1e-4f);
    EXPECT_NEAR(boxMin(*lowerLeft)[1], -boxMax(*upperRight)[1], 1e-4f);
}

TEST(PlaceTube, TurnsTheDirectionOntoTheRefinedNormalAndMovesToThePoint) {
    exportscene::SceneHolder holder;
    // A wall facing (1, 1, 0) / sqrt 2 through the origin, wide enough for both rays.
    Mesh* wall = exportscene::gridBox({-0.05f, -4, -4}, {0.05f, 4, 4}, 16);
    const meshkernel::xform tilt = meshkernel::rotation_from_to({1, 0, 0}, {1, 1, 0}, 1e-6);
    for (point& v : wall->vertices)
        v = tilt * v;
    holder.add(wall, "band_0");
    Object3D* surface = holder.scene.getObject3D("band_0");
    const point facing = meshkernel::normalized(point(1, 1, 0));

    struct Case {
        const char* what;
        point at;
        point normal;  // as the pick gave it
        point expected;
    };
    const Case cases[] = {
        {"rays hit: the surface normal wins over the given one", 0.05f * facing, {0, 0, 1}, facing},
        {"rays miss beside the wall: the given normal stays", {10, 10, 0}, {0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const point dir(1, 0, 0);
        const meshkernel::xform pose = tubemesh::placeTube(*surface, c.at, dir, c.normal);
        expectNear(pose * dir - pose * point(0, 0, 0), c.expected, 2e-3f, "dir turned");
        expectNear(pose * point(0, 0, 0), c.at, 1e-4f, "origin moved");
    }
}

}  // namespace
