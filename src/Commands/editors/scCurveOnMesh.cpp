/*
 * Turns picked points into markers and redraws a sampled curve through them after each edit.
 * markers and pointFlags run in step, one entry per marker in curve order, so an insertion or
 * removal has to touch both. undoStack holds the same markers in the order they were created,
 * which is what lets an action without a selection fall on the newest one. A pick goes through
 * insertionIndex(), which measures against the curve as last drawn, and updateCurve() then builds
 * the next curve from the markers' present positions.
 */
#include "Commands/editors/scCurveOnMesh.h"

#include <algorithm>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/NURBS/curvesampling.h"

using meshkernel::point;

namespace {
constexpr float kMarkerRadius = 0.5f;
constexpr float kSpacing = 0.1f;
// A pick within this many model units at scale 1 lies on the curve.
constexpr float kOnCurveDistance = 0.1f;
// Both codes are negative, so neither can be mistaken for a position in markers.
constexpr int kAppend = -1;
constexpr int kRefused = -2;
}  // namespace

scCurveOnMesh::scCurveOnMesh(QString name, Object3D* target_, CustomOpenGLScene* scene_)
    : SpecialConstructor(name, scene_), target(target_), curveName(name) {
    Curve3D* existing = scene->getCurve3D(curveName);
    if (existing) closed = existing->isClosed();
    scene->removeCurve3D(existing, true);
}

scCurveOnMesh::scCurveOnMesh(QString name, const std::vector<point>& definition, Object3D* target_,
                             CustomOpenGLScene* scene_)
    : scCurveOnMesh(name, target_, scene_) {
    // The first half holds positions, the second half flags: six entries give points 0 to 2 with
    // their flags at 3 to 5. An odd entry at the end is ignored.
    const std::size_t n = definition.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        storedPoints.push_back(definition[i]);
        Marker3D* m = newMarker(definition[i]);
        markers.push_back(m);
        undoStack.push_back(m);
        pointFlags.push_back(definition[n + i][0] > 0.0f);
        colourFromFlag(i);
    }
    // A caller can connect only after construction, so the signals sent from here do not reach it.
    updateCurve();
}

scCurveOnMesh::~scCurveOnMesh() {
    for (Marker3D* m : markers)
        scene->removeMarker3D(m, true);
}

// Markers are compared by index, and the size test first keeps that index valid in storedPoints.
// The limit 0.01 is the square of 0.1, as dist2() gives squared distances. Flags are not compared.
bool scCurveOnMesh::isChanged() const {
    if (markers.size() != storedPoints.size()) return true;
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (meshkernel::dist2(markers[i]->getPosition(), storedPoints[i]) > 0.01f) return true;
    return false;
}

std::vector<point> scCurveOnMesh::pointsWithFlags() const {
    std::vector<point> out;
    out.reserve(2 * markers.size());
    for (Marker3D* m : markers)
        out.push_back(m->getPosition());
    for (bool flag : pointFlags)
        out.push_back(flag ? point(1, 0, 0) : point(0, 0, 0));
    return out;
}

Marker3D* scCurveOnMesh::newMarker(const point& p) {
    return scene->addMarker3D(p, kMarkerRadius, Qt::red, scene->uniqueMarker3DName("SCPoint"), QString(),
                              QString(), 1.0f);
}

void scCurveOnMesh::colourFromFlag(std::size_t i) {
    markers[i]->setColor(pointFlags[i] ? QColor(Qt::yellow) : QColor(Qt::red));
}

void scCurveOnMesh::updateCurve() {
    if (curve) {
        scene->removeCurve3D(curve, true);
        curve = nullptr;
    }
    const int n = int(markers.size());
    // Two markers cannot enclose anything, so closed takes effect from the third on; the same
    // holds for quadratic pieces below.
    bool closedNow = n >= 3 && closed;
    if (n >= 2) {
        const int degree = smooth && n >= 3 ? 2 : 1;
        std::vector<point> points;
        points.reserve(markers.size());
        for (Marker3D* m : markers)
            points.push_back(m->getPosition());
        // Steps of 4 and 5 have the mean 4.5, so a gap of 3 closes the curve. Only closedNow
        // changes: closed stays false and the choice is made anew at each redraw.
        if (!closed && n >= 3 && automaticClosed) {
            // The curve closes itself when its gap is shorter than its mean step.
            float sum = 0.0f;
            for (int i = 1; i < n; ++i)
                sum += meshkernel::dist(points[i - 1], points[i]);
            closedNow = sum / float(n - 1) > meshkernel::dist(points.front(), points.back());
        }
        std::vector<point> samples =
            meshkernel::sampleCurveWithCorners(points, pointFlags, degree, kSpacing, closedNow, true);
        // A closed curve's samples come back to the first point, which makes the drawn curve closed. The
        // sampling stops up to a spacing short of it: the last sample is put on the first (or the first
        // added), or a reader that asks the curve whether it is closed would find it open.
        if (closedNow && samples.size() > 1 && samples.back() != samples.front()) {
            // Half a spacing is 0.05: a gap of 0.03 is closed by moving the last sample, one of
            // 0.08 by adding another, which avoids a very short last segment.
            if (meshkernel::dist(samples.back(), samples.front()) < 0.5f * kSpacing)
                samples.back() = samples.front();
            else
                samples.push_back(samples.front());
        }
        curve = scene->addCurve3D(std::move(samples), Qt::blue, curveName, 1);
        curve->setLineWidth(1);
        curve->setSeeThrough(true);
    }
    // The signals go out even when no curve was drawn; with no markers they carry false, false,
    // false and 0.
    emit curveClosed(closedNow);
    emit enablePreview(n >= 2);
    emit enableApply(false);
    emit havePoints(n);
    scene->update();
}

int scCurveOnMesh::insertionIndex(const point& p) const {
    if (!curve) return kAppend;
    int s = -1, w = 0;
    const float d = curve->getNearestSegment(p, s, w);
    // The tolerance shrinks as the scale grows: at scale factor 2 it is 0.05 model units.
    if (s < 0 || d > kOnCurveDistance / scene->getScaleFactor(1)) return kAppend;

    // For each marker, the index of the curve point nearest to it, so that segment s can be placed
    // between two markers.
    std::vector<int> idx;
    idx.reserve(markers.size() + 1);
    for (Marker3D* m : markers)
        idx.push_back(curve->getNearestPointIndex(m->getPosition(), 0.0f));
    // The return to the first marker.
    if (closed) idx.push_back(curve->getPointCount());

    // With idx {0, 40, 90} and s = 55 the first larger entry is 90, so k = 2 and the pick goes
    // between markers 1 and 2. On a closed curve the extra entry lets k equal the number of
    // markers, which inserts after the last one.
    const auto after = std::find_if(idx.begin(), idx.end(), [s](int i) { return i > s; });
    if (after == idx.end() || after == idx.begin()) return kRefused;
    const int k = int(after - idx.begin());
    // A segment strictly inside the stretch between the two markers has no end that matters.
    if (s != idx[k] - 1 && s != idx[k - 1]) w = 0;
    // w tells at which end of segment s the pick lies, -1 for its start and 1 for its end. These
    // two tests turn away picks before the first marker and past the last entry.
    if (k == 1 && w == -1) return kRefused;
    if (w == 1 && s + 1 == idx.back()) return kRefused;
    return k;
}

void scCurveOnMesh::addPoint(point p) {
    const int k = insertionIndex(p);
    if (k == kRefused) return;
    Marker3D* m = newMarker(p);
    undoStack.push_back(m);
    if (k == kAppend) {
        if (!markers.empty()) colourFromFlag(markers.size() - 1);
        markers.push_back(m);
        pointFlags.push_back(false);
    } else {
        markers.insert(markers.begin() + k, m);
        pointFlags.insert(pointFlags.begin() + k, false);
    }
    // The new marker is already on top of undoStack, so with nothing selected in the scene it is
    // the one that becomes a corner.
    if (splitMode)
        splitCurveAtPoint();
    else
        updateCurve();
}

// The arguments are not used: updateCurve() reads positions from the markers, so the marker must
// already have moved when this runs.
void scCurveOnMesh::movePoint(QString, point) {
    updateCurve();
}

// The newest marker need not be the last in markers, because a pick on the curve is inserted in
// the middle; hence the search by pointer.
int scCurveOnMesh::concernedMarker() const {
    Marker3D* m = scene->getSelectedMarker();
    if (!m) {
        if (undoStack.empty()) return -1;
        m = undoStack.back();
    }
    const auto it = std::find(markers.begin(), markers.end(), m);
    return it == markers.end() ? -1 : int(it - markers.begin());
}

void scCurveOnMesh::removeAtPoint() {
    if (markers.empty()) return;
    const int i = concernedMarker();
    if (i < 0) return;
    Marker3D* m = markers[i];
    // Taken off the stack as well, so that undoStack.back() is never a removed marker; repeated
    // removals without a selection thus step back from newest to oldest.
    removeFromUndoStack(m);
    scene->deselectMarker();
    scene->removeMarker3D(m, true);
    markers.erase(markers.begin() + i);
    pointFlags.erase(pointFlags.begin() + i);
    updateCurve();
}

// The mode holds for all later picks until it is called with false.
void scCurveOnMesh::setNextPointSplitMode(bool mode) {
    splitMode = mode;
}

void scCurveOnMesh::splitCurveAtPoint() {
    if (markers.empty()) return;
    const int i = concernedMarker();
    if (i < 0) return;
    // A toggle: a second call on the same marker makes the corner smooth again.
    pointFlags[i] = !pointFlags[i];
    colourFromFlag(std::size_t(i));
    scene->deselectMarker();
    updateCurve();
}

// storedPoints and the smooth, automatic and split modes are kept, so isChanged() still compares
// with the constructed points.
void scCurveOnMesh::resetPoints() {
    for (Marker3D* m : markers)
        scene->removeMarker3D(m, true);
    closed = false;
    markers.clear();
    pointFlags.clear();
    undoStack.clear();
    updateCurve();
}

void scCurveOnMesh::setCurveAutomaticClosed(bool mode) {
    automaticClosed = mode;
    updateCurve();
}

void scCurveOnMesh::setCurveClosed(bool mode) {
    closed = mode;
    updateCurve();
}

void scCurveOnMesh::setCurveSmooth(bool mode) {
    smooth = mode;
    updateCurve();
}

void scCurveOnMesh::removeFromUndoStack(Marker3D* m) {
    undoStack.erase(std::remove(undoStack.begin(), undoStack.end(), m), undoStack.end());
}
