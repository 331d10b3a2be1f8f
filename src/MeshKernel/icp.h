// Iterative-closest-point registration of mesh 2 onto mesh 1. Mesh 1 stays at xf1; only xf2 changes.
//
//   registerICP(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose, doScale, doAffine)
//       kd1 and kd2 index the meshes' own vertices and stay valid during the call; maxdist <= 0 asks for
//       half the smaller bounding-box diagonal; weights of another length than the vertex count are
//       computed (computeOverlapWeights) and recomputed every tenth main iteration. Runs 2 translation
//       and 5 rigid point-to-point iterations, point-to-plane iterations until they stop improving (then,
//       with doScale or doAffine, a second series adding a scale or affine part; at most 100 in all) and a
//       final, denser one. Returns that iteration's RMS point-to-plane distance, or -1 when a mesh or
//       tree is missing, a mesh has no vertices, too few pairs survive ("Too few point pairs.") or no
//       vertex may be sampled any more ("No overlap."); xf2 then keeps the corrections made so far.
//       Each iteration rejects the pairs farther apart than a multiple of the median distance, but never
//       those apart by no more than the rounding of their coordinates (an exact copy of a part).
//       Adds normals, neighbour and face maps and bounding boxes to the meshes, nothing else.
//   computeOverlapWeights(mesh1, mesh2, xf1, xf2, kd1, kd2, weights1, weights2, maxdist, verbose)
//       weight 1 for each vertex that lies in the other mesh's occupancy grid and has a vertex of it,
//       not on its border, within maxdist; 0 otherwise. maxdist <= 0 becomes the smaller grid cell.
//   samplePairs(from, to, xfFrom, xfTo, kdTo, cdfFrom, incr, maxdist, draws, pairs, swapped)
//       draws about 2 / incr vertices of `from` by its cumulative distribution (from `draws`) and
//       appends a pair for each whose nearest normal-compatible vertex of `to`, strictly within maxdist,
//       is not on a border; p1 and normal always belong to mesh 1 (`to` when swapped)
//   medianPairDistance2(pairs)                 the upper median of |p2 - p1|^2; 0 for no pairs
//   icpPointToPointStep, icpPointToPlaneStep   one iteration each; the RMS distance of the pairs before
//                                              the correction, or -1 with nothing changed (except a
//                                              point-to-plane step whose CDF update finds no overlap:
//                                              its correction is already applied)
//
// A mesh counts as a point cloud (normals compared by absolute value, no border tests) when it has no
// faces and no strips; for the overlap weights also no range grid. The searches for the pairs and the
// overlap weights and the per-vertex terms of the sampling distributions run on all OpenMP threads;
// samples are drawn and sums taken in vertex order on the calling thread, so results do not depend on
// the thread count. The steps and the sampling draw from the generator they are handed; registerICP
// starts one of its own at seed 0 for each call, so its result depends on its input alone, not on what
// the process ran before. Messages go through verbose_printf, the detailed ones with verbose >= 2.
#pragma once

#include <array>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/random.h"
#include "MeshKernel/registration/icp_solvers.h"

namespace meshkernel {

// Accepts KD-tree candidates whose normal agrees with n (in the frame of the indexed mesh).
struct NormCompat : KDtree::CompatFunc {
    point n;
    const Mesh* mesh;
    bool pointCloud;

    NormCompat(const point& normal, const Mesh* indexed, bool cloud)
        : n(normal), mesh(indexed), pointCloud(cloud) {}
    bool operator()(const float* p) const override;
};

// A coarse 16 x 16 x 16 occupancy grid over one mesh's vertices; cell (ix, iy, iz) is ix * 256 + iy * 16 +
// iz.
struct OverlapGrid {
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f, zmin = 0.0f, zmax = 0.0f;
    float scale = 0.0f;
    std::array<unsigned char, 4096> cells{};

    explicit OverlapGrid(const Mesh& mesh);
    // Inside the bounds (inclusive) and in an occupied cell.
    bool contains(const point& q) const;

private:
    int cellOf(const point& q) const;
};

void computeOverlapWeights(Mesh* mesh1, Mesh* mesh2, const xform& xf1, const xform& xf2, const KDtree* kd1,
                           const KDtree* kd2, std::vector<float>& weights1, std::vector<float>& weights2,
                           float& maxdist, int verbose);

void samplePairs(Mesh* from, Mesh* to, const xform& xfFrom, const xform& xfTo, const KDtree* kdTo,
                 const std::vector<float>& cdfFrom, float incr, float maxdist, UniformRandom& draws,
                 std::vector<PointPair>& pairs, bool swapped);

float medianPairDistance2(const std::vector<PointPair>& pairs);

float icpPointToPointStep(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                          const KDtree* kd2, float& maxdist, int verbose, const std::vector<float>& cdf1,
                          const std::vector<float>& cdf2, float& incr, bool translationOnly,
                          UniformRandom& draws);

float icpPointToPlaneStep(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                          const KDtree* kd2, const std::vector<float>& weights1,
                          const std::vector<float>& weights2, float& maxdist, int verbose,
                          std::vector<float>& cdf1, std::vector<float>& cdf2, float& incr, bool updateCdfs,
                          bool doScale, bool doAffine, UniformRandom& draws);

float registerICP(Mesh* mesh1, Mesh* mesh2, const xform& xf1, xform& xf2, const KDtree* kd1,
                  const KDtree* kd2, std::vector<float>& weights1, std::vector<float>& weights2,
                  float maxdist, int verbose, bool doScale, bool doAffine);

}  // namespace meshkernel
