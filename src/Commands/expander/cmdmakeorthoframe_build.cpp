// The framework command's build request and its completion.
#include <easylogging++.h>

#include <QColor>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/frameworkrecord.h"
#include "settings/preferences.h"

namespace {

const QString kFramework = QStringLiteral("frameWork");
const QString kFrameworkRefined = QStringLiteral("frameWork_refined");
const QString kSupports = QStringLiteral("supports");
const QColor kFrameworkColour(202, 53, 83);
const QColor kSupportsColour(100, 100, 100);

}  // namespace

// A rebuild left the sculpt in the scene, and the result view and the export prefer it: the user got the
// old framework back. The sculpt now goes with the rebuild, after a question.
void CmdMakeOrthoFrame::makeFramework() {
    if (jobRunning || !scene || !wizard || !mainWindow) return;
    if (scene->getObject3D(kFrameworkRefined)) {
        if (!confirm(
                tr("Rebuild the framework?"),
                tr("The framework has been sculpted.\n\nAny changes previously made to the framework will "
                   "be deleted.")))
            return;
        removeObject(kFrameworkRefined);
        markModified();
    }
    const float tessellation = preferences ? preferences->getFrameWorkTessellation() : 0.2f;
    std::atomic<bool>* stop = nullptr;
    jobRunning = startFrameworkJob(
        *this, *mainWindow, *wizard, tessellation, pageState(), tr("FrameWork creation"),
        tr("The framework cannot be built."), [&stop](WorkerMakeFramework& job) { stop = &job.stop; },
        [this](std::unique_ptr<WorkerMakeFramework> done) { buildCompleted(std::move(done)); });
    // A build that did not start has freed its record.
    buildStop = jobRunning ? stop : nullptr;
    buildCancelled = false;
    if (jobRunning && treeViewFrame) treeViewFrame->disableAll();
    scene->update();
}

// The scene hands back an existing element of a name, so the old objects go before the new ones come.
void CmdMakeOrthoFrame::buildCompleted(std::unique_ptr<WorkerMakeFramework> job) {
    jobRunning = false;
    buildStop = nullptr;
    mainWindow->setBusy(false, QString(), true, false);
    if (buildCancelled) {
        // Cleaned away while it ran: whatever it built belongs to a design that is gone.
        buildCancelled = false;
        LOG(INFO) << "Framework build dropped: the results were cleaned while it ran";
        return;
    }
    const bool built = job && job->frameworkMesh;
    if (!built) {
        const QString error = job ? job->error : QString();
        showWarning(tr("The framework has not been built."),
                    error.isEmpty() ? tr("The build gave no framework.") : error);
        showResultView();
        return;
    }
    removeObject(kFramework);
    removeObject(kFrameworkRefined);
    removeObject(kSupports);
    const auto add = [this](std::unique_ptr<meshkernel::Mesh>& mesh, const QString& name,
                            const QColor& colour) {
        if (!mesh) return;
        Object3D* object = scene->addObject3D(mesh.release(), name, false, false);
        object->setColor(colour);
    };
    add(job->frameworkMesh, kFramework, kFrameworkColour);
    add(job->supportsMesh, kSupports, kSupportsColour);
    showModel();
    showParameters(job.get());
    job.reset();
    markModified();
    showResultView();
    emit definitionAdded();
}
