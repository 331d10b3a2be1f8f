// Stand-in for Curve3D until the scene objects' curve lands: holds the curve's points and flags, draws
// nothing.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;

class Curve3D : public RefCounted<Curve3D> {
public:
    using RGB = std::array<float, 3>;

    Curve3D(std::vector<meshkernel::point> points, const RGB& colour, const QString& name, int width)
        : points(std::move(points)), colour(colour), width(width), name(name) {}
    Curve3D(std::vector<meshkernel::point> points, std::vector<meshkernel::point> pointColours,
            const RGB& colour, const QString& name, int width)
        : points(std::move(points)),
          pointColours(std::move(pointColours)),
          colour(colour),
          width(width),
          colored(true),
          name(name) {}
    virtual ~Curve3D() = default;

    QString getName() const { return name; }
    void setName(const QString& n) { name = n; }
    bool isVisible() const { return visible; }
    void setVisible(bool on) { visible = on; }
    bool isSeeThrough() const { return seeThrough; }
    QColor getColor() const { return QColor::fromRgbF(colour[0], colour[1], colour[2]); }
    void setColor(const QColor& c) { colour = {float(c.redF()), float(c.greenF()), float(c.blueF())}; }

    void draw(QOpenGLShaderProgram*, bool) {}
    bool getNearestPointToRay(const meshkernel::point&, const meshkernel::point&, float, meshkernel::point&) {
        return false;
    }

    // The scene's bounds need these; the box spans the points.
    void expandBoundingBox(meshkernel::point& min, meshkernel::point& max) const {
        for (const meshkernel::point& p : points) {
            min = min.min(p);
            max = max.max(p);
        }
    }
    void expandBoundingRadius(const meshkernel::point& centre, float& radius) const {
        if (!visible || points.empty()) return;
        meshkernel::point lo = points[0], hi = points[0];
        expandBoundingBox(lo, hi);
        radius = std::max(radius, meshkernel::len(hi - lo) / 2 + meshkernel::len(centre - (lo + hi) * 0.5f));
    }

    std::vector<meshkernel::point> points;
    std::vector<meshkernel::point> pointColours;
    RGB colour;
    int width;
    using RefCounted<Curve3D>::refCount;
    bool visible = true;
    bool seeThrough = false;
    bool colored = false;
    QString name;
    // Only curves with it are written to project files.
    bool savedInProject = true;
    // Stored in project files and restored from them; nothing else reads it.
    bool curveFlag = false;
};
