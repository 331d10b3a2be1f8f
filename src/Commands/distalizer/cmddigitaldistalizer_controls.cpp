// The side controls of the distalizer page: the tube, attachment and bend-point editors, the arm type, the
// conformed offset and the connection gap.
#include <easylogging++.h>

#include <QColor>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/distalizer/cmddigitaldistalizer.h"
#include "Commands/editors/scBracketEditor.h"
#include "Commands/editors/scDigitalDistalizerCurve.h"
#include "builders/distalizerparts.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

using meshkernel::point;

namespace {

// Keep this equal to the constant of the same name used by the side rebuild: both are handed to
// scBracketEditor for the same parts.
constexpr int kDistalizerSystem = 2;

}  // namespace

// Gives 1 for the left side and 0 for the right, the side numbers used throughout this class.
// Whatever is not the left widget counts as right, also when there is no sender at all, so call it
// only from a slot of a left/right pair of widgets.
int CmdDigitalDistalizer::sideOfSender(QObject* leftWidget) const {
    return sender() == leftWidget ? 1 : 0;
}

// Closes whichever editor is open, then opens one for the tube or the attachment of the side.
// Switching on and switching off both end in definitionChanged and markModified; the early return
// for a missing part does neither, as nothing has changed.
void CmdDigitalDistalizer::editBracket(bool mode, int side, bool tube) {
    const QString tooth = tube ? tubeTooth(side) : attachTooth(side);
    closeEditors();
    editedBracket = scene->getObject3D("bracket_" + tooth);
    editedTooth = scene->getObject3D("tooth_" + tooth);
    // Missing parts matter only when switching on. Switching off has to work even if the bracket
    // or tooth has gone from the scene meanwhile.
    if (mode && (!editedBracket || !editedTooth)) {
        // Nothing to edit: the button goes back without a slot run and no editor mode is entered.
        QPushButton* b = tube ? (side == 1 ? ui->pbCPosteriorLeft : ui->pbCPosteriorRight)
                              : (side == 1 ? ui->pbCAnteriorLeft : ui->pbCAnteriorRight);
        {
            const QSignalBlocker block(b);
            b->setChecked(false);
        }
        LOG(WARNING) << "Distalizer: no part or tooth " << tooth.toStdString() << " to edit";
        scene->showMessage(tr("Tooth %1 has no part to edit.").arg(tooth), true, false, false);
        setEditorMode(false);
        return;
    }
    if (mode) {
        bracketEditor = std::make_unique<scBracketEditor>(editedBracket, editedTooth, kDistalizerSystem, 0,
                                                          scene, ddType, toothOffset);
        bracketEditor->setAdaptToTooth(false);
        bracketEditor->setShowDistances(false);
        // An attachment gets a reduced set of handles and no collision highlighting. refreshSides
        // sets its temporary editor up the same way, so both must be changed together.
        if (!tube) {
            bracketEditor->setHandlersVisible(false, false, true, true, false);
            bracketEditor->setHighlightCollisions(false);
        }
        // Each update of the editor rebuilds the connector and arm of its side through
        // onPreviewChange.
        bracketEditorUpdates = connect(bracketEditor.get(), &scBracketEditor::updated, this,
                                       &CmdDigitalDistalizer::onPreviewChange);
        setEditorMode(true);
    } else {
        setEditorMode(false);
    }
    emit definitionChanged();
    markModified();
}

// The editors are one exclusive choice: the sender stays checked, the other five side buttons go back
// without running their slots.
void CmdDigitalDistalizer::uncheckOtherSideButtons() {
    for (QPushButton* b : {ui->pbCPosteriorLeft, ui->pbCPosteriorRight, ui->pbCAnteriorLeft,
                           ui->pbCAnteriorRight, ui->pbCMiddleLeft, ui->pbCMiddleRight}) {
        if (b == sender()) continue;
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
}

// Must run as a slot of the two tube buttons, since the side is taken from sender().
void CmdDigitalDistalizer::onEditTube(bool mode) {
    uncheckOtherSideButtons();
    editBracket(mode, sideOfSender(ui->pbCPosteriorLeft), true);
}

void CmdDigitalDistalizer::onEditAttach(bool mode) {
    uncheckOtherSideButtons();
    editBracket(mode, sideOfSender(ui->pbCAnteriorLeft), false);
}

// Opens the bend-point editor of a side. It needs the bend marker, which bendParameter creates
// during a side rebuild, and the frames of both parts; if one is missing, editor mode is left
// instead.
void CmdDigitalDistalizer::onEditCurve(bool mode) {
    const int side = sideOfSender(ui->pbCMiddleLeft);
    const bool left = side == 1;
    uncheckOtherSideButtons();
    closeEditors();
    Marker3D* bend = scene->getMarker3D(bendMarkerName(side));
    point To, TX, TY, TZ, Ao, AX, AY, AZ;
    const bool frames = bend && ddAttachmentFrame(tubeTooth(side), scene, true, To, TX, TY, TZ) &&
                        ddAttachmentFrame(attachTooth(side), scene, true, Ao, AX, AY, AZ);
    if (mode && frames) {
        // The bend is kept in a single coordinate of the marker, Z for left and Y for right.
        // bendParameter and onChangeDDPoint use the same choice of axis.
        float b = bend->getPosition()[left ? 2 : 1];
        if (!std::isfinite(b)) b = 0.0f;
        // The editor starts at the stored bend, measured from the attachment against its Z. A
        // stored 3 starts it 3 units from Ao on the negative side of AZ.
        curveEditor = std::make_unique<scDigitalDistalizerCurve>(Ao - b * AZ, AX, AY, AZ, Ao, To, scene);
        curveEditorUpdates = connect(curveEditor.get(), &scDigitalDistalizerCurve::updateDigitalDistalizer,
                                     this, &CmdDigitalDistalizer::onChangeDDPoint);
        setEditorMode(true);
    } else {
        if (mode && bend) LOG(WARNING) << "Distalizer: side " << side << " has no parts to bend between";
        setEditorMode(false);
    }
    emit definitionChanged();
    markModified();
}

// The editor's value is the bend point's signed distance along the attachment's Z; the marker keeps its
// opposite. Not a change of its own: the rebuild shows it.
void CmdDigitalDistalizer::onChangeDDPoint(float f) {
    // Once stored, such a value would make bendParameter fall back to its default and the bend
    // would jump.
    if (!std::isfinite(f)) {
        LOG(WARNING) << "Distalizer: a bend value that is not a number is ignored";
        return;
    }
    // The sender here is the curve editor and not a button, so the side comes from the middle
    // button that is checked. This relies on uncheckOtherSideButtons keeping the choice exclusive.
    const int side = ui->pbCMiddleLeft->isChecked() ? 1 : 0;
    Marker3D* bend = scene->getMarker3D(bendMarkerName(side));
    if (!bend) return;
    point p = bend->getPosition();
    // An editor value of -4 on the left is stored as 4 in Z; the other two coordinates stay as
    // they were. Values below zero in the marker are read as "not set" by bendParameter.
    p[side == 1 ? 2 : 1] = -f;
    bend->setPosition(p);
    // Passing the attachment's tooth and not the tube's keeps the rebuild from placing the
    // attachment anew.
    onPreviewChange(attachTooth(side));
}

// Switches a side between the curved and the conformed arm. The marker records the choice by its
// presence and the offset in its X, while addArm reads the button and the spin box, so the two
// must be kept in step.
void CmdDigitalDistalizer::onChangeArmType(bool mode) {
    const int side = sideOfSender(ui->pbConformLeft);
    const bool left = side == 1;
    QDoubleSpinBox* offset = left ? ui->dsbOffLeft : ui->dsbOffRight;
    if (mode) {
        Marker3D* marker = scene->addMarker3D(point(float(offset->value()), 0, 0), 0.2f, QColor(Qt::black),
                                              conformedMarkerName(side), QString(), QString(), 1.0f);
        marker->setVisible(false);
        marker->setPersistent(true);
    } else if (Marker3D* marker = scene->getMarker3D(conformedMarkerName(side))) {
        scene->removeMarker3D(marker, false);
    }
    (left ? ui->lbOffLeft : ui->lbOffRight)->setEnabled(mode);
    offset->setEnabled(mode);
    onPreviewChange(attachTooth(side));
    emit definitionChanged();
    markModified();
}

void CmdDigitalDistalizer::onChangeOffset(double val) {
    const int side = sideOfSender(ui->dsbOffLeft);
    Marker3D* marker = scene->getMarker3D(conformedMarkerName(side));
    // The offset has a place to be stored only while the conformed arm is switched on.
    if (!marker) {
        LOG(WARNING) << "Distalizer: side " << side << " has no conformed arm to offset";
        return;
    }
    point p = marker->getPosition();
    p[0] = float(val);
    marker->setPosition(p);
    onPreviewChange(attachTooth(side));
    emit definitionChanged();
    markModified();
}

void CmdDigitalDistalizer::onChangeGap(double val) {
    // The preference only remembers the gap; addArm takes it from the spin box.
    if (preferences) preferences->setDDGap(float(val));
    // onPreviewChange disables this button when the tube's height plane misses the anterior tooth.
    // Such a side has no arm and is passed over here.
    if (ui->pbCAnteriorLeft->isEnabled()) rebuildArm(1);
    if (ui->pbCAnteriorRight->isEnabled()) rebuildArm(0);
    emit definitionChanged();
    markModified();
}
