// The distalizer's final models on the synthetic upper arch of the tests (tests/support/synthetic_arch.h:
// synthetic, not clinical; TAVRO_BENCH_SMALL=1: resolution 12), with one side of box parts on tooth "24" as
// the job is given them: the attachment over the crown, the arm apart from it towards the molar, the jig
// joining both and a cut taking the jig's corner.
//
//   BM_ClearanceArch                 the arch copy offset by 0.03, the first stage
//   BM_SideModel/threads             buildSideModel at the shared thread counts; counter "same": 1 when
//                                    the body's vertexDigest equals the one of the first run (the hole
//                                    fills draw from generators of their own, so it should read 1 at every
//                                    thread count; 0 says a run depended on something else).
//   BM_ClearanceCut / BM_CgalClearanceCut
//                                    the side's clearance cut (united body minus the clearance arch) through
//                                    the kernel's boolean as the side build calls it, beside CGAL's
//                                    corefine_and_compute_difference called directly on the same two meshes;
//                                    counter "same": 1 when both results have as many faces and vertices.
//                                    Aim: within 1.2x the direct call.
//   BM_UpperModel                    the upper arch closed with its base
//   BM_BuildFinalModels/threads      the whole job on that record; counter "same" as above for the side
// Runs quiet and again under load (bench_load.h).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <CGAL/Polygon_mesh_processing/corefinement.h>

#include <QCoreApplication>
#include <map>
#include <memory>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "bench_cgal_distance.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "bite_blocks.h"
#include "builders/workers/distalizerexport.h"
#include "builders/workers/distalizerfinalmodels.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using benchcgal::CgalMesh;
using meshkernel::Mesh;
using meshkernel::point;

const int kAllThreads = omp_get_max_threads();

struct Data {
    std::unique_ptr<Mesh> arch, clearance, attachment, arm, jig, cut, united;
};

point axis(int k, float s) {
    point e(0, 0, 0);
    e[k] = s;
    return e;
}

Data& data() {
    static Data d = [] {
        Data d;
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(24, 12));
        const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
        d.arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
        const synthetic::Tooth *premolar = nullptr, *molar = nullptr;
        for (const synthetic::Tooth& t : teeth) {
            if (t.number == "24") premolar = &t;
            if (t.number == "26") molar = &t;
        }
        const point a = premolar->origin + 2.0f * premolar->X;
        const point toMolar = molar->origin - premolar->origin;
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(toMolar[i]) > std::fabs(toMolar[k])) k = i;
        const float s = toMolar[k] < 0 ? -1.0f : 1.0f;
        const auto half = [k](float along, float across) {
            point h(across, across, across);
            h[k] = along;
            return h;
        };
        d.attachment.reset(bitetest::box(a, point(1.2f, 1.2f, 1.2f), 8));
        d.arm.reset(bitetest::box(a + axis(k, s * 5.7f), half(4.0f, 0.6f), 8));
        d.jig.reset(bitetest::box(a + axis(k, s * 1.6f), half(1.0f, 0.9f), 8));
        const int up = k == 1 ? 2 : 1;
        d.cut.reset(bitetest::box(a + axis(k, s * 2.4f) + axis(up, 0.8f), point(0.4f, 0.4f, 0.4f), 4));
        d.clearance = std::make_unique<Mesh>(*d.arch);
        meshkernel::offset(d.clearance.get(), 0.03f);
        // The body the clearance cut takes: attachment and arm with the trimmed jig.
        Mesh body(*d.attachment);
        meshkernel::appendMesh(&body, new Mesh(*d.arm), true);
        Mesh jig(*d.jig), cut(*d.cut);
        std::unique_ptr<Mesh> trimmed =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, &jig, &cut);
        if (trimmed) d.united = meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, &body, trimmed.get());
        return d;
    }();
    return d;
}

CgalMesh toCgal(const Mesh& m) {
    CgalMesh c;
    benchcgal::copyMesh(m, c);
    return c;
}

// The digest of the first run per benchmark name; "same" tells whether this run's agrees.
void compareDigest(benchmark::State& state, const char* name, const Mesh* result) {
    static std::map<std::string, QString> first;
    const QString digest = vertexDigest(result);
    if (digest.isEmpty()) {
        state.SkipWithError("no result");
        return;
    }
    auto [it, inserted] = first.emplace(name, digest);
    state.counters["same"] = it->second == digest ? 1 : 0;
}

void BM_ClearanceArch(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        Mesh copy(*d.arch);
        meshkernel::offset(&copy, 0.03f);
        benchmark::DoNotOptimize(copy.vertices.data());
    }
}

void BM_SideModel(benchmark::State& state) {
    Data& d = data();
    omp_set_num_threads(int(state.range(0)));
    std::unique_ptr<Mesh> side;
    for (auto _ : state)
        side = buildSideModel(d.attachment.get(), d.jig.get(), d.cut.get(), d.arm.get(), d.clearance.get(),
                              nullptr);
    omp_set_num_threads(kAllThreads);
    compareDigest(state, "side", side.get());
}

void BM_ClearanceCut(benchmark::State& state) {
    Data& d = data();
    if (!d.united) {
        state.SkipWithError("the body could not be united");
        return;
    }
    std::unique_ptr<Mesh> cut;
    for (auto _ : state) {
        Mesh body(*d.united), arch(*d.clearance);
        const meshkernel::KDtree treeA(body.vertices), treeB(arch.vertices);
        cut = meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, &body, &arch, &treeA, &treeB);
    }
    if (!cut) {
        state.SkipWithError("the clearance cut failed");
        return;
    }
    CgalMesh a = toCgal(*d.united), b = toCgal(*d.clearance), out;
    CGAL::Polygon_mesh_processing::corefine_and_compute_difference(a, b, out);
    state.counters["same"] =
        cut->faces.size() == out.number_of_faces() && cut->vertices.size() == out.number_of_vertices() ? 1
                                                                                                       : 0;
}

void BM_CgalClearanceCut(benchmark::State& state) {
    Data& d = data();
    if (!d.united) {
        state.SkipWithError("the body could not be united");
        return;
    }
    for (auto _ : state) {
        CgalMesh a = toCgal(*d.united), b = toCgal(*d.clearance), out;
        if (!CGAL::Polygon_mesh_processing::corefine_and_compute_difference(a, b, out))
            state.SkipWithError("CGAL declined the difference");
        benchmark::DoNotOptimize(out.number_of_faces());
    }
}

void BM_UpperModel(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        std::unique_ptr<Mesh> closed(
            Tools3D::closeModelWithBase(new Mesh(*d.arch), point(0, 1, 0), false, point(0, 0, 0)));
        benchmark::DoNotOptimize(closed.get());
    }
}

void BM_BuildFinalModels(benchmark::State& state) {
    Data& d = data();
    omp_set_num_threads(int(state.range(0)));
    QString digest;
    std::unique_ptr<Mesh> side;
    for (auto _ : state) {
        WorkerDigitalDistalizerExporter record;
        record.upperArch = d.arch.get();
        record.left.attachment = d.attachment.get();
        record.left.jig = d.jig.get();
        record.left.arm = d.arm.get();
        record.left.cut = d.cut.get();
        buildFinalModels(&record);
        side = std::move(record.left.model);
    }
    omp_set_num_threads(kAllThreads);
    compareDigest(state, "final", side.get());
}

void threads(benchmark::internal::Benchmark* b) {
    for (int n : benchdata::threadCounts())
        b->Arg(n);
}

BENCHMARK(BM_ClearanceArch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideModel)->Apply(threads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearanceCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalClearanceCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpperModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFinalModels)->Apply(threads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchload::runQuietAndLoaded();
    benchmark::Shutdown();
    return 0;
}
