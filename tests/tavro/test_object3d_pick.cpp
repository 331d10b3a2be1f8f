// Object3D's ray pick on its face octree and its bounds queries, without OpenGL.
#include <gtest/gtest.h>

#include <memory>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Two unit squares over [0, 1]^2 at heights 0 and 1, two triangles each: faces 0, 1 low, 2, 3 high.
Mesh* twoFloors() {
    auto* m = new Mesh;
    for (float z : {0.0f, 1.0f}) {
        // Vertices already present when this floor starts, so its faces index its own four: 0 for
        // the lower floor, giving {0, 1, 2} and {0, 2, 3}, and 4 for the upper, giving {4, 5, 6}
        // and {4, 6, 7}.
        const int b = int(m->vertices.size());
        m->vertices.insert(m->vertices.end(),
                           {point(0, 0, z), point(1, 0, z), point(1, 1, z), point(0, 1, z)});
        // The square is split along the diagonal from (0, 0) to (1, 1). This triangle covers x >
        // y, the next one y > x, so a vertical ray at (0.75, 0.25) meets face 0 or 2 and one at
        // (0.25, 0.75) meets face 1 or 3.
        m->faces.push_back({b, b + 1, b + 2});
        m->faces.push_back({b, b + 2, b + 3});
    }
    return m;
}

std::unique_ptr<Object3D> object(Mesh* mesh) {
    return std::make_unique<Object3D>(mesh, "floors", QString(), 1, 1, 1, true);
}

TEST(Object3DPick, NearestFaceAlongTheRayWhicheverWayItRuns) {
    auto o = object(twoFloors());
    const struct {
        point origin, direction;
        int face;
        float z;
    } cases[] = {
        {point(0.75f, 0.25f, 5), point(0, 0, -1), 2, 1.0f},    // from above: the upper floor
        {point(0.25f, 0.75f, 5), point(0, 0, -1), 3, 1.0f},    // the other triangle
        {point(0.75f, 0.25f, -5), point(0, 0, 1), 0, 0.0f},    // from below: the lower floor
        {point(0.25f, 0.75f, 0.5f), point(0, 0, 1), 3, 1.0f},  // from between the floors, upwards
    };
    // In the last case both floors are 0.5 away from the origin, so only the direction of the ray
    // decides for face 3 over face 1 behind it.
    for (const auto& c : cases) {
        point hit;
        // Neither a face of the mesh nor the -1 of a miss, so a pick that leaves the index unset
        // fails the comparison.
        int face = -7;
        ASSERT_TRUE(o->pickFace(c.origin, c.direction, hit, face));
        EXPECT_EQ(face, c.face);
        EXPECT_NEAR(hit[2], c.z, 1e-5f);
        EXPECT_NEAR(hit[0], c.origin[0], 1e-5f);
    }
}

TEST(Object3DPick, MissesReportNoFace) {
    auto o = object(twoFloors());
    point hit(9, 9, 9);
    // Not -1, so the checks below show that a miss itself writes -1. It is set again before the
    // second pick, because the first has overwritten it.
    int face = 4;
    // Beside the squares, and pointing away from them.
    EXPECT_FALSE(o->pickFace(point(2, 2, 5), point(0, 0, -1), hit, face));
    EXPECT_EQ(face, -1);
    face = 4;
    // This ray stands over both floors but starts above them and runs upwards, so the line through
    // it would hit and the ray must not.
    EXPECT_FALSE(o->pickFace(point(0.5f, 0.3f, 5), point(0, 0, 1), hit, face));
    EXPECT_EQ(face, -1);
}

TEST(Object3DPick, HitAtTheOriginIsNotTaken) {
    auto o = object(twoFloors());
    point hit;
    int face = -1;
    // Starting on the upper floor the ray goes on to the lower one.
    ASSERT_TRUE(o->pickFace(point(0.75f, 0.25f, 1), point(0, 0, -1), hit, face));
    // The hit on face 2 at distance zero is passed over. A caller can therefore restart a ray from
    // a hit point and reach the next surface.
    EXPECT_EQ(face, 0);
    EXPECT_NEAR(hit[2], 0.0f, 1e-6f);
}

TEST(Object3DPick, ActiveClipPlanesCutHitsAwayOnlyWhileClipping) {
    auto o = object(twoFloors());
    // Everything above z = 0.5 is cut away.
    o->setClipPlane(0, point(0, 0, 1), point(0, 0, 0.5f));
    // Two switches must both be on before a plane cuts: the plane's own active flag, set here, and
    // the object's clipping flag, still off for the first pick.
    o->setClipPlaneActive(0, true);
    point hit;
    int face = -1;
    ASSERT_TRUE(o->pickFace(point(0.75f, 0.25f, 5), point(0, 0, -1), hit, face));
    EXPECT_EQ(face, 2) << "clipping is off: the plane does not count yet";

    o->clipping = true;
    ASSERT_TRUE(o->pickFace(point(0.75f, 0.25f, 5), point(0, 0, -1), hit, face));
    // The nearer hit at z = 1 is discarded and the search goes on to the floor at z = 0; a clipped
    // hit does not end the pick as a miss.
    EXPECT_EQ(face, 0);
    EXPECT_NEAR(hit[2], 0.0f, 1e-6f);

    o->setClipPlaneActive(0, false);
    ASSERT_TRUE(o->pickFace(point(0.75f, 0.25f, 5), point(0, 0, -1), hit, face));
    EXPECT_EQ(face, 2);
}

TEST(Object3DPick, FindsTheFrontOfAFineSphere) {
    Mesh* sphere = meshkernel::MeshGenerator().sphere(64, 32);
    auto o = object(sphere);
    point hit;
    int face = -1;
    ASSERT_TRUE(o->pickFace(point(0.1f, -5, 0.2f), point(0, 1, 0), hit, face));
    // At x = 0.1, z = 0.2 the unit sphere is crossed at y = -0.975 and y = +0.975 (the root of 1 -
    // 0.01 - 0.04), so this bound accepts only the near side.
    EXPECT_LT(hit[1], -0.9f);
    EXPECT_NEAR(meshkernel::len(hit), 1.0f, 0.01f);
    EXPECT_GE(face, 0);
}

TEST(Object3DBounds, SphereBoxAndRadiusFollowVisibility) {
    auto o = object(twoFloors());
    point c;
    float r = 0;
    o->getBoundingSphere(c, r);
    EXPECT_EQ(c, o->mesh->bounding_sphere.center);
    EXPECT_EQ(r, o->mesh->bounding_sphere.r);

    // An inverted box, empty by construction: the first expansion replaces every bound.
    point lo(1e38f, 1e38f, 1e38f), hi(-1e38f, -1e38f, -1e38f);
    o->expandBoundingBox(lo, hi);
    for (int i = 0; i < 3; ++i) {
        // The box encloses the bounding sphere, not the vertices, so it can be larger than the
        // mesh.
        EXPECT_FLOAT_EQ(lo[i], c[i] - r);
        EXPECT_FLOAT_EQ(hi[i], c[i] + r);
    }
    // The transform moves the sphere.
    o->transform = meshkernel::xform::trans(10, 0, 0);
    // The bounds of the first call are passed in again: the upper x bound moves out by 10, while
    // the lower one stays where the untransformed sphere put it.
    o->expandBoundingBox(lo, hi);
    EXPECT_FLOAT_EQ(hi[0], c[0] + 10 + r);
    EXPECT_FLOAT_EQ(lo[0], c[0] - r);

    float radius = 1.0f;
    o->expandBoundingRadius(c, radius);
    // Measured from c, the moved sphere has its centre 10 away and its far side at 10 + r.
    EXPECT_NEAR(radius, 10 + r, 1e-4f);
    float big = 100.0f;
    o->expandBoundingRadius(c, big);
    EXPECT_EQ(big, 100.0f) << "never shrinks";

    o->setVisible(false);
    point lo2(1e38f, 1e38f, 1e38f), hi2(-1e38f, -1e38f, -1e38f);
    o->expandBoundingBox(lo2, hi2);
    // A hidden object adds nothing, so the box stays inverted and the radius below keeps its
    // starting value.
    EXPECT_EQ(lo2[0], 1e38f);
    float hidden = 1.0f;
    o->expandBoundingRadius(c, hidden);
    EXPECT_EQ(hidden, 1.0f);
}

}  // namespace
