/*
 * Gathers a command's collaborators from the main window once, at construction, and ties the bound
 * action and button to its start slots. Most virtual steps here are neutral defaults that log or
 * do nothing, so a subclass changes behaviour by overriding them. The parts with state of their
 * own are the started flag of a workflow step, the navigation lock with its hold flag, and the
 * one-shot start that waits for another command to finish.
 */
#include "Commands/command.h"

#include <QAction>
#include <QDebug>
#include <QMessageLogger>
#include <QPushButton>

#include "3DView/customopenglscene.h"
#include "app/mainwindow.h"
#include "app/os_application.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// The commands' trace lines: plain debug messages without file, line or function.
void trace(const char* text) {
    QMessageLogger().debug() << text;
}

}  // namespace

// Without a main window every collaborator pointer stays null, so code using them has to check.
// Whether the action is checkable is read here once; changing that later does not reroute the
// connection.
Command::Command(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                 MainWindow* mainWindow)
    : QObject(nullptr), mainWindow(mainWindow), action(action), button(button), codeB(codeB), codeA(codeA) {
    if (mainWindow) {
        preferences = mainWindow->getPreferences();
        tools3D = mainWindow->getTools3D();
        scene = mainWindow->getScene();
        wizard = mainWindow->getWizard();
        undoStack = mainWindow->getUndoStack();
        ui = mainWindow->getUi();
    }
    if (scene) {
        treeViewFrame = scene->getTreeViewFrame();
        helpOnScene = scene->getHelpOnScene();
    }

    // Members connected by pointer still run the subclass's override.
    if (action) {
        // Qt emits triggered and clicked for activation, not for setChecked(), so code can restore
        // a checked state without starting the command.
        if (action->isCheckable())
            connect(action, &QAction::triggered, this, &Command::startCommand);
        else
            connect(action, &QAction::triggered, this, [this] { pre_runCommand(); });
    }
    if (button) {
        if (checkable)
            connect(button, &QAbstractButton::clicked, this, &Command::startCommand);
        else
            connect(button, &QAbstractButton::clicked, this, [this] { pre_runCommand(); });
    }
}

// The bound widgets belong to the form; Qt drops the connections with whichever side goes first.
Command::~Command() {
    // Nothing could give the window back after this: the navigation returns and the way out goes with us.
    if (navigationHeld) holdNavigation(false);
}

bool Command::needsPostProcessing() {
    return postProcessingRequired;
}

bool Command::isChanged() {
    trace("Check if the command has be changed");
    return false;
}

bool Command::isCompleted() {
    trace("Check if the command execution is completed:");
    return false;
}

bool Command::isDefined() {
    trace("Check if the command definition is defined:");
    return false;
}

bool Command::postProcessing() {
    trace("Apply the postprocessing default call");
    emit completedPostProcessing();
    return true;
}

void Command::specialUiRefresh() {
    trace("special UI refresh");
}

void Command::initWithPreselections() {
    // An override of leaveCommand() that skips the base leaves the flag set, and this returns
    // early on the next entry.
    if (started) return;
    started = true;
    trace("Initialize the command with preselections");
}

void Command::leaveCommand() {
    trace("Leave the command");
    started = false;
}

void Command::cleanResults() {
    trace("Clean the results entities");
}

void Command::localPrefsChanged() {}

void Command::setEnabled(bool enabled) {
    if (action) action->setEnabled(enabled);
    if (button) button->setEnabled(enabled);
}

void Command::lockNavigation(bool locked) {
    if (!ui) return;
    // Set before hiding, so the layout never closes the gap; the unlock clears it only after the
    // frame is visible again.
    if (locked) setRetainSizeWhenHidden(ui->frameNavigation);
    ui->frameNavigation->setVisible(!locked);
    ui->wizardframe->setEnabled(!locked);
    if (mainWindow) mainWindow->setMenuEnabled(!locked);
    if (!locked) clearRetainSizeWhenHidden(ui->frameNavigation);
    // Whichever way the navigation comes back, no pick of this command holds it any more.
    if (!locked) releasePickExit();
}

void Command::holdNavigation(bool held, bool offerExit) {
    // Acts on a change of state only: releasing without a hold leaves a lock set directly through
    // lockNavigation() in place.
    if (held != navigationHeld) lockNavigation(held);
    navigationHeld = held;
    if (held && offerExit) offerPickExit();
}

void Command::pre_runCommand() {
    runCommand();
}

void Command::RunNeedPreRunCompletition() {
    if (!mainWindow) return;
    // Drops a start still waiting, so two requests before the next commandCompleted() lead to one
    // run, not two.
    disconnect(deferredStart);
    deferredStart = connect(mainWindow, &MainWindow::commandCompleted, this, &Command::pre_runCompleted);
}

void Command::pre_runCompleted() {
    // The deferred start fires once.
    disconnect(deferredStart);
    // Cleared before the run, so a commandCompleted() emitted during runCommand() cannot start it
    // again.
    deferredStart = {};
    runCommand();
}

void Command::runCommand() {}

void Command::startCommand(bool) {}

void Command::processCompleted() {}

void Command::onApply() {}

void Command::onCancel() {}

void Command::onPreview() {}

void Command::labelRadiusPresets(QPushButton* first, QPushButton* second) {
    if (!preferences) return;
    // Only %1 is a place marker; the last percent sign stays as text, so 30 shows as "30%".
    first->setText(QStringLiteral("%1%").arg(preferences->getSelectionPref1()));
    second->setText(QStringLiteral("%1%").arg(preferences->getSelectionPref2()));
}
