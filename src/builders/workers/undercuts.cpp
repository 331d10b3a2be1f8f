// The undercut colouring of an arch and its launch on the application pool.
#include "builders/workers/undercuts.h"

#include <easylogging++.h>

#include "MeshKernel/specialtools.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/refinedmodels.h"

std::unique_ptr<WorkerUndercuts> undercutsRecord(const meshkernel::Mesh* mesh, bool upperArch) {
    if (!mesh) return nullptr;
    auto record = std::make_unique<WorkerUndercuts>();
    record->mesh = mesh;
    record->direction = undercutDirection(upperArch);
    record->colors = mesh->colors;
    return record;
}

WorkerUndercuts* undercutsWorker(WorkerUndercuts* record) {
    if (!record || !record->mesh) return record;
    // The list has to match the vertex count before painting: for 5 vertices, 3 colours gain two
    // white ones, while 7 colours lose their last two.
    record->colors.resize(record->mesh->vertices.size(), meshkernel::Color(1.0f, 1.0f, 1.0f));
    meshkernel::mapUndercuts(*record->mesh, record->direction, record->undercutColor, record->colors);
    return record;
}

// The record is taken by value, so a launch refused by the check below frees it and never calls
// the completion; the caller sees that from the null return.
QFutureWatcher<WorkerUndercuts*>* launchUndercutsJob(
    std::unique_ptr<WorkerUndercuts> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerUndercuts>)> completion) {
    // The mesh is tested here as well because undercutsWorker would hand a record without one back
    // unpainted.
    if (!record || !record->mesh || !owner || !reads) {
        LOG(WARNING) << "The undercut evaluation was not started: no mesh, owner or scene lock";
        return nullptr;
    }
    return launchPoolJob(std::move(record), undercutsWorker, owner, reads, std::move(completion));
}
