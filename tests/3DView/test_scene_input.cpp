// The scene's mouse input without OpenGL: events sent straight to the scene drive the button mapping of
// the two mouse settings, the point, object, curve and continuous picks with their signals in order,
// marker selection and moves, the rotation-centre pick, the rubber-band selection and handle grabs.
#include <gtest/gtest.h>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <cmath>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/selectoritem.h"
#include "MeshKernel/MeshGenerator.h"
#include "scene_input_support.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// Opens the message item, the selection flag and the rubber band to the checks; the input still
// goes through the scene's event handling.
class InputScene : public TestScene {
public:
    using CustomOpenGLScene::messageItem;
    using CustomOpenGLScene::selectionInProgress;
    using CustomOpenGLScene::selector;
    using TestScene::TestScene;
};

class SceneInputTest : public ::testing::Test {
protected:
    // The scene is 800 x 600, so pixel (400, 300) is the middle of the view, where many of the
    // tests click.
    void SetUp() override {
        scene.resize(800, 600);
        scene.fitView(false);
    }

    // Builds the event a view would deliver, with the same pixel as scene position and, mapped to
    // the desktop, as screen position. `button` is the one that caused the event and `buttons` are
    // those held down after it. sendEvent returns when the scene has handled the event, so the
    // event can live on the stack and its signals are in the log by then.
    void send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(p);
        event.setScreenPos(view.mapToGlobal(p));
        event.setButton(button);
        event.setButtons(buttons);
        event.setModifiers(modifiers);
        event.setAccepted(false);
        QCoreApplication::sendEvent(&scene, &event);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        send(QEvent::GraphicsSceneMousePress, p, b, b, m);
    }
    // A move has no causing button, just the held ones; Qt::NoButton makes it a hover.
    void move(QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers m = Qt::NoModifier) {
        send(QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, b, m);
    }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        send(QEvent::GraphicsSceneMouseRelease, p, b, Qt::NoButton, m);
    }
    // Sends the double-click event alone, without the press and release that surround it in real
    // use. A test that needs the release sends it itself.
    void doubleClick(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        send(QEvent::GraphicsSceneMouseDoubleClick, p, Qt::LeftButton, Qt::LeftButton, m);
    }
    // The whole way is covered in one move event, so the scene sees a single large step.
    void drag(QPoint from, QPoint to, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
        press(from, b, m);
        move(to, b, m);
        release(to, b, m);
    }
    // The delta is in eighths of a degree, as in Qt: 120 is one notch of a common mouse wheel.
    void wheel(QPoint p, int delta) {
        QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
        event.setScenePos(p);
        event.setScreenPos(view.mapToGlobal(p));
        event.setDelta(delta);
        event.setAccepted(false);
        QCoreApplication::sendEvent(&scene, &event);
    }

    // A fine unit-radius sphere; the scene is fitted to what it holds.
    Object3D* addSphere(const QString& name, point centre, float radius = 1.0f) {
        meshkernel::Mesh* m = meshkernel::MeshGenerator().sphere(64, 32);
        // Scales about the origin before shifting; the other order would scale the centre as well.
        for (point& v : m->vertices)
            v = centre + v * radius;
        Object3D* o = scene.addObject3D(m, name, true, false);
        return o;
    }
    // A frame is made first so that the projection follows the current camera and size. Rounding
    // to whole pixels can move the click by up to half a pixel, which the tolerances of the pick
    // checks have to allow for.
    QPoint pixelOf(point p) {
        scene.frame();
        const point s = scene.projectToScreen(p);
        return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
    }

    // The view comes before the scene that takes it, and the log comes last because it listens to
    // the scene; destruction runs the other way.
    glWidget view;
    InputScene scene{&view};
    SignalLog log{&scene};
};

void expectNear(point got, point want, float tolerance) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

// --- button mapping ---

enum class Moved { Nothing, Rotation, Pan, Zoom };

TEST_F(SceneInputTest, DragsMapToRotatePanAndZoomByTheTwoSettings) {
    const struct {
        bool threeButtons, altAsDoubleClick;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        Moved expected;
    } cases[] = {
        {false, false, Qt::LeftButton, Qt::NoModifier, Moved::Rotation},
        {false, false, Qt::LeftButton, Qt::ShiftModifier, Moved::Zoom},
        {false, false, Qt::LeftButton, Qt::ControlModifier, Moved::Nothing},
        {false, false, Qt::RightButton, Qt::NoModifier, Moved::Pan},
        {false, false, Qt::RightButton, Qt::ShiftModifier, Moved::Pan},
        {false, false, Qt::MiddleButton, Qt::NoModifier, Moved::Nothing},
        {false, true, Qt::LeftButton, Qt::ControlModifier, Moved::Pan},
        {false, true, Qt::LeftButton, Qt::NoModifier, Moved::Rotation},
        {true, false, Qt::LeftButton, Qt::NoModifier, Moved::Nothing},
        {true, false, Qt::LeftButton, Qt::ShiftModifier, Moved::Nothing},
        {true, false, Qt::RightButton, Qt::NoModifier, Moved::Rotation},
        {true, false, Qt::RightButton, Qt::ShiftModifier, Moved::Rotation},
        {true, false, Qt::MiddleButton, Qt::NoModifier, Moved::Pan},
        {true, false, Qt::LeftButton, Qt::ControlModifier, Moved::Nothing},
        {true, true, Qt::LeftButton, Qt::ControlModifier, Moved::Pan},
    };
    // Counts the table rows for the failure message, as the rows have no names.
    int row = 0;
    for (const auto& c : cases) {
        // Lives for one row, so each row is tested under its own pair of settings.
        MouseSettings settings(c.threeButtons, c.altAsDoubleClick);
        // Angles and scale start from the same values in each row. The shift is not reset, so it
        // is copied below and compared with that copy.
        scene.setViewAngles(std::numbers::pi / 2, std::numbers::pi / 2, -std::numbers::pi / 2);
        scene.scale = 0.8;
        const double angles[3] = {scene.alpha, scene.beta, scene.gamma};
        const double shift[3] = {scene.shift[0], scene.shift[1], scene.shift[2]};
        // Goes 50 pixels across and 60 down, so a mapping that follows one direction alone would
        // still show a change.
        drag(QPoint(400, 300), QPoint(450, 360), c.button, c.modifiers);
        // One answer is given for each row, in a fixed order: a changed angle means rotation,
        // otherwise a changed scale means zoom, otherwise a changed shift means pan. A zoom that
        // also moves the shift is therefore still read as a zoom.
        Moved moved = Moved::Nothing;
        if (scene.alpha != angles[0] || scene.beta != angles[1] || scene.gamma != angles[2])
            moved = Moved::Rotation;
        else if (scene.scale != 0.8)
            moved = Moved::Zoom;
        else if (scene.shift[0] != shift[0] || scene.shift[1] != shift[1] || scene.shift[2] != shift[2])
            moved = Moved::Pan;
        EXPECT_EQ(int(moved), int(c.expected)) << "row " << row;
        ++row;
    }
}

TEST_F(SceneInputTest, WheelZoomsEitherWayButNotOverASelection) {
    scene.scale = 1.0;
    wheel(QPoint(400, 300), 120);
    // One notch forward multiplies or raises 1.0 to 1.03, and one notch back has to undo it
    // exactly. A factor of 0.97 on the way back would give 0.9991 and fail.
    EXPECT_NEAR(scene.scale, 1.03, 1e-6);
    wheel(QPoint(400, 300), -120);
    EXPECT_NEAR(scene.scale, 1.0, 1e-6);

    scene.setSelectionMode(true);
    // In selection mode a double-click opens the rectangle, and from then on the wheel must leave
    // the scale alone.
    doubleClick(QPoint(300, 200));
    wheel(QPoint(400, 300), 120);
    EXPECT_NEAR(scene.scale, 1.0, 1e-6) << "selection in progress";
}

// --- point picks and markers ---

TEST_F(SceneInputTest, PointPickReportsTheSurfacePointInOrder) {
    Object3D* target = addSphere("target", point(0, 0, 0));
    (void)target;
    scene.setPickTarget("target");
    scene.setPickPointMode(true);
    log.clear();
    // The viewer looks along +y, so (0, -1, 0) is the point of the unit sphere that faces it.
    doubleClick(pixelOf(point(0, -1, 0)));
    const QStringList got = log.take();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], "pointPicked");
    EXPECT_EQ(got[1], "pointPickedOnObject -1 target");
    EXPECT_TRUE(got[2].startsWith("facePicked "));
    // Ties the two signals to one face: if the third entry is "facePicked 17", the fourth must be
    // "pointfacePicked 17".
    EXPECT_EQ(got[3], "point" + got[2]);
    // take() empties the names but leaves the points, which are kept in the order of the signals
    // that carried them. The tolerance covers the pixel rounding and the flat faces of the sphere.
    expectNear(log.points[0], point(0, -1, 0), 0.01f);
    EXPECT_EQ(log.points[1], log.points[0]);
}

TEST_F(SceneInputTest, PickRayMeetsTheFrontAfterPanAndTurn) {
    addSphere("target", point(3, 1, -2), 2.0f);
    scene.setPickTarget("target");
    scene.setPickPointMode(true);
    // Pan the sphere off the middle, then turn a quarter about the middle: that brings it towards the
    // viewer by more than its radius, nearer than a ray starting at a fixed depth would begin.
    drag(QPoint(600, 300), QPoint(250, 300), Qt::RightButton);
    drag(QPoint(400, 300), QPoint(700, 300), Qt::LeftButton);
    // The view direction points away from the viewer, so its negative leads back to it. Two units
    // that way from the centre, one radius, is the nearest point of the sphere.
    const point towardsViewer = scene.getViewDirection() * -1.0f;
    const point front = point(3, 1, -2) + towardsViewer * 2.0f;
    log.clear();
    doubleClick(pixelOf(front));
    ASSERT_FALSE(log.points.empty()) << "the ray missed";
    expectNear(log.points[0], front, 0.05f);
}

TEST_F(SceneInputTest, MarkerIsSelectedThenMovedToTheNextPick) {
    addSphere("target", point(0, 0, 0));
    scene.setPickTarget("target");
    scene.setPickPointMode(true);
    // Lies well above the first pick. It must be neither selected nor moved, which the last check
    // confirms.
    Marker3D* far = scene.addMarker3D(point(0, -1, 0.9f), 0.05f, Qt::blue, "far", QString(), QString(), 1);
    // A marker right where the first pick lands.
    log.clear();
    doubleClick(QPoint(400, 300));
    ASSERT_FALSE(log.points.empty());
    const point where = log.points[0];
    Marker3D* near = scene.addMarker3D(where, 0.05f, Qt::red, "near", QString(), QString(), 1);

    log.clear();
    // The same pixel again, but now a marker lies there: the click selects it and reports no new
    // surface point.
    doubleClick(QPoint(400, 300));
    EXPECT_EQ(log.take(), QStringList{"pointSelected near"});
    EXPECT_EQ(scene.getSelectedMarker(), near);

    // With a marker selected, a click elsewhere on the surface moves it there. The empty name in
    // the second signal tells that the selection has ended, so a further click would not move the
    // marker again.
    doubleClick(QPoint(460, 300));
    EXPECT_EQ(log.take(), (QStringList{"pointEdited near", "pointSelected ", "restartLandmarkSequence"}));
    ASSERT_FALSE(log.points.empty());
    EXPECT_EQ(near->getPosition(), log.points[0]);
    // Sixty pixels to the right is a step along +x here, so the marker must have left its old
    // place and not just been reported as edited.
    EXPECT_GT(near->getPosition()[0], where[0] + 0.1f);
    EXPECT_EQ(scene.getSelectedMarker(), nullptr);
    EXPECT_EQ(far->getPosition(), point(0, -1, 0.9f));
}

TEST_F(SceneInputTest, ControlPressOnTheSurfaceOnlyDeselects) {
    addSphere("target", point(0, 0, 0));
    scene.setPickTarget("target");
    scene.setPickPointMode(true);
    doubleClick(QPoint(400, 300));
    const point where = log.points.at(0);
    Marker3D* marker = scene.addMarker3D(where, 0.05f, Qt::red, "m", QString(), QString(), 1);
    // The second click on the same pixel hits the marker just added and selects it, which the rest
    // of the test builds on.
    doubleClick(QPoint(400, 300));
    ASSERT_EQ(scene.getSelectedMarker(), marker);
    log.clear();
    // The same place that a plain double-click would move the marker to. With Ctrl the selection
    // is dropped instead, shown by the empty name, and the position stays.
    press(QPoint(460, 300), Qt::LeftButton, Qt::ControlModifier);
    release(QPoint(460, 300), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(log.take(), QStringList{"pointSelected "});
    EXPECT_EQ(scene.getSelectedMarker(), nullptr);
    EXPECT_EQ(marker->getPosition(), where);
}

TEST_F(SceneInputTest, ContinuousPickingRunsFromDoubleClickToRelease) {
    addSphere("target", point(0, 0, 0));
    scene.setPickTarget("target");
    scene.setContinuousPickMode(true);
    log.clear();
    // One pick in this mode gives these four signals. pointPickedOnObject comes last here, while
    // the single pick reports it second.
    const QStringList four = {"pointPicked", "facePicked", "pointfacePicked", "pointPickedOnObject"};
    // Cuts each entry at its first space, so face numbers and object names, which change with the
    // position, drop out of the comparison.
    auto names = [](QStringList l) {
        for (QString& s : l)
            s = s.section(' ', 0, 0);
        return l;
    };
    doubleClick(QPoint(400, 300));
    EXPECT_EQ(names(log.take()), four);
    // Each move with the button held makes one full pick, so two moves give the four names twice.
    move(QPoint(410, 300), Qt::LeftButton);
    move(QPoint(420, 305), Qt::LeftButton);
    EXPECT_EQ(names(log.take()), four + four);
    release(QPoint(420, 305));
    EXPECT_EQ(log.take(), QStringList{"pickContinuoslyEnd"});
    // The button still counts as held in this move, but the release has ended the picking and a
    // move does not start it again.
    move(QPoint(430, 305), Qt::LeftButton);
    EXPECT_TRUE(log.take().filter("picked", Qt::CaseInsensitive).isEmpty());
}

TEST_F(SceneInputTest, ContinuousPickingWithThreeButtonsRunsWhileShiftOrCtrlIsHeld) {
    MouseSettings settings(true, false);
    addSphere("target", point(0, 0, 0));
    scene.setPickTarget("target");
    scene.setContinuousPickMode(true);
    log.clear();
    // With three buttons a plain double-click is not the start signal; the Shift press below is.
    doubleClick(QPoint(400, 300));
    EXPECT_TRUE(log.take().filter("Picked").isEmpty()) << "a double-click does not start it";
    press(QPoint(400, 300), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(log.take().size(), 4);
    // Ctrl in place of Shift keeps the picking going, as either key will do.
    move(QPoint(410, 300), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(log.take().size(), 4);
    // Letting go of the keys ends the run although the button is still down. The move after it
    // holds Shift again and must stay silent, since a new press would be needed.
    move(QPoint(420, 300), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(log.take(), QStringList{"pickContinuoslyEnd"});
    move(QPoint(430, 300), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(log.take().filter("Picked").isEmpty());
}

// --- objects and curves ---

TEST_F(SceneInputTest, ObjectPickTakesTheNearestOpaqueObjectThroughTranslucentOnes) {
    // The viewer looks along +y: "front" lies between it and "back", "glass" in front of both.
    addSphere("back", point(0, 6, 0));
    addSphere("front", point(0, 0, 0));
    Object3D* glass = addSphere("glass", point(0, -6, 0));
    glass->setAlpha(0.5f);
    scene.setPickObjectMode(true);
    log.clear();
    doubleClick(pixelOf(point(0, 0, 0)));
    const QStringList got = log.take();
    // The object's name comes first, then the point on it. The face number is not fixed here, so
    // the second entry is checked at its start and its end.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], "objectPicked front");
    EXPECT_TRUE(got[1].startsWith("pointPickedOnObject ")) << got[1].toStdString();
    EXPECT_TRUE(got[1].endsWith(" front"));
    expectNear(log.points[0], point(0, -1, 0), 0.01f);

    // Once opaque, the nearest sphere stops the ray itself, and "front" behind it is no longer
    // reached.
    glass->setAlpha(1.0f);
    doubleClick(pixelOf(point(0, 0, 0)));
    EXPECT_EQ(log.take().value(0), "objectPicked glass");
}

TEST_F(SceneInputTest, APromptsObjectsArePickedThroughWhateverLiesInFront) {
    // Along the viewer's +y: translucent "glass", opaque "front", the curve "between", then "back"; a
    // hidden sphere behind them all.
    Object3D* glass = addSphere("glass", point(0, -6, 0));
    glass->setAlpha(0.5f);
    addSphere("front", point(0, 0, 0));
    addSphere("back", point(0, 6, 0));
    addSphere("hidden", point(0, 12, 0))->setVisible(false);
    // Crosses the line of sight at (0, 3, 0), behind "front" and before "back", so its place in
    // depth decides the cases with curves.
    scene.addCurve3D({point(-1, 3, 0), point(1, 3, 0)}, Qt::black, "between", 1);
    struct Case {
        const char* wanted;  // null: no filter
        bool curves;
        const char* picked;
    };
    const Case cases[] = {
        {nullptr, false, "objectPicked front"},
        {"back", false, "objectPicked back"},
        {"glass", false, "objectPicked glass"},
        // Nothing wanted on the ray: the ordinary pick, so that the command can say what it wants.
        {"hidden", false, "objectPicked front"},
        {"nowhere", false, "objectPicked front"},
        {nullptr, true, "objectPicked front"},
        // Only a wanted object nearer than the curve hides it.
        {"back", true, "curvePicked between"},
        {"nowhere", true, "curvePicked between"},
        {"glass", true, "objectPicked glass"},
    };
    scene.setPickObjectMode(true);
    // Computed once: the picks do not move the camera, so the pixel holds for all cases.
    const QPoint at = pixelOf(point(0, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wanted ? c.wanted : "no filter") + (c.curves ? " with curves" : ""));
        if (c.wanted)
            scene.setObjectPickFilter(
                [wanted = QString(c.wanted)](const Object3D& o) { return o.name == wanted; });
        else
            scene.setObjectPickFilter({});
        scene.setPickCurveMode(c.curves);
        log.clear();
        doubleClick(at);
        // The space in "Picked " matters: it keeps "objectPicked front" and "curvePicked between"
        // but passes over "pointPickedOnObject", where no space follows the word. With nothing
        // left, value(0) is an empty string and the case fails readably.
        EXPECT_EQ(log.take().filter("Picked ").value(0).toStdString(), c.picked);
    }
    // The rotation centre goes on what the view shows, whatever a prompt wants.
    scene.setPickObjectMode(false);
    scene.setPickCurveMode(false);
    scene.setObjectPickFilter([](const Object3D& o) { return o.name == "back"; });
    scene.startRotationCenterPick();
    doubleClick(at);
    // This is the near side of "front": the translucent sphere is passed through, and the filter
    // that wants "back" is not asked.
    expectNear(scene.rotationCenter, point(0, -1, 0), 0.01f);
}

TEST_F(SceneInputTest, ObjectPickOnTheBackgroundDisablesAllHandles) {
    Object3D* model = addSphere("model", point(0, 0, 0));
    Handler3D* handle = scene.addObjectHandler(model, 5, true);
    scene.setPickObjectMode(true);
    log.clear();
    // Far to the left of the sphere, on the background: the pick reports an empty name, and the
    // handle that was registered enabled goes off.
    doubleClick(QPoint(20, 300));
    EXPECT_EQ(log.take(), QStringList{"objectPicked "});
    EXPECT_FALSE(handle->isEnabled());
    // Picking the object enables its handles again.
    doubleClick(QPoint(400, 300));
    EXPECT_EQ(log.take().value(0), "objectPicked model");
    EXPECT_TRUE(handle->isEnabled());
}

TEST_F(SceneInputTest, AltPressActsAsDoubleClickWhenTheSettingSaysSo) {
    addSphere("model", point(0, 0, 0));
    scene.setPickObjectMode(true);
    {
        // The block ends these settings before the second pair is made.
        MouseSettings settings(false, false);
        log.clear();
        press(QPoint(400, 300), Qt::LeftButton, Qt::AltModifier);
        release(QPoint(400, 300), Qt::LeftButton, Qt::AltModifier);
        EXPECT_TRUE(log.take().filter("objectPicked").isEmpty());
    }
    MouseSettings settings(false, true);
    press(QPoint(400, 300), Qt::LeftButton, Qt::AltModifier);
    release(QPoint(400, 300), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(log.take().value(0), "objectPicked model");
}

TEST_F(SceneInputTest, CurveModeWithoutACurveInReachReportsAnEmptyName) {
    scene.addCurve3D({point(5, 0, 5), point(6, 0, 5)}, Qt::black, "far", 1);
    scene.setPickCurveMode(true);
    log.clear();
    // The curve lies far from the middle of the view, so nothing is in reach. The command still
    // gets its answer, as an empty name.
    doubleClick(QPoint(400, 300));
    EXPECT_EQ(log.take(), QStringList{"curvePicked "});
}

TEST_F(SceneInputTest, CurvesArePickedWithinAFewPixelsWhateverTheViewport) {
    // Points 0.002 apart along x: each case tests the distance from the curve, not from a point.
    std::vector<point> dense;
    // Runs from x = -2 to x = 2 in 2001 points.
    for (int i = -1000; i <= 1000; ++i)
        dense.emplace_back(0.002f * float(i), 0.0f, 0.0f);
    scene.addCurve3D(dense, Qt::black, "line", 1);
    scene.setPickCurveMode(true);
    struct Case {
        int width, height;
        int pixelsOff;
        bool picked;
    };
    // The reach is in pixels of the screen, not a share of the viewport: 7 pixels off still picks
    // and 14 no longer does, both at 800 x 600 and at 1600 x 1000.
    const Case cases[] = {
        {800, 600, 0, true}, {800, 600, 4, true},   {800, 600, 7, true},   {800, 600, 14, false},
        {400, 300, 5, true}, {400, 300, 14, false}, {1600, 1000, 7, true}, {1600, 1000, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.pixelsOff) + " px off");
        // Resizes before fitting, so that the fit uses the new size and pixelOf below then
        // projects with both.
        scene.resize(c.width, c.height);
        scene.fitView(false);
        log.clear();
        // The viewer looks along +y: screen rows go along -z.
        doubleClick(pixelOf(point(0.3f, 0, 0)) + QPoint(0, c.pixelsOff));
        EXPECT_EQ(log.take().value(0).toStdString(), c.picked ? "curvePicked line" : "curvePicked ");
    }
}

TEST_F(SceneInputTest, ACurveIsPickedBetweenItsPoints) {
    // Just two points, 4 apart. The click at x = 0.5 is 1.5 away from the nearer one, so a test
    // against the points alone would miss the curve.
    scene.addCurve3D({point(-2, 0, 0), point(2, 0, 0)}, Qt::black, "segment", 1);
    scene.fitView(false);
    scene.setPickCurveMode(true);
    log.clear();
    doubleClick(pixelOf(point(0.5f, 0, 0)) + QPoint(0, 2));
    EXPECT_EQ(log.take().value(0).toStdString(), "curvePicked segment");
    ASSERT_FALSE(log.points.empty());
    EXPECT_NEAR(log.points[0][0], 0.5f, 0.02f);
    // The click was 2 pixels off the line, but the reported point must lie on it: y and z are 0,
    // and x follows the click.
    EXPECT_NEAR(meshkernel::dist(log.points[0], point(log.points[0][0], 0, 0)), 0.0f, 1e-5f)
        << "on the curve";
}

// --- rotation centre ---

TEST_F(SceneInputTest, RotationCentrePickWithoutObjectsEndsAtOnce) {
    log.clear();
    // With nothing to pick, the command finishes inside this call and leaves a message on show.
    // The double-click that follows is therefore an ordinary one without signals.
    scene.startRotationCenterPick();
    EXPECT_EQ(log.take(), QStringList{"overcommandFinished"});
    EXPECT_TRUE(scene.messageItem->isVisible());
    doubleClick(QPoint(400, 300));
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(SceneInputTest, RotationCentrePickEndsOnTheNextDoubleClickHitOrMiss) {
    addSphere("model", point(2, 0, 1));
    const double shift[3] = {scene.shift[0], scene.shift[1], scene.shift[2]};
    scene.startRotationCenterPick();
    EXPECT_TRUE(scene.messageItem->isVisible());
    log.clear();
    // A click on the background ends the mode as well: the finish signal comes, the message goes
    // and the view is not shifted.
    doubleClick(QPoint(10, 300));
    EXPECT_EQ(log.take(), QStringList{"overcommandFinished"});
    EXPECT_FALSE(scene.messageItem->isVisible());
    EXPECT_EQ(scene.shift[0], shift[0]);
    EXPECT_EQ(scene.shift[2], shift[2]);

    scene.startRotationCenterPick();
    // Lies (0.5, -0.8, 0.3) from the sphere's centre, a length of about 0.99, so it is as good as
    // on the surface and on the side facing the viewer.
    const QPoint onSphere = pixelOf(point(2.5f, -0.8f, 1.3f));
    doubleClick(onSphere);
    EXPECT_EQ(log.take(), QStringList{"overcommandFinished"});
    // The picked point is the new centre and shows in the middle of the view.
    EXPECT_NEAR(meshkernel::dist(scene.rotationCenter, point(2, 0, 1)), 1.0f, 0.02f);
    // Half of 800 x 600 is (400, 300); one pixel is allowed for the rounding in pixelOf.
    const QPoint middle = pixelOf(scene.rotationCenter);
    EXPECT_NEAR(middle.x(), 400, 1);
    EXPECT_NEAR(middle.y(), 300, 1);
    doubleClick(onSphere);
    EXPECT_TRUE(log.take().isEmpty()) << "the mode has ended";
}

// --- rubber-band selection ---

TEST_F(SceneInputTest, SelectionRunsFromDoubleClickToDoubleClick) {
    log.clear();
    scene.setSelectionMode(true);
    EXPECT_EQ(log.take(), QStringList{"interactionModeChanged"});
    doubleClick(QPoint(300, 200));
    EXPECT_TRUE(scene.selectionInProgress);
    // No button is held: between the two double-clicks the rectangle follows the bare mouse. From
    // (300, 200) to (380, 280) it must cover (370, 270).
    move(QPoint(340, 260), Qt::NoButton);
    move(QPoint(380, 280), Qt::NoButton);
    EXPECT_TRUE(scene.selector->boundingRect().contains(QPointF(370, 270)));
    press(QPoint(380, 280));
    release(QPoint(380, 280));
    EXPECT_TRUE(scene.selectionInProgress) << "a release never ends the rectangle";
    EXPECT_TRUE(log.take().isEmpty());
    doubleClick(QPoint(380, 280));
    EXPECT_EQ(log.take(), QStringList{"selectionCompleted"});
    EXPECT_FALSE(scene.selectionInProgress);
    // Completing keeps the rectangle's points for the command that asked for them; cancelSelection
    // is what ends the hold on the camera later.
    EXPECT_TRUE(scene.selector->hasPoints());

    // The finished rectangle holds the camera still until the command lets it go.
    const double alpha = scene.alpha, scale = scene.scale;
    // This drag would turn the view under the default settings, and the wheel below would zoom, so
    // unchanged values mean that both were held back.
    drag(QPoint(400, 300), QPoint(470, 340), Qt::LeftButton);
    wheel(QPoint(400, 300), 120);
    EXPECT_EQ(scene.alpha, alpha);
    EXPECT_EQ(scene.scale, scale);
    scene.cancelSelection();
    EXPECT_TRUE(log.take().isEmpty());
    scene.setSelectionMode(false);
    drag(QPoint(400, 300), QPoint(470, 340), Qt::LeftButton);
    // The same drag now turns the view, which shows that the hold above came from the selection.
    EXPECT_NE(scene.alpha, alpha);
}

TEST_F(SceneInputTest, ControlPressInSelectionModeReportsThePointWithItsFace) {
    addSphere("target", point(0, 0, 0));
    scene.setPickTarget("target");
    scene.setSelectionMode(true);
    log.clear();
    press(QPoint(400, 300), Qt::LeftButton, Qt::ControlModifier);
    const QStringList got = log.take();
    ASSERT_EQ(got.size(), 4);
    // Takes everything after the first space of "facePicked ...", the face number. The full list
    // is then built from it, so three signals must agree on one face. The single point pick gives
    // -1 in pointPickedOnObject instead.
    const QString face = got[2].section(' ', 1);
    EXPECT_NE(face, "-1");
    EXPECT_EQ(got, (QStringList{"pointPicked", "pointPickedOnObject " + face + " target",
                                "facePicked " + face, "pointfacePicked " + face}));
}

TEST_F(SceneInputTest, SelectionModeLeavesPointModeAndEscapeDropsTheRectangle) {
    scene.setPickPointMode(true);
    // The two modes exclude each other, so turning selection on has to turn point picking off.
    scene.setSelectionMode(true);
    EXPECT_FALSE(scene.isPickPointMode());
    EXPECT_TRUE(scene.isSelectionMode());
    doubleClick(QPoint(300, 200));
    log.clear();
    // Unlike the closing double-click, this drops the points and does not report a completed
    // selection.
    scene.cancelSelection();
    EXPECT_FALSE(scene.selectionInProgress);
    EXPECT_FALSE(scene.selector->hasPoints());
    EXPECT_TRUE(log.take().isEmpty());
}

// --- handles ---

TEST_F(SceneInputTest, HoverSelectsAHandleAndDoubleClickReportsIt) {
    Object3D* model = addSphere("model", point(0, 0, 0));
    scene.frame();
    Handler3D* handle = scene.addObjectHandler(model, 5, true);
    const QPoint at = pixelOf(handle->getPosition());
    log.clear();
    // One pixel beside the handle is near enough for a hover to select it and make it active.
    move(at + QPoint(1, 0), Qt::NoButton);
    EXPECT_EQ(log.take(), QStringList{"handlerSelected 5"});
    EXPECT_TRUE(handle->isActive());
    // The modifiers are passed on as a number after the handle's name, so the receiver can tell a
    // Shift click from a plain one.
    doubleClick(at, Qt::ShiftModifier);
    EXPECT_EQ(log.take(), QStringList{QString("handlerPicked model_TRNX %1").arg(int(Qt::ShiftModifier))});

    // A press grabs it, and the release ends the drag with an undo state change.
    press(at);
    EXPECT_EQ(log.take(), QStringList{"handlerSelected 5"});
    move(at + QPoint(30, 0), Qt::LeftButton);
    // An exact comparison with the start angle is right here, since a grabbed handle must leave
    // the angle untouched.
    EXPECT_EQ(scene.alpha, std::numbers::pi / 2) << "a handle drag does not turn the view";
    release(at + QPoint(30, 0));
    // Looks for one entry and not for the whole list, because the move may log signals of its own
    // before the release.
    EXPECT_TRUE(log.take().contains("undoRedoStateChanged"));
}

}  // namespace
