#include "MeshKernel/kdtree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "MeshKernel/base/messages.h"

namespace meshkernel {
namespace {

constexpr std::size_t kLeafSize = 8;

// Inner nodes keep their axis in the low two bits of the upper child's cell, and a tree over n points
// takes fewer than 4n cells (n - 1 inner nodes of two cells at most, and a terminal of c points takes
// (c + 10) / 4 cells at most).
constexpr std::size_t kMaxPoints = std::size_t(1) << 28;
constexpr std::uint32_t kTerminal = 3;

// Midpoint splits halve a box side per level, but clustered data with far outliers, or values one ulp
// apart that cannot be halved, can still make deep chains. Below this depth the tree splits at the
// median instead, so its depth stays about this plus log2(n).
constexpr int kMaxMidpointDepth = 100;
// Median splits halve the count and n <= 2^28, so no path holds more inner nodes than this.
constexpr int kMaxDepth = kMaxMidpointDepth + 32;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Nodes live in a pool of 16-byte cells of four words, and every node begins with its word 0 and the
// bounding box of the points below it (low corner, then high corner): a parent tests its children's
// boxes before it visits them, which prunes on all three axes where the splits of a thin, flat set
// hardly ever cut the thin one.
//   inner node, two cells: word 0 = upper child cell << 2 | split axis, the box, then the radius of the
//     sphere about the box centre that holds every point below (for the line query); the split value is
//     the box centre on the axis; its lower child starts at the next cell.
//   terminal node: word 0 = count << 2 | kTerminal, the box, then the indices of its 1 to 8 points,
//     over as many cells as they need, so that a scan reads them right beside the node.
constexpr std::size_t kBoxWords = 7;    // word 0 and the box
constexpr std::size_t kInnerWords = 8;  // and the radius
constexpr std::size_t kWordsPerCell = 4;

// Halving before adding cannot overflow and equals (min + max) * 0.5 wherever that is finite. The
// build and the line query both take box centres from here, so they agree to the bit.
inline float centreOf(float lo, float hi) {
    return 0.5f * lo + 0.5f * hi;
}

struct NodeRef {
    const std::uint32_t* w;

    bool isTerminal() const { return (w[0] & 3) == kTerminal; }
    int axis() const { return int(w[0] & 3); }
    std::uint32_t upper() const { return w[0] >> 2; }
    float lo(int i) const { return std::bit_cast<float>(w[1 + i]); }
    float hi(int i) const { return std::bit_cast<float>(w[4 + i]); }
    float split() const { return centreOf(lo(axis()), hi(axis())); }
    float radius() const { return std::bit_cast<float>(w[kBoxWords]); }
    int count() const { return int(w[0] >> 2); }
    const std::uint32_t* ids() const { return w + kBoxWords; }
};

using Candidate = std::pair<float, const float*>;  // squared distance, address

inline float dist2(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

inline bool finite3(const float* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

inline bool accepts(const KDtree::CompatFunc* f, const float* q) {
    return !f || (*f)(q);
}

// Largest extent wins; ties go to z over both others and to y over x.
int splitAxis(float dx, float dy, float dz) {
    if (dx > dy && dx > dz) return 0;
    if (dy > dz) return 1;
    return 2;
}

}  // namespace

struct KDtree::Impl {
    const float* base = nullptr;
    std::vector<std::uint32_t> pool;  // node cells in pre-order; empty for a tree over no points
    std::size_t count = 0;            // finite points in the tree
    float boxMin[3] = {0, 0, 0};
    float boxMax[3] = {0, 0, 0};
    float defaultDist = 0.0f;  // half the diagonal of the bounding box of the points

    const float* at(std::uint32_t i) const { return base + 3 * std::size_t(i); }
    float coord(std::uint32_t i, int axis) const { return base[3 * std::size_t(i) + axis]; }

    void boundsOf(const std::uint32_t* a, std::size_t n, float mn[3], float mx[3]) const;
    std::size_t partition(std::uint32_t* a, std::size_t n, int axis, float s) const;
    std::uint32_t build(std::uint32_t* a, std::size_t n, const float mn[3], const float mx[3], int depth);
    NodeRef node(std::uint32_t ci) const { return {pool.data() + kWordsPerCell * std::size_t(ci)}; }

    // The squared bound a query uses for a requested squared distance: the default when asked for
    // (<= 0), and no bound when that default is 0, as for a single point or coincident ones.
    float bound2(float maxdist2) const {
        if (!(maxdist2 <= 0.0f)) return maxdist2;
        float d2 = defaultDist * defaultDist;
        return d2 > 0.0f ? d2 : kInf;
    }

    template <class Search>
    void search(const float* p, Search& s) const;
    template <class Search>
    void scan(NodeRef nd, Search& s) const {
        const std::uint32_t* q = nd.ids();
        for (int i = 0, n = nd.count(); i < n; ++i)
            s.take(at(q[i]));
    }

    const float* nearestToLine(std::uint32_t ni, const float* o, const float* u, float& d2, float& d,
                               const CompatFunc* f, const float* best) const;
};

void KDtree::Impl::boundsOf(const std::uint32_t* a, std::size_t n, float mn[3], float mx[3]) const {
    for (int i = 0; i < 3; ++i)
        mn[i] = mx[i] = coord(a[0], i);
    for (std::size_t j = 1; j < n; ++j) {
        const float* q = at(a[j]);
        for (int i = 0; i < 3; ++i) {
            mn[i] = std::min(mn[i], q[i]);
            mx[i] = std::max(mx[i], q[i]);
        }
    }
}

// Hoare partition about s: the first m points have coordinate <= s, the rest >= s. Both cursors stop
// at values equal to s, so a run of equal coordinates splits near its middle.
std::size_t KDtree::Impl::partition(std::uint32_t* a, std::size_t n, int axis, float s) const {
    std::ptrdiff_t i = 0, j = std::ptrdiff_t(n) - 1;
    for (;;) {
        while (i <= j && coord(a[i], axis) < s)
            ++i;
        while (j > i && coord(a[j], axis) > s)
            --j;
        if (i >= j) break;
        std::swap(a[i], a[j]);
        ++i;
        --j;
    }
    return std::size_t(i);
}

// Builds the node over the n points at a, whose bounding box the caller has computed; each node finds
// its children's boxes, which they store.
std::uint32_t KDtree::Impl::build(std::uint32_t* a, std::size_t n, const float mn[3], const float mx[3],
                                  int depth) {
    const std::size_t at = pool.size();
    const std::uint32_t idx = std::uint32_t(at / kWordsPerCell);
    pool.resize(at + kBoxWords);
    for (int i = 0; i < 3; ++i) {
        pool[at + 1 + i] = std::bit_cast<std::uint32_t>(mn[i]);
        pool[at + 4 + i] = std::bit_cast<std::uint32_t>(mx[i]);
    }
    if (n <= kLeafSize) {
        pool[at] = std::uint32_t(n) << 2 | kTerminal;
        pool.insert(pool.end(), a, a + n);
        pool.resize((pool.size() + kWordsPerCell - 1) / kWordsPerCell * kWordsPerCell);
        return idx;
    }
    double r2 = 0.0;
    float centre[3];
    for (int i = 0; i < 3; ++i) {
        centre[i] = centreOf(mn[i], mx[i]);
        double e = std::max(double(centre[i]) - mn[i], double(mx[i]) - centre[i]);
        r2 += e * e;
    }
    pool.push_back(std::bit_cast<std::uint32_t>(float(std::sqrt(r2) * (1.0 + 1e-6))));
    static_assert(kInnerWords % kWordsPerCell == 0);
    const int axis = splitAxis(mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]);

    std::size_t m = partition(a, n, axis, centre[axis]);
    if (depth >= kMaxMidpointDepth || m == 0 || m == n) {
        m = n / 2;
        std::nth_element(a, a + m, a + n,
                         [&](std::uint32_t x, std::uint32_t y) { return coord(x, axis) < coord(y, axis); });
    }
    float lowMin[3], lowMax[3], highMin[3], highMax[3];
    boundsOf(a, m, lowMin, lowMax);
    boundsOf(a + m, n - m, highMin, highMax);

    build(a, m, lowMin, lowMax, depth + 1);
    const std::uint32_t upper = build(a + m, n - m, highMin, highMax, depth + 1);
    pool[at] = upper << 2 | std::uint32_t(axis);
    return idx;
}

namespace {

// Squared distance from p to a node's box: per axis the gap is a lower bound on |q - p| for every point
// q in the box, rounded no higher, and summed in the same order as a distance it never rounds above one.
// So a node whose gap reaches a bound holds no point within it.
inline float boxGap2(NodeRef nd, const float* p) {
    float g[3];
    for (int i = 0; i < 3; ++i)
        g[i] = std::max({0.0f, nd.lo(i) - p[i], p[i] - nd.hi(i)});
    return g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
}

}  // namespace

// Walks the tree depth first, nearer child first (by the side of the split plane p lies on), and skips
// a child whose box lies at or beyond the search's bound. Farther children wait on a stack with their
// gaps, which are tested again when they come up, as the bound may have shrunk; so the order is that
// of a recursive walk, and each level of the current path holds at most one of them.
template <class Search>
void KDtree::Impl::search(const float* p, Search& s) const {
    struct Pending {
        std::uint32_t node;
        float gap2;
    };
    Pending stack[kMaxDepth];
    int top = 0;
    if (s.skips(boxGap2(node(0), p))) return;
    std::uint32_t ni = 0;
    for (;;) {
        const NodeRef nd = node(ni);
        if (!nd.isTerminal()) {
            const bool lowerFirst = nd.split() - p[nd.axis()] >= 0.0f;
            const std::uint32_t lower = ni + kInnerWords / kWordsPerCell;
            const std::uint32_t nearer = lowerFirst ? lower : nd.upper(),
                                farther = lowerFirst ? nd.upper() : lower;
            const float far2 = boxGap2(node(farther), p);
            if (!s.skips(far2)) stack[top++] = {farther, far2};
            if (!s.skips(boxGap2(node(nearer), p))) {
                ni = nearer;
                continue;
            }
        } else {
            scan(nd, s);
        }
        for (;;) {
            if (top == 0) return;
            const Pending& e = stack[--top];
            if (s.skips(e.gap2)) continue;
            ni = e.node;
            break;
        }
    }
}

namespace {

// Nearest accepted point strictly within a bound that shrinks to each better point; of equally
// distant points the first met stays.
struct NearestSearch {
    const float* p;
    const KDtree::CompatFunc* f;
    float d2;
    const float* best = nullptr;

    bool skips(float g2) const { return g2 >= d2; }
    void take(const float* q) {
        float q2 = dist2(q, p);
        if (q2 < d2 && accepts(f, q)) {
            best = q;
            d2 = q2;
        }
    }
};

// The k nearest accepted points by (squared distance, address), held in a Store. Until it holds k
// nothing is pruned; after that a point equal to the farthest held one still enters when its address
// is lower, so that a cut between equally distant points keeps the lower index wherever it is met.
template <class Store>
struct KNearestSearch {
    const float* p;
    const KDtree::CompatFunc* f;
    Store& held;

    bool skips(float g2) const { return held.full() && g2 > held.worst().first; }
    void take(const float* q) {
        const Candidate c(dist2(q, p), q);
        if (held.full() && !(c < held.worst())) return;
        if (accepts(f, q)) held.add(c);
    }
};

// Few neighbours: an ascending array on the stack, as insertion beats a heap at this size. Left
// uninitialised; only the first n entries are read.
constexpr std::size_t kSmallK = 32;
struct SortedStore {
    std::size_t k, n = 0;
    float d2[kSmallK];
    const float* q[kSmallK];

    explicit SortedStore(std::size_t k) : k(k) {}
    bool full() const { return n == k; }
    Candidate worst() const { return {d2[n - 1], q[n - 1]}; }
    void add(const Candidate& x) {
        std::size_t i = full() ? n - 1 : n++;
        for (; i > 0 && x < Candidate(d2[i - 1], q[i - 1]); --i) {
            d2[i] = d2[i - 1];
            q[i] = q[i - 1];
        }
        d2[i] = x.first;
        q[i] = x.second;
    }
};

// Many neighbours: a max-heap, built once k are held. With k at least the number of points it never
// fills and only collects.
struct HeapStore {
    std::size_t k;
    std::vector<Candidate> h;

    bool full() const { return h.size() == k; }
    const Candidate& worst() const { return h.front(); }
    void add(const Candidate& x) {
        if (!full()) {
            h.push_back(x);
            if (full()) std::make_heap(h.begin(), h.end());
            return;
        }
        std::pop_heap(h.begin(), h.end());
        h.back() = x;
        std::push_heap(h.begin(), h.end());
    }
};

// Every accepted point strictly within a fixed bound.
struct RadiusSearch {
    const float* p;
    const KDtree::CompatFunc* f;
    float d2;
    std::vector<Candidate>& found;

    bool skips(float g2) const { return g2 >= d2; }
    void take(const float* q) {
        float q2 = dist2(q, p);
        if (q2 < d2 && accepts(f, q)) found.emplace_back(q2, q);
    }
};

void writeSorted(std::vector<Candidate>& c, std::vector<const float*>& out) {
    std::sort(c.begin(), c.end());
    out.resize(c.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        out[i] = c[i].second;
}

// Squared distance from q to the line through o along the unit vector u. The cross product keeps its
// precision far along the line, where |w|^2 - (w.u)^2 cancels to noise.
inline float lineDist2(const float* q, const float* o, const float* u) {
    float w0 = q[0] - o[0], w1 = q[1] - o[1], w2 = q[2] - o[2];
    float c0 = w1 * u[2] - w2 * u[1], c1 = w2 * u[0] - w0 * u[2], c2 = w0 * u[1] - w1 * u[0];
    return c0 * c0 + c1 * c1 + c2 * c2;
}

// Whether a node's sphere (about its box centre) lies clearly beyond distance d of the line; in double,
// with a margin for the float rounding of the terminal scan, which grows with the distance along the line.
bool sphereOffLine(NodeRef nd, const float* o, const float* u, float d) {
    const float c[3] = {centreOf(nd.lo(0), nd.hi(0)), centreOf(nd.lo(1), nd.hi(1)),
                        centreOf(nd.lo(2), nd.hi(2))};
    double w[3] = {double(c[0]) - o[0], double(c[1]) - o[1], double(c[2]) - o[2]};
    double x[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]};
    double off = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    double along = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    return off > (double(d) + nd.radius()) * (1.0 + 1e-5) + 1e-6 * along;
}

}  // namespace

// Both children are always tried, nearer to the origin's side first; there is no half-space cut because
// the line crosses the split plane. Nodes whose sphere lies beyond the current bound are skipped.
const float* KDtree::Impl::nearestToLine(std::uint32_t ni, const float* o, const float* u, float& d2,
                                         float& d, const CompatFunc* f, const float* best) const {
    const NodeRef nd = node(ni);
    if (nd.isTerminal()) {
        const std::uint32_t* q = nd.ids();
        for (int i = 0, n = nd.count(); i < n; ++i) {
            const float* x = at(q[i]);
            float e = lineDist2(x, o, u);
            if (e < d2 && accepts(f, x)) {
                best = x;
                d2 = e;
                d = std::sqrt(e);
            }
        }
        return best;
    }
    if (sphereOffLine(nd, o, u, d)) return best;
    const bool lowerFirst = nd.split() > o[nd.axis()];
    const std::uint32_t lower = ni + kInnerWords / kWordsPerCell;
    best = nearestToLine(lowerFirst ? lower : nd.upper(), o, u, d2, d, f, best);
    return nearestToLine(lowerFirst ? nd.upper() : lower, o, u, d2, d, f, best);
}

KDtree::KDtree(const float* points, std::size_t n) : impl_(std::make_unique<Impl>()), base_(points) {
    if (!points || n == 0) return;
    if (n > kMaxPoints) {
        error_printf("KDtree: %zu points are more than the tree can index; the tree is left empty\n", n);
        return;
    }
    // Points with a NaN or infinite coordinate have no meaningful distance and would spoil the boxes,
    // so they are left out: no query ever returns them.
    Impl& t = *impl_;
    t.base = points;
    std::vector<std::uint32_t> order;
    order.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (finite3(points + 3 * i)) order.push_back(std::uint32_t(i));
    if (order.empty()) return;
    t.count = order.size();

    t.boundsOf(order.data(), order.size(), t.boxMin, t.boxMax);
    float dx = t.boxMax[0] - t.boxMin[0], dy = t.boxMax[1] - t.boxMin[1], dz = t.boxMax[2] - t.boxMin[2];
    t.defaultDist = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    t.pool.reserve(order.size() * 5);
    t.build(order.data(), order.size(), t.boxMin, t.boxMax, 0);
    t.pool.shrink_to_fit();
}

// Out of line: Impl is complete only here.
KDtree::~KDtree() = default;

const float* KDtree::nearest_point(const float* p, float maxdist2, const CompatFunc* iscompat) const {
    if (impl_->pool.empty() || !finite3(p)) return nullptr;
    float d2 = impl_->bound2(maxdist2);
    if (std::isnan(d2)) return nullptr;
    NearestSearch s{p, iscompat, d2};
    impl_->search(p, s);
    return s.best;
}

// The hint's distance, one step up, bounds the search from the start: the answer lies strictly within it,
// and every node on the way to the first point met at the least distance (the one nearest_point keeps)
// lies within it too, so the same point is found, only past fewer nodes.
const float* KDtree::nearest_point_near(const float* p, const float* hint, float maxdist2) const {
    if (impl_->pool.empty() || !finite3(p)) return nullptr;
    float d2 = impl_->bound2(maxdist2);
    if (std::isnan(d2)) return nullptr;
    if (hint && finite3(hint)) d2 = std::min(d2, std::nextafter(dist2(hint, p), kInf));
    NearestSearch s{p, nullptr, d2};
    impl_->search(p, s);
    return s.best;
}

int KDtree::nearest_index(const float* p, float maxdist2, const CompatFunc* iscompat) const {
    const float* q = nearest_point(p, maxdist2, iscompat);
    return q ? index_of(q) : -1;
}

const float* KDtree::nearest_to_ray(const float* origin, const float* dir, float maxdist2,
                                    const CompatFunc* iscompat) const {
    if (impl_->pool.empty() || !finite3(origin) || !finite3(dir)) return nullptr;
    // Normalised in double so that very long or very short directions neither overflow nor vanish.
    double len = std::sqrt(double(dir[0]) * dir[0] + double(dir[1]) * dir[1] + double(dir[2]) * dir[2]);
    if (!(len > 0.0)) return nullptr;
    const float u[3] = {float(dir[0] / len), float(dir[1] / len), float(dir[2] / len)};
    float d2 = impl_->bound2(maxdist2);
    if (std::isnan(d2)) return nullptr;
    float d = std::sqrt(d2);
    return impl_->nearestToLine(0, origin, u, d2, d, iscompat, nullptr);
}

void KDtree::k_nearest_points(std::vector<const float*>& knn, int k, const float* p, float maxdist2,
                              const CompatFunc* iscompat) const {
    // The distance argument is kept for callers; the answer is the k nearest however far they are.
    (void)maxdist2;
    knn.clear();
    if (impl_->pool.empty() || !finite3(p) || k == 0 || k < -1) return;
    const std::size_t n = impl_->count;
    const std::size_t limit = k == -1 || std::size_t(k) >= n ? SIZE_MAX : std::size_t(k);
    if (limit <= kSmallK) {
        SortedStore held(limit);
        KNearestSearch<SortedStore> s{p, iscompat, held};
        impl_->search(p, s);
        knn.resize(held.n);
        std::copy(held.q, held.q + held.n, knn.begin());
        return;
    }
    HeapStore held{limit, {}};
    held.h.reserve(std::min(limit, n));
    KNearestSearch<HeapStore> s{p, iscompat, held};
    impl_->search(p, s);
    writeSorted(held.h, knn);
}

void KDtree::points_in_radius(std::vector<const float*>& out, const float* p, float radius,
                              const CompatFunc* iscompat) const {
    out.clear();
    if (impl_->pool.empty() || !finite3(p)) return;
    float d2 = radius <= 0.0f ? impl_->bound2(0.0f) : radius * radius;
    if (std::isnan(d2)) return;
    std::vector<Candidate> found;
    found.reserve(std::min<std::size_t>(impl_->count, 10000));
    RadiusSearch s{p, iscompat, d2, found};
    impl_->search(p, s);
    writeSorted(found, out);
}

}  // namespace meshkernel
