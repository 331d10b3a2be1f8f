// The rings that hold TADs in the framework bodies, and the cutters that open them: the hole through the
// ring (two slightly offset cylinders for an ovalized ring, type 2), the insertion channel along the TAD's
// insertion direction and the face caps that keep the ring its height.
//
// Ring items are arm definitions or TAD screw meshes (null entries are skipped). Custom ring values
// (outer radius, inner radius, height) apply only with exactly one entry per item; otherwise every item
// takes the defaults of its ring type:
//
//   type                   body radius       cap radius (cutters)        inner radius
//   standard (0)           2.0               1.7                         1.125
//   tolerant, ovalized     ringRadius        ringRadius - 0.3, <= 2.0    1.225
//
// The TAD screw points are read two at a time, (screw position, insertion direction); a ring's direction
// is that of the first pair whose screw lies within 0.001 of the reference point, none otherwise or when
// the direction is zero.
//
//   makeTadRingCutters(...)   one blended cutter per ring end of every arm definition with colours (and
//                             a path and a colour count that fits its kind); ends whose centre lies within
//                             squared distance 0.1 of one already built are skipped. Caps only without
//                             custom values; the hole is 1.0 long then, else the custom height + 0.5.
//   makeRingHole(...)         the hole along the ring frame's axis A'; ovalized: offset by -+0.1 across the
//                             arm (S) for even items, towards it (D) for odd ones
//   makeRingCaps(P, X, r, L)  two cylinders of radius r from 0.5 to L on either side of P along X
//   makeTadArms(...)          per definition with a curve: the curve's tube and the ring at the first end,
//                             blended by 0.5
//   makeTadRings(...)         per item a ring body (height 1.0 by default) into bodies; its hole (two for
//                             an ovalized ring, offset along the item's x or z axis) and caps into cutters
//   addRingHole(...)          a hole cylinder at P along the item's ring axis and, with an insertion
//                             direction looked up at the item's origin, a channel from P
//
// Every node made is handed to the collector, which owns it.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "builders/frameworkconstructors/ringframe.h"

class Curve3D;

namespace frameworkconstructors {

meshkernel::SDF_union* makeTadRingCutters(meshkernel::SDFGarbageCollector& nodes,
                                          const std::vector<meshkernel::Mesh*>& armDefinitions,
                                          const std::vector<meshkernel::point>& ringParameters,
                                          const std::vector<meshkernel::point>& tadScrewPoints, int ringType,
                                          float ringRadius, float ringHeight);

meshkernel::SDF_union* makeRingHole(const RingEnd& end, int ringType, int itemIndex, float innerRadius,
                                    float length, meshkernel::SDFGarbageCollector& nodes);

meshkernel::SDF_union* makeRingCaps(const meshkernel::point& centre, const meshkernel::point& axis,
                                    float radius, float length, meshkernel::SDFGarbageCollector& nodes);

meshkernel::SDF_union* makeTadArms(meshkernel::SDFGarbageCollector& nodes,
                                   const std::vector<meshkernel::Mesh*>& armDefinitions,
                                   const std::vector<Curve3D*>& armCurves,
                                   const std::vector<meshkernel::point>& ringParameters, float armRadius,
                                   int ringType, float ringRadius, float ringHeight);

void makeTadRings(meshkernel::SDFGarbageCollector& nodes, meshkernel::SDF_union* bodies,
                  meshkernel::SDF_union* cutters, int ringType, float ringRadius,
                  const std::vector<meshkernel::Mesh*>& armDefinitions,
                  const std::vector<meshkernel::point>& ringParameters,
                  const std::vector<meshkernel::point>& tadScrewPoints);

void addRingHole(const std::vector<meshkernel::point>& tadScrewPoints, meshkernel::SDF_union* target,
                 const meshkernel::Mesh& itemMesh, const meshkernel::point& centre, float innerRadius,
                 float height, meshkernel::SDFGarbageCollector& nodes);

}  // namespace frameworkconstructors
