// The tubes of the support bars page: the type, the placement by one pick on a band, the moves with
// handles, the removal and the generic tubes' sizes with their rebuild in place.
#include <QCheckBox>
#include <QColor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/wizard.h"
#include "MeshKernel/filter.h"
#include "builders/tubemesh.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

namespace {

// Tubes are found by these scene names; no pointer to one is kept here. The generic part is a
// substring of both generic names and of neither catalogue name: "tubeg_left" contains "tubeg_",
// "tube_left" does not.
const QString kTubeLeft = QStringLiteral("tube_left");
const QString kTubeRight = QStringLiteral("tube_right");
const QString kGenericLeft = QStringLiteral("tubeg_left");
const QString kGenericRight = QStringLiteral("tubeg_right");
const QString kGenericPart = QStringLiteral("tubeg_");
const QColor kTubeColour(29, 175, 214);

// The default hole side when a tube is first holed.
constexpr float kDefaultHole = 0.8f;
// The hole runs this much longer than the tube before the cutter's own overhang.
constexpr float kHoleOverLength = 0.35f;
// A generic tube picked on an inward-facing surface stands this much further off it.
constexpr float kInwardExtraOffset = 1.5f;

void showAll(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

void enableAll(std::initializer_list<QWidget*> widgets, bool on) {
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

// Signals are blocked because a toggled signal would run onEditTube, which starts or ends a move.
void uncheckMoveButtons(Ui_MainWindow& ui) {
    for (QPushButton* button : {ui.pbMoveTubeLeft_supports, ui.pbMoveTubeRight_supports}) {
        const QSignalBlocker block(button);
        button->setChecked(false);
    }
}

// Shows a value without running the size handlers. The box may clamp or round what it shows; since
// valueChanged is blocked, that altered number never gets back to the Wizard.
void showQuietly(QDoubleSpinBox* box, float value) {
    const QSignalBlocker block(box);
    box->setValue(double(value));
}

}  // namespace

// ---------------------------------------------------------------- elements

Object3D* CmdSupports::leftTube() const {
    // A catalogue tube wins over a generic one on the same side. The result is null when the side
    // has no tube, so callers test it.
    if (Object3D* tube = scene->getObject3D(kTubeLeft)) return tube;
    return scene->getObject3D(kGenericLeft);
}

Object3D* CmdSupports::rightTube() const {
    if (Object3D* tube = scene->getObject3D(kTubeRight)) return tube;
    return scene->getObject3D(kGenericRight);
}

// The scene itself is the record: the answer changes as soon as a generic tube is added or
// removed, so code that needs the earlier state must ask before it does either.
bool CmdSupports::hasGenericTubes() const {
    return !scene->getObjects3DContaining(kGenericPart).isEmpty();
}

void CmdSupports::setTubeOpacity(float alpha) {
    for (Object3D* tube : {leftTube(), rightTube()})
        if (tube) tube->setAlpha(alpha);
}

// The refined framework takes the place of the plain one: when both exist, the plain one stays
// hidden even for visible = true. The supports follow the framework and are left alone when there
// is none.
void CmdSupports::showFrameworkForTubes(bool visible) {
    Object3D* framework = scene->getObject3D(QStringLiteral("frameWork"));
    Object3D* refined = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (refined) {
        if (framework) framework->setVisible(false);
        refined->setVisible(visible);
    } else if (framework) {
        framework->setVisible(visible);
    } else {
        return;
    }
    if (Object3D* supports = scene->getObject3D(QStringLiteral("supports"))) supports->setVisible(visible);
}

// ---------------------------------------------------------------- page

QList<QMetaObject::Connection> CmdSupports::connectTubeControls() {
    using Self = CmdSupports;
    using Spin = QDoubleSpinBox;
    // The connections are handed back so that the caller can cut them later. Both buttons of each
    // radio pair are connected, so one change of choice reaches its slot twice; onChangeTubes and
    // onChangeTubesHole each let only the effective call through.
    QList<QMetaObject::Connection> c;
    c << connect(ui->rbTavroTubes, &QRadioButton::toggled, this, &Self::onChangeTubes)
      << connect(ui->rbGenericTubes, &QRadioButton::toggled, this, &Self::onChangeTubes)
      << connect(ui->pbPickTubePosition_supports, &QPushButton::clicked, this, &Self::onPickTubePosition)
      << connect(ui->pbRemoveTubes_supports, &QPushButton::clicked, this, &Self::onRemoveTubes)
      << connect(ui->pbMoveTubeLeft_supports, &QPushButton::toggled, this, &Self::onEditTube)
      << connect(ui->pbMoveTubeRight_supports, &QPushButton::toggled, this, &Self::onEditTube)
      << connect(ui->cbTubeHoled, &QCheckBox::toggled, this, &Self::onTubesHoled)
      << connect(ui->rbTubeHoleRect, &QRadioButton::toggled, this, &Self::onChangeTubesHole)
      << connect(ui->rbTubeHoleCyl, &QRadioButton::toggled, this, &Self::onChangeTubesHole)
      << connect(ui->dsbTubeLenght, &Spin::valueChanged, this, &Self::onChangeTubeLenght)
      << connect(ui->dsbTubeHeight, &Spin::valueChanged, this, &Self::onChangeTubeHeight)
      << connect(ui->dsbTubeWidth, &Spin::valueChanged, this, &Self::onChangeTubeWidth)
      << connect(ui->dsbTubeFilletRadius, &Spin::valueChanged, this, &Self::onChangeTubeFilletRadius)
      << connect(ui->dsbTubeHoleHeight, &Spin::valueChanged, this, &Self::onChangeTubeHoleHeight)
      << connect(ui->dsbTubeHoleWidth, &Spin::valueChanged, this, &Self::onChangeTubeHoleWidth);
    return c;
}

// A rectangular hole shows height and width, a round one only the width, and no hole hides both.
// onChangeTubesHole reads the hidden state of these boxes back as the kind of hole shown so far.
void CmdSupports::showHoleBoxes() {
    const bool holed = ui->cbTubeHoled->isChecked();
    const bool rect = holed && ui->rbTubeHoleRect->isChecked();
    showAll({ui->lbTubeHoleHeight, ui->dsbTubeHoleHeight}, rect);
    showAll({ui->lbTubeHoleWidth, ui->dsbTubeHoleWidth}, holed);
}

// The type in use is generic while the scene holds a generic tube, else the catalogue's; the hole controls
// follow the Wizard (width 0 no hole, height 0 a round one).
void CmdSupports::showTubeControls() {
    const bool generic = hasGenericTubes();
    {
        // Without the blockers this would run onChangeTubes, which can ask the user and remove the
        // tubes.
        const QSignalBlocker b0(ui->rbTavroTubes), b1(ui->rbGenericTubes);
        (generic ? ui->rbGenericTubes : ui->rbTavroTubes)->setChecked(true);
    }
    // The visibility of this group is also the memory of the type in use, which onChangeTubes
    // compares with the radio buttons.
    ui->gbTubeGeneric->setVisible(generic);
    const bool holed = wizard->tubeHoleWidth() != 0.0f;
    {
        // Blocked because onTubesHoled would overwrite the stored hole sizes with the default and
        // rebuild the tubes while the page is only being filled.
        const QSignalBlocker b0(ui->cbTubeHoled), b1(ui->rbTubeHoleRect), b2(ui->rbTubeHoleCyl);
        // Width 0.8 with height 0 checks the round button, 0.8 by 0.8 the rectangular one. Width 0
        // clears the box and leaves the rectangular button as the choice for the next hole.
        ui->cbTubeHoled->setChecked(holed);
        (holed && wizard->tubeHoleHeight() == 0.0f ? ui->rbTubeHoleCyl : ui->rbTubeHoleRect)
            ->setChecked(true);
    }
    ui->frTubeHole->setEnabled(holed);
    showHoleBoxes();
    showQuietly(ui->dsbTubeLenght, wizard->tubeLength());
    showQuietly(ui->dsbTubeWidth, wizard->tubeWidth());
    showQuietly(ui->dsbTubeHeight, wizard->tubeHeight());
    showQuietly(ui->dsbTubeFilletRadius, wizard->tubeFilletRadius());
    showQuietly(ui->dsbTubeHoleWidth, wizard->tubeHoleWidth());
    showQuietly(ui->dsbTubeHoleHeight, wizard->tubeHoleHeight());
    uncheckMoveButtons(*ui);
    // The remove button is switched on here only for the moment: updateTubeButtons sets it again
    // from the tubes that exist.
    enableAll({ui->gbTubeGeneric, ui->pbRemoveTubes_supports}, true);
    updateTubeButtons();
}

// Each move button needs a tube on its own side, of either type; removal needs at least one tube.
void CmdSupports::updateTubeButtons() {
    ui->frTubeType->setEnabled(true);
    ui->pbPickTubePosition_supports->setEnabled(true);
    const bool left = leftTube(), right = rightTube();
    ui->pbMoveTubeLeft_supports->setEnabled(left);
    ui->pbMoveTubeRight_supports->setEnabled(right);
    ui->pbRemoveTubes_supports->setEnabled(left || right);
}

// ---------------------------------------------------------------- moves

void CmdSupports::endTubeMove() {
    // Does nothing when no move is running, so callers need not check. The moved geometry is
    // committed before the transformer goes, since the target is reached through it.
    if (!tubeTransformer) return;
    if (Object3D* tube = tubeTransformer->getTarget()) tube->commitGeometry(false);
    tubeTransformer.reset();
}

// Ends whatever tube action is pending, a pick or a move, and puts back what that action changed
// on the page and in the scene.
void CmdSupports::stopTubeActions() {
    if (tubePickMode) {
        scene->setPickObjectMode(false);
        scene->setPickPointMode(false);
        setTubeOpacity(1.0f);
        // Mirrors onPickTubePosition, which hides the framework only when the scene has no generic
        // tubes.
        if (!hasGenericTubes()) showFrameworkForTubes(true);
        endTubePicking();
    }
    if (tubeTransformer || tubeMoveLocked) {
        // The buttons are unchecked silently, so their signal does not arrive; the move is
        // therefore closed by the direct call.
        uncheckMoveButtons(*ui);
        onEditTube(false);
    }
}

void CmdSupports::onToggleTubes(bool mode) {
    ui->pbPickTubePosition_supports->setEnabled(mode);
    ui->pbMoveTubeLeft_supports->setEnabled(mode && leftTube());
    ui->pbMoveTubeRight_supports->setEnabled(mode && rightTube());
    uncheckMoveButtons(*ui);
    // Read from the two move buttons set just above, so their order matters: removal is offered
    // only if one of them ended up enabled.
    ui->pbRemoveTubes_supports->setEnabled(
        mode && (ui->pbMoveTubeLeft_supports->isEnabled() || ui->pbMoveTubeRight_supports->isEnabled()));
    endTubeMove();
    uncheckMoveButtons(*ui);
    scene->update();
}

// Moving a generic tube goes back to the construction view, which drops a built framework: asked first.
void CmdSupports::onEditTube(bool mode) {
    if (!ui || !scene || !wizard) return;
    // Only the start of a move is asked about. By the time the toggled signal arrives the button
    // is already checked, so a refusal has to uncheck it, silently, or this slot would run again
    // for the release.
    if (mode && hasGenericTubes() && !confirmFrameworkRemoval()) {
        if (auto* from = qobject_cast<QPushButton*>(sender())) {
            const QSignalBlocker block(from);
            from->setChecked(false);
        }
        return;
    }
    closeSupportEditor();
    if (hasGenericTubes()) showConstructionView();
    updateSupportButtons();
    if (treeViewFrame) treeViewFrame->setAnnotationsEnabled(!mode);
    // The lock changes only on a real transition. Going straight from the left tube to the right
    // one arrives with mode true while tubeMoveLocked is already true, so navigation is not held a
    // second time.
    if (mode != tubeMoveLocked) {
        holdNavigation(mode);
        tubeMoveLocked = mode;
        if (!mode) wizard->updateBar();
    }
    // During a move the rest of the page is off; the two move buttons are not in the list, so the
    // user can switch sides or finish.
    enableAll({ui->frSupports, ui->frParams_supports, ui->frRingChoice_supports, ui->frTubeType,
               ui->pbPickTubePosition_supports, ui->pbRemoveTubes_supports, ui->gbTubeGeneric},
              !mode);
    ui->pbPreview_Supports->setEnabled(!mode && isDefined());
    // The side comes from the button that sent the signal. With any other sender the right tube is
    // taken, which does no harm when mode is false, because the move is then ended whatever the
    // tube.
    const bool fromLeft = sender() == ui->pbMoveTubeLeft_supports;
    Object3D* tube = fromLeft ? leftTube() : rightTube();
    {
        QPushButton* other = fromLeft ? ui->pbMoveTubeRight_supports : ui->pbMoveTubeLeft_supports;
        // Unchecked silently: its signal would come back here with mode false and end the move
        // that is being started.
        const QSignalBlocker block(other);
        other->setChecked(false);
    }
    // Switching from left to right finds the left tube as target, so that move is committed and
    // closed before a transformer is made for the right one. Unchecking ends the move for either
    // tube.
    if (tubeTransformer && (tubeTransformer->getTarget() != tube || !mode)) endTubeMove();
    if (!mode || !tube) return;
    if (!tubeTransformer) {
        tubeTransformer = std::make_unique<ObjectTransformer>(tube, nullptr, scene, true);
        tubeTransformer->createHandlers();
    }
    if (hasGenericTubes()) emit definitionChanged();
    markModified();
}

// ---------------------------------------------------------------- type, placement, removal

void CmdSupports::onChangeTubes(bool) {
    // The radio buttons already hold the new choice here, so the type in use is read from the
    // group box. isHidden is the widget's own state and does not depend on whether the page around
    // it is on screen.
    const bool genericInUse = !ui->gbTubeGeneric->isHidden();
    // The second signal of the same change stops here: by then the box and the radios agree again,
    // either because the change was made or because it was refused and undone.
    if ((genericInUse ? ui->rbGenericTubes : ui->rbTavroTubes)->isChecked()) return;
    if ((leftTube() || rightTube()) &&
        !confirm(tr("Change tubes type"), tr("To change the type of tubes, it is necessary to redefine the "
                                             "tubes already defined. Are you sure ?"))) {
        // Puts the old choice back without signals, so that a refusal does not ask again.
        const QSignalBlocker b0(ui->rbTavroTubes), b1(ui->rbGenericTubes);
        (genericInUse ? ui->rbGenericTubes : ui->rbTavroTubes)->setChecked(true);
        return;
    }
    // The definition changes only when the tubes going away are generic. The box is updated after
    // the removal and from then on stands for the new type.
    removeTubes(genericInUse);
    ui->gbTubeGeneric->setVisible(ui->rbGenericTubes->isChecked());
    updateTubeButtons();
}

void CmdSupports::onPickTubePosition() {
    // Starts the pick: the page is locked, a running move is closed, and the scene is told to
    // report objects and points. placeTubeAt ends it with a tube or a warning, stopTubeActions
    // without one.
    if (!ui || !scene || !wizard) return;
    closeSupportEditor();
    enableAll({ui->frSupports, ui->frRingChoice_supports, ui->frParams_supports, ui->gbTubeGeneric}, false);
    updateSupportButtons();
    enableAll({ui->pbPreview_Supports, ui->frTubeType, ui->pbPickTubePosition_supports,
               ui->pbRemoveTubes_supports, ui->pbMoveTubeLeft_supports, ui->pbMoveTubeRight_supports},
              false);
    holdNavigation(true);
    // Navigation is now held for the pick, not for a move; endTubePicking releases it.
    tubeMoveLocked = false;
    endTubeMove();
    uncheckMoveButtons(*ui);
    scene->showMessage(
        tr("Please select a point on the vestibular side of the framework\nwhere place the tube"), true);
    tubePickMode = true;
    scene->setPickObjectMode(true);
    scene->setPickPointMode(true);
    // The framework is hidden while there are no generic tubes, and existing tubes turn half
    // transparent. Each way out of the pick has to undo both.
    if (!hasGenericTubes()) showFrameworkForTubes(false);
    setTubeOpacity(0.5f);
    scene->update();
}

// Restores the page and navigation only. The pick modes, the tube opacity and the framework's
// visibility are left to the callers, which reset them before coming here.
void CmdSupports::endTubePicking() {
    tubePickMode = false;
    scene->hideMessage();
    scene->update();
    enableAll({ui->frSupports, ui->frRingChoice_supports, ui->frParams_supports, ui->gbTubeGeneric}, true);
    ui->pbPreview_Supports->setEnabled(isDefined());
    lockNavigation(false);
    updateTubeButtons();
}

// Turns a picked point into a tube. The early returns leave pick mode on, so after an unsuitable
// click the user can simply click again.
void CmdSupports::placeTubeAt(const point& p, const QString& obj_name) {
    if (!obj_name.contains(QLatin1String("band"))) return;
    // A point forwarded from a curve names no object: there is no surface to set a tube on.
    Object3D* band = scene->getObject3D(obj_name);
    if (!band || !band->mesh) return;
    point n(0, 0, 0);
    // A zero normal gives no direction to offset along and cannot be normalized.
    if (!band->getAverageNormal(p, n, -1.0f) || meshkernel::len(n) == 0.0f) return;
    // The mean of the nearest normals is a little short of unit; the offset is in millimetres.
    n = meshkernel::normalized(n);
    const bool tavro = ui->rbTavroTubes->isChecked();
    // The x part of the normal, signed so that positive means away from the plane x = 0. At p.x =
    // -20 a normal with x = -0.9 gives s = 0.9, outward; one with x = 0.9 gives -0.9, inward.
    // Catalogue tubes accept only outward surfaces, generic ones both.
    const float s = p[0] > 0.0f ? n[0] : -n[0];
    if (tavro && s < 0.0f) return;

    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    const bool right = p[0] < 0.0f;
    const float length = wizard->tubeLength();
    QString name;
    // Built before anything is removed, so when the hole cannot be cut the tube already on that
    // side stays. The call also fills in the scene name used below. The hole is 0.35 longer than
    // the tube.
    std::unique_ptr<meshkernel::Mesh> mesh = tubemesh::makeTubeMesh(
        wizard->isUpperArchScheme(), right, tavro, point(wizard->tubeWidth(), wizard->tubeHeight(), length),
        point(wizard->tubeHoleWidth(), wizard->tubeHoleHeight(), length + kHoleOverLength),
        wizard->tubeFilletRadius(), name);
    setTubeOpacity(1.0f);
    if (!mesh) {
        if (!hasGenericTubes()) showFrameworkForTubes(true);
        endTubePicking();
        showWarning(tr("The tube has not been built."),
                    tr("The hole cannot be cut into a tube of these sizes.\nPlease change the tube sizes."));
        return;
    }
    // The name picks the offset: one with a digit 0 or 1, such as "band_1", uses the band offset,
    // the others the extension offset. On an inward surface 1.5 is added, so 0.5 becomes 2.0.
    const bool band01 = obj_name.contains(QLatin1Char('0')) || obj_name.contains(QLatin1Char('1'));
    float offset = band01 ? wizard->bandExtOffset() : wizard->extensionExtOffset();
    if (s < 0.0f) offset += kInwardExtraOffset;
    const point placed = p + offset * n;
    // The tube's direction runs along x away from the middle, negative on the right side. It is
    // reversed for a generic tube on an inward surface, to agree with the normal there.
    point dir(right ? -1.0f : 1.0f, 0.0f, 0.0f);
    if (!tavro && s < 0.0f) dir = -dir;
    meshkernel::apply_xform(mesh.get(), tubemesh::placeTube(*band, placed, dir, n), true, true);
    // The old tube of this name goes first, so a side never holds two of the same type. release()
    // then gives the mesh to the scene object.
    scene->removeObject3DNamed(name, false);
    Object3D* tube = scene->addObject3D(mesh.release(), name, false, false);
    tube->setColor(kTubeColour);

    endTubePicking();
    // The new tube is already in the scene and counts here, so even the first generic tube takes
    // the branch that reports a changed definition.
    if (!hasGenericTubes())
        showFrameworkForTubes(true);
    else
        emit definitionChanged();
    markModified();
}

// Removes both types on both sides. The move is closed first because the transformer works on a
// tube about to disappear. The caller says whether to report the change, since afterwards the
// scene can no longer tell that generic tubes were there.
void CmdSupports::removeTubes(bool emitChange) {
    endTubeMove();
    for (const QString& name : {kTubeLeft, kTubeRight, kGenericLeft, kGenericRight})
        scene->removeObject3DNamed(name, false);
    uncheckMoveButtons(*ui);
    scene->update();
    enableAll({ui->pbMoveTubeLeft_supports, ui->pbMoveTubeRight_supports, ui->pbRemoveTubes_supports}, false);
    if (emitChange) emit definitionChanged();
    markModified();
}

void CmdSupports::onRemoveTubes() {
    // Asks only when there is something to lose.
    if ((tubeTransformer || leftTube() || rightTube()) &&
        !confirm(tr("Remove the tubes"), tr("Are you sure you want to delete the defined tubes?")))
        return;
    closeSupportEditor();
    updateSupportButtons();
    // The argument is evaluated before the call, while the generic tubes can still be found.
    removeTubes(hasGenericTubes());
}

// ---------------------------------------------------------------- generic tube sizes

void CmdSupports::rebuildGenericTubes() {
    // Remakes the generic tubes from the Wizard's sizes and sets each one where its predecessor
    // was. Each size handler ends here after storing its value; a side without a generic tube is
    // skipped, so nothing new appears.
    if (!scene || !wizard) return;
    // The move must end first: its target is replaced below.
    endTubeMove();
    const float length = wizard->tubeLength();
    const point size(wizard->tubeWidth(), wizard->tubeHeight(), length);
    const point hole(wizard->tubeHoleWidth(), wizard->tubeHoleHeight(), length + kHoleOverLength);
    bool lost = false;
    for (const QString& name : {kGenericRight, kGenericLeft}) {
        Object3D* old = scene->getObject3D(name);
        if (!old || !old->mesh) continue;
        QString made;
        // The returned name is not needed, because the new tube takes over the name of the one it
        // replaces.
        std::unique_ptr<meshkernel::Mesh> mesh =
            tubemesh::makeTubeMesh(wizard->isUpperArchScheme(), !name.contains(QLatin1String("left")), false,
                                   size, hole, wizard->tubeFilletRadius(), made);
        if (!mesh) {
            // A tube of the old sizes would be built with the new ones: it goes.
            scene->removeObject3DNamed(name, false);
            lost = true;
            continue;
        }
        // A reference into the old object, good only until that object is removed below; the
        // position has to be taken over before then.
        const meshkernel::Mesh& was = *old->mesh;
        // Carries the new mesh's own frame onto the old tube's frame, so place and direction
        // survive a change of size.
        meshkernel::apply_xform(
            mesh.get(),
            meshkernel::frameToFrameXform(mesh->frame_origin, mesh->frame_axis_x, mesh->frame_axis_y,
                                          was.frame_origin, was.frame_axis_x, was.frame_axis_y),
            true, true);
        // The old frame is then written in exactly, with its reference point, so that rounding in
        // the transform does not add up over many small size changes.
        mesh->setFrame(was.frame_origin, was.reference_point, was.frame_axis_x, was.frame_axis_y,
                       was.frame_axis_z);
        scene->removeObject3DNamed(name, false);
        scene->addObject3D(mesh.release(), name, false, false)->setColor(kTubeColour);
    }
    // If the last generic tube was just lost, the scene holds none any more, yet the definition
    // has changed; the flag covers that case.
    if (hasGenericTubes() || lost) emit definitionChanged();
    markModified();
    if (lost) {
        updateTubeButtons();
        showWarning(tr("The generic tubes have been removed."),
                    tr("The hole cannot be cut into a tube of these sizes.\nPlease change the tube sizes "
                       "and place the tubes again."));
    }
    scene->update();
}

void CmdSupports::onTubesHoled(bool mode) {
    ui->frTubeHole->setEnabled(mode);
    const bool rect = mode && ui->rbTubeHoleRect->isChecked();
    showHoleBoxes();
    // Switching the hole on gives 0.8 by 0.8 for a rectangular one, or width 0.8 and height 0 for
    // a round one. Switching it off sets both to 0, which is how the Wizard records no hole.
    wizard->setTubeHoleHeight(rect ? kDefaultHole : 0.0f);
    wizard->setTubeHoleWidth(mode ? kDefaultHole : 0.0f);
    showQuietly(ui->dsbTubeHoleHeight, wizard->tubeHoleHeight());
    showQuietly(ui->dsbTubeHoleWidth, wizard->tubeHoleWidth());
    rebuildGenericTubes();
}

void CmdSupports::onChangeTubesHole(bool) {
    // Each toggle of the pair arrives twice; only the one that changes the shown kind counts.
    const bool heightShown = !ui->dsbTubeHoleHeight->isHidden();
    // Going from round to rectangular, the first call finds the height box hidden and goes on to
    // show it; the second finds it shown with the rectangular button checked and returns.
    // Catalogue tubes have no choice of hole, so they return at once.
    if (ui->rbTavroTubes->isChecked() ||
        (!ui->cbTubeHoled->isChecked() && ui->dsbTubeHoleWidth->isHidden()) ||
        (ui->rbTubeHoleCyl->isChecked() && !heightShown) || (ui->rbTubeHoleRect->isChecked() && heightShown))
        return;
    closeSupportEditor();
    updateSupportButtons();
    const bool rect = ui->rbTubeHoleRect->isChecked();
    showAll({ui->lbTubeHoleHeight, ui->dsbTubeHoleHeight}, rect);
    // Height 0 marks a round hole. On the way back to rectangular the height starts from the
    // width, so a round hole of 0.8 becomes a square of 0.8 by 0.8.
    if (!rect) {
        wizard->setTubeHoleHeight(0.0f);
    } else if (wizard->tubeHoleHeight() == 0.0f) {
        wizard->setTubeHoleHeight(wizard->tubeHoleWidth());
        showQuietly(ui->dsbTubeHoleHeight, wizard->tubeHoleHeight());
    }
    rebuildGenericTubes();
}

// The wall beside the hole is never thinner than the fillet: the hole gives way (the box shows at least
// its minimum, the Wizard keeps the computed value).
namespace {

bool fitHoleHeight(Wizard& wizard) {
    if (wizard.tubeFilletRadius() <= (wizard.tubeHeight() - wizard.tubeHoleHeight()) / 2.0f) return false;
    wizard.setTubeHoleHeight(wizard.tubeHeight() - 2.0f * wizard.tubeFilletRadius());
    return true;
}

// The same rule across the width. A tube without a hole has width 0 here and stays so while the
// fillet is at most half the tube's width.
bool fitHoleWidth(Wizard& wizard) {
    if (wizard.tubeFilletRadius() <= (wizard.tubeWidth() - wizard.tubeHoleWidth()) / 2.0f) return false;
    wizard.setTubeHoleWidth(wizard.tubeWidth() - 2.0f * wizard.tubeFilletRadius());
    return true;
}

}  // namespace

// The length does not affect the walls, so no fitting is needed; rebuildGenericTubes derives the
// hole's length from it.
void CmdSupports::onChangeTubeLenght(double val) {
    wizard->setTubeLength(float(val));
    rebuildGenericTubes();
}

void CmdSupports::onChangeTubeHeight(double val) {
    wizard->setTubeHeight(float(val));
    if (fitHoleHeight(*wizard)) showQuietly(ui->dsbTubeHoleHeight, wizard->tubeHoleHeight());
    rebuildGenericTubes();
}

// A narrower tube may push the hole back: from 3.0 to 2.0 with fillet 0.3, a hole of 1.8 shrinks
// to 1.4.
void CmdSupports::onChangeTubeWidth(double val) {
    wizard->setTubeWidth(float(val));
    if (fitHoleWidth(*wizard)) showQuietly(ui->dsbTubeHoleWidth, wizard->tubeHoleWidth());
    rebuildGenericTubes();
}

// The fillet limits both directions, so both hole sizes are fitted before the one rebuild.
void CmdSupports::onChangeTubeFilletRadius(double val) {
    wizard->setTubeFilletRadius(float(val));
    if (fitHoleHeight(*wizard)) showQuietly(ui->dsbTubeHoleHeight, wizard->tubeHoleHeight());
    if (fitHoleWidth(*wizard)) showQuietly(ui->dsbTubeHoleWidth, wizard->tubeHoleWidth());
    rebuildGenericTubes();
}

// An entry that is too large is cut back in the same box: with height 2.0 and fillet 0.3, typing
// 1.8 leaves 1.4. The quiet write keeps this handler from calling itself.
void CmdSupports::onChangeTubeHoleHeight(double val) {
    wizard->setTubeHoleHeight(float(val));
    if (fitHoleHeight(*wizard)) showQuietly(ui->dsbTubeHoleHeight, wizard->tubeHoleHeight());
    rebuildGenericTubes();
}

void CmdSupports::onChangeTubeHoleWidth(double val) {
    wizard->setTubeHoleWidth(float(val));
    if (fitHoleWidth(*wizard)) showQuietly(ui->dsbTubeHoleWidth, wizard->tubeHoleWidth());
    rebuildGenericTubes();
}
