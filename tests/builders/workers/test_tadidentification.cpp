// The TAD identification without a window: the template fits on the synthetic arch with roughened scan
// bodies and TAD heads at known poses (synthetic, not clinical), the acceptance and template choice rules,
// and the patch cut around a pick.
#include <gtest/gtest.h>
#include <omp.h>

#include <QString>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Vec.h"
#include "builders/workers/tadidentification.h"
#include "catalogue/tadmodels.h"
#include "mesh_hash.h"
#include "synthetic_tads.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using synthetic::PlacedTad;
using synthetic::TadBody;

std::unique_ptr<Object3D> archObject(Mesh* mesh) {
    auto arch = std::make_unique<Object3D>(mesh, "upperArch", QString(), 1, 1, 1, true);
    // What the command builds on the GUI thread before the launch.
    arch->getKDtree();
    arch->mesh->need_normals();
    arch->mesh->need_vertex_neighbors();
    return arch;
}

// The catalogue TAD model's axis from its head (y = 0) to its tip (y = 11), as placed by `pose`.
void expectAxisAt(const Mesh& placed, const meshkernel::xform& pose, const char* what) {
    std::unique_ptr<Mesh> model(tadScrewMesh());
    const point o = model->getFrameOrigin(), y = model->getFrameAxisY();
    const point head = placed.getFrameOrigin(), tip = head + 11.0f * placed.getFrameAxisY();
    EXPECT_LT(meshkernel::dist(head, pose * o), 0.05f) << what;
    EXPECT_LT(meshkernel::dist(tip, pose * (o + 11.0f * y)), 0.05f) << what;
}

TEST(TadIdentification, FitsPlaceTheModelAtTheKnownPoses) {
    const struct {
        TadBody body;
        int position, kind, psmState;
        bool identified;
        int psmChosen;
    } cases[] = {
        {TadBody::ScanBody, 0, 1, -1, true, 0},     // first TAD: both tried, the standard one fits better
        {TadBody::ScanBodyPsm, 1, 1, -1, true, 1},  // first TAD: the PSM body
        {TadBody::ScanBody, 2, 1, 0, true, 0},      // later TADs: only the template the marker says
        {TadBody::ScanBodyPsm, 3, 1, 1, true, 1},  {TadBody::TadHead, 2, 2, -1, true, 0},
    };
    for (const auto& c : cases) {
        std::vector<PlacedTad> tads = synthetic::palateTads(c.body);
        std::unique_ptr<Mesh> mesh = synthetic::tadArch(tads, 24, TAVRO_TEST_CACHE);
        ASSERT_NE(mesh, nullptr);
        std::unique_ptr<Object3D> arch = archObject(mesh.release());
        const PlacedTad& tad = tads[std::size_t(c.position)];
        WorkerTads record;
        record.kind = c.kind;
        record.pickPoint = tad.pick;
        record.model = arch.get();
        record.psmState = c.psmState;
        const std::uint64_t before = meshhash::of(arch->mesh);
        EXPECT_EQ(workerTads(&record), &record);
        const QString what =
            QStringLiteral("body %1 position %2 state %3").arg(int(c.body)).arg(c.position).arg(c.psmState);
        ASSERT_EQ(record.result != nullptr, c.identified) << what.toStdString();
        if (c.kind == 1) EXPECT_EQ(record.psmChosen, c.psmChosen) << what.toStdString();
        if (record.result) expectAxisAt(*record.result, tad.pose, what.toStdString().c_str());
        EXPECT_EQ(meshhash::of(arch->mesh), before) << "the arch is only read";
    }
}

TEST(TadIdentification, NoArchVertexNearThePickGivesNoResult) {
    const struct {
        const char* what;
        bool emptyMesh;
        point pick;
    } cases[] = {
        {"empty arch mesh", true, point(0, 0, 0)},
        {"pick beyond the search range", false, point(5000, 0, 0)},
    };
    for (const auto& c : cases) {
        std::vector<PlacedTad> tads = synthetic::palateTads(TadBody::ScanBody);
        std::unique_ptr<Mesh> mesh =
            c.emptyMesh ? std::make_unique<Mesh>() : synthetic::tadArch(tads, 24, TAVRO_TEST_CACHE);
        ASSERT_NE(mesh, nullptr);
        std::unique_ptr<Object3D> arch = archObject(mesh.release());
        WorkerTads record;
        record.kind = 1;
        record.pickPoint = c.pick;
        record.model = arch.get();
        EXPECT_EQ(workerTads(&record), &record) << c.what;
        EXPECT_EQ(record.result, nullptr) << c.what;
    }
}

TEST(TadIdentification, AcceptanceIsStrictlyBelowTheThreshold) {
    const struct {
        float error;
        bool accepted;
    } cases[] = {{0.15f, false}, {0.1499f, true}, {0.0f, true}, {100.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(tadFitAccepted(c.error), c.accepted) << c.error;
}

TEST(TadIdentification, EqualScanBodyErrorsKeepThePsmFit) {
    const struct {
        float standard, psm;
        bool psmKept;
    } cases[] = {{0.05f, 0.05f, true}, {0.04f, 0.05f, false}, {0.06f, 0.05f, true}, {100.0f, 100.0f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(psmFitKept(c.standard, c.psm), c.psmKept) << c.standard << " " << c.psm;
}

// The runs from one start: each case's distances in run order (negative: a failed run), the best it
// starts from, how many runs it takes, which runs' poses are kept (bits by run) and the best it ends at.
TEST(TadRunSeries, EndsOnAnExactFitAtTheCapOrAfterThreeRunsWithoutRealProgress) {
    const struct {
        const char* what;
        float start;
        std::vector<float> distances;
        int runs;
        unsigned kept;
        float best;
    } cases[] = {
        {"settled: three runs scatter within 2 %",
         100.0f,
         {0.0080f, 0.0079f, 0.0081f, 0.0080f, 0.0001f},
         4,
         0b0011,
         0.0079f},
        {"real progress restarts the count",
         100.0f,
         {0.08f, 0.081f, 0.07f, 0.0699f, 0.08f, 0.075f, 0.01f},
         6,
         0b001101,
         0.0699f},
        {"failed runs count as runs without progress",
         100.0f,
         {0.05f, -1.0f, -1.0f, -1.0f, 0.01f},
         4,
         0b0001,
         0.05f},
        {"an exact fit ends the series at once", 100.0f, {0.05f, 5e-8f, 0.0f}, 2, 0b11, 5e-8f},
        {"an exact fit seen no better than the best does not",
         1e-8f,
         {5e-8f, 5e-8f, 5e-8f, 5e-8f},
         3,
         0,
         1e-8f},
        {"the flipped start must beat the first start's best",
         0.0065f,
         {0.0070f, 0.0064f, 0.0066f, 0.0063f, 0.0060f},
         3,
         0b010,
         0.0064f},
        {"no run succeeds", 100.0f, {-1.0f, -1.0f, -1.0f, -1.0f}, 3, 0, 100.0f},
    };
    for (const auto& c : cases) {
        TadRunSeries series(c.start);
        unsigned kept = 0;
        int run = 0;
        for (; series.running() && run < int(c.distances.size()); ++run) {
            const float d = c.distances[std::size_t(run)];
            if (series.record(d >= 0.0f, d < 0.0f ? 0.0f : d)) kept |= 1u << run;
        }
        EXPECT_FALSE(series.running()) << c.what;
        EXPECT_EQ(series.runs(), c.runs) << c.what;
        EXPECT_EQ(run, c.runs) << c.what;
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_FLOAT_EQ(series.bestError(), c.best) << c.what;
        EXPECT_FALSE(series.record(true, 0.0f)) << c.what << ": an ended series takes no more runs";
    }
    // Steady progress of more than 2 % a run: the cap of 30 runs.
    TadRunSeries steady(100.0f);
    float d = 1.0f;
    while (steady.running()) {
        EXPECT_TRUE(steady.record(true, d));
        d *= 0.9f;
    }
    EXPECT_EQ(steady.runs(), kTadRunsPerStart);
}

// A flat n x n grid of 1 mm squares in the xz plane, without neighbour lists.
Mesh grid(int n) {
    Mesh m;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            m.vertices.push_back(point(float(i), 0, float(j)));
    const auto at = [n](int i, int j) { return i * (n + 1) + j; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            m.faces.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            m.faces.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    m.need_normals();
    return m;
}

TEST(TadPatch, GrownFromTheSeedWithinTenMillimetres) {
    const int n = 40;
    const Mesh source = grid(n);
    const point centre(20, 0, 20);
    const int centreVertex = 20 * (n + 1) + 20;
    const struct {
        const char* what;
        point p;
        int seed;
        bool empty;
        float maxFromSeed;  // every patch vertex lies this near the seed vertex
        float reach;        // and some vertex this far from it
    } cases[] = {
        {"seed at the pick", centre, centreVertex, false, 11.5f, 9.0f},
        // The seed is taken at any distance, its neighbours are all too far: its own faces alone.
        {"far seed", point(200, 0, 200), 0, false, 1.5f, 0.5f},
        {"seed below the mesh", centre, -1, true, 0, 0},
        {"seed past the mesh", centre, int(source.vertices.size()), true, 0, 0},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = meshhash::of(&source);
        std::unique_ptr<Mesh> patch = subMesh(&source, c.p, c.seed);
        ASSERT_NE(patch, nullptr) << c.what;
        EXPECT_EQ(meshhash::of(&source), before) << c.what;
        EXPECT_TRUE(source.vertex_neighbors.empty()) << c.what << ": neighbours kept in own storage";
        EXPECT_EQ(patch->faces.empty(), c.empty) << c.what;
        if (c.empty) continue;
        const point seed = source.vertices[std::size_t(c.seed)];
        float farthest = 0;
        for (const point& v : patch->vertices)
            farthest = std::max(farthest, meshkernel::dist(v, seed));
        EXPECT_LE(farthest, c.maxFromSeed) << c.what;
        EXPECT_GE(farthest, c.reach) << c.what;
    }
}

TEST(TadPatch, TwiceSubdividedAndAlikeOnAnyThreadCount) {
    Mesh source = grid(40);
    const int seed = 20 * 41 + 20;
    // One face of the grid around the seed is kept with each vertex inside: 16 faces for each after two
    // levels of 1-to-4 subdivision.
    std::unique_ptr<Mesh> one, many;
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
    one = subMesh(&source, point(20, 0, 20), seed);
    omp_set_num_threads(4);
    many = subMesh(&source, point(20, 0, 20), seed);
    omp_set_num_threads(before);
    ASSERT_FALSE(one->faces.empty());
    EXPECT_EQ(one->faces.size() % 16, 0u);
    EXPECT_EQ(meshhash::of(one.get()), meshhash::of(many.get()));
    // With the source's own neighbour lists the patch is the same.
    source.need_vertex_neighbors();
    EXPECT_EQ(meshhash::of(subMesh(&source, point(20, 0, 20), seed).get()), meshhash::of(one.get()));
}

}  // namespace
