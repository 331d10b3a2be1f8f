// nanoflann (header only, bench only) over a list of the kernel's points, for the benchmarks that time
// the kernel's KD-tree beside it.
#pragma once

#include <nanoflann.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MeshKernel/Vec.h"

namespace benchdata {

// nanoflann is fastest on our point sets with 16 points per leaf (8 and 32 are slower), so the peers are
// built so.
constexpr int kNanoLeaf = 16;

struct NanoCloud {
    const std::vector<meshkernel::point>* pts;
    std::size_t kdtree_get_point_count() const { return pts->size(); }
    float kdtree_get_pt(std::uint32_t i, std::size_t dim) const { return (*pts)[i][dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using NanoTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, NanoCloud>, NanoCloud, 3>;

}  // namespace benchdata
