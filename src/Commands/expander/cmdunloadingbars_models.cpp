// The internal models: the job filled from the scene when the step is left, and its completion.
#include <easylogging++.h>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/expander/cmdunloadingbars.h"
#include "app/mainwindow.h"
#include "builders/unloadingbar.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/wexajob.h"

using meshkernel::Mesh;

namespace {

const QString kUpperInternal = QStringLiteral("upper_internal");
const QString kLowerInternal = QStringLiteral("lower_internal");

}  // namespace

void CmdUnloadingBars::removeInternalModels(bool fitView) {
    if (!scene) return;
    scene->removeObject3DNamed(kUpperInternal, false);
    scene->removeObject3DNamed(kLowerInternal, fitView);
}

bool CmdUnloadingBars::postProcessing() {
    if (jobRunning) return true;
    if (!scene || !mainWindow) return false;
    finishBarEdit();
    auto record = std::make_unique<WorkerMakeWexa>();
    const auto meshOf = [this](const char* name) -> const Mesh* {
        const Object3D* o = scene->getObject3D(QLatin1String(name));
        return o ? o->mesh : nullptr;
    };
    record->upperArch = meshOf("upper_refined");
    record->lowerArch = meshOf("lower_refined");
    // The unloading areas' shells, as their preview leaves them.
    if (const Mesh* shell = meshOf("udisc")) record->upperShells.push_back(shell);
    if (const Mesh* shell = meshOf("ldisc")) record->lowerShells.push_back(shell);
    for (int i = 0; i < unloadingbar::kBarCount; ++i)
        if (const Object3D* definition = scene->getObject3D(QStringLiteral("bar_def_%1").arg(i));
            definition && definition->mesh)
            record->pointLists[std::size_t(i)] = definition->mesh->vertices;
    removeInternalModels(false);
    mainWindow->setBusy(true, tr("Internal models"), true, false);
    jobRunning = true;
    if (!launchPoolJob<WorkerMakeWexa>(
            std::move(record), workerInternalModels, this, mainWindow,
            [this](std::unique_ptr<WorkerMakeWexa> done) { postProcessCompleted(std::move(done)); })) {
        jobRunning = false;
        mainWindow->setBusy(false, QString(), true, false);
        return false;
    }
    return true;
}

void CmdUnloadingBars::postProcessCompleted(std::unique_ptr<WorkerMakeWexa> record) {
    jobRunning = false;
    bool added = false;
    // A model asked for and not made (an arch with unloading parts whose union failed) fails the step as a
    // whole: the other arch's model alone would let the workflow go on to an editor that needs both.
    const bool failed = record && !record->notes.isEmpty();
    if (record && scene && !failed) {
        for (auto [mesh, name] :
             {std::pair{&record->upperMesh, kUpperInternal}, std::pair{&record->lowerMesh, kLowerInternal}}) {
            if (!*mesh) continue;
            scene->removeObject3DNamed(name, false);
            scene->addObject3D(mesh->release(), name, false, true);
            added = true;
        }
    }
    if (failed && scene) scene->showMessage(record->notes.join(QLatin1Char('\n')), true, true);
    if (mainWindow) {
        if (added) mainWindow->updateWindowTitle(QString(), false);
        mainWindow->setBusy(false, QString(), true, false);
    }
    // The step is done only when every model asked for was made. Otherwise the workflow stays on it,
    // having left it before the job: its page is taken up again, with the reason on the scene.
    if (added) {
        emit completedPostProcessing();
        return;
    }
    initWithPreselections();
}
