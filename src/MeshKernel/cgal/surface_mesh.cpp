// Records to surface meshes and back, with the checks CGAL's preconditions call for.
#include "MeshKernel/cgal/surface_mesh.h"

#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>

#include "MeshKernel/base/messages.h"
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
// answer with an exception or nonsense, is refused here. The vertices and faces go in in record order
// through the calls CGAL's soup conversion makes, so the mesh is the one that conversion would build.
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
    if (!isOrientedManifoldSoup(record.triangles, record.vertexCount))
        return load.refuse(
            "Mesh boolean: the %s operand is not a consistently oriented manifold triangle mesh\n",
            operandName(first));
    mesh.reserve(SurfaceMesh::size_type(record.vertexCount), SurfaceMesh::size_type(2 * record.triangleCount),
                 SurfaceMesh::size_type(record.triangleCount));
    for (std::size_t i = 0; i < record.vertexCount; ++i) {
        const float* p = &record.vertices[3 * i];
        mesh.add_vertex(Point(p[0], p[1], p[2]));
    }
    for (std::size_t t = 0; t < record.triangleCount; ++t) {
        const std::uint32_t* c = &record.triangles[3 * t];
        mesh.add_face(VertexIndex(c[0]), VertexIndex(c[1]), VertexIndex(c[2]));
    }
    return true;
}

// CGAL's does_self_intersect, with the pairs of faces whose boxes meet spread over tasks: the faces,
// ordered by the low x of their boxes, are cut into ranges, and each range is tested against itself and
// against every later one whose box meets its own, which together are all the pairs with meeting boxes
// (a pair across two ranges lies inside both ranges' boxes). The pair test is the one
// does_self_intersect makes, so the answer is its answer. Ordered by x, a range's box meets those of
// its neighbours only, unless long faces stretch it, and the ranges are many, so that every thread
// finds work. With few threads there is nothing to spread, and CGAL's own test runs.
bool selfIntersects(const SurfaceMesh& mesh) {
    constexpr std::size_t kFacesPerRange = 1024;
    const int threads = omp_get_max_threads();
    if (threads < 3 || mesh.number_of_faces() < 4096) return PMP::does_self_intersect(mesh);

    using Box = CGAL::Box_intersection_d::Box_with_info_d<double, 3, FaceIndex,
                                                          CGAL::Box_intersection_d::ID_FROM_BOX_ADDRESS>;
    std::vector<Box> boxes;
    boxes.reserve(mesh.number_of_faces());
    for (FaceIndex f : mesh.faces()) {
        const auto h = mesh.halfedge(f);
        const Point &p = mesh.point(mesh.target(h)), &q = mesh.point(mesh.target(mesh.next(h))),
                    &r = mesh.point(mesh.target(mesh.prev(h)));
        if (CGAL::collinear(p, q, r)) return true;
        boxes.push_back(Box(p.bbox() + q.bbox() + r.bbox(), f));
    }
    std::vector<const Box*> all;
    all.reserve(boxes.size());
    for (const Box& b : boxes)
        all.push_back(&b);
    std::sort(all.begin(), all.end(),
              [](const Box* a, const Box* b) { return a->min_coord(0) < b->min_coord(0); });

    const std::size_t n = all.size();
    const int ranges = int(std::clamp<std::size_t>(n / kFacesPerRange, 4, std::size_t(4 * threads)));
    const auto first = [&](int i) {
        return all.begin() + std::ptrdiff_t(n * std::size_t(i) / std::size_t(ranges));
    };
    std::vector<CGAL::Bbox_3> rangeBox{std::size_t(ranges)};
    for (int i = 0; i < ranges; ++i)
        for (auto it = first(i); it != first(i + 1); ++it)
            rangeBox[std::size_t(i)] +=
                CGAL::Bbox_3((*it)->min_coord(0), (*it)->min_coord(1), (*it)->min_coord(2),
                             (*it)->max_coord(0), (*it)->max_coord(1), (*it)->max_coord(2));

    struct Stop {};
    std::atomic<bool> found(false);
    std::exception_ptr thrown;
    const Kernel kernel;
    const auto vpm = mesh.points();
    const auto meet = [&](const Box* b, const Box* c) {
        if (found.load(std::memory_order_relaxed)) throw Stop();
        if (PMP::internal::do_faces_intersect<Kernel>(mesh.halfedge(b->info()), mesh.halfedge(c->info()),
                                                      mesh, vpm, kernel.construct_segment_3_object(),
                                                      kernel.construct_triangle_3_object(),
                                                      kernel.do_intersect_3_object())) {
            found = true;
            throw Stop();
        }
    };
    // The same cutoff as does_self_intersect's.
    constexpr std::ptrdiff_t kCutoff = 2000;
    // A group rather than a wait: a task the caller runs beside this test is not waited for here.
#pragma omp taskgroup
    for (int i = 0; i < ranges; ++i)
        for (int j = i; j < ranges; ++j) {
            if (i != j && !CGAL::do_overlap(rangeBox[std::size_t(i)], rangeBox[std::size_t(j)])) continue;
#pragma omp task default(shared) firstprivate(i, j)
            {
                // The box scans reorder their ranges, so each task works on copies.
                std::vector<const Box*> one(first(i), first(i + 1));
                std::vector<const Box*> other(first(j), first(j + 1));
                try {
                    if (!found) {
                        if (i == j)
                            CGAL::box_self_intersection_d<CGAL::Sequential_tag>(one.begin(), one.end(), meet,
                                                                                kCutoff);
                        else
                            CGAL::box_intersection_d<CGAL::Sequential_tag>(
                                one.begin(), one.end(), other.begin(), other.end(), meet, kCutoff);
                    }
                } catch (const Stop&) {
                } catch (...) {
#pragma omp critical(corkkit_self_intersection)
                    if (!thrown) thrown = std::current_exception();
                }
            }
        }
    if (thrown) std::rethrow_exception(thrown);
    return found;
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
        crossing = selfIntersects(mesh);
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
