// The TAD axes and the common insertion direction: one axis per defined TAD along its screw (grey, or
// green when selected), and the red common axis, the average of the selected axes or the model's
// vertical. The configuration lives in the scene; the page's controls are derived from it.
#include <easylogging++.h>

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QRadioButton>
#include <QSignalBlocker>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "forms/mainwindowform.h"

namespace {

using meshkernel::point;

// Keeps the selection of TADs for the common insertion direction in the axes themselves: a green
// axis is selected, a grey one is not. The slots recolour axes or switch the radio buttons, then
// updateCommonAxis() rebuilds the red axis from those colours and the chosen radio button.
// refreshAxisControls() goes the other way and sets the controls from the scene. User changes
// first pass confirmStructureChange(), because they discard the results of the last step.
const QColor kGrey(100, 100, 100);
const QString kAverageAxis = QStringLiteral("tads_axis");
const QString kModelAxis = QStringLiteral("model_axis");

QString axisName(int index) {
    return QStringLiteral("tad_axis_%1").arg(index);
}

// The colour is the sole record of the selection and is compared exactly, so drawing a selected
// axis in another shade would take it out of the common direction.
bool isGreen(const Axis3D* axis) {
    return axis->getColor() == QColor(Qt::green);
}

void removeAxisNamed(CustomOpenGLScene* scene, const QString& name) {
    if (Axis3D* axis = scene->getAxis3D(name)) scene->removeAxis3D(axis, false);
}

// For setting a control from code: blocked signals keep the matching slot from running, which
// would otherwise ask its question or clean the last step.
void setCheckedQuietly(QAbstractButton* button, bool checked) {
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

}  // namespace

// The position in the list is the TAD index, so cbTADSaxis1 stands for TAD 0.
// refreshAxisControls() indexes it up to kPositions, so the list needs that many boxes in this
// order.
QList<QCheckBox*> CmdTADS::axisBoxes() const {
    if (!ui) return {};
    return {ui->cbTADSaxis1, ui->cbTADSaxis2, ui->cbTADSaxis3,
            ui->cbTADSaxis4, ui->cbTADSaxis5, ui->cbTADSaxis6};
}

// Asks nothing while the last step is not completed, as there are no results to lose.
bool CmdTADS::confirmStructureChange(const QString& text) {
    if (!wizard || !wizard->isLastStepCompleted()) return true;
    return confirm(text, tr("The already defined structure will be deleted and willhave to be rebuilt going "
                            "back to the last step.\nAre you sure you want to proceed ?"));
}

// A newly built axis is grey, so the call that builds it returns false. Rebuilding thus forgets
// the selection; renewTadAxis() is the way to keep it. With show false, recreate has no effect and
// an existing axis is just hidden.
bool CmdTADS::showTadAxis(int index, bool show, bool recreate) {
    if (!scene) return false;
    Axis3D* axis = scene->getAxis3D(axisName(index));
    if (axis && show && recreate) {
        scene->removeAxis3D(axis, false);
        axis = nullptr;
    }
    if (show && !axis) {
        Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(index));
        if (screw && screw->mesh) {
            // The axis follows the y direction of the screw's frame, 10 behind the origin and 20
            // ahead: for an origin at zero and a unit y it runs from -10 to 20.
            const point o = screw->mesh->frame_origin, y = screw->mesh->frame_axis_y;
            if (Axis3D* made =
                    scene->addAxis3DFromPoints(o - 10.0f * y, o + 20.0f * y, kGrey, 2, axisName(index)))
                made->setSeeThrough(true);
            // Even a grey axis matters here, since the average axis is centred on the screws of
            // all TADs that have an axis.
            updateCommonAxis();
        }
        return false;
    }
    if (!axis) return false;
    axis->setVisible(show);
    return isGreen(axis);
}

void CmdTADS::renewTadAxis(int index) {
    if (!scene) return;
    const Axis3D* old = scene->getAxis3D(axisName(index));
    // Read before the rebuild, which deletes the object that old points to.
    const bool selected = old && isGreen(old);
    showTadAxis(index, true, true);
    Axis3D* renewed = scene->getAxis3D(axisName(index));
    if (!selected || !renewed) return;
    renewed->setColor(QColor(Qt::green));
    // The rebuild already updated the common axis, but while this one was still grey; a second
    // pass brings its direction back into the average.
    updateCommonAxis();
}

// Both axes are removed before one is built, so at most one exists afterwards, and which one it is
// tells the other methods the chosen mode.
void CmdTADS::updateCommonAxis() {
    if (!scene || !ui || !wizard) return;
    removeAxisNamed(scene, kAverageAxis);
    removeAxisNamed(scene, kModelAxis);
    if (ui->rbUseAverageInsertDirection->isChecked()) {
        point U(0, 0, 0), C(0, 0, 0);
        int green = 0, tads = 0;
        for (int i = 0; i < kPositions; ++i) {
            const Axis3D* axis = scene->getAxis3D(axisName(i));
            const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(i));
            if (!axis || !screw || !screw->mesh) continue;
            if (isGreen(axis)) {
                U += axis->getDirection();
                ++green;
            }
            // The centre takes every TAD with an axis and a screw, the direction just the green
            // ones: with four TADs and two green, the axis passes through the mean of all four
            // origins.
            C += screw->mesh->frame_origin;
            ++tads;
        }
        // One selected axis is not an average, and opposite directions can cancel to a zero sum
        // that must not be divided by. Directions (1, 0, 0) and (0, 1, 0) sum to (1, 1, 0) and
        // give u of about (0.71, 0.71, 0).
        if (green >= 2 && tads >= 2 && meshkernel::len(U) > 0.0f) {
            const point u = U / meshkernel::len(U), c = C / float(tads);
            if (Axis3D* made = scene->addAxis3DFromPoints(c - 10.0f * u, c + 10.0f * u, QColor(Qt::red), 3,
                                                          kAverageAxis))
                made->setSeeThrough(true);
        }
    } else if (Object3D* arch = scene->getObject3D(wizard->workingArchName()); arch && arch->mesh) {
        const point b = arch->mesh->barycenter();
        const float s = wizard->isUpperArchScheme() ? 1.0f : -1.0f;
        // Until the next step is completed L is 0 and both end points fall on the barycentre.
        // Afterwards the axis runs from 10 below to 10 above it for an upper arch, and the other
        // way round for a lower one.
        const float L = wizard->isNextStepCompleted() ? 10.0f : 0.0f;
        const point half(0, s * L, 0);
        if (Axis3D* made = scene->addAxis3DFromPoints(b - half, b + half, QColor(Qt::red), 3, kModelAxis))
            made->setSeeThrough(true);
    } else {
        LOG(WARNING) << "TADs: no working arch for the model insertion direction";
    }
    scene->update();
}

void CmdTADS::setTadAxisInCommon(int index, bool on) {
    if (!scene || !wizard) return;
    Axis3D* axis = scene->getAxis3D(axisName(index));
    if (!axis) return;
    // The colour must change before updateCommonAxis(), which reads the selection from it.
    axis->setColor(on ? QColor(Qt::green) : kGrey);
    updateCommonAxis();
    wizard->cleanLastSteps(1);
}

// Leaves the common axis alone; onDetectTad() calls refreshAxisControls() next, which removes it
// when no selected TAD remains.
void CmdTADS::removeTadAxis(int index) {
    if (scene) removeAxisNamed(scene, axisName(index));
}

void CmdTADS::refreshAxisControls() {
    if (!scene || !ui) return;
    // Read before the loop, because showTadAxis() may build a missing axis there and with it a
    // common one.
    const bool common = scene->getAxis3D(kAverageAxis) || scene->getAxis3D(kModelAxis);
    const QList<QCheckBox*> boxes = axisBoxes();
    bool any = false;
    for (int i = 0; i < kPositions; ++i) {
        const bool defined = hasScrew(i);
        // A selection without a common axis is cleared. This includes a single green axis in
        // average mode, for which no common axis is built.
        if (!common && defined)
            if (Axis3D* axis = scene->getAxis3D(axisName(i))) axis->setColor(kGrey);
        // Also does the showing: for a defined TAD the call makes its axis visible or builds it,
        // while an undefined one is skipped by the short circuit.
        const bool checked = defined && showTadAxis(i, true, false);
        boxes[i]->setEnabled(defined);
        setCheckedQuietly(boxes[i], checked);
        any = any || checked;
    }
    if (any) {
        // Each radio button exactly as the scene says: the page may still show another project's choice.
        if (Axis3D* average = scene->getAxis3D(kAverageAxis)) {
            setCheckedQuietly(ui->rbUseAverageInsertDirection, true);
            setCheckedQuietly(ui->rbUseModelInsertDirection, false);
            average->setVisible(true);
        }
        if (Axis3D* model = scene->getAxis3D(kModelAxis)) {
            setCheckedQuietly(ui->rbUseModelInsertDirection, true);
            setCheckedQuietly(ui->rbUseAverageInsertDirection, false);
            model->setVisible(true);
        }
    } else {
        removeAxisNamed(scene, kAverageAxis);
        removeAxisNamed(scene, kModelAxis);
    }
    setCheckedQuietly(ui->cbTadsAxis, any);
    ui->frTadsAxis->setVisible(any);
}

// The scene check comes before the defaults: an existing common axis keeps its radio button,
// otherwise the model direction is preselected.
void CmdTADS::onShowEditAxis(bool mode) {
    if (!scene || !ui || !wizard) return;
    if (wizard->isLastStepCompleted()) {
        if (!confirmStructureChange(tr("Change insert direction configuration?"))) {
            setCheckedQuietly(ui->cbTadsAxis, !mode);
            return;
        }
        wizard->cleanLastSteps(1);
    }
    ui->frTadsAxis->setVisible(mode);
    if (mode) {
        if (!scene->getAxis3D(kAverageAxis) && !scene->getAxis3D(kModelAxis)) {
            setCheckedQuietly(ui->rbUseAverageInsertDirection, false);
            setCheckedQuietly(ui->rbUseModelInsertDirection, true);
        }
        updateCommonAxis();
        if (ui->rbUseModelInsertDirection->isChecked() && !wizard->isNextStepCompleted())
            scene->showMessage(tr("The model insert direction will be\ndefined at the end of next step"));
        return;
    }
    // With their signals: each selected axis turns grey through its own slot.
    for (QCheckBox* box : axisBoxes())
        box->setChecked(false);
    // Must follow the loop, since each box that was checked runs updateCommonAxis() through its
    // slot and may build a common axis again.
    removeAxisNamed(scene, kAverageAxis);
    removeAxisNamed(scene, kModelAxis);
    scene->update();
}

void CmdTADS::onToggleTadAxis(bool mode) {
    if (!ui) return;
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!confirmStructureChange(tr("Change insert direction configuration?"))) {
        if (box) setCheckedQuietly(box, !mode);
        return;
    }
    // The third box gives index 2. A call without a box as sender finds -1 and falls back to TAD
    // 0.
    const int sent = axisBoxes().indexOf(box);
    setTadAxisInCommon(sent < 0 ? 0 : sent, mode);
}

void CmdTADS::onChangeInsertDirection(bool mode) {
    Q_UNUSED(mode);
    if (!scene || !ui || !wizard) return;
    auto* sent = qobject_cast<QAbstractButton*>(sender());
    QRadioButton* average = ui->rbUseAverageInsertDirection;
    QRadioButton* model = ui->rbUseModelInsertDirection;
    // One of the two always stays selected.
    if (!average->isChecked() && !model->isChecked()) {
        if (sent) setCheckedQuietly(sent, true);
        return;
    }
    if (!confirmStructureChange(tr("Change insert direction configuration?"))) {
        // The scene still holds the previous common axis at this point, so the buttons can be set
        // back from it.
        setCheckedQuietly(average, scene->getAxis3D(kAverageAxis) != nullptr);
        setCheckedQuietly(model, scene->getAxis3D(kModelAxis) != nullptr);
        return;
    }
    // Whatever the buttons showed, exactly one ends up checked: the average if it sent the signal,
    // otherwise the model. This has to precede updateCommonAxis(), which reads the average button
    // to choose the axis.
    setCheckedQuietly(average, sent == average);
    setCheckedQuietly(model, sent != average);
    wizard->cleanLastSteps(1);
    updateCommonAxis();
    if (model->isChecked() && !wizard->isNextStepCompleted())
        scene->showMessage(tr("The model insert direction will be\ndefined at the end of next step"));
}
