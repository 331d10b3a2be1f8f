/*
 * Opens one scene model for editing, runs the tool page around it and, on leaving, puts the rest
 * of the view back as it was. startEditing saves a backup mesh and the names of what is visible;
 * the tools record their changes on the undo stack shared with earlier work. recordsAdded keeps
 * the distance from the stack's position at the opening, and onCancel uses it to go back there
 * before restoring the backup. onApply and onCancel both end in leaveEditor, and neither does
 * anything while a tool is open.
 */
#include "Commands/editing/cmdeditor.h"

#include <easylogging++.h>

#include <QApplication>
#include <QFutureWatcher>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/wizard.h"
#include "MeshKernel/holefiller.h"
#include "app/mainwindow.h"
#include "builders/workers/holefilling.h"
#include "builders/workers/modelhealing.h"
#include "forms/mainwindowform.h"

namespace {

// The first is an index in stackedWidgetCommandUI, the second one in sWEditorToolsUI; they must
// match the order of the pages in the form.
constexpr int kEditorPage = 20;
constexpr int kToolsPage = 0;
// The automatic cleaning applies and leaves the editor: the TADs step's reference model is not offered it.
constexpr int kFirstReferenceKind = 4;
// The face-deletion slider counts hundredths of a millimetre.
constexpr int kSliderStepsPerMm = 100;

}  // namespace

CmdEditor::CmdEditor(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                     MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A job still going is waited for by its launcher when its watcher, a child of this, goes: tell it to
// stop first so that the wait is short, and let the watchers go before the hole finder that a filling
// uses.
CmdEditor::~CmdEditor() {
    if (running) running->stop = true;
    if (findingHoles) findingHoles->stop = true;
    if (fillingHoles) fillingHoles->stop = true;
    qDeleteAll(findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly));
    for (const QMetaObject::Connection& c : toolConnections)
        disconnect(c);
    disconnectPage();
    // The shortcuts are children of the main window and would otherwise outlive this command.
    delete undoShortcut;
    delete redoShortcut;
}

void CmdEditor::runCommand() {
    // The editor opens on a model through startEditing; there is nothing to run without one.
    LOG(DEBUG) << "CmdEditor::runCommand: the editor opens through startEditing";
}

// Refuses a second model while one is open, since the backup and the visibility lists hold the
// state of a single session. The caller gives the page to return to.
void CmdEditor::startEditing(Object3D* model, int kind, int page) {
    if (!model || !scene || !ui || isEditing()) {
        LOG(WARNING) << "Model editor: no model to edit, or the editor is already open";
        return;
    }
    started = true;
    startedOnModel = true;
    currentTool = kNoTool;
    editedModel = model;
    modelKind = kind;
    returnPage = page;
    // Signed distance from the opening: two recorded changes give 2, one undo makes it 1, and
    // three undos in all give -1, which is one step into earlier work.
    recordsAdded = 0;
    changed = false;
    recorded = false;
    earlierWorkDropped = false;

    editedModel->setShowBorders(true);
    backupMesh = std::make_unique<meshkernel::Mesh>(editedModel->mesh, false, false);

    // Names are kept instead of pointers, and they are collected before the calls below hide
    // everything but the edited model.
    visibleAtStart.clear();
    for (Object3D* o : scene->getObjects3D(true))
        visibleAtStart << o->name;
    curvesVisibleAtStart.clear();
    for (Curve3D* c : scene->getCurves3D())
        if (c->isVisible()) curvesVisibleAtStart << c->getName();
    markersVisibleAtStart.clear();
    for (Marker3D* m : scene->getMarkers3D())
        if (m->isVisible()) markersVisibleAtStart << m->name;

    scene->setObjectsVisibilityByName(false, {editedModel->name});
    scene->setCurvesVisibilityByName(false, {});
    scene->setMarkersVisibilityByName(false, {});
    if (treeViewFrame) {
        panelHiddenAtStart = treeViewFrame->isHidden();
        treeViewFrame->hide();
    }
    setupEditorPage();
}

// Can run again during a session, so it first drops the old connections and shortcuts.
void CmdEditor::setupEditorPage() {
    if (startedOnModel) holdNavigation(true);
    currentTool = kNoTool;
    ui->sWEditorToolsUI->setCurrentIndex(kToolsPage);
    scene->showCommandTip(tr("Usage tip: Select the desired editing tool to edit the model."));
    // Kind 3 is still offered the automatic cleaning, kind 4 and above are not.
    ui->pbEditorToolAutomaticCleaning->setVisible(modelKind < kFirstReferenceKind);
    ui->pbApplyEditorChanges->setEnabled(false);
    ui->pbCancelEditorChanges->setText(tr("Accept\nwithout changes"));

    disconnectPage();
    connectButtons(
        {
            {ui->pbEditorToolAutomaticCleaning, &CmdEditor::onToolAutomaticClean},
            {ui->pbEditorToolClean, &CmdEditor::onToolClean},
            {ui->pbEditorDeleteClusters, &CmdEditor::onToolDeleteClusters},
            {ui->pbEditorDeleteFaces, &CmdEditor::onToolDeleteFaces},
            {ui->pbEditorFillHoles, &CmdEditor::onToolFillHoles},
            {ui->pbEditorLocalSmooth, &CmdEditor::onToolLocalSmooth},
            {ui->pbEditorSmoothBoundaries, &CmdEditor::onToolSmoothBoundaries},
            {ui->pbUndoEditorChange, &CmdEditor::onUndo},
            {ui->pbRedoEditorChange, &CmdEditor::onRedo},
            {ui->pbApplyEditorChanges, &CmdEditor::onApply},
            {ui->pbCancelEditorChanges, &CmdEditor::onCancel},
        },
        pageConnections);
    // Set by hand, because the stack's signals are connected further down and report only later
    // changes.
    ui->pbUndoEditorChange->setEnabled(undoStack && undoStack->canUndo());
    ui->pbRedoEditorChange->setEnabled(undoStack && undoStack->canRedo());

    // Two shortcuts with the same keys in one window would be ambiguous, and Qt then does not emit
    // activated. Deleting a null pointer does nothing.
    delete undoShortcut;
    delete redoShortcut;
    undoShortcut = new QShortcut(QKeySequence::Undo, mainWindow);
    redoShortcut = new QShortcut(QKeySequence::Redo, mainWindow);
    connectEditorShortcuts();
    if (undoStack) {
        pageConnections << connect(undoStack, &UndoRedoObject3DStack::canUndoSignal, this,
                                   &CmdEditor::onUndoEnabled);
        pageConnections << connect(undoStack, &UndoRedoObject3DStack::canRedoSignal, this,
                                   &CmdEditor::onRedoEnabled);
    }

    localPrefsChanged();

    // The radius and its square must change together. 2.0 mm sets the slider to 200 and the label
    // to "2.0mm".
    brushRadius = 2.0f;
    brushRadius2 = brushRadius * brushRadius;
    ui->hsSelectionRadius->setValue(int(brushRadius * kSliderStepsPerMm));
    const QString radius = QStringLiteral("%1mm").arg(double(brushRadius), 0, 'f', 1);
    ui->hsSelectionRadius->setToolTip(radius);
    ui->lbSelectionRadius->setText(radius);
    ui->rbSelectionConnected->setChecked(true);

    // A placed order keeps its model: the page stays usable for leaving, but nothing can change the model.
    // (Disabling the whole page left no way out.)
    orderPlaced = wizard && !wizard->noOrderPlaced();
    ui->pageEditor->setEnabled(true);
    ui->pageTools->setEnabled(!orderPlaced);
    ui->frUndoRedo->setEnabled(!orderPlaced);
    ui->frEditorExit->setEnabled(true);

    ui->stackedWidgetCommandUI->setCurrentIndex(kEditorPage);
    // Handles waiting events, so slots can run before this returns; the editor's state has to be
    // complete by now.
    QApplication::processEvents();
}

// Guards undo and redo, which would otherwise change the mesh underneath an open tool or after an
// order was placed.
bool CmdEditor::toolsFree() const {
    return isEditing() && currentTool == kNoTool && !orderPlaced;
}

void CmdEditor::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdEditor::onUndo() {
    if (!toolsFree() || !undoStack || !undoStack->canUndo()) return;
    undoStack->undo();
    // Earlier work may have added the model itself: undoing that would leave the editor on an element
    // that is no longer in the scene (and that dropping the redo list would free).
    if (!scene->getObjects3D(false).contains(editedModel)) {
        undoStack->redo();
        scene->showMessage(tr("The edited model cannot be undone from the editor."), true);
        return;
    }
    // May drop below 0 when the step belonged to work done before the editor was opened. The
    // refused undo above returns earlier, as its redo has already cancelled it out.
    --recordsAdded;
    changed = true;
    refreshExitButtons();
    // The healing's counts no longer describe the model.
    if (!healingMessage.isEmpty() && scene->shownMessage() == healingMessage) scene->hideMessage();
    healingMessage.clear();
    scene->update(QRectF());
}

void CmdEditor::onRedo() {
    if (!toolsFree() || !undoStack || !undoStack->canRedo()) return;
    undoStack->redo();
    ++recordsAdded;
    changed = true;
    refreshExitButtons();
    scene->update(QRectF());
}

// The exit buttons depend on canUndo as well, so they are refreshed with it.
void CmdEditor::onUndoEnabled(bool on) {
    ui->pbUndoEditorChange->setEnabled(on);
    refreshExitButtons();
}

// Not only the shown model counts: Undo may have stepped into earlier work on a hidden one, and leaving
// "without changes" would then leave that model undone.
void CmdEditor::refreshExitButtons() {
    if (!isEditing()) return;
    // If the only change is undone, recordsAdded is 0 but changed stays true: the buttons still
    // offer to discard when older steps remain on the stack, and offer to accept without changes
    // when none do.
    const bool differs =
        (changed && undoStack && undoStack->canUndo()) || recordsAdded != 0 || earlierWorkDropped;
    ui->pbApplyEditorChanges->setEnabled(differs);
    ui->pbCancelEditorChanges->setText(differs ? tr("Discard\nchanges") : tr("Accept\nwithout changes"));
}

// Returns false and leaves the counters alone when the stack is missing or takes no record.
bool CmdEditor::recordChange(const QString& description) {
    if (!undoStack || !undoStack->addMeshChange(editedModel, description, 0)) return false;
    // A new record drops the redo list, and with it the earlier steps that had been undone. From
    // -2 the count restarts at 0 and ends at 1; the flag keeps Apply enabled even if that one step
    // is undone.
    if (recordsAdded < 0) {
        recordsAdded = 0;
        earlierWorkDropped = true;
    }
    ++recordsAdded;
    // Tells onCancel that the redo list now comes from this session.
    recorded = true;
    refreshExitButtons();
    return true;
}

void CmdEditor::onRedoEnabled(bool on) {
    ui->pbRedoEditorChange->setEnabled(on);
}

void CmdEditor::onApply() {
    if (!isEditing() || currentTool != kNoTool) return;
    // leaveEditor resets changed, so it is read first. The signal goes out after leaving, when the
    // editor is closed and can be opened again.
    const bool wasChanged = changed;
    backupMesh.reset();
    leaveEditor();
    if (!wasChanged) return;
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdEditor::onCancel() {
    if (!isEditing() || currentTool != kNoTool) return;
    if (changed && backupMesh) {
        if (undoStack) {
            // Back to where the stack stood at the opening: earlier work that Undo went into, on any model,
            // is redone, and the editor's steps are undone.
            for (; recordsAdded < 0 && undoStack->canRedo(); ++recordsAdded)
                undoStack->redo();
            // Only one of the two loops does any work: a count of -2 takes two redos above, a
            // count of 3 takes three undos here.
            for (; recordsAdded > 0 && undoStack->canUndo(); --recordsAdded)
                undoStack->undo();
            // Without a record the redo list is the opening's own.
            if (recorded) undoStack->clearRedo();
        }
        // Comes after the stack's steps, so the backup is the mesh the model ends up with. The
        // release leaves backupMesh empty, and the reset below then has nothing to free.
        editedModel->updateMesh(true, backupMesh.release(), false);
    }
    backupMesh.reset();
    leaveEditor();
}

void CmdEditor::cancelPick() {
    if (!isEditing()) return;
    // Each ends only its own tool.
    onEndDeleteClusters();
    onEndDeleteFaces();
    onEndFillHoles();
    onLocalSmoothApply();
    // A tool that did not end keeps the editor open; otherwise the editor is left as by Apply,
    // with the changes kept.
    if (currentTool != kNoTool) {
        keepPick();
        return;
    }
    onApply();
}

// Does not touch the mesh: the callers settle the backup first. editedModel is cleared only after
// its borders are switched off, and startedOnModel only after it has decided whether to unlock
// navigation.
void CmdEditor::leaveEditor() {
    disconnectPage();
    delete undoShortcut;
    undoShortcut = nullptr;
    delete redoShortcut;
    redoShortcut = nullptr;

    scene->setObjectsVisibilityByName(false, visibleAtStart);
    scene->setCurvesVisibilityByName(false, curvesVisibleAtStart);
    scene->setMarkersVisibilityByName(false, markersVisibleAtStart);
    if (treeViewFrame) treeViewFrame->setVisible(!panelHiddenAtStart);
    if (startedOnModel) lockNavigation(false);
    editedModel->setShowBorders(false);
    scene->hideCommandTip();

    editedModel = nullptr;
    startedOnModel = false;
    started = false;
    recordsAdded = 0;
    changed = false;
    recorded = false;
    earlierWorkDropped = false;
    visibleAtStart.clear();
    curvesVisibleAtStart.clear();
    markersVisibleAtStart.clear();
    ui->pageTools->setEnabled(true);
    ui->frUndoRedo->setEnabled(true);
    ui->stackedWidgetCommandUI->setCurrentIndex(returnPage);
    scene->update(QRectF());
}

// Hides the exit and undo frames for as long as the tool is open; endTool shows them again.
void CmdEditor::openToolPage(int page) {
    ui->sWEditorToolsUI->setCurrentIndex(page);
    ui->frEditorExit->hide();
    ui->frUndoRedo->hide();
}

// The tool's connections go first, so its sliders and picks no longer reach a tool that has ended.
void CmdEditor::endTool() {
    for (const QMetaObject::Connection& c : toolConnections)
        disconnect(c);
    toolConnections.clear();
    scene->setPickTarget(QString());
    ui->sWEditorToolsUI->setCurrentIndex(kToolsPage);
    ui->frEditorExit->show();
    ui->frUndoRedo->show();
    currentTool = kNoTool;
    refreshExitButtons();
    scene->showCommandTip(tr("Usage tip: Select the desired editing tool to edit the model."));
    scene->update(QRectF());
}

// True means the tool must not start. currentTool is set back because onApply and onCancel return
// at once while it names a tool.
bool CmdEditor::refusedAsNotManifold() {
    if (!checkNotManifold(editedModel)) return false;
    scene->showMessage(tr("The model need to be fixed before use this tool"), true);
    currentTool = kNoTool;
    return true;
}

// The list passed in decides how long the connections last: disconnectPage cuts those of the page,
// endTool those of a tool.
void CmdEditor::connectButtons(std::initializer_list<ButtonSlot> buttons,
                               QList<QMetaObject::Connection>& into) {
    for (const auto& [button, slot] : buttons)
        into << connect(button, &QPushButton::clicked, this, slot);
}

void CmdEditor::connectRadiusSlider(QSlider* slider, void (CmdEditor::*changed)(int),
                                    void (CmdEditor::*pressed)(), void (CmdEditor::*released)()) {
    toolConnections << connect(slider, &QSlider::valueChanged, this, changed);
    toolConnections << connect(slider, &QSlider::sliderPressed, this, pressed);
    toolConnections << connect(slider, &QSlider::sliderReleased, this, released);
}

// Both shortcuts must exist already. As part of pageConnections these two are also cut by
// disconnectPage.
void CmdEditor::connectEditorShortcuts() {
    undoKey = connect(undoShortcut, &QShortcut::activated, this, &CmdEditor::onUndo);
    redoKey = connect(redoShortcut, &QShortcut::activated, this, &CmdEditor::onRedo);
    pageConnections << undoKey << redoKey;
}
