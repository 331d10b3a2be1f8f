// The tubes on the built framework, on the real main window: the pick with its vestibular test and side,
// the sculpt preferred, the second press that cancels, switching the tubes off, the moves and the removal.
// Picks are emitted scene signals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>

#include "3DObjects/ObjectTransformer.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/components.h"
#include "builders/tubemesh.h"
#include "catalogue/ringsglyphs.h"
#include "framework_command_start.h"
#include "pick_exit.h"
#include "point_checks.h"
#include "supports_fixture.h"

namespace {

using meshkernel::point;

// Two balls of radius 5 about (+-20, 0, 0): their outer sides face away from the middle plane, their
// inner sides towards it.
meshkernel::Mesh* twoBalls() {
    auto* both = new meshkernel::Mesh;
    for (float x : {-20.0f, 20.0f}) {
        meshkernel::Mesh* ball = meshkernel::MeshGenerator().sphere(64, 64);
        for (point& v : ball->vertices)
            v = point(x, 0, 0) + 5.0f * v;
        meshkernel::appendMesh(both, ball, true);
    }
    return both;
}

// The page on a shown window with the support page's fixture (its pick and navigation helpers).
class FrameworkTubesTest : public SupportsTest {
protected:
    void TearDown() override {
        if (frame) frame->leaveCommand();
        frame.reset();
        SupportsTest::TearDown();
    }
    void startFrame() {
        frame = makeAnsweredFramework(window.get(), asked, answers);
        ASSERT_NE(frame, nullptr);
        frameChanged = std::make_unique<SignalRecord<>>(frame.get(), &Command::definitionChanged);
        frame->initWithPreselections();
        settle();
    }
    Object3D* addBuiltFramework(const QString& name = "frameWork") {
        return scene()->addObject3D(twoBalls(), name, false, false);
    }
    void switchTubesOn() {
        frame->tubes()->setChecked(true);
        settle();
    }
    Object3D* tube(const char* name) { return scene()->getObject3D(name); }

    std::unique_ptr<CmdMakeOrthoFrame> frame;
    std::unique_ptr<SignalRecord<>> frameChanged;
};

TEST_F(FrameworkTubesTest, APickOnTheVestibularSidePlacesTheTubeOfThatSide) {
    addBuiltFramework();
    startFrame();
    EXPECT_TRUE(frame->tools()->isTabEnabled(3));
    EXPECT_FALSE(frame->pickTube()->isEnabled()) << "tubes off";
    switchTubesOn();
    ASSERT_TRUE(frame->pickTube()->isEnabled());
    struct Case {
        point p;
        const char* on;
        const char* placed;  // null: ignored, the pick goes on
    };
    const Case cases[] = {
        {{25, 0, 0}, "frameWork", "tube_left"}, {{-25, 0, 0}, "frameWork", "tube_right"},
        {{15, 0, 0}, "frameWork", nullptr},   // left side facing the middle
        {{-15, 0, 0}, "frameWork", nullptr},  // right side facing the middle
        {{25, 0, 0}, "upperArch", nullptr},   // not the framework
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p[0] << " on " << c.on);
        for (const char* name : {"tube_left", "tube_right"})
            scene()->removeObject3DNamed(name, false);
        const int changes = frameChanged->count();
        frame->pickTube()->click();
        EXPECT_EQ(sceneMessage(),
                  "Please select a point on the vestibular side of the framework\nwhere place the tube");
        EXPECT_TRUE(navigationLocked());
        EXPECT_FALSE(ui->frCommands_FrameWork->isEnabled());
        emit scene()->pointPickedOnObject(c.p, 0, c.on);
        if (!c.placed) {
            EXPECT_TRUE(scene()->getObjects3DContaining("tube_").isEmpty());
            EXPECT_TRUE(scene()->isPickPointMode());
            EXPECT_TRUE(navigationLocked());
            frame->pickTube()->click();  // cancel
            EXPECT_TRUE(navigationReleased());
            continue;
        }
        Object3D* t = tube(c.placed);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(scene()->getObjects3DContaining("tube_").size(), 1);
        EXPECT_EQ(t->getColor(), QColor(29, 175, 214));
        // The outer side faces straight out here: the tube stands at the point, unturned.
        QString name;
        const std::unique_ptr<meshkernel::Mesh> rest =
            tubemesh::makeTubeMesh(wizard->isUpperArchScheme(), c.p[0] < 0, true, {}, {}, 0, name);
        expectNear(t->mesh->frame_origin, rest->frame_origin + c.p, 0.05f, "origin");
        expectNear(t->mesh->frame_axis_y, rest->frame_axis_y, 0.05f, "frame y");
        EXPECT_TRUE(navigationReleased());
        EXPECT_FALSE(scene()->isPickPointMode() || scene()->isPickObjectMode());
        EXPECT_TRUE(ui->frCommands_FrameWork->isEnabled());
        EXPECT_EQ(frameChanged->count(), changes + 1);
        EXPECT_TRUE(window->isModified());
    }
}

// The sculpted framework is the one the tube is set on: a pick on the plain one's surface that the
// sculpt does not share is measured on the sculpt.
TEST_F(FrameworkTubesTest, TheSculptIsTheSurfaceThePickIsTestedOn) {
    addBuiltFramework();
    // The sculpt: the balls moved 12 outwards, so at x = +-25 it shows its inner sides.
    auto* moved = twoBalls();
    for (point& v : moved->vertices)
        v[0] += v[0] > 0 ? 12.0f : -12.0f;
    scene()->addObject3D(moved, "frameWork_refined", false, false);
    startFrame();
    switchTubesOn();
    frame->pickTube()->click();
    emit scene()->pointPickedOnObject({25, 0, 0}, 0, "frameWork");
    EXPECT_EQ(tube("tube_left"), nullptr) << "inner side of the sculpt";
    emit scene()->pointPickedOnObject({37, 0, 0}, 0, "frameWork_refined");
    EXPECT_NE(tube("tube_left"), nullptr);
}

TEST_F(FrameworkTubesTest, ASecondPressCancelsThePickAndRestoresTheTubes) {
    addBuiltFramework();
    startFrame();
    switchTubesOn();
    frame->pickTube()->click();
    emit scene()->pointPickedOnObject({25, 0, 0}, 0, "frameWork");
    ASSERT_NE(tube("tube_left"), nullptr);
    const int changes = frameChanged->count();
    frame->pickTube()->click();
    EXPECT_FLOAT_EQ(tube("tube_left")->getAlpha(), 0.2f);
    EXPECT_FALSE(frame->editLeftTube()->isEnabled()) << "locked while picking";
    frame->pickTube()->click();
    EXPECT_FLOAT_EQ(tube("tube_left")->getAlpha(), 1.0f);
    EXPECT_TRUE(navigationReleased());
    EXPECT_FALSE(scene()->isPickPointMode());
    EXPECT_TRUE(frame->editLeftTube()->isEnabled() && frame->removeTubes()->isEnabled());
    EXPECT_FALSE(frame->editRightTube()->isEnabled());
    // A pick after the cancel places nothing.
    emit scene()->pointPickedOnObject({-25, 0, 0}, 0, "frameWork");
    EXPECT_EQ(tube("tube_right"), nullptr);
    EXPECT_EQ(frameChanged->count(), changes);
}

TEST_F(FrameworkTubesTest, SwitchingTheTubesOffHidesThemAndKeepsThem) {
    addBuiltFramework();
    scene()->addObject3D(tubeMeshLeft(), "tube_left", false, false);
    startFrame();
    EXPECT_TRUE(frame->tubes()->isChecked()) << "a tube in the scene: the seats are on";
    EXPECT_TRUE(frame->editLeftTube()->isEnabled());
    frame->tubes()->setChecked(false);
    ASSERT_NE(tube("tube_left"), nullptr);
    EXPECT_FALSE(tube("tube_left")->isVisible());
    for (QPushButton* b :
         {frame->pickTube(), frame->editLeftTube(), frame->editRightTube(), frame->removeTubes()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    frame->tubes()->setChecked(true);
    EXPECT_TRUE(tube("tube_left")->isVisible());
}

TEST_F(FrameworkTubesTest, AMoveLocksTheWindowAndEndsWithTheButtonOrOnLeaving) {
    addBuiltFramework();
    scene()->addObject3D(tubeMeshLeft(), "tube_left", false, false);
    startFrame();
    frame->editLeftTube()->click();
    ASSERT_NE(frame->tubeMover(), nullptr);
    EXPECT_EQ(frame->tubeMover()->getTarget(), tube("tube_left"));
    EXPECT_TRUE(navigationLocked());
    EXPECT_FALSE(ui->pbExportFrameWork->isEnabled() || frame->pickTube()->isEnabled());
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_FALSE(frame->tools()->isTabEnabled(tab)) << tab;
    frame->editLeftTube()->click();
    EXPECT_EQ(frame->tubeMover(), nullptr);
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(ui->pbExportFrameWork->isEnabled() && frame->tools()->isTabEnabled(0));

    frame->editLeftTube()->click();
    frame->leaveCommand();
    EXPECT_EQ(frame->tubeMover(), nullptr);
    EXPECT_TRUE(navigationReleased());
}

// Escape or Cancel ends a tube's pick as the second press does, and a tube's move as its button does
// (the place reached kept), giving the window back.
TEST_F(FrameworkTubesTest, EscapeOrCancelEndsATubesPickOrMove) {
    addBuiltFramework();
    scene()->addObject3D(tubeMeshLeft(), "tube_left", false, false);
    startFrame();
    ASSERT_TRUE(activateWindow(window.get()));
    for (const bool move : {false, true})
        for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
            SCOPED_TRACE(std::string(move ? "move" : "pick") + " by " + pickExitName(way));
            (move ? frame->editLeftTube() : frame->pickTube())->click();
            ASSERT_TRUE(navigationLocked());
            ASSERT_TRUE(pickCancelShown(window.get()));
            takePickExit(window.get(), way, ui->pbExportFrameWork);
            EXPECT_TRUE(navigationReleased());
            EXPECT_FALSE(pickCancelShown(window.get()));
            EXPECT_FALSE(scene()->isPickPointMode() || scene()->isPickObjectMode());
            EXPECT_EQ(frame->tubeMover(), nullptr);
            EXPECT_FALSE(frame->editLeftTube()->isChecked());
            EXPECT_FLOAT_EQ(tube("tube_left")->getAlpha(), 1.0f);
            EXPECT_TRUE(frame->pickTube()->isEnabled() && frame->editLeftTube()->isEnabled());
            emit scene()->pointPickedOnObject({-25, 0, 0}, 0, "frameWork");
            EXPECT_EQ(tube("tube_right"), nullptr) << "a pick after the way out places nothing";
        }
}

TEST_F(FrameworkTubesTest, RemovalAsksOnlyWithTubesAndARefusalKeepsThem) {
    addBuiltFramework();
    startFrame();
    switchTubesOn();
    // None there: no question, yet the document is marked.
    frame->removeTubes()->setEnabled(true);
    frame->removeTubes()->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(window->isModified());

    scene()->addObject3D(tubeMeshLeft(), "tube_left", false, false);
    frame->editLeftTube()->setEnabled(true);
    frame->editLeftTube()->click();
    answers = {false};
    frame->removeTubes()->setEnabled(true);
    frame->removeTubes()->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Remove the tubes"));
    EXPECT_NE(tube("tube_left"), nullptr);
    EXPECT_NE(frame->tubeMover(), nullptr);
    frame->removeTubes()->click();
    EXPECT_EQ(tube("tube_left"), nullptr);
    EXPECT_EQ(frame->tubeMover(), nullptr);
    EXPECT_TRUE(navigationReleased()) << "the move's own slot closed it";
    EXPECT_FALSE(frame->editLeftTube()->isEnabled() || frame->removeTubes()->isEnabled());
}

}  // namespace
