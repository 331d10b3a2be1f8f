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
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/specialtools.h"
#include "MeshKernel/subdiv.h"
#include "bench_meshes.h"
#include "bench_open3d_rays.h"
#include "builders/workers/facesymmetryplane.h"
#include "builders/workers/refinedmodels.h"
#include "builders/workers/symmetryplane.h"
#include "documents/projectreader.h"
#include "synthetic_face.h"
#include "turned_arch.h"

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

void threadCounts(benchmark::internal::Benchmark* b) {
    for (int t = 1; t < kAllThreads; t *= 2)
        b->Arg(t);
    b->Arg(kAllThreads);
}

BENCHMARK(BM_SymmetryWorker)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dMirrorICP)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefinedModelCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dRefinement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceCrop)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceCropRays)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open3dFaceRays)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
