#include "MeshKernel/FaceOctree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/intersect.h"

namespace meshkernel {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool faceUsable(const Mesh& m, int f) {
    if (!usableFace(m, f)) return false;
    const Mesh::Face& t = m.faces[f];
    return isFinite(m.vertices[t[0]]) && isFinite(m.vertices[t[1]]) && isFinite(m.vertices[t[2]]);
}

}  // namespace

struct FaceOctree::Ray {
    point origin, direction, inverse;
    bool negative[3];
};

struct FaceOctree::FaceBox {
    point min, max;
    bool usable = false;
};

FaceOctree::FaceOctree(Mesh* mesh, const point& center, float halfSize, float minHalfSize)
    : FaceOctree(mesh, center, halfSize, minHalfSize, 0) {}

FaceOctree::FaceOctree(Mesh* mesh, const point& center, float halfSize, float minHalfSize, int depth)
    : mesh_(mesh), center_(center), halfSize_(halfSize), minHalfSize_(minHalfSize), depth_(depth) {}

FaceOctree::~FaceOctree() = default;

bool FaceOctree::splits() const {
    // A non-finite cube has no meaningful octants; its faces stay in it.
    return depth_ < kMaxDepth && std::isfinite(halfSize_) && isFinite(center_) && halfSize_ > minHalfSize_;
}

int FaceOctree::octant(const point& p) const {
    return 4 * (p[0] >= center_[0]) + 2 * (p[1] >= center_[1]) + (p[2] >= center_[2]);
}

FaceOctree& FaceOctree::childAt(int k) {
    std::unique_ptr<FaceOctree>& c = children_[k];
    if (!c) {
        const float q = halfSize_ * 0.5f;
        const point offset((k & 4) ? q : -q, (k & 2) ? q : -q, (k & 1) ? q : -q);
        c.reset(new FaceOctree(mesh_, center_ + offset, q, minHalfSize_, depth_ + 1));
    }
    return *c;
}

void FaceOctree::build() {
    if (built_ || !mesh_) return;
    built_ = true;
    const Mesh& m = *mesh_;
    const long nv = long(m.vertices.size());
    const long nf = long(m.faces.size());

    // The root's octants are independent subtrees. Each is grown and filled by one task that visits the
    // vertices and faces in order, so every cell ends with the same faces in the same order as a serial
    // build would give it; task 8 keeps the faces that stay in the root and counts the unusable ones.
    const bool rootSplits = splits();
    std::size_t skipped = 0;
#pragma omp parallel if (rootSplits && nv + nf > 4096)
    {
#pragma omp for schedule(dynamic, 1)
        for (int task = 0; task < 8; ++task) {
            if (!rootSplits) continue;
            for (long v = 0; v < nv; ++v) {
                const point& p = m.vertices[v];
                // A NaN corner would take the lowest octant at every level and grow a path of its own.
                if (!isFinite(p) || octant(p) != task) continue;
                FaceOctree* cell = &childAt(task);
                while (cell->splits())
                    cell = &cell->childAt(cell->octant(p));
            }
        }
#pragma omp for schedule(dynamic, 1) reduction(+ : skipped)
        for (int task = 0; task < 9; ++task) {
            if (task == 8) {
                // The root keeps every face while it has no child, else the faces spanning three octants.
                const bool leaf =
                    std::none_of(children_.begin(), children_.end(), [](const auto& c) { return bool(c); });
                for (long f = 0; f < nf; ++f) {
                    if (!faceUsable(m, int(f))) {
                        ++skipped;
                        continue;
                    }
                    const Mesh::Face& t = m.faces[f];
                    const int o0 = octant(m.vertices[t[0]]), o1 = octant(m.vertices[t[1]]),
                              o2 = octant(m.vertices[t[2]]);
                    if (leaf || (o0 != o1 && o0 != o2 && o1 != o2)) faces_.push_back(int(f));
                }
                continue;
            }
            FaceOctree* child = children_[task].get();
            if (!child) continue;
            for (long f = 0; f < nf; ++f) {
                if (!faceUsable(m, int(f))) continue;
                const Mesh::Face& t = m.faces[f];
                const point &v0 = m.vertices[t[0]], &v1 = m.vertices[t[1]], &v2 = m.vertices[t[2]];
                const int o0 = octant(v0), o1 = octant(v1), o2 = octant(v2);
                if (o0 != o1 && o0 != o2 && o1 != o2) continue;
                if (o0 == task || o1 == task || o2 == task) child->file(int(f), v0, v1, v2);
            }
        }
    }
    if (skipped)
        error_printf("FaceOctree: %zu faces left out (vertex index out of range or corner not finite)\n",
                     skipped);
}

void FaceOctree::file(int f, const point& v0, const point& v1, const point& v2) {
    if (std::none_of(children_.begin(), children_.end(), [](const auto& c) { return bool(c); })) {
        faces_.push_back(f);
        return;
    }
    const int o0 = octant(v0), o1 = octant(v1), o2 = octant(v2);
    if (o0 != o1 && o0 != o2 && o1 != o2) {
        faces_.push_back(f);
        return;
    }
    if (children_[o0]) children_[o0]->file(f, v0, v1, v2);
    if (o1 != o0 && children_[o1]) children_[o1]->file(f, v0, v1, v2);
    if (o2 != o0 && o2 != o1 && children_[o2]) children_[o2]->file(f, v0, v1, v2);
}

void FaceOctree::cellsAlongRay(const point& origin, const point& direction,
                               std::vector<const FaceOctree*>& cells) const {
    if (!isFinite(origin) || !isFinite(direction)) return;
    Ray ray{origin, direction, point(), {}};
    for (int a = 0; a < 3; ++a) {
        ray.inverse[a] = 1.0f / direction[a];
        ray.negative[a] = ray.inverse[a] < 0.0f;
    }
    collect(ray, cells);
}

// Slab test against the closed cube. An axis whose inverse direction is infinite runs parallel to its slab:
// the ray is inside it for every t or for none. The plain product (bound - origin) * inf would be NaN for
// an origin on the bound, and drop both cells that meet in that plane.
bool FaceOctree::cubeHit(const Ray& ray) const {
    float tMin[3], tMax[3];
    for (int a = 0; a < 3; ++a) {
        const float lo = center_[a] - halfSize_, hi = center_[a] + halfSize_;
        if (std::isinf(ray.inverse[a])) {
            if (ray.origin[a] < lo || ray.origin[a] > hi) return false;
            tMin[a] = -kInf;
            tMax[a] = kInf;
            continue;
        }
        const float near = ray.negative[a] ? hi : lo, far = ray.negative[a] ? lo : hi;
        tMin[a] = (near - ray.origin[a]) * ray.inverse[a];
        tMax[a] = (far - ray.origin[a]) * ray.inverse[a];
    }
    if (tMin[1] > tMax[0] || tMin[0] > tMax[1]) return false;
    float t0 = std::max(tMin[0], tMin[1]), t1 = std::min(tMax[0], tMax[1]);
    if (tMin[2] > t1 || t0 > tMax[2]) return false;
    t0 = std::max(t0, tMin[2]);
    t1 = std::min(t1, tMax[2]);
    return t0 < kInf && t1 > 0.0f;
}

void FaceOctree::collect(const Ray& ray, std::vector<const FaceOctree*>& cells) const {
    if (!cubeHit(ray)) return;
    if (!faces_.empty()) cells.push_back(this);
    for (const auto& c : children_)
        if (c) c->collect(ray, cells);
}

std::size_t FaceOctree::markSelfIntersections() {
    if (!mesh_) return 0;
    Mesh& m = *mesh_;
    m.face_selection.clear();
    m.face_selection.resize(m.faces.size());

    // Non-finite edge lengths in the sample would make eps NaN, and every segment test would then take
    // its in-plane branch and report faces that only lie above each other; no tolerance is the safe answer.
    float eps = 0.001f * m.medianEdgeLength();
    if (!std::isfinite(eps)) eps = 0.0f;

    // The boxes also guard the pair tests against a mesh that was changed after the build.
    std::vector<FaceBox> boxes(m.faces.size());
    for (std::size_t f = 0; f < boxes.size(); ++f) {
        if (!faceUsable(m, int(f))) continue;
        const Mesh::Face& t = m.faces[f];
        const point &a = m.vertices[t[0]], &b = m.vertices[t[1]], &c = m.vertices[t[2]];
        boxes[f] = {a.min(b).min(c), a.max(b).max(c), true};
    }
    mark(m, boxes, eps);
    return m.face_selection.count();
}

// For each face of the cell, in list order, the faces whose boxes meet its box (itself included), in list
// order: positions in faces_, found by a sweep along x so that a cell of many faces is not compared pair by
// pair. The marking below walks them exactly as a walk over the whole list that skips the boxes apart.
void FaceOctree::mark(Mesh& m, const std::vector<FaceBox>& boxes, float eps) const {
    BitList& selected = m.face_selection;
    auto usable = [&](int f) { return inRange(f, boxes.size()) && boxes[f].usable; };
    auto open = [&](int f) { return usable(f) && !selected.test(f); };
    const std::vector<point>& v = m.vertices;

    std::vector<int> sweep;
    sweep.reserve(faces_.size());
    for (int p = 0; p < int(faces_.size()); ++p)
        if (usable(faces_[p])) sweep.push_back(p);
    std::sort(sweep.begin(), sweep.end(),
              [&](int a, int b) { return boxes[faces_[a]].min[0] < boxes[faces_[b]].min[0]; });
    std::vector<std::pair<int, int>> meets;
    std::vector<int> active;
    for (int p : sweep) {
        const FaceBox& bp = boxes[faces_[p]];
        std::erase_if(active, [&](int q) { return boxes[faces_[q]].max[0] < bp.min[0]; });
        for (int q : active) {
            const FaceBox& bq = boxes[faces_[q]];
            bool apart = false;
            for (int k = 1; k < 3; ++k)
                apart = apart || bq.min[k] > bp.max[k] || bq.max[k] < bp.min[k];
            if (apart) continue;
            meets.emplace_back(p, q);
            meets.emplace_back(q, p);
        }
        meets.emplace_back(p, p);
        active.push_back(p);
    }
    std::sort(meets.begin(), meets.end());

    for (std::size_t k = 0; k < meets.size();) {
        const int p = meets[k].first;
        std::size_t end = k;
        while (end < meets.size() && meets[end].first == p)
            ++end;
        const int i = faces_[p];
        if (open(i)) {
            const Mesh::Face& a = m.faces[i];
            const point na = m.faceNormal(i);
            // Face i stays the outer face to the end of the list even once it is marked itself.
            for (std::size_t e = k; e < end; ++e) {
                const int j = faces_[meets[e].second];
                if (!open(j)) continue;
                const Mesh::Face& b = m.faces[j];
                if (triangleTriangleIntersect(a[0], a[1], a[2], v[a[0]], v[a[1]], v[a[2]], na, b[0], b[1],
                                              b[2], v[b[0]], v[b[1]], v[b[2]], eps)) {
                    selected.set(i);
                    selected.set(j);
                }
            }
        }
        k = end;
    }
    for (const auto& c : children_)
        if (c) c->mark(m, boxes, eps);
}

}  // namespace meshkernel
