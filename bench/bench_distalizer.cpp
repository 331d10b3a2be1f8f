// The distalizer arms on the synthetic upper arch of the tests (tests/support/synthetic_arch.h: synthetic,
// not clinical), about 500 k triangles (TAVRO_BENCH_SMALL=1: resolution 16), on the right side: attachment
// on "13", tube on "16", a 37-point round profile, the bend at 0.35 of the way, as the command sets them.
//
//   BM_ArchClearanceBuild/threads    the arch's clearance structure (TriangleBVH, OpenMP) at 1, 2, 4, 8 and
//                                    all threads, beside CGAL's AABB_tree with its distance acceleration
//   BM_ClearanceQueries / BM_CgalClearanceQueries
//                                    signed distances of points 0.5 to 1.5 off the arch (as the sweep asks
//                                    them): TriangleBVH::signedDistance beside CGAL's AABB_tree squared
//                                    distance with Side_of_triangle_mesh for the sign; counter "agree": the
//                                    share of points both put on the same side within 1e-3. Aim: ours at
//                                    most 0.5x CGAL's.
//   BM_ConformedPathRays             the conformed arm's centre line (its rays and normals on the arch)
//   BM_ArmSweep                      the profile sweep over the conformed arm's stations with its clearance
//                                    queries, and the grid
//   BM_ConformedArm                  the whole conformed arm
//   BM_CurvedArm/side                the whole curved arm, right (0, with its sphere bump) and left (1):
//                                    the difference is the bump's cost as the builder pays it (a union
//                                    over the rows the ball reaches, joined back to the rest)
//   BM_SphereUnion / BM_CgalSphereUnion / BM_CgalSphereCorefine
//                                    the bump's union over the whole arm (meshBoolean resolving the open
//                                    arm against the ball, then the largest piece), beside CGAL's
//                                    corefine_and_compute_union called directly on the same two meshes
//                                    (which declines the open arm: counter "done") and CGAL's corefine of
//                                    the pair, the step such a union rests on, alone (/0) and after CGAL's
//                                    self-intersection test of both operands (/1), as our boolean checks
//                                    its input. Aim: the bump within 1.2x the direct call.
// Runs quiet and again under load (bench_load.h).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <QCoreApplication>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/kdtree.h"
#include "bench_cgal_distance.h"
#include "bench_load.h"
#include "bench_meshes.h"
#include "builders/frameworkconstructors/distalizerarms.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

namespace fc = frameworkconstructors;
using meshkernel::Mesh;
using meshkernel::point;

const int kAllThreads = omp_get_max_threads();
constexpr int kProfilePoints = 37;
constexpr long kQueries = 20000;

struct Side {
    point attachment, attachmentZ, tube, tubeX, bend, toBend;
    std::vector<point> profile;
};

struct Data {
    Mesh* arch = nullptr;  // owned by the element
    std::unique_ptr<Object3D> element;
    std::unique_ptr<meshkernel::TriangleBVH> bvh;
    benchcgal::CgalMesh cgalArch;
    benchcgal::Tree cgalTree;
    std::vector<point> queries;
    Side right;
    std::unique_ptr<Mesh> curvedArm, ball;  // the curved right arm before its bump, and the bump
};

// Where a ray from `from` along `dir` meets the arch, or `from` itself.
point hitOr(const Object3D& element, const point& from, const point& dir) {
    point hit;
    return element.intersectRay(from, dir, hit) ? hit : from;
}

Side rightSide(const Object3D& element, const std::vector<synthetic::Tooth>& teeth) {
    const synthetic::Tooth *canine = nullptr, *molar = nullptr;
    for (const synthetic::Tooth& t : teeth) {
        if (t.number == "13") canine = &t;
        if (t.number == "16") molar = &t;
    }
    Side s;
    // The attachment and the tube off the facial surfaces, as seated parts stand.
    s.attachment = hitOr(element, canine->origin + 20.0f * canine->X, -canine->X) + 1.5f * canine->X;
    s.tube = hitOr(element, molar->origin + 20.0f * molar->X, -molar->X) + 2.5f * molar->X;
    s.tubeX = molar->X;
    s.attachmentZ = meshkernel::normalized(s.attachment - s.tube);
    s.bend = s.attachment - 0.35f * meshkernel::dist(s.attachment, s.tube) * s.attachmentZ;
    s.toBend = meshkernel::normalized(s.bend - s.tube);
    // A round profile of radius 0.5 about the attachment, across the arm's way out, turning so that its
    // plane normal points along the arm (-Z_a), as the attachment models' profiles do.
    const point a = meshkernel::normalized(meshkernel::cross(s.attachmentZ, s.tubeX));
    const point b = meshkernel::cross(s.attachmentZ, a);
    for (int i = 0; i < kProfilePoints; ++i) {
        const double t = 2.0 * std::numbers::pi * i / kProfilePoints;
        s.profile.push_back(s.attachment + 0.5f * float(std::cos(t)) * a + 0.5f * float(std::sin(t)) * b);
    }
    return s;
}

// The bump placed as the curved right arm places it (0.25 off the centre line of a type-0 arm), at a row a
// third along the arm, near the arm's own sphere station in the middle of its regular part.
std::unique_ptr<Mesh> bumpFor(const Mesh& arm, const point& tubeX) {
    const std::size_t rows = arm.vertices.size() / kProfilePoints;
    const std::size_t k = rows / 3;
    point c(0, 0, 0), next(0, 0, 0);
    for (int i = 0; i < kProfilePoints; ++i) {
        c += arm.vertices[k * kProfilePoints + std::size_t(i)];
        next += arm.vertices[(k + 1) * kProfilePoints + std::size_t(i)];
    }
    c /= float(kProfilePoints);
    next /= float(kProfilePoints);
    std::unique_ptr<Mesh> ball(meshkernel::MeshGenerator().sphere(20, 20));
    meshkernel::apply_xform(ball.get(), meshkernel::xform::scale(0.5, 0.5, 0.5), true, true);
    meshkernel::apply_xform(ball.get(), meshkernel::xform::trans(0.0, -0.25, 0.0), true, true);
    meshkernel::apply_xform(ball.get(),
                            meshkernel::frameToFrameXform(point(0, 0, 0), point(0, 0, 1), point(1, 0, 0), c,
                                                          meshkernel::normalized(next - c), tubeX),
                            true, true);
    return ball;
}

Data* data() {
    static std::unique_ptr<Data> d = []() -> std::unique_ptr<Data> {
        meshkernel::enable_messages(false);
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(245, 16));
        const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
        std::unique_ptr<Mesh> arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
        if (!arch) return nullptr;
        auto out = std::make_unique<Data>();
        out->arch = arch.release();
        out->arch->need_normals(true);
        out->element = std::make_unique<Object3D>(out->arch, "upperArch", QString(), 1, 1, 1, true);
        out->bvh = std::make_unique<meshkernel::TriangleBVH>(out->arch);
        benchcgal::copyMesh(*out->arch, out->cgalArch);
        benchcgal::buildDistanceTree(out->cgalArch, out->cgalTree);
        const std::size_t step = std::max<std::size_t>(1, out->arch->vertices.size() / kQueries);
        for (std::size_t v = 0, i = 0; v < out->arch->vertices.size(); v += step, ++i)
            out->queries.push_back(out->arch->vertices[v] +
                                   (0.5f + float(i % 3) * 0.5f) * out->arch->normals[v]);
        out->right = rightSide(*out->element, teeth);
        bool ok = true;
        // The left arm is the same arm without its bump.
        out->curvedArm = fc::buildCurvedArm(out->bvh.get(), fc::kArmSideLeft, out->right.attachment,
                                            out->right.bend, out->right.tube, out->right.tubeX,
                                            out->right.toBend, out->right.profile, 0, 0.0f, ok);
        if (!out->curvedArm) return nullptr;
        out->ball = bumpFor(*out->curvedArm, out->right.tubeX);
        return out;
    }();
    return d.get();
}

#define DATA_OR_SKIP()                                                                     \
    Data* d = data();                                                                      \
    if (!d) return state.SkipWithError("the synthetic arch or its arm could not be made"); \
    static_cast<void>(0)

void BM_ArchClearanceBuild(benchmark::State& state) {
    DATA_OR_SKIP();
    omp_set_num_threads(int(state.range(0)));
    for (auto _ : state) {
        meshkernel::TriangleBVH bvh(d->arch);
        benchmark::DoNotOptimize(&bvh);
    }
    omp_set_num_threads(kAllThreads);
    state.counters["triangles/s"] =
        benchmark::Counter(double(d->arch->faces.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CgalClearanceBuild(benchmark::State& state) {
    DATA_OR_SKIP();
    for (auto _ : state) {
        benchcgal::Tree tree;
        benchcgal::buildDistanceTree(d->cgalArch, tree);
        benchmark::DoNotOptimize(&tree);
    }
    state.counters["triangles/s"] =
        benchmark::Counter(double(d->arch->faces.size()), benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<float> ourDistances(const Data& d) {
    std::vector<float> out(d.queries.size());
    for (std::size_t i = 0; i < d.queries.size(); ++i)
        out[i] = d.bvh->signedDistance(d.queries[i]);
    return out;
}

std::vector<float> cgalDistances(const Data& d,
                                 const CGAL::Side_of_triangle_mesh<benchcgal::CgalMesh, benchcgal::K>& side) {
    std::vector<float> out(d.queries.size());
    for (std::size_t i = 0; i < d.queries.size(); ++i) {
        const benchcgal::K::Point_3 p = benchcgal::toCgal(d.queries[i]);
        const double distance = std::sqrt(d.cgalTree.squared_distance(p));
        out[i] = float(side(p) == CGAL::ON_BOUNDED_SIDE ? -distance : distance);
    }
    return out;
}

void BM_ClearanceQueries(benchmark::State& state) {
    DATA_OR_SKIP();
    std::vector<float> ours;
    for (auto _ : state) {
        ours = ourDistances(*d);
        benchmark::DoNotOptimize(ours.data());
    }
    const CGAL::Side_of_triangle_mesh<benchcgal::CgalMesh, benchcgal::K> side(d->cgalArch);
    const std::vector<float> theirs = cgalDistances(*d, side);
    long agree = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
        agree += std::abs(ours[i] - theirs[i]) < 1e-3f ? 1 : 0;
    state.counters["agree"] = double(agree) / double(ours.size());
    state.counters["queries/s"] =
        benchmark::Counter(double(d->queries.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CgalClearanceQueries(benchmark::State& state) {
    DATA_OR_SKIP();
    // The side test's own tree is built by its first query, outside the timing.
    const CGAL::Side_of_triangle_mesh<benchcgal::CgalMesh, benchcgal::K> side(d->cgalArch);
    side(benchcgal::toCgal(d->queries.front()));
    for (auto _ : state) {
        std::vector<float> theirs = cgalDistances(*d, side);
        benchmark::DoNotOptimize(theirs.data());
    }
    state.counters["queries/s"] =
        benchmark::Counter(double(d->queries.size()), benchmark::Counter::kIsIterationInvariantRate);
}

point startOf(const Side& s) {
    return s.tube + 5.95f * s.toBend;
}

void BM_ConformedPathRays(benchmark::State& state) {
    DATA_OR_SKIP();
    std::vector<point> path;
    for (auto _ : state) {
        path = fc::conformedArmPath(fc::kArmSideRight, d->element.get(), d->right.attachment,
                                    startOf(d->right), 2.0f, 2.5f);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = double(path.size());
}

void BM_ArmSweep(benchmark::State& state) {
    DATA_OR_SKIP();
    const std::vector<point> path = fc::conformedArmPath(fc::kArmSideRight, d->element.get(),
                                                         d->right.attachment, startOf(d->right), 2.0f, 2.5f);
    if (path.size() < 3) return state.SkipWithError("no centre line");
    std::vector<fc::ArmStation> stations(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const point next = path[std::min(i + 1, path.size() - 1)], before = path[i > 0 ? i - 1 : 0];
        stations[i] = {path[i], meshkernel::normalized(next - before), 1.0f};
    }
    int rows = 0;
    bool clear = true;
    for (auto _ : state) {
        clear = true;
        std::vector<point> points =
            fc::sweepArmProfile(d->right.profile, stations, d->right.tubeX, d->bvh.get(),
                                fc::kConformedArmClearance, true, clear, rows);
        std::unique_ptr<Mesh> grid(
            meshkernel::MeshGenerator().grid(std::move(points), kProfilePoints, rows, true));
        benchmark::DoNotOptimize(grid.get());
    }
    state.counters["sections"] = double(rows);
    state.counters["clear"] = clear ? 1 : 0;
}

void BM_ConformedArm(benchmark::State& state) {
    DATA_OR_SKIP();
    bool ok = true;
    for (auto _ : state) {
        ok = true;
        std::unique_ptr<Mesh> arm = fc::buildConformedArm(
            d->element.get(), d->bvh.get(), fc::kArmSideRight, d->right.attachment, d->right.tube, 2.0f,
            d->right.tubeX, d->right.attachmentZ, d->right.toBend, d->right.profile, 0, 0.0f, ok);
        if (!arm) return state.SkipWithError("no conformed arm");
        benchmark::DoNotOptimize(arm.get());
    }
    state.counters["clear"] = ok ? 1 : 0;
}

void BM_CurvedArm(benchmark::State& state) {
    DATA_OR_SKIP();
    const int side = int(state.range(0));
    std::size_t faces = 0;
    for (auto _ : state) {
        bool ok = true;
        std::unique_ptr<Mesh> arm =
            fc::buildCurvedArm(d->bvh.get(), side, d->right.attachment, d->right.bend, d->right.tube,
                               d->right.tubeX, d->right.toBend, d->right.profile, 0, 0.0f, ok);
        if (!arm) return state.SkipWithError("no curved arm");
        faces = arm->faces.size();
    }
    state.counters["faces"] = double(faces);
}

void BM_SphereUnion(benchmark::State& state) {
    DATA_OR_SKIP();
    std::size_t faces = 0;
    for (auto _ : state) {
        const meshkernel::KDtree armTree(d->curvedArm->vertices), ballTree(d->ball->vertices);
        std::vector<Mesh*> pieces = meshkernel::meshBoolean(
            unsigned(meshkernel::BooleanOp::Union), d->curvedArm.get(), &armTree, d->ball.get(), &ballTree);
        if (pieces.empty()) return state.SkipWithError("the union failed");
        Mesh joined;
        meshkernel::appendMeshes(&joined, pieces, true);
        meshkernel::keepLargestComponent(&joined);
        faces = joined.faces.size();
    }
    state.counters["faces"] = double(faces);
}

void BM_CgalSphereUnion(benchmark::State& state) {
    DATA_OR_SKIP();
    benchcgal::CgalMesh arm, ball;
    benchcgal::copyMesh(*d->curvedArm, arm);
    benchcgal::copyMesh(*d->ball, ball);
    std::size_t faces = 0;
    bool done = false;
    for (auto _ : state) {
        state.PauseTiming();
        benchcgal::CgalMesh a = arm, b = ball, out;
        state.ResumeTiming();
        done = CGAL::Polygon_mesh_processing::corefine_and_compute_union(a, b, out);
        faces = out.number_of_faces();
    }
    // CGAL's union asks for two closed meshes; on the open arm it declines, which the counter shows.
    state.counters["done"] = done ? 1 : 0;
    state.counters["faces"] = double(faces);
}

// The corefinement that any union of the open arm with the ball rests on, called directly; with the
// argument 1 after CGAL's own self-intersection test of both operands, the check our boolean makes before
// it takes them.
void BM_CgalSphereCorefine(benchmark::State& state) {
    DATA_OR_SKIP();
    const bool checked = state.range(0) != 0;
    benchcgal::CgalMesh arm, ball;
    benchcgal::copyMesh(*d->curvedArm, arm);
    benchcgal::copyMesh(*d->ball, ball);
    std::size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchcgal::CgalMesh a = arm, b = ball;
        state.ResumeTiming();
        if (checked && (CGAL::Polygon_mesh_processing::does_self_intersect(a) ||
                        CGAL::Polygon_mesh_processing::does_self_intersect(b)))
            return state.SkipWithError("an operand intersects itself");
        CGAL::Polygon_mesh_processing::corefine(a, b);
        faces = a.number_of_faces() + b.number_of_faces();
    }
    state.counters["faces"] = double(faces);
}

BENCHMARK(BM_ArchClearanceBuild)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(kAllThreads)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalClearanceBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearanceQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalClearanceQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConformedPathRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArmSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConformedArm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedArm)->Arg(fc::kArmSideRight)->Arg(fc::kArmSideLeft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSphereUnion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSphereCorefine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The element builds its search structures on the application pool; no display.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchload::runQuietAndLoaded();
    benchmark::Shutdown();
    return 0;
}
