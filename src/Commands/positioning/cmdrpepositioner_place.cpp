// The positioner's placement: a catalogue body placed from the reference point and the screws, the
// edited expander with its collision set-up and handles, and the reset of its position.
#include <easylogging++.h>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <array>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/wizard.h"
#include "builders/expanderplacement.h"
#include "builders/expandervariants.h"
#include "forms/mainwindowform.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// The handle kinds of the edited expander, in the order they are made.
enum HandleKind { ViewPan = 0, RotXY = 2, RotYZ = 3, RotZX = 4, TrnX = 5, TrnY = 6, TrnZ = 7 };

}  // namespace

void CmdRPEPositioner::objectDestroyed(Object3D* object) {
    if (object != activeExpander) return;
    // Its handles went with it.
    activeExpander = nullptr;
    activeModel = -1;
    handleTrnX = handleTrnY = handleTrnZ = handleRotXY = handleRotYZ = handleRotZX = handleViewPan = nullptr;
}

void CmdRPEPositioner::setActiveExpander(Object3D* object) {
    if (activeExpander == object) return;
    if (activeExpander) activeExpander->removeWatcher(this);
    activeExpander = object;
    if (activeExpander) activeExpander->addWatcher(this);
}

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

void CmdRPEPositioner::removeActiveExpander() {
    if (!scene || !activeExpander) return;
    Object3D* leaving = activeExpander;
    leaving->clearCollisionTests();
    removeHandlers();
    setActiveExpander(nullptr);
    activeModel = -1;
    scene->removeObject3D(leaving, false);
}

void CmdRPEPositioner::installExpander(std::unique_ptr<Mesh> body, int model,
                                       const std::vector<ClearanceBox>& boxes, bool withCollision,
                                       const QStringList& collisions) {
    Object3D* expander = scene->addObject3D(
        body.release(), scene->uniqueObject3DName(QStringLiteral("Expander")), false, false);
    setActiveExpander(expander);
    activeModel = model;
    expander->persistent = false;
    expander->setColor(QColor(Qt::green));
    expander->clearCollisionTests();
    if (!withCollision) return;
    expander->setCollisionName(expanderObjectPrefix(expanderPosition) +
                               expanderModelName(model).mid(kCodeStart));
    expander->setCollisionList(collisions);
    for (const ClearanceBox& b : boxes)
        expander->addCollisionBox(point(b.centreX, b.centreY, b.centreZ), point(b.halfX, b.halfY, b.halfZ));
    Object3D* arch = archModel();
    expander->addCollisionPartner(collisionObject ? collisionObject : arch, false);
    for (Object3D* other : scene->getObjects3DContaining(QStringLiteral("exp-")))
        if (other != expander) expander->addCollisionPartner(other, true);
    createHandlers();
}

bool CmdRPEPositioner::placeExpander(int model, bool setUpCollision) {
    if (!scene || !wizard) return false;
    const Marker3D* reference = scene->getMarker3D(QStringLiteral("expRefPts"));
    if (!reference) {
        showWarning(tr("The expander reference point is missing."),
                    tr("The expander is placed from the reference point that the orientation of the models "
                       "leaves. Orient the models first."));
        return false;
    }
    Object3D* arch = archModel();
    if (!arch || !arch->getKDtree()) {
        showWarning(tr("The arch model is missing."),
                    tr("The expander is placed against the working arch model."));
        return false;
    }
    std::unique_ptr<Mesh> body = expanderModelMesh(model);
    if (!body) {
        LOG(WARNING) << "Expander variant " << model << " has no body in scheme " << wizard->scheme();
        return false;
    }
    std::vector<ClearanceBox> boxes = expanderClearanceBoxes(model);
    expanderplacement::setEditingFrame(*body);

    expanderplacement::PlacementInput in;
    in.scheme = wizard->scheme();
    in.position = expanderPosition;
    in.lowerArch = wizard->isLowerArchScheme();
    in.marker = reference->getPosition();
    for (int n = 0; n < 4; ++n)
        if (const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(n));
            screw && screw->mesh)
            in.screws[std::size_t(n)] = screw->mesh->getFrameOrigin();
    in.arch = arch->getKDtree();
    in.cast = [arch](const point& origin, const point& direction, point& hit) {
        return arch->intersectRay(origin, direction, hit);
    };
    const expanderplacement::Placement placed = expanderplacement::placeExpanderBody(*body, boxes, in);
    if (placed.missingScrew >= 0) {
        showWarning(tr("The TAD screw \"screw_%1\" is missing.").arg(placed.missingScrew),
                    tr("The expander is placed from the TAD screws. Identify the TADs first."));
        return false;
    }

    removeActiveExpander();
    installExpander(std::move(body), model, boxes, setUpCollision, QStringList());
    emit definitionAdded();
    markModified();
    return true;
}

// The placement starts from a fresh catalogue body, so every move of the edited expander is discarded; a
// placement that cannot be made leaves the edited expander as it was.
void CmdRPEPositioner::onResetExpanderPosition() {
    if (!activeExpander || !ui) return;
    if (!placeExpander(ui->cbExpanderSelector->currentIndex(), true)) return;
    for (QDoubleSpinBox* field : {ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE}) {
        const QSignalBlocker block(field);
        field->setValue(0.0);
    }
    setMovementUI(2);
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
