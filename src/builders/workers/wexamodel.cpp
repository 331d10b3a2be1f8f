// The Wexa editor's final model: the side surface with the internal shapes taken out.
#include <easylogging++.h>

#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/kdtree.h"
#include "builders/workers/wexajob.h"

using meshkernel::Mesh;

namespace {

bool hasFaces(const Mesh* m) {
    return m && !m->faces.empty();
}

}  // namespace

WorkerMakeWexa* workerWexaModel(WorkerMakeWexa* r) {
    if (!r) return r;
    if (!r->sideSurface || r->sideSurface->faces.empty()) {
        r->notes << QStringLiteral("There is no side surface to make the model of.");
        return r;
    }
    std::unique_ptr<Mesh> model = std::make_unique<Mesh>(r->sideSurface.get(), false, false);
    // Apart, the two shapes go out in one boolean: one pass over the side surface instead of two. Shapes
    // that meet (a closed bite) make a self-intersecting operand, which the boolean refuses; then they go
    // out one after the other.
    if (hasFaces(r->upperInternal.get()) && hasFaces(r->lowerInternal.get())) {
        Mesh both;
        meshkernel::appendMeshes(&both, {r->upperInternal.get(), r->lowerInternal.get()}, false);
        const meshkernel::KDtree modelTree(model->vertices), bothTree(both.vertices);
        std::unique_ptr<Mesh> cut = meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, model.get(),
                                                              &both, &modelTree, &bothTree);
        if (cut && !cut->faces.empty()) {
            meshkernel::keepLargestComponent(cut.get());
            r->wexaMesh = std::move(cut);
            return r;
        }
        if (r->stop.load()) return r;
    }
    const std::pair<Mesh*, const char*> shapes[] = {{r->upperInternal.get(), "upper"},
                                                    {r->lowerInternal.get(), "lower"}};
    for (const auto& [shape, which] : shapes) {
        if (!hasFaces(shape)) continue;
        if (r->stop.load()) return r;
        // The trees let an internal shape that is not quite closed still be resolved.
        const meshkernel::KDtree modelTree(model->vertices), shapeTree(shape->vertices);
        std::unique_ptr<Mesh> cut = meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, model.get(),
                                                              shape, &modelTree, &shapeTree);
        if (!cut || cut->faces.empty()) {
            r->notes << QStringLiteral("The %1 internal shape could not be taken out of the side surface.")
                            .arg(QLatin1String(which));
            LOG(WARNING) << "Wexa: " << r->notes.back().toStdString();
            return r;
        }
        model = std::move(cut);
    }
    meshkernel::keepLargestComponent(model.get());
    r->wexaMesh = std::move(model);
    return r;
}
