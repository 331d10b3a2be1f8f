// The full framework of the expander schemes. One tree holds the whole body:
//
//   Result = ( U( URk0.5(Frame - M, extra arm and hook tubes, framework TAD arms) - S, Frame - M
//                 [, TAD arms with rings] ) - U(retention spheres, ring cutters) ), then the expander
//                 clearance
//   Frame  = URk1.0(band and extension shells, tube blocks, plain arm tubes, TAD arm tubes or TAD arms with
//            rings, spherical support ends)
//
// with M the model clearance over the bands' box and S the band surfaces; the supports are polygonised
// apart as U(support tubes, TAD bars cut back at the rings) - S. The builders that run on several threads
// gather their pieces in a fixed order, so the tree, and with it the mesh, is the same on any thread count.
// Frame - M stands twice in the body: the second ask for a point takes the first one's answer.
#include "builders/workers/fullframeworkworker.h"

#include <QDebug>
#include <atomic>
#include <cstdint>

#include "3DObjects/Curve3D.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/expandercutters.h"
#include "builders/frameworkconstructors/retentions.h"
#include "builders/frameworkconstructors/tadarms.h"
#include "builders/frameworkconstructors/tadrings.h"
#include "builders/frameworkconstructors/tadringsolids.h"
#include "builders/schemetraits.h"
#include "builders/workers/frameworkpostprocess.h"
#include "builders/workers/pooltask.h"

using namespace frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::SDF_Base;
using meshkernel::SDF_union;

namespace {

constexpr float kSupportEndRadius = 0.95f;

using frameworkconstructors::made;

// A node that stands more than once in one tree. The polygoniser asks the whole tree for one point at a
// time on each thread, so the last answer of this thread is kept: asked again for the same point, the
// node gives it without evaluating its subtree again. The answer is the subtree's own, bit for bit.
// The box is this node's own, taken from the subtree, so that growing it in a rounded union changes
// what it changed before.
class SharedNode final : public meshkernel::SDF_Base {
public:
    explicit SharedNode(const SDF_Base* node) : node_(node), id_(nextId()) {
        setBoundsFrom(node->getBounds());
    }
    double distance(const meshkernel::dpoint& p) const override {
        // Keyed by an id no other node ever had: a node freed and another made at its address must not
        // read the old answer.
        thread_local struct {
            std::uint64_t id = 0;
            meshkernel::dpoint p;
            double value = 0.0;
        } last;
        if (last.id == id_ && last.p == p) return last.value;
        const double value = node_->distance(p);
        last.id = id_;
        last.p = p;
        last.value = value;
        return value;
    }
    double lowerBound(const meshkernel::SDF_Bounds& region) const override {
        return node_->lowerBound(region);
    }

private:
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }
    const SDF_Base* node_;
    std::uint64_t id_;
};

// A tube along the given points; null, with a log line, when a curve has none (a tube needs a sample).
meshkernel::SDF_Tube* tubeAlong(const std::vector<point>& path, float radius, const Curve3D* curve,
                                meshkernel::SDFGarbageCollector& nodes) {
    if (path.empty()) {
        qDebug() << "workerFrameWorkFull: no points on" << curve->getName() << "- no tube";
        return nullptr;
    }
    return made<meshkernel::SDF_Tube>(nodes, path, radius);
}

// Spheres on both ends of a path, added to the target.
void addEndSpheres(const std::vector<point>& path, float radius, SDF_union* target,
                   meshkernel::SDFGarbageCollector& nodes) {
    if (path.empty()) return;
    target->addChild(made<meshkernel::SDF_Sphere>(nodes, path.front(), radius));
    target->addChild(made<meshkernel::SDF_Sphere>(nodes, path.back(), radius));
}

// T - Cut, with T the tubes of the bars that end on TADs; null without such a tube. The tubes of the
// schemes with spherical bar ends get those spheres in `ends` when it is given.
SDF_Base* tadBarsCutBack(const WorkerMakeFramework& record, SDF_Base* cut, SDF_union* ends,
                         meshkernel::SDFGarbageCollector& nodes) {
    auto* tubes = made<SDF_union>(nodes);
    for (const Curve3D* bar : record.tadBars) {
        const std::vector<point> path = bar->getPoints(true);
        tubes->addChild(tubeAlong(path, record.tadSupportsRadius, bar, nodes));
        if (ends && schemetraits::hasTadBarEndSpheres(record.scheme))
            addEndSpheres(path, 2.0f * record.tadSupportsRadius, ends, nodes);
    }
    if (!tubes->hasChildren()) return nullptr;
    if (!cut) return tubes;
    return made<meshkernel::SDF_difference>(nodes, tubes, cut);
}

SDF_Base* tadSupportCutters(const WorkerMakeFramework& record, meshkernel::SDFGarbageCollector& nodes) {
    // The framework definitions, even on the path where they are empty: those bars keep their full length
    // and the ring cutters of the holes open the rings.
    return makeTadSupportCutters(nodes, record.frameworkArmDefinitions, record.ringParameters,
                                 record.tadRingType, record.tadRingRadius, record.tadRingHeight);
}

// The result dropped and the reason given; the worker returns after this.
WorkerMakeFramework* stopped(WorkerMakeFramework* record, BodyBuild& build, const TimeMeasure& clock) {
    build.release();
    endIfStopped(*record);
    clock.printElapsed("-> workerFrameWorkFull build time", true);
    return record;
}

}  // namespace

bool fullFrameworkPatches(WorkerMakeFramework& record, BodyBuild& build) {
    return cutBandPatches(record, build.patches);
}

double fullFrameworkCell(const WorkerMakeFramework& record) {
    return gridCellRule(!record.frameworkArmDefinitions.empty(), !record.tadArmDefinitions.empty(),
                        record.cellSize);
}

FullFrameworkTree buildFullFrameworkTree(WorkerMakeFramework& record, BodyBuild& build) {
    meshkernel::SDFGarbageCollector& nodes = *build.nodes;

    // The retention centres need only the patches: they are placed on a pool thread while the rest of the
    // tree is built here. The caches the shells and surfaces would fill in the patches are made first, so
    // that nothing writes into a patch the centres read.
    QFuture<std::vector<point>> centres;
    float retentionRadius = record.retentionRadius;
    if (record.retentionsEnabled) {
        for (const BandPatch& p : build.patches) {
            if (!p.mesh || p.mesh->vertices.empty()) continue;
            p.mesh->need_normals(false);
            p.mesh->need_vertex_neighbors(false);
            p.mesh->need_vertex_faces(false);
        }
        centres = onPool([&build, &record, &retentionRadius] {
            return makeRetentionCenters(build.patches, retentionRadius, record.retentionDepth,
                                        record.bandIntOffset, record.extensionIntOffset);
        });
    }
    const bool tadArmsWithDefinitions = !record.tadArmDefinitions.empty() && !record.tadArms.empty();

    auto* supports = made<SDF_union>(nodes);
    auto* bands = made<meshkernel::SDF_union_rounded>(nodes, 1.0f);
    SDF_Base* ringArms = nullptr;

    if (!record.bandSelections.empty()) {
        buildBandShells(build.patches, record, bands, nodes);
        buildTubeBlocks(record, bands, nodes);
        for (const Curve3D* arm : record.plainArms)
            bands->addChild(buildArmTube(arm, record.armRadius, record, nodes));
        if (tadArmsWithDefinitions) {
            if (record.frameworkArmDefinitions.empty()) {
                ringArms = makeTadArms(nodes, record.tadArmDefinitions, record.tadArms, record.ringParameters,
                                       record.armRadius, record.tadRingType, record.tadRingRadius,
                                       record.tadRingHeight);
                bands->addChild(ringArms);
                supports->addChild(tadBarsCutBack(record, tadSupportCutters(record, nodes), nullptr, nodes));
            } else {
                // With framework TAD arms the rings belong to those; these arms are plain tubes.
                for (const Curve3D* arm : record.tadArms) {
                    std::vector<point> path = arm->getPoints(true);
                    meshkernel::thin_polyline(path, 0.0f);
                    bands->addChild(tubeAlong(path, record.armRadius, arm, nodes));
                }
            }
        }
    }

    const bool supportEnds = schemetraits::hasSupportEndSpheres(record.scheme);
    for (const Curve3D* curve : record.supportCurves) {
        if (supportEnds && curve->getName().contains(QStringLiteral("_0")))
            addEndSpheres(curve->getPoints(true), kSupportEndRadius, bands, nodes);
        supports->addChild(buildSupportTube(curve, record, nodes));
    }

    auto* frame = made<SDF_union>(nodes);
    frame->addChild(bands);
    SDF_Base* clearance = buildModelClearance(record, bands, record.bandIntOffset, nodes);
    // Without a clearance Frame itself stands twice and keeps its own box, which the rounded union grows.
    SDF_Base* d = clearance
                      ? made<SharedNode>(nodes, made<meshkernel::SDF_difference>(nodes, frame, clearance))
                      : static_cast<SDF_Base*>(frame);

    // A frame without a piece is an empty union, whose box is a point at the origin: joined to the body
    // it would stretch the grid from the pieces to the origin, wherever the scan puts that, and it adds
    // no surface, so it stays out.
    const bool hasFrame = bands->hasChildren();
    auto* main = made<meshkernel::SDF_union_rounded>(nodes, 0.5f);
    if (hasFrame) main->addChild(d);
    for (std::size_t i = 0; i < record.extraArms.size() && i < record.extraArmRadii.size(); ++i)
        main->addChild(buildArmTube(record.extraArms[i], record.extraArmRadii[i], record, nodes));

    if (!record.frameworkArmDefinitions.empty()) {
        SDF_union* tadArms = makeFrameworkTadArms(
            nodes, record.frameworkArmDefinitions, record.ringParameters, record.tadArmsWidth,
            record.tadRingType, record.tadRingRadius, record.tadRingHeight, record.scheme);
        if (!tadArms) tadArms = made<SDF_union>(nodes);
        supports->addChild(tadBarsCutBack(record, tadSupportCutters(record, nodes), tadArms, nodes));
        main->addChild(tadArms);
    }

    SDF_union* surfaces = buildBandSurfaceField(build.patches, record, 0.1f, build.trees, nodes);

    auto* body = made<SDF_union>(nodes);
    body->addChild(made<meshkernel::SDF_difference>(nodes, main, surfaces));
    if (hasFrame) body->addChild(d);
    body->addChild(ringArms);

    auto* holes = made<SDF_union>(nodes);
    if (record.retentionsEnabled) {
        // The builder fits the radius to the depth; the spheres take the radius it leaves.
        const std::vector<point> placed = centres.result();
        record.retentionRadius = retentionRadius;
        for (const point& c : placed)
            holes->addChild(made<meshkernel::SDF_Sphere>(nodes, c, record.retentionRadius));
    }
    if (!record.frameworkArmDefinitions.empty())
        holes->addChild(makeTadRingCutters(nodes, record.frameworkArmDefinitions, record.ringParameters,
                                           record.tadScrewPoints, record.tadRingType, record.tadRingRadius,
                                           record.tadRingHeight));
    if (tadArmsWithDefinitions)
        holes->addChild(makeTadRingCutters(nodes, record.tadArmDefinitions, record.ringParameters,
                                           record.tadScrewPoints, record.tadRingType, record.tadRingRadius,
                                           record.tadRingHeight));

    SDF_Base* result = made<meshkernel::SDF_difference>(nodes, body, holes);
    if (!record.connectorObjects.empty() && !record.frameworkArmDefinitions.empty()) {
        SDF_Base* cleared = schemetraits::hasExpanderBore(record.scheme)
                                ? cutExpanderBore(record, result, nodes)
                                : cutExpanderSeats(record, result, nodes);
        if (cleared) result = cleared;
    }

    FullFrameworkTree tree;
    tree.body = result;
    if (supports->hasChildren()) tree.supports = made<meshkernel::SDF_difference>(nodes, supports, surfaces);
    return tree;
}

WorkerMakeFramework* workerFrameWorkFull(WorkerMakeFramework* record) {
    if (!record) return record;
    const TimeMeasure clock;
    record->frameworkMesh.reset();
    record->supportsMesh.reset();
    record->error.clear();

    BodyBuild build;
    if (!fullFrameworkPatches(*record, build)) {
        build.release();
        clock.printElapsed("-> workerFrameWorkFull build time", true);
        return record;
    }
    if (record->stop) return stopped(record, build, clock);
    const FullFrameworkTree tree = buildFullFrameworkTree(*record, build);
    if (record->stop) return stopped(record, build, clock);

    const double cell = fullFrameworkCell(*record);
    QString error;
    record->frameworkMesh.reset(polygoniseBody(tree.body, cell, &error, &record->stop));
    if (!record->frameworkMesh) record->error = error == kEmptyBodyText ? emptyBodyText(*record) : error;
    if (record->stop) return stopped(record, build, clock);
    if (record->separateSupports && tree.supports) {
        QString supportsError;
        record->supportsMesh.reset(polygoniseBody(tree.supports, cell, &supportsError, &record->stop));
        if (record->supportsMesh)
            meshkernel::keepLargestComponents(record->supportsMesh.get(), 200);
        else
            appendErrorNote(record->error, QStringLiteral("The supports: %1").arg(supportsError));
    }
    build.release();
    if (record->stop) return stopped(record, build, clock);

    record->frameworkMesh = finishFrameworkBody(std::move(record->frameworkMesh), *record);
    if (record->stop) return stopped(record, build, clock);
    clock.printElapsed("-> workerFrameWorkFull build time", true);
    return record;
}
