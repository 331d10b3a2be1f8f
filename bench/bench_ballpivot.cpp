// Ball-pivoting reconstruction through the adapter, as reconstruction from points calls it: 200 k points
// on a unit sphere (golden-angle spiral) and the vertices of a 200 k-vertex wavy surface, each shuffled
// into random order first as that caller does. One iteration copies the points in, runs the mesher and
// reads the triangles out; items_per_second is input points per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/ballpivoting/BallPivotingAdapter.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::point;

enum class Kind { Sphere, Wavy };

const std::vector<point>& data(Kind kind) {
    static std::vector<point> cache[2];
    std::vector<point>& p = cache[int(kind)];
    if (!p.empty()) return p;
    const long n = benchdata::size(200000, 2000);
    if (kind == Kind::Sphere) {
        for (long i = 0; i < n; ++i) {
            const double z = 1.0 - (2.0 * i + 1.0) / n, r = std::sqrt(1.0 - z * z),
                         phi = i * 2.399963229728653;
            p.emplace_back(float(r * std::cos(phi)), float(r * std::sin(phi)), float(z));
        }
    } else {
        p = benchdata::wavySurface(n).vertices;
    }
    std::mt19937 gen(5);
    std::shuffle(p.begin(), p.end(), gen);
    return p;
}

// The mesher reports its progress on standard output, which would bury the benchmark's table.
class QuietStdout {
public:
    QuietStdout() : saved_(dup(1)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

void BM_Reconstruct(benchmark::State& state, Kind kind) {
    const std::vector<point>& pts = data(kind);
    const int n = int(pts.size());
    long triangles = 0;
    bool ok = true;
    for (auto _ : state) {
        QuietStdout quiet;
        meshkernel::BallPivotingAdapter a;
        a.allocatePoints(n);
        for (int i = 0; i < n; ++i)
            a.setPoint(i, pts[i][0], pts[i][1], pts[i][2]);
        ok = a.run() && ok;
        triangles = a.triangleCount();
        int t[3];
        for (int i = 0; i < triangles; ++i)
            a.getTriangle(i, t[0], t[1], t[2]);
        benchmark::DoNotOptimize(t);
    }
    // A closed sphere has 2n - 4 triangles, the square patch 2 (side - 1)^2: a wrong result is no figure.
    const int side = int(std::sqrt(double(n)));
    const long expected = kind == Kind::Sphere ? 2L * n - 4 : 2L * (side - 1) * (side - 1);
    if (!ok || triangles != expected)
        state.SkipWithError(
            ("got " + std::to_string(triangles) + " triangles, not " + std::to_string(expected)).c_str());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["triangles"] = double(triangles);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Reconstruct, sphere, Kind::Sphere)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reconstruct, wavy, Kind::Wavy)->Unit(benchmark::kMillisecond);

TAVRO_BENCHMARK_MAIN();
