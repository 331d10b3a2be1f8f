// The automatic placement of an expander body in the arch, in the standard frame the orientation step
// leaves (the arch's occlusal direction along y): the target point from the expander reference point and
// the TAD screws, the turns that bring the catalogue body into the arch, the tilts that follow the
// palate's slope, and the contact search that raises (lowers, on the lower arch) the body step by step
// until its clearance boxes meet the arch.
//
//   setEditingFrame(body)                   the frame of an expander in editing: the catalogue frame with
//                                           Y and Z reversed (origin, reference point and X kept)
//   moveExpander(x, body, boxes)            every placement move: the body's vertices, normals, frame and
//                                           valid bounds, and the box centres (the half extents stay)
//   translateExpander(offset, body, boxes)  the same for a translation, the valid bounds moved along
//   placementTarget(scheme, position, marker, screws, target)
//                                           where the body goes; -1, or the first screw the position's
//                                           rule reads and the scene lacks (target then untouched)
//   baseTurn(scheme), sideTurn(position)    the half turn about x (schemes up to 50), the quarter turns
//                                           about y of the left (3, 6) and right (4, 7) positions
//   alignWithSurface(body, boxes, axis, offset, direction, cast)
//                                           turns the frame axis (0 X, 2 Z) about the reference point onto
//                                           the chord between the surface hits of the rays cast from
//                                           reference point +- offset x axis along direction; false,
//                                           nothing turned, when a ray misses
//   contactStep(lowerArch)                  (0, 0.5, 0), or (0, -0.5, 0) on the lower arch
//   contactSearch(body, boxes, arch, step)  from -6 steps, at most 100 steps of `step` until an arch point
//                                           within 1.5 bounding-sphere radii of the body's centre lies
//                                           strictly inside a box (frame axes); then one step back. With no
//                                           contact the body ends 6 steps back from where it started
//   placeExpanderBody(body, boxes, input)   target, turns, slope along Z where the scheme asks for it,
//                                           contact search, slope along X at the side positions after a
//                                           contact; nothing moves when a screw is missing
//
// Positions as in expandervariants.h. The body comes in its editing frame, as setEditingFrame leaves the
// catalogue's. A null arch tree finds no contact. Pure functions of their arguments (the ray cast is the
// caller's); any thread for separate bodies.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"
#include "catalogue/expanderpoints.h"

namespace expanderplacement {

using Boxes = std::vector<ClearanceBox>;
// The frame origins of the scene's "screw_0" .. "screw_3", where they exist.
using ScrewOrigins = std::array<std::optional<meshkernel::point>, 4>;
// The nearest hit of a ray (origin, direction) with the arch: false on a miss.
using RayCast = std::function<bool(const meshkernel::point&, const meshkernel::point&, meshkernel::point&)>;

constexpr int kStartSteps = -6;
constexpr int kMaxSteps = 100;
constexpr float kStepLength = 0.5f;
constexpr float kQueryReach = 1.5f;  // times the body's bounding-sphere radius
constexpr double kTurnTolerance = 1e-6;

void setEditingFrame(meshkernel::Mesh& body);
void moveExpander(const meshkernel::xform& x, meshkernel::Mesh& body, Boxes& boxes);
void translateExpander(const meshkernel::point& offset, meshkernel::Mesh& body, Boxes& boxes);

int placementTarget(int scheme, int position, const meshkernel::point& marker, const ScrewOrigins& screws,
                    meshkernel::point& target);
meshkernel::xform baseTurn(int scheme);
meshkernel::xform sideTurn(int position);

bool alignWithSurface(meshkernel::Mesh& body, Boxes& boxes, int axis, float offset,
                      const meshkernel::point& direction, const RayCast& cast);

meshkernel::point contactStep(bool lowerArch);

struct ContactSearch {
    bool contact = false;
    int steps = 0;  // steps made, the one that met the arch included
};
ContactSearch contactSearch(meshkernel::Mesh& body, Boxes& boxes, const meshkernel::KDtree* arch,
                            const meshkernel::point& step);

struct PlacementInput {
    int scheme = -1;
    int position = 0;
    bool lowerArch = false;
    meshkernel::point marker;  // the expander reference point "expRefPts"
    ScrewOrigins screws;
    const meshkernel::KDtree* arch = nullptr;  // over the arch model's vertices
    RayCast cast;                              // against the arch model; none: no slope turns
};

struct Placement {
    int missingScrew = -1;  // >= 0: nothing was moved
    ContactSearch contact;
    bool slopeAlongZ = false;  // the tilt along Z turned the body
    bool slopeAlongX = false;  // the tilt along X did
};
Placement placeExpanderBody(meshkernel::Mesh& body, Boxes& boxes, const PlacementInput& input);

}  // namespace expanderplacement
