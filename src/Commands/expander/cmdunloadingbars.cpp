/*
 * Runs the page on which the unloading bars are chosen and edited, and keeps track of the arch and
 * bar in edit. runCommand() connects the page and scene signals and starts with no bar chosen; the
 * arch and bar switches then move currentBar. Each switch ends the open edit and the picks before
 * it changes that state, and onApply(), which cancelling and leaving also go through, does the
 * same before it disconnects the page. The view and the title are derived from the arch flags and
 * currentBar, so they are refreshed after these change.
 */
#include "Commands/expander/cmdunloadingbars.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/sccurve.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/unloadingbar.h"
#include "forms/mainwindowform.h"

CmdUnloadingBars::CmdUnloadingBars(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                   MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow),
      barHalfWidth(unloadingbar::kHalfWidth),
      barHalfHeight(unloadingbar::kHalfHeight) {
    postProcessingRequired = true;
}

CmdUnloadingBars::~CmdUnloadingBars() {
    // The editor's handles and section curves leave the scene with it; the definitions stay as they were
    // last written back.
    for (const QMetaObject::Connection& c : editorConnections)
        disconnect(c);
    // Connections are cut in the body because barEditor is destroyed after it; a signal sent
    // during that teardown would otherwise reach a command already partly destroyed.
    disconnectPage();
}

Command* createUnloadingBars(MainWindow* mainWindow) {
    return new CmdUnloadingBars(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- state

bool CmdUnloadingBars::isDefined() {
    if (!scene) return false;
    for (int i = 0; i < unloadingbar::kBarCount; ++i)
        if (scene->getObject3D(QStringLiteral("bar_def_%1").arg(i))) return true;
    // An area shell alone is enough, so a design without bars can still go through this step.
    return scene->getObject3D(QStringLiteral("udisc")) || scene->getObject3D(QStringLiteral("ldisc"));
}

bool CmdUnloadingBars::isCompleted() {
    return hasInternalModels();
}

bool CmdUnloadingBars::hasInternalModels() const {
    // One model suffices, since a design may treat a single arch.
    return scene && (scene->getObject3D(QStringLiteral("upper_internal")) ||
                     scene->getObject3D(QStringLiteral("lower_internal")));
}

void CmdUnloadingBars::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// ---------------------------------------------------------------- life cycle

void CmdUnloadingBars::connectPage() {
    // Old connections go first, so running the command twice does not make each click call its
    // slot twice.
    disconnectPage();
    pageConnections
        << connect(ui->pbUpperActiveBars, &QPushButton::clicked, this, &CmdUnloadingBars::onChangeArch)
        << connect(ui->pbLowerActiveBars, &QPushButton::clicked, this, &CmdUnloadingBars::onChangeArch)
        << connect(ui->pbUBarLeft, &QPushButton::clicked, this, &CmdUnloadingBars::onChangeBar)
        << connect(ui->pbUBarRight, &QPushButton::clicked, this, &CmdUnloadingBars::onChangeBar)
        << connect(ui->pbDeleteCurrentBar, &QPushButton::clicked, this, &CmdUnloadingBars::onRemoveBar)
        << connect(ui->pbAddSegmentBegin, &QPushButton::clicked, this, &CmdUnloadingBars::onAddSegment)
        << connect(ui->pbAddSegmentEnd, &QPushButton::clicked, this, &CmdUnloadingBars::onAddSegment)
        << connect(ui->dsbFilletRadius, &QDoubleSpinBox::valueChanged, this,
                   &CmdUnloadingBars::onChangeFilletRadius)
        << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                   &CmdUnloadingBars::onPointPickedOnMesh)
        << connect(scene, &CustomOpenGLScene::pointPickedOnCurve, this, &CmdUnloadingBars::onPickCurvePoint)
        << connect(scene, &CustomOpenGLScene::handlerPicked, this, &CmdUnloadingBars::onPickHandlerPoint);
}

void CmdUnloadingBars::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    // The emptied list makes a repeated call do nothing, which connectPage(), onApply() and the
    // destructor rely on.
    pageConnections.clear();
}

void CmdUnloadingBars::runCommand() {
    if (!ui || !scene) return;
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageUnloadingBars);
    setCheckedQuietly(ui->pbUpperActiveBars, upperArchActive);
    setCheckedQuietly(ui->pbLowerActiveBars, lowerArchActive);
    setCheckedQuietly(ui->pbUBarLeft, false);
    setCheckedQuietly(ui->pbUBarRight, false);
    // No bar has the index -1, so the first click on either side button differs from currentBar in
    // onChangeBar() and opens that bar.
    currentBar = -1;
    ui->pbUndoBar->setEnabled(false);
    ui->pbRedoBar->setEnabled(false);
    connectPage();
    setupArchView();
    updateBarTitle();
}

void CmdUnloadingBars::initWithPreselections() {
    // A command that is already running keeps its bar and its editor; running it again would reset
    // currentBar.
    if (!started) runCommand();
}

void CmdUnloadingBars::onApply() {
    finishBarEdit();
    stopPicking();
    disconnectPage();
}

void CmdUnloadingBars::onCancel() {
    onApply();
}

void CmdUnloadingBars::leaveCommand() {
    // runCommand() returns early without a form or a scene, so in that case there is no edit to
    // close and only the base class has work to do.
    if (ui && scene) onApply();
    Command::leaveCommand();
}

void CmdUnloadingBars::cleanResults() {
    removeInternalModels(false);
}

// ---------------------------------------------------------------- view

void CmdUnloadingBars::setupArchView() {
    const QStringList upperBars{QStringLiteral("bar_0"), QStringLiteral("bar_1")};
    const QStringList lowerBars{QStringLiteral("bar_2"), QStringLiteral("bar_3")};
    scene->setCurvesVisibilityByName(false, upperArchActive ? upperBars : lowerBars);
    scene->setObjectsVisibilityByName(false, upperBars + lowerBars);
    scene->setMarkersVisibilityByName(false, {});
    if (TreeViewFrame* panel = treeViewFrame) {
        panel->setAnnotationsEnabled(false);
        panel->setHelp(false, QString());
        panel->upperArchName = QStringLiteral("upperArch");
        panel->lowerArchName = QStringLiteral("lowerArch");
        panel->resetFromScene(wizard && wizard->isTadScheme(), false);
        // Only the arch that is not in edit can be shown or hidden.
        panel->enableGroups(lowerArchActive, upperArchActive, false, false, false, false, false, true, true,
                            false, false, false, false, false, false, true);
        for (int group : {ExpanderGroup, SupportsGroup, UpperLeftBarGroup, UpperRightBarGroup,
                          LowerLeftBarGroup, LowerRightBarGroup})
            panel->setGroupVisible(group, false);
        panel->setGroupVisible(UpperDischargesGroup, true);
        panel->setGroupVisible(LowerDischargesGroup, true);
        panel->setExtraArchObjects(upperBars, lowerBars, false);
        // The arch in edit starts opaque and the other one fully transparent: with the upper arch
        // in edit, the two calls set 100 and 0. The groups of the area shells are visible, but
        // they start at opacity 0.
        panel->setGroupOpacity(UpperArchGroup, upperArchActive ? 100 : 0, true);
        panel->setGroupOpacity(LowerArchGroup, lowerArchActive ? 100 : 0, true);
        panel->setGroupOpacity(UpperDischargesGroup, 0, true);
        panel->setGroupOpacity(LowerDischargesGroup, 0, true);
    }
    if (tools3D) tools3D->workingView(upperArchActive);
    // A plain pointer to an object of the scene, looked up again at each change of arch. It is
    // null when the scene lacks the model, hence the test before use.
    activeArchObject =
        scene->getObject3D(upperArchActive ? QStringLiteral("upperArch") : QStringLiteral("lowerArch"));
    if (activeArchObject) activeArchObject->setAlpha(1.0f);
    scene->update();
}

void CmdUnloadingBars::setArchGroupShown() {
    if (treeViewFrame)
        treeViewFrame->setGroupOpacity(upperArchActive ? UpperArchGroup : LowerArchGroup, 100, true);
}

void CmdUnloadingBars::updateBarTitle() {
    ui->label_UBars->setText(upperArchActive ? tr("Upper unloading bars") : tr("Lower unloading bars"));
    ui->frBarEditor->setEnabled(currentBar >= 0 &&
                                scene->getFirstObject3DContaining(QStringLiteral("bar_%1_").arg(currentBar)));
}

// ---------------------------------------------------------------- arch and bar switches

void CmdUnloadingBars::onChangeArch(bool) {
    const bool u = ui->pbUpperActiveBars->isChecked();
    const bool l = ui->pbLowerActiveBars->isChecked();
    // A click on the arch already in edit changes nothing, so the open bar and any picks in
    // progress survive it.
    if ((upperArchActive && u) || (lowerArchActive && l)) return;
    scene->hideMessage();
    // Closing comes before the new values are set, because currentBar and the arch flags still
    // describe the bar being closed.
    finishBarEdit();
    stopPicking();
    // The bars are numbered through both arches: 0 and 1 belong to the upper one, 2 and 3 to the
    // lower.
    firstBarIndex = u ? 0 : 2;
    currentBar = -1;
    upperArchActive = u;
    lowerArchActive = l;
    setCheckedQuietly(ui->pbUBarLeft, false);
    setCheckedQuietly(ui->pbUBarRight, false);
    setupArchView();
    // No bar is chosen: the title follows the arch and the edit tools are off.
    updateBarTitle();
}

void CmdUnloadingBars::onChangeBar(bool) {
    // Both side buttons share this slot, and sender() tells them apart only while it runs from a
    // signal. Called directly it gives null, and neither button ends up checked.
    QObject* from = sender();
    setCheckedQuietly(ui->pbUBarLeft, from == ui->pbUBarLeft);
    setCheckedQuietly(ui->pbUBarRight, from == ui->pbUBarRight);
    // The index is not simply the arch's base plus the side: the left bar is 1 on the upper arch
    // but 2 on the lower one.
    const int index = unloadingbar::barIndex(upperArchActive, ui->pbUBarLeft->isChecked());
    // Choosing the same bar again stops here with its editor and picks untouched; the buttons have
    // already been set to match it.
    if (index == currentBar) return;
    scene->hideMessage();
    finishBarEdit();
    stopPicking();
    // Set only once the previous bar is closed, and before editCurrentBar(), which is to work on
    // the new one.
    currentBar = index;
    editCurrentBar();
}
