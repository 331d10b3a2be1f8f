// Plane3D on a real context (Xvfb + Mesa) with the view's programs: its corner, index and grid buffers
// read back, the grid's line counts and its limits, the pixels of its opaque and translucent surface, of
// its outline and grid, and that a translucent plane leaves the next frame's depth test working.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLShaderProgram>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Plane3D.h"
#include "gl_test_view.h"

namespace {

using namespace gltest;
using meshkernel::point;

enum Slot { VN = 0, Lines = 5 };

const QColor kGrey(51, 51, 51);
const QColor kWhite(255, 255, 255);

bool logged(const std::string& text) {
    return std::any_of(logLines().begin(), logLines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class Plane3DTest : public GlWidgetTest {
protected:
    // In the xy plane, half size s. The corners turn clockwise about u x v (+z here), so the viewer on +z
    // sees the quad's back, for which the surface programs turn the normal round: a normal of -z lights
    // that side fully.
    std::unique_ptr<Plane3D> plane(float s, float alpha = 1.0f, Plane3D::RGB colour = {1, 0, 0},
                                   const point& centre = point(0, 0, 0)) {
        return std::make_unique<Plane3D>(centre, point(0, 0, -1), point(1, 0, 0), point(0, 1, 0), s, alpha,
                                         "p", colour, view.get());
    }
};

// ---- buffers

TEST_F(Plane3DTest, CornersIndicesNormalsAndTextureCoordinates) {
    auto p = plane(10);
    const std::vector<float> records = bufferContents<float>(p->vertexBuffer);
    ASSERT_EQ(records.size(), 32u);
    const point corners[4] = {point(-10, -10, 0), point(-10, 10, 0), point(10, 10, 0), point(10, -10, 0)};
    const float texcoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float* r = records.data() + 8 * i;
        EXPECT_EQ(point(r[0], r[1], r[2]), corners[i]);
        EXPECT_EQ(point(r[3], r[4], r[5]), point(0, 0, -1));
        EXPECT_EQ(r[6], texcoords[i][0]);
        EXPECT_EQ(r[7], texcoords[i][1]);
    }
    EXPECT_EQ(bufferContents<std::uint32_t>(p->indexBuffer), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_FALSE(p->hasTexture());
    EXPECT_FALSE(p->isGridShown());
    EXPECT_EQ(p->getGridVertexCount(), 0);
}

TEST_F(Plane3DTest, GridLinesOutToHalfTheExtentInSteps) {
    const struct {
        float step;
        int count;
        std::vector<float> offsets;
    } cases[] = {{5, 28, {0, 5, 10}}, {6, 20, {0, 6}}, {20, 12, {0}}, {25, 12, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        auto p = plane(10);
        EXPECT_TRUE(p->setGrid(true, c.step));
        EXPECT_EQ(p->getGridVertexCount(), c.count);
        const std::vector<float> grid = bufferContents<float>(p->gridBuffer);
        ASSERT_EQ(grid.size(), std::size_t(c.count) * 3);
        // The centre lines along v and along u.
        EXPECT_EQ(std::vector<float>(grid.begin(), grid.begin() + 12),
                  (std::vector<float>{0, 10, 0, 0, -10, 0, 10, 0, 0, -10, 0, 0}));
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            const float q = c.offsets[i];
            const float* g = grid.data() + 12 + 24 * i;
            const std::vector<float> want = {q,  10, 0, q,   -10, 0, -q, 10, 0, -q,  -10, 0,
                                             10, q,  0, -10, q,   0, 10, -q, 0, -10, -q,  0};
            EXPECT_EQ(std::vector<float>(g, g + 24), want) << "offset " << q;
        }
    }
}

TEST_F(Plane3DTest, GridStepsThatAreRefusedOrCapped) {
    auto p = plane(10);
    ASSERT_TRUE(p->setGrid(true, 5));
    const std::vector<float> before = bufferContents<float>(p->gridBuffer);
    for (float step :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(step);
        logLines().clear();
        EXPECT_FALSE(p->setGrid(false, step));
        EXPECT_TRUE(logged("refused"));
        EXPECT_TRUE(p->isGridShown());
        EXPECT_EQ(p->getGridStep(), 5.0f);
        EXPECT_EQ(p->getGridVertexCount(), 28);
        EXPECT_EQ(bufferContents<float>(p->gridBuffer), before);
    }

    // Hiding keeps the points.
    EXPECT_TRUE(p->setGrid(false, 6));
    EXPECT_FALSE(p->isGridShown());
    EXPECT_EQ(p->getGridStep(), 6.0f);
    EXPECT_EQ(p->getGridVertexCount(), 28);
    EXPECT_EQ(bufferContents<float>(p->gridBuffer), before);

    // A tiny step: 500 offsets, 1,000 lines each way besides the centre line.
    logLines().clear();
    EXPECT_TRUE(p->setGrid(true, 1e-9f));
    EXPECT_EQ(p->getGridVertexCount(), 4 + 8 * 500);
    EXPECT_TRUE(logged("too many lines"));
}

// ---- pixels

TEST_F(Plane3DTest, OpaqueSurfaceInItsColour) {
    auto p = plane(0.3f, 1.0f, {0, 0.6f, 0}, point(0.2f, 0, 0));
    EXPECT_TRUE(p->isOpaque());
    const QImage image =
        drawOrtho(VN, kGrey, true, [&](QOpenGLShaderProgram* prog) { p->draw(prog, true, false, false); });
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.2f, 0)), QColor(0, 153, 0), 3));
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.45f, 0.25f)), QColor(0, 153, 0), 3));
    EXPECT_TRUE(near(image.pixelColor(pixelOf(-0.2f, 0)), kGrey, 2));

    p->setVisible(false);
    const QImage hidden =
        drawOrtho(VN, kGrey, true, [&](QOpenGLShaderProgram* prog) { p->draw(prog, true, false, false); });
    EXPECT_TRUE(near(hidden.pixelColor(pixelOf(0.2f, 0)), kGrey, 2));
}

TEST_F(Plane3DTest, TranslucentPlaneBlendsAndTheNextFrameStillDepthTests) {
    auto glass = plane(0.4f, 0.5f, {1, 0, 0});
    EXPECT_FALSE(glass->isOpaque());
    EXPECT_FALSE(plane(0.4f, 0.999f)->isOpaque());
    GLboolean depthWrites = GL_FALSE;
    bool blendAfter = true, cullAfter = true;
    const QImage image = drawOrtho(VN, kGrey, true, [&](QOpenGLShaderProgram* p) {
        glass->draw(p, true, false, false);
        view->gl()->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        blendAfter = view->gl()->glIsEnabled(GL_BLEND);
        cullAfter = view->gl()->glIsEnabled(GL_CULL_FACE);
    });
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
    // Only the side facing the viewer reaches the frame, blended once.
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), mix(kGrey, QColor(255, 0, 0), 0.5), 3)) << "blended";
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.6f, 0)), kGrey, 2)) << "beside it";
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(blendAfter);
    EXPECT_FALSE(cullAfter);

    // The next frame: a near green plane drawn first hides a far blue one drawn after it.
    auto nearPlane = plane(0.3f, 1.0f, {0, 1, 0}, point(0, 0, 0.5f));
    auto farPlane = plane(0.3f, 1.0f, {0, 0, 1}, point(0, 0, -0.5f));
    const QImage next = drawOrtho(VN, kGrey, true, [&](QOpenGLShaderProgram* p) {
        nearPlane->draw(p, true, false, false);
        farPlane->draw(p, true, false, false);
    });
    EXPECT_TRUE(near(next.pixelColor(pixelOf(0, 0)), QColor(0, 255, 0), 3));
}

TEST_F(Plane3DTest, OutlineAndGridInTheLineColour) {
    // Centre lines and edges on pixel centres: a line exactly between two rows may light neither.
    auto p = plane(0.5f, 1.0f, {1, 0, 0}, point(0.005f, 0.005f, 0));
    p->setGridColor(QColor(0, 0, 255));
    float widthAfter = 0;
    const QImage outline = drawOrtho(Lines, kWhite, false, [&](QOpenGLShaderProgram* prog) {
        p->draw(prog, false, false, false);
        view->gl()->glGetFloatv(GL_LINE_WIDTH, &widthAfter);
    });
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
    EXPECT_EQ(widthAfter, 1.0f);
    auto blueNear = [](const QImage& image, QPoint at) {
        int best = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                best = std::max(best, c.blue() - c.red());
            }
        return best > 150;
    };
    EXPECT_TRUE(blueNear(outline, pixelOf(0.505f, 0))) << "right edge";
    EXPECT_TRUE(blueNear(outline, pixelOf(0, -0.495f))) << "bottom edge";
    EXPECT_TRUE(near(outline.pixelColor(pixelOf(0.25f, 0.25f)), kWhite, 2)) << "inside";
    EXPECT_TRUE(near(outline.pixelColor(pixelOf(0, 0)), kWhite, 2)) << "no centre lines without grid";

    // With the grid: the centre lines, nothing between them. The other grid lines are 0.1 pixels wide,
    // thinner than Mesa draws at all; their end points are checked in the buffer tests.
    ASSERT_TRUE(p->setGrid(true, 0.25f));
    const QImage grid = drawOrtho(Lines, kWhite, false, [&](QOpenGLShaderProgram* prog) {
        p->draw(prog, false, false, true);
        view->gl()->glGetFloatv(GL_LINE_WIDTH, &widthAfter);
    });
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
    EXPECT_EQ(widthAfter, 1.0f);
    EXPECT_TRUE(blueNear(grid, pixelOf(0.1f, 0.005f))) << "centre line along u";
    EXPECT_TRUE(blueNear(grid, pixelOf(0.005f, 0.1f))) << "centre line along v";
    EXPECT_TRUE(near(grid.pixelColor(pixelOf(0.12f, 0.12f)), kWhite, 2)) << "between lines";
}

// ---- life

TEST_F(Plane3DTest, DeletedWhileHeldSaysHowManyHoldersItHad) {
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { messages << m; });
    auto* held = new Plane3D(point(0, 0, 0), point(0, 0, 1), point(1, 0, 0), point(0, 1, 0), 1, 1, "cut",
                             {1, 1, 1}, view.get());
    held->retain();
    held->retain();
    delete held;
    auto* released = new Plane3D(point(0, 0, 0), point(0, 0, 1), point(1, 0, 0), point(0, 1, 0), 1, 1, "free",
                                 {1, 1, 1}, view.get());
    released->retain();
    released->release();
    released->release();
    qInstallMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("ERROR: Plane")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("cut")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("still have 3 references")) << messages[0].toStdString();
}

TEST_F(Plane3DTest, ColourAccessorsLeaveTheBuffersAlone) {
    auto p = plane(1.0f);
    const std::vector<float> before = bufferContents<float>(p->vertexBuffer);
    p->setColor(QColor(255, 128, 0));
    EXPECT_EQ(p->getColor(), QColor(255, 128, 0, 255));
    p->setName("renamed");
    EXPECT_EQ(p->getName(), "renamed");
    EXPECT_EQ(bufferContents<float>(p->vertexBuffer), before);
    EXPECT_TRUE(p->persistent);
    EXPECT_FALSE(p->stored);
}

}  // namespace
