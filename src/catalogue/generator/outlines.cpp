#include "catalogue/generator/outlines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace catalogue_generator {
namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::PolygonPoint;
using meshkernel::PolygonRing;

struct V2 {
    double x, y;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, double s) {
    return {a.x * s, a.y * s};
}
double dotp(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
double crossp(V2 a, V2 b) {
    return a.x * b.y - a.y * b.x;
}
V2 unit(V2 a) {
    const double l = std::hypot(a.x, a.y);
    return {a.x / l, a.y / l};
}
V2 left(V2 d) {
    return {-d.y, d.x};
}

double signedArea(const PolygonRing& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const PolygonPoint& p = ring[i];
        const PolygonPoint& q = ring[(i + 1) % ring.size()];
        a += p.first * q.second - q.first * p.second;
    }
    return a / 2;
}

int findRoot(std::vector<int>& parent, int x) {
    while (parent[std::size_t(x)] != x)
        x = parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
    return x;
}

bool crossing(const PolygonPoint& a, const PolygonPoint& b, const PolygonPoint& c, const PolygonPoint& d,
              PolygonPoint& at) {
    const V2 p{a.first, a.second}, r = V2{b.first, b.second} - p, q{c.first, c.second},
                                   s = V2{d.first, d.second} - q;
    const double denominator = crossp(r, s);
    if (std::abs(denominator) < 1e-15) return false;
    const double t = crossp(q - p, s) / denominator, u = crossp(q - p, r) / denominator;
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1) return false;
    at = {p.x + t * r.x, p.y + t * r.y};
    return true;
}

// Where strokes meet in a narrow wedge, the offset edges reach past each other and the ring crosses
// itself in a small loop; cutting the loop at the crossing leaves the outline of the strokes' union.
void removeLocalLoops(PolygonRing& ring) {
    for (bool changed = true; changed;) {
        changed = false;
        const int n = int(ring.size());
        for (int i = 0; i < n && !changed; ++i)
            for (int k = 2; k <= n / 2 && !changed; ++k) {
                const int j = (i + k) % n;
                PolygonPoint at;
                if (!crossing(ring[std::size_t(i)], ring[std::size_t((i + 1) % n)], ring[std::size_t(j)],
                              ring[std::size_t((j + 1) % n)], at))
                    continue;
                // Points i+1 .. j form the loop: one point, the crossing, stands in their place.
                PolygonRing kept;
                for (int m = 0; m < n; ++m) {
                    const int offset = (m - i - 1 + n) % n;
                    if (offset < k) {
                        if (offset == 0) kept.push_back(at);
                    } else {
                        kept.push_back(ring[std::size_t(m)]);
                    }
                }
                ring = std::move(kept);
                changed = true;
            }
    }
}

// Twice the signed area of the triangle a, b, c.
double orientation(const PolygonPoint& a, const PolygonPoint& b, const PolygonPoint& c) {
    return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
}

double distance(const PolygonPoint& a, const PolygonPoint& b) {
    return std::hypot(b.first - a.first, b.second - a.second);
}

// The height of the triangle over its longest side as a share of that side: near 0 for a triangle whose
// corners lie on one line, whatever its size.
double flatness(const PolygonPoint& a, const PolygonPoint& b, const PolygonPoint& c) {
    const double longest = std::max({distance(a, b), distance(b, c), distance(c, a)});
    return longest > 0 ? std::abs(orientation(a, b, c)) / (longest * longest) : 0;
}

// Below this a cap triangle is flat: rounding, and so scaling the mesh, may turn it over or lay its
// corners on one line. The glyphs' thinnest sound triangles are ten times thicker, the slivers ear
// clipping leaves thousands of times thinner.
constexpr double kFlat = 1e-4;

// Swaps the diagonal under the first flat triangle that can be mended: with p -> q its longest side and
// m its third corner, and x the third corner of the triangle across p -> q, the quadrilateral p, x, q, m
// is split along m -> x instead, when that gives two sound counter-clockwise triangles. False when no
// flat triangle can be mended so.
bool mendOneFlatTriangle(const std::vector<PolygonPoint>& points, std::vector<std::uint32_t>& triangles) {
    const auto at = [&](std::uint32_t i) -> const PolygonPoint& { return points[i]; };
    const auto corner = [&](std::size_t t, int k) { return triangles[t + std::size_t(k % 3)]; };
    const auto sound = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return orientation(at(a), at(b), at(c)) > 0 && flatness(at(a), at(b), at(c)) >= kFlat;
    };
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        if (flatness(at(corner(t, 0)), at(corner(t, 1)), at(corner(t, 2))) >= kFlat) continue;
        int k = 0;
        for (int e = 1; e < 3; ++e)
            if (distance(at(corner(t, e)), at(corner(t, e + 1))) >
                distance(at(corner(t, k)), at(corner(t, k + 1))))
                k = e;
        const std::uint32_t p = corner(t, k), q = corner(t, k + 1), m = corner(t, k + 2);
        for (std::size_t u = 0; u + 2 < triangles.size(); u += 3)
            for (int e = 0; e < 3; ++e) {
                if (corner(u, e) != q || corner(u, e + 1) != p) continue;
                const std::uint32_t x = corner(u, e + 2);
                if (!sound(p, x, m) || !sound(x, q, m)) continue;
                triangles[t] = p, triangles[t + 1] = x, triangles[t + 2] = m;
                triangles[u] = x, triangles[u + 1] = q, triangles[u + 2] = m;
                return true;
            }
    }
    return false;
}

}  // namespace

std::vector<std::uint32_t> capTriangles(const std::vector<PolygonRing>& rings) {
    std::vector<std::uint32_t> triangles = meshkernel::triangulatePolygon(rings);
    std::vector<PolygonPoint> points;
    for (const PolygonRing& r : rings)
        points.insert(points.end(), r.begin(), r.end());
    // Each swap turns at least one flat triangle into sound ones, so the repair ends.
    while (mendOneFlatTriangle(points, triangles)) {
    }
    return triangles;
}

std::vector<Region> thickenStrokes(const StrokeGraph& graph, double h) {
    const int n = int(graph.nodes.size());
    const auto at = [&](int i) {
        return V2{graph.nodes[std::size_t(i)].first, graph.nodes[std::size_t(i)].second};
    };
    // Neighbours of every node, counter-clockwise by direction.
    std::vector<std::vector<int>> around(static_cast<std::size_t>(n));
    std::vector<int> parent(static_cast<std::size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& [a, b] : graph.edges) {
        around[std::size_t(a)].push_back(b);
        around[std::size_t(b)].push_back(a);
        parent[std::size_t(findRoot(parent, a))] = findRoot(parent, b);
    }
    for (int v = 0; v < n; ++v) {
        auto& list = around[std::size_t(v)];
        std::sort(list.begin(), list.end(), [&](int p, int q) {
            const V2 dp = at(p) - at(v), dq = at(q) - at(v);
            return std::atan2(dp.y, dp.x) < std::atan2(dq.y, dq.x);
        });
    }
    // Every face of the graph lies on the left of its half-edges; the next half-edge after u -> v leaves v
    // towards the neighbour just clockwise of u.
    std::map<std::pair<int, int>, bool> visited;
    for (const auto& [a, b] : graph.edges)
        visited[{a, b}] = visited[{b, a}] = false;
    std::map<int, std::vector<PolygonRing>> ringsOf;
    for (auto& [start, seen] : visited) {
        if (seen) continue;
        PolygonRing ring;
        int u = start.first, v = start.second;
        while (!visited[{u, v}]) {
            visited[{u, v}] = true;
            const auto& list = around[std::size_t(v)];
            const std::size_t k = std::size_t(std::find(list.begin(), list.end(), u) - list.begin());
            const int w = list[(k + list.size() - 1) % list.size()];
            const V2 p = at(v), d1 = unit(p - at(u));
            const V2 n1 = left(d1);
            if (w == u) {
                for (const V2& c : {p + d1 * h + n1 * h, p + d1 * h - n1 * h})
                    ring.emplace_back(c.x, c.y);
            } else {
                const V2 d2 = unit(at(w) - p), n2 = left(d2);
                const double turn = crossp(d1, d2);
                if (std::abs(turn) > 0.035 || dotp(d1, d2) < 0) {
                    const double cosine = dotp(n1, n2);
                    const double reach = h * std::sqrt(2 / (1 + cosine));
                    const V2 bisector = unit(n1 + n2);
                    if (turn < 0 && reach > 2.5 * h) {
                        for (const V2& c : {p + n1 * h, p + n2 * h})
                            ring.emplace_back(c.x, c.y);
                    } else {
                        const V2 c = p + bisector * reach;
                        ring.emplace_back(c.x, c.y);
                    }
                }
            }
            u = v, v = w;
        }
        removeLocalLoops(ring);
        ringsOf[findRoot(parent, start.first)].push_back(std::move(ring));
    }
    std::vector<Region> regions;
    for (auto& [root, rings] : ringsOf) {
        Region region;
        for (PolygonRing& ring : rings) {
            std::reverse(ring.begin(), ring.end());
            // Reversed, the outer face's ring runs counter-clockwise and every bounded face's clockwise.
            if (signedArea(ring) > 0)
                region.outline = std::move(ring);
            else
                region.holes.push_back(std::move(ring));
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

Region polygonRegion(double cx, double cy, double radius, int corners) {
    Region region;
    for (int i = 0; i < corners; ++i) {
        const double t = 2 * M_PI * i / corners;
        region.outline.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t));
    }
    return region;
}

Mesh extrudeRegions(const std::vector<Region>& regions, float z0, float z1, int capRotation) {
    Mesh mesh;
    for (const Region& region : regions) {
        std::vector<PolygonRing> rings = {region.outline};
        rings.insert(rings.end(), region.holes.begin(), region.holes.end());
        int count = 0;
        for (const PolygonRing& r : rings)
            count += int(r.size());
        const int base = int(mesh.vertices.size());
        for (float z : {z0, z1})
            for (const PolygonRing& r : rings)
                for (const auto& [x, y] : r)
                    mesh.vertices.emplace_back(float(x), float(y), z);
        std::vector<PolygonRing> clipped = rings;
        const int shift = capRotation % int(rings[0].size());
        std::rotate(clipped[0].begin(), clipped[0].begin() + shift, clipped[0].end());
        std::vector<std::uint32_t> caps = capTriangles(clipped);
        for (std::uint32_t& i : caps)
            if (int(i) < int(rings[0].size())) i = std::uint32_t((int(i) + shift) % int(rings[0].size()));
        for (std::size_t t = 0; t + 2 < caps.size(); t += 3) {
            const int a = base + int(caps[t]), b = base + int(caps[t + 1]), c = base + int(caps[t + 2]);
            mesh.faces.emplace_back(a + count, b + count, c + count);
            mesh.faces.emplace_back(a, c, b);
        }
        // The outline runs counter-clockwise and the holes clockwise, so one wall pattern faces out on both.
        int first = base;
        for (const PolygonRing& r : rings) {
            const int m = int(r.size());
            for (int i = 0; i < m; ++i) {
                const int a = first + i, b = first + (i + 1) % m;
                mesh.faces.emplace_back(a, b, b + count);
                mesh.faces.emplace_back(a, b + count, a + count);
            }
            first += m;
        }
    }
    return mesh;
}

void fitToBox(Mesh& mesh, const point& lo, const point& hi) {
    point a = mesh.vertices.front(), b = a;
    for (const point& p : mesh.vertices)
        a = a.min(p), b = b.max(p);
    for (point& p : mesh.vertices)
        for (int k = 0; k < 3; ++k)
            p[k] = b[k] > a[k] ? lo[k] + (p[k] - a[k]) * ((hi[k] - lo[k]) / (b[k] - a[k])) : lo[k];
    // Exact ends: the scaled extremes may miss the bounds by a rounding step.
    for (point& p : mesh.vertices)
        for (int k = 0; k < 3; ++k)
            p[k] = std::clamp(p[k], lo[k], hi[k]);
}

void moveVertex(Mesh& mesh, int from, int to) {
    std::swap(mesh.vertices[std::size_t(from)], mesh.vertices[std::size_t(to)]);
    for (Mesh::Face& f : mesh.faces)
        for (int k = 0; k < 3; ++k) {
            if (f[k] == from)
                f[k] = to;
            else if (f[k] == to)
                f[k] = from;
        }
}

}  // namespace catalogue_generator
