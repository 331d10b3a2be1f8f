// The smoothing and sculpting brushes of the local changes: the dabs of a stroke on the working copy of
// the positions and the vertex buffer, the stroke end that writes the mesh and records one undo step, the
// brush choice, the sliders and the radius presets.
#include <easylogging++.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DView/customopenglscene.h"
#include "Commands/brushselection.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/localbrush.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

using meshkernel::point;

// The relaxation that follows every sculpting displacement.
constexpr float kSculptSmoothing = 0.33f;

const char* const kAddPicture = ":/svg/Resources/svg/Add.svg";
const char* const kAddPressedPicture = ":/svg/Resources/svg/Add_pressed.svg";
const char* const kSubPicture = ":/svg/Resources/svg/Sub.svg";
const char* const kSubPressedPicture = ":/svg/Resources/svg/Sub_pressed.svg";

float radiusOfSlider(int value) {
    return float(value) * 0.01f + 0.1f;
}

QString millimetres(float value, int decimals) {
    return QStringLiteral("%1mm").arg(double(value), 0, 'f', decimals);
}

// The slider's tooltip and label text, shown at once at the cursor while the slider moves.
void showSliderValue(QSlider* slider, QLabel* label, const QString& text) {
    slider->setToolTip(text);
    label->setText(text);
    QToolTip::showText(QCursor::pos(), text, slider, QRect());
}

}  // namespace

// ---------------------------------------------------------------- dabs

bool CmdLocalChanges::buffersFit() const {
    if (!editedObject || !editedMesh) return false;
    const std::size_t n = editedMesh->vertices.size();
    return workingPositions.size() == n && workingNormals.size() == n && referencePositions.size() == n &&
           referenceNormals.size() == n && modifiedVertices.size() == n && frozenVertices.size() == n &&
           editedMesh->vertex_neighbors.size() == n;
}

bool CmdLocalChanges::beginDab(const point& p) {
    if (!buffersFit()) {
        LOG(WARNING) << "Local changes: no edit buffers for the edited object; the dab is ignored";
        return false;
    }
    if (strokeRefused) return false;
    if (!strokeActive) {
        // Asked once per stroke: a box at every dab would make a drag impossible, and one Ok already
        // invalidates what was built from the shape.
        if (editMode == 1 && scene->getObject3D("wexa")) {
            if (!confirm(tr("Redefine the Wexa internal shape?"),
                         tr("Are you sure to redefine this internal shape?\nAll elements build later using "
                            "this element will be deleted."))) {
                strokeRefused = true;
                QCoreApplication::processEvents();
                return false;
            }
            markModified();
        }
        // The region walk's visited marks; it leaves them clear after every dab.
        editedMesh->flags.assign(editedMesh->vertices.size(), 0);
    }
    strokeActive = true;
    if (brushMarker) {
        brushMarker->setPosition(p);
        brushMarker->setVisible(true);
    }
    return true;
}

void CmdLocalChanges::onPointPickedSmooth(meshkernel::point p) {
    if (beginDab(p)) localSmooth(p);
}

void CmdLocalChanges::onPointPickedAddRemove(meshkernel::point p) {
    if (beginDab(p)) localAddRemove(p);
}

int CmdLocalChanges::brushSeed(const meshkernel::point& p) const {
    if (!vertexTree || !editedMesh) return -1;
    const float* found = vertexTree->nearest_point(p.data(), brushRadius2);
    if (!found) return -1;
    const int seed = vertexTree->index_of(found);
    return seed < int(editedMesh->vertices.size()) ? seed : -1;
}

std::vector<int> CmdLocalChanges::brushRegion(const meshkernel::point& p, int seed) {
    std::vector<int> region;
    if (!buffersFit()) return region;
    if (editedMesh->flags.size() != editedMesh->vertices.size())
        editedMesh->flags.assign(editedMesh->vertices.size(), 0);
    meshkernel::brushRegion(*editedMesh, workingPositions, frozenVertices, seed, p, brushRadius2, region);
    return region;
}

bool CmdLocalChanges::depthAccepts(int i, const meshkernel::point& q) const {
    if (i < 0 || std::size_t(i) >= referencePositions.size() || std::size_t(i) >= referenceNormals.size())
        return false;
    return meshkernel::DepthGuard{&referencePositions, &referenceNormals, normalSign, depthLimit}.accepts(i,
                                                                                                          q);
}

void CmdLocalChanges::smoothStep(const std::vector<int>& region, float w) {
    if (!buffersFit()) return;
    const meshkernel::DepthGuard guard{&referencePositions, &referenceNormals, normalSign, depthLimit};
    meshkernel::smoothRegion(*editedMesh, workingPositions, region, w, guard, modifiedVertices,
                             stepPositions);
}

void CmdLocalChanges::showRegion(const std::vector<int>& region) {
    if (!editedObject || region.empty()) return;
    editedObject->updatePartialGeomMeshBySelection(region, workingPositions, workingNormals);
    if (scene) scene->update();
}

void CmdLocalChanges::localSmooth(meshkernel::point p) {
    const int seed = brushSeed(p);
    if (seed < 0) return;
    const std::vector<int> region = brushRegion(p, seed);
    if (region.empty()) return;
    for (int pass = 0; float(pass) < smoothPasses; ++pass)
        smoothStep(region, smoothStrength);
    showRegion(region);
}

void CmdLocalChanges::localAddRemove(meshkernel::point p) {
    const int seed = brushSeed(p);
    if (seed < 0 || !buffersFit()) return;
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    const float sign = brushSelects(QGuiApplication::keyboardModifiers(), threeButtons) ? 1.0f : -1.0f;
    if (sign != sculptSign) {
        sculptSign = sign;
        showSculptPictures(sign);
    }
    if (brushMarker) brushMarker->setColor(sign > 0 ? Qt::red : Qt::green);
    // The seed's normal from the start of the editing: the direction stays put while the surface moves.
    const point direction = workingNormals[seed];
    const std::vector<int> region = brushRegion(p, seed);
    const meshkernel::DepthGuard guard{&referencePositions, &referenceNormals, normalSign, depthLimit};
    meshkernel::displaceRegion(workingPositions, region, p, brushRadius2, direction,
                               sculptSign * displacementStep, guard, modifiedVertices);
    smoothStep(region, kSculptSmoothing);
    showRegion(region);
}

// ---------------------------------------------------------------- stroke end

void CmdLocalChanges::onPointContinuoslyEnd() {
    strokeRefused = false;
    if (!strokeActive) return;
    strokeActive = false;

    if (buffersFit() && meshkernel::countFlags(modifiedVertices) > 0) {
        // The mesh still holds the positions and normals from before the stroke: the dabs wrote only the
        // working copy and the vertex buffer.
        std::vector<int> indices;
        std::vector<point> positions, normals;
        const bool hasNormals = editedMesh->normals.size() == editedMesh->vertices.size();
        for (std::size_t i = 0; i < modifiedVertices.size(); ++i) {
            if (!modifiedVertices[i]) continue;
            indices.push_back(int(i));
            positions.push_back(editedMesh->vertices[i]);
            normals.push_back(hasNormals ? editedMesh->normals[i] : workingNormals[i]);
        }
        std::fill(modifiedVertices.begin(), modifiedVertices.end(), 0);
        if (localUndoStack)
            localUndoStack->addChange(std::move(indices), std::move(positions), std::move(normals));
        editedObject->commitGeometry(false);
    }

    if (editedObject) vertexTree = editedObject->getKDtree();
    if (brushMarker) brushMarker->setVisible(false);
    if (scene) scene->update();
    sculptSign = 0.0f;
    showSculptPictures(0.0f);
}

// ---------------------------------------------------------------- brush choice

void CmdLocalChanges::chooseBrush(bool sculpt) {
    {
        const QSignalBlocker smoothBlock(ui->pbSmoothTool), sculptBlock(ui->pbAddRemoveTool);
        ui->pbSmoothTool->setChecked(!sculpt);
        ui->pbAddRemoveTool->setChecked(sculpt);
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->hsLocalSmoothStrength),
                       static_cast<QWidget*>(ui->lbStrenghValue), static_cast<QWidget*>(ui->lbSmoothing)})
        w->setVisible(!sculpt);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->lbDisplacement), static_cast<QWidget*>(ui->hsLocalAddRemoveStrength),
          static_cast<QWidget*>(ui->lbDisplacementValue), static_cast<QWidget*>(ui->lbAddMaterial),
          static_cast<QWidget*>(ui->lbRemoveMaterial)})
        w->setVisible(sculpt);
    if (brushMarker) brushMarker->setColor(sculpt ? Qt::red : Qt::green);

    // Exactly one brush slot on pointPicked, however often either button is pressed.
    disconnect(brushConnection);
    brushConnection =
        sculpt
            ? connect(scene, &CustomOpenGLScene::pointPicked, this, &CmdLocalChanges::onPointPickedAddRemove)
            : connect(scene, &CustomOpenGLScene::pointPicked, this, &CmdLocalChanges::onPointPickedSmooth);

    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    QString tip;
    if (sculpt)
        tip = threeButtons
                  ? tr("Usage tip: Left mouse button and Shift or Control keys to sculpt. Change brush "
                       "size and intensity with the sliders.")
                  : tr("Usage tip: Double left mouse button to start the sculpt. Shift key for remove "
                       "material. Change brush size and intensity with the sliders.");
    else
        tip = threeButtons
                  ? tr("Usage tip: Left mouse button and the Shift key to start the smoothing. Change "
                       "brush size and intensity with the sliders.")
                  : tr("Usage tip: Double left mouse button click to start the smoothing. Change brush "
                       "size and intensity with the sliders.");
    scene->showCommandTip(tip);
}

void CmdLocalChanges::onLocalSmooth() {
    chooseBrush(false);
}

void CmdLocalChanges::onLocalAddRemove() {
    chooseBrush(true);
}

void CmdLocalChanges::showSculptPictures(float sign) {
    ui->lbAddMaterial->setPixmap(QPixmap(QString::fromLatin1(sign > 0 ? kAddPressedPicture : kAddPicture)));
    ui->lbRemoveMaterial->setPixmap(
        QPixmap(QString::fromLatin1(sign < 0 ? kSubPressedPicture : kSubPicture)));
}

// ---------------------------------------------------------------- sliders and presets

void CmdLocalChanges::previewBrushRadius() {
    if (!editedMesh || !brushMarker) return;
    editedMesh->need_bounding_sphere();
    const meshkernel::BoundingSphere& sphere = editedMesh->bounding_sphere;
    brushMarker->setPositionAndRadius(scene->pointOnViewAxis(sphere.center, sphere.r),
                                      std::sqrt(brushRadius2));
    brushMarker->setVisible(true);
    scene->update();
}

void CmdLocalChanges::onLocalRadiusChanged(int value) {
    const float r = radiusOfSlider(value);
    brushRadius2 = r * r;
    if (brushMarker) brushMarker->setRadius(r);
    showSliderValue(ui->hsLocalSmoothRadius, ui->lbRadiusValue, millimetres(r, 1));
    previewBrushRadius();
}

void CmdLocalChanges::onLocalRadiusEditing() {
    previewBrushRadius();
}

void CmdLocalChanges::onLocalRadiusFinished() {
    if (brushMarker) brushMarker->setVisible(false);
    scene->update();
}

void CmdLocalChanges::onSmoothingChanged(int value) {
    smoothStrength = float(value) * 0.001f;
    showSliderValue(ui->hsLocalSmoothStrength, ui->lbStrenghValue, QString::number(value));
}

void CmdLocalChanges::onDisplacementChanged(int value) {
    displacementStep = float(value + 5) * 0.002f;
    showSliderValue(ui->hsLocalAddRemoveStrength, ui->lbDisplacementValue, millimetres(displacementStep, 2));
}

// The slider's connection runs onLocalRadiusChanged when the position changes.
void CmdLocalChanges::setRadiusPreset(int percent) {
    ui->hsLocalSmoothRadius->setValue(int(double(percent) * 1.4));
    if (brushMarker) brushMarker->setVisible(false);
    scene->update();
}

void CmdLocalChanges::onRadiusDefault() {
    if (preferences) setRadiusPreset(preferences->getSelectionDefault());
}

void CmdLocalChanges::onRadiusPref1() {
    if (preferences) setRadiusPreset(preferences->getSelectionPref1());
}

void CmdLocalChanges::onRadiusPref2() {
    if (preferences) setRadiusPreset(preferences->getSelectionPref2());
}
