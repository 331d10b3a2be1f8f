// The band-and-arm framework bodies: bands with their extensions and tube blocks, additional arms and
// hooks, support bars and, in the TAD variant, the TAD rings. Both follow the body build frame:
//
//   without bands   body = arms (rounded 0.5), supports = union of the support tubes
//   with bands      body = rounded 0.5 union of (bands, extensions and tube blocks, rounded 1.0, minus the
//                   model clearance) and (arms minus the band surfaces at gap + 0.25);
//                   supports = support tubes minus the band surfaces; then the tube holes
//
// The TAD variant passes the body through the ring step: with framework TAD arm definitions the rings
// are joined to it and their holes, channels and caps cut from it (rounded 0.15).
//
// Either body checks the record's stop flag between its stages and returns without a result when it is
// set; a missing result always comes with its reason in the record's error text.
#include <QString>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "builders/frameworkconstructors/bandpatches.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/tadringsolids.h"
#include "builders/workers/frameworkjob.h"

namespace {

using frameworkconstructors::BodyBuild;
using meshkernel::Mesh;
using meshkernel::SDF_Base;
using meshkernel::SDF_union;

enum class Variant { Plain, Tads };

using frameworkconstructors::made;

// The ring step of the TAD variant: the rings joined to the body (rounded 0.5), then their holes,
// channels and caps cut from it (rounded 0.15). The plain variant and a job without framework TAD arm
// definitions keep the body as it is.
SDF_Base* withRings(SDF_Base* body, Variant variant, const WorkerMakeFramework& r,
                    meshkernel::SDFGarbageCollector& nodes) {
    if (variant == Variant::Plain || r.frameworkArmDefinitions.empty()) return body;
    auto* joined = made<meshkernel::SDF_union_rounded>(nodes, 0.5f);
    joined->addChild(body);
    auto* cutters = made<SDF_union>(nodes);
    frameworkconstructors::makeTadRings(nodes, joined, cutters, r.tadRingType, r.tadRingRadius,
                                        r.frameworkArmDefinitions, r.ringParameters, r.tadScrewPoints);
    return made<meshkernel::SDF_difference_rounded>(nodes, joined, cutters, 0.15f);
}

// The band-free arms: the additional arms and hooks, each with its own radius.
meshkernel::SDF_union_rounded* armTubes(const WorkerMakeFramework& r,
                                        meshkernel::SDFGarbageCollector& nodes) {
    auto* arms = made<meshkernel::SDF_union_rounded>(nodes, 0.5f);
    for (std::size_t i = 0; i < r.extraArms.size() && i < r.extraArmRadii.size(); ++i)
        if (SDF_Base* tube =
                frameworkconstructors::buildArmTube(r.extraArms[i], r.extraArmRadii[i], r, nodes))
            arms->addChild(tube);
    return arms;
}

SDF_union* supportTubes(const WorkerMakeFramework& r, meshkernel::SDFGarbageCollector& nodes) {
    auto* supports = made<SDF_union>(nodes);
    for (const Curve3D* curve : r.supportCurves)
        if (SDF_Base* tube = frameworkconstructors::buildSupportTube(curve, r, nodes))
            supports->addChild(tube);
    return supports;
}

// Polygonises a result; a null mesh leaves its reason in the record unless one is already there.
std::unique_ptr<Mesh> polygonised(const SDF_Base* root, double cell, WorkerMakeFramework& r) {
    QString error;
    std::unique_ptr<Mesh> mesh(frameworkconstructors::polygoniseBody(root, cell, &error, &r.stop));
    if (!mesh && r.error.isEmpty()) r.error = error;
    return mesh;
}

void buildBandsAndArms(WorkerMakeFramework& r, Variant variant) {
    r.frameworkMesh.reset();
    r.supportsMesh.reset();
    r.error.clear();
    if (endIfStopped(r)) return;
    const double cell = frameworkconstructors::gridCellRule(!r.frameworkArmDefinitions.empty(),
                                                            !r.tadArmDefinitions.empty(), r.cellSize);
    BodyBuild build;
    meshkernel::SDFGarbageCollector& nodes = *build.nodes;

    SDF_Base* body = nullptr;
    SDF_Base* supports = nullptr;
    SDF_union* supportTubeUnion = nullptr;
    if (r.bandSelections.empty()) {
        SDF_Base* arms = armTubes(r, nodes);
        supportTubeUnion = supportTubes(r, nodes);
        body = withRings(arms, variant, r, nodes);
        supports = supportTubeUnion;
        if (!r.separateSupports) {
            // The plain body leaves an empty support union out; the TAD body always takes both.
            auto* both = made<SDF_union>(nodes);
            both->addChild(body);
            if (variant == Variant::Tads || supportTubeUnion->hasChildren()) both->addChild(supportTubeUnion);
            body = both;
        }
    } else {
        if (!cutBandPatches(r, build.patches)) return;
        auto* bands = made<meshkernel::SDF_union_rounded>(nodes, 1.0f);
        frameworkconstructors::buildBandShells(build.patches, r, bands, nodes);
        frameworkconstructors::buildTubeBlocks(r, bands, nodes);
        SDF_union* surfaces =
            frameworkconstructors::buildBandSurfaceField(build.patches, r, 0.25f, build.trees, nodes);
        supportTubeUnion = supportTubes(r, nodes);
        SDF_Base* apart = made<meshkernel::SDF_difference>(nodes, supportTubeUnion, surfaces);
        SDF_Base* clearance = frameworkconstructors::buildModelClearance(r, bands, r.bandIntOffset, nodes);
        if (!clearance) {
            r.error = QStringLiteral("The working model is missing.");
            return;
        }
        SDF_Base* shells = made<meshkernel::SDF_difference>(nodes, bands, clearance);
        SDF_Base* arms = made<meshkernel::SDF_difference>(nodes, armTubes(r, nodes), surfaces);
        SDF_Base* joined = made<meshkernel::SDF_union_rounded>(nodes, shells, arms, 0.5f);
        body = withRings(joined, variant, r, nodes);
        supports = apart;
        if (!r.separateSupports) body = made<SDF_union>(nodes, apart, body);
    }

    if (endIfStopped(r)) return;
    r.frameworkMesh = polygonised(body, cell, r);
    if (!r.frameworkMesh && r.error == frameworkconstructors::kEmptyBodyText) r.error = emptyBodyText(r);
    if (endIfStopped(r)) return;
    if (r.separateSupports && supportTubeUnion->hasChildren()) {
        r.supportsMesh = polygonised(supports, cell, r);
        if (r.supportsMesh) meshkernel::keepLargestComponents(r.supportsMesh.get(), 200);
    }
    const bool banded = !r.bandSelections.empty();
    build.release();
    if (endIfStopped(r)) return;

    if (banded && r.frameworkMesh) {
        Mesh* mesh = r.frameworkMesh.release();
        QString error;
        frameworkconstructors::cutTubeHoles(mesh, r, &error);
        r.frameworkMesh.reset(mesh);
        if (!error.isEmpty() && r.error.isEmpty()) r.error = error;
    }
    if (r.frameworkMesh) meshkernel::keepLargestComponents(r.frameworkMesh.get(), 100);
}

}  // namespace

WorkerMakeFramework* workerFrameWorkBandsAddArms(WorkerMakeFramework* record) {
    if (!record) return record;
    const TimeMeasure clock;
    buildBandsAndArms(*record, Variant::Plain);
    clock.printElapsed("-> workerFrameWorkBandsAddArms build time", true);
    return record;
}

WorkerMakeFramework* workerFrameWorkBandsAddArmsTads(WorkerMakeFramework* record) {
    if (!record) return record;
    const TimeMeasure clock;
    buildBandsAndArms(*record, Variant::Tads);
    clock.printElapsed("-> workerFrameWorkBandsAddArmsTads build time", true);
    return record;
}
