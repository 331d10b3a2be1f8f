// The straight first definition of an unloading bar between two picked points: section count and spacing,
// the frame across the bar on either arch, the degenerate directions, sizes and radius as given; and the
// bar indices by arch and side.
#include <gtest/gtest.h>

#include <vector>

#include "builders/unloadingbar.h"
#include "point_checks.h"

using meshkernel::point;

namespace {

// A bar definition is one flat vector of seven equally long rows, and the tests cut it back into
// those rows to check every section by itself. initialBarDefinition fills the vector from two end
// points, an arch flag and three sizes, and isBarDefinition judges a vector by its length. Each
// case lists where its sections lie along the bar and the one frame they share, from which the
// expected rows are computed. The last test fixes the numbering of the bars.
struct Row {
    std::vector<point> centres, tangents, side, up, sideNeg, upNeg, radii;
};

// With 21 points n is 3, and row 2, the side row, takes points 6 to 8. A length that is no
// multiple of seven would silently lose its remainder, so the caller checks the size first.
Row rowsOf(const std::vector<point>& d) {
    const std::size_t n = d.size() / 7;
    Row r;
    // The order of these pointers is the order of the rows in the flat vector; swapping two would
    // compare the wrong rows.
    std::vector<point>* rows[] = {&r.centres, &r.tangents, &r.side, &r.up, &r.sideNeg, &r.upNeg, &r.radii};
    for (std::size_t k = 0; k < 7; ++k)
        rows[k]->assign(d.begin() + std::ptrdiff_t(k * n), d.begin() + std::ptrdiff_t((k + 1) * n));
    return r;
}

struct BarCase {
    const char* name;
    point p0, p1;
    bool upper;
    std::vector<float> along;  // distances of the sections from p0 along the bar
    // In each case n is the cross product of tangent and b, for example x cross z = -y. The lower
    // arch negates both b and n, which keeps that relation; a new case should keep it too.
    point tangent, b, n;       // every section's frame
};

TEST(UnloadingBar, InitialDefinitionCases) {
    // Lengths 0, 3, 4 and 5 all give two segments and 6 gives three, so even coincident ends yield
    // the three sections that isBarDefinition asks for.
    const BarCase cases[] = {
        {"5.0 apart gives two segments",
         {1, 2, 3},
         {6, 2, 3},
         true,
         {0, 2.5f, 5},
         {1, 0, 0},
         {0, 0, 1},
         {0, -1, 0}},
        {"6.0 apart gives three", {0, 0, 0}, {6, 0, 0}, true, {0, 2, 4, 6}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"the lower arch turns the frame",
         {0, 0, 0},
         {6, 0, 0},
         false,
         {0, 2, 4, 6},
         {1, 0, 0},
         {0, 0, -1},
         {0, 1, 0}},
        {"along the up axis", {0, 0, 0}, {0, 4, 0}, true, {0, 2, 4}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"along z on the upper arch",
         {0, 0, 0},
         {0, 0, -3},
         true,
         {0, 1.5f, 3},
         {0, 0, -1},
         {1, 0, 0},
         {0, -1, 0}},
        {"coincident ends", {2, 2, 2}, {2, 2, 2}, true, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"coincident ends on the lower arch",
         {2, 2, 2},
         {2, 2, 2},
         false,
         {0, 0, 0},
         {1, 0, 0},
         {0, 0, -1},
         {0, 1, 0}},
    };
    // Three different values, so that a mix-up of width, height and radius shows in the rows.
    const float w = 2.1f, h = 1.4f, r = 3.7f;
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<point> d = unloadingbar::initialBarDefinition(c.p0, c.p1, c.upper, w, h, r);
        // Has to stop the case on a wrong size, since the loop below indexes the rows without a
        // bounds check.
        ASSERT_EQ(d.size(), 7 * c.along.size());
        EXPECT_TRUE(unloadingbar::isBarDefinition(d));
        const Row rows = rowsOf(d);
        const point u = c.tangent;
        for (std::size_t i = 0; i < c.along.size(); ++i) {
            SCOPED_TRACE(i);
            // Works because the expected tangent has unit length. With coincident ends the
            // distances are 0, so all three centres fall on p0 while the tangent falls back to x.
            expectNear(rows.centres[i], c.p0 + u * c.along[i], 1e-5f, "centre");
            expectNear(rows.tangents[i], c.tangent, 1e-5f, "tangent");
            // The offset is the full w, not half of it: (0, 0, 2.1) here and (0, 0, -2.1) in the
            // opposite row for the first case.
            expectNear(rows.side[i], c.b * w, 1e-5f, "+W b");
            expectNear(rows.up[i], c.n * h, 1e-5f, "+H n");
            expectNear(rows.sideNeg[i], c.b * -w, 1e-5f, "-W b");
            expectNear(rows.upNeg[i], c.n * -h, 1e-5f, "-H n");
            // The radius is taken as given, even beyond what the cross-section allows.
            expectNear(rows.radii[i], point(r, 0, 0), 1e-5f, "radius");
        }
    }
}

// 7 and 14 divide by seven but give one and two sections; 20 and 22 lie beside the smallest valid
// size, 21. The points are default ones, so the length alone decides.
TEST(UnloadingBar, OnlySevenRowsOfThreeSectionsOrMoreAreBarDefinitions) {
    const struct {
        std::size_t size;
        bool bar;
    } cases[] = {{0, false}, {7, false}, {14, false}, {20, false}, {21, true}, {22, false}, {28, true}};
    for (const auto& c : cases)
        EXPECT_EQ(unloadingbar::isBarDefinition(std::vector<point>(c.size)), c.bar) << c.size;
}

// The second flag runs false, true on the upper arch and true, false on the lower, so an index
// cannot be computed as twice the arch plus the flag.
TEST(UnloadingBar, IndicesFollowArchAndSide) {
    EXPECT_EQ(unloadingbar::barIndex(true, false), 0);
    EXPECT_EQ(unloadingbar::barIndex(true, true), 1);
    EXPECT_EQ(unloadingbar::barIndex(false, true), 2);
    EXPECT_EQ(unloadingbar::barIndex(false, false), 3);
    for (int i = 0; i < unloadingbar::kBarCount; ++i)
        EXPECT_EQ(unloadingbar::isUpperBar(i), i < 2) << i;
}

}  // namespace
