// Small meshes built in code for the kernel tests.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "MeshKernel/Mesh.h"

namespace fixtures {

using meshkernel::Mesh;
using meshkernel::point;

inline Mesh makeMesh(std::vector<point> v, std::vector<Mesh::Face> f) {
    Mesh m;
    m.vertices = std::move(v);
    m.faces = std::move(f);
    return m;
}

// One right triangle in the plane z = 0, counter-clockwise seen from +z.
inline Mesh makeTriangle() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
}

// Two triangles sharing the edge 1-2, consistently oriented.
inline Mesh makeTwoTriangles() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
}

// A closed tetrahedron with outward faces.
inline Mesh makeTetrahedron() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
}

// Two triangles that meet only at vertex 0: a bow-tie.
inline Mesh makeBowTie() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
}

// Two closed tetrahedra with outward faces that share only vertex 0.
inline Mesh makeTwoTetrahedraSharingVertex() {
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {-1, 0, 0}, {0, -1, 0}, {-1, -1, -1}},
                    {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 4, 5}, {0, 6, 4}, {0, 5, 6}, {4, 6, 5}});
}

// The unit cube [0,1]^3, closed, 12 outward faces.
inline Mesh makeCube() {
    std::vector<point> v;
    for (int i = 0; i < 8; ++i)
        v.emplace_back(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    std::vector<Mesh::Face> f = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                 {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return makeMesh(std::move(v), std::move(f));
}

// A closed L-shaped prism of height 1 over the outline (0,0) (2,0) (2,1) (1,1) (1,2) (0,2): sharp convex
// edges and corners plus a reflex edge along the vertical line through (1,1). Outward faces.
inline Mesh makeLPrism() {
    const float outline[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Mesh m;
    for (float z : {0.0f, 1.0f})
        for (const auto& o : outline)
            m.vertices.emplace_back(o[0], o[1], z);
    // Caps: a fan from the reflex corner 3, which sees every other corner.
    for (int i : {4, 5, 0, 1}) {
        int j = i == 5 ? 0 : i + 1;
        m.faces.push_back({3 + 6, i + 6, j + 6});
        m.faces.push_back({3, j, i});
    }
    for (int i = 0; i < 6; ++i) {
        int j = (i + 1) % 6;
        m.faces.push_back({i, j, j + 6});
        m.faces.push_back({i, j + 6, i + 6});
    }
    return m;
}

// A flat open grid of (n+1)^2 vertices over [0,1]^2 at z = 0, faces facing +z.
inline Mesh makeGrid(int n) {
    Mesh m;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.vertices.emplace_back(float(i) / n, float(j) / n, 0.0f);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            m.faces.push_back({a, b, d});
            m.faces.push_back({a, d, c});
        }
    return m;
}

// The same faces with three vertices of their own each, as a triangle-by-triangle reader produces them.
inline Mesh makeSoup(const Mesh& m) {
    Mesh s;
    for (const Mesh::Face& f : m.faces) {
        const int base = int(s.vertices.size());
        for (int j = 0; j < 3; ++j)
            s.vertices.push_back(m.vertices[f[j]]);
        s.faces.push_back({base, base + 1, base + 2});
    }
    return s;
}

// A closed sphere of the given radius about the origin: an icosahedron subdivided `levels` times,
// faces counter-clockwise seen from outside.
inline Mesh makeSphere(int levels, float radius = 1.0f) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    Mesh m;
    m.vertices = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    m.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int l = 0; l < levels; ++l) {
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            int idx = int(m.vertices.size());
            m.vertices.push_back((m.vertices[a] + m.vertices[b]) * 0.5f);
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<Mesh::Face> next;
        for (const Mesh::Face& f : m.faces) {
            int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        m.faces = std::move(next);
    }
    for (point& p : m.vertices)
        p *= radius / meshkernel::len(p);
    return m;
}

// n points spread evenly over a sphere (a Fibonacci lattice), with their outward unit normals.
inline Mesh spherePoints(int n, point centre, float radius) {
    Mesh m;
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i) {
        double z = 1.0 - 2.0 * (i + 0.5) / n, r = std::sqrt(1.0 - z * z), a = golden * i;
        point u(float(r * std::cos(a)), float(r * std::sin(a)), float(z));
        m.vertices.push_back(centre + u * radius);
        m.normals.push_back(u);
    }
    return m;
}

// A range grid `cols` wide and `rows` high over a plane at z = 2 (no sample at the origin), cell
// (i, j) naming vertex i * cols + j at (1 + j, 1 + i, 2); no faces yet.
inline Mesh makeRangeGrid(int cols, int rows) {
    Mesh m;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            m.vertices.emplace_back(1.0f + float(j), 1.0f + float(i), 2.0f);
            m.range_grid.push_back(i * cols + j);
        }
    m.range_grid_cols = cols;
    m.range_grid_rows = rows;
    return m;
}

// The triangles a count-prefixed strip list stands for: odd triangles swap their first two corners so
// that every triangle keeps the orientation of the first.
inline std::vector<Mesh::Face> stripTriangles(const std::vector<int>& strips) {
    std::vector<Mesh::Face> r;
    for (std::size_t i = 0; i < strips.size(); i += std::size_t(strips[i]) + 1) {
        const int* s = &strips[i + 1];
        for (int t = 0; t + 2 < strips[i]; ++t)
            r.push_back(t % 2 ? Mesh::Face(s[t + 1], s[t], s[t + 2]) : Mesh::Face(s[t], s[t + 1], s[t + 2]));
    }
    return r;
}

// A face up to rotation (smallest index first), so that face lists compare by orientation only.
inline Mesh::Face canonical(Mesh::Face f) {
    while (f[0] > f[1] || f[0] > f[2])
        f = Mesh::Face(f[1], f[2], f[0]);
    return f;
}

inline std::multiset<std::vector<int>> faceSet(const std::vector<Mesh::Face>& faces) {
    std::multiset<std::vector<int>> r;
    for (const Mesh::Face& f : faces) {
        Mesh::Face c = canonical(f);
        r.insert({c[0], c[1], c[2]});
    }
    return r;
}

}  // namespace fixtures
