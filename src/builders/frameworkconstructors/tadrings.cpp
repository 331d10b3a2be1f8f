#include "builders/frameworkconstructors/tadrings.h"

#include <QDebug>
#include <cmath>

namespace frameworkconstructors {

using meshkernel::point;
using meshkernel::SDF_Base;
using meshkernel::SDF_union;
using meshkernel::SDFGarbageCollector;

namespace {

constexpr float kFilletRadius = 1.15f;
constexpr float kNeckBlend = 0.15f;
// The support bars stop this far inside the ring's outer surface.
constexpr float kSupportInset = 0.15f;

// The rounded ring cylinder of radius r around the frame's axis A', h long in all.
SDF_Base* ringCylinder(const RingFrame& f, float r, float h, SDFGarbageCollector& nodes) {
    const point half = f.Ap * (h * 0.5f);
    return registered(new meshkernel::SDF_Cylinder_Rounded(f.C - half, f.C + half, r, kTadRingRounding),
                      nodes);
}

}  // namespace

RingValues frameworkRingValues(std::size_t i, std::size_t definitions,
                               const std::vector<point>& ringParameters, int ringType, float ringRadius,
                               float ringHeight) {
    if (ringParametersApply(ringParameters, definitions) && i < ringParameters.size())
        return {ringParameters[i][0], ringParameters[i][2]};
    return {ringType >= 1 ? ringRadius : 2.0f, ringHeight};
}

bool usableArmDefinition(const meshkernel::Mesh* definition, std::size_t i, const char* builder) {
    if (!definition) {
        qDebug() << builder << "skip arm definition" << i << "(null)";
        return false;
    }
    const std::size_t n = definition->vertices.size(), m = definition->colors.size();
    if (m == 0 || n == 0 || !(m == n || m >= n + 3)) {
        qDebug() << builder << "skip arm definition" << i << "with" << n << "path points and" << m
                 << "colour entries";
        return false;
    }
    return true;
}

SDF_Base* makeTadRingBody(const RingEnd& end, float r, float h, SDFGarbageCollector& nodes) {
    return ringCylinder(ringFrame(end), r, h, nodes);
}

SDF_union* makeTadRingWithNeck(const RingEnd& end, float r, float h, float neckOffset, float neckLength,
                               float neckHalfWidth, float neckThickness, SDFGarbageCollector& nodes) {
    const RingFrame f = ringFrame(end);
    SDF_Base* ring = ringCylinder(f, r, h, nodes);
    const float c = neckOffset, d = neckLength, e = neckHalfWidth, t = neckThickness;
    // The neck length is a square root that has no value when the ring is narrower than half the arm, and
    // a length of zero or less spans no block: the ring stands alone then, rather than leaving a block of
    // undefined or inverted extent to whatever evaluates it.
    if (!(std::isfinite(d) && d > 0.0f) || !std::isfinite(c) || !std::isfinite(e) || !std::isfinite(t)) {
        qDebug() << "TAD ring without neck: neck length" << d << "offset" << c << "half width" << e;
        return registered(new SDF_union(std::vector<SDF_Base*>{ring}), nodes);
    }
    auto* block = registered(
        new meshkernel::SDF_Box_Oriented(point(0, 0, d * 0.5f), point(2.0f * e, t, d), f.pose), nodes);
    const point axis = f.Ap * h;
    const point q1 = f.C - f.S * c + f.D * d;
    const point q2 = f.C + f.S * c + f.D * d;
    auto* fillet1 = registered(new meshkernel::SDF_Cylinder(q1 - axis, q1 + axis, kFilletRadius), nodes);
    auto* fillet2 = registered(new meshkernel::SDF_Cylinder(q2 - axis, q2 + axis, kFilletRadius), nodes);
    auto* fillets = registered(new SDF_union(fillet1, fillet2), nodes);
    auto* neck = registered(new meshkernel::SDF_difference_rounded(block, fillets, kNeckBlend), nodes);
    return registered(new SDF_union(ring, neck), nodes);
}

SDF_union* makeTadSupportCutters(SDFGarbageCollector& nodes,
                                 const std::vector<meshkernel::Mesh*>& armDefinitions,
                                 const std::vector<point>& ringParameters, int ringType, float ringRadius,
                                 float ringHeight) {
    auto* result = registered(new SDF_union(), nodes);
    for (std::size_t i = 0; i < armDefinitions.size(); ++i) {
        const meshkernel::Mesh* definition = armDefinitions[i];
        if (!usableArmDefinition(definition, i, "TAD support cutters")) continue;
        const RingValues v =
            frameworkRingValues(i, armDefinitions.size(), ringParameters, ringType, ringRadius, ringHeight);
        result->addChild(ringCylinder(ringFrame(firstRingEnd(*definition)), v.r - kSupportInset, v.h, nodes));
    }
    return result;
}

}  // namespace frameworkconstructors
