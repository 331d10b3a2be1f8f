// The tubes of the support bars page on the real main window: placement by one pick on a band (side by x,
// offset by band or extension, outward and inward surfaces, the turn onto the refined normal), the picks
// that are ignored, the failed hole, the sizes and their hole rules, the type change, the rebuild in
// place, the moves and the removal. Picks are emitted scene signals (supports_fixture.h).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "3DObjects/ObjectTransformer.h"
#include "MeshKernel/MeshGenerator.h"
#include "builders/tubemesh.h"
#include "pick_exit.h"
#include "point_checks.h"
#include "supports_fixture.h"

namespace {

using meshkernel::point;

// The two offsets differ, so the distance at which a tube stands tells which of them was applied:
// 0.7 for band_0 and band_1, 1.2 for band_2 and band_3.
constexpr float kBandOffset = 0.7f;
constexpr float kExtensionOffset = 1.2f;

// Fixture for the tube tests. A test opens the page with start(), puts a ball under a band's name
// with addBall(), then arms the pick button and picks through placeAt(). The expected pose comes
// from restTube(), which builds the same tube unplaced from the same wizard sizes. A test that
// needs special sizes writes them to the wizard before start().
class SupportTubesTest : public SupportsTest {
protected:
    // The base set-up comes first, since the wizard is used straight after it. The offsets are in
    // place before a test calls start().
    void SetUp() override {
        SupportsTest::SetUp();
        wizard->setBandExtOffset(kBandOffset);
        wizard->setExtensionExtOffset(kExtensionOffset);
    }
    // A smooth ball standing for a band: its normals are known everywhere.
    Object3D* addBall(const QString& name, point centre, float radius) {
        // The sphere is taken as a unit ball about the origin, so scaling a vertex and adding the
        // centre puts the surface exactly radius away: centre (1, 0, 0) and radius 2 give a
        // surface point at (3, 0, 0) with normal (1, 0, 0).
        meshkernel::Mesh* ball = meshkernel::MeshGenerator().sphere(64, 64);
        for (point& v : ball->vertices)
            v = centre + radius * v;
        // An earlier ball of the same name goes first. The placement cases use band_0 twice with
        // different centres, and a lookup by name must find the new one.
        scene()->removeObject3DNamed(name, false);
        return scene()->addObject3D(ball, name, false, false);
    }
    // Goes through the real radio button, so the page's own type change runs, including its
    // question when tubes are present.
    void chooseGeneric() {
        ui->rbGenericTubes->click();
        settle();
    }
    // The rest pose of the tube that a pick at x would make with the page's settings.
    std::unique_ptr<meshkernel::Mesh> restTube(float x, bool tavro) {
        // makeTubeMesh also reports a name through this argument. It is not used here, as the
        // tests spell out the names they expect.
        QString name;
        // The length is read once because the hole is given a length 0.35 greater than the tube's:
        // a tube of 6 gets a hole body of 6.35. The sign of x chooses the side, with negative x
        // for the right tube.
        const float l = wizard->tubeLength();
        return tubemesh::makeTubeMesh(wizard->isUpperArchScheme(), x < 0, tavro,
                                      point(wizard->tubeWidth(), wizard->tubeHeight(), l),
                                      point(wizard->tubeHoleWidth(), wizard->tubeHoleHeight(), l + 0.35f),
                                      wizard->tubeFilletRadius(), name);
    }
    // The button is clicked for each placement, because a pick that places a tube also ends the
    // pick mode. A second pick without it would do nothing.
    void placeAt(const point& p, const QString& on) {
        ui->pbPickTubePosition_supports->click();
        pick(p, on);
    }
};

// Runs one placement per row and checks the name, pose, colour and released navigation. The rows
// share one page, so the tube type chosen in one row carries over to the next.
TEST_F(SupportTubesTest, APickOnABandPlacesTheTubeBySideAndOffset) {
    struct Case {
        const char* band;
        point centre;  // of the ball of radius 2
        point p;
        bool tavro;
        const char* name;
        float offset;  // along the unit normal at p
        point normal;
    };
    // The normal points from the ball's centre to p, so the centre decides whether the surface
    // faces outward. Row one places at 3 + 0.7 = 3.7 and row two, on an extension, at 3 + 1.2 =
    // 4.2. In the last row the centre lies beyond p, the normal is (-1, 0, 0) and the offset 1.2 +
    // 1.5 = 2.7, which gives x = 0.3. The catalogue rows must stay ahead of the generic ones,
    // since the loop switches to generic and not back.
    const Case cases[] = {
        {"band_0", {1, 0, 0}, {3, 0, 0}, true, "tube_left", kBandOffset, {1, 0, 0}},
        {"band_2", {1, 0, 0}, {3, 0, 0}, true, "tube_left", kExtensionOffset, {1, 0, 0}},
        {"band_1", {-1, 0, 0}, {-3, 0, 0}, true, "tube_right", kBandOffset, {-1, 0, 0}},
        {"band_0", {-1, 0, 0}, {-3, 0, 0}, false, "tubeg_right", kBandOffset, {-1, 0, 0}},
        // The surface faces the middle of the arch: a generic tube stands 1.5 further off, turned round.
        {"band_3", {5, 0, 0}, {3, 0, 0}, false, "tubeg_left", kExtensionOffset + 1.5f, {-1, 0, 0}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " " << c.name);
        // The first two rows both make tube_left. Without this removal the second could find the
        // first row's tube and pass without having placed one.
        scene()->removeObject3DNamed(c.name, false);
        addBall(c.band, c.centre, 2.0f);
        if (!c.tavro) chooseGeneric();
        // Counted after the type change, so that only the placement itself can move the number.
        const int changes = changed->count();
        placeAt(c.p, c.band);
        Object3D* tube = scene()->getObject3D(c.name);
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ(tube->getColor(), QColor(29, 175, 214));
        EXPECT_TRUE(tube->isVisible());
        // The refined normal is the pick's here, and the direction is turned onto it; the ball's facets
        // tilt the normals by a degree or two.
        const std::unique_ptr<meshkernel::Mesh> rest = restTube(c.p[0], c.tavro);
        // The expected pose is the rest pose shifted by this point with no turn, because the
        // normals in the table lie along the x axis. The inward row expects the rest frame as
        // well.
        const point placed = c.p + c.offset * c.normal;
        expectNear(tube->mesh->frame_origin, rest->frame_origin + placed, 0.1f, "origin");
        expectNear(tube->mesh->frame_axis_x, rest->frame_axis_x, 0.05f, "frame x");
        // One successful pick ends the mode: the page stops picking, the navigation is given back
        // and both scene pick modes are off.
        EXPECT_FALSE(command->isPickingTube());
        EXPECT_TRUE(navigationReleased());
        EXPECT_FALSE(scene()->isPickObjectMode() || scene()->isPickPointMode());
        // Catalogue tubes leave the framework's change count alone, yet the document is marked as
        // modified for either type.
        EXPECT_EQ(changed->count(), changes + (c.tavro ? 0 : 1)) << "generic tubes change the framework";
        EXPECT_TRUE(window->isModified());
    }
}

// Checks that position and direction come from different normals: the offset runs along the normal
// at the pick, while the turn uses the normal found beside it.
TEST_F(SupportTubesTest, TheTubeTurnsOntoTheNormalRefinedBesideThePick) {
    start();
    // On a ball about the origin the surface at 30 degrees faces (cos 30, sin 30, 0); the rays from 2 mm
    // outside meet it higher up, where it faces a little more upwards.
    addBall("band_0", {0, 0, 0}, 3.0f);
    // A point of the ball at 30 degrees, about (2.598, 1.5, 0). An oblique pick is needed here, as
    // on the x axis both normals would agree and the turn would be nothing.
    const point p(3.0f * 0.8660254f, 1.5f, 0.0f);
    placeAt(p, "band_0");
    Object3D* tube = scene()->getObject3D("tube_left");
    ASSERT_NE(tube, nullptr);
    const point n = meshkernel::normalized(p);
    // With the offset of 0.7 the point lies 3.7 from the centre, at about (3.204, 1.85, 0).
    const point placed = p + kBandOffset * n;
    // Solves x² + y² + z² = 9 for the height y = 1.85 and z² = 0.25, that is half a unit to either
    // side. This gives x = 2.308.
    const float x = std::sqrt(9.0f - placed[1] * placed[1] - 0.25f);
    // The z part is left at 0, as the two sides cancel. The direction is about (0.780, 0.625, 0),
    // roughly 38.7 degrees instead of the 30 at the pick, a difference well above the tolerances
    // below.
    const point refined = meshkernel::normalized(point(x, placed[1], 0.0f));
    // The turn takes the x axis, which the rest pose faces on this side, onto the refined
    // direction within the xy plane.
    const meshkernel::xform turn = meshkernel::rotation_from_to({1, 0, 0}, {refined[0], refined[1], 0}, 1e-6);
    const std::unique_ptr<meshkernel::Mesh> rest = restTube(p[0], true);
    expectNear(tube->mesh->frame_axis_x, turn * rest->frame_axis_x, 0.02f, "frame x");
    expectNear(tube->mesh->frame_axis_y, turn * rest->frame_axis_y, 0.02f, "frame y");
    // The rest origin is turned first and then shifted. Shifting first would swing the placed
    // point itself about the world origin.
    expectNear(tube->mesh->frame_origin, turn * rest->frame_origin + placed, 0.05f, "origin");
}

// An ignored pick must leave the mode as it was, so the button is clicked once and the rows below
// all run on that one armed pick.
TEST_F(SupportTubesTest, PicksOffABandOrInwardForCatalogueTubesAreIgnored) {
    start();
    // Both balls pass through (3, 0, 0). On band_0 the surface faces inward there, on upperArch
    // outward, so the upperArch pick can be refused only for its name and the band_0 pick only for
    // its direction.
    addBall("band_0", {5, 0, 0}, 2.0f);
    addBall("upperArch", {1, 0, 0}, 2.0f);
    ui->pbPickTubePosition_supports->click();
    EXPECT_TRUE(command->isPickingTube());
    EXPECT_TRUE(navigationLocked());
    EXPECT_EQ(sceneMessage(),
              "Please select a point on the vestibular side of the framework\nwhere place the tube");
    // The controls are locked while the pick is waiting, so sizes and type cannot change under it.
    EXPECT_FALSE(ui->frSupports->isEnabled() || ui->pbPickTubePosition_supports->isEnabled());
    struct Case {
        const char* what;
        std::function<void()> pickIt;
    };
    const Case cases[] = {
        {"not a band",
         [&] {
             pick({3, 0, 0}, "upperArch");
         }},
        {"inward surface, catalogue tube",
         [&] {
             pick({3, 0, 0}, "band_0");
         }},
        {"a point forwarded from a curve",
         [&] {
             // The same point arrives by the curve signal and under a bar's name. It must not be
             // taken for a pick on a band.
             emit scene()->pointPickedOnCurve({3, 0, 0}, "bar_0");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.pickIt();
        // The part "tube" matches the names of both types, tube_left as well as tubeg_left.
        EXPECT_TRUE(scene()->getObjects3DContaining("tube").isEmpty());
        EXPECT_TRUE(command->isPickingTube());
        EXPECT_TRUE(navigationLocked());
        EXPECT_TRUE(scene()->isPickPointMode());
    }
    // Leaving gives everything back.
    command->leaveCommand();
    // Leaving the command without a placed tube has to end the mode too, or the navigation would
    // stay locked on the next page.
    EXPECT_FALSE(command->isPickingTube());
    EXPECT_TRUE(navigationReleased());
}

// The tube's pick is left as it was entered, and the next pick places the tube; a move of the placed tube
// ends as its button ends it, the place reached kept.
TEST_F(SupportTubesTest, EscapeOrCancelEndsTheTubePickAndALaterPickPlacesTheTube) {
    start();
    // Escape is a key press, and Qt delivers keys to the active window, so the test stops here if
    // the window cannot be activated.
    ASSERT_TRUE(activateWindow(window.get()));
    // With the centre at 5 and a radius of 2, the point (7, 0, 0) lies on the outward side, so it
    // is a valid place for a catalogue tube.
    addBall("band_0", {5, 0, 0}, 2.0f);
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        ui->pbPickTubePosition_supports->click();
        ASSERT_TRUE(command->isPickingTube());
        ASSERT_TRUE(pickCancelShown(window.get()));
        takePickExit(window.get(), way, ui->pbPickTubePosition_supports);
        EXPECT_FALSE(command->isPickingTube());
        EXPECT_TRUE(navigationReleased());
        EXPECT_EQ(sceneMessage(), "");
        EXPECT_TRUE(ui->frSupports->isEnabled() && ui->pbPickTubePosition_supports->isEnabled());
        // This is the very pick that places a tube further down. Finding none here therefore shows
        // that the mode is off, and not that the point was refused.
        pick({7, 0, 0}, "band_0");
        EXPECT_TRUE(scene()->getObjects3DContaining("tube").isEmpty()) << "a pick after the way out";
    }
    placeAt({7, 0, 0}, "band_0");
    EXPECT_FALSE(scene()->getObjects3DContaining("tube").isEmpty());
    EXPECT_TRUE(navigationReleased());

    // Both rounds move the same tube, placed once above. It must outlive the first way out for the
    // second round to have something to move.
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(std::string("move by ") + pickExitName(way));
        ui->pbMoveTubeLeft_supports->click();
        ASSERT_NE(command->tubeMover(), nullptr);
        ASSERT_TRUE(navigationLocked());
        ASSERT_TRUE(pickCancelShown(window.get())) << "a visible way out while the tube moves";
        takePickExit(window.get(), way, ui->pbPickTubePosition_supports);
        EXPECT_EQ(command->tubeMover(), nullptr);
        // The move button is a toggle, so a way out that did not go through it has to uncheck it
        // as well. Left checked, its next click would read as the end of a move.
        EXPECT_FALSE(ui->pbMoveTubeLeft_supports->isChecked());
        EXPECT_TRUE(navigationReleased());
        EXPECT_FALSE(pickCancelShown(window.get()));
        EXPECT_TRUE(ui->frSupports->isEnabled() && ui->pbPickTubePosition_supports->isEnabled());
        EXPECT_NE(scene()->getObject3D("tube_left"), nullptr);
    }
}

// The name is made from the side, so each side holds at most one tube. After two identical
// placements exactly one tube_left is left, and only the left move button is enabled.
TEST_F(SupportTubesTest, ASecondTubeOnASideReplacesTheFirst) {
    start();
    addBall("band_0", {1, 0, 0}, 2.0f);
    placeAt({3, 0, 0}, "band_0");
    placeAt({3, 0, 0}, "band_0");
    EXPECT_EQ(scene()->getObjects3DContaining("tube_left").size(), 1);
    EXPECT_TRUE(ui->pbMoveTubeLeft_supports->isEnabled());
    EXPECT_FALSE(ui->pbMoveTubeRight_supports->isEnabled());
    EXPECT_TRUE(ui->pbRemoveTubes_supports->isEnabled());
}

// A hole wider and higher than the tube leaves nothing of it: no tube, and the user is told.
TEST_F(SupportTubesTest, AGenericTubeWhoseHoleCannotBeCutIsNotPlaced) {
    // The sizes are written to the wizard before the page opens. Typed into the page's boxes, a
    // hole of 3 in a tube of 2 would be cut down to fit and the failure could not be reached.
    wizard->setTubeWidth(2.0f);
    wizard->setTubeHeight(2.0f);
    wizard->setTubeHoleWidth(3.0f);
    wizard->setTubeHoleHeight(3.0f);
    start();
    addBall("band_0", {1, 0, 0}, 2.0f);
    chooseGeneric();
    // The reply is queued before the pick, because the message box comes up as a result of it.
    boxes.queue(QMessageBox::Ok);
    placeAt({3, 0, 0}, "band_0");
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The tube has not been built.");
    EXPECT_TRUE(scene()->getObjects3DContaining("tube").isEmpty());
    // A failed build ends the pick just as a successful one does, so the user is not left in a
    // locked view.
    EXPECT_FALSE(command->isPickingTube());
    EXPECT_TRUE(navigationReleased());
}

// The rule is hole <= size - 2 x fillet, applied to width and height separately. It can only
// shrink a hole: when a limit grows, the hole keeps its size.
TEST_F(SupportTubesTest, TheWallBesideTheHoleIsNeverThinnerThanTheFillet) {
    struct Case {
        const char* what;
        float width, height, fillet, holeWidth, holeHeight;
        // A pointer to member names the one spin box that the row edits, so a single loop can
        // drive the width, height, fillet and hole boxes alike.
        QDoubleSpinBox* Ui_MainWindow::*box;
        double value;
        float wantHoleWidth, wantHoleHeight;
        double shownHoleWidth, shownHoleHeight;
    };
    // In the first row the height limit is 2 - 2 x 0.8 = 0.4 while the width limit is 3 - 1.6 =
    // 1.4, so the hole width of 1 stays. In the row that takes the width down to 2 the limit is 2
    // - 0.6 = 1.4, so a hole of 1.8 shrinks to 1.4. A hole typed as 2.8 in a tube of 3 ends at 3 -
    // 0.6 = 2.4.
    const Case cases[] = {
        {"fillet 0.8 on height 2: hole height 0.4, shown at the minimum", 3, 2, 0.3f, 1, 0.5f,
         &Ui_MainWindow::dsbTubeFilletRadius, 0.8, 1, 0.4f, 1, 0.5},
        {"fillet 0.3 beside a wall of 1: no change", 3, 3, 0.5f, 1, 1, &Ui_MainWindow::dsbTubeFilletRadius,
         0.3, 1, 1, 1, 1},
        {"fillet 0.8 on width 2: hole width 0.4", 2, 3, 0.3f, 0.5f, 1, &Ui_MainWindow::dsbTubeFilletRadius,
         0.8, 0.4f, 1, 0.5, 1},
        {"width down to 2 beside a hole of 1.8", 3, 3, 0.3f, 1.8f, 1, &Ui_MainWindow::dsbTubeWidth, 2.0, 1.4f,
         1, 1.4, 1},
        {"height down to 2 beside a hole of 1.8", 3, 3, 0.3f, 1, 1.8f, &Ui_MainWindow::dsbTubeHeight, 2.0, 1,
         1.4f, 1, 1.4},
        {"hole width past the wall", 3, 3, 0.3f, 1, 1, &Ui_MainWindow::dsbTubeHoleWidth, 2.8, 2.4f, 1, 2.4,
         1},
        {"hole height past the wall", 3, 3, 0.3f, 1, 1, &Ui_MainWindow::dsbTubeHoleHeight, 2.8, 1, 2.4f, 1,
         2.4},
        {"hole height within the wall", 3, 3, 0.3f, 1, 1, &Ui_MainWindow::dsbTubeHoleHeight, 2.0, 1, 2.0f, 1,
         2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wizard->setTubeWidth(c.width);
        wizard->setTubeHeight(c.height);
        wizard->setTubeFilletRadius(c.fillet);
        wizard->setTubeHoleWidth(c.holeWidth);
        wizard->setTubeHoleHeight(c.holeHeight);
        // The page is opened after the wizard is filled, so that its boxes start from the row's
        // sizes. The leaveCommand() at the end of the round lets the next row open it afresh.
        start();
        (ui->*c.box)->setValue(c.value);
        // The wizard and the boxes are compared separately, as they may differ: the box cannot go
        // below its minimum, so it shows 0.5 while the wizard keeps 0.4.
        EXPECT_NEAR(wizard->tubeHoleWidth(), c.wantHoleWidth, 1e-5f);
        EXPECT_NEAR(wizard->tubeHoleHeight(), c.wantHoleHeight, 1e-5f);
        EXPECT_NEAR(ui->dsbTubeHoleWidth->value(), c.shownHoleWidth, 1e-6);
        EXPECT_NEAR(ui->dsbTubeHoleHeight->value(), c.shownHoleHeight, 1e-6);
        command->leaveCommand();
    }
}

// The kind of hole is not stored by itself but read from the sizes: height 0 with a width is a
// round hole, both above 0 a rectangular one, and both 0 no hole.
TEST_F(SupportTubesTest, TheHoleControlsFollowTheWizardAndSetTheHoleKind) {
    wizard->setTubeHoleWidth(1.0f);
    wizard->setTubeHoleHeight(0.0f);
    start();
    EXPECT_TRUE(ui->cbTubeHoled->isChecked());
    EXPECT_TRUE(ui->rbTubeHoleCyl->isChecked()) << "height 0: a round hole";
    // isHidden() asks about the widget's own state. isVisible() would also be false when only a
    // parent is hidden, and so would not tell the two boxes apart.
    EXPECT_TRUE(ui->dsbTubeHoleHeight->isHidden());
    EXPECT_FALSE(ui->dsbTubeHoleWidth->isHidden());
    EXPECT_EQ(ui->dsbTubeHoleWidth->value(), 1.0);

    chooseGeneric();
    // Rectangular while the height is 0: the width is copied into it.
    ui->rbTubeHoleRect->click();
    EXPECT_EQ(wizard->tubeHoleHeight(), 1.0f);
    EXPECT_FALSE(ui->dsbTubeHoleHeight->isHidden());
    EXPECT_EQ(ui->dsbTubeHoleHeight->value(), 1.0);
    // Going back to round clears the height, since a height left above 0 would still mean a
    // rectangular hole.
    ui->rbTubeHoleCyl->click();
    EXPECT_EQ(wizard->tubeHoleHeight(), 0.0f);
    EXPECT_TRUE(ui->dsbTubeHoleHeight->isHidden());

    // No hole: width and height 0, both boxes hidden; holed again: the 0.8 round hole of the kind shown.
    ui->cbTubeHoled->click();
    EXPECT_EQ(wizard->tubeHoleWidth(), 0.0f);
    EXPECT_EQ(wizard->tubeHoleHeight(), 0.0f);
    EXPECT_TRUE(ui->dsbTubeHoleWidth->isHidden() && ui->dsbTubeHoleHeight->isHidden());
    EXPECT_FALSE(ui->frTubeHole->isEnabled());
    ui->cbTubeHoled->click();
    // The width of 1 from before the hole was switched off does not come back; the hole restarts
    // at 0.8. The height stays 0 because the round kind was the one chosen last.
    EXPECT_EQ(wizard->tubeHoleWidth(), 0.8f);
    EXPECT_EQ(wizard->tubeHoleHeight(), 0.0f);
}

TEST_F(SupportTubesTest, ChangingTheTypeAsksOnlyWithTubesAndARefusalKeepsThem) {
    start();
    EXPECT_TRUE(ui->rbTavroTubes->isChecked());
    EXPECT_TRUE(ui->gbTubeGeneric->isHidden());
    chooseGeneric();
    EXPECT_TRUE(asked.isEmpty()) << "no tubes, no question";
    EXPECT_FALSE(ui->gbTubeGeneric->isHidden());

    addBall("band_0", {1, 0, 0}, 2.0f);
    placeAt({3, 0, 0}, "band_0");
    ASSERT_NE(scene()->getObject3D("tubeg_left"), nullptr);
    // A single refusal is queued for the first change. The second click further down is accepted,
    // and the tubes go.
    answers = {false};
    ui->rbTavroTubes->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Change tubes type"));
    // Qt checks a radio button before it reports the click, so a refusal has to put the check back
    // on the generic button.
    EXPECT_TRUE(ui->rbGenericTubes->isChecked() && !ui->rbTavroTubes->isChecked());
    EXPECT_NE(scene()->getObject3D("tubeg_left"), nullptr);

    const int changes = changed->count();
    ui->rbTavroTubes->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(scene()->getObject3D("tubeg_left"), nullptr);
    EXPECT_TRUE(ui->gbTubeGeneric->isHidden());
    EXPECT_EQ(changed->count(), changes + 1) << "the generic tubes were part of the framework";
    EXPECT_FALSE(ui->pbRemoveTubes_supports->isEnabled());
}

// A rebuild gives the tube new sizes but takes its pose from the old one, with no new pick.
TEST_F(SupportTubesTest, ASizeChangeRebuildsTheGenericTubeWhereItStands) {
    start();
    chooseGeneric();
    addBall("band_0", {0, 0, 0}, 3.0f);
    // The oblique pick gives the tube a turned frame. On the x axis a rebuild that lost the turn
    // could go unnoticed.
    placeAt({3.0f * 0.8660254f, 1.5f, 0.0f}, "band_0");
    Object3D* before = scene()->getObject3D("tubeg_left");
    ASSERT_NE(before, nullptr);
    // The mesh is copied by value because the rebuild replaces the tube, and the old object must
    // not be read after that.
    const meshkernel::Mesh was(*before->mesh);
    const int changes = changed->count();
    ui->dsbTubeLenght->setValue(6.0);
    Object3D* after = scene()->getObject3D("tubeg_left");
    ASSERT_NE(after, nullptr);
    // The tolerance is far tighter than for a placement, since the pose is carried over and not
    // computed again from the ball's facets.
    expectNear(after->mesh->frame_origin, was.frame_origin, 1e-4f, "origin");
    expectNear(after->mesh->frame_axis_x, was.frame_axis_x, 1e-4f, "x");
    expectNear(after->mesh->frame_axis_z, was.frame_axis_z, 1e-4f, "z");
    // The length runs along the frame's z axis: the body's extent there is the new length.
    float lo = 1e9f, hi = -1e9f;
    // Projects each vertex onto the length axis and keeps the extremes. Only their difference is
    // compared, so it does not matter where along the tube the origin lies.
    for (const point& v : after->mesh->vertices) {
        const float t = meshkernel::dot(v - after->mesh->frame_origin, after->mesh->frame_axis_z);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    EXPECT_NEAR(hi - lo, 6.0f, 1e-3f);
    EXPECT_EQ(after->getColor(), QColor(29, 175, 214));
    EXPECT_EQ(changed->count(), changes + 1);
}

// Sizes that leave no wall (as a project may carry them) make the rebuilt tube impossible: it goes, and
// the user is told, rather than stay with sizes the build would no longer match.
TEST_F(SupportTubesTest, ARebuildWhoseHoleCannotBeCutRemovesTheTube) {
    start();
    chooseGeneric();
    addBall("band_0", {1, 0, 0}, 2.0f);
    placeAt({3, 0, 0}, "band_0");
    ASSERT_NE(scene()->getObject3D("tubeg_left"), nullptr);
    // Written straight to the wizard, past the boxes and their limits. The length change below
    // leaves the hole as it is and only sets off the rebuild.
    wizard->setTubeHoleWidth(6.0f);
    wizard->setTubeHoleHeight(6.0f);
    const int changes = changed->count();
    boxes.queue(QMessageBox::Ok);
    ui->dsbTubeLenght->setValue(5.0);
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The generic tubes have been removed.");
    EXPECT_EQ(scene()->getObject3D("tubeg_left"), nullptr);
    // The removal counts as one change of the framework, as the lost tube was part of it.
    EXPECT_EQ(changed->count(), changes + 1);
    EXPECT_FALSE(ui->pbMoveTubeLeft_supports->isEnabled());
}

TEST_F(SupportTubesTest, MovesLockThePageAndRemovalAsksOnlyWithTubes) {
    start();
    // Nothing to remove: no question, nothing changes but the document mark.
    ui->pbRemoveTubes_supports->setEnabled(true);
    // With no tubes the button is disabled, and Qt ignores click() on a disabled button. It is
    // enabled by hand above so that the handler runs at all.
    ui->pbRemoveTubes_supports->click();
    EXPECT_TRUE(asked.isEmpty());

    addBall("band_0", {1, 0, 0}, 2.0f);
    placeAt({3, 0, 0}, "band_0");
    ui->pbMoveTubeLeft_supports->click();
    ASSERT_NE(command->tubeMover(), nullptr);
    EXPECT_EQ(command->tubeMover()->getTarget(), scene()->getObject3D("tube_left"));
    EXPECT_TRUE(navigationLocked());
    EXPECT_FALSE(ui->frSupports->isEnabled() || ui->pbPickTubePosition_supports->isEnabled() ||
                 ui->pbRemoveTubes_supports->isEnabled());
    // The same button ends the move: the first click starts the mover on the tube, the second
    // drops it and unlocks the page.
    ui->pbMoveTubeLeft_supports->click();
    EXPECT_EQ(command->tubeMover(), nullptr);
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(ui->frSupports->isEnabled() && ui->pbPickTubePosition_supports->isEnabled());

    // Leaving during a move ends it and gives the navigation back.
    ui->pbMoveTubeLeft_supports->click();
    command->leaveCommand();
    EXPECT_EQ(command->tubeMover(), nullptr);
    EXPECT_TRUE(navigationReleased());
    // The page is entered again after the leave, with the tube still in the scene, so that the
    // removal has something to ask about.
    command->runCommand();

    answers = {false};
    ui->pbRemoveTubes_supports->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Remove the tubes"));
    EXPECT_NE(scene()->getObject3D("tube_left"), nullptr);
    // The refusal has been used up by the click before, so this one is accepted. Removing the tube
    // also disables the buttons that need one.
    ui->pbRemoveTubes_supports->click();
    EXPECT_EQ(scene()->getObject3D("tube_left"), nullptr);
    EXPECT_FALSE(ui->pbRemoveTubes_supports->isEnabled() || ui->pbMoveTubeLeft_supports->isEnabled());
}

// The framework and the supports are hidden from the click on the pick button until the tube is
// placed, and must both come back once it is. The page starts with catalogue tubes, so no type is
// chosen here.
TEST_F(SupportTubesTest, ABuiltFrameworkHidesForTheCatalogueTubePickAndShowsAgain) {
    addFramework();
    start();
    addBall("band_0", {1, 0, 0}, 2.0f);
    ui->pbPickTubePosition_supports->click();
    EXPECT_FALSE(scene()->getObject3D("frameWork")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("supports")->isVisible());
    pick({3, 0, 0}, "band_0");
    EXPECT_TRUE(scene()->getObject3D("frameWork")->isVisible());
    EXPECT_TRUE(scene()->getObject3D("supports")->isVisible());
}

}  // namespace
