// Oriented box of about the least volume around a point set: the natural frame of a mesh.
//
//   MinVolumeBox mvb;
//   mvb.points.resize(3, n);                one column per point, sized by the caller
//   mvb.setPoint(i, x, y, z)                column i as doubles; ignored for i outside the columns
//   mvb.compute(minExtent, epsilon, pointSamples, gridSize, diameterLoops, gridSearchLoops) -> bool
//   mvb.box                                 orientation (box to world), minimum and maximum corner in box
//                                           coordinates; the world corner is orientation * minPoint
//
// compute searches the orientation with CGAL's oriented bounding box (fixed seed 314159, so the same points
// give the same box on every run), then grows the box to hold every point and widens each axis shorter than
// minExtent to exactly minExtent about its middle: points on a plane give a box minExtent thick. CGAL's
// search has no settings for epsilon, pointSamples, gridSize, diameterLoops or gridSearchLoops; they are
// taken for the callers' sake and change nothing.
// Failures return false with an error line and leave the box as it was: fewer than 4 points, a coordinate
// that is not finite, points that all lie on one line (no orientation to search), or an error inside CGAL.
#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace meshkernel {

struct OrientedBox {
    Eigen::Quaterniond orientation = Eigen::Quaterniond::Identity();  // turns box into world coordinates
    Eigen::Vector3d minPoint = Eigen::Vector3d::Zero();
    Eigen::Vector3d maxPoint = Eigen::Vector3d::Zero();
};

class MinVolumeBox {
public:
    void setPoint(int i, float x, float y, float z);
    bool compute(double minExtent, double epsilon, int pointSamples, int gridSize, int diameterLoops,
                 int gridSearchLoops);

    Eigen::Matrix<double, 3, Eigen::Dynamic> points;
    OrientedBox box;
};

}  // namespace meshkernel
