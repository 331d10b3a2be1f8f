// The unloading-area preview on the synthetic upper arch (tests/support/synthetic_arch.h: synthetic, not
// clinical), about 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16). Four areas are painted with a
// 3 mm brush at pairs of teeth (16/26, 15/25, 14/24, 13/23) and cut out as the command cuts them; the
// last two stand for the lower arch's areas, so that both shells of the preview are built.
//
//   BM_UnloadingPreview/t   the preview job (both arches' shells: SDF shells of 0.8 mm and 1.2 mm,
//                           polygonised at the default cell of 0.2 mm) on t threads (1 .. all)
//   BM_ThickenCGAL          CGAL's Polygon_mesh_processing::extrude_mesh on the same four patches, each
//                           moved along its vertex normals by its thickness. Aim: ours within 1.5x.
// The two do not make the same thing: the extrusion gives one closed mesh per patch, overlapping where
// patches meet, while the preview unites the shells; both must give closed meshes.
#include <benchmark/benchmark.h>

#include <CGAL/Polygon_mesh_processing/extrude.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <omp.h>
#include <memory>
#include <vector>

#include "Commands/brushselection.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "builders/bandelements.h"
#include "builders/workers/unloadingpreview.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;

using Kernel = CGAL::Simple_cartesian<double>;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr float kBrush = 3.0f;
constexpr double kCell = 0.2;
constexpr float kThickness[4] = {0.8f, 1.2f, 0.8f, 1.2f};

struct Painted {
    std::vector<std::unique_ptr<Mesh>> patches;  // areas 0..3
};

const Painted& painted() {
    static Painted p = [] {
        meshkernel::enable_messages(false);
        Painted made;
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(245, 16));
        const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
        std::unique_ptr<Mesh> arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
        if (!arch) return made;
        arch->need_vertex_neighbors();
        const meshkernel::KDtree tree(arch->vertices);
        const auto at = [&](const char* number) {
            for (const synthetic::Tooth& t : teeth)
                if (t.number == number)
                    return arch->vertices[std::size_t(tree.nearest_index(t.origin.data(), 100.0f))];
            return point(0, 0, 0);
        };
        for (const auto& pair :
             {std::pair{"16", "26"}, std::pair{"15", "25"}, std::pair{"14", "24"}, std::pair{"13", "23"}}) {
            Mesh working(*arch);
            BrushSelection brush;
            brush.setRadius(kBrush);
            brush.apply(working, tree, at(pair.first), true);
            brush.endStroke();
            brush.apply(working, tree, at(pair.second), true);
            std::unique_ptr<Mesh> patch = bands::selectedArea(working);
            if (!patch) return Painted{};
            patch->need_normals();
            made.patches.push_back(std::move(patch));
        }
        return made;
    }();
    return p;
}

void BM_UnloadingPreview(benchmark::State& state) {
    const Painted& p = painted();
    if (p.patches.size() != 4) return state.SkipWithError("the four areas could not be painted");
    WorkerMakeWexa job;
    job.cell = kCell;
    for (int a = 0; a < 4; ++a)
        job.areas.push_back({a, kThickness[a], std::make_unique<Mesh>(*p.patches[std::size_t(a)])});
    const int before = omp_get_max_threads();
    omp_set_num_threads(int(state.range(0)));
    std::size_t faces = 0;
    for (auto _ : state) {
        job.upperMesh.reset();
        job.lowerMesh.reset();
        runUnloadingPreview(&job);
        if (!job.upperMesh || !job.lowerMesh) break;
        faces = job.upperMesh->faces.size() + job.lowerMesh->faces.size();
    }
    omp_set_num_threads(before);
    if (!job.upperMesh || !job.lowerMesh) return state.SkipWithError("a shell was not built");
    std::size_t in = 0;
    for (const auto& patch : p.patches)
        in += patch->faces.size();
    state.counters["patch_faces"] = double(in);
    state.counters["shell_faces"] = double(faces);
}

SurfaceMesh toSurfaceMesh(const Mesh& m) {
    SurfaceMesh s;
    std::vector<SurfaceMesh::Vertex_index> v;
    v.reserve(m.vertices.size());
    for (const point& p : m.vertices)
        v.push_back(s.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
    for (const Mesh::Face& f : m.faces)
        s.add_face(v[std::size_t(f[0])], v[std::size_t(f[1])], v[std::size_t(f[2])]);
    return s;
}

// The top side: each vertex moved along its normal by the thickness.
struct AlongNormals {
    const Mesh* mesh;
    float thickness;
    SurfaceMesh* output;
    void operator()(SurfaceMesh::Vertex_index in, SurfaceMesh::Vertex_index out) const {
        const point& n = mesh->normals[std::size_t(in)];
        const Kernel::Point_3& p = output->point(out);
        output->point(out) =
            Kernel::Point_3(p.x() + thickness * n[0], p.y() + thickness * n[1], p.z() + thickness * n[2]);
    }
};

struct Unchanged {
    void operator()(SurfaceMesh::Vertex_index, SurfaceMesh::Vertex_index) const {}
};

void BM_ThickenCGAL(benchmark::State& state) {
    const Painted& p = painted();
    if (p.patches.size() != 4) return state.SkipWithError("the four areas could not be painted");
    std::vector<SurfaceMesh> inputs;
    for (const auto& patch : p.patches)
        inputs.push_back(toSurfaceMesh(*patch));
    std::size_t faces = 0;
    bool closed = true;
    for (auto _ : state) {
        faces = 0;
        for (std::size_t a = 0; a < inputs.size(); ++a) {
            SurfaceMesh out;
            CGAL::Polygon_mesh_processing::extrude_mesh(
                inputs[a], out, Unchanged{}, AlongNormals{p.patches[a].get(), kThickness[a], &out});
            faces += out.number_of_faces();
            closed = closed && CGAL::is_closed(out);
        }
    }
    if (!closed) state.SkipWithError("an extrusion is not closed");
    state.counters["shell_faces"] = double(faces);
}

void threadCounts(benchmark::internal::Benchmark* b) {
    const int all = omp_get_max_threads();
    for (int t = 1; t < all; t *= 2)
        b->Arg(t);
    b->Arg(all);
}

BENCHMARK(BM_UnloadingPreview)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThickenCGAL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
