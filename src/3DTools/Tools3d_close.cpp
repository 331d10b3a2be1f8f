// Closing an open scan with a flat base: the hole loop, the border trim seen along a direction and the
// extruded wall.
#include <QDebug>
#include <memory>
#include <vector>

#include "3DTools/Tools3d.h"
#include "3DTools/tools3d_internal.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/extremes.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/lmsmooth.h"
#include "MeshKernel/mesh_remove.h"
#include "MeshKernel/planarloops.h"

using meshkernel::BitList;
using meshkernel::HoleFiller;
using meshkernel::Mesh;
using meshkernel::point;

namespace tools3d {

int borderHole(const HoleFiller& filler) {
    int best = -1, bestSize = 0;
    for (int i = 0; i < filler.holeCount(); ++i) {
        const int size = filler.holeSize(i);
        if (size > bestSize) {
            best = i;
            bestSize = size;
        }
    }
    return best;
}

}  // namespace tools3d

namespace {

// The border and the three rings of vertices next to it, the border sliding along itself: what the trim
// and the wall start from. The rest of the model keeps its shape; a model without a border is left as
// it is (smoothing every vertex shrank the teeth and could fold a closed model into itself).
void smoothModel(Mesh* mesh) {
    meshkernel::lmsmooth(mesh, 5, false, false, false, false, true, 3, 1.0f);
}

// The border seen along the direction, cut at its self-crossings; null when the mesh has no hole.
std::unique_ptr<meshkernel::PlanarLoops> borderLoops(Mesh* mesh, const point& origin, const point& normal) {
    std::vector<point> points;
    {
        HoleFiller filler(mesh);
        const int border = tools3d::borderHole(filler);
        if (border < 0 || !filler.holePoints(border, points)) return nullptr;
    }
    return std::make_unique<meshkernel::PlanarLoops>(origin, normal, std::move(points), 0.0f, -1.0f, 0.0001f);
}

}  // namespace

void Tools3D::getExtremesAlongDirection(Mesh* mesh, const point& direction, float& min, float& max,
                                        point& minVertex, point& maxVertex) {
    mesh->need_bounding_sphere(true);
    meshkernel::extremesAlongDirection(*mesh, mesh->bounding_sphere.center, direction, min, max, minVertex,
                                       maxVertex);
}

void Tools3D::fillHoles(Mesh* mesh, bool noRefinement, bool flag, int maxPasses) {
    auto filler = std::make_unique<HoleFiller>(mesh);
    int pass = 0;
    for (;;) {
        qDebug() << "Found" << filler->holeCount() << "holes" << pass;
        if (filler->holeCount() >= 2) {
            // The first two passes only clean; later ones widen every hole but the border by a ring and
            // fill the small ones.
            if (pass >= 2) {
                const int border = tools3d::borderHole(*filler);
                BitList marked(mesh->vertices.size());
                for (int i = 0; i < filler->holeCount(); ++i) {
                    if (i == border) continue;
                    for (int v : filler->holes()[std::size_t(i)])
                        marked.set(std::size_t(v));
                }
                filler.reset();
                meshkernel::erase_vertices(mesh, marked);
                meshkernel::cleanMesh(mesh);
                meshkernel::keepLargestComponent(mesh);
                HoleFiller(mesh).fillHolesUpTo(299, noRefinement, flag);
            }
            filler.reset();
            if (meshkernel::cleanMesh(mesh)) meshkernel::keepLargestComponent(mesh);
            filler = std::make_unique<HoleFiller>(mesh);
            ++pass;
        }
        if (pass >= maxPasses || filler->holeCount() <= 1) break;
    }
}

void Tools3D::cleanBorderAlongDirection(Mesh* mesh, const point& direction, bool smoothEachPass) {
    smoothModel(mesh);
    mesh->fitVertexSelection();
    mesh->selectBoundaryVertices(3);
    meshkernel::umbrella_smooth(mesh, 20, false, true, true, true);
    mesh->deselectAll();

    float min = 0, max = 0;
    point lowest, highest;
    getExtremesAlongDirection(mesh, direction, min, max, lowest, highest);
    const point origin = (lowest + highest) * 0.5f - direction * 100.0f;
    const point normal = -direction;

    for (auto loops = borderLoops(mesh, origin, normal); loops && loops->loopCount() > 1;
         loops = borderLoops(mesh, origin, normal)) {
        mesh->deselectAll();
        {
            meshkernel::KDtree tree(mesh->vertices);
            const std::size_t keep = loops->largestLoopIndex();
            for (std::size_t k = 0; k < loops->loopCount(); ++k) {
                if (k == keep) continue;
                for (const point& p : loops->loopPoints(int(k))) {
                    const int v = tree.nearest_index(p.data());
                    if (v >= 0) mesh->vertex_selection.set(std::size_t(v));
                }
            }
        }
        for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
            const Mesh::Face& t = mesh->faces[f];
            bool allBoundary = true, anyMarked = false;
            for (int c = 0; c < 3; ++c) {
                allBoundary = allBoundary && mesh->is_boundary_vertex(t[c]);
                anyMarked = anyMarked || mesh->vertex_selection.test(std::size_t(t[c]));
            }
            if (allBoundary || anyMarked) mesh->face_selection.set(f);
        }
        // A pass that removes nothing would leave the same loops for ever.
        if (mesh->face_selection.count() == 0) break;
        meshkernel::erase_faces(mesh, mesh->face_selection);
        meshkernel::erase_unused_vertices(mesh);
        meshkernel::cleanMesh(mesh);
        meshkernel::keepLargestComponent(mesh);
        mesh->deselectAll();
        if (smoothEachPass) smoothModel(mesh);
    }
    mesh->deselectAll();
}

Mesh* Tools3D::addBase(Mesh* mesh, const point& direction, bool useLevelPoint, const point& levelPoint) {
    float min = 0, max = 0;
    point lowest, far(0, 0, 0);
    getExtremesAlongDirection(mesh, direction, min, max, lowest, far);
    if (useLevelPoint && meshkernel::dot(levelPoint - far, direction) > 0) far = levelPoint;

    std::vector<point> border;
    {
        HoleFiller filler(mesh);
        const int hole = tools3d::borderHole(filler);
        if (hole >= 0) filler.holePoints(hole, border);
    }
    if (!border.empty()) {
        point along = direction;
        bool trimmed = false;
        Mesh* wall = meshkernel::MeshGenerator().extrude(far + direction, along, border, trimmed, 5, true,
                                                         true, -1.0f, 0.0f, -1.0f);
        if (wall) {
            meshkernel::appendMesh(mesh, wall, true);
            // The wall's first ring lies on the border vertices: welding joins them.
            mesh = meshkernel::weldMesh(mesh, false, false, 0.000001f);
        }
    }
    fillHoles(mesh, true, true, 5);
    return mesh;
}

Mesh* Tools3D::closeModelWithBase(Mesh* mesh, const point& direction, bool useLevelPoint,
                                  const point& levelPoint) {
    return addBase(closeModel(mesh, direction), direction, useLevelPoint, levelPoint);
}

Mesh* Tools3D::closeModel(Mesh* mesh, const point& direction) {
    meshkernel::cleanMesh(mesh);
    fillHoles(mesh, false, false, 10);
    cleanBorderAlongDirection(mesh, direction, false);
    return mesh;
}
