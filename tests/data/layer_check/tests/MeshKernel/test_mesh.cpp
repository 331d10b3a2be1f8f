// Clean: a kernel test on a kernel-only support header.
#include "MeshKernel/mesh.h"
#include "mesh_fixture.h"
