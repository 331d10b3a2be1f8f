// TAD support bars between two screws, with their helper steps.
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "command_test_support.h"

namespace {

using meshkernel::point;

class BarCommand : public ProbeCommand {
public:
    using Command::barDepartureDirection;
    using Command::barEndPoint;
    using Command::limitBarSegment;
    using Command::screwRingRadius;
    using ProbeCommand::ProbeCommand;
};

void expectNear(const point& a, const point& b, const char* what, float tolerance = 1e-4f) {
    EXPECT_LT(meshkernel::dist(a, b), tolerance)
        << what << ": (" << a[0] << ", " << a[1] << ", " << a[2] << ") against (" << b[0] << ", " << b[1]
        << ", " << b[2] << ")";
}

// A square sheet facing -z at z, 20 wide, about the z axis.
meshkernel::Mesh* wall(float z) {
    auto* m = new meshkernel::Mesh;
    m->vertices = {point(-10, -10, z), point(10, -10, z), point(10, 10, z), point(-10, 10, z)};
    m->faces = {{0, 2, 1}, {0, 3, 2}};
    return m;
}

class TadBarTest : public CommandTest {
protected:
    BarCommand command{nullptr, nullptr, false, 0, 0, &window};
    static constexpr int kScheme = 7;

    void SetUp() override {
        wizard.setScheme(kScheme);
        wizard.processPrefs.tadsExtRadius = 2.15f;
    }
    void screw(int n, point origin, point axis = point(0, 1, 0)) {
        Object3D* s = add(QStringLiteral("screw_%1").arg(n), octahedron(origin, 0.5f));
        s->mesh->frame_origin = origin;
        s->mesh->frame_axis_y = axis;
    }
    // An arm definition leaving its screw towards `first`; with a far screw its frame after the points.
    meshkernel::Mesh* armDefinition(int arm, point origin, point first, point last,
                                    const point* farOrigin = nullptr) {
        auto* m = new meshkernel::Mesh;
        m->vertices = {first, last};
        m->frame_origin = origin;
        m->frame_axis_y = point(0, 1, 0);
        m->colors = {point(0, 1, 0), point(0, 1, 0)};
        if (farOrigin)
            m->colors.insert(m->colors.end(), {*farOrigin, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)});
        add(QStringLiteral("arm_def%1_%2").arg(arm).arg(kScheme), m);
        return m;
    }
    // Screws 2 and 3 `apart` along x, their arms leaving outwards.
    void polylineSetting(float apart) {
        screw(2, point(0, 0, 0));
        screw(3, point(apart, 0, 0));
        armDefinition(2, point(0, 0, 0), point(-5, 0, 0), point(-6, 0, 0));
        armDefinition(3, point(apart, 0, 0), point(apart + 5, 0, 0), point(apart + 6, 0, 0));
    }
};

TEST_F(TadBarTest, HasScrewByExactName) {
    add("screw_04");
    add("Screw_5");
    add("screw_12");
    EXPECT_FALSE(command.hasScrew(4));
    EXPECT_FALSE(command.hasScrew(5));
    EXPECT_FALSE(command.hasScrew(1));
    EXPECT_TRUE(command.hasScrew(12));
    add("screw_4");
    EXPECT_TRUE(command.hasScrew(4));
}

TEST_F(TadBarTest, RingRadiusFromTheCustomRingOrTheProject) {
    meshkernel::Mesh* ring = octahedron({0, 0, 0}, 1);
    ring->vertex_values = {2.0f};
    add("custom_ring_1", ring);
    EXPECT_NEAR(command.screwRingRadius(1), 1.9f, 1e-6f) << "the ring's 2.0 less 0.1";
    EXPECT_NEAR(command.screwRingRadius(0), 1.9f, 1e-6f) << "the project's 2.15 less 0.25";
}

TEST_F(TadBarTest, SegmentLimitedInFrontOfTheModel) {
    Object3D* model = add("upperArch", wall(0.5f));
    struct Case {
        float origin, length, expected;
    };
    const Case cases[] = {
        {0, 2.0f, 2.0f},   // never shortened up to 2.0
        {0, 3.0f, -0.5f},  // hit at 0.5: one short of it, below zero
        {-1, 3.0f, 0.5f},  // hit at 1.5
        {-5, 3.0f, 3.0f},  // hit beyond the length
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BarCommand::limitBarSegment(model, point(0, 0, c.origin), point(0, 0, 1), c.length),
                    c.expected, 1e-5f)
            << c.origin << " " << c.length;
    EXPECT_EQ(BarCommand::limitBarSegment(model, point(0, 0, 0), point(0, 0, -1), 3.0f), 3.0f) << "a miss";
    EXPECT_EQ(BarCommand::limitBarSegment(nullptr, point(0, 0, 0), point(0, 0, 1), 3.0f), 3.0f);
}

TEST_F(TadBarTest, DepartureKeptAwayFromTheArm) {
    // The arm leaves along +x (its first point beside and above the screw: the height is ignored).
    meshkernel::Mesh definition;
    definition.vertices = {point(4, 3, 0)};
    definition.frame_axis_y = point(0, 1, 0);
    const point axis(0, 2, 0);
    const auto at = [](float degrees) {
        const float a = degrees / 57.29578f;
        return point(std::cos(a), 0, std::sin(a));
    };
    expectNear(BarCommand::barDepartureDirection(&definition, at(90), axis), at(90), "90 degrees: unchanged");
    expectNear(BarCommand::barDepartureDirection(&definition, at(55), axis), at(55),
               "55 degrees: turned by 0", 1e-5f);
    // 30 degrees: turned by 30 - 55 degrees about +y, which takes it to 55 degrees from the arm.
    expectNear(BarCommand::barDepartureDirection(&definition, at(30), axis), at(55), "turned to 55 degrees");
    // Along the arm a cosine just above 1 is taken as 1: a turn by -55 degrees, no NaN.
    const point along = BarCommand::barDepartureDirection(&definition, point(1.0000002f, 0, 0), axis);
    EXPECT_TRUE(meshkernel::isFinite(along));
    expectNear(along, at(55), "from along the arm");
    EXPECT_EQ(BarCommand::barDepartureDirection(&definition, at(20), point()), at(20)) << "zero axis";
}

TEST_F(TadBarTest, EndPointBesideTheScrew) {
    meshkernel::Mesh screwMesh;
    screwMesh.frame_origin = point(1, 2, 3);
    screwMesh.frame_axis_y = point(0, 3, 0);
    meshkernel::Mesh definition;
    definition.vertices = {point(-4, 2, 3), point(-6, 2, 3)};
    point c;
    // e = +x, k = +y: c = e x k = +z.
    expectNear(BarCommand::barEndPoint(0, &definition, &screwMesh, 1.5f, false, c), point(1, 2, 4.5f), "end");
    expectNear(c, point(0, 0, 1), "offset direction");
    expectNear(BarCommand::barEndPoint(0, &definition, &screwMesh, 1.5f, true, c), point(1, 2, 1.5f),
               "flipped");
    expectNear(c, point(0, 0, -1), "flipped offset direction");
    // Reaching the screw from above: the other side.
    definition.vertices = {point(1, 2, 13), point(1, 2, 14)};
    screwMesh.frame_axis_y = point(0, 1, 0);
    BarCommand::barEndPoint(0, &definition, &screwMesh, 1.5f, false, c);
    expectNear(c, point(1, 0, 0) * -1.0f, "from above");
    // Arms between two screws end at the far screw kept after the points.
    definition.vertices = {point(0, 0, 0), point(2, 0, 0)};
    definition.colors = {point(0, 1, 0), point(0, 1, 0), point(5, 0, 0),
                         point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    expectNear(BarCommand::barEndPoint(4, &definition, nullptr, 1.5f, false, c), point(5, 0, 1.5f),
               "far screw");
}

TEST_F(TadBarTest, PolylineBar) {
    // Offset radius 1.75, exact in floats like every segment length here.
    wizard.processPrefs.tadsExtRadius = 2.0f;
    polylineSetting(0.5f);
    command.makeTadBar(2, nullptr, true);
    const float r = 1.75f;
    // A beside screw 2 towards +z, B beside screw 3 (flipped) also towards +z.
    const point P[6] = {point(0, 0, r),         point(0, 0, r + 2),    point(0, -3, r + 2),
                        point(0.5f, -3, r + 2), point(0.5f, 0, r + 2), point(0.5f, 0, r)};
    const Object3D* definition = scene.getObject3D("bar_def_1");
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->isVisible());
    ASSERT_EQ(definition->mesh->vertices.size(), 6u);
    EXPECT_TRUE(definition->mesh->faces.empty());
    for (int i = 0; i < 6; ++i)
        expectNear(definition->mesh->vertices[std::size_t(i)], P[i], "definition point");

    const Curve3D* curve = scene.getCurve3D("bar_1");
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isVisible());
    EXPECT_NEAR(curve->getColor().red(), QColor(Qt::gray).red(), 1);
    EXPECT_NEAR(curve->getColor().blue(), QColor(Qt::gray).blue(), 1);
    EXPECT_FALSE(curve->isClosed());
    const std::vector<point> samples = curve->getPoints(false);
    // Lengths 2, 3, 0.5, 3 and 2: every 0.2 without the segments' ends, 10 + 15 + 2 + 15 + 10.
    ASSERT_EQ(samples.size(), 52u);
    expectNear(samples[0], P[0], "first");
    expectNear(samples[25], P[2], "the short segment's start");
    expectNear(samples[26], P[2] + point(0.25f, 0, 0), "and its middle");
    expectNear(samples[27], P[3], "the next segment's start");
    for (const point& p : samples)
        EXPECT_GT(meshkernel::dist(p, P[5]), 0.19f) << "the last definition point is not on the curve";
}

TEST_F(TadBarTest, WithoutRebuildAnExistingBarIsShown) {
    polylineSetting(6);
    command.makeTadBar(2, nullptr, true);
    Curve3D* curve = scene.getCurve3D("bar_1");
    const Object3D* definition = scene.getObject3D("bar_def_1");
    ASSERT_NE(curve, nullptr);
    curve->setVisible(false);
    scene.removeObject3DNamed("screw_2", false);  // not even needed to show it
    command.makeTadBar(2, nullptr, false);
    EXPECT_EQ(scene.getCurve3D("bar_1"), curve);
    EXPECT_EQ(scene.getObject3D("bar_def_1"), definition);
    EXPECT_TRUE(curve->isVisible());
}

TEST_F(TadBarTest, BarsTwoAndFourShareTheirElements) {
    polylineSetting(6);
    command.makeTadBar(2, nullptr, true);
    // Screws 4 and 5 with arms from other screws ending at them.
    const point far4(20, 0, 0), far5(30, 0, 0);
    screw(4, far4);
    screw(5, far5);
    armDefinition(4, point(0, 0, 0), point(1, 0, 0), point(18, 0, 0), &far4);
    armDefinition(5, point(6, 0, 0), point(7, 0, 0), point(32, 0, 0), &far5);
    command.makeTadBar(4, nullptr, true);
    EXPECT_EQ(scene.getObjects3DContaining("bar_def").size(), 1);
    EXPECT_EQ(scene.getCurves3DContaining("bar_").size(), 1);
    const Object3D* definition = scene.getObject3D("bar_def_1");
    ASSERT_NE(definition, nullptr);
    // Arm 4 reaches its far screw along +x: the bar starts beside it at +z; arm 5 along -x, flipped.
    const float r = 2.15f - 0.25f;
    expectNear(definition->mesh->vertices.front(), far4 + point(0, 0, r), "start beside screw 4's far end");
    expectNear(definition->mesh->vertices.back(), far5 + point(0, 0, r), "end beside screw 5's far end");
}

TEST_F(TadBarTest, MissingPartsBuildNothing) {
    polylineSetting(6);
    command.makeTadBar(2, nullptr, true);
    const Curve3D* curve = scene.getCurve3D("bar_1");
    const Object3D* definition = scene.getObject3D("bar_def_1");
    // Arm definitions of arms 4 and 5 without the far screw's frame; then no screw 5.
    screw(4, point(20, 0, 0));
    screw(5, point(30, 0, 0));
    armDefinition(4, point(20, 0, 0), point(21, 0, 0), point(22, 0, 0));
    armDefinition(5, point(30, 0, 0), point(31, 0, 0), point(32, 0, 0));
    command.makeTadBar(4, nullptr, true);
    EXPECT_EQ(scene.getCurve3D("bar_1"), curve) << "the bar of screws 2 and 3 stays";
    EXPECT_EQ(scene.getObject3D("bar_def_1"), definition);
    scene.removeObject3DNamed("screw_3", false);
    command.makeTadBar(2, nullptr, true);
    EXPECT_EQ(scene.getCurve3D("bar_1"), curve);
    command.makeTadBar(0, nullptr, true);
    EXPECT_EQ(scene.getCurve3D("bar_0"), nullptr);
}

TEST_F(TadBarTest, SmoothBarZero) {
    // Screws 20 apart along x, arms leaving along z: the bar leaves each screw straight towards the other.
    screw(0, point(0, 0, 0));
    screw(1, point(20, 0, 0));
    armDefinition(0, point(0, 0, 0), point(0, 0, 5), point(0, 0, 6));
    armDefinition(1, point(20, 0, 0), point(20, 0, 5), point(20, 0, 6));
    const float r = 2.15f - 0.25f;

    // A definition of bar 0 present: without rebuild nothing is built.
    add("bar_def_0");
    command.makeTadBar(0, nullptr, false);
    EXPECT_EQ(scene.getCurve3D("bar_0"), nullptr);
    ASSERT_NE(scene.getObject3D("bar_def_0"), nullptr);

    command.makeTadBar(0, nullptr, true);
    EXPECT_EQ(scene.getObject3D("bar_def_0"), nullptr) << "removed and not made again";
    const Curve3D* curve = scene.getCurve3D("bar_0");
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isVisible());
    EXPECT_FALSE(curve->isClosed());
    std::vector<point> samples = curve->getPoints(false);
    ASSERT_GE(samples.size(), 2u);
    expectNear(samples.front(), point(r, 0, 0), "beside screw 0", 1e-3f);
    expectNear(samples.back(), point(20 - r, 0, 0), "beside screw 1", 1e-3f);
    for (const point& p : samples)
        EXPECT_LT(std::hypot(p[1], p[2]), 1e-3f) << "on the line between the screws";

    // Without a definition of bar 0, a call without rebuild builds again: here for a moved screw.
    scene.removeObject3DNamed("screw_1", false);
    screw(1, point(30, 0, 0));
    scene.removeObject3DNamed("arm_def1_7", false);
    armDefinition(1, point(30, 0, 0), point(30, 0, 5), point(30, 0, 6));
    command.makeTadBar(0, nullptr, false);
    ASSERT_EQ(scene.getCurves3DContaining("bar_0").size(), 1);
    samples = scene.getCurve3D("bar_0")->getPoints(false);
    expectNear(samples.back(), point(30 - r, 0, 0), "beside the moved screw", 1e-3f);
}

}  // namespace
