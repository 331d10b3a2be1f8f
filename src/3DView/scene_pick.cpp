// The picks behind the mouse input: points on the pick target (selecting and moving markers), the
// nearest object, the nearest curve point, and objects and curves together. Each casts the picking ray
// through the viewport position; the scene only reports what the ray met and leaves the meaning to the
// command that listens.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "3DObjects/HandlerController.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/selectoritem.h"
#include "3DView/scene_elements.h"
#include "MeshKernel/kdtree.h"

using meshkernel::point;

struct CustomOpenGLScene::ObjectHit {
    Object3D* object = nullptr;
    point h;
    int face = -1;
    float distance = std::numeric_limits<float>::infinity();
};

struct CustomOpenGLScene::CurveHit {
    Curve3D* curve = nullptr;
    point q;
    float distance = std::numeric_limits<float>::infinity();
};

void CustomOpenGLScene::pickPoint(const QPoint& position, bool ctrl, bool noCtrl) {
    pickPointAt(position, ctrl, noCtrl, false);
}

void CustomOpenGLScene::pickSelectionPoint(const QPoint& position) {
    pickPointAt(position, false, false, true);
}

void CustomOpenGLScene::pickPointAt(const QPoint& position, bool ctrl, bool noCtrl, bool selectionPick) {
    if (selector->hasPoints() || !pickTarget) return;
    point o, d, h;
    int f = -1;
    screenToRay(position, o, d);
    if (!pickTarget->pickFace(o, d, h, f)) return;
    const QString targetName = pickTarget->name;

    std::vector<Marker3D*> candidates;
    for (Marker3D* m : markers3D)
        if (m->isVisible() && m->isPickable() && m != selectedMarker) candidates.push_back(m);
    if (!candidates.empty()) {
        std::vector<point> positions;
        positions.reserve(candidates.size());
        for (Marker3D* m : candidates)
            positions.push_back(m->getPosition());
        // About 1 % of the shorter viewport side on screen.
        const float reach = 0.02f / float(scale);
        // The tree reads a bound of 0 as its default one, which would reach far beyond a tiny radius.
        const float reach2 = reach * reach;
        const int k =
            reach2 > 0.0f ? meshkernel::KDtree(positions).nearest_index(h.data(), reach2, nullptr) : -1;
        if (k >= 0) {
            if (!selectionPick && selectedMarker) {
                selectedMarker->setHighlighted(false);
                selectedMarker = nullptr;
                emit pointSelected(QString());
            }
            for (int i = 0; i < int(candidates.size()); ++i)
                candidates[i]->setHighlighted(i == k);
            // Only the marker now selected is announced: a listener takes the last name it was told.
            selectedMarker = candidates[k];
            emit pointSelected(candidates[k]->name);
            requestRepaint();
            return;
        }
    }

    if (!ctrl || noCtrl) {
        if (Marker3D* marker = selectedMarker) {
            const QString name = marker->name;
            marker->setPosition(h);
            marker->setHighlighted(false);
            selectedMarker = nullptr;
            emit pointEdited(name, h);
            emit pointSelected(QString());
            emit restartLandmarkSequence();
        } else {
            emit pointPicked(h);
            emit pointPickedOnObject(h, selectionPick ? f : -1, targetName);
            emit facePicked(f);
            emit pointfacePicked(h, f);
        }
    } else if (selectedMarker) {
        selectedMarker->setHighlighted(false);
        selectedMarker = nullptr;
        emit pointSelected(QString());
    }
    requestRepaint();
}

void CustomOpenGLScene::pickPointOnTarget(const QPoint& position) {
    if (!pickTarget) return;
    point o, d, h;
    int f = -1;
    screenToRay(position, o, d);
    if (!pickTarget->pickFace(o, d, h, f)) return;
    const QString name = pickTarget->name;
    emit pointPicked(h);
    emit facePicked(f);
    emit pointfacePicked(h, f);
    emit pointPickedOnObject(h, f, name);
}

CustomOpenGLScene::ObjectHit CustomOpenGLScene::nearestObject(const point& o, const point& d, float within,
                                                              bool wantedOnly) const {
    ObjectHit best;
    best.distance = within;
    for (Object3D* object : objects3D) {
        if (!object->isVisible()) continue;
        // Translucent objects show what lies behind them; the pick goes through to it. What a prompt wants
        // is reached through everything else, whatever the opacity of either.
        if (wantedOnly ? !objectPickFilter(*object) : !object->isOpaque()) continue;
        point h;
        int f = -1;
        if (!object->pickFace(o, d, h, f)) continue;
        const float distance = meshkernel::dist(h, o);
        if (distance < best.distance) best = {object, h, f, distance};
    }
    return best;
}

namespace {

// The point q of the segment a-b nearest to the line through o along the unit direction d, and its
// distance from that line: a thin curve is hit between its points as well as on them.
float segmentToLine(const point& a, const point& b, const point& o, const point& d, point& q) {
    const auto across = [&o, &d](const point& p) {
        const point v = p - o;
        return v - d * meshkernel::dot(v, d);
    };
    const point pa = across(a), ab = across(b) - pa;
    const float ab2 = meshkernel::dot(ab, ab);
    const float s = ab2 > 0.0f ? std::clamp(-meshkernel::dot(pa, ab) / ab2, 0.0f, 1.0f) : 0.0f;
    q = a + (b - a) * s;
    return meshkernel::len(pa + ab * s);
}

}  // namespace

float CustomOpenGLScene::curvePickReach() const {
    const float pixelsPerUnit = getScaleFactor(0);
    if (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f) return kCurvePickPixels / pixelsPerUnit;
    // No viewport yet: about 1 % of the shorter side.
    return 0.02f / float(scale);
}

CustomOpenGLScene::CurveHit CustomOpenGLScene::nearestCurve(const point& o, const point& d) const {
    CurveHit best;
    const float reach = curvePickReach();
    for (Curve3D* curve : curves3D) {
        const int n = curve->getPointCount();
        if (!curve->isVisible() || n == 0) continue;
        float nearest = reach;
        bool found = false;
        point q;
        for (int i = 0; i == 0 || i + 1 < n; ++i) {
            point at;
            const point a = curve->getPoint(i);
            const float across = segmentToLine(a, n > 1 ? curve->getPoint(i + 1) : a, o, d, at);
            if (across > nearest) continue;
            nearest = across;
            q = at;
            found = true;
        }
        if (!found) continue;
        const float distance = meshkernel::dist(q, o);
        if (distance < best.distance) best = {curve, q, distance};
    }
    return best;
}

// An object hit (or a miss) after the controller has disabled every handle.
void CustomOpenGLScene::reportObjectHit(const ObjectHit& hit) {
    if (!hit.object) {
        emit objectPicked(QString());
        return;
    }
    if (handlerController->hasObjectHandlers(hit.object))
        handlerController->setObjectHandlersEnabled(hit.object, true);
    const QString name = hit.object->name;
    if (pickPointMode) emit pointPicked(hit.h);
    if (pickObjectMode) {
        emit objectPicked(name);
        emit pointPickedOnObject(hit.h, hit.face, name);
    }
}

void CustomOpenGLScene::pickObject(const QPoint& position) {
    point o, d;
    screenToRay(position, o, d);
    const float anywhere = std::numeric_limits<float>::infinity();
    ObjectHit hit;
    if (objectPickFilter && !rotationCenterPickMode) hit = nearestObject(o, d, anywhere, true);
    if (!hit.object) hit = nearestObject(o, d, anywhere, false);
    if (rotationCenterPickMode) {
        if (hit.object) centerViewOn(hit.h);
        rotationCenterPickMode = false;
        hideMessage();
        emit overcommandFinished();
        return;
    }
    handlerController->disableAll();
    reportObjectHit(hit);
}

void CustomOpenGLScene::pickCurve(const QPoint& position) {
    point o, d;
    screenToRay(position, o, d);
    const CurveHit hit = nearestCurve(o, d);
    if (!hit.curve) {
        emit curvePicked(QString());
        return;
    }
    const QString name = hit.curve->getName();
    if (pickPointMode) emit pointPicked(hit.q);
    if (pickCurveMode) {
        emit curvePicked(name);
        emit pointPickedOnCurve(hit.q, name);
    }
}

void CustomOpenGLScene::pickObjectOrCurve(const QPoint& position) {
    point o, d;
    screenToRay(position, o, d);
    const CurveHit curve = nearestCurve(o, d);
    ObjectHit object = nearestObject(o, d, curve.distance, bool(objectPickFilter));
    // Neither a wanted object nor a curve: an ordinary pick, which lets the command say what it wants.
    if (objectPickFilter && !object.object && !curve.curve)
        object = nearestObject(o, d, std::numeric_limits<float>::infinity(), false);
    if (curve.curve && !object.object) {
        const QString name = curve.curve->getName();
        if (pickPointMode) emit pointPicked(curve.q);
        if (pickCurveMode) {
            emit curvePicked(name);
            emit pointPickedOnCurve(curve.q, name);
        }
        return;
    }
    handlerController->disableAll();
    reportObjectHit(object);
    if (!object.object) emit curvePicked(QString());
}
