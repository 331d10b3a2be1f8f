// The distalizer's arms: an open tube whose section is the attachment's profile, from the attachment
// origin back to the tube, ending in a plug by type. The conformed arm follows the arch at an offset,
// the curved one is a quadratic arc through the bend point. Both share one profile sweep.
//
//   buildConformedArm(arch, clearance, side, Oa, Ot, offset, Xt, Za, u, profile, type, gap, ok)
//       centre line conformedArmPath(side, arch, Oa, Ot + V u, offset, 2.5), V 3.33503 for types 2 and
//       5, else 5.95; plug: types 0, 3 five widening stations 0.2 apart and one 1.8 further, types 2, 5
//       none, every other type one station 2.8 beyond; swept with threshold 0.81 and the folding test
//       of stations 1 to 3.
//   conformedArmPath(side, arch, end, start, offset, margin)
//       the centre line from end (the attachment origin) to start: nine chord points pushed onto the
//       arch at the offset where a ray finds it, filleted at radius 5, smoothed, thinned to 0.3 steps.
//       Chord points within the margin of either end stay on the chord; so does the whole chord when
//       the arch is null.
//   buildCurvedArm(clearance, side, Oa, Q, Ot, Xt, u, profile, type, gap, ok)
//       the Bezier arc Oa, Q, Ot + V' u (V' 3.33503 for types 2 and 5, else 5.0), stations every 0.75
//       of arc length, a 2.5 plug zone and a 1.85 extension (not for types 2 and 5), threshold 0.71;
//       the right arm (side 0) gets a sphere bump fused on; where that union fails the arm is returned
//       without it, with a log line.
//   armFilletLength(previous, corner, next)
//       the tangent length of the centre line's radius-5 fillet at a corner, 1e-4 where the line runs
//       straight on, never more than half the shorter of the two segments.
//   curveArcLengthTable(curve, table, samples)
//       fills the table with samples + 1 parameters and cumulative chord lengths; returns the length.
//   sweepArmProfile(profile, stations, Xt, clearance, threshold, foldTest, ok, rows)
//       the profile placed at every station (the first section is the profile unchanged), row after
//       row; rows gets the number of sections kept. A null clearance structure computes no distance;
//       fewer than three profile points or no stations give nothing.
//
// The profile's plane normal, (P[2n/3] - P[0]) x (P[n/3] - P[0]), is turned onto each station's tangent:
// it must point the way the arm leaves the attachment (-Za), or every section after the first lies
// turned over against it and the tube twists (the callers' profile order per side sees to that).
//
// The clearance flag ok (in and out) stays true only while every station lies more than the threshold
// outside the arch (TriangleBVH::signedDistance, strictly greater); once false no distance is computed.
// A builder still returns its arm when the flag turns false: the caller decides how to show it.
// Failures: null with a log line for an empty profile or one of fewer than three points, a null arch
// (conformed) or clearance structure, a curve too short for two stations, or a grid the points do not
// fill. The profile is taken over. Meshes are new and the caller's. GUI thread; no state.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/TriangleBVH.h"

class Object3D;

namespace frameworkconstructors {

// Arm sides.
inline constexpr int kArmSideRight = 0;
inline constexpr int kArmSideLeft = 1;

// The clearance thresholds of the two arms.
inline constexpr float kConformedArmClearance = 0.81f;
inline constexpr float kCurvedArmClearance = 0.71f;

// Curve parameters and the cumulative chord length up to each; both start with 0.
struct ArcLengthTable {
    std::vector<float> parameters;
    std::vector<float> lengths;
};

// A point of an arm's centre line with its unit tangent and the section's scale.
struct ArmStation {
    meshkernel::point position;
    meshkernel::point tangent;
    float scale = 1.0f;
};

std::unique_ptr<meshkernel::Mesh> buildConformedArm(
    Object3D* arch, const meshkernel::TriangleBVH* clearance, int side,
    const meshkernel::point& attachmentOrigin, const meshkernel::point& tubeOrigin, float offset,
    const meshkernel::point& tubeX, const meshkernel::point& attachmentZ, const meshkernel::point& toBend,
    std::vector<meshkernel::point> profile, int type, float gap, bool& ok);

std::vector<meshkernel::point> conformedArmPath(int side, Object3D* arch, const meshkernel::point& end,
                                                const meshkernel::point& start, float offset, float margin);

float armFilletLength(const meshkernel::point& previous, const meshkernel::point& corner,
                      const meshkernel::point& next);

std::unique_ptr<meshkernel::Mesh> buildCurvedArm(
    const meshkernel::TriangleBVH* clearance, int side, const meshkernel::point& attachmentOrigin,
    const meshkernel::point& bendPoint, const meshkernel::point& tubeOrigin, const meshkernel::point& tubeX,
    const meshkernel::point& toBend, std::vector<meshkernel::point> profile, int type, float gap, bool& ok);

float curveArcLengthTable(const meshkernel::nlCurve& curve, ArcLengthTable& table, int samples);

std::vector<meshkernel::point> sweepArmProfile(const std::vector<meshkernel::point>& profile,
                                               const std::vector<ArmStation>& stations,
                                               const meshkernel::point& tubeX,
                                               const meshkernel::TriangleBVH* clearance, float threshold,
                                               bool foldTest, bool& ok, int& rows);

}  // namespace frameworkconstructors
