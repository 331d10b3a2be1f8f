// The orientation command on the real main window: its page states and signed fields, the prompts and
// picks of the reference points, the refusals that restart them, and the evaluation on the synthetic
// arches turned by a known motion: the oriented copy, its handles and planes, the model's frame and the
// expander reference marker per scheme.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "3DObjects/Plane3D.h"
#include "builders/workers/symmetryplane.h"
#include "orienter_fixture.h"
#include "pick_exit.h"
#include "scene_test_support.h"
#include "signal_record.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using turnedarch::angleDegrees;
using turnedarch::turnDirection;

// The index is the zero-based number of the pick and must stay within 0 to 4, as nothing checks
// it. After the front point the sides run right, left, left, right, so entries 3 and 4 of a pick
// array are a left and a right point; the evaluation tests below rely on that order.
QString prompt(int index) {
    static const char* const texts[] = {"Please pick the interincisal point\nwith a double click",
                                        "Please pick the first posterior right point\nwith a double click",
                                        "Please pick the second posterior left point\nwith a double click",
                                        "Please pick the third posterior left point\nwith a double click",
                                        "Please pick the fourth posterior right point\nwith a double click"};
    return QString::fromUtf8(texts[index]);
}

using OrienterPage = OrienterTest;

// One command object is taken through its modes: 0 is the ready page, 3 is picking and 1 is an
// accepted orientation. The steps build on each other, so a block moved on its own would check the
// wrong mode.
TEST_F(OrienterPage, ModesSetThePageAndPickingLocksTheNavigation) {
    add(octahedron({0, 0, 0}, 10), "upperArch");
    start(0);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageOrientOrthoModels);
    for (QDoubleSpinBox* box : {ui->dsbTransf0_Orient, ui->dsbTransf1_Orient, ui->dsbTransf2_Orient}) {
        // The limits must lie strictly beyond 180 on both sides, so a half turn in either
        // direction, such as -180.00, can be entered without being clamped.
        EXPECT_LT(box->minimum(), -180.0);
        EXPECT_GT(box->maximum(), 180.0);
        EXPECT_EQ(box->decimals(), 2);
    }
    // The four flags stand for the pick button, the reset button, the movement fields and the
    // redefine button, in that order. The movement fields are sampled by two labels, one spin box
    // and their reset button.
    const auto expectPage = [&](bool pick, bool reset, bool movements, bool redefine) {
        EXPECT_EQ(ui->pbPickRefsPoints->isEnabled(), pick);
        EXPECT_EQ(ui->pbResetRefsPoints->isEnabled(), reset);
        for (QWidget* w : std::initializer_list<QWidget*>{ui->lbTransf0_Orient, ui->dsbTransf1_Orient,
                                                          ui->lbTransf2_Orient, ui->pbResetMovements})
            EXPECT_EQ(w->isEnabled(), movements) << w->objectName().toStdString();
        EXPECT_EQ(ui->pbRedefineOrientation->isEnabled(), redefine);
        // isHidden() reports the button's own hidden state, whereas isVisible() would also depend
        // on its parents being shown.
        EXPECT_EQ(ui->pbRedefineOrientation->isHidden(), !redefine);
    };
    {
        SCOPED_TRACE("ready");
        EXPECT_EQ(command->mode(), 0);
        expectPage(true, false, true, false);
        EXPECT_TRUE(navigationFree());
    }
    ui->pbPickRefsPoints->click();
    settle();
    {
        SCOPED_TRACE("picking");
        EXPECT_EQ(command->mode(), 3);
        expectPage(false, true, false, false);
        EXPECT_TRUE(scene()->isPickPointMode());
        EXPECT_TRUE(scene()->isPickObjectMode());
        EXPECT_EQ(sceneMessage(), prompt(0));
        EXPECT_TRUE(navigationLocked());
        // With this size policy the layout keeps the frame's space while it is hidden, so the
        // widgets around it don't jump when the navigation is locked and released.
        EXPECT_TRUE(ui->frameNavigation->sizePolicy().retainSizeWhenHidden());
    }
    command->leaveCommand();
    settle();
    {
        SCOPED_TRACE("left");
        EXPECT_FALSE(scene()->isPickPointMode());
        EXPECT_TRUE(navigationReleased());
        EXPECT_TRUE(sceneMessage().isEmpty());
    }
    // An accepted orientation offers only its redefinition.
    add(octahedron({0, 0, 0}, 10), "upper_refined");
    // With both upper_refined and upper_undercut in the scene, running the command again enters
    // mode 1 instead of 0. Neither existed at the first start, which is why that one gave the
    // ready page.
    add(octahedron({0, 0, 0}, 10), "upper_undercut");
    command->runCommand();
    settle();
    {
        SCOPED_TRACE("accepted");
        EXPECT_EQ(command->mode(), 1);
        expectPage(false, false, false, true);
        EXPECT_TRUE(command->isCompleted());
    }
}

// Three of the five points are picked, so no evaluation starts and the prompts, marker names and
// view vector can be checked between picks.
TEST_F(OrienterPage, PromptsFollowThePicksAndResetStartsAgain) {
    add(octahedron({0, 0, 0}, 10), "upperArch");
    start(0);
    ui->pbPickRefsPoints->click();
    const point d(0, 1, 0), side(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sceneMessage(), prompt(i));
        // The second pick looks along a different direction on purpose. With d = (0, 1, 0) and
        // side = (1, 0, 0) the expected vector goes from (0, -1, 0) to about (-0.71, -0.71, 0);
        // equal directions would give the same result with or without averaging.
        pick(point(float(i), 0, 0), i == 1 ? side : d, "upperArch");
        // The first pick's direction negated; later ones averaged into it.
        if (i == 0) {
            EXPECT_TRUE(near(command->pickViewVector(), -d));
        }
        if (i == 1) {
            EXPECT_TRUE(near(command->pickViewVector(), meshkernel::normalized(-d - side)));
        }
    }
    EXPECT_EQ(sceneMessage(), prompt(3));
    // The first marker has the bare name and the numbering begins with the second, so the suffix
    // is one less than the pick's index.
    EXPECT_EQ(markerNames("RefPoint"), (QStringList{"RefPoint", "RefPoint_0", "RefPoint_1"}));

    // A pick on another element is no reference point.
    pick(point(5, 5, 5), d, "lowerArch");
    EXPECT_EQ(command->referencePointCount(), 3);
    EXPECT_EQ(sceneMessage(), prompt(3));

    ui->pbResetRefsPoints->click();
    settle();
    EXPECT_EQ(command->referencePointCount(), 0);
    EXPECT_TRUE(markerNames("RefPoint").isEmpty());
    EXPECT_EQ(sceneMessage(), prompt(0));
    EXPECT_TRUE(navigationLocked());
    EXPECT_EQ(command->mode(), 3);
    pick(point(0, 0, 0), d, "upperArch");
    // The vector is exactly -d again, not a mean with the picks before the reset, so the reset
    // must also drop the accumulated direction. A leftover would still be tilted towards side.
    EXPECT_TRUE(near(command->pickViewVector(), -d));
    EXPECT_EQ(sceneMessage(), prompt(1));

    // Outside the picking a double click only hides the message.
    command->leaveCommand();
    command->runCommand();
    scene()->showMessage("kept?", true, false, false);
    pick(point(1, 1, 1), d, "upperArch");
    EXPECT_TRUE(sceneMessage().isEmpty());
    EXPECT_EQ(command->referencePointCount(), 0);
}

// The points picked so far go with the pick; picking starts afresh from the page.
TEST_F(OrienterPage, EscapeOrCancelEndsThePicksOfTheReferencePoints) {
    add(octahedron({0, 0, 0}, 10), "upperArch");
    start(0);
    // Qt handles key presses and shortcuts in the active window, so the Escape pass means nothing
    // unless the window can be activated first.
    ASSERT_TRUE(activateWindow(window.get()));
    const point d(0, 1, 0);
    // Both ways out run on the same command without a new start, so the second pass also shows
    // that the first left the page ready for another round of picks.
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        ui->pbPickRefsPoints->click();
        pick(point(0, 0, 0), d, "upperArch");
        ASSERT_EQ(command->referencePointCount(), 1);
        ASSERT_TRUE(navigationLocked());
        takePickExit(window.get(), way, ui->dsbTransf0_Orient);
        EXPECT_EQ(command->referencePointCount(), 0);
        EXPECT_TRUE(markerNames("RefPoint").isEmpty());
        EXPECT_TRUE(sceneMessage().isEmpty());
        EXPECT_EQ(command->mode(), 0);
        EXPECT_TRUE(navigationReleased());
        EXPECT_TRUE(ui->pbPickRefsPoints->isEnabled());
        pick(point(1, 0, 0), d, "upperArch");
        EXPECT_EQ(command->referencePointCount(), 0) << "a pick after the way out is no reference point";
    }
    ui->pbPickRefsPoints->click();
    EXPECT_EQ(sceneMessage(), prompt(0));
    pick(point(0, 0, 0), d, "upperArch");
    // The count is 1 and not 2 or more: neither the points dropped on the way out nor the picks
    // made after it come back.
    EXPECT_EQ(command->referencePointCount(), 1);
}

// Scheme 35 takes its points from the face and needs three instead of five, so the third pick ends
// the picking by itself.
TEST_F(OrienterPage, TheFaceMaskSchemeAsksForThreeFacePoints) {
    add(octahedron({0, 0, 0}, 10), "upperArch");
    add(octahedron({0, 0, 0}, 10), "face");
    start(35);
    ui->pbPickRefsPoints->click();
    const char* const prompts[] = {"Please pick the frontal point\nwith a double click",
                                   "Please pick the nasal tip point\nwith a double click",
                                   "Please pick the cutaneous pogonion point\nwith a double click"};
    // The face is the model: a point on an arch is no reference point.
    pick(point(0, 0, 0), point(0, 0, -1), "upperArch");
    EXPECT_EQ(command->referencePointCount(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sceneMessage(), QString::fromUtf8(prompts[i]));
        pick(point(0, float(i), 0), point(0, 0, -1), "face");
    }
    // The third point starts the evaluation; six vertices are too few for it.
    EXPECT_EQ(command->mode(), 0);
    EXPECT_FALSE(scene()->isPickPointMode());
    EXPECT_TRUE(command->isEvaluating());
    // The answer is queued before waiting for the jobs, because the failure is reported in a
    // message box that appears while they finish.
    boxes.queue(QMessageBox::Ok);
    ASSERT_TRUE(jobsEnded());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The orientation could not be evaluated.");
    // A failed evaluation leaves no copy and drops the three points, so the user has to pick again
    // from the ready page.
    EXPECT_EQ(command->orientedCopyObject(), nullptr);
    EXPECT_EQ(command->referencePointCount(), 0);
    EXPECT_TRUE(navigationReleased());
}

TEST_F(OrienterPage, WithoutAModelPickingDoesNotStart) {
    // The one arch added below is the lower one, which serves neither case: scheme 0 works on the
    // upper arch and scheme 35 on the face.
    const struct {
        int scheme;
        const char* text;
    } cases[] = {{0, "There is no arch model to orient."}, {35, "There is no face model to orient."}};
    // An arch is no face.
    add(octahedron({0, 0, 0}, 10), "lowerArch");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        start(c.scheme);
        // Cleared after start(), so the count of 1 below covers just the box raised by the pick
        // button.
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        ui->pbPickRefsPoints->click();
        settle();
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, c.text);
        EXPECT_EQ(command->mode(), 0);
        EXPECT_FALSE(scene()->isPickPointMode());
        EXPECT_TRUE(navigationFree());
        command->leaveCommand();
    }
}

// An empty name and an unknown name differ: the first keeps the current model, the second sets it
// to null. In all three cases the pick also moves the command from mode 1 back to 0.
TEST_F(OrienterPage, APickInTheAcceptedModeChoosesTheModel) {
    Object3D* upperArch = add(octahedron({0, 0, 0}, 10), "upperArch");
    Object3D* lowerArch = add(octahedron({0, -30, 0}, 10), "lowerArch");
    add(octahedron({0, 0, 0}, 10), "upper_refined");
    add(octahedron({0, 0, 0}, 10), "upper_undercut");
    const struct {
        const char* what;
        QString on;
        Object3D* model;
    } cases[] = {{"no name: the model stays", "", upperArch},
                 {"the other arch", "lowerArch", lowerArch},
                 {"a name nothing has", "nothing", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(0);
        ASSERT_EQ(command->mode(), 1);
        // Checked at the start of each case, so a model chosen in the case before can't carry over
        // and make the result look right.
        ASSERT_EQ(command->model(), upperArch);
        pick(point(0, 0, 0), point(0, 1, 0), c.on);
        EXPECT_EQ(command->model(), c.model);
        EXPECT_EQ(command->mode(), 0);
        command->leaveCommand();
    }
}

TEST_F(OrienterPage, PicksThatCannotBeUsedAreRefusedAndPickingRestarts) {
    const turnedarch::Arch arch = turnedarch::makeArch(true);
    ASSERT_TRUE(loadArch(arch));
    std::array<point, 5> lopsided = arch.picks;
    // Entry 4 should be a right point. It is placed beside the left point 3, shifted by 2 in x and
    // -3 in z of the unturned arch and then turned with it, which leaves entry 1 as the sole point
    // on the right.
    lopsided[4] = arch.picks[3] + turnDirection(arch.turn, point(2, 0, -3));  // a second left point
    const struct {
        const char* what;
        int scheme;
        std::array<point, 5> picks;
        const char* text;
    } cases[] = {
        {"three posterior points on the left", 0, lopsided, "The reference points cannot be used."},
        {"a four-TAD-arm scheme without screw 2 and 3", 6, arch.picks, "The TAD screws are missing."},
    };
    add(octahedron(arch.turn * point(-10, -5, -20), 1), "screw_0");
    add(octahedron(arch.turn * point(10, -5, -20), 1), "screw_1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.scheme);
        ui->pbPickRefsPoints->click();
        boxes.seen.clear();
        // Queued before the picks, since the fifth one is refused at once with a message box and
        // no job is started.
        boxes.queue(QMessageBox::Ok);
        for (const point& p : c.picks)
            pick(p, arch.viewDirection, "upperArch");
        settle();
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, c.text);
        EXPECT_FALSE(command->isEvaluating());
        EXPECT_EQ(command->referencePointCount(), 0);
        EXPECT_TRUE(markerNames("RefPoint").isEmpty());
        // A refusal stays in mode 3 and asks for the first point again, unlike Escape or Cancel,
        // which return to mode 0.
        EXPECT_EQ(command->mode(), 3);
        EXPECT_TRUE(scene()->isPickPointMode());
        EXPECT_EQ(sceneMessage(), prompt(0));
        EXPECT_TRUE(navigationLocked());
        command->leaveCommand();
    }
    // With the four screws the same picks are evaluated.
    add(octahedron(arch.turn * point(-12, -5, -5), 1), "screw_2");
    add(octahedron(arch.turn * point(12, -5, -5), 1), "screw_3");
    start(6);
    ui->pbPickRefsPoints->click();
    pickAll(arch);
    EXPECT_TRUE(command->isEvaluating());
    ASSERT_TRUE(jobsEnded());
    EXPECT_NE(command->orientedCopyObject(), nullptr);
}

// The parameter is true for the upper arch, run with scheme 0, and false for the lower arch, run
// with scheme 28.
class OrienterEvaluation : public OrienterTest, public testing::WithParamInterface<bool> {};

TEST_P(OrienterEvaluation, ShowsTheArchOrientedWithHandlesAndPlanes) {
    const bool upper = GetParam();
    const turnedarch::Arch arch = turnedarch::makeArch(upper);
    ASSERT_TRUE(loadArch(arch));
    const QString name = upper ? "upperArch" : "lowerArch";
    Object3D* other = add(octahedron({0, 0, 0}, 5), upper ? "lowerArch" : "upperArch");
    add(octahedron({0, 0, 0}, 1), "Obj");  // the copy takes the next free name
    start(upper ? 0 : 28);
    // The recorder is connected before the first pick, so the count of 1 checked later covers the
    // picks and the evaluation together.
    SignalRecord<> added(command.get(), &Command::definitionAdded);
    ui->pbPickRefsPoints->click();
    for (int i = 0; i < 4; ++i)
        pick(arch.picks[std::size_t(i)], arch.viewDirection, name);
    EXPECT_EQ(sceneMessage(), prompt(4));
    pick(arch.picks[4], arch.viewDirection, name);
    EXPECT_TRUE(command->isEvaluating());
    EXPECT_EQ(command->mode(), 0);
    EXPECT_FALSE(scene()->isPickPointMode());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0);  // the busy page
    EXPECT_TRUE(window->isSceneReadBusy());
    ASSERT_TRUE(jobsEnded());

    Object3D* copy = command->orientedCopyObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Obj_0");
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(copy->persistent);
    EXPECT_EQ(copy->getColor(), QColor(230, 230, 230));
    for (int kind : {5, 6, 7, 2, 3, 4, 0})
        EXPECT_NE(scene()->findObjectHandler(copy, kind), nullptr) << "kind " << kind;
    Plane3D* xz = scene()->getPlane3D("XZ");
    Plane3D* yz = scene()->getPlane3D("YZ");
    ASSERT_NE(xz, nullptr);
    ASSERT_NE(yz, nullptr);
    // The copy takes the place of the model in the view; the opposite arch is hidden as well,
    // though it took no part in the evaluation.
    EXPECT_FALSE(scene()->getObject3D(name)->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(markerNames("RefPoint").isEmpty());
    EXPECT_EQ(added.count(), 1);
    EXPECT_TRUE(navigationReleased());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageOrientOrthoModels);
    EXPECT_EQ(command->mode(), 0);
    EXPECT_TRUE(command->isDefined());
    // The evaluation defines the orientation but doesn't complete it. The page test above sees the
    // command completed once the refined and undercut models exist.
    EXPECT_FALSE(command->isCompleted());
    EXPECT_TRUE(window->isModified());

    // The model keeps the refined frame: its X the true mid-sagittal normal; the copy's is the identity.
    const Mesh* model = scene()->getObject3D(name)->mesh;
    EXPECT_LT(angleDegrees(model->getFrameAxisX(), turnDirection(arch.turn, point(1, 0, 0))), 0.5f);
    EXPECT_EQ(copy->mesh->getFrameOrigin(), point(0, 0, 0));
    // The picks are in the coordinates of the model, which keeps its place, while the copy is
    // moved to the origin. This transform carries the model's frame onto the identity frame, so
    // the picks can be compared with the copy's axes.
    const xform toCopy =
        meshkernel::frameToFrameXform(model->getFrameOrigin(), model->getFrameAxisX(), model->getFrameAxisY(),
                                      point(0, 0, 0), point(1, 0, 0), point(0, 1, 0));
    // The copy's right side lies at -x, its front teeth towards +z, the occlusal picks in y = 0.
    const point front = toCopy * arch.picks[0], rightBack = toCopy * arch.picks[4],
                leftBack = toCopy * arch.picks[3];
    EXPECT_LT(rightBack[0], 0.0f);
    EXPECT_GT(leftBack[0], 0.0f);
    EXPECT_GT(front[2], rightBack[2] + 10.0f);
    for (const point& p : {front, rightBack, leftBack})
        EXPECT_NEAR(p[1], 0.0f, 0.5f);

    // The hidden reference marker stays, stored with the project; in scheme 28 it is the interincisal point.
    Marker3D* reference = scene()->getMarker3D("expRefPts");
    ASSERT_NE(reference, nullptr);
    EXPECT_FALSE(reference->isVisible());
    EXPECT_TRUE(reference->isPersistent());
    if (!upper) {
        // Compared with the untransformed pick: the marker lies in the model's coordinates, not in
        // those of the oriented copy.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(reference->getPosition()[i], arch.picks[0][i], 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Arches, OrienterEvaluation, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The returned text becomes part of the test's name, so it must be
                             // unique for each parameter and hold just letters, digits or
                             // underscores.
                             return info.param ? "Upper" : "Lower";
                         });

TEST_F(OrienterPage, ExpanderReferenceMarkerFollowsTheSchemeAndReplacesAStrayOne) {
    const turnedarch::Arch arch = turnedarch::makeArch(true);
    ASSERT_TRUE(loadArch(arch));
    const std::array<point, 5>& P = arch.picks;
    // Each side's farther point: the fourth pick on the right, the third on the left.
    const point centre = (P[1] + P[2] + P[3] + P[4]) * 0.25f;
    const point screw0 = arch.turn * point(-10, -4, -22), screw1 = arch.turn * point(10, -4, -24);
    Object3D* s0 = add(octahedron({0, 0, 0}, 1), "screw_0");
    Object3D* s1 = add(octahedron({0, 0, 0}, 1), "screw_1");
    // The screw positions used in the checks are these frame origins, not the centre the octahedra
    // were built around. Their differing depths, -22 and -24, make the choice between the two
    // screws matter.
    s0->mesh->setFrame(screw0, screw0, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    s1->mesh->setFrame(screw1, screw1, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    const struct {
        const char* what;
        int scheme;
        std::function<void(const point&)> check;
    } cases[] = {
        {"plain scheme: the posterior centre", 0,
         [&](const point& r) { EXPECT_LT(meshkernel::dist(r, centre), 1e-3f); }},
        {"scheme 13: between the farther posterior points", 13,
         [&](const point& r) { EXPECT_LT(meshkernel::dist(r, (P[3] + P[4]) * 0.5f), 1e-3f); }},
        {"TAD scheme: 7 behind the nearer screw, 20 above the occlusal plane", 2,
         [&](const point& r) {
             // The view direction is negated just as the command does with its picks, so the
             // guessed axes here have the signs the command works with.
             const ArchPlaneGuess g = guessArchPlane(P, -arch.viewDirection, false);
             const float nearer = std::min(meshkernel::dot(g.anteroPosterior, screw0),
                                           meshkernel::dot(g.anteroPosterior, screw1));
             // The smaller projection belongs to the screw further back. If the axis ran exactly
             // along the arch's own z, the screws would lie at -22 and -24, the smaller value
             // would be -24 and the marker would be expected at -31.
             EXPECT_NEAR(meshkernel::dot(g.anteroPosterior, r), nearer - 7.0f, 1e-3f);
             const point mean = (screw0 + screw1 + P[4] + P[3]) * 0.25f;
             // The mean of the two screws and the two farther posterior points is the base for
             // height and side. The normal points away from the side the marker is on, hence -20.
             // Together with the depth check and the zero sideways offset this fixes the position
             // in all three directions.
             EXPECT_NEAR(meshkernel::dot(g.occlusalNormal, r - mean), -20.0f, 1e-3f);
             EXPECT_NEAR(meshkernel::dot(g.sagittalNormal, r - mean), 0.0f, 1e-3f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker of the name left by someone else must not stand in for the new one.
        if (!scene()->getMarker3D("expRefPts"))
            scene()->addMarker3D(point(99, 99, 99), 1, Qt::blue, "expRefPts", QString(), QString(), 1);
        start(c.scheme);
        ui->pbPickRefsPoints->click();
        pickAll(arch);
        ASSERT_TRUE(jobsEnded());
        // Exactly one marker may carry the name afterwards. A stray left at (99, 99, 99) would
        // either raise the count or fail the position check.
        ASSERT_EQ(markerNames("expRefPts").size(), 1);
        Marker3D* reference = scene()->getMarker3D("expRefPts");
        EXPECT_EQ(command->expanderReferenceMarker(), reference);
        c.check(reference->getPosition());
        command->leaveCommand();
        // Removing the marker lets the next case plant its stray one again; otherwise that case
        // would start with the result of this one.
        scene()->removeMarker3D(reference, false);
    }
}

}  // namespace
