// The page, the life cycle, the parameters, the construction view and the preview of the retainer supports
// command.
#include "Commands/expander/cmdretainersupports.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdretainerholes.h"
#include "Commands/wizard.h"
#include "Commands/working_arch.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

namespace {

// Runs the page of the two retainer supports, kept in the scene as the curves retsupp_0 and
// retsupp_1, and of the diameter they share. The diameter belongs to the wizard; the spin box only
// displays it and passes edits on. Changing it discards a framework built with the old value,
// after a question when there is one. Leaving closes the editor, ends an unfinished definition and
// only then disconnects the page. The preview is the one the holes command uses, reached through
// startRetainerPreview.
const QString kFramework = QStringLiteral("frameWork");
const QString kFrameworkRefined = QStringLiteral("frameWork_refined");
const QString kSupports = QStringLiteral("supports");

}  // namespace

CmdRetainerSupports::CmdRetainerSupports(QAction* action, QPushButton* button, bool checkable, int codeA,
                                         int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A preview still running completes into nothing: its completion finds this command gone.
CmdRetainerSupports::~CmdRetainerSupports() {
    // The page is cut off first, so that its signals no longer arrive while the editor is being
    // destroyed.
    disconnectPage();
    supportEditor.reset();
}

Command* createRetainerSupports(MainWindow* mainWindow) {
    return new CmdRetainerSupports(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- elements

Curve3D* CmdRetainerSupports::supportCurve(int support) const {
    // Gives null without a scene as well, so isDefined and isCompleted can be asked before the
    // command has run.
    return scene ? scene->getCurve3D(QStringLiteral("retsupp_%1").arg(support)) : nullptr;
}

Object3D* CmdRetainerSupports::workingArch() const {
    return workingArchOf(scene, wizard);
}

void CmdRetainerSupports::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// A sculpted framework counts as much as a built one: either goes only after a question.
bool CmdRetainerSupports::hasBuiltFramework() const {
    return scene && (scene->getObject3D(kFramework) || scene->getObject3D(kFrameworkRefined));
}

void CmdRetainerSupports::removeBuiltFramework() {
    // The supports object goes along with the frameworks, though its presence alone does not make
    // hasBuiltFramework true and so raises no question.
    for (const QString& name : {kFramework, kFrameworkRefined, kSupports})
        scene->removeObject3DNamed(name, false);
}

// ---------------------------------------------------------------- state queries

bool CmdRetainerSupports::isDefined() {
    // One curve is enough here, while completion takes both: with only retsupp_0 the step is
    // defined but not completed.
    return supportCurve(0) || supportCurve(1);
}

bool CmdRetainerSupports::isCompleted() {
    // A support still being drawn keeps the step open even if both curves exist.
    return supportCurve(0) && supportCurve(1) && !defining;
}

// ---------------------------------------------------------------- page and life cycle

void CmdRetainerSupports::connectPage() {
    // Keeps a repeated run from handling each click twice.
    disconnectPage();
    using Self = CmdRetainerSupports;
    pageConnections << connect(ui->pbRSupport0, &QPushButton::clicked, this, &Self::onEditSupport0)
                    << connect(ui->pbRSupport1, &QPushButton::clicked, this, &Self::onEditSupport1)
                    << connect(ui->dsbSupportsDiameter_Retainer, &QDoubleSpinBox::valueChanged, this,
                               &Self::onPrefChanged)
                    << connect(ui->pbSavePrefs_Retainer, &QPushButton::clicked, this, &Self::onSavePrefs)
                    << connect(ui->pbResetPrefs_Retainer, &QPushButton::clicked, this, &Self::onResetPrefs)
                    << connect(ui->pbPreview_Retainer_Support, &QPushButton::clicked, this, &Self::onPreview)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                               &Self::onPointPickedOnMesh);
}

void CmdRetainerSupports::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdRetainerSupports::initWithPreselections() {
    if (started) return;
    runCommand();
}

void CmdRetainerSupports::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    // Looked up at each run and before the page is connected, so the slots find the arch of the
    // present scheme.
    activeArchObject = workingArch();
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageRetainerSupports);
    ui->pbRSupport0->setEnabled(true);
    ui->pbRSupport1->setEnabled(true);
    updateSupportButtons();
    showPageDiameter();
    // Not showConstructionView, which would delete a built framework: merely opening the step must
    // not cost the user that work.
    showDesignElements();
    scene->showCommandTip(
        tr("Usage tip: Define or edit each support by selecting the correspondent button."));
    scene->update();
}

void CmdRetainerSupports::leaveCommand() {
    // A command that never ran has no editor, definition or connections to end; the base class's
    // part runs in either case.
    if (started && ui && scene && wizard) {
        closeSupportEditor();
        if (defining) stopDefinition();
        disconnectPage();
        scene->hideMessage();
        scene->hideCommandTip();
    }
    Command::leaveCommand();
}

void CmdRetainerSupports::cleanResults() {
    if (!scene) return;
    // Only the preview goes; the support curves and a built framework stay.
    scene->removeObject3DNamed(QStringLiteral("frameWork_preview"), false);
    scene->update();
}

void CmdRetainerSupports::onApply() {
    // Applying only ends the editing of a curve; it starts no build.
    closeSupportEditor();
    updateSupportButtons();
}

// ---------------------------------------------------------------- parameters

void CmdRetainerSupports::showPageDiameter() {
    // Without the blocker, writing the value would run onPrefChanged, which may ask a question and
    // removes the built framework.
    const QSignalBlocker block(ui->dsbSupportsDiameter_Retainer);
    ui->dsbSupportsDiameter_Retainer->setValue(double(wizard->supportsDiameter()));
}

void CmdRetainerSupports::onSavePrefs() {
    if (confirm(tr("Save preferences values?"),
                tr("Are you sure you want to save the values in the preferences?")))
        wizard->saveLocalPrefs();
}

void CmdRetainerSupports::onResetPrefs() {
    const QString consequence =
        hasBuiltFramework()
            ? tr("Thes values are used for already defined entites.\nAre you sure to reset the "
                 "parameters?\nAll elements build later using the parameters will be deleted.")
            : tr("Are you sure you want to reset the preference values?");
    if (!confirm(tr("Reset preferences values?"), consequence)) return;
    // A no to this second question does not cancel the reset; it only makes loadLocalPrefs run
    // with factory set to false.
    const bool factory = confirm(tr("Reset to factory defaults?"),
                                 tr("Do you want to reset the parameters to factory defaults?"));
    wizard->loadLocalPrefs(factory);
    // The box is refreshed after the load, since it does not follow the wizard's value by itself.
    showPageDiameter();
    scene->removeObject3DNamed(kFramework, false);
    scene->removeObject3DNamed(kFrameworkRefined, false);
    emit definitionChanged();
    markModified();
}

// Existing curves keep their shape: the new radius reaches them when the retainer is built.
void CmdRetainerSupports::onPrefChanged(double val) {
    if (hasBuiltFramework() &&
        !confirm(tr("Redefine this parameter?"),
                 tr("This parameter is used for already defined entites.\nAre you sure to redefine this "
                    "parameter?\nAll elements build later using this parameter will be deleted."))) {
        // The spin box already holds the new number when this slot runs, so a refusal has to write
        // the wizard's unchanged value back. That happens with signals blocked, so the question is
        // not asked again.
        showPageDiameter();
        return;
    }
    wizard->setSupportsDiameter(float(val));
    scene->removeObject3DNamed(kFramework, false);
    scene->removeObject3DNamed(kFrameworkRefined, false);
    markModified();
    emit definitionChanged();
    scene->update();
    // Also takes away the supports object, which the two removals above leave in place.
    showConstructionView();
}

// ---------------------------------------------------------------- construction view

// The callers have asked before a built framework goes.
void CmdRetainerSupports::showConstructionView() {
    removeBuiltFramework();
    showDesignElements();
}

// Makes the holes and bands hidden by a preview visible again, together with the support curves.
// It deletes nothing, which is why runCommand can use it on a finished design.
void CmdRetainerSupports::showDesignElements() {
    for (Marker3D* marker : scene->getMarkers3DContaining(QStringLiteral("rhole_")))
        marker->setVisible(true);
    for (Object3D* band : scene->getObjects3DContaining(QStringLiteral("band_")))
        band->setVisible(true);
    for (Curve3D* curve : scene->getCurves3DContaining(QStringLiteral("retsupp_")))
        curve->setVisible(true);
    showWorkingArchAt(treeViewFrame, *wizard, 50);
}

// ---------------------------------------------------------------- preview

void CmdRetainerSupports::onPreview() {
    // No preview starts during a definition, as the support being drawn is not finished yet.
    if (jobRunning || defining || !mainWindow || !wizard) return;
    // The editor is closed before the job is started, so the build does not begin with a curve
    // still open for editing.
    closeSupportEditor();
    updateSupportButtons();
    jobRunning = startRetainerPreview(*this, *mainWindow, *wizard, [this](bool) {
        // The flag is lowered before the buttons are refreshed, so that the refresh sees the job
        // as ended.
        jobRunning = false;
        updateSupportButtons();
    });
}
