// Object3D's ray and closest-point queries on a generated scan-like surface of about 1 M triangles
// (TAVRO_BENCH_SMALL=1: about 2 000), each beside its peer on the same queries, one thread on both sides:
// intersectRay beside Embree's rtcIntersect1 (rays per second; building either side's search structure is
// measured apart),
// getDistanceToSurface beside the closest point of CGAL's AABB_tree with its distance acceleration (points
// per second; CGAL's build apart). Before timing, every answer is checked against the peer: the same hits
// at the same distance, and distances never below CGAL's exact ones. The element is made without a view:
// queries need no GPU data and no display.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_cgal_distance.h"
#include "bench_embree.h"
#include "bench_meshes.h"

namespace {

using benchcgal::CgalMesh;
using benchcgal::toCgal;
using benchcgal::Tree;
using meshkernel::Mesh;
using meshkernel::point;

struct Ray {
    point o, d;
};

// Embree's triangle scene over a copy of the mesh.
struct EmbreeScene {
    benchdata::RawEmbree raw;

    explicit EmbreeScene(const Mesh& m) : raw(m) {}

    // The nearest t along the ray, infinity on a miss.
    float nearest(const Ray& r) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit hit{};
        hit.ray.org_x = r.o[0];
        hit.ray.org_y = r.o[1];
        hit.ray.org_z = r.o[2];
        hit.ray.dir_x = r.d[0];
        hit.ray.dir_y = r.d[1];
        hit.ray.dir_z = r.d[2];
        hit.ray.tnear = 0.0f;
        hit.ray.tfar = std::numeric_limits<float>::infinity();
        hit.ray.mask = ~0u;
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(raw.scene(), &context, &hit);
        return hit.hit.geomID == RTC_INVALID_GEOMETRY_ID ? std::numeric_limits<float>::infinity()
                                                         : hit.ray.tfar;
    }
};

struct Data {
    Object3D* object = nullptr;
    CgalMesh cgalMesh;
    std::vector<Ray> rays;      // from above, straight down and tilted, unit directions
    std::vector<point> points;  // within 2 mm of the surface, as brushes and distance maps ask
};

Data& data() {
    static const std::unique_ptr<Data> d = [] {
        auto d = std::make_unique<Data>();
        const long side = benchdata::size(708, 32);  // 2 (side - 1)^2 triangles
        d->object = new Object3D(new Mesh(benchdata::wavySurface(side * side)), "surface", QString(), 0.8f,
                                 0.8f, 0.8f, true);
        const Mesh& m = *d->object->mesh;
        benchcgal::copyMesh(m, d->cgalMesh);

        std::mt19937 gen(7);
        std::uniform_real_distribution<float> u(5.0f, 95.0f), tilt(-0.3f, 0.3f), offset(-1.0f, 1.0f);
        const long n = benchdata::size(100000, 2000);
        for (long i = 0; i < n; ++i) {
            point direction = i % 2 ? point(0, 0, -1) : point(tilt(gen), tilt(gen), -1);
            meshkernel::normalize(direction);
            d->rays.push_back({point(u(gen), u(gen), 30.0f), direction});
        }
        std::uniform_int_distribution<std::size_t> vertex(0, m.vertices.size() - 1);
        for (long i = 0; i < n; ++i) {
            point step(offset(gen), offset(gen), offset(gen));
            meshkernel::normalize(step);
            d->points.push_back(m.vertices[vertex(gen)] + step * (offset(gen) + 1.0f));
        }
        return d;
    }();
    return *d;
}

Tree cgalTree() {
    Tree tree;
    benchcgal::buildDistanceTree(data().cgalMesh, tree);
    return tree;
}

// Ours against the peers on every query; false, with a line saying where, when they disagree.
bool agreesWithPeers() {
    Data& d = data();
    const EmbreeScene embree(*d.object->mesh);
    long missMatches = 0, farHits = 0;
    for (const Ray& r : d.rays) {
        point hit;
        const bool ours = d.object->intersectRay(r.o, r.d, hit);
        const float theirs = embree.nearest(r);
        if (ours != std::isfinite(theirs))
            ++missMatches;
        else if (ours && std::abs(meshkernel::dist(hit, r.o) - theirs) > 1e-3f)
            ++farHits;
    }
    const Tree tree = cgalTree();
    long below = 0, farther = 0;
    double excess = 0.0;
    for (const point& p : d.points) {
        const double ours = d.object->getDistanceToSurface(p, 0.0f, false);
        const double theirs = std::sqrt(CGAL::to_double(tree.squared_distance(toCgal(p))));
        // Ours searches the faces around the nearest vertex, so it may only be a little farther.
        if (ours < theirs - 1e-4) ++below;
        if (ours > theirs + 1e-3) ++farther;
        excess += std::max(ours - theirs, 0.0);
    }
    std::printf(
        "%zu triangles; %zu rays: %ld hit or miss unlike Embree, %ld hit elsewhere; %zu points: "
        "%ld nearer than CGAL, %ld farther by over 1 um, mean excess %.2g mm\n",
        d.object->mesh->faces.size(), d.rays.size(), missMatches, farHits, d.points.size(), below, farther,
        excess / double(d.points.size()));
    // Edge-grazing rays may fall either way; a face left out of the walk would miss thousands.
    return missMatches * 1000 <= long(d.rays.size()) && farHits == 0 && below == 0 &&
           farther * 100 <= long(d.points.size());
}

void setRate(benchmark::State& state, std::size_t items) {
    state.SetItemsProcessed(state.iterations() * long(items));
    state.counters["triangles"] = double(data().object->mesh->faces.size());
}

void BM_Object3D_IntersectRay(benchmark::State& state) {
    Data& d = data();
    long hits = 0;
    for (auto _ : state)
        for (const Ray& r : d.rays) {
            point hit;
            hits += d.object->intersectRay(r.o, r.d, hit);
        }
    benchmark::DoNotOptimize(hits);
    setRate(state, d.rays.size());
}

// The face octree with the pick trees of its cells, which the element builds on the first search after a
// mesh change (the change itself, which drops it, is not timed).
void BM_Object3D_BuildPickIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        data().object->setMesh(data().object->mesh);
        state.ResumeTiming();
        benchmark::DoNotOptimize(data().object->getSpatialIndex());
    }
    state.counters["triangles"] = double(data().object->mesh->faces.size());
}

void BM_Embree_Build(benchmark::State& state) {
    for (auto _ : state) {
        EmbreeScene embree(*data().object->mesh);
        benchmark::DoNotOptimize(embree.raw.scene());
    }
    state.counters["triangles"] = double(data().object->mesh->faces.size());
}

void BM_Embree_Intersect1(benchmark::State& state) {
    Data& d = data();
    const EmbreeScene embree(*d.object->mesh);
    for (auto _ : state)
        for (const Ray& r : d.rays)
            benchmark::DoNotOptimize(embree.nearest(r));
    setRate(state, d.rays.size());
}

void BM_Object3D_DistanceToSurface(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state)
        for (const point& p : d.points)
            benchmark::DoNotOptimize(d.object->getDistanceToSurface(p, 0.0f, false));
    setRate(state, d.points.size());
}

void BM_CGAL_Build(benchmark::State& state) {
    for (auto _ : state) {
        Tree tree = cgalTree();
        benchmark::DoNotOptimize(tree);
    }
    state.counters["triangles"] = double(data().object->mesh->faces.size());
}

void BM_CGAL_ClosestPoint(benchmark::State& state) {
    Data& d = data();
    const Tree tree = cgalTree();
    for (auto _ : state)
        for (const point& p : d.points)
            benchmark::DoNotOptimize(tree.closest_point(toCgal(p)));
    setRate(state, d.points.size());
}

BENCHMARK(BM_Object3D_IntersectRay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Embree_Intersect1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Object3D_BuildPickIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Embree_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Object3D_DistanceToSurface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_ClosestPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CGAL_Build)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    // The element builds its search structures on the application pool.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!agreesWithPeers()) {
        std::fprintf(stderr, "Object3D's queries and their peers disagree\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete data().object;
    return 0;
}
