// A flat circular disc of the 3-D scene (the reference disc of a rotation handle): a centre, a normal and a
// radius, drawn as a lit, optionally translucent surface or as its outline. The disc is the generator's
// unit disc (centre vertex first, then the rim) turned onto the normal, scaled and moved into place, and
// uploaded as 24-byte records (position, normal) with 32-bit triangle indices.
//
//   Disk3D(centre, normal, radius, colour, name, alpha, segments, view)   builds and uploads the disc
//   setGeometry(centre, normal, radius)   rebuilds and uploads it; initGeometry() does so from the fields
//   setColor(c)                           fill and outline both take c (a new disc's outline is black)
//   draw(program, filled, seeThroughPass) in the scene's draw loop, with the view's context current and
//                                         the surface program (filled) or a line program bound
//
// The normal need not be of unit length: only its direction counts. One along +z or -z, or one without a
// direction (zero or not finite, logged), leaves the disc facing +z; both sides show the fill colour. A
// segment count below 3 gives 3 segments, and the outline follows the rim the buffers hold.
//
// The buffers are made, refilled and freed with the view's OpenGL context made current (the previously
// current context comes back afterwards). Without any context the disc keeps its mesh, has no buffers
// and draws nothing until its geometry is set again with one.
//
// No reference count: the holder (the scene's disc list) deletes the disc. GUI thread only.
#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;
class QOpenGLWidget;

namespace meshkernel {
class Mesh;
}

class Disk3D : public QOpenGLFunctions {
public:
    using RGB = std::array<float, 3>;

    // colour: red, green and blue from 0 to 1; alpha below 1 blends the surface over what lies behind.
    Disk3D(const meshkernel::point& centre, const meshkernel::point& normal, float radius, const RGB& colour,
           const QString& name, float alpha, int segments, QOpenGLWidget* view);
    virtual ~Disk3D();
    Disk3D(const Disk3D&) = delete;
    Disk3D& operator=(const Disk3D&) = delete;

    void initGeometry();
    void setGeometry(const meshkernel::point& centre, const meshkernel::point& normal, float radius);
    // No buffer changes.
    void setColor(const RGB& colour);

    // Nothing when hidden or without buffers. filled: the triangles in the fill colour, blended when
    // alpha < 1. Otherwise the rim as a line loop in the line colour, 2 pixels wide (1 where the context
    // has no wide lines), or 0.1 in the see-through pass. Line width 1 afterwards.
    void draw(QOpenGLShaderProgram* program, bool filled, bool seeThroughPass);

    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    float getRadius() const { return radius; }
    int getSegments() const { return segments; }
    // Indices in the index buffer, 3 per triangle; 0 without buffers.
    int getIndexCount() const { return indexCount; }

    QOpenGLBuffer vertexBuffer;
    QOpenGLBuffer indexBuffer;
    // Unique among the scene's discs; the scene finds discs by it.
    QString name;

private:
    bool upload();

    int indexCount = 0;
    // Rim vertices in the vertex buffer, after the centre.
    int rimCount = 0;
    std::unique_ptr<meshkernel::Mesh> mesh;
    meshkernel::point centre;
    meshkernel::point normal;
    RGB fillColour;
    RGB lineColour{0, 0, 0};
    float radius;
    bool visible = true;
    float alpha;
    int segments;
    QPointer<QOpenGLWidget> view;
};
