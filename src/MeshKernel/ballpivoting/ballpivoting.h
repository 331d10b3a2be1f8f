// Ball-pivoting surface reconstruction from an unorganised point set (positions only, no normals).
//
//   BallPivotingMesher mesher       settings fixed: no edge-length limit, noise filter at 1/20 of the
//                                   mean spacing, angle limits of 30, 60 and 90 degrees, balls of 1, 2
//                                   and 4 times the base size
//   mesher.setPoints(points, n)     borrows n points of three doubles, which must stay in place and
//                                   unchanged while the mesher lives; sizes every store from n once.
//                                   False for n < 1, a null array or when memory cannot be had
//   mesher.run()                    duplicate removal, noise filter, seed, front, then fillTriplets and
//                                   repairNonManifold; true on success. Whenever the front stops, the
//                                   seed search goes on among the points no triangle uses, and each
//                                   further seed grows a front of its own, so parts of the set that no
//                                   front reaches are meshed too. Runs once: a second call fails and
//                                   leaves the first result as it was
//   mesher.setNormals(normals)      borrows an outward normal of three doubles per point, after setPoints
//                                   (ignored before): each seed is then turned to agree with its three
//                                   points' normals (where they sum to nothing, the points behind it
//                                   decide), and the pivot passes over a point whose normal the new
//                                   triangle would face against. Without normals the points behind a
//                                   seed decide and every point may be pivoted to
//   mesher.triangleCount()          triangles of a successful run, 0 otherwise
//   mesher.triangle(i, a, b, c)     point indices of triangle i; false for i out of range
//
// The ball adapts to each front edge's length, so no radius is asked for. Triangles index the points in
// the caller's order; of coincident points one is used. The seed faces away from the points behind it
// (outward on a closed surface) and the front keeps that orientation; an open patch with no points
// behind any triangle, such as a flat one, is seeded facing either way. Edges the ball cannot cross stay
// open, so a sparse or sharply folded sampling gives a surface with holes.
//
// Progress and failures go to standard output. A failed run leaves no triangles:
//   "Error during SDS Construction"        a coordinate is not finite
//   "Too many points deleted by the filter, reduce filtering stregth" and "Failed PreP_NN_Filter"
//                                          two or fewer distinct points are left
//   "MESHING FAILED : missing seed"        no empty ball rests on three points (all on one line)
//   "Failed RunFront_SCB"                  a second run
// The duplicate and noise searches run on all OpenMP threads, the rest on the calling thread; the result is
// the same for any thread count. One mesher per reconstruction.
#pragma once

#include <memory>

namespace meshkernel {

class BallPivotingMesher {
public:
    BallPivotingMesher();
    ~BallPivotingMesher();
    BallPivotingMesher(const BallPivotingMesher&) = delete;
    BallPivotingMesher& operator=(const BallPivotingMesher&) = delete;

    bool setPoints(const double* points, int n);
    void setNormals(const double* normals);
    bool run();
    int triangleCount() const;
    bool triangle(int i, int& a, int& b, int& c) const;

    // The post-processing steps run calls after the front, in this order.
    bool fillTriplets();
    bool repairNonManifold();

private:
    struct State;

    void removeDuplicates(double& spacingSum);
    void filterNoise(double radius);
    bool findSeedTriangle();
    bool findSeedTriangle(bool nothingBehind);
    bool runFront();
    // Pivots the queued front edges until the queue is empty or the budget of pops is spent; false when
    // the stores are full.
    bool growFront(long long& pops, long long maxPops);
    int pivot(int edge);

    std::unique_ptr<State> s_;
};

}  // namespace meshkernel
