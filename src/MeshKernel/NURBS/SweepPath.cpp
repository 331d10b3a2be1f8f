/*
 * Turns a list of path points with directions into a smooth path and samples points, tangents and
 * frame directions along it. The constructor does the building: it optionally tidies the points,
 * rounds the corners, fits one curve to each piece and stores dense samples with their arc
 * lengths. If rounding is off, a curve bends too tightly or nothing can be sampled, it stores one
 * cubic from end to end in fallback_ instead. The sampling methods check fallback_ first and
 * otherwise read the stored samples, whose arrays run in parallel.
 */
#include "MeshKernel/NURBS/SweepPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;

// Distance of q from the line through o along the unit direction d, and the projection g of q - o on d.
float lineDistance(const point& o, const point& d, const point& q, float& g) {
    const point v = q - o;
    g = dot(d, v);
    return len(v - d * g);
}

template <class T>
void eraseAt(std::vector<T>& v, std::size_t i) {
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

// Turns v about the unit axis k by angle (right-handed), in double precision.
point rotate(const point& v, const point& k, double angle) {
    const dpoint V(v), K(k);
    const double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' rotation formula, which holds only for a unit axis. Turning +x about +z by a
    // quarter turn gives +y.
    const dpoint r = V * c + cross(K, V) * s + K * (dot(K, V) * (1.0 - c));
    return point(r);
}

// Rounding can leave the dot product of two unit vectors just above 1, where acos would return NaN
// and spoil each frame computed from it.
float clampedAcos(float x) {
    return std::acos(std::clamp(x, -1.0f, 1.0f));
}

}  // namespace

SweepPath::SweepPath(std::vector<point> P, std::vector<point> D, int maxDegree, float maxStep, bool round,
                     float filletRadius, float /*unused*/, float minRadius, bool skipCurvatureTest,
                     bool cleanup) {
    // Makes the directions as many as the points, padding with +x or cutting the surplus, so that
    // the cleanup can erase and swap both lists with the same index.
    D.resize(P.size(), point(1, 0, 0));
    if (cleanup && P.size() >= 3) {
        const std::vector<point> keepP = P, keepD = D;
        float g = 0.0f;
        {
            const point d = normalized(P[1] - P[0]);
            // Drops the third point when it lies close to the first line but falls short of the
            // second point, which means the path doubles back. With points at x = 0, 10 and 8, the
            // last one 0.2 off the line, g is 8 and the point goes. The distance must be tested
            // first because that call sets g.
            if (lineDistance(P[0], d, P[2], g) <= 0.3f && len(P[1] - P[0]) > g) eraseAt(P, 2), eraseAt(D, 2);
        }
        if (P.size() >= 3) {
            const std::size_t n = P.size();
            const point d = normalized(P[n - 2] - P[n - 1]);
            if (lineDistance(P[n - 1], d, P[n - 3], g) <= 0.3f && len(P[n - 1] - P[n - 2]) > g)
                eraseAt(P, n - 3), eraseAt(D, n - 3);
        }
        if (P.size() >= 3) {
            for (std::size_t i = 0; i + 2 < P.size(); ++i) {
                const point d = normalized(P[i + 1] - P[i]);
                // Inside the path a doubling back is mended by exchanging the two points instead
                // of dropping one: x = 0, 10, 8 becomes 0, 8, 10. The directions move along with
                // their points.
                if (lineDistance(P[i], d, P[i + 2], g) <= 0.1f && len(P[i + 1] - P[i]) > g) {
                    std::swap(P[i + 1], P[i + 2]);
                    std::swap(D[i + 1], D[i + 2]);
                }
            }
        }
        std::vector<point> cp{P[0]}, cd{D[0]};
        for (std::size_t i = 1; i < P.size(); ++i) {
            // Compares with the last kept point, not with the previous input point, so a run of
            // tiny steps is thinned and not removed as a whole.
            if (dist(P[i], cp.back()) <= 0.1f) continue;
            cp.push_back(P[i]);
            cd.push_back(D[i]);
        }
        // The cleanup counts only if at least five points survive. Otherwise the saved lists come
        // back and the erasures and swaps above are undone too. The flag also makes sampleFrames
        // space its points more widely.
        if (cp.size() > 4) {
            P = std::move(cp), D = std::move(cd);
            cleanupKept_ = true;
        } else {
            P = keepP, D = keepD;
        }
    }
    const std::size_t n = P.size();
    if (n < 2) return;  // a point or none: no path
    // Both end directions point into the path, s forward from the start and e backward from the
    // end, as makeFallback needs them for its inner control points.
    const point s = normalized(P[1] - P[0]);
    const point e = normalized(P[n - 2] - P[n - 1]);
    if (!round) {
        makeFallback(P, D, s, e);
        return;
    }

    roundCorners(filletRadius, P, D);
    // Consecutive breaks delimit one curve. Three path points round to five with breaks at 0, 1, 3
    // and 4, giving a straight piece, a three-point corner and another straight piece.
    std::vector<int> bp;
    for (std::size_t i = 0; i < breaks_.size(); ++i)
        if (breaks_[i]) bp.push_back(static_cast<int>(i));
    const int lastIndex = static_cast<int>(rounded_.size()) - 1;
    if (bp.empty() || bp.front() != 0) bp.insert(bp.begin(), 0);
    if (bp.back() != lastIndex) bp.push_back(lastIndex);

    struct Segment {
        std::unique_ptr<nlCurve> curve;
        float step;
    };
    std::vector<Segment> segs;
    for (std::size_t k = 0; k + 1 < bp.size(); ++k) {
        const int a = bp[k], b = bp[k + 1], m = b - a + 1;
        std::vector<nlPoint> pts;
        float smallest = std::numeric_limits<float>::infinity();
        for (int i = a; i <= b; ++i) {
            const point& q = rounded_[static_cast<std::size_t>(i)];
            pts.emplace_back(q[0], q[1], q[2], 1.0);
            if (i > a) smallest = std::min(smallest, dist(q, rounded_[static_cast<std::size_t>(i) - 1]));
        }
        // The degree cannot exceed the number of points less one, so a straight piece of two
        // points has degree 1 at most, whatever maxDegree says.
        auto curve = std::make_unique<nlCurve>(pts.data(), m, 0, std::min(maxDegree, m - 1), false, nullptr);
        segs.push_back({std::move(curve), std::min(0.25f * smallest, maxStep)});
    }
    if (!skipCurvatureTest) {
        for (const Segment& sg : segs) {
            if (sg.curve->isEmpty()) continue;
            float u = 0.0f;
            for (int i = 0; i <= 100; ++i, u += 0.01f) {
                // One spot that is too tight on any piece rejects the whole rounded path. The test
                // runs before sampling, so samples_ is still empty when the fallback takes over.
                if (sg.curve->curvatureRadius(u) < minRadius) {
                    makeFallback(P, D, s, e);
                    return;
                }
            }
        }
    }
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const nlCurve& c = *segs[k].curve;
        const float L = c.isEmpty() ? std::numeric_limits<float>::quiet_NaN() : curveLength(c);
        if (std::isnan(L)) continue;
        const float q = std::ceil(L / segs[k].step);
        // The value is capped while still a float, since converting one beyond the int range is
        // undefined. A step of 0 from coincident points makes the quotient infinite or NaN, and 3
        // samples are used. The minimum of 3 also keeps m - 1 above zero below. A length of 10
        // with step 0.5 gives 20 samples.
        const int m = std::isfinite(q) ? std::clamp(static_cast<int>(std::min(q, 1e6f)), 3, 1000000) : 3;
        segStarts_.push_back(static_cast<int>(samples_.size()));
        const std::vector<point> pts = sampleCurvePoints(c, m), tan = sampleCurveTangents(c, m);
        // A piece other than the last leaves out its end sample, because the next piece begins
        // there.
        const int take = (k + 1 == segs.size()) ? m : m - 1;
        for (int i = 0; i < take; ++i) {
            samples_.push_back(pts[static_cast<std::size_t>(i)]);
            tangents_.push_back(tan[static_cast<std::size_t>(i)]);
            segParams_.push_back(static_cast<float>(i) / static_cast<float>(m - 1));
        }
    }
    if (samples_.empty()) {
        verbose_printf(
            "SweepPath: no segment of the rounded path could be sampled; using the end-to-end cubic\n");
        segStarts_.clear();
        makeFallback(P, D, s, e);
        return;
    }
    // The closing entry lets each sampled piece run from its own start to the next entry,
    // including the last one.
    segStarts_.push_back(static_cast<int>(samples_.size()) - 1);
    arc_.assign(samples_.size(), 0.0f);
    for (std::size_t i = 1; i < samples_.size(); ++i)
        arc_[i] = arc_[i - 1] + dist(samples_[i], samples_[i - 1]);
    const float total = arc_.back();
    normArc_.assign(samples_.size(), 0.0f);
    // A path of zero length keeps zeros here and avoids 0 / 0. Otherwise the values rise from 0 to
    // exactly 1.
    if (total > 0.0f)
        for (std::size_t i = 1; i < samples_.size(); ++i)
            normArc_[i] = arc_[i] / total;
}

SweepPath::~SweepPath() = default;

// The inner control points lie on the end directions, at three quarters of the chord's projection
// on them. For ends 4 apart and both directions along the chord, they sit 3 from their own ends; a
// direction square to the chord puts the control point on the end itself. The rounded data is
// cleared so that only the two end directions remain for sampleFrames.
void SweepPath::makeFallback(const std::vector<point>& P, const std::vector<point>& D, const point& s,
                             const point& e) {
    rounded_.clear(), breaks_.clear(), dirs_.clear();
    const point& a = P.front();
    const point& b = P.back();
    const point c1 = a + s * (0.75f * dot(s, b - a));
    const point c2 = b + e * (0.75f * dot(e, a - b));
    std::vector<nlCtrlPoint> ctrl;
    for (const point& q : {a, c1, c2, b})
        ctrl.push_back(nlPoint(q[0], q[1], q[2], 1.0));
    fallback_ = std::make_unique<nlCurve>(3, 4, std::move(ctrl), nullptr);
    dirs_ = {D.front(), D.back()};
}

// Replaces each inner point by three: where the rounding starts, its middle and where it ends.
// Only the middle is no break. The three lists grow together, and n points become 3(n - 2) + 2, so
// 4 become 8.
void SweepPath::roundCorners(float r, const std::vector<point>& P, const std::vector<point>& D) {
    rounded_.clear(), breaks_.clear(), dirs_.clear();
    const std::size_t n = P.size();
    if (n == 0) return;
    auto dirAt = [&](std::size_t i) { return normalized(i < D.size() ? D[i] : point(1, 0, 0)); };
    rounded_.push_back(P[0]), breaks_.push_back(true), dirs_.push_back(dirAt(0));
    for (std::size_t j = 1; j + 1 < n; ++j) {
        // Dividing by 2.1 instead of 2 keeps the roundings at both ends of a leg from meeting:
        // together they take at most about 95% of it. Legs of 4.2 and 10 give a limit of 2.
        const float limit = std::min(len(P[j - 1] - P[j]), len(P[j + 1] - P[j])) / 2.1f;
        const point a = normalized(P[j - 1] - P[j]);
        const point b = normalized(P[j + 1] - P[j]);
        const point c = a + b;
        const point nc = normalized(c);
        // Half the angle between the two legs. At a right-angled corner it is 45 degrees, so the
        // setback equals r and the ratio is about 0.414, which puts the middle on the circle of
        // radius r touching both legs.
        const float theta = clampedAcos(dot(a, nc));
        float setback;
        // Opposite legs cancel, so there is no bisector and hardly a corner; a tiny setback keeps
        // the three points distinct. When the path turns straight back, theta is 0, the quotient
        // grows without bound and the limit takes over.
        if (len2(c) < kFloatEpsilon)
            setback = 0.0001f;
        else
            setback = std::min(std::fabs(r * std::cos(theta) / std::sin(theta)), limit);
        const float cosTheta = std::sin(static_cast<float>(M_PI / 2.0) - theta);
        // Straight through (theta a right angle) the middle lies on the corner.
        const float ratio = cosTheta != 0.0f ? (1.0f - std::sin(theta)) / cosTheta : 0.0f;
        const point d = dirAt(j);
        rounded_.push_back(P[j] + a * setback), breaks_.push_back(true), dirs_.push_back(d);
        rounded_.push_back(P[j] + nc * (setback * ratio)), breaks_.push_back(false), dirs_.push_back(d);
        rounded_.push_back(P[j] + b * setback), breaks_.push_back(true), dirs_.push_back(d);
    }
    if (n > 1) rounded_.push_back(P[n - 1]), breaks_.push_back(true), dirs_.push_back(dirAt(n - 1));
}

float SweepPath::curveLength(const nlCurve& curve) {
    auto at = [&](float u) {
        const nlPoint p = curve.evaluate(u);
        return dpoint(p.x(), p.y(), p.z());
    };
    dpoint prev = at(0.0f);
    // The chords are added up in double and rounded to float once, at the end.
    double L = 0.0;
    float u = 0.0f;
    for (int k = 0; k < 101; ++k) {
        u += 0.01f;
        const dpoint q = at(u);
        L += dist(prev, q);
        prev = q;
    }
    return static_cast<float>(L);
}

namespace {

// f at m parameters 0, 1/(m - 1), ..., the step summed in single precision.
template <class F>
std::vector<point> atEvenParameters(int m, F f) {
    std::vector<point> out;
    if (m <= 0) return out;
    out.reserve(static_cast<std::size_t>(m));
    const float step = m > 1 ? 1.0f / static_cast<float>(m - 1) : 0.0f;
    float u = 0.0f;
    for (int i = 0; i < m; ++i, u += step)
        out.push_back(f(u));
    return out;
}

}  // namespace

std::vector<point> SweepPath::sampleCurvePoints(const nlCurve& curve, int m) {
    return atEvenParameters(m, [&](float u) {
        const nlPoint p = curve.evaluate(u);
        return point(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
    });
}

// Uses the same parameters as sampleCurvePoints for equal m, so tangent i belongs to point i.
std::vector<point> SweepPath::sampleCurveTangents(const nlCurve& curve, int m) {
    return atEvenParameters(m, [&](float u) {
        const nlVector t = curve.tangent(u);
        return normalized(point(static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.z)));
    });
}

void SweepPath::samplePoints(std::vector<point>& out) const {
    out = fallback_ ? sampleCurvePoints(*fallback_, 50) : samples_;
}

// P, T and F come back with equal lengths, or all empty when there is no path. F starts from the
// first direction, is carried along the tangents and is then twisted towards the last direction.
void SweepPath::sampleFrames(float h, std::vector<point>& P, std::vector<point>& T,
                             std::vector<point>& F) const {
    P.clear(), T.clear(), F.clear();
    if (!fallback_ && samples_.empty()) return;
    // With 0 only points that coincide with the previous one are skipped; after a kept cleanup the
    // points must be more than 2h apart.
    const float minSpacing = cleanupKept_ ? 2.0f * h : 0.0f;
    const float length = fallback_ ? curveLength(*fallback_) : arc_.back();
    const float q = length / h;
    // Length 25 with h = 2 gives 12 intervals and so 13 parameters. A zero h makes the quotient
    // infinite and selects the upper bound, while NaN selects 10.
    const int K = std::isfinite(q) ? std::clamp(static_cast<int>(std::min(q, 1e6f)), 10, 1000000)
                                   : (std::isnan(q) ? 10 : 1000000);
    for (int k = 0; k <= K; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(K);
        point p, tan;
        if (fallback_) {
            const nlPoint e = fallback_->evaluate(t);
            const nlVector d = fallback_->tangent(t);
            p = point(static_cast<float>(e.x()), static_cast<float>(e.y()), static_cast<float>(e.z()));
            tan =
                normalized(point(static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)));
        } else {
            // The sample nearest to t in normalised arc length, the earlier on a tie (the lengths never
            // decrease, so the nearest is beside the first one not below t).
            const auto first = std::lower_bound(normArc_.begin(), normArc_.end(), t);
            std::size_t best = static_cast<std::size_t>(first - normArc_.begin());
            // Reached when the path has no length: all normalised values are 0 and none is at or
            // above a positive t.
            if (best == normArc_.size()) best = normArc_.size() - 1;
            if (first != normArc_.begin()) {
                const float before = *(first - 1);
                // Several samples can share the same normalised length; the second search goes
                // back to the first of them.
                const std::size_t b = static_cast<std::size_t>(
                    std::lower_bound(normArc_.begin(), normArc_.end(), before) - normArc_.begin());
                if (std::fabs(before - t) <= std::fabs(normArc_[best] - t)) best = b;
            }
            p = samples_[best];
            tan = tangents_[best];
        }
        if (!P.empty() && dist(P.back(), p) <= minSpacing) continue;
        P.push_back(p);
        T.push_back(tan);
    }
    if (P.size() >= 2) T[0] = normalized(P[1] - P[0]);
    // Flips a tangent that points against its predecessor. Going forward matters, as each one is
    // compared with a neighbour already settled.
    for (std::size_t i = 1; i < T.size(); ++i)
        if (dot(T[i], T[i - 1]) < 0.0f) T[i] = -T[i];
    F.push_back(normalized(dirs_.empty() ? point(1, 0, 0) : dirs_.front()));
    // Applies to the previous direction the rotation that takes one tangent to the next, so the
    // frame follows the bend without turning about the path. Nearly parallel tangents give no
    // usable axis, and the direction is copied.
    for (std::size_t i = 1; i < P.size(); ++i) {
        const point x = cross(T[i - 1], T[i]);
        if (len(x) > kFloatEpsilon) {
            const float angle = clampedAcos(dot(normalized(T[i - 1]), normalized(T[i])));
            F.push_back(normalized(rotate(F.back(), normalized(x), angle)));
        } else {
            F.push_back(F.back());
        }
    }
    if (F.size() < 2) return;
    const point& Tl = T.back();
    const point raw = dirs_.empty() ? point(1, 0, 0) : dirs_.back();
    // Removes the part of the last direction along the final tangent, so that the remaining
    // difference is purely a turn about the path.
    const point target = normalized(raw - Tl * dot(raw, Tl));
    const point& Fl = F.back();
    const float total = clampedAcos(dot(Fl, target) / (len(target) * len(Fl)));
    float increment = total / static_cast<float>(F.size());
    // The arc cosine gives no sign, so it is taken from the side on which the target lies. With
    // the tangent along +z, the frame along +x and the target along +y, the cross product points
    // to -z and the turn stays positive.
    if (dot(Tl, cross(target, Fl)) > 0.0f) increment = -increment;
    // The twist grows evenly with the index, and frame 0 keeps the starting direction.
    for (std::size_t i = 1; i < F.size(); ++i)
        F[i] = normalized(rotate(F[i], normalized(T[i]), static_cast<double>(i) * increment));
}

}  // namespace meshkernel
