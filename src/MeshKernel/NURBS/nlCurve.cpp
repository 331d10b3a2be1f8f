/*
 * Fits, evaluates, refines and splits NURBS curves held as a net of homogeneous control points
 * plus a knot vector. A fit turns point distances into parameters, averages those into knots,
 * fills one band row per point and solves for the control points; a closed fit runs the same path
 * over wrapped points and cuts out the middle. Evaluation takes a span s from the knot vector and
 * blends control points s - p to s. Net and knots have to change together, because the knot count
 * must stay points + degree + 1, and insertion ratios are read from the knots before the new knot
 * goes in.
 */
#include "MeshKernel/NURBS/nlCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "MeshKernel/NURBS/nlKnotInsertion.h"
#include "MeshKernel/base/messages.h"

namespace meshkernel {

using nurbs_detail::InsertionLine;

namespace {

// Gaussian elimination without pivoting over the band kl below, ku above the diagonal. Entries outside
// the band are zero and stay zero (no pivoting means no fill-in beyond it), so skipping them performs
// exactly the updates of the full scheme that change anything.
template <class At>
void solveBand(At A, int n, int kl, int ku, double* B, int m) {
    // The multiplier l is stored in the cell it has just eliminated, so the lower triangle ends up
    // holding the factors that the next loop applies to B.
    for (int i = 0; i + 1 < n; ++i) {
        const int jEnd = std::min(n - 1, i + kl), kEnd = std::min(n - 1, i + ku);
        for (int j = i + 1; j <= jEnd; ++j) {
            const double l = A(j, i) / A(i, i);
            A(j, i) = l;
            for (int k = i + 1; k <= kEnd; ++k)
                A(j, k) -= A(i, k) * l;
        }
    }
    // Forward substitution: repeats on B the row operations recorded below the diagonal, in the
    // same top-down order. The diagonal of that factor is an implied 1, so nothing is divided
    // here.
    for (int j = 1; j < n; ++j)
        for (int l = std::max(0, j - kl); l < j; ++l) {
            const double f = A(j, l);
            for (int c = 0; c < m; ++c)
                B[j * m + c] -= f * B[l * m + c];
        }
    // Back substitution from the last row up; row i needs the finished rows i + 1 to i + ku. The
    // pivot d is divided out last, so a zero pivot turns up in B as infinity or NaN.
    for (int i = n - 1; i >= 0; --i) {
        for (int k = std::min(n - 1, i + ku); k > i; --k) {
            const double f = A(i, k);
            for (int c = 0; c < m; ++c)
                B[i * m + c] -= f * B[k * m + c];
        }
        const double d = A(i, i);
        for (int c = 0; c < m; ++c)
            B[i * m + c] /= d;
    }
}

// Pascal's rule in 64 bits: from row 34 on the middle entries pass the range of int, and the largest,
// C(63, 31) = 916312070471295267, still fits.
struct BinomialTable {
    // The zero initialisation matters: cells with i > j are not written afterwards, and binomial
    // relies on them reading as 0.
    std::array<std::array<std::int64_t, 64>, 64> t{};
    BinomialTable() {
        for (int j = 0; j < 64; ++j) {
            t[j][0] = 1;
            t[j][j] = 1;
            for (int i = 1; i < j; ++i)
                t[j][i] = t[j - 1][i - 1] + t[j - 1][i];
        }
    }
};
const BinomialTable kBinomial;

}  // namespace

std::int64_t binomial(int j, int i) {
    if (j < 0 || i < 0 || j >= 64 || i >= 64) return 0;
    return kBinomial.t[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
}

// Scans the dense matrix for its farthest non-zeros below and above the diagonal and hands those
// distances to solveBand. A tridiagonal matrix gives kl = ku = 1, so elimination touches one row
// below each pivot instead of all of them. A and B are overwritten: B_ becomes the solution, A_
// the factors.
nlLinearSystem::nlLinearSystem(int n, int m, std::vector<double> A, std::vector<double> B)
    : n_(n), m_(m), A_(std::move(A)), B_(std::move(B)) {
    const std::size_t N = static_cast<std::size_t>(std::max(n, 0));
    if (n <= 0 || m <= 0 || A_.size() < N * N || B_.size() < N * static_cast<std::size_t>(m)) return;
    int kl = 0, ku = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (A_[static_cast<std::size_t>(r) * N + c] != 0.0)
                kl = std::max(kl, r - c), ku = std::max(ku, c - r);
    double* a = A_.data();
    solveBand([a, N](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * N + c]; }, n, kl, ku,
              B_.data(), m);
}

// Same solver on compact storage, where only the index mapping differs. With kl = ku = 1 a row
// takes 3 values and the diagonal of row r sits at 3r + 1. Cells of the first and last rows that
// fall outside the matrix exist in the array but are not accessed.
nlLinearSystem::nlLinearSystem(int n, int m, int kl, int ku, std::vector<double> band, std::vector<double> B)
    : n_(n), m_(m), A_(std::move(band)), B_(std::move(B)) {
    const std::size_t w = static_cast<std::size_t>(kl + ku + 1);
    if (n <= 0 || m <= 0 || kl < 0 || ku < 0 || A_.size() < static_cast<std::size_t>(n) * w ||
        B_.size() < static_cast<std::size_t>(n) * m)
        return;
    double* a = A_.data();
    solveBand(
        [a, w, kl](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * w + (c - r + kl)]; }, n,
        kl, ku, B_.data(), m);
}

// This is how a singular system is noticed: elimination itself does not test its pivots, and a
// zero one leaves a non-finite value in B.
bool nlLinearSystem::finite() const {
    if (n_ <= 0 || B_.size() < static_cast<std::size_t>(n_) * std::max(m_, 0)) return false;
    return std::all_of(B_.begin(), B_.end(), [](double v) { return std::isfinite(v); });
}

// ---- construction ------------------------------------------------------------------------------------

nlCurve::nlCurve(const nlCurve& o) {
    *this = o;
}

// Deep copy, so that the two curves can be refined or split independently. An empty source resets
// this net and knot vector to null.
nlCurve& nlCurve::operator=(const nlCurve& o) {
    if (this == &o) return *this;
    p_ = o.p_;
    net_ = o.net_ ? std::make_unique<nlCtrlPointNetCurve>(*o.net_) : nullptr;
    knots_ = o.knots_ ? std::make_unique<nlKnotVector>(*o.knots_) : nullptr;
    return *this;
}

// Takes the points by value and drops those beyond n. A given knots pointer must supply n + p + 1
// values, for example 8 for 4 points of degree 3. They are flagged as clamped, which makes
// evaluation at the first and last knot return the end control points directly.
nlCurve::nlCurve(int p, int n, std::vector<nlCtrlPoint> points, const double* knots) {
    if (p < 0 || n < p + 1 || points.size() < static_cast<std::size_t>(n)) {
        verbose_printf("nlCurve: %d control points cannot carry degree %d; the curve is empty\n", n, p);
        return;
    }
    points.resize(static_cast<std::size_t>(n));
    p_ = p;
    net_ = std::make_unique<nlCtrlPointNetCurve>(std::move(points));
    const uint32_t count = static_cast<uint32_t>(n + p + 1);
    knots_ = knots ? std::make_unique<nlKnotVector>(knots, count, p, true)
                   : std::make_unique<nlKnotVector>(0.0, 1.0, count, p);
}

nlCurve::nlCurve(const nlPoint* points, int n, int paramType, int p, bool closed,
                 std::vector<double>* outParams) {
    if (paramType < 0 || paramType > 1) {
        verbose_printf("nlCurve: unknown parameterisation %d; the curve is empty\n", paramType);
        return;
    }
    bool ok = closed ? interpolateClosed(paramType, points, n, p, outParams)
                     : interpolate(paramType, points, n, p, outParams);
    if (!ok) makeEmpty();
}

void nlCurve::makeEmpty() {
    p_ = 0;
    net_.reset();
    knots_.reset();
}

// Starts from the empty state and fills the members only after the solve has succeeded, so a
// failed fit leaves no half-built curve and does not touch outParams.
bool nlCurve::interpolate(int paramType, const nlPoint* P, int n, int p, std::vector<double>* outParams) {
    makeEmpty();
    if (!P || p < 1 || n < p + 1) {
        verbose_printf("nlCurve: %d points cannot be fitted with degree %d; the curve is empty\n", n, p);
        return false;
    }
    // The projected copies serve only to measure distances; the system below is solved for the
    // original homogeneous coordinates, weight included.
    std::vector<nlPoint> proj(P, P + n);
    for (auto& q : proj)
        q.project();
    std::vector<double> d(static_cast<std::size_t>(n), 0.0);
    double D = 0.0;
    for (int k = 1; k < n; ++k) {
        double dk = std::sqrt(nlPoint::distance2(proj[k - 1], proj[k]));
        // Two equal neighbours would get the same parameter and so two identical matrix rows. The
        // negated test also rejects a NaN distance.
        if (!(dk > 0.0)) {
            verbose_printf("nlCurve: fit points %d and %d coincide; the curve is empty\n", k - 1, k);
            return false;
        }
        if (paramType == 1) dk = std::sqrt(dk);
        d[static_cast<std::size_t>(k)] = dk;
        D += dk;
    }
    if (!(D > 0.0) || !std::isfinite(D)) {
        verbose_printf("nlCurve: fit points have no finite extent; the curve is empty\n");
        return false;
    }
    // Parameters are running sums of the steps divided by their total. Steps of 1 and 3 give 0,
    // 0.25, 1 by chord length, and about 0, 0.37, 1 with the square roots of paramType 1.
    std::vector<double> u(static_cast<std::size_t>(n), 0.0);
    for (int k = 1; k <= n - 2; ++k)
        u[k] = u[k - 1] + d[k] / D;
    // Set rather than summed, so that rounding cannot move it off the last knot, which is exactly
    // 1.
    u[static_cast<std::size_t>(n - 1)] = 1.0;

    auto knots = std::make_unique<nlKnotVector>(static_cast<uint32_t>(n), p, u.data());

    // The rows' non-zeros lie in the spans of their parameters; find the band they cover first.
    std::vector<int> spans(static_cast<std::size_t>(n), -1);
    // Row k has its non-zeros in columns s - p to s, so kl and ku are the farthest reaches left
    // and right of the diagonal. Five evenly spaced parameters with degree 2 put rows 1 to 3 in
    // spans 2 to 4, hence kl = ku = 1 and 15 stored values instead of 25.
    int kl = 0, ku = 0;
    for (int k = 1; k <= n - 2; ++k) {
        const int s = knots->findSpan(u[k]);
        if (s < p) continue;
        spans[k] = s;
        kl = std::max(kl, k - (s - p));
        ku = std::max(ku, s - k);
    }
    const int w = kl + ku + 1;
    std::vector<double> band(static_cast<std::size_t>(n) * w, 0.0);
    auto at = [&](int r, int c) -> double& { return band[static_cast<std::size_t>(r) * w + (c - r + kl)]; };
    // The clamped ends make the curve start and finish on its end control points, so the first and
    // last rows simply equate those with the end fit points.
    at(0, 0) = 1.0;
    at(n - 1, n - 1) = 1.0;
    nurbs_detail::BasisBuffers buf(p);
    for (int k = 1; k <= n - 2; ++k) {
        const int s = spans[k];
        if (s < 0) continue;
        knots->basisInto(u[k], s, buf.N, buf.scratch);
        for (int j = 0; j <= p; ++j)
            at(k, s - p + j) = buf.N[j];
    }
    // Four right-hand sides, x, y, z and w, share one factorisation.
    std::vector<double> B(static_cast<std::size_t>(n) * 4);
    for (int k = 0; k < n; ++k) {
        B[4 * k] = P[k].x(), B[4 * k + 1] = P[k].y(), B[4 * k + 2] = P[k].z(), B[4 * k + 3] = P[k].w();
    }
    nlLinearSystem sys(n, 4, kl, ku, std::move(band), std::move(B));
    if (!sys.finite()) {
        verbose_printf("nlCurve: the fit of %d points has no finite solution; the curve is empty\n", n);
        return false;
    }
    const auto& X = sys.solution();
    std::vector<nlCtrlPoint> ctrl(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        ctrl[k] = nlPoint(X[4 * k], X[4 * k + 1], X[4 * k + 2], X[4 * k + 3]);
    p_ = p;
    net_ = std::make_unique<nlCtrlPointNetCurve>(std::move(ctrl));
    knots_ = std::move(knots);
    if (outParams) *outParams = std::move(u);
    return true;
}

// Fits the loop with its points repeated beyond both sides of the seam, then keeps one turn. The
// overlap gives the seam neighbours on both sides, as at an inner point.
bool nlCurve::interpolateClosed(int paramType, const nlPoint* P, int n, int p,
                                std::vector<double>* outParams) {
    makeEmpty();
    if (!P || n <= 0) {
        verbose_printf("nlCurve: no points to fit; the curve is empty\n");
        return false;
    }
    // m counts the distinct points. A repeated closing point has to go, because the wrap below
    // adds it again and interpolate refuses coincident neighbours.
    const int m = (n > 1 && P[0] == P[n - 1]) ? n - 1 : n;
    if (p < 1 || m < p + 1) {
        verbose_printf("nlCurve: %d points cannot be fitted closed with degree %d; the curve is empty\n", m,
                       p);
        return false;
    }
    // Last p points, all m points, then the first p + 1. For m = 4 and p = 3 the indices run 1 2 3
    // 0 1 2 3 0 1 2 3, which is m + 2p + 1 = 11 points.
    std::vector<nlPoint> ext;
    ext.reserve(static_cast<std::size_t>(m + 2 * p + 1));
    for (int i = m - p; i < m; ++i)
        ext.push_back(P[i]);
    for (int i = 0; i < m; ++i)
        ext.push_back(P[i]);
    for (int i = 0; i <= p; ++i)
        ext.push_back(P[i]);
    std::vector<double> t;
    if (!interpolate(paramType, ext.data(), static_cast<int>(ext.size()), p, &t)) return false;
    const double f = knots_->getFirst(), l = knots_->getLast();
    // P[0] occurs at positions p and m + p of the wrapped list, so a and b bound exactly one turn.
    const double a = t[static_cast<std::size_t>(p)], b = t[static_cast<std::size_t>(m + p)];
    // Both cuts leave the parameters unscaled, because b is measured on the original range;
    // rescaling after the first cut would shift it. The single normalize afterwards restores the
    // range f to l.
    splitAt(a, true, false);
    splitAt(b, false, false);
    knots_->normalize(f, l);
    // Applies the same linear map to the parameters as normalize does to the knots. There are m +
    // 1 of them: the last belongs to the repeated first point.
    if (outParams) {
        outParams->resize(static_cast<std::size_t>(m) + 1);
        for (int i = 0; i <= m; ++i)
            (*outParams)[i] = f + (l - f) * (t[static_cast<std::size_t>(p + i)] - a) / (b - a);
    }
    return true;
}

// ---- evaluation --------------------------------------------------------------------------------------

nlPoint nlCurve::evaluateHomogeneous(double u) const {
    nlPoint out;
    out.setZero();
    if (isEmpty()) return nlPoint();
    const nlKnotVector& K = *knots_;
    // evalSpan keeps s - p and s inside the net even when u is out of range. The basis still gets
    // the unclamped u, so the end segment's polynomial is extended beyond the curve.
    const int s = K.evalSpan(u);
    nurbs_detail::BasisBuffers buf(p_);
    K.basisInto(u, s, buf.N, buf.scratch);
    const nlCtrlPoint* P = net_->getPts() + (s - p_);
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    for (int i = 0; i <= p_; ++i) {
        const double Ni = buf.N[i];
        x += Ni * P[i].x(), y += Ni * P[i].y(), z += Ni * P[i].z(), w += Ni * P[i].w();
    }
    out.set(x, y, z, w);
    return out;
}

// Blending is done in homogeneous space and divided by the weight once at the end; dividing the
// control points first would lose the effect of the weights.
nlPoint nlCurve::evaluate(double u) const {
    nlPoint q = evaluateHomogeneous(u);
    q.project();
    return q;
}

// Derivatives of x, y, z and w taken separately, without the quotient rule. The order is capped at
// 63, the last row of the binomial table that derivatives uses, so the result may be shorter than
// asked for. Orders above the degree come out as zero.
std::vector<nlPoint> nlCurve::derivativesHomogeneous(double u, int k) const {
    k = std::clamp(k, 0, 63);
    std::vector<nlPoint> out(static_cast<std::size_t>(k) + 1, nlPoint(0, 0, 0, 0));
    if (isEmpty()) {
        out[0] = nlPoint();
        return out;
    }
    const std::size_t P = static_cast<std::size_t>(p_) + 1;
    // One block holds the k + 1 rows of basis derivatives followed by the work area. Degree 3 with
    // k = 2 needs 12 + 32 = 44 doubles, so the heap is used only for large degrees or orders.
    const std::size_t need = (static_cast<std::size_t>(k) + 1) * P + nlKnotVector::derivativeWorkSize(p_);
    std::array<double, 512> local;
    std::vector<double> heap;
    double* ders = local.data();
    if (need > local.size()) heap.resize(need), ders = heap.data();
    const int s = knots_->evalSpan(u);
    knots_->basisDerivativesInto(u, s, k, ders, ders + (static_cast<std::size_t>(k) + 1) * P);
    const nlCtrlPoint* Pts = net_->getPts() + (s - p_);
    for (int d = 0; d <= k; ++d) {
        const double* row = ders + static_cast<std::size_t>(d) * P;
        double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
        for (int i = 0; i <= p_; ++i) {
            const double Ni = row[i];
            x += Ni * Pts[i].x(), y += Ni * Pts[i].y(), z += Ni * Pts[i].z(), w += Ni * Pts[i].w();
        }
        out[d].set(x, y, z, w);
    }
    return out;
}

// Recovers the derivatives of the projected curve by the quotient rule, lowest order first, since
// order d needs the finished results of lower orders. With A[0] = (2, w = 2) and A[1] = (3, w = 1)
// in x, C[0] is 1 and C[1] is (3 - 1 * 1) / 2 = 1. The weight at u must not be zero.
std::vector<nlPoint> nlCurve::derivatives(double u, int k) const {
    std::vector<nlPoint> A = derivativesHomogeneous(u, k);
    k = static_cast<int>(A.size()) - 1;
    std::vector<nlPoint> C(A.size());
    const double w0 = A[0].w();
    C[0] = A[0];
    C[0].project();
    for (int d = 1; d <= k; ++d) {
        nlPoint v = A[d];
        for (int i = 1; i <= d; ++i) {
            const double f = binomial(d, i) * A[i].w();
            const nlPoint& c = C[d - i];
            v.set(v.x() - f * c.x(), v.y() - f * c.y(), v.z() - f * c.z(), v.w() - f * c.w());
        }
        v.set(v.x() / w0, v.y() / w0, v.z() / w0, 0.0);
        C[d] = v;
    }
    return C;
}

// The plain first derivative, not scaled to unit length.
nlVector nlCurve::tangent(double u) const {
    const auto d = derivatives(u, 1);
    return {d[1].x(), d[1].y(), d[1].z()};
}

// Cube of the speed over the length of the cross product of first and second derivative. A circle
// of radius 2 traversed at speed 2 has both derivatives of length 2, giving 8 / 4 = 2. A straight
// or momentarily stationary curve has a vanishing cross product and reports the largest double
// instead of dividing by it.
double nlCurve::curvatureRadius(double u) const {
    const auto d = derivatives(u, 2);
    const nlVector d1(d[1].x(), d[1].y(), d[1].z()), d2(d[2].x(), d[2].y(), d[2].z());
    nlVector c;
    c.cross(d1, d2);
    const double cl = c.length();
    if (cl < 2.220446049250313e-16) return 1.7976931348623157e308;
    const double l = d1.length();
    return l * l * l / cl;
}

// ---- modification ------------------------------------------------------------------------------------

void nlCurve::insertKnot(double u, bool grow) {
    // Written as a negated range test so that a NaN parameter is turned away too.
    if (isEmpty() || !(u >= knots_->getFirst() && u <= knots_->getLast())) return;
    const int s = knots_->evalSpan(u);
    auto& pts = net_->points();
    // Without grow the net already holds the extra point at its end, which the shift overwrites.
    if (!grow) {
        if (pts.size() < 2) return;
        pts.pop_back();
    }
    std::vector<double> a(static_cast<std::size_t>(p_));
    // Ratios and span s refer to the knots before insertion, so the knot itself is added last.
    nurbs_detail::boehmRatios(knots_->knots(), u, s, p_, a.data());
    InsertionLine<nlCtrlPoint> line(std::move(pts));
    nurbs_detail::boehmInsert(line, s, p_, a.data());
    pts = line.finish();
    knots_->insertKnot(u, 1);
}

// Raises u to multiplicity p, at which point one control point lies on the curve at u and the net
// can be cut there. Cutting degree 2 over 0 0 0 1 1 1 at 0.5 inserts twice, giving 5 points and s
// = 4; both sides then use index 2, the tail keeping points 2 to 4 and the head 0 to 2. Cuts at or
// beyond the ends do nothing.
void nlCurve::splitAt(double u, bool keepTail, bool renormalise) {
    if (isEmpty()) return;
    const double f = knots_->getFirst(), l = knots_->getLast();
    if (u == f || u == l || !(u > f && u < l)) return;
    const int r = p_ - knots_->multiplicity(u);
    for (int i = 0; i < r; ++i)
        insertKnot(u, true);
    const int s = knots_->findSpan(u);
    const int index = keepTail ? s - p_ : knots_->prevSpan(s);
    net_->trimPts(static_cast<uint32_t>(std::max(index, 0)), keepTail);
    knots_->trim(u, keepTail);
    if (renormalise) knots_->normalize(f, l);
}

void nlCurve::refine(double tol) {
    if (isEmpty() || p_ < 2 || !(tol > 0.0)) return;
    const int p = p_;
    for (;;) {
        if (net_->getNumPts() == static_cast<uint32_t>(p)) return;
        // Net and knots are moved into the two lines for the pass, so the curve's own members are
        // unusable until they are put back below.
        InsertionLine<nlCtrlPoint> P(std::move(net_->points()));
        InsertionLine<double> U(std::move(knots_->knots()));
        bool inserted = false, stop = false;
        std::vector<const nlPoint*> window(static_cast<std::size_t>(p) + 1);
        std::vector<double> a(static_cast<std::size_t>(p));
        std::size_t i = 0;
        while (i + p < P.size()) {
            // Nothing before window i is read or written again in this pass.
            P.commit(i);
            U.commit(i);
            // Pointers are collected anew for every window, because committing or inserting moves
            // the elements they refer to.
            for (int k = 0; k <= p; ++k)
                window[k] = &P[i + k];
            if (!(maxChordDeviation(window.data(), static_cast<uint32_t>(p + 1)) > tol)) {
                ++i;
                continue;
            }
            if (P.size() >= kMaxControlPoints) {
                verbose_printf("nlCurve::refine: stopped at %zu control points\n", P.size());
                stop = true;
                break;
            }
            // Points i to i + p shape the curve on span i + p, so that is the span to halve. If it
            // is empty, mid equals lo and spanFrom walks on to the next span with some length.
            const double lo = U[i + p], hi = U[i + p + 1];
            const double mid = lo + (hi - lo) * 0.5;
            const int s = nurbs_detail::spanFrom(U, mid, static_cast<int>(i) + p);
            if (s < 0 || static_cast<std::size_t>(s) >= P.size()) {
                // The spans have shrunk to what floating point can split.
                verbose_printf("nlCurve::refine: no knot span left to split\n");
                stop = true;
                break;
            }
            nurbs_detail::boehmRatios(U, mid, s, p, a.data());
            nurbs_detail::boehmInsert(P, s, p, a.data());
            U.insertAt(static_cast<std::size_t>(s) + 1, mid);
            inserted = true;
            // Steps past the window just split. Its replacements are measured in the next pass,
            // which is certain to run because inserted is set, unless a stop intervenes.
            i += 2;
        }
        // Runs after an early stop as well: it returns the moved-out points and knots, which agree
        // in number because each insertion adds one to both.
        net_->points() = P.finish();
        knots_->knots() = U.finish();
        if (stop || !inserted) return;
    }
}

// ---- output ------------------------------------------------------------------------------------------

void nlCurve::getVertexNet(nlVertexNet& net, double tol, bool sampled) const {
    if (isEmpty()) return;
    if (sampled) {
        sampleUniform(net, tol);
    } else if (tol > 0.0) {
        // Refinement works on a copy, keeping this const call from changing the curve.
        nlCurve copy(*this);
        copy.refine(tol);
        net.setFromCtrlPts(copy.net_->getPts(), static_cast<int>(copy.net_->getNumPts()));
    } else {
        net.setFromCtrlPts(net_->getPts(), static_cast<int>(net_->getNumPts()));
    }
}

void nlCurve::sampleUniform(nlVertexNet& net, double tol) const {
    if (isEmpty() || !(tol <= 0.0)) return;
    // Takes as many samples as there are control points, evenly spaced in parameter rather than in
    // length: 5 points over 0 to 1 are evaluated at 0, 0.25, 0.5, 0.75 and 1.
    const int m = static_cast<int>(net_->getNumPts());
    const double f = knots_->getFirst(), l = knots_->getLast();
    std::vector<nlPoint> pts(static_cast<std::size_t>(m));
    // A single control point has no step: its one sample is the start.
    for (int i = 0; i < m; ++i)
        pts[i] = evaluate(m > 1 ? f + i * (l - f) / (m - 1) : f);
    net.setFromPts(pts.data(), m);
}

}  // namespace meshkernel
