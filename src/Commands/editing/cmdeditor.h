// The model editor: edits the mesh of one scene model in place (the upper arch, the lower arch, the face,
// or the TADs step's additional reference model) on page 20 of the command pages, and is left accepting
// the changed model or going back to the mesh it had when the editor opened.
//
// startEditing(model, kind, returnPage) opens it: kind 0 upper arch, 1 lower arch, 2 face (return page 1,
// the workflow start), 5 or 6 the additional reference model (return page 12). While it is open only the
// model is shown (curves and markers hidden), the visibility panel is hidden, the workflow navigation,
// step bar and menu bar are locked and the model's border edges are drawn; leaving restores each of them,
// curves and markers as they were, and shows the return page.
//
// Tools: each records the model's mesh on the scene undo stack before it changes it, so Undo and Redo
// (buttons and the standard keys, acting only while no tool runs) step through the tools' results and,
// past them, into earlier work on the stack. The healing tools run on the pool behind the busy page
// (modelhealing.h); automatic healing then applies and leaves, as its button promises. The cluster,
// face-deletion, hole and smoothing tools are not built yet: their buttons only log.
//
// Leaving: Apply keeps the mesh and the undo records and, when anything changed, emits
// definitionChanged() and marks the document modified. Cancel without changes just leaves; with changes
// (Discard) it puts the opening mesh back and drops the undo records the editor added (counted through
// its undos and redos) and the redo list. A project whose order has been placed shows the page with the
// tools and Undo/Redo disabled; only leaving is offered.
//
// Created parent-less by the main window, which deletes it; a healing run still going then is waited
// for (pooljob.h) and its stop flag is set at quit (buildstop.h). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <memory>

#include "Commands/command.h"

class QShortcut;
struct WorkerEditorDataDef;

class CmdEditor : public Command {
    Q_OBJECT

public:
    CmdEditor(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
              MainWindow* mainWindow);
    ~CmdEditor() override;

    void startEditing(Object3D* model, int kind, int returnPage);
    void setupEditorPage();

    bool isEditing() const { return editedModel != nullptr; }
    int tool() const { return currentTool; }

public slots:
    void runCommand() override;
    void onApply() override;
    void onCancel() override;
    void onToolClean();
    void onToolAutomaticClean();
    void onToolDeleteClusters();
    void onToolDeleteFaces();
    void onToolFillHoles();
    void onToolLocalSmooth();
    void onToolSmoothBoundaries();
    void processCompleted() override;
    void onUndo();
    void onRedo();
    void onUndoEnabled(bool on);
    void onRedoEnabled(bool on);

private:
    static constexpr int kNoTool = 7;

    void launchHealing(int mode);
    void healingDone(std::unique_ptr<WorkerEditorDataDef> record);
    // Undoes what startEditing and setupEditorPage did and shows the return page.
    void leaveEditor();
    // True when the tools may act: the editor is open, no tool runs and no order has been placed.
    bool toolsFree() const;
    void disconnectPage();

    Object3D* editedModel = nullptr;
    int modelKind = 0;
    int returnPage = 1;
    int currentTool = kNoTool;
    bool startedOnModel = false;
    bool orderPlaced = false;
    std::unique_ptr<meshkernel::Mesh> backupMesh;
    // By name: an undo into earlier work may take an element out of the scene meanwhile.
    QStringList visibleAtStart;
    QStringList curvesVisibleAtStart;
    QStringList markersVisibleAtStart;
    bool panelHiddenAtStart = false;
    QShortcut* undoShortcut = nullptr;
    QShortcut* redoShortcut = nullptr;
    float brushRadius = 2.0f;
    float brushRadius2 = 4.0f;
    // The editor's own records on the undo list (tool records and redos less undos; below 0 once Undo
    // went into earlier work), and whether anything changed the model since the editor opened.
    int recordsAdded = 0;
    bool changed = false;
    std::unique_ptr<WorkerEditorDataDef> finished;  // the run processCompleted takes
    WorkerEditorDataDef* running = nullptr;         // the run on the pool, owned by its job
    QList<QMetaObject::Connection> pageConnections;
};
