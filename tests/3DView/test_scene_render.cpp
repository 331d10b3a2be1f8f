// Frames of the 3-D view on a real context (Xvfb + Mesa): a CustomGraphicsView with its glWidget viewport
// and scene, meshes read from STL files, and the pixels the draw loop leaves: mesh colours, the
// background, the selection colour, blending of translucent meshes in back-to-front order, a translucent
// disc with its rim. Also that the scene's operations create and free buffers in the view's context whatever
// context was current.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <algorithm>
#include <memory>
#include <string>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "MeshKernel/Mesh.h"
#include "gl_test_support.h"
#include "gl_test_view.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"
#include "temp_dir.h"

namespace {

using gltest::mix;
using gltest::near;
using meshkernel::Mesh;
using meshkernel::point;

const QColor kBackground(241, 241, 241);

// A square [x0, x1] x [y0, y1] at height z facing +z, two triangles.
Mesh square(float x0, float y0, float x1, float y1, float z) {
    Mesh m;
    m.vertices = {point(x0, y0, z), point(x1, y0, z), point(x1, y1, z), point(x0, y1, z)};
    m.faces = {{0, 1, 2}, {0, 2, 3}};
    return m;
}

class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<CustomGraphicsView>();
        // Large enough that the overlays (the view-button strip along the bottom, the warning panel at the
        // top right) leave the middle free.
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(waitUntilValid(viewport())) << "no OpenGL context";
        lookFromFront();
    }
    // Viewer on +z, the model origin at pixel (200, 150), 75 pixels per model unit.
    void lookFromFront() {
        scene()->setViewAngles(0, 0, 0);
        scene()->centerViewOn(point(0, 0, 0));
        scene()->scale = 0.5;
    }
    void TearDown() override { view.reset(); }

    CustomOpenGLScene* scene() { return static_cast<CustomOpenGLScene*>(view->scene()); }
    glWidget* viewport() { return static_cast<glWidget*>(view->viewport()); }

    // A mesh as the application gets it: written as binary STL and read back by the kernel's reader.
    Mesh* fromStl(const Mesh& mesh) {
        Mesh copy = mesh;
        const std::string path = files.file("mesh.stl");
        EXPECT_TRUE(copy.save(path.c_str()));
        auto* read = new Mesh;
        EXPECT_TRUE(Mesh::read_file(path.c_str(), read));
        return read;
    }
    Object3D* add(const QString& name, const Mesh& mesh, const QColor& colour, float alpha = 1.0f) {
        Object3D* o = scene()->addObject3DWithColor(fromStl(mesh), name, QString(), false, colour.redF(),
                                                    colour.greenF(), colour.blueF(), false);
        o->setAlpha(alpha);
        return o;
    }

    // Repaints the view through Qt's own path and reads what its viewport shows.
    QImage frame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return readFramebuffer(viewport());
    }

    TempDir files;
    std::unique_ptr<CustomGraphicsView> view;
};

TEST_F(SceneRenderTest, EmptySceneShowsTheBackground) {
    const QImage image = frame();
    ASSERT_EQ(image.size(), QSize(400, 300));
    for (QPoint p : {QPoint(200, 150), QPoint(40, 60), QPoint(330, 150), QPoint(200, 190)})
        EXPECT_TRUE(near(image.pixelColor(p), kBackground, 2)) << p.x() << "," << p.y();
}

TEST_F(SceneRenderTest, MeshReadFromStlIsDrawnInItsColour) {
    const QColor colour(51, 153, 102);
    add("square", square(-0.5f, -0.5f, 0.5f, 0.5f, 0), colour);
    const QImage image = frame();
    // The square covers pixels 162..237 across and 112..187 down.
    for (QPoint p : {QPoint(200, 150), QPoint(168, 118), QPoint(232, 182)})
        EXPECT_TRUE(near(image.pixelColor(p), colour, 4)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(150, 150), QPoint(250, 150), QPoint(200, 100), QPoint(200, 200)})
        EXPECT_TRUE(near(image.pixelColor(p), kBackground, 2)) << p.x() << "," << p.y();

    // Moving the camera moves the picture: panned right by a unit, the old middle is background.
    scene()->setShift(1, 0, 0);
    const QImage panned = frame();
    EXPECT_TRUE(near(panned.pixelColor(200, 150), kBackground, 2));
    EXPECT_TRUE(near(panned.pixelColor(275, 150), colour, 4));
}

TEST_F(SceneRenderTest, SelectedObjectShowsTheSelectionColour) {
    Object3D* object = add("square", square(-0.5f, -0.5f, 0.5f, 0.5f, 0), QColor(51, 153, 102));
    object->selected = true;
    const Preferences::RGB s = appPreferences()->getSelMeshColor();
    EXPECT_TRUE(near(frame().pixelColor(200, 150), QColor::fromRgbF(s[0], s[1], s[2]), 4));
}

TEST_F(SceneRenderTest, NearerOpaqueMeshHidesTheFartherOne) {
    const QColor red(200, 30, 30), blue(30, 30, 200);
    // The nearer one is added first: depth, not list order, decides.
    add("near", square(-0.5f, -0.5f, 0.5f, 0.5f, 1), blue);
    add("far", square(-0.8f, -0.8f, 0.8f, 0.8f, -1), red);
    const QImage image = frame();
    EXPECT_TRUE(near(image.pixelColor(200, 150), blue, 4));
    EXPECT_TRUE(near(image.pixelColor(250, 150), red, 4));
}

TEST_F(SceneRenderTest, TranslucentMeshesBlendBackToFront) {
    const QColor red(220, 40, 40), blue(40, 40, 220), green(40, 200, 40);
    // Listed nearest first, so the draw loop has to reorder them: blue nearest, red behind it, an opaque
    // green square at the back.
    add("blue", square(-0.5f, -0.5f, 0.5f, 0.5f, 2), blue, 0.5f);
    add("red", square(-0.8f, -0.8f, 0.8f, 0.8f, 1), red, 0.5f);
    add("green", square(-1.0f, -1.0f, 0.0f, 1.0f, -1), green);
    const QImage image = frame();
    const QColor overBackground = mix(mix(kBackground, red, 0.5), blue, 0.5);
    const QColor overGreen = mix(mix(green, red, 0.5), blue, 0.5);
    EXPECT_TRUE(near(image.pixelColor(220, 150), overBackground, 5)) << "both over the background";
    EXPECT_TRUE(near(image.pixelColor(180, 150), overGreen, 5)) << "both over the opaque square";
    EXPECT_TRUE(near(image.pixelColor(250, 150), mix(kBackground, red, 0.5), 5)) << "red alone";
}

// The nearest pixel to p, within a few pixels, whose colour is near the wanted one.
::testing::AssertionResult colourNear(const QImage& image, QPoint p, const QColor& want, int tolerance) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (near(image.pixelColor(p + QPoint(dx, dy)), want, tolerance))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no such pixel around " << p.x() << "," << p.y() << ": "
                                         << near(image.pixelColor(p), want, tolerance).message();
}

TEST_F(SceneRenderTest, MarkersAxesLabelsAndMarkerLabelsAreDrawn) {
    const QColor markerColour(230, 30, 30), axisColour(20, 20, 220), fill(250, 220, 0);
    scene()->addMarker3D(point(0.5f, 0.5f, 0), 0.1f, markerColour, "point", "P", QString(), 1.0f);
    scene()->addAxis3DFromPoints(point(-1, -0.5f, 0), point(1, -0.5f, 0), axisColour, 1, "axis");
    scene()->addLabel3D(point(-0.5f, 0.5f, 0), QString(), "tag", Qt::black, fill);
    const QImage image = frame();
    EXPECT_TRUE(colourNear(image, QPoint(237, 112), markerColour, 40)) << "the marker's sphere";
    EXPECT_TRUE(colourNear(image, QPoint(200, 187), axisColour, 4)) << "the axis";
    // The box stands on its anchor, centred across it.
    EXPECT_TRUE(colourNear(image, QPoint(162, 110), fill, 30)) << "the label box";
    EXPECT_TRUE(near(image.pixelColor(162, 118), kBackground, 2)) << "nothing below the anchor";
    QGraphicsLabel* item = nullptr;
    for (QGraphicsItem* i : scene()->items())
        if (auto* l = dynamic_cast<QGraphicsLabel*>(i)) item = l;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pos(), QPointF(237.5 + 5, 112.5 + 5));
    const QPoint inside = (item->pos() + QPointF(3, item->boundingRect().height() / 2)).toPoint();
    EXPECT_TRUE(near(image.pixelColor(inside), markerColour, 4)) << "the marker's 2-D label over the frame";
}

TEST_F(SceneRenderTest, DiscShowsItsTranslucentFillAndBlackRim) {
    const QColor fill(40, 40, 220);
    // Radius 0.54: the rim crosses the middle row at 200 +- 40.5, on pixel centres.
    scene()->addDisk3D(point(0, 0, 0), point(0, 0, 1), 0.54f, fill, "disc", 0.5f);
    const QImage image = frame();
    const QColor blended = mix(kBackground, fill, 0.5);
    for (QPoint p : {QPoint(200, 150), QPoint(225, 130), QPoint(175, 170)})
        EXPECT_TRUE(near(image.pixelColor(p), blended, 4)) << p.x() << "," << p.y();
    // The rim is the disc's edge: the fill, drawn last, covers only part of its pixels and leaves them
    // far darker than both the disc and the background.
    for (int x : {159, 240}) {
        int darkest = 255;
        for (int dx = -3; dx <= 3; ++dx)
            darkest = std::min(darkest, image.pixelColor(x + dx, 150).lightness());
        EXPECT_LT(darkest, 60) << "rim at " << x;
    }
    for (QPoint p : {QPoint(150, 150), QPoint(250, 150), QPoint(200, 100), QPoint(200, 200)})
        EXPECT_TRUE(near(image.pixelColor(p), kBackground, 2)) << p.x() << "," << p.y();
}

// The scene's add, remove and clear operations make the view's context current for the elements' buffers
// and give the caller's context back.
TEST_F(SceneRenderTest, SceneOperationsWorkInTheViewsContext) {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    other.setShareContext(QOpenGLContext::globalShareContext());
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));

    Object3D* object = add("square", square(-0.5f, -0.5f, 0.5f, 0.5f, 0), QColor(51, 153, 102));
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    EXPECT_EQ(object->glContext, viewport()->context()) << "buffers made in the view's context";
    EXPECT_GT(object->vertexCount, 0);

    scene()->removeObject3D(object, false);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    add("again", square(-0.5f, -0.5f, 0.5f, 0.5f, 0), QColor(51, 153, 102));
    scene()->clearAll();
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    other.doneCurrent();
    lookFromFront();  // clearing reset the camera

    // And with nothing current, nothing is left current.
    add("third", square(-0.5f, -0.5f, 0.5f, 0.5f, 0), QColor(51, 153, 102));
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_TRUE(near(frame().pixelColor(200, 150), QColor(51, 153, 102), 4));
}

}  // namespace
