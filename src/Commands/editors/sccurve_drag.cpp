// The curve editor's answers to the handle controller: each drag step turns the moved handle into a new
// centre, side extent, corner radius or section frame, moves the dependent handles and redraws; with Shift
// an extent or radius drag applies to that side of every point. The end of a drag saves an undo state.
//
// A point's section curve is redrawn before the body, because the body finds which end a boundary loop
// belongs to through the end sections' curves: a body built against the old curve of a moved end point
// would lose that end's cap.
#include <algorithm>
#include <cmath>

#include "3DObjects/Handler3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/sccurve.h"

using meshkernel::len;
using meshkernel::normalized;
using meshkernel::point;

namespace {

struct HandleName {
    QString kind;
    int number = 0;
};

// Editor name, kind and number, split at "_" (the editor's name holds none).
HandleName splitHandleName(const QString& hid) {
    // A name such as "name_TRNY_005" gives the kind "TRNY" and the number 5. value() returns an
    // empty string past the end of the list, so a name without a kind matches no branch in
    // updateHandler().
    const QStringList parts = hid.split('_');
    HandleName h;
    h.kind = parts.value(1);
    bool ok = false;
    h.number = parts.value(2).toInt(&ok, 10);
    if (!ok) h.number = 0;
    return h;
}

}  // namespace

void scCurve::updateHandler(int hid) {
    SpecialConstructor::updateHandler(hid);
}

// Saves nothing here; the undo state is saved by the int overload.
void scCurve::transformHandlerCompleted(const QString& hid) {
    SpecialConstructor::transformHandlerCompleted(hid);
}

// Picks the edit by the handle's kind. Side handles are numbered 0 to 2n - 1, the others 0 to n -
// 1, and each number is checked against its range before it is used as an index. A list whose
// handles were not asked for is empty, so its check fails.
void scCurve::updateHandler(const QString& hid) {
    const HandleName h = splitHandleName(hid);
    const int n = int(mainHandlers.size());
    const int k = h.number;
    const bool atPoint = k >= 0 && k < n;
    if (h.kind == "VIEWPAN" || h.kind == "TRNXY" || h.kind == "TRNXZ" || h.kind == "TRNYZ") {
        if (atPoint) moveCentre(k);
    } else if (h.kind == "TRNY") {
        if (k >= 0 && k < int(yHandlers.size())) dragExtent(k, false);
    } else if (h.kind == "TRNZ") {
        if (k >= 0 && k < int(zHandlers.size())) dragExtent(k, true);
    } else if (h.kind == "TRNX") {
        if (atPoint) dragFillet(k);
    } else if (h.kind == "ROTYZ") {
        if (k >= 0 && k < int(rotYZHandlers.size())) rotateSection(k, rotYZHandlers[std::size_t(k)]);
    } else if (h.kind == "ROTZX") {
        if (k >= 0 && k < int(rotZXHandlers.size())) rotateSection(k, rotZXHandlers[std::size_t(k)]);
    } else if (h.kind == "ROTXY") {
        if (k >= 0 && k < int(rotXYHandlers.size())) rotateSection(k, rotXYHandlers[std::size_t(k)]);
    }
}

// Saves once per finished drag, not per step, so one undo takes back the whole drag. saveState()
// also drops the redo states.
void scCurve::transformHandlerCompleted(int hid) {
    saveState();
    if (hid < 0 && scene) scene->updateMessage(QString());
}

void scCurve::highlightedHandler(const QString& hid, bool mode) {
    if (!scene) return;
    const bool shift = scene->isShiftPressed();
    if (!shift && !groupHighlight) return;
    // Remembers that the last call marked a whole group. The first call after Shift is released
    // therefore still gets through and applies its mode to the group; later calls without Shift
    // return above.
    groupHighlight = shift;
    const HandleName h = splitHandleName(hid);
    const int n = int(mainHandlers.size());
    auto side = [&](std::vector<Handler3D*>& list) {
        // Same split as in dragExtent(): with n = 4, handle 5 stands for the negative side,
        // entries 4 to 7.
        const int from = h.number < n ? 0 : n;
        for (int j = from; j < from + n && j < int(list.size()); ++j)
            list[std::size_t(j)]->setActive(mode);
    };
    if (h.kind.contains("TRNY")) {
        side(yHandlers);
    } else if (h.kind.contains("TRNZ")) {
        side(zHandlers);
    } else if (h.kind.contains("TRNX")) {
        if (filletHandlers.size() == mainHandlers.size())
            for (Handler3D* f : filletHandlers)
                f->setActive(mode);
    }
    scene->update(QRectF());
}

// The extents are stored relative to the centre, so a move changes only the centre row; the
// point's other handles are then put back around the new pivot.
void scCurve::moveCentre(int i) {
    const std::size_t s = std::size_t(i), n = mainHandlers.size();
    Handler3D* main = mainHandlers[s];
    rows.centres[s] = main->getPosition();
    const point O = main->getPivot();
    const point Y = normalized(rows.yPos[s]), Z = normalized(rows.zPos[s]);
    auto place = [&](Handler3D* handle, const point& position) {
        handle->setPivot(O);
        handle->setPosition(position);
    };
    place(yHandlers[s], O + rows.yPos[s]);
    place(yHandlers[n + s], O + rows.yNeg[s]);
    place(zHandlers[s], O + rows.zPos[s]);
    place(zHandlers[n + s], O + rows.zNeg[s]);
    auto placeRotation = [&](bool wanted, std::vector<Handler3D*>& list, const point& position) {
        if (!wanted) return;
        place(list[s], position);
        // Rotation handles also carry a centre, which place() does not set.
        list[s]->setCentre(O);
    };
    placeRotation(withRotYZ, rotYZHandlers, O + rows.zPos[s] + 1.5f * Z);
    placeRotation(withRotZX, rotZXHandlers, O + 1.5f * normalized(rows.tangents[s]));
    placeRotation(withRotXY, rotXYHandlers, O + rows.yPos[s] + 1.5f * Y);
    if (withFillet) {
        Handler3D* f = filletHandlers[s];
        // The middle of the corner arc lies r * (sqrt(2) - 1) from the corner along the diagonal;
        // times 1/sqrt(2) this is the share along each of Y and Z. For r = 1 that is about 0.293
        // back from the corner on both axes.
        const double factor = 0.41421356237309515 * 0.7071067811865476 * double(rows.radii[s]);
        f->setPivot(O);
        f->setPosition(rows.centres[s] + rows.yPos[s] + rows.zPos[s] -
                       (f->getAxisY() + f->getAxisZ()) * float(factor));
    }
    updateSectionCurve(i);
    // No new handles: updateCurve(true) would remove the one being dragged.
    updateCurve(false);
}

void scCurve::dragExtent(int k, bool alongZ) {
    const bool shift = scene && scene->isShiftPressed();
    // With Shift the single refresh is left out, because the sections and the body are rebuilt
    // once for all points at the end. d is the old length minus the new one, so it is negative
    // when the side grows.
    const float d = applyExtentHandler(k, !shift, alongZ);
    if (!shift) return;
    const int n = int(mainHandlers.size());
    const bool plus = k < n;
    std::vector<Handler3D*>& handles = alongZ ? zHandlers : yHandlers;
    for (int j = plus ? 0 : n; j < (plus ? n : 2 * n); ++j) {
        if (j == k) continue;
        const std::size_t w = std::size_t(plus ? j : j - n);
        const point A = alongZ ? mainHandlers[w]->getAxisZ() : mainHandlers[w]->getAxisY();
        const point Ow = mainHandlers[w]->getPivot();
        const point E = alongZ ? (plus ? rows.zPos[w] : rows.zNeg[w]) : (plus ? rows.yPos[w] : rows.yNeg[w]);
        // Every extent of that side grows by as much as the dragged one.
        handles[std::size_t(j)]->setPosition(plus ? Ow + E - d * A : Ow + E + d * A);
        // Writes the row from the handle just placed and applies that point's own minimum, so a
        // narrow section may shrink by less than d.
        applyExtentHandler(j, false, alongZ);
    }
    for (int i = 0; i < n; ++i)
        updateSectionCurve(i);
    updateSurface();
}

float scCurve::applyYExtentHandler(int k, bool refresh) {
    return applyExtentHandler(k, refresh, false);
}

float scCurve::applyZExtentHandler(int k, bool refresh) {
    return applyExtentHandler(k, refresh, true);
}

// Turns the position of side handle k into the stored extent and returns the old length minus the
// new one. k runs over both sides, 0 to 2n - 1, while i is the point it belongs to.
float scCurve::applyExtentHandler(int k, bool refresh, bool alongZ) {
    const int n = int(mainHandlers.size());
    const bool plus = k < n;
    const std::size_t i = std::size_t(plus ? k : k - n);
    Handler3D* main = mainHandlers[i];
    Handler3D* handle = (alongZ ? zHandlers : yHandlers)[std::size_t(k)];
    const point A = alongZ ? main->getAxisZ() : main->getAxisY();
    const point O = main->getPivot();
    const point H = handle->getPosition();
    // Without corner handles a Z side keeps room for both corners of its radius.
    const float minimum = alongZ && !withFillet ? 2.0f * rows.radii[i] + 0.5f : 0.5f;
    const point base = alongZ && plus ? main->getPosition() : O;
    const float along = meshkernel::dot(H - base, A);
    // On a negative side the distance along A is negative: with a minimum of 0.5, -0.3 is too
    // close and -0.7 is accepted.
    if (plus ? along < minimum : along > -minimum) {
        handle->setPosition(plus ? O + minimum * A : O - minimum * A);
        // Zero tells dragExtent() to leave the lengths of the other points as they are.
        return 0.0f;
    }
    point& extent = alongZ ? (plus ? rows.zPos[i] : rows.zNeg[i]) : (plus ? rows.yPos[i] : rows.yNeg[i]);
    const float old = len(extent);
    extent = H - rows.centres[i];
    // The rotation handles and the corner handle are placed from the +Y and +Z extents, so a
    // negative side has none to move.
    if (plus) {
        if (alongZ && withRotYZ) rotYZHandlers[i]->setPosition(O + extent + 1.5f * normalized(extent));
        if (!alongZ && withRotXY) rotXYHandlers[i]->setPosition(O + extent + 1.5f * normalized(extent));
        if (withFillet) filletHandlers[i]->setPosition(rows.centres[i] + cornerMidpoint(int(i)));
    }
    if (refresh) refreshPoint(int(i));
    return old - len(extent);
}

// Called after an extent has changed, since a narrower section may no longer hold its radius. If
// the smaller dimension drops to 1, the limit is 0.4 and a radius of 0.5 is cut to 0.4.
void scCurve::refreshPoint(int i) {
    if (rows.radii[std::size_t(i)] < limit(i)) {
        updateSectionCurve(i);
        updateSurface();
    } else if (withFillet) {
        // A negative radius asks for the value to be read from the corner handle; it is then cut
        // to the limit.
        setPointFilletRadius(i, -1.0f, true);
    } else {
        // No corner handle to read a radius from: the radius shrinks to what the narrowed section holds.
        rows.radii[std::size_t(i)] = std::max(0.0f, limit(i));
        updateSectionCurve(i);
        updateSurface();
    }
}

void scCurve::dragFillet(int k) {
    const bool shift = scene && scene->isShiftPressed();
    const float old = rows.radii[std::size_t(k)];
    const float t = setPointFilletRadius(k, -1.0f, !shift);
    if (!shift) return;
    const int n = pointCount();
    // The others change by what the dragged radius really gained after its clamping, not by the
    // raw handle movement: from 0.5 to 0.7 takes a radius of 0.3 to 0.5.
    for (int j = 0; j < n; ++j)
        if (j != k) setPointFilletRadius(j, rows.radii[std::size_t(j)] + (t - old), false);
    for (int i = 0; i < n; ++i)
        updateSectionCurve(i);
    updateSurface();
}

// Stores the radius and returns the value kept, which may differ from the one asked for. Without
// corner handles the stored radius is returned unchanged.
float scCurve::setPointFilletRadius(int i, float r, bool refresh) {
    const std::size_t s = std::size_t(i);
    if (!withFillet || s >= filletHandlers.size()) return rows.radii[s];
    if (r < 0) {
        const point K = rows.centres[s] + rows.yPos[s] + rows.zPos[s];
        Handler3D* f = filletHandlers[s];
        // Reverses the placement of the handle: the arc's midpoint is r * (sqrt(2) - 1) from the
        // corner K, so a handle 0.2071 away from it means a radius of 0.5.
        r = meshkernel::dot(K - f->getPosition(), f->getAxisX()) / 0.41421357f;
    }
    rows.radii[s] = r < 0.1f ? 0.1f : std::min(r, limit(i));
    // Puts the handle back on the arc of the clamped radius, also when the drag went past the
    // limit.
    filletHandlers[s]->setPosition(rows.centres[s] + cornerMidpoint(i));
    if (refresh) {
        updateSectionCurve(i);
        updateCurve(false);
    }
    return rows.radii[s];
}

// The dragged rotation handle already holds the new frame; the other handles of the point take it
// over. The extents keep their lengths and only change direction.
void scCurve::rotateSection(int i, Handler3D* rotation) {
    const std::size_t s = std::size_t(i), n = mainHandlers.size();
    const point X = rotation->getAxisX(), Y = rotation->getAxisY(), Z = rotation->getAxisZ();
    for (Handler3D* h : {mainHandlers[s], yHandlers[s], zHandlers[s], yHandlers[n + s], zHandlers[n + s]})
        h->setAxes(X, Y, Z);
    const point O = mainHandlers[s]->getPivot();
    // The lengths still come from the old rows, so the handles must be placed before the rows are
    // read back from them below.
    yHandlers[s]->setPosition(O + len(rows.yPos[s]) * Y);
    zHandlers[s]->setPosition(O + len(rows.zPos[s]) * Z);
    yHandlers[n + s]->setPosition(O - len(rows.yNeg[s]) * Y);
    zHandlers[n + s]->setPosition(O - len(rows.zNeg[s]) * Z);
    auto follow = [&](bool wanted, std::vector<Handler3D*>& list, const point& position) {
        // The dragged handle stays where the drag has put it.
        if (!wanted || list[s] == rotation) return;
        list[s]->setAxes(X, Y, Z);
        list[s]->setPosition(position);
    };
    follow(withRotYZ, rotYZHandlers, O + (len(rows.zPos[s]) + 1.5f) * Z);
    follow(withRotZX, rotZXHandlers, O + 1.5f * X);
    follow(withRotXY, rotXYHandlers, O + (len(rows.yPos[s]) + 1.5f) * Y);
    rows.yPos[s] = yHandlers[s]->getPosition() - rows.centres[s];
    rows.zPos[s] = zHandlers[s]->getPosition() - rows.centres[s];
    rows.yNeg[s] = yHandlers[n + s]->getPosition() - rows.centres[s];
    rows.zNeg[s] = zHandlers[n + s]->getPosition() - rows.centres[s];
    // Y cross Z gives the X direction, so the tangent turns with the section and the frame stays
    // right-handed: (0,1,0) and (0,0,1) give (1,0,0).
    rows.tangents[s] = normalized(meshkernel::cross(rows.yPos[s], rows.zPos[s]));
    if (withFillet) {
        const point Yn = normalized(rows.yPos[s]), Zn = normalized(rows.zPos[s]);
        // The corner handle has the diagonal as its X axis, so it cannot take the section's axes
        // as follow() would set them. Its position is computed from the rows, which must be up to
        // date by now.
        filletHandlers[s]->setAxes(normalized(Yn + Zn), Yn, Zn);
        filletHandlers[s]->setPosition(rows.centres[s] + cornerMidpoint(i));
    }
    updateSectionCurve(i);
    // The tangent has changed along with the section, so the centre curve is rebuilt too, not just
    // the body.
    updateCurve(false);
}
