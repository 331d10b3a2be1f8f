// The unloading-area preview job: the shells of the painted unloading areas, one mesh per arch, built on
// the application pool (unloadingshell.h). The record is filled on the GUI thread with copies of the
// areas' patches, so the job reads nothing of the scene.
//
// The record is the Wexa job's (wexajob.h): the preview reads its areas, cell and stop flag.
//
//   runUnloadingPreview(record)
//       upperMesh from the areas 0 and 1, lowerMesh from 2 and 3, each the united shells of its arch's
//       patches thickened by their thicknesses at `cell`. An arch without areas gives null and no note;
//       an arch whose build fails gives null and its reason in `notes` (one each when both fail). A
//       stopped record keeps no mesh and has the one note "The build was stopped.".
//   launchUnloadingPreview(record, owner, reads, completion)
//       runs it on the application pool while `reads` holds the scene; `completion` gets the record on
//       the GUI thread and owns it, and with it the meshes it has not handed over. The stop flag is
//       registered (buildstop.h) so that a quit stops the job. Null, starting nothing, without an owner or
//       a lock.
#pragma once

#include <functional>
#include <memory>

#include "builders/workers/wexajob.h"

class QObject;
class SceneReadLock;
template <typename T>
class QFutureWatcher;

WorkerMakeWexa* runUnloadingPreview(WorkerMakeWexa* record);
QFutureWatcher<WorkerMakeWexa*>* launchUnloadingPreview(
    std::unique_ptr<WorkerMakeWexa> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerMakeWexa>)> completion);
