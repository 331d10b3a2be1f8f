// Object3D: the ray pick on the face octree with its clip test, and the bounds queries that fitting,
// picking and the handles use.
#include <algorithm>
#include <cmath>
#include <limits>

#include "3DObjects/Object3D.h"
#include "MeshKernel/extremes.h"
#include "MeshKernel/intersect.h"

using meshkernel::point;

namespace {

constexpr double kMinRayParameter = 2.220446049250313e-16;
constexpr float kInf = std::numeric_limits<float>::infinity();
// Faces per leaf of a cell's face tree: a few triangle tests cost about as much as the box tests saved.
constexpr int kLeafFaces = 6;
// Faces from which the cells' face trees are built on several threads.
constexpr std::size_t kParallelPickFaces = 50000;
// Deep enough for any face tree: each level halves the faces, and a walk holds two entries per level.
constexpr int kWalkStack = 128;

bool cornersUsable(const meshkernel::Mesh& m, const meshkernel::Mesh::Face& f) {
    const int n = int(m.vertices.size());
    return f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[0] < n && f[1] < n && f[2] < n;
}

// Whether the ray meets the closed box at a parameter in [0, limit], and where it enters it. An axis the
// ray runs parallel to keeps it inside for every parameter or for none.
bool boxMet(const point& lo, const point& hi, const point& origin, const point& direction, double limit,
            double& entry) {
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
    entry = t0;
    return true;
}

// One face of a cell while its tree is built.
struct FaceRef {
    point lo, hi, centre;
    int face;
};

// Appends the tree over refs[begin, end) to nodes (pre-order) and its leaves' faces to faces; returns the
// index of its root. Splits at the median centre along the widest spread of the centres.
// Indices are local to this tree: a leaf's `first` counts in `faces`, an inner node's in `nodes`.
int buildFaceTree(std::vector<FaceRef>& refs, int begin, int end, std::vector<Object3D::PickNode>& nodes,
                  std::vector<int>& faces) {
    point lo(kInf, kInf, kInf), hi(-kInf, -kInf, -kInf), clo = lo, chi = hi;
    for (int i = begin; i < end; ++i) {
        lo = lo.min(refs[i].lo);
        hi = hi.max(refs[i].hi);
        clo = clo.min(refs[i].centre);
        chi = chi.max(refs[i].centre);
    }
    const int index = int(nodes.size());
    nodes.push_back({lo, hi, int(faces.size()), end - begin});
    if (end - begin <= kLeafFaces) {
        for (int i = begin; i < end; ++i)
            faces.push_back(refs[i].face);
        return index;
    }
    const point spread = chi - clo;
    const int axis = spread[0] >= spread[1] && spread[0] >= spread[2] ? 0 : spread[1] >= spread[2] ? 1 : 2;
    const int mid = begin + (end - begin) / 2;
    std::nth_element(refs.begin() + begin, refs.begin() + mid, refs.begin() + end,
                     [axis](const FaceRef& a, const FaceRef& b) { return a.centre[axis] < b.centre[axis]; });
    buildFaceTree(refs, begin, mid, nodes, faces);
    const int right = buildFaceTree(refs, mid, end, nodes, faces);
    nodes[index].first = right;
    nodes[index].count = 0;
    return index;
}

}  // namespace

void Object3D::rebuildPickCells() {
    pickCells.clear();
    pickNodes.clear();
    pickFaces.clear();
    if (!spatialIndex || !mesh) return;
    const meshkernel::Mesh& m = *mesh;

    // The cells in pre-order (a cell, then its subtrees), each with its parent.
    std::vector<int> parents;
    auto visit = [&](auto& self, const meshkernel::FaceOctree* cell, int parent) -> void {
        const int index = int(pickCells.size());
        pickCells.push_back({cell, point(kInf, kInf, kInf), point(-kInf, -kInf, -kInf), 0, -1});
        parents.push_back(parent);
        for (int k = 0; k < 8; ++k)
            if (const meshkernel::FaceOctree* child = cell->child(k)) self(self, child, index);
        pickCells[index].next = int(pickCells.size());
    };
    visit(visit, spatialIndex.get(), -1);

    // Each cell's face tree on its own, then all of them end to end.
    const long cells = long(pickCells.size());
    std::vector<std::vector<PickNode>> nodes(pickCells.size());
    std::vector<std::vector<int>> faces(pickCells.size());
#pragma omp parallel for schedule(dynamic, 8) if (m.faces.size() >= kParallelPickFaces)
    for (long i = 0; i < cells; ++i) {
        const meshkernel::FaceOctree* cell = pickCells[i].cell;
        std::vector<FaceRef> refs;
        refs.reserve(std::size_t(cell->faceCount()));
        for (int j = 0; j < int(cell->faceCount()); ++j) {
            const int f = cell->faceAt(j);
            if (f < 0 || f >= int(m.faces.size()) || !cornersUsable(m, m.faces[f])) continue;
            const point &a = m.vertices[m.faces[f][0]], &b = m.vertices[m.faces[f][1]],
                        &c = m.vertices[m.faces[f][2]];
            refs.push_back({a.min(b).min(c), a.max(b).max(c), (a + b + c) / 3.0f, f});
        }
        if (!refs.empty()) buildFaceTree(refs, 0, int(refs.size()), nodes[i], faces[i]);
    }
    std::size_t nodeCount = 0, faceCount = 0;
    for (long i = 0; i < cells; ++i) {
        nodeCount += nodes[i].size();
        faceCount += faces[i].size();
    }
    pickNodes.reserve(nodeCount);
    pickFaces.reserve(faceCount);
    for (long i = 0; i < cells; ++i) {
        if (nodes[i].empty()) continue;
        const int nodeBase = int(pickNodes.size()), faceBase = int(pickFaces.size());
        pickCells[i].root = nodeBase;
        for (PickNode node : nodes[i]) {
            node.first += node.count > 0 ? faceBase : nodeBase;
            pickNodes.push_back(node);
        }
        pickFaces.insert(pickFaces.end(), faces[i].begin(), faces[i].end());
    }

    // Boxes from the leaves up: a cell's box holds its own faces and its subtrees' boxes.
    for (long i = cells - 1; i >= 0; --i) {
        PickCell& cell = pickCells[i];
        if (cell.root >= 0) {
            cell.lo = cell.lo.min(pickNodes[cell.root].lo);
            cell.hi = cell.hi.max(pickNodes[cell.root].hi);
        }
        if (parents[i] < 0) continue;
        PickCell& parent = pickCells[parents[i]];
        parent.lo = parent.lo.min(cell.lo);
        parent.hi = parent.hi.max(cell.hi);
    }
}

bool Object3D::pickFace(const point& origin, const point& direction, point& hit, int& face) const {
    face = -1;
    // The octree is a cache built on first use: asking for it leaves the object as it was.
    if (!mesh || !const_cast<Object3D*>(this)->getSpatialIndex() || pickCells.empty()) return false;
    const meshkernel::Mesh& m = *mesh;
    double best = std::numeric_limits<double>::infinity();
    auto test = [&](int f) {
        const meshkernel::Mesh::Face& corners = m.faces[f];
        double t = 0, u = 0, v = 0;
        if (!meshkernel::rayTriangleIntersect(origin, direction, m.vertices[corners[0]],
                                              m.vertices[corners[1]], m.vertices[corners[2]], t, u, v))
            return;
        // The cells and trees are not walked in face order: of faces met at the same t (a ray through
        // their shared edge) the lower index wins, as a scan of the faces in order would have it. A face
        // filed in several cells is met again with the same t and the same index.
        if (t <= kMinRayParameter || t > best || (t == best && f >= face)) return;
        const point h = origin + direction * float(t);
        if (!isPointUnclipped(h)) return;
        best = t;
        hit = h;
        face = f;
    };
    struct Pending {
        int node;
        double entry;
    };
    Pending stack[kWalkStack];
    for (int i = 0; i < int(pickCells.size());) {
        const PickCell& cell = pickCells[i];
        double entry = 0;
        // A subtree whose faces all lie off the ray, or beyond the nearest hit so far, is skipped whole.
        if (!boxMet(cell.lo, cell.hi, origin, direction, best, entry)) {
            i = cell.next;
            continue;
        }
        ++i;
        if (cell.root < 0) continue;
        // The cell's face tree, nearer child first, so that a hit soon bounds the rest.
        int depth = 0;
        stack[depth++] = {cell.root, entry};
        while (depth > 0) {
            const Pending top = stack[--depth];
            if (top.entry > best) continue;
            const PickNode& node = pickNodes[top.node];
            if (node.count > 0) {
                for (int k = node.first; k < node.first + node.count; ++k)
                    test(pickFaces[k]);
                continue;
            }
            const int children[2] = {top.node + 1, node.first};
            double entries[2];
            bool met[2];
            for (int c = 0; c < 2; ++c) {
                const PickNode& child = pickNodes[children[c]];
                met[c] = boxMet(child.lo, child.hi, origin, direction, best, entries[c]);
            }
            const int nearer = met[0] && met[1] ? (entries[1] < entries[0] ? 1 : 0) : met[0] ? 0 : 1;
            const int farther = 1 - nearer;
            if (met[farther] && depth < kWalkStack) stack[depth++] = {children[farther], entries[farther]};
            if (met[nearer] && depth < kWalkStack) stack[depth++] = {children[nearer], entries[nearer]};
        }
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
    meshkernel::extremesAlongDirection(*mesh, mesh->bounding_sphere.center, direction, min, max, minVertex,
                                       maxVertex);
}
