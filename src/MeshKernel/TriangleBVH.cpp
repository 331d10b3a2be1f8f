#include "MeshKernel/TriangleBVH.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include <omp.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "MeshKernel/base/messages.h"

// How it works. The hierarchy is a tree of axis-aligned boxes with four children per node over the faces
// sorted along a Morton curve of their box centres: a range splits where the highest bit of its codes
// changes (in the middle where all codes are equal), and the boxes are gathered bottom up. A leaf holds up
// to kLeafSize triangles, copied in curve order so that a leaf test reads one contiguous block. The query
// walks the tree nearest box first, comparing squared box distances (four per node at once) with the best
// squared distance found so far; boxes are grown by a few rounding steps so that rounding never prunes a
// triangle that would win.
//
// The answer does not depend on the tree (but for which of two faces at exactly the same distance is
// reported): every triangle is measured by the same closest-point routine in the same arithmetic, and the
// pseudo-normals are sums taken in face order, as one serial pass over the faces takes them, although
// they are computed in parallel.

namespace meshkernel {

namespace {

// Four floats in one SSE register (NEON elsewhere): the boxes of a node's four children, one axis each.
typedef float f4 __attribute__((vector_size(16)));

constexpr int kLeafSize = 3;
// Below this many faces the work does not repay starting a thread team or a task.
constexpr int kParallelFaces = 8192;
constexpr int kTaskFaces = 4096;
// The plain face loops hand out chunks of this many faces to whichever thread is free, so that a thread
// the system holds back delays no fixed share of the loop.
constexpr int kFaceChunk = 16384;
// Each split either splits on a lower bit of the 30-bit codes or halves a range of equal codes, so there are
// at most 30 + 31 binary levels; a node takes two of them and leaves three siblings on the stack.
constexpr int kStackSize = 3 * 32 + 1;

// The allocator of the structure's big arrays. The first touch of fresh memory costs a page fault per
// 4 KiB, which for these arrays takes longer than filling them, so arrays of 2 MiB and more ask for pages
// of that size where the system gives them on request. Elements are default-initialised: an array sized
// for the worst case costs only the pages written, and one about to be overwritten is not zeroed first.
template <class T>
struct BigArrayAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    BigArrayAllocator() = default;
    template <class U>
    BigArrayAllocator(const BigArrayAllocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T), align = bytes >= kHugePage ? kHugePage : 64;
        const std::size_t rounded = std::max(align, (bytes + align - 1) / align * align);
        void* p = std::aligned_alloc(align, rounded);
        if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (align == kHugePage) madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) {
        std::free(p);
    }

    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const BigArrayAllocator&, const BigArrayAllocator&) {
        return true;
    }
};

template <class T>
using BigArray = std::vector<T, BigArrayAllocator<T>>;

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

struct Box {
    f4 lo = {INFINITY, INFINITY, INFINITY, INFINITY};
    f4 hi = {-INFINITY, -INFINITY, -INFINITY, -INFINITY};
    void grow(const f4& l, const f4& h) {
        lo = l < lo ? l : lo;
        hi = h > hi ? h : hi;
    }
    void grow(const Box& b) { grow(b.lo, b.hi); }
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

// The interior angles at a, b and c (radians), each the acos of the dot product of the unit edge vectors
// leaving its corner. Each edge is normalised once and its reverse is the exact negation, but for an edge
// that normalize() replaces by (1, 0, 0) (no length, or not finite), whose reverse gets the same.
void cornerAngles(const point& a, const point& b, const point& c, float* out) {
    point u[3] = {b - a, c - b, a - c}, r[3];
    for (int k = 0; k < 3; ++k) {
        const float l = normalize(u[k]);
        r[k] = l > 0.0f && std::isfinite(l) ? -u[k] : u[k];
    }
    // Rounding can push the cosine of a flat corner past 1, where acos gives NaN.
    auto angle = [](const point& x, const point& y) { return std::acos(std::clamp(dot(x, y), -1.0f, 1.0f)); };
    out[0] = angle(u[0], r[2]);
    out[1] = angle(u[1], r[0]);
    out[2] = angle(u[2], r[1]);
}

// Spreads the low 10 bits of x to every third bit.
std::uint32_t spreadBits(std::uint32_t x) {
    x &= 0x3ffu;
    x = (x | x << 16) & 0x030000ffu;
    x = (x | x << 8) & 0x0300f00fu;
    x = (x | x << 4) & 0x030c30c3u;
    x = (x | x << 2) & 0x09249249u;
    return x;
}

// Sorts keys by their upper 32 bits, of which the low 30 are used, keeping the order of equal ones: three
// passes of 10 bits. The array is cut into chunks fixed by its length, each counted and moved by whichever
// thread takes it, so that a thread the system holds back delays only the chunks it has taken.
void sortByCode(BigArray<std::uint64_t>& keys, bool parallel) {
    constexpr int kRadix = 1024;
    const long n = long(keys.size());
    const long chunks = std::clamp<long>(n / 8192, 1, 128);
    BigArray<std::uint64_t> other(keys.size());
    std::vector<long> offsets(std::size_t(chunks) * kRadix);
    for (int shift = 32; shift < 62; shift += 10) {
#pragma omp parallel if (parallel)
        {
#pragma omp for schedule(dynamic, 1)
            for (long c = 0; c < chunks; ++c) {
                long* mine = offsets.data() + std::size_t(c) * kRadix;
                std::fill(mine, mine + kRadix, 0L);
                for (long i = n * c / chunks, e = n * (c + 1) / chunks; i < e; ++i)
                    ++mine[(keys[i] >> shift) & (kRadix - 1)];
            }
#pragma omp single
            {
                long sum = 0;
                for (int digit = 0; digit < kRadix; ++digit)
                    for (long c = 0; c < chunks; ++c) {
                        const long count = offsets[std::size_t(c) * kRadix + digit];
                        offsets[std::size_t(c) * kRadix + digit] = sum;
                        sum += count;
                    }
            }
#pragma omp for schedule(dynamic, 1)
            for (long c = 0; c < chunks; ++c) {
                long* mine = offsets.data() + std::size_t(c) * kRadix;
                for (long i = n * c / chunks, e = n * (c + 1) / chunks; i < e; ++i)
                    other[mine[(keys[i] >> shift) & (kRadix - 1)]++] = keys[i];
            }
        }
        keys.swap(other);
    }
}

// Writes the box tree over the faces in curve order, several subtrees at once on OpenMP tasks.
class TreeBuilder {
public:
    TreeBuilder(const BigArray<std::uint64_t>& keys, const BigArray<LeafTriangle>& triangles, Node* nodes,
                float pad)
        : keys_(keys), triangles_(triangles), nodes_(nodes), pad_(pad) {}

    // Builds the subtree over the faces [b, e) into node k and returns its box.
    Box build(int b, int e, int k) {
        // Two levels of splits, each only of the parts too big for a leaf: two to four children.
        int bounds[5] = {b, e};
        int n = 1;
        for (int level = 0; level < 2; ++level) {
            int next[5] = {b};
            int m = 0;
            for (int i = 0; i < n; ++i) {
                if (bounds[i + 1] - bounds[i] > kLeafSize) next[++m] = split(bounds[i], bounds[i + 1]);
                next[++m] = bounds[i + 1];
            }
            std::copy(next, next + m + 1, bounds);
            n = m;
        }

        Node& node = nodes_[k];
        Box boxes[4];
        for (int i = 0; i < n; ++i) {
            const int kb = bounds[i], ke = bounds[i + 1];
            if (ke - kb <= kLeafSize) {
                node.child[i] = ~(kb << 3 | (ke - kb - 1));
                boxes[i] = leafBox(kb, ke);
                continue;
            }
            const int c = next_.fetch_add(1);
            node.child[i] = c;
            Box& out = boxes[i];
            if (ke - kb < kTaskFaces) {
                out = build(kb, ke, c);
                continue;
            }
#pragma omp task default(shared) firstprivate(kb, ke, c)
            out = build(kb, ke, c);
        }
#pragma omp taskwait
        Box all;
        for (int i = 0; i < 4; ++i) {
            if (i >= n) node.child[i] = 0;
            for (int a = 0; a < 3; ++a) {
                node.lo[a][i] = boxes[i].lo[a] - pad_;
                node.hi[a][i] = boxes[i].hi[a] + pad_;
            }
            all.grow(boxes[i]);
        }
        return all;
    }

private:
    // Where the highest differing bit of the codes in [b, e) turns on; the middle when all are equal.
    int split(int b, int e) const {
        const std::uint32_t first = code(b), last = code(e - 1);
        if (first == last) return (b + e) / 2;
        const std::uint32_t bit = 1u << (31 - std::countl_zero(first ^ last));
        return int(
            std::partition_point(keys_.begin() + b, keys_.begin() + e,
                                 [&](std::uint64_t key) { return !(std::uint32_t(key >> 32) & bit); }) -
            keys_.begin());
    }

    std::uint32_t code(int i) const {
        return std::uint32_t(keys_[i] >> 32);
    }

    Box leafBox(int b, int e) const {
        Box box;
        for (int i = b; i < e; ++i)
            for (const point& v : triangles_[i].v) {
                const f4 p = {v[0], v[1], v[2], 0.0f};
                box.grow(p, p);
            }
        return box;
    }

    const BigArray<std::uint64_t>& keys_;
    const BigArray<LeafTriangle>& triangles_;
    Node* nodes_;
    const float pad_;
    std::atomic<int> next_{1};
};

}  // namespace

struct TriangleBVH::Impl {
    const Mesh* mesh = nullptr;
    BigArray<Node> nodes;
    BigArray<LeafTriangle> triangles;  // in leaf order
    BigArray<point> faceNormals;
    BigArray<point> edgeNormals[3];  // per face: edges V0-V1, V1-V2, V2-V0
    BigArray<point> vertexNormals;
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
#pragma omp parallel for schedule(dynamic, kFaceChunk) reduction(min : firstBad) if (nf > kParallelFaces)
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
    const std::vector<Mesh::Face>& faces = mesh->faces;
    const int nf = int(faces.size());
    const bool parallel = nf > kParallelFaces;

    // The box of the faces' corners (vertices used by no face may lie anywhere) and their largest
    // coordinate.
    // Each thread starts from a corner copied before the region: `lo` and `hi` themselves are written by a
    // thread done with its share while another may only be starting.
    const point first = v[faces[0][0]];
    point lo = first, hi = first;
    float largest = 0.0f;
#pragma omp parallel if (parallel)
    {
        point myLo = first, myHi = first;
#pragma omp for schedule(dynamic, kFaceChunk) nowait
        for (int f = 0; f < nf; ++f)
            for (int c = 0; c < 3; ++c) {
                myLo = myLo.min(v[faces[f][c]]);
                myHi = myHi.max(v[faces[f][c]]);
            }
#pragma omp critical
        {
            lo = lo.min(myLo);
            hi = hi.max(myHi);
        }
    }
    for (int a = 0; a < 3; ++a)
        largest = std::max({largest, -lo[a], hi[a]});

    // Each face's code from the centre of its box, quantised to 10 bits per axis on one scale for all
    // three, so that the curve's cells are cubes: with a scale per axis, a thin axis would be split as
    // often as the wide ones, leaving the boxes long along those.
    const float extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    const float scale = extent > 0.0f ? 1023.0f / extent : 0.0f;
    BigArray<std::uint64_t> keys(nf);
#pragma omp parallel for schedule(dynamic, kFaceChunk) if (parallel)
    for (int f = 0; f < nf; ++f) {
        const point& a = v[faces[f][0]];
        const point& b = v[faces[f][1]];
        const point& c = v[faces[f][2]];
        std::uint32_t code = 0;
        for (int k = 0; k < 3; ++k) {
            const float centre = 0.5f * (std::min({a[k], b[k], c[k]}) + std::max({a[k], b[k], c[k]}));
            // Written so that a NaN (a mesh near the largest floats) gives 0.
            const float t = (centre - lo[k]) * scale, q = t > 0.0f ? std::min(t, 1023.0f) : 0.0f;
            code |= spreadBits(std::uint32_t(q)) << (2 - k);
        }
        keys[f] = std::uint64_t(code) << 32 | std::uint32_t(f);
    }
    sortByCode(keys, parallel);

    triangles.resize(nf);
#pragma omp parallel for schedule(dynamic, kFaceChunk) if (parallel)
    for (int i = 0; i < nf; ++i) {
        const int f = int(std::uint32_t(keys[i]));
        const Mesh::Face& t = faces[f];
        triangles[i] = {{v[t[0]], v[t[1]], v[t[2]]}, f};
    }

    // Each inner node holds at least two children, so there are fewer inner nodes than faces; the part
    // of the array left unused is never touched.
    nodes.resize(std::max(nf, 1));
    // A few rounding steps of the largest coordinate: more than a closest point, computed in floats, can
    // stray outside its triangle's box.
    TreeBuilder builder(keys, triangles, nodes.data(), largest * 0x1p-20f);
#pragma omp parallel if (parallel)
#pragma omp single
    builder.build(0, nf, 0);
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
    BigArray<float> angles(3 * std::size_t(nf));  // at each face's V0, V1, V2
#pragma omp parallel for if (parallel)
    for (int f = 0; f < nf; ++f) {
        faceNormals[f] = mesh->faceNormal(f);
        cornerAngles(v[faces[f][0]], v[faces[f][1]], v[faces[f][2]], &angles[3 * std::size_t(f)]);
    }

    // A counting sort of the corners by vertex. Each thread owns a slice of the vertices and reads every
    // face for the corners in its slice: no two threads write the same place, and each vertex's corners
    // come out in face order.
    BigArray<int> first(nv + 1, 0);  // corners of vertex i: corners[first[i] .. first[i + 1])
    BigArray<int> corners(3 * std::size_t(nf));
#pragma omp parallel if (parallel)
    {
        const int threads = omp_get_num_threads(), t = omp_get_thread_num();
        const int vb = int(long(nv) * t / threads), ve = int(long(nv) * (t + 1) / threads);
        for (int f = 0; f < nf; ++f)
            for (int c = 0; c < 3; ++c) {
                const int i = faces[f][c];
                if (i >= vb && i < ve) ++first[i + 1];
            }
#pragma omp barrier
#pragma omp single
        for (int i = 0; i < nv; ++i)
            first[i + 1] += first[i];
        std::vector<int> fill(first.begin() + vb, first.begin() + ve);
        for (int f = 0; f < nf; ++f)
            for (int c = 0; c < 3; ++c) {
                const int i = faces[f][c];
                if (i >= vb && i < ve) corners[fill[i - vb]++] = 3 * f + c;
            }
    }

    // An edge's pseudo-normal is the sum of the normals of the faces using it, once per use: the faces
    // around its lower vertex, each counted as often as one of its edges (V0, V1), (V1, V2), (V0, V2)
    // joins the same two vertices.
    auto edgeNormal = [&](const std::vector<int>& around, int lo, int hi) {
        auto same = [lo, hi](int x, int y) { return std::min(x, y) == lo && std::max(x, y) == hi; };
        point n;
        for (const int g : around) {
            const Mesh::Face& t = faces[g];
            const int uses = int(same(t[0], t[1])) + int(same(t[1], t[2])) + int(same(t[0], t[2]));
            for (int u = 0; u < uses; ++u)
                n += faceNormals[g];
        }
        return normalized(n);
    };

    vertexNormals.resize(nv);
    for (auto& e : edgeNormals)
        e.resize(nf);
#pragma omp parallel if (parallel)
    {
        std::vector<int> around;  // the faces around a vertex, each once, in face order
        struct Edge {
            int other;
            point normal;
        };
        std::vector<Edge> edges;  // the edges from a vertex to higher ones (or to itself), each once
#pragma omp for schedule(static, 1024)
        for (int i = 0; i < nv; ++i) {
            point n;
            around.clear();
            for (int k = first[i]; k < first[i + 1]; ++k) {
                const int f = corners[k] / 3;
                n += angles[corners[k]] * faceNormals[f];
                if (around.empty() || around.back() != f) around.push_back(f);
            }
            vertexNormals[i] = normalized(n);
            // The edges whose lower vertex is this one; every edge of every face has one such vertex.
            edges.clear();
            for (const int f : around)
                for (int e = 0; e < 3; ++e) {
                    const int a = faces[f][e], b = faces[f][(e + 1) % 3];
                    if (std::min(a, b) != i) continue;
                    const int other = std::max(a, b);
                    auto known = std::find_if(edges.begin(), edges.end(),
                                              [other](const Edge& x) { return x.other == other; });
                    if (known == edges.end())
                        known = edges.insert(edges.end(), {other, edgeNormal(around, i, other)});
                    edgeNormals[e][f] = known->normal;
                }
        }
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
        // Shrunk by a few rounding steps, so that the rounding of this sum never prunes a box holding a
        // triangle that would win.
        const f4 d2 = (dx * dx + dy * dy + dz * dz) * (1.0f - 0x1p-20f);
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
