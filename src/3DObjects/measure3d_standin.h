// Stand-in for Measure3D until the scene objects' measure lands: only the four scene parts and their counts.
#pragma once

#include <QColor>
#include <QString>

#include "MeshKernel/Vec.h"

class Axis3D;
class CustomOpenGLScene;
class Marker3D;

class Measure3D {
public:
    // Adds the markers "%1-from", "%1-to" and "%1-label" and the axis "%1-axis" to the scene.
    Measure3D(CustomOpenGLScene* scene, const meshkernel::point& from, const meshkernel::point& to,
              const QString& name, const QString& text, const QString& unitText);
    virtual ~Measure3D();

    Measure3D* retain();
    void release();

    Marker3D* getFromMarker() const { return fromMarker; }
    Marker3D* getToMarker() const { return toMarker; }
    Marker3D* getLabelMarker() const { return labelMarker; }
    Axis3D* getAxis() const { return axis; }
    QString getName() const { return name; }
    // Renames the parts along with the measure.
    void setName(const QString& newName);
    // The colour of the measure's axis.
    QColor getColor() const;
    void setColor(const QColor& c);

private:
    void removeParts();

    CustomOpenGLScene* scene;
    Marker3D* fromMarker = nullptr;
    Marker3D* toMarker = nullptr;
    Marker3D* labelMarker = nullptr;
    Axis3D* axis = nullptr;
    int refCount = 0;
    QString name;
};
