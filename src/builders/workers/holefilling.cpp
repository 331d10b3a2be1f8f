#include "builders/workers/holefilling.h"

#include <easylogging++.h>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/biharmonicdeformer.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/holefiller.h"
#include "builders/workers/buildstop.h"

WorkerFillerData::WorkerFillerData() = default;
WorkerFillerData::~WorkerFillerData() = default;

WorkerFillerData* findHoles(WorkerFillerData* record) {
    if (!record || !record->mesh) return record;
    if (isStopRequested(&record->stop)) {
        record->stopped = true;
        return record;
    }
    record->holeFinder = std::make_unique<meshkernel::HoleFiller>(record->mesh);
    return record;
}

WorkerFillHolesData* fillSelectedHoles(WorkerFillHolesData* record) {
    if (!record || !record->mesh || !record->holeFinder) return record;
    if (record->selection.count() == 0) {
        LOG(WARNING) << "Hole filling: no hole selected";
        return record;
    }
    meshkernel::Mesh* mesh = record->mesh;
    if (isStopRequested(&record->stop)) {
        record->stopped = true;
        return record;
    }
    const int firstNew = int(mesh->vertices.size());
    record->holeFinder->fillHoles(record->selection, false, false);
    if (isStopRequested(&record->stop)) {
        record->stopped = true;
        return record;
    }
    // A patch without new vertices (a small hole) leaves nothing to fair; the fairing then says false.
    if (int(mesh->vertices.size()) > firstNew)
        meshkernel::smoothBiHarmonicAfterHoleFilling(mesh, firstNew, record->fairingRings);
    meshkernel::cleanMesh(mesh);
    return record;
}
