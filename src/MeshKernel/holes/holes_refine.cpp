// Turning a first patch into one that matches the mesh around it: face links, edge flips, midpoint
// splits and fairing of the new vertices.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_set>

#include "MeshKernel/holes/holes_impl.h"

namespace meshkernel {
namespace {

inline int next3(int k) {
    return k == 2 ? 0 : k + 1;
}
inline int prev3(int k) {
    return k == 0 ? 2 : k - 1;
}

// The corner of f from which the edge from -> to starts, -1 when f has no such edge.
int edgeAt(const PatchFace& f, int from, int to) {
    for (int k = 0; k < 3; ++k)
        if (f.corners[k] == from && f.corners[next3(k)] == to) return k;
    return -1;
}

// The face across h's edge from -> to now is `face`.
void relink(Patch& patch, int h, int from, int to, int face) {
    if (h < 0) return;
    const int k = edgeAt(patch[std::size_t(h)], from, to);
    if (k >= 0) patch[std::size_t(h)].across[k] = face;
}

// An ordered vertex pair as one hashable key.
inline std::uint64_t edgeKey(int from, int to) {
    return std::uint64_t(std::uint32_t(from)) << 32 | std::uint32_t(to);
}

struct DirectedEdge {
    int from, to, face;
    bool operator<(const DirectedEdge& o) const {
        return std::tie(from, to, face) < std::tie(o.from, o.to, o.face);
    }
};

}  // namespace

void HoleFillerImpl::linkPatchFaces(Patch& patch) const {
    // The faces holding an edge come from a sorted edge list instead of a scan over the whole patch;
    // each face still takes its neighbours in increasing face order, as a scan would.
    std::vector<DirectedEdge> edges;
    edges.reserve(3 * patch.size());
    for (std::size_t i = 0; i < patch.size(); ++i)
        for (int k = 0; k < 3; ++k)
            edges.push_back(DirectedEdge{patch[i].corners[k], patch[i].corners[next3(k)], int(i)});
    std::sort(edges.begin(), edges.end());

    std::vector<int> candidates;
    for (std::size_t i = 0; i < patch.size(); ++i) {
        PatchFace& f = patch[i];
        f.across = Mesh::Face(-1, -1, -1);
        candidates.clear();
        for (int k = 0; k < 3; ++k) {
            const DirectedEdge reverse{f.corners[next3(k)], f.corners[k], -1};
            for (auto it = std::lower_bound(edges.begin(), edges.end(), reverse);
                 it != edges.end() && it->from == reverse.from && it->to == reverse.to; ++it)
                if (it->face != int(i)) candidates.push_back(it->face);
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        int matches = 0;
        for (int j : candidates) {
            const PatchFace& g = patch[std::size_t(j)];
            for (int k = 0; k < 3; ++k)
                if (edgeAt(g, f.corners[next3(k)], f.corners[k]) >= 0) {
                    f.across[k] = j;
                    ++matches;
                    break;
                }
            if (matches == 3) break;
        }
    }
}

bool HoleFillerImpl::shouldFlip(float target, const PatchVertices& added, int a, int b, int c, int d) const {
    if (b == d) return false;
    if (a == c) return true;
    const point &A = position(a, added), &B = position(b, added), &C = position(c, added),
                &D = position(d, added);
    // Flipping back a split would leave a triangle between an edge's ends and its midpoint.
    if (hasNoArea(A, B, D) || hasNoArea(B, C, D)) return false;
    auto fold = [](float x) { return 1.0f / (1.0f + std::max(x, -0.999f)); };
    const float now = fold(dot(triangleNormal(A, B, C), triangleNormal(A, C, D)));
    const float after = fold(dot(triangleNormal(A, B, D), triangleNormal(B, C, D)));
    if (after > 1.5f * now) return false;
    if (after < 0.5f * now) return true;
    // The weight takes its corners in reverse face order.
    const float flipped =
        triangleWeight(target, added, d, b, a, false) + triangleWeight(target, added, d, c, b, false);
    const float kept =
        triangleWeight(target, added, c, b, a, false) + triangleWeight(target, added, d, c, a, false);
    return flipped > kept;
}

void HoleFillerImpl::flipPatchEdges(float target, const PatchVertices& added, Patch& patch,
                                    UniformRandom& draws) const {
    const int faceCount = int(patch.size());
    if (faceCount == 0) return;

    // Every edge the patch has, and every mesh edge at its rim vertices: a flip onto one of them would
    // make that edge non-manifold.
    std::unordered_set<std::uint64_t> edges;
    edges.reserve(8 * patch.size());
    std::set<int> rim;
    const int meshVertices = int(mesh->vertices.size());
    auto addBoth = [&](int v, int u) {
        edges.insert(edgeKey(v, u));
        edges.insert(edgeKey(u, v));
    };
    for (const PatchFace& f : patch)
        for (int k = 0; k < 3; ++k) {
            addBoth(f.corners[k], f.corners[next3(k)]);
            if (f.corners[k] < meshVertices) rim.insert(f.corners[k]);
        }
    for (int v : rim) {
        auto it = boundaryNeighbors.find(v);
        if (it == boundaryNeighbors.end()) continue;
        for (int u : it->second)
            addBoth(v, u);
    }

    for (int draw = 0; draw < 2 * faceCount; ++draw) {
        const int g = std::min(int(draws.next() * float(faceCount)), faceCount - 1);
        for (int k = 0; k < 3; ++k) {
            PatchFace& G = patch[std::size_t(g)];
            const int q = G.across[k];
            if (q < 0) continue;
            const int a = G.corners[k], c = G.corners[next3(k)], d = G.corners[prev3(k)];
            PatchFace& Q = patch[std::size_t(q)];
            const int m = edgeAt(Q, c, a);
            if (m < 0) continue;
            const int o = Q.corners[prev3(m)];
            if (!shouldFlip(target, added, a, o, c, d) || edges.count(edgeKey(d, o))) continue;

            // g = (a, c, d) becomes (a, o, d) and q = (c, a, o) becomes (c, d, o).
            const int behindCD = G.across[next3(k)], behindAO = Q.across[next3(m)];
            G.corners[next3(k)] = o;
            Q.corners[next3(m)] = d;
            G.across[k] = behindAO;
            G.across[next3(k)] = q;
            Q.across[m] = behindCD;
            Q.across[next3(m)] = g;
            relink(patch, behindAO, o, a, g);
            relink(patch, behindCD, d, c, q);
            edges.erase(edgeKey(a, c));
            edges.erase(edgeKey(c, a));
            addBoth(d, o);
        }
    }
}

void HoleFillerImpl::refinePatch(float length, PatchVertices& added, Patch& patch) const {
    const int meshVertices = int(mesh->vertices.size());
    const std::size_t firstCount = patch.size();
    for (std::size_t i = 0; i < firstCount; ++i) {
        const Mesh::Face t = patch[i].corners;
        const point A = position(t[0], added), B = position(t[1], added), C = position(t[2], added);
        const float lengths[3] = {len(B - A), len(C - B), len(A - C)};
        const float longest = std::max({lengths[0], lengths[1], lengths[2]});
        if (length > longest) continue;
        // Only a longest edge is split, and never one on the rim: the mesh face beyond it stays whole.
        int k = 0;
        while (k < 3 && !(lengths[k] == longest && patch[i].across[k] >= 0))
            ++k;
        if (k == 3) continue;

        const int j = patch[i].across[k];
        const int p = t[k], q = t[next3(k)], r = t[prev3(k)];
        const int m = edgeAt(patch[std::size_t(j)], q, p);
        if (j == int(i) || m < 0) continue;
        const int s = patch[std::size_t(j)].corners[prev3(m)];

        const point P = position(p, added), Q = position(q, added), R = position(r, added),
                    S = position(s, added);
        const point areaSum = cross(Q - P, R - P) * 0.5f + cross(P - Q, S - Q) * 0.5f;
        added.push_back(PatchVertex{(P + Q) * 0.5f, normalized(areaSum)});
        const int mid = meshVertices + int(added.size()) - 1;

        // i = (p, q, r) becomes (p, M, r) and j = (q, p, s) becomes (M, p, s); the new faces (M, q, r)
        // and (M, s, q) take over their old neighbours on q-r and s-q.
        const int first = int(patch.size()), second = first + 1;
        const int behindQR = patch[i].across[next3(k)], behindSQ = patch[std::size_t(j)].across[prev3(m)];
        patch[i].corners[next3(k)] = mid;
        patch[i].across[next3(k)] = first;
        patch[std::size_t(j)].corners[m] = mid;
        patch[std::size_t(j)].across[prev3(m)] = second;
        patch.push_back(PatchFace{Mesh::Face(mid, q, r), Mesh::Face(second, behindQR, int(i))});
        patch.push_back(PatchFace{Mesh::Face(mid, s, q), Mesh::Face(j, behindSQ, first)});
        relink(patch, behindQR, r, q, first);
        relink(patch, behindSQ, q, s, second);
    }
}

void HoleFillerImpl::fairPatch(float step, float bending, int iterations, PatchVertices& added, int first,
                               const Patch& patch) const {
    const int moving = int(added.size()) - first;
    if (moving <= 0) return;
    const int firstMoving = int(mesh->vertices.size()) + first;
    std::vector<point> shift(static_cast<std::size_t>(moving));
    std::vector<int> faceCount(static_cast<std::size_t>(moving));
    std::vector<point> faceNormals(patch.size());

    for (int it = 0; it < iterations; ++it) {
        std::fill(shift.begin(), shift.end(), point());
        std::fill(faceCount.begin(), faceCount.end(), 0);
        // Positions hold still during an iteration, so each face's normal serves all its neighbours.
        for (std::size_t i = 0; i < patch.size(); ++i) {
            const Mesh::Face& t = patch[i].corners;
            faceNormals[i] =
                triangleNormal(position(t[0], added), position(t[1], added), position(t[2], added));
        }
        for (std::size_t i = 0; i < patch.size(); ++i) {
            const PatchFace& f = patch[i];
            if (std::max({f.corners[0], f.corners[1], f.corners[2]}) < firstMoving) continue;
            const point X[3] = {position(f.corners[0], added), position(f.corners[1], added),
                                position(f.corners[2], added)};
            const point& n = faceNormals[i];
            for (int x = 0; x < 3; ++x) {
                const int slot = f.corners[x] - firstMoving;
                if (slot < 0) continue;
                const int y = next3(x), z = prev3(x);
                shift[slot] += X[y] + X[z] - 2.0f * X[x];
                ++faceCount[slot];

                // Bending across the opposite edge y -> z, towards the face or rim beyond it.
                const point& Y = X[y];
                const point edge = X[z] - Y;
                const float edgeLength2 = len2(edge);
                // A collapsed edge has no line to measure a distance from, nor a side to bend towards.
                if (edgeLength2 == 0.0f) continue;
                const int beyond = f.across[y];
                point nb;
                if (beyond >= 0) {
                    nb = faceNormals[std::size_t(beyond)];
                } else {
                    nb = normalized(normal(f.corners[y], added) + normal(f.corners[z], added));
                }
                const float s = dot(X[x] - Y, edge) / edgeLength2;
                float amount = dist(X[x], Y + s * edge) * bending;
                const point hinge = cross(n, nb);
                if (dot(n, nb) > 0.0f) amount *= len(hinge);
                if (dot(hinge, edge) < 0.0f) amount = -amount;
                shift[slot] += amount * n;
            }
        }
        for (int v = 0; v < moving; ++v)
            if (faceCount[v] != 0)
                added[std::size_t(first + v)].position += shift[v] * (step / float(faceCount[v]));
    }
}

}  // namespace meshkernel
