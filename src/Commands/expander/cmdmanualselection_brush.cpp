// The brush of the band areas command: its radius, its cursor and the strokes painted with it.
#include <QCursor>
#include <QSlider>
#include <QToolTip>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/brushpoint.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/wizard.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

// Turns the radius slider and the user's picks into brush strokes on the working arch. A slider
// value becomes a radius scaled by the mesh's bounding sphere and kept in brushState, from which
// the tool tip, the marker and the painting take it. Each pick paints one point; the end of a
// stroke arms resetOnNextPick, so the first pick of the next stroke clears the elements of the
// previous area before it paints.
Marker3D* CmdManualSelection::brushMarker() const {
    return cursor.marker(scene);
}

void CmdManualSelection::hideBrushMarker() {
    cursor.hide(scene);
}

// The radius of a slider value over the working arch's bounding sphere; nothing shown.
void CmdManualSelection::applyRadius(int sliderValue) {
    meshkernel::Mesh* mesh = workingMesh();
    if (!mesh) return;
    // Has to come before the read of bounding_sphere.r below, which needs a computed sphere.
    mesh->need_bounding_sphere();
    brushState.setRadius(brushRadius(mesh->bounding_sphere.r, sliderValue));
}

void CmdManualSelection::placeBrushOnViewAxis() {
    meshkernel::Mesh* mesh = workingMesh();
    if (!mesh) return;
    // brushState gives the radius squared, hence the root.
    cursor.showOnViewAxis(scene, *mesh, std::sqrt(brushState.radius2()));
    repaint();
}

void CmdManualSelection::onLocalRadiusChanged(int val) {
    meshkernel::Mesh* mesh = workingMesh();
    if (!mesh) return;
    // Comes first: the tool tip and the marker both read the new radius back from brushState.
    applyRadius(val);
    const QString text = brushToolTip(val, std::sqrt(brushState.radius2()));
    QSlider* slider = ui->hsLocalSelectionRadius;
    slider->setToolTip(text);
    QToolTip::showText(QCursor::pos(), text, slider, QRect());
    placeBrushOnViewAxis();
}

void CmdManualSelection::onLocalRadiusEditing() {
    placeBrushOnViewAxis();
}

void CmdManualSelection::onLocalRadiusFinished() {
    hideBrushMarker();
    repaint();
}

// The slider's connection runs onLocalRadiusChanged.
void CmdManualSelection::setPresetRadius(int percent) {
    // The slider counts in tenths of a percent: a preset of 30 asks for 300. If the value differs
    // from the present one, the connected slot runs inside this call and shows the marker, so the
    // hiding must follow it.
    ui->hsLocalSelectionRadius->setValue(10 * percent);
    hideBrushMarker();
    repaint();
}

void CmdManualSelection::onRadiusDefault() {
    if (preferences) setPresetRadius(preferences->getSelectionDefault());
}

void CmdManualSelection::onRadiusPref1() {
    if (preferences) setPresetRadius(preferences->getSelectionPref1());
}

void CmdManualSelection::onRadiusPref2() {
    if (preferences) setPresetRadius(preferences->getSelectionPref2());
}

void CmdManualSelection::onPointPicked(meshkernel::point p) {
    if (resetOnNextPick) {
        // The elements of the previous area go as soon as the user paints again.
        removeElements(bandNames(-1) + selectionNames(-1));
        removeElement(QStringLiteral("frameWork_preview"));
        showWorkingArchAlone(treeViewFrame, wizard);
        resetOnNextPick = false;
    }
    paintBrushPoint(brushState, cursor, scene, workingArch(), preferences, p);
    repaint();
}

void CmdManualSelection::onPointContinuoslyEnd() {
    hideBrushMarker();
    repaint();
    brushState.endStroke();
    // The flags are set before the early return below, so they hold even when no change is
    // reported.
    selectionChanged = true;
    resetOnNextPick = true;
    unbuiltStrokes = true;
    if (wizard->isDigitalDistalizerScheme() && hadSelection == workingArchHasSelection()) return;
    reportDefinitionChanged();
    markModified();
}
