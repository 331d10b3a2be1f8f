// Stand-in for rebuildUndercutModel until the undercut tools land: it builds nothing (null).
#pragma once

#include <string>

#include "Mesh.h"
#include "kdtree.h"

namespace meshkernel {

inline Mesh* rebuildUndercutModel(Mesh*, const KDtree*, const point&, const std::string&,
                                  const std::string&) {
    return nullptr;
}

}  // namespace meshkernel
