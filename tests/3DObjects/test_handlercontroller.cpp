// The handle controller with the real scene and view (Xvfb + Mesa): where handles of objects and editors
// are placed, the reference glyphs, the pick tree, and drags made of mouse events on the view's viewport,
// with the signals they raise, the editor slots they call and the records and mesh they move.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Disk3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/HandlerController.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "MeshKernel/Mesh.h"
#include "gl_test_support.h"
#include "recording_handler_owner.h"
#include "scene_input_support.h"
#include "scene_test_support.h"
#include "scene_view_fixture.h"

namespace {

using meshkernel::point;

// The scene's own members, reached through pointers to members of the base.
struct SceneAccess : CustomOpenGLScene {
    static constexpr auto controller = &SceneAccess::handlerController;
    static constexpr auto axes = &SceneAccess::axes3D;
};

point rotatedAboutZ(const point& p, float a) {
    return point(p[0] * std::cos(a) - p[1] * std::sin(a), p[0] * std::sin(a) + p[1] * std::cos(a), p[2]);
}

void expectNear(const point& a, const point& b, float tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// Only the first word of each entry: the values are checked on their own, with tolerances.
QStringList names(const QStringList& entries) {
    QStringList out;
    for (const QString& e : entries)
        out << e.section(' ', 0, 0);
    return out;
}

// An editor that rebuilds its one handle where it stands, once, in the slot named: as editors do whose
// handles follow their geometry. The handle: kind 5, number 7, along X from where it is made.
class RebuildingEditor : public RecordingHandlerOwner {
public:
    RebuildingEditor(CustomOpenGLScene* scene, QString slot)
        : RecordingHandlerOwner("Ed"), scene(scene), slot(std::move(slot)) {}
    Handler3D* make(const point& at) {
        const point x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
        handle = scene->addNumberedEditorHandler(this, 5, 7, at, x, y, z, at, 10, false, point(0, 0, 0));
        ++made;
        return handle;
    }
    void handlerSelected(const QString& hid) override {
        RecordingHandlerOwner::handlerSelected(hid);
        rebuildIn("handlerSelected");
    }
    void highlightedHandler(const QString& hid, bool on) override {
        RecordingHandlerOwner::highlightedHandler(hid, on);
        if (on) rebuildIn("highlightedHandler");
    }
    void updateHandler(int hid) override {
        RecordingHandlerOwner::updateHandler(hid);
        rebuildIn("updateHandler");
    }
    void transformHandlerCompleted(int hid) override {
        RecordingHandlerOwner::transformHandlerCompleted(hid);
        rebuildIn("transformHandlerCompleted");
    }

    Handler3D* handle = nullptr;
    // Handles made so far: the rebuilt one may take the freed one's address, so pointers cannot tell.
    int made = 0;

private:
    void rebuildIn(const QString& name) {
        if (name != slot || rebuilt) return;
        rebuilt = true;
        const point at = handle->getPosition();
        scene->removeEditorHandlers(this);
        make(at);
    }

    CustomOpenGLScene* scene;
    QString slot;
    bool rebuilt = false;
};

class HandlerControllerTest : public SceneViewFixture {
protected:
    HandlerController* controller() { return scene()->*SceneAccess::controller; }

    // An octahedron of radius 10 about the origin (bounding sphere 10) with the world frame at the origin.
    // toothFrame: frame X along world Z, so that the tooth tip turns within the XY plane.
    Object3D* addModel(const QString& name, point centre = point(0, 0, 0), bool toothFrame = false) {
        meshkernel::Mesh* m = octahedron(centre, 10.0f);
        Object3D* object = scene()->addObject3D(m, name, true, false);
        if (toothFrame)
            object->mesh->setFrame(centre, centre, point(0, 0, 1), point(1, 0, 0), point(0, 1, 0));
        else
            object->mesh->setFrame(centre, centre, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        return object;
    }
    // Looking along d with a to the right: front (d = +z) or from behind (d = -z) on the XY plane.
    void look(const point& a, const point& b, const point& d) {
        scene()->setViewDirection(a, b, d);
        frame();
    }
    void frame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        readFramebuffer(viewport());
    }
    // Press on the handle, one move to the model point's pixel, release there.
    void dragHandle(Handler3D* h, const point& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint from = pixelOf(h->getPosition()), target = pixelOf(to);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // The value of the last entry that starts with the signal's name and kind.
    float lastValue(const QStringList& entries, const QString& prefix) {
        float value = NAN;
        for (const QString& e : entries)
            if (e.startsWith(prefix + " ")) value = e.section(' ', 2, 2).toFloat();
        return value;
    }

    MouseSettings mouseSettings{false, false};
};

// --- placement ---

TEST_F(HandlerControllerTest, ObjectHandlesSitWhereTheirKindSays) {
    Object3D* model = addModel("upperArch");
    struct Case {
        int kind;
        const char* suffix;
        point position;
        QColor colour;
        float size;
        float limit;
    };
    const Case cases[] = {
        {0, "_VIEWPAN", {0, 0, 0}, Qt::yellow, 0.2f, 0},
        {1, "_VIEWROTATION", {0, 0, 5}, Qt::red, 0.3f, 0},
        {2, "_ROTXY", {0, 10, 0}, Qt::blue, 0.2f, 0},
        {4, "_ROTZX", {10, 0, 0}, Qt::green, 0.2f, 0},
        {5, "_TRNX", {13, 0, 0}, Qt::red, 0.2f, 0},
        {7, "_TRNZ", {0, 0, 13}, Qt::blue, 0.2f, 0},
        {8, "_TIP", {0, 0, 11}, Qt::red, 0.3f, 0.5f},
        {10, "_ROTATION", {-11, 0, 0}, Qt::green, 0.3f, 1.5708f},
        {11, "_LINGUALBUCCALL", {-12.5f, 0, 0}, Qt::blue, 0.3f, 2},
        {13, "_EXTRUSION", {0, 0, 13.5f}, Qt::green, 0.3f, 2},
        {15, "_TRNXZ", {0, 0, 0}, Qt::cyan, 0.3f, 0},
        {16, "_TRNYZ", {0, 0, 0}, Qt::gray, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Handler3D* h = scene()->addObjectHandler(model, c.kind, true);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->name, QString("upperArch") + c.suffix);
        expectNear(h->getPosition(), c.position, 1e-4f);
        expectNear(h->getColour(), point(c.colour.redF(), c.colour.greenF(), c.colour.blueF()), 1e-3f);
        EXPECT_NEAR(h->getSize(), c.size, 1e-6f);
        EXPECT_NEAR(h->getTravelLimit(), c.limit, 1e-6f);
    }
}

TEST_F(HandlerControllerTest, EditorHandlesTakeTheEditorsNameAndRows) {
    RecordingHandlerOwner editor("BEditor");
    const point o(1, 2, 3), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), offset(0, 0, -4);
    struct Case {
        int kind;
        int number;  // -1: the named variant with an empty suffix
        bool byKind;
        const char* name;
        point position;
        QColor colour;
        float size;
    };
    const Case cases[] = {
        {0, -1, true, "BEditor_VIEWPAN", o, Qt::yellow, 0.2f},
        {5, 7, true, "BEditor_TRNX007", o + x * 11.0f, Qt::green, 0.2f},
        {6, 8, false, "BEditor_TRNY008", o + offset, Qt::red, 0.2f},
        {3, 12, true, "BEditor_ROTYZ012", o + z * 10.0f, Qt::red, 0.2f},
        {4, 1234, true, "BEditor_ROTZX1234", o + x * 10.0f, Qt::blue, 0.2f},
        {14, 9, true, "BEditor_TRNXY009", o, QColor(Qt::magenta).lighter(150), 0.2f},
        {9, 10, true, "BEditor010", {0, 0, 0}, Qt::black, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handler3D* h =
            c.number < 0 ? scene()->addEditorHandler(&editor, c.kind, "", o, x, y, z, o, 10, c.byKind, offset)
                         : scene()->addNumberedEditorHandler(&editor, c.kind, c.number, o, x, y, z, o, 10,
                                                             c.byKind, offset);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->name, c.name);
        expectNear(h->getPosition(), c.position, 1e-4f);
        expectNear(h->getColour(), point(c.colour.redF(), c.colour.greenF(), c.colour.blueF()), 1e-3f);
        EXPECT_NEAR(h->getSize(), c.size, 1e-6f);
    }
    EXPECT_EQ(HandlerOwner::handlerNumber("BEditor_ROTYZ012"), 12);
    EXPECT_EQ(HandlerOwner::handlerNumber("BEditor_VIEWPAN"), 0);
    scene()->removeEditorHandlers(&editor);
    EXPECT_FALSE(scene()->hasHandlers());
}

TEST_F(HandlerControllerTest, HandleHandedBackUnderItsNameIsFiledOnce) {
    Object3D* model = addModel("model");
    Handler3D* first = scene()->addObjectHandler(model, 5, true);
    Handler3D* again = scene()->addObjectHandler(model, 5, true);
    EXPECT_EQ(first, again);
    frame();
    EXPECT_EQ(controller()->getPickableHandles().size(), 1u);
    scene()->removeObjectHandlers(model);
    EXPECT_FALSE(scene()->hasHandlers()) << "removed once, nothing left to reach";
}

// --- reference glyphs ---

TEST_F(HandlerControllerTest, ReferenceGlyphsAreMadeOnceAndShownAsNeeded) {
    Object3D* model = addModel("model");
    scene()->addObjectHandler(model, 5, true);
    scene()->addObjectHandler(model, 6, true);
    const auto& axes = scene()->*SceneAccess::axes;
    int refFrom = 0;
    for (Axis3D* a : axes)
        refFrom += a->getName() == "RefFrom";
    EXPECT_EQ(refFrom, 1);
    Axis3D* toothAxis = scene()->getAxis3D("RefToothAxis");
    Marker3D* cr = scene()->getMarker3D("RefCR");
    Disk3D* disk = scene()->getDisk3D("RefDisk");
    ASSERT_TRUE(toothAxis && cr && disk && scene()->getAxis3D("RefFrom") && scene()->getAxis3D("RefTo"));
    EXPECT_FALSE(toothAxis->persistent);
    EXPECT_FALSE(toothAxis->isVisible() || cr->isVisible() || disk->isVisible())
        << "kinds 0 to 7 show no tooth frame";

    scene()->addObjectHandler(model, 9, true);
    EXPECT_TRUE(toothAxis->isVisible());
    EXPECT_TRUE(cr->isVisible());
    controller()->disableAll();
    EXPECT_FALSE(toothAxis->isVisible() || cr->isVisible());
    EXPECT_TRUE(controller()->getPickableHandles().empty());
    EXPECT_FALSE(controller()->pickHandler(point(400, 300, 0), false, false, true));

    // A picked rotation handle shows its disc and start direction; removing the handles hides them.
    scene()->removeObjectHandlers(model);
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* rotation = scene()->addObjectHandler(model, 2, true);
    frame();
    mouse(QEvent::MouseButtonPress, pixelOf(rotation->getPosition()), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(disk->isVisible());
    EXPECT_TRUE(scene()->getAxis3D("RefFrom")->isVisible());
    scene()->removeObjectHandlers(model);
    EXPECT_FALSE(disk->isVisible() || scene()->getAxis3D("RefFrom")->isVisible());
}

// --- pick tree ---

TEST_F(HandlerControllerTest, HiddenButEnabledHandleCanBePicked) {
    Object3D* model = addModel("model");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 5, true);
    h->setHidden(true);
    frame();
    ASSERT_EQ(controller()->getPickableHandles().size(), 1u);
    EXPECT_FALSE(h->isVisible());
    const point at = scene()->projectToScreen(h->getPosition());
    log->clear();
    EXPECT_TRUE(controller()->pickHandler(at, false, false, false));
    EXPECT_TRUE(h->isActive());
    EXPECT_TRUE(log->take().isEmpty()) << "no handlerSelected without emitSignal";
}

// --- drags through the view ---

TEST_F(HandlerControllerTest, TranslationDragMovesRecordsHandlesAndCommittedMesh) {
    Object3D* model = addModel("arch");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 5, true);
    Handler3D* other = scene()->addObjectHandler(model, 6, true);
    frame();
    log->clear();
    dragHandle(h, h->getPosition() + point(3, 0, 0));
    const QStringList entries = log->take();
    // The release ends the drag, then the hover pick finds the handle again.
    EXPECT_EQ(names(entries),
              (QStringList{"handlerSelected", "handlerTranslation", "handlerTransform",
                           "handlerMovementCompleted", "handlerSelected", "undoRedoStateChanged"}));
    const float moved = lastValue(entries, "handlerTranslation 5");
    EXPECT_NEAR(moved, 3.0f, 0.1f);
    EXPECT_NEAR(h->getPosition()[0], 13 + moved, 1e-3f);
    EXPECT_NEAR(other->getPosition()[0], moved, 1e-3f) << "every handle of the object follows";
    EXPECT_NEAR(model->mesh->getFrameOrigin()[0], moved, 1e-3f);
    EXPECT_NEAR(model->mesh->vertices[0][0], 10.0f, 1e-5f) << "the mesh waits for the commit";
    model->commitGeometry(false);
    EXPECT_NEAR(model->mesh->vertices[0][0], 10.0f + moved, 1e-3f) << "the records moved";
    EXPECT_NEAR(model->mesh->vertices[1][0], -10.0f + moved, 1e-3f);
}

TEST_F(HandlerControllerTest, ShiftTranslationReseatsTheFrameAndLeavesTheObject) {
    Object3D* model = addModel("arch");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 5, true);
    frame();
    dragHandle(h, h->getPosition() + point(3, 0, 0), Qt::ShiftModifier);
    const float moved = model->mesh->getFrameOrigin()[0];
    EXPECT_NEAR(moved, 3.0f, 0.1f);
    EXPECT_NEAR(h->getPosition()[0], moved + 13.0f, 1e-3f) << "placed again from the moved frame";
    model->commitGeometry(false);
    EXPECT_NEAR(model->mesh->vertices[0][0], 10.0f, 1e-5f) << "the drawn object stayed";
}

TEST_F(HandlerControllerTest, PanDragFollowsTheCursor) {
    Object3D* model = addModel("model");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 0, true);
    frame();
    log->clear();
    dragHandle(h, point(4, 2, 0));
    const QStringList entries = log->take();
    EXPECT_TRUE(names(entries).contains("handlerMovement"));
    expectNear(model->mesh->getFrameOrigin(), point(4, 2, 0), 0.1f);
    expectNear(h->getPosition(), model->mesh->getFrameOrigin(), 1e-4f);
}

TEST_F(HandlerControllerTest, RotationAboutZHasOneSenseFromBothSides) {
    const struct {
        const char* side;
        point a, b, d;
    } sides[] = {{"front", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {"behind", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        Object3D* model = addModel(QString("model-") + side.side);
        look(side.a, side.b, side.d);
        Handler3D* h = scene()->addObjectHandler(model, 2, true);
        frame();
        log->clear();
        const point target = rotatedAboutZ(h->getPosition(), 0.3f);
        dragHandle(h, target);
        const float angle = lastValue(log->take(), "handlerRotation 2");
        EXPECT_NEAR(angle, 0.3f, 0.02f);
        expectNear(h->getPosition(), target, 0.2f);
        // The records turned by the angle reported: the +x corner lands at 10 (cos, sin).
        model->commitGeometry(false);
        expectNear(model->mesh->vertices[0], point(10 * std::cos(angle), 10 * std::sin(angle), 0), 1e-3f);
        scene()->removeObjectHandlers(model);
        scene()->removeObject3D(model, false);
    }
}

TEST_F(HandlerControllerTest, ViewRotationTurnsAboutTheViewAxisThroughThePivot) {
    // Looking along +y with z up: the handle sits 5 above the frame origin, straight up on screen.
    Object3D* model = addModel("model");
    look(point(1, 0, 0), point(0, 0, 1), point(0, -1, 0));
    Handler3D* h = scene()->addObjectHandler(model, 1, true);
    frame();
    expectNear(h->getPosition(), point(0, 0, 5), 1e-5f);
    log->clear();
    const float a = 0.3f;
    const point target(5 * std::sin(a), 0, 5 * std::cos(a));
    dragHandle(h, target);
    const float angle = lastValue(log->take(), "handlerRotation 1");
    EXPECT_NEAR(std::fabs(angle), a, 0.02f);
    expectNear(h->getPosition(), target, 0.2f);
    // The whole object turned with the handle about the view axis through the origin: +z corner included.
    model->commitGeometry(false);
    expectNear(model->mesh->vertices[4], target * 2.0f, 0.4f);
    EXPECT_NEAR(model->mesh->vertices[2][1], 10.0f, 1e-3f) << "the view axis itself stays put";
}

TEST_F(HandlerControllerTest, ToothTranslationsMoveAlongTheirFrameAxis) {
    // The tooth frame: X along world z, Y along world x, Z along world y. Each row looks so that the
    // moving axis lies in the screen plane: from the side for X, from the front for Y and Z.
    const struct {
        int kind;
        point axis, right, up, along;
    } rows[] = {{11, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
                {12, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                {13, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Object3D* model = addModel(QString("tooth%1").arg(row.kind), point(0, 0, 0), true);
        look(row.right, row.up, row.along);
        // Room for handles 12.5 to 13.5 from the centre.
        scene()->fitViewToBox(point(-20, -20, -20), point(20, 20, 20), false);
        Handler3D* h = scene()->addObjectHandler(model, row.kind, true);
        frame();
        ASSERT_EQ(controller()->getPickableHandles().size(), 1u);
        log->clear();
        const point p0 = h->getPosition();
        const QPoint step = pixelOf(p0 + row.axis) - pixelOf(p0);
        ASSERT_GE(step.manhattanLength(), 5) << "the axis lies in the screen plane";
        ASSERT_TRUE(viewport()->rect().contains(pixelOf(p0)));
        // 1.5 stays inside the tooth translations' travel limit of 2; a pixel is about 0.15 here.
        const float travel = 1.5f;
        dragHandle(h, p0 + row.axis * travel);
        EXPECT_NEAR(lastValue(log->take(), QString("handlerTranslation %1").arg(row.kind)), travel, 0.15f);
        expectNear(model->mesh->getFrameOrigin(), row.axis * travel, 0.15f);
        expectNear(h->getPosition(), p0 + row.axis * travel, 0.15f);
        // The resistance-centre marker shows at the handle's centre while a tooth translation runs.
        Marker3D* cr = scene()->getMarker3D("RefCR");
        ASSERT_NE(cr, nullptr);
        expectNear(cr->getPosition(), h->getCentre(), 1e-4f);
        scene()->removeObjectHandlers(model);
        scene()->removeObject3D(model, false);
    }
}

TEST_F(HandlerControllerTest, TravelLimitStopsTheDragAndCarriesItsOffset) {
    Object3D* model = addModel("tooth", point(0, 0, 0), true);
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 8, true);
    frame();
    const point centre = h->getRotationCentre();
    ASSERT_EQ(controller()->getPickableHandles().size(), 1u);
    log->clear();
    dragHandle(h, centre + rotatedAboutZ(h->getPosition() - centre, 0.7f));
    EXPECT_NEAR(lastValue(log->take(), "handlerRotation 8"), 0.5f, 1e-4f);
    EXPECT_NEAR(h->getTravelOffset(), 0.5f, 1e-4f);
    frame();
    dragHandle(h, centre + rotatedAboutZ(h->getPosition() - centre, 0.2f));
    EXPECT_NEAR(lastValue(log->take(), "handlerRotation 8"), 0.5f, 1e-4f) << "the next drag starts at 0.5";
    EXPECT_NEAR(h->getTravelOffset(), 0.5f, 1e-4f);
}

TEST_F(HandlerControllerTest, ShiftDragPassesTheLimitAndKeepsTheOffset) {
    Object3D* model = addModel("tooth", point(0, 0, 0), true);
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 8, true);
    frame();
    ASSERT_EQ(controller()->getPickableHandles().size(), 1u);
    const point centre = h->getRotationCentre();
    log->clear();
    dragHandle(h, centre + rotatedAboutZ(h->getPosition() - centre, 0.7f), Qt::ShiftModifier);
    EXPECT_NEAR(lastValue(log->take(), "handlerRotation 8"), 0.7f, 0.02f);
    EXPECT_EQ(h->getTravelOffset(), 0.0f);
    // After a Shift release the glyphs shown at the next pick are yellow.
    EXPECT_EQ(scene()->getAxis3D("RefFrom")->getColor(), QColor(255, 255, 0));
}

TEST_F(HandlerControllerTest, PlaneTranslationIsSilent) {
    Object3D* model = addModel("model");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 14, true);
    frame();
    log->clear();
    dragHandle(h, point(3, -2, 0));
    const QStringList entries = names(log->take());
    for (const char* s : {"handlerTranslation", "handlerRotation", "handlerMovement", "handlerTransform"})
        EXPECT_FALSE(entries.contains(s)) << s;
    EXPECT_EQ(controller()->getAccumulatedValue(), 0.0f);
    expectNear(model->mesh->getFrameOrigin(), point(3, -2, 0), 0.1f);
}

TEST_F(HandlerControllerTest, RotationStepWhoseRayMissesThePlaneIsSkipped) {
    Object3D* model = addModel("model");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 2, true);
    frame();
    ASSERT_TRUE(controller()->pickHandler(scene()->projectToScreen(h->getPosition()), true, false, false));
    look(point(1, 0, 0), point(0, 0, -1), point(0, 1, 0));  // rays now run within the plane
    const point before = h->getPosition();
    log->clear();
    controller()->dragHandler(QPoint(450, 250), false);
    EXPECT_TRUE(log->take().isEmpty());
    expectNear(h->getPosition(), before, 0);
}

TEST_F(HandlerControllerTest, EditorFollowsItsHandleThroughItsSlots) {
    RecordingHandlerOwner editor("Ed");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    const point o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Handler3D* h = scene()->addNumberedEditorHandler(&editor, 5, 7, o, x, y, z, o, 10, true, o);
    frame();
    editor.take();
    dragHandle(h, h->getPosition() + point(2, 0, 0));
    const QString n = "Ed_TRNX007";
    EXPECT_EQ(
        editor.take(),
        (QStringList{"handlerSelected " + n, "highlightedHandler " + n + " 1", "updateHandler 7",
                     "updateHandler " + n, "transformHandlerCompleted 7", "transformHandlerCompleted " + n,
                     "highlightedHandler " + n + " 0", "highlightedHandler " + n + " 1"}));
    EXPECT_NEAR(h->getPosition()[0], 13.0f, 0.1f);
    scene()->removeEditorHandlers(&editor);
}

// A refresh while an editor's handle is active tells that editor nothing is selected; once its handles
// are removed, presses where they stood reach none of its slots.
TEST_F(HandlerControllerTest, RefreshDeselectsAndRemovedHandlesCallNothing) {
    RecordingHandlerOwner editor("Ed"), other("Other");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    const point o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Handler3D* h = scene()->addNumberedEditorHandler(&editor, 5, 7, o, x, y, z, o, 10, true, o);
    frame();
    const QPoint at = pixelOf(h->getPosition());
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    editor.take();
    scene()->addNumberedEditorHandler(&other, 7, 1, point(0, 20, 0), x, y, z, o, 10, true, o);
    EXPECT_EQ(editor.take(), QStringList{"handlerSelected "});
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);

    scene()->removeEditorHandlers(&editor);
    editor.take();
    frame();
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(editor.take().isEmpty());
    scene()->removeEditorHandlers(&other);
}

// An editor slot that rebuilds the handles mid-drag leaves the drag without its handle: the drag is over
// there (no further slot calls, the new handle stays where it was made), and the new handle drags as any.
TEST_F(HandlerControllerTest, AHandleRebuiltByItsEditorDuringADragEndsTheDrag) {
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    const QString n = "Ed_TRNX007";
    const struct {
        const char* slot;
        float rebuiltAt;  // x of the new handle: where the old one stood when the slot ran
        bool hovered;     // the hover pick after the release finds the new handle under the cursor
        QStringList calls;
    } cases[] = {
        {"handlerSelected", 11, false, {"handlerSelected " + n}},
        {"highlightedHandler", 11, false, {"handlerSelected " + n, "highlightedHandler " + n + " 1"}},
        {"updateHandler",
         16,
         true,
         {"handlerSelected " + n, "highlightedHandler " + n + " 1", "updateHandler 7",
          "highlightedHandler " + n + " 1"}},
        {"transformHandlerCompleted",
         16,
         true,
         {"handlerSelected " + n, "highlightedHandler " + n + " 1", "updateHandler 7", "updateHandler " + n,
          "transformHandlerCompleted 7", "highlightedHandler " + n + " 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        RebuildingEditor editor(scene(), c.slot);
        Handler3D* first = editor.make(point(11, 0, 0));
        frame();
        editor.take();
        dragHandle(first, point(16, 0, 0));
        EXPECT_EQ(editor.take(), c.calls);
        ASSERT_EQ(editor.made, 2) << "the slot rebuilt the handle";
        EXPECT_NEAR(editor.handle->getPosition()[0], c.rebuiltAt, 0.5f);
        EXPECT_EQ(controller()->currentHandler() == editor.handle, c.hovered);

        Handler3D* rebuilt = editor.handle;
        frame();
        const float from = rebuilt->getPosition()[0];
        dragHandle(rebuilt, rebuilt->getPosition() + point(3, 0, 0));
        EXPECT_EQ(editor.handle, rebuilt);
        EXPECT_NEAR(rebuilt->getPosition()[0], from + 3, 0.5f);
        EXPECT_TRUE(editor.take().contains("transformHandlerCompleted " + n));
        scene()->removeEditorHandlers(&editor);
    }
}

// Names come from project files and may repeat: an object or an editor named like another owner gets
// handles of its own, with the same name, and dragging or removing them leaves the other's alone.
TEST_F(HandlerControllerTest, OwnersOfOneNameGetHandlesOfTheirOwn) {
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Object3D* first = addModel("tooth");
    Handler3D* firsts = scene()->addObjectHandler(first, 5, true);
    const point at = firsts->getPosition();
    // Another object comes to carry the name (an undo record puts back an element whose name was taken).
    Object3D* second = addModel("second", point(0, 30, 0));
    second->name = "tooth";
    Handler3D* seconds = scene()->addObjectHandler(second, 5, true);
    ASSERT_NE(seconds, firsts);
    EXPECT_EQ(seconds->name, firsts->name);
    expectNear(firsts->getPosition(), at, 0);
    expectNear(seconds->getPosition(), point(13, 30, 0), 1e-4f);
    RecordingHandlerOwner editor("tooth");
    Handler3D* editors =
        scene()->addEditorHandler(&editor, 5, "", point(0, -30, 0), point(1, 0, 0), point(0, 1, 0),
                                  point(0, 0, 1), point(0, -30, 0), 10, true, point(0, 0, 0));
    EXPECT_NE(editors, firsts);
    EXPECT_NE(editors, seconds);
    expectNear(firsts->getPosition(), at, 0);
    EXPECT_EQ(controller()->objectHandler(first, 5), firsts);
    EXPECT_EQ(controller()->objectHandler(second, 5), seconds);

    frame();
    dragHandle(seconds, seconds->getPosition() + point(3, 0, 0));
    const float moved = second->mesh->getFrameOrigin()[0];
    EXPECT_NEAR(moved, 3, 0.5f);
    EXPECT_NEAR(seconds->getPosition()[0], 13 + moved, 1e-3f);
    expectNear(first->mesh->getFrameOrigin(), point(0, 0, 0), 0);
    expectNear(firsts->getPosition(), at, 0);

    scene()->removeObjectHandlers(second);
    scene()->removeEditorHandlers(&editor);
    EXPECT_EQ(controller()->objectHandler(first, 5), firsts);
    EXPECT_EQ(controller()->getPickableHandles().size(), 1u);
    scene()->removeObjectHandlers(first);
    EXPECT_FALSE(scene()->hasHandlers());
}

// --- numeric moves ---

TEST_F(HandlerControllerTest, NumericMoveTakesTheHandlesOwnObject) {
    Object3D* a = addModel("a");
    Object3D* b = addModel("b", point(30, 0, 0));
    Handler3D* ha = scene()->addObjectHandler(a, 5, true);
    Handler3D* hb = scene()->addObjectHandler(b, 5, true);
    for (auto [handle, moved, still] : {std::tuple{ha, a, b}, std::tuple{hb, b, a}}) {
        const point m0 = moved->mesh->getFrameOrigin(), s0 = still->mesh->getFrameOrigin();
        log->clear();
        EXPECT_TRUE(scene()->moveByHandler(handle, false, 1.5f));
        EXPECT_EQ(log->take(), (QStringList{"undoRedoStateChanged", "objectChanged " + moved->name}));
        expectNear(moved->mesh->getFrameOrigin(), m0 + point(1.5f, 0, 0), 1e-5f);
        expectNear(still->mesh->getFrameOrigin(), s0, 0);
    }
    a->commitGeometry(false);
    EXPECT_NEAR(a->mesh->vertices[0][0], 11.5f, 1e-4f);
    EXPECT_FALSE(scene()->moveByHandler(ha, false, 0.0f));
    Handler3D* pan = scene()->addObjectHandler(a, 0, true);
    EXPECT_FALSE(scene()->moveByHandler(pan, false, 2.0f));
}

// --- lifetime ---

TEST_F(HandlerControllerTest, ClearAllLeavesNothingToReach) {
    Object3D* model = addModel("model");
    RecordingHandlerOwner editor("Ed");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 5, true);
    scene()->addEditorHandler(&editor, 6, "x", point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1),
                              point(0, 0, 0), 10, true, point(0, 0, 0));
    frame();
    const QPoint at = pixelOf(h->getPosition());
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    scene()->clearAll();
    EXPECT_FALSE(scene()->hasHandlers());
    mouse(QEvent::MouseMove, at + QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at + QPoint(10, 0), Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    frame();
    // Handles made afterwards get fresh reference glyphs.
    Object3D* again = addModel("again");
    EXPECT_NE(scene()->addObjectHandler(again, 2, true), nullptr);
    EXPECT_NE(scene()->getDisk3D("RefDisk"), nullptr);
}

TEST_F(HandlerControllerTest, HeldObjectKeepsItsHandlesUntilItsLastHolderDeletesIt) {
    // An undo record's hold: the object leaves the scene, comes back with its handles, leaves again and
    // is deleted by the record; the controller must not keep a dangling owner.
    Object3D* model = addModel("model");
    look(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    Handler3D* h = scene()->addObjectHandler(model, 5, true);
    model->retain();
    scene()->removeObject3D(model, false);
    EXPECT_TRUE(scene()->hasHandlers());
    scene()->insertObject3D(model);
    frame();
    EXPECT_EQ(controller()->objectHasEnabledHandler(model), true);
    EXPECT_TRUE(scene()->moveByHandler(h, false, 1.0f));
    scene()->removeObject3D(model, false);
    model->release();
    EXPECT_FALSE(scene()->hasHandlers());
    frame();
    mouse(QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    // A handle made afterwards for a new object is the only one filed.
    Object3D* again = addModel("again");
    EXPECT_NE(scene()->addObjectHandler(again, 5, true), nullptr);
    EXPECT_EQ(controller()->getPickableHandles().size(), 1u);
}

TEST_F(HandlerControllerTest, ObjectDeletedByTheSceneLosesItsHandlesFirst) {
    Object3D* model = addModel("model");
    scene()->addObjectHandler(model, 5, true);
    scene()->removeObject3D(model, false);
    EXPECT_FALSE(scene()->hasHandlers());
    frame();
    mouse(QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
}

}  // namespace
