#include "MeshKernel/cgal/MinVolumeBox.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/convex_hull_2.h>
#include <CGAL/min_quadrilateral_2.h>
#include <CGAL/optimal_bounding_box.h>

#include <cstddef>
#include <exception>
#include <iterator>
#include <vector>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Point2 = Kernel::Point_2;
using Points = Eigen::Matrix<double, 3, Eigen::Dynamic>;

constexpr unsigned kSeed = 314159;

// CGAL's search needs three hull points off one line; exactly collinear input leaves it fewer.
bool allOnOneLine(const std::vector<Point>& p) {
    std::size_t second = 1;
    while (second < p.size() && p[second] == p[0])
        ++second;
    for (std::size_t i = second + 1; i < p.size(); ++i)
        if (!CGAL::collinear(p[0], p[second], p[i])) return false;
    return true;
}

// The extents of the points along the rows of toBox.
void boundsAlong(const Eigen::Matrix3d& toBox, const Points& p, Eigen::Vector3d& lo, Eigen::Vector3d& hi) {
    lo = hi = toBox * p.col(0);
    for (Eigen::Index i = 1; i < p.cols(); ++i) {
        const Eigen::Vector3d q = toBox * p.col(i);
        lo = lo.cwiseMin(q);
        hi = hi.cwiseMax(q);
    }
}

// CGAL scores an orientation by the box volume, which is zero for every turn of a flat point set about its
// normal, so it leaves such a set's rectangle as it happens to be; the box widened to the minimum extent then
// is not the least. Turning the two longer axes onto the least-area rectangle of the points seen along the
// thinnest axis fixes that, and can only shrink the box of any other set.
void fitRectangleAboutThinnestAxis(Eigen::Matrix3d& toBox, const Points& p) {
    Eigen::Vector3d lo, hi;
    boundsAlong(toBox, p, lo, hi);
    int thin;
    (hi - lo).minCoeff(&thin);
    const int a = (thin + 1) % 3, b = (thin + 2) % 3;
    std::vector<Point2> seen, hull, rectangle;
    seen.reserve(std::size_t(p.cols()));
    for (Eigen::Index i = 0; i < p.cols(); ++i)
        seen.emplace_back(toBox.row(a).dot(p.col(i)), toBox.row(b).dot(p.col(i)));
    CGAL::convex_hull_2(seen.begin(), seen.end(), std::back_inserter(hull));
    if (hull.size() < 3) return;
    CGAL::min_rectangle_2(hull.begin(), hull.end(), std::back_inserter(rectangle));
    if (rectangle.size() < 2) return;
    const Eigen::Vector2d edge(rectangle[1].x() - rectangle[0].x(), rectangle[1].y() - rectangle[0].y());
    if (!(edge.norm() > 0)) return;
    const Eigen::Vector2d u = edge.normalized();
    const Eigen::RowVector3d ra = toBox.row(a), rb = toBox.row(b);
    toBox.row(a) = u.x() * ra + u.y() * rb;
    toBox.row(b) = -u.y() * ra + u.x() * rb;
}

}  // namespace

void MinVolumeBox::setPoint(int i, float x, float y, float z) {
    if (i < 0 || i >= points.cols()) return;
    points.col(i) = Eigen::Vector3d(x, y, z);
}

bool MinVolumeBox::compute(double minExtent, double /*epsilon*/, int /*pointSamples*/, int /*gridSize*/,
                           int /*diameterLoops*/, int /*gridSearchLoops*/) {
    const Eigen::Index n = points.cols();
    if (n < 4) {
        error_printf("MinVolumeBox: %ld points; the box needs at least 4\n", long(n));
        return false;
    }
    if (!points.allFinite()) {
        error_printf("MinVolumeBox: a point coordinate is not finite\n");
        return false;
    }
    std::vector<Point> cgalPoints;
    cgalPoints.reserve(std::size_t(n));
    for (Eigen::Index i = 0; i < n; ++i)
        cgalPoints.emplace_back(points(0, i), points(1, i), points(2, i));
    if (allOnOneLine(cgalPoints)) {
        error_printf("MinVolumeBox: the points lie on one line\n");
        return false;
    }

    Eigen::Matrix3d r;
    try {
        Kernel::Aff_transformation_3 toBox;
        CGAL::oriented_bounding_box(cgalPoints, toBox, CGAL::parameters::random_seed(kSeed));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r(i, j) = toBox.m(i, j);
        // The rotation comes from a QR decomposition and may be a reflection; mirroring one box axis makes
        // it a rotation without changing the box.
        if (r.determinant() < 0) r.row(2) *= -1.0;
        fitRectangleAboutThinnestAxis(r, points);
    } catch (const std::exception& e) {
        error_printf("MinVolumeBox: %s\n", e.what());
        return false;
    }

    OrientedBox result;
    result.orientation = Eigen::Quaterniond(r.transpose()).normalized();
    boundsAlong(result.orientation.toRotationMatrix().transpose(), points, result.minPoint, result.maxPoint);
    for (int k = 0; k < 3; ++k) {
        // Written so that a NaN minExtent widens nothing.
        if (!(result.maxPoint[k] - result.minPoint[k] < minExtent)) continue;
        const double mid = 0.5 * (result.minPoint[k] + result.maxPoint[k]);
        result.minPoint[k] = mid - 0.5 * minExtent;
        result.maxPoint[k] = mid + 0.5 * minExtent;
    }
    box = result;
    return true;
}

}  // namespace meshkernel
