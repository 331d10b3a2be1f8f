// The model editor's hole jobs, run on the application pool: finding the holes of a mesh, and filling the
// chosen ones with refined and faired patches.
//
//   findHoles(record)           builds record->holeFinder over record->mesh (the finder computes missing
//                               normals and lists every boundary loop); returns the record. A null mesh
//                               leaves holeFinder null.
//   fillSelectedHoles(record)   fills the holes whose bit is set in record->selection through
//                               record->holeFinder (refined and faired patches), fairs the new vertices
//                               with the biharmonic fairing (fairingRings rings of older vertices around
//                               them), then cleans the mesh; returns the record. Nothing happens without a
//                               mesh, a finder or a selected hole. The finder's hole list ends with the
//                               filling (holefiller.h).
//
// The filling works on its own copy of the selection, so whatever selects or deselects holes meanwhile
// does not change what is filled. `stop` may be set from any thread (at quit): it is read between the
// stages, and a job that saw it returns with `stopped` set and the mesh as far as it got (the editor's
// undo record holds the mesh from before). Only the record's mesh is touched: one job at a time per mesh,
// and nobody else reads or writes it until the completion has run.
#pragma once

#include <atomic>
#include <memory>

#include "MeshKernel/BitList.h"

namespace meshkernel {
class HoleFiller;
class Mesh;
}  // namespace meshkernel

struct WorkerFillerData {
    WorkerFillerData();
    ~WorkerFillerData();

    meshkernel::Mesh* mesh = nullptr;
    std::unique_ptr<meshkernel::HoleFiller> holeFinder;  // set by findHoles; the completion takes it
    std::atomic<bool> stop{false};
    bool stopped = false;
};

struct WorkerFillHolesData {
    meshkernel::Mesh* mesh = nullptr;
    meshkernel::HoleFiller* holeFinder = nullptr;  // the editor's, over `mesh`; not owned
    meshkernel::BitList selection;
    int fairingRings = 0;
    std::atomic<bool> stop{false};
    bool stopped = false;
};

WorkerFillerData* findHoles(WorkerFillerData* record);
WorkerFillHolesData* fillSelectedHoles(WorkerFillHolesData* record);
