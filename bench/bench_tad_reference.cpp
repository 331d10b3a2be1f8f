// The registration of the TADs step's additional reference model and its alignment error, on two wavy
// surfaces like scanned arches (bench_meshes.h), about 250 k triangles each, the second sampled on its own
// grid with 0.02 mm of scan noise and standing where a three-point alignment leaves it: turned by 1.5
// degrees and moved by 0.7 mm.
//
//   registration   workerAdditionalRefAlign, as the step launches it (maps and trees built beforehand): the
//                  ten ICP runs with the error measured before and after, at all threads. Counter: rms_mm,
//                  the alignment error after (distanceRMS).
//   icp run        one of those runs (alignMeshesICP from the start, as the job calls it), for the cost per
//   run. open3d icp     Open3D's point-to-plane RegistrationICP of the second surface's vertices onto the
//   first's
//                  vertices and normals from the same start, max correspondence distance 5 as ours, at all
//                  threads. Counter: rms_mm, measured by distanceRMS as ours. Aim: ours within 1.5x, RMS not
//                  worse.
//   distance rms   distanceRMS of the second surface against the first at 1 .. all OpenMP threads. Aim: all
//                  threads at most 0.25x one thread.
//
// Sizes: 125 k vertices a surface; 5 k with TAVRO_BENCH_SMALL=1. Open3D stays in this program: it carries
// its own copies of libraries the application uses.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <open3d/geometry/PointCloud.h>
#include <open3d/pipelines/registration/Registration.h>
#include <open3d/pipelines/registration/TransformationEstimation.h>
#include <open3d/utility/Logging.h>

#include <QString>
#include <cmath>
#include <memory>
#include <random>

#include "3DObjects/Object3D.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "builders/workers/additionalreference.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
namespace reg = open3d::pipelines::registration;

const int kAllThreads = omp_get_max_threads();

struct ReferenceData {
    std::unique_ptr<Object3D> arch, model;
    open3d::geometry::PointCloud source, target;
};

// The pose a three-point alignment leaves: a small turn about the surface's middle and a shift.
xform residualPose() {
    const double a = 1.5 * M_PI / 180.0;
    xform turn;
    turn(0, 0) = std::cos(a), turn(0, 1) = -std::sin(a), turn(1, 0) = std::sin(a), turn(1, 1) = std::cos(a);
    return xform::trans(50.5, 49.6, 0.3) * turn * xform::trans(-50.0, -50.0, 0.0);
}

// Made once and kept to the process's end: freeing scene elements and Open3D's clouds among the static
// destructors crashes the exit.
ReferenceData* referenceData() {
    static ReferenceData* data = nullptr;
    if (data) return data;
    meshkernel::enable_messages(false);
    const long n = benchdata::size(125000, 5000);
    auto d = std::make_unique<ReferenceData>();
    auto arch = std::make_unique<Mesh>(benchdata::wavySurface(n));
    auto model = std::make_unique<Mesh>(benchdata::wavySurface(n + n / 50));
    const xform pose = residualPose();
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> rough(-0.02f, 0.02f);
    for (point& v : model->vertices) {
        v[2] += rough(noise);
        v = pose * v;
    }
    d->arch = std::make_unique<Object3D>(arch.release(), "upperArch", QString(), 1, 1, 1, true);
    d->model = std::make_unique<Object3D>(model.release(), "upperArch_T_add", QString(), 1, 1, 1, true);
    prepareRegistrationReads(d->arch.get(), d->model.get());
    for (const point& v : d->model->mesh->vertices)
        d->source.points_.emplace_back(v[0], v[1], v[2]);
    const Mesh& a = *d->arch->mesh;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        d->target.points_.emplace_back(a.vertices[i][0], a.vertices[i][1], a.vertices[i][2]);
        d->target.normals_.emplace_back(a.normals[i][0], a.normals[i][1], a.normals[i][2]);
    }
    data = d.release();
    return data;
}

float rmsAfter(const ReferenceData& d, const xform& pose) {
    return distanceRMS(d.model->mesh, pose, d.arch->mesh, d.arch->getKDtree());
}

void BM_Registration(benchmark::State& state) {
    ReferenceData* d = referenceData();
    WorkerAdditionalRefAlign record;
    for (auto _ : state) {
        record.arch = d->arch.get();
        record.model = d->model.get();
        workerAdditionalRefAlign(&record);
        // A float handed to DoNotOptimize can come back clobbered: the record is kept instead.
        benchmark::DoNotOptimize(&record);
        benchmark::ClobberMemory();
    }
    if (!record.improved) return state.SkipWithError("the registration did not improve the alignment");
    state.counters["rms_mm"] = record.distance;
    state.counters["start_rms_mm"] = rmsAfter(*d, xform());
    state.counters["faces"] = double(d->arch->mesh->faces.size());
}

void BM_IcpRun(benchmark::State& state) {
    ReferenceData* d = referenceData();
    xform pose;
    bool ok = true;
    for (auto _ : state) {
        pose = xform();
        float distance = 0;
        ok = meshkernel::alignMeshesICP(d->arch->mesh, d->model->mesh, xform(), pose, d->arch->getKDtree(),
                                        d->model->getKDtree(), distance, false, false, 0, false) &&
             ok;
    }
    if (!ok) return state.SkipWithError("a run failed");
    state.counters["rms_mm"] = rmsAfter(*d, pose);
}

void BM_Open3dIcp(benchmark::State& state) {
    ReferenceData* d = referenceData();
    open3d::utility::SetVerbosityLevel(open3d::utility::VerbosityLevel::Error);
    Eigen::Matrix4d found = Eigen::Matrix4d::Identity();
    for (auto _ : state) {
        const reg::RegistrationResult result =
            reg::RegistrationICP(d->source, d->target, 5.0, Eigen::Matrix4d::Identity(),
                                 reg::TransformationEstimationPointToPlane());
        found = result.transformation_;
        benchmark::DoNotOptimize(found.data());
    }
    xform pose;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pose(r, c) = found(r, c);
    state.counters["rms_mm"] = rmsAfter(*d, pose);
}

void BM_DistanceRms(benchmark::State& state) {
    ReferenceData* d = referenceData();
    omp_set_num_threads(int(state.range(0)));
    float rms = 0;
    for (auto _ : state) {
        rms = rmsAfter(*d, xform());
        benchmark::DoNotOptimize(&rms);
        benchmark::ClobberMemory();
    }
    omp_set_num_threads(kAllThreads);
    if (!(rms > 0)) return state.SkipWithError("the alignment error was not measured");
    state.counters["rms_mm"] = rms;
    state.counters["threads"] = double(state.range(0));
    state.counters["vertices_per_s"] = benchmark::Counter(double(d->model->mesh->vertices.size()),
                                                          benchmark::Counter::kIsIterationInvariantRate);
}

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int t : benchdata::threadCounts())
        b->Arg(t);
}

BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_IcpRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Open3dIcp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DistanceRms)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
