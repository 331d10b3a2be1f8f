/*
 * Turns a closed outline into a flat list of triangle corners covering its odd-level regions. Free
 * points and outline go into one triangulation, markNesting then writes a level into each face,
 * and the odd-level faces are copied out as coordinates. Those levels are the only state the steps
 * share, so marking has to follow the last insertion, which may still replace faces.
 */
#include "MeshKernel/cgal/constrained_delaunay.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <cmath>
#include <deque>
#include <exception>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// How many outline crossings separate a face from the infinite face; -1 while unknown.
struct FaceNesting {
    int level = -1;
};

using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<
    Kernel, CGAL::Triangulation_face_base_with_info_2<FaceNesting, Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Exact_predicates_tag lets constraints cross: a self-crossing outline gets a vertex at each crossing.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// CGAL triangulates the convex hull of everything it is given. Flood from the infinite face: faces
// reached without crossing a constrained edge share a level, each crossing adds one.
void markNesting(Cdt& cdt) {
    // Each edge is stored as seen from the face that already has its level, so e.first is known
    // when the edge is taken out.
    std::deque<Cdt::Edge> border;
    auto flood = [&](Cdt::Face_handle start, int level) {
        std::deque<Cdt::Face_handle> queue{start};
        while (!queue.empty()) {
            const Cdt::Face_handle f = queue.front();
            queue.pop_front();
            // Two neighbours can both queue a face before it gets its level; the second visit ends
            // here.
            if (f->info().level != -1) continue;
            f->info().level = level;
            for (int i = 0; i < 3; ++i) {
                const Cdt::Face_handle n = f->neighbor(i);
                if (n->info().level != -1) continue;
                if (cdt.is_constrained(Cdt::Edge(f, i)))
                    border.emplace_back(f, i);
                else
                    queue.push_back(n);
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    // First in, first out: edges leaving level 1 are handled before those leaving level 2, so a
    // face gets the least number of crossings. In a five-pointed star drawn in one stroke, the
    // tips get 1 and the middle 2, so the middle is dropped.
    while (!border.empty()) {
        const Cdt::Edge e = border.front();
        border.pop_front();
        const Cdt::Face_handle n = e.first->neighbor(e.second);
        // The far face may have been reached through another edge since this one was queued.
        if (n->info().level == -1) flood(n, e.first->info().level + 1);
    }
}

bool allFinite(const std::vector<CdtPoint>& points) {
    for (const CdtPoint& p : points)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    return true;
}

}  // namespace

bool constrainedDelaunayInside(const std::vector<CdtPoint>& outline, const std::vector<CdtPoint>& freePoints,
                               std::vector<CdtPoint>& corners) {
    // Emptied before the inputs are read, so corners must not be the same vector as either of
    // them.
    corners.clear();
    if (!allFinite(outline) || !allFinite(freePoints)) {
        error_printf("constrainedDelaunayInside: a coordinate is not a finite number\n");
        return false;
    }
    try {
        Cdt cdt;
        std::vector<Kernel::Point_2> free;
        free.reserve(freePoints.size());
        for (const CdtPoint& p : freePoints)
            free.emplace_back(p[0], p[1]);
        cdt.insert(free.begin(), free.end());
        std::vector<Kernel::Point_2> ring;
        ring.reserve(outline.size());
        for (const CdtPoint& p : outline)
            ring.emplace_back(p[0], p[1]);
        cdt.insert_constraint(ring.begin(), ring.end(), true);
        if (cdt.dimension() < 2) return true;

        markNesting(cdt);
        for (const Cdt::Face_handle f : cdt.finite_face_handles()) {
            if (f->info().level % 2 != 1) continue;
            for (int i = 0; i < 3; ++i) {
                const Kernel::Point_2& p = f->vertex(i)->point();
                // Coordinates rather than input indices, because a vertex made where the outline
                // crosses itself has no index.
                corners.push_back({p.x(), p.y()});
            }
        }
    } catch (const std::exception& e) {
        // The failure may come after some triangles were already appended.
        corners.clear();
        error_printf("constrainedDelaunayInside: the triangulation failed: %s\n", e.what());
        return false;
    } catch (...) {
        corners.clear();
        error_printf("constrainedDelaunayInside: the triangulation failed\n");
        return false;
    }
    return true;
}

}  // namespace meshkernel
