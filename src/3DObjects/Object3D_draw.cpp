// Object3D: drawing inside the scene's paint, and the clip and cross-section planes kept for the shaders.
#include <QColor>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QVector3D>

#include "3DObjects/GlFeatures.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/VertexArrayScope.h"
#include "settings/preferences.h"

using meshkernel::point;

namespace {

// Widens a three-float colour to the vector type that setUniformValue takes.
QVector3D vec(const Object3D::RGB& c) {
    return QVector3D(c[0], c[1], c[2]);
}

// Blending, culling and depth writes as the caller had them, for the paths that change them.
class BlendCullState {
public:
    // The values are read back from the current context, so the guard has to be built before the
    // first state change. draw() creates one at the top of its x-ray and translucent branches.
    explicit BlendCullState(QOpenGLFunctions* f) : f_(f) {
        blend_ = f->glIsEnabled(GL_BLEND);
        cull_ = f->glIsEnabled(GL_CULL_FACE);
        f->glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb_);
        f->glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb_);
        f->glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha_);
        f->glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha_);
        f->glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb_);
        f->glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha_);
        f->glGetIntegerv(GL_CULL_FACE_MODE, &cullMode_);
        f->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    }
    // Runs when the branch that holds the guard ends, so whatever is drawn next finds the caller's
    // blending, culling and depth writes again.
    ~BlendCullState() {
        toggle(GL_BLEND, blend_);
        toggle(GL_CULL_FACE, cull_);
        // The RGB and alpha factors are put back separately because the caller may have had
        // different ones, while glBlendFunc in draw() overwrites both pairs at once.
        f_->glBlendFuncSeparate(GLenum(srcRgb_), GLenum(dstRgb_), GLenum(srcAlpha_), GLenum(dstAlpha_));
        f_->glBlendEquationSeparate(GLenum(equationRgb_), GLenum(equationAlpha_));
        f_->glCullFace(GLenum(cullMode_));
        f_->glDepthMask(depthMask_);
    }
    // A copy would restore the same state a second time, at its own later end of scope, and undo
    // whatever had been set in between.
    BlendCullState(const BlendCullState&) = delete;
    BlendCullState& operator=(const BlendCullState&) = delete;

private:
    void toggle(GLenum cap, GLboolean on) {
        if (on)
            f_->glEnable(cap);
        else
            f_->glDisable(cap);
    }

    // Borrowed, not owned: it must outlive the guard. draw() passes the object being drawn.
    QOpenGLFunctions* f_;
    GLboolean blend_, cull_, depthMask_ = GL_TRUE;
    GLint srcRgb_ = 0, dstRgb_ = 0, srcAlpha_ = 0, dstAlpha_ = 0, equationRgb_ = 0, equationAlpha_ = 0;
    GLint cullMode_ = GL_BACK;
};

}  // namespace

// Needs the vertex buffer and the program bound, as the offsets count bytes in the bound buffer.
// Each record starts with three position floats (bytes 0 to 11) and three normal floats (12 to
// 23); the formats 1 to 3 add their own data from byte 24. Both flags are cleared first, so the
// caller can rely on them for every format.
void Object3D::bindAttributes(QOpenGLShaderProgram* program, bool lines, bool& texCoords,
                              bool& textureBound) {
    texCoords = textureBound = false;
    const int stride = vertexFormatInfo(vertexFormat).recordBytes;
    program->enableAttributeArray("a_position");
    program->setAttributeBuffer("a_position", GL_FLOAT, 0, 3, stride);
    program->enableAttributeArray("a_normal");
    program->setAttributeBuffer("a_normal", GL_FLOAT, 12, 3, stride);
    bool bindTexture = false;
    switch (vertexFormat) {
        case 1:
            program->enableAttributeArray("a_color");
            program->setAttributeBuffer("a_color", GL_FLOAT, 24, 3, stride);
            break;
        case 2:
            program->enableAttributeArray("a_texcoord");
            program->setAttributeBuffer("a_texcoord", GL_FLOAT, 24, 2, stride);
            texCoords = true;
            // Line drawing still feeds the coordinates but leaves the texture unbound.
            bindTexture = !lines;
            break;
        case 3: {
            // The line programs take the data triple as a colour.
            const char* attribute = lines ? "a_color" : "a_data";
            program->enableAttributeArray(attribute);
            program->setAttributeBuffer(attribute, GL_FLOAT, 24, 3, stride);
            if (lines) break;
            // The texture wins over the colours: with both present and switched on this gives 2,
            // with useTexture off it falls to 1, and with neither usable to 0. Only 2 asks for the
            // texture to be bound.
            const int datatype = hasTexture && useTexture ? 2 : hasColors && useColors ? 1 : 0;
            program->setUniformValue("datatype", datatype);
            bindTexture = datatype == 2;
            break;
        }
        default:
            break;
    }
    if (bindTexture && texture) {
        texture->bind(0, QOpenGLTexture::ResetTextureUnit);
        // Set only after a real bind, because draw() releases the texture on the strength of this
        // flag.
        textureBound = true;
    }
}

// Has to get the same `lines` value as the matching bindAttributes call, with vertexFormat
// unchanged in between; otherwise format 3 would switch off the wrong array and leave the other
// enabled.
void Object3D::releaseAttributes(QOpenGLShaderProgram* program, bool lines) {
    program->disableAttributeArray("a_position");
    program->disableAttributeArray("a_normal");
    if (vertexFormat == 1) program->disableAttributeArray("a_color");
    if (vertexFormat == 2) program->disableAttributeArray("a_texcoord");
    if (vertexFormat == 3) program->disableAttributeArray(lines ? "a_color" : "a_data");
}

// The pass matters to the selection overlay and to translucent faces only. Pass 0 draws a
// translucent object whole, back faces then front faces; a caller that splits the work uses 1 for
// the back faces and 2 for the front faces. Opaque and x-ray faces are drawn in full whatever the
// pass.
void Object3D::draw(QOpenGLShaderProgram* program, int pass) {
    // Written as a negated comparison so that a NaN alpha is turned away along with values near
    // zero.
    if (!program || !visible || !(alpha >= 0.0001f) || vertexCount == 0) return;
    VertexArrayScope vao(vertexArray, glContext);
    if (!vertexBuffer.bind()) return;

    RGB front = color, back;
    // Side colours override the selection colours, so a selected object that uses them keeps its
    // own look.
    if (useSideColors) {
        front = sideFrontColor;
        back = sideBackColor;
    } else {
        if (selected) front = preferenceColor(&Preferences::getSelMeshColor, {1.0f, 170.0f / 255.0f, 0.0f});
        if (backSameAsFront)
            back = front;
        else if (selected)
            back = preferenceColor(&Preferences::getSelBackMeshColor,
                                   {215.0f / 255.0f, 63.0f / 255.0f, 63.0f / 255.0f});
        else
            back =
                preferenceColor(&Preferences::getDefBackMeshColor, {0.0f, 141.0f / 255.0f, 211.0f / 255.0f});
    }
    // Comes last so that red beats both side and selection colours. The back colour is already
    // settled by now: even with backSameAsFront it keeps the front colour from before the
    // collision.
    if (inCollision) front = {1.0f, 0.0f, 0.0f};

    program->setUniformValue("frontColor", vec(front));
    program->setUniformValue("backColor", vec(back));
    program->setUniformValue("selFrontColor",
                             vec(preferenceColor(&Preferences::getSelPartialMeshColor, {1.0f, 0.0f, 0.0f})));
    program->setUniformValue("selBackColor", vec(preferenceColor(&Preferences::getSelPartialMeshBackColor,
                                                                 {128.0f / 255.0f, 0.0f, 0.0f})));
    program->setUniformValue("shinmode", int(shinMode));
    if (shinMode) {
        program->setUniformValue("ambientColor", vec(ambientColor));
        program->setUniformValue("specColor", vec(specularColor));
        program->setUniformValue("Shininess", shininess);
    }
    program->setUniformValue("clipping", int(clipping));
    // The six planes go up as one run of 24 floats starting at the first, which relies on the
    // array holding them without gaps.
    program->setUniformValueArray("clipPlanes", clipPlanes[0].data(), 6, 4);
    program->setUniformValueArray("clipActives", clipActives, 6);
    program->setUniformValue("crossing", int(crossing));
    program->setUniformValueArray("crossPlanes", crossPlanes[0].data(), 3, 4);
    program->setUniformValueArray("crossColors", crossColors[0].data(), 3, 4);
    program->setUniformValueArray("crossActives", crossActives, 3);
    // The object's own alpha is ignored in x-ray mode, where the blending below adds up fragments
    // instead.
    program->setUniformValue("alpha", xray ? 1.0f : alpha);
    const point& centre = mesh->bounding_sphere.center;
    program->setUniformValue("bcenter", QVector3D(centre[0], centre[1], centre[2]));
    program->setUniformValue("xray_params", vec(xrayParams));
    program->setUniformValue("pbr", int(pbr));
    program->setUniformValue("F0", fresnel);
    program->setUniformValue("roughness", roughness);
    program->setUniformValue("k", lightGain);
    program->setUniformValue("metallic", metallic);

    bool texCoords = false, textureBound = false;
    bindAttributes(program, false, texCoords, textureBound);

    // The selection overlay comes first: the main pass then fails the depth test where it lies.
    if (pass != 2 && selectionIndexBuffer.bind()) {
        // With the faces split over two passes the overlay goes out once, with the first; pass 2
        // leaves it out.
        program->setUniformValue("selection", 1);
        program->setUniformValue("xray", 0);
        if (drawFaces) {
            program->setUniformValue("flatmode", int(indexedGeometry));
            if (selectionIndexCount > 0)
                glDrawElements(GL_TRIANGLES, selectionIndexCount, GL_UNSIGNED_INT, nullptr);
        } else {
            program->setUniformValue("flatmode", 0);
            // Selected vertices are drawn at twice the size of the ordinary points below, which
            // use 3.
            setPointSize(6.0f);
            if (selectionIndexCount > 0)
                glDrawElements(GL_POINTS, selectionIndexCount, GL_UNSIGNED_INT, nullptr);
            setPointSize(1.0f);
        }
        program->setUniformValue("selection", 0);
        selectionIndexBuffer.release();
    }

    program->setUniformValue("flatmode", int(indexedGeometry && flatShading && drawFaces));
    // The overlay switched this uniform off, so it has to be set again before the faces are drawn.
    program->setUniformValue("xray", int(xray));
    if (faceIndexBuffer.bind()) {
        if (drawFaces) {
            program->setUniformValue("selection", 0);
            QOpenGLFunctions_2_1* legacy = legacyFunctions();
            const bool texturing = legacy && (texCoords || textureBound);
            if (texturing) legacy->glEnable(GL_TEXTURE_2D);
            if (xray) {
                if (legacy) {
                    legacy->glDisable(GL_ALPHA_TEST);
                    legacy->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                    legacy->glAlphaFunc(GL_GREATER, 0.5f);
                }
                // X-ray faces are summed: a fragment with alpha 0.25 adds a quarter of its colour
                // to what is there, and two such layers add half. A sum does not depend on drawing
                // order, so no sorting is needed, but depth writes must be off or a near face
                // would hide those drawn after it.
                BlendCullState saved(this);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                glBlendEquation(GL_FUNC_ADD);
                glDepthMask(GL_FALSE);
                glDepthFunc(GL_LEQUAL);
                glDrawElements(GL_TRIANGLES, faceIndexCount, GL_UNSIGNED_INT, nullptr);
            } else if (alpha == 1.0f) {
                // Only an alpha of exactly 1 comes here; 0.99 already takes the blended path.
                glDrawElements(GL_TRIANGLES, faceIndexCount, GL_UNSIGNED_INT, nullptr);
            } else {
                BlendCullState saved(this);
                glEnable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                glBlendEquation(GL_FUNC_ADD);
                // With alpha 0.25 the result is a quarter of the new fragment and three quarters
                // of what lies behind it, so unlike the x-ray sum this depends on the order of
                // drawing.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Back faces before front faces, so that the near side blends over the far side.
                glCullFace(pass == 2 ? GL_BACK : GL_FRONT);
                glDrawElements(GL_TRIANGLES, faceIndexCount, GL_UNSIGNED_INT, nullptr);
                // A single call has to deliver both halves; in split drawing the front faces wait
                // for pass 2.
                if (pass == 0) {
                    glCullFace(GL_BACK);
                    glDrawElements(GL_TRIANGLES, faceIndexCount, GL_UNSIGNED_INT, nullptr);
                }
            }
            if (texturing) legacy->glDisable(GL_TEXTURE_2D);
        } else {
            program->setUniformValue("xray", 0);
            setPointSize(3.0f);
            glDrawElements(GL_POINTS, faceIndexCount, GL_UNSIGNED_INT, nullptr);
            setPointSize(1.0f);
        }
        faceIndexBuffer.release();
    }

    releaseAttributes(program, false);
    if (textureBound) texture->release(0, QOpenGLTexture::ResetTextureUnit);
    vertexBuffer.release();
}

// Alpha is not consulted, so an object too transparent for draw() still shows its lines while it
// is visible.
void Object3D::drawLines(QOpenGLShaderProgram* program) {
    if (!program || !visible || vertexCount == 0) return;
    VertexArrayScope vao(vertexArray, glContext);
    if (!vertexBuffer.bind()) return;

    program->setUniformValue("clipping", int(clipping));
    // Lines are cut by the clip planes but take no part in cross-sections. Uniforms persist in the
    // program, so the value is set outright.
    program->setUniformValue("crossing", 0);
    program->setUniformValueArray("clipPlanes", clipPlanes[0].data(), 6, 4);
    program->setUniformValueArray("clipActives", clipActives, 6);
    bool texCoords = false, textureBound = false;
    bindAttributes(program, true, texCoords, textureBound);

    if (edgeIndexCount > 0 && edgeIndexBuffer.bind()) {
        program->setUniformValue("lineColor", QVector3D(0.0f, 0.0f, 0.0f));
        glLineWidth(1.0f);
        glDrawElements(GL_LINES, edgeIndexCount, GL_UNSIGNED_INT, nullptr);
        edgeIndexBuffer.release();
    }
    if (borderIndexCount > 0 && borderIndexBuffer.bind()) {
        // Dark grey for border edges, green for feature edges.
        program->setUniformValue("lineColor",
                                 edgeAngle == 0.0f ? QVector3D(0.1f, 0.1f, 0.1f) : QVector3D(0, 1, 0));
        // Some contexts reject widths above 1, so the width is touched only where wide lines are
        // allowed, and set back to 1 afterwards.
        const bool wide = wideLinesAllowed();
        if (wide) glLineWidth(2.0f);
        glDrawElements(GL_LINES, borderIndexCount, GL_UNSIGNED_INT, nullptr);
        if (wide) glLineWidth(1.0f);
        borderIndexBuffer.release();
    }

    releaseAttributes(program, true);
    vertexBuffer.release();
}

// Puts the six planes on the faces of the bounding box, normals outward, all inactive. A point is
// cut where the plane's expression is positive: for x from -2 to 5, plane 0 is {1, 0, 0, -5}, so x
// = 6 gives 1 and is outside, while x = 5 gives 0 and stays.
void Object3D::resetClipPlanes() {
    // Has to come before the corners are read, since the planes are built from them.
    mesh->need_bounding_box(true);
    const point& lo = mesh->bounding_box.min;
    const point& hi = mesh->bounding_box.max;
    const Plane planes[6] = {{1, 0, 0, -hi[0]}, {-1, 0, 0, lo[0]}, {0, 1, 0, -hi[1]},
                             {0, -1, 0, lo[1]}, {0, 0, 1, -hi[2]}, {0, 0, -1, lo[2]}};
    for (int i = 0; i < 6; ++i) {
        // Two copies are kept in step: draw() and drawLines() send clipPlanes to the shader, while
        // isPointUnclipped() tests pickClipPlanes. If they differed, picks would not match the
        // picture.
        clipPlanes[i] = pickClipPlanes[i] = planes[i];
        clipActives[i] = 0;
    }
    clipping = false;
}

// The normal points to the side that is cut away. Normal (0, 0, 1) through (0, 0, 2) stores a last
// term of -2, so z = 3 gives 1 and is clipped. The plane takes effect only once its active flag
// and `clipping` are both on.
void Object3D::setClipPlane(int index, const point& normal, const point& p) {
    if (index < 0 || index > 5) return;
    clipPlanes[index] =
        pickClipPlanes[index] = {normal[0], normal[1], normal[2], -meshkernel::dot(normal, p)};
}

void Object3D::setClipPlaneActive(int index, bool on) {
    if (index < 0 || index > 5) return;
    // Stored as exactly 1 because isPointUnclipped() compares with 1.
    clipActives[index] = on ? 1 : 0;
}

// Sets the slot's axis, plane and colour but not its active flag. The colour's fourth component is
// three times `a`: 0.2 is stored as 0.6.
void Object3D::setCrossSection(int index, int axis, const QColor& colour, float a) {
    if (index < 0 || index > 2 || axis < 0 || axis > 2) return;
    crossAxes[index] = axis;
    // Reads the axis back from crossAxes, so the line above must come first.
    placeCrossPlane(index);
    crossColors[index] = {float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 3.0f * a};
}

// Lays the plane through the mesh frame's origin, square to the chosen frame axis: origin (1, 2,
// 3) with axis (0, 0, 1) gives {0, 0, 1, -3}. Calling it again after the frame has moved brings
// the plane along. The index is not checked here, so the caller must keep it within 0 to 2; a slot
// whose axis is out of range is left as it is.
void Object3D::placeCrossPlane(int index) {
    const int axis = crossAxes[index];
    if (axis < 0 || axis > 2) return;
    const point direction = axis == 0   ? mesh->getFrameAxisX()
                            : axis == 1 ? mesh->getFrameAxisY()
                                        : mesh->getFrameAxisZ();
    const point origin = mesh->getFrameOrigin();
    crossOrigins[index] = origin;
    crossPlanes[index] = {direction[0], direction[1], direction[2], -meshkernel::dot(direction, origin)};
}

// Flags this one plane; draw() sends it beside the object-wide `crossing` switch, which stays
// unchanged here.
void Object3D::setCrossSectionActive(int index, bool on) {
    if (index < 0 || index > 2) return;
    crossActives[index] = on ? 1 : 0;
}
