// Saves the open scene as a project document (".3dw"). runCommand asks for the file, collects pointers to
// the scene's elements and the workflow's state, and writes the project on the application thread pool
// behind the main window's busy page; processCompleted then records the saved file as the open document,
// or tells the user that nothing was saved and leaves the document as it was.
//
// runCommand always asks for the file (the window's "Save as..." and direct saves); saveTo writes to a
// known file without asking (the window's "Save" of a document that has one, and the automatic save on a
// step change). While a save runs the busy page keeps the user from the elements the writer reads, and the
// destructor waits for the writer before anything it reads can be freed.
//
// GUI thread only.
#pragma once

#include <QFutureWatcher>
#include <QString>

#include "Commands/command.h"

struct WorkerDataEM;

class CmdExportModel : public Command {
    Q_OBJECT

public:
    CmdExportModel(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                   MainWindow* mainWindow);
    ~CmdExportModel() override;

    void setProjectMode();

    // The window offers saving while the document has changes; a run is not refused on that account.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }

    // True from the start of the write until its completion slot has run.
    bool isSaving() const { return watcher != nullptr; }

    // The file of the last save asked for.
    QString getFilePath() const { return filePath; }

    // Saves to `path` without asking; the order record stays, since no new name was chosen. False when
    // nothing was started (no project mode, a save running, no model, no path).
    bool saveTo(const QString& path);

public slots:
    void runCommand() override;

protected slots:
    void processCompleted() override;

private:
    bool maySave() const;
    // startSave, with the user told when there is nothing to write.
    bool startSaveOrSay();
    // Fills the record and starts the writer; false when there is nothing to write.
    bool startSave();

    QString filePath;
    bool projectMode = true;
    bool enabled = false;
    QFutureWatcher<WorkerDataEM*>* watcher = nullptr;
};
