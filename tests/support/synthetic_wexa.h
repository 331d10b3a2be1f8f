// Synthetic Wexa data, not clinical: closed arch loops around the mid-plane x = 0 for the limit curves,
// and reference walls along them for the distance check.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"

namespace syntheticwexa {

using meshkernel::point;

// n points of a closed arch loop: x = rx r sin a, z = rz r cos a with r = 1 - 0.7 s^6, s = (1 - cos a) / 2,
// so that the loop runs round the front (z = rz at a = 0), back along both sides to its lowest points near
// the molars and forward again to the back crossing (z = -0.3 rz at a = pi). Clockwise in the x-z plane
// (by the orientation test the editor uses) unless reversed; point i at a = (i + phase) / n of a turn, so
// that no point lies on x = 0.
inline std::vector<point> archLoop(float rx, float rz, float y, int n, bool reversed = false,
                                   double phase = 0.5) {
    std::vector<point> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + phase) / n;
        const double s = (1 - std::cos(a)) / 2, r = 1 - 0.7 * std::pow(s, 6);
        p.emplace_back(float(rx * r * std::sin(a)), y, float(rz * r * std::cos(a)));
    }
    if (reversed) std::reverse(p.begin(), p.end());
    return p;
}

// The wall standing on the arch loop from height y0 to y1: rings loops of n points.
inline meshkernel::Mesh* archWall(float rx, float rz, float y0, float y1, int n, int rings) {
    std::vector<std::vector<point>> loops;
    for (int j = 0; j < rings; ++j)
        loops.push_back(archLoop(rx, rz, y0 + (y1 - y0) * float(j) / float(std::max(rings - 1, 1)), n));
    return meshkernel::MeshGenerator().loftRings(loops, true);
}

}  // namespace syntheticwexa
