// Support header on the kernel alone.
#pragma once

#include "MeshKernel/mesh.h"
