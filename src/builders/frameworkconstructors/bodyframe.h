// The frame every appliance body build follows, and the build steps the framework bodies share. A worker
// creates one node collector, builds its signed-distance tree with these steps, polygonises the root,
// releases the collector, the band patches and the trees, then filters the meshes. The steps read the
// framework job record (`inputs`).
//
//   gridCellRule(frameworkArms, tadArms, cellSize)
//       the cell edge: 0.12 with framework TAD arm definitions, else 0.13 (single precision) with TAD
//       arm definitions, else the record's cell size.
//   polygoniseBody(root, cell, error, stop, lipschitz)
//       marching cubes on the root's box with the cell on all three axes, iso 0, welded. Null, with the
//       reason in `error`, when the polygoniser refuses the grid, no triangle results or `stop` is set
//       (read per grid slice). A Lipschitz region test spares the samples far from the surface
//       (SDF_Render::sampleGrid); without one the root's lower bounds spare the blocks that lie clear
//       outside it. The mesh is the same.
//   buildBandShells(patches, inputs, target, nodes)
//       for digit 0 and then 1: the first patch whose name contains the digit gives a band shell, then
//       the first whose name contains digit + 2 an extension shell; the search for a digit ends at the
//       first matching name even when that patch has no mesh. Order: band 0, extension 2, band 1,
//       extension 3.
//   buildTubeBlocks(inputs, target, nodes)      one rounded oriented box per tube pose, centred half the
//                                               tube width off the pose's origin on the tube's side, where
//                                               the generic tube shown before the build has its body
//   buildBandSurfaceField(patches, gap, trees, nodes)
//       a union of one surface layer per patch at bandIntOffset + gap; the trees over the patch
//       vertices go to `trees`, which must outlive the polygonisation.
//   buildModelClearance(inputs, boundsSource, offset, nodes)
//       the surface layer over the working model, with the bounds of boundsSource (the band union) so
//       that the grid does not cover the whole model.
//   buildArmTube(curve, radius, inputs, nodes)  refined, thinned, trimmed at the band it touches
//   buildSupportTube(curve, inputs, nodes)      refined, trimmed at both ends
//       Both give null, and add nothing, when the trimmed path is empty.
//   tubeHoleCutters(inputs)
//       the cutters cutTubeHoles subtracts, as one mesh; without tube poses or a hole width a mesh
//       without faces.
//   cutTubeHoles(body, inputs, error)
//       with tube poses and a hole width: one cutter per tube (a box, or a round hole when the hole height
//       is 0), 1 longer than the tube and centred as its block, subtracted from the body. When the boolean
//       fails the body stays as it was and `error` says so; the result is false then.
//
//   prepareBody(inputs)
//       on the GUI thread before the launch: the working model's normals and vertex-to-face map, which
//       the model clearance field would otherwise make on the pool thread in a mesh the view draws.
//
// The steps only read their inputs; the nodes they create go to the collector. Every step runs on the
// worker's one pool thread.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/SDF/sdf_render.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"
#include "builders/frameworkconstructors/bandpatches.h"
#include "builders/workers/frameworkrecord.h"

class Curve3D;
class Object3D;

namespace frameworkconstructors {

// What one build holds until its last polygonisation: the nodes, the band patches and the trees of the
// band surface fields. release() frees them all at once, as the frame's fourth step.
struct BodyBuild {
    std::unique_ptr<meshkernel::SDFGarbageCollector> nodes =
        std::make_unique<meshkernel::SDFGarbageCollector>();
    std::vector<BandPatch> patches;
    std::vector<std::unique_ptr<meshkernel::KDtree>> trees;
    void release();
};

inline const QString kEmptyBodyText = QStringLiteral("The body build produced no surface.");
inline const QString kGridRefusedText =
    QStringLiteral("The body is too large for the build grid at this cell size.");
inline const QString kHolesFailedText =
    QStringLiteral("The tube holes could not be cut; the body is kept without them.");

// A new node handed to the build's collector, which owns it from then on.
template <class Node, class... Args>
Node* made(meshkernel::SDFGarbageCollector& nodes, Args&&... args) {
    auto* node = new Node(std::forward<Args>(args)...);
    nodes.add(node);
    return node;
}

void prepareBody(const WorkerMakeFramework& inputs);
double gridCellRule(bool hasFrameworkArmDefinitions, bool hasTadArmDefinitions, double cellSize);
meshkernel::Mesh* polygoniseBody(const meshkernel::SDF_Base* root, double cell, QString* error = nullptr,
                                 const std::atomic<bool>* stop = nullptr,
                                 const meshkernel::SDF_LipschitzRegion* lipschitz = nullptr);

void buildBandShells(const std::vector<BandPatch>& patches, const WorkerMakeFramework& inputs,
                     meshkernel::SDF_union* target, meshkernel::SDFGarbageCollector& nodes);
void buildTubeBlocks(const WorkerMakeFramework& inputs, meshkernel::SDF_union* target,
                     meshkernel::SDFGarbageCollector& nodes);
meshkernel::SDF_union* buildBandSurfaceField(const std::vector<BandPatch>& patches,
                                             const WorkerMakeFramework& inputs, float extraGap,
                                             std::vector<std::unique_ptr<meshkernel::KDtree>>& trees,
                                             meshkernel::SDFGarbageCollector& nodes);
meshkernel::SDF_SurfDist* buildModelClearance(const WorkerMakeFramework& inputs,
                                              const meshkernel::SDF_Base* boundsSource, float offset,
                                              meshkernel::SDFGarbageCollector& nodes);
meshkernel::SDF_Tube* buildArmTube(const Curve3D* curve, float radius, const WorkerMakeFramework& inputs,
                                   meshkernel::SDFGarbageCollector& nodes);
meshkernel::SDF_Tube* buildSupportTube(const Curve3D* curve, const WorkerMakeFramework& inputs,
                                       meshkernel::SDFGarbageCollector& nodes);
std::unique_ptr<meshkernel::Mesh> tubeHoleCutters(const WorkerMakeFramework& inputs);
bool cutTubeHoles(meshkernel::Mesh*& body, const WorkerMakeFramework& inputs, QString* error = nullptr);

}  // namespace frameworkconstructors
