// The orientation's pool jobs: the two of the arch on the synthetic upper arch of the tests
// (tests/support/synthetic_arch.h; synthetic, not clinical), turned by a known motion away from the
// standard frame it is built in, and the crop of the face job:
//
//   symmetry  our worker (mirror copy, two ICP registrations, the plane through the midpoints, the copy
//             moved into the standard frame) at 1 .. all OpenMP threads, from the guess of five picked
//             points, beside Open3D's point-to-plane ICP of the same mirrored copy onto the arch from the
//             same start, followed by the same midpoint plane fit. Counters: plane_err_deg, the angle between
//             the found and the true mid-sagittal normal; offset_mm, the found plane's distance from the true
//             one at the arch's centre. Aim: ours within 1.0x of Open3D at no larger plane error.
//   refine    our refined copy (midpoint levels until the mean edge is at most 0.195, normals, vertex-to-
//             face maps) beside Open3D's SubdivideMidpoint by the same number of levels and its vertex
//             normals, on a coarser arch that needs three levels. Aim: 1.0x.
//   face      the face job's crop (visibleSurfaceCopy: one ray per vertex against the whole scan, the faces
//             seen kept, cleaned, the largest piece) on the synthetic face with its nose
//             (tests/support/synthetic_face.h), seen from in front and above, at 1 .. all OpenMP threads;
//             its rays alone (verticesHiddenAlong, ray scene built inside the timing) beside Open3D's
//             RaycastingScene::CastRays on the same rays, its scene built inside the timing too. CastRays
//             has no near limit, so its rays start 1e-4 along the direction; it counts hits on either side
//             of a face where ours counts faces turned towards the ray. Counters: hidden vertices, the
//             share on which the two agree, the crop's faces. Aim: our rays 1.0x Open3D.
//
//   road      the refined and undercut models made after the accepted orientation, on the window road's
//             upper arch (bench_road_arch.h: resolution 24 with its palate, in the standard frame, 21 k
//             triangles; argument 24) and, full size only, the same arch at resolution 155 (about 221 k
//             triangles, as a real scan; argument 155), as the
//             orientation page launches them for the expander scheme: RoadRefinedModels times the whole
//             wait (prepareDerivedModels on the GUI thread, then workerRefsModels on a fresh element);
//             RoadRefinedStages each stage on its own fresh element: s_prepare, s_refined
//             (refinedModelCopy), s_undercut (undercutModelOf) and within it s_tree (the element's
//             KD-tree), s_visible (the visible part: keepVisibleFaces and the crumbs dropped), s_curtain (the
//             rest before the first meshing: border front and curtain), s_pivoting (ball pivoting, its
//             cleaning left out), s_pivot_cleaning, s_finish (after the meshing: unused points, normals,
//             orientation), s_cleaning (every cleanMesh of the build) and s_elements (the completion's two
//             elements made, without a view). Figures in milliseconds. The meshing and cleaning are
//             timed where the build calls them: this program's link routes those two kernel calls through
//             the timers below. Aim: the whole wait under 3 s on all threads.
//
// Sizes: the 500 k-triangle arch (resolution 245) and, for the refinement, resolution 64; the face of
// 500 k triangles (512 around, 490 rings); with TAVRO_BENCH_SMALL=1 resolutions 16 and 24 and a face of
// 32 x 40. The unions are cached in the build folder. Open3D stays in this
// program: it carries its own copies of libraries the application uses.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <open3d/geometry/PointCloud.h>
#include <open3d/geometry/TriangleMesh.h>
#include <open3d/pipelines/registration/Registration.h>
#include <open3d/pipelines/registration/TransformationEstimation.h>
#include <open3d/utility/Logging.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/specialtools.h"
#include "MeshKernel/subdiv.h"
#include "bench_meshes.h"
#include "bench_open3d_rays.h"
#include "bench_road_arch.h"
#include "builders/workers/facesymmetryplane.h"
#include "builders/workers/refinedmodels.h"
#include "builders/workers/symmetryplane.h"
#include "documents/projectreader.h"
#include "synthetic_face.h"
#include "turned_arch.h"

// The undercut build's meshing and cleaning, timed where the build calls them (the link wraps both
// kernel symbols for this program; see CMakeLists.txt). Timing is on only inside RoadRefinedStages.
namespace stagetimes {
using Clock = std::chrono::steady_clock;
bool on = false;
int pivotings = 0;
double pivoting = 0, pivotCleaning = 0, cleaning = 0;
Clock::time_point firstPivoting, lastPivoted;
bool inPivoting = false;

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
void reset() {
    pivotings = 0;
    pivoting = pivotCleaning = cleaning = 0;
    inPivoting = false;
}
}  // namespace stagetimes

extern "C" meshkernel::Mesh* __real__ZN10meshkernel29ballPivotingSurfaceFromPointsEPNS_4MeshEj(
    meshkernel::Mesh*, std::uint32_t);
extern "C" bool __real__ZN10meshkernel9cleanMeshEPNS_4MeshE(meshkernel::Mesh*);

extern "C" meshkernel::Mesh* __wrap__ZN10meshkernel29ballPivotingSurfaceFromPointsEPNS_4MeshEj(
    meshkernel::Mesh* points, std::uint32_t seed) {
    if (!stagetimes::on)
        return __real__ZN10meshkernel29ballPivotingSurfaceFromPointsEPNS_4MeshEj(points, seed);
    const auto start = stagetimes::Clock::now();
    if (stagetimes::pivotings++ == 0) stagetimes::firstPivoting = start;
    stagetimes::inPivoting = true;
    meshkernel::Mesh* result =
        __real__ZN10meshkernel29ballPivotingSurfaceFromPointsEPNS_4MeshEj(points, seed);
    stagetimes::inPivoting = false;
    stagetimes::lastPivoted = stagetimes::Clock::now();
    stagetimes::pivoting += stagetimes::ms(start, stagetimes::lastPivoted);
    return result;
}

extern "C" bool __wrap__ZN10meshkernel9cleanMeshEPNS_4MeshE(meshkernel::Mesh* mesh) {
    if (!stagetimes::on) return __real__ZN10meshkernel9cleanMeshEPNS_4MeshE(mesh);
    const auto start = stagetimes::Clock::now();
    const bool changed = __real__ZN10meshkernel9cleanMeshEPNS_4MeshE(mesh);
    const double took = stagetimes::ms(start, stagetimes::Clock::now());
    stagetimes::cleaning += took;
    if (stagetimes::inPivoting) stagetimes::pivotCleaning += took;
    return changed;
}

namespace {

using meshkernel::Mesh;
using meshkernel::point;
namespace reg = open3d::pipelines::registration;

// Every thread the process may use, as it starts.
const int kAllThreads = omp_get_max_threads();

struct SymmetryData {
    turnedarch::Arch arch;
    std::unique_ptr<Object3D> model;
    WorkerSymmetryPlane guess;  // the record as the launcher leaves it
    point trueNormal, trueCentre;
    std::shared_ptr<open3d::geometry::PointCloud> target;  // the arch with its normals
};

SymmetryData* symmetryData() {
    static std::unique_ptr<SymmetryData> d = [] {
        meshkernel::enable_messages(false);
        auto data = std::make_unique<SymmetryData>();
        data->arch = turnedarch::makeArch(true, int(benchdata::size(245, 16)));
        if (!data->arch.turned) return std::unique_ptr<SymmetryData>();
        data->model =
            std::make_unique<Object3D>(new Mesh(*data->arch.turned), "upperArch", QString(), 1, 1, 1, true);
        const ArchPlaneGuess g = guessArchPlane(data->arch.picks, -data->arch.viewDirection, false);
        data->guess.model = data->model.get();
        fillSymmetryGuess(data->guess, g, data->arch.picks);
        prepareSymmetryPlane(&data->guess);
        data->trueNormal = turnedarch::turnDirection(data->arch.turn, point(1, 0, 0));
        data->trueCentre = data->arch.turn * point(0, 0, 0);
        data->target = std::make_shared<open3d::geometry::PointCloud>();
        const Mesh& m = *data->model->mesh;
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            data->target->points_.emplace_back(m.vertices[i][0], m.vertices[i][1], m.vertices[i][2]);
            data->target->normals_.emplace_back(m.normals[i][0], m.normals[i][1], m.normals[i][2]);
        }
        return data;
    }();
    return d.get();
}

void reportPlane(benchmark::State& state, const SymmetryData& d, const point& normal, const point& centre) {
    state.counters["plane_err_deg"] = turnedarch::angleDegrees(normal, d.trueNormal);
    state.counters["offset_mm"] = std::abs(meshkernel::dot(centre - d.trueCentre, d.trueNormal));
    state.counters["vertices"] = double(d.model->mesh->vertices.size());
    state.counters["threads"] = double(omp_get_max_threads());
}

void BM_SymmetryWorker(benchmark::State& state) {
    SymmetryData* d = symmetryData();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(int(state.range(0)));
    WorkerSymmetryPlane record;
    for (auto _ : state) {
        record.model = d->guess.model;
        record.plane = d->guess.plane;
        symmetryPlaneWorker(&record);
        benchmark::DoNotOptimize(record.result.get());
    }
    if (!record.refined || !record.result) state.SkipWithError("the refinement failed");
    reportPlane(state, *d, record.frame.axisX, record.frame.origin);
}

// The guess plane handed to the refinement: the launcher's centre with normal G'.
void BM_Open3dMirrorICP(benchmark::State& state) {
    SymmetryData* d = symmetryData();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    open3d::utility::SetVerbosityLevel(open3d::utility::VerbosityLevel::Error);
    omp_set_num_threads(int(state.range(0)));
    const Mesh& m = *d->model->mesh;
    const point o = d->guess.plane.centre, n = d->guess.plane.axisY;
    point normal, mainAxis, thirdAxis, centroid;
    for (auto _ : state) {
        open3d::geometry::PointCloud mirror;
        mirror.points_.reserve(m.vertices.size());
        mirror.normals_.reserve(m.vertices.size());
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const point v = m.vertices[i] - n * (2.0f * meshkernel::dot(m.vertices[i] - o, n));
            const point w = m.normals[i] - n * (2.0f * meshkernel::dot(m.normals[i], n));
            mirror.points_.emplace_back(v[0], v[1], v[2]);
            mirror.normals_.emplace_back(w[0], w[1], w[2]);
        }
        const reg::RegistrationResult result =
            reg::RegistrationICP(mirror, *d->target, 5.0, Eigen::Matrix4d::Identity(),
                                 reg::TransformationEstimationPointToPlane());
        std::vector<point> midpoints;
        const std::size_t step = std::max<std::size_t>(1, m.vertices.size() / 30);
        for (std::size_t k = 0; k < m.vertices.size(); k += step) {
            const Eigen::Vector3d q = result.transformation_.block<3, 3>(0, 0) * mirror.points_[k] +
                                      result.transformation_.block<3, 1>(0, 3);
            const point aligned{float(q[0]), float(q[1]), float(q[2])};
            midpoints.push_back((aligned + m.vertices[k]) * 0.5f);
        }
        float maxDistance = 0;
        double smallest = 0;
        meshkernel::computePrincipalAxes(midpoints, normal, mainAxis, thirdAxis, centroid, maxDistance,
                                         smallest);
        benchmark::DoNotOptimize(normal);
    }
    if (meshkernel::dot(normal, n) < 0.0f) normal = -normal;
    reportPlane(state, *d, normal, centroid);
}

struct RefineData {
    std::unique_ptr<Mesh> arch;
    int levels = 0;
    std::shared_ptr<open3d::geometry::TriangleMesh> peer;
};

RefineData* refineData() {
    static std::unique_ptr<RefineData> d = [] {
        meshkernel::enable_messages(false);
        auto data = std::make_unique<RefineData>();
        synthetic::ArchParams params;
        params.resolution = int(benchdata::size(64, 24));
        data->arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
        if (!data->arch) return std::unique_ptr<RefineData>();
        Mesh probe(*data->arch);
        data->levels =
            meshkernel::subdivideToEdgeLength(&probe, project::kRefinedEdgeLength, project::kMaxRefinedFaces);
        data->peer = std::make_shared<open3d::geometry::TriangleMesh>();
        for (const point& v : data->arch->vertices)
            data->peer->vertices_.emplace_back(v[0], v[1], v[2]);
        for (const Mesh::Face& f : data->arch->faces)
            data->peer->triangles_.emplace_back(f[0], f[1], f[2]);
        return data;
    }();
    return d.get();
}

void BM_RefinedModelCopy(benchmark::State& state) {
    RefineData* d = refineData();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(kAllThreads);
    std::size_t faces = 0;
    for (auto _ : state) {
        std::unique_ptr<Mesh> refined = refinedModelCopy(d->arch.get());
        faces = refined->faces.size();
        benchmark::DoNotOptimize(refined.get());
    }
    if (faces != d->arch->faces.size() << (2 * d->levels)) state.SkipWithError("not four faces per level");
    state.counters["levels"] = d->levels;
    state.counters["faces_in"] = double(d->arch->faces.size());
    state.counters["faces_out"] = double(faces);
}

void BM_Open3dRefinement(benchmark::State& state) {
    RefineData* d = refineData();
    if (!d) return state.SkipWithError("the synthetic arch could not be made");
    omp_set_num_threads(kAllThreads);
    std::size_t faces = 0;
    for (auto _ : state) {
        std::shared_ptr<open3d::geometry::TriangleMesh> refined = d->peer->SubdivideMidpoint(d->levels);
        refined->ComputeVertexNormals();
        faces = refined->triangles_.size();
        benchmark::DoNotOptimize(refined.get());
    }
    if (faces != d->arch->faces.size() << (2 * d->levels)) state.SkipWithError("not four faces per level");
    state.counters["levels"] = d->levels;
    state.counters["faces_out"] = double(faces);
}

constexpr float kOpen3dStart = 1e-4f;

struct FaceData {
    std::unique_ptr<Mesh> face;
    point view;
    benchdata::Open3dRays peer;
    std::vector<unsigned char> ours;  // the vertices our rays hide, for the agreement counter
};

FaceData* faceData() {
    static std::unique_ptr<FaceData> d = [] {
        meshkernel::enable_messages(false);
        auto data = std::make_unique<FaceData>();
        data->face.reset(syntheticface::faceMesh(int(benchdata::size(512, 32)), int(benchdata::size(490, 40)),
                                                 point(), true));
        data->view = meshkernel::normalized(point(0, 1, 0.5f));
        data->peer = benchdata::open3dRays(*data->face, data->view, kOpen3dStart);
        return data;
    }();
    return d.get();
}

void BM_FaceCrop(benchmark::State& state) {
    FaceData* d = faceData();
    omp_set_num_threads(int(state.range(0)));
    std::size_t faces = 0;
    for (auto _ : state) {
        const std::unique_ptr<Mesh> crop = visibleSurfaceCopy(d->face.get(), d->view);
        faces = crop->faces.size();
        benchmark::DoNotOptimize(crop.get());
    }
    omp_set_num_threads(kAllThreads);
    if (faces == 0 || faces >= d->face->faces.size()) state.SkipWithError("the crop kept nothing or all");
    state.counters["faces_in"] = double(d->face->faces.size());
    state.counters["faces_kept"] = double(faces);
}

void BM_FaceCropRays(benchmark::State& state) {
    FaceData* d = faceData();
    omp_set_num_threads(int(state.range(0)));
    std::vector<unsigned char> hidden;
    for (auto _ : state) {
        hidden = meshkernel::verticesHiddenAlong(*d->face, d->face.get(), d->view);
        benchmark::DoNotOptimize(hidden.data());
    }
    omp_set_num_threads(kAllThreads);
    d->ours = hidden;
    state.counters["vertices"] = double(hidden.size());
    state.counters["hidden"] = double(std::count(hidden.begin(), hidden.end(), 1));
}

void BM_Open3dFaceRays(benchmark::State& state) {
    FaceData* d = faceData();
    benchdata::timeOpen3dCastRays(state, d->peer, d->ours, "hidden");
}

// A fresh element of the road's upper arch in the standard frame: no tree, no maps yet, as the orientation
// leaves the model it has just moved.
std::unique_ptr<Object3D> roadElement(int resolution) {
    const benchroad::RoadArch& road = benchroad::roadArch(true, resolution);
    if (!road.standard) return nullptr;
    return std::make_unique<Object3D>(new Mesh(*road.standard), "upperArch", QString(), 1, 1, 1, true);
}

void reportRoadModels(benchmark::State& state, const Mesh* refined, const Mesh* undercut) {
    if (!refined || !undercut) state.SkipWithError("a derived model was not built");
    state.counters["arch_faces"] =
        double(benchroad::roadArch(true, int(state.range(0))).standard->faces.size());
    state.counters["refined_faces"] = double(refined ? refined->faces.size() : 0);
    state.counters["undercut_faces"] = double(undercut ? undercut->faces.size() : 0);
    state.counters["threads"] = double(omp_get_max_threads());
}

void BM_RoadRefinedModels(benchmark::State& state) {
    meshkernel::enable_messages(false);
    omp_set_num_threads(kAllThreads);
    std::unique_ptr<WorkerRefsModels> record;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Object3D> model = roadElement(int(state.range(0)));
        if (!model) return state.SkipWithError("the synthetic arch could not be made");
        record = std::make_unique<WorkerRefsModels>();
        record->model = model.get();
        record->upperArch = true;
        state.ResumeTiming();
        prepareDerivedModels(model.get());
        workerRefsModels(record.get());
        state.PauseTiming();
        record->model = nullptr;
        model.reset();
        state.ResumeTiming();
    }
    reportRoadModels(state, record->refined.get(), record->undercut.get());
}

void BM_RoadRefinedStages(benchmark::State& state) {
    using Clock = stagetimes::Clock;
    meshkernel::enable_messages(false);
    omp_set_num_threads(kAllThreads);
    std::map<std::string, double> times;
    std::unique_ptr<Mesh> refined, undercut;
    for (auto _ : state) {
        std::unique_ptr<Object3D> model = roadElement(int(state.range(0)));
        if (!model) return state.SkipWithError("the synthetic arch could not be made");
        auto t = Clock::now();
        prepareDerivedModels(model.get());
        times["s_prepare"] = stagetimes::ms(t, Clock::now());
        t = Clock::now();
        refined = refinedModelCopy(model->mesh);
        times["s_refined"] = stagetimes::ms(t, Clock::now());

        // The visible part alone, as the build makes it first, on a copy of the prepared model.
        {
            t = Clock::now();
            Mesh work(*model->mesh);
            meshkernel::keepVisibleFaces(&work, model->mesh, undercutDirection(true));
            meshkernel::dropSmallComponents(&work, 5);
            times["s_visible"] = stagetimes::ms(t, Clock::now());
        }
        stagetimes::reset();
        stagetimes::on = true;
        const auto start = Clock::now();
        model->getKDtree();
        const auto treeBuilt = Clock::now();
        undercut = undercutModelOf(model.get(), true);
        const auto end = Clock::now();
        stagetimes::on = false;
        times["s_tree"] = stagetimes::ms(start, treeBuilt);
        times["s_undercut"] = stagetimes::ms(start, end);
        if (stagetimes::pivotings > 0) {
            times["s_curtain"] = stagetimes::ms(treeBuilt, stagetimes::firstPivoting) - times["s_visible"];
            times["s_pivoting"] = stagetimes::pivoting - stagetimes::pivotCleaning;
            times["s_pivot_cleaning"] = stagetimes::pivotCleaning;
            times["s_finish"] = stagetimes::ms(stagetimes::lastPivoted, end);
        }
        times["s_cleaning"] = stagetimes::cleaning;
        // The completion's part that needs no view: the two elements made (their buffers filled).
        if (refined && undercut) {
            const Mesh refinedCopy(*refined), undercutCopy(*undercut);
            t = Clock::now();
            Object3D refinedElement(new Mesh(refinedCopy), "upper_refined", QString(), 1, 1, 1, true);
            Object3D undercutElement(new Mesh(undercutCopy), "upper_undercut", QString(), 1, 1, 1, true);
            times["s_elements"] = stagetimes::ms(t, Clock::now());
        }
    }
    for (const auto& [name, ms] : times)
        state.counters[name] = ms;
    state.counters["pivotings"] = stagetimes::pivotings;
    reportRoadModels(state, refined.get(), undercut.get());
}

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int t = 1; t < kAllThreads; t *= 2)
        b->Arg(t);
    b->Arg(kAllThreads);
}

BENCHMARK(BM_SymmetryWorker)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dMirrorICP)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefinedModelCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dRefinement)->Unit(benchmark::kMillisecond)->UseRealTime();
// The road's own arch (resolution 24, 21 k triangles) and, full size only, one of about 221 k (155).
void roadResolutions(benchmark::internal::Benchmark* b) {
    b->Arg(24);
    if (benchdata::size(1, 0) == 1) b->Arg(155);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(int(benchdata::size(3, 1)));
}
BENCHMARK(BM_RoadRefinedModels)->Apply(roadResolutions);
BENCHMARK(BM_RoadRefinedStages)->Apply(roadResolutions);
BENCHMARK(BM_FaceCrop)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceCropRays)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dFaceRays)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
