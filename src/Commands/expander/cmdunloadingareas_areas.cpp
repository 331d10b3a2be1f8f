// The elements of the unloading areas, the moves between arches and areas, and the preview job.
#include <QColor>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/expander/cmdunloadingareas.h"
#include "Commands/wizard.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/lmsmooth.h"
#include "app/mainwindow.h"
#include "builders/bandelements.h"
#include "builders/unloadingshell.h"
#include "builders/workers/unloadingpreview.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

const QColor kPreviewColour(202, 53, 83, 255);
constexpr float kPreviewOpacity = 0.6f;

}  // namespace

// ---------------------------------------------------------------- area elements

void CmdUnloadingAreas::markFromElement(const Object3D& element, bool mark) {
    // The element is a separate mesh with its own vertices, so its marks are carried over by
    // position, through the model's k-d tree. Faces are marked from the vertices, so the face pass
    // has to follow the vertex pass; in the other order the faces would still show the earlier
    // marks.
    Object3D* model = workingModel();
    if (!model || !model->getKDtree() || !element.mesh) return;
    bands::markNearestVertices(*model->mesh, *model->getKDtree(), *element.mesh, mark);
    markFacesOfMarkedVertices(*model->mesh);
    model->refreshSelection(false, true);
}

// Cuts the painted faces out of the refined model and stores them with a smoothed body. The order
// matters: the principal area is taken out of the selection first, then the old elements go, and
// only then is the patch cut from what is left.
bool CmdUnloadingAreas::makeBand() {
    Object3D* model = workingModel();
    if (!model) return isDefined();
    // This return comes before any removal, so a call with nothing painted leaves the stored
    // elements and the preview alone.
    if (!hasSelectedFace(*model->mesh)) return isCompleted();
    // Odd areas are the secondary ones. For area 3, principalArea is 2, so the faces of
    // "selection_2" are unmarked on the model itself and the visible selection shrinks with them.
    if (currentArea % 2 == 1)
        if (const Object3D* principal = areaElement("selection_", principalArea))
            markFromElement(*principal, false);
    // The thickness is part of the element names, so a rebuild at another thickness gets other
    // names; without this removal the old pair would stay beside the new one.
    removeAreaObjects();
    removeArchPreview();

    // The principal area may have taken every painted face.
    std::unique_ptr<meshkernel::Mesh> patch = bands::selectedArea(*model->mesh);
    // The old elements are already gone here, so a secondary area that lies wholly within its
    // principal one ends up with no elements.
    if (!patch) return isCompleted();
    // The body has to be made before patch.release() below, which leaves patch null.
    std::unique_ptr<meshkernel::Mesh> body = meshkernel::smoothedBandCopy(*patch);
    const QString suffix = unloading::areaSuffix(currentArea, ui->dsbOffset_UBands->value());
    Object3D* selection =
        scene->addObject3D(patch.release(), QStringLiteral("selection") + suffix, false, true);
    selection->setColor(unloading::isUpperArea(currentArea) ? QColor(Qt::blue) : QColor(Qt::cyan));
    selection->setVisible(false);
    // finishArea(), enterArea() and onPreview() take the presence of this body, not of the painted
    // faces, as the sign that the area is built.
    Object3D* band = scene->addObject3D(body.release(), QStringLiteral("band") + suffix, false, true);
    band->persistent = false;
    band->setColor(QColor(Qt::blue));
    band->setVisible(false);
    emit definitionAdded();
    markModified();
    return isCompleted();
}

void CmdUnloadingAreas::replaySelection() {
    const Object3D* selection = areaElement("selection_", currentArea);
    // Without a stored area the box falls back to the wizard's offset, with signals blocked so
    // that this does not count as an edit by the user.
    if (!selection) {
        const QSignalBlocker block(ui->dsbOffset_UBands);
        ui->dsbOffset_UBands->setValue(double(wizard->bandExtOffset()));
        return;
    }
    int area = 0;
    double thickness = 0.0;
    // The thickness is read back from the element's name. If the name does not parse, the box
    // keeps its value and the marks are still replayed.
    if (unloading::parseAreaName(selection->name, &area, &thickness))
        ui->dsbOffset_UBands->setValue(thickness);
    markFromElement(*selection, true);
}

// ---------------------------------------------------------------- entering and leaving an area

void CmdUnloadingAreas::finishArea() {
    // Has to run while currentArea, the arch flags and the thickness box still belong to the area
    // being left, since makeBand() reads them.
    if (!areaElement("band_", currentArea)) {
        const Object3D* model = workingModel();
        if (model && hasSelectedFace(*model->mesh)) makeBand();
    }
    // Both areas of an arch are painted on the same refined model, so marks left here would be
    // taken for faces of the next area.
    clearModelSelection();
}

void CmdUnloadingAreas::enterArea() {
    {
        // The default goes in first and replaySelection() then replaces it with the stored
        // thickness, so an area not built yet never inherits the value of the one before it.
        const QSignalBlocker block(ui->dsbOffset_UBands);
        ui->dsbOffset_UBands->setValue(double(wizard->bandExtOffset()));
    }
    if (areaElement("band_", currentArea)) {
        setUIforStep(0);
        replaySelection();
        scene->setContinuousPickMode(false);
        scene->hideCommandTip();
    } else {
        startPainting();
    }
    // A flag left by a stroke in the previous area would make the first pick here delete this
    // area's elements and the preview of its arch.
    resetOnNextPick = false;
    brushState.endStroke();
    updateBandVisibility();
    repaint();
}

void CmdUnloadingAreas::onChangeArch(bool) {
    const bool upper = ui->pbUpperActiveBands->isChecked();
    const bool lower = ui->pbLowerActiveBands->isChecked();
    finishArea();
    // A change of arch lands on the principal area, 0 for the upper arch and 2 for the lower,
    // whichever area was in edit before.
    principalArea = currentArea = upper ? 0 : 2;
    upperArchActive = upper;
    lowerArchActive = lower;
    setupArchView(true, false);
    setCheckedQuietly(ui->pbPrincipalArea, true);
    // The radius depends on the size of the model, so the same slider position has to be worked
    // out again for the other arch.
    applyRadius(ui->hsLocalSelectionRadius_UBands->value());
    enterArea();
    if (treeViewFrame) {
        const QStringList upperExtra =
            upperArchActive ? QStringList() : QStringList{"selection_0", "selection_1"};
        const QStringList lowerExtra =
            lowerArchActive ? QStringList() : QStringList{"selection_2", "selection_3"};
        treeViewFrame->setExtraArchObjects(upperExtra, lowerExtra, true);
    }
}

void CmdUnloadingAreas::onChangeArea(bool) {
    // The removal stands before the comparison, so a click on the button of the area already in
    // edit drops the preview too.
    removeArchPreview();
    // The arch gives the base and the secondary area adds one: lower arch and secondary area make
    // 2 + 1 = 3.
    const int area = (upperArchActive ? 0 : 2) + (ui->pbPrincipalArea->isChecked() ? 0 : 1);
    if (area == currentArea) {
        repaint();
        return;
    }
    finishArea();
    currentArea = area;
    enterArea();
}

// ---------------------------------------------------------------- the preview

void CmdUnloadingAreas::onPreview() {
    if (jobRunning || !scene || !wizard || !mainWindow) return;
    // The area in edit takes part as it is painted now.
    if (!areaElement("band_", currentArea)) {
        const Object3D* model = workingModel();
        if (model && hasSelectedFace(*model->mesh)) {
            // After the build, enterArea() finds the body and shows the marks of the stored area;
            // if the principal area took every face, it goes back to painting.
            makeBand();
            clearModelSelection();
            enterArea();
        }
    }
    startPreview();
}

bool CmdUnloadingAreas::postProcessing() {
    if (jobRunning || !scene || !mainWindow) return false;
    // previewCompleted() reads this flag to tell a workflow step from a plain preview, so it is
    // set before the launch and taken back when no job starts.
    postProcessPending = true;
    if (startPreview()) return true;
    postProcessPending = false;
    return false;
}

bool CmdUnloadingAreas::startPreview() {
    auto job = std::make_unique<WorkerMakeWexa>();
    for (int a = 0; a < unloading::kAreaCount; ++a) {
        const Object3D* selection = areaElement("selection_", a);
        int area = 0;
        double thickness = 0.0;
        if (!selection || !selection->mesh || !unloading::parseAreaName(selection->name, &area, &thickness))
            continue;
        // A copy: the job never reads what the scene draws.
        job->areas.push_back({a, float(thickness), std::make_unique<meshkernel::Mesh>(*selection->mesh)});
    }
    if (job->areas.empty()) {
        showWarning(tr("The unloading preview cannot be built."), tr("No unloading area has been defined."));
        return false;
    }
    job->cell = preferences ? double(preferences->getFrameWorkTessellation()) : 0.2;
    mainWindow->setBusy(true, tr("Unloading areas preview"), true, false);
    jobRunning = true;
    const auto done = [this](std::unique_ptr<WorkerMakeWexa> finished) {
        previewCompleted(std::move(finished));
    };
    if (launchUnloadingPreview(std::move(job), this, mainWindow, done)) return true;
    // A flag left set after a failed launch would make onPreview() and postProcessing() return at
    // once from then on.
    jobRunning = false;
    mainWindow->setBusy(false, QString(), true, false);
    return false;
}

void CmdUnloadingAreas::previewCompleted(std::unique_ptr<WorkerMakeWexa> job) {
    jobRunning = false;
    bool added = false;
    const std::pair<std::unique_ptr<meshkernel::Mesh>*, QString> results[] = {
        {&job->upperMesh, QStringLiteral("udisc")}, {&job->lowerMesh, QStringLiteral("ldisc")}};
    for (const auto& [mesh, name] : results) {
        // An arch without a new mesh keeps the shell it has, if any.
        if (!*mesh) continue;
        removeElement(name);
        Object3D* disc = scene->addObject3D(mesh->release(), name, false, false);
        disc->setColor(kPreviewColour);
        disc->setFlatShading(false);
        disc->setAlpha(kPreviewOpacity);
        added = true;
    }
    // New shells outdate what the later steps made of the old ones (the internal models).
    if (added) {
        markModified();
        emit definitionChanged();
    }
    // The notes are joined into a string of their own because the job is freed on the next line.
    const QString error = job->notes.join(QLatin1Char('\n'));
    job.reset();

    if (treeViewFrame) {
        const int opacity = preferences ? preferences->getPreviewArchesOpacity() : 50;
        treeViewFrame->resetFromScene(false, true);
        treeViewFrame->setGroupOpacity(UpperArchGroup, wizard->isUpperArchScheme() ? opacity : 0, true);
        treeViewFrame->setGroupOpacity(LowerArchGroup, wizard->isLowerArchScheme() ? opacity : 0, true);
    }
    repaint();
    mainWindow->setBusy(false, QString(), true, false);

    // The flag is copied and cleared before the warning and the signal, so a postProcessing()
    // started from a handler can set it again without having it wiped here.
    const bool pending = postProcessPending;
    postProcessPending = false;
    // A failed shell is said, never passed over: the workflow does not move on without it.
    if (!error.isEmpty()) showWarning(tr("The unloading preview has not been built."), error);
    if (pending && error.isEmpty()) {
        emit completedPostProcessing();
        return;
    }
    if (pending) {
        // The workflow left the step for the post-processing: the user is given it back.
        initWithPreselections();
        return;
    }
    // A step left meanwhile has handed the view to the next one.
    if (started) setupArchView(false, false);
}
