// A flat grid of nx by nz square cells from (x0, y, z0), two faces a cell (split along the diagonal from
// (i, j) to (i + 1, j + 1)), wound towards +y. Vertex (i, j) has the index j * (nx + 1) + i.
#pragma once

#include "MeshKernel/Mesh.h"

inline meshkernel::Mesh* gridPad(float x0, float z0, int nx, int nz, float cell, float y = 0.0f) {
    auto* m = new meshkernel::Mesh;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            m->vertices.emplace_back(x0 + cell * float(i), y, z0 + cell * float(j));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            m->faces.push_back({a, d, b});
            m->faces.push_back({a, c, d});
        }
    return m;
}
