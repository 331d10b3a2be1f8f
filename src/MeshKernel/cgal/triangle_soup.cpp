// The manifold test of triangle lists; see triangle_soup.h.
//
// Each corner of a triangle at vertex v gives v a pair (next, previous): the corners after and before v.
// A directed edge v -> x is then the `next` of one of v's pairs, so it belongs to two triangles exactly
// when two pairs of v share their `next`. Two triangles at v are joined across the edge v-x when one has
// v -> x and the other x -> v, that is when the `previous` of one is the `next` of the other. Once no
// `next` and no `previous` repeats among v's pairs, every triangle has at most one neighbour on each
// side, the triangles around v form paths and cycles, and they make one fan exactly when walking both
// ways from any one of them reaches them all.
#include "MeshKernel/cgal/triangle_soup.h"

#include <algorithm>

namespace corkkit {

namespace {

struct Corner {
    std::uint32_t next, previous;
};

// The position of the pair whose key(pair) is x in `order` (sorted by key), or -1.
template <class Key>
long find(const std::vector<std::uint32_t>& order, const Corner* pairs, std::uint32_t x, Key key) {
    const auto it =
        std::lower_bound(order.begin(), order.end(), x,
                         [&](std::uint32_t i, std::uint32_t value) { return key(pairs[i]) < value; });
    return it != order.end() && key(pairs[*it]) == x ? long(*it) : -1;
}

// Whether the corners of one vertex form a single fan of a consistently oriented manifold surface.
bool oneFan(const Corner* pairs, std::uint32_t count, std::vector<std::uint32_t>& byNext,
            std::vector<std::uint32_t>& byPrevious, std::vector<bool>& seen) {
    const auto next = [](const Corner& c) { return c.next; };
    const auto previous = [](const Corner& c) { return c.previous; };
    byNext.resize(count);
    byPrevious.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        byNext[i] = byPrevious[i] = i;
    std::sort(byNext.begin(), byNext.end(),
              [&](std::uint32_t i, std::uint32_t j) { return next(pairs[i]) < next(pairs[j]); });
    std::sort(byPrevious.begin(), byPrevious.end(),
              [&](std::uint32_t i, std::uint32_t j) { return previous(pairs[i]) < previous(pairs[j]); });
    for (std::uint32_t k = 1; k < count; ++k)
        if (pairs[byNext[k]].next == pairs[byNext[k - 1]].next ||
            pairs[byPrevious[k]].previous == pairs[byPrevious[k - 1]].previous)
            return false;

    seen.assign(count, false);
    seen[0] = true;
    std::uint32_t reached = 1;
    // Forward across v -> previous edges: the neighbour has v -> previous as its next.
    bool closed = false;
    for (long i = 0;;) {
        const long j = find(byNext, pairs, pairs[i].previous, next);
        if (j < 0) break;
        if (j == 0) {
            closed = true;
            break;
        }
        if (seen[std::size_t(j)]) return false;
        seen[std::size_t(j)] = true;
        ++reached;
        i = j;
    }
    if (!closed)
        for (long i = 0;;) {
            const long j = find(byPrevious, pairs, pairs[i].next, previous);
            if (j < 0) break;
            if (seen[std::size_t(j)]) return false;
            seen[std::size_t(j)] = true;
            ++reached;
            i = j;
        }
    return reached == count;
}

}  // namespace

bool isOrientedManifoldSoup(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount) {
    const std::size_t corners = triangles.size() / 3 * 3;
    for (std::size_t t = 0; t < corners; t += 3)
        if (triangles[t] == triangles[t + 1] || triangles[t + 1] == triangles[t + 2] ||
            triangles[t] == triangles[t + 2])
            return false;

    // The corners grouped by vertex (a counting sort), each as its (next, previous) pair.
    std::vector<std::size_t> start(vertexCount + 1, 0);
    for (std::size_t c = 0; c < corners; ++c)
        ++start[triangles[c] + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        start[v + 1] += start[v];
    std::vector<Corner> pairs(corners);
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t t = 0; t < corners; t += 3)
        for (std::size_t k = 0; k < 3; ++k)
            pairs[fill[triangles[t + k]]++] = {triangles[t + (k + 1) % 3], triangles[t + (k + 2) % 3]};

    std::vector<std::uint32_t> byNext, byPrevious;
    std::vector<bool> seen;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const auto count = std::uint32_t(start[v + 1] - start[v]);
        if (count > 0 && !oneFan(&pairs[start[v]], count, byNext, byPrevious, seen)) return false;
    }
    return true;
}

}  // namespace corkkit
