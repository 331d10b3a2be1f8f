// The geometry of a support bar picked by its two end points: its straight centre line, its four-point
// definition and the test that refuses a bar too close to the expander body.
//
//   supportLine(p0, p1)                  the points from p0 to p1 every 0.2 mm, both ends included (n =
//                                        int(|p1 - p0| / 0.2) equal steps); coincident ends give p0 alone
//   supportDefinition(p0, p1)            p0, p0 + v, p1 - v, p1 with v = (p1 - p0) / 8
//   turningPoints(points, angle)         the first point, every inner point at which the direction turns
//                                        by more than angle (radians), and the last point: a definition
//                                        rebuilt from a drawn support line; fewer than two points as given
//   firstSupportCollision(expander, line, radius)
//                                        the index of the first line point whose unsigned distance to the
//                                        expander's surface is below radius + 0.1, searched within radius
//                                        + 0.6; -1 when none is (or the expander has no mesh). Builds the
//                                        expander mesh's vertex-to-face map and search tree first, so call
//                                        it on the thread that owns the element (the GUI thread)
#pragma once

#include <span>
#include <vector>

#include "MeshKernel/Vec.h"

class Object3D;

namespace supportbar {

// Between the centre line and the expander's surface a bar keeps this much beyond its radius.
inline constexpr float kExpanderClearance = 0.1f;
// The closest-point search reaches this far beyond the radius: farther points cannot collide.
inline constexpr float kSearchMargin = 0.6f;
inline constexpr float kLineSpacing = 0.2f;

std::vector<meshkernel::point> supportLine(const meshkernel::point& p0, const meshkernel::point& p1);
std::vector<meshkernel::point> supportDefinition(const meshkernel::point& p0, const meshkernel::point& p1);
std::vector<meshkernel::point> turningPoints(const std::vector<meshkernel::point>& points, float angle);
int firstSupportCollision(Object3D& expander, std::span<const meshkernel::point> line, float radius);

}  // namespace supportbar
