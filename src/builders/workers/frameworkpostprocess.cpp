#include "builders/workers/frameworkpostprocess.h"

#include <QDebug>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/biharmonicdeformer.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/kdtree.h"
#include "builders/frameworkconstructors/connectorboxes.h"
#include "builders/frameworkconstructors/ringframe.h"
#include "builders/schemetraits.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

constexpr float kKeyInset = 0.02f;
constexpr float kSideInset = -1.0f;
constexpr float kFairingReach = 1.0f;
constexpr float kFairingSlab = 0.2f;
constexpr int kComponentsKept = 200;

void note(WorkerMakeFramework& record, const QString& text) {
    qDebug() << "framework post-processing:" << text;
    appendErrorNote(record.error, text);
}

// body op other; the body stays as it was when the boolean fails.
void applyBoolean(meshkernel::BooleanOp op, std::unique_ptr<Mesh>& body, Mesh* other,
                  WorkerMakeFramework& record, const QString& failure) {
    std::unique_ptr<Mesh> result = meshkernel::booleanToMesh(op, body.get(), other);
    if (!result) {
        note(record, failure);
        return;
    }
    body = std::move(result);
}

void fairAtHandles(Mesh& body, const Mesh& handle, int scheme) {
    const std::array<point, 4> H = {handle.vertices[0], handle.vertices[1], handle.vertices[2],
                                    handle.vertices[3]};
    const point n =
        frameworkconstructors::unitOr(H[0] - (schemetraits::isQuillonExpander(scheme) ? H[1] : H[2]));
    body.need_vertex_faces();
    body.fitSelections();

    // Bytes, not selection bits: neighbouring vertices and faces share the bits' words across threads.
    std::vector<std::uint8_t> vertexMarked(body.vertices.size(), 0);
    {
        const meshkernel::KDtree tree(body.vertices);
        std::vector<const float*> near;
        for (const point& P : H) {
            near.clear();
            tree.points_in_radius(near, P.data(), kFairingReach);
            const int count = int(near.size());
#pragma omp parallel for schedule(static)
            for (int i = 0; i < count; ++i) {
                const int v = tree.index_of(near[i]);
                if (std::abs(meshkernel::signedPlaneDistance(P, n, body.vertices[v])) < kFairingSlab)
                    vertexMarked[v] = 1;
            }
        }
    }
    const int faceCount = int(body.faces.size());
    std::vector<std::uint8_t> faceMarked(body.faces.size(), 0);
#pragma omp parallel for schedule(static)
    for (int f = 0; f < faceCount; ++f) {
        const Mesh::Face& face = body.faces[f];
        faceMarked[f] = vertexMarked[face[0]] || vertexMarked[face[1]] || vertexMarked[face[2]];
    }
    for (int f = 0; f < faceCount; ++f)
        if (faceMarked[f]) body.face_selection.set(std::size_t(f));

    body.clearVertexSelection();
    meshkernel::smoothBiHarmonic_byFaces(&body, 0);
    body.clearSelections();
    body.need_normals(true);
}

}  // namespace

std::unique_ptr<Mesh> postProcessModels(std::unique_ptr<Mesh> mesh, WorkerMakeFramework& record) {
    if (!mesh) return nullptr;
    if (!record.connectorObjects.empty()) {
        if (!schemetraits::hasExpanderBore(record.scheme) && record.frameworkArmDefinitions.empty()) {
            const std::unique_ptr<Mesh> boxes = frameworkconstructors::makeConnectorCutBoxes(
                record.connectorObjects, record.expanderCodes, record.expanderFlags, kKeyInset, kSideInset);
            if (!boxes->faces.empty())
                applyBoolean(meshkernel::BooleanOp::Difference, mesh, boxes.get(), record,
                             kConnectorCutFailedText);
        }

        // Copies, so that nothing (not even missing normals) is written into the scene's meshes.
        std::vector<Mesh*> copies;
        for (const Object3D* connector : record.connectorObjects)
            if (connector && connector->mesh) copies.push_back(new Mesh(connector->mesh, false, false));
        auto connectors = std::make_unique<Mesh>();
        meshkernel::appendMeshes(connectors.get(), copies, true);
        if (!connectors->faces.empty())
            applyBoolean(meshkernel::BooleanOp::Union, mesh, connectors.get(), record,
                         kConnectorUnionFailedText);

        // The Quillon expanders and their distalizers are faired where the body meets the first handle.
        if (schemetraits::isQuillonExpander(record.scheme) ||
            schemetraits::isQuillonDistalizer(record.scheme)) {
            const Mesh* handle = record.handlerMeshes.empty() ? nullptr : record.handlerMeshes.front();
            if (handle && handle->vertices.size() >= 4)
                fairAtHandles(*mesh, *handle, record.scheme);
            else
                qDebug() << "framework post-processing: no first handle mesh of four points; no fairing";
        }
    }
    meshkernel::keepLargestComponents(mesh.get(), kComponentsKept);
    return mesh;
}
