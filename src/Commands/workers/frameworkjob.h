// The job record of one framework or retainer build, filled on the GUI thread, computed on a pool thread
// and read back by the completion.
//
//   collectFrameworkJob(scene, wizard, operations, tessellation, page, refusal)
//       fills a new record from the scene, the workflow, the command operations (arm kinds, expander
//       positions, collapsibility) and the framework page's states. Refuses, returning null with
//       `refusal` naming the missing element, when the pool thread would otherwise dereference null: an
//       "arm_def<N>_<scheme>" of a collected arm, a "retsupp_def_<N>" with fewer than four vertices, the
//       working model, or the refined model while band areas exist; and with retentions on, a retention
//       diameter not above 0. An expander position lacking its connectors or handlers object is left
//       out of all four expander lists, which stay paired by index. Before it returns the record, the
//       caches the workers would otherwise build inside scene meshes (vertex-to-face maps) are built.
//   frameworkWorkerFor(scheme)   the worker body of the scheme (any value outside the table: the full one)
//   runFrameworkWorker(record)   runs that body on the calling thread and returns the record; a record
//                                stopped before the body starts or before it returns keeps no result
//                                meshes and says "The build was stopped."
//   launchFrameworkJob(record, window, completion)
//       runs the body on the application pool with the window's documents locked (setSceneReadBusy:
//       no open, import or drop meanwhile); when it ends, the lock is lifted and `completion` gets the
//       record on the GUI thread and owns it from then on. The watcher frees itself. The record's stop
//       flag is registered (buildstop.h) so that a quit stops the build; when the window goes before the
//       completion has run, the finished record is freed with the watcher. Returns the watcher; null,
//       starting nothing, without a window.
//
// One thread at a time touches a record. The pointers are borrowed from the scene, which must stay
// unchanged until the completion has run (busy page, no document opened meanwhile); the record owns its
// result meshes. `stop` may be set from any thread; the workers check it between stages.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class Command;
class Curve3D;
class CustomOpenGLScene;
class MainWindow;
class Marker3D;
class Object3D;
class Wizard;
template <typename T>
class QFutureWatcher;
namespace meshkernel {
class KDtree;
}

struct WorkerMakeFramework {
    Object3D* refinedModel = nullptr;
    std::vector<Object3D*> bandSelections;
    std::vector<Curve3D*> plainArms;
    std::vector<Curve3D*> supportCurves;
    std::vector<Curve3D*> extraArms;
    std::vector<Curve3D*> tadArms;
    std::vector<float> extraArmRadii;
    std::vector<meshkernel::Mesh*> frameworkArmDefinitions;
    std::vector<meshkernel::Mesh*> tadArmDefinitions;
    std::vector<meshkernel::point> ringParameters;
    std::vector<Curve3D*> tadBars;
    std::vector<Marker3D*> retainerHoles;
    std::vector<meshkernel::point> retainerSupportAnchors;
    std::vector<Object3D*> connectorObjects;
    std::vector<meshkernel::xform> tubePoses;
    std::vector<float> tubeSides;
    float tubeFilletRadius = 0.0f;
    float tubeWidth = 0.0f;
    float tubeHeight = 0.0f;
    float tubeLength = 0.0f;
    float tubeHoleWidth = 0.0f;   // 0: no hole
    float tubeHoleHeight = 0.0f;  // 0: a round hole
    float tubeHoleLength = 0.0f;
    std::vector<int> expanderCodes;
    std::vector<meshkernel::Mesh*> handlerMeshes;
    std::vector<bool> expanderFlags;
    std::vector<meshkernel::point> tadScrewPoints;  // (origin, direction) pairs
    meshkernel::Mesh* modelMesh = nullptr;
    const meshkernel::KDtree* modelTree = nullptr;
    std::unique_ptr<meshkernel::Mesh> frameworkMesh;
    std::unique_ptr<meshkernel::Mesh> supportsMesh;
    bool separateSupports = true;
    float bandExtOffset = 0.0f;
    float extensionExtOffset = 0.0f;
    float bandIntOffset = 0.0f;
    float extensionIntOffset = 0.0f;
    float armRadius = 0.0f;
    float supportsRadius = 0.0f;
    float tadSupportsRadius = 0.0f;
    float tadArmsWidth = 0.0f;
    double cellSize = 0.0;
    int scheme = 0;
    int tadRingType = 0;  // 0 standard, 1 tolerant, 2 ovalized
    float tadRingRadius = 0.0f;
    float tadRingHeight = 0.0f;
    bool upperArch = true;
    bool retentionsEnabled = false;
    float retentionRadius = 0.5f;
    float retentionDepth = 0.2f;

    // Why the result is missing or incomplete, in the user's words; empty on success.
    QString error;
    // Set to end the build early (at quit); the result is then dropped.
    std::atomic<bool> stop{false};
};

// The framework page's states that the build reads.
struct FrameworkPageState {
    bool cbUseSingleTadsDirection = false;
    bool cbExportCompacted = false;
    bool retentionsEnabled = false;
    double retentionDiameter = 1.0;  // the spin box value; the record holds half of it
    double retentionDepth = 0.2;
};

// The cell of every build with retentions: the dimples need it whatever the tessellation preference.
inline constexpr double kRetentionCellSize = 0.149;
// The tube radius of every hook.
inline constexpr float kHookRadius = 0.65f;

std::unique_ptr<WorkerMakeFramework> collectFrameworkJob(const CustomOpenGLScene& scene, const Wizard& wizard,
                                                         Command& operations, float tessellation,
                                                         const FrameworkPageState& page, QString& refusal);

using FrameworkWorker = WorkerMakeFramework* (*)(WorkerMakeFramework*);

// The four worker bodies; each returns its argument.
WorkerMakeFramework* workerFrameWorkBandsAddArms(WorkerMakeFramework* record);
WorkerMakeFramework* workerFrameWorkBandsAddArmsTads(WorkerMakeFramework* record);
WorkerMakeFramework* workerFrameWorkFull(WorkerMakeFramework* record);
WorkerMakeFramework* workerRetainerFull(WorkerMakeFramework* record);

FrameworkWorker frameworkWorkerFor(int scheme);
WorkerMakeFramework* runFrameworkWorker(WorkerMakeFramework* record);

// For the worker bodies between stages: true when the record's stop flag is set, its results then
// dropped and its error saying the build was stopped.
bool endIfStopped(WorkerMakeFramework& record);
// Adds a sentence to a record's error text, a space after what is there; an empty note adds nothing.
void appendErrorNote(QString& error, const QString& note);

QFutureWatcher<WorkerMakeFramework*>* launchFrameworkJob(
    std::unique_ptr<WorkerMakeFramework> record, MainWindow* window,
    std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion);
