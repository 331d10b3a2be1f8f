// A straight segment of the 3-D scene (tooth and object axes, the line of a measurement, the handles'
// reference axes): an origin, a direction and a length, whose two end points live in a small vertex
// buffer of its own.
//
// The view is given to every constructor: the buffer is created, refilled and freed with the view's
// OpenGL context made current (the previously current context comes back afterwards). An axis built
// before the view has a context has no buffer and draws nothing until its geometry is set again with
// one. draw() runs in the scene's draw loop, with that context current and the line program bound.
//
// Reference count: a new axis has count 0, standing for its one holder, the scene's axis list; retain()
// adds a holder, release() deletes the axis when the count is 0 and otherwise lowers it.
#pragma once

#include <QColor>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QString>
#include <array>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;
class QOpenGLWidget;

class Axis3D : public QOpenGLFunctions, public RefCounted<Axis3D> {
public:
    // direction is kept as given; the second end point is origin + direction x length.
    Axis3D(const meshkernel::point& origin, const meshkernel::point& direction, float length,
           const meshkernel::point& colour, int width, const QString& name, QOpenGLWidget* view);
    // From one point to another: a unit direction and the distance as length; (1, 0, 0) and 0 for two
    // equal points.
    Axis3D(const meshkernel::point& from, const meshkernel::point& to, const meshkernel::point& colour,
           int width, const QString& name, QOpenGLWidget* view);
    virtual ~Axis3D();
    Axis3D(const Axis3D&) = delete;
    Axis3D& operator=(const Axis3D&) = delete;

    // Writes the two end points into the vertex buffer, creating it when needed.
    void initGeometry();
    void setGeometry(const meshkernel::point& origin, const meshkernel::point& direction, float length);
    // The length stays.
    void setOriginAndDirection(const meshkernel::point& origin, const meshkernel::point& direction);
    // origin, then origin + direction x length: what initGeometry uploads.
    std::array<float, 6> endPoints() const;

    // Nothing when hidden. Sets "lineColor" and draws the segment as a line of the axis's width, or of
    // width 1 in the see-through pass.
    void draw(QOpenGLShaderProgram* program, bool seeThroughPass);

    const meshkernel::point& getOrigin() const { return origin; }
    const meshkernel::point& getDirection() const { return direction; }
    float getLength() const { return length; }
    int getLineWidth() const { return lineWidth; }
    void setLineWidth(int w) { lineWidth = w; }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    bool isSeeThrough() const { return seeThrough; }
    void setSeeThrough(bool s) { seeThrough = s; }
    QString getName() const { return name; }
    void setName(const QString& n) { name = n; }
    void setColor(const meshkernel::point& c) { colour = c; }
    void setColor(const QColor& c);
    // Each channel int(channel x 255), truncated; alpha 255.
    QColor getColor() const;
    bool isMeasureAxis() const { return measureAxis; }
    // A measurement's line is always written to project files: true sets persistent as well, false
    // leaves it.
    void setMeasureAxis(bool m);

    QOpenGLBuffer vertexBuffer;
    // Written into project files and restored from them; nothing else reads it.
    bool stored = false;
    // Only persistent axes are written to project files; tools clear it for auxiliary axes.
    bool persistent = true;

private:
    meshkernel::point origin;
    meshkernel::point direction;
    meshkernel::point colour;
    float length;
    int lineWidth;
    bool visible = true;
    bool seeThrough = false;
    bool measureAxis = false;
    QString name;
    QPointer<QOpenGLWidget> view;
};
