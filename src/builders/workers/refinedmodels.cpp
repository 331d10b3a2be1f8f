// The refined copy and the undercut model of an arch, and the pool bodies of the three post-processing
// jobs of the orientation.
#include "builders/workers/refinedmodels.h"

#include <easylogging++.h>

#include <QFuture>
#include <string>

#include "3DObjects/Object3D.h"
#include "MeshKernel/specialtools.h"
#include "MeshKernel/subdiv.h"
#include "builders/workers/pooltask.h"
#include "documents/projectreader.h"

using meshkernel::Mesh;

namespace {

// The refinement of a copy taken beforehand: it reads nothing else.
std::unique_ptr<Mesh> refined(std::unique_ptr<Mesh> copy) {
    meshkernel::subdivideToEdgeLength(copy.get(), project::kRefinedEdgeLength, project::kMaxRefinedFaces);
    copy->need_normals();
    copy->need_vertex_faces();
    return copy;
}

}  // namespace

std::unique_ptr<Mesh> refinedModelCopy(const Mesh* model) {
    if (!model) return nullptr;
    return refined(std::make_unique<Mesh>(model, false, false));
}

meshkernel::point undercutDirection(bool upper) {
    return upper ? meshkernel::point(0, -1, 0) : meshkernel::point(0, 1, 0);
}

std::unique_ptr<Mesh> undercutModelOf(Object3D* model, bool upper) {
    if (!model || !model->mesh) return nullptr;
    std::unique_ptr<Mesh> built(meshkernel::rebuildUndercutModel(
        model->mesh, model->getKDtree(), undercutDirection(upper), std::string(), std::string()));
    if (!built)
        LOG(WARNING) << "The undercut model of " << model->name.toStdString() << " could not be built";
    return built;
}

void prepareDerivedModels(Object3D* model) {
    if (!model || !model->mesh) return;
    model->mesh->need_normals();
    model->mesh->need_vertex_neighbors();
    model->mesh->need_vertex_faces();
}

namespace {

std::unique_ptr<Mesh> refinedOf(const Object3D* model) {
    return model ? refinedModelCopy(model->mesh) : nullptr;
}

}  // namespace

WorkerRefineModels* workerRefineModels(WorkerRefineModels* record) {
    if (!record) return nullptr;
    record->upperRefined = refinedOf(record->upperModel);
    record->lowerRefined = refinedOf(record->lowerModel);
    return record;
}

WorkerRefsModels* workerRefsModels(WorkerRefsModels* record) {
    if (!record) return nullptr;
    // The refinement works on a copy of its own, taken here: it runs on the pool while the undercut
    // model is built from the model.
    Mesh* copy = record->model && record->model->mesh ? new Mesh(record->model->mesh, false, false) : nullptr;
    QFuture<Mesh*> refinement =
        onPool([copy] { return copy ? refined(std::unique_ptr<Mesh>(copy)).release() : nullptr; });
    record->undercut = undercutModelOf(record->model, record->upperArch);
    record->refined.reset(refinement.result());
    return record;
}

WorkerRefsModels2* workerRefsModels2(WorkerRefsModels2* record) {
    if (!record) return nullptr;
    record->upperRefined = refinedOf(record->upperModel);
    record->lowerRefined = refinedOf(record->lowerModel);
    record->upperUndercut = undercutModelOf(record->upperModel, true);
    record->lowerUndercut = undercutModelOf(record->lowerModel, false);
    return record;
}
