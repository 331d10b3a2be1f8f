// The TAD arms that belong to the framework itself: for each arm definition (ringframe.h describes the
// record) its ring or rings and a flat arm of rounded rectangular section swept along its path, as
// signed-distance nodes. Arms between two TADs have a ring at both ends; arms from a TAD to the framework
// have one ring and change their section towards the framework (the taper). Normal arms leave their rings
// through a neck; short arms (their ends close and facing each other) use plain rings.
//
//   frameworkTadArmValues(width, ringHeight, scheme)
//       the build values of one call: the arm width clamped to 2.2 .. 3.2, the thickness, the taper length
//       and the end sizes, which depend on the scheme.
//   tadArmNeck(r, width)
//       the neck between a ring of radius r and an arm of that width; none when the ring is too small for
//       one (a radius not above half the width), where the neck length would be the root of a negative
//       number.
//   taperScales(samples, taperLength, width, height, endWidth, endHeight, power)
//       one (width, height) scale pair per sample: (1, 1) up to the taper start (0.4 along paths shorter
//       than 4, else taperLength before the end), then rising to the end sizes, along the smooth power
//       profile (linear below 4) or the rational one. A path of one sample, or one whose taper would
//       start at its very end, keeps (1, 1) throughout.
//   makeTaperedArmSweep(definition, end, taperLength, width, height, endWidth, endHeight, nodes, power)
//       the tapered sweep of an arm to the framework: from 2.4 past the ring centre along D, through the
//       definition's vertices, to its reference point.
//   makeFrameworkTadArms(nodes, definitions, ringParameters, width, ringType, ringRadius, ringHeight, scheme)
//       one union per usable definition inside the returned union. A definition is used when it has a
//       vertex and its colour list fits its kind: one entry per vertex (to the framework) or at least
//       three more (to another TAD). Others are skipped with a log line.
//
// Every node made is added to `nodes`, which owns it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "builders/frameworkconstructors/ringframe.h"

namespace frameworkconstructors {

struct FrameworkTadArmValues {
    float width = 0;        // W
    float height = 0;       // H, the arm's thickness along the up vectors
    float taperLength = 0;  // T
    float endWidth = 0;
    float endHeight = 0;
};

struct TadArmNeck {
    float offset = 0;     // c: the fillet cylinders' distance from the arm's centre line
    float length = 0;     // d: from the ring centre along the arm direction
    float halfWidth = 0;  // e: the neck block's half width where it leaves the ring
};

FrameworkTadArmValues frameworkTadArmValues(float tadArmsWidth, float ringHeight, int scheme);
std::optional<TadArmNeck> tadArmNeck(float ringRadius, float armWidth);

std::vector<meshkernel::vec2> taperScales(const std::vector<meshkernel::point>& samples, float taperLength,
                                          float width, float height, float endWidth, float endHeight,
                                          bool powerProfile);

meshkernel::SDF_Base* makeTaperedArmSweep(const meshkernel::Mesh& definition, const RingEnd& end,
                                          float taperLength, float width, float height, float endWidth,
                                          float endHeight, meshkernel::SDFGarbageCollector& nodes,
                                          bool powerProfile);

meshkernel::SDF_union* makeFrameworkTadArms(meshkernel::SDFGarbageCollector& nodes,
                                            const std::vector<meshkernel::Mesh*>& armDefinitions,
                                            const std::vector<meshkernel::point>& ringParameters,
                                            float tadArmsWidth, int ringType, float ringRadius,
                                            float ringHeight, int scheme);

}  // namespace frameworkconstructors
