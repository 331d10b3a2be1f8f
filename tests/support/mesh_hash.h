// A hash of a mesh's positions and faces, byte for byte, for telling whether two builds (on different
// thread counts, say) gave the very same mesh. 0 for a null mesh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MeshKernel/Mesh.h"

namespace meshhash {

inline std::uint64_t of(const meshkernel::Mesh* m) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    if (!m) return 0;
    if (!m->vertices.empty()) mix(m->vertices.data(), m->vertices.size() * sizeof(meshkernel::point));
    if (!m->faces.empty()) mix(m->faces.data(), m->faces.size() * sizeof(meshkernel::Mesh::Face));
    return h;
}

}  // namespace meshhash
