// Polygonising distance solids as the appliance builders do: a sphere, a union of 200 tubes along sampled
// curves and a shell over a 200 k-vertex arch-shaped sheet, at cells 0.3, 0.2, 0.15 and 0.1, on 1, 8 and
// all threads (TAVRO_BENCH_THREADS="1,3" picks others). Each iteration samples the grid, runs the cube loop
// and welds, timed apart: grid size, samples, memory, the three times, nanoseconds per sample for the node
// kind, triangles before and after the weld. The one-thread run of each solid and cell leaves its grid
// and figures in the build folder for the Open3D peer (open3d_marching_peer.cpp), which runs Open3D's
// extraction on the same samples in a program of its own.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/SDF/sdf_render.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "polygonise_grid_file.h"

namespace {

using namespace meshkernel;

const bool kSmall = std::getenv("TAVRO_BENCH_SMALL") != nullptr;
const char* const kKinds[] = {"sphere", "tubes", "shell"};
const double kCells[] = {0.3, 0.2, 0.15, 0.1};

// The arch of a dental model seen from above, t in [-1.4, 1.4], and its in-plane normal.
point arch(float t) {
    return point(22.0f * std::sin(t), 20.0f * std::cos(t), 0.0f);
}
point archNormal(float t) {
    point n(20.0f * std::sin(t), 22.0f * std::cos(t), 0.0f);
    normalize(n);
    return n;
}

struct Solid {
    SDFGarbageCollector gc;
    std::unique_ptr<Mesh> sheet;
    SDF_Base* root = nullptr;
    int nodes = 0;

    template <class Node>
    Node* add(Node* n) {
        gc.add(n);
        ++nodes;
        return n;
    }
};

std::unique_ptr<Solid> makeSolid(int kind) {
    auto s = std::make_unique<Solid>();
    if (kind == 0) {
        s->root = s->add(new SDF_Sphere(point(0, 0, 0), kSmall ? 3.0f : 10.0f));
    } else if (kind == 1) {
        // Tubes of radius 0.4 sampled every 0.2 along wavy pieces of the arch at several heights and depths.
        auto* u = s->add(new SDF_union);
        const int tubes = int(benchdata::size(200, 20));
        for (int c = 0; c < tubes; ++c) {
            const float across = -4.0f + 8.0f * float((c * 37) % tubes) / float(tubes);
            const float height = -3.0f + 6.0f * float((c * 53) % tubes) / float(tubes);
            const float t0 = -1.4f + 2.2f * float(c) / float(tubes);
            std::vector<point> samples;
            for (float t = t0; t < t0 + 0.6f; t += 0.2f / 21.0f) {
                point p = arch(t) + archNormal(t) * across;
                p[2] = height + 0.5f * std::sin(10.0f * t + float(c));
                samples.push_back(p);
            }
            u->addChild(s->add(new SDF_Tube(samples, 0.4f)));
        }
        s->root = u;
    } else {
        // A band 10 wide along the arch with a wavy height, 1000 x 200 vertices, and a shell 1 thick
        // at 0.2 from it.
        const int nu = int(benchdata::size(1000, 100)), nv = int(benchdata::size(200, 50));
        std::vector<point> pts;
        pts.reserve(std::size_t(nu) * nv);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const float t = -1.4f + 2.8f * float(i) / float(nu - 1),
                            v = -5.0f + 10.0f * float(j) / float(nv - 1);
                point p = arch(t) + archNormal(t) * v;
                p[2] = 2.0f * std::sin(0.8f * v) * std::cos(3.0f * t) + 0.3f * std::sin(5.0f * t + v);
                pts.push_back(p);
            }
        s->sheet.reset(MeshGenerator().grid(std::move(pts), nu, nv, false));
        s->root = s->add(new SDF_OffsetCustom(s->sheet.get(), 1.0f, 0.2f));
    }
    return s;
}

Solid& solid(int kind) {
    static std::unique_ptr<Solid> solids[3];
    if (!solids[kind]) solids[kind] = makeSolid(kind);
    return *solids[kind];
}

double area(const Mesh& m) {
    double a = 0;
    for (const Mesh::Face& f : m.faces) {
        const dpoint p(m.vertices[f[0]]), q(m.vertices[f[1]]), r(m.vertices[f[2]]);
        a += 0.5 * len(cross(q - p, r - p));
    }
    return a;
}

double peakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::string gridPath(int kind, double cell) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%.2f.grid", kKinds[kind], cell);
    return (std::filesystem::path(polygonisegrid::folder()) / name).string();
}

void BM_Polygonise(benchmark::State& state) {
    enable_messages(false);
    const int kind = int(state.range(0));
    const double cell = kCells[state.range(1)];
    const int threads = int(state.range(2));
    Solid& s = solid(kind);
    const int savedThreads = omp_get_max_threads();
    omp_set_num_threads(threads);

    const double c[3] = {cell, cell, cell};
    double evalS = 0, marchS = 0, weldS = 0;
    std::uint64_t samples = 0;
    std::size_t soupTriangles = 0, triangles = 0;
    double surface = 0;
    SDF_Grid kept;
    for (auto _ : state) {
        SDF_Grid grid;
        const auto t0 = std::chrono::steady_clock::now();
        if (!SDF_Render::sampleGrid(s.root, c, grid)) {
            state.SkipWithError("grid refused");
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        std::unique_ptr<Mesh> soup(SDF_Render::marchGrid(grid, 0.0));
        const auto t2 = std::chrono::steady_clock::now();
        if (!soup) {
            state.SkipWithError("no triangles");
            break;
        }
        std::unique_ptr<Mesh> welded(glueVertices(soup.get(), false, false, 0.00001f));
        const auto t3 = std::chrono::steady_clock::now();
        evalS += seconds(t0, t1);
        marchS += seconds(t1, t2);
        weldS += seconds(t2, t3);
        samples = grid.sampleCount();
        soupTriangles = soup->faces.size();
        const Mesh& result = welded ? *welded : *soup;
        triangles = result.faces.size();
        surface = area(result);
        std::ostringstream label;
        label << kKinds[kind] << " " << grid.nx << "x" << grid.ny << "x" << grid.nz;
        state.SetLabel(label.str());
        kept = std::move(grid);
    }
    omp_set_num_threads(savedThreads);
    if (state.error_occurred()) return;

    const double n = double(state.iterations());
    state.counters["samples"] = double(samples);
    state.counters["grid MB"] = double(samples) * sizeof(double) / 1048576.0;
    state.counters["peak RSS MB"] = peakRssMB();
    state.counters["eval ms"] = 1e3 * evalS / n;
    state.counters["march ms"] = 1e3 * marchS / n;
    state.counters["weld ms"] = 1e3 * weldS / n;
    state.counters["ns/sample"] = 1e9 * evalS / n / double(samples);
    state.counters["soup tris"] = double(soupTriangles);
    state.counters["tris"] = double(triangles);
    state.counters["nodes"] = double(s.nodes);

    // The peer's input: the samples and this run's figures, from the one-thread run.
    if (threads == 1 && samples * sizeof(double) <= (std::uint64_t(1) << 30)) {
        polygonisegrid::Header h;
        for (int a = 0; a < 3; ++a)
            h.origin[a] = kept.origin[a], h.cell[a] = kept.cell[a];
        h.n[0] = kept.nx, h.n[1] = kept.ny, h.n[2] = kept.nz;
        h.triangles = triangles;
        h.area = surface;
        h.marchSeconds = marchS / n;
        h.weldSeconds = weldS / n;
        std::filesystem::create_directories(polygonisegrid::folder());
        if (!polygonisegrid::write(gridPath(kind, cell), h, kept.values.get()))
            state.SkipWithError("grid not written");
    }
}

std::vector<int> threadCounts() {
    if (const char* list = std::getenv("TAVRO_BENCH_THREADS")) {
        std::vector<int> out;
        std::stringstream in(list);
        for (std::string item; std::getline(in, item, ',');)
            if (const int t = std::atoi(item.c_str()); t > 0) out.push_back(t);
        if (!out.empty()) return out;
    }
    if (kSmall) return {1, 2};
    return {1, 8, omp_get_num_procs()};
}

void arguments(benchmark::internal::Benchmark* b) {
    const int cells = kSmall ? 1 : int(std::size(kCells));
    for (int kind = 0; kind < 3; ++kind)
        for (int c = 0; c < cells; ++c)
            for (int t : threadCounts())
                b->Args({kind, c, t});
}
BENCHMARK(BM_Polygonise)
    ->Apply(arguments)
    ->ArgNames({"kind", "cell", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
