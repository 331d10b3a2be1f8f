// The view modes and arch switch of the internal shapes, the arch models beside them and the tubes of a
// refinement.
#include <easylogging++.h>

#include <QCheckBox>
#include <QColor>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DTools/Tools3d.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "forms/mainwindowform.h"

namespace {

const QString kWexa = QStringLiteral("wexa");

}  // namespace

// Only picks the edited object and sets up the display; editedObject may end up null. The
// per-vertex arrays are not touched, so a caller that switches to another shape must refill them
// with initEditBuffers() afterwards, as onChangeArch() does.
void CmdLocalChanges::updateViewMode() {
    // A refinement keeps the object it was started on; going further would replace it with an
    // internal shape or "wexa".
    if (!scene || !ui || startedExternally) return;
    if (editMode == 1) {
        editedObject = scene->getObject3D(upperArchActive ? QStringLiteral("upper_internal")
                                                          : QStringLiteral("lower_internal"));
        if (editedObject) {
            editedObject->setAlpha(1.0f);
            editedObject->setVisible(true);
        } else {
            scene->showMessage(upperArchActive ? tr("The upper internal shape is missing: build it first.")
                                               : tr("The lower internal shape is missing: build it first."),
                               true);
        }
        if (treeViewFrame) {
            treeViewFrame->enableGroups(upperArchActive, lowerArchActive, false, false, false, false, false,
                                        false, false, false, false, false, false, false, false, true);
            // With the upper arch active the groups get 100 and 0, with the lower one 0 and 100,
            // so only the arch belonging to the edited shape shows.
            treeViewFrame->setGroupOpacity(UpperArchGroup, upperArchActive ? 100 : 0, true);
            treeViewFrame->setGroupOpacity(LowerArchGroup, lowerArchActive ? 100 : 0, true);
        }
        if (tools3D) tools3D->workingView(upperArchActive);
        scene->update(QRectF());
        return;
    }
    editedObject = scene->getObject3D(kWexa);
    if (!editedObject) scene->showMessage(tr("The Wexa model is missing: build it first."), true);
    if (treeViewFrame) {
        // The preview shows opaque arches with the framework group at 50. The other branch
        // reverses the emphasis: arches at 50 around a fully opaque model.
        if (ui->cbShowWexaPreviewMode->isChecked()) {
            treeViewFrame->setFrameWorkObjectName(kWexa);
            treeViewFrame->enableGroups(true, true, false, true, false, false, false, false, false, false,
                                        false, false, false, false, false, true);
            treeViewFrame->setSnapMode(0, true);
            treeViewFrame->setSnapMode(1, true);
            treeViewFrame->setSnapMode(3, false);
            treeViewFrame->setGroupOpacity(UpperArchGroup, 100, true);
            treeViewFrame->setGroupOpacity(LowerArchGroup, 100, true);
            treeViewFrame->setGroupOpacity(FrameWorkGroup, 50, true);
        } else {
            treeViewFrame->enableGroups(true, true, false, false, false, false, false, false, false, false,
                                        false, false, false, false, false, true);
            // Switches off families 0 and 1, which the preview turns on, so that returning from it
            // leaves no snapping behind.
            for (int family : {0, 1, 3})
                treeViewFrame->setSnapMode(family, false);
            treeViewFrame->setGroupOpacity(UpperArchGroup, 50, true);
            treeViewFrame->setGroupOpacity(LowerArchGroup, 50, true);
            if (editedObject) editedObject->setAlpha(1.0f);
        }
    }
    if (editedObject) editedObject->setVisible(true);
    if (tools3D) {
        tools3D->frontView();
        tools3D->fitView();
    }
    scene->update(QRectF());
}

void CmdLocalChanges::onChangeViewMode(bool) {
    updateViewMode();
}

// Swaps the edited shape in a fixed order: release what belongs to the old one, set the flags,
// look up the new object, then fill the buffers from it.
void CmdLocalChanges::onChangeArch(bool) {
    if (!ui || startedExternally || editMode != 1) return;
    const bool upper = ui->pbUpperActiveArch->isChecked();
    const bool lower = ui->pbLowerActiveArch->isChecked();
    // Nothing to do while the active arch's button is still checked. If both buttons report one
    // click, the later call finds flags and buttons in agreement and stops here, so the buffers
    // are not rebuilt twice.
    if ((upperArchActive && upper) || (lowerArchActive && lower)) return;
    // Must come before updateViewMode(), which overwrites editedObject and with it the pointer to
    // the old shape.
    if (editedObject) editedObject->clearMeshAdjacency();
    clearEditBuffers();
    upperArchActive = upper;
    lowerArchActive = lower;
    updateViewMode();
    // Frozen areas belong to a refinement: after a switch every vertex of the shape may move.
    initEditBuffers();
    ui->pbUndoLocalChange->setEnabled(false);
    ui->pbRedoLocalChange->setEnabled(false);
    if (localUndoStack) localUndoStack->setObject(editedObject);
    // initEditBuffers() does nothing without an object, so the mesh and tree pointers would still
    // refer to the previous shape.
    if (!editedObject) {
        editedMesh = nullptr;
        vertexTree = nullptr;
    }
    enableTools(editedObject != nullptr);
}

void CmdLocalChanges::onShowArchesModels(bool show) {
    if (!scene) return;
    const QString active = upperArchActive ? QStringLiteral("upperArch") : QStringLiteral("lowerArch");
    const QString other = upperArchActive ? QStringLiteral("lowerArch") : QStringLiteral("upperArch");
    // The inactive arch is hidden whatever show says: with the upper arch active and show true,
    // the pairs are upperArch/true and lowerArch/false.
    for (const auto& [name, visible] : {std::pair{active, show}, std::pair{other, false}})
        if (Object3D* arch = scene->getObject3D(name)) {
            arch->setAlpha(1.0f);
            arch->setColor(QColor(Qt::green));
            arch->setVisible(visible);
        }
    scene->update(QRectF());
}

// ---------------------------------------------------------------- tubes

void CmdLocalChanges::onEditTube(bool on) {
    if (!scene || !ui) return;
    // The brush and undo frames are locked while a tube is being moved and come back when the
    // button is released.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frLocalCommands, ui->frLocalChangesParams,
                                                      ui->frLocalUndoRedo, ui->frLocalChanges})
        w->setEnabled(!on);
    // sender() is null when the slot is called directly rather than by a signal; such a call works
    // on "tube_right".
    const bool left = sender() == ui->pbTubeLeft_LocalChanges;
    const QString requested = left ? QStringLiteral("tube_left") : QStringLiteral("tube_right");
    QPushButton* other = left ? ui->pbTubeRight_LocalChanges : ui->pbTubeLeft_LocalChanges;
    {
        // Without the blocker, unchecking the other button could re-enter this slot with on false
        // and unlock the frames just disabled.
        const QSignalBlocker block(other);
        other->setChecked(false);
    }
    // Going from left to right commits "tube_left" here. That also nulls tubeTransformer, which
    // the test below needs before it creates one for "tube_right".
    if (tubeTransformer && (tubeName != requested || !on)) commitTube();
    Object3D* tube = scene->getObject3D(requested);
    if (tube && on && !tubeTransformer) {
        tubeName = requested;
        // The first vertex serves as the mark by which commitTube() recognises a move.
        tubeStart = tube->mesh && !tube->mesh->vertices.empty() ? tube->mesh->vertices.front()
                                                                : meshkernel::point(0, 0, 0);
        tubeTransformer = new ObjectTransformer(tube, nullptr, scene, false);
        tubeTransformer->createHandlers();
    }
    scene->update(QRectF());
}

// Ends the move of the current tube and keeps its new position; does nothing when no tube is being
// moved.
void CmdLocalChanges::commitTube() {
    if (!tubeTransformer) return;
    if (Object3D* tube = scene ? scene->getObject3D(tubeName) : nullptr) {
        tube->commitGeometry(false);
        // Compared after the commit, on the mesh's own vertices: a first vertex going from (1, 0,
        // 0) to (1, 0, 2) sets tubesMoved. The flag is only raised here, so a later tube left in
        // place does not reset it.
        if (tube->mesh && !tube->mesh->vertices.empty() && tube->mesh->vertices.front() != tubeStart)
            tubesMoved = true;
    }
    // The transformer is owned by this command and deleted even when the tube is no longer in the
    // scene.
    delete tubeTransformer;
    tubeTransformer = nullptr;
    tubeName.clear();
}

// Commits a pending move rather than discarding it, then returns the buttons and frames to their
// idle state.
void CmdLocalChanges::dropTube() {
    commitTube();
    if (!ui) return;
    for (QPushButton* b : {ui->pbTubeLeft_LocalChanges, ui->pbTubeRight_LocalChanges}) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    // Needed because the blocked buttons send no signal, so onEditTube() does not unlock the
    // frames.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frLocalCommands, ui->frLocalChangesParams,
                                                      ui->frLocalUndoRedo, ui->frLocalChanges})
        w->setEnabled(true);
}
