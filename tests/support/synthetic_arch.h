// Synthetic dental arches: synthetic, not clinical. Superquadric crowns stand on a parabola over a gum
// slab; the arch model is their union (meshBoolean), closed, and is cached in the build folder by arch and
// resolution, since the union takes a while.
//
// Scene convention: the upper arch's gum lies at y = 0 with its crowns pointing to -y, the lower arch's
// gum at y = -30 with its crowns pointing to +y; quadrants 1 and 4 lie at x < 0, the front teeth at z near
// 0, the molars towards -z. Each crown has the frame of a segmented tooth (origin O at the crown's
// centre, Z towards the occlusal end, X out of the facial surface, Y mesio-distal, Z = X x Y) and a closed
// margin line where it meets the gum. The crown top lies 2H above the margin line along Z, H being the
// chart height of the requested row for the tooth's position, so the half crown height measured from the
// margin line is a chart value.
//
// resolution: longitudes per crown (half as many latitude bands), about resolution^2 triangles per crown;
// 245 giving about 500 k per arch model once the union has removed the crowns' parts inside the gum.
#pragma once

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/boolean.h"
#include "catalogue/bracketcharts.h"

namespace synthetic {

using meshkernel::Mesh;
using meshkernel::point;

struct Tooth {
    std::string number;             // FDI, "11" .. "47"
    std::shared_ptr<Mesh> crown;    // closed, outward faces, normals and frame set
    std::vector<point> marginLine;  // closed loop, no repeated end point
    float halfCrownHeight = 0;      // the chart value the crown was made for
    point origin, X, Y, Z;
};

struct ArchParams {
    bool upper = true;
    int resolution = 24;
    int chartRow = 2;  // class C
};

inline float signedPower(float w, float e) {
    return std::copysign(std::pow(std::fabs(w), e), w);
}

// The superquadric |x/a|^p + |y/b|^p + |z/c|^p = 1 about the origin, poles on z.
inline Mesh superquadric(float a, float b, float c, float p, int resolution) {
    const int U = std::max(resolution, 8), R = std::max(resolution / 2, 4);
    const float e = 2.0f / p;
    Mesh m;
    m.vertices.push_back(point(0, 0, -c));
    for (int i = 1; i < R; ++i) {
        const float v = float(-M_PI / 2 + M_PI * i / R);
        for (int j = 0; j < U; ++j) {
            const float u = float(2 * M_PI * j / U);
            m.vertices.push_back(point(a * signedPower(std::cos(v), e) * signedPower(std::cos(u), e),
                                       b * signedPower(std::cos(v), e) * signedPower(std::sin(u), e),
                                       c * signedPower(std::sin(v), e)));
        }
    }
    m.vertices.push_back(point(0, 0, c));
    const int top = int(m.vertices.size()) - 1;
    auto ring = [&](int i, int j) { return 1 + (i - 1) * U + (j % U); };
    for (int j = 0; j < U; ++j)
        m.faces.push_back({0, ring(1, j + 1), ring(1, j)});
    for (int i = 1; i < R - 1; ++i)
        for (int j = 0; j < U; ++j) {
            m.faces.push_back({ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
            m.faces.push_back({ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
        }
    for (int j = 0; j < U; ++j)
        m.faces.push_back({top, ring(R - 1, j), ring(R - 1, j + 1)});
    return m;
}

// Crown sizes by position 1..7: half mesio-distal width, half facial depth.
inline void crownSize(bool upper, int position, float& halfWidth, float& halfDepth) {
    static const float upperWidth[7] = {4.3f, 3.4f, 3.9f, 3.5f, 3.4f, 5.1f, 4.6f};
    static const float lowerWidth[7] = {2.7f, 3.0f, 3.5f, 3.5f, 3.6f, 5.5f, 5.2f};
    static const float depth[7] = {3.2f, 3.0f, 3.8f, 4.3f, 4.3f, 5.2f, 5.0f};
    halfWidth = (upper ? upperWidth : lowerWidth)[position - 1];
    halfDepth = depth[position - 1];
}

constexpr float kArchBend = 0.02f;  // z = -k x^2
constexpr float kGap = 1.0f;        // between neighbouring crowns along the arch
constexpr float kExponent = 2.6f;
constexpr float kGumDepth = 0.35f;  // the margin lies this fraction of c below the crown centre

inline float gumLevel(bool upper) {
    return upper ? 0.0f : -30.0f;
}

// The crowns of one arch, quadrant by quadrant, positions 1 to 7.
inline std::vector<Tooth> teeth(const ArchParams& params) {
    std::vector<Tooth> out;
    const float occlusal = params.upper ? -1.0f : 1.0f;
    for (int side : {0, 1}) {
        const int quadrant = params.upper ? (side == 0 ? 1 : 2) : (side == 0 ? 4 : 3);
        const float sx = side == 0 ? -1.0f : 1.0f;
        float s = kGap / 2;    // arc length from the midline
        float x = 0, arc = 0;  // walk along the parabola
        for (int pos = 1; pos <= 7; ++pos) {
            float hw, hd;
            crownSize(params.upper, pos, hw, hd);
            const float target = s + hw;
            while (arc < target) {
                const float dx = 0.005f;
                arc += dx * std::sqrt(1 + std::pow(2 * kArchBend * (x + dx / 2), 2.0f));
                x += dx;
            }
            s = target + hw + kGap;
            Tooth t;
            t.number = std::to_string(quadrant * 10 + pos);
            t.halfCrownHeight = bracketcharts::kHeights[params.upper ? 0 : 1][params.chartRow][pos - 1];
            const float c = 2 * t.halfCrownHeight / (1 + kGumDepth);
            const float zGum = -kGumDepth * c;
            const float wx = sx * x;
            t.X = meshkernel::normalized(point(2 * kArchBend * wx, 0, 1));
            t.Z = point(0, occlusal, 0);
            t.Y = meshkernel::cross(t.Z, t.X);
            // The gum plane passes through the margin level.
            t.origin = point(wx, gumLevel(params.upper) - occlusal * zGum, -kArchBend * wx * wx);
            auto toWorld = [&](const point& l) { return t.origin + l[0] * t.X + l[1] * t.Y + l[2] * t.Z; };
            Mesh local = superquadric(hd, hw, c, kExponent, params.resolution);
            for (point& v : local.vertices)
                v = toWorld(v);
            local.need_normals(true);
            local.setFrame(t.origin, t.origin, t.X, t.Y, t.Z);
            t.crown = std::make_shared<Mesh>(std::move(local));
            const float r = std::pow(1 - std::pow(kGumDepth, kExponent), 1 / kExponent);
            const int M = 48;
            for (int i = 0; i < M; ++i) {
                const float th = float(2 * M_PI * (i + 0.5) / M);
                t.marginLine.push_back(
                    toWorld(point(hd * r * signedPower(std::cos(th), 2 / kExponent),
                                  hw * r * signedPower(std::sin(th), 2 / kExponent), zGum)));
            }
            out.push_back(std::move(t));
        }
    }
    return out;
}

inline Mesh gumSlab(bool upper, const std::vector<Tooth>& crowns) {
    point lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    for (const Tooth& t : crowns) {
        lo = lo.min(t.origin);
        hi = hi.max(t.origin);
    }
    const float y0 = upper ? gumLevel(true) : gumLevel(false) - 6, y1 = y0 + 6;
    const float x0 = lo[0] - 8, x1 = hi[0] + 8, z0 = lo[2] - 8, z1 = hi[2] + 8;
    Mesh m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(point(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0));
    m.faces = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
               {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return m;
}

inline bool readCached(const std::string& path, Mesh& m) {
    std::ifstream in(path, std::ios::binary);
    std::uint32_t nv = 0, nf = 0;
    if (!in.read(reinterpret_cast<char*>(&nv), 4) || !in.read(reinterpret_cast<char*>(&nf), 4)) return false;
    m.vertices.resize(nv);
    m.faces.resize(nf);
    in.read(reinterpret_cast<char*>(m.vertices.data()), std::streamsize(nv) * 12);
    in.read(reinterpret_cast<char*>(m.faces.data()), std::streamsize(nf) * 12);
    return bool(in) && nv > 0 && nf > 0;
}

inline void writeCached(const std::string& path, const Mesh& m) {
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary);
        const std::uint32_t nv = std::uint32_t(m.vertices.size()), nf = std::uint32_t(m.faces.size());
        out.write(reinterpret_cast<const char*>(&nv), 4);
        out.write(reinterpret_cast<const char*>(&nf), 4);
        out.write(reinterpret_cast<const char*>(m.vertices.data()), std::streamsize(nv) * 12);
        out.write(reinterpret_cast<const char*>(m.faces.data()), std::streamsize(nf) * 12);
    }
    std::filesystem::rename(tmp, path);  // atomic, so parallel test runs never read half a file
}

// Every crown in one mesh: they stand apart, so together they are one closed operand.
inline Mesh crownsTogether(const std::vector<Tooth>& crowns) {
    Mesh all;
    for (const Tooth& t : crowns) {
        const int base = int(all.vertices.size());
        all.vertices.insert(all.vertices.end(), t.crown->vertices.begin(), t.crown->vertices.end());
        for (const Mesh::Face& f : t.crown->faces)
            all.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
    }
    return all;
}

// The arch model: the gum slab united with every crown. Cached under cacheDir (made when missing).
inline std::unique_ptr<Mesh> archModel(const ArchParams& params, const std::vector<Tooth>& crowns,
                                       const std::string& cacheDir) {
    std::filesystem::create_directories(cacheDir);
    const std::string path = cacheDir + "/synthetic2_" + (params.upper ? "upper" : "lower") + "_" +
                             std::to_string(params.resolution) + "_" + std::to_string(params.chartRow) +
                             ".bin";
    auto result = std::make_unique<Mesh>();
    if (!readCached(path, *result)) {
        // The crowns stand apart, so together they are one closed operand: a single union, which never
        // feeds a result rounded to floats back into the boolean.
        Mesh allCrowns = crownsTogether(crowns);
        Mesh slab = gumSlab(params.upper, crowns);
        result = meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, &slab, &allCrowns);
        if (!result) return nullptr;
        writeCached(path, *result);
    }
    result->need_normals(true);
    return result;
}

}  // namespace synthetic
