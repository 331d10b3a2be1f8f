// The bracket editor of one tooth on the bracket page: opening and closing it, the editor panel's step,
// undo, reset and option slots, and the carry-over of the edited bracket's height to the arch.
#include <QAbstractButton>
#include <QColor>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QStackedWidget>
#include <cmath>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/scBracketEditor.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/bracketplacer.h"
#include "forms/mainwindowform.h"

namespace {

// A reported height change at or below this is no change.
constexpr float kHeightThreshold = 0.01f;

// Makes every jig whose name contains one of the parts and that is in collision visible or hidden.
void showRedJigs(CustomOpenGLScene* scene, std::initializer_list<const char*> parts, bool visible) {
    // Pure red is the mark of a jig in collision; jigs of another colour are left as they are. The
    // parts match as substrings, so "jig_3" covers "jig_31" to "jig_38", one quadrant of the lower
    // arch.
    for (const char* part : parts)
        for (Object3D* jig : scene->getObjects3DContaining(QLatin1String(part)))
            if (jig->getColor() == QColor(Qt::red)) jig->setVisible(visible);
}

}  // namespace

// Opens the editor for the sender's tooth when mode is true and closes it when false; mode is the
// state the click has given the button. The work goes in a fixed order: ask about a transfer bite,
// close the previous editor, create the new one, then lock the rest of the interface.
void CmdBrackets::onEditBracket(bool mode) {
    if (!scene || !ui || !wizard) return;
    QString t;
    const int index = senderIndex(editButtons, &t);
    if (index < 0) return;
    QAbstractButton* const button = editButtons[std::size_t(index)];
    const bool upper = bracketteeth::isUpper(t);

    const QString biteName =
        upper ? QStringLiteral("transfer_bite_upper") : QStringLiteral("transfer_bite_lower");
    if (Object3D* bite = scene->getObject3D(biteName)) {
        if (!confirm(tr("Change bracket orientation?"),
                     tr("Are you sure?\nAll elements build later using this element will be deleted."))) {
            // The click has already flipped the button, so a refusal flips it back: after a click
            // that checked it, mode is true and the button is set to false. Nothing else has
            // changed by then.
            setCheckedQuietly(button, !mode);
            return;
        }
        // The question announces it: a bite with openings at the old place must not stay exportable.
        scene->removeObject3D(bite, false);
        markModified();
    }

    // One tooth is edited at a time, so the other buttons are unchecked, quietly, to keep their
    // slots from running.
    for (QAbstractButton* other : editButtons)
        if (other != button) setCheckedQuietly(other, false);
    // Index 1 shows the editor panel, index 0 the definition page.
    ui->frBrackets->setCurrentIndex(mode ? 1 : 0);
    if (directMode) {
        ui->pbDirectSaveChanges->setEnabled(!mode);
        ui->pbBack->setEnabled(!mode);
    }
    // The previous editor goes before its bracket and tooth pointers are replaced. The panel is
    // not restored here, because both paths below arrange it themselves.
    closeBracketEditor(false);
    editedBracket = scene->getObject3D(QStringLiteral("bracket_") + t);
    editedTooth = scene->getObject3D(QStringLiteral("tooth_") + t);

    if (!mode) {
        // The editor is already gone through the call above, so this one only brings the panel
        // back to both arches.
        closeBracketEditor(true);
        if (mainWindow) mainWindow->setMenuEnabled(true);
        ui->wizardframe->setEnabled(true);
        return;
    }

    // The tabs before the first checked one; no checked tab means no chart (the editor then has no chart
    // height to reset to).
    const auto& tabs = upper ? upperTabs : lowerTabs;
    // The index counts the tabs A to E from 0: with C checked, chart is 2.
    int chart = -1;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] && tabs[i]->isChecked()) {
            chart = int(i);
            break;
        }
    QString reason;
    editor = scBracketEditor::create(editedBracket, editedTooth, isFirstSystem(), chart, scene,
                                     wizard->isBracketTrayScheme(), &reason);
    // The panel page and the direct-mode buttons were switched before the outcome was known;
    // endEditing takes that back and also frees the menus and the workflow bar, which a previous
    // editor may have locked.
    if (!editor) {
        scene->showMessage(tr("The bracket of tooth %1 cannot be edited: %2").arg(t, reason));
        setCheckedQuietly(button, false);
        endEditing();
        return;
    }
    // The tray workflow rebuilds jigs as the editor's; elsewhere a tooth keeps the jig it has, which its
    // transfer bite needs.
    editor->setShowJig(wizard->isBracketTrayScheme() || scene->getObject3D(QStringLiteral("jig_") + t));
    // The two option slots forward a change only while an editor exists, so a new editor has to be
    // given the present state of the check boxes.
    editor->setAdaptToTooth(ui->cbAdaptToSuface->isChecked());
    editor->setShowDistances(ui->cbBracketPosition->isChecked());
    ui->pbResetPosition->setEnabled(editor->hasChartHeight());

    // For an upper tooth groups 0, 7 and 8 (arch, brackets, jigs) are enabled and 1, 9 and 10 are
    // not; for a lower tooth it is the other way round.
    if (treeViewFrame)
        treeViewFrame->enableGroups(upper, !upper, false, false, false, false, false, upper, upper, !upper,
                                    !upper, !directMode, false, false, false, true);
    // The panel keeps red jigs when it hides a jig group, so those of the other arch are hidden here.
    if (upper)
        showRedJigs(scene, {"jig_3", "jig_4"}, false);
    else
        showRedJigs(scene, {"jig_1", "jig_2"}, false);

    // Connected after the set-up calls, so a height reported during them does not reach
    // onBracketChanged. The adjust button stays off until a later report exceeds the threshold.
    connect(editor.get(), &scBracketEditor::heightChanged, this, &CmdBrackets::onBracketChanged);
    ui->pbAdjustBracketsHeigh->setEnabled(false);
    ui->wizardframe->setEnabled(false);
    if (mainWindow) mainWindow->setMenuEnabled(false);
}

// The panel is restored even when no editor is open, which onEditBracket relies on when it closes
// one.
void CmdBrackets::closeBracketEditor(bool restorePanel) {
    if (restorePanel && treeViewFrame) {
        treeViewFrame->enableGroups(true, true, false, false, false, false, false, true, true, true, true,
                                    false, false, false, false, !directMode);
        if (!directMode) {
            treeViewFrame->setGroupOpacity(7, 100, true);
            treeViewFrame->setGroupOpacity(9, 100, true);
        }
    }
    if (!editor) return;
    // Disconnected before the reset, so that the editor's destruction cannot report a height
    // change.
    disconnect(editor.get(), &scBracketEditor::heightChanged, this, &CmdBrackets::onBracketChanged);
    editor.reset();
    if (ui) ui->pbResetPosition->setEnabled(true);
    // Shows the colliding jigs of both arches again; opening the editor hid those of the opposite
    // arch.
    if (scene) showRedJigs(scene, {"jig_"}, true);
}

// Releases the widgets that onEditBracket locked but does not delete the editor; callers with an
// open editor also call closeBracketEditor.
void CmdBrackets::endEditing() {
    for (QAbstractButton* b : editButtons)
        setCheckedQuietly(b, false);
    if (!ui) return;
    ui->frBrackets->setCurrentIndex(0);
    if (directMode) {
        ui->pbDirectSaveChanges->setEnabled(true);
        ui->pbBack->setEnabled(true);
    }
    if (mainWindow) mainWindow->setMenuEnabled(true);
    ui->wizardframe->setEnabled(true);
}

void CmdBrackets::onCloseEditor() {
    endEditing();
    closeBracketEditor(true);
    emit definitionChanged();
    markModified();
}

void CmdBrackets::onUndoMovements() {
    if (!editor) return;
    if (confirm(tr("Undo bracket editing"), tr("Are you sure you want to undo the changes applied aposition "
                                               "and orientation of the bracket?")))
        editor->resetFrame(false);
}

void CmdBrackets::onResetBracket() {
    if (!editor) return;
    if (confirm(tr("Reset bracket positioning"),
                tr("Are you sure you want to reset the bracket position and orientation as in the definition "
                   "table?")))
        editor->resetFrame(true);
}

void CmdBrackets::onToggleAdaptToTooth(bool mode) {
    if (editor) editor->setAdaptToTooth(mode);
    if (!ui) return;
    // Adapting to the tooth fixes torque and rotation.
    for (QPushButton* b : {ui->pbTorqueMinus, ui->pbTorquePlus, ui->pbRotationMinus, ui->pbRotationPlus})
        b->setEnabled(!mode);
}

void CmdBrackets::onToggleBracketDistances(bool mode) {
    if (editor) editor->setShowDistances(mode);
}

void CmdBrackets::onMoveBracket() {
    if (!editor || !ui) return;
    const float linear = float(ui->dsbLinearStep->value());
    // The spin box gives degrees and the editor takes radians: 5 becomes about 0.087.
    const float angular = float(ui->dsbAngularStep->value() * M_PI / 180.0);
    // The position in this array is the kind passed to stepMove, so the order must not change: 0
    // to 3 are shifts and use the linear step, 4 to 9 are turns and use the angular one.
    // pbTipMinus, for example, is kind 4.
    QPushButton* const buttons[10] = {
        ui->pbDistal,  ui->pbMesial,      ui->pbIncisal,    ui->pbMarginal,      ui->pbTipMinus,
        ui->pbTipPlus, ui->pbTorqueMinus, ui->pbTorquePlus, ui->pbRotationMinus, ui->pbRotationPlus};
    QObject* const from = sender();
    for (int kind = 0; kind < 10; ++kind)
        if (buttons[kind] == from) {
            editor->stepMove(kind, kind < 4 ? linear : angular);
            return;
        }
    emit definitionChanged();
    markModified();
}

void CmdBrackets::onBracketChanged(float h, float delta) {
    // The values are kept in the command because onChangeBracketsHeight uses them after the editor
    // has been deleted.
    editedHeight = h;
    editedHeightDelta = delta;
    if (editor) editedToothId = editor->getToothId();
    // The sign does not matter: a delta of -0.3 counts as a change, one of 0.005 does not, and the
    // button is then disabled again.
    const bool changed = std::fabs(delta) > kHeightThreshold;
    if (ui) ui->pbAdjustBracketsHeigh->setEnabled(changed);
    if (scene)
        scene->showCommandTip(
            changed ? tr("Usage tip: Use \"Adjust brackets height\" to update the height of all "
                         "brackets.")
                    : QString());
    emit definitionChanged();
    markModified();
}

void CmdBrackets::onChangeBracketsHeight() {
    if (!confirm(tr("Bracket height variation"), tr("The height of the modified bracket has been "
                                                    "changed.\nDo you want to adjust the height of all "
                                                    "other brackets?")))
        return;
    // Closing deletes the editor but leaves the stored height, delta and tooth id, which the steps
    // below need.
    onCloseEditor();
    if (!scene || !wizard) return;
    BracketPlacer placer(scene, isFirstSystem(), wizard->isBracketTrayScheme());
    const bool upper = bracketteeth::isUpper(editedToothId);
    // The arch's chart is switched only if it already has one. A negative class keeps the stored
    // chart, and the table is refreshed either way.
    if (scene->getMarker3D(bracketmarkers::tableMarkerName(upper))) {
        const int chart = placer.sizeClassForHeight(editedToothId, editedHeight);
        if (chart >= 0) bracketmarkers::storeChart(scene, upper, chart);
        refreshHeightTable(upper);
    }
    placer.changeBracketHeight(upper, editedHeightDelta, editedToothId);
    editedHeight = 0;
    editedToothId.clear();
    // Stays disabled until a new height report exceeds the threshold.
    if (ui) ui->pbAdjustBracketsHeigh->setEnabled(false);
}
