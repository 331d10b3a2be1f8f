// Band patches: the band areas painted on the refined arch model turned into clean surface patches of
// the working model, one per area, for the band shells of a framework and its retention dimples.
//
//   fixBands(bandAreas, workingModel, refinedModel, error, stop)
//       a copy W of the working model is refined by planar midpoint subdivision until its mean edge
//       length is at most 0.195. A vertex of W belongs to an area when the refined-model vertex nearest
//       to it lies within 0.1 of one of the area's vertices or on one of its faces (an area painted on
//       an arch coarser than the refined model); a face belongs when its three vertices do.
//       Each area's faces are cut from W and repaired (cleaning, specks of at most 4 faces dropped when
//       there are several components, 7 tangential smoothing steps on the border and 4 rings, one more
//       midpoint subdivision, holes of at most 10 vertices filled, vertex-to-face map built). Areas
//       without vertices, or whose patch keeps no face, give no record; the order is the areas'.
//       Refused, with an empty result and a message in `error`: no refined model or working model, a
//       refinement that would pass kMaxRefinedFaces (each pass quadruples the faces; a coarse model or
//       one stray far vertex would otherwise exhaust memory), or `stop` set (checked between areas).
//   The inputs are only read, apart from the refined model's tree, which is read-only too; the result
//   is the same on any number of threads.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"

class Object3D;

namespace frameworkconstructors {

struct BandPatch {
    QString name;                            // the band area's element name, e.g. "selection_2"
    std::unique_ptr<meshkernel::Mesh> mesh;  // the repaired patch
};

inline constexpr float kBandEdgeLength = 0.195f;
inline constexpr std::size_t kMaxRefinedFaces = 24u << 20;

std::vector<BandPatch> fixBands(const std::vector<Object3D*>& bandAreas, const meshkernel::Mesh* workingModel,
                                const Object3D* refinedModel, QString* error = nullptr,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace frameworkconstructors
