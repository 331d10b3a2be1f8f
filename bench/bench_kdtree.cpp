// KD-tree build and queries against nanoflann on the same points: 1 M random points in a 100-unit cube,
// and the vertices of a 1 M-vertex wavy surface queried near the surface, as ICP pairing and smoothing do,
// and from anywhere in its bounding box, as a search from a distant probe or a badly placed mesh does.
// Queries run one per iteration on one thread (items_per_second: queries, or built points, per second);
// the Batch benchmarks run a block of queries over all OpenMP threads, as the kernel's loops do.
// nanoflann has no query for the point nearest to a line; the line query is timed beside a brute-force
// scan that it is checked against.
#include <benchmark/benchmark.h>

#include <omp.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/kdtree.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "bench_nanoflann.h"

namespace {

using meshkernel::KDtree;
using meshkernel::point;

using benchdata::kNanoLeaf;
using benchdata::NanoCloud;
using benchdata::NanoTree;

constexpr int kNeighbours = 6;

enum class Kind { Random, Surface, Far };
constexpr int kKinds = 3;

struct Data {
    std::vector<point> pts;
    std::vector<point> queries;
    float radius;  // holds about 15 to 20 points
};

const Data& data(Kind kind) {
    static Data cache[kKinds];
    Data& d = cache[int(kind)];
    if (!d.pts.empty()) return d;
    const long n = benchdata::size(1000000, 2000), nq = benchdata::size(100000, 1000);
    std::mt19937 gen(42);
    if (kind == Kind::Random) {
        d.pts = benchdata::randomPoints(n, 1);
        d.queries = benchdata::randomPoints(nq, 2);
        d.radius = 1.5f * 100.0f / float(std::cbrt(double(n)));
    } else if (kind == Kind::Far) {
        d.pts = data(Kind::Surface).pts;
        meshkernel::point lo = d.pts.front(), hi = lo;
        for (const point& p : d.pts)
            lo = lo.min(p), hi = hi.max(p);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (long i = 0; i < nq; ++i)
            d.queries.push_back(lo + (hi - lo) * point(u(gen), u(gen), u(gen)));
        d.radius = data(Kind::Surface).radius;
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

// The two engines behind one small interface. A Scratch holds one thread's query state; each query
// leaves the squared distances it found there, for the cross-check, through the same calls that are
// timed.
struct Ours {
    KDtree tree;
    const std::vector<point>& pts;

    struct Scratch {
        std::vector<const float*> out;
        const float* hit = nullptr;
    };

    explicit Ours(const std::vector<point>& p) : tree(p), pts(p) {}
    int nearest(Scratch&, const point& q) const { return tree.nearest_index(q.data()); }
    std::size_t knn(Scratch& s, const point& q) const {
        tree.k_nearest_points(s.out, kNeighbours, q.data());
        return s.out.size();
    }
    std::size_t radius(Scratch& s, const point& q, float r) const {
        tree.points_in_radius(s.out, q.data(), r);
        return s.out.size();
    }
    std::vector<float> found(const Scratch& s, const point& q) const {
        std::vector<float> r;
        for (const float* p : s.out)
            r.push_back(meshkernel::dist2(point(p), q));
        return r;
    }
};

struct Nano {
    NanoCloud cloud;
    NanoTree tree;
    const std::vector<point>& pts;

    struct Scratch {
        std::uint32_t idx[kNeighbours];
        float dist[kNeighbours];
        std::vector<std::pair<std::uint32_t, float>> matches;
    };

    explicit Nano(const std::vector<point>& p)
        : cloud{&p}, tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(kNanoLeaf)), pts(p) {}
    int nearest(Scratch&, const point& q) const {
        std::uint32_t i = 0;
        float d = 0;
        return tree.knnSearch(q.data(), 1, &i, &d) ? int(i) : -1;
    }
    std::size_t knn(Scratch& s, const point& q) const {
        const std::size_t count = tree.knnSearch(q.data(), kNeighbours, s.idx, s.dist);
        s.matches.clear();
        for (std::size_t i = 0; i < count; ++i)
            s.matches.emplace_back(s.idx[i], s.dist[i]);
        return count;
    }
    std::size_t radius(Scratch& s, const point& q, float r) const {
        return tree.radiusSearch(q.data(), r * r, s.matches, nanoflann::SearchParams());
    }
    std::vector<float> found(const Scratch& s, const point&) const {
        std::vector<float> r;
        for (const auto& m : s.matches)
            r.push_back(m.second);
        return r;
    }
};

// The two trees must agree on distances (indices may differ between equally distant points).
bool agree(const Data& d, std::string& why) {
    Ours a(d.pts);
    Nano b(d.pts);
    Ours::Scratch sa;
    Nano::Scratch sb;
    const std::size_t checks = std::min<std::size_t>(d.queries.size(), 500);
    for (std::size_t i = 0; i < checks; ++i) {
        const point& q = d.queries[i];
        int ia = a.nearest(sa, q), ib = b.nearest(sb, q);
        if (ia < 0 || ib < 0 || meshkernel::dist2(d.pts[ia], q) != meshkernel::dist2(d.pts[ib], q)) {
            why = "nearest differs at query " + std::to_string(i);
            return false;
        }
        a.knn(sa, q);
        b.knn(sb, q);
        if (a.found(sa, q) != b.found(sb, q)) {
            why = "k nearest differ at query " + std::to_string(i);
            return false;
        }
        a.radius(sa, q, d.radius);
        b.radius(sb, q, d.radius);
        if (a.found(sa, q) != b.found(sb, q)) {
            why = "radius search differs at query " + std::to_string(i);
            return false;
        }
    }
    return true;
}

bool checked(benchmark::State& state, Kind kind) {
    static int verdict[kKinds] = {};  // 0 unknown, 1 agree, -1 disagree
    static std::string why[kKinds];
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
    static std::unique_ptr<Engine> cache[kKinds];
    std::unique_ptr<Engine>& e = cache[int(kind)];
    if (!e) e = std::make_unique<Engine>(data(kind).pts);
    return *e;
}

template <class Engine>
std::size_t ask(const Engine& e, typename Engine::Scratch& s, Query query, const point& q, float r) {
    switch (query) {
        case Query::Nearest:
            return std::size_t(e.nearest(s, q) >= 0);
        case Query::KNearest:
            return e.knn(s, q);
        case Query::Radius:
            return e.radius(s, q, r);
    }
    return 0;
}

template <class Engine>
void BM_Query(benchmark::State& state, Kind kind, Query query) {
    if (!checked(state, kind)) return;
    const Data& d = data(kind);
    const Engine& e = engine<Engine>(kind);
    typename Engine::Scratch scratch;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const point& q = d.queries[i];
        if (++i == d.queries.size()) i = 0;
        found += ask(e, scratch, query, q, d.radius);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
    state.counters["found_per_query"] =
        double(found) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// All queries of a data set per iteration, spread over the OpenMP threads.
template <class Engine>
void BM_Batch(benchmark::State& state, Kind kind, Query query) {
    if (!checked(state, kind)) return;
    const Data& d = data(kind);
    const Engine& e = engine<Engine>(kind);
    const long nq = long(d.queries.size());
    std::size_t found = 0;
    for (auto _ : state) {
#pragma omp parallel reduction(+ : found)
        {
            typename Engine::Scratch scratch;
#pragma omp for schedule(dynamic, 256)
            for (long i = 0; i < nq; ++i)
                found += ask(e, scratch, query, d.queries[std::size_t(i)], d.radius);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * nq);
    state.counters["threads"] = omp_get_max_threads();
}

// Lines through the surface from above its bounding box, mostly steep, as a pick through a point cloud
// is; the tolerance of a few point spacings finds a point near where the line crosses.
struct Lines {
    std::vector<point> origins, dirs;
    float tolerance2;
};

const Lines& lines() {
    static Lines l;
    if (!l.origins.empty()) return l;
    const Data& d = data(Kind::Surface);
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(0.0f, 100.0f), tilt(-0.3f, 0.3f);
    for (std::size_t i = 0; i < d.queries.size(); ++i) {
        l.origins.emplace_back(u(gen), u(gen), 20.0f);
        l.dirs.emplace_back(tilt(gen), tilt(gen), -1.0f);
    }
    const float spacing = 100.0f / float(std::sqrt(double(d.pts.size())));
    l.tolerance2 = 9.0f * spacing * spacing;
    return l;
}

// The tree's arithmetic for the line query: a unit direction normalised in double, and the squared
// distance of q from the line as the length of a cross product.
point unitOf(const point& v) {
    const double l = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    return point(float(v[0] / l), float(v[1] / l), float(v[2] / l));
}

float lineDist2(const point& q, const point& o, const point& u) {
    const point w = q - o;
    const point c(w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]);
    return c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
}

// Brute force: the smallest squared distance of a point from the line, or bound2 when none is below.
float bruteLineDist2(const std::vector<point>& pts, const point& o, const point& dir, float bound2) {
    const point u = unitOf(dir);
    float best = bound2;
    for (const point& q : pts)
        best = std::min(best, lineDist2(q, o, u));
    return best;
}

void BM_Line(benchmark::State& state, bool brute) {
    const Data& d = data(Kind::Surface);
    const Lines& l = lines();
    const Ours& e = engine<Ours>(Kind::Surface);
    static int verdict = 0;
    if (!verdict) {
        verdict = 1;
        for (std::size_t i = 0; i < 50 && verdict > 0; ++i) {
            const float* hit = e.tree.nearest_to_ray(l.origins[i].data(), l.dirs[i].data(), l.tolerance2);
            const float want = bruteLineDist2(d.pts, l.origins[i], l.dirs[i], l.tolerance2);
            const float got = hit ? lineDist2(point(hit), l.origins[i], unitOf(l.dirs[i])) : l.tolerance2;
            if (got != want) verdict = -1;
        }
    }
    if (verdict < 0) {
        state.SkipWithError("nearest to a line differs from brute force");
        return;
    }
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const point &o = l.origins[i], &v = l.dirs[i];
        if (++i == l.origins.size()) i = 0;
        if (brute)
            found += std::size_t(bruteLineDist2(d.pts, o, v, l.tolerance2) < l.tolerance2);
        else
            found += std::size_t(e.tree.nearest_to_ray(o.data(), v.data(), l.tolerance2) != nullptr);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void registerAll() {
    const char* sets[kKinds] = {"random", "surface", "far"};
    for (Kind kind : {Kind::Random, Kind::Surface, Kind::Far}) {
        const std::string set = sets[int(kind)];
        if (kind != Kind::Far) {
            benchmark::RegisterBenchmark(("Build/" + set + "/ours").c_str(), BM_Build<Ours>, kind)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Build/" + set + "/nanoflann").c_str(), BM_Build<Nano>, kind)
                ->Unit(benchmark::kMillisecond);
        }
        for (auto [query, name] :
             {std::pair{Query::Nearest, "Nearest"}, std::pair{Query::KNearest, "KNearest6"},
              std::pair{Query::Radius, "Radius"}}) {
            const std::string stem = std::string(name) + "/" + set;
            benchmark::RegisterBenchmark((stem + "/ours").c_str(), BM_Query<Ours>, kind, query);
            benchmark::RegisterBenchmark((stem + "/nanoflann").c_str(), BM_Query<Nano>, kind, query);
            benchmark::RegisterBenchmark(("Batch" + stem + "/ours").c_str(), BM_Batch<Ours>, kind, query)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Batch" + stem + "/nanoflann").c_str(), BM_Batch<Nano>, kind, query)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("NearestToLine/surface/ours", BM_Line, false);
    benchmark::RegisterBenchmark("NearestToLine/surface/brute", BM_Line, true)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchload::runQuietAndLoaded();
    benchmark::Shutdown();
    return 0;
}
