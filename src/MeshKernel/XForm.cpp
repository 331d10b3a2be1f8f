/*
 * Multiplies, inverts and builds column-major transforms in double precision. Both inverters copy
 * their input into a row-first array, factor it once with luDecompose and then call luSolve for
 * one unit column after another; luSolve needs the factors and the row-swap record of that same
 * factoring. A singular matrix ends as the identity in invert_xform, and so in normal_xform, but
 * as false in invert3x3. The two builders at the end work from directions or frames and do no
 * factoring.
 */
#include "MeshKernel/XForm.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meshkernel {

xform operator*(const xform& a, const xform& b) {
    xform r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[i + 4 * k] * b[k + 4 * j];
            r[i + 4 * j] = s;
        }
    return r;
}

dpoint operator*(const xform& m, const dpoint& p) {
    double x = p[0], y = p[1], z = p[2];
    // An affine matrix has 0, 0, 0, 1 in its bottom row, so w is 1 and the division changes
    // nothing.
    double w = 1.0 / (m[3] * x + m[7] * y + m[11] * z + m[15]);
    return dpoint((m[0] * x + m[4] * y + m[8] * z + m[12]) * w, (m[1] * x + m[5] * y + m[9] * z + m[13]) * w,
                  (m[2] * x + m[6] * y + m[10] * z + m[14]) * w);
}

point operator*(const xform& m, const point& p) {
    return point(m * dpoint(p));
}

namespace {

// Crout LU decomposition with implicit partial pivoting; false when the matrix is singular.
template <int N>
bool luDecompose(double a[N][N], int index[N]) {
    // Pivots are compared relative to their row's largest entry. With rows (1, 1000) and (1, 1),
    // the first column scores 0.001 and 1, so the second row becomes the pivot although both
    // entries are 1.
    double scale[N];
    for (int i = 0; i < N; ++i) {
        double big = 0.0;
        for (int j = 0; j < N; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0) return false;
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < N; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            double d = scale[i] * std::fabs(sum);
            if (d > big) {  // strict: the first of equal candidates keeps the pivot
                big = d;
                imax = i;
            }
        }
        if (imax != j) {
            for (int k = 0; k < N; ++k)
                std::swap(a[imax][k], a[j][k]);
            // Row j is finished and its scale is not read again, so only the displaced row's scale
            // has to move.
            scale[imax] = scale[j];
        }
        index[j] = imax;
        // Only an exact zero counts as singular; a tiny pivot passes and can make later quotients
        // overflow.
        if (a[j][j] == 0.0) return false;
        double inv = 1.0 / a[j][j];
        for (int i = j + 1; i < N; ++i)
            a[i][j] *= inv;
    }
    return true;
}

template <int N>
void luSolve(const double a[N][N], const int index[N], double b[N]) {
    // Stays -1 while the right-hand side has given only zeros, so the leading zeros of a unit
    // column cost no sums.
    int first = -1;
    for (int i = 0; i < N; ++i) {
        int ip = index[i];
        // Replays the recorded swaps during forward substitution, so b must come in unpermuted.
        double sum = b[ip];
        b[ip] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    // Runs from the last row up, because each row needs the solved values below it.
    for (int i = N - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < N; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

}  // namespace

xform invert_xform(const xform& m) {
    double a[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[i][j] = m[i + 4 * j];
    int index[4];
    if (!luDecompose<4>(a, index)) return xform();
    xform inv;
    for (int k = 0; k < 4; ++k) {
        double b[4] = {0, 0, 0, 0};
        b[k] = 1.0;
        luSolve<4>(a, index, b);
        for (int i = 0; i < 4; ++i)
            inv[i + 4 * k] = b[i];
    }
    return inv;
}

bool invert3x3(const double m[3][3], double inverse[3][3]) {
    double a[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // luDecompose cannot be relied on to notice a NaN, since std::max(big, NaN) keeps big.
            if (!std::isfinite(m[i][j])) return false;
            a[i][j] = m[i][j];
        }
    int index[3];
    if (!luDecompose<3>(a, index)) return false;
    // invert_xform multiplies the fourth row's zeros by each pivot's reciprocal: one that is not finite
    // would make its answer not a number.
    for (int j = 0; j < 3; ++j)
        if (!std::isfinite(1.0 / a[j][j])) return false;
    for (int k = 0; k < 3; ++k) {
        double b[3] = {0, 0, 0};
        b[k] = 1.0;
        luSolve<3>(a, index, b);
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(b[i])) return false;
            inverse[i][k] = b[i];
        }
    }
    return true;
}

xform normal_xform(const xform& m) {
    xform n = invert_xform(m);
    n[12] = n[13] = n[14] = 0.0;
    // The three swaps transpose the upper 3 x 3 block. Lengths are not kept: for scale(2, 1, 1)
    // the normal (1, 0, 0) becomes (0.5, 0, 0).
    std::swap(n[1], n[4]);
    std::swap(n[2], n[8]);
    std::swap(n[6], n[9]);
    return n;
}

xform rotation_from_to(const dpoint& from, const dpoint& to, double tolerance) {
    double la = len(from), lb = len(to);
    if (la == 0.0 || lb == 0.0) return xform();
    dpoint a = from * (1.0 / la);
    dpoint b = to * (1.0 / lb);
    xform r;
    // The tolerance must be positive, as exactly opposite directions would make 1 + d zero in the
    // general formula below.
    if (tolerance > std::fabs(a[0] + b[0]) && tolerance > std::fabs(a[1] + b[1]) &&
        tolerance > std::fabs(a[2] + b[2])) {
        // Opposite directions: half turn about an axis perpendicular to a.
        if (a[0] == 0.0 && a[1] == 0.0) a[1] = 1.0;
        // For a = (0, 0, 1) the replaced a[1] gives n = (1, 0, 0), and the matrix becomes diag(1,
        // -1, -1), which turns z to -z.
        double l = std::sqrt(a[0] * a[0] + a[1] * a[1]);
        dpoint n(a[1] / l, -a[0] / l, 0.0);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r(i, j) = 2.0 * n[i] * n[j] - (i == j ? 1.0 : 0.0);
        return r;
    }
    dpoint c = cross(a, b);
    double d = dot(a, b);
    // Equals (1 - cos) / sin², without the 0 / 0 for equal directions.
    double h = 1.0 / (1.0 + d);
    const double cx[3][3] = {{0, -c[2], c[1]}, {c[2], 0, -c[0]}, {-c[1], c[0], 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = (i == j ? d : 0.0) + cx[i][j] + h * c[i] * c[j];
    return r;
}

xform frameToFrameXform(const point& originA, const point& uAf, const point& vAf, const point& originB,
                        const point& uBf, const point& vBf) {
    dpoint uA(uAf), vA(vAf), uB(uBf), vB(vBf);
    dpoint nA = cross(uA, vA), nB = cross(uB, vB);
    // Equals the squared length of nA, so uA and vA must not be parallel. The result is rigid only
    // if both pairs have the same lengths and angle; otherwise it stretches A's axes onto B's.
    double det = dot(uA, cross(vA, nA));
    dpoint inv[3] = {cross(vA, nA) / det, cross(nA, uA) / det, cross(uA, vA) / det};  // rows of MA^-1
    const dpoint mb[3] = {uB, vB, nB};                                                // columns of MB
    xform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += mb[k][i] * inv[k][j];
            r(i, j) = s;
        }
    dpoint oA(originA), oB(originB);
    // Needs the finished 3 x 3 part: the translation is what remains for originA to land on
    // originB.
    for (int i = 0; i < 3; ++i)
        r(i, 3) = oB[i] - (r(i, 0) * oA[0] + r(i, 1) * oA[1] + r(i, 2) * oA[2]);
    return r;
}

}  // namespace meshkernel
