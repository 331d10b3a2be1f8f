// The visibility panel's annotation toggle on a scene with real annotation lines and labels, which make
// GPU data when they are built.
#include <gtest/gtest.h>

#include <QToolButton>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/treeviewframe.h"
#include "gl_test_support.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

class TreeViewAnnotationsTest : public ::testing::Test {
protected:
    // The order is fixed: the view must be shown and have a valid context before lines and labels
    // are added, because these make GPU data when built. If the wait fails, the assertion leaves
    // the pointers null and the test body does not run.
    void SetUp() override {
        view.resize(160, 120);
        view.show();
        ASSERT_TRUE(waitUntilValid(&view));
        scene = std::make_unique<TestScene>(&view);
        panel = scene->getTreeViewFrame();
        toggle = panel->findChild<QToolButton*>("tbToggleAnnotations");
        // The "Note" names mark this line and label as annotations; the tooth pair below differs
        // in name and must stay untouched by the toggle.
        noteAxis = scene->addAxis3D(point(0, 0, 0), point(0, 0, 1), 4, Qt::red, 2, "NoteAxis_0");
        noteLabel = scene->addLabel3D(point(0, 0, 4), "Check the band", "NoteLabel_0", Qt::black, Qt::white);
        otherAxis = scene->addAxis3D(point(0, 0, 0), point(1, 0, 0), 4, Qt::blue, 2, "toothAxis_11");
        otherLabel = scene->addLabel3D(point(1, 0, 0), "11", "toothLabel_11", Qt::black, Qt::white);
    }
    // Runs even after a failed SetUp, when scene is still null and the reset does nothing.
    void TearDown() override { scene.reset(); }

    // Not the opposite of notesHidden: if just the line or just the label is visible, both return
    // false and the test fails either way.
    bool notesShown() const { return noteAxis->isVisible() && noteLabel->isVisible(); }
    bool notesHidden() const { return !noteAxis->isVisible() && !noteLabel->isVisible(); }

    glWidget view;
    std::unique_ptr<TestScene> scene;
    TreeViewFrame* panel = nullptr;
    QToolButton* toggle = nullptr;
    Axis3D* noteAxis = nullptr;
    Label3D* noteLabel = nullptr;
    Axis3D* otherAxis = nullptr;
    Label3D* otherLabel = nullptr;
};

TEST_F(TreeViewAnnotationsTest, ToggleHidesAndShowsOnlyTheAnnotations) {
    toggle->setChecked(false);
    EXPECT_TRUE(notesHidden());
    EXPECT_TRUE(otherAxis->isVisible());
    EXPECT_TRUE(otherLabel->isVisible());
    toggle->setChecked(true);
    EXPECT_TRUE(notesShown());
}

TEST_F(TreeViewAnnotationsTest, EditingShowsHiddenAnnotationsAndDisablingHidesThem) {
    toggle->setChecked(false);
    panel->onEditAnnotations(true);
    EXPECT_TRUE(notesShown());
    EXPECT_TRUE(toggle->isChecked());
    panel->onEditAnnotations(false);
    panel->setAnnotationsEnabled(false);
    EXPECT_TRUE(notesHidden());
    EXPECT_TRUE(otherAxis->isVisible());
}

TEST_F(TreeViewAnnotationsTest, ACheckedToggleShowsWhatAnEditorHid) {
    panel->setAnnotationsEnabled(false);
    ASSERT_TRUE(notesHidden());
    // The toggle is already checked at this point, so the notes must be shown by the call itself
    // and not by a change of the button.
    panel->setToggleAnnotationsEnabled(true, true);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(notesShown());
    // Only enabling it again leaves what is shown alone.
    toggle->setChecked(false);
    // With false as the second flag the button stays unchecked and the notes stay hidden.
    panel->setToggleAnnotationsEnabled(true, false);
    EXPECT_TRUE(notesHidden());
}

}  // namespace
