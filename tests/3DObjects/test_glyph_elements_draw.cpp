// Markers, axes and labels on a real context (Xvfb + Mesa): what they upload, which pixels they draw, and
// that their GPU objects live in the view's context whatever context is current when they are made or
// deleted.
#include <gtest/gtest.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QSurfaceFormat>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/VBOHandler.h"
#include "gl_test_view.h"

namespace {

using namespace gltest;
using meshkernel::point;

// The colour drawWith() clears to, so a pixel that matches it was not drawn on.
const QColor kBlack(0, 0, 0);

// The frame is 200 x 150 pixels over x -1..1 and y -0.75..0.75: 100 pixels per model unit.
QPoint pixelOf(float x, float y) {
    // Image rows count downwards, hence the minus: (0.5, 0.25) becomes pixel (150, 50). The cast
    // drops fractions, so y = 0.105 gives 75 - 10.5 = 64.5 and thus row 64.
    return QPoint(int(100 + x * 100), int(75 - y * 100));
}

// Adds to the view fixture a helper that draws one frame and an optional second context, which the
// tests make current to prove that elements find the view's context by themselves.
class GlyphElementsTest : public GlWidgetTest {
protected:
    // One frame: cleared to black, then `draw` with the program of `slot` bound under the orthographic
    // view.
    QImage drawWith(int slot, std::function<void(QOpenGLShaderProgram*)> draw) {
        return frame([&](TestView& v) {
            v.gl()->glClearColor(0, 0, 0, 1);
            v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            v.gl()->glEnable(GL_DEPTH_TEST);
            v.gl()->glDepthFunc(GL_LEQUAL);
            // Markers and handles are drawn with slot 4, axes with slot 5 and labels with slot 8.
            // Only slot 4 gets true as the last argument.
            QOpenGLShaderProgram* p = v.use(slot, orthoView(), slot == 4);
            // Inside the lambda this returns from the lambda alone: drawing is skipped and the
            // failure recorded, but the test goes on with the cleared frame. Values that `draw`
            // was to fill in keep their initial state.
            ASSERT_NE(p, nullptr);
            draw(p);
            v.releaseShader(slot);
        });
    }

    // Stops at the first pixel that differs from black by more than the tolerance. An image
    // without pixels counts as black.
    bool allBlack(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!near(image.pixelColor(x, y), kBlack, 2)) return false;
        return true;
    }

    // Makes a context of its own (sharing nothing with the view) current on an offscreen surface.
    void makeOtherContextCurrent() {
        // The surface must exist before a context can be made current on it, so it is created
        // first. Both are members because the context has to stay usable after this helper
        // returns.
        otherSurface = std::make_unique<QOffscreenSurface>();
        otherSurface->setFormat(QSurfaceFormat::defaultFormat());
        otherSurface->create();
        other = std::make_unique<QOpenGLContext>();
        other->setFormat(QSurfaceFormat::defaultFormat());
        ASSERT_TRUE(other->create());
        ASSERT_TRUE(other->makeCurrent(otherSurface.get()));
    }

    // Lets go of the second context and destroys it before its surface, then leaves the view to
    // the base class. In tests that never made a second context both pointers are null and the
    // resets do nothing.
    void TearDown() override {
        if (other) other->doneCurrent();
        other.reset();
        otherSurface.reset();
        GlWidgetTest::TearDown();
    }

    // Declared before the context, so it is destroyed after it even where TearDown() does not run.
    std::unique_ptr<QOffscreenSurface> otherSurface;
    std::unique_ptr<QOpenGLContext> other;
};

// ---- Marker3D

std::unique_ptr<Marker3D> redMarker(TestView& view, const point& at, float radius) {
    // Fixed screen size stays on, as a new marker has it. A test that wants `radius` in model
    // units must switch it off, or draw() replaces the radius.
    auto m = std::make_unique<Marker3D>(at, radius, point(1, 0, 0), "m", 1.0f);
    m->setGlyph(view.getVBOHandlers());
    return m;
}

TEST_F(GlyphElementsTest, MarkerDrawsItsSphereWhereItIsInItsColour) {
    // Radius 0.2 is 20 pixels around (150, 50). The pixel 15 to the right is still on the sphere
    // but shaded, hence its wide tolerance; the one 25 to the right is background.
    auto marker = redMarker(*view, point(0.5f, 0.25f, 0), 0.2f);
    marker->setFixedScreenSize(false);
    QImage image = drawWith(4, [&](QOpenGLShaderProgram* p) { marker->draw(p, true, 1.0); });
    const QPoint centre = pixelOf(0.5f, 0.25f);
    EXPECT_TRUE(near(image.pixelColor(centre), QColor(255, 0, 0), 3));
    EXPECT_TRUE(near(image.pixelColor(centre + QPoint(15, 0)), QColor(255, 0, 0), 80));
    EXPECT_TRUE(near(image.pixelColor(centre + QPoint(25, 0)), kBlack, 2));
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), kBlack, 2));

    // The highlight colour takes the place of the marker's own red instead of mixing with it.
    marker->setHighlighted(true);
    image = drawWith(4, [&](QOpenGLShaderProgram* p) { marker->draw(p, true, 1.0); });
    EXPECT_TRUE(near(image.pixelColor(centre), QColor(0, 255, 0), 3));
}

TEST_F(GlyphElementsTest, MarkersThatDrawNothing) {
    // Each row differs from a marker that would show in one respect, except the second, which
    // combines radius 0 with fixed screen size.
    const struct {
        const char* name;
        float radius;
        bool fixedScreenSize;
        bool visible;
        bool glyph;
        bool depthPass;
    } cases[] = {
        {"radius 0", 0.0f, false, true, true, true},
        {"radius 0 with fixed screen size", 0.0f, true, true, true, true},
        {"hidden", 0.3f, false, false, true, true},
        {"no glyph", 0.3f, false, true, false, true},
        // The ghost shows only where something nearer hides the marker; here nothing does.
        {"ghost pass in the open", 0.3f, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto marker = redMarker(*view, point(0, 0, 0), c.radius);
        marker->setFixedScreenSize(c.fixedScreenSize);
        marker->setVisible(c.visible);
        if (!c.glyph) marker->setGlyph(nullptr);
        // At scale 0.05 a fixed screen size would give 0.02 / 0.05 = 0.4, a sphere of 40 pixels.
        // Radius 0 must win over that.
        const QImage image =
            drawWith(4, [&](QOpenGLShaderProgram* p) { marker->draw(p, c.depthPass, 0.05); });
        EXPECT_TRUE(allBlack(image));
        // Drawing must not have changed the radius, in particular not turned 0 into a visible
        // size.
        EXPECT_EQ(marker->getRadius(), c.radius);
    }
}

TEST_F(GlyphElementsTest, MarkerWithoutGlyphStillSetsItsColourAndRadius) {
    auto marker = redMarker(*view, point(0, 0, 0), 0.3f);
    marker->setGlyph(nullptr);
    // Bound by hand rather than through drawWith(), so that the uniform can be read back right
    // after draw() while the program is still in use.
    QOpenGLShaderProgram* p = view->use(4, orthoView(), true);
    ASSERT_NE(p, nullptr);
    // Set to blue first, so reading red afterwards proves that draw() wrote the colour although
    // there was no sphere to draw.
    p->setUniformValue("frontColor", QVector3D(0, 0, 1));
    // At scale 4 the radius becomes 0.02 / 4 = 0.005, glyph or not.
    marker->draw(p, true, 4.0);
    EXPECT_EQ(floatUniform(view->gl(), p, "frontColor", 3), std::vector<float>({1, 0, 0}));
    EXPECT_FLOAT_EQ(marker->getRadius(), 0.005f);
    view->releaseShader(4);
}

TEST_F(GlyphElementsTest, FixedScreenSizeRadiusFollowsTheViewScale) {
    // The radius is 0.02 / scale, and half of that for small markers: at scale 2 that is 0.01 or
    // 0.005. Becoming persistent also makes a marker small, and ceasing to be persistent does not
    // undo it.
    const struct {
        const char* name;
        std::function<void(Marker3D&)> setup;
        double viewScale;
        float radius;
    } cases[] = {
        {"normal", nullptr, 2.0, 0.01f},
        {"small", [](Marker3D& m) { m.setSmall(true); }, 2.0, 0.005f},
        {"persistent is small", [](Marker3D& m) { m.setPersistent(true); }, 2.0, 0.005f},
        {"no longer persistent stays small",
         [](Marker3D& m) {
             m.setPersistent(true);
             m.setPersistent(false);
         },
         2.0, 0.005f},
        {"not persistent leaves normal", [](Marker3D& m) { m.setPersistent(false); }, 2.0, 0.01f},
        {"zoomed out", nullptr, 0.04, float(double(0.02f) / 0.04)},
        {"size not fixed", [](Marker3D& m) { m.setFixedScreenSize(false); }, 2.0, 0.3f},
        // No usable scale: the radius stays rather than turning infinite or negative.
        {"scale 0", nullptr, 0.0, 0.3f},
        {"negative scale", nullptr, -2.0, 0.3f},
        {"scale not a number", nullptr, std::nan(""), 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto marker = redMarker(*view, point(0, 0, 0), 0.3f);
        // Rows without a setup hold an empty function, and calling one would throw.
        if (c.setup) c.setup(*marker);
        // The frame itself is not looked at; drawing is what updates the radius.
        drawWith(4, [&](QOpenGLShaderProgram* p) { marker->draw(p, true, c.viewScale); });
        EXPECT_FLOAT_EQ(marker->getRadius(), c.radius);
    }
}

TEST_F(GlyphElementsTest, FixedScreenSizeMarkerKeepsItsPixelSize) {
    // 0.02 / 0.04 = 0.5 model units: 50 pixels.
    auto marker = redMarker(*view, point(0, 0, 0), 1.0f);
    // The starting radius of 1 would reach 100 pixels, so black at 55 shows that it was replaced.
    // At 45 the sphere is close to its rim and dark, so only some red is asked for.
    const QImage image = drawWith(4, [&](QOpenGLShaderProgram* p) { marker->draw(p, true, 0.04); });
    EXPECT_GT(image.pixelColor(100 + 45, 75).red(), 60);
    EXPECT_TRUE(near(image.pixelColor(100 + 55, 75), kBlack, 2));
}

// ---- Handler3D

// Size 0.018 / 0.18 = 0.1: the sphere 10 pixels in radius, the arrow's cones 18 to 35 pixels out.
constexpr double kHandleScale = 0.18;

TEST_F(GlyphElementsTest, HandleDrawsItsSphereAndItsArrowAlongTheActingAxis) {
    // In each row that has an arrow it runs along x, so the same pixels can be probed throughout.
    // For the rotation, the arm from pivot to handle is (0,1,0), and turning about z moves the
    // handle along x.
    const struct {
        const char* name;
        int kind;
        point pivot;
        bool active;
        QColor sphere;
        bool arrow;
        bool greyArrow;
    } cases[] = {
        {"translation along X", 5, {0, 0, 0}, false, QColor(255, 0, 0), true, false},
        {"active takes the highlight, the arrow does not",
         5,
         {0, 0, 0},
         true,
         QColor(0, 255, 255),
         true,
         false},
        // Pivot below: the circle's tangent at the handle runs along x.
        {"rotation about Z", 2, {0, -1, 0}, false, QColor(255, 0, 0), true, true},
        {"plane translation has no arrow", 14, {0, 0, 0}, false, QColor(255, 0, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size of 1 given here does not last: draw() works it out from the view scale, as the
        // check on getSize() shows.
        Handler3D h(c.kind, point(0, 0, 0), 1.0f, point(1, 0, 0), "h", 1.0f);
        h.setGlyphs(view->getVBOHandlers());
        h.setPivot(c.pivot);
        h.setActive(c.active);
        const QImage image = drawWith(4, [&](QOpenGLShaderProgram* p) { h.draw(p, true, kHandleScale); });
        EXPECT_FLOAT_EQ(h.getSize(), 0.1f);
        const QPoint centre = pixelOf(0, 0);
        EXPECT_TRUE(near(image.pixelColor(centre), c.sphere, 3))
            << image.pixelColor(centre).name().toStdString();
        // 25 pixels below the centre is well outside the 10-pixel sphere and off the line of the
        // arrow.
        EXPECT_TRUE(near(image.pixelColor(centre + QPoint(0, 25)), kBlack, 2)) << "nothing across the axis";
        // 25 pixels to either side falls within the cones, which span 18 to 35.
        const QColor cone = image.pixelColor(centre + QPoint(25, 0));
        const QColor otherCone = image.pixelColor(centre - QPoint(25, 0));
        // Without an arrow there is no cone whose colour could be compared, so the remaining
        // checks are skipped.
        if (!c.arrow) {
            EXPECT_TRUE(near(cone, kBlack, 2));
            continue;
        }
        // Shading changes how bright a cone appears, so the checks compare channels with one
        // another instead of with a fixed colour.
        EXPECT_GT(cone.red(), 60);
        EXPECT_GT(otherCone.red(), 60) << "the arrow has two heads";
        if (c.greyArrow) {
            // Equal channels mean grey, whatever the shading, although the handle itself is red.
            EXPECT_NEAR(cone.green(), cone.red(), 6);
            EXPECT_NEAR(cone.blue(), cone.red(), 6);
        } else {
            // Red made lighter: green and blue rise together, well below red.
            EXPECT_GT(cone.green(), 20);
            EXPECT_NEAR(cone.green(), cone.blue(), 6);
            EXPECT_GT(cone.red(), cone.green() + 40);
        }
    }
}

TEST_F(GlyphElementsTest, HandlesThatDrawNothing) {
    const struct {
        const char* name;
        // Applied after the glyphs are set, so the handle would show if the setup did nothing.
        std::function<void(Handler3D&)> setup;
    } cases[] = {
        {"disabled", [](Handler3D& h) { h.setEnabled(false); }},
        {"not shown", [](Handler3D& h) { h.setShown(false); }},
        {"hidden, then enabled",
         [](Handler3D& h) {
             // Hiding outranks enabling: the later setEnabled(true) must not bring the handle
             // back.
             h.setHidden(true);
             h.setEnabled(true);
         }},
        {"no glyphs", [](Handler3D& h) { h.setGlyphs(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Handler3D h(5, point(0, 0, 0), 1.0f, point(1, 0, 0), "h", 1.0f);
        h.setGlyphs(view->getVBOHandlers());
        c.setup(h);
        EXPECT_TRUE(allBlack(drawWith(4, [&](QOpenGLShaderProgram* p) { h.draw(p, true, kHandleScale); })));
    }
}

// ---- Axis3D

std::array<float, 6> bufferContents(Axis3D& axis) {
    // The buffer holds two ends of three floats, 6 * 4 = 24 bytes. Size and contents are read from
    // the bound buffer, so the view's context must be current. Starting from zeros gives defined
    // values to compare if the read fails.
    std::array<float, 6> data{};
    axis.vertexBuffer.bind();
    EXPECT_EQ(axis.vertexBuffer.size(), 24);
    EXPECT_TRUE(axis.vertexBuffer.read(0, data.data(), 24));
    axis.vertexBuffer.release();
    return data;
}

TEST_F(GlyphElementsTest, AxisBufferHoldsItsTwoEndPoints) {
    const point red(1, 0, 0);
    const struct {
        const char* name;
        // Takes the view so that the buffer is created during construction. The two rows that
        // change the axis afterwards check that the setters upload again: (0,1,0) + 2 * (-1,0,0)
        // ends at (-2,1,0).
        std::function<std::unique_ptr<Axis3D>(TestView*)> make;
        std::array<float, 6> ends;
    } cases[] = {
        {"from two points",
         [&](TestView* v) {
             return std::make_unique<Axis3D>(point(0, 0, 0), point(0, 0, 4), red, 1, "a", v);
         },
         {0, 0, 0, 0, 0, 4}},
        {"from equal points",
         [&](TestView* v) {
             return std::make_unique<Axis3D>(point(1, 2, 3), point(1, 2, 3), red, 1, "a", v);
         },
         {1, 2, 3, 1, 2, 3}},
        {"from direction and length",
         [&](TestView* v) {
             return std::make_unique<Axis3D>(point(0, 0, 0), point(0, 0, 2), 3.0f, red, 1, "a", v);
         },
         {0, 0, 0, 0, 0, 6}},
        {"new origin and direction",
         [&](TestView* v) {
             auto a = std::make_unique<Axis3D>(point(0, 0, 0), point(0, 0, 2), 3.0f, red, 1, "a", v);
             a->setOriginAndDirection(point(1, 0, 0), point(0, 1, 0));
             return a;
         },
         {1, 0, 0, 1, 3, 0}},
        {"new geometry",
         [&](TestView* v) {
             auto a = std::make_unique<Axis3D>(point(0, 0, 0), point(0, 0, 4), red, 1, "a", v);
             a->setGeometry(point(0, 1, 0), point(-1, 0, 0), 2);
             return a;
         },
         {0, 1, 0, -2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto axis = c.make(view.get());
        // Stops the test here, since a buffer that was never created has no contents to read.
        ASSERT_TRUE(axis->vertexBuffer.isCreated());
        // Exact comparison works because the coordinates are small whole numbers, which floats
        // hold without rounding.
        EXPECT_EQ(bufferContents(*axis), c.ends);
    }
}

// Rows of the column at x that are lit red.
int redRows(const QImage& image, int x) {
    // The comparison adds 0 or 1 per row. The threshold of 100 also counts rows that are only
    // partly red.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixelColor(x, y).red() > 100;
    return rows;
}

TEST_F(GlyphElementsTest, AxisLineIsItsWidthAndOneInTheSeeThroughPass) {
    // Along the middle of pixel row 74.
    Axis3D axis(point(-0.5f, 0.005f, 0), point(0.5f, 0.005f, 0), point(1, 0, 0), 7, "a", view.get());
    // A forward-compatible core context has no lines wider than 1.
    const QSurfaceFormat format = view->context()->format();
    // Where wide lines are unavailable the normal pass is expected to be 1 pixel thick too, so the
    // test holds on either kind of context.
    const bool wideLines = format.profile() != QSurfaceFormat::CoreProfile ||
                           format.testOption(QSurfaceFormat::DeprecatedFunctions);
    const struct {
        bool seeThroughPass;
        int rows;
    } cases[] = {{false, wideLines ? 7 : 1}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seeThroughPass);
        float widthAfter = 0;
        const QImage image = drawWith(5, [&](QOpenGLShaderProgram* p) {
            axis.draw(p, c.seeThroughPass);
            // Read within the frame, straight after draw(): the width is context state and must be
            // back at 1 so that later lines do not inherit the axis's 7.
            view->gl()->glGetFloatv(GL_LINE_WIDTH, &widthAfter);
        });
        EXPECT_NEAR(redRows(image, 100), c.rows, 1);
        // The row count may be off by one, so where 1 row is expected, 0 would pass. This check
        // makes sure the line is there at all.
        EXPECT_TRUE(near(image.pixelColor(100, 74), QColor(255, 0, 0), 3));
        // The line runs from column 50 to column 150, so column 30 lies beyond its end.
        EXPECT_EQ(redRows(image, 30), 0);
        EXPECT_EQ(widthAfter, 1.0f);
    }
}

TEST_F(GlyphElementsTest, AxesThatShowNothing) {
    Axis3D hidden(point(-0.5f, 0, 0), point(0.5f, 0, 0), point(1, 0, 0), 3, "hidden", view.get());
    hidden.setVisible(false);
    // Both ends coincide, so the line has no length and lights no pixel. The trailing underscore
    // keeps the name from hiding the type `point`.
    Axis3D point_(point(0.2f, 0.2f, 0), point(0.2f, 0.2f, 0), point(1, 0, 0), 3, "point", view.get());
    EXPECT_TRUE(allBlack(drawWith(5, [&](QOpenGLShaderProgram* p) { hidden.draw(p, false); })));
    EXPECT_TRUE(allBlack(drawWith(5, [&](QOpenGLShaderProgram* p) { point_.draw(p, false); })));
}

TEST_F(GlyphElementsTest, AxisBufferLivesInTheViewsContextWhateverIsCurrent) {
    // Made current before the axis exists, so the constructor has to switch to the view's context
    // for its buffer and then switch back.
    makeOtherContextCurrent();
    auto axis =
        std::make_unique<Axis3D>(point(-0.5f, 0, 0), point(0.5f, 0, 0), point(1, 0, 0), 1, "a", view.get());
    EXPECT_EQ(QOpenGLContext::currentContext(), other.get());
    // Uploading must switch and restore in the same way. The new height puts the line in the
    // middle of pixel row 64, where the frame is probed below.
    axis->setGeometry(point(-0.5f, 0.105f, 0), point(1, 0, 0), 1);
    EXPECT_EQ(QOpenGLContext::currentContext(), other.get());

    view->makeCurrent();
    const QImage image = drawWith(5, [&](QOpenGLShaderProgram* p) { axis->draw(p, false); });
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0.105f)), QColor(255, 0, 0), 3));
    // Kept in a variable because the axis is gone by the time the id is checked again.
    const GLuint id = axis->vertexBuffer.bufferId();
    EXPECT_TRUE(view->gl()->glIsBuffer(id));

    // Buffer ids belong to a context, so deleting the axis under the other one must not try to
    // free the id there and leave the view's buffer behind.
    ASSERT_TRUE(other->makeCurrent(otherSurface.get()));
    axis.reset();
    EXPECT_EQ(QOpenGLContext::currentContext(), other.get());
    // glIsBuffer answers for the current context only, so the view's has to be current before
    // asking.
    view->makeCurrent();
    EXPECT_FALSE(view->gl()->glIsBuffer(id));
}

// ---- Label3D

// A picture of two halves, so that its orientation on screen shows.
QImage twoHalves(int w, int h, const QColor& top, const QColor& bottom) {
    QImage image(w, h, QImage::Format_RGBA8888);
    // A new QImage has undefined contents, so it is cleared before painting.
    image.fill(0);
    QPainter painter(&image);
    // Source mode writes the colour together with its alpha, so a transparent half really is
    // transparent instead of being blended in.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, w, h / 2, top);
    // The lower half takes the odd row: a height of 5 splits into 2 and 3.
    painter.fillRect(0, h / 2, w, h - h / 2, bottom);
    return image;
}

TEST_F(GlyphElementsTest, LabelSizeIsItsImageAsAFractionOfTheViewport) {
    Label3D label(point(0, 0, 0), QImage(64, 32, QImage::Format_RGBA8888), "l", view->getVBOHandlers()->at(3),
                  view.get());
    ASSERT_NE(label.textureId(), 0u);
    std::vector<float> size;
    drawWith(8, [&](QOpenGLShaderProgram* p) {
        label.draw(p, 800, 600);
        // Read while the program is still bound. The expected values are 64 / 800 = 0.08 and 32 /
        // 600.
        size = floatUniform(view->gl(), p, "label_size", 2);
    });
    // Must hold before the elements are indexed; the vector stays empty if the frame could not
    // draw.
    ASSERT_EQ(size.size(), 2u);
    EXPECT_FLOAT_EQ(size[0], 0.08f);
    EXPECT_FLOAT_EQ(size[1], 32.0f / 600.0f);
}

TEST_F(GlyphElementsTest, LabelStandsUprightOnItsAnchor) {
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // An 80 x 60 picture in the 200 x 150 viewport spans 0.4 x 0.4 device units: 40 x 30 pixels.
    Label3D label(point(0.25f, -0.25f, 0), twoHalves(80, 60, red, blue), "l", view->getVBOHandlers()->at(3),
                  view.get());
    // Starts as true, so the final check fails unless drawing really left blending off.
    bool blendAfter = true;
    const QImage image = drawWith(8, [&](QOpenGLShaderProgram* p) {
        label.draw(p, 200, 150);
        blendAfter = view->gl()->glIsEnabled(GL_BLEND);
    });
    // The anchor is pixel (125, 100) and the middle of the picture's lower edge. The picture
    // covers columns 105 to 145 and rows 70 to 100, with its halves meeting at row 85, so the
    // probes at rows 78 and 92 hit one half each.
    const QPoint anchor = pixelOf(0.25f, -0.25f);
    EXPECT_TRUE(near(image.pixelColor(anchor + QPoint(0, -22)), red, 3)) << "upper half";
    EXPECT_TRUE(near(image.pixelColor(anchor + QPoint(-15, -8)), blue, 3)) << "lower half";
    EXPECT_TRUE(near(image.pixelColor(anchor + QPoint(0, 4)), kBlack, 2)) << "below the anchor";
    EXPECT_TRUE(near(image.pixelColor(anchor + QPoint(0, -34)), kBlack, 2)) << "above the top";
    EXPECT_TRUE(near(image.pixelColor(anchor + QPoint(25, -15)), kBlack, 2)) << "right of it";
    EXPECT_FALSE(blendAfter);

    label.setVisible(false);
    EXPECT_TRUE(allBlack(drawWith(8, [&](QOpenGLShaderProgram* p) { label.draw(p, 200, 150); })));
}

TEST_F(GlyphElementsTest, LabelBlendsItsTransparentPartsOverTheScene) {
    const QColor green(0, 204, 0);
    Label3D label(point(0, 0, 0), twoHalves(80, 60, Qt::transparent, Qt::white), "l",
                  view->getVBOHandlers()->at(3), view.get());
    // Uses frame() directly because drawWith() clears to black, and here the background has to
    // show through: 0.8 * 255 = 204 is the green expected in the upper half.
    const QImage image = frame([&](TestView& v) {
        v.gl()->glClearColor(0, 0.8f, 0, 1);
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QOpenGLShaderProgram* p = v.use(8, orthoView());
        ASSERT_NE(p, nullptr);
        label.draw(p, 200, 150);
        v.releaseShader(8);
    });
    EXPECT_TRUE(near(image.pixelColor(100, 75 - 22), green, 3)) << "transparent upper half";
    EXPECT_TRUE(near(image.pixelColor(100, 75 - 8), QColor(255, 255, 255), 3)) << "white lower half";
}

TEST_F(GlyphElementsTest, NewImageOrFillReplacesTheTexture) {
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    VBOHandler* quad = view->getVBOHandlers()->at(3);
    // Draws a fresh frame for each probe, so the pixel shows the texture the label holds at that
    // moment.
    auto centreOf = [&](Label3D& label, QPoint at) {
        return drawWith(8, [&](QOpenGLShaderProgram* p) { label.draw(p, 200, 150); }).pixelColor(at);
    };

    Label3D picture(point(0, 0, 0), twoHalves(80, 60, red, red), "p", quad, view.get());
    const GLuint first = picture.textureId();
    picture.setImage(twoHalves(80, 60, green, green));
    // The old texture must be deleted, not just left unused, and the new one must not have taken
    // over its id.
    EXPECT_FALSE(view->gl()->glIsTexture(first));
    // At 40 x 30 pixels above the anchor (100, 75), the picture has its middle at (100, 60).
    EXPECT_TRUE(near(centreOf(picture, QPoint(100, 60)), green, 3));
    // A picture has no text to render again.
    picture.setFillColor(blue);
    EXPECT_TRUE(near(centreOf(picture, QPoint(100, 60)), green, 3));

    // Near the left end of a text label's box, inside the outline, its fill shows.
    Label3D text(point(0, 0, 0), "12.5 mm", "t", Qt::white, blue, quad, view.get());
    // An image pixel covers half a screen pixel here, in both directions: 80 x 60 becomes 40 x 30
    // in a 200 x 150 viewport.
    const int screenWidth = text.getImageRect().width() / 2, screenHeight = text.getImageRect().height() / 2;
    // Three screen pixels from the left end are six image pixels, which is past the outline and
    // before the text. The row is halfway up the box.
    const QPoint inside(100 - screenWidth / 2 + 3, 75 - screenHeight / 2);
    EXPECT_TRUE(near(centreOf(text, inside), blue, 20));
    // Unlike a picture, a text label is rendered and uploaded again, so the same pixel changes
    // colour.
    text.setFillColor(green);
    EXPECT_TRUE(near(centreOf(text, inside), green, 20));
}

TEST_F(GlyphElementsTest, LabelTextureLivesInTheViewsContextWhateverIsCurrent) {
    makeOtherContextCurrent();
    auto label = std::make_unique<Label3D>(point(0, 0, 0), twoHalves(80, 60, Qt::red, Qt::red), "l",
                                           view->getVBOHandlers()->at(3), view.get());
    EXPECT_EQ(QOpenGLContext::currentContext(), other.get());
    view->makeCurrent();
    // Saved for the checks after the label is deleted; the id means something only in the view's
    // context, made current just above.
    const GLuint id = label->textureId();
    EXPECT_TRUE(view->gl()->glIsTexture(id));
    const QImage image = drawWith(8, [&](QOpenGLShaderProgram* p) { label->draw(p, 200, 150); });
    EXPECT_TRUE(near(image.pixelColor(100, 60), QColor(255, 0, 0), 3));

    // Deleted with no context current at all: the texture goes all the same.
    view->doneCurrent();
    // The destructor has to make the view's context current for itself and then leave none
    // current, as it found things.
    label.reset();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    // Needed before asking about the texture, since OpenGL calls require a current context.
    view->makeCurrent();
    EXPECT_FALSE(view->gl()->glIsTexture(id));
}

}  // namespace
