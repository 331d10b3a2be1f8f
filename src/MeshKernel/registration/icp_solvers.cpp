/*
 * Turns matched point pairs into a transform that, multiplied onto the left of the current one,
 * carries the p2 points towards their p1 partners. Shift and rigid fits solve small linear systems
 * built from sums over the pairs; the spread match compares only the extent of the two point sets.
 * The point-to-plane and spread solvers share one templated eigen-decomposition that overwrites
 * its input with the eigenvectors, so each call fills a fresh matrix and reads the result back out
 * of it. An empty list or a failed decomposition gives the identity, and nothing is kept between
 * calls.
 */
#include "MeshKernel/registration/icp_solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "MeshKernel/base/messages.h"

namespace meshkernel {
namespace {

// QL sweeps allowed per eigenvalue; a handful suffice for finite input, so reaching the limit means
// the values have overflowed on the way.
constexpr int kMaxQlIterations = 60;

xform translation(const point& v) {
    return xform::trans(v[0], v[1], v[2]);
}

// Only the four entries of the turning plane are written; the rest rely on a default xform being
// the identity. Taking i and j cyclically after the axis keeps each turn right-handed: axis 1
// gives i = 2, j = 0, hence r(0, 2) = s.
xform rotationAbout(int axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    xform r;
    r(i, i) = c;
    r(i, j) = -s;
    r(j, i) = s;
    r(j, j) = c;
    return r;
}

// Divides by the pair count, so callers must rule out an empty list first.
void centroids(const std::vector<PointPair>& pairs, point& c1, point& c2) {
    c1 = c2 = point();
    for (const PointPair& p : pairs) {
        c1 += p.p1;
        c2 += p.p2;
    }
    c1 /= float(pairs.size());
    c2 /= float(pairs.size());
}

// Householder reduction of the symmetric v to tridiagonal form (diagonal d, sub-diagonal e[1..]),
// v becoming the accumulated orthogonal transformation.
template <class T, int N>
void tridiagonalize(T (&v)[N][N], T (&d)[N], T (&e)[N]) {
    // d carries the row being reduced, starting with the last. Of the symmetric input only the
    // lower triangle is read, which leaves the upper one free to store the reflection vectors.
    for (int j = 0; j < N; ++j)
        d[j] = v[N - 1][j];
    for (int i = N - 1; i > 0; --i) {
        T scale = 0, h = 0;
        for (int k = 0; k < i; ++k)
            scale += std::fabs(d[k]);
        // The row is already zero left of the diagonal, so no reflection is needed; h stays 0, and
        // the accumulation below skips this step.
        if (scale == 0) {
            e[i] = d[i - 1];
            for (int j = 0; j < i; ++j) {
                d[j] = v[i - 1][j];
                v[i][j] = 0;
                v[j][i] = 0;
            }
        } else {
            // Dividing by the scale keeps the squares from overflowing or vanishing.
            for (int k = 0; k < i; ++k) {
                d[k] /= scale;
                h += d[k] * d[k];
            }
            T f = d[i - 1], g = std::sqrt(h);
            // Giving g the sign opposite to f makes f - g an addition of magnitudes, free of
            // cancellation. For d = (3, 4) the scale is 7, g = -5/7 and e[i] = -5, the row's
            // length negated.
            if (f > 0) g = -g;
            e[i] = scale * g;
            // h is now half the squared length of the reflection vector u held in d, so the
            // reflection is I - u u^T / h.
            h -= f * g;
            d[i - 1] = f - g;
            for (int j = 0; j < i; ++j)
                e[j] = 0;
            // Builds the matrix times u in e. Each stored entry below the diagonal is used twice,
            // once for itself and once for its mirror image; u is also saved in column i for the
            // accumulation.
            for (int j = 0; j < i; ++j) {
                f = d[j];
                v[j][i] = f;
                g = e[j] + v[j][j] * f;
                for (int k = j + 1; k < i; ++k) {
                    g += v[k][j] * d[k];
                    e[k] += v[k][j] * f;
                }
                e[j] = g;
            }
            f = 0;
            for (int j = 0; j < i; ++j) {
                e[j] /= h;
                f += e[j] * d[j];
            }
            const T hh = f / (h + h);
            for (int j = 0; j < i; ++j)
                e[j] -= hh * d[j];
            // Rank-two update of the remaining lower triangle, after which d is loaded with the
            // next row to reduce.
            for (int j = 0; j < i; ++j) {
                f = d[j];
                g = e[j];
                for (int k = j; k < i; ++k)
                    v[k][j] -= f * e[k] + g * d[k];
                d[j] = v[i - 1][j];
                v[i][j] = 0;
            }
        }
        // Kept for the accumulation, which needs h again; the true diagonal is recovered from v at
        // the end.
        d[i] = h;
    }
    for (int i = 0; i < N - 1; ++i) {
        // The last row serves as storage for the finished diagonal, because v[i][i] must become 1
        // for the accumulation; the final loop moves it into d.
        v[N - 1][i] = v[i][i];
        v[i][i] = 1;
        const T h = d[i + 1];
        if (h != 0) {
            for (int k = 0; k <= i; ++k)
                d[k] = v[k][i + 1] / h;
            for (int j = 0; j <= i; ++j) {
                T g = 0;
                for (int k = 0; k <= i; ++k)
                    g += v[k][i + 1] * v[k][j];
                for (int k = 0; k <= i; ++k)
                    v[k][j] -= g * d[k];
            }
        }
        for (int k = 0; k <= i; ++k)
            v[k][i + 1] = 0;
    }
    for (int j = 0; j < N; ++j) {
        d[j] = v[N - 1][j];
        v[N - 1][j] = 0;
    }
    v[N - 1][N - 1] = 1;
    e[0] = 0;
}

// QL with implicit shifts on the tridiagonal (d, e), rotating the columns of v along; false when an
// eigenvalue does not settle within the iteration limit.
template <class T, int N>
bool diagonalizeTridiagonal(T (&v)[N][N], T (&d)[N], T (&e)[N]) {
    // Shifts the sub-diagonal down so that e[i] couples d[i] with d[i + 1]. The 0 in the last
    // place ends each search for a decoupled block.
    for (int i = 1; i < N; ++i)
        e[i - 1] = e[i];
    e[N - 1] = 0;
    const T eps = std::numeric_limits<T>::epsilon();
    T f = 0, tst1 = 0;
    for (int l = 0; l < N; ++l) {
        // The largest magnitude met so far makes the convergence test relative to the size of the
        // matrix.
        tst1 = std::max(tst1, std::fabs(d[l]) + std::fabs(e[l]));
        int m = l;
        // Written as a negation so that a NaN counts as not yet small.
        while (m < N - 1 && !(std::fabs(e[m]) <= eps * tst1))
            ++m;
        if (m > l) {
            int iterations = 0;
            do {
                if (++iterations > kMaxQlIterations) return false;
                // The shift comes from the leading 2x2 block, r taking the sign of p to avoid
                // cancellation. For a block with diagonal 2, 2 and off-diagonal 1: p = 0, r = 1,
                // the shift h is 1, the sweep leaves 0 and 2, and adding the shift back gives 1
                // and 3.
                T g = d[l];
                T p = (d[l + 1] - g) / (2 * e[l]);
                T r = std::hypot(p, T(1));
                if (p < 0) r = -r;
                d[l] = e[l] / (p + r);
                d[l + 1] = e[l] * (p + r);
                const T dl1 = d[l + 1];
                T h = g - d[l];
                for (int i = l + 2; i < N; ++i)
                    d[i] -= h;
                // Sum of all shifts taken off the diagonal so far; each eigenvalue gets it back
                // once it has settled.
                f += h;

                p = d[m];
                T c = 1, c2 = c, c3 = c, s = 0, s2 = 0;
                const T el1 = e[l + 1];
                // Sweeps from the bottom of the block up to l, applying every plane rotation to
                // the columns of v as well, so that they end as eigenvectors.
                for (int i = m - 1; i >= l; --i) {
                    c3 = c2;
                    c2 = c;
                    s2 = s;
                    g = c * e[i];
                    h = c * p;
                    r = std::hypot(p, e[i]);
                    e[i + 1] = s * r;
                    s = e[i] / r;
                    c = p / r;
                    p = c * d[i] - s * g;
                    d[i + 1] = h + s * (c * g + s * d[i]);
                    for (int k = 0; k < N; ++k) {
                        h = v[k][i + 1];
                        v[k][i + 1] = s * v[k][i] + c * h;
                        v[k][i] = c * v[k][i] - s * h;
                    }
                }
                p = -s * s2 * c3 * el1 * e[l] / dl1;
                e[l] = s * p;
                d[l] = c * p;
            } while (std::fabs(e[l]) > eps * tst1);
        }
        d[l] += f;
        e[l] = 0;
    }
    return true;
}

// On success d ascends and column k of a is the unit eigenvector of d[k]. On failure a and d may
// be partly overwritten and must not be used.
template <class T, int N>
bool eigenSymmetric(T (&a)[N][N], T (&d)[N]) {
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            if (!std::isfinite(a[i][j])) return false;
    T e[N];
    tridiagonalize(a, d, e);
    if (!diagonalizeTridiagonal(a, d, e)) return false;
    // Ascending by selection, the eigenvector columns following their values.
    for (int i = 0; i < N - 1; ++i) {
        int k = i;
        T p = d[i];
        for (int j = i + 1; j < N; ++j)
            if (d[j] < p) {
                k = j;
                p = d[j];
            }
        if (k == i) continue;
        d[k] = d[i];
        d[i] = p;
        for (int j = 0; j < N; ++j)
            std::swap(a[j][i], a[j][k]);
    }
    // Finite input can still overflow on the way, and a NaN ends the QL loop because its
    // comparison is false, so the values are checked again.
    for (int i = 0; i < N; ++i)
        if (!std::isfinite(d[i])) return false;
    return true;
}

// Symmetric square root of a covariance per pair, in the upper-left 3x3 of an xform.
xform sqrtCovariance(const double (&v)[3][3], const double (&mu)[3], double n) {
    double root[3];
    // Rounding can leave an eigenvalue of a flat spread slightly below zero.
    for (int k = 0; k < 3; ++k)
        root[k] = std::sqrt(std::max(mu[k], 0.0) / n);
    xform q;
    // Computes V diag(root) V^T, which is symmetric and whose square is the covariance. An
    // eigenvalue of 8 over 2 pairs contributes a root of 2 along its eigenvector.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += v[i][k] * root[k] * v[j][k];
            q(i, j) = s;
        }
    return q;
}

// Appends to the caller's text, so that both matrices go out in a single message.
void printCovariance(const char* title, const xform& q, std::string& text) {
    text += title;
    char buffer[40];
    for (int i = 0; i < 3; ++i) {
        text += "\n\t";
        for (int j = 0; j < 3; ++j) {
            std::snprintf(buffer, sizeof buffer, "%10.3f ", q(i, j));
            text += buffer;
        }
    }
}

}  // namespace

bool eigenSymmetric3(double (&a)[3][3], double (&d)[3]) {
    return eigenSymmetric(a, d);
}

bool eigenSymmetric6(float (&a)[6][6], float (&d)[6]) {
    return eigenSymmetric(a, d);
}

// The difference of the centroids is the least-squares shift for fixed pairs.
xform alignTranslation(const std::vector<PointPair>& pairs) {
    if (pairs.empty()) return xform();
    point c1, c2;
    centroids(pairs, c1, c2);
    return translation(c1 - c2);
}

// Linearises the turn: solves for the small rotation vector r that best explains the offsets d as
// cross(r, q), then uses its components as angles about the axes. Four points at unit distance
// along +-x and +-y, turned by t about z, give h22 = 4 and g[2] = 4 sin t, so r[2] = sin t; the
// remainder is left to later iterations.
xform alignRigidPointToPoint(const std::vector<PointPair>& pairs) {
    if (pairs.empty()) return xform();
    point c1, c2;
    centroids(pairs, c1, c2);
    double h00 = 0, h01 = 0, h02 = 0, h11 = 0, h12 = 0, h22 = 0;
    dpoint g;
    for (const PointPair& p : pairs) {
        // d need not be centred: the q sum to zero, so a shift common to all pairs drops out of g.
        const dpoint q(p.p2 - c2), d(p.p1 - p.p2);
        h00 += q[1] * q[1] + q[2] * q[2];
        h11 += q[2] * q[2] + q[0] * q[0];
        h22 += q[0] * q[0] + q[1] * q[1];
        h01 -= q[0] * q[1];
        h02 -= q[0] * q[2];
        h12 -= q[1] * q[2];
        g += cross(q, d);
    }
    // LDL^T without pivoting. A pivot that is not positive means the points lie on one line through
    // the centroid (or coincide): no turn is determined, so only the centroids are matched.
    dpoint r;
    const double d0 = h00;
    if (d0 > 0.0) {
        const double l10 = h01 / d0, d1 = h11 - h01 * l10;
        if (d1 > 0.0) {
            const double l20 = h02 / d0, l21 = (h12 - h02 * l10) / d1;
            const double d2 = h22 - l20 * h02 - l21 * (h12 - h02 * l10);
            if (d2 > 0.0) {
                const double y0 = g[0], y1 = g[1] - l10 * y0, y2 = g[2] - l20 * y0 - l21 * y1;
                r[2] = y2 / d2;
                r[1] = y1 / d1 - l21 * r[2];
                r[0] = y0 / d0 - l10 * r[1] - l20 * r[2];
            }
        }
    }
    if (!isFinite(r)) r = dpoint();
    // Turns about the p2 centroid, then places that centroid on the p1 centroid.
    return translation(c1) * rotationAbout(0, r[0]) * rotationAbout(1, r[1]) * rotationAbout(2, r[2]) *
           translation(-c2);
}

// Minimises the offsets along the normals, linearised in the turn. When it returns early, fit
// holds its default values; icpPointToPlaneStep takes a negative rmsDistance as failure.
xform alignRigidPointToPlane(const std::vector<PointPair>& pairs, int verbose, PointToPlaneFit& fit) {
    fit = PointToPlaneFit();
    const std::size_t n = pairs.size();
    if (n == 0) return xform();
    point c;
    for (const PointPair& p : pairs)
        c += p.p2;
    c /= float(n);
    float spread = 0.0f;
    for (const PointPair& p : pairs)
        spread += dist2(p.p2, c);
    float radius = std::sqrt(spread / float(n));
    // Coincident points have no spread to normalise by; the turn is then unconstrained anyway.
    if (radius == 0.0f) radius = 1.0f;
    // Dividing lengths by the radius makes the turn and shift columns comparable in size, so one
    // eigenvalue threshold can serve both.
    const float s = 1.0f / radius;

    float cm[6][6] = {}, bv[6] = {}, e = 0.0f;
    for (const PointPair& p : pairs) {
        const point d = (p.p2 - c) * s;
        const point& nrm = p.normal;
        const point dn = cross(d, nrm);
        const float a[6] = {dn[0], dn[1], dn[2], nrm[0], nrm[1], nrm[2]};
        const float b = s * dot(nrm, p.p1 - p.p2);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j)
                cm[i][j] += a[i] * a[j];
            bv[i] += a[i] * b;
        }
        e += b * b;
    }
    // The error of the pairs as they came in, before the motion found here, scaled back to mesh
    // units.
    const float rms = std::sqrt(e / float(n)) * radius;

    float lambda[6];
    if (!eigenSymmetric6(cm, lambda)) {
        if (verbose) verbose_printf("Point-to-plane system is not finite.\n");
        return xform();
    }
    fit.rmsDistance = rms;
    fit.centroid = c;
    fit.radius = radius;
    // cm now holds eigenvectors in its columns; fit stores them as rows, the layout updateCdf
    // reads.
    for (int k = 0; k < 6; ++k) {
        fit.eigenvalues[k] = lambda[k];
        for (int i = 0; i < 6; ++i)
            fit.eigenvectors[k][i] = cm[i][k];
    }

    // With a largest eigenvalue of 200 the limit is 2, so a direction with 1.5 contributes no
    // motion.
    const float small = 0.01f * lambda[5];
    if (verbose >= 2) {
        verbose_printf("RMS point-to-plane error = %f\n", rms);
        for (int k = 0; k < 5; ++k)
            if (lambda[k] < small)
                verbose_printf("Small eigenvalue %f (largest is %f)\n", lambda[k], lambda[5]);
    }
    // Directions the pairs hardly constrain are left out rather than solved badly; a zero eigenvalue
    // is never inverted, even when the whole system is zero.
    float x[6] = {};
    for (int k = 0; k < 6; ++k) {
        if (!(lambda[k] >= small) || !(lambda[k] > 0.0f)) continue;
        const float* u = fit.eigenvectors[k];
        float ub = 0.0f;
        for (int i = 0; i < 6; ++i)
            ub += u[i] * bv[i];
        const float g = 1.0f / lambda[k];
        for (int i = 0; i < 6; ++i)
            x[i] += g * ub * u[i];
    }

    // The first three unknowns are taken as sines; clamping keeps the square roots for the cosines
    // real.
    const float sx = std::clamp(x[0], -1.0f, 1.0f), sy = std::clamp(x[1], -1.0f, 1.0f),
                sz = std::clamp(x[2], -1.0f, 1.0f);
    const float cx = std::sqrt(1.0f - sx * sx), cy = std::sqrt(1.0f - sy * sy),
                cz = std::sqrt(1.0f - sz * sz);
    const float r[3][3] = {{cy * cz, -cy * sz, sy},
                           {sx * sy * cz + cx * sz, cx * cz - sx * sy * sz, -sx * cy},
                           {sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy}};
    xform a;
    for (int i = 0; i < 3; ++i) {
        double rc = 0.0;
        for (int j = 0; j < 3; ++j) {
            a(i, j) = r[i][j];
            rc += double(r[i][j]) * double(c[j]);
        }
        // Turns about c rather than the origin, and multiplies the solved shift by the radius to
        // undo the normalisation.
        a(i, 3) = double(c[i]) + double(radius) * double(x[3 + i]) - rc;
    }
    return a;
}

// Matches extents, not individual partners, and so expects p2 to have been moved by the rigid fit
// already, as icpPointToPlaneStep does.
xform spreadMatchXform(const std::vector<PointPair>& pairs, int verbose, bool affine) {
    const std::size_t n = pairs.size();
    if (n == 0) return xform();
    point c;
    // One centre shared by both sets, which the resulting scaling leaves fixed.
    for (const PointPair& p : pairs)
        c += p.p1 + p.p2;
    c /= float(2 * n);
    double k1[3][3] = {}, k2[3][3] = {};
    for (const PointPair& p : pairs) {
        const dpoint d1(p.p1 - c), d2(p.p2 - c);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                k1[i][j] += d1[i] * d1[j];
                k2[i][j] += d2[i] * d2[j];
            }
    }
    double mu1[3], mu2[3];
    if (!eigenSymmetric3(k1, mu1) || !eigenSymmetric3(k2, mu2)) {
        if (verbose) verbose_printf("Spread covariance is not finite.\n");
        return xform();
    }

    const xform toC = translation(c), fromC = translation(-c);
    if (!affine) {
        // The eigenvalues sum to the total squared distance from c. Sums of 36 and 9 give 6 and 3,
        // a uniform scale of 2.
        const float s1 = float(std::sqrt(std::max(mu1[0] + mu1[1] + mu1[2], 0.0)));
        const float s2 = float(std::sqrt(std::max(mu2[0] + mu2[1] + mu2[2], 0.0)));
        return toC * xform::scale(s1, s1, s1) * invert_xform(xform::scale(s2, s2, s2)) * fromC;
    }
    const xform q1 = sqrtCovariance(k1, mu1, double(n)), q2 = sqrtCovariance(k2, mu2, double(n));
    if (verbose >= 2) {
        std::string text;
        printCovariance("sqrt covariance 1 =", q1, text);
        printCovariance("\nsqrt covariance 2 =", q2, text);
        verbose_printf("%s\n", text.c_str());
    }
    // Undoing the second spread and applying the first maps covariance 2 onto covariance 1, since
    // q1 and q2 are their symmetric roots.
    return toC * q1 * invert_xform(q2) * fromC;
}

}  // namespace meshkernel
