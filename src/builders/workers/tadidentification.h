// Finding a TAD on the scan from one pick: a patch of the scan around the pick, a catalogue template (scan
// body or TAD head) fitted to it by repeated ICP runs, and, when the fit is close enough, the catalogue TAD
// model carried by the same transform (the templates and the model share one frame, catalogue/tadmodels.h).
//
//   WorkerTads                 the record of one identification: filled on the GUI thread, run on the
//                              pool by workerTads, read and freed by the completion
//   workerTads(record)         the identification; gives back the record. result stays null when the
//                              arch has no vertex near the pick, or no fit error is below
//                              kTadFitAcceptance (or no ICP run succeeded)
//   subMesh(source, p, seed)   the scan within 10 mm of p grown from the seed vertex over the vertex
//                              neighbours (the seed kept at any distance), every face with a grown vertex,
//                              cleaned and Loop-subdivided twice; empty for a seed outside the mesh. The
//                              source is only read: marks and, when the source has none, its neighbour
//                              lists live in the routine's own storage
//   fitTemplate(best, fixed, moving, start, error, tryFlipped)
//                              up to 30 ICP runs of moving (its pose `start`, updated by each run) onto
//                              fixed (identity); with tryFlipped again up to 30 from start turned half
//                              a turn about the template's y axis. best = the pose of the run with the
//                              least distance (identity, error 100 when none succeeded); a series ends as
//                              TadRunSeries says. ICP adds its caches (normals, maps) to both meshes
//   TadRunSeries               when a series of runs from one start ends: at a distance below 1e-7, after
//                              30 runs, or once kTadStaleRuns runs in a row (failed ones too) have not
//                              lowered the best distance by more than kTadProgress of it. Each run
//                              starts where the last ended, so once the template has settled the runs
//                              only draw other samples around the same pose and their distances scatter
//                              by a few per cent: waiting for a lower draw costs seconds and moves the
//                              kept pose by micrometres. A lower distance is kept however little lower
//   templateStartPose(pick, normal, ref, refNormal)
//                              carries the template's reference point onto the pick and its reference
//                              normal onto the surface normal
//   tadFitAccepted(error)      error < kTadFitAcceptance
//   psmFitKept(standard, psm)  whether the PSM scan-body fit is kept over the standard one (ties keep it)
//
// Before the launch the GUI thread builds what the worker reads of the arch element: its KD-tree, vertex
// normals and vertex neighbours; the worker then only reads them. The record is touched by one thread at
// a time. The per-face pass of subMesh and the ICP searches are OpenMP loops.
#pragma once

#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class Object3D;

// Below this RMS distance (mm) of the kept fit the TAD counts as identified.
inline constexpr float kTadFitAcceptance = 0.15f;

struct WorkerTads {
    int kind = 2;  // 1 scan-body scheme, 2 otherwise (TAD head)
    meshkernel::point pickPoint;
    Object3D* model = nullptr;                 // the picked arch element; not owned
    std::unique_ptr<meshkernel::Mesh> result;  // the placed TAD model, null until identified
    // -1: no "screw" element yet (both scan-body templates tried); 1: the marker "PSM" exists; 0: not.
    int psmState = -1;
    int psmChosen = 0;  // scan-body schemes: 1 when the PSM template's fit was kept
};

WorkerTads* workerTads(WorkerTads* record);

inline constexpr int kTadRunsPerStart = 30;
inline constexpr int kTadStaleRuns = 3;
inline constexpr float kTadProgress = 0.02f;

// The runs from one start: record each run's outcome, and run again while running() holds. The best
// distance may start from an earlier series (the flipped start is compared with the first one's best).
class TadRunSeries {
public:
    explicit TadRunSeries(float bestError) : bestError_(bestError) {}
    // True when this run's pose became the best.
    bool record(bool succeeded, float distance);
    bool running() const { return !done_; }
    float bestError() const { return bestError_; }
    int runs() const { return runs_; }

private:
    float bestError_;
    int runs_ = 0, stale_ = 0;
    bool done_ = false;
};

std::unique_ptr<meshkernel::Mesh> subMesh(const meshkernel::Mesh* source, meshkernel::point p,
                                          int seedVertex);

void fitTemplate(meshkernel::xform& best, meshkernel::Mesh* fixed, meshkernel::Mesh* moving,
                 meshkernel::xform& start, float& error, bool tryFlipped);

meshkernel::xform templateStartPose(const meshkernel::point& pick, const meshkernel::point& normal,
                                    const meshkernel::point& reference,
                                    const meshkernel::point& referenceNormal);

inline bool tadFitAccepted(float error) {
    return error < kTadFitAcceptance;
}

inline bool psmFitKept(float standardError, float psmError) {
    return psmError <= standardError;
}
