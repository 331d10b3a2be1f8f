// The segmentation sequence: the queue of teeth, the prompts, the two picked points per tooth, the
// identification against the tooth templates and the switch of the view between the arches.
#include <QAbstractButton>
#include <QMessageLogger>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "Commands/bonding/cmdteethsegmenter.h"
#include "Commands/busycursor.h"
#include "Commands/checkquietly.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/toothids.h"
#include "forms/mainwindowform.h"

using meshkernel::point;
using toothids::isUpperTooth;

namespace {

// Index 0 is the buccal point and 1 the lingual one. removeToothPoints finds both by the common
// part of the name, which has to stay the same in both places.
QString pointMarkerName(int index) {
    return QStringLiteral("tooth_point_%1").arg(index);
}

}  // namespace

QString CmdTeethSegmentation::pickPrompt(const QString& tooth, int picked) {
    return tr("Please pick the %1 on %2\nwith a double click")
        .arg(picked == 0 ? tr("buccal") : tr("lingual"), toothids::toothLabel(tooth));
}

// Indexes the queue unchecked: callers make sure that currentTooth lies inside it.
void CmdTeethSegmentation::prompt() {
    scene->showMessage(pickPrompt(toothQueue[currentTooth], pickedPoints), true, false, false);
}

void CmdTeethSegmentation::removeToothPoints() {
    for (Marker3D* m : scene->getMarkers3DContaining(QStringLiteral("tooth_point_")))
        scene->removeMarker3D(m, false);
}

// onSegmentation(false) does the work; the button is then unchecked with its signals blocked, so
// that it cannot start the stop a second time.
void CmdTeethSegmentation::endSequence() {
    onSegmentation(false);
    const QSignalBlocker blocker(ui->pbStartSegmentation);
    ui->pbStartSegmentation->setChecked(false);
}

// A running sequence goes first; the editor is closed only when none runs.
void CmdTeethSegmentation::cancelPick() {
    if (!ui) return;
    if (currentTooth >= 0)
        endSequence();
    else if (!editToothId.isEmpty())
        onCloseEdit();
}

// Starts or stops the sequence. The queue is built afresh at each start from the buttons' state,
// so teeth skipped or failed in an earlier run are offered again. The page's state at the end
// follows `running` and not `mode`, because a start with nothing to segment has to leave the page
// as a stop does.
void CmdTeethSegmentation::onSegmentation(bool mode) {
    if (!scene || !ui) return;
    if (tools3D) {
        tools3D->frontView();
        tools3D->fitView();
    }
    toothQueue.clear();
    queueButtons.clear();
    bool running = false;
    if (mode) {
        holdNavigation(true);
        currentTooth = 0;
        // Mode 1 offers just these six upper teeth, in this order, and takes those that are
        // selected and not yet segmented. The index found for a tooth is used in several button
        // lists, so the lists must share one order.
        if (selectionMode == 1) {
            for (const char* tooth : {"16", "14", "13", "23", "24", "26"}) {
                const int i = indexOfTooth(QLatin1String(tooth));
                if (i < 0 || !selectButtons[i]->isChecked() || removeButtons[i]->isChecked()) continue;
                toothQueue << QLatin1String(tooth);
                // The remove button stands for the tooth in the queue: checked means segmented,
                // which is what keeps the tooth out of the next queue.
                queueButtons << removeButtons[i];
            }
        } else {
            for (QAbstractButton* b : std::as_const(removeButtons)) {
                const QString t = b->objectName().right(2);
                const bool archPresent = isUpperTooth(t) ? hasUpperArch : hasLowerArch;
                // Third molars are never segmented.
                if (!archPresent || b->isChecked() || t.contains(QLatin1Char('8'))) continue;
                toothQueue << t;
                queueButtons << b;
            }
        }
        // Nothing left to do: navigation and currentTooth, both set above for a run, go back to
        // their idle state.
        if (toothQueue.isEmpty()) {
            scene->showMessage(tr("Segmentation completed."), false, false, false);
            {
                const QSignalBlocker blocker(ui->pbStartSegmentation);
                ui->pbStartSegmentation->setChecked(false);
            }
            lockNavigation(false);
            currentTooth = -1;
        } else {
            // The first tooth decides which arch the run begins on. Of the two calls below one
            // shows the teeth and axes of that arch and the other hides those of the opposite
            // arch.
            const bool upper = isUpperTooth(toothQueue.first());
            if (tools3D) tools3D->workingView(upper);
            showArchGroups(upper);
            updateSegmentedTeethExt(true, upper, false, false, false, upper);
            updateSegmentedTeethExt(false, !upper, false, false, false, !upper);
            pickedPoints = 0;
            // A connection left from an earlier start would deliver each pick twice and use up
            // both points with one double click.
            disconnect(pickConnection);
            pickConnection = connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                                     &CmdTeethSegmentation::onPointPickedOnMesh);
            prompt();
            scene->showCommandTip(tr("Usage tip: Double left mouse button click for define a point."));
            running = true;
        }
    } else {
        disconnect(pickConnection);
        scene->showMessage(tr("Segmentation completed."), false, false, false);
        scene->showCommandTip(tr("Usage tip: Select a tool for segment or edit the identified teeth."));
        currentTooth = -1;
        pickedPoints = 0;
        // A stop may come between the two picks, so a single point can still be in the scene.
        removeToothPoints();
        updateSegmentedTeeth(true, true);
        showPresentArchGroups();
        lockNavigation(false);
        for (int i = 0; i < removeButtons.size(); ++i) {
            const QString t = removeButtons[i]->objectName().right(2);
            removeButtons[i]->setEnabled(isUpperTooth(t) ? hasUpperArch : hasLowerArch);
            // The margin line is the sign of a segmented tooth here; without it there is nothing
            // to edit or to mark as used.
            const bool segmented = scene->getCurve3D(QStringLiteral("marginLine_") + t) != nullptr;
            editButtons[i]->setEnabled(segmented);
            useButtons[i]->setEnabled(segmented);
        }
        applyStartButtonRule();
    }
    ui->pbStartSegmentation->setText(running ? QStringLiteral("Stop segmentation")
                                             : QStringLiteral("Start segmentation"));
    ui->frSkipToothDefinition->setVisible(running);
    ui->stackedWidgetArches->setEnabled(!running);
    scene->setPickTarget(QString());
    scene->setPickObjectMode(running);
    scene->setPickPointMode(running);
}

// Two calls make one tooth: the first stores the buccal point and asks for the lingual one, the
// second runs the identification and moves on whether or not it succeeded.
void CmdTeethSegmentation::onPointPickedOnMesh(meshkernel::point p, int, QString) {
    if (!isSequenceRunning() || currentTooth >= toothQueue.size()) return;
    scene->hideMessage();
    scene->addMarker3D(p, 0.5f, QColor(Qt::red), pointMarkerName(pickedPoints), QString(), QString(), 1.0f);
    // Tests the count before raising it: the first pick sees 0 and gives false, the second sees 1
    // and gives true.
    const bool second = pickedPoints++ > 0;
    QString failure;
    if (second) {
        // Kept by name, since currentTooth moves on before the method ends.
        const QString tooth = toothQueue[currentTooth];
        // Fitting the template to a scan-sized arch holds the window for seconds.
        const bool identified = [this] {
            const BusyCursor busy;
            return identifyTooth();
        }();
        if (identified) {
            setCheckedQuietly(queueButtons[currentTooth], true);
            // The buttons are the tooth's own, whichever list the queue was built from.
            const int i = indexOfTooth(tooth);
            if (i >= 0) {
                editButtons[i]->setEnabled(true);
                useButtons[i]->setEnabled(true);
                setCheckedQuietly(useButtons[i], true);
            }
        } else {
            failure = tr("Tooth %1 could not be identified.").arg(toothids::toothLabel(tooth));
        }
        // Only now may the markers go: identifyTooth reads the two positions from them.
        removeToothPoints();
        currentTooth += 1;
        pickedPoints = 0;
        // Needs currentTooth already advanced, as it compares the new tooth with the one before
        // it.
        updateSegmentationView(true);
    }
    // After a failure the prompt for the next tooth carries the reason on its first line, so one
    // message does not wipe out the other.
    if (currentTooth < toothQueue.size()) {
        const QString text = pickPrompt(toothQueue[currentTooth], pickedPoints);
        scene->showMessage(failure.isEmpty() ? text : failure + QLatin1Char('\n') + text, true, false, false);
    } else {
        endSequence();
        // Shown after endSequence, whose own closing message would otherwise replace it.
        if (!failure.isEmpty()) scene->showMessage(failure, false, false, false);
    }
}

// Reads the two point markers, fits the template and swaps the tooth's elements in the scene for
// the new ones. False means that no crown came out and the scene still holds what it had.
bool CmdTeethSegmentation::identifyTooth() {
    const QString tooth = toothQueue[currentTooth];
    const int q = toothids::quadrantOf(tooth), k = toothids::typeOf(tooth);
    repaint();
    Marker3D* buccal = scene->getMarker3D(pointMarkerName(0));
    Marker3D* lingual = scene->getMarker3D(pointMarkerName(1));
    if (!buccal || !lingual || !templates) return false;
    bindTemplatesToArches();
    const QString number = QStringLiteral("%1.%2").arg(q).arg(k);
    // A placement that failed, or gave no crown, leaves the tooth as it was: it stays to be segmented.
    std::unique_ptr<meshkernel::Mesh> crownMesh;
    if (templates->placeTemplate(q, k, buccal->getPosition(), lingual->getPosition(), {}, point(), point()))
        crownMesh.reset(templates->placedTemplate());
    if (!crownMesh || crownMesh->vertices.empty()) {
        QMessageLogger().debug() << "Failed identification" << number;
        return false;
    }
    // Done only once a new crown is in hand, so that segmenting a tooth again replaces it and a
    // failed attempt loses nothing.
    removeToothElements(scene, tooth);
    const std::vector<point> margin = templates->points();
    if (!margin.empty()) {
        if (Curve3D* c =
                scene->addCurve3D(margin, QColor(Qt::red), QStringLiteral("marginLine_") + tooth, true)) {
            c->setLineWidth(0);
            c->setVisible(false);
        }
    }
    // The mesh passes to the scene here and crownMesh is empty afterwards; from now on it is
    // reached through the crown.
    Object3D* crown = scene->addObject3D(crownMesh.release(), QStringLiteral("tooth_") + tooth, false, false);
    crown->setColor(QColor(Qt::green));
    crown->setAlpha(0.15f);
    point o, x, y, z;
    if (templates->toothAxes(q, k, o, x, y, z, true)) {
        // The origin serves as the reference point too. The frame is set before the sections and
        // the axis are made, because both are given the crown to work from.
        crown->mesh->setFrame(o, o, x, y, z);
        bracketmarkers::drawToothSections(crown);
        crown->setVisible(true);
        rebuildAxis(tooth, crown, false);
        addFlag(QStringLiteral("toothUsed_") + tooth);
        // Second molars carry no bracket.
        if (!tooth.contains(QLatin1Char('7'))) addFlag(QStringLiteral("bracketUsed_") + tooth);
        changed();
    }
    QMessageLogger().debug() << "Identification of" << number << "RMS:" << templates->fitScore()
                             << "completed";
    return true;
}

// The skipped tooth's button stays unchecked, so the next start offers it again. Skipping the last
// tooth ends the sequence.
void CmdTeethSegmentation::onSkipTooth() {
    if (toothQueue.isEmpty() || !isSequenceRunning()) return;
    const bool wasUpper = isUpperTooth(toothQueue[currentTooth]);
    // The points picked so far belong to the tooth left behind.
    pickedPoints = 0;
    removeToothPoints();
    currentTooth += 1;
    if (currentTooth < toothQueue.size()) {
        // Going forward only the step from upper to lower needs a new view, as the upper teeth
        // come first in the queue.
        if (wasUpper && !isUpperTooth(toothQueue[currentTooth])) showSequenceArch(false);
        prompt();
    } else {
        endSequence();
    }
}

// Does nothing on the first tooth. A tooth gone back to may already be segmented; picking its
// points again replaces its elements.
void CmdTeethSegmentation::onPrevTooth() {
    if (currentTooth <= 0) return;
    const bool wasUpper = currentTooth < toothQueue.size() && isUpperTooth(toothQueue[currentTooth]);
    pickedPoints = 0;
    removeToothPoints();
    currentTooth -= 1;
    if (!wasUpper && isUpperTooth(toothQueue[currentTooth])) showSequenceArch(true);
    prompt();
}

// Acts only on the step from an upper to a lower tooth, say from 26 to 36. Past the end of the
// queue the current arch counts as the previous one, so finishing the last tooth does not switch
// the view.
void CmdTeethSegmentation::updateSegmentationView(bool on_sequence) {
    const bool prevUpper = currentTooth <= 0 || isUpperTooth(toothQueue[currentTooth - 1]);
    const bool curUpper =
        currentTooth < toothQueue.size() ? isUpperTooth(toothQueue[currentTooth]) : prevUpper;
    if (!prevUpper || curUpper) return;
    updateSegmentedTeethExt(true, false, false, false, false, false);
    updateSegmentedTeethExt(false, true, false, false, false, true);
    showArchGroups(false);
    if (on_sequence && tools3D) {
        tools3D->workingView(false);
        tools3D->fitView();
    }
}

// Used for skipping and going back, where the change can be in either direction. The two views
// differ in the sign of the first vector, which turns the view round for the other arch.
void CmdTeethSegmentation::showSequenceArch(bool upper) {
    showArchGroups(upper);
    updateSegmentedTeethExt(true, upper, false, false, false, upper);
    updateSegmentedTeethExt(false, !upper, false, false, false, !upper);
    if (tools3D) {
        if (upper)
            tools3D->setView(point(1, 0, 0), point(0, 0, -1), point(0, 1, 0));
        else
            tools3D->setView(point(-1, 0, 0), point(0, 0, -1), point(0, 1, 0));
        tools3D->fitView();
    }
    pickedPoints = 0;
    removeToothPoints();
}
