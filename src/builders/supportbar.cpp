/*
 * Turns two picked points into a bar's centre line or its short definition, thins a drawn line
 * back to its corners, and finds where a line comes too near the expander. The collision test
 * looks at the given points and not at the stretches between them, so it needs a densely sampled
 * line such as supportLine gives.
 */
#include "builders/supportbar.h"

#include <algorithm>
#include <cmath>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/curvesampling.h"

namespace supportbar {

using meshkernel::point;

std::vector<point> supportLine(const point& p0, const point& p1) {
    return meshkernel::pointsAlongSegment(p0, p1, kLineSpacing, true);
}

std::vector<point> supportDefinition(const point& p0, const point& p1) {
    // For ends 8 mm apart the inner points lie 1 mm and 7 mm along the bar.
    const point v = (p1 - p0) * 0.125f;
    return {p0, p0 + v, p1 - v, p1};
}

std::vector<point> turningPoints(const std::vector<point>& points, float angle) {
    if (points.size() < 2) return points;
    std::vector<point> kept{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const point before = meshkernel::normalized(points[i] - points[i - 1]);
        const point after = meshkernel::normalized(points[i + 1] - points[i]);
        // Rounding can push the dot product just past -1, where acos gives NaN and a full reversal
        // would be dropped; hence the clamp. Each turn is measured between neighbouring segments,
        // so a gentle bend made of small steps leaves no point.
        if (std::acos(std::clamp(meshkernel::dot(before, after), -1.0f, 1.0f)) > angle)
            kept.push_back(points[i]);
    }
    kept.push_back(points.back());
    return kept;
}

int firstSupportCollision(Object3D& expander, std::span<const point> line, float radius) {
    if (!expander.mesh) return -1;
    // The closest-point query walks the faces around the nearest vertex: the map is built here, once,
    // rather than lazily inside the first query.
    expander.mesh->need_vertex_faces(false);
    const float limit = radius + kExpanderClearance;
    // The search takes the reach squared, while the result is compared as a plain distance: radius
    // 1 gives limit 1.1 and a squared reach of 2.56.
    const float reach = radius + kSearchMargin;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (expander.getDistanceToSurface(line[i], reach * reach, false) < limit) return int(i);
    return -1;
}

}  // namespace supportbar
