// Small vector constructions shared by the arm definitions and the TAD bars. A vector of zero length
// normalises to (1, 0, 0) (meshkernel::normalize), and a rotation about a zero axis is the identity.
#pragma once

#include <cmath>

#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

namespace commandgeometry {

using meshkernel::point;

// v without its component along axis (taken as a direction, whatever its length), normalised.
inline point flattened(const point& v, point axis) {
    meshkernel::normalize(axis);
    return meshkernel::normalized(v - axis * meshkernel::dot(v, axis));
}

// v turned right-handedly by angle radians about axis (normalised), in double precision.
inline point rotated(const point& v, const point& axis, double angle) {
    meshkernel::dpoint k(axis[0], axis[1], axis[2]);
    const double length = meshkernel::len(k);
    if (!(length > 0.0) || !std::isfinite(length)) return v;
    k /= length;
    const meshkernel::dpoint w(v[0], v[1], v[2]);
    const double c = std::cos(angle), s = std::sin(angle);
    const meshkernel::dpoint r =
        w * c + meshkernel::cross(k, w) * s + k * (meshkernel::dot(k, w) * (1.0 - c));
    return point(float(r[0]), float(r[1]), float(r[2]));
}

// The transform of that turn about an axis through the origin.
inline meshkernel::xform rotation(const point& axis, double angle) {
    meshkernel::xform r;
    const point columns[] = {rotated(point(1, 0, 0), axis, angle), rotated(point(0, 1, 0), axis, angle),
                             rotated(point(0, 0, 1), axis, angle)};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r(row, c) = double(columns[c][row]);
    return r;
}

}  // namespace commandgeometry
