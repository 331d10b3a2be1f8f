// The generated TAD support between the rings of screws 0 and 1, the ends of the edited support kept on
// the rings of screws 2 and 3, and the distalizer lines "bar_2" and "bar_3".
#include <QCheckBox>
#include <QColor>
#include <QDebug>
#include <QFrame>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/SweepPath.h"
#include "MeshKernel/NURBS/curvesampling.h"
#include "forms/mainwindowform.h"

using meshkernel::cross;
using meshkernel::point;

namespace {

// Handle kind moving in the handle's XZ plane.
constexpr int kHandleTranslateXZ = 15;
// The ends of an edited support sit this far outside the reduced ring.
constexpr float kRingClearance = 0.3f;
// Squared distance below which an end counts as already on its ring: the snap's own curve change then
// changes nothing, which ends the chain of changes.
constexpr float kSnapTolerance2 = 1e-4f;
constexpr float kLineSpacing = 0.2f;

const meshkernel::Mesh* screwMesh(CustomOpenGLScene* scene, int n) {
    const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(n));
    return screw && screw->mesh ? screw->mesh : nullptr;
}

std::vector<point> sweepSamples(const std::vector<point>& points, const std::vector<point>& frames,
                                float radius, bool cleanup) {
    const meshkernel::SweepPath path(points, frames, 3, 0.05f, true, 3.0f, 2.5f, radius, false, cleanup);
    std::vector<point> samples;
    path.samplePoints(samples);
    return samples;
}

std::vector<point> offset(const std::vector<point>& points, const std::vector<point>& sides, float k) {
    std::vector<point> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        out.push_back(points[i] + sides[i] * k);
    return out;
}

// From a straight down to the height h of the support's inner point e, then straight to e; the first
// two points go, so that the line starts clear of the source.
std::vector<point> distalizerLine(const point& a, float h, const point& e) {
    const point corner(a[0], h, a[2]);
    std::vector<point> line = meshkernel::pointsAlongSegment(a, corner, kLineSpacing, false);
    const std::vector<point> second = meshkernel::pointsAlongSegment(corner, e, kLineSpacing, true);
    line.insert(line.end(), second.begin(), second.end());
    line.erase(line.begin(), line.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(line.size())));
    return line;
}

}  // namespace

void CmdSupports::onGenerateAutomaticTADBar() {
    if (!scene || !wizard) return;
    closeSupportEditor();
    scene->removeCurve3D(supportCurve(0), false);
    removeObject(QStringLiteral("bar_def_0"));
    if (ui && ui->cbRingSupport->isChecked() && !buildAutomaticTadBar())
        setCheckedQuietly(ui->cbRingSupport, false);
    updateSupportButtons();
    scene->update();
    emit definitionChanged();
    markModified();
    if (wizard->isTadScheme()) showTadRings();
}

bool CmdSupports::buildAutomaticTadBar() {
    const meshkernel::Mesh* s0 = screwMesh(scene, 0);
    const meshkernel::Mesh* s1 = screwMesh(scene, 1);
    if (!s0 || !s1) {
        qDebug() << "No anterior support: screw_0 or screw_1 missing";
        showWarning(tr("The anterior support cannot be generated."),
                    tr("It joins the TADs \"screw_0\" and \"screw_1\": place both first."));
        return false;
    }
    if (wizard->isFourTadArmsScheme() && !wizard->isDistalizerScheme()) {
        makeTadBar(0, activeArchObject, true);
        if (!supportCurve(0)) {
            showWarning(tr("The anterior support cannot be generated."),
                        tr("It leaves the TADs beside their arms: define the arms of \"screw_0\" and "
                           "\"screw_1\" first."));
            return false;
        }
    } else {
        scene->removeCurve3D(supportCurve(0), true);
        const point O0 = s0->frame_origin, Y0 = s0->frame_axis_y;
        const point O1 = s1->frame_origin, Y1 = s1->frame_axis_y;
        const float R = wizard->tadRingRadius() + 0.05f * wizard->supportsDiameter();
        // A hand-made ring gives its own radius less 0.1.
        const auto ringRadius = [this, R](int n) {
            return scene->getObject3D(QStringLiteral("custom_ring_%1").arg(n)) ? screwRingRadius(n) : R;
        };
        const float r0 = ringRadius(0), r1 = ringRadius(1);
        const point between = O1 - O0;
        const point d = meshkernel::len(between) > 0.0f ? meshkernel::normalized(between) : point(1, 0, 0);
        // The parts of d and -d across each screw axis: left unnormalised, so a screw pointing at the other
        // puts its end on its own axis.
        const point e0 = cross(Y0, cross(d, Y0));
        const point e1 = cross(Y1, cross(-d, Y1));
        const point P0 = O0 + e0 * r0, P1 = O1 + e1 * r1;
        const float L = meshkernel::dist(P1, P0) / 3.0f;
        const point Q0 = P0 + e0 * L, Q1 = P1 + e1 * L;
        const float radius = wizard->supportsRadius();
        const std::vector<point> central = sweepSamples({P0, Q0, Q1, P1}, {Y0, Y0, Y1, Y1}, radius, true);
        std::vector<point> definition = {P0, Q0, Q1, P1};
        std::vector<point> line = central;
        if (wizard->isDistalizerScheme() || wizard->isK2720K3811Scheme()) {
            // Three parallel paths drawn as one polyline; the definition is the minus path.
            const float k = 0.25f * wizard->supportsDiameter();
            const std::vector<point> points = {P1, Q1, Q0, P0};
            const std::vector<point> sides = {cross(e1, Y1), cross(e1, Y1), cross(Y0, e0), cross(Y0, e0)};
            const std::vector<point> frames = {Y1, Y1, Y0, Y0};
            const std::vector<point> plus = sweepSamples(offset(points, sides, k), frames, radius, false);
            definition = offset(points, sides, -k);
            const std::vector<point> minus = sweepSamples(definition, frames, radius, false);
            line = plus;
            line.insert(line.end(), central.begin(), central.end());
            line.insert(line.end(), minus.begin(), minus.end());
        }
        scene->addCurve3D(line, QColor(Qt::gray), QStringLiteral("bar_0"), 0);
        if ((wizard->isDistalizerScheme() || wizard->isK2720K3811Scheme()) && !supportCurve(2) &&
            supportCurve(1))
            generateDistalizerSupport();
        auto* mesh = new meshkernel::Mesh;
        mesh->vertices = std::move(definition);
        scene->addObject3D(mesh, QStringLiteral("bar_def_0"), false, true);
    }
    scene->update();
    emit definitionChanged();
    markModified();
    return true;
}

void CmdSupports::setEndHandleFromScrew(int pointIndex, int screwIndex) {
    const meshkernel::Mesh* screw = scene ? screwMesh(scene, screwIndex) : nullptr;
    if (!screw || !supportEditor) return;
    supportEditor->setHandlerFrame(pointIndex, screw->frame_axis_x, screw->frame_axis_y, screw->frame_axis_z,
                                   kHandleTranslateXZ);
}

void CmdSupports::supportTadsChanged() {
    if (!supportEditor) return;
    const int n = supportEditor->pointCount();
    if (n < 2) return;
    snapEndToRing(1, 0, 2);
    // The first snap rebuilt the curve and ran this slot again; the editor may be gone or shorter now.
    if (supportEditor && supportEditor->pointCount() == n) snapEndToRing(n - 2, n - 1, 3);
}

bool CmdSupports::snapEndToRing(int innerIndex, int endIndex, int screwIndex) {
    const meshkernel::Mesh* screw = scene ? screwMesh(scene, screwIndex) : nullptr;
    if (!screw) {
        scene->showMessage(
            tr("The support's end cannot follow the ring:\n\"screw_%1\" is missing").arg(screwIndex));
        return false;
    }
    if (!supportEditor) return false;
    const float ring = tadRingRadius(true);
    const point O = screw->frame_origin, Y = screw->frame_axis_y;
    point v = supportEditor->pointAt(innerIndex) - O;
    v = v - Y * meshkernel::dot(v, Y);
    v = meshkernel::len(v) > 0.0f ? meshkernel::normalized(v) : point(1, 0, 0);
    const point target = O + v * (ring + kRingClearance);
    if (meshkernel::dist2(target, supportEditor->pointAt(endIndex)) > kSnapTolerance2)
        supportEditor->setPoint(endIndex, target);
    return true;
}

void CmdSupports::generateDistalizerSupport() {
    if (!scene || !wizard) return;
    const int id = wizard->scheme();
    if ((id >= 51 && id <= 53) || (id >= 55 && id <= 61)) return;
    std::vector<point> source;
    if (Curve3D* bar0 = supportCurve(0))
        source = bar0->getPoints(false);
    else if (Curve3D* arm = scene->getCurve3D(QStringLiteral("arm_6")))
        source = arm->getPoints(false);
    Curve3D* bar1 = supportCurve(1);
    // Two samples either side of the middle need five of them.
    if (source.size() < 5 || !bar1) return;
    point E1, E2;
    if (supportEditor && supportEditor->getName() == QLatin1String("1")) {
        if (supportEditor->pointCount() < 3) return;
        E1 = supportEditor->pointAt(1);
        E2 = supportEditor->pointAt(2);
    } else {
        const Object3D* definition = scene->getObject3D(QStringLiteral("bar_def_1"));
        if (!definition || !definition->mesh || definition->mesh->vertices.size() < 3) return;
        E1 = definition->mesh->vertices[1];
        E2 = definition->mesh->vertices[2];
    }
    scene->removeCurve3D(supportCurve(2), false);
    scene->removeCurve3D(supportCurve(3), false);
    const std::size_t n = source.size();
    const point A = source[std::size_t(double(n) * 0.5 - 2.0)];
    const point B = source[std::size_t(double(n) * 0.5 + 2.0)];
    const float H = (E1[1] + E2[1]) * 0.5f;
    scene->addCurve3D(distalizerLine(A, H, E1), QColor(Qt::green), QStringLiteral("bar_2"), 0);
    scene->addCurve3D(distalizerLine(B, H, E2), QColor(Qt::green), QStringLiteral("bar_3"), 0);
}
