// The tubes on the built framework: switched on and off, placed by one pick on the framework's vestibular
// side (a second press of the pick button cancels), moved with handles and removed.
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/wizard.h"
#include "MeshKernel/filter.h"
#include "builders/tubemesh.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

namespace {

// The scene elements are looked up by these names, so a side has a tube exactly when its name is
// found. No separate flag is kept.
const QString kTubeLeft = QStringLiteral("tube_left");
const QString kTubeRight = QStringLiteral("tube_right");
const QColor kTubeColour(29, 175, 214);
// The tubes fade while a position is picked, so that the framework under them can be hit.
constexpr float kPickingOpacity = 0.2f;

// Blocking the signals matters for the two edit buttons: their toggled signal runs onEditTube,
// which would end or start a move. Each blocker lives for one pass of the loop, so the button
// signals again afterwards.
void uncheckQuietly(std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* button : buttons) {
        const QSignalBlocker block(button);
        button->setChecked(false);
    }
}

}  // namespace

// The connections are returned, not stored here, so the caller must keep them to be able to cut
// them. The edit buttons use toggled, so setChecked() from code also reaches onEditTube; the pick
// button uses clicked, which setChecked() does not emit.
QList<QMetaObject::Connection> CmdMakeOrthoFrame::connectTubeControls() {
    using Self = CmdMakeOrthoFrame;
    QList<QMetaObject::Connection> c;
    c << connect(tubesCheck, &QCheckBox::toggled, this, &Self::onToggleTubes)
      << connect(pickTubeButton, &QPushButton::clicked, this, &Self::onPickTubePosition)
      << connect(removeTubesButton, &QPushButton::clicked, this, &Self::onRemoveTubes)
      << connect(editLeftTubeButton, &QPushButton::toggled, this, &Self::onEditTube)
      << connect(editRightTubeButton, &QPushButton::toggled, this, &Self::onEditTube)
      << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this, &Self::onPointPickedOnMesh);
    return c;
}

// Catalogue tubes placed on the support page come here with their seats on.
void CmdMakeOrthoFrame::showTubeControls() {
    toolTabs->setTabEnabled(toolTabIndex.value(QStringLiteral("Tavro tubes")), true);
    const bool tubes = scene->getObject3D(kTubeLeft) || scene->getObject3D(kTubeRight);
    {
        // onToggleTubes is called by hand below. With signals on, a changed check state would run
        // it twice and an unchanged one not at all.
        const QSignalBlocker block(tubesCheck);
        tubesCheck->setChecked(tubes);
    }
    tubePickingClosed = true;
    tubesCheck->setEnabled(true);
    onToggleTubes(tubes);
}

// Ends a running move and keeps its result. The tube is taken from the transformer, so its
// geometry must be committed before the reset. Without a running move nothing happens, so callers
// need not check first.
void CmdMakeOrthoFrame::endTubeMove() {
    if (!tubeTransformer) return;
    if (Object3D* tube = tubeTransformer->getTarget()) tube->commitGeometry(false);
    tubeTransformer.reset();
}

void CmdMakeOrthoFrame::stopTubeActions() {
    if (!scene) return;
    // onPickTubePosition is a toggle: while a pick is open this call cancels it, and the condition
    // keeps it from opening one.
    if (!tubePickingClosed) onPickTubePosition();
    // The lock is tested as well, because a move can already be committed while the page is still
    // locked. The buttons are unchecked without signals, and onEditTube(false) then ends the move
    // and unlocks in one place.
    if (tubeTransformer || tubeMoveLocked) {
        uncheckQuietly({editLeftTubeButton, editRightTubeButton});
        onEditTube(false);
    }
}

// Switching off only hides the tubes; they stay in the scene and come back with the next switch
// on.
void CmdMakeOrthoFrame::onToggleTubes(bool mode) {
    pickTubeButton->setEnabled(mode);
    editLeftTubeButton->setEnabled(mode && scene->getObject3D(kTubeLeft));
    editRightTubeButton->setEnabled(mode && scene->getObject3D(kTubeRight));
    uncheckQuietly({editLeftTubeButton, editRightTubeButton});
    // Read from the two edit buttons, which therefore have to be set first. With only a left tube
    // and the mode on, left edit and remove are enabled and right edit is not.
    removeTubesButton->setEnabled(mode &&
                                  (editLeftTubeButton->isEnabled() || editRightTubeButton->isEnabled()));
    endTubeMove();
    uncheckQuietly({editLeftTubeButton, editRightTubeButton});
    for (const QString& name : {kTubeLeft, kTubeRight})
        if (Object3D* tube = scene->getObject3D(name)) tube->setVisible(mode);
    scene->update();
}

// Locks the page around a pick and opens it again. On opening, an edit button comes back only if
// its tube exists, so the call after a placement must follow the adding of the new tube.
void CmdMakeOrthoFrame::lockForTubePicking(bool locked) {
    if (!ui || !scene) return;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frCommands_FrameWork, ui->frParameters_FrameWork,
                                                      ui->frRingChoice_FrameWork})
        w->setEnabled(!locked);
    editLeftTubeButton->setEnabled(!locked && scene->getObject3D(kTubeLeft));
    editRightTubeButton->setEnabled(!locked && scene->getObject3D(kTubeRight));
    removeTubesButton->setEnabled(!locked &&
                                  (editLeftTubeButton->isEnabled() || editRightTubeButton->isEnabled()));
    holdNavigation(locked);
}

void CmdMakeOrthoFrame::cancelPick() {
    stopTubeActions();
}

void CmdMakeOrthoFrame::onPickTubePosition() {
    if (!scene) return;
    // A move and a pick exclude each other: the moved tube is committed where it stands before the
    // pick starts.
    endTubeMove();
    uncheckQuietly({editLeftTubeButton, editRightTubeButton});
    // The scene's own pick mode decides the direction. On the first press it is off, so cancel is
    // false: both pick modes go on and the tubes fade to 0.2. On the second press it is on, and
    // the same lines turn everything back, with the tubes at 1.0.
    const bool cancel = scene->isPickPointMode();
    if (cancel)
        scene->hideMessage();
    else
        scene->showMessage(
            tr("Please select a point on the vestibular side of the framework\nwhere place the tube"), true);
    scene->setPickObjectMode(!cancel);
    scene->setPickPointMode(!cancel);
    tubePickingClosed = cancel;
    lockForTubePicking(!cancel);
    for (const QString& name : {kTubeLeft, kTubeRight})
        if (Object3D* tube = scene->getObject3D(name)) tube->setAlpha(cancel ? 1.0f : kPickingOpacity);
    scene->update();
}

// Handles a pick while tube picking is open. Each early return leaves the pick mode on, so a miss
// or an unsuitable point lets the user simply pick again.
void CmdMakeOrthoFrame::onPointPickedOnMesh(point p, int faceid, QString obj_name) {
    Q_UNUSED(faceid);
    if (tubePickingClosed || !scene || !wizard || !obj_name.contains(QLatin1String("frameWork"))) return;
    // The sculpted framework wins over the built one, as in the export, so that the tube sits on
    // the surface that is written out.
    Object3D* framework = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (!framework) framework = scene->getObject3D(QStringLiteral("frameWork"));
    if (!framework || !framework->mesh) return;
    point n(0, 0, 0);
    if (!framework->getAverageNormal(p, n, -1.0f)) return;
    // The surface must face away from the arch's middle plane.
    const bool vestibular = p[0] > 0.0f ? n[0] >= 0.0f : n[0] <= 0.0f;
    // At x = 12 a normal with x = -0.4 points back to the middle and is refused; at x = -12 the
    // same normal points outwards and passes.
    if (!vestibular) return;

    // The side follows from the sign of x: negative is right, and exactly 0 counts as left.
    const bool right = p[0] < 0.0f;
    // Filled in by makeTubeMesh and used below to replace and add the tube.
    QString name;
    std::unique_ptr<meshkernel::Mesh> mesh =
        tubemesh::makeTubeMesh(wizard->isUpperArchScheme(), right, true, point(), point(), 0.0f, name);
    if (!mesh) return;
    // Picking closes only now that a mesh exists; a failed build leaves it open.
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    tubePickingClosed = true;
    for (const QString& tubeName : {kTubeLeft, kTubeRight})
        if (Object3D* tube = scene->getObject3D(tubeName)) tube->setAlpha(1.0f);
    const point dir(right ? -1.0f : 1.0f, 0.0f, 0.0f);
    // A zero normal is passed on as it is, since it has no length to divide by.
    if (meshkernel::len(n) > 0.0f) n = meshkernel::normalized(n);
    meshkernel::apply_xform(mesh.get(), tubemesh::placeTube(*framework, p, dir, n), true, true);
    // A new pick replaces the tube of its own side. The old one must go first, because the scene
    // hands back an existing element of the same name.
    scene->removeObject3DNamed(name, false);
    scene->addObject3D(mesh.release(), name, false, false)->setColor(kTubeColour);

    scene->hideMessage();
    scene->update();
    lockForTubePicking(false);
    emit definitionChanged();
    markModified();
}

// Serves both edit buttons and the direct call from stopTubeActions. Moving from left to right
// runs as follows: right is toggled on, left is unchecked without a signal, the left tube is
// committed because it is no longer the target, and a new transformer starts on the right one.
void CmdMakeOrthoFrame::onEditTube(bool mode) {
    if (!ui || !scene) return;
    if (treeViewFrame) treeViewFrame->setAnnotationsEnabled(!mode);
    // Changing sides arrives as a second true, so the flag makes sure that navigation is held once
    // and released once.
    if (mode != tubeMoveLocked) {
        holdNavigation(mode);
        tubeMoveLocked = mode;
        if (!mode && wizard) wizard->updateBar();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frRingChoice_FrameWork, ui->frParameters_FrameWork,
                                                      ui->cbExportArches, ui->cbExportArchesSupports,
                                                      ui->pbExportFrameWork, ui->pbRebuildFrameWork,
                                                      tubesCheck, pickTubeButton, removeTubesButton})
        w->setEnabled(!mode);
    setToolTabsEnabled(QStringLiteral("Tavro tubes"), mode);
    const bool fromLeft = sender() == editLeftTubeButton;
    Object3D* tube = scene->getObject3D(fromLeft ? kTubeLeft : kTubeRight);
    uncheckQuietly({fromLeft ? editRightTubeButton : editLeftTubeButton});
    // With the mode off the move ends whichever side was worked out above, so a call without a
    // button as sender works too.
    if (tubeTransformer && (tubeTransformer->getTarget() != tube || !mode)) endTubeMove();
    if (!mode || !tube || tubeTransformer) return;
    tubeTransformer = std::make_unique<ObjectTransformer>(tube, nullptr, scene, true);
    tubeTransformer->createHandlers();
    emit definitionChanged();
    markModified();
}

// Removing drops a running move without keeping it: the tube goes anyway.
void CmdMakeOrthoFrame::onRemoveTubes() {
    if ((tubeTransformer || scene->getObject3D(kTubeLeft) || scene->getObject3D(kTubeRight)) &&
        !confirm(tr("Remove the tubes"), tr("Are you sure you want to delete the defined tubes?")))
        return;
    // Goes before the tubes, since it was made on one of them.
    tubeTransformer.reset();
    for (const QString& name : {kTubeLeft, kTubeRight})
        scene->removeObject3DNamed(name, false);
    // With their signals, so that a running move closes through its slot.
    editLeftTubeButton->setChecked(false);
    // By now there is neither a transformer nor a tube, so onEditTube(false) has only the page to
    // unlock.
    editRightTubeButton->setChecked(false);
    scene->update();
    for (QPushButton* button : {editLeftTubeButton, editRightTubeButton})
        button->setEnabled(false);
    uncheckQuietly({editLeftTubeButton, editRightTubeButton});
    // onEditTube(false) has enabled this button again, so disabling it has to come last.
    removeTubesButton->setEnabled(false);
    emit definitionChanged();
    markModified();
}
