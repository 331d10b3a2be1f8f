// The command base: what it collects, how its action and button start it, what its workflow operations
// answer and write, and the rotation-centre command.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/cmdrotationcenter.h"
#include "command_test_support.h"

namespace {

// The collaborators are reached through the window given as last argument, so the pointers are
// compared with the fixture's own objects and with what the scene hands out.
TEST_F(CommandTest, CollectsWhatItNeedsOnceAndStartsIdle) {
    ProbeCommand command(nullptr, nullptr, false, 9, 0, &window);
    EXPECT_EQ(command.scene, &scene);
    EXPECT_EQ(command.wizard, &wizard);
    EXPECT_EQ(command.ui, &ui);
    EXPECT_EQ(command.treeViewFrame, scene.getTreeViewFrame());
    EXPECT_EQ(command.helpOnScene, scene.getHelpOnScene());
    EXPECT_NE(command.helpOnScene, nullptr);
    EXPECT_EQ(command.codeA, 9);
    EXPECT_EQ(command.codeB, 0);
    EXPECT_EQ(command.auxIndex, -1);
    EXPECT_FALSE(command.started);
    EXPECT_EQ(command.parent(), nullptr);

    // With a null window there is nothing to collect from: construction has to succeed and leave
    // these pointers null.
    ProbeCommand orphan(nullptr, nullptr, false, 1, 2, nullptr);
    EXPECT_EQ(orphan.scene, nullptr);
    EXPECT_EQ(orphan.treeViewFrame, nullptr);
}

TEST_F(CommandTest, ActionAndButtonStartTheCommandByTheirKind) {
    struct Case {
        const char* what;
        bool checkableAction;
        bool checkableArgument;
        int runs;
        QList<bool> starts;
    };
    // Each row gets two triggers and two clicks, and each of the four lands either in runs or in
    // starts. Row one: 2 + 2 runs, no starts. Row two: the triggers toggle the action on and off,
    // giving starts {true, false}, and only the two clicks count as runs. Row three swaps the
    // roles.
    const Case cases[] = {
        {"plain action, plain button", false, false, 4, {}},
        {"checkable action, plain button", true, false, 2, {true, false}},
        {"plain action, checkable command button", false, true, 2, {true, false}},
    };
    for (const Case& c : cases) {
        QAction action;
        action.setCheckable(c.checkableAction);
        QPushButton button;
        // The button is checkable in each row, so its own state can't explain the difference: the
        // constructor argument alone decides whether a click counts as a run or passes on the
        // checked state.
        button.setCheckable(true);
        ProbeCommand command(&action, &button, c.checkableArgument, 9, 0, &window);
        action.trigger();
        action.trigger();
        button.click();
        button.click();
        EXPECT_EQ(command.runs, c.runs) << c.what;
        EXPECT_EQ(command.starts, c.starts) << c.what;
    }
}

TEST_F(CommandTest, BaseAnswersAreNotDefinedNotCompletedNoPostProcessing) {
    DebugCapture capture;
    Command command(nullptr, nullptr, false, 9, 0, &window);
    EXPECT_FALSE(command.isChanged());
    EXPECT_FALSE(command.isCompleted());
    EXPECT_FALSE(command.isDefined());
    EXPECT_FALSE(command.needsPostProcessing());
    command.specialUiRefresh();
    command.cleanResults();
    command.localPrefsChanged();
    // Seven calls, five expected lines: needsPostProcessing() and localPrefsChanged() have no
    // entry. The comparison is literal and in call order, so rewording a message in the command
    // breaks this test.
    EXPECT_EQ(debugLines(), QStringList({"Check if the command has be changed",
                                         "Check if the command execution is completed:",
                                         "Check if the command definition is defined:", "special UI refresh",
                                         "Clean the results entities"}));

    ProbeCommand required(nullptr, nullptr, false, 9, 0, &window);
    required.postProcessingRequired = true;
    EXPECT_TRUE(required.needsPostProcessing());
}

TEST_F(CommandTest, PostProcessingSignalsItsEndBeforeReturning) {
    Command command(nullptr, nullptr, false, 9, 0, &window);
    int signalled = 0;
    bool returned = false;
    // The lambda runs inside postProcessing(), before its result is assigned, so returned must
    // still be false there. A signal delivered later through the event loop would leave signalled
    // at 0, as no loop runs here.
    QObject::connect(&command, &Command::completedPostProcessing, [&] {
        EXPECT_FALSE(returned);
        ++signalled;
    });
    returned = command.postProcessing();
    EXPECT_TRUE(returned);
    EXPECT_EQ(signalled, 1);
}

// Five calls leave four lines: the second initWithPreselections() is silent because started is
// already set. leaveCommand() has no such guard; it logs even on an idle command, and by clearing
// started it lets the next initialisation run again.
TEST_F(CommandTest, InitialisesOncePerStartAndLeavingAlwaysStops) {
    DebugCapture capture;
    ProbeCommand command(nullptr, nullptr, false, 9, 0, &window);
    command.leaveCommand();
    EXPECT_FALSE(command.started);
    command.initWithPreselections();
    command.initWithPreselections();
    EXPECT_TRUE(command.started);
    command.leaveCommand();
    EXPECT_FALSE(command.started);
    command.initWithPreselections();
    EXPECT_EQ(debugLines(), QStringList({"Leave the command", "Initialize the command with preselections",
                                         "Leave the command", "Initialize the command with preselections"}));
}

TEST_F(CommandTest, SetEnabledReachesWhatIsBound) {
    QAction action;
    QPushButton button;
    Command both(&action, &button, false, 9, 0, &window);
    both.setEnabled(false);
    EXPECT_FALSE(action.isEnabled());
    EXPECT_FALSE(button.isEnabled());
    both.setEnabled(true);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_TRUE(button.isEnabled());

    Command neither(nullptr, nullptr, false, 9, 0, &window);
    neither.setEnabled(false);  // nothing bound, nothing to do
}

TEST_F(CommandTest, RunsDirectlyAndAfterACompletionCalledWithoutWaiting) {
    ProbeCommand command(nullptr, nullptr, false, 9, 0, &window);
    command.pre_runCommand();
    EXPECT_EQ(command.runs, 1);
    // The completion path ends in the same run as the direct one and does so before returning; no
    // event loop turns between the call and the check.
    command.pre_runCompleted();
    EXPECT_EQ(command.runs, 2);
}

TEST_F(CommandTest, BindingsOutliveNeitherSide) {
    auto action = std::make_unique<QAction>();
    auto command = std::make_unique<ProbeCommand>(action.get(), nullptr, false, 9, 0, &window);
    command.reset();
    action->trigger();  // the connection went with the command
    command = std::make_unique<ProbeCommand>(action.get(), nullptr, false, 9, 0, &window);
    // Now the action dies first. The command is destroyed at the end of the test, so its
    // destructor must cope with an action that is already gone.
    action.reset();
    EXPECT_EQ(command->runs, 0);
}

class RotationCenterTest : public CommandTest {
protected:
    // Declared before the command, so it is destroyed after it: members go in reverse order.
    QAction action{"Rotation center"};
    std::unique_ptr<CmdRotationCenter> command;

    void SetUp() override {
        command = std::make_unique<CmdRotationCenter>(&action, nullptr, false, 9, 0, &window);
    }
    // Finds the scene's first message item by its dynamic type, or null if there is none. The
    // scene's item is returned, not a copy, so visibility can be read again after each step.
    MessageOnScene* messageItem() {
        for (QGraphicsItem* item : scene.items())
            if (auto* message = dynamic_cast<MessageOnScene*>(item)) return message;
        return nullptr;
    }
};

TEST_F(RotationCenterTest, EmptySceneOnlySaysSo) {
    int finished = 0;
    QObject::connect(&scene, &CustomOpenGLScene::overcommandFinished, [&] { ++finished; });
    ASSERT_NE(messageItem(), nullptr);
    EXPECT_FALSE(messageItem()->isVisible());
    // On an empty scene startRotationCenterPick() emits overcommandFinished at once, as the last
    // test shows. A count of 0 here therefore means that the command stopped before that call, and
    // the pages stay enabled because no end of a pick would come to enable them again.
    action.trigger();
    EXPECT_TRUE(pages.isEnabled());
    EXPECT_TRUE(messageItem()->isVisible());
    EXPECT_EQ(finished, 0) << "no pick was started";
    EXPECT_FALSE(command->isDefined());
    EXPECT_FALSE(command->needsPostProcessing());
}

TEST_F(RotationCenterTest, HiddenObjectsCountAndTheEndOfThePickEnablesThePages) {
    // The only object is hidden, yet the scene doesn't count as empty: the pick starts and locks
    // the pages.
    add("upperArch")->setVisible(false);
    action.trigger();
    EXPECT_FALSE(pages.isEnabled());
    EXPECT_TRUE(messageItem()->isVisible()) << "the pick prompt";
    emit scene.overcommandFinished();
    EXPECT_TRUE(pages.isEnabled());
    // The pages are locked by hand, as another command might do. The command must have dropped its
    // connection after the first signal, or this second one would unlock them.
    pages.setEnabled(false);
    emit scene.overcommandFinished();
    EXPECT_FALSE(pages.isEnabled()) << "a later pick of someone else's is not this command's";
}

// The scene's side of the pick, which the view's own rotation-centre button uses without any test.
TEST_F(CommandTest, ScenePickOnAnEmptySceneEndsAtOnceAndMessagesOnlyWhenAsked) {
    int finished = 0;
    QObject::connect(&scene, &CustomOpenGLScene::overcommandFinished, [&] { ++finished; });
    MessageOnScene* message = nullptr;
    for (QGraphicsItem* item : scene.items())
        if (auto* m = dynamic_cast<MessageOnScene*>(item)) message = m;
    ASSERT_NE(message, nullptr);

    // Checked before the pick, since the pick on the empty scene makes the same message item
    // visible.
    scene.showMessageIf("Not now", false);
    EXPECT_FALSE(message->isVisible());
    scene.startRotationCenterPick();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(message->isVisible());

    // With one object present the pick stays open, so the count keeps the 1 from the empty scene.
    add("upperArch");
    scene.startRotationCenterPick();
    EXPECT_EQ(finished, 1) << "waits for the pick";
}

}  // namespace
