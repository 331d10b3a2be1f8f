#include "3DObjects/Measure3D.h"

#include <QList>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/MeasureHost.h"

namespace {

// The label marker's colour; the scene keeps its red, green and blue for the 2-D label.
const QColor labelColour(145, 182, 212, 200);

}  // namespace

Measure3D::Measure3D(MeasureHost* scene_, const meshkernel::point& from, const meshkernel::point& to,
                     const QString& name_, const QString& text_, const QString& unitText_)
    : scene(scene_), text(text_), unitText(unitText_), name(name_) {
    // A marker found under its name is someone else's: this measurement holds it once more.
    auto addMarker = [this](int part, const meshkernel::point& at, float radius, const QColor& colour,
                            const QString& suffix, const QString& labelText) {
        const QString markerName = QString("%1-%2").arg(name, suffix);
        shared[part] = scene->getMarker3D(markerName) != nullptr;
        Marker3D* marker = scene->addMarker3D(at, radius, colour, markerName, labelText, QString(), 1.0f);
        if (shared[part]) marker->retain();
        return marker;
    };
    fromMarker = addMarker(0, from, 0.5f, Qt::red, "from", QString());
    toMarker = addMarker(1, to, 0.5f, Qt::red, "to", QString());
    for (Marker3D* end : {fromMarker, toMarker}) {
        end->setSmall(true);
        end->setPickable(false);
    }

    const meshkernel::point& a = fromMarker->getPosition();
    const meshkernel::point& b = toMarker->getPosition();
    axis = scene->addAxis3DFromPoints(a, b, Qt::gray, 2, QString("%1-axis").arg(name));
    axis->setSeeThrough(true);

    const float distance = meshkernel::len(b - a);
    const QString labelText = QString("%1%2%3").arg(text, QString::number(distance, 'f', 2), unitText);
    // Radius 0: the sphere never draws, only the label item with the distance shows.
    labelMarker = addMarker(2, (a + b) * 0.5f, 0.0f, labelColour, "label", labelText);

    axis->setMeasureAxis(true);
}

// Each part is let go of once; one that came with this measurement and is still in the scene's lists
// leaves them through the scene's removal, which is that release.
Measure3D::~Measure3D() {
    const QList<Marker3D*> listedMarkers = scene->getMarkers3D();
    const std::array<Marker3D*, 3> parts = markers();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Marker3D* marker = parts[i];
        if (!marker) continue;
        if (!shared[i] && listedMarkers.contains(marker))
            scene->removeMarker3D(marker, true);
        else
            marker->release();
    }
    if (axis) {
        if (scene->getAxes3D().contains(axis))
            scene->removeAxis3D(axis, true);
        else
            axis->release();
    }
}

Measure3D* Measure3D::retain() {
    for (Marker3D* marker : markers())
        if (marker) marker->retain();
    if (axis) axis->retain();
    return RefCounted<Measure3D>::retain();
}

// A holder other than the last only counts: the parts stay where they are, shown or not. The last
// release deletes the measurement, whose destructor lets go of the parts.
void Measure3D::release() {
    if (refCount > 0) {
        for (Marker3D* marker : markers())
            if (marker) marker->release();
        if (axis) axis->release();
    }
    RefCounted<Measure3D>::release();
}

bool Measure3D::ownsMarker(const Marker3D* marker) const {
    const std::array<Marker3D*, 3> parts = markers();
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (marker && parts[i] == marker) return !shared[i];
    return false;
}

void Measure3D::setName(const QString& newName) {
    name = newName;
    if (fromMarker) fromMarker->name = QString("%1-from").arg(name);
    if (toMarker) toMarker->name = QString("%1-to").arg(name);
    if (labelMarker) labelMarker->name = QString("%1-label").arg(name);
    if (axis) axis->setName(QString("%1-axis").arg(name));
}

QColor Measure3D::getColor() const {
    return axis ? axis->getColor() : QColor(0, 0, 0, 255);
}

void Measure3D::setColor(const QColor& c) {
    if (axis) axis->setColor(c);
}

void Measure3D::setAxisFlag(bool flag) {
    axisFlag = flag;
    if (axis) axis->stored = flag;
}

void Measure3D::setVisible(bool v) {
    visible = v;
    if (labelMarker) labelMarker->setVisible(v);
    if (axis) axis->setVisible(v);
    for (Marker3D* end : {fromMarker, toMarker})
        if (end) end->setVisible(false);
}
