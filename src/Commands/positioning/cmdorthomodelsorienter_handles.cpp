// The orientation step's handles and read-outs, the moves typed into the "Movements" fields, "Reset
// position" and "Redefine orientation".
#include <easylogging++.h>

#include <QColor>
#include <array>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

using meshkernel::point;
using namespace movementfields;

namespace {

// The handle kinds of the oriented copy, in the order they are made: the translations along X, Y and Z,
// the rotations about Z, X and Y, the free movement.
constexpr std::array<int, 7> kHandleKinds = {TrnX, TrnY, TrnZ, RotXY, RotYZ, RotZX, ViewPan};

}  // namespace

// Listed here in this command's context, so that lupdate finds them; the read-outs translate them.
const movementfields::ReadoutTexts& CmdOrthoModelsOrienter::readoutTexts() {
    static const movementfields::ReadoutTexts texts = {
        "CmdOrthoModelsOrienter",
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Movement"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Sagittal angle"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Transversal angle"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Longitudinal angle"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Transversal"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Longitudinal"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "Sagittal"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "mm"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "%1 %2 mm"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "%1 %2 deg"),
        QT_TRANSLATE_NOOP("CmdOrthoModelsOrienter", "%1 (%2,%3,%4)mm"),
    };
    return texts;
}

void CmdOrthoModelsOrienter::createHandlers() {
    handlers.fill(nullptr);
    if (!orientedCopy) return;
    for (std::size_t i = 0; i < kHandleKinds.size(); ++i) {
        handlers[i] = scene->addObjectHandler(orientedCopy, kHandleKinds[i], true);
        if (handlers[i]) handlers[i]->setSeeThrough(true);
    }
}

Handler3D* CmdOrthoModelsOrienter::handlerOfKind(int kind) const {
    for (std::size_t i = 0; i < kHandleKinds.size(); ++i)
        if (kHandleKinds[i] == kind) return handlers[i];
    return nullptr;
}

void CmdOrthoModelsOrienter::rememberCopyFrame() {
    if (!orientedCopy || !orientedCopy->mesh) return;
    const meshkernel::Mesh* m = orientedCopy->mesh;
    copyFrame = {m->getFrameOrigin(), m->getReferencePoint(), m->getFrameAxisX(), m->getFrameAxisY(),
                 m->getFrameAxisZ()};
}

void CmdOrthoModelsOrienter::setReadoutMode(int mode, bool reset) {
    readouts.setMode(mode, reset);
}

// --- handle events ---

void CmdOrthoModelsOrienter::handlerSelected(int hid) {
    if (hid == readouts.currentKind) return;
    setReadoutMode(isRotation(hid) ? 1 : 2, false);
    readouts.show(hid, 0, 0, 0);
}

void CmdOrthoModelsOrienter::handlerTranslation(int hid, float val) {
    setReadoutMode(2, false);
    readouts.show(hid, 0, val, 0);
    if (scene) scene->updateMessage(readouts.translationMessage(hid, val));
}

void CmdOrthoModelsOrienter::handlerRotation(int hid, float rad) {
    const float degrees = float(double(rad) * kDegreesPerRadian);
    setReadoutMode(1, false);
    readouts.show(hid, 0, degrees, 0);
    if (scene) scene->updateMessage(readouts.rotationMessage(hid, degrees));
}

void CmdOrthoModelsOrienter::handlerMovement(int hid, float dx, float dy, float dz) {
    setReadoutMode(2, false);
    readouts.show(hid, dx, dy, dz);
    if (scene) scene->updateMessage(readouts.movementMessage(hid, dx, dy, dz));
}

void CmdOrthoModelsOrienter::handlerMovementCompleted(int) {
    if (scene) scene->hideMessage();
}

// The change is what the field shows beyond the value it showed. Without a copy there is no handle:
// nothing moves, the value is kept as shown.
void CmdOrthoModelsOrienter::onMovementChange(double x) {
    forgetStaleElements();
    int kind = -1;
    double change = 0.0;
    if (!readouts.typedMove(sender(), x, kind, change) || change == 0.0) return;
    Handler3D* handle = handlerOfKind(kind);
    if (handle && scene) scene->moveByHandler(handle, false, float(change));
}

void CmdOrthoModelsOrienter::onResetMovements() {
    forgetStaleElements();
    if (!orientedCopy || !scene) return;
    scene->removeObjectHandlers(orientedCopy);
    handlers.fill(nullptr);
    // The handle moves live in the drawing buffer and the frame: the mesh and the frame as made undo them.
    orientedCopy->syncGeometryFromMesh();
    if (orientedCopy->mesh)
        orientedCopy->mesh->setFrame(copyFrame[0], copyFrame[1], copyFrame[2], copyFrame[3], copyFrame[4]);
    createHandlers();
    setReadoutMode(0, false);
    scene->update();
}

// --- redefinition ---

void CmdOrthoModelsOrienter::redefineOrientation() {
    // A running job still reads the model or the copy.
    if (!scene || !wizard || !ui || isEvaluating() || isRefining()) return;
    if (!confirm(tr("Redefine orientation?"),
                 tr("Are you sure to redefine the models orientation?\nAll elements build later using this "
                    "element will be deleted.")))
        return;
    forgetStaleElements();
    if (!modelObject) findModels();
    if (!modelObject || !modelObject->mesh) {
        warnNoModel();
        return;
    }
    for (const QString& name : derivedModelNames(wizard->isUpperArchScheme(), wizard->isWexaScheme()))
        scene->removeObject3DNamed(name, false);
    for (Object3D* arm : scene->getObjects3DContaining(QStringLiteral("armAdd_")))
        scene->removeObject3D(arm, false);
    for (Curve3D* arm : scene->getCurves3DContaining(QStringLiteral("armAdd_")))
        scene->removeCurve3D(arm, false);
    emit definitionChanged();
    mainWindow->updateWindowTitle(QString(), false);

    removeOrientedCopy();
    orientedCopy = scene->addObject3D(new meshkernel::Mesh(*modelObject->mesh),
                                      scene->uniqueObject3DName(QStringLiteral("Obj")), false, false);
    orientedCopy->persistent = false;
    orientedCopy->setColor(QColor(230, 230, 230));
    rememberCopyFrame();
    createHandlers();
    modelObject->setVisible(false);
    showReferencePlanes();
    setReadoutMode(2, false);
    setMode(4);
    scene->showCommandTip(tr("Usage tip: change the arch model position with the handlers."));
    scene->update();
}
