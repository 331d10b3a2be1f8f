// Stand-in for Disk3D until the scene objects' disc lands: holds the disc's description, draws nothing.
#pragma once

#include <QString>
#include <array>

#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;

class Disk3D {
public:
    using RGB = std::array<float, 3>;

    // Stores the arguments as given: the normal is not brought to unit length, and radius and
    // segments are not range-checked.
    Disk3D(const meshkernel::point& centre, const meshkernel::point& normal, float radius, const RGB& colour,
           const QString& name, float alpha, int segments)
        : centre(centre),
          normal(normal),
          radius(radius),
          colour(colour),
          alpha(alpha),
          segments(segments),
          name(name) {}
    // Virtual, so a derived disc can be deleted through a Disk3D pointer.
    virtual ~Disk3D() = default;

    bool isVisible() const { return visible; }
    // Reads neither the program nor the flags, so a null program is accepted.
    void draw(QOpenGLShaderProgram*, bool, bool) {}

    meshkernel::point centre;
    meshkernel::point normal;
    float radius;
    RGB colour;
    float alpha;
    int segments;
    bool visible = true;
    QString name;
};
