// Paths of tubes trimmed where they run over band areas. The framework workers call these on their pool
// thread; they only read their inputs.
//
//   trimArmAtBand(points, bands, trimDistance, touchDistance)
//       the first band (in list order) whose mesh has a vertex within touchDistance of the first point,
//       or else of the last point, is the touched band. Points near it (within trimDistance) are cut
//       from that end: at the start the first point off the band stays, at the end it is dropped too. An
//       arm touching no band, or lying wholly on its band, keeps every point.
//   trimCurveAtBands(points, bands, trimDistance)
//       a support bar: from index s, the first point near no band, up to but not including e, the last
//       point near no band (the whole list when every point near the end is on a band). With no bands the
//       last point is dropped; with one point off the bands the path is empty.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"

class Object3D;

namespace frameworkconstructors {

std::vector<meshkernel::point> trimArmAtBand(const std::vector<meshkernel::point>& points,
                                             const std::vector<Object3D*>& bands, float trimDistance,
                                             float touchDistance);
std::vector<meshkernel::point> trimCurveAtBands(const std::vector<meshkernel::point>& points,
                                                const std::vector<Object3D*>& bands, float trimDistance);

}  // namespace frameworkconstructors
