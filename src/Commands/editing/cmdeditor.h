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
// (modelhealing.h); automatic healing then applies and leaves, as its button promises. The interactive
// tools open a page of their own and hide the exit and Undo frames until they close:
//   clusters (cmdeditor_clusters.cpp)   edge-connected clusters selected by size or by double-click on a
//                                       face, deleted as one record; never all of them
//   face deletion (_deletefaces.cpp)    a brush selects vertices (connected to the one under the brush, or
//                                       all near it); faces of three selected vertices are deleted
//   holes (_holes.cpp)                  holes found and filled on the pool behind the busy page
//                                       (holefilling.h); the filling fills the selection of its launch
//   smoothing brush (_smooth.cpp)       strokes smooth under the brush, each one step of a stroke stack
//                                       while the tool is open; the whole use is one scene record
// Each tool's end slot removes exactly the connections its start made.
//
// Leaving: Apply keeps every model as shown with the undo and redo lists and, when anything changed, emits
// definitionChanged() and marks the document modified. Cancel without changes just leaves; with changes
// (Discard) it steps the stack back to where it stood at the opening (redoing earlier work that Undo went
// into, on whichever model, and undoing the editor's steps), puts the opening mesh back and drops the
// editor's records from the redo list. The exit buttons count every step since the opening, not only the
// shown model's: Undo into another model's earlier work offers Apply and Discard too. A project whose order
// has been placed shows the page with the tools and Undo/Redo disabled; only leaving is offered.
//
// Created parent-less by the main window, which deletes it; a healing run still going then is waited
// for (pooljob.h) and its stop flag is set at quit (buildstop.h). GUI thread only.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "Commands/brushselection.h"
#include "Commands/command.h"
#include "Commands/editing/smoothingdab.h"
#include "MeshKernel/BitList.h"

class Curve3D;
class Marker3D;
class Preferences;
class QLabel;
class QShortcut;
class QSlider;
class UndoRedoLocalDataStack;
struct WorkerEditorDataDef;
struct WorkerFillerData;
struct WorkerFillHolesData;
namespace meshkernel {
class HoleFiller;
class KDtree;
}  // namespace meshkernel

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
    // For the tests: the cluster, hole and brush state.
    const std::vector<int>& clusterFlags() const { return clusterSelected; }
    const meshkernel::BitList& holeFlags() const { return holeSelected; }
    int holeCount() const { return int(holeCurves.size()); }
    int fittedHole() const { return currentHole; }
    float radius() const { return brushRadius; }
    float strength() const { return smoothStrength; }
    Marker3D* brush() const { return brushMarker; }
    UndoRedoLocalDataStack* strokeStack() const { return localUndoStack.get(); }
    // The smoothing passes per brush application, as the local-changes brush has.
    static constexpr int kSmoothPasses = 5;

    // The operations of the hole tool.
    void showHoles(const std::vector<std::vector<int>>& holes);
    void zoomToHole(int index);

public slots:
    void runCommand() override;
    void onApply() override;
    void onCancel() override;
    void onToolClean();
    void onToolAutomaticClean();
    void onToolDeleteClusters();
    void onToolDeleteClusterSelect();
    void onToolDeleteClusterSelectNone();
    void onToolDeleteClusterSelectLess();
    void onToolDeleteClusterApply();
    void onToggleClusterWithFace(int face);
    void onEndDeleteClusters();
    void onToolDeleteFaces();
    void onToolDeleteFacesInvert();
    void onToolDeleteFacesDeselectAll();
    void onPointSelectionStart(meshkernel::point p);
    void onPointContinuoslyEnd();
    void onSelectionRadiusChanged(int value);
    void onSelectionRadiusEditing();
    void onSelectionRadiusFinished();
    void onToolDeleteFacesApply();
    void onEndDeleteFaces();
    void onToolFillHoles();
    void onToolFillHolesEvaluated();
    void onToolFillDeselectLarger();
    void onToolFillSelectAll();
    void onToolFillDeSelectAll();
    void toggleHoleNearPoint(meshkernel::point p);
    void zoomNextHole();
    void zoomPrevHole();
    void onToolFillHolesApply();
    void onToolFillHolesCompleted();
    void onEndFillHoles();
    void onToolLocalSmooth();
    void onLocalSmoothCancel();
    void onLocalSmoothApply();
    void onEndLocalSmooth();
    void localSmooth(meshkernel::point p);
    void onPointSmoothStart(meshkernel::point p);
    void onPointSmoothContinuoslyEnd();
    void onToolSmoothBoundaries();
    void onLocalUndo();
    void onLocalRedo();
    void onLocalUndoEnabled(bool on);
    void onLocalRedoEnabled(bool on);
    void onLocalSmoothRadiusChanged(int value);
    void onLocalSmoothRadiusEditing();
    void onLocalSmoothRadiusFinished();
    void onLocalSmoothStrengthChanged(int value);
    void processCompleted() override;
    void onUndo();
    void onRedo();
    void onUndoEnabled(bool on);
    void onRedoEnabled(bool on);
    void onRadiusDefaultSmooth();
    void onRadiusPref1Smooth();
    void onRadiusPref2Smooth();
    void onRadiusDefaultDel();
    void onRadiusPref1Del();
    void onRadiusPref2Del();

private:
    static constexpr int kNoTool = 7;

    // Escape or Cancel while the editor holds the window: the open tool ends as its own end button ends
    // it (the smoothing keeping its strokes), then the editor is left keeping its work, as Apply (or
    // "Accept without changes") does; Undo still reaches every step. A tool whose job runs stays.
    void cancelPick() override;

    // Records the model's mesh before a tool changes it; false when nothing was recorded.
    bool recordChange(const QString& description);
    // Apply and the cancel button's text from what changed since the opening.
    void refreshExitButtons();
    void launchHealing(int mode);
    void healingDone(std::unique_ptr<WorkerEditorDataDef> record);
    // Undoes what startEditing and setupEditorPage did and shows the return page.
    void leaveEditor();
    // True when the tools may act: the editor is open, no tool runs and no order has been placed.
    bool toolsFree() const;
    void disconnectPage();
    using ButtonSlot = std::pair<QPushButton*, void (CmdEditor::*)()>;
    void connectButtons(std::initializer_list<ButtonSlot> buttons, QList<QMetaObject::Connection>& into);
    // A radius slider of a brush into the open tool's connections.
    void connectRadiusSlider(QSlider* slider, void (CmdEditor::*changed)(int), void (CmdEditor::*pressed)(),
                             void (CmdEditor::*released)());

    // The frame every interactive tool shares: its page shown with the exit and Undo frames hidden, and
    // back to the tools page with its own connections removed.
    void openToolPage(int page);
    void endTool();
    bool refusedAsNotManifold();
    // Cluster flags into face bits, whole bit words per thread.
    void showSelectedClusters();
    void showSelectedClusterCount();
    void clearClusters();
    // The brush marker shared by both brushes; the radius preview in front of the model.
    void createBrushMarker();
    void removeBrushMarker();
    void showRadiusPreview();
    void setBrushRadius(int sliderValue, QSlider* slider, QLabel* label);
    void setPresetRadius(QSlider* slider, int (Preferences::*preset)() const);
    QString brushUsageTip() const;
    void setHoleSelected(int index, bool on);
    void holeSelectionChanged();
    void holesFilled(std::unique_ptr<WorkerFillHolesData> record);
    void holesFound(std::unique_ptr<WorkerFillerData> record);
    void deleteHoleCurves();
    void refreshStrokeCopies();
    // The standard keys to the editor's Undo and Redo; the smoothing brush takes them while it is open.
    void connectEditorShortcuts();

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
    QMetaObject::Connection undoKey, redoKey;
    float brushRadius = 2.0f;
    float brushRadius2 = 4.0f;
    // The stack's steps since the opening (tool records and redos less undos; below 0 once Undo went into
    // earlier work), and whether anything changed the model since the editor opened.
    int recordsAdded = 0;
    bool changed = false;
    // A tool recorded: the redo list of the opening is gone, what the redo list holds is the editor's.
    bool recorded = false;
    // A tool recorded while Undo stood in earlier work: that work's redo is gone for good, so the opening
    // state cannot be reached again through the stack; the count starts again from there.
    bool earlierWorkDropped = false;
    // The healing's result message, hidden by Undo while it is still shown.
    QString healingMessage;
    std::unique_ptr<WorkerEditorDataDef> finished;  // the run processCompleted takes
    WorkerEditorDataDef* running = nullptr;         // the run on the pool, owned by its job
    QList<QMetaObject::Connection> pageConnections;
    // Made by the open tool's start and removed by its end, and nothing else.
    QList<QMetaObject::Connection> toolConnections;

    meshkernel::Mesh* workingMesh = nullptr;
    meshkernel::KDtree* vertexTree = nullptr;
    bool strokeActive = false;
    Marker3D* brushMarker = nullptr;

    std::vector<int> clusterOfFace;
    std::vector<int> clusterSizes;
    std::vector<int> clusterSelected;

    BrushSelection connectedBrush;  // the connected-faces fill; its last seed is the stroke's

    std::unique_ptr<meshkernel::HoleFiller> holeFinder;
    std::vector<Curve3D*> holeCurves;
    meshkernel::BitList holeSelected;
    int currentHole = -1;
    WorkerFillerData* findingHoles = nullptr;          // the identification on the pool, owned by its job
    WorkerFillHolesData* fillingHoles = nullptr;       // the filling on the pool, likewise
    std::unique_ptr<WorkerFillerData> foundHoles;      // what onToolFillHolesEvaluated takes
    std::unique_ptr<WorkerFillHolesData> filledHoles;  // what onToolFillHolesCompleted takes

    std::unique_ptr<UndoRedoLocalDataStack> localUndoStack;
    float smoothStrength = 0.045f;
    bool changedBeforeSmoothing = false;
    int smoothPasses = kSmoothPasses;
    meshkernel::BitList touchedVertices;
    std::vector<meshkernel::point> workingPositions;
    std::vector<meshkernel::point> workingNormals;
    SmoothingDabWork dabWork;
};
