// A palate for the synthetic arches (synthetic_arch.h; synthetic, not clinical): a smooth trough of
// vertices and faces between the crowns, appended to the arch model, so that an expander can meet the arch
// between the teeth, where the arch model itself has only the flat underside of its gum slab.
//
// In the scene convention of synthetic_arch.h the palate of the upper arch runs from the midline at the
// gum level (y = 0) down towards the crowns (-y) on both sides, y = -depth (x / w(z))^2, w(z) reaching
// `inset` short of the arch's parabola; the lower arch gets the mirror image about its own gum level
// (y = -30). It spans z from kPalateBack to kPalateFront, with about `spacing` between neighbours.
#pragma once

#include <algorithm>
#include <cmath>

#include "MeshKernel/Mesh.h"
#include "synthetic_arch.h"

namespace synthetic {

constexpr float kPalateFront = -6.0f;
constexpr float kPalateBack = -34.0f;
constexpr float kPalateDepth = 10.0f;
constexpr float kPalateInset = 5.5f;

// The half width of the palate at z: the arch's half width there less the inset.
inline float palateHalfWidth(float z) {
    return std::sqrt(std::max(-z, 0.0f) / kArchBend) - kPalateInset;
}

// The palate's height at (x, z), on the lower arch measured the other way from its gum level.
inline float palateLevel(bool upper, float x, float z) {
    const float u = x / palateHalfWidth(z);
    return upper ? gumLevel(true) - kPalateDepth * u * u : gumLevel(false) + kPalateDepth * u * u;
}

inline Mesh palate(bool upper, float spacing) {
    const int rows = std::max(2, int(std::ceil((kPalateFront - kPalateBack) / spacing)) + 1);
    const int cols = std::max(2, int(std::ceil(2 * palateHalfWidth(kPalateBack) / spacing)) + 1);
    Mesh m;
    for (int r = 0; r < rows; ++r) {
        const float z = kPalateBack + (kPalateFront - kPalateBack) * float(r) / float(rows - 1);
        const float w = palateHalfWidth(z);
        for (int c = 0; c < cols; ++c) {
            const float x = w * (2.0f * float(c) / float(cols - 1) - 1.0f);
            m.vertices.push_back(point(x, palateLevel(upper, x, z), z));
        }
    }
    // Faces towards the crowns' tips: -y on the upper arch, +y on the lower.
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            const int a = r * cols + c, b = a + 1, d = a + cols, e = d + 1;
            if (upper) {
                m.faces.push_back({a, b, e});
                m.faces.push_back({a, e, d});
            } else {
                m.faces.push_back({a, e, b});
                m.faces.push_back({a, d, e});
            }
        }
    return m;
}

// The arch model with the palate appended as a further component.
inline void appendPalate(Mesh& arch, bool upper, float spacing) {
    const Mesh p = palate(upper, spacing);
    const int base = int(arch.vertices.size());
    arch.vertices.insert(arch.vertices.end(), p.vertices.begin(), p.vertices.end());
    for (const Mesh::Face& f : p.faces)
        arch.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
    arch.normals.clear();
    arch.need_normals(true);
}

}  // namespace synthetic
