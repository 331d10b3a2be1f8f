// The framework preview of the arms page: the bands, arms, additional arms, hooks and supports defined so
// far built on the pool, shown as "frameWork_preview" and "supports_preview" (not stored), and removed
// when a new design step starts.
#include <QColor>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// Shows the framework as it stands now, built by a background job from the current definitions.
// onPreview closes open edits and starts the job; previewCompleted receives it, puts the meshes in
// the scene under the two names below and sets up the tree for them. previewRunning spans the time
// between and keeps a second job from starting. clearPreview takes both objects away and brings
// the arches back to their working opacity.
const QString kPreview = QStringLiteral("frameWork_preview");
const QString kSupportsPreview = QStringLiteral("supports_preview");
const QColor kPreviewColour(202, 53, 83, 255);
const QColor kSupportsColour(100, 100, 100, 255);
constexpr float kPreviewCrease = 0.5235f;

}  // namespace

// Removes both objects and shows the arch of the scheme at half opacity, with the other at 0. Hook
// actions call it because a preview built before the change would no longer match.
void CmdArms::clearPreview() {
    if (!scene || !wizard) return;
    scene->removeObject3DNamed(kPreview, false);
    scene->removeObject3DNamed(kSupportsPreview, false);
    if (treeViewFrame) {
        treeViewFrame->setGroupOpacity(UpperArchGroup, wizard->isUpperArchScheme() ? 50 : 0, true);
        treeViewFrame->setGroupOpacity(LowerArchGroup, wizard->isLowerArchScheme() ? 50 : 0, true);
    }
}

void CmdArms::onPreview() {
    if (previewRunning || !ui || !scene || !wizard || !mainWindow) return;
    // An arm or hook still being edited is closed first, so that its changes are settled before
    // the job is started.
    closeArmEditor();
    stopHookEditing();
    const float tessellation = preferences ? preferences->getFrameWorkTessellation() : 0.2f;
    // The flag takes the result of the start, so a job that did not start leaves the button
    // usable.
    previewRunning = startFrameworkJob(
        *this, *mainWindow, *wizard, tessellation, tr("Framework preview"),
        tr("The framework preview cannot be built."), {},
        [this](std::unique_ptr<WorkerMakeFramework> done) { previewCompleted(std::move(done)); });
}

void CmdArms::previewCompleted(std::unique_ptr<WorkerMakeFramework> job) {
    // Cleared before the first return, otherwise a missing scene would block later previews.
    previewRunning = false;
    if (!scene || !wizard) return;
    const auto show = [this](std::unique_ptr<meshkernel::Mesh>& mesh, const QString& name,
                             const QColor& colour, bool fitView) {
        // release() hands the mesh to the scene and leaves the job's pointer empty, so freeing the
        // job later does not delete what is displayed.
        Object3D* preview = scene->addObject3D(mesh.release(), name, fitView, false);
        if (!preview) return;
        preview->setColor(colour);
        preview->setCreaseMode(true, kPreviewCrease);
        preview->persistent = false;
    };
    // The old preview is replaced only after a successful build; a failed one leaves the earlier
    // objects in the scene.
    const bool built = job && job->frameworkMesh;
    if (built) {
        scene->removeObject3DNamed(kPreview, false);
        show(job->frameworkMesh, kPreview, kPreviewColour, false);
        // An older supports preview would stand beside a framework it no longer belongs to.
        scene->removeObject3DNamed(kSupportsPreview, false);
        if (job->supportsMesh) show(job->supportsMesh, kSupportsPreview, kSupportsColour, true);
        markModified();
    }
    const bool tads = wizard->isTadScheme();
    if (tads) hideTadRings();
    // The message is copied because the job is freed on the next line, while the text is shown at
    // the very end.
    const QString error = job ? job->error : QString();
    job.reset();
    repaint();
    // Runs for a failed build too, so the window does not stay busy.
    if (mainWindow) mainWindow->setBusy(false, QString(), true, false);

    if (treeViewFrame) {
        // The tree is given the object names and rebuilt from the scene after the meshes are in
        // it; the opacities follow the rebuild.
        treeViewFrame->setFrameWorkObject(kPreview);
        treeViewFrame->setSupportsObject(kSupportsPreview);
        treeViewFrame->resetFromScene(tads, false);
        treeViewFrame->enableGroups(true, true, true, true, tads, false, false, false, false, false, false,
                                    false, false, false, false, true);
        const int archOpacity = preferences ? preferences->getPreviewArchesOpacity() : 50;
        treeViewFrame->setGroupOpacity(UpperArchGroup, wizard->isUpperArchScheme() ? archOpacity : 0, true);
        treeViewFrame->setGroupOpacity(LowerArchGroup, wizard->isLowerArchScheme() ? archOpacity : 0, true);
        treeViewFrame->setGroupOpacity(FrameWorkGroup, 100, true);
        treeViewFrame->setGroupOpacity(ExpanderGroup, 20, true);
        if (tads) treeViewFrame->setGroupOpacity(TadsGroup, 100, true);
    }
    // A build that gave nothing is said so, not passed over as a preview.
    if (!built)
        scene->showMessage(tr("The framework preview has not been built:\n%1")
                               .arg(error.isEmpty() ? tr("the build gave no framework.") : error),
                           false, true, false);
}
