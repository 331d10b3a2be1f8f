// The view's OpenGL widget on a real context (Xvfb + Mesa): which programs each context kind builds, the
// rules of useShader, and pixels of grabbed frames for the background, the glyphs and dashed lines.
#include <easylogging++.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QVector2D>
#include <QVector4D>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/VBOHandler.h"
#include "3DView/glwidget.h"
#include "gl_test_view.h"

namespace {

using namespace gltest;

// Two colours that differ in all three channels, so a swapped gradient or a swapped channel shows
// in the pixel checks.
const QColor kUpper(200, 40, 30);
const QColor kLower(20, 60, 220);

// Slots that must hold a linked program. Slot 7 is empty in both sets; 9 exists only in the modern
// one. Slot 10 is listed for both, because the older set answers it with the program of slot 5.
std::vector<int> expectedSlots(bool modern) {
    if (modern) return {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
    return {0, 1, 2, 3, 4, 5, 6, 8};
}

// Each registration of this program asks for one kind of context; make sure it got that kind, or the
// other tests would run the wrong shader set without noticing.
TEST_F(GlWidgetTest, ContextIsTheKindTheRegistrationAsksFor) {
    const QSurfaceFormat format = view->context()->format();
    // The environment variable makes Mesa report version 2.1, which must lead to the older shader
    // set. A run with neither this setting nor a core default format checks nothing here.
    if (qgetenv("MESA_GL_VERSION_OVERRIDE") == "2.1") {
        EXPECT_EQ(format.majorVersion(), 2);
        EXPECT_FALSE(view->modern());
    }
    if (QSurfaceFormat::defaultFormat().profile() == QSurfaceFormat::CoreProfile) {
        EXPECT_EQ(format.profile(), QSurfaceFormat::CoreProfile);
        EXPECT_TRUE(view->modern());
    }
}

TEST_F(GlWidgetTest, BuildsEveryProgramOfTheContextsSet) {
    // rfind with position 0 can only match at the start, so this rejects lines that begin with
    // "S-" and ignores the same letters further in.
    for (const auto& line : logLines())
        EXPECT_NE(line.rfind("S-", 0), 0u) << line;
    for (int slot : expectedSlots(view->modern())) {
        QOpenGLShaderProgram* p = view->use(slot);
        ASSERT_NE(p, nullptr) << "slot " << slot;
        EXPECT_TRUE(p->isLinked()) << "slot " << slot;
        // Each use is paired with a release of the same slot, so no program stays bound when the
        // next one is taken.
        view->releaseShader(slot);
    }
    if (!view->modern()) {
        EXPECT_EQ(view->use(9), nullptr);
        EXPECT_EQ(view->use(10), view->use(5));  // Lines stands in for the dashed lines
        // Releasing slot 10, not 5, matters on this set: that is the call which switches the line
        // stipple off again.
        view->releaseShader(10);
    }
}

TEST_F(GlWidgetTest, LogsTheDriverOnceAndBuildsOnce) {
    const QSurfaceFormat format = view->context()->format();
    auto* f = view->context()->functions();
    // glGetString needs a current context; the expected line is built from the same driver strings
    // the widget can read.
    const std::string driver = std::string("Graphics : ") +
                               reinterpret_cast<const char*>(f->glGetString(GL_VENDOR)) + " - " +
                               reinterpret_cast<const char*>(f->glGetString(GL_VERSION));
    // The profile is logged as the number of Qt's enum, so a 3.3 core context reads "OpenGL 3.3
    // Profile 1".
    const std::string version = QString("Graphics : OpenGL %1.%2 Profile %3")
                                    .arg(format.majorVersion())
                                    .arg(format.minorVersion())
                                    .arg(int(format.profile()))
                                    .toStdString();
    ASSERT_GE(logLines().size(), 3u);
    EXPECT_EQ(logLines()[0], driver);
    EXPECT_EQ(logLines()[1], version);
    EXPECT_EQ(logLines()[2], "Platform : x86-64");

    QOpenGLShaderProgram* before = view->use(0);
    // A copy of the list, not a reference. Compared with a reference, the list would equal itself
    // even if the second initialisation had replaced its handlers.
    const QList<VBOHandler*> glyphs = *view->getVBOHandlers();
    const std::size_t lines = logLines().size();
    // A repeated call must change nothing: no new log lines, the same program object, the same
    // glyph handlers.
    view->initializeGL();
    EXPECT_EQ(logLines().size(), lines);
    EXPECT_EQ(view->use(0), before);
    EXPECT_EQ(*view->getVBOHandlers(), glyphs);
}

TEST_F(GlWidgetTest, HoldsTheFourGlyphs) {
    const QList<VBOHandler*>& glyphs = *view->getVBOHandlers();
    ASSERT_EQ(glyphs.size(), 4);
    const int resolutions[4] = {20, 10, 10, 10};
    for (int i = 0; i < 4; ++i) {
        // A glyph's kind equals its place in the list. The other tests rely on this when they take
        // 0 for the sphere and 3 for the quad.
        EXPECT_EQ(glyphs[i]->kind, i);
        EXPECT_EQ(glyphs[i]->resolution, resolutions[i]);
        EXPECT_TRUE(glyphs[i]->vertexBuffer.isCreated());
    }
    // QOpenGLBuffer::size asks OpenGL about the bound buffer, hence the bind around it.
    auto bytes = [](QOpenGLBuffer& b) {
        b.bind();
        const int n = b.size();
        b.release();
        return n;
    };
    // 9360 indices are 3120 triangles. A closed sphere of that many has 3120 / 2 + 2 = 1562
    // vertices, so none is stored twice along a seam. Each vertex takes 24 bytes and each index 4.
    EXPECT_EQ(glyphs[0]->indexCount, 9360);
    EXPECT_EQ(bytes(glyphs[0]->vertexBuffer), 1562 * 24);
    EXPECT_EQ(bytes(glyphs[0]->indexBuffer), 9360 * 4);
    EXPECT_EQ(glyphs[1]->indexCount, 3 * 200);
    // The quad has no index buffer: its 4 corners of 12 bytes, three floats each, are drawn as a
    // strip straight from the vertex buffer.
    EXPECT_EQ(glyphs[3]->indexCount, 0);
    EXPECT_FALSE(glyphs[3]->indexBuffer.isCreated());
    EXPECT_EQ(bytes(glyphs[3]->vertexBuffer), 4 * 12);
}

TEST_F(GlWidgetTest, UseShaderRefusesEmptySlotsAndBindsNothing) {
    // Start with no program bound, so that a zero afterwards shows the refused call bound nothing.
    view->gl()->glUseProgram(0);
    // An empty slot between used ones, a negative index and one past slot 10: all three must give
    // null instead of reading outside the table.
    for (int index : {7, -1, 11}) {
        EXPECT_EQ(view->use(index), nullptr) << index;
        EXPECT_EQ(currentProgram(), 0) << index;
    }
    // The counterpart: a filled slot comes back already bound, and releaseShader leaves no program
    // current.
    QOpenGLShaderProgram* p = view->use(4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(currentProgram(), int(p->programId()));
    view->releaseShader(4);
    EXPECT_EQ(currentProgram(), 0);
}

// The limit is strict. 1024 itself still gives shinmode 0, and 1023.5 gives 1.
TEST_F(GlWidgetTest, ShinyModelIsChosenBelowShininess1024) {
    const struct {
        float shininess;
        int shinmode;
    } cases[] = {{1024.0f, 0}, {1023.5f, 1}, {2000.0f, 0}, {1.0f, 1}};
    for (int slot : {0, 1, 2, 3})
        for (const auto& c : cases) {
            QOpenGLShaderProgram* p = view->use(slot, QMatrix4x4(), true, true, c.shininess);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(intUniform(view->gl(), p, "shinmode"), c.shinmode) << slot << " " << c.shininess;
            // The shininess is uploaded in both modes, also where shinmode is 0. The values have
            // exact float forms, so plain equality works.
            EXPECT_EQ(floatUniform(view->gl(), p, "Shininess", 1)[0], c.shininess);
            p->release();
        }
}

// Uniforms keep their values in a program between uses. The test fills them once, calls again with
// other arguments and reads back which ones moved.
TEST_F(GlWidgetTest, UnlitUseSetsOnlyTheMatrix) {
    QMatrix4x4 model1, model2, mvp2;
    model1.translate(1, 2, 3);
    model2.translate(-4, 5, 6);
    mvp2.scale(0.5f);
    // The normal matrix is the inverse transpose of the upper 3x3 part, so a scale of 2 leaves 0.5
    // on the diagonal. The identity passed later would read 1, which tells the two apart.
    const QMatrix3x3 normal1 = QMatrix4x4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1).normalMatrix();
    for (int slot : {0, 1, 2, 3}) {
        SCOPED_TRACE(slot);
        // Sets every uniform to a recognisable value. Shininess 2000 gives shinmode 0, while the 5
        // passed by the later calls would give 1 if it were taken.
        QOpenGLShaderProgram* p = view->useShader(slot, QMatrix4x4(), true, model1, normal1, true,
                                                  QVector3D(0.1f, 0.2f, 0.3f), QVector3D(1, 1, 1), 2000.0f);
        ASSERT_NE(p, nullptr);
        // Lit without material: matrices only.
        view->useShader(slot, QMatrix4x4(), true, model1, normal1, false, QVector3D(), QVector3D(), 5.0f);
        EXPECT_EQ(intUniform(view->gl(), p, "shinmode"), 0);
        // Unlit, even with material: the model-view-projection matrix only.
        view->useShader(slot, mvp2, false, model2, QMatrix3x3(), true, QVector3D(), QVector3D(), 5.0f);
        // The first call passed the identity, so 0.5 can only come from mvp2.
        EXPECT_EQ(floatUniform(view->gl(), p, "mvp_matrix", 1)[0], 0.5f);
        // OpenGL returns matrices by column, so element 12 is the x translation: 1 from model1,
        // where model2 would give -4.
        EXPECT_EQ(floatUniform(view->gl(), p, "modelMatrix", 16)[12], 1.0f);
        EXPECT_EQ(floatUniform(view->gl(), p, "normalMatrix", 9)[0], 0.5f);
        EXPECT_EQ(floatUniform(view->gl(), p, "ambientColor", 3), std::vector<float>({0.1f, 0.2f, 0.3f}));
        EXPECT_EQ(floatUniform(view->gl(), p, "Shininess", 1)[0], 2000.0f);
        EXPECT_EQ(intUniform(view->gl(), p, "shinmode"), 0);
        p->release();
    }
}

TEST_F(GlWidgetTest, DashedLinesSlotMatchesTheContext) {
    QOpenGLShaderProgram* p = view->use(10);
    ASSERT_NE(p, nullptr);
    if (view->modern()) {
        // The pattern has 12 of its 16 bits set, a share of 0.75, the same that
        // DashedLinesAreDashed expects to find lit on this set.
        EXPECT_EQ(intUniform(view->gl(), p, "pattern"), 0x3F3F);
        EXPECT_EQ(intUniform(view->gl(), p, "nPatterns"), 200);
        view->releaseShader(10);
        EXPECT_EQ(currentProgram(), 0);
    } else {
        // Stipple is a state of the context, not of the program. If releaseShader left it on,
        // lines drawn later with other programs would be dashed too.
        EXPECT_TRUE(view->gl()->glIsEnabled(GL_LINE_STIPPLE));
        view->releaseShader(10);
        EXPECT_FALSE(view->gl()->glIsEnabled(GL_LINE_STIPPLE));
        EXPECT_EQ(currentProgram(), 0);
    }
}

TEST_F(GlWidgetTest, BackgroundRunsFromTheUpperToTheLowerColour) {
    bool depthAfter = false;
    const QImage image = frame([&](TestView& v) {
        v.gl()->glClearColor(0, 0, 0, 1);
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        v.drawBackgroundGradient(kUpper, kLower);
        // Read inside the callback, while the view's context is current and before anything else
        // can change the state.
        depthAfter = v.gl()->glIsEnabled(GL_DEPTH_TEST);
    });
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    // Both edges and the middle column, to show that the colour changes with the height only. Row
    // 0 of a QImage is the top.
    for (int x : {0, w / 2, w - 1}) {
        EXPECT_TRUE(near(image.pixelColor(x, 0), kUpper, 3)) << "top, x " << x;
        EXPECT_TRUE(near(image.pixelColor(x, h - 1), kLower, 3)) << "bottom, x " << x;
        // Halfway down, the colour is the even mix of (200, 40, 30) and (20, 60, 220), that is
        // (110, 50, 125).
        EXPECT_TRUE(near(image.pixelColor(x, h / 2), mix(kUpper, kLower, 0.5), 4)) << "middle, x " << x;
    }
    // The background must leave the depth test on, or geometry drawn after it would not be sorted
    // by depth.
    EXPECT_TRUE(depthAfter);
}

TEST_F(GlWidgetTest, BackgroundBeforeInitialisationDoesNothing) {
    // A widget without a context of its own must not draw into, or change, whichever context is current.
    glWidget idle;
    const QColor cleared(0, 255, 0);
    // Starts as true, so the final false must have been read in the callback.
    bool depthAfter = true;
    const QImage image = frame([&](TestView& v) {
        v.gl()->glClearColor(0, 1, 0, 1);
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Drawing a background ends with the depth test on, as the test above shows. Turning it
        // off first makes even a draw that leaves no pixels noticeable.
        v.gl()->glDisable(GL_DEPTH_TEST);
        idle.drawBackgroundGradient(kUpper, kLower);
        depthAfter = v.gl()->glIsEnabled(GL_DEPTH_TEST);
    });
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    // Tolerance 0: the clear colour has to survive exactly, in two corners and in the centre.
    for (const QPoint& p : {QPoint(0, 0), QPoint(w / 2, h / 2), QPoint(w - 1, h - 1)})
        EXPECT_TRUE(near(image.pixelColor(p), cleared, 0)) << p.x() << ", " << p.y();
    EXPECT_FALSE(depthAfter);
}

// A glyph in an orthographic view looking down -z: the camera sees the glyph's +z side.
struct GlyphDraw {
    // Describes one glyph draw. The kind is the index in the view's glyph list; solid false asks
    // for the ghost, which shows only where something already drawn lies in front.
    const char* name;
    int kind;
    float alpha;
    bool solid;
};

class GlyphTest : public GlWidgetTest {
protected:
    // Draws one glyph over the background gradient. The optional callback runs after the
    // background and before the glyph, so it can put geometry into the depth buffer for the glyph
    // to meet.
    QImage draw(const GlyphDraw& g, const QColor& colour, std::function<void(TestView&)> before = nullptr) {
        return frame([=](TestView& v) {
            v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            v.drawBackgroundGradient(kUpper, kLower);
            v.gl()->glDepthFunc(GL_LEQUAL);
            if (before) before(v);
            QOpenGLShaderProgram* p = v.use(4, orthoView(), true);
            // A fatal check inside a lambda leaves only the lambda. The frame is still grabbed,
            // and the test goes on with whatever was drawn.
            ASSERT_NE(p, nullptr);
            p->setUniformValue("frontColor", QVector3D(colour.redF(), colour.greenF(), colour.blueF()));
            QMatrix4x4 trf;
            // Halves the glyph, so the sphere has radius 0.5 and leaves the corners of the frame
            // to the background.
            trf.scale(0.5f);
            v.getVBOHandlers()->at(g.kind)->draw(p, trf, QMatrix4x4(), g.alpha, g.solid);
            p->release();
        });
    }
};

TEST_F(GlyphTest, SolidSphereIsLitFromTheViewer) {
    const QColor green(0, 200, 0);
    const QImage image = draw({"solid", 0, 1.0f, true}, green);
    const int cx = image.width() / 2, cy = image.height() / 2;
    EXPECT_TRUE(near(image.pixelColor(cx, cy), green, 4));
    // 0.35 from the centre (radius 0.5) the normal leans by asin(0.7): 0.2 + 0.8 cos of that.
    const int dx = int(0.35 * image.width() / 2);
    // The offset 0.35 over the radius 0.5 is the sine 0.7, and the cosine is sqrt(0.51), about
    // 0.714. The shade is then 0.2 + 0.8 * 0.714 = 0.771, so green falls from 200 to 154.
    const double shade = 0.2 + 0.8 * std::sqrt(1 - 0.7 * 0.7);
    EXPECT_TRUE(near(image.pixelColor(cx + dx, cy), QColor(0, int(200 * shade), 0), 8));
    // The corners lie outside the sphere and must still show the gradient.
    EXPECT_TRUE(near(image.pixelColor(2, 2), kUpper, 5));
    EXPECT_TRUE(near(image.pixelColor(image.width() - 3, image.height() - 3), kLower, 5));
}

TEST_F(GlyphTest, DrawModesBlendWithTheBackground) {
    const QColor green(0, 200, 0);
    // The sphere's centre covers the middle of the gradient, so this is the colour behind it,
    // (110, 50, 125).
    const QColor middle = mix(kUpper, kLower, 0.5);
    // At alpha 0.5 the centre is half background, half green, about (55, 125, 63). The ghost has
    // nothing in front of it here and must leave the background alone, as must the quad, whose
    // handler has no indices to draw.
    const struct {
        GlyphDraw draw;
        QColor centre;
    } cases[] = {
        {{"translucent", 0, 0.5f, true}, mix(middle, green, 0.5)},
        {{"ghost in front of everything", 0, 1.0f, false}, middle},
        {{"quad draws nothing", 3, 1.0f, true}, middle},
    };
    for (const auto& c : cases) {
        const QImage image = draw(c.draw, green);
        EXPECT_TRUE(near(image.pixelColor(image.width() / 2, image.height() / 2), c.centre, 6))
            << c.draw.name;
    }
}

TEST_F(GlyphTest, GhostShowsBehindDrawnGeometry) {
    const QColor green(0, 200, 0), red(200, 0, 0);
    // A large red sphere nearer the viewer hides the glyph; the ghost still tints it.
    auto occluder = [=](TestView& v) {
        QOpenGLShaderProgram* p = v.use(4, orthoView(), true);
        p->setUniformValue("frontColor", QVector3D(red.redF(), 0, 0));
        QMatrix4x4 trf;
        // The view looks down -z, so z = 3 is nearer than the glyph at the origin. At scale 0.9
        // the occluder covers the glyph of radius 0.5 completely.
        trf.translate(0, 0, 3);
        trf.scale(0.9f);
        v.getVBOHandlers()->at(0)->draw(p, trf, QMatrix4x4(), 1.0f, true);
        p->release();
    };
    // The same scene twice, differing only in the solid flag: the solid glyph fails the depth test
    // and leaves pure red, the ghost adds green on top.
    const QImage plain = draw({"hidden", 0, 1.0f, true}, green, occluder);
    const QImage ghost = draw({"ghost", 0, 1.0f, false}, green, occluder);
    const QColor hidden = plain.pixelColor(plain.width() / 2, plain.height() / 2);
    const QColor tinted = ghost.pixelColor(ghost.width() / 2, ghost.height() / 2);
    EXPECT_TRUE(near(hidden, red, 4));
    // Asks only for a clear shift towards green, more than 20 levels, and does not fix how strong
    // the tint is.
    EXPECT_GT(tinted.green(), hidden.green() + 20);
}

// A white dashed line across the middle of a black frame; returns the lit pixels of the brightest row.
std::vector<bool> dashedRow(const QImage& image) {
    // Starting at -1 lets the first row win even when it is black, so a row is chosen in any case.
    // Equal counts keep the upper row.
    int best = 0, bestCount = -1;
    // Looks at seven rows around the middle, because the rasteriser may put a thin line a row
    // higher or lower than computed.
    for (int y = image.height() / 2 - 3; y <= image.height() / 2 + 3; ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).red() > 128;
        if (count > bestCount) best = y, bestCount = count;
    }
    std::vector<bool> lit;
    for (int x = 0; x < image.width(); ++x)
        lit.push_back(image.pixelColor(x, best).red() > 128);
    return lit;
}

TEST_F(GlWidgetTest, DashedLinesAreDashed) {
    // 400 pixels per model unit across 200 pixels: on the 3.30 set dashes of 0.03 (12 px) and gaps of
    // 0.01 (4 px); the fixed-function stipple gives 16 on, 16 off.
    const QImage image = frame([](TestView& v) {
        v.gl()->glClearColor(0, 0, 0, 1);
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QMatrix4x4 mvp;
        // 0.5 units over 200 pixels and 0.375 over 150 give the same scale in both directions, 400
        // pixels per unit.
        mvp.ortho(-0.25f, 0.25f, -0.1875f, 0.1875f, -1, 1);
        QOpenGLShaderProgram* p = v.use(10, mvp);
        ASSERT_NE(p, nullptr);
        p->setUniformValue("lineColor", QVector3D(1, 1, 1));
        // Set explicitly, since a clipping value left in the program by an earlier use would cut
        // the line.
        p->setUniformValue("clipping", 0);
        // The height 0.00125 is half a pixel at this scale. It puts the line through the centres
        // of one pixel row; at 0 it would run on the border between two rows.
        const float ends[6] = {-0.25f, 0.00125f, 0, 0.25f, 0.00125f, 0};
        QOpenGLBuffer buffer(QOpenGLBuffer::VertexBuffer);
        buffer.create();
        buffer.bind();
        buffer.allocate(ends, sizeof(ends));
        const int loc = p->attributeLocation("a_position");
        p->enableAttributeArray(loc);
        // Three tightly packed floats per vertex, hence the stride of 12 bytes.
        p->setAttributeBuffer(loc, GL_FLOAT, 0, 3, 12);
        v.gl()->glDrawArrays(GL_LINES, 0, 2);
        p->disableAttributeArray(loc);
        buffer.release();
        buffer.destroy();
        // releaseShader instead of p->release(), because on the older set slot 10 also has the
        // stipple to switch off.
        v.releaseShader(10);
    });
    const std::vector<bool> lit = dashedRow(image);
    // Lengths of the lit runs; the first may be cut short where the line starts, the last is dropped
    // when the frame edge cuts it.
    std::vector<int> runs;
    // A run is stored only when a dark pixel ends it, so one that reaches the right edge never
    // enters the list. litCount still includes its pixels.
    int litCount = 0, run = 0;
    for (bool on : lit) {
        if (on) {
            ++run;
            ++litCount;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // The first run may begin in the middle of a dash and would spoil the length check.
    if (!runs.empty()) runs.erase(runs.begin());
    // Across 200 pixels the period is 16 on the modern set and 32 on the older, about 12 or 6
    // dashes, so four complete ones remain after both ends are dropped. An empty or solid line
    // stops here.
    ASSERT_GE(runs.size(), 4u) << "no dashes";
    const bool modern = view->modern();
    // 12 lit pixels out of 16 make 0.75; 16 out of 32 make 0.5.
    const double expectedFraction = modern ? 0.75 : 0.5;
    const int expectedRun = modern ? 12 : 16;
    // The share is taken over the whole row including the cut dashes at both ends, hence the
    // margin of 0.06.
    EXPECT_NEAR(double(litCount) / lit.size(), expectedFraction, 0.06);
    for (int r : runs)
        EXPECT_NEAR(r, expectedRun, 2);
}

// A quad over the whole frame at z = 0 with its normal towards the viewer, or wound the other way with
// the normal away from it (a back face seen from behind).
void drawSurfaceQuad(TestView& v, QOpenGLShaderProgram* p, bool front) {
    const float n = front ? 1.0f : -1.0f;
    std::vector<float> data;
    auto corner = [&](float x, float y) { data.insert(data.end(), {x, y, 0, 0, 0, n}); };
    // Counter-clockwise corners as seen by the viewer, which OpenGL counts as a front face by
    // default. The other branch swaps two corners of each triangle, which turns the same area into
    // a back face.
    if (front) {
        for (auto [x, y] :
             {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
            corner(x, y);
    } else {
        for (auto [x, y] :
             {std::pair{-1.f, -1.f}, {1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}})
            corner(x, y);
    }
    QOpenGLBuffer buffer(QOpenGLBuffer::VertexBuffer);
    buffer.create();
    buffer.bind();
    buffer.allocate(data.data(), int(data.size() * sizeof(float)));
    const int pos = p->attributeLocation("a_position"), nrm = p->attributeLocation("a_normal");
    p->enableAttributeArray(pos);
    // Position and normal alternate in one buffer: six floats or 24 bytes per vertex, the normal
    // starting at byte 12. The caller must have bound the program.
    p->setAttributeBuffer(pos, GL_FLOAT, 0, 3, 24);
    p->enableAttributeArray(nrm);
    p->setAttributeBuffer(nrm, GL_FLOAT, 12, 3, 24);
    v.gl()->glDrawArrays(GL_TRIANGLES, 0, 6);
    p->disableAttributeArray(pos);
    p->disableAttributeArray(nrm);
    buffer.release();
    buffer.destroy();
}

// Clamps each channel to 0..1, as a fixed-point colour buffer does, so that an expected colour
// above 1 can still be compared with a pixel.
QColor rgb(const QVector3D& c) {
    return QColor::fromRgbF(std::clamp(c.x(), 0.f, 1.f), std::clamp(c.y(), 0.f, 1.f),
                            std::clamp(c.z(), 0.f, 1.f));
}

// The physically based model where light, view and normal coincide: D = 1 / (pi a^2), G = 1, F = F0 mixed.
QVector3D physicallyBasedFacingViewer(QVector3D c, float f0, float roughness, float k, float metallic) {
    // Here a is the squared roughness, so a^2 is its fourth power: 0.5 gives 0.0625 and D about
    // 5.09.
    const float a2 = std::pow(roughness, 4.0f);
    const float D = 1.0f / (3.14159265f * a2);
    // With f0 = 0.04, metallic 0.25 and a red of 0.2, F is 0.04 * 0.75 + 0.2 * 0.25 = 0.08.
    const QVector3D F = QVector3D(f0, f0, f0) * (1 - metallic) + c * metallic;
    // The divisor is 4 times the two cosines, both 1 here, plus 0.001. Red gets 5.09 * 0.08 /
    // 4.001, about 0.102.
    const QVector3D specular = D * F / 4.001f;
    const QVector3D kD = (QVector3D(1, 1, 1) - F) * (1 - metallic);
    // Ambient part plus a light of strength 1 + k. For red and k = 0.5: kD is 0.92 * 0.75 = 0.69,
    // so 0.006 + (0.138 + 0.102) * 1.5 is about 0.366.
    QVector3D colour = 0.03f * c + (kD * c + specular) * (1 + k);
    // Tone mapping, then gamma below. Red goes from 0.366 to 0.268 and ends near 0.55. The order
    // matters, as the two steps do not commute.
    colour = colour / (colour + QVector3D(1, 1, 1));
    return QVector3D(std::pow(colour.x(), 1 / 2.2f), std::pow(colour.y(), 1 / 2.2f),
                     std::pow(colour.z(), 1 / 2.2f));
}

TEST_F(GlWidgetTest, SurfaceProgramColoursFragments) {
    // Four distinct colours, so that a wrong choice between front and back or selected and plain
    // cannot pass unnoticed.
    const QVector3D front(0.2f, 0.6f, 0.4f), back(0.1f, 0.3f, 0.9f), selFront(0.9f, 0.1f, 0.1f),
        selBack(0.5f, 0.5f, 0.0f);
    const QColor none(0, 0, 0);
    const bool modern = view->modern();
    // Opacity of the x-ray at a pixel of the middle row: the vector from bcenter (0, 0, -1) to the point
    // makes c = 1 / |I| with the facet normal (0, 0, 1); exponent 2, gain 1, base 0.5.
    const int w = view->width(), h = view->height();
    auto xrayOpacity = [&](int px) {
        // Goes from the pixel's centre back to model coordinates: x runs over -1..1 and y over
        // 0.75..-0.75, as in the projection below. For w = 200, pixel 50 gives x = -0.495.
        const double x = (px + 0.5) / w * 2 - 1, y = 0.75 - (h / 2 + 0.5) / h * 1.5;
        const double c = 1 / std::sqrt(x * x + y * y + 1);
        // At x = -0.495, c is about 0.896 and the opacity 0.5 + 0.104^2, about 0.511. Next to the
        // middle c is nearly 1 and the opacity stays at 0.5.
        return float(0.5 + std::pow(1 - c, 2));
    };
    using Setup = std::function<void(QOpenGLShaderProgram*)>;
    // The plane x = 0 through the centre. The expected colours show that the negative side is kept
    // and the positive side removed.
    auto clipRight = [](QOpenGLShaderProgram* p) {
        p->setUniformValue("clipping", 1);
        p->setUniformValue("clipPlanes[0]", QVector4D(1, 0, 0, 0));
        p->setUniformValue("clipActives[0]", 1);
    };
    const struct {
        const char* name;
        bool frontFacing;
        Setup setup;
        // Expected colours at a quarter, just left of the middle and at three quarters of the width.
        QColor left, nearMiddle, right;
    } cases[] = {
        {"front colour", true, nullptr, rgb(front), rgb(front), rgb(front)},
        {"selected", true, [](auto* p) { p->setUniformValue("selection", true); }, rgb(selFront),
         rgb(selFront), rgb(selFront)},
        {"back face", false, nullptr, rgb(back), rgb(back), rgb(back)},
        {"selected back face", false, [](auto* p) { p->setUniformValue("selection", true); }, rgb(selBack),
         rgb(selBack), rgb(selBack)},
        {"shiny", true,
         [](auto* p) {
             // Switched on by hand, because the loop calls useShader with shininess 2000, which
             // chooses shinmode 0.
             p->setUniformValue("shinmode", 1);
             p->setUniformValue("ambientColor", QVector3D(0.1f, 0.1f, 0.1f));
             // Light, view and normal coincide, so the highlight is at full strength whatever the
             // exponent. Colour, ambient and specular simply add up: red 0.2 + 0.1 + 0.3 = 0.6,
             // green 0.6 + 0.1 = 0.7, blue 0.4 + 0.1 = 0.5.
             p->setUniformValue("specColor", QVector3D(0.3f, 0, 0));
             p->setUniformValue("Shininess", 8.0f);
         },
         rgb(QVector3D(0.6f, 0.7f, 0.5f)), rgb(QVector3D(0.6f, 0.7f, 0.5f)),
         rgb(QVector3D(0.6f, 0.7f, 0.5f))},
        // The kept side ends in a black band on the 3.30 set only.
        {"clipped", true, clipRight, rgb(front), modern ? none : rgb(front), none},
        {"cross-section", true,
         [](auto* p) {
             p->setUniformValue("crossing", 1);
             // Also the plane x = 0, but crossing paints a band instead of removing a side. The
             // pixel just left of the middle lies 0.005 from the plane and turns yellow; the
             // quarter points keep the front colour.
             p->setUniformValue("crossPlanes[0]", QVector4D(1, 0, 0, 0));
             p->setUniformValue("crossActives[0]", 1);
             p->setUniformValue("crossColors[0]", QVector4D(1, 1, 0, 1));
         },
         rgb(front), QColor(255, 255, 0), rgb(front)},
        // Seen from bcenter's side the rim factor (1 - c)^x grows away from the centre line.
        {"x-ray", true,
         [](auto* p) {
             p->setUniformValue("xray", true);
             // The parameters in the order exponent, gain, base, matching the numbers in
             // xrayOpacity. Over the black frame the opacity simply scales the front colour.
             p->setUniformValue("xray_params", QVector3D(2, 1, 0.5f));
             p->setUniformValue("bcenter", QVector3D(0, 0, -1));
         },
         rgb(xrayOpacity(w / 4) * front), rgb(xrayOpacity(w / 2 - 1) * front),
         rgb(xrayOpacity(3 * w / 4) * front)},
        {"physically based", true,
         [](auto* p) {
             p->setUniformValue("pbr", true);
             p->setUniformValue("F0", 0.04f);
             p->setUniformValue("roughness", 0.5f);
             p->setUniformValue("k", 0.5f);
             p->setUniformValue("metallic", 0.25f);
         },
         rgb(physicallyBasedFacingViewer(front, 0.04f, 0.5f, 0.5f, 0.25f)),
         rgb(physicallyBasedFacingViewer(front, 0.04f, 0.5f, 0.5f, 0.25f)),
         rgb(physicallyBasedFacingViewer(front, 0.04f, 0.5f, 0.5f, 0.25f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = frame([&](TestView& v) {
            v.gl()->glClearColor(0, 0, 0, 1);
            v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            QMatrix4x4 mvp;
            mvp.ortho(-1, 1, -0.75f, 0.75f, -10, 10);
            QOpenGLShaderProgram* p = v.useShader(0, mvp, true, QMatrix4x4(), QMatrix3x3(), true, QVector3D(),
                                                  QVector3D(), 2000.0f);
            ASSERT_NE(p, nullptr);
            // The program keeps its uniforms from one frame to the next, so each switch a former
            // case turned on has to be turned off again.
            for (const char* flag : {"selection", "flatmode", "xray", "pbr"})
                p->setUniformValue(flag, false);
            for (const char* flag : {"clipping", "crossing"})
                p->setUniformValue(flag, 0);
            p->setUniformValue("alpha", 1.0f);
            p->setUniformValue("frontColor", front);
            p->setUniformValue("backColor", back);
            p->setUniformValue("selFrontColor", selFront);
            p->setUniformValue("selBackColor", selBack);
            // Has to follow the resets, or they would undo it. The plain cases have no setup and
            // draw with the defaults.
            if (c.setup) c.setup(p);
            drawSurfaceQuad(v, p, c.frontFacing);
            p->release();
        });
        const int y = image.height() / 2;
        // The sampled columns and the x-ray opacities were computed from the view's width, so the
        // grabbed image must have one pixel per unit of it.
        ASSERT_EQ(image.width(), w);
        EXPECT_TRUE(near(image.pixelColor(w / 4, y), c.left, 3)) << "left";
        EXPECT_TRUE(near(image.pixelColor(w / 2 - 1, y), c.nearMiddle, 3)) << "near the middle";
        EXPECT_TRUE(near(image.pixelColor(3 * w / 4, y), c.right, 3)) << "right";
    }
}

TEST_F(GlWidgetTest, LabelQuadShowsItsImageAboveTheAnchor) {
    const QColor fill(250, 200, 0);
    const QImage image = frame([&](TestView& v) {
        v.gl()->glClearColor(0, 0, 0, 1);
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One flat colour, so filtering and the orientation of the picture cannot influence the
        // result.
        QImage picture(8, 8, QImage::Format_RGBA8888);
        picture.fill(fill);
        QOpenGLTexture texture(picture);
        texture.bind(0);
        QOpenGLShaderProgram* p = v.use(8);
        ASSERT_NE(p, nullptr);
        p->setUniformValue("label_pos", QVector3D(0, 0, 0));
        // A size of 0.5 in device units is 50 pixels across and 37.5 down in a 200 by 150 frame.
        p->setUniformValue("label_size", QVector2D(0.5f, 0.5f));
        VBOHandler* quad = v.getVBOHandlers()->at(3);
        // The attribute location is needed again to undo the binding after the draw, so it is kept
        // until releasePositions.
        const int location = quad->bindPositions(p);
        EXPECT_GE(location, 0);
        v.gl()->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        quad->releasePositions(p, location);
        p->release();
        texture.release();
        // Destroyed inside the callback, where the context that owns the texture is current.
        texture.destroy();
    });
    // The quad spans x -0.25..0.25 and y 0..0.5 in device units: pixels 75..125 across, rows 37..75.
    EXPECT_TRUE(near(image.pixelColor(100, 56), fill, 3));
    EXPECT_TRUE(near(image.pixelColor(80, 40), fill, 3));
    // Row 90 is below the anchor at row 75. A quad centred on the anchor would reach down to about
    // row 94 and fail here.
    EXPECT_TRUE(near(image.pixelColor(100, 90), QColor(0, 0, 0), 3));
    EXPECT_TRUE(near(image.pixelColor(60, 56), QColor(0, 0, 0), 3));
    EXPECT_TRUE(near(image.pixelColor(140, 56), QColor(0, 0, 0), 3));
}

// One program to build and the code createShaderProgram must return: 0 for success, 1 for the
// vertex stage, 2 for the fragment stage, 3 for the geometry stage or the link. A null geometry
// body means that there is no such stage.
struct BuildCase {
    const char* name;
    const char* vertexBody;
    const char* fragmentBody;
    const char* geometryBody;
    int code;
};

TEST_F(GlWidgetTest, FailedProgramsReportTheStepAndLeaveTheSlotEmpty) {
    const bool modern = view->modern();
    // The line break is needed, because a #version directive takes up its whole line and the body
    // is appended directly.
    const QString header = modern ? "#version 330 core\n" : "#version 120\n";
    const char* goodVertex =
        modern ? "in vec3 a_position; void main() { gl_Position = vec4(a_position, 1.0); }"
               : "attribute vec3 a_position; void main() { gl_Position = vec4(a_position, 1.0); }";
    const char* goodFragment =
        modern ? "out vec4 c; void main() { c = vec4(1.0); }" : "void main() { gl_FragColor = vec4(1.0); }";
    const char* goodGeometry =
        "layout(lines) in; layout(line_strip, max_vertices = 2) out;"
        "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); gl_Position = gl_in[1].gl_Position;"
        " EmitVertex(); EndPrimitive(); }";
    // The link case compiles in both stages but has no vertex main, so the failure shows only when
    // the program is linked.
    std::vector<BuildCase> cases = {
        {"builds", goodVertex, goodFragment, nullptr, 0},
        {"vertex stage", "void main() { gl_Position = nonsense; }", goodFragment, nullptr, 1},
        {"fragment stage", goodVertex, "void main() { undefinedCall(); }", nullptr, 2},
        {"link", "void other() {}", goodFragment, nullptr, 3},
    };
    // Geometry shaders written for version 330 need the modern context. A broken one shares code 3
    // with a failed link.
    if (modern) {
        cases.push_back({"with geometry", goodVertex, goodFragment, goodGeometry, 0});
        cases.push_back({"geometry stage", goodVertex, goodFragment, "void main() { EmitVertex(1); }", 3});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QOpenGLShaderProgram* slot = nullptr;
        QString log;
        const int code = createShaderProgram(slot, header + c.vertexBody, header + c.fragmentBody,
                                             c.geometryBody ? header + c.geometryBody : QString(), &log);
        EXPECT_EQ(code, c.code);
        if (code == 0) {
            ASSERT_NE(slot, nullptr);
            // A successful build leaves the new program bound and hands it to the caller, who has
            // to release and delete it.
            EXPECT_EQ(currentProgram(), int(slot->programId()));
            slot->release();
            delete slot;
        } else {
            // After a failure the pointer stays null, which is what lets useShader treat the slot
            // as empty, and the log carries the reason.
            EXPECT_EQ(slot, nullptr);
            EXPECT_FALSE(log.isEmpty());
        }
    }
}

TEST_F(GlWidgetTest, MissingShaderSourceReadsEmptyAndFailsToBuild) {
    EXPECT_TRUE(readShaderSource(":/Shaders/Shaders/VN_v3.glsl").startsWith("#version 330"));
    EXPECT_TRUE(readShaderSource(":/Shaders/Shaders/vShaderVN.glsl").startsWith("#version 120"));
    // A resource that cannot be found reads as an empty string. Building from that stops at the
    // vertex stage with code 1, so a missing file ends as an ordinary build failure.
    EXPECT_TRUE(readShaderSource(":/Shaders/Shaders/none.glsl").isEmpty());
    QOpenGLShaderProgram* slot = nullptr;
    EXPECT_EQ(createShaderProgram(slot, QString(), QString(), QString()), 1);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(GlWidgetTest, DestroyingOneViewLeavesAnotherDrawing) {
    // Held by a pointer, so the second view can be destroyed at a chosen moment while the first
    // one lives on.
    auto other = std::make_unique<TestView>();
    other->resize(120, 90);
    other->show();
    QElapsedTimer timer;
    timer.start();
    // The widget becomes valid only after its context is initialised, which happens while events
    // are processed. The time limit of 20 seconds keeps a failing setup from hanging the test.
    while (!other->isValid() && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(other->isValid());
    // Makes the first view's context current before the other is destroyed. The destructor then
    // has to release its objects in its own context; deleting in the current one could hit the
    // first view's programs and buffers, which may carry the same numbers.
    view->makeCurrent();
    other.reset();
    const QImage image = frame([](TestView& v) {
        v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        v.drawBackgroundGradient(kUpper, kLower);
    });
    // The gradient needs the first view's program and buffers, so the right colour at the top
    // shows that they survived.
    EXPECT_TRUE(near(image.pixelColor(image.width() / 2, 0), kUpper, 3));
}

}  // namespace
