// The unloading-area preview job: the shells of the painted unloading areas, one mesh per arch, built on
// the application pool (unloadingshell.h). The record is filled on the GUI thread with copies of the
// areas' patches, so the job reads nothing of the scene.
//
//   runUnloadingPreview(record)
//       upperMesh from the areas 0 and 1, lowerMesh from 2 and 3, each the united shells of its arch's
//       patches thickened by their thicknesses at `cell`. An arch without areas gives null and no error;
//       an arch whose build fails gives null and its reason in `error` (both reasons, joined, when both
//       fail). A stopped record keeps no mesh and says "The build was stopped.".
//   launchUnloadingPreview(record, owner, reads, completion)
//       runs it on the application pool while `reads` holds the scene; `completion` gets the record on
//       the GUI thread and owns it, and with it the meshes it has not handed over. The stop flag is
//       registered (buildstop.h) so that a quit stops the job. Null, starting nothing, without an owner or
//       a lock.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

class QObject;
class SceneReadLock;
template <typename T>
class QFutureWatcher;

struct UnloadingPreviewJob {
    struct Area {
        int area = 0;  // 0..3
        float thickness = 0.0f;
        std::unique_ptr<meshkernel::Mesh> patch;
    };
    std::vector<Area> areas;
    double cell = 0.2;
    std::unique_ptr<meshkernel::Mesh> upperMesh;  // "udisc"
    std::unique_ptr<meshkernel::Mesh> lowerMesh;  // "ldisc"
    QString error;
    std::atomic<bool> stop{false};
};

UnloadingPreviewJob* runUnloadingPreview(UnloadingPreviewJob* record);
QFutureWatcher<UnloadingPreviewJob*>* launchUnloadingPreview(
    std::unique_ptr<UnloadingPreviewJob> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<UnloadingPreviewJob>)> completion);
