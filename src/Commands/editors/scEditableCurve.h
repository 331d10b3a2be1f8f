// The editor of wire-like parts that run over a dental model: arms, additional arms ("armAdd" in the
// curve name) and connector or support curves. It holds the control points, gives every movable point a
// view-plane drag handle numbered by the point's index, and draws the curve through the points under the
// curve name: a polyline, or with filleted corners straight stretches joined by arcs of cornerRadius.
//
//   scEditableCurve(name, filletCorners, points, curveName, colour, cornerRadius, minDistance,
//                   obstacleDistance, target, obstacles, scene, collisionFromStart)   draws at once
//   rebuild(true)   handles anew, then redraw; rebuild(false) reads the points back from the handles
//   insertPoint / removePoint   change the list only: the caller rebuilds with true afterwards
//   addSegment / removeSegment / setCurveClosed / movePoint   change and rebuild
//   conformeCurve / conformeAddCurve   push the points off the target until no sample collides
//
// An arm's first and last points are fixed (no handle) and its last 23 samples are not tested; an
// additional arm moves every point. A sample closer to the target than minDistance, or (with
// checkObstacles) closer than obstacleDistance to an obstacle while farther than that from the first
// sample, is drawn in the collision colour red; an arm that has such a sample is drawn red as a whole.
// Fewer than two points draw nothing. The destructor removes the handles; the last curve stays in the
// scene for the command. GUI thread only.
#pragma once

#include <QColor>
#include <vector>

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Vec.h"

class Curve3D;
class Handler3D;
class Object3D;

namespace meshkernel {
class KDtree;
}

class scEditableCurve : public SpecialConstructor {
    Q_OBJECT
public:
    scEditableCurve(QString name, bool filletCorners, const std::vector<meshkernel::point>& points,
                    QString curveName, const QColor& color, float cornerRadius, float minDistance,
                    float obstacleDistance, Object3D* target, const std::vector<Object3D*>& obstacles,
                    CustomOpenGLScene* scene, bool collisionFromStart);
    ~scEditableCurve() override;
    using SpecialConstructor::transformHandlerCompleted;
    using SpecialConstructor::updateHandler;

    // Always 0.
    int rebuild(bool recreateHandles);

    int pointCount() const { return int(points.size()); }
    std::vector<meshkernel::point> getPoints() const { return points; }
    // (0, 0, 0) out of range.
    meshkernel::point pointAt(int i) const;
    QString getCurveName() const { return curveName; }
    // The drawn curve, null when none.
    Curve3D* getCurve() const { return curve; }
    // Lasts only for the fixed ends: the rebuild reads every handled point back from its handle.
    void setPoint(int i, const meshkernel::point& p);
    void setConformParameters(float radius, float distance);
    // Replaces handle i by one of the kind at its place, oriented by the axes and numbered i.
    void setHandlerFrame(int i, const meshkernel::point& x, const meshkernel::point& y,
                         const meshkernel::point& z, int kind);

    // --- conforming to the target (scEditableCurve_conform.cpp) ---
    void conformeCurve(bool simplify, bool push, bool colourRefine, bool deepestRefine, bool merge,
                       bool verbose);
    void conformeAddCurve(bool push, bool refine, bool verbose, int skip);
    // The first interior point with a collision-coloured sample within 0.3 of it; -1 when none.
    int findRemovablePoint() const;

    // --- corner fillets of the control polygon (scEditableCurve_fillets.cpp) ---
    // Every interior corner becomes tangent point, arc midpoint, tangent point (flags true, false, true);
    // the ends stay. Q has 3n - 4 points for n >= 2.
    static void filletPolylineCorners(const std::vector<meshkernel::point>& P, float r,
                                      std::vector<meshkernel::point>& Q, std::vector<bool>& F);
    static void markAllCorners(const std::vector<meshkernel::point>& P, std::vector<meshkernel::point>& Q,
                               std::vector<bool>& F);
    // Distance from V to the tangent points of a circle of radius r in the corner U-V-W (r / tan of half
    // the corner angle); 0.0001 for a straight corner.
    static float cornerTangentLength(const meshkernel::point& U, const meshkernel::point& V,
                                     const meshkernel::point& W, float r);
    // The midpoint of the fillet arc whose tangent points lie t from V; V itself for a straight corner.
    static meshkernel::point cornerArcMidpoint(const meshkernel::point& U, const meshkernel::point& V,
                                               const meshkernel::point& W, float t);

signals:
    void curveChanged();

public slots:
    // Where p goes among the points, pushed off the target to 0.1 beyond the minimum distance; -1 when
    // there is no curve, p falls after the last point, or thinning dropped a point.
    int insertPoint(meshkernel::point p);
    void removePoint(int id);
    void addSegment(bool at_end);
    void addSegment() { addSegment(true); }
    bool canRemoveSegment() { return points.size() > 2; }
    void removeSegment();
    void movePoint(QString name, meshkernel::point newpos);
    void resetPoints();
    void setCurveClosed(bool mode);
    void updateHandler(int hid) override;
    void transformHandlerCompleted(int hid) override;

private:
    int firstHandledPoint() const { return fixedStart ? 1 : 0; }
    int handledPointCount() const;
    void recreateHandles();
    // The collision colours of the samples; true when any sample collides.
    bool colourCollisions(const std::vector<meshkernel::point>& samples,
                          std::vector<meshkernel::point>& colours) const;

    // Conforming helpers: the nearest target vertex c(p) and the signed distance d(p).
    meshkernel::point nearestTargetVertex(const meshkernel::point& p) const;
    float signedDistance(const meshkernel::point& p) const;
    // p moved to c(p) + s L u, on the outer side.
    meshkernel::point pushedTo(const meshkernel::point& p, float L) const;
    // Samples from the first colour change up to the second (exclusive); false when there is none.
    bool firstColourRun(int& begin, int& end) const;
    int deepestSample(int begin, int end) const;

    Curve3D* curve = nullptr;
    QColor color;
    QColor collisionColor;
    QString curveName;
    bool closed = false;
    bool filletCorners;
    bool isAdditionalArm;
    bool fixedStart;
    bool fixedEnd;
    bool collisionFromStart;
    bool checkObstacles = true;
    std::vector<meshkernel::point> points;
    std::vector<Handler3D*> handles;
    Object3D* target;
    std::vector<meshkernel::KDtree*> obstacleTrees;
    float cornerRadius;
    float minDistance2;
    float obstacleDistance2;
};
