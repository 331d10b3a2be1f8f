// The first patch of a hole: triangle weights and greedy ear cutting of the boundary loop.
#include <cmath>
#include <queue>

#include "MeshKernel/holes/holes_impl.h"

namespace meshkernel {

float HoleFillerImpl::triangleWeight(float target, const PatchVertices& added, int a, int b, int c,
                                     bool ear) const {
    if (a == b || b == c || c == a) return kDegenerateWeight;
    const point &A = position(a, added), &B = position(b, added), &C = position(c, added);
    // A triangle without area is as degenerate as one with a repeated corner.
    if (hasNoArea(A, B, C)) return kDegenerateWeight;
    const point n = normalized(cross(B - C, A - B));

    float agreement = 0.0f;
    for (int v : {a, b, c}) {
        const float d = dot(normal(v, added), n);
        if (d < -0.999f) return kDegenerateWeight;
        agreement += d / (d + 1.0f);
    }

    const point ab = A - B, bc = B - C, ca = C - A;
    const float longest = std::max({len(ab), len(bc), len(ca)});
    const float size = longest / target + 1.0f;
    const point e1 = normalized(ab), e2 = normalized(bc), e3 = normalized(ca);
    float shape;
    if (ear) {
        shape = 2.0f + dot(e1, e2);
    } else {
        const float s1 = 1.0f + dot(e1, e3), s2 = 1.0f + dot(e2, e3), s3 = 1.0f + dot(e1, e2);
        shape = s1 * s1 + s2 * s2 + s3 * s3;
    }
    const float weight = agreement * std::sqrt(size) - size * shape;
    // A target length of 0 (a mesh of mostly collapsed edges) gives 0/0 or inf - inf here; a NaN would
    // break the ordering of the ear heap and of the flip test.
    return std::isnan(weight) ? kDegenerateWeight : weight;
}

void HoleFillerImpl::triangulateLoop(float target, const PatchVertices& added, const Loop& loop,
                                     Patch& patch) const {
    const int n = int(loop.size());
    if (n < 3) return;
    auto lighter = [](const EarCandidate& x, const EarCandidate& y) { return x.weight < y.weight; };
    std::priority_queue<EarCandidate, std::vector<EarCandidate>, decltype(lighter)> heap(lighter);
    // An ear whose diagonal is already a mesh edge would make that edge non-manifold.
    auto push = [&](int i, int j, int k, float existingDiagonal) {
        const float w = areNeighbors(loop[i], loop[k])
                            ? existingDiagonal
                            : triangleWeight(target, added, loop[i], loop[j], loop[k], true);
        heap.push(EarCandidate{i, j, k, w});
    };
    for (int i = 0; i < n; ++i)
        push(i, (i + 1) % n, (i + 2) % n, kDegenerateWeight);

    std::vector<bool> removed(std::size_t(n), false);
    while (!heap.empty()) {
        const EarCandidate ear = heap.top();
        heap.pop();
        // Stale candidates are dropped here rather than searched for in the heap.
        if (removed[ear.i] || removed[ear.k]) continue;
        removed[ear.j] = true;
        patch.push_back(PatchFace{Mesh::Face(loop[ear.k], loop[ear.j], loop[ear.i])});
        int e = (ear.k + 1) % n;
        while (removed[e])
            e = (e + 1) % n;
        if (e == ear.i) return;
        int f = (ear.i + n - 1) % n;
        while (removed[f])
            f = (f + n - 1) % n;
        push(ear.i, ear.k, e, kLaterDiagonalWeight);
        push(f, ear.i, ear.k, kLaterDiagonalWeight);
    }
}

}  // namespace meshkernel
