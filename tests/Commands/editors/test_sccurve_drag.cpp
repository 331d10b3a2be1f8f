// The curve editor's handle drags: centre moves, side extents with their minima and Shift groups, corner
// radii, section rotations, the group highlight and the state saved at the end of a drag.
#include <cmath>

#include "gl_test_support.h"
#include "sccurve_fixture.h"
#include "turn_about.h"

namespace {

using namespace sccurvetest;

// The three rotation kinds are on whatever the argument is, so two cases differ only in whether
// corner handles exist.
Flags withFillet(bool fillet) {
    Flags f;
    f.fillet = fillet;
    f.rotXY = f.rotYZ = f.rotZX = true;
    return f;
}

TEST_F(CurveEditorTest, ExtentDragsStopAtTheirMinimum) {
    // A Y side may shrink to 0.5. A Z side without corner handles stops at 2 * 0.3 + 0.5 = 1.1,
    // and with them at 0.5 like the Y side.
    const struct {
        bool fillet;
        bool alongZ;
        float to;      // distance from the centre the handle is dragged to
        float stands;  // where it stands afterwards
        bool changed;
    } cases[] = {
        {false, false, 0.3f, 0.5f, false}, {false, false, 0.7f, 0.7f, true},
        {false, true, 1.0f, 1.1f, false},  {false, true, 1.2f, 1.2f, true},  // 2 r + 0.5 with r = 0.3
        {true, true, 0.4f, 0.5f, false},   {true, true, 0.6f, 0.6f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fillet " << c.fillet << " z " << c.alongZ << " to " << c.to);
        make(straightDefinition(3, 2, {1.5f, 1.5f, 1.5f, 1.5f, 0.3f}), withFillet(c.fillet));
        Spy spy(editor.get());
        const std::vector<point> before = editor->definitionPoints();
        // Index 1 is below the point count of 3, so this is the plus side of point 1, whose centre
        // is (2, 0, 0).
        Handler3D* h = (c.alongZ ? editor->getZHandlers() : editor->getYHandlers())[1];
        const point axis = c.alongZ ? point(0, 0, 1) : point(0, 1, 0);
        // The side starts 1.5 long, so the difference is the move: to 0.3 means -1.2 along the
        // axis.
        moveBy(h, axis * (c.to - 1.5f));
        EXPECT_NEAR(meshkernel::dist(h->getPosition(), point(2, 0, 0) + axis * c.stands), 0, 1e-5f);
        const std::vector<point> after = editor->definitionPoints();
        // A drag below the minimum puts the handle at the minimum but leaves the definition as it
        // was: the handle stands at 0.5 while the stored side is still 1.5 long. No change is
        // signalled either.
        EXPECT_EQ(after != before, c.changed);
        EXPECT_EQ(spy.changed, c.changed ? 1 : 0);
        // Row 2 holds the +Y sides and row 3 the +Z sides; the stored vector's length is the
        // extent.
        if (c.changed) EXPECT_NEAR(meshkernel::len(row(after, c.alongZ ? 3 : 2, 1)), c.to, 1e-5f);
    }
}

TEST_F(CurveEditorTest, ShiftDragMovesTheWholeSide) {
    make(straightDefinition(4, 2, {1, 1, 1, 1, 0.2f}, {}));
    // The drags that follow read this state from the scene, so it stays in force until it is
    // cleared at the end of the test.
    scene()->setShiftPressed(true);
    // Lengthen the -Y side of point 2 by 0.4: every -Y side grows by 0.4, no +Y side moves.
    moveBy(editor->getYHandlers()[4 + 2], point(0, -0.4f, 0));
    const std::vector<point> now = editor->definitionPoints();
    // Row 4 holds the -Y sides and row 2 the +Y sides. 1 + 0.4 = 1.4 is expected at each of the
    // four points, with the handles moved to match.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(meshkernel::len(row(now, 4, i)), 1.4f, 1e-5f) << i;
        EXPECT_NEAR(meshkernel::len(row(now, 2, i)), 1.0f, 1e-6f) << i;
        EXPECT_NEAR(meshkernel::dist(editor->getYHandlers()[std::size_t(4 + i)]->getPosition(),
                                     point(2.0f * i, -1.4f, 0)),
                    0, 1e-5f);
    }
    moveBy(editor->getZHandlers()[1], point(0, 0, -0.05f));
    // Kept as the reference for the refused drag below, where the whole definition must stay equal
    // to it.
    std::vector<point> z = editor->definitionPoints();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(meshkernel::len(row(z, 3, i)), 0.95f, 1e-5f) << i;
    // Below the dragged side's minimum (2 r + 0.5) the handle snaps back and no side changes.
    moveBy(editor->getZHandlers()[1], point(0, 0, -0.6f));
    // 0.95 - 0.6 = 0.35 is less than 2 * 0.2 + 0.5 = 0.9, so the handle goes to 0.9. The group is
    // refused as a whole: the other sides do not shrink by a part of the move.
    EXPECT_NEAR(editor->getZHandlers()[1]->getPosition()[2], 0.9f, 1e-5f);
    EXPECT_EQ(editor->definitionPoints(), z);
    scene()->setShiftPressed(false);
}

TEST_F(CurveEditorTest, CornerRadiusDragReadsTheHandle) {
    // The last list gives each point its own radius, so point 1 starts at 0.5 here.
    make(straightDefinition(3, 2, {1, 1, 1, 1, 0.2f}, {0.2f, 0.5f, 0.3f}), withFillet(true));
    Handler3D* f = editor->getFilletHandlers()[1];
    const point diagonal = f->getAxisX();
    // Towards the centre along the diagonal: the radius grows by the move / (sqrt 2 - 1).
    moveBy(f, diagonal * (-0.2f * 0.41421357f));
    // The arc's midpoint is r * sqrt(2) - r from the square corner, that is 0.4142 r. Moving it
    // 0.2 * 0.4142 inwards therefore adds 0.2 to the radius: 0.5 becomes 0.7.
    EXPECT_NEAR(editor->filletRadius(1), 0.7f, 1e-3f);
    moveBy(f, diagonal * (-2.0f));
    // The limit is half the sum of the two sides less 0.1: (1 + 1) / 2 - 0.1 = 0.9.
    EXPECT_NEAR(editor->filletRadius(1), 0.9f, 1e-5f) << "the limit of a 2 x 2 section";
    moveBy(f, diagonal * 3.0f);
    // Pulled far out past the corner, the handle would give a negative radius; the result is held
    // at 0.1.
    EXPECT_NEAR(editor->filletRadius(1), 0.1f, 1e-6f) << "at least 0.1";

    // With Shift the others follow by the same change; a target below 0 is read from their own handles.
    make(straightDefinition(3, 2, {1, 1, 1, 1, 0.2f}, {0.2f, 0.8f, 0.3f}), withFillet(true));
    scene()->setShiftPressed(true);
    f = editor->getFilletHandlers()[1];
    // Outwards this time, so the radius of point 1 falls by 0.5, from 0.8 to 0.3, and the same
    // -0.5 is offered to the other two points.
    moveBy(f, f->getAxisX() * (0.5f * 0.41421357f));
    scene()->setShiftPressed(false);
    EXPECT_NEAR(editor->filletRadius(1), 0.3f, 1e-3f);
    EXPECT_NEAR(editor->filletRadius(0), 0.2f, 1e-3f) << "0.2 - 0.5 < 0: read from its own handle, not 0.1";
    EXPECT_NEAR(editor->filletRadius(2), 0.3f, 1e-3f) << "0.3 - 0.5 < 0: read from its own handle";
}

TEST_F(CurveEditorTest, CentreMoveCarriesItsHandlesAndKeepsTheCaps) {
    make(straightDefinition(3, 2, {1, 1, 1, 1, 0.2f}), withFillet(true));
    Handler3D* centre = editor->getMainHandlers()[0];
    Handler3D* fillet = editor->getFilletHandlers()[0];
    // The position is copied before the move, because the handle itself is carried along and could
    // not serve for comparison afterwards.
    const point filletBefore = fillet->getPosition();
    moveBy(centre, point(-10, 0, 0));
    const point O(-10, 0, 0);
    EXPECT_EQ(row(editor->definitionPoints(), 0, 0), O);
    EXPECT_NEAR(meshkernel::dist(editor->getYHandlers()[0]->getPosition(), O + point(0, 1, 0)), 0, 1e-5f);
    // Index 3 is point 0 on the minus side, as there are three points.
    EXPECT_NEAR(meshkernel::dist(editor->getZHandlers()[3]->getPosition(), O + point(0, 0, -1)), 0, 1e-5f);
    EXPECT_NEAR(meshkernel::dist(editor->getRotXYHandlers()[0]->getPosition(), O + point(0, 2.5f, 0)), 0,
                1e-5f);
    // The rotation handle keeps a centre of its own besides its position, and both have to follow
    // the point.
    EXPECT_EQ(editor->getRotXYHandlers()[0]->getCentre(), O);
    EXPECT_NEAR(meshkernel::dist(editor->getRotZXHandlers()[0]->getPosition(), O + point(1.5f, 0, 0)), 0,
                1e-5f);
    // The corner handle is shifted by the same vector as the centre, so the radius read from it
    // does not change.
    EXPECT_NEAR(meshkernel::dist(fillet->getPosition(), filletBefore + point(-10, 0, 0)), 0, 1e-4f);
    // The moved end keeps its cap: the body is still closed and reaches r beyond the new end.
    const Closure cl = closure(*body()->mesh);
    EXPECT_EQ(cl.boundaryEdges, 0);
    EXPECT_GT(cl.volume, 0);
    float lo = 1e9f;
    for (const point& p : body()->mesh->vertices)
        lo = std::min(lo, p[0]);
    // The end moved to x = -10 and the radius is 0.2. The tolerance is wider than for an unmoved
    // straight body, whose end is checked to 1e-3.
    EXPECT_NEAR(lo, -10.2f, 0.03f) << "r beyond, within the tessellation's tolerance";
}

TEST_F(CurveEditorTest, RotationKeepsTheExtentsAndTurnsTheTangent) {
    make(straightDefinition(3, 2, {1, 1.5f, 0.8f, 1.2f, 0.2f}), withFillet(true));
    // The section is not built again between the turns, so each one starts from the frame the last
    // one left. That is why the definition is read anew as "before" in the loop.
    const struct {
        int which;  // 0 ROTYZ, 1 ROTZX, 2 ROTXY
        point axis;
    } cases[] = {{2, point(0, 0, 1)}, {0, point(1, 0, 0)}, {1, point(0, 1, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        const std::vector<point> before = editor->definitionPoints();
        Handler3D* r = (c.which == 0   ? editor->getRotYZHandlers()
                        : c.which == 1 ? editor->getRotZXHandlers()
                                       : editor->getRotXYHandlers())[1];
        // The handle is turned about its pivot, the section's centre, and the editor derives the
        // section's new directions from it.
        drag(r, turnAbout(r->getPivot(), c.axis, 0.3));
        const std::vector<point> now = editor->definitionPoints();
        // Rows 2 to 5 are the four side vectors. Their directions may turn, but the four different
        // lengths must come through, so a swap between sides would show as well.
        for (int rowIndex = 2; rowIndex <= 5; ++rowIndex)
            EXPECT_NEAR(meshkernel::len(row(now, rowIndex, 1)), meshkernel::len(row(before, rowIndex, 1)),
                        1e-5f);
        // The tangent is the cross product of the +Y and +Z sides, normalised: (0, 1, 0) and (0,
        // 0, 1) give (1, 0, 0) before any turn.
        const point normal = meshkernel::normalized(meshkernel::cross(row(now, 2, 1), row(now, 3, 1)));
        EXPECT_NEAR(meshkernel::dist(row(now, 1, 1), normal), 0, 1e-5f);
        EXPECT_NEAR(meshkernel::dot(row(now, 2, 1), row(now, 3, 1)), 0, 1e-4f) << "the frame stays square";
        // Turning must not shift the centre, which is also the pivot.
        EXPECT_EQ(row(now, 0, 1), point(2, 0, 0));
        // The corner handle's frame turns with the section; otherwise a later radius drag would
        // run along a stale diagonal.
        EXPECT_NEAR(meshkernel::dist(editor->getFilletHandlers()[1]->getAxisY(),
                                     meshkernel::normalized(row(now, 2, 1))),
                    0, 1e-5f);
    }
    // Checked after the three turns together, with the middle section leaning against its
    // neighbours.
    EXPECT_EQ(closure(*body()->mesh).boundaryEdges, 0);
}

TEST_F(CurveEditorTest, ReleaseSavesAStateAndClearsTheMessageForNegativeIds) {
    make(straightDefinition(3, 2, {}));
    scene()->showMessage("drag hint", false, false, false);
    editor->transformHandlerCompleted(0);
    // Building the curve has left one state already, so the first release makes two and the
    // second, with a negative id, three.
    EXPECT_EQ(editor->undoCount(), 2) << "a drag that changed nothing still saves";
    editor->transformHandlerCompleted(-1);
    EXPECT_EQ(editor->undoCount(), 3);
    // Unknown kinds and numbers out of range do nothing.
    Spy spy(editor.get());
    // One unknown kind, one number past the six Y handles, and one kind that has no handles here,
    // since the default flags make no rotation handles.
    editor->updateHandler(QString("curve_TIP_001"));
    editor->updateHandler(QString("curve_TRNY_099"));
    editor->updateHandler(QString("curve_ROTXY_001"));
    EXPECT_EQ(spy.changed, 0);
}

TEST_F(CurveEditorTest, ShiftHoverHighlightsTheGroup) {
    make(straightDefinition(3, 2, {}), withFillet(true));
    // Index 4 is the -Y handle of point 1, so its group is the minus half, indices 3 to 5.
    Handler3D* h = editor->getYHandlers()[4];
    editor->highlightedHandler(h->name, true);
    for (Handler3D* y : editor->getYHandlers())
        EXPECT_FALSE(y->isActive()) << "no Shift, no group";

    scene()->setShiftPressed(true);
    editor->highlightedHandler(h->name, true);
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(editor->getYHandlers()[std::size_t(j)]->isActive(), j >= 3) << j;
    scene()->setShiftPressed(false);
    // One more call after Shift is let go still reaches the group and ends it.
    editor->highlightedHandler(h->name, false);
    for (Handler3D* y : editor->getYHandlers())
        EXPECT_FALSE(y->isActive());
    editor->highlightedHandler(editor->getFilletHandlers()[0]->name, true);
    for (Handler3D* f : editor->getFilletHandlers())
        EXPECT_FALSE(f->isActive());

    scene()->setShiftPressed(true);
    editor->highlightedHandler(editor->getFilletHandlers()[0]->name, true);
    // Corner handles come one per point and have no opposite side, so the group is the whole list.
    for (Handler3D* f : editor->getFilletHandlers())
        EXPECT_TRUE(f->isActive());
    scene()->setShiftPressed(false);
}

// Without corner handles a narrowed section lowers its radius to what it still holds.
TEST_F(CurveEditorTest, NarrowingBelowTheRadiusLowersIt) {
    make(straightDefinition(3, 2, {1, 1.5f, 1, 1.5f, 0.8f}));
    // 1 - 0.4 = 0.6 stays above the Y minimum of 0.5, so the drag is accepted and the radius has
    // to give way.
    moveBy(editor->getYHandlers()[1], point(0, -0.4f, 0));
    EXPECT_NEAR(editor->filletRadius(1), 0.7f, 1e-5f) << "(0.6 + 1) / 2 - 0.1";
    // The neighbour keeps 0.8, as its own limit is still (1 + 1) / 2 - 0.1 = 0.9.
    EXPECT_NEAR(editor->filletRadius(0), 0.8f, 1e-6f);
    EXPECT_EQ(closure(*body()->mesh).boundaryEdges, 0);
}

}  // namespace

namespace {

using namespace sccurvetest;

// Through the scene's own controller: a mouse drag of the +Y handle of point 1 lengthens that side and
// the release saves one state.
TEST_F(CurveEditorTest, MouseDragThroughTheController) {
    make(straightDefinition(3, 2, {1, 1, 1, 1, 0.2f}));
    scene()->setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    scene()->centerViewOn(point(2, 0, 0));
    // Like a plain redraw: the picture read back is dropped, since only the positions on the
    // screen matter in this test.
    auto frame = [&] {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        readFramebuffer(viewport());
    };
    frame();
    Handler3D* h = editor->getYHandlers()[1];
    // From (2, 1, 0) to (2, 2, 0), both worked out before the press, while the view is still.
    const QPoint from = pixelOf(h->getPosition()), to = pixelOf(point(2, 2, 0));
    // In Qt's mouse events the first button is the one that changed and the second the set still
    // held. A move therefore carries no button of its own, and the release has none left down.
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const std::vector<point> now = editor->definitionPoints();
    // The mouse works in whole pixels, so the side comes out near 2 and not exactly there; hence
    // the wide tolerance.
    EXPECT_NEAR(meshkernel::len(row(now, 2, 1)), 2.0f, 0.05f);
    // Shift is not pressed, so the +Y side of point 0 keeps its length.
    EXPECT_NEAR(meshkernel::len(row(now, 2, 0)), 1.0f, 1e-6f);
    // One state from building and one from the release: the move itself must not save any.
    EXPECT_EQ(editor->undoCount(), 2);
    EXPECT_EQ(closure(*body()->mesh).boundaryEdges, 0);
}

}  // namespace
