// The tubes set on an expander framework's bands or on the built framework: the catalogue tube or the
// generic one (a box with rounded edges, optionally pierced lengthwise) in its rest pose, and the pose
// that sets a tube on a surface.
//
//   genericTubeMesh(side, size, hole, fillet)
//       size (W, H, L) along x, y, z, centred, edges rounded at fillet; hole (hw, hh, hl): hw 0 no hole,
//       hh 0 a round hole of diameter hw, else a hw x hh rectangle; the cutter runs 0.5 beyond both ends
//       (hl / 2 + 0.5), so the hole opens on both faces. Side 1 lies on x < 0 (moved by -W/2), side 2 on
//       x > 0. Null, with a log line, when the hole cannot be cut: a solid block would pass for a tube.
//   tubeHoleCutter(hole, cells)
//       the solid subtracted for the hole, centred at the origin along z: the cube with cells x cells per
//       face, or the capped 20-segment cylinder with `cells` rings; null for hw 0. genericTubeMesh uses
//       one cell, the framework's tube holes 20.
//   makeTubeMesh(upper, right, tavro, size, hole, fillet, name)
//       the tube of that arch and side, catalogue (tavro) or generic, turned into its rest pose (below);
//       name gets "tube_left", "tube_right", "tubeg_left" or "tubeg_right" even when the mesh is null.
//   placeTube(surface, at, dir, normal)
//       the pose taking a rest-pose tube onto the surface at `at`: the normal refined by two rays cast
//       back at the surface from 2 mm outside along dir (0.5 above and below), then the rotation turning
//       dir onto it and the translation to `at`. When a ray misses, the given normal stays.
//
// Rest pose, turns about z: upper right: the frame turned 180 degrees; lower right: the frame turned +90,
// then the geometry 180; upper left: the frame turned -90; lower left: the geometry turned 180. Upper
// right and lower left use the right catalogue tube (or generic side 1), the others the left one.
//
// Meshes are new and the caller's. Any thread; placeTube reads the surface only.
#pragma once

#include <QString>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class Object3D;

namespace tubemesh {

// The generic tube side whose body lies on x < 0, and the one on x > 0.
inline constexpr int kSideNegative = 1;
inline constexpr int kSidePositive = 2;

std::unique_ptr<meshkernel::Mesh> tubeHoleCutter(const meshkernel::point& hole, int cells);
std::unique_ptr<meshkernel::Mesh> genericTubeMesh(int side, const meshkernel::point& size,
                                                  const meshkernel::point& hole, float fillet);
std::unique_ptr<meshkernel::Mesh> makeTubeMesh(bool upper, bool right, bool tavro,
                                               const meshkernel::point& size, const meshkernel::point& hole,
                                               float fillet, QString& name);
meshkernel::xform placeTube(Object3D& surface, const meshkernel::point& at, const meshkernel::point& dir,
                            meshkernel::point normal);

}  // namespace tubemesh
