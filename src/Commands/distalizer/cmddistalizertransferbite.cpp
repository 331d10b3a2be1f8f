// The page, the bite curves, the holes offset, the retention holes and the transfer-bite build.
#include "Commands/distalizer/cmddistalizertransferbite.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QStackedWidget>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/sccurve.h"
#include "Commands/wizard.h"
#include "MeshKernel/boxframescale.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/distalizerfinalmodels.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/transferbite.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

QString sideText(bool left) {
    return left ? QStringLiteral("upp_left") : QStringLiteral("upp_right");
}

// Left is 0 and right is 1 here, the reverse of the side numbers in CmdDigitalDistalizer. Use it
// only for this command's own arrays.
int sideIndex(bool left) {
    return left ? 0 : 1;
}

}  // namespace

Command* createDistalizerTransferBite(MainWindow* mainWindow) {
    return new CmdDDTransferBite(nullptr, nullptr, false, 0, 0, mainWindow);
}

CmdDDTransferBite::CmdDDTransferBite(QAction* action, QPushButton* button, bool checkable, int codeA,
                                     int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A running build reads scene meshes: it is told to stop, and its job, going with this command, waits
// for it before they can go. The window is left as it is: at quit it goes too.
CmdDDTransferBite::~CmdDDTransferBite() {
    if (biteBuild) biteBuild->stop = true;
    if (finalBuild) finalBuild->stop = true;
    disconnectPage();
    // Closing copies the curve points of an open edit into its definition, so the last changes are
    // not lost with the command.
    closeBiteEditor();
}

// ---------------------------------------------------------------- state queries

bool CmdDDTransferBite::isDefined() {
    if (!scene) return false;
    for (bool left : {true, false})
        if (scene->getObject3D("bite_def_" + sideText(left))) return true;
    return false;
}

// True only if each side with a bite definition also has its transfer bite, and at least one side
// has a definition. With two definitions and one result it is false, so export stays off.
bool CmdDDTransferBite::isCompleted() {
    if (!scene) return false;
    bool any = false;
    for (bool left : {true, false}) {
        if (!scene->getObject3D("bite_def_" + sideText(left))) continue;
        any = true;
        if (!scene->getObject3D("transfer_bite_" + sideText(left))) return false;
    }
    return any;
}

void CmdDDTransferBite::cleanResults() {
    if (!scene) return;
    for (bool left : {true, false})
        scene->removeObject3DNamed("transfer_bite_" + sideText(left), false);
    scene->update();
}

// Without a wizard this comes to 0.004 + 0.15 = 0.154.
float CmdDDTransferBite::sculptOffset() const {
    return (wizard ? wizard->bandIntOffset() : 0.004f) + 0.15f;
}

// ---------------------------------------------------------------- page and life cycle

void CmdDDTransferBite::connectPage() {
    // Dropping the old connections first keeps a second run of the command from connecting each
    // control twice, which would run its slots twice per click.
    disconnectPage();
    using Self = CmdDDTransferBite;
    pageConnections
        << connect(ui->pbEditLeftTransferBite, &QPushButton::toggled, this, &Self::onEditLeftTransferBite)
        << connect(ui->pbEditRightTransferBite, &QPushButton::toggled, this, &Self::onEditRightTransferBite)
        << connect(ui->pbResetRightTransferBite, &QPushButton::clicked, this, &Self::onResetRightTransferBite)
        << connect(ui->pbResetLeftTransferBite, &QPushButton::clicked, this, &Self::onResetLeftTransferBite)
        << connect(ui->dsbDDTransferBiteHolesOffset, &QDoubleSpinBox::valueChanged, this,
                   &Self::onChangeHoleOffset)
        << connect(ui->cbAnteriorHole, &QCheckBox::toggled, this, &Self::onToggleAnteriorHole)
        << connect(ui->cbPosteriorHole, &QCheckBox::toggled, this, &Self::onTogglePosteriorHole)
        << connect(ui->pbPreviewDDTransferBite, &QPushButton::clicked, this, &Self::onMakePreview)
        << connect(ui->pbDDSculpture, &QPushButton::clicked, this, &Self::onSculptResults)
        << connect(ui->pbExportDD, &QPushButton::clicked, this, &Self::onExportResults)
        << connect(ui->pbExportDDWebGL, &QPushButton::clicked, this, &Self::onExportWebGL);
}

void CmdDDTransferBite::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

// Reads the state of the command back from the scene: the type from a marker, the teeth from the
// brackets present, the options from the mere presence of named elements. It may also add a
// missing bite definition or bite body, so it changes the scene.
void CmdDDTransferBite::readDesign() {
    ddType = 0;
    if (Marker3D* scheme = scene->getMarker3D(QStringLiteral("DDscheme"))) {
        const float value = scheme->getPosition()[0];
        // The type is held as a float in the marker's X and rounded, so 2.9 gives 3. A value that
        // is not finite or lies outside 0 to 5 leaves type 0.
        if (std::isfinite(value) && value >= 0.0f && value <= 5.0f) ddType = int(std::lround(value));
    }
    for (bool left : {true, false}) {
        const int i = sideIndex(left);
        attachTeeth[size_t(i)].clear();
        tubeTeeth[size_t(i)] = left ? QStringLiteral("26") : QStringLiteral("16");
        for (const char* tooth : left ? std::array{"24", "23"} : std::array{"14", "13"})
            if (scene->getObject3D(QStringLiteral("bracket_") + QLatin1String(tooth))) {
                // Order counts: 24 is tried before 23 and 14 before 13, so where both brackets
                // exist the first of the pair is taken.
                attachTeeth[size_t(i)] = QLatin1String(tooth);
                break;
            }
        // A cleared name stands for "no such part"; the definition is created or reset only when
        // both names of the side are filled.
        if (!scene->getObject3D("bracket_" + tubeTeeth[size_t(i)])) tubeTeeth[size_t(i)].clear();
    }
    // A side with both teeth gets its bite definition when it has none yet.
    BracketPlacer placer(scene, 2, 0, 0.0f);
    for (bool left : {true, false}) {
        const int i = sideIndex(left);
        const QString def = "bite_def_" + sideText(left);
        // An existing definition is not touched, as it may hold the user's edited curve.
        if (!scene->getObject3D(def) && !attachTeeth[size_t(i)].isEmpty() && !tubeTeeth[size_t(i)].isEmpty())
            placer.resetDistalizerBite(left, true);
        hasBite[size_t(i)] = scene->getObject3D(def) != nullptr;
        // A reopened project keeps the definition only: its body is drawn from it again.
        if (hasBite[size_t(i)] && !scene->getObject3D("bite_" + sideText(left))) {
            // The curve editor is what draws the body, so opening and closing it once is enough to
            // get the body back.
            openBiteEditor(left);
            closeBiteEditor();
        }
    }
    // True for types 0, 2, 3 and 5.
    metalMaterial = ddType != 1 && ddType != 4;
    tubesOnBands = scene->getObject3D(QStringLiteral("DDBands")) != nullptr;
    anteriorHole = scene->getMarker3D(QStringLiteral("DD_antHole")) != nullptr;
    posteriorHole = scene->getMarker3D(QStringLiteral("DD_postHole")) != nullptr;
}

// Shows the page and fills it from the scene. The controls are set with their signals blocked,
// because their slots would otherwise discard built bites, ask for confirmation or rewrite markers
// while the page is only being loaded.
void CmdDDTransferBite::runCommand() {
    if (!ui || !scene) return;
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageDDTransferBite);
    connectPage();
    readDesign();
    holesOffset = preferences ? preferences->getTransferBiteHoleOffset() : 0.03f;
    {
        const QSignalBlocker block(ui->dsbDDTransferBiteHolesOffset);
        ui->dsbDDTransferBiteHolesOffset->setValue(holesOffset);
    }
    setCheckedQuietly(ui->cbAnteriorHole, anteriorHole);
    setCheckedQuietly(ui->cbPosteriorHole, posteriorHole);
    uncheckEditButtons();
    ui->pbPreviewDDTransferBite->setEnabled(true);
    // Export is open straight away when the scene already holds a transfer bite for each defined
    // side.
    const bool built = isCompleted();
    ui->pbExportDD->setEnabled(built);
    ui->pbExportDDWebGL->setEnabled(built);
    scene->update();
}

void CmdDDTransferBite::initWithPreselections() {
    // Keeps a command that has already run from being set up again.
    if (!started) runCommand();
}

void CmdDDTransferBite::onApply() {
    closeBiteEditor();
    if (ui) uncheckEditButtons();
    disconnectPage();
}

// Same clean-up as onApply, done before the base class leaves the command, so that the page's
// controls no longer reach this command's slots.
void CmdDDTransferBite::leaveCommand() {
    closeBiteEditor();
    if (ui) uncheckEditButtons();
    disconnectPage();
    Command::leaveCommand();
}

void CmdDDTransferBite::uncheckEditButtons() {
    setCheckedQuietly(ui->pbEditLeftTransferBite, false);
    setCheckedQuietly(ui->pbEditRightTransferBite, false);
}

void CmdDDTransferBite::afterDiscard() {
    // Preview stays off while a curve is being edited.
    ui->pbPreviewDDTransferBite->setEnabled(!biteEditor);
    ui->pbExportDD->setEnabled(false);
    ui->pbExportDDWebGL->setEnabled(false);
}

// ---------------------------------------------------------------- bite curves

void CmdDDTransferBite::closeBiteEditor() {
    if (!biteEditor) return;
    // editedBite is 2 for left and 1 for right, as set by openBiteEditor. It must still name the
    // curve of the open editor at this point, or the points would go into the other side's
    // definition.
    const QString def =
        editedBite == 2 ? QStringLiteral("bite_def_upp_left") : QStringLiteral("bite_def_upp_right");
    // The points have to be taken over before the reset below destroys the editor that holds them.
    if (Object3D* element = scene ? scene->getObject3D(def) : nullptr; element && element->mesh)
        element->mesh->vertices = biteEditor->definitionPoints();
    disconnect(biteEditorChanges);
    biteEditor.reset();
}

// Close an open editor before calling this: editedBite is overwritten at once, and replacing the
// editor directly would drop its points without storing them. Without a definition mesh no editor
// is opened.
void CmdDDTransferBite::openBiteEditor(bool left) {
    editedBite = left ? 2 : 1;
    Object3D* def = scene->getObject3D("bite_def_" + sideText(left));
    if (!def || !def->mesh) return;
    const QString name = "bite_" + sideText(left);
    biteEditor = std::make_unique<scCurve>(name, def->mesh->vertices, name, QColor(0, 255, 255), scene, false,
                                           false, true, true, false, false);
    biteEditor->setHandlersVisible(false, true, false);
    biteEditorChanges = connect(biteEditor.get(), &scCurve::curveChanged, this, &Command::definitionAdded);
}

// Removes the built bites of both sides and shows the plain bite bodies again. It also ends a
// running edit, so an editor can be opened only after this call.
void CmdDDTransferBite::clearTransferBites() {
    for (bool left : {true, false})
        scene->removeObject3DNamed("transfer_bite_" + sideText(left), false);
    closeBiteEditor();
    // Opening and closing draws the body from the stored definition again.
    for (bool left : {true, false}) {
        // A side without a definition has nothing to draw from.
        if (!hasBite[size_t(sideIndex(left))]) continue;
        openBiteEditor(left);
        closeBiteEditor();
    }
}

// Runs for both states of the edit buttons. Switching off also discards built transfer bites,
// since the curve they were made from may have changed.
void CmdDDTransferBite::editBite(bool left, bool mode) {
    QPushButton* own = left ? ui->pbEditLeftTransferBite : ui->pbEditRightTransferBite;
    QPushButton* other = left ? ui->pbEditRightTransferBite : ui->pbEditLeftTransferBite;
    if (mode) {
        const QString text = left ? tr("Edit left transfer bite?") : tr("Edit right transfer bite?");
        if (!confirm(text, tr("Are you sure you want to change the transfer bite?"))) {
            // Unchecking quietly matters: with signals on, the button would call this method again
            // with mode false and discard the bites the user has just chosen to keep.
            setCheckedQuietly(own, false);
            return;
        }
    }
    closeBiteEditor();
    clearTransferBites();
    setCheckedQuietly(other, false);
    if (mode) openBiteEditor(left);
    // No preview can be started during an edit, and export stays off until a new build has
    // succeeded.
    ui->pbPreviewDDTransferBite->setEnabled(!mode);
    ui->pbExportDD->setEnabled(false);
    ui->pbExportDDWebGL->setEnabled(false);
    scene->update();
}

void CmdDDTransferBite::onEditLeftTransferBite(bool mode) {
    editBite(true, mode);
}

void CmdDDTransferBite::onEditRightTransferBite(bool mode) {
    editBite(false, mode);
}

// Puts the bite definition of one side back to its default after asking. The built transfer bites
// of both sides are discarded, not just the one being reset.
void CmdDDTransferBite::resetBite(bool left) {
    const QString text = left ? tr("Reset left transfer bite?") : tr("Reset right transfer bite?");
    if (!confirm(text, tr("Are you sure you want to reset the transfer bite?"))) return;
    // The editor must be gone before the reset. Closed later, it would write its old points over
    // the fresh definition.
    closeBiteEditor();
    clearTransferBites();
    uncheckEditButtons();
    afterDiscard();
    const int i = sideIndex(left);
    if (!attachTeeth[size_t(i)].isEmpty() && !tubeTeeth[size_t(i)].isEmpty()) {
        const BracketPlacer placer(scene, 2, 0, 0.0f);
        placer.resetDistalizerBite(left, true);
        // Looked up again because the reset may have created a definition where there was none.
        hasBite[size_t(i)] = scene->getObject3D("bite_def_" + sideText(left)) != nullptr;
    }
    scene->update();
}

void CmdDDTransferBite::onResetRightTransferBite() {
    resetBite(false);
}

void CmdDDTransferBite::onResetLeftTransferBite() {
    resetBite(true);
}

// The offset goes into the cuts of a build, so a change makes existing transfer bites out of date.
// Confirmation is asked only if there is one to lose.
void CmdDDTransferBite::onChangeHoleOffset(double value) {
    const bool built = scene->getObject3D(QStringLiteral("transfer_bite_upp_left")) ||
                       scene->getObject3D(QStringLiteral("transfer_bite_upp_right"));
    if (built && !confirm(tr("Change holes offset"), tr("Are you sure?"))) {
        const QSignalBlocker block(ui->dsbDDTransferBiteHolesOffset);
        // holesOffset still holds the last accepted value. Going from 0.03 to 0.04 and declining
        // puts 0.03 back, with signals blocked so that the question is not asked a second time.
        ui->dsbDDTransferBiteHolesOffset->setValue(holesOffset);
        return;
    }
    holesOffset = float(value);
    clearTransferBites();
    uncheckEditButtons();
    afterDiscard();
    scene->update();
}

// ---------------------------------------------------------------- retention holes

void CmdDDTransferBite::toggleHole(const QString& markerName, bool on) {
    // Removing first keeps switching on twice from leaving two markers of the same name.
    scene->removeMarker3D(scene->getMarker3D(markerName), false);
    if (on) {
        Marker3D* marker = scene->addMarker3D(meshkernel::point(0, 0, 0), 0.0f, QColor(255, 0, 255),
                                              markerName, QString(), QString(), 1.0f);
        marker->setVisible(false);
        // Persistent and not pickable: the option stays with the scene but cannot be selected in
        // the view.
        marker->setPersistent(true);
        marker->setPickable(false);
    }
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

void CmdDDTransferBite::onToggleAnteriorHole(bool on) {
    anteriorHole = on;
    toggleHole(QStringLiteral("DD_antHole"), on);
}

void CmdDDTransferBite::onTogglePosteriorHole(bool on) {
    posteriorHole = on;
    toggleHole(QStringLiteral("DD_postHole"), on);
}

// ---------------------------------------------------------------- sculpture

void CmdDDTransferBite::onSculptResults() {
    if (mainWindow) mainWindow->startLocalChanges(sculptOffset(), true);
}

// ---------------------------------------------------------------- transfer-bite build

void CmdDDTransferBite::onMakePreview() {
    // biteBuild can follow only one record, so a second build must not start while one is running.
    if (isBuilding()) return;
    Object3D* undercut = scene->getObject3D(QStringLiteral("upper_undercut"));
    Object3D* leftBite = scene->getObject3D(QStringLiteral("bite_upp_left"));
    Object3D* rightBite = scene->getObject3D(QStringLiteral("bite_upp_right"));
    if (!undercut || (!leftBite && !rightBite)) return;

    // The navigation lock, the busy display and the disabled tree stay on until endBusy; a new way
    // out of the build has to pass through it.
    lockNavigation(true);
    mainWindow->setBusy(true, tr("Transfer bite\ncreation"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    // An open curve could otherwise still change a bite body while the job reads the scene's
    // meshes.
    closeBiteEditor();
    uncheckEditButtons();

    auto* record = new WorkerMakeDigitalDistalizerTransferBite;
    record->undercutModel = undercut;
    record->leftBite = leftBite;
    record->rightBite = rightBite;
    record->cellSize = double(0.4f);
    // Taken from the spin box at the moment of the build and applied to each cut, which is how the
    // holes get their clearance.
    const float margin = float(ui->dsbDDTransferBiteHolesOffset->value());
    for (Object3D* cut : scene->getObjects3DContaining(QStringLiteral("cut_"))) {
        // The tooth is read from the last two characters: "cut_26" gives "26" and is used only if
        // the left bite is there. Cuts of other teeth are ignored.
        const QString tooth = cut->name.right(2);
        const bool taken =
            (leftBite && tooth == QLatin1String("26")) || (rightBite && tooth == QLatin1String("16"));
        if (taken && cut->mesh)
            record->cutMeshes.push_back(meshkernel::scaleMeshInBoxFrame(*cut->mesh, margin));
    }
    prepareDistalizerTransferBite(record);

    // At quit the build is stopped before the scene goes.
    biteBuild = record;
    // This registers an address inside the record, so the last callback below must take it off the
    // list again.
    addBuildStop(&record->stop);
    launchPoolJob<WorkerMakeDigitalDistalizerTransferBite>(
        std::unique_ptr<WorkerMakeDigitalDistalizerTransferBite>(record), workerDigitalDistalizerTransferBite,
        this, mainWindow,
        [this](std::unique_ptr<WorkerMakeDigitalDistalizerTransferBite> done) {
            bitesCompleted(std::move(done));
        },
        [](WorkerMakeDigitalDistalizerTransferBite* done) { removeBuildStop(&done->stop); });
}

// Undoes what onMakePreview locked; the tree is set up again from the scene and so shows the new
// elements.
void CmdDDTransferBite::endBusy() {
    mainWindow->setBusy(false, QString(), true, false);
    lockNavigation(false);
    if (treeViewFrame) treeViewFrame->resetFromScene(false, false);
}

// Receives the finished record, or null if the job gave none. Each side is handled by itself: one
// that failed is reported at the end, while the other still gets its result.
void CmdDDTransferBite::bitesCompleted(std::unique_ptr<WorkerMakeDigitalDistalizerTransferBite> record) {
    biteBuild = nullptr;

    bool failed = !record;
    if (record) {
        // result is a reference to the record's own pointer, so clearing it below changes the
        // record and not a copy.
        const struct {
            bool left;
            Object3D* bite;
            meshkernel::Mesh*& result;
        } sides[] = {{true, record->leftBite, record->leftResult},
                     {false, record->rightBite, record->rightResult}};
        for (const auto& s : sides) {
            if (!s.bite) continue;
            const QString name = "transfer_bite_" + sideText(s.left);
            // The former result goes even if the new one turns out empty, so an outdated bite
            // cannot pass for the current one.
            scene->removeObject3DNamed(name, false);
            if (!s.result || s.result->faces.empty()) {
                failed = true;
                continue;
            }
            scene->addObject3D(s.result, name, false, false);
            // The mesh now belongs to the scene; the record must let go of it before it is freed.
            s.result = nullptr;
            // The plain bite body would cover the finished bite at the same place.
            s.bite->setVisible(false);
        }
    }
    // The text is copied out while the record still exists. A missing record or an empty error
    // gets the general message.
    const QString reason =
        record && !record->error.isEmpty() ? record->error : tr("The build gave no transfer bite.");
    record.reset();

    endBusy();
    // isCompleted asks for each defined side, so with two sides and one failure export stays
    // disabled.
    const bool built = isCompleted();
    ui->pbExportDD->setEnabled(built);
    ui->pbExportDDWebGL->setEnabled(built);
    scene->update();
    // Shown after endBusy, so the warning does not come up while the window is still locked.
    if (failed) showWarning(tr("The transfer bite has not been built."), reason);
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}
