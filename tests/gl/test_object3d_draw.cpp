// Object3D on a real context (Xvfb + Mesa) with the view's own programs: what lands in the buffers and
// pixels of grabbed frames for colours, selections, translucency, x-ray, clip and cross-section planes,
// points, border lines and textures; plus the OpenGL state after drawing and the context handling.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/glwidget.h"
#include "MeshKernel/fixtures.h"
#include "gl_test_view.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

using View = gltest::TestView;

// Looking down -z at x in -2..2 and y in -1.5..1.5 on a 200 x 150 view: one unit is 50 pixels.
QMatrix4x4 camera() {
    QMatrix4x4 m;
    // The near plane at -10 keeps heights on both sides of zero visible. A larger z is closer to
    // the viewer, which the depth tests below rely on.
    m.ortho(-2, 2, -1.5f, 1.5f, -10, 10);
    return m;
}

// Truncates to the column that contains the point: x = 0.5 gives 125 and x = -1.01 gives 49.
int pixelX(float x) {
    return int((x + 2.0f) * 50.0f);
}
// Image rows run downwards while y runs up, hence the subtraction: y = -0.5 gives row 100 and y =
// 0.5 gives row 50.
int pixelY(float y) {
    return int((1.5f - y) * 50.0f);
}

// No channel is zero, so blended and additive results differ visibly from the object's colour
// alone.
const QColor kBackground(26, 26, 77);

// The square -half..half at height z, facing +z (or -z when flipped); face 0 lies below the diagonal y = x.
Mesh square(float z = 0.0f, bool flipped = false, float half = 1.0f) {
    Mesh m = fixtures::makeGrid(1);
    // Stretches the grid's 0..1 coordinates to -half..half: with half = 1, 0 becomes -1 and 1
    // stays 1.
    for (point& v : m.vertices)
        v = point((v[0] * 2 - 1) * half, (v[1] * 2 - 1) * half, z);
    // Swapping two corners reverses the winding, and with it the side that counts as front. The
    // order of the faces is kept, so face 0 is still the one below the diagonal.
    if (flipped)
        for (Mesh::Face& f : m.faces)
            std::swap(f[1], f[2]);
    return m;
}

using gltest::near;
::testing::AssertionResult near(const QColor& got, const QColor& want) {
    return gltest::near(got, want, 3);
}

// Turns an object's float colour into the form a grabbed image returns, for example 0.2 into 51.
// The arguments must lie in 0..1, or QColor yields an invalid colour.
QColor byte(float r, float g, float b) {
    return QColor::fromRgbF(r, g, b);
}

class Object3DDrawTest : public gltest::GlWidgetTest {
protected:
    // The objects go before the base class tears down, because their destructors free buffers and
    // textures in the view's context.
    void TearDown() override {
        objects.clear();
        gltest::GlWidgetTest::TearDown();
    }

    bool core() const { return view->context()->format().profile() == QSurfaceFormat::CoreProfile; }

    // Objects are made, like the scene makes them, with the view.
    Object3D* make(Mesh m, float r = 0.8f, float g = 0.2f, float b = 0.2f, bool indexed = true) {
        // The vector holds pointers, so the Object3D returned here stays at its address when later
        // calls make the vector grow. It remains valid until objects is cleared.
        objects.push_back(
            std::make_unique<Object3D>(new Mesh(std::move(m)), "object", "", r, g, b, indexed, view.get()));
        return objects.back().get();
    }

    // A frame on the background colour with the depth test on.
    QImage scene(std::function<void(View&)> paint) {
        // The clear colour and the depth test are set anew in each frame, so no test depends on
        // what an earlier frame left behind.
        return frame([paint](View& v) {
            v.gl()->glClearColor(kBackground.redF(), kBackground.greenF(), kBackground.blueF(), 1);
            v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            v.gl()->glEnable(GL_DEPTH_TEST);
            paint(v);
        });
    }

    static QOpenGLShaderProgram* program(View& v, int slot) { return v.use(slot, camera(), true); }

    // The vertex format doubles as the program slot: 0 for plain records, 1 with vertex colours, 2
    // with a texture. Lines use slot 5 and are drawn by the tests directly. The ASSERT leaves only
    // this helper; the calling test goes on.
    static void draw(View& v, Object3D* o, int pass = 0) {
        QOpenGLShaderProgram* p = program(v, o->vertexFormat);
        ASSERT_NE(p, nullptr);
        o->draw(p, pass);
        v.releaseShader(o->vertexFormat);
    }

    QImage drawn(Object3D* o, int pass = 0) {
        return scene([=](View& v) { draw(v, o, pass); });
    }

    template <class T>
    std::vector<T> readBack(Object3D* o, QOpenGLBuffer& buffer, int count) {
        // Called outside a frame, so the view's context has to be made current first; it stays
        // current afterwards.
        view->makeCurrent();
        // A negative count is treated as zero, so a bad counter gives an empty vector instead of
        // an enormous allocation.
        std::vector<T> values(std::size_t(std::max(count, 0)));
        // A core profile binds index buffers only inside a vertex array object.
        if (o->vertexArray.isCreated()) o->vertexArray.bind();
        buffer.bind();
        buffer.read(0, values.data(), int(values.size() * sizeof(T)));
        buffer.release();
        if (o->vertexArray.isCreated()) o->vertexArray.release();
        return values;
    }

    std::vector<std::unique_ptr<Object3D>> objects;
};

// Works out to pixel (125, 100). With kAbove at (75, 50) the two points lie on opposite sides of
// the diagonal and of the line x = 0, so they tell apart both the faces and the halves of a cut.
const int kBelow[2] = {pixelX(0.5f), pixelY(-0.5f)};  // inside face 0 of the square
const int kAbove[2] = {pixelX(-0.5f), pixelY(0.5f)};  // inside face 1
QColor at(const QImage& image, const int (&p)[2]) {
    return image.pixelColor(p[0], p[1]);
}

TEST_F(Object3DDrawTest, OpaqueSquareShowsItsColourAndTheBackgroundAround) {
    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    // The first check looks for errors raised while the constructor filled the buffers, before any
    // drawing could add its own.
    EXPECT_EQ(view->gl()->glGetError(), GLenum(GL_NO_ERROR));
    // In indexed mode the two triangles share the four corners: four records, and two times three
    // indices.
    EXPECT_EQ(o->vertexCount, 4);
    EXPECT_EQ(o->faceIndexCount, 6);
    EXPECT_EQ(o->selectionIndexCount, 0);
    const QImage image = drawn(o);
    EXPECT_TRUE(near(at(image, kBelow), byte(0.2f, 0.6f, 0.4f)));
    EXPECT_TRUE(near(at(image, kAbove), byte(0.2f, 0.6f, 0.4f)));
    EXPECT_TRUE(near(image.pixelColor(10, 10), kBackground));
    EXPECT_TRUE(near(image.pixelColor(pixelX(1.5f), pixelY(0)), kBackground));

    o->setVisible(false);
    EXPECT_TRUE(near(at(drawn(o), kBelow), kBackground));
}

TEST_F(Object3DDrawTest, CoreProfileDrawsWithoutAVertexArrayOfTheCallers) {
    if (!core()) GTEST_SKIP() << "vertex array objects are a core-profile matter";
    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    // Starts at a value no binding can have, so the check below also fails if the frame was never
    // painted.
    GLint after = -1;
    const QImage image = scene([&](View& v) {
        QOpenGLShaderProgram* p = program(v, 0);
        // Removes whatever vertex array the view had bound. A core profile refuses to draw without
        // one, so the object must bind its own, and it has to leave none bound afterwards.
        v.gl()->glBindVertexArray(0);
        o->draw(p, 0);
        v.gl()->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &after);
        v.releaseShader(0);
    });
    EXPECT_TRUE(near(at(image, kBelow), byte(0.2f, 0.6f, 0.4f)));
    EXPECT_EQ(after, 0);
}

// Three flags meet here. A back face has a fixed colour of its own unless backSameAsFront is set,
// and a collision reddens front faces without touching the back in either setting.
TEST_F(Object3DDrawTest, BackFacesTakeTheBackColourAndCollisionTurnsOnlyTheFrontRed) {
    Object3D* back = make(square(0, true), 0.2f, 0.6f, 0.4f);
    const QColor defaultBack(0, 141, 211);
    EXPECT_TRUE(near(at(drawn(back), kBelow), defaultBack));
    back->inCollision = true;
    EXPECT_TRUE(near(at(drawn(back), kBelow), defaultBack));
    // The back follows the object's own colour, not the collision red.
    back->backSameAsFront = true;
    EXPECT_TRUE(near(at(drawn(back), kBelow), byte(0.2f, 0.6f, 0.4f)));

    Object3D* front = make(square(), 0.2f, 0.6f, 0.4f);
    front->inCollision = true;
    EXPECT_TRUE(near(at(drawn(front), kBelow), QColor(255, 0, 0)));
    // The red is chosen while drawing; the stored colour is untouched and returns when the
    // collision ends.
    EXPECT_FLOAT_EQ(front->color[1], 0.6f);
}

// Selecting the whole object recolours it, while selected faces are drawn as an overlay from an
// index list of their own. Only refreshSelection() brings that list up to date with the mesh's
// bits.
TEST_F(Object3DDrawTest, SelectionColoursTheObjectOrItsSelectedFaces) {
    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    o->selected = true;
    EXPECT_TRUE(near(at(drawn(o), kAbove), QColor(255, 170, 0)));
    o->selected = false;

    // One bit per face, so the list is as long as the face list.
    o->mesh->face_selection = meshkernel::BitList(2);
    o->mesh->face_selection.set(0);
    o->refreshSelection(false, false);
    EXPECT_EQ(o->faceIndexCount, 6);  // the indexed mode keeps selected faces in the main list
    EXPECT_EQ(o->selectionIndexCount, 3);
    const QImage image = drawn(o);
    EXPECT_TRUE(near(at(image, kBelow), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(image, kAbove), byte(0.2f, 0.6f, 0.4f)));

    // Pass 2 of a translucent object draws no overlay.
    o->setAlpha(0.5f);
    // Without the overlay both halves show the same blend, hence the tighter tolerance of 1.
    const QImage front = drawn(o, 2);
    EXPECT_TRUE(near(at(front, kBelow), at(front, kAbove), 1));

    // With true as the first argument the overlay list is emptied although the bit of face 0 is
    // still set in the mesh.
    o->refreshSelection(true, false);
    EXPECT_EQ(o->selectionIndexCount, 0);
    EXPECT_TRUE(near(at(drawn(o), kBelow), at(drawn(o), kAbove), 1));
}

// Without shared vertices the cube's 12 faces have 36 records. Here selected faces move from the
// main list to the selection list: three faces take 9 indices and leave 27. The records themselves
// stay where they are.
TEST_F(Object3DDrawTest, SplitVertexModeDrawsSelectedFacesOnlyOnce) {
    Object3D* o = make(fixtures::makeCube(), 1, 1, 1, false);
    EXPECT_EQ(o->vertexCount, 36);
    o->mesh->face_selection = meshkernel::BitList(12);
    for (int f : {0, 4, 9})
        o->mesh->face_selection.set(std::size_t(f));
    o->refreshSelection(false, false);
    EXPECT_EQ(o->faceIndexCount, 27);
    EXPECT_EQ(o->selectionIndexCount, 9);
    EXPECT_EQ(o->vertexCount, 36);
}

// Pass 0 and pass 2 draw the front face, pass 1 draws back faces; the flipped square shows the
// reverse for passes 1 and 2. At alpha 0.5 the red channel is 0.5 * 0.8 + 0.5 * 26/255, about
// 0.451 or 115 of 255.
TEST_F(Object3DDrawTest, TranslucentPassesBlendOverTheBackground) {
    Object3D* o = make(square(), 0.8f, 0.2f, 0.2f);
    o->setAlpha(0.5f);
    const QColor blended =
        byte(0.5f * 0.8f + 0.5f * kBackground.redF(), 0.5f * 0.2f + 0.5f * kBackground.greenF(),
             0.5f * 0.2f + 0.5f * kBackground.blueF());
    EXPECT_TRUE(near(at(drawn(o, 0), kBelow), blended));
    EXPECT_TRUE(near(at(drawn(o, 1), kBelow), kBackground));  // pass 1 draws back faces only
    EXPECT_TRUE(near(at(drawn(o, 2), kBelow), blended));

    Object3D* back = make(square(0, true), 0.8f, 0.2f, 0.2f);
    back->setAlpha(0.5f);
    // A translucent back face takes the front colour.
    EXPECT_TRUE(near(at(drawn(back, 1), kBelow), blended));
    EXPECT_TRUE(near(at(drawn(back, 2), kBelow), kBackground));
}

// The glow is added to the background instead of being mixed with it, and the object's alpha of
// 0.3 does not enter the sum. Red comes to 0.102 + 0.2601 * 0.8, about 0.31 or 79 of 255.
TEST_F(Object3DDrawTest, XRayGlowsAdditivelyWithFullAlphaWhateverTheOpacity) {
    Object3D* o = make(square(), 0.8f, 0.2f, 0.2f);
    o->setAlpha(0.3f);
    o->xray = true;
    // In the plane of the square the vector from the centre is perpendicular to the face: o = 0.01 + 0.5.
    const float glow = 0.51f * 0.51f;
    const QColor expected = byte(kBackground.redF() + glow * 0.8f, kBackground.greenF() + glow * 0.2f,
                                 kBackground.blueF() + glow * 0.2f);
    // -1 is no valid alpha, so a uniform that was never read cannot pass for 1.
    float alphaUniform = -1;
    const QImage image = scene([&](View& v) {
        QOpenGLShaderProgram* p = program(v, 0);
        o->draw(p, 0);
        // Read after the draw call: a uniform keeps its value in the program, so this is what the
        // object set for its x-ray drawing.
        v.gl()->glGetUniformfv(p->programId(), p->uniformLocation("alpha"), &alphaUniform);
        v.releaseShader(0);
    });
    EXPECT_TRUE(near(at(image, kBelow), expected));
    EXPECT_EQ(alphaUniform, 1.0f);
}

TEST_F(Object3DDrawTest, NearlyInvisibleObjectsAreSkippedBelowTheThreshold) {
    // A faint square in front of an opaque one hides it exactly when it is drawn (it writes depth).
    Object3D* faint = make(square(0.5f), 1, 1, 1);
    // Lies half a unit further from the viewer than the faint square.
    Object3D* behind = make(square(0.0f), 0.2f, 0.6f, 0.4f);
    struct Case {
        float alpha;
        bool drawn;
    };
    // The two rows bracket the limit: 0.00005 is skipped, 0.0001 is still drawn.
    for (const Case& c : {Case{0.00005f, false}, Case{0.0001f, true}}) {
        faint->setAlpha(c.alpha);
        // The faint square must come first. If it is drawn, its depth values reject the opaque
        // square and the background shows through, as an alpha of 0.0001 changes no visible
        // colour. If it is skipped, the opaque colour appears.
        const QImage image = scene([&](View& v) {
            draw(v, faint);
            draw(v, behind);
        });
        EXPECT_TRUE(near(at(image, kBelow), c.drawn ? kBackground : byte(0.2f, 0.6f, 0.4f))) << c.alpha;
    }
}

TEST_F(Object3DDrawTest, ActiveClipPlanesCutTheSurface) {
    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    // The side the normal points to is removed: x = 0.5 disappears and x = -0.5 stays. A plane
    // cuts only while it is active and the object's clipping flag is on; the checks below switch
    // each of them off once.
    o->setClipPlane(0, point(1, 0, 0), point(0, 0, 0));
    o->clipping = true;
    EXPECT_TRUE(near(at(drawn(o), kBelow), byte(0.2f, 0.6f, 0.4f)));  // plane not active yet
    o->setClipPlaneActive(0, true);
    const QImage image = drawn(o);
    EXPECT_TRUE(near(at(image, kBelow), kBackground));
    EXPECT_TRUE(near(at(image, kAbove), byte(0.2f, 0.6f, 0.4f)));
    o->clipping = false;
    EXPECT_TRUE(near(at(drawn(o), kBelow), byte(0.2f, 0.6f, 0.4f)));
}

TEST_F(Object3DDrawTest, CrossSectionsColourABandAroundTheirPlane) {
    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    o->setCrossSection(0, 0, QColor(0, 255, 0), 1.0f);  // the plane x = 0 through the frame origin
    o->setCrossSectionActive(0, true);
    o->crossing = true;
    const QImage image = drawn(o);
    // Pixel (100, 60) lies on the plane itself. The next check, half a unit away, shows that the
    // band does not spread over the whole surface.
    EXPECT_TRUE(near(image.pixelColor(pixelX(0.0f), pixelY(0.3f)), QColor(0, 255, 0)));
    EXPECT_TRUE(near(at(image, kBelow), byte(0.2f, 0.6f, 0.4f)));
}

// For a mesh without faces the index list holds one entry per vertex. When a mesh with faces is
// drawn as points, the corners of its selected faces move to the selection list and the others
// stay in the main one.
TEST_F(Object3DDrawTest, PointSetsDrawEveryPointAndSelectedFacesAsLargerPoints) {
    Mesh cloud;
    for (int i = 0; i < 10; ++i)
        cloud.vertices.emplace_back(-1.0f + 0.5f * float(i % 5), i < 5 ? -1.0f : 1.0f, 0);
    Object3D* o = make(std::move(cloud), 1, 1, 1);
    EXPECT_FALSE(o->drawFaces);
    EXPECT_EQ(o->faceIndexCount, 10);
    EXPECT_EQ(o->selectionIndexCount, 0);
    const QImage image = drawn(o);
    const QColor point = image.pixelColor(pixelX(-0.5f), pixelY(-1.0f));
    // The points are white, so the wide margin of 20 merely asks that something was clearly drawn
    // there.
    EXPECT_FALSE(near(point, kBackground, 20));
    EXPECT_TRUE(near(image.pixelColor(pixelX(-0.25f), pixelY(0.0f)), kBackground));

    // Faces drawn as points: the corners of a selected face are the selection.
    Object3D* s = make(square(), 0.2f, 0.6f, 0.4f);
    s->drawFaces = false;
    s->mesh->face_selection = meshkernel::BitList(2);
    s->mesh->face_selection.set(1);
    // Changing drawFaces or the selection bits directly does not touch the buffers, so they are
    // rebuilt by hand.
    s->rebuildBuffers(true);
    // Face 1 uses three of the four corners. Vertex 1, the lower right one, belongs to face 0
    // alone and is all that remains in the main list.
    EXPECT_EQ(s->faceIndexCount, 1);
    EXPECT_EQ(s->selectionIndexCount, 3);
    EXPECT_EQ(readBack<std::uint32_t>(s, s->faceIndexBuffer, 1), std::vector<std::uint32_t>{1});
    const QImage corners = drawn(s);
    // Sampled two pixels inside the upper left corner, at (52, 27), so the point has to be large
    // enough to reach it.
    EXPECT_TRUE(near(corners.pixelColor(pixelX(-1.0f) + 2, pixelY(1.0f) + 2), QColor(255, 0, 0), 8));
}

TEST_F(Object3DDrawTest, BorderLinesAreDarkGreyAndLeaveTheInsideAlone) {
    // Its left border runs along the middle of a pixel column, so that one column is covered whole.
    Object3D* o = make(square(0, false, 1.01f), 0.2f, 0.6f, 0.4f);
    o->setShowBorders(true);
    // Borders and edges are separate lists. The square has four outer edges with two indices each,
    // which makes 8; its diagonal is shared by two faces and is no border.
    EXPECT_EQ(o->edgeIndexCount, 0);
    EXPECT_EQ(o->borderIndexCount, 8);
    GLfloat width = 0;
    const QImage image = scene([&](View& v) {
        QOpenGLShaderProgram* p = program(v, 5);
        o->drawLines(p);
        // Read after drawLines(), this shows that the line width is back at the default of 1 and
        // will not thicken the lines of whatever is drawn next.
        v.gl()->glGetFloatv(GL_LINE_WIDTH, &width);
        v.releaseShader(5);
    });
    const QColor grey = byte(0.1f, 0.1f, 0.1f);
    EXPECT_TRUE(near(image.pixelColor(pixelX(-1.01f), pixelY(0.2f)), grey));
    // Only lines are drawn in this frame, so the inside of the square shows the background and not
    // the surface colour.
    EXPECT_TRUE(near(image.pixelColor(pixelX(0.1f), pixelY(0.0f)), kBackground));  // no diagonal
    EXPECT_EQ(width, 1.0f);

    o->setShowBorders(false);
    EXPECT_EQ(o->borderIndexCount, 0);
    EXPECT_FALSE(o->hasLines());
}

TEST_F(Object3DDrawTest, VertexColoursAndTexturesReplaceTheFrontColour) {
    Mesh coloured = square();
    coloured.colors.assign(4, meshkernel::Color(0.0f, 0.0f, 1.0f));
    Object3D* c = make(std::move(coloured));
    EXPECT_EQ(c->vertexFormat, 1);
    c->vertexBuffer.bind();
    // A coloured record has 36 bytes, nine floats: the six of a plain record plus three for the
    // colour.
    EXPECT_EQ(c->vertexBuffer.size(), 4 * 36);
    c->vertexBuffer.release();
    EXPECT_TRUE(near(at(drawn(c), kBelow), QColor(0, 0, 255)));

    // Upper half red, lower half blue: the flip before upload keeps it upright.
    QTemporaryDir dir;
    // Row 0 of a QImage is the top one, while OpenGL puts the first row it is given at texture
    // coordinate 0, the bottom.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, y < 4 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    ASSERT_TRUE(image.save(dir.filePath("skin.png")));
    Mesh textured = square();
    // Maps -1..1 to 0..1, so y = 0.6 reads the texture at 0.8, in the upper half.
    for (const point& v : textured.vertices)
        textured.texture_coords.push_back({(v[0] + 1) / 2, (v[1] + 1) / 2});
    textured.texture_path = dir.filePath("skin.png").toStdString();
    Object3D* t = make(std::move(textured), 1, 1, 1);
    // A hard stop, because the checks that follow make sense only if the picture was loaded.
    ASSERT_TRUE(t->hasTexture);
    EXPECT_EQ(t->vertexFormat, 2);
    ASSERT_TRUE(t->texture);
    const QImage shown = drawn(t);
    EXPECT_TRUE(near(shown.pixelColor(pixelX(0.2f), pixelY(0.6f)), QColor(255, 0, 0)));
    EXPECT_TRUE(near(shown.pixelColor(pixelX(0.2f), pixelY(-0.6f)), QColor(0, 0, 255)));
}

// In the plaster look a vertex on a crease needs several records. The first eight belong to the
// cube's corners under their own numbers, and vertexCopies lists the extra ones for each corner.
// After a corner moves, all its copies must hold the same position, or the surface would tear open
// along the crease.
TEST_F(Object3DDrawTest, CreaseRecordsCopyTheirSourceVertices) {
    Object3D* o = make(fixtures::makeCube(), 1, 1, 1);
    o->setPlasterLook(1.0f);
    ASSERT_EQ(o->vertexCount, 36);
    EXPECT_EQ(o->faceIndexCount, 36);
    // A plain record is six floats, the position being the first three, so record i starts at
    // float i * 6.
    const std::vector<float> records = readBack<float>(o, o->vertexBuffer, 36 * 6);
    for (int v = 0; v < 8; ++v)
        for (int copy : o->vertexCopies[std::size_t(v)])
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(records[std::size_t(copy) * 6 + k], records[std::size_t(v) * 6 + k])
                    << v << " " << copy;
}

TEST_F(Object3DDrawTest, SelectionRefreshAfterAnEditIndexesTheRecordsInTheBuffer) {
    // A flat grid in the plaster look has no creases: nine records.
    Object3D* o = make(fixtures::makeGrid(2), 1, 1, 1);
    o->setPlasterLook(1.0f);
    ASSERT_EQ(o->vertexCount, 9);
    // An edit folds it sharply along x = 0.5 (as a brush commit leaves it: the mesh moved, the records
    // already up to date), then faces are selected.
    for (point& v : o->mesh->vertices)
        if (v[0] > 0.6f) v[2] = 1.0f;
    o->mesh->face_selection = meshkernel::BitList(8);
    for (std::size_t f = 0; f < 8; ++f)
        o->mesh->face_selection.set(f);
    // Nine records are in the buffer, though the folded mesh would now need more for its crease.
    // The refresh has to index the records that exist, not the ones a rebuild would create; an
    // index of 9 or above would read past the end of the buffer.
    o->refreshSelection(false, false);
    EXPECT_EQ(o->vertexCount, 9);
    ASSERT_EQ(o->selectionIndexCount, 24);
    const std::vector<std::uint32_t> selection = readBack<std::uint32_t>(o, o->selectionIndexBuffer, 24);
    const std::vector<std::uint32_t> faces =
        readBack<std::uint32_t>(o, o->faceIndexBuffer, o->faceIndexCount);
    // With all eight faces selected, the overlay must name the same 24 records in the same order
    // as the main list. Other records could carry other positions, and the overlay would no longer
    // cover the surface.
    EXPECT_EQ(selection, faces);
}

// ----- OpenGL state and contexts ---------------------------------------------------------------------

struct GlState {
    // The starting values are ones a query would not normally return. The vertex array stays at -1
    // on contexts below version 3, where it is not asked for, and then compares equal on both
    // sides.
    GLint arrayBuffer = -1, elementBuffer = -1, vertexArray = -1, program = -1, texture = -1, cullMode = -1;
    GLint blendSrc = -1, blendDst = -1;
    GLboolean blend = true, cull = true, depthMask = false;
    GLfloat lineWidth = -1, pointSize = -1;
    GLenum error = 0;

    static GlState read(QOpenGLExtraFunctions* f) {
        GlState s;
        f->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        f->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
        if (QOpenGLContext::currentContext()->format().majorVersion() >= 3)
            f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
        f->glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        f->glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        f->glGetIntegerv(GL_CULL_FACE_MODE, &s.cullMode);
        f->glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
        f->glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
        s.blend = f->glIsEnabled(GL_BLEND);
        s.cull = f->glIsEnabled(GL_CULL_FACE);
        f->glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        f->glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
        f->glGetFloatv(GL_POINT_SIZE, &s.pointSize);
        // Reading the error also clears it, so a reading taken before a draw keeps older errors
        // out of the one taken after it.
        s.error = f->glGetError();
        return s;
    }
};

// Uses EXPECT throughout, so one run names each value that differs. Only the error of the later
// reading counts.
void expectSame(const GlState& a, const GlState& b, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.arrayBuffer, b.arrayBuffer);
    EXPECT_EQ(a.elementBuffer, b.elementBuffer);
    EXPECT_EQ(a.vertexArray, b.vertexArray);
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.cullMode, b.cullMode);
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.cull, b.cull);
    EXPECT_EQ(a.depthMask, b.depthMask);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.pointSize, b.pointSize);
    EXPECT_EQ(b.error, GLenum(GL_NO_ERROR));
}

// Compares the OpenGL state right before and right after each kind of drawing. Everything the
// object changes for itself, such as blending, culling, depth writes and bindings, has to be put
// back, because the view goes on drawing other things in the same context.
TEST_F(Object3DDrawTest, DrawingLeavesTheStateAsItFoundIt) {
    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    o->mesh->face_selection = meshkernel::BitList(2);
    o->mesh->face_selection.set(0);
    o->setShowBorders(true);
    // Vertex array objects are created in a core profile and in no other.
    EXPECT_EQ(o->vertexArray.isCreated(), core());
    scene([&](View& v) {
        QOpenGLExtraFunctions* f = v.gl();
        // Not the defaults, so that a reset to the defaults would show.
        f->glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
        f->glCullFace(GL_FRONT);
        struct Look {
            const char* name;
            float alpha;
            bool xray;
            int pass;
        };
        for (const Look& look : {Look{"opaque", 1.0f, false, 0}, Look{"translucent", 0.5f, false, 1},
                                 Look{"translucent front", 0.5f, false, 2}, Look{"x-ray", 0.4f, true, 0}}) {
            o->setAlpha(look.alpha);
            o->xray = look.xray;
            QOpenGLShaderProgram* p = program(v, 0);
            // Read after the program is bound, so that the test's own binding is not taken for a
            // change made by draw().
            const GlState before = GlState::read(f);
            o->draw(p, look.pass);
            expectSame(before, GlState::read(f), look.name);
            v.releaseShader(0);
        }
        // Selected faces drawn as points: both point sizes.
        o->setAlpha(1.0f);
        o->xray = false;
        o->drawFaces = false;
        // Goes over to the point lists, with face 0 still selected, so that normal and selected
        // points are both drawn.
        o->rebuildBuffers(true);
        QOpenGLShaderProgram* p = program(v, 0);
        const GlState beforePoints = GlState::read(f);
        o->draw(p, 0);
        expectSame(beforePoints, GlState::read(f), "points");
        v.releaseShader(0);

        QOpenGLShaderProgram* lines = program(v, 5);
        const GlState before = GlState::read(f);
        o->drawLines(lines);
        expectSame(before, GlState::read(f), "lines");
        v.releaseShader(5);
    });
}

// Qt's message handler is a plain function pointer and cannot capture anything, so the collected
// lines live in a static reached through this function.
QStringList& warnings() {
    static QStringList lines;
    return lines;
}
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Other kinds of message are dropped while this handler is installed.
    if (type == QtWarningMsg) warnings() << message;
}

::testing::AssertionResult noWarnings(const std::function<void()>& body) {
    // Starts from an empty list, so warnings from an earlier call are not counted again. The
    // previous handler is put back before the result is worked out.
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    body();
    qInstallMessageHandler(previous);
    if (warnings().isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << warnings().join("\n").toStdString();
}

// The square with a small green texture file in the folder.
Mesh texturedSquare(const QTemporaryDir& dir) {
    const QString png = dir.filePath("skin.png");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.save(png);
    Mesh m = square();
    // All four corners use the middle of the picture, which is enough for a picture of one colour.
    m.texture_coords.assign(4, {0.5f, 0.5f});
    m.texture_path = png.toStdString();
    return m;
}

// Makes an unrelated context current and then creates, changes and destroys objects. Each
// operation has to switch to the view's context for its work and afterwards restore what was
// current, since the caller may be in the middle of drawing elsewhere.
TEST_F(Object3DDrawTest, BufferChangesMakeTheViewsContextCurrentAndHandTheOtherOneBack) {
    // A context can only be made current on a surface that has been created. The surface is
    // declared first, so it also outlives the context that uses it.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));

    Object3D* o = make(square(), 0.2f, 0.6f, 0.4f);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    EXPECT_EQ(o->glContext, view->context());
    EXPECT_EQ(o->vertexCount, 4);
    o->mesh->face_selection = meshkernel::BitList(2);
    o->mesh->face_selection.set(0);
    o->refreshSelection(false, false);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    // Buffer names from the view's context mean nothing here, so using them in this context could
    // raise an error.
    EXPECT_EQ(other.functions()->glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(o->selectionIndexCount, 3);
    // The selection went into the view's buffers, not into names of the other context.
    EXPECT_TRUE(near(at(drawn(o), kBelow), QColor(255, 0, 0)));

    // With nothing current, nothing is current afterwards either.
    view->doneCurrent();
    // Serves as the trigger for a rebuild of the buffers.
    o->setFlatShading(false);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(o->vertexCount, 4);

    // The destructor frees buffers and texture in the view's context; Qt refuses (and warns) to free a
    // texture in a context that does not share it.
    QTemporaryDir dir;
    // Checks that the texture exists; without one the destructor would have nothing to free and
    // the warning check would prove nothing.
    ASSERT_TRUE(make(texturedSquare(dir))->texture);
    // Creating the object needed no context from the caller; now the foreign one is current again
    // when the destructors run.
    ASSERT_TRUE(other.makeCurrent(&surface));
    EXPECT_TRUE(noWarnings([&] { objects.clear(); }));
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    EXPECT_EQ(other.functions()->glGetError(), GLenum(GL_NO_ERROR));
    other.doneCurrent();
}

TEST_F(Object3DDrawTest, AnObjectMadeBeforeItsViewHadAContextGetsBuffersAtItsNextRebuild) {
    auto later = std::make_unique<View>();
    later->resize(200, 150);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));
    // Another context is current, but it is not the view's: no buffers in it.
    Object3D o(new Mesh(square()), "early", "", 0.2f, 0.6f, 0.4f, true, later.get());
    EXPECT_EQ(o.vertexCount, 0);
    EXPECT_TRUE(o.glContext.isNull());
    other.doneCurrent();

    later->show();
    QElapsedTimer timer;
    // Waits for the view to get its context, which happens only while events are processed, and
    // gives up after 20 seconds so that a failure cannot hang the run.
    for (timer.start(); !later->isValid() && timer.elapsed() < 20000;)
        QCoreApplication::processEvents();
    ASSERT_TRUE(later->isValid());
    // Nothing is built when the context appears; the next rebuild notices it and fills the
    // buffers.
    o.setFlatShading(false);
    EXPECT_EQ(o.glContext, later->context());
    EXPECT_EQ(o.vertexCount, 4);
    EXPECT_EQ(o.faceIndexCount, 6);
}

TEST_F(Object3DDrawTest, AnObjectOutlivingItsViewKeepsItsStateWithoutGpuData) {
    QTemporaryDir dir;
    Object3D* o = make(texturedSquare(dir));
    EXPECT_EQ(o->vertexCount, 4);
    // Destroys the view and its context while the object lives on. The object's context pointer
    // has to become null by itself, as nobody tells the object.
    view.reset();
    EXPECT_TRUE(o->glContext.isNull());
    // The buffers' share group lives on: only the gone context tells that nothing may be made or touched.
    EXPECT_TRUE(noWarnings([&] { o->setFlatShading(false); }));
    // The counts fall to zero, so a later draw has nothing to take from buffers that are gone,
    // while the mesh keeps its four vertices.
    EXPECT_EQ(o->vertexCount, 0);
    EXPECT_EQ(o->faceIndexCount, 0);
    EXPECT_EQ(o->mesh->vertices.size(), 4u);
    // Destroys the object inside the test body, where the view is already gone and the destructor
    // has no context to free anything in.
    objects.clear();
}

}  // namespace
