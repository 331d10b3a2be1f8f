// The manifold test of triangle lists; see triangle_soup.h.
//
// Every edge is listed at its lower end, and the corners that run along it pair up: a surface has at
// most two per edge, running opposite ways. Once they have, crossing an edge at a vertex v leads from
// one corner at v to the neighbouring one (the corner after the mate of v's outgoing edge), and the
// triangles at v make one fan exactly when walking both ways from any one corner reaches them all.
#include "MeshKernel/cgal/triangle_soup.h"

#include <algorithm>

namespace corkkit {

namespace {

// A corner as listed at the lower end of its edge: the other end, and the corner.
struct EdgeEnd {
    std::uint32_t upper, corner;
};

// Pairs the corners of each edge listed in ends (one vertex's, in corner order); false where an edge
// has more than two or two running the same way.
bool pairCorners(EdgeEnd* ends, std::size_t count, const std::vector<std::uint32_t>& triangles,
                 std::vector<std::uint32_t>& mate) {
    // By the other end, keeping corner order: a vertex has a handful of edges, but a fan's centre may
    // have thousands.
    const auto byUpper = [](const EdgeEnd& a, const EdgeEnd& b) { return a.upper < b.upper; };
    if (count <= 16) {
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = i; j > 0 && byUpper(ends[j], ends[j - 1]); --j)
                std::swap(ends[j], ends[j - 1]);
    } else {
        std::stable_sort(ends, ends + count, byUpper);
    }
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i + 1;
        while (j < count && ends[j].upper == ends[i].upper)
            ++j;
        if (j - i > 2) return false;
        if (j - i == 2) {
            const std::uint32_t a = ends[i].corner, b = ends[i + 1].corner;
            if (triangles[a] == triangles[b]) return false;
            mate[a] = b;
            mate[b] = a;
        }
        i = j;
    }
    return true;
}

}  // namespace

bool orientedManifoldEdges(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount,
                           std::vector<std::uint32_t>& mate) {
    const std::size_t corners = triangles.size() / 3 * 3;
    if (corners >= kNoCorner) return false;
    mate.assign(corners, kNoCorner);
    for (std::size_t t = 0; t < corners; t += 3)
        if (triangles[t] == triangles[t + 1] || triangles[t + 1] == triangles[t + 2] ||
            triangles[t] == triangles[t + 2])
            return false;

    // The edges grouped by their lower end (a counting sort, in corner order within each vertex).
    std::vector<std::uint32_t> start(vertexCount + 2, 0);
    const auto lower = [&](std::uint32_t c) { return std::min(triangles[c], triangles[nextCorner(c)]); };
    const auto upper = [&](std::uint32_t c) { return std::max(triangles[c], triangles[nextCorner(c)]); };
    for (std::uint32_t c = 0; c < corners; ++c)
        ++start[lower(c) + 2];
    for (std::size_t v = 2; v < start.size(); ++v)
        start[v] += start[v - 1];
    std::vector<EdgeEnd> ends(corners);
    for (std::uint32_t c = 0; c < corners; ++c)
        ends[start[lower(c) + 1]++] = {upper(c), c};
    for (std::size_t v = 0; v < vertexCount; ++v)
        if (!pairCorners(ends.data() + start[v], start[v + 1] - start[v], triangles, mate)) return false;

    // One fan at every vertex. Both walks are one-to-one on corners, so they end at a border or, the
    // forward one, back where they started.
    std::vector<std::uint32_t> degree(vertexCount, 0), some(vertexCount, kNoCorner);
    for (std::uint32_t c = 0; c < corners; ++c) {
        ++degree[triangles[c]];
        some[triangles[c]] = c;
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        if (degree[v] == 0) continue;
        const std::uint32_t first = some[v];
        std::uint32_t reached = 1;
        bool closed = false;
        for (std::uint32_t c = first; mate[c] != kNoCorner;) {
            c = nextCorner(mate[c]);
            if (c == first) {
                closed = true;
                break;
            }
            if (++reached > degree[v]) return false;
        }
        if (!closed)
            for (std::uint32_t c = first; mate[previousCorner(c)] != kNoCorner;) {
                c = mate[previousCorner(c)];
                if (++reached > degree[v]) return false;
            }
        if (reached != degree[v]) return false;
    }
    return true;
}

bool isOrientedManifoldSoup(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount) {
    std::vector<std::uint32_t> mate;
    return orientedManifoldEdges(triangles, vertexCount, mate);
}

}  // namespace corkkit
