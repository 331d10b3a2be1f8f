// The editor's healing tools: a recorded undo step, then the run on the pool behind the busy page.
#include <easylogging++.h>

#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdeditor.h"
#include "Commands/editing/cmdeditor_jobs.h"
#include "app/mainwindow.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/modelhealing.h"
#include "forms/mainwindowform.h"

namespace {

// The three values serve both as currentTool and as the mode carried by the worker's record, so
// launchHealing can store the same number in both places.
constexpr int kHealing = 0;
constexpr int kAutomaticHealing = 4;
constexpr int kSmoothBoundaries = 6;

// The count is signed: 12 reads "Faces removed: 12", -3 reads "Faces added: 3", and 0 falls in the
// first branch and reads "Faces removed: 0".
QString changeLine(const QString& what, int removed) {
    if (removed >= 0) return CmdEditor::tr("%1 removed: %2").arg(what).arg(removed);
    return CmdEditor::tr("%1 added: %2").arg(what).arg(-removed);
}

}  // namespace

void CmdEditor::onToolClean() {
    if (!toolsFree()) return;
    currentTool = kHealing;
    // The undo step is taken before the launch, because the pool job then works on the edited
    // model itself.
    recordChange(QStringLiteral("Healing"));
    launchHealing(kHealing);
}

void CmdEditor::onToolAutomaticClean() {
    if (!toolsFree()) return;
    currentTool = kAutomaticHealing;
    recordChange(QStringLiteral("Automatic Healing"));
    launchHealing(kAutomaticHealing);
}

void CmdEditor::onToolSmoothBoundaries() {
    if (!toolsFree()) return;
    currentTool = kSmoothBoundaries;
    recordChange(QStringLiteral("Smooth boundaries"));
    launchHealing(kSmoothBoundaries);
}

// Picks the worker function and the busy title for the mode. Both healing modes run healModel,
// which gets the mode through the record. A mode outside the three gives the tool back before a
// record or a busy page exists.
void CmdEditor::launchHealing(int mode) {
    WorkerEditorDataDef* (*body)(WorkerEditorDataDef*) = nullptr;
    QString title;
    if (mode == kSmoothBoundaries) {
        body = smoothModelBoundaries;
        title = tr("Smooth boundaries\nof model");
    } else if (mode == kAutomaticHealing) {
        body = healModel;
        title = tr("Automatic healing\nof model");
    } else if (mode == kHealing) {
        body = healModel;
        title = tr("Healing\nof model");
    } else {
        currentTool = kNoTool;
        return;
    }
    auto record = std::make_unique<WorkerEditorDataDef>();
    record->model = editedModel;
    record->kind = modelKind;
    record->mode = mode;
    currentTool = mode;
    changed = true;
    // At quit the run is told to stop between its passes.
    if (launchEditorJob<WorkerEditorDataDef>(
            this, mainWindow, title, std::move(record), body, running,
            [this](std::unique_ptr<WorkerEditorDataDef> done) { healingDone(std::move(done)); }))
        return;
    // Reached only when the launch was refused. launchEditorJob has then already closed the busy
    // page and freed the record, so only the tool mark is left to release.
    currentTool = kNoTool;
}

void CmdEditor::healingDone(std::unique_ptr<WorkerEditorDataDef> record) {
    finished = std::move(record);
    processCompleted();
}

void CmdEditor::processCompleted() {
    // Moving the record out of the member empties it, so a second call finds null and does
    // nothing.
    std::unique_ptr<WorkerEditorDataDef> record = std::move(finished);
    if (!record) return;
    const int mode = record->mode;
    if (record->model) {
        record->model->updateMesh(true, nullptr, true);
        record->model->clearMeshAdjacency();
    }
    mainWindow->setBusy(false, QString(), true, true);
    // The tool is given back before onApply can run at the end of this method.
    currentTool = kNoTool;
    QString message = changeLine(tr("Faces"), record->removedFaces) + QLatin1Char('\n') +
                      changeLine(tr("Vertices"), record->removedVertices);
    // A stopped run still reports its counts, with the stop text on the line above them.
    if (record->stopped) message = kBuildStoppedText + QLatin1Char('\n') + message;
    scene->showMessage(message, true);
    healingMessage = message;
    scene->update(QRectF());
    // The button promises to apply and leave the editor.
    if (mode == kAutomaticHealing && !record->stopped) onApply();
}
