// The frozen areas of the local changes: the vertices of the refined copy on or near the parts the
// appliance is built against (band areas, connectors, TAD rings), which no brush moves or grows through.
#include <easylogging++.h>

#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/wizard.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/localbrush.h"
#include "MeshKernel/subdiv.h"
#include "catalogue/ringsglyphs.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The connectors are searched 2 mm around each vertex and protect a seat 0.16 mm deep.
constexpr float kConnectorRadius = 2.0f;
constexpr float kConnectorClearance = 0.16f;
// The rings reach 0.05 mm farther than the band areas.
constexpr float kRingExtra = 0.05f;
constexpr float kRingInnerRadius = 1.125f;
constexpr int kRingSegments = 60;
constexpr int kCustomRingSubdivisions = 3;

// The meshes of every scene object whose name contains text, in one new mesh.
std::unique_ptr<Mesh> appendedMeshes(const CustomOpenGLScene& scene, const QString& text) {
    auto all = std::make_unique<Mesh>();
    for (Object3D* o : scene.getObjects3DContaining(text))
        if (o && o->mesh) meshkernel::appendMesh(all.get(), o->mesh, false);
    return all;
}

// A ring about each screw: unit height scaled to the ring height, its centre on the screw's frame point
// and its axis along the frame's second axis.
std::unique_ptr<Mesh> screwRings(const CustomOpenGLScene& scene, float outerRadius, float height) {
    auto rings = std::make_unique<Mesh>();
    for (Object3D* screw : scene.getObjects3DContaining("screw_")) {
        if (!screw || !screw->mesh) continue;
        Mesh* ring = makeRingMesh(kRingInnerRadius, outerRadius, kRingSegments);
        if (!ring) continue;
        meshkernel::apply_xform(ring, meshkernel::xform::scale(1.0, 1.0, double(height)), false, true);
        const Mesh& s = *screw->mesh;
        meshkernel::apply_xform(ring,
                                meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 0, 1),
                                                              s.frame_origin, s.frame_axis_x, s.frame_axis_y),
                                false, true);
        meshkernel::appendMesh(rings.get(), ring, true);
    }
    return rings;
}

}  // namespace

void CmdLocalChanges::freezeNearBody(const meshkernel::Mesh& body, const meshkernel::KDtree& tree,
                                     float radius, float clearance) {
    if (!editedMesh) return;
    meshkernel::freezeNearBody(editedMesh->vertices, frozenVertices, body, &tree, radius * radius, clearance);
}

void CmdLocalChanges::markFrozenAreas() {
    if (!editedMesh || !scene) return;
    if (frozenVertices.size() != editedMesh->vertices.size()) {
        LOG(WARNING) << "Local changes: the frozen flags do not fit the edited mesh; nothing frozen";
        return;
    }

    // A body made here gets its normals, face lists and tree, and is freed at the end of its pass.
    auto freezeNearNewBody = [this](Mesh& body, float radius, float clearance) {
        if (body.vertices.empty()) return;
        body.need_normals();
        body.need_vertex_faces();
        const meshkernel::KDtree tree(body.vertices);
        freezeNearBody(body, tree, radius, clearance);
    };

    std::unique_ptr<Mesh> bands = appendedMeshes(*scene, "selection_");
    freezeNearNewBody(*bands, freezeOffset, freezeOffset);
    bands.reset();

    if (Object3D* connectors = findConnectorsObject(0); connectors && connectors->mesh) {
        connectors->mesh->need_normals();
        connectors->mesh->need_vertex_faces();
        if (meshkernel::KDtree* tree = connectors->getKDtree())
            freezeNearBody(*connectors->mesh, *tree, kConnectorRadius, kConnectorClearance);
    }

    if (!wizard || !wizard->isTadScheme()) return;
    // Custom rings are the user's own shape of the ring: where there are any, the screws' standard rings
    // are not used.
    std::unique_ptr<Mesh> rings = appendedMeshes(*scene, "custom_ring_");
    if (!rings->vertices.empty()) {
        for (int i = 0; i < kCustomRingSubdivisions; ++i)
            meshkernel::subdiv(rings.get(), 0);
    } else {
        rings = screwRings(*scene, wizard->tadRingRadius(), wizard->tadRingHeight());
    }
    // The subdivision dropped the custom rings' normals: computed afresh on the final shape, for both kinds.
    if (!rings->vertices.empty()) rings->need_normals(true);
    freezeNearNewBody(*rings, freezeOffset + kRingExtra, freezeOffset + kRingExtra);
}
