// Object3D's ray pick on its face octree and its bounds queries, without OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/intersect.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Two unit squares over [0, 1]^2 at heights 0 and 1, two triangles each: faces 0, 1 low, 2, 3 high.
Mesh* twoFloors() {
    auto* m = new Mesh;
    for (float z : {0.0f, 1.0f}) {
        const int b = int(m->vertices.size());
        m->vertices.insert(m->vertices.end(),
                           {point(0, 0, z), point(1, 0, z), point(1, 1, z), point(0, 1, z)});
        m->faces.push_back({b, b + 1, b + 2});
        m->faces.push_back({b, b + 2, b + 3});
    }
    return m;
}

std::unique_ptr<Object3D> object(Mesh* mesh) {
    return std::make_unique<Object3D>(mesh, "floors", QString(), 1, 1, 1, true);
}

// Two triangles sharing the edge from (-1, 0.3) to (1, 0.3) at z = 0. Face 1's corners lie in three
// octants of the octree's root, so it stays there; face 0's lie in two, so it goes to the children,
// which the walk reaches after the root: a ray through the shared edge meets face 1 first.
Mesh sharedEdge() {
    Mesh m;
    m.vertices = {point(-1, 0.3f, 0), point(1, 0.3f, 0), point(-0.5f, -1, 0), point(0.5f, 1, 0)};
    m.faces = {{1, 0, 3}, {0, 1, 2}};
    return m;
}

TEST(Object3DPick, RaysAgainstClipPlanesOriginsAndTies) {
    enum Fixture { Floors, Edge };
    const struct {
        const char* what;
        Fixture fixture;
        point origin, direction;
        bool clipAbove;  // an active plane cutting away z > 0.5 ...
        bool clipping;   // ... in force
        int face;        // -1: a miss
        float z;
    } cases[] = {
        {"from above: the upper floor", Floors, point(0.75f, 0.25f, 5), point(0, 0, -1), false, false, 2, 1},
        {"the other upper triangle", Floors, point(0.25f, 0.75f, 5), point(0, 0, -1), false, false, 3, 1},
        {"from below: the lower floor", Floors, point(0.75f, 0.25f, -5), point(0, 0, 1), false, false, 0, 0},
        {"between the floors, upwards", Floors, point(0.25f, 0.75f, 0.5f), point(0, 0, 1), false, false, 3,
         1},
        {"a direction of length 4", Floors, point(0.75f, 0.25f, 5), point(0, 0, -4), false, false, 2, 1},
        {"from the surface: not the surface it starts on", Floors, point(0.75f, 0.25f, 1), point(0, 0, -1),
         false, false, 0, 0},
        {"beside the squares", Floors, point(2, 2, 5), point(0, 0, -1), false, false, -1, 0},
        {"pointing away", Floors, point(0.5f, 0.3f, 5), point(0, 0, 1), false, false, -1, 0},
        {"clipped away: the lower floor", Floors, point(0.75f, 0.25f, 5), point(0, 0, -1), true, true, 0, 0},
        {"plane set, clipping off", Floors, point(0.75f, 0.25f, 5), point(0, 0, -1), true, false, 2, 1},
        {"clipping on, plane inactive", Floors, point(0.75f, 0.25f, 5), point(0, 0, -1), false, true, 2, 1},
        {"clipped away, nothing below", Floors, point(0.75f, 0.25f, 5), point(0, 0, 1), true, true, -1, 0},
        {"through the shared edge: the lower face", Edge, point(0, 0.3f, 5), point(0, 0, -1), false, false, 0,
         0},
    };
    for (const auto& c : cases) {
        auto o = object(c.fixture == Floors ? twoFloors() : new Mesh(sharedEdge()));
        o->setClipPlane(0, point(0, 0, 1), point(0, 0, 0.5f));
        o->setClipPlaneActive(0, c.clipAbove);
        o->clipping = c.clipping;
        const point untouched(9, 9, 9);
        point hit = untouched, rayHit = untouched;
        int face = 7;
        const bool picked = o->pickFace(c.origin, c.direction, hit, face);
        EXPECT_EQ(o->intersectRay(c.origin, c.direction, rayHit), picked) << c.what;
        EXPECT_EQ(face, c.face) << c.what;
        EXPECT_EQ(picked, c.face >= 0) << c.what;
        EXPECT_EQ(rayHit, hit) << c.what;
        if (c.face < 0) {
            EXPECT_EQ(hit, untouched) << c.what;
            continue;
        }
        EXPECT_NEAR(hit[2], c.z, 1e-6f) << c.what;
        EXPECT_NEAR(hit[0], c.origin[0], 1e-6f) << c.what;
        EXPECT_NEAR(hit[1], c.origin[1], 1e-6f) << c.what;
    }
}

TEST(Object3DPick, TheSharedEdgeFixtureIsATie) {
    // What the last row above relies on: both faces are met at the very same t.
    const Mesh m = sharedEdge();
    double t[2], u, v;
    for (int f = 0; f < 2; ++f)
        ASSERT_TRUE(meshkernel::rayTriangleIntersect(point(0, 0.3f, 5), point(0, 0, -1),
                                                     m.vertices[m.faces[f][0]], m.vertices[m.faces[f][1]],
                                                     m.vertices[m.faces[f][2]], t[f], u, v));
    EXPECT_EQ(t[0], t[1]);
}

TEST(Object3DPick, ClipTestOfAPoint) {
    auto o = object(twoFloors());
    o->setClipPlane(3, point(0, 0, 1), point(0, 0, 0.5f));
    o->setClipPlaneActive(3, true);
    EXPECT_TRUE(o->isPointUnclipped(point(0, 0, 2))) << "clipping off";
    o->clipping = true;
    EXPECT_FALSE(o->isPointUnclipped(point(0, 0, 2)));
    EXPECT_TRUE(o->isPointUnclipped(point(0, 0, 0.5f))) << "on the plane is kept";
    EXPECT_TRUE(o->isPointUnclipped(point(0, 0, 0)));
    o->setClipPlaneActive(3, false);
    EXPECT_TRUE(o->isPointUnclipped(point(0, 0, 2)));
}

TEST(Object3DPick, FindsTheFrontOfAFineSphere) {
    Mesh* sphere = meshkernel::MeshGenerator().sphere(64, 32);
    auto o = object(sphere);
    point hit;
    int face = -1;
    ASSERT_TRUE(o->pickFace(point(0.1f, -5, 0.2f), point(0, 1, 0), hit, face));
    EXPECT_LT(hit[1], -0.9f);
    EXPECT_NEAR(meshkernel::len(hit), 1.0f, 0.01f);
    EXPECT_GE(face, 0);
}

// A wavy height field of side x side vertices over [0, 100]^2, like a scanned surface: its triangles
// straddle the octree's cell planes in every way.
Mesh* wavyField(int side) {
    auto* m = new Mesh;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float x = 100.0f * i / (side - 1), y = 100.0f * j / (side - 1);
            m->vertices.emplace_back(
                x, y,
                4.0f * std::sin(x * 0.11f) * std::cos(y * 0.07f) + 0.5f * std::sin(x * 0.9f + y * 1.3f));
        }
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            const int a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            m->faces.push_back({a, b, d});
            m->faces.push_back({a, d, c});
        }
    return m;
}

TEST(Object3DPick, AgreesWithATestOfEveryFace) {
    // The octree files a face only under the cells of its corners; a ray that meets the face elsewhere
    // must find it all the same.
    Mesh* mesh = wavyField(32);
    auto o = object(mesh);
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(1.0f, 99.0f), tilt(-0.3f, 0.3f);
    int hits = 0;
    for (int r = 0; r < 3000; ++r) {
        const point origin(u(gen), u(gen), 50.0f);
        // Straight down for the first half, tilted for the rest.
        point direction = r < 1500 ? point(0, 0, -1) : point(tilt(gen), tilt(gen), -1.0f);
        meshkernel::normalize(direction);
        double nearest = std::numeric_limits<double>::infinity();
        int nearestFace = -1;
        for (int f = 0; f < int(mesh->faces.size()); ++f) {
            double t, a, b;
            const auto& c = mesh->faces[f];
            if (meshkernel::rayTriangleIntersect(origin, direction, mesh->vertices[c[0]],
                                                 mesh->vertices[c[1]], mesh->vertices[c[2]], t, a, b) &&
                t > 0 && t < nearest) {
                nearest = t;
                nearestFace = f;
            }
        }
        point hit;
        int face = -1;
        const bool found = o->pickFace(origin, direction, hit, face);
        ASSERT_EQ(found, nearestFace >= 0) << "ray " << r;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(meshkernel::dist(hit, origin), nearest, 1e-3) << "ray " << r;
    }
    EXPECT_GT(hits, 2500);
}

TEST(Object3DBounds, SphereBoxAndRadiusFollowVisibility) {
    auto o = object(twoFloors());
    point c;
    float r = 0;
    o->getBoundingSphere(c, r);
    EXPECT_EQ(c, o->mesh->bounding_sphere.center);
    EXPECT_EQ(r, o->mesh->bounding_sphere.r);

    point lo(1e38f, 1e38f, 1e38f), hi(-1e38f, -1e38f, -1e38f);
    o->expandBoundingBox(lo, hi);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lo[i], c[i] - r);
        EXPECT_FLOAT_EQ(hi[i], c[i] + r);
    }
    // The transform moves the sphere.
    o->transform = meshkernel::xform::trans(10, 0, 0);
    o->expandBoundingBox(lo, hi);
    EXPECT_FLOAT_EQ(hi[0], c[0] + 10 + r);
    EXPECT_FLOAT_EQ(lo[0], c[0] - r);

    float radius = 1.0f;
    o->expandBoundingRadius(c, radius);
    EXPECT_NEAR(radius, 10 + r, 1e-4f);
    float big = 100.0f;
    o->expandBoundingRadius(c, big);
    EXPECT_EQ(big, 100.0f) << "never shrinks";

    o->setVisible(false);
    point lo2(1e38f, 1e38f, 1e38f), hi2(-1e38f, -1e38f, -1e38f);
    o->expandBoundingBox(lo2, hi2);
    EXPECT_EQ(lo2[0], 1e38f);
    float hidden = 1.0f;
    o->expandBoundingRadius(c, hidden);
    EXPECT_EQ(hidden, 1.0f);
}

}  // namespace
