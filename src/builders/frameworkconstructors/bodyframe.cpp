/*
 * Turns framework job records into body meshes: signed-distance nodes are built first, polygonised
 * once, then tube holes are cut into the resulting mesh. The build steps put their nodes into the
 * collector they are given, and those nodes are handed raw pointers to patch meshes, the model and
 * the trees, so all of these must live until polygonising is over. Arms and supports take their
 * paths from the band trimming helpers before they become tubes. Block and hole steps share one
 * centre rule, which keeps each hole in the middle of its block.
 */
#include "builders/frameworkconstructors/bodyframe.h"

#include "3DObjects/Curve3D.h"
#include "MeshKernel/SDF/sdf_render.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/bandpaths.h"
#include "builders/tubemesh.h"
#include "builders/workers/buildstop.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// The nodes go first because they were given raw pointers into the patch meshes and the trees.
// Afterwards the collector pointer is null, so no further node can be made from this build.
void BodyBuild::release() {
    nodes.reset();
    patches.clear();
    trees.clear();
}

void prepareBody(const WorkerMakeFramework& inputs) {
    // A record without a model is allowed; buildModelClearance then gives null as well.
    if (!inputs.modelMesh) return;
    inputs.modelMesh->need_normals(false);
    inputs.modelMesh->need_vertex_faces(false);
}

// Framework arms win when both flags are set. The 0.13 goes through single precision, about
// 0.129999995, so writing it as a plain double would change the grid slightly.
double gridCellRule(bool hasFrameworkArmDefinitions, bool hasTadArmDefinitions, double cellSize) {
    if (hasFrameworkArmDefinitions) return 0.12;
    if (hasTadArmDefinitions) return double(0.13f);
    return cellSize;
}

// The caller owns the returned mesh. The error text is written on failure only, so a text left
// from an earlier call survives a success.
Mesh* polygoniseBody(const meshkernel::SDF_Base* root, double cell, QString* error,
                     const std::atomic<bool>* stop, const meshkernel::SDF_LipschitzRegion* lipschitz) {
    // Sampled here rather than through toMesh so that a refused grid, an empty surface and a stop get their
    // own texts.
    const auto fail = [&](const QString& text) -> Mesh* {
        // A stop also ends in a refused grid or a missing mesh, so the flag is asked first and its
        // text replaces the one passed in.
        if (error) *error = isStopRequested(stop) ? kBuildStoppedText : text;
        return nullptr;
    };
    const double cells[3] = {cell, cell, cell};
    meshkernel::SDF_Grid grid;
    // The last argument turns on the sparing by lower bounds only when there is no Lipschitz test;
    // the two are alternatives.
    if (!meshkernel::SDF_Render::sampleGrid(root, cells, grid, stop, lipschitz, !lipschitz))
        return fail(kGridRefusedText);
    std::unique_ptr<Mesh> soup(meshkernel::SDF_Render::marchGrid(grid, 0.0, stop));
    // The samples are no longer needed once the triangles exist; freeing them here keeps them from
    // adding to the memory used by welding.
    grid.values.reset();
    // The flag is read again because marching may have been stopped with a mesh already in hand.
    if (!soup || isStopRequested(stop)) return fail(kEmptyBodyText);
    Mesh* welded = meshkernel::glueVertices(soup.get(), false, false, 0.00001f);
    // If welding gives nothing, the unwelded triangles are handed over instead, so a null result
    // means one of the failures above.
    return welded ? welded : soup.release();
}

namespace {

// The first patch whose name holds the digit, or null; its mesh may be null.
const BandPatch* firstPatchNamed(const std::vector<BandPatch>& patches, int digit) {
    // This is a substring test: digit 1 also matches a name holding 10 or 21, and the list order
    // decides between several matches.
    const QString text = QString::number(digit);
    for (const BandPatch& p : patches)
        if (p.name.contains(text)) return &p;
    return nullptr;
}

meshkernel::SDF_Tube* tubeOver(const std::vector<point>& path, float radius,
                               meshkernel::SDFGarbageCollector& nodes) {
    // An empty path would be a tube with no samples: nothing to add.
    if (path.empty()) return nullptr;
    return made<meshkernel::SDF_Tube>(nodes, path, radius);
}

// The centre of tube i in its pose's frame: the shown tube's body lies on its side of the pose's origin,
// half its width off it.
point tubeCentre(const WorkerMakeFramework& inputs, std::size_t i) {
    // The offset is along the pose's own x axis: a side of -1 and a width of 3 give x = -1.5.
    return point(inputs.tubeSides[i] * inputs.tubeWidth * 0.5f, 0, 0);
}

}  // namespace

void buildBandShells(const std::vector<BandPatch>& patches, const WorkerMakeFramework& inputs,
                     meshkernel::SDF_union* target, meshkernel::SDFGarbageCollector& nodes) {
    for (int d = 0; d <= 1; ++d) {
        // Band and extension are looked up independently, so a missing band shell does not keep
        // its extension out.
        if (const BandPatch* band = firstPatchNamed(patches, d); band && band->mesh)
            target->addChild(made<meshkernel::SDF_OffsetCustom>(nodes, band->mesh.get(), inputs.bandExtOffset,
                                                                inputs.bandIntOffset));
        if (const BandPatch* ext = firstPatchNamed(patches, d + 2); ext && ext->mesh)
            target->addChild(made<meshkernel::SDF_OffsetCustom>(
                nodes, ext->mesh.get(), inputs.extensionExtOffset, inputs.extensionIntOffset));
    }
}

void buildTubeBlocks(const WorkerMakeFramework& inputs, meshkernel::SDF_union* target,
                     meshkernel::SDFGarbageCollector& nodes) {
    const point size(inputs.tubeWidth, inputs.tubeHeight, inputs.tubeLength);
    // Poses and sides are parallel lists and the shorter one sets the count: three poses with two
    // sides give two blocks.
    for (std::size_t i = 0; i < inputs.tubePoses.size() && i < inputs.tubeSides.size(); ++i)
        target->addChild(made<meshkernel::SDF_Box_rounded_Oriented>(
            nodes, tubeCentre(inputs, i), size, inputs.tubeFilletRadius, inputs.tubePoses[i]));
}

meshkernel::SDF_union* buildBandSurfaceField(const std::vector<BandPatch>& patches,
                                             const WorkerMakeFramework& inputs, float extraGap,
                                             std::vector<std::unique_ptr<meshkernel::KDtree>>& trees,
                                             meshkernel::SDFGarbageCollector& nodes) {
    auto* field = made<meshkernel::SDF_union>(nodes);
    // Unlike the shells, this takes in each patch that has a mesh, whatever its name. Without one,
    // the union comes back without children but not null.
    for (const BandPatch& p : patches) {
        if (!p.mesh) continue;
        // The trees are held by pointer, so the address given to the node below stays valid when
        // the vector grows.
        trees.push_back(std::make_unique<meshkernel::KDtree>(p.mesh->vertices));
        field->addChild(made<meshkernel::SDF_SurfDist>(nodes, p.mesh.get(), trees.back().get(),
                                                       inputs.bandIntOffset + extraGap));
    }
    return field;
}

meshkernel::SDF_SurfDist* buildModelClearance(const WorkerMakeFramework& inputs,
                                              const meshkernel::SDF_Base* boundsSource, float offset,
                                              meshkernel::SDFGarbageCollector& nodes) {
    // The layer needs the mesh and its tree together; callers must expect null when either is
    // absent.
    if (!inputs.modelMesh || !inputs.modelTree) return nullptr;
    auto* clearance = made<meshkernel::SDF_SurfDist>(nodes, inputs.modelMesh, inputs.modelTree, offset);
    // The bounds are read at this call, so the source should have its children before it is passed
    // in.
    if (boundsSource) clearance->setBoundsFrom(boundsSource->getBounds());
    return clearance;
}

meshkernel::SDF_Tube* buildArmTube(const Curve3D* curve, float radius, const WorkerMakeFramework& inputs,
                                   meshkernel::SDFGarbageCollector& nodes) {
    if (!curve) return nullptr;
    std::vector<point> path = curve->getPoints(true);
    meshkernel::thin_polyline(path, 0.0f);
    // The tube radius doubles as the touch distance: an end counts as touching when a band vertex
    // lies within one radius of it.
    return tubeOver(trimArmAtBand(path, inputs.bandSelections, inputs.bandIntOffset, radius), radius, nodes);
}

meshkernel::SDF_Tube* buildSupportTube(const Curve3D* curve, const WorkerMakeFramework& inputs,
                                       meshkernel::SDFGarbageCollector& nodes) {
    if (!curve) return nullptr;
    return tubeOver(trimCurveAtBands(curve->getPoints(true), inputs.bandSelections, inputs.bandIntOffset),
                    inputs.supportsRadius, nodes);
}

// The cells of the framework's hole cutters, as they have always been.
constexpr int kHoleCutterCells = 20;

std::unique_ptr<Mesh> tubeHoleCutters(const WorkerMakeFramework& inputs) {
    auto holes = std::make_unique<Mesh>();
    if (inputs.tubePoses.empty() || inputs.tubeHoleWidth == 0.0f) return holes;
    const point hole(inputs.tubeHoleWidth, inputs.tubeHoleHeight, inputs.tubeHoleLength);
    for (std::size_t i = 0; i < inputs.tubePoses.size() && i < inputs.tubeSides.size(); ++i) {
        std::unique_ptr<Mesh> cutter = tubemesh::tubeHoleCutter(hole, kHoleCutterCells);
        const point centre = tubeCentre(inputs, i);
        // The right-hand factor acts first: the cutter is shifted within the pose's frame and then
        // posed. Swapped, the shift would follow the world axes and the holes would leave their
        // blocks.
        meshkernel::apply_xform(
            cutter.get(), inputs.tubePoses[i] * xform::trans(centre[0], centre[1], centre[2]), false, true);
        meshkernel::appendMesh(holes.get(), cutter.release(), true);
    }
    return holes;
}

bool cutTubeHoles(Mesh*& body, const WorkerMakeFramework& inputs, QString* error) {
    // Nothing to cut counts as success, and so does a null body; false is kept for a failed
    // boolean.
    if (!body || inputs.tubePoses.empty() || inputs.tubeHoleWidth == 0.0f) return true;
    const std::unique_ptr<Mesh> holes = tubeHoleCutters(inputs);
    std::unique_ptr<Mesh> cut =
        meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, body, holes.get());
    if (!cut) {
        // The body without holes is still of use; the caller passes the note on to the user.
        if (error) *error = kHolesFailedText;
        return false;
    }
    // The old body is deleted only once the cut exists. The caller's pointer is replaced here, so
    // other copies of the old pointer must not be used afterwards.
    delete body;
    body = cut.release();
    return true;
}

}  // namespace frameworkconstructors
