// Bent wire is straight stretches joined by bends of one radius: every interior corner of the control
// polygon becomes the two tangent points of its fillet arc with the arc's midpoint between them, which
// the sampler draws as a degree-2 piece between straight ones.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scEditableCurve.h"

using editors::unitOrX;
using meshkernel::point;

namespace {
// a + b shorter than this (squared) is a straight corner.
constexpr float kStraight2 = std::numeric_limits<float>::epsilon();
constexpr float kStraightTangent = 0.0001f;
}  // namespace

void scEditableCurve::filletPolylineCorners(const std::vector<point>& P, float r, std::vector<point>& Q,
                                            std::vector<bool>& F) {
    Q.clear();
    F.clear();
    const int n = int(P.size());
    if (n == 0) return;
    std::vector<point> D;
    for (int i = 0; i + 1 < n; ++i)
        D.push_back(P[i] - P[i + 1]);
    // A fillet never uses more than half of the shorter of its two edges.
    std::vector<float> T;
    for (int k = 0; k + 2 < n; ++k) {
        const float half = 0.5f * std::min(meshkernel::len(D[k]), meshkernel::len(D[k + 1]));
        T.push_back(std::min(cornerTangentLength(P[k], P[k + 1], P[k + 2], r), half));
    }
    for (point& d : D)
        d = unitOrX(d);
    Q.push_back(P[0]);
    F.push_back(true);
    for (int l = 1; l + 1 < n; ++l) {
        const float t = T[l - 1];
        Q.push_back(P[l] + D[l - 1] * t);
        F.push_back(true);
        Q.push_back(cornerArcMidpoint(P[l - 1], P[l], P[l + 1], t));
        F.push_back(false);
        Q.push_back(P[l] - D[l] * t);
        F.push_back(true);
    }
    if (n > 1) {
        Q.push_back(P[n - 1]);
        F.push_back(true);
    }
}

void scEditableCurve::markAllCorners(const std::vector<point>& P, std::vector<point>& Q,
                                     std::vector<bool>& F) {
    Q = P;
    F.assign(P.size(), true);
}

float scEditableCurve::cornerTangentLength(const point& U, const point& V, const point& W, float r) {
    const point a = unitOrX(U - V), b = unitOrX(W - V), s = a + b;
    if (meshkernel::len2(s) < kStraight2) return kStraightTangent;
    const double theta = std::acos(std::clamp(double(meshkernel::dot(a, unitOrX(s))), -1.0, 1.0));
    return float(std::fabs(std::sin(std::numbers::pi / 2 - theta) * r / std::sin(theta)));
}

point scEditableCurve::cornerArcMidpoint(const point& U, const point& V, const point& W, float t) {
    const point a = unitOrX(U - V), b = unitOrX(W - V);
    // A straight corner has no arc: its bisector is undefined and the formula below gives 0/0 whenever
    // the line does not run along x.
    if (meshkernel::len2(a + b) < kStraight2) return V;
    const point s = unitOrX(a + b);
    const double theta = std::acos(std::clamp(double(meshkernel::dot(a, s)), -1.0, 1.0));
    const double w = (1.0 - std::sin(theta)) * t / std::sin(std::numbers::pi / 2 - theta);
    return V + s * float(w);
}
