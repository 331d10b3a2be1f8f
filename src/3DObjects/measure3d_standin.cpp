/*
 * Shows a measured distance as four scene parts: a marker at each end, a label between them and an
 * axis joining them. The constructor creates the parts through the scene and keeps their pointers,
 * which the other methods use without a null test. retain() retains each part along with the
 * measure, and the release() that finds the count at 0 deletes the measure.
 */
#include "3DObjects/measure3d_standin.h"

#include <QColor>

#include "3DView/customopenglscene.h"
#include "3DView/scene_elements.h"

Measure3D::Measure3D(CustomOpenGLScene* scene, const meshkernel::point& from, const meshkernel::point& to,
                     const QString& name, const QString& text, const QString& unitText)
    : scene(scene), name(name) {
    fromMarker = scene->addMarker3D(from, 0.1f, Qt::black, name + "-from", QString(), QString(), 1.0f);
    toMarker = scene->addMarker3D(to, 0.1f, Qt::black, name + "-to", QString(), QString(), 1.0f);
    // The label sits at the midpoint: ends (0, 0, 0) and (4, 2, 0) put it at (2, 1, 0).
    labelMarker = scene->addMarker3D((from + to) * 0.5f, 0.0f, Qt::black, name + "-label", text + unitText,
                                     QString(), 1.0f);
    axis = scene->addAxis3DFromPoints(from, to, Qt::black, 1, name + "-axis");
}

Measure3D::~Measure3D() {
    removeParts();
}

Measure3D* Measure3D::retain() {
    for (Marker3D* marker : {fromMarker, toMarker, labelMarker})
        marker->retain();
    axis->retain();
    ++refCount;
    return this;
}

void Measure3D::release() {
    removeParts();
    if (refCount < 1)
        delete this;
    else
        --refCount;
}

void Measure3D::setName(const QString& newName) {
    name = newName;
    fromMarker->name = name + "-from";
    toMarker->name = name + "-to";
    labelMarker->name = name + "-label";
    axis->setName(name + "-axis");
}

QColor Measure3D::getColor() const {
    return axis->getColor();
}

void Measure3D::setColor(const QColor& c) {
    axis->setColor(c);
}

// The scene finds nothing to remove when the parts are out already.
void Measure3D::removeParts() {
    for (Marker3D* marker : {fromMarker, toMarker, labelMarker})
        scene->removeMarker3D(marker, true);
    scene->removeAxis3D(axis, true);
}
