/*
 * Carries the loop from plane coordinates to a mesh in space. The outline is checked, closed for
 * the orientation and box steps, opened again and thinned, then sampled with grid nodes that lie
 * inside it. Outline and nodes go to constrainedDelaunayInside, whose triangles are lifted onto
 * the plane through origin, axisU and axisV and merged at shared corners. insideOutline serves
 * twice: to choose the grid nodes, and to drop triangles whose centroid falls outside.
 */
#include "MeshKernel/regulartriangulation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/cgal/constrained_delaunay.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/mesh_remove.h"

namespace meshkernel {

namespace {

// A finer grid would take the triangulation minutes and gigabytes; no cap needs that many.
constexpr double kMaxGridNodes = double(1 << 22);

// Even-odd rule over the closed outline, starting with the edge from the last point to the first.
bool insideOutline(const std::vector<point>& outline, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, prev = outline.size() - 1; i < outline.size(); prev = i++) {
        const point& c = outline[i];
        const point& p = outline[prev];
        // An edge counts only when exactly one of its ends lies above y, so a horizontal edge
        // never reaches the division. For the square from (0,0) to (2,2) and the point (1,1), only
        // the edge at x = 2 lies to the right, and that single flip gives inside.
        if ((p[1] > y) != (c[1] > y) && x < c[0] + (p[0] - c[0]) * (y - c[1]) / (p[1] - c[1]))
            inside = !inside;
    }
    return inside;
}

bool finitePoint(const point& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

Mesh* regularTriangulatedOnPlane(const PlanarLoops* loops, float spacing) {
    if (!loops) {
        error_printf("regularTriangulatedOnPlane: no loops\n");
        return nullptr;
    }
    std::vector<point> outline = loops->loopPlanePoints(loops->largestLoopIndex(), false);
    if (!std::all_of(outline.begin(), outline.end(), finitePoint)) {
        error_printf(
            "regularTriangulatedOnPlane: the outline has a coordinate that is not a finite number\n");
        return nullptr;
    }
    if (!std::isfinite(spacing)) {
        error_printf("regularTriangulatedOnPlane: the spacing %g is not a finite number\n", double(spacing));
        return nullptr;
    }
    if (outline.size() < 3) {
        error_printf("regularTriangulatedOnPlane: an outline of %zu points encloses nothing\n",
                     outline.size());
        return nullptr;
    }

    // Reversing a closed list leaves the same point at both ends, so the pop_back below still
    // removes just the copy.
    outline.push_back(outline.front());
    if (!isClockwise(outline, 0, 1)) std::reverse(outline.begin(), outline.end());
    BoundingBox box;
    for (const point& p : outline)
        box.add(p);
    outline.pop_back();
    const std::size_t n = outline.size();

    std::vector<CdtPoint> kept;
    for (std::size_t i = 0; i < n; ++i) {
        // The limit is a squared distance, 1e-4 * 1e-4. Each point is measured against its
        // successor, wrapping at the end, so the last point of a tight run is the one that stays.
        if (dist2(outline[i], outline[(i + 1) % n]) > 1e-8f)
            kept.push_back({double(outline[i][0]), double(outline[i][1])});
        else
            verbose_printf("skip too near point on regularTriangulatedOnPlane? %d\n", int(i));
    }
    if (kept.size() < 3) {
        error_printf(
            "regularTriangulatedOnPlane: %zu outline points are left apart, too few to enclose anything\n",
            kept.size());
        return nullptr;
    }

    std::vector<CdtPoint> grid;
    if (spacing > 0) {
        const point size = box.size();
        const point corner = box.center() - size * 0.5f;
        // The two extra nodes carry the grid past the far side: width 1 with spacing 0.3 gives 3 +
        // 2 = 5 columns, at 0 to 1.2.
        const double cols = std::floor(double(size[0] / spacing)) + 2;
        const double rows = std::floor(double(size[1] / spacing)) + 2;
        // Tested in doubles before the conversion to int, so a huge or infinite count cannot
        // overflow there; the negated form turns away NaN too.
        if (!(cols * rows <= kMaxGridNodes)) {
            error_printf("regularTriangulatedOnPlane: a spacing of %g asks for %g grid nodes, more than %g\n",
                         double(spacing), cols * rows, kMaxGridNodes);
            return nullptr;
        }
        for (int j = 0; j < int(rows); ++j)
            for (int k = 0; k < int(cols); ++k) {
                const float x = corner[0] + float(k) * spacing;
                const float y = corner[1] + float(j) * spacing;
                if (insideOutline(outline, x, y)) grid.push_back({double(x), double(y)});
            }
    }

    std::vector<CdtPoint> corners;
    if (!constrainedDelaunayInside(kept, grid, corners)) return nullptr;
    if (corners.empty()) {
        error_printf("regularTriangulatedOnPlane: the outline encloses no triangle\n");
        return nullptr;
    }

    auto mesh = std::make_unique<Mesh>();
    mesh->vertices.reserve(corners.size());
    mesh->faces.reserve(corners.size() / 3);
    for (const CdtPoint& c : corners)
        mesh->vertices.push_back(loops->origin + loops->axisU * float(c[0]) + loops->axisV * float(c[1]));
    // Triangle f owns three consecutive corners, so f = 2 takes 6, 7 and 8.
    for (int f = 0; f < int(corners.size() / 3); ++f)
        mesh->faces.emplace_back(3 * f, 3 * f + 1, 3 * f + 2);

    // Each triangle came with corners of its own: merge the shared ones.
    if (Mesh* glued = glueVertices(mesh.get(), false, false, 1e-6f)) mesh.reset(glued);

    // If each input point ends up as one vertex the counts agree, as 4 outline points and 9 nodes
    // make 13. Any other count has the triangles checked one by one.
    if (spacing > 0 && mesh->vertices.size() != kept.size() + grid.size()) {
        verbose_printf("Something is go wrong with an hole..\n");
        BitList outside(mesh->faces.size());
        for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
            const point c = mesh->faceCentroid(int(f)) - loops->origin;
            // The dot products undo the lifting and give plane coordinates again, which relies on
            // the axes being perpendicular unit vectors.
            if (!insideOutline(outline, dot(loops->axisU, c), dot(loops->axisV, c))) outside.set(f);
        }
        // Faces are only marked in the loop and erased together here, so the indices in the list
        // stay valid. Vertices follow, since only then is it known which are unused.
        erase_faces(mesh.get(), outside);
        erase_unused_vertices(mesh.get());
        if (mesh->faces.empty()) {
            error_printf("regularTriangulatedOnPlane: no triangle lies inside the outline\n");
            return nullptr;
        }
    }
    return mesh.release();
}

}  // namespace meshkernel
