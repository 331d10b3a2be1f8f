// A palate for the synthetic arches (synthetic_arch.h; synthetic, not clinical): a smooth trough of
// vertices and faces between the crowns, appended to the arch model, so that an expander can meet the arch
// between the teeth, where the arch model itself has only the flat underside of its gum slab.
//
// In the scene convention of synthetic_arch.h the palate of the upper arch runs from the midline at the
// gum level (y = 0) down towards the crowns (-y) on both sides, y = -depth (x / w(z))^2, w(z) reaching
// `inset` short of the arch's parabola; the lower arch gets the mirror image about its own gum level
// (y = -30). It spans z from kPalateBack to kPalateFront, with about `spacing` between neighbours.
//
// appendPalate() lays the trough over the arch model as an open sheet of its own, touching the gum slab
// and crossing the crowns: enough for a pick or a placement on it, not for a boolean. palateArchModel()
// makes the arch as a scan shows it, one closed surface: the trough walled up to the gum level and sewn
// into the gum face of the slab, which is then united with the crowns.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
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

// The gum slab of gumSlab() with the palate in its gum face, one closed surface wound outward: the
// trough; a wall from its border up to the gum level; the gum face between the wall's top and the slab's
// edges, along rays from a point of the palate (the palate's outline is convex around it, so the rays
// never cross), a ray from the border point before each corner to the corner; the slab's sides and its
// far face. Every edge is about as long as the trough's, the far face's excepted: the refinement of the
// later steps goes by the mean edge length, and a few long edges would have it refine everything once
// more. Where the trough's border reaches the gum level (the middle of its front and back rows) the wall
// has no height.
inline Mesh gumSlabWithPalate(bool upper, const std::vector<Tooth>& crowns, float spacing) {
    constexpr int kWallLevels = 6, kRayLevels = 10;
    constexpr float kFarSpacing = 4.0f;
    const Mesh trough = palate(upper, spacing);
    const int rows = std::max(2, int(std::ceil((kPalateFront - kPalateBack) / spacing)) + 1);
    const int cols = int(trough.vertices.size()) / rows;
    point lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    for (const Tooth& t : crowns) {
        lo = lo.min(t.origin);
        hi = hi.max(t.origin);
    }
    const float g = gumLevel(upper), far = upper ? g + 6 : g - 6;
    const float x0 = lo[0] - 8, x1 = hi[0] + 8, z0 = lo[2] - 8, z1 = hi[2] + 8;
    const point middle(0, g, 0.5f * (kPalateBack + kPalateFront));

    Mesh m;
    m.vertices = trough.vertices;
    auto add = [&m](const point& p) {
        m.vertices.push_back(p);
        return int(m.vertices.size()) - 1;
    };
    auto along = [&](int a, int b, float t) {
        return add(m.vertices[std::size_t(a)] +
                   (m.vertices[std::size_t(b)] - m.vertices[std::size_t(a)]) * t);
    };
    // A face wound so that its normal points along `outward`, or, when that is null, horizontally away
    // from the middle (the walls and the slab's sides); one with a repeated corner is left out.
    const point towardsCrowns(0, upper ? -1.0f : 1.0f, 0), awayFromCrowns = towardsCrowns * -1.0f,
                                                           sideways(0, 0, 0);
    auto face = [&](int a, int b, int c, const point& outward) {
        if (a == b || b == c || a == c) return;
        const point pa = m.vertices[std::size_t(a)], pb = m.vertices[std::size_t(b)],
                    pc = m.vertices[std::size_t(c)];
        point away = outward;
        if (meshkernel::len(away) == 0.0f) {
            const point centre = (pa + pb + pc) / 3.0f;
            away = point(centre[0] - middle[0], 0, centre[2] - middle[2]);
        }
        if (meshkernel::dot(meshkernel::cross(pb - pa, pc - pa), away) >= 0)
            m.faces.push_back({a, b, c});
        else
            m.faces.push_back({a, c, b});
    };
    auto quad = [&](int a, int b, int c, int d, const point& outward) {
        face(a, b, c, outward);
        face(a, c, d, outward);
    };

    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            const int a = r * cols + c;
            quad(a, a + 1, a + cols + 1, a + cols, towardsCrowns);
        }

    // The trough's border as one loop; a border point within a twentieth of a millimetre of the gum level
    // is put on it (a wall that low would be slivers), and is its own column.
    std::vector<int> border;
    for (int c = 0; c < cols; ++c)
        border.push_back(c);
    for (int r = 1; r < rows; ++r)
        border.push_back(r * cols + cols - 1);
    for (int c = cols - 2; c >= 0; --c)
        border.push_back((rows - 1) * cols + c);
    for (int r = rows - 2; r > 0; --r)
        border.push_back(r * cols);
    const std::size_t n = border.size();
    std::vector<std::vector<int>> wall(n);
    for (std::size_t i = 0; i < n; ++i) {
        point& p = m.vertices[std::size_t(border[i])];
        if (std::fabs(p[1] - g) < 0.05f) p[1] = g;
        wall[i].push_back(border[i]);
        if (p[1] == g) {
            wall[i].resize(kWallLevels + 1, border[i]);
            continue;
        }
        const int top = add(point(p[0], g, p[2]));
        for (int l = 1; l < kWallLevels; ++l)
            wall[i].push_back(along(border[i], top, float(l) / kWallLevels));
        wall[i].push_back(top);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<int>&a = wall[i], &b = wall[(i + 1) % n];
        for (int l = 0; l < kWallLevels; ++l)
            quad(a[std::size_t(l)], b[std::size_t(l)], b[std::size_t(l) + 1], a[std::size_t(l) + 1],
                 sideways);
    }

    // The rays of the gum face, in the order of the loop.
    auto topOf = [&](std::size_t i) { return wall[i].back(); };
    auto angle = [&](const point& p) { return std::atan2(p[2] - middle[2], p[0] - middle[0]); };
    auto toEdge = [&](const point& p) {
        const float dx = p[0] - middle[0], dz = p[2] - middle[2];
        float t = 1e30f;
        if (dx > 0) t = std::min(t, (x1 - middle[0]) / dx);
        if (dx < 0) t = std::min(t, (x0 - middle[0]) / dx);
        if (dz > 0) t = std::min(t, (z1 - middle[2]) / dz);
        if (dz < 0) t = std::min(t, (z0 - middle[2]) / dz);
        return point(middle[0] + t * dx, g, middle[2] + t * dz);
    };
    double area = 0;  // of the loop in the x-z plane: its sign tells which way it turns round the middle
    for (std::size_t i = 0; i < n; ++i) {
        const point &a = m.vertices[std::size_t(topOf(i))], &b = m.vertices[std::size_t(topOf((i + 1) % n))];
        area += double(a[0]) * b[2] - double(b[0]) * a[2];
    }
    const float turn = area > 0 ? 1.0f : -1.0f;
    const point cornerPoints[4] = {point(x0, g, z0), point(x1, g, z0), point(x1, g, z1), point(x0, g, z1)};
    std::vector<int> cornerAfter(n, -1);
    int cornersPlaced = 0;
    for (int k = 0; k < 4; ++k) {
        const float at0 = turn * angle(cornerPoints[k]);
        for (std::size_t i = 0; i < n; ++i) {
            const float from = turn * angle(m.vertices[std::size_t(topOf(i))]);
            float to = turn * angle(m.vertices[std::size_t(topOf((i + 1) % n))]), at = at0;
            while (to <= from)
                to += float(2 * M_PI);
            while (at <= from)
                at += float(2 * M_PI);
            if (at <= to) {
                cornerAfter[i] = k;
                ++cornersPlaced;
                break;
            }
        }
    }
    if (cornersPlaced != 4) return Mesh();
    int cornerVertex[4];
    std::vector<std::vector<int>> rays;
    auto ray = [&](int from, int end) {
        std::vector<int> r{from};
        for (int k = 1; k < kRayLevels; ++k)
            r.push_back(along(from, end, float(k) / kRayLevels));
        r.push_back(end);
        rays.push_back(std::move(r));
    };
    for (std::size_t i = 0; i < n; ++i) {
        ray(topOf(i), add(toEdge(m.vertices[std::size_t(topOf(i))])));
        if (const int k = cornerAfter[i]; k >= 0) ray(topOf(i), cornerVertex[k] = add(cornerPoints[k]));
    }
    for (std::size_t r = 0; r < rays.size(); ++r) {
        const std::vector<int>&a = rays[r], &b = rays[(r + 1) % rays.size()];
        for (int k = 0; k < kRayLevels; ++k)
            quad(a[std::size_t(k)], b[std::size_t(k)], b[std::size_t(k) + 1], a[std::size_t(k) + 1],
                 towardsCrowns);
    }

    // The far face, a grid; its boundary round the slab the same way as the corners are numbered.
    const int nx = std::max(2, int(std::ceil((x1 - x0) / kFarSpacing)) + 1);
    const int nz = std::max(2, int(std::ceil((z1 - z0) / kFarSpacing)) + 1);
    const int farBase = int(m.vertices.size());
    for (int r = 0; r < nz; ++r)
        for (int c = 0; c < nx; ++c)
            add(point(x0 + (x1 - x0) * float(c) / float(nx - 1), far,
                      z0 + (z1 - z0) * float(r) / float(nz - 1)));
    for (int r = 0; r + 1 < nz; ++r)
        for (int c = 0; c + 1 < nx; ++c) {
            const int a = farBase + r * nx + c;
            quad(a, a + 1, a + nx + 1, a + nx, awayFromCrowns);
        }
    std::vector<int> farLoop;
    for (int c = 0; c < nx - 1; ++c)
        farLoop.push_back(farBase + c);
    for (int r = 0; r < nz - 1; ++r)
        farLoop.push_back(farBase + r * nx + nx - 1);
    for (int c = nx - 1; c > 0; --c)
        farLoop.push_back(farBase + (nz - 1) * nx + c);
    for (int r = nz - 1; r > 0; --r)
        farLoop.push_back(farBase + r * nx);
    const int farCorner[4] = {0, nx - 1, (nx - 1) + (nz - 1), 2 * (nx - 1) + (nz - 1)};

    // Each side: the gum face's ray ends from one corner to the next, zipped to the far face's boundary
    // between the same corners.
    std::vector<int> ends;
    for (const std::vector<int>& r : rays)
        ends.push_back(r.back());
    auto cornerIndex = [&](int vertex) {
        for (int k = 0; k < 4; ++k)
            if (cornerVertex[k] == vertex) return k;
        return -1;
    };
    std::size_t start = 0;
    while (cornerIndex(ends[start]) < 0)
        ++start;
    for (int side = 0; side < 4; ++side) {
        std::vector<int> bottom{ends[start]};
        std::size_t e = (start + 1) % ends.size();
        for (; cornerIndex(ends[e]) < 0; e = (e + 1) % ends.size())
            bottom.push_back(ends[e]);
        bottom.push_back(ends[e]);
        const int a = cornerIndex(bottom.front()), b = cornerIndex(bottom.back());
        const int fl = int(farLoop.size());
        const int step = (a + 1) % 4 == b ? 1 : -1;
        std::vector<int> top;
        for (int f = farCorner[a];; f = (f + step + fl) % fl) {
            top.push_back(farLoop[std::size_t(f)]);
            if (f == farCorner[b]) break;
        }
        const point origin = m.vertices[std::size_t(bottom.front())];
        auto distance = [&](int v) {
            const point d = m.vertices[std::size_t(v)] - origin;
            return std::sqrt(d[0] * d[0] + d[2] * d[2]);
        };
        std::size_t i = 0, j = 0;
        while (i + 1 < bottom.size() || j + 1 < top.size()) {
            if (i + 1 < bottom.size() &&
                (j + 1 == top.size() || distance(bottom[i + 1]) <= distance(top[j + 1]))) {
                face(bottom[i], bottom[i + 1], top[j], sideways);
                ++i;
            } else {
                face(bottom[i], top[j + 1], top[j], sideways);
                ++j;
            }
        }
        start = e;
    }
    return m;
}

// The arch model of synthetic_arch.h with the palate sewn into its gum slab: one closed surface. Cached
// under cacheDir beside the plain model.
constexpr float kWeldTolerance = 1e-3f;
inline std::unique_ptr<Mesh> palateArchModel(const ArchParams& params, const std::vector<Tooth>& crowns,
                                             const std::string& cacheDir, float spacing) {
    std::filesystem::create_directories(cacheDir);
    const std::string path = cacheDir + "/synthetic3_palate_" + (params.upper ? "upper" : "lower") + "_" +
                             std::to_string(params.resolution) + "_" + std::to_string(params.chartRow) + "_" +
                             std::to_string(int(std::lround(spacing * 1000))) + ".bin";
    auto result = std::make_unique<Mesh>();
    if (!readCached(path, *result)) {
        Mesh allCrowns = crownsTogether(crowns);
        Mesh slab = gumSlabWithPalate(params.upper, crowns, spacing);
        result = meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, &slab, &allCrowns);
        if (!result || result->faces.empty()) return nullptr;
        // Where a crown's edge passes within a hair of a vertex of the slab, the union leaves an edge
        // of a few micrometres; a refinement in floats would make faces without area of it, which a
        // boolean refuses. Such vertices are merged.
        result.reset(meshkernel::weldMesh(result.release(), true, false, kWeldTolerance));
        if (!result || result->faces.empty()) return nullptr;
        writeCached(path, *result);
    }
    result->need_normals(true);
    return result;
}

}  // namespace synthetic
