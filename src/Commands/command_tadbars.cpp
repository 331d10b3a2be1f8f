// TAD support bars: the centre line of a bar joining two TAD screws next to the arms that leave them.
// Bar 0 is a smooth path ("bar_0"); every other bar is a polyline through six definition points, kept
// in the hidden element "bar_def_1" for editing, sampled every 0.2 into "bar_1". Later steps build the
// solid from these elements.
#include <QColor>
#include <QDebug>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "Commands/command_geometry.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/SweepPath.h"

using commandgeometry::flattened;
using meshkernel::dot;
using meshkernel::point;

namespace {

// Line width of the bar curves in pixels (the curves' usual width).
constexpr int kBarLineWidth = 6;
// The bar leaves a screw at least this far (in degrees) from the arm.
constexpr float kDepartureDegrees = 55.0f;

QString screwName(int n) {
    return QStringLiteral("screw_%1").arg(n);
}

// Emits the points every 0.2 along each segment, without its end point.
std::vector<point> sampledPolyline(const std::vector<point>& corners) {
    std::vector<point> out;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const point delta = corners[i + 1] - corners[i];
        const float length = meshkernel::len(delta);
        const int m = int(length / 0.2f);
        if (m <= 0) continue;
        const point e = meshkernel::normalized(delta);
        for (int j = 0; j < m; ++j)
            out.push_back(corners[i] + e * (float(j) * length / float(m)));
    }
    return out;
}

}  // namespace

bool Command::hasScrew(int n) {
    return scene && scene->getObject3D(screwName(n));
}

float Command::screwRingRadius(int screw) {
    const Object3D* custom =
        scene ? scene->getObject3D(QStringLiteral("custom_ring_%1").arg(screw)) : nullptr;
    if (custom && custom->mesh && !custom->mesh->vertex_values.empty())
        return custom->mesh->vertex_values.front() - 0.1f;
    return (wizard ? wizard->tadRingRadius() : 0.0f) - 0.25f;
}

point Command::barDepartureDirection(const meshkernel::Mesh* definition, point direction, point axis) {
    const point a =
        flattened(definition->vertices.front() - definition->frame_origin, definition->frame_axis_y);
    const float theta = std::acos(std::clamp(dot(direction, a), -1.0f, 1.0f));
    if (theta * 57.29578f > kDepartureDegrees) return direction;
    return commandgeometry::rotated(direction, axis, double(theta) - 0.9599311);
}

float Command::limitBarSegment(Object3D* model, point origin, point direction, float length) {
    point hit;
    if (length <= 2.0f || !model || !model->intersectRay(origin, direction, hit)) return length;
    const float h = meshkernel::dist(origin, hit);
    if (length <= h) return length;
    qDebug() << "segment Limited";
    // One short of the model: a hit closer than 1.0 gives a negative length, which the callers take.
    return h - 1.0f;
}

point Command::barEndPoint(int arm, const meshkernel::Mesh* definition, const meshkernel::Mesh* screw,
                           float radius, bool flip, point& offsetDirection) {
    point P, Q, k;
    if (arm < 4) {
        P = screw->frame_origin;
        Q = definition->vertices.front();
        k = screw->frame_axis_y;
    } else {
        // Arms between two screws end at the far screw, whose frame follows the per-point directions.
        const std::size_t n = definition->vertices.size();
        P = definition->colors[n];
        Q = definition->vertices.back();
        k = definition->colors[n + 2];
    }
    meshkernel::normalize(k);
    const point e = meshkernel::normalized(P - Q);
    const point c = meshkernel::normalized(meshkernel::cross(e, k));
    float t = radius;
    // An arm reaching the screw from above puts the bar on the other side.
    if (dot(e, point(0, 0, -1)) > 0.75f) t = -radius;
    if (flip) t = -t;
    offsetDirection = t > 0.0f ? c : t < 0.0f ? -c : point(1, 0, 0);
    return P + c * t;
}

void Command::makeTadBar(int bar, Object3D* model, bool rebuild) {
    if (!scene) return;
    const bool first = bar == 0;
    const QString definitionName = first ? QStringLiteral("bar_def_0") : QStringLiteral("bar_def_1");
    const QString curveName = first ? QStringLiteral("bar_0") : QStringLiteral("bar_1");
    if (!rebuild && scene->getObject3D(definitionName)) {
        if (Curve3D* curve = scene->getCurve3D(curveName)) curve->setVisible(true);
        return;
    }

    // Both screws and both arm definitions, the far screw's frame with the arms between two screws.
    const int current = wizard ? wizard->scheme() : -1;
    const Object3D* screwA = scene->getObject3D(screwName(bar));
    const Object3D* screwB = scene->getObject3D(screwName(bar + 1));
    const Object3D* armA = scene->getObject3D(QStringLiteral("arm_def%1_%2").arg(bar).arg(current));
    const Object3D* armB = scene->getObject3D(QStringLiteral("arm_def%1_%2").arg(bar + 1).arg(current));
    const auto usable = [](const Object3D* definition, int arm) {
        if (!definition || !definition->mesh || definition->mesh->vertices.empty()) return false;
        return arm < 4 || definition->mesh->colors.size() >= definition->mesh->vertices.size() + 4;
    };
    if (!screwA || !screwA->mesh || !screwB || !screwB->mesh || !usable(armA, bar) ||
        !usable(armB, bar + 1)) {
        qDebug() << "No bar" << bar << ": screws or arm definitions of" << bar << "and" << bar + 1
                 << "missing";
        return;
    }

    if (Curve3D* curve = scene->getCurve3D(curveName)) scene->removeCurve3D(curve, false);
    scene->removeObject3DNamed(definitionName, false);

    const float ra = screwRingRadius(bar), rb = screwRingRadius(bar + 1);
    const meshkernel::Mesh* Sa = screwA->mesh;
    const meshkernel::Mesh* Sb = screwB->mesh;
    const meshkernel::Mesh* Da = armA->mesh;
    const meshkernel::Mesh* Db = armB->mesh;
    const point Oa = Sa->frame_origin, Ob = Sb->frame_origin;
    const point Ya = Sa->frame_axis_y, Yb = Sb->frame_axis_y;

    std::vector<point> curvePoints;
    if (first) {
        const point u = meshkernel::normalized(Ob - Oa);
        const point oa = barDepartureDirection(Da, u, Ya), ob = barDepartureDirection(Db, -u, -Yb);
        const point wa = meshkernel::normalized(meshkernel::cross(Ya, meshkernel::cross(oa, Ya)));
        const point wb = meshkernel::normalized(meshkernel::cross(Yb, meshkernel::cross(ob, Yb)));
        const point A = Oa + wa * ra, B = Ob + wb * rb;
        const float L = meshkernel::dist(A, B);
        const float la = limitBarSegment(model, A, wa, L / 3.0f);
        const float lb = limitBarSegment(model, B, wb, L / 3.0f);
        const meshkernel::SweepPath path({A, A + wa * la, B + wb * lb, B}, {Ya, Ya, Yb, Yb}, 3, 0.025f, true,
                                         3.0f, 2.5f, wizard ? wizard->supportsRadius() : 0.0f, false, true);
        path.samplePoints(curvePoints);
    } else {
        point ca, cb;
        const point A = barEndPoint(bar, Da, Sa, ra, false, ca);
        const point B = barEndPoint(bar + 1, Db, Sb, rb, true, cb);
        const std::vector<point> corners{
            A, A + ca * 2.0f, A + ca * 2.0f - Ya * 3.0f, B + cb * 2.0f - Yb * 3.0f, B + cb * 2.0f, B};
        auto* definition = new meshkernel::Mesh;
        definition->vertices = corners;
        if (!scene->addObject3D(definition, definitionName, false, true)) delete definition;
        curvePoints = sampledPolyline(corners);
    }
    if (Curve3D* curve =
            scene->addCurve3D(std::move(curvePoints), QColor(Qt::gray), curveName, kBarLineWidth))
        curve->setVisible(true);
}
