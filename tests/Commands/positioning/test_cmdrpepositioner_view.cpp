// The expander positioner in the shown main window, where the edited expander has GPU data and a handle
// move runs as in the application: the records and the frame move, the collision test runs at the move,
// and the mesh takes the move when it ends. Synthetic upper arch with a palate (synthetic, not clinical).
#include <QDoubleSpinBox>

#include "Commands/wizard.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "positioner_fixture.h"

using namespace positionertest;

namespace {

class PositionerViewTest : public MainWindowTest {
protected:
    void TearDown() override {
        command.reset();
        MainWindowTest::TearDown();
    }
    std::unique_ptr<CmdRPEPositioner> command;
};

}  // namespace

TEST_F(PositionerViewTest, ATypedMoveTestsTheCollisionAndReachesTheFinishedBody) {
    std::unique_ptr<Mesh> arch = archWithPalate();
    ASSERT_NE(arch, nullptr) << "the synthetic arch union failed";
    scene()->addObject3D(arch.release(), "upperArch", false, false);
    scene()->addMarker3D(kMarker, 0.2f, Qt::darkMagenta, "expRefPts", "", "", 1.0f)->setVisible(false);
    window->getWizard()->setScheme(0);
    command = std::make_unique<CmdRPEPositioner>(nullptr, nullptr, false, 0, 0, window.get());
    command->setConfirmation([](const QString&, const QString&) { return false; });
    command->runCommand();
    settle();
    Object3D* e = command->editedExpander();
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->inCollision);
    const point start = e->mesh->getFrameOrigin();
    const point Y = e->mesh->getFrameAxisY();
    const point firstVertex = e->mesh->vertices[0];
    // One millimetre towards the palate (the placement stops half a millimetre short of it).
    const float towards = Y[1] > 0 ? 1.0f : -1.0f;
    QDoubleSpinBox& longitudinal = *window->getUi()->dsbTransf1_RPE;
    longitudinal.setValue(towards);
    EXPECT_TRUE(e->inCollision) << "no collision test at the move";
    EXPECT_EQ(e->getColor(), QColor(Qt::red));
    expectNear(e->mesh->getFrameOrigin(), start + Y * towards, "frame moved");
    // The mesh took the move: the scene's queries see the expander where it is drawn.
    expectNear(e->mesh->vertices[0], firstVertex + Y * towards, "vertices moved");
    longitudinal.setValue(0.0);
    EXPECT_FALSE(e->inCollision);
    expectNear(e->mesh->getFrameOrigin(), start, "moved back");

    // Half a step up, clear of the palate, and finished there.
    longitudinal.setValue(towards * 0.25f);
    ASSERT_FALSE(e->inCollision);
    command->onApply();
    Object3D* finished = command->findExpanderObject(0);
    ASSERT_NE(finished, nullptr);
    expectNear(finished->mesh->getFrameOrigin(), start + Y * (towards * 0.25f),
               "finished where it was moved");
}
