// The standard views on a scene without OpenGL: the angles each view leaves, the orientation they stand
// for, fitting and the zoom steps.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <cmath>
#include <numbers>

#include "3DTools/Tools3d.h"
#include "3DView/glwidget.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;
constexpr double pi = std::numbers::pi;

class Tools3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.resize(800, 600);
        scene.addObject3D(octahedron(point(1, 2, 3), 5.0f), "model", false, false);
    }

    // R e_j, the image of model axis j in eye space, from the last frame's model matrix.
    point column(int j) {
        scene.frame();
        return point(float(scene.modelMatrix(0, j) / scene.scale),
                     float(scene.modelMatrix(1, j) / scene.scale),
                     float(scene.modelMatrix(2, j) / scene.scale));
    }

    glWidget view;
    TestScene scene{&view};
    Tools3D tools{&scene, nullptr};
};

void expectNear(point got, point want, float tolerance = 1e-6f) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

struct ViewCase {
    const char* slot;
    double alpha, beta, gamma;
    point a, b, d;  // the columns the rotation gets
};

// Where a component is -0 the arc tangent lands on the other branch: the back view stores beta -pi
// (not pi) and the left view alpha 0 and beta -pi/2 (not pi and pi/2).
const ViewCase viewCases[] = {
    {"topView", pi / 2, -pi / 2, -pi / 2, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"bottomView", pi / 2, pi / 2, -pi / 2, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {"frontView", 0, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"backView", 0, -pi, 0, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {"leftView", 0, -pi / 2, 0, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {"rightView", 0, pi / 2, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

TEST_F(Tools3DTest, AxisViewsLeaveTheirAnglesAndOrientationAndKeepTheScale) {
    for (const ViewCase& c : viewCases) {
        SCOPED_TRACE(c.slot);
        scene.setViewAngles(0.3, 0.7, 1.1);
        scene.scale = 2.5;
        // By name, as the View menu reaches them.
        ASSERT_TRUE(QMetaObject::invokeMethod(&tools, c.slot));
        EXPECT_NEAR(scene.alpha, c.alpha, 1e-6);
        EXPECT_NEAR(scene.beta, c.beta, 1e-6);
        EXPECT_NEAR(scene.gamma, c.gamma, 1e-6);
        expectNear(column(0), c.a);
        expectNear(column(1), c.b);
        expectNear(column(2), c.d);
        EXPECT_EQ(scene.scale, 2.5);
        // The rotation centre stays on the view axis.
        expectNear(scene.projectToScreen(scene.rotationCenter), point(400, 300, 0), 1e-3f);
    }
}

TEST_F(Tools3DTest, WorkingViewsShareTheDirectionTurnHalfWayAndFit) {
    const struct {
        bool upper;
        double gamma;
    } cases[] = {{true, -pi / 2}, {false, pi / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        scene.setViewAngles(0.3, 0.7, 1.1);
        scene.scale = 2.5;
        ASSERT_TRUE(QMetaObject::invokeMethod(&tools, "workingView", Q_ARG(bool, c.upper)));
        EXPECT_NEAR(scene.alpha, pi / 2, 1e-6);
        EXPECT_NEAR(scene.beta, pi / 2, 1e-6);
        EXPECT_NEAR(scene.gamma, c.gamma, 1e-6);
        expectNear(column(2), point(0, 1, 0));
        EXPECT_NEAR(scene.scale, 0.16, 1e-7) << "fitted";
    }
    // The upper arch is seen like the bottom view; the lower one turned half way about the view axis.
    tools.workingView(false);
    expectNear(column(0), point(-1, 0, 0));
}

TEST_F(Tools3DTest, FrontThenFitShowsTheSceneFromTheFront) {
    scene.setViewAngles(0.3, 0.7, 1.1);
    scene.scale = 2.5;
    tools.frontView();
    tools.fitView();
    expectNear(column(2), point(0, 0, 1));
    EXPECT_NEAR(scene.scale, 0.16, 1e-7);
    expectNear(scene.projectToScreen(point(1, 2, 3)), point(400, 300, 0), 1e-3f);
}

TEST_F(Tools3DTest, ZoomInAndOutRoundTrip) {
    scene.scale = 0.37;
    tools.zoomIn();
    EXPECT_NEAR(scene.scale, 0.37 * 1.03, 1e-7);
    tools.zoomOut();
    EXPECT_NEAR(scene.scale, 0.37, 1e-7);
    tools.zoomOut();
    EXPECT_LT(scene.scale, 0.37);
}

}  // namespace
