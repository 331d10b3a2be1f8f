// The curve editor's editing slots (insert, remove, add and drop end points, corner radius, marker move)
// and its undo and redo of whole definitions.
#include <functional>

#include "3DObjects/Marker3D.h"
#include "sccurve_fixture.h"

namespace {

using namespace sccurvetest;

// The definition is seven equal rows laid end to end with the positions first, so row k of point i
// sits at k * n + i and the first seventh holds the positions. 28 entries give 4 points, and only
// indices 0 to 3 are read.
std::vector<float> xs(const std::vector<point>& def) {
    std::vector<float> out;
    for (std::size_t i = 0; i < def.size() / 7; ++i)
        out.push_back(def[i][0]);
    return out;
}

// With n points a handle number below n names a point directly, and n to 2n - 1 name the same
// points again through their second handle. Of five points, 6 therefore means 6 - 5 = 1, while 10
// and -1 fall outside and must remove nothing.
TEST_F(CurveEditorTest, RemovePointByHandleNumber) {
    const struct {
        int id;
        std::vector<float> left;
    } cases[] = {
        {6, {0, 2, 3, 4}},                             // the -Y handle of point 1
        {5, {1, 2, 3, 4}},                             // the -Y handle of point 0
        {2, {0, 1, 3, 4}},     {10, {0, 1, 2, 3, 4}},  // beyond both numberings
        {-1, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The offset between the two numberings is the point count, which a removal changes, so
        // each case starts again from five points.
        make(straightDefinition(5, 1, {}));
        editor->removePoint(c.id);
        EXPECT_EQ(xs(editor->definitionPoints()), c.left);
        // Main handles stay one per point, also when the number was refused.
        EXPECT_EQ(int(editor->getMainHandlers().size()), editor->pointCount());
    }
}

TEST_F(CurveEditorTest, RemovalsKeepTheirMinimum) {
    make(straightDefinition(3, 1, {}));
    EXPECT_FALSE(editor->canRemovePoint(point(1, 0, 0)));
    editor->removePoint(1);
    editor->removePoint(point(1, 0, 0));
    EXPECT_EQ(editor->pointCount(), 3) << "a point needs four to go, by number or by pick";
    // Taking a segment off an end has a lower limit than removing a point: three points may still
    // become two, but two must stay.
    EXPECT_TRUE(editor->canRemoveSegment());
    editor->removeSegment();
    EXPECT_EQ(xs(editor->definitionPoints()), (std::vector<float>{0, 1}));
    EXPECT_FALSE(editor->canRemoveSegment());
    editor->removeSegment(false);
    EXPECT_EQ(editor->pointCount(), 2);

    make(straightDefinition(4, 1, {}));
    EXPECT_TRUE(editor->canRemovePoint(point(2, 0.3f, 0)));
    EXPECT_FALSE(editor->canRemovePoint(point(2, 0.6f, 0))) << "0.5 from the curve's sample at most";
    editor->removePoint(point(2, 0.6f, 0));
    EXPECT_EQ(editor->pointCount(), 4);
    // The pick lies 0.3 beside the curve at x = 2, within reach, so the point at 2 goes and its
    // neighbours 1 and 3 become adjacent.
    editor->removePoint(point(2, 0.3f, 0));
    EXPECT_EQ(xs(editor->definitionPoints()), (std::vector<float>{0, 1, 3}));
    EXPECT_EQ(editor->getMainHandlers().size(), 3u);
    // False takes the first point, where the call without an argument above took the last.
    editor->removeSegment(false);
    EXPECT_EQ(xs(editor->definitionPoints()), (std::vector<float>{1, 3}));
}

TEST_F(CurveEditorTest, AddSegmentAlongTheStoredTangent) {
    // The points run along x but the stored tangents are set to (0, 0, 3), so a segment laid along
    // the chord between points would end somewhere else and fail.
    std::vector<point> def = straightDefinition(3, 1, {});
    for (int i = 0; i < 3; ++i)
        def[std::size_t(3 + i)] = point(0, 0, 3);
    make(def);
    editor->addSegment(true);
    std::vector<point> now = editor->definitionPoints();
    ASSERT_EQ(now.size(), 28u);
    // The new end lies two stored tangents beyond the old one: (2, 0, 0) + 2 * (0, 0, 3) = (2, 0,
    // 6).
    EXPECT_EQ(row(now, 0, 3), point(2, 0, 6));
    EXPECT_EQ(row(now, 1, 3), point(0, 0, 3)) << "copied, not normalised";
    editor->addSegment(false);
    now = editor->definitionPoints();
    // At the front the same step is subtracted, (0, 0, 0) - (0, 0, 6), and the new point takes
    // index 0, so the others move up by one.
    EXPECT_EQ(row(now, 0, 0), point(0, 0, -6));
    EXPECT_EQ(editor->pointCount(), 5);

    make({});
    editor->addSegment();
    EXPECT_EQ(editor->pointCount(), 0) << "nothing to copy";
}

TEST_F(CurveEditorTest, InsertPointBetweenItsNeighbours) {
    make(straightDefinition(3, 2, {1, 1, 1, 1, 0}, {0.2f, 0.4f, 0.4f}));
    editor->insertPoint(point(1, 0, 0));
    const std::vector<point> now = editor->definitionPoints();
    // This has to stop the test on failure, because the row lookups below count on four points.
    ASSERT_EQ(xs(now), (std::vector<float>{0, 1, 2, 4}));
    // The new point gets the mean radius of its neighbours, (0.2 + 0.4) / 2 = 0.3. The third
    // radius is also 0.4 and has no part in it.
    EXPECT_NEAR(row(now, 6, 1)[0], 0.3f, 1e-6f);
    EXPECT_NEAR(meshkernel::dist(row(now, 1, 1), point(1, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(meshkernel::dist(row(now, 2, 1), point(0, 1, 0)), 0, 1e-3f);
    EXPECT_NEAR(meshkernel::dist(row(now, 3, 1), point(0, 0, 1)), 0, 1e-3f);
    EXPECT_NEAR(meshkernel::dist(row(now, 4, 1), point(0, -1, 0)), 0, 1e-3f);

    // At or before the first point there is no pair of neighbours.
    for (const point& p : {point(0, 0, 0), point(-0.5f, 0, 0)}) {
        SCOPED_TRACE(p[0]);
        // Both picks must leave the four points from the insertion above, the one exactly on the
        // first point as well as the one before it.
        editor->insertPoint(p);
        EXPECT_EQ(editor->pointCount(), 4);
    }
}

TEST_F(CurveEditorTest, CornerRadiusOfAllSectionsStaysWithinLimits) {
    // The narrower half extent is 1, so a request of 5 is cut to 0.9, just short of it. A negative
    // request becomes 0, and 0.5 passes unchanged.
    const struct { float request, stored; } cases[] = {{5, 0.9f}, {0.5f, 0.5f}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        Flags f;
        f.fillet = true;
        // The starting radius of 0.2 equals none of the expected values, so a setter that did
        // nothing would fail in each case.
        make(straightDefinition(3, 2, {1, 2, 1, 2, 0.2f}), f);  // 2 wide, 4 high
        editor->setFilletRadius(c.request);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(editor->filletRadius(i), c.stored, 1e-6f);
        std::vector<point> control;
        editor->sectionControlPoints(0, control);
        // The arc starts on the top edge, one radius short of the corner at y = 1, z = 2. For 0.9
        // that is (0, 0.1, 2), and the handle must sit halfway round the arc.
        const point mid = sweptbody::quarterArcMidpoint(point(0, 1 - c.stored, 2), point(0, 1, 0),
                                                        point(0, 0, 1), c.stored);
        EXPECT_NEAR(meshkernel::dist(editor->getFilletHandlers()[0]->getPosition(), mid), 0, 1e-5f);
    }
}

TEST_F(CurveEditorTest, MovePointMovesAnExistingMarkerOnly) {
    Spy spy(make(straightDefinition(3, 2, {})));
    editor->movePoint("nobody", point(1, 2, 3));
    EXPECT_EQ(spy.changed, 0) << "no marker, no rebuild";
    Marker3D* m = scene()->addMarker3D(point(), 0.5f, Qt::red, "m", "", "", 1);
    editor->movePoint("m", point(1, 2, 3));
    EXPECT_EQ(m->getPosition(), point(1, 2, 3));
    EXPECT_EQ(spy.changed, 1);
    // Moving a marker signals a change but leaves the curve's own points alone.
    EXPECT_EQ(xs(editor->definitionPoints()), (std::vector<float>{0, 2, 4}));
}

// Every editing slot saves a state: one undo returns to just before it, one redo repeats it.
TEST_F(CurveEditorTest, EveryEditCanBeUndoneAlone) {
    // Each edit is chosen to take effect on points at x = 0, 2, 4 and 6: the insertion falls
    // between two of them, the pick hits one exactly, and four points are just enough for a
    // removal.
    const struct {
        const char* what;
        std::function<void(scCurve&)> edit;
    } cases[] = {
        {"insertPoint", [](scCurve& e) { e.insertPoint(point(3, 0, 0)); }},
        {"removePoint(int)", [](scCurve& e) { e.removePoint(2); }},
        {"removePoint(point)", [](scCurve& e) { e.removePoint(point(4, 0, 0)); }},
        {"addSegment", [](scCurve& e) { e.addSegment(true); }},
        {"addSegment first", [](scCurve& e) { e.addSegment(false); }},
        {"removeSegment", [](scCurve& e) { e.removeSegment(true); }},
        {"setFilletRadius", [](scCurve& e) { e.setFilletRadius(0.6f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(straightDefinition(4, 2, {}));
        Spy spy(editor.get());
        const std::vector<point> before = editor->definitionPoints();
        c.edit(*editor);
        const std::vector<point> after = editor->definitionPoints();
        // If an edit changed nothing, the undo comparison below would pass without proving
        // anything.
        ASSERT_NE(after, before);
        // Calling back() on an empty vector is undefined, so the test must stop here if no signal
        // came.
        ASSERT_FALSE(spy.undo.empty());
        EXPECT_TRUE(spy.undo.back());
        editor->undo();
        EXPECT_EQ(editor->definitionPoints(), before);
        editor->redo();
        EXPECT_EQ(editor->definitionPoints(), after);
        EXPECT_EQ(int(editor->getMainHandlers().size()), editor->pointCount());
    }
}

TEST_F(CurveEditorTest, UndoAndRedoOfADrag) {
    make(straightDefinition(3, 2, {}));
    Spy spy(editor.get());
    const std::vector<point> first = editor->definitionPoints();
    // Only the initial state exists yet, so there is nothing to go back to.
    editor->undo();
    EXPECT_EQ(editor->definitionPoints(), first);
    ASSERT_EQ(spy.undo.size(), 1u) << "signals also when nothing changes";
    EXPECT_FALSE(spy.undo.back());
    editor->redo();
    EXPECT_EQ(spy.undo.size(), 2u);

    Handler3D* centre = editor->getMainHandlers()[1];
    moveBy(centre, point(0, 1, 0));
    // The drag becomes one saved state by the time the handle is released, so the count below is
    // 2: the initial state and the dragged one.
    release(centre);
    const std::vector<point> dragged = editor->definitionPoints();
    EXPECT_EQ(row(dragged, 0, 1), point(2, 1, 0));
    EXPECT_EQ(editor->undoCount(), 2);
    editor->undo();
    EXPECT_EQ(editor->definitionPoints(), first);
    EXPECT_TRUE(spy.redo.back());
    // The handle is fetched again instead of reusing the pointer from before the undo, since the
    // rebuild replaces the handles.
    EXPECT_EQ(editor->getMainHandlers()[1]->getPosition(), point(2, 0, 0)) << "handles rebuilt";
    editor->redo();
    EXPECT_EQ(editor->definitionPoints(), dragged);
    // Redo puts the dragged state back on the undo side, giving the same counts as right after the
    // drag.
    EXPECT_EQ(editor->undoCount(), 2);
    EXPECT_EQ(editor->redoCount(), 0);
    EXPECT_FALSE(spy.redo.back());
    EXPECT_TRUE(spy.undo.back());
}

TEST_F(CurveEditorTest, ZExtentHandlesCanBeSwitchedOff) {
    make(straightDefinition(3, 2, {}));
    editor->setHandlersVisible(false, true, false);
    // Three points have two such handles each, six in all. The first three must be off and the
    // last three on.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(editor->getZHandlers()[std::size_t(k)]->isEnabled(), k >= 3) << k;
    // Closing the curve forces the rebuild, which does not keep the earlier switch-off.
    editor->setCurveClosed(true);
    EXPECT_TRUE(editor->isClosed());
    for (Handler3D* h : editor->getZHandlers())
        EXPECT_TRUE(h->isEnabled()) << "a rebuild enables them again";
}

}  // namespace
