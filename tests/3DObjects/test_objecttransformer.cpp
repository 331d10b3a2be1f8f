// The object transformer with the real scene and view (Xvfb + Mesa): its seven handles, the value
// read-outs of the scene's handle signals, the companion curve, the clipped ghost view checked in the
// picture, and the clean-up, also after the controller or the scene let go of what it used.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/messageonscene.h"
#include "MeshKernel/Mesh.h"
#include "gl_test_support.h"
#include "scene_input_support.h"
#include "scene_test_support.h"
#include "scene_view_fixture.h"

namespace {

using meshkernel::point;

// Compares axis by axis, so the tolerance bounds each component and not the distance. The checks
// are non-fatal: a wrong point reports all its wrong components and the test goes on.
void expectNear(const point& a, const point& b, float tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The square |x|, |y| <= half in the plane z = 0.
meshkernel::Mesh* square(float half) {
    auto* m = new meshkernel::Mesh;
    m->vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    // The two triangles share the diagonal from corner 0 to corner 2 and both turn
    // counterclockwise seen from +z, so the square has one consistent front side.
    m->faces = {{0, 1, 2}, {0, 2, 3}};
    return m;
}

// Elements 12 to 14 hold the translation because the matrix is stored column by column, as in
// OpenGL. The other elements stay as the default constructor leaves them, so this helper counts on
// that being the identity.
meshkernel::xform translation(const point& t) {
    meshkernel::xform m;
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    return m;
}

// The tolerance is inclusive and applies to each channel; alpha is ignored. A false result
// therefore means that at least one channel differs by more: (200,241,241) against (241,241,241)
// fails at 30, since red is off by 41.
bool channelsNear(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Each test gets a fresh view with fixed axes. The helpers put a small part and a large square
// into it, start a transformer on them, and read back what the scene, the message and the picture
// show.
class ObjectTransformerTest : public SceneViewFixture {
protected:
    void SetUp() override {
        SceneViewFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the next line would use a scene that may not exist.
        if (HasFatalFailure()) return;
        // Model x runs to the right and y upwards on the screen, so a drag between two projected
        // points of the plane z = 0 stays in that plane.
        scene()->setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    }

    // An octahedron of radius 1 (cube half size 2) with the world frame at the origin.
    Object3D* addPart(const QString& name = "part") {
        Object3D* object = scene()->addObject3D(octahedron(point(0, 0, 0), 1.0f), name, true, false);
        // The frame origin starts at zero, so a test can read it later as the distance the part
        // was moved.
        object->mesh->setFrame(point(0, 0, 0), point(0, 0, 0), point(1, 0, 0), point(0, 1, 0),
                               point(0, 0, 1));
        return object;
    }
    // A dark blue square of half size 10 about the origin, much larger than the part's cube.
    Object3D* addArch() {
        return scene()->addObject3DWithColor(square(10), "arch", QString(), false, 0.1f, 0.2f, 0.8f, true);
    }
    // One camera for every test, whatever the objects' fits: the model origin in the middle of the view.
    std::unique_ptr<ObjectTransformer> transformer(Object3D* target, Curve3D* companion, bool values) {
        // The fit comes before the handles are made and uses a fixed box, so pixels of pictures
        // taken in the same test can be compared.
        scene()->fitViewToBox(point(-8, -8, -8), point(8, 8, 8), false);
        auto t = std::make_unique<ObjectTransformer>(target, companion, scene(), values);
        t->createHandlers();
        return t;
    }
    // The message is found by its type among the scene's graphics items, which may be of other
    // types too. The result is null if there is none, so tests assert on it or use it after a
    // transformer was made.
    MessageOnScene* message() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m;
        return nullptr;
    }
    // update() merely asks for a repaint. The event loop has to run before the framebuffer holds
    // the new picture, and several rounds let events posted by the first ones be handled too.
    QImage frame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return readFramebuffer(viewport());
    }
    QColor colourAt(const QImage& image, const point& p) { return image.pixelColor(pixelOf(p)); }
    // The six planes of the cube of half size c around p: normal . x + d <= 0 inside.
    void expectCube(const Object3D* object, const point& p, float c) {
        // Planes come in pairs per axis: index 2 * axis bounds the positive side and 2 * axis + 1
        // the negative side.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                const Object3D::Plane& plane = object->clipPlanes[2 * axis + side];
                const float sign = side == 0 ? 1.0f : -1.0f;
                SCOPED_TRACE(2 * axis + side);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(plane[i], i == axis ? sign : 0.0f);
                // For p = (3,0,0) and c = 2, plane 0 has d = -(3 + 2) = -5, which keeps x <= 5,
                // and plane 1 has d = -(-3 + 2) = 1, which keeps x >= 1.
                EXPECT_NEAR(plane[3], -(sign * p[axis] + c), 1e-4f);
            }
    }
    // Adds up the flags, which gives a number of planes as long as each flag is 0 or 1.
    int activeClipPlanes(const Object3D* object) {
        int n = 0;
        for (int a : object->clipActives)
            n += a;
        return n;
    }

    MouseSettings mouseSettings{false, false};
};

TEST_F(ObjectTransformerTest, LabelsAreUtf8Text) {
    // The bytes ce 94 are the UTF-8 form of the capital delta and ce b8 that of the small theta. A
    // hex escape ends at the first character that is no hex digit, so x, y and z may follow
    // directly; a letter from a to f would be swallowed.
    const struct {
        int kind;
        const char* utf8;
    } cases[] = {{0, "\xce\x94"},  {1, ""},          {2, "\xce\xb8z"}, {3, "\xce\xb8x"},
                 {4, "\xce\xb8y"}, {5, "\xce\x94x"}, {6, "\xce\x94y"}, {7, "\xce\x94z"},
                 {8, ""},          {16, ""},         {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(objectTransformerKindLabel(c.kind).toUtf8(), QByteArray(c.utf8));
    }
    // QString counts UTF-16 units. Had the two bytes been taken for two Latin-1 characters, the
    // size would be 2.
    EXPECT_EQ(objectTransformerKindLabel(0).size(), 1) << "one character, the capital delta";
}

TEST_F(ObjectTransformerTest, MakesSevenSeeThroughHandlesOnceEach) {
    Object3D* part = addPart();
    // A handle the transformer does not use: the set is made anew when the transformer starts.
    scene()->addObjectHandler(part, 1, true);
    auto t = transformer(part, nullptr, true);
    t->createHandlers();  // called once more by a careless caller: still one handle per kind
    const struct {
        int kind;
        const char* suffix;
    } kinds[] = {{5, "_TRNX"},  {6, "_TRNY"},  {7, "_TRNZ"},   {2, "_ROTXY"},
                 {3, "_ROTYZ"}, {4, "_ROTZX"}, {0, "_VIEWPAN"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        Handler3D* h = t->handler(k.kind);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->name, QString("part") + k.suffix);
        EXPECT_TRUE(h->isSeeThrough());
        EXPECT_TRUE(h->isEnabled());
    }
    // Kind 1 was added by hand before the transformer started, so a null here shows that the old
    // set was dropped and not merely added to.
    EXPECT_EQ(t->handler(1), nullptr);
    // The cube's half size is twice the octahedron's radius of 1.
    EXPECT_FLOAT_EQ(t->getCubeHalfSize(), 2.0f);
    frame();
    t.reset();
    EXPECT_FALSE(scene()->hasHandlers());
}

TEST_F(ObjectTransformerTest, ValueSignalsBecomeMessages) {
    Object3D* part = addPart();
    auto t = transformer(part, nullptr, true);
    MessageOnScene* m = message();
    ASSERT_NE(m, nullptr);
    // Angles arrive in radians and are shown in degrees: 0.1 * 180 / pi = 5.7296, shown as 5.73.
    // Kind 8 has an empty label, so its text begins with the space that follows the label.
    const struct {
        std::function<void()> emitSignal;
        const char* text;
    } cases[] = {
        {[&] { emit scene()->handlerTranslation(5, 1.5f); }, "\xce\x94x 1.50 mm"},
        {[&] { emit scene()->handlerRotation(2, 0.1f); }, "\xce\xb8z 5.73 deg"},
        {[&] { emit scene()->handlerMovement(0, 1, 2, 3); }, "\xce\x94 (1.00,2.00,3.00)mm"},
        {[&] { emit scene()->handlerTranslation(8, 1); }, " 1.00 mm"},
        {[&] { emit scene()->handlerRotation(3, -std::numbers::pi_v<float> / 2); }, "\xce\xb8x -90.00 deg"},
    };
    // The signals are emitted directly, without a drag, and all write to the same message, so each
    // text has to replace the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.emitSignal();
        EXPECT_EQ(m->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(m->isVisible());
    }
    emit scene()->handlerSelected(4);
    EXPECT_EQ(t->getSelectedKind(), 4);
    // The completed kind, 3, differs from the selected kind, 4, and the message is hidden all the
    // same.
    emit scene()->handlerMovementCompleted(3);
    EXPECT_FALSE(m->isVisible());
    // Once gone the transformer hears nothing more.
    t.reset();
    emit scene()->handlerTranslation(5, 2.0f);
    // The message is still read after the transformer has gone, so it has to belong to the scene
    // and outlive it.
    EXPECT_FALSE(m->isVisible());
}

TEST_F(ObjectTransformerTest, CompanionFollowsEveryStepWithoutMessagesWhenValuesAreOff) {
    Object3D* part = addPart();
    Curve3D* curve = scene()->addCurve3D({{0, 0, 0}, {1, 0, 0}}, Qt::red, "margin", 1);
    auto t = transformer(part, curve, false);
    MessageOnScene* m = message();
    ASSERT_NE(m, nullptr);
    // A marker text: any read-out written by the signals below would replace it.
    scene()->updateMessage("kept");
    emit scene()->handlerTranslation(5, 1.0f);
    emit scene()->handlerTransform(translation(point(1, 2, 3)));
    emit scene()->handlerRotation(2, 0.5f);
    emit scene()->handlerMovement(0, 1, 2, 3);
    emit scene()->handlerTransform(translation(point(1, 0, 0)));
    // The curve is moved by handlerTransform alone, and the steps add up: (0,0,0) + (1,2,3) +
    // (1,0,0) = (2,2,3). The translation, rotation and movement signals carry values for the
    // message and must not move it a second time.
    expectNear(curve->getPoint(0), point(2, 2, 3), 1e-6f);
    expectNear(curve->getPoint(1), point(3, 2, 3), 1e-6f);
    emit scene()->handlerMovementCompleted(5);
    // The search finds the second point at its new place, 0.01 around (3,2,3); a tree still built
    // on the old points would have it at (1,0,0).
    EXPECT_EQ(curve->getNearestPointIndex(point(3, 2, 3), 0.01f), 1) << "the tree follows at the end";
    EXPECT_EQ(m->text(), "kept");
    EXPECT_TRUE(m->isVisible()) << "neither shown nor hidden";
}

TEST_F(ObjectTransformerTest, TranslationDragReadsOutAndCarriesTheCompanion) {
    Object3D* part = addPart();
    Curve3D* curve = scene()->addCurve3D({{0, 0, 0}, {0, 1, 0}}, Qt::red, "margin", 1);
    auto t = transformer(part, curve, true);
    Handler3D* h = t->handler(5);
    ASSERT_NE(h, nullptr);
    frame();
    // Both pixels are worked out before the press, because the handle's position changes during
    // the drag.
    const QPoint from = pixelOf(h->getPosition()), to = pixelOf(h->getPosition() + point(1.5f, 0, 0));
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // In a Qt move event no button caused the event, while the left one is still listed as held.
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // Pixels are whole numbers, so the drag does not land on exactly 1.5. The text and the curve
    // are compared with the distance really moved, which allows exact text and a tight tolerance.
    const float moved = part->mesh->getFrameOrigin()[0];
    EXPECT_NEAR(moved, 1.5f, 0.1f);
    EXPECT_EQ(message()->text(), QString::fromUtf8("\xce\x94x ") + QString::number(moved, 'f', 2) + " mm");
    EXPECT_TRUE(message()->isVisible());
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(message()->isVisible());
    expectNear(curve->getPoint(1), point(moved, 1, 0), 1e-5f);
}

TEST_F(ObjectTransformerTest, GhostShowsTheTargetOnlyInsideTheCube) {
    Object3D* arch = addArch();
    Object3D* part = addPart();
    // The first point lies within the cube of half size 2 but beside the octahedron, since |x| +
    // |y| = 3 is more than its radius 1, so the arch is visible there. The second lies outside the
    // cube but still on the arch, which reaches to 10.
    const point inside(-1.5f, -1.5f, 0), outside(-6, -6, 0);
    // The same fit that transformer() makes later, so the picture taken before it matches the
    // later ones pixel for pixel.
    scene()->fitViewToBox(point(-8, -8, -8), point(8, 8, 8), false);
    const QImage before = frame();
    const QColor archColour = colourAt(before, outside), background(241, 241, 241);
    ASSERT_FALSE(channelsNear(archColour, background, 60)) << "the arch stands out";
    ASSERT_TRUE(channelsNear(colourAt(before, inside), archColour, 2));

    auto t = transformer(part, nullptr, true);
    t->showGhost(arch, true);
    EXPECT_TRUE(arch->clipping);
    EXPECT_EQ(activeClipPlanes(arch), 6);
    expectCube(arch, point(0, 0, 0), 2.0f);
    Object3D* ghost = scene()->getObject3D("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(t->getGhost(), ghost);
    EXPECT_FLOAT_EQ(ghost->getAlpha(), 0.1f);
    EXPECT_FALSE(ghost->persistent);
    EXPECT_EQ(ghost->mesh->vertices, arch->mesh->vertices);
    // Equal vertices but a mesh of its own, so removing the ghost cannot take the arch's mesh with
    // it.
    EXPECT_NE(ghost->mesh, arch->mesh);

    const QImage clipped = frame();
    EXPECT_TRUE(channelsNear(colourAt(clipped, inside), archColour, 30)) << "inside the cube";
    // One layer of alpha 0.1 shifts a channel by a tenth of the difference, at most about 24 from
    // 241, which stays within 30.
    EXPECT_TRUE(channelsNear(colourAt(clipped, outside), background, 30)) << "only the faint ghost outside";
    EXPECT_FALSE(channelsNear(colourAt(clipped, outside), archColour, 60));

    t.reset();
    EXPECT_FALSE(scene()->hasHandlers());
    EXPECT_FALSE(arch->clipping);
    EXPECT_EQ(activeClipPlanes(arch), 0);
    EXPECT_EQ(scene()->getObject3D("Ghost"), nullptr);
    EXPECT_TRUE(channelsNear(colourAt(frame(), outside), archColour, 2)) << "the whole arch again";
}

TEST_F(ObjectTransformerTest, ClipCubeFollowsThePanHandle) {
    Object3D* arch = addArch();
    Object3D* part = addPart();
    auto t = transformer(part, nullptr, true);
    t->showGhost(arch, true);
    Handler3D* pan = t->handler(0);
    ASSERT_NE(pan, nullptr);
    frame();
    const QPoint from = pixelOf(pan->getPosition()), to = pixelOf(point(4, 2, 0));
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const point at = pan->getPosition();
    expectNear(at, point(4, 2, 0), 0.1f);
    const QString text = message()->text();
    const QString prefix = QString::fromUtf8("\xce\x94 (");
    ASSERT_TRUE(text.startsWith(prefix) && text.endsWith(")mm")) << text.toStdString();
    // The prefix and the closing ")mm" are three characters each. From "Δ (4.00,2.00,0.00)mm" this
    // leaves "4.00,2.00,0.00", which splits into three numbers.
    const QStringList values = text.mid(prefix.size(), text.size() - prefix.size() - 3).split(',');
    ASSERT_EQ(values.size(), 3);
    // Two decimals are off by up to 0.005 through rounding, hence 0.006. The handle started at the
    // origin, so the reported movement can be compared with its position.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(values[i].toFloat(), at[i], 0.006f) << i;
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The step's signal came before the step moved the handle; the end of the drag catches up.
    expectCube(arch, at, 2.0f);

    // A rotation leaves the cube where it is.
    arch->setClipPlane(0, point(1, 0, 0), point(100, 0, 0));
    emit scene()->handlerRotation(2, 0.2f);
    // Plane 0 was moved to x = 100 as a marker. Had the rotation placed the cube again, d would be
    // about -(4 + 2) = -6.
    EXPECT_NEAR(arch->clipPlanes[0][3], -100.0f, 1e-4f);
}

TEST_F(ObjectTransformerTest, FreedPanHandleIsNotTouched) {
    Object3D* arch = addArch();
    Object3D* part = addPart();
    auto t = transformer(part, nullptr, true);
    t->showGhost(arch, true);
    // Someone else drops the part's handles: the controller deletes the pan handle.
    scene()->removeObjectHandlers(part);
    EXPECT_EQ(t->handler(0), nullptr);
    // With no pan handle there is no centre to read, so these signals must leave the cube at its
    // last place.
    emit scene()->handlerMovement(0, 1, 1, 1);
    emit scene()->handlerTranslation(5, 1);
    expectCube(arch, point(0, 0, 0), 2.0f);

    // A new pan handle, on a moved frame: the cube follows that one.
    part->mesh->setFrame(point(3, 0, 0), point(3, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    ASSERT_NE(scene()->addObjectHandler(part, 0, true), nullptr);
    // A translation signal is enough to make the transformer look up the pan handle again; no pan
    // drag is needed.
    emit scene()->handlerTranslation(5, 1);
    expectCube(arch, point(3, 0, 0), 2.0f);
    frame();

    t.reset();
    // The clean-up also takes the pan handle that was added from outside.
    EXPECT_FALSE(scene()->hasHandlers());
    EXPECT_FALSE(arch->clipping);
    EXPECT_EQ(scene()->getObject3D("Ghost"), nullptr);
}

TEST_F(ObjectTransformerTest, CleanUpLeavesAloneWhatTheSceneLetGo) {
    const struct {
        const char* name;
        std::function<void(CustomOpenGLScene*)> letGo;
    } cases[] = {
        {"ghost removed", [](CustomOpenGLScene* s) { s->removeObject3D(s->getObject3D("Ghost"), false); }},
        {"scene cleared", [](CustomOpenGLScene* s) { s->clearAll(); }},
    };
    // The destructor runs after the scene has let go, so it must find out what still exists before
    // using the pointers it was given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object3D* arch = addArch();
        Object3D* part = addPart();
        auto t = transformer(part, nullptr, true);
        t->showGhost(arch, true);
        ASSERT_NE(scene()->getObject3D("Ghost"), nullptr);
        c.letGo(scene());
        EXPECT_EQ(scene()->getObject3D("Ghost"), nullptr);
        t.reset();
        EXPECT_FALSE(scene()->hasHandlers());
        frame();
        // Empties the scene so that the next case can use the same names again.
        scene()->clearAll();
    }
}

// A project may hold an element named "Ghost": the ghost view is a copy of its own beside it, and the
// element is left as it was when the view goes.
TEST_F(ObjectTransformerTest, AnElementNamedGhostIsNotTakenForTheGhost) {
    Object3D* arch = addArch();
    Object3D* part = addPart();
    Object3D* stored = scene()->addObject3D(octahedron(point(0, 0, 5), 1.0f), "Ghost", false, false);
    // A copy by value, so that a later change to the stored mesh would show.
    const std::vector<point> storedVertices = stored->mesh->vertices;
    auto t = transformer(part, nullptr, true);
    t->showGhost(arch, true);
    ASSERT_NE(t->getGhost(), nullptr);
    ASSERT_NE(t->getGhost(), stored);
    // The name was taken, so the ghost gets a suffix. Code that needs the ghost must go through
    // getGhost(), since a lookup of "Ghost" finds the stored element.
    EXPECT_EQ(t->getGhost()->name, "Ghost_0");
    EXPECT_EQ(t->getGhost()->mesh->vertices, arch->mesh->vertices);
    EXPECT_FLOAT_EQ(stored->getAlpha(), 1.0f);
    EXPECT_TRUE(stored->persistent);

    t.reset();
    ASSERT_EQ(scene()->getObject3D("Ghost"), stored);
    EXPECT_EQ(scene()->getObject3D("Ghost_0"), nullptr);
    EXPECT_EQ(stored->mesh->vertices, storedVertices);
    EXPECT_FLOAT_EQ(stored->getAlpha(), 1.0f);
    EXPECT_TRUE(stored->persistent);
}

TEST_F(ObjectTransformerTest, GhostNeedsThePanHandleAndOffRemovesIt) {
    Object3D* arch = addArch();
    Object3D* part = addPart();
    // Built directly, because transformer() would already create the handles.
    auto t = std::make_unique<ObjectTransformer>(part, nullptr, scene(), true);
    t->showGhost(arch, true);  // before createHandlers: no pan handle to centre the cube on
    EXPECT_FALSE(arch->clipping);
    EXPECT_EQ(scene()->getObject3D("Ghost"), nullptr);

    t->createHandlers();
    t->showGhost(arch, true);
    Object3D* ghost = scene()->getObject3D("Ghost");
    ASSERT_NE(ghost, nullptr);
    // Off: the arch shows whole again and its ghost goes; nothing is left for the destructor.
    t->showGhost(arch, false);
    EXPECT_EQ(t->getGhost(), nullptr);
    EXPECT_FALSE(arch->clipping);
    EXPECT_EQ(activeClipPlanes(arch), 0);
    EXPECT_EQ(scene()->getObject3D("Ghost"), nullptr);
    // On twice: one ghost, and the second call clips anew.
    t->showGhost(arch, true);
    t->showGhost(arch, true);
    // The search matches part of a name, so a second ghost called "Ghost_0" would be counted as
    // well.
    EXPECT_EQ(scene()->getObjects3DContaining("Ghost").size(), 1);
    EXPECT_EQ(activeClipPlanes(arch), 6);
    t.reset();
    EXPECT_EQ(scene()->getObject3D("Ghost"), nullptr);
    EXPECT_FALSE(arch->clipping);
    EXPECT_FALSE(scene()->hasHandlers());
}

TEST_F(ObjectTransformerTest, SetTargetMovesTheHandlesOnlyWhenThereWereSome) {
    Object3D* small = addPart("small");
    Object3D* large = scene()->addObject3D(octahedron(point(20, 0, 0), 3.0f), "large", true, false);
    Curve3D* curve = scene()->addCurve3D({{0, 0, 0}, {1, 0, 0}}, Qt::red, "margin", 1);

    auto t = transformer(small, nullptr, false);
    // Handles existed on the small part, so they are taken off it and made anew on the large one,
    // with the cube size following: 2 * 3 = 6.
    t->setTarget(large, curve);
    EXPECT_FALSE(scene()->hasObjectHandlers(small));
    ASSERT_NE(t->handler(0), nullptr);
    EXPECT_EQ(t->handler(0)->name, "large_VIEWPAN");
    EXPECT_FLOAT_EQ(t->getCubeHalfSize(), 6.0f);
    emit scene()->handlerTransform(translation(point(0, 0, 1)));
    expectNear(curve->getPoint(0), point(0, 0, 1), 1e-6f);

    scene()->removeObjectHandlers(large);
    t->setTarget(small, nullptr);
    EXPECT_FALSE(scene()->hasHandlers()) << "no handles before, none after";
    // The cube size follows the target even when no handles are made.
    EXPECT_FLOAT_EQ(t->getCubeHalfSize(), 2.0f);
    emit scene()->handlerTransform(translation(point(0, 0, 1)));
    SCOPED_TRACE("the old companion is let go");
    // If the old curve were still carried along, the second step would put it at z = 2.
    expectNear(curve->getPoint(0), point(0, 0, 1), 1e-6f);
}

}  // namespace
