/*
 * Builds a straight bar as seven consecutive rows of equal length, and numbers the bars by arch
 * and side. The centres come first, the tangents follow from them, and the two cross-section axes
 * follow from each tangent and the arch's up axis. Zero-length vectors are replaced by the x axis
 * throughout, so even coincident ends give a complete definition, one that isBarDefinition
 * accepts.
 */
#include "builders/unloadingbar.h"

#include <cmath>

using meshkernel::point;

namespace unloadingbar {

namespace {

// Distances up to this get two segments, longer bars three.
constexpr float kTwoSegmentLength = 5.0f;

point unitOr(const point& v, const point& fallback) {
    const float l = meshkernel::len(v);
    return l > 0.0f ? v / l : fallback;
}

}  // namespace

int barIndex(bool upperArch, bool leftSide) {
    if (upperArch) return leftSide ? 1 : 0;
    return leftSide ? 2 : 3;
}

bool isUpperBar(int index) {
    return index == 0 || index == 1;
}

std::vector<point> initialBarDefinition(const point& p0, const point& p1, bool upperArch, float halfWidth,
                                        float halfHeight, float radius) {
    const point x(1, 0, 0);
    const point d = p1 - p0;
    const float length = meshkernel::len(d);
    // A length of 5 gives centres at 0, 2.5 and 5; a length of 6 gives them at 0, 2, 4 and 6.
    const int segments = length > kTwoSegmentLength ? 3 : 2;
    const point u = unitOr(d, x);
    const int n = segments + 1;
    std::vector<point> centres, tangents;
    for (int i = 0; i < n; ++i)
        centres.push_back(p0 + u * (float(i) * length / float(segments)));
    for (int i = 0; i + 1 < n; ++i)
        tangents.push_back(unitOr(centres[std::size_t(i + 1)] - centres[std::size_t(i)], x));
    // There is one tangent fewer than there are centres, so the last section repeats its
    // neighbour's and the rows stay equally long.
    tangents.push_back(tangents.back());

    // The bar's up axis points away from the teeth: down on the upper arch, up on the lower one.
    const point up(0, upperArch ? -1.0f : 1.0f, 0);
    std::vector<point> out(centres);
    out.insert(out.end(), tangents.begin(), tangents.end());
    std::vector<point> side, across;
    for (const point& t : tangents) {
        // On the upper arch a bar along +x gets b = (0, 0, 1) and then t x b = (0, -1, 0), the up
        // axis itself. A bar parallel to the up axis has no such product and takes x for b.
        const point b = unitOr(meshkernel::cross(up, t), x);
        side.push_back(b);
        across.push_back(unitOr(meshkernel::cross(t, b), x));
    }
    for (const point& b : side)
        out.push_back(b * halfWidth);
    for (const point& a : across)
        out.push_back(a * halfHeight);
    for (const point& b : side)
        out.push_back(b * -halfWidth);
    for (const point& a : across)
        out.push_back(a * -halfHeight);
    for (int i = 0; i < n; ++i)
        out.emplace_back(radius, 0.0f, 0.0f);
    return out;
}

// The smallest accepted definition has 21 points; 14 points fill seven rows but hold only two
// sections.
bool isBarDefinition(const std::vector<point>& points) {
    return !points.empty() && points.size() % 7 == 0 && points.size() / 7 >= std::size_t(kMinSections);
}

}  // namespace unloadingbar
