// The editor's smoothing brush: each application moves the vertices under the brush, reached from the one
// nearest to the pick through the surface, towards the mean of their neighbours. A stroke runs ahead of
// the mesh in working copies and the vertex buffer; its end brings the mesh up to date and records the
// stroke on a stack of its own. The whole use of the tool is one scene record, "Local Smooth".
#include <easylogging++.h>

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QToolTip>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdeditor.h"
#include "Commands/editing/smoothingdab.h"
#include "MeshKernel/kdtree.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

constexpr int kSmoothTool = 5;
constexpr int kSmoothPage = 4;
constexpr int kStartRadiusSteps = 200;  // 2.0 mm
constexpr int kStartStrength = 45;
// Turns the strength slider's position into the brush strength: the starting 45 gives 0.045.
constexpr float kStrengthPerStep = 0.001f;

}  // namespace

// Opens the brush: one scene record for the whole use, working copies for the dabs, a private undo
// stack for the strokes, then the page and its connections.
void CmdEditor::onToolLocalSmooth() {
    if (!toolsFree()) return;
    currentTool = kSmoothTool;
    scene->showCommandTip(brushUsageTip());
    // Kept from before the tool sets changed, so that Cancel can restore it.
    changedBeforeSmoothing = changed;
    recordChange(QStringLiteral("Local Smooth"));
    changed = true;

    workingMesh = editedModel->mesh;
    // Neighbours and normals must exist before the first dab: smoothingDab walks the neighbour
    // table, and workingNormals is copied from the mesh's normals below.
    workingMesh->need_vertex_neighbors(true);
    workingMesh->need_normals();
    vertexTree = editedModel->getKDtree();
    const std::size_t n = workingMesh->vertices.size();
    workingMesh->flags.assign(n, 0);
    // One bit per vertex, gathered over all dabs of a stroke, so that the end of the stroke can
    // record what moved.
    touchedVertices = meshkernel::BitList(n);
    workingPositions = workingMesh->vertices;
    workingNormals = workingMesh->normals;

    // 200 steps give a radius of 2.0 mm and a square of 4.0. The slider is set before its signals
    // are connected, so the tool tip and label are written by hand.
    brushRadius = float(kStartRadiusSteps) / 100.0f;
    brushRadius2 = brushRadius * brushRadius;
    ui->hsEditorLSmoothRadius->setValue(kStartRadiusSteps);
    const QString radius = QStringLiteral("%1mm").arg(double(brushRadius), 0, 'f', 1);
    ui->hsEditorLSmoothRadius->setToolTip(radius);
    ui->lbEditorLSmoothRadius->setText(radius);
    createBrushMarker();
    smoothStrength = float(kStartStrength) * kStrengthPerStep;
    ui->hsEditorLSmoothStrength->setValue(kStartStrength);
    ui->hsEditorLSmoothStrength->setToolTip(QString::number(kStartStrength));
    ui->lbEditorLSmoothStrenght->setText(QString::number(kStartStrength));

    localUndoStack = std::make_unique<UndoRedoLocalDataStack>(editedModel);
    ui->pbEditorLSmoothUndo->setEnabled(false);
    ui->pbEditorLSmoothRedo->setEnabled(false);
    toolConnections << connect(localUndoStack.get(), &UndoRedoLocalDataStack::canUndoSignal, this,
                               &CmdEditor::onLocalUndoEnabled);
    toolConnections << connect(localUndoStack.get(), &UndoRedoLocalDataStack::canRedoSignal, this,
                               &CmdEditor::onLocalRedoEnabled);

    // The standard keys undo strokes while the tool is open, not the scene's records.
    disconnect(undoKey);
    disconnect(redoKey);
    // The shortcut objects stay the same and only their targets change; connectEditorShortcuts
    // gives them back to the editor when the tool closes.
    toolConnections << connect(undoShortcut, &QShortcut::activated, this, &CmdEditor::onLocalUndo);
    toolConnections << connect(redoShortcut, &QShortcut::activated, this, &CmdEditor::onLocalRedo);

    connectRadiusSlider(ui->hsEditorLSmoothRadius, &CmdEditor::onLocalSmoothRadiusChanged,
                        &CmdEditor::onLocalSmoothRadiusEditing, &CmdEditor::onLocalSmoothRadiusFinished);
    toolConnections << connect(ui->hsEditorLSmoothStrength, &QSlider::valueChanged, this,
                               &CmdEditor::onLocalSmoothStrengthChanged);
    connectButtons(
        {
            {ui->pbDefaultRadius_Edit_LocalSmooth, &CmdEditor::onRadiusDefaultSmooth},
            {ui->pbPrefRadius1_Edit_LocalSmooth, &CmdEditor::onRadiusPref1Smooth},
            {ui->pbPrefRadius2_Edit_LocalSmooth, &CmdEditor::onRadiusPref2Smooth},
            {ui->pbEditorLSmoothUndo, &CmdEditor::onLocalUndo},
            {ui->pbEditorLSmoothRedo, &CmdEditor::onLocalRedo},
            {ui->pbEditorLSmooth, &CmdEditor::onEndLocalSmooth},
            {ui->pbEditorLSmoothCancel, &CmdEditor::onLocalSmoothCancel},
        },
        toolConnections);
    labelRadiusPresets(ui->pbPrefRadius1_Edit_LocalSmooth, ui->pbPrefRadius2_Edit_LocalSmooth);
    // Each pick applies one dab, and the end of the continuous pick closes the stroke as a single
    // undo step.
    toolConnections << connect(scene, &CustomOpenGLScene::pointPicked, this, &CmdEditor::onPointSmoothStart);
    toolConnections << connect(scene, &CustomOpenGLScene::pickContinuoslyEnd, this,
                               &CmdEditor::onPointSmoothContinuoslyEnd);

    strokeActive = false;
    scene->setPickTarget(editedModel->name);
    scene->setContinuousPickMode(true);
    openToolPage(kSmoothPage);
}

void CmdEditor::onPointSmoothStart(meshkernel::point p) {
    if (currentTool != kSmoothTool) return;
    strokeActive = true;
    if (brushMarker) {
        brushMarker->setPositionAndRadius(p, brushRadius);
        brushMarker->setVisible(true);
    }
    scene->update(QRectF());
    localSmooth(p);
}

// The dab moves vertices in workingPositions, and only its region is sent to the vertex buffer.
// The mesh's own vertices stay as they were before the stroke, which onPointSmoothContinuoslyEnd
// needs for the undo step. A dab that reports false leaves nothing to draw.
void CmdEditor::localSmooth(meshkernel::point p) {
    if (currentTool != kSmoothTool || !vertexTree) return;
    // The mesh's per-vertex flags are the region search's visited marks.
    if (!smoothingDab(workingMesh->vertex_neighbors, *vertexTree, p, brushRadius2, smoothStrength,
                      smoothPasses, workingPositions, workingMesh->flags, touchedVertices, dabWork))
        return;
    editedModel->updatePartialGeomMeshBySelection(dabWork.region, workingPositions, workingNormals);
    scene->update(QRectF());
}

void CmdEditor::onPointSmoothContinuoslyEnd() {
    if (currentTool != kSmoothTool) return;
    strokeActive = false;
    // A stroke that touched no vertex leaves no undo step.
    if (touchedVertices.count() > 0) {
        std::vector<int> ids;
        std::vector<meshkernel::point> positions, normals;
        for (std::size_t v = 0; v < touchedVertices.size(); ++v) {
            if (!touchedVertices.test(v)) continue;
            ids.push_back(int(v));
            // The mesh still holds the places from before the stroke, so these are the undo
            // values. They must be read before the loop below overwrites them.
            positions.push_back(workingMesh->vertices[v]);
            // A vertex without a normal gets a zero one, which keeps the three arrays the same
            // length and in step.
            normals.push_back(v < workingMesh->normals.size() ? workingMesh->normals[v]
                                                              : meshkernel::point());
        }
        // Without this the next stroke's undo step would also take in this stroke's vertices.
        touchedVertices.reset();
        localUndoStack->addChange(ids, std::move(positions), std::move(normals));
        // The mesh takes the stroke from the working copy as well as from the vertex buffer, so that a
        // model without GPU data keeps the stroke too.
        for (int v : ids)
            workingMesh->vertices[std::size_t(v)] = workingPositions[std::size_t(v)];
        editedModel->commitGeometry(false);
    }
    // The vertices have moved, so the tree is fetched again: the next dab looks up its starting
    // vertex there.
    vertexTree = editedModel->getKDtree();
    if (brushMarker) brushMarker->setVisible(false);
    scene->update(QRectF());
}

// Undo and redo change the mesh but not the working copies. Without this refill the next dab would
// start from the places of the undone stroke and bring them back.
void CmdEditor::refreshStrokeCopies() {
    workingPositions = workingMesh->vertices;
    workingNormals = workingMesh->normals;
    vertexTree = editedModel->getKDtree();
    scene->update(QRectF());
}

void CmdEditor::onLocalUndo() {
    if (currentTool != kSmoothTool || !localUndoStack) return;
    if (localUndoStack->undo()) refreshStrokeCopies();
}

void CmdEditor::onLocalRedo() {
    if (currentTool != kSmoothTool || !localUndoStack) return;
    if (localUndoStack->redo()) refreshStrokeCopies();
}

// The button's state is more than display: onLocalSmoothApply reads it to tell whether any stroke
// still stands.
void CmdEditor::onLocalUndoEnabled(bool on) {
    ui->pbEditorLSmoothUndo->setEnabled(on);
}

void CmdEditor::onLocalRedoEnabled(bool on) {
    ui->pbEditorLSmoothRedo->setEnabled(on);
}

void CmdEditor::onLocalSmoothRadiusChanged(int value) {
    setBrushRadius(value, ui->hsEditorLSmoothRadius, ui->lbEditorLSmoothRadius);
}

void CmdEditor::onLocalSmoothRadiusEditing() {
    onSelectionRadiusEditing();
}

void CmdEditor::onLocalSmoothRadiusFinished() {
    onSelectionRadiusFinished();
}

// Takes effect with the next dab, which reads smoothStrength. Position 45 gives 0.045.
void CmdEditor::onLocalSmoothStrengthChanged(int value) {
    smoothStrength = float(value) * kStrengthPerStep;
    const QString text = QString::number(value);
    ui->hsEditorLSmoothStrength->setToolTip(text);
    ui->lbEditorLSmoothStrenght->setText(text);
    QToolTip::showText(QCursor::pos(), text, ui->hsEditorLSmoothStrength);
}

void CmdEditor::onRadiusDefaultSmooth() {
    setPresetRadius(ui->hsEditorLSmoothRadius, &Preferences::getSelectionDefault);
}

void CmdEditor::onRadiusPref1Smooth() {
    setPresetRadius(ui->hsEditorLSmoothRadius, &Preferences::getSelectionPref1);
}

void CmdEditor::onRadiusPref2Smooth() {
    setPresetRadius(ui->hsEditorLSmoothRadius, &Preferences::getSelectionPref2);
}

// Puts the model back by undoing the tool's one scene record, then drops that record and takes it
// off the count. The changed flag returns to its value from before the tool, and the tool closes
// as usual.
void CmdEditor::onLocalSmoothCancel() {
    if (currentTool != kSmoothTool) return;
    // The newest scene record is the tool's own: nothing else records while the tool is open.
    if (undoStack && undoStack->canUndo()) {
        undoStack->undo();
        undoStack->discardLast(false);
        --recordsAdded;
        changed = changedBeforeSmoothing;
    }
    onEndLocalSmooth();
}

// With no stroke left to undo, because none was made or all were taken back, applying becomes a
// cancel. The scene's stack then keeps no "Local Smooth" record that changes nothing.
void CmdEditor::onLocalSmoothApply() {
    if (currentTool != kSmoothTool) return;
    if (!ui->pbEditorLSmoothUndo->isEnabled())
        onLocalSmoothCancel();
    else
        onEndLocalSmooth();
}

void CmdEditor::onEndLocalSmooth() {
    if (currentTool != kSmoothTool) return;
    removeBrushMarker();
    scene->setContinuousPickMode(false);
    // The connections go before connectEditorShortcuts runs; otherwise one key press would reach
    // both the strokes' undo and the editor's. They also go before the local stack is destroyed.
    for (const QMetaObject::Connection& c : toolConnections)
        disconnect(c);
    toolConnections.clear();
    connectEditorShortcuts();
    localUndoStack.reset();
    editedModel->clearMeshAdjacency();
    // Swapping with an empty vector gives the memory back, while clear() alone would keep the
    // capacity.
    std::vector<meshkernel::point>().swap(workingPositions);
    workingNormals.clear();
    dabWork = SmoothingDabWork();
    touchedVertices.clear();
    // From here on a late call to localSmooth stops at its tool or tree test.
    workingMesh = nullptr;
    vertexTree = nullptr;
    strokeActive = false;
    endTool();
}
