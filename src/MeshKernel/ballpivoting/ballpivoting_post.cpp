// The ball pivoting's clean-up after the front has stopped: triplet filling and the non-manifold repair.
#include <cstdio>

#include "MeshKernel/ballpivoting/ballpivoting_impl.h"

namespace meshkernel::ballpivot {

namespace {

enum VertexState : std::uint8_t { kUnclassified, kManifold, kNonManifold };

// Whether triangle t traverses its side {a, b} from a to b.
bool traverses(const Triangle& t, int a, int b) {
    for (int k = 0; k < 3; ++k)
        if (t[k] == a && t[(k + 1) % 3] == b) return true;
    return false;
}

// The sides of a triangle in the order the removal visits them.
constexpr int kSides[3][2] = {{0, 1}, {1, 2}, {0, 2}};

}  // namespace

bool PivotSurface::fillTriplets() {
    std::fputs("Filling triplets: ", stdout);
    const int nv = vertexCount();
    std::vector<int> partner(std::size_t(nv), -1), partnerEdge(std::size_t(nv), -1);
    auto runsOpen = [&](int e, int from, int to) {
        return e >= 0 && edges[e].openOwned() && edges[e].a == from && edges[e].b == to;
    };
    int added = 0;
    for (int e = 0; e < int(edges.size()); ++e) {
        if (!edges[e].openOwned()) continue;
        const int b = edges[e].a, c = edges[e].b;
        if (partner[b] < 0 && partner[c] < 0) {
            partner[b] = c;
            partner[c] = b;
            partnerEdge[b] = partnerEdge[c] = e;
            continue;
        }
        int d, rest[2];
        if (partner[b] < 0) {
            d = partner[c];
            rest[0] = partnerEdge[c];  // c -> d
            rest[1] = findEdge(b, d);  // d -> b
            if (!runsOpen(rest[0], c, d) || !runsOpen(rest[1], d, b)) continue;
        } else {
            d = partner[b];
            rest[0] = findEdge(c, d);  // c -> d
            rest[1] = partnerEdge[b];  // d -> b
            if (!runsOpen(rest[0], c, d) || !runsOpen(rest[1], d, b)) continue;
        }
        // A lone triangle's own border is such a cycle too; closing it would lay a back face on it.
        const int owner = edges[e].owner;
        if (edges[rest[0]].owner == owner && edges[rest[1]].owner == owner) continue;
        if (int(triangles.size()) >= triangleCapacity_) break;
        const int t = int(triangles.size());
        triangles.push_back({b, d, c});  // against the hole's cycle b -> c -> d, like its neighbours
        for (int x : {b, c, d}) {
            ++trianglesAt[x];
            partner[x] = partnerEdge[x] = -1;
        }
        for (int h : {e, rest[0], rest[1]})
            closeEdge(h, t);
        ++added;
    }
    std::printf("%dTriangles\n", added);
    return true;
}

void PivotSurface::classifyChains(std::vector<std::uint8_t>& state) const {
    // Around a vertex, consecutive edges share a triangle: an edge a -> b is the pair (owner, second) at
    // a and (second, owner) at b, -1 standing for a missing triangle. Each vertex links its pairs into
    // one chain; a chain that closes on itself before it holds all the vertex's triangles shows a second
    // fan at that vertex.
    const int nv = vertexCount();
    std::vector<int> start(std::size_t(nv), -2), end(std::size_t(nv), -2), count(std::size_t(nv), 0);
    auto visit = [&](int code) {
        const FrontEdge& e = edges[code >> 1];
        const int second = e.status >= 0 ? e.status : -1;
        const bool atFirst = (code & 1) == 0;
        const int v = atFirst ? e.a : e.b, g = atFirst ? e.owner : second, f = atFirst ? second : e.owner;
        if (state[v] != kUnclassified) return true;
        if (start[v] == -2) {
            start[v] = g;
            end[v] = f;
            count[v] = (g >= 0) + (f >= 0);
            return true;
        }
        if (g == end[v]) {
            end[v] = f;
            if (f != start[v]) {
                count[v] += f >= 0;
                return true;
            }
            state[v] = count[v] == trianglesAt[v] || trianglesAt[v] == 1 ? kManifold : kNonManifold;
            return true;
        }
        if (f == start[v]) {
            start[v] = g;
            count[v] += g >= 0;
            return true;
        }
        return false;
    };
    std::vector<int> pending, deferred;
    pending.reserve(2 * edges.size());
    for (int e = int(edges.size()) - 1; e >= 0; --e)
        if (edges[e].owner >= 0) {
            pending.push_back(2 * e);
            pending.push_back(2 * e + 1);
        }
    // Each pass resolves at least one visit or ends the classification, so the passes are bounded.
    while (!pending.empty()) {
        deferred.clear();
        for (int code : pending)
            if (!visit(code)) deferred.push_back(code);
        if (deferred.size() == pending.size()) break;
        pending.swap(deferred);
    }
}

bool PivotSurface::uses(int t, int v) const {
    const Triangle& x = triangles[t];
    return x[0] >= 0 && (x[0] == v || x[1] == v || x[2] == v);
}

Triangle PivotSurface::removeTriangle(int t) {
    const Triangle tv = triangles[t];
    if (tv[0] < 0) return tv;
    const bool counting = !openOwnedAt.empty();
    for (const auto& side : kSides) {
        const int e = findEdge(tv[side[0]], tv[side[1]]);
        if (e < 0) continue;
        FrontEdge& fe = edges[e];
        if (fe.owner != t && fe.status != t) continue;
        const bool hadTwo = fe.owner >= 0 && fe.status >= 0;
        if (fe.owner == t) fe.owner = fe.status >= 0 ? fe.status : -1;
        fe.status = -1;
        if (fe.owner >= 0 && !traverses(triangles[fe.owner], fe.a, fe.b)) std::swap(fe.a, fe.b);
        if (counting) {
            openOwnedAt[fe.a] += hadTwo ? 1 : -1;
            openOwnedAt[fe.b] += hadTwo ? 1 : -1;
        }
    }
    triangles[t][0] = -1;
    ++removedTriangles;
    return tv;
}

template <class Accept>
void PivotSurface::removeAcross(const Triangle& removed, Accept accept) {
    // An explicit stack: a removal may spread over a large part of the surface.
    std::vector<Triangle> stack{removed};
    while (!stack.empty()) {
        const Triangle x = stack.back();
        stack.pop_back();
        for (const auto& side : kSides) {
            const int e = findEdge(x[side[0]], x[side[1]]);
            if (e < 0 || !edges[e].openOwned() || !accept(edges[e])) continue;
            stack.push_back(removeTriangle(edges[e].owner));
        }
    }
}

bool PivotSurface::repairNonManifold() {
    if (!openOwnedAt.empty()) return false;
    const int nv = vertexCount();
    openOwnedAt.assign(std::size_t(nv), 0);
    for (const FrontEdge& e : edges)
        if (e.openOwned()) {
            ++openOwnedAt[e.a];
            ++openOwnedAt[e.b];
        }
    for (FrontEdge& e : edges)
        if (e.open()) e.status = -1;
    std::vector<std::uint8_t> state(std::size_t(nv), kUnclassified);
    for (int v = 0; v < nv; ++v)
        if (openOwnedAt[v] > 2) state[v] = kNonManifold;
    classifyChains(state);
    int nonManifold = 0;
    for (std::uint8_t s : state)
        nonManifold += s == kNonManifold;
    std::printf("Found %d starting not manifold vertxes\n", nonManifold);
    if (nonManifold == 0) return true;

    // Closed pinches: every triangle at a non-manifold vertex without open edges.
    std::vector<int> firstAt(std::size_t(nv) + 1, 0), at;
    for (const Triangle& t : triangles)
        if (t[0] >= 0)
            for (int x : t)
                ++firstAt[x + 1];
    for (int v = 0; v < nv; ++v)
        firstAt[v + 1] += firstAt[v];
    at.resize(std::size_t(firstAt[nv]));
    std::vector<int> fill(firstAt.begin(), firstAt.end() - 1);
    for (int t = 0; t < int(triangles.size()); ++t)
        if (triangles[t][0] >= 0)
            for (int x : triangles[t])
                at[fill[x]++] = t;
    for (int v = 0; v < nv; ++v)
        if (state[v] == kNonManifold && openOwnedAt[v] == 0)
            for (int k = firstAt[v]; k < firstAt[v + 1]; ++k)
                if (triangles[at[k]][0] >= 0) removeTriangle(at[k]);

    // Fans at non-manifold vertices that reach an open edge, peeled from that edge across the fan.
    for (int e = 0; e < int(edges.size()); ++e) {
        if (!edges[e].openOwned()) continue;
        const int t = edges[e].owner;
        const Triangle tv = triangles[t];
        for (int v : tv) {
            if (state[v] != kNonManifold) continue;
            if (triangles[t][0] >= 0) removeTriangle(t);
            removeAcross(tv, [&](const FrontEdge& across) { return uses(across.owner, v); });
        }
    }

    // What is left where more than two open edges meet.
    for (int e = 0; e < int(edges.size()); ++e) {
        if (!edges[e].openOwned() || !crowded(edges[e])) continue;
        removeAcross(removeTriangle(edges[e].owner),
                     [&](const FrontEdge& across) { return crowded(across); });
    }
    return true;
}

}  // namespace meshkernel::ballpivot
