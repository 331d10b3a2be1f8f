// The unloading areas of an appliance: their element names and the shells they become in the preview.
// An area n (0 upper principal, 1 upper secondary, 2 lower principal, 3 lower secondary) painted with the
// thickness t is kept as "selection_<n>_<t>" (the patch) and "band_<n>_<t>" (its shown body); the preview
// shows the shells of an arch's areas as "udisc" (upper) or "ldisc" (lower).
//
//   areaSuffix(area, t)        "_<area>_<t>", t in general format, six significant digits, no trailing
//                              zeros: (0, 0.8) gives "_0_0.8", (2, 1.0) "_2_1"
//   parseAreaName(name, ...)   the area and thickness of such a name (the second and third "_" parts);
//                              false when either is missing or not a number
//   isUpperArea(area)          areas 0 and 1 lie on the upper arch
//   thickenPatches(patches, cell, error, stop)
//       one closed shell over every patch: each patch thickened outward (the side its normals point to)
//       by its own thickness, from the patch surface up, the shells united and polygonised at `cell`
//       (marching cubes, welded). Pieces of patches whose boxes lie more than two cells apart are
//       polygonised on grids of their own and appended; a piece too narrow to hold a shell (no point
//       half a thickness inside its border) adds nothing. Null, with the reason in `error`, for no patch
//       with faces, a thickness not above 0, a grid the polygoniser refuses, an empty surface or `stop`
//       set. The patches gain neighbour maps when they lack them, and are otherwise only read.
//
// Pure geometry, no scene: any thread, one call per set of patches; the evaluation runs an OpenMP team
// joined before it returns.
#pragma once

#include <QString>
#include <atomic>
#include <vector>

#include "MeshKernel/Mesh.h"

namespace unloading {

inline constexpr int kAreaCount = 4;

struct ThickPatch {
    meshkernel::Mesh* mesh = nullptr;  // not owned
    float thickness = 0.0f;
};

QString areaSuffix(int area, double thickness);
bool parseAreaName(const QString& name, int* area, double* thickness);
inline bool isUpperArea(int area) {
    return area < 2;
}

meshkernel::Mesh* thickenPatches(const std::vector<ThickPatch>& patches, double cell,
                                 QString* error = nullptr, const std::atomic<bool>* stop = nullptr);

}  // namespace unloading
