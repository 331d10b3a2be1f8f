/*
 * Builds one glyph's GPU buffers at construction and draws them with the matrices the caller
 * passes in. The constructor runs initBuffers, which gets a mesh from makeGlyphMesh, uploads it
 * and keeps the index count that draw later depends on. The quad takes another path: bare corners
 * go into the vertex buffer, and the caller issues its own draw call between bindPositions and
 * releasePositions.
 */
#include "3DObjects/VBOHandler.h"

#include <easylogging++.h>

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <algorithm>
#include <memory>
#include <vector>

#include "3DObjects/MeshUpload.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/components.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr int kQuad = 3;

// Profiles (radius, 0, z) revolved into the arrows, in drawing order. A tip has a tiny radius rather
// than 0 so that the triangles meeting there keep an area and its vertices get a normal.
const std::vector<std::vector<point>> kArrowProfiles = {
    {{0.7f, 0, 1.8f}, {0.00001f, 0, 3.5f}},    {{0.25f, 0, 1.8f}, {0.7f, 0, 1.8f}},
    {{0.25f, 0, -1.8f}, {0.25f, 0, 1.8f}},     {{0.75f, 0, -1.8f}, {0.25f, 0, -1.8f}},
    {{0.00001f, 0, -3.5f}, {0.75f, 0, -1.8f}},
};
// The shaft is left out between z -1.3 and 1.3, and a disc closes the inner end of each stub. The
// two discs list their radii in opposite order because they face opposite ways.
const std::vector<std::vector<point>> kDoubleArrowProfiles = {
    {{0.7f, 0, 1.8f}, {0.00001f, 0, 3.5f}},    {{0.25f, 0, 1.8f}, {0.7f, 0, 1.8f}},
    {{0.25f, 0, 1.3f}, {0.25f, 0, 1.8f}},      {{0.00001f, 0, 1.3f}, {0.25f, 0, 1.3f}},
    {{0.25f, 0, -1.3f}, {0.00001f, 0, -1.3f}}, {{0.25f, 0, -1.8f}, {0.25f, 0, -1.3f}},
    {{0.75f, 0, -1.8f}, {0.25f, 0, -1.8f}},    {{0.00001f, 0, -3.5f}, {0.75f, 0, -1.8f}},
};

}  // namespace

VBOHandler::VBOHandler(int kind_, int resolution_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer),
      indexBuffer(QOpenGLBuffer::IndexBuffer),
      kind(kind_),
      resolution(resolution_) {
    // Returning here leaves indexCount at 0, so draw stops before it reaches a gl call whose
    // function pointers were never resolved.
    if (!QOpenGLContext::currentContext()) {
        LOG(INFO) << "VBOHandler " << kind << ": no current OpenGL context, glyph not built";
        return;
    }
    initializeOpenGLFunctions();
    vertexBuffer.create();
    if (kind != kQuad) indexBuffer.create();
    initBuffers();
}

VBOHandler::~VBOHandler() {
    vertexBuffer.destroy();
    if (kind != kQuad) indexBuffer.destroy();
}

Mesh* VBOHandler::makeGlyphMesh(int kind, int resolution) {
    const meshkernel::MeshGenerator gen;
    Mesh* mesh = nullptr;
    if (kind == 0) {
        mesh = gen.sphere(2 * resolution, 2 * resolution);
    } else if (kind == 1 || kind == 2) {
        mesh = new Mesh;
        // The sections are only appended, not welded: each keeps its own vertices along the seams, so the
        // sharp rims between cone, disc and shaft keep their own normals.
        for (const auto& profile : kind == 1 ? kArrowProfiles : kDoubleArrowProfiles)
            meshkernel::appendMesh(mesh, gen.revolve(2 * resolution, profile), true);
    } else {
        return nullptr;
    }
    // Runs once all sections are joined; draw reads a normal from each vertex record, so the mesh
    // must carry them before upload.
    mesh->need_normals(false);
    return mesh;
}

void VBOHandler::initBuffers() {
    if (kind == kQuad) {
        // Strip order, bottom pair then top pair: corners 0, 1, 2 and 1, 2, 3 form the two
        // triangles.
        static const float corners[12] = {-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 1, 0, 0.5f, 1, 0};
        vertexBuffer.bind();
        vertexBuffer.allocate(corners, sizeof(corners));
        vertexBuffer.release();
        return;
    }
    std::unique_ptr<Mesh> mesh(makeGlyphMesh(kind, resolution));
    if (!mesh) {
        LOG(INFO) << "VBOHandler: unknown glyph kind " << kind;
        return;
    }
    // A negative result becomes 0, the one value draw tests for an empty glyph.
    indexCount = std::max(0, uploadTriangleMesh(*mesh, vertexBuffer, indexBuffer));
}

void VBOHandler::draw(QOpenGLShaderProgram* program, const QMatrix4x4& trf, const QMatrix4x4& ntrf,
                      float alpha, bool solid) {
    if (!program || kind == kQuad || indexCount == 0) return;
    vertexBuffer.bind();
    indexBuffer.bind();
    const int position = program->attributeLocation("a_position");
    const int normal = program->attributeLocation("a_normal");
    program->enableAttributeArray(position);
    // A record is 6 floats of 4 bytes, hence stride 24; the normal follows three position floats,
    // at byte 12.
    program->setAttributeBuffer(position, GL_FLOAT, 0, 3, 24);
    program->enableAttributeArray(normal);
    program->setAttributeBuffer(normal, GL_FLOAT, 12, 3, 24);
    program->setUniformValue("trf", trf);
    program->setUniformValue("ntrf", ntrf);
    program->setUniformValue("alpha", alpha);

    // The ghost replaces the caller's alpha with 0.3, and GL_GREATER passes only fragments farther
    // away than the stored depth.
    if (!solid) {
        program->setUniformValue("alpha", 0.3f);
        glDepthFunc(GL_GREATER);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_BLEND);
        // Each channel is weighted by its own value: 0.8 drawn over 0.5 gives 0.8 x 0.8 + 0.5 x
        // 0.2 = 0.74.
        glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Sets GL_LEQUAL outright instead of restoring a saved value, so a caller using another
        // depth function must set it again.
        glDepthFunc(GL_LEQUAL);
    } else if (alpha < 1.0f) {
        // Culling keeps the glyph's back faces from blending in with its front ones. At alpha 0.4
        // a pixel becomes 0.4 glyph and 0.6 background.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    } else {
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    }

    program->disableAttributeArray(position);
    program->disableAttributeArray(normal);
    vertexBuffer.release();
    indexBuffer.release();
}

int VBOHandler::bindPositions(QOpenGLShaderProgram* program) {
    if (!program) return -1;
    vertexBuffer.bind();
    const int location = program->attributeLocation("a_position");
    program->enableAttributeArray(location);
    // The quad's records hold a position alone, so the stride is 12 here, not the 24 used in draw.
    program->setAttributeBuffer(location, GL_FLOAT, 0, 3, 12);
    return location;
}

// Pass the location bindPositions returned; the buffer is unbound even when the program is null.
void VBOHandler::releasePositions(QOpenGLShaderProgram* program, int location) {
    if (program) program->disableAttributeArray(location);
    vertexBuffer.release();
}
