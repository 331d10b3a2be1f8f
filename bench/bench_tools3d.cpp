// The static mesh tools the exporters call: closing an open arch with a base, one mesh per region beside
// CGAL's split_connected_components, and the outline rectangle beside CGAL's convex_hull_2 +
// min_rectangle_2.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/convex_hull_2.h>
#include <CGAL/min_quadrilateral_2.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/holefiller.h"
#include "arch_sheet.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;

// A 500 k-triangle open arch (small: 5 k) closed with a flat base below it.
void BM_CloseModelWithBase(benchmark::State& state) {
    // BENCHMARK_MAIN at the end leaves no place for set-up of our own, so a benchmark that wants
    // the kernel's messages off switches them off itself.
    meshkernel::enable_messages(false);
    // A grid of side x side squares with two triangles each: 2 * 500 * 500 = 500000, or 2 * 50 *
    // 50 = 5000 when small.
    const int side = int(benchdata::size(500, 50));
    const Mesh sheet = archSheet(side, side);
    std::size_t holes = 0, faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration works on a fresh copy, made with the clock paused. The returned pointer
        // replaces m, and that one is deleted below.
        auto* m = new Mesh(sheet);
        state.ResumeTiming();
        m = Tools3D::closeModelWithBase(m, point(0, -1, 0), false, point());
        benchmark::DoNotOptimize(m->faces.data());
        state.PauseTiming();
        // Counting the holes is kept out of the timing and must come before the delete; the check
        // after the loop uses the last iteration's count.
        holes = std::size_t(meshkernel::HoleFiller(m).holeCount());
        faces = m->faces.size();
        delete m;
        state.ResumeTiming();
    }
    if (holes != 0) state.SkipWithError("the closed arch still has holes");
    state.counters["triangles"] = double(sheet.faces.size());
    state.counters["closed triangles"] = double(faces);
}
// One fixed iteration keeps the library from calling the function again, set-up included, with
// growing iteration counts.
BENCHMARK(BM_CloseModelWithBase)->Unit(benchmark::kMillisecond)->Iterations(1);

// Components of `faces` triangles each, side by side: strips of grid squares.
Mesh regions(int count, int faces) {
    Mesh m;
    // The division rounds down: 1000 faces give 25 rows and 200 give 5, while fewer than 40 would
    // give a strip without triangles.
    const int columns = faces / 40;  // 20 squares across, 40 triangles a row
    for (int r = 0; r < count; ++r) {
        // Forty strips stand side by side, 20 wide at a pitch of 25, then a new line starts 2
        // beyond the last one's end. With 25 rows, strip 41 is shifted by x = 25, z = 27.
        const point shift(25.0f * float(r % 40), 0, (float(columns) + 2) * float(r / 40));
        // Indices start after the vertices of the earlier strips, so no two strips share a vertex
        // and each stays a component of its own.
        const int base = int(m.vertices.size());
        for (int j = 0; j <= columns; ++j)
            for (int i = 0; i <= 20; ++i)
                m.vertices.push_back(point(float(i), std::sin(0.3f * float(i + j)), float(j)) + shift);
        for (int j = 0; j < columns; ++j)
            for (int i = 0; i < 20; ++i) {
                // A row holds 21 vertices. With base 0, j = 1 and i = 2 the corners are 23, 24, 44
                // and 45, giving the triangles 23-24-45 and 23-45-44. They run along their shared
                // diagonal in opposite directions, so the orientation is consistent, as CGAL's
                // add_face needs.
                const int a = base + j * 21 + i, b = a + 1, c = a + 21, d = c + 1;
                m.faces.push_back({a, b, d});
                m.faces.push_back({a, d, c});
            }
    }
    return m;
}

Mesh regionMesh() {
    // size serves as a switch here: 1000 components of 1000 triangles, or 100 of 200 when small.
    return benchdata::size(1, 0) ? regions(1000, 1000) : regions(100, 200);
}

void BM_SplitConnectedComponents(benchmark::State& state) {
    meshkernel::enable_messages(false);
    Mesh m = regionMesh();
    std::size_t parts = 0;
    for (auto _ : state) {
        // The caller owns the returned meshes; they are deleted with the clock paused.
        std::vector<Mesh*> split = Tools3D::splitConnectedComponents(&m);
        parts = split.size();
        state.PauseTiming();
        for (Mesh* p : split)
            delete p;
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(m.faces.size());
    state.counters["components"] = double(parts);
}
BENCHMARK(BM_SplitConnectedComponents)->Unit(benchmark::kMillisecond);

void BM_SplitConnectedComponentsCGAL(benchmark::State& state) {
    const Mesh m = regionMesh();
    // Converted once, before the timing. Vertices go in by their order in m, so the face indices
    // of m hold for the new mesh too.
    CgalMesh cm;
    for (const point& p : m.vertices)
        cm.add_vertex(K::Point_3(p[0], p[1], p[2]));
    for (const Mesh::Face& f : m.faces)
        cm.add_face(CgalMesh::Vertex_index(f[0]), CgalMesh::Vertex_index(f[1]), CgalMesh::Vertex_index(f[2]));
    std::size_t parts = 0;
    for (auto _ : state) {
        // Declared inside the loop so that each iteration starts with an empty vector.
        std::vector<CgalMesh> split;
        CGAL::Polygon_mesh_processing::split_connected_components(cm, split);
        parts = split.size();
        benchmark::DoNotOptimize(split.data());
    }
    // The two counts are those regionMesh makes at full and at small size.
    if (parts != 1000 && parts != 100) state.SkipWithError("CGAL found another number of components");
    state.counters["triangles"] = double(m.faces.size());
}
BENCHMARK(BM_SplitConnectedComponentsCGAL)->Unit(benchmark::kMillisecond);

// Points of a scan outline seen from above: a stretched cloud.
std::vector<PlanarPoint> outlinePoints() {
    // The fixed seed gives both rectangle benchmarks the same cloud.
    std::mt19937 random(7);
    std::normal_distribution<double> spread(0.0, 10.0);
    std::vector<PlanarPoint> points(std::size_t(benchdata::size(1000000, 10000)));
    // The deviation is 30 along x and 10 along y. Braces evaluate from left to right, so x always
    // takes the first draw.
    for (PlanarPoint& p : points)
        p = {3.0 * spread(random), spread(random)};
    return points;
}

// The hull comes first because min_rectangle_2 needs a convex polygon in counterclockwise order,
// which convex_hull_2 delivers.
double cgalRectangleArea(const std::vector<K::Point_2>& points) {
    std::vector<K::Point_2> hull, rectangle;
    CGAL::convex_hull_2(points.begin(), points.end(), std::back_inserter(hull));
    CGAL::min_rectangle_2(hull.begin(), hull.end(), std::back_inserter(rectangle));
    // Three successive corners span half the rectangle, and the triangle's area is signed: for 4 x
    // 3 it is 6 in size, doubled to 12.
    return 2 * std::abs(K::Compute_area_2()(rectangle[0], rectangle[1], rectangle[2]));
}

void BM_MinimumBoundingRectangle(benchmark::State& state) {
    const std::vector<PlanarPoint> points = outlinePoints();
    BoundingRectangle r;
    for (auto _ : state) {
        r = Tools3D::minimumBoundingRectangle(points, 5.0);
        benchmark::DoNotOptimize(r.corners.data());
    }
    std::vector<K::Point_2> cgalPoints;
    for (const PlanarPoint& p : points)
        cgalPoints.emplace_back(p.x, p.y);
    // CGAL's area is worked out once, outside the timing. The tolerance is relative, so an area of
    // 10000 may differ by 1e-5; corner positions are not compared.
    const double theirs = cgalRectangleArea(cgalPoints);
    if (std::abs(r.shortSide * r.longSide - theirs) > 1e-9 * theirs)
        state.SkipWithError("the rectangle's area differs from CGAL's");
    state.counters["points"] = double(points.size());
}
BENCHMARK(BM_MinimumBoundingRectangle)->Unit(benchmark::kMillisecond);

void BM_MinimumBoundingRectangleCGAL(benchmark::State& state) {
    // The conversion to CGAL points stays outside the loop, so the time covers the hull and the
    // rectangle alone.
    std::vector<K::Point_2> points;
    for (const PlanarPoint& p : outlinePoints())
        points.emplace_back(p.x, p.y);
    for (auto _ : state)
        benchmark::DoNotOptimize(cgalRectangleArea(points));
    state.counters["points"] = double(points.size());
}
BENCHMARK(BM_MinimumBoundingRectangleCGAL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
