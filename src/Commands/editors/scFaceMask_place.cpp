// The face mask's placement from its two frames, the fit checks, and the pad rebuild of a width or
// height drag.
#include <chrono>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scBracketEditor.h"
#include "Commands/editors/scFaceMask.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "catalogue/facemaskmodels.h"

using editors::unitOrX;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

const point kWorldX(1, 0, 0);
// The bar bends where the chin's line, turned by 50 degrees, meets the front connector's level.
constexpr float kTan50 = 1.1917536f;
// Turns the front connector's up direction towards the chin connector's axis.
constexpr float kConnectorTilt = 0.77278465f;
constexpr float kSupportDistance = 5.0f;

// A part already at its target is left alone: its map moves no point of it by more than rounding
// (a tenth of a micrometre), and rebuilding its search structures would cost a drag step most of its
// time for nothing.
void moveRigidly(Object3D* o, const xform& m) {
    if (!o || !o->mesh) return;
    const meshkernel::BoundingSphere& s = o->mesh->bounding_sphere;
    const float r = s.valid ? s.r : 0.0f;
    const point probes[4] = {s.center, s.center + point(r, 0, 0), s.center + point(0, r, 0),
                             s.center + point(0, 0, r)};
    for (const point& p : probes)
        if (meshkernel::dist(m * p, p) > 1e-4f) {
            o->applyTransform(m, false, false);
            return;
        }
}

point axisOf(const Mesh* m, int which) {
    return which == 0 ? m->getFrameAxisX() : which == 1 ? m->getFrameAxisY() : m->getFrameAxisZ();
}

}  // namespace

xform scFaceMask::frameMap(const Mesh* m, int first, int second, const point& o, const point& a,
                           const point& b) {
    return meshkernel::frameToFrameXform(m->getFrameOrigin(), unitOrX(axisOf(m, first)),
                                         unitOrX(axisOf(m, second)), o, a, b);
}

bool scFaceMask::shapeCheck(Object3D* shape, const std::vector<int>& rim) {
    if (!shape || !shape->mesh || !faceRays) return false;
    const Mesh* m = shape->mesh;
    const point down = -m->getFrameAxisZ();
    for (int v : rim) {
        if (v < 0 || std::size_t(v) >= m->vertices.size()) return false;
        if (!faceRays->intersect(m->vertices[std::size_t(v)].data(), down.data(), 1e-6f, 1e30f, false))
            return false;
    }
    return true;
}

void scFaceMask::colourShapes(bool front, bool chin) {
    frontShape->setColor(front ? Qt::green : Qt::red);
    chinShape->setColor(chin ? Qt::green : Qt::red);
}

bool scFaceMask::placeParts(bool moveSensor) {
    if (!viewPanHandles[0] || !viewPanHandles[1] || !moveXHandles[0] || !moveXHandles[1] || !bar)
        return valid;
    StageClock clock;
    const point A0 = viewPanHandles[0]->getPosition(), A1 = viewPanHandles[1]->getPosition();
    const point T0 = moveXHandles[0]->getPosition(), T1 = moveXHandles[1]->getPosition();
    const point d0 = unitOrX(T0 - A0), d1 = unitOrX(T1 - A1);
    const point w = unitOrX(meshkernel::cross(d1, kWorldX));
    const point u = unitOrX(w - kConnectorTilt * d1);
    const float s = meshkernel::dot(T0 - T1, w) + kTan50 * meshkernel::dot(T0 - T1, d1);
    const point B = T1 + s * w;
    checks.frontLength = meshkernel::len(B - T0);
    checks.chinLength = meshkernel::len(B - T1);
    point nf, nc;
    if (face) {
        face->getAverageNormal(A0, nf, -1);
        face->getAverageNormal(A1, nc, -1);
    }
    checks.frontSupport =
        checks.frontLength >= 10 && checks.frontLength <= 112 && meshkernel::dot(d0, nf) > 0.9f;
    checks.chinSupport =
        checks.chinLength >= 10 && checks.chinLength <= 103 && meshkernel::dot(d1, nc) > 0.75f;
    clock.lap(times.checks);

    moveRigidly(bar, frameMap(bar->mesh, 0, 1, B, kWorldX, w));
    moveRigidly(frontConnector, frameMap(frontConnector->mesh, 0, 1, T0, kWorldX, u));
    const point F = T0 - kSupportDistance * meshkernel::cross(kWorldX, u);
    const xform front = frameMap(frontShape->mesh, 0, 2, F, kWorldX, unitOrX(F - A0));
    moveRigidly(frontSupport, front);
    moveRigidly(frontShape, front);
    clock.lap(times.place);
    if (frontSensor && moveSensor) placeSensor(0.65f);
    clock.lap(times.sensor);
    const xform chin = frameMap(chinConnector->mesh, 0, 1, T1, kWorldX, w);
    for (Object3D* o : {chinConnector, chinSupport, chinShape, chinHolder})
        moveRigidly(o, chin);
    clock.lap(times.place);

    checks.frontShape = shapeCheck(frontShape, frontShapeRim);
    checks.chinShape = shapeCheck(chinShape, chinShapeRim);
    valid = checks.frontSupport && checks.chinSupport && checks.frontShape && checks.chinShape;
    frontSupport->setColor(checks.frontSupport ? Qt::green : Qt::red);
    chinSupport->setColor(checks.chinSupport ? Qt::green : Qt::red);
    colourShapes(checks.frontShape, checks.chinShape);
    clock.lap(times.checks);
    emit defined(valid);
    return valid;
}

void scFaceMask::resizeShape(int i) {
    if (!viewPanHandles[0] || !viewPanHandles[1] || !frontShape || !chinShape) return;
    StageClock clock;
    if (i == 0 || i == 1) {
        const std::size_t k = std::size_t(i);
        const Handler3D* pan = viewPanHandles[k];
        const point V = pan->getPosition();
        const float sy =
            meshkernel::dot(moveYHandles[k]->getPosition() - V, pan->getAxisY()) / (i == 0 ? 41.5f : 33.0f);
        const float sz =
            meshkernel::dot(moveZHandles[k]->getPosition() - V, pan->getAxisZ()) / (i == 0 ? 20.0f : 16.0f);
        Object3D* shape = i == 0 ? frontShape : chinShape;
        Mesh* m = i == 0 ? faceMaskFrontShapeMesh() : faceMaskChinShapeMesh();
        meshkernel::apply_xform(m, xform::scale(sy, sz, 1), false, true);
        const Mesh* current = shape->mesh;
        meshkernel::apply_xform(m,
                                meshkernel::frameToFrameXform(
                                    point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), current->getFrameOrigin(),
                                    unitOrX(current->getFrameAxisX()), unitOrX(current->getFrameAxisZ())),
                                true, true);
        // The object does not own the mesh it drew before: without this every drag step would leak one.
        Mesh* old = shape->mesh;
        shape->setMesh(m);
        delete old;
        clock.lap(times.shape);
        if (i == 0 && frontSensor && sensorPosition != 0) placeSensor(0.65f);
        clock.lap(times.sensor);
    }
    checks.frontShape = shapeCheck(frontShape, frontShapeRim);
    checks.chinShape = shapeCheck(chinShape, chinShapeRim);
    colourShapes(checks.frontShape, checks.chinShape);
    // A support that failed the last placement still fails: the mask is no more buildable for a new pad.
    valid = checks.frontSupport && checks.chinSupport && checks.frontShape && checks.chinShape;
    clock.lap(times.checks);
    emit defined(valid);
}
