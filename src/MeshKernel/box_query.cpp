#include "MeshKernel/box_query.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace meshkernel {

namespace {

// The tree points one box holds: strictly inside it and strictly within the ball.
struct InsideTheBox : KDtree::CompatFunc {
    const point& centre;
    const point& halfExtents;
    const point* axes;
    point ballCentre;
    float ball2;

    InsideTheBox(const point& c, const point& h, const point* a, const point& bc, float radius)
        : centre(c), halfExtents(h), axes(a), ballCentre(bc), ball2(radius * radius) {}

    bool operator()(const float* p) const override {
        const point v(p[0], p[1], p[2]);
        return pointInBox(v, centre, halfExtents, axes) && dist2(v, ballCentre) < ball2;
    }
};

// How far from its centre a point inside the box can lie. The box is the set |X.d| < hx, |Y.d| < hy,
// |Z.d| < hz of offsets d, a parallelepiped whose corners are M^-1 (+-hx, +-hy, +-hz), M having the
// rows X, Y and Z (M^-1 = (Y x Z, Z x X, X x Y) / det M). Infinite when the axes span no volume.
double boxReach(const point* axes, const point& h) {
    const dpoint x(axes[0][0], axes[0][1], axes[0][2]), y(axes[1][0], axes[1][1], axes[1][2]),
        z(axes[2][0], axes[2][1], axes[2][2]);
    const dpoint yz = cross(y, z), zx = cross(z, x), xy = cross(x, y);
    const double det = dot(x, yz);
    if (!std::isfinite(det) || det == 0.0) return std::numeric_limits<double>::infinity();
    double farthest = 0.0;
    for (double sy : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0}) {
            const dpoint corner = (yz * double(h[0]) + zx * (sy * h[1]) + xy * (sz * h[2])) / det;
            farthest = std::max(farthest, len(corner));
        }
    return farthest;
}

}  // namespace

bool pointInBox(const point& p, const point& centre, const point& halfExtents, const point axes[3]) {
    const point d = p - centre;
    return std::abs(dot(axes[0], d)) < halfExtents[0] && std::abs(dot(axes[1], d)) < halfExtents[1] &&
           std::abs(dot(axes[2], d)) < halfExtents[2];
}

// Both balls, the one about the box and the given one, hold every point the acceptance test takes: the
// search runs in the smaller.
bool treeHasPointInBox(const KDtree& tree, const point& centre, const point& halfExtents, const point axes[3],
                       const point& ballCentre, float ballRadius) {
    const point& h = halfExtents;
    if (!(h[0] > 0.0f && h[1] > 0.0f && h[2] > 0.0f)) return false;  // nothing is strictly inside
    if (!(ballRadius > 0.0f)) return false;
    const double apart = dist(centre, ballCentre);
    // Some room for the rounding of the acceptance test.
    const double around = boxReach(axes, h) * (1.0 + 1e-4) + 1e-6 * (apart + 1.0);
    if (apart - around >= ballRadius) return false;
    const InsideTheBox inside(centre, h, axes, ballCentre, ballRadius);
    if (around < double(ballRadius))
        return tree.nearest_point(centre.data(), std::max(float(around * around), 1e-30f), &inside);
    return tree.nearest_point(ballCentre.data(), ballRadius * ballRadius, &inside);
}

}  // namespace meshkernel
