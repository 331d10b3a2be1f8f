// The face-mask supports on the synthetic face of the tests (synthetic, not clinical), with the catalogue's
// front and chin templates set on the brow and the chin as the editor sets them: each stage of the job
// (offset face, front support, chin support, face support) and the whole job, at 1, 2, 4, 8 and all
// threads, every count checked to give the same meshes (hashes) as one thread. Beside them, the front
// outer face's five umbrella passes (lmsmooth, step 1.0) and Open3D's FilterSmoothSimple (5) on the same
// faces (the job's passes on a team sized to the face): faces per second.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <open3d/geometry/TriangleMesh.h>

#include <cstdint>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/rt/rtCore.h"
#include "bench_meshes.h"
#include "builders/workers/facemasksupports.h"
#include "catalogue/facemaskmodels.h"
#include "synthetic_face.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

// The template's frame (origin, X, Z) onto the spot in front of the landmark, Z looking out of the face.
MeshPtr placed(Mesh* m, const point& at) {
    meshkernel::apply_xform(m,
                            meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), at,
                                                          point(1, 0, 0), point(0, 1, 0)),
                            true, true);
    return MeshPtr(m);
}

struct Inputs {
    MeshPtr face, bar, frontShape, frontSupport, chinShape, chinSupport, chinHolder;
    std::unique_ptr<meshkernel::KDtree> faceTree;
    Inputs() {
        const int around = int(benchdata::size(512, 96)), rings = int(benchdata::size(640, 120));
        face.reset(syntheticface::faceMesh(around, rings));
        faceTree = std::make_unique<meshkernel::KDtree>(face->vertices);
        const point brow = syntheticface::browPoint() + point(0, 8, 0);
        const point chin = syntheticface::chinPoint() + point(0, 8, 0);
        frontShape = placed(faceMaskFrontShapeMesh(), brow);
        frontSupport = placed(faceMaskFrontSupportMesh(), brow);
        chinShape = placed(faceMaskChinShapeMesh(), chin);
        chinSupport = placed(faceMaskChinSupportMesh(), chin);
        chinHolder = placed(faceMaskChinHolderMesh(), chin);
        const float b[6] = {-4, chin[1], chin[2], 4, brow[1] + 10, brow[2]};
        bar.reset(meshkernel::MeshGenerator().box(b));
    }
    std::unique_ptr<WorkerFaceMask> record() const {
        auto r = std::make_unique<WorkerFaceMask>();
        const auto copy = [](const MeshPtr& m) { return std::make_unique<Mesh>(*m); };
        r->face = copy(face);
        r->faceTree = std::make_unique<meshkernel::KDtree>(r->face->vertices);
        r->bar = copy(bar);
        r->frontShape = copy(frontShape);
        r->frontSupport = copy(frontSupport);
        r->chinShape = copy(chinShape);
        r->chinSupport = copy(chinSupport);
        r->chinHolder = copy(chinHolder);
        return r;
    }
};

const Inputs& inputs() {
    static Inputs in;
    return in;
}

std::uint64_t hashOf(const Mesh* m) {
    if (!m) return 0;
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(m->vertices.size());
    mix(m->faces.size());
    for (const point& p : m->vertices)
        for (int k = 0; k < 3; ++k)
            mix(std::uint64_t(std::llround(double(p[k]) * 1e4)));
    for (const Mesh::Face& f : m->faces)
        for (int k = 0; k < 3; ++k)
            mix(std::uint64_t(f[k]));
    return h;
}

enum Stage { kOffsetFace, kFront, kChin, kFaceSupport, kWhole };

// One stage's output hash at the given thread count.
std::uint64_t runStage(int stage, int threads) {
    const Inputs& in = inputs();
    omp_set_num_threads(threads);
    static MeshPtr offsetFace;
    static std::unique_ptr<meshkernel::rtCore> rays;
    if (!offsetFace) {
        offsetFace = makeOffsetFace(in.face.get(), 0.5f);
        rays = std::make_unique<meshkernel::rtCore>(offsetFace.get());
    }
    int missed = 0;
    QStringList notes;
    switch (stage) {
        case kOffsetFace:
            return hashOf(makeOffsetFace(in.face.get(), 0.5f).get());
        case kFront:
            return hashOf(buildSupports(true, in.frontShape.get(), in.frontSupport.get(), 4.5f,
                                        offsetFace.get(), rays.get(), nullptr, missed, notes)
                              .get());
        case kChin:
            return hashOf(buildSupports(false, in.chinShape.get(), in.chinSupport.get(), 4.5f,
                                        offsetFace.get(), rays.get(), in.chinHolder.get(), missed, notes)
                              .get());
        case kFaceSupport:
            return hashOf(
                buildFaceSupport(in.face.get(), in.faceTree.get(), in.bar.get(), nullptr, nullptr, notes)
                    .get());
        default: {
            std::unique_ptr<WorkerFaceMask> r = in.record();
            workerFaceMaskSupports(r.get());
            return hashOf(r->frontResult.get()) ^ (hashOf(r->chinResult.get()) << 1) ^
                   (hashOf(r->faceSupport.get()) << 2);
        }
    }
}

void BM_FaceMaskStage(benchmark::State& state) {
    const int stage = int(state.range(0)), threads = int(state.range(1));
    const int before = omp_get_max_threads();
    const std::uint64_t reference = runStage(stage, 1);
    if (reference == 0) state.SkipWithError("the stage built nothing");
    std::uint64_t h = 0;
    for (auto _ : state)
        h = runStage(stage, threads);
    omp_set_num_threads(before);
    if (h != reference) state.SkipWithError("another result than one thread gives");
    state.counters["face_triangles"] = double(inputs().face->faces.size());
}

void stagesAndThreads(benchmark::internal::Benchmark* b) {
    for (int stage : {kOffsetFace, kFront, kChin, kFaceSupport, kWhole})
        for (int t : benchdata::threadCounts())
            b->Args({stage, t});
}

// The front plate's outer face as the builder smooths it: the front template laid on the offset face and
// moved out by the thickness.
const Mesh& outerFace() {
    static MeshPtr outer = [] {
        const Inputs& in = inputs();
        MeshPtr offsetFace = makeOffsetFace(in.face.get(), 0.5f);
        meshkernel::rtCore rays(offsetFace.get());
        int missed = 0;
        MeshPtr m = innerFace(in.frontShape.get(), &rays, missed);
        for (point& v : m->vertices)
            v = v + 4.5f * point(0, 1, 0);
        return m;
    }();
    return *outer;
}

void BM_UmbrellaPasses(benchmark::State& state) {
    const Mesh& outer = outerFace();
    for (auto _ : state) {
        state.PauseTiming();
        Mesh m(outer);
        state.ResumeTiming();
        smoothFrontOuterFace(m);
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(outer.faces.size()));
}

void BM_UmbrellaPassesOpen3D(benchmark::State& state) {
    const Mesh& outer = outerFace();
    open3d::geometry::TriangleMesh o3d;
    for (const point& p : outer.vertices)
        o3d.vertices_.emplace_back(p[0], p[1], p[2]);
    for (const Mesh::Face& f : outer.faces)
        o3d.triangles_.emplace_back(f[0], f[1], f[2]);
    for (auto _ : state) {
        auto smoothed = o3d.FilterSmoothSimple(5);
        benchmark::DoNotOptimize(smoothed->vertices_.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(outer.faces.size()));
}

BENCHMARK(BM_FaceMaskStage)->Apply(stagesAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UmbrellaPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UmbrellaPassesOpen3D)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
