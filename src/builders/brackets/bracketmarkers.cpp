/*
 * Keeps the bracket workflow's choices in named scene markers, so that the scene itself is the
 * only store. A flag is carried by a marker's existence, a number by its x coordinate. Creation
 * goes through one function that never changes an existing marker, so storing a number also sets
 * the position, and setting a flag removes the old marker first. The tooth drawing helpers at the
 * end are separate and touch only the object they are given.
 */
#include "builders/brackets/bracketmarkers.h"

#include <QColor>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"

namespace bracketmarkers {

QString tableMarkerName(bool upper) {
    return upper ? QStringLiteral("upperTable") : QStringLiteral("lowerTable");
}

// The range is tested on the float, before the cast, because converting a float that does not fit
// an int is undefined. 4.9 truncates to 4 and is accepted, 5.0 is refused.
int chartOf(const Marker3D* marker) {
    if (!marker) return -1;
    const float x = marker->getPosition()[0];
    if (!std::isfinite(x)) return -1;
    const float t = std::trunc(x);
    if (t < 0.0f || t > 4.0f) return -1;
    return int(t);
}

int chartOf(const CustomOpenGLScene* scene, bool upper) {
    return chartOf(scene->getMarker3D(tableMarkerName(upper)));
}

Marker3D* addFlagMarker(CustomOpenGLScene* scene, const QString& name, float x) {
    // An existing marker keeps its own position, so x has no effect here; a caller that needs x
    // stored must move the marker itself.
    if (Marker3D* existing = scene->getMarker3D(name)) return existing;
    Marker3D* marker = scene->addMarker3D(meshkernel::point(x, 0, 0), 0.0f, QColor(Qt::red), name, QString(),
                                          QString(), 1.0f);
    if (!marker) return nullptr;
    marker->setVisible(false);
    marker->setPickable(false);
    marker->setPersistent(true);
    return marker;
}

void setFlag(CustomOpenGLScene* scene, const QString& name, bool on) {
    // Without the removal, switching on would return the old marker with whatever x it had; this
    // way a set flag starts at x = 0.
    if (Marker3D* old = scene->getMarker3D(name)) scene->removeMarker3D(old, false);
    if (on) addFlagMarker(scene, name);
}

bool hasFlag(const CustomOpenGLScene* scene, const QString& name) {
    return scene->getMarker3D(name) != nullptr;
}

namespace {

// A marker holding a value in its x: created there when missing, moved there when present.
void storeValue(CustomOpenGLScene* scene, const QString& name, float x) {
    if (Marker3D* marker = addFlagMarker(scene, name, x)) marker->setPosition(meshkernel::point(x, 0, 0));
}

}  // namespace

// The chart is not range-checked here: a value outside 0..4 is stored as it is and reads back
// through chartOf as -1.
void storeChart(CustomOpenGLScene* scene, bool upper, int chart) {
    storeValue(scene, tableMarkerName(upper), float(chart));
}

bool usesFirstSystem(const CustomOpenGLScene* scene) {
    const Marker3D* marker = scene->getMarker3D(QStringLiteral("bracketSystem"));
    // The exact comparison works because storeSystem writes 1.0f itself, which a float holds
    // exactly. A NaN also compares unequal and so gives the first system.
    return !marker || marker->getPosition()[0] != 1.0f;
}

void storeSystem(CustomOpenGLScene* scene, bool first) {
    storeValue(scene, QStringLiteral("bracketSystem"), first ? 0.0f : 1.0f);
}

void drawToothSections(Object3D* tooth) {
    // This is the tooth's opacity, read once at the call and handed to both sections.
    const float width = tooth->getAlpha();
    tooth->setCrossSection(0, 0, QColor(Qt::black), width);
    tooth->setCrossSection(1, 1, QColor(Qt::red), width);
    tooth->setCrossSectionActive(0, true);
    tooth->setCrossSectionActive(1, true);
    tooth->crossing = true;
}

void showToothSections(Object3D* tooth) {
    drawToothSections(tooth);
    tooth->setColor(QColor(Qt::white));
    tooth->setVisible(true);
}

}  // namespace bracketmarkers
