/*
 * Keeps a box as a fixed centre plus six distances from it to the faces, and derives the drawn
 * edges, the handle positions and the target's clip planes from these. resetClippingBox() must
 * come first: it measures the mesh and creates the handles. After that a drag runs through
 * updateHandler(), which stores the new distance, moves the clip plane if it is on and redraws the
 * edges. Handles and faces are numbered differently, so a handle number has to pass through
 * faceOfHandle() before it indexes extents or a clip plane.
 */
#include "Commands/editors/scClippingBox.h"

#include <QColor>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"

using meshkernel::point;

namespace {

// Handle number -> kind and face: the + faces first, then the - faces.
constexpr int kHandleKind[6] = {5, 6, 7, 5, 6, 7};
// Handle 1 stands on PlusY, which is face 2, and handle 3 on MinusX, which is face 1.
constexpr scClippingBox::ClippingPlane kHandleFace[6] = {scClippingBox::PlusX,  scClippingBox::PlusY,
                                                         scClippingBox::PlusZ,  scClippingBox::MinusX,
                                                         scClippingBox::MinusY, scClippingBox::MinusZ};

// The cast turns a negative id into a huge number, so one comparison rejects both ends of the
// range.
bool isFace(int id) {
    return unsigned(id) < 6u;
}

}  // namespace

scClippingBox::scClippingBox(const QString& name_, Object3D* target_, CustomOpenGLScene* scene_)
    : SpecialConstructor(name_, scene_), target(target_) {}

scClippingBox::~scClippingBox() {
    if (!scene) return;
    scene->removeEditorHandlers(this);
    removeCube();
}

// Null for a number outside 0 to 5, and for every number until the first resetClippingBox().
Handler3D* scClippingBox::getHandle(int number) const {
    return isFace(number) ? planeHandles[std::size_t(number)] : nullptr;
}

// Does not check its argument: number must be 0 to 5. updateHandler() has that settled by
// getHandle() beforehand.
scClippingBox::ClippingPlane scClippingBox::faceOfHandle(int number) {
    return kHandleFace[std::size_t(number)];
}

// id / 2 is the axis and an even id the positive side: id 3 gives axis 1 and -1, so the normal
// points along -Y.
point scClippingBox::faceNormal(int id) {
    point n;
    n[id / 2] = id % 2 == 0 ? 1.0f : -1.0f;
    return n;
}

point scClippingBox::facePoint(int id) const {
    return centre + extents[std::size_t(id)] * faceNormal(id);
}

void scClippingBox::fitToTarget() {
    if (!target || !target->mesh) return;
    for (int i = 0; i < 6; ++i)
        target->setClipPlaneActive(i, false);
    target->clipping = true;
    // Clearing valid first keeps need_bounding_box() from settling for a box stored earlier.
    target->mesh->bounding_box.valid = false;
    target->mesh->need_bounding_box(false);
    const point lo = target->mesh->bounding_box.min, hi = target->mesh->bounding_box.max;
    centre = (lo + hi) * 0.5f;
    // In face order, + before - on each axis. A mesh from -2 to 6 in x gives centre 2 and extents
    // 4 and 4; the two differ only once a face is moved.
    extents = {hi[0] - centre[0], centre[0] - lo[0], hi[1] - centre[1],
               centre[1] - lo[1], hi[2] - centre[2], centre[2] - lo[2]};
    resetExtents = extents;
    rebuildCube();
}

void scClippingBox::removeCube() {
    for (Axis3D*& edge : cubeEdges) {
        if (edge) scene->removeAxis3D(edge, true);
        edge = nullptr;
    }
}

void scClippingBox::rebuildCube() {
    removeCube();
    const float xp = centre[0] + extents[0], xn = centre[0] - extents[1];
    const float yp = centre[1] + extents[2], yn = centre[1] - extents[3];
    const float zp = centre[2] + extents[4], zn = centre[2] - extents[5];
    const float Lx = extents[0] + extents[1], Ly = extents[2] + extents[3], Lz = extents[4] + extents[5];
    const point X(1, 0, 0), Y(0, 1, 0), down(0, 0, -1);
    // Four edges of the top face, four of the bottom face, then the four uprights, which start at
    // the top and run down.
    const struct {
        point origin, direction;
        float length;
    } edges[12] = {{{xp, yn, zp}, Y, Ly},    {{xn, yp, zp}, X, Lx},    {{xn, yn, zp}, Y, Ly},
                   {{xn, yn, zp}, X, Lx},    {{xp, yn, zn}, Y, Ly},    {{xn, yp, zn}, X, Lx},
                   {{xn, yn, zn}, Y, Ly},    {{xn, yn, zn}, X, Lx},    {{xp, yn, zp}, down, Lz},
                   {{xp, yp, zp}, down, Lz}, {{xn, yp, zp}, down, Lz}, {{xn, yn, zp}, down, Lz}};
    for (std::size_t i = 0; i < 12; ++i)
        cubeEdges[i] =
            scene->addAxis3D(edges[i].origin, edges[i].direction, edges[i].length, QColor(Qt::green), 1,
                             scene->uniqueAxis3DName(QStringLiteral("Cube")));
    scene->update(QRectF());
}

void scClippingBox::resetClippingBox() {
    if (!target || !target->mesh) return;
    // The fit comes first because the handle positions and travel limits below are computed from
    // centre and extents.
    fitToTarget();
    scene->removeEditorHandlers(this);
    planeHandles.fill(nullptr);
    target->mesh->need_bounding_sphere(false);
    const float size = 1.5f * target->mesh->bounding_sphere.r;
    for (int n = 0; n < 6; ++n)
        planeHandles[std::size_t(n)] = scene->addNumberedEditorHandler(
            this, kHandleKind[n], n, facePoint(kHandleFace[n]), point(1, 0, 0), point(0, 1, 0),
            point(0, 0, 1), centre, size, false, point(0, 0, 0));
    // Handles axis and axis + 3 face each other, and their distances sit at 2 * axis and 2 * axis
    // + 1: for axis 1, handles 1 and 4 with extents[2] and extents[3].
    for (int axis = 0; axis < 3; ++axis) {
        const float half = (extents[std::size_t(2 * axis)] + extents[std::size_t(2 * axis + 1)]) / 2;
        Handler3D* plus = planeHandles[std::size_t(axis)];
        Handler3D* minus = planeHandles[std::size_t(axis + 3)];
        plus->setTravelLimit(half);
        minus->setTravelLimit(half);
        plus->setTravelOffset(half);
        minus->setTravelOffset(-half);
    }
    for (int i = 0; i < 6; ++i) {
        planeHandles[std::size_t(i)]->setSeeThrough(true);
        emit planeEnabled(i, false);
    }
    rebuildCube();
}

// Only the component of p along the face's axis counts. With centre 2, a point at x = -1 gives
// MinusX the extent 3. Neither clip plane nor edges follow here; updateHandler() sees to both.
void scClippingBox::setPlanePoint(ClippingPlane id, point p) {
    if (!isFace(id)) return;
    const point d = p - centre;
    extents[std::size_t(id)] = id % 2 == 0 ? d[id / 2] : -d[id / 2];
}

void scClippingBox::applyPlane(int id) {
    target->setClipPlane(id, faceNormal(id), facePoint(id));
}

void scClippingBox::setPlaneEnabled(int id, bool mode) {
    if (!target) return;
    // The plane goes through its face before it cuts: whatever equation the target held before would
    // clip somewhere unrelated to the box.
    if (isFace(id) && mode) applyPlane(id);
    target->setClipPlaneActive(id, mode);
    scene->update(QRectF());
}

void scClippingBox::updateHandler(int hid) {
    Handler3D* h = getHandle(hid);
    if (!h || !target) return;
    const ClippingPlane face = faceOfHandle(hid);
    setPlanePoint(face, h->getPosition());
    // A plane that is off needs no update, since setPlaneEnabled() applies the current face when
    // it is switched on.
    if (target->clipActives[face]) applyPlane(face);
    rebuildCube();
}
