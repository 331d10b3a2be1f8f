#include "MeshKernel/TriangleBVH.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

namespace {

struct BuildRecord {
    point v[3];
    int face;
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

}  // namespace

struct TriangleBVH::Impl {
    const Mesh* mesh = nullptr;
    std::vector<Node> nodes;
    std::vector<point> faceNormals;
    std::vector<point> edgeNormals[3];  // per face: edges V0-V1, V1-V2, V2-V0
    std::vector<point> vertexNormals;
    Sphere root;
    bool valid = false;

    bool facesUsable() const;
    void build(std::vector<BuildRecord>& records, int b, int e, int k, Sphere& out);
    void computeNormals();
    void search(const point& p, ClosestPointResult& r) const;
};

bool TriangleBVH::Impl::facesUsable() const {
    const long long nv = (long long)mesh->vertices.size();
    for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const int i = mesh->faces[f][k];
            if (i < 0 || i >= nv || !isFinite(mesh->vertices[i])) {
                error_printf("TriangleBVH: face %zu has an invalid vertex index or position\n", f);
                return false;
            }
        }
    }
    return true;
}

void TriangleBVH::Impl::build(std::vector<BuildRecord>& records, int b, int e, int k, Sphere& out) {
    if (e - b == 1) {
        const BuildRecord& r = records[b];
        nodes[k].firstChild = -1;
        nodes[k].secondChild = r.face;
        const point c = (r.v[0] + r.v[1] + r.v[2]) / 3.0f;
        double r2 = 0.0;
        for (const point& v : r.v)
            r2 = std::max(r2, dist2(dpoint(c), dpoint(v)));
        out = {c, std::sqrt(r2)};
        return;
    }

    point sum, lo = records[b].v[0], hi = lo;
    for (int i = b; i < e; ++i) {
        for (const point& v : records[i].v) {
            sum += v;
            lo = lo.min(v);
            hi = hi.max(v);
        }
    }
    const point center = sum / float(3 * (e - b));
    double r2 = 0.0;
    for (int i = b; i < e; ++i)
        for (const point& v : records[i].v)
            r2 = std::max(r2, dist2(dpoint(center), dpoint(v)));
    out = {center, std::sqrt(r2)};

    const point extent = hi - lo;
    int axis = extent[0] >= extent[1] ? 0 : 1;
    if (extent[2] > extent[axis]) axis = 2;
    // Split at the median of the first vertices; only which records fall on each side matters, so a
    // partial sort does what a full one would.
    const int m = (b + e) / 2;
    std::nth_element(
        records.begin() + b, records.begin() + m, records.begin() + e,
        [axis](const BuildRecord& x, const BuildRecord& y) { return x.v[0][axis] < y.v[0][axis]; });

    // A subtree over n records has 2n - 1 nodes, so the depth-first numbering is known in advance and
    // large subtrees can be built concurrently.
    Node& node = nodes[k];
    node.firstChild = k + 1;
    node.secondChild = k + 2 * (m - b);
    if (m - b < 4096) {
        build(records, b, m, node.firstChild, node.first);
        build(records, m, e, node.secondChild, node.second);
        return;
    }
#pragma omp task default(shared)
    build(records, b, m, node.firstChild, node.first);
    build(records, m, e, node.secondChild, node.second);
#pragma omp taskwait
}

void TriangleBVH::Impl::computeNormals() {
    const std::vector<point>& v = mesh->vertices;
    const std::size_t nf = mesh->faces.size();
    const std::uint64_t nv = v.size();
    faceNormals.resize(nf);
    vertexNormals.assign(nv, point());
    std::unordered_map<std::uint64_t, point> edgeSums;
    edgeSums.reserve(nf * 2);
    auto key = [nv](int i, int j) {
        return std::uint64_t(std::min(i, j)) * nv + std::uint64_t(std::max(i, j));
    };

    for (std::size_t f = 0; f < nf; ++f) {
        const Mesh::Face& t = mesh->faces[f];
        const point n = mesh->faceNormal(int(f));
        faceNormals[f] = n;
        for (int c = 0; c < 3; ++c) {
            const point& at = v[t[c]];
            vertexNormals[t[c]] += cornerAngle(at, v[t[(c + 1) % 3]], v[t[(c + 2) % 3]]) * n;
        }
        edgeSums[key(t[0], t[1])] += n;
        edgeSums[key(t[1], t[2])] += n;
        edgeSums[key(t[0], t[2])] += n;
    }
    for (point& n : vertexNormals)
        normalize(n);
    for (auto& e : edgeNormals)
        e.resize(nf);
    for (std::size_t f = 0; f < nf; ++f) {
        const Mesh::Face& t = mesh->faces[f];
        edgeNormals[0][f] = normalized(edgeSums[key(t[0], t[1])]);
        edgeNormals[1][f] = normalized(edgeSums[key(t[1], t[2])]);
        edgeNormals[2][f] = normalized(edgeSums[key(t[2], t[0])]);
    }
}

void TriangleBVH::Impl::search(const point& p, ClosestPointResult& r) const {
    // The tree is balanced (median splits), so its depth stays below 32 and so does this stack.
    struct Pending {
        int node;
        double bound;
    };
    Pending stack[64];
    int top = 0;
    stack[top++] = {0, -std::numeric_limits<double>::infinity()};
    double best2 = std::numeric_limits<double>::infinity();
    while (top > 0) {
        const Pending next = stack[--top];
        if (!(next.bound < r.distance)) continue;
        const Node& node = nodes[next.node];
        if (node.firstChild < 0) {
            const Mesh::Face& t = mesh->faces[node.secondChild];
            const TriangleHit h =
                closestOnTriangle(mesh->vertices[t[0]], mesh->vertices[t[1]], mesh->vertices[t[2]], p);
            const double d2 = dist2(dpoint(p), dpoint(h.q));
            if (d2 < best2) {
                best2 = d2;
                r.distance = std::sqrt(d2);
                r.closestPoint = h.q;
                r.weights = h.w;
                r.feature = h.feature;
                r.face = node.secondChild;
            }
            continue;
        }
        // Node fetches dominate the search; start both children's early.
        __builtin_prefetch(&nodes[node.firstChild]);
        __builtin_prefetch(&nodes[node.secondChild]);
        const double dA = double(len(p - node.first.center)) - node.first.radius;
        const double dB = double(len(p - node.second.center)) - node.second.radius;
        // The nearer child is pushed last so that it is searched first; the second child wins a tie.
        if (dB <= dA) {
            stack[top++] = {node.firstChild, dA};
            stack[top++] = {node.secondChild, dB};
        } else {
            stack[top++] = {node.secondChild, dB};
            stack[top++] = {node.firstChild, dA};
        }
    }
}

TriangleBVH::TriangleBVH(const Mesh* mesh) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.mesh = mesh;
    if (!mesh || mesh->faces.empty() || !s.facesUsable()) return;

    const int nf = int(mesh->faces.size());
    std::vector<BuildRecord> records(nf);
    for (int f = 0; f < nf; ++f) {
        const Mesh::Face& t = mesh->faces[f];
        records[f] = {{mesh->vertices[t[0]], mesh->vertices[t[1]], mesh->vertices[t[2]]}, f};
    }
    s.nodes.resize(2 * std::size_t(nf) - 1);
    // Small meshes do not repay starting a thread team.
#pragma omp parallel if (nf > 8192)
#pragma omp single
    s.build(records, 0, nf, 0, s.root);
    s.computeNormals();
    s.valid = true;
}

TriangleBVH::~TriangleBVH() = default;

TriangleBVH::ClosestPointResult TriangleBVH::closestPoint(const point& p) const {
    const Impl& s = *impl_;
    ClosestPointResult r;
    r.distance = std::numeric_limits<double>::max();
    r.found = s.valid;
    if (!s.valid) return r;

    s.search(p, r);
    // Only a query point with non-finite coordinates reaches no face.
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
