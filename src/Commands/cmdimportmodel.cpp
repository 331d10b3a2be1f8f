/*
 * Starts the loading of a project or model file and reads it away from the GUI thread. runCommand
 * (through the file dialog) and loadFile (with a given path) check in different orders but meet in
 * startReader, which picks a reader by the file's kind and runs it on the work pool. The reader
 * returns a heap record whose error text is empty on success; processCompleted takes it over, or
 * the destructor frees it when the command goes first. pendingLoads and watchers tie these steps
 * together, so a reader must be entered in both before it runs.
 */
#include "Commands/cmdimportmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/objimport.h"
#include "app/mainwindow.h"
#include "builders/workers/workpool.h"
#include "documents/projectreader.h"
#include "documents/regularfile.h"
#include "easylogging++.h"
#include "settings/preferences.h"

namespace {

// The readers are free functions without a tr() of their own; naming the class as context finds
// the same translations its tr() calls use.
QString trText(const char* text) {
    return QCoreApplication::translate("CmdImportModel", text);
}

// The path is entered before the read begins, so that a failed record can still name its file. The
// caller owns the record.
WorkerDataIM* newModelRecord(const QString& path) {
    auto* data = new WorkerDataIM;
    data->scheme = -1;
    data->fileName = path;
    return data;
}

// The mesh read (or none, with the reader's reason when it gave one) goes into the record, ready for the
// scene.
WorkerDataIM* finishModelRecord(WorkerDataIM* data, meshkernel::Mesh* mesh, const QString& baseName,
                                bool computeNormals, const std::string& reason = std::string()) {
    // processCompleted judges a record by its error text, not by its mesh, so this branch must
    // leave a text even when the reader gave no reason.
    if (!mesh) {
        data->error = reason.empty() ? trText("The model file \"%1\" cannot be read.").arg(data->fileName)
                                     : trText("The model file \"%1\" cannot be read:\n%2")
                                           .arg(data->fileName, QString::fromStdString(reason));
        LOG(WARNING) << data->error.toStdString();
        return data;
    }
    // The point-list reader passes false here and keeps just the normals its lines gave.
    if (computeNormals) mesh->need_normals();
    mesh->centerFrameOnBoundingSphere();
    mesh->setReferencePoint(meshkernel::point(0, 0, 0));
    data->mesh = mesh;
    data->name = baseName;
    return data;
}

}  // namespace

WorkerDataIM* importModelFile(const QString& path, const QString& baseName) {
    WorkerDataIM* data = newModelRecord(path);
    // Set up before the read, because its text is asked for afterwards as the reason of a failure.
    meshkernel::ErrorLines errors;
    meshkernel::Mesh* mesh = readModelMesh(path);
    return finishModelRecord(data, mesh, baseName, true, errors.text());
}

WorkerDataIM* readPointListFile(const QString& path, const QString& baseName) {
    WorkerDataIM* data = newModelRecord(path);
    QFile file(path);
    QString why;
    // A file that cannot be opened takes the same way as an unreadable mesh: a null mesh and the
    // reason.
    if (!openRegularFile(file, &why))
        return finishModelRecord(data, nullptr, baseName, false, why.toStdString());
    // One pass: the vertex list grows with what the file holds, never with what it claims.
    auto mesh = std::make_unique<meshkernel::Mesh>();
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line)) {
        // Runs of blanks count as one separator, so "1  2 3" gives three parts. A line of four or
        // five parts still gives a position, its extra parts unused; exactly six add a normal.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 3) continue;
        mesh->vertices.emplace_back(parts[0].toFloat(), parts[1].toFloat(), parts[2].toFloat());
        if (parts.size() == 6)
            mesh->normals.emplace_back(parts[3].toFloat(), parts[4].toFloat(), parts[5].toFloat());
    }
    // The list opened but gave no vertex. The mesh is still held by the unique_ptr and is freed on
    // return, while the record goes back with its error.
    if (mesh->vertices.empty()) {
        data->error = trText("The point list \"%1\" holds no point.").arg(path);
        LOG(WARNING) << data->error.toStdString();
        return data;
    }
    return finishModelRecord(data, mesh.release(), baseName, false);
}

CmdImportModel::CmdImportModel(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                               MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

CmdImportModel::~CmdImportModel() {
    for (QFutureWatcher<WorkerDataIM*>* watcher : watchers) {
        // Disconnected before the wait, so that a finish arriving now cannot call processCompleted
        // on an object being destroyed. A reader that ended without a result leaves no record to
        // free.
        disconnect(watcher, nullptr, this, nullptr);
        watcher->waitForFinished();
        if (watcher->future().resultCount() > 0) delete watcher->result();
        delete watcher;
    }
}

bool CmdImportModel::mayStartLoad() {
    if (pendingLoads == 0 && !mainWindow->isCommandRunning()) return true;
    showWarning(tr("Open document"),
                tr("Another document is being loaded or saved.\nPlease wait until it has finished."));
    return false;
}

void CmdImportModel::runCommand() {
    // Emptied first, so a refused or cancelled run does not leave the path of an earlier one
    // behind.
    filePath.clear();
    if (!mayStartLoad()) return;
    // The open document's folder, or the remembered folder itself.
    const QString last = mainWindow->lastDirectory();
    // The path stored further down is that of the chosen file, so "/cases/a.3dw" has to be cut to
    // "/cases" while a plain folder is used as it is.
    const QFileInfo lastInfo(last);
    const QString folder = lastInfo.isDir() ? last : lastInfo.path();
    QString chosen;
    if (projectMode) {
        if (!mainWindow->mayDiscardDocument()) return;
        chosen = askOpenFileName(tr("Open document"), folder, tr("Project files (*.3dw)"));
    } else if (referenceModelMode) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("3DTavro Viewer"),
                        QStringLiteral("Import Cranial Case Reference Model"),
                        QMessageBox::Ok | QMessageBox::Cancel, mainWindow);
        box.setStyleSheet(
            QStringLiteral("QPushButton{ padding-left: 10px; padding-right: 10px; }\n"
                           "QLabel { color:white; }"));
        box.setInformativeText(
            QStringLiteral("The reference model can not be modified or canceled.\n"
                           "Are you sure you want to import the cranial case model?"));
        // Cancel leaves the chosen path empty, which ends the run below just as a cancelled file
        // dialog does.
        box.setDefaultButton(QMessageBox::Ok);
        if (box.exec() == QMessageBox::Ok)
            chosen = askOpenFileName(tr("Import reference model"), folder,
                                     QStringLiteral("Model files (*.stl *.ply *.obj *.off)"));
    } else {
        chosen = askOpenFileName(tr("Import model"), folder,
                                 QStringLiteral("Model files (*.stl *.ply *.obj *.off *.ctm *.asc *.dcm)"));
    }
    // The closed dialog is repainted away before the work starts.
    QCoreApplication::processEvents();
    // The empty test stands first, so that a cancelled dialog does not bring up the "not a project
    // file" message.
    if (chosen.isEmpty() || refusedAsNoProject(chosen)) return;
    filePath = chosen;
    mainWindow->setLastDirectory(filePath);
    mainWindow->showSceneView();
    startReader();
}

bool CmdImportModel::refusedAsNoProject(const QString& path) {
    if (!projectMode || isProjectPath(path)) return false;
    LOG(WARNING) << "Not opened, not a project file: " << path.toStdString();
    showWarning(tr("The document cannot be opened."),
                tr("\"%1\" is not a project file: only project files (*.3dw) are opened here.").arg(path));
    return true;
}

// The path is known here, so its kind is checked before the question about the open document:
// nobody is asked to give up a document for a file that would be refused. True means started, not
// read; a failed read is reported later by processCompleted.
bool CmdImportModel::loadFile(const QString& path) {
    if (!mayStartLoad() || refusedAsNoProject(path)) return false;
    if (projectMode && !mainWindow->mayDiscardDocument()) return false;
    filePath = path;
    startReader();
    return true;
}

void CmdImportModel::startReader() {
    // baseName() stops at the first dot: "jaw.v2.stl" gives "jaw".
    const QString baseName = QFileInfo(filePath).baseName();
    const ReaderKind kind = readerKindFor(filePath);
    // A load that joins one still pending keeps the marks and the busy display of the first.
    if (pendingLoads == 0) marks.clear();
    if (pendingLoads == 0)
        mainWindow->setBusy(true, kind == ReaderKind::Project ? tr("Loading file") : tr("Importing file"),
                            true, false);
    ++pendingLoads;
    auto* watcher = new QFutureWatcher<WorkerDataIM*>;
    watchers.append(watcher);
    // Connected before setFuture, so that even a reader that ends at once is noticed.
    connect(watcher, &QFutureWatcher<WorkerDataIM*>::finished, this, &CmdImportModel::processCompleted);
    WorkerDataIM* (*reader)(const QString&, const QString&) = importModelFile;
    switch (kind) {
        case ReaderKind::PointList:
            reader = readPointListFile;
            break;
        case ReaderKind::Project:
            reader = loadProjectFile;
            break;
        case ReaderKind::Obj:  // the model reader takes OBJ through the OBJ import
        case ReaderKind::Model:
            break;
    }
    // The task gets its own copies of the path and name, so a later change of filePath does not
    // reach a running reader.
    watcher->setFuture(QtConcurrent::run(workPool(), reader, filePath, baseName));
}

// Only a file that was read is entered: a failed one entered first would push a good entry out of
// the list the menu shows before it is removed again.
void CmdImportModel::rememberOpened(const QString& path) {
    if (!preferences) return;
    if (!projectMode) {
        preferences->addRecentImport(path);
        return;
    }
    preferences->addRecentDocument(path);
    mainWindow->updateRecentMenu();
}

void CmdImportModel::reportFailedLoad(const WorkerDataIM& data) {
    // A project may stand in the recent list from an earlier open, so a failed one is taken out
    // and the menu rebuilt; a failed import changes no list.
    if (projectMode && preferences) {
        preferences->removeRecentDocument(data.fileName);
        mainWindow->updateRecentMenu();
    }
    showWarning(projectMode ? tr("The document cannot be opened.") : tr("The model cannot be imported."),
                data.error);
}
