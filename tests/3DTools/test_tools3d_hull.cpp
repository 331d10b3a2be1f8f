// Planar hull and outline rectangle (beside CGAL's), and splitting a mesh by its painted regions.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/convex_hull_2.h>
#include <CGAL/min_quadrilateral_2.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/components.h"
#include "fixtures.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using Points = std::vector<PlanarPoint>;
constexpr double pi = std::numbers::pi;

// The expected hull is closed: three or more corners are followed by the first one again, so a
// triangle is listed as four points. A single point stands alone, without a closing copy.
struct HullCase {
    const char* name;
    Points in, hull;
};

// The comparison is exact, so start point, order and coordinates must all match. The smallest
// point has the lowest x, then the lowest y: in the square (0, 0) comes before (0, 1), although
// the input starts at (1, 1).
TEST(Tools3DHull, TheHullRunsCounterClockwiseFromTheSmallestPointWithoutCollinearOnes) {
    const HullCase cases[] = {
        {"collinear point dropped", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {{0, 0}, {2, 0}, {1, 1}, {0, 0}}},
        {"single point", {{3, 4}}, {{3, 4}}},
        {"square with inner point",
         {{1, 1}, {0, 1}, {0.5, 0.5}, {0, 0}, {1, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"repeated points", {{2, 2}, {2, 2}, {0, 0}, {0, 0}, {2, 0}}, {{0, 0}, {2, 0}, {2, 2}, {0, 0}}},
    };
    for (const HullCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tools3D::convexHull2D(c.in), c.hull);
    }
}

struct RectangleCase {
    const char* name;
    Points in;
    // The tolerance is in degrees but the orientation is in radians, measured from the y axis to
    // the long side and negative when that side leans towards negative x. A long side along x has
    // orientation pi / 2, which is 90 degrees and so outside a tolerance of 10. The bound is
    // inclusive: orientation 0 passes with tolerance 0.
    double tolerance, shortSide, longSide, orientation;
    PlanarPoint centre;
    bool within;
};

TEST(Tools3DHull, TheRectangleReportsSidesOrientationAndTolerance) {
    const RectangleCase cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 1, 1, 0, {0.5, 0.5}, true},
        {"long side along x", {{0, 0}, {4, 0}, {4, 1}, {0, 1}}, 10, 1, 4, pi / 2, {2, 0.5}, false},
        {"long side along y", {{0, 0}, {1, 0}, {1, 4}, {0, 4}}, 1, 1, 4, 0, {0.5, 2}, true},
        {"turned 30 degrees from y",
         {{0, 0},
          {-2, 2 * std::sqrt(3.0)},
          {-2 + std::sqrt(3.0), 2 * std::sqrt(3.0) + 1},
          {std::sqrt(3.0), 1}},
         45,
         2,
         4,
         -pi / 6,
         {(-2 + std::sqrt(3.0)) / 2, std::sqrt(3.0) + 0.5},
         true},
    };
    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundingRectangle r = Tools3D::minimumBoundingRectangle(c.in, c.tolerance);
        ASSERT_EQ(r.corners.size(), 4u);
        EXPECT_NEAR(r.shortSide, c.shortSide, 1e-9);
        EXPECT_NEAR(r.longSide, c.longSide, 1e-9);
        EXPECT_NEAR(r.orientation, c.orientation, 1e-9);
        EXPECT_NEAR(r.centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(r.centre.y, c.centre.y, 1e-9);
        EXPECT_EQ(r.withinTolerance, c.within);
        EXPECT_EQ(r.hull, Tools3D::convexHull2D(c.in));
        // Counter-clockwise corners.
        double area2 = 0;
        // Shoelace sum, twice the signed area. Clockwise corners would turn the 4 by 1 case into
        // -4 instead of 4, so the check below covers both the order and the size.
        for (int i = 0; i < 4; ++i)
            area2 += r.corners[i].x * r.corners[(i + 1) % 4].y - r.corners[(i + 1) % 4].x * r.corners[i].y;
        EXPECT_NEAR(area2 / 2, c.shortSide * c.longSide, 1e-9);
    }
}

TEST(Tools3DHull, DegenerateSetsNeverGiveNaN) {
    // A lone point leaves even the hull empty here, whereas convexHull2D returns that point. The
    // tolerance flag must stay false when there is no rectangle.
    const BoundingRectangle none = Tools3D::minimumBoundingRectangle({{1, 1}}, 5);
    EXPECT_TRUE(none.corners.empty());
    EXPECT_TRUE(none.hull.empty());
    EXPECT_EQ(none.longSide, 0.0);
    EXPECT_FALSE(none.withinTolerance);

    // One point repeated: no edge has a direction.
    const BoundingRectangle same = Tools3D::minimumBoundingRectangle({{1, 1}, {1, 1}, {1, 1}}, 5);
    EXPECT_TRUE(same.corners.empty());
    EXPECT_EQ(same.shortSide, 0.0);

    // Repeated points among others, and a set on one line.
    for (const Points& in :
         {Points{{1, 1}, {1, 1}, {3, 1}, {3, 2}, {3, 2}}, Points{{0, 0}, {1, 0}, {2, 0}}}) {
        const BoundingRectangle r = Tools3D::minimumBoundingRectangle(in, 5);
        // Points on one line still give four corners, so callers see a flat rectangle and not an
        // empty result.
        ASSERT_EQ(r.corners.size(), 4u);
        for (double v : {r.shortSide, r.longSide, r.orientation, r.angle, r.centre.x, r.centre.y})
            EXPECT_TRUE(std::isfinite(v));
    }
}

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

TEST(Tools3DHull, RandomSetsAgreeWithCGAL) {
    // The fixed seed repeats the same sets on each run with a given standard library, so a
    // reported set number can be reproduced.
    std::mt19937 random(29);
    std::normal_distribution<double> spread(0.0, 10.0);
    for (int set = 0; set < 40; ++set) {
        SCOPED_TRACE(set);
        // From 3 points in the first set to 3 + 39 * 25 = 978 in the last. The stretch below
        // cycles through 1 to 5 along x, giving both round and elongated clouds.
        const int n = 3 + set * 25;
        Points in;
        std::vector<K::Point_2> cgalIn;
        const double stretch = 1.0 + set % 5;
        for (int i = 0; i < n; ++i) {
            in.push_back({spread(random) * stretch, spread(random)});
            cgalIn.emplace_back(in.back().x, in.back().y);
        }
        std::vector<K::Point_2> cgalHull;
        CGAL::convex_hull_2(cgalIn.begin(), cgalIn.end(), std::back_inserter(cgalHull));
        const Points hull = Tools3D::convexHull2D(in);
        // CGAL does not repeat the first hull point, hence the one extra. With the sizes matched,
        // finding each CGAL vertex in our hull shows that both have the same corners; the starting
        // point is left free.
        ASSERT_EQ(hull.size(), cgalHull.size() + 1);
        for (const K::Point_2& p : cgalHull)
            EXPECT_NE(std::find(hull.begin(), hull.end(), PlanarPoint{p.x(), p.y()}), hull.end());

        std::vector<K::Point_2> rectangle;
        // min_rectangle_2 needs a convex polygon in counter-clockwise order, which convex_hull_2
        // delivers; the raw points would break that precondition.
        CGAL::min_rectangle_2(cgalHull.begin(), cgalHull.end(), std::back_inserter(rectangle));
        ASSERT_EQ(rectangle.size(), 4u);
        const double cgalArea =
            std::abs(CGAL::to_double(K::Compute_area_2()(rectangle[0], rectangle[1], rectangle[2]))) * 2;
        const BoundingRectangle r = Tools3D::minimumBoundingRectangle(in, 0);
        // Areas are compared rather than sides, because different rectangles can share the minimum
        // area. The tolerance is relative, as the areas grow with the stretch.
        EXPECT_NEAR(r.shortSide * r.longSide, cgalArea, 1e-9 * cgalArea);
    }
}

// Faces 0 and 1 are separate components, faces 2 and 3 share an edge. The largest component comes
// last, so a result in face order would differ from one sorted by size.
Mesh twoTrianglesAndAPair() {
    return fixtures::makeMesh({{0, 0, 0},
                               {1, 0, 0},
                               {0, 1, 0},  // triangle
                               {5, 0, 0},
                               {6, 0, 0},
                               {5, 1, 0},  // triangle
                               {10, 0, 0},
                               {11, 0, 0},
                               {11, 1, 0},
                               {10, 1, 0}},  // pair
                              {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {6, 8, 9}});
}

TEST(Tools3DHull, SplittingGivesOneMeshPerComponentLargestFirst) {
    Mesh m = twoTrianglesAndAPair();
    // Normals are built before the split so that the comparison of normals further down has data
    // to work on.
    m.need_normals();
    const Mesh before = m;
    std::vector<Mesh*> parts = Tools3D::splitConnectedComponents(&m);
    // The caller owns the returned meshes; the wrappers free them even when an assertion ends the
    // test early.
    std::vector<std::unique_ptr<Mesh>> owned(parts.begin(), parts.end());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->faces.size(), 2u);
    EXPECT_EQ(parts[0]->vertices.front(), point(10, 0, 0));
    EXPECT_EQ(m.vertices, before.vertices);
    EXPECT_EQ(m.faces, before.faces);

    // Each part is what keeping its component in a whole copy gives.
    std::vector<int> components, sizes;
    meshkernel::findComponents(&m, components, sizes, 0);
    // Part c is matched with component number c, so the split must follow the numbering of
    // findComponents. keepComponent alters its mesh, hence a new copy in each round.
    for (std::size_t c = 0; c < parts.size(); ++c) {
        Mesh copy(&m, false, false);
        meshkernel::keepComponent(&copy, components, int(c));
        EXPECT_EQ(parts[c]->vertices, copy.vertices) << c;
        EXPECT_EQ(parts[c]->faces, copy.faces) << c;
        EXPECT_EQ(parts[c]->normals, copy.normals) << c;
    }
    Mesh empty;
    EXPECT_TRUE(Tools3D::splitConnectedComponents(&empty).empty());
}

TEST(Tools3DHull, CloningKeepsTheSelectedFacesAndTheirVertices) {
    Mesh m = twoTrianglesAndAPair();
    // The selection must match the face count before bits are set. With no bit set the clone is an
    // empty mesh, not a null pointer.
    m.fitFaceSelection();
    std::unique_ptr<Mesh> none(Tools3D::cloneSelection(&m));
    EXPECT_TRUE(none->faces.empty());
    EXPECT_TRUE(none->vertices.empty());

    m.face_selection.set(1);
    m.face_selection.set(3);
    const Mesh before = m;
    std::unique_ptr<Mesh> some(Tools3D::cloneSelection(&m));
    // Vertices keep their source order and are renumbered without gaps. Source vertex 7 is used
    // only by the unselected face 2 and drops out, so face {6, 8, 9} becomes {3, 4, 5}.
    EXPECT_EQ(some->vertices,
              (std::vector<point>{{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {10, 0, 0}, {11, 1, 0}, {10, 1, 0}}));
    EXPECT_EQ(some->faces, (std::vector<Mesh::Face>{{0, 1, 2}, {3, 4, 5}}));
    // The selection does not travel with the clone, while the source keeps its own.
    EXPECT_TRUE(some->face_selection.empty());
    EXPECT_EQ(m.faces, before.faces);
    EXPECT_EQ(m.face_selection, before.face_selection);
}

}  // namespace
