// The positioner page's helpers around the placement: the reference plane with its millimetre grid
// through the expander reference point, the three arm parameters of the Wizard's local build set (the
// arm radius shapes most families' clearance boxes, so the edited expander is rebuilt at its pose), their
// save and reset, and the switch of the security checks, which also renews the framework label's
// warning sign.
#include <easylogging++.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Plane3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/checkquietly.h"
#include "Commands/expander/frameworklabel.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/wizard.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

namespace {

// The plane is found and removed by this one name, which is how a new plane replaces the former
// one.
const QString kRefPlane = QStringLiteral("RPE_RefPlane");

// The three vectors are unit length and perpendicular to each other; the two axes span the plane.
struct PlaneKind {
    point normal, axisU, axisV;
};

// Occlusal, sagittal, coronal.
constexpr int kPlaneKinds = 3;
// The index is the plane kind and must keep the order of referencePlaneButtons: the second button,
// at index 1, shows the plane whose normal is the X axis.
const PlaneKind kKinds[kPlaneKinds] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
};

}  // namespace

// Only appends to pageConnections and drops nothing, so a second call without a disconnect between
// would run each slot twice per signal. Several widgets share one slot, which tells them apart by
// sender().
void CmdRPEPositioner::connectReferencePage() {
    using Self = CmdRPEPositioner;
    pageConnections << connect(ui->cbRefGrid, &QCheckBox::toggled, this, &Self::onRefGrid)
                    << connect(ui->cbDisableSecurityChecks, &QCheckBox::toggled, this,
                               &Self::onToggleSecurityChecks)
                    << connect(ui->pbSavePrefs_RPE, &QPushButton::clicked, this, &Self::onSavePrefs)
                    << connect(ui->pbResetPrefs_RPE, &QPushButton::clicked, this, &Self::onResetPrefs);
    for (QPushButton* b : referencePlaneButtons())
        pageConnections << connect(b, &QPushButton::clicked, this, &Self::onRefPlaneChange);
    for (QDoubleSpinBox* field : {ui->dsbArmsDiameter_RPE, ui->dsbMinDistance_RPE, ui->dsbTArmsWidth_RPE})
        pageConnections << connect(field, &QDoubleSpinBox::valueChanged, this, &Self::onChangeArmParams);
}

// The position in this array is the plane kind passed to showReferencePlane, so a change of order
// here needs the same change in kKinds.
std::array<QPushButton*, 3> CmdRPEPositioner::referencePlaneButtons() const {
    return {ui->pbRefOcclusal, ui->pbRefSagittal, ui->pbRefCoronal};
}

// The controls follow the Wizard, which the other steps and an opened project may have changed.
void CmdRPEPositioner::showReferenceControls() {
    if (!ui || !wizard) return;
    showArmParams();
    setCheckedQuietly(ui->cbDisableSecurityChecks, wizard->securityChecksDisabled());
    // The plane buttons make sense only with the grid on, so they follow its box; the other
    // controls of the group are enabled regardless.
    const bool grid = ui->cbRefGrid->isChecked();
    for (QPushButton* b : referencePlaneButtons())
        b->setEnabled(grid);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->cbRefGrid, ui->cbDisableSecurityChecks, ui->pbSavePrefs_RPE, ui->pbResetPrefs_RPE,
             ui->dsbArmsDiameter_RPE, ui->dsbMinDistance_RPE, ui->dsbTArmsWidth_RPE})
        w->setEnabled(true);
}

void CmdRPEPositioner::showArmParams() {
    // Unblocked, each setValue would reach onChangeArmParams, which writes the value back to the
    // Wizard, rebuilds the edited expander and marks the project modified. A spin box also rounds
    // to its decimals, so the value written back could differ from the one read. The blockers last
    // until the method returns.
    const QSignalBlocker b0(ui->dsbArmsDiameter_RPE), b1(ui->dsbMinDistance_RPE), b2(ui->dsbTArmsWidth_RPE);
    ui->dsbArmsDiameter_RPE->setValue(double(wizard->armDiameter()));
    ui->dsbMinDistance_RPE->setValue(double(wizard->minDistance()));
    ui->dsbTArmsWidth_RPE->setValue(double(wizard->tadArmsWidth()));
}

void CmdRPEPositioner::removeReferencePlane() {
    if (!scene) return;
    if (Plane3D* plane = scene->getPlane3D(kRefPlane)) scene->removePlane3D(plane, true);
}

// A kind outside 0 to 2 returns before anything is removed, so the plane on show stays.
void CmdRPEPositioner::showReferencePlane(int kind) {
    if (!scene || kind < 0 || kind >= kPlaneKinds) return;
    // Comes before the marker is looked up: if the reference point is missing, the former plane
    // goes too instead of staying at an outdated place.
    removeReferencePlane();
    const Marker3D* reference = scene->getMarker3D(QStringLiteral("expRefPts"));
    if (!reference) {
        // A plane through the origin would pass for the expander's.
        LOG(WARNING) << "Reference plane: no expander reference point";
        scene->showMessage(tr("The expander reference point is missing."));
        return;
    }
    PlaneData data;
    data.centre = reference->getPosition();
    data.normal = kKinds[kind].normal;
    data.axisX = kKinds[kind].axisU;
    data.axisY = kKinds[kind].axisV;
    data.size = 30.0f;
    data.name = kRefPlane;
    data.alpha = 0.05f;
    Plane3D* plane = scene->addPlane3D(data);
    if (!plane) return;
    // A view aid of this page: not part of the project.
    plane->persistent = false;
    plane->setGrid(true, 1.0f);
    plane->setColor(QColor(Qt::white));
    plane->setGridColor(QColor(50, 50, 50, 255));
    plane->setSeeThrough(true);
}

void CmdRPEPositioner::onRefGrid(bool enabled) {
    if (!ui) return;
    for (QPushButton* b : referencePlaneButtons())
        b->setEnabled(enabled);
    if (enabled) {
        // setChecked emits no clicked signal, and that is the one the buttons are connected to, so
        // the plane has to be shown by the call that follows. Switching the grid on starts with
        // the first plane, whichever was shown last.
        ui->pbRefOcclusal->setChecked(true);
        showReferencePlane(0);
        return;
    }
    // Unchecked one by one so that no button looks chosen while the grid is off.
    for (QPushButton* b : referencePlaneButtons())
        setCheckedQuietly(b, false);
    if (scene && scene->getPlane3D(kRefPlane)) {
        removeReferencePlane();
        scene->update();
    }
}

// The buttons are made exclusive by hand, and the checked state passed in is ignored: a click on
// the button already chosen leaves it checked and builds its plane again. A click on the sagittal
// button matches at k = 1 and gives kind 1. With no matching sender the kind stays -1, which
// showReferencePlane turns down.
void CmdRPEPositioner::onRefPlaneChange(bool) {
    const std::array<QPushButton*, 3> buttons = referencePlaneButtons();
    int kind = -1;
    for (int k = 0; k < kPlaneKinds; ++k) {
        setCheckedQuietly(buttons[k], buttons[k] == sender());
        if (buttons[k] == sender()) kind = k;
    }
    showReferencePlane(kind);
}

// Works only as a slot: called directly, sender() is null, no field matches and nothing changes.
// The Wizard takes the new value before the expander is rebuilt, so that the rebuild finds it
// there.
void CmdRPEPositioner::onChangeArmParams(double value) {
    if (!ui || !wizard) return;
    const QObject* from = sender();
    if (from == ui->dsbArmsDiameter_RPE)
        wizard->setArmDiameter(float(value));
    else if (from == ui->dsbMinDistance_RPE)
        wizard->setMinDistance(float(value));
    else if (from == ui->dsbTArmsWidth_RPE)
        wizard->setTadArmsWidth(float(value));
    else
        return;
    // A finished expander keeps its boxes: only the one in editing is rebuilt, where it stands.
    if (activeExpander) {
        // Lowered just for this rebuild, so that editing a number doesn't bring up the question
        // about the vertical correction; it is raised again below whether or not an expander was
        // being edited.
        askVerticalCorrection = false;
        onExpanderChangedInternal(ui->cbExpanderSelector->currentIndex());
    }
    askVerticalCorrection = true;
    emit definitionChanged();
    markModified();
}

void CmdRPEPositioner::onToggleSecurityChecks(bool mode) {
    if (!ui || !wizard || !scene) return;
    // Only switching the checks off asks for confirmation; switching them on again goes straight
    // through.
    if (mode &&
        !confirm(
            tr("Disable security checks?"),
            tr("Are you sure you want to disable security checks?\n\nBy disabling the controls, "
               "3DAvizeRuzeviva will not prevent you\nfrom creating potentially incorrect structures."))) {
        // Set quietly, as the toggled signal would otherwise enter this slot a second time with
        // false and rebuild the label for nothing.
        setCheckedQuietly(ui->cbDisableSecurityChecks, false);
        return;
    }
    // The label carries the warning sign while the checks are off: rebuilt from its text, not dropped.
    const QString text = frameworklabel::currentText(*scene);
    // Has to precede the build of the label, which is given the Wizard and shows the sign
    // according to this state.
    wizard->setSecurityChecksDisabled(mode);
    if (frameworklabel::removeAll(*scene)) scene->update();
    frameworklabel::build(*scene, *wizard, text);
    emit definitionAdded();
    markModified();
}

// No parameter changes here, so the project isn't marked modified.
void CmdRPEPositioner::onSavePrefs() {
    if (wizard && confirm(tr("Save preferences values?"),
                          tr("Are you sure you want to save the values in the preferences?")))
        wizard->saveLocalPrefs();
}

void CmdRPEPositioner::onResetPrefs() {
    if (!ui || !wizard || !scene) return;
    // The longer warning appears only when a framework already exists in the scene.
    const QString info = scene->getObject3D(QStringLiteral("frameWork"))
                             ? tr("Thes values are used for already defined entites.\nAre you sure to reset "
                                  "the parameters?\nAll elements build later using the parameters will be "
                                  "deleted.")
                             : tr("Are you sure you want to reset the preference values?");
    if (!confirm(tr("Reset preferences values?"), info)) return;
    // Only the first question can cancel. A No to this one still reloads the parameters, with
    // factory false.
    const bool factory = confirm(tr("Reset to factory defaults?"),
                                 tr("Do you want to reset the parameters to factory defaults?"));
    wizard->loadLocalPrefs(factory);
    // The fields are filled with their signals blocked, so onChangeArmParams doesn't run and the
    // change has to be announced here.
    showArmParams();
    emit definitionChanged();
    markModified();
}
