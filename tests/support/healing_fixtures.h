// Small meshes for the healing tests and benchmark: an upright tube whose ends are open (one hole of the
// ring's size each) or closed by a fan, with optional square holes cut into its wall, and fragments.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "MeshKernel/Mesh.h"

namespace healing {

using meshkernel::Mesh;
using meshkernel::point;

struct TubeShape {
    int ring = 8;  // vertices per ring: the size of an open end's hole
    int rows = 6;  // rings, bottom to top
    bool bottomOpen = true;
    bool topOpen = false;
    int wallHoles = 0;    // 4-vertex holes, each one quad of the wall taken out (rows 1 .. rows - 3)
    float radius = 0.0f;  // 0: the ring's edges come out about 0.2 long
};

inline Mesh tube(const TubeShape& s) {
    Mesh m;
    const float r = s.radius > 0 ? s.radius : 0.2f * float(s.ring) / (2.0f * std::numbers::pi_v<float>);
    const float h = 0.2f;
    for (int i = 0; i < s.rows; ++i)
        for (int j = 0; j < s.ring; ++j) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(j) / float(s.ring);
            m.vertices.push_back(point(r * std::cos(a), r * std::sin(a), h * float(i)));
        }
    auto at = [&](int i, int j) { return i * s.ring + (j % s.ring); };
    for (int i = 0; i + 1 < s.rows; ++i)
        for (int j = 0; j < s.ring; ++j) {
            // Wall holes: one quad each, spread over the middle rows and around the tube.
            bool skip = false;
            for (int k = 0; k < s.wallHoles; ++k)
                if (i == 1 + k % std::max(1, s.rows - 3) && j == (k * 7) % s.ring) skip = true;
            if (skip) continue;
            m.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            m.faces.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    auto cap = [&](int row, float z, bool up) {
        const int c = int(m.vertices.size());
        m.vertices.push_back(point(0, 0, z));
        for (int j = 0; j < s.ring; ++j)
            m.faces.push_back(up ? Mesh::Face{c, at(row, j), at(row, j + 1)}
                                 : Mesh::Face{c, at(row, j + 1), at(row, j)});
    };
    if (!s.bottomOpen) cap(0, 0.0f, false);
    if (!s.topOpen) cap(s.rows - 1, h * float(s.rows - 1), true);
    return m;
}

// A closed octahedron appended to m as a separate part.
inline void addFragment(Mesh& m, point centre, float size) {
    const int b = int(m.vertices.size());
    const point d[6] = {point(size, 0, 0),  point(-size, 0, 0), point(0, size, 0),
                        point(0, -size, 0), point(0, 0, size),  point(0, 0, -size)};
    for (const point& p : d)
        m.vertices.push_back(centre + p);
    const int f[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                         {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (const auto& t : f)
        m.faces.push_back({b + t[0], b + t[1], b + t[2]});
}

}  // namespace healing
