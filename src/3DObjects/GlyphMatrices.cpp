/*
 * Builds the rotation in double precision from an axis lying in the xy plane; the overload for a
 * direction normalises it, derives the angle and hands both to the first.
 */
#include "3DObjects/GlyphMatrices.h"

#include <algorithm>
#include <cmath>

namespace glyph {

meshkernel::xform rotationFromZ(double ux, double uy, double angle) {
    double ax = -uy, ay = ux;
    const double axisLength = std::hypot(ax, ay);
    if (!(axisLength > 0.0)) return meshkernel::xform();
    ax /= axisLength;
    ay /= axisLength;
    // Axis-angle with a_z = 0.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // The third column is where +z goes. For direction (0, 1, 0) the axis is (-1, 0) and the angle
    // 90 degrees, giving (0, 1, 0).
    meshkernel::xform r;
    r(0, 0) = t * ax * ax + c;
    r(0, 1) = t * ax * ay;
    r(0, 2) = s * ay;
    r(1, 0) = t * ax * ay;
    r(1, 1) = t * ay * ay + c;
    r(1, 2) = -s * ax;
    r(2, 0) = -s * ay;
    r(2, 1) = s * ax;
    r(2, 2) = c;
    return r;
}

meshkernel::xform rotationFromZ(const meshkernel::point& d) {
    const double x = d[0], y = d[1], z = d[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) return meshkernel::xform();
    // The clamp keeps a z a rounding error above 1 from giving acos no angle at all.
    return rotationFromZ(x / length, y / length, std::acos(std::clamp(z / length, -1.0, 1.0)));
}

QMatrix4x4 toQMatrix(const meshkernel::xform& m) {
    QMatrix4x4 r;
    // Both types are addressed by row and column, so their storage order doesn't matter.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = float(m(row, col));
    return r;
}

}  // namespace glyph
