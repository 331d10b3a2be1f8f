// The stages of the full framework body (workerFrameWorkFull, declared in frameworkjob.h), open so that
// tests can read the tree and the benchmark can time the stages one by one; the worker runs them in this
// order, checking the record's stop flag between them, then polygonises the body and the supports, passes
// the body through postProcessModels and cuts the tube holes:
//
//   fullFrameworkPatches(record, build)   the band patches into build.patches; false (with the reason in
//                                         record.error) when the bands cannot be cut, an area gives no
//                                         band (cutBandPatches) or the build is stopped
//   buildFullFrameworkTree(record, build) the signed-distance tree: bands, extensions, tube blocks and
//                                         arms, the framework TAD arms, the supports cut back at the rings
//                                         and the band surfaces, the retention dimples, the ring holes and
//                                         the expander clearance. May overwrite record.retentionRadius
//                                         (the retention builder fits the radius to the depth).
//   fullFrameworkCell(record)             the grid cell of both polygonisations
//
// The tree's nodes belong to build.nodes and point into build.patches and build.trees, so the build must
// outlive the polygonisation.
#pragma once

#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"

struct FullFrameworkTree {
    meshkernel::SDF_Base* body = nullptr;
    meshkernel::SDF_Base* supports = nullptr;  // null when there is no support tube
};

bool fullFrameworkPatches(WorkerMakeFramework& record, frameworkconstructors::BodyBuild& build);
FullFrameworkTree buildFullFrameworkTree(WorkerMakeFramework& record,
                                         frameworkconstructors::BodyBuild& build);
double fullFrameworkCell(const WorkerMakeFramework& record);
