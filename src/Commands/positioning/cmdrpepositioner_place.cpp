// The positioner's placement: a catalogue body placed from the reference point and the screws, the
// edited expander with its collision set-up, and the reset of its position.
#include <easylogging++.h>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>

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

// Runs while the object is going away, so its address is only compared and nothing is called on
// it. The first test doesn't return, because the arch and the active expander can be the same
// object and then both pointers must be cleared.
void CmdRPEPositioner::objectDestroyed(Object3D* object) {
    if (object == archObject) archObject = nullptr;
    if (object != activeExpander) return;
    // Its handles went with it.
    activeExpander = nullptr;
    activeModel = -1;
    handleTrnX = handleTrnY = handleTrnZ = handleRotXY = handleRotYZ = handleRotZX = handleViewPan = nullptr;
}

// Keeps the watcher registration in step with the pointer. The early return on the same object
// avoids a second registration, and null is accepted to mean that nothing is being edited.
void CmdRPEPositioner::setActiveExpander(Object3D* object) {
    if (activeExpander == object) return;
    // The arch object stays watched even when it stops being the active expander, since
    // objectDestroyed must still clear archObject.
    if (activeExpander && activeExpander != archObject) activeExpander->removeWatcher(this);
    activeExpander = object;
    if (activeExpander) activeExpander->addWatcher(this);
}

void CmdRPEPositioner::removeActiveExpander() {
    if (!scene || !activeExpander) return;
    // The member is cleared below, before the scene is asked to remove the object, so a local
    // pointer carries it to the end.
    Object3D* leaving = activeExpander;
    leaving->clearCollisionTests();
    // Must come while activeExpander is still set: removeHandlers finds the handles' owner through
    // it.
    removeHandlers();
    setActiveExpander(nullptr);
    activeModel = -1;
    scene->removeObject3D(leaving, false);
}

// Expects a valid scene and the former expander already removed: setActiveExpander only swaps the
// pointer and would leave the old object standing in the scene. The mesh is released to the scene,
// so the caller's pointer is empty afterwards.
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
    // Without the collision set-up the expander gets no name for the tests, no partners and no
    // handles either, because createHandlers is called at the end of this path.
    if (!withCollision) return;
    expander->setCollisionName(expanderObjectPrefix(expanderPosition) +
                               expanderModelName(model).mid(kCodeStart));
    expander->setCollisionList(collisions);
    // A box is given by its centre and half extents: centreX 5 with halfX 2 covers x from 3 to 7.
    for (const ClearanceBox& b : boxes)
        expander->addCollisionBox(point(b.centreX, b.centreY, b.centreZ), point(b.halfX, b.halfY, b.halfZ));
    Object3D* arch = archModel();
    // A dedicated collision object, when there is one, stands in for the arch model.
    expander->addCollisionPartner(collisionObject ? collisionObject : arch, false);
    for (Object3D* other : scene->getObjects3DContaining(QStringLiteral("exp-")))
        if (other != expander) expander->addCollisionPartner(other, true);
    createHandlers();
}

// Every check, and the placement itself, is done on a body that isn't in the scene yet. Any return
// of false therefore comes before the edited expander is touched.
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
    // An absent screw, or one without a mesh, is just not filled in here. Whether it matters is
    // for the placement to say: a missingScrew of 2 ends in the warning for "screw_2", a negative
    // one lets the placement go on.
    for (int n = 0; n < 4; ++n)
        if (const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(n));
            screw && screw->mesh)
            in.screws[std::size_t(n)] = screw->mesh->getFrameOrigin();
    in.arch = arch->getKDtree();
    // The arch is captured as a plain pointer, which was tested above and is needed only for the
    // placement call below.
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
    // The values shown go with the fields: a typed move counts from the zero the fields show.
    for (QDoubleSpinBox* field : {ui->dsbTransf0_RPE, ui->dsbTransf1_RPE, ui->dsbTransf2_RPE}) {
        // Blocked so that setting the field to zero isn't taken for a typed move of the expander
        // just placed.
        const QSignalBlocker block(field);
        field->setValue(0.0);
    }
    // With a stale 3.5 kept here and 0 in the field, typing 1 would move the expander by -2.5
    // instead of 1.
    readouts.values = {0.0f, 0.0f, 0.0f};
    setMovementUI(2);
}
