// The rings that hold the TADs of arms belonging to the framework, and the cutters that stop the support
// bars ending on those TADs just inside the rings.
//
//   makeTadRingBody(end, r, h)          a cylinder h long and r in radius along the ring frame's axis A',
//                                       its edges rounded by 0.2
//   makeTadRingWithNeck(end, r, h, c, d, e, t)
//                                       that ring joined to a neck: a block 2e wide, t thick and d long
//                                       from C towards the arm, with concave fillets cut by two cylinders
//                                       of radius 1.15 at C -+ c S + d D. A neck length that is not a
//                                       positive number (the square root of a negative number when the
//                                       ring is narrower than half the arm) gives the ring alone.
//   makeTadSupportCutters(...)          one ring cylinder 0.15 thinner per usable definition, at its
//                                       first ring
//   usableArmDefinition(m, i, builder)  a definition is read as far as its kind reaches: a path, one up
//                                       vector per path point and, for an arm between two TADs, the far
//                                       ring after them (at least n + 3 colour entries). Null definitions
//                                       and other counts (which would read past the colour list) are
//                                       skipped with a log line naming the builder.
//   frameworkRingValues(i, n, ...)      radius and height of definition i of n: its custom ring when the
//                                       parameters hold exactly one entry per definition, else the job's
//                                       ring (radius 2.0 for the standard type 0)
//
// Every node made is handed to the collector, which owns it.
#pragma once

#include <cstddef>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "builders/frameworkconstructors/ringframe.h"

namespace frameworkconstructors {

// The edge rounding of every ring body.
constexpr float kTadRingRounding = 0.2f;

// Hands a new node to the collector and gives it back.
template <class Node>
Node* registered(Node* node, meshkernel::SDFGarbageCollector& nodes) {
    nodes.add(node);
    return node;
}

struct RingValues {
    float r;
    float h;
};

bool usableArmDefinition(const meshkernel::Mesh* definition, std::size_t i, const char* builder);

RingValues frameworkRingValues(std::size_t i, std::size_t definitions,
                               const std::vector<meshkernel::point>& ringParameters, int ringType,
                               float ringRadius, float ringHeight);

meshkernel::SDF_Base* makeTadRingBody(const RingEnd& end, float r, float h,
                                      meshkernel::SDFGarbageCollector& nodes);

meshkernel::SDF_union* makeTadRingWithNeck(const RingEnd& end, float r, float h, float neckOffset,
                                           float neckLength, float neckHalfWidth, float neckThickness,
                                           meshkernel::SDFGarbageCollector& nodes);

meshkernel::SDF_union* makeTadSupportCutters(meshkernel::SDFGarbageCollector& nodes,
                                             const std::vector<meshkernel::Mesh*>& armDefinitions,
                                             const std::vector<meshkernel::point>& ringParameters,
                                             int ringType, float ringRadius, float ringHeight);

}  // namespace frameworkconstructors
