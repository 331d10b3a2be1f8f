// Stand-in for Plane3D and PlaneData until the scene objects' plane lands: holds the description, draws
// nothing.
#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;

struct PlaneData {
    meshkernel::point centre;
    // The defaults form a right-handed frame, with axisX cross axisY giving the normal; the fields
    // are independent, so changing one does not adjust the others.
    meshkernel::point normal{0, 0, 1};
    meshkernel::point axisX{1, 0, 0};
    meshkernel::point axisY{0, 1, 0};
    float size = 1.0f;
    QString name;
    float alpha = 1.0f;
    QColor colour = Qt::white;
};

// The virtual destructor lets the inherited release() delete a derived plane properly through a
// Plane3D pointer.
class Plane3D : public RefCounted<Plane3D> {
public:
    using RGB = std::array<float, 3>;

    Plane3D(const PlaneData& data, const RGB& baseColour) : data(data), colour(baseColour) {}
    virtual ~Plane3D() = default;

    QString getName() const { return data.name; }
    void setName(const QString& name) { data.name = name; }
    // Reads the separate `colour` member, not data.colour; the components are expected in 0 to 1.
    QColor getColor() const { return QColor::fromRgbF(colour[0], colour[1], colour[2]); }
    // Drops the alpha of c, as transparency is held in data.alpha, and leaves data.colour
    // unchanged.
    void setColor(const QColor& c) { colour = {float(c.redF()), float(c.greenF()), float(c.blueF())}; }
    bool isVisible() const { return visible; }
    // An exact comparison: an alpha of 0.999 already counts as not opaque.
    bool isOpaque() const { return data.alpha == 1.0f; }
    bool hasTexture() const { return false; }
    bool isSeeThrough() const { return seeThrough; }
    float getScale() const { return data.size; }
    float getAlpha() const { return data.alpha; }
    float getGridStep() const { return gridStep; }

    void draw(QOpenGLShaderProgram*, bool, bool, bool) {}

    PlaneData data;
    RGB colour;
    using RefCounted<Plane3D>::refCount;
    bool visible = true;
    bool seeThrough = false;
    bool grid = false;
    float gridStep = 5.0f;
    // Stored in project files and restored from them; nothing else reads it.
    bool planeFlag = false;
};
