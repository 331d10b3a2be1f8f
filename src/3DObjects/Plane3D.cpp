/*
 * Draws a flat four-cornered patch, given by a centre, a normal and two in-plane axes, as a filled
 * surface or an outline, with an optional image and grid lines. Construction and setGrid both go
 * through initGeometry, which makes the view's OpenGL context current, creates the buffers once
 * and refills them from the stored fields. Drawing then works from what was last uploaded, so a
 * change of shape or grid needs another pass through initGeometry. Colours and opacity are sent as
 * uniforms at each draw and need no upload.
 */
#include "3DObjects/Plane3D.h"

#include <easylogging++.h>

#include <QDebug>
#include <QImage>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLWidget>
#include <QVector3D>
#include <cmath>
#include <cstdint>
#include <vector>

#include "3DObjects/GlFeatures.h"
#include "3DObjects/SurfaceUniforms.h"
#include "3DObjects/ViewContextScope.h"

using meshkernel::point;

namespace {

// Eight floats: position at byte 0, normal at 12, texture coordinates at 24. uploadSurface writes
// this layout and draw repeats the offsets, so they must change together.
constexpr int kRecordBytes = 32;
// Lines at +q and -q for every grid offset q: this many offsets give 1,000 lines each way.
constexpr int kMaxGridOffsets = 500;

QVector3D vec(const Plane3D::RGB& c) {
    return QVector3D(c[0], c[1], c[2]);
}

void append(std::vector<float>& out, const point& p) {
    out.insert(out.end(), {p[0], p[1], p[2]});
}

}  // namespace

Plane3D::Plane3D(const point& centre_, const point& normal_, const point& axisU_, const point& axisV_,
                 float scale_, float alpha_, const QString& name_, const RGB& colour_, QOpenGLWidget* view_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer),
      indexBuffer(QOpenGLBuffer::IndexBuffer),
      gridBuffer(QOpenGLBuffer::VertexBuffer),
      centre(centre_),
      normal(normal_),
      axisU(axisU_),
      axisV(axisV_),
      scale(scale_),
      alpha(alpha_),
      colour(colour_),
      name(name_),
      view(view_) {
    initGeometry();
}

Plane3D::~Plane3D() {
    if (refCount > 0) qDebug() << "ERROR: Plane " << name << "still have" << refCount + 1 << "references";
    // A plane that got nothing onto the GPU has nothing to free and leaves the context alone.
    if (!vertexBuffer.isCreated() && !indexBuffer.isCreated() && !gridBuffer.isCreated() && !texture) return;
    // Buffers and textures belong to a context, so the view's must be current while they are
    // destroyed.
    const ViewContextScope scope(view);
    vertexBuffer.destroy();
    indexBuffer.destroy();
    gridBuffer.destroy();
    if (texture) texture->destroy();
    delete texture;
}

// Needs a current context. After a partial failure a later call tries again, since create() on a
// buffer that already exists just succeeds. The gl calls in draw depend on the function table set
// up here.
bool Plane3D::createBuffers() {
    if (vertexBuffer.isCreated() && indexBuffer.isCreated() && gridBuffer.isCreated()) return true;
    initializeOpenGLFunctions();
    if (vertexBuffer.create() && indexBuffer.create() && gridBuffer.create()) return true;
    LOG(INFO) << "Plane3D " << name.toStdString() << ": buffers not created";
    return false;
}

void Plane3D::initGeometry() {
    const ViewContextScope scope(view);
    // Without a context the fields keep their values, and a later call uploads them.
    if (!scope.context()) {
        LOG(INFO) << "Plane3D " << name.toStdString() << ": no OpenGL context, geometry not uploaded";
        return;
    }
    if (!createBuffers()) return;
    uploadSurface();
    if (!imagePath.isEmpty()) loadTexture();
    if (gridShown) uploadGrid();
}

void Plane3D::uploadSurface() {
    const point u = axisU * scale, v = axisV * scale;
    // The corners follow the edge of the patch, because draw joins them in this order as a line
    // loop. With the centre at the origin, u = (1,0,0) and v = (0,1,0) they are (-1,-1), (-1,1),
    // (1,1), (1,-1), so each side is twice the scaled axis.
    const point corners[4] = {centre - (u + v), centre + (v - u), centre + (u + v), centre + (u - v)};
    const float texcoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<float> records;
    records.reserve(4 * kRecordBytes / sizeof(float));
    for (int i = 0; i < 4; ++i) {
        append(records, corners[i]);
        append(records, normal);
        records.insert(records.end(), {texcoords[i][0], texcoords[i][1]});
    }
    const std::uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
    vertexBuffer.bind();
    vertexBuffer.allocate(records.data(), int(records.size() * sizeof(float)));
    vertexBuffer.release();
    indexBuffer.bind();
    indexBuffer.allocate(indices, int(sizeof(indices)));
    indexBuffer.release();
}

void Plane3D::loadTexture() {
    // The old texture goes before the new image is read, so an unreadable image leaves the plane
    // untextured.
    if (texture) {
        texture->release();
        texture->destroy();
        delete texture;
        texture = nullptr;
    }
    const QImage image(imagePath);
    if (image.isNull()) {
        LOG(INFO) << "Plane3D " << name.toStdString() << ": image " << imagePath.toStdString() << " not read";
        return;
    }
    // QImage stores its top row first while OpenGL puts texture row 0 at the bottom; the vertical
    // flip places the image's lower left at corner 0.
    texture = new QOpenGLTexture(image.mirrored(false, true));
    texture->setMinificationFilter(QOpenGLTexture::Nearest);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
}

// The centre lines, then for every offset q = 0, step, 2 step, ... up to half the extent along v, the four
// lines at +-q from them. The lines at offset 0 repeat the centre lines.
void Plane3D::uploadGrid() {
    const point u = axisU * scale, v = axisV * scale;
    const double extent = meshkernel::len(v * 2.0f);
    const double steps = extent / double(gridStep);
    // Clamped before the cast, as converting a double beyond the range of int is undefined. An
    // extent of 10 with step 2 gives 5 steps and k = 2, so offsets 0, 2 and 4; step 0.001 is
    // clamped to 1,000 steps and k = 500, which the next test lowers to 499.
    int k = std::isfinite(steps) ? int(std::min(steps, 2.0 * kMaxGridOffsets)) / 2 : 0;
    if (std::isinf(steps) || k >= kMaxGridOffsets) {
        LOG(INFO) << "Plane3D " << name.toStdString() << ": grid step " << gridStep << " over an extent of "
                  << extent << " gives too many lines, " << 2 * kMaxGridOffsets << " are drawn each way";
        k = kMaxGridOffsets - 1;
    }
    std::vector<float> grid;
    grid.reserve(std::size_t(4 + 8 * (k + 1)) * 3);
    // These two lines must stay first: draw gives the first four vertices a wider line.
    for (const point& p : {centre + v, centre - v, centre + u, centre - u})
        append(grid, p);
    for (int i = 0; i <= k; ++i) {
        const float q = gridStep * float(i);
        const point du = axisU * q, dv = axisV * q;
        // Every two points in a row form one line: the first four pairs of points hold two lines
        // along v, shifted by du, and two along u, shifted by dv.
        for (const point& p : {centre + v + du, centre - v + du, centre + v - du, centre - v - du,
                               centre + u + dv, centre - u + dv, centre + u - dv, centre - u - dv})
            append(grid, p);
    }
    gridVertexCount = int(grid.size() / 3);
    gridBuffer.bind();
    gridBuffer.allocate(grid.data(), int(grid.size() * sizeof(float)));
    gridBuffer.release();
}

bool Plane3D::setGrid(bool show, float step) {
    // Written as a negation so that NaN is refused too. A refusal also drops the show argument, so
    // hiding the grid still takes a valid step.
    if (!(step > 0.0f) || !std::isfinite(step)) {
        LOG(WARNING) << "Plane3D " << name.toStdString() << ": grid step " << step
                     << " refused, the grid stays as it is";
        return false;
    }
    gridShown = show;
    gridStep = step;
    initGeometry();
    return true;
}

// The program must be bound and the view's context current. Whether grid lines appear is decided
// by the grid argument, not by gridShown.
void Plane3D::draw(QOpenGLShaderProgram* program, bool surface, bool seeThroughPass, bool grid) {
    if (!visible || !program || !vertexBuffer.isCreated()) return;
    // The line programs have no normal, texture coordinates or surface uniforms; setting them there does
    // nothing.
    vertexBuffer.bind();
    indexBuffer.bind();
    const int position = program->attributeLocation("a_position");
    const int normalAttribute = program->attributeLocation("a_normal");
    const int texcoord = program->attributeLocation("a_texcoord");
    program->enableAttributeArray(position);
    program->setAttributeBuffer(position, GL_FLOAT, 0, 3, kRecordBytes);
    program->enableAttributeArray(normalAttribute);
    program->setAttributeBuffer(normalAttribute, GL_FLOAT, 12, 3, kRecordBytes);
    program->enableAttributeArray(texcoord);
    program->setAttributeBuffer(texcoord, GL_FLOAT, 24, 2, kRecordBytes);
    // Uniforms keep their values in the program between draws, so what another object set is
    // cleared here.
    program->setUniformValue("clipping", 0);
    program->setUniformValue("crossing", 0);

    if (surface) {
        drawSurface(program);
    } else {
        program->setUniformValue("lineColor", vec(lineColour));
        glLineWidth(seeThroughPass ? 0.1f : 1.0f);
        glDrawArrays(GL_LINE_LOOP, 0, 4);
        glLineWidth(1.0f);
    }

    program->disableAttributeArray(position);
    program->disableAttributeArray(normalAttribute);
    program->disableAttributeArray(texcoord);
    indexBuffer.release();
    vertexBuffer.release();

    if (grid && gridVertexCount >= 4) {
        gridBuffer.bind();
        program->enableAttributeArray(position);
        // Grid records are bare positions, 12 bytes each. The attribute takes the buffer bound at
        // this call, so gridBuffer must be bound first.
        program->setAttributeBuffer(position, GL_FLOAT, 0, 3, 12);
        program->setUniformValue("lineColor", vec(lineColour));
        glLineWidth(wideLinesAllowed() ? 4.0f : 1.0f);
        glDrawArrays(GL_LINES, 0, 4);
        glLineWidth(0.1f);
        glDrawArrays(GL_LINES, 4, gridVertexCount - 4);
        glLineWidth(1.0f);
        program->disableAttributeArray(position);
        gridBuffer.release();
    }
}

// Relies on draw for the bound index buffer and the attributes; the null pointer in the draw calls
// means offset 0 in that buffer.
void Plane3D::drawSurface(QOpenGLShaderProgram* program) {
    program->setUniformValue("alpha", alpha);
    program->setUniformValue("selection", 0);
    program->setUniformValue("frontColor", vec(colour));
    program->setUniformValue("backColor", vec(colour));
    setPlainSurfaceUniforms(program, centre);
    if (texture) texture->bind();
    if (alpha >= 1.0f) {
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    } else {
        // Depth writes are off so that the translucent plane does not hide what is drawn behind it
        // later.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        // Back side first, then the front side over it.
        glCullFace(GL_FRONT);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glCullFace(GL_BACK);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // The next frame's depth clear writes only while depth writes are on.
        glDepthMask(GL_TRUE);
    }
    if (texture) texture->release();
}

QColor Plane3D::getColor() const {
    // The conversion cuts off the fraction, so 0.5 becomes 127. Opacity is kept apart in alpha and
    // reported here as 255.
    return QColor(int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255), 255);
}

void Plane3D::setColor(const QColor& c) {
    colour = {float(c.redF()), float(c.greenF()), float(c.blueF())};
}

// The outline uses this colour too, not just the grid.
void Plane3D::setGridColor(const QColor& c) {
    lineColour = {float(c.redF()), float(c.greenF()), float(c.blueF())};
}
