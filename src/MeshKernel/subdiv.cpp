#include "MeshKernel/subdiv.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/shape_caches.h"

namespace meshkernel {
namespace {

using Face = Mesh::Face;

enum Scheme { kMidpoint = 0, kLoop1 = 1, kLoop2 = 2, kLoop3 = 3, kButterfly = 4, kModifiedButterfly = 5 };

// The angles of the weight formulas are single precision throughout, with this value of 2 pi.
constexpr float kTwoPi = 6.2831855f;
constexpr std::size_t kRegularValence = 6;

int cornerOf(const Face& f, int v) {
    return f[0] == v ? 0 : f[1] == v ? 1 : f[2] == v ? 2 : -1;
}

// Extraordinary stencil weight j of a vertex of valence n; callers have checked that a stencil exists.
float loopStencilWeight(int n, int j) {
    static const float w4[] = {0.3828125f, 0.125f, 0.0078125f, 0.125f};
    static const float w5[] = {0.394528806f, 0.121526703f, 0.0107472902f, 0.0107472902f, 0.121526703f};
    if (n == 4) return w4[j];
    if (n == 5) return w5[j];
    const float g = 0.375f + 0.25f * std::cos(kTwoPi / float(n));
    const float c = std::cos(kTwoPi * float(j) / float(n));
    const float t = c + 1.0f / g - 1.5f;
    return t * t * (c + 1.0f) * 2.0f * g * g * g / ((1.0f - g) * float(n));
}

float butterflyStencilWeight(int n, int j) {
    static const float w3[] = {5.0f / 12.0f, -1.0f / 12.0f, -1.0f / 12.0f};
    static const float w4[] = {0.375f, 0.0f, -0.125f, 0.0f};
    static const float w5[] = {0.35f, 0.0309017003f, -0.0809016973f, -0.0809016973f, 0.0309017003f};
    if (n == 3) return w3[j];
    if (n == 4) return w4[j];
    if (n == 5) return w5[j];
    const float c = std::cos(kTwoPi * float(j) / float(n));
    return (c * c + c - 0.25f) / float(n);
}

// Self weight of an old vertex with k interior edges under the Loop schemes.
float loopSelfWeight(int scheme, int k) {
    static const float tables[3][4] = {{0.3438f, 0.4625f, 0.5625f, 0.625f},
                                       {0.4375f, 0.515625f, 0.5795339f, 0.625f},
                                       {0.4375f, 0.5f, 0.545466f, 0.625f}};
    if (k >= 3 && k <= 6) return tables[scheme - kLoop1][k - 3];
    const float m = 0.375f + 0.25f * std::cos(kTwoPi / float(k));
    if (scheme == kLoop1) return 0.625f;
    if (scheme == kLoop2) return 0.375f + m * m;
    return m * m + 1.0f - m * ((5.0f * m - 8.0f) * m + 4.0f) / (2.0f * (1.0f - m));
}

class Subdivider {
public:
    Subdivider(Mesh& mesh, int scheme)
        : m_(mesh), scheme_(scheme), nv_(int(mesh.vertices.size())), nf_(int(mesh.faces.size())) {}

    void run() {
        slots_.assign(std::size_t(nf_), Face(-1, -1, -1));
        m_.vertices.reserve(4 * std::size_t(nv_));
        if (hasColors_) m_.colors.reserve(4 * std::size_t(nv_));
        if (hasConfidences_) m_.confidences.reserve(4 * std::size_t(nv_));
        addEdgeVertices();
        if (scheme_ >= kLoop1 && scheme_ <= kLoop3) moveOldVertices();
        std::vector<std::vector<int>>().swap(m_.vertex_faces);
        std::vector<Face>().swap(m_.across_edge);
        splitFaces();
    }

private:
    const point& p(int v) const { return m_.vertices[v]; }
    const Face& face(int f) const { return m_.faces[f]; }

    // The face across edge i of f, or -1; entries that name no face count as borders.
    int across(int f, int i) const {
        const int u = m_.across_edge[f][i];
        return inRange(u, std::size_t(nf_)) ? u : -1;
    }

    std::size_t valence(int v) const { return m_.vertex_faces[v].size(); }
    bool regular(int v) const { return valence(v) == kRegularValence; }

    // The slot of u for the edge m-o seen from the other side (o then m), or -1. Matching by the ends,
    // not only by the face, keeps two faces that share more than one edge from sharing one edge vertex.
    int slotOfEdge(int u, int m, int o) const {
        const Face& fu = face(u);
        for (int j = 0; j < 3; ++j)
            if (fu[(j + 1) % 3] == o && fu[(j + 2) % 3] == m) return j;
        return -1;
    }

    void addEdgeVertices() {
        for (int d = 0; d < nf_; ++d)
            for (int i = 0; i < 3; ++i) {
                if (slots_[d][i] >= 0) continue;
                const int m = face(d)[(i + 1) % 3], o = face(d)[(i + 2) % 3];
                int u = across(d, i);
                const int ju = u >= 0 ? slotOfEdge(u, m, o) : -1;
                if (ju < 0) u = -1;
                const bool linked = u >= 0 && across(u, ju) == d;
                if (linked && slots_[u][ju] >= 0) {
                    slots_[d][i] = slots_[u][ju];
                    continue;
                }
                const point q = u >= 0 ? interiorPoint(d, i, u, ju) : boundaryPoint(m, o);
                const int index = int(m_.vertices.size());
                m_.vertices.push_back(q);
                slots_[d][i] = index;
                if (linked) slots_[u][ju] = index;
                if (hasColors_) m_.colors.push_back((m_.colors[m] + m_.colors[o]) * 0.5f);
                if (hasConfidences_) m_.confidences.push_back((m_.confidences[m] + m_.confidences[o]) * 0.5f);
            }
    }

    point midpoint(int m, int o) const { return (p(m) + p(o)) * 0.5f; }

    point boundaryPoint(int m, int o) const {
        if (scheme_ == kButterfly || scheme_ == kModifiedButterfly)
            return 1.5f * midpoint(m, o) - 0.25f * (borderMean(m) + borderMean(o));
        return midpoint(m, o);
    }

    // The mean of both ends of every border edge of every face around v: the four-point rule's
    // neighbours along the boundary.
    point borderMean(int v) const {
        point sum;
        int count = 0;
        for (int f : m_.vertex_faces[v]) {
            if (!inRange(f, std::size_t(nf_))) continue;
            for (int i = 0; i < 3; ++i) {
                if (across(f, i) >= 0) continue;
                sum += p(face(f)[(i + 1) % 3]) + p(face(f)[(i + 2) % 3]);
                count += 2;
            }
        }
        return count > 0 ? sum / float(count) : p(v);
    }

    // Edge i of face d, with u across it holding the edge in its slot ju.
    point interiorPoint(int d, int i, int u, int ju) const {
        const int m = face(d)[(i + 1) % 3], o = face(d)[(i + 2) % 3];
        const int b = face(d)[i], e = face(u)[ju];
        switch (scheme_) {
            case kMidpoint:
                return midpoint(m, o);
            case kLoop1:
            case kLoop2:
                return loopRule(m, o, b, e);
            case kLoop3:
                return nearIrregular(d, u, m, o, loopRule(m, o, b, e), false);
            case kButterfly:
                return butterflyRule(d, u, m, o, b, e);
            default:
                return nearIrregular(d, u, m, o, butterflyRule(d, u, m, o, b, e), true);
        }
    }

    point loopRule(int m, int o, int b, int e) const {
        return (p(b) + p(e)) * 0.125f + (p(m) + p(o)) * 0.375f;
    }

    point butterflyRule(int d, int u, int m, int o, int b, int e) const {
        const point wings = wing(u, o) + wing(u, m) + wing(d, o) + wing(d, m);
        return (p(m) + p(o)) * 0.5f + (p(b) + p(e)) * 0.125f - 0.0625f * wings;
    }

    // The far corner of the face across the edge of f opposite its corner x; without such a face,
    // x reflected over that edge.
    point wing(int f, int x) const {
        const int k = cornerOf(face(f), x);
        const int y = face(f)[(k + 1) % 3], z = face(f)[(k + 2) % 3];
        const int g = across(f, k);
        if (g >= 0)
            for (int c : {face(g)[0], face(g)[1], face(g)[2]})
                if (c != y && c != z) return p(c);
        return p(y) + p(z) - p(x);
    }

    // The edge point of schemes 3 and 5: the regular rule between two regular ends, otherwise the
    // extraordinary stencil of the irregular end, or the mean of both ends' stencils.
    point nearIrregular(int d, int u, int m, int o, const point& regularRule, bool butterfly) const {
        const bool mRegular = regular(m), oRegular = regular(o);
        if (mRegular && oRegular) return regularRule;
        const point sm = mRegular ? point() : stencil(m, d, regularRule, butterfly);
        const point so = oRegular ? point() : stencil(o, u, regularRule, butterfly);
        if (mRegular) return so;
        if (oRegular) return sm;
        return (sm + so) * 0.5f;
    }

    // The extraordinary stencil of vertex c for the edge that follows c in face `start`, walking the
    // faces around c; a border, a face without c or a walk that does not close after valence(c)
    // faces gives the fallback.
    point stencil(int c, int start, const point& fallback, bool butterfly) const {
        const int n = int(valence(c));
        if (n <= (butterfly ? 2 : 3)) return fallback;
        point sum;
        float weights = 0.0f;
        int f = start;
        for (int j = 0; j < n; ++j) {
            if (f < 0) return fallback;
            const int k = cornerOf(face(f), c);
            if (k < 0) return fallback;
            const float w = butterfly ? butterflyStencilWeight(n, j) : loopStencilWeight(n, j);
            sum += w * p(face(f)[(k + 1) % 3]);
            weights += w;
            // The next face lies across the edge from c to the corner before it.
            f = across(f, (k + 1) % 3);
        }
        if (f != start) return fallback;
        return (1.0f - weights) * p(c) + sum;
    }

    void moveOldVertices() {
        const std::vector<point> old(m_.vertices.begin(), m_.vertices.begin() + nv_);
#pragma omp parallel for schedule(static)
        for (int v = 0; v < nv_; ++v) {
            point borderSum, interiorSum;
            int borderCount = 0, interiorCount = 0;
            for (int f : m_.vertex_faces[v]) {
                if (!inRange(f, std::size_t(nf_))) continue;
                const int k = cornerOf(face(f), v);
                if (k < 0) continue;
                // The edge to the next corner lies opposite the corner after it, and the other way round.
                const int next = face(f)[(k + 1) % 3], prev = face(f)[(k + 2) % 3];
                for (const auto& [nb, edge] : {std::pair{next, (k + 2) % 3}, std::pair{prev, (k + 1) % 3}}) {
                    if (across(f, edge) < 0) {
                        borderSum += old[nb];
                        ++borderCount;
                    } else {
                        interiorSum += old[nb];
                        ++interiorCount;
                    }
                }
            }
            if (borderCount == 0 && interiorCount == 0) continue;
            float self = 0.75f;
            point mean;
            if (borderCount > 0) {
                mean = borderSum / float(borderCount);
            } else {
                // Every interior edge is met from both of its faces, so the valence is half the count
                // (at least 1: each face gives two).
                self = loopSelfWeight(scheme_, interiorCount / 2);
                mean = interiorSum / float(interiorCount);
            }
            m_.vertices[v] = self * old[v] + (1.0f - self) * mean;
        }
    }

    void splitFaces() {
        m_.faces.reserve(4 * std::size_t(nf_));
        for (int j = 0; j < nf_; ++j) {
            const Face f = m_.faces[j];
            const Face e = slots_[j];
            m_.faces.push_back(Face(f[0], e[2], e[1]));
            m_.faces.push_back(Face(f[1], e[0], e[2]));
            m_.faces.push_back(Face(f[2], e[1], e[0]));
            m_.faces[j] = e;
        }
    }

    Mesh& m_;
    const int scheme_;
    const int nv_;
    const int nf_;
    const bool hasColors_ = !m_.colors.empty() && m_.colors.size() == m_.vertices.size();
    const bool hasConfidences_ = !m_.confidences.empty() && m_.confidences.size() == m_.vertices.size();
    std::vector<Face> slots_;  // the edge-vertex table: slot i of a face for its edge opposite corner i
};

bool facesFit(const Mesh& m) {
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        if (!faceInRange(m, m.faces[f])) {
            error_printf("subdiv: face %zu names a vertex the mesh does not have; mesh left unchanged\n", f);
            return false;
        }
    // Every new vertex and face needs an int index.
    const long long newVertices = (long long)m.vertices.size() + 3LL * (long long)m.faces.size();
    if (newVertices > INT_MAX || 4LL * (long long)m.faces.size() > INT_MAX) {
        error_printf("subdiv: %zu faces are more than a subdivided mesh can index; mesh left unchanged\n",
                     m.faces.size());
        return false;
    }
    return true;
}

// Everything computed from the old faces or positions; need_ operations would trust it.
void dropDerived(Mesh& m) {
    std::vector<std::vector<int>>().swap(m.vertex_neighbors);
    m.normals.clear();
    dropShapeCaches(m);
    m.flags.clear();
    m.tristrips.clear();
    m.range_grid.clear();
    m.range_grid_cols = -1;
    m.range_grid_rows = -1;
    m.edges.clear();
    m.bounding_box.valid = false;
    m.bounding_sphere.valid = false;
}

}  // namespace

void subdiv(Mesh* mesh, int scheme) {
    if (!mesh) return;
    Mesh& m = *mesh;
    if (scheme < kMidpoint || scheme > kModifiedButterfly) {
        error_printf("subdiv: unknown scheme %d; mesh left unchanged\n", scheme);
        return;
    }
    // The strips are dropped below with the other derived data; a mesh held only as strips keeps its
    // surface as faces, and maps left from earlier faces would not describe them.
    if (m.faces.empty() && !m.tristrips.empty()) {
        m.unpackTriangleStrips();
        m.clear_connectivity();
    }
    if (!facesFit(m)) return;

    dropDerived(m);
    // A map of another face count is left from other faces and cannot be read.
    if (m.across_edge.size() != m.faces.size()) m.across_edge.clear();
    m.need_vertex_faces(false);
    m.need_across_edge(false);
    verbose_printf("Subdividing mesh... ");
    if (!m.faces.empty()) Subdivider(m, scheme).run();
    std::vector<std::vector<int>>().swap(m.vertex_faces);
    std::vector<Face>().swap(m.across_edge);
    verbose_printf("Done.\n");
}

int subdivideToEdgeLength(Mesh* mesh, float meanEdge, std::size_t maxFaces) {
    if (!mesh) return 0;
    int levels = 0;
    // Edges that stop getting shorter (a mesh whose faces the level cannot split) end the loop, as does a
    // level that would pass the face cap: a coarse or huge model must not subdivide without end.
    float previous = std::numeric_limits<float>::infinity();
    while (!mesh->faces.empty() && mesh->faces.size() <= maxFaces / 4) {
        const float mean = mesh->statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN);
        if (!(mean > meanEdge) || !std::isfinite(mean) || !(mean < previous)) break;
        previous = mean;
        const std::size_t before = mesh->faces.size();
        subdiv(mesh, kMidpoint);
        // A mesh the level refuses (a face naming a missing vertex) is left as it was.
        if (mesh->faces.size() == before) break;
        ++levels;
    }
    return levels;
}

}  // namespace meshkernel
