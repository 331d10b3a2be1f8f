#include "builders/frameworkconstructors/bandpatches.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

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

constexpr float kOnFace = 0.001f;  // a refined vertex this close to an area face lies on it

// An area painted on an arch coarser than the refined model holds only the arch's own vertices, while
// the refined model's subdivision has put further vertices on the area's faces: those belong to the
// area too, or the working model's vertices next to them would fall outside every band. On an arch as
// fine as the refined model no other refined vertex lies on an area face, and nothing changes.
void markRefinedOnFaces(const Mesh& area, const Mesh& refined, std::vector<std::uint8_t>& inBand) {
    if (area.faces.empty()) return;
    meshkernel::point lo = area.vertices[0], hi = lo;
    float cell = 0.0f;
    for (const Mesh::Face& f : area.faces)
        for (int i = 0; i < 3; ++i) {
            const meshkernel::point& a = area.vertices[f[i]];
            cell = std::max(cell, meshkernel::dist(a, area.vertices[f[(i + 1) % 3]]));
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], a[k]);
                hi[k] = std::max(hi[k], a[k]);
            }
        }
    cell = std::max(cell, 10.0f * kOnFace);
    const auto cellOf = [cell](float x) { return std::int64_t(std::floor(x / cell)); };
    const auto key = [](std::int64_t i, std::int64_t j, std::int64_t k) {
        return (i & 0x1fffff) | ((j & 0x1fffff) << 21) | ((k & 0x1fffff) << 42);
    };
    // The refined vertices near the area, by cell.
    std::unordered_map<std::int64_t, std::vector<int>> grid;
    for (int v = 0; v < int(refined.vertices.size()); ++v) {
        const meshkernel::point& p = refined.vertices[v];
        bool inside = true;
        for (int k = 0; k < 3; ++k)
            inside = inside && p[k] >= lo[k] - kOnFace && p[k] <= hi[k] + kOnFace;
        if (inside) grid[key(cellOf(p[0]), cellOf(p[1]), cellOf(p[2]))].push_back(v);
    }
    for (const Mesh::Face& f : area.faces) {
        const meshkernel::point &a = area.vertices[f[0]], &b = area.vertices[f[1]], &c = area.vertices[f[2]];
        const meshkernel::point n = meshkernel::cross(b - a, c - a);
        const float n2 = meshkernel::len2(n);
        if (!(n2 > 0.0f)) continue;
        const float nLength = std::sqrt(n2);
        const float ab = meshkernel::dist(a, b), bc = meshkernel::dist(b, c), ca = meshkernel::dist(c, a);
        std::int64_t from[3], to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = cellOf(std::min({a[k], b[k], c[k]}) - kOnFace);
            to[k] = cellOf(std::max({a[k], b[k], c[k]}) + kOnFace);
        }
        for (std::int64_t i = from[0]; i <= to[0]; ++i)
            for (std::int64_t j = from[1]; j <= to[1]; ++j)
                for (std::int64_t k = from[2]; k <= to[2]; ++k) {
                    const auto found = grid.find(key(i, j, k));
                    if (found == grid.end()) continue;
                    for (int v : found->second) {
                        const meshkernel::point& p = refined.vertices[v];
                        if (std::fabs(meshkernel::dot(p - a, n)) > kOnFace * nLength) continue;
                        // Twice the signed area of the sub-triangle over an edge: the edge's length times
                        // the point's signed distance from it, inwards.
                        const float u = meshkernel::dot(meshkernel::cross(c - b, p - b), n) / nLength;
                        const float w = meshkernel::dot(meshkernel::cross(a - c, p - c), n) / nLength;
                        const float t = meshkernel::dot(meshkernel::cross(b - a, p - a), n) / nLength;
                        if (u >= -kOnFace * bc && w >= -kOnFace * ca && t >= -kOnFace * ab) inBand[v] = 1;
                    }
                }
    }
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

// The patch of one area cut from the refined working copy W, repaired; null when the area marks no face
// of W or nothing is left after the repair. `nearest` holds the refined vertex nearest each vertex of W.
std::unique_ptr<Mesh> areaPatch(const Mesh& areaMesh, const Mesh& w, const std::vector<int>& nearest,
                                const Object3D& refinedModel) {
    const Mesh& refined = *refinedModel.mesh;
    std::vector<std::uint8_t> inBand(refined.vertices.size(), 0);
    for (const meshkernel::point& p : areaMesh.vertices) {
        const int r = refinedModel.getNearestVertex(p, kAreaMatch2);
        if (r >= 0) inBand[r] = 1;
    }
    markRefinedOnFaces(areaMesh, refined, inBand);
    const int wVertices = int(w.vertices.size());
    std::vector<std::uint8_t> vertexIn(w.vertices.size());
    bool any = false;
    for (int v = 0; v < wVertices; ++v) {
        vertexIn[v] = nearest[v] >= 0 && inBand[nearest[v]];
        any = any || vertexIn[v];
    }
    if (!any) return nullptr;

    const int wFaces = int(w.faces.size());
    BitList drop(w.faces.size());
    std::size_t kept = 0;
    for (int f = 0; f < wFaces; ++f) {
        const Mesh::Face& face = w.faces[f];
        if (vertexIn[face[0]] && vertexIn[face[1]] && vertexIn[face[2]])
            ++kept;
        else
            drop.set(f);
    }
    if (kept == 0) return nullptr;
    // Positions, normals, colours and faces only: several areas are cut at once, each from a copy of W.
    auto patch = std::make_unique<Mesh>(&w, false, false);
    patch->clearSelections();
    meshkernel::erase_faces(patch.get(), drop);
    meshkernel::erase_unused_vertices(patch.get());
    if (!repairPatch(patch.get())) return nullptr;
    return patch;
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

    // The areas are independent: each free thread takes the next one (the loops inside then run on that
    // thread alone), and the patches are kept in the areas' order, so they are the same on any thread
    // count.
    const int areas = int(bandAreas.size());
    std::vector<std::unique_ptr<Mesh>> patches(bandAreas.size());
    std::atomic<bool> stopped{false};
#pragma omp parallel for schedule(dynamic, 1)
    for (int a = 0; a < areas; ++a) {
        if (stopped.load(std::memory_order_relaxed) || isStopRequested(stop)) {
            stopped.store(true, std::memory_order_relaxed);
            continue;
        }
        const Object3D* area = bandAreas[std::size_t(a)];
        if (area && area->mesh && !area->mesh->vertices.empty())
            patches[std::size_t(a)] = areaPatch(*area->mesh, w, nearest, *refinedModel);
    }
    if (stopped) {
        fail(error, kBuildStoppedText);
        return {};
    }
    for (int a = 0; a < areas; ++a)
        if (patches[std::size_t(a)])
            result.push_back({bandAreas[std::size_t(a)]->name, std::move(patches[std::size_t(a)])});
    return result;
}

}  // namespace frameworkconstructors
