// The ring ends of TAD arm definitions and TAD screws, shared by the ring, arm and cutter builders.
//
// A definition mesh is a record: its vertices are the arm's path from the first ring outwards, its colour
// list holds one up vector per vertex and, for an arm between two TADs, the far ring's centre, first axis
// and ring axis after them; its frame is the first ring; its reference point is the end of an arm that
// runs to the framework.
//
//   unitOr(v)                 v scaled to unit length; (1, 0, 0) for a zero vector
//   perpendicularPart(v, a)   v minus its component along the unit axis a
//   armDirection(C, A, q)     the unit direction from C towards q across the ring axis A; (1, 0, 0) when q
//                             lies on the axis
//   firstRingEnd(m)           frame origin, first axis, ring axis; D towards vertex 0
//   hasSecondRingEnd(m)       the colour list holds the far ring (at least n + 3 entries)
//   secondRingEnd(m)          colour entries n, n + 1, n + 2; D towards the last vertex
//   ringFrame(end)            the rigid frame at C whose first two axes are U and A, turned about itself so
//                             that its third axis is D. Axes: S (first), A' (second), D (third). A' is A
//                             whenever D is perpendicular to A.
//   ringParametersApply(p, n) custom ring values apply only when there is exactly one per item
#pragma once

#include <cstddef>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

namespace frameworkconstructors {

struct RingEnd {
    meshkernel::point C;  // centre
    meshkernel::point U;  // first axis
    meshkernel::point A;  // ring axis (the TAD's axis)
    meshkernel::point D;  // unit arm direction, perpendicular to A
};

struct RingFrame {
    meshkernel::xform pose;  // canonical frame onto the ring frame
    meshkernel::point C;
    meshkernel::point S;   // side direction
    meshkernel::point Ap;  // ring axis as the frame holds it
    meshkernel::point D;   // arm direction
};

meshkernel::point unitOr(const meshkernel::point& v);
meshkernel::point perpendicularPart(const meshkernel::point& v, const meshkernel::point& axis);
meshkernel::point armDirection(const meshkernel::point& C, const meshkernel::point& A,
                               const meshkernel::point& towards);

RingEnd firstRingEnd(const meshkernel::Mesh& definition);
bool hasSecondRingEnd(const meshkernel::Mesh& definition);
RingEnd secondRingEnd(const meshkernel::Mesh& definition);
RingFrame ringFrame(const RingEnd& end);

inline bool ringParametersApply(const std::vector<meshkernel::point>& ringParameters, std::size_t items) {
    return ringParameters.size() == items;
}

}  // namespace frameworkconstructors
