// The TADs step's additional reference model: a second scan of the working arch (or its screws alone),
// read and refined on the pool, registered onto the arch by repeated ICP runs, and the alignment error
// that decides whether the two lie well on each other.
//
//   numberedModelFiles(chosen)   the files a chosen "xxxx_<n>.<suffix>" brings along: of xxxx_1 to
//                                xxxx_6 beside it (joined with "/"), those that exist, in number order;
//                                empty when fewer than two exist or the name is not numbered
//   workerAdditionalRef(record)  pool body: reads record->fileName (with its numbered files merged into
//                                one mesh), cleans it and, when its mean edge differs from targetEdge by
//                                more than a tenth, subdivides a coarser model at the edge midpoints until
//                                its mean edge is no longer above targetEdge and recomputes the normals.
//                                model stays null when nothing was read or the mesh has no faces. A
//                                targetEdge <= 0 (no arch) refines nothing; a step that would take the
//                                model above kAdditionalRefMaxFaces faces is not made (logged)
//   prepareRegistrationReads(arch, model)
//                                GUI thread, before the launch: every map and tree the registration reads
//                                (normals, neighbours, vertex-to-face maps, boxes, KD-trees) built on both
//   workerAdditionalRefAlign(record)
//                                pool body: up to ten ICP runs of record->model onto record->arch (a failed
//                                run costs two), each from where the last ended; the best successful pose is
//                                the candidate (the identity when none succeeded). improved when the
//                                candidate's error is measurable and below the error before; transform is
//                                then the candidate, else the identity; distance is the error after. A set
//                                stop flag ends the runs early with nothing improved
//   bestIcpPose(run, candidate, stop)
//                                those runs: run(pose, distance) is one run from pose, which it updates in
//                                place, true on success. Up to ten, a failed run costing two, each from
//                                where the last ended; candidate = the pose of the best successful run, the
//                                identity when none succeeded (then false). A distance below 1e-7 ends them,
//                                and so does a set stop flag (checked between runs)
//   distanceRMS(mesh, xf, target, tree)
//                                the RMS, over mesh's vertices moved by xf, of the signed distance along the
//                                normal of the target vertex nearest each one to the closest point of
//                                target's surface (a vertex without one counts 0). The target needs normals
//                                and its vertex-to-face map; tree indexes its vertices. -1 (not measured)
//                                for a mesh without vertices, a target lacking either, or when no vertex
//                                finds a closest point. The values live in local storage: no mesh is written
//   alignmentRMS(reference, model)
//                                GUI thread: builds the reference's normals, map and tree, then distanceRMS
//                                of the model as it stands; -1 without either element or mesh
//
// The records are touched by one thread at a time: filled on the GUI thread, run on the pool, read and
// freed by the completion. The registration only reads the two elements' meshes and trees; the per-vertex
// loop of distanceRMS is an OpenMP loop whose iterations write their own slot.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"

class Object3D;

// Below this alignment error (mm) the additional model lies well on the arch.
inline constexpr float kGoodAlignment = 0.75f;
// distanceRMS and alignmentRMS when nothing could be measured.
inline constexpr float kNotMeasured = -1.0f;
// The most faces the refinement of an imported model makes (four times a fine full-arch scan).
inline constexpr std::size_t kAdditionalRefMaxFaces = 4'000'000;

struct WorkerAdditionalRef {
    QString fileName;
    float targetEdge = 0.0f;                  // the arch's mean edge length, 0 without an arch
    std::unique_ptr<meshkernel::Mesh> model;  // null when nothing usable was read
};

struct WorkerAdditionalRefAlign {
    Object3D* arch = nullptr;   // fixed; not owned
    Object3D* model = nullptr;  // moving; not owned
    bool improved = false;
    float distance = 0.0f;
    meshkernel::xform transform;
    std::atomic<bool> stop{false};
};

QStringList numberedModelFiles(const QString& chosen);
WorkerAdditionalRef* workerAdditionalRef(WorkerAdditionalRef* record);

void prepareRegistrationReads(Object3D* arch, Object3D* model);
WorkerAdditionalRefAlign* workerAdditionalRefAlign(WorkerAdditionalRefAlign* record);
bool bestIcpPose(const std::function<bool(meshkernel::xform&, float&)>& run, meshkernel::xform& candidate,
                 const std::atomic<bool>* stop);

float distanceRMS(const meshkernel::Mesh* mesh, const meshkernel::xform& xf, const meshkernel::Mesh* target,
                  const meshkernel::KDtree* tree);
float alignmentRMS(Object3D* reference, Object3D* model);
