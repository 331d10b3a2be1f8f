// The face mask's optional front sensor and its holder, held at an offset from the face in the middle
// or to one side of the front frame.
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scFaceMask.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "catalogue/facemaskmodels.h"

using editors::unitOrX;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// (x, y, z) -> (-y, -x, -z): the catalogue's sensor parts turned to face the face.
xform sensorTurn() {
    // Only the entries that differ from a fresh xform are set. The determinant is +1, a half-turn
    // about the axis (1, -1, 0), so the parts are turned and not mirrored: (1, 2, 3) goes to (-2,
    // -1, -3).
    xform m;
    m(0, 0) = 0;
    m(0, 1) = -1;
    m(1, 0) = -1;
    m(1, 1) = 0;
    m(2, 2) = -1;
    return m;
}

Object3D* addTurned(CustomOpenGLScene* scene, Mesh* (*build)(), const char* name, bool hidden) {
    Mesh* m = build();
    meshkernel::apply_xform(m, sensorTurn(), false, true);
    return scene->addObject3D(m, name, false, hidden);
}

}  // namespace

void scFaceMask::showSensor(bool show) {
    Object3D* sensor = scene->getObject3D(facemask::kFrontSensorObject);
    Object3D* holder = scene->getObject3D(facemask::kFrontHolderObject);
    if (!show) {
        if (sensor) scene->removeObject3D(sensor, false);
        if (holder) scene->removeObject3D(holder, false);
        // The members must not outlive the removed elements: placeSensor and setSensorOffset take
        // a null member as "no sensor shown".
        frontSensor = frontHolder = nullptr;
        scene->update(QRectF());
        storeDefinition();
        return;
    }
    // A lone sensor or holder (a project saved with one of them) is replaced together with its partner,
    // so that both start from the catalogue's frame and move as one.
    if (!sensor != !holder) {
        scene->removeObject3D(sensor ? sensor : holder, false);
        sensor = holder = nullptr;
    }
    bool added = false;
    // Here either both parts exist or neither does, so the two blocks below run together. A pair
    // already in the scene leaves added false and keeps its place.
    if (!sensor) {
        sensor = addTurned(scene, faceMaskFrontSensorMesh, facemask::kFrontSensorObject, false);
        sensor->setColor(Qt::magenta);
        added = true;
    }
    if (!holder) {
        holder = addTurned(scene, faceMaskFrontHolderMesh, facemask::kFrontHolderObject, true);
        added = true;
    }
    // Set before placeParts, because placeSensor returns at once while either member is null.
    frontSensor = sensor;
    frontHolder = holder;
    frontSensor->setVisible(true);
    if (added) placeParts(true);
    storeDefinition();
}

void scFaceMask::setSensorOffset(float offset) {
    // The value is kept and stored even without a sensor, so a later showSensor(true) places the
    // new pair with it.
    sensorOffset = offset;
    if (frontSensor) {
        placeParts(true);
        scene->update(QRectF());
    }
    storeDefinition();
}

void scFaceMask::setSensorPosition(int position) {
    sensorPosition = position;
    placeParts(true);
    storeDefinition();
}

void scFaceMask::placeSensor(float factor) {
    // Without both parts, the face and the two handles there is nothing to measure from, and the
    // parts stay where they are.
    if (!frontSensor || !frontHolder || !face || !viewPanHandles[0] || !moveYHandles[0]) return;
    const Handler3D* pan = viewPanHandles[0];
    const point A0 = pan->getPosition();
    point n;
    face->getAverageNormal(A0, n, -1);
    const Mesh* sm = frontSensor->mesh;
    xform M;
    if (sensorPosition == 0) {
        // In the middle the normal loses its x part, so the sensor faces straight ahead and np is
        // perpendicular to the x axis given to the target frame. With n = (0.6, 0, 0.8), np is (0,
        // 0, 1), and an offset of 3 puts the origin 3 units along z from A0.
        const point np = unitOrX(point(0, n[1], n[2]));
        M = meshkernel::frameToFrameXform(sm->getFrameOrigin(), unitOrX(sm->getFrameAxisX()),
                                          unitOrX(sm->getFrameAxisZ()), A0 + sensorOffset * np,
                                          point(1, 0, 0), np);
    } else {
        const point Y = pan->getAxisY();
        // k is a signed distance along the pan handle's y axis. With sensorPosition -1, factor 0.5
        // and the move handle 20 units along Y, k is -10 and Q lies 10 units against Y.
        const float k =
            float(sensorPosition) * factor * meshkernel::dot(moveYHandles[0]->getPosition() - A0, Y);
        const point Q = A0 + k * Y;
        const point down = -unitOrX(n);
        // A ray that misses the face ends the placing before anything has moved.
        if (!faceRays || !faceRays->intersect(Q.data(), down.data(), 1e-6f, 1e30f, false)) return;
        const float t = faceRays->hitDistance();
        const point Zs = sm->getFrameAxisZ();
        const point S = Q - t * Zs;
        point nS;
        face->getAverageNormal(S, nS, -1);
        nS = unitOrX(nS);
        const point Os = sm->getFrameOrigin();
        const point to = S + sensorOffset * nS;
        // Read from right to left: the frame origin goes to zero, Zs is turned onto nS, and the
        // part is carried to its target. Without the first step the turn would swing the part
        // around the world's origin.
        M = xform::trans(to[0], to[1], to[2]) *
            meshkernel::rotation_from_to(meshkernel::dpoint(unitOrX(Zs)), meshkernel::dpoint(nS), 1e-6) *
            xform::trans(-Os[0], -Os[1], -Os[2]);
    }
    // M starts from the sensor's current frame, so it is a move relative to where the sensor
    // stands. The holder takes the same M, never one of its own, which keeps the two fixed to each
    // other.
    frontSensor->applyTransform(M, false, false);
    frontHolder->applyTransform(M, false, false);
}

// Reverses the placing: the gap is read by a ray from the sensor's frame origin back along its z
// axis. It uses only the scene's elements, not frontSensor or faceRays, so those need not be set.
// A missing element or a ray that misses gives 1.
float scFaceMask::measureSensorOffset() const {
    Object3D* sensor = scene->getObject3D(facemask::kFrontSensorObject);
    Object3D* faceObject = scene->getObject3D(QStringLiteral("face"));
    if (!sensor || !sensor->mesh || !faceObject || !faceObject->mesh) return 1.0f;
    meshkernel::rtCore rays(faceObject->mesh);
    const point o = sensor->mesh->getFrameOrigin();
    const point down = -sensor->mesh->getFrameAxisZ();
    if (!rays.intersect(o.data(), down.data(), 1e-6f, 1e30f, false)) return 1.0f;
    return rays.hitDistance();
}

bool scFaceMask::updateParts() {
    return placeParts(true);
}
