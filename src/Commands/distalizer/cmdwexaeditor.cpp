/*
 * Drives the step's page through three stages: drawing a limit curve, editing the side surface, or
 * neither. An editor is open exactly while its unique_ptr is set; the button handlers open or
 * close it, then setEditStage shows the matching shapes and controls. Scene picks go to the curve
 * editor, whose end stores the points and lets updateSideSurface build the surface once both
 * curves are closed. For the final model, onApplyPostProcess closes the open editors, hands meshes
 * to a pool job, and postProcessCompleted puts the result into the scene. The scene's elements,
 * found by name, are the state shared between these steps, so a missing element means a step still
 * to be done.
 */
#include "Commands/distalizer/cmdwexaeditor.h"

#include <easylogging++.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/scCurveOnMesh.h"
#include "Commands/editors/scWexaEditor.h"
#include "app/mainwindow.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/resultwriter.h"
#include "builders/workers/wexajob.h"
#include "documents/meshfilewriter.h"
#include "forms/mainwindowform.h"

namespace {

const QString kUpperInternal = QStringLiteral("upper_internal");
const QString kLowerInternal = QStringLiteral("lower_internal");
const QString kWexa = QStringLiteral("wexa");
// The surface keeps this distance from the internal shapes where it is derived from the curves.
constexpr float kSurfaceDistance = 3.0f;

// Stage 0, which has no constant, is the resting page with neither editor open.
constexpr int kStageCurve = 1;
constexpr int kStageSurface = 2;

}  // namespace

const QString CmdWexaEditor::surfaceName = QStringLiteral("wexa_side");

CmdWexaEditor::CmdWexaEditor(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                             MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// Defined here because deleting the two editors held by unique_ptr needs their complete types,
// which the header only declares. The editors go with the members: nothing is stored and no signal
// is sent, unlike in the finish methods.
CmdWexaEditor::~CmdWexaEditor() {
    disconnectAll(pageConnections);
    disconnectAll(curveConnections);
    disconnectAll(surfaceConnections);
}

Command* createWexaEditor(MainWindow* mainWindow) {
    return new CmdWexaEditor(nullptr, nullptr, false, 0, 0, mainWindow);
}

// Empties the list as well, so a second call on the same list does nothing and the list can be
// filled again.
void CmdWexaEditor::disconnectAll(QList<QMetaObject::Connection>& connections) {
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    connections.clear();
}

void CmdWexaEditor::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// ---------------------------------------------------------------- state

bool CmdWexaEditor::isDefined() {
    // One stored curve definition is enough. A curve still being drawn does not count until
    // finishCurveDefinition has stored it.
    return scene && (scene->getObject3D(surfaceName) || scene->getObject3D(surfaceName + "_cu_def") ||
                     scene->getObject3D(surfaceName + "_cl_def"));
}

bool CmdWexaEditor::isCompleted() {
    return scene && scene->getObject3D(kWexa);
}

// Removing the final model makes this true again as long as the surface is there, which is how a
// changed curve or surface makes the job due once more.
bool CmdWexaEditor::needsPostProcessing() {
    return scene && scene->getObject3D(surfaceName) && !scene->getObject3D(kWexa);
}

void CmdWexaEditor::cleanResults() {
    if (scene) scene->removeObject3DNamed(kWexa, false);
}

// ---------------------------------------------------------------- life cycle

void CmdWexaEditor::runCommand() {
    if (!ui || !scene) return;
    // Keeps initWithPreselections from setting the page up a second time.
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageWexaEditor2);
    setCheckedQuietly(ui->pbDefineUpperBound, false);
    setCheckedQuietly(ui->pbDefineLowerBound, false);
    setCheckedQuietly(ui->pbEditTemplateSurface, false);
    // The page can be set up more than once. With the old connections left in place, one click
    // would call onDefineCurveUpper twice: the first call would open the curve and the second
    // would close it at once.
    disconnectAll(pageConnections);
    pageConnections
        << connect(ui->pbDefineUpperBound, &QPushButton::clicked, this, &CmdWexaEditor::onDefineCurveUpper)
        << connect(ui->pbDefineLowerBound, &QPushButton::clicked, this, &CmdWexaEditor::onDefineCurveLower)
        << connect(ui->pbEditTemplateSurface, &QPushButton::clicked, this, &CmdWexaEditor::onRedefineWexa)
        << connect(ui->pbExportUnloadedModels_2, &QPushButton::clicked, this,
                   &CmdWexaEditor::onExportUnloadedModels);
    // Runs before setEditStage because it may create the surface, and the stage enables the edit
    // button according to whether the surface exists.
    updateSideSurface();
    setEditStage(0);
}

void CmdWexaEditor::initWithPreselections() {
    if (!started) runCommand();
}

// Ends the open editors first, so a changed curve is stored and an outdated final model removed
// before the page is disconnected. Stage 0 then brings the curves, the surface and both arches
// back into view.
void CmdWexaEditor::onApply() {
    if (limitCurveEditor) finishCurveDefinition();
    if (surfaceEditor) finishTemplateEditing();
    disconnectAll(pageConnections);
    if (!ui) return;
    setCheckedQuietly(ui->pbDefineUpperBound, false);
    setCheckedQuietly(ui->pbDefineLowerBound, false);
    setCheckedQuietly(ui->pbEditTemplateSurface, false);
    setEditStage(0);
}

// Discards nothing: an open curve that was changed is stored here too.
void CmdWexaEditor::onCancel() {
    onApply();
}

// onApply ends in setEditStage, which uses the scene without testing it, so both pointers are
// checked here.
void CmdWexaEditor::leaveCommand() {
    if (ui && scene) onApply();
    Command::leaveCommand();
}

// ---------------------------------------------------------------- stages

void CmdWexaEditor::setEditStage(int value) {
    // Needs ui and scene to be set. The curves and the surface may be missing, for example before
    // the first curve is drawn, so each one is tested before use. In the curve stage definingUpper
    // must already name the open curve.
    stage = value;
    Curve3D* upperCurve = scene->getCurve3D(surfaceName + "_cu");
    Curve3D* lowerCurve = scene->getCurve3D(surfaceName + "_cl");
    Object3D* surface = scene->getObject3D(surfaceName);
    // A group shown at 0 is disabled too. Drawing the upper curve calls arches(100, 0): the upper
    // arch is shown and enabled, the lower one hidden and disabled.
    const auto arches = [this](int upper, int lower) {
        if (!treeViewFrame) return;
        treeViewFrame->setGroupOpacity(UpperArchGroup, upper, true);
        treeViewFrame->setGroupOpacity(LowerArchGroup, lower, true);
        treeViewFrame->setGroupEnabled(UpperArchGroup, upper > 0);
        treeViewFrame->setGroupEnabled(LowerArchGroup, lower > 0);
    };
    if (stage == kStageCurve) {
        if (surface) surface->setVisible(false);
        // The curve is picked on its internal shape: that one shows, whatever an earlier step left hidden,
        // and the other one is out of the way.
        if (Object3D* target = scene->getObject3D(definingUpper ? kUpperInternal : kLowerInternal))
            target->setVisible(true);
        if (Object3D* other = scene->getObject3D(definingUpper ? kLowerInternal : kUpperInternal))
            other->setVisible(false);
        if (upperCurve) upperCurve->setVisible(definingUpper);
        if (lowerCurve) lowerCurve->setVisible(!definingUpper);
        arches(definingUpper ? 100 : 0, definingUpper ? 0 : 100);
        ui->gbExportUnloaded->setEnabled(false);
        // Overrides updateSideSurface, which may just have enabled this button when one curve was
        // closed to open the other.
        ui->pbEditTemplateSurface->setEnabled(false);
        ui->gbTemplateTools->setEnabled(false);
        ui->gbCurveTools->setEnabled(true);
    } else if (stage == kStageSurface) {
        if (upperCurve) upperCurve->setVisible(false);
        if (lowerCurve) lowerCurve->setVisible(false);
        arches(100, 100);
        // Locks the curve buttons while the surface is being edited. The edit button is left as it
        // is, since clicking it again is what closes the surface editor.
        ui->pbDefineLowerBound->setEnabled(false);
        ui->pbDefineUpperBound->setEnabled(false);
        ui->gbCurveTools->setEnabled(false);
        ui->gbTemplateTools->setEnabled(true);
    } else {
        if (upperCurve) upperCurve->setVisible(true);
        if (lowerCurve) lowerCurve->setVisible(true);
        if (surface) surface->setVisible(true);
        arches(100, 100);
        ui->pbDefineLowerBound->setEnabled(true);
        ui->pbDefineUpperBound->setEnabled(true);
        // Depends on the surface itself and not on the curves: if both curves are closed but the
        // surface was refused, the button ends up disabled.
        ui->pbEditTemplateSurface->setEnabled(surface != nullptr);
        ui->gbCurveTools->setEnabled(false);
        ui->gbTemplateTools->setEnabled(false);
        ui->gbExportUnloaded->setEnabled(true);
    }
    scene->update();
}

// ---------------------------------------------------------------- limit curves

void CmdWexaEditor::startCurveDefinition(bool upper) {
    // Set before anything else, because setEditStage and finishCurveDefinition read it to know
    // which curve is open.
    definingUpper = upper;
    const QString definitionName = surfaceName + (upper ? "_cu_def" : "_cl_def");
    const QString curveName = surfaceName + (upper ? "_cu" : "_cl");
    const QString targetName = upper ? kUpperInternal : kLowerInternal;
    Object3D* target = scene->getObject3D(targetName);
    scene->setPickTarget(targetName);
    scene->setPickPointMode(true);
    const Object3D* definition = scene->getObject3D(definitionName);
    // A stored definition reopens the curve with its earlier points; without one the editor starts
    // on the bare target.
    if (definition && definition->mesh)
        limitCurveEditor =
            std::make_unique<scCurveOnMesh>(curveName, definition->mesh->vertices, target, scene);
    else
        limitCurveEditor = std::make_unique<scCurveOnMesh>(curveName, target, scene);
    // updateSideSurface builds the surface only from closed curves.
    limitCurveEditor->setCurveAutomaticClosed(true);
    scCurveOnMesh* editor = limitCurveEditor.get();
    curveConnections << connect(scene, &CustomOpenGLScene::pointPicked, editor, &scCurveOnMesh::addPoint)
                     << connect(scene, &CustomOpenGLScene::pointEdited, editor, &scCurveOnMesh::movePoint)
                     << connect(editor, &scCurveOnMesh::havePoints, this, &CmdWexaEditor::onToggleCurveTools)
                     << connect(ui->pbResetCurve, &QPushButton::clicked, editor, &scCurveOnMesh::resetPoints)
                     << connect(ui->pbUndoCurvePoint, &QPushButton::clicked, editor,
                                &scCurveOnMesh::removeAtPoint);
    ui->gbCurveTools->setEnabled(false);
    ui->gbExportUnloaded->setEnabled(false);
    // The picks belong to the curve until its button closes it again; Escape does not end it.
    holdNavigation(true, false);
}

// Also works with no curve open; then only the buttons and the side surface are brought up to
// date. definingUpper must still name the curve being closed, as it selects the definition to be
// replaced.
void CmdWexaEditor::finishCurveDefinition() {
    if (limitCurveEditor) {
        // An unchanged curve keeps its stored definition and, with it, the final model; opening
        // and closing a curve just to look at it costs nothing.
        if (limitCurveEditor->isChanged()) {
            const QString definitionName = surfaceName + (definingUpper ? "_cu_def" : "_cl_def");
            // The old definition goes first because the new one is added under the same name.
            scene->removeObject3DNamed(definitionName, false);
            auto* definition = new meshkernel::Mesh;
            definition->vertices = limitCurveEditor->pointsWithFlags();
            scene->addObject3D(definition, definitionName, false, true);
            cleanResults();
            emit definitionChanged();
            markModified();
        }
        disconnectAll(curveConnections);
        scene->setPickTarget(QString());
        scene->setPickPointMode(false);
        limitCurveEditor.reset();
        holdNavigation(false);
    }
    ui->gbCurveTools->setEnabled(false);
    ui->gbExportUnloaded->setEnabled(true);
    // Comes after the editor is gone and finds the curves in the scene by name, so it relies on
    // the curve outliving its editor.
    updateSideSurface();
}

// Handles open, close and switch in one place. If the lower curve is open and the upper button is
// clicked, the lower one is finished and, as false differs from true, the upper one starts. If the
// upper curve is already open, it is only finished, and the stage returns to 0.
void CmdWexaEditor::onDefineCurve(bool upper) {
    setCheckedQuietly(upper ? ui->pbDefineLowerBound : ui->pbDefineUpperBound, false);
    if (limitCurveEditor) {
        const bool wasUpper = definingUpper;
        finishCurveDefinition();
        if (wasUpper != upper) startCurveDefinition(upper);
    } else {
        startCurveDefinition(upper);
    }
    // The button follows the editor, not the click, so it cannot stay checked without an open
    // curve.
    setCheckedQuietly(upper ? ui->pbDefineUpperBound : ui->pbDefineLowerBound, limitCurveEditor != nullptr);
    setEditStage(limitCurveEditor ? kStageCurve : 0);
}

void CmdWexaEditor::onDefineCurveUpper() {
    onDefineCurve(true);
}

void CmdWexaEditor::onDefineCurveLower() {
    onDefineCurve(false);
}

void CmdWexaEditor::onToggleCurveTools(int n) {
    ui->gbCurveTools->setEnabled(n > 0);
}

// ---------------------------------------------------------------- side surface

void CmdWexaEditor::updateSideSurface() {
    const Curve3D* upper = scene->getCurve3D(surfaceName + "_cu");
    const Curve3D* lower = scene->getCurve3D(surfaceName + "_cl");
    const bool closed = upper && lower && upper->isClosed() && lower->isClosed();
    ui->pbEditTemplateSurface->setEnabled(closed);
    // An existing surface is never replaced here, which keeps the changes made through its
    // handles. A curve redrawn later therefore leaves the surface as it is.
    if (!closed || scene->getObject3D(surfaceName)) return;
    QString reason;
    std::unique_ptr<scWexaEditor> builder = scWexaEditor::create(
        surfaceName, kSurfaceDistance, scene->getObject3D(kUpperInternal), scene->getObject3D(kLowerInternal),
        ui->cbWexaDistances->isChecked(), scene, &reason);
    if (!builder) {
        LOG(WARNING) << "Wexa: no side surface: " << reason.toStdString();
        scene->showMessage(reason, true);
        return;
    }
    // The editor's end leaves the surface in the scene and its net in S + "_def".
    builder.reset();
    emit definitionChanged();
    markModified();
}

// A click has already toggled the checkable button when this runs, so checked means open and
// unchecked means close. If the surface is refused, surfaceEditor stays null, the button is
// unchecked again and the stage is 0.
void CmdWexaEditor::onRedefineWexa() {
    if (surfaceEditor) finishTemplateEditing();
    if (ui->pbEditTemplateSurface->isChecked()) startTemplateEditing();
    setCheckedQuietly(ui->pbEditTemplateSurface, surfaceEditor != nullptr);
    setEditStage(surfaceEditor ? kStageSurface : 0);
}

void CmdWexaEditor::startTemplateEditing() {
    // Ends an old editor before a new one is created; a plain assignment would have both alive for
    // a moment on the same named surface.
    surfaceEditor.reset();
    QString reason;
    surfaceEditor = scWexaEditor::create(surfaceName, kSurfaceDistance, scene->getObject3D(kUpperInternal),
                                         scene->getObject3D(kLowerInternal), ui->cbWexaDistances->isChecked(),
                                         scene, &reason);
    if (!surfaceEditor) {
        LOG(WARNING) << "Wexa: the side surface cannot be edited: " << reason.toStdString();
        scene->showMessage(reason, true);
        return;
    }
    // Set by hand because the editor's undo and redo signals are connected only below, after its
    // creation.
    ui->pbUndoEditPoint->setEnabled(false);
    ui->pbRedoEditPoint->setEnabled(false);
    scWexaEditor* editor = surfaceEditor.get();
    surfaceConnections
        << connect(ui->pbUndoEditPoint, &QPushButton::clicked, editor, &scWexaEditor::undoHandlerChange)
        << connect(ui->pbRedoEditPoint, &QPushButton::clicked, editor, &scWexaEditor::redoHandlerChange)
        << connect(ui->pbResetTemplate, &QPushButton::clicked, editor, &scWexaEditor::resetModel)
        << connect(ui->cbWexaDistances, &QCheckBox::toggled, editor, &scWexaEditor::toggleDistances)
        << connect(editor, &scWexaEditor::undoEnabled, this, &CmdWexaEditor::updateUndoBotton)
        << connect(editor, &scWexaEditor::redoEnabled, this, &CmdWexaEditor::updateRedoBotton);
    // Released by finishTemplateEditing. The return on refusal comes earlier, so a refused surface
    // leaves nothing held.
    holdNavigation(true, false);
}

void CmdWexaEditor::finishTemplateEditing() {
    if (surfaceEditor) {
        disconnectAll(surfaceConnections);
        // Has to be asked before the editor is reset. An unmodified surface keeps the final model.
        if (surfaceEditor->isModified()) {
            // Built from the old surface.
            scene->removeObject3DNamed(kWexa, false);
            emit definitionChanged();
            markModified();
        }
        surfaceEditor.reset();
        holdNavigation(false);
    }
}

void CmdWexaEditor::updateUndoBotton(bool mode) {
    ui->pbUndoEditPoint->setEnabled(mode);
}

void CmdWexaEditor::updateRedoBotton(bool mode) {
    ui->pbRedoEditPoint->setEnabled(mode);
}

// ---------------------------------------------------------------- final model

bool CmdWexaEditor::postProcessing() {
    return onApplyPostProcess();
}

bool CmdWexaEditor::onApplyPostProcess() {
    // A second request during the job counts as success and starts nothing.
    if (jobRunning) return true;
    if (!scene || !mainWindow) return false;
    if (limitCurveEditor) finishCurveDefinition();
    if (surfaceEditor) finishTemplateEditing();
    // Looked up only after the editors are closed, since closing a curve may have just built the
    // surface.
    Object3D* surface = scene->getObject3D(surfaceName);
    if (!surface || !surface->mesh) return false;
    auto record = std::make_unique<WorkerMakeWexa>();
    record->sourceObject = surface;
    record->sideSurface = std::make_unique<meshkernel::Mesh>(surface->mesh, false, false);
    // A missing internal shape leaves its pointer in the record null, and the job is started all
    // the same.
    for (auto [name, copy] : {std::pair{kUpperInternal, &record->upperInternal},
                              std::pair{kLowerInternal, &record->lowerInternal}})
        if (const Object3D* o = scene->getObject3D(name); o && o->mesh)
            *copy = std::make_unique<meshkernel::Mesh>(o->mesh, false, false);
    mainWindow->setBusy(true, tr("Wexa model"), true, false);
    jobRunning = true;
    // At quit the job is told to stop between its booleans.
    std::atomic<bool>* stop = &record->stop;
    // The pointer was taken before the record is moved. Moving a unique_ptr leaves the record at
    // its place on the heap, so the address stays good while the job has it.
    addBuildStop(stop);
    if (!launchPoolJob<WorkerMakeWexa>(
            std::move(record), workerWexaModel, this, mainWindow,
            [this](std::unique_ptr<WorkerMakeWexa> done) { postProcessCompleted(std::move(done)); },
            [](WorkerMakeWexa* done) { removeBuildStop(&done->stop); })) {
        // Takes back the preparations for a job that did not start. If jobRunning stayed true,
        // each later call would report success without starting anything.
        removeBuildStop(stop);
        jobRunning = false;
        mainWindow->setBusy(false, QString(), true, false);
        return false;
    }
    return true;
}

// Accepts a null record. That, a missing mesh and a mesh without faces all count as no model, and
// the step is then not completed.
void CmdWexaEditor::postProcessCompleted(std::unique_ptr<WorkerMakeWexa> record) {
    jobRunning = false;
    bool added = false;
    QString failure;
    if (record && scene) {
        if (record->wexaMesh && !record->wexaMesh->faces.empty()) {
            if (Object3D* source = scene->getObject3D(surfaceName)) source->setVisible(false);
            // The old model is removed before the new one takes its name. The release below hands
            // the mesh over, so the record no longer frees it.
            scene->removeObject3DNamed(kWexa, false);
            if (Object3D* model = scene->addObject3D(record->wexaMesh.release(), kWexa, false, false))
                model->setColor(QColor(Qt::yellow));
            added = true;
        }
        failure = record->notes.join(QLatin1Char('\n'));
    }
    if (mainWindow) {
        // The busy page goes before the signal or the warning, so whoever reacts to them finds the
        // window usable.
        mainWindow->setBusy(false, QString(), true, false);
        if (added) markModified();
    }
    if (added) {
        emit completedPostProcessing();
        return;
    }
    // No model: the workflow stays on the step, whose page is taken up again with the reason.
    initWithPreselections();
    if (!failure.isEmpty()) showWarning(tr("The Wexa model has not been made."), failure);
}

// ---------------------------------------------------------------- export

void CmdWexaEditor::onExportUnloadedModels() {
    if (!scene || !mainWindow) return;
    // Qt paths use "/" on every system.
    const QFileInfo last(mainWindow->lastDirectory());
    // With "/cases/scan.v2.stl" as the last path this proposes "/cases/scan.stl", because baseName
    // stops at the first dot.
    const QString proposed = last.path() + QLatin1Char('/') + last.baseName() + QStringLiteral(".stl");
    const QString chosen = askSaveFileName(tr("Export models"), proposed,
                                           QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
    if (chosen.isEmpty()) return;
    // Cleared only after a file has been chosen, so cancelling the dialog keeps the list of the
    // last export.
    exportFailures.clear();
    for (const auto& [name, part] :
         {std::pair{kUpperInternal, "_upper"}, std::pair{kLowerInternal, "_lower"}}) {
        const Object3D* o = scene->getObject3D(name);
        // A shape that does not exist is skipped without counting as a failure, and a file that
        // cannot be written does not stop the other one.
        if (!o || !o->mesh) continue;
        const QString file = exportPartName(chosen, QLatin1String(part));
        if (!saveMeshFile(file, *o->mesh)) exportFailures << QDir::toNativeSeparators(file);
    }
    if (!exportFailures.isEmpty()) {
        LOG(WARNING) << "Wexa: not exported " << exportFailures.join(", ").toStdString();
        showWarning(tr("The unloaded models have not been fully exported."),
                    tr("Not written:") + QLatin1Char('\n') + exportFailures.join(QLatin1Char('\n')));
    }
}
