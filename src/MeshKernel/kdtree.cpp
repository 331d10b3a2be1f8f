#include "kdtree.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "messages.h"

namespace meshkernel {
namespace {

constexpr std::size_t kLeafSize = 8;

// Midpoint splits halve a box side per level, but clustered data with far outliers, or values one ulp
// apart that cannot be halved, can still make deep chains. Below this depth the tree splits at the
// median instead, so its depth stays about this plus log2(n).
constexpr int kMaxMidpointDepth = 100;

// The sphere tests skip a node only when it lies clearly outside the search ball, so that float rounding
// never loses a point that the scan of its terminal node would have accepted.
constexpr float kSphereSlack = 1.0f + 1e-5f;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Terminal nodes have count 1..8 and list their points at pts[link]; inner nodes have count 0, their
// lower child right after them and their upper child at link. lowMax and highMin are the extreme split
// coordinates of the lower and the upper child; they give a tighter distance bound than the split plane.
struct Node {
    float centre[3];
    float radius;  // of a sphere about centre that holds every point below, rounded outwards
    float lowMax;
    float highMin;
    std::uint32_t link;
    std::uint16_t count;
    std::uint16_t axis;
};

using Candidate = std::pair<float, const float*>;  // squared distance, address

inline float dist2(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

inline float len2(const float* g) {
    return g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
}

inline bool finite3(const float* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

inline bool accepts(const KDtree::CompatFunc* f, const float* q) {
    return !f || (*f)(q);
}

void boundsOf(const float* const* a, std::size_t n, float mn[3], float mx[3]) {
    for (int i = 0; i < 3; ++i)
        mn[i] = mx[i] = a[0][i];
    for (std::size_t j = 1; j < n; ++j)
        for (int i = 0; i < 3; ++i) {
            float c = a[j][i];
            if (c < mn[i]) mn[i] = c;
            if (c > mx[i]) mx[i] = c;
        }
}

// Largest extent wins; ties go to z over both others and to y over x.
int splitAxis(float dx, float dy, float dz) {
    if (dx > dy && dx > dz) return 0;
    if (dy > dz) return 1;
    return 2;
}

// Hoare partition about s: the first m addresses have coordinate <= s, the rest >= s. Both cursors
// stop at values equal to s, so a run of equal coordinates splits near its middle.
std::size_t partition(const float** a, std::size_t n, int axis, float s) {
    std::ptrdiff_t i = 0, j = std::ptrdiff_t(n) - 1;
    for (;;) {
        while (i <= j && a[i][axis] < s)
            ++i;
        while (j > i && a[j][axis] > s)
            --j;
        if (i >= j) break;
        std::swap(a[i], a[j]);
        ++i;
        --j;
    }
    return std::size_t(i);
}

}  // namespace

struct KDtree::Impl {
    std::vector<Node> nodes;        // pre-order; empty for a tree over no points
    std::vector<const float*> pts;  // the finite points in the order the build left them
    float boxMin[3] = {0, 0, 0};
    float boxMax[3] = {0, 0, 0};
    float defaultDist = 0.0f;  // half the diagonal of the bounding box of the points

    std::uint32_t build(const float** a, std::size_t n, int depth);

    // The squared bound a query uses for a requested squared distance: the default when asked for
    // (<= 0), and no bound when that default is 0, as for a single point or coincident ones.
    float bound2(float maxdist2) const {
        if (!(maxdist2 <= 0.0f)) return maxdist2;
        float d2 = defaultDist * defaultDist;
        return d2 > 0.0f ? d2 : kInf;
    }

    // Initial per-axis gaps between p and the bounding box of all points.
    void boxGaps(const float* p, float g[3]) const {
        for (int i = 0; i < 3; ++i)
            g[i] = std::max({0.0f, boxMin[i] - p[i], p[i] - boxMax[i]});
    }

    template <class Search>
    void descend(std::uint32_t ni, const float* p, float g[3], Search& s) const;
    template <class Search>
    void search(const float* p, Search& s) const;
    const float* nearestToLine(std::uint32_t ni, const float* o, const float* u, float& d2, float& d,
                               const CompatFunc* f, const float* best) const;
};

std::uint32_t KDtree::Impl::build(const float** a, std::size_t n, int depth) {
    std::uint32_t idx = std::uint32_t(nodes.size());
    nodes.emplace_back();
    if (n <= kLeafSize) {
        nodes[idx].count = std::uint16_t(n);
        nodes[idx].link = std::uint32_t(a - pts.data());
        return idx;
    }
    float mn[3], mx[3];
    boundsOf(a, n, mn, mx);
    Node nd{};
    double r2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        // Halving before adding cannot overflow and equals (min + max) * 0.5 wherever that is finite.
        nd.centre[i] = 0.5f * mn[i] + 0.5f * mx[i];
        double e = std::max(double(nd.centre[i]) - mn[i], double(mx[i]) - nd.centre[i]);
        r2 += e * e;
    }
    nd.radius = float(std::sqrt(r2) * (1.0 + 1e-6));
    int axis = splitAxis(mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]);
    nd.axis = std::uint16_t(axis);

    std::size_t m = partition(a, n, axis, nd.centre[axis]);
    if (depth >= kMaxMidpointDepth || m == 0 || m == n) {
        m = n / 2;
        std::nth_element(a, a + m, a + n,
                         [axis](const float* x, const float* y) { return x[axis] < y[axis]; });
    }
    nd.lowMax = a[0][axis];
    for (std::size_t j = 1; j < m; ++j)
        nd.lowMax = std::max(nd.lowMax, a[j][axis]);
    nd.highMin = a[m][axis];
    for (std::size_t j = m + 1; j < n; ++j)
        nd.highMin = std::min(nd.highMin, a[j][axis]);
    nodes[idx] = nd;

    build(a, m, depth + 1);
    std::uint32_t upper = build(a + m, n - m, depth + 1);
    nodes[idx].link = upper;
    return idx;
}

// Visits the nearer child first (by the side of the split plane p lies on) and skips what the search's
// bound rules out: nodes whose sphere lies outside it, children whose box gap already reaches it. The
// gaps g[] are lower bounds, per axis, on |q - p| for every point q of the current node.
template <class Search>
void KDtree::Impl::descend(std::uint32_t ni, const float* p, float g[3], Search& s) const {
    const Node& nd = nodes[ni];
    if (nd.count) {
        s.scan(&pts[nd.link], nd.count);
        return;
    }
    if (s.skipsSphere(dist2(nd.centre, p), nd.radius)) return;
    const int ax = nd.axis;
    const float lowGap = std::max(g[ax], p[ax] - nd.lowMax);
    const float highGap = std::max(g[ax], nd.highMin - p[ax]);
    const float saved = g[ax];
    const bool lowerFirst = nd.centre[ax] - p[ax] >= 0.0f;
    const std::uint32_t first = lowerFirst ? ni + 1 : nd.link, second = lowerFirst ? nd.link : ni + 1;
    g[ax] = lowerFirst ? lowGap : highGap;
    if (!s.skipsGap(len2(g))) descend(first, p, g, s);
    g[ax] = lowerFirst ? highGap : lowGap;
    if (!s.skipsGap(len2(g))) descend(second, p, g, s);
    g[ax] = saved;
}

template <class Search>
void KDtree::Impl::search(const float* p, Search& s) const {
    float g[3];
    boxGaps(p, g);
    if (!s.skipsGap(len2(g))) descend(0, p, g, s);
}

namespace {

// A search ball of radius d about the query (d2 = d * d, the value points are compared with); only
// points strictly inside count.
struct Ball {
    float d2, d;

    bool skipsSphere(float c2, float r) const {
        float s = d + r;
        return c2 > s * s * kSphereSlack;
    }
    bool skipsGap(float g2) const { return g2 >= d2; }
};

// Nearest accepted point strictly within the ball, which shrinks to each better point; of equally
// distant points the first met stays.
struct NearestSearch : Ball {
    const float* p;
    const KDtree::CompatFunc* f;
    const float* best = nullptr;

    void scan(const float* const* q, int n) {
        for (int i = 0; i < n; ++i) {
            float q2 = dist2(q[i], p);
            if (q2 < d2 && accepts(f, q[i])) {
                best = q[i];
                d2 = q2;
                d = std::sqrt(q2);
            }
        }
    }
};

// The k nearest accepted points by (squared distance, address), in a max-heap. Until it holds k
// nothing is pruned; after that a point equal to the farthest held one still enters when its address
// is lower, so that a cut between equally distant points keeps the lower index wherever it is met.
struct KNearestSearch {
    const float* p;
    const KDtree::CompatFunc* f;
    std::size_t k;  // SIZE_MAX for no limit
    std::vector<Candidate>& heap;
    bool full = false;
    float top2 = kInf, top = kInf;

    bool skipsSphere(float c2, float r) const {
        if (!full) return false;
        float s = top + r;
        return c2 > s * s * kSphereSlack;
    }
    bool skipsGap(float g2) const { return full && g2 > top2; }
    void scan(const float* const* q, int n) {
        for (int i = 0; i < n; ++i) {
            float q2 = dist2(q[i], p);
            if (full && !(Candidate(q2, q[i]) < heap.front())) continue;
            if (!accepts(f, q[i])) continue;
            heap.emplace_back(q2, q[i]);
            std::push_heap(heap.begin(), heap.end());
            if (heap.size() > k) {
                std::pop_heap(heap.begin(), heap.end());
                heap.pop_back();
            }
            if (heap.size() == k) {
                full = true;
                top2 = heap.front().first;
                top = std::sqrt(top2);
            }
        }
    }
};

// Every accepted point strictly within a fixed ball.
struct RadiusSearch : Ball {
    const float* p;
    const KDtree::CompatFunc* f;
    std::vector<Candidate>& found;

    void scan(const float* const* q, int n) {
        for (int i = 0; i < n; ++i) {
            float q2 = dist2(q[i], p);
            if (q2 < d2 && accepts(f, q[i])) found.emplace_back(q2, q[i]);
        }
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

// Whether a sphere lies clearly beyond distance d of the line; in double, with a margin for the float
// rounding of the terminal scan, which grows with the distance along the line.
bool sphereOffLine(const float* c, float r, const float* o, const float* u, float d) {
    double w[3] = {double(c[0]) - o[0], double(c[1]) - o[1], double(c[2]) - o[2]};
    double x[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]};
    double off = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    double along = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    return off > (double(d) + r) * kSphereSlack + 1e-6 * along;
}

}  // namespace

// Both children are always tried, nearer to the origin's side first; there is no half-space cut because
// the line crosses the split plane.
const float* KDtree::Impl::nearestToLine(std::uint32_t ni, const float* o, const float* u, float& d2,
                                         float& d, const CompatFunc* f, const float* best) const {
    const Node& nd = nodes[ni];
    if (nd.count) {
        const float* const* q = &pts[nd.link];
        for (int i = 0; i < nd.count; ++i) {
            float e = lineDist2(q[i], o, u);
            if (e < d2 && accepts(f, q[i])) {
                best = q[i];
                d2 = e;
                d = std::sqrt(e);
            }
        }
        return best;
    }
    if (sphereOffLine(nd.centre, nd.radius, o, u, d)) return best;
    const bool lowerFirst = nd.centre[nd.axis] > o[nd.axis];
    best = nearestToLine(lowerFirst ? ni + 1 : nd.link, o, u, d2, d, f, best);
    return nearestToLine(lowerFirst ? nd.link : ni + 1, o, u, d2, d, f, best);
}

KDtree::KDtree(const float* points, std::size_t n) : impl_(new Impl), base_(points) {
    if (!points || n == 0) return;
    // Indices are returned as int; a larger array cannot be answered for.
    if (n > std::size_t(INT_MAX)) {
        error_printf("KDtree: %zu points are more than an index can address; the tree is left empty\n", n);
        return;
    }
    // Points with a NaN or infinite coordinate have no meaningful distance and would spoil the boxes,
    // so they are left out: no query ever returns them.
    std::vector<const float*>& a = impl_->pts;
    a.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (finite3(points + 3 * i)) a.push_back(points + 3 * i);
    if (a.empty()) return;

    boundsOf(a.data(), a.size(), impl_->boxMin, impl_->boxMax);
    float dx = impl_->boxMax[0] - impl_->boxMin[0], dy = impl_->boxMax[1] - impl_->boxMin[1],
          dz = impl_->boxMax[2] - impl_->boxMin[2];
    impl_->defaultDist = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    impl_->nodes.reserve(a.size() / 2 + 1);
    impl_->build(a.data(), a.size(), 0);
}

KDtree::~KDtree() {
    delete impl_;
}

const float* KDtree::nearest_point(const float* p, float maxdist2, const CompatFunc* iscompat) const {
    if (impl_->nodes.empty() || !finite3(p)) return nullptr;
    float d2 = impl_->bound2(maxdist2);
    if (std::isnan(d2)) return nullptr;
    NearestSearch s{{d2, std::sqrt(d2)}, p, iscompat};
    impl_->search(p, s);
    return s.best;
}

int KDtree::nearest_index(const float* p, float maxdist2, const CompatFunc* iscompat) const {
    const float* q = nearest_point(p, maxdist2, iscompat);
    return q ? index_of(q) : -1;
}

const float* KDtree::nearest_to_ray(const float* origin, const float* dir, float maxdist2,
                                    const CompatFunc* iscompat) const {
    if (impl_->nodes.empty() || !finite3(origin) || !finite3(dir)) return nullptr;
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
    if (impl_->nodes.empty() || !finite3(p) || k == 0 || k < -1) return;
    const std::size_t n = impl_->pts.size();
    const std::size_t limit = k == -1 ? SIZE_MAX : std::size_t(k);
    std::vector<Candidate> heap;
    heap.reserve(std::min(limit, n) + 1);
    KNearestSearch s{p, iscompat, limit, heap};
    impl_->search(p, s);
    writeSorted(heap, knn);
}

void KDtree::points_in_radius(std::vector<const float*>& out, const float* p, float radius,
                              const CompatFunc* iscompat) const {
    out.clear();
    if (impl_->nodes.empty() || !finite3(p)) return;
    float d2 = radius <= 0.0f ? impl_->bound2(0.0f) : radius * radius;
    if (std::isnan(d2)) return;
    std::vector<Candidate> found;
    found.reserve(std::min<std::size_t>(impl_->pts.size(), 10000));
    RadiusSearch s{{d2, std::sqrt(d2)}, p, iscompat, found};
    impl_->search(p, s);
    writeSorted(found, out);
}

}  // namespace meshkernel
