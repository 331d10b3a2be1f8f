// The open document: its path and modified flag in the window title, opening by path, the discard
// question, the reset to an empty document, the "Open recent" entries and the file dialogs' folder.
#include <easylogging++.h>

#include <QAction>
#include <QFileInfo>
#include <QStandardPaths>

#include "3DView/customopenglscene.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/cmdimportmodel.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"

#include "Commands/bonding/cmdbrackets.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"
#include "settings/programversion.h"

namespace {

bool isExistingFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

}  // namespace

QString windowTitleText(const QString& documentPath, bool modified) {
    const QString name =
        documentPath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(documentPath).fileName();
    // One pass, so that a "%" in the file name stays as it is.
    return QStringLiteral("3DTavro Viewer %1 - %2 %3")
        .arg(QString::fromLatin1(kProgramVersion), name, modified ? QStringLiteral("*") : QString());
}

void MainWindow::updateWindowTitle(const QString& path, bool saved) {
    if (path.isEmpty()) {
        modified = !saved;
        designChanged = !saved;
        annotationsExported = false;
    } else if (isExistingFile(path)) {
        documentPath = path;
        modified = false;
        designChanged = false;
        annotationsExported = false;
    }
    setWindowTitle(windowTitleText(documentPath, modified));
    if (cmdExportModel) cmdExportModel->setEnabled(modified);
    if (saveAction) saveAction->setEnabled(modified);
}

void MainWindow::markAnnotationsChanged() {
    const bool design = designChanged;
    updateWindowTitle(QString(), false);
    designChanged = design;
}

void MainWindow::markAnnotationsExported() {
    annotationsExported = true;
}

void MainWindow::holdSceneRead(bool hold) {
    if (hold) {
        ++sceneReaders;
        return;
    }
    if (sceneReaders == 0) {
        LOG(WARNING) << "A scene read was released that was not held";
        return;
    }
    --sceneReaders;
}

bool MainWindow::refusedWhileSceneIsRead(const QString& path) {
    if (!isSceneReadBusy()) return false;
    LOG(WARNING) << "Refused while an export reads the scene: " << path.toStdString();
    ask(QMessageBox::Warning, tr("Open recent document"),
        tr("Models are being exported: open the file once the export has ended."), QMessageBox::Ok);
    return true;
}

void MainWindow::openDocument(const QString& requested) {
    if (!isProjectPath(requested)) return;
    // A path from the command line may be relative to the folder the program started in; the recent
    // documents must still find it from anywhere.
    const QFileInfo requestedInfo(requested);
    const QString path = requestedInfo.isRelative() ? requestedInfo.absoluteFilePath() : requested;
    // Drops and desktop requests still arrive while a save runs; opening would clear the scene the
    // writer is reading.
    if (cmdExportModel && cmdExportModel->isSaving()) {
        LOG(WARNING) << "Not opened while the document is being saved: " << path.toStdString();
        ask(QMessageBox::Warning, tr("Open recent document"),
            tr("The document is being saved: open the file once the save has ended."), QMessageBox::Ok);
        return;
    }
    if (refusedWhileSceneIsRead(path)) return;
    if (!documentPath.isEmpty() && documentPath == path) {
        ask(QMessageBox::Information, tr("Open recent document"),
            tr("The selected document file is already open."), QMessageBox::Ok);
        return;
    }
    if (!isExistingFile(path)) {
        ask(QMessageBox::Critical, tr("Open recent document"),
            tr("The selected document file does not exist!"), QMessageBox::Ok);
        if (preferences) preferences->removeRecentDocument(path);
        updateRecentMenu();
        return;
    }
    // The open command enters the path among the recent documents once it has been read.
    if (!cmdImportModel || !cmdImportModel->loadFile(path)) return;
    ui->swWorkArea->setCurrentIndex(0);
}

bool MainWindow::closeCurrentDocument() {
    if (!hasDocument()) return true;
    if (!askToDiscard()) return false;
    resetDocument();
    return true;
}

bool MainWindow::mayDiscardDocument() {
    return !hasDocument() || askToDiscard();
}

bool MainWindow::hasDocument() const {
    return !documentPath.isEmpty() || scene->hasObjects3D(false);
}

bool MainWindow::askToDiscard() {
    QString question;
    if (modified) question = tr("Warning! Unsaved document changes!") + "\n\n";
    question += tr("All entities will be cleaned!\nAre you sure?");
    return ask(QMessageBox::Warning, tr("New document"), question, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

bool MainWindow::newDocument(bool force) {
    if (!force && !askToDiscard()) return false;
    resetDocument();
    return true;
}

void MainWindow::resetDocument() {
    wizard->leaveCurrentStep();
    clearDocument();
}

// What an unsupported document and a reset share: everything but leaving the current step.
void MainWindow::clearDocument() {
    // An open bracket page holds the scene's elements and the page's widgets; in direct mode it is not
    // the current step, so leaving the step does not close it.
    if (cmdBrackets) cmdBrackets->closeForDocumentReset();
    undoStack.clear();
    scene->clearAll();
    wizard->clearNotes();
    wizard->reset();
    wizard->loadLocalPrefs(false);
    wizard->setSecurityChecksDisabled(false);
    // Like the security checks: a project that stores no build parameters of its own must not take this
    // one's choice of building on the uncorrected arch.
    wizard->setUndercutsCorrectionDisabled(false);
    documentPath.clear();
    // The next document's save must not name the last project's designer.
    designerName.clear();
    designerEmail.clear();
    updateWindowTitle(QString(), true);
}

void MainWindow::onDiscardLoading() {
    clearDocument();
    ask(QMessageBox::Warning, tr("Unsupported document"),
        tr("The selected document is not supported and cannot be opened."), QMessageBox::Ok);
}

void MainWindow::updateRecentMenu() {
    const QStringList recent = preferences ? preferences->getRecentDocuments() : QStringList();
    for (int i = 0; i < recentActions.size(); ++i) {
        const QString path = i < recent.size() ? recent[i] : QString();
        QAction* action = recentActions[i];
        if (path.isEmpty()) {
            action->setVisible(false);
            continue;
        }
        action->setText(QFileInfo(path).fileName());
        action->setData(path);
        action->setVisible(true);
    }
}

void MainWindow::openRecent(bool) {
    if (auto* action = qobject_cast<QAction*>(sender())) openDocument(action->data().toString());
}

QString MainWindow::lastDirectory() const {
    if (!documentPath.isEmpty()) return documentPath;
    if (!lastDir.isEmpty()) return lastDir;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void MainWindow::setLastDirectory(const QString& path) {
    if (isExistingFile(path)) lastDir = QFileInfo(path).absolutePath();
}

void MainWindow::showSceneView() {
    ui->swWorkArea->setCurrentIndex(0);
}
