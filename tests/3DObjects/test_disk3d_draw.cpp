// Disk3D on a real context (Xvfb + Mesa) with the view's own programs: what lands in its buffers for
// each normal and segment count, and the pixels of its translucent surface and its rim in grabbed
// frames; also that its buffers live in the view's context whatever is current.
#include <gtest/gtest.h>

#include <QImage>
#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Disk3D.h"
#include "gl_test_view.h"

namespace {

using namespace gltest;
using meshkernel::point;

enum Slot { VN = 0, Lines = 5 };

const QColor kGrey(51, 51, 51);
const QColor kWhite(255, 255, 255);

// The frame is 200 x 150 pixels over x -1..1 and y -0.75..0.75: 100 pixels per model unit.
QPoint pixelOf(float x, float y) {
    return QPoint(int(100 + x * 100), int(75 - y * 100));
}

struct Buffers {
    std::vector<point> positions, normals;
    std::vector<std::uint32_t> indices;
};

// The size of a buffer's data; it can only be asked while the buffer is bound.
int sizeOf(QOpenGLBuffer& buffer) {
    buffer.bind();
    const int size = buffer.size();
    buffer.release();
    return size;
}

// What the GPU got, read back from the disc's own buffers.
Buffers readBack(Disk3D& disk) {
    Buffers b;
    std::vector<float> records(std::size_t(std::max(0, sizeOf(disk.vertexBuffer))) / sizeof(float));
    disk.vertexBuffer.bind();
    EXPECT_TRUE(disk.vertexBuffer.read(0, records.data(), int(records.size() * sizeof(float))));
    disk.vertexBuffer.release();
    for (std::size_t i = 0; i + 6 <= records.size(); i += 6) {
        b.positions.emplace_back(records[i], records[i + 1], records[i + 2]);
        b.normals.emplace_back(records[i + 3], records[i + 4], records[i + 5]);
    }
    b.indices.resize(std::size_t(std::max(0, sizeOf(disk.indexBuffer))) / sizeof(std::uint32_t));
    disk.indexBuffer.bind();
    EXPECT_TRUE(disk.indexBuffer.read(0, b.indices.data(), int(b.indices.size() * sizeof(std::uint32_t))));
    disk.indexBuffer.release();
    return b;
}

class Disk3DTest : public GlWidgetTest {
protected:
    std::unique_ptr<Disk3D> disk(const point& centre, const point& normal, float radius, float alpha = 1.0f,
                                 int segments = 100, Disk3D::RGB colour = {1, 0, 0}) {
        return std::make_unique<Disk3D>(centre, normal, radius, colour, "d", alpha, segments, view.get());
    }

    // One frame cleared to `background`, then `draw` with the program of `slot` bound under the
    // orthographic view turned by `rotation`, which is also the model and the normal matrix, as the scene
    // sets them.
    QImage drawWith(int slot, const QColor& background, std::function<void(QOpenGLShaderProgram*)> draw,
                    const QMatrix4x4& rotation = QMatrix4x4()) {
        return frame([&](TestView& v) {
            v.gl()->glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
            v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            v.gl()->glEnable(GL_DEPTH_TEST);
            v.gl()->glDepthFunc(GL_LEQUAL);
            QOpenGLShaderProgram* p = v.useShader(slot, orthoView() * rotation, true, rotation,
                                                  rotation.normalMatrix(), false, {}, {}, 1.0f);
            ASSERT_NE(p, nullptr);
            draw(p);
            v.releaseShader(slot);
        });
    }

    // The darkest pixel of the rectangle: where a black line crosses it.
    static int darkest(const QImage& image, const QRect& area) {
        int least = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                least = std::min(least, image.pixelColor(x, y).lightness());
        return least;
    }
};

// ---- geometry

TEST_F(Disk3DTest, HundredSegmentsMakeACentreARimOfAHundredAndAFan) {
    const point c(0.1f, 0.2f, 0.3f);
    auto d = disk(c, point(0, 0, 1), 0.5f);
    const Buffers b = readBack(*d);
    ASSERT_EQ(b.positions.size(), 101u);
    EXPECT_EQ(d->getIndexCount(), 300);
    ASSERT_EQ(b.indices.size(), 300u);
    EXPECT_EQ(b.positions[0], c);
    for (std::size_t i = 1; i <= 100; ++i) {
        EXPECT_NEAR(meshkernel::dist(b.positions[i], c), 0.5f, 1e-6f) << i;
        EXPECT_FLOAT_EQ(b.positions[i][2], 0.3f) << i;
    }
    for (std::uint32_t t = 0; t < 100; ++t) {
        EXPECT_EQ(b.indices[3 * t], 0u);
        EXPECT_EQ(b.indices[3 * t + 1], t + 1);
        EXPECT_EQ(b.indices[3 * t + 2], t == 99 ? 1u : t + 2);
    }
}

TEST_F(Disk3DTest, TrianglesAndNormalsFaceTheDirectionOfTheNormal) {
    const float tiny = 1e-4f;
    const struct {
        const char* name;
        point normal;
        point facing;
        bool warned = false;
    } cases[] = {
        {"+z", point(0, 0, 1), point(0, 0, 1)},
        // No rotation for a normal along z: the disc keeps facing +z.
        {"-z", point(0, 0, -1), point(0, 0, 1)},
        {"+x", point(1, 0, 0), point(1, 0, 0)},
        {"not of unit length", point(0, -2, 0), point(0, -1, 0)},
        {"oblique", point(1, 1, 1), meshkernel::normalized(point(1, 1, 1))},
        // A z a hair above 1 would give acos a value outside its domain.
        {"z above 1", point(0, 0, 1.0000001f), point(0, 0, 1)},
        // Taken literally, acos(1.0000001) is not a number and so would be every vertex. The angle is in
        // single precision: a tilt of 1e-4 rounds to none.
        {"z above 1, tilted", point(tiny, 0, 1.0000001f), point(0, 0, 1)},
        {"no direction", point(0, 0, 0), point(0, 0, 1), true},
        {"not a number", point(std::nanf(""), 0, 1), point(0, 0, 1), true},
    };
    const point c(0.25f, -0.5f, 2.0f);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        logLines().clear();
        auto d = disk(c, k.normal, 2.0f);
        const bool warned = std::any_of(logLines().begin(), logLines().end(), [](const std::string& line) {
            return line.find("has no direction") != std::string::npos;
        });
        EXPECT_EQ(warned, k.warned);
        const Buffers b = readBack(*d);
        ASSERT_EQ(b.positions.size(), 101u);
        for (std::size_t i = 0; i < b.positions.size(); ++i) {
            ASSERT_TRUE(std::isfinite(b.positions[i][0] + b.positions[i][1] + b.positions[i][2])) << i;
            EXPECT_NEAR(meshkernel::dot(b.positions[i] - c, k.facing), 0.0f, 1e-5f) << "in the plane " << i;
            EXPECT_NEAR(meshkernel::dist(b.positions[i], c), i == 0 ? 0.0f : 2.0f, 1e-5f) << i;
            EXPECT_NEAR(meshkernel::dot(b.normals[i], k.facing), 1.0f, 1e-5f) << i;
        }
        for (std::size_t t = 0; t + 2 < b.indices.size(); t += 3) {
            const point &p0 = b.positions[b.indices[t]], &p1 = b.positions[b.indices[t + 1]],
                        &p2 = b.positions[b.indices[t + 2]];
            const point winding = meshkernel::normalized(meshkernel::cross(p1 - p0, p2 - p0));
            EXPECT_NEAR(meshkernel::dot(winding, k.facing), 1.0f, 1e-4f) << "triangle " << t / 3;
        }
    }
}

TEST_F(Disk3DTest, SegmentCountsBelowThreeGiveThree) {
    const struct {
        int segments, vertices, indices;
    } cases[] = {{100, 101, 300}, {3, 4, 9}, {2, 4, 9}, {0, 4, 9}, {-5, 4, 9}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.segments);
        auto d = disk(point(0, 0, 0), point(0, 0, 1), 1.0f, 1.0f, k.segments);
        EXPECT_EQ(d->getSegments(), k.segments);
        EXPECT_EQ(sizeOf(d->vertexBuffer), k.vertices * 24);
        EXPECT_EQ(d->getIndexCount(), k.indices);
        EXPECT_EQ(sizeOf(d->indexBuffer), k.indices * 4);
    }
}

TEST_F(Disk3DTest, NewGeometryReplacesTheBufferContents) {
    auto d = disk(point(0, 0, 0), point(0, 0, 1), 1.0f);
    d->setGeometry(point(3, 0, 0), point(0, 1, 0), 0.5f);
    const Buffers b = readBack(*d);
    ASSERT_EQ(b.positions.size(), 101u);
    EXPECT_EQ(b.positions[0], point(3, 0, 0));
    for (std::size_t i = 1; i < b.positions.size(); ++i) {
        EXPECT_NEAR(meshkernel::dist(b.positions[i], point(3, 0, 0)), 0.5f, 1e-6f);
        EXPECT_NEAR(b.positions[i][1], 0.0f, 1e-6f);
        EXPECT_NEAR(b.normals[i][1], 1.0f, 1e-6f);
    }
}

// ---- pixels

TEST_F(Disk3DTest, TranslucentDiscBlendsItsFillOverTheBackground) {
    auto d = disk(point(0.2f, 0.1f, 0), point(0, 0, 1), 0.4f, 0.4f);
    bool blendAfter = true;
    const QImage image = drawWith(VN, kGrey, [&](QOpenGLShaderProgram* p) {
        d->draw(p, true, false);
        blendAfter = view->gl()->glIsEnabled(GL_BLEND);
    });
    const QColor blended = mix(kGrey, QColor(255, 0, 0), 0.4);
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.2f, 0.1f)), blended, 3)) << "centre";
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.2f + 0.35f, 0.1f)), blended, 3)) << "inside the rim";
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.2f, 0.1f - 0.45f)), kGrey, 2)) << "outside the rim";
    EXPECT_TRUE(near(image.pixelColor(pixelOf(-0.6f, 0)), kGrey, 2)) << "far away";
    EXPECT_FALSE(blendAfter);

    // Opaque: the fill colour itself.
    auto opaque = disk(point(0, 0, 0), point(0, 0, 1), 0.4f, 1.0f, 100, {0, 0.6f, 0});
    const QImage solid = drawWith(VN, kGrey, [&](QOpenGLShaderProgram* p) { opaque->draw(p, true, false); });
    EXPECT_TRUE(near(solid.pixelColor(pixelOf(0, 0)), QColor(0, 153, 0), 3));
}

TEST_F(Disk3DTest, BothSidesShowTheFillColour) {
    // Seen from -z, with the program's back colour left at something else by an earlier draw.
    QMatrix4x4 fromBelow;
    fromBelow.rotate(180, 0, 1, 0);
    const struct {
        const char* name;
        float alpha;
        QColor want;
    } cases[] = {{"opaque", 1.0f, QColor(0, 0, 255)},
                 {"translucent", 0.5f, mix(kGrey, QColor(0, 0, 255), 0.5)}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto d = disk(point(0, 0, 0), point(0, 0, -1), 0.4f, k.alpha, 100, {0, 0, 1});
        const QImage image = drawWith(
            VN, kGrey,
            [&](QOpenGLShaderProgram* p) {
                p->setUniformValue("backColor", QVector3D(0, 1, 0));
                d->draw(p, true, false);
            },
            fromBelow);
        EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), k.want, 3));
    }
}

// Outlines are given radii that put the rim where the rows and columns through the centre cross it on
// pixel centres: a core context draws them 1 pixel wide.

TEST_F(Disk3DTest, OutlineIsABlackRimAroundAnEmptyMiddle) {
    auto d = disk(point(0, 0, 0), point(0, 0, 1), 0.505f);
    float widthAfter = 0;
    const QImage image = drawWith(Lines, kWhite, [&](QOpenGLShaderProgram* p) {
        d->draw(p, false, false);
        view->gl()->glGetFloatv(GL_LINE_WIDTH, &widthAfter);
    });
    // The rim crosses the middle row 50.5 pixels either side of the centre, and the middle column likewise.
    const QPoint c = pixelOf(0, 0);
    EXPECT_LT(darkest(image, QRect(c.x() + 47, c.y(), 7, 1)), 100) << "right";
    EXPECT_LT(darkest(image, QRect(c.x() - 53, c.y(), 7, 1)), 100) << "left";
    EXPECT_LT(darkest(image, QRect(c.x(), c.y() - 53, 1, 7)), 100) << "top";
    for (QPoint p : {c, c + QPoint(40, 0), c + QPoint(60, 0), c + QPoint(0, -40), c + QPoint(30, 30)})
        EXPECT_TRUE(near(image.pixelColor(p), kWhite, 2)) << p.x() << "," << p.y();
    EXPECT_EQ(widthAfter, 1.0f);

    // The see-through pass draws thin, and sets the width back too.
    drawWith(Lines, kWhite, [&](QOpenGLShaderProgram* p) {
        d->draw(p, false, true);
        view->gl()->glGetFloatv(GL_LINE_WIDTH, &widthAfter);
    });
    EXPECT_EQ(widthAfter, 1.0f);
}

TEST_F(Disk3DTest, NewColourPaintsTheOutlineToo) {
    auto d = disk(point(0, 0, 0), point(0, 0, 1), 0.505f);
    d->setColor({0, 0, 1});
    const QImage image =
        drawWith(Lines, QColor(0, 0, 0), [&](QOpenGLShaderProgram* p) { d->draw(p, false, false); });
    const QPoint c = pixelOf(0, 0);
    int blue = 0, other = 0;
    for (int x = c.x() + 47; x <= c.x() + 53; ++x) {
        const QColor got = image.pixelColor(x, c.y());
        blue = std::max(blue, got.blue());
        other = std::max({other, got.red(), got.green()});
    }
    EXPECT_GT(blue, 150);
    EXPECT_LT(other, 10);
}

TEST_F(Disk3DTest, OutlineFollowsTheRimTheGeneratorMade) {
    // Two segments become three: the outline is the whole triangle, not one edge of it.
    auto d = disk(point(0, 0, 0), point(0, 0, 1), 0.51f, 1.0f, 2);
    const QImage image = drawWith(Lines, kWhite, [&](QOpenGLShaderProgram* p) { d->draw(p, false, false); });
    // Rim vertices at 0, 120 and 240 degrees; the middles of the edges lie at half the radius opposite them.
    for (double degrees : {60.0, 180.0, 300.0}) {
        const double a = degrees * M_PI / 180;
        const QPoint m = pixelOf(float(0.255 * std::cos(a)), float(0.255 * std::sin(a)));
        EXPECT_LT(darkest(image, QRect(m - QPoint(2, 2), QSize(5, 5))), 100)
            << "edge opposite " << degrees + 180;
    }
}

TEST_F(Disk3DTest, DiscsThatDrawNothing) {
    auto hidden = disk(point(0, 0, 0), point(0, 0, 1), 0.5f);
    hidden->setVisible(false);
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled);
        const QImage image = drawWith(filled ? VN : Lines, kWhite,
                                      [&](QOpenGLShaderProgram* p) { hidden->draw(p, filled, false); });
        EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), kWhite, 2));
        EXPECT_TRUE(near(image.pixelColor(pixelOf(0.5f, 0)), kWhite, 2));
    }

    // Built with no context anywhere: the disc has no buffers and draws nothing, until it is set again
    // with one.
    view->doneCurrent();
    Disk3D orphan(point(0, 0, 0), point(0, 0, 1), 0.5f, {1, 0, 0}, "orphan", 1.0f, 100, nullptr);
    view->makeCurrent();
    EXPECT_FALSE(orphan.vertexBuffer.isCreated());
    EXPECT_EQ(orphan.getIndexCount(), 0);
    QImage image = drawWith(VN, kWhite, [&](QOpenGLShaderProgram* p) { orphan.draw(p, true, false); });
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), kWhite, 2));
    orphan.setGeometry(point(0, 0, 0), point(0, 0, 1), 0.5f);
    EXPECT_EQ(orphan.getIndexCount(), 300);
    image = drawWith(VN, kWhite, [&](QOpenGLShaderProgram* p) { orphan.draw(p, true, false); });
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), QColor(255, 0, 0), 3));
}

TEST_F(Disk3DTest, BuffersLiveInTheViewsContextWhateverIsCurrent) {
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext other;
    other.setFormat(QSurfaceFormat::defaultFormat());
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));

    auto d = disk(point(0, 0, 0), point(0, 0, 1), 0.3f);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    d->setGeometry(point(0.5f, 0, 0), point(0, 0, 1), 0.2f);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);

    view->makeCurrent();
    const QImage image = drawWith(VN, kGrey, [&](QOpenGLShaderProgram* p) { d->draw(p, true, false); });
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0.5f, 0)), QColor(255, 0, 0), 3));
    EXPECT_TRUE(near(image.pixelColor(pixelOf(0, 0)), kGrey, 2));
    const GLuint vertices = d->vertexBuffer.bufferId(), indices = d->indexBuffer.bufferId();
    EXPECT_TRUE(view->gl()->glIsBuffer(vertices));
    EXPECT_TRUE(view->gl()->glIsBuffer(indices));

    ASSERT_TRUE(other.makeCurrent(&surface));
    d.reset();
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    other.doneCurrent();
    view->makeCurrent();
    EXPECT_FALSE(view->gl()->glIsBuffer(vertices));
    EXPECT_FALSE(view->gl()->glIsBuffer(indices));
}

}  // namespace
