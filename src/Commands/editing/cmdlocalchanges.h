// Local changes: reshapes one generated mesh locally with a smoothing brush and an add/remove sculpting
// brush on page 11 of the command pages (pageLocalChanges), while the areas other parts of the appliance
// rest on stay frozen.
//
// Two settings:
//   refinement   startEditing(offset, distalizerBands), reached through MainWindow::startLocalChanges:
//                edits "DDBands_refined" or "frameWork_refined", the once-subdivided copy of "DDBands" or
//                "frameWork" (made when missing; an existing copy is first recorded on the scene undo
//                stack as "Local Changes"), freezes the band areas, connectors and TAD rings, lets the
//                user move "tube_left" and "tube_right", and is closed with Apply or Cancel.
//   internal     runCommand() with edit mode 1 (the Wexa internal shapes "upper_internal" and
//                "lower_internal", switched with the arch buttons) or 2 (the final model "wexa", shown
//                against the arches or as a preview); the page offers the export of the shapes instead
//                of Apply and Cancel. Nothing is frozen.
// The edit mode is the constructor's argument: 0 refinement, 1 internal shapes, 2 Wexa model.
//
// Buffers: the brushes write a working copy of the vertex positions and the object's vertex buffer; the
// mesh is written and one record pushed on the stroke stack (UndoRedoLocalDataStack) once per stroke,
// at pickContinuoslyEnd(). Every per-vertex array below has one entry per vertex of the edited mesh. A
// vertex may sink at most 0.01 below the reference surface (the source subdivided once in a refinement,
// the edited mesh itself otherwise) along its reference normal.
//
// Per-vertex flags written from parallel loops (modified, frozen) are a byte per vertex, so that no two
// threads share a word they both write; counts over them are reductions. A smoothing step computes
// every candidate from the positions as they stood at its start (stepPositions holds the candidates).
//
// Created parent-less by the main window (mode 0) or by the step list (modes 1, 2); its creator deletes
// it. GUI thread only; the brush and frozen-area passes are OpenMP loops inside the calling slot.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "Commands/command.h"
#include "MeshKernel/Vec.h"

class Marker3D;
class ObjectTransformer;
class QShortcut;
class UndoRedoLocalDataStack;
namespace meshkernel {
class KDtree;
}

class CmdLocalChanges : public Command {
    Q_OBJECT

public:
    // editMode: 1 internal shapes, 2 Wexa model, anything else (0) shape refinement.
    CmdLocalChanges(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                    MainWindow* mainWindow, int editMode = 0);
    ~CmdLocalChanges() override;

    // Opens a refinement of the distalizer bands (true) or the framework (false); offset is the distance
    // of the frozen areas (Wizard::bandIntOffset + 0.15). A missing source opens nothing and says so; an
    // existing refined copy whose vertex count differs from the once-subdivided source is refused with a
    // message, since the reference arrays are read by its vertex indices.
    void startEditing(float offset, bool distalizerBands);

    // --- internal operations (also driven by the tests) ---
    // Takes the edited object's mesh, KD-tree and neighbour lists and fills the working, reference and
    // per-vertex arrays (all flags cleared). Nothing while no object is edited.
    void initEditBuffers();
    // Sets the frozen flag of every vertex of the edited mesh on or near a band area ("selection_"
    // elements), the connectors or, in TAD schemes, the custom rings or else the rings of the screws.
    // Flags are only set, never cleared.
    void markFrozenAreas();
    // The page, the brush marker, the stroke stack, the shortcuts and every connection of the editing.
    void setupPage();
    // Edit mode 1: the internal shape of the active arch becomes the edited object; edit mode 2: "wexa",
    // shown against the arches or as a preview (cbShowWexaPreviewMode).
    void updateViewMode();
    // Releases the per-vertex arrays.
    void clearEditBuffers();
    // Writes the scene object's mesh to exportPartName(path, suffix); saveMeshFile picks the format by
    // the extension. True when written or when the scene has no such object; false, with a log line,
    // when the write failed.
    bool exportInternalModel(QString objectName, QString path, QString suffix);
    // The dabs at p: the smoothing brush, and the sculpting brush (adding, or removing while the removal
    // modifier is held).
    void localSmooth(meshkernel::point p);
    void localAddRemove(meshkernel::point p);

    // --- brush internals shared by the two dabs ---
    // The vertex nearest p within the brush radius, or -1.
    int brushSeed(const meshkernel::point& p) const;
    // The unfrozen vertices within the brush sphere around p connected to seed through such vertices
    // (the seed itself is taken even when it has left the sphere); empty for a frozen seed. Uses the
    // mesh's per-vertex flags as visited marks.
    std::vector<int> brushRegion(const meshkernel::point& p, int seed);
    // Whether vertex i may move to q: its signed distance from the reference surface along the
    // reference normal times normalSign stays above depthLimit.
    bool depthAccepts(int i, const meshkernel::point& q) const;
    // One smoothing step of weight w over the region, every candidate computed from the positions at the
    // step's start; accepted candidates are written and flagged modified.
    void smoothStep(const std::vector<int>& region, float w);
    // Copies the region's working positions and normals into the vertex buffer and repaints.
    void showRegion(const std::vector<int>& region);
    // The frozen pass of one protecting body: every vertex not yet frozen whose closest point on body
    // (nearest body vertex within radius) lies behind the body surface or in front of it by less than
    // clearance, along that vertex's body normal.
    void freezeNearBody(const meshkernel::Mesh& body, const meshkernel::KDtree& tree, float radius,
                        float clearance);

    // The workflow step (edit modes 1 and 2): entering runs runCommand once, leaving ends the editing.
    void initWithPreselections() override;
    void leaveCommand() override;
    // The step edits shapes an earlier step built, so it is defined and completed while they exist: an
    // internal shape in edit mode 1, "wexa" in edit mode 2 (never for a refinement, which is no step).
    bool isDefined() override;
    bool isCompleted() override;

    // --- state for the tests ---
    int mode() const { return editMode; }
    bool isEditing() const { return editedObject != nullptr; }
    bool isExternal() const { return startedExternally; }
    Object3D* edited() const { return editedObject; }
    const QString& source() const { return sourceName; }
    const QString& editedElementName() const { return editedName; }
    bool refinedCopyExisted() const { return refinedExisted; }
    bool upperActive() const { return upperArchActive; }
    bool lowerActive() const { return lowerArchActive; }
    float brushRadiusSquared() const { return brushRadius2; }
    float smoothingWeight() const { return smoothStrength; }
    float sculptStep() const { return displacementStep; }
    float sculptDirectionSign() const { return sculptSign; }
    float frozenDistance() const { return freezeOffset; }
    bool inStroke() const { return strokeActive; }
    const std::vector<meshkernel::point>& working() const { return workingPositions; }
    const std::vector<meshkernel::point>& reference() const { return referencePositions; }
    const std::vector<std::uint8_t>& modified() const { return modifiedVertices; }
    const std::vector<std::uint8_t>& frozen() const { return frozenVertices; }
    Marker3D* marker() const { return brushMarker; }
    UndoRedoLocalDataStack* strokeStack() const { return localUndoStack; }
    ObjectTransformer* movingTube() const { return tubeTransformer; }

public slots:
    void runCommand() override;
    void onApply() override;
    void onCancel() override;
    void onPointPickedSmooth(meshkernel::point p);
    void onPointPickedAddRemove(meshkernel::point p);
    void onPointContinuoslyEnd();
    void onLocalSmooth();
    void onLocalAddRemove();
    void onLocalRadiusChanged(int value);
    void onLocalRadiusEditing();
    void onLocalRadiusFinished();
    void onSmoothingChanged(int value);
    void onDisplacementChanged(int value);
    void onUndo();
    void onRedo();
    void onUndoEnabled(bool mode);
    void onRedoEnabled(bool mode);
    void onEditTube(bool on);
    void onChangeArch(bool on);
    void onExportModels();
    void onShowArchesModels(bool show);
    void onChangeViewMode(bool on);
    void onRadiusDefault();
    void onRadiusPref1();
    void onRadiusPref2();

private:
    QString sourceName;
    QString editedName;
    Object3D* editedObject = nullptr;
    meshkernel::Mesh* editedMesh = nullptr;
    meshkernel::KDtree* vertexTree = nullptr;
    int editMode = 0;
    bool startedExternally = false;
    bool distalizerBands = false;
    float normalSign = 1.0f;
    float freezeOffset = 0.0f;
    float depthLimit = -0.01f;
    float brushRadius2 = 0.25f;
    float smoothPasses = 5.0f;
    float smoothStrength = 0.045f;
    float displacementStep = 0.1f;
    float sculptSign = 0.0f;
    bool strokeActive = false;
    std::vector<meshkernel::point> workingPositions;
    std::vector<meshkernel::point> referencePositions;
    std::vector<meshkernel::point> workingNormals;
    std::vector<meshkernel::point> referenceNormals;
    std::vector<std::uint8_t> modifiedVertices;  // 1: moved since the last stroke end
    std::vector<std::uint8_t> frozenVertices;    // 1: no brush moves it or grows through it
    Marker3D* brushMarker = nullptr;
    UndoRedoLocalDataStack* localUndoStack = nullptr;
    QShortcut* undoShortcut = nullptr;
    QShortcut* redoShortcut = nullptr;
    bool refinedExisted = false;
    ObjectTransformer* tubeTransformer = nullptr;
    bool lowerArchActive = false;
    bool upperArchActive = true;

    // The second position buffer of the smoothing steps: the candidates of one step.
    std::vector<meshkernel::point> stepPositions;
    // The connection of pointPicked to the chosen brush's slot; one at a time.
    QMetaObject::Connection brushConnection;
    // The user declined, at this stroke's first dab, to redefine the Wexa internal shape: the stroke's
    // remaining dabs change nothing.
    bool strokeRefused = false;

    // --- brush helpers (cmdlocalchanges_brushes.cpp) ---
    // Every per-vertex array has one entry per vertex of the edited mesh.
    bool buffersFit() const;
    // What every dab does first: starts the stroke (in edit mode 1 with "wexa" present, after asking once)
    // and shows the marker at p. False when the dab must change nothing.
    bool beginDab(const meshkernel::point& p);
    // The brush choice: sculpting or smoothing, with its widgets, marker colour, connection and tip.
    void chooseBrush(bool sculpt);
    // The add and remove pictures for sign +1 (adding), -1 (removing) or 0 (neither pressed).
    void showSculptPictures(float sign);
    // The marker in front of the edited mesh on the view axis, to show the radius while it is set.
    void previewBrushRadius();
    // The radius slider at the position of a preset percentage.
    void setRadiusPreset(int percent);
    // Everything setupPage connected, dropped when the editing ends.
    QList<QMetaObject::Connection> pageConnections;

    // Ends the editing: commits and drops a moving tube, disconnects, removes the marker, deletes the
    // stroke stack and shortcuts, releases the buffers and, for a refinement, gives back the navigation,
    // the hidden parts, the panel and the page it came from.
    void closeEditing();
    // The part of closeEditing that touches no page: also run at destruction.
    void releaseEditing();
    // The brush and undo frames work only while an object is edited.
    void enableTools(bool on);
    void markModified();
    // After a stroke undo or redo: the working copies and the KD-tree from the mesh.
    void refillWorkingCopies();
    // Commits the moving tube's geometry and deletes tubeTransformer; dropTube also turns both tube
    // buttons off and enables the frames again.
    void commitTube();
    void dropTube();

    // The page shown before a refinement opened, shown again when it ends.
    int returnPage = -1;
    // An existing refined copy's mesh at the opening, put back by Cancel.
    std::unique_ptr<meshkernel::Mesh> meshAtStart;
    // The once-subdivided source made when the refinement opened, taken by initEditBuffers.
    std::unique_ptr<meshkernel::Mesh> pendingReference;
    // The distalizer parts the refinement hid, shown again when it ends.
    QStringList partsHidden;
    // The tube tubeTransformer moves, and its first vertex before the move.
    QString tubeName;
    meshkernel::point tubeStart;
    // A stroke or a new refined copy since the editing opened; a tube moved since then.
    bool changed = false;
    bool tubesMoved = false;
};

// The step of the Wexa workflow that edits the internal shapes (edit mode 1).
Command* createInternalShapes(MainWindow* mainWindow);
