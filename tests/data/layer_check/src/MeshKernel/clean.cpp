// Clean: a same-folder header, a generated one and the kernel's own module path.
#include "MeshKernel/mesh.h"
#include "catalogue_tables.h"
#include "planted.h"
