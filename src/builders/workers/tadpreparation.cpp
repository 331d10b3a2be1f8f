/*
 * Joins the arch and its parts into one mesh, then computes normals and bounds once for the whole.
 */
#include "builders/workers/tadpreparation.h"

#include "MeshKernel/components.h"

WorkerPrepare* workerPrepare(WorkerPrepare* record) {
    if (!record || !record->arch || record->arch->faces.empty()) return record;
    record->prepared = std::move(record->arch);
    for (std::unique_ptr<meshkernel::Mesh>& part : record->parts)
        if (part && !part->faces.empty())
            meshkernel::appendMesh(record->prepared.get(), part.release(), true);
    // Appended parts were released in the loop; this frees the empty ones it skipped.
    record->parts.clear();
    record->prepared->need_normals();
    record->prepared->need_bounding_box(true);
    record->prepared->need_bounding_sphere(true);
    return record;
}
