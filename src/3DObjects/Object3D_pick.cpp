// Object3D: the ray pick on the face octree with its clip test, and the bounds queries that fitting,
// picking and the handles use.
#include <algorithm>
#include <cmath>
#include <limits>

#include "3DObjects/Object3D.h"
#include "MeshKernel/intersect.h"

using meshkernel::point;

namespace {

constexpr double kMinRayParameter = 2.220446049250313e-16;
constexpr float kInf = std::numeric_limits<float>::infinity();

bool cornersUsable(const meshkernel::Mesh& m, const meshkernel::Mesh::Face& f) {
    const int n = int(m.vertices.size());
    return f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[0] < n && f[1] < n && f[2] < n;
}

// Whether the ray meets the closed box at a parameter in [0, limit]. An axis the ray runs parallel to
// keeps it inside for every parameter or for none.
bool boxMet(const point& lo, const point& hi, const point& origin, const point& direction, double limit) {
    double t0 = 0.0, t1 = limit;
    for (int a = 0; a < 3; ++a) {
        if (direction[a] == 0.0f) {
            if (origin[a] < lo[a] || origin[a] > hi[a]) return false;
            continue;
        }
        const double inverse = 1.0 / direction[a];
        double near = (lo[a] - origin[a]) * inverse, far = (hi[a] - origin[a]) * inverse;
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void Object3D::rebuildPickCells() {
    pickCells.clear();
    if (!spatialIndex || !mesh) return;
    const meshkernel::Mesh& m = *mesh;
    // Pre-order: a cell, then its subtrees; each box grows by its own faces and its children's boxes.
    auto visit = [&](auto& self, const meshkernel::FaceOctree* cell) -> int {
        const int index = int(pickCells.size());
        pickCells.push_back({cell, point(kInf, kInf, kInf), point(-kInf, -kInf, -kInf), 0});
        point lo = pickCells[index].lo, hi = pickCells[index].hi;
        for (int j = 0; j < int(cell->faceCount()); ++j) {
            const int f = cell->faceAt(j);
            if (f < 0 || f >= int(m.faces.size()) || !cornersUsable(m, m.faces[f])) continue;
            for (int c = 0; c < 3; ++c) {
                lo = lo.min(m.vertices[m.faces[f][c]]);
                hi = hi.max(m.vertices[m.faces[f][c]]);
            }
        }
        for (int k = 0; k < 8; ++k)
            if (const meshkernel::FaceOctree* child = cell->child(k)) {
                const int c = self(self, child);
                lo = lo.min(pickCells[c].lo);
                hi = hi.max(pickCells[c].hi);
            }
        pickCells[index].lo = lo;
        pickCells[index].hi = hi;
        pickCells[index].next = int(pickCells.size());
        return index;
    };
    visit(visit, spatialIndex.get());
}

bool Object3D::pickFace(const point& origin, const point& direction, point& hit, int& face) const {
    face = -1;
    if (!spatialIndex || pickCells.empty() || !mesh) return false;
    const meshkernel::Mesh& m = *mesh;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < int(pickCells.size());) {
        const PickCell& entry = pickCells[i];
        // A subtree whose faces all lie off the ray, or beyond the nearest hit so far, is skipped whole.
        if (!boxMet(entry.lo, entry.hi, origin, direction, best)) {
            i = entry.next;
            continue;
        }
        const meshkernel::FaceOctree* cell = entry.cell;
        for (int j = 0; j < int(cell->faceCount()); ++j) {
            const int f = cell->faceAt(j);
            if (f < 0 || f >= int(m.faces.size()) || !cornersUsable(m, m.faces[f])) continue;
            const meshkernel::Mesh::Face& corners = m.faces[f];
            double t = 0, u = 0, v = 0;
            if (!meshkernel::rayTriangleIntersect(origin, direction, m.vertices[corners[0]],
                                                  m.vertices[corners[1]], m.vertices[corners[2]], t, u, v))
                continue;
            // The cells are not walked in face order: of faces met at the same t (a ray through their
            // shared edge) the lower index wins, as a scan of the faces in order would have it. A face
            // filed in several cells is met again with the same t and the same index.
            if (t <= kMinRayParameter || t > best || (t == best && f >= face)) continue;
            const point h = origin + direction * float(t);
            if (!isPointUnclipped(h)) continue;
            best = t;
            hit = h;
            face = f;
        }
        ++i;
    }
    return face >= 0;
}

bool Object3D::intersectRay(const point& origin, const point& direction, point& hit) const {
    int face = -1;
    return pickFace(origin, direction, hit, face);
}

bool Object3D::isPointUnclipped(const point& p) const {
    if (!clipping) return true;
    for (int c = 0; c < 6; ++c) {
        const Plane& plane = pickClipPlanes[c];
        if (clipActives[c] == 1 && plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] > 0.0f)
            return false;
    }
    return true;
}

void Object3D::getBoundingSphere(point& centre, float& radius) const {
    centre = mesh->bounding_sphere.center;
    radius = mesh->bounding_sphere.r;
}

void Object3D::expandBoundingBox(point& min, point& max) const {
    if (!visible) return;
    const point c = transform * mesh->bounding_sphere.center;
    const float r = mesh->bounding_sphere.r;
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], c[i] - r);
        max[i] = std::max(max[i], c[i] + r);
    }
}

void Object3D::expandBoundingRadius(const point& centre, float& radius) {
    if (!visible) return;
    mesh->need_bounding_sphere();
    const point c = transform * mesh->bounding_sphere.center;
    radius = std::max(radius, meshkernel::dist(centre, c) + mesh->bounding_sphere.r);
}

void Object3D::getExtentAlongDirection(const point& direction, float& min, float& max, point& minVertex,
                                       point& maxVertex) {
    mesh->need_bounding_sphere();
    const point centre = mesh->bounding_sphere.center;
    min = std::numeric_limits<float>::max();
    max = -std::numeric_limits<float>::max();
    for (const point& v : mesh->vertices) {
        const float d = meshkernel::dot(direction, v - centre);
        if (d < min) {
            min = d;
            minVertex = v;
        }
        if (d > max) {
            max = d;
            maxVertex = v;
        }
    }
}
