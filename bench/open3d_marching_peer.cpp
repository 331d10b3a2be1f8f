// Open3D's marching cubes on the grids bench_polygonise leaves in the build folder: each grid's samples are
// laid into a UniformTSDFVolume (cubic: the longest side decides) so that its voxel centres are the
// samples, with weight 0 beyond the grid, then InjectVolumeTSDF and ExtractTriangleMesh on one thread.
// Reports the extraction time beside the kernel's cube loop and weld, and compares triangle counts and
// surface area; a disagreement fails the run. Open3D brings its own copies of libraries the kernel links,
// so this program links Open3D only. Volumes above 2 GB are left out.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <open3d/geometry/TriangleMesh.h>
#include <open3d/pipelines/integration/UniformTSDFVolume.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "polygonise_grid_file.h"

namespace {

namespace fs = std::filesystem;
namespace integration = open3d::pipelines::integration;

constexpr double kVolumeBudgetBytes = 2.0 * 1024 * 1024 * 1024;

double area(const open3d::geometry::TriangleMesh& m) {
    double a = 0;
    for (const Eigen::Vector3i& t : m.triangles_) {
        const Eigen::Vector3d& p = m.vertices_[t[0]];
        a += 0.5 * (m.vertices_[t[1]] - p).cross(m.vertices_[t[2]] - p).norm();
    }
    return a;
}

void runPeer(benchmark::State& state, const std::string& path) {
    polygonisegrid::Header h;
    std::vector<double> values;
    if (!polygonisegrid::read(path, h, values)) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    const int r = int(std::max({h.n[0], h.n[1], h.n[2]}));
    // Voxel x, y, z of the volume holds sample (x, y, z): its centre origin + (i + 0.5) * cell is the sample.
    std::vector<Eigen::Vector2d> voxels(std::size_t(r) * r * r, Eigen::Vector2d(1.0, 0.0));
    for (std::int64_t i = 0; i < h.n[0]; ++i)
        for (std::int64_t j = 0; j < h.n[1]; ++j)
            for (std::int64_t k = 0; k < h.n[2]; ++k)
                voxels[std::size_t((i * r + j) * r + k)] =
                    Eigen::Vector2d(values[std::size_t(k + h.n[2] * (j + h.n[1] * i))], 1.0);
    std::vector<double>().swap(values);

    const Eigen::Vector3d origin(h.origin[0] - 0.5 * h.cell[0], h.origin[1] - 0.5 * h.cell[0],
                                 h.origin[2] - 0.5 * h.cell[0]);
    integration::UniformTSDFVolume volume(h.cell[0] * r, r, 1.0, integration::TSDFVolumeColorType::NoColor,
                                          origin);
    volume.InjectVolumeTSDF(voxels);
    std::vector<Eigen::Vector2d>().swap(voxels);

    std::size_t triangles = 0;
    double surface = 0, extractS = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto mesh = volume.ExtractTriangleMesh();
        extractS += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        triangles = mesh->triangles_.size();
        surface = area(*mesh);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    const double kernelS = h.marchSeconds + h.weldSeconds;
    state.counters["voxels"] = double(r) * r * r;
    state.counters["open3d ms"] = 1e3 * extractS / n;
    state.counters["kernel march+weld ms"] = 1e3 * kernelS;
    state.counters["kernel/open3d"] = kernelS / (extractS / n);
    state.counters["open3d tris"] = double(triangles);
    state.counters["kernel tris"] = double(h.triangles);
    state.counters["open3d area"] = surface;
    state.counters["kernel area"] = h.area;

    // The same samples give the same surface: Open3D keeps the slivers the kernel's weld drops.
    const double triRatio = double(h.triangles) / double(std::max<std::size_t>(triangles, 1));
    const double areaRatio = h.area / std::max(surface, 1e-12);
    if (triRatio < 0.97 || triRatio > 1.001 || std::abs(areaRatio - 1.0) > 0.005) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "disagreement: triangles %zu vs %llu, area %.4f vs %.4f", triangles,
                      (unsigned long long)h.triangles, surface, h.area);
        state.SkipWithError(msg);
    }
}

}  // namespace

int main(int argc, char** argv) {
    omp_set_num_threads(1);
    benchmark::Initialize(&argc, argv);
    std::vector<fs::path> grids;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(polygonisegrid::folder(), ec))
        if (e.path().extension() == ".grid") grids.push_back(e.path());
    std::sort(grids.begin(), grids.end());
    int registered = 0;
    for (const fs::path& g : grids) {
        polygonisegrid::Header h;
        std::FILE* f = std::fopen(g.c_str(), "rb");
        const bool ok = f && std::fread(&h, sizeof h, 1, f) == 1;
        if (f) std::fclose(f);
        if (!ok) continue;
        const double r = double(std::max({h.n[0], h.n[1], h.n[2]}));
        if (r * r * r * double(sizeof(open3d::geometry::TSDFVoxel) + sizeof(Eigen::Vector2d)) >
            kVolumeBudgetBytes) {
            std::fprintf(stderr, "%s left out: a cubic volume of %.0f^3 voxels exceeds 2 GB\n", g.c_str(), r);
            continue;
        }
        const std::string path = g.string();
        benchmark::RegisterBenchmark(("BM_Open3DMarchingCubes/" + g.stem().string()).c_str(),
                                     [path](benchmark::State& s) { runPeer(s, path); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        ++registered;
    }
    if (registered == 0) {
        const std::string why = "no grids in " + polygonisegrid::folder() + ": run bench_polygonise first";
        benchmark::RegisterBenchmark("BM_Open3DMarchingCubes/no_grids",
                                     [why](benchmark::State& s) { s.SkipWithError(why.c_str()); });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
