// The palatal expanders: every family's bodies, connectors and the Mini Quillon supports. Model frame: x
// the expansion axis, y the height, z the third axis; every table fits its stated extents exactly.
//
// The counts fix the topology (F = 2V - 4(c - g) for c closed pieces and g through-holes), so each part
// is a prism over an outline with as many holes as its counts ask for, or as many separate bars as they
// ask for pieces: the bodies are plates and crosses pierced by the arm and screw holes; the connectors are
// bars whose flat end caps carry the handler points (the arms leave there), so every handler point lies
// on its connectors' surface. A prism along an axis is wound outward whatever the orientation of its
// rings, which keeps every volume positive.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "catalogue/generator/edgesplit.h"
#include "catalogue/generator/models.h"
#include "catalogue/generator/outlines.h"
#include "catalogue/generator/shapes.h"

namespace catalogue_generator {
namespace {

using meshkernel::point;
using Rings = std::vector<PolygonRing>;

enum class Along { X, Y, Z };

double signedArea(const PolygonRing& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& [x0, y0] = ring[i];
        const auto& [x1, y1] = ring[(i + 1) % ring.size()];
        a += x0 * y1 - x1 * y0;
    }
    return a / 2;
}

// A closed prism between lo and hi along the axis over rings[0] with rings[1..] as through-holes. The
// rings are given in the other two axes in their natural order ((y, z), (x, z) or (x, y)); inside the
// routine they are taken in cyclic order ((y, z), (z, x), (x, y)), which keeps the frame right-handed, and
// turned so that the outline runs counter-clockwise and the holes clockwise.
Mesh prism(Rings rings, Along along, double lo, double hi) {
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (along == Along::Y)
            for (auto& [u, v] : rings[r])
                std::swap(u, v);
        const bool counterClockwise = signedArea(rings[r]) > 0;
        if (counterClockwise != (r == 0)) std::reverse(rings[r].begin(), rings[r].end());
    }
    const auto place3 = [along](double a, double b, double c) {
        switch (along) {
            case Along::X:
                return point(float(c), float(a), float(b));
            case Along::Y:
                return point(float(b), float(c), float(a));
            case Along::Z:
                break;
        }
        return point(float(a), float(b), float(c));
    };
    Mesh mesh;
    for (double c : {lo, hi})
        for (const PolygonRing& ring : rings)
            for (const auto& [a, b] : ring)
                mesh.vertices.push_back(place3(a, b, c));
    const int n = int(mesh.vertices.size() / 2);
    // Ear clipping turns its triangles counter-clockwise: as they are on the cap at hi, reversed at lo.
    const std::vector<std::uint32_t> caps = capTriangles(rings);
    for (std::size_t t = 0; t + 2 < caps.size(); t += 3) {
        const int a = int(caps[t]), b = int(caps[t + 1]), c = int(caps[t + 2]);
        mesh.faces.emplace_back(n + a, n + b, n + c);
        mesh.faces.emplace_back(a, c, b);
    }
    // The walls face to the right of each ring's direction: out of the outline, into each hole.
    int offset = 0;
    for (const PolygonRing& ring : rings) {
        const int m = int(ring.size());
        for (int i = 0; i < m; ++i) {
            const int a = offset + i, b = offset + (i + 1) % m;
            mesh.faces.emplace_back(a, b, n + b);
            mesh.faces.emplace_back(a, n + b, n + a);
        }
        offset += m;
    }
    return mesh;
}

// A rectangle with quarter-circle corners of radius r (k segments each); its sides lie exactly on the
// given bounds.
PolygonRing roundedRect(double a0, double a1, double b0, double b1, double r) {
    constexpr int k = 3;
    const std::array<std::array<double, 3>, 4> corners = {
        {{a1 - r, b0 + r, -90.0}, {a1 - r, b1 - r, 0.0}, {a0 + r, b1 - r, 90.0}, {a0 + r, b0 + r, 180.0}}};
    PolygonRing ring;
    for (const auto& [ca, cb, start] : corners)
        for (int j = 0; j <= k; ++j) {
            const double t = (start + 90.0 * j / k) * std::numbers::pi / 180.0;
            double a = ca + r * std::cos(t), b = cb + r * std::sin(t);
            // The ends of each arc are the sides' own points, exactly.
            if (j == 0 || j == k) {
                const int quadrant = int(std::lround((start + 90.0 * j / k) / 90.0)) & 3;
                a = quadrant == 0 ? ca + r : quadrant == 2 ? ca - r : ca;
                b = quadrant == 1 ? cb + r : quadrant == 3 ? cb - r : cb;
            }
            ring.emplace_back(a, b);
        }
    return ring;
}

PolygonRing roundedRect(double a0, double a1, double b0, double b1) {
    return roundedRect(a0, a1, b0, b1, std::min(0.3, 0.2 * std::min(a1 - a0, b1 - b0)));
}

PolygonRing circle(double ca, double cb, double r, int n = 12) {
    PolygonRing ring;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        ring.emplace_back(ca + r * std::cos(t), cb + r * std::sin(t));
    }
    return ring;
}

// A cross: the central block |a| <= c over b0 .. b1 and the wings |a| <= w over t0 .. t1, with
// b0 < t0 < t1 < b1 and c < w.
PolygonRing cross(double c, double w, double b0, double b1, double t0, double t1) {
    return {{-c, b0}, {c, b0},  {c, t0},  {w, t0},  {w, t1},  {c, t1},
            {c, b1},  {-c, b1}, {-c, t1}, {-w, t1}, {-w, t0}, {-c, t0}};
}

Surface only(Mesh mesh) {
    return {std::move(mesh), {}};
}

Mesh together(std::initializer_list<Mesh> pieces) {
    Mesh all;
    for (const Mesh& piece : pieces)
        append(all, piece);
    return all;
}

// A straight bar between lo and hi along the axis over a rounded rectangle across it (in the other two
// axes in their natural order).
Mesh bar(Along along, double lo, double hi, double a0, double a1, double b0, double b1) {
    return prism({roundedRect(a0, a1, b0, b1)}, along, lo, hi);
}

// Four bars along x, ending at x = -w and +w, where the handler points (+-w, yc, +-4.3) sit on their caps.
Mesh fourBars(double w, double length, double y0, double y1, double zInner, double zOuterHigh,
              double zOuterLow) {
    return together({bar(Along::X, -w, -w + length, y0, y1, zInner, zOuterHigh),
                     bar(Along::X, w - length, w, y0, y1, zInner, zOuterHigh),
                     bar(Along::X, -w, -w + length, y0, y1, zOuterLow, -zInner),
                     bar(Along::X, w - length, w, y0, y1, zOuterLow, -zInner)});
}

// Two bars along x ending at x = -5.75 and +5.75, the handler points' x.
Mesh twoBarsAlongX(double y0, double y1, double z0, double z1) {
    return together({bar(Along::X, -5.75, -2.0, y0, y1, z0, z1), bar(Along::X, 2.0, 5.75, y0, y1, z0, z1)});
}

// Two bars along z from -half to +half over x a0 .. a1 (and its mirror) and y 1.65 .. 3.05.
Mesh twoBarsAlongZ(double a0, double a1, double half) {
    return together(
        {bar(Along::Z, -half, half, -a1, -a0, 1.65, 3.05), bar(Along::Z, -half, half, a0, a1, 1.65, 3.05)});
}

// The screw bodies with arm holes: a cross in x-y along z, pierced along z at the arm bars (x = +-hx,
// y = 2.35) and beside the screw (x = +-1.4, y = 0).
Mesh pierceCross(double c, double w, double y0, double y1, double z, double hx) {
    Rings rings = {cross(c, w, y0, y1, -1.0, 1.0), circle(-hx, 2.35, 0.5), circle(hx, 2.35, 0.5),
                   circle(-1.4, 0.0, 0.45), circle(1.4, 0.0, 0.45)};
    return prism(std::move(rings), Along::Z, -z, z);
}

// A plate in x-z, rounded at the corners, from y0 to y1, with the given holes.
Mesh plate(double x0, double x1, double z0, double z1, double y0, double y1, Rings holes, double r = 1.2) {
    Rings rings = {roundedRect(x0, x1, z0, z1, r)};
    for (PolygonRing& h : holes)
        rings.push_back(std::move(h));
    return prism(std::move(rings), Along::Y, y0, y1);
}

// The K2730 connectors: one H in x-z through y -4.5 .. 3.6, its two legs over x w - 0.8 .. w + 1.6 (and
// the mirror), which puts the handler points (+-w, 0.7, +-4.5) on the legs' end faces.
Mesh hConnector(double w) {
    const double W = w + 1.6, I = w - 0.8;
    const PolygonRing h = {{-W, -4.5}, {-I, -4.5}, {-I, -0.8}, {I, -0.8}, {I, -4.5}, {W, -4.5},
                           {W, 4.5},   {I, 4.5},   {I, 0.8},   {-I, 0.8}, {-I, 4.5}, {-W, 4.5}};
    return prism({h}, Along::Y, -4.5, 3.6);
}

// The Mini Quillon connectors: two posts in x-z through y -2.18 .. 2.20 whose outer faces step in to
// x = +-5.79 around z = 0, where the handler points sit, and reach +-5.8 beyond.
Mesh miniQuillonConnectors() {
    PolygonRing right = {{4.6, -4.45}, {5.8, -4.45}, {5.8, -1.2}, {5.79, -1.1},
                         {5.79, 1.1},  {5.8, 1.2},   {5.8, 4.45}, {4.6, 4.45}};
    PolygonRing left;
    for (const auto& [x, z] : right)
        left.emplace_back(-x, z);
    return together({prism({right}, Along::Y, -2.18, 2.20), prism({left}, Along::Y, -2.18, 2.20)});
}

// The Corvida connectors of variant 0 (bars around x = +-2.92) at their full counts; variant 1 moves the
// same vertices onto x = +-3.2, so the two tables share one face table.
constexpr int kCorvidaConnectorVertices = 11560, kCorvidaConnectorFaces = 23112;

Mesh corvidaConnectors0() {
    Mesh mesh = together({bar(Along::Z, -3.2, 3.2, -3.62, -2.22, 1.65, 3.05),
                          bar(Along::Z, -3.2, 3.2, 2.22, 3.63, 1.65, 3.05)});
    std::string why;
    splitToCounts(mesh, kCorvidaConnectorVertices, kCorvidaConnectorFaces, &why);
    return mesh;
}

Mesh corvidaConnectors1() {
    Mesh mesh = corvidaConnectors0();
    for (point& p : mesh.vertices)
        p[0] = p[0] < 0 ? p[0] - 0.28f : float(2.5 + (double(p[0]) - 2.22) * (1.4 / 1.41));
    return mesh;
}

// The genus-0 bodies that are rounded boxes, centred in their extents.
Mesh boxBody(double x0, double x1, double y0, double y1, double z0, double z1, float radius) {
    Mesh mesh = roundedBox(float(x1 - x0), float(y1 - y0), float(z1 - z0), radius, 3);
    place(mesh, meshkernel::xform::trans((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2));
    return mesh;
}

}  // namespace

void addExpanderModels(Catalogue& catalogue) {
    auto& models = catalogue.models;
    const auto closed = [](int pieces, int holes) { return Shape{true, pieces, holes}; };
    const auto add = [&](std::string name, std::string what, int v, int f, Shape shape,
                         std::function<Mesh()> make) {
        models.push_back({std::move(name), std::move(what), v, f, shape, [make] { return only(make()); }});
    };
    const auto n = [](const char* stem, int variant) { return std::string(stem) + std::to_string(variant); };

    // K2720: six screws, the first three with the two connector pieces, the others with wider bars.
    {
        const int v[6] = {3861, 6686, 9098, 1251, 2378, 3269}, f[6] = {7734, 13384, 18208, 2514, 4768, 6550};
        const double wing[3] = {6, 7.25, 8.25};
        for (int i = 0; i < 6; ++i) {
            const double c = i < 3 ? 5.25 : 5.65, y0 = i == 3 || i == 4 ? -1.59 : -1.60,
                         hx = i < 3 ? 3.2 : 3.6;
            add(n("k2720ModelMesh", i), "K2720 expander body, variant " + std::to_string(i), v[i], f[i],
                closed(1, 4), [=] { return pierceCross(c, wing[i % 3], y0, 3.05, 3.0, hx); });
        }
        add("k2720ConnectorRight", "K2720 connectors, variants 0-2, the piece at -x", 842, 1680, closed(1, 0),
            [] { return bar(Along::Z, -3.2, 3.2, -3.9, -2.5, 1.65, 3.05); });
        add("k2720ConnectorLeft", "K2720 connectors, variants 0-2, the piece at +x", 754, 1504, closed(1, 0),
            [] { return bar(Along::Z, -3.2, 3.2, 2.5, 3.9, 1.65, 3.05); });
        add("k2720ConnectorsMesh3", "K2720 connectors, variants 3-5", 1596, 3184, closed(2, 0),
            [] { return twoBarsAlongZ(2.9, 4.3, 3.2); });
    }
    // K2721: the K2720 screws a little deeper in z.
    {
        const int v[3] = {1650, 2555, 3332}, f[3] = {3312, 5122, 6676};
        const double wing[3] = {6, 7.25, 8.25};
        for (int i = 0; i < 3; ++i) {
            const double y0 = i == 2 ? -1.60 : -1.59;
            add(n("k2721ModelMesh", i), "K2721 expander body, variant " + std::to_string(i), v[i], f[i],
                closed(1, 4), [=] { return pierceCross(5.25, wing[i], y0, 3.05, 3.3, 3.2); });
        }
        add("k2721ConnectorsMesh", "K2721 connectors", 2232, 4456, closed(2, 0),
            [] { return twoBarsAlongZ(2.5, 3.9, 3.5); });
    }
    // K2710 and K2710D: solid crosses (in x-y along z, and in x-z along y), four arm bars along x.
    {
        const double half[4] = {6.25, 7, 8, 9};
        const int v[4] = {2726, 3486, 4397, 4793}, f[4] = {5448, 6968, 8790, 9582};
        const int vd[4] = {7991, 5295, 9020, 19544}, fd[4] = {15978, 10586, 18036, 39084};
        for (int i = 0; i < 4; ++i) {
            const double w = half[i];
            add(n("k2710ModelMesh", i), "K2710 expander body, variant " + std::to_string(i), v[i], f[i],
                closed(1, 0), [=] { return prism({cross(4.75, w, -2, 2, -1, 1)}, Along::Z, -5.5, 5.5); });
            add(n("k2710DModelMesh", i), "K2710D expander body, variant " + std::to_string(i), vd[i], fd[i],
                closed(1, 0),
                [=] { return prism({cross(4.75, w, -5.5, 5.5, -3.25, 3.25)}, Along::Y, -2, 2); });
        }
        add("k2710ConnectorsMesh", "K2710 connectors, variants 0-3", 1288, 2560, closed(4, 0),
            [] { return fourBars(4.95, 1.95, -0.40, 1.42, 3.6, 5.0, -5.0); });
        add("k2710DConnectorsMesh", "K2710D connectors, variants 0-3", 9681, 19346, closed(4, 0),
            [] { return fourBars(5.15, 1.65, 0.05, 1.55, 3.38, 5.23, -5.22); });
    }
    // Quillon and Quillon Self: plates pierced by the screw (one hole; three or four for Quillon Self),
    // four arm bars along x.
    {
        const double x0[4] = {-6.73, -6.86, -8.65, -8.80}, x1[4] = {5.78, 5.64, 7.35, 7.20};
        const int v[4] = {1615, 1615, 1348, 1348}, f[4] = {3230, 3230, 2696, 2696};
        const double w[4] = {5.65, 5.69, 5.7, 5.85}, ws[4] = {5.15, 5.33, 5.38, 5.68};
        const double selfHalf[4] = {5.65, 5.65, 7.5, 7.5};
        const int vs[4] = {2340, 2610, 2252, 2252}, fs[4] = {4688, 5232, 4516, 4516};
        for (int i = 0; i < 4; ++i) {
            const double a = x0[i], b = x1[i], s = selfHalf[i];
            add(n("quillonModelMesh", i), "Quillon expander body, variant " + std::to_string(i), v[i], f[i],
                closed(1, 1), [=] { return plate(a, b, -5.5, 5.5, -2, 2, {circle((a + b) / 2, 0, 1.0)}); });
            add(n("quillonConnectorsMesh", i), "Quillon connectors, variant " + std::to_string(i), 2511, 5006,
                closed(4, 0), [=] { return fourBars(w[i], 1.6, 0.05, 1.55, 3.38, 5.23, -5.22); });
            const int holes = i == 0 ? 3 : 4;
            add(n("quillonSelfModelMesh", i), "Quillon Self expander body, variant " + std::to_string(i),
                vs[i], fs[i], closed(1, holes), [=] {
                    Rings h = {circle(-2.5, -2.5, 0.8), circle(2.5, -2.5, 0.8)};
                    if (holes == 3)
                        h.push_back(circle(0, 2.5, 0.8));
                    else
                        h.push_back(circle(-2.5, 2.5, 0.8)), h.push_back(circle(2.5, 2.5, 0.8));
                    return plate(-s, s, -5.5, 5.5, -2, 2, std::move(h));
                });
            add(n("quillonSelfConnectorsMesh", i), "Quillon Self connectors, variant " + std::to_string(i),
                2511, 5006, closed(4, 0),
                [=] { return fourBars(ws[i], 1.6, 0.05, 1.55, 3.38, 5.23, -5.22); });
        }
    }
    // K2730: rounded blocks, one H-shaped connector each.
    {
        const double w[6] = {4.1, 5.1, 6.1, 4.6, 5.6, 6.6};
        const int v[6] = {1711, 1584, 1622, 4438, 4219, 4486}, f[6] = {3418, 3164, 3240, 8872, 8434, 8968};
        const int vc[6] = {4560, 4301, 4610, 19128, 18360, 19219};
        const int fc[6] = {9116, 8598, 9216, 38252, 36716, 38434};
        for (int i = 0; i < 6; ++i) {
            const double W = w[i] + 1.6, shift = i == 5 ? 0.01 : 0.0, z0 = i == 2 || i == 5 ? -3.01 : -3.0;
            add(n("k2730ModelMesh", i), "K2730 expander body, variant " + std::to_string(i), v[i], f[i],
                closed(1, 0), [=] { return boxBody(-W + shift, W + shift, -3, 3, z0, 3, 1.0f); });
            add(n("k2730ConnectorsMesh", i), "K2730 connectors, variant " + std::to_string(i), vc[i], fc[i],
                closed(1, 0), [=] { return hConnector(w[i]); });
        }
    }
    // K2711, K2713, K3811: crosses pierced once or twice; two arm bars along x.
    {
        const double half[3] = {6.25, 8, 9};
        const int v11[2] = {6313, 13963}, f11[2] = {12626, 27926};
        const int v13[2] = {1405, 13801}, f13[2] = {2814, 27606};
        const int v38[3] = {6249, 13939, 17923}, f38[3] = {12502, 27882, 35850};
        for (int i = 0; i < 2; ++i) {
            const double w = half[i], y0 = i == 0 ? -1.73 : -1.74;
            add(n("k2711ModelMesh", i), "K2711 expander body, variant " + std::to_string(i), v11[i], f11[i],
                closed(1, 1), [=] {
                    return prism({cross(4.0, w, y0, 2.71, -1.0, 1.0), circle(0, 1.2, 0.6)}, Along::Z, -2.42,
                                 2.93);
                });
            add(n("k2713ModelMesh", i), "K2713 expander body, variant " + std::to_string(i), v13[i], f13[i],
                closed(1, 2), [=] {
                    PolygonRing xz = cross(5.2, w, -3.25, 4.25, -1.0, 3.25);
                    return prism({xz, circle(-2.5, 0.5, 0.6), circle(2.5, 0.5, 0.6)}, Along::Y, -1.75, 1.75);
                });
        }
        for (int i = 0; i < 3; ++i) {
            const double w = half[i];
            add(n("k3811ModelMesh", i), "K3811 expander body, variant " + std::to_string(i), v38[i], f38[i],
                closed(1, 2), [=] {
                    return prism({cross(4.0, w, -2.71, 1.74, -1.0, 1.0), circle(-1.5, -1.2, 0.5),
                                  circle(1.5, -1.2, 0.5)},
                                 Along::Z, -2.44, 2.91);
                });
        }
        add("k2711ConnectorsMesh", "K2711 connectors", 12916, 25824, closed(2, 0),
            [] { return twoBarsAlongX(0.94, 3.28, -1.63, 1.73); });
        add("k2713ConnectorsMesh", "K2713 connectors, variants 0-1", 21790, 43572, closed(2, 0),
            [] { return twoBarsAlongX(-2.0, 1.99, -3.75, -1.26); });
        add("k3811ConnectorsMesh", "K3811 connectors", 12916, 25824, closed(2, 0),
            [] { return twoBarsAlongX(-3.27, -0.94, -1.65, 1.72); });
    }
    // Corvida: solid crosses; the two connectors share their faces.
    {
        const double half[2] = {6.5, 8};
        const int v[2] = {6002, 8435}, f[2] = {12000, 16866};
        for (int i = 0; i < 2; ++i) {
            const double w = half[i];
            add(n("corvidaModelMesh", i), "Corvida expander body, variant " + std::to_string(i), v[i], f[i],
                closed(1, 0),
                [=] { return prism({cross(4.92, w, -1.45, 3.05, -0.75, 0.75)}, Along::Z, -3.56, 3.56); });
        }
        add("corvidaConnectorsMesh0", "Corvida connectors, variant 0", kCorvidaConnectorVertices,
            kCorvidaConnectorFaces, closed(2, 0), corvidaConnectors0);
        add("corvidaConnectorsMesh1", "Corvida connectors, variant 1 (the faces of variant 0)",
            kCorvidaConnectorVertices, kCorvidaConnectorFaces, closed(2, 0), corvidaConnectors1);
    }
    // Mini Quillon, stored for the left side.
    add("miniQuillonModelMesh", "Mini Quillon expander body", 5309, 10614, closed(1, 0),
        [] { return plate(-6.5, 6.5, -3.75, 3.75, -1.51, 1.49, {}); });
    add("miniQuillonConnectorsMesh", "Mini Quillon connectors", 3004, 6000, closed(2, 0),
        miniQuillonConnectors);
    add("miniQuillonSupportsMesh", "Mini Quillon supports", 490, 976, closed(1, 0),
        [] { return plate(-4.01, 3.77, -6.01, -4.0, 0.42, 1.49, {}, 0.4); });
}

}  // namespace catalogue_generator
