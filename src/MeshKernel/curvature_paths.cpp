// Curvature-weighted shortest paths over the vertex neighbour graph, and the closed loops built from them.
//
// An edge costs its length divided by the mean |H| of its ends, so paths follow strongly curved surface
// (a tooth's margin, the gum line) and avoid flat stretches; an edge between two flat vertices costs
// infinity and is never taken.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "MeshKernel/index_checks.h"
#include "MeshKernel/selection.h"

namespace meshkernel {
namespace {

// Dijkstra from source over the whole reachable graph (no early exit, lazy deletion in the heap);
// `accept` filters the neighbours a step may enter. path = target ... source, or [target] when the
// target was not reached; empty when either end is not a vertex.
template <class Accept>
void cheapestPath(Mesh& m, int source, int target, std::vector<int>& path, Accept accept) {
    path.clear();
    const std::size_t nv = m.vertices.size();
    if (!inRange(source, nv) || !inRange(target, nv)) return;
    m.need_curvatures();
    m.need_vertex_neighbors(false);

    // Vertices without curvatures (a mesh without faces) count as flat.
    auto absMeanCurvature = [&](int v) {
        if (std::size_t(v) >= m.principal_curv1.size() || std::size_t(v) >= m.principal_curv2.size())
            return 0.0;
        return std::fabs((double(m.principal_curv1[v]) + double(m.principal_curv2[v])) / 2.0);
    };

    std::vector<float> cost(nv, std::numeric_limits<float>::max());
    std::vector<int> previous(nv, -1);
    std::vector<char> settled(nv, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    cost[source] = 0.0f;
    heap.emplace(0.0f, source);
    while (!heap.empty()) {
        const int u = heap.top().second;
        heap.pop();
        if (settled[u]) continue;
        settled[u] = 1;
        if (std::size_t(u) >= m.vertex_neighbors.size()) continue;
        const double hu = absMeanCurvature(u);
        for (int q : m.vertex_neighbors[u]) {
            if (!inRange(q, nv) || !accept(q) || settled[q]) continue;
            const double length = double(dist(m.vertices[q], m.vertices[u]));
            const float c = float(double(cost[u]) + length / ((absMeanCurvature(q) + hu) / 2.0));
            if (c < cost[q]) {
                cost[q] = c;
                previous[q] = u;
                heap.emplace(c, q);
            }
        }
    }
    for (int v = target; v >= 0; v = previous[v])
        path.push_back(v);
}

// Appends list[first .. last] (inclusive; nothing when last < first).
void appendRange(std::vector<int>& out, const std::vector<int>& list, long first, long last) {
    for (long i = first; i <= last; ++i)
        out.push_back(list[std::size_t(i)]);
}

void fillPoints(const Mesh& m, const std::vector<int>& indices, std::vector<point>& points) {
    points.resize(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        points[i] = inRange(indices[i], m.vertices.size()) ? m.vertices[indices[i]] : point();
}

}  // namespace

void Mesh::curvatureWeightedPath(int source, int target, std::vector<int>& path) {
    cheapestPath(*this, source, target, path, [](int) { return true; });
}

void Mesh::curvatureWeightedPathOnSide(const point& d, int source, int target, std::vector<int>& path,
                                       float sideTolerance) {
    if (!inRange(source, vertices.size()) || !inRange(target, vertices.size())) {
        path.clear();
        return;
    }
    const point origin = vertices[source];
    const point w = cross(vertices[target] - origin, d);
    cheapestPath(*this, source, target, path, [&](int q) {
        const float s = dot(vertices[q] - origin, w);
        return sideTolerance < s && s < 100.0f;
    });
}

void Mesh::traceLoopThroughVertices(const point& d, int a, int b, std::vector<point>& points,
                                    std::vector<int>& indices) {
    if (inRange(a, vertices.size()) && inRange(b, vertices.size())) {
        std::vector<int> A, B, C, D;
        curvatureWeightedPathOnSide(d, a, b, A, -0.1f);  // b ... a
        curvatureWeightedPathOnSide(d, b, a, B, -0.1f);  // a ... b, on the other side of the plane
        // Near a and b the two sides meet; cut a sixth of the shorter path off each end and bridge.
        const long nA = long(A.size()), nB = long(B.size());
        const long k = std::min(nA, nB) / 6;
        curvatureWeightedPath(B[k], A[nA - k - 1], C);
        curvatureWeightedPath(A[k], B[nB - k - 1], D);
        appendRange(indices, A, k, nA - k - 1);
        appendRange(indices, C, 1, long(C.size()) - 2);
        appendRange(indices, B, k, nB - k - 1);
        appendRange(indices, D, 1, long(D.size()) - 2);
    }
    fillPoints(*this, indices, points);
}

void Mesh::traceLoopThroughControlVertices(const point& d, const std::vector<int>& controls,
                                           std::vector<point>& points, std::vector<int>& indices) {
    const bool valid =
        std::all_of(controls.begin(), controls.end(), [&](int c) { return inRange(c, vertices.size()); });
    const std::size_t n = controls.size();
    for (std::size_t i = 0; valid && i < n; ++i) {
        std::vector<int> P;
        curvatureWeightedPathOnSide(d, controls[(i + 1) % n], controls[i], P, -2.0f);  // c[i] ... c[i+1]
        appendRange(indices, P, i == 0 ? 0 : 1, long(P.size()) - 1);
    }
    fillPoints(*this, indices, points);
}

}  // namespace meshkernel
