// The framework command's export: mesh files or a case file, written by the completion, which tells the
// user what was and was not written.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/wizard.h"
#include "MeshKernel/holefiller.h"
#include "app/mainwindow.h"
#include "builders/workers/frameworkexport.h"
#include "builders/workers/resultwriter.h"
#include "builders/workers/workpool.h"
#include "documents/workerexporter.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

const QString kFramework = QStringLiteral("frameWork");
const QString kFrameworkRefined = QStringLiteral("frameWork_refined");

// A first hole of this many vertices or more is an open arch: its base is built only when asked.
constexpr int kOpenArchHole = 300;

bool firstHoleIsSmall(const meshkernel::Mesh& mesh) {
    meshkernel::Mesh copy(mesh);
    meshkernel::HoleFiller holes(&copy);
    return holes.holeCount() == 0 || holes.holeSize(0) < kOpenArchHole;
}

}  // namespace

// The exporter reads scene elements the command may remove: a running export is awaited.
void CmdMakeOrthoFrame::endExport() {
    if (!exportWatcher) return;
    exportWatcher->disconnect(this);
    exportWatcher->waitForFinished();
    std::unique_ptr<WorkerExporter> record(exportWatcher->result());
    delete exportWatcher;
    exportWatcher = nullptr;
    if (mainWindow) mainWindow->holdSceneRead(false);
}

void CmdMakeOrthoFrame::onExportFramework() {
    if (hasFramework())
        exportImplementation(0);
    else
        scene->showMessage(tr("Please generate the framework preview\nbefore trying to export it"), false,
                           false);
}

void CmdMakeOrthoFrame::onExportPellam3DK() {
    if (hasFramework() && wizard->isPellamScheme())
        exportImplementation(1);
    else
        scene->showMessage(tr("Please generate the framework preview\nbefore trying to export it"), false,
                           false);
}

// The mode decides the output: a ".3dk" anywhere in the path (a folder's name) once made a case file of
// a mesh export.
void CmdMakeOrthoFrame::exportImplementation(int exp_scheme) {
    if (exportWatcher || !scene || !wizard || !mainWindow) return;
    if (exp_scheme != 0 && exp_scheme != 1) return;
    Object3D* framework = scene->getObject3D(kFrameworkRefined);
    if (!framework) framework = scene->getObject3D(kFramework);
    if (!framework) return;
    // Qt paths use "/" on every system.
    const QFileInfo last(mainWindow->lastDirectory());
    const QString proposed = last.path() + QLatin1Char('/') + last.baseName();
    const bool caseFile = exp_scheme == 1;
    PellamCase answer;
    if (caseFile && !askPellamCase(mainWindow, caseAnswerer, answer)) return;
    const QString chosen = askSaveFileName(tr("Export model"), proposed,
                                           caseFile ? QStringLiteral("3DK files (*.3dk)")
                                                    : QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
    if (chosen.isEmpty()) return;
    // The exporter cuts the seats where the tubes stand: a moved tube's place first goes into its mesh.
    stopTubeActions();

    auto record = std::make_unique<WorkerExporter>();
    record->scene = scene;
    record->framework = framework;
    record->supports = scene->getObject3D(QStringLiteral("supports"));
    record->fileName = chosen;
    if (caseFile) {
        record->patientName = answer.patientName;
        record->caseId = answer.caseId;
        record->color = answer.colour;
    }
    record->scheme = wizard->scheme();
    record->exportModels = ui->cbExportArches->isChecked();
    record->exportModelsWithTads = ui->cbExportArchesSupports->isChecked();
    record->exportArches = record->exportModels || record->exportModelsWithTads || caseFile;
    record->exportAntagonist = true;
    record->holesCompensation = float(analogOffsetSpin->value());
    record->upperScheme = wizard->isUpperArchScheme();
    record->cutTubes = tubesCheck->isChecked();
    record->addModelTag = preferences && preferences->getAddModelTag();
    record->compacted = ui->cbExportCompacted->isChecked();
    record->supportsRadius = wizard->supportsRadius();
    if (record->exportArches) {
        const Object3D* arch = scene->getObject3D(wizard->workingArchName());
        record->closeArches = !arch || !arch->mesh || firstHoleIsSmall(*arch->mesh) ||
                              confirm(tr("The arch model is open!"),
                                      tr("Would you like to close the arch models by building the bases?"));
    }

    mainWindow->setBusy(true, caseFile ? tr("Export 3DK file") : tr("Export models"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    // The exporter reads the scene's elements: no open, import or drop until it is done.
    mainWindow->holdSceneRead(true);
    exportingCaseFile = caseFile;
    exportWatcher = new QFutureWatcher<WorkerExporter*>();
    connect(exportWatcher, &QFutureWatcher<WorkerExporter*>::finished, this,
            &CmdMakeOrthoFrame::exportCompleted);
    exportWatcher->setFuture(QtConcurrent::run(workPool(), exporter, record.release()));
    scene->update();
}

void CmdMakeOrthoFrame::exportCompleted() {
    if (!exportWatcher || sender() != exportWatcher) return;
    QFutureWatcher<WorkerExporter*>* done = exportWatcher;
    done->disconnect(this);
    exportWatcher = nullptr;
    std::unique_ptr<WorkerExporter> record(done->result());
    delete done;
    mainWindow->holdSceneRead(false);

    // A case file is the mode's output; the meshes the exporter made for it are freed with the record.
    ExportReport report;
    if (record && exportingCaseFile) {
        (record->writeCaseFile() ? report.written : report.notWritten) << record->fileName;
        report.notes = record->notes;
    } else if (record) {
        report = writeExportResults(*record);
    }
    record.reset();
    mainWindow->setBusy(false, QString(), true, false);
    showResultPanel();
    scene->update();

    exportReport = reportText(report);
    if (report.written.isEmpty())
        showWarning(tr("The framework has not been exported."), exportReport);
    else if (report.complete())
        showMessageBox(mainWindow, tr("The framework has been exported."), exportReport, QMessageBox::NoIcon);
    else
        showWarning(tr("Not every file has been exported."), exportReport);
}

void CmdMakeOrthoFrame::onToggleExportArches(bool state) {
    if (state) ui->cbExportArchesSupports->setChecked(false);
    if (wizard->isManuallyAligned()) return;
    if (treeViewFrame)
        treeViewFrame->setTadsGroup(state ? tr("Analogs") : tr("TADs"),
                                    state ? QStringLiteral("analog_") : QString());
    for (int i = 0; i < 6; ++i)
        if (Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(i)))
            screw->setVisible(!state);
    updateAnalogs(state);
}

void CmdMakeOrthoFrame::onToggleExportArchesSupports(bool state) {
    if (state) ui->cbExportArches->setChecked(false);
}
