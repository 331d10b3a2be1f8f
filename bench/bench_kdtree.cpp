// KD-tree build and queries against nanoflann on the same points: 1 M random points in a 100-unit cube,
// and the vertices of a 1 M-vertex wavy surface queried near the surface, as ICP pairing and smoothing do.
// Queries run one per iteration on one thread; items_per_second is queries (or built points) per second.
#include <benchmark/benchmark.h>

#include <nanoflann.hpp>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"

namespace {

using meshkernel::KDtree;
using meshkernel::point;

// nanoflann is fastest here with 16 points per leaf (8 and 32 are slower), so it is timed at its best.
constexpr int kNanoLeaf = 16;
constexpr int kNeighbours = 6;

enum class Kind { Random, Surface };

struct Data {
    std::vector<point> pts;
    std::vector<point> queries;
    float radius;  // holds about 15 to 20 points
};

const Data& data(Kind kind) {
    static Data cache[2];
    Data& d = cache[int(kind)];
    if (!d.pts.empty()) return d;
    const long n = benchdata::size(1000000, 2000), nq = benchdata::size(100000, 1000);
    std::mt19937 gen(42);
    if (kind == Kind::Random) {
        d.pts = benchdata::randomPoints(n, 1);
        d.queries = benchdata::randomPoints(nq, 2);
        d.radius = 1.5f * 100.0f / float(std::cbrt(double(n)));
    } else {
        d.pts = benchdata::wavySurface(n).vertices;
        const float spacing = 100.0f / float(std::sqrt(double(n)));
        std::uniform_int_distribution<std::size_t> pick(0, d.pts.size() - 1);
        std::uniform_real_distribution<float> jitter(-2.0f * spacing, 2.0f * spacing), lift(-0.2f, 0.2f);
        for (long i = 0; i < nq; ++i)
            d.queries.push_back(d.pts[pick(gen)] + point(jitter(gen), jitter(gen), lift(gen)));
        d.radius = 2.5f * spacing;
    }
    return d;
}

struct NanoCloud {
    const std::vector<point>* pts;
    std::size_t kdtree_get_point_count() const { return pts->size(); }
    float kdtree_get_pt(std::uint32_t i, std::size_t dim) const { return (*pts)[i][dim]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using NanoTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, NanoCloud>, NanoCloud, 3>;

// The two engines behind one small interface; each query returns the squared distances it found, for
// the cross-check, through the same calls that are timed.
struct Ours {
    KDtree tree;
    const std::vector<point>& pts;
    std::vector<const float*> out;

    explicit Ours(const std::vector<point>& p) : tree(p), pts(p) {}
    int nearest(const point& q) { return tree.nearest_index(q.data()); }
    std::size_t knn(const point& q) {
        tree.k_nearest_points(out, kNeighbours, q.data());
        return out.size();
    }
    std::size_t radius(const point& q, float r) {
        tree.points_in_radius(out, q.data(), r);
        return out.size();
    }
    std::vector<float> found(const point& q) const {
        std::vector<float> r;
        for (const float* p : out)
            r.push_back(meshkernel::dist2(point(p), q));
        return r;
    }
};

struct Nano {
    NanoCloud cloud;
    NanoTree tree;
    const std::vector<point>& pts;
    std::uint32_t idx[kNeighbours];
    float dist[kNeighbours];
    std::size_t count = 0;
    std::vector<std::pair<std::uint32_t, float>> matches;

    explicit Nano(const std::vector<point>& p)
        : cloud{&p}, tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(kNanoLeaf)), pts(p) {}
    int nearest(const point& q) {
        std::uint32_t i = 0;
        float d = 0;
        return tree.knnSearch(q.data(), 1, &i, &d) ? int(i) : -1;
    }
    std::size_t knn(const point& q) {
        count = tree.knnSearch(q.data(), kNeighbours, idx, dist);
        matches.clear();
        for (std::size_t i = 0; i < count; ++i)
            matches.emplace_back(idx[i], dist[i]);
        return count;
    }
    std::size_t radius(const point& q, float r) {
        return tree.radiusSearch(q.data(), r * r, matches, nanoflann::SearchParams());
    }
    std::vector<float> found(const point&) const {
        std::vector<float> r;
        for (const auto& m : matches)
            r.push_back(m.second);
        return r;
    }
};

// The two trees must agree on distances (indices may differ between equally distant points).
bool agree(const Data& d, std::string& why) {
    Ours a(d.pts);
    Nano b(d.pts);
    const std::size_t checks = std::min<std::size_t>(d.queries.size(), 500);
    for (std::size_t i = 0; i < checks; ++i) {
        const point& q = d.queries[i];
        int ia = a.nearest(q), ib = b.nearest(q);
        if (ia < 0 || ib < 0 || meshkernel::dist2(d.pts[ia], q) != meshkernel::dist2(d.pts[ib], q)) {
            why = "nearest differs at query " + std::to_string(i);
            return false;
        }
        a.knn(q);
        b.knn(q);
        if (a.found(q) != b.found(q)) {
            why = "k nearest differ at query " + std::to_string(i);
            return false;
        }
        a.radius(q, d.radius);
        b.radius(q, d.radius);
        if (a.found(q) != b.found(q)) {
            why = "radius search differs at query " + std::to_string(i);
            return false;
        }
    }
    return true;
}

bool checked(benchmark::State& state, Kind kind) {
    static int verdict[2] = {0, 0};  // 0 unknown, 1 agree, -1 disagree
    static std::string why[2];
    int& v = verdict[int(kind)];
    if (!v) v = agree(data(kind), why[int(kind)]) ? 1 : -1;
    if (v < 0) state.SkipWithError(why[int(kind)].c_str());
    return v > 0;
}

template <class Engine>
void BM_Build(benchmark::State& state, Kind kind) {
    const Data& d = data(kind);
    for (auto _ : state) {
        Engine e(d.pts);
        benchmark::DoNotOptimize(&e);
    }
    state.SetItemsProcessed(state.iterations() * long(d.pts.size()));
}

enum class Query { Nearest, KNearest, Radius };

// One engine per data set, built once and shared by its query benchmarks.
template <class Engine>
Engine& engine(Kind kind) {
    static std::unique_ptr<Engine> cache[2];
    std::unique_ptr<Engine>& e = cache[int(kind)];
    if (!e) e = std::make_unique<Engine>(data(kind).pts);
    return *e;
}

template <class Engine>
void BM_Query(benchmark::State& state, Kind kind, Query query) {
    if (!checked(state, kind)) return;
    const Data& d = data(kind);
    Engine& e = engine<Engine>(kind);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const point& q = d.queries[i];
        if (++i == d.queries.size()) i = 0;
        switch (query) {
            case Query::Nearest:
                found += std::size_t(e.nearest(q) >= 0);
                break;
            case Query::KNearest:
                found += e.knn(q);
                break;
            case Query::Radius:
                found += e.radius(q, d.radius);
                break;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
    state.counters["found_per_query"] =
        double(found) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void registerAll() {
    for (Kind kind : {Kind::Random, Kind::Surface}) {
        const std::string set = kind == Kind::Random ? "random" : "surface";
        benchmark::RegisterBenchmark(("Build/" + set + "/ours").c_str(), BM_Build<Ours>, kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Build/" + set + "/nanoflann").c_str(), BM_Build<Nano>, kind)
            ->Unit(benchmark::kMillisecond);
        for (auto [query, name] :
             {std::pair{Query::Nearest, "Nearest"}, std::pair{Query::KNearest, "KNearest6"},
              std::pair{Query::Radius, "Radius"}}) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + set + "/ours").c_str(), BM_Query<Ours>,
                                         kind, query);
            benchmark::RegisterBenchmark((std::string(name) + "/" + set + "/nanoflann").c_str(),
                                         BM_Query<Nano>, kind, query);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
