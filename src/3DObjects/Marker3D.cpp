#include "3DObjects/Marker3D.h"

#include <QMatrix4x4>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <cmath>

#include "3DObjects/GlyphMatrices.h"
#include "3DObjects/VBOHandler.h"
#include "MeshKernel/XForm.h"

namespace {

meshkernel::xform transposed(const meshkernel::xform& m) {
    meshkernel::xform t;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            t(row, col) = m(col, row);
    return t;
}

}  // namespace

Marker3D::Marker3D(const meshkernel::point& position_, float radius_, const meshkernel::point& colour_,
                   const QString& name_, float alpha_)
    : name(name_), position(position_), colour(colour_), radius(radius_), alpha(alpha_) {}

void Marker3D::setGlyph(const QList<VBOHandler*>* glyphs) {
    glyph = glyphs && !glyphs->isEmpty() ? glyphs->first() : nullptr;
}

QColor Marker3D::getColor() const {
    return QColor(int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255), 255);
}

void Marker3D::setColor(const QColor& c) {
    colour = meshkernel::point(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

void Marker3D::setPersistent(bool p) {
    persistent = p;
    if (p) small = true;
}

void Marker3D::draw(QOpenGLShaderProgram* program, bool depthPass, double viewScale) {
    // The radius test comes first: a marker of radius 0 stays invisible even with a fixed screen size.
    if (!visible || radius == 0.0f || !program) return;
    const meshkernel::point& c = highlighted ? highlightColour : colour;
    program->setUniformValue("frontColor", QVector3D(c[0], c[1], c[2]));
    // A scale of 0, below 0 or not a number has no size to follow; the radius kept from the last usable
    // one is better than an infinite or negative one that would also be written to project files.
    if (fixedScreenSize && viewScale > 0 && std::isfinite(viewScale)) {
        const double s = small ? double(0.01f) : double(0.02f);
        radius = float(s / viewScale);
    }
    const double r = radius;
    const meshkernel::xform model =
        meshkernel::xform::trans(position[0], position[1], position[2]) * meshkernel::xform::scale(r, r, r);
    // invert_xform answers the identity for a singular matrix, whose transpose is the identity too.
    const meshkernel::xform normal = transposed(meshkernel::invert_xform(model));
    if (glyph) glyph->draw(program, glyph::toQMatrix(model), glyph::toQMatrix(normal), alpha, depthPass);
}
