// The workflow of the open project: its scheme, its ordered steps (each served by a command), the current
// step, the numbered step bar with the previous and next buttons, the progress indicator, the project's
// local build parameters, its notes and its order record. The main window creates one and keeps it for
// its whole life.
//
// Steps: stepOrder holds, per step, the index in `commands` of the command that serves it; stepButtons
// holds one button per step in the same order (button i, number i + 1, stands for step i). A step may be
// chosen only when every earlier step reports completed. Moving forward from a defined, not yet completed
// step whose command needs post-processing starts that post-processing instead; the command's
// completedPostProcessing() then makes the move. A reopened project resumes after the unbroken run of
// completed steps (setWizardScheme).
//
// The step bar has a fixed part, whose buttons stay for the window's life (the review step), and a
// variable part that is remade whenever the scheme changes.
//
// Steps: step 0 is the review, "Project\nreview", served by the annotations command (always completed).
// The variable part follows: "Workflow", served by the workflow choice (made once, kept for the window's
// life), then the scheme's design steps (workflowsteps.h), one numbered button each. setScheme,
// setWizardScheme and reset remake the variable part: the current step is left first when its command
// goes, the old list's commands are deleted (the workflow choice has removed their elements before it
// changes the scheme) and the new list's made; the review and the workflow choice stay, and a current
// one stays current. No scheme (-1) gives [review, workflow].
//
// The Wizard owns its step commands and the notes, but not the main window's bracket command, which
// serves the bracket step of the bonding workflows and also runs from the review. GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <utility>

#include "Commands/projectnotes.h"
#include "Commands/schemes.h"
#include "Commands/wizardlocalprefs.h"
#include "Commands/workflowsteps.h"
#include "documents/frolixdata.h"

class CmdWizardChoice;
class Command;
class MainWindow;
class QAbstractButton;
class QSignalMapper;
class Ui_MainWindow;

class Wizard : public QObject, public WorkflowScheme, public WizardLocalPrefs, public WizardProjectData {
    Q_OBJECT

public:
    explicit Wizard(MainWindow* mainWindow);
    ~Wizard() override;

    // The review step and the workflow step, no scheme, the review current; the main window calls it
    // once, right after construction.
    void initReviewWorkflow();
    // Appends a step command and connects its signals; the Wizard owns it from now on (a registration
    // that borrows the main window's command excepted).
    void addCommand(Command* command);
    // A checkable step button in the fixed or the variable part of the bar; a click reports `number`.
    // A text holding "Frolix" makes the order button: no number icon, no border.
    QAbstractButton* makeStepButton(QString text, int number, bool fixed);
    // Removes and deletes every button of the variable part.
    void clearStepBar();

    // -1 while the current step is -1 restarts at the resume point. A target outside the steps is ignored.
    void goToStep(int target);
    // The scheme's steps replace the old ones; the current step stays, unless its command went with the
    // old steps: then it was left and the workflow choice is current and initialised.
    void setScheme(int id);
    // No scheme, no order, first step, whose command is initialised.
    void reset();
    void initCurrentStep();
    void leaveCurrentStep();
    // specialUiRefresh() on the command at `index` of `commands` (a command index, not a step).
    void refreshStep(int index);
    void updateBar() { onUpdateBar(); }

    int currentStepIndex() const { return currentStep; }
    // -1 when there is no current step.
    int currentCommandIndex() const;
    // Null when there is no current step.
    Command* currentCommand() const;
    // The command of step `step`, or null when there is no such step.
    Command* stepCommand(int step) const;
    int stepCount() const { return int(stepOrder.size()); }
    // The kinds of the steps after the review, in step order.
    const QList<StepKind>& variableStepKinds() const { return variableKinds; }
    // The command of the workflow step; null before initReviewWorkflow.
    CmdWizardChoice* workflowChoice() const;

    // cleanResults() on the last n steps, never on the current step or an earlier one.
    void cleanLastSteps(int n);
    // The next step's completion, or the current step's when it is the last.
    bool isNextStepCompleted() const;
    bool isLastStepCompleted() const;
    bool isAnyLaterStepCompleted() const;

    // Public for every command; the bases need them too.
    int scheme() const override { return schemeId; }
    bool undercutsCorrectionDisabled() const override { return processPrefs.undercutsCorrectionDisabled; }

signals:
    void discard_document();
    void notifyFrolixUpdate();
    // The workflow moved to another step, which has started (not on a restart or a reset).
    void stepChanged();

public slots:
    void onNext();
    void onPrev();
    void onNextButton();
    void onPrevButton();
    // `id` is the clicked button's step number.
    void onChangeStep(int id);
    void onUpdateWizardUI();
    void onUpdateBar();
    void onUpdateNextPrev();
    void onUpdateProgress();
    void onCommandHaveAddedDefintion();
    // cleanResults() on every step after the current one, then the refreshes. A step command that changes
    // while it is not current (the bracket page opened from the review) cleans only the steps after its
    // own.
    void onCommandHaveChangedDefintion();
    // The scheme of an opened project: shows the 3-D view and restarts the workflow at its resume point.
    void setWizardScheme(int type);
    void onApprove();
    void onRefuse();

    // The open command's hand-over of a loaded project.
    void onChangeLocalPrefs(ProcessPrefs prefs) { WizardLocalPrefs::onChangeLocalPrefs(prefs); }
    void onChangeFrolixData(FrolixData data) { WizardProjectData::onChangeFrolixData(data); }
    void onLoadNotes(QList<::note*> notes) { WizardProjectData::onLoadNotes(notes); }

private slots:
    void onCommandCompletedPostProcessing();

protected:
    HelpOnScene* helpOnScene() const override;
    void notifyCurrentStepOfLocalPrefs() override;
    CustomOpenGLScene* notesScene() const override;

private:
    // The tests lay out workflows of recording steps, which no scheme of this program builds.
    friend class WizardStepsAccess;

    bool stepCompleted(int step) const;
    bool stepDefined(int step) const;
    // Defined, not completed, and its command post-processes before the workflow moves on.
    bool postProcessingDue(int step) const;
    void initStep(int step);
    // The step the command serves, -1 when none.
    int stepOf(const Command* command) const;
    // The variable part for the scheme (Steps above), schemeId set; true when it left the current step.
    bool replaceSchemeSteps(int scheme);
    // The command of a registration: the kept one, the window's, or a new one; null when there is none.
    Command* stepCommandFor(const StepRegistration& step);
    bool isKept(const Command* command) const;
    bool isBorrowed(const Command* command) const;

    MainWindow* mainWindow = nullptr;
    Ui_MainWindow* ui = nullptr;
    QSignalMapper* stepMapper = nullptr;
    QList<Command*> commands;
    QList<QAbstractButton*> stepButtons;
    bool frolixNotificationPending = false;
    QList<int> stepOrder;
    int currentStep = 0;
    QAbstractButton* reviewButton = nullptr;
    QList<StepKind> variableKinds;
    // Made once and owned for the Wizard's life (StepOwner::Wizard).
    QList<std::pair<StepKind, Command*>> keptCommands;
    // The main window's, in the current list; compared, never dereferenced once the window drops them.
    QList<Command*> borrowedCommands;
    // Set while the move that a finished post-processing asks for runs: that move must not start the
    // post-processing again, or a command that stays "not completed" would loop for ever.
    bool advancingAfterPostProcessing = false;
    // Set while the post-processing of the last step, started by its next button, runs.
    bool finishingLastStep = false;
    // Set by leaveCurrentStep until a step is initialised: a scheme change then leaves nothing again.
    bool currentStepLeft = false;
};
