// The retainer preview of the retainer holes and supports steps: the retainer built so far, shown
// see-through over the working arch.
#include <QColor>
#include <QCoreApplication>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdretainerholes.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/frameworkrecord.h"
#include "settings/preferences.h"

namespace {

// Builds the retainer from the present design and shows it see-through in place of the hole
// markers and bands. startRetainerPreview gives startFrameworkJob a completion that moves the
// finished mesh into the scene, ends the busy page, resets the visibility panel, shows warnings
// and finally calls the command's own callback. showWorkingArchAt also serves the construction
// views of both commands.
const QString kPreview = QStringLiteral("frameWork_preview");
const QColor kPreviewColour(202, 53, 83, 255);
constexpr float kPreviewAlpha = 0.6f;
constexpr float kPreviewCrease = 0.5235f;  // 30 degrees

// Free functions have no tr(); the fixed context gives both steps the same translations.
QString text(const char* source) {
    return QCoreApplication::translate("CmdRetainerHoles", source);
}

void showPreview(CustomOpenGLScene& scene, std::unique_ptr<meshkernel::Mesh> mesh) {
    // The earlier preview goes first, so that only one object carries the name.
    scene.removeObject3DNamed(kPreview, false);
    // release() ends the unique_ptr's hold on the mesh; it must not be reached through that
    // pointer any more.
    Object3D* preview = scene.addObject3D(mesh.release(), kPreview, false, false);
    preview->setColor(kPreviewColour);
    preview->setCreaseMode(true, kPreviewCrease);
    preview->setAlpha(kPreviewAlpha);
    preview->persistent = false;
    // These stay hidden until a command's construction view shows them again.
    for (Marker3D* marker : scene.getMarkers3DContaining(QStringLiteral("rhole_")))
        marker->setVisible(false);
    for (Object3D* band : scene.getObjects3DContaining(QStringLiteral("band_")))
        band->setVisible(false);
}

void showArchesRows(TreeViewFrame* panel, const Wizard& wizard, const Preferences* preferences) {
    if (!panel) return;
    panel->resetFromScene(wizard.isTadScheme(), false);
    panel->enableGroups(true, true, false, false, false, false, false, false, false, false, false, false,
                        false, false, false, true);
    // Set last, so that the arch opacities are not overridden by the reset from the scene above.
    // Without preferences the arch is shown at 50 percent.
    showWorkingArchAt(panel, wizard, preferences ? preferences->getPreviewArchesOpacity() : 50);
}

}  // namespace

void showWorkingArchAt(TreeViewFrame* panel, const Wizard& wizard, int percent) {
    if (!panel) return;
    const bool upper = wizard.isUpperArchScheme();
    panel->setGroupOpacity(0, upper ? percent : 0, true);
    panel->setGroupOpacity(1, upper ? 0 : percent, true);
}

bool startRetainerPreview(Command& command, MainWindow& window, const Wizard& wizard,
                          std::function<void(bool built)> done) {
    const Preferences* preferences = window.getPreferences();
    const float tessellation = preferences ? preferences->getFrameWorkTessellation() : 0.2f;
    // One preview mesh: kept apart, the supports and the secondary areas would go to a mesh nobody shows.
    const auto oneMesh = [](WorkerMakeFramework& job) { job.separateSupports = false; };
    // Pointers are captured because the completion runs after this function has returned; the
    // window and the wizard therefore have to outlive the job.
    MainWindow* owner = &window;
    const Wizard* workflow = &wizard;
    Command* shown = &command;
    return startFrameworkJob(
        command, window, wizard, tessellation, text("Retainer preview"),
        text("The retainer preview cannot be built."), oneMesh,
        [owner, workflow, shown, done = std::move(done)](std::unique_ptr<WorkerMakeFramework> job) {
            CustomOpenGLScene& scene = *owner->getScene();
            // A missing job and a job without a mesh both count as not built.
            const bool built = job && job->frameworkMesh;
            if (built) {
                showPreview(scene, std::move(job->frameworkMesh));
                owner->updateWindowTitle(QString(), false);
            }
            scene.update();
            // Copied out because the job is destroyed on the next line, while the text is needed
            // for the warnings.
            const QString error = job ? job->error : QString();
            job.reset();
            owner->setBusy(false, QString(), true, false);
            showArchesRows(scene.getTreeViewFrame(), *workflow, owner->getPreferences());
            // Parts the build had to leave out (a hole over no area) are named, not dropped silently.
            if (!built)
                shown->showWarning(text("The retainer preview has not been built."),
                                   error.isEmpty() ? text("The build gave no retainer.") : error);
            else if (!error.isEmpty())
                shown->showWarning(text("Some parts are not in the retainer preview."), error);
            // Comes last, so the callers' jobRunning stays true through the warnings and no second
            // preview starts meanwhile.
            done(built);
        });
}
