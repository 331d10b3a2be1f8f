/*
 * Builds the basic solids and patches as indexed triangle meshes, and gives the transforms and
 * joins that assemble them. Prisms are indexed by hand over an outline, while revolved, disc and
 * box shapes come from one shared generator and pass through take, which keeps just their vertices
 * and faces. Revolved shapes also go through mergeCoincident, since that is what closes their seam
 * and poles. Pieces are meant to be turned with place and then joined with append, which renumbers
 * faces but welds nothing.
 */
#include "catalogue/generator/shapes.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/filter.h"
#include "catalogue/generator/outlines.h"

namespace catalogue_generator {

using meshkernel::point;
using meshkernel::xform;

namespace {

const meshkernel::MeshGenerator generator;

// Takes ownership of the generator's heap mesh, which is freed on return; anything it holds
// besides vertices and faces, such as normals, is dropped.
Mesh take(Mesh* made) {
    std::unique_ptr<Mesh> owned(made);
    Mesh mesh;
    mesh.vertices = std::move(owned->vertices);
    mesh.faces = std::move(owned->faces);
    return mesh;
}

}  // namespace

Mesh extrudeOutline(const PolygonRing& outline, float z0, float z1) {
    const int n = int(outline.size());
    Mesh mesh;
    // Outline point i becomes vertex i at z0 and n + i at z1; the cap and wall indices below rely
    // on this layout.
    for (float z : {z0, z1})
        for (const auto& [x, y] : outline)
            mesh.vertices.emplace_back(float(x), float(y), z);
    // Ear clipping turns its triangles counter-clockwise: as they are on the top cap, reversed below.
    const std::vector<std::uint32_t> caps = capTriangles({outline});
    for (std::size_t t = 0; t + 2 < caps.size(); t += 3) {
        const int a = int(caps[t]), b = int(caps[t + 1]), c = int(caps[t + 2]);
        mesh.faces.emplace_back(n + a, n + b, n + c);
        // Swapping b and c turns the bottom cap to face -z.
        mesh.faces.emplace_back(a, c, b);
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        mesh.faces.emplace_back(i, j, n + j);
        mesh.faces.emplace_back(i, n + j, n + i);
    }
    return mesh;
}

PolygonRing superellipseOutline(int n, double cx, double cy, double a, double b, double p) {
    PolygonRing ring;
    for (int i = 0; i < n; ++i) {
        const double t = std::numbers::pi / 2 + 2 * std::numbers::pi * i / n;
        const double c = std::cos(t), s = std::sin(t);
        // The exponent 2/p puts the points on the curve: for p = 4 at 45 degrees, 0.707 becomes
        // 0.841, and 0.841^4 is 0.5 for each axis, adding up to 1. copysign restores the quadrant
        // that abs removes.
        const auto shaped = [p](double v) { return std::copysign(std::pow(std::abs(v), 2.0 / p), v); };
        ring.emplace_back(cx + a * shaped(c), cy + b * shaped(s));
    }
    return ring;
}

Mesh revolveProfile(int segments, const Profile& profile) {
    std::vector<point> points;
    for (const auto& [r, z] : profile)
        points.emplace_back(float(r), 0.0f, float(z));
    Mesh mesh = take(generator.revolve(segments, points));
    mergeCoincident(mesh);
    return mesh;
}

Mesh ellipticPatch(int segments, int rings, float hx, float hz, float sag) {
    Mesh mesh = take(generator.disk(segments, rings));
    // (x, y, 0) -> (x, 0, -y) is a proper turn taking the disc's +z side to +y.
    for (point& v : mesh.vertices) {
        // The drop grows with the squared radius, read before v is overwritten, so the patch is a
        // paraboloid.
        const float r2 = v[0] * v[0] + v[1] * v[1];
        v = point(hx * v[0], -sag * r2, -hz * v[1]);
    }
    return mesh;
}

Mesh roundedBox(float sx, float sy, float sz, float radius, int resolution) {
    const float size[3] = {sx, sy, sz};
    return take(generator.roundedBox(size, radius, resolution));
}

Mesh box(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float bounds[6] = {x0, y0, z0, x1, y1, z1};
    return take(generator.box(bounds));
}

void place(Mesh& mesh, const xform& xf) {
    meshkernel::apply_xform(&mesh, xf, false, true);
}

// Only the entries that differ from the identity are written.
xform axisZToX() {
    xform r;
    r(0, 0) = 0, r(1, 0) = 1;  // x -> y
    r(1, 1) = 0, r(2, 1) = 1;  // y -> z
    r(2, 2) = 0, r(0, 2) = 1;  // z -> x
    return r;
}

// The minus sign keeps the determinant at +1, so faces stay wound outward.
xform axisZToY() {
    xform r;
    r(1, 1) = 0, r(2, 1) = -1;  // y -> -z
    r(2, 2) = 0, r(1, 2) = 1;   // z -> y
    return r;
}

// Positive angles turn counter-clockwise seen from +z: 90 takes +x to +y.
xform rotationAboutZ(double degrees) {
    const double t = degrees * std::numbers::pi / 180.0;
    xform r;
    r(0, 0) = std::cos(t), r(0, 1) = -std::sin(t);
    r(1, 0) = std::sin(t), r(1, 1) = std::cos(t);
    return r;
}

void append(Mesh& into, const Mesh& piece) {
    // Read before the insertion, while it still equals the index of the piece's first vertex.
    const int offset = int(into.vertices.size());
    into.vertices.insert(into.vertices.end(), piece.vertices.begin(), piece.vertices.end());
    for (const Mesh::Face& f : piece.faces)
        into.faces.emplace_back(f[0] + offset, f[1] + offset, f[2] + offset);
}

void mergeCoincident(Mesh& mesh) {
    std::map<std::tuple<float, float, float>, int> seen;
    std::vector<int> remap(mesh.vertices.size());
    std::vector<point> kept;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const point& v = mesh.vertices[i];
        // Coordinates must match exactly; points a rounding step apart stay separate. A new point
        // gets the index it is about to take in kept.
        const auto [it, added] = seen.try_emplace({v[0], v[1], v[2]}, int(kept.size()));
        if (added) kept.push_back(v);
        remap[i] = it->second;
    }
    std::vector<Mesh::Face> faces;
    for (const Mesh::Face& f : mesh.faces) {
        const Mesh::Face g(remap[std::size_t(f[0])], remap[std::size_t(f[1])], remap[std::size_t(f[2])]);
        // At a pole two corners share one index, so that triangle has no area and goes.
        if (g[0] != g[1] && g[1] != g[2] && g[0] != g[2]) faces.push_back(g);
    }
    mesh.vertices = std::move(kept);
    mesh.faces = std::move(faces);
}

}  // namespace catalogue_generator
