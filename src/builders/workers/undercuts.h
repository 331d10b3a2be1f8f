// The undercut colouring of an arch: which vertices, seen along the direction the framework is seated
// from, lie behind other parts of the same model. The pool computes a colour list of the record's own;
// the completion puts it into the mesh, so no pool thread writes a mesh the scene draws.
//
//   undercutsRecord(mesh, upperArch)   a new record for the mesh: the direction of undercutDirection
//                                      (refinedmodels.h), the undercut colour (0.9, 0.9, 0.4) and a copy
//                                      of the mesh's own colours; null for a null mesh
//   undercutsWorker(record)            the pool body: sizes the record's colours to the vertex count (kept
//                                      entries keep their colour, added ones are white) and paints the
//                                      vertices whose ray along the direction meets the mesh; returns the
//                                      record. Reads the mesh only.
//   launchUndercutsJob(record, owner, reads, completion)
//       runs the body on the application pool while `reads` holds the scene (scenereadlock.h: no open,
//       import or drop replaces the mesh meanwhile); when it ends the hold is released and `completion`
//       gets the record on the GUI thread. The watcher is a child of `owner`; an owner gone before the
//       completion gets none: the body is waited for, the record freed and the hold released
//       (pooljob.h). Null, starting nothing, without a record, a mesh, an owner or a lock.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "MeshKernel/Color.h"
#include "MeshKernel/Mesh.h"

class QObject;
class SceneReadLock;
template <typename T>
class QFutureWatcher;

struct WorkerUndercuts {
    const meshkernel::Mesh* mesh = nullptr;  // not owned; read on the pool thread
    meshkernel::Color undercutColor{0.9f, 0.9f, 0.4f};
    meshkernel::point direction{0.0f, -1.0f, 0.0f};
    std::vector<meshkernel::Color> colors;  // in: the mesh's own colours; out: one per vertex
};

std::unique_ptr<WorkerUndercuts> undercutsRecord(const meshkernel::Mesh* mesh, bool upperArch);
WorkerUndercuts* undercutsWorker(WorkerUndercuts* record);

QFutureWatcher<WorkerUndercuts*>* launchUndercutsJob(
    std::unique_ptr<WorkerUndercuts> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerUndercuts>)> completion);
