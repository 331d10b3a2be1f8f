/*
 * Lets the user shape the bite body of one arch, builds the transfer bite from it on a worker
 * thread and exports the result. The page works on one arch at a time, chosen by `upper`, and
 * scene objects are found by names made from it. The curve points are kept as the vertices of the
 * "bite_def_" mesh: an editor starts from them and writes them back when it finishes, so it has to
 * be finished before the arch changes, the definition is replaced or a build begins. A build
 * travels in a record that the worker fills and processCompleted turns into a scene object, with
 * the window locked in between. A change to the bite body removes the transfer bite built from it.
 */
#include "Commands/bonding/cmdtransferbite.h"
#include "Commands/checkquietly.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editors/sccurve.h"
#include "MeshKernel/boxframescale.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/resultwriter.h"
#include "builders/workers/transferbite.h"
#include "builders/workers/workpool.h"
#include "documents/workerexporter.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// The teeth whose jigs and brackets the page shows; the second molars carry none.
constexpr int kTeeth[] = {16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26,
                          36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46};

}  // namespace

CmdTransferBite::CmdTransferBite(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                 MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// A running build reads the bite body and the model: it is told to stop and has to end before they can go.
// The window is left as it is: at quit it goes too.
CmdTransferBite::~CmdTransferBite() {
    // A watcher exists only while a build is under way. It is disconnected first so that
    // processCompleted is not called on a command being destroyed, and the stop flag leaves the
    // common list before the record that holds it is deleted. The unused result mesh belongs to
    // the record and is deleted with it.
    if (watcher) {
        watcher->disconnect(this);
        building->stop = true;
        removeBuildStop(&building->stop);
        watcher->waitForFinished();
        WorkerMakeTransferBite* record = watcher->result();
        if (record) delete record->result;
        delete record;
        delete watcher;
    }
    disconnectPage();
}

// Fills the arch into the pattern: with the upper arch chosen "bite_def_%1" gives "bite_def_upper"
// and "%1_undercut" gives "upper_undercut".
QString CmdTransferBite::archName(const char* pattern) const {
    return QString::fromLatin1(pattern).arg(upper ? QStringLiteral("upper") : QStringLiteral("lower"));
}

Object3D* CmdTransferBite::archObject(const char* pattern) const {
    return scene ? scene->getObject3D(archName(pattern)) : nullptr;
}

// Old connections go first, so running the command again does not make a click call its slot
// twice.
void CmdTransferBite::connectPage() {
    disconnectPage();
    pageConnections
        << connect(ui->pbEditUpperTransferBite, &QPushButton::clicked, this, &CmdTransferBite::onChangeArch)
        << connect(ui->pbEditLowerTransferBite, &QPushButton::clicked, this, &CmdTransferBite::onChangeArch)
        << connect(ui->pbEditTransferBite, &QPushButton::toggled, this, &CmdTransferBite::onEditTransferBite)
        << connect(ui->pbResetTransferBite, &QPushButton::clicked, this,
                   &CmdTransferBite::onResetTransferBite)
        << connect(ui->pbPreviewTransferBite, &QPushButton::clicked, this, &CmdTransferBite::onMakePreview)
        << connect(ui->pbSculptTransfeBite, &QPushButton::clicked, this,
                   &CmdTransferBite::onSculptTransferBite)
        << connect(ui->pbExportTransferBite, &QPushButton::clicked, this,
                   &CmdTransferBite::onExportTransferBite)
        << connect(ui->dsbTransferBiteHolesOffset, &QDoubleSpinBox::valueChanged, this,
                   &CmdTransferBite::onChangeHoleOffset);
}

void CmdTransferBite::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdTransferBite::runCommand() {
    if (!ui || !scene) return;
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageTransferBite);
    connectPage();
    // The last accepted offset; the spin box is set back to it when a change is refused.
    holeOffset = preferences ? preferences->getTransferBiteHoleOffset() : 0.03f;
    {
        // Without the blocker the initial value would go through onChangeHoleOffset, which can ask
        // questions and rebuild the bite.
        const QSignalBlocker block(ui->dsbTransferBiteHolesOffset);
        ui->dsbTransferBiteHolesOffset->setValue(holeOffset);
    }
    onChangeArch();
}

void CmdTransferBite::onApply() {
    finishBiteCurveEditor();
    uncheckEdit();
    disconnectPage();
}

// Entering the step again while the command is started does not rebuild the page.
void CmdTransferBite::initWithPreselections() {
    if (!started) runCommand();
}

// The editor is finished first, so that the dragged points reach the definition before the page is
// let go.
void CmdTransferBite::leaveCommand() {
    finishBiteCurveEditor();
    if (ui) uncheckEdit();
    disconnectPage();
    Command::leaveCommand();
}

// Unchecks without running onEditTransferBite, which would remove the transfer bite.
void CmdTransferBite::uncheckEdit() {
    setCheckedQuietly(ui->pbEditTransferBite, false);
}

// Preview and export exclude each other: `true` means that no transfer bite stands and one can be
// built, `false` that there is one to export.
void CmdTransferBite::setFinalizeEnabled(bool enabled) {
    ui->pbPreviewTransferBite->setEnabled(enabled);
    ui->pbExportTransferBite->setEnabled(!enabled);
    ui->pbSculptTransfeBite->setEnabled(false);
}

void CmdTransferBite::removeTransferBite() {
    if (Object3D* old = archObject("transfer_bite_%1")) scene->removeObject3D(old, false);
}

// Slots that need the definition call this first; on false the user has been told and the edit
// button is off again.
bool CmdTransferBite::needBiteDefinition() {
    if (archObject("bite_def_%1")) return true;
    showWarning(tr("The transfer bite has no definition."),
                tr("Reset the transfer bite to define it from the brackets of the arch."));
    uncheckEdit();
    return false;
}

// Brings visibility and buttons in line with the chosen arch. The bite body is shown only until
// its transfer bite exists, which then takes its place.
void CmdTransferBite::updateArchView() {
    if (treeViewFrame) {
        treeViewFrame->setGroupOpacity(0, upper ? 100 : 0, true);
        treeViewFrame->setGroupOpacity(1, upper ? 0 : 100, true);
    }
    const bool tbU = scene->getObject3D(QStringLiteral("transfer_bite_upper")) != nullptr;
    const bool tbL = scene->getObject3D(QStringLiteral("transfer_bite_lower")) != nullptr;
    const auto show = [this](const char* name, bool visible) {
        if (Object3D* o = scene->getObject3D(QLatin1String(name))) o->setVisible(visible);
    };
    show("transfer_bite_upper", upper);
    show("bite_upper", upper && !tbU);
    show("transfer_bite_lower", !upper);
    show("bite_lower", !upper && !tbL);
    setFinalizeEnabled(upper ? !tbU : !tbL);
    for (int tooth : kTeeth) {
        // The first digit is the quadrant: 16 / 10 gives 1, an upper tooth, and 36 / 10 gives 3, a
        // lower one.
        const bool inArch = (tooth / 10 <= 2) == upper;
        const bool used = scene->getMarker3D(QStringLiteral("bracketUsed_%1").arg(tooth)) != nullptr;
        if (Object3D* jig = scene->getObject3D(QStringLiteral("jig_%1").arg(tooth)))
            jig->setVisible(used && inArch);
        if (Object3D* bracket = scene->getObject3D(QStringLiteral("bracket_%1").arg(tooth))) {
            bracket->setPlasterLook(1.0f);
            bracket->setVisible(used && inArch);
        }
    }
    if (tools3D) tools3D->workingView(upper);
    scene->update();
}

// Groups 7 and 8 follow the upper arch, 9 and 10 the lower one; the group of the arch not shown is
// both disabled and faded out.
void CmdTransferBite::enableArchPanel() {
    if (!treeViewFrame) return;
    treeViewFrame->enableGroups(upper, !upper, false, false, false, false, false, upper, upper, !upper,
                                !upper, false, false, false, false, true);
    for (int group : {7, 8})
        treeViewFrame->setGroupOpacity(group, upper ? 100 : 0, true);
    for (int group : {9, 10})
        treeViewFrame->setGroupOpacity(group, upper ? 0 : 100, true);
}

// Replaces biteEditor, so callers finish the former one before; simply overwriting it would lose
// its points.
void CmdTransferBite::startBiteCurveEditor(const QString& name,
                                           const std::vector<meshkernel::point>& definition,
                                           const QString& curveName) {
    biteEditor = std::make_unique<scCurve>(name, definition, curveName, QColor(Qt::cyan), scene, false, false,
                                           true, true, false, false);
    biteEditor->setHandlersVisible(false, true, false);
    connect(biteEditor.get(), &scCurve::curveChanged, this, &Command::definitionAdded);
}

// Writes to the definition of the arch that `upper` names at this moment, so it must run before
// `upper` changes. Does nothing when no editor is open.
void CmdTransferBite::finishBiteCurveEditor() {
    if (!biteEditor) return;
    if (Object3D* def = archObject("bite_def_%1"); def && def->mesh)
        def->mesh->vertices = biteEditor->definitionPoints();
    disconnect(biteEditor.get(), &scCurve::curveChanged, this, &Command::definitionAdded);
    biteEditor.reset();
}

void CmdTransferBite::onChangeArch() {
    // Has to stand before `upper` is read anew; otherwise the points of one arch would be stored
    // as the definition of the other.
    finishBiteCurveEditor();
    uncheckEdit();
    upper = ui->pbEditUpperTransferBite->isChecked();
    updateArchView();
    enableArchPanel();
    uncheckEdit();
}

// Opening asks before a built transfer bite is given up, and a missing definition or a refusal
// returns before anything is removed. Closing asks nothing and stores the curve.
void CmdTransferBite::onEditTransferBite(bool mode) {
    if (mode && !needBiteDefinition()) return;
    if (archObject("transfer_bite_%1") && mode &&
        !confirm(tr("Edit transfer bite?"), tr("Are you sure you want to change the transfer bite?"))) {
        uncheckEdit();
        return;
    }
    removeTransferBite();
    setFinalizeEnabled(true);
    finishBiteCurveEditor();
    if (mode)
        startBiteCurveEditor(archName("bite_%1"), archObject("bite_def_%1")->mesh->vertices,
                             archName("bite_%1"));
}

// The definition is made again from the brackets, on the occlusal plane (1) or the local one (0).
// If editing was on, it goes on with the new definition.
void CmdTransferBite::onResetTransferBite() {
    if (!confirm(tr("Reset transfer bite?"), tr("Are you sure you want to reset the transfer bite?"))) return;
    const bool occlusal = askTwoChoices(tr("Transfer bite reference plane"),
                                        tr("Do you want to use the occlusal plane instead of the local "
                                           "reference plane for constructing the bite "
                                           "transfer?"),
                                        tr("Yes"), tr("No"));
    removeTransferBite();
    setFinalizeEnabled(true);
    // Closed before the new scheme is made; afterwards it would write the old points over the new
    // definition.
    finishBiteCurveEditor();
    {
        BracketPlacer placer(scene, true, 0);
        placer.makeBracketScheme(upper, occlusal ? 1 : 0);
        if (ui->pbEditTransferBite->isChecked())
            onEditTransferBite(true);
        else
            updateArchView();
    }
}

// A change is accepted only with a definition present and, if a transfer bite stands, with the
// user's consent. Otherwise the box goes back: from 0.03 to 0.05 and refused, it shows 0.03 again,
// with signals blocked so that this does not count as another change.
void CmdTransferBite::onChangeHoleOffset(double val) {
    if (!archObject("bite_def_%1")) {
        needBiteDefinition();
        const QSignalBlocker block(ui->dsbTransferBiteHolesOffset);
        ui->dsbTransferBiteHolesOffset->setValue(holeOffset);
        return;
    }
    if (archObject("transfer_bite_%1")) {
        if (!confirm(tr("Change holes offset"), tr("Are you sure?"))) {
            const QSignalBlocker block(ui->dsbTransferBiteHolesOffset);
            ui->dsbTransferBiteHolesOffset->setValue(holeOffset);
            return;
        }
        removeTransferBite();
    }
    holeOffset = float(val);
    // Stores the last drags first, as the rebuild below starts from the stored points.
    finishBiteCurveEditor();
    uncheckEdit();
    setFinalizeEnabled(true);
    // Building the editor rebuilds the bite body from the stored definition; finishing writes it back.
    startBiteCurveEditor(archName("bite_%1"), archObject("bite_def_%1")->mesh->vertices, archName("bite_%1"));
    finishBiteCurveEditor();
}

// Runs on the GUI thread up to setFuture: it locks the window, gathers the input into a record and
// hands it to the pool. processCompleted undoes the locking, so what is switched off here must be
// switched on there.
void CmdTransferBite::onMakePreview() {
    // One build at a time; the record and its stop flag are tracked by single pointers.
    if (watcher) return;
    Object3D* bite = archObject("bite_%1");
    Object3D* undercut = archObject("%1_undercut");
    if (!bite || !undercut) return;

    QSizePolicy policy = ui->frameNavigation->sizePolicy();
    // The hidden frame keeps its space, so the layout does not jump during the build.
    policy.setRetainSizeWhenHidden(true);
    ui->frameNavigation->setSizePolicy(policy);
    ui->frameNavigation->hide();
    ui->wizardframe->setEnabled(false);
    mainWindow->setMenuEnabled(false);
    mainWindow->setBusy(true, tr("Transfer bite\ncreation"), true, false);
    // The worker reads the bite body and the model: no document may replace them meanwhile.
    mainWindow->holdSceneRead(true);
    if (treeViewFrame) treeViewFrame->disableAll();
    finishBiteCurveEditor();
    uncheckEdit();

    auto* record = new WorkerMakeTransferBite;
    record->undercutModel = undercut;
    record->bite = bite;
    record->upperArch = upper;
    record->cellSize = double(0.4f);
    const float margin = float(ui->dsbTransferBiteHolesOffset->value());
    // The last two characters of the name are the tooth, "14" for "cut_14". Cuts of the other
    // arch, without a mesh or of a tooth without its "bracketUsed_" flag are left out; the others
    // go in scaled by the hole offset in the box.
    for (Object3D* cut : scene->getObjects3DContaining(QStringLiteral("cut_"))) {
        const QString tooth = cut->name.right(2);
        const bool inArch = upper ? (tooth.startsWith('1') || tooth.startsWith('2'))
                                  : (tooth.startsWith('3') || tooth.startsWith('4'));
        if (!inArch || !cut->mesh || !scene->getMarker3D(QStringLiteral("bracketUsed_") + tooth)) continue;
        record->cutMeshes.push_back(meshkernel::scaleMeshInBoxFrame(*cut->mesh, margin));
    }
    prepareTransferBite(record);

    // At quit the build is stopped before the scene goes.
    building = record;
    // The list keeps the address of the flag inside the record, so the entry has to be removed
    // before the record is deleted.
    addBuildStop(&record->stop);
    watcher = new QFutureWatcher<WorkerMakeTransferBite*>();
    // Connected before setFuture, so that a build that ends at once is still reported.
    connect(watcher, &QFutureWatcher<WorkerMakeTransferBite*>::finished, this,
            &CmdTransferBite::processCompleted);
    watcher->setFuture(QtConcurrent::run(workPool(), workerTransferBite, record));
}

// Clears the members first, so that a new build can start, then takes over the record, puts its
// mesh into the scene and unlocks the window on success and failure alike.
void CmdTransferBite::processCompleted() {
    if (!watcher || sender() != watcher) return;
    QFutureWatcher<WorkerMakeTransferBite*>* done = watcher;
    done->disconnect(this);
    watcher = nullptr;
    removeBuildStop(&building->stop);
    building = nullptr;
    std::unique_ptr<WorkerMakeTransferBite> record(done->result());
    delete done;

    QString failure;
    if (record && record->result && !record->result->faces.empty()) {
        // The arch comes from the record, which holds the one the build was started for.
        const bool recordUpper = record->upperArch;
        const QString name = QStringLiteral("transfer_bite_%1").arg(recordUpper ? "upper" : "lower");
        if (Object3D* old = scene->getObject3D(name)) scene->removeObject3D(old, false);
        scene->addObject3D(record->result, name, false, false);
        // The mesh now belongs to the scene; the pointer is cleared so that the record no longer
        // refers to it.
        record->result = nullptr;
    } else {
        // The worker's own message is preferred; the general text covers a build that ended
        // without a mesh or with one that has no faces.
        failure = record && !record->error.isEmpty() ? record->error : tr("The build gave no transfer bite.");
        if (record) {
            delete record->result;
            record->result = nullptr;
        }
    }
    record.reset();

    // Released only after the result is in the scene and the record is gone, since until then the
    // build counts as reading the model.
    mainWindow->holdSceneRead(false);
    mainWindow->setBusy(false, QString(), true, false);
    mainWindow->setMenuEnabled(true);
    ui->wizardframe->setEnabled(true);
    ui->frameNavigation->show();
    enableArchPanel();
    updateArchView();
    // Comes last, so that the window is already unlocked when the message appears.
    if (!failure.isEmpty()) showWarning(tr("The transfer bite has not been built."), failure);
}

void CmdTransferBite::onExportTransferBite() {
    Object3D* bite = archObject("transfer_bite_%1");
    if (!bite || !bite->mesh) return;
    // Qt paths use "/" on every system.
    const QFileInfo last(mainWindow->lastDirectory());
    // Proposes the last used path without its suffix; baseName stops at the first dot, so
    // "case.v2.stl" gives "case".
    const QString proposed = last.path() + QLatin1Char('/') + last.baseName();
    const QString chosen =
        askSaveFileName(tr("Export model"), proposed, QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
    if (chosen.isEmpty()) return;
    WorkerExporter record;
    // The exporter's record owns its mesh, so it gets a copy and the scene keeps its own.
    record.archMesh = std::make_unique<meshkernel::Mesh>(*bite->mesh);
    // Holds the full path the user chose, not just a name.
    record.archName = chosen;
    const ExportReport report = writeExportResults(record);
    if (!report.complete())
        showWarning(tr("The transfer bite has not been exported."),
                    tr("Not written:") + QLatin1Char('\n') + QDir::toNativeSeparators(chosen));
}

void CmdTransferBite::onSculptTransferBite() {}
