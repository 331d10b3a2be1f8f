// Point lists to curves and curves back to evenly spaced point lists, as the interactive curve tools need
// them. Points are meshkernel::point (three floats); the arithmetic of these functions is single
// precision, the curves' own is double.
//
//   curveFromPointsAndTangents(P, T, closed)  cubic through P[0] and P[N-1] shaped by control points along
//                                             the tangents (closed: one more triple back to P[0], which is
//                                             repeated last)
//   curveFromControlPoints(P)                 degree 3, uniform clamped knots; fewer than 4 points: empty
//   sampleCurveByParameter(c, count)          count evenly spaced parameters from 0, repeats skipped; a
//                                             count below 2 (negative included) gives the start point; an
//                                             empty curve gives nothing
//   resampleCurveThroughPoints / resampleCurveOverPoints / sampleCurveWithCorners
//                                             samples at a count from the spacing: ceil(S / s²), S the sum of
//                                             the squared steps over 102 evaluations up to about 1.01, at
//                                             least 8 and at most kMaxSamples; a spacing not above 0 or not
//                                             finite gives nothing
//   sampleCurveWithCorners                    one fit per run between corners; coincident consecutive points
//                                             are dropped first (a dropped point's corner bit goes to the
//                                             point kept in its place)
//   setBitIndices(bits)                       the indices of the set bits, increasing
//   pointsAlongSegment(a, b, s, includeEnd)   n = floor(L / s) equal steps of L / n (at most kMaxSamples); n
//   = 0
//                                             with includeEnd gives a alone
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/Vec.h"

namespace meshkernel {

inline constexpr int kMaxSamples = 1000000;

std::unique_ptr<nlCurve> curveFromPointsAndTangents(const std::vector<point>& points,
                                                    const std::vector<point>& tangents, bool closed);
std::unique_ptr<nlCurve> curveFromControlPoints(const std::vector<point>& points);
std::vector<point> sampleCurveByParameter(const nlCurve& curve, int count);
std::vector<point> resampleCurveThroughPoints(const std::vector<point>& points,
                                              const std::vector<point>& tangents, bool closed, float spacing);
std::vector<point> resampleCurveOverPoints(const std::vector<point>& points, float spacing);
std::vector<point> sampleCurveWithCorners(const std::vector<point>& points, const std::vector<bool>& corners,
                                          int degree, float spacing, bool closed, bool simplify);
std::vector<int> setBitIndices(const std::vector<bool>& bits);
std::vector<point> pointsAlongSegment(const point& from, const point& to, float spacing, bool includeEnd);

}  // namespace meshkernel
