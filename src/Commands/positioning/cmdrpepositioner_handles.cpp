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

namespace {

// The handle kinds of the edited expander.
enum HandleKind { ViewPan = 0, RotXY = 2, RotYZ = 3, RotZX = 4, TrnX = 5, TrnY = 6, TrnZ = 7 };

bool isRotation(int kind) {
    return kind == RotXY || kind == RotYZ || kind == RotZX;
}

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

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
    if (!ui) return;
    readoutMode = type;
    QWidget* const all[] = {ui->lbTransf0_RPE,  ui->lbTransf1_RPE,  ui->lbTransf2_RPE,
                            ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE};
    if (type == 2) {
        for (QWidget* w : all)
            w->setVisible(true);
        ui->lbTransf1_RPE->setText(tr("Longitudinal"));
        ui->dsbTransf1_RPE->setSuffix(tr("mm"));
        return;
    }
    if (type == 1) {
        for (QWidget* w : all)
            w->setVisible(w == ui->lbTransf1_RPE || w == ui->dsbTransf1_RPE);
        ui->dsbTransf1_RPE->setSuffix(QStringLiteral("\u00b0"));
        return;
    }
    for (QWidget* w : all)
        w->setVisible(false);
    readoutValues[0] = readoutValues[1] = readoutValues[2] = 0.0f;
}

QString CmdRPEPositioner::handlerKindLabel(int kind) {
    switch (kind) {
        case ViewPan:
            return tr("Movement");
        case RotXY:
            return tr("Sagittal angle");
        case RotYZ:
            return tr("Transversal angle");
        case RotZX:
            return tr("Longitudinal angle");
        case TrnX:
            return tr("Transversal");
        case TrnY:
            return tr("Longitudinal");
        case TrnZ:
            return tr("Sagittal");
        default:
            return QString();
    }
}

void CmdRPEPositioner::updateReadouts(int kind, float dx, float value, float dz) {
    if (!ui) return;
    QDoubleSpinBox* const fields[3] = {ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE};
    const QSignalBlocker b0(fields[0]), b1(fields[1]), b2(fields[2]);
    if (kind != currentHandlerKind) {
        const bool wasRotation = isRotation(currentHandlerKind);
        currentHandlerKind = kind;
        if (isRotation(kind)) ui->lbTransf1_RPE->setText(handlerKindLabel(kind));
        // Angles and distances never add up in one field.
        if (isRotation(kind) || wasRotation)
            for (int i = 0; i < 3; ++i) {
                fields[i]->setValue(0.0);
                readoutValues[i] = 0.0f;
            }
    }
    const auto show = [&](int i, float v) {
        fields[i]->setValue(v);
        readoutValues[i] = v;
    };
    switch (kind) {
        case ViewPan:
            show(0, dx);
            show(1, value);
            show(2, dz);
            break;
        case RotXY:
        case RotYZ:
        case RotZX:
        case TrnY:
            show(1, value);
            break;
        case TrnX:
            show(0, value);
            break;
        case TrnZ:
            show(2, -value);
            break;
        default:
            break;
    }
}

void CmdRPEPositioner::handlerSelected(int hid) {
    if (hid != currentHandlerKind) setMovementUI(isRotation(hid) ? 1 : 2);
    updateReadouts(hid, 0, 0, 0);
}

void CmdRPEPositioner::handlerTranslation(int hid, float val) {
    setMovementUI(2);
    updateReadouts(hid, 0, val, 0);
    if (scene) scene->updateMessage(tr("%1 %2 mm").arg(handlerKindLabel(hid)).arg(val, 0, 'f', 2));
    emit definitionAdded();
    markModified();
}

void CmdRPEPositioner::handlerRotation(int hid, float rad) {
    setMovementUI(1);
    const float degrees = float(double(rad) * kDegreesPerRadian);
    updateReadouts(hid, 0, degrees, 0);
    if (scene) scene->updateMessage(tr("%1 %2 deg").arg(handlerKindLabel(hid)).arg(degrees, 0, 'f', 2));
    emit definitionAdded();
    markModified();
}

void CmdRPEPositioner::handlerMovement(int hid, float dx, float dy, float dz) {
    setMovementUI(2);
    updateReadouts(hid, dx, dy, dz);
    if (scene)
        scene->updateMessage(tr("%1 (%2,%3,%4)mm")
                                 .arg(handlerKindLabel(hid))
                                 .arg(dx, 0, 'f', 2)
                                 .arg(dy, 0, 'f', 2)
                                 .arg(dz, 0, 'f', 2));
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
    if (!std::isfinite(value)) {
        LOG(WARNING) << "Expander movement: a value that is not finite moves nothing";
        return;
    }
    const QObject* field = sender();
    double change = 0.0;
    Handler3D* handle = nullptr;
    if (field == ui->dsbTransf0_RPE) {
        change = value - double(readoutValues[0]);
        currentHandlerKind = TrnX;
        readoutValues[0] = float(value);
        handle = handleTrnX;
    } else if (field == ui->dsbTransf1_RPE) {
        change = value - double(readoutValues[1]);
        if (isRotation(currentHandlerKind)) {
            change *= kRadiansPerDegree;
            handle = currentHandlerKind == RotXY   ? handleRotXY
                     : currentHandlerKind == RotYZ ? handleRotYZ
                                                   : handleRotZX;
        } else {
            currentHandlerKind = TrnY;
            handle = handleTrnY;
        }
        readoutValues[1] = float(value);
    } else if (field == ui->dsbTransf2_RPE) {
        change = -(value - double(readoutValues[2]));
        currentHandlerKind = TrnZ;
        readoutValues[2] = float(value);
        handle = handleTrnZ;
    }
    if (handle && std::isfinite(change) && change != 0.0 && scene &&
        scene->moveByHandler(handle, false, float(change)))
        commitExpanderMove();
    emit definitionAdded();
    markModified();
}
