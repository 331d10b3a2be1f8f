// KD-tree over an array of three-float points that it references without copying.
//
//   KDtree tree(points, n)           build; the caller keeps the array alive and unmoved
//   tree.nearest_point(p, maxd2, f)  nearest accepted point strictly within sqrt(maxd2), or null
//   tree.nearest_index(p, maxd2, f)  its index in the array, or -1
//   tree.nearest_point_near(p, hint, maxd2)  nearest_point(p, maxd2) to the bit, sooner where hint (an
//                                    address in the array, null for none) lies near the answer, as the
//                                    answer of a query close by does
//   tree.nearest_to_ray(o, v, maxd2, f)  point nearest to the line through o along v, or null
//   tree.k_nearest_points(out, k, p, maxd2, f)  the k nearest accepted points, ascending (k = -1: all)
//   tree.points_in_radius(out, p, r, f)  every accepted point strictly within r (not squared), ascending
//
// A distance argument <= 0 asks for the default bound: half the diagonal of the points' bounding box;
// where that is 0 (one point, or all points coincide) the default is no bound at all. k_nearest_points
// is not limited by its distance argument; k = 0 or k < -1 gives an empty list. A zero direction gives
// nearest_to_ray nothing to find.
//
// Points with a NaN or infinite coordinate are left out of the tree and never returned; a non-finite
// query finds nothing, as does every query on a tree over no points. More than 2^28 points are refused
// with an error message, leaving a tree over no points.
//
// Results are addresses inside the caller's array; equally distant points come lower index first in
// the lists. Queries only read the tree and may run on many threads at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "MeshKernel/Vec.h"

namespace meshkernel {

class KDtree {
public:
    // The acceptance predicate of queries; a null predicate accepts every point. Must be safe to call
    // from several threads when the queries are.
    struct CompatFunc {
        virtual bool operator()(const float* p) const = 0;
        virtual ~CompatFunc() = default;
    };

    KDtree(const float* points, std::size_t n);
    explicit KDtree(const std::vector<point>& points)
        : KDtree(points.empty() ? nullptr : points.front().data(), points.size()) {}
    ~KDtree();
    KDtree(const KDtree&) = delete;
    KDtree& operator=(const KDtree&) = delete;

    const float* nearest_point(const float* p, float maxdist2 = 0.0f,
                               const CompatFunc* iscompat = nullptr) const;
    int nearest_index(const float* p, float maxdist2 = 0.0f, const CompatFunc* iscompat = nullptr) const;
    const float* nearest_point_near(const float* p, const float* hint, float maxdist2 = 0.0f) const;
    const float* nearest_to_ray(const float* origin, const float* dir, float maxdist2 = 0.0f,
                                const CompatFunc* iscompat = nullptr) const;
    void k_nearest_points(std::vector<const float*>& knn, int k, const float* p, float maxdist2 = 0.0f,
                          const CompatFunc* iscompat = nullptr) const;
    void points_in_radius(std::vector<const float*>& out, const float* p, float radius,
                          const CompatFunc* iscompat = nullptr) const;

    // Index of an address returned by a query.
    int index_of(const float* p) const { return int((p - base_) / 3); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    const float* base_ = nullptr;
};

}  // namespace meshkernel
