// A turn by an angle (radians, right-handed) about an axis through a pivot, as a handle drag's step.
#pragma once

#include <cmath>

#include "MeshKernel/XForm.h"

inline meshkernel::xform turnAbout(const meshkernel::point& pivot, const meshkernel::point& axis,
                                   double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const meshkernel::point u = meshkernel::normalized(axis);
    meshkernel::xform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double cross = i == j ? 0 : (((j - i + 3) % 3 == 1) ? -1 : 1) * u[3 - i - j];
            r(i, j) = (i == j ? c : 0) + (1 - c) * u[i] * u[j] + s * cross;
        }
    return meshkernel::xform::trans(pivot[0], pivot[1], pivot[2]) * r *
           meshkernel::xform::trans(-pivot[0], -pivot[1], -pivot[2]);
}
