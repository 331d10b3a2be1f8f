// Conforming an editable curve to its model on the real scene (Xvfb + Mesa): pushes to the stated
// distances, bounded passes, merging of close pairs, the trace, and end to end on a sphere no tested
// sample left in collision.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtGlobal>
#include <functional>

#include "3DObjects/Curve3D.h"
#include "Commands/editors/scEditableCurve.h"
#include "editable_curve_fixture.h"
#include "fixtures.h"
#include "template_crown_arch.h"

namespace {

using meshkernel::point;

// A Qt message handler is a plain function without a context argument, so the running test's list
// is reached through this pointer. It is set from SetUp() to TearDown() and null otherwise.
QStringList* traceLines = nullptr;

// Keeps debug messages only. Warnings and other types are dropped while this handler is installed,
// as nothing is passed on to the previous one.
void collectTrace(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg && traceLines) *traceLines << text;
}

class ConformTest : public EditableCurveFixture {
protected:
    void SetUp() override {
        // The base fixture comes up before the handler is installed, so its own debug output stays
        // out of the trace that tests compare line by line.
        EditableCurveFixture::SetUp();
        traceLines = &trace;
        previous = qInstallMessageHandler(collectTrace);
    }
    void TearDown() override {
        // The handler goes back before the pointer is cleared and the base is torn down, so output
        // from the teardown reaches the previous handler and not this test's list.
        qInstallMessageHandler(previous);
        traceLines = nullptr;
        EditableCurveFixture::TearDown();
    }
    // A plane of side 20 at z = 0, vertices every 0.5.
    Object3D* addFloor() { return addPatch("model", point(0, 0, 0), 10.0f, 40); }
    // A sphere of radius 5. The tests measure clearance as the distance from the origin less 5.
    Object3D* addSphere() {
        auto* m = new meshkernel::Mesh(fixtures::makeSphere(4, 5.0f));
        return scene()->addObject3D(m, "sphere", false, false);
    }
    // Counts how often curveChanged is emitted while body runs. Sender and receiver are the same
    // object, so the slot runs within the emission and the count is complete when body returns.
    // The lambda holds n by reference, so it must be disconnected before n goes out of scope.
    int rebuildsDuring(scEditableCurve* e, const std::function<void()>& body) {
        int n = 0;
        auto c = QObject::connect(e, &scEditableCurve::curveChanged, e, [&] { ++n; });
        body();
        QObject::disconnect(c);
        return n;
    }

    QStringList trace;
    // The handler that was active before this test, put back in TearDown().
    QtMessageHandler previous = nullptr;
};

TEST_F(ConformTest, WithoutTargetNothingIsRedrawn) {
    auto* e = make("arm_1", fivePoints());
    Curve3D* before = curve("arm_1");
    EXPECT_EQ(rebuildsDuring(e,
                             [&] {
                                 e->conformeCurve(true, true, true, true, true, true);
                                 e->conformeAddCurve(true, true, true, 0);
                             }),
              0);
    // The same pointer, not just an equal curve: neither call may replace the Curve3D when the
    // editor has no model.
    EXPECT_EQ(curve("arm_1"), before);
    EXPECT_TRUE(trace.isEmpty());
}

TEST_F(ConformTest, ClearCurveEndsAfterOnePassWithoutChanges) {
    Object3D* floor = addFloor();
    auto* e = make("arm_1", {{-8, 0, 3}, {-4, 0, 3}, {0, 0, 3}, {4, 0, 3}, {8, 0, 3}}, floor);
    const std::vector<point> before = e->getPoints();
    // All points stand 3 above the plane, well over the 0.55 of the trace, so no step has work.
    // The signal still comes twice in such a run.
    EXPECT_EQ(rebuildsDuring(e, [&] { e->conformeCurve(true, true, true, true, true, true); }), 2);
    EXPECT_EQ(e->getPoints(), before);
    EXPECT_EQ(trace, QStringList({"conformeCurve for min distance 0.55", "Loop 0 no changes"}));
}

TEST_F(ConformTest, InteriorPointsArePushedOutsideAndTheLastOneHalfAsFar) {
    Object3D* floor = addFloor();
    // Only points 1 and 3 start 0.02 below the plane. The others are 3 above it and need no push.
    auto* e = make("arm_1", {{-6, 0, 3}, {-2, 0, -0.02f}, {0, 0, 3}, {2, 0, -0.02f}, {6, 0, 3}}, floor);
    e->conformeCurve(false, true, false, false, false, true);
    // Distances are taken from the foot of each point on the plane. The values fit the minimum of
    // 0.55: 0.55 + 0.01 = 0.56 for point 1, and 0.55 / 2 + 0.01 = 0.285 for the last interior
    // point.
    EXPECT_NEAR(meshkernel::dist(e->pointAt(1), point(-2, 0, 0)), 0.56f, 1e-4f);
    EXPECT_NEAR(meshkernel::dist(e->pointAt(3), point(2, 0, 0)), 0.285f, 1e-4f);
    // A distance has no sign, so a point pushed 0.56 downwards would pass the checks above. These
    // two settle the side.
    EXPECT_GT(e->pointAt(1)[2], 0);
    EXPECT_GT(e->pointAt(3)[2], 0);
    // The last interior point stays below H and is pushed in every pass: the passes stop at 50.
    EXPECT_EQ(trace.filter(QRegularExpression("^Loop ")).size(), 50);
    EXPECT_EQ(trace.filter("Loop").last(), "Loop 49 changes applied");
    // One push takes point 1 to 0.56, beyond the limit, so the later passes leave it alone.
    EXPECT_EQ(trace.filter("Distances point 1 changed").size(), 1);
}

TEST_F(ConformTest, AdditionalArmPushKeepsTheSkippedEnds) {
    Object3D* floor = addFloor();
    const std::vector<point> inside{{-4, 0, -0.02f}, {-2, 0, -0.02f}, {0, 0, -0.02f},
                                    {2, 0, -0.02f},  {4, 0, -0.02f},  {6, 0, -0.02f}};
    for (int skip : {0, 2}) {
        SCOPED_TRACE(skip);
        // The editor is made again from the inside points for each skip, so the second round does
        // not start from points already pushed.
        auto* e = make("armAdd_1", inside, floor);
        e->conformeAddCurve(true, false, false, skip);
        for (int j = 0; j < 6; ++j) {
            // With skip 2 and six points only j = 2 and 3 move. With skip 0 all six do, the two
            // ends included.
            const bool moved = j >= skip && j < 6 - skip;
            if (moved)
                EXPECT_NEAR(e->pointAt(j)[2], 0.75f, 1e-4f) << j;
            else
                EXPECT_EQ(e->pointAt(j), inside[j]) << j;
        }
        // An additional arm has a handle on each point, its ends too, whereas the sphere test for
        // arm_1 expects two fewer handles than points.
        EXPECT_EQ(handleNames().size(), 6);
    }
}

TEST_F(ConformTest, ClosePairIsMergedIntoItsMidpoint) {
    Object3D* floor = addFloor();
    // Only points 2 and 3 are 1 apart, the other neighbours 3. The pair's midpoint is x = (-2 - 1)
    // / 2 = -1.5, so seven points become six.
    const std::vector<point> P{{-8, 0, 3}, {-5, 0, 3}, {-2, 0, 3}, {-1, 0, 3},
                               {2, 0, 3},  {5, 0, 3},  {8, 0, 3}};
    auto* e = make("arm_1", P, floor);
    e->conformeCurve(false, false, false, false, true, false);
    EXPECT_EQ(e->getPoints(),
              (std::vector<point>{{-8, 0, 3}, {-5, 0, 3}, {-1.5f, 0, 3}, {2, 0, 3}, {5, 0, 3}, {8, 0, 3}}));
}

TEST_F(ConformTest, RefusedMidpointKeepsItsPair) {
    // Points 2 and 3 lie 0.3 apart: their midpoint is thinned away again at once. The pair must stay,
    // and no other point may be taken in its place.
    Object3D* floor = addFloor();
    const std::vector<point> P{{-8, 0, 3}, {-5, 0, 3}, {-2, 0, 3}, {-1.7f, 0, 3},
                               {2, 0, 3},  {5, 0, 3},  {8, 0, 3}};
    auto* e = make("arm_1", P, floor);
    e->conformeCurve(false, false, false, false, true, true);
    EXPECT_EQ(e->getPoints(), P);
    // A refused merge must not count as a change. Otherwise the same pair would be tried again in
    // each pass up to the limit.
    EXPECT_EQ(trace.filter("Loop").last(), "Loop 0 no changes");
}

TEST_F(ConformTest, SphereArmEndsWithNoTestedSampleInCollision) {
    Object3D* sphere = addSphere();
    // Every control point starts outside the radius of 5, at 8, about 5.66 and 5.2 from the
    // centre.
    auto* e = make("arm_1", {{-8, 0, 0}, {-4, 0, 4}, {0, 0, 5.2f}, {4, 0, 4}, {8, 0, 0}}, sphere);
    // Without a collision at the start, zero red samples at the end would prove nothing.
    ASSERT_GT(redSamples(curve("arm_1")), 0) << "the arm starts in collision";
    e->conformeCurve(true, true, true, true, true, true);
    EXPECT_EQ(redSamples(curve("arm_1")), 0);
    EXPECT_EQ(curve("arm_1")->getColor(), QColor(Qt::green));
    EXPECT_LE(trace.filter(QRegularExpression("^Loop ")).size(), 50);
    // The point count is read after conforming, since merging can change it. The two ends of the
    // arm carry no handle.
    EXPECT_EQ(handleNames().size(), e->pointCount() - 2);
}

TEST_F(ConformTest, SphereAdditionalArmIsPushedAndRefined) {
    Object3D* sphere = addSphere();
    auto* e = make("armAdd_1", {{-6, 0, 3}, {-3, 0, 4.5f}, {0, 0, 5.1f}, {3, 0, 4.5f}, {6, 0, 3}}, sphere);
    ASSERT_GT(redSamples(curve("armAdd_1")), 0);
    e->conformeAddCurve(true, true, true, 0);
    EXPECT_EQ(redSamples(curve("armAdd_1")), 0);
    EXPECT_EQ(trace.front(), "conformeAddCurve for min distance 0.7");
    EXPECT_TRUE(trace.last().startsWith("Refinement "));
    // Points 1 to 3 start about 5.41, 5.1 and 5.41 from the centre, below the 5.5 asked for here,
    // so they must have been pushed. Skip is 0, so the ends are held to the same bound.
    for (int j = 0; j < e->pointCount(); ++j)
        EXPECT_GE(meshkernel::len(e->pointAt(j)), 5.0f + 0.5f) << j;
}

TEST_F(ConformTest, ArmThroughTheCrownsOfASyntheticArchEndsClear) {
    // Synthetic, not clinical: template crowns in a row along y over a flat gum.
    ToothTemplateLibrary library;
    const templatearch::Arch arch =
        templatearch::buildArchRow(library, 1, {1, 2, 3, 4, 5}, {0, 10, -10, 5, 0}, 1.0f);
    // The bounds start inverted, so the first vertex replaces both.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const point& v : arch.mesh->vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    // Half way up the crowns, on whichever side of the gum they stand.
    const float z = std::fabs(lo[2]) > std::fabs(hi[2]) ? 0.5f * lo[2] : 0.5f * hi[2];
    // The arch keeps ownership of its own mesh, so the scene is given a new one built from it.
    auto* m = new meshkernel::Mesh(arch.mesh.get(), false, false);
    Object3D* model = scene()->addObject3D(m, "upperArch", false, false);
    std::vector<point> P;
    // The arm runs along the row from 1 before its lowest y in steps of 3, up to at most 1 past
    // its highest, so the number of points follows the length of the arch.
    for (float y = lo[1] - 1.0f; y <= hi[1] + 1.0f; y += 3.0f)
        P.emplace_back(0.2f, y, z);
    auto* e = make("arm_1", P, model);
    ASSERT_GT(redSamples(curve("arm_1")), 0) << "the arm starts in the crowns";
    e->conformeCurve(true, true, true, true, true, true);
    EXPECT_EQ(redSamples(curve("arm_1")), 0);
    EXPECT_LE(trace.filter(QRegularExpression("^Loop ")).size(), 50);
}

}  // namespace
