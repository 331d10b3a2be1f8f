#include "builders/workers/wexajob.h"

#include <easylogging++.h>
#include <omp.h>
#include <QCoreApplication>

#include "3DTools/Tools3d.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/holefiller.h"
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

// Notes are logged by the caller: the two arches may be made on two threads at once.
void note(QStringList& notes, const QString& text) {
    notes.append(text);
}

// A scan is open at its border and gets a base; a model that is closed already is used as it is, since
// the closing would only smooth it and could fold its narrow gaps into each other.
std::unique_ptr<Mesh> closedCopy(const Mesh* arch, bool upper) {
    auto copy = std::make_unique<Mesh>(arch, false, false);
    if (meshkernel::HoleFiller(copy.get()).holeCount() == 0) return copy;
    // The base goes on the far side from the teeth.
    const point base(0, upper ? 1.0f : -1.0f, 0);
    std::unique_ptr<Mesh> closed(Tools3D::closeModelWithBase(copy.release(), base, false, point()));
    if (closed && closed->faces.empty()) closed.reset();
    return closed;
}

// A union never loses both operands: an empty result is a failure too.
std::unique_ptr<Mesh> united(Mesh* a, Mesh* b) {
    std::unique_ptr<Mesh> result = meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, a, b);
    if (result && result->faces.empty()) result.reset();
    return result;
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
    std::unique_ptr<Mesh> model = closedCopy(arch, upper);
    if (!model) {
        note(notes, tr("The %1 arch model could not be closed with a base: the %1 internal model was not "
                       "built.")
                        .arg(archWord(upper)));
        return nullptr;
    }
    // The parts are small beside the arch: united among themselves first, they meet the arch in one
    // union instead of one each.
    std::unique_ptr<Mesh> unloading = std::move(parts.front());
    for (std::size_t i = 1; i < parts.size() && unloading; ++i)
        unloading = united(unloading.get(), parts[i].get());
    model = unloading ? united(model.get(), unloading.get()) : nullptr;
    if (!model) {
        note(notes, tr("The union with an unloading part failed on the %1 arch: the %1 internal model was "
                       "not built.")
                        .arg(archWord(upper)));
        return nullptr;
    }
    return model;
}

WorkerMakeWexa* workerInternalModels(WorkerMakeWexa* record) {
    if (!record) return record;
    // The arches share nothing: one thread each when there are two.
    struct Arch {
        bool upper;
        std::unique_ptr<Mesh> model;
        QStringList notes;
    } arches[2] = {{true, nullptr, {}}, {false, nullptr, {}}};
#pragma omp parallel for num_threads(2) schedule(static, 1) if (omp_get_max_threads() > 1)
    for (int a = 0; a < 2; ++a) {
        Arch& arch = arches[a];
        std::vector<std::vector<point>> bars;
        for (int i = 0; i < unloadingbar::kBarCount; ++i)
            if (unloadingbar::isUpperBar(i) == arch.upper) bars.push_back(record->pointLists[std::size_t(i)]);
        arch.model = internalModel(arch.upper ? record->upperArch : record->lowerArch, arch.upper,
                                   arch.upper ? record->upperShells : record->lowerShells, bars, arch.notes);
    }
    record->upperMesh = std::move(arches[0].model);
    record->lowerMesh = std::move(arches[1].model);
    for (const Arch& arch : arches)
        for (const QString& text : arch.notes) {
            LOG(WARNING) << text.toStdString();
            record->notes.append(text);
        }
    return record;
}
