/*
 * Lays a text as a coloured mesh along support bar 1 and reports how that went. build drives the
 * work: shownText gives the string to mesh, placeOnDefinition or placeOnCurve reads a centre,
 * direction and length off the bar, placement turns these into a transform, and fits decides
 * colour and outcome. The geometry functions keep no state. The scene is the store: the object's
 * name carries the text as typed, without the warning sign, and currentText reads it back from
 * there.
 */
#include "Commands/expander/frameworklabel.h"

#include <easylogging++.h>
#include <QColor>
#include <QCoreApplication>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "Commands/wizard.h"
#include "MeshKernel/filter.h"

using meshkernel::BoundingBox;
using meshkernel::Mesh;
using meshkernel::point;

namespace frameworklabel {

namespace {

const QColor kFitColour(100, 100, 100);
const QColor kTooLongColour(202, 53, 83);

// A zero vector has no direction; dividing by its length would put NaN into the transform, so the
// fallback is returned unscaled.
point normalisedOr(point v, const point& fallback) {
    const float length = meshkernel::len(v);
    return length > 0.0f ? v / length : fallback;
}

QString tr(const char* text) {
    return QCoreApplication::translate("CmdMakeOrthoFrame", text);
}

}  // namespace

// With 8 vertices n is 4 and the bar runs between v[3] and v[4]; with 2 it runs between v[0] and
// v[1].
std::optional<Place> placeOnDefinition(const std::vector<point>& v) {
    if (v.size() < 2) return std::nullopt;
    const size_t n = v.size() / 2;
    const point& a = v[n - 1];
    const point& b = v[n];
    return Place{(a + b) * 0.5f, a - b, meshkernel::dist(a, b)};
}

// Three points are the least that give the middle one a neighbour on both sides: m is 1, the
// direction p[0] - p[2]. The length is the straight distance between the ends, not the length
// along the curve.
std::optional<Place> placeOnCurve(const std::vector<point>& p) {
    if (p.size() < 3) return std::nullopt;
    const size_t m = p.size() / 2;
    return Place{p[m], p[m - 1] - p[m + 1], meshkernel::dist(p.front(), p.back())};
}

// The comparison is strict: on a bar of 30 a text 25 wide does not fit, one of 24.9 does.
bool fits(const BoundingBox& box, float length) {
    const float width = box.valid ? box.size()[0] : 0.0f;
    return width < length - kMargin;
}

meshkernel::xform placement(const BoundingBox& box, const Place& place, bool upperArch) {
    point d = normalisedOr(place.direction, point(1, 0, 0));
    // Either way along the bar reads the same: the text never runs towards -x before the arch decides.
    if (d[0] < 0.0f) d = -d;
    // The double cross product leaves the part of +z at right angles to d: d = (0.6, 0, 0.8) gives
    // up = (-0.8, 0, 0.6). It is zero for a vertical bar, hence the fallback. The sign of d does
    // not change it, so the arch turns the text round without turning it upside down.
    const point up = normalisedOr(meshkernel::cross(meshkernel::cross(d, point(0, 0, 1)), d), point(1, 0, 0));
    const point along = upperArch ? -d : d;
    const point origin = box.valid ? box.center() : point(0, 0, 0);
    return meshkernel::frameToFrameXform(origin, point(1, 0, 0), point(0, 0, 1), place.centre - up * kDrop,
                                         along, up);
}

QString shownText(const QString& text, bool checksDisabled) {
    return checksDisabled ? text + QChar(kWarningSign) : text;
}

// build does not ask this itself; a caller that takes typed text has to.
bool acceptable(const QString& text) {
    return !text.contains(QLatin1Char('_'));
}

QString currentText(const CustomOpenGLScene& scene) {
    const Object3D* label = scene.getFirstObject3DContaining(kPrefix);
    if (!label) return {};
    const qsizetype at = label->name.indexOf(kPrefix);
    return label->name.mid(at + kPrefix.size());
}

bool removeAll(CustomOpenGLScene& scene) {
    // The list is complete before the first removal, so removing objects does not disturb the
    // loop.
    const QList<Object3D*> labels = scene.getObjects3DContaining(QStringLiteral("label"));
    for (Object3D* label : labels)
        scene.removeObject3D(label, false);
    return !labels.isEmpty();
}

Outcome build(CustomOpenGLScene& scene, const Wizard& wizard, const QString& text) {
    const QString shown = shownText(text, wizard.securityChecksDisabled());
    if (shown.isEmpty()) return Outcome::Unchanged;
    BoundingBox box;
    // Made before the old label is touched, so a text that gives no mesh leaves the scene as it
    // was. The unique_ptr frees the mesh on each early return until addObject3DWithColor takes it.
    std::unique_ptr<Mesh> mesh(Tools3D::textToMesh(shown, box, 1.0f, false, wizard.isFourTadArmsScheme()));
    if (!mesh) {
        LOG(WARNING) << "Framework label: no text mesh for \"" << text.toStdString() << "\"";
        return Outcome::Unchanged;
    }

    // Four-TAD-arm schemes lay the bar's definition out otherwise: their label follows the curve.
    std::optional<Place> place;
    // Keeps a missing bar apart from one with too few points; place is empty in both cases.
    bool hasBar = true;
    const Object3D* definition = scene.getObject3D(QStringLiteral("bar_def_1"));
    const Curve3D* curve = scene.getCurve3D(QStringLiteral("bar_1"));
    if (definition && definition->mesh && !wizard.isFourTadArmsScheme())
        place = placeOnDefinition(definition->mesh->vertices);
    else if (curve)
        place = placeOnCurve(curve->getPoints(false));
    else
        hasBar = false;

    if (Object3D* old = scene.getFirstObject3DContaining(kPrefix)) scene.removeObject3D(old, false);
    if (!hasBar) return Outcome::NoBar;
    if (!place) {
        LOG(WARNING) << "Framework label: support bar 1 has too few points";
        scene.showMessage(tr("Support bar 1 is too short to hold the label."));
        return Outcome::BarTooShort;
    }

    // Measured on the text's own box, whose x size is its width before the transform turns the
    // mesh.
    const bool fit = fits(box, place->length);
    meshkernel::apply_xform(mesh.get(), placement(box, *place, wizard.isUpperArchScheme()), true, true);
    const QString name = kPrefix + text;
    scene.removeObject3DNamed(name, false);
    Object3D* label = scene.addObject3DWithColor(mesh.release(), name, text, false, -1, -1, -1, false);
    if (label) {
        label->setColor(fit ? kFitColour : kTooLongColour);
        label->setAlpha(0.5f);
    }
    if (fit) return Outcome::Placed;
    scene.showMessage(tr("Label too long!\nPlease reduce the number of characters"));
    return Outcome::TooLong;
}

}  // namespace frameworklabel
