// The editable arm curve on the real scene (Xvfb + Mesa): its handles (count, numbers, scripted drags in
// the controller's order), the drawn curve and its collision colouring against a target and obstacles,
// the pixels of colliding samples, and the list edits (insert, remove, segments, reset).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "editable_curve_fixture.h"
#include "gl_test_support.h"

namespace {

using meshkernel::point;

using EditableCurveTest = EditableCurveFixture;

TEST_F(EditableCurveTest, TwoPointsGiveAStraightOpenCurve) {
    auto* e = make("arm_1", {{0, 0, 2}, {5, 0, 2}});
    e->setCurveClosed(true);
    ASSERT_NE(curve("arm_1"), nullptr);
    EXPECT_FALSE(curve("arm_1")->isClosed());
    for (const point& s : curve("arm_1")->getPoints(false)) {
        EXPECT_NEAR(s[1], 0, 1e-5f);
        EXPECT_NEAR(s[2], 2, 1e-5f);
    }
    EXPECT_TRUE(handleNames().isEmpty()) << "an arm's two ends are fixed";
}

TEST_F(EditableCurveTest, ArmsFixTheirEndsAndAdditionalArmsMoveEveryPoint) {
    const struct {
        const char* curveName;
        QStringList numbers;
    } cases[] = {
        {"arm_1", {"001", "002", "003"}},
        {"armAdd_1", {"000", "001", "002", "003", "004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curveName);
        make(c.curveName, fivePoints());
        QStringList numbers;
        for (const QString& n : handleNames()) {
            EXPECT_TRUE(n.startsWith("editor_VIEWPAN")) << n.toStdString();
            numbers << n.right(3);
        }
        EXPECT_EQ(numbers, c.numbers);
        for (Handler3D* h : handles())
            EXPECT_EQ(h->getPosition(), fivePoints()[h->name.right(3).toInt()]);
        editor.reset();
    }
}

TEST_F(EditableCurveTest, DragOfAHandleMovesItsPointWithoutNewHandles) {
    auto* e = make("arm_1", fivePoints());
    const std::vector<Handler3D*> before = handles();
    ASSERT_EQ(before.size(), 3u);
    Handler3D* h2 = before[1];
    ASSERT_TRUE(h2->name.endsWith("002"));
    int changes = 0;
    QObject::connect(e, &scEditableCurve::curveChanged, e, [&] { ++changes; });
    // The controller moves the handle, then calls the owner's slots.
    h2->setPosition(point(5, 3, 2));
    HandlerOwner* owner = e;
    owner->updateHandler(2);
    owner->updateHandler(h2->name);
    EXPECT_EQ(e->pointAt(2), point(5, 3, 2));
    EXPECT_EQ(handles(), before);
    EXPECT_EQ(changes, 1);
    EXPECT_LT(meshkernel::dist(curve("arm_1")->getNearestPoint(point(5, 3, 2), 0), point(5, 3, 2)), 0.3f);
    owner->transformHandlerCompleted(2);
    owner->transformHandlerCompleted(h2->name);
}

TEST_F(EditableCurveTest, RebuildAfterACountChangeMakesHandlesForThePointsThereAre) {
    auto* e = make("arm_1", fivePoints());
    e->removePoint(2);
    e->removePoint(2);
    // A drag step reads the handles back: two of the three are gone with their points.
    e->updateHandler(1);
    EXPECT_EQ(handleNames().size(), 1);
    EXPECT_EQ(e->pointCount(), 3);
    EXPECT_EQ(e->pointAt(2), fivePoints()[4]);

    ASSERT_EQ(e->insertPoint(point(7.5f, 0, 2)), 2);
    e->setPoint(0, point(0, 0, 2));
    EXPECT_EQ(handleNames(), QStringList({"editor_VIEWPAN001", "editor_VIEWPAN002"}));
    EXPECT_EQ(e->pointAt(2), point(7.5f, 0, 2));
}

TEST_F(EditableCurveTest, CollisionsColourTestedSamplesAndTheArmAsAWhole) {
    // A small patch of the model under the straight arm at z = 0.3, 10 long; samples every 0.1.
    const struct {
        const char* curveName;
        float patchX;
        bool fillet;
        bool redSamples;
        bool redLine;
    } cases[] = {
        {"arm_1", 0.3f, false, false, false},    // within the first 10 samples
        {"arm_1", 9.8f, false, false, false},    // within the last 23
        {"arm_1", 5.0f, false, true, true},      // in between
        {"armAdd_1", 5.0f, false, true, false},  // an additional arm keeps its colour
        {"arm_1", 0.3f, true, true, true},       // filleted from its fixed start: tested from sample 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.curveName << " " << c.patchX << " " << c.fillet);
        Object3D* model = addPatch("model", point(c.patchX, 0, 0));
        make(c.curveName, straightArm(0.3f), model, {}, c.fillet);
        Curve3D* cv = curve(c.curveName);
        ASSERT_NE(cv, nullptr);
        EXPECT_EQ(redSamples(cv) > 0, c.redSamples) << redSamples(cv);
        EXPECT_EQ(cv->getColor(), c.redLine ? QColor(Qt::red) : QColor(Qt::green));
        editor.reset();
        scene()->removeCurve3D(cv, false);
        scene()->removeObject3D(model, false);
    }
}

TEST_F(EditableCurveTest, CollidingSamplesShowRedInTheFrame) {
    Object3D* model = addPatch("model", point(5, 0, 0));
    make("armAdd_1", straightArm(0.3f), model);
    scene()->setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    scene()->fitView(false);
    scene()->update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    readFramebuffer(viewport());  // the frame that fixes the projection
    scene()->update();
    QCoreApplication::processEvents();
    const QImage image = readFramebuffer(viewport());
    // Any pixel of the neighbourhood in the colour: the line is a few pixels wide.
    auto shows = [&](const point& p, auto test) {
        const QPoint c = pixelOf(p);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint q = c + QPoint(dx, dy);
                if (image.rect().contains(q) && test(image.pixelColor(q))) return true;
            }
        return false;
    };
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto green = [](const QColor& c) { return c.green() > 200 && c.red() < 80 && c.blue() < 80; };
    EXPECT_TRUE(shows(point(5.5f, 0, 0.3f), red));
    EXPECT_TRUE(shows(point(2, 0, 0.3f), green));
    EXPECT_FALSE(shows(point(2, 0, 0.3f), red));
}

TEST_F(EditableCurveTest, NoDistanceMeansNoCollision) {
    // A distance of 0 must not turn into the search trees' default range, which finds every sample.
    Object3D* model = addPatch("model", point(5, 0, 0));
    Object3D* obstacle = addPatch("obstacle", point(8, 0, 0.05f));
    make("armAdd_1", straightArm(0.1f), model, {obstacle}, true, 0.0f, 0.0f);
    EXPECT_EQ(redSamples(curve("armAdd_1")), 0);
}

TEST_F(EditableCurveTest, ObstaclesCountOnlyAwayFromTheFirstSample) {
    Object3D* model = addPatch("model", point(50, 50, 0));
    const struct {
        float obstacleX;
        bool red;
    } cases[] = {{0.3f, false}, {5.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obstacleX);
        // 0.9 below the arm, within the obstacle distance of 1 only near its own x.
        Object3D* obstacle = addPatch("obstacle", point(c.obstacleX, 0, 1.1f), 0.05f);
        make("armAdd_1", straightArm(2.0f), model, {obstacle}, true, 1.0f);
        EXPECT_EQ(redSamples(curve("armAdd_1")) > 0, c.red);
        editor.reset();
        scene()->removeObject3D(obstacle, false);
    }
}

TEST_F(EditableCurveTest, InsertedPointsGoBetweenTheirNeighboursAndOffTheModel) {
    Object3D* model = addPatch("model", point(5, 0, 0), 3.0f, 12);
    auto* e = make("arm_1", {{0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {6, 0, 2}, {8, 0, 2}}, model);
    // Between the samples nearest to points 2 and 3.
    EXPECT_EQ(e->insertPoint(point(5, 0, 2)), 3);
    EXPECT_EQ(e->pointCount(), 6);
    // Within 0.2 of a neighbour: thinned away again.
    EXPECT_EQ(e->insertPoint(point(4.1f, 0, 2)), -1);
    e->rebuild(true);
    EXPECT_EQ(e->pointCount(), 6);
    // 0.05 above the model with a minimum distance of 0.5: set 0.6 from the nearest vertex.
    const int at = e->insertPoint(point(7.0f, 0.02f, 0.05f));
    ASSERT_EQ(at, 5);
    EXPECT_NEAR(meshkernel::dist(e->pointAt(at), point(7, 0, 0)), 0.6f, 1e-4f);
    EXPECT_GT(e->pointAt(at)[2], 0.5f);
    editor.reset();
    EXPECT_EQ(make("arm_2", {{0, 0, 2}})->insertPoint(point(1, 0, 2)), -1) << "no curve";
}

TEST_F(EditableCurveTest, SegmentsAreAddedAlongTheEndsAndRemovedDownToTwoPoints) {
    auto* e = make("armAdd_1", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    e->addSegment(true);
    ASSERT_EQ(e->pointCount(), 4);
    EXPECT_NEAR(meshkernel::dist(e->pointAt(3), point(12, 0, 0)), 0, 1e-3f);
    e->addSegment(false);
    ASSERT_EQ(e->pointCount(), 5);
    EXPECT_NEAR(meshkernel::dist(e->pointAt(0), point(-2, 0, 0)), 0, 1e-3f);
    EXPECT_EQ(handleNames().size(), 5);

    const struct {
        int points;
        bool removable;
    } steps[] = {{5, true}, {4, true}, {3, true}, {2, false}, {2, false}};
    for (const auto& s : steps) {
        EXPECT_EQ(e->pointCount(), s.points);
        EXPECT_EQ(e->canRemoveSegment(), s.removable);
        e->removeSegment();
    }
    EXPECT_EQ(handleNames().size(), 2);
}

TEST_F(EditableCurveTest, OutOfRangeIndicesChangeNothing) {
    auto* e = make("arm_1", fivePoints());
    const std::vector<point> before = e->getPoints();
    for (int i : {-1, 5, 99}) {
        e->removePoint(i);
        e->setPoint(i, point(9, 9, 9));
        EXPECT_EQ(e->pointAt(i), point(0, 0, 0));
    }
    e->setHandlerFrame(3, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1), 5);
    EXPECT_EQ(e->getPoints(), before);
    EXPECT_EQ(handleNames().size(), 3);
    // A handle turned into another kind stays where it was.
    e->setHandlerFrame(0, point(0, 1, 0), point(-1, 0, 0), point(0, 0, 1), 5);
    EXPECT_EQ(handleNames().filter("_TRNX000").size(), 1);
    // A marker that is not there moves nothing; the curve is rebuilt all the same.
    e->movePoint("nothing", point(1, 1, 1));
    EXPECT_EQ(e->getPoints(), before);
}

TEST_F(EditableCurveTest, ResetLeavesNoPointsHandlesOrCurve) {
    auto* e = make("armAdd_1", fivePoints());
    e->resetPoints();
    EXPECT_EQ(e->pointCount(), 0);
    EXPECT_TRUE(handleNames().isEmpty());
    EXPECT_EQ(curve("armAdd_1"), nullptr);
    e->addSegment(true);
    EXPECT_EQ(e->pointCount(), 0) << "no curve to extend";
}

TEST_F(EditableCurveTest, CurveStaysAfterTheEditorAndAnOldOneIsReplaced) {
    scene()->addCurve3D({{0, 0, 0}, {1, 1, 1}}, Qt::black, "arm_1", 1);
    make("arm_1", fivePoints());
    EXPECT_EQ(scene()->getCurves3DContaining("arm_1").size(), 1);
    editor.reset();
    EXPECT_NE(curve("arm_1"), nullptr);
    EXPECT_TRUE(handleNames().isEmpty());
}

}  // namespace
