// Stateless ray and triangle predicates: picking rays, handle planes and the tolerant face-pair test that
// the face octree uses to mark self-intersections. All are pure functions, safe on any thread.
//
//   rayTriangleIntersect(O, D, V0, V1, V2, t, u, v)
//       Two-sided Moller-Trumbore. True on a hit, with O + t*D = (1-u-v)*V0 + u*V1 + v*V2. t is not
//       bounded: a triangle behind the origin is a hit with t < 0 (test the sign yourself). Barycentric
//       bounds are -0.0001 .. 1.0001, so edge and vertex hits count. False when |det| < 0.0001 (ray parallel,
//       or a degenerate triangle; absolute tolerance, not scaled by size or |D|). On a miss t is untouched,
//       u and v may have been overwritten. Differences in float, products and quotients in double.
//   rayPlaneIntersect(P, N, O, D, H)
//       One-sided: true only when D.N > 1e-6; H is then where the line meets the plane (possibly behind O).
//       On false H is untouched.
//   triangleTriangleIntersect(a0, a1, a2, P0, P1, P2, NA, b0, b1, b2, Q0, Q1, Q2, eps)
//       Two faces of one mesh, given by vertex indices and positions, NA the first face's unit normal.
//       Shared vertices are those with equal indices: the same face (three shared) never intersects itself,
//       an edge pair intersects only when folded onto each other, coincident but differently indexed
//       vertices (an unwelded seam) count as touching. eps is a length in mesh units.
//   separateTrianglesIntersect(P0, P1, P2, NA, Q0, Q1, Q2, eps)
//       The same for two faces with no shared vertex: an edge of either face meets the other face.
//   segmentTriangleIntersect(T0, T1, T2, N, S0, S1, eps)
//       Segment S0-S1 against the closed triangle (double precision). A segment parallel to the plane is
//       only tested at its two ends (pointNearTriangle), so one crossing the triangle in its plane with
//       both ends away from it is not detected.
//   pointNearTriangle(A, B, C, X, eps)
//       X, taken to lie in the triangle's plane, is within eps of an edge or inside. A degenerate
//       (collinear) triangle counts every point as inside.
//   sharedEdgeTrianglesOverlap(E0, E1, C, F)
//       Faces (E0, E1, C) and (E0, E1, F) close onto each other to within an angle whose sine is 0.001;
//       a flat continuation or any dihedral opening of 90 degrees or more gives false.
#pragma once

#include "MeshKernel/Vec.h"

namespace meshkernel {

bool rayTriangleIntersect(const point& orig, const point& dir, const point& v0, const point& v1,
                          const point& v2, double& t, double& u, double& v);

bool rayPlaneIntersect(const point& planePoint, const point& planeNormal, const point& orig, const point& dir,
                       point& hit);

bool triangleTriangleIntersect(int a0, int a1, int a2, point p0, point p1, point p2, const point& na, int b0,
                               int b1, int b2, point q0, point q1, point q2, float eps);

bool separateTrianglesIntersect(const point& p0, const point& p1, const point& p2, const point& na,
                                const point& q0, const point& q1, const point& q2, float eps);

bool segmentTriangleIntersect(const point& t0, const point& t1, const point& t2, const point& n,
                              const point& s0, const point& s1, float eps);

bool pointNearTriangle(const point& a, const point& b, const point& c, const point& x, float eps);

bool sharedEdgeTrianglesOverlap(const point& e0, const point& e1, const point& c, const point& f);

}  // namespace meshkernel
