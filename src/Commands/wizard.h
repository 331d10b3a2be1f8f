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
// variable part that is cleared whenever the scheme changes.
//
// The workflow set up here is the review workflow: one step "Project\nreview" served by the annotations
// command.
//
// The Wizard owns its step commands and the notes. GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "Commands/projectnotes.h"
#include "Commands/schemes.h"
#include "Commands/wizardlocalprefs.h"
#include "documents/frolixdata.h"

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

    // The review workflow: the annotations command as the only step; the main window calls it once,
    // right after construction.
    void initReviewWorkflow();
    // Appends a step command and connects its signals; the Wizard owns it from now on.
    void addCommand(Command* command);
    // A checkable step button in the fixed or the variable part of the bar; a click reports `number`.
    // A text holding "Frolix" makes the order button: no number icon, no border.
    QAbstractButton* makeStepButton(QString text, int number, bool fixed);
    // Removes and deletes every button of the variable part.
    void clearStepBar();

    // -1 while the current step is -1 restarts at the resume point. A target outside the steps is ignored.
    void goToStep(int target);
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
    int stepCount() const { return int(stepOrder.size()); }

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
    // cleanResults() on every later step, then the refreshes.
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
    // The tests lay out workflows of several steps, which no scheme of this program builds.
    friend class WizardStepsAccess;

    // The command of step `step`, or null when there is no such step.
    Command* stepCommand(int step) const;
    bool stepCompleted(int step) const;
    bool stepDefined(int step) const;
    void initStep(int step);

    MainWindow* mainWindow = nullptr;
    Ui_MainWindow* ui = nullptr;
    QSignalMapper* stepMapper = nullptr;
    QList<Command*> commands;
    QList<QAbstractButton*> stepButtons;
    bool frolixNotificationPending = false;
    QList<int> stepOrder;
    int currentStep = 0;
    // Set while the move that a finished post-processing asks for runs: that move must not start the
    // post-processing again, or a command that stays "not completed" would loop for ever.
    bool advancingAfterPostProcessing = false;
};
