// Curve3D on a real context (Xvfb + Mesa) with the view's line programs: what lands in its buffer for
// plain, coloured and closed curves, the pixels of its line in its colour or its point colours, and the
// queries and changes around it (nearest segment, closing, refinement, transforms, bounds).
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLShaderProgram>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "gl_test_view.h"

namespace {

using namespace gltest;
using meshkernel::point;

// Program slots for drawOrtho: the tests draw plain curves with 5 and curves with point colours
// with 6.
enum Slot { Lines = 5, LinesC = 6 };

const QColor kWhite(255, 255, 255);

// Takes three floats from each record of `stride` floats, starting at `offset`; a tail of fewer
// than three floats is dropped. With stride 6, offset 0 reads the positions (floats 0-2, 6-8, ...)
// and offset 3 the colours (floats 3-5, 9-11, ...).
std::vector<point> asPoints(const std::vector<float>& floats, std::size_t stride, std::size_t offset) {
    std::vector<point> out;
    for (std::size_t i = offset; i + 3 <= floats.size(); i += stride)
        out.emplace_back(floats[i], floats[i + 1], floats[i + 2]);
    return out;
}

class Curve3DTest : public GlWidgetTest {
protected:
    std::unique_ptr<Curve3D> curve(std::vector<point> points, bool closed = false,
                                   Curve3D::RGB colour = {1, 0, 0}) {
        return std::make_unique<Curve3D>(std::move(points), colour, "c", closed, view.get());
    }
    // The line colour is blue here, so that a test can tell it from the point colours it passes
    // in.
    std::unique_ptr<Curve3D> coloured(std::vector<point> points, std::vector<point> colours,
                                      bool closed = false) {
        return std::make_unique<Curve3D>(std::move(points), std::move(colours), Curve3D::RGB{0, 0, 1}, "c",
                                         closed, view.get());
    }
};

// ---- buffers

TEST_F(Curve3DTest, BufferHoldsThePointsAndTheirColoursInDrawingOrder) {
    const std::vector<point> three = {point(0, 0, 0), point(1, 0, 0), point(1, 2, 0)};
    const std::vector<point> colours = {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    {
        SCOPED_TRACE("plain");
        auto c = curve(three);
        EXPECT_FALSE(c->hasPointColors());
        EXPECT_EQ(asPoints(bufferContents<float>(c->vertexBuffer), 3, 0), three);
    }
    {
        SCOPED_TRACE("coloured");
        auto c = coloured(three, colours);
        EXPECT_TRUE(c->hasPointColors());
        const std::vector<float> records = bufferContents<float>(c->vertexBuffer);
        // One record per point, position then colour: 3 points x 6 floats.
        ASSERT_EQ(records.size(), 18u);
        EXPECT_EQ(asPoints(records, 6, 0), three);
        EXPECT_EQ(asPoints(records, 6, 3), colours);
    }
    {
        SCOPED_TRACE("closed: the first point again at the end");
        std::vector<point> four = {point(0, 0, 0), point(1, 0, 0), point(1, 1, 0), point(0, 1, 0)};
        auto c = curve(four, true);
        // The closed flag stores the first point once more, so four points count as five and the
        // line needs no special closing step.
        EXPECT_EQ(c->getPointCount(), 5);
        EXPECT_TRUE(c->isClosed());
        four.push_back(four.front());
        EXPECT_EQ(asPoints(bufferContents<float>(c->vertexBuffer), 3, 0), four);
    }
    {
        SCOPED_TRACE("closed and coloured: the closing copy takes the first colour");
        auto c = coloured(three, colours, true);
        const std::vector<float> records = bufferContents<float>(c->vertexBuffer);
        // Three points and the closing copy: 4 x 6 floats.
        ASSERT_EQ(records.size(), 24u);
        EXPECT_EQ(asPoints(records, 6, 0).back(), three.front());
        EXPECT_EQ(asPoints(records, 6, 3).back(), colours.front());
        Curve3D::RGB last{};
        // Index 3 is the closing copy, so the colour list has grown along with the points.
        c->getPointColor(3, last);
        EXPECT_EQ(last, (Curve3D::RGB{1, 0, 0}));
    }
    {
        SCOPED_TRACE("3 points and 2 colours: no point colours");
        // Colours count only if there is one for each point. Otherwise they are ignored and the
        // buffer falls back to positions alone, 3 x 3 floats.
        auto c = coloured(three, {point(0, 1, 0), point(0, 1, 0)});
        EXPECT_FALSE(c->hasPointColors());
        EXPECT_EQ(bufferContents<float>(c->vertexBuffer).size(), 9u);
        // Without point colours the query leaves its output as it was; the grey would show any
        // write.
        Curve3D::RGB untouched{0.5f, 0.5f, 0.5f};
        c->getPointColor(0, untouched);
        EXPECT_EQ(untouched, (Curve3D::RGB{0.5f, 0.5f, 0.5f}));
    }
    {
        SCOPED_TRACE("closed from no points");
        // With no first point to repeat, the flag has no effect: nothing is appended and the curve
        // reports itself open.
        auto c = curve({}, true);
        EXPECT_EQ(c->getPointCount(), 0);
        EXPECT_FALSE(c->isClosed());
        EXPECT_TRUE(bufferContents<float>(c->vertexBuffer).empty());
    }
}

TEST_F(Curve3DTest, NewPointsReplaceTheBufferAndTheBox) {
    auto c = curve({point(0, 0, 0), point(1, 0, 0)});
    // The box starts inside out, so that the first point taken in sets both corners.
    point lo(1e38f, 1e38f, 1e38f), hi(-1e38f, -1e38f, -1e38f);
    c->expandBoundingBox(lo, hi);
    EXPECT_EQ(hi, point(1, 0, 0));

    const std::vector<point> moved = {point(5, 5, 5), point(6, 7, 8), point(4, 5, 6)};
    c->setPoints(moved);
    EXPECT_EQ(asPoints(bufferContents<float>(c->vertexBuffer), 3, 0), moved);
    // Expanding never shrinks a box, so the corners are reset; otherwise the old curve's extent
    // would remain in the result.
    lo = point(1e38f, 1e38f, 1e38f);
    hi = point(-1e38f, -1e38f, -1e38f);
    c->expandBoundingBox(lo, hi);
    EXPECT_EQ(lo, point(4, 5, 5));
    EXPECT_EQ(hi, point(6, 7, 8));
    // The lookup has to find the new points too, not those the curve was built with.
    EXPECT_EQ(c->getNearestPointIndex(point(6, 7, 7.9f), 0.1f), 1);
}

TEST_F(Curve3DTest, PerspectiveTransformDividesByTheFourthComponent) {
    auto c = curve({point(1, 2, 3), point(3, 0, 4)});
    // w = x + 1 (row 3, column 0), and a translation of 1 along z.
    meshkernel::xform m;
    // Elements are stored column by column: m[3] is row 3, column 0 and m[14] is row 2, column 3.
    // For (1, 2, 3), w = 2 and z becomes 4, which gives (0.5, 1, 2); for (3, 0, 4), w = 4 and z
    // becomes 5, which gives (0.75, 0, 1.25).
    m[3] = 1;
    m[14] = 1;
    c->transform(m, false);
    const std::vector<point> want = {point(0.5f, 1, 2), point(0.75f, 0, 1.25f)};
    EXPECT_EQ(c->getPoints(false), want);
    EXPECT_EQ(asPoints(bufferContents<float>(c->vertexBuffer), 3, 0), want);
    // The tree follows the points, and so does the box.
    EXPECT_EQ(c->getNearestPointIndex(point(0.75f, 0, 1.26f), 0.01f), 1);
    point lo(1e38f, 1e38f, 1e38f), hi(-1e38f, -1e38f, -1e38f);
    // This result is thrown away. Asking for the box between the two transforms means that a box
    // remembered from here would show up as a wrong answer after the translation.
    c->expandBoundingBox(lo, hi);
    c->transform(meshkernel::xform::trans(10, 0, 0), false);
    lo = point(1e38f, 1e38f, 1e38f);
    hi = point(-1e38f, -1e38f, -1e38f);
    c->expandBoundingBox(lo, hi);
    EXPECT_EQ(lo, point(10.5f, 0, 1.25f));
    EXPECT_EQ(hi, point(10.75f, 1, 2));
}

// ---- pixels

TEST_F(Curve3DTest, LineIsDrawnInItsColourAndWidth) {
    // Along the middle of pixel row 74, blue.
    auto c = curve({point(-0.5f, 0.005f, 0), point(0, 0.005f, 0), point(0.5f, 0.005f, 0)}, false, {0, 0, 1});
    c->setLineWidth(5);
    float widthAfter = 0;
    for (bool seeThroughPass : {false, true}) {
        SCOPED_TRACE(seeThroughPass);
        const QImage image = drawOrtho(Lines, kWhite, false, [&](QOpenGLShaderProgram* p) {
            c->draw(p, seeThroughPass);
            // Read straight after the draw, inside the same frame: the width is context state, and
            // one left at 5 would thicken whatever is drawn next.
            view->gl()->glGetFloatv(GL_LINE_WIDTH, &widthAfter);
        });
        EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
        // The white background is high in blue as well, so it is the low red that proves the line
        // is there.
        EXPECT_LT(image.pixelColor(100, 74).red(), 60) << "on the line";
        EXPECT_GT(image.pixelColor(100, 74).blue(), 200) << "on the line";
        // Column 30 is x = -0.7, while the line starts at x = -0.5, column 50.
        EXPECT_TRUE(near(image.pixelColor(30, 74), kWhite, 2)) << "beyond its end";
        EXPECT_TRUE(near(image.pixelColor(100, 60), kWhite, 2)) << "beside it";
        EXPECT_EQ(widthAfter, 1.0f);
    }

    // Hidden: nothing.
    c->setVisible(false);
    const QImage hidden =
        drawOrtho(Lines, kWhite, false, [&](QOpenGLShaderProgram* p) { c->draw(p, false); });
    EXPECT_TRUE(near(hidden.pixelColor(100, 74), kWhite, 2));
}

TEST_F(Curve3DTest, PointColoursPaintTheLine) {
    // Left half green, right half red, whatever the line colour (blue).
    auto c = coloured(
        {point(-0.6f, 0.005f, 0), point(-0.1f, 0.005f, 0), point(0.1f, 0.005f, 0), point(0.6f, 0.005f, 0)},
        {point(0, 1, 0), point(0, 1, 0), point(1, 0, 0), point(1, 0, 0)});
    const QImage image =
        drawOrtho(LinesC, kWhite, false, [&](QOpenGLShaderProgram* p) { c->draw(p, false); });
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
    // Both samples lie where the two neighbouring points share a colour; the blend from green to
    // red runs between x = -0.1 and 0.1.
    const QColor left = image.pixelColor(pixelOf(-0.4f, 0.005f)),
                 right = image.pixelColor(pixelOf(0.4f, 0.005f));
    EXPECT_GT(left.green(), 200);
    EXPECT_LT(left.red(), 60);
    EXPECT_GT(right.red(), 200);
    EXPECT_LT(right.green(), 60);
    // Low blue rules out both the line colour and the white background.
    EXPECT_LT(left.blue(), 60);
    EXPECT_LT(right.blue(), 60);
}

// ---- queries

TEST_F(Curve3DTest, PointSegmentRegions) {
    const point a(0, 0, 0), b(2, 0, 0);
    // The region tells where the foot of the perpendicular falls: -1 at or before a, 0 between the
    // ends, 1 at or beyond b. Outside the segment the distance is taken to the nearer end, so (-1,
    // 1, 0) is sqrt(1 + 1) from a.
    const struct {
        point p;
        int region;
        float distance;
    } cases[] = {
        {point(-1, 1, 0), -1, std::sqrt(2.0f)},
        {point(1, 1, 0), 0, 1},
        {point(3, 0, 0), 1, 1},
        {point(0, 3, 0), -1, 3},  // on the perpendicular through a
        {point(2, 0, -2), 1, 2},  // and through b
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p[0] << "," << c.p[1] << "," << c.p[2]);
        // 7 is not a valid region, so a call that forgets to set it is noticed.
        int region = 7;
        EXPECT_FLOAT_EQ(pointSegmentDistance(c.p, a, b, region), c.distance);
        EXPECT_EQ(region, c.region);
    }
    int region = 7;
    // With equal ends there is no direction to project on; the distance is that to the point
    // itself, and the region is the one before a.
    EXPECT_FLOAT_EQ(pointSegmentDistance(point(0, 4, 0), a, a, region), 4) << "a segment of no length";
    EXPECT_EQ(region, -1);
}

TEST_F(Curve3DTest, NearestSegment) {
    int segment = 7, region = 7;
    auto single = curve({point(0, 0, 0)});
    // A single point has no segment. The infinite distance loses every comparison with a real one,
    // and both outputs are still written: segment -1, region 0.
    EXPECT_EQ(single->getNearestSegment(point(1, 1, 1), segment, region),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(segment, -1);
    EXPECT_EQ(region, 0);

    // An L: (0,0)-(2,0)-(2,2).
    auto l = curve({point(0, 0, 0), point(2, 0, 0), point(2, 2, 0)});
    EXPECT_FLOAT_EQ(l->getNearestSegment(point(1, -0.5f, 0), segment, region), 0.5f);
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(region, 0);
    // The point is level with the middle of the upright part and 0.5 to its right, so segment 1
    // wins with its foot between the ends.
    EXPECT_FLOAT_EQ(l->getNearestSegment(point(2.5f, 1, 0), segment, region), 0.5f);
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(region, 0);
    // Equally near both: the first segment stays.
    EXPECT_FLOAT_EQ(l->getNearestSegment(point(3, -1, 0), segment, region), std::sqrt(2.0f));
    EXPECT_EQ(segment, 0);
    EXPECT_EQ(region, 1);
}

TEST_F(Curve3DTest, ClosedByFlagOrByEndsCloserThanTheThreshold) {
    // The flag is off in these cases, so the gap between the first and last point decides. The
    // limit lies between 0.03 and 0.04.
    const struct {
        const char* name;
        float gap;
        bool closed;
    } cases[] = {{"0.03 apart", 0.03f, true}, {"0.04 apart", 0.04f, false}, {"equal ends", 0, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = curve({point(0, 0, 0), point(1, 0, 0), point(1, 1, 0), point(0, k.gap, 0)});
        EXPECT_EQ(c->isClosed(), k.closed);
        // Closing by near ends adds no copy of the first point, unlike closing by the flag.
        EXPECT_EQ(c->getPointCount(), 4);
    }
    EXPECT_FALSE(curve({})->isClosed());
}

TEST_F(Curve3DTest, RefinedPointsPutMidpointsBetweenNeighbours) {
    auto c = curve({point(0, 0, 0), point(2, 0, 0), point(2, 4, 0)});
    EXPECT_EQ(c->getPoints(false).size(), 3u);
    // n points become 2n - 1, here 3 become 5: the originals keep their order, with the mean of
    // each neighbouring pair between them. A single point stays one, and an empty curve stays
    // empty.
    const std::vector<point> refined = c->getPoints(true);
    EXPECT_EQ(refined, (std::vector<point>{point(0, 0, 0), point(1, 0, 0), point(2, 0, 0), point(2, 2, 0),
                                           point(2, 4, 0)}));
    EXPECT_TRUE(curve({})->getPoints(true).empty());
    EXPECT_EQ(curve({point(1, 1, 1)})->getPoints(true).size(), 1u);
}

TEST_F(Curve3DTest, PointLookups) {
    auto c = curve({point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)});
    EXPECT_EQ(c->getPoint(1), point(1, 0, 0));
    // Indices outside 0 to 2 are allowed and give (0, 0, 0).
    EXPECT_EQ(c->getPoint(-1), point(0, 0, 0));
    EXPECT_EQ(c->getPoint(3), point(0, 0, 0));
    // Found although it is about 0.14 away, more than 0.05. The squared distance, 0.01 + 0.01 =
    // 0.02, is what stays below the limit, so do not read the limit as a plain length.
    EXPECT_EQ(c->getNearestPointIndex(point(1.1f, 0.1f, 0), 0.05f), 1);
    EXPECT_EQ(c->getNearestPointIndex(point(1.5f, 1, 0), 0.05f), -1);
    EXPECT_EQ(c->getNearestPoint(point(2, 0.1f, 0), 0.05f), point(2, 0, 0));
    // A miss gives (0, 0, 0), which a curve may also contain; the index lookup above tells the two
    // apart with its -1.
    EXPECT_EQ(c->getNearestPoint(point(2, 1, 0), 0.05f), point(0, 0, 0));

    point hit;
    // The ray runs straight down and passes 0.05 beside (1, 0, 0). The second ray passes midway
    // between two points, 0.5 from each, and misses.
    EXPECT_TRUE(c->getNearestPointToRay(point(1.05f, 0, 10), point(0, 0, -1), 0.1f, hit));
    EXPECT_EQ(hit, point(1, 0, 0));
    EXPECT_FALSE(c->getNearestPointToRay(point(1.5f, 0, 10), point(0, 0, -1), 0.1f, hit));

    const point first = c->getPoint(0);
    // The lookup goes by the address of the coordinates, not by their values: equal numbers at
    // another address give -1.
    EXPECT_EQ(c->getPointIndex(first.data()), -1) << "a copy lives elsewhere";
}

TEST_F(Curve3DTest, BoundingRadiusCountsVisibleCurvesWithPoints) {
    auto c = curve({point(0, 0, 0), point(2, 0, 0)});
    point lo(1e38f, 1e38f, 1e38f), hi(-1e38f, -1e38f, -1e38f);
    c->expandBoundingBox(lo, hi);
    float radius = 0.5f;
    c->expandBoundingRadius(point(0, 0, 0), radius);
    EXPECT_FLOAT_EQ(radius, 2.0f);  // half the diagonal 1, plus 1 from the box centre

    // The radius only grows, so a curve that does not count must leave the starting value exactly
    // as it was.
    float untouched = 0.5f;
    curve({})->expandBoundingRadius(point(0, 0, 0), untouched);
    EXPECT_EQ(untouched, 0.5f) << "no points";
    // The same curve raised the radius to 2 above, so being hidden is the one thing that makes the
    // difference.
    c->setVisible(false);
    c->expandBoundingRadius(point(0, 0, 0), untouched);
    EXPECT_EQ(untouched, 0.5f) << "hidden";
}

TEST_F(Curve3DTest, ColourAndReferenceCount) {
    auto c = curve({point(0, 0, 0), point(1, 0, 0)});
    c->setColor(QColor(255, 128, 0));
    EXPECT_EQ(c->getColor(), QColor(255, 128, 0, 255));
    // Made with plain new because the last release deletes it; a unique_ptr would delete it a
    // second time. It starts with one holder, retain makes two, and after the second release the
    // pointer must not be used.
    auto* held = new Curve3D({point(0, 0, 0)}, {1, 1, 1}, "held", false, view.get());
    EXPECT_EQ(held->retain(), held);
    held->release();  // back to its one holder
    held->release();  // deleted
    // The width was not set here, so 6 is what a new curve starts with; the two flags below are
    // likewise as built.
    EXPECT_EQ(c->getLineWidth(), 6);
    EXPECT_TRUE(c->persistent);
    EXPECT_FALSE(c->stored);
}

}  // namespace
