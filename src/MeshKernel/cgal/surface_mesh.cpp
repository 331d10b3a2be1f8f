// Records to surface meshes and back, with the checks CGAL's preconditions call for.
#include "MeshKernel/cgal/surface_mesh.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <cmath>

#include "MeshKernel/base/messages.h"

namespace corkkit {

using meshkernel::error_printf;
namespace PMP = CGAL::Polygon_mesh_processing;

namespace {

// Builds a surface mesh from a record. Everything CGAL would take as a broken precondition, and so
// answer with an exception or nonsense, is refused here with a message.
bool toSurfaceMesh(const CorkMeshRecord& record, bool first, SurfaceMesh& mesh) {
    std::vector<Point> points;
    points.reserve(record.vertexCount);
    for (std::size_t i = 0; i < record.vertexCount; ++i) {
        const float* p = &record.vertices[3 * i];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            error_printf("Mesh boolean: the %s operand has a vertex with a non-finite coordinate\n",
                         operandName(first));
            return false;
        }
        points.emplace_back(p[0], p[1], p[2]);
    }
    std::vector<std::array<std::size_t, 3>> polygons(record.triangleCount);
    for (std::size_t t = 0; t < record.triangleCount; ++t)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = record.triangles[3 * t + std::size_t(k)];
            if (v >= record.vertexCount) {
                error_printf("Mesh boolean: triangle %zu of the %s operand names a missing vertex\n", t,
                             operandName(first));
                return false;
            }
            polygons[t][std::size_t(k)] = v;
        }
    if (!PMP::is_polygon_soup_a_polygon_mesh(polygons)) {
        error_printf("Mesh boolean: the %s operand is not a consistently oriented manifold triangle mesh\n",
                     operandName(first));
        return false;
    }
    PMP::polygon_soup_to_polygon_mesh(points, polygons, mesh);
    return true;
}

}  // namespace

bool loadSurface(const CorkMeshRecord& record, bool first, SurfaceMesh& mesh) {
    if (!toSurfaceMesh(record, first, mesh)) return false;
    if (PMP::does_self_intersect(mesh)) {
        error_printf("Mesh boolean: the %s operand intersects itself or has degenerate triangles\n",
                     operandName(first));
        return false;
    }
    return true;
}

bool loadVolume(const CorkMeshRecord& record, bool first, SurfaceMesh& mesh) {
    if (!loadSurface(record, first, mesh)) return false;
    if (!CGAL::is_closed(mesh)) {
        error_printf("Mesh boolean: the %s operand is not closed\n", operandName(first));
        return false;
    }
    if (!PMP::does_bound_a_volume(mesh)) {
        error_printf("Mesh boolean: the %s operand does not bound a volume\n", operandName(first));
        return false;
    }
    return true;
}

// Appends triangle (a, b, c) of `mesh` to the record, adding each vertex on its first use; slot maps
// the mesh's vertices to the record's.
void appendTriangle(const SurfaceMesh& mesh, const std::array<VertexIndex, 3>& c,
                    std::vector<std::uint32_t>& slot, CorkMeshRecord& record) {
    for (VertexIndex v : c) {
        std::uint32_t& s = slot[v.idx()];
        if (s == kNoSlot) {
            const Point& p = mesh.point(v);
            record.vertices.insert(record.vertices.end(),
                                   {float(CGAL::to_double(p.x())), float(CGAL::to_double(p.y())),
                                    float(CGAL::to_double(p.z()))});
            s = record.vertexCount++;
        }
        record.triangles.push_back(s);
    }
    ++record.triangleCount;
}

}  // namespace corkkit
