// Screened Poisson reconstruction of a scan-sized oriented point set at the depth the undercut-free model
// asks for, as the application runs it: the points written as its caller writes them, then
// poissonReconstruction, which starts the reconstruction program, and which reads the points and writes the
// surface (read back to check it). Beside it the peer: Open3D's screened Poisson called in this process on
// the same points, with the settings and the thread count the program gives it; the two surfaces must
// agree. Reports points per second.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <unistd.h>

#include <open3d/geometry/PointCloud.h>
#include <open3d/geometry/TriangleMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "MeshKernel/Poisson/poisson.h"
#include "MeshKernel/base/messages.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

namespace fs = std::filesystem;
using meshkernel::point;

// The vertices and normals of a closed arch-like solid; the folder for the files goes at exit.
struct Input {
    fs::path dir;
    std::string points, surface;
    meshkernel::Mesh cloud;

    Input() {
        meshkernel::enable_messages(false);
        // A tool named by hand stays in force.
        setenv("TAVRO_POISSON_TOOL", TAVRO_POISSON_TOOL_PATH, 0);
        cloud = benchdata::wavySolid(benchdata::size(400'000, 4'000));
        cloud.need_normals();
        cloud.faces.clear();
        dir = fs::temp_directory_path() / ("tavro_bench_poisson_" + std::to_string(getpid()));
        fs::create_directories(dir);
        points = (dir / "points.ply").string();
        surface = (dir / "surface.ply").string();
    }
    ~Input() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Not const: saving with normals may compute them first (they are there already).
Input& input() {
    static Input in;
    return in;
}

// The small run only shows that the benchmark works, at a depth that keeps it quick.
int depth() {
    return int(benchdata::size(9, 5));
}

// Ours from points to surface, as the undercut-free model reconstructs; false after reporting a failure.
bool reconstruct(benchmark::State& state) {
    Input& in = input();
    if (!in.cloud.saveString("norm:le:" + in.points)) {
        state.SkipWithError("cannot write the points");
        return false;
    }
    if (meshkernel::poissonReconstruction(in.points.c_str(), in.surface.c_str(), depth(), false, 2) !=
        meshkernel::POISSON_OK) {
        state.SkipWithError("the reconstruction failed");
        return false;
    }
    return true;
}

// Our last surface, for the peer to compare with.
std::unique_ptr<meshkernel::Mesh> ourSurface;

void BM_PoissonReconstruction(benchmark::State& state) {
    for (auto _ : state)
        if (!reconstruct(state)) return;
    ourSurface.reset(meshkernel::Mesh::load(input().surface.c_str()));
    state.SetItemsProcessed(state.iterations() * long(input().cloud.vertices.size()));
}
BENCHMARK(BM_PoissonReconstruction)->Unit(benchmark::kSecond)->UseRealTime();

// Open3D's solver is not deterministic across threads, so the surfaces agree in their counts and extent
// only to within a little.
bool sameSurface(const meshkernel::Mesh& ours, const open3d::geometry::TriangleMesh& theirs) {
    auto near = [](double a, double b, double tol) {
        return std::abs(a - b) <= tol * std::max(1.0, std::abs(b));
    };
    if (!near(double(ours.vertices.size()), double(theirs.vertices_.size()), 1e-3) ||
        !near(double(ours.faces.size()), double(theirs.triangles_.size()), 1e-3))
        return false;
    point lo = ours.vertices[0], hi = ours.vertices[0];
    for (const point& p : ours.vertices)
        lo = lo.min(p), hi = hi.max(p);
    const Eigen::Vector3d tlo = theirs.GetMinBound(), thi = theirs.GetMaxBound();
    const double size = (thi - tlo).norm();
    for (int k = 0; k < 3; ++k)
        if (std::abs(lo[k] - tlo[k]) > 1e-3 * size || std::abs(hi[k] - thi[k]) > 1e-3 * size) return false;
    return true;
}

void BM_PoissonOpen3D(benchmark::State& state) {
    const meshkernel::Mesh& points = input().cloud;
    const int threads = std::clamp(omp_get_max_threads(), 1, 8);
    std::shared_ptr<open3d::geometry::TriangleMesh> mesh;
    for (auto _ : state) {
        open3d::geometry::PointCloud cloud;
        cloud.points_.reserve(points.vertices.size());
        cloud.normals_.reserve(points.vertices.size());
        for (std::size_t i = 0; i < points.vertices.size(); ++i) {
            const point &p = points.vertices[i], &n = points.normals[i];
            cloud.points_.emplace_back(p[0], p[1], p[2]);
            cloud.normals_.emplace_back(n[0], n[1], n[2]);
        }
        mesh = std::get<0>(open3d::geometry::TriangleMesh::CreateFromPointCloudPoisson(
            cloud, std::size_t(depth()), 0.0f, 1.1f, false, threads));
    }
    if (!ourSurface) {
        if (!reconstruct(state)) return;
        ourSurface.reset(meshkernel::Mesh::load(input().surface.c_str()));
    }
    if (!ourSurface || ourSurface->vertices.empty() || !mesh || !sameSurface(*ourSurface, *mesh))
        state.SkipWithError("the surfaces differ");
    state.SetItemsProcessed(state.iterations() * long(points.vertices.size()));
}
BENCHMARK(BM_PoissonOpen3D)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
