#include "builders/workers/transferbite.h"

#include <initializer_list>

#include "3DObjects/Object3D.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/pooltask.h"

using meshkernel::BooleanOp;
using meshkernel::Mesh;

WorkerMakeTransferBite::~WorkerMakeTransferBite() {
    for (Mesh* m : cutMeshes)
        delete m;
    delete result;
}

WorkerMakeDigitalDistalizerTransferBite::~WorkerMakeDigitalDistalizerTransferBite() {
    for (Mesh* m : cutMeshes)
        delete m;
    delete leftResult;
    delete rightResult;
}

namespace {

void prepareObject(Object3D* object) {
    if (object && object->mesh) object->mesh->need_vertex_faces(true);
}

constexpr float kModelClearance = 0.1f;

// The closed-surface node answers the plain signed distance of its mesh: its offset only widens its box.
// This node moves the surface itself out by the offset, so that what the bite loses really is the model
// grown by it.
class GrownSolid final : public meshkernel::SDF_Base {
public:
    GrownSolid(const meshkernel::SDF_Base* solid, double by) : solid_(solid), by_(by) {
        setBoundsFrom(solid->getBounds());
    }
    double distance(const meshkernel::dpoint& p) const override { return solid_->distance(p) - by_; }

private:
    const meshkernel::SDF_Base* solid_;
    double by_;
};

// The undercut model grown by 0.1, so that the bite keeps that clearance from the teeth.
meshkernel::SDF_Base* modelField(Object3D* undercut, meshkernel::SDFGarbageCollector& nodes) {
    auto* model = new meshkernel::SDF_SurfClosedDist(undercut->mesh, undercut->getKDtree(), kModelClearance);
    nodes.add(model);
    auto* grown = new GrownSolid(model, kModelClearance);
    nodes.add(grown);
    return grown;
}

// Whether the box from lo to hi lies wholly inside or wholly outside the node's box, whose faces count as
// inside (SDF_Base::isOutside).
bool onOneSide(const meshkernel::SDF_Base* node, const meshkernel::dpoint& lo, const meshkernel::dpoint& hi) {
    const meshkernel::SDF_Bounds b = node->getBounds();
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        const double end = b.min[a] + b.size[a];
        if (hi[a] < b.min[a] || lo[a] > end) return true;
        inside = inside && lo[a] >= b.min[a] && hi[a] <= end;
    }
    return inside;
}

// Where a box of points lies wholly on one side of each node's box, every node gives there either a
// constant or a signed distance to a closed mesh (less a constant), and the rounded difference of such
// values changes no faster than its points move; floats measure the distances to well within the slack.
meshkernel::SDF_LipschitzRegion biteFieldRegions(const meshkernel::SDF_Base* field,
                                                 const meshkernel::SDF_Base* block,
                                                 const meshkernel::SDF_Base* model) {
    return [=](const meshkernel::dpoint& lo, const meshkernel::dpoint& hi) {
        return onOneSide(field, lo, hi) && onOneSide(block, lo, hi) && onOneSide(model, lo, hi);
    };
}

// The model node's box is the closed-surface node's, inside which that node measures (GrownSolid).
Mesh* biteMesh(Object3D* bite, meshkernel::SDF_Base* model, double cell,
               meshkernel::SDFGarbageCollector& nodes, QString& error, const std::atomic<bool>* stop) {
    auto* block = new meshkernel::SDF_SurfClosedDist(bite->mesh, bite->getKDtree(), 0.0f);
    nodes.add(block);
    block->inflateBounds(0.2);
    auto* field = new meshkernel::SDF_difference_rounded(block, model, 2.0f);
    nodes.add(field);
    const meshkernel::SDF_LipschitzRegion regions = biteFieldRegions(field, block, model);
    Mesh* mesh = frameworkconstructors::polygoniseBody(field, cell, &error, stop, &regions);
    if (mesh && !isStopRequested(stop)) meshkernel::keepLargestComponent(mesh);
    return mesh;
}

// The record's cut meshes joined on the pool while the bites are polygonised; none without cut meshes.
template <class Record>
QFuture<Mesh*> joinOnPool(const Record& record) {
    if (record.cutMeshes.empty()) return {};
    return onPool([&record] { return joinTransferBiteOpenings(record.cutMeshes, &record.stop).release(); });
}

Mesh* joined(QFuture<Mesh*>& joining) {
    return joining.isValid() ? joining.result() : nullptr;
}

// A build stopped at any point gives nothing, whatever stage it had reached.
void dropIfStopped(const std::atomic<bool>& stop, QString& error, std::initializer_list<Mesh**> results) {
    if (!isStopRequested(&stop)) return;
    for (Mesh** result : results) {
        delete *result;
        *result = nullptr;
    }
    error = kBuildStoppedText;
}

}  // namespace

Mesh* transferBiteBlock(Object3D* bite, Object3D* undercut, double cell, QString& error,
                        const std::atomic<bool>* stop) {
    meshkernel::SDFGarbageCollector nodes;
    return biteMesh(bite, modelField(undercut, nodes), cell, nodes, error, stop);
}

std::unique_ptr<Mesh> joinTransferBiteOpenings(const std::vector<Mesh*>& cuts,
                                               const std::atomic<bool>* stop) {
    if (cuts.empty() || !cuts.front()) return nullptr;
    auto openings = std::make_unique<Mesh>();
    openings->vertices = cuts.front()->vertices;
    openings->faces = cuts.front()->faces;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        if (isStopRequested(stop)) return nullptr;
        openings = meshkernel::booleanToMesh(BooleanOp::Union, openings.get(), cuts[i]);
        if (!openings) return nullptr;
    }
    return openings;
}

void cutTransferBiteOpenings(Mesh*& bite, Mesh* openings, QString& error, const std::atomic<bool>* stop) {
    if (!bite) return;
    std::unique_ptr<Mesh> cut;
    if (openings && !isStopRequested(stop))
        cut = meshkernel::booleanToMesh(BooleanOp::Difference, bite, openings);
    delete bite;
    bite = cut.release();
    if (!bite) {
        error = kTransferBiteOpeningsFailedText;
        return;
    }
    meshkernel::keepLargestComponent(bite);
}

void prepareTransferBite(WorkerMakeTransferBite* record) {
    if (!record) return;
    prepareObject(record->bite);
    prepareObject(record->undercutModel);
}

void prepareDistalizerTransferBite(WorkerMakeDigitalDistalizerTransferBite* record) {
    if (!record) return;
    prepareObject(record->leftBite);
    prepareObject(record->rightBite);
    prepareObject(record->undercutModel);
}

WorkerMakeTransferBite* workerTransferBite(WorkerMakeTransferBite* record) {
    const TimeMeasure clock;
    delete record->result;
    record->result = nullptr;
    record->error.clear();
    const std::atomic<bool>* stop = &record->stop;
    QFuture<Mesh*> joining = joinOnPool(*record);
    if (record->bite && record->undercutModel) {
        record->result =
            transferBiteBlock(record->bite, record->undercutModel, record->cellSize, record->error, stop);
    } else {
        record->error = kTransferBiteInputsMissingText;
    }
    const std::unique_ptr<Mesh> openings(joined(joining));
    if (record->result && !record->cutMeshes.empty() && !isStopRequested(stop))
        cutTransferBiteOpenings(record->result, openings.get(), record->error, stop);
    dropIfStopped(record->stop, record->error, {&record->result});
    clock.printElapsed("-> workerTransferBite build time", true);
    return record;
}

WorkerMakeDigitalDistalizerTransferBite* workerDigitalDistalizerTransferBite(
    WorkerMakeDigitalDistalizerTransferBite* record) {
    const TimeMeasure clock;
    delete record->leftResult;
    delete record->rightResult;
    record->leftResult = record->rightResult = nullptr;
    record->error.clear();
    const std::atomic<bool>* stop = &record->stop;
    QFuture<Mesh*> joining = joinOnPool(*record);
    if (record->undercutModel) {
        meshkernel::SDFGarbageCollector nodes;
        meshkernel::SDF_Base* model = modelField(record->undercutModel, nodes);
        if (record->leftBite)
            record->leftResult =
                biteMesh(record->leftBite, model, record->cellSize, nodes, record->error, stop);
        if (record->rightBite && !isStopRequested(stop))
            record->rightResult =
                biteMesh(record->rightBite, model, record->cellSize, nodes, record->error, stop);
    }
    if (!record->undercutModel || (!record->leftBite && !record->rightBite))
        record->error = kTransferBiteInputsMissingText;
    const std::unique_ptr<Mesh> openings(joined(joining));
    if ((record->leftResult || record->rightResult) && !record->cutMeshes.empty() && !isStopRequested(stop)) {
        // The two cuts at once, the right one on the pool with openings of its own (a boolean fills its
        // operands' caches); a failure's reason is kept as the cuts one after the other kept it.
        const std::unique_ptr<Mesh> rightOpenings(openings ? new Mesh(*openings) : nullptr);
        QFuture<QString> right = onPool([&record, &rightOpenings, stop] {
            QString error;
            cutTransferBiteOpenings(record->rightResult, rightOpenings.get(), error, stop);
            return error;
        });
        QString leftError;
        cutTransferBiteOpenings(record->leftResult, openings.get(), leftError, stop);
        const QString rightError = right.result();
        for (const QString& e : {leftError, rightError})
            if (!e.isEmpty()) record->error = e;
    }
    dropIfStopped(record->stop, record->error, {&record->leftResult, &record->rightResult});
    clock.printElapsed("-> workerDigitalDistalizerTransferBite build time", true);
    return record;
}
