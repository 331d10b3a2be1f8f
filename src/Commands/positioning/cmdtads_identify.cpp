// The TADs page's definition road: the pick buttons, the pick, the identification on the pool and its
// completion, the abort and the reset of all TADs.
#include <easylogging++.h>

#include <QColor>
#include <QPushButton>
#include <QStackedWidget>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/tadidentification.h"
#include "forms/mainwindowform.h"

namespace {

const QString kPsmMarker = QStringLiteral("PSM");

void showObject(CustomOpenGLScene* scene, const QString& name) {
    if (Object3D* o = scene->getObject3D(name)) o->setVisible(true);
}

}  // namespace

void CmdTADS::onDetectTad() {
    if (!ui || !scene || !wizard) return;
    const QList<QPushButton*> buttons = pickButtons();
    const int sent = buttons.indexOf(qobject_cast<QPushButton*>(sender()));
    tadIndex = sent < 0 ? 0 : sent;

    if (hasScrew(tadIndex)) {
        if (wizard->isManuallyAligned()) {
            const int choice =
                askThreeChoices(tr("Redefine custom TAD?"),
                                tr("This is a custom TAD.\nDo you want to edit or redefine this item?"),
                                tr("Cancel"), tr("Edit"), tr("Redefine"));
            if (choice != 2 && choice != 3) return;
            emit definitionChanged();
            if (choice == 2) {
                editCustomRing(tadIndex);
                return;
            }
        } else {
            if (!confirm(tr("Redefine this TAD?"),
                         tr("This TAD is already defined.\nAre you sure you want to redefine this element?")))
                return;
            emit definitionChanged();
        }
        // The unprepared arch comes back under the working arch's name.
        if (scene->getObject3D(originalArchName())) {
            restoreUnpreparedArch();
            showObject(scene, additionalModelName());
        }
        ui->frRingManualParams->setEnabled(true);
        ui->frRingsParams->setEnabled(true);
    }

    removeTadParts(tadIndex, false);
    removeTadAxis(tadIndex);
    refreshAxisControls();

    scene->setPickObjectMode(true);
    scene->setPickPointMode(true);
    for (const QString& name : {wizard->workingArchName(), additionalModelName()})
        if (Object3D* o = scene->getObject3D(name)) o->setAlpha(1.0f);
    if (treeViewFrame) {
        treeViewFrame->resetFromScene(true, false);
        treeViewFrame->enableGroups(false, false, false, false, true, false, false, false, false, false,
                                    false, false, false, false, false, true);
    }
    applyOpacityRule();
    const QString text = prompt(schemeId, tadIndex);
    if (!text.isEmpty()) scene->showMessage(text, true, false, false);

    for (QPushButton* pick : buttons)
        pick->setEnabled(false);
    setPickingControlsEnabled(false);
    ui->swCentralTool->setCurrentWidget(ui->page);
    holdNavigation(true);
    picking = true;
}

// The identification or the ring placement that follows keeps the window locked until restorePage.
void CmdTADS::endPicking() {
    picking = false;
    withdrawPickExit();
    if (!scene) return;
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    scene->hideMessage();
}

void CmdTADS::onPointPickedOnMesh(meshkernel::point p, int faceid, QString obj_name) {
    Q_UNUSED(faceid);
    if (!onTadsPage() || !scene || !wizard) return;
    if (ui->pbAlignRefModel->isChecked()) {
        ui->swCentralTool->setCurrentWidget(ui->Page1);
        alignmentPick(p, obj_name);
        return;
    }
    if (!picking) return;
    // A pick beside the working arch would leave the page locked: it is ignored and picking goes on.
    if (!obj_name.contains(wizard->workingArchName())) {
        LOG(INFO) << "TADs: pick on " << obj_name.toStdString() << " ignored, not on the working arch";
        const QString text = prompt(schemeId, tadIndex);
        if (!text.isEmpty()) scene->showMessage(text, true, false, false);
        return;
    }
    ui->swCentralTool->setCurrentWidget(ui->Page1);
    endPicking();

    Object3D* model = scene->getObject3D(obj_name);
    if (wizard->isScanbodyAligned() || wizard->isTadHeadsAligned()) {
        if (!model || !model->mesh || !mainWindow) {
            LOG(WARNING) << "TADs: the picked model " << obj_name.toStdString() << " has no mesh";
            updatePickButtons();
            restorePage();
            return;
        }
        auto record = std::make_unique<WorkerTads>();
        record->kind = wizard->isScanbodyAligned() ? 1 : 2;
        record->pickPoint = p;
        record->model = model;
        record->psmState = -1;
        if (scene->getFirstObject3DContaining(QStringLiteral("screw")))
            record->psmState = scene->getMarker3D(kPsmMarker) ? 1 : 0;
        // What the worker reads is built here, so that the pool thread only reads.
        model->mesh->need_normals();
        model->mesh->need_vertex_neighbors();
        model->getKDtree();
        mainWindow->setBusy(true, tr("TAD\nidentification"), true, false);
        if (treeViewFrame) treeViewFrame->disableAll();
        identifying = true;
        if (!launchPoolJob<WorkerTads>(std::move(record), workerTads, this, mainWindow,
                                       [this](std::unique_ptr<WorkerTads> done) {
                                           processTADIdentificationCompleted(std::move(done));
                                       })) {
            identifying = false;
            mainWindow->setBusy(false, QString(), true, false);
            updatePickButtons();
            restorePage();
        }
        return;
    }
    // Manual schemes place a custom ring, moved until it is confirmed; other schemes have nothing to
    // place, and a ring that could not be placed must not leave the page locked either.
    // The ring then moves under the handles until confirmed, the window held with its way out.
    if (wizard->isManuallyAligned() && placeCustomRing(model, p)) {
        holdNavigation(true);
        return;
    }
    updatePickButtons();
    restorePage();
}

void CmdTADS::processTADIdentificationCompleted(std::unique_ptr<WorkerTads> record) {
    identifying = false;
    if (!scene || !wizard) return;
    if (record && record->result) {
        const QString name = QStringLiteral("screw_%1").arg(tadIndex);
        scene->removeObject3DNamed(name, false);
        if (Object3D* screw = scene->addObject3D(record->result.release(), name, false, false))
            screw->setColor(QColor(0, 79, 159));
        if (wizard->isScanbodyAligned()) {
            if (Marker3D* old = scene->getMarker3D(kPsmMarker)) scene->removeMarker3D(old, false);
            if (record->psmChosen == 1) {
                if (Marker3D* psm = scene->addMarker3D(meshkernel::point(0, 0, 0), 1.5f, QColor(Qt::gray),
                                                       kPsmMarker, QString(), QString(), 1.0f)) {
                    psm->setVisible(false);
                    psm->setPersistent(true);
                }
            }
            addTadHolder(tadIndex);
        }
        showTadAxis(tadIndex, true, true);
        refreshAxisControls();
    } else {
        scene->showMessage(
            tr("TAD could not be correctly identified. Please try again\nby more accurately selecting the "
               "location of the TAD."));
    }
    record.reset();
    if (mainWindow) {
        mainWindow->setBusy(false, QString(), true, false);
        emit definitionAdded();
        mainWindow->updateWindowTitle(QString(), false);
    }
    updatePickButtons();
    restorePage();
}

// The ring placed or edited keeps its position, pinned, as leaving the page does; the alignment asks before
// its picked pairs go, and a refusal stays in it.
void CmdTADS::cancelPick() {
    if (picking) {
        onAbortIdentification();
    } else if (ringEditor) {
        onConfirmManualPosition();
    } else if (inAlignmentMode()) {
        leaveAlignmentMode(true);
        if (inAlignmentMode()) keepPick();
    }
}

void CmdTADS::onAbortIdentification() {
    // Our choice: the abort also ends the scene's picking and hides the prompt.
    endPicking();
    updatePickButtons();
    restorePage();
    if (ui) ui->swCentralTool->setCurrentWidget(ui->Page1);
}

void CmdTADS::onResetScenario() {
    if (!scene || !ui || !wizard) return;
    if (!hasScrew(0) && !hasScrew(1)) {
        scene->showMessage(tr("No TADs are defined!"));
        return;
    }
    if (!confirm(tr("Reset this scenario?"), tr("All already defined TADs will be deleted.\nAre you sure you "
                                                "want to proceed with the reset?")))
        return;
    ui->frRingManualParams->setEnabled(true);
    ui->frRingsParams->setEnabled(true);
    cleanResults();
    refreshAxisControls();
    const bool keepsOptional = (schemeId >= 36 && schemeId <= 41) || (schemeId >= 51 && schemeId <= 53) ||
                               (schemeId >= 56 && schemeId <= 61);
    if (!keepsOptional) updateOptionalPositions();
    for (Object3D* fastener : scene->getObjects3DContaining(QStringLiteral("fastener")))
        scene->removeObject3D(fastener, false);
    showObject(scene, wizard->workingArchName());
    showObject(scene, additionalModelName());
    scene->update();
    if (treeViewFrame) treeViewFrame->resetFromScene(true, false);
    updatePickButtons();
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}
