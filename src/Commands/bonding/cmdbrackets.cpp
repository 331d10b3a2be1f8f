/*
 * Opens, leaves and closes the bracket page, as a workflow step or in direct mode, and runs the
 * tray export. Both starts arrange the scene and the visibility panel, show the positions table
 * and then call buildBracketPage, which fills the widget lists and makes the connections;
 * closeBracketPage drops both again. The flag started tells whether the page is open and guards
 * these paths. An export hands a record to a worker thread and gets it back through trayWatcher,
 * whose finished signal leads to the writing of the files on the GUI thread.
 */
#include "Commands/bonding/cmdbrackets.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMessageLogger>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editors/scBracketEditor.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/workers/brackettray.h"
#include "builders/workers/resultwriter.h"
#include "builders/workers/workpool.h"
#include "documents/workerexporter.h"
#include "forms/mainwindowform.h"

namespace {

void trace(const char* text) {
    QMessageLogger().debug() << text;
}

// The text is used for the log lines of postProcessing. The switch has no default label, so a
// compiler that checks enum switches can report a newly added result; a value outside the list
// ends as "unknown".
const char* schemeResultText(BracketPlacer::SchemeResult result) {
    switch (result) {
        case BracketPlacer::SchemeResult::Built:
            return "built";
        case BracketPlacer::SchemeResult::TooFewTeeth:
            return "too few teeth";
        case BracketPlacer::SchemeResult::NoUsedBracket:
            return "no used bracket";
        case BracketPlacer::SchemeResult::NoJigOrTooth:
            return "no used bracket with its jig and tooth";
        case BracketPlacer::SchemeResult::TooFewSections:
            return "too few sections";
    }
    return "unknown";
}

}  // namespace

CmdBrackets::CmdBrackets(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                         MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    // Without a wizard the flag is true; with one it is false for the tray workflow and true
    // otherwise.
    postProcessingRequired = !wizard || !wizard->isBracketTrayScheme();
}

// An open editor takes its handles and labels along. A running tray export still reads the scene: it
// has to end before anything it reads can go.
CmdBrackets::~CmdBrackets() {
    if (!trayWatcher) return;
    // Disconnecting comes first, so that the finished signal cannot call a slot of the object
    // being destroyed.
    trayWatcher->disconnect(this);
    trayWatcher->waitForFinished();
    // The future carries a plain pointer and does not delete it, so the record the completion slot
    // would have taken is freed here, before the watcher that gives access to it.
    delete trayWatcher->result();
    delete trayWatcher;
}

void CmdBrackets::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

bool CmdBrackets::isFirstSystem() const {
    return !scene || bracketmarkers::usesFirstSystem(scene);
}

// One object with "bracket_" in its name is enough; neither the arches nor the usage flags are
// looked at.
bool CmdBrackets::isDefined() {
    return scene && scene->getFirstObject3DContaining(QStringLiteral("bracket_")) != nullptr;
}

// In the tray workflow the brackets themselves complete the step; otherwise an object with
// "bite_def" in its name must exist.
bool CmdBrackets::isCompleted() {
    if (wizard && wizard->isBracketTrayScheme()) return isDefined();
    return scene && scene->getFirstObject3DContaining(QStringLiteral("bite_def")) != nullptr;
}

// The arch flags hold what the last page build found, since closing the page keeps them; before a
// first build both are false and no scheme is made. A scheme that could not be built is only
// logged: the signal is emitted and true returned in every case.
bool CmdBrackets::postProcessing() {
    if (scene && wizard) {
        BracketPlacer placer(scene, isFirstSystem(), wizard->isBracketTrayScheme());
        if (hasUpperArch)
            QMessageLogger().debug() << "Upper bite definition:"
                                     << schemeResultText(placer.makeBracketScheme(true, 0));
        if (hasLowerArch)
            QMessageLogger().debug() << "Lower bite definition:"
                                     << schemeResultText(placer.makeBracketScheme(false, 0));
    }
    emit completedPostProcessing();
    return true;
}

// Steps 4 and 5 of the workflow start, shared with the direct start.
static void arrangeScene(CustomOpenGLScene* scene, Tools3D* tools3D) {
    scene->setObjectsVisibilityByName(false, {QStringLiteral("lowerArch"), QStringLiteral("upperArch")});
    scene->setCurvesVisibilityByName(false, {});
    scene->setMarkersVisibilityByName(false, {});
    if (tools3D) {
        tools3D->frontView();
        tools3D->fitView();
    }
}

// The visibility panel of an open page: the arches and brackets, the jigs when jigs is set; the expander,
// supports and framework rows hidden. A step start also shows the bracket rows.
static void arrangePanel(TreeViewFrame* panel, Wizard* wizard, bool keepRedJigs, bool showBracketRows,
                         bool jigs) {
    panel->setTeethFollowArches(true);
    panel->setKeepRedJigs(keepRedJigs);
    panel->setAnnotationsEnabled(false);
    panel->setHelp(false, QString());
    panel->resetFromScene(wizard->isTadScheme(), false);
    // The group calls follow resetFromScene, so they have the last word on the rows they name.
    panel->setGroupVisible(2, false);
    if (showBracketRows) {
        panel->setGroupVisible(7, true);
        panel->setGroupVisible(9, true);
    }
    panel->setGroupVisible(6, false);
    panel->setGroupVisible(3, false);
    // Counted from 0, arguments 0 and 1 are the upper and lower arch, 7 and 9 their brackets, 8
    // and 10 their jigs; the calls with a group number count the same way.
    panel->enableGroups(true, true, false, false, false, false, false, true, jigs, true, jigs, false, false,
                        false, false, true);
}

void CmdBrackets::initWithPreselections() {
    directMode = false;
    // buildBracketPage appends to the widget and connection lists, so building over an open page
    // would enter each button twice and run its slot twice per signal.
    if (started) {
        trace("Already started Brackets");
        return;
    }
    if (!scene || !ui || !wizard || !treeViewFrame) return;
    started = true;
    trace("Start Brackets");
    arrangeScene(scene, tools3D);

    // The tray workflow shows no jigs.
    const bool jigs = !wizard->isBracketTrayScheme();
    arrangePanel(treeViewFrame, wizard, jigs, true, jigs);

    ui->pbBack->hide();
    ui->pbDirectSaveChanges->hide();
    scene->showBondingForm(true, false);
    // The page is built last because the build ends by drawing it, when the panel and the form
    // have to be in their final state.
    buildBracketPage();
}

void CmdBrackets::startDirectBrackets() {
    if (!scene || !ui || !wizard || !treeViewFrame) return;
    // Unlike the step start, this one takes over an open page: it is closed first, which empties
    // the lists the new build fills.
    if (started) closeBracketPage();
    directMode = true;
    started = true;
    trace("Start Direct Brackets");
    arrangeScene(scene, tools3D);

    arrangePanel(treeViewFrame, wizard, true, false, true);

    scene->showBondingForm(true, true);
    ui->pbDirectSaveChanges->show();
    ui->pbBack->show();
    buildBracketPage();
}

void CmdBrackets::leaveCommand() {
    // An open page implies a scene, a form and a visibility panel, since started is set only after
    // they were tested; that is why they are used unchecked below.
    if (!started) return;
    trace("Leave Brackets");
    scene->hideCommandTip();
    onApply();
    treeViewFrame->setTeethFollowArches(false);
    treeViewFrame->setKeepRedJigs(false);
    scene->showBondingForm(false, false);
}

void CmdBrackets::closeForDocumentReset() {
    // The editor holds the document's tooth and bracket: it goes first, page open or not.
    if (editor) {
        // endEditing unchecks the edit buttons through editButtons, so it must run before
        // closeBracketPage empties that list. Unlike leaveCommand, this path does not mark the
        // document as modified.
        endEditing();
        closeBracketEditor(false);
    }
    if (!started) return;
    closeBracketPage();
    if (treeViewFrame) {
        treeViewFrame->setTeethFollowArches(false);
        treeViewFrame->setKeepRedJigs(false);
    }
    if (scene) scene->showBondingForm(false, false);
    directMode = false;
}

// Builds the page alone, without the scene and panel arrangement of the two starts; an open page
// is left as it is.
void CmdBrackets::runCommand() {
    if (!started) buildBracketPage();
}

void CmdBrackets::onApply() {
    markModified();
    closeBracketPage();
}

void CmdBrackets::cleanResults() {
    if (!scene) return;
    // The parts are matched anywhere in the name. The usage choice does not match:
    // "bracketUsed_14" does not contain "bracket_".
    for (const char* part : {"jig_", "cut_", "bracket_"})
        for (Object3D* o : scene->getObjects3DContaining(QLatin1String(part)))
            scene->removeObject3D(o, false);
    for (bool upper : {true, false})
        if (Marker3D* table = scene->getMarker3D(bracketmarkers::tableMarkerName(upper)))
            scene->removeMarker3D(table, false);
}

void CmdBrackets::onDirectSave() {
    if (mainWindow) mainWindow->saveDocument();
}

void CmdBrackets::onDirectBack() {
    scene->hideCommandTip();
    // The page is closed before the workflow's step starts again. That clears started, so if the
    // current step is this very command, its start is not turned away as already running.
    closeBracketPage();
    treeViewFrame->setTeethFollowArches(false);
    scene->showBondingForm(false, false);
    if (Command* current = wizard ? wizard->currentCommand() : nullptr) current->initWithPreselections();
}

void CmdBrackets::onExportBracketTray() {
    if (trayWatcher || !mainWindow || !scene) return;
    // Qt paths use "/" on every system.
    const QFileInfo last(mainWindow->lastDirectory());
    // The proposal is the last path without its extension: "/work/case1.stl" gives "/work/case1".
    // baseName stops at the first dot, so "/work/a.b.stl" gives "/work/a".
    const QString proposed = last.path() + QLatin1Char('/') + last.baseName();
    const QString chosen = askSaveFileName(tr("Export models"), proposed,
                                           QStringLiteral("STL files (*.stl);;PLY Files (*.ply)"));
    if (chosen.isEmpty()) return;

    mainWindow->setBusy(true, tr("Export models"), true, false);
    // The worker reads copies of the arches and cut models; opening a document meanwhile would still
    // replace what the export is being made of.
    mainWindow->holdSceneRead(true);
    // The record is handed to the worker as a plain pointer and returns as the future's result;
    // the completion slot or the destructor frees it.
    auto* record = new WorkerExporter;
    record->fileName = chosen;
    gatherBracketTray(*scene, *record);
    trayWatcher = new QFutureWatcher<WorkerExporter*>();
    // Connected before setFuture, so that the end of even a very short export is reported.
    connect(trayWatcher, &QFutureWatcher<WorkerExporter*>::finished, this,
            &CmdBrackets::exportBracketTrayCompleted);
    trayWatcher->setFuture(QtConcurrent::run(workPool(), workerBracketTray, record));
    scene->update();
}

void CmdBrackets::exportBracketTrayCompleted() {
    if (!trayWatcher || sender() != trayWatcher) return;
    QFutureWatcher<WorkerExporter*>* done = trayWatcher;
    done->disconnect(this);
    trayWatcher = nullptr;
    // The record is taken out before the watcher is deleted, because the result is reached through
    // it.
    std::unique_ptr<WorkerExporter> record(done->result());
    delete done;
    // A null record gives an empty report, which ends in the first warning below.
    const ExportReport report = record ? writeExportResults(*record) : ExportReport{};
    record.reset();
    // The hold and the busy state end before a message box opens, so they do not last until the
    // user closes it.
    mainWindow->holdSceneRead(false);
    mainWindow->setBusy(false, QString(), true, false);

    auto native = [](const QStringList& names) {
        QStringList shown;
        for (const QString& n : names)
            shown << QDir::toNativeSeparators(n);
        return shown.join(QLatin1Char('\n'));
    };
    QStringList details;
    if (!report.written.isEmpty()) details << tr("Written:") + QLatin1Char('\n') + native(report.written);
    if (!report.notWritten.isEmpty())
        details << tr("Not written:") + QLatin1Char('\n') + native(report.notWritten);
    if (!report.notes.isEmpty()) details << report.notes.join(QLatin1Char('\n'));
    // Nothing written and nothing failed means there was nothing to export. This is tested first,
    // so that an empty report does not reach the two branches that speak of exported trays.
    if (report.written.isEmpty() && report.notWritten.isEmpty())
        showWarning(tr("No bracket tray has been exported."), tr("The document holds no arch."));
    else if (report.complete())
        showMessageBox(mainWindow, tr("The bracket trays have been exported."),
                       details.join(QStringLiteral("\n\n")), QMessageBox::NoIcon);
    else
        showWarning(tr("Not every bracket tray has been exported."), details.join(QStringLiteral("\n\n")));
}
