/*
 * Supplies the arithmetic beneath the NURBS code: homogeneous points and vectors, knot vectors
 * with their basis functions, and control nets with flatness measures. Evaluation goes from a
 * parameter to a span, from the span to the p + 1 basis values that are non-zero there, and from
 * those to the control points the caller blends. Knot vectors and nets know nothing of each other,
 * so whoever inserts into or trims one must do the same to the other. Raw-buffer routines do the
 * numerical work, while the vector-returning variants allocate and call them.
 */
#include "MeshKernel/NURBS/nlKnots.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace meshkernel {

// Divides by the weight and returns the old one. A point of weight 0 has no finite position and
// stays as it is; projecting twice changes nothing more.
double nlPoint::project() {
    double old = w_;
    if (w_ != 0.0) {
        x_ /= w_, y_ /= w_, z_ /= w_;
        w_ = 1.0;
    }
    return old;
}

bool nlPoint::isFinite() const {
    return std::isfinite(x_) && std::isfinite(y_) && std::isfinite(z_) && std::isfinite(w_);
}

// Squared distance between the projected positions, computed on copies. Weights of exactly 1 skip
// the divisions.
double nlPoint::distance2(const nlPoint& a, const nlPoint& b) {
    nlPoint pa = a, pb = b;
    if (!(a.w_ == 1.0 && b.w_ == 1.0)) pa.project(), pb.project();
    double dx = pa.x_ - pb.x_, dy = pa.y_ - pb.y_, dz = pa.z_ - pb.z_;
    return dx * dx + dy * dy + dz * dz;
}

void nlPoint::print() const {
    std::cout << "( " << x_ << ", " << y_ << ", " << z_ << ", " << w_ << " )";
}

nlVector::nlVector(const nlPoint& a, const nlPoint& b, bool h) : homogeneous(h) {
    setDiff(a, b);
}

// A homogeneous vector takes all four coordinates as they are; otherwise the point is projected
// first and w is 0, so the weight cannot leak into lengths.
nlVector::nlVector(const nlPoint& p, bool h) : homogeneous(h) {
    nlPoint q = p;
    if (!h) q.project();
    x = q.x(), y = q.y(), z = q.z(), w = h ? q.w() : 0.0;
}

// The vector runs from a to b. The homogeneous flag must already be set, as it selects between a
// raw four-component difference and one of projected positions.
void nlVector::setDiff(const nlPoint& a, const nlPoint& b) {
    if (homogeneous) {
        x = b.x() - a.x(), y = b.y() - a.y(), z = b.z() - a.z(), w = b.w() - a.w();
        return;
    }
    nlPoint pa = a, pb = b;
    pa.project(), pb.project();
    x = pb.x() - pa.x(), y = pb.y() - pa.y(), z = pb.z() - pa.z(), w = 0.0;
}

// Only this vector's flag decides whether w counts; the flag of v is not consulted.
double nlVector::dot(const nlVector& v) const {
    double d = x * v.x + y * v.y + z * v.z;
    return homogeneous ? d + w * v.w : d;
}

void nlVector::add(const nlVector& v) {
    x += v.x, y += v.y, z += v.z;
    if (homogeneous) w += v.w;
}

double nlVector::length() const {
    return std::sqrt(dot(*this));
}

// Needs a non-zero length, since the components are divided by it directly.
void nlVector::normalize() {
    double l = length();
    x /= l, y /= l, z /= l, w /= l;
}

// Works through temporaries, so this vector may itself be a or b.
void nlVector::cross(const nlVector& a, const nlVector& b) {
    double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    x = cx, y = cy, z = cz, w = 0.0;
}

// The matrix is stored column by column: m[12] to m[14] are multiplied by w and thus act as the
// translation. The result is not projected, and a transform with a perspective row changes the
// weight.
void nlTransform::apply(nlPoint& p) const {
    const double* m = m_;
    double x = p.x(), y = p.y(), z = p.z(), w = p.w();
    p.set(m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
          m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w);
}

// ---- knot vector -------------------------------------------------------------------------------------

nlKnotVector::nlKnotVector(std::vector<double> knots, int degree, bool clamped)
    : knots_(std::move(knots)), degree_(degree), clamped_(clamped ? 1 : 0) {}

// Copies the values; a null pointer or a count of 0 leaves the vector empty.
nlKnotVector::nlKnotVector(const double* knots, uint32_t count, int degree, bool clamped)
    : degree_(degree), clamped_(clamped ? 1 : 0) {
    if (knots && count > 0) knots_.assign(knots, knots + count);
}

// Even spacing between p + 1 copies of a and p + 1 copies of b. The formula itself yields the last
// copy of a at i = p and the first of b at i = m - p - 1. Count 8 with degree 2 over 0 to 1 gives
// 0 0 0 1/3 2/3 1 1 1.
nlKnotVector::nlKnotVector(double a, double b, uint32_t count, int degree)
    : knots_(count), degree_(degree), clamped_(1) {
    const int m = static_cast<int>(count), p = degree;
    if (m < 2 * p + 2) {
        // No room for p + 1 equal knots at each end: the nearest finite vector, half a and half b.
        for (int i = 0; i < m; ++i)
            knots_[static_cast<std::size_t>(i)] = i < (m + 1) / 2 ? a : b;
        return;
    }
    for (int i = 0; i < m; ++i) {
        double& k = knots_[static_cast<std::size_t>(i)];
        if (i < p)
            k = a;
        else if (i >= m - p)
            k = b;
        else
            k = a + (i - p) * (b - a) / (m - 2 * p - 1);
    }
}

// Knots for interpolation at n ascending parameters from 0 to 1. Each inner knot is the mean of p
// consecutive parameters, which keeps the spans populated with data and the fit's matrix solvable.
// Parameters 0, 0.25, 0.5, 0.75, 1 with degree 2 give inner knots 0.375 and 0.625 between three
// zeros and three ones.
nlKnotVector::nlKnotVector(uint32_t n, int degree, const double* params)
    : knots_(n + static_cast<uint32_t>(degree) + 1, 0.0), degree_(degree), clamped_(1) {
    const int p = degree, cn = static_cast<int>(n);
    for (int i = cn; i <= cn + p; ++i)
        knots_[static_cast<std::size_t>(i)] = 1.0;
    for (int i = 1; i <= cn - p - 1; ++i) {
        double s = 0.0;
        if (p == 0) {
            // Degree 0 has nothing to average: each knot is its own parameter.
            s = params[i];
        } else {
            for (int k = i; k <= i + p - 1; ++k)
                s += params[k];
            s /= p;
        }
        knots_[static_cast<std::size_t>(i + p)] = s;
    }
}

int nlKnotVector::findSpan(double u) const {
    const int m = static_cast<int>(knots_.size());
    if (m <= 1) return 0;
    const double last = knots_[static_cast<std::size_t>(m - 1)];
    if (u > last) u = last;
    if (std::isnan(u)) return 0;
    const double* k = knots_.data();
    if (u < last) {
        // The last i with U[i] <= u < U[i + 1]: one before the first knot above u.
        int i = static_cast<int>(std::upper_bound(k, k + m, u) - k) - 1;
        return i < 0 ? 0 : i;
    }
    // u is the last knot: the last non-empty span, one before the first knot equal to it.
    int i = static_cast<int>(std::lower_bound(k, k + m, u) - k) - 1;
    return i < 0 ? 0 : i;
}

// Limits the span to degree up to size - degree - 2, the index of the last control point, so that
// control points s - p to s exist. The lower limit is applied last and wins if the vector is too
// short for both.
int nlKnotVector::evalSpan(double u) const {
    int s = findSpan(u);
    const int hi = static_cast<int>(knots_.size()) - degree_ - 2;
    if (s > hi) s = hi;
    if (s < degree_) s = degree_;
    return s;
}

// Writes the p + 1 functions that are non-zero on span s into N; scratch needs 2(p + 1) entries.
// Span s must have some length, otherwise a divisor below becomes zero.
void nlKnotVector::basisInto(double u, int s, double* N, double* scratch) const {
    const int p = degree_;
    const int m = static_cast<int>(knots_.size());
    if (clamped_ == 1 && m > 0) {
        // At a clamped end exactly one function is 1. Writing that directly makes the curve meet
        // its end control points without rounding error.
        if (u == knots_.front()) {
            std::fill(N, N + p + 1, 0.0);
            N[0] = 1.0;
            return;
        }
        if (u == knots_.back()) {
            std::fill(N, N + p + 1, 0.0);
            N[p] = 1.0;
            return;
        }
    }
    double* left = scratch;
    double* right = scratch + p + 1;
    const double* U = knots_.data();
    N[0] = 1.0;
    // Raises the degree one step per round, in place; saved carries the share each old function
    // passes to its right neighbour. On 0 0 0 1 1 1 at u = 0.25 the values go from 1 to 0.75, 0.25
    // and then to 0.5625, 0.375, 0.0625, which add up to 1.
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[s + 1 - j];
        right[j] = U[s + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            double temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

std::vector<double> nlKnotVector::basisFunctions(double u) const {
    const int p = std::max(degree_, 0);
    std::vector<double> N(static_cast<std::size_t>(p) + 1, 0.0);
    // With fewer than 2p + 2 knots there is no valid span to evaluate, so the answer is a plain 1
    // followed by zeros.
    if (static_cast<int>(knots_.size()) < 2 * p + 2) {
        N[0] = 1.0;
        return N;
    }
    std::vector<double> scratch(2 * (static_cast<std::size_t>(p) + 1));
    basisInto(u, evalSpan(u), N.data(), scratch.data());
    return N;
}

std::vector<std::vector<double>> nlKnotVector::basisDerivatives(double u, int n) const {
    const int p = std::max(degree_, 0);
    n = std::max(n, 0);
    const std::size_t P = static_cast<std::size_t>(p) + 1;
    std::vector<std::vector<double>> ders(static_cast<std::size_t>(n) + 1, std::vector<double>(P, 0.0));
    if (static_cast<int>(knots_.size()) < 2 * p + 2) {
        ders[0][0] = 1.0;
        return ders;
    }
    std::vector<double> flat((static_cast<std::size_t>(n) + 1) * P), work(derivativeWorkSize(p));
    basisDerivativesInto(u, evalSpan(u), n, flat.data(), work.data());
    for (int k = 0; k <= n; ++k)
        std::copy_n(flat.begin() + static_cast<std::ptrdiff_t>(k * P), P, ders[k].begin());
    return ders;
}

// One P by P table plus four rows of P: left, right and the two coefficient rows. Degree 3 needs
// 16 + 16 = 32. The layout must match the pointers set up in basisDerivativesInto.
std::size_t nlKnotVector::derivativeWorkSize(int p) {
    const std::size_t P = static_cast<std::size_t>(std::max(p, 0)) + 1;
    return P * P + 4 * P;
}

// Fills out with n + 1 rows of p + 1 values, row k holding the k-th derivatives of the functions
// on span s. There is no shortcut for the clamped ends here, because derivatives there involve
// more than one function.
void nlKnotVector::basisDerivativesInto(double u, int s, int n, double* out, double* work) const {
    const int p = degree_;
    const std::size_t P = static_cast<std::size_t>(p) + 1;
    const double* U = knots_.data();
    double* ndu = work;
    double* left = ndu + P * P;
    double* right = left + P;
    double* a0 = right + P;
    double* a1 = a0 + P;
    std::fill(out, out + (static_cast<std::size_t>(n) + 1) * P, 0.0);
    auto NDU = [&](int i, int j) -> double& { return ndu[static_cast<std::size_t>(i) * P + j]; };
    // The table does double duty: on and above the diagonal, column j holds the functions of
    // degree j, while below it lie the knot differences they were divided by. Both are reused for
    // the derivatives.
    NDU(0, 0) = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - U[s + 1 - j];
        right[j] = U[s + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            NDU(j, r) = right[r + 1] + left[j - r];  // knot differences in the lower triangle
            double temp = NDU(r, j - 1) / NDU(j, r);
            NDU(r, j) = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        NDU(j, j) = saved;
    }
    for (int j = 0; j <= p; ++j)
        out[j] = NDU(j, p);
    // Derivatives beyond the degree vanish, and their rows keep the zeros from the initial fill.
    const int top = std::min(n, p);
    for (int r = 0; r <= p; ++r) {
        // The k-th derivative is a combination of functions of degree p - k. Its coefficients
        // depend only on those of order k - 1, so two rows that swap roles are enough.
        double* rows[2] = {a0, a1};
        int s1 = 0, s2 = 1;
        rows[0][0] = 1.0;
        for (int k = 1; k <= top; ++k) {
            double d = 0.0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                rows[s2][0] = rows[s1][0] / NDU(pk + 1, rk);
                d = rows[s2][0] * NDU(rk, pk);
            }
            // These bounds keep rk + j between 0 and pk, the functions of degree pk that exist on
            // this span; terms outside would read unrelated table cells.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                rows[s2][j] = (rows[s1][j] - rows[s1][j - 1]) / NDU(pk + 1, rk + j);
                d += rows[s2][j] * NDU(rk + j, pk);
            }
            if (r <= pk) {
                rows[s2][k] = -rows[s1][k - 1] / NDU(pk + 1, r);
                d += rows[s2][k] * NDU(r, pk);
            }
            out[static_cast<std::size_t>(k) * P + r] = d;
            std::swap(s1, s2);
        }
    }
    // The loop above leaves out the constant factor p(p - 1)...(p - k + 1), applied here row by
    // row. For degree 3 it is 3, 6 and 6.
    int f = p;
    for (int k = 1; k <= top; ++k) {
        for (std::size_t j = 0; j < P; ++j)
            out[static_cast<std::size_t>(k) * P + j] *= f;
        f *= p - k;
    }
}

// Adds r copies of u directly after its span, which keeps the vector sorted as long as u lies
// within the knot range. The control net is left for the caller to update.
void nlKnotVector::insertKnot(double u, int r) {
    if (knots_.empty() || r <= 0) return;
    const int k = findSpan(u);
    knots_.insert(knots_.begin() + k + 1, static_cast<std::size_t>(r), u);
}

// Counts only spans with some length: 0 0 0 0.5 1 1 1 has 2.
int nlKnotVector::getNumSpans() const {
    int n = 0;
    for (std::size_t i = 0; i + 1 < knots_.size(); ++i)
        if (knots_[i] < knots_[i + 1]) ++n;
    return n;
}

int nlKnotVector::firstSpan() const {
    for (std::size_t i = 0; i + 1 < knots_.size(); ++i)
        if (knots_[i + 1] > knots_[i]) return static_cast<int>(i);
    return 0;
}

// First span of non-zero length after k; 0 means there is none.
int nlKnotVector::nextSpan(int k) const {
    const int last = static_cast<int>(knots_.size()) - 2;
    for (int i = k + 1; i <= last; ++i)
        if (i >= 0 && knots_[static_cast<std::size_t>(i) + 1] > knots_[static_cast<std::size_t>(i)]) return i;
    return 0;
}

// Last span of non-zero length before k, or 0 if none exists. Capping k at the last index keeps
// the look at knot i + 1 inside the vector.
int nlKnotVector::prevSpan(int k) const {
    k = std::min(k, static_cast<int>(knots_.size()) - 1);
    for (int i = k - 1; i >= 0; --i)
        if (knots_[static_cast<std::size_t>(i)] < knots_[static_cast<std::size_t>(i) + 1]) return i;
    return 0;
}

// Uses exact equality, so a knot that differs by a rounding step counts as another value. For an
// inner u, findSpan lands on its last copy and the walk downwards collects the rest.
int nlKnotVector::multiplicity(double u) const {
    if (knots_.empty()) return 0;
    const int s = findSpan(u);
    if (knots_[static_cast<std::size_t>(s)] != u) return 0;
    int a = s, b = s;
    while (a > 0 && knots_[static_cast<std::size_t>(a) - 1] == u)
        --a;
    while (b + 1 < static_cast<int>(knots_.size()) && knots_[static_cast<std::size_t>(b) + 1] == u)
        ++b;
    return b - a + 1;
}

void nlKnotVector::trim(double u, bool keepTail) {
    if (knots_.empty()) return;
    int k = findSpan(u);
    std::vector<double> out;
    if (keepTail) {
        // Goes back to the first copy of u, so that all its copies stay with the tail.
        while (k > 0 && !(knots_[static_cast<std::size_t>(k) - 1] < knots_[static_cast<std::size_t>(k)]))
            --k;
        out.reserve(knots_.size() - static_cast<std::size_t>(k) + 1);
        out.push_back(u);
        out.insert(out.end(), knots_.begin() + k, knots_.end());
    } else {
        out.assign(knots_.begin(), knots_.begin() + k + 1);
        out.push_back(u);
    }
    knots_ = std::move(out);
}

// Maps the range linearly onto a to b. Equal knots go through identical arithmetic and stay equal,
// which preserves multiplicities.
void nlKnotVector::normalize(double a, double b) {
    if (knots_.empty()) return;
    const double f = knots_.front(), l = knots_.back();
    if (!(l - f != 0.0)) return;  // a single knot value has no range to map
    for (double& t : knots_)
        t = (t - f) / (l - f) * (b - a) + a;
}

// ---- nets --------------------------------------------------------------------------------------------

void nlCtrlPointNet::xformPts(const nlTransform& t) {
    for (auto& p : pts_)
        t.apply(p);
}

bool nlCtrlPointNet::xformPt(uint32_t index, const nlTransform& t) {
    if (!isValidIdx(index)) return false;
    t.apply(pts_[index]);
    return true;
}

void nlCtrlPointNet::xformSelPts(const nlTransform& t) {
    for (auto& p : pts_)
        if (p.isSel()) t.apply(p);
}

// Transforms a copy and returns its z without dividing by the weight. An index past the end yields
// 0.
double nlCtrlPointNet::getXformZ(uint32_t index, const nlTransform& t) const {
    if (index >= pts_.size()) return 0.0;
    nlPoint p = pts_[index];
    t.apply(p);
    return p.z();
}

double nlCtrlPointNet::getMaxXformZ(const nlTransform& t) const {
    if (pts_.empty()) return 0.0;
    double z = -std::numeric_limits<double>::infinity();
    for (uint32_t i = 0; i < pts_.size(); ++i)
        z = std::max(z, getXformZ(i, t));
    return z;
}

// An empty net reports the largest float here, whereas getMaxXformZ reports 0 for it.
double nlCtrlPointNet::getMinXformZ(const nlTransform& t) const {
    double z = static_cast<double>(std::numeric_limits<float>::max());
    if (pts_.empty()) return z;
    z = std::numeric_limits<double>::infinity();
    for (uint32_t i = 0; i < pts_.size(); ++i)
        z = std::min(z, getXformZ(i, t));
    return z;
}

bool nlCtrlPointNet::anySel() const {
    return std::any_of(pts_.begin(), pts_.end(), [](const nlCtrlPoint& p) { return p.isSel(); });
}

uint32_t nlCtrlPointNet::getNumSel() const {
    return static_cast<uint32_t>(
        std::count_if(pts_.begin(), pts_.end(), [](const nlCtrlPoint& p) { return p.isSel(); }));
}

// The first entry is the count, followed by the indices: points 2 and 5 selected give 2, 2, 5, and
// no selection gives a single 0.
std::vector<uint32_t> nlCtrlPointNet::getSelIdx() const {
    std::vector<uint32_t> out{0};
    for (uint32_t i = 0; i < pts_.size(); ++i)
        if (pts_[i].isSel()) out.push_back(i);
    out[0] = static_cast<uint32_t>(out.size() - 1);
    return out;
}

void nlCtrlPointNet::setAllSel(bool flag) {
    for (auto& p : pts_)
        p.setSel(flag);
}

// Replaces m points at pos by n others without changing the size of the array. If n is larger, the
// tail moves up and its last n - m points drop off, so room has to be added beforehand; if
// smaller, the last m - n places keep old values for the caller to remove. Replacing B in A B C D
// E F by x y gives A x y C D E.
void nlCtrlPointNet::replacePts(const nlCtrlPoint* points, uint32_t n, uint32_t pos, uint32_t m) {
    const std::size_t count = pts_.size();
    if (static_cast<std::size_t>(pos) + n > count || static_cast<std::size_t>(pos) + m > count) return;
    if (m < n) {
        // Runs from the end downwards so that each point is read before it is overwritten.
        for (std::size_t k = count - 1; k >= static_cast<std::size_t>(pos) + n; --k)
            pts_[k] = pts_[k - (n - m)];
    }
    for (uint32_t i = 0; i < n; ++i)
        pts_[pos + i] = points[i];
    if (m > n) {
        for (std::size_t k = static_cast<std::size_t>(pos) + n; k + (m - n) < count; ++k)
            pts_[k] = pts_[k + (m - n)];
    }
}

void nlCtrlPointNet::growPts(uint32_t n) {
    if (n > 0) pts_.resize(pts_.size() + n);
}

// Removing more points than there are empties the net.
void nlCtrlPointNet::shrinkPts(uint32_t n) {
    pts_.resize(n >= pts_.size() ? 0 : pts_.size() - n);
}

// The source must not lie in this net, since growing may reallocate the array before the copy.
void nlCtrlPointNet::appendPts(const nlCtrlPoint* points, uint32_t n) {
    const std::size_t at = pts_.size();
    growPts(n);
    for (uint32_t i = 0; i < n; ++i)
        pts_[at + i] = points[i];
}

nlCtrlPointNetCurve::nlCtrlPointNetCurve(const nlCtrlPoint* pts, uint32_t count) {
    if (pts && count > 0) pts_.assign(pts, pts + count);
}

// Collects the neighbours before and after the point, so out needs room for two pointers. They
// point into the net and last only until its storage changes.
int nlCtrlPointNetCurve::getCnctPts(uint32_t index, const nlCtrlPoint** out) const {
    if (index >= pts_.size()) return 0;
    int n = 0;
    if (index > 0) out[n++] = &pts_[index - 1];
    if (index + 1 < pts_.size()) out[n++] = &pts_[index + 1];
    return n;
}

// Returns the start of the array, which may have moved, rather than the new point. An empty net
// stays empty and gives null.
nlCtrlPoint* nlCtrlPointNetCurve::appendPt() {
    if (pts_.empty()) return nullptr;
    pts_.emplace_back();
    return pts_.data();
}

double nlCtrlPointNetCurve::getMaxChordDev(uint32_t first, uint32_t n) const {
    if (static_cast<std::size_t>(first) + n > pts_.size()) return 0.0;
    std::vector<const nlPoint*> ptrs(n);
    for (uint32_t i = 0; i < n; ++i)
        ptrs[i] = &pts_[first + i];
    return maxChordDeviation(ptrs.data(), n);
}

// The point at index survives either way: as the first of the tail or the last of the head. Two
// halves cut at the same index therefore share it.
void nlCtrlPointNetCurve::trimPts(uint32_t index, bool keepTail) {
    if (index >= pts_.size()) return;
    if (keepTail)
        pts_.erase(pts_.begin(), pts_.begin() + index);
    else
        pts_.resize(static_cast<std::size_t>(index) + 1);
}

int nlCtrlPointNetSurface::getCnctPts(uint32_t, const nlCtrlPoint**) const {
    std::cout << "Doh! NLCtrlPointNetSurface::getCnctPts hasn't been finished, and you are calling it!\n";
    return 0;
}

// Rows lie one after another, so new ones go at the end and no existing point has to move. Without
// grow the array must already hold the extra places.
nlCtrlPoint* nlCtrlPointNetSurface::addRows(uint32_t n, bool grow) {
    if (pts_.empty()) return nullptr;
    if (grow) pts_.resize(pts_.size() + static_cast<std::size_t>(n) * cols_);
    rows_ += n;
    return pts_.data();
}

// Wider rows change the position of every point after the first row, so the grid has to be spread
// out to the new stride. With grow that happens in a fresh array.
nlCtrlPoint* nlCtrlPointNetSurface::addCols(uint32_t n, bool grow) {
    if (pts_.empty()) return nullptr;
    const std::size_t stride = static_cast<std::size_t>(cols_) + n;
    if (grow) {
        std::vector<nlCtrlPoint> out(pts_.size() + static_cast<std::size_t>(n) * rows_);
        for (std::size_t r = 0; r < rows_; ++r)
            std::copy_n(pts_.begin() + static_cast<std::ptrdiff_t>(r * cols_), cols_,
                        out.begin() + static_cast<std::ptrdiff_t>(r * stride));
        pts_ = std::move(out);
    } else if (rows_ * stride <= pts_.size()) {
        // In place, the order must be backwards. Adding one column to 2 by 3 moves point (1, 0)
        // from position 3 to 4; going forwards, that would overwrite (1, 1) before it had been
        // read.
        for (std::size_t r = rows_; r-- > 0;)
            for (std::size_t c = cols_; c-- > 0;)
                pts_[r * stride + c] = pts_[r * cols_ + c];
    }
    cols_ += n;
    return pts_.data();
}

// Flatness of n points down one column, or, with bilinear set, of the single cell whose corner is
// (row, col); n is then unused and the cell needs a further row and column.
double nlCtrlPointNetSurface::getColChordDev(uint32_t row, uint32_t col, uint32_t n, bool bilinear) const {
    if (bilinear) {
        const nlPoint* c[4] = {&at(row, col), &at(row + 1, col), &at(row, col + 1), &at(row + 1, col + 1)};
        return bilinearFlatness(c);
    }
    std::vector<const nlPoint*> ptrs(n);
    for (uint32_t i = 0; i < n; ++i)
        ptrs[i] = &at(row + i, col);
    return maxChordDeviation(ptrs.data(), n);
}

double nlCtrlPointNetSurface::getRowChordDev(uint32_t row, uint32_t col, uint32_t n, bool bilinear) const {
    if (bilinear) {
        // Corners 1 and 2 are swapped compared with the column variant. They form one diagonal, so
        // the measure is the same.
        const nlPoint* c[4] = {&at(row, col), &at(row, col + 1), &at(row + 1, col), &at(row + 1, col + 1)};
        return bilinearFlatness(c);
    }
    std::vector<const nlPoint*> ptrs(n);
    for (uint32_t i = 0; i < n; ++i)
        ptrs[i] = &at(row, col + i);
    return maxChordDeviation(ptrs.data(), n);
}

// The caller guarantees that pts holds rows * cols points, row by row.
void nlCtrlPointNetSurface::setGrid(std::vector<nlCtrlPoint> pts, uint32_t rows, uint32_t cols) {
    pts_ = std::move(pts);
    rows_ = rows;
    cols_ = cols;
}

// Largest distance of the inner points from the line through the first and last. Fewer than three
// points have nothing in between and give 0.
double maxChordDeviation(const nlPoint* const* points, uint32_t n) {
    if (n < 3) return 0.0;
    nlPoint A = *points[0], B = *points[n - 1];
    A.project(), B.project();
    const nlVector chord(A, B, false);
    const double L = chord.length();
    double best = 0.0;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        nlPoint Q = *points[i];
        Q.project();
        double d2;
        if (L != 0.0) {
            const nlVector v(A, Q, false);
            const double t = chord.dot(v);
            // Squared length of v minus its squared part along the chord. For a chord from (0, 0)
            // to (4, 0) and a point (1, 3) that is 10 - 1 = 9, a distance of 3.
            d2 = v.dot(v) - (t / L) * (t / L);
        } else {
            // When both ends coincide there is no direction to measure against, so the distance
            // from that common point is used.
            d2 = nlPoint::distance2(A, Q);
        }
        // Rounding can make d2 slightly negative for a point on the chord; the root is then NaN,
        // which fails the comparison and leaves best alone.
        const double d = std::sqrt(d2);
        if (d > best) best = d;
    }
    return best;
}

// Distance between the midpoints of the two diagonals, 0-3 and 1-2. It is zero for a
// parallelogram; lifting one corner of a flat unit square by 1 gives 0.5.
double bilinearFlatness(const nlPoint* const* c) {
    nlPoint p[4] = {*c[0], *c[1], *c[2], *c[3]};
    for (auto& q : p)
        q.project();
    auto mid = [](const nlPoint& a, const nlPoint& b) {
        nlPoint d = b - a;
        d *= 0.5;
        nlPoint m = a;
        m += d;
        return m;
    };
    const nlVector v(mid(p[1], p[2]), mid(p[0], p[3]), false);
    return v.length();
}

}  // namespace meshkernel
