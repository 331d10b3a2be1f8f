// Object3D's point, normal, distance and extent queries and its collision test, without OpenGL: each
// checked against geometry worked out by hand or against a scan of every vertex.
#include <gtest/gtest.h>

#include <QColor>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "fixtures.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr float kNoSurface = 3.4028235e38f;

std::unique_ptr<Object3D> object(Mesh mesh, const QString& name = "object") {
    return std::make_unique<Object3D>(new Mesh(std::move(mesh)), name, QString(), 1, 1, 1, true);
}

// The cube [-1, 1]^3 with 8 x 8 grids on its sides: the faces around a vertex near any point of a side
// hold the point's foot on that side.
Mesh gridCube() {
    std::unique_ptr<Mesh> cube(meshkernel::MeshGenerator().cube(8));
    return *cube;
}

// Distance from p to the surface of [-1, 1]^3, negative inside.
float cubeDistance(const point& p) {
    const point q(std::abs(p[0]) - 1, std::abs(p[1]) - 1, std::abs(p[2]) - 1);
    const point outside(std::max(q[0], 0.0f), std::max(q[1], 0.0f), std::max(q[2], 0.0f));
    return meshkernel::len(outside) + std::min(std::max({q[0], q[1], q[2]}), 0.0f);
}

TEST(Object3DQuery, SignedDistanceToAClosedCube) {
    auto o = object(gridCube());
    // The search reads the vertex-to-face lists: a mesh that has none must get them, or every answer is
    // the distance to the nearest vertex.
    o->clearMeshAdjacency();
    const struct {
        point p;
        float maxDist2;
        bool inRange;
    } cases[] = {
        {point(0.9f, 0.1f, 0.2f), 0.0f, true},     // inside, near the +x side
        {point(0.1f, -0.3f, -0.8f), 0.0f, true},   // inside, near the -z side
        {point(1.3f, 0.1f, 0.2f), 0.0f, true},     // outside the +x side
        {point(0.2f, 1.05f, -0.4f), 1.0f, true},   // just outside the +y side, within range
        {point(3.0f, 3.0f, 3.0f), 0.0001f, false}  // nothing within 0.01
    };
    for (const auto& c : cases) {
        const float want = cubeDistance(c.p);
        const float got = o->getDistanceToSurface(c.p, c.maxDist2, true);
        const float unsignedGot = o->getDistanceToSurface(c.p, c.maxDist2, false);
        if (!c.inRange) {
            EXPECT_EQ(got, kNoSurface);
            EXPECT_EQ(unsignedGot, kNoSurface);
            continue;
        }
        EXPECT_NEAR(got, want, 1e-5f) << c.p[0] << " " << c.p[1] << " " << c.p[2];
        EXPECT_NEAR(unsignedGot, std::abs(want), 1e-5f);
    }
}

TEST(Object3DQuery, NearestVertexAndClosestPoint) {
    // The unit grid of 4 x 4 cells at z = 0: vertices every 0.25.
    auto o = object(fixtures::makeGrid(4));
    o->clearMeshAdjacency();
    const point above(0.3f, 0.6f, 0.2f);
    const int v = o->getNearestVertex(above, 0.0f);
    ASSERT_GE(v, 0);
    EXPECT_EQ(o->mesh->vertices[v], point(0.25f, 0.5f, 0.0f));
    // sqrt(0.0029) + a bit; the nearest vertex is sqrt(0.0025 + 0.01 + 0.04) away.
    EXPECT_EQ(o->getNearestVertex(above, 0.05f), -1);
    EXPECT_EQ(o->getNearestVertex(above, 0.06f), v);

    point out(7, 7, 7);
    ASSERT_TRUE(o->getClosestPoint(above, out, 0.0f, true));
    EXPECT_NEAR(out[0], 0.3f, 1e-6f);
    EXPECT_NEAR(out[1], 0.6f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f);
    ASSERT_TRUE(o->getClosestPoint(above, out, 0.0f, false));
    EXPECT_EQ(out, point(0.25f, 0.5f, 0.0f));
    out = point(7, 7, 7);
    EXPECT_FALSE(o->getClosestPoint(above, out, 0.05f, true));
    EXPECT_FALSE(o->getClosestPoint(above, out, 0.05f, false));
    EXPECT_EQ(out, point(7, 7, 7));
}

TEST(Object3DQuery, AverageNormalTakesASquaredDistance) {
    // Five points on the x axis with normals that tell them apart.
    Mesh m;
    m.vertices = {point(0, 0, 0), point(0.4f, 0, 0), point(0.6f, 0, 0), point(2, 0, 0), point(3, 0, 0)};
    m.normals = {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1), point(0, 0, -1), point(-1, 0, 0)};
    auto o = object(m);
    point n;
    // Squared distance 0.25: the points within 0.5 of the origin, not within 0.25.
    ASSERT_TRUE(o->getAverageNormal(point(0, 0, 0), n, 0.25f));
    EXPECT_EQ(n, point(0.5f, 0.5f, 0.0f));
    // 0, or nothing within range: the 4 nearest.
    for (float maxDist2 : {0.0f, -1.0f}) {
        ASSERT_TRUE(o->getAverageNormal(point(0, 0, 0), n, maxDist2));
        EXPECT_EQ(n, point(0.25f, 0.25f, 0.0f));
    }
    ASSERT_TRUE(o->getAverageNormal(point(10, 0, 0), n, 0.01f));
    EXPECT_EQ(n, point(-0.25f, 0.25f, 0.0f));

    Mesh two;
    two.vertices = {point(0, 0, 0), point(1, 0, 0)};
    two.normals = {point(0, 0, 1), point(0, 1, 0)};
    auto pair = object(two);
    ASSERT_TRUE(pair->getAverageNormal(point(5, 5, 5), n, 0.0f));
    EXPECT_EQ(n, point(0, 0.5f, 0.5f));

    auto empty = object(Mesh());
    n = point(7, 7, 7);
    EXPECT_FALSE(empty->getAverageNormal(point(0, 0, 0), n, 0.0f));
    EXPECT_EQ(n, point(7, 7, 7));
}

TEST(Object3DQuery, FaceNormalOnlyForFacesOfTheMesh) {
    auto o = object(fixtures::makeCube());
    point n(7, 7, 7);
    for (int face : {-1, 12, 1000}) {
        EXPECT_FALSE(o->getFaceNormal(face, n)) << face;
        EXPECT_EQ(n, point(7, 7, 7));
    }
    for (int face = 0; face < 12; ++face) {
        ASSERT_TRUE(o->getFaceNormal(face, n));
        EXPECT_NEAR(meshkernel::len(n), 1.0f, 1e-6f);
        // Outward: along the direction from the cube's centre to the face's centroid.
        EXPECT_GT(meshkernel::dot(n, o->mesh->faceCentroid(face) - point(0.5f, 0.5f, 0.5f)), 0.0f);
    }
}

TEST(Object3DQuery, ExtentAlongADirectionFromTheSphereCentre) {
    const float box[6] = {-2, -1, -3, 2, 1, 3};
    std::unique_ptr<Mesh> mesh(meshkernel::MeshGenerator().box(box));
    auto o = object(*mesh);
    const point centre = o->mesh->bounding_sphere.center;
    // The earliest vertex wins a tie.
    auto firstWith = [&](int axis, float value) {
        for (const point& v : o->mesh->vertices)
            if (v[axis] == value) return v;
        return point();
    };
    float lo = 0, hi = 0;
    point loVertex, hiVertex;
    o->getExtentAlongDirection(point(1, 0, 0), lo, hi, loVertex, hiVertex);
    EXPECT_NEAR(lo, -2.0f - centre[0], 1e-6f);
    EXPECT_NEAR(hi, 2.0f - centre[0], 1e-6f);
    EXPECT_EQ(loVertex, firstWith(0, -2));
    EXPECT_EQ(hiVertex, firstWith(0, 2));
    // The direction is not normalised.
    o->getExtentAlongDirection(point(0, 0, 2), lo, hi, loVertex, hiVertex);
    EXPECT_NEAR(lo, -6.0f, 1e-5f);
    EXPECT_NEAR(hi, 6.0f, 1e-5f);
    EXPECT_EQ(loVertex, firstWith(2, -3));

    auto empty = object(Mesh());
    point untouched(7, 7, 7), alsoUntouched(8, 8, 8);
    empty->getExtentAlongDirection(point(1, 0, 0), lo, hi, untouched, alsoUntouched);
    EXPECT_EQ(lo, kNoSurface);
    EXPECT_EQ(hi, -kNoSurface);
    EXPECT_EQ(untouched, point(7, 7, 7));
    EXPECT_EQ(alsoUntouched, point(8, 8, 8));
}

// --- collisions ---

// Points without faces where the partner's vertices are to be.
Mesh points(std::vector<point> p) {
    Mesh m;
    m.vertices = std::move(p);
    return m;
}

// The unit cube about the origin: bounding sphere radius sqrt(3) / 2, so partner vertices within about
// 1.3 of the origin are tested.
Mesh centredCube() {
    const float box[6] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    std::unique_ptr<Mesh> mesh(meshkernel::MeshGenerator().box(box));
    return *mesh;
}

TEST(Object3DCollision, OnlyVerticesStrictlyInsideABoxCollide) {
    const struct {
        point vertex;
        bool hit;
    } cases[] = {
        {point(0.5f, 0, 0), false},         // on the box's +x face
        {point(0, -0.25f, 0.1f), false},    // on its -y face
        {point(0.499f, 0.2f, 0.1f), true},  // just inside
        {point(0.6f, 0, 0), false},         // outside
    };
    for (const auto& c : cases) {
        auto body = object(centredCube(), "body");
        auto partner = object(points({point(9, 9, 9), c.vertex}), "partner");
        body->addCollisionBox(point(0, 0, 0), point(0.5f, 0.25f, 0.5f));
        body->addCollisionPartner(partner.get(), false);
        EXPECT_EQ(body->inCollision, c.hit) << c.vertex[0] << " " << c.vertex[1] << " " << c.vertex[2];
        EXPECT_EQ(body->getCollisionList(), c.hit ? QStringList{"partner"} : QStringList{});
        EXPECT_EQ(body->getColor() == QColor(Qt::red), c.hit);
    }
}

TEST(Object3DCollision, MutualPartnersRecordTheReportedName) {
    auto body = object(centredCube(), "body");
    body->setCollisionName("body-clearance");
    auto mutual = object(points({point(0.1f, 0, 0)}), "mutual");
    auto oneSided = object(points({point(0, 0.1f, 0)}), "oneSided");
    body->addCollisionBox(point(0, 0, 0), point(0.4f, 0.4f, 0.4f));
    body->addCollisionPartner(mutual.get(), true);
    body->addCollisionPartner(oneSided.get(), false);
    body->addCollisionPartner(nullptr, true);
    EXPECT_EQ(body->collisionPartners.size(), 2u);
    EXPECT_EQ(body->getCollisionList(), (QStringList{"mutual", "oneSided"}));
    EXPECT_EQ(mutual->getCollisionList(), QStringList{"body-clearance"});
    EXPECT_TRUE(mutual->inCollision);
    EXPECT_TRUE(oneSided->getCollisionList().isEmpty());
    EXPECT_FALSE(oneSided->inCollision);

    // The partner moves out of the box: both lists forget it on the next test.
    mutual->mesh->vertices[0] = point(5, 0, 0);
    mutual->updateMesh(false, nullptr, false);
    EXPECT_TRUE(body->testCollisions());
    EXPECT_EQ(body->getCollisionList(), QStringList{"oneSided"});
    EXPECT_TRUE(mutual->getCollisionList().isEmpty());
    EXPECT_FALSE(mutual->inCollision);
}

TEST(Object3DCollision, ClearingKeepsTheListAndTheRed) {
    auto body = object(centredCube(), "body");
    auto partner = object(points({point(0, 0, 0)}), "partner");
    body->addCollisionBox(point(0, 0, 0), point(0.4f, 0.4f, 0.4f));
    body->addCollisionPartner(partner.get(), false);
    ASSERT_TRUE(body->inCollision);
    body->clearCollisionTests();
    EXPECT_TRUE(body->collisionBoxes.empty());
    EXPECT_TRUE(body->collisionPartners.empty());
    EXPECT_TRUE(body->mutualCollision.empty());
    EXPECT_EQ(body->getCollisionList(), QStringList{"partner"});
    EXPECT_TRUE(body->inCollision);
    EXPECT_EQ(body->getColor(), QColor(Qt::red));
    EXPECT_FALSE(body->testCollisions()) << "no partner left to test";
}

TEST(Object3DCollision, NamesAreAddedOnceAndRemovedEverywhere) {
    auto o = object(centredCube());
    o->setCollisionList({"a", "b", "a", "A"});
    EXPECT_TRUE(o->inCollision);
    o->setCollision("b", true);
    o->setCollision("c", true);
    o->setCollision("c", true);
    EXPECT_EQ(o->getCollisionList(), (QStringList{"a", "b", "a", "A", "c"}));
    o->setCollision("a", false);
    EXPECT_EQ(o->getCollisionList(), (QStringList{"b", "A", "c"})) << "case-sensitive, every copy";
    for (const char* name : {"b", "A", "c"})
        o->setCollision(name, false);
    EXPECT_FALSE(o->inCollision);
    o->setCollisionList({});
    EXPECT_FALSE(o->inCollision);
}

TEST(Object3DCollision, ADestroyedObjectLeavesEveryPartnerList) {
    auto body = object(centredCube(), "body");
    auto other = object(centredCube(), "other");
    auto partner = object(points({point(0, 0, 0)}), "partner");
    body->addCollisionBox(point(0, 0, 0), point(0.4f, 0.4f, 0.4f));
    body->addCollisionPartner(partner.get(), true);
    body->addCollisionPartner(partner.get(), false);
    body->addCollisionPartner(other.get(), false);
    other->addCollisionPartner(body.get(), true);
    ASSERT_EQ(body->collisionPartners.size(), 3u);

    // The partner goes first, without anyone clearing the tests.
    partner.reset();
    EXPECT_EQ(body->collisionPartners, std::vector<Object3D*>{other.get()});
    EXPECT_EQ(body->mutualCollision, std::vector<bool>{false});
    body->testCollisions();

    // Then the body, which others list and which lists others.
    body.reset();
    EXPECT_TRUE(other->collisionPartners.empty());
    EXPECT_TRUE(other->mutualCollision.empty());
    EXPECT_FALSE(other->testCollisions());
    other.reset();
}

// The test as a scan: the partner's vertices in reach, nearest first, each against every box.
bool scanForCollision(const Object3D& body, const Object3D& partner) {
    const Mesh& m = *body.mesh;
    const point c = m.bounding_sphere.center;
    const float reach = 1.5f * m.bounding_sphere.r;
    const point axes[3] = {m.getFrameAxisX(), m.getFrameAxisY(), m.getFrameAxisZ()};
    for (const point& v : partner.mesh->vertices) {
        if (!(meshkernel::dist2(v, c) < reach * reach)) continue;
        for (const Object3D::CollisionBox& box : body.collisionBoxes) {
            bool inside = true;
            for (int a = 0; a < 3; ++a)
                inside = inside && std::abs(meshkernel::dot(axes[a], v - box.centre)) < box.halfExtents[a];
            if (inside) return true;
        }
    }
    return false;
}

TEST(Object3DCollision, AgreesWithAScanOfThePartnerVertices) {
    // Random boxes in turned frames against a cloud of partner vertices around the body.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), size(0.02f, 0.3f), angle(0.0f, 6.2831853f);
    Mesh cloud;
    for (int i = 0; i < 4000; ++i)
        cloud.vertices.emplace_back(2.5f * u(gen), 2.5f * u(gen), 2.5f * u(gen));
    auto partner = object(cloud, "partner");
    auto body = object(centredCube(), "body");
    int hits = 0;
    for (int round = 0; round < 200; ++round) {
        body->clearCollisionTests();
        const float a = angle(gen), b = angle(gen);
        const point x(std::cos(a), std::sin(a), 0);
        const point y(-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b));
        // Every third frame stretched and sheared, as a scaling move leaves it.
        const bool skew = round % 3 == 0;
        body->mesh->setFrame(point(), point(), skew ? x * 1.3f : x, skew ? y * 0.6f + x * 0.2f : y,
                             meshkernel::cross(x, y));
        for (int k = 0; k < 3; ++k)
            body->addCollisionBox(point(u(gen), u(gen), u(gen)), point(size(gen), size(gen), size(gen)));
        body->addCollisionPartner(partner.get(), false);
        const bool want = scanForCollision(*body, *partner);
        EXPECT_EQ(body->inCollision, want) << "round " << round;
        hits += want;
    }
    EXPECT_GT(hits, 20);
    EXPECT_LT(hits, 180);
}

}  // namespace
