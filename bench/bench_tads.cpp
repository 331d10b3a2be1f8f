// The TAD identification on the synthetic upper arch of the tests with roughened catalogue scan bodies and
// TAD heads at known poses (tests/support/synthetic_tads.h; synthetic, not clinical):
//
//   worker    workerTads from the pick on the anterior right TAD, as the TADs step launches it (arch
//             KD-tree, normals and neighbours built beforehand): the scan body with both templates tried
//             (arg 0) and the TAD head (arg 1), at 1 .. all OpenMP threads. Counter: pose_mm, the placed
//             TAD's axis ends from the true ones (the larger).
//   patch     subMesh around the same pick at 1 .. all threads. Counter: the patch's faces.
//   icp run   one ICP run of our registration (alignMeshesICP, as fitTemplate runs it) of the template onto
//             the patch from the start pose at the pick, beside Open3D's point-to-plane RegistrationICP on
//             the same patch (its vertices and normals) from the same start, max correspondence distance 5
//             as ours. Counter: rms_mm, the RMS point-to-plane distance of the template's vertices that
//             find a patch vertex within 0.5 mm, measured alike for both. Aim: ours per run within 1.5x of
//             Open3D, RMS not worse.
//
// Sizes: the 500 k-triangle arch (resolution 245); resolution 24 with TAVRO_BENCH_SMALL=1. The unions are
// cached in the build folder. Open3D stays in this program: it carries its own copies of libraries the
// application uses.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <open3d/geometry/PointCloud.h>
#include <open3d/pipelines/registration/Registration.h>
#include <open3d/pipelines/registration/TransformationEstimation.h>
#include <open3d/utility/Logging.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"
#include "builders/workers/tadidentification.h"
#include "catalogue/tadmodels.h"
#include "synthetic_tads.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using synthetic::PlacedTad;
using synthetic::TadBody;
namespace reg = open3d::pipelines::registration;

const int kAllThreads = omp_get_max_threads();

struct TadData {
    std::vector<PlacedTad> tads;
    std::unique_ptr<Object3D> arch;
    std::unique_ptr<Mesh> patch;  // around the first TAD's pick, with normals
    std::unique_ptr<meshkernel::KDtree> patchTree;
    std::unique_ptr<Mesh> shape;  // the template
    xform start;
    open3d::geometry::PointCloud source, target;
};

// Made once and kept to the process's end: freeing the scene element and Open3D's clouds among the
// static destructors crashes the exit.
TadData* tadData(int which) {
    static TadData* data[2] = {nullptr, nullptr};
    if (data[which]) return data[which];
    meshkernel::enable_messages(false);
    auto d = std::make_unique<TadData>();
    const TadBody body = which == 0 ? TadBody::ScanBody : TadBody::TadHead;
    d->tads = synthetic::palateTads(body);
    std::unique_ptr<Mesh> mesh = synthetic::tadArch(d->tads, int(benchdata::size(245, 24)), TAVRO_TEST_CACHE);
    if (!mesh) return nullptr;
    d->arch = std::make_unique<Object3D>(mesh.release(), "upperArch", QString(), 1, 1, 1, true);
    d->arch->getKDtree();
    d->arch->mesh->need_normals();
    d->arch->mesh->need_vertex_neighbors();
    const point pick = d->tads[0].pick;
    const int seed = d->arch->getNearestVertex(pick, 0.0f);
    point normal = d->arch->mesh->normals[std::size_t(seed)];
    if (d->arch->getAverageNormal(pick, normal, 0.5f)) normal = meshkernel::normalized(normal);
    d->patch = subMesh(d->arch->mesh, pick, seed);
    d->patch->need_normals();
    d->patchTree = std::make_unique<meshkernel::KDtree>(d->patch->vertices);
    point ref, refNormal;
    d->shape = synthetic::tadTemplate(body, ref, refNormal);
    d->start = templateStartPose(pick, normal, ref, refNormal);
    for (const point& v : d->shape->vertices)
        d->source.points_.emplace_back(v[0], v[1], v[2]);
    for (std::size_t i = 0; i < d->patch->vertices.size(); ++i) {
        const point& v = d->patch->vertices[i];
        const point& n = d->patch->normals[i];
        d->target.points_.emplace_back(v[0], v[1], v[2]);
        d->target.normals_.emplace_back(n[0], n[1], n[2]);
    }
    data[which] = d.release();
    return data[which];
}

// The RMS point-to-plane distance of the posed template's vertices with a patch vertex within 0.5 mm.
double planeRms(const TadData& d, const xform& pose) {
    double sum = 0;
    long n = 0;
    for (const point& v : d.shape->vertices) {
        const point p = pose * v;
        const int k = d.patchTree->nearest_index(&p[0], 0.25f);
        if (k < 0) continue;
        const double e =
            meshkernel::dot(p - d.patch->vertices[std::size_t(k)], d.patch->normals[std::size_t(k)]);
        sum += e * e;
        ++n;
    }
    return n ? std::sqrt(sum / double(n)) : 1e9;
}

void BM_WorkerTads(benchmark::State& state) {
    TadData* d = tadData(int(state.range(1)));
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    WorkerTads record;
    for (auto _ : state) {
        record.kind = state.range(1) == 0 ? 1 : 2;
        record.pickPoint = d->tads[0].pick;
        record.model = d->arch.get();
        record.psmState = -1;
        workerTads(&record);
        benchmark::DoNotOptimize(record.result.get());
    }
    omp_set_num_threads(kAllThreads);
    if (!record.result) return state.SkipWithError("the TAD was not identified");
    std::unique_ptr<Mesh> model(tadScrewMesh());
    const point o = model->getFrameOrigin(), y = model->getFrameAxisY();
    const Mesh& placed = *record.result;
    const float head = meshkernel::dist(placed.getFrameOrigin(), d->tads[0].pose * o);
    const float tip = meshkernel::dist(placed.getFrameOrigin() + 11.0f * placed.getFrameAxisY(),
                                       d->tads[0].pose * (o + 11.0f * y));
    state.counters["pose_mm"] = std::max(head, tip);
    state.counters["threads"] = double(state.range(0));
}

void BM_SubMesh(benchmark::State& state) {
    TadData* d = tadData(0);
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    const point pick = d->tads[0].pick;
    const int seed = d->arch->getNearestVertex(pick, 0.0f);
    std::size_t faces = 0;
    for (auto _ : state) {
        std::unique_ptr<Mesh> patch = subMesh(d->arch->mesh, pick, seed);
        faces = patch->faces.size();
        benchmark::DoNotOptimize(patch.get());
    }
    omp_set_num_threads(kAllThreads);
    state.counters["faces"] = double(faces);
    state.counters["arch_faces"] = double(d->arch->mesh->faces.size());
}

void BM_IcpRun(benchmark::State& state) {
    TadData* d = tadData(int(state.range(1)));
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    xform pose;
    bool ok = true;
    for (auto _ : state) {
        // Fresh copies each time: the registration adds its caches to both meshes.
        state.PauseTiming();
        Mesh fixed(*d->patch), moving(*d->shape);
        pose = d->start;
        state.ResumeTiming();
        float distance = 0;
        ok = meshkernel::alignMeshesICP(&fixed, &moving, xform(), pose, distance, false, false, 0, false) &&
             ok;
    }
    omp_set_num_threads(kAllThreads);
    if (!ok) return state.SkipWithError("a run failed");
    state.counters["rms_mm"] = planeRms(*d, pose);
    state.counters["start_rms_mm"] = planeRms(*d, d->start);
}

void BM_Open3dIcpRun(benchmark::State& state) {
    TadData* d = tadData(int(state.range(1)));
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    open3d::utility::SetVerbosityLevel(open3d::utility::VerbosityLevel::Error);
    omp_set_num_threads(int(state.range(0)));
    Eigen::Matrix4d start;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            start(r, c) = d->start(r, c);
    Eigen::Matrix4d found = start;
    for (auto _ : state) {
        const reg::RegistrationResult result = reg::RegistrationICP(
            d->source, d->target, 5.0, start, reg::TransformationEstimationPointToPlane());
        found = result.transformation_;
        benchmark::DoNotOptimize(found.data());
    }
    omp_set_num_threads(kAllThreads);
    xform pose;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pose(r, c) = found(r, c);
    state.counters["rms_mm"] = planeRms(*d, pose);
}

// The shared thread counts: 1, 2, 4, 8 and all; only 1 and all in the small smoke run.
void threadCounts(benchmark::internal::Benchmark* b) {
    for (int t : benchdata::threadCounts())
        b->Arg(t);
}

void threadsAndBodies(benchmark::internal::Benchmark* b) {
    for (int body : {0, 1})
        for (int t : benchdata::threadCounts())
            b->Args({t, body});
}

BENCHMARK(BM_WorkerTads)
    ->Apply(threadsAndBodies)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_SubMesh)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IcpRun)->Apply(threadsAndBodies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dIcpRun)->Apply(threadsAndBodies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
