#include "Commands/cmdexportmodel.h"

#include <easylogging++.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>

#include "3DView/customopenglscene.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/workpool.h"
#include "documents/projectwriter.h"
#include "settings/preferences.h"

namespace {

// The open document's folder and name without its extension, or the folder itself. Qt paths use "/" on
// every system.
QString suggestedName(const QString& place) {
    const QFileInfo info(place);
    if (info.isDir()) return place;
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

}  // namespace

CmdExportModel::CmdExportModel(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                               MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

CmdExportModel::~CmdExportModel() {
    if (!watcher) return;
    // The writer still reads the scene's elements and the notes: they may go only once it has ended.
    watcher->disconnect(this);
    watcher->waitForFinished();
    delete watcher->result();
    delete watcher;
}

void CmdExportModel::setProjectMode() {
    projectMode = true;
}

void CmdExportModel::setEnabled(bool on) {
    enabled = on;
    Command::setEnabled(on);
}

bool CmdExportModel::maySave() const {
    return projectMode && !isSaving() && scene && scene->hasObjects3D(false);
}

void CmdExportModel::runCommand() {
    if (!maySave()) return;
    const QString suggestion = suggestedName(mainWindow->lastDirectory());
    filePath = askSaveFileName(tr("Save document"), suggestion, QStringLiteral("Scene Model Files (*.3dw)"));
    // A project saved under a chosen name carries no order.
    if (!filePath.isEmpty() && wizard) wizard->resetFrolixData();
    QCoreApplication::processEvents();
    if (filePath.isEmpty()) return;
    startSaveOrSay();
}

bool CmdExportModel::saveTo(const QString& path) {
    if (path.isEmpty() || !maySave()) return false;
    filePath = path;
    return startSaveOrSay();
}

bool CmdExportModel::startSaveOrSay() {
    if (startSave()) return true;
    LOG(WARNING) << "Nothing to save to " << filePath.toStdString();
    showWarning(tr("The document has not been saved."), tr("The scene holds no model to save."));
    return false;
}

bool CmdExportModel::startSave() {
    auto* data = new WorkerDataEM;
    data->fileName = filePath;
    if (wizard) {
        data->scheme = wizard->scheme();
        data->prefs = wizard->localPrefs();
        data->frolix = wizard->frolixData();
        data->notes = wizard->notes();
    }
    data->objects = scene->getObjects3D(false);
    data->axes = scene->getAxes3D();
    data->curves = scene->getCurves3D();
    data->planes = scene->getPlanes3D();
    data->markers = scene->getMarkers3D();
    if (preferences) {
        data->designerName = preferences->getDesignerName();
        data->designerEmail = preferences->getDesignerEmail();
    }
    // A reviewer who names no designer of their own keeps the project's, whose address the approval
    // e-mail needs. The name and the address go together: one person's name never gets another's mail.
    if (data->designerName.isEmpty() && data->designerEmail.isEmpty()) {
        data->designerName = mainWindow->projectDesignerName();
        data->designerEmail = mainWindow->projectDesignerEmail();
    }
    // A project without a model would open as an empty document: rather write nothing.
    if (std::none_of(data->objects.cbegin(), data->objects.cend(), project::storesObject)) {
        delete data;
        return false;
    }

    mainWindow->setBusy(true, tr("Saving document"), true, false);
    watcher = new QFutureWatcher<WorkerDataEM*>();
    connect(watcher, &QFutureWatcher<WorkerDataEM*>::finished, this, &CmdExportModel::processCompleted);
    watcher->setFuture(QtConcurrent::run(workPool(), saveProjectFile, data));
    return true;
}

void CmdExportModel::processCompleted() {
    // Only the watcher of the running save leads here.
    if (!watcher || sender() != watcher) return;
    QFutureWatcher<WorkerDataEM*>* done = watcher;
    done->disconnect(this);
    watcher = nullptr;
    WorkerDataEM* data = done->result();
    const bool saved = data && data->saved;
    const QString error = data ? data->error : QString();
    if (saved) {
        // The file is complete on disk: only now does the document count as saved.
        mainWindow->updateWindowTitle(data->fileName, false);
        if (preferences) preferences->addRecentDocument(filePath);
        mainWindow->updateRecentMenu();
        mainWindow->setLastDirectory(filePath);
    }
    delete data;
    delete done;
    if (!saved) {
        // The document keeps its path, title and changes; the previous file is as it was.
        showWarning(tr("The document has not been saved."),
                    tr("%1 could not be written: %2\nAny previous file of that name is unchanged.")
                        .arg(QDir::toNativeSeparators(filePath), error));
    }
    mainWindow->setBusy(false, "", true, false);
}
