/*
 * Builds signed distance nodes and compares their answers with values worked out by hand: negative
 * inside, zero on the surface, positive outside. Many nodes answer a fixed value beyond their
 * bounding box instead of measuring, so the probe points are chosen to fall on a known side of
 * that box. Combinators take their children by pointer, and surface nodes take a mesh and a search
 * tree the same way, so the tests keep those alive on the stack or in a collector while they
 * query. Later tests check that answers do not depend on threads or on the order of queries, and
 * that region bounds never exceed an answer.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/kdtree.h"
#include "messages_capture.h"

namespace {

using namespace meshkernel;

struct ValueCase {
    std::string what;
    dpoint p;
    double expected;
};

// Both checks are non-fatal, so one wrong case does not hide the rest of its table. The separate
// NaN check makes that failure show by name rather than as a failed comparison.
void expectValues(const SDF_Base& node, const std::vector<ValueCase>& cases, double tol = 1e-6) {
    for (const ValueCase& c : cases) {
        const double d = node.distance(c.p);
        EXPECT_FALSE(std::isnan(d)) << c.what;
        EXPECT_NEAR(d, c.expected, tol) << c.what;
    }
}

xform turnedFrame() {
    // A quarter turn about z, then a shift by (5, 0, 0): local (x, y, z) -> world (5 - y, x, z).
    xform m;
    // Only the entries that differ from the identity are written, so this relies on a new xform
    // starting as the identity. Column 3 holds the shift: local (1, 0, 0) becomes world (5, 1, 0).
    m(0, 0) = 0;
    m(0, 1) = -1;
    m(1, 0) = 1;
    m(1, 1) = 0;
    m(0, 3) = 5;
    return m;
}

// --- primitives ---

TEST(SdfPrimitives, SphereAnswersInsideSurfaceAndItsBoxTest) {
    // The box is the sphere plus 0.1 on each side. At 1.1 the point still counts as within the box
    // and gets its true distance 0.1; 1e-9 further the answer jumps to the fixed 1.
    const SDF_Sphere s(point(0, 0, 0), 1.0f);
    expectValues(s, {{"centre", {0, 0, 0}, -1.0},
                     {"surface", {1, 0, 0}, 0.0},
                     {"on the box face, evaluated", {1.1, 0, 0}, 0.1},
                     {"just beyond the box face", {1.1 + 1e-9, 0, 0}, 1.0},
                     {"outside the box", {1.2, 0, 0}, 1.0}});
    const SDF_Bounds b = s.getBounds();
    // The comparison allows only a few units in the last place, so the margin has to be added in
    // double: the float 1.1 is already about 2.4e-8 off.
    for (int a = 0; a < 3; ++a) {
        EXPECT_DOUBLE_EQ(b.min[a], -1.1);
        EXPECT_DOUBLE_EQ(b.size[a], 2.2);
    }
}

TEST(SdfPrimitives, OrientedBoxesMeasureInTheirFrame) {
    // The second point gives full edge lengths, so the half extents are 1, 2 and 3 and the centre
    // is 1 from its nearest face. World (2.95, 0, 0) is local y = 5 - 2.95 = 2.05, which is 0.05
    // past the face at 2.
    const SDF_Box_Oriented box(point(0, 0, 0), point(2, 4, 6), turnedFrame());
    expectValues(box, {{"centre", {5, 0, 0}, -1.0},
                       {"local +x face", {5, 1, 0}, 0.0},
                       {"0.05 beyond the local +y face", {2.95, 0, 0}, 0.05},
                       {"beyond the box margin along local x", {5, 1.2, 0}, 1.0}});
    // The quarter turn swaps the extents: world x spans local y, 2 + 0.1 either side of 5, and
    // world y spans local x, 1 + 0.1 either side of 0.
    const SDF_Bounds b = box.getBounds();
    EXPECT_NEAR(b.min[0], 5 - 2.1, 1e-9);
    EXPECT_NEAR(b.size[0], 4.2, 1e-9);
    EXPECT_NEAR(b.min[1], -1.1, 1e-9);
    EXPECT_NEAR(b.size[1], 2.2, 1e-9);

    // The rounding is taken out of the given size, not added to it, so the flat sides stay at 1.
    // At (1, 1, 0) the point is 0.5 past the inner core in x and y, hence sqrt(0.5) - 0.5, about
    // 0.207.
    const SDF_Box_rounded_Oriented rounded(point(0, 0, 0), point(2, 2, 2), 0.5f, xform());
    expectValues(rounded, {{"centre", {0, 0, 0}, -1.0},
                           {"flat side", {1, 0, 0}, 0.0},
                           {"rounded edge", {1, 1, 0}, std::sqrt(0.5) - 0.5},
                           {"outside", {1.2, 0, 0}, 1.0}});
    EXPECT_NEAR(rounded.getBounds().min[0], -1.1, 1e-9);
}

TEST(SdfPrimitives, CappedCylinderFollowsItsClosedForm) {
    const SDF_Cylinder c(point(0, 0, 0), point(0, 0, 2), 1.0f);
    // Inside, the nearer of side and cap decides: at (0, 0, 0.25) the side gives -1 and the cap
    // -0.25, and the larger wins. Past the rim both excesses of 0.05 combine as a diagonal. The
    // last point is truly 1.2 from the cap, so an answer of 1 shows that the box test replied.
    expectValues(c,
                 {{"axis middle", {0, 0, 1}, -1.0},
                  {"inside nearer the cap", {0, 0, 0.25}, -0.25},
                  {"inside nearer the side", {0.5, 0, 1}, -0.5},
                  {"beside the side", {1.05, 0, 1}, 0.05},
                  {"above the cap", {0, 0, 2.05}, 0.05},
                  {"beyond the rim", {1.05, 0, 2.05}, std::sqrt(2 * 0.05 * 0.05)},
                  {"outside the box", {0, 0, 3.2}, 1.0}},
                 1e-9);

    // Coincident ends enclose nothing: outside everywhere, never a NaN.
    const SDF_Cylinder flat(point(1, 1, 1), point(1, 1, 1), 1.0f);
    // The ends give no axis direction to normalise, so this case has to be settled before any
    // division by the length. The second point is 0.5 from the shared end and must still read as
    // outside.
    expectValues(flat, {{"at the end", {1, 1, 1}, 1.0}, {"within the radius", {1.5, 1, 1}, 1.0}});
}

TEST(SdfPrimitives, RoundedCylinderKeepsThePlainLengthAndRadius) {
    const SDF_Cylinder plain(point(0, 0, 0), point(10, 0, 0), 1.0f);
    const SDF_Cylinder_Rounded rounded(point(0, 0, 0), point(10, 0, 0), 1.0f, 0.2f);
    // Two cap centres and two points on the side. If the rounding were added outside the plain
    // shape, the rounded cylinder would read -0.2 here instead of 0.
    for (const dpoint& p : {dpoint(0, 0, 0), dpoint(10, 0, 0), dpoint(5, 1, 0), dpoint(5, 0, -1)}) {
        EXPECT_NEAR(plain.distance(p), 0.0, 1e-6);
        EXPECT_NEAR(rounded.distance(p), 0.0, 1e-6);
    }
    // With rounding 0.2 the rim point is 0.2 past the inner core both along the axis and across
    // it, so its distance is 0.2 * sqrt(2) - 0.2, about 0.083. That is why the limit below is
    // 0.05.
    EXPECT_NEAR(rounded.distance({5, 0, 0}), -1.0, 1e-6);
    // The rim is rounded: the plain cylinder's corner lies outside the rounded one.
    EXPECT_GT(rounded.distance({10, 1, 0}), 0.05);
    EXPECT_NEAR(plain.distance({10, 1, 0}), 0.0, 1e-6);
    const SDF_Bounds a = plain.getBounds(), b = rounded.getBounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(a.min[i], b.min[i]);
        EXPECT_DOUBLE_EQ(a.size[i], b.size[i]);
    }
}

// --- combinators ---

TEST(SdfCombinators, UnionOfDisjointSpheresSpansBothAndAnswersOutsideBetween) {
    SDF_Sphere a(point(-3, 0, 0), 1.0f), b(point(3, 0, 0), 1.0f);
    const SDF_union u(&a, &b);
    EXPECT_TRUE(u.hasChildren());
    EXPECT_NEAR(u.getBounds().min[0], -4.1, 1e-9);
    EXPECT_NEAR(u.getBounds().size[0], 8.2, 1e-9);
    // The origin lies within the merged box, from -4.1 to 4.1, but outside both children's boxes.
    // Each child then answers 1, and so does their minimum, although the nearest surface is 2
    // away.
    expectValues(u, {{"between the children's boxes", {0, 0, 0}, 1.0},
                     {"in the first", {-3, 0, 0}, -1.0},
                     {"in the second", {3, 0.5, 0}, -0.5}});

    // An empty union answers outside everywhere and keeps a zero box.
    const SDF_union empty;
    EXPECT_FALSE(empty.hasChildren());
    EXPECT_EQ(empty.distance({0, 0, 0}), 1.0);
    const SDF_Bounds z = empty.getBounds();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(z.size[i], 0.0);
}

// Where the two inputs are equal the blend lowers the result by k / 4, so two zeros with k = 1
// give -0.25. The effect fades to nothing once the inputs are k or more apart.
TEST(SdfCombinators, RoundedUnionBlendsWithinK) {
    SDF_Sphere a(point(-1, 0, 0), 1.0f), b(point(1, 0, 0), 1.0f);
    struct Case {
        float k;
        dpoint p;
        double expected;
    };
    for (const Case& c : std::vector<Case>{{1.0f, {0, 0, 0}, -0.25},  // both 0: blended
                                           {1.0f, {-2, 0, 0}, 0.0},   // 0 and 2, k apart: the minimum
                                           {0.0f, {0, 0, 0}, 0.0},    // no blend radius: plain minimum
                                           {-1.0f, {0, 0, 0}, 0.0}}) {
        const SDF_union_rounded u(&a, &b, c.k);
        EXPECT_NEAR(u.distance(c.p), c.expected, 1e-9) << "k " << c.k;
    }
    // addChild widens the child's own box by k, so the blend is not cut off; k <= 0 widens nothing.
    SDF_Sphere s(point(0, 0, 0), 1.0f), t(point(0, 0, 0), 1.0f);
    // Each union gets a sphere of its own because addChild changes the child: with a shared one,
    // the widening by the first union would show up in the second's check. The plain margin gives
    // -1.1, and k = 0.5 moves it to -1.6.
    SDF_union_rounded blended(0.5f), plain(0.0f);
    blended.addChild(&s);
    plain.addChild(&t);
    EXPECT_NEAR(s.getBounds().min[0], -1.6, 1e-9);
    EXPECT_NEAR(blended.getBounds().min[0], -1.6, 1e-9);
    EXPECT_NEAR(t.getBounds().min[0], -1.1, 1e-9);
}

// The plain difference is the larger of a and the negated b. At the centre a is -1 and b is -0.5,
// which gives max(-1, 0.5) = 0.5: the point is outside because b was cut away there.
TEST(SdfCombinators, DifferenceRemovesBAndHasNoBoxTest) {
    SDF_Sphere a(point(0, 0, 0), 1.0f), b(point(0, 0, 0), 0.5f);
    SDF_difference d(&a, &b);
    // a's box is copied at construction; widening a afterwards shows that the difference evaluates past it.
    a.inflateBounds(10.0);
    // At 1.5 the widened a measures 0.5. With its original box, which ends at 1.1, it would answer
    // 1 and hide whether the difference had a box test of its own.
    expectValues(d, {{"inside b", {0, 0, 0}, 0.5},
                     {"in a only", {0.75, 0, 0}, -0.25},
                     {"beyond the difference's box", {1.5, 0, 0}, 0.5}});
    EXPECT_NEAR(d.getBounds().min[0], -1.1, 1e-9);

    SDF_Sphere big(point(0, 0, 0), 2.0f), hole(point(0, 0, 0), 1.0f);
    // At 1.5 the hole must answer 0.5, so that its negation meets big's -0.5 and the blend raises
    // the result by k / 4 to -0.375. With its first box, ending at 1.1, it would answer 1; the
    // inputs would then be k apart and nothing would blend.
    hole.inflateBounds(1.0);  // so that the hole answers its distance where the blend acts
    const SDF_difference_rounded r(&big, &hole, 0.5f), sharp(&big, &hole, 0.0f);
    expectValues(r, {{"inside the hole", {0, 0, 0}, 1.0},
                     {"in the blend", {1.5, 0, 0}, -0.375},
                     {"outside its box", {2.2, 0, 0}, 1.0}});
    expectValues(sharp, {{"k 0 is the plain difference", {1.5, 0, 0}, -0.5}});
}

TEST(SdfCombinators, BoundsOperations) {
    SDF_Base n;
    EXPECT_EQ(n.distance({0, 0, 0}), 1.0);
    // The arguments are the minimum corner and the size, not two corners. Widening by 0.5 moves
    // the minimum to -0.5 and makes the size 2, so each axis runs from -0.5 to 1.5.
    n.setBounds({0, 0, 0}, {1, 1, 1});
    n.inflateBounds(0.5);
    SDF_Bounds other;
    // Only x is set; the other axes rely on new bounds being zero, which adds nothing to y and z.
    // On x the merge spans -0.5 to 4, a size of 4.5.
    other.min[0] = 3;
    other.size[0] = 1;
    n.mergeBounds(other);
    const SDF_Bounds b = n.getBounds();
    EXPECT_DOUBLE_EQ(b.min[0], -0.5);
    EXPECT_DOUBLE_EQ(b.size[0], 4.5);
    EXPECT_DOUBLE_EQ(b.min[1], -0.5);
    EXPECT_DOUBLE_EQ(b.size[1], 2.0);
    // The far corner itself counts as inside, and passing the limit on a single axis is enough to
    // be outside.
    EXPECT_FALSE(n.isOutside({4, 1.5, 1.5}));
    EXPECT_TRUE(n.isOutside({4, 1.6, 1.5}));
}

// Counts destructor runs in a static, so the total can still be read once the nodes are gone. The
// test resets it first, which keeps repeated runs in one process independent.
struct Counted : SDF_Base {
    static int deleted;
    ~Counted() override { ++deleted; }
};
int Counted::deleted = 0;

TEST(SdfCollector, KeepsOneEntryPerNodeAndDeletesItOnce) {
    Counted::deleted = 0;
    // The collector is local to the lambda, so it is destroyed while messages are still being
    // captured and before the count is read below.
    const std::string out = kernelMessages([] {
        SDFGarbageCollector gc;
        auto* a = new Counted;
        gc.add(a);
        gc.add(a);
        gc.add(new Counted);
    });
    // Three adds but two distinct nodes. A second entry for the same pointer would delete it
    // twice.
    EXPECT_EQ(Counted::deleted, 2);
    EXPECT_NE(out.find("SDFGarbageCollector size 2\n"), std::string::npos) << out;
}

TEST(SdfConcurrency, ATreeEvaluatedFromEightThreadsEqualsSerial) {
    SDFGarbageCollector gc;
    // Returns the node it registers, so the calls can nest and the tree is built in one expression
    // while the collector owns each node.
    auto add = [&gc](SDF_Base* n) {
        gc.add(n);
        return n;
    };
    SDF_Base* body = add(new SDF_union(std::vector<SDF_Base*>{
        add(new SDF_Sphere(point(0, 0, 0), 1.0f)),
        add(new SDF_Cylinder(point(0, 0, 0), point(3, 0, 0), 0.4f)),
        add(new SDF_Box_rounded_Oriented(point(0, 0, 0), point(1, 1, 1), 0.1f, turnedFrame()))}));
    SDF_Base* root = add(new SDF_difference(body, add(new SDF_Sphere(point(0.5, 0, 0), 0.3f))));
    std::vector<dpoint> points;
    for (int i = 0; i < 4000; ++i)
        points.emplace_back(-2 + 0.001 * i, std::sin(i * 0.1), std::cos(i * 0.07));
    // Both vectors have their full size before the loop, so each thread writes only its own
    // elements and nothing reallocates.
    std::vector<double> serial(points.size()), parallel(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        serial[i] = root->distance(points[i]);
#pragma omp parallel for num_threads(8) schedule(dynamic, 7)
    for (long i = 0; i < long(points.size()); ++i)
        parallel[std::size_t(i)] = root->distance(points[std::size_t(i)]);
    // Exact equality is intended: the same query must run the same arithmetic on any thread, so a
    // tolerance would only hide shared state leaking between queries.
    EXPECT_EQ(serial, parallel);
}

// --- sampled solids ---

std::vector<point> samplesAlongX(float from, float to, float step) {
    std::vector<point> s;
    // The slack keeps the last sample when repeated float additions land a hair past the end. From
    // 0 to 5 in steps of 0.5 this gives 11 samples.
    for (float x = from; x <= to + 1e-6f; x += step)
        s.emplace_back(x, 0.0f, 0.0f);
    return s;
}

TEST(SdfSampled, TubeIsTheUnionOfBallsAroundItsSamples) {
    const SDF_Tube tube(samplesAlongX(0, 5, 0.5f), 1.0f);
    // The value is the distance to the nearest sample minus the radius. The points beside the tube
    // sit at x = 2, on a sample, because the surface dips between samples: at x = 2.25 the balls
    // reach only sqrt(1 - 0.25 * 0.25), about 0.968.
    expectValues(tube,
                 {{"at a sample", {2, 0, 0}, -1.0},
                  {"one unit sideways", {2, 1, 0}, 0.0},
                  {"within the margin", {-1.4, 0, 0}, 0.4},
                  {"beyond the 1.5 margin", {-1.6, 0, 0}, 1.0},
                  {"beyond the margin sideways", {2, 0, 1.6}, 1.0}},
                 1e-6);
    EXPECT_NEAR(tube.getBounds().min[0], -1.5, 1e-6);
    EXPECT_NEAR(tube.getBounds().size[0], 8.0, 1e-6);
}

TEST(SdfSampled, ShortTubesKeepTheirRadius) {
    // Two samples 0.4 apart: the tree's own default reach (0.2) would miss points 1 away from them.
    const SDF_Tube two({point(0, 0, 0), point(0.4f, 0, 0)}, 1.0f);
    expectValues(two,
                 {{"beside the first", {0, 1, 0}, 0.0},
                  {"beyond the second", {1.4, 0, 0}, 0.0},
                  {"inside", {0, 0, 0.9}, -0.1}},
                 1e-6);
    // A single sample has no spacing from which a search reach could be derived, so the radius
    // alone has to set it.
    const SDF_Tube one({point(1, 1, 1)}, 1.0f);
    expectValues(one, {{"one sample, surface", {1, 1, 2}, 0.0}, {"one sample, centre", {1, 1, 1}, -1.0}},
                 1e-6);
    // With no samples the box still surrounds the origin, so this query passes the box test and
    // the outside answer has to come from finding no sample.
    const SDF_Tube none({}, 1.0f);
    expectValues(none, {{"no samples", {0, 0, 0}, 1.0}});
    EXPECT_NEAR(none.getBounds().min[0], -1.5, 1e-9);
}

// A flat sheet of four large triangles around a centre vertex at the origin, facing +z.
Mesh flatSheet() {
    // The triangles wind counter-clockwise seen from +z, which gives the normals their direction.
    // The outer vertices are about 2.83 from the origin, so near the z axis the centre vertex is
    // the only one within a distance of 1.
    Mesh m;
    m.vertices = {{0, 0, 0}, {-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    m.faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
    return m;
}

TEST(SdfSampled, SurfaceDistanceIsALayerAlongTheNormals) {
    Mesh sheet = flatSheet();
    const KDtree tree(sheet.vertices);
    // The sheet is not const because construction fills in its normals and vertex faces. The layer
    // is given pointers to the sheet and the tree, so both must outlive it.
    const SDF_SurfDist layer(&sheet, &tree, 0.5f);
    // What evaluation reads is made at construction, not on the evaluating threads.
    EXPECT_EQ(sheet.normals.size(), sheet.vertices.size());
    EXPECT_EQ(sheet.vertex_faces.size(), sheet.vertices.size());
    // Above the sheet the value is height minus offset, 0.3 - 0.5 = -0.2, while on or below it the
    // answer is a flat -1. The point (0.6, 0, 0.2) is within 1 of the vertex, but too far to the
    // side of its normal to count.
    expectValues(layer,
                 {{"at the offset", {0, 0, 0.5}, 0.0},
                  {"below the offset", {0, 0, 0.3}, -0.2},
                  {"on the surface", {0, 0, 0}, -1.0},
                  {"below the surface", {0, 0, -0.2}, -1.0},
                  {"beside the normal line", {0.6, 0, 0.2}, 1.0},
                  {"no vertex within 1", {1, 1, 0.1}, 1.0},
                  {"outside the box", {0, 0, 0.7}, 1.0}},
                 1e-6);
}

// A grid sheet of (n + 1)^2 vertices over [0, n * step]^2 in z = 0, facing +z (rows run towards -y).
Mesh gridSheet(int n, float step) {
    std::vector<point> pts;
    for (int j = n; j >= 0; --j)
        for (int i = 0; i <= n; ++i)
            pts.emplace_back(i * step, j * step, 0.0f);
    // The generator hands over a mesh that the caller must delete. Copying it first lets the sheet
    // be returned by value.
    Mesh* m = MeshGenerator().grid(pts, n + 1, n + 1, false);
    Mesh copy = *m;
    delete m;
    return copy;
}

TEST(SdfSampled, OffsetShellStopsShortOfTheBorder) {
    Mesh sheet = gridSheet(20, 0.5f);
    const SDF_OffsetCustom shell(&sheet, 1.0f, 0.5f);
    EXPECT_EQ(sheet.vertex_neighbors.size(), sheet.vertices.size());
    const auto& pts = shell.shellPoints();
    // The sheet has 21 by 21 vertices over 0 to 10. Leaving out the border ring gives 19 by 19
    // shell points between 0.5 and 9.5, lifted by the offset to z = 1.
    ASSERT_EQ(pts.size(), 19u * 19u);
    for (const point& p : pts) {
        ASSERT_GE(p[0], 0.5f);
        ASSERT_LE(p[0], 9.5f);
        ASSERT_GE(p[1], 0.5f);
        ASSERT_LE(p[1], 9.5f);
        ASSERT_FLOAT_EQ(p[2], 1.0f);
    }
    // Each shell point carries a ball of radius 0.5. From (-0.2, 5, 1) the nearest centre is (0.5,
    // 5, 1), which gives 0.7 - 0.5 = 0.2. Outside the box this node answers 1.5, not the 1 of the
    // primitives.
    expectValues(shell,
                 {{"shell middle", {5, 5, 1}, -0.5},
                  {"outer face", {5, 5, 1.5}, 0.0},
                  {"beyond the last ball", {-0.2, 5, 1}, 0.2},
                  {"outside the box", {5, 5, 2.6}, 1.5}},
                 1e-6);
    EXPECT_NEAR(shell.getBounds().min[0], -0.5, 1e-6);
}

TEST(SdfSampled, OffsetShellPointsDoNotDependOnTheThreadCount) {
    // The thread setting persists after the test, so it is put back for the tests that follow.
    const int saved = omp_get_max_threads();
    std::vector<std::vector<point>> runs;
    for (int threads : {1, 2, 8}) {
        omp_set_num_threads(threads);
        // A new sheet for each run, because building a shell also fills data in the mesh and a
        // reused one would carry over work from another thread count.
        Mesh sheet = gridSheet(30, 0.3f);
        runs.push_back(SDF_OffsetCustom(&sheet, 0.6f, 0.2f).shellPoints());
    }
    omp_set_num_threads(saved);
    // Without this, three empty runs would compare equal and prove nothing. The comparisons after
    // it are exact and cover the order of the points too.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);
}

TEST(SdfSampled, ShellAndLayerValuesDoNotDependOnTheQueryOrder) {
    // Each node starts its search from the answer of its thread's last query: one node asked along the
    // grid's rows, its twin in reverse between 20 nodes over other sheets (whose numbers share its
    // thread's slots) gives the same values, to the bit, and those are the nearest points' distances.
    Mesh sheet = gridSheet(20, 0.5f);
    const KDtree tree(sheet.vertices);
    std::vector<Mesh> others;
    for (int k = 0; k < 20; ++k) {
        others.push_back(gridSheet(4, 0.5f));
        // Moves each sheet up to y = 3 to 5 at z = 0.7, so the query line at y = 3.1 passes
        // through the neighbourhood of many of them and their searches do real work.
        for (point& v : others.back().vertices)
            v += point(float(k), 3.0f, 0.7f);
    }
    std::vector<std::unique_ptr<KDtree>> otherTrees;
    std::vector<std::unique_ptr<SDF_Base>> otherNodes;
    // Runs only after the list of meshes is complete. The nodes and trees are built on these
    // meshes by address, and a later push_back could move them.
    for (Mesh& m : others) {
        otherTrees.push_back(std::make_unique<KDtree>(m.vertices));
        otherNodes.push_back(std::make_unique<SDF_OffsetCustom>(&m, 0.6f, 0.2f));
        otherNodes.push_back(std::make_unique<SDF_SurfDist>(&m, otherTrees.back().get(), 0.3f));
    }
    // 45 steps in x by 15 in z make 675 samples, reaching past the sheet and the shell on both
    // sides. z runs fastest, so consecutive queries are mostly close together.
    std::vector<dpoint> samples;
    for (int i = -2; i <= 42; ++i)
        for (int k = -2; k <= 12; ++k)
            samples.emplace_back(0.25 * i, 3.1, 0.2 * k);
    const SDF_OffsetCustom shell(&sheet, 1.0f, 0.5f), shellTwin(&sheet, 1.0f, 0.5f);
    const SDF_SurfDist layer(&sheet, &tree, 0.5f), layerTwin(&sheet, &tree, 0.5f);
    const auto& shellPoints = shell.shellPoints();
    // On each pass p walks forwards and q backwards. The shell and layer are asked at p and then
    // q, their twins at q and then p, so each point is reached from a different previous query and
    // the answers can be compared in pairs.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const dpoint& p = samples[i];
        const dpoint& q = samples[samples.size() - 1 - i];
        const double s = shell.distance(p), l = layer.distance(p);
        for (const auto& node : otherNodes)
            node->distance(q);
        const double st = shellTwin.distance(q), lt = layerTwin.distance(q);
        for (const auto& node : otherNodes)
            node->distance(p);
        EXPECT_EQ(shell.distance(q), st);
        EXPECT_EQ(layer.distance(q), lt);
        EXPECT_EQ(shellTwin.distance(p), s);
        EXPECT_EQ(layerTwin.distance(p), l);
        // Outside the box the shell gives its fixed answer, so the search through all the points,
        // less the ball radius 0.5, applies only within it.
        if (!shell.isOutside(p)) {
            double nearest = 1e30;
            for (const point& c : shellPoints)
                nearest = std::min(nearest, len(p - dpoint(c[0], c[1], c[2])));
            EXPECT_NEAR(s, nearest - 0.5, 1e-6) << "sample " << i;
        }
    }
}

TEST(SdfSampled, ClosedSurfaceDistanceAnswersTwoOutsideItsBox) {
    Mesh* cube = MeshGenerator().cube(2);
    const KDtree tree(cube->vertices);
    const SDF_SurfClosedDist node(cube, &tree, 0.5f);
    // The box ends between 1.5 and 1.7. The first of these points is still measured, 0.5 from the
    // face at 1, and the second gets this node's own outside value of 2.
    expectValues(node,
                 {{"centre", {0, 0, 0}, -1.0},
                  {"outside the cube", {1.5, 0, 0}, 0.5},
                  {"outside the box", {1.7, 0, 0}, 2.0}},
                 1e-6);
    delete cube;
}

// --- lower bounds over regions ---

// No node answers below its bound anywhere in a region: at the region's corners and grid points and at
// random points, over regions of many sizes across and beyond each node's box. A blend that lowers its
// children's values, a shell and a tube searched from the region's centre, a box test cut by the region:
// each has a case.
TEST(SdfBounds, NoAnswerInARegionFallsBelowItsBound) {
    SDFGarbageCollector gc;
    const auto keep = [&gc](SDF_Base* n) {
        gc.add(n);
        return n;
    };
    Mesh grid = gridSheet(8, 0.5f);
    Mesh layerSheet = flatSheet();
    const KDtree layerTree(layerSheet.vertices);
    auto* a = keep(new SDF_Sphere({0, 0, 0}, 1.0f));
    auto* b = keep(new SDF_Sphere({1.2f, 0, 0}, 0.8f));
    auto* c = keep(new SDF_Sphere({0.6f, 0.9f, 0}, 0.7f));
    auto* tube =
        keep(new SDF_Tube({{-1, -1, 0}, {-0.5f, -1, 0.2f}, {0, -1.2f, 0.4f}, {0.5f, -1, 0.5f}}, 0.3f));
    auto* shell = keep(new SDF_OffsetCustom(&grid, 0.4f, 0.2f));
    auto* layer = keep(new SDF_SurfDist(&layerSheet, &layerTree, 0.3f));
    auto* box = keep(new SDF_Box_rounded_Oriented({0, 0, 0}, {1, 2, 0.5f}, 0.1f, turnedFrame()));
    auto* cylinder = keep(new SDF_Cylinder({0, 0, -1}, {0, 0, 1}, 0.4f));
    // Nodes are shared between parents from here on: the cylinder sits under both the union and
    // the difference, and the blend under both cuts. The collector's single entry per node is what
    // lets each be deleted once.
    auto* blend = keep(new SDF_union_rounded(std::vector<SDF_Base*>{a, b, c, tube}, 0.8f));
    auto* plain = keep(new SDF_union(std::vector<SDF_Base*>{shell, box, cylinder}));
    auto* cut = keep(new SDF_difference(blend, cylinder));
    auto* smoothCut = keep(new SDF_difference_rounded(blend, c, 0.5f));
    auto* all = keep(new SDF_union_rounded(std::vector<SDF_Base*>{cut, smoothCut, plain, layer}, 0.5f));
    const std::vector<std::pair<std::string, const SDF_Base*>> nodes = {
        {"sphere", a},      {"tube", tube},      {"shell", shell},
        {"layer", layer},   {"box", box},        {"rounded union", blend},
        {"union", plain},   {"difference", cut}, {"rounded difference", smoothCut},
        {"everything", all}};

    // The fixed seed repeats the same regions on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(-4.0, 8.0), size(0.02, 2.5), unit(0.0, 1.0);
    for (const auto& [name, node] : nodes) {
        SCOPED_TRACE(name);
        int bounded = 0, failures = 0;
        for (int r = 0; r < 1500 && failures < 3; ++r) {
            SDF_Bounds region;
            for (int i = 0; i < 3; ++i) {
                // The nodes lie close to z = 0, so z starts are squeezed to between -1.6 and 3.2;
                // otherwise more regions would miss them.
                region.min[i] = at(random) * (i == 2 ? 0.4 : 1.0);
                region.size[i] = size(random);
            }
            const double bound = node->lowerBound(region);
            if (std::isfinite(bound)) ++bounded;
            // The explicit capture is there because lambdas could not capture a structured binding
            // before C++20.
            const auto check = [&, node = node](const dpoint& p) {
                const double d = node->distance(p);
                // The counter rises only for a point below its bound, and just the first three
                // such points are reported. The outer loop then stops, so a broken bound does not
                // flood the log.
                if (d < bound && failures++ < 3)
                    ADD_FAILURE() << "at " << p[0] << " " << p[1] << " " << p[2] << ": " << d << " below "
                                  << bound;
            };
            // Five steps per axis with both ends included give 125 points, among them the eight
            // corners. With the 30 random ones below, each region is probed at 155 points.
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j)
                    for (int k = 0; k <= 4; ++k)
                        check(dpoint(region.min[0] + region.size[0] * i / 4.0,
                                     region.min[1] + region.size[1] * j / 4.0,
                                     region.min[2] + region.size[2] * k / 4.0));
            for (int n = 0; n < 30; ++n)
                check(dpoint(region.min[0] + region.size[0] * unit(random),
                             region.min[1] + region.size[1] * unit(random),
                             region.min[2] + region.size[2] * unit(random)));
        }
        EXPECT_EQ(failures, 0);
        // Most regions lie away from the nodes, where a bound says something.
        EXPECT_GT(bounded, 500);
    }
    // A node that knows no bound says so, whatever the region.
    const SDF_Base base;
    // Minus infinity is a valid bound for any answer. That is also why the count of finite bounds
    // above matters: a node that always returned it would pass the other check.
    EXPECT_EQ(base.lowerBound(SDF_Bounds{}), -std::numeric_limits<double>::infinity());
}

TEST(SdfSampled, SweptRectangleMeasuresTwoByTwoPointFour) {
    const std::vector<point> path = samplesAlongX(0, 5, 0.5f);
    const std::vector<point> tangents(path.size(), point(1, 0, 0)), ups(path.size(), point(0, 0, 1));
    // The tangent is x and up is z, so the width lies along y. The 0.2 adds to the height alone:
    // the sides stand at 1 and the top at 1 + 0.2 = 1.2.
    const SDF_Sweep_Rectangle bar(point(1, 1, 0), 0.2f, path, tangents, ups);
    expectValues(bar,
                 {{"centre", {2, 0, 0}, -1.0},
                  {"side face at 1", {2, 1, 0}, 0.0},
                  {"top face at 1.2", {2, 0, 1.2}, 0.0},
                  {"beyond the side", {2, 1.5, 0}, 0.5},
                  {"above the top", {2, 0, 1.5}, 0.3},
                  {"outside the box", {2, 0, 1.7}, 1.0}},
                 1e-5);

    // The scale applies to the half extents before the 0.2 is added: the side is at 1 * 2 = 2 and
    // the top at 1 * 0.5 + 0.2 = 0.7. Scaling the sum instead would put the top at 0.6.
    const std::vector<vec2> scales(path.size(), vec2(2.0f, 0.5f));
    const SDF_Sweep_Rectangle2 scaled(point(1, 1, 0), 0.2f, path, tangents, ups, scales);
    expectValues(scaled, {{"scaled side at 2", {2, 2, 0}, 0.0}, {"scaled top at 0.7", {2, 0, 0.7}, 0.0}},
                 1e-5);
    // The reach (2, 1) + 0.1 bounds the box.
    EXPECT_NEAR(scaled.getBounds().min[1], -(std::sqrt(5.0) + 0.1), 1e-5);

    // Lists of differing lengths are read only as far as all of them go.
    const SDF_Sweep_Rectangle shortLists(point(1, 1, 0), 0.2f, path, {point(1, 0, 0)}, ups);
    // One tangent against 11 path points leaves a single usable sample at x = 0. The point (4, 0,
    // 0) would be well inside the full bar, so answering 1 shows that the rest of the path was
    // left out.
    expectValues(shortLists, {{"first point", {0, 1, 0}, 0.0}, {"beyond the common length", {4, 0, 0}, 1.0}},
                 1e-5);
}

}  // namespace
