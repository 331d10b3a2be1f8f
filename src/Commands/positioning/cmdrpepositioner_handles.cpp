// The positioner's handles and read-outs: the seven handles of the edited expander, the three movement
// fields that show the current handle movement (the Sagittal field the Z translation negated), the scene
// messages of a drag, and the moves typed into the fields.
#include <easylogging++.h>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <array>
#include <cmath>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "forms/mainwindowform.h"

using namespace movementfields;

void CmdRPEPositioner::removeHandlers() {
    if (scene && activeExpander) scene->removeObjectHandlers(activeExpander);
    handleTrnX = handleTrnY = handleTrnZ = handleRotXY = handleRotYZ = handleRotZX = handleViewPan = nullptr;
}

void CmdRPEPositioner::createHandlers() {
    if (!scene || !activeExpander) return;
    removeHandlers();
    const std::array<std::pair<int, Handler3D**>, 7> handles = {{{TrnX, &handleTrnX},
                                                                 {TrnY, &handleTrnY},
                                                                 {TrnZ, &handleTrnZ},
                                                                 {RotXY, &handleRotXY},
                                                                 {RotYZ, &handleRotYZ},
                                                                 {RotZX, &handleRotZX},
                                                                 {ViewPan, &handleViewPan}}};
    for (const auto& [kind, slot] : handles) {
        *slot = scene->addObjectHandler(activeExpander, kind, true);
        if (*slot) (*slot)->setSeeThrough(true);
    }
}

// A drag moves only the expander's GPU records and frame: the mesh takes them at its end, so that the
// scene's queries and a later rebuild see where the expander is.
void CmdRPEPositioner::commitExpanderMove() {
    if (activeExpander) activeExpander->commitGeometry(false);
}

void CmdRPEPositioner::setMovementUI(int type) {
    readouts.setMode(type, false);
}

// Listed here in this command's context, so that lupdate finds them; the read-outs translate them.
const movementfields::ReadoutTexts& CmdRPEPositioner::readoutTexts() {
    static const movementfields::ReadoutTexts texts = {
        "CmdRPEPositioner",
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Movement"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Sagittal angle"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Transversal angle"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Longitudinal angle"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Transversal"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Longitudinal"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "Sagittal"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "mm"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "%1 %2 mm"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "%1 %2 deg"),
        QT_TRANSLATE_NOOP("CmdRPEPositioner", "%1 (%2,%3,%4)mm"),
    };
    return texts;
}

QString CmdRPEPositioner::handlerKindLabel(int kind) {
    return movementfields::Readouts(readoutTexts()).label(kind);
}

void CmdRPEPositioner::updateReadouts(int kind, float dx, float value, float dz) {
    readouts.show(kind, dx, value, dz);
}

void CmdRPEPositioner::handlerSelected(int hid) {
    if (hid != readouts.currentKind) setMovementUI(isRotation(hid) ? 1 : 2);
    updateReadouts(hid, 0, 0, 0);
}

void CmdRPEPositioner::handlerTranslation(int hid, float val) {
    setMovementUI(2);
    updateReadouts(hid, 0, val, 0);
    if (scene) scene->updateMessage(readouts.translationMessage(hid, val));
    emit definitionAdded();
    markModified();
}

void CmdRPEPositioner::handlerRotation(int hid, float rad) {
    setMovementUI(1);
    const float degrees = float(double(rad) * kDegreesPerRadian);
    updateReadouts(hid, 0, degrees, 0);
    if (scene) scene->updateMessage(readouts.rotationMessage(hid, degrees));
    emit definitionAdded();
    markModified();
}

void CmdRPEPositioner::handlerMovement(int hid, float dx, float dy, float dz) {
    setMovementUI(2);
    updateReadouts(hid, dx, dy, dz);
    if (scene) scene->updateMessage(readouts.movementMessage(hid, dx, dy, dz));
    emit definitionAdded();
    markModified();
}

void CmdRPEPositioner::handlerMovementCompleted(int) {
    commitExpanderMove();
    if (scene) scene->hideMessage();
    emit definitionChanged();
    markModified();
}

// The change is what the field shows beyond the value it showed; the Sagittal field shows the Z move
// negated, the middle field degrees after a rotation. A value that is not finite (a field holds none, but
// a caller can pass one) moves nothing and is not kept as the value shown.
void CmdRPEPositioner::onMovementChange(double value) {
    if (!ui) return;
    int kind = -1;
    double change = 0.0;
    if (!readouts.typedMove(sender(), value, kind, change)) return;
    Handler3D* const handle = kind == TrnX    ? handleTrnX
                              : kind == TrnY  ? handleTrnY
                              : kind == TrnZ  ? handleTrnZ
                              : kind == RotXY ? handleRotXY
                              : kind == RotYZ ? handleRotYZ
                                              : handleRotZX;
    if (handle && change != 0.0 && scene && scene->moveByHandler(handle, false, float(change)))
        commitExpanderMove();
    emit definitionAdded();
    markModified();
}
