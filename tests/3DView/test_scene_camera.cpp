// The scene's camera without OpenGL: fitting, mouse rotation, pan and zoom, view angles and directions,
// resizing, the picking ray and the draw order of translucent objects.
#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <cmath>
#include <numbers>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/measurelegend.h"
#include "3DView/overlays/overlaylogframe.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "3DView/overlays/toolbaronscene.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;
constexpr double pi = std::numbers::pi;

// GoogleTest builds a new fixture for each test, so camera changes do not leak from one test to
// the next. At 800 by 600 the view spans -4/3..4/3 across and -1..1 upwards, so one view unit is
// 300 pixels; the expected numbers below rest on that.
class SceneCameraTest : public ::testing::Test {
protected:
    void SetUp() override { scene.resize(800, 600); }

    Object3D* addObject(const QString& name, point centre, float radius) {
        return scene.addObject3D(octahedron(centre, radius), name, false, false);
    }

    // The rotation part of the last frame's model matrix: R(i, j).
    double rotation(int i, int j) {
        scene.frame();
        return scene.modelMatrix(i, j) / scene.scale;
    }
    // R applied to v.
    point rotate(point v) {
        scene.frame();
        point r;
        for (int i = 0; i < 3; ++i)
            r[i] = float((scene.modelMatrix(i, 0) * v[0] + scene.modelMatrix(i, 1) * v[1] +
                          scene.modelMatrix(i, 2) * v[2]) /
                         scene.scale);
        return r;
    }
    // Gives pixels with y growing downwards. The frame comes first because the projection uses the
    // matrices of the last one, which a camera change leaves stale.
    point screenOf(point p) {
        scene.frame();
        return scene.projectToScreen(p);
    }

    // Must stay declared before the scene, which receives its address: members are built in this
    // order and destroyed in reverse.
    glWidget view;
    TestScene scene{&view};
};

// The tolerance is absolute and applies to each component by itself, so it has to suit the unit:
// pixels for screen points, model units or unit vectors elsewhere.
void expectNear(point got, point want, float tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

TEST_F(SceneCameraTest, FitShowsTheBoundingSphereOnEightyPercentOfTheShorterSide) {
    addObject("model", point(1, 2, 3), 5.0f);
    scene.fitView(false);
    EXPECT_EQ(scene.rotationCenter, point(1, 2, 3));
    EXPECT_FLOAT_EQ(scene.boundingRadius, 5.0f);
    // 0.8 / radius = 0.8 / 5, as the shorter side reaches one unit from the middle.
    EXPECT_NEAR(scene.scale, 0.16, 1e-7);
    expectNear(screenOf(point(1, 2, 3)), point(400, 300, 0), 1e-3f);
    // The sphere's top reaches 80 % of the half height above the middle.
    EXPECT_NEAR(screenOf(point(1, 2, 8))[1], 300 - 0.8 * 300, 1e-2);

    // A value the fit would not choose itself, so an unwanted refit to 0.16 would show.
    scene.scale = 2.0;
    scene.fitView(true);
    EXPECT_EQ(scene.scale, 2.0) << "keepScale";
}

// With no objects the radius falls back to 1, so the scale stays finite: 0.8 / 1. Both window
// shapes give the same result because the fit goes by the shorter side, 600 pixels in each.
TEST_F(SceneCameraTest, FitOfNothingGivesTheUnitSphereInEitherOrientation) {
    for (QSize size : {QSize(800, 600), QSize(600, 800)}) {
        scene.resize(size.width(), size.height());
        // Spoils the scale left by the previous round, so the second size cannot pass on an old
        // result.
        scene.scale = 7.0;
        scene.fitView(false);
        EXPECT_EQ(scene.rotationCenter, point(0, 0, 0));
        EXPECT_FLOAT_EQ(scene.boundingRadius, 1.0f);
        EXPECT_NEAR(scene.scale, 0.8, 1e-7);
    }
}

// The shorter side keeps -1..1 and the longer one grows by the aspect ratio, 800 / 600 = 4/3, so a
// model keeps its proportions in any window. The depth range stays at -1000..1000 whatever the
// size.
TEST_F(SceneCameraTest, OrthoBoundsSpanTheShorterSide) {
    const struct {
        int w, h;
        float left, right, bottom, top;
    } cases[] = {
        {800, 600, -4.f / 3, 4.f / 3, -1, 1}, {600, 800, -1, 1, -4.f / 3, 4.f / 3}, {500, 500, -1, 1, -1, 1}};
    for (const auto& c : cases) {
        scene.resize(c.w, c.h);
        EXPECT_FLOAT_EQ(scene.orthoBounds[0], c.left);
        EXPECT_FLOAT_EQ(scene.orthoBounds[1], c.right);
        EXPECT_FLOAT_EQ(scene.orthoBounds[2], c.bottom);
        EXPECT_FLOAT_EQ(scene.orthoBounds[3], c.top);
        EXPECT_FLOAT_EQ(scene.orthoBounds[4], -1000);
        EXPECT_FLOAT_EQ(scene.orthoBounds[5], 1000);
        EXPECT_EQ(scene.viewportWidth, c.w);
        EXPECT_EQ(scene.viewportHeight, c.h);
    }
}

TEST_F(SceneCameraTest, ResizePlacesTheOverlays) {
    scene.resize(800, 600);
    int lightHandles = 0, toolBars = 0, legends = 0;
    for (QGraphicsItem* item : scene.items()) {
        // The light handle is recognised only by its 80 by 80 rectangle; another rectangle item of
        // that size would be counted too and break the count below.
        if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item);
            rect && rect->rect() == QRectF(0, 0, 80, 80)) {
            ++lightHandles;
            EXPECT_EQ(rect->pos(), QPointF(400, 200)) << "light handle";
        }
        if (dynamic_cast<ToolBarOnScene*>(item)) {
            ++toolBars;
            EXPECT_EQ(item->pos(), QPointF(400, 40));
        }
        if (auto* legend = dynamic_cast<MeasureLegend*>(item)) {
            ++legends;
            EXPECT_EQ(legend->height, 480);
            EXPECT_EQ(legend->width, int(30 * scene.uiScale));
        }
    }
    // A missing overlay would pass every check above unseen.
    EXPECT_EQ(lightHandles, 1);
    EXPECT_EQ(toolBars, 1);
    EXPECT_EQ(legends, 1);
    QGraphicsProxyWidget* log = scene.getOverlayLogFrame()->graphicsProxyWidget();
    // Stops the test here on null, since the next checks dereference the proxy.
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->geometry().width(), 800);
    // The geometry is a QRectF, whose bottom is exactly y + height, without the off-by-one of the
    // integer QRect.
    EXPECT_EQ(log->geometry().bottom(), 600) << "a strip along the bottom";
}

// A drag of zero length is the identity turn, yet it recomputes the angles from the matrix. Beta
// comes back in 0..pi: (alpha, beta, gamma) and (alpha + pi, -beta, gamma - pi) are the same
// rotation, so -0.7 becomes 0.7. At beta 0 or pi only one combination of the other two is
// determined; gamma becomes 0 and alpha takes it all, e.g. 0.3 + 0.4 = 0.7.
TEST_F(SceneCameraTest, RotatingInPlaceKeepsTheViewAndNormalisesTheAngles) {
    const struct {
        double a, b, g;
        double wantA, wantB, wantG;
    } cases[] = {
        {-0.5, -0.7, 0.2, pi - 0.5, 0.7, 0.2 - pi},
        {0.3, 1.2, -0.4, 0.3, 1.2, -0.4},
        {0.3, 0.0, 0.4, 0.7, 0.0, 0.0},  // looking along -z: only alpha + gamma matters
        {0.3, pi, 0.4, -0.1, pi, 0.0},   // looking along +z: alpha - gamma
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.g);
        scene.alpha = c.a, scene.beta = c.b, scene.gamma = c.g;
        scene.shift[0] = 1, scene.shift[1] = 2, scene.shift[2] = 3;
        scene.scale = 0.5;
        scene.frame();
        const QMatrix4x4 before = scene.modelMatrix;
        // The mouse methods measure the drag from lastMousePos, so a test has to set it before
        // each call.
        scene.lastMousePos = QPoint(300, 200);
        scene.rotateByMouse(QPoint(300, 200));
        EXPECT_NEAR(scene.alpha, c.wantA, 1e-9);
        EXPECT_NEAR(scene.beta, c.wantB, 1e-6);
        EXPECT_NEAR(scene.gamma, c.wantG, 1e-9);
        EXPECT_EQ(scene.shift[0], 1);
        EXPECT_EQ(scene.shift[2], 3);
        EXPECT_EQ(scene.scale, 0.5);
        // The angles may change their values but not the picture: all 16 entries are compared,
        // translation included.
        scene.frame();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(scene.modelMatrix.constData()[i], before.constData()[i], 1e-6);
    }
}

TEST_F(SceneCameraTest, DraggingRightTurnsAboutTheEyeYAxis) {
    scene.setViewAngles(0.4, 1.1, -0.3);
    // Has to be stored before the drag, because rotation() reads the current camera.
    double before[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            before[i][j] = rotation(i, j);
    scene.lastMousePos = QPoint(400, 300);
    scene.rotateByMouse(QPoint(600, 300));
    // The turn is R_new R_old^T; it keeps eye y and takes eye z to the lifted mouse point.
    double turn[3][3] = {};
    // Indexing before as [j][k] multiplies by the transpose, which for a rotation is the inverse.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                turn[i][j] += rotation(i, k) * before[j][k];
    // The mouse ends 200 of 400 pixels right of the middle, half of 4/3, so x = 0.667. That is
    // inside the unit circle, and the point is lifted onto the sphere at z = sqrt(1 - s * s),
    // about 0.745.
    const double s = 4.0 / 3 * 0.5;
    EXPECT_NEAR(turn[1][1], 1.0, 1e-6);
    EXPECT_NEAR(turn[0][1], 0.0, 1e-6);
    EXPECT_NEAR(turn[2][1], 0.0, 1e-6);
    EXPECT_NEAR(turn[0][2], s, 1e-6);
    EXPECT_NEAR(turn[2][2], std::sqrt(1 - s * s), 1e-6);
}

// The shift is held along the eye axes, so it must turn together with the rotation. If it kept its
// old value, the model centre, 5 units from the model origin, would slide away from the middle of
// the screen.
TEST_F(SceneCameraTest, RotationTurnsTheShiftAboutTheEyeOrigin) {
    addObject("model", point(5, 0, 0), 1.0f);
    scene.fitView(false);
    const point centreOnScreen = screenOf(point(5, 0, 0));
    scene.lastMousePos = QPoint(400, 300);
    scene.rotateByMouse(QPoint(500, 250));
    expectNear(screenOf(point(5, 0, 0)), centreOnScreen, 1e-3f);
}

// The points are at x = -4/3 and 4/3 and are pulled in to the rim at -1 and 1. The cross product
// of opposite vectors is zero and gives no axis, so this case needs one of its own; normalising
// the zero vector would yield NaN angles.
TEST_F(SceneCameraTest, OppositeRimPointsMakeAHalfTurnAboutTheEyeZAxis) {
    // Both points lie outside the trackball circle, exactly opposite each other.
    scene.setViewAngles(0, 0, 0);
    scene.lastMousePos = QPoint(0, 300);
    scene.rotateByMouse(QPoint(800, 300));
    expectNear(rotate(point(1, 0, 0)), point(-1, 0, 0), 1e-6f);
    expectNear(rotate(point(0, 0, 1)), point(0, 0, 1), 1e-6f);
    EXPECT_FALSE(std::isnan(scene.alpha) || std::isnan(scene.beta) || std::isnan(scene.gamma));
}

// The objects are added in an order that is neither sorted nor reversed, so the result must come
// from sorting. A one-pixel drag is enough to trigger it and turns the view too little to change
// the depth order.
TEST_F(SceneCameraTest, RotationSortsObjectsFarthestFirst) {
    scene.setViewAngles(0, 0, 0);  // viewer on +z
    addObject("near", point(0, 0, 10), 1.0f);
    addObject("far", point(0, 0, -10), 1.0f);
    addObject("middle", point(0, 0, 0), 1.0f);
    scene.lastMousePos = QPoint(400, 300);
    scene.rotateByMouse(QPoint(401, 300));
    QStringList order;
    for (Object3D* o : scene.getObjects3D(false))
        order << o->name;
    EXPECT_EQ(order, QStringList({"far", "middle", "near"}));
}

// 100 pixels right are 0.25 of the half width, 1/3 view unit; 60 pixels up are 0.2. Dividing by
// the scale of 0.5 gives 0.667 and 0.4 model units, so the model stays under the cursor at any
// zoom.
TEST_F(SceneCameraTest, PanMovesTheShiftByTheDragInModelUnits) {
    scene.scale = 0.5;
    scene.lastMousePos = QPoint(400, 300);
    scene.panByMouse(QPoint(500, 240));
    EXPECT_NEAR(scene.shift[0], (4.0 / 3 * 0.25) / 0.5, 1e-6);
    EXPECT_NEAR(scene.shift[1], 0.2 / 0.5, 1e-6);
    EXPECT_EQ(scene.shift[2], 0.0);
}

// A vertical drag changes the scale by 1 + 60 / 300 = 1.2, multiplying downwards and dividing
// upwards: 2.0 becomes 2.4 or 1.667. The wheel uses only the sign of its delta, and zero counts as
// down, giving 2 / 1.03.
TEST_F(SceneCameraTest, DragAndWheelZoom) {
    const struct {
        const char* name;
        std::function<void(TestScene&)> zoom;
        double factor;
    } cases[] = {
        {"drag up 60 px", [](TestScene& s) { s.zoomByMouse(QPoint(400, 240)); }, 1 / 1.2},
        {"drag down 60 px", [](TestScene& s) { s.zoomByMouse(QPoint(400, 360)); }, 1.2},
        {"no vertical move", [](TestScene& s) { s.zoomByMouse(QPoint(450, 300)); }, 1.0},
        {"wheel up", [](TestScene& s) { s.zoomByWheel(120); }, 1.03},
        {"wheel down", [](TestScene& s) { s.zoomByWheel(-120); }, 1 / 1.03},
        {"wheel zero", [](TestScene& s) { s.zoomByWheel(0); }, 1 / 1.03},
        {"zoom in slot", [](TestScene& s) { s.setZoomIn(1.5f); }, 1.5},
        {"zoom out slot", [](TestScene& s) { s.setZoomOut(1.5f); }, 1 / 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.scale = 2.0;
        scene.lastMousePos = QPoint(400, 300);
        c.zoom(scene);
        EXPECT_NEAR(scene.scale, 2.0 * c.factor, 1e-6);
    }
}

// The arguments are the images of the model's x, y and z axes in eye coordinates, that is, the
// matrix columns. Beta may come out negative here, unlike after a mouse rotation.
TEST_F(SceneCameraTest, ViewDirectionGivesTheRotationWithThoseColumns) {
    scene.setViewDirection(point(1, 0, 0), point(0, 0, 1), point(0, -1, 0));
    EXPECT_NEAR(scene.alpha, pi / 2, 1e-6);
    EXPECT_NEAR(scene.beta, -pi / 2, 1e-6);
    EXPECT_NEAR(scene.gamma, -pi / 2, 1e-6);

    // Each row is a right-handed orthonormal frame, the third vector being the cross product of
    // the first two; other input would not be a rotation. The matrix is compared instead of the
    // angles, since different angles can describe one rotation.
    const struct {
        point a, b, d;
    } frames[] = {
        {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)},
        {point(0, 1, 0), point(0, 0, 1), point(1, 0, 0)},
        {point(0.6f, 0.8f, 0), point(0, 0, 1), point(0.8f, -0.6f, 0)},
        {point(0, 0, -1), point(0, 1, 0), point(1, 0, 0)},
    };
    for (const auto& f : frames) {
        scene.setViewDirection(f.a, f.b, f.d);
        expectNear(rotate(point(1, 0, 0)), f.a, 1e-5f);
        expectNear(rotate(point(0, 1, 0)), f.b, 1e-5f);
        expectNear(rotate(point(0, 0, 1)), f.d, 1e-5f);
    }
}

TEST_F(SceneCameraTest, ResetDirectionShowsTheModelFromPlusZ) {
    addObject("model", point(0, 0, 0), 1.0f);
    scene.fitAllView(true);
    const point centre = screenOf(point(0, 0, 0));
    EXPECT_GT(screenOf(point(1, 0, 0))[0], centre[0]);
    // Less means higher, as screen y grows downwards.
    EXPECT_LT(screenOf(point(0, 1, 0))[1], centre[1]) << "y up";
    expectNear(scene.getViewDirection(), point(0, 0, -1), 1e-6f);
}

TEST_F(SceneCameraTest, ViewDirectionPointsAwayFromTheViewer) {
    // The initial view: model x to the right, z up, the viewer on the -y side.
    expectNear(scene.getViewDirection(), point(0, 1, 0), 1e-6f);
    scene.setViewAngles(0.3, 0.9, -1.4);
    // The direction is given in model coordinates, so rotating it into eye coordinates must yield
    // -z for any angles.
    expectNear(rotate(scene.getViewDirection()), point(0, 0, -1), 1e-5f);
}

TEST_F(SceneCameraTest, CameraSlotsRepaintOnlyOnChange) {
    RepaintCounter repaints(&scene);
    // Hands back the current values, which must count as no change.
    scene.setRotation(scene.alpha, scene.beta, scene.gamma, scene.shift[0], scene.shift[1], scene.shift[2]);
    EXPECT_FALSE(repaints.requested());
    scene.setShift(scene.shift[0], scene.shift[1], scene.shift[2]);
    EXPECT_FALSE(repaints.requested());
    scene.setRotation(0.1, 0.2, 0.3, 4, 5, 6);
    EXPECT_TRUE(repaints.requested());
    EXPECT_EQ(scene.gamma, 0.3);
    EXPECT_EQ(scene.shift[2], 6);
    scene.setShift(1, 1, 1);
    EXPECT_TRUE(repaints.requested());
}

TEST_F(SceneCameraTest, CentringKeepsThePointInTheMiddle) {
    scene.setViewAngles(0.7, 0.4, 2.0);
    // The point is about 8.8 units from the origin, some 26 view units at this scale, so a shift
    // left over from old angles would put it far off the window.
    scene.scale = 3.0;
    scene.setRotationCenter(4, -5, 6);
    EXPECT_EQ(scene.rotationCenter, point(4, -5, 6));
    EXPECT_EQ(scene.scale, 3.0);
    expectNear(screenOf(point(4, -5, 6)), point(400, 300, 0), 1e-2f);
    scene.setViewAngles(-1.0, 2.0, 0.5);
    expectNear(screenOf(point(4, -5, 6)), point(400, 300, 0), 1e-2f);
}

TEST_F(SceneCameraTest, FitToABoxAndToOneObject) {
    scene.fitViewToBox(point(0, 0, 0), point(6, 8, 0), false);
    EXPECT_EQ(scene.rotationCenter, point(3, 4, 0));
    EXPECT_NEAR(scene.scale, 0.8 / 5.0, 1e-6) << "diagonal 10";

    Object3D* small = addObject("small", point(20, 0, 0), 2.0f);
    scene.rotationCenter = point(1, 1, 1);
    // Only the scale follows the object, 0.8 / 2; the middle of the view remains the rotation
    // centre, not the object at x = 20.
    scene.fitViewObject(small);
    EXPECT_EQ(scene.rotationCenter, point(1, 1, 1)) << "the rotation centre stays";
    EXPECT_NEAR(scene.scale, 0.8 / 2.0, 1e-6);
    expectNear(screenOf(point(1, 1, 1)), point(400, 300, 0), 1e-2f);
    scene.fitViewObject(small, true);
    EXPECT_NEAR(scene.scale, 0.4, 1e-6);
    small->setVisible(false);
    scene.scale = 9.0;
    scene.fitViewObject(small);
    EXPECT_EQ(scene.scale, 9.0) << "a hidden object is not fitted";
}

// Mode 1 is the plain scale. Mode 0 is pixels per model unit, 800 * 0.5 / (8/3) = 150. Mode 2 does
// not depend on the scale: 0.01 * 800 / (4/3) = 6.
TEST_F(SceneCameraTest, ScaleFactorModes) {
    scene.scale = 0.5;
    EXPECT_FLOAT_EQ(scene.getScaleFactor(1), 0.5f);
    EXPECT_FLOAT_EQ(scene.getScaleFactor(0), 800 * 0.5 / (2 * 4.0 / 3));
    EXPECT_FLOAT_EQ(scene.getScaleFactor(2), 0.01 * 800 / (4.0 / 3));
    // Pixels per model unit agree with the projection.
    scene.frame();
    const float pixels = scene.projectToScreen(point(1, 0, 0))[0] - scene.projectToScreen(point(0, 0, 0))[0];
    EXPECT_NEAR(pixels, scene.getScaleFactor(0), 1e-3);
}

TEST_F(SceneCameraTest, PointOnTheViewAxis) {
    scene.setViewAngles(0, 0, 0);
    scene.centerViewOn(point(0, 0, 0));
    // Only the point's depth counts: its x and y give way to those of the axis, and the offset of
    // 1 goes towards the viewer, 5 + 1 = 6.
    expectNear(scene.pointOnViewAxis(point(3, 4, 5), 1.0f), point(0, 0, 6), 1e-5f);
}

TEST_F(SceneCameraTest, PickRayRunsAlongTheViewThroughThePixel) {
    addObject("model", point(1, 2, 3), 5.0f);
    scene.setViewAngles(0.3, 1.0, -0.6);
    scene.fitView(false);
    const point target(2, 1, 4);
    const point pixel = screenOf(target);
    point o, d;
    scene.screenToRay(QPoint(int(std::lround(pixel[0])), int(std::lround(pixel[1]))), o, d);
    expectNear(d, scene.getViewDirection(), 1e-6f);
    EXPECT_NEAR(meshkernel::len(d), 1.0f, 1e-6f);
    // The target lies on the ray (within the pixel rounding) and in front of its origin.
    const point toTarget = target - o;
    EXPECT_GT(meshkernel::dot(toTarget, d), 0.0f);
    // Subtracting the part along the ray leaves the perpendicular distance. At scale 0.16 a pixel
    // is 1 / (300 * 0.16), about 0.021 units, so rounding both coordinates costs at most about
    // 0.015.
    EXPECT_LT(meshkernel::len(toTarget - d * meshkernel::dot(toTarget, d)), 0.05f);
    point o2, d2;
    scene.getPickRay(QPoint(int(std::lround(pixel[0])), int(std::lround(pixel[1]))), o2, d2);
    EXPECT_EQ(o2, o);
}

TEST_F(SceneCameraTest, PickRayStartsInFrontOfTheModelAfterPanAndTurn) {
    // Pan the model to either edge, then turn it a quarter about the eye y axis (a drag from the middle
    // to the rim): its centre comes towards the viewer or goes away by the pan distance.
    for (int edge : {20, 780}) {
        SCOPED_TRACE(edge);
        // Removes the model of the previous round, so the fit sees a single sphere.
        scene.clearAll();
        addObject("model", point(0, 0, 0), 10.0f);
        scene.setViewAngles(0, 0, 0);
        scene.fitView(false);
        scene.lastMousePos = QPoint(400, 300);
        // 380 pixels are 1.267 view units, at scale 0.08 about 15.8 model units. That is more than
        // the radius of 10, so after the quarter turn the whole sphere lies before or behind the
        // eye origin.
        scene.panByMouse(QPoint(edge, 300));
        scene.lastMousePos = QPoint(400, 300);
        scene.rotateByMouse(QPoint(700, 300));
        const point onScreen = screenOf(point(0, 0, 0));
        point o, d;
        scene.screenToRay(QPoint(int(std::lround(onScreen[0])), int(std::lround(onScreen[1]))), o, d);
        const float towardsViewer = meshkernel::dot(point(0, 0, 0) - o, d);
        EXPECT_GT(towardsViewer, 10.0f) << "the origin lies outside the sphere, on the viewer's side";
    }
}

// Opaque and x-ray objects stay out of this list, even though the x-ray one has alpha 0.5 too. The
// near object is added first, so insertion order would fail.
TEST_F(SceneCameraTest, TranslucentObjectsAreDrawnFarthestFirst) {
    scene.setViewAngles(0, 0, 0);  // viewer on +z
    Object3D* nearOne = addObject("near", point(0, 0, 5), 1.0f);
    Object3D* farOne = addObject("far", point(0, 0, -5), 1.0f);
    Object3D* opaque = addObject("opaque", point(0, 0, -20), 1.0f);
    Object3D* xray = addObject("xray", point(0, 0, -30), 1.0f);
    nearOne->setAlpha(0.5f);
    farOne->setAlpha(0.5f);
    xray->setAlpha(0.5f);
    xray->xray = true;
    scene.frame();
    EXPECT_EQ(scene.translucentDrawOrder(), (std::vector<Object3D*>{farOne, nearOne}));
    EXPECT_TRUE(opaque->isOpaque());
    // Seen from the other side the order turns round.
    scene.setViewAngles(0, pi, 0);
    scene.frame();
    EXPECT_EQ(scene.translucentDrawOrder(), (std::vector<Object3D*>{nearOne, farOne}));
}

TEST_F(SceneCameraTest, MarkerLabelsFollowTheirMarkers) {
    // Identity camera: a model point's depth z gives normalised depth -z / 1000.
    scene.setViewAngles(0, 0, 0);
    scene.centerViewOn(point(0, 0, 0));
    scene.scale = 1.0;
    Marker3D* marker = scene.addMarker3D(point(0, 0, -500), 1, QColor(255, 0, 0), "m", "Pt", "", 1);
    Marker3D* bare = scene.addMarker3D(point(0.5f, 0, 0), 1, QColor(255, 0, 0), "bare", "", "", 1);
    QGraphicsLabel* label = nullptr;
    QGraphicsLabel* bareLabel = nullptr;
    // Labels are told apart by their text alone; a further label in the scene would overwrite one
    // of these two pointers.
    for (QGraphicsItem* item : scene.items())
        if (auto* l = dynamic_cast<QGraphicsLabel*>(item))
            (l->toPlainText().isEmpty() ? bareLabel : label) = l;
    ASSERT_TRUE(label && bareLabel);

    scene.frame();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->pos(), QPointF(405, 305));
    // Normalised depth 0.5 is negated, so that a nearer marker's label gets the higher z value,
    // which Qt stacks on top.
    EXPECT_DOUBLE_EQ(label->zValue(), -0.5);
    EXPECT_FALSE(bareLabel->isVisible()) << "no text, nothing to show";
    EXPECT_TRUE(bare->isVisible());

    label->background = false;
    scene.frame();
    // Without a background the offset from the marker's pixel (400, 300) changes from +5 to -5 on
    // both axes.
    EXPECT_EQ(label->pos(), QPointF(395, 295));

    marker->setVisible(false);
    // The label picks up the marker's visibility when a frame is drawn, so the check needs one
    // after the change.
    scene.frame();
    EXPECT_FALSE(label->isVisible());
}

}  // namespace
