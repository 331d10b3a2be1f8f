#include "builders/workers/wexajob.h"

#include <easylogging++.h>
#include <QCoreApplication>

#include "3DTools/Tools3d.h"
#include "MeshKernel/boolean.h"
#include "builders/sweptbody.h"
#include "builders/unloadingbar.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WorkerMakeWexa", text);
}

QString archWord(bool upper) {
    return upper ? tr("upper") : tr("lower");
}

void note(QStringList& notes, const QString& text) {
    LOG(WARNING) << text.toStdString();
    notes.append(text);
}

}  // namespace

WorkerMakeWexa::~WorkerMakeWexa() = default;

std::unique_ptr<Mesh> internalModel(const Mesh* arch, bool upper, const std::vector<const Mesh*>& shells,
                                    const std::vector<std::vector<point>>& bars, QStringList& notes) {
    std::vector<std::unique_ptr<Mesh>> parts;
    for (const Mesh* shell : shells)
        if (shell && !shell->faces.empty()) parts.push_back(std::make_unique<Mesh>(shell, false, false));
    for (const std::vector<point>& bar : bars) {
        if (!unloadingbar::isBarDefinition(bar)) continue;
        std::unique_ptr<Mesh> body = sweptbody::sweptBodyMesh(sweptbody::SweptDefinition::fromPoints(bar));
        if (!body || body->faces.empty()) {
            note(notes, tr("A bar of the %1 arch gave no body: the %1 internal model was not built.")
                            .arg(archWord(upper)));
            return nullptr;
        }
        parts.push_back(std::move(body));
    }
    if (parts.empty()) return nullptr;
    if (!arch || arch->faces.empty()) {
        note(
            notes,
            tr("The %1 refined model is missing: the %1 internal model was not built.").arg(archWord(upper)));
        return nullptr;
    }
    // The base goes on the far side from the teeth.
    const point base(0, upper ? 1.0f : -1.0f, 0);
    std::unique_ptr<Mesh> model(
        Tools3D::closeModelWithBase(new Mesh(arch, false, false), base, false, point()));
    if (!model || model->faces.empty()) {
        note(notes, tr("The %1 arch model could not be closed with a base: the %1 internal model was not "
                       "built.")
                        .arg(archWord(upper)));
        return nullptr;
    }
    for (std::unique_ptr<Mesh>& part : parts) {
        std::unique_ptr<Mesh> united =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, model.get(), part.get());
        // A union never loses the model: an empty result is a failure too.
        if (!united || united->faces.empty()) {
            note(notes, tr("The union with an unloading part failed on the %1 arch: the %1 internal model "
                           "was not built.")
                            .arg(archWord(upper)));
            return nullptr;
        }
        model = std::move(united);
    }
    return model;
}

WorkerMakeWexa* workerInternalModels(WorkerMakeWexa* record) {
    if (!record) return record;
    for (bool upper : {true, false}) {
        std::vector<std::vector<point>> bars;
        for (int i = 0; i < unloadingbar::kBarCount; ++i)
            if (unloadingbar::isUpperBar(i) == upper) bars.push_back(record->pointLists[std::size_t(i)]);
        std::unique_ptr<Mesh> model =
            internalModel(upper ? record->upperArch : record->lowerArch, upper,
                          upper ? record->upperShells : record->lowerShells, bars, record->notes);
        (upper ? record->upperMesh : record->lowerMesh) = std::move(model);
    }
    return record;
}
