// Running a framework or retainer build: the worker body of each scheme and its launch on the pool. The
// record (frameworkrecord.h) is filled on the GUI thread by the framework command.
//
//   frameworkWorkerFor(scheme)   the worker body of the scheme (any value outside the table: the full one)
//   runFrameworkWorker(record)   runs that body on the calling thread and returns the record; a record
//                                stopped before the body starts or before it returns keeps no result
//                                meshes and says "The build was stopped."
//   launchFrameworkJob(record, owner, reads, completion)
//       runs the body on the application pool while `reads` holds the scene (scenereadlock.h: no open,
//       import or drop meanwhile); when it ends, the hold is released and `completion` gets the record on
//       the GUI thread and owns it from then on. The watcher, a child of `owner`, frees itself. The
//       record's stop flag is registered (buildstop.h) so that a quit stops the build; when the owner goes
//       before the completion has run, the build is waited for, its record freed and the hold released
//       (pooljob.h). Returns the watcher; null, starting nothing, without an owner or a lock.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "builders/frameworkconstructors/bandpatches.h"
#include "builders/workers/frameworkrecord.h"

class QObject;
class SceneReadLock;
template <typename T>
class QFutureWatcher;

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

// The patches of the record's band areas (bandpatches.h) into `patches`; false, with the reason in the
// record's error text, when the cut is refused or stopped, or when an area gives no patch: a framework
// without a band its design has would pass for a good one. The reason names each such area by its side
// and element ("the right band (selection_0)") and the step that paints it.
bool cutBandPatches(WorkerMakeFramework& record, std::vector<frameworkconstructors::BandPatch>& patches);
// The user's words for a body that gave no surface: the polygoniser's text, then what the design lacks
// (no band and no arm at all) or which steps to check, by their names on the step bar.
QString emptyBodyText(const WorkerMakeFramework& record);
// Empty when every part the record holds has a size; else the refusal naming each part whose thickness or
// diameter is not above 0 mm and where it is set. Such a part would still give a mesh, a sliver too thin
// to see or to make.
QString partSizeRefusal(const WorkerMakeFramework& record);

QFutureWatcher<WorkerMakeFramework*>* launchFrameworkJob(
    std::unique_ptr<WorkerMakeFramework> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion);
