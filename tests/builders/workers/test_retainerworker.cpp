// The retainer worker on the small design of retainer_design.h: closed outward parts, which part each
// area and arm goes to, the offsets kept from the model, the holes, the support loop on the retainer
// support only, a hole without an area reported, equal output on any thread count, and a stop.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "MeshKernel/components.h"
#include "builders/workers/frameworkjob.h"
#include "mesh_checks.h"
#include "mesh_hash.h"
#include "retainer_design.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The vertices within `radius` of the vertical line through (x, y) and between z0 and z1.
std::vector<point> column(const Mesh* m, float x, float y, float radius, float z0 = -10, float z1 = 10) {
    std::vector<point> found;
    if (!m) return found;
    for (const point& p : m->vertices)
        if (std::hypot(p[0] - x, p[1] - y) < radius && p[2] >= z0 && p[2] <= z1) found.push_back(p);
    return found;
}

float lowest(const std::vector<point>& points) {
    float z = 1e9f;
    for (const point& p : points)
        z = std::min(z, p[2]);
    return z;
}

int count(const Mesh* m, const std::function<bool(const point&)>& where) {
    int n = 0;
    if (m)
        for (const point& p : m->vertices)
            n += where(p) ? 1 : 0;
    return n;
}

std::unique_ptr<WorkerMakeFramework> built(const retainerdesign::Design& design, bool separate, int threads) {
    std::unique_ptr<WorkerMakeFramework> record = design.record();
    record->separateSupports = separate;
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    EXPECT_EQ(workerRetainerFull(record.get()), record.get());
    omp_set_num_threads(before);
    return record;
}

class RetainerWorker : public testing::Test {
protected:
    static void SetUpTestSuite() {
        design = new retainerdesign::Design;
        separate = built(*design, true, 8).release();
    }
    static void TearDownTestSuite() {
        delete separate;
        delete design;
        separate = nullptr;
        design = nullptr;
    }
    static retainerdesign::Design* design;
    static WorkerMakeFramework* separate;
};

retainerdesign::Design* RetainerWorker::design = nullptr;
WorkerMakeFramework* RetainerWorker::separate = nullptr;

TEST_F(RetainerWorker, BothPartsAreClosedAndOutward) {
    ASSERT_NE(separate->frameworkMesh, nullptr);
    meshchecks::expectClosedOutward(*separate->frameworkMesh);
    ASSERT_NE(separate->supportsMesh, nullptr);
    meshchecks::expectClosedOutward(*separate->supportsMesh);
}

TEST_F(RetainerWorker, AreasGoToTheirPartByNameWithTheirOffsetFromTheModel) {
    const struct {
        const char* area;
        float x, y;
        bool main;
    } probes[] = {
        {"selection_0", -6.6f, 0.4f, true},
        {"selection_1", 6.5f, -0.75f, true},
        {"selection_2", -2.15f, 0.15f, false},
        {"selection_3", 1.3f, -1.0f, false},
    };
    const Mesh* main = separate->frameworkMesh.get();
    const Mesh* secondary = separate->supportsMesh.get();
    for (const auto& p : probes) {
        SCOPED_TRACE(p.area);
        // Wider than a cell's diagonal, so that a flat face has a vertex in it.
        const std::vector<point> inMain = column(main, p.x, p.y, 0.3f, -1, 2);
        const std::vector<point> inSecondary = column(secondary, p.x, p.y, 0.3f, -1, 2);
        EXPECT_EQ((p.main ? inSecondary : inMain).size(), 0u) << "the shell belongs to one part only";
        const std::vector<point>& shell = p.main ? inMain : inSecondary;
        ASSERT_FALSE(shell.empty());
        // The main part keeps the internal offset from the model, the secondary part twice that.
        EXPECT_NEAR(lowest(shell), (p.main ? 1 : 2) * 0.25f, 0.06f);
        float top = -1e9f;
        for (const point& q : shell)
            top = std::max(top, q[2]);
        EXPECT_NEAR(top, 0.25f + 0.6f, 0.06f) << "both shells take the band offsets";
    }
}

TEST_F(RetainerWorker, ArmsHeldAtBothEndsOnAreasZeroOrOneAloneJoinTheMainPart) {
    const struct {
        const char* arm;
        float x, y;
        bool main;
    } probes[] = {
        {"both ends on areas 0 and 1", 0.0f, 1.5f, true},
        {"both ends, between area 0 and the secondary areas", -3.2f, 1.5f, true},
        {"one end on area 0, the other off the model", -6.0f, -4.5f, false},
        {"from area 0 to area 2, which anchors nothing", -3.0f, -1.5f, false},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.arm);
        const std::size_t inMain = column(separate->frameworkMesh.get(), p.x, p.y, 0.3f).size();
        const std::size_t inSecondary = column(separate->supportsMesh.get(), p.x, p.y, 0.3f).size();
        EXPECT_GT(p.main ? inMain : inSecondary, 0u);
        EXPECT_EQ(p.main ? inSecondary : inMain, 0u);
    }
}

TEST_F(RetainerWorker, HolesPierceBothPartsAndAHoleWithoutAreaIsReported) {
    const struct {
        const char* what;
        point centre;
        float r;
        bool main;
    } holes[] = {
        {"rhole_0 in area 0", design->holeOverMain, 0.6f, true},
        {"rhole_1 in area 2", design->holeOverSecondary, 0.5f, false},
    };
    for (const auto& h : holes) {
        SCOPED_TRACE(h.what);
        const Mesh* part = h.main ? separate->frameworkMesh.get() : separate->supportsMesh.get();
        // Nothing within the hole through the whole shell, and the shell all around it.
        EXPECT_EQ(column(part, h.centre[0], h.centre[1], h.r - 0.1f, -1, 2).size(), 0u);
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * float(M_PI) / 4;
            const float x = h.centre[0] + (h.r + 0.45f) * std::cos(a),
                        y = h.centre[1] + (h.r + 0.45f) * std::sin(a);
            EXPECT_FALSE(column(part, x, y, 0.3f, -1, 2).empty()) << "around the hole at " << k * 45;
        }
    }
    EXPECT_TRUE(separate->error.contains(QLatin1String("rhole_2"))) << separate->error.toStdString();
    EXPECT_FALSE(separate->error.contains(QLatin1String("rhole_0")));
    EXPECT_FALSE(separate->error.contains(QLatin1String("rhole_1")));
    // Cut towards the origin, the skipped hole would pierce the secondary part at the retainer support.
    EXPECT_FALSE(column(separate->supportsMesh.get(), 0, 0, 0.2f, 2.0f, 3.0f).empty());
}

TEST_F(RetainerWorker, AHoleReachesBandExtOffsetPlus1Point5AboveTheSurface) {
    // Two bars across rhole_0 (radius 0.6, its rounded top 0.6 + 1.5 over area 0): the lower one (z 1.1 to
    // 1.9) is cut through, the upper one (z 2.5 to 3.3) is above the hole's reach.
    const auto bar = [](float z, const char* name) {
        return std::make_unique<Curve3D>(
            retainerdesign::line(point(-7, 0, z), point(-4, 0, z), retainerdesign::kStep),
            Curve3D::RGB{1, 1, 1}, name, false, nullptr);
    };
    const std::unique_ptr<Curve3D> low = bar(1.5f, "bar_1"), high = bar(2.9f, "bar_2");
    std::unique_ptr<WorkerMakeFramework> record = design->record();
    record->bandSelections.resize(1);
    record->retainerHoles.resize(1);
    record->supportCurves = {low.get(), high.get()};
    record->retainerSupportAnchors.clear();
    record->extraArms.clear();
    record->extraArmRadii.clear();
    workerRetainerFull(record.get());
    ASSERT_TRUE(record->supportsMesh);
    const point& c = design->holeOverMain;
    EXPECT_EQ(column(record->supportsMesh.get(), c[0], c[1], 0.2f, 1.0f, 2.0f).size(), 0u);
    EXPECT_FALSE(column(record->supportsMesh.get(), c[0], c[1], 0.3f, 2.4f, 2.7f).empty())
        << "the upper bar's underside";
    EXPECT_FALSE(column(record->supportsMesh.get(), c[0] - 1.2f, c[1], 0.3f, 1.0f, 2.0f).empty())
        << "beside the hole";
    EXPECT_TRUE(record->error.isEmpty()) << record->error.toStdString();
}

TEST_F(RetainerWorker, TheLoopBelongsToTheRetainerSupportAndTheBarHasNone) {
    const Mesh* supports = separate->supportsMesh.get();
    // The loop of radius supports + 0.5 touches retsupp_0 at the anchor and bulges to -y (upper arch):
    // its tube reaches y = -2 (0.9 + 0.9 + 0.4 under the curve).
    EXPECT_GT(count(supports,
                    [](const point& p) {
                        return std::fabs(p[0]) < 0.5f && p[1] < -1.9f && std::fabs(p[2] - 2.5f) < 0.5f;
                    }),
              0);
    EXPECT_EQ(count(supports, [](const point& p) { return p[1] < -2.35f && p[2] > 2.0f; }), 0);
    // The bar's tube only: no loop under it.
    EXPECT_GT(count(supports, [](const point& p) { return std::fabs(p[2] - 3.8f) < 0.45f; }), 0);
    EXPECT_EQ(count(supports, [](const point& p) { return std::fabs(p[2] - 3.8f) < 0.45f && p[1] < -0.6f; }),
              0);
}

TEST_F(RetainerWorker, TheSameResultOnOneAndEightThreads) {
    const std::unique_ptr<WorkerMakeFramework> one = built(*design, true, 1);
    ASSERT_TRUE(one->frameworkMesh && one->supportsMesh);
    EXPECT_EQ(meshhash::of(one->frameworkMesh.get()), meshhash::of(separate->frameworkMesh.get()));
    EXPECT_EQ(meshhash::of(one->supportsMesh.get()), meshhash::of(separate->supportsMesh.get()));
    EXPECT_EQ(one->error, separate->error);
}

TEST_F(RetainerWorker, ClearanceFromTheModelHoldsForTheMainPartInEitherMode) {
    for (const bool separateSupports : {true, false}) {
        SCOPED_TRACE(separateSupports ? "separate supports" : "one mesh");
        const std::unique_ptr<WorkerMakeFramework> record =
            separateSupports ? nullptr : built(*design, false, 4);
        const WorkerMakeFramework& r = record ? *record : *separate;
        ASSERT_TRUE(r.frameworkMesh);
        if (!separateSupports) {
            EXPECT_FALSE(r.supportsMesh);
            meshchecks::expectClosedOutward(*r.frameworkMesh);
            EXPECT_FALSE(column(r.frameworkMesh.get(), -2.0f, 0.0f, 0.3f, -1, 2).empty())
                << "area 2 joined in";
            EXPECT_FALSE(column(r.frameworkMesh.get(), -6.0f, -4.5f, 0.3f).empty())
                << "the loose arm joined in";
        }
        // The arm between areas 0 and 1 dips 0.1 into the model; beyond the secondary part's box too it is
        // cut back to the internal offset.
        for (const float x : {-3.5f, 3.8f}) {
            const std::vector<point> arm = column(r.frameworkMesh.get(), x, 1.5f, 0.3f);
            ASSERT_FALSE(arm.empty()) << x;
            EXPECT_GT(lowest(arm), 0.25f - 0.06f) << x;
        }
    }
}

TEST_F(RetainerWorker, AStopSetBeforeTheBuildGivesNoResultAndSaysSo) {
    std::unique_ptr<WorkerMakeFramework> record = design->record();
    record->stop = true;
    EXPECT_EQ(workerRetainerFull(record.get()), record.get());
    EXPECT_FALSE(record->frameworkMesh);
    EXPECT_FALSE(record->supportsMesh);
    EXPECT_EQ(record->error, QStringLiteral("The build was stopped."));
}

TEST_F(RetainerWorker, MissingInputsAreReportedNotBuilt) {
    const struct {
        const char* what;
        std::function<void(WorkerMakeFramework&)> change;
    } cases[] = {
        {"no working model", [](WorkerMakeFramework& r) { r.modelMesh = nullptr; }},
        {"no refined model for the areas", [](WorkerMakeFramework& r) { r.refinedModel = nullptr; }},
        {"nothing of the main part",
         [](WorkerMakeFramework& r) {
             r.bandSelections.erase(r.bandSelections.begin(), r.bandSelections.begin() + 2);
             r.extraArms.clear();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<WorkerMakeFramework> record = design->record();
        c.change(*record);
        workerRetainerFull(record.get());
        EXPECT_FALSE(record->frameworkMesh);
        EXPECT_FALSE(record->error.isEmpty());
    }
    EXPECT_EQ(workerRetainerFull(nullptr), nullptr);
}

}  // namespace
