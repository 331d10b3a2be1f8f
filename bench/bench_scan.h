// Scan-like meshes for the model editor's benchmarks, made from the synthetic upper arch of the tests
// (tests/support/synthetic_arch.h: synthetic, not clinical; its crowns lie below y = -2, its gum between
// y = 0 and 6).
//
//   syntheticUpperArch(cache)      the closed arch of about 500 k triangles (TAVRO_BENCH_SMALL=1: resolution
//                                  16), its union cached in `cache`; null when it cannot be made
//   eraseFacesWhere(m, drop)       erases the faces drop(face) is true for, then the vertices left unused
//   cutCrownHoles(m, n, r, keep)   n discs of radius r taken out of the crowns, their centres spread over
//                                  the crown vertices that keep(position) accepts
//   addFragments(m, n)             n small closed octahedra in a row beside the arch, appended at the end
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/mesh_remove.h"
#include "bench_meshes.h"
#include "healing_fixtures.h"
#include "synthetic_arch.h"

namespace benchscan {

inline std::unique_ptr<meshkernel::Mesh> syntheticUpperArch(const char* cache) {
    meshkernel::enable_messages(false);
    synthetic::ArchParams params;
    params.resolution = int(benchdata::size(245, 16));
    return synthetic::archModel(params, synthetic::teeth(params), cache);
}

template <class Drop>
void eraseFacesWhere(meshkernel::Mesh& m, Drop drop) {
    meshkernel::BitList out(m.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        if (drop(m.faces[f])) out.set(f);
    meshkernel::erase_faces(&m, out);
    meshkernel::erase_unused_vertices(&m);
}

template <class Keep>
void cutCrownHoles(meshkernel::Mesh& m, int n, float radius, Keep keep) {
    std::vector<int> crown;
    for (int v = 0; v < int(m.vertices.size()); ++v)
        if (m.vertices[std::size_t(v)][1] < -2.0f && keep(m.vertices[std::size_t(v)])) crown.push_back(v);
    std::vector<meshkernel::point> centres;
    for (int k = 0; k < n && !crown.empty(); ++k)
        centres.push_back(m.vertices[std::size_t(crown[std::size_t(k) * crown.size() / std::size_t(n)])]);
    eraseFacesWhere(m, [&](const meshkernel::Mesh::Face& f) {
        for (const meshkernel::point& c : centres)
            for (int i = 0; i < 3; ++i)
                if (meshkernel::dist2(m.vertices[std::size_t(f[i])], c) < radius * radius) return true;
        return false;
    });
}

inline void addFragments(meshkernel::Mesh& m, int n) {
    for (int k = 0; k < n; ++k)
        healing::addFragment(m, meshkernel::point(-30.0f + 2.0f * float(k), -20.0f, 5.0f), 0.3f);
}

}  // namespace benchscan
