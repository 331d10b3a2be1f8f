// ICP registration of two scans of one wavy 100 x 100 surface (about 200 k vertices each, sampled on
// different grids; and a 1 M-vertex mesh 1 beside a 200 k-vertex mesh 2), mesh 2 starting 5 degrees
// tilted about the centre and 2 units shifted from its true place (the identity), against Open3D's
// point-to-plane ICP on the same points, mesh 1's normals and the same start. Each iteration is one full
// registration from that start with prepared meshes, trees and normals. Counters, from the last
// iteration: pose_err_mm, the RMS distance of mesh 2's vertices from their true places; rot_err_deg,
// the angle of the remaining turn; rms_mm, our registration's final RMS point-to-plane distance, and
// fitness, Open3D's share of points with a partner.
#include <benchmark/benchmark.h>

#include <open3d/geometry/PointCloud.h>
#include <open3d/pipelines/registration/Registration.h>
#include <open3d/pipelines/registration/TransformationEstimation.h>
#include <open3d/utility/Logging.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/icp.h"
#include "MeshKernel/kdtree.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::dpoint;
using meshkernel::KDtree;
using meshkernel::Mesh;
using meshkernel::xform;
namespace reg = open3d::pipelines::registration;

struct Scans {
    Mesh mesh1, mesh2;
    std::unique_ptr<KDtree> kd1, kd2;
    xform start;
    std::shared_ptr<open3d::geometry::PointCloud> source, target;  // mesh 2 as it lies, mesh 1 with normals
};

// Mesh 1 of about n1 vertices, mesh 2 of about 0.98 * 200 k.
Scans& scans(long n1) {
    static std::map<long, Scans> cache;
    Scans& s = cache[n1];
    if (s.kd1) return s;
    const long n2 = long(double(benchdata::size(200000, 2000)) * 0.98);
    s.mesh1 = benchdata::wavySurface(n1);
    s.mesh2 = benchdata::wavySurface(n2);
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

    s.source = std::make_shared<open3d::geometry::PointCloud>();
    s.target = std::make_shared<open3d::geometry::PointCloud>();
    for (const meshkernel::point& v : s.mesh2.vertices)
        s.source->points_.emplace_back(v[0], v[1], v[2]);
    for (std::size_t i = 0; i < s.mesh1.vertices.size(); ++i) {
        const meshkernel::point &v = s.mesh1.vertices[i], &n = s.mesh1.normals[i];
        s.target->points_.emplace_back(v[0], v[1], v[2]);
        s.target->normals_.emplace_back(n[0], n[1], n[2]);
    }
    return s;
}

// How far a pose that should be the identity is from it, over mesh 2's vertices.
void reportPose(benchmark::State& state, const Mesh& mesh2, const xform& xf) {
    double squares = 0.0;
    for (const meshkernel::point& v : mesh2.vertices)
        squares += meshkernel::dist2(xf * v, v);
    // |R - I| = 2 sqrt(2) sin(angle / 2), which keeps its precision for tiny angles.
    double off = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double d = xf(i, j) - (i == j ? 1.0 : 0.0);
            off += d * d;
        }
    state.counters["pose_err_mm"] = std::sqrt(squares / double(mesh2.vertices.size()));
    state.counters["rot_err_deg"] =
        2.0 * std::asin(std::min(1.0, std::sqrt(off) / std::sqrt(8.0))) * 180.0 / M_PI;
}

void BM_RegisterICP(benchmark::State& state) {
    meshkernel::enable_messages(false);
    Scans& s = scans(benchdata::size(state.range(0), 2000));
    xform xf2;
    float err = -1.0f;
    for (auto _ : state) {
        xf2 = s.start;
        std::vector<float> weights1, weights2;
        err = meshkernel::registerICP(&s.mesh1, &s.mesh2, xform(), xf2, s.kd1.get(), s.kd2.get(), weights1,
                                      weights2, 0.0f, 0, false, false);
        benchmark::DoNotOptimize(err);
    }
    reportPose(state, s.mesh2, xf2);
    state.counters["rms_mm"] = err;
    if (err < 0.0f) state.SkipWithError("registration failed");
}

// Open3D's pairing distance: wide enough to reach from the start (points of mesh 2 lie up to about 6
// units from their partners), which its point-to-plane steps then close in its default 30 iterations.
constexpr double kOpen3dPairDistance = 4.0;

void BM_Open3dICP(benchmark::State& state) {
    open3d::utility::SetVerbosityLevel(open3d::utility::VerbosityLevel::Error);
    Scans& s = scans(benchdata::size(state.range(0), 2000));
    Eigen::Matrix4d init;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            init(i, j) = s.start(i, j);
    reg::RegistrationResult result;
    for (auto _ : state) {
        result = reg::RegistrationICP(*s.source, *s.target, kOpen3dPairDistance, init,
                                      reg::TransformationEstimationPointToPlane());
        benchmark::DoNotOptimize(result.transformation_);
    }
    xform xf2;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            xf2(i, j) = result.transformation_(i, j);
    reportPose(state, s.mesh2, xf2);
    state.counters["fitness"] = result.fitness_;
    if (result.fitness_ < 0.9) state.SkipWithError("Open3D did not register the scans");
}

BENCHMARK(BM_RegisterICP)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dICP)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
