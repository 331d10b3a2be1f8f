// The object transformer: its handle set, the value read-outs of the handle signals, the companion curve
// and the clipped ghost view.
#include "3DObjects/ObjectTransformer.h"

#include <easylogging++.h>

#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/TransformerHost.h"
#include "MeshKernel/Mesh.h"

using meshkernel::point;

QString objectTransformerKindLabel(int kind) {
    switch (kind) {
        case 0:
            return QStringLiteral(u"\u0394");
        case 2:
            return QStringLiteral(u"\u03B8z");
        case 3:
            return QStringLiteral(u"\u03B8x");
        case 4:
            return QStringLiteral(u"\u03B8y");
        case 5:
            return QStringLiteral(u"\u0394x");
        case 6:
            return QStringLiteral(u"\u0394y");
        case 7:
            return QStringLiteral(u"\u0394z");
        default:
            return QString();
    }
}

namespace {

QString twoDecimals(double v) {
    return QString::number(v, 'f', 2);
}

}  // namespace

ObjectTransformer::ObjectTransformer(Object3D* newTarget, Curve3D* newCompanion, TransformerHost* host,
                                     bool values)
    : scene(host), showValues(values) {
    connections = scene->connectHandleSignals(this);
    setTargetFields(newTarget, newCompanion);
    if (scene->hasObjectHandlers(target)) {
        scene->removeObjectHandlers(target);
        createHandlers();
    }
}

ObjectTransformer::~ObjectTransformer() {
    for (const QMetaObject::Connection& c : connections)
        disconnect(c);
    removeTargetHandlers();
    hideGhost();
}

void ObjectTransformer::hideGhost() {
    if (!ghostOn) return;
    if (ghostTarget && scene->holdsObject3D(ghostTarget)) {
        ghostTarget->clipping = false;
        ghostTarget->resetClipPlanes();
    }
    // The scene may have let the ghost go already (a clean-up of the scene, an editor removing it).
    if (ghost && scene->holdsObject3D(ghost)) scene->removeObject3D(ghost, false);
    ghost = nullptr;
    ghostOn = false;
}

void ObjectTransformer::setTargetFields(Object3D* newTarget, Curve3D* newCompanion) {
    target = newTarget;
    companion = newCompanion;
    cubeHalfSize = target && target->mesh ? 2.0f * target->mesh->bounding_sphere.r : 0.0f;
}

void ObjectTransformer::removeTargetHandlers() {
    if (target && scene->hasObjectHandlers(target)) scene->removeObjectHandlers(target);
}

void ObjectTransformer::createHandlers() {
    for (int kind : kHandleKinds)
        if (Handler3D* h = scene->addObjectHandler(target, kind, true)) h->setSeeThrough(true);
}

void ObjectTransformer::setTarget(Object3D* newTarget, Curve3D* newCompanion) {
    const bool hadHandles = target && scene->hasObjectHandlers(target);
    removeTargetHandlers();
    setTargetFields(newTarget, newCompanion);
    if (hadHandles) createHandlers();
}

Handler3D* ObjectTransformer::handler(int kind) const {
    return target ? scene->findObjectHandler(target, kind) : nullptr;
}

void ObjectTransformer::setGhostClipPlanes() {
    const Handler3D* pan = handler(kPanKind);
    if (!pan || !ghostTarget) return;
    const point P = pan->getPosition();
    const float c = cubeHalfSize;
    for (int axis = 0; axis < 3; ++axis) {
        point n(0, 0, 0);
        n[axis] = 1;
        ghostTarget->setClipPlane(2 * axis, n, P + n * c);
        ghostTarget->setClipPlane(2 * axis + 1, -n, P - n * c);
    }
}

void ObjectTransformer::showGhost(Object3D* object, bool on) {
    if (on && (!object || !object->mesh || !handler(kPanKind))) {
        // The cube is centred on the pan handle: without one there is nothing to clip to.
        LOG(WARNING) << "ObjectTransformer: no ghost view without an object and its pan handle";
        return;
    }
    // Off, or on again for another object: the clipped object shows whole again and its ghost goes, so
    // neither outlives the view that made them.
    hideGhost();
    ghostTarget = object;
    ghostOn = on;
    if (!on) return;
    setGhostClipPlanes();
    for (int i = 0; i < 6; ++i)
        ghostTarget->setClipPlaneActive(i, true);
    ghostTarget->clipping = true;

    auto copy = std::make_unique<meshkernel::Mesh>(ghostTarget->mesh, false, false);
    // A free name: an element that already carries one (a project's "Ghost") is not the ghost, and
    // would be handed back, dimmed and removed with it.
    ghost = scene->addObject3D(copy.get(), scene->uniqueObject3DName(QStringLiteral("Ghost")), false, false);
    if (ghost && ghost->mesh == copy.get()) copy.release();
    if (!ghost) return;
    ghost->persistent = false;
    ghost->setAlpha(0.1f);
}

void ObjectTransformer::updateGhostClip() {
    setGhostClipPlanes();
}

void ObjectTransformer::followPanHandle() {
    if (!ghostOn) return;
    updateGhostClip();
    clipBehind = true;
}

void ObjectTransformer::handlerSelected(int hid) {
    selectedKind = hid;
}

void ObjectTransformer::handlerTranslation(int hid, float val) {
    if (showValues)
        scene->updateMessage(QString("%1 %2 mm").arg(objectTransformerKindLabel(hid), twoDecimals(val)));
    followPanHandle();
}

void ObjectTransformer::handlerRotation(int hid, float rad) {
    if (showValues)
        scene->updateMessage(
            QString("%1 %2 deg").arg(objectTransformerKindLabel(hid), twoDecimals(rad * 57.29577951308232)));
}

void ObjectTransformer::handlerMovement(int hid, float dx, float dy, float dz) {
    if (showValues)
        scene->updateMessage(
            QString("%1 (%2,%3,%4)mm")
                .arg(objectTransformerKindLabel(hid), twoDecimals(dx), twoDecimals(dy), twoDecimals(dz)));
    followPanHandle();
}

void ObjectTransformer::handlerTransform(meshkernel::xform xf) {
    if (companion) companion->transform(xf, true);
}

void ObjectTransformer::handlerMovementCompleted(int) {
    if (companion) companion->rebuildKDtree();
    // The value signal of a step comes before the step moves the handles, so the cube is one step behind
    // the pan handle until the drag ends.
    if (ghostOn && clipBehind) updateGhostClip();
    clipBehind = false;
    if (showValues) scene->hideMessage();
}
