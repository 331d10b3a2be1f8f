// The ring and arm parameters of the TADs page and the completion of the arch preparation. The values
// live in the Wizard; a change removes the framework parts built from the old ones, and in manual
// schemes rebuilds the custom rings at once.
#include <easylogging++.h>

#include <QCheckBox>
#include <QColor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <initializer_list>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/exportmeshes.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/tadpreparation.h"
#include "forms/mainwindowform.h"

namespace {

// Spin box values pass between the TADs page and the Wizard in both directions. Filling the page
// is done without signals, while an edit by the user runs a handler that stores the value and
// clears the scene elements that depend on it. The arm thickness and the custom ring height limit
// one another, so their handlers can call each other through the boxes' signals. The arch
// preparation runs as a pool job on copies: a flag keeps a second one from starting, and the
// completion puts the prepared arch under the working name before it signals the workflow.
const QString kFrameWork = QStringLiteral("frameWork");
const QString kFrameWorkRefined = QStringLiteral("frameWork_refined");

void removeCurveNamed(CustomOpenGLScene* scene, const QString& name, bool repaint) {
    if (Curve3D* curve = scene->getCurve3D(name)) scene->removeCurve3D(curve, repaint);
}

// Used where the page itself corrects or fills a box: valueChanged is not emitted, so no change
// handler runs and nothing in the scene is removed or rebuilt.
void setValueQuietly(QDoubleSpinBox* box, double value) {
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

// The framework and its support bars 0 .. bars-1 with their definitions.
void removeFrameworkAndBars(CustomOpenGLScene* scene, int bars) {
    scene->removeObject3DNamed(kFrameWork, false);
    scene->removeObject3DNamed(kFrameWorkRefined, false);
    for (int i = 0; i < bars; ++i) {
        removeCurveNamed(scene, QStringLiteral("bar_%1").arg(i), false);
        scene->removeObject3DNamed(QStringLiteral("bar_def_%1").arg(i), false);
    }
}

}  // namespace

// One answer serves two places: whether the arm controls are shown, and whether a new arm
// thickness removes the built arms. The bounds are inclusive, so schemes 8 and 39 qualify while 5,
// 9 and 42 do not. A scheme added here gets both effects.
bool CmdTADS::removesArmsOnHeightChange() const {
    const int s = schemeId;
    return (s >= 2 && s <= 4) || (s >= 6 && s <= 8) || (s >= 32 && s <= 34) || (s >= 39 && s <= 41) ||
           (s >= 43 && s <= 48);
}

// Brings the page in line with the Wizard and the scene without starting any change handler.
// Manual schemes see the custom ring frames, the others the ring type and ring height frames.
void CmdTADS::fillRingControls() {
    if (!ui || !wizard) return;
    const bool manual = wizard->isManuallyAligned();
    ui->frRingTypes->setVisible(!manual);
    ui->frRingHeight->setVisible(!manual);
    ui->frRingsParams->setVisible(manual);
    ui->frRingManualParams->setVisible(manual);
    ui->frTADArmsParams->setVisible(removesArmsOnHeightChange());
    ui->frRingManualParams->setEnabled(true);
    ui->frRingsParams->setEnabled(true);
    // Confirming a position makes sense only while a ring editor exists, so the button follows
    // that pointer.
    ui->pbConfirmManualPosition->setEnabled(ringEditor != nullptr);

    double diameter = 2.0 * wizard->tadRingRadius();
    double hole = ui->dsbCustomRingHoleDiameter->value(), ringHeight = ui->dsbCustomRingHeight->value();
    // Manual schemes keep their values in the rings themselves (the Wizard's radius is not theirs): a page
    // that showed other values would rebuild every ring with them at the first change.
    if (manual && scene)
        for (Object3D* ring : scene->getObjects3DContaining(QStringLiteral("custom_ring_")))
            if (ring->mesh && ring->mesh->vertex_values.size() >= 3) {
                diameter = 2.0 * ring->mesh->vertex_values[0];
                hole = 2.0 * ring->mesh->vertex_values[1];
                ringHeight = ring->mesh->vertex_values[2];
                break;
            }
    const double height = wizard->tadRingHeight();
    setValueQuietly(ui->dsbRingDiameter, diameter);
    setValueQuietly(ui->dsbRingHeight, height);
    setValueQuietly(ui->dsbArmThickness, height);
    setValueQuietly(ui->dsbCustomRingHoleDiameter, hole);
    // The ring is never shown lower than the arm. With a ring height of 3 and a stored arm height
    // of 4 the box shows 4, which matches the limit that the change handlers keep.
    setValueQuietly(ui->dsbCustomRingHeight, manual ? std::max(ringHeight, height) : ringHeight);
    const QSignalBlocker tolerant(ui->cbRingTolerant_TADS), ovalized(ui->cbRingOvalized_TADS);
    ui->cbRingTolerant_TADS->setChecked(wizard->processPrefs.tadRingType == 1);
    ui->cbRingOvalized_TADS->setChecked(wizard->processPrefs.tadRingType == 2);
}

// Three boxes share this slot, so the passed value is ignored and the boxes are read again. Manual
// schemes resize the rings themselves, while the others store a radius and drop the framework with
// up to four bars.
void CmdTADS::onChangeCustomRing(double value) {
    Q_UNUSED(value);
    if (!ui || !wizard || !scene) return;
    if (wizard->isManuallyAligned()) {
        // The ring wall stays at least 0.9 thick.
        if (ui->dsbRingDiameter->value() - ui->dsbCustomRingHoleDiameter->value() < 1.8)
            setValueQuietly(ui->dsbCustomRingHoleDiameter, ui->dsbRingDiameter->value() - 1.8);
        // With its signal: the arm thickness change has rules of its own.
        if (ui->dsbArmThickness->value() > ui->dsbCustomRingHeight->value())
            ui->dsbArmThickness->setValue(ui->dsbCustomRingHeight->value());
        // The sizes are read after the arm correction, because that nested call may change them.
        // If the ring is lowered from 5 to 3 while the arm is 4 and the user refuses the question,
        // arm and ring height both return to 4, and H must be 4 as well.
        const float D = float(ui->dsbRingDiameter->value()),
                    d = float(ui->dsbCustomRingHoleDiameter->value()),
                    H = float(ui->dsbCustomRingHeight->value());
        for (int i = 0; i < kPositions; ++i)
            resizeCustomRing(i, D / 2.0f, d / 2.0f, H);
    } else {
        wizard->processPrefs.tadsExtRadius = float(ui->dsbRingDiameter->value() / 2.0);
        removeFrameworkAndBars(scene, 4);
    }
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// Tells the caller whether it may go on. Without a framework there is nothing to lose, so no
// question is asked. On refusal the box goes back to the Wizard's height, which is why callers
// must store the new height after this call and not before.
bool CmdTADS::confirmHeightChange(QDoubleSpinBox* box) {
    if (!scene || !wizard) return false;
    if (!scene->getObject3D(kFrameWork) && !scene->getObject3D(kFrameWorkRefined)) return true;
    if (confirm(
            tr("Change ring height?"),
            tr("The already defined structure will be deleted and willhave to be rebuilt going back to the "
               "last step.\nAre you sure you want to proceed ?")))
        return true;
    setValueQuietly(box, wizard->tadRingHeight());
    return false;
}

// Slot of the arm thickness box. It writes the same Wizard height as onChangeRingHeight2, but
// removes arms and bars instead of the last workflow step.
void CmdTADS::onChangeRingHeight(double value) {
    Q_UNUSED(value);
    if (!ui || !wizard || !scene) return;
    if (!confirmHeightChange(ui->dsbArmThickness)) {
        // The arm stays within the custom ring, whose height may just have been lowered.
        if (wizard->isManuallyAligned() && ui->dsbArmThickness->value() > ui->dsbCustomRingHeight->value())
            setValueQuietly(ui->dsbCustomRingHeight, ui->dsbArmThickness->value());
        return;
    }
    wizard->processPrefs.tadRingHeight = float(ui->dsbArmThickness->value());
    // A thicker arm pulls the ring up with it. This change is sent with its signal, so that
    // onChangeCustomRing rebuilds the rings: an arm of 5 in a ring of 4 makes the ring 5, and the
    // check there, 5 > 5, fails, so the two slots do not call each other endlessly.
    if (wizard->isManuallyAligned() && ui->dsbArmThickness->value() > ui->dsbCustomRingHeight->value())
        ui->dsbCustomRingHeight->setValue(ui->dsbArmThickness->value());
    if (removesArmsOnHeightChange()) {
        // Schemes 39 to 41 have two arm definitions to remove, the others one for each position.
        // The name carries index and scheme, so scheme 40 loses arm_def0_40 and arm_def1_40.
        // Curves are looked up for every position, and a missing one is skipped.
        const int arms = schemeId >= 39 && schemeId <= 41 ? 2 : kPositions;
        for (int i = 0; i < kPositions; ++i)
            removeCurveNamed(scene, QStringLiteral("arm_%1").arg(i), false);
        for (int i = 0; i < arms; ++i)
            scene->removeObject3DNamed(QStringLiteral("arm_def%1_%2").arg(i).arg(schemeId), false);
        removeFrameworkAndBars(scene, 2);
    }
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdTADS::onChangeRingHeight2(double value) {
    Q_UNUSED(value);
    if (!ui || !wizard || !scene) return;
    if (!confirmHeightChange(ui->dsbRingHeight)) return;
    // Stored only after the confirmation, so that a refusal can still restore the old height from
    // the Wizard.
    wizard->processPrefs.tadRingHeight = float(ui->dsbRingHeight->value());
    removeFrameworkAndBars(scene, 0);
    wizard->cleanLastSteps(1);
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// Only unlocks the two parameter frames. Scene elements are touched later, by the value handlers,
// once a box really changes.
void CmdTADS::onConfirmRedefineRing() {
    if (!ui) return;
    if (!confirm(tr("Redefine custom ring parameters?"),
                 tr("Are you sure you want to proceed?\nAll elements buildlater using these elements will be "
                    "deleted.")))
        return;
    ui->frRingManualParams->setEnabled(true);
    ui->frRingsParams->setEnabled(true);
}

// The question is asked only when the last step is completed. After a refusal both boxes are set
// again from the stored type, because the click has already changed what they show.
void CmdTADS::onChangeRing() {
    if (!ui || !wizard) return;
    const int current = wizard->processPrefs.tadRingType;
    if (wizard->isLastStepCompleted() &&
        !confirm(tr("Change ring type?"),
                 tr("The already defined structure will be deleted and willhave to be "
                    "rebuilt going back to the last step.\nAre you sure you want to "
                    "proceed ?"))) {
        const QSignalBlocker tolerant(ui->cbRingTolerant_TADS), ovalized(ui->cbRingOvalized_TADS);
        ui->cbRingTolerant_TADS->setChecked(current == 1);
        ui->cbRingOvalized_TADS->setChecked(current == 2);
        return;
    }
    // Relies on sender(), so it has to run as a slot of one of the two check boxes. Type 1 is
    // tolerant and 2 is ovalized, the same codes that fillRingControls reads.
    const int chosen = sender() == ui->cbRingTolerant_TADS ? 1 : 2;
    // Choosing the stored type again must not undo the last step.
    if (chosen == current) return;
    wizard->processPrefs.tadRingType = chosen;
    wizard->cleanLastSteps(1);
}

// True means that a preparation is running or has just been started, false that none could start.
// The result arrives later, through completedPostProcessing.
bool CmdTADS::postProcessing() {
    if (preparing) return true;
    if (!scene || !wizard || !mainWindow) return false;
    Object3D* arch = scene->getObject3D(wizard->workingArchName());
    if (!arch || !arch->mesh) return false;
    auto record = std::make_unique<WorkerPrepare>();
    // The worker gets copies of the arch and the parts, so the scene's own elements stay out of
    // the pool thread's hands.
    record->arch = exportmeshes::copyOfElement(arch);
    // Manual schemes hide a pin inside the arch: their ring is what stands on it.
    const QString part =
        wizard->isManuallyAligned() ? QStringLiteral("custom_ring_%1") : QStringLiteral("screw_%1");
    // Empty positions are skipped, so the index of an entry in parts need not be its position
    // number.
    for (int i = 0; i < kPositions; ++i)
        if (Object3D* placed = scene->getObject3D(part.arg(i)))
            record->parts.push_back(exportmeshes::copyOfElement(placed));
    mainWindow->setBusy(true, tr("Arch\npreparation"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    // Set before the launch so that a repeated call returns at once. It is cleared either by the
    // completion or by the branch for a failed launch.
    preparing = true;
    if (!launchPoolJob<WorkerPrepare>(std::move(record), workerPrepare, this, mainWindow,
                                      [this](std::unique_ptr<WorkerPrepare> done) {
                                          preparing = false;
                                          // Before the completion: it moves the workflow on, whose next
                                          // step arranges the panel for itself.
                                          if (treeViewFrame) treeViewFrame->resetFromScene(true, false);
                                          postProcessCompleted(std::move(done));
                                      })) {
        // A failed launch takes back the flag, the busy state and the disabled tree; otherwise the
        // page would stay locked with no job to release it.
        preparing = false;
        mainWindow->setBusy(false, QString(), true, false);
        if (treeViewFrame) treeViewFrame->resetFromScene(true, false);
        return false;
    }
    return true;
}

void CmdTADS::postProcessCompleted(std::unique_ptr<WorkerPrepare> record) {
    // The busy state ends before the checks, so a job without a result also gives the window back.
    // In that case the scene stays as it was and no completion signal is sent.
    if (mainWindow) mainWindow->setBusy(false, QString(), true, false);
    if (!scene || !wizard || !record || !record->prepared) return;
    const QString working = wizard->workingArchName(), original = originalArchName();
    // The order matters because the names are reused: the former original goes first, then the
    // unprepared arch takes its name and is hidden. That frees the working name for the prepared
    // arch added next.
    scene->removeObject3DNamed(original, true);
    if (Object3D* unprepared = scene->getObject3D(working)) {
        unprepared->name = original;
        unprepared->setVisible(false);
    }
    if (Object3D* prepared = scene->addObject3D(record->prepared.release(), working, false, false))
        prepared->setColor(QColor(230, 230, 230));
    for (const char* name : {"upper_undercut", "lower_undercut", "upper_refined", "lower_refined"})
        scene->removeObject3DNamed(QString::fromLatin1(name), false);
    for (int i = 0; i < kPositions; ++i) {
        // Arms go only where a custom ring stands; positions without one keep theirs.
        if (!scene->getObject3D(QStringLiteral("custom_ring_%1").arg(i))) continue;
        removeCurveNamed(scene, QStringLiteral("arm_%1").arg(i), true);
        scene->removeObject3DNamed(QStringLiteral("arm_def%1_%2").arg(i).arg(schemeId), false);
    }
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
    // Sent last, so that listeners find the prepared arch under the working name and the arms
    // already gone.
    emit completedPostProcessing();
}

// The ring, pin and axis controls of the page; kept with the page's other connections.
void CmdTADS::connectRingControls() {
    if (!ui) return;
    pageConnections << connect(ui->pbConfirmManualPosition, &QPushButton::clicked, this,
                               &CmdTADS::onConfirmManualPosition);
    // These boxes share one slot because a custom ring is defined by the three sizes together.
    for (QDoubleSpinBox* box : {ui->dsbRingDiameter, ui->dsbCustomRingHoleDiameter, ui->dsbCustomRingHeight})
        pageConnections << connect(box, &QDoubleSpinBox::valueChanged, this, &CmdTADS::onChangeCustomRing);
    pageConnections
        << connect(ui->dsbArmThickness, &QDoubleSpinBox::valueChanged, this, &CmdTADS::onChangeRingHeight)
        << connect(ui->dsbRingHeight, &QDoubleSpinBox::valueChanged, this, &CmdTADS::onChangeRingHeight2)
        << connect(ui->pbRedefineRingSizes, &QPushButton::clicked, this, &CmdTADS::onConfirmRedefineRing);
    // Uses clicked rather than toggled: setChecked does not emit it, so setting the boxes from
    // code never looks like a choice by the user.
    for (QCheckBox* type : {ui->cbRingTolerant_TADS, ui->cbRingOvalized_TADS})
        pageConnections << connect(type, &QCheckBox::clicked, this, &CmdTADS::onChangeRing);
    pageConnections << connect(ui->cbTadsAxis, &QCheckBox::toggled, this, &CmdTADS::onShowEditAxis);
    for (QCheckBox* box : axisBoxes())
        pageConnections << connect(box, &QCheckBox::toggled, this, &CmdTADS::onToggleTadAxis);
    for (QAbstractButton* direction : std::initializer_list<QAbstractButton*>{
             ui->rbUseModelInsertDirection, ui->rbUseAverageInsertDirection})
        pageConnections << connect(direction, &QAbstractButton::toggled, this,
                                   &CmdTADS::onChangeInsertDirection);
}
