// The TADs page: life cycle, state queries and the page's restore rules.
#include "Commands/positioning/cmdtads.h"

#include <easylogging++.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

CmdTADS::CmdTADS(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                 MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    // Leaving the step forward prepares the working arch (postProcessing).
    postProcessingRequired = true;
}

// A running identification is waited for and freed by its watcher, a child of this object.
CmdTADS::~CmdTADS() {
    // Done here, while the object is still whole: the QObject base would cut the connections too,
    // but only after the members of this class are gone.
    disconnectPage();
}

Command* createTads(MainWindow* mainWindow) {
    return new CmdTADS(nullptr, nullptr, false, 0, 0, mainWindow);
}

// --- state ---

bool CmdTADS::isDefined() {
    for (int i = 0; i < kPositions; ++i)
        if (hasScrew(i)) return true;
    return false;
}

// One of the screws 0 and 1 is enough. A scheme with four TAD arms needs both 2 and 3 besides:
// screws 0 and 2 alone fail there but pass in the other schemes. Screws 4 and 5 are never asked
// for.
bool CmdTADS::hasRequiredTads() {
    if (!hasScrew(0) && !hasScrew(1)) return false;
    if (wizard && wizard->isFourTadArmsScheme()) return hasScrew(2) && hasScrew(3);
    return true;
}

// The arch is prepared once its unprepared copy is kept; a changed TAD or ring puts that copy back. A
// project whose later steps built on its arch before it was ever prepared (its undercut or refined model
// is there) counts as completed too: a preparation now would throw away what they built.
bool CmdTADS::isCompleted() {
    if (!hasRequiredTads() || !scene || !wizard) return false;
    if (scene->getObject3D(originalArchName())) return true;
    const QString arch = wizard->isUpperArchScheme() ? QStringLiteral("upper") : QStringLiteral("lower");
    return scene->getObject3D(arch + QStringLiteral("_undercut")) ||
           scene->getObject3D(arch + QStringLiteral("_refined"));
}

// Removes what the identification left for each position: screw, holer, custom ring and axis. The
// ring editor goes first, before the objects of the rings are removed. Positions with no parts are
// simply passed over, and the scene is updated once at the end.
void CmdTADS::cleanResults() {
    if (!scene) return;
    ringEditor.reset();
    // The prepared arch carries the TADs that go now.
    restoreUnpreparedArch();
    for (int i = 0; i < kPositions; ++i) {
        for (const char* prefix : {"screw_%1", "holer_%1", "custom_ring_%1"})
            scene->removeObject3DNamed(QString::fromLatin1(prefix).arg(i), false);
        if (Axis3D* axis = scene->getAxis3D(QStringLiteral("tad_axis_%1").arg(i)))
            scene->removeAxis3D(axis, false);
    }
    scene->update();
}

// Gives the text that tells the user what to pick. Schemes 29 to 31 have one text whatever the
// index, so they are handled before the index is checked: prompt(30, 7) still gives the text for
// the head of the TAD. Elsewhere the index chooses among four positions, so prompt(6, 2) asks for
// the posterior right scan body. An unlisted scheme or an index outside 0 to 3 gives an empty
// string.
QString CmdTADS::prompt(int scheme, int index) {
    switch (scheme) {
        case 29:
            return tr("Select a point on the flat surface\nof the scan body");
        case 30:
            return tr("Select a point on the\nhead of the TAD");
        case 31:
            return tr("Select a point on the\narch surface");
        default:
            break;
    }
    if (index < 0 || index > 3) return QString();
    const auto among = [scheme](std::initializer_list<int> ids) {
        return std::find(ids.begin(), ids.end(), scheme) != ids.end();
    };
    // The three lists share no number, so their order doesn't matter; a new scheme belongs in
    // exactly one of them. The texts are translated at each call and so follow the current
    // language.
    if (among({2, 6, 32, 36, 39, 43, 46, 51, 56, 59})) {
        const QString texts[4] = {tr("Select a point on the flat surface\nof the anterior right scan body"),
                                  tr("Select a point on the flat surface\nof the anterior left scan body"),
                                  tr("Select a point on the flat surface\nof the posterior right scan body"),
                                  tr("Select a point on the flat surface\nof the posterior left scan body")};
        return texts[index];
    }
    if (among({3, 7, 33, 37, 40, 44, 47, 52, 57, 60})) {
        const QString texts[4] = {tr("Select a point on the head\nof the anterior right TAD"),
                                  tr("Select a point on the head\nof the anterior left TAD"),
                                  tr("Select a point on the head\nof the posterior right TAD"),
                                  tr("Select a point on the head\nof the posterior left TAD")};
        return texts[index];
    }
    if (among({4, 8, 34, 38, 41, 45, 48, 53, 58, 61})) {
        const QString texts[4] = {tr("Select a point on the\nanterior right upper arch surface"),
                                  tr("Select a point on the\nanterior left upper arch surface"),
                                  tr("Select a point on the\nposterior right upper arch surface"),
                                  tr("Select a point on the\nposterior left upper arch surface")};
        return texts[index];
    }
    return QString();
}

// --- life cycle ---

void CmdTADS::initWithPreselections() {
    if (started) return;
    runCommand();
}

void CmdTADS::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    schemeId = wizard->scheme();
    // The page comes up before its controls are filled and connected. The ring controls are filled
    // ahead of connectPage, so their first values don't arrive as edits by the user.
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageTadsLocator);
    wizard->showExpander(ui->tbRPEIcon_TADS);
    ui->swCentralTool->setCurrentWidget(ui->Page1);
    fillRingControls();
    connectPage();
    showReferenceControls();
    updatePickButtons();
    refreshAxisControls();
    // The visibility panel and the navigation stay as the workflow left them: only the page's controls.
    enablePageControls();
}

// Closes whatever is still open before the page is disconnected: a ring being edited is confirmed
// rather than dropped, an unfinished picking is ended and the alignment mode is left. The base
// class comes last, when no page signal connected here can reach this object any more.
void CmdTADS::leaveCommand() {
    if (ringEditor) onConfirmManualPosition();
    // A picking left open would keep the scene picking and the navigation locked.
    if (picking) {
        endPicking();
        updatePickButtons();
        restorePage();
    }
    if (inAlignmentMode()) leaveAlignmentMode(false);
    disconnectPage();
    Command::leaveCommand();
}

void CmdTADS::connectPage() {
    // Dropping the old connections first lets runCommand be called again without each click being
    // handled twice.
    disconnectPage();
    for (QPushButton* pick : pickButtons())
        pageConnections << connect(pick, &QPushButton::clicked, this, &CmdTADS::onDetectTad);
    pageConnections << connect(ui->pbAbortIdentification, &QPushButton::clicked, this,
                               &CmdTADS::onAbortIdentification)
                    << connect(ui->pbResetToOriginal, &QPushButton::clicked, this, &CmdTADS::onResetScenario)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                               &CmdTADS::onPointPickedOnMesh);
    connectReferenceControls();
    connectRingControls();
}

void CmdTADS::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

// --- page ---

QList<QPushButton*> CmdTADS::pickButtons() const {
    if (!ui) return {};
    return {ui->pbPickTADS1, ui->pbPickTADS2, ui->pbPickTADS3,
            ui->pbPickTADS4, ui->pbPickTADS5, ui->pbPickTADS6};
}

bool CmdTADS::onTadsPage() const {
    return ui && ui->stackedWidgetCommandUI->currentIndex() == kPageIndex;
}

QString CmdTADS::additionalModelName() const {
    return wizard && wizard->isUpperArchScheme() ? QStringLiteral("upperArch_T_add")
                                                 : QStringLiteral("lowerArch_T_add");
}

// The presence of an object with this name is what isCompleted takes as the sign that the arch has
// been prepared, so the name must be the one under which the unprepared copy is kept.
QString CmdTADS::originalArchName() const {
    return wizard && wizard->isUpperArchScheme() ? QStringLiteral("upperArch_orig")
                                                 : QStringLiteral("lowerArch_orig");
}

void CmdTADS::updatePickButtons() {
    const QList<QPushButton*> buttons = pickButtons();
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setText(hasScrew(i) ? tr("Redefine") : tr("Identify"));
}

// The fifth and sixth positions open once both posterior screws, 2 and 3, are there. A position
// that already has its own screw stays open without them, so that it can still be redefined: with
// only screw 4 present, the fifth button is enabled and the sixth is not.
void CmdTADS::updateOptionalPositions() {
    if (!ui) return;
    const bool posteriors = hasScrew(2) && hasScrew(3);
    const bool right = hasScrew(4) || posteriors, left = hasScrew(5) || posteriors;
    ui->pbPickTADS5->setEnabled(right);
    ui->lbArm2_3->setEnabled(right);
    ui->pbPickTADS6->setEnabled(left);
    ui->lbArm3_3->setEnabled(left);
}

// Shows the arch group that the scheme works on and hides the other: an upper scheme gives group 0
// an opacity of 100 and group 1 an opacity of 0. Group 4 is hidden once the models were aligned
// manually.
void CmdTADS::applyOpacityRule() {
    if (!treeViewFrame || !wizard) return;
    treeViewFrame->setGroupOpacity(0, wizard->isUpperArchScheme() ? 100 : 0, true);
    treeViewFrame->setGroupOpacity(1, wizard->isLowerArchScheme() ? 100 : 0, true);
    treeViewFrame->setGroupOpacity(4, wizard->isManuallyAligned() ? 0 : 100, true);
}

void CmdTADS::setPickingControlsEnabled(bool enabled) {
    if (!ui) return;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->pbResetToOriginal, ui->frAdditionalTadRef, ui->frRingTypes,
                                         ui->frTadsAxis, ui->dsbRingDiameter, ui->cbTadsAxis})
        w->setEnabled(enabled);
}

// Brings the page back after a picking. The opacity rule follows the reset of the tree view, so
// that its values are the last ones applied, and unlocking the navigation ends the lock held
// during the picking.
void CmdTADS::restorePage() {
    if (!ui) return;
    if (treeViewFrame) treeViewFrame->resetFromScene(true, false);
    applyOpacityRule();
    lockNavigation(false);
    if (wizard) wizard->updateBar();
    enablePageControls();
}

void CmdTADS::enablePageControls() {
    if (!ui) return;
    // The first four positions are open without conditions; the last two are left to
    // updateOptionalPositions, which looks at the screws present.
    for (QPushButton* pick : {ui->pbPickTADS1, ui->pbPickTADS2, ui->pbPickTADS3, ui->pbPickTADS4})
        pick->setEnabled(true);
    updateOptionalPositions();
    setPickingControlsEnabled(true);
}

// With keepScrewAndRing only the holer goes, and the screw and its ring stay in place. The TAD
// axis is left alone in both cases, unlike in cleanResults.
void CmdTADS::removeTadParts(int index, bool keepScrewAndRing) {
    if (!scene) return;
    scene->removeObject3DNamed(QStringLiteral("holer_%1").arg(index), false);
    if (!keepScrewAndRing) {
        scene->removeObject3DNamed(QStringLiteral("screw_%1").arg(index), false);
        scene->removeObject3DNamed(QStringLiteral("custom_ring_%1").arg(index), false);
    }
    scene->update();
}
