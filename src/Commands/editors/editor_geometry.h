// Small vector helpers shared by the editors.
#pragma once

#include "MeshKernel/Vec.h"

namespace editors {

// v divided by its length; (1, 0, 0) for a zero-length vector, so that callers always get a direction.
inline meshkernel::point unitOrX(const meshkernel::point& v) {
    const float l = meshkernel::len(v);
    return l > 0.0f ? v / l : meshkernel::point(1, 0, 0);
}

}  // namespace editors
