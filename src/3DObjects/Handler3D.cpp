#include "3DObjects/Handler3D.h"

#include <QColor>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <cmath>

#include "3DObjects/GlyphMatrices.h"
#include "3DObjects/VBOHandler.h"

using meshkernel::point;
using meshkernel::xform;

namespace {

enum class Facing { Unchanged, AcrossAxis, NotAlongAxis, AcrossPlane };

// One row per kind. Axes are numbered 0 X, 1 Y, 2 Z; -1 is none.
struct KindRow {
    int actingAxis;
    int plane[3];  // (u, v, n)
    bool rotation;
    Facing facing;
    float threshold;
};

constexpr KindRow kKinds[17] = {
    {-1, {0, 1, 2}, false, Facing::Unchanged, 0},       // 0 view pan
    {-1, {0, 1, 2}, false, Facing::Unchanged, 0},       // 1 view rotation
    {2, {0, 1, 2}, true, Facing::AcrossAxis, 0.1f},     // 2 rotation about Z
    {0, {1, 2, 0}, true, Facing::AcrossAxis, 0.1f},     // 3 rotation about X
    {1, {2, 0, 1}, true, Facing::AcrossAxis, 0.1f},     // 4 rotation about Y
    {0, {0, 1, 2}, false, Facing::NotAlongAxis, 0.9f},  // 5 along X
    {1, {0, 1, 2}, false, Facing::NotAlongAxis, 0.9f},  // 6 along Y
    {2, {0, 1, 2}, false, Facing::NotAlongAxis, 0.9f},  // 7 along Z
    {0, {1, 2, 0}, true, Facing::AcrossAxis, 0.1f},     // 8 tip
    {1, {2, 0, 1}, true, Facing::AcrossAxis, 0.1f},     // 9 torque
    {2, {0, 1, 2}, true, Facing::AcrossAxis, 0.1f},     // 10 tooth rotation
    {0, {0, 1, 2}, false, Facing::Unchanged, 0},        // 11 lingual-buccal
    {1, {0, 1, 2}, false, Facing::Unchanged, 0},        // 12 mesio-distal
    {2, {0, 1, 2}, false, Facing::Unchanged, 0},        // 13 extrusion
    {2, {0, 1, 2}, false, Facing::AcrossPlane, 0.02f},  // 14 plane XY
    {1, {0, 2, 1}, false, Facing::AcrossPlane, 0.02f},  // 15 plane XZ
    {0, {1, 2, 0}, false, Facing::AcrossPlane, 0.02f},  // 16 plane YZ
};

// A kind outside the table behaves as a view handle: no axis, no arrow, always facing.
const KindRow& rowOf(int kind) {
    return kKinds[kind >= 0 && kind < 17 ? kind : 0];
}

constexpr int kRotationKind = 10;  // the tooth rotation turns about the pivot with a radius of its own

QColor colourOf(const point& c) {
    return QColor(int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 255);
}

point channelsOf(const QColor& c) {
    return point(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

// The hue turned half way round (modulo 359, which the stored colours were made with), saturation and
// lightness kept. A grey has no hue and stays as it is.
point oppositeHue(const point& c) {
    const QColor base = colourOf(c);
    return channelsOf(
        QColor::fromHsl((base.hslHue() + 180) % 359, base.hslSaturation(), base.lightness(), 255));
}

}  // namespace

Handler3D::Handler3D(int kind_, const point& position_, float size_, const point& colour_,
                     const QString& name_, float alpha_)
    : name(name_),
      kind(kind_),
      position(position_),
      colour(colour_),
      highlightColour(oppositeHue(colour_)),
      size(size_),
      radius(size_),
      alpha(alpha_) {}

void Handler3D::setGlyphs(const QList<VBOHandler*>* glyphs) {
    const auto at = [glyphs](int i) { return glyphs && glyphs->size() > i ? glyphs->at(i) : nullptr; };
    primaryGlyph = at(0);
    const bool arrow = kind >= 2 && kind <= 13;
    secondaryGlyph = arrow ? at(2) : nullptr;
}

void Handler3D::setFrame(const point& pivot_, const point& axisX_, const point& axisY_, const point& axisZ_,
                         const point& centre_, float radius_) {
    pivot = pivot_;
    setAxes(axisX_, axisY_, axisZ_);
    centre = centre_;
    radius = radius_;
}

void Handler3D::setPlacement(const point& position_, const point& pivot_, const point& axisX_,
                             const point& axisY_, const point& axisZ_, const point& centre_, float radius_) {
    position = position_;
    setFrame(pivot_, axisX_, axisY_, axisZ_, centre_, radius_);
}

void Handler3D::setAxes(const point& axisX_, const point& axisY_, const point& axisZ_) {
    axisX = axisX_;
    axisY = axisY_;
    axisZ = axisZ_;
}

void Handler3D::setColors(const point& colour_, const point* highlight) {
    colour = colour_;
    if (highlight) highlightColour = *highlight;
}

void Handler3D::setTravelLimit(float v) {
    if (v > 0) travelLimit = v;
}

void Handler3D::setShown(bool v) {
    visible = v && !hidden;
}

void Handler3D::setEnabled(bool e) {
    enabled = e;
    visible = e && !hidden;
}

const point& Handler3D::getRotationCentre() const {
    return kind == kRotationKind ? pivot : centre;
}

float Handler3D::getRadius() const {
    return kind == kRotationKind ? radius : meshkernel::dist(centre, position);
}

bool Handler3D::getKindAxis(point& axis) const {
    const int a = rowOf(kind).actingAxis;
    if (a < 0) return false;
    const point* axes[3] = {&axisX, &axisY, &axisZ};
    axis = *axes[a];
    return true;
}

bool Handler3D::getPlaneAxes(point& u, point& v, point& n) const {
    const KindRow& row = rowOf(kind);
    const point* axes[3] = {&axisX, &axisY, &axisZ};
    u = *axes[row.plane[0]];
    v = *axes[row.plane[1]];
    n = *axes[row.plane[2]];
    return kind >= 2 && kind <= 13;
}

xform Handler3D::getFrame() const {
    const double s = size;
    const xform placement = xform::trans(position[0], position[1], position[2]) * xform::scale(s, s, s);
    point a;
    if (!getKindAxis(a)) return placement;
    if (rowOf(kind).rotation) {
        // The arrow runs along the circle the handle turns on.
        point r = position - pivot;
        if (!(meshkernel::normalize(r) > 0)) r = point(1, 0, 0);
        a = meshkernel::cross(r, a);
    }
    // rotationFromZ works on the direction alone, so axes a transform has scaled still stand the arrow
    // on the right line.
    return placement * glyph::rotationFromZ(a);
}

void Handler3D::transform(const xform& m, bool pointsOnly) {
    centre = m * centre;
    position = m * position;
    pivot = m * pivot;
    if (pointsOnly) return;
    const xform n = meshkernel::normal_xform(m);
    axisX = n * axisX;
    axisY = n * axisY;
    axisZ = n * axisZ;
}

void Handler3D::draw(QOpenGLShaderProgram* program, bool depthPass, double viewScale) {
    if (!visible || !enabled || !program) return;
    const point& c = active ? highlightColour : colour;
    program->setUniformValue("frontColor", QVector3D(c[0], c[1], c[2]));
    // An infinite or negative size would draw nothing sensible; the last usable one stays.
    if (viewScale > 0 && std::isfinite(viewScale)) size = float(0.018 / viewScale);
    const xform frame = getFrame();
    const QMatrix4x4 trf = glyph::toQMatrix(frame);
    const QMatrix4x4 ntrf = glyph::toQMatrix(meshkernel::normal_xform(frame));
    if (primaryGlyph) primaryGlyph->draw(program, trf, ntrf, alpha, depthPass);
    if (!secondaryGlyph) return;
    // The arrow shows the kind, not the selection: it never takes the highlight colour.
    const point arrow = kind <= 4 ? point(0.8f, 0.8f, 0.8f) : channelsOf(colourOf(colour).lighter(150));
    program->setUniformValue("frontColor", QVector3D(arrow[0], arrow[1], arrow[2]));
    secondaryGlyph->draw(program, trf, ntrf, alpha, depthPass);
}

bool Handler3D::updateFacing(const point& viewDirection) {
    const KindRow& row = rowOf(kind);
    point a;
    if (row.facing == Facing::Unchanged || !getKindAxis(a)) return facing;
    const float along = std::fabs(meshkernel::dot(a, viewDirection));
    facing = row.facing == Facing::NotAlongAxis ? along < row.threshold : along > row.threshold;
    return facing;
}
