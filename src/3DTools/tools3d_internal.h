// Helpers the static mesh tools of Tools3D share between their source files.
#pragma once

#include "MeshKernel/Mesh.h"
#include "MeshKernel/holefiller.h"

namespace tools3d {

// The boundary loop taken as a model's open border: the largest (the first of equal size); -1 when the
// mesh has no hole.
int borderHole(const meshkernel::HoleFiller& filler);

}  // namespace tools3d
