// The page, the life cycle, the arm buttons, the definition, reset and redefinition of the fixed arms.
#include "Commands/expander/cmdarms.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

namespace {

// Bounds the button index in armOfButton and armButton and sizes the loops over the page, so it
// must match the eight entries of the button array in armButton and of the frame array in
// showSchemeArmFrames.
constexpr int kArmButtons = 8;
// The optional arms of the single-expander schemes: not needed for the step to be defined.
constexpr int kOptionalRight = 6;
constexpr int kOptionalLeft = 7;

// One automatic arm of a reset: a band arm (arm, handler index, screw, position) or an arm between two
// screws (arm, end screw, start screw).
struct ResetRow {
    bool betweenScrews;
    // The arm that the row builds, which need not be the arm asked for: resetArm makes this one
    // the active arm.
    int arm;
    int a;
    int b;
    // Read for band arms only; rows between two screws carry 0 here, and makeTadTadArm does not
    // receive it.
    int position;
};

}  // namespace

CmdArms::CmdArms(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                 MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// The connections are cut by hand because armEditor is a member and is destroyed only after this
// body: a signal it sent then would run a slot on a half-destroyed command.
CmdArms::~CmdArms() {
    disconnectPage();
    for (const QMetaObject::Connection& c : editorConnections)
        disconnect(c);
}

Command* createArms(MainWindow* mainWindow) {
    return new CmdArms(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- names and elements

std::array<float, 12> CmdArms::screwFrame(const meshkernel::Mesh* m) {
    // Flattens the frame into twelve floats: origin at 0..2, X at 3..5, Y at 6..8, Z at 9..11. For
    // instance i = 2, k = 1 fills f[7], the y component of the Y axis. The mesh is read unchecked,
    // so callers test it for null first.
    const point parts[] = {m->frame_origin, m->frame_axis_x, m->frame_axis_y, m->frame_axis_z};
    std::array<float, 12> f{};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            f[std::size_t(3 * i + k)] = parts[i][k];
    return f;
}

// The scheme number is part of the name, so a definition made under one scheme is not found under
// another; curveName carries no scheme. Without a wizard the number is -1, as in "arm_def2_-1".
QString CmdArms::definitionName(int arm) const {
    return QStringLiteral("arm_def%1_%2").arg(arm).arg(wizard ? wizard->scheme() : -1);
}

QString CmdArms::curveName(int arm) {
    return QStringLiteral("arm_%1").arg(arm);
}

Object3D* CmdArms::armDefinition(int arm) const {
    return scene ? scene->getObject3D(definitionName(arm)) : nullptr;
}

// Fills the cached pointers again by name; an arm without elements, or a missing scene, gives null
// entries. The pointers do not own anything and go stale when an element is removed or remade, so
// they are refreshed before use.
void CmdArms::refreshArmElements() {
    for (int n = 0; n < 6; ++n) {
        armCurves[std::size_t(n)] = scene ? scene->getCurve3D(curveName(n)) : nullptr;
        armDefinitions[std::size_t(n)] = armDefinition(n);
    }
}

// Takes the visible curve and the definition of the current scheme together and nulls both cache
// entries, so that no dangling pointer stays behind. Numbers outside 0..5 are ignored, which also
// protects the array access.
void CmdArms::removeArmElements(int arm) {
    if (!scene || arm < 0 || arm > 5) return;
    if (Curve3D* curve = scene->getCurve3D(curveName(arm))) scene->removeCurve3D(curve, false);
    scene->removeObject3DNamed(definitionName(arm), false);
    armCurves[std::size_t(arm)] = nullptr;
    armDefinitions[std::size_t(arm)] = nullptr;
}

// An arch object without a mesh counts as no arch, so whoever gets a pointer from here can read
// its mesh.
Object3D* CmdArms::findWorkingArch() const {
    if (!scene || !wizard) return nullptr;
    Object3D* arch = scene->getObject3D(wizard->workingArchName());
    return arch && arch->mesh ? arch : nullptr;
}

void CmdArms::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdArms::repaint() {
    if (scene) scene->update();
}

// ---------------------------------------------------------------- buttons

CmdArms::ArmTarget CmdArms::armOfButton(int button) {
    // Maps a button to its arm by scheme family. A family that does not know the button falls
    // through to the next test, and a button nobody claims ends as arm -1: its frame is hidden,
    // its click is ignored and isDefined skips it.
    if (!wizard || button < 0 || button >= kArmButtons) return {};
    if (wizard->isSingleExpanderScheme()) {
        const int position = expanderPositionForScheme();
        const bool lower = wizard->isLowerArchScheme();
        // In a lower arch the first two buttons trade arms: button 0 edits arm 1 and button 1
        // edits arm 0, both at the same expander position.
        switch (button) {
            case 0:
                return {lower ? 1 : 0, position};
            case 1:
                return {lower ? 0 : 1, position};
            case 2:
            case 3:
                return {button, position};
            case kOptionalRight:
                return {4, position};
            case kOptionalLeft:
                return {5, position};
            default:
                break;
        }
    }
    if (wizard->isPairedExpanderScheme()) {
        if (wizard->isDistalizerScheme()) {
            constexpr int positions[] = {4, 3, 4, 3};
            if (button < 4) return {button, positions[button]};
        } else {
            // The -1 of arms 4 and 5 means that onEditArm leaves activePosition as it is: after a
            // click on button 2, which sets position 2, button 4 still works with position 2.
            constexpr int positions[] = {1, 1, 2, 2, -1, -1};
            if (button < 6) return {button, positions[button]};
        }
    }
    if (wizard->isK2720K3811Scheme()) {
        // These positions agree with the rows of resetRows for this scheme: arm 4 reads position 7
        // and arm 5 position 6 in both. A change here has to be made there too.
        constexpr int positions[] = {5, 5, 7, 6, 7, 6};
        if (button < 6) return {button, positions[button]};
    }
    return {};
}

QPushButton* CmdArms::armButton(int button) const {
    if (!ui) return nullptr;
    // The order of this array is the button number that armOfButton understands. An index outside
    // it, such as the -1 of an unknown sender, gives null.
    QPushButton* const buttons[] = {ui->pbArm0, ui->pbArm1, ui->pbArm2, ui->pbArm3,
                                    ui->pbArm4, ui->pbArm5, ui->pbArm6, ui->pbArm7};
    return button >= 0 && button < kArmButtons ? buttons[button] : nullptr;
}

QPushButton* CmdArms::buttonOfArm(int arm) const {
    if (!ui || !wizard) return nullptr;
    const bool lower = wizard->isLowerArchScheme();
    switch (arm) {
        case 0:
            return lower ? ui->pbArm1 : ui->pbArm0;
        case 1:
            return lower ? ui->pbArm0 : ui->pbArm1;
        case 2:
        case 3:
            return armButton(arm);
        case 4:
        case 5:
            // The single-expander schemes show these arms on their optional buttons.
            if (wizard->isSingleExpanderScheme()) return armButton(arm == 4 ? kOptionalRight : kOptionalLeft);
            return armButton(arm);
        default:
            return nullptr;
    }
}

// The text follows the curve in the scene, not the definition. It also overwrites the "Reset" or
// "Redefine" that defineArm puts on a button, which is why defineArm sets that text after calling
// this.
void CmdArms::updateArmButtons() {
    if (!ui || !scene) return;
    const auto label = [this](QPushButton* button, int arm) {
        button->setText(scene->getCurve3D(curveName(arm)) ? tr("Edit") : tr("Define"));
    };
    const bool lower = wizard && wizard->isLowerArchScheme();
    label(ui->pbArm0, lower ? 1 : 0);
    label(ui->pbArm1, lower ? 0 : 1);
    label(ui->pbArm2, 2);
    label(ui->pbArm3, 3);
    // Arms 4 and 5 are each labelled on both buttons that can stand for them, so no scheme test is
    // needed here; showSchemeArmFrames decides which of the buttons is seen.
    label(ui->pbArm4, 4);
    label(ui->pbArm6, 4);
    label(ui->pbArm5, 5);
    label(ui->pbArm7, 5);
}

void CmdArms::showSchemeArmFrames() {
    QFrame* const frames[] = {ui->frArm0, ui->frArm1, ui->frArm2, ui->frArm3,
                              ui->frArm4, ui->frArm5, ui->frArm6, ui->frArm7};
    for (int b = 0; b < kArmButtons; ++b)
        frames[b]->setVisible(armOfButton(b).arm >= 0);
}

bool CmdArms::isResettable(int arm) const {
    // The Mirvo test comes first so that it overrules the arm-count tests below it. In a
    // two-TAD-arm scheme arms 2 and 3 are not resettable and are picked again instead.
    if (!wizard || wizard->isMirvoScheme()) return false;
    if (wizard->isFourTadArmsScheme()) return true;
    return wizard->isTwoTadArmsScheme() && (arm == 0 || arm == 1 || arm == 4 || arm == 5);
}

// Needs a wizard. The TAD wording takes precedence over the lower arch wording, and arms without a
// text of their own, 4 and 5 among them, give an empty string.
QString CmdArms::armPrompt(int arm) const {
    const bool twoTad = wizard->isTwoTadArmsScheme();
    const bool lower = wizard->isLowerArchScheme();
    switch (arm) {
        case 0:
            if (twoTad) return tr("Pick the end point on\nthe right TAD screw");
            if (lower) return tr("Pick the right end point on\nthe anterior part of the left band");
            return tr("Pick the left end point on\nthe anterior part of the right band");
        case 1:
            if (twoTad) return tr("Pick the end point on\nthe left TAD screw");
            if (lower) return tr("Pick the left end point on\nthe anterior part of the right band");
            return tr("Pick the right end point on\nthe anterior part of the left band");
        case 2:
            return tr("Pick the left end point on\nthe posterior part of the right band");
        case 3:
            return tr("Pick the right end point on\nthe posterior part of the left band");
        default:
            return QString();
    }
}

// ---------------------------------------------------------------- state queries

bool CmdArms::isDefined() {
    // Looks at definitions rather than curves, since defineArm takes the curve away when it opens
    // the editor while the definition stays. The optional arms are skipped by button, not by arm:
    // arms 4 and 5 still count in the schemes that show them on buttons 4 and 5.
    if (!scene || !wizard) return false;
    for (int b = 0; b < kArmButtons; ++b) {
        if (b == kOptionalRight || b == kOptionalLeft) continue;
        const int arm = armOfButton(b).arm;
        if (arm >= 0 && !armDefinition(arm)) return false;
    }
    return true;
}

bool CmdArms::isCompleted() {
    // An open editor still holds a shape that closing will write into the definition, so the step
    // is not finished until it is closed.
    return !armEditor && isDefined();
}

// ---------------------------------------------------------------- page and life cycle

void CmdArms::connectPage() {
    // Dropping the earlier connections first lets runCommand run repeatedly; otherwise one click
    // would call its slot once for each run.
    disconnectPage();
    using Self = CmdArms;
    // All the arm buttons share one slot, which finds the clicked one through sender().
    for (int b = 0; b < kArmButtons; ++b)
        pageConnections << connect(armButton(b), &QPushButton::clicked, this, &Self::onEditArm);
    // The scene's signals are among these, so picks reach this command only while its page is
    // connected. toggled and valueChanged also fire when code changes a control, so code that sets
    // one of these controls runs the slot too unless it blocks the signals.
    pageConnections << connect(ui->pbAddArm, &QPushButton::clicked, this, &Self::onAddArm)
                    << connect(ui->pbAddConformedArm, &QPushButton::clicked, this, &Self::onAddConformedArm)
                    << connect(ui->pbAddShortArm, &QPushButton::clicked, this, &Self::onAddShortArm)
                    << connect(ui->pbRemoveArm, &QPushButton::clicked, this, &Self::onRemoveArm)
                    << connect(ui->pbFlexibilityAdd, &QPushButton::clicked, this, &Self::onAddSegment)
                    << connect(ui->pbFlexibilitySub, &QPushButton::clicked, this, &Self::onSubSegment)
                    << connect(ui->pbPickHookPosition, &QPushButton::clicked, this, &Self::onPickHookPosition)
                    << connect(ui->pbPreview_Arms, &QPushButton::clicked, this, &Self::onPreview)
                    << connect(ui->pbEditLeftHook, &QPushButton::toggled, this, &Self::onEditHook)
                    << connect(ui->pbEditRightHook, &QPushButton::toggled, this, &Self::onEditHook)
                    << connect(ui->pbFlipLeftHook, &QPushButton::clicked, this, &Self::onFlipHook)
                    << connect(ui->pbFlipRightHook, &QPushButton::clicked, this, &Self::onFlipHook)
                    << connect(ui->pbRemoveLeftHook, &QPushButton::clicked, this, &Self::onRemoveHook)
                    << connect(ui->pbRemoveRightHook, &QPushButton::clicked, this, &Self::onRemoveHook)
                    << connect(ui->pbConvertLeftHook, &QPushButton::clicked, this, &Self::onConvertHook)
                    << connect(ui->pbConvertRightHook, &QPushButton::clicked, this, &Self::onConvertHook)
                    << connect(ui->lwAdditionalsArms, &QListWidget::itemClicked, this,
                               &Self::onChangeAdditionalArm)
                    << connect(ui->dsbCurrentArmDiameter, &QDoubleSpinBox::valueChanged, this,
                               &Self::onAdditionalArmRadiusChange)
                    << connect(ui->dsbMinAddArmDistance, &QDoubleSpinBox::valueChanged, this,
                               &Self::onAdditionalArmDistanceChange)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                               &Self::onPointPickedOnMesh)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnCurve, this, &Self::onPickCurvePoint)
                    << connect(scene, &CustomOpenGLScene::handlerPicked, this, &Self::onPickHandlerPoint);
}

void CmdArms::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

// The scheme's build parameters, shown only: the framework step edits them.
void CmdArms::fillParameters() {
    const auto fill = [](QDoubleSpinBox* box, float value) {
        // Blocked so that filling the box does not pass for user input. The spin box rounds to its
        // decimals and clamps to its range, so the shown number can differ from the scheme's;
        // calculations must take the value from the wizard.
        const QSignalBlocker block(box);
        box->setValue(double(value));
        box->setEnabled(false);
    };
    fill(ui->dsbArmsDiameter_Arms, wizard->armDiameter());
    fill(ui->dsbMinDistance_Arms, wizard->minDistance());
    fill(ui->dsbTArmsWidth_Arms, wizard->tadArmsWidth());
}

void CmdArms::initWithPreselections() {
    // Guards against a second start. When runCommand returns early because the form, scene or
    // wizard is missing, started is still false and a later call tries again.
    if (started) return;
    runCommand();
}

void CmdArms::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageArms);
    wizard->showExpander(ui->tbRPEIcon_Arms);
    // Looked up at every start, because the stored pointer is not owned and the arch may have been
    // replaced since the last visit.
    workingArch = findWorkingArch();
    fillParameters();
    showSchemeArmFrames();
    refreshArmElements();
    updateArmButtons();
    rebuildAdditionalArmsList(true);
    updateHookButtons(true);
    // Undoes locks that an interrupted definition may have left: startPicking disables the preview
    // button and the hooks frame, and defineArm disables frAddArmsOptions.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lwAdditionalsArms, ui->pbAddArm,
                                                      ui->pbAddConformedArm, ui->pbAddShortArm,
                                                      ui->frAddArmsOptions, ui->pbPreview_Arms, ui->frHooks})
        w->setEnabled(true);
    updateAdditionalArmControls(false);
    repaint();
}

// Leaving ends a pending pick and commits the arm in edit.
void CmdArms::leaveCommand() {
    // A command that was never started has nothing to commit and goes straight to the base class,
    // which is called in either case.
    if (started && ui && scene && wizard) {
        cancelAdditionalArm();
        cancelHookPlacement();
        if (waitingForPick) endPicking();
        closeArmEditor();
        stopHookEditing();
        clearPreview();
        scene->setPickCurveMode(false);
        scene->hideMessage();
        // Must stay after closeArmEditor, which still needs activeArm to know whose definition the
        // edit belongs to.
        activeArm = -1;
        disconnectPage();
    }
    Command::leaveCommand();
}

void CmdArms::cleanResults() {
    if (!scene) return;
    // The editor goes first, so that closing it cannot write an arm back after its elements have
    // been removed.
    closeArmEditor();
    // Definitions are removed under the current scheme's names only, since definitionName contains
    // the scheme number; those stored under another scheme stay.
    for (int n = 0; n < 6; ++n)
        removeArmElements(n);
    for (Curve3D* curve : scene->getCurves3DContaining(QStringLiteral("armAdd_")))
        scene->removeCurve3D(curve, false);
    for (Object3D* definition : scene->getObjects3DContaining(QStringLiteral("armAdd_def_")))
        scene->removeObject3D(definition, false);
    if (started) updateArmButtons();
    repaint();
}

void CmdArms::onApply() {
    closeArmEditor();
    stopHookEditing();
    clearPreview();
    updateArmButtons();
    repaint();
}

void CmdArms::onCancel() {
    // Cancel outside a pick ends the edit the same way as Apply, so the shape being edited is kept
    // rather than rolled back.
    onApply();
}

// ---------------------------------------------------------------- defining an arm

void CmdArms::onEditArm() {
    // Stays -1 when the slot is called directly or by an unknown sender; armOfButton then names no
    // arm and nothing happens.
    int clicked = -1;
    for (int b = 0; b < kArmButtons; ++b)
        if (sender() && sender() == armButton(b)) clicked = b;
    const ArmTarget target = armOfButton(clicked);
    if (target.arm < 0) return;
    if (target.position >= 0) activePosition = target.position;
    const auto arm = std::size_t(target.arm);
    // The cache entries are passed by reference, so the refresh inside defineArm updates its own
    // curve and definition parameters and its null assignments reach the cache.
    defineArm(armCurves[arm], armDefinitions[arm], target.arm, armButton(clicked));
}

// One click leads to one of three ends: an arm without a definition starts an end-point pick, a
// defined arm that is not active opens in the editor, and the active arm is reset or has its
// elements removed and is picked afresh. All questions come before the first removal, so a refusal
// costs nothing.
void CmdArms::defineArm(Curve3D*& curve, Object3D*& definition, int arm, QAbstractButton* button) {
    if (!scene || !wizard || !ui) return;
    // The editor remakes its curve at every change: the entries are looked up again, never trusted.
    refreshArmElements();
    // Picking is suspended while the questions are open; keepWaiting turns it on again for an arm
    // that was waiting for its end.
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    scene->hideMessage();

    // A declined question leaves things as they were: an arm still waiting for its end keeps its prompt
    // and its picks, and the navigation it holds comes back with them.
    const auto keepWaiting = [this] {
        if (waitingForPick) startPicking(armPrompt(activeArm));
    };

    if (curve && !confirmLaterStepsRemoval(tr("Edit this arm?"),
                                           tr("This arm is already defined.\nAre you sure you want to edit "
                                              "this curve?\nAll elements build later using this element will "
                                              "be deleted."))) {
        keepWaiting();
        return;
    }
    // The later steps lose their work only once every question has been answered yes and the arm changes.
    const bool editsDefinedArm = curve != nullptr;
    const auto announceChange = [this, editsDefinedArm] {
        if (!editsDefinedArm) return;
        emit definitionChanged();
        markModified();
    };

    // The arm still waiting for its end has nothing to redefine: its button only prompts again.
    const bool waiting = waitingForPick && arm == activeArm && !definition;
    // Example in a two-TAD-arm scheme: arm 2 waiting for its end is not resettable, so the whole
    // block is skipped and the prompt is simply shown again. Arm 0 waiting for its end is
    // resettable, so a second click offers to build it automatically.
    if (arm == activeArm && !(waiting && !isResettable(arm))) {
        const QString info =
            tr("This arm is already defined.\nAre you sure you want to redefine this element?");
        if (isResettable(arm)) {
            if (!confirm(tr("Reset this arm?"), info)) {
                keepWaiting();
                return;
            }
            // A reset that cannot rebuild the arm leaves the one in edit alone.
            const QString refusal = resetRefusal(arm);
            if (!refusal.isEmpty()) {
                scene->showMessage(refusal, false, false, false);
                return;
            }
            announceChange();
            // Closing comes before removing: the other way round, the editor could write its shape
            // back for an arm that is already gone. resetArm then builds from an empty slot.
            closeArmEditor();
            removeArmElements(arm);
            curve = nullptr;
            definition = nullptr;
            resetArm(arm);
            scene->setPickCurveMode(true);
            return;
        }
        if (!confirm(tr("Redefine this arm?"), info)) {
            keepWaiting();
            return;
        }
    }
    announceChange();

    // Additional arms use the same armEditor as the fixed ones, so an edit of one of them has to
    // end before a fixed arm takes the editor over.
    if (activeAdditionalArm != -1) onChangeAdditionalArm(nullptr);

    showTadRings();
    // Set before any pick or editor starts, because the definitions built later pass this radius
    // to makeArmDefinition.
    ringRadius = tadRingRadius(false);
    clearPreview();
    // Remembered because activeArm is overwritten below. It keeps its old value during
    // closeArmEditor, so the finished edit goes to the old arm and not to the one just clicked.
    const int previous = activeArm;
    closeArmEditor();
    stopHookEditing();
    ui->frAddArmsOptions->setEnabled(false);

    // A repeated click on the active arm means redefinition: with its elements removed, the test
    // for a missing definition below leads to a new pick. Clicking arm 3 while arm 2 is active
    // leaves arm 3's definition in place and opens it.
    if (arm == previous) {
        removeArmElements(arm);
        curve = nullptr;
        definition = nullptr;
        repaint();
    }

    updateArmButtons();
    activeArm = arm;

    if (!definition) {
        startPicking(armPrompt(arm));
        return;
    }
    // The editor draws its own curve under this same name, so the stored one is removed first to
    // avoid two curves with one name.
    if (curve) scene->removeCurve3D(curve, false);
    curve = nullptr;
    openArmEditor(QString::number(arm), definition->mesh->vertices, curveName(arm), -1.0f);
    // Set after updateArmButtons, which would replace it. The text announces what the next click
    // on the active arm will do.
    if (button) button->setText(isResettable(arm) ? tr("Reset") : tr("Redefine"));
    scene->setPickCurveMode(true);
}

// The picks of step 8: prompt, picking on, the interface locked until the pick sequence ends.
void CmdArms::startPicking(const QString& prompt) {
    // activeArm must be set before this is called, since fixedArmEndOnScrew reads it to choose
    // between bands and screws. It may be called again during a wait, which is how a declined
    // question restores the prompt.
    scene->showMessage(prompt, true, false, false);
    ui->pbPreview_Arms->setEnabled(false);
    scene->setPickObjectMode(true);
    scene->setPickCurveMode(true);
    scene->setPickPointMode(true);
    ui->frHooks->setEnabled(false);
    waitingForPick = true;
    holdNavigation(true);
    awaitPickOn(!fixedArmEndOnScrew(), fixedArmEndOnScrew());
}

void CmdArms::awaitPickOn(bool bands, bool screws) {
    // The flags are captured by value, because the filter can be called after this function has
    // returned. With only screws set, "screw_2" passes and a band element does not.
    pickTargets.start(scene, [bands, screws](const QString& name) {
        return (bands && isBandElementName(name)) || (screws && name.startsWith(QLatin1String("screw_")));
    });
}

bool CmdArms::fixedArmEndOnScrew() const {
    // The comparison also holds for -1, so the answer has a meaning only while an arm is active.
    return activeArm <= 1 && wizard && wizard->isTadScheme();
}

void CmdArms::endPicking() {
    // Gives back what startPicking took, except that curve picking stays on. activeArm is left
    // alone: a caller that gives the arm up, such as cancelPick, has to clear it itself.
    scene->setPickCurveMode(true);
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    scene->hideMessage();
    waitingForPick = false;
    pickTargets.end();
    lockNavigation(false);
    ui->pbPreview_Arms->setEnabled(true);
    ui->frHooks->setEnabled(true);
    wizard->updateBar();
}

// Escape or Cancel during a pick: the hook, the additional arm or the fixed arm waiting for it is given up.
void CmdArms::cancelPick() {
    if (pickingHook) {
        cancelHookPlacement();
        return;
    }
    if (pickingAdditionalArm) {
        cancelAdditionalArm();
        return;
    }
    if (!waitingForPick) return;
    endPicking();
    // Without this the next click would be taken for a redefinition of the active arm. If a
    // redefinition is given up here, the arm stays undefined, because defineArm removed its old
    // elements before the pick began.
    activeArm = -1;
    updateArmButtons();
}

// A change of the arms discards what the later steps built on them (supports, framework): asked first
// whenever a later step has anything to lose.
bool CmdArms::confirmLaterStepsRemoval(const QString& text, const QString& informativeText) {
    // The question is put only when a later step is completed; otherwise the answer is yes without
    // a dialog.
    return !wizard->isAnyLaterStepCompleted() || confirm(text, informativeText);
}

// ---------------------------------------------------------------- automatic TAD arms

namespace {

// The rows of the reset table that apply to `arm`, first match per family.
std::vector<ResetRow> resetRows(const Wizard& w, int arm) {
    // The mini schemes are tested before the arm number, so they return their single arm for any
    // request: asking for arm 0 in the left mini scheme yields arm 1, with handler 1, screw 1 and
    // position 3.
    if (w.isSingleExpanderScheme()) {
        if (w.isLeftMiniScheme()) return {{false, 1, 1, 1, 3}};
        if (w.isRightMiniScheme()) return {{false, 0, 0, 0, 4}};
        // Read as arm 4 with end screw 2 and start screw 4. The remaining arms of this family use
        // their own number throughout: arm 2 gives handler 2 and screw 2 at position 0.
        if (arm == 4) return {{true, 4, 2, 4, 0}};
        if (arm == 5) return {{true, 5, 3, 5, 0}};
        return {{false, arm, arm, arm, 0}};
    }
    if (w.isPairedExpanderScheme() && w.isZevoScheme()) {
        switch (arm) {
            case 1:
                // Handler and screw numbers differ in this family: arm 1 leaves from handler 1 of
                // position 1 and ends on screw 3.
                return {{false, 1, 1, 3, 1}};
            case 2:
                return {{false, 2, 0, 2, 2}};
            case 3:
                return {{false, 3, 1, 3, 2}};
            case 4:
                return {{true, 4, 0, 2, 0}};
            case 5:
                return {{true, 5, 1, 3, 0}};
            default:
                return {{false, 0, 2, 0, 1}};
        }
    }
    if (w.isPairedExpanderScheme() && w.isDistalizerScheme()) {
        if (arm == 1) return {{false, 1, 1, 1, 3}};
        return {{false, 0, 0, 0, 4}};
    }
    if (w.isK2720K3811Scheme()) {
        switch (arm) {
            case 5:
                return {{false, 5, 1, 1, 6}};
            case 4:
                return {{false, 4, 0, 0, 7}};
            case 1:
                return {{false, 1, 1, 1, 5}};
            default:
                return {{false, 0, 0, 0, 5}};
        }
    }
    // A scheme that isResettable accepts needs rows above, because for an empty list resetRefusal
    // reports nothing missing and resetArm builds nothing.
    return {};
}

}  // namespace

// A dry run over the rows that resetArm will use. It lets defineArm find out that a screw or the
// expander is missing while the old arm still exists.
QString CmdArms::resetRefusal(int arm) {
    if (!wizard) return tr("This arm cannot be reset");
    for (const ResetRow& row : resetRows(*wizard, arm)) {
        // A band arm has one screw, in b, and the -1 is skipped; an arm between screws has two.
        // The row {true, 4, 2, 4, 0} therefore checks screw_2 and screw_4, and {false, 1, 1, 3, 1}
        // checks screw_3 alone.
        const int screws[] = {row.betweenScrews ? row.a : row.b, row.betweenScrews ? row.b : -1};
        for (int screw : screws) {
            if (screw < 0) continue;
            const Object3D* object = scene->getObject3D(QStringLiteral("screw_%1").arg(screw));
            if (!object || !object->mesh)
                return tr("The arm cannot be reset:\nthe TAD screw %1 is missing").arg(screw);
        }
        if (row.betweenScrews) continue;
        const Object3D* handlers = findHandlersObject(row.position);
        // The handler index must be a valid vertex: index 1 needs at least two vertices in the
        // handlers mesh.
        if (!handlers || !handlers->mesh || int(handlers->mesh->vertices.size()) <= row.a)
            return tr("The arm cannot be reset:\nthe expander is not placed");
    }
    return QString();
}

void CmdArms::resetArm(int arm) {
    if (!scene || !wizard) return;
    // Checked here as well as in defineArm, so that a direct call also stops with a message before
    // anything is built.
    const QString refusal = resetRefusal(arm);
    if (!refusal.isEmpty()) {
        qDebug() << "No reset of arm" << arm << ":" << refusal;
        scene->showMessage(refusal, false, false, false);
        return;
    }
    // The mini schemes rebuild their one arm whichever was asked for: the editor stays on the arm built,
    // so that closing it writes into that arm's definition.
    int built = arm;
    for (const ResetRow& row : resetRows(*wizard, arm)) {
        if (row.betweenScrews)
            makeTadTadArm(row.arm, row.a, row.b);
        else
            makeTadBandArm(row.arm, row.a, row.b, row.position);
        built = row.arm;
    }
    activeArm = built;
    emit definitionChanged();
    markModified();
    refreshArmElements();
}

// Builds the arm from the expander's handler point to the centre of the screw. A missing screw
// ends it silently, since resetRefusal has already reported that case.
void CmdArms::makeTadBandArm(int arm, int handlerIndex, int screw, int position) {
    const Object3D* screwObject = scene->getObject3D(QStringLiteral("screw_%1").arg(screw));
    if (!screwObject || !screwObject->mesh) return;
    const std::array<float, 12> frame = screwFrame(screwObject->mesh);
    point direction = handlersPlaneNormal(position);
    point start, normal;
    handlerPoint(handlerIndex, start, normal, position, direction);
    std::vector<point> points;
    bool isShort = false;
    makeArmDefinition(points, arm, start, normal, screwObject->mesh->frame_origin, 1.0f, 1.0f, direction,
                      frame, isShort, -1, workingArch, ringRadius);
    // The order of the tests matters: armEditor may be used only after openAutomaticArm has
    // returned true. Short arms and arms with fewer than five points keep the shape they were
    // built with.
    if (openAutomaticArm(arm, points) && !isShort && points.size() >= 5)
        armEditor->conformeAddCurve(true, false, false, 2);
}

void CmdArms::makeTadTadArm(int arm, int endScrew, int startScrew) {
    const Object3D* end = scene->getObject3D(QStringLiteral("screw_%1").arg(endScrew));
    const Object3D* start = scene->getObject3D(QStringLiteral("screw_%1").arg(startScrew));
    if (!end || !end->mesh || !start || !start->mesh) return;
    // The end screw's frame, at the arm's first point, then the start screw's, at its last.
    std::array<float, 24> frames{};
    // Each frame takes twelve floats: the end screw fills 0..11 and the start screw 12..23.
    const std::array<float, 12> a = screwFrame(end->mesh), b = screwFrame(start->mesh);
    std::copy(a.begin(), a.end(), frames.begin());
    std::copy(b.begin(), b.end(), frames.begin() + 12);
    point startNormal = start->mesh->frame_axis_x;
    std::vector<point> points;
    bool isShort = false;
    makeArmDefinition(points, arm, start->mesh->frame_origin, startNormal, end->mesh->frame_origin, 1.0f,
                      1.0f, start->mesh->frame_axis_y, frames, isShort, -1, workingArch, ringRadius);
    // The result is not needed, because an arm between two screws gets no conforming step after
    // its editor opens.
    openAutomaticArm(arm, points);
}

bool CmdArms::openAutomaticArm(int arm, const std::vector<point>& points) {
    // No points means that makeArmDefinition could not build the arm. The return comes before
    // closeArmEditor, so an editor that is open stays as it is.
    if (points.empty()) {
        scene->showMessage(tr("The arm cannot be built on this point"), false, false, false);
        return false;
    }
    // The old editor is closed while activeArm still names its arm; only then does the new arm
    // become active.
    closeArmEditor();
    activeArm = arm;
    openArmEditor(QString::number(arm), points, curveName(arm), -1.0f);
    return armEditor != nullptr;
}

// ---------------------------------------------------------------- the parts not built yet
