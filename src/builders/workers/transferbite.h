// Transfer bites: a block over the teeth of one arch, the arch's undercut-corrected model taken out of it
// with a rounded difference, and an opening per used bracket cut with mesh booleans.
//
//   Bite field of a bite object B and the undercut model U:
//       (B's closed surface, box grown by 0.2)  minus, rounded by 2.0,  (U's closed surface grown by 0.1),
//       polygonised at the record's cell size; only the largest component is kept.
//   workerTransferBite(record)
//       the bite of one arch; the openings (the cut meshes joined in order) are then subtracted and the
//       largest component kept again.
//   workerDigitalDistalizerTransferBite(record)
//       a left and a right bite on the upper arch, each when its bite object is there, with the same
//       openings subtracted from each.
//
// The model field is the closed-surface distance less 0.1 (that node's own offset widens only its box),
// so that the bite keeps 0.1 clearance from the teeth.
//
// A result is null, with the reason in `error`, when an input object is missing, the polygonisation gave
// nothing, the grid was refused, or the openings could not be cut: a bite without its openings would pass for
// a good one. `stop` may be set from any thread (at quit); it is read per grid slice and between the stages,
// and a build stopped before it returns gives no result and kBuildStoppedText. The records own their opening
// meshes and, until the completion takes them over, their results; the objects belong to the scene.
// prepareTransferBite / prepareDistalizerTransferBite build, on the GUI thread before the launch, the caches
// the worker would otherwise write into meshes the view draws.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

class Object3D;

struct WorkerMakeTransferBite {
    WorkerMakeTransferBite() = default;
    WorkerMakeTransferBite(const WorkerMakeTransferBite&) = delete;
    WorkerMakeTransferBite& operator=(const WorkerMakeTransferBite&) = delete;
    ~WorkerMakeTransferBite();

    Object3D* undercutModel = nullptr;
    Object3D* bite = nullptr;
    std::vector<meshkernel::Mesh*> cutMeshes;
    bool upperArch = true;
    double cellSize = double(0.4f);
    meshkernel::Mesh* result = nullptr;
    QString error;  // why result is null; empty after a good build
    std::atomic<bool> stop{false};
};

struct WorkerMakeDigitalDistalizerTransferBite {
    WorkerMakeDigitalDistalizerTransferBite() = default;
    WorkerMakeDigitalDistalizerTransferBite(const WorkerMakeDigitalDistalizerTransferBite&) = delete;
    WorkerMakeDigitalDistalizerTransferBite& operator=(const WorkerMakeDigitalDistalizerTransferBite&) =
        delete;
    ~WorkerMakeDigitalDistalizerTransferBite();

    Object3D* undercutModel = nullptr;
    Object3D* leftBite = nullptr;
    Object3D* rightBite = nullptr;
    std::vector<meshkernel::Mesh*> cutMeshes;
    double cellSize = double(0.4f);
    meshkernel::Mesh* leftResult = nullptr;
    meshkernel::Mesh* rightResult = nullptr;
    QString error;  // why a present side's result is null; empty after a good build
    std::atomic<bool> stop{false};
};

inline const QString kTransferBiteInputsMissingText =
    QStringLiteral("The transfer bite cannot be built: its bite or its model is missing.");
inline const QString kTransferBiteOpeningsFailedText =
    QStringLiteral("The bracket openings could not be cut into the transfer bite.");

void prepareTransferBite(WorkerMakeTransferBite* record);
void prepareDistalizerTransferBite(WorkerMakeDigitalDistalizerTransferBite* record);
WorkerMakeTransferBite* workerTransferBite(WorkerMakeTransferBite* record);
WorkerMakeDigitalDistalizerTransferBite* workerDigitalDistalizerTransferBite(
    WorkerMakeDigitalDistalizerTransferBite* record);

// The workers' stages, apart so that each can be timed (bench_transfer_bite):
//   transferBiteBlock(bite, undercut, cell, error, stop)   the bite field polygonised, largest component
//                                                          kept; null with the reason in error
//   joinTransferBiteOpenings(cuts, stop)                   the cut meshes joined in order; null when a
//                                                          union failed, there is none or the build stops
//   cutTransferBiteOpenings(bite, openings, error, stop)   bite minus openings, largest component kept; a
//                                                          bite whose openings failed is deleted and null.
//                                                          Cut near them where that is vouched for, else
//                                                          on the whole bite.
//   cutOpeningsNearThem(bite, openings)                    bite minus openings, cut only on the bite's
//                                                          faces near an opening, the rest kept as it is:
//                                                          the same surface as the whole bite's difference
//                                                          for a fraction of the work. The bite is taken as
//                                                          the closed surface the block stage makes. Null
//                                                          where that cannot be vouched for: openings that
//                                                          are not closed solids of positive volume with
//                                                          boxes apart, no bite face near one, bite
//                                                          vertices sharing a position, a boolean that
//                                                          failed, a cut part that does not close the bite
//                                                          again one way round, a face left inside an
//                                                          opening.
meshkernel::Mesh* transferBiteBlock(Object3D* bite, Object3D* undercut, double cell, QString& error,
                                    const std::atomic<bool>* stop);
std::unique_ptr<meshkernel::Mesh> joinTransferBiteOpenings(const std::vector<meshkernel::Mesh*>& cuts,
                                                           const std::atomic<bool>* stop);
void cutTransferBiteOpenings(meshkernel::Mesh*& bite, meshkernel::Mesh* openings, QString& error,
                             const std::atomic<bool>* stop);
std::unique_ptr<meshkernel::Mesh> cutOpeningsNearThem(const meshkernel::Mesh& bite,
                                                      meshkernel::Mesh& openings);
