/*
 * Builds the bodies and cutting shapes of rings that hold TADs. makeTadRingCutters and makeTadArms
 * read the ring ends out of arm definitions, while makeTadRings takes each item's own frame and
 * fills a body union and a cutter union handed to it. Ring sizes come from custom parameters or
 * from defaults, looked up by position in the full list, so skipped entries do not shift the
 * others. Insertion channels are found by matching a ring centre against the screw points.
 */
#include "builders/frameworkconstructors/tadringsolids.h"

#include <QDebug>
#include <cmath>

#include "3DObjects/Curve3D.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/tadrings.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::SDF_Base;
using meshkernel::SDF_Cylinder;
using meshkernel::SDF_union;
using meshkernel::SDFGarbageCollector;

namespace {

constexpr float kCutterBlend = 0.15f;
constexpr float kArmBlend = 0.5f;
// Screw positions and ring centres are copies of one point; this only absorbs rounding.
constexpr float kScrewMatch = 0.001f;
// Ends of two definitions closer than this (squared) share one ring and get one cutter.
constexpr float kSharedCentre2 = 0.1f;
// Half the elongation of an ovalized hole.
constexpr float kOvalOffset = 0.1f;

SDF_Cylinder* cylinder(const point& a, const point& b, float radius, SDFGarbageCollector& nodes) {
    return registered(new SDF_Cylinder(a, b, radius), nodes);
}

float defaultInnerRadius(int ringType) {
    return ringType >= 1 ? 1.225f : 1.125f;
}

// An entry holds outer radius, inner radius and height in that order. `items` must be the size of
// the whole list, because ringParametersApply decides by that number whether the entries count.
float innerRadius(std::size_t i, std::size_t items, const std::vector<point>& ringParameters, int ringType) {
    if (ringParametersApply(ringParameters, items)) return ringParameters[i][1];
    return defaultInnerRadius(ringType);
}

float defaultCapRadius(int ringType, float ringRadius) {
    // A ring of 2.1 gets caps of 1.8, and one of 2.5 is held at 2.0; the 1.7 is likewise 0.3 under
    // the standard radius of 2.0.
    return ringType >= 1 ? std::min(ringRadius - 0.3f, 2.0f) : 1.7f;
}

// The insertion direction of the ring whose TAD sits at `reference`; zero when no pair matches.
point insertionDirection(const std::vector<point>& tadScrewPoints, const point& reference) {
    // The list is read as pairs of position and direction; the first match wins, and a trailing
    // position without a direction is ignored.
    for (std::size_t k = 0; k + 1 < tadScrewPoints.size(); k += 2)
        if (meshkernel::dist(tadScrewPoints[k], reference) < kScrewMatch) return tadScrewPoints[k + 1];
    return point(0, 0, 0);
}

// Exact comparison works because the no-match result is literal zeros; a stored direction of zero
// also counts as no channel.
bool isZero(const point& v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

}  // namespace

SDF_union* makeRingHole(const RingEnd& end, int ringType, int itemIndex, float innerRadius, float length,
                        SDFGarbageCollector& nodes) {
    const RingFrame f = ringFrame(end);
    const point half = f.Ap * (length * 0.5f);
    auto* hole = registered(new SDF_union(), nodes);
    if (ringType < 2) {
        hole->addChild(cylinder(f.C - half, f.C + half, innerRadius, nodes));
        return hole;
    }
    // Even items are stretched along S and odd ones along D. With a radius of 1.225 the two
    // cylinders span 2.65 one way and 2.45 the other.
    const point offset = (itemIndex % 2 == 0 ? f.S : f.D) * kOvalOffset;
    for (const point& centre : {f.C + offset, f.C - offset})
        hole->addChild(cylinder(centre - half, centre + half, innerRadius, nodes));
    return hole;
}

SDF_union* makeRingCaps(const point& centre, const point& axis, float radius, float length,
                        SDFGarbageCollector& nodes) {
    auto* above = cylinder(centre + axis * 0.5f, centre + axis * length, radius, nodes);
    auto* below = cylinder(centre - axis * 0.5f, centre - axis * length, radius, nodes);
    return registered(new SDF_union(above, below), nodes);
}

SDF_union* makeTadRingCutters(SDFGarbageCollector& nodes, const std::vector<Mesh*>& armDefinitions,
                              const std::vector<point>& ringParameters,
                              const std::vector<point>& tadScrewPoints, int ringType, float ringRadius,
                              float ringHeight) {
    auto* result = registered(new SDF_union(), nodes);
    const bool custom = ringParametersApply(ringParameters, armDefinitions.size());
    const float capRadius = defaultCapRadius(ringType, ringRadius);
    // Centres already cut, over all definitions: where arms share a ring, the first definition
    // decides the radius, hole length and stretch direction.
    std::vector<point> built;
    for (std::size_t i = 0; i < armDefinitions.size(); ++i) {
        const Mesh* definition = armDefinitions[i];
        if (!usableArmDefinition(definition, i, "TAD ring cutters")) continue;
        const float y = innerRadius(i, armDefinitions.size(), ringParameters, ringType);
        // A custom hole passes each face by 0.25; the default 1.0 spans -0.5 to 0.5 and meets the
        // caps exactly where they begin.
        const float length = custom ? ringParameters[i][2] + 0.5f : 1.0f;
        std::vector<RingEnd> ends{firstRingEnd(*definition)};
        if (hasSecondRingEnd(*definition)) ends.push_back(secondRingEnd(*definition));
        for (const RingEnd& end : ends) {
            bool shared = false;
            // Compares squared distances, so 0.1 means centres within about 0.32.
            for (const point& c : built)
                shared = shared || meshkernel::dist2(c, end.C) < kSharedCentre2;
            if (shared) continue;
            built.push_back(end.C);
            auto* cutter = registered(new meshkernel::SDF_union_rounded(kCutterBlend), nodes);
            const point direction = insertionDirection(tadScrewPoints, end.C);
            // The channel starts at the ring centre with the hole's radius, and is left out when
            // no screw point matches.
            if (!isZero(direction)) cutter->addChild(cylinder(end.C, end.C + direction * 10.0f, y, nodes));
            cutter->addChild(makeRingHole(end, ringType, int(i), y, length, nodes));
            if (!custom) cutter->addChild(makeRingCaps(end.C, end.A, capRadius, ringHeight, nodes));
            result->addChild(cutter);
        }
    }
    return result;
}

SDF_union* makeTadArms(SDFGarbageCollector& nodes, const std::vector<Mesh*>& armDefinitions,
                       const std::vector<Curve3D*>& armCurves, const std::vector<point>& ringParameters,
                       float armRadius, int ringType, float ringRadius, float ringHeight) {
    auto* result = registered(new SDF_union(), nodes);
    // Definitions and curves pair by index, and the loop ends with the shorter list.
    for (std::size_t i = 0; i < armDefinitions.size() && i < armCurves.size(); ++i) {
        const Mesh* definition = armDefinitions[i];
        const Curve3D* curve = armCurves[i];
        if (!definition || !curve) {
            qDebug() << "TAD arms: arm" << i << "has no" << (definition ? "curve" : "definition");
            continue;
        }
        auto* arm = registered(new meshkernel::SDF_union_rounded(kArmBlend), nodes);
        std::vector<point> path = curve->getPoints(true);
        meshkernel::thin_polyline(path, 0.0f);
        if (!path.empty())
            arm->addChild(registered(new meshkernel::SDF_Tube(path, armRadius), nodes));
        else
            qDebug() << "TAD arms: arm" << i << "has an empty curve; ring only";
        const RingValues v =
            frameworkRingValues(i, armDefinitions.size(), ringParameters, ringType, ringRadius, ringHeight);
        arm->addChild(makeTadRingBody(firstRingEnd(*definition), v.r, v.h, nodes));
        result->addChild(arm);
    }
    return result;
}

void addRingHole(const std::vector<point>& tadScrewPoints, SDF_union* target, const Mesh& itemMesh,
                 const point& centre, float innerRadius, float height, SDFGarbageCollector& nodes) {
    if (!target) return;
    const point half = itemMesh.frame_axis_y * (height * 0.5f);
    target->addChild(cylinder(centre - half, centre + half, innerRadius, nodes));
    // Looks up the item's own origin, not `centre`: for stretched holes the centre is moved by
    // 0.1, far beyond the 0.001 match tolerance.
    const point direction = insertionDirection(tadScrewPoints, itemMesh.frame_origin);
    if (!isZero(direction))
        target->addChild(cylinder(centre, centre + direction * (0.75f * height), innerRadius, nodes));
}

void makeTadRings(SDFGarbageCollector& nodes, SDF_union* bodies, SDF_union* cutters, int ringType,
                  float ringRadius, const std::vector<Mesh*>& armDefinitions,
                  const std::vector<point>& ringParameters, const std::vector<point>& tadScrewPoints) {
    // Both unions are needed: with one missing nothing is added, so no ring body appears without
    // its hole.
    if (!bodies || !cutters) {
        qDebug() << "TAD rings: no" << (bodies ? "cutter" : "body") << "union to add to";
        return;
    }
    for (std::size_t i = 0; i < armDefinitions.size(); ++i) {
        const Mesh* item = armDefinitions[i];
        if (!item) {
            qDebug() << "TAD rings: item" << i << "is null";
            continue;
        }
        // These rings are 1.0 high unless custom values say otherwise.
        const RingValues v =
            frameworkRingValues(i, armDefinitions.size(), ringParameters, ringType, ringRadius, 1.0f);
        const float y = innerRadius(i, armDefinitions.size(), ringParameters, ringType);
        const point& C = item->frame_origin;
        const point& A = item->frame_axis_y;
        const point half = A * (v.h * 0.5f);
        bodies->addChild(registered(
            new meshkernel::SDF_Cylinder_Rounded(C - half, C + half, v.r, kTadRingRounding), nodes));
        auto* hole = registered(new SDF_union(), nodes);
        if (ringType < 2) {
            addRingHole(tadScrewPoints, hole, *item, C, y, v.h, nodes);
        } else {
            // The stretch follows the item's x axis for even indices and its z axis for odd ones;
            // each shifted hole gets its own channel when a direction is found.
            const point offset = (i % 2 == 0 ? item->frame_axis_x : item->frame_axis_z) * kOvalOffset;
            addRingHole(tadScrewPoints, hole, *item, C + offset, y, v.h, nodes);
            addRingHole(tadScrewPoints, hole, *item, C - offset, y, v.h, nodes);
        }
        cutters->addChild(hole);
        // Discs of the ring's radius start at its two faces and reach 1.5 heights from the centre:
        // for a height of 1.0 they span 0.5 to 1.5 and leave the ring itself alone.
        const point reach = A * (1.5f * v.h);
        cutters->addChild(cylinder(C + half, C + reach, v.r, nodes));
        cutters->addChild(cylinder(C - reach, C - half, v.r, nodes));
    }
}

}  // namespace frameworkconstructors
