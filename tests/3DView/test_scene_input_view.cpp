// Mouse input through a real view (Xvfb + Mesa): synthetic mouse events on the viewport of a
// CustomGraphicsView turn, pan and zoom the camera and pick points on a mesh at known places, and the
// picture the draw loop leaves shows the mesh where the pick found it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "MeshKernel/MeshGenerator.h"
#include "gl_test_support.h"
#include "gl_test_view.h"
#include "scene_input_support.h"
#include "scene_view_fixture.h"

namespace {

using gltest::near;
using meshkernel::point;

const QColor kBackground(241, 241, 241);
const QColor kModel(40, 90, 200);

class SceneInputViewTest : public SceneViewFixture {
protected:
    // A fine sphere of the given centre and radius in the model colour; the view is fitted to it.
    Object3D* addSphere(const QString& name, point centre, float radius) {
        meshkernel::Mesh* m = meshkernel::MeshGenerator().sphere(96, 48);
        for (point& v : m->vertices)
            v = centre + v * radius;
        return scene()->addObject3DWithColor(m, name, QString(), false, kModel.redF(), kModel.greenF(),
                                             kModel.blueF(), true);
    }

    void drag(QPoint from, QPoint to, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
    }
    void doubleClick(QPoint p) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void wheel(QPoint p, int delta) {
        QWheelEvent event(QPointF(p), QPointF(viewport()->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    // Draws a frame through Qt's own path and reads what the viewport shows.
    QImage frame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return readFramebuffer(viewport());
    }
};

TEST_F(SceneInputViewTest, RightDragPansThePictureWithTheMouse) {
    addSphere("model", point(0, 0, 0), 1.0f);
    frame();
    const QPoint before = pixelOf(point(0, 0, 0));
    EXPECT_NEAR(before.x(), 400, 1);
    drag(QPoint(400, 300), QPoint(480, 260), Qt::RightButton);
    const QImage image = frame();
    const QPoint after = pixelOf(point(0, 0, 0));
    EXPECT_NEAR(after.x(), before.x() + 80, 1);
    EXPECT_NEAR(after.y(), before.y() - 40, 1);
    // The sphere's disc (240 pixels in radius) went with it.
    EXPECT_FALSE(near(image.pixelColor(after + QPoint(150, 0)), kBackground, 10));
    EXPECT_TRUE(near(image.pixelColor(before - QPoint(180, 0)), kBackground, 2));
}

TEST_F(SceneInputViewTest, LeftDragTurnsTheModelUnderThePick) {
    addSphere("model", point(0, 0, 0), 1.0f);
    scene()->setPickTarget("model");
    scene()->setPickPointMode(true);
    // From the middle to the right edge of the trackball: a quarter turn that brings the model's left
    // side (-x) to the front.
    drag(QPoint(400, 300), QPoint(700, 300), Qt::LeftButton);
    frame();
    log->clear();
    doubleClick(QPoint(400, 300));
    ASSERT_FALSE(log->points.empty()) << "nothing picked";
    EXPECT_NEAR(log->points[0][0], -1.0f, 0.01f);
    EXPECT_NEAR(log->points[0][1], 0.0f, 0.05f);
    EXPECT_NEAR(log->points[0][2], 0.0f, 0.05f);
}

TEST_F(SceneInputViewTest, ShiftDragAndWheelZoom) {
    addSphere("model", point(0, 0, 0), 1.0f);
    const double fitted = scene()->scale;
    drag(QPoint(400, 300), QPoint(400, 360), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(scene()->scale, fitted * 1.2, 1e-5);
    drag(QPoint(400, 360), QPoint(400, 300), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(scene()->scale, fitted, 1e-5);
    wheel(QPoint(400, 300), 120);
    EXPECT_NEAR(scene()->scale, fitted * 1.03, 1e-5);
    wheel(QPoint(400, 300), -120);
    EXPECT_NEAR(scene()->scale, fitted, 1e-5);
}

TEST_F(SceneInputViewTest, DoubleClickPicksTheMeshPointShownUnderTheMouse) {
    const point centre(2, 0, 1);
    addSphere("model", centre, 1.0f);
    scene()->setPickTarget("model");
    scene()->setPickPointMode(true);
    // Pan and turn first, so that the pick is not at the middle of a fresh fit.
    drag(QPoint(400, 300), QPoint(300, 340), Qt::RightButton);
    drag(QPoint(400, 300), QPoint(470, 250), Qt::LeftButton);
    frame();
    const point towardsViewer = scene()->getViewDirection() * -1.0f;
    const point front = centre + towardsViewer;
    // A point on the visible half, away from the silhouette.
    point side = scene()->getViewDirection();
    side = meshkernel::normalized(meshkernel::cross(side, point(0, 0, 1)));
    const point known = centre + (towardsViewer * 0.8f + side * 0.6f);
    for (const point& target : {front, known}) {
        const QImage image = frame();
        const QPoint at = pixelOf(target);
        EXPECT_FALSE(near(image.pixelColor(at), kBackground, 10)) << at.x() << "," << at.y();
        log->clear();
        doubleClick(at);
        const QStringList got = log->take();
        ASSERT_EQ(got.value(0), "pointPicked");
        EXPECT_EQ(got.value(1), "pointPickedOnObject -1 model");
        EXPECT_LT(meshkernel::dist(log->points[0], target), 0.02f);
    }
}

}  // namespace
