// The order command's files and upload: the export job that builds the two order files, their writing
// into the command's private folder, Submit and the outcome.
#include <easylogging++.h>

#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/ordering/cmdfrolix.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/frameworkexport.h"
#include "builders/workers/pooljob.h"
#include "documents/meshfilewriter.h"
#include "documents/workerexporter.h"
#include "forms/mainwindowform.h"
#include "ordering/webserviceclient.h"
#include "settings/preferences.h"

void CmdFrolix::showFrameworkResult() {
    for (int step = 0; step < wizard->stepCount(); ++step)
        if (auto* framework = qobject_cast<CmdMakeOrthoFrame*>(wizard->stepCommand(step))) {
            framework->showResultView();
            return;
        }
    LOG(WARNING) << "The order step found no framework step to show the result of";
}

// The job reads the scene only and writes nothing: the completion writes the files.
void CmdFrolix::startPreProcessing(bool thenSubmit) {
    if (preparing) return;
    auto record = std::make_unique<WorkerExporter>();
    record->scene = scene;
    record->framework = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (!record->framework) record->framework = scene->getObject3D(QStringLiteral("frameWork"));
    record->supports = scene->getObject3D(QStringLiteral("supports"));
    record->scheme = wizard->scheme();
    // The working arch as the scheme exports it; a TAD scheme's model carries the TAD heads the
    // structure sits on. The scan goes as it is, without a base, and the opposing arch not at all.
    record->exportArches = true;
    record->exportModelsWithTads = true;
    record->closeArches = false;
    record->exportAntagonist = false;
    record->upperScheme = wizard->isUpperArchScheme();
    record->cutTubes = tubesOffered;
    record->addModelTag = preferences && preferences->getAddModelTag();
    record->compacted = ui->cbExportCompacted->isChecked();
    record->supportsRadius = wizard->supportsRadius();

    preparing = true;
    mainWindow->setBusy(true, tr("Preparing the order files"), true, false);
    lockNavigation(true);
    if (treeViewFrame) treeViewFrame->disableAll();
    preparation = launchPoolJob<WorkerExporter>(std::move(record), exporter, this, mainWindow,
                                                [this, thenSubmit](std::unique_ptr<WorkerExporter> done) {
                                                    onPreProcessCompleted(std::move(done), thenSubmit);
                                                });
    if (!preparation) onPreProcessCompleted(nullptr, thenSubmit);
}

void CmdFrolix::onPreProcessCompleted(std::unique_ptr<WorkerExporter> record, bool thenSubmit) {
    preparation = nullptr;
    preparing = false;
    // Left meanwhile: the busy page went with the leaving, and nothing is written.
    if (!pageWanted) return;
    mainWindow->setBusy(false, QString(), true, false);
    lockNavigation(false);

    if (!folder) folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) LOG(WARNING) << "No temporary folder for the order files";
    removeOrderFiles();
    missingParts.clear();
    preparationNotes = record ? record->notes : QStringList();
    if (!writeOrderFile(structurePath(), record ? record->frameworkMesh.get() : nullptr))
        missingParts << tr("the finished structure (FrolixStructure.ply)");
    if (!writeOrderFile(archPath(), record ? record->archMesh.get() : nullptr))
        missingParts << tr("the working arch model (FrolixArch.ply)");
    record.reset();

    showFrameworkResult();
    showPage();
    if (thenSubmit && submitting) submitNow();
}

bool CmdFrolix::writeOrderFile(const QString& path, const meshkernel::Mesh* mesh) {
    if (path.isEmpty() || !mesh || mesh->faces.empty()) return false;
    return saveMeshFile(path, *mesh);
}

void CmdFrolix::removeOrderFiles() {
    for (const QString& path : {structurePath(), archPath()})
        if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
            LOG(WARNING) << "An old order file could not be deleted";
}

bool CmdFrolix::orderFilesPresent() const {
    return !structurePath().isEmpty() && QFile::exists(structurePath()) && QFile::exists(archPath());
}

void CmdFrolix::onSubmitOrder() {
    if (submitting || preparing || !wizard->orderCode().isEmpty()) return;
    if (!serviceConfigured()) {
        showWarning(tr("The order has not been submitted."), WebServiceClient::notConfiguredText());
        return;
    }
    submitting = true;
    refreshPage();
    if (!confirm(
            tr("Submit Frolix order"),
            tr("Are you sure you want to finalize this Frolix order? Once the order has been accepted, you "
               "must complete the purchase on the ZRT portal, and this file will be locked and cannot be "
               "modified."))) {
        endSubmission();
        return;
    }
    // The files went with the last upload: they are made again from the design as it is now.
    if (missingParts.isEmpty() && !orderFilesPresent()) {
        startPreProcessing(true);
        return;
    }
    submitNow();
}

void CmdFrolix::submitNow() {
    if (!missingParts.isEmpty() || !orderFilesPresent()) {
        QString details = tr("These order files could not be prepared:\n%1")
                              .arg(missingParts.isEmpty() ? tr("the order files") : missingParts.join('\n'));
        if (!preparationNotes.isEmpty()) details += QStringLiteral("\n\n") + preparationNotes.join('\n');
        showWarning(tr("The order cannot be submitted."), details);
        endSubmission();
        return;
    }
    // The reachability probe runs the event loop: the step is not left from here to the outcome, which
    // must find the page.
    lockNavigation(true);
    const bool sent = orderSender ? orderSender(orderData, structurePath(), archPath())
                                  : client->confirmFrolixOrder(orderData, structurePath(), archPath());
    // Cancelled during the probe: the cancel gave the window back already.
    if (!sent && submitting) {
        // Nothing went out: the files stay for another try.
        showWarning(tr("The order has not been submitted."), client->errorText());
        endSubmission();
    }
}

void CmdFrolix::onCancelOrder() {
    if (!submitting || preparing) return;
    LOG(INFO) << "The order upload was cancelled from the order step";
    // The window comes back first, so that the outcome the abort brings finds no order running.
    endSubmission();
    if (client) client->cancelOrder();
}

void CmdFrolix::endSubmission() {
    if (submitting) lockNavigation(false);
    submitting = false;
    refreshPage();
}

void CmdFrolix::onOrderSubmitted(bool success, const QString& orderCode, const QString& error) {
    if (!submitting) return;
    // The service has the files now, or has refused them: our copies go.
    removeOrderFiles();
    if (!success) {
        qDebug() << "Order error!\n" << error;
        endSubmission();
        showWarning(tr("The order has not been submitted."), error);
        return;
    }
    wizard->setOrderCode(orderCode);
    wizard->setOrderStatus(1);
    endSubmission();
    emit definitionAdded();
    showMessageBox(mainWindow, tr("The Frolix order has been accepted."),
                   tr("Order code: %1\n\nThe project file does not keep the order: please note the code.")
                       .arg(orderCode),
                   QMessageBox::NoIcon);
}

void CmdFrolix::leavePage() {
    disconnectPage();
    pageWanted = false;
    if (preparing && mainWindow) {
        mainWindow->setBusy(false, QString(), true, false);
        lockNavigation(false);
    }
    if (submitting) {
        LOG(WARNING) << "The order step was left while an order upload ran; its outcome is not shown";
        lockNavigation(false);
        submitting = false;
    }
    folder.reset();
    missingParts.clear();
    preparationNotes.clear();
}
