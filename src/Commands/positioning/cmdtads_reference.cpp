// The TADs page's additional reference model: its import on the pool, the check of its first alignment,
// its editing and removal, and the registration that follows the three-point alignment.
#include <easylogging++.h>

#include <QColor>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "MeshKernel/fits.h"
#include "app/mainwindow.h"
#include "builders/workers/additionalreference.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/pooljob.h"
#include "forms/mainwindowform.h"

namespace {

// An additional model is imported and registered through two pool jobs that share one flag, so
// they never overlap. The import adds the model to the scene and, once the scan bodies are
// aligned, measures how well it fits; a poor fit offers the three-point alignment. Registration
// first moves the model by the picked points, then lets the job look for a better position. Its
// completion applies an improvement and judges the remaining error, which may lead back to the
// alignment or to discarding the model. The two numbers here tell the model editor which arch the
// model belongs to.
constexpr int kUpperAdditionalKind = 5;
constexpr int kLowerAdditionalKind = 6;

}  // namespace

// Expects ui to be set. The connections go into pageConnections like those of the page's other
// controls.
void CmdTADS::connectReferenceControls() {
    using Self = CmdTADS;
    pageConnections
        << connect(ui->pbImportUpperRefAdditional, &QPushButton::clicked, this,
                   &Self::onImportAdditionalRefModel)
        << connect(ui->pbEditRefAdditional, &QPushButton::clicked, this, &Self::onEditAdditionalRefModel)
        << connect(ui->pbRemoveUpperRefAdditional, &QPushButton::clicked, this,
                   &Self::onRemoveAdditionalRefModel)
        << connect(ui->pbAlignRefModel, &QPushButton::clicked, this, &Self::onAlignAdditionalRefModel)
        << connect(ui->pbUndoLastPoint, &QPushButton::clicked, this, &Self::onUndoLastPoint)
        << connect(ui->pbResetPairPoints, &QPushButton::clicked, this, &Self::onResetAligment)
        << connect(ui->pbAlignFineRefModel, &QPushButton::clicked, this, &Self::onRegisterAdditionalRefModel);
}

// The buttons follow the scene, which an opened project or the model editor may have changed.
void CmdTADS::showReferenceControls() {
    // During the alignment the buttons belong to that mode, so they are left alone here.
    if (!ui || !scene || inAlignmentMode()) return;
    setModelButtonsEnabled(scene->getObject3D(additionalModelName()) != nullptr);
    ui->pbImportUpperRefAdditional->setEnabled(true);
    // Undo, reset and fine alignment work on picked points, which have no use outside the
    // alignment mode.
    for (QPushButton* b : {ui->pbUndoLastPoint, ui->pbResetPairPoints, ui->pbAlignFineRefModel})
        b->setEnabled(false);
}

void CmdTADS::setModelButtonsEnabled(bool enabled) {
    for (QPushButton* b : {ui->pbRemoveUpperRefAdditional, ui->pbEditRefAdditional, ui->pbAlignRefModel})
        b->setEnabled(enabled);
}

// Runs up to the launch of the reading job; the scene is not changed until the completion. Each
// question or dialog comes before the first change to the page, so backing out leaves it as it
// was.
void CmdTADS::onImportAdditionalRefModel() {
    if (!ui || !scene || !wizard || !mainWindow || referenceJob) return;
    // The model in place stays until its successor has been read (the completion replaces it).
    if (scene->getObject3D(additionalModelName()) &&
        !confirm(tr("Redefine element?"),
                 tr("The additional arch is already defined. Are you sure to redefine this element?\nAll "
                    "elements build later using this element will be deleted.")))
        return;

    QString advice;
    // Only the advice depends on the scheme: with aligned TAD heads or manual alignment the file
    // is expected to hold screws, otherwise a scan body. The import that follows is the same.
    if (wizard->isTadHeadsAligned() || wizard->isManuallyAligned()) {
        advice =
            tr("Please be sure to import a model without additional features than screws and in the same "
               "reference system of the working arch.") +
            tr("\n\nTo import multiple screws files at once make sure the file names are named as "
               "follows:") +
            tr("\n\n  xxxx_1.stl  xxxx_4.stl  xxxx_3.stl  xxxx_4.stl  xxxx_5.stl  xxxx_6.stl") +
            tr("\n\nYou can select one of the files, and the others will be imported automatically.");
    } else {
        advice =
            tr("Please be sure to import a model without additional features than working arch and scan "
               "body.");
    }
    showWarning(tr("Import additional reference model"), advice);

    const QString path =
        askOpenFileName(tr("Import additional working arch model"), mainWindow->lastDirectory(),
                        tr("Model files (*.stl *.ply *.obj *.off)"));
    // A cancelled dialog changes nothing.
    if (path.isEmpty()) return;

    // Done only after a file has been chosen. The completion sets the model buttons again from
    // what the scene then holds.
    setModelButtonsEnabled(false);
    for (QPushButton* b : {ui->pbUndoLastPoint, ui->pbResetPairPoints, ui->pbAlignFineRefModel})
        b->setEnabled(false);
    auto record = std::make_unique<WorkerAdditionalRef>();
    record->fileName = path;
    // Without the arch nothing is refined.
    Object3D* arch = scene->getObject3D(wizard->isUpperArchScheme() ? QStringLiteral("upperArch")
                                                                    : QStringLiteral("lowerArch"));
    // The mean edge length of the arch becomes the target for the new mesh, so that both are
    // meshed about equally finely. A missing arch or a negative statistic gives 0.
    record->targetEdge = arch && arch->mesh
                             ? std::max(0.0f, arch->mesh->statistic(meshkernel::Mesh::STAT_MEAN,
                                                                    meshkernel::Mesh::STAT_EDGELEN))
                             : 0.0f;
    referenceJob = true;
    mainWindow->setBusy(true, tr("Importing additional\nreference model"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    mainWindow->setLastDirectory(path);
    // A failed launch goes through the same completion with an empty record. The busy state, the
    // tree and the buttons are thus restored in one place, and the user gets the message for an
    // unread file.
    if (!launchPoolJob<WorkerAdditionalRef>(std::move(record), workerAdditionalRef, this, mainWindow,
                                            [this](std::unique_ptr<WorkerAdditionalRef> done) {
                                                additionalRefImportCompleted(std::move(done));
                                            }))
        additionalRefImportCompleted(nullptr);
}

void CmdTADS::additionalRefImportCompleted(std::unique_ptr<WorkerAdditionalRef> record) {
    // Cleared before any early return, since a flag left set would refuse every later import and
    // registration.
    referenceJob = false;
    if (!scene || !wizard || !mainWindow) return;
    mainWindow->setBusy(false, QString(), true, false);
    const QString name = additionalModelName();
    Object3D* added = nullptr;
    if (record && record->model) {
        // The scene would hand back an element of the name and drop the new mesh: the old one goes first.
        if (Object3D* previous = scene->getObject3D(name)) {
            scene->removeObject3D(previous, true);
            // Announces the loss of the old model separately, before definitionAdded reports the
            // new one. A first import sends only the latter.
            emit definitionChanged();
        }
        // release() hands the mesh over to the scene. A null result is treated below like a file
        // that could not be read.
        added = scene->addObject3D(record->model.release(), name, true, false);
        if (added) {
            added->setColor(QColor(190, 190, 190, 255));
            added->setAlpha(1.0f);
        }
    }
    // The record is no longer needed and is freed before a question can keep this method waiting.
    record.reset();
    // Asks the scene and not the result: after a failed import the previous model is still there,
    // and its buttons must work.
    setModelButtonsEnabled(scene->getObject3D(name) != nullptr);
    if (treeViewFrame) treeViewFrame->resetFromScene(true, false);
    applyOpacityRule();
    if (!added) {
        showWarning(tr("The model file could not be read."), QString());
        return;
    }
    emit definitionAdded();
    mainWindow->updateWindowTitle(QString(), false);
    // Without aligned scan bodies the import ends here, with no measurement and no question.
    if (!wizard->isScanbodyAligned()) return;

    const float error = alignmentRMS();
    // A negative error means that no measurement was possible, so it must be tested before the
    // comparison with the limit, which it would otherwise pass as a good fit.
    if (error < 0.0f) {
        scene->showMessage(tr("The alignment could not be measured."));
    } else if (error > kGoodAlignment) {
        if (askTwoChoices(
                tr("Alignment problem"),
                tr("The two models are not aligned correctly or the imported model contains "
                   "geometries that cannot be aligned.\n\nDo you want to perform a 3-point alignment "
                   "or to keep the current position of the imported model?"),
                tr("Align"), tr("Keep position"))) {
            // The button is checked without signals and the slot is called directly, so the
            // alignment starts once and the button shows it.
            const QSignalBlocker blocker(ui->pbAlignRefModel);
            ui->pbAlignRefModel->setChecked(true);
            onAlignAdditionalRefModel();
        }
    } else {
        scene->showMessage(
            tr("The initial alignment seem acceptable.\nSelect the align with 3 points tool to change it"));
    }
}

void CmdTADS::onEditAdditionalRefModel() {
    if (!scene || !mainWindow) return;
    // Searches by a part of the name, not by additionalModelName() as the other methods do.
    Object3D* model = scene->getFirstObject3DContaining(QStringLiteral("_T_add"));
    if (!model) return;
    // A name containing "upper" gives kind 5, any other name gives 6.
    const int kind =
        model->name.contains(QStringLiteral("upper")) ? kUpperAdditionalKind : kLowerAdditionalKind;
    LOG(INFO) << "TADs: the model editor on " << model->name.toStdString() << ", kind " << kind;
    mainWindow->startModelEditor(model, kind, kPageIndex);
}

void CmdTADS::onRemoveAdditionalRefModel() {
    if (!scene || !scene->getObject3D(additionalModelName())) return;
    if (!confirm(tr("Delete Model?"), tr("Are you sure to delete the additional model?\nAll elements build "
                                         "later using this element will be deleted.")))
        return;
    discardAdditionalModel();
}

// Discards without asking, so callers must have the user's consent: the remove button confirms
// first, and after a registration the user has chosen to discard. Results built with the model go
// too.
void CmdTADS::discardAdditionalModel() {
    if (!ui || !scene) return;
    // Discarded from inside the alignment mode, the model must not leave the page locked behind it.
    if (inAlignmentMode()) leaveAlignmentMode(false);
    scene->removeObject3DNamed(additionalModelName(), false);
    scene->fitAllView(false);
    cleanResults();
    updatePickButtons();
    setModelButtonsEnabled(false);
    for (QPushButton* b : {ui->pbUndoLastPoint, ui->pbResetPairPoints, ui->pbAlignFineRefModel})
        b->setEnabled(false);
    // Forgets the error of the discarded model, so that it is not taken for that of the next one.
    alignmentError = kNotMeasured;
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// Works in two stages: the picked point pairs give a rough position at once, and the pool job then
// refines it. Returns without any change if an element or its mesh is missing or a job is running.
void CmdTADS::onRegisterAdditionalRefModel() {
    if (!scene || !wizard || !mainWindow || referenceJob) return;
    Object3D* arch = scene->getObject3D(wizard->workingArchName());
    Object3D* model = scene->getObject3D(additionalModelName());
    if (!arch || !model || !arch->mesh || !model->mesh) return;

    // Until the job reports, the model stands at the three-point position, unmeasured.
    alignmentError = kAligning;
    meshkernel::xform picked;
    // Computes the move that brings the model's points onto the fixed ones. It has to come before
    // onResetAligment, while the picked pairs are still in place.
    meshkernel::alignCorrespondingPointSets(movingRefPoints, fixedRefPoints, picked);
    onResetAligment();
    model->applyTransform(picked, false, false);
    scene->fitAllView(false);

    // What the job reads of both elements is built here, so that the pool thread only reads.
    prepareRegistrationReads(arch, model);
    auto record = std::make_unique<WorkerAdditionalRefAlign>();
    // These are pointers to the scene's own elements, not copies as in the arch preparation. Both
    // elements must therefore stay in the scene, unchanged, until the job has ended; the busy page
    // and the disabled tree keep the user from altering them.
    record->arch = arch;
    record->model = model;
    referenceJob = true;
    // The alignment mode keeps the navigation locked itself: the busy page must not give it back.
    mainWindow->setBusy(true, tr("Align\nreference model"), true, true);
    if (treeViewFrame) treeViewFrame->disableAll();
    // At quit the runs are told to stop.
    addBuildStop(&record->stop);
    if (!launchPoolJob<WorkerAdditionalRefAlign>(
            std::move(record), registrationJob ? registrationJob : workerAdditionalRefAlign, this, mainWindow,
            [this](std::unique_ptr<WorkerAdditionalRefAlign> done) {
                additionalRefRegistrationCompleted(std::move(done));
            },
            [](WorkerAdditionalRefAlign* done) { removeBuildStop(&done->stop); }))
        additionalRefRegistrationCompleted(nullptr);
}

void CmdTADS::additionalRefRegistrationCompleted(std::unique_ptr<WorkerAdditionalRefAlign> record) {
    referenceJob = false;
    if (!ui || !scene || !mainWindow) return;
    // Only an improvement is applied, and it also ends the alignment mode. Otherwise the model
    // keeps its three-point position and the mode stays open, so the user can pick again.
    if (record && record->improved) {
        if (Object3D* model = scene->getObject3D(additionalModelName()))
            model->applyTransform(record->transform, false, false);
        alignmentError = record->distance;
        leaveAlignmentMode(false);
        scene->update();
    }
    record.reset();
    emit definitionAdded();
    mainWindow->updateWindowTitle(QString(), false);
    mainWindow->setBusy(false, QString(), true, true);
    // Whichever state remains gets its own panel: the alignment panel if the mode is still open,
    // the scene tree if it was left.
    if (inAlignmentMode()) {
        showAlignmentPanel();
    } else if (treeViewFrame) {
        treeViewFrame->resetFromScene(true, false);
        applyOpacityRule();
    }

    if (alignmentError < kGoodAlignment) {
        scene->showMessage(tr("Alignment completed!"));
        // The error has served its purpose once it is judged, so it is reset here and also when
        // the user keeps the model.
        alignmentError = kNotMeasured;
        return;
    }
    const int choice = askThreeChoices(tr("Non-ideal alignment"),
                                       tr("The alignment between the two models is not optimal.\nDo you want "
                                          "to repeat the alignment with 3 points or discard the additional "
                                          "model?"),
                                       tr("Align"), tr("Keep"), tr("Discard"));
    // Answer 1 aligns again and 3 discards. Any other answer keeps the model where it stands.
    if (choice == 1) {
        {
            // The inner block ends the signal blocking before the slot runs, so the button works
            // normally while the alignment mode is being set up.
            const QSignalBlocker blocker(ui->pbAlignRefModel);
            ui->pbAlignRefModel->setChecked(true);
        }
        onAlignAdditionalRefModel();
    } else if (choice == 3) {
        discardAdditionalModel();
    } else {
        alignmentError = kNotMeasured;
    }
}
