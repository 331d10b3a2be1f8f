// Handler3D without OpenGL: the kind table (acting axis, plane axes, facing), the highlight colour, the
// travel limit, the show / enable / hide rules, radius and rotation centre, the glyph frame and how a
// handle follows a transform.
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>

#include "3DObjects/Handler3D.h"
#include "MeshKernel/XForm.h"

namespace {

using meshkernel::point;
using meshkernel::xform;

const point X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// The handle sits at the origin with size 1 and the name "h", so a test states just the kind and,
// where colour matters, the base colour.
Handler3D handleOf(int kind, const point& colour = point(1, 0, 0)) {
    return Handler3D(kind, point(0, 0, 0), 1.0f, colour, "h", 1.0f);
}

void expectNear(const point& a, const point& b, float tolerance = 1e-5f) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so a wrong vector reports
    // every component that is off.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// Where the frame sends the glyph's +z (its arrow direction), as a unit direction.
point arrowOf(const Handler3D& h) {
    // Entries are read as (row, column), so column 2 is the image of the direction +z without the
    // translation. Its length is the glyph size, which normalising removes so that results compare
    // with unit vectors.
    const xform f = h.getFrame();
    point d(float(f(0, 2)), float(f(1, 2)), float(f(2, 2)));
    meshkernel::normalize(d);
    return d;
}

// A zero-length direction divided by its own length would put NaN or infinity into the matrix; the
// degenerate axes in the frame tests rely on this check.
bool finite(const xform& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

TEST(Handler3DTest, KindTableGivesActingAxisPlaneAxesAndFacing) {
    // A frame of distinct axes so every permutation shows.
    const point ax(2, 0, 0), ay(0, 3, 0), az(0, 0, 4);
    // A sentinel equal to none of the three axes: passed in as the initial value, it shows whether
    // getKindAxis wrote to its output.
    const point none(9, 9, 9);
    // How the facing result depends on the dot t of direction and acting axis: Across needs t
    // clear of 0, NotAlong rejects t close to 1, and Plane is like Across with a threshold between
    // 0.02 and 0.03.
    enum F { Always, Across, NotAlong, Plane };
    const struct {
        int kind;
        point axis;  // none: no acting axis
        point u, v, n;
        bool planeResult;
        F facing;
    } cases[] = {
        {0, none, ax, ay, az, false, Always}, {1, none, ax, ay, az, false, Always},
        {2, az, ax, ay, az, true, Across},    {3, ax, ay, az, ax, true, Across},
        {4, ay, az, ax, ay, true, Across},    {5, ax, ax, ay, az, true, NotAlong},
        {6, ay, ax, ay, az, true, NotAlong},  {7, az, ax, ay, az, true, NotAlong},
        {8, ax, ay, az, ax, true, Across},    {9, ay, az, ax, ay, true, Across},
        {10, az, ax, ay, az, true, Across},   {11, ax, ax, ay, az, true, Always},
        {12, ay, ax, ay, az, true, Always},   {13, az, ax, ay, az, true, Always},
        {14, az, ax, ay, az, false, Plane},   {15, ay, ax, az, ay, false, Plane},
        {16, ax, ay, az, ax, false, Plane},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Handler3D h = handleOf(c.kind);
        h.setAxes(ax, ay, az);
        point axis = none;
        EXPECT_EQ(h.getKindAxis(axis), !(c.axis == none));
        EXPECT_EQ(axis, c.axis) << "kinds without an axis leave the output untouched";
        point u, v, n;
        // The three outputs are filled even where the result is false, as for kinds 0, 1 and 14 to
        // 16, so a caller cannot take false to mean that u, v and n are unset.
        EXPECT_EQ(h.getPlaneAxes(u, v, n), c.planeResult);
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(n, c.n);

        // Facing with a unit frame: d's component along the acting axis just above and at the threshold.
        Handler3D f = handleOf(c.kind);
        // Kinds 0 and 1 leave this value alone, so z stands in as their axis; the other kinds
        // overwrite it with their own.
        point unitAxis(0, 0, 1);
        f.getKindAxis(unitAxis);
        // A direction of unit length whose dot with the acting axis is t.
        const point across = unitAxis == X ? Y : X;
        // Since across is perpendicular to the axis, t and sqrt(1 - t * t) are the legs of a unit
        // vector: t = 0.11 goes with about 0.994 across.
        const auto direction = [&](float t) { return unitAxis * t + across * std::sqrt(1 - t * t); };
        const auto facingAt = [&](float t) { return f.updateFacing(direction(t)); };
        switch (c.facing) {
            case Always:
                EXPECT_TRUE(facingAt(1.0f));
                EXPECT_TRUE(facingAt(0.0f));
                EXPECT_TRUE(f.isFacing());
                break;
            case Across:
                EXPECT_TRUE(facingAt(0.11f));
                EXPECT_FALSE(facingAt(0.1f)) << "equal to the threshold fails";
                // isFacing reports what the last updateFacing stored, so this check has to come
                // before the next call turns it true again.
                EXPECT_FALSE(f.isFacing());
                // The sign of the dot does not count: seen from behind, at -1, the handle faces as
                // well.
                EXPECT_TRUE(facingAt(-1.0f));
                break;
            case NotAlong:
                EXPECT_FALSE(facingAt(1.0f)) << "looking straight down the axis";
                EXPECT_FALSE(facingAt(0.9f));
                EXPECT_TRUE(facingAt(0.89f));
                break;
            case Plane:
                EXPECT_TRUE(facingAt(0.03f));
                EXPECT_FALSE(facingAt(0.02f));
                EXPECT_FALSE(facingAt(0.0f));
                break;
        }
    }
}

TEST(Handler3DTest, HighlightTurnsTheHueHalfWayRound) {
    // Grey has no hue: only the hue changes, so the highlight is the base colour.
    const point grey(0.5f, 0.5f, 0.5f);
    // 0.5 * 255 is 127.5 and is cut to 127, so the expected channel is 127 / 255, about 0.498.
    // That differs from 0.5 by far more than the tolerance.
    expectNear(handleOf(5, grey).getHighlightColour(), point(127 / 255.0f, 127 / 255.0f, 127 / 255.0f));

    // Lightness read back from the stored channels may round one step the other way.
    const auto expectHsl = [](const point& c, const QColor& expected) {
        // Comparing in QColor's integer HSL lets hue and saturation be matched exactly, while
        // lightness alone gets a tolerance.
        const QColor q = QColor::fromRgbF(c[0], c[1], c[2]);
        EXPECT_EQ(q.hslHue(), expected.hslHue());
        EXPECT_EQ(q.hslSaturation(), expected.hslSaturation());
        EXPECT_NEAR(q.lightness(), expected.lightness(), 1);
    };
    // Red turns cyan of the same saturation and lightness.
    expectHsl(handleOf(5, point(1, 0, 0)).getHighlightColour(), QColor::fromHsl(180, 255, 127));

    // Scaled by 255 and truncated this is (0, 170, 255), of hue 200.
    const point base(0, 170.5f / 255, 1);
    const QColor hue200(0, 170, 255);
    // The expected 21 rests on this hue: 200 + 180 = 380, and 380 modulo 359 is 21. If QColor gave
    // another hue here, the comparison below would mean nothing.
    ASSERT_EQ(hue200.hslHue(), 200);
    // Modulo 359: 380 becomes 21, not 20.
    expectHsl(handleOf(5, base).getHighlightColour(),
              QColor::fromHsl(21, hue200.hslSaturation(), hue200.lightness()));

    // setColors keeps the highlight unless one is given.
    Handler3D h = handleOf(5);
    // Kept by value for the comparison after the base turns green. A highlight derived again from
    // green would have hue 120 + 180 = 300, magenta instead of the cyan made from red.
    const point before = h.getHighlightColour();
    h.setColors(point(0, 1, 0), nullptr);
    EXPECT_EQ(h.getColour(), point(0, 1, 0));
    EXPECT_EQ(h.getHighlightColour(), before);
    const point yellow(1, 1, 0);
    h.setColors(point(0, 0, 1), &yellow);
    EXPECT_EQ(h.getHighlightColour(), yellow);
}

TEST(Handler3DTest, OnlyAPositiveTravelLimitReplacesTheLimit) {
    Handler3D h = handleOf(5);
    EXPECT_FALSE(h.hasTravelLimit());
    // Zero and negative values are ignored, not stored, so the getter goes on returning 0, which
    // stands for no limit.
    h.setTravelLimit(0.0f);
    h.setTravelLimit(-1.0f);
    EXPECT_FALSE(h.hasTravelLimit()) << "a handle that never got a positive limit has none";
    EXPECT_EQ(h.getTravelLimit(), 0.0f);
    h.setTravelLimit(0.5f);
    EXPECT_TRUE(h.hasTravelLimit());
    // The same calls cannot clear a limit once it is set: 0.5 survives both 0 and -2.
    h.setTravelLimit(0.0f);
    h.setTravelLimit(-2.0f);
    EXPECT_EQ(h.getTravelLimit(), 0.5f);
    // A larger value replaces the smaller one too; the setter does not keep the minimum.
    h.setTravelLimit(2.0f);
    EXPECT_EQ(h.getTravelLimit(), 2.0f);
    h.setTravelOffset(-0.25f);
    EXPECT_EQ(h.getTravelOffset(), -0.25f);
}

// Visible and enabled are separate results. Disabling also takes a handle out of view, un-showing
// leaves it enabled, and the hidden flag overrides visibility but not enabling, so a hidden handle
// can end up enabled and invisible.
TEST(Handler3DTest, HiddenHandlesStayInvisibleWhateverShowAndEnableSay) {
    const struct {
        const char* name;
        bool hidden;
        int call;  // 0 setShown, 1 setEnabled
        bool value;
        bool visible, enabled;
    } cases[] = {
        {"shown", false, 0, true, true, true},        {"not shown", false, 0, false, false, true},
        {"hidden shown", true, 0, true, false, true}, {"enabled", false, 1, true, true, true},
        {"disabled", false, 1, false, false, false},  {"hidden enabled", true, 1, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Handler3D h = handleOf(5);
        // The flag has to be set before the call under test, because setShown and setEnabled are
        // where it takes effect.
        h.setHidden(c.hidden);
        EXPECT_TRUE(h.isVisible()) << "hiding alone changes nothing until the next call";
        if (c.call == 0)
            h.setShown(c.value);
        else
            h.setEnabled(c.value);
        EXPECT_EQ(h.isVisible(), c.visible);
        EXPECT_EQ(h.isEnabled(), c.enabled);
    }
    Handler3D fresh = handleOf(2);
    // A new handle counts as facing before any updateFacing call, even for kind 2, whose facing
    // depends on the direction.
    EXPECT_TRUE(fresh.isVisible() && fresh.isEnabled() && fresh.isFacing());
    EXPECT_FALSE(fresh.isActive() || fresh.isHidden() || fresh.isSeeThrough());
}

TEST(Handler3DTest, RadiusAndRotationCentreOfTheToothRotationAreItsOwn) {
    // Kind 10 stores its radius, starting from the size 0.7 given to the constructor. Kind 2
    // measures it, and so starts at 0 with its position on the rotation centre.
    for (int kind : {10, 2}) {
        SCOPED_TRACE(kind);
        Handler3D h(kind, point(0, 0, 0), 0.7f, point(1, 0, 0), "h", 1.0f);
        EXPECT_FLOAT_EQ(h.getRadius(), kind == 10 ? 0.7f : 0.0f) << "a new handle";
        h.setPlacement(point(3, 4, 0), point(1, 1, 1), X, Y, Z, point(0, 0, 0), 2.5f);
        // Kind 10 takes the 2.5 passed last. Kind 2 ignores it and gives the distance of (3, 4, 0)
        // from its rotation centre at the origin, sqrt(9 + 16) = 5.
        EXPECT_FLOAT_EQ(h.getRadius(), kind == 10 ? 2.5f : 5.0f);
        EXPECT_EQ(h.getRotationCentre(), kind == 10 ? point(1, 1, 1) : point(0, 0, 0));
    }
}

TEST(Handler3DTest, GlyphFramePlacesScalesAndTurnsTheArrow) {
    // View kinds: translation and scale only.
    Handler3D view(0, point(1, 2, 3), 0.5f, point(1, 0, 0), "v", 1.0f);
    // The scale applies first, so the translation stays (1, 2, 3); in the other order it would be
    // halved to (0.5, 1, 1.5). Exact comparison works because 0.5 has an exact binary form.
    xform expected = xform::trans(1, 2, 3) * xform::scale(0.5, 0.5, 0.5);
    EXPECT_EQ(view.getFrame(), expected);

    // For the rotation rows the arrow is the radius direction crossed with the acting axis: (1, 0,
    // 0) x (0, 0, 1) = (0, -1, 0). At the pivot, (1, 0, 0) replaces the missing radius. Where that
    // product vanishes, as for kind 8 at its pivot or a radius along the axis, the glyph keeps its
    // own +z.
    const struct {
        const char* name;
        int kind;
        point position, pivot, axisX, axisY, axisZ;
        point arrow;
    } cases[] = {
        {"translation along X", 5, {0, 0, 0}, {0, 0, 0}, X, Y, Z, X},
        {"plane XZ stands on its normal", 15, {0, 0, 0}, {0, 0, 0}, X, Y, Z, Y},
        {"rotation runs along its circle", 2, {2, 0, 0}, {0, 0, 0}, X, Y, Z, point(0, -1, 0)},
        {"rotation at its pivot takes (1,0,0) x axis", 2, {1, 1, 1}, {1, 1, 1}, X, Y, Z, point(0, -1, 0)},
        {"tip about X at its pivot", 8, {0, 0, 0}, {0, 0, 0}, X, Y, Z, Z},
        {"along +z is the identity", 7, {0, 0, 0}, {0, 0, 0}, X, Y, Z, Z},
        {"along -z is the identity too", 7, {0, 0, 0}, {0, 0, 0}, X, Y, point(0, 0, -1), Z},
        {"axis scaled by a transform", 6, {0, 0, 0}, {0, 0, 0}, X, point(0, 3, 0), Z, Y},
        {"scaled axis along z", 7, {0, 0, 0}, {0, 0, 0}, X, Y, point(0, 0, 5), Z},
        {"rotation with scaled axis", 4, {0, 0, 2}, {0, 0, 0}, X, point(0, 0.2f, 0), Z, point(-1, 0, 0)},
        {"zero axis", 5, {0, 0, 0}, {0, 0, 0}, point(0, 0, 0), Y, Z, Z},
        {"rotation about its own radius", 3, {4, 0, 0}, {0, 0, 0}, X, Y, Z, Z},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Handler3D h(c.kind, c.position, 0.25f, point(1, 0, 0), "h", 1.0f);
        h.setFrame(c.pivot, c.axisX, c.axisY, c.axisZ, point(0, 0, 0), 1.0f);
        const xform f = h.getFrame();
        // This comes first because a NaN would make the comparisons below fail without showing the
        // cause; ASSERT ends the whole test, including the remaining rows.
        ASSERT_TRUE(finite(f));
        expectNear(arrowOf(h), c.arrow);
        // Position and uniform size: the frame's translation and the length of each column.
        expectNear(point(float(f[12]), float(f[13]), float(f[14])), c.position);
        // The columns must measure 0.25 whatever the axis length, so axes of length 3, 5 or 0.2 do
        // not leak into the glyph size.
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(std::hypot(f(0, col), f(1, col), f(2, col)), 0.25, 1e-6);
    }
}

TEST(Handler3DTest, TransformMovesPointsAndTurnsAxesUnlessPointsOnly) {
    // A quarter turn about z, then a shift.
    xform m = xform::trans(1, 0, 0);
    // Four entries are enough for the turn because a new xform is the identity, which keeps z
    // unchanged.
    xform r;
    r(0, 0) = 0;
    r(0, 1) = -1;
    r(1, 0) = 1;
    r(1, 1) = 0;
    // The turn applies before the shift: position (1, 0, 0) goes to (0, 1, 0) and then (1, 1, 0).
    // Reversed, it would end at (0, 2, 0).
    m = m * r;
    for (bool pointsOnly : {false, true}) {
        SCOPED_TRACE(pointsOnly);
        Handler3D h(5, point(1, 0, 0), 0.5f, point(1, 0, 0), "h", 1.0f);
        h.setFrame(point(0, 2, 0), X, Y, Z, point(0, 0, 3), 1.5f);
        h.transform(m, pointsOnly);
        expectNear(h.getPosition(), point(1, 1, 0));
        expectNear(h.getPivot(), point(-1, 0, 0));
        expectNear(h.getCentre(), point(1, 0, 3));
        // Axes are directions, so the shift must not reach them: X becomes (0, 1, 0), not (1, 1,
        // 0).
        expectNear(h.getAxisX(), pointsOnly ? X : Y);
        expectNear(h.getAxisY(), pointsOnly ? Y : point(-1, 0, 0));
        expectNear(h.getAxisZ(), Z);
        EXPECT_EQ(h.getSize(), 0.5f);
    }
    // Scaling leaves the axes as the normal matrix makes them, not renormalised; a singular map leaves
    // them as they are.
    Handler3D h = handleOf(6);
    // The normal matrix is the inverse transpose, so scaling by 2 halves the axis to length 0.5
    // instead of doubling it.
    h.transform(xform::scale(2, 2, 2), false);
    expectNear(h.getAxisY(), point(0, 0.5f, 0));
    EXPECT_TRUE(finite(h.getFrame()));
    // A zero factor leaves the map without an inverse and so without a normal matrix. The axis
    // therefore keeps the 0.5 from the previous call, on which the last check depends.
    h.transform(xform::scale(0, 1, 1), false);
    expectNear(h.getAxisY(), point(0, 0.5f, 0));
}

}  // namespace
