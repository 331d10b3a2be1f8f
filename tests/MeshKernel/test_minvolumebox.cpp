// The minimum-volume box adapter: recovered extents, containment, the minimum extent and refusals.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/cgal/MinVolumeBox.h"
#include "messages_capture.h"

using namespace meshkernel;

namespace {

// The design tools' settings.
bool computeAsTheToolsDo(MinVolumeBox& mvb) {
    // The first argument is the least extent a box may have along any axis, which the flat-points
    // test measures. Tests that need another minimum call compute directly and keep the other
    // arguments the same.
    return mvb.compute(0.1, 0.001, 500, 5, 0, 5);
}

void setPoints(MinVolumeBox& mvb, const std::vector<Eigen::Vector3d>& points) {
    // The matrix must be sized before the loop, because setPoint ignores an index that has no
    // column and the points would be dropped. An empty list leaves a matrix of zero columns.
    mvb.points.resize(3, Eigen::Index(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        mvb.setPoint(int(i), float(points[i].x()), float(points[i].y()), float(points[i].z()));
}

// The corners and random inner points of a box with the given extents, turned and moved.
std::vector<Eigen::Vector3d> turnedBoxPoints(const Eigen::Vector3d& extents, const Eigen::Matrix3d& turn,
                                             const Eigen::Vector3d& shift, int inner) {
    std::vector<Eigen::Vector3d> local;
    // Bits 0, 1 and 2 of c choose the sign along x, y and z. For extents (4, 2, 1), c = 5 has bits
    // 0 and 2 set and gives (2, -1, 0.5).
    for (int c = 0; c < 8; ++c)
        local.push_back(
            0.5 * Eigen::Vector3d(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1).cwiseProduct(extents));
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    // The inner points stay within the corners, so they add work for the search without changing
    // the box to be found.
    for (int i = 0; i < inner; ++i)
        local.push_back(Eigen::Vector3d(u(rng), u(rng), u(rng)).cwiseProduct(extents));
    std::vector<Eigen::Vector3d> world;
    for (const Eigen::Vector3d& p : local)
        world.push_back(turn * p + shift);
    return world;
}

Eigen::Vector3d extentsOf(const OrientedBox& b) {
    return b.maxPoint - b.minPoint;
}

// Every point the adapter holds, taken into box coordinates, lies inside the box or on its surface (up to
// rounding).
void expectContainsItsPoints(const MinVolumeBox& mvb) {
    const OrientedBox& b = mvb.box;
    // For a unit quaternion the conjugate is the inverse rotation, so it takes world points back
    // to box axes.
    const Eigen::Quaterniond toBox = b.orientation.conjugate();
    for (Eigen::Index i = 0; i < mvb.points.cols(); ++i) {
        // The points are read from the adapter and not from the caller's list, since setPoints
        // narrows them to float. Near a coordinate of 10 that rounding can reach about 5e-7, far
        // more than the 1e-9 allowed below.
        const Eigen::Vector3d q = toBox * Eigen::Vector3d(mvb.points.col(i));
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(q[k], b.minPoint[k] - 1e-9) << "point " << i << " axis " << k;
            EXPECT_LE(q[k], b.maxPoint[k] + 1e-9) << "point " << i << " axis " << k;
        }
    }
}

}  // namespace

TEST(MinVolumeBox, RecoversATurnedBoxAndContainsEveryPoint) {
    // Two turns about different axes leave no box axis along a world axis, so an axis-aligned box
    // could not pass.
    const Eigen::Matrix3d turn = (Eigen::AngleAxisd(0.7, Eigen::Vector3d(1, 2, 3).normalized()) *
                                  Eigen::AngleAxisd(0.3, Eigen::Vector3d::UnitX()))
                                     .toRotationMatrix();
    const Eigen::Vector3d extents(4, 2, 1);
    const auto points = turnedBoxPoints(extents, turn, Eigen::Vector3d(10, -5, 3), 300);
    MinVolumeBox mvb;
    setPoints(mvb, points);
    ASSERT_TRUE(computeAsTheToolsDo(mvb));
    // The containment check uses the conjugate as the inverse, which holds only for a quaternion
    // of length one.
    EXPECT_NEAR(mvb.box.orientation.norm(), 1.0, 1e-12);
    expectContainsItsPoints(mvb);

    // The box's axes, in some order, are the turned box's axes, with its extents.
    const Eigen::Matrix3d axes = mvb.box.orientation.toRotationMatrix();
    const Eigen::Vector3d found = extentsOf(mvb.box);
    for (int k = 0; k < 3; ++k) {
        // The box may list its axes in any order and with either sign, so each true axis is paired
        // with the found axis that has the largest absolute dot product. The bound of 0.999 allows
        // about 2.6 degrees between them.
        int best = 0;
        for (int j = 1; j < 3; ++j)
            if (std::abs(axes.col(j).dot(turn.col(k))) > std::abs(axes.col(best).dot(turn.col(k)))) best = j;
        EXPECT_GT(std::abs(axes.col(best).dot(turn.col(k))), 0.999) << "axis " << k;
        EXPECT_NEAR(found[best], extents[k], 0.01) << "axis " << k;
    }
    EXPECT_NEAR(found.prod(), extents.prod(), 0.02 * extents.prod());
}

TEST(MinVolumeBox, FlatPointsGetTheMinimumThickness) {
    const Eigen::Matrix3d turn =
        Eigen::AngleAxisd(1.1, Eigen::Vector3d(-1, 0.5, 2).normalized()).toRotationMatrix();
    // With a zero third extent the eight corners fall together in pairs and the inner points share
    // their plane. Only float rounding gives the set any thickness.
    const auto points = turnedBoxPoints(Eigen::Vector3d(3, 1.5, 0), turn, Eigen::Vector3d(1, 2, 3), 100);
    MinVolumeBox mvb;
    setPoints(mvb, points);
    ASSERT_TRUE(computeAsTheToolsDo(mvb));
    Eigen::Vector3d e = extentsOf(mvb.box);
    // Sorting makes the checks independent of which box axis turned out to be the flat one.
    std::sort(e.data(), e.data() + 3);
    EXPECT_NEAR(e[0], 0.1, 1e-12);
    EXPECT_NEAR(e[1], 1.5, 0.01);
    EXPECT_NEAR(e[2], 3.0, 0.01);
    expectContainsItsPoints(mvb);

    // Axes already longer than the minimum keep their length.
    ASSERT_TRUE(mvb.compute(2.0, 0.001, 500, 5, 0, 5));
    // With a minimum of 2 both the flat axis and the 1.5 axis are raised to 2, and only the axis
    // of length 3 is left as it was.
    e = extentsOf(mvb.box);
    std::sort(e.data(), e.data() + 3);
    EXPECT_NEAR(e[0], 2.0, 1e-12);
    EXPECT_NEAR(e[1], 2.0, 1e-12);
    EXPECT_NEAR(e[2], 3.0, 0.01);
}

TEST(MinVolumeBox, SamePointsGiveTheSameBox) {
    const auto points = turnedBoxPoints(Eigen::Vector3d(1, 3, 2),
                                        Eigen::AngleAxisd(0.4, Eigen::Vector3d::UnitZ()).toRotationMatrix(),
                                        Eigen::Vector3d::Zero(), 200);
    MinVolumeBox first, second;
    setPoints(first, points);
    setPoints(second, points);
    ASSERT_TRUE(computeAsTheToolsDo(first));
    ASSERT_TRUE(computeAsTheToolsDo(second));
    // The comparison is exact, without a tolerance, so any randomness in the search has to repeat
    // from one object to the next.
    EXPECT_EQ(first.box.orientation.coeffs(), second.box.orientation.coeffs());
    EXPECT_EQ(first.box.minPoint, second.box.minPoint);
    EXPECT_EQ(first.box.maxPoint, second.box.maxPoint);
}

TEST(MinVolumeBox, SetPointOutsideTheColumnsChangesNothing) {
    MinVolumeBox mvb;
    mvb.points.setZero(3, 2);
    mvb.setPoint(1, 1, 2, 3);
    // Index 2 is one past the last of the two columns and -1 lies before the first, so both ends
    // of the range are tried.
    mvb.setPoint(2, 7, 7, 7);
    mvb.setPoint(-1, 7, 7, 7);
    Eigen::Matrix<double, 3, 2> expected;
    // The comma initialiser fills row by row, so the columns are (0, 0, 0) and (1, 2, 3).
    expected << 0, 1, 0, 2, 0, 3;
    EXPECT_EQ(mvb.points, expected);
}

TEST(MinVolumeBox, RefusesInputItCannotBox) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // The fourth point lies off the plane of the other three, so these four are enough for compute
    // to succeed.
    const std::vector<Eigen::Vector3d> quad = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    struct Case {
        const char* name;
        std::vector<Eigen::Vector3d> points;
        // This is a fragment to be found in the captured output, so the wording around it is free
        // to change.
        const char* message;
    } cases[] = {
        {"no points", {}, "needs at least 4"},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "needs at least 4"},
        {"NaN coordinate", {{0, 0, 0}, {1, 0, 0}, {0, nan, 0}, {1, 1, 1}}, "not finite"},
        {"infinite coordinate", {{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}, {1, 1, 1}}, "not finite"},
        {"points on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {-3, -3, -3}, {0.5, 0.5, 0.5}}, "one line"},
        {"one point four times", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, "one line"},
    };
    for (const Case& c : cases) {
        MinVolumeBox mvb;
        // A successful run first leaves a real box in the adapter, so that a refusal can be seen
        // to keep it.
        setPoints(mvb, quad);
        ASSERT_TRUE(computeAsTheToolsDo(mvb));
        const OrientedBox before = mvb.box;
        setPoints(mvb, c.points);
        // Starting from true means that only a false returned by compute can satisfy the check
        // below.
        bool ok = true;
        const std::string out = kernelMessages([&] { ok = computeAsTheToolsDo(mvb); });
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(mvb.box.orientation.coeffs(), before.orientation.coeffs()) << c.name;
        EXPECT_EQ(mvb.box.minPoint, before.minPoint) << c.name;
    }
}
