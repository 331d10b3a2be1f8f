// Stands in for the built-in model catalogue's molar tube and TAD fastener until the catalogue lands:
// there are no models, so callers take the path of a missing part.
#pragma once

#include <QString>

namespace meshkernel {
class Mesh;
}

inline meshkernel::Mesh* ddMolarTubeMesh(const QString&) {
    return nullptr;
}

inline meshkernel::Mesh* tadFastenerMesh() {
    return nullptr;
}
