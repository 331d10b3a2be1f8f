// Open3D's RaycastingScene as the peer of our ray casts: one ray per vertex of a mesh along one direction.
//
//   Open3dRays rays = open3dRays(mesh, direction, start)
//       the mesh's vertices and faces as tensors and a ray per vertex; CastRays has no near limit, so each
//       ray starts `start` along the direction, past the vertex's own faces
//   timeOpen3dCastRays(state, rays, ours, counter)
//       times a scene built, filled and cast (state.range(0) threads) per iteration, as our casts build
//       their ray scene inside the timing; counts the hits under `counter` and, when `ours` is not empty,
//       the share of rays on which a hit agrees with ours[v]
#pragma once

#include <benchmark/benchmark.h>

#include <open3d/core/Tensor.h>
#include <open3d/t/geometry/RaycastingScene.h>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MeshKernel/Mesh.h"

namespace benchdata {

struct Open3dRays {
    open3d::core::Tensor vertices, triangles, rays;
};

inline Open3dRays open3dRays(const meshkernel::Mesh& m, const meshkernel::point& d, float start) {
    const auto nv = int64_t(m.vertices.size()), nf = int64_t(m.faces.size());
    std::vector<float> v, r;
    std::vector<uint32_t> f;
    for (const meshkernel::point& p : m.vertices) {
        v.insert(v.end(), {p[0], p[1], p[2]});
        const meshkernel::point o = p + d * start;
        r.insert(r.end(), {o[0], o[1], o[2], d[0], d[1], d[2]});
    }
    for (const meshkernel::Mesh::Face& t : m.faces)
        f.insert(f.end(), {uint32_t(t[0]), uint32_t(t[1]), uint32_t(t[2])});
    Open3dRays out;
    out.vertices = open3d::core::Tensor(std::move(v), {nv, 3});
    out.rays = open3d::core::Tensor(std::move(r), {nv, 6});
    out.triangles = open3d::core::Tensor(std::move(f), {nf, 3});
    return out;
}

template <class Flags>
void timeOpen3dCastRays(benchmark::State& state, const Open3dRays& in, const Flags& ours,
                        const char* counter) {
    const int threads = int(state.range(0));
    open3d::core::Tensor hits;
    for (auto _ : state) {
        open3d::t::geometry::RaycastingScene scene(threads);
        scene.AddTriangles(in.vertices, in.triangles);
        hits = scene.CastRays(in.rays, threads)["t_hit"];
        benchmark::DoNotOptimize(hits.GetDataPtr());
    }
    const float* t = hits.GetDataPtr<float>();
    const auto n = std::size_t(hits.NumElements());
    long found = 0, agree = 0;
    for (std::size_t v = 0; v < n; ++v) {
        const bool hit = std::isfinite(t[v]);
        found += hit;
        if (v < ours.size()) agree += hit == bool(ours[v]);
    }
    state.counters[counter] = double(found);
    if (!ours.empty()) state.counters["agree"] = double(agree) / double(n);
}

}  // namespace benchdata
