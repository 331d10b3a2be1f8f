// The curve editor's geometry: the section curves drawn for the user and the body, both built by
// builders/sweptbody.h from the editor's rows.
#include <QColor>

#include "3DObjects/Curve3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/sccurve.h"

using meshkernel::point;

void scCurve::sectionControlPoints(int i, std::vector<point>& out) const {
    sweptbody::sectionControlPoints(sweptbody::sectionOf(rows, i), out);
}

// Replaces the point's section curve by name, so it works for a first build and a redraw alike.
// Returns null when there is no scene.
Curve3D* scCurve::updateSectionCurve(int i) {
    if (!scene) return nullptr;
    // The "_CS_" part is what clearHandlers() searches for; the two must stay the same.
    const QString sectionName = curveName + QStringLiteral("_CS_") + QString::number(i);
    if (Curve3D* old = scene->getCurve3D(sectionName)) scene->removeCurve3D(old, false);
    std::vector<point> samples = sweptbody::sectionSamples(sweptbody::sectionOf(rows, i));
    const QColor green(Qt::darkGreen);
    std::vector<point> colours(samples.size(),
                               point(float(green.redF()), float(green.greenF()), float(green.blueF())));
    Curve3D* curve = scene->addColoredCurve3D(std::move(samples), std::move(colours), green, sectionName, 1);
    curve->setLineWidth(1);
    return curve;
}

// The old body is removed before the new one is added under the same name. The signal comes last,
// so a slot connected to it finds the new body in the scene.
void scCurve::updateSurface() {
    if (!scene) return;
    scene->removeObject3DNamed(curveName, false);
    sweptbody::addBodyObject(*scene, curveName, sweptbody::sweptBodyMesh(rows, bodyTimings));
    emit curveChanged();
}
