// The final models job and its export: mesh files or one glTF scene with the work data.
#include <QDir>
#include <QFileInfo>

#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/distalizer/cmddistalizertransferbite.h"
#include "app/mainwindow.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/distalizerexport.h"
#include "builders/workers/distalizerfinalmodels.h"
#include "builders/workers/pooljob.h"

// Mode 2 leads to separate mesh files. finalModelsCompleted tests the finished record's mode for 2
// and handles every other value as the web export.
void CmdDDTransferBite::onExportResults() {
    startFinalModels(2);
}

void CmdDDTransferBite::onExportWebGL() {
    scene->printObjects(true, false, false, false);
    startFinalModels(1);
}

void CmdDDTransferBite::startFinalModels(int mode) {
    // isBuilding also covers the transfer bite build, so neither job can start while the other
    // runs.
    if (isBuilding()) return;
    DistalizerFinalInputs inputs;
    inputs.attachTeeth = attachTeeth;
    inputs.tubeTeeth = {QStringLiteral("26"), QStringLiteral("16")};
    inputs.ddType = ddType;
    inputs.anteriorHole = anteriorHole;
    inputs.posteriorHole = posteriorHole;
    inputs.mode = mode;
    // The inputs are prepared before the navigation is locked and the page goes busy, so a refusal
    // can return with nothing to undo.
    std::unique_ptr<WorkerDigitalDistalizerExporter> record = prepareFinalModels(scene, inputs);
    if (!record) {
        showWarning(tr("The final models cannot be built."), tr("The upper arch model is missing."));
        return;
    }
    lockNavigation(true);
    mainWindow->setBusy(true, tr("Final models\ncreation"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();

    // The raw pointer is taken before the record moves into the job. It is what isBuilding tests
    // until the completion clears it.
    finalBuild = record.get();
    // The stop flag lives inside the record, so its address is registered only while the record
    // exists; the last callback below takes it out again.
    addBuildStop(&record->stop);
    launchPoolJob<WorkerDigitalDistalizerExporter>(
        std::move(record), buildFinalModels, this, mainWindow,
        [this](std::unique_ptr<WorkerDigitalDistalizerExporter> done) {
            finalModelsCompleted(std::move(done));
        },
        [](WorkerDigitalDistalizerExporter* done) { removeBuildStop(&done->stop); });
}

void CmdDDTransferBite::finalModelsCompleted(std::unique_ptr<WorkerDigitalDistalizerExporter> record) {
    // The record now belongs to this function and dies at its end, so the pointer is cleared
    // first. The busy state also ends before the null check, so a job without a record still gives
    // the page back.
    finalBuild = nullptr;
    endBusy();
    if (!record) return;

    // Qt paths use "/" on every system.
    const QFileInfo last(mainWindow->lastDirectory());
    // baseName stops at the first dot and no suffix is added: a last file "/work/case.v2.stl"
    // proposes "/work/case".
    const QString proposed = last.path() + QLatin1Char('/') + last.baseName();
    if (record->mode == 2) {
        const QString chosen = askSaveFileName(tr("Export models"), proposed,
                                               QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
        // Cancelling drops the record with its built models, so the next export has to build them
        // again.
        if (chosen.isEmpty()) return;
        const ExportReport report = writeModelFiles(chosen, scene, *record, metalMaterial);
        if (!report.complete()) {
            QStringList lines;
            for (const QString& name : report.notWritten)
                lines << QDir::toNativeSeparators(name);
            lines << report.notes;
            showWarning(tr("Some final models have not been exported."),
                        tr("Not written:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        }
    } else {
        const QString chosen = askSaveFileName(tr("Export webGL models"), proposed,
                                               QStringLiteral("gltf files (*.gltf);;glb Files (*.glb)"));
        if (chosen.isEmpty()) return;
        DistalizerWorkData data;
        data.metal = metalMaterial;
        data.tubesOnBands = tubesOnBands;
        data.leftTooth = attachTeeth[0];
        data.rightTooth = attachTeeth[1];
        data.anteriorHole = anteriorHole;
        data.posteriorHole = posteriorHole;
        QString error;
        // A failed write shows the writer's reason alone; the notes of the build are shown only
        // after a successful write.
        if (!writeWebModels(chosen, scene, *record, data, &error))
            showWarning(tr("The webGL models have not been exported."),
                        QDir::toNativeSeparators(chosen) + QLatin1Char('\n') + error);
        else if (!record->notes.isEmpty())
            showWarning(tr("Some final models have not been exported."),
                        record->notes.join(QLatin1Char('\n')));
    }
}
