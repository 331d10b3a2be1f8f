// A polyline of the 3-D scene (margin lines, arch and arm curves, sampled NURBS shapes, bar and band
// outlines, curves read from project files): its points, optionally one colour per point, a KD-tree over
// the points for nearest-point queries and picking, and one vertex buffer with the points (interleaved
// with their colours) in drawing order.
//
//   Curve3D(points, colour, name, closed, view)          takes the points over
//   Curve3D(points, colours, colour, name, closed, view) per-point colours when both lists are as long
//   draw(program, seeThroughPass)   in the scene's draw loop, with a line program bound
//   setPoints / transform           new or moved points; the bounding box follows
//
// A closed curve carries a copy of its first point at its end (and of the first colour, with per-point
// colours). A closed curve built from no points has none and is not closed.
//
// The buffer is created, refilled and freed with the view's OpenGL context made current (the previously
// current context comes back afterwards). Without any context the curve keeps its points and tree, has
// no buffer and draws nothing until its points are set again with one.
//
// Reference count: a new curve has count 0, standing for its one holder, the scene's curve list;
// retain() adds a holder, release() deletes the curve when the count is 0 and otherwise lowers it.
// GUI thread only.
#pragma once

#include <QColor>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class QOpenGLShaderProgram;
class QOpenGLWidget;

namespace meshkernel {
class KDtree;
}

// Distance of p from the segment a-b, with the part of the segment that is nearest: region -1 for the
// end a, 1 for the end b, 0 for a point between them (the distance to the line). A segment of no length
// counts as its end a.
float pointSegmentDistance(const meshkernel::point& p, const meshkernel::point& a, const meshkernel::point& b,
                           int& region);

class Curve3D : public QOpenGLFunctions, public RefCounted<Curve3D> {
public:
    using RGB = std::array<float, 3>;

    // colour: red, green and blue from 0 to 1, the line colour without per-point colours.
    Curve3D(std::vector<meshkernel::point> points, const RGB& colour, const QString& name, bool closed,
            QOpenGLWidget* view);
    // Per-point colours only when the two lists are of equal length; otherwise the colours are dropped.
    Curve3D(std::vector<meshkernel::point> points, std::vector<meshkernel::point> pointColours,
            const RGB& colour, const QString& name, bool closed, QOpenGLWidget* view);
    virtual ~Curve3D();
    Curve3D(const Curve3D&) = delete;
    Curve3D& operator=(const Curve3D&) = delete;

    // Writes the points (and colours) into the vertex buffer, creating it when needed.
    void initGeometry();

    // Nothing when hidden. The strip in the curve's line width (0.1 in the see-through pass), smoothed;
    // on an OpenGL 2 context wide lines get round joints drawn as points. Line width 1 afterwards.
    void draw(QOpenGLShaderProgram* program, bool seeThroughPass);

    // --- queries
    // A closed curve counts its closing copy.
    int getPointCount() const { return int(points.size()); }
    // (0, 0, 0) out of range.
    meshkernel::point getPoint(int i) const;
    // out unchanged out of range.
    void getPointColor(int i, RGB& out) const;
    // Index of the point stored at that address, as the KD-tree queries answer them; -1 for an address
    // outside the points.
    int getPointIndex(const float* address) const;
    // A copy; refine puts the midpoint between every two consecutive points (2n - 1 points).
    std::vector<meshkernel::point> getPoints(bool refine) const;
    // The point nearest to p within squared distance maxDist2; -1 or (0, 0, 0) when none.
    int getNearestPointIndex(const meshkernel::point& p, float maxDist2) const;
    meshkernel::point getNearestPoint(const meshkernel::point& p, float maxDist2) const;
    // The stored point nearest to the ray within distance maxDist; false when none.
    bool getNearestPointToRay(const meshkernel::point& origin, const meshkernel::point& direction,
                              float maxDist, meshkernel::point& out) const;
    // The segment (index of its first point) nearest to p, the region of that segment's nearest part
    // (pointSegmentDistance) and the distance; segment -1, region 0 and infinity with fewer than 2 points.
    float getNearestSegment(const meshkernel::point& p, int& segment, int& region) const;
    // Built closed, or its ends lie less than sqrt(0.001) apart. False without points.
    bool isClosed() const;
    bool hasPointColors() const { return pointColored; }

    // The box of the points, computed when asked first after a change of them; min and max grow to
    // include it.
    void expandBoundingBox(meshkernel::point& min, meshkernel::point& max) const;
    // Visible curves with points only: radius = max(radius, half the box diagonal + the distance of the
    // box centre from centre).
    void expandBoundingRadius(const meshkernel::point& centre, float& radius) const;

    // --- changes
    // New points (no closing copy is added; per-point colours stay); tree and buffer are rebuilt.
    void setPoints(const std::vector<meshkernel::point>& newPoints);
    // Every point through m with division by w, in double precision; the tree is rebuilt unless keepTree.
    void transform(const meshkernel::xform& m, bool keepTree);
    // After the points were moved in place.
    void rebuildKDtree();
    // The line colour; per-point colours stay.
    void setColor(const QColor& c);
    void setUniformColor(const QColor& c);

    // Each channel int(channel x 255), truncated; alpha 255.
    QColor getColor() const;
    QString getName() const { return name; }
    void setName(const QString& n) { name = n; }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    bool isSeeThrough() const { return seeThrough; }
    void setSeeThrough(bool s) { seeThrough = s; }
    int getLineWidth() const { return lineWidth; }
    void setLineWidth(int w) { lineWidth = w; }

    QOpenGLBuffer vertexBuffer;
    // Written into project files and restored from them; nothing else reads it.
    bool stored = false;
    // Only persistent curves are written to project files; tools clear it for auxiliary curves.
    bool persistent = true;

private:
    void takePoints(std::vector<meshkernel::point> given, bool closed);
    void upload();

    std::unique_ptr<meshkernel::KDtree> kdTree;
    // The tree refers to this array: it is reallocated only together with a rebuild of the tree.
    std::vector<meshkernel::point> points;
    std::vector<meshkernel::point> pointColours;
    bool closed = false;
    RGB colour;
    bool visible = true;
    bool seeThrough = false;
    int lineWidth = 6;
    bool pointColored = false;
    mutable meshkernel::point boxMax, boxMin;
    mutable bool boxValid = false;
    QString name;
    QPointer<QOpenGLWidget> view;
};
