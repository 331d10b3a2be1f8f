// The curve-on-mesh point editor on the real scene (Xvfb + Mesa): markers and their colours, the drawn
// curve (degree, closing, automatic closing), where picks go, splitting, removing, resetting, its emitted
// and the round trip of its definition.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scCurveOnMesh.h"
#include "scene_view_fixture.h"
#include "synthetic_wexa.h"

namespace {

using meshkernel::point;

// Gives the tests access to the scene's selected marker: a member pointer formed inside a derived
// class can be applied to any CustomOpenGLScene, so the scene need not be of this type.
struct SceneAccessSelected : CustomOpenGLScene {
    static constexpr auto selected = &SceneAccessSelected::selectedMarker;
};

// The vector must not have zero length.
point unit(const point& v) {
    return v / meshkernel::len(v);
}

class CurveOnMeshTest : public SceneViewFixture {
protected:
    void SetUp() override {
        SceneViewFixture::SetUp();
        scene()->scale = 1.0;
    }
    void TearDown() override {
        // The editor works on the fixture's scene, so it has to go before the base class takes
        // that scene down.
        editor.reset();
        SceneViewFixture::TearDown();
    }
    // Assigning to the pointer builds the new editor before the old one is destroyed, so a test
    // that makes a second editor under the same curve name resets the first one beforehand.
    scCurveOnMesh* make(const std::vector<point>& definition = {}) {
        editor = definition.empty()
                     ? std::make_unique<scCurveOnMesh>("pick_curve", nullptr, scene())
                     : std::make_unique<scCurveOnMesh>("pick_curve", definition, nullptr, scene());
        // The signals are connected only after construction, so whatever the constructor emits is
        // not recorded; the list holds the reactions to later calls, in order.
        emitted.clear();
        auto* e = editor.get();
        QObject::connect(e, &scCurveOnMesh::curveClosed, e,
                         [this](bool b) { emitted << QString("closed %1").arg(b); });
        QObject::connect(e, &scCurveOnMesh::enablePreview, e,
                         [this](bool b) { emitted << QString("preview %1").arg(b); });
        QObject::connect(e, &scCurveOnMesh::enableApply, e,
                         [this](bool b) { emitted << QString("apply %1").arg(b); });
        QObject::connect(e, &scCurveOnMesh::havePoints, e,
                         [this](int n) { emitted << QString("points %1").arg(n); });
        return e;
    }
    void add(const std::vector<point>& ps) {
        for (const point& p : ps)
            editor->addPoint(p);
    }
    Curve3D* curve() { return scene()->getCurve3D("pick_curve"); }
    // The definition is one list of 2n entries, first the n positions and then the n flags, so the
    // first half is what is wanted here.
    std::vector<point> positions() {
        std::vector<point> all = editor->pointsWithFlags();
        all.resize(all.size() / 2);
        return all;
    }
    // A flag is stored as a point: x above zero marks a corner, as in (1, 0, 0), and (0, 0, 0) a
    // plain marker.
    std::vector<bool> flags() {
        const std::vector<point> all = editor->pointsWithFlags();
        std::vector<bool> out;
        for (std::size_t i = all.size() / 2; i < all.size(); ++i)
            out.push_back(all[i][0] > 0);
        return out;
    }
    // Markers of the editor in curve order.
    std::vector<Marker3D*> markers() {
        std::vector<Marker3D*> out;
        for (const point& p : positions())
            for (Marker3D* m : scene()->getMarkers3DContaining("SCPoint"))
                if (m->getPosition() == p) out.push_back(m);
        return out;
    }
    // Largest distance of a sample from the polyline of the markers.
    float deviationFromPolyline() {
        const std::vector<point> P = positions();
        float worst = 0;
        for (const point& s : curve()->getPoints(false)) {
            float best = 1e30f;
            for (std::size_t i = 0; i + 1 < P.size(); ++i) {
                // Filled in by the distance function but not needed here.
                int region;
                best = std::min(best, pointSegmentDistance(s, P[i], P[i + 1], region));
            }
            worst = std::max(worst, best);
        }
        return worst;
    }
    // The result is an index into the drawn samples, not into the markers.
    int sampleNear(const point& p) { return curve()->getNearestPointIndex(p, 0); }

    std::unique_ptr<scCurveOnMesh> editor;
    QStringList emitted;
};

// Two steps of 10 with a right angle between them; the gap from the last point back to the first
// is about 14.1.
const std::vector<point> kTriangle{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

TEST_F(CurveOnMeshTest, CurveNeedsTwoMarkersAndThreeToClose) {
    make();
    editor->addPoint(point(0, 0, 0));
    EXPECT_EQ(curve(), nullptr);
    EXPECT_EQ(emitted, QStringList({"closed 0", "preview 0", "apply 0", "points 1"}));
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0]->getColor(), QColor(Qt::red));
    EXPECT_EQ(markers()[0]->getRadius(), 0.5f);

    // Closing is requested with a single marker; the wish is remembered and takes effect with the
    // third. The signals of this call are dropped so that the next check sees one addPoint alone.
    editor->setCurveClosed(true);
    emitted.clear();
    editor->addPoint(point(10, 0, 0));
    ASSERT_NE(curve(), nullptr);
    EXPECT_FALSE(curve()->isClosed()) << "two markers never close";
    EXPECT_NEAR(deviationFromPolyline(), 0, 1e-4f);
    EXPECT_EQ(curve()->getColor(), QColor(Qt::blue));
    EXPECT_EQ(curve()->getLineWidth(), 1);
    EXPECT_TRUE(curve()->isSeeThrough());
    EXPECT_EQ(emitted, QStringList({"closed 0", "preview 1", "apply 0", "points 2"}));

    editor->addPoint(point(10, 10, 0));
    EXPECT_TRUE(curve()->isClosed());
    // Each added point emits four signals, so entry 4 is the first one of the third point.
    EXPECT_EQ(emitted.mid(4, 1), QStringList({"closed 1"}));
}

TEST_F(CurveOnMeshTest, SmoothCurveIsQuadraticAndUnsmoothOneStraight) {
    make();
    add(kTriangle);
    // The smooth curve leaves the straight segments near the right angle; switching smoothing off
    // redraws it at once, without another point being added.
    EXPECT_GT(deviationFromPolyline(), 0.5f);
    editor->setCurveSmooth(false);
    EXPECT_NEAR(deviationFromPolyline(), 0, 1e-4f);
}

TEST_F(CurveOnMeshTest, SquareClosesAutomaticallyOnlyWhenItsGapIsShorterThanItsMeanStep) {
    make();
    editor->setCurveAutomaticClosed(true);
    // Three steps of 10 give a mean of 10, and the gap back to the start is also 10. Equal is not
    // shorter, so the curve stays open.
    add({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    EXPECT_FALSE(curve()->isClosed());
    EXPECT_EQ(emitted.filter("closed").last(), "closed 0");

    // The last step grows to about 11.7 and the mean to about 10.6, while the gap shrinks to 4, so
    // the curve closes.
    markers()[3]->setPosition(point(0, 4, 0));
    // Makes the editor read the markers again; no marker goes to (7, 7, 7). With the last one
    // there, the gap of about 12.1 would exceed the mean step of about 9.4 and the curve would
    // stay open.
    editor->movePoint("any", point(7, 7, 7));
    EXPECT_TRUE(curve()->isClosed());
    EXPECT_EQ(emitted.filter("closed").last(), "closed 1");
}

TEST_F(CurveOnMeshTest, PicksAreAppendedInsertedOrRefusedByWhereTheyFallOnTheCurve) {
    make();
    add(kTriangle);
    // The first two and last two samples give the direction of the curve at its ends, so a pick
    // can be set 0.05 beyond an end and still count as lying on the curve.
    const point first = curve()->getPoint(0), second = curve()->getPoint(1);
    const int last = curve()->getPointCount() - 1;
    const point end = curve()->getPoint(last), beforeEnd = curve()->getPoint(last - 1);

    // Before the first sample and beyond the last: on the curve, but nothing is added.
    editor->addPoint(first + unit(first - second) * 0.05f);
    editor->addPoint(end + unit(end - beforeEnd) * 0.05f);
    EXPECT_EQ(positions().size(), 3u);

    // Far from the curve: appended.
    editor->addPoint(point(0, 10, 0));
    ASSERT_EQ(positions().size(), 4u);
    EXPECT_EQ(positions()[3], point(0, 10, 0));

    // On the curve between markers 1 and 2: becomes marker 2.
    const point between = curve()->getPoint((sampleNear(kTriangle[1]) + sampleNear(kTriangle[2])) / 2);
    editor->addPoint(between);
    ASSERT_EQ(positions().size(), 5u);
    // The sample halfway between those nearest to markers 1 and 2 goes in at index 2 and pushes
    // the later markers back by one.
    EXPECT_EQ(positions()[2], between);
    EXPECT_EQ(flags(), std::vector<bool>(5, false));
}

TEST_F(CurveOnMeshTest, PickOnTheClosingStretchBecomesTheLastMarker) {
    make();
    editor->setCurveClosed(true);
    add(kTriangle);
    ASSERT_TRUE(curve()->isClosed());
    // Halfway between the sample at the last marker and the end of the list lies on the stretch
    // that leads back to the start. Such a pick has to follow marker 2, not slip in between
    // markers 0 and 1.
    const int i2 = sampleNear(kTriangle[2]), count = curve()->getPointCount();
    const point closing = curve()->getPoint((i2 + count) / 2);
    editor->addPoint(closing);
    ASSERT_EQ(positions().size(), 4u);
    EXPECT_EQ(positions()[3], closing);
}

TEST_F(CurveOnMeshTest, SplitTogglesTheCornerOfTheSelectedOrMostRecentMarker) {
    make();
    add(kTriangle);
    // The marker added last is the one affected here, and a second call takes its corner away
    // again.
    editor->splitCurveAtPoint();
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(markers()[2]->getColor(), QColor(Qt::yellow));
    editor->splitCurveAtPoint();
    EXPECT_EQ(flags(), std::vector<bool>(3, false));
    EXPECT_EQ(markers()[2]->getColor(), QColor(Qt::red));

    // In split mode every new point is a corner.
    editor->setNextPointSplitMode(true);
    editor->addPoint(point(0, 10, 0));
    editor->addPoint(point(-10, 10, 0));
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(markers()[4]->getColor(), QColor(Qt::yellow));
}

TEST_F(CurveOnMeshTest, RemoveTakesTheMostRecentRemainingMarker) {
    make();
    add(kTriangle);
    editor->addPoint(point(0, 10, 0));
    // The newest marker inserted in the middle is the one removed first.
    editor->addPoint(curve()->getPoint((sampleNear(kTriangle[1]) + sampleNear(kTriangle[2])) / 2));
    ASSERT_EQ(positions().size(), 5u);
    // The order of creation decides, not the order along the curve: the inserted marker goes
    // first, although (0, 10, 0) is the last on the curve.
    editor->removeAtPoint();
    EXPECT_EQ(positions(), (std::vector<point>{kTriangle[0], kTriangle[1], kTriangle[2], {0, 10, 0}}));
    editor->removeAtPoint();
    EXPECT_EQ(positions(), kTriangle);
    EXPECT_EQ(scene()->getMarkers3DContaining("SCPoint").size(), 3);
    // A marker taken off the undo list is not chosen any more.
    editor->removeFromUndoStack(markers()[2]);
    // With marker 2 off the list, the next most recent is marker 1, so the two outer points of the
    // triangle remain.
    editor->removeAtPoint();
    EXPECT_EQ(positions(), (std::vector<point>{kTriangle[0], kTriangle[2]}));
}

TEST_F(CurveOnMeshTest, SplitAndRemoveLeaveAMarkerOfAnotherOwnerAlone) {
    make();
    add(kTriangle);
    // A foreign marker is made the selected one. Neither call may touch it, nor fall back to the
    // editor's own most recent marker, so points and flags stay as they were.
    Marker3D* other = scene()->addMarker3D(point(5, 5, 5), 1, Qt::green, "other", "", "", 1);
    (scene()->*SceneAccessSelected::selected) = other;
    editor->splitCurveAtPoint();
    editor->removeAtPoint();
    EXPECT_EQ(positions(), kTriangle);
    EXPECT_EQ(flags(), std::vector<bool>(3, false));
}

TEST_F(CurveOnMeshTest, ResetLeavesNoMarkerAndNoCurve) {
    make();
    editor->setCurveClosed(true);
    add(kTriangle);
    emitted.clear();
    editor->resetPoints();
    EXPECT_EQ(curve(), nullptr);
    EXPECT_TRUE(scene()->getMarkers3DContaining("SCPoint").isEmpty());
    EXPECT_EQ(emitted, QStringList({"closed 0", "preview 0", "apply 0", "points 0"}));
    // Closing was reset too.
    add(kTriangle);
    // Three markers would be enough to close, so an open curve shows that the earlier setting did
    // not outlive the reset.
    EXPECT_FALSE(curve()->isClosed());
}

TEST_F(CurveOnMeshTest, DefinitionRoundTripsWithMarkersFlagsAndCurve) {
    make();
    add(kTriangle);
    editor->addPoint(point(0, 10, 0));
    // With nothing selected the split goes to the most recent marker, (0, 10, 0).
    scene()->deselectMarker();
    editor->splitCurveAtPoint();  // the corner flag of the last marker
    const std::vector<point> definition = editor->pointsWithFlags();
    // Four positions followed by four flags: entry 4 belongs to the first marker and entry 7 to
    // the last.
    ASSERT_EQ(definition.size(), 8u);
    EXPECT_EQ(definition[7], point(1, 0, 0));
    EXPECT_EQ(definition[4], point(0, 0, 0));
    const std::vector<point> samples = curve()->getPoints(false);

    // The old editor has to be gone before the next one is made; its markers go with it, while the
    // curve is left in the scene for the new editor to replace.
    editor.reset();
    EXPECT_TRUE(scene()->getMarkers3DContaining("SCPoint").isEmpty());
    ASSERT_NE(curve(), nullptr) << "the curve stays after the editor";

    make(definition);
    EXPECT_EQ(editor->pointsWithFlags(), definition);
    EXPECT_EQ(scene()->getCurves3DContaining("pick_curve").size(), 1) << "the old curve was taken out";
    EXPECT_EQ(curve()->getPoints(false), samples);
    EXPECT_EQ(markers()[3]->getColor(), QColor(Qt::yellow));
    EXPECT_FALSE(editor->isChanged());

    // Small shifts are tolerated: 0.05 does not count as a change, 0.2 does.
    markers()[1]->setPosition(kTriangle[1] + point(0, 0.05f, 0));
    EXPECT_FALSE(editor->isChanged());
    markers()[1]->setPosition(kTriangle[1] + point(0, 0.2f, 0));
    EXPECT_TRUE(editor->isChanged());
    // Put back in place, so that the last check depends on the number of markers alone.
    markers()[1]->setPosition(kTriangle[1]);
    editor->removeAtPoint();
    EXPECT_TRUE(editor->isChanged()) << "fewer markers than stored points";
}

TEST_F(CurveOnMeshTest, ExistingCurveLendsItsClosedStateAndLeaves) {
    // The last point repeats the first, which makes this a closed curve.
    std::vector<point> loop{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}};
    scene()->addCurve3D(loop, Qt::black, "pick_curve", 1);
    make();
    EXPECT_EQ(curve(), nullptr);
    add(kTriangle);
    // Nothing here asked for closing; the state came from the curve that the constructor found
    // under its name and took out.
    EXPECT_TRUE(curve()->isClosed());
}

// A closed curve, however its markers lie, ends on its first sample: the Wexa side surface, among other
// readers, takes a curve as closed only so. Loops round an arch (synthetic) of several sizes and marker
// counts, closed by hand and by their gap.
TEST_F(CurveOnMeshTest, AClosedCurveEndsOnItsFirstSample) {
    for (float size : {20.0f, 27.0f, 33.0f, 41.0f})
        for (int count : {6, 7, 9, 13}) {
            for (bool automatic : {false, true}) {
                SCOPED_TRACE(testing::Message() << size << " mm, " << count << " markers"
                                                << (automatic ? ", closed by its gap" : ""));
                make();
                std::vector<point> loop = syntheticwexa::archLoop(size, 0.8f * size, 0, count);
                if (automatic) {
                    editor->setCurveAutomaticClosed(true);
                    // An extra marker in the middle of the closing gap halves it, so that it falls
                    // below the mean step and the curve closes by itself.
                    loop.push_back((loop.back() + loop.front()) * 0.5f);
                } else {
                    editor->setCurveClosed(true);
                }
                add(loop);
                ASSERT_NE(curve(), nullptr);
                ASSERT_EQ(emitted.filter("closed").last(), "closed 1");
                const std::vector<point> samples = curve()->getPoints(false);
                // Exact equality is meant: a last sample that is merely close to the first would
                // not do for readers that compare the two.
                EXPECT_EQ(samples.back(), samples.front());
                EXPECT_TRUE(curve()->isClosed());
                editor.reset();
            }
        }
}

}  // namespace
