// Picking, dragging and numeric moves: the step transform of every handle kind, travel limits, the end of
// a drag and the signals the scene raises for them.
#include <QColor>
#include <cmath>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Disk3D.h"
#include "3DObjects/HandleHost.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/HandlerController.h"
#include "3DObjects/HandlerOwner.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/intersect.h"
#include "MeshKernel/kdtree.h"

using meshkernel::point;
using meshkernel::xform;

namespace {

// Kinds 2 to 4 and 8 to 10 turn about a normal of their own plane. Kind 1 turns too, but about the
// pick ray through its pivot, so it is left out here and gets neither the disk glyph nor
// rotationStep.
bool isRotationKind(int kind) {
    return (kind >= 2 && kind <= 4) || (kind >= 8 && kind <= 10);
}

xform translation(const point& d) {
    return xform::trans(d[0], d[1], d[2]);
}

// T(c) . R(axis, angle) . T(-c); the identity rotation for an axis of zero length.
xform rotationAbout(const point& c, point axis, double angle) {
    // The axis comes by value because normalize scales it in place; the matrix needs unit length.
    // For axis (0, 0, 1) and a quarter turn t is 1, r(0, 1) is -1 and r(1, 0) is 1, so X goes to
    // Y.
    xform r;
    if (meshkernel::normalize(axis) > 0) {
        const double x = axis[0], y = axis[1], z = axis[2];
        const double cs = std::cos(angle), sn = std::sin(angle), t = 1 - cs;
        r(0, 0) = t * x * x + cs;
        r(0, 1) = t * x * y - sn * z;
        r(0, 2) = t * x * z + sn * y;
        r(1, 0) = t * x * y + sn * z;
        r(1, 1) = t * y * y + cs;
        r(1, 2) = t * y * z - sn * x;
        r(2, 0) = t * x * z - sn * y;
        r(2, 1) = t * y * z + sn * x;
        r(2, 2) = t * z * z + cs;
    }
    return translation(c) * r * translation(-c);
}

// The fallback direction keeps the angle computations defined when a point falls exactly on the
// centre it is measured from.
point unitOrX(point v) {
    return meshkernel::normalize(v) > 0 ? v : point(1, 0, 0);
}

QPoint wholePixel(const point& p) {
    return QPoint(int(p[0]), int(p[1]));
}

}  // namespace

// From here on the stored value replaces the caller's shift in picks, drag steps and endDrag,
// until clearShiftOverride. releaseActiveHandler takes its argument as given, so pickHandler
// resolves shift before calling it.
void HandlerController::setShiftOverride(bool value) {
    shiftOverride = true;
    shiftOverrideValue = value;
}

void HandlerController::clearShiftOverride() {
    shiftOverride = false;
}

// False means only that there is no pick tree; having nothing to release counts as success.
// activeHandle keeps pointing at the released handle, and nothing after the editor's call reads
// it, since that call may delete the handle.
bool HandlerController::releaseActiveHandler(bool shift) {
    if (!pickTree) return false;
    if (!activeHandle) return true;
    activeHandle->setActive(false);
    if (HandlerOwner* editor = editorOf(activeHandle)) editor->highlightedHandler(activeHandle->name, false);
    // With shift the disk and both direction axes are coloured (1, 1, 0), without it (0, 0, 0).
    // The tooth axis changes between (1, 1, 0) and (1, 0, 0) and keeps its visibility.
    const float c = shift ? 1.0f : 0.0f;
    if (refDisk) {
        refDisk->setColor({c, c, 0});
        refDisk->setVisible(false);
    }
    for (Axis3D* axis : {refFrom, refTo}) {
        if (!axis) continue;
        axis->setColor(point(c, c, 0));
        axis->setVisible(false);
    }
    if (refToothAxis) refToothAxis->setColor(point(1, c, 0));
    return true;
}

// Name and owner are both compared because two owners may have handles of the same name. The id
// holds a copy of the name, so it can still be compared after the old handle is deleted.
Handler3D* HandlerController::activeAgain(const ActiveId& id) const {
    if (!activeHandle || activeHandle->name != id.name) return nullptr;
    if (objectOf(activeHandle) != id.object || editorOf(activeHandle) != id.editor) return nullptr;
    return activeHandle;
}

HandlerController::ActiveId HandlerController::idOf(const Handler3D* h) const {
    return {h->name, objectOf(h), editorOf(h)};
}

bool HandlerController::pickHandler(const point& screenPoint, bool startDrag, bool shift, bool emitSignal) {
    shift = applyShift(shift);
    if (!releaseActiveHandler(shift)) return false;
    // The editor told of the release may have rebuilt its handles, and with them the tree.
    if (!pickTree) return false;
    const float r = scene->getScaleFactor(2);
    const point p(screenPoint[0], screenPoint[1], 0);
    // The tree takes a squared distance, so a radius of 4 is passed as 16. The index it returns
    // counts in pickableHandles, which must therefore match the tree's points in order.
    const int index = pickTree->nearest_index(p.data(), r * r);
    if (index < 0 || index >= int(pickableHandles.size())) {
        scene->redraw();
        return false;
    }
    Handler3D* h = pickableHandles[index];
    if (!h->isEnabled()) return false;
    activeHandle = h;
    const ActiveId id = idOf(h);
    HandlerOwner* editor = id.editor;
    if (startDrag) {
        // The sum starts at the handle's travel offset, so limitTravel measures from there: offset
        // 3 with limit 5 leaves 2 forwards and 8 backwards.
        accumulatedValue = h->getTravelOffset();
        accumulatedTranslation = point(0, 0, 0);
        if (editor) {
            editor->handlerSelected(id.name);
            h = activeAgain(id);
            if (!h) {
                scene->redraw();
                return false;
            }
        }
    }
    h->setActive(true);
    activeKind = h->getKind();
    // Only handles of objects get the disk and the starting direction. The axis is one unit longer
    // than the radius, so it reaches past the disk's edge.
    if (objectOf(h) && isRotationKind(activeKind) && refDisk && refFrom) {
        point u, v, n;
        h->getPlaneAxes(u, v, n);
        const point f = activeKind == 9 ? u : activeKind == 10 ? -u : v;
        refDisk->setGeometry(h->getRotationCentre(), n, h->getRadius());
        refDisk->setVisible(true);
        refFrom->setGeometry(h->getRotationCentre(), f, h->getRadius() + 1);
        refFrom->setVisible(true);
    }
    if (editor) {
        editor->highlightedHandler(id.name, true);
        if (!activeAgain(id)) {
            scene->redraw();
            return false;
        }
    }
    if (emitSignal) scene->notifyHandlerSelected(activeKind);
    scene->redraw();
    return true;
}

// Drag steps take the difference of two such origins as the movement in space, so the origins have
// to shift with the pixel, as those of parallel view rays do. Fractions of a pixel are cut off.
point HandlerController::pickRayOrigin(const point& screen) const {
    point origin, direction;
    scene->getPickRay(wholePixel(screen), origin, direction);
    return origin;
}

// Shortens a step that would pass the limit so that it ends exactly on it: with limit 5, sum 4 and
// step 3, the step becomes 1 and the offset 5. The unit is the step's own, radians for turns and
// length for shifts. The caller adds the step to accumulatedValue afterwards.
void HandlerController::limitTravel(Handler3D* h, bool shift, float& delta) {
    if (shift || !h->hasTravelLimit()) return;
    const float limit = h->getTravelLimit();
    if (std::abs(accumulatedValue + delta) <= limit) return;
    delta = (delta > 0 ? limit : -limit) - accumulatedValue;
    h->setTravelOffset(accumulatedValue + delta);
}

// Intersects the pick ray with the handle's plane and turns by the angle between the handle and
// the hit, both seen from the rotation centre. Returning false leaves M, the sum and the signals
// untouched.
bool HandlerController::rotationStep(Handler3D* h, const QPoint& m, bool shift, xform& M) {
    point o, d;
    scene->getPickRay(m, o, d);
    const point c = h->getRotationCentre();
    point u, v, n;
    h->getPlaneAxes(u, v, n);
    // Keeps v as the handle gave it, for refToDirection; the branches below may negate or swap the
    // pair.
    const point w = v;
    const int kind = h->getKind();
    point planeNormal = n;
    float s = 1;
    if (meshkernel::dot(d, n) >= 0) {
        if (kind == 10) {
            u = -u;
            v = -v;
        }
    } else {
        // The intersection needs a normal that points along the ray. Mirroring u and v reverses
        // the measured angle and s reverses it back: for kind 2, handle at 10 and hit at 30
        // degrees read 80 and 60 after the swap, a difference of -20, which s makes 20.
        planeNormal = -n;
        s = -1;
        if (kind == 9)
            v = -v;
        else
            std::swap(u, v);
    }
    point hit;
    // A ray along the plane, or one that meets it only from behind, gives no angle: the step is skipped.
    if (!meshkernel::rayPlaneIntersect(c, planeNormal, o, d, hit)) return false;
    // The start is the handle's present position, not the last mouse position. A handle held back
    // by its limit is thus measured from where it stands, and no error builds up between steps.
    const point a = unitOrX(h->getPosition() - c), b = unitOrX(hit - c);
    float delta = s * float(std::atan2(meshkernel::dot(b, v), meshkernel::dot(b, u)) -
                            std::atan2(meshkernel::dot(a, v), meshkernel::dot(a, u)));
    limitTravel(h, shift, delta);
    accumulatedValue += delta;
    // Turns about the unflipped n, because s has already put the sign right. The matrix is built
    // from the limited delta, so the signalled sum and the applied turn agree.
    M = rotationAbout(c, n, delta);
    scene->notifyHandlerRotation(kind, accumulatedValue);
    scene->notifyHandlerTransform(M);
    // The current direction of the turn, drawn once the handle has moved.
    refToDirection = (kind == 9 || kind == 10) ? u : w;
    return true;
}

void HandlerController::dragHandler(const QPoint& m, bool shift) {
    Handler3D* h = activeHandle;
    if (!h) return;
    const ActiveId id = idOf(h);
    shift = applyShift(shift);
    activeKind = h->getKind();
    const point P = h->getPosition();
    const point handleScreen = scene->projectToScreen(P);
    const point mouse(float(m.x()), float(m.y()), 0);
    xform M;
    switch (activeKind) {
        case 0: {
            const point delta = pickRayOrigin(mouse) - pickRayOrigin(handleScreen);
            M = translation(delta);
            // The value is the length of the path and the translation is the net shift: 2 out and
            // 2 back give 4 and zero.
            accumulatedValue += meshkernel::len(delta);
            accumulatedTranslation += delta;
            scene->notifyHandlerMovement(0, accumulatedTranslation);
            scene->notifyHandlerTransform(M);
            break;
        }
        case 1: {
            const point p = scene->projectToScreen(h->getPivot());
            // The angle is measured on screen around the projected pivot, and the turn is made
            // about the ray through that pixel. No travel limit applies to this kind.
            const point a = unitOrX(point(handleScreen[0] - p[0], handleScreen[1] - p[1], 0));
            const point b = unitOrX(point(mouse[0] - p[0], mouse[1] - p[1], 0));
            const float theta = float(std::atan2(b[1], b[0]) - std::atan2(a[1], a[0]));
            accumulatedValue += theta;
            point o, d;
            scene->getPickRay(wholePixel(p), o, d);
            M = rotationAbout(h->getPivot(), d, theta);
            scene->notifyHandlerRotation(1, accumulatedValue);
            scene->notifyHandlerTransform(M);
            break;
        }
        case 2:
        case 3:
        case 4:
        case 8:
        case 9:
        case 10:
            if (!rotationStep(h, m, shift, M)) return;
            break;
        case 14:
        case 15:
        case 16: {
            point n;
            h->getKindAxis(n);
            const point delta = pickRayOrigin(mouse) - pickRayOrigin(handleScreen);
            // Removes the part along the unit axis n, so the handle stays in its plane: with n (0,
            // 0, 1), a delta of (3, 4, 5) becomes (3, 4, 0). These kinds send no value or
            // transform signal.
            M = translation(delta - n * meshkernel::dot(delta, n));
            break;
        }
        default: {
            point a;
            h->getKindAxis(a);
            // Only the part of the mouse movement along the axis counts: (3, 4, 0) along X gives
            // 3. The axis must have unit length, or a * t would differ from the signalled value.
            float t = meshkernel::dot(pickRayOrigin(mouse) - pickRayOrigin(handleScreen), a);
            limitTravel(h, shift, t);
            accumulatedValue += t;
            M = translation(a * t);
            scene->notifyHandlerTranslation(activeKind, accumulatedValue);
            scene->notifyHandlerTransform(M);
            break;
        }
    }
    // The step's signals reach the scene's listeners, which may have rebuilt the handles.
    h = activeAgain(id);
    // For an object, shift means that only the frame moves; an editor handle has no such mode.
    if (h && id.object)
        applyToObject(M, shift);
    else if (h && id.editor)
        h = applyToEditorHandle(M, id);
    if (!h) {
        scene->redraw();
        return;
    }
    // The glyphs are set after the move, so they read the handle's new centre and axes.
    if (isRotationKind(activeKind) && id.object && refTo) {
        refTo->setGeometry(h->getRotationCentre(), refToDirection, h->getRadius() + 1);
        refTo->setVisible(true);
    }
    if (activeKind >= 8 && activeKind <= 13 && refToothAxis) {
        refToothAxis->setOriginAndDirection(h->getCentre() - h->getAxisZ() * 2.0f, h->getAxisZ());
        if (activeKind >= 11 && refCR) refCR->setPosition(h->getCentre());
    }
    scene->redraw();
}

// Works from activeHandle, which the caller must have set. Every handle filed under the object
// moves along, not just the dragged one, so the set keeps its shape around the object.
void HandlerController::applyToObject(const xform& M, bool frameOnly) {
    Object3D* object = objectOf(activeHandle);
    if (!object) return;
    auto [first, last] = objectHandles.equal_range(object);
    for (auto it = first; it != last; ++it)
        it->second->transform(M, false);
    object->applyTransform(M, frameOnly, true);
}

// Moves the dragged handle alone; any others are the editor's business. The handle is looked up
// between the two slots because the first may already have removed it.
Handler3D* HandlerController::applyToEditorHandle(const xform& M, const ActiveId& id) {
    activeHandle->transform(M, false);
    id.editor->updateHandler(HandlerOwner::handlerNumber(id.name));
    if (!activeAgain(id)) return nullptr;
    id.editor->updateHandler(id.name);
    return activeAgain(id);
}

void HandlerController::endDrag(bool shift) {
    Handler3D* h = activeHandle;
    if (!h) return;
    const ActiveId id = idOf(h);
    if (id.object) {
        // The kind is read before the handles are placed again, and h is not used after that.
        const int kind = h->getKind();
        if (applyShift(shift)) placeObjectHandlers(id.object);
        scene->notifyHandlerMovementCompleted(kind);
    } else if (id.editor) {
        id.editor->transformHandlerCompleted(HandlerOwner::handlerNumber(id.name));
        if (activeAgain(id)) id.editor->transformHandlerCompleted(id.name);
    }
}

// The value is radians for rotation kinds and length for the rest: 0.5 with kind 3 turns half a
// radian about the frame's X axis through the reference point, 2 with kind 5 shifts by two along
// it. Travel limits are not consulted.
QString HandlerController::activateHandler(Handler3D* handle, bool frameOnly, float value) {
    // C and the axis are those of the handle's own object, whatever other objects hold enabled handles.
    Object3D* object = objectOf(handle);
    if (!object || !object->mesh || !std::isfinite(value)) return QString();
    setObjectHandlersEnabled(object, true);
    activeHandle = handle;
    const meshkernel::Mesh* mesh = object->mesh;
    const int kind = handle->getKind();
    point axis;
    switch (kind) {
        case 3:
        case 5:
        case 8:
        case 11:
            axis = mesh->getFrameAxisX();
            break;
        case 4:
        case 6:
        case 9:
        case 12:
            axis = mesh->getFrameAxisY();
            break;
        case 2:
        case 7:
        case 10:
        case 13:
            axis = mesh->getFrameAxisZ();
            break;
        default:
            return QString();
    }
    const xform M = isRotationKind(kind) ? rotationAbout(mesh->getReferencePoint(), axis, value)
                                         : translation(axis * value);
    // A move without effect ends here, before accumulatedValue and activeKind are overwritten.
    if (M == xform::identity()) return QString();
    accumulatedValue = value;
    activeKind = kind;
    applyToObject(M, frameOnly);
    return object->name;
}
