// The structure collapsibility test on generated area patches and arm curves.
#include <gtest/gtest.h>

#include <QColor>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "command_test_support.h"
#include "fixtures.h"

namespace {

using meshkernel::point;

// A flat grid patch in the plane y = 0 from x0 to x0 + 4 and z from 0 to 4, cells of 1.
meshkernel::Mesh* patch(float x0) {
    auto* m = new meshkernel::Mesh(fixtures::makeGrid(4));
    for (point& v : m->vertices)
        v = point(x0 + 4.0f * v[0], 0, 4.0f * v[1]);
    return m;
}

// A straight arm at height y from (x0, y, 2) to (x1, y, 2), points every 0.5.
std::vector<point> arm(float x0, float x1, float y = 0.5f) {
    std::vector<point> points;
    for (float x = x0; x <= x1 + 1e-4f; x += 0.5f)
        points.push_back(point(x, y, 2));
    return points;
}

class StructureTest : public CommandTest {
protected:
    ProbeCommand command{nullptr, nullptr, false, 0, 0, &window};

    void area(const char* name, float x0) { add(name, patch(x0)); }
    void addArm(const char* name, std::vector<point> points) {
        scene.addCurve3D(std::move(points), QColor(Qt::blue), name, 1);
    }
};

TEST_F(StructureTest, AreasAlone) {
    EXPECT_FALSE(command.isStructureCollapsible()) << "nothing: no piece";
    area("selection_0", 0);
    EXPECT_FALSE(command.isStructureCollapsible()) << "one group: one piece";
    area("selection_1", 40);
    EXPECT_TRUE(command.isStructureCollapsible()) << "one area in each group";
    area("selection_3", 60);
    EXPECT_FALSE(command.isStructureCollapsible())
        << "group B's two areas apart, no arm: group B counts none";
}

TEST_F(StructureTest, ArmReachingBothGroupsIsSetAside) {
    area("selection_0", 0);
    area("selection_1", 6);
    addArm("armAdd_0", arm(2, 8));
    EXPECT_TRUE(command.isStructureCollapsible());
}

TEST_F(StructureTest, GroupOfSeparateAreas) {
    // Group A's two areas lie 6 apart, group B's one far away.
    area("selection_0", 0);
    area("selection_2", 10);
    area("selection_1", 40);
    EXPECT_FALSE(command.isStructureCollapsible()) << "group A falls apart and counts no piece";

    addArm("armAdd_0", arm(1, 3));
    EXPECT_FALSE(command.isStructureCollapsible()) << "an arm reaching one of them only";
    addArm("armAdd_1", arm(11, 13));
    EXPECT_TRUE(command.isStructureCollapsible()) << "arms reach both areas: group A counts one";
}

TEST_F(StructureTest, GroupOfAreasThatMeet) {
    // The second area begins 0.1 beyond the first one's edge (squared 0.01, within 0.04).
    area("selection_0", 0);
    area("selection_2", 4.1f);
    area("selection_1", 40);
    EXPECT_TRUE(command.isStructureCollapsible());
    // Meeting areas with their arm: the arm reaching them keeps them one piece.
    addArm("armAdd_0", arm(1, 3));
    EXPECT_TRUE(command.isStructureCollapsible());
}

TEST_F(StructureTest, FreeArmsMakePiecesOfTheirOwn) {
    struct Case {
        const char* what;
        std::vector<std::vector<point>> arms;
        bool collapsible;
    };
    const Case cases[] = {
        {"two arms that touch: one piece", {arm(0, 4), arm(4.5f, 8)}, false},
        {"two arms apart: two pieces", {arm(0, 4), arm(10, 14)}, true},
        {"three arms apart: three pieces", {arm(0, 4), arm(10, 14), arm(20, 24)}, false},
        {"a chain and one apart: two pieces", {arm(0, 4), arm(20, 24), arm(4.5f, 8)}, true},
    };
    for (const Case& c : cases) {
        for (Curve3D* curve : scene.getCurves3D())
            scene.removeCurve3D(curve, false);
        int k = 0;
        for (const auto& points : c.arms)
            addArm(qPrintable(QStringLiteral("armAdd_%1").arg(k++)), points);
        EXPECT_EQ(command.isStructureCollapsible(), c.collapsible) << c.what;
    }
}

TEST_F(StructureTest, ArmFarFromTheAreasIsAPiece) {
    area("selection_0", 0);
    addArm("armAdd_0", arm(20, 24, 30));
    EXPECT_TRUE(command.isStructureCollapsible()) << "one connected group and one lone arm";
}

TEST_F(StructureTest, ArmsJoinAGroupThroughOtherArms) {
    // armAdd_1 reaches the area, the others only the arm before them in the chain; in either scene order
    // the passes attach the whole chain to group A.
    for (bool reversed : {false, true}) {
        for (Curve3D* curve : scene.getCurves3D())
            scene.removeCurve3D(curve, false);
        scene.removeObject3DNamed("selection_0", false);
        scene.removeObject3DNamed("selection_1", false);
        area("selection_0", 0);
        area("selection_1", 60);
        addArm("armAdd_1", arm(2, 6));
        const std::vector<point> second = arm(6.5f, 10), third = arm(10.5f, 14);
        addArm("armAdd_2", reversed ? third : second);
        addArm("armAdd_3", reversed ? second : third);
        EXPECT_TRUE(command.isStructureCollapsible()) << "reversed " << reversed;
    }
}

TEST_F(StructureTest, VertexWithoutFacesNamesNoPiece) {
    // Group A's second area carries a loose vertex far from its faces; the only arm reaching that area
    // reaches the loose vertex, so the area stays unreached and group A counts no piece.
    meshkernel::Mesh* second = patch(10);
    second->vertices.push_back(point(30, 0, 2));
    area("selection_0", 0);
    add("selection_2", second);
    area("selection_1", 60);
    addArm("armAdd_0", arm(1, 3));
    addArm("armAdd_1", arm(29.5f, 30.5f));
    EXPECT_FALSE(command.isStructureCollapsible());
}

}  // namespace
