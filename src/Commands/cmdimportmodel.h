// The open and import command. In project mode (the only one the main window uses) it opens project
// documents (".3dw"); otherwise it imports one model file as a new mesh element. runCommand asks for the
// file, loadFile takes a path from the main window (recent documents, dropped files, desktop requests,
// the command line). The reader runs on the application pool and hands back a WorkerDataIM record;
// processCompleted rebuilds the scene from it on the GUI thread and, as the last pending load, hands the
// project's parameters, order record, notes and scheme to the workflow (prefsLoaded, frolixLoaded,
// notesLoaded, wizardLoaded, in this order).
//
// Routing is by the file's suffix in any case: "3dw" the project reader, "asc" the point-list reader,
// "obj" the OBJ reader, anything else the mesh kernel's reader. "x.obj.3dw" is a project. Project mode
// takes projects only: any other file is refused with "not a project file" and the open document stays.
//
// Opening a project asks first whether the open document may go, but the document is cleared only once
// the new file has been read: a file that cannot be read (a hostile or damaged one included) is
// reported, dropped from the recent documents and leaves the open document as it was; a file enters the
// recent documents (or imports) only once it has been read. Opening is
// refused, with a message, while a load is pending or another command (a save) keeps the menu bar
// disabled.
//
// Elements keep the names the file stores, with one exception: a measurement whose name its parts could
// not have to themselves (another measurement of that name, or a marker of the file named like one of its
// parts, "<name>-from", "-to", "-label") is read under the first free "<name>_<i>", with a log line, and is
// saved back under that name. Otherwise the scene would hand it the other's markers.
//
// loadMarks() names the end of each stage of the last open with its time, for the open benchmark.
//
// GUI thread only; the readers touch only their own record.
#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <chrono>
#include <utility>
#include <vector>

#include "Commands/command.h"
#include "documents/projecttransport.h"
#include "documents/readerkind.h"

class Object3D;

// The model readers: each returns a new record (scheme -1, fileName the path). On failure `mesh` is null
// and `error` says why; on success `mesh` is centred on its bounding sphere, `name` is the base name.
WorkerDataIM* importModelFile(const QString& path, const QString& baseName);
// A text list of points, one a line: three numbers a position, six a position and a normal; numbers are
// separated by blanks, lines of fewer than three parts are skipped. A list without any point fails.
WorkerDataIM* readPointListFile(const QString& path, const QString& baseName);

class CmdImportModel : public Command {
    Q_OBJECT

public:
    CmdImportModel(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                   MainWindow* mainWindow);
    // Waits for readers still running and frees what they return: nothing reaches a scene that is gone.
    ~CmdImportModel() override;

    void setProjectMode(bool on) { projectMode = on; }
    bool isProjectMode() const { return projectMode; }
    // True when a reader was started: not refused, the open document may go (project mode).
    bool loadFile(const QString& path);
    bool isLoading() const { return pendingLoads > 0; }
    using LoadMark = std::pair<const char*, std::chrono::steady_clock::time_point>;
    const std::vector<LoadMark>& loadMarks() const { return marks; }

public slots:
    void runCommand() override;

protected slots:
    void processCompleted() override;

private:
    // False, with a message, while a load or another command runs.
    bool mayStartLoad();
    // True, with a message, for a file that is not a project in project mode: a model typed into the
    // open dialog must not replace the open project by an untitled import.
    bool refusedAsNoProject(const QString& path);
    void startReader();
    // The rebuild of a record that was read (the steps before the last-load finish).
    void rebuildScene(WorkerDataIM& data);
    void addMeshElements(WorkerDataIM& data);
    void addLineElements(WorkerDataIM& data);
    void showProjectInformation(const WorkerDataIM& data);
    void finishLastLoad();
    void rememberOpened(const QString& path);
    void reportFailedLoad(const WorkerDataIM& data);

    // Repairs of appliance data that projects do not store or store in an older form.
    void restoreArmDefinitions();
    void addBarDefinition(const CurveRecord& curve);
    void cutBarsFromFramework(Object3D* framework);
    void placeTadFasteners();

    QString filePath;
    bool projectMode = false;
    int pendingLoads = 0;
    // Imports the model as a locked reference model; nothing in the application sets it.
    bool referenceModelMode = false;

    // Every reader still running, so the destructor can wait for it.
    QList<QFutureWatcher<WorkerDataIM*>*> watchers;
    // What the last completed record hands to the workflow.
    int loadedScheme = -1;
    ProcessPrefs loadedPrefs;
    FrolixData loadedFrolix;
    QList<note*> loadedNotes;
    std::vector<LoadMark> marks;
    void mark(const char* stage) { marks.emplace_back(stage, std::chrono::steady_clock::now()); }
};
