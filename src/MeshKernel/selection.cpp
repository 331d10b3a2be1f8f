// Face flood fill, border selection grown by rings, and the regions a vertex loop walls off.
#include "MeshKernel/selection.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "MeshKernel/index_checks.h"

namespace meshkernel {
namespace {

// The region tools keep one mark per vertex; a caller may have left flags at another size.
void fitFlags(Mesh& m) {
    if (m.flags.size() != m.vertices.size()) m.flags.resize(m.vertices.size(), 0);
}

// The neighbour list of v, empty when the lists do not reach it (no faces, or lists left from fewer
// vertices).
const std::vector<int>& neighborsOf(const Mesh& m, std::size_t v) {
    static const std::vector<int> none;
    return v < m.vertex_neighbors.size() ? m.vertex_neighbors[v] : none;
}

}  // namespace

std::vector<int> floodFillFaces(Mesh& mesh, int p, std::vector<int> faceList) {
    std::vector<int> reached;
    if (!inRange(p, faceList.size())) return reached;
    const std::size_t nf = mesh.faces.size();
    std::vector<std::uint32_t>& flags = mesh.flags;
    // A face without a mark slot cannot be recorded as reached, so it is never entered.
    auto enterable = [&](int f) {
        return inRange(f, nf) && std::size_t(f) < flags.size() && flags[f] == 0 &&
               std::find(faceList.begin(), faceList.end(), f) != faceList.end();
    };

    std::vector<int> stack{faceList[p]};
    while (!stack.empty()) {
        const int f = stack.back();
        stack.pop_back();
        if (!enterable(f)) continue;
        flags[f] = 1;
        reached.push_back(f);
        if (std::size_t(f) >= mesh.across_edge.size()) continue;
        for (int j = 0; j < 3; ++j) {
            const int g = mesh.across_edge[f][j];
            if (enterable(g)) stack.push_back(g);
        }
    }
    return reached;
}

void Mesh::selectBoundaryVertices(int rings) {
    need_vertex_faces(false);
    fitVertexSelection();
    // Whatever flags held (the marks of another tool, the source indices of a selecting copy) would
    // seed the growth; start from free vertices.
    flags.assign(vertices.size(), 0);
    for (std::size_t v = 0; v < vertices.size(); ++v)
        if (is_boundary_vertex(int(v))) {
            vertex_selection.set(v);
            flags[v] = 1;
        }
    if (rings > 0) growFlagsByRings(unsigned(rings));
    flags.clear();
}

void Mesh::growFlagsByRings(unsigned rings) {
    need_vertex_neighbors(false);
    fitFlags(*this);
    fitVertexSelection();
    const std::size_t nv = vertices.size();

    // Ring i spreads from the vertices marked i. Working from the marked vertices of each ring rather
    // than rescanning every vertex per ring keeps a large ring count from costing rings x nv.
    std::map<std::uint64_t, std::vector<int>> spreadAt;
    for (std::size_t j = 0; j < nv; ++j)
        if (flags[j] >= 1 && flags[j] <= rings) spreadAt[flags[j]].push_back(int(j));
    while (!spreadAt.empty()) {
        const std::uint64_t i = spreadAt.begin()->first;
        const std::vector<int> ring = std::move(spreadAt.begin()->second);
        spreadAt.erase(spreadAt.begin());
        for (int j : ring)
            for (int q : neighborsOf(*this, std::size_t(j))) {
                if (!inRange(q, nv) || flags[q] != 0) continue;
                flags[q] = std::uint32_t(i + 1);
                if (i + 1 <= rings) spreadAt[i + 1].push_back(q);
            }
    }

    for (std::size_t j = 0; j < nv; ++j)
        if (flags[j] != 0) vertex_selection.set(j);
}

void Mesh::widenFlaggedVertices() {
    need_vertex_neighbors(false);
    fitFlags(*this);
    const std::size_t nv = vertices.size();
    for (std::size_t j = 0; j < nv; ++j) {
        if (flags[j] != 1) continue;
        for (int q : neighborsOf(*this, j))
            if (inRange(q, nv) && flags[q] == 0) flags[q] = 2;
    }
}

bool Mesh::flagSecondLargestRegion() {
    need_vertex_neighbors(false);
    fitFlags(*this);
    const std::size_t nv = vertices.size();

    std::vector<std::pair<std::uint32_t, std::size_t>> regions;  // label, vertex count
    std::uint32_t label = 10;
    std::vector<int> stack;
    for (std::size_t seed = 0; seed < nv; ++seed) {
        if (flags[seed] != 0) continue;
        std::size_t count = 0;
        flags[seed] = label;
        stack.assign(1, int(seed));
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            ++count;
            for (int q : neighborsOf(*this, std::size_t(v)))
                if (inRange(q, nv) && flags[q] == 0) {
                    flags[q] = label;
                    stack.push_back(q);
                }
        }
        regions.emplace_back(label++, count);
    }
    if (regions.size() < 2) return false;

    std::stable_sort(regions.begin(), regions.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const std::uint32_t second = regions[1].first;
    for (std::uint32_t& f : flags)
        f = f == second ? 1 : 0;
    return true;
}

bool Mesh::selectRegionEnclosedByLoop(const std::vector<int>& loop, bool widen) {
    const std::size_t nv = vertices.size();
    flags.assign(nv, 0);

    const std::size_t n = loop.size();
    bool walled = false;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = loop[i];
        if (!inRange(v, nv)) continue;
        // Stretches along the mesh's own open border wall nothing off.
        if (is_boundary_vertex(v) && is_boundary_vertex(loop[(i + 1) % n]) &&
            is_boundary_vertex(loop[(i + n - 1) % n]))
            continue;
        flags[v] = 1;
        walled = true;
    }
    // Without a wall the regions would be the mesh's own components, none of them enclosed by the loop.
    if (!walled) {
        flags.clear();
        return false;
    }
    if (widen) widenFlaggedVertices();

    const bool separated = flagSecondLargestRegion();
    if (separated) {
        fitVertexSelection();
        for (std::size_t v = 0; v < nv; ++v)
            if (flags[v] > 0) vertex_selection.set(v);
    }
    flags.clear();
    return separated;
}

}  // namespace meshkernel
