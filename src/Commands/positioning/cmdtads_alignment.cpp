// The TADs page's three-point alignment of the additional reference model: the mode that sets the model
// beside the arch, the pairs of picks with their markers and lines, undo and reset, and the alignment
// error of the model against the arch.
#include <easylogging++.h>

#include <QColor>
#include <QPushButton>
#include <QSignalBlocker>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/additionalreference.h"
#include "forms/mainwindowform.h"

using meshkernel::point;
using meshkernel::xform;

namespace {

// Guides the user from an overlapping pair of models to three matched point pairs, the input that
// the registration needs. Entering drops the TAD results, shifts the model aside by refPlacement
// and turns on scene picking; each pick then goes through alignmentPick(), which stores it and
// rebuilds lines and buttons from the two point lists. The checked state of pbAlignRefModel is the
// mode itself, and alignmentError tells on leaving whether the shift still has to be undone. The
// point lists, the history and the numbered scene names must stay in step.
constexpr int kPairs = 3;
constexpr float kPlacementGap = 10.0f;  // twice the gap between the two boxes
constexpr float kMarkerRadius = 0.1f;

// The index counts from zero, so the second pick on the model gives "RefPt_m1" although its label
// reads 2. onResetAligment() finds the markers by the common part "RefPt_", which both forms must
// keep.
QString markerName(bool onFixed, int index) {
    return (onFixed ? QStringLiteral("RefPt_f%1") : QStringLiteral("RefPt_m%1")).arg(index);
}

QString lineName(int pair) {
    return QStringLiteral("from_to_%1").arg(pair);
}

}  // namespace

// There is no separate flag: changing the button with its signals blocked changes the mode without
// running the slot.
bool CmdTADS::inAlignmentMode() const {
    return ui && ui->pbAlignRefModel->isChecked();
}

// The button has already changed when this runs, so its state is the mode asked for, not the one
// being left.
void CmdTADS::onAlignAdditionalRefModel() {
    if (!ui || !scene || !wizard) return;
    if (ui->pbAlignRefModel->isChecked())
        enterAlignmentMode();
    else
        leaveAlignmentMode(true);
}

void CmdTADS::showAlignmentPanel() {
    if (!treeViewFrame || !wizard) return;
    treeViewFrame->resetFromScene(true, false);
    treeViewFrame->enableGroups(false, false, false, false, true, false, false, false, false, false, false,
                                false, false, false, false, true);
    treeViewFrame->setGroupOpacity(0, 100, true);
    treeViewFrame->setGroupOpacity(4, wizard->isManuallyAligned() ? 0 : 100, true);
}

// Both refusals come before anything in the scene changes and only flip the button back. From
// holdNavigation() on the mode is entered, and leaveAlignmentMode() is the counterpart that
// releases the window.
void CmdTADS::enterAlignmentMode() {
    Object3D* arch = scene->getObject3D(QStringLiteral("upperArch"));
    Object3D* model = scene->getObject3D(additionalModelName());
    if (!arch || !arch->mesh || !model || !model->mesh) {
        // Without both boxes there is nowhere to set the model.
        {
            const QSignalBlocker blocker(ui->pbAlignRefModel);
            ui->pbAlignRefModel->setChecked(false);
        }
        scene->showMessage(tr("The alignment needs the upper arch and the additional reference model."));
        return;
    }
    if (alignmentError < kGoodAlignment &&
        !confirm(tr("Models Aligment"), tr("The two reference models are already aligned with a good "
                                           "match.\nAre you sure you want to redefine this aligment?"))) {
        const QSignalBlocker blocker(ui->pbAlignRefModel);
        ui->pbAlignRefModel->setChecked(false);
        return;
    }
    holdNavigation(true);
    cleanResults();
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);

    if (Object3D* working = scene->getObject3D(wizard->workingArchName())) working->setAlpha(1.0f);
    model->setAlpha(1.0f);
    showAlignmentPanel();
    // Marks the model as merely set aside. A measured error replaces this value once a
    // registration is applied, and leaving then keeps the model where it is.
    alignmentError = kAligning;

    // The model's box centre onto the arch's, then along +x until the boxes are 5 mm apart.
    arch->mesh->need_bounding_box(true);
    model->mesh->need_bounding_box(true);
    const meshkernel::BoundingBox& a = arch->mesh->bounding_box;
    const meshkernel::BoundingBox& m = model->mesh->bounding_box;
    const point ca = a.valid ? a.center() : point(0, 0, 0), cm = m.valid ? m.center() : point(0, 0, 0);
    // An invalid box counts as a point at the origin with no width, so the placement still has
    // defined numbers.
    const float wa = a.valid ? a.size()[0] : 0.0f, wm = m.valid ? m.size()[0] : 0.0f;
    const point shift = ca - cm;
    // With widths 60 and 50 the centres end up (60 + 50 + 10) / 2 = 60 apart; less the half widths
    // 30 and 25 this leaves the gap of 5. Both factors are translations, so their order does not
    // affect the result. The product is kept in a member because leaving the mode needs its
    // inverse.
    refPlacement = xform::trans((wa + wm + kPlacementGap) / 2.0f, 0.0f, 0.0f) *
                   xform::trans(shift[0], shift[1], shift[2]);
    model->applyTransform(refPlacement, false, false);
    scene->fitAllView(false);

    scene->showMessage(tr("Select three matching points\non both the arch models"), true);
    finishAlignmentMode(true);
}

// With ask set, picks already made are given up only after a question; a refusal checks the button
// again and returns with everything in place. cancelPick() reads that button afterwards to learn
// whether the mode was really left.
void CmdTADS::leaveAlignmentMode(bool ask) {
    if (ask && (!fixedRefPoints.empty() || !movingRefPoints.empty()) &&
        !confirm(tr("Models Aligment"), tr("Are you sure you want to delete this aligment?"))) {
        const QSignalBlocker blocker(ui->pbAlignRefModel);
        ui->pbAlignRefModel->setChecked(true);
        return;
    }
    // Left by the button it is unchecked already; left by the step or a discard, not yet.
    {
        const QSignalBlocker blocker(ui->pbAlignRefModel);
        ui->pbAlignRefModel->setChecked(false);
    }
    // No registration since entering: the model goes back where it was.
    if (alignmentError == kAligning) {
        // The inverse of the stored placement takes back exactly the shift made on entering. The
        // model is looked up again, and if it is gone there is nothing to move.
        if (Object3D* model = scene->getObject3D(additionalModelName()))
            model->applyTransform(meshkernel::invert_xform(refPlacement), false, false);
        scene->fitAllView(false);
    }
    // The picks on the model were taken at its shifted place, so they mean nothing once it has
    // moved back.
    onResetAligment();
    scene->hideMessage();
    if (treeViewFrame) treeViewFrame->resetFromScene(true, false);
    applyOpacityRule();
    lockNavigation(false);
    finishAlignmentMode(false);
}

// Shared last step of entering and leaving: the import, remove and edit controls are locked for as
// long as scene picking is on.
void CmdTADS::finishAlignmentMode(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->frTadRef, ui->pbImportUpperRefAdditional,
                                         ui->pbRemoveUpperRefAdditional, ui->pbEditRefAdditional})
        w->setEnabled(!on);
    // Disabled in both directions, since no pairs exist at either moment; alignmentPick() enables
    // them as points arrive.
    for (QPushButton* b : {ui->pbUndoLastPoint, ui->pbResetPairPoints, ui->pbAlignFineRefModel})
        b->setEnabled(false);
    scene->setPickObjectMode(on);
    scene->setPickPointMode(on);
}

// Stores the pick if it fits, then derives lines and buttons afresh from the lists. A name that
// matches neither model adds nothing, which lets onUndoLastPoint() use it as a plain refresh.
void CmdTADS::alignmentPick(const point& p, const QString& objectName) {
    const QString arch = wizard->workingArchName(), model = additionalModelName();
    // The additional model's name contains the arch's name, so this test passes both; the exact
    // comparisons inside tell them apart and drop other objects that share the name.
    if (objectName.contains(arch)) {
        // A fourth point on either model is ignored.
        if (objectName == arch && fixedRefPoints.size() < kPairs) {
            addRefPointMarker(true, p);
            // The marker call has already appended the point, so size minus one is its index: the
            // first pick records 0 and matches "RefPt_f0".
            refPointHistory.append({true, int(fixedRefPoints.size()) - 1});
        } else if (objectName == model && movingRefPoints.size() < kPairs) {
            addRefPointMarker(false, p);
            refPointHistory.append({false, int(movingRefPoints.size()) - 1});
        }
    }
    int lines = 0;
    // Pairs form by position in the lists, whatever the order of picking between the models. Three
    // arch points and one model point give a single line, "from_to_0". Removing each old line
    // first also clears the one whose point was just undone.
    for (int i = 0; i < kPairs; ++i) {
        if (Axis3D* line = scene->getAxis3D(lineName(i))) scene->removeAxis3D(line, false);
        if (fixedRefPoints.size() > std::size_t(i) && movingRefPoints.size() > std::size_t(i)) {
            scene->addAxis3DFromPoints(fixedRefPoints[std::size_t(i)], movingRefPoints[std::size_t(i)],
                                       QColor(Qt::blue), 1, lineName(i));
            ++lines;
        }
    }
    scene->update();
    const bool pairsComplete = lines == kPairs;
    ui->pbAlignFineRefModel->setEnabled(pairsComplete);
    ui->pbUndoLastPoint->setEnabled(!refPointHistory.isEmpty());
    ui->pbResetPairPoints->setEnabled(!fixedRefPoints.empty() || !movingRefPoints.empty());
    if (pairsComplete) scene->hideMessage();
}

void CmdTADS::addRefPointMarker(bool onFixed, const point& p) {
    std::vector<point>& list = onFixed ? fixedRefPoints : movingRefPoints;
    // Taken before the append, so it is the new point's own index and, plus one, its label.
    const int k = int(list.size());
    scene->addMarker3D(p, kMarkerRadius, QColor(onFixed ? Qt::red : Qt::green), markerName(onFixed, k),
                       QString::number(k + 1), QString(), 1.0f);
    list.push_back(p);
}

// Goes back in picking order across both models: after arch, arch, model it removes "RefPt_m0"
// first, then "RefPt_f1". The newest history entry for a model is also the last point in its list,
// which is why pop_back() drops the right one.
void CmdTADS::onUndoLastPoint() {
    if (!ui || !scene || !wizard || refPointHistory.isEmpty()) return;
    const RefPick last = refPointHistory.takeLast();
    if (Marker3D* marker = scene->getMarker3D(markerName(last.onFixed, last.index)))
        scene->removeMarker3D(marker, true);
    std::vector<point>& list = last.onFixed ? fixedRefPoints : movingRefPoints;
    if (!list.empty()) list.pop_back();
    ui->pbUndoLastPoint->setEnabled(!refPointHistory.isEmpty());
    // Rebuilds the lines and the buttons, adding nothing.
    alignmentPick(point(0, 0, 0), QString());
}

// Serves the reset button and leaving alike. It leaves alignmentError and refPlacement alone, so
// after a reset within the mode the model stays set aside and leaving can still put it back.
void CmdTADS::onResetAligment() {
    if (!ui || !scene) return;
    for (Axis3D* line : scene->getAxes3DContaining(QStringLiteral("from_to_")))
        scene->removeAxis3D(line, true);
    for (Marker3D* marker : scene->getMarkers3DContaining(QStringLiteral("RefPt_")))
        scene->removeMarker3D(marker, true);
    refPointHistory.clear();
    fixedRefPoints.clear();
    movingRefPoints.clear();
    for (QPushButton* b : {ui->pbResetPairPoints, ui->pbUndoLastPoint, ui->pbAlignFineRefModel})
        b->setEnabled(false);
}

float CmdTADS::alignmentRMS() {
    // Set first, so that an early return does not leave an older measurement standing.
    alignmentError = kNotMeasured;
    if (!scene || !wizard) return alignmentError;
    // The arch as it was before its preparation, when the step kept it.
    Object3D* reference = scene->getObject3D(originalArchName());
    if (!reference) reference = scene->getObject3D(wizard->workingArchName());
    // The leading :: selects the free function; without it the name would resolve to this member.
    alignmentError = ::alignmentRMS(reference, scene->getObject3D(additionalModelName()));
    return alignmentError;
}
