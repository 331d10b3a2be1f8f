// The curve editor: reading and returning its definition, its handles and centre curve, the section
// profiles and the lofted body with its caps.
#include "sccurve_fixture.h"

#include <QMetaMethod>

namespace {

using namespace sccurvetest;

// A definition has seven rows of n entries, stored row after row: entry i of row k is at k * n +
// i. The rows are centre, tangent, +Y, +Z, -Y, -Z and radius.
TEST_F(CurveEditorTest, DefinitionSizeGivesThePointCount) {
    // The point count is the size divided by 7, rounded down: 13 gives 1, 14 gives 2, 22 gives 3
    // with one entry over. A curve is built from two points upwards.
    const struct {
        std::size_t entries;
        int points;
        bool built;
    } cases[] = {{13, 1, false}, {14, 2, true}, {22, 3, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // Four points make 28 entries, so each case cuts the list short. The rows then fall
        // elsewhere, because n is smaller, and the values no longer describe a straight curve.
        std::vector<point> def = straightDefinition(4, 1, {});
        def.resize(c.entries, point(0.3f, 7, 8));
        // The radius row of a truncated list is whatever stands there; make it a radius with junk after it.
        const std::size_t n = c.entries / 7;
        // Only the x of a radius entry is read. The 5 and 6 are there to be dropped, as the
        // comparison further down expects zeros in their place.
        for (std::size_t i = 0; i < n; ++i)
            def[6 * n + i] = point(0.25f, 5, 6);
        // The body of an earlier editor stays; only the curve of that name goes.
        if (Object3D* old = body()) scene()->removeObject3D(old, false);
        make(def);
        EXPECT_EQ(editor->pointCount(), c.points);
        // The list that comes back has exactly 7 n entries, so a remainder is lost: 22 entries in,
        // 21 out.
        const std::vector<point> back = editor->definitionPoints();
        ASSERT_EQ(back.size(), 7 * n);
        // The first six rows come back bit for bit, also where the cut has left entries that make
        // no sensible section.
        for (std::size_t i = 0; i < 6 * n; ++i)
            EXPECT_EQ(back[i], def[i]);
        for (std::size_t i = 6 * n; i < 7 * n; ++i)
            EXPECT_EQ(back[i], point(0.25f, 0, 0)) << "only the radius is kept";
        // With one point the definition is still held and returned, but there is no body, no
        // centre curve and no handle.
        EXPECT_EQ(body() != nullptr, c.built);
        if (body()) EXPECT_TRUE(facesNameVertices(*body()->mesh));
        EXPECT_EQ(scene()->getCurve3D("arch") != nullptr, c.built);
        EXPECT_EQ(int(editor->getMainHandlers().size()), c.built ? c.points : 0);
    }
}

TEST_F(CurveEditorTest, HandlesOfEveryKindNamedAndNumbered) {
    // Sides are given in the order +Y, +Z, -Y, -Z, then the radius. Here the section is 2 wide, 3
    // high and rounded by 0.3.
    make(straightDefinition(4, 2, {1, 1.5f, 1, 1.5f, 0.3f}), {true, true, true, true, true, true},
         "my_curve");
    EXPECT_EQ(editor->getName(), "my-curve");
    EXPECT_EQ(editor->getMainHandlers().size(), 4u);
    // Two handles per point: the first n stand on the plus sides, the next n on the minus sides.
    // For n = 4 the -Y handle of point 1 is number 4 + 1 = 5, and its name carries that 5.
    EXPECT_EQ(editor->getYHandlers().size(), 8u);
    EXPECT_EQ(editor->getZHandlers().size(), 8u);
    EXPECT_EQ(editor->getRotYZHandlers().size(), 4u);
    EXPECT_EQ(editor->getRotZXHandlers().size(), 4u);
    EXPECT_EQ(editor->getRotXYHandlers().size(), 4u);
    EXPECT_EQ(editor->getFilletHandlers().size(), 4u);

    const int i = 1;
    // Point 1 of a straight curve with step 2 lies at x = 2, and its section stands in the plane
    // across x.
    const point C(2, 0, 0);
    const struct {
        Handler3D* handle;
        const char* name;
        int kind;
        point position;
    } cases[] = {
        {editor->getMainHandlers()[i], "my-curve_TRNXY_001", 14, C},
        {editor->getYHandlers()[i], "my-curve_TRNY_001", 6, C + point(0, 1, 0)},
        {editor->getYHandlers()[4 + i], "my-curve_TRNY_005", 6, C + point(0, -1, 0)},
        {editor->getZHandlers()[i], "my-curve_TRNZ_001", 7, C + point(0, 0, 1.5f)},
        {editor->getZHandlers()[4 + i], "my-curve_TRNZ_005", 7, C + point(0, 0, -1.5f)},
        {editor->getRotYZHandlers()[i], "my-curve_ROTYZ_001", 3, C + point(0, 0, 3)},
        {editor->getRotZXHandlers()[i], "my-curve_ROTZX_001", 4, C + point(1.5f, 0, 0)},
        {editor->getRotXYHandlers()[i], "my-curve_ROTXY_001", 2, C + point(0, 2.5f, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.handle->name, c.name);
        EXPECT_EQ(c.handle->getKind(), c.kind);
        EXPECT_NEAR(meshkernel::dist(c.handle->getPosition(), c.position), 0, 1e-5f);
        // Side handles too have the section's centre as their pivot, not their own place.
        EXPECT_EQ(c.handle->getPivot(), C);
        EXPECT_TRUE(c.handle->isSeeThrough());
    }
    EXPECT_EQ(editor->getYHandlers()[i]->getColour(), point(1, 0, 0));
    EXPECT_EQ(editor->getRotXYHandlers()[i]->getColour(), point(0, 0, 1));
    // The corner handle on the (+Y, +Z) arc's midpoint, its X axis the diagonal.
    Handler3D* fillet = editor->getFilletHandlers()[i];
    EXPECT_EQ(fillet->name, "my-curve_TRNX_001");
    EXPECT_EQ(fillet->getColour(), point(0, 1, 1));
    // The corner's circle has its centre r inside both sides and its midpoint r * sqrt(1/2) out
    // from there along each axis. That leaves r * (1 - sqrt(1/2)) to each side: 0.3 * 0.293 =
    // 0.088, so the handle is at y = 0.912, z = 1.412.
    const float inset = 0.3f * (1 - std::sqrt(0.5f));
    EXPECT_NEAR(meshkernel::dist(fillet->getPosition(), C + point(0, 1 - inset, 1.5f - inset)), 0, 1e-3f);
    // The diagonal halves the angle between the +Y and +Z directions. It is (0, 1, 1) normalised
    // even though the sides are 1 and 1.5 long.
    EXPECT_NEAR(meshkernel::dist(fillet->getAxisX(), meshkernel::normalized(point(0, 1, 1))), 0, 1e-5f);

    // Built again with the default flags: the centre handles change kind, and no rotation or
    // corner handles are made.
    make(straightDefinition(3, 2, {}), {});
    EXPECT_EQ(editor->getMainHandlers()[0]->getKind(), 0) << "VIEWPAN unless planar";
    EXPECT_TRUE(editor->getRotXYHandlers().empty());
    EXPECT_TRUE(editor->getFilletHandlers().empty());
}

TEST_F(CurveEditorTest, CentreCurveThroughThePointsHiddenUnlessVisible) {
    for (bool visible : {true, false}) {
        Flags f;
        f.visible = visible;
        make(straightDefinition(3, 2, {}), f);
        Curve3D* centre = scene()->getCurve3D("arch");
        ASSERT_TRUE(centre);
        EXPECT_EQ(editor->getCentreCurve(), centre);
        EXPECT_EQ(centre->isVisible(), visible);
        EXPECT_EQ(centre->isSeeThrough(), visible);
        // Section names begin with the curve's name, so the search by "arch" finds them together
        // with the centre curve: 1 + 3.
        EXPECT_EQ(scene()->getCurves3DContaining("arch").size(), 4) << "centre and three sections";
        EXPECT_NEAR(meshkernel::dist(centre->getPoint(0), point(0, 0, 0)), 0, 1e-5f);
        // Three points with step 2 end at x = 4, and the curve has to reach both end points, not
        // just come near them.
        EXPECT_NEAR(meshkernel::dist(centre->getPoint(centre->getPointCount() - 1), point(4, 0, 0)), 0,
                    1e-5f);
        // The sum is a squared distance from the x axis, so 1e-8 allows a point to stray by 1e-4.
        for (const point& p : centre->getPoints(false))
            EXPECT_NEAR(p[1] * p[1] + p[2] * p[2], 0, 1e-8f);
    }
}

TEST_F(CurveEditorTest, DeletingLeavesTheCentreCurveAndTheBody) {
    // The spy is read after the editor is gone, so it can hold what the editor announced while
    // being destroyed: the last undo signal is false.
    Spy spy(make(straightDefinition(3, 2, {}), {true, true, true, false, true, true}));
    ASSERT_TRUE(scene()->hasHandlers());
    editor.reset();
    // The three section curves go with the editor; the centre curve alone is left under the name.
    EXPECT_EQ(scene()->getCurves3DContaining("arch").size(), 1);
    EXPECT_TRUE(scene()->getCurve3D("arch"));
    EXPECT_TRUE(body());
    EXPECT_FALSE(scene()->hasHandlers());
    ASSERT_FALSE(spy.undo.empty());
    EXPECT_FALSE(spy.undo.back());
    // A new editor of the same curve replaces the curve left behind.
    make(straightDefinition(3, 2, {}));
    // Four again and not five: the centre curve left behind was replaced, not joined by a second
    // one.
    EXPECT_EQ(scene()->getCurves3DContaining("arch").size(), 4);
}

TEST_F(CurveEditorTest, SlotsStandInTheirDeclaredOrder) {
    // Qt numbers the methods of a class in the order of their declaration, signals before slots.
    // Code that connects or calls by index depends on that order.
    const QMetaObject& meta = scCurve::staticMetaObject;
    const char* const order[] = {"curveChanged()",
                                 "undoEnabled(bool)",
                                 "redoEnabled(bool)",
                                 "insertPoint(meshkernel::point)",
                                 "canRemovePoint(meshkernel::point)",
                                 "removePoint(int)",
                                 "removePoint(meshkernel::point)",
                                 "addSegment(bool)",
                                 "addSegment()",
                                 "canRemoveSegment()",
                                 "removeSegment(bool)",
                                 "removeSegment()",
                                 "movePoint(QString,meshkernel::point)",
                                 "setCurveClosed(bool)",
                                 "updateHandler(int)",
                                 "transformHandlerCompleted(int)",
                                 "updateHandler(QString)",
                                 "transformHandlerCompleted(QString)",
                                 "highlightedHandler(QString,bool)"};
    // methodOffset() skips what is inherited, so the count covers scCurve's own methods. An added
    // or removed signal or slot fails here before the names are compared.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), int(std::size(order)));
    for (int i = 0; i < int(std::size(order)); ++i)
        EXPECT_EQ(meta.method(meta.methodOffset() + i).methodSignature(), order[i]);
}

// --- section profiles and body ---

TEST_F(CurveEditorTest, ProfileOfTwentyFivePointsAroundTheRectangle) {
    // Four sides and four corner arcs are eight cubic pieces of four control points. Neighbours
    // share an end point, which makes 8 * 3 + 1 = 25.
    make(straightDefinition(3, 2, {1, 0.5f, 1, 0.5f, 0.3f}));
    std::vector<point> control;
    editor->sectionControlPoints(1, control);
    ASSERT_EQ(control.size(), 25u);
    // The profile starts on the -Y side (y = -1) where the straight part meets the upper arc: z =
    // 0.5 - 0.3 = 0.2.
    EXPECT_NEAR(meshkernel::dist(control.front(), point(2, -1, 0.2f)), 0, 1e-6f);
    // Exact equality: the last point repeats the first, which closes the profile without a
    // rounding gap.
    EXPECT_EQ(control.front(), control.back());

    // r = 0: every corner stands four times in a row; the profile is the plain rectangle.
    make(straightDefinition(3, 2, {1, 2, 3, 4, 0}));
    control.clear();
    editor->sectionControlPoints(0, control);
    ASSERT_EQ(control.size(), 25u);
    // The sides 1, 2, 3, 4 are all different, so a mixed-up pair would show: y runs from -3 to 1
    // and z from -4 to 2. The first side piece takes indices 0 to 3, so the arc of corner k takes
    // 3 + 6 k to 6 + 6 k.
    const point corners[4] = {point(0, -3, -4), point(0, 1, -4), point(0, 1, 2), point(0, -3, 2)};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(meshkernel::dist(control[std::size_t(3 + 6 * k + j)], corners[k]), 0, 1e-6f)
                << "corner " << k << " copy " << j;
}

TEST_F(CurveEditorTest, CornerArcMidpointLiesInsideBothSides) {
    // The arc leaves the origin along +X and bends away from +Y, round the centre (0, -1) to (1,
    // -1). Its midpoint is about (0.7071, -0.2929); the expected digits differ slightly from the
    // exact circle's, within the tolerance.
    const point m = sweptbody::quarterArcMidpoint(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), 1);
    EXPECT_NEAR(m[0], 0.70706f, 1e-4f);
    EXPECT_NEAR(m[1], -0.29294f, 1e-4f);
    std::vector<point> line;
    // A side shrinks to nothing when the radii use it up. It still has to yield its four points,
    // or the profile would not keep its 25.
    sweptbody::appendLinePiece(point(1, 2, 3), point(1, 2, 3), line);
    EXPECT_EQ(line, std::vector<point>(4, point(1, 2, 3))) << "a zero-length piece, no NaN";
}

TEST_F(CurveEditorTest, SectionCurvesNamedByPlainIndex) {
    // Thirteen points are needed to reach index 12, where a padded and a plain number differ.
    // Section curves use the plain one, unlike handle names with their three digits.
    make(straightDefinition(13, 1, {}));
    Curve3D* section = scene()->getCurve3D("arch_CS_12");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->getLineWidth(), 1);
    EXPECT_NEAR(section->getColor().green(), QColor(Qt::darkGreen).green(), 1);
    EXPECT_EQ(section->getColor().red(), 0);
    EXPECT_FALSE(scene()->getCurve3D("arch_CS_012"));
}

// The body is closed and faces outwards; with square corners its volume is the swept rectangle's, with
// round ones each cap reaches r beyond its end section.
TEST_F(CurveEditorTest, BodyIsClosedOutwardAndCapped) {
    // The expected volume is width times height times length, the length being (n - 1) * step: 4 *
    // 3 * 6 = 72 for the first case. A volume of -1 means that it is not compared, as for the
    // rounded sections.
    const struct {
        int n;
        float step;
        Section s;
        double volume, tolerance;
    } cases[] = {
        {4, 2, {2, 1.5f, 2, 1.5f, 0}, 4 * 3 * 6, 0.5},
        {2, 5, {2, 1.5f, 2, 1.5f, 0}, 4 * 3 * 5, 0.5},  // two sections lofted through their halfway one
        {3, 3, {1, 1, 1, 1, 0.5f}, -1, 0},
        // Shorter than its sections are wide: each end still gets its own cap.
        {3, 0.25f, {2, 1.5f, 2, 1.5f, 0.5f}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " points, step " << c.step << ", r " << c.s.r);
        // Each case is built under the same name, so body() refers to the latest build.
        make(straightDefinition(c.n, c.step, c.s));
        Object3D* b = body();
        ASSERT_TRUE(b && b->mesh);
        EXPECT_EQ(b->getColor(), QColor(Qt::green));
        EXPECT_FLOAT_EQ(b->getAlpha(), 0.5f);
        ASSERT_TRUE(facesNameVertices(*b->mesh));
        // No boundary edge means that the caps and the side surface are joined without a gap.
        const Closure cl = closure(*b->mesh);
        EXPECT_EQ(cl.boundaryEdges, 0);
        EXPECT_GT(cl.volume, 0);
        if (c.volume > 0) EXPECT_NEAR(cl.volume, c.volume, c.tolerance);
        // Both limits start far outside the body, so the first vertex replaces them.
        float lo = 1e9f, hi = -1e9f;
        for (const point& p : b->mesh->vertices) {
            lo = std::min(lo, p[0]);
            hi = std::max(hi, p[0]);
        }
        const float length = (c.n - 1) * c.step;
        // A cap bulges by the section's radius. The case with three points, step 3 and r 0.5
        // reaches from -0.5 to 6.5; with r = 0 the ends are flat and the body stops at 0 and at
        // its length.
        EXPECT_NEAR(lo, -c.s.r, 1e-3f);
        EXPECT_NEAR(hi, length + c.s.r, 1e-3f);
    }
}

}  // namespace

namespace {

using namespace sccurvetest;

// A section whose +Y and +Z sides run parallel has no plane for a cap: no NaN vertex reaches the body.
TEST_F(CurveEditorTest, ParallelSidesGiveNoNonFiniteVertex) {
    // With n = 3, index 3 * 3 + 0 is the +Z side of point 0. Set to (0, 1, 0), it runs along the
    // +Y side, so their cross product is zero and gives no direction to build a cap on.
    std::vector<point> def = straightDefinition(3, 2, {});
    def[3 * 3 + 0] = point(0, 1, 0);
    make(def);
    // The body still has to be made; the loop then looks at each vertex, since one NaN is enough
    // to spoil bounds and drawing.
    ASSERT_TRUE(body());
    for (const point& p : body()->mesh->vertices)
        ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
}

}  // namespace

#include "gl_test_support.h"

namespace {

using namespace sccurvetest;

// On screen the body is see-through green: greener than anything else and unlike its opaque self.
TEST_F(CurveEditorTest, BodyShowsTranslucentGreen) {
    // The centre curve is hidden, so it cannot add its own colour to the picture.
    Flags f;
    f.visible = false;
    make(straightDefinition(3, 2, {2, 1.5f, 2, 1.5f, 0.3f}), f);
    scene()->setViewAngles(0, 0, 0);
    scene()->centerViewOn(point(2, 0, 0));
    scene()->scale = 0.2;
    drawnFrame();
    // The +Y side reaches to y = 2, so the probe at y = 1 is on the body and the one at y = 3.5
    // beside it.
    const QPoint inside = pixelOf(point(1, 1, 0)), outside = pixelOf(point(1, 3.5f, 0));
    QImage image = drawnFrame();
    // pixelColor() outside the image gives an invalid colour, so the later comparisons would mean
    // nothing; the test stops here instead.
    ASSERT_TRUE(image.rect().contains(inside) && image.rect().contains(outside))
        << inside.x() << "," << inside.y() << " " << outside.x() << "," << outside.y();
    // This local hides the fixture's body(), which is why the object is reached through this->
    // further down.
    const QColor body = image.pixelColor(inside), background = image.pixelColor(outside);
    EXPECT_GT(body.green(), body.red() + 40) << body.name().toStdString();
    EXPECT_GT(body.green(), body.blue() + 40) << body.name().toStdString();
    EXPECT_NE(body, background);
    // Same pixel and same view, only the alpha differs, so a change in colour can come only from
    // the blending. The channel differences are added up and must exceed 20.
    this->body()->setAlpha(1.0f);
    const QColor opaque = drawnFrame().pixelColor(inside);
    EXPECT_GT(std::abs(opaque.green() - body.green()) + std::abs(opaque.blue() - body.blue()) +
                  std::abs(opaque.red() - body.red()),
              20)
        << "blended with what lies behind: " << body.name().toStdString() << " against "
        << opaque.name().toStdString();
}

// The builders make the same body without an editor (the bracket placer's bite): the same centre curve,
// hidden, a closed outward body of the editor's extent and volume, and no section curve or handle left
// behind. (The hole fill's edge flips draw from the kernel's one random sequence, so two builds of a body
// differ in their fill triangles.)
TEST_F(CurveEditorTest, TheSweptBodyWithoutAnEditorIsTheEditorsBody) {
    // A rounded body, one of only two points with square corners, and one much shorter than it is
    // wide: the cases in which lofting and capping differ most.
    const std::vector<point> definitions[] = {
        straightDefinition(4, 2, {2, 1.5f, 2, 1.5f, 0.3f}),
        straightDefinition(2, 5, {2, 1.5f, 2, 1.5f, 0}),
        straightDefinition(3, 0.25f, {2, 1.5f, 2, 1.5f, 0.5f}),
    };
    for (const std::vector<point>& def : definitions) {
        SCOPED_TRACE(def.size() / 7);
        make(def);
        ASSERT_TRUE(body() && body()->mesh && scene()->getCurve3D("arch"));
        const Closure edited = closure(*body()->mesh);
        // The box is asked for before it is read, because the mesh works it out on request. It is
        // then copied, as the second build uses the same body name.
        body()->mesh->need_bounding_box(true);
        const meshkernel::BoundingBox editedBox = body()->mesh->bounding_box;
        const std::vector<point> centre = scene()->getCurve3D("arch")->getPoints(false);
        // The centre curve and the body stay in the scene when the editor goes, so the builder
        // meets both names already taken and must not leave a second curve.
        editor.reset();
        sweptbody::placeSweptBody(*scene(), "arch", sweptbody::SweptDefinition::fromPoints(def),
                                  QColor(Qt::cyan), false);
        ASSERT_TRUE(body() && body()->mesh);
        const Closure built = closure(*body()->mesh);
        EXPECT_EQ(built.boundaryEdges, 0);
        // The tolerance is a thousandth of the volume, not a fixed number, because the three
        // bodies differ widely in size.
        EXPECT_NEAR(built.volume, edited.volume, 1e-3 * edited.volume);
        body()->mesh->need_bounding_box(true);
        const meshkernel::BoundingBox box = body()->mesh->bounding_box;
        EXPECT_LT(meshkernel::dist(box.min, editedBox.min), 1e-4f);
        EXPECT_LT(meshkernel::dist(box.max, editedBox.max), 1e-4f);
        // The body is green although cyan is passed to the builder, so that argument does not set
        // the body's colour.
        EXPECT_EQ(body()->getColor(), QColor(Qt::green));
        EXPECT_EQ(scene()->getCurves3DContaining("arch").size(), 1) << "one centre curve, no section curves";
        ASSERT_TRUE(scene()->getCurve3D("arch"));
        // The centre points are compared exactly, unlike the body: nothing random enters them, so
        // both ways must give the same floats.
        EXPECT_EQ(scene()->getCurve3D("arch")->getPoints(false), centre);
        EXPECT_FALSE(scene()->getCurve3D("arch")->isVisible());
        EXPECT_FALSE(scene()->hasHandlers());
    }
}

}  // namespace
