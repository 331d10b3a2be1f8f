/*
 * Keeps three things in step: the control points, their drag handles and the curve drawn in the
 * scene. A change to points or parameters ends in rebuild, which makes new handles or reads the
 * old ones back, samples the polygon through the points, colours samples too near the target or an
 * obstacle, and replaces the scene curve. A drag enters through updateHandler and takes the same
 * path. insertPoint and removePoint stop before it, leaving curve and handles stale until the
 * caller rebuilds. insertPoint and addSegment read the drawn curve and do nothing without one.
 */
#include "Commands/editors/scEditableCurve.h"
#include "Commands/editors/editor_geometry.h"

#include <cmath>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/NURBS/curvesampling.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"

using editors::unitOrX;
using meshkernel::point;

namespace {
constexpr int kViewPan = 0;
constexpr float kHandleSize = 0.3f;
// The untested stretches below are counted in samples, so changing this spacing also changes the
// length of curve they cover.
constexpr float kSpacing = 0.1f;
// An arm's tested samples start this far in unless its corners are filleted from a fixed start.
constexpr int kUntestedStart = 10;
// The end of an arm sits in its connector: these samples are not tested.
constexpr int kUntestedEnd = 23;
constexpr int kLineWidth = 6;
// Points of a list within 0.2 of the point kept before them are dropped after an insertion.
constexpr float kThinning2 = 0.04f;
constexpr float kSegmentStep = 2.0f;

point colourOf(const QColor& c) {
    return point(float(c.redF()), float(c.greenF()), float(c.blueF()));
}
}  // namespace

// The initialisers of fixedStart, fixedEnd and collisionFromStart read isAdditionalArm, so that
// member must stay declared ahead of them. The obstacle trees are fetched once, here, and kept as
// bare pointers that later rebuilds use: they must stay valid as long as the editor.
scEditableCurve::scEditableCurve(QString name, bool filletCorners_, const std::vector<point>& points_,
                                 QString curveName_, const QColor& color_, float cornerRadius_,
                                 float minDistance, float obstacleDistance, Object3D* target_,
                                 const std::vector<Object3D*>& obstacles, CustomOpenGLScene* scene_,
                                 bool collisionFromStart_)
    : SpecialConstructor(name, scene_),
      color(color_),
      collisionColor(Qt::red),
      curveName(curveName_),
      filletCorners(filletCorners_),
      isAdditionalArm(curveName_.contains("armAdd", Qt::CaseSensitive)),
      fixedStart(!isAdditionalArm),
      fixedEnd(!isAdditionalArm),
      collisionFromStart(collisionFromStart_ || isAdditionalArm),
      points(points_),
      target(target_),
      cornerRadius(cornerRadius_),
      minDistance2(minDistance * minDistance),
      obstacleDistance2(obstacleDistance * obstacleDistance) {
    scene->removeCurve3D(scene->getCurve3D(curveName), false);
    for (Object3D* o : obstacles)
        if (o && o->getKDtree()) obstacleTrees.push_back(o->getKDtree());
    rebuild(true);
}

scEditableCurve::~scEditableCurve() {
    scene->removeEditorHandlers(this);
}

point scEditableCurve::pointAt(int i) const {
    return i >= 0 && i < pointCount() ? points[i] : point(0, 0, 0);
}

// Has to agree with the points recreateHandles skips, since rebuild compares this count with the
// number of handles. A single point with both ends fixed would give -1 and is held at 0.
int scEditableCurve::handledPointCount() const {
    const int n = pointCount() - (fixedStart ? 1 : 0) - (fixedEnd ? 1 : 0);
    return n > 0 ? n : 0;
}

void scEditableCurve::recreateHandles() {
    scene->removeEditorHandlers(this);
    handles.clear();
    const int n = pointCount();
    for (int i = 0; i < n; ++i) {
        if ((i == 0 && fixedStart) || (i == n - 1 && fixedEnd)) continue;
        handles.push_back(scene->addNumberedEditorHandler(this, kViewPan, i, points[i], point(1, 0, 0),
                                                          point(0, 1, 0), point(0, 0, 1), points[i],
                                                          kHandleSize, true, point(0, 0, 0)));
    }
}

// Needs a target, which rebuild checks first; without one the obstacles are not tested either.
// Both distances are held squared, as the tree queries and dist2 use them.
bool scEditableCurve::colourCollisions(const std::vector<point>& samples, std::vector<point>& colours) const {
    meshkernel::KDtree* targetTree = target->getKDtree();
    if (!targetTree && obstacleTrees.empty()) return false;
    // A distance of 0 would ask the trees for their default range: no sample is that close.
    const bool testTarget = targetTree && minDistance2 > 0.0f;
    const bool testObstacles = checkObstacles && obstacleDistance2 > 0.0f;
    const int first = filletCorners && (fixedStart || collisionFromStart) ? 0 : kUntestedStart;
    // With a fixed end, 100 samples are tested up to index 76. A curve of 23 samples or fewer
    // leaves the range empty and reports no collision.
    const int last = fixedEnd ? int(samples.size()) - kUntestedEnd : int(samples.size());
    const point red = colourOf(collisionColor);
    // Every iteration reads the trees and writes its own colour only.
#pragma omp for schedule(static)
    for (int k = first; k < last; ++k) {
        const float* s = samples[k].data();
        bool hit = testTarget && targetTree->nearest_point(s, minDistance2);
        if (!hit && testObstacles && meshkernel::dist2(samples[k], samples[0]) > obstacleDistance2) {
            for (meshkernel::KDtree* tree : obstacleTrees)
                if (tree->nearest_point(s, obstacleDistance2)) {
                    hit = true;
                    break;
                }
        }
        if (hit) colours[k] = red;
    }
    // The answer is gathered in a pass of its own, so the loop above needs no flag shared between
    // iterations.
    for (int k = first; k < last; ++k)
        if (colours[k] == red) return true;
    return false;
}

int scEditableCurve::rebuild(bool recreate) {
    scene->removeCurve3D(curve, false);
    curve = nullptr;
    const int n = pointCount();
    if (n >= 2) {
        const bool closedNow = n == 2 ? false : closed;
        // After an insertion or removal the handles no longer match the points: reading them back would
        // run past the list, so they are made anew.
        if (recreate || int(handles.size()) != handledPointCount()) {
            // The count check can't see a point swapped for another: after one insertion and one
            // removal the counts agree, and reading back would overwrite the list with the old
            // positions. Callers that edit the list must therefore pass true.
            recreateHandles();
        } else {
            // With a fixed start the handles lag the points by one: of five points with both ends
            // fixed, handles 0 to 2 write points 1 to 3 and the ends keep their stored positions.
            for (int k = 0; k < int(handles.size()); ++k)
                points[k + firstHandledPoint()] = handles[k]->getPosition();
        }
        std::vector<point> polygon;
        std::vector<bool> corners;
        if (filletCorners)
            filletPolylineCorners(points, cornerRadius, polygon, corners);
        else
            markAllCorners(points, polygon, corners);
        std::vector<point> samples =
            meshkernel::sampleCurveWithCorners(polygon, corners, n > 2 ? 3 : 1, kSpacing, closedNow, false);
        std::vector<point> colours(samples.size(), colourOf(color));
        QColor lineColour = color;
        // An additional arm keeps its own line colour even when samples collide; just those
        // samples turn red.
        if (target && colourCollisions(samples, colours) && !isAdditionalArm) lineColour = collisionColor;
        curve = scene->addColoredCurve3D(std::move(samples), std::move(colours), lineColour, curveName,
                                         kLineWidth);
        curve->setSeeThrough(true);
        emit curveChanged();
    }
    scene->update();
    return 0;
}

int scEditableCurve::insertPoint(point p) {
    if (!curve || points.empty()) return -1;
    const int a = curve->getNearestPointIndex(p, 0.0f);
    int j = 0;
    const int n = pointCount();
    // Order along the curve is judged by nearest sample. If the points lie nearest samples 0, 40
    // and 90 and p nearest 55, the walk stops at j = 2 and p goes between the second and third
    // points.
    while (j < n && a > curve->getNearestPointIndex(points[j], 0.0f))
        ++j;
    if (j == n) return -1;
    if (target) {
        const float minDistance = std::sqrt(minDistance2);
        const float d = target->getDistanceToSurface(p, 0.0f, true);
        point c;
        if (d < minDistance && target->getClosestPoint(p, c, 0.0f, false)) {
            // Inside the target p - c points inward, so the sign turns it round. With a minimum of
            // 0.5 and d = -0.2, p ends 0.6 from c on the outer side.
            const float s = d > 0.0f ? 1.0f : -1.0f;
            p = c + unitOrX(p - c) * (s * (minDistance + 0.1f));
        }
    }
    points.insert(points.begin() + j, p);
    // A result of -1 does not mean the list is unchanged: thinning may have dropped a neighbour
    // while p stayed in, so j can't be relied on as its index.
    return meshkernel::thin_polyline(points, kThinning2) ? -1 : j;
}

void scEditableCurve::removePoint(int id) {
    if (id >= 0 && id < pointCount()) points.erase(points.begin() + id);
}

// The direction comes from the last two samples, not the control points, so the new point
// continues the curve as drawn. It becomes the new end; where that end is fixed, the old end point
// gets a handle in the rebuild.
void scEditableCurve::addSegment(bool at_end) {
    if (!curve || curve->getPointCount() < 2) return;
    const int count = curve->getPointCount();
    if (at_end) {
        const point e = curve->getPoint(count - 1);
        points.push_back(e + unitOrX(e - curve->getPoint(count - 2)) * kSegmentStep);
    } else {
        const point e = curve->getPoint(0);
        points.insert(points.begin(), e + unitOrX(e - curve->getPoint(1)) * kSegmentStep);
    }
    rebuild(true);
}

void scEditableCurve::removeSegment() {
    if (points.size() <= 2) return;
    points.pop_back();
    rebuild(true);
}

void scEditableCurve::movePoint(QString name, point newpos) {
    if (Marker3D* m = scene->getMarker3D(name)) m->setPosition(newpos);
    rebuild(true);
}

// With no points left the rebuild just removes the drawn curve, and curveChanged is not emitted.
void scEditableCurve::resetPoints() {
    scene->removeEditorHandlers(this);
    handles.clear();
    points.clear();
    rebuild(false);
}

void scEditableCurve::setCurveClosed(bool mode) {
    closed = mode;
    rebuild(true);
}

void scEditableCurve::updateHandler(int) {
    rebuild(false);
}

void scEditableCurve::transformHandlerCompleted(int hid) {
    if (hid < 0) scene->updateMessage(QString());
}

void scEditableCurve::setPoint(int i, const point& p) {
    if (i < 0 || i >= pointCount()) return;
    points[i] = p;
    rebuild(false);
}

void scEditableCurve::setConformParameters(float radius, float distance) {
    cornerRadius = radius;
    minDistance2 = distance * distance;
    rebuild(false);
}

// Here i counts handles, not points: with a fixed start, handle i carries point i + 1. The
// position is read before the old handle is removed, so a drag is kept. The next rebuild that
// recreates the handles puts view-plane ones back.
void scEditableCurve::setHandlerFrame(int i, const point& x, const point& y, const point& z, int kind) {
    if (i < 0 || i >= int(handles.size())) return;
    const point at = handles[i]->getPosition();
    scene->removeEditorHandler(this, handles[i]);
    handles[i] =
        scene->addNumberedEditorHandler(this, kind, i, at, x, y, z, at, kHandleSize, true, point(0, 0, 0));
}
