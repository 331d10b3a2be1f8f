// Point sets from which the workers make retention features: the centres of the retention dimples on the
// band patches of a framework, and the closed loop of a retainer support.
//
//   makeRetentionCenters(patches, radius, depth, bandOffset, extensionOffset)
//       a retention is the cap of a sphere through (-r, 0), (0, h), (r, 0) in a plane through its axis,
//       the inner band surface being the first axis (r = radius on entry, h = depth); its centre lies
//       c = |cy| under the inner surface. Per patch, on a copy trimmed by 2.5 r at its border, rows of
//       centres are laid along the current border at least 3 r apart, each pass then stripping the faces
//       within 3 r of them, until a pass places no centre or removes no face (so a spacing too small for
//       the patch's edges still ends). The inner surface is at the band offset for patches named with
//       "_0" or "_1", at the extension offset for the others. On return radius is c + h, the radius to
//       cut with. A radius or depth that gives no circle (not above 0) gives no centre and leaves radius.
//   trimBandBorder(mesh, distance)
//       removes the faces whose three vertices lie within the distance of a border vertex, then the
//       vertices no face uses; a distance not above 0 removes nothing.
//   makeSupportLoop(P, curve, up, rho)
//       the points, about 0.1 apart, of the circle of radius rho that touches the curve at its point k
//       nearest to P (at 270 degrees) in the plane of the tangent t (point k - 1 minus point k + 2, the
//       end point itself standing in for a neighbour past either end) and of up with its part along t
//       removed, bulging towards up. No points when no curve point is near P or rho is not above 0.
//
// Serial; the inputs are only read.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"
#include "builders/frameworkconstructors/bandpatches.h"

class Curve3D;

namespace frameworkconstructors {

std::vector<meshkernel::point> makeRetentionCenters(const std::vector<BandPatch>& patches, float& radius,
                                                    float depth, float bandOffset, float extensionOffset);
void trimBandBorder(meshkernel::Mesh& mesh, float distance);
std::vector<meshkernel::point> makeSupportLoop(const meshkernel::point& P, const Curve3D& curve,
                                               const meshkernel::point& up, float rho);

}  // namespace frameworkconstructors
