// The narrow interface through which reconstruction from points uses the ball-pivoting mesher
// (ballpivoting.h): copy the points in, run, read the triangles out.
//
//   allocatePoints(n)          drops any previous points and mesher; for 4 <= n <= 2^28 makes room for n
//                              points at the origin (true); otherwise keeps no points at all (false)
//   setPoint(i, x, y, z)       stores point i as doubles; ignored for i outside 0 to n - 1
//   setNormal(i, x, y, z)      stores an outward normal for point i (the others are zero until set),
//                              which the mesher turns its seeds by; ignored for i outside 0 to n - 1
//   run()                      meshes the stored points with a new mesher (replacing the last one);
//                              false without points or when meshing fails (the mesher prints why on
//                              standard output)
//   triangleCount()            triangles of the last successful run, 0 otherwise
//   pointCount()               n, 0 without points
//   getPoint(i, x, y, z)       point i as floats; false, nothing written, for i out of range
//   getTriangle(i, a, b, c)    point indices of triangle i, in the order the points were set; false,
//                              nothing written, without a mesher or for i out of range
//
// Meshing never moves the points. Lives on the caller's stack for one reconstruction.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/ballpivoting/ballpivoting.h"

namespace meshkernel {

class BallPivotingAdapter {
public:
    BallPivotingAdapter();
    ~BallPivotingAdapter();
    BallPivotingAdapter(const BallPivotingAdapter&) = delete;
    BallPivotingAdapter& operator=(const BallPivotingAdapter&) = delete;

    bool allocatePoints(int n);
    void setPoint(int i, float x, float y, float z);
    void setNormal(int i, float x, float y, float z);
    bool run();
    int triangleCount() const;
    int pointCount() const { return n_; }
    bool getPoint(int i, float& x, float& y, float& z) const;
    bool getTriangle(int i, int& a, int& b, int& c) const;

private:
    std::vector<double> points_;
    std::vector<double> normals_;  // empty until a normal is set
    int n_ = 0;
    std::unique_ptr<BallPivotingMesher> mesher_;
};

}  // namespace meshkernel
