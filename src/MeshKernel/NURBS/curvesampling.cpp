/*
 * Turns point lists into nlCurve objects and samples those curves back into float points. Two
 * builders make degree 3 curves, from points with tangents or from bare control points, and the
 * resampling functions send the result down one shared route that picks a sample count from the
 * spacing and then walks the parameter in even steps. The corner-aware sampler instead cleans its
 * input, cuts it into runs at the corners, fits each run separately and joins the samples. No
 * state is kept between calls.
 */
#include "MeshKernel/NURBS/curvesampling.h"

#include <cmath>
#include <limits>

#include "MeshKernel/filter.h"
#include "MeshKernel/fits.h"

namespace meshkernel {

namespace {

// The weight is not read, so the point passed in must already be projected.
point toPoint(const nlPoint& p) {
    return {static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())};
}

nlCtrlPoint toCtrl(const point& p) {
    return nlPoint(p[0], p[1], p[2], 1.0);
}

// NaN fails the first comparison, infinity the second.
bool usableSpacing(float s) {
    return s > 0.0f && std::isfinite(s);
}

// The sample count for a spacing: the squares of 102 evaluation steps (the parameter added up in single
// precision runs to about 1.01), divided by the squared spacing, rounded up; at least 8.
int sampleCount(const nlCurve& curve, float spacing) {
    point a = toPoint(curve.evaluate(0.0));
    float u = 0.0f, S = 0.0f;
    for (int k = 0; k < 101; ++k) {
        u += 0.01f;
        const point b = toPoint(curve.evaluate(u));
        S += dist2(a, b);
        a = b;
    }
    const float s2 = spacing * spacing;
    const float q = std::ceil(S / s2);
    // NaN arises, for instance, as 0 / 0 when the curve has no extent and the squared spacing
    // underflows to zero.
    if (std::isnan(q)) return 8;
    // Compared while still a float, because converting infinity or a value beyond the range of int
    // is undefined.
    if (q >= static_cast<float>(kMaxSamples)) return kMaxSamples;
    return std::max(static_cast<int>(q), 8);
}

// The spacing must have been checked by the caller. The empty test comes first because sampleCount
// evaluates the curve straight away.
std::vector<point> samplesAtSpacing(const nlCurve& curve, float spacing) {
    if (curve.isEmpty()) return {};
    return sampleCurveByParameter(curve, sampleCount(curve, spacing));
}

}  // namespace

std::unique_ptr<nlCurve> curveFromPointsAndTangents(const std::vector<point>& P, const std::vector<point>& T,
                                                    bool closed) {
    const std::size_t N = P.size();
    // An empty curve rather than null, so that callers can dereference the result without a test.
    if (N < 2 || T.size() < N) return std::make_unique<nlCurve>();
    std::vector<nlCtrlPoint> ctrl;
    ctrl.reserve(3 * N + 1);
    const std::size_t pairs = closed ? N : N - 1;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::size_t j = (i + 1) % N;
        // Each inner control point lies a quarter of the chord along its tangent, and a tangent
        // that is not of unit length scales that. With P[0] = (0, 0, 0), P[1] = (4, 0, 0) and both
        // tangents (1, 0, 0), the control points sit at x = 0, 1, 3 and 4.
        const float f = 0.25f * len(P[j] - P[i]);
        ctrl.push_back(toCtrl(P[i]));
        ctrl.push_back(toCtrl(P[i] + f * T[i]));
        ctrl.push_back(toCtrl(P[j] - f * T[j]));
    }
    ctrl.push_back(toCtrl(closed ? P[0] : P[N - 1]));
    const int n = static_cast<int>(ctrl.size());
    return std::make_unique<nlCurve>(3, n, std::move(ctrl), nullptr);
}

std::unique_ptr<nlCurve> curveFromControlPoints(const std::vector<point>& P) {
    std::vector<nlCtrlPoint> ctrl;
    ctrl.reserve(P.size());
    for (const point& p : P)
        ctrl.push_back(toCtrl(p));
    const int n = static_cast<int>(ctrl.size());
    return std::make_unique<nlCurve>(3, n, std::move(ctrl), nullptr);
}

std::vector<point> sampleCurveByParameter(const nlCurve& curve, int count) {
    std::vector<point> out;
    if (curve.isEmpty()) return out;
    // The cap bounds only the memory reserved up front; the loop still runs count - 1 times.
    if (count > 0) out.reserve(static_cast<std::size_t>(std::min(count, kMaxSamples)));
    out.push_back(toPoint(curve.evaluate(0.0)));
    if (count < 2) return out;
    const float step = 1.0f / static_cast<float>(count - 1);
    float u = 0.0f;
    for (int i = 1; i < count; ++i) {
        u += step;
        const point p = toPoint(curve.evaluate(u));
        // A NaN distance fails this test too, so such a point is skipped like a repeat.
        if (dist2(p, out.back()) > 0.0f) out.push_back(p);
    }
    return out;
}

std::vector<point> resampleCurveThroughPoints(const std::vector<point>& points,
                                              const std::vector<point>& tangents, bool closed,
                                              float spacing) {
    if (!usableSpacing(spacing)) return {};
    // The temporary curve lives until the whole return expression is done, so it outlasts the
    // sampling.
    return samplesAtSpacing(*curveFromPointsAndTangents(points, tangents, closed), spacing);
}

std::vector<point> resampleCurveOverPoints(const std::vector<point>& points, float spacing) {
    if (!usableSpacing(spacing)) return {};
    return samplesAtSpacing(*curveFromControlPoints(points), spacing);
}

std::vector<int> setBitIndices(const std::vector<bool>& bits) {
    std::vector<int> out;
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<point> sampleCurveWithCorners(const std::vector<point>& input,
                                          const std::vector<bool>& cornerBits, int degree, float spacing,
                                          bool closed, bool simplify) {
    std::vector<point> out;
    if (!usableSpacing(spacing)) return out;
    // Coincident neighbours would give a zero chord in the fit; the kept point inherits a corner bit.
    std::vector<point> P;
    std::vector<bool> corner;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // Points beyond the end of a short cornerBits count as no corner.
        const bool bit = i < cornerBits.size() && cornerBits[i];
        if (!P.empty() && dist2(P.back(), input[i]) == 0.0f) {
            if (bit) corner.back() = true;
            continue;
        }
        P.push_back(input[i]);
        corner.push_back(bit);
    }
    if (closed && P.size() > 1 && dist2(P.back(), P.front()) == 0.0f) {
        if (corner.back()) corner.front() = true;
        P.pop_back();
        corner.pop_back();
    }
    const int N = static_cast<int>(P.size());
    if (N == 0) return out;
    // Taken only after the drops, since the indices must refer to P and not to input. Their
    // increasing order lets neighbours in C serve as the two ends of a run.
    std::vector<int> C = setBitIndices(corner);

    struct Run {
        int start, length;
    };
    std::vector<Run> runs;
    // A closed outline has one run per corner, the last wrapping past the end: N = 6 with corners
    // 1 and 4 gives points 1 to 4, then 4, 5, 0, 1. A single corner gives one run of all N points
    // starting there, and the fit is told to close it.
    if (closed) {
        if (C.empty()) C.push_back(0);
        for (std::size_t k = 0; k < C.size(); ++k) {
            const int ck = C[k];
            int end;
            if (C.size() == 1)
                end = ck == 0 ? N - 1 : (ck - 1 + N) % N;
            else
                end = C[(k + 1) % C.size()];
            int length = end - ck + 1;
            if (end < ck) length += N;
            runs.push_back({ck, length});
        }
    } else {
        if (C.empty()) C.push_back(0);
        if (C.front() != 0) C.insert(C.begin(), 0);
        // Both ends count as corners of an open line: N = 6 with a corner at 3 gives C = 0, 3, 5
        // and runs of 4 and 3 points. A lone point gives no run at all.
        if (C.back() != N - 1) C.push_back(N - 1);
        for (std::size_t k = 0; k + 1 < C.size(); ++k)
            runs.push_back({C[k], C[k + 1] - C[k] + 1});
    }

    std::vector<std::unique_ptr<nlCurve>> curves;
    std::vector<float> spacings;
    for (const Run& r : runs) {
        if (r.length == 0) break;
        std::vector<nlPoint> pts(static_cast<std::size_t>(r.length));
        float m = std::numeric_limits<float>::infinity();
        for (int i = 0; i < r.length; ++i) {
            const point& q = P[static_cast<std::size_t>((r.start + i) % N)];
            pts[i] = nlPoint(q[0], q[1], q[2], 1.0);
            if (i > 0) m = std::min(m, dist(q, P[static_cast<std::size_t>((r.start + i - 1) % N)]));
        }
        const bool closeIt = closed && runs.size() == 1;
        // A run of n points takes a degree of at most n - 1, so two points are fitted with degree
        // 1 whatever was asked for.
        curves.push_back(std::make_unique<nlCurve>(pts.data(), r.length, 0, std::min(degree, r.length - 1),
                                                   closeIt, nullptr));
        // At most a quarter of the run's shortest chord: spacing 1 with a shortest chord of 0.4
        // becomes 0.1. The dropped repeats keep this above zero, and a one-point run keeps the
        // caller's spacing because m is still infinite.
        spacings.push_back(std::min(spacing, 0.25f * m));
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
        std::vector<point> samples = samplesAtSpacing(*curves[k], spacings[k]);
        if (simplify && !samples.empty()) {
            std::vector<point> simplified;
            simplifyPolyline(0.005f, samples, simplified);
            samples = std::move(simplified);
        }
        // Neighbouring runs share their corner point, so each run but the last gives up its final
        // sample; otherwise the corner would appear twice.
        if (curves.size() > 1 && k + 1 < curves.size() && !samples.empty()) samples.pop_back();
        out.insert(out.end(), samples.begin(), samples.end());
        curves[k].reset();
    }
    thin_polyline(out, spacing * 0.01f);
    return out;
}

std::vector<point> pointsAlongSegment(const point& from, const point& to, float spacing, bool includeEnd) {
    std::vector<point> out;
    if (!usableSpacing(spacing)) return out;
    const float L = len(to - from);
    const float q = L / spacing;
    // Limited before the conversion to int, so a huge quotient cannot overflow it.
    const int n = std::isfinite(q) ? static_cast<int>(std::min(q, static_cast<float>(kMaxSamples))) : 0;
    if (n == 0) {
        // No step fits: the start alone when the end is wanted (L / 0 has no value).
        if (includeEnd) out.push_back(from);
        return out;
    }
    const point dir = L > 0.0f ? (to - from) / L : point(1, 0, 0);
    // The step is stretched to land on the end: L = 10 with spacing 3 gives n = 3 and steps of
    // 3.33, so 4 points with the end and 3 without.
    const float step = L / static_cast<float>(n);
    const int last = includeEnd ? n : n - 1;
    out.reserve(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        out.push_back(from + dir * (static_cast<float>(i) * step));
    return out;
}

}  // namespace meshkernel
