// The orientation step's life cycle, page states, prompts and the picking of the reference points.
#include "Commands/positioning/cmdorthomodelsorienter.h"

#include <easylogging++.h>

#include <QDoubleSpinBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QPushButton>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/movementfields.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/symmetryplane.h"
#include "forms/mainwindowform.h"

namespace {

// The number of accepted picks that ends a series: onPointPickedOnMesh starts the evaluation with
// the fifth point on an arch, or the third on a face.
constexpr int kArchPoints = 5;
constexpr int kFacePoints = 3;

}  // namespace

CmdOrthoModelsOrienter::CmdOrthoModelsOrienter(QAction* action, QPushButton* button, bool checkable,
                                               int codeA, int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    postProcessingRequired = true;
}

// A job still running reads the model: it has to end before its record can go. The window and the scene
// may be going too, so nothing of theirs is touched.
CmdOrthoModelsOrienter::~CmdOrthoModelsOrienter() {
    if (symmetryWatcher) {
        // Disconnected before the wait, so that the completion slot cannot run on a half-destroyed
        // command. The record is the future's result, so it is freed while the watcher still
        // exists.
        symmetryWatcher->disconnect(this);
        symmetryWatcher->waitForFinished();
        delete symmetryWatcher->result();
        delete symmetryWatcher;
    }
    if (abandonRefineJob) abandonRefineJob();
    disconnectPage();
}

Command* createOrthoModelsOrienter(MainWindow* mainWindow) {
    return new CmdOrthoModelsOrienter(nullptr, nullptr, false, 0, 0, mainWindow);
}

// The Wexa flag wins over the arch: with it set, upper is ignored and both refined names come
// back, without an undercut name.
QStringList CmdOrthoModelsOrienter::derivedModelNames(bool upper, bool wexa) {
    if (wexa) return {QStringLiteral("upper_refined"), QStringLiteral("lower_refined")};
    if (upper) return {QStringLiteral("upper_refined"), QStringLiteral("upper_undercut")};
    return {QStringLiteral("lower_refined"), QStringLiteral("lower_undercut")};
}

bool CmdOrthoModelsOrienter::isAccepted() const {
    if (!scene || !wizard) return false;
    // The face scheme builds no derived models, so acceptance is read from the flags and the two
    // stored landmarks instead.
    if (wizard->isFaceMaskScheme()) {
        // An evaluation in hand is not accepted yet.
        if (faceSeriesPending || orientedCopy || pendingOrientation) return false;
        // A reopened document keeps the landmarks of its accepted orientation.
        return orientationApplied || (scene->getMarker3D(QStringLiteral("refFrontPt")) &&
                                      scene->getMarker3D(QStringLiteral("refPogonionPt")));
    }
    // A derived model is due only where its arch is: a Wexa case of one arch gets one refined model.
    bool due = false;
    // With the Wexa scheme and only "upperArch" in the scene, "lower_refined" is skipped and
    // "upper_refined" alone decides. With neither arch present nothing is due, and the answer is
    // false rather than true by default.
    for (const QString& name : derivedModelNames(wizard->isUpperArchScheme(), wizard->isWexaScheme())) {
        const bool upper = name.startsWith(QLatin1String("upper"));
        if (!scene->getObject3D(upper ? QStringLiteral("upperArch") : QStringLiteral("lowerArch"))) continue;
        if (!scene->getObject3D(name)) return false;
        due = true;
    }
    return due;
}

bool CmdOrthoModelsOrienter::derivedModelsMissing() const {
    return !isAccepted();
}

// Counts only work in hand: a copy on show or an orientation captured from one. isDefined() also
// accepts a finished orientation.
bool CmdOrthoModelsOrienter::isChanged() {
    return orientedCopy != nullptr || pendingOrientation.has_value();
}

bool CmdOrthoModelsOrienter::isCompleted() {
    return isAccepted();
}

bool CmdOrthoModelsOrienter::isDefined() {
    // A copy that the scene has dropped would otherwise still count as a defined orientation.
    forgetStaleElements();
    return orientedCopy != nullptr || pendingOrientation.has_value() || isAccepted();
}

void CmdOrthoModelsOrienter::initWithPreselections() {
    // Once the page has been run, a further call must not run it again, because runCommand()
    // throws away a pending orientation.
    if (started) return;
    runCommand();
}

// --- element bookkeeping ---

void CmdOrthoModelsOrienter::forgetStaleElements() {
    if (!scene) return;
    for (Object3D** o : {&orientedCopy, &modelObject, &secondObject})
        if (*o && !scene->holdsObject3D(*o)) *o = nullptr;
    // The held pointers may already dangle, so they are only compared by address with the scene's
    // current lists and not dereferenced.
    const QList<Marker3D*> markers = scene->getMarkers3D();
    for (Marker3D** m : {&expRefMarker, &frontMarker, &pogonionMarker})
        if (*m && !markers.contains(*m)) *m = nullptr;
    refPointMarkers.removeIf([&markers](Marker3D* m) { return !markers.contains(m); });
    const QList<Plane3D*> planes = scene->getPlanes3D();
    for (Plane3D** p : {&planeXZ, &planeYZ})
        if (*p && !planes.contains(*p)) *p = nullptr;
    // The handles belong to the copy; without it their pointers mean nothing.
    if (!orientedCopy) handlers.fill(nullptr);
}

// Needs scene and wizard to be set, which runCommand() checks first. Markers already held are
// kept, while the model pointers are looked up afresh and become null where the scene has no
// object of the name.
void CmdOrthoModelsOrienter::findModels() {
    // A marker of the name that this command does not hold would be handed back unchanged when an
    // evaluation places it.
    if (!expRefMarker) expRefMarker = scene->getMarker3D(QStringLiteral("expRefPts"));
    if (!frontMarker) frontMarker = scene->getMarker3D(QStringLiteral("refFrontPt"));
    if (!pogonionMarker) pogonionMarker = scene->getMarker3D(QStringLiteral("refPogonionPt"));
    if (wizard->isFaceMaskScheme()) {
        // The face is oriented alone: the face-mask design works on it only.
        modelObject = scene->getObject3D(QStringLiteral("face"));
        secondObject = nullptr;
        return;
    }
    const QString working = wizard->workingArchName();
    const QString other =
        working == QLatin1String("upperArch") ? QStringLiteral("lowerArch") : QStringLiteral("upperArch");
    modelObject = scene->getObject3D(working);
    secondObject = scene->getObject3D(other);
}

void CmdOrthoModelsOrienter::warnNoModel() {
    if (wizard && wizard->isFaceMaskScheme())
        showWarning(tr("There is no face model to orient."), tr("Import the face model first."));
    else
        showWarning(tr("There is no arch model to orient."), tr("Open or import the arch models first."));
}

// --- page ---

void CmdOrthoModelsOrienter::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    // Stale pointers go before findModels(), which keeps a marker pointer that is not null and
    // would otherwise hold on to a deleted marker.
    forgetStaleElements();
    pendingOrientation.reset();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageOrientOrthoModels);
    setSignedRanges();
    findModels();
    connectPage();
    // An orientation accepted earlier, also in a reopened document, opens the page with only the
    // redefinition on offer; otherwise it is ready for picks.
    setMode(isAccepted() ? 1 : 0);
    // The panel may still be as an emptier scene or a finished job left it: the user fades or hides the
    // other arch with it to reach the model.
    showPanelFromScene();
}

void CmdOrthoModelsOrienter::showPanelFromScene() {
    if (!treeViewFrame || !wizard) return;
    treeViewFrame->resetFromScene(wizard->isTadScheme(), false);
    treeViewFrame->showSceneOpacities();
}

void CmdOrthoModelsOrienter::setSignedRanges() {
    movementfields::setSignedRanges({ui->dsbTransf0_Orient, ui->dsbTransf1_Orient, ui->dsbTransf2_Orient});
    // Labels and fields are paired by position, so both lists must keep the same order.
    readouts.attach({ui->lbTransf0_Orient, ui->lbTransf1_Orient, ui->lbTransf2_Orient},
                    {ui->dsbTransf0_Orient, ui->dsbTransf1_Orient, ui->dsbTransf2_Orient});
}

void CmdOrthoModelsOrienter::connectPage() {
    // Running the page twice without leaving it would otherwise connect each slot twice, and one
    // double click would place two reference points.
    disconnectPage();
    pageConnections << connect(ui->pbPickRefsPoints, &QPushButton::clicked, this,
                               &CmdOrthoModelsOrienter::onPickRefPoints)
                    << connect(ui->pbResetRefsPoints, &QPushButton::clicked, this,
                               &CmdOrthoModelsOrienter::onResetRefPoints)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                               &CmdOrthoModelsOrienter::onPointPickedOnMesh);
    using Self = CmdOrthoModelsOrienter;
    pageConnections << connect(ui->pbResetMovements, &QPushButton::clicked, this, &Self::onResetMovements)
                    << connect(ui->pbRedefineOrientation, &QPushButton::clicked, this,
                               &Self::redefineOrientation)
                    << connect(scene, &CustomOpenGLScene::handlerSelected, this, &Self::handlerSelected)
                    << connect(scene, &CustomOpenGLScene::handlerTranslation, this, &Self::handlerTranslation)
                    << connect(scene, &CustomOpenGLScene::handlerRotation, this, &Self::handlerRotation)
                    << connect(scene, &CustomOpenGLScene::handlerMovement, this, &Self::handlerMovement)
                    << connect(scene, &CustomOpenGLScene::handlerMovementCompleted, this,
                               &Self::handlerMovementCompleted);
    // valueChanged also fires when code changes a field's value, not only when the user types.
    for (QDoubleSpinBox* field : {ui->dsbTransf0_Orient, ui->dsbTransf1_Orient, ui->dsbTransf2_Orient})
        pageConnections << connect(field, &QDoubleSpinBox::valueChanged, this, &Self::onMovementChange);
}

void CmdOrthoModelsOrienter::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdOrthoModelsOrienter::setMode(int mode) {
    // Stored even without a page, because the pick slot and cancelPick() branch on it.
    pickMode = mode;
    if (!ui) return;
    // Modes other than 1 and 3 enable both the pick button and the movement fields. Mode 3 leaves
    // just the reset of the points, mode 1 just the redefinition.
    const bool picking = mode == 3, accepted = mode == 1;
    ui->pbPickRefsPoints->setEnabled(!picking && !accepted);
    ui->pbResetRefsPoints->setEnabled(picking);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lbTransf0_Orient, ui->lbTransf1_Orient, ui->lbTransf2_Orient, ui->dsbTransf0_Orient,
             ui->dsbTransf1_Orient, ui->dsbTransf2_Orient, ui->pbResetMovements})
        w->setEnabled(!picking && !accepted);
    ui->pbRedefineOrientation->setEnabled(accepted);
    ui->pbRedefineOrientation->setVisible(accepted);
}

// The index is the number of points already placed, so the text asks for the next one: 0 gives the
// first prompt. An index past the series gives an empty string.
QString CmdOrthoModelsOrienter::pickPrompt(int index) const {
    const QString pick = tr("Please pick %1\nwith a double click");
    if (wizard && wizard->isFaceMaskScheme()) {
        switch (index) {
            case 0:
                return pick.arg(tr("the frontal point"));
            case 1:
                return pick.arg(tr("the nasal tip point"));
            case 2:
                return pick.arg(tr("the cutaneous pogonion point"));
            default:
                return QString();
        }
    }
    switch (index) {
        case 0:
            return tr("Please pick the interincisal point\nwith a double click");
        case 1:
            return pick.arg(tr("the first posterior right point"));
        case 2:
            return pick.arg(tr("the second posterior left point"));
        case 3:
            return pick.arg(tr("the third posterior left point"));
        case 4:
            return pick.arg(tr("the fourth posterior right point"));
        default:
            return QString();
    }
}

// --- picking ---

void CmdOrthoModelsOrienter::removeOrientedCopy() {
    // Safe to call without a copy, and in that case the scene is not touched. Callers run
    // forgetStaleElements() first, so a copy that is not null is one the scene still holds.
    if (!orientedCopy) return;
    // The handles are found through the copy, so they go while it is still in the scene.
    scene->removeObjectHandlers(orientedCopy);
    scene->removeObject3D(orientedCopy, false);
    scene->update();
    orientedCopy = nullptr;
    handlers.fill(nullptr);
}

// Works on the pointers as they stand, so markers that the scene dropped must have been forgotten
// before.
void CmdOrthoModelsOrienter::removeReferencePoints() {
    for (Marker3D* marker : refPointMarkers)
        scene->removeMarker3D(marker, true);
    refPointMarkers.clear();
}

void CmdOrthoModelsOrienter::removeReferencePlanes() {
    scene->removePlane3D(planeXZ, false);
    scene->removePlane3D(planeYZ, false);
    planeXZ = planeYZ = nullptr;
}

// Shared by the first start, the reset button and a refused series. It does not touch the
// navigation hold: onPickRefPoints() takes it once, and a restart within the series keeps it.
void CmdOrthoModelsOrienter::restartPicking() {
    // Everything below hands stored pointers to the scene, so those left over from a changed
    // document must be null by then.
    forgetStaleElements();
    removeOrientedCopy();
    removeReferencePoints();
    scene->removeMarker3D(expRefMarker, true);
    expRefMarker = nullptr;
    removeReferencePlanes();
    if (modelObject) {
        // A faded model lets the picks pass through it to whatever lies behind.
        modelObject->setVisible(true);
        modelObject->setAlpha(1.0f);
        if (treeViewFrame) treeViewFrame->showSceneOpacities();
    }
    scene->fitAllView(false);
    // The mode comes before the pick switches, since onPointPickedOnMesh() takes a point as a
    // reference point only in mode 3.
    setMode(3);
    scene->setPickObjectMode(true);
    scene->setPickPointMode(true);
    scene->showMessage(pickPrompt(0), true, false, false);
    scene->showCommandTip(tr("Usage tip: Double left mouse button click for define a point."));
}

void CmdOrthoModelsOrienter::onPickRefPoints() {
    if (!scene) return;
    forgetStaleElements();
    // Checked before restartPicking(), so that without a model the user gets a message and the
    // page stays as it was.
    if (!modelObject) {
        warnNoModel();
        return;
    }
    restartPicking();
    holdNavigation(true);
}

void CmdOrthoModelsOrienter::cancelPick() {
    // Does nothing outside a series, so a copy or a resting page is left alone. The series had
    // already removed the earlier copy and planes when it started, and cancelling does not bring
    // them back.
    if (!scene || pickMode != 3) return;
    scene->setPickPointMode(false);
    scene->setPickObjectMode(false);
    scene->hideMessage();
    scene->hideCommandTip();
    removeReferencePoints();
    setMode(isAccepted() ? 1 : 0);
}

void CmdOrthoModelsOrienter::onResetRefPoints() {
    if (!scene) return;
    scene->setPickPointMode(false);
    scene->setPickObjectMode(false);
    restartPicking();
}

void CmdOrthoModelsOrienter::onPointPickedOnMesh(meshkernel::point point, int faceid, QString obj_name) {
    Q_UNUSED(faceid);
    // The old prompt goes with each pick; the branches below show it again, or the next one, while
    // the series goes on.
    scene->hideMessage();
    if (pickMode == 3) {
        const int required = wizard && wizard->isFaceMaskScheme() ? kFacePoints : kArchPoints;
        // A point on another element (the other arch, a screw) is no reference point of this model.
        if (modelObject && obj_name != modelObject->name) {
            // The count has not changed, so the same point is asked for again, and the view vector
            // is left without this pick's direction.
            scene->showMessage(pickPrompt(int(refPointMarkers.size())), true, false, false);
            return;
        }
        const meshkernel::point d = scene->getViewDirection();
        if (refPointMarkers.isEmpty()) {
            // The view direction runs into the screen, so its negative points from the model to
            // the viewer. The first pick sets the vector afresh, dropping that of an earlier
            // series.
            viewVector = -d;
        } else {
            // Normalizing at each step gives later picks more weight. View directions (0,0,-1),
            // (-1,0,0), (0,0,-1) give (0,0,1), then (0.71,0,0.71), then about (0.38,0,0.92).
            viewVector = meshkernel::normalized(viewVector - d);
        }
        // The name has to be unique, because adding a marker under a name in use would hand back
        // the existing one unmoved.
        Marker3D* marker = scene->addMarker3D(point, 0.5f, QColor(Qt::red),
                                              scene->uniqueMarker3DName(QStringLiteral("RefPoint")),
                                              QString(), QString(), 1.0f);
        refPointMarkers.append(marker);
        const int n = int(refPointMarkers.size());
        // With five points required, the fourth pick gives n = 4 and prompt 4, the last one; the
        // fifth gives n = 5 and falls through to the evaluation.
        if (n < required) {
            scene->showMessage(pickPrompt(n), true, false, false);
            return;
        }
        // Mode and picks are reset before the evaluation, not after it: refusePicks() sets mode 3
        // and turns picking on again, which a later reset would undo.
        setMode(0);
        scene->setPickPointMode(false);
        scene->setPickObjectMode(false);
        if (wizard->isFaceMaskScheme())
            evaluateFaceSymmetryPlane();
        else
            evaluateSymmetryPlane();
        return;
    }
    if (pickMode == 1) {
        if (!obj_name.isEmpty()) {
            modelObject = scene->getObject3D(obj_name);
            // One object must not be both the model and the other arch, so the role it had before
            // is given up. The branch for mode 2 does the same the other way round.
            if (secondObject && secondObject->name == obj_name) secondObject = nullptr;
            scene->setPickPointMode(false);
            scene->setPickObjectMode(false);
        }
        setMode(0);
        return;
    }
    if (pickMode == 2) {
        if (!obj_name.isEmpty()) {
            secondObject = scene->getObject3D(obj_name);
            if (modelObject && modelObject->name == obj_name) modelObject = nullptr;
        }
        setMode(0);
    }
}

// The navigation stays held, because the user goes straight on picking from the first point.
void CmdOrthoModelsOrienter::refusePicks(const QString& text, const QString& informativeText) {
    showWarning(text, informativeText);
    restartPicking();
}

// Unlike refusePicks(), this ends the series: the markers go, the navigation is given back and the
// page is ready for a new start. The caller has already switched the picks off.
void CmdOrthoModelsOrienter::abandonPicks(const QString& text, const QString& informativeText) {
    scene->hideCommandTip();
    removeReferencePoints();
    holdNavigation(false);
    setMode(0);
    showWarning(text, informativeText);
}

// --- leaving ---

void CmdOrthoModelsOrienter::clearEvaluation() {
    // Callers make sure that there is a scene and that no symmetry job is running. The stale
    // pointers go first because all the removals below use them.
    forgetStaleElements();
    if (pickMode == 3) {
        scene->setPickPointMode(false);
        scene->setPickObjectMode(false);
    }
    scene->hideMessage();
    scene->hideCommandTip();
    removeReferencePoints();
    removeReferencePlanes();
    removeOrientedCopy();
    if (modelObject) modelObject->setVisible(true);
    // The other arch as the user had it before the copy took its place.
    if (secondObject && secondShown) secondObject->setVisible(*secondShown);
    // Cleared after use, so that a second call does not override what the user has shown or hidden
    // since.
    secondShown.reset();
    holdNavigation(false);
    // Asked last, because in the face scheme a copy still in hand makes isAccepted() false.
    setMode(isAccepted() ? 1 : 0);
}

void CmdOrthoModelsOrienter::leaveCommand() {
    // While the symmetry job runs nothing is captured or cleared, and only the page connections
    // go.
    if (started && scene && !isEvaluating()) {
        // The workflow leaves the step before it post-processes it: the orientation shown is kept.
        capturePendingOrientation();
        // Has to follow the capture, since it removes the copy from which the transform is taken.
        clearEvaluation();
    }
    disconnectPage();
    Command::leaveCommand();
}

void CmdOrthoModelsOrienter::onCancel() {
    if (!scene || isEvaluating()) return;
    // Dropped before the clean-up, whose last step asks isAccepted(): in the face scheme a pending
    // orientation would make it false and choose the wrong page mode.
    pendingOrientation.reset();
    clearEvaluation();
}

// Run on this step while another one is current: only what this step shows goes.
void CmdOrthoModelsOrienter::cleanResults() {
    // Dropped even if the page was never run or a job is running, so a later acceptance cannot use
    // an orientation captured before.
    pendingOrientation.reset();
    if (started && scene && !isEvaluating()) clearEvaluation();
}
