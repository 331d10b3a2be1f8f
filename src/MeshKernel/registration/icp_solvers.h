// The alignment solves of one ICP iteration: each takes the iteration's point pairs and returns the
// xform A that moves the mesh-2 points toward their mesh-1 partners (the caller sets xf2 = A * xf2).
//
//   alignTranslation(pairs)                 A = T(c1 - c2), the shift of the centroids
//   alignRigidPointToPoint(pairs)           small-angle rigid fit about the centroids; when the mesh-2
//                                           points lie on one line (or coincide) no turn is determined
//                                           and A is the shift of the centroids
//   alignRigidPointToPlane(pairs, v, fit)   linearised rigid point-to-plane fit in coordinates normalised
//                                           by the spread of the mesh-2 points; directions the pairs hardly
//                                           constrain (eigenvalue below 1 % of the largest) are left out.
//                                           fit receives the RMS point-to-plane distance before the
//                                           correction, the centroid and RMS radius of the mesh-2 points
//                                           and the eigen-decomposition of the normalised system, which
//                                           the sampling re-weighting uses. Coincident mesh-2 points are
//                                           not normalised (radius taken as 1): only the shift along the
//                                           normals is then determined
//   spreadMatchXform(pairs, v, affine)      uniform scale (or, with affine, the symmetric square roots of
//                                           the covariances) carrying the mesh-2 spread onto the mesh-1
//                                           spread about the common centroid
//   eigenSymmetric3(a, d), eigenSymmetric6(a, d)
//                                           eigenvalues ascending in d, eigenvectors in the columns of a
//                                           (Householder tridiagonalisation and implicit QL)
//
// Failures: an empty pair list gives the identity. A matrix with a value that is not finite, or one whose
// QL iteration does not settle within its limit, makes the eigen routines return false with the outputs
// meaningless; alignRigidPointToPlane then returns the identity with fit.rmsDistance = -1, and
// spreadMatchXform the identity. Messages go through verbose_printf with verbose >= 2.
#pragma once

#include <vector>

#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

namespace meshkernel {

// One correspondence: p1 on mesh 1, p2 on mesh 2 and mesh 1's normal at p1, all in world terms.
struct PointPair {
    point p1;
    point p2;
    point normal;
};

// What the point-to-plane solve reports besides its xform.
struct PointToPlaneFit {
    float rmsDistance = -1.0f;
    point centroid;       // of the mesh-2 points
    float radius = 1.0f;  // their RMS distance from the centroid (1 when they coincide)
    float eigenvalues[6] = {};
    float eigenvectors[6][6] = {};  // eigenvectors[k] is the unit eigenvector of eigenvalues[k]
};

xform alignTranslation(const std::vector<PointPair>& pairs);
xform alignRigidPointToPoint(const std::vector<PointPair>& pairs);
xform alignRigidPointToPlane(const std::vector<PointPair>& pairs, int verbose, PointToPlaneFit& fit);
xform spreadMatchXform(const std::vector<PointPair>& pairs, int verbose, bool affine);

bool eigenSymmetric3(double (&a)[3][3], double (&d)[3]);
bool eigenSymmetric6(float (&a)[6][6], float (&d)[6]);

}  // namespace meshkernel
