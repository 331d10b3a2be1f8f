// The brush of the unloading areas command: its radius, its cursor and the strokes painted with it.
#include <QCursor>
#include <QGuiApplication>
#include <QSlider>
#include <QToolTip>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/expander/cmdunloadingareas.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

Marker3D* CmdUnloadingAreas::brushMarker() const {
    return cursor.marker(scene);
}

void CmdUnloadingAreas::hideBrushMarker() {
    cursor.hide(scene);
}

void CmdUnloadingAreas::applyRadius(int sliderValue) {
    // The radius follows from the bounding sphere of the arch in edit and the slider, so this has
    // to run again when either changes. The sphere is requested before its radius is read.
    meshkernel::Mesh* mesh = workingMesh();
    if (!mesh) return;
    mesh->need_bounding_sphere();
    brushState.setRadius(brushRadius(mesh->bounding_sphere.r, sliderValue));
}

void CmdUnloadingAreas::placeBrushOnViewAxis() {
    meshkernel::Mesh* mesh = workingMesh();
    if (!mesh) return;
    // The brush keeps its radius squared while the cursor takes the plain radius: a stored 9 is
    // drawn as 3.
    cursor.showOnViewAxis(scene, *mesh, std::sqrt(brushState.radius2()));
    repaint();
}

void CmdUnloadingAreas::onLocalRadiusChanged(int val) {
    if (!workingMesh()) return;
    applyRadius(val);
    // Millimetres only: this page shows no percentage.
    const QString text = brushRadiusText(std::sqrt(brushState.radius2()));
    QSlider* slider = ui->hsLocalSelectionRadius_UBands;
    slider->setToolTip(text);
    QToolTip::showText(QCursor::pos(), text, slider, QRect());
    placeBrushOnViewAxis();
}

void CmdUnloadingAreas::onLocalRadiusEditing() {
    placeBrushOnViewAxis();
}

void CmdUnloadingAreas::onLocalRadiusFinished() {
    hideBrushMarker();
    repaint();
}

// The slider's connection runs onLocalRadiusChanged.
void CmdUnloadingAreas::setPresetRadius(int percent) {
    // The slider counts tenths of a percent, so a preset of 25 sets it to 250. A preset equal to
    // the present position sends no signal and leaves the radius as it is.
    ui->hsLocalSelectionRadius_UBands->setValue(10 * percent);
    // The slider's slot has just shown the brush on the view axis, so hiding has to come after
    // setValue().
    hideBrushMarker();
    repaint();
}

void CmdUnloadingAreas::onRadiusDefault() {
    if (preferences) setPresetRadius(preferences->getSelectionDefault());
}

void CmdUnloadingAreas::onRadiusPref1() {
    if (preferences) setPresetRadius(preferences->getSelectionPref1());
}

void CmdUnloadingAreas::onRadiusPref2() {
    if (preferences) setPresetRadius(preferences->getSelectionPref2());
}

void CmdUnloadingAreas::onPointPicked(meshkernel::point p) {
    Object3D* model = workingModel();
    if (!model || !model->getKDtree()) return;
    if (resetOnNextPick) {
        // The elements of the previous stroke's area go as soon as the user paints again.
        removeAreaObjects();
        removeArchPreview();
        // Cleared at once, so only the first pick of a new stroke removes the elements and later
        // picks just paint.
        resetOnNextPick = false;
    }
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    // The keyboard is read at each pick, so a modifier pressed or let go in the middle of a stroke
    // takes effect from the next pick.
    const bool select = brushSelects(QGuiApplication::keyboardModifiers(), threeButtons);
    const BrushSelection::Outcome outcome = brushState.apply(*model->mesh, *model->getKDtree(), p, select);
    if (outcome == BrushSelection::Outcome::NoVertex) return;
    cursor.showAt(scene, p, std::sqrt(brushState.radius2()), select);
    // The cursor follows picks that change nothing, but the selection is redrawn only when marks
    // have changed.
    if (outcome == BrushSelection::Outcome::Changed) model->refreshSelection(false, true);
    repaint();
}

void CmdUnloadingAreas::onPointContinuoslyEnd() {
    hideBrushMarker();
    repaint();
    brushState.endStroke();
    selectionChanged = true;
    // The removal is put off to the next pick; enterArea() clears the flag if the user moves to
    // another area first.
    resetOnNextPick = true;
    emit definitionChanged();
    markModified();
}
