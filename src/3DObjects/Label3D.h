// A text or picture tag pinned to a 3-D point and drawn facing the viewer at a constant pixel size. The
// text is rendered once on the CPU (renderLabelImage) into a box with curved corners, an outline and
// centred text; the image becomes a texture, and each frame the label draws the view's shared quad glyph
// with it at the projected anchor.
//
// The view is given to both constructors: the texture is created, replaced and freed with the view's
// OpenGL context made current (the previously current context comes back afterwards). A label made
// before the view has a context keeps its image size but has no texture and draws nothing until an
// image is installed again with one. draw() runs in the scene's labels pass with the context current and
// the label program bound.
//
// Reference count: a new label has count 0, standing for its one holder, the scene's label list;
// retain() adds a holder, release() deletes the label when the count is 0 and otherwise lowers it. A
// label deleted while still retained says so on Qt's debug stream and is deleted all the same.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;
class QOpenGLWidget;
class VBOHandler;

// The label box for a text: the text's bounding rectangle in the application font enlarged by 10 points,
// grown by 15 pixels left and right and 5 top and bottom; transparent outside a rounded rectangle filled
// with fillColour and outlined in textColour, with the text centred in textColour. An empty text gives
// the 30 x 10 box alone.
QImage renderLabelImage(const QString& text, const QColor& textColour, const QColor& fillColour);

class Label3D : public RefCounted<Label3D> {
public:
    // glyph: the view's quad (kind 3), not owned.
    Label3D(const meshkernel::point& position, const QString& text, const QString& name,
            const QColor& textColour, const QColor& fillColour, VBOHandler* glyph, QOpenGLWidget* view);
    // A picture label: no text, a transparent fill and a white text colour.
    Label3D(const meshkernel::point& position, QImage image, const QString& name, VBOHandler* glyph,
            QOpenGLWidget* view);
    virtual ~Label3D();
    Label3D(const Label3D&) = delete;
    Label3D& operator=(const Label3D&) = delete;

    // Renders the text into a new image and installs it.
    void renderText();
    // Installs a picture as the texture; a null image leaves the label without one.
    void setImage(const QImage& image);
    // A text label renders again in the new colour; a picture label keeps its picture.
    void setFillColor(const QColor& c);

    // Nothing when hidden. Sets "label_pos" and "label_size" (the image size as a fraction of the
    // viewport, in pixels) and draws the textured quad blended over what is there.
    void draw(QOpenGLShaderProgram* program, float viewportWidth, float viewportHeight);

    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    const QString& getText() const { return text; }
    const meshkernel::point& getPosition() const { return position; }
    // Moves the label; its picture stays.
    void setPosition(const meshkernel::point& p) { position = p; }
    // The size of the installed image; only its width and height mean anything.
    const QRect& getImageRect() const { return imageRect; }
    // The texture's OpenGL name, 0 without one.
    unsigned int textureId() const;

    // Background of the box; read directly by the scene.
    QColor fillColor;
    // Unique among the scene's labels.
    QString name;

private:
    void install(const QImage& image);

    VBOHandler* glyph;
    QOpenGLTexture* texture = nullptr;
    QString text;
    meshkernel::point position;
    QRect imageRect;
    QColor textColor;
    bool visible = true;
    // The texture holds a given picture rather than the rendered text.
    bool picture = false;
    QPointer<QOpenGLWidget> view;
};
