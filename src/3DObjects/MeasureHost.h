// What a measurement needs of the scene that shows it: to put its end markers, label marker and line in,
// to find a marker by name, and to take them out again. The scene implements it, so the element never
// includes the scene.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "MeshKernel/Vec.h"

class Axis3D;
class Marker3D;

class MeasureHost {
public:
    // An existing marker of the name is returned unchanged.
    virtual Marker3D* addMarker3D(const meshkernel::point& position, float radius, const QColor& colour,
                                  const QString& name, const QString& labelText, const QString& toolTip,
                                  float alpha) = 0;
    virtual Marker3D* getMarker3D(const QString& name) const = 0;
    virtual void removeMarker3D(Marker3D* marker, bool update) = 0;
    virtual QList<Marker3D*> getMarkers3D() const = 0;
    virtual Axis3D* addAxis3DFromPoints(const meshkernel::point& from, const meshkernel::point& to,
                                        const QColor& colour, int width, const QString& name) = 0;
    virtual void removeAxis3D(Axis3D* axis, bool update) = 0;
    virtual QList<Axis3D*> getAxes3D() const = 0;

protected:
    ~MeasureHost() = default;
};
