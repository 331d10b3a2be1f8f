// Planar hull and outline rectangle of a model seen from above, and one mesh per painted region.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/components.h"
#include "MeshKernel/mesh_remove.h"

using meshkernel::BitList;
using meshkernel::Mesh;

namespace {

// Two different values of magnitude 1 or more differ by at least this much, so there the
// comparison in lessByXThenY is exact; only smaller coordinates can count as equal without being
// so.
constexpr double coordinateEpsilon = 2.220446049250313e-16;

// Twice the signed area of the triangle a, b, p: positive when p lies left of the line from a to
// b, zero when the three are in line. With a = (0,0), b = (1,0) and p = (0,1) it gives 1.
double cross(const PlanarPoint& a, const PlanarPoint& b, const PlanarPoint& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool lessByXThenY(const PlanarPoint& a, const PlanarPoint& b) {
    if (std::fabs(a.x - b.x) >= coordinateEpsilon) return a.x < b.x;
    if (std::fabs(a.y - b.y) >= coordinateEpsilon) return a.y < b.y;
    return false;
}

// Points strictly inside the quadrilateral of the four extreme points are never hull points: dropping
// them before the sort leaves the same hull at a fraction of the cost on scans.
std::vector<PlanarPoint> hullCandidates(const std::vector<PlanarPoint>& points) {
    // Small inputs go to the sort unfiltered.
    if (points.size() < 64) return points;
    PlanarPoint left = points[0], right = points[0], bottom = points[0], top = points[0];
    for (const PlanarPoint& p : points) {
        if (p.x < left.x) left = p;
        if (p.x > right.x) right = p;
        if (p.y < bottom.y) bottom = p;
        if (p.y > top.y) top = p;
    }
    const PlanarPoint ring[4] = {left, bottom, right, top};  // counter-clockwise
    std::vector<PlanarPoint> kept;
    kept.reserve(points.size() / 8 + 16);
    for (const PlanarPoint& p : points) {
        bool inside = true;
        // The test is strict, so a point on an edge of the ring is kept, and so are the four
        // extremes themselves. When two neighbouring extremes are the same point, their edge has
        // no length, cross gives 0 for every p and nothing is dropped: the filter then saves no
        // work but loses no hull point.
        for (int k = 0; k < 4 && inside; ++k)
            inside = cross(ring[k], ring[(k + 1) % 4], p) > 0;
        if (!inside) kept.push_back(p);
    }
    return kept;
}

struct Extents {
    double minX, maxX, minY, maxY;
    double area() const { return (maxX - minX) * (maxY - minY); }
};

// The hull's extents in the frame turned by -a.
Extents turnedExtents(const std::vector<PlanarPoint>& hull, double a) {
    const double c = std::cos(a), s = std::sin(a);
    // The reversed infinities let the first point set all four limits.
    Extents e{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const PlanarPoint& p : hull) {
        // The direction (cos a, sin a) becomes (1, 0), so a hull edge at angle a lies level here
        // and the extents describe a rectangle with a side along that edge.
        const double x = p.x * c + p.y * s, y = -p.x * s + p.y * c;
        e.minX = std::min(e.minX, x);
        e.maxX = std::max(e.maxX, x);
        e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
    }
    return e;
}

}  // namespace

// Builds the lower chain from left to right and then the upper chain back, which gives a
// counter-clockwise ring. The ring is closed: from two input points upward the first point appears
// again at the end, so a unit square comes back as five points.
std::vector<PlanarPoint> Tools3D::convexHull2D(const std::vector<PlanarPoint>& points) {
    if (points.size() < 2) return points;
    std::vector<PlanarPoint> sorted = hullCandidates(points);
    std::sort(sorted.begin(), sorted.end(), lessByXThenY);
    // The lower chain holds at most n points and the way back adds at most n - 1, so 2n slots are
    // enough.
    std::vector<PlanarPoint> hull(2 * sorted.size());
    std::size_t k = 0;
    for (const PlanarPoint& p : sorted) {
        // Zero counts as a wrong turn too, so points in the middle of a straight side are removed
        // and corners remain.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The rightmost point already ends the lower chain, so the way back starts at the one before
    // it. The bound lower stops the popping at that shared point; without it the upper chain could
    // eat into the finished lower one.
    for (std::size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0)
            --k;
        hull[k++] = sorted[i];
    }
    hull.resize(k);
    return hull;
}

// A rectangle of least area has a side along some hull edge, so it is enough to measure the hull
// once per edge direction, at a cost that grows with the square of the hull size. No points, or a
// single one, give the default result.
BoundingRectangle Tools3D::minimumBoundingRectangle(const std::vector<PlanarPoint>& points,
                                                    double toleranceDegrees) {
    BoundingRectangle result;
    std::vector<PlanarPoint> hull = convexHull2D(points);
    if (hull.size() < 2) return result;

    // A zero-length edge has no direction: it never gives a rectangle, so repeated points cannot make
    // the result NaN.
    bool found = false;
    double bestAngle = 0.0;
    Extents best{};
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const PlanarPoint& p = hull[i];
        const PlanarPoint& q = hull[(i + 1) % hull.size()];
        // The hull's last point equals its first, so this also skips the step from the end of the
        // ring back to its start.
        if (p.x == q.x && p.y == q.y) continue;
        // A vertical edge divides by zero, which gives an infinite slope and an angle of plus or
        // minus a quarter turn. The slope forgets which way the edge runs, and the rectangle does
        // not depend on it.
        const double a = std::atan((p.y - q.y) / (p.x - q.x));
        const Extents e = turnedExtents(hull, a);
        // The flag is needed because best starts with area 0, which no rectangle could beat. Among
        // equal areas the earliest edge wins.
        if (!found || e.area() < best.area()) {
            found = true;
            best = e;
            bestAngle = a;
        }
    }
    if (!found) return result;

    const double c = std::cos(bestAngle), s = std::sin(bestAngle);
    // The inverse of the turn in turnedExtents; it needs the angle of the winning edge, not of the
    // last one tried.
    const auto back = [&](double x, double y) { return PlanarPoint{x * c - y * s, x * s + y * c}; };
    result.corners = {back(best.minX, best.minY), back(best.maxX, best.minY), back(best.maxX, best.maxY),
                      back(best.minX, best.maxY)};
    for (const PlanarPoint& corner : result.corners) {
        result.centre.x += corner.x / 4;
        result.centre.y += corner.y / 4;
    }
    const double xExtent = best.maxX - best.minX, yExtent = best.maxY - best.minY;
    result.shortSide = std::min(xExtent, yExtent);
    result.longSide = std::max(xExtent, yExtent);
    // Corners 0 to 1 span the x extent and corners 1 to 2 the y extent, so this picks the long
    // side; a square takes corners 1 to 2.
    const PlanarPoint& from = xExtent > yExtent ? result.corners[0] : result.corners[1];
    const PlanarPoint& to = xExtent > yExtent ? result.corners[1] : result.corners[2];
    const double b = std::atan((from.y - to.y) / (from.x - to.x));
    // The signed angle between the long side and the y axis, within a quarter turn either way. A
    // long side at 80 degrees gives 10, one at -80 gives -10, and a level one gives 90.
    result.orientation = b >= 0 ? std::numbers::pi / 2 - b : -std::numbers::pi / 2 - b;
    result.angle = -b;
    const double t = toleranceDegrees * 0.017453292519943295;
    // Both sides are in radians, and the test holds for a long side close to the y axis: a
    // tolerance of 15 degrees accepts the 10 above.
    result.withinTolerance = -t <= result.orientation && result.orientation <= t;
    result.hull = std::move(hull);
    return result;
}

// Returns one new mesh per component, in component order, which the caller must delete. The source
// keeps its faces and vertices but loses its vertex_faces table.
std::vector<Mesh*> Tools3D::splitConnectedComponents(Mesh* mesh) {
    std::vector<Mesh*> result;
    mesh->vertex_faces.clear();
    std::vector<int> components, sizes;
    meshkernel::findComponents(mesh, components, sizes, 0);
    if (sizes.empty() || components.size() != mesh->faces.size()) return result;

    // Faces bucketed by component in face order, so that each part is built from its own faces only.
    std::vector<std::size_t> start(sizes.size() + 1, 0);
    // Running totals: sizes 3, 1, 2 give starts 0, 3, 4, 6, so component 1 owns slot 3 alone.
    for (std::size_t c = 0; c < sizes.size(); ++c)
        start[c + 1] = start[c] + std::size_t(sizes[c]);
    std::vector<int> byComponent(mesh->faces.size());
    {
        // A separate set of write positions, because start is still needed to delimit the buckets
        // afterwards.
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t f = 0; f < components.size(); ++f)
            byComponent[next[std::size_t(components[f])]++] = int(f);
    }

    const std::size_t nv = mesh->vertices.size();
    const bool normals = mesh->normals.size() == nv, colours = mesh->colors.size() == nv,
               confidences = mesh->confidences.size() == nv;
    // Shared by all components and never reset. While component c collects its vertices it marks
    // them -2 - c, which differs from the initial -1, from earlier marks and from the final
    // indices, which are 0 or more. A vertex used by two components is therefore collected again
    // and copied into both.
    std::vector<int> newIndex(nv, -1);
    std::vector<int> used;
    result.reserve(sizes.size());
    for (std::size_t c = 0; c < sizes.size(); ++c) {
        used.clear();
        for (std::size_t k = start[c]; k < start[c + 1]; ++k)
            for (int v : mesh->faces[std::size_t(byComponent[k])])
                if (newIndex[std::size_t(v)] != -2 - int(c)) {
                    newIndex[std::size_t(v)] = -2 - int(c);
                    used.push_back(v);
                }
        // The vertices keep their order, as when the unused ones are dropped from a whole copy.
        std::sort(used.begin(), used.end());
        auto* part = new Mesh;
        part->setFrame(mesh->getFrameOrigin(), mesh->getReferencePoint(), mesh->getFrameAxisX(),
                       mesh->getFrameAxisY(), mesh->getFrameAxisZ());
        part->vertices.reserve(used.size());
        for (std::size_t i = 0; i < used.size(); ++i) {
            const std::size_t v = std::size_t(used[i]);
            // Replaces the mark by the final index, so the faces below can be translated directly.
            newIndex[v] = int(i);
            part->vertices.push_back(mesh->vertices[v]);
            if (normals) part->normals.push_back(mesh->normals[v]);
            if (colours) part->colors.push_back(mesh->colors[v]);
            if (confidences) part->confidences.push_back(mesh->confidences[v]);
        }
        part->faces.reserve(std::size_t(sizes[c]));
        for (std::size_t k = start[c]; k < start[c + 1]; ++k) {
            const Mesh::Face& f = mesh->faces[std::size_t(byComponent[k])];
            part->faces.emplace_back(newIndex[std::size_t(f[0])], newIndex[std::size_t(f[1])],
                                     newIndex[std::size_t(f[2])]);
        }
        result.push_back(part);
    }
    return result;
}

// Leaves the source unchanged and returns a new mesh that the caller owns.
Mesh* Tools3D::cloneSelection(const Mesh* mesh) {
    auto* copy = new Mesh(mesh, false, false);
    BitList unselected(copy->faces.size());
    // The bits are inverted because erase_faces is given the faces to remove, not those to keep.
    for (std::size_t f = 0; f < copy->faces.size(); ++f)
        unselected.set(f, !mesh->face_selection.test(f));
    meshkernel::erase_faces(copy, unselected);
    if (copy->faces.empty())
        meshkernel::remap_verts(copy, std::vector<int>(copy->vertices.size(), -1));
    else
        meshkernel::erase_unused_vertices(copy);
    copy->clearFaceSelection();
    return copy;
}
