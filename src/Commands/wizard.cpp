/*
 * Drives the project's step workflow: it builds the step list and its buttons for a scheme, moves
 * between steps and keeps the bar, progress and next and previous buttons in step with the
 * commands. Button clicks, next, previous and finished post-processing all lead to goToStep, which
 * leaves the old command, sets currentStep, refreshes the display and only then initialises the
 * new command. Scheme changes go through replaceSchemeSteps, which rebuilds the command, step and
 * button lists together so that they stay parallel. Signals from the commands come back into slots
 * here that drop outdated results and refresh. initReviewWorkflow must run first; until then a
 * scheme change only stores its number.
 */
#include "Commands/wizard.h"

#include <easylogging++.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QLayoutItem>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QToolButton>
#include <algorithm>

#include "3DView/customopenglscene.h"
#include "Commands/cmdannotations.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/command.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

// The library is static: the step numbers stay linked only when something registers them.
// Q_INIT_RESOURCE must stand outside any namespace.
static void initNumberResources() {
    // The initialiser of a function-local static runs once, so later calls for further buttons
    // cost nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(numbers);
        return true;
    }();
    Q_UNUSED(registered);
}

Wizard::Wizard(MainWindow* mainWindow)
    : QObject(nullptr),
      WizardLocalPrefs(mainWindow ? mainWindow->getPreferences() : nullptr),
      mainWindow(mainWindow),
      ui(mainWindow ? mainWindow->getUi() : nullptr) {
    // Empties whatever the form's variable layout already holds, so that the first step list
    // starts from a bare bar. Without a main window ui is null and both calls leave things as they
    // are.
    clearStepBar();
    loadLocalPrefs(false);
}

// Tears down in two passes because kept commands may also stand in the step list: the first pass
// skips them and the second deletes them, so none is deleted twice. Borrowed pointers are only
// compared, since their objects may already be gone.
Wizard::~Wizard() {
    clearStepBar();
    if (ui) {
        disconnect(ui->tbNext, &QAbstractButton::clicked, this, &Wizard::onNext);
        disconnect(ui->tbPrev, &QAbstractButton::clicked, this, &Wizard::onPrev);
    }
    // The signals are cut before the delete, so a command that emits while it is being destroyed
    // cannot reach a half-destroyed Wizard.
    const auto drop = [this](Command* command) {
        disconnect(command, &Command::definitionAdded, this, nullptr);
        disconnect(command, &Command::definitionChanged, this, nullptr);
        disconnect(command, &Command::completedPostProcessing, this, nullptr);
        delete command;
    };
    // The window deletes its own commands before the Wizard: those are not touched.
    for (Command* command : std::as_const(commands))
        if (!isKept(command) && !isBorrowed(command)) drop(command);
    for (const auto& kept : std::as_const(keptCommands))
        drop(kept.second);
    keptCommands.clear();
    borrowedCommands.clear();
    commands.clear();
    delete stepMapper;
    stepMapper = nullptr;
}

void Wizard::initReviewWorkflow() {
    // The review has to be command 0: replaceSchemeSteps returns early on an empty list, and it
    // keeps exactly the first entry when it rebuilds.
    addCommand(new CmdAnnotations(nullptr, nullptr, false, 9, 0, mainWindow));

    connect(ui->tbNext, &QAbstractButton::clicked, this, &Wizard::onNext);
    connect(ui->tbPrev, &QAbstractButton::clicked, this, &Wizard::onPrev);
    connect(ui->tbApprove, &QAbstractButton::clicked, this, &Wizard::onApprove);
    connect(ui->tbRefuse, &QAbstractButton::clicked, this, &Wizard::onRefuse);

    // Must exist before the first makeStepButton call, which wires a button's click only when the
    // mapper is there.
    stepMapper = new QSignalMapper(this);
    connect(stepMapper, &QSignalMapper::mappedInt, this, &Wizard::onChangeStep);

    reviewButton = makeStepButton(tr("Project\nreview"), 1, true);
    stepButtons.append(reviewButton);

    replaceSchemeSteps(-1);
    // replaceSchemeSteps finds no current command on this first run and so selects the workflow
    // choice; this puts the review back as the current step.
    currentStep = 0;
    onUpdateBar();
    onUpdateProgress();
    onUpdateNextPrev();
}

// Connects without checking for an earlier connection, so a command that is added again must have
// been disconnected first, as replaceSchemeSteps does; otherwise each of its signals would run its
// slot twice.
void Wizard::addCommand(Command* command) {
    connect(command, &Command::definitionAdded, this, &Wizard::onCommandHaveAddedDefintion);
    connect(command, &Command::definitionChanged, this, &Wizard::onCommandHaveChangedDefintion);
    connect(command, &Command::completedPostProcessing, this, &Wizard::onCommandCompletedPostProcessing);
    commands.append(command);
}

QAbstractButton* Wizard::makeStepButton(QString text, int number, bool fixed) {
    auto* button = new QToolButton();
    if (text.contains(QStringLiteral("Frolix"))) {
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    } else {
        initNumberResources();
        const QString plain = QStringLiteral(":/numbers/Resources/numbers/%1.png").arg(number);
        const QString disabled = QStringLiteral(":/numbers/Resources/numbers/%1_disabled.png").arg(number);
        QIcon icon;
        icon.addFile(plain, QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(disabled, QSize(), QIcon::Disabled, QIcon::Off);
        icon.addFile(disabled, QSize(), QIcon::Active, QIcon::On);
        button->setIcon(icon);
        button->setIconSize(QSize(20, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setCheckable(true);
    button->setChecked(false);
    button->setText(text);
    button->setMinimumSize(116, 40);
    button->setMaximumHeight(55);

    if (ui) (fixed ? ui->wizardframeFixedHL : ui->wizardframeVariableHL)->addWidget(button, 0);
    if (stepMapper) {
        // The overload without arguments identifies the button by its sender, so the mapping set
        // on the next line is what turns the click into a step number.
        connect(button, &QAbstractButton::clicked, stepMapper, qOverload<>(&QSignalMapper::map));
        stepMapper->setMapping(button, number);
    }
    return button;
}

void Wizard::clearStepBar() {
    orderButton = nullptr;  // goes with the bar's other buttons
    if (!ui) return;
    QHBoxLayout* layout = ui->wizardframeVariableHL;
    // takeAt(0) shifts the remaining items down, so the loop ends when the layout is empty. A
    // layout item does not own its widget, hence the two deletes. The button leaves stepButtons
    // before it is deleted, so onUpdateBar never meets a dangling pointer.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            layout->removeWidget(widget);
            stepButtons.removeAll(widget);
            delete widget;
        }
        delete item;
    }
}

// Goes from step to command through stepOrder and checks both indices, so a current step of -1 or
// a step past the end gives null. The predicates below rely on this and answer false for such a
// step.
Command* Wizard::stepCommand(int step) const {
    if (step < 0 || step >= stepOrder.size()) return nullptr;
    const int index = stepOrder[step];
    return index >= 0 && index < commands.size() ? commands[index] : nullptr;
}

bool Wizard::stepCompleted(int step) const {
    Command* command = stepCommand(step);
    return command && command->isCompleted();
}

bool Wizard::stepDefined(int step) const {
    Command* command = stepCommand(step);
    return command && command->isDefined();
}

bool Wizard::postProcessingDue(int step) const {
    Command* command = stepCommand(step);
    return command && command->isDefined() && !command->isCompleted() && command->needsPostProcessing();
}

// Also ends the "already left" state, so the next scheme change leaves this step properly again.
void Wizard::initStep(int step) {
    currentStepLeft = false;
    if (Command* command = stepCommand(step)) command->initWithPreselections();
}

// Compares pointers only, so it may be given a command that has been deleted. Null never matches
// and gives -1.
int Wizard::stepOf(const Command* command) const {
    for (int step = 0; step < stepCount(); ++step)
        if (command && stepCommand(step) == command) return step;
    return -1;
}

bool Wizard::isKept(const Command* command) const {
    return std::any_of(keptCommands.begin(), keptCommands.end(),
                       [command](const auto& kept) { return kept.second == command; });
}

bool Wizard::isBorrowed(const Command* command) const {
    return std::find(borrowedCommands.begin(), borrowedCommands.end(), command) != borrowedCommands.end();
}

CmdWizardChoice* Wizard::workflowChoice() const {
    for (const auto& kept : keptCommands)
        if (kept.first == StepKind::WorkflowChoice) return qobject_cast<CmdWizardChoice*>(kept.second);
    return nullptr;
}

// Looks among the kept commands before creating one, so a rebuilt list gets the same workflow
// choice object with its state. A borrowed command is recorded here because that record is what
// stops replaceSchemeSteps and the destructor from deleting it.
Command* Wizard::stepCommandFor(const StepRegistration& step) {
    if (step.owner == StepOwner::Wizard)
        for (const auto& kept : std::as_const(keptCommands))
            if (kept.first == step.kind) return kept.second;
    Command* command = step.create ? step.create(mainWindow) : nullptr;
    if (!command) return nullptr;
    if (step.owner == StepOwner::Wizard) keptCommands.append({step.kind, command});
    if (step.owner == StepOwner::Window) borrowedCommands.append(command);
    return command;
}

bool Wizard::replaceSchemeSteps(int scheme) {
    // Before the review step exists there is no bar to build.
    if (commands.isEmpty()) {
        schemeId = scheme;
        return false;
    }
    // The review (command 0) and the kept commands outlive every list; any other current step goes with
    // the old list and is left while the old scheme still holds.
    Command* current = currentCommand();
    // Decided before the lists change, because the kept test and the current command both depend
    // on the old state.
    const bool leaving = current && current != commands.first() && !isKept(current);
    // The window's new document leaves the step before it clears the scene: no second leave on the
    // emptied scene.
    if (leaving && !currentStepLeft) leaveCurrentStep();
    schemeId = scheme;

    clearStepBar();
    const QList<Command*> old = commands.mid(1);
    commands = commands.mid(0, 1);
    for (Command* command : old) {
        // Needed for the survivors too: a kept or borrowed command may come back through
        // addCommand below, which would connect it a second time.
        disconnect(command, nullptr, this, nullptr);
        if (!isKept(command) && !isBorrowed(command)) delete command;
    }
    borrowedCommands.clear();
    // Step 0 is served by command 0, the review. The other steps are appended behind it, so step
    // and command index grow together.
    stepOrder = {0};
    stepButtons.clear();
    if (reviewButton) stepButtons.append(reviewButton);
    variableKinds.clear();

    for (StepKind kind : stepKindsForScheme(scheme)) {
        const StepRegistration* step = stepRegistration(kind);
        Command* command = step ? stepCommandFor(*step) : nullptr;
        if (!command) {
            LOG(WARNING) << "Workflow: no command serves the step " << (step ? step->caption : "?")
                         << " of scheme " << scheme;
            continue;
        }
        // The size before addCommand is the index the new command will get. For the first variable
        // step that is 1, and stepOrder then has two entries, so its button gets number 2. A kind
        // without a command is skipped before this point and leaves no gap in the numbers.
        stepOrder.append(int(commands.size()));
        addCommand(command);
        variableKinds.append(kind);
        stepButtons.append(makeStepButton(tr(step->caption), int(stepOrder.size()), false));
        if (kind == StepKind::Order) orderButton = stepButtons.last();
    }

    // A current review or workflow choice stays current; a left step hands over to the workflow choice.
    const int kept = leaving ? -1 : stepOf(current);
    const int choice = stepOf(workflowChoice());
    currentStep = kept >= 0 ? kept : std::max(choice, 0);
    return leaving;
}

void Wizard::goToStep(int target) {
    if (currentStep == -1) {
        // Resume after the unbroken run of completed steps; a defined step right after it is taken too,
        // unless it is the last one.
        currentStep = 0;
        // With five steps, of which 0 to 2 are completed and 3 is defined, the loop stops at 2 and
        // the step taken is 3. With only four steps, 3 would be the last one and the workflow
        // would resume at 2.
        for (int step = 0; step < stepCount() && stepCompleted(step); ++step)
            currentStep = step;
        const int next = currentStep + 1;
        if (next < stepCount() - 1 && stepDefined(next)) currentStep = next;
        onUpdateWizardUI();
        initStep(currentStep);
        return;
    }
    // A click on the current step's checkable button has already unchecked it, so the refresh
    // checks it again. The command is neither left nor initialised a second time.
    if (target == currentStep) {
        onUpdateWizardUI();
        return;
    }
    // Past the last step there is nowhere to go, but a post-processing still due there runs: its results
    // are the workflow's product. The workflow stays on the step and takes it up again when it ends.
    if (target == stepCount() && !advancingAfterPostProcessing && postProcessingDue(currentStep)) {
        Command* last = stepCommand(currentStep);
        last->leaveCommand();
        // Set before postProcessing() because the command may report completion from inside that
        // call, and onCommandCompletedPostProcessing must then already know that no move follows.
        finishingLastStep = true;
        if (last->postProcessing()) return;
        finishingLastStep = false;
        onUpdateWizardUI();
        initStep(currentStep);
        return;
    }
    // A post-processing that finishes on the last step otherwise asks for a step that is not there.
    if (target < 0 || target >= stepCount()) {
        LOG(WARNING) << "Workflow: no step " << target << " to go to";
        return;
    }
    Command* current = stepCommand(currentStep);
    // The requested target is not remembered: the completion signal calls onNext, which advances
    // by one step. If the post-processing does not start, the code falls through to the plain
    // move, and leaveCommand() runs again, just as it does in the move after a completion.
    if (target > currentStep && !advancingAfterPostProcessing && postProcessingDue(currentStep)) {
        current->leaveCommand();
        // Started: the command's completedPostProcessing() makes the move.
        if (current->postProcessing()) return;
    }
    finishingLastStep = false;
    if (current) current->leaveCommand();
    // currentStep changes between leaving and initialising, so the refresh and the new command
    // already see the new position. stepChanged comes last, when the step has started.
    currentStep = target;
    onUpdateWizardUI();
    initStep(currentStep);
    emit stepChanged();
}

void Wizard::onNext() {
    goToStep(currentStep + 1);
}

void Wizard::onPrev() {
    if (currentStep > 0) goToStep(currentStep - 1);
}

// Unlike onNext, this respects the enabled state of the button, so a request from elsewhere cannot
// pass a step that is not yet defined.
void Wizard::onNextButton() {
    if (ui && ui->tbNext->isEnabled()) onNext();
}

void Wizard::onPrevButton() {
    if (ui && ui->tbPrev->isEnabled()) onPrev();
}

// Button numbers start at 1 and steps at 0: button 3 leads to step 2.
void Wizard::onChangeStep(int id) {
    goToStep(id - 1);
}

void Wizard::onCommandCompletedPostProcessing() {
    if (finishingLastStep) {
        finishingLastStep = false;
        onUpdateWizardUI();
        initStep(currentStep);
        return;
    }
    // A command may report completion from inside postProcessing(): the flag covers that move too.
    const bool previous = advancingAfterPostProcessing;
    advancingAfterPostProcessing = true;
    onNext();
    advancingAfterPostProcessing = previous;
}

void Wizard::onUpdateWizardUI() {
    onUpdateBar();
    onUpdateProgress();
    onUpdateNextPrev();
}

// Each button depends on the one before it, so the loop must run upwards. If steps 0, 1 and 3 are
// completed but 2 is not, button index 3 is disabled, and index 4 is too, although step 3 reports
// completed. The first button's enabled state is left alone.
void Wizard::onUpdateBar() {
    for (int i = 0; i < stepButtons.size(); ++i) {
        QAbstractButton* button = stepButtons[i];
        if (i > 0) button->setEnabled(stepCompleted(i - 1) && stepButtons[i - 1]->isEnabled());
        const QSignalBlocker blocker(button);
        button->setChecked(i == currentStep);
    }
}

// On the last step, next stays available only while a post-processing is due there, which is the
// case goToStep handles for a target equal to stepCount().
void Wizard::onUpdateNextPrev() {
    if (!ui) return;
    ui->tbPrev->setEnabled(currentStep > 0);
    ui->tbNext->setEnabled(stepDefined(currentStep) &&
                           (currentStep < stepCount() - 1 || postProcessingDue(currentStep)));
}

void Wizard::onUpdateProgress() {
    int value = 0;
    // Guards the division: a single step would make the divisor 0.
    if (stepCount() >= 2) {
        int completed = 0;
        // The last step is not counted, so 100 is reached once all steps before it are completed.
        // With six steps, three completed ones give 300 / 5 = 60; fractions are cut off.
        for (int step = 0; step < stepButtons.size() - 1; ++step)
            if (stepCompleted(step)) ++completed;
        value = completed * 100 / (stepCount() - 1);
    }
    if (mainWindow) mainWindow->animateProgress(float(value));
}

void Wizard::onCommandHaveAddedDefintion() {
    onUpdateWizardUI();
}

void Wizard::onCommandHaveChangedDefintion() {
    // The bracket page runs from the review too: its changes concern the steps after its own, never
    // itself or the steps before it.
    const int from = std::max(currentStep, stepOf(qobject_cast<Command*>(sender())));
    for (int step = from + 1; step < stepCount(); ++step)
        if (Command* command = stepCommand(step)) command->cleanResults();
    onUpdateWizardUI();
}

void Wizard::cleanLastSteps(int n) {
    // With seven steps, n = 3 and step 5 current, the larger of 4 and 6 is taken, so only step 6
    // is cleaned. An n above the step count is caught by the same bound.
    for (int step = std::max(stepCount() - n, currentStep + 1); step < stepCount(); ++step)
        if (Command* command = stepCommand(step)) command->cleanResults();
    onUpdateWizardUI();
}

bool Wizard::isNextStepCompleted() const {
    return stepCompleted(currentStep + 1 < stepCount() ? currentStep + 1 : currentStep);
}

bool Wizard::isLastStepCompleted() const {
    return stepCompleted(stepCount() - 1);
}

bool Wizard::isAnyLaterStepCompleted() const {
    for (int step = currentStep + 1; step < stepCount(); ++step)
        if (stepCompleted(step)) return true;
    return false;
}

void Wizard::setWizardScheme(int type) {
    if (ui) ui->swWorkArea->setCurrentIndex(0);
    // The comparison comes first, so an unchanged scheme keeps its commands and buttons. The
    // result tells whether the rebuild has covered the leave; if not, it is done on the next line,
    // so a step is not left twice.
    const bool left = type != schemeId && replaceSchemeSteps(type);
    if (!left) leaveCurrentStep();
    // Marks the position as unknown, which makes goToStep search for the resume point instead of
    // moving.
    currentStep = -1;
    goToStep(-1);
    if (frolixNotificationPending) {
        emit notifyFrolixUpdate();
        frolixNotificationPending = false;
    }
}

void Wizard::setScheme(int id) {
    // An unchanged scheme must not rebuild the list, since that would delete the design commands
    // and their results.
    if (id == schemeId) return;
    const bool left = replaceSchemeSteps(id);
    onUpdateWizardUI();
    // The left step's page is gone with it: the workflow choice takes the command column.
    if (left) initStep(currentStep);
}

// Rebuilds the list even if there was no scheme, and then overrides the step chosen by
// replaceSchemeSteps, so the review is current afterwards.
void Wizard::reset() {
    replaceSchemeSteps(-1);
    clearOrderFields();
    currentStep = 0;
    onUpdateWizardUI();
    initStep(0);
}

void Wizard::initCurrentStep() {
    initStep(currentStep);
}

// Leaves the command but not the position: currentStep stays, and initCurrentStep can start the
// same step again.
void Wizard::leaveCurrentStep() {
    if (Command* command = stepCommand(currentStep)) command->leaveCommand();
    currentStepLeft = true;
    if (CustomOpenGLScene* scene = notesScene()) scene->printObjects(true, true, true, true);
}

void Wizard::refreshStep(int index) {
    if (index < 0 || index >= commands.size() || !commands[index]) return;
    commands[index]->specialUiRefresh();
}

// In lists built by replaceSchemeSteps this equals the step number, but a command added through
// addCommand alone has an index and no step.
int Wizard::currentCommandIndex() const {
    return currentStep >= 0 && currentStep < stepOrder.size() ? stepOrder[currentStep] : -1;
}

Command* Wizard::currentCommand() const {
    return stepCommand(currentStep);
}

void Wizard::onApprove() {
    if (mainWindow) mainWindow->sendApprovalMail(true);
}

void Wizard::onRefuse() {
    if (mainWindow) mainWindow->sendApprovalMail(false);
}

HelpOnScene* Wizard::helpOnScene() const {
    CustomOpenGLScene* scene = notesScene();
    return scene ? scene->getHelpOnScene() : nullptr;
}

void Wizard::notifyCurrentStepOfLocalPrefs() {
    if (currentStep < 0) return;
    if (Command* command = stepCommand(currentStep)) command->localPrefsChanged();
}

CustomOpenGLScene* Wizard::notesScene() const {
    return mainWindow ? mainWindow->getScene() : nullptr;
}
