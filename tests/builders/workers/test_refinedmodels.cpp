// The models derived from an oriented arch without a window: the refined copy, the undercut direction per
// arch, and the three post-processing jobs on the synthetic arches (synthetic, not clinical).
#include <gtest/gtest.h>

#include <omp.h>

#include <QString>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/base/messages.h"
#include "builders/workers/refinedmodels.h"
#include "documents/projectreader.h"
#include "fixtures.h"
#include "mesh_hash.h"
#include "synthetic_arch.h"
#include "synthetic_palate.h"

#ifndef TAVRO_TEST_CACHE
// Fallback for builds that do not define the folder handed to archModel.
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Callers give the mesh away, by release() or with a fresh new, and do not delete it themselves.
std::unique_ptr<Object3D> object(Mesh* m, const char* name) {
    return std::make_unique<Object3D>(m, name, QString(), 1, 1, 1, true);
}

float meanEdge(Mesh& m) {
    return m.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN);
}

TEST(RefinedModelCopy, SubdividesACopyUntilItsEdgesAreFine) {
    struct {
        const char* what;
        Mesh source;
    } cases[] = {
        {"edges of about 0.5", fixtures::makeSphere(2, 2.0f)},
        {"edges of about 2", fixtures::makeSphere(1, 4.0f)},
        {"edges already fine: a plain copy", fixtures::makeSphere(3, 0.3f)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // refinedModelCopy gets a mutable pointer, so the source is saved here and compared with
        // itself afterwards.
        const Mesh before = c.source;
        // Each midpoint level halves every edge and quadruples the faces: no level more than needed.
        std::size_t faceFactor = 1;
        // The spheres are closed, so each edge borders two faces and yields four edges of half its
        // length: its own two halves and one inner edge in each face. The mean therefore halves
        // exactly per level. With a limit of, say, 0.2, a mean of 0.5 would go to 0.25 and 0.125:
        // two levels and 16 times the faces. A mean already within the limit leaves the factor at
        // 1.
        for (float edge = meanEdge(c.source); edge > project::kRefinedEdgeLength; edge *= 0.5f)
            faceFactor *= 4;
        std::unique_ptr<Mesh> refined = refinedModelCopy(&c.source);
        ASSERT_NE(refined, nullptr);
        EXPECT_LE(meanEdge(*refined), project::kRefinedEdgeLength);
        EXPECT_EQ(refined->faces.size(), c.source.faces.size() * faceFactor);
        // The copy must come with its normals and its vertex to face table already filled, one
        // entry per vertex.
        EXPECT_EQ(refined->normals.size(), refined->vertices.size());
        EXPECT_EQ(refined->vertex_faces.size(), refined->vertices.size());
        EXPECT_EQ(c.source.vertices, before.vertices);
        EXPECT_EQ(c.source.faces.size(), before.faces.size());
    }
    EXPECT_EQ(refinedModelCopy(nullptr), nullptr);
}

// The two directions are opposite along y, so swapping the arches would flip the sign.
TEST(UndercutDirection, AlongTheCrownsOfEachArch) {
    EXPECT_EQ(undercutDirection(true), point(0, -1, 0));
    EXPECT_EQ(undercutDirection(false), point(0, 1, 0));
}

// Every vertex of `inner` lies in the bounding box of `outer` grown by margin.
bool withinBox(const Mesh& inner, const Mesh& outer, float margin) {
    // The box starts inverted and grows with each outer vertex. An empty outer mesh rejects every
    // inner vertex, while an empty inner mesh passes without any comparison, so callers have to
    // check separately that there is something inside.
    point lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const point& v : outer.vertices) {
        lo = lo.min(v);
        hi = hi.max(v);
    }
    for (const point& v : inner.vertices)
        for (int i = 0; i < 3; ++i)
            if (v[i] < lo[i] - margin || v[i] > hi[i] + margin) return false;
    return true;
}

std::unique_ptr<Mesh> syntheticArch(bool upper) {
    // Messages are switched off before the arch is built and are not switched on again here.
    meshkernel::enable_messages(false);
    synthetic::ArchParams params;
    // The same parameters go to the teeth and to the arch model, so both describe the same jaw.
    // The result can be null, which the callers assert against before using it.
    params.upper = upper;
    return synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
}

// The parameter is true for the upper arch and false for the lower one.
class WorkingArchJob : public testing::TestWithParam<bool> {};

TEST_P(WorkingArchJob, RefinesTheArchAndBuildsItsUndercutModelReadingTheModelOnly) {
    const bool upper = GetParam();
    std::unique_ptr<Mesh> arch = syntheticArch(upper);
    ASSERT_NE(arch, nullptr);
    std::unique_ptr<Object3D> model = object(arch.release(), upper ? "upperArch" : "lowerArch");
    // The preparation has to run before the buffer addresses below are taken, because the job is
    // expected to find the derived data in place and leave it there.
    prepareDerivedModels(model.get());
    const Mesh& m = *model->mesh;
    // Addresses are kept, not contents: a job that rebuilt the normals or the neighbour tables in
    // new storage would be noticed even if the values came out equal. The vertex positions are
    // copied and compared by value.
    const auto* normals = m.normals.data();
    const auto* neighbours = m.vertex_neighbors.data();
    const auto* faceMaps = m.vertex_faces.data();
    const std::vector<point> vertices = m.vertices;

    WorkerRefsModels record;
    record.model = model.get();
    record.upperArch = upper;
    EXPECT_EQ(workerRefsModels(&record), &record);
    ASSERT_NE(record.refined, nullptr);
    ASSERT_NE(record.undercut, nullptr);
    EXPECT_LE(meanEdge(*record.refined), project::kRefinedEdgeLength);
    // An empty undercut model would pass the box check on the next line, so faces are required
    // first.
    EXPECT_FALSE(record.undercut->faces.empty());
    EXPECT_TRUE(withinBox(*record.undercut, m, 1.0f));
    // The prepared model was only read.
    EXPECT_EQ(m.normals.data(), normals);
    EXPECT_EQ(m.vertex_neighbors.data(), neighbours);
    EXPECT_EQ(m.vertex_faces.data(), faceMaps);
    EXPECT_EQ(m.vertices, vertices);
}

INSTANTIATE_TEST_SUITE_P(Arches, WorkingArchJob, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The names replace the parameter's index in the test's name, so a
                             // failure shows which arch it concerns.
                             return info.param ? "Upper" : "Lower";
                         });

TEST(RefineJobs, MissingArchesLeaveTheirModelsOut) {
    std::unique_ptr<Object3D> upper = object(new Mesh(fixtures::makeSphere(2, 2.0f)), "upperArch");

    // The refine-only job is run on a model that has not been prepared; the preparation comes
    // further down, before the job that also builds undercut models.
    WorkerRefineModels refineOnly;
    refineOnly.upperModel = upper.get();
    EXPECT_EQ(workerRefineModels(&refineOnly), &refineOnly);
    EXPECT_NE(refineOnly.upperRefined, nullptr);
    EXPECT_EQ(refineOnly.lowerRefined, nullptr);

    // With no model set, the job still returns its record and leaves both results null.
    WorkerRefsModels none;
    EXPECT_EQ(workerRefsModels(&none), &none);
    EXPECT_EQ(none.refined, nullptr);
    EXPECT_EQ(none.undercut, nullptr);

    WorkerRefsModels2 both;
    // Only the upper model is set. The missing lower arch must not keep the upper results from
    // being built.
    both.upperModel = upper.get();
    prepareDerivedModels(upper.get());
    EXPECT_EQ(workerRefsModels2(&both), &both);
    EXPECT_NE(both.upperRefined, nullptr);
    EXPECT_EQ(both.lowerRefined, nullptr);
    EXPECT_EQ(both.lowerUndercut, nullptr);

    EXPECT_EQ(workerRefineModels(nullptr), nullptr);
    EXPECT_EQ(workerRefsModels(nullptr), nullptr);
    EXPECT_EQ(workerRefsModels2(nullptr), nullptr);
}

TEST(RefineJobs, BothArchesJobBuildsAllFour) {
    std::unique_ptr<Mesh> upperArch = syntheticArch(true), lowerArch = syntheticArch(false);
    ASSERT_NE(upperArch, nullptr);
    ASSERT_NE(lowerArch, nullptr);
    std::unique_ptr<Object3D> upper = object(upperArch.release(), "upperArch");
    std::unique_ptr<Object3D> lower = object(lowerArch.release(), "lowerArch");
    prepareDerivedModels(upper.get());
    prepareDerivedModels(lower.get());
    WorkerRefsModels2 record;
    record.upperModel = upper.get();
    record.lowerModel = lower.get();
    workerRefsModels2(&record);
    // All four results are asserted before the box checks dereference two of them.
    for (const auto* m : {record.upperRefined.get(), record.lowerRefined.get(), record.upperUndercut.get(),
                          record.lowerUndercut.get()})
        ASSERT_NE(m, nullptr);
    EXPECT_TRUE(withinBox(*record.upperUndercut, *upper->mesh, 1.0f));
    EXPECT_TRUE(withinBox(*record.lowerUndercut, *lower->mesh, 1.0f));
}

TEST_P(WorkingArchJob, TheUndercutModelCoversEveryToothTheSameOnEveryRunAndThreadCount) {
    // The arch with its palate: teeth and palate are parts the mesher's fronts do not run between.
    const bool upper = GetParam();
    std::unique_ptr<Mesh> arch = syntheticArch(upper);
    ASSERT_NE(arch, nullptr);
    synthetic::appendPalate(*arch, upper, 0.5f);
    std::unique_ptr<Object3D> model = object(arch.release(), upper ? "upperArch" : "lowerArch");
    prepareDerivedModels(model.get());
    const int before = omp_get_max_threads();
    std::vector<std::uint64_t> hashes;
    std::unique_ptr<Mesh> undercut;
    // The first two runs differ in nothing, so unequal hashes there mean a result that changes
    // from run to run. The third differs only in its thread count. The mesh of the last run, on
    // one thread, is the one examined below.
    for (const int threads : {4, 4, 1}) {
        omp_set_num_threads(threads);
        undercut = undercutModelOf(model.get(), upper);
        ASSERT_NE(undercut, nullptr);
        hashes.push_back(meshhash::of(undercut.get()));
    }
    omp_set_num_threads(before);
    EXPECT_EQ(hashes[0], hashes[1]) << "a second run";
    EXPECT_EQ(hashes[0], hashes[2]) << "one thread";
    // Every crown's facial side halfway up from its widest girth to its tip, and the palate, carry the
    // model: a front that stopped short would leave whole teeth out. The rebuilt surface runs through
    // the arch's own vertices where the arch is seen, so it holds the arch vertex nearest each place.
    synthetic::ArchParams params;
    params.upper = upper;
    std::vector<std::pair<std::string, point>> places;
    for (const synthetic::Tooth& t : synthetic::teeth(params)) {
        float halfWidth = 0, halfDepth = 0;
        // The remainder keeps the last digit of the tooth number, so "16" asks for the size of
        // crown 6.
        synthetic::crownSize(upper, std::stoi(t.number) % 10, halfWidth, halfDepth);
        // The crown's full height, 2 * halfCrownHeight, is split into c above the widest girth and
        // kGumDepth * c below it, which gives the divisor.
        const float c = 2 * t.halfCrownHeight / (1 + synthetic::kGumDepth), p = synthetic::kExponent;
        // The profile follows across^p + height^p = 1. At half height the remaining share of the
        // depth is (1 - 0.5^p)^(1/p); an exponent of 2, for instance, would give about 0.87.
        const float across = std::pow(1 - std::pow(0.5f, p), 1 / p);
        places.emplace_back(t.number, t.origin + halfDepth * across * t.X + 0.5f * c * t.Z);
    }
    // The palate is sampled on the midline, x = 0, and its height there comes from the same
    // function family that shaped it, for the same arch.
    const float z = -20.0f;
    places.emplace_back("palate", point(0, synthetic::palateLevel(upper, 0, z), z));
    const meshkernel::KDtree onArch(model->mesh->vertices), onUndercut(undercut->vertices);
    for (const auto& [what, place] : places) {
        // A computed place need not coincide with a vertex, so it is first snapped to the nearest
        // one of the arch. That vertex must then reappear in the undercut model practically
        // unmoved; a null result means that the surface does not reach it.
        const float* vertex = onArch.nearest_point(place.data());
        ASSERT_NE(vertex, nullptr) << what;
        EXPECT_NE(onUndercut.nearest_point(vertex, 1e-6f), nullptr) << what;
    }
}

}  // namespace
