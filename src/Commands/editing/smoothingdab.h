// One application of the model editor's smoothing brush on working positions.
//
//   smoothingDab(neighbours, tree, p, radius2, strength, passes, positions, visited, touched, work)
//       the seed is the vertex of `tree` nearest to p strictly within sqrt(radius2); the region grows
//       from it depth first through `neighbours`, taking the neighbours whose position lies within
//       radius2 of p (so it follows the surface). Each of `passes` passes moves every region vertex
//       `strength` of the way to the mean of its neighbours, all means of a pass read from the positions
//       at its start; a vertex without neighbours stays. Moved vertices get their bit in `touched`.
//       False, nothing changed, without a seed. work.region then lists the region.
//
// `positions`, `visited` and `touched` are indexed by vertex (only vertices below the shortest length
// take part); `visited` is scratch that must be all clear on entry and is left all clear, so that a dab
// costs its region, not the mesh. The passes are OpenMP loops, joined
// before the call returns; the bits of neighbouring vertices share a word, so they are set atomically.
#pragma once

#include <cstdint>
#include <vector>

#include "MeshKernel/BitList.h"
#include "MeshKernel/Vec.h"

namespace meshkernel {
class KDtree;
}

struct SmoothingDabWork {
    std::vector<int> region;
    std::vector<int> stack;
    std::vector<meshkernel::point> pass;
};

bool smoothingDab(const std::vector<std::vector<int>>& neighbours, const meshkernel::KDtree& tree,
                  const meshkernel::point& p, float radius2, float strength, int passes,
                  std::vector<meshkernel::point>& positions, std::vector<std::uint32_t>& visited,
                  meshkernel::BitList& touched, SmoothingDabWork& work);
