// The expander positioner in the shown main window, where the edited expander has GPU data and a handle
// move runs as in the application: the records and the frame move, the collision test runs at the move,
// and the mesh takes the move when it ends. Synthetic upper arch with a palate (synthetic, not clinical).
#include <QDoubleSpinBox>
#include <QPushButton>

#include "Commands/workflowsteps.h"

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

// A position button while the next step has results asks first: refused, the buttons show the position
// being edited and nothing changes; accepted, the later steps are cleaned and the position is opened.
TEST_F(PositionerViewTest, APositionChangeAsksWhileTheNextStepHasResults) {
    std::unique_ptr<Mesh> arch = archWithPalate();
    ASSERT_NE(arch, nullptr) << "the synthetic arch union failed";
    scene()->addObject3D(arch.release(), "upperArch", false, false);
    scene()->addMarker3D(kMarker, 0.2f, Qt::darkMagenta, "expRefPts", "", "", 1.0f)->setVisible(false);
    const point screws[2] = {{-10, -9, -15}, {10, -9, -15}};
    for (int n = 0; n < 2; ++n) {
        Mesh* m = octahedron(screws[n], 0.5f);
        m->setFrame(screws[n], screws[n], point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        scene()->addObject3D(m, QString("screw_%1").arg(n), false, false);
    }
    Wizard& wizard = *window->getWizard();
    wizard.setScheme(36);
    const int step = int(wizard.variableStepKinds().indexOf(StepKind::Expander)) + 1;
    ASSERT_GT(step, 0);
    ASSERT_EQ(wizard.variableStepKinds().value(step), StepKind::Bands) << "the bands follow the expander";
    auto* positioner = qobject_cast<CmdRPEPositioner*>(wizard.stepCommand(step));
    ASSERT_NE(positioner, nullptr);
    QStringList asked;
    bool answer = false;
    positioner->setConfirmation([&](const QString& text, const QString&) {
        asked << text;
        return answer;
    });
    wizard.goToStep(step);
    settle();
    ASSERT_NE(positioner->editedExpander(), nullptr);
    ASSERT_EQ(positioner->position(), 4);
    // The band step has results.
    scene()->addObject3D(octahedron({0, 0, -30}, 1), "band_0", false, false);
    ASSERT_TRUE(wizard.isNextStepCompleted());

    Ui_MainWindow& ui = *window->getUi();
    ui.pbLeftRPE->click();
    EXPECT_EQ(asked, QStringList{"Redefine the expander?"});
    EXPECT_TRUE(ui.pbRightRPE->isChecked());
    EXPECT_FALSE(ui.pbLeftRPE->isChecked());
    EXPECT_EQ(positioner->position(), 4);
    EXPECT_NE(positioner->editedExpander(), nullptr);
    EXPECT_EQ(positioner->findExpanderObject(4), nullptr) << "nothing finished";
    EXPECT_NE(scene()->getObject3D("band_0"), nullptr);

    answer = true;
    asked.clear();
    ui.pbLeftRPE->click();
    EXPECT_EQ(asked.value(0), "Redefine the expander?");
    EXPECT_EQ(positioner->position(), 3);
    EXPECT_TRUE(ui.pbLeftRPE->isChecked());
    EXPECT_NE(positioner->findExpanderObject(4), nullptr);
    EXPECT_NE(positioner->editedExpander(), nullptr);
    EXPECT_EQ(scene()->getObject3D("band_0"), nullptr) << "the later step's results are cleaned";
}
