// The curve editor's edits of the point list as a whole (insert, remove, add or drop an end point), the
// corner radius of all sections, and the undo and redo of whole definitions.
//
// Every edit that changes the points or radii saves a state when it is done, so that an undo returns to
// just before it (a drag saves its state when it ends). Removals keep at least the points their refusals
// promise: 3 for a point (4 needed), 2 for an end point.
#include <algorithm>
#include <limits>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/sccurve.h"

using meshkernel::normalized;
using meshkernel::point;

namespace {

float mean(float a, float b) {
    return (a + b) * 0.5f;
}

}  // namespace

void scCurve::insertRows(int i, const point& p, const point& t, const point& yp, const point& zp,
                         const point& yn, const point& zn, float r) {
    const auto at = std::ptrdiff_t(i);
    rows.centres.insert(rows.centres.begin() + at, p);
    rows.tangents.insert(rows.tangents.begin() + at, t);
    rows.yPos.insert(rows.yPos.begin() + at, yp);
    rows.zPos.insert(rows.zPos.begin() + at, zp);
    rows.yNeg.insert(rows.yNeg.begin() + at, yn);
    rows.zNeg.insert(rows.zNeg.begin() + at, zn);
    rows.radii.insert(rows.radii.begin() + at, r);
}

void scCurve::eraseRows(int i) {
    const auto at = std::ptrdiff_t(i);
    for (auto* row : {&rows.centres, &rows.tangents, &rows.yPos, &rows.zPos, &rows.yNeg, &rows.zNeg})
        row->erase(row->begin() + at);
    rows.radii.erase(rows.radii.begin() + at);
}

void scCurve::editCompleted() {
    updateCurve(true);
    saveState();
}

void scCurve::insertPoint(point p) {
    if (!centreCurve) return;
    const int s = centreCurve->getNearestPointIndex(p, 0.0f);
    const int n = pointCount();
    int i = 0;
    while (i < n && centreCurve->getNearestPointIndex(rows.centres[std::size_t(i)], 0.0f) < s)
        ++i;
    // Beyond the last point, or at or before the first one: no pair of points to take the section from.
    if (i == n || i == 0) return;
    const std::size_t b = std::size_t(i), a = b - 1;
    const point T = normalized(centreCurve->getPoint(s + 1) - centreCurve->getPoint(s - 1));
    const point W = normalized(normalized(rows.zPos[a]) + normalized(rows.zPos[b]));
    const point Yn = normalized(meshkernel::cross(W, T));
    const point Zn = normalized(meshkernel::cross(T, Yn));
    using meshkernel::len;
    const point yp = Yn * mean(len(rows.yPos[a]), len(rows.yPos[b]));
    const point zp = Zn * mean(len(rows.zPos[a]), len(rows.zPos[b]));
    const point yn = -normalized(yp) * mean(len(rows.yNeg[a]), len(rows.yNeg[b]));
    const point zn = -normalized(zp) * mean(len(rows.zNeg[a]), len(rows.zNeg[b]));
    insertRows(i, p, T, yp, zp, yn, zn, mean(rows.radii[a], rows.radii[b]));
    editCompleted();
}

int scCurve::nearestPoint(const point& p, float& distance) const {
    distance = std::numeric_limits<float>::infinity();
    if (!centreCurve) return -1;
    int best = -1;
    for (int i = 0; i < pointCount(); ++i) {
        const float d = meshkernel::dist(centreCurve->getNearestPoint(rows.centres[std::size_t(i)], 0.0f), p);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

bool scCurve::canRemovePoint(point p) {
    if (pointCount() < 4) return false;
    float distance;
    return nearestPoint(p, distance) >= 0 && distance < 0.5f;
}

void scCurve::removePoint(point p) {
    // The same minimum as canRemovePoint: fewer points would leave the old handles and body standing.
    if (pointCount() < 4) return;
    float distance;
    const int i = nearestPoint(p, distance);
    if (i < 0 || !(distance < 0.5f)) return;
    eraseRows(i);
    editCompleted();
}

void scCurve::removePoint(int id) {
    const int n = pointCount();
    if (n < 4) return;
    if (id >= n && id < 2 * n) id -= n;
    if (id < 0 || id >= n) return;
    eraseRows(id);
    editCompleted();
}

void scCurve::addSegment(bool at_end) {
    const int n = pointCount();
    if (n == 0) return;
    const std::size_t k = at_end ? std::size_t(n - 1) : 0;
    const point p =
        at_end ? rows.centres[k] + 2.0f * rows.tangents[k] : rows.centres[k] - 2.0f * rows.tangents[k];
    insertRows(at_end ? n : 0, p, rows.tangents[k], rows.yPos[k], rows.zPos[k], rows.yNeg[k], rows.zNeg[k],
               rows.radii[k]);
    editCompleted();
}

bool scCurve::canRemoveSegment() {
    return pointCount() > 2;
}

void scCurve::removeSegment(bool at_end) {
    const int n = pointCount();
    if (n <= 2) return;
    eraseRows(at_end ? n - 1 : 0);
    editCompleted();
}

void scCurve::movePoint(QString markerName, point newpos) {
    Marker3D* marker = scene ? scene->getMarker3D(markerName) : nullptr;
    if (!marker) return;
    marker->setPosition(newpos);
    updateCurve(true);
}

void scCurve::setCurveClosed(bool mode) {
    closed = mode;
    updateCurve(true);
}

void scCurve::setFilletRadius(float r) {
    const int n = pointCount();
    for (int i = 0; i < n; ++i) {
        // Between 0 and the limit, also for a negative request or a section too small for any corner.
        rows.radii[std::size_t(i)] = std::max(0.0f, std::min(r, limit(i)));
        if (withFillet && std::size_t(i) < filletHandlers.size())
            filletHandlers[std::size_t(i)]->setPosition(rows.centres[std::size_t(i)] + cornerMidpoint(i));
    }
    // Sections first: the body finds its end caps through them.
    if (n >= 2)
        for (int i = 0; i < n; ++i)
            updateSectionCurve(i);
    updateCurve(false);
    saveState();
}

void scCurve::setHandlersVisible(bool enabled, bool first, bool second) {
    const std::size_t n = std::size_t(pointCount());
    if (zHandlers.size() != 2 * n) return;
    for (std::size_t i = 0; i < n; ++i) {
        if (first) zHandlers[i]->setEnabled(enabled);
        if (second) zHandlers[n + i]->setEnabled(enabled);
    }
}

void scCurve::saveState() {
    undoStates.append(new std::vector<point>(definitionPoints()));
    qDeleteAll(redoStates);
    redoStates.clear();
    emit undoEnabled(undoStates.size() > 1);
    emit redoEnabled(false);
}

void scCurve::clearStates() {
    qDeleteAll(undoStates);
    undoStates.clear();
    qDeleteAll(redoStates);
    redoStates.clear();
    emit undoEnabled(false);
    emit redoEnabled(false);
}

void scCurve::undo() {
    if (undoStates.size() >= 2) {
        redoStates.append(undoStates.takeLast());
        setDefinitionPoints(*undoStates.last());
    }
    emit undoEnabled(undoStates.size() > 1);
    emit redoEnabled(!redoStates.isEmpty());
}

void scCurve::redo() {
    if (!redoStates.isEmpty()) {
        undoStates.append(redoStates.takeLast());
        setDefinitionPoints(*undoStates.last());
    }
    emit undoEnabled(undoStates.size() > 1);
    emit redoEnabled(!redoStates.isEmpty());
}
