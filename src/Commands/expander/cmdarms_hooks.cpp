// The hooks of the page: one on each side of the arch, a fixed outline placed where the user clicks and
// oriented by the surface there; moved and turned with handles, flipped, removed, or converted into an
// additional arm.
#include <QColor>
#include <QDebug>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/command_geometry.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "catalogue/ringsglyphs.h"
#include "forms/mainwindowform.h"

using meshkernel::point;
using meshkernel::xform;

namespace {

// Puts a hook on the arch, moves, flips and removes it, or turns it into an arm. A hook is an
// Object3D holding the outline and a Curve3D drawing it; both carry the same name, and that name
// is its side. onPickHookPosition locks the page and raises pickingHook, then the click reaches
// placeHook, or cancelHookPlacement gives the page back. The slots of the side buttons learn their
// side from the sender. Actions close the arm editor and the running hook edit before they touch
// the pair, because hookTransformer works on those same objects.
const QString kPlacing = QStringLiteral("hook");
const QString kLeft = QStringLiteral("hook_left");
const QString kRight = QStringLiteral("hook_right");
constexpr double kPi = std::numbers::pi;

xform aboutZ(double angle) {
    return commandgeometry::rotation(point(0, 0, 1), angle);
}

}  // namespace

// ---------------------------------------------------------------- elements and buttons

QString CmdArms::hookSideOfSender() const {
    // sender() is set only while a slot runs in answer to a signal, so a slot called directly gets
    // an empty side here, as does one started by a widget in neither list.
    if (!ui) return {};
    const QObject* s = sender();
    for (const QObject* left : std::initializer_list<const QObject*>{
             ui->pbEditLeftHook, ui->pbFlipLeftHook, ui->pbRemoveLeftHook, ui->pbConvertLeftHook})
        if (s == left) return kLeft;
    for (const QObject* right : std::initializer_list<const QObject*>{
             ui->pbEditRightHook, ui->pbFlipRightHook, ui->pbRemoveRightHook, ui->pbConvertRightHook})
        if (s == right) return kRight;
    return {};
}

// Moves the mesh and its curve with one transform so that they stay together. The frame and the
// points can be turned separately; the curve follows the points, so a call with points false
// leaves the curve where it is.
void CmdArms::transformHook(Object3D* H, Curve3D* C, const xform& x, bool frame, bool points) {
    if (H && H->mesh) H->transformMesh(x, frame, points);
    if (C && points) C->transform(x, false);
}

// A hook counts as present when its curve is in the scene. The edit buttons are set first because
// the caption and the remove buttons are then read back from them. isEnabled() also answers false
// while a parent widget is disabled, so placeHook and cancelHookPlacement release the panels
// before calling this.
void CmdArms::updateHookButtons(bool enable) {
    if (!ui || !scene) return;
    Curve3D* L = scene->getCurve3D(kLeft);
    Curve3D* R = scene->getCurve3D(kRight);
    for (QPushButton* b : {ui->pbEditLeftHook, ui->pbFlipLeftHook, ui->pbConvertLeftHook})
        b->setEnabled(L && enable);
    for (QPushButton* b : {ui->pbEditRightHook, ui->pbFlipRightHook, ui->pbConvertRightHook})
        b->setEnabled(R && enable);
    for (QPushButton* b : {ui->pbEditLeftHook, ui->pbEditRightHook}) {
        // Without the blocker, unchecking would emit toggled as if the user had ended the edit.
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    ui->pbPickHookPosition->setText(ui->pbEditLeftHook->isEnabled() && ui->pbEditRightHook->isEnabled()
                                        ? tr("Redefine hook")
                                        : tr("Add hook"));
    ui->pbRemoveLeftHook->setEnabled(enable && ui->pbEditLeftHook->isEnabled());
    ui->pbRemoveRightHook->setEnabled(enable && ui->pbEditRightHook->isEnabled());
    for (Curve3D* c : {L, R})
        if (c) c->setVisible(enable);
    repaint();
}

// Ends a hook move and keeps its result: the geometry is committed through the transformer's
// target, so this has to happen before the transformer is reset. With no move running it just
// refreshes the arm buttons, which lets the other actions call it unconditionally.
void CmdArms::stopHookEditing() {
    if (ui && scene) updateArmButtons();
    if (!hookTransformer) return;
    if (Object3D* target = hookTransformer->getTarget()) target->commitGeometry(false);
    hookTransformer.reset();
    for (QPushButton* b : {ui->pbEditRightHook, ui->pbEditLeftHook}) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
}

// The arm and hook actions a hook placement or move holds back.
void CmdArms::setArmActionsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frArms, ui->lwAdditionalsArms, ui->pbAddArm,
                                                      ui->pbAddConformedArm, ui->pbAddShortArm,
                                                      ui->pbPickHookPosition, ui->pbPreview_Arms})
        w->setEnabled(on);
}

// The list's selection goes with the arm in edit: a hook action is no arm edit.
void CmdArms::clearArmSelection() {
    // With the list's signals blocked its handlers do not run, so currentArmItem has to be cleared
    // by hand below.
    const QSignalBlocker block(ui->lwAdditionalsArms);
    ui->lwAdditionalsArms->clearSelection();
    currentArmItem = nullptr;
}

// ---------------------------------------------------------------- placing

// The hooks are built into the framework as the arms are.
bool CmdArms::confirmHookChange() {
    return confirmLaterStepsRemoval(tr("Change the hook?"),
                                    tr("Are you sure you want to change the hook?\nAll elements build later "
                                       "using the hooks will be deleted."));
}

// Asks first, so a refusal leaves the page as it was. After that, open edits and the preview are
// closed, the controls are disabled, and the scene is set to wait for one click on an object.
void CmdArms::onPickHookPosition() {
    if (!ui || !scene || !wizard) return;
    if (!confirmHookChange()) return;
    closeArmEditor();
    stopHookEditing();
    clearPreview();
    ui->frAddArmsOptions->setEnabled(false);
    clearArmSelection();
    updateAdditionalArmControls(false);
    ui->frArms->setEnabled(false);
    for (QPushButton* b : {ui->pbEditLeftHook, ui->pbEditRightHook}) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lwAdditionalsArms, ui->pbAddArm, ui->pbAddConformedArm, ui->pbAddShortArm, ui->pbRemoveArm,
             ui->pbPickHookPosition, ui->pbPreview_Arms, ui->pbFlipLeftHook, ui->pbFlipRightHook,
             ui->pbConvertLeftHook, ui->pbConvertRightHook, ui->pbRemoveLeftHook, ui->pbRemoveRightHook})
        w->setEnabled(false);
    scene->showMessage(tr("Please select a point\nwhere place the hook"), true, false, false);
    // onPointPickedOnMesh tests this flag before the arm picks, so the next click goes to
    // placeHook.
    pickingHook = true;
    const int arch = wizard->isUpperArchScheme() ? UpperArchGroup : LowerArchGroup;
    if (treeViewFrame) {
        // The arch is made fully opaque for the click and its group locked in the tree; placeHook
        // sets it back to 50 and unlocks it.
        treeViewFrame->setGroupOpacity(arch, 100, true);
        treeViewFrame->setGroupEnabled(arch, false);
    }
    scene->setPickObjectMode(true);
    scene->setPickPointMode(true);
    // Paired with lockNavigation(false), which both placeHook and cancelHookPlacement call.
    holdNavigation(true);
    repaint();
}

// Builds the outline under a temporary name, takes its curve from the arm editor, gives both the
// name of their side, turns them about Z for the arch, and finally tilts them to the surface and
// moves them to the click. On failure it still runs to the end, so that the page is unlocked.
void CmdArms::placeHook(point p, const QString& objName) {
    Object3D* O = scene->getObject3D(objName);
    // This upward direction stays in use when the clicked object is not found or has no mesh.
    point n(0, 0, 1);
    if (O && O->mesh) O->getAverageNormal(p, n, -1.0f);
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);

    meshkernel::Mesh* outline = hookTemplatePoints();
    // An outline left under the temporary name would be mixed up with the new one.
    scene->removeObject3DNamed(kPlacing, false);
    Object3D* H = outline ? scene->addObject3D(outline, kPlacing, false, true) : nullptr;
    Curve3D* C = nullptr;
    if (H && H->mesh) {
        // The editor draws the curve the arms have; it is dropped at once, with nothing to write back.
        openArmEditor(kPlacing, H->mesh->vertices, kPlacing, 1.0f);
        scene->setPickCurveMode(false);
        dropArmEditor();
        C = scene->getCurve3D(kPlacing);
    }
    if (H && C) {
        // Negative x is the right side; x = 0 counts as left. The old hook of that side is removed
        // before the new pair takes its name, and not before the new outline and curve exist, so a
        // failed placement keeps the old hook.
        const QString side = p[0] < 0 ? kRight : kLeft;
        scene->removeObject3DNamed(side, false);
        if (Curve3D* old = scene->getCurve3D(side)) scene->removeCurve3D(old, false);
        H->name = side;
        C->setName(side);

        const bool upper = wizard->isUpperArchScheme();
        // The points end at a net quarter turn of +90 degrees on both arches: the upper gets it
        // here, the lower gets -90 here and another 180 below. The later frame-only turns choose
        // which way the frame faces.
        transformHook(H, C, aboutZ(upper ? kPi / 2 : -kPi / 2), true, true);
        // s is positive when the normal points away from the midline. Normally d takes the x
        // direction of the normal: p.x = 20 with n.x = 0.9 gives s = 0.9, q false, caseA true and
        // d = +X; p.x = -20 with n.x = -0.9 gives s = 0.9, q true, caseA false and d = -X. On the
        // upper arch, where the normal runs more along y than x, q is inverted and d turns the
        // other way.
        const float s = p[0] > 0 ? n[0] : -n[0];
        const bool q = (p[0] < 0) != (upper && std::fabs(n[1]) > std::fabs(n[0]));
        const bool caseA = (s >= 0) != q;
        point d = caseA ? point(1, 0, 0) : point(-1, 0, 0);
        // Net frame turn on the upper arch: 90 - 90 = 0 for caseA, otherwise 90 + 90 = 180
        // degrees.
        if (upper) {
            transformHook(H, C, aboutZ(caseA ? -kPi / 2 : kPi / 2), true, false);
        } else {
            // Net frame turn on the lower arch: -90 for caseA, otherwise -90 + 90 = 0. The half
            // turn after it moves the points and curve but not the frame.
            if (!caseA) transformHook(H, C, aboutZ(kPi / 2), true, false);
            transformHook(H, C, aboutZ(kPi), false, true);
        }

        // The surface seen from beside the hook, above and below the click, orients it better than the
        // normal at the click alone.
        point hitA, hitB, nA(0, 0, 0), nB(0, 0, 0);
        // Both rays start 2 units out along d, half a unit above and below the click, and run back
        // towards the surface. If either misses, the normal at the click is kept.
        if (O && O->mesh && O->intersectRay(p + d * 2.0f + point(0, 0, 0.5f), -d, hitA) &&
            O->intersectRay(p + d * 2.0f + point(0, 0, -0.5f), -d, hitB)) {
            O->getAverageNormal(hitA, nA, -1.0f);
            O->getAverageNormal(hitB, nB, -1.0f);
            const point sum = nA + nB;
            // Opposite normals can cancel to a zero sum, which cannot be normalized, hence the
            // fixed direction.
            n = meshkernel::len(sum) > 0.0f ? meshkernel::normalized(sum) : point(1, 0, 0);
        }
        const point at = p + n;
        // The rotation takes d onto n about the origin and is applied first; the translation then
        // carries the hook to the click, moved out by n. In the reverse order the rotation would
        // swing the hook away from the click.
        const xform X = xform::trans(at[0], at[1], at[2]) *
                        meshkernel::rotation_from_to(meshkernel::dpoint(d[0], d[1], d[2]),
                                                     meshkernel::dpoint(n[0], n[1], n[2]), 1e-6);
        transformHook(H, C, X, true, true);
    } else {
        qDebug() << "No hook placed: the outline gave no curve";
        scene->removeObject3DNamed(kPlacing, false);
    }

    scene->hideMessage();
    // The panels are released before updateHookButtons, which reads the enabled state of the edit
    // buttons to choose between adding and redefining.
    setArmActionsEnabled(true);
    lockNavigation(false);
    updateAdditionalArmControls(false);
    updateHookButtons(true);
    emit definitionChanged();
    markModified();
    const int arch = wizard->isUpperArchScheme() ? UpperArchGroup : LowerArchGroup;
    if (treeViewFrame) {
        treeViewFrame->setGroupOpacity(arch, 50, true);
        treeViewFrame->setGroupEnabled(arch, true);
    }
    pickingHook = false;
    repaint();
}

// Leaving before the click: nothing was placed, the page comes back.
void CmdArms::cancelHookPlacement() {
    // Harmless to call when no placement is waiting, since nothing has been locked then.
    if (!pickingHook) return;
    pickingHook = false;
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    scene->hideMessage();
    setArmActionsEnabled(true);
    lockNavigation(false);
    updateHookButtons(true);
    if (treeViewFrame)
        treeViewFrame->setGroupEnabled(wizard->isUpperArchScheme() ? UpperArchGroup : LowerArchGroup, true);
}

// ---------------------------------------------------------------- moving, flipping, removing, converting

void CmdArms::onEditHook(bool mode) {
    if (!ui || !scene) return;
    closeArmEditor();
    clearPreview();
    const QString side = hookSideOfSender();
    if (side.isEmpty()) return;
    Object3D* H = scene->getObject3D(side);
    Curve3D* C = scene->getCurve3D(side);
    // Confirmation is needed to start a move, not to end one. On refusal the button is released
    // with its signals blocked, so that the release is not taken for the end of an edit.
    if (mode && H && !confirmHookChange()) {
        if (auto* pressed = qobject_cast<QPushButton*>(sender())) {
            const QSignalBlocker block(pressed);
            pressed->setChecked(false);
        }
        return;
    }
    // Switching from one hook to the other commits the first before a new transformer replaces it.
    if (hookTransformer && (!mode || hookTransformer->getTarget() != H)) stopHookEditing();
    if (H && mode) {
        hookTransformer = std::make_unique<ObjectTransformer>(H, C, scene, true);
        hookTransformer->createHandlers();
        emit definitionChanged();
        markModified();
    }
    const bool moving = mode && H;
    {
        // stopHookEditing may have unchecked both buttons, so the checked state is set again here;
        // at most one of them stays pressed.
        const QSignalBlocker b1(ui->pbEditRightHook), b2(ui->pbEditLeftHook);
        ui->pbEditRightHook->setChecked(moving && side == kRight);
        ui->pbEditLeftHook->setChecked(moving && side == kLeft);
    }
    const bool free = !moving;
    setArmActionsEnabled(free);
    clearArmSelection();
    ui->frAddArmsOptions->setEnabled(false);
    ui->pbRemoveArm->setEnabled(false);
    updateAdditionalArmControls(false);
    updateArmButtons();
    // During a move both are false, which holds back flip, convert and remove on both sides, not
    // just on the hook being moved.
    const bool left = free && scene->getObject3D(kLeft), right = free && scene->getObject3D(kRight);
    for (QPushButton* b : {ui->pbFlipLeftHook, ui->pbConvertLeftHook, ui->pbRemoveLeftHook})
        b->setEnabled(left);
    for (QPushButton* b : {ui->pbFlipRightHook, ui->pbConvertRightHook, ui->pbRemoveRightHook})
        b->setEnabled(right);
}

void CmdArms::onFlipHook() {
    if (!ui || !scene || !wizard) return;
    if (!confirmHookChange()) return;
    closeArmEditor();
    stopHookEditing();
    clearPreview();
    clearArmSelection();
    flipHook(hookSideOfSender());
}

// Gives the hook a half turn about the direction of its last segment, on an axis through the frame
// origin. The frame itself stays, and the axis direction is unchanged by the turn, so a second
// flip brings the hook back, apart from rounding.
void CmdArms::flipHook(const QString& side) {
    Object3D* H = scene->getObject3D(side);
    if (!H || !H->mesh || H->mesh->vertices.size() < 2) return;
    const std::vector<point>& v = H->mesh->vertices;
    // Last points (0,0,0) and (0,0,2) give (0,0,-1). The sign does not matter for a half turn. Two
    // coincident points have no direction, so X is used.
    point a = v[v.size() - 2] - v.back();
    a = meshkernel::len(a) > 0.0f ? meshkernel::normalized(a) : point(1, 0, 0);
    const point o = H->mesh->frame_origin;
    // Read from right to left: bring the frame origin to zero, turn, and move back. The axis and
    // origin are copied out before transformHook changes the vertices they came from.
    const xform X = xform::trans(o[0], o[1], o[2]) * commandgeometry::rotation(a, kPi) *
                    xform::trans(-o[0], -o[1], -o[2]);
    transformHook(H, scene->getCurve3D(side), X, false, true);
    // A flip changes what the framework is built from.
    emit definitionChanged();
    markModified();
    repaint();
}

// The object and the curve are separate scene items under one name; a curve left behind would
// still make updateHookButtons count the hook as present.
void CmdArms::removeHook(const QString& side) {
    scene->removeObject3DNamed(side, false);
    if (Curve3D* C = scene->getCurve3D(side)) scene->removeCurve3D(C, false);
}

void CmdArms::onRemoveHook() {
    if (!ui || !scene) return;
    const QString side = hookSideOfSender();
    if (side.isEmpty()) return;
    if (!confirm(side == kLeft ? tr("Remove the left hook?") : tr("Remove the right hook?"),
                 tr("Are you sure you want to delete this element?")))
        return;
    removeHooks({side});
}

void CmdArms::onRemoveHooks() {
    if (!ui || !scene) return;
    if (!confirm(tr("Remove the hooks?"), tr("Are you sure you want to delete these elements?"))) return;
    removeHooks({kLeft, kRight});
}

// The hook edit is ended before its objects are deleted, and the buttons are updated after, since
// they follow the curves that remain.
void CmdArms::removeHooks(const QStringList& sides) {
    closeArmEditor();
    stopHookEditing();
    clearPreview();
    clearArmSelection();
    for (const QString& side : sides)
        removeHook(side);
    updateHookButtons(true);
    updateAdditionalArmControls(false);
    emit definitionChanged();
    markModified();
}

// Nothing is rebuilt: the same object and curve are renamed as an additional arm, which frees the
// side for a new hook.
void CmdArms::onConvertHook() {
    if (!ui || !scene) return;
    const QString side = hookSideOfSender();
    if (side.isEmpty()) return;
    if (!confirm(tr("Convert the hook?"),
                 tr("Are you sure you want to convert this hook into a modifiable arm?")))
        return;
    closeArmEditor();
    stopHookEditing();
    clearPreview();
    clearArmSelection();
    updateAdditionalArmControls(false);
    const int i = freeAdditionalArmIndex();
    Object3D* H = scene->getObject3D(side);
    Curve3D* C = scene->getCurve3D(side);
    if (!H || !C) return;
    // The name carries the arm's radius and distance, as in buildAdditionalArm, so this arm starts
    // with a diameter of 1.2 and a distance of 0.4.
    H->name = additionalArmDefinitionName(i, 0.6f, 0.4f);
    C->setName(QStringLiteral("armAdd_%1").arg(i));
    C->setColor(QColor(Qt::cyan));
    // Called after the renaming, so the side no longer finds its curve and its buttons go off.
    updateHookButtons(true);
    auto* item = new QListWidgetItem(tr("Arm %1").arg(i));
    {
        // Signals are blocked for the insertion alone; setCurrentItem then announces the new arm
        // once it is in the list.
        const QSignalBlocker block(ui->lwAdditionalsArms);
        ui->lwAdditionalsArms->addItem(item);
    }
    ui->lwAdditionalsArms->setCurrentItem(item);
    emit definitionChanged();
    markModified();
    repaint();
}
