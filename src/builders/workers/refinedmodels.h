// The models that the later design steps build on, derived from an oriented arch: the refined copy and the
// undercut model, and the three pool jobs that make them once the orientation has been accepted.
//
//   refinedModelCopy(model)        a new copy subdivided at edge midpoints while its mean edge length is
//                                  above project::kRefinedEdgeLength (at most project::kMaxRefinedFaces
//                                  faces: the reader's refined arches are made the same way), with
//                                  normals and vertex-to-face maps; null for a null model
//   undercutDirection(upper)       the insertion direction the undercuts are seen along: (0, -1, 0) for the
//                                  upper arch, (0, 1, 0) for the lower one, in the standard frame
//   undercutModelOf(model, upper)  rebuildUndercutModel on the object's mesh and KD-tree along that
//                                  direction; null, with a log line, when it cannot be built
//   prepareDerivedModels(model)    on the GUI thread before a launch: the caches of the model's mesh the
//                                  undercut build reads (normals, neighbour and face maps), so that the
//                                  pool thread only reads the mesh
//
// Jobs (record in, the same record out, on a pool thread): each missing input leaves its outputs null.
//   workerRefineModels   both arches refined (the Wexa scheme)
//   workerRefsModels     the working arch refined (on the pool, from a copy taken first) while its
//                        undercut model is built
//   workerRefsModels2    both arches refined and both undercut models
// The records own their results until the completion hands them to the scene; the objects are the scene's.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"

class Object3D;

struct WorkerRefineModels {
    Object3D* upperModel = nullptr;
    Object3D* lowerModel = nullptr;
    std::unique_ptr<meshkernel::Mesh> upperRefined;
    std::unique_ptr<meshkernel::Mesh> lowerRefined;
};

struct WorkerRefsModels {
    Object3D* model = nullptr;
    bool upperArch = true;
    std::unique_ptr<meshkernel::Mesh> refined;
    std::unique_ptr<meshkernel::Mesh> undercut;
};

struct WorkerRefsModels2 {
    Object3D* upperModel = nullptr;
    Object3D* lowerModel = nullptr;
    std::unique_ptr<meshkernel::Mesh> upperRefined;
    std::unique_ptr<meshkernel::Mesh> lowerRefined;
    std::unique_ptr<meshkernel::Mesh> upperUndercut;
    std::unique_ptr<meshkernel::Mesh> lowerUndercut;
};

std::unique_ptr<meshkernel::Mesh> refinedModelCopy(const meshkernel::Mesh* model);
meshkernel::point undercutDirection(bool upper);
std::unique_ptr<meshkernel::Mesh> undercutModelOf(Object3D* model, bool upper);
void prepareDerivedModels(Object3D* model);

WorkerRefineModels* workerRefineModels(WorkerRefineModels* record);
WorkerRefsModels* workerRefsModels(WorkerRefsModels* record);
WorkerRefsModels2* workerRefsModels2(WorkerRefsModels2* record);
