// Whether a KD-tree's point set reaches into an oriented box: the clearance test of the scene's collision
// boxes and of the expander placement.
//
//   pointInBox(p, centre, halfExtents, axes)   |axes[i] . (p - centre)| < halfExtents[i] for i = 0, 1, 2
//   treeHasPointInBox(tree, centre, halfExtents, axes, ballCentre, ballRadius)
//                                              some tree point lies strictly inside the box and strictly
//                                              within ballRadius of ballCentre
//
// The axes are taken as given (not normalised, not checked for being orthogonal): the box is the set of
// offsets d with |axes[i] . d| < halfExtents[i]. A box with a half extent not above 0 holds nothing; axes
// that span no volume make an unbounded slab, searched within the ball alone. The answer does not depend
// on the order of the points: each query asks the tree for the nearest accepted point about the box or
// the ball, whichever is smaller, and lists nothing. Read-only; any thread.
#pragma once

#include "MeshKernel/Vec.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

bool pointInBox(const point& p, const point& centre, const point& halfExtents, const point axes[3]);
bool treeHasPointInBox(const KDtree& tree, const point& centre, const point& halfExtents, const point axes[3],
                       const point& ballCentre, float ballRadius);

}  // namespace meshkernel
