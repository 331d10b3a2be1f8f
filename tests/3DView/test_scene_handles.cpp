// The scene's handle layer and its messages without OpenGL: which signals registering, removing and
// moving handles emit and how often, the handle signals passed on from the controller, the message item,
// the command tip, the background colours and the light handle.
#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QLabel>
#include <cstdint>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/overlaylogframe.h"
#include "recording_handler_owner.h"
#include "scene_input_support.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// Makes the message item and the light handle reachable for the checks and changes nothing else.
class HandleScene : public TestScene {
public:
    using CustomOpenGLScene::lightHandle;
    using CustomOpenGLScene::messageItem;
    using TestScene::TestScene;
};

// No widget is shown here. The members depend on each other in the order of their declaration: the
// scene takes the view and the log listens to the scene, so they must be destroyed in the reverse
// order.
class SceneHandlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.resize(800, 600);
        model = scene.addObject3D(octahedron(point(0, 0, 0), 2.0f), "model", true, false);
        // Drops whatever adding the model has logged, so that each test counts its own signals
        // from zero.
        log.clear();
    }

    glWidget view;
    HandleScene scene{&view};
    Object3D* model = nullptr;
    SignalLog log{&scene};
};

TEST_F(SceneHandlesTest, ObjectHandleIsRegisteredUnderTheSuffixEnabledOrNot) {
    // Kind 5 puts "_TRNX" after the object's name and kind 2 below puts "_ROTXY" there.
    // Registering a handle that is not enabled still counts as a mode change.
    Handler3D* disabled = scene.addObjectHandler(model, 5, false);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->name, "model_TRNX");
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(scene.hasObjectHandlers(model));
    EXPECT_TRUE(scene.hasHandlers());
    EXPECT_EQ(log.take(), QStringList{"interactionModeChanged"});

    Handler3D* enabled = scene.addObjectHandler(model, 2, true);
    EXPECT_EQ(enabled->name, "model_ROTXY");
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_TRUE(disabled->isEnabled()) << "enabling works on all handles of the object";
    EXPECT_EQ(scene.handlers3D.size(), 2u);

    // The log was not emptied after the second handle was added, so the list checked next covers
    // both that addition and this removal.
    scene.removeObjectHandlers(model);
    EXPECT_EQ(log.take(),
              (QStringList{"interactionModeChanged", "undoRedoStateChanged", "interactionModeChanged"}));
    EXPECT_FALSE(scene.hasObjectHandlers(model));
    EXPECT_FALSE(scene.hasHandlers());
    EXPECT_TRUE(scene.handlers3D.empty());
}

TEST_F(SceneHandlesTest, EditorHandlesEmitOneModeChangeEach) {
    RecordingHandlerOwner editor("ed");
    HandlerOwner* owner = &editor;
    const point o(1, 2, 3), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The owner's name leads the handle's name: "ed" and "tip" make "edtip" for kind 8. The
    // numbered form below adds the kind's suffix and three digits instead, so kind 5 and number 7
    // give "ed_TRNX007".
    Handler3D* named = scene.addEditorHandler(owner, 8, "tip", o, x, y, z, o, 1.0f, false, o);
    Handler3D* numbered = scene.addNumberedEditorHandler(owner, 5, 7, o + x, x, y, z, o, 1.0f, false, o);
    ASSERT_NE(named, nullptr);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(named->name, "edtip") << "the tooth kinds take no kind suffix for editors";
    EXPECT_EQ(numbered->name, "ed_TRNX007");
    EXPECT_TRUE(named->isEnabled() && numbered->isEnabled());
    EXPECT_EQ(log.take(), (QStringList{"interactionModeChanged", "interactionModeChanged"}));
    EXPECT_TRUE(scene.hasHandlers());

    scene.removeEditorHandler(owner, named);
    EXPECT_EQ(log.take(), QStringList{"interactionModeChanged"});
    EXPECT_EQ(scene.handlers3D.size(), 1u);
    // Drops what the owner still has, here the one numbered handle.
    scene.removeEditorHandlers(owner);
    EXPECT_EQ(log.take(), QStringList{"interactionModeChanged"});
    EXPECT_TRUE(scene.handlers3D.empty());
    EXPECT_FALSE(scene.hasHandlers());
}

TEST_F(SceneHandlesTest, MoveThatMovesNothingIsFalseAndSilent) {
    Handler3D* handle = scene.addObjectHandler(model, 5, false);
    log.clear();
    // The counter starts after the registration, so a repaint asked for there cannot be taken for
    // one from the move.
    RepaintCounter repaints(&scene);
    EXPECT_FALSE(scene.moveByHandler(handle, false, 0.0f));
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_FALSE(repaints.requested());
    // A handle that belongs to no object moves nothing either.
    RecordingHandlerOwner editor("ed");
    const point o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Handler3D* editorHandle = scene.addEditorHandler(&editor, 5, "p", o, x, y, z, o, 1, false, o);
    log.clear();
    // The distance is 1 this time, so the refusal comes from the missing object and not from a
    // zero move.
    EXPECT_FALSE(scene.moveByHandler(editorHandle, false, 1.0f));
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(SceneHandlesTest, SuccessfulMoveReportsTheObjectOnce) {
    // Registered disabled on purpose: the last check then shows that the move itself enabled the
    // handle.
    Handler3D* handle = scene.addObjectHandler(model, 5, false);
    log.clear();
    RepaintCounter repaints(&scene);
    EXPECT_TRUE(scene.moveByHandler(handle, false, 1.5f));
    EXPECT_EQ(log.take(), (QStringList{"undoRedoStateChanged", "objectChanged model"}));
    EXPECT_TRUE(repaints.requested());
    EXPECT_TRUE(handle->isEnabled()) << "the moved object's handles are enabled";
}

TEST_F(SceneHandlesTest, ControllerSignalsPassThroughUnchanged) {
    scene.notifyHandlerSelected(5);
    scene.notifyHandlerTranslation(6, 2.5f);
    scene.notifyHandlerRotation(3, -0.25f);
    scene.notifyHandlerMovement(14, point(1, -2, 3));
    // A shift by (4, 0, 0) appears in the log as the single number 4.
    scene.notifyHandlerTransform(meshkernel::xform::trans(4, 0, 0));
    scene.notifyHandlerMovementCompleted(7);
    EXPECT_EQ(log.take(),
              (QStringList{"handlerSelected 5", "handlerTranslation 6 2.5", "handlerRotation 3 -0.25",
                           "handlerMovement 14 1 -2 3", "handlerTransform 4", "handlerMovementCompleted 7"}));
}

TEST_F(SceneHandlesTest, DeletingAllHandlersEmptiesTheListAndRepaints) {
    scene.addHandler3D(5, point(0, 0, 0), 1, Qt::red, "a", 0);
    scene.addHandler3D(6, point(1, 0, 0), 1, Qt::green, "b", 0);
    // Made after both handles were added, so that it sees the request of the deletion alone.
    RepaintCounter repaints(&scene);
    scene.deleteAllHandlers();
    EXPECT_TRUE(scene.handlers3D.empty());
    EXPECT_TRUE(repaints.requested());
}

// --- messages ---

TEST_F(SceneHandlesTest, MessageShownOnlyWhenAskedAndKeptOtherwise) {
    MessageOnScene* item = scene.messageItem;
    scene.showMessage("first");
    EXPECT_TRUE(item->isVisible());
    // A false condition leaves the box as it is, whatever that is: still visible here, still
    // hidden for the third message.
    scene.showMessageIf("second", false);
    EXPECT_TRUE(item->isVisible()) << "the old message stays";
    scene.hideMessage();
    EXPECT_FALSE(item->isVisible());
    scene.showMessageIf("third", false);
    EXPECT_FALSE(item->isVisible());
    scene.showMessageIf("fourth", true);
    EXPECT_TRUE(item->isVisible());
    scene.updateMessage(QString());
    EXPECT_FALSE(item->isVisible()) << "an empty update hides the box";
}

TEST_F(SceneHandlesTest, CommandTipShowsAndClears) {
    auto* label = scene.getOverlayLogFrame()->findChild<QLabel*>("lbMessage");
    // The label is looked up by its object name; should that change, the test stops here instead
    // of reading through a null pointer.
    ASSERT_NE(label, nullptr);
    scene.showCommandTip("Pick the first point");
    EXPECT_EQ(label->text(), "Pick the first point");
    scene.hideCommandTip();
    EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(SceneHandlesTest, BackgroundColoursRepaintEvenWhenUnchanged) {
    // The requests for a repaint are what counts here; the colours are not read back.
    RepaintCounter repaints(&scene);
    scene.setBackgroundColorUpper(QColor(241, 241, 241));
    EXPECT_TRUE(repaints.requested());
    scene.setBackgroundColorLower(QColor(10, 20, 30));
    EXPECT_TRUE(repaints.requested());
}

TEST_F(SceneHandlesTest, LightHandleShowsWhereTheLastResizePutIt) {
    // The handle is expected at half the new width and a third of the new height, 600 / 2 = 300
    // and 300 / 3 = 100. The size differs from the one in SetUp, so a position left over from
    // there would not pass.
    scene.resize(600, 300);
    RepaintCounter repaints(&scene);
    scene.editLight(true);
    EXPECT_TRUE(scene.lightHandle->isVisible());
    EXPECT_EQ(scene.lightHandle->pos(), QPointF(300, 100));
    EXPECT_TRUE(repaints.requested());
    scene.editLight(false);
    EXPECT_FALSE(scene.lightHandle->isVisible());
}

}  // namespace
