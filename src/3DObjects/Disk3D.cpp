/*
 * Draws a disc whose placement is baked into its vertices, so moving, turning or resizing it means
 * a new mesh and a new upload, while colours and alpha travel as uniforms at draw time. The
 * constructor and setGeometry() both go through initGeometry(), which builds the mesh, places it
 * and calls upload(). The index and rim counts set there are what draw() relies on: zero stands
 * for nothing uploaded.
 */
#include "3DObjects/Disk3D.h"

#include <easylogging++.h>

#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QVector3D>
#include <algorithm>
#include <cmath>

#include "3DObjects/GlFeatures.h"
#include "3DObjects/GlyphMatrices.h"
#include "3DObjects/MeshUpload.h"
#include "3DObjects/SurfaceUniforms.h"
#include "3DObjects/ViewContextScope.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"

namespace {

using meshkernel::point;
using meshkernel::xform;

// Two groups of three 4-byte floats: the position at byte 0 and the normal at byte 12, the offsets
// draw() passes.
constexpr int kRecordBytes = 24;

// The rotation turning +z onto the direction of n. A normal along +z or -z has no such axis and gets the
// identity, so a disc facing -z is drawn facing +z (both sides look the same).
xform rotationOntoNormal(const point& n, const QString& name) {
    const float length = meshkernel::len(n);
    // Written as a negation so that a NaN length, for which every comparison is false, also ends
    // up here.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        LOG(WARNING) << "Disk3D " << name.toStdString() << ": normal (" << n[0] << ", " << n[1] << ", "
                     << n[2] << ") has no direction, the disc faces +z";
        return xform();
    }
    const point u = n / length;
    // The angle comes from the normalised z, clamped: a float z a hair above 1 would give no angle at all.
    const float angle = std::acos(std::clamp(u[2], -1.0f, 1.0f));
    return glyph::rotationFromZ(u[0], u[1], angle);
}

QVector3D vec(const Disk3D::RGB& c) {
    return QVector3D(c[0], c[1], c[2]);
}

}  // namespace

Disk3D::Disk3D(const point& centre_, const point& normal_, float radius_, const RGB& colour,
               const QString& name_, float alpha_, int segments_, QOpenGLWidget* view_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer),
      indexBuffer(QOpenGLBuffer::IndexBuffer),
      name(name_),
      centre(centre_),
      normal(normal_),
      fillColour(colour),
      radius(radius_),
      alpha(alpha_),
      segments(segments_),
      view(view_) {
    // Runs last because it reads the geometry, the segment count, the name and the view from the
    // fields.
    initGeometry();
}

Disk3D::~Disk3D() {
    if (!vertexBuffer.isCreated() && !indexBuffer.isCreated()) return;
    // Must stay alive across both destroy() calls, since buffers can only be freed with a context
    // current.
    const ViewContextScope scope(view);
    vertexBuffer.destroy();
    indexBuffer.destroy();
}

void Disk3D::initGeometry() {
    const meshkernel::MeshGenerator generator;
    mesh.reset(generator.disk(segments, 1));
    mesh->need_normals(false);
    const double r = radius;
    // The rightmost factor acts first: turn, scale, then move. With radius 5, centre (10, 0, 0)
    // and normal +x, the rim point (0, 1, 0) stays put in the turn, becomes (0, 5, 0) and lands at
    // (10, 5, 0). Moving before scaling would put the centre at (50, 0, 0).
    const xform placement = xform::trans(centre[0], centre[1], centre[2]) * xform::scale(r, r, r) *
                            rotationOntoNormal(normal, name);
    meshkernel::apply_xform(mesh.get(), placement, true, true);
    // What the outline may draw: the generator raises a low segment count, the rim is what it made.
    rimCount = int(mesh->vertices.size()) - 1;
    // A failed upload can leave the index count of an earlier one, and the rim count is already
    // that of the new mesh. Clearing both keeps draw() from using them on buffers that don't
    // match.
    if (!upload()) {
        indexCount = 0;
        rimCount = 0;
    }
}

bool Disk3D::upload() {
    const ViewContextScope scope(view);
    if (!scope.context()) {
        LOG(INFO) << "Disk3D " << name.toStdString() << ": no OpenGL context, geometry not uploaded";
        return false;
    }
    if (!vertexBuffer.isCreated() || !indexBuffer.isCreated()) {
        // Resolves the GL entry points draw() calls, which needs the current context. draw() gets
        // past its first check only after an upload has succeeded.
        initializeOpenGLFunctions();
        if (!vertexBuffer.create() || !indexBuffer.create()) {
            LOG(WARNING) << "Disk3D " << name.toStdString() << ": buffers not created";
            return false;
        }
    }
    indexCount = uploadTriangleMesh(*mesh, vertexBuffer, indexBuffer);
    return indexCount > 0;
}

void Disk3D::setGeometry(const point& centre_, const point& normal_, float radius_) {
    centre = centre_;
    normal = normal_;
    radius = radius_;
    initGeometry();
}

void Disk3D::setColor(const RGB& colour) {
    fillColour = colour;
    lineColour = colour;
}

void Disk3D::draw(QOpenGLShaderProgram* program, bool filled, bool seeThroughPass) {
    if (!visible || !program || indexCount == 0 || rimCount == 0) return;
    if (!vertexBuffer.bind()) return;
    const int position = program->attributeLocation("a_position");
    const int normalAttribute = program->attributeLocation("a_normal");
    program->enableAttributeArray(position);
    // The offsets count from the start of the vertex buffer, so it has to be bound by now.
    program->setAttributeBuffer(position, GL_FLOAT, 0, 3, kRecordBytes);
    program->enableAttributeArray(normalAttribute);
    program->setAttributeBuffer(normalAttribute, GL_FLOAT, 12, 3, kRecordBytes);

    // The line programs have none of these; setting them there does nothing.
    program->setUniformValue("clipping", 0);
    program->setUniformValue("crossing", 0);
    setPlainSurfaceUniforms(program, centre);
    // With this buffer bound, the nullptr given to glDrawElements means byte offset 0.
    indexBuffer.bind();

    if (filled) {
        program->setUniformValue("frontColor", vec(fillColour));
        program->setUniformValue("backColor", vec(fillColour));
        program->setUniformValue("alpha", alpha);
        const bool blend = alpha < 1.0f;
        if (blend) {
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            // A fragment alpha of 0.4 mixes 40 % of the disc with 60 % of what is already in the
            // frame.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        if (blend) glDisable(GL_BLEND);
    } else {
        // The outline does without the indices: with 32 rim vertices the loop reads vertices 1 to
        // 32 and GL joins the last to the first.
        program->setUniformValue("lineColor", vec(lineColour));
        glLineWidth(seeThroughPass ? 0.1f : wideLinesAllowed() ? 2.0f : 1.0f);
        glEnable(GL_LINE_SMOOTH);
        // Vertex 0 is the centre; the rim follows it.
        glDrawArrays(GL_LINE_LOOP, 1, rimCount);
        glDisable(GL_LINE_SMOOTH);
        glLineWidth(1.0f);
    }

    program->disableAttributeArray(position);
    program->disableAttributeArray(normalAttribute);
    indexBuffer.release();
    vertexBuffer.release();
}
