// Object3D: the ray pick on the face octree and the bounds queries that fitting and picking use.
#include <algorithm>
#include <limits>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/intersect.h"

using meshkernel::point;

namespace {

constexpr double kMinRayParameter = 2.220446049250313e-16;

}  // namespace

bool Object3D::pickFace(const point& origin, const point& direction, point& hit, int& face) const {
    face = -1;
    if (!spatialIndex || !mesh) return false;
    std::vector<const meshkernel::FaceOctree*> cells;
    spatialIndex->cellsAlongRay(origin, direction, cells);
    const int vertexCount = int(mesh->vertices.size());
    double best = std::numeric_limits<double>::infinity();
    for (const meshkernel::FaceOctree* cell : cells) {
        for (int j = 0; j < int(cell->faceCount()); ++j) {
            const int f = cell->faceAt(j);
            if (f < 0 || f >= int(mesh->faces.size())) continue;
            const meshkernel::Mesh::Face& corners = mesh->faces[f];
            if (corners[0] < 0 || corners[1] < 0 || corners[2] < 0 || corners[0] >= vertexCount ||
                corners[1] >= vertexCount || corners[2] >= vertexCount)
                continue;
            double t = 0, u = 0, v = 0;
            if (!meshkernel::rayTriangleIntersect(origin, direction, mesh->vertices[corners[0]],
                                                  mesh->vertices[corners[1]], mesh->vertices[corners[2]], t,
                                                  u, v))
                continue;
            // A face filed in several cells is met again with the same t; only a nearer one counts.
            if (t <= kMinRayParameter || t >= best) continue;
            const point h = origin + direction * float(t);
            bool cutAway = false;
            if (clipping)
                for (int i = 0; i < 6 && !cutAway; ++i) {
                    const Plane& plane = pickClipPlanes[i];
                    cutAway = clipActives[i] == 1 &&
                              plane[0] * h[0] + plane[1] * h[1] + plane[2] * h[2] + plane[3] > 0.0f;
                }
            if (cutAway) continue;
            best = t;
            hit = h;
            face = f;
        }
    }
    return face >= 0;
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
