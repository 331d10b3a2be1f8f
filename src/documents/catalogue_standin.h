// Stands in for the built-in model catalogue's molar tube until the catalogue lands: there is no model,
// so callers take the path of a missing part.
#pragma once

#include <QString>

namespace meshkernel {
class Mesh;
}

inline meshkernel::Mesh* ddMolarTubeMesh(const QString&) {
    return nullptr;
}
