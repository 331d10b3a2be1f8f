/*
 * Runs the face mask page from placing the parts, through a build on the thread pool, to saving
 * the resulting meshes. The stages meet in the scene: the editor leaves its parts there,
 * onMakeModels closes the editor and looks them up by name, and makeModelsCompleted adds the
 * results that onExportMask later reads. The presence of kFaceSupport decides whether the step is
 * complete, whether runCommand opens an editor and whether export is offered. maskEditor,
 * maskDefined and jobRunning are the shared state behind updateButtons, so code that changes them
 * has to refresh the buttons. Everything here runs on the GUI thread except the worker function
 * given to launchPoolJob.
 */
#include "Commands/distalizer/cmdfacemaskpositioner.h"

#include <easylogging++.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/scFaceMask.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/facemasksupports.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/resultwriter.h"
#include "catalogue/facemaskmodels.h"
#include "documents/meshfilewriter.h"
#include "forms/mainwindowform.h"

namespace {

// isDefined adds "_def" to this name and looks for "facemask_def" in the scene, so the editor's
// name and that test must change together.
const QString kEditorName = QStringLiteral("facemask");
const QString kFace = QStringLiteral("face");
const QString kFrontResult = QStringLiteral("FM_Upper");
const QString kChinResult = QStringLiteral("FM_Lower");
const QString kFaceSupport = QStringLiteral("FM_FaceSupport");

// Sensor positions as the editor takes them.
constexpr int kSensorCentre = 0;
// Left is +1 and right is -1 around the centre 0; onChangedSensorPosition passes these values to
// the editor unchanged.
constexpr int kSensorLeft = 1;
constexpr int kSensorRight = -1;

}  // namespace

CmdFaceMaskPositioner::CmdFaceMaskPositioner(QAction* action, QPushButton* button, bool checkable, int codeA,
                                             int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

CmdFaceMaskPositioner::~CmdFaceMaskPositioner() {
    disconnectPage();
    closeMaskEditor();
}

Command* createFaceMaskPositioner(MainWindow* mainWindow) {
    return new CmdFaceMaskPositioner(nullptr, nullptr, false, 0, 0, mainWindow);
}

// A scene that holds the face support but no definition object still counts as defined.
bool CmdFaceMaskPositioner::isDefined() {
    return scene &&
           (scene->getObject3D(kEditorName + QStringLiteral("_def")) || scene->getObject3D(kFaceSupport));
}

// Only the face support is tested; a missing front or chin result does not make the step
// incomplete.
bool CmdFaceMaskPositioner::isCompleted() {
    return scene && scene->getObject3D(kFaceSupport);
}

void CmdFaceMaskPositioner::initWithPreselections() {
    // runCommand sets started, so a page that has already run is not set up a second time from
    // here.
    if (!started) runCommand();
}

void CmdFaceMaskPositioner::leaveCommand() {
    // The page is disconnected and the editor closed before the base class leaves the command.
    if (ui && scene) onApply();
    Command::leaveCommand();
}

void CmdFaceMaskPositioner::cleanResults() {
    removeResults();
}

// Since kFaceSupport is among the three, the step stops being completed as soon as this has run.
void CmdFaceMaskPositioner::removeResults() {
    if (!scene) return;
    for (const QString& name : {kFrontResult, kChinResult, kFaceSupport})
        scene->removeObject3DNamed(name, false);
}

// ---------------------------------------------------------------- page

void CmdFaceMaskPositioner::connectPage() {
    // Old connections go first, because runCommand may run again without onApply in between;
    // otherwise one click on a button would call its slot twice.
    disconnectPage();
    pageConnections << connect(ui->dsbFaceOffset, &QDoubleSpinBox::valueChanged, this,
                               &CmdFaceMaskPositioner::onChangedOffset)
                    << connect(ui->dsbMaskFrontTickness, &QDoubleSpinBox::valueChanged, this,
                               &CmdFaceMaskPositioner::onChangedFrontThickness)
                    << connect(ui->dsbMaskChinTickness, &QDoubleSpinBox::valueChanged, this,
                               &CmdFaceMaskPositioner::onChangedChinThickness)
                    << connect(ui->cbFaceSensorSlot, &QCheckBox::toggled, this,
                               &CmdFaceMaskPositioner::onChangedSensorSlot)
                    << connect(ui->dsbSensorOffset, &QDoubleSpinBox::valueChanged, this,
                               &CmdFaceMaskPositioner::onChangedSensorOffset);
    // The clicked signal comes from the user only, not from setChecked, so correcting the boxes
    // inside the slot does not call it again.
    for (QCheckBox* box : {ui->cbSensorOnCenter, ui->cbSensorOnLeft, ui->cbSensorOnRight})
        pageConnections << connect(box, &QCheckBox::clicked, this,
                                   &CmdFaceMaskPositioner::onChangedSensorPosition);
    pageConnections
        << connect(ui->pbResetMask, &QPushButton::clicked, this, &CmdFaceMaskPositioner::onResetMask)
        << connect(ui->pbRedefineMask, &QPushButton::clicked, this, &CmdFaceMaskPositioner::onRedefineMask)
        << connect(ui->pbMakeMask, &QPushButton::clicked, this, &CmdFaceMaskPositioner::onMakeModels)
        << connect(ui->pbExportMaskModels, &QPushButton::clicked, this, &CmdFaceMaskPositioner::onExportMask);
}

void CmdFaceMaskPositioner::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdFaceMaskPositioner::runCommand() {
    if (!ui || !scene) return;
    started = true;
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageFaceMaskPositioner);
    if (wizard) {
        const ProcessPrefs& p = wizard->processPrefs;
        for (auto [box, value] : {std::pair{ui->dsbFaceOffset, p.faceOffset},
                                  std::pair{ui->dsbMaskFrontTickness, p.frontThickness},
                                  std::pair{ui->dsbMaskChinTickness, p.chinThickness}}) {
            // A spin box rounds to its decimals. If the page is still connected from an earlier
            // run, an unblocked setValue would write the rounded number back into the preferences.
            const QSignalBlocker blocker(box);
            box->setValue(value);
        }
    }
    // The slot box follows the scene: it is checked when a front holder exists. It has to be set
    // before createMaskEditor, which reads it to show the sensor.
    setCheckedQuietly(ui->cbFaceSensorSlot, scene->getObject3D(QLatin1String(facemask::kFrontHolderObject)));
    setCheckedQuietly(ui->cbSensorOnCenter, true);
    setCheckedQuietly(ui->cbSensorOnLeft, false);
    setCheckedQuietly(ui->cbSensorOnRight, false);
    // A mask already built is redefined on request only.
    if (!scene->getObject3D(kFaceSupport)) createMaskEditor();
    updateButtons();
    // Connecting comes last, so that on a first run the set-up above does not trigger the page's
    // slots.
    connectPage();
}

// May run twice in a row, as when leaveCommand follows an apply: an empty connection list and a
// closed editor are both left alone.
void CmdFaceMaskPositioner::onApply() {
    disconnectPage();
    closeMaskEditor();
    if (ui) updateButtons();
}

void CmdFaceMaskPositioner::createMaskEditor() {
    // An open editor is kept, so a repeated call does not lose the current placement.
    if (maskEditor || !scene) return;
    QString reason;
    maskEditor = scFaceMask::create(kEditorName, QColor(Qt::cyan), 1.0f, scene, &reason);
    // After a refusal maskEditor stays null, so updateButtons leaves the Redefine button enabled
    // and the user can try again from there.
    if (!maskEditor) {
        LOG(WARNING) << "Face mask: the editor cannot open: " << reason.toStdString();
        scene->showMessage(reason, true);
        maskDefined = false;
        updateButtons();
        return;
    }
    definedConnection =
        connect(maskEditor.get(), &scFaceMask::defined, this, &CmdFaceMaskPositioner::onDefinitionState);
    // The box may have been set before this editor existed, and toggled fires only on a change, so
    // the new editor has to be told here.
    if (ui->cbFaceSensorSlot->isChecked()) maskEditor->showSensor(true);
    // The returned state gives maskDefined its starting value; later changes arrive through
    // onDefinitionState.
    maskDefined = maskEditor->updateParts();
    emit definitionChanged();
    updateButtons();
}

void CmdFaceMaskPositioner::closeMaskEditor() {
    if (!maskEditor) return;
    // Disconnected before the reset, so that a signal sent while the editor is being destroyed
    // cannot reach onDefinitionState.
    disconnect(definedConnection);
    maskEditor.reset();
}

// Editing and exporting exclude each other. With an editor open, Reset and the build values are
// enabled; with it closed, Redefine is, and Export too once a face support exists. After a
// successful build, for example, open is false and the face support is present, so Redefine and
// Export are on and Make is off.
void CmdFaceMaskPositioner::updateButtons() {
    if (!ui || !scene) return;
    const bool open = maskEditor != nullptr;
    const bool slot = ui->cbFaceSensorSlot->isChecked();
    ui->pbResetMask->setEnabled(open);
    ui->pbRedefineMask->setEnabled(!open);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->dsbFaceOffset, ui->dsbMaskFrontTickness,
                                                      ui->dsbMaskChinTickness, ui->cbFaceSensorSlot})
        w->setEnabled(open);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->dsbSensorOffset, ui->cbSensorOnCenter,
                                                      ui->cbSensorOnLeft, ui->cbSensorOnRight})
        w->setEnabled(open && slot);
    // maskDefined can stay true after the editor closes, so it is not enough without open.
    ui->pbMakeMask->setEnabled(open && maskDefined && !jobRunning);
    ui->pbExportMaskModels->setEnabled(!open && scene->getObject3D(kFaceSupport));
}

// ---------------------------------------------------------------- parameters and editor

void CmdFaceMaskPositioner::onDefinitionState(bool state) {
    maskDefined = state;
    // The same condition as in updateButtons, applied to the one button that depends on the
    // definition state; keep the two in step.
    ui->pbMakeMask->setEnabled(state && maskEditor && !jobRunning);
}

void CmdFaceMaskPositioner::onChangedOffset(double value) {
    // The three build values are kept in the wizard's preferences only so that runCommand can show
    // them again; onMakeModels reads the spin boxes themselves.
    if (wizard) wizard->processPrefs.faceOffset = float(value);
}

void CmdFaceMaskPositioner::onChangedFrontThickness(double value) {
    if (wizard) wizard->processPrefs.frontThickness = float(value);
}

void CmdFaceMaskPositioner::onChangedChinThickness(double value) {
    if (wizard) wizard->processPrefs.chinThickness = float(value);
}

void CmdFaceMaskPositioner::onChangedSensorSlot(bool mode) {
    if (!maskEditor) return;
    maskEditor->showSensor(mode);
    // The sensor offset and position fields are enabled only with the slot on, so they are
    // refreshed after each toggle.
    updateButtons();
}

void CmdFaceMaskPositioner::onChangedSensorOffset(double value) {
    if (maskEditor) maskEditor->setSensorOffset(float(value));
}

// The three boxes are one exclusive group decided by the sender: a click on the checked box keeps it.
void CmdFaceMaskPositioner::onChangedSensorPosition(bool) {
    // Valid only as a slot of the three boxes: on a direct call sender() is null, no box matches
    // and all three would end up unchecked.
    QObject* from = sender();
    const std::pair<QCheckBox*, int> boxes[] = {{ui->cbSensorOnCenter, kSensorCentre},
                                                {ui->cbSensorOnLeft, kSensorLeft},
                                                {ui->cbSensorOnRight, kSensorRight}};
    for (const auto& [box, position] : boxes) {
        // A click on Left clears Centre and Right and sends position 1. A click on a box that was
        // already checked has just unchecked it, and this line checks it again.
        setCheckedQuietly(box, box == from);
        if (box == from && maskEditor) maskEditor->setSensorPosition(position);
    }
    scene->update();
}

void CmdFaceMaskPositioner::onResetMask() {
    // The sensor and its holder leave with the slot, or a later build would still cut the old slot.
    if (maskEditor && ui->cbFaceSensorSlot->isChecked()) maskEditor->showSensor(false);
    closeMaskEditor();
    updateButtons();
    cleanResults();
    // Must come before createMaskEditor, which would show the sensor again if the box were still
    // checked.
    setCheckedQuietly(ui->cbFaceSensorSlot, false);
    emit definitionChanged();
    createMaskEditor();
    // Set after the new editor exists and without blocking signals, so that a changed value
    // reaches that editor through onChangedSensorOffset.
    ui->dsbSensorOffset->setValue(1.0);
}

void CmdFaceMaskPositioner::onRedefineMask() {
    // With an editor open the mask is already being defined, so there is nothing to ask or remove.
    if (maskEditor) return;
    if (!confirm(tr("Redefine the mask?"),
                 tr("Are you sure to redefine the mask?\nAll elements build later using this element will be "
                    "deleted.")))
        return;
    // Results built from the old definition go before the editor opens; the step is then
    // incomplete until the next build.
    removeResults();
    createMaskEditor();
}

// ---------------------------------------------------------------- build

void CmdFaceMaskPositioner::onMakeModels() {
    if (jobRunning || !scene || !mainWindow) return;
    // The editor closes before its parts are collected from the scene. This also holds when the
    // build is refused below: the page then shows no editor, and Redefine opens one.
    closeMaskEditor();
    updateButtons();
    const auto element = [this](const char* name) { return scene->getObject3D(QLatin1String(name)); };
    FaceMaskElements elements;
    elements.face = scene->getObject3D(kFace);
    elements.bar = element(facemask::kBarObject);
    elements.frontShape = element(facemask::kFrontShapeObject);
    elements.frontSupport = element(facemask::kFrontSupportObject);
    // With the slot off, the front holder is not handed over even if the scene still contains one.
    if (ui->cbFaceSensorSlot->isChecked()) elements.frontHolder = element(facemask::kFrontHolderObject);
    elements.chinShape = element(facemask::kChinShapeObject);
    elements.chinSupport = element(facemask::kChinSupportObject);
    elements.chinHolder = element(facemask::kChinHolderObject);
    const QStringList missing = missingFaceMaskElements(elements);
    if (!missing.isEmpty()) {
        LOG(WARNING) << "Face mask: not built, missing " << missing.join(", ").toStdString();
        showWarning(tr("The mask cannot be built."),
                    tr("Missing elements:") + QLatin1Char('\n') + missing.join(QLatin1Char('\n')));
        return;
    }
    // The spin boxes are read here because widgets may be used on the GUI thread only; the worker
    // gets its numbers from the record.
    auto record = std::make_unique<WorkerFaceMask>();
    record->faceOffset = float(ui->dsbFaceOffset->value());
    record->frontThickness = float(ui->dsbMaskFrontTickness->value());
    record->chinThickness = float(ui->dsbMaskChinTickness->value());
    fillFaceMaskRecord(*record, elements);

    mainWindow->setBusy(true, tr("Prepare custom supports"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    // Set before the launch, so the completion, which clears it, cannot be overtaken by this line.
    // Until then onMakeModels refuses another build.
    jobRunning = true;
    if (!launchPoolJob<WorkerFaceMask>(
            std::move(record), workerFaceMaskSupports, this, mainWindow,
            [this](std::unique_ptr<WorkerFaceMask> done) { makeModelsCompleted(std::move(done)); })) {
        jobRunning = false;
        mainWindow->setBusy(false, QString(), true, false);
        return;
    }
    scene->update();
}

void CmdFaceMaskPositioner::makeModelsCompleted(std::unique_ptr<WorkerFaceMask> record) {
    // Cleared first and without conditions, so that a job that returns no record still lets the
    // user build again.
    jobRunning = false;
    if (record && scene) {
        // Replaces one visible result and hides the templates it was made from. A missing or empty
        // mesh changes nothing, so its templates stay visible beside the other results.
        const auto place = [this](std::unique_ptr<meshkernel::Mesh>& mesh, const QString& name,
                                  std::initializer_list<const char*> hide) {
            if (!mesh || mesh->faces.empty()) return;
            scene->removeObject3DNamed(name, false);
            // release gives the mesh up to the scene, so the record no longer holds it afterwards.
            Object3D* o = scene->addObject3D(mesh.release(), name, false, false);
            if (o) o->setColor(QColor(Qt::blue));
            for (const char* h : hide)
                if (Object3D* t = scene->getObject3D(QLatin1String(h))) t->setVisible(false);
        };
        place(record->frontResult, kFrontResult,
              {facemask::kFrontShapeObject, facemask::kFrontSupportObject});
        place(record->chinResult, kChinResult, {facemask::kChinShapeObject, facemask::kChinSupportObject});
        // Handled apart from place because it gets no colour and has no templates to hide. Adding
        // it is what makes the step complete.
        if (record->faceSupport && !record->faceSupport->faces.empty()) {
            scene->removeObject3DNamed(kFaceSupport, false);
            scene->addObject3D(record->faceSupport.release(), kFaceSupport, false, true);
        }
        if (!record->notes.isEmpty()) scene->showMessage(record->notes.join(QLatin1Char('\n')), true, true);
    }
    // Comes after the results are in the scene, since Export is enabled by finding the face
    // support there.
    updateButtons();
    if (mainWindow) {
        mainWindow->updateWindowTitle(QString(), false);
        mainWindow->setBusy(false, QString(), true, false);
    }
    if (treeViewFrame) treeViewFrame->resetFromScene(false, false);
}

// ---------------------------------------------------------------- export

void CmdFaceMaskPositioner::onExportMask() {
    if (!scene || !mainWindow) return;
    // Qt paths use "/" on every system.
    const QFileInfo last(mainWindow->lastDirectory());
    // baseName cuts at the first dot, so a last file "/work/case.v2.ply" proposes
    // "/work/case.stl".
    const QString proposed = last.path() + QLatin1Char('/') + last.baseName() + QStringLiteral(".stl");
    const QString chosen =
        askSaveFileName(tr("Export model"), proposed, QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
    if (chosen.isEmpty()) return;
    // Cleared only after a file name has been chosen, so cancelling the dialog keeps the failures
    // and report of the last export.
    exportFailures.clear();
    ExportReport report;
    const std::pair<QString, const char*> parts[] = {
        {kFaceSupport, "_FaceSupport"}, {kFrontResult, "_FrontSupport"}, {kChinResult, "_ChinSupport"}};
    for (const auto& [name, part] : parts) {
        const Object3D* o = scene->getObject3D(name);
        // A part that was not built enters neither list. If this happens to all three, both lists
        // stay empty, which the first message below relies on.
        if (!o || !o->mesh) continue;
        const QString file = exportPartName(chosen, QLatin1String(part));
        // One failed file does not stop the others; the loop goes on and the failure is reported
        // at the end.
        if (!saveMeshFile(file, *o->mesh)) {
            report.notWritten << file;
            continue;
        }
        report.written << file;
        // Written all the same: the user decides, told which part a printer would refuse.
        const EdgeDefects defects = edgeDefects(*o->mesh);
        const QString shown = QFileInfo(file).fileName();
        // With 3 open edges, tr puts 3 in place of %n and picks the matching plural form, then arg
        // puts the file name in place of %1. A part can collect both this note and the next.
        if (defects.open > 0)
            report.notes
                << tr("%1 is not closed: %n edge(s) border a hole.", nullptr, defects.open).arg(shown);
        if (defects.nonManifold > 0)
            report.notes << tr("%1 is not manifold: %n edge(s) are shared by more than two faces.", nullptr,
                               defects.nonManifold)
                                .arg(shown);
    }
    // Only this copy gets the system's own separators, for the log and lastExportFailures; the
    // report keeps the paths as they were written.
    exportFailures = report.notWritten;
    for (QString& file : exportFailures)
        file = QDir::toNativeSeparators(file);
    exportReport = reportText(report);
    if (!exportFailures.isEmpty())
        LOG(WARNING) << "Face mask: not exported " << exportFailures.join(", ").toStdString();
    // The order of the tests matters. Two files written and one failed gives the second message;
    // three written with one part open gives the third; the plain message is left for an export
    // without failures or notes.
    if (report.written.isEmpty() && report.notWritten.isEmpty())
        showWarning(tr("The mask has not been exported."), tr("There is no built part to export."));
    else if (report.written.isEmpty() || !report.notWritten.isEmpty())
        showWarning(tr("The mask has not been fully exported."), exportReport);
    else if (!report.notes.isEmpty())
        showWarning(tr("The mask has been exported, but not every part is a closed solid."), exportReport);
    else
        showMessageBox(mainWindow, tr("The mask has been exported."), exportReport, QMessageBox::NoIcon);
}
