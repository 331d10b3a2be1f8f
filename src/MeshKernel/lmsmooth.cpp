#include "MeshKernel/lmsmooth.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "MeshKernel/BitList.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/shape_caches.h"
#include "MeshKernel/subdiv.h"

namespace meshkernel {
namespace {

// Taubin's pair: the inflating step is a little stronger than the shrinking one, so that the pair
// passes low frequencies unchanged instead of slowly shrinking them.
constexpr float kTaubinShrink = 0.33f;
constexpr float kTaubinInflate = -0.331f;
constexpr int kCloudNeighbours = 6;
constexpr std::size_t kCloudMinNeighbours = 4;

void afterMove(Mesh& m) {
    m.bounding_box.valid = false;
    m.bounding_sphere.valid = false;
    dropShapeCaches(m);
}

// The test of is_boundary_vertex without its lazy build, so that the threads of a step only read.
bool onBorder(const Mesh& m, std::size_t v) {
    return v < m.vertex_neighbors.size() && v < m.vertex_faces.size() &&
           m.vertex_neighbors[v].size() != m.vertex_faces[v].size();
}

bool moves(const Mesh& m, std::size_t v, bool selectedOnly) {
    return !selectedOnly || m.vertex_selection.test(v);
}

void applyDisplacements(Mesh& m, const std::vector<point>& d, float step, bool selectedOnly,
                        bool tangential) {
    const long nv = long(m.vertices.size());
    const bool project = tangential && m.normals.size() == m.vertices.size();
#pragma omp parallel for schedule(static)
    for (long i = 0; i < nv; ++i) {
        if (!moves(m, std::size_t(i), selectedOnly)) continue;
        point di = d[i];
        if (project) di -= m.normals[i] * dot(di, m.normals[i]);
        m.vertices[i] += step * di;
    }
}

// Which neighbours a vertex follows in a step.
enum class Follow { Nothing, All, Border };

// Per vertex, the offset to the mean of the neighbours it follows, from the positions before the step;
// zero for a vertex that follows nothing or has fewer than `minimum` (at least 1) of them.
template <class Rule>
std::vector<point> displacements(const Mesh& m, std::size_t minimum, Rule follows) {
    const long nv = long(m.vertices.size());
    const std::size_t lists = m.vertex_neighbors.size();
    std::vector<point> d(m.vertices.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < nv; ++i) {
        const std::size_t v = std::size_t(i);
        const Follow follow = v < lists ? follows(v) : Follow::Nothing;
        if (follow == Follow::Nothing) continue;
        point sum;
        std::size_t count = 0;
        for (int j : m.vertex_neighbors[v]) {
            if (!inRange(j, m.vertices.size())) continue;
            if (follow == Follow::Border && !onBorder(m, std::size_t(j))) continue;
            sum += m.vertices[j];
            ++count;
        }
        if (count >= minimum) d[v] = sum / float(count) - m.vertices[v];
    }
    return d;
}

// One step over the neighbour graph of a mesh with faces; the connectivity and, for the tangential
// variant, the normals are those present (built when missing).
void surfaceStep(Mesh& m, float step, bool moveBoundary, bool moveInterior, bool selectedOnly,
                 bool tangential) {
    m.need_vertex_neighbors(false);
    m.need_vertex_faces(false);
    if (tangential) m.need_normals(false);
    // A border vertex follows its border neighbours only, so an open rim slides along itself.
    const std::vector<point> d = displacements(m, 1, [&](std::size_t v) {
        if (!moves(m, v, selectedOnly)) return Follow::Nothing;
        if (onBorder(m, v)) return moveBoundary ? Follow::Border : Follow::Nothing;
        return moveInterior ? Follow::All : Follow::Nothing;
    });
    applyDisplacements(m, d, step, selectedOnly, tangential);
    afterMove(m);
}

void cloudStep(Mesh& m, float step, bool tangential) {
    // The normals of the projection are the caller's; without a full set there is nothing to project on.
    if (tangential && m.normals.size() != m.vertices.size()) m.need_normals(false);
    const std::vector<point> d =
        displacements(m, kCloudMinNeighbours, [](std::size_t) { return Follow::All; });
    applyDisplacements(m, d, step, false, tangential);
    afterMove(m);
}

// Normals that were present describe the old positions after a single step.
void refreshNormals(Mesh& m) {
    if (!m.vertices.empty() && m.normals.size() == m.vertices.size()) m.need_normals(true);
}

template <class Step>
void runSteps(int iterations, bool taubin, float step, Step oneStep) {
    for (int k = 0; k < iterations; ++k) {
        if (taubin) {
            oneStep(kTaubinShrink);
            oneStep(kTaubinInflate);
        } else {
            oneStep(step);
        }
    }
}

// Each point's 6 nearest points, itself included, in the order of the tree's answer; a point with
// fewer than 4 gets no list.
void findCloudNeighbours(Mesh& m) {
    const long nv = long(m.vertices.size());
    m.vertex_neighbors.assign(m.vertices.size(), {});
    const KDtree tree(m.vertices);
#pragma omp parallel
    {
        std::vector<const float*> knn;
#pragma omp for schedule(static)
        for (long i = 0; i < nv; ++i) {
            tree.k_nearest_points(knn, kCloudNeighbours, m.vertices[i].data(), 0.0f, nullptr);
            if (knn.size() < kCloudMinNeighbours) continue;
            std::vector<int>& list = m.vertex_neighbors[i];
            list.reserve(knn.size());
            for (const float* p : knn)
                list.push_back(tree.index_of(p));
        }
    }
}

void smoothCloud(Mesh& m, int iterations) {
    m.need_normals(false);
    findCloudNeighbours(m);
    runSteps(iterations, true, 1.0f, [&m](float s) { cloudStep(m, s, true); });
    std::vector<std::vector<int>>().swap(m.vertex_neighbors);
}

void smoothSurface(Mesh& m, int iterations, bool taubin, bool tangential, bool holdBoundary,
                   bool selectedOnly, bool band, int bandRings, float step) {
    m.need_vertex_neighbors(false);
    m.need_vertex_faces(false);

    const bool useBand = band && bandRings > 0;
    BitList saved;
    bool hadSelection = false;
    if (useBand) {
        hadSelection = m.vertex_selection.count() != 0;
        if (hadSelection) saved = m.vertex_selection;
        m.vertex_selection.clear();
        m.selectBoundaryVertices(bandRings);
        holdBoundary = false;
        selectedOnly = true;
    }
    runSteps(iterations, taubin, step,
             [&](float s) { surfaceStep(m, s, !holdBoundary, true, selectedOnly, tangential); });
    if (useBand) {
        if (hadSelection) saved.resize(m.vertices.size());
        m.vertex_selection = std::move(saved);
    }
}

}  // namespace

Mesh* lmsmooth(Mesh* mesh, int iterations, bool taubin, bool tangential, bool holdBoundary, bool selectedOnly,
               bool band, int bandRings, float step) {
    if (!mesh) return nullptr;
    Mesh& m = *mesh;
    verbose_printf("Smoothing mesh... ");
    if (m.faces.empty())
        smoothCloud(m, iterations);
    else
        smoothSurface(m, iterations, taubin, tangential, holdBoundary, selectedOnly, band, bandRings, step);
    verbose_printf("Done.\n");
    m.need_normals(true);
    afterMove(m);
    return mesh;
}

void umbrella_smooth(Mesh* mesh, int iterations, bool taubin, bool moveBoundary, bool moveInterior,
                     bool selectedOnly) {
    if (!mesh) return;
    Mesh& m = *mesh;
    m.need_vertex_neighbors(false);
    m.need_vertex_faces(false);
    runSteps(iterations, taubin, 1.0f,
             [&](float s) { surfaceStep(m, s, moveBoundary, moveInterior, selectedOnly, false); });
    afterMove(m);
    refreshNormals(m);
}

void umbrella(Mesh* mesh, float step, bool holdBoundary, bool selectedOnly, bool tangential) {
    umbrella2(mesh, step, !holdBoundary, true, selectedOnly, tangential);
}

void umbrella2(Mesh* mesh, float step, bool moveBoundary, bool moveInterior, bool selectedOnly,
               bool tangential) {
    if (!mesh) return;
    surfaceStep(*mesh, step, moveBoundary, moveInterior, selectedOnly, tangential);
    refreshNormals(*mesh);
}

void umbrellaCloud(Mesh* mesh, float step, bool tangential) {
    if (!mesh) return;
    cloudStep(*mesh, step, tangential);
    refreshNormals(*mesh);
}

std::unique_ptr<Mesh> smoothedBandCopy(const Mesh& area) {
    auto body = std::make_unique<Mesh>(&area, false, false);
    body->need_vertex_faces();
    lmsmooth(body.get(), 10, false, true, false, false, true, 3, 1.0f);
    subdiv(body.get(), 1);
    body->need_normals();
    return body;
}

}  // namespace meshkernel
