// CmdAnnotations: exporting the notes to an annotation file and importing them back.
#include <easylogging++.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

#include "3DView/customopenglscene.h"
#include "Commands/cmdannotations.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "app/os_application.h"
#include "documents/annotationfile.h"
#include "documents/note.h"
#include "documents/regularfile.h"
#include "documents/savefile.h"
#include "forms/mainwindowform.h"

namespace {

// Null when the running application object is of another class or does not exist; both callers
// test for that before opening a dialog.
OS_application* application() {
    return qobject_cast<OS_application*>(QCoreApplication::instance());
}

const QString kFilter = QStringLiteral("Annotations files (*.3dn)");

}  // namespace

void CmdAnnotations::onSaveNotes() {
    OS_application* app = application();
    if (!app || !mainWindow) {
        LOG(WARNING) << "Annotations export: no application object for the file dialog";
        return;
    }
    // The open project's folder and name, so that the review travels under the project's name.
    const QFileInfo last(mainWindow->lastDirectory());
    // For a last path of /work/case7.3dw the suggestion is /work/case7, without an extension.
    const QString suggestion = QDir(last.absolutePath()).filePath(last.baseName());
    const QString path = app->saveFileDialog(nullptr, tr("Save annotations"), suggestion, kFilter);
    // An empty path means that no file was chosen; this is no failure, so nothing is reported.
    if (path.isEmpty()) return;
    exportNotes(path);
}

bool CmdAnnotations::exportNotes(const QString& path) {
    if (!wizard) return false;
    QList<const note*> notes;
    for (const note* n : wizard->notes())
        notes.append(n);
    // The whole file content is built in memory before the target is touched.
    const QByteArray bytes = annotations::encodeAnnotations(notes);

    QString error;
    if (!saveBytes(path, bytes, &error)) {
        // The document keeps its unsaved state: the notes are nowhere but in memory.
        LOG(WARNING) << "Annotations export: cannot write " << path.toStdString() << ": "
                     << error.toStdString();
        showWarning(tr("The annotations could not be exported."),
                    tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Not a save of the project: its changes, the notes among them, still wait for one.
    if (mainWindow) mainWindow->markAnnotationsExported();
    return true;
}

void CmdAnnotations::onLoadNotes() {
    if (!wizard || !mainWindow) return;
    // Asked before the file dialog, and only when there are notes to lose. importNotes does not
    // repeat this question, so a direct caller replaces existing notes without it.
    if (wizard->noteCount() > 0 &&
        !askConfirmation(tr("Import an annotations files?"),
                         tr("Are you sure you want to replace current annotations?\n\nThis will remove all "
                            "currently defined annotations and replace them with imported annotations")))
        return;
    OS_application* app = application();
    if (!app) {
        LOG(WARNING) << "Annotations import: no application object for the file dialog";
        return;
    }
    // Here only the folder is passed on: /work/case7.3dw becomes /work/.
    const QString folder = QFileInfo(mainWindow->lastDirectory()).absolutePath() + QLatin1Char('/');
    const QString path =
        app->openFileDialog(nullptr, tr("Import annotations"), folder, tr("Annotations files (*.3dn)"));
    if (path.isEmpty()) return;
    importNotes(path);
}

bool CmdAnnotations::importNotes(const QString& path) {
    if (!wizard || !ui) return false;
    QFile file(path);
    QList<note*> read;
    QString error;
    // The error text is the only sign of failure: the decoder's return value is not used, and an
    // empty text counts as success. If the file cannot be opened, decoding is skipped and the text
    // from the opening is reported.
    if (openRegularFile(file, &error)) annotations::decodeAnnotations(&file, read, &error);
    file.close();
    if (!error.isEmpty()) {
        // Read whole or not at all: the current notes stay until a sound file replaces them.
        LOG(WARNING) << "Annotations import: " << path.toStdString() << " refused: " << error.toStdString();
        ui->pbExportAnnotations->setEnabled(wizard->noteCount() > 0);
        showWarning(tr("The annotations file cannot be imported."),
                    tr("The file %1 is not a readable annotations file (%2). The current annotations have "
                       "not been changed.")
                        .arg(QDir::toNativeSeparators(path), error));
        return false;
    }

    // Reached only after a read without error, so an empty list means a sound file with no notes.
    // Refusing leaves the present notes untouched, and there is nothing read that would need
    // freeing.
    if (read.isEmpty() &&
        !askConfirmation(tr("Imported annotations file is empty?"),
                         tr("Are you sure you want to remove all current annotations?\n\nThis operation "
                            "cannot be undone")))
        return false;

    {
        // Clearing the list changes the current row; unblocked, that signal could run onEditNote
        // halfway through the replacement.
        const QSignalBlocker blocker(ui->lwAnnotations);
        ui->lwAnnotations->clear();
    }
    // Must come before clearNotes: the pointer refers to one of the notes being cleared, and the
    // later selection would still use it to switch off a highlight.
    currentNote = nullptr;
    wizard->clearNotes();
    // The old notes have left the wizard by now, so the new ones are drawn and then handed over as
    // a whole list.
    for (note* n : std::as_const(read))
        n->addToScene(scene, false);
    wizard->onLoadNotes(read);
    {
        // Rows are added in the order of the list given to the wizard, because selecting,
        // reviewing and deleting find a note by its row number.
        const QSignalBlocker blocker(ui->lwAnnotations);
        for (const note* n : std::as_const(read))
            ui->lwAnnotations->addItem(entryText(n));
    }
    // Shows the first imported note, or the empty page after an empty file. It runs after the
    // wizard and the list are both filled, as it reads from both.
    showFirstNote();
    markModified();
    // Follows the new count: export is switched off after an empty import and on after one that
    // brought notes.
    ui->pbExportAnnotations->setEnabled(wizard->noteCount() > 0);
    return true;
}
