#include "builders/frameworkconstructors/bandpatches.h"

#include <cstdint>

#include "3DObjects/Object3D.h"
#include "MeshKernel/BitList.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/lmsmooth.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/subdiv.h"
#include "builders/workers/buildstop.h"

namespace frameworkconstructors {

using meshkernel::BitList;
using meshkernel::Mesh;

namespace {

constexpr float kAreaMatch2 = 0.01f;  // an area vertex marks a refined vertex within 0.1 mm

void fail(QString* error, const QString& text) {
    if (error) *error = text;
}

// Repairs an extracted patch in place; false when nothing is left of it.
bool repairPatch(Mesh* patch) {
    meshkernel::cleanMesh(patch);
    meshkernel::dropSmallComponents(patch, 4);
    if (patch->faces.empty()) return false;
    // Only the border and four rings around it move, tangentially, so the interior stays on the surface.
    meshkernel::lmsmooth(patch, 7, false, true, false, false, true, 4, 1.0f);
    meshkernel::subdiv(patch, 0);
    {
        meshkernel::HoleFiller filler(patch);
        filler.fillHolesUpTo(10, false, false);
    }
    patch->need_vertex_faces(true);
    return true;
}

}  // namespace

std::vector<BandPatch> fixBands(const std::vector<Object3D*>& bandAreas, const Mesh* workingModel,
                                const Object3D* refinedModel, QString* error, const std::atomic<bool>* stop) {
    std::vector<BandPatch> result;
    if (bandAreas.empty()) return result;
    if (!workingModel || workingModel->faces.empty()) {
        fail(error, QStringLiteral("The bands need the working model, which the document lacks."));
        return result;
    }
    const Mesh* refined = refinedModel ? refinedModel->mesh : nullptr;
    if (!refined || refined->vertices.empty()) {
        fail(error, QStringLiteral("The bands need the refined model, which the document lacks."));
        return result;
    }

    Mesh w(*workingModel);
    // Each pass halves every edge and quadruples the faces, so the face count of the refined copy is
    // known before the first pass: refuse rather than run out of memory.
    const QString tooLarge =
        QStringLiteral("The working model is too coarse or too large to cut the bands from.");
    double faces = double(w.faces.size());
    for (double edge = w.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN); edge > kBandEdgeLength; edge *= 0.5)
        if ((faces *= 4.0) > double(kMaxRefinedFaces)) {
            fail(error, tooLarge);
            return result;
        }
    while (w.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN) > kBandEdgeLength) {
        if (w.faces.size() > kMaxRefinedFaces / 4) {
            fail(error, tooLarge);
            return result;
        }
        meshkernel::subdiv(&w, 0);
    }
    w.fitSelections();

    // The refined vertex nearest to each vertex of W is the same for every area: look it up once.
    const int wVertices = int(w.vertices.size());
    std::vector<int> nearest(wVertices);
#pragma omp parallel for schedule(static)
    for (int v = 0; v < wVertices; ++v)
        nearest[v] = refinedModel->getNearestVertex(w.vertices[v], 0.0f);

    std::vector<std::uint8_t> inBand(refined->vertices.size());
    std::vector<std::uint8_t> vertexIn(wVertices);
    // One byte per face: neighbouring faces are flagged by different threads.
    std::vector<std::uint8_t> faceIn(w.faces.size());
    const int wFaces = int(w.faces.size());
    for (const Object3D* area : bandAreas) {
        if (isStopRequested(stop)) {
            fail(error, kBuildStoppedText);
            return {};
        }
        const Mesh* areaMesh = area ? area->mesh : nullptr;
        if (!areaMesh || areaMesh->vertices.empty()) continue;

        std::fill(inBand.begin(), inBand.end(), 0);
        for (const meshkernel::point& p : areaMesh->vertices) {
            const int r = refinedModel->getNearestVertex(p, kAreaMatch2);
            if (r >= 0) inBand[r] = 1;
        }
        bool any = false;
        for (int v = 0; v < wVertices; ++v) {
            vertexIn[v] = nearest[v] >= 0 && inBand[nearest[v]];
            any = any || vertexIn[v];
        }
        if (!any) continue;
#pragma omp parallel for schedule(static)
        for (int f = 0; f < wFaces; ++f) {
            const Mesh::Face& face = w.faces[f];
            faceIn[f] = vertexIn[face[0]] && vertexIn[face[1]] && vertexIn[face[2]];
        }

        auto patch = std::make_unique<Mesh>(w);
        BitList drop(w.faces.size());
        std::size_t kept = 0;
        for (int f = 0; f < wFaces; ++f) {
            if (faceIn[f])
                ++kept;
            else
                drop.set(f);
        }
        if (kept == 0) continue;
        patch->clearSelections();
        meshkernel::erase_faces(patch.get(), drop);
        meshkernel::erase_unused_vertices(patch.get());
        if (!repairPatch(patch.get())) continue;
        result.push_back({area->name, std::move(patch)});
    }
    return result;
}

}  // namespace frameworkconstructors
