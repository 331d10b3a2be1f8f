// ICP registration of two scans of one wavy 100 x 100 surface (about 200 k vertices each, sampled on
// different grids), mesh 2 starting 5 degrees tilted about the centre and 2 units shifted from its true
// place (the identity). Each iteration is one full registerICP from that start with prepared meshes
// and trees. Counters: rms_mm, the registration's final RMS point-to-plane distance; pose_err_mm, the
// RMS distance of mesh 2's vertices from their true places; both from the last iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/icp.h"
#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"

namespace {

using meshkernel::dpoint;
using meshkernel::KDtree;
using meshkernel::Mesh;
using meshkernel::xform;

struct Scans {
    Mesh mesh1, mesh2;
    std::unique_ptr<KDtree> kd1, kd2;
    xform start;
};

Scans& scans() {
    static Scans s;
    if (s.kd1) return s;
    const long n = benchdata::size(200000, 2000);
    s.mesh1 = benchdata::wavySurface(n);
    s.mesh2 = benchdata::wavySurface(long(double(n) * 0.98));
    s.kd1 = std::make_unique<KDtree>(s.mesh1.vertices);
    s.kd2 = std::make_unique<KDtree>(s.mesh2.vertices);
    // The derived data a registration asks for, so that the timing covers the registration alone.
    for (Mesh* m : {&s.mesh1, &s.mesh2}) {
        m->need_normals();
        m->need_vertex_neighbors();
        m->need_vertex_faces();
        m->need_bounding_box();
    }
    const double tilt = 5.0 * M_PI / 180.0;
    const xform turn = meshkernel::rotation_from_to(
        dpoint(0, 0, 1), dpoint(std::sin(tilt) * 0.6, std::sin(tilt) * 0.8, std::cos(tilt)), 1e-9);
    const dpoint shift = dpoint(1.2, -1.2, 1.0) * (2.0 / std::sqrt(1.2 * 1.2 * 2 + 1.0));
    s.start = xform::trans(50 + shift[0], 50 + shift[1], shift[2]) * turn * xform::trans(-50, -50, 0);
    return s;
}

void BM_RegisterICP(benchmark::State& state) {
    meshkernel::enable_messages(false);
    Scans& s = scans();
    Mesh &mesh1 = s.mesh1, &mesh2 = s.mesh2;
    xform xf2;
    float err = -1.0f;
    for (auto _ : state) {
        xf2 = s.start;
        std::vector<float> weights1, weights2;
        err = meshkernel::registerICP(&mesh1, &mesh2, xform(), xf2, s.kd1.get(), s.kd2.get(), weights1,
                                      weights2, 0.0f, 0, false, false);
        benchmark::DoNotOptimize(err);
    }
    double squares = 0.0;
    for (const meshkernel::point& v : mesh2.vertices)
        squares += meshkernel::dist2(xf2 * v, v);
    state.counters["rms_mm"] = err;
    state.counters["pose_err_mm"] = std::sqrt(squares / double(mesh2.vertices.size()));
    state.counters["vertices"] = double(mesh1.vertices.size());
    if (err < 0.0f) state.SkipWithError("registration failed");
}

BENCHMARK(BM_RegisterICP)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
