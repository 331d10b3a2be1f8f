// rebuildUndercutModel: the visible part of the model, a curtain of points hung from its edge, and a
// surface rebuilt through both.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "MeshKernel/alignment.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/rt/rtCore.h"
#include "MeshKernel/specialtools.h"
#include "MeshKernel/vertex_lookup.h"

namespace meshkernel {

namespace {

constexpr int kBallPivotingAttempts = 10;
// A ball-pivoted surface is taken only when it runs through this share of the visible part's points at
// least: fronts that stop short leave whole teeth out, and a model without them cannot carry the bands
// painted there. Flat stretches sampled far more sparsely than the rest (a base plate) may stay out.
constexpr double kMinVisibleShare = 0.8;
// The mesher keeps the points where they are: a point is used when a vertex lies on it.
constexpr float kSamePosition2 = 1e-12f;
// The most points either mesher is handed; beyond it the curtain would only exhaust memory.
constexpr double kMaxPoints = double(1 << 28);

// Positions with a normal each, in the order they were made.
struct OrientedPoints {
    std::vector<point> positions;
    std::vector<point> normals;

    void add(const point& p, const point& n) {
        positions.push_back(p);
        normals.push_back(n);
    }
    void append(const OrientedPoints& o) {
        positions.insert(positions.end(), o.positions.begin(), o.positions.end());
        normals.insert(normals.end(), o.normals.begin(), o.normals.end());
    }
    bool empty() const { return positions.empty(); }
};

}  // namespace

std::vector<unsigned char> verticesHiddenAlong(const Mesh& w, const Mesh* model, const point& d) {
    const long nv = long(w.vertices.size());
    // One flag per vertex: a bit list packs 32 vertices into a word that threads would share.
    std::vector<unsigned char> hidden(std::size_t(nv), 0);
    const rtCore rt(model);
#pragma omp parallel
    {
        const std::unique_ptr<rtCore> rays = rt.share();
#pragma omp for schedule(dynamic, 2048)
        for (long v = 0; v < nv; ++v)
            hidden[std::size_t(v)] =
                rays->intersect(w.vertices[std::size_t(v)].data(), d.data(), 1e-6f, 1e30f, true);
    }
    return hidden;
}

void keepVisibleFaces(Mesh* w, const Mesh* model, const point& d) {
    if (!w) return;
    w->fitSelections();
    const std::vector<unsigned char> corners = verticesHiddenAlong(*w, model, d);
    for (std::size_t v = 0; v < corners.size(); ++v)
        w->vertex_selection.set(v, corners[v] != 0);
    for (std::size_t f = 0; f < w->faces.size(); ++f) {
        const Mesh::Face& t = w->faces[f];
        // A face naming a vertex that does not exist goes too: it has no normal to test.
        const bool hidden = !faceInRange(*w, t) || w->vertex_selection[std::size_t(t[0])] ||
                            w->vertex_selection[std::size_t(t[1])] || w->vertex_selection[std::size_t(t[2])];
        w->face_selection.set(f, hidden || dot(w->faceNormal(int(f)), d) < 0.0f);
    }
    erase_faces(w, w->face_selection);
    erase_unused_vertices(w);
    w->clearSelections();
    cleanMesh(w);
}

namespace {

// The border vertices of w in index order, then the points that fill border edges longer than h across
// the x-z plane (two per edge, at a third and two thirds); center is the mean of the border vertices.
OrientedPoints borderFront(Mesh* w, float h, point& center) {
    OrientedPoints front;
    std::vector<int> border;
    dpoint sum;
    for (int v = 0; v < int(w->vertices.size()); ++v) {
        if (!w->is_boundary_vertex(v)) continue;
        border.push_back(v);
        front.add(w->vertices[v], w->normals[v]);
        sum += dpoint(w->vertices[v]);
    }
    // Without a border the centre only shifts every height along the direction alike: any one will do.
    center = border.empty() ? point() : point(sum / double(border.size()));

    OrientedPoints fill;
    std::vector<bool> visited(w->vertices.size(), false);
    for (int b : border) {
        visited[b] = true;
        for (int v : w->vertex_neighbors[b]) {
            if (visited[v] || !w->is_boundary_vertex(v)) continue;
            const point& pb = w->vertices[b];
            const point& pv = w->vertices[v];
            const float dx = pb[0] - pv[0], dz = pb[2] - pv[2];
            if (dx * dx + dz * dz <= h * h) continue;
            const point n = normalized(w->normals[b] + w->normals[v]);
            fill.add(pb + 0.33f * (pv - pb), n);
            fill.add(pb + 0.66f * (pv - pb), n);
        }
    }
    front.append(fill);
    return front;
}

// The median edge length of w's faces; 0 without faces.
float medianEdge(const Mesh& w) {
    std::vector<float> lengths;
    lengths.reserve(3 * w.faces.size());
    for (const Mesh::Face& t : w.faces)
        if (faceInRange(w, t))
            for (int i = 0; i < 3; ++i)
                lengths.push_back(dist(w.vertices[t[i]], w.vertices[t[(i + 1) % 3]]));
    if (lengths.empty()) return 0.0f;
    const auto middle = lengths.begin() + std::ptrdiff_t(lengths.size() / 2);
    std::nth_element(lengths.begin(), middle, lengths.end());
    return *middle;
}

// Points on w's long faces and edges, each with its face's normal. The mesher's ball is sized by the
// spacing of the points around it: it would not reach across a large face, nor along the long sides of
// a fan of thin faces (a crown's tip on a coarse model), and the hole left there would take every band
// painted on it. A face is sampled at its shortest edge, or at the median edge if that is shorter (but
// never below a quarter of it): its edges longer than twice that, and its inside when even its shortest
// edge is; well-shaped faces of a well-sampled surface get no points. Faces with an edge of more than
// eight median edges (a flat base far from the teeth) get none either: they would cost more points than
// the rest of the model holds.
OrientedPoints longFacePoints(const Mesh& w) {
    OrientedPoints extra;
    const float median = medianEdge(w);
    if (!(median > 0.0f)) return extra;
    const auto segments = [](float length, float spacing) {
        return length > 2.0f * spacing ? int(std::min(std::ceil(length / spacing), 1024.0f)) : 1;
    };
    for (const Mesh::Face& t : w.faces) {
        if (!faceInRange(w, t)) continue;
        const point &a = w.vertices[t[0]], &b = w.vertices[t[1]], &c = w.vertices[t[2]];
        const float ab = dist(a, b), bc = dist(b, c), ca = dist(c, a);
        if (std::max({ab, bc, ca}) > 8.0f * median) continue;
        const float spacing = std::max(std::min({median, ab, bc, ca}), 0.25f * median);
        const point n = normalized(cross(b - a, c - a));
        // Each edge once, by the face that runs it from its lower vertex: its two faces never put points
        // on it twice.
        for (int i = 0; i < 3; ++i) {
            const int u = t[i], v = t[(i + 1) % 3];
            if (u > v) continue;
            const int m = segments(dist(w.vertices[u], w.vertices[v]), spacing);
            for (int k = 1; k < m; ++k)
                extra.add(w.vertices[u] + (float(k) / float(m)) * (w.vertices[v] - w.vertices[u]), n);
        }
        // Inside only a face large every way: a thin one is filled from the points on its long sides,
        // and more inside would crowd them where a fan's faces meet.
        const int m = segments(std::min({ab, bc, ca}), spacing);
        for (int i = 1; i < m; ++i)
            for (int j = 1; i + j < m; ++j)
                extra.add(a + (float(i) / float(m)) * (b - a) + (float(j) / float(m)) * (c - a), n);
    }
    return extra;
}

// Layer after layer, each front point one step h further along u, kept while it stays above the model's
// lowest height D and outside the model; stops when a layer keeps nothing or after 2D / h layers.
// The layer bound 2D / h, truncated; 0 when that is below one or not a number.
int curtainLayers(float depth, float h) {
    const double layers = 2.0 * double(depth) / double(h);
    if (!(layers >= 1.0)) return 0;
    return layers >= double(INT_MAX) ? INT_MAX : int(layers);
}

OrientedPoints hangCurtain(OrientedPoints front, const Mesh* model, const KDtree* tree, const point& u,
                           const point& center, float depth, float h) {
    OrientedPoints curtain;
    const int last = curtainLayers(depth, h);
    for (int k = 1; k <= last; ++k) {
        OrientedPoints kept;
        for (std::size_t i = 0; i < front.positions.size(); ++i) {
            const point q = front.positions[i] + h * u;
            if (dot(q - center, u) > depth) continue;
            point c;
            const int v = vertexIndex(*model, closestPointOnMesh(model, tree, q, 0.0f, c));
            if (v < 0 || dot(q - c, model->normals[v]) <= 0.0f) continue;
            kept.add(q, front.normals[i]);
        }
        if (kept.empty()) break;
        curtain.append(kept);
        front = std::move(kept);
    }
    return curtain;
}

// The share of the visible points that are vertices of the surface; 1 without visible points.
double visibleShare(const Mesh& surface, const std::vector<point>& visible) {
    if (visible.empty()) return 1.0;
    const KDtree tree(surface.vertices);
    std::size_t used = 0;
    for (const point& p : visible)
        used += tree.nearest_point(p.data(), kSamePosition2) != nullptr;
    return double(used) / double(visible.size());
}

// Poisson when both paths are given, otherwise ball pivoting, retried in another fixed order up to ten
// times until a surface runs through enough of the visible points: the same model gives the same
// surface on every run.
Mesh* reconstruct(std::unique_ptr<Mesh> points, const std::vector<point>& visible,
                  const std::string& inputPath, const std::string& outputPath) {
    if (!inputPath.empty() && !outputPath.empty())
        return poissonSurfaceFromPoints(points.release(), inputPath, outputPath);
    Mesh* result = nullptr;
    double best = -1.0;
    for (int attempt = 0; attempt < kBallPivotingAttempts && !result; ++attempt) {
        result = ballPivotingSurfaceFromPoints(points.get(), kBallPivotingSeed + std::uint32_t(attempt));
        verbose_printf("\n\nAFT Triangulation %i\n\n", attempt);
        if (!result) continue;
        const double share = visibleShare(*result, visible);
        if (share >= kMinVisibleShare) break;
        best = std::max(best, share);
        delete result;
        result = nullptr;
    }
    if (!result && best >= 0.0)
        error_printf(
            "rebuildUndercutModel: the rebuilt surface runs through only %.1f%% of the visible "
            "points, not the %.0f%% a usable model needs\n",
            100.0 * best, 100.0 * kMinVisibleShare);
    if (result) erase_unused_vertices(result);
    return result;
}

// The unit sum of the normals around vertex v, (1, 0, 0) when they cancel.
point neighbourhoodNormal(const Mesh& m, int v) {
    point sum;
    if (inRange(v, m.vertex_neighbors.size()))
        for (int j : m.vertex_neighbors[v])
            if (inRange(j, m.normals.size())) sum += m.normals[j];
    return normalized(sum);
}

// Turns the result over when it faces against the model where the model is highest along the direction.
void orientLikeModel(Mesh* result, Mesh* model, const KDtree* tree, const point& top) {
    const int onModel = vertexIndex(*model, tree->nearest_point(top.data()));
    const KDtree resultTree(result->vertices);
    const int onResult = vertexIndex(*result, resultTree.nearest_point(top.data()));
    if (onModel < 0 || onResult < 0) return;
    model->need_vertex_neighbors();
    result->need_vertex_neighbors();
    if (dot(neighbourhoodNormal(*model, onModel), neighbourhoodNormal(*result, onResult)) < 0.0f)
        result->flip();
}

bool finiteNonZero(const point& d) {
    return std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2]) && len2(d) > 0.0f;
}

}  // namespace

Mesh* rebuildUndercutModel(Mesh* model, const KDtree* tree, const point& direction,
                           const std::string& inputPlyPath, const std::string& outputPlyPath) {
    if (!model || !tree || model->faces.empty()) {
        error_printf("rebuildUndercutModel: no model with faces, or no tree over it\n");
        return nullptr;
    }
    if (!finiteNonZero(direction)) {
        error_printf("rebuildUndercutModel: the direction is zero or not finite\n");
        return nullptr;
    }
    const float h = 0.75f * model->statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN);
    if (!(h > 0.0f) || !std::isfinite(h)) {
        error_printf("rebuildUndercutModel: the model's edges have no usable length\n");
        return nullptr;
    }
    model->need_vertex_faces();
    // The curtain's inside test reads the model's normals.
    model->need_normals();

    auto work = std::make_unique<Mesh>(*model);
    keepVisibleFaces(work.get(), model, direction);
    // The crumbs of five faces or fewer would hang curtains of their own.
    dropSmallComponents(work.get(), 5);
    if (work->faces.empty()) {
        error_printf("rebuildUndercutModel: no part of the model is visible along the direction\n");
        return nullptr;
    }
    work->need_normals();
    point center;
    const OrientedPoints front = borderFront(work.get(), h, center);
    const OrientedPoints onLongFaces = longFacePoints(*work);

    // From here on only the positions and normals of the visible part count.
    auto points = std::make_unique<Mesh>();
    points->vertices = std::move(work->vertices);
    points->normals = std::move(work->normals);
    work.reset();

    const point u = -direction;
    float depth = -std::numeric_limits<float>::infinity(), lowest = std::numeric_limits<float>::infinity();
    point top;
    for (const point& p : points->vertices) {
        const float s = dot(p - center, u);
        depth = std::max(depth, s);
        if (s < lowest) {
            lowest = s;
            top = p;
        }
    }
    if (double(front.positions.size()) * curtainLayers(depth, h) + double(points->vertices.size()) +
            double(onLongFaces.positions.size()) >
        kMaxPoints) {
        error_printf("rebuildUndercutModel: the curtain would hold too many points\n");
        return nullptr;
    }
    const OrientedPoints curtain = hangCurtain(front, model, tree, u, center, depth, h);
    const std::vector<point> visible = points->vertices;
    verbose_printf("rebuildUndercutModel: %zu visible points, %zu front points, %zu curtain points\n",
                   points->vertices.size(), front.positions.size(), curtain.positions.size());
    points->vertices.insert(points->vertices.end(), onLongFaces.positions.begin(),
                            onLongFaces.positions.end());
    points->normals.insert(points->normals.end(), onLongFaces.normals.begin(), onLongFaces.normals.end());
    points->vertices.insert(points->vertices.end(), curtain.positions.begin(), curtain.positions.end());
    points->normals.insert(points->normals.end(), curtain.normals.begin(), curtain.normals.end());

    Mesh* result = reconstruct(std::move(points), visible, inputPlyPath, outputPlyPath);
    if (!result) {
        error_printf("rebuildUndercutModel: the surface could not be rebuilt\n");
        return nullptr;
    }
    result->need_normals(true);
    orientLikeModel(result, model, tree, top);
    return result;
}

}  // namespace meshkernel
