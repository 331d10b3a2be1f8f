#include "MeshKernel/TriangleBVH.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "MeshKernel/base/messages.h"

// How it works. The hierarchy is a tree of axis-aligned boxes with four children per node, built top down
// by binned surface-area splits; a leaf holds up to kLeafSize triangles, copied in leaf order so that a
// leaf test reads one contiguous block. The query walks it nearest box first, comparing squared box
// distances (four per node at once) with the best squared distance found so far; boxes are grown by a
// few rounding steps so that rounding never prunes a triangle that would win.
//
// The answer does not depend on the tree: every triangle is measured by the same closest-point routine in
// the same arithmetic, and the pseudo-normals are sums taken in face order, as a serial pass over the
// faces would take them, although they are computed in parallel.

namespace meshkernel {

namespace {

// Four floats in one SSE register (NEON elsewhere): the boxes of a node's four children, one axis each.
typedef float f4 __attribute__((vector_size(16)));

constexpr int kLeafSize = 4;
constexpr int kBins = 16;
// Below this many faces the work does not repay starting a thread team or a task.
constexpr int kParallelFaces = 8192;
constexpr int kTaskFaces = 4096;
// Past this depth (in four-way levels) splits halve their range, which bounds the depth and so the
// query's stack for any mesh.
constexpr int kMedianDepth = 24;
constexpr int kStackSize = 3 * (kMedianDepth + 32) + 1;

struct Node {
    f4 lo[3];  // per axis, the four children's lower bounds
    f4 hi[3];
    // Per child: an inner node's index, or ~(first << 3 | count - 1) for a leaf of count triangles at
    // first; an unused slot has an empty box, which no query point reaches.
    int child[4];
};

struct LeafTriangle {
    point v[3];
    int face;
};

// A face's box, with its face index in the unused fourth lane of lo. The index is offset by the bits of
// 1.0f so that the lane holds a normal float: arithmetic on a denormal lane would be slow.
struct PrimRef {
    f4 lo;
    f4 hi;
    static constexpr std::uint32_t kOffset = 0x3f800000u;
    void setFace(int f) { lo[3] = std::bit_cast<float>(std::uint32_t(f) + kOffset); }
    int face() const { return int(std::bit_cast<std::uint32_t>(lo[3]) - kOffset); }
};

struct Box {
    f4 lo = {INFINITY, INFINITY, INFINITY, INFINITY};
    f4 hi = {-INFINITY, -INFINITY, -INFINITY, -INFINITY};
    void grow(const f4& l, const f4& h) {
        lo = l < lo ? l : lo;
        hi = h > hi ? h : hi;
    }
    void grow(const Box& b) { grow(b.lo, b.hi); }
    // Half the surface area, the cost measure of the splits.
    float area() const {
        const f4 d = hi - lo;
        return d[0] * d[1] + d[1] * d[2] + d[2] * d[0];
    }
};

struct Range {
    int b, e;
    Box box;
    int size() const { return e - b; }
};

// Closest point of one triangle, with the feature it lies on and its barycentric weights.
struct TriangleHit {
    point q;
    point w;
    int feature;
};

TriangleHit onSegment(const point& a, const point& b, const point& p, int from, int to, int edgeFeature) {
    const point ab = b - a;
    const float l2 = len2(ab);
    float t = l2 > 0.0f ? dot(p - a, ab) / l2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    TriangleHit h{a + t * ab, point(), edgeFeature};
    h.w[from] = 1.0f - t;
    h.w[to] = t;
    if (t == 0.0f) h.feature = from;
    if (t == 1.0f) h.feature = to;
    return h;
}

// A face with coincident vertices has a zero-length edge or no area, where the region formulas below would
// divide by zero; its closest point then lies on one of its edges.
TriangleHit onDegenerateTriangle(const point& a, const point& b, const point& c, const point& p) {
    using F = TriangleBVH::Feature;
    const TriangleHit hits[3] = {onSegment(a, b, p, 0, 1, F::Edge01), onSegment(b, c, p, 1, 2, F::Edge12),
                                 onSegment(a, c, p, 0, 2, F::Edge20)};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (dist2(hits[i].q, p) < dist2(hits[best].q, p)) best = i;
    return hits[best];
}

// Voronoi regions of the triangle, vertices first, then edges, then the interior.
TriangleHit closestOnTriangle(const point& a, const point& b, const point& c, const point& p) {
    using F = TriangleBVH::Feature;
    const point ab = b - a, ac = c - a;
    const float d1 = dot(ab, p - a), d2 = dot(ac, p - a);
    if (d1 <= 0.0f && d2 <= 0.0f) return {a, point(1, 0, 0), F::Vertex0};
    const float d3 = dot(a - b, p - b), d4 = dot(c - b, p - b);
    if (d3 <= 0.0f && d4 <= 0.0f) return {b, point(0, 1, 0), F::Vertex1};
    const float d5 = dot(a - c, p - c), d6 = dot(b - c, p - c);
    if (d5 <= 0.0f && d6 <= 0.0f) return {c, point(0, 0, 1), F::Vertex2};

    const point n = cross(ab, ac);
    const float vc = dot(n, cross(a - p, b - p));
    if (d3 >= 0.0f && d1 >= 0.0f && vc <= 0.0f) {
        if (!(d1 + d3 > 0.0f)) return onDegenerateTriangle(a, b, c, p);
        const float t = d1 / (d1 + d3);
        return {a + t * ab, point(1.0f - t, t, 0.0f), F::Edge01};
    }
    const float va = dot(n, cross(b - p, c - p));
    if (d6 >= 0.0f && d4 >= 0.0f && va <= 0.0f) {
        if (!(d4 + d6 > 0.0f)) return onDegenerateTriangle(a, b, c, p);
        const float t = d4 / (d4 + d6);
        return {b + t * (c - b), point(0.0f, 1.0f - t, t), F::Edge12};
    }
    const float vb = dot(n, cross(c - p, a - p));
    if (d5 >= 0.0f && d2 >= 0.0f && vb <= 0.0f) {
        if (!(d2 + d5 > 0.0f)) return onDegenerateTriangle(a, b, c, p);
        const float t = d2 / (d2 + d5);
        return {a + t * ac, point(1.0f - t, 0.0f, t), F::Edge20};
    }
    const float sum = va + vb + vc;
    if (!(sum > 0.0f)) return onDegenerateTriangle(a, b, c, p);
    const float u = va / sum, v = vb / sum, w = 1.0f - u - v;
    return {u * a + v * b + w * c, point(u, v, w), F::Interior};
}

// Interior angle at corner `at` between the edges towards `x` and `y`.
float cornerAngle(const point& at, const point& x, const point& y) {
    const float c = dot(normalized(x - at), normalized(y - at));
    // Rounding can push the cosine of a flat corner past 1, where acos gives NaN.
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

// The builder of the box tree: splits ranges of face boxes and writes the nodes, several subtrees at once
// on OpenMP tasks.
class TreeBuilder {
public:
    TreeBuilder(std::vector<PrimRef>& refs, Node* nodes, float pad) : refs_(refs), nodes_(nodes), pad_(pad) {}

    int nodeCount() const { return next_.load(); }

    // Builds the subtree over r into node k.
    void build(const Range& r, int k, int depth) {
        Range kids[4] = {r};
        int n = 1;
        while (n < 4) {
            // The child with the largest area that is still too big for a leaf is split next.
            int pick = -1;
            for (int i = 0; i < n; ++i)
                if (kids[i].size() > kLeafSize && (pick < 0 || kids[i].box.area() > kids[pick].box.area()))
                    pick = i;
            if (pick < 0) break;
            Range second;
            split(kids[pick], depth >= kMedianDepth, kids[pick], second);
            kids[n++] = second;
        }

        Node& node = nodes_[k];
        for (int i = 0; i < 4; ++i) {
            const Box b = i < n ? kids[i].box : Box();
            for (int a = 0; a < 3; ++a) {
                node.lo[a][i] = b.lo[a] - pad_;
                node.hi[a][i] = b.hi[a] + pad_;
            }
            node.child[i] = 0;
        }
        for (int i = 0; i < n; ++i) {
            const Range kid = kids[i];
            if (kid.size() <= kLeafSize) {
                node.child[i] = ~(kid.b << 3 | (kid.size() - 1));
                continue;
            }
            const int c = next_.fetch_add(1);
            node.child[i] = c;
            if (kid.size() < kTaskFaces) {
                build(kid, c, depth + 1);
                continue;
            }
#pragma omp task default(shared) firstprivate(kid, c, depth)
            build(kid, c, depth + 1);
        }
#pragma omp taskwait
    }

private:
    // Splits r in two at the cheapest of the binned surface-area splits, or at its middle where that fails
    // or the tree is deep already; both parts are non-empty.
    void split(const Range r, bool halve, Range& first, Range& second) const {
        const f4 lo = r.box.lo, size = r.box.hi - r.box.lo;
        int axis = size[0] >= size[1] ? 0 : 1;
        if (size[2] > size[axis]) axis = 2;
        int bin = -1;
        f4 scale = {0, 0, 0, 0};
        for (int a = 0; a < 3; ++a)
            if (size[a] > 0.0f) scale[a] = kBins * 0.99999f / size[a];
        if (!halve) findSplit(r, lo, scale, axis, bin);

        int m;
        if (bin >= 0) {
            const float at = lo[axis], s = scale[axis];
            const auto mid = std::partition(refs_.begin() + r.b, refs_.begin() + r.e, [&](const PrimRef& p) {
                return binOf((p.lo[axis] + p.hi[axis]) * 0.5f, at, s) < bin;
            });
            m = int(mid - refs_.begin());
        } else {
            m = (r.b + r.e) / 2;
            std::nth_element(refs_.begin() + r.b, refs_.begin() + m, refs_.begin() + r.e,
                             [axis](const PrimRef& x, const PrimRef& y) {
                                 return x.lo[axis] + x.hi[axis] < y.lo[axis] + y.hi[axis];
                             });
        }
        first = {r.b, m, boxOf(r.b, m)};
        second = {m, r.e, boxOf(m, r.e)};
    }

    static int binOf(float centre, float lo, float scale) {
        return std::clamp(int((centre - lo) * scale), 0, kBins - 1);
    }

    // The cheapest split over all three axes: bin is the first bin of the second part, or stays -1 when
    // every centre falls into one bin.
    void findSplit(const Range& r, const f4& lo, const f4& scale, int& axis, int& bin) const {
        Box boxes[3][kBins];
        int counts[3][kBins] = {};
        for (int i = r.b; i < r.e; ++i) {
            const PrimRef& p = refs_[i];
            const f4 centre = (p.lo + p.hi) * 0.5f;
            for (int a = 0; a < 3; ++a) {
                const int k = binOf(centre[a], lo[a], scale[a]);
                boxes[a][k].grow(p.lo, p.hi);
                ++counts[a][k];
            }
        }
        float best = std::numeric_limits<float>::infinity();
        for (int a = 0; a < 3; ++a) {
            float rightCost[kBins];
            Box acc;
            int n = 0;
            for (int k = kBins - 1; k > 0; --k) {
                acc.grow(boxes[a][k]);
                n += counts[a][k];
                rightCost[k] = n ? acc.area() * float(n) : 0.0f;
            }
            acc = Box();
            n = 0;
            for (int k = 1; k < kBins; ++k) {
                acc.grow(boxes[a][k - 1]);
                n += counts[a][k - 1];
                if (n == 0 || n == r.size()) continue;
                const float cost = acc.area() * float(n) + rightCost[k];
                if (cost < best) {
                    best = cost;
                    axis = a;
                    bin = k;
                }
            }
        }
    }

    Box boxOf(int b, int e) const {
        Box box;
        for (int i = b; i < e; ++i)
            box.grow(refs_[i].lo, refs_[i].hi);
        return box;
    }

    std::vector<PrimRef>& refs_;
    Node* nodes_;
    const float pad_;
    std::atomic<int> next_{1};
};

}  // namespace

struct TriangleBVH::Impl {
    const Mesh* mesh = nullptr;
    std::unique_ptr<Node[]> nodes;
    std::vector<LeafTriangle> triangles;  // in leaf order
    std::vector<point> faceNormals;
    std::vector<point> edgeNormals[3];  // per face: edges V0-V1, V1-V2, V2-V0
    std::vector<point> vertexNormals;
    bool valid = false;

    bool facesUsable() const;
    void buildTree();
    void computeNormals();
    void search(const point& p, ClosestPointResult& r) const;
};

bool TriangleBVH::Impl::facesUsable() const {
    const long long nv = (long long)mesh->vertices.size();
    const long nf = long(mesh->faces.size());
    long firstBad = nf;
#pragma omp parallel for reduction(min : firstBad) if (nf > kParallelFaces)
    for (long f = 0; f < nf; ++f)
        for (int k = 0; k < 3; ++k) {
            const int i = mesh->faces[f][k];
            if (i < 0 || i >= nv || !isFinite(mesh->vertices[i])) firstBad = std::min(firstBad, f);
        }
    if (firstBad == nf) return true;
    error_printf("TriangleBVH: face %ld has an invalid vertex index or position\n", firstBad);
    return false;
}

void TriangleBVH::Impl::buildTree() {
    const std::vector<point>& v = mesh->vertices;
    const int nf = int(mesh->faces.size());
    std::vector<PrimRef> refs(nf);
    Range all{0, nf, Box()};
    float largest = 0.0f;
#pragma omp parallel if (nf > kParallelFaces)
    {
        Box box;
        float big = 0.0f;
#pragma omp for nowait
        for (int f = 0; f < nf; ++f) {
            const Mesh::Face& t = mesh->faces[f];
            PrimRef& p = refs[f];
            for (int a = 0; a < 3; ++a) {
                p.lo[a] = std::min({v[t[0]][a], v[t[1]][a], v[t[2]][a]});
                p.hi[a] = std::max({v[t[0]][a], v[t[1]][a], v[t[2]][a]});
                big = std::max({big, -p.lo[a], p.hi[a]});
            }
            p.setFace(f);
            p.hi[3] = 0.0f;
            box.grow(p.lo, p.hi);
        }
#pragma omp critical
        {
            all.box.grow(box);
            largest = std::max(largest, big);
        }
    }

    // Each inner node holds at least two children, so there are fewer inner nodes than faces; the array
    // is not initialised, so the part left unused is never touched.
    nodes.reset(new Node[std::max(nf, 1)]);
    // A few rounding steps of the largest coordinate: more than a closest point, computed in floats, can
    // stray outside its triangle's box.
    TreeBuilder builder(refs, nodes.get(), largest * 0x1p-20f);
#pragma omp parallel if (nf > kParallelFaces)
#pragma omp single
    builder.build(all, 0, 0);

    triangles.resize(nf);
#pragma omp parallel for if (nf > kParallelFaces)
    for (int i = 0; i < nf; ++i) {
        const int f = refs[i].face();
        const Mesh::Face& t = mesh->faces[f];
        triangles[i] = {{v[t[0]], v[t[1]], v[t[2]]}, f};
    }
}

// Every sum below is taken in face order (and corner order within a face), the order of one serial pass
// over the faces, so that the parallel pass gives the same normals to the last bit. The corners around
// each vertex, sorted by face, serve both the vertex sums and the search for an edge's faces.
void TriangleBVH::Impl::computeNormals() {
    const std::vector<point>& v = mesh->vertices;
    const std::vector<Mesh::Face>& faces = mesh->faces;
    const int nf = int(faces.size()), nv = int(v.size());
    const bool parallel = nf > kParallelFaces;

    faceNormals.resize(nf);
    std::vector<int> first(nv + 1, 0);  // corners of vertex i: corners[first[i] .. first[i + 1])
#pragma omp parallel for if (parallel)
    for (int f = 0; f < nf; ++f) {
        faceNormals[f] = mesh->faceNormal(f);
        for (int c = 0; c < 3; ++c) {
#pragma omp atomic
            ++first[faces[f][c] + 1];
        }
    }
    for (int i = 0; i < nv; ++i)
        first[i + 1] += first[i];
    std::vector<int> corners(3 * std::size_t(nf)), fill(first.begin(), first.end() - 1);
#pragma omp parallel for if (parallel)
    for (int f = 0; f < nf; ++f)
        for (int c = 0; c < 3; ++c) {
            int slot;
#pragma omp atomic capture
            slot = fill[faces[f][c]]++;
            corners[slot] = 3 * f + c;
        }

    vertexNormals.resize(nv);
#pragma omp parallel for if (parallel) schedule(static, 1024)
    for (int i = 0; i < nv; ++i) {
        std::sort(corners.begin() + first[i], corners.begin() + first[i + 1]);
        point n;
        for (int k = first[i]; k < first[i + 1]; ++k) {
            const int f = corners[k] / 3, c = corners[k] % 3;
            const Mesh::Face& t = faces[f];
            n += cornerAngle(v[t[c]], v[t[(c + 1) % 3]], v[t[(c + 2) % 3]]) * faceNormals[f];
        }
        vertexNormals[i] = normalized(n);
    }

    // An edge's pseudo-normal is the sum of the normals of the faces using it, once per use: the faces
    // around its lower vertex, each counted as often as one of its edges (V0, V1), (V1, V2), (V0, V2)
    // joins the same two vertices.
    auto edgeNormal = [&](int i, int j) {
        const int lo = std::min(i, j), hi = std::max(i, j);
        point n;
        int previous = -1;
        for (int k = first[lo]; k < first[lo + 1]; ++k) {
            const int g = corners[k] / 3;
            if (g == previous) continue;
            previous = g;
            const Mesh::Face& t = faces[g];
            auto same = [lo, hi](int x, int y) { return std::min(x, y) == lo && std::max(x, y) == hi; };
            const int uses = int(same(t[0], t[1])) + int(same(t[1], t[2])) + int(same(t[0], t[2]));
            for (int u = 0; u < uses; ++u)
                n += faceNormals[g];
        }
        return normalized(n);
    };
    for (auto& e : edgeNormals)
        e.resize(nf);
#pragma omp parallel for if (parallel)
    for (int f = 0; f < nf; ++f) {
        const Mesh::Face& t = faces[f];
        edgeNormals[0][f] = edgeNormal(t[0], t[1]);
        edgeNormals[1][f] = edgeNormal(t[1], t[2]);
        edgeNormals[2][f] = edgeNormal(t[2], t[0]);
    }
}

void TriangleBVH::Impl::search(const point& p, ClosestPointResult& r) const {
    double best2 = std::numeric_limits<double>::infinity();
    auto measure = [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const LeafTriangle& t = triangles[i];
            const TriangleHit h = closestOnTriangle(t.v[0], t.v[1], t.v[2], p);
            const double d2 = dist2(dpoint(p), dpoint(h.q));
            if (d2 < best2) {
                best2 = d2;
                r.closestPoint = h.q;
                r.weights = h.w;
                r.feature = h.feature;
                r.face = t.face;
            }
        }
    };

    struct Pending {
        int ref;
        float bound2;
    };
    Pending stack[kStackSize];
    int top = 0;
    stack[top++] = {0, 0.0f};
    const f4 px = {p[0], p[0], p[0], p[0]}, py = {p[1], p[1], p[1], p[1]}, pz = {p[2], p[2], p[2], p[2]};
    const f4 zero = {0, 0, 0, 0};
    while (top > 0) {
        const Pending next = stack[--top];
        if (!(next.bound2 < best2)) continue;
        if (next.ref < 0) {
            const int code = ~next.ref;
            measure(code >> 3, (code >> 3) + (code & 7) + 1);
            continue;
        }
        const Node& node = nodes[next.ref];
        f4 dx = node.lo[0] - px, dy = node.lo[1] - py, dz = node.lo[2] - pz;
        const f4 ex = px - node.hi[0], ey = py - node.hi[1], ez = pz - node.hi[2];
        dx = dx > ex ? dx : ex;
        dy = dy > ey ? dy : ey;
        dz = dz > ez ? dz : ez;
        dx = dx > zero ? dx : zero;
        dy = dy > zero ? dy : zero;
        dz = dz > zero ? dz : zero;
        const f4 d2 = dx * dx + dy * dy + dz * dz;
        // The children in reach, farthest first onto the stack so that the nearest is searched first.
        Pending reach[4];
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            if (!(d2[i] < best2)) continue;
            int at = n++;
            for (; at > 0 && reach[at - 1].bound2 < d2[i]; --at)
                reach[at] = reach[at - 1];
            reach[at] = {node.child[i], d2[i]};
        }
        for (int i = 0; i < n; ++i)
            stack[top++] = reach[i];
    }
    // A query point so far away that its squared box distances overflow floats reaches no box; every
    // triangle is measured instead.
    if (r.face < 0) measure(0, int(triangles.size()));
    if (r.face >= 0) r.distance = std::sqrt(best2);
}

TriangleBVH::TriangleBVH(const Mesh* mesh) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.mesh = mesh;
    if (!mesh || mesh->faces.empty() || !s.facesUsable()) return;
    s.buildTree();
    s.computeNormals();
    s.valid = true;
}

TriangleBVH::~TriangleBVH() = default;

TriangleBVH::ClosestPointResult TriangleBVH::closestPoint(const point& p) const {
    const Impl& s = *impl_;
    ClosestPointResult r;
    r.distance = std::numeric_limits<double>::max();
    r.found = s.valid && isFinite(p);
    if (!r.found) return r;

    s.search(p, r);
    // Only a query point so far out that no closest point can be computed in floats reaches no face.
    if (r.face < 0) {
        r.found = false;
        return r;
    }

    const Mesh::Face& t = s.mesh->faces[r.face];
    const std::vector<point>& v = s.mesh->vertices;
    r.closestPoint = r.weights[0] * v[t[0]] + r.weights[1] * v[t[1]] + r.weights[2] * v[t[2]];
    point n;
    if (r.feature <= Vertex2)
        n = s.vertexNormals[t[r.feature]];
    else if (r.feature <= Edge20)
        n = s.edgeNormals[r.feature - Edge01][r.face];
    else
        n = s.faceNormals[r.face];
    // A point on the surface keeps +0.
    if (dot(dpoint(p) - dpoint(r.closestPoint), dpoint(n)) < 0.0 && r.distance > 0.0)
        r.distance = -r.distance;
    return r;
}

float TriangleBVH::signedDistance(const point& p) const {
    const ClosestPointResult r = closestPoint(p);
    if (!r.found) return std::numeric_limits<float>::infinity();
    return float(r.distance);
}

}  // namespace meshkernel
