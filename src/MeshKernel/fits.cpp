/*
 * Thins polylines, fits rigid transforms and planes to point sets, and tests the clearance between
 * two arms. simplifyPolyline drops close points first and leaves the shape test to
 * simplifyPolylineRange, which reports through marks instead of copying points. The two alignments
 * differ in input: one builds centred matrices and takes their SVD, the other lets Eigen read the
 * point arrays in place. Both assemble their result in rigidXform.
 */
#include "MeshKernel/fits.h"

#include <Eigen/Eigenvalues>
#include <Eigen/Geometry>
#include <Eigen/SVD>
#include <algorithm>
#include <cmath>
#include <utility>

namespace meshkernel {
namespace {

// Squared distance from p to the segment a-b.
float segmentDistance2(const point& p, const point& a, const point& b) {
    const point d = b - a;
    const float s = dot(p - a, d), dd = len2(d);
    // Coincident ends give s = 0 and dd = 0 and return here, so the division below never meets a
    // zero dd.
    if (s <= 0.0f) return dist2(p, a);
    if (s >= dd) return dist2(p, b);
    return dist2(p, a + d * (s / dd));
}

// Relies on a fresh xform being the identity: only the upper three rows are written, which leaves
// the last as 0 0 0 1.
xform rigidXform(const Eigen::Matrix3f& r, const Eigen::Vector3f& t) {
    xform out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out(i, j) = r(i, j);
        out(i, 3) = t(i);
    }
    return out;
}

Eigen::Vector3f toEigen(const point& p) {
    return Eigen::Vector3f(p[0], p[1], p[2]);
}

// The length is taken after narrowing to float, so a vector that vanishes in float also gets the
// fallback axis.
point unitOrX(const Eigen::Vector3d& v) {
    point p(float(v(0)), float(v(1)), float(v(2)));
    if (len(p) == 0.0f) return point(1, 0, 0);
    return p / len(p);
}

// The part of v perpendicular to the unit direction dir, normalised; (1, 0, 0) when there is none.
point perpendicularSide(const point& v, const point& dir) {
    point side = v - dir * dot(v, dir);
    const float l = len(side);
    return l == 0.0f ? point(1, 0, 0) : side / l;
}

}  // namespace

int simplifyPolyline(float tolerance, const std::vector<point>& polyline, std::vector<point>& out) {
    if (polyline.empty()) return int(out.size());
    const float tol2 = tolerance * tolerance;
    std::vector<point> kept{polyline.front()};
    bool lastKept = polyline.size() == 1;
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        // Measured from the last kept point, so small steps add up: with tolerance 1, x = 0, 0.4,
        // 0.8, 1.2, 1.5 keeps 0 and 1.2, then 1.5 as the end.
        lastKept = dist2(polyline[i], kept.back()) >= tol2;
        if (lastKept) kept.push_back(polyline[i]);
    }
    // The line keeps its end even when that lies within the tolerance of the last kept point.
    if (!lastKept) kept.push_back(polyline.back());

    const int last = int(kept.size()) - 1;
    std::vector<int> marks(kept.size(), 0);
    // The range pass marks interior points only, so the ends are marked here.
    marks.front() = marks.back() = 1;
    simplifyPolylineRange(tolerance, kept, 0, last, marks);
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (marks[i]) out.push_back(kept[i]);
    return int(out.size());
}

void simplifyPolylineRange(float tolerance, const std::vector<point>& points, int first, int last,
                           std::vector<int>& marks) {
    if (first < 0 || first >= last || std::size_t(last) >= points.size() || std::size_t(last) >= marks.size())
        return;
    const float tol2 = tolerance * tolerance;
    // The left parts wait on a stack of their own, so long lines cannot exhaust the call stack.
    std::vector<std::pair<int, int>> pending{{first, last}};
    // Each split stores its left part and goes on with the right. Marks are only set, never
    // cleared, so the order of the parts does not matter.
    while (!pending.empty()) {
        auto [f, l] = pending.back();
        pending.pop_back();
        while (f + 1 < l) {
            float best = 0.0f;
            int bestIndex = f;
            for (int i = f + 1; i < l; ++i) {
                const float d2 = segmentDistance2(points[i], points[f], points[l]);
                if (d2 > best) {
                    best = d2;
                    bestIndex = i;
                }
            }
            // A split needs best > tol2 >= 0, so bestIndex lies strictly between f and l and both
            // parts shrink. A point exactly at the tolerance causes no split.
            if (!(best > tol2)) break;
            marks[bestIndex] = 1;
            pending.emplace_back(f, bestIndex);
            f = bestIndex;
        }
    }
}

point pointSetCentroid(const std::vector<point>& points, point& centroid) {
    // Summed in double so that small coordinates are not lost against a large running total.
    dpoint sum;
    for (const point& p : points)
        sum += dpoint(p);
    centroid = points.empty() ? point() : point(sum / double(points.size()));
    return centroid;
}

void centredPointMatrix(const std::vector<point>& points, const point& centroid, Eigen::MatrixXf& out) {
    out.resize(4, Eigen::Index(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const point d = points[i] - centroid;
        out.col(Eigen::Index(i)) << d[0], d[1], d[2], 0.0f;
    }
}

void alignCorrespondingPointSets(const std::vector<point>& a, const std::vector<point>& b, xform& out) {
    if (a.size() != b.size()) return;
    point ca, cb;
    pointSetCentroid(a, ca);
    pointSetCentroid(b, cb);
    Eigen::MatrixXf ma, mb;
    centredPointMatrix(a, ca, ma);
    centredPointMatrix(b, cb, mb);
    const Eigen::Matrix4f h4 = ma * mb.transpose();
    // The fourth rows are zero, so this block holds the whole sum of (a_i - ca)(b_i - cb)^T.
    const Eigen::Matrix3f h = h4.topLeftCorner<3, 3>();
    Eigen::JacobiSVD<Eigen::Matrix3f> svd(h, Eigen::ComputeFullU | Eigen::ComputeFullV);
    const Eigen::Matrix3f& u = svd.matrixU();
    Eigen::Matrix3f v = svd.matrixV();
    // Determinants of opposite sign would make r a mirror image. Eigen sorts singular values in
    // decreasing order, so flipping the last column of v costs the least fit.
    if (u.determinant() * v.determinant() < 0.0f) v.col(2) *= -1.0f;
    const Eigen::Matrix3f r = v * u.transpose();
    out = rigidXform(r, toEigen(cb) - r * toEigen(ca));
}

void rigidTransformFromCorrespondences(const Mesh& a, const std::vector<point>& b, xform& out, int step) {
    out = xform();
    const int n = int(a.vertices.size());
    if (std::size_t(n) != b.size() || step <= 0 || n <= 2) return;
    // With n >= 3, k is at least 1 and at least three pairs remain: n = 10 and step = 5 give k =
    // 3, m = 3 and points 0, 3, 6.
    const int k = std::min(step, n / 3), m = n / k;
    // Every k-th point, straight from the arrays. Dynamic sizes: the fixed 3-row form trips a false
    // array-bounds warning inside Eigen with GCC 12.
    using Strided = Eigen::Map<const Eigen::MatrixXf, 0, Eigen::OuterStride<>>;
    // The stride counts floats, so column j starts at point j * k; this holds only while a point
    // is three packed floats.
    const Strided src(a.vertices.front().data(), 3, m, Eigen::OuterStride<>(3 * k));
    const Strided dst(b.front().data(), 3, m, Eigen::OuterStride<>(3 * k));
    const Eigen::MatrixXf t = Eigen::umeyama(src, dst, false);
    out = rigidXform(t.topLeftCorner<3, 3>(), t.topRightCorner<3, 1>());
}

bool computePrincipalAxes(const std::vector<point>& points, point& normal, point& mainAxis, point& thirdAxis,
                          point& centroid, float& maxDistance, double& smallestEigenvalue) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    point c;
    for (const point& p : points)
        c += p;
    c /= float(n);
    // The products are summed, not averaged, so smallestEigenvalue is the sum of squared distances
    // to the fitted plane and grows with the number of points.
    Eigen::Matrix3d s = Eigen::Matrix3d::Zero();
    for (const point& p : points) {
        const point d = p - c;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s(i, j) += double(d[i] * d[j]);
    }
    // A point that is not finite would leave nothing meaningful to decompose.
    if (!s.allFinite()) return false;
    Eigen::EigenSolver<Eigen::Matrix3d> solver(s);
    if (solver.info() != Eigen::Success) return false;
    const Eigen::Vector3d lambda = solver.eigenvalues().real();
    const Eigen::Matrix3d vectors = solver.eigenvectors().real();
    // EigenSolver returns eigenvalues in no particular order, so the extremes are picked by hand:
    // (5, 0, 2) gives iMin = 1 and iMax = 0.
    const int iMin = std::min(lambda(0), lambda(1)) > lambda(2) ? 2 : lambda(0) > lambda(1) ? 1 : 0;
    const int iMax = lambda(2) > std::max(lambda(0), lambda(1)) ? 2 : lambda(1) > lambda(0) ? 1 : 0;

    normal = unitOrX(vectors.col(iMin));
    // An eigenvector's sign is arbitrary, so the first and last points settle it: offsets (1, 0,
    // 0) and (0, 1, 0) from c turn the normal to +z.
    if (dot(normal, cross(points.front() - c, points.back() - c)) < 0.0f) normal = -normal;
    mainAxis = unitOrX(vectors.col(iMax));
    // Has to follow the flip above, so that mainAxis, thirdAxis and normal form a right-handed
    // frame.
    thirdAxis = cross(normal, mainAxis);
    centroid = c;
    smallestEigenvalue = lambda(iMin);
    maxDistance = 0.0f;
    for (const point& p : points)
        maxDistance = std::max(maxDistance, dist(p, c));
    return true;
}

float signedPlaneDistance(const point& planePoint, const point& normal, const point& p) {
    return dot(p - planePoint, normal);
}

point projectPointOnPlane(const point& planePoint, const point& normal, const point& p) {
    return p - normal * dot(p - planePoint, normal);
}

bool isShortTadArm(const point& A, const point& dirA, point& sideA, const point& B, const point& dirB,
                   point& sideB, float r) {
    const point zero;
    float offsetA = 0.3f, offsetB = 0.3f;
    // An exactly zero side means not chosen yet. The derived side is written back to the caller,
    // so a second call with the same variables takes the 0.3 offset instead.
    if (sideA == zero) {
        sideA = perpendicularSide(B - A, dirA);
        offsetA = r - 0.19f;
    }
    if (sideB == zero) {
        sideB = perpendicularSide(A - B, dirB);
        offsetB = r - 0.19f;
    }
    const point a = A + sideA * offsetA, b = B + sideB * offsetB;
    // With r = 2, both sides derived and facing each other across a gap of 5, the offsets of 1.81
    // leave 1.38, which passes both tests; a gap of 8 leaves 4.38 and fails here.
    if (dist(a, b) >= 2.0f * r) return false;
    return dot(sideA, b - a) < 2.1f || dot(sideB, a - b) < 2.1f;
}

}  // namespace meshkernel
