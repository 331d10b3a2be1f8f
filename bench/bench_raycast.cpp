// Rays per second against a closed solid of about 1 M triangles (TAVRO_BENCH_SMALL=1: about 2 000), with
// the two Embree casters: rtCore's nearest hit and EmbreeScene's yes-or-no test, on one thread, and the
// yes-or-no test from every thread at once as the undercut map uses it. Two ray sets: rays from above the
// solid towards random points of its bounding box (most of them hit), and rays from every vertex straight
// up (the undercut map's rays, which mostly escape). Building each caster is measured too. The peer is raw
// Embree on the same mesh and rays: a scene of one triangle geometry with each caster's flags, asked
// directly, with no wrapper between; it must give the casters' answers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/intersect.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "MeshKernel/rt/rtCore.h"
#include "bench_embree.h"
#include "bench_load.h"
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

// Raw Embree: the mesh copied into a committed scene, and the bare queries.
class RawScene {
public:
    RawScene(const meshkernel::Mesh& m, RTCSceneFlags flags) : raw_(m, nullptr, flags) {}

    // The nearest hit's face, or ~0u; t receives its distance.
    unsigned nearest(const Ray& r, float tNear, float tFar, float& t) const {
        RTCRayHit h{};
        setRay(h.ray, r, tNear, tFar);
        h.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        rtcIntersect1(raw_.scene(), &context, &h);
        t = h.ray.tfar;
        return h.hit.geomID == RTC_INVALID_GEOMETRY_ID ? ~0u : h.hit.primID;
    }
    bool occluded(const Ray& r, float tNear, float tFar) const {
        RTCRay ray{};
        setRay(ray, r, tNear, tFar);
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        rtcOccluded1(raw_.scene(), &context, &ray);
        return ray.tfar < 0.0f;  // Embree marks a blocked ray with tfar = -inf
    }

private:
    static void setRay(RTCRay& ray, const Ray& r, float tNear, float tFar) {
        ray.org_x = r.o[0], ray.org_y = r.o[1], ray.org_z = r.o[2];
        ray.dir_x = r.d[0], ray.dir_y = r.d[1], ray.dir_z = r.d[2];
        ray.tnear = tNear;
        ray.tfar = tFar;
        ray.mask = ~0u;
    }

    benchdata::RawEmbree raw_;
};

// Whether the ray meets the mesh's face f at t.
bool meets(const Ray& r, unsigned f, float t) {
    const meshkernel::Mesh& m = data().mesh;
    if (f >= m.faces.size()) return false;
    const meshkernel::Mesh::Face& face = m.faces[f];
    double tf, u, v;
    return meshkernel::rayTriangleIntersect(r.o, r.d, m.vertices[face[0]], m.vertices[face[1]],
                                            m.vertices[face[2]], tf, u, v) &&
           std::abs(tf - double(t)) <= 1e-4 * (1.0 + std::abs(tf));
}

// What the casters answer for a ray set, computed once for the peer's check: rtCore's face and distance
// of the nearest hit, and EmbreeScene's yes or no.
struct Answers {
    std::vector<unsigned> face;
    std::vector<float> t;
    std::vector<char> hits;
};

const Answers& casterAnswers(const benchmark::State& state) {
    static std::unique_ptr<Answers> answers[2];
    std::unique_ptr<Answers>& a = answers[state.range(0) ? 1 : 0];
    if (a) return *a;
    a = std::make_unique<Answers>();
    const std::vector<Ray>& rays = raysFor(state);
    meshkernel::rtCore rt(&data().mesh);
    const meshkernel::EmbreeScene scene(&data().mesh);
    for (const Ray& r : rays) {
        rt.intersect(&r.o[0], &r.d[0], 1e-6f, 1e30f, false);
        a->face.push_back(rt.hitFaceId());
        a->t.push_back(rt.hitDistance());
        a->hits.push_back(scene.hits(r.o, r.d, 1e-6f, 1e30f));
    }
    return *a;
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

// Nearest hit, both sides of the triangles. (The undercut model's visibility step culls back faces, which
// takes a filter on every candidate hit: raw Embree has no such query to compare with.)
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

// Argument: the scene flags of rtCore (1, robust) or EmbreeScene (0, none).
void BM_RawEmbreeBuild(benchmark::State& state) {
    const meshkernel::Mesh& m = data().mesh;
    for (auto _ : state) {
        RawScene raw(m, state.range(0) ? RTC_SCENE_FLAG_ROBUST : RTC_SCENE_FLAG_NONE);
        benchmark::DoNotOptimize(&raw);
    }
    state.counters["triangles"] = double(m.faces.size());
}

// The peer of BM_RtCoreNearest: the same rays on a robust scene. Ends of the range and faces seen from
// behind are Embree's affair here, which on these rays makes no difference.
void BM_RawEmbreeNearest(benchmark::State& state) {
    const std::vector<Ray>& rays = raysFor(state);
    const RawScene raw(data().mesh, RTC_SCENE_FLAG_ROBUST);
    const long n = long(rays.size());
    std::vector<unsigned> face(rays.size());
    std::vector<float> t(rays.size());
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (long i = 0; i < n; ++i)
            hits += (face[i] = raw.nearest(rays[i], 1e-6f, 1e30f, t[i])) != ~0u;
        benchmark::DoNotOptimize(hits);
    }
    // A ray through an edge or a corner meets several faces at the same t; either may be reported.
    const Answers& ours = casterAnswers(state);
    long differ = 0;
    for (long i = 0; i < n; ++i) {
        const bool hit = face[i] != ~0u;
        differ += hit != (ours.face[i] != ~0u) || (hit && t[i] != ours.t[i]) ||
                  (hit && face[i] != ours.face[i] && !meets(rays[i], ours.face[i], t[i]));
    }
    state.counters["differ"] = double(differ);
    if (differ) state.SkipWithError("rtCore's nearest hits differ");
    setCounters(state, n, hits);
}

// The peer of BM_EmbreeSceneHits and, over every thread, of BM_EmbreeSceneHitsParallel.
void rawOccluded(benchmark::State& state, bool parallel) {
    const std::vector<Ray>& rays = raysFor(state);
    const RawScene raw(data().mesh, RTC_SCENE_FLAG_NONE);
    const long n = long(rays.size());
    std::vector<char> blocked(rays.size());
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
#pragma omp parallel for schedule(static) reduction(+ : hits) if (parallel)
        for (long i = 0; i < n; ++i)
            hits += (blocked[i] = raw.occluded(rays[i], 1e-6f, 1e30f));
        benchmark::DoNotOptimize(hits);
    }
    const Answers& ours = casterAnswers(state);
    long differ = 0;
    for (long i = 0; i < n; ++i)
        differ += blocked[i] != ours.hits[i];
    state.counters["differ"] = double(differ);
    if (differ) state.SkipWithError("EmbreeScene's answers differ");
    setCounters(state, n, hits);
}

void BM_RawEmbreeOccluded(benchmark::State& state) {
    rawOccluded(state, false);
}

void BM_RawEmbreeOccludedParallel(benchmark::State& state) {
    rawOccluded(state, true);
}

// Argument 0: aimed rays; 1: upward rays from the vertices.
BENCHMARK(BM_RtCoreBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeSceneBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RtCoreNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeSceneHits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmbreeSceneHitsParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawEmbreeBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawEmbreeNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawEmbreeOccluded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawEmbreeOccludedParallel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
