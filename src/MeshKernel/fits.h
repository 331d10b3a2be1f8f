// Point-set fits and small geometric helpers; none keeps state.
//
//   simplifyPolyline(tol, line, out)     radial thinning, then Douglas-Peucker; appends the kept points to
//                                        out (not cleared) and returns out's size; an empty line appends
//                                        nothing
//   simplifyPolylineRange(tol, pts, first, last, marks)
//                                        marks (sets to 1) the points of pts[first..last] that
//                                        Douglas-Peucker keeps between the two ends; a range outside pts or
//                                        marks is ignored
//   pointSetCentroid(pts, c)             the mean, also written to c; (0, 0, 0) for no points
//   centredPointMatrix(pts, c, out)      out becomes 4 x n, column i = (p_i - c, 0)
//   alignCorrespondingPointSets(a, b, out)
//                                        rigid [R t] carrying a[i] onto b[i] in the least-squares sense
//                                        (never a reflection); out untouched when the sizes differ
//   rigidTransformFromCorrespondences(mesh, b, out, step)
//                                        the same from mesh vertices to b by Umeyama's method on every k-th
//                                        pair, k = min(step, n / 3); out is the identity when the counts
//                                        differ, step <= 0 or n <= 2
//   computePrincipalAxes(pts, normal, main, third, centroid, maxDist, smallestEigen)
//                                        plane fit: least-spread normal (oriented so that the list runs
//                                        clockwise seen from its side), greatest-spread axis, normal x main;
//                                        false with outputs untouched for fewer than 3 points or a point
//                                        that is not finite
//   signedPlaneDistance, projectPointOnPlane  distance to and foot point on a plane with unit normal
//   isShortTadArm(A, dirA, sideA, B, dirB, sideB, r)
//                                        clearance test choosing the short arm variant; zero sides are
//                                        replaced by the direction toward the other point
//
// Transforms are [R t; 0 0 0 1], computed in float and widened. Plane normals and axes passed in are
// expected to be unit vectors; nothing here normalises them.
#pragma once

#include <Eigen/Core>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

namespace meshkernel {

int simplifyPolyline(float tolerance, const std::vector<point>& polyline, std::vector<point>& out);
void simplifyPolylineRange(float tolerance, const std::vector<point>& points, int first, int last,
                           std::vector<int>& marks);

point pointSetCentroid(const std::vector<point>& points, point& centroid);
void centredPointMatrix(const std::vector<point>& points, const point& centroid, Eigen::MatrixXf& out);

void alignCorrespondingPointSets(const std::vector<point>& a, const std::vector<point>& b, xform& out);
void rigidTransformFromCorrespondences(const Mesh& a, const std::vector<point>& b, xform& out, int step);

bool computePrincipalAxes(const std::vector<point>& points, point& normal, point& mainAxis, point& thirdAxis,
                          point& centroid, float& maxDistance, double& smallestEigenvalue);

float signedPlaneDistance(const point& planePoint, const point& normal, const point& p);
point projectPointOnPlane(const point& planePoint, const point& normal, const point& p);

bool isShortTadArm(const point& A, const point& dirA, point& sideA, const point& B, const point& dirB,
                   point& sideB, float r);

}  // namespace meshkernel
