// The band elements of the band areas command, the switch between the two kinds, and the framework jobs
// it starts: the preview and, in the digital-distalizer scheme, the post-processing into "DDBands".
#include <QColor>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "Commands/wizard.h"
#include "MeshKernel/lmsmooth.h"
#include "app/mainwindow.h"
#include "builders/bandelements.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

const QString kPreview = QStringLiteral("frameWork_preview");
const QString kDDBands = QStringLiteral("DDBands");
const QColor kPreviewColour(202, 53, 83, 255);

// The distalizer bands are built from the band areas and nothing else of the design.
void keepBandSelectionsOnly(WorkerMakeFramework& job) {
    // Passed as the trim step of the post-processing job and applied to the record's collected
    // inputs. Whatever is not cleared here stays in the job, so an input added to the record later
    // also reaches the distalizer bands unless it is cleared here too.
    job.plainArms.clear();
    job.supportCurves.clear();
    job.extraArms.clear();
    job.extraArmRadii.clear();
    job.tadArms.clear();
    job.frameworkArmDefinitions.clear();
    job.tadArmDefinitions.clear();
    job.ringParameters.clear();
    job.tadBars.clear();
    job.retainerHoles.clear();
    job.retainerSupportAnchors.clear();
    job.connectorObjects.clear();
    job.tubePoses.clear();
    job.tubeSides.clear();
    job.expanderCodes.clear();
    job.handlerMeshes.clear();
    job.expanderFlags.clear();
    job.tadScrewPoints.clear();
}

}  // namespace

// ---------------------------------------------------------------- band elements

bool CmdManualSelection::makeBands(int mode) {
    const int kind = kindOf(mode);
    // Cleared even when the arch has no marked face: from here on there is nothing left to build
    // for this kind.
    unbuiltStrokes = false;
    // An empty selection leaves the existing elements of the kind in place; it does not delete
    // them.
    if (!workingArchHasSelection()) return isCompleted();
    buildElements(kind);
    if (kind == 0) {
        emit definitionAdded();
        markModified();
    }
    // The && binds tighter than the ?:, so a missing wizard falls through to isCompleted().
    return wizard && wizard->isDigitalDistalizerScheme() ? true : isCompleted();
}

// The marks on the arch are the only source. The old elements can therefore go before the new ones
// exist, but a call without any marks would delete the kind's stored areas and put nothing back;
// callers check for a selection first.
void CmdManualSelection::buildElements(int kind) {
    Object3D* arch = workingArch();
    if (!arch || !arch->getKDtree()) return;
    meshkernel::Mesh& mesh = *arch->mesh;
    if (kind == 1) {
        // Extensions never cover the band areas.
        for (const QString& name : selectionNames(0))
            if (Object3D* band = scene->getObject3D(name); band && band->mesh) {
                // The false argument unmarks: arch vertices nearest to a stored band area drop out
                // of the extension before it is cut out.
                bands::markNearestVertices(mesh, *arch->getKDtree(), *band->mesh, false);
                markFacesOfMarkedVertices(mesh);
            }
        arch->refreshSelection(false, true);
    }
    removeElements(bandNames(kind));
    removeElements(selectionNames(kind));

    bands::AreaSides sides = bands::selectedAreaBySide(mesh);
    const QStringList names = selectionNames(kind);
    std::unique_ptr<meshkernel::Mesh> bodies[2];
    std::unique_ptr<meshkernel::Mesh>* areas[2] = {&sides.left, &sides.right};
    for (int side = 0; side < 2; ++side) {
        if (!*areas[side]) continue;
        // The smoothed copy has to be taken before release() on the next line, which empties the
        // pointer and hands the raw patch to the scene.
        bodies[side] = meshkernel::smoothedBandCopy(**areas[side]);
        scene->addObject3D(areas[side]->release(), names[side], false, true)->setVisible(false);
    }
    // Numbered over the sides that exist: a lone x > 0 side gives "band_0" (or "band_2").
    int number = kind == 0 ? 0 : 2;
    // With both sides present, kind 1 gives "band_2" and "band_3". The number follows the order of
    // existing bodies, so the side can be read from a selection element's name but not from a
    // band's.
    for (std::unique_ptr<meshkernel::Mesh>& body : bodies) {
        if (!body) continue;
        Object3D* band =
            scene->addObject3D(body.release(), QStringLiteral("band_%1").arg(number++), false, true);
        band->persistent = false;
        band->setColor(kind == 0 ? QColor(Qt::blue) : QColor(Qt::cyan));
        band->setVisible(false);
    }
}

void CmdManualSelection::replaySelection() {
    replayKind(kindOf(-1));
}

void CmdManualSelection::replayKind(int kind) {
    Object3D* arch = workingArch();
    if (!arch || !arch->getKDtree()) return;
    for (const QString& name : selectionNames(kind))
        if (Object3D* area = scene->getObject3D(name); area && area->mesh)
            bands::markNearestVertices(*arch->mesh, *arch->getKDtree(), *area->mesh, true);
    // Faces follow from the vertex marks, so this runs once after all areas of the kind have been
    // marked. Marks that were already set count as well.
    markFacesOfMarkedVertices(*arch->mesh);
    arch->refreshSelection(false, true);
}

// An opened project brings its areas; the reader may not have made their bands. Rebuilding them is no
// edit of the design: nothing is reported and the document stays as it was.
void CmdManualSelection::rebuildMissingBands() {
    for (int kind : {0, 1}) {
        // A kind that has at least one band element is left alone, as is one without stored areas.
        if (hasAnyElement(bandNames(kind)) || !hasAnyElement(selectionNames(kind))) continue;
        replayKind(kind);
        // Without this check, an area that marks nothing on the arch would have its stored
        // selection elements removed by buildElements().
        if (workingArchHasSelection()) buildElements(kind);
        // Clearing inside the loop keeps the band marks out of the extension pass. It also leaves
        // the arch unmarked at the end, so the kind in edit has to be replayed afterwards.
        clearArchSelection();
    }
}

// ---------------------------------------------------------------- kinds

void CmdManualSelection::onBandsSelection() {
    switchKind(true);
}

void CmdManualSelection::onExtensionsSelection() {
    switchKind(false);
}

// The kind left becomes its elements; the kind entered is marked again for further painting.
void CmdManualSelection::switchKind(bool toBands) {
    // The preview goes even when the button of the current kind is pressed again.
    removeElement(kPreview);
    if (bandsMode != toBands) {
        bandsMode = toBands;
        // bandsMode already names the kind being entered, so the kind being left is passed
        // explicitly: switching to bands builds kind 1, the extensions.
        makeBands(toBands ? 1 : 0);
        clearArchSelection();
        showKindInEdit();
    }
    repaint();
}

// ---------------------------------------------------------------- jobs

void CmdManualSelection::onPreview() {
    if (jobRunning || !scene || !wizard || !mainWindow) return;
    removeElement(kPreview);
    // Turns the current marks into elements before the job collects its input, so the preview
    // includes the latest strokes.
    makeBands(-1);
    startFrameworkJob(false);
}

bool CmdManualSelection::postProcessing() {
    if (!needsPostProcessing()) return Command::postProcessing();
    if (jobRunning || !scene || !mainWindow) return false;
    return startFrameworkJob(true);
}

bool CmdManualSelection::startFrameworkJob(bool bandsOnly) {
    const float tessellation = preferences ? preferences->getFrameWorkTessellation() : 0.2f;
    const QString refused = bandsOnly ? tr("The distalizer bands cannot be built.")
                                      : tr("The framework preview cannot be built.");
    auto completion = [this, bandsOnly](std::unique_ptr<WorkerMakeFramework> done) {
        if (bandsOnly)
            postProcessCompleted(std::move(done));
        else
            previewCompleted(std::move(done));
    };
    // Stays empty for the preview, which uses the whole design.
    std::function<void(WorkerMakeFramework&)> trim;
    if (bandsOnly) trim = keepBandSelectionsOnly;
    // The leading :: selects the free function; without it the member of the same name would hide
    // it. A refusal leaves jobRunning false, so another attempt is possible.
    jobRunning = ::startFrameworkJob(*this, *mainWindow, *wizard, tessellation, tr("FrameWork creation"),
                                     refused, trim, completion);
    return jobRunning;
}

void CmdManualSelection::endJob() {
    jobRunning = false;
    repaint();
    mainWindow->setBusy(false, QString(), true, false);
}

void CmdManualSelection::previewCompleted(std::unique_ptr<WorkerMakeFramework> job) {
    const bool built = job && job->frameworkMesh;
    if (built) {
        removeElement(kPreview);
        Object3D* preview = scene->addObject3D(job->frameworkMesh.release(), kPreview, false, false);
        preview->setColor(kPreviewColour);
        preview->setFlatShading(false);
        preview->persistent = false;
        markModified();
    }
    // Copied out because the record is destroyed on the next line, while the warning comes last,
    // after the busy state has ended.
    const QString error = job ? job->error : QString();
    job.reset();
    endJob();
    showPreviewVisibility();
    if (!built)
        showWarning(tr("The framework preview has not been built."),
                    error.isEmpty() ? tr("The build gave no framework.") : error);
}

void CmdManualSelection::showPreviewVisibility() {
    if (!treeViewFrame) return;
    const bool tads = wizard->isTadScheme();
    const bool upper = wizard->isUpperArchScheme();
    const int archOpacity = preferences ? preferences->getPreviewArchesOpacity() : 50;
    treeViewFrame->resetFromScene(tads, false);
    treeViewFrame->enableGroups(true, true, true, true, tads, false, false, false, false, false, false, false,
                                false, false, false, true);
    // With an opacity of 50, an upper scheme gives group 0 the value 50 and group 1 the value 0;
    // otherwise the two are swapped.
    treeViewFrame->setGroupOpacity(0, upper ? archOpacity : 0, true);
    treeViewFrame->setGroupOpacity(1, upper ? 0 : archOpacity, true);
    treeViewFrame->setGroupOpacity(2, 20, true);
    if (tads) treeViewFrame->setGroupOpacity(4, 100, true);
}

void CmdManualSelection::postProcessCompleted(std::unique_ptr<WorkerMakeFramework> job) {
    const bool built = job && job->frameworkMesh;
    if (built) {
        // Earlier results are removed only once a new mesh exists, so a failed build keeps the
        // previous bands.
        removeElements({kDDBands, QStringLiteral("DDBands_refined")});
        Object3D* bands = scene->addObject3D(job->frameworkMesh.release(), kDDBands, false, false);
        bands->setColor(kPreviewColour);
        bands->setFlatShading(false);
        markModified();
    }
    const QString error = job ? job->error : QString();
    job.reset();
    endJob();
    if (!built)
        showWarning(tr("The distalizer bands have not been built."),
                    error.isEmpty() ? tr("The build gave no bands.") : error);
    // Emitted after a failure too: the signal marks the end of the job, not its success.
    emit completedPostProcessing();
}
