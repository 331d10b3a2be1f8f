// The page, the life cycle, the parameters, the ring type, the construction view and the preview of the
// support bars command.
#include "Commands/expander/cmdsupports.h"

#include <QCheckBox>
#include <QColor>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "Commands/wizard.h"
#include "Commands/working_arch.h"
#include "app/mainwindow.h"
#include "builders/workers/frameworkrecord.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// The previews have names of their own, so they can be removed or replaced without touching a
// built framework.
const QString kPreview = QStringLiteral("frameWork_preview");
const QString kSupportsPreview = QStringLiteral("supports_preview");
const QString kFramework = QStringLiteral("frameWork");
const QString kFrameworkRefined = QStringLiteral("frameWork_refined");
const QString kSupports = QStringLiteral("supports");
const QColor kPreviewColour(202, 53, 83, 255);

// The TAD ring types of the three check boxes.
constexpr int kRingAccurate = 0;
constexpr int kRingStandard = 1;
constexpr int kRingOvalized = 2;

}  // namespace

CmdSupports::CmdSupports(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                         MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A job still running completes into nothing: its completion finds this command gone.
CmdSupports::~CmdSupports() {
    disconnectPage();
    supportEditor.reset();
}

// Nothing here keeps the new command, so the caller has to own it. It gets neither an action nor a
// button of its own.
Command* createSupports(MainWindow* mainWindow) {
    return new CmdSupports(nullptr, nullptr, false, 0, 0, mainWindow);
}

// ---------------------------------------------------------------- elements

Curve3D* CmdSupports::supportCurve(int support) const {
    // Looked up by name on each call, so a curve removed elsewhere comes back as null and not as a
    // stale pointer.
    return scene ? scene->getCurve3D(QStringLiteral("bar_%1").arg(support)) : nullptr;
}

Object3D* CmdSupports::workingArch() const {
    return workingArchOf(scene, wizard);
}

void CmdSupports::removeObject(const QString& name) {
    if (scene) scene->removeObject3DNamed(name, false);
}

void CmdSupports::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// "supports" alone is no framework: the Mini Quillon expander's supports carry that name too (scheme
// 55). The framework's supports body comes and goes with "frameWork".
bool CmdSupports::hasBuiltFramework() const {
    return scene && (scene->getObject3D(kFramework) || scene->getObject3D(kFrameworkRefined));
}

bool CmdSupports::confirmFrameworkRemoval() {
    // True without a question when there is no framework. It only asks; the removal is left to the
    // caller, as onChangeRing does through showConstructionView.
    return !hasBuiltFramework() ||
           confirm(tr("Remove the framework?"),
                   tr("Any changes previously made to the framework will be deleted."));
}

// The supports body goes with the framework it was built with; without one, "supports" is the expander's.
void CmdSupports::removeBuiltFramework() {
    // The answer is taken before the removals, since afterwards the query would find no framework
    // and the supports body would stay behind. In a scene that holds only "supports", nothing is
    // removed.
    const bool framework = hasBuiltFramework();
    removeObject(kFramework);
    removeObject(kFrameworkRefined);
    if (framework) removeObject(kSupports);
}

// ---------------------------------------------------------------- state queries

bool CmdSupports::isDefined() {
    // One of the first two bars is enough; bars 2 and 3 do not count here, although cleanResults
    // removes them as well.
    return supportCurve(0) || supportCurve(1);
}

bool CmdSupports::isCompleted() {
    // One bar will do, provided that no support is being defined: definingSupport is 0 or higher
    // during that time.
    return isDefined() && definingSupport < 0;
}

// ---------------------------------------------------------------- page and life cycle

void CmdSupports::connectPage() {
    // Old connections go first, so that entering the page twice does not make a slot run twice per
    // click.
    disconnectPage();
    using Self = CmdSupports;
    // The ring type boxes use clicked, which setChecked does not raise. The spin box's
    // valueChanged and the toggled of cbRingSupport also answer to changes made by code, so the
    // page has to set those two without signals. The handles are collected so that disconnectPage
    // can cut exactly these connections.
    pageConnections << connect(ui->pbSupport0, &QPushButton::clicked, this, &Self::onEditSupport0)
                    << connect(ui->pbSupport1, &QPushButton::clicked, this, &Self::onEditSupport1)
                    << connect(ui->cbRingSupport, &QCheckBox::toggled, this, &Self::onGenerateAutomaticTADBar)
                    << connect(ui->dsbSupportsDiameter_Supports, &QDoubleSpinBox::valueChanged, this,
                               &Self::onPrefChanged)
                    << connect(ui->pbSavePrefs_Supports, &QPushButton::clicked, this, &Self::onSavePrefs)
                    << connect(ui->pbResetPrefs_Supports, &QPushButton::clicked, this, &Self::onResetPrefs)
                    << connect(ui->cbRingStandard_supports, &QCheckBox::clicked, this, &Self::onChangeRing)
                    << connect(ui->cbRingTolerant_supports, &QCheckBox::clicked, this, &Self::onChangeRing)
                    << connect(ui->cbRingOvalized_supports, &QCheckBox::clicked, this, &Self::onChangeRing)
                    << connect(ui->pbPreview_Supports, &QPushButton::clicked, this, &Self::onPreview)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnObject, this,
                               &Self::onPointPickedOnMesh)
                    << connect(scene, &CustomOpenGLScene::pointPickedOnCurve, this, &Self::onPickCurvePoint);
    pageConnections << connectTubeControls();
}

void CmdSupports::disconnectPage() {
    // The list is emptied afterwards, so repeated calls are harmless: leaveCommand, connectPage
    // and the destructor may each come here.
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdSupports::initWithPreselections() {
    // Once runCommand has set started, the page is not set up a second time.
    if (started) return;
    runCommand();
}

void CmdSupports::runCommand() {
    if (!ui || !scene || !wizard) return;
    started = true;
    activeArchObject = workingArch();
    // The slots are live from here on, before the controls get their values. A value set below
    // with its signal on would be taken for the user's own change and could bring up a question or
    // drop the framework.
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageSupports);
    wizard->showExpander(ui->tbRPEIcon_Bars);
    showRingType();
    showPageDiameter();
    // The generated TAD support joins TAD screws.
    ui->frTadRingSupport->setEnabled(wizard->isTadScheme());
    showTubeControls();
    // The box reflects support 0 as it is: a reopened project has it, a cleaned one lost it.
    setCheckedQuietly(ui->cbRingSupport, wizard->isTadScheme() && supportCurve(0));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frSupports, ui->frParams_supports,
                                                      ui->frTubes_supports, ui->frRingChoice_supports})
        w->setEnabled(true);
    updateSupportButtons();
    scene->showCommandTip(
        tr("Usage tip: Define or edit each support by selecting the correspondent button."));
    scene->update();
}

void CmdSupports::leaveCommand() {
    // A command that never ran has no page state to give back and goes straight to the base class.
    // Otherwise the editor is closed and pending picks are ended before the page is disconnected.
    if (started && ui && scene && wizard) {
        closeSupportEditor();
        if (definingSupport >= 0) stopPicking();
        stopTubeActions();
        disconnectPage();
        scene->hideCommandTip();
    }
    Command::leaveCommand();
}

void CmdSupports::cleanResults() {
    if (!scene) return;
    // An open editor is closed before the curve it works on is removed.
    closeSupportEditor();
    // Bars 2 and 3 are cleared along with the two main ones. A built framework is not among the
    // names removed here.
    for (int support : {0, 1, 2, 3})
        scene->removeCurve3D(supportCurve(support), false);
    for (const QString& name :
         {QStringLiteral("bar_def_0"), QStringLiteral("bar_def_1"), kPreview, kSupportsPreview})
        removeObject(name);
    scene->update();
}

void CmdSupports::onApply() {
    // Closed before the labels are renewed, so that they are worked out with no editor open. No
    // framework is built here.
    closeSupportEditor();
    updateSupportButtons();
}

void CmdSupports::processCompleted() {
    updateSupportButtons();
}

// ---------------------------------------------------------------- parameters

bool CmdSupports::usesTadSupportsDiameter() const {
    // The page's reading and writing both go through this choice, so the box shows the value it
    // changes. A scheme with four TAD arms that is also a distalizer uses the general supports
    // diameter.
    return wizard->isFourTadArmsScheme() && !wizard->isDistalizerScheme();
}

double CmdSupports::pageDiameter() const {
    // The wizard's values are floats, so 1.2 comes back as about 1.2000000477; the spin box rounds
    // it to its own number of decimals.
    return double(usesTadSupportsDiameter() ? wizard->tadSupportsDiameter() : wizard->supportsDiameter());
}

void CmdSupports::setPageDiameter(double diameter) {
    if (usesTadSupportsDiameter())
        wizard->setTadSupportsDiameter(float(diameter));
    else
        wizard->setSupportsDiameter(float(diameter));
}

void CmdSupports::showPageDiameter() {
    // Without the blocker, setValue would raise valueChanged and run onPrefChanged, which would
    // repeat its question just after the user had declined, or drop the framework on merely
    // showing a value.
    const QSignalBlocker block(ui->dsbSupportsDiameter_Supports);
    ui->dsbSupportsDiameter_Supports->setValue(pageDiameter());
}

// The box names do not match the constants: cbRingStandard_supports shows type 0, kRingAccurate,
// and cbRingTolerant_supports shows type 1, kRingStandard. A stored type other than 1 or 2 also
// falls to cbRingStandard_supports.
void CmdSupports::showRingType() {
    const int type = wizard->processPrefs.tadRingType;
    QCheckBox* box = type == kRingStandard   ? ui->cbRingTolerant_supports
                     : type == kRingOvalized ? ui->cbRingOvalized_supports
                                             : ui->cbRingStandard_supports;
    setCheckedQuietly(box, true);
}

void CmdSupports::onSavePrefs() {
    if (confirm(tr("Save preferences values?"),
                tr("Are you sure you want to save the values in the preferences?")))
        wizard->saveLocalPrefs();
}

void CmdSupports::onResetPrefs() {
    // The first question can stop the reset, and its text warns of the deletion when a framework
    // exists.
    const bool framework = hasBuiltFramework();
    const bool reset =
        framework ? confirm(tr("Reset preferences values?"),
                            tr("Thes values are used for already defined entites.\nAre you sure to reset the "
                               "parameters?\nAll elements build later using the parameters will be deleted."))
                  : confirm(tr("Reset preferences values?"),
                            tr("Are you sure you want to reset the preference values?"));
    if (!reset) return;
    // A "no" here does not cancel: the parameters are still reloaded, with false passed to
    // loadLocalPrefs, and the framework is still removed.
    const bool factory = confirm(tr("Reset to factory defaults?"),
                                 tr("Do you want to reset the parameters to factory defaults?"));
    wizard->loadLocalPrefs(factory);
    // Read back from the wizard after the reload; as the signal is blocked, onPrefChanged does not
    // ask once more.
    showPageDiameter();
    removeBuiltFramework();
    emit definitionChanged();
    markModified();
    scene->update();
}

// Asked whenever a framework exists, saved or not: an unsaved document lost its framework silently.
void CmdSupports::onPrefChanged(double val) {
    // The box already shows the new value when this runs, while the wizard still holds the old
    // one. With 2.0 stored and 2.5 entered, declining puts 2.0 back into the box and changes
    // nothing else.
    if (hasBuiltFramework() &&
        !confirm(tr("Redefine this parameter?"),
                 tr("This parameter is used for already defined entites.\nAre you sure to redefine this "
                    "parameter?\nAll elements build later using this parameter will be deleted."))) {
        showPageDiameter();
        return;
    }
    // Stored before definitionChanged is emitted, so that a listener reads the new diameter.
    setPageDiameter(val);
    removeBuiltFramework();
    markModified();
    emit definitionChanged();
    scene->update();
}

void CmdSupports::onChangeRing() {
    // The type comes from the box that sent the signal, so this has to run as a slot; a direct
    // call has no such sender and would be taken as kRingAccurate.
    const QObject* from = sender();
    const int type = from == ui->cbRingTolerant_supports   ? kRingStandard
                     : from == ui->cbRingOvalized_supports ? kRingOvalized
                                                           : kRingAccurate;
    // Clicking the type already in force asks nothing and keeps the framework.
    if (type == wizard->processPrefs.tadRingType) return;
    if (!confirmFrameworkRemoval()) {
        // The stored type has not changed yet, so showing it again checks the box that was in
        // force before the click.
        showRingType();
        return;
    }
    // Takes away the previews and the framework, which were built with the former ring type; the
    // question above has covered that.
    showConstructionView();
    wizard->processPrefs.tadRingType = type;
    emit definitionChanged();
    markModified();
}

// ---------------------------------------------------------------- construction view

// The callers have asked before a built framework goes.
void CmdSupports::showConstructionView() {
    removeObject(kPreview);
    removeObject(kSupportsPreview);
    removeBuiltFramework();
    if (treeViewFrame) {
        treeViewFrame->setFrameWorkObject(kPreview);
        treeViewFrame->setSupportsObject(kSupportsPreview);
    }
    // The two tubes are looked up one by one, since the outer test only tells that some object has
    // "tubeg_" in its name and one side may be missing.
    if (!scene->getObjects3DContaining(QStringLiteral("tubeg_")).isEmpty())
        for (const QString& name : {QStringLiteral("tubeg_left"), QStringLiteral("tubeg_right")})
            if (Object3D* tube = scene->getObject3D(name)) tube->setVisible(true);
    if (treeViewFrame) {
        // Group 0 goes with the upper arch and group 1 with the lower, each tested on its own: an
        // upper scheme alone gives 50 and 0, and a scheme that is neither gives 0 to both.
        treeViewFrame->setGroupOpacity(0, wizard->isUpperArchScheme() ? 50 : 0, true);
        treeViewFrame->setGroupOpacity(1, wizard->isLowerArchScheme() ? 50 : 0, true);
    }
}

// ---------------------------------------------------------------- preview

void CmdSupports::onPreview() {
    // A second press while a job runs is ignored, so two jobs never compete for the same preview
    // names.
    if (jobRunning || !scene || !wizard || !mainWindow) return;
    closeSupportEditor();
    updateSupportButtons();
    removeObject(kPreview);
    removeObject(kSupportsPreview);
    // Without preferences the tessellation falls back to 0.2.
    const float tessellation = preferences ? preferences->getFrameWorkTessellation() : 0.2f;
    // The flag takes the result of the start, so a job that could not be started leaves the button
    // free for another try. The finished job comes back through previewCompleted, which takes
    // ownership of it.
    jobRunning = startFrameworkJob(
        *this, *mainWindow, *wizard, tessellation, tr("FrameWork creation"),
        tr("The framework preview cannot be built."), {},
        [this](std::unique_ptr<WorkerMakeFramework> done) { previewCompleted(std::move(done)); });
}

void CmdSupports::endJob() {
    // Needed after a failed build as well as a good one, or onPreview would refuse every later
    // press.
    jobRunning = false;
    scene->update();
    mainWindow->setBusy(false, QString(), true, false);
}

void CmdSupports::previewCompleted(std::unique_ptr<WorkerMakeFramework> job) {
    // Settled before the meshes are handed on: show releases frameworkMesh, which is null from
    // then on. A null job and a job without a framework mesh both count as failed.
    const bool built = job && job->frameworkMesh;
    const auto show = [this](std::unique_ptr<meshkernel::Mesh>& mesh, const QString& name) {
        // The supports mesh is optional; when it is null the framework preview is shown alone.
        if (!mesh) return;
        removeObject(name);
        Object3D* preview = scene->addObject3D(mesh.release(), name, false, false);
        preview->setColor(kPreviewColour);
        preview->setFlatShading(false);
        preview->persistent = false;
    };
    if (built) {
        show(job->frameworkMesh, kPreview);
        show(job->supportsMesh, kSupportsPreview);
        markModified();
    }
    // The text is copied out before the job that holds it is destroyed.
    const QString error = job ? job->error : QString();
    job.reset();
    // The busy state ends before the warning below, so the message does not appear over a window
    // still marked as busy.
    endJob();
    if (treeViewFrame) {
        const int archOpacity = preferences ? preferences->getPreviewArchesOpacity() : 50;
        // Only the upper test decides here, so one group always gets the opacity and the other 0:
        // at 50, a scheme that is not upper gives 0 to group 0 and 50 to group 1.
        const bool upper = wizard->isUpperArchScheme();
        treeViewFrame->setFrameWorkObject(kPreview);
        treeViewFrame->setSupportsObject(kSupportsPreview);
        treeViewFrame->setGroupOpacity(0, upper ? archOpacity : 0, true);
        treeViewFrame->setGroupOpacity(1, upper ? 0 : archOpacity, true);
    }
    // The job's own error text is preferred; the general sentence stands in when there was no job
    // or it gave no text.
    if (!built)
        showWarning(tr("The framework preview has not been built."),
                    error.isEmpty() ? tr("The build gave no framework.") : error);
}
