// Placing a tooth template on an arch of about 300 k vertices (TAVRO_BENCH_SMALL=1: about 19 k): the
// synthetic arch of the tests (upper crowns of types 3, 4, 6 and 7 in a row with their gum), its faces
// split into four three times (once when small). Three runs time the parts of a placement by difference:
//   Traced        the whole placement from two picked points: neighbourhood, traced outline, region,
//                 registration
//   GivenOutline  the placement with the traced outline given: region and registration
//   Region        the region cut along that outline alone
// so that neighbourhood and outline = Traced - GivenOutline, registration = GivenOutline - Region.
// A placement that fails or fits worse than 0.05 mm is reported as an error.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/subdiv.h"
#include "bench_meshes.h"
#include "catalogue/toothtemplates.h"
#include "template_crown_arch.h"

namespace {

using meshkernel::point;

struct Placement {
    ToothTemplateLibrary library;
    templatearch::Arch arch;
    std::unique_ptr<meshkernel::KDtree> tree;
    templatearch::Crown crown;
    point first, second, firstReference, secondReference;
    std::vector<point> outline;

    Placement() {
        arch = templatearch::buildArchRow(library, 1, {3, 4, 6, 7}, {4, -6, 3, -2}, 2.0f);
        for (long level = 0, levels = benchdata::size(3, 1); level < levels; ++level)
            meshkernel::subdiv(arch.mesh.get(), 0);
        arch.mesh->need_normals(false);
        tree = std::make_unique<meshkernel::KDtree>(arch.mesh->vertices);
        library.setArches(arch.mesh.get(), tree.get(), nullptr, nullptr);
        library.setVerticalDirection(point(0, 0, -1));
        crown = arch.crowns[2];
        point l1, l2;
        library.landmark(1, crown.type, 1, l1, false, false);
        library.landmark(1, crown.type, 2, l2, false, false);
        first = arch.mesh->vertices[std::size_t(crown.marginLowY)];
        second = arch.mesh->vertices[std::size_t(crown.marginHighY)];
        firstReference = crown.pose * l2 + point(0.3f, -0.2f, 0);
        secondReference = crown.pose * l1 + point(-0.1f, 0.25f, 0);
        // The outline the other runs give back.
        if (place({})) outline = library.points();
    }

    bool place(const std::vector<point>& given) {
        return library.placeTemplate(1, crown.type, first, second, given, firstReference, secondReference) &&
               library.fitScore() < 0.05f;
    }
};

Placement& placement() {
    static Placement p;
    return p;
}

void report(benchmark::State& state, const Placement& p) {
    state.counters["arch_vertices"] = double(p.arch.mesh->vertices.size());
    state.counters["outline_points"] = double(p.outline.size());
}

void BM_PlaceTemplateTraced(benchmark::State& state) {
    Placement& p = placement();
    for (auto _ : state)
        if (!p.place({})) state.SkipWithError("the traced placement failed or fits badly");
    report(state, p);
}
BENCHMARK(BM_PlaceTemplateTraced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaceTemplateGivenOutline(benchmark::State& state) {
    Placement& p = placement();
    for (auto _ : state)
        if (!p.place(p.outline))
            state.SkipWithError("the placement on the given outline failed or fits badly");
    report(state, p);
}
BENCHMARK(BM_PlaceTemplateGivenOutline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CutToothRegion(benchmark::State& state) {
    Placement& p = placement();
    std::size_t faces = 0;
    for (auto _ : state) {
        std::vector<point> outline = p.outline;
        std::unique_ptr<meshkernel::Mesh> region(p.library.cutToothRegion(1, p.crown.type, outline));
        if (!region) state.SkipWithError("no region");
        faces = region ? region->faces.size() : 0;
    }
    state.counters["region_faces"] = double(faces);
    report(state, p);
}
BENCHMARK(BM_CutToothRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
