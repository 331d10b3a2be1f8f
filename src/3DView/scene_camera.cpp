// The orthographic camera: mouse and 3-D mouse rotation, pan and zoom, fitting, view angles and
// directions, resizing, and the queries that picking and handles use (ray, projection, scale factor, view
// direction).
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "3DView/customopenglscene.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/measurelegend.h"
#include "3DView/overlays/overlaylogframe.h"
#include "3DView/overlays/toolbaronscene.h"
#include "3DView/scene_elements.h"
#include "settings/spacemousesettings.h"

using meshkernel::point;

namespace {

// Row-major 3 x 3 rotation in double precision.
struct Rotation {
    double m[3][3];

    // Builds Rz(a) Ry(b) Rz(g) for column vectors, so the g turn acts first. buildFrameMatrices
    // stacks its rotate calls in the same order; changing one without the other would make picking
    // disagree with the picture.
    static Rotation fromAngles(double a, double b, double g) {
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const double cg = std::cos(g), sg = std::sin(g);
        return {{{ca * cb * cg - sa * sg, -ca * cb * sg - sa * cg, ca * sb},
                 {sa * cb * cg + ca * sg, -sa * cb * sg + ca * cg, sa * sb},
                 {-sb * cg, sb * sg, cb}}};
    }

    // The right operand acts first: turn * R applies R and then turns the result about the eye
    // axes.
    Rotation operator*(const Rotation& o) const {
        Rotation r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }

    void apply(const double in[3], double out[3]) const {
        for (int i = 0; i < 3; ++i)
            out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    }
    // The transpose of a rotation is its inverse, so this takes eye directions back to model axes.
    void applyTransposed(const double in[3], double out[3]) const {
        for (int i = 0; i < 3; ++i)
            out[i] = m[0][i] * in[0] + m[1][i] * in[1] + m[2][i] * in[2];
    }

    // A turn by angle about the coordinate axis (0 x, 1 y, 2 z).
    static Rotation aboutAxis(int axis, double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        // Cyclic successors keep the turn right-handed for every axis: for axis 1 they are i = 2
        // and j = 0, which puts -s at m[2][0] and s at m[0][2].
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        Rotation r{};
        r.m[axis][axis] = 1.0;
        r.m[i][i] = r.m[j][j] = c;
        r.m[i][j] = -s;
        r.m[j][i] = s;
        return r;
    }

    // Euler angles about z, y, z with alpha in [0, pi]; beta takes the sign that goes with it. The 3-D
    // mouse reads its angles back this way.
    void toAnglesAlphaUpper(double& a, double& b, double& g) const {
        a = std::atan2(m[1][2], m[0][2]);
        b = std::atan2(std::sqrt(m[0][2] * m[0][2] + m[1][2] * m[1][2]), m[2][2]);
        // Adding pi to alpha and negating beta leaves the third column as it was, because both
        // sines change sign and their product does not.
        if (a < 0) {
            a += std::numbers::pi;
            b = -b;
        }
        // Uses the alpha settled above. When beta is 0 and the third column says nothing about
        // alpha, gamma still takes up the rest of the z turn, so the angles rebuild the same
        // matrix.
        const double ca = std::cos(a), sa = std::sin(a);
        g = std::atan2(ca * m[1][0] - sa * m[0][0], ca * m[1][1] - sa * m[0][1]);
    }

    // Euler angles about z, y, z with beta in [0, pi].
    void toAngles(double& a, double& b, double& g) const {
        // Rounding in the products can leave m[2][2] slightly beyond 1, where acos would return
        // NaN and spoil the camera for good.
        const double m22 = std::clamp(m[2][2], -1.0, 1.0);
        b = std::acos(m22);
        const double s = std::sqrt(1.0 - m22 * m22);
        if (s > 1e-5) {
            a = std::atan2(m[1][2] / s, m[0][2] / s);
            g = std::atan2(m[2][1] / s, -m[2][0] / s);
        } else {
            // With beta at 0 or pi, alpha and gamma turn about the same line and only their
            // combination is defined. Gamma is set to 0 and alpha carries it all; at beta = pi the
            // first column is (-cos a, -sin a, 0), hence the minus signs.
            g = 0.0;
            a = m22 > 0 ? std::atan2(m[1][0], m[0][0]) : std::atan2(-m[1][0], -m[0][0]);
        }
    }
};

// A trackball point: inside the unit circle lifted onto the sphere, outside it pulled onto the rim.
void lift(double s, double t, double p[3]) {
    // For example (0.6, 0) lifts to (0.6, 0, 0.8), while (3, 4) lies outside and becomes (0.6,
    // 0.8, 0). Both results have length 1, which rotationBetween relies on.
    const double d2 = s * s + t * t;
    if (d2 < 1.0) {
        p[0] = s, p[1] = t, p[2] = std::sqrt(1.0 - d2);
        return;
    }
    const double d = std::sqrt(d2);
    p[0] = s / d, p[1] = t / d, p[2] = 0.0;
}

// The rotation taking the unit vector p0 to p1 about their normal. Opposite points on the rim have no
// such axis; a half turn about the eye z axis is the rim motion that reaches them.
Rotation rotationBetween(const double p0[3], const double p1[3]) {
    const double c = p0[0] * p1[0] + p0[1] * p1[1] + p0[2] * p1[2];
    const double w[3] = {p0[1] * p1[2] - p0[2] * p1[1], p0[2] * p1[0] - p0[0] * p1[2],
                         p0[0] * p1[1] - p0[1] * p1[0]};
    if (1.0 + c < 1e-12) return {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    // The matrix is built from the cosine c and the cross product w without any inverse
    // trigonometry. From (0, 0, 1) to (1, 0, 0), c is 0, w is (0, 1, 0) and k is 1, and the third
    // column comes out as (1, 0, 0). Equal points give the identity.
    const double k = 1.0 / (1.0 + c);
    return {{{c + k * w[0] * w[0], -w[2] + k * w[0] * w[1], w[1] + k * w[0] * w[2]},
             {w[2] + k * w[1] * w[0], c + k * w[1] * w[1], -w[0] + k * w[1] * w[2]},
             {-w[1] + k * w[2] * w[0], w[0] + k * w[2] * w[1], c + k * w[2] * w[2]}}};
}

}  // namespace

// Maps scene pixels to the units of the orthographic bounds, with y turned to point up. In an 800
// x 600 scene the bounds are 1.333 and 1, so pixel (600, 150) becomes (0.667, 0.5). On an empty
// scene rectangle it returns false and leaves s and t untouched.
bool CustomOpenGLScene::screenToOrtho(const QPoint& position, double& s, double& t) const {
    const double w = sceneRect().width(), h = sceneRect().height();
    if (w <= 0 || h <= 0) return false;
    s = orthoBounds[1] * (2.0 * position.x() / w - 1.0);
    t = orthoBounds[3] * (2.0 * (h - position.y()) / h - 1.0);
    return true;
}

// The frame places p at scale * (R p + shift), so shift = -R c brings c to the middle of the view
// at any scale. The result holds only for the current angles: set those first, and call this again
// after changing them.
void CustomOpenGLScene::centreShiftOn(const point& c) {
    const double cd[3] = {c[0], c[1], c[2]};
    double rc[3];
    Rotation::fromAngles(alpha, beta, gamma).apply(cd, rc);
    for (int i = 0; i < 3; ++i)
        shift[i] = -double(float(rc[i]));
}

double CustomOpenGLScene::fitScale(float extent) const {
    const double m = std::max(extent / (2.0 * orthoBounds[1]), extent / (2.0 * orthoBounds[3]));
    return std::abs(m) < 2.220446049250313e-16 ? 0.8 : 0.8 / m;
}

// --- mouse ---

void CustomOpenGLScene::rotateByMouse(const QPoint& position) {
    double s0, t0, s1, t1;
    if (!screenToOrtho(lastMousePos, s0, t0) || !screenToOrtho(position, s1, t1)) return;
    double p0[3], p1[3];
    lift(s0, t0, p0);
    lift(s1, t1, p1);
    const Rotation turn = rotationBetween(p0, p1);
    const Rotation rotation = turn * Rotation::fromAngles(alpha, beta, gamma);
    // Turning shift together with the rotation makes the model pivot about the middle of the view,
    // even after a pan: turn * (R p + shift) = (turn * R) p + turn * shift.
    double turned[3];
    turn.apply(shift, turned);
    std::copy(turned, turned + 3, shift);

    // Farther objects first, seen along the eye direction of the angles before this turn.
    point towardsViewer(float(-std::sin(beta) * std::cos(gamma)), float(std::sin(beta) * std::sin(gamma)),
                        float(std::cos(beta)));
    meshkernel::normalize(towardsViewer);  // a zero vector becomes (1, 0, 0)
    rotation.toAngles(alpha, beta, gamma);
    auto key = [&towardsViewer](Object3D* object) {
        point c;
        float r = 0;
        object->getBoundingSphere(c, r);
        // The depth of the sphere's nearest point, not of its centre: a centre at 2 with radius 5
        // gives 7 and sorts after a centre at 4 with radius 1, which gives 5.
        return meshkernel::dot(towardsViewer, c) + r;
    };
    // This reorders objects3D itself, and drawObjects walks the list in that order. Positions in
    // the list therefore do not survive a mouse rotation.
    std::sort(objects3D.begin(), objects3D.end(),
              [&key](Object3D* a, Object3D* b) { return key(a) < key(b); });
    cameraChanged();
}

void CustomOpenGLScene::panByMouse(const QPoint& position) {
    double sa, ta, sb, tb;
    if (!screenToOrtho(lastMousePos, sa, ta) || !screenToOrtho(position, sb, tb)) return;
    // shift is added before scaling, so the drag is divided by scale to keep the model under the
    // cursor: at scale 2 a drag of 0.1 changes shift by 0.05.
    shift[0] += (sb - sa) / scale;
    shift[1] += (tb - ta) / scale;
    cameraChanged();
}

void CustomOpenGLScene::zoomByMouse(const QPoint& position) {
    const double h = sceneRect().height();
    if (h <= 0) return;
    const int d = std::abs(position.y() - lastMousePos.y());
    // The factor is at least 1, so the scale cannot reach 0 or change sign. Moving down 60 pixels
    // in a 600 pixel high scene enlarges by 1.2, and moving up 60 pixels undoes it.
    const double f = 1.0 + float(2 * d) / h;
    if (position.y() < lastMousePos.y())
        scale /= f;
    else
        scale *= f;
    cameraChanged();
}

// A wheelSpeed of 5 gives 1.08 per step, and 0 still gives 1.03.
float CustomOpenGLScene::wheelZoomFactor() const {
    return float(wheelSpeed) / 10.0f * 0.1f + 1.03f;
}

// Only the sign of delta matters, not its size: each call is one step.
void CustomOpenGLScene::zoomByWheel(int delta) {
    const float f = wheelZoomFactor();
    if (delta > 0)
        scale *= f;
    else
        scale /= f;
    cameraChanged();
}

// --- 3-D mouse ---

namespace {

// The turn is in radians, so 1000 counts make 0.4, about 23 degrees. The zoom count adds to a
// factor of 1, and the pan count is in view units, divided by the scale before it enters shift.
constexpr double SpaceMouseTurnPerCount = 0.0004;
constexpr double SpaceMouseZoomPerCount = 0.0001;
constexpr double SpaceMousePanPerCount = 0.0003;
// Speeds from an edited settings file can push the zoom factor to or below 0, which would flip or lose the
// view: such a step shrinks the view as far as this instead.
constexpr double SmallestSpaceMouseZoom = 0.01;

}  // namespace

void CustomOpenGLScene::onMotion(const SpaceMouseMotion& motion) {
    // Queued, so the camera changes from the event loop of the scene's thread and not inside the
    // caller. The motion is captured by value because the reference may be gone by then, and Qt
    // drops the call if the scene is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, motion] { applySpaceMouseMotion(motion); }, Qt::QueuedConnection);
}

void CustomOpenGLScene::onButtonFunction(const int& function) {
    QMetaObject::invokeMethod(
        this, [this, f = function] { applySpaceMouseFunction(f); }, Qt::QueuedConnection);
}

void CustomOpenGLScene::applySpaceMouseMotion(const SpaceMouseMotion& m) {
    // Device y and z rotations exchange places, and the y turn runs the other way.
    const Rotation turn = Rotation::aboutAxis(0, SpaceMouseTurnPerCount * m.rx) *
                          Rotation::aboutAxis(1, -SpaceMouseTurnPerCount * m.rz) *
                          Rotation::aboutAxis(2, SpaceMouseTurnPerCount * m.ry);
    (turn * Rotation::fromAngles(alpha, beta, gamma)).toAnglesAlphaUpper(alpha, beta, gamma);
    // The zoom comes before the pan because the pan divides by the new scale, which keeps its
    // on-screen speed the same at every zoom. A tz of 350 gives a factor of 1.035.
    scale *= std::max(1.0 + m.tz * SpaceMouseZoomPerCount, SmallestSpaceMouseZoom);
    shift[0] += m.tx * SpaceMousePanPerCount / scale;
    shift[1] -= m.ty * SpaceMousePanPerCount / scale;
    cameraChanged();
}

void CustomOpenGLScene::applySpaceMouseFunction(int function) {
    switch (function) {
        case SpaceMouseSettings::ShowPreferences:
            emit showSpaceMouseDialog();
            break;
        case SpaceMouseSettings::FitView:
            fitView(false);
            break;
        case SpaceMouseSettings::PreviousStep:
            emit goPrevious();
            break;
        case SpaceMouseSettings::NextStep:
            emit goNext();
            break;
        default:
            break;
    }
}

// --- fitting and placing ---

void CustomOpenGLScene::fitView(bool keepScale) {
    // Must come first: the shift below is computed from rotationCenter. The scale uses the full
    // diameter, so the model still fits after it is turned.
    updateRotationCenter();
    centreShiftOn(rotationCenter);
    if (!keepScale) scale = fitScale(2.0f * boundingRadius);
    cameraChanged();
}

void CustomOpenGLScene::fitAllView(bool resetdirection) {
    // The angles are reset before fitView, since centring uses them.
    if (resetdirection) alpha = beta = gamma = 0.0;
    fitView(false);
}

void CustomOpenGLScene::fitViewObject(Object3D* object, bool bNoScale) {
    if (!object || !object->isVisible()) return;
    point min(1e38f, 1e38f, 1e38f), max(-1e38f, -1e38f, -1e38f);
    object->expandBoundingBox(min, max);
    const point centre = (min + max) * 0.5f;
    float radius = 1.0f;
    object->expandBoundingRadius(centre, radius);
    centreShiftOn(rotationCenter);
    if (!bNoScale) scale = fitScale(2.0f * radius);
    cameraChanged();
}

// The corners may come in either order, as only their midpoint and distance are used. Fitting the
// diagonal keeps the box in view at any angle. The midpoint also becomes the new rotationCenter,
// which later calls of setViewAngles centre on.
void CustomOpenGLScene::fitViewToBox(const point& corner1, const point& corner2, bool keepScale) {
    rotationCenter = (corner1 + corner2) * 0.5f;
    centreShiftOn(rotationCenter);
    if (!keepScale) scale = fitScale(meshkernel::dist(corner1, corner2));
    cameraChanged();
}

void CustomOpenGLScene::centerViewOn(const point& p) {
    rotationCenter = p;
    centreShiftOn(p);
    cameraChanged();
}

// Recentres after setting the angles, so an earlier pan is lost; setRotation is the way to restore
// angles and shift together.
void CustomOpenGLScene::setViewAngles(double a, double b, double g) {
    alpha = a;
    beta = b;
    gamma = g;
    centreShiftOn(rotationCenter);
    cameraChanged();
}

// a, b and d are the columns of the wanted rotation, the eye-space images of the model's x, y and
// z axes. The steps are those of toAnglesAlphaUpper: d = (0, -1, 0) first gives -pi/2 and pi/2,
// then alpha pi/2 and beta -pi/2. The length of d does not matter, but a and b must be equally
// long.
void CustomOpenGLScene::setViewDirection(const point& a, const point& b, const point& d) {
    float al = std::atan2(d[1], d[0]);
    float be = std::atan2(std::sqrt(d[0] * d[0] + d[1] * d[1]), d[2]);
    if (al < 0) {
        al += float(std::numbers::pi);
        be = -be;
    }
    const float ga =
        std::atan2(a[1] * std::cos(al) - a[0] * std::sin(al), b[1] * std::cos(al) - b[0] * std::sin(al));
    setViewAngles(al, be, ga);
}

void CustomOpenGLScene::setRotationCenter(double x, double y, double z) {
    centerViewOn(point(float(x), float(y), float(z)));
}

void CustomOpenGLScene::setRotation(double a, double b, double g, double xs, double ys, double zs) {
    // An exact comparison, so handing the view its own state back ends here without a
    // cameraChanged.
    if (a == alpha && b == beta && g == gamma && xs == shift[0] && ys == shift[1] && zs == shift[2]) return;
    alpha = a;
    beta = b;
    gamma = g;
    shift[0] = xs;
    shift[1] = ys;
    shift[2] = zs;
    cameraChanged();
}

void CustomOpenGLScene::setShift(double xs, double ys, double zs) {
    if (xs == shift[0] && ys == shift[1] && zs == shift[2]) return;
    shift[0] = xs;
    shift[1] = ys;
    shift[2] = zs;
    cameraChanged();
}

void CustomOpenGLScene::setZoomIn(float factor) {
    scale = factor * scale;
    cameraChanged();
}

void CustomOpenGLScene::setZoomOut(float factor) {
    scale = scale / factor;
    cameraChanged();
}

void CustomOpenGLScene::resizeView(int w, int h) {
    viewportWidth = float(w);
    viewportHeight = float(h);
    lightHandle->setPos(w / 2.0, h / 3.0);

    // The shorter side spans -1 to 1 and the longer one grows with the aspect ratio, so nothing is
    // stretched: 800 x 600 gives 1.333 by 1, and 600 x 800 gives 1 by 1.333. A square view, or one
    // with a zero side, keeps 1 by 1 and avoids the division.
    const float bounds[6] = {-1, 1, -1, 1, -1000, 1000};
    std::copy(bounds, bounds + 6, orthoBounds);
    if (w > h && h > 0) {
        orthoBounds[0] = -float(w) / float(h);
        orthoBounds[1] = float(w) / float(h);
    } else if (w > 0 && h > w) {
        orthoBounds[2] = -float(h) / float(w);
        orthoBounds[3] = float(h) / float(w);
    }
    // ortho multiplies onto the matrix it finds, so without the reset each resize would add to the
    // last.
    projectionMatrix.setToIdentity();
    projectionMatrix.ortho(orthoBounds[0], orthoBounds[1], orthoBounds[2], orthoBounds[3], orthoBounds[4],
                           orthoBounds[5]);

    const qreal logHeight = logFrameProxy->preferredHeight();
    logFrameProxy->setGeometry(QRectF(0, 0, w, logHeight));
    logFrameProxy->setPos(0, h - logHeight);
    bondingFormProxy->setPos(w - bondingForm->width() - 10, 0);
    measureLegend->setSize(int(30 * uiScale), int(0.8 * h));
    measureLegend->setPos(30 * uiScale + 15, (h - logFrame->height() - 15) * 0.5);
    helpProxy->setPos(w - helpProxy->widget()->width() - 10, 10);
    toolBar->setPos(w / 2.0, 40);
}

// --- queries ---

void CustomOpenGLScene::screenToRay(const QPoint& position, point& origin, point& direction) const {
    // The zeros stand if the scene rectangle is empty; the ray then runs through the middle of the
    // view.
    double s = 0, t = 0;
    screenToOrtho(position, s, t);
    const Rotation rotation = Rotation::fromAngles(alpha, beta, gamma);
    // Start in front of the sphere around everything visible, wherever pans and turns have moved it: a
    // fixed depth in front of the eye origin lies inside the model once it has been panned off centre
    // and turned, and the ray would then meet back faces first.
    point centre;
    float radius = 1.0f;
    sceneBounds(centre, radius);
    const double cd[3] = {centre[0], centre[1], centre[2]};
    double viewCentre[3];
    rotation.apply(cd, viewCentre);
    const double depth = viewCentre[2] + shift[2] + 2.0 * radius;
    // Undoes scale and shift in eye axes. The shift[2] added to depth cancels here, so the start
    // lies two radii in front of the sphere's centre: with the centre at 5 and radius 10 it is at
    // 25, and the sphere begins at 15.
    const double eye[3] = {s / scale - shift[0], t / scale - shift[1], depth - shift[2]};
    double o[3];
    rotation.applyTransposed(eye, o);
    origin = point(float(o[0]), float(o[1]), float(o[2]));

    // The projection is orthographic, so every pixel has this same direction and only the origin
    // differs.
    const double back[3] = {0, 0, -1};
    double d[3];
    rotation.applyTransposed(back, d);
    direction = point(float(d[0]), float(d[1]), float(d[2]));
    meshkernel::normalize(direction);
}

void CustomOpenGLScene::getPickRay(const QPoint& position, point& origin, point& direction) const {
    screenToRay(position, origin, direction);
}

point CustomOpenGLScene::projectToScreen(const point& p) const {
    // Uses the matrix as buildFrameMatrices last left it; a camera change since then is not in the
    // result.
    const QVector3D n = mvpMatrix.map(QVector3D(p[0], p[1], p[2]));
    return point((n.x() + 1.0f) * viewportWidth * 0.5f, (1.0f - n.y()) * viewportHeight * 0.5f, 0.0f);
}

float CustomOpenGLScene::getScaleFactor(int mode) const {
    if (mode == 1) return float(scale);
    // A step of 10 pixels at the viewport centre is 20 right / (W scale) model units.
    const double step = 20.0 * orthoBounds[1] / (viewportWidth * scale);
    if (mode == 0) return float(10.0 / step);
    // The scale cancels out, so this value depends on the viewport alone. At 800 x 600 and scale
    // 0.05, step is 0.667: mode 0 returns 15 pixels per model unit, and this line returns 6.
    return float(0.2 / step / scale);
}

// Points from the viewer into the scene, in model axes and with length 1: the negated third row of
// the rotation.
point CustomOpenGLScene::getViewDirection() const {
    return point(float(std::cos(gamma) * std::sin(beta)), float(-std::sin(beta) * std::sin(gamma)),
                 float(-std::cos(beta)));
}

point CustomOpenGLScene::pointOnViewAxis(const point& p, float offset) const {
    const QRectF rect = sceneRect();
    point o, d;
    screenToRay(QPoint(int(rect.width()) / 2, int(rect.height()) / 2), o, d);
    // Drops p onto the ray through the middle of the view, then moves offset model units back
    // towards the viewer. The dot product is a distance only because screenToRay normalizes d.
    const float t = meshkernel::dot(p - o, d) - offset;
    return o + d * t;
}
