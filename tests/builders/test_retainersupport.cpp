// The control polygon of a retainer support against hand-worked points: the bend length C at 5, 6 and
// 10 mm between the lifted ends (the step is above 6, not at 6), the end with the smaller y first with its
// own normal, equal y in pick order, coincident lifted ends and a normal along the support.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "MeshKernel/Mesh.h"
#include "builders/retainersupport.h"
#include "point_checks.h"

namespace {

using meshkernel::point;

TEST(RetainerSupportPolygon, MatchesTheWorkedPoints) {
    const point up(0, 0, 1);
    // Along the support in the last case, the first normal leaves t on the x axis.
    // Lifted 10 along y and 6 apart in z: C is 3, t the y axis once the first normal's part is out.
    const point lowFirstFourth = point(0, 10, 3) + 3.0f * meshkernel::normalized(point(0, -7, -6));
    const point alongFourth = point(0, 13, 0) + 3.0f * meshkernel::normalized(point(3, -10, 0));
    const struct Case {
        const char* name;
        point p0, n0, p1, n1;
        std::array<point, 6> want;
    } cases[] = {
        {"10 mm: C 3",
         {0, 0, 0},
         up,
         {0, 10, 0},
         up,
         {point(0, 0, 0), point(0, 0, 3), point(0, 3, 3), point(0, 7, 3), point(0, 10, 3), point(0, 10, 0)}},
        {"5 mm: C 2",
         {0, 0, 0},
         up,
         {0, 5, 0},
         up,
         {point(0, 0, 0), point(0, 0, 3), point(0, 2, 3), point(0, 3, 3), point(0, 5, 3), point(0, 5, 0)}},
        {"exactly 6 mm: C 2.4",
         {0, 0, 0},
         up,
         {0, 6, 0},
         up,
         {point(0, 0, 0), point(0, 0, 3), point(0, 2.4f, 3), point(0, 3.6f, 3), point(0, 6, 3),
          point(0, 6, 0)}},
        // Picked from the larger y: the ends swap, each keeping its normal.
        {"smaller y first",
         {0, 10, 0},
         up,
         {0, 0, 0},
         {0, 0, -1},
         {point(0, 0, 0), point(0, 0, -3), point(0, 3, -3), lowFirstFourth, point(0, 10, 3),
          point(0, 10, 0)}},
        {"equal y in pick order",
         {5, 0, 0},
         up,
         {-5, 0, 0},
         up,
         {point(5, 0, 0), point(5, 0, 3), point(2, 0, 3), point(-2, 0, 3), point(-5, 0, 3), point(-5, 0, 0)}},
        {"coincident lifted ends",
         {1, 2, 3},
         up,
         {1, 2, 3},
         up,
         {point(1, 2, 3), point(1, 2, 6), point(1, 2, 6), point(1, 2, 6), point(1, 2, 6), point(1, 2, 3)}},
        {"normal along the support",
         {0, 0, 0},
         {0, 1, 0},
         {0, 13, -3},
         up,
         {point(0, 0, 0), point(0, 3, 0), point(3, 3, 0), alongFourth, point(0, 13, 0), point(0, 13, -3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<meshkernel::Mesh> polygon = supportControlPolygon(c.p0, c.n0, c.p1, c.n1);
        ASSERT_NE(polygon, nullptr);
        EXPECT_TRUE(polygon->faces.empty());
        ASSERT_EQ(polygon->vertices.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i)
            expectNear(polygon->vertices[i], c.want[i], 1e-4f, ("point " + std::to_string(i)).c_str());
    }
}

}  // namespace
