// Helpers of the tests that open documents in the real main window: project files written by the
// project encoder, the window's open command, and waiting for its loads to end.
#pragma once

#include <QAbstractButton>
#include <QFile>
#include <QString>

#include "Commands/cmdexportmodel.h"
#include "Commands/cmdimportmodel.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "documents/projectfile.h"
#include "forms/mainwindowform.h"
#include "mainwindow_test_support.h"

inline QString writeProjectFile(const QString& path, const ProjectWriteData& data) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(project::encodeProject(data));
    return path;
}

inline QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

inline CmdImportModel* openCommand(MainWindow& window) {
    for (QObject* command : window.getCommands())
        if (auto* open = qobject_cast<CmdImportModel*>(command)) return open;
    return nullptr;
}

// True once every load of the command has completed. A project's open rebuilds bands and refined models,
// which on a loaded machine takes far longer than the usual wait; the wait ends as soon as the loads do.
inline bool waitForLoads(CmdImportModel* command) {
    return command && waitUntil([&] { return !command->isLoading(); }, 60000);
}

// An opened project resumes where its completed steps end; the review is chosen on the bar, as the user
// does. True once it is the current step.
inline bool chooseReviewStep(MainWindow& window) {
    QLayoutItem* item = window.getUi()->wizardframeFixedHL->itemAt(0);
    auto* review = item ? qobject_cast<QAbstractButton*>(item->widget()) : nullptr;
    if (!review) return false;
    review->click();
    return window.getWizard()->currentStepIndex() == 0;
}

// Saves the open document to path through the window's save (the file dialog answered with path); true once
// the save has ended and the window counts as unmodified.
inline bool saveDocumentTo(MainWindow& window, const QString& path) {
    CmdExportModel* save = nullptr;
    for (QObject* c : window.getCommands())
        if (!save) save = qobject_cast<CmdExportModel*>(c);
    if (!save) return false;
    FileDialogAnswerer dialogs;
    dialogs.queue(path);
    window.saveDocument();
    return waitUntil([&] { return !save->isSaving(); }) && !window.isModified();
}
