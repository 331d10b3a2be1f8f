// Records to surface meshes and back, with the checks CGAL's preconditions call for.
#include "MeshKernel/cgal/surface_mesh.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <numeric>
#include <string>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/cgal/radix_order.h"
#include "MeshKernel/cgal/triangle_soup.h"

namespace corkkit {

using meshkernel::error_printf;
namespace PMP = CGAL::Polygon_mesh_processing;

namespace {

// An operand's load: the reason it was refused (empty when it was taken), or what CGAL threw. The two
// operands load on threads of their own, so neither prints; the caller reports after both are done.
struct Load {
    std::string refusal;
    std::exception_ptr thrown;

    bool refuse(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        refusal = line;
        return false;
    }
};

// Builds a surface mesh from a record. Everything CGAL would take as a broken precondition, and so
// answer with an exception or nonsense, is refused here.
bool toSurfaceMesh(const CorkMeshRecord& record, bool first, SurfaceMesh& mesh, Load& load) {
    for (std::size_t i = 0; i < record.vertexCount; ++i) {
        const float* p = &record.vertices[3 * i];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return load.refuse("Mesh boolean: the %s operand has a vertex with a non-finite coordinate\n",
                               operandName(first));
    }
    for (std::size_t t = 0; t < record.triangleCount; ++t)
        for (std::size_t k = 0; k < 3; ++k)
            if (record.triangles[3 * t + k] >= record.vertexCount)
                return load.refuse("Mesh boolean: triangle %zu of the %s operand names a missing vertex\n", t,
                                   operandName(first));
    // The surface mesh numbers its halfedges in 32 bits, three per triangle at most.
    if (record.triangleCount >= kNoCorner / 3)
        return load.refuse("Mesh boolean: the %s operand has too many triangles\n", operandName(first));
    std::vector<std::uint32_t> mate;
    if (!orientedManifoldEdges(record.triangles, record.vertexCount, mate))
        return load.refuse(
            "Mesh boolean: the %s operand is not a consistently oriented manifold triangle mesh\n",
            operandName(first));
    buildSurfaceMesh(record, mate, mesh);
    return true;
}

bool loadOne(const CorkMeshRecord& record, bool first, Operand kind, SurfaceMesh& mesh, Load& load) {
    if (!toSurfaceMesh(record, first, mesh, load)) return false;
    // The volume test runs beside the self-intersection test rather than after it; its answer (or what
    // it threw) counts only for a mesh found free of self-intersections, so the refusals and their order
    // are those of the tests one after the other.
    const bool volume = kind == Operand::Volume;
    const bool closed = volume && CGAL::is_closed(mesh);
    bool bounds = false;
    std::exception_ptr volumeThrown;
    if (closed) {
#pragma omp task default(shared)
        try {
            bounds = PMP::does_bound_a_volume(mesh);
        } catch (...) {
            volumeThrown = std::current_exception();
        }
    }
    bool crossing = false;
    std::exception_ptr crossingThrown;
    try {
        crossing = selfIntersects(record, mesh);
    } catch (...) {
        crossingThrown = std::current_exception();
    }
#pragma omp taskwait
    if (crossingThrown) std::rethrow_exception(crossingThrown);
    if (crossing)
        return load.refuse("Mesh boolean: the %s operand intersects itself or has degenerate triangles\n",
                           operandName(first));
    if (!volume) return true;
    if (!closed) return load.refuse("Mesh boolean: the %s operand is not closed\n", operandName(first));
    if (volumeThrown) std::rethrow_exception(volumeThrown);
    if (!bounds)
        return load.refuse("Mesh boolean: the %s operand does not bound a volume\n", operandName(first));
    return true;
}

// Whether the load failed: a refusal is printed, and what CGAL threw goes on to the adapter's handler.
bool failed(const Load& load) {
    if (load.thrown) std::rethrow_exception(load.thrown);
    if (load.refusal.empty()) return false;
    error_printf("%s", load.refusal.c_str());
    return true;
}

}  // namespace

bool loadOperands(const CorkMeshRecord& first, Operand firstKind, const CorkMeshRecord& second,
                  Operand secondKind, SurfaceMesh& a, SurfaceMesh& b) {
    Load loads[2];
    // One task per operand, whose self-intersection test may spread over tasks of its own.
#pragma omp parallel
#pragma omp single
    for (int k = 0; k < 2; ++k) {
#pragma omp task default(shared) firstprivate(k)
        try {
            if (k == 0)
                loadOne(first, true, firstKind, a, loads[0]);
            else
                loadOne(second, false, secondKind, b, loads[1]);
        } catch (...) {
            loads[k].thrown = std::current_exception();
        }
    }
    return !failed(loads[0]) && !failed(loads[1]);
}

void buildSurfaceMesh(const CorkMeshRecord& record, const std::vector<std::uint32_t>& mate,
                      SurfaceMesh& mesh) {
    const std::vector<std::uint32_t>& corner = record.triangles;
    const auto corners = std::uint32_t(mate.size());
    // Each edge is made at the first corner along it, its first halfedge running that corner's way.
    std::vector<std::uint32_t> halfedge(corners);
    std::uint32_t edges = 0;
    for (std::uint32_t c = 0; c < corners; ++c)
        halfedge[c] = mate[c] == kNoCorner || mate[c] > c ? 2 * edges++ : halfedge[mate[c]] ^ 1u;

    // The room add_face would have had, then every element at once.
    mesh.reserve(SurfaceMesh::size_type(record.vertexCount), SurfaceMesh::size_type(2 * record.triangleCount),
                 SurfaceMesh::size_type(record.triangleCount));
    mesh.resize(SurfaceMesh::size_type(record.vertexCount), SurfaceMesh::size_type(edges),
                SurfaceMesh::size_type(record.triangleCount));
    for (std::uint32_t i = 0; i < record.vertexCount; ++i) {
        const float* p = &record.vertices[3 * std::size_t(i)];
        mesh.point(VertexIndex(i)) = Point(p[0], p[1], p[2]);
    }
    using HalfedgeIndex = SurfaceMesh::Halfedge_index;
    // Around a vertex that ends up inside the surface, the last face added there leaves its halfedge
    // into the vertex as the vertex's halfedge; on a border it is the border halfedge into the vertex.
    std::vector<std::uint32_t> borderFrom;
    for (std::uint32_t c = 0; c < corners; ++c) {
        const HalfedgeIndex h(halfedge[c]);
        const VertexIndex to(corner[nextCorner(c)]);
        mesh.set_target(h, to);
        mesh.set_face(h, FaceIndex(c / 3));
        mesh.set_next(h, HalfedgeIndex(halfedge[nextCorner(c)]));
        mesh.set_halfedge(to, h);
        if (c % 3 == 2) mesh.set_halfedge(FaceIndex(c / 3), h);
        if (mate[c] == kNoCorner) {
            if (borderFrom.empty()) borderFrom.assign(record.vertexCount, 0);
            mesh.set_target(mesh.opposite(h), VertexIndex(corner[c]));
            borderFrom[to.idx()] = halfedge[c] ^ 1u;
        }
    }
    // A vertex has one fan, so one border halfedge leaves where another arrives.
    if (!borderFrom.empty())
        for (std::uint32_t c = 0; c < corners; ++c)
            if (mate[c] == kNoCorner) {
                const HalfedgeIndex b(halfedge[c] ^ 1u);
                mesh.set_next(b, HalfedgeIndex(borderFrom[corner[c]]));
                mesh.set_halfedge(VertexIndex(corner[c]), b);
            }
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

void sortRecord(CorkMeshRecord& record, std::uint32_t secondFrom, const std::vector<bool>& mayLead) {
    const std::uint32_t nv = record.vertexCount, nt = record.triangleCount;
    using Key = std::array<std::uint32_t, 3>;
    // By x, then y, then z: the stable passes run from the last key to the first. Only vertices at the
    // very same point tie; they keep the order they came in.
    std::vector<std::uint32_t> order = identityOrder(nv);
    for (std::size_t i = 3; i-- > 0;)
        radixOrder(order, 32, [&, c = record.vertices.data() + i](std::uint32_t v) {
            return orderKey(c[3 * std::size_t(v)]);
        });
    std::vector<std::uint32_t> slot(nv);
    std::vector<float> vertices(record.vertices.size());
    std::vector<bool> leads(nv, true);
    for (std::uint32_t i = 0; i < nv; ++i) {
        const std::uint32_t v = order[i];
        slot[v] = i;
        std::copy_n(record.vertices.begin() + std::ptrdiff_t(3 * std::size_t(v)), 3,
                    vertices.begin() + std::ptrdiff_t(3 * std::size_t(i)));
        if (!mayLead.empty()) leads[i] = mayLead[v];
    }

    // Run and lead first, then the corners: equal keys are equal triangles.
    std::vector<std::array<std::uint32_t, 4>> triangles(nt);
    for (std::uint32_t t = 0; t < nt; ++t) {
        Key c;
        for (std::size_t k = 0; k < 3; ++k)
            c[k] = slot[record.triangles[3 * std::size_t(t) + k]];
        std::size_t first = 3;
        for (std::size_t k = 0; k < 3; ++k)
            if (leads[c[k]] && (first == 3 || c[k] < c[first])) first = k;
        const bool led = first < 3;
        if (!led) first = std::size_t(std::min_element(c.begin(), c.end()) - c.begin());
        std::rotate(c.begin(), c.begin() + std::ptrdiff_t(first), c.end());
        triangles[t] = {2 * std::uint32_t(t >= secondFrom) + std::uint32_t(!led), c[0], c[1], c[2]};
    }
    order = identityOrder(nt);
    const auto slotBits = unsigned(std::bit_width(nv));
    for (std::size_t k = 4; k-- > 0;)
        radixOrder(order, k == 0 ? 2 : slotBits,
                   [&, keys = triangles.data()](std::uint32_t t) { return keys[t][k]; });
    for (std::uint32_t t = 0; t < nt; ++t)
        std::copy_n(triangles[order[t]].begin() + 1, 3,
                    record.triangles.begin() + std::ptrdiff_t(3 * std::size_t(t)));
    record.vertices.swap(vertices);
}

}  // namespace corkkit
