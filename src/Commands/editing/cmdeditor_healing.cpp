// The editor's healing tools: a recorded undo step, then the run on the pool behind the busy page.
#include <easylogging++.h>

#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdeditor.h"
#include "app/mainwindow.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/modelhealing.h"
#include "builders/workers/pooljob.h"
#include "forms/mainwindowform.h"

namespace {

constexpr int kHealing = 0;
constexpr int kAutomaticHealing = 4;
constexpr int kSmoothBoundaries = 6;

QString changeLine(const QString& what, int removed) {
    if (removed >= 0) return CmdEditor::tr("%1 removed: %2").arg(what).arg(removed);
    return CmdEditor::tr("%1 added: %2").arg(what).arg(-removed);
}

}  // namespace

void CmdEditor::onToolClean() {
    if (!toolsFree()) return;
    currentTool = kHealing;
    if (undoStack && undoStack->addMeshChange(editedModel, QStringLiteral("Healing"), 0)) ++recordsAdded;
    launchHealing(kHealing);
}

void CmdEditor::onToolAutomaticClean() {
    if (!toolsFree()) return;
    currentTool = kAutomaticHealing;
    if (undoStack && undoStack->addMeshChange(editedModel, QStringLiteral("Automatic Healing"), 0))
        ++recordsAdded;
    launchHealing(kAutomaticHealing);
}

void CmdEditor::onToolSmoothBoundaries() {
    if (!toolsFree()) return;
    currentTool = kSmoothBoundaries;
    if (undoStack && undoStack->addMeshChange(editedModel, QStringLiteral("Smooth boundaries"), 0))
        ++recordsAdded;
    launchHealing(kSmoothBoundaries);
}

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
    // The editor keeps the step bar and menu bar locked itself: the busy page must not give them back.
    mainWindow->setBusy(true, title, true, true);
    // At quit the run is told to stop between its passes.
    running = record.get();
    addBuildStop(&record->stop);
    auto* watcher = launchPoolJob<WorkerEditorDataDef>(
        std::move(record), body, this, mainWindow,
        [this](std::unique_ptr<WorkerEditorDataDef> done) { healingDone(std::move(done)); },
        [](WorkerEditorDataDef* done) { removeBuildStop(&done->stop); });
    if (watcher) return;
    // launchPoolJob refuses only without a record, an owner or a lock; it freed nothing it did not take.
    running = nullptr;
    currentTool = kNoTool;
    mainWindow->setBusy(false, QString(), true, true);
}

void CmdEditor::healingDone(std::unique_ptr<WorkerEditorDataDef> record) {
    running = nullptr;
    finished = std::move(record);
    processCompleted();
}

void CmdEditor::processCompleted() {
    std::unique_ptr<WorkerEditorDataDef> record = std::move(finished);
    if (!record) return;
    const int mode = record->mode;
    if (record->model) {
        record->model->updateMesh(true, nullptr, true);
        record->model->clearMeshAdjacency();
    }
    mainWindow->setBusy(false, QString(), true, true);
    currentTool = kNoTool;
    QString message = changeLine(tr("Faces"), record->removedFaces) + QLatin1Char('\n') +
                      changeLine(tr("Vertices"), record->removedVertices);
    if (record->stopped) message = kBuildStoppedText + QLatin1Char('\n') + message;
    scene->showMessage(message, true);
    scene->update(QRectF());
    // The button promises to apply and leave the editor.
    if (mode == kAutomaticHealing && !record->stopped) onApply();
}
