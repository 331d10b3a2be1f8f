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
//   road      the identification's wait on the window road's upper arch (bench_road_arch.h: resolution 24
//             with its palate, in the standard frame) with the same bodies added, all threads, scan body
//             (arg 0) and TAD head (arg 1). RoadTads: the whole wait, the GUI thread's caches (KD-tree,
//             normals, neighbours) built on a fresh element and workerTads. RoadTadStages: each stage
//             on its own fresh element, the calls the worker makes: s_prepare (those caches), s_normal
//             (nearest vertex and averaged normal at the pick), s_patch (subMesh), s_fit (each template
//             made and fitted from its start pose: the scan body's two, s_fit_psm the second) and s_place
//             (the TAD model carried by the kept pose). Milliseconds. Aim: the whole wait under 2 s. The
//             small run: the TAD head's whole wait only.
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
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"
#include "bench_road_arch.h"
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

struct RoadTadData {
    std::vector<PlacedTad> tads;
    Mesh arch;  // the road's arch with the bodies
};

// Made once per body and kept to the process's end, as tadData.
RoadTadData* roadTadData(int which) {
    static RoadTadData* data[2] = {nullptr, nullptr};
    if (data[which]) return data[which];
    const benchroad::RoadArch& road = benchroad::roadArch(true);
    if (!road.standard) return nullptr;
    auto d = std::make_unique<RoadTadData>();
    d->tads = synthetic::palateTads(which == 0 ? TadBody::ScanBody : TadBody::TadHead);
    d->arch = *road.standard;
    synthetic::addTads(d->arch, d->tads);
    data[which] = d.release();
    return data[which];
}

std::unique_ptr<Object3D> roadTadElement(const RoadTadData& d) {
    return std::make_unique<Object3D>(new Mesh(d.arch), "upperArch", QString(), 1, 1, 1, true);
}

// What the TADs step builds on the GUI thread before the launch.
void prepareTadArch(Object3D& arch) {
    arch.getKDtree();
    arch.mesh->need_normals();
    arch.mesh->need_vertex_neighbors();
}

void BM_RoadTads(benchmark::State& state) {
    RoadTadData* d = roadTadData(int(state.range(0)));
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    bool identified = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Object3D> arch = roadTadElement(*d);
        WorkerTads record;
        record.kind = state.range(0) == 0 ? 1 : 2;
        record.pickPoint = d->tads[0].pick;
        record.model = arch.get();
        record.psmState = -1;
        state.ResumeTiming();
        prepareTadArch(*arch);
        workerTads(&record);
        identified = identified && record.result;
    }
    if (!identified) state.SkipWithError("the TAD was not identified");
    state.counters["arch_faces"] = double(d->arch.faces.size());
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// One template made and fitted from its start pose at the pick, as the worker fits each; the error.
float timedFit(Mesh* (*make)(point&, point&), Mesh* patch, const point& pick, const point& normal,
               bool flipped, xform& best) {
    point ref, refNormal;
    std::unique_ptr<Mesh> shape(make(ref, refNormal));
    xform start = templateStartPose(pick, normal, ref, refNormal);
    float error = 100.0f;
    fitTemplate(best, patch, shape.get(), start, error, flipped);
    return error;
}

void BM_RoadTadStages(benchmark::State& state) {
    RoadTadData* d = roadTadData(int(state.range(0)));
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    const bool scanBody = state.range(0) == 0;
    std::map<std::string, double> times;
    float error = 100.0f;
    std::size_t patchFaces = 0;
    for (auto _ : state) {
        std::unique_ptr<Object3D> arch = roadTadElement(*d);
        const point pick = d->tads[0].pick;
        auto t = std::chrono::steady_clock::now();
        prepareTadArch(*arch);
        times["s_prepare"] = msSince(t);
        t = std::chrono::steady_clock::now();
        const int nearest = arch->getNearestVertex(pick, 0.0f);
        if (nearest < 0) return state.SkipWithError("no vertex near the pick");
        point normal = arch->mesh->normals[std::size_t(nearest)];
        point averaged = normal;
        if (arch->getAverageNormal(pick, averaged, 0.5f) && meshkernel::len2(averaged) > 0)
            normal = meshkernel::normalized(averaged);
        times["s_normal"] = msSince(t);
        t = std::chrono::steady_clock::now();
        std::unique_ptr<Mesh> patch = subMesh(arch->mesh, pick, nearest);
        times["s_patch"] = msSince(t);
        patchFaces = patch->faces.size();
        xform kept;
        t = std::chrono::steady_clock::now();
        if (scanBody) {
            xform psmPose;
            error = timedFit(scanBodyTemplateMesh, patch.get(), pick, normal, true, kept);
            const auto psm = std::chrono::steady_clock::now();
            error =
                std::min(error, timedFit(scanBodyTemplateMeshPsm, patch.get(), pick, normal, true, psmPose));
            times["s_fit_psm"] = msSince(psm);
        } else {
            error = timedFit(tadHeadTemplateMesh, patch.get(), pick, normal, false, kept);
        }
        times["s_fit"] = msSince(t);
        t = std::chrono::steady_clock::now();
        std::unique_ptr<Mesh> placed(tadScrewMesh());
        meshkernel::apply_xform(placed.get(), kept, true, true);
        times["s_place"] = msSince(t);
    }
    if (!tadFitAccepted(error)) state.SkipWithError("no fit was accepted");
    for (const auto& [name, ms] : times)
        state.counters[name] = ms;
    state.counters["fit_error_mm"] = error;
    state.counters["patch_faces"] = double(patchFaces);
    state.counters["arch_faces"] = double(d->arch.faces.size());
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
// The road's fits take seconds: the small run keeps only the TAD head's whole wait.
void roadBodies(benchmark::internal::Benchmark* b) {
    if (benchdata::size(1, 0) == 1) b->Arg(0);
    b->Arg(1);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(int(benchdata::size(3, 1)));
}
BENCHMARK(BM_RoadTads)->Apply(roadBodies);
BENCHMARK(BM_SubMesh)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IcpRun)->Apply(threadsAndBodies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dIcpRun)->Apply(threadsAndBodies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchdata::size(1, 0) == 1)
        benchmark::RegisterBenchmark("BM_RoadTadStages", BM_RoadTadStages)->Apply(roadBodies);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
