/*
 * Keeps one line segment in the scene as an origin, a direction and a length, and mirrors its two
 * end points into a vertex buffer that draw() reads. The constructors and geometry setters change
 * the members first and then call initGeometry, which uploads what endPoints computes. Colour,
 * width and visibility are not in the buffer, so changing them needs no upload and shows at the
 * next draw. Buffer work outside draw() runs inside a ViewContextScope, since it needs the view's
 * OpenGL context.
 */
#include "3DObjects/Axis3D.h"

#include <easylogging++.h>

#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QVector3D>

#include "3DObjects/ViewContextScope.h"

Axis3D::Axis3D(const meshkernel::point& origin_, const meshkernel::point& direction_, float length_,
               const meshkernel::point& colour_, int width, const QString& name_, QOpenGLWidget* view_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer),
      origin(origin_),
      direction(direction_),
      colour(colour_),
      length(length_),
      lineWidth(width),
      name(name_),
      view(view_) {
    initGeometry();
}

Axis3D::Axis3D(const meshkernel::point& from, const meshkernel::point& to, const meshkernel::point& colour_,
               int width, const QString& name_, QOpenGLWidget* view_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer),
      origin(from),
      colour(colour_),
      lineWidth(width),
      name(name_),
      view(view_) {
    const meshkernel::point d = to - from;
    length = meshkernel::len(d);
    // The test avoids dividing by zero when both points coincide. From (1, 0, 0) to (1, 0, 4)
    // gives length 4 and direction (0, 0, 1).
    direction = length > 0 ? d / length : meshkernel::point(1, 0, 0);
    initGeometry();
}

Axis3D::~Axis3D() {
    // Without a buffer there is nothing to free, so no context is asked for.
    if (!vertexBuffer.isCreated()) return;
    const ViewContextScope scope(view);
    vertexBuffer.destroy();
}

std::array<float, 6> Axis3D::endPoints() const {
    const meshkernel::point end = origin + direction * length;
    return {origin[0], origin[1], origin[2], end[0], end[1], end[2]};
}

void Axis3D::initGeometry() {
    const ViewContextScope scope(view);
    if (!scope.context()) {
        LOG(INFO) << "Axis3D " << name.toStdString() << ": no OpenGL context, geometry not uploaded";
        return;
    }
    // Runs on the first upload that has a context; later calls refill the same buffer. The
    // function table must be resolved here, because draw() calls OpenGL through it.
    if (!vertexBuffer.isCreated()) {
        initializeOpenGLFunctions();
        if (!vertexBuffer.create()) {
            LOG(INFO) << "Axis3D " << name.toStdString() << ": vertex buffer not created";
            return;
        }
    }
    const std::array<float, 6> ends = endPoints();
    vertexBuffer.bind();
    vertexBuffer.allocate(ends.data(), int(sizeof(ends)));
    vertexBuffer.release();
}

void Axis3D::setGeometry(const meshkernel::point& origin_, const meshkernel::point& direction_,
                         float length_) {
    origin = origin_;
    direction = direction_;
    length = length_;
    initGeometry();
}

void Axis3D::setOriginAndDirection(const meshkernel::point& origin_, const meshkernel::point& direction_) {
    origin = origin_;
    direction = direction_;
    initGeometry();
}

void Axis3D::setColor(const QColor& c) {
    colour = meshkernel::point(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

QColor Axis3D::getColor() const {
    // The cast truncates: a channel of 0.5 gives 127.
    return QColor(int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255), 255);
}

void Axis3D::setMeasureAxis(bool m) {
    measureAxis = m;
    if (m) persistent = true;
}

void Axis3D::draw(QOpenGLShaderProgram* program, bool seeThroughPass) {
    if (!visible || !program || !vertexBuffer.isCreated()) return;
    // On a core profile the attribute set-up goes into the vertex array object that the view's useShader
    // bound with the program.
    vertexBuffer.bind();
    const int location = program->attributeLocation("a_position");
    program->enableAttributeArray(location);
    // Two tightly packed vertices of three floats each, hence the 12-byte stride; this must match
    // the layout of endPoints.
    program->setAttributeBuffer(location, GL_FLOAT, 0, 3, 12);
    program->setUniformValue("lineColor", QVector3D(colour[0], colour[1], colour[2]));
    // The hidden-line pass stays thin whatever the axis's own width, so hidden parts read as hints.
    glLineWidth(seeThroughPass ? 1.0f : float(lineWidth));
    glDrawArrays(GL_LINES, 0, 2);
    // Line width is context state, so it is put back for whatever draws next.
    glLineWidth(1.0f);
    program->disableAttributeArray(location);
    vertexBuffer.release();
}
