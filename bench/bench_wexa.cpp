// The Wexa editor's final-model job (workerWexaModel: the closed side surface minus the upper and the lower
// internal shape) on synthetic data (synthetic_wexa.h; not clinical): the side surface a closed wall on
// the arch loop, the internal shapes two slabs that cut off its top and its bottom. Beside it CGAL's
// corefine_and_compute_difference called directly, twice, on the same meshes: input triangles per second.
// Before timing both results must have the same number of triangles.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <memory>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "builders/workers/wexajob.h"
#include "synthetic_wexa.h"

namespace {

using meshkernel::Mesh;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;

// A band 2 mm thick on the arch loop from height y0 to y1: the outer and the inner wall joined along
// their top and bottom rows, a closed solid wound outward.
std::unique_ptr<Mesh> solidWall(float rx, float rz, float y0, float y1, int n, int rings) {
    std::vector<std::vector<meshkernel::point>> loops;
    const auto wall = [&](float scale, bool up) {
        for (int j = 0; j < rings; ++j) {
            const float t = float(up ? j : rings - 1 - j) / float(rings - 1);
            loops.push_back(syntheticwexa::archLoop(rx * scale, rz * scale, y0 + (y1 - y0) * t, n));
        }
    };
    wall(1.0f, true);
    wall(0.92f, false);
    loops.push_back(loops.front());
    std::unique_ptr<Mesh> m(meshkernel::MeshGenerator().loftRings(loops, true));
    double volume = 0;
    for (const Mesh::Face& f : m->faces)
        volume += double(meshkernel::dot(
            m->vertices[std::size_t(f[0])],
            meshkernel::cross(m->vertices[std::size_t(f[1])], m->vertices[std::size_t(f[2])])));
    if (volume < 0) m->flip();
    m->need_normals(true);
    return m;
}

struct Inputs {
    std::unique_ptr<Mesh> side, upper, lower;
    Inputs() {
        const int n = int(benchdata::size(1200, 120)), rings = int(benchdata::size(120, 12));
        side = solidWall(25, 20, 0, 10, n, rings);
        // Slabs over the top and under the bottom, off every vertex row and plane of the side surface.
        const float top[6] = {-40, 8.37f, -40, 40, 20, 40}, bottom[6] = {-40, -10, -40, 40, 1.63f, 40};
        upper.reset(meshkernel::MeshGenerator().box(top));
        lower.reset(meshkernel::MeshGenerator().box(bottom));
    }
    double triangles() const {
        return double(side->faces.size() + upper->faces.size() + lower->faces.size());
    }
};

const Inputs& inputs() {
    static Inputs in;
    return in;
}

std::unique_ptr<WorkerMakeWexa> record() {
    const Inputs& in = inputs();
    auto r = std::make_unique<WorkerMakeWexa>();
    r->sideSurface = std::make_unique<Mesh>(*in.side);
    r->upperInternal = std::make_unique<Mesh>(*in.upper);
    r->lowerInternal = std::make_unique<Mesh>(*in.lower);
    return r;
}

CgalMesh toCgal(const Mesh& m) {
    CgalMesh c;
    for (const meshkernel::point& p : m.vertices)
        c.add_vertex(K::Point_3(p[0], p[1], p[2]));
    for (const Mesh::Face& f : m.faces)
        c.add_face(CgalMesh::Vertex_index(f[0]), CgalMesh::Vertex_index(f[1]), CgalMesh::Vertex_index(f[2]));
    return c;
}

std::size_t cgalDifference() {
    const Inputs& in = inputs();
    CgalMesh side = toCgal(*in.side), upper = toCgal(*in.upper), lower = toCgal(*in.lower), once, twice;
    if (!CGAL::Polygon_mesh_processing::corefine_and_compute_difference(side, upper, once)) return 0;
    if (!CGAL::Polygon_mesh_processing::corefine_and_compute_difference(once, lower, twice)) return 0;
    return twice.number_of_faces();
}

void BM_WexaModel(benchmark::State& state) {
    meshkernel::enable_messages(false);
    std::size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<WorkerMakeWexa> r = record();
        state.ResumeTiming();
        workerWexaModel(r.get());
        faces = r->wexaMesh ? r->wexaMesh->faces.size() : 0;
    }
    if (faces == 0) return state.SkipWithError("no model");
    if (faces != cgalDifference()) state.SkipWithError("another triangle count than CGAL's");
    state.SetItemsProcessed(state.iterations() * std::int64_t(inputs().triangles()));
}

void BM_WexaModelCgal(benchmark::State& state) {
    std::size_t faces = 0;
    for (auto _ : state)
        faces = cgalDifference();
    if (faces == 0) state.SkipWithError("CGAL failed");
    state.SetItemsProcessed(state.iterations() * std::int64_t(inputs().triangles()));
}

BENCHMARK(BM_WexaModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WexaModelCgal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
