// Rays per second against a closed solid of about 1 M triangles (TAVRO_BENCH_SMALL=1: about 2 000), with
// the two Embree casters: rtCore's nearest hit and EmbreeScene's yes-or-no test, on one thread, and the
// yes-or-no test from every thread at once as the undercut map uses it. Two ray sets: rays from above the
// solid towards random points of its bounding box (most of them hit), and rays from every vertex straight
// up (the undercut map's rays, which mostly escape). Building each caster is measured too.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "MeshKernel/rt/rtCore.h"
#include "bench_meshes.h"

namespace {

using meshkernel::point;

struct Ray {
    point o, d;
};

struct Data {
    meshkernel::Mesh mesh;
    std::vector<Ray> aimed;   // from above towards the solid
    std::vector<Ray> upward;  // from each vertex along +z
};

const Data& data() {
    static const std::unique_ptr<Data> d = [] {
        meshkernel::enable_messages(false);
        auto d = std::make_unique<Data>();
        d->mesh = benchdata::wavySolid(benchdata::size(1'000'000, 2'000));
        std::mt19937 gen(7);
        std::uniform_real_distribution<float> u(0.0f, 100.0f), h(-10.0f, 5.0f);
        const long n = benchdata::size(1'000'000, 2'000);
        d->aimed.reserve(std::size_t(n));
        for (long i = 0; i < n; ++i) {
            const point o(u(gen), u(gen), 30.0f), target(u(gen), u(gen), h(gen));
            d->aimed.push_back({o, target - o});
        }
        d->upward.reserve(d->mesh.vertices.size());
        for (const point& v : d->mesh.vertices)
            d->upward.push_back({v, point(0.0f, 0.0f, 1.0f)});
        return d;
    }();
    return *d;
}

const std::vector<Ray>& raysFor(const benchmark::State& state) {
    return state.range(0) ? data().upward : data().aimed;
}

void setCounters(benchmark::State& state, long rays, long hits) {
    state.SetItemsProcessed(state.iterations() * rays);  // items per second = rays per second
    state.counters["hit_fraction"] = rays ? double(hits) / double(rays) : 0.0;
    state.counters["triangles"] = double(data().mesh.faces.size());
}

void BM_RtCoreBuild(benchmark::State& state) {
    const meshkernel::Mesh& m = data().mesh;
    for (auto _ : state) {
        meshkernel::rtCore rt(&m);
        benchmark::DoNotOptimize(&rt);
    }
    state.counters["triangles"] = double(m.faces.size());
}

void BM_EmbreeSceneBuild(benchmark::State& state) {
    const meshkernel::Mesh& m = data().mesh;
    for (auto _ : state) {
        meshkernel::EmbreeScene scene(&m);
        benchmark::DoNotOptimize(&scene);
    }
    state.counters["triangles"] = double(m.faces.size());
}

// Nearest hit, both sides of the triangles, as the visibility step of the undercut model casts them.
void BM_RtCoreNearest(benchmark::State& state) {
    const std::vector<Ray>& rays = raysFor(state);
    meshkernel::rtCore rt(&data().mesh);
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays)
            hits += rt.intersect(&r.o[0], &r.d[0], 1e-6f, 1e30f, false);
        benchmark::DoNotOptimize(hits);
    }
    setCounters(state, long(rays.size()), hits);
}

void BM_EmbreeSceneHits(benchmark::State& state) {
    const std::vector<Ray>& rays = raysFor(state);
    const meshkernel::EmbreeScene scene(&data().mesh);
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays)
            hits += scene.hits(r.o, r.d, 1e-6f, 1e30f);
        benchmark::DoNotOptimize(hits);
    }
    setCounters(state, long(rays.size()), hits);
}

// The undercut map's loop: one shared scene, a static OpenMP schedule over the rays.
void BM_EmbreeSceneHitsParallel(benchmark::State& state) {
    const std::vector<Ray>& rays = raysFor(state);
    const meshkernel::EmbreeScene scene(&data().mesh);
    const long n = long(rays.size());
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
#pragma omp parallel for schedule(static) reduction(+ : hits)
        for (long i = 0; i < n; ++i)
            hits += scene.hits(rays[i].o, rays[i].d, 1e-6f, 1e30f);
        benchmark::DoNotOptimize(hits);
    }
    setCounters(state, n, hits);
}

// Argument 0: aimed rays; 1: upward rays from the vertices.
BENCHMARK(BM_RtCoreBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeSceneBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RtCoreNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeSceneHits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeSceneHitsParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
