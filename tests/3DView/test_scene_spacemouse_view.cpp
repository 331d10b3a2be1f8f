// The 3-D mouse through a real view (Xvfb + Mesa): after a turn and a pan from the device, a pick at the
// middle of the model's picture hits the face that the turn brought to the front.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "3DObjects/Object3D.h"
#include "3DView/spacemouselistener.h"
#include "MeshKernel/MeshGenerator.h"
#include "scene_view_fixture.h"

namespace {

using meshkernel::point;

class SceneSpaceMouseViewTest : public SceneViewFixture {
protected:
    void doubleClick(QPoint p) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void frame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(SceneSpaceMouseViewTest, PickAfterATurnAndPanHitsTheFrontFace) {
    // A cube about the origin, seen from +z.
    const float bounds[6] = {-1, -1, -1, 1, 1, 1};
    meshkernel::Mesh* cube = meshkernel::MeshGenerator().box(bounds);
    scene()->addObject3DWithColor(cube, "cube", QString(), false, 0.2f, 0.4f, 0.8f, true);
    scene()->setViewAngles(0, 0, 0);
    frame();
    ASSERT_LT(std::abs(scene()->getViewDirection()[2] + 1.0f), 1e-5f) << "not looking along -z";

    // Three turns of 0.4 rad about the eye x axis tip the cube's top (+y) towards the viewer, so that
    // the top face is the one in front at its middle; then a pan to the right.
    for (int i = 0; i < 3; ++i)
        scene()->onMotion({0, 0, 0, 1000, 0, 0});
    scene()->onMotion({1000, 0, 0, 0, 0, 0});
    frame();
    frame();
    const point front(0, 1, 0);
    const QPoint at = pixelOf(front);
    EXPECT_GT(at.x(), 410) << "the pan did not move the picture";

    scene()->setPickTarget("cube");
    scene()->setPickPointMode(true);
    log->clear();
    doubleClick(at);
    ASSERT_FALSE(log->points.empty()) << "nothing picked";
    EXPECT_LT(meshkernel::dist(log->points[0], front), 0.02f);
}

}  // namespace
