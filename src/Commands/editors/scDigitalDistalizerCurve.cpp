/*
 * Keeps two handles in step: handle 0 is a point on an axis, handle 1 a direction around a pivot
 * that aims at this point. Turning the direction moves the point to where the ray from the pivot
 * meets the axis; pointStep() then limits the point, aims the direction handle at it again and
 * emits the resulting position.
 */
#include "Commands/editors/scDigitalDistalizerCurve.h"

#include "3DObjects/Handler3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/editor_geometry.h"

using editors::unitOrX;
using meshkernel::point;

namespace {

// The point stays at least this far before axisOrigin along the axis ...
constexpr float kUpperLimit = -0.35f;
// ... and no nearer the pivot's own position along the axis than this.
constexpr float kPivotClearance = 5.3f;
// Distance from the pivot at which pointStep() puts the direction handle.
constexpr float kHandleReach = 7.5f;
constexpr float kHandleSize = 5.0f;
constexpr float kTolerance = 1e-5f;

}  // namespace

// direction must have unit length: it is stored as given, and dot products with it are read as
// distances along the axis.
scDigitalDistalizerCurve::scDigitalDistalizerCurve(point start, point axisX, point axisY, point direction,
                                                   point origin, point pivot, CustomOpenGLScene* scene_)
    : SpecialConstructor(QStringLiteral("DigitalDistalizerSC"), scene_),
      startPoint(start),
      axisOrigin(origin),
      pivotPoint(pivot),
      axisDirection(direction) {
    pointHandler = scene->addNumberedEditorHandler(this, 7, 0, startPoint, axisX, axisY, axisDirection,
                                                   startPoint, kHandleSize, false, point(0, 0, 0));
    pointHandler->setHidden(true);
    pointHandler->setShown(false);
    radialDirection = unitOrX(startPoint - pivotPoint);
    planeNormal = unitOrX(meshkernel::cross(axisDirection, radialDirection));
    directionHandler =
        scene->addNumberedEditorHandler(this, 4, 1, pivotPoint, radialDirection, planeNormal, axisDirection,
                                        pivotPoint, kHandleSize, false, kHandleReach * radialDirection);
    directionHandler->setSeeThrough(true);
}

scDigitalDistalizerCurve::~scDigitalDistalizerCurve() {
    scene->removeEditorHandler(this, pointHandler);
    scene->removeEditorHandler(this, directionHandler);
}

void scDigitalDistalizerCurve::updateHandler(int hid) {
    if (hid == 1) {
        directionStep();
        // Runs even when directionStep() found no crossing; the direction handle then swings back
        // to the unchanged point.
        updateHandler(0);
    } else if (hid == 0) {
        pointStep();
    }
}

// Solves axisOrigin - t * axisDirection = pivotPoint + s * V. With the origin at zero, the axis
// along +Z, the pivot at (-6, 0, -20) and V = (0.6, 0, 0.8), s is 10 and t is 12, so the point
// goes to (0, 0, -12).
void scDigitalDistalizerCurve::directionStep() {
    const point V = unitOrX(directionHandler->getPosition() - pivotPoint);
    const point N = meshkernel::cross(V, axisDirection);
    const float n2 = meshkernel::len2(N);
    // n2 is the squared sine of the angle between ray and axis; near zero they are parallel and
    // the divisions below would fail.
    if (n2 < kTolerance) return;
    const point E = pivotPoint - axisOrigin;
    const float t = meshkernel::dot(meshkernel::cross(E, V), N) / n2;
    const float s = meshkernel::dot(meshkernel::cross(axisDirection, E), N) / n2;
    // Rejects a crossing beyond axisOrigin or behind the pivot.
    if (t <= -kTolerance || s < -kTolerance) return;
    const point onAxis = axisOrigin - t * axisDirection;
    const point onRay = pivotPoint + s * V;
    // In space two lines can pass without meeting, so both solutions must coincide before the
    // point moves.
    if (meshkernel::dist(onAxis, onRay) < kTolerance) pointHandler->setPosition(onAxis);
}

void scDigitalDistalizerCurve::pointStep() {
    // Positions along the axis are negative before axisOrigin: a pivot at -20 allows -14.7 to
    // -0.35. The pivot limit is applied second and so wins if the two conflict.
    const float aMin = meshkernel::dot(pivotPoint - axisOrigin, axisDirection) + kPivotClearance;
    float a = meshkernel::dot(pointHandler->getPosition() - axisOrigin, axisDirection);
    if (a > kUpperLimit) {
        a = kUpperLimit;
        pointHandler->setPosition(axisOrigin + kUpperLimit * axisDirection);
    }
    if (aMin > a) {
        a = aMin;
        pointHandler->setPosition(axisOrigin + aMin * axisDirection);
    }
    const point V = unitOrX(pointHandler->getPosition() - pivotPoint);
    const point W = unitOrX(meshkernel::cross(axisDirection, V));
    directionHandler->setAxes(V, W, axisDirection);
    directionHandler->setPosition(pivotPoint + kHandleReach * V);
    emit updateDigitalDistalizer(a);
}
