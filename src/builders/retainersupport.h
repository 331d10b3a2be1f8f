// The control polygon of a retainer support picked by its two end points on the bands, with the unit
// normals of the picked faces.
//
//   supportControlPolygon(p0, n0, p1, n1)
//       six points, no faces: P0, A, Q, B + C v, B, P1. The end with the smaller y comes first (equal y
//       keeps the pick order). A and B are the ends lifted kLift mm along their normals; C is kMaxReach
//       when A and B are more than twice that apart, else 0.4 of their distance; Q = A + C t with t the
//       direction A -> B with its part along n0 taken out; v the direction from B to Q. A direction of no
//       length becomes (1, 0, 0): coincident lifted ends give C = 0 and four coincident middle points.
//
// Pure and single precision; safe on any thread.
#pragma once

#include <memory>

#include "MeshKernel/Vec.h"

namespace meshkernel {
class Mesh;
}

namespace retainersupport {

// How far the support's middle lifts off the bands, in mm.
inline constexpr float kLift = 3.0f;
// The longest bend at either end of the support, in mm.
inline constexpr float kMaxReach = 3.0f;

}  // namespace retainersupport

std::unique_ptr<meshkernel::Mesh> supportControlPolygon(const meshkernel::point& p0,
                                                        const meshkernel::point& n0,
                                                        const meshkernel::point& p1,
                                                        const meshkernel::point& n1);
