/*
 * Paints a label's image on the CPU and keeps it as one OpenGL texture, which draw puts on the
 * shared quad. Rendered text and given pictures alike pass through install, the one place that
 * creates a texture. Creating and freeing happen inside a ViewContextScope, whereas draw relies on
 * a context that is already current. A label lacking its glyph or texture remains a valid object
 * that draw skips.
 */
#include "3DObjects/Label3D.h"

#include <easylogging++.h>

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QVector2D>
#include <QVector3D>

#include "3DObjects/VBOHandler.h"
#include "3DObjects/ViewContextScope.h"

QImage renderLabelImage(const QString& text, const QColor& textColour, const QColor& fillColour) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() + 10);
    // The bounding rectangle sits on the text's baseline, so its top is negative: moved to the image's
    // origin, the box and the text land inside the image instead of being cut at its top left.
    QRect r = QFontMetrics(font).boundingRect(text).adjusted(-15, -5, 15, 5);
    r.moveTopLeft(QPoint(0, 0));

    QImage image(r.width(), r.height(), QImage::Format_RGBA8888);
    // A new QImage holds undefined pixels; zero makes the area outside the box transparent.
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // The pen is 2 wide and centred on the path, so the inset of 1 keeps the whole outline inside
    // the image.
    path.addRoundedRect(QRectF(r.adjusted(1, 1, -1, -1)), 7, 7, Qt::AbsoluteSize);
    const QPen pen(QBrush(textColour, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.fillPath(path, QBrush(fillColour, Qt::SolidPattern));
    painter.strokePath(path, pen);
    painter.setPen(pen);
    painter.setFont(font);
    painter.drawText(r, Qt::AlignCenter, text);
    painter.end();
    return image;
}

Label3D::Label3D(const meshkernel::point& position_, const QString& text_, const QString& name_,
                 const QColor& textColour, const QColor& fillColour, VBOHandler* glyph_, QOpenGLWidget* view_)
    : fillColor(fillColour),
      name(name_),
      glyph(glyph_),
      text(text_),
      position(position_),
      textColor(textColour),
      view(view_) {
    if (!glyph) LOG(INFO) << "Label3D " << name.toStdString() << ": no quad glyph, the label will not draw";
    renderText();
}

Label3D::Label3D(const meshkernel::point& position_, QImage image, const QString& name_, VBOHandler* glyph_,
                 QOpenGLWidget* view_)
    : fillColor(Qt::transparent),
      name(name_),
      glyph(glyph_),
      position(position_),
      textColor(Qt::white),
      view(view_) {
    if (!glyph) LOG(INFO) << "Label3D " << name.toStdString() << ": no quad glyph, the label will not draw";
    setImage(image);
}

Label3D::~Label3D() {
    // Count 0 already stands for one holder, hence the 1 added in the message.
    if (refCount > 0) qDebug() << "ERROR: Label " << name << "still have" << refCount + 1 << "references";
    if (!texture) return;
    const ViewContextScope scope(view);
    texture->destroy();
    delete texture;
}

void Label3D::renderText() {
    install(renderLabelImage(text, textColor, fillColor));
    picture = false;
}

// A null image also counts as a picture, so a later setFillColor does not bring text back.
void Label3D::setImage(const QImage& image) {
    install(image);
    picture = true;
}

void Label3D::setFillColor(const QColor& c) {
    fillColor = c;
    // Rendering the text again would replace a picture with the empty box of its empty text.
    if (!picture) renderText();
}

// The size is recorded first, so it is known even when no texture can be made. The old texture
// goes before either early return: after a null image or a missing context the label has none,
// rather than an outdated one.
void Label3D::install(const QImage& image) {
    imageRect = image.rect();
    const ViewContextScope scope(view);
    if (texture) {
        texture->release();
        texture->destroy();
        delete texture;
        texture = nullptr;
    }
    if (image.isNull()) return;
    if (!scope.context()) {
        LOG(INFO) << "Label3D " << name.toStdString() << ": no OpenGL context, image not installed";
        return;
    }
    // Image rows run top down, texture rows bottom up.
    texture = new QOpenGLTexture(image.mirrored(false, true));
    // Linear without mipmaps is enough, as the image is shown at its own pixel size.
    texture->setMinificationFilter(QOpenGLTexture::Linear);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
}

unsigned int Label3D::textureId() const {
    return texture ? texture->textureId() : 0;
}

void Label3D::draw(QOpenGLShaderProgram* program, float viewportWidth, float viewportHeight) {
    // An empty viewport shows nothing, and dividing by its size would only make infinite corners.
    if (!visible || !program || !glyph || !texture || !(viewportWidth > 0) || !(viewportHeight > 0)) return;
    QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
    const int location = glyph->bindPositions(program);
    // The label program's sampler is left at its default, unit 0.
    texture->bind(0);
    program->setUniformValue("label_pos", QVector3D(position[0], position[1], position[2]));
    // An image 200 pixels wide in a viewport of 800 gives 0.25, which keeps the label's pixel size
    // constant whatever the viewport's.
    program->setUniformValue("label_size", QVector2D(float(imageRect.width()) / viewportWidth,
                                                     float(imageRect.height()) / viewportHeight));
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f->glEnable(GL_BLEND);
    f->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Blending is switched off again for whatever is drawn next, but the blend function stays as
    // set here.
    f->glDisable(GL_BLEND);
    texture->release(0);
    glyph->releasePositions(program, location);
}
