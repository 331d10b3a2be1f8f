// A synthetic dental arch made of the library's own template crowns at known poses, for the tooth
// template tests and benchmark: the crowns of one quadrant stand in a row along y, each turned about z
// by its own angle and shifted, their margins in the plane z = 0; a flat gum fills the rectangle around
// them up to the margins (a narrow collar round each margin, then ear clipping), sharing the margin
// vertices, so the arch is one connected surface with a sharp crease along every margin.
//
//   buildArchRow(library, quadrant, types, angles, gap, roughness)
//       the arch (normals computed) and per crown its type, pose, first vertex in the arch, its margin and
//       the two margin vertices farthest along -y and +y of the crown's own frame; gap is the space left
//       between neighbouring crowns, roughness how far the crowns' vertices stray from the template's
//       (along their normals, so that no registration meets an exact copy). The library's arch frame
//       must be the identity.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/earclip.h"
#include "MeshKernel/filter.h"
#include "catalogue/toothtemplates.h"

namespace templatearch {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

struct Crown {
    int type;
    xform pose;
    int firstVertex;
    int vertexCount;
    int marginLowY, marginHighY;  // arch vertices
    std::vector<int> margin;      // arch vertices, in loop order
};

struct Arch {
    std::unique_ptr<Mesh> mesh;
    std::vector<Crown> crowns;
};

// The border of an open surface with one border loop, in the order of its faces' winding.
inline std::vector<int> borderLoop(const Mesh& m) {
    std::map<std::pair<int, int>, int> directed;
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            ++directed[{f[k], f[(k + 1) % 3]}];
    std::map<int, int> next;
    for (const auto& [e, n] : directed)
        if (!directed.count({e.second, e.first})) next[e.first] = e.second;
    std::vector<int> loop;
    if (next.empty()) return loop;
    const int start = next.begin()->first;
    for (int v = start; loop.size() <= next.size();) {
        loop.push_back(v);
        v = next[v];
        if (v == start) break;
    }
    return loop;
}

inline xform turnAboutZ(double degrees, double x, double y) {
    const double t = degrees * std::numbers::pi / 180.0;
    xform r = xform::trans(x, y, 0);
    r(0, 0) = std::cos(t), r(0, 1) = -std::sin(t);
    r(1, 0) = std::sin(t), r(1, 1) = std::cos(t);
    return r;
}

inline Arch buildArchRow(const ToothTemplateLibrary& library, int quadrant, const std::vector<int>& types,
                         const std::vector<double>& angles, float gap, float roughness = 0.02f) {
    Arch arch;
    arch.mesh = std::make_unique<Mesh>();
    Mesh& m = *arch.mesh;
    std::vector<meshkernel::PolygonRing> rings(1);
    std::vector<std::vector<int>> ringVertices(1);
    std::vector<Mesh::Face> collarFaces;
    float y = 0, lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (std::size_t i = 0; i < types.size(); ++i) {
        std::unique_ptr<Mesh> crown(library.templateMesh(quadrant, types[i]));
        float r = 0;
        for (const point& v : crown->vertices)
            r = std::max(r, std::hypot(v[0], v[1]));
        y += r;
        Crown c{types[i],
                turnAboutZ(angles[i], 0.4 * double(i % 2), y),
                int(m.vertices.size()),
                int(crown->vertices.size()),
                0,
                0,
                {}};
        y += r + gap;
        const std::vector<int> loop = borderLoop(*crown);
        int low = loop.front(), high = loop.front();
        for (int v : loop) {
            if (crown->vertices[v][1] < crown->vertices[low][1]) low = v;
            if (crown->vertices[v][1] > crown->vertices[high][1]) high = v;
        }
        c.marginLowY = c.firstVertex + low;
        c.marginHighY = c.firstVertex + high;
        for (int v : loop)
            c.margin.push_back(c.firstVertex + v);
        // A scan never repeats the template exactly: every crown vertex off the margin moves along its
        // normal by up to the roughness, the same way on every run.
        const std::vector<bool> onMargin = [&] {
            std::vector<bool> b(crown->vertices.size(), false);
            for (int v : loop)
                b[std::size_t(v)] = true;
            return b;
        }();
        for (std::size_t v = 0; v < crown->vertices.size(); ++v)
            if (!onMargin[v]) {
                const float u = float((v * 2654435761u) % 1000u) / 999.0f * 2.0f - 1.0f;
                crown->vertices[v] += crown->normals[v] * (u * roughness);
            }
        meshkernel::apply_xform(crown.get(), c.pose, false, true);
        for (const point& v : crown->vertices)
            m.vertices.push_back(v);
        for (const Mesh::Face& f : crown->faces)
            m.faces.emplace_back(f[0] + c.firstVertex, f[1] + c.firstVertex, f[2] + c.firstVertex);
        // A narrow collar of gum round the margin, so that the crease is as sharp as the crown's own
        // faces are fine; the rest of the gum fills up to the collars.
        float cx = 0, cy = 0;
        for (int v : loop)
            cx += m.vertices[std::size_t(c.firstVertex + v)][0],
                cy += m.vertices[std::size_t(c.firstVertex + v)][1];
        cx /= float(loop.size()), cy /= float(loop.size());
        rings.emplace_back();
        ringVertices.emplace_back();
        const int collar = int(m.vertices.size());
        for (int v : loop) {
            const point p = m.vertices[std::size_t(c.firstVertex + v)];
            const float dx = p[0] - cx, dy = p[1] - cy, r = std::hypot(dx, dy);
            const point o(p[0] + 0.6f * dx / r, p[1] + 0.6f * dy / r, 0.0f);
            rings.back().emplace_back(o[0], o[1]);
            ringVertices.back().push_back(int(m.vertices.size()));
            m.vertices.push_back(o);
            for (int k = 0; k < 2; ++k)
                lo[k] = std::min(lo[k], o[k]), hi[k] = std::max(hi[k], o[k]);
        }
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const std::size_t j = (i + 1) % loop.size();
            const int a = c.firstVertex + loop[i], b = c.firstVertex + loop[j];
            const int oa = collar + int(i), ob = collar + int(j);
            collarFaces.emplace_back(a, b, ob);
            collarFaces.emplace_back(a, ob, oa);
        }
        arch.crowns.push_back(c);
    }
    const float border = 4.0f;  // gum beyond the outermost collar
    const float corners[4][2] = {{lo[0] - border, lo[1] - border},
                                 {hi[0] + border, lo[1] - border},
                                 {hi[0] + border, hi[1] + border},
                                 {lo[0] - border, hi[1] + border}};
    for (const auto& c : corners) {
        rings[0].emplace_back(c[0], c[1]);
        ringVertices[0].push_back(int(m.vertices.size()));
        m.vertices.emplace_back(c[0], c[1], 0.0f);
    }
    std::vector<int> byIndex;
    for (const auto& r : ringVertices)
        byIndex.insert(byIndex.end(), r.begin(), r.end());
    std::vector<Mesh::Face> gumFaces = collarFaces;
    const std::vector<std::uint32_t> fill = meshkernel::triangulatePolygon(rings);
    for (std::size_t t = 0; t + 2 < fill.size(); t += 3)
        gumFaces.emplace_back(byIndex[fill[t]], byIndex[fill[t + 1]], byIndex[fill[t + 2]]);
    // Every gum face counter-clockwise seen from +z, then all turned over when the crowns point -z:
    // wound as the crowns are along the margins.
    for (Mesh::Face& f : gumFaces) {
        const point &p = m.vertices[std::size_t(f[0])], &q = m.vertices[std::size_t(f[1])],
                    &r = m.vertices[std::size_t(f[2])];
        if ((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]) < 0) std::swap(f[1], f[2]);
    }
    std::map<std::pair<int, int>, bool> crownEdges;
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            crownEdges[{f[k], f[(k + 1) % 3]}] = true;
    bool flip = false;
    for (std::size_t i = 0; i < collarFaces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            flip = flip || crownEdges.count({gumFaces[i][k], gumFaces[i][(k + 1) % 3]}) > 0;
    for (Mesh::Face& f : gumFaces) {
        if (flip) std::swap(f[1], f[2]);
        m.faces.push_back(f);
    }
    m.need_normals(false);
    return arch;
}

}  // namespace templatearch
