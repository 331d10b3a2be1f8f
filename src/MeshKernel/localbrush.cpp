/*
 * Moves the vertices of a mesh locally, inside a region grown around a seed vertex, working on a
 * position array held apart from the mesh. The frozen flags that freezeNearBody sets act as walls
 * for brushRegion, and the vertex list it collects is what smoothRegion and displaceRegion work
 * through. Both put each new place to the depth guard first, leave a refused vertex where it was,
 * and mark moved ones in a modified array that they never clear.
 */
#include "MeshKernel/localbrush.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "MeshKernel/alignment.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/vertex_lookup.h"

namespace meshkernel {

namespace {

// Below these sizes a team costs more than the loop: a brush region of a small radius has a few hundred
// vertices, a closest-point query is some hundred times dearer than a smoothing update.
constexpr long kParallelRegion = 4096;
constexpr long kParallelQueries = 256;

}  // namespace

// Only adds flags: vertices already frozen are skipped, and a failed check leaves the array as it
// was.
bool freezeNearBody(const std::vector<point>& positions, std::vector<std::uint8_t>& frozen, const Mesh& body,
                    const KDtree* tree, float searchRadius2, float clearance) {
    if (!tree || frozen.size() != positions.size() || body.normals.size() != body.vertices.size()) {
        error_printf("freezeNearBody: no tree, no body normals or flags of another size\n");
        return false;
    }
    const long n = long(positions.size());
#pragma omp parallel for schedule(dynamic, 64) if (n > kParallelQueries)
    for (long i = 0; i < n; ++i) {
        if (frozen[i]) continue;
        point c;
        const int j = vertexIndex(body, closestPointOnMesh(&body, tree, positions[i], searchRadius2, c));
        if (j < 0) continue;
        // The offset is measured along the body normal, so it is negative behind the surface. With
        // a clearance of 0.5, a point 0.3 in front is frozen, and so is one 2 behind; one 0.8 in
        // front stays free.
        if (dot(body.normals[j], positions[i] - c) < clearance) frozen[i] = 1;
    }
    return true;
}

// Flood fill over the neighbour lists, so a part within the radius but not connected through
// accepted vertices is left out. mesh.flags must be zero on entry, as a set flag blocks the fill.
// The seed is taken without a distance test.
void brushRegion(Mesh& mesh, const std::vector<point>& positions, const std::vector<std::uint8_t>& frozen,
                 int seed, const point& centre, float radius2, std::vector<int>& region) {
    region.clear();
    const std::size_t nv = positions.size();
    if (!inRange(seed, nv) || frozen.size() != nv || mesh.flags.size() != nv ||
        mesh.vertex_neighbors.size() != nv)
        return;
    std::vector<int> stack{seed};
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        // A vertex can be pushed by several neighbours before it is marked; this second test keeps
        // it from entering the region twice, which the parallel loops over the region rely on.
        if (frozen[v] || mesh.flags[v]) continue;
        mesh.flags[v] = 1;
        region.push_back(v);
        for (int u : mesh.vertex_neighbors[v])
            if (inRange(u, nv) && !mesh.flags[u] && dist2(centre, positions[u]) <= radius2)
                stack.push_back(u);
    }
    // The marks are exactly the region's, so clearing them is the region's work, not the mesh's.
    for (int v : region)
        mesh.flags[v] = 0;
}

std::size_t smoothRegion(const Mesh& mesh, std::vector<point>& positions, const std::vector<int>& region,
                         float weight, const DepthGuard& guard, std::vector<std::uint8_t>& modified,
                         std::vector<point>& candidates) {
    const long n = long(region.size());
    // Every candidate is computed from the positions at the start of the step and written after all
    // are computed, so no vertex sees a neighbour's new place in the same step.
    candidates.resize(region.size());
    // Needed because candidates keeps old values in the slots of skipped vertices. Bytes let
    // threads write neighbouring entries, which the packed bits of vector<bool> would not.
    std::vector<std::uint8_t> accepted(region.size(), 0);
    std::size_t count = 0;
#pragma omp parallel for reduction(+ : count) if (n > kParallelRegion)
    for (long k = 0; k < n; ++k) {
        const int i = region[k];
        const std::vector<int>& around = mesh.vertex_neighbors[i];
        if (around.empty()) continue;
        point mean;
        for (int j : around)
            mean += positions[j];
        mean /= float(around.size());
        const point q = (1.0f - weight) * positions[i] + weight * mean;
        if (!guard.accepts(i, q)) continue;
        candidates[k] = q;
        accepted[k] = 1;
        ++count;
    }
#pragma omp parallel for if (n > kParallelRegion)
    for (long k = 0; k < n; ++k) {
        if (!accepted[k]) continue;
        positions[region[k]] = candidates[k];
        modified[region[k]] = 1;
    }
    return count;
}

// Works in place, since each vertex reads only its own position. radius2 must be above 0.
std::size_t displaceRegion(std::vector<point>& positions, const std::vector<int>& region, const point& centre,
                           float radius2, const point& direction, float step, const DepthGuard& guard,
                           std::vector<std::uint8_t>& modified) {
    const long n = long(region.size());
    std::size_t count = 0;
#pragma omp parallel for reduction(+ : count) if (n > kParallelRegion)
    for (long k = 0; k < n; ++k) {
        const int i = region[k];
        // Smooth falloff by squared distance: about 0.993 of the step at the centre, half where
        // the squared distance is radius2 / 2, about 0.007 at the rim.
        const float g = std::exp(10.0f * (dist2(centre, positions[i]) / radius2 - 0.5f));
        const point q = positions[i] + (step / (1.0f + g)) * direction;
        if (!guard.accepts(i, q)) continue;
        positions[i] = q;
        modified[i] = 1;
        ++count;
    }
    return count;
}

// Any nonzero flag counts as one.
std::size_t countFlags(const std::vector<std::uint8_t>& flags) {
    const long n = long(flags.size());
    std::size_t count = 0;
#pragma omp parallel for reduction(+ : count) if (n > 16 * kParallelRegion)
    for (long i = 0; i < n; ++i)
        count += flags[i] ? 1 : 0;
    return count;
}

}  // namespace meshkernel
