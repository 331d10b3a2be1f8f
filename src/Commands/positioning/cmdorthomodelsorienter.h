// The orientation step: brings the working arch model into the standard frame of the design workflow
// (mid-sagittal normal along X, occlusal direction along Y, antero-posterior direction along Z).
//
// The user double-clicks five reference points on the model (the interincisal point, then two posterior
// points on the right and two on the left). The points give a first guess of the mid-sagittal plane and
// place the hidden expander reference marker "expRefPts"; a pool job refines the plane against the model's
// mirror image and returns an oriented copy, shown with its handles and the reference planes "XZ" and
// "YZ". Posterior points that do not lie two on each side, or a four-TAD-arm scheme without "screw_2" or
// "screw_3", are refused with a message; the markers go and picking starts again at the first point.
//
// In the face-mask scheme the model is the face ("face", alone): three points (frontal point, nasal tip,
// cutaneous pogonion) and the view vector of the picks give the guess, the hidden stored landmarks
// "refFrontPt" and "refPogonionPt" keep the picked frontal point and pogonion, and the job refines the
// plane on the part of the face seen along the view vector; the copy has the view vector along +Z and the
// face's vertical along +Y. Points seen along the pogonion-frontal line are refused. Accepting moves the
// face and its two landmarks; no derived models follow. The step is completed once the orientation was
// accepted, or, on a document this command did not orient, once both landmarks are there.
//
// Accepting (postProcessing, which the workflow runs when it moves on, and onApply) moves the model, the
// other arch and what was placed on them before (TAD screws, holders, rings, fasteners and axes, the
// "*_orig" backups and "*_T_add" reference models, "expRefPts") by the model-to-copy transform, then
// builds the refined and undercut models on the pool ("upper_refined"/"lower_refined",
// "upper_undercut"/"lower_undercut"; both refined models in the Wexa scheme). Each completion replaces an
// element of the same name and names a model it could not build; it ends with completedPostProcessing().
// The step is completed once those models exist.
//
// The copy's handles move it (the scene does the moving); the "Movements" fields show what the last handle
// did and take typed moves through the same handles. "Reset position" gives back the evaluated copy;
// "Redefine orientation" deletes what was built on the accepted orientation and starts a new copy of the
// model with handles.
//
// Page modes (setMode): 0 ready, 1 accepted (only "Redefine orientation" offered), 3 picking, 4 a
// redefined copy in hand.
// Jobs hold the scene for reading (no open, import or drop meanwhile) under the busy page; destroying
// the command mid-job waits for the job and frees its record. Element pointers are checked against the
// scene before use, so a document change leaves none dangling. GUI thread only.
#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "Commands/command.h"
#include "Commands/positioning/movementfields.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class Handler3D;
class Marker3D;
class Object3D;
class Plane3D;
struct WorkerSymmetryPlane;

class CmdOrthoModelsOrienter : public Command {
    Q_OBJECT

public:
    CmdOrthoModelsOrienter(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                           MainWindow* mainWindow);
    ~CmdOrthoModelsOrienter() override;

    bool isChanged() override;
    bool isCompleted() override;
    bool isDefined() override;
    // Accepts the evaluated orientation and starts the refinement; false when there is nothing to accept
    // and nothing to rebuild.
    bool postProcessing() override;
    void initWithPreselections() override;
    void leaveCommand() override;
    void cleanResults() override;

    // The page state and what is shown, for the workflow and the tests.
    int mode() const { return pickMode; }
    Object3D* orientedCopyObject() const { return orientedCopy; }
    Object3D* model() const { return modelObject; }
    Marker3D* expanderReferenceMarker() const { return expRefMarker; }
    int referencePointCount() const { return int(refPointMarkers.size()); }
    meshkernel::point pickViewVector() const { return viewVector; }
    bool isEvaluating() const { return symmetryWatcher != nullptr; }
    bool isRefining() const { return refineWatcher != nullptr; }
    // The models an accepted orientation builds: both refined models in the Wexa scheme, else the refined
    // and the undercut model of the working arch.
    static QStringList derivedModelNames(bool upper, bool wexa);
    // The read-outs: mode, the values shown, the kind of the last handle; the handle of a kind.
    const movementfields::Readouts& readoutState() const { return readouts; }
    Handler3D* handlerOfKind(int kind) const;

public slots:
    void runCommand() override;
    void onApply() override;
    void onCancel() override;
    void onPickRefPoints();
    void onResetRefPoints();
    void onPointPickedOnMesh(meshkernel::point point, int faceid, QString obj_name);
    void processSymmetryCompleted();
    void postProcessRefineCompleted();
    void postProcessCompleted();
    void postProcess2Completed();
    void handlerSelected(int hid);
    void handlerTranslation(int hid, float val);
    void handlerRotation(int hid, float rad);
    void handlerMovement(int hid, float dx, float dy, float dz);
    void handlerMovementCompleted(int);
    void onMovementChange(double x);
    void onResetMovements();
    void redefineOrientation();

protected:
    // The reference points picked so far are given up.
    void cancelPick() override;
    enum class RefineJob {
        RefinedOnly,  // WorkerRefineModels: both arches refined
        WorkingArch,  // WorkerRefsModels: the working arch refined and undercut
        BothArches,   // WorkerRefsModels2: both arches refined and undercut
    };
    RefineJob refineJobForScheme() const;
    // Builds the caches the job reads, holds the scene and shows the busy page; false when a job runs
    // already or the job has no model to work on.
    bool launchRefinement(RefineJob job);

private:
    void setMode(int mode);
    QString pickPrompt(int index) const;
    void setSignedRanges();
    void connectPage();
    void disconnectPage();
    // Pointers to elements the scene no longer holds (a document change) become null.
    void forgetStaleElements();
    void findModels();

    // Steps 1 to 7 of a new series of picks: the copy, markers and planes go, the model is shown, picking
    // starts at the first prompt.
    void restartPicking();
    void removeOrientedCopy();
    void removeReferencePoints();
    void removeReferencePlanes();
    // The page back to its resting state: picks off, messages hidden, elements of the evaluation gone,
    // the models shown, the navigation given back.
    void clearEvaluation();
    // A message, then the series starts again at the first point.
    void refusePicks(const QString& text, const QString& informativeText);
    // The series ends without an evaluation, with a message.
    void abandonPicks(const QString& text, const QString& informativeText);
    void evaluateSymmetryPlane();
    void evaluateFaceSymmetryPlane();
    // Builds the caches the job reads, holds the scene, starts the body on the pool and shows the busy
    // page; processSymmetryCompleted takes the record back.
    void launchSymmetryJob(std::unique_ptr<WorkerSymmetryPlane> record,
                           WorkerSymmetryPlane* (*body)(WorkerSymmetryPlane*));
    void warnNoModel();
    // The hidden, stored landmark of the name at the point, replacing the previous one and any of the name.
    Marker3D* placeFaceLandmark(Marker3D* previous, const QString& name, const meshkernel::point& at);
    void createHandlers();
    // The copy's frame as made, which "Reset position" gives back.
    void rememberCopyFrame();
    void setReadoutMode(int mode, bool reset);
    void showReferencePlanes();
    void endBusy();
    // The visibility panel's rows enabled and set to what the scene shows.
    void showPanelFromScene();

    // Acceptance: the copy's geometry committed and the model-to-copy transform kept while the copy is
    // still there; then applied to the model and what was placed on it.
    void capturePendingOrientation();
    void applyOrientation(const meshkernel::xform& modelToCopy);
    bool isAccepted() const;
    bool derivedModelsMissing() const;

    template <class Record>
    void startRefineJob(std::unique_ptr<Record> record, Record* (*body)(Record*),
                        void (CmdOrthoModelsOrienter::*completion)());
    template <class Record>
    std::unique_ptr<Record> takeRefineRecord();
    // Replaces the element of the name by the mesh; a mesh the job should have made but did not joins
    // `missing`.
    void putDerivedModel(std::unique_ptr<meshkernel::Mesh> mesh, const QString& name, bool refined,
                         bool fitView, bool expected, QStringList& missing);
    void finishRefinement(const QStringList& missing);

    int pickMode = 0;
    Object3D* orientedCopy = nullptr;
    Object3D* modelObject = nullptr;
    Object3D* secondObject = nullptr;
    Marker3D* expRefMarker = nullptr;
    Marker3D* frontMarker = nullptr;
    Marker3D* pogonionMarker = nullptr;
    QList<Marker3D*> refPointMarkers;
    Plane3D* planeXZ = nullptr;
    Plane3D* planeYZ = nullptr;
    meshkernel::point viewVector;
    // The read-outs' texts in this class's translation context.
    static const movementfields::ReadoutTexts& readoutTexts();
    movementfields::Readouts readouts{readoutTexts()};
    std::array<Handler3D*, 7> handlers{};
    std::array<meshkernel::point, 5> copyFrame{};

    // Set once this command has moved the models into the standard frame.
    bool orientationApplied = false;
    // The face landmarks of an evaluation not accepted yet: they do not stand for an accepted orientation.
    bool faceSeriesPending = false;
    std::optional<meshkernel::xform> pendingOrientation;
    // Whether the second model was shown before the copy hid it; empty while it is not hidden by us.
    std::optional<bool> secondShown;
    QList<QMetaObject::Connection> pageConnections;
    QFutureWatcher<WorkerSymmetryPlane*>* symmetryWatcher = nullptr;
    QFutureWatcherBase* refineWatcher = nullptr;
    // Waits for the running refinement and frees its record and watcher (destruction mid-job).
    std::function<void()> abandonRefineJob;
};

// The factory of the orientation step.
Command* createOrthoModelsOrienter(MainWindow* mainWindow);
