// A closed polyline lying roughly in a plane, expressed in the plane's coordinates and cut at its
// self-crossings into simple loops.
//
//   PlanarLoops(origin, normal, polyline, offset, offsetSign, probeDistance)
//                               does all the work: plane frame (normal used as given, callers pass unit
//                               vectors), plane coordinates, the optional sideways offset (below), the cut at
//                               every crossing. The polyline is consumed.
//   loopCount()                 number of loops; 1 when the polyline does not cross itself
//   largestLoopIndex()          the first loop of greatest perimeter; 0 when there are no loops
//   loopIndices(k, crossings)   plane-point indices of loop k in cycle order from its lowest index; with
//                               crossings false only input points (indices below the input count)
//   loopPlanePoints(k, crossings)  the same walk, giving plane points (x, y, 0)
//   loopPoints(k)               the loop's input points in 3-D (k < 0: the largest loop)
//   triangulateLargestLoop()    ear clipping of the largest loop's input points: three indices per
//                               triangle into loopPoints(-1)
//   isClockwiseOnPlane(points)  orientation of points dropped onto the plane, on world axes x and y
//   isClockwise(polygon, a, b)  orientation on two coordinate axes (a to the right, b up)
//
// Offset (offset != 0): every point moves within the plane by offset along its vertex normal (the chord
// between its neighbours turned a quarter clockwise). With probeDistance != 0 the direction is chosen by a
// probe at that distance from point 1: offsetSign 1 moves the polyline outward, -1 inward, whatever its
// orientation. With probeDistance 0 a positive offset moves a counter-clockwise polyline outward.
//
// At a crossing the two edges are reconnected so that each loop keeps the polyline's direction; both
// loops carry a copy of the crossing point, which has no 3-D point. Edges that only touch at an end point
// or run parallel are not cut. Nothing here reports an error: a loop number no point carries gives empty
// lists, axes outside 0..2 or an empty list give false from the orientation tests. Progress messages go
// through verbose_printf.
#pragma once

#include <cstdint>
#include <vector>

#include "MeshKernel/Vec.h"

namespace meshkernel {

class PlanarLoops {
public:
    PlanarLoops(point origin, point normal, std::vector<point> polyline, float offset, float offsetSign,
                float probeDistance);
    ~PlanarLoops();

    std::size_t loopCount() const { return loopMeasure.size(); }
    std::size_t largestLoopIndex() const;
    std::vector<std::int64_t> loopIndices(std::uint64_t loop, bool withCrossings) const;
    std::vector<point> loopPlanePoints(std::uint64_t loop, bool withCrossings) const;
    std::vector<point> loopPoints(int loop) const;
    bool isClockwiseOnPlane(std::vector<point> points) const;
    std::vector<std::uint32_t> triangulateLargestLoop() const;

    point origin;
    point normal;
    // Plane coordinates (x, y, 0): the input points in input order, then two copies of each crossing.
    std::vector<point> planePoints;
    // The input points in 3-D, moved by the offset.
    std::vector<point> points;
    point axisU;
    point axisV;
    // Per plane point: the next point of its loop, and the loop's number.
    std::vector<std::int32_t> successor;
    std::vector<std::int64_t> loopOf;
    // Per loop: its perimeter in the plane.
    std::vector<float> loopMeasure;

private:
    void applyOffset(float offset, float offsetSign, float probeDistance);
    void resolveIntersections();
    void labelLoops();
    void checkLoops() const;
    bool segmentsCross(int a, int b, int c, int d) const;
};

bool isClockwise(const std::vector<point>& polygon, int axisA, int axisB);

}  // namespace meshkernel
