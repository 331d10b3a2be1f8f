// The framework label's geometry without a window: where on support bar 1 the text goes, whether it
// fits, how it is turned onto the bar, and which texts are refused.
#include <gtest/gtest.h>

#include "Commands/expander/frameworklabel.h"

namespace {

using meshkernel::point;
using meshkernel::xform;

void expectNear(const point& a, const point& b, const std::string& what) {
    EXPECT_LT(meshkernel::dist(a, b), 1e-4f) << what << ": (" << a[0] << ", " << a[1] << ", " << a[2]
                                             << ") against (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
}

meshkernel::BoundingBox box(const point& low, const point& high) {
    meshkernel::BoundingBox b;
    b.add(low);
    b.add(high);
    return b;
}

}  // namespace

TEST(FrameworkLabel, ThePlaceOnTheBarNeedsTwoVerticesOrThreePoints) {
    const struct {
        const char* what;
        bool curve;
        std::vector<point> points;
        bool placed;
        point centre, direction;
        float length;
    } cases[] = {
        {"no vertex", false, {}, false, {}, {}, 0},
        {"one vertex", false, {{1, 2, 3}}, false, {}, {}, 0},
        {"two vertices", false, {{0, 0, 0}, {10, 0, 0}}, true, {5, 0, 0}, {-10, 0, 0}, 10},
        {"four vertices: the middle two",
         false,
         {{0, 0, 0}, {2, 0, 0}, {6, 0, 0}, {30, 0, 0}},
         true,
         {4, 0, 0},
         {-4, 0, 0},
         4},
        {"no point", true, {}, false, {}, {}, 0},
        {"two points", true, {{0, 0, 0}, {10, 0, 0}}, false, {}, {}, 0},
        {"three points", true, {{0, 0, 0}, {5, 1, 0}, {10, 0, 0}}, true, {5, 1, 0}, {-10, 0, 0}, 10},
        {"five points: end to end",
         true,
         {{0, 0, 0}, {1, 0, 0}, {2, 3, 0}, {4, 0, 0}, {0, 0, 20}},
         true,
         {2, 3, 0},
         {-3, 0, 0},
         20},
    };
    for (const auto& k : cases) {
        const auto place =
            k.curve ? frameworklabel::placeOnCurve(k.points) : frameworklabel::placeOnDefinition(k.points);
        ASSERT_EQ(place.has_value(), k.placed) << k.what;
        if (!place) continue;
        expectNear(place->centre, k.centre, k.what);
        expectNear(place->direction, k.direction, k.what);
        EXPECT_FLOAT_EQ(place->length, k.length) << k.what;
    }
}

TEST(FrameworkLabel, ATextFitsWithFiveMillimetresToSpare) {
    const struct {
        float width, length;
        bool fits;
    } cases[] = {{10, 15.5f, true}, {10, 15, false}, {10, 4, false}};
    for (const auto& k : cases)
        EXPECT_EQ(frameworklabel::fits(box({0, 0, 0}, {k.width, 1, 1}), k.length), k.fits)
            << k.width << " on " << k.length;
    // A box that is not valid has no width.
    EXPECT_TRUE(frameworklabel::fits(meshkernel::BoundingBox{}, 5.5f));
    EXPECT_FALSE(frameworklabel::fits(meshkernel::BoundingBox{}, 5.0f));
}

// The text's own frame: x the writing direction, z up, centred on its box.
TEST(FrameworkLabel, TheTextRunsAlongTheBarTwoMillimetresBelowIt) {
    const meshkernel::BoundingBox text = box({-3, -1, -2}, {5, 1, 2});
    const point centre = text.center();
    const struct {
        const char* what;
        point direction;
        bool upper;
        point along, up;
    } cases[] = {
        {"lower arch", {1, 0, 0}, false, {1, 0, 0}, {0, 0, 1}},
        {"lower arch, the bar given the other way", {-1, 0, 0}, false, {1, 0, 0}, {0, 0, 1}},
        {"upper arch runs the other way", {1, 0, 0}, true, {-1, 0, 0}, {0, 0, 1}},
        {"upper arch, the bar given the other way", {-3, 0, 0}, true, {-1, 0, 0}, {0, 0, 1}},
        {"a sloping bar: up made perpendicular",
         {1, 0, 1},
         false,
         point(1, 0, 1) / std::sqrt(2.0f),
         point(-1, 0, 1) / std::sqrt(2.0f)},
        {"a zero direction reads as x", {0, 0, 0}, false, {1, 0, 0}, {0, 0, 1}},
        {"a vertical bar has no up of its own", {0, 0, 2}, false, {0, 0, 1}, {1, 0, 0}},
    };
    const point barCentre(10, 20, 30);
    for (const auto& k : cases) {
        const xform xf =
            frameworklabel::placement(text, frameworklabel::Place{barCentre, k.direction, 40}, k.upper);
        const point origin = xf * centre;
        expectNear(origin, barCentre - k.up * 2.0f, k.what);
        expectNear(xf * (centre + point(1, 0, 0)) - origin, k.along, k.what);
        expectNear(xf * (centre + point(0, 0, 1)) - origin, k.up, k.what);
    }
}

TEST(FrameworkLabel, TextsHoldingAnUnderscoreAreRefused) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"", true},   {"Anna 12", true}, {"exp", true}, {"selection_0", false},
                 {"_", false}, {"a_b", false}};
    for (const auto& k : cases)
        EXPECT_EQ(frameworklabel::acceptable(k.text), k.accepted) << k.text;
    EXPECT_EQ(frameworklabel::shownText("AB", false), "AB");
    EXPECT_EQ(frameworklabel::shownText("AB", true), QString("AB") + QChar(u'\u26A0'));
    EXPECT_EQ(frameworklabel::shownText("", true), QString(QChar(u'\u26A0')));
}
