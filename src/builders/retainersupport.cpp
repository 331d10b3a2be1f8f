/*
 * Builds the six control points of a retainer support on working copies of the two picks, so that
 * the ends can change places without touching the caller's points.
 */
#include "builders/retainersupport.h"

#include <utility>

#include "MeshKernel/Mesh.h"

using meshkernel::point;

namespace {

// The unit direction of d, or the x axis when d has no length to speak of.
point directionOr(point d) {
    // normalize scales the by-value copy in place and yields the length it had, so the test must
    // run before d is returned.
    return meshkernel::normalize(d) > 1e-6f ? d : point(1, 0, 0);
}

}  // namespace

std::unique_ptr<meshkernel::Mesh> supportControlPolygon(const point& p0, const point& n0, const point& p1,
                                                        const point& n1) {
    point P0 = p0, N0 = n0, P1 = p1, N1 = n1;
    if (P1[1] < P0[1]) {
        std::swap(P0, P1);
        std::swap(N0, N1);
    }
    using retainersupport::kLift;
    using retainersupport::kMaxReach;
    const point A = P0 + kLift * N0;
    const point B = P1 + kLift * N1;
    const float L = meshkernel::len(B - A);
    const point u = L > 0.0f ? (B - A) * (1.0f / L) : point(1, 0, 0);
    // Lifted ends 10 mm apart give C = 3, ends 5 mm apart give 0.4 * 5 = 2.
    const float C = L > 2.0f * kMaxReach ? kMaxReach : 0.4f * L;
    const point t = directionOr(u - meshkernel::dot(u, N0) * N0);
    const point Q = A + C * t;
    const point v = directionOr(Q - B);
    auto mesh = std::make_unique<meshkernel::Mesh>();
    mesh->vertices = {P0, A, Q, B + C * v, B, P1};
    return mesh;
}
