// The workflow's step engine on the real main window: the review and workflow steps it sets up, the step
// buttons, and, on workflows of several recording steps, resuming, moving, post-processing, the step bar, the
// progress indicator and the completion queries.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QToolButton>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/helponscene.h"
#include "Commands/cmdannotations.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/wizard.h"
#include "command_test_support.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "wizard_steps_access.h"

namespace {

// A step that reports what the engine does to it and answers its queries from plain flags.
class FakeStep : public Command {
public:
    // The log is held by pointer and shared by the steps of a test, so their entries land in one
    // list in the order of the calls. That is how the tests see that one step is left before
    // another starts.
    FakeStep(QString name, MainWindow* window, QStringList* log)
        : Command(nullptr, nullptr, false, 9, 0, window), name(std::move(name)), log(log) {}

    bool isCompleted() override { return completed; }
    bool isDefined() override { return defined; }
    bool needsPostProcessing() override { return post; }
    // With finishesAtOnce the signal is emitted inside this call, so the engine handles the end of
    // the post-processing before it sees the return value. The completed flag is left alone here;
    // a test that wants the step completed sets it itself.
    bool postProcessing() override {
        *log << name + ".post";
        if (finishesAtOnce) emit completedPostProcessing();
        return postStarts;
    }
    void initWithPreselections() override { *log << name + ".init"; }
    void leaveCommand() override { *log << name + ".leave"; }
    // What a real step does: its results, and with them its completion, are gone.
    void cleanResults() override {
        *log << name + ".clean";
        completed = false;
    }
    void specialUiRefresh() override { *log << name + ".refresh"; }
    void localPrefsChanged() override { *log << name + ".prefs"; }

    QString name;
    QStringList* log;
    bool completed = false;
    bool defined = false;
    bool post = false;
    // What postProcessing returns: true means it was started and its end is reported by signal,
    // false that nothing was started and the engine need not wait.
    bool postStarts = true;
    bool finishesAtOnce = false;
};

// QIcon has no equality comparison, so icons are compared by the pixels they draw at the step
// buttons' icon size.
QImage iconImage(const QIcon& icon, QIcon::Mode mode, QIcon::State state) {
    return icon.pixmap(QSize(20, 24), mode, state).toImage();
}

// The file goes through QIcon as well, so it is scaled the same way as a button's icon and the two
// images can be equal pixel by pixel.
QImage fileImage(const QString& path) {
    return QIcon(path).pixmap(QSize(20, 24)).toImage();
}

class WizardTest : public MainWindowTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }

    // Steps A, B, C... from a pattern, one letter per step: 'C' completed and defined, 'D' defined only,
    // '.' neither. The workflow starts on the first step; the log is empty.
    QList<FakeStep*> lay(const QString& pattern) {
        // In "CD." step A is completed and defined, B is defined only and C is neither. The list
        // index, the letter and the step index agree, so steps[1] is B and logs as "B.something".
        QList<FakeStep*> steps;
        QList<Command*> commands;
        for (int i = 0; i < pattern.size(); ++i) {
            auto* step = new FakeStep(QString(QChar('A' + i)), window.get(), &log);
            step->completed = pattern[i] == 'C';
            // Anything but '.' counts as defined, so a completed step is also a defined one unless
            // a test changes the flags afterwards.
            step->defined = pattern[i] != '.';
            steps << step;
            commands << step;
        }
        WizardStepsAccess::lay(wizard(), commands);
        // Whatever the engine called on the steps while they were laid is dropped, so a test's log
        // begins with its own first action.
        log.clear();
        return steps;
    }
    QList<QAbstractButton*> buttons() { return WizardStepsAccess::buttons(wizard()); }
    QList<bool> enabled() {
        QList<bool> states;
        for (QAbstractButton* b : buttons())
            states << b->isEnabled();
        return states;
    }
    QList<bool> checked() {
        QList<bool> states;
        for (QAbstractButton* b : buttons())
            states << b->isChecked();
        return states;
    }
    // Where the indicator is going: its animations are run to their end.
    double progress() {
        // The indicator moves by animation, so its value read right after a change could still be
        // the old one. Setting each animation's time to its total duration applies the end value
        // without waiting for the event loop.
        for (auto* animation : window->findChildren<QPropertyAnimation*>())
            if (animation->targetObject() == ui().qrpProgress)
                animation->setCurrentTime(animation->totalDuration());
        return ui().qrpProgress->value();
    }

    QStringList log;
};

TEST_F(WizardTest, TheReviewIsTheFixedFirstStepAndTheWorkflowStepFollowsIt) {
    ASSERT_EQ(ui().wizardframeFixedHL->count(), 1);
    ASSERT_EQ(ui().wizardframeVariableHL->count(), 1);
    auto* review = qobject_cast<QToolButton*>(ui().wizardframeFixedHL->itemAt(0)->widget());
    auto* workflow = qobject_cast<QToolButton*>(ui().wizardframeVariableHL->itemAt(0)->widget());
    ASSERT_NE(review, nullptr);
    ASSERT_NE(workflow, nullptr);
    // The position in this list is the step index: the review is 0 and the workflow step 1,
    // although their buttons sit in two different layouts.
    EXPECT_EQ(WizardStepsAccess::buttons(wizard()), QList<QAbstractButton*>({review, workflow}));
    EXPECT_EQ(review->text(), "Project\nreview");
    EXPECT_TRUE(review->isCheckable());
    EXPECT_TRUE(review->isChecked()) << "the current step";
    EXPECT_TRUE(review->isEnabled());
    // The pictures count from 1 and the step indexes from 0, so step 0 shows 1.png.
    EXPECT_EQ(iconImage(review->icon(), QIcon::Normal, QIcon::Off),
              fileImage(":/numbers/Resources/numbers/1.png"));
    EXPECT_EQ(workflow->text(), "Workflow");
    EXPECT_FALSE(workflow->isChecked());
    EXPECT_TRUE(workflow->isEnabled()) << "the review is always completed";
    EXPECT_EQ(iconImage(workflow->icon(), QIcon::Normal, QIcon::Off),
              fileImage(":/numbers/Resources/numbers/2.png"));

    EXPECT_EQ(wizard().scheme(), -1);
    EXPECT_EQ(wizard().stepCount(), 2);
    EXPECT_EQ(wizard().currentStepIndex(), 0);
    EXPECT_EQ(wizard().currentCommandIndex(), 0);
    EXPECT_NE(qobject_cast<CmdAnnotations*>(wizard().currentCommand()), nullptr);
    EXPECT_EQ(wizard().stepCommand(1), static_cast<Command*>(wizard().workflowChoice()));
    EXPECT_FALSE(ui().tbPrev->isEnabled());
    EXPECT_TRUE(ui().tbNext->isEnabled()) << "the review is defined and the workflow step follows";
    // The review counts as completed and the last step never counts.
    EXPECT_EQ(progress(), 100.0);

    // Choosing the current step again only refreshes: the command is neither left nor started.
    DebugCapture capture;
    review->click();
    // Outside an exclusive group, a click on a checked button unchecks it, so the refresh has to
    // check it again for the bar to keep showing the current step.
    EXPECT_TRUE(review->isChecked());
    EXPECT_EQ(wizard().currentStepIndex(), 0);
    EXPECT_FALSE(debugLines().contains("Leave the command"));
}

TEST_F(WizardTest, StepButtonsCarryTheirNumberOrAreTheBorderlessOrderButton) {
    struct Case {
        const char* text;
        int number;
        bool fixed;
        bool numbered;
    };
    const Case cases[] = {
        {"Bands", 3, true, true},
        {"Arms", 12, false, true},
        {"Frolix\nTry Frolix!", 7, false, false},
    };
    for (const Case& c : cases) {
        QHBoxLayout* part = c.fixed ? ui().wizardframeFixedHL : ui().wizardframeVariableHL;
        // The count before the call is the index the new button must get, which shows that it is
        // appended behind the existing ones.
        const int before = part->count();
        auto* button = qobject_cast<QToolButton*>(wizard().makeStepButton(c.text, c.number, c.fixed));
        ASSERT_NE(button, nullptr) << c.text;
        ASSERT_EQ(part->count(), before + 1) << c.text;
        EXPECT_EQ(part->itemAt(before)->widget(), button) << c.text;
        EXPECT_EQ(button->text(), c.text);
        EXPECT_TRUE(button->isCheckable()) << c.text;
        EXPECT_FALSE(button->isChecked()) << c.text;
        EXPECT_EQ(button->maximumHeight(), 55) << c.text;
        // The button without a number ignores the 7 it is given: it has no icon, and its minimum
        // size is not the one checked below, hence the early continue.
        if (!c.numbered) {
            // Its own style sheet polishes it as soon as it joins the bar, and the bar's QToolButton rule
            // then sets the minimum size (as it does for every step button once shown).
            EXPECT_TRUE(button->icon().isNull()) << c.text;
            EXPECT_EQ(button->styleSheet(), "QToolButton { border: none; }");
            continue;
        }
        EXPECT_TRUE(button->styleSheet().isEmpty()) << c.text;
        EXPECT_EQ(button->minimumSize(), QSize(116, 40)) << c.text;
        EXPECT_EQ(button->iconSize(), QSize(20, 24)) << c.text;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << c.text;
        // Number 12 leads to 12.png and 12_disabled.png, so a new step number needs both pictures
        // among the resources.
        const QString stem = QString(":/numbers/Resources/numbers/%1").arg(c.number);
        const QImage plain = fileImage(stem + ".png");
        const QImage disabled = fileImage(stem + "_disabled.png");
        // Two missing pictures would both give null images and compare equal. This check and the
        // two after it make sure that the comparisons below can fail.
        ASSERT_FALSE(plain.isNull()) << c.text;
        EXPECT_NE(plain, disabled) << c.text;
        EXPECT_NE(plain, fileImage(":/numbers/Resources/numbers/1.png")) << c.text;
        EXPECT_EQ(iconImage(button->icon(), QIcon::Normal, QIcon::Off), plain) << c.text;
        EXPECT_EQ(iconImage(button->icon(), QIcon::Disabled, QIcon::Off), disabled) << c.text;
        // The disabled picture also serves the active, checked state, so it does not by itself
        // mean that the button is closed.
        EXPECT_EQ(iconImage(button->icon(), QIcon::Active, QIcon::On), disabled) << c.text;
    }
}

// The walk takes the last step of the unbroken completed run, or step 0 if there is none, and goes
// one further if the next step is defined and not the last. "CCD." runs to B and goes on to C,
// index 2. ".D.." has no run, starts from 0 and still goes on to B, index 1. In "CD" the defined
// step is the last one, so A stays.
TEST_F(WizardTest, RestartResumesAfterTheCompletedStepsAndInitialisesThatStep) {
    struct Case {
        const char* steps;
        int resumed;
    };
    const Case cases[] = {
        {"CCD.", 2},             // a defined step after the completed run
        {"CD..", 1}, {"CD", 0},  // ... unless it is the last step
        {"CC..", 1}, {"....", 0}, {".D..", 1},
        {"CCCC", 3}, {"C.C.", 0},  // the run of completed steps is broken at B
    };
    for (const Case& c : cases) {
        lay(c.steps);
        // The scheme is already -1, so the laid steps are kept and only the restart takes place.
        wizard().setWizardScheme(-1);
        EXPECT_EQ(wizard().currentStepIndex(), c.resumed) << c.steps;
        const QString resumed(QChar('A' + c.resumed));
        // A is current after laying, so it is the step left, even where the walk ends on A again:
        // it is then left and initialised anew.
        EXPECT_EQ(log, QStringList({"A.leave", resumed + ".init"})) << c.steps;
        EXPECT_TRUE(buttons()[c.resumed]->isChecked()) << c.steps;
    }
}

TEST_F(WizardTest, NextAndPreviousFollowTheCurrentStepAndItsDefinition) {
    QList<FakeStep*> steps = lay("...");
    EXPECT_FALSE(ui().tbNext->isEnabled());
    EXPECT_FALSE(ui().tbPrev->isEnabled());
    // A click on a disabled button is swallowed by Qt, so the slot is called directly to show that
    // it checks the button's state itself.
    wizard().onNextButton();
    EXPECT_TRUE(log.isEmpty()) << "a disabled next button does nothing";

    steps[0]->defined = true;
    // Setting the flag alone changes nothing on the bar; the signal is what makes the engine ask
    // the step again and enable the next button.
    emit steps[0]->definitionAdded();
    EXPECT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    EXPECT_EQ(log, QStringList({"A.leave", "B.init"}));
    EXPECT_EQ(wizard().currentStepIndex(), 1);
    EXPECT_EQ(wizard().currentCommand(), steps[1]);
    EXPECT_TRUE(ui().tbPrev->isEnabled());
    EXPECT_FALSE(ui().tbNext->isEnabled());

    steps[1]->defined = true;
    steps[2]->defined = true;
    emit steps[1]->definitionAdded();
    wizard().onNextButton();
    EXPECT_EQ(wizard().currentStepIndex(), 2);
    EXPECT_FALSE(ui().tbNext->isEnabled()) << "no step after the last";

    log.clear();
    // One move back goes through the slot and the other through a real click, so the log covers
    // both ways: C to B, then B to A.
    wizard().onPrevButton();
    ui().tbPrev->click();
    EXPECT_EQ(log, QStringList({"C.leave", "B.init", "B.leave", "A.init"}));
    EXPECT_FALSE(ui().tbPrev->isEnabled());
    log.clear();
    wizard().onPrev();
    wizard().onPrevButton();
    EXPECT_TRUE(log.isEmpty()) << "nothing before the first step";
}

// Post-processing runs only if the step needs it and is not completed. The step is left before it,
// and left again by the move that follows, which is why "A.leave" appears twice when nothing was
// started. If it was started, the step index stays at 0 until the step signals the end.
TEST_F(WizardTest, MovingForwardPostProcessesADefinedUnfinishedStepFirst) {
    struct Case {
        const char* name;
        bool completed;
        bool post;
        bool postStarts;
        QStringList log;
        int step;
    };
    const Case cases[] = {
        {"started: waits for the command", false, true, true, {"A.leave", "A.post"}, 0},
        {"not started: moves on", false, true, false, {"A.leave", "A.post", "A.leave", "B.init"}, 1},
        {"completed: no post-processing", true, true, true, {"A.leave", "B.init"}, 1},
        {"nothing to post-process", false, false, true, {"A.leave", "B.init"}, 1},
    };
    for (const Case& c : cases) {
        QList<FakeStep*> steps = lay("D.");
        steps[0]->completed = c.completed;
        steps[0]->post = c.post;
        steps[0]->postStarts = c.postStarts;
        wizard().onNext();
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(wizard().currentStepIndex(), c.step) << c.name;
    }

    // A started post-processing ends: the move happens.
    QList<FakeStep*> steps = lay("D.");
    steps[0]->post = true;
    wizard().onNext();
    steps[0]->completed = true;
    // Clearing the log here hides the first "A.leave" and "A.post", so the list below holds just
    // what the signal sets off.
    log.clear();
    emit steps[0]->completedPostProcessing();
    EXPECT_EQ(wizard().currentStepIndex(), 1);
    EXPECT_EQ(log, QStringList({"A.leave", "B.init"}));
}

TEST_F(WizardTest, PostProcessingThatEndsAtOnceMovesOnlyOnce) {
    // The step still reports "not completed" afterwards; post-processing it again would never end.
    QList<FakeStep*> steps = lay("D..");
    steps[0]->post = true;
    steps[0]->finishesAtOnce = true;
    wizard().onNext();
    EXPECT_EQ(wizard().currentStepIndex(), 1);
    EXPECT_EQ(log, QStringList({"A.leave", "A.post", "A.leave", "B.init"}));
}

TEST_F(WizardTest, PostProcessingEndingOnTheLastStepGoesNowhere) {
    QList<FakeStep*> steps = lay("CD");
    wizard().goToStep(1);
    log.clear();
    // No move is waiting when this signal comes and there is no step after B, so B is neither left
    // nor initialised again.
    emit steps[1]->completedPostProcessing();
    EXPECT_EQ(wizard().currentStepIndex(), 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(wizard().currentCommand(), steps[1]);
}

// The last step's post-processing makes the workflow's product: its next button runs it while it is due,
// and the workflow stays on the step, taken up again once the post-processing ends.
TEST_F(WizardTest, NextOnTheLastStepRunsItsDuePostProcessingAndStaysThere) {
    struct Case {
        const char* name;
        bool completed;
        bool post;
        bool postStarts;
        bool finishesAtOnce;
        bool nextEnabled;
        QStringList log;  // after the next button, and after a started post-processing ends
    };
    const Case cases[] = {
        {"started: the step comes back when it ends",
         false,
         true,
         true,
         false,
         true,
         {"B.leave", "B.post", "B.init"}},
        {"not started: the step comes back at once",
         false,
         true,
         false,
         false,
         true,
         {"B.leave", "B.post", "B.init"}},
        {"ended at once: taken up once", false, true, true, true, true, {"B.leave", "B.post", "B.init"}},
        {"completed: nothing due", true, true, true, false, false, {}},
        {"nothing to post-process", false, false, true, false, false, {}},
    };
    for (const Case& c : cases) {
        QList<FakeStep*> steps = lay("CD");
        wizard().goToStep(1);
        steps[1]->completed = c.completed;
        steps[1]->post = c.post;
        steps[1]->postStarts = c.postStarts;
        steps[1]->finishesAtOnce = c.finishesAtOnce;
        // The flags were changed behind the engine's back after the step was entered. This signal
        // makes it work out the next button again, which on the last step is enabled only while
        // post-processing is due.
        emit steps[1]->definitionAdded();
        EXPECT_EQ(ui().tbNext->isEnabled(), c.nextEnabled) << c.name;
        log.clear();
        wizard().onNextButton();
        // Only a post-processing that was started and has not ended leaves a gap in which the step
        // is left but not yet taken up again. The other cases have their full log as soon as the
        // button's slot returns.
        if (c.nextEnabled && c.postStarts && !c.finishesAtOnce) {
            EXPECT_EQ(log, QStringList({"B.leave", "B.post"})) << c.name << ": waits for the command";
            steps[1]->completed = true;
            emit steps[1]->completedPostProcessing();
        }
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(wizard().currentStepIndex(), 1) << c.name;
        // Next may stay enabled in the cases where the step still reports "not completed", since
        // its post-processing is then still due. Only a completed step must have it disabled.
        EXPECT_FALSE(ui().tbNext->isEnabled() && steps[1]->completed) << c.name << ": done, nothing due";
        // A later completion of the same step is not a move and takes nothing up again.
        log.clear();
        // The signal alone does not bring "B.init"; it does so only while the engine waits for a
        // post-processing it started from the next button.
        emit steps[1]->completedPostProcessing();
        EXPECT_TRUE(log.isEmpty()) << c.name;
    }
}

TEST_F(WizardTest, MovingBackNeverPostProcesses) {
    QList<FakeStep*> steps = lay("CD");
    wizard().goToStep(1);
    // B is not completed and its post-processing is due, the very state that would run it on a
    // move forward.
    steps[1]->post = true;
    log.clear();
    wizard().onPrev();
    EXPECT_EQ(log, QStringList({"B.leave", "A.init"}));
}

TEST_F(WizardTest, AStepButtonOpensOnlyOnceEveryEarlierStepIsCompleted) {
    QList<FakeStep*> steps = lay("CC..");
    // C's button is open because A and B are completed, though C itself is not. D's is closed
    // because C is missing.
    EXPECT_EQ(enabled(), QList<bool>({true, true, true, false}));
    EXPECT_EQ(checked(), QList<bool>({true, false, false, false}));

    int toggles = 0;
    // The move unchecks A's button. Were that reported as a toggle, code listening to the signal
    // would take the refresh for a choice by the user.
    QObject::connect(buttons()[0], &QAbstractButton::toggled, [&toggles] { ++toggles; });
    buttons()[2]->click();
    EXPECT_EQ(wizard().currentStepIndex(), 2) << "button 3 stands for step 2";
    EXPECT_EQ(checked(), QList<bool>({false, false, true, false}));
    EXPECT_EQ(toggles, 0) << "the refresh reports no toggle";

    // Completing C does not open D's button while B is no longer completed.
    steps[1]->completed = false;
    steps[2]->completed = true;
    wizard().updateBar();
    // C is the current step and completed, yet its button closes too, because only the steps
    // before it decide: B is not completed. B's own button stays open thanks to A.
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false}));
}

TEST_F(WizardTest, AChangedDefinitionCleansEveryLaterStepAndClosesTheirButtons) {
    QList<FakeStep*> steps = lay("CCC.");
    EXPECT_EQ(enabled(), QList<bool>({true, true, true, true}));
    wizard().goToStep(1);
    log.clear();
    emit steps[1]->definitionChanged();
    // The later steps are cleaned in workflow order, D included although it had no results.
    // Cleaning C takes its completion away, and that in turn closes D's button.
    EXPECT_EQ(log, QStringList({"C.clean", "D.clean"}));
    EXPECT_TRUE(steps[0]->completed);
    EXPECT_TRUE(steps[1]->completed) << "the current step keeps its results";
    EXPECT_EQ(enabled(), QList<bool>({true, true, true, false}));
}

// The value is 100 times the completed steps, divided by the number of steps without the last, in
// whole numbers. Gaps do not matter: "C.C." counts two of three and gives 66. ".C" gives 0, since
// only the last step is completed. A single step leaves nothing to divide by and must give 0.
TEST_F(WizardTest, ProgressCountsTheCompletedStepsBeforeTheLast) {
    struct Case {
        const char* steps;
        double percent;
    };
    const Case cases[] = {
        {"CC..", 66},  // 200 / 3, remainder dropped
        {"CCC.", 100}, {"CCCC", 100}, {"C.C.", 66}, {"....", 0}, {"C.", 100}, {".C", 0}, {"C", 0},
    };
    for (const Case& c : cases) {
        lay(c.steps);
        EXPECT_EQ(progress(), c.percent) << c.steps;
    }
}

TEST_F(WizardTest, CompletionQueriesAndCleaningTheLastSteps) {
    QList<FakeStep*> steps = lay("C.C.");
    EXPECT_FALSE(wizard().isNextStepCompleted());
    EXPECT_FALSE(wizard().isLastStepCompleted());
    // The next step B and the last step D are not completed, but C is: this query looks at all the
    // steps after the current one, not just its neighbour.
    EXPECT_TRUE(wizard().isAnyLaterStepCompleted());

    wizard().cleanLastSteps(2);
    EXPECT_EQ(log, QStringList({"C.clean", "D.clean"}));
    EXPECT_FALSE(wizard().isAnyLaterStepCompleted());

    wizard().goToStep(2);
    log.clear();
    // Ten is more than there are steps. From C, only D lies behind the current step, so the count
    // is cut down to one.
    wizard().cleanLastSteps(10);
    EXPECT_EQ(log, QStringList({"D.clean"})) << "never the current step or an earlier one";

    wizard().goToStep(3);
    steps[3]->completed = true;
    EXPECT_TRUE(wizard().isNextStepCompleted()) << "the last step answers for itself";
    EXPECT_TRUE(wizard().isLastStepCompleted());
    EXPECT_FALSE(wizard().isAnyLaterStepCompleted());
}

TEST_F(WizardTest, RefreshesAndPreferenceNoticesReachTheirCommands) {
    lay("C.");
    wizard().goToStep(1);
    log.clear();
    // refreshStep expects a command index and acts only if it is the current command's. The values
    // on both sides, -1 and one too many, must be ignored without an error.
    const int commandOfB = wizard().currentCommandIndex();
    wizard().refreshStep(commandOfB);
    wizard().refreshStep(-1);
    wizard().refreshStep(commandOfB + 1);
    EXPECT_EQ(log, QStringList({"B.refresh"}));

    log.clear();
    wizard().clampArmRadii();
    // The notice goes to the current command alone; A logs nothing.
    EXPECT_EQ(log, QStringList({"B.prefs"}));

    wizard().setSecurityChecksDisabled(true);
    bool shown = false;
    // The label is found by its tooltip, so changing that text breaks this search even if the
    // notice still appears.
    for (QLabel* label : scene()->getHelpOnScene()->findChildren<QLabel*>())
        shown = shown || label->toolTip() == "Security checks disabled!";
    EXPECT_TRUE(shown);
}

TEST_F(WizardTest, SchemeChangesRemakeOnlyTheVariablePartOfTheBar) {
    QAbstractButton* review = WizardStepsAccess::buttons(wizard()).first();
    // QPointers turn null when their button is deleted, which is what the test watches for. The
    // review button is held by a plain pointer because it has to outlive the scheme changes.
    QPointer<QAbstractButton> workflow = WizardStepsAccess::buttons(wizard())[1];
    QPointer<QAbstractButton> extra = wizard().makeStepButton("Extra", 3, false);
    // makeStepButton puts the button into the layout but not into the engine's own list. Appending
    // it there makes it part of the bar that the scheme change must clear.
    WizardStepsAccess::appendButton(wizard(), extra);
    // The bar: the review button, then the variable part's buttons, one per step.
    const auto expectBar = [&] {
        const QList<QAbstractButton*> bar = WizardStepsAccess::buttons(wizard());
        ASSERT_EQ(bar.size(), wizard().stepCount());
        EXPECT_EQ(bar.first(), review);
        EXPECT_EQ(ui().wizardframeFixedHL->count(), 1);
        ASSERT_EQ(ui().wizardframeVariableHL->count(), wizard().stepCount() - 1);
        for (int i = 1; i < bar.size(); ++i)
            EXPECT_EQ(ui().wizardframeVariableHL->itemAt(i - 1)->widget(), bar[i]);
        EXPECT_EQ(bar[1]->text(), "Workflow");
    };

    wizard().setScheme(-1);
    EXPECT_FALSE(extra.isNull()) << "the same scheme changes nothing";

    wizard().setScheme(12);
    EXPECT_EQ(wizard().scheme(), 12);
    // No event loop runs between the change and this check, so the old buttons must be deleted at
    // once; a deferred deletion would fail here.
    EXPECT_TRUE(extra.isNull());
    EXPECT_TRUE(workflow.isNull()) << "the workflow button is remade with the part";
    expectBar();

    extra = wizard().makeStepButton("Extra", 2, false);
    WizardStepsAccess::appendButton(wizard(), extra);
    // The work area is put on another page first; otherwise finding it on page 0 afterwards would
    // prove nothing.
    ui().swWorkArea->setCurrentIndex(1);
    DebugCapture capture;
    wizard().setWizardScheme(30);
    EXPECT_EQ(wizard().scheme(), 30);
    EXPECT_TRUE(extra.isNull());
    expectBar();
    EXPECT_EQ(ui().swWorkArea->currentIndex(), 0);
    // The annotations command is left and started again on the review step.
    const qsizetype left = debugLines().indexOf("Leave Annotations");
    ASSERT_GE(left, 0);
    // The search begins at the "Leave Annotations" line, so a start logged earlier does not count
    // and the order of leaving and starting is checked.
    EXPECT_GT(debugLines().indexOf("Start Viewer", left), left);
    EXPECT_EQ(wizard().currentStepIndex(), 0);
    EXPECT_TRUE(review->isChecked());
}

TEST_F(WizardTest, ResetClearsSchemeAndOrderAndStartsTheFirstCommand) {
    lay("CC.");
    wizard().goToStep(2);
    wizard().setScheme(42);
    wizard().setOrderCode("F-1");
    wizard().setOrderStatus(4);
    wizard().setOrderPrice(120.0f);
    wizard().reset();
    EXPECT_EQ(wizard().scheme(), -1);
    EXPECT_EQ(wizard().currentStepIndex(), 0);
    // The three laid steps are gone: reset rebuilds the step list and does not merely return to
    // its beginning.
    EXPECT_EQ(wizard().stepCount(), 2) << "the review and the workflow step";
    EXPECT_NE(qobject_cast<CmdAnnotations*>(wizard().currentCommand()), nullptr);
    EXPECT_TRUE(wizard().orderCode().isEmpty());
    EXPECT_EQ(wizard().frolixData().status, -1);
    // Only the code and the status return to their unset values. Code that reads the price after a
    // reset still gets the one from the previous order.
    EXPECT_EQ(wizard().frolixData().price, 120.0f) << "the price stays";
}

TEST_F(WizardTest, ApproveAndRefuseAskForTheApprovalMail) {
    // No designer address in an empty document: each asks, and says it cannot prepare the e-mail.
    ui().tbApprove->click();
    ui().tbRefuse->click();
    // One box per button is expected. The assertion stops the test on any other number, since the
    // lines below index both entries.
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_EQ(boxes.seen[0].title, "3DTavro Viewer");
    EXPECT_EQ(boxes.seen[0].text, "Approval e-mail");
    EXPECT_EQ(boxes.seen[1].text, "Approval e-mail");
}

TEST_F(WizardTest, TheWindowsEndDeletesTheStepCommands) {
    QList<FakeStep*> steps = lay("C.");
    QPointer<FakeStep> first = steps[0];
    QPointer<FakeStep> second = steps[1];
    // The fixture's window is gone from here on, so wizard() and ui() must not be used any more,
    // and the plain pointers in steps dangle. Only the QPointers can still be asked.
    window.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

}  // namespace
