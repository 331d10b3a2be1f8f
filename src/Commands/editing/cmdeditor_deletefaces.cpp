// The editor's face deletion brush, and the brush marker and radius that the smoothing brush shares: a
// stroke selects vertices (connected to the one under the brush, or every one near it), a face counts as
// selected when its three vertices are, and the selected faces are deleted as one undo record.
#include <easylogging++.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolTip>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdeditor.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/mesh_remove.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

constexpr int kDeleteFacesTool = 2;
constexpr int kDeleteFacesPage = 2;
// A slider value of 200 is therefore a radius of 2.0 mm.
constexpr float kMmPerSliderStep = 0.01f;
// A preset preference is a percentage; the slider takes 20 steps for each.
constexpr int kSliderStepsPerPercent = 20;

// Rounds to one decimal for display only: a radius of 2.04 reads 2.0mm while the brush goes on
// using 2.04.
QString radiusText(float radius) {
    return QStringLiteral("%1mm").arg(double(radius), 0, 'f', 1);
}

}  // namespace

// The wording follows the mouse setting that also decides how a stroke selects or deselects.
// Without preferences the double-click text is used.
QString CmdEditor::brushUsageTip() const {
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    return threeButtons ? tr("Usage tip: Left mouse button and the Shift key to start the selection. Change "
                             "brush size with the slider.")
                        : tr("Usage tip: Double left mouse button click to start the selection. Change brush "
                             "size with the slider.");
}

// Prepares what a stroke needs before any pick can arrive: vertex neighbours, fitted selection
// lists, the search tree and a hidden marker. Signals are connected after that, and continuous
// picking is switched on near the end.
void CmdEditor::onToolDeleteFaces() {
    if (!toolsFree()) return;
    currentTool = kDeleteFacesTool;
    scene->showCommandTip(brushUsageTip());
    workingMesh = editedModel->mesh;
    workingMesh->need_vertex_neighbors(true);
    workingMesh->fitSelections();
    vertexTree = editedModel->getKDtree();
    connectedBrush.setRadius(brushRadius);
    createBrushMarker();

    connectRadiusSlider(ui->hsSelectionRadius, &CmdEditor::onSelectionRadiusChanged,
                        &CmdEditor::onSelectionRadiusEditing, &CmdEditor::onSelectionRadiusFinished);
    connectButtons(
        {
            {ui->pbDefaultRadius_Edit_DelFaces, &CmdEditor::onRadiusDefaultDel},
            {ui->pbPrefRadius1_Edit_DelFaces, &CmdEditor::onRadiusPref1Del},
            {ui->pbPrefRadius2_Edit_DelFaces, &CmdEditor::onRadiusPref2Del},
            {ui->pbSelectionClean, &CmdEditor::onToolDeleteFacesDeselectAll},
            {ui->pbSelectionInvert, &CmdEditor::onToolDeleteFacesInvert},
            {ui->pbDeleteSelectedFaces, &CmdEditor::onToolDeleteFacesApply},
            {ui->pbDeleteSelectedFacesCancel, &CmdEditor::onEndDeleteFaces},
        },
        toolConnections);
    labelRadiusPresets(ui->pbPrefRadius1_Edit_DelFaces, ui->pbPrefRadius2_Edit_DelFaces);
    toolConnections << connect(scene, &CustomOpenGLScene::pointPicked, this,
                               &CmdEditor::onPointSelectionStart);
    toolConnections << connect(scene, &CustomOpenGLScene::pickContinuoslyEnd, this,
                               &CmdEditor::onPointContinuoslyEnd);

    // Delete can be pressed from the start only if the mesh already has selected faces; later the
    // end of each stroke decides it again.
    ui->pbDeleteSelectedFaces->setEnabled(workingMesh->face_selection.count() > 0);
    strokeActive = false;
    // Ends any stroke the brush still remembers, so the first pick starts from a fresh seed.
    connectedBrush.endStroke();
    scene->setPickTarget(editedModel->name);
    scene->setContinuousPickMode(true);
    openToolPage(kDeleteFacesPage);
}

// Replaces any earlier marker, so at most one is held. The origin and the radius of 1 are
// placeholders: the marker stays hidden until a stroke or the radius preview positions it.
void CmdEditor::createBrushMarker() {
    removeBrushMarker();
    brushMarker = scene->addMarker3D(meshkernel::point(0, 0, 0), 1.0f, QColor(Qt::green),
                                     scene->uniqueMarker3DName(QStringLiteral("LocalSelectionSphere")),
                                     QString(), QString(), 0.2f);
    brushMarker->setRadius(brushRadius);
    brushMarker->setVisible(false);
    // The sphere has to scale with the model, since its radius shows the real reach of the brush
    // in millimetres.
    brushMarker->setFixedScreenSize(false);
    // The marker sits under the pointer during a stroke, so it must not take the picks meant for
    // the model.
    brushMarker->setPickable(false);
}

// Does nothing without a marker, so it can be called before creating one as well as when closing.
// The pointer is cleared even if the scene no longer lists the marker.
void CmdEditor::removeBrushMarker() {
    if (!brushMarker) return;
    // A new document may have cleared the scene under the marker: only a marker still listed goes.
    if (scene->getMarkers3D().contains(brushMarker)) scene->removeMarker3D(brushMarker, false);
    brushMarker = nullptr;
}

// Shows the brush at its current size while the slider is used, when there is no picked point to
// put it on. The position comes from the model's bounding sphere, which is requested first so that
// it is available to read.
void CmdEditor::showRadiusPreview() {
    if (!brushMarker || !editedModel) return;
    meshkernel::point centre;
    float radius = 0.0f;
    editedModel->mesh->need_bounding_sphere();
    editedModel->getBoundingSphere(centre, radius);
    brushMarker->setPositionAndRadius(scene->pointOnViewAxis(centre, radius), brushRadius);
    brushMarker->setVisible(true);
}

// Single place where a slider value becomes the radius, keeping its square, the connected brush,
// the marker and the label in step. A value of 200 gives 2.0 mm and a square of 4.0. It leaves the
// preview visible; releasing the slider or choosing a preset hides it.
void CmdEditor::setBrushRadius(int sliderValue, QSlider* slider, QLabel* label) {
    brushRadius = float(sliderValue) * kMmPerSliderStep;
    brushRadius2 = brushRadius * brushRadius;
    connectedBrush.setRadius(brushRadius);
    if (brushMarker) brushMarker->setRadius(brushRadius);
    const QString text = radiusText(brushRadius);
    slider->setToolTip(text);
    label->setText(text);
    QToolTip::showText(QCursor::pos(), text, slider);
    showRadiusPreview();
    scene->update(QRectF());
}

// Moves the slider and lets its change signal set the radius, so presets and dragging share one
// path. A preference of 10 moves it to 200, which is 2.0 mm. A preset equal to the current value
// emits no change.
void CmdEditor::setPresetRadius(QSlider* slider, int (Preferences::*preset)() const) {
    if (preferences) slider->setValue(kSliderStepsPerPercent * (preferences->*preset)());
    // The change signal has just shown the preview, and with a preset no slider release follows to
    // hide it.
    if (brushMarker) brushMarker->setVisible(false);
    scene->update(QRectF());
}

void CmdEditor::onSelectionRadiusChanged(int value) {
    setBrushRadius(value, ui->hsSelectionRadius, ui->lbSelectionRadius);
}

void CmdEditor::onSelectionRadiusEditing() {
    showRadiusPreview();
    scene->update(QRectF());
}

void CmdEditor::onSelectionRadiusFinished() {
    if (brushMarker) brushMarker->setVisible(false);
    scene->update(QRectF());
}

void CmdEditor::onRadiusDefaultDel() {
    setPresetRadius(ui->hsSelectionRadius, &Preferences::getSelectionDefault);
}

void CmdEditor::onRadiusPref1Del() {
    setPresetRadius(ui->hsSelectionRadius, &Preferences::getSelectionPref1);
}

void CmdEditor::onRadiusPref2Del() {
    setPresetRadius(ui->hsSelectionRadius, &Preferences::getSelectionPref2);
}

// Applies the brush at one picked point. Whether it selects or deselects is worked out anew from
// the keyboard modifiers and mouse setting on each call; the marker is blue when selecting and
// green when deselecting.
void CmdEditor::onPointSelectionStart(meshkernel::point p) {
    if (currentTool != kDeleteFacesTool || !vertexTree) return;
    strokeActive = true;
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    const bool select = brushSelects(QGuiApplication::keyboardModifiers(), threeButtons);
    if (brushMarker) {
        brushMarker->setPositionAndRadius(p, brushRadius);
        brushMarker->setColor(select ? QColor(Qt::blue) : QColor(Qt::green));
        brushMarker->setVisible(true);
    }
    bool changedBits = false;
    // This mode takes every vertex within the radius, even on a part of the surface not connected
    // to the picked point. The other mode leaves the choice to the connected brush.
    if (ui->rbSelectionNears->isChecked()) {
        std::vector<const float*> near;
        vertexTree->points_in_radius(near, p.data(), brushRadius);
        if (near.empty()) return;
        workingMesh->fitVertexSelection();
        for (const float* q : near) {
            // The search returns pointers to coordinates, which the tree converts back into vertex
            // numbers for the selection bits.
            const std::size_t v = std::size_t(vertexTree->index_of(q));
            // Vertices already in the wanted state do not count as a change, so passing over the
            // same area again skips the face marking and the selection refresh.
            if (workingMesh->vertex_selection.test(v) == select) continue;
            workingMesh->vertex_selection.set(v, select);
            changedBits = true;
        }
        // Face bits follow from the vertex bits, so they are rebuilt only after all vertices of
        // this dab are set. A face with two of its three vertices selected stays unselected.
        if (changedBits) markFacesOfMarkedVertices(*workingMesh);
    } else {
        const BrushSelection::Outcome outcome = connectedBrush.apply(*workingMesh, *vertexTree, p, select);
        if (outcome == BrushSelection::Outcome::NoVertex) return;
        changedBits = outcome == BrushSelection::Outcome::Changed;
    }
    if (changedBits) editedModel->refreshSelection(false, false);
    scene->update(QRectF());
}

// Closes the stroke, so the next one takes a new seed. The selected faces are counted here, once
// per stroke, rather than at every picked point.
void CmdEditor::onPointContinuoslyEnd() {
    if (currentTool != kDeleteFacesTool) return;
    strokeActive = false;
    connectedBrush.endStroke();
    if (brushMarker) brushMarker->setVisible(false);
    ui->pbDeleteSelectedFaces->setEnabled(workingMesh->face_selection.count() > 0);
    scene->update(QRectF());
}

void CmdEditor::onToolDeleteFacesDeselectAll() {
    if (currentTool != kDeleteFacesTool) return;
    workingMesh->deselectAll();
    ui->pbDeleteSelectedFaces->setEnabled(false);
    editedModel->refreshSelection(false, false);
    scene->update(QRectF());
}

// Flips vertex and face bits separately instead of deriving faces from vertices, so the new face
// selection is the exact complement: 10 selected of 100 become 90. A face with two selected
// vertices was unselected and becomes selected, although only one of its vertices is selected
// afterwards.
void CmdEditor::onToolDeleteFacesInvert() {
    if (currentTool != kDeleteFacesTool) return;
    meshkernel::BitList& vertices = workingMesh->vertex_selection;
    meshkernel::BitList& faces = workingMesh->face_selection;
    writeBitsByWords(vertices, workingMesh->vertices.size(),
                     [&](std::size_t v) { return !vertices.test(v); });
    writeBitsByWords(faces, workingMesh->faces.size(), [&](std::size_t f) { return !faces.test(f); });
    editedModel->refreshSelection(false, false);
    scene->update(QRectF());
}

// Deletes by the face bits; vertices go only if no face uses them any more. The mesh is recorded
// first so that Undo restores it as it was before both the erasing and the cleaning.
void CmdEditor::onToolDeleteFacesApply() {
    if (currentTool != kDeleteFacesTool) return;
    recordChange(QStringLiteral("FacesCleaner"));
    changed = true;
    const int before = int(workingMesh->faces.size());
    const meshkernel::BitList chosen = workingMesh->face_selection;
    meshkernel::erase_faces(workingMesh, chosen);
    meshkernel::erase_unused_vertices(workingMesh);
    // The bits refer to the old face and vertex numbers, so they are dropped before cleaning works
    // on the reduced mesh.
    workingMesh->clearSelections();
    meshkernel::cleanMesh(workingMesh);
    editedModel->updateMesh(true, nullptr, true);
    editedModel->clearMeshAdjacency();
    scene->update(QRectF());
    // Counted after cleanMesh, so faces removed by the cleaning are included in the number shown.
    scene->showMessage(tr("Deleted %1 faces").arg(before - int(workingMesh->faces.size())), true);
    onEndDeleteFaces();
}

// Closes the tool for both its cancel button and a deletion. The bits are cleared before the
// refresh so that the highlight disappears from the view.
void CmdEditor::onEndDeleteFaces() {
    if (currentTool != kDeleteFacesTool) return;
    editedModel->mesh->clearSelections();
    editedModel->refreshSelection(false, false);
    removeBrushMarker();
    scene->setContinuousPickMode(false);
    strokeActive = false;
    connectedBrush.endStroke();
    workingMesh = nullptr;
    // The tree was obtained from the model, so the pointer is only forgotten here, not deleted.
    // The stroke handler returns when it is null.
    vertexTree = nullptr;
    endTool();
}
