// Dropping the caches that describe a mesh's shape, for code that moves its vertices.
//
// need_curvatures and need_pointareas trust arrays of the right length, so values of the old positions
// are emptied rather than left to mislead; the next need_ call computes them afresh.
#pragma once

#include "MeshKernel/Mesh.h"

namespace meshkernel {

// Curvatures also take their sign from the orientation: code that turns faces drops them too.
inline void dropCurvatures(Mesh& m) {
    m.principal_dir1.clear();
    m.principal_dir2.clear();
    m.principal_curv1.clear();
    m.principal_curv2.clear();
    m.curv_derivs.clear();
}

inline void dropShapeCaches(Mesh& m) {
    dropCurvatures(m);
    m.corner_areas.clear();
    m.point_areas.clear();
}

}  // namespace meshkernel
