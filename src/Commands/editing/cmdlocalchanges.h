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
#include <cstdint>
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
    // Everything setupPage connected, dropped when the editing ends.
    QList<QMetaObject::Connection> pageConnections;
};
