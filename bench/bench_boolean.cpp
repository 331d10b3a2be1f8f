// Exact union of two closed meshes through meshBoolean and CGAL: input triangles per second, beside raw
// CGAL on the same two meshes (surface meshes built straight from the arrays, then
// corefine_and_compute_union, without the input checks). Before timing, both results must have the same
// number of triangles and vertices.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/boolean.h"
#include "bench_load.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<K::Point_3>;

// A sphere of 2 * segments * (segments - 1) triangles, scaled and moved so that two of them overlap
// without sharing a vertex position or a plane.
Mesh sphere(int segments, float radius, const meshkernel::point& centre) {
    std::unique_ptr<Mesh> m(meshkernel::MeshGenerator().sphere(segments, segments));
    for (meshkernel::point& p : m->vertices)
        p = p * radius + centre;
    return *m;
}

struct Operands {
    Mesh a, b;
    Operands() {
        // 224 segments: 99 904 triangles per sphere.
        const int segments = int(benchdata::size(224, 12));
        a = sphere(segments, 10.0f, {0, 0, 0});
        b = sphere(segments, 9.0f, {6.1f, 3.3f, 2.7f});
    }
    double triangles() const { return double(a.faces.size() + b.faces.size()); }
};

// meshBoolean takes non-const meshes: it fills their connectivity caches, so the first run pays for them.
Operands& operands() {
    static Operands o;
    return o;
}

CgalMesh toCgal(const Mesh& m) {
    CgalMesh c;
    c.reserve(CgalMesh::size_type(m.vertices.size()), CgalMesh::size_type(3 * m.faces.size() / 2),
              CgalMesh::size_type(m.faces.size()));
    for (const meshkernel::point& p : m.vertices)
        c.add_vertex(K::Point_3(p[0], p[1], p[2]));
    for (const Mesh::Face& f : m.faces)
        c.add_face(CgalMesh::Vertex_index(f[0]), CgalMesh::Vertex_index(f[1]), CgalMesh::Vertex_index(f[2]));
    return c;
}

// Raw CGAL's union: false when CGAL reports a non-manifold result.
bool cgalUnion(const Mesh& a, const Mesh& b, CgalMesh& out) {
    CgalMesh ca = toCgal(a), cb = toCgal(b);
    return CGAL::Polygon_mesh_processing::corefine_and_compute_union(ca, cb, out);
}

std::unique_ptr<Mesh> ourUnion(Operands& o) {
    // The kernel's own call, without the wrapper's copy into one mesh.
    std::vector<Mesh*> r =
        meshkernel::meshBoolean(unsigned(meshkernel::BooleanOp::Union), &o.a, nullptr, &o.b, nullptr);
    return std::unique_ptr<Mesh>(r.size() == 1 ? r[0] : nullptr);
}

void setRates(benchmark::State& state, std::size_t resultFaces) {
    const double triangles = operands().triangles();
    state.counters["triangles/s"] =
        benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["input triangles"] = triangles;
    state.counters["result triangles"] = double(resultFaces);
}

// Both unions once, compared; an empty string when they agree.
std::string disagreement() {
    Operands& o = operands();
    const std::unique_ptr<Mesh> ours = ourUnion(o);
    CgalMesh theirs;
    if (!ours) return "our union failed";
    if (!cgalUnion(o.a, o.b, theirs)) return "CGAL's union failed";
    if (ours->faces.size() != theirs.number_of_faces() ||
        ours->vertices.size() != theirs.number_of_vertices())
        return "the unions differ: " + std::to_string(ours->faces.size()) + " and " +
               std::to_string(theirs.number_of_faces()) + " triangles";
    return {};
}

void BM_UnionOfTwoSpheres(benchmark::State& state) {
    meshkernel::enable_messages(false);  // as in the application
    const std::string wrong = disagreement();
    if (!wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    std::size_t resultFaces = 0;
    for (auto _ : state) {
        const std::unique_ptr<Mesh> r = ourUnion(operands());
        if (!r) {
            state.SkipWithError("the union failed");
            break;
        }
        resultFaces = r->faces.size();
    }
    setRates(state, resultFaces);
}
BENCHMARK(BM_UnionOfTwoSpheres)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnionOfTwoSpheresRawCgal(benchmark::State& state) {
    const Operands& o = operands();
    std::size_t resultFaces = 0;
    for (auto _ : state) {
        CgalMesh out;
        if (!cgalUnion(o.a, o.b, out)) {
            state.SkipWithError("CGAL's union failed");
            break;
        }
        resultFaces = out.number_of_faces();
    }
    setRates(state, resultFaces);
}
BENCHMARK(BM_UnionOfTwoSpheresRawCgal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRO_BENCHMARK_MAIN();
