// The OpenGL surface of the 3-D view: it owns the shader programs, addressed by slot, and the shared
// glyph buffers of markers, handles and labels. The glyphs are built once when the context first
// initialises; each program once, when it is first asked for, since a software renderer spends long on
// every one and an empty scene draws with none or one of them.
//
//   slot  0 VN  1 VNC  2 VNT  3 VNCT  4 VNtrf (glyphs)  5 Lines  6 LinesC  7 never built  8 Labels
//         9 Background  10 Stipple
//
// A context of major version 3 or more gets the GLSL 3.30 set; older ones the 1.20 set, which has no
// Background or Stipple program (the gradient is drawn in immediate mode, slot 10 is Lines with the
// fixed-function stipple). A program that fails to build is logged and its slot stays empty; it is not
// tried again.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QString>
#include <QVector3D>

class QColor;
class QOpenGLShaderProgram;
class VBOHandler;

class glWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    static constexpr int kProgramCount = 11;

    explicit glWidget(QWidget* parent = nullptr);
    ~glWidget() override;

    // Binds the slot's program and sets "mvp_matrix"; when lit also "modelMatrix" and "normalMatrix", and
    // when lit with material the shiny-model uniforms. Null, with nothing bound, for an empty slot or an
    // index outside 0..10. Slot 9 sets no uniform; slot 10 takes only the matrix.
    QOpenGLShaderProgram* useShader(int index, const QMatrix4x4& mvp, bool lit, const QMatrix4x4& model,
                                    const QMatrix3x3& normal, bool material, const QVector3D& ambient,
                                    const QVector3D& specular, const float& shininess);
    // Releases the slot's program; slot 10 on an older context also switches the line stipple off.
    void releaseShader(int index);

    // Sphere, arrow, double arrow and quad, in that order.
    QList<VBOHandler*>* getVBOHandlers() { return &glyphs; }

    // Fills the viewport with a vertical gradient, upper colour at the top edge; nothing before the
    // context is initialised. Leaves the depth test enabled.
    void drawBackgroundGradient(const QColor& upper, const QColor& lower);

protected:
    void initializeGL() override;

private:
    // The slot's program, built on first call with the context current; null when it cannot be built.
    QOpenGLShaderProgram* program(int slot);
    void initVBOHandlers();
    bool modernContext() const;
    void bindVertexArray();

    bool initialised = false;
    QOpenGLShaderProgram* programs[kProgramCount] = {};
    bool programTried[kProgramCount] = {};
    QList<VBOHandler*> glyphs;
    // A core profile draws nothing without a vertex array object bound: the attribute-less background
    // and every program handed out by useShader bind this one there.
    QOpenGLVertexArrayObject vertexArray;
};

// The whole content of a shader resource; a missing file reads as empty text.
QByteArray readShaderSource(const QString& path);

// Builds one program into `slot` from source texts (no geometry stage when `geometry` is empty) and
// leaves it bound. Returns 0, or 1 (vertex stage), 2 (fragment stage), 3 (geometry stage or link) or 4
// (bind) for the step that failed; a failed program is deleted, its log written to `log` when given,
// and the slot left null.
int createShaderProgram(QOpenGLShaderProgram*& slot, const QString& vertex, const QString& fragment,
                        const QString& geometry, QString* log = nullptr);
