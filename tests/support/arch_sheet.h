// An open horseshoe sheet shaped like a scanned arch: a ridge of bumps standing up along +y over a U of
// radii 20 to 30, one open border all round and nothing below. Faces turn their front to +y, so the base
// goes on along (0, -1, 0).
#pragma once

#include <cmath>

#include "MeshKernel/Mesh.h"

inline meshkernel::Mesh archSheet(int around, int across) {
    meshkernel::Mesh m;
    for (int i = 0; i <= around; ++i) {
        const float angle = -1.2f + 2.4f * float(i) / float(around);
        for (int j = 0; j <= across; ++j) {
            const float t = float(j) / float(across), r = 20.0f + 10.0f * t;
            const float height =
                5.0f + 3.0f * std::sin(3.14159265f * t) * (1.0f + 0.3f * std::cos(8.0f * angle));
            m.vertices.emplace_back(r * std::sin(angle), height, r * std::cos(angle));
        }
    }
    const int row = across + 1;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            const int a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    return m;
}
