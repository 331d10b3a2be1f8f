#include "MeshKernel/intersect.h"

#include <cmath>
#include <utility>

namespace meshkernel {

namespace {

// Unit normal of a face from its positions; (1, 0, 0) for a degenerate one.
point unitNormal(const point& a, const point& b, const point& c) {
    return normalized(cross(a - b, a - c));
}

}  // namespace

bool rayTriangleIntersect(const point& orig, const point& dir, const point& v0, const point& v1,
                          const point& v2, double& t, double& u, double& v) {
    // Differences in float as the callers' data are float; products and quotients in double.
    const dpoint e1(v1 - v0), e2(v2 - v0), d(dir), s(orig - v0);
    const dpoint p = cross(d, e2);
    const double det = dot(e1, p);
    // Conditions are written so that a NaN anywhere rejects instead of slipping through as a hit.
    if (!(std::abs(det) >= 0.0001)) return false;
    u = dot(s, p) / det;
    if (!(u >= -0.0001 && u <= 1.0001)) return false;
    const dpoint q = cross(s, e1);
    v = dot(d, q) / det;
    if (!(v >= -0.0001 && u + v <= 1.0001)) return false;
    t = dot(e2, q) / det;
    return true;
}

bool rayPlaneIntersect(const point& planePoint, const point& planeNormal, const point& orig, const point& dir,
                       point& hit) {
    const float den = dot(dir, planeNormal);
    if (!(den > 0.000001f)) return false;
    const float s = dot(planeNormal, planePoint - orig) / den;
    hit = orig + s * dir;
    return true;
}

bool triangleTriangleIntersect(int a0, int a1, int a2, point p0, point p1, point p2, const point& na, int b0,
                               int b1, int b2, point q0, point q1, point q2, float eps) {
    // Bring shared vertices (equal indices) to the front of both faces, in matching order.
    int a[3] = {a0, a1, a2}, b[3] = {b0, b1, b2};
    point p[3] = {p0, p1, p2}, q[3] = {q0, q1, q2};
    int shared = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = shared; j < 3; ++j) {
            if (a[i] != b[j]) continue;
            std::swap(a[i], a[shared]);
            std::swap(p[i], p[shared]);
            std::swap(b[j], b[shared]);
            std::swap(q[j], q[shared]);
            ++shared;
            break;
        }
    }

    if (shared == 3) return false;
    if (shared == 2) return sharedEdgeTrianglesOverlap(p[0], p[1], p[2], q[2]);
    if (shared == 0) return separateTrianglesIntersect(p[0], p[1], p[2], na, q[0], q[1], q[2], eps);

    const point& s = p[0];
    // Both free vertices of the second face strictly on one side of the first face's plane.
    if (dot(na, q[1] - s) * dot(na, q[2] - s) > 0.0f) return false;
    // A plane through the shared vertex that separates the free vertices of the two faces.
    const point m = (p[1] + p[2]) - (q[1] + q[2]);
    const float mp1 = dot(m, p[1] - s), mp2 = dot(m, p[2] - s);
    const float mq1 = dot(m, q[1] - s), mq2 = dot(m, q[2] - s);
    if (mp1 * mp2 > 0.0f && mq1 * mp1 < 0.0f && mq1 * mq2 > 0.0f) return false;
    // The edges through the shared vertex can meet the other face only at that vertex.
    if (segmentTriangleIntersect(p[0], p[1], p[2], na, q[1], q[2], eps)) return true;
    return segmentTriangleIntersect(q[0], q[1], q[2], unitNormal(q[0], q[1], q[2]), p[1], p[2], eps);
}

bool separateTrianglesIntersect(const point& p0, const point& p1, const point& p2, const point& na,
                                const point& q0, const point& q1, const point& q2, float eps) {
    const float d0 = dot(na, q0 - p0), d1 = dot(na, q1 - p0), d2 = dot(na, q2 - p0);
    if (d0 * d1 > 0.0f && d0 * d2 > 0.0f && d1 * d2 > 0.0f) return false;

    if (segmentTriangleIntersect(p0, p1, p2, na, q0, q1, eps)) return true;
    if (segmentTriangleIntersect(p0, p1, p2, na, q1, q2, eps)) return true;
    if (segmentTriangleIntersect(p0, p1, p2, na, q2, q0, eps)) return true;

    const point nb = unitNormal(q0, q1, q2);
    if (segmentTriangleIntersect(q0, q1, q2, nb, p0, p1, eps)) return true;
    if (segmentTriangleIntersect(q0, q1, q2, nb, p1, p2, eps)) return true;
    return segmentTriangleIntersect(q0, q1, q2, nb, p2, p0, eps);
}

bool segmentTriangleIntersect(const point& t0, const point& t1, const point& t2, const point& n,
                              const point& s0, const point& s1, float eps) {
    const dpoint T0(t0), S0(s0);
    const dpoint d = dpoint(s1) - S0, e1 = dpoint(t1) - T0, e2 = dpoint(t2) - T0, w = S0 - T0;
    const dpoint de2 = cross(d, e2);
    const double det = dot(e1, de2);
    if (std::abs(det) >= double(eps) * 0.000001) {
        // Cramer's rule on S0 + t*d = T0 + u*e1 + v*e2.
        const double u = dot(w, de2) / det;
        const double v = dot(e1, cross(d, w)) / det;
        const double t = dot(e1, cross(e2, w)) / det;
        return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0 && v >= 0.0 && u + v <= 1.0;
    }
    // Parallel to the plane: only the ends are tested, and only when one is within eps of the plane.
    const dpoint N(n);
    const double h0 = dot(N, S0 - T0), h1 = dot(N, dpoint(s1) - T0);
    const double r = len2(N) * double(eps) * double(eps);
    if (h0 * h0 > r && h1 * h1 > r) return false;
    return pointNearTriangle(t0, t1, t2, s0, eps) || pointNearTriangle(t0, t1, t2, s1, eps);
}

bool pointNearTriangle(const point& a, const point& b, const point& c, const point& x, float eps) {
    const point* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const point& first = *corners[i];
        const point& second = *corners[(i + 1) % 3];
        const point g = first - second, w = first - x;
        const bool nearLine = len2(g) * eps * eps > len2(cross(g, w));
        if (nearLine && dot(first - x, second - x) <= 0.0f) return true;
    }
    const point n = cross(a - b, a - c);
    const float s1 = dot(cross(a - b, a - x), n);
    const float s2 = dot(cross(b - c, b - x), n);
    const float s3 = dot(cross(c - a, c - x), n);
    return (s1 >= 0.0f && s2 >= 0.0f && s3 >= 0.0f) || (s1 < 0.0f && s2 < 0.0f && s3 < 0.0f);
}

bool sharedEdgeTrianglesOverlap(const point& e0, const point& e1, const point& c, const point& f) {
    const point edge = e0 - e1;
    const point nc = cross(edge, e0 - c), nf = cross(edge, e0 - f);
    if (dot(nc, nf) <= 0.0f) return false;
    return len2(cross(nc, nf)) <= 0.000001f * len2(nc) * len2(nf);
}

}  // namespace meshkernel
