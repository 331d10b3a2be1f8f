/*
 * Builds triangle meshes by appending vertices in a fixed order and then naming triangles by
 * index. For the ring and grid shapes the index formulas mirror the append loops, so changing one
 * means changing the other. The triangles assembled here go through addTriangle, which drops those
 * whose corners do not exist yet, so vertices must go in before the faces that use them. Closed
 * shapes share seam vertices because neighbouring parts compute the same index there, while
 * loftRings, loft and grid stitch rows of points and then weld. Results are allocated with new,
 * except that extendFromLoop changes the mesh it is given.
 */
#include "MeshKernel/MeshGenerator.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/planarloops.h"
#include "MeshKernel/regulartriangulation.h"

namespace meshkernel {
namespace {

// 2 pi rounded to single precision: ring angles are computed in floats so that every generator places
// segment j at exactly the same angle.
constexpr float kTwoPiF = 6.2831855f;

// The angle comes from j itself and not from a running sum, so rounding does not build up round
// the ring. With 8 segments, j = 2 gives a quarter turn.
float segmentAngle(int j, int segments) {
    return float(j) * kTwoPiF / float(segments);
}

// The quads between ring `lo` and the ring `hi` above it along z, both of s vertices running
// counter-clockwise seen from +z: (lo[j], lo[c], hi[c]) and (lo[j], hi[c], hi[j]) face away from the axis.
void bandFaces(Mesh& m, int lo, int hi, int s) {
    for (int j = 0; j < s; ++j) {
        // The modulo joins the last column back to the first, so a ring stores no duplicate seam
        // vertex: with s = 8, column 7 is followed by column 0.
        const int c = (j + 1) % s;
        MeshGenerator::addTriangle(m, lo + j, lo + c, hi + c);
        MeshGenerator::addTriangle(m, lo + j, hi + c, hi + j);
    }
}

// Vertex j of the ring ends up at (index of the ring's first vertex) + j, starting on the +x axis.
// The callers' index formulas count on exactly s vertices per call.
void addRing(Mesh& m, int s, float radius, float z) {
    for (int j = 0; j < s; ++j) {
        const float t = segmentAngle(j, s);
        m.vertices.emplace_back(radius * std::cos(t), radius * std::sin(t), z);
    }
}

// The working record of one rounded box: a dense index grid over the L^3 lattice finds the vertex of a
// lattice point that an earlier side already created.
struct RoundedBoxBuilder {
    Mesh mesh;
    // Holds -1 for a lattice point without a vertex, otherwise its index in mesh.vertices. It has
    // L^3 entries although only the outer layer is used: resolution 10 gives L = 22 and 10648
    // entries.
    std::vector<int> grid;
    float radius = 0;
    // Lattice points per axis: k + 1 on the low side and k + 1 on the high side, with nothing
    // between them but one wide step across the flat part.
    int L = 0;
    int k = 0;
    double half[3] = {0, 0, 0};
    // Half extents of the inner box, whose corners are the centres of the rounding. They stay
    // non-negative only while the radius is at most half the shortest side.
    double inner[3] = {0, 0, 0};
    double step = 0;

    // The resolution must be at least 1, because the radius is divided by it to get the lattice
    // step.
    RoundedBoxBuilder(const float size[3], float r, int resolution)
        : radius(r), L(2 * resolution + 2), k(resolution) {
        grid.assign(std::size_t(L) * L * L, -1);
        step = double(r) / resolution;
        for (int a = 0; a < 3; ++a) {
            half[a] = size[a] / 2.0;
            inner[a] = half[a] - r;
        }
    }

    // Maps 0..k to -half..-inner and k + 1..L - 1 to inner..half. For size 2, radius 0.5 and
    // resolution 2 the step is 0.25, and the six indices give -1, -0.75, -0.5, 0.5, 0.75 and 1.
    double coordinate(int axis, int g) const {
        return g <= k ? -half[axis] + g * step : inner[axis] + (g - k - 1) * step;
    }

    // The vertex of a lattice point: pushed from its anchor on the inner box out to the rounding radius,
    // which leaves points on a flat side where they are.
    int vertex(const int g[3]) {
        // The reference stays valid through the method because the grid never grows after
        // construction; only mesh.vertices does.
        int& slot = grid[(std::size_t(g[2]) * L + g[1]) * L + g[0]];
        if (slot >= 0) return slot;
        double p[3], a[3], d2 = 0;
        for (int i = 0; i < 3; ++i) {
            p[i] = coordinate(i, g[i]);
            a[i] = g[i] <= k ? -inner[i] : inner[i];
            d2 += (p[i] - a[i]) * (p[i] - a[i]);
        }
        // On a flat side only the normal coordinate differs from the anchor, by exactly the
        // radius, so scaling to the radius changes nothing. At a lattice corner all three differ,
        // d is radius * sqrt(3), and the point is pulled in onto the sphere. With radius 0 every
        // point sits on its anchor, and the d == 0 case avoids dividing by zero.
        const double d = std::sqrt(d2);
        point v;
        for (int i = 0; i < 3; ++i)
            v[i] = float(d == 0 ? p[i] : a[i] + radius * (p[i] - a[i]) / d);
        slot = int(mesh.vertices.size());
        mesh.vertices.push_back(v);
        return slot;
    }

    // One side of the lattice: `axis` is the side's normal axis, `fixed` its lattice index there (0 or
    // L - 1), (ua, va) its two in-side axes in increasing order.
    void side(int axis, int fixed, int ua, int va) {
        // Turns in-side coordinates into a vertex index. Points on an edge shared with another
        // side give the same lattice triple there, so both sides get the same vertex and the box
        // is closed without welding.
        auto at = [&](int u, int v) {
            int g[3];
            g[axis] = fixed;
            g[ua] = u;
            g[va] = v;
            return vertex(g);
        };
        // Visits all L x L points of the side, one quarter at a time, before any face is made.
        // This pass alone fixes the numbering of new vertices; the face loop below only looks them
        // up. Dropping or reordering it would renumber the mesh.
        for (int i = 0; i <= k; ++i)
            for (int j = 0; j <= k; ++j) {
                at(j, i);
                at(k + 1 + j, i);
                at(k + 1 + j, k + 1 + i);
                at(j, k + 1 + i);
            }
        // ua x va is +z, -y and +x for the three pairs; keep that order where it points outward.
        const int crossSign = axis == 1 ? -1 : 1;
        // For the low y side, x cross z is -y and outward is also -y, so the two signs agree and
        // the quads keep their natural order. For the high y side they differ, and the other
        // branch reverses each triangle.
        const int outward = fixed == 0 ? -1 : 1;
        const bool forward = crossSign == outward;
        for (int v = 0; v + 1 < L; ++v)
            for (int u = 0; u + 1 < L; ++u) {
                const int p00 = at(u, v), p10 = at(u + 1, v), p11 = at(u + 1, v + 1), p01 = at(u, v + 1);
                if (forward) {
                    MeshGenerator::addTriangle(mesh, p00, p10, p11);
                    MeshGenerator::addTriangle(mesh, p00, p11, p01);
                } else {
                    MeshGenerator::addTriangle(mesh, p00, p11, p10);
                    MeshGenerator::addTriangle(mesh, p00, p01, p11);
                }
            }
    }
};

}  // namespace

// The test compares indices, not positions: two different vertices at the same place still form a
// triangle, which then has zero area. The upper bound is the vertex count at the time of the call.
void MeshGenerator::addTriangle(Mesh& mesh, int a, int b, int c) {
    const int n = int(mesh.vertices.size());
    if (a == b || b == c || a == c) return;
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return;
    mesh.faces.push_back({a, b, c});
}

Mesh* MeshGenerator::box(const float bb[6]) const {
    const float x0 = bb[0], y0 = bb[1], z0 = bb[2], x1 = bb[3], y1 = bb[4], z1 = bb[5];
    Mesh* m = new Mesh;
    // Vertices 0 to 3 go round the bottom clockwise seen from +z, and 4 to 7 lie directly above
    // them. The face table depends on this order. Swapping minimum and maximum along one axis
    // would mirror the box and turn its faces inward.
    m->vertices = {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0},
                   {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}};
    static const int faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {7, 6, 5}, {7, 5, 4}, {0, 3, 7}, {0, 7, 4},
                                     {1, 5, 6}, {1, 6, 2}, {0, 4, 5}, {0, 5, 1}, {6, 7, 3}, {6, 3, 2}};
    for (const auto& f : faces)
        addTriangle(*m, f[0], f[1], f[2]);
    return m;
}

Mesh* MeshGenerator::roundedBox(const float size[3], float radius, int resolution) const {
    RoundedBoxBuilder b(size, radius, resolution);
    const int last = b.L - 1;
    // The sides share one grid, so each later side reuses the edge vertices of the earlier ones.
    // The order of these six calls is therefore part of the vertex numbering.
    b.side(2, 0, 0, 1);
    b.side(2, last, 0, 1);
    b.side(1, 0, 0, 2);
    b.side(1, last, 0, 2);
    b.side(0, 0, 1, 2);
    b.side(0, last, 1, 2);
    Mesh* m = new Mesh;
    m->vertices = std::move(b.mesh.vertices);
    m->faces = std::move(b.mesh.faces);
    // Runs last, when both the vertices and the faces have been moved into the result.
    m->need_normals(false);
    return m;
}

// Vertices are laid out as the bottom grid, then n - 1 rings round the side walls, then the top
// grid. For n = 2 that is 9 + 8 + 9 = 26, and the top grid starts at t0 = 17.
Mesh* MeshGenerator::cube(int n) const {
    if (n < 1) n = 1;
    const int B = n + 1, ring = 4 * n;
    const int t0 = B * B + ring * (n - 1);
    auto frac = [n](int i) { return float(2 * i) / float(n); };

    Mesh* m = new Mesh;
    m->vertices.reserve(std::size_t(6) * n * n + 2);
    m->faces.reserve(std::size_t(12) * n * n);
    // The bottom grid starts at (+1, +1) and runs towards -x and -y. The faces made from it with
    // the plain row formula then look towards -z.
    for (int l = 0; l <= n; ++l)
        for (int mm = 0; mm <= n; ++mm)
            m->vertices.emplace_back(1 - frac(mm), 1 - frac(l), -1.0f);
    for (int l = 1; l < n; ++l) {
        const float z = frac(l) - 1;
        // Each of the four runs stops one short of the next corner, which the following run
        // supplies, so a ring has 4n vertices with every corner present once.
        for (int i = 0; i < n; ++i)
            m->vertices.emplace_back(frac(i) - 1, -1.0f, z);
        for (int i = 0; i < n; ++i)
            m->vertices.emplace_back(1.0f, frac(i) - 1, z);
        for (int i = 0; i < n; ++i)
            m->vertices.emplace_back(1 - frac(i), 1.0f, z);
        for (int i = 0; i < n; ++i)
            m->vertices.emplace_back(-1.0f, 1 - frac(i), z);
    }
    for (int l = 0; l <= n; ++l)
        for (int mm = 0; mm <= n; ++mm)
            m->vertices.emplace_back(frac(mm) - 1, frac(l) - 1, 1.0f);

    for (int l = 0; l < n; ++l)
        for (int mm = 0; mm < n; ++mm) {
            const int a = l * B + mm;
            addTriangle(*m, a, a + B, a + B + 1);
            addTriangle(*m, a, a + B + 1, a + 1);
        }

    // Ring k at walking position p: the walk goes round the square counter-clockwise seen from +z,
    // starting at (-1, -1) towards +x; (X, Y) are its lattice steps from that corner.
    auto ringVertex = [&](int k, int p) {
        int X, Y;
        if (p < n)
            X = p, Y = 0;
        else if (p < 2 * n)
            X = n, Y = p - n;
        else if (p < 3 * n)
            X = 3 * n - p, Y = n;
        else
            X = 0, Y = 4 * n - p;
        if (k == 0) return (n - Y) * B + (n - X);  // the bottom grid runs from +x, +y
        if (k == n) return t0 + Y * B + X;
        return B * B + (k - 1) * ring + p;
    };
    for (int k = 0; k < n; ++k)
        for (int p = 0; p < ring; ++p) {
            // Wraps the walk, so the last quad of a band closes against position 0.
            const int q = (p + 1) % ring;
            addTriangle(*m, ringVertex(k, p), ringVertex(k, q), ringVertex(k + 1, q));
            addTriangle(*m, ringVertex(k, p), ringVertex(k + 1, q), ringVertex(k + 1, p));
        }

    for (int l = 0; l < n; ++l)
        for (int mm = 0; mm < n; ++mm) {
            const int a = t0 + l * B + mm;
            addTriangle(*m, a, a + 1, a + B + 1);
            addTriangle(*m, a, a + B + 1, a + B);
        }
    return m;
}

Mesh* MeshGenerator::disk(int s, int rings) const {
    if (s < 3) s = 3;
    if (rings < 1) rings = 1;
    Mesh* m = new Mesh;
    // One centre plus s vertices for each ring; the innermost band is a fan of s triangles and
    // each further one has 2s. With 6 segments and 3 rings that is 19 vertices and 30 triangles.
    m->vertices.reserve(std::size_t(s) * rings + 1);
    m->faces.reserve(std::size_t(s) * (2 * rings - 1));
    m->vertices.emplace_back(0.0f, 0.0f, 0.0f);
    for (int i = 1; i <= rings; ++i)
        addRing(*m, s, float(i) / float(rings), 0.0f);

    // Ring vertices start at index 1 because the centre holds index 0, so the wrap goes back to 1
    // and not to 0.
    for (int i = 1; i <= s; ++i)
        addTriangle(*m, 0, i, i == s ? 1 : i + 1);
    for (int i = 1; i < rings; ++i) {
        const int inner = 1 + (i - 1) * s, outer = inner + s;
        for (int k = 0; k < s; ++k) {
            const int e = (k + 1) % s;
            addTriangle(*m, outer + k, outer + e, inner + e);
            addTriangle(*m, outer + k, inner + e, inner + k);
        }
    }
    return m;
}

// The count `rings` is of bands, which need rings + 1 rows of vertices. Row i starts at i * s, a
// layout that revolve relies on when it overwrites the positions.
Mesh* MeshGenerator::tube(int s, int rings, float radius) const {
    if (s < 3) s = 3;
    if (rings < 1) rings = 1;
    Mesh* m = new Mesh;
    m->vertices.reserve(std::size_t(s) * (rings + 1));
    m->faces.reserve(std::size_t(2) * s * rings);
    for (int i = 0; i <= rings; ++i)
        addRing(*m, s, radius, float(2 * i) / float(rings) - 1);
    for (int i = 0; i < rings; ++i)
        bandFaces(*m, i * s, (i + 1) * s, s);
    return m;
}

// The same count divides both caps radially and the side along z. The 3c - 1 rings are c on the
// bottom, c - 1 on the side and c on the top: 8 segments with c = 2 give 42 vertices and 80
// triangles.
Mesh* MeshGenerator::cylinder(int s, int rings, float radius) const {
    if (s < 3) s = 3;
    if (rings < 1) rings = 1;
    const int c = rings;
    Mesh* m = new Mesh;
    m->vertices.reserve(std::size_t(s) * (3 * c - 1) + 2);
    m->faces.reserve(std::size_t(6) * s * c - 2 * s);

    m->vertices.emplace_back(0.0f, 0.0f, -1.0f);
    for (int b = 1; b <= c; ++b)
        addRing(*m, s, float(b) * radius / float(c), -1.0f);
    for (int i = 1; i < c; ++i)
        addRing(*m, s, radius, float(2 * i) / float(c) - 1);
    // The top rings run from the rim inwards, so the first one directly follows the last side ring
    // and can close the side.
    for (int t = 1; t <= c; ++t)
        addRing(*m, s, float(c - t + 1) * radius / float(c), 1.0f);
    const int top = int(m->vertices.size());
    m->vertices.emplace_back(0.0f, 0.0f, 1.0f);

    auto bottomRing = [s](int b) { return 1 + (b - 1) * s; };
    // sideRing(0) equals bottomRing(c) and sideRing(c) equals topRing(1). The side bands thus end
    // on the caps' own rim vertices, and the solid has no open seam.
    auto sideRing = [s, c](int k) { return 1 + (c - 1 + k) * s; };  // k = 0 is the outer bottom ring
    auto topRing = [s, c](int t) { return 1 + (2 * c - 2 + t) * s; };

    // The fan runs against the ring direction so that it faces -z; the top fan at the end keeps
    // the ring direction and faces +z.
    for (int i = 1; i <= s; ++i)
        addTriangle(*m, 0, i == s ? 1 : i + 1, i);
    for (int b = 1; b < c; ++b)
        for (int k = 0; k < s; ++k) {
            const int e = (k + 1) % s, in = bottomRing(b), out = bottomRing(b + 1);
            addTriangle(*m, out + e, out + k, in + k);
            addTriangle(*m, out + e, in + k, in + e);
        }
    for (int k = 0; k < c; ++k)
        bandFaces(*m, sideRing(k), sideRing(k + 1), s);
    for (int t = 1; t < c; ++t)
        for (int k = 0; k < s; ++k) {
            const int e = (k + 1) % s, out = topRing(t), in = topRing(t + 1);
            addTriangle(*m, in + e, in + k, out + k);
            addTriangle(*m, in + e, out + k, out + e);
        }
    const int last = topRing(c);
    for (int l = 0; l < s; ++l)
        addTriangle(*m, last + l, last + (l + 1) % s, top);
    return m;
}

Mesh* MeshGenerator::sphere(int s, int n) const {
    if (s < 3) s = 3;
    if (n < 3) n = 3;
    Mesh* m = new Mesh;
    m->vertices.reserve(std::size_t(s) * (n - 1) + 2);
    m->faces.reserve(std::size_t(2) * s * (n - 1));

    // Each pole is a single vertex, and the n - 1 rings between them skip both ends of the angle
    // range, so no ring shrinks to a point. With 8 segments and n = 4 there are 26 vertices and 48
    // triangles.
    m->vertices.emplace_back(0.0f, 0.0f, -1.0f);
    for (int i = 1; i < n; ++i) {
        const float phi = float(i * std::numbers::pi / n);
        const float sp = std::sin(phi), cp = std::cos(phi);
        for (int j = 0; j < s; ++j) {
            const float t = segmentAngle(j, s);
            m->vertices.emplace_back(std::cos(t) * sp, std::sin(t) * sp, -cp);
        }
    }
    const int north = int(m->vertices.size());
    m->vertices.emplace_back(0.0f, 0.0f, 1.0f);

    for (int i = 1; i <= s; ++i)
        addTriangle(*m, 0, i == s ? 1 : i + 1, i);
    // Ring i starts at 1 + (i - 1) * s, after the south pole. The n - 1 rings leave n - 2 bands,
    // and the two fans close the ends.
    for (int i = 1; i + 1 < n; ++i)
        bandFaces(*m, 1 + (i - 1) * s, 1 + i * s, s);
    const int last = 1 + (n - 2) * s;
    for (int j = 0; j < s; ++j)
        addTriangle(*m, last + j, last + (j + 1) % s, north);
    return m;
}

// Borrows the faces of a tube with one row per profile point and then replaces its vertices. Faces
// look away from the axis when the profile climbs in z; a descending one turns them round. A
// profile point on the axis yields one vertex per column at the same place, so the triangles there
// have no area but remain.
Mesh* MeshGenerator::revolve(int segments, const std::vector<point>& profile) const {
    const int p = int(profile.size());
    if (p < 2) return nullptr;
    Mesh* m = tube(segments, p - 1, 1.0f);
    // The tube has at least 3 columns; only the requested ones are turned, callers pass at least 3.
    const int stride = segments < 3 ? 3 : segments;
    for (int i = 0; i < segments; ++i) {
        const double angle = i * 6.283185307179586 / segments;
        const double ca = std::cos(angle), sa = std::sin(angle);
        for (int j = 0; j < p; ++j) {
            const point& q = profile[j];
            m->vertices[std::size_t(j) * stride + i] =
                point(float(q[0] * ca - q[1] * sa), float(q[0] * sa + q[1] * ca), q[2]);
        }
    }
    return m;
}

namespace {

// The ring-to-ring stitch between rows a and b of m vertex indices (row(r, i) gives index i of row r).
template <class Row>
void stitchRows(Mesh& mesh, Row row, int a, int b, int m, bool closed) {
    // A closed row has m quads, an open one m - 1. With m = 4, closing adds the quad from index 3
    // back to index 0.
    const int last = closed ? m : m - 1;
    for (int i = 0; i < last; ++i) {
        const int e = (i + 1) % m;
        MeshGenerator::addTriangle(mesh, row(a, i), row(b, i), row(b, e));
        MeshGenerator::addTriangle(mesh, row(a, i), row(b, e), row(a, e));
    }
}

// Rows of m consecutive vertices, row r starting at r * m, stitched in order and welded.
Mesh* stitchedRows(Mesh* mesh, int rows, int m, bool closed) {
    const auto row = [m](int r, int i) { return r * m + i; };
    for (int r = 0; r + 1 < rows; ++r)
        stitchRows(*mesh, row, r, r + 1, m, closed);
    // Welding comes after stitching because the row formula only holds while every row still has
    // its m consecutive vertices.
    return weldMesh(mesh, false, false, 0.000001f);
}

}  // namespace

Mesh* MeshGenerator::extrude(const point& target, point& direction, const std::vector<point>& outline,
                             bool& pointsLost, int rings, bool closed, bool caps, float capSpacing,
                             float outlineOffset, float offsetSign) const {
    // On this early return neither the direction nor pointsLost has been touched.
    if (rings < 1 || outline.size() < 2) return nullptr;
    normalize(direction);  // a zero direction becomes (1, 0, 0)
    const point d = direction;
    const auto loops = std::make_unique<PlanarLoops>(target, d, outline, outlineOffset, offsetSign, 0.0001f);
    const std::vector<point> loop = loops->loopPoints(-1);
    const int n = int(loop.size());
    pointsLost = loop.size() < outline.size();

    Mesh* m = new Mesh;
    m->vertices.reserve(std::size_t(rings) * std::size_t(n));
    // One ring is the loop alone: there is no step towards the plane to divide.
    const float steps = rings > 1 ? float(rings - 1) : 1.0f;
    // Every point travels its own distance to the plane, so the last ring lies on it even where
    // the points start at different distances. For a point 4 away and 3 rings, steps is 2 and the
    // shifts are 0, 2 and 4.
    for (int i = 0; i < rings; ++i)
        for (const point& q : loop)
            m->vertices.push_back(q + d * (dot(target - q, d) / steps * float(i)));

    if (n >= 2)
        for (int i = 0; i + 1 < rings; ++i) {
            const int r0 = i * n, r1 = (i + 1) * n;
            for (int j = 0; j + 1 < n; ++j) {
                addTriangle(*m, r1 + j, r1 + j + 1, r0 + j + 1);
                addTriangle(*m, r1 + j, r0 + j + 1, r0 + j);
            }
            if (closed) {
                addTriangle(*m, r1 + n - 1, r1, r0);
                addTriangle(*m, r1 + n - 1, r0, r0 + n - 1);
            }
        }

    if (caps) {
        if (capSpacing > 0.0f) {
            // The regular cap keeps its own vertices; appendMesh takes it over.
            if (Mesh* cap = regularTriangulatedOnPlane(loops.get(), capSpacing)) appendMesh(m, cap, true);
        } else {
            // The triangulation's indices count loop points, so adding the start of the last ring
            // reuses the swept vertices and joins the cap to the side. The second and third
            // corners are exchanged to reverse each triangle before orient runs.
            const int o = n * (rings - 1);
            const std::vector<std::uint32_t> tri = loops->triangulateLargestLoop();
            for (std::size_t t = 0; t + 2 < tri.size(); t += 3)
                addTriangle(*m, o + int(tri[t]), o + int(tri[t + 2]), o + int(tri[t + 1]));
            orient(m);
        }
    }
    return m;
}

Mesh* MeshGenerator::loftRings(std::vector<std::vector<point>> rings, bool closed) const {
    if (rings.size() < 2) return nullptr;
    const std::size_t m = rings.front().size();
    for (const auto& r : rings)
        if (r.size() < m) return nullptr;
    Mesh* mesh = new Mesh;
    mesh->vertices.reserve(rings.size() * m);
    for (auto& r : rings) {
        mesh->vertices.insert(mesh->vertices.end(), r.begin(), r.begin() + std::ptrdiff_t(m));
        // Frees the ring's storage as soon as it is copied, so that the points are not held twice
        // until the end. The outer vector keeps its length, which is still read below.
        std::vector<point>().swap(r);
    }
    return stitchedRows(mesh, int(rings.size()), int(m), closed);
}

// Works in place and returns the pointer it was given, so there is only one mesh to free. All
// checks come before the first change. Nothing is welded, so indices the caller holds for existing
// vertices stay valid.
Mesh* MeshGenerator::extendFromLoop(Mesh* mesh, const std::vector<int>& loop,
                                    const std::vector<std::vector<point>>& rings, bool closed) const {
    if (!mesh || rings.empty()) return nullptr;
    const std::size_t m = rings.front().size();
    // The index table is read m entries a row: a loop of another length, an index that names no vertex
    // or a short ring would read or stitch past the end.
    if (loop.size() != m) return nullptr;
    for (int v : loop)
        if (v < 0 || std::size_t(v) >= mesh->vertices.size()) return nullptr;
    for (const auto& r : rings)
        if (r.size() < m) return nullptr;

    // Row 0 is the loop and row r + 1 is rings[r]. For a mesh of 10 vertices, a loop of 4 and two
    // rings, the rows after the loop are 10 to 13 and 14 to 17.
    std::vector<int> table(loop);
    table.reserve(m * (rings.size() + 1));
    for (const auto& r : rings)
        for (std::size_t i = 0; i < m; ++i) {
            table.push_back(int(mesh->vertices.size()));
            mesh->vertices.push_back(r[i]);
        }
    const auto row = [&table, m](int r, int i) { return table[std::size_t(r) * m + std::size_t(i)]; };
    for (int r = 0; r < int(rings.size()); ++r)
        stitchRows(*mesh, row, r, r + 1, int(m), closed);
    // New faces and vertices: the cached neighbourhoods no longer hold.
    mesh->clear_connectivity();
    mesh->bounding_box.valid = false;
    mesh->bounding_sphere.valid = false;
    mesh->need_normals(true);
    return mesh;
}

Mesh* MeshGenerator::loft(std::vector<point> first, std::vector<point> second, bool closed, int steps) const {
    if (first.size() != second.size()) return nullptr;
    if (steps < 0) steps = 0;
    const std::size_t n = first.size();
    Mesh* mesh = new Mesh;
    mesh->vertices.reserve(n * std::size_t(steps + 2));
    mesh->vertices.insert(mesh->vertices.end(), first.begin(), first.end());
    for (int i = 0; i < steps; ++i) {
        // Interpolates only strictly between the ends: 3 steps give 0.25, 0.5 and 0.75. The two
        // given rows are copied as they are, so they carry no interpolation rounding.
        const float f = float(i + 1) / float(steps + 1);
        for (std::size_t j = 0; j < n; ++j)
            mesh->vertices.push_back(first[j] + (second[j] - first[j]) * f);
    }
    mesh->vertices.insert(mesh->vertices.end(), second.begin(), second.end());
    std::vector<point>().swap(first);
    std::vector<point>().swap(second);
    return stitchedRows(mesh, steps + 2, int(n), closed);
}

Mesh* MeshGenerator::grid(std::vector<point> points, int columns, int rows, bool closed) const {
    // Negative counts are refused first, since converted to std::size_t they would become huge
    // values. Zero columns or rows pass when there are no points, and then nothing is stitched.
    if (columns < 0 || rows < 0 || std::size_t(columns) * std::size_t(rows) != points.size()) return nullptr;
    Mesh* mesh = new Mesh;
    mesh->vertices = std::move(points);
    // `closed` joins the last column to the first in each row; the last row is not joined to the
    // first.
    return stitchedRows(mesh, rows, columns, closed);
}

}  // namespace meshkernel
