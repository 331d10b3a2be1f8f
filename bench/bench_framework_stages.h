// The full framework body's stages one by one, in workerFrameWorkFull's order, each timed, for the
// framework benchmarks:
//
//   timeFullFrameworkStages(record, cell, times, samples)
//       s_patches (band patches), s_retention_centres (with retentions: made apart as well, since the tree
//       build makes them again beside its other builders), s_tree (the signed-distance tree), s_polygonise
//       (the body; samples = its grid samples), s_supports (their polygonisation and largest pieces) and
//       s_postprocess_holes (post-processing with the tube holes cut beside it), in seconds into times.
//       record.frameworkMesh and record.supportsMesh hold the results. False, with record.error, when the
//       band patches fail.
#pragma once

#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "MeshKernel/components.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/retentions.h"
#include "builders/workers/frameworkpostprocess.h"
#include "builders/workers/fullframeworkworker.h"

namespace benchframework {

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Grid samples of a root at a cell, as the polygoniser lays them out (one more than the cells per axis).
inline double gridSamples(const meshkernel::SDF_Base* root, double cell) {
    const meshkernel::SDF_Bounds b = root->getBounds();
    double n = 1;
    for (int i = 0; i < 3; ++i)
        n *= std::floor(b.size[i] / cell) + 1;
    return n;
}

inline bool timeFullFrameworkStages(WorkerMakeFramework& record, double cell,
                                    std::map<std::string, double>& times, double& samples) {
    frameworkconstructors::BodyBuild build;
    auto t = std::chrono::steady_clock::now();
    if (!fullFrameworkPatches(record, build)) return false;
    times["s_patches"] = seconds(t);
    if (record.retentionsEnabled) {
        float radius = record.retentionRadius;
        t = std::chrono::steady_clock::now();
        frameworkconstructors::makeRetentionCenters(build.patches, radius, record.retentionDepth,
                                                    record.bandIntOffset, record.extensionIntOffset);
        times["s_retention_centres"] = seconds(t);
    }
    t = std::chrono::steady_clock::now();
    const FullFrameworkTree tree = buildFullFrameworkTree(record, build);
    times["s_tree"] = seconds(t);
    samples = gridSamples(tree.body, cell);
    t = std::chrono::steady_clock::now();
    record.frameworkMesh.reset(frameworkconstructors::polygoniseBody(tree.body, cell));
    times["s_polygonise"] = seconds(t);
    t = std::chrono::steady_clock::now();
    if (tree.supports) {
        record.supportsMesh.reset(frameworkconstructors::polygoniseBody(tree.supports, cell));
        if (record.supportsMesh) meshkernel::keepLargestComponents(record.supportsMesh.get(), 200);
    }
    times["s_supports"] = seconds(t);
    build.release();
    t = std::chrono::steady_clock::now();
    record.frameworkMesh = finishFrameworkBody(std::move(record.frameworkMesh), record);
    times["s_postprocess_holes"] = seconds(t);
    return true;
}

}  // namespace benchframework
