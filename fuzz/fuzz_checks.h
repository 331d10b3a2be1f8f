// What every successful read must leave behind, checked by the fuzz targets: a violation traps, so that
// libFuzzer keeps the input that caused it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

namespace fuzzcheck {

inline void require(bool ok) {
    if (!ok) __builtin_trap();
}

inline void checkMesh(const meshkernel::Mesh& m) {
    const std::size_t nv = m.vertices.size();
    require(nv > 0);
    for (const meshkernel::point& p : m.vertices)
        require(meshkernel::isFinite(p));
    for (const meshkernel::Mesh::Face& f : m.faces)
        for (int j = 0; j < 3; ++j)
            require(f[j] >= 0 && std::size_t(f[j]) < nv);
    require(m.normals.empty() || m.normals.size() == nv);
    require(m.colors.empty() || m.colors.size() == nv);
    require(m.confidences.empty() || m.confidences.size() == nv);
    for (std::size_t i = 0; i < m.tristrips.size(); i += std::size_t(m.tristrips[i]) + 1) {
        require(m.tristrips[i] >= 0 && std::size_t(m.tristrips[i]) < m.tristrips.size() - i);
        for (int k = 1; k <= m.tristrips[i]; ++k)
            require(m.tristrips[i + k] >= 0 && std::size_t(m.tristrips[i + k]) < nv);
    }
    if (!m.range_grid.empty())
        require((long long)m.range_grid.size() == (long long)m.range_grid_cols * m.range_grid_rows);
}

// Reads the bytes as Mesh::read_file would, the format chosen by the name (STL) or the first bytes.
inline void readAndCheck(const std::uint8_t* data, std::size_t size, bool stlByName) {
    meshkernel::MeshInput in;
    in.openMemory(data, size);
    meshkernel::Mesh mesh;
    if (meshkernel::readMeshInput(in, "fuzz input", stlByName, &mesh)) checkMesh(mesh);
}

}  // namespace fuzzcheck

// Progress messages off; error lines still go to standard error (the script closes it).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meshkernel::enable_messages(false);
    return 0;
}
