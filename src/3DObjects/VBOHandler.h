// One shared glyph in GPU buffers: the shape that markers, handles and labels draw many times a frame,
// each with its own placement matrix.
//
//   kind 0  unit sphere, poles on z             kind 2  the two cones of kind 1 on short stubs only
//   kind 1  double-headed arrow along z, 7 long  kind 3  unit quad x -0.5..0.5, y 0..1 (triangle strip)
//
// Kinds 0 to 2 hold records of position and normal (6 floats) and 32-bit triangle indices; the quad
// holds four bare positions and no index buffer. Construction, drawing and destruction need the view's
// OpenGL context current; a handler built without one stays empty and draws nothing.
#pragma once

#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>

class QOpenGLShaderProgram;

namespace meshkernel {
class Mesh;
}

class VBOHandler : public QOpenGLFunctions {
public:
    VBOHandler(int kind, int resolution);
    virtual ~VBOHandler();
    VBOHandler(const VBOHandler&) = delete;
    VBOHandler& operator=(const VBOHandler&) = delete;

    // Draws the glyph with the glyph program (slot VNtrf); the caller has set "frontColor" and the camera
    // uniforms. solid false is the ghost: only the parts behind drawn geometry show, faintly. The quad
    // draws nothing here: labels bind its positions themselves.
    void draw(QOpenGLShaderProgram* program, const QMatrix4x4& trf, const QMatrix4x4& ntrf, float alpha,
              bool solid);

    // For the quad: binds the vertex buffer as "a_position" (3 floats, stride 12) and returns the
    // attribute location, -1 when the program has no such attribute.
    int bindPositions(QOpenGLShaderProgram* program);
    void releasePositions(QOpenGLShaderProgram* program, int location);

    // The glyph's mesh with vertex normals, owned by the caller; null for the quad or an unknown kind.
    static meshkernel::Mesh* makeGlyphMesh(int kind, int resolution);

    QOpenGLBuffer vertexBuffer;
    QOpenGLBuffer indexBuffer;
    int kind;
    int resolution;
    int indexCount = 0;

private:
    void initBuffers();
};
