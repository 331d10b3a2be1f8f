// The corner fillets of an editable curve's control polygon: tangent lengths, arc midpoints and the
// filleted polygon with its corner flags, against the geometry of a circle inscribed in the corner; and
// the place of the editors' signals and slots in the meta-object.
#include <gtest/gtest.h>

#include <QMetaMethod>
#include <cmath>

#include "Commands/editors/scCurveOnMesh.h"
#include "Commands/editors/scEditableCurve.h"

namespace {

using meshkernel::point;

// Compares by component so that a failure names the axis. A tolerance of 0 asks for equal values.
void expectNear(const point& a, const point& b, float tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(EditableCurveFilletTest, RightCornerIsRoundedWithinHalfItsShorterLeg) {
    // Distance from a right corner to the arc's midpoint when the tangent length is 2. Other
    // lengths scale it.
    const float m = 2.0f * (1.0f - std::sqrt(0.5f)) / std::sqrt(0.5f);  // 0.8284 from the corner
    // In a right corner the tangent length equals the radius, since tan 45 is 1. It is capped at
    // half the leg: with leg 3 and radius 2 it becomes 1.5, so fillets at both ends of one leg can
    // meet but not overlap.
    const struct { float leg, r, t; } cases[] = {{10, 2, 2}, {3, 2, 1.5f}, {10, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leg);
        const point U(c.leg, 0, 0), V(0, 0, 0), W(0, c.leg, 0);
        // Checked only where the cap plays no part: radii 2 and 0.5 are both under half of 10.
        if (c.leg == 10) {
            EXPECT_NEAR(scEditableCurve::cornerTangentLength(U, V, W, c.r), c.r, 1e-5f);
        }
        std::vector<point> Q;
        std::vector<bool> F;
        scEditableCurve::filletPolylineCorners({U, V, W}, c.r, Q, F);
        ASSERT_EQ(Q.size(), 5u);
        // The ends and both tangent points are flagged as corners, the arc's midpoint between them
        // is not.
        EXPECT_EQ(F, (std::vector<bool>{true, true, false, true, true}));
        expectNear(Q[0], U, 0);
        expectNear(Q[1], point(c.t, 0, 0), 1e-5f);
        expectNear(Q[3], point(0, c.t, 0), 1e-5f);
        expectNear(Q[4], W, 0);
        // The arc's midpoint lies on the bisector, t (1 - sin 45) / cos 45 from the corner.
        const float w = c.t * m / 2.0f;
        expectNear(Q[2], point(w, w, 0) * float(std::sqrt(0.5)), 1e-4f);
    }
}

TEST(EditableCurveFilletTest, StraightCornerKeepsItsPointInEveryDirection) {
    // Along y or z the bisector is undefined; the midpoint must still be the corner, not NaN.
    const point axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0, 0.8f}};
    for (const point& d : axes) {
        SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
        const point U = d * -5.0f, V(0, 0, 0), W = d * 5.0f;
        // A straight corner has no turn to round, and its geometric tangent length is 0. The
        // expected result is the small positive length 0.0001 whatever the radius.
        EXPECT_FLOAT_EQ(scEditableCurve::cornerTangentLength(U, V, W, 2), 0.0001f);
        expectNear(scEditableCurve::cornerArcMidpoint(U, V, W, 0.0001f), V, 1e-6f);
        std::vector<point> Q;
        std::vector<bool> F;
        scEditableCurve::filletPolylineCorners({U, V, W}, 2, Q, F);
        // A straight corner still yields its three points, so the output size depends only on the
        // number of input points.
        ASSERT_EQ(Q.size(), 5u);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(std::isfinite(Q[i][0]) && std::isfinite(Q[i][1]) && std::isfinite(Q[i][2]));
            EXPECT_LE(meshkernel::dist(Q[i], V), 0.0001f + 1e-6f);
        }
    }
}

TEST(EditableCurveFilletTest, EndsStayAndEveryInteriorCornerGivesThreePoints) {
    // From two points on, the size is 2 + 3 (n - 2): five points give 2 + 9 = 11. Shorter input
    // keeps its size.
    const struct {
        std::vector<point> P;
        std::size_t size;
    } cases[] = {
        {{}, 0},
        {{{0, 0, 0}}, 1},
        {{{0, 0, 0}, {4, 0, 0}}, 2},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 3}, {8, 9, 3}}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.P.size());
        // The outputs start with old content, so the sizes below also show that it is replaced and
        // not appended to.
        std::vector<point> Q{{9, 9, 9}};
        std::vector<bool> F{false};
        scEditableCurve::filletPolylineCorners(c.P, 1, Q, F);
        ASSERT_EQ(Q.size(), c.size);
        ASSERT_EQ(F.size(), c.size);
        // With no points front() and back() would be undefined, so the ends are compared only from
        // two points on.
        if (c.P.size() >= 2) {
            EXPECT_EQ(Q.front(), c.P.front());
            EXPECT_EQ(Q.back(), c.P.back());
            EXPECT_TRUE(F.front() && F.back());
        }
        // Written as i + 1 < size because size - 1 would wrap round for the empty case. After the
        // first point come groups of tangent point, midpoint, tangent point, so the flag is false
        // at i = 2, 5 and 8.
        for (std::size_t i = 1; i + 1 < Q.size(); ++i)
            EXPECT_EQ(F[i], (i - 1) % 3 != 1) << i;
    }
}

TEST(EditableCurveFilletTest, MarkAllCornersGivesThePolylineItself) {
    const std::vector<point> P{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    // The old contents differ in length from each other and from P, so both outputs must be
    // resized as well as overwritten.
    std::vector<point> Q{{7, 7, 7}};
    std::vector<bool> F{false, false};
    scEditableCurve::markAllCorners(P, Q, F);
    EXPECT_EQ(Q, P);
    EXPECT_EQ(F, std::vector<bool>(5, true));
}

}  // namespace

namespace {

// The editors' own signals and slots follow the base's six in the meta-object, in this order.
TEST(EditorMetaObjectTest, SignalsAndSlotsStandInTheirOrder) {
    // The entries are normalised signatures as moc stores them, signals before slots. A default
    // argument adds a second entry, which is why addSegment(bool) is followed by addSegment().
    // Moving a declaration or adding a default therefore changes this list.
    const struct {
        const QMetaObject* meta;
        std::vector<const char*> methods;
    } cases[] = {
        {&scEditableCurve::staticMetaObject,
         {"curveChanged()", "insertPoint(meshkernel::point)", "removePoint(int)", "addSegment(bool)",
          "addSegment()", "canRemoveSegment()", "removeSegment()", "movePoint(QString,meshkernel::point)",
          "resetPoints()", "setCurveClosed(bool)", "updateHandler(int)", "transformHandlerCompleted(int)"}},
        {&scCurveOnMesh::staticMetaObject,
         {"curveClosed(bool)", "enablePreview(bool)", "enableApply(bool)", "havePoints(int)",
          "addPoint(meshkernel::point)", "movePoint(QString,meshkernel::point)", "removeAtPoint()",
          "setNextPointSplitMode(bool)", "splitCurveAtPoint()", "resetPoints()",
          "setCurveAutomaticClosed(bool)", "setCurveClosed(bool)", "setCurveSmooth(bool)",
          "removeFromUndoStack(Marker3D*)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meta->className());
        EXPECT_EQ(c.meta->superClass(), &SpecialConstructor::staticMetaObject);
        // methodCount() includes inherited methods and methodOffset() is the number of those, so
        // the difference is what the class itself adds. The check is fatal because the loop below
        // relies on matching lengths.
        ASSERT_EQ(c.meta->methodCount() - c.meta->methodOffset(), int(c.methods.size()));
        for (std::size_t i = 0; i < c.methods.size(); ++i)
            EXPECT_EQ(c.meta->method(c.meta->methodOffset() + int(i)).methodSignature(), c.methods[i]);
    }
}

}  // namespace
