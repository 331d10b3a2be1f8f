// The arms command on the real main window, over a flat plate standing in for the working arch with two
// bands, the expander's arm exit points and TAD screws built in code: the buttons per scheme family and the
// lower-arch swap, the end-point prompts and the refused picks, the screw-centred end, the resets per
// family and their refusal, the ring ends, point removal by Shift-click, the Mirvo arms committed on
// close, the direction list at its ends, the step's state queries, the additional-arm picks, and the
// additional arms of the page (addition, list, selection, parameters, removal, restoration), the preview's
// completion and the hooks (placement by side, flips, moves, removal, conversion); on the shown window, the
// way out of every pick of the page (Escape, Cancel) and the question before a change of the arms discards
// the supports and the framework built on them.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGraphicsItem>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/expander/cmdsupports.h"
#include "MeshKernel/Mesh.h"
#include "builders/workers/frameworkrecord.h"
#include "command_test_support.h"
#include "mainwindow_test_support.h"
#include "pick_exit.h"
#include "signal_record.h"
#include "view_clicks.h"
#include "wizard_steps_access.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The using declarations make members of CmdArms public, so that a test can set the state of a
// pick directly, or call a step such as resetArm() without the page's button and the questions
// that come with it.
class Arms : public CmdArms {
public:
    using CmdArms::activeAdditionalArm;
    using CmdArms::activeArm;
    using CmdArms::closeArmEditor;
    using CmdArms::conformedArmPending;
    using CmdArms::curveChanged;
    using CmdArms::editDefinitionDirections;
    using CmdArms::onAdditionalArmConformedArmChange;
    using CmdArms::onAddSegment;
    using CmdArms::onSubSegment;
    using CmdArms::openArmEditor;
    using CmdArms::pickingAdditionalArm;
    using CmdArms::pickingHook;
    using CmdArms::previewCompleted;
    using CmdArms::resetArm;
    using CmdArms::ringRadius;
    using CmdArms::shortArmPending;
    // Only the window matters to these tests; the other arguments of the base class stay null,
    // false or zero.
    Arms(MainWindow* window) : CmdArms(nullptr, nullptr, false, 0, 0, window) {}
};

// A square plate in z = 0, 1 mm cells, normals +z.
Mesh* plate(float half) {
    // The plate has one vertex per millimetre: for half = 30 that is 61 a side, from -30 to 30,
    // and 60 * 60 cells of two triangles each. Picks at whole coordinates therefore fall on a
    // vertex.
    auto* m = new Mesh;
    const int n = int(2 * half) + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m->vertices.emplace_back(-half + float(i), -half + float(j), 0.0f);
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // a is the cell's corner of smallest x and y. Both triangles run counter-clockwise
            // seen from +z, which is what makes the normals point up.
            const int a = j * n + i;
            m->faces.push_back({a, a + 1, a + n + 1});
            m->faces.push_back({a, a + n + 1, a + n});
        }
    m->need_normals(true);
    return m;
}

// The fixture holds the command, the questions it has asked and the answer they get. A test calls
// start() for a scheme, drives the page's buttons and pick(), and then reads the scene. Tests that
// loop over cases leave the command and clear the scene between rounds, so that objects of the
// same name do not pile up.
class ArmsTest : public CommandTest {
protected:
    void SetUp() override {
        // With this preference off the arms keep the shape they were built with, whatever the arch
        // below them looks like. The test of conforming sets it itself.
        preferences.setConformRPEsArms(false);
        command = std::make_unique<Arms>(&window);
        // The editing question depends on the later steps of the workflow, which these tests leave alone.
        command->setConfirmation([this](const QString& text, const QString&) {
            asked << text;
            return text == "Edit this arm?" || answer;
        });
    }
    void TearDown() override {
        // A test may have deleted the command already. Otherwise it is left before it is
        // destroyed, which ends a pending pick and closes an open editor.
        if (command) command->leaveCommand();
        command.reset();
    }
    // The scheme's scene: the plate, the bands on either side, the arm exit points at every position the
    // scheme reads, and six screws above the plate with their axis along +z.
    void start(int scheme, bool withHandlers = true) {
        // The scheme comes first because the name of the working arch and the names of the
        // definitions depend on it. The command is entered last, since entering reads the bands,
        // handles and screws that are in the scene by then.
        wizard.setScheme(scheme);
        const QString arch = wizard.workingArchName();
        add(arch, plate(30));
        add("band_0", octahedron({-15, 0, 1}, 2));
        add("band_1", octahedron({15, 0, 1}, 2));
        // Without the handlers the scene is that of an expander not yet placed, so an arm has no
        // start point.
        if (withHandlers)
            for (int position = 0; position <= 4; ++position)
                addHandlers(position);
        for (int s = 0; s < 6; ++s)
            addScrew(s, screwCentre(s));
        command->initWithPreselections();
    }
    // The handlers object is four bare points with normals and no faces. Points 0 and 2 lie at x =
    // -3 and face -x, points 1 and 3 lie at x = 3 and face +x, each away from the middle.
    void addHandlers(int position) {
        auto* m = new Mesh;
        m->vertices = handlePoints(position);
        m->normals = {point(-1, 0, 0), point(1, 0, 0), point(-1, 0, 0), point(1, 0, 0)};
        add(Command::handlersObjectName(position), m);
    }
    // Positions 5 to 7 read the handles of 1, 3 and 4 (the same elements).
    static int sharedHandlesPosition(int position) {
        // The table maps 5 to 1, 6 to 3 and 7 to 4 and leaves 0 to 4 as they are. A position
        // outside it, such as -1, is returned unchanged.
        const int shared[] = {0, 1, 2, 3, 4, 1, 3, 4};
        return position >= 0 && position <= 7 ? shared[position] : position;
    }
    // One millimetre of height per position keeps the positions' handles apart.
    static std::vector<point> handlePoints(int position) {
        // Position 0 lies at z = 2 and position 4 at z = 6. The height alone thus tells which
        // position an arm was started from.
        const float z = 2.0f + float(position);
        return {point(-3, 5, z), point(3, 5, z), point(-3, -5, z), point(3, -5, z)};
    }
    static point screwCentre(int n) {
        // Even screws stand at x = -8, odd ones at x = 8, in rows at y = -10, -2 and 6. Screw 3,
        // for instance, is at (8, -2, 4).
        return point(n % 2 == 0 ? -8.0f : 8.0f, -10.0f + 8.0f * float(n / 2), 4.0f);
    }
    static int nearestScrew(const point& p) {
        // The first screw is taken without a comparison, and a later one must be strictly nearer,
        // so a tie goes to the lower number.
        int best = -1;
        for (int n = 0; n < 6; ++n)
            if (best < 0 || meshkernel::dist(p, screwCentre(n)) < meshkernel::dist(p, screwCentre(best)))
                best = n;
        return best;
    }
    // The distance to the nearest handle and its (index, position).
    static std::pair<float, std::pair<int, int>> nearestHandle(const point& p) {
        // The search covers the positions 0 to 4, the only ones with handles of their own. A
        // caller that expects position 5, 6 or 7 has to translate it with sharedHandlesPosition()
        // first.
        std::pair<float, std::pair<int, int>> best{1e30f, {-1, -1}};
        for (int position = 0; position <= 4; ++position) {
            const std::vector<point> handles = handlePoints(position);
            for (int i = 0; i < 4; ++i)
                if (meshkernel::dist(p, handles[std::size_t(i)]) < best.first)
                    best = {meshkernel::dist(p, handles[std::size_t(i)]), {i, position}};
        }
        return best;
    }
    Object3D* addScrew(int n, point centre) {
        Mesh* m = octahedron(centre, 1.0f);
        // The mesh carries the screw's frame, with its y axis along the screw, here +z. The three
        // axes are right-handed: x cross y gives (0, -1, 0). An arm that ends on a screw takes its
        // ring from the centre and this axis.
        m->frame_origin = centre;
        m->frame_axis_x = point(1, 0, 0);
        m->frame_axis_y = point(0, 0, 1);
        m->frame_axis_z = point(0, -1, 0);
        return add(QStringLiteral("screw_%1").arg(n), m);
    }
    QPushButton* button(int b) {
        // The buttons are indexed as on the page, so b has to lie in 0 to 7. The index is not the
        // arm's number: in a lower-arch scheme button 0 stands for arm 1.
        QPushButton* const buttons[] = {ui.pbArm0, ui.pbArm1, ui.pbArm2, ui.pbArm3,
                                        ui.pbArm4, ui.pbArm5, ui.pbArm6, ui.pbArm7};
        return buttons[b];
    }
    QString sceneMessage() {
        // An empty string means that no message is shown, either because the scene has no message
        // item or because the item is hidden.
        for (QGraphicsItem* item : scene.items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    Object3D* definition(int arm) {
        // The name joins the arm and the current scheme, such as arm_def0_2 for arm 0 of scheme 2.
        // After a change of scheme the same call therefore looks for another object.
        return scene.getObject3D(QStringLiteral("arm_def%1_%2").arg(arm).arg(wizard.scheme()));
    }
    TreeViewFrame* treeViewFrame() { return scene.getTreeViewFrame(); }
    // The signal is emitted as if the view had found the hit, so the point is taken as given and
    // need not lie on the object named. The tests with double-clicks go through the view instead.
    void pick(point p, const QString& on) { emit scene.pointPickedOnObject(p, 0, on); }

    // Null once a test has deleted the command or handed it over to the workflow.
    std::unique_ptr<Arms> command;
    QStringList asked;
    // The reply to the questions, read at the moment one is asked, so a test can change it between
    // two clicks.
    bool answer = true;
};

// ---------------------------------------------------------------- buttons

TEST_F(ArmsTest, ButtonsNameTheArmsOfTheSchemeFamilyAndTheLowerArchSwapsTheAnteriorOnes) {
    // Each row gives, per button, the arm it stands for and the position whose handles the arm
    // uses. A button without an arm has its whole frame hidden.
    struct Case {
        int scheme;
        const char* family;
        std::array<int, 8> arms;       // per button, -1 none
        std::array<int, 8> positions;  // -1 unchanged
    };
    // Scheme 15 differs from scheme 0 only in buttons 0 and 1, which exchange arms 0 and 1. In the
    // paired family buttons 4 and 5 have an arm but position -1, as these arms run between two
    // screws and use no handle.
    const Case cases[] = {
        {0, "single", {0, 1, 2, 3, -1, -1, 4, 5}, {0, 0, 0, 0, -1, -1, 0, 0}},
        {15, "single lower", {1, 0, 2, 3, -1, -1, 4, 5}, {0, 0, 0, 0, -1, -1, 0, 0}},
        {56, "left mini", {0, 1, 2, 3, -1, -1, 4, 5}, {3, 3, 3, 3, -1, -1, 3, 3}},
        {60, "right mini", {0, 1, 2, 3, -1, -1, 4, 5}, {4, 4, 4, 4, -1, -1, 4, 4}},
        {32, "paired", {0, 1, 2, 3, 4, 5, -1, -1}, {1, 1, 2, 2, -1, -1, -1, -1}},
        {37, "paired distalizer", {0, 1, 2, 3, -1, -1, -1, -1}, {4, 3, 4, 3, -1, -1, -1, -1}},
        {40, "K2720/K3811", {0, 1, 2, 3, 4, 5, -1, -1}, {5, 5, 7, 6, 7, 6, -1, -1}},
        {21, "Mirvo", {-1, -1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    QFrame* const frames[] = {ui.frArm0, ui.frArm1, ui.frArm2, ui.frArm3,
                              ui.frArm4, ui.frArm5, ui.frArm6, ui.frArm7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        wizard.setScheme(c.scheme);
        // The step is run without bands, screws or arch in the scene: which arm a button stands
        // for follows from the scheme alone.
        command->runCommand();
        for (int b = 0; b < 8; ++b) {
            const CmdArms::ArmTarget target = command->armOfButton(b);
            EXPECT_EQ(target.arm, c.arms[std::size_t(b)]) << "button " << b;
            // A position is compared only where the button has an arm; for the others it has no
            // meaning.
            if (target.arm >= 0) EXPECT_EQ(target.position, c.positions[std::size_t(b)]) << "button " << b;
            EXPECT_EQ(frames[b]->isHidden(), target.arm < 0) << "frame " << b;
        }
        command->leaveCommand();
    }
}

TEST_F(ArmsTest, TheLowerArchAnteriorButtonFollowsTheOtherArm) {
    start(15);
    EXPECT_EQ(ui.pbArm0->text(), "Define");
    // The curve of arm 1 alone is added, with no definition. In this lower-arch scheme arm 1
    // belongs to button 0, so that button has to change to "Edit" while button 1 stays at
    // "Define".
    scene.addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::blue, "arm_1", 1);
    // The texts are set on entering the step, so the command is left and entered again after the
    // curve was added behind its back.
    command->leaveCommand();
    command->initWithPreselections();
    EXPECT_EQ(ui.pbArm0->text(), "Edit");
    EXPECT_EQ(ui.pbArm1->text(), "Define");
}

// ---------------------------------------------------------------- prompts and picks

TEST_F(ArmsTest, AnArmWithoutDefinitionPromptsForItsEndAndLocksTheNavigation) {
    struct Case {
        int scheme, button;
        const char* prompt;
    };
    // Scheme 15 swaps the arms of its first two buttons, yet button 1 asks for the same place as
    // in scheme 0. In scheme 2 button 0 ends on a screw and button 3 on a band, so one scheme can
    // ask for both kinds of end.
    const Case cases[] = {
        {0, 0, "Pick the left end point on\nthe anterior part of the right band"},
        {0, 1, "Pick the right end point on\nthe anterior part of the left band"},
        {15, 1, "Pick the right end point on\nthe anterior part of the left band"},
        {2, 0, "Pick the end point on\nthe right TAD screw"},
        {2, 3, "Pick the right end point on\nthe posterior part of the left band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        start(c.scheme);
        button(c.button)->click();
        EXPECT_EQ(sceneMessage(), c.prompt);
        EXPECT_TRUE(command->isWaitingForPick());
        EXPECT_FALSE(ui.wizardframe->isEnabled());
        // The navigation keeps its space while it is hidden, so the page does not shift under the
        // pointer during a pick. Leaving has to undo this as well, or the frame would hold an
        // empty area whenever it is hidden later.
        EXPECT_TRUE(ui.frameNavigation->sizePolicy().retainSizeWhenHidden());
        command->leaveCommand();
        EXPECT_TRUE(ui.wizardframe->isEnabled()) << "leaving releases a pending pick";
        EXPECT_FALSE(ui.frameNavigation->sizePolicy().retainSizeWhenHidden());
        scene.clearAll();
    }
}

TEST_F(ArmsTest, PicksThatBreakTheEndRuleAreRefusedAndTheArmKeepsWaiting) {
    // handlers tells whether the expander is placed. In the row without it the picked band is the
    // right one, so the missing start point is the only ground for the refusal.
    struct Case {
        const char* what;
        int scheme, button;
        point p;
        const char* on;
        bool handlers;
        const char* message;
    };
    // Each row breaks one condition: the object must be a band or a screw as the scheme demands,
    // it must lie on the arm's side, there must be a start point, and the arm must be buildable
    // from what was picked.
    const Case cases[] = {
        {"the arch away from the bands", 0, 0, point(0, 20, 0), "upperArch", true,
         "Please select the end point\nof the arm on the bands"},
        {"a band where a screw is due", 2, 0, point(-15, 0, 3), "band_0", true,
         "Please select the end point\nof the arm on a TAD screw"},
        {"the left band for the right arm", 13, 0, point(15, 0, 3), "band_1", true,
         "Please select the end point\non the right band"},
        {"the right band for the left arm", 13, 1, point(-15, 0, 3), "band_0", true,
         "Please select the end point\non the left band"},
        {"no expander placed", 0, 0, point(-15, 0, 3), "band_0", false,
         "The expander is not placed:\nthe arm has no start point"},
        // A four-TAD-arm scheme's arm 2 takes a TAD shape, which a band end gives no screw frame for.
        {"an arm that cannot be built", 7, 2, point(-15, 0, 3), "band_0", true,
         "The arm cannot be built on this point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.scheme, c.handlers);
        button(c.button)->click();
        ASSERT_TRUE(command->isWaitingForPick());
        pick(c.p, c.on);
        EXPECT_EQ(sceneMessage(), c.message);
        // A refusal leaves the state of the waiting pick whole: still waiting, the page locked, no
        // editor and no definition. The user can click again without pressing the button anew.
        EXPECT_TRUE(command->isWaitingForPick());
        EXPECT_EQ(command->editor(), nullptr);
        EXPECT_EQ(definition(command->currentArm()), nullptr);
        EXPECT_FALSE(ui.wizardframe->isEnabled());
        command->leaveCommand();
        scene.clearAll();
    }
}

TEST_F(ArmsTest, AClickOnTheArchRightOverABandDefinesTheArmAndOpensItsEditor) {
    // In scheme 0 the arm ends on a band. A click that hits the arch is accepted too when it lies
    // close enough to a band, because the band sits so tightly on the arch that the arch can be
    // hit first.
    start(0);
    ui.pbArm0->click();
    // 0.2 from the band's corner (-15, 0, -1) ... the corner at (-17, 0, 1): squared 0.04 < 0.05.
    pick(point(-17.2f, 0, 1), "upperArch");
    EXPECT_FALSE(command->isWaitingForPick());
    ASSERT_NE(definition(0), nullptr);
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_EQ(command->editor()->getCurveName(), "arm_0");
    // The side arm is stored from its start to the band, so the picked point is the last vertex,
    // taken over exactly and not moved to the band's corner.
    EXPECT_EQ(definition(0)->mesh->vertices.back(), point(-17.2f, 0, 1)) << "the side arm ends at the pick";
    EXPECT_EQ(ui.pbArm0->text(), "Redefine");
    EXPECT_TRUE(ui.wizardframe->isEnabled());
    // With the arm built, the scene goes from picking objects to picking curves, so the next click
    // on the curve can insert a point into it.
    EXPECT_TRUE(scene.isPickCurveMode());
    EXPECT_FALSE(scene.isPickObjectMode());
    EXPECT_FALSE(command->isCompleted()) << "arms 1 to 3 are still missing, and the editor is open";
}

// Double-clicks on the shown view from above while a fixed arm's end or an additional arm's start is
// awaited: the step has faded the arch, and the bands were left hidden by the band step.
TEST_F(ArmsTest, ADoubleClickOnAHiddenBandOverTheFadedArchIsTaken) {
    // This test clicks on the rendered view, so the window needs a real size and has to be shown
    // before the scene can tell what lies under a pixel.
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(viewclicks::viewReady(scene));
    // The review step's annotations would take the picks as well; a workflow leaves it first.
    wizard.leaveCurrentStep();
    struct Case {
        const char* what;
        QPushButton* button;
        std::function<bool()> taken;
    };
    const Case cases[] = {
        {"the end of a fixed arm", ui.pbArm0,
         [this] {
             const Object3D* made = definition(0);
             if (command->isWaitingForPick() || !made) return false;
             // On the band's surface.
             const point end = made->mesh->vertices.back();
             // The band is an octahedron of size 2 around (-15, 0, 1), so a point is on its
             // surface when |x + 15| + |y| + |z - 1| is 2. The corner (-17, 0, 1), for example,
             // gives 2 + 0 + 0.
             return std::abs(std::abs(end[0] + 15) + std::abs(end[1]) + std::abs(end[2] - 1) - 2) < 0.01f;
         }},
        {"the start of an additional arm", ui.pbAddArm,
         [this] { return command->pickingAdditionalArm && scene.getMarker3D("Pick0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(0);
        Object3D* bands[] = {scene.getObject3D("band_0"), scene.getObject3D("band_1")};
        // Hiding the bands after start() gives the scene as the band step leaves it. The prompt
        // has to show them again, or the click could not hit them.
        for (Object3D* band : bands)
            band->setVisible(false);
        // The view looks straight down on the plate, so the band lies in front of the arch under
        // the clicked pixel.
        scene.setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        scene.fitAllView();
        c.button->click();
        EXPECT_LT(scene.getObject3D(wizard.workingArchName())->getAlpha(), 1.0f) << "the step fades the arch";
        EXPECT_TRUE(bands[0]->isVisible()) << "the prompt shows what it asks for";

        // Inside the band's outline seen from above, off its corners.
        ASSERT_TRUE(viewclicks::doubleClickOn(scene, point(-15.5f, 0.5f, 2)));
        EXPECT_TRUE(c.taken()) << sceneMessage().toStdString();
        EXPECT_FALSE(bands[0]->isVisible() || bands[1]->isVisible()) << "hidden again once the pick is taken";
        // While the pick waits, a filter limits what can be hit. If it stayed, a later pick of
        // another kind would be limited by it too.
        EXPECT_FALSE(scene.hasObjectPickFilter()) << "later picks are ordinary ones";
        command->leaveCommand();
        scene.clearAll();
    }
}

TEST_F(ArmsTest, AScrewPickEndsTheArmOnTheRingAroundTheScrewCentre) {
    start(2);
    ui.pbArm0->click();
    // The click is on the top corner of screw 0, 1 above its centre. The arm must nevertheless be
    // built from the centre at z = 4.
    pick(point(-8, -10, 5), "screw_0");
    ASSERT_NE(definition(0), nullptr);
    const std::vector<point> first = definition(0)->mesh->vertices;
    const point centre = screwCentre(0);
    // The arm leaves the ring around the screw's centre, not the clicked point above it, 0.3 beyond the
    // ring radius; once its curve changes, as a framework arm, it is held 0.6 beyond.
    point end = first.front();
    // The screw stands along z, so the distance from its axis is measured in x and y alone, and
    // the height is compared on its own below.
    EXPECT_NEAR(std::hypot(end[0] - centre[0], end[1] - centre[1]), command->ringRadius + 0.3f, 1e-3f);
    EXPECT_NEAR(end[2], centre[2], 1e-3f);
    ASSERT_NE(command->editor(), nullptr);
    // A rebuild without any moved point counts as a change of the curve and is enough to bring the
    // end to its held distance. The end is read again afterwards, as the definition has changed.
    command->editor()->rebuild(false);
    end = definition(0)->mesh->vertices.front();
    EXPECT_NEAR(std::hypot(end[0] - centre[0], end[1] - centre[1]), command->ringRadius + 0.6f, 1e-3f);
    EXPECT_NEAR(end[2], centre[2], 1e-3f);

    answer = true;
    // In this scheme arm 0 ends on a screw and can be rebuilt automatically, so a second click
    // offers a reset where a band arm would be offered a redefinition.
    ui.pbArm0->click();  // the arm in edit: a reset is offered
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Reset this arm?");
    ASSERT_NE(definition(0), nullptr);
}

// ---------------------------------------------------------------- resets

TEST_F(ArmsTest, AResetRebuildsTheAutomaticArmOfTheSchemeFamily) {
    // What the rebuilt arm joins: a band arm runs from the screw to handle `handle` at `position`, an arm
    // between screws from screw `handle` to screw `screw` (position -1).
    struct Case {
        // requested is the arm asked for and built the one that results. They differ in the
        // schemes with one arm on a screw: asking scheme 57 for arm 0 or 5 builds arm 1, asking
        // scheme 60 for arm 1 builds arm 0.
        int scheme, requested, built;
        int handle, screw, position;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0, 0},   {2, 1, 1, 1, 1, 0},   {2, 4, 4, 2, 4, -1}, {2, 5, 5, 3, 5, -1},
        {57, 0, 1, 1, 1, 3},  {57, 5, 1, 1, 1, 3},  {60, 1, 0, 0, 0, 4}, {7, 2, 2, 2, 2, 0},
        {33, 0, 0, 2, 0, 1},  {33, 1, 1, 1, 3, 1},  {33, 2, 2, 0, 2, 2}, {33, 3, 3, 1, 3, 2},
        {33, 4, 4, 0, 2, -1}, {33, 5, 5, 1, 3, -1}, {37, 1, 1, 1, 1, 3}, {37, 0, 0, 0, 0, 4},
        {40, 0, 0, 0, 0, 5},  {40, 1, 1, 1, 1, 5},  {40, 4, 4, 0, 0, 7}, {40, 5, 5, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " arm " << c.requested);
        start(c.scheme);
        // resetArm() is called here without the button's click, so the ring radius it builds with
        // has to be set first.
        command->ringRadius = command->tadRingRadius(false);
        command->resetArm(c.requested);
        Object3D* built = definition(c.built);
        ASSERT_NE(built, nullptr);
        ASSERT_NE(command->editor(), nullptr);
        EXPECT_EQ(command->editor()->getCurveName(), QStringLiteral("arm_%1").arg(c.built));
        // The current arm has to follow the arm that was built, not the one requested. Otherwise
        // edits in the open editor would be written into another arm's definition.
        EXPECT_EQ(command->currentArm(), c.built) << "the editor commits into the arm it shows";
        const std::vector<point>& v = built->mesh->vertices;
        ASSERT_GE(v.size(), 2u);
        // An arm between two screws may be stored from either end, so the pair is sorted before it
        // is compared: {2, 4, 4, 2, 4, -1} is met by an arm from 2 to 4 and by one from 4 to 2.
        if (c.position < 0) {
            EXPECT_EQ(std::minmax(nearestScrew(v.front()), nearestScrew(v.back())),
                      std::minmax(c.handle, c.screw));
        } else {
            // The side arms start at the handle, the TAD arms at the ring.
            const bool fromHandle = nearestHandle(v.front()).first < nearestHandle(v.back()).first;
            const point handleEnd = fromHandle ? v.front() : v.back();
            EXPECT_EQ(nearestScrew(fromHandle ? v.back() : v.front()), c.screw);
            // The row {40, 0, 0, 0, 0, 5} expects handle 0 of position 5. That position shares the
            // handles of position 1, so the end is looked for at (-3, 5, 3).
            EXPECT_EQ(nearestHandle(handleEnd).second,
                      std::pair(c.handle, sharedHandlesPosition(c.position)));
        }
        command->leaveCommand();
        scene.clearAll();
    }
}

TEST_F(ArmsTest, AResetWithoutItsScrewOrTheExpanderBuildsAndRemovesNothing) {
    start(2);
    ui.pbArm0->click();
    pick(point(-8, -10, 5), "screw_0");
    ASSERT_NE(definition(0), nullptr);
    const std::vector<point> before = definition(0)->mesh->vertices;
    // The screw is removed while its arm is in edit. The reset has to notice this before it
    // discards the old arm, so the definition, its points and the editor are checked unchanged.
    scene.removeObject3DNamed("screw_0", false);
    ui.pbArm0->click();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Reset this arm?");
    EXPECT_EQ(sceneMessage(), "The arm cannot be reset:\nthe TAD screw 0 is missing");
    ASSERT_NE(definition(0), nullptr);
    EXPECT_EQ(definition(0)->mesh->vertices, before);
    EXPECT_NE(command->editor(), nullptr) << "the arm stays in edit";

    command->leaveCommand();
    scene.clearAll();
    // Here the screws are present and the handlers are not. Arm 1 had no definition before the
    // attempt, and the refused reset must not leave a partial one.
    start(2, false);
    command->resetArm(1);
    EXPECT_EQ(sceneMessage(), "The arm cannot be reset:\nthe expander is not placed");
    EXPECT_EQ(definition(1), nullptr);
}

TEST_F(ArmsTest, ARedefinitionRemovesTheArmAndPromptsAgain) {
    start(0);
    ui.pbArm2->click();
    pick(point(-15, 0, 3), "band_0");
    ASSERT_NE(definition(2), nullptr);
    // The refusal applies to the redefinition only, because the fixture grants the question about
    // editing in any case. The last question asked is therefore the one that was declined.
    answer = false;
    ui.pbArm2->click();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Redefine this arm?");
    EXPECT_NE(definition(2), nullptr) << "declined";
    answer = true;
    // Accepted, the arm is back to its undefined state: definition and curve go together, and the
    // button's prompt for the end point appears as on the first click.
    ui.pbArm2->click();
    EXPECT_EQ(definition(2), nullptr);
    EXPECT_EQ(scene.getCurve3D("arm_2"), nullptr);
    EXPECT_EQ(sceneMessage(), "Pick the left end point on\nthe posterior part of the right band");
}

// ---------------------------------------------------------------- the curve editor

TEST_F(ArmsTest, TheRingEndIsHeldUnlessItIsOffByLessThanAHundredthOfAMillimetre) {
    start(2);
    // The editor holds the end at a distance that depends on this radius, so it is set before the
    // arm is built.
    command->ringRadius = command->tadRingRadius(false);
    command->resetArm(0);
    scEditableCurve* editor = command->editor();
    ASSERT_NE(editor, nullptr);
    // The first change puts the end on the ring.
    editor->rebuild(false);
    // The position after the first rebuild is the reference for the offsets below. The end as
    // built lies nearer to the ring and would not serve.
    const point held = editor->pointAt(0);
    // Squared offsets 0.81e-4 and 1.21e-4 around the limit.
    editor->setPoint(0, held + point(0, 0, 0.009f));
    // 0.009 is below the limit, so the point is left exactly where it was put, in the editor and
    // in the definition. Without this slack each change would move an end that is already in place
    // up to rounding.
    EXPECT_EQ(editor->pointAt(0), held + point(0, 0, 0.009f));
    EXPECT_EQ(definition(0)->mesh->vertices.front(), held + point(0, 0, 0.009f));
    editor->setPoint(0, held + point(0, 0, 0.011f));
    // 0.011 is above the limit, so the end is brought back to the ring. The tolerance allows for
    // the rounding of that computation.
    EXPECT_LT(meshkernel::dist(editor->pointAt(0), held), 1e-5f);
    EXPECT_LT(meshkernel::dist(definition(0)->mesh->vertices.front(), held), 1e-5f);
}

TEST_F(ArmsTest, AShiftClickOnAHandleRemovesItsPointAndDirection) {
    start(2);
    command->ringRadius = command->tadRingRadius(false);
    command->resetArm(0);
    // The pointer is kept for the whole test, because removing a point changes this mesh in place
    // and does not exchange it.
    Mesh* D = definition(0)->mesh;
    ASSERT_GE(D->vertices.size(), 5u);
    const std::size_t count = D->vertices.size();
    // The definition has no colours to show: the list holds a direction for each point. It must
    // lose the same index as the points, or the directions after it would belong to the wrong
    // points.
    auto directions = D->colors;
    // The end of the handle's name is the index of its point, here 3. The modifiers are compared
    // as a whole, so Shift together with another key does not count as Shift.
    emit scene.handlerPicked("0_VIEWPAN003", Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(D->vertices.size(), count) << "Shift with Control removes nothing";
    emit scene.handlerPicked("0_VIEWPAN003", Qt::ShiftModifier);
    EXPECT_EQ(D->vertices.size(), count - 1);
    EXPECT_EQ(command->editor()->pointCount(), int(count - 1));
    directions.erase(directions.begin() + 3);
    EXPECT_EQ(D->colors, directions);
}

TEST_F(ArmsTest, MirvoArmEditsReachTheDefinitionOnlyWhenTheEditorCloses) {
    start(21);
    auto* m = new Mesh;
    m->vertices = {point(-10, 0, 3), point(-5, 0, 3), point(0, 0, 3), point(5, 0, 3)};
    const QString name = QStringLiteral("arm_def0_21");
    add(name, m);
    // The active arm is set before the editor is opened, because closing writes the points into
    // the definition of that arm. In this scheme no button stands for an arm, so both are done by
    // hand.
    command->activeArm = 0;
    command->openArmEditor("0", m->vertices, "arm_0", -1.0f);
    ASSERT_NE(command->editor(), nullptr);
    command->editor()->setPoint(0, point(-11, 0, 3));
    // In the other schemes tested here a change reaches the definition at once. A Mirvo arm keeps
    // its old points until the editor is closed.
    EXPECT_EQ(scene.getObject3D(name)->mesh->vertices.front(), point(-10, 0, 3));
    command->closeArmEditor();
    EXPECT_EQ(scene.getObject3D(name)->mesh->vertices.front(), point(-11, 0, 3));
    // Closing ends the edit altogether, so no arm is current and a later change cannot be written
    // into arm 0.
    EXPECT_EQ(command->currentArm(), -1);
}

TEST(ArmsDirections, AnInsertedDirectionAveragesItsNeighboursOrCopiesTheOneAtAnEnd) {
    struct Case {
        const char* what;
        bool insert;
        int index;
        std::vector<point> after;
    };
    const point x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The mean of x and y is (0.5, 0.5, 0). Scaled to unit length, both parts become the square
    // root of 0.5, about 0.707.
    const float h = std::sqrt(0.5f);
    // With three directions an insertion is valid at 0 to 3 and a removal at 0 to 2. Index 3
    // appends a copy of the last direction, while 4 on insertion and 3 on removal leave the list
    // as it is.
    const Case cases[] = {
        {"inside", true, 1, {x, point(h, h, 0), y, z}},
        {"at the start", true, 0, {x, x, y, z}},
        {"at the end", true, 3, {x, y, z, z}},
        {"past the end", true, 4, {x, y, z}},
        {"removed", false, 1, {x, z}},
        {"removed past the end", false, 3, {x, y, z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        m.vertices = {point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)};
        // The colours stand for the directions along x, y and z. The function works on the mesh
        // alone, so neither a scene nor a command is needed.
        m.colors = {x, y, z};
        Arms::editDefinitionDirections(&m, c.insert, c.index);
        ASSERT_EQ(m.colors.size(), c.after.size());
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_LT(meshkernel::dist(point(m.colors[i]), c.after[i]), 1e-6f) << i;
    }
}

// ---------------------------------------------------------------- state

TEST_F(ArmsTest, TheStepIsDefinedWithEveryNamedArmButTheOptionalOnesAndCompletedWithNoEditorOpen) {
    // Scheme 0 uses the arms 0 to 3 on its side buttons and 4 and 5 on buttons 6 and 7. The first
    // four decide whether the step is defined.
    start(0);
    EXPECT_FALSE(command->isDefined());
    // Empty meshes are enough here: an arm counts as defined by the presence of its definition,
    // not by its points. Only the last one gets points, because an editor is opened on it.
    for (int arm = 0; arm < 3; ++arm)
        add(QStringLiteral("arm_def%1_0").arg(arm), new Mesh);
    EXPECT_FALSE(command->isDefined());
    Object3D* last = add("arm_def3_0", new Mesh);
    last->mesh->vertices = {point(-15, 0, 3), point(-5, 0, 3)};
    EXPECT_TRUE(command->isDefined()) << "arms 4 and 5 of pbArm6 and pbArm7 are optional";
    EXPECT_TRUE(command->isCompleted());
    // An open editor keeps the step from being completed while the arms stay defined, so the two
    // queries have to be told apart.
    command->activeArm = 3;
    command->openArmEditor("3", last->mesh->vertices, "arm_3", -1.0f);
    EXPECT_TRUE(command->isDefined());
    EXPECT_FALSE(command->isCompleted());
    command->closeArmEditor();
    EXPECT_TRUE(command->isCompleted());
}

TEST_F(ArmsTest, TheParameterBoxesShowTheProjectsValuesDisabledAndTheEditorsTakeItsCornerParameter) {
    // A negative value means that the project has none of its own, and the preference is used
    // instead. As soon as the project has a value, the preference no longer counts.
    wizard.processPrefs.armsReserved = -1.0f;
    preferences.setArmsReserved(2.5f);
    EXPECT_FLOAT_EQ(wizard.armsReserved(), 2.5f) << "not set: the preference";
    wizard.processPrefs.armsReserved = 1.75f;
    EXPECT_FLOAT_EQ(wizard.armsReserved(), 1.75f);
    start(0);
    wizard.setArmDiameter(1.4f);
    wizard.setMinDistance(0.7f);
    wizard.setTadArmsWidth(2.6f);
    // The boxes are filled on entering the step, so a value changed meanwhile shows only after the
    // step is left and entered again.
    command->leaveCommand();
    command->initWithPreselections();
    EXPECT_DOUBLE_EQ(ui.dsbArmsDiameter_Arms->value(), 1.4);
    EXPECT_DOUBLE_EQ(ui.dsbMinDistance_Arms->value(), 0.7);
    EXPECT_NEAR(ui.dsbTArmsWidth_Arms->value(), 2.6, 1e-6);
    // The values are shown for information only: they belong to the project and cannot be changed
    // from this page.
    for (QDoubleSpinBox* box : {ui.dsbArmsDiameter_Arms, ui.dsbMinDistance_Arms, ui.dsbTArmsWidth_Arms})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
}

TEST_F(ArmsTest, TheArmIsConformedToTheArchOnlyWithThePreference) {
    // Index 0 holds the points built without the preference, index 1 those built with it; the bool
    // of the loop serves as the index.
    std::vector<point> shaped[2];
    for (bool conform : {false, true}) {
        SCOPED_TRACE(conform);
        preferences.setConformRPEsArms(conform);
        start(0);
        // Handles whose plane faces the other way bring the arm's middle points below the plate.
        std::vector<point>& handles = scene.getObject3D("handlers")->mesh->vertices;
        // Exchanging the first two handles turns round the plane they span, and with it the side
        // to which the arm bends. Only then does the arm run below the plate, where conforming has
        // something to correct.
        std::swap(handles[0], handles[1]);
        ui.pbArm2->click();
        pick(point(-15, 0, 3), "band_0");
        ASSERT_NE(command->editor(), nullptr);
        shaped[conform] = command->editor()->getPoints();
        EXPECT_EQ(definition(2)->mesh->vertices, shaped[conform]) << "the definition follows the editor";
        command->leaveCommand();
        scene.clearAll();
    }
    EXPECT_NE(shaped[false], shaped[true]) << "the same picks, conformed only with the preference";
    // Below the plate the arm's middle is pushed out when conformed.
    const auto lowest = [](const std::vector<point>& v) {
        // The first and the last point are left out, as they are fixed at the handle and at the
        // picked point. Only the points between them can be pushed away from the arch.
        float z = 1e30f;
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            z = std::min(z, v[i][2]);
        return z;
    };
    EXPECT_LT(lowest(shaped[false]), 0.0f);
    // Conforming has to raise the lowest middle point, but the test does not fix by how much.
    EXPECT_GT(lowest(shaped[true]), lowest(shaped[false]));
}

TEST_F(ArmsTest, AClickOnTheCurveInEditInsertsAPointWithItsDirection) {
    start(2);
    command->ringRadius = command->tadRingRadius(false);
    command->resetArm(0);
    ASSERT_NE(command->editor(), nullptr);
    Mesh* D = definition(0)->mesh;
    const std::size_t count = D->vertices.size(), directions = D->colors.size();
    // The middle of the longest stretch, which no thinning drops.
    std::size_t longest = 0;
    for (std::size_t i = 1; i + 1 < count; ++i)
        if (meshkernel::dist(D->vertices[i], D->vertices[i + 1]) >
            meshkernel::dist(D->vertices[longest], D->vertices[longest + 1]))
            longest = i;
    // The midpoint of a stretch lies as far as possible from both neighbours, so the new point is
    // not taken for a duplicate of either.
    const point between = (D->vertices[longest] + D->vertices[longest + 1]) / 2.0f;
    // The signal gives the name of the curve that was hit. The same position on arm 1's curve must
    // not insert a point into arm 0, which is the one in edit.
    emit scene.pointPickedOnCurve(between, "arm_1");
    EXPECT_EQ(D->vertices.size(), count) << "another curve changes nothing";
    emit scene.pointPickedOnCurve(between, "arm_0");
    EXPECT_EQ(D->vertices.size(), count + 1);
    // The point and its direction are inserted together, so both lists grow by one and the editor
    // counts the same number of points.
    EXPECT_EQ(D->colors.size(), directions + 1);
    EXPECT_EQ(command->editor()->pointCount(), int(count + 1));
}

TEST_F(ArmsTest, AnInsertionTheEditorThinsKeepsOneDirectionPerPoint) {
    start(2);
    command->ringRadius = command->tadRingRadius(false);
    command->resetArm(0);
    ASSERT_NE(command->editor(), nullptr);
    // Held on the ring, the end comes within 0.1 of the next point, which the editor's thinning drops at
    // the next insertion.
    command->editor()->rebuild(false);
    Mesh* D = definition(0)->mesh;
    // The list of directions may be longer than the list of points. The surplus is measured
    // beforehand and has to be the same after the change, so both lists must have gained and lost
    // equally many entries.
    const std::size_t extra = D->colors.size() - D->vertices.size();
    const std::vector<point> before = D->vertices;
    // Points and directions are copied before the insertion, since both lists are changed in place
    // and the check has to match the new entries with the old.
    const auto directionsBefore = D->colors;
    emit scene.pointPickedOnCurve((D->vertices[2] + D->vertices[3]) / 2.0f, "arm_0");
    ASSERT_NE(D->vertices, before);
    ASSERT_EQ(D->colors.size(), D->vertices.size() + extra);
    // Every point kept keeps its direction; the new one takes the mean of its neighbours'.
    int kept = 0;
    for (std::size_t j = 0; j < D->vertices.size(); ++j) {
        // A kept point is recognised by its exact position, which gives its old index and thus the
        // direction it had. A position not found before is either the inserted point or an end
        // that was moved.
        const auto at = std::find(before.begin(), before.end(), D->vertices[j]);
        if (at == before.end()) {
            // The ends are held on the rings and move with their neighbours.
            if (j == 0 || j + 1 == D->vertices.size()) continue;
            // The ends are skipped above, so j has a neighbour on both sides and the two reads
            // stay inside the list.
            const point mean = meshkernel::normalized(point(D->colors[j - 1]) + point(D->colors[j + 1]));
            EXPECT_LT(meshkernel::dist(point(D->colors[j]), mean), 1e-5f) << "inserted at " << j;
            continue;
        }
        ++kept;
        EXPECT_EQ(point(D->colors[j]), point(directionsBefore[std::size_t(at - before.begin())])) << j;
    }
    // At least two points have to be matched, or the loop could pass without having compared a
    // kept direction.
    EXPECT_GE(kept, 2);
}

TEST_F(ArmsTest, OnlyTheTadArmsOfTheTadSchemesAreResettable) {
    struct Case {
        int scheme;
        std::array<bool, 6> resettable;
    };
    // Scheme 2 has its screw arms at 0, 1, 4 and 5, while its arms 2 and 3 end on the bands and
    // cannot be rebuilt without a pick. In scheme 7 all six can be reset; schemes 0 and 30 have no
    // arm that can.
    const Case cases[] = {
        {0, {false, false, false, false, false, false}}, {2, {true, true, false, false, true, true}},
        {7, {true, true, true, true, true, true}},       {30, {false, false, false, false, false, false}},
        {40, {true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        // Setting the scheme is enough, since the answer depends on the scheme and the arm, not on
        // the scene.
        wizard.setScheme(c.scheme);
        for (int arm = 0; arm < 6; ++arm)
            EXPECT_EQ(command->isResettable(arm), c.resettable[std::size_t(arm)])
                << "scheme " << c.scheme << " arm " << arm;
    }
}

// ---------------------------------------------------------------- additional arms

TEST_F(ArmsTest, AdditionalArmPointsFollowTheDistanceBetweenThePicks) {
    // length is the distance between the two picks, and conformed tells which kind of arm is built
    // between them.
    struct Case {
        float length;
        bool conformed;
        std::size_t points;
    };
    // At 10 a linear arm gets one point between its ends and a conformed one four. At 3 and at 1.5
    // both kinds are a single segment of two points.
    const Case cases[] = {{3, false, 2}, {3, true, 2},     {10, false, 3},
                          {10, true, 6}, {1.5f, false, 2}, {1.5f, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.conformed ? " conformed" : " linear"));
        start(21);
        // A Mirvo framework without bands and screws starts its additional arms on the arch.
        for (Object3D* o : scene.getObjects3DContaining("band_") + scene.getObjects3DContaining("screw_"))
            scene.removeObject3D(o, false);
        // These three members are what the page's buttons would set. Set by hand, they start the
        // picks without the list item, the locked page and the prompt.
        command->activeAdditionalArm = 0;
        command->pickingAdditionalArm = true;
        command->conformedArmPending = c.conformed;
        // The first pick is only marked, with Pick0. The second one completes the pair and builds
        // the arm.
        pick(point(-5, 0, 0), "upperArch");
        EXPECT_NE(scene.getMarker3D("Pick0"), nullptr);
        pick(point(-5 + c.length, 0, 0), "upperArch");
        // The full name also contains radius and distance, so the definition is found by the part
        // up to its index.
        Object3D* made = scene.getFirstObject3DContaining("armAdd_def_0_");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->mesh->vertices.size(), c.points);
        EXPECT_EQ(scene.getMarker3D("Pick0"), nullptr) << "the markers go once the arm is built";
        ASSERT_NE(command->editor(), nullptr);
        EXPECT_EQ(command->editor()->getCurveName(), "armAdd_0");
        EXPECT_FALSE(command->pickingAdditionalArm);
        command->leaveCommand();
        scene.clearAll();
    }
}

TEST_F(ArmsTest, SegmentsOfTheAdditionalArmInEditGoDownToOneAndNoFurther) {
    start(21);
    for (Object3D* o : scene.getObjects3DContaining("band_") + scene.getObjects3DContaining("screw_"))
        scene.removeObject3D(o, false);
    command->activeAdditionalArm = 0;
    command->pickingAdditionalArm = true;
    pick(point(-5, 0, 0), "upperArch");
    // The picks are 3 apart, which gives the smallest arm: two points and one segment.
    pick(point(-2, 0, 0), "upperArch");
    Object3D* made = scene.getFirstObject3DContaining("armAdd_def_0_");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->mesh->vertices.size(), 2u);
    // An arm needs its last segment, so this removal is refused with a message and the definition
    // stays the same. After one segment is added, the same call succeeds and takes the count from
    // 3 back to 2.
    command->onSubSegment();
    EXPECT_EQ(sceneMessage(), "You cannot delete other segments from this arm");
    EXPECT_EQ(made->mesh->vertices.size(), 2u);
    command->onAddSegment();
    EXPECT_EQ(made->mesh->vertices.size(), 3u);
    command->onSubSegment();
    EXPECT_EQ(made->mesh->vertices.size(), 2u);
}

TEST_F(ArmsTest, AnAdditionalArmStartsHalfItsDiameterOffTheBandOrIsRefusedWithoutArchNearby) {
    start(0);
    command->activeAdditionalArm = 0;
    command->pickingAdditionalArm = true;
    // A short arm is complete with one pick, so the single call below both starts and builds it.
    command->shortArmPending = true;
    // The box holds the diameter, while the name and the offset use the radius: 1.2 becomes 0.6.
    ui.dsbCurrentArmDiameter->setValue(1.2);
    pick(point(-15, 0, 0), "band_0");
    Object3D* made = scene.getFirstObject3DContaining("armAdd_def_0_");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "armAdd_def_0_0.6_0");
    ASSERT_EQ(made->mesh->vertices.size(), 2u);
    // The pick lies on the plate at z = 0, whose normal is +z. The arm therefore starts at z =
    // 0.6, half its diameter above the surface, and runs along the same normal up to 4.2, which is
    // 3.6 farther.
    EXPECT_LT(meshkernel::dist(made->mesh->vertices[0], point(-15, 0, 0.6f)), 1e-5f);
    EXPECT_LT(meshkernel::dist(made->mesh->vertices[1], point(-15, 0, 4.2f)), 1e-5f);

    // The first arm is closed before the next index is set, so that its points are still written
    // into its own definition.
    command->closeArmEditor();
    command->activeAdditionalArm = 1;
    command->pickingAdditionalArm = true;
    // Far from the arch there is no surface to offset the start from. The band's name alone is not
    // enough, and the pick is refused without leaving a marker or a definition.
    pick(point(1000, 0, 0), "band_1");
    EXPECT_EQ(
        sceneMessage(),
        "Please select the starting point\nof the additional arm on one of the bands, TADs or along an arm");
    EXPECT_EQ(scene.getMarker3D("Pick0"), nullptr);
    EXPECT_EQ(scene.getFirstObject3DContaining("armAdd_def_1_"), nullptr);
}

// ---------------------------------------------------------------- additional arms from the page

// A stored additional arm: its hidden definition and, with a curve, the curve it had when saved.
Object3D* storeAdditionalArm(CustomOpenGLScene& scene, const QString& name, std::vector<point> points,
                             bool withCurve) {
    auto* m = new Mesh;
    m->vertices = points;
    // The definition is added hidden, as a saved project brings it back. What the page shows is
    // the curve.
    Object3D* definition = scene.addObject3D(m, name, false, false);
    if (withCurve) {
        // The index is the third part between the underscores: armAdd_def_3_0.6_0.4 gives 3 and
        // thus the curve armAdd_3.
        const QString index = name.section('_', 2, 2);
        scene.addCurve3D(points, Qt::cyan, "armAdd_" + index, 1);
    }
    return definition;
}

// From the band's outer corner (-17, 0, 1) along -x, then over the plate.
std::vector<point> armFrom(float offBand) {
    // Only the first point depends on the argument: 0 puts it on the band's corner, 1.2 at x =
    // -18.2. The other two lie 0.5 above the plate, which leaves room for conforming to push them
    // up.
    return {point(-17 - offBand, 0, 1), point(-10, 0, 0.5f), point(-5, 0, 0.5f)};
}

QStringList listTexts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A click on the item of that text, as the list gives it: selected, then reported; null when none.
QListWidgetItem* clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return nullptr;
    // The item is made current before the signal is emitted, the order in which a real click
    // reaches the command. The command may then undo the selection again.
    list->setCurrentItem(found.first());
    emit list->itemClicked(found.first());
    return found.first();
}

TEST_F(ArmsTest, StoredAdditionalArmsGetTheirCurvesBackWhenTheyStartOnABandOrInMirvo) {
    struct Case {
        const char* what;
        int scheme;
        const char* name;
        float offBand;
        const char* restoredAs;  // null: the definition is dropped
        bool listed;
    };
    // The name says radius 0.6, so an arm has to start within 0.6 + 0.5 = 1.1 of a band. 1.0 is
    // inside and 1.2 outside. The one outside keeps its definition but gets neither a curve nor a
    // list entry; in Mirvo even 5.0 is accepted.
    const Case cases[] = {
        {"on the band", 0, "armAdd_def_0_0.6_0.4", 0.0f, "armAdd_def_0_0.6_0.4", true},
        {"within radius + 0.5", 0, "armAdd_def_1_0.6_0.4", 1.0f, "armAdd_def_1_0.6_0.4", true},
        {"beyond radius + 0.5", 0, "armAdd_def_2_0.6_0.4", 1.2f, "armAdd_def_2_0.6_0.4", false},
        {"a Mirvo arm anywhere", 21, "armAdd_def_2_0.6_0.4", 5.0f, "armAdd_def_2_0.6_0.4", true},
        {"four parts: distance 0", 0, "armAdd_def_3_0.6", 0.0f, "armAdd_def_3_0.6_0", true},
        {"three parts", 0, "armAdd_def_4", 0.0f, nullptr, false},
        {"six parts", 0, "armAdd_def_4_0.6_0.4_1", 0.0f, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scheme and the stored arm are set up before start(), because the arms are restored
        // when the step is entered.
        wizard.setScheme(c.scheme);
        storeAdditionalArm(scene, c.name, armFrom(c.offBand), false);
        // A curve whose definition is gone is a left-over.
        scene.addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::cyan, "armAdd_7", 1);
        start(c.scheme);
        EXPECT_EQ(scene.getCurve3D("armAdd_7"), nullptr);
        Object3D* definition = scene.getFirstObject3DContaining("armAdd_def_");
        // A name with three or six parts cannot be read, and its definition is removed. With four
        // parts the missing distance is taken as 0, and the object is renamed to the full form.
        if (!c.restoredAs) {
            EXPECT_EQ(definition, nullptr);
        } else {
            ASSERT_NE(definition, nullptr);
            EXPECT_EQ(definition->name, c.restoredAs);
        }
        const QString index = QString(c.name).section('_', 2, 2);
        EXPECT_EQ(scene.getCurve3D("armAdd_" + index) != nullptr, c.listed);
        EXPECT_EQ(listTexts(ui.lwAdditionalsArms), c.listed ? QStringList{"Arm " + index} : QStringList{});
        // Restoring a curve uses an editor for a moment. It must not stay open, or the step would
        // seem to have an arm in edit right after entering.
        EXPECT_EQ(command->editor(), nullptr) << "the restoring editor is gone";
        command->leaveCommand();
        scene.clearAll();
    }
}

TEST_F(ArmsTest, TheAdditionalArmsAreListedInNameOrder) {
    // Eleven arms are needed to tell the orders apart: by name 10 comes right after 1, by number
    // it would come last.
    for (int n = 0; n <= 10; ++n)
        storeAdditionalArm(scene, QStringLiteral("armAdd_def_%1_0.5_0").arg(n), armFrom(0), true);
    start(0);
    EXPECT_EQ(listTexts(ui.lwAdditionalsArms),
              (QStringList{"Arm 0", "Arm 1", "Arm 10", "Arm 2", "Arm 3", "Arm 4", "Arm 5", "Arm 6", "Arm 7",
                           "Arm 8", "Arm 9"}));
    EXPECT_TRUE(ui.lwAdditionalsArms->selectedItems().isEmpty());
    EXPECT_FALSE(ui.pbRemoveArm->isEnabled()) << "nothing selected";
}

TEST_F(ArmsTest, AnAdditionTakesTheSmallestFreeIndexAndLocksThePageUntilItsArmIsBuilt) {
    // With 0 and 2 taken, the smallest free index is 1. The new item is nevertheless appended at
    // the end of the list, which is sorted only when it is filled.
    storeAdditionalArm(scene, "armAdd_def_0_0.5_0", armFrom(0), true);
    storeAdditionalArm(scene, "armAdd_def_2_0.5_0", armFrom(0), true);
    // The preference is a radius, the box shows a diameter, so 0.7 appears as 1.4.
    preferences.setAdditionalArmsRadius(0.7f);
    start(0);
    ui.pbAddConformedArm->click();
    EXPECT_EQ(command->activeAdditionalArm, 1);
    // The item is in the list before the arm exists. If the picks are abandoned, it has to be
    // taken out again.
    EXPECT_EQ(listTexts(ui.lwAdditionalsArms), (QStringList{"Arm 0", "Arm 2", "Arm 1"}));
    ASSERT_NE(ui.lwAdditionalsArms->currentItem(), nullptr);
    EXPECT_EQ(ui.lwAdditionalsArms->currentItem()->text(), "Arm 1");
    EXPECT_NEAR(ui.dsbCurrentArmDiameter->value(), 1.4, 1e-6);
    EXPECT_EQ(ui.dsbMinAddArmDistance->value(), 0.0);
    EXPECT_TRUE(command->conformedArmPending);
    EXPECT_TRUE(command->pickingAdditionalArm);
    EXPECT_EQ(
        sceneMessage(),
        "Please select the starting point\nof the additional arm on one of the bands, TADs or along an arm");
    // The controls that could start another action are locked until the arm is built. The same
    // ones have to be enabled again below, after the second pick.
    for (QWidget* w : {static_cast<QWidget*>(ui.lwAdditionalsArms), static_cast<QWidget*>(ui.pbAddArm),
                       static_cast<QWidget*>(ui.pbArm0), static_cast<QWidget*>(ui.pbRemoveArm),
                       static_cast<QWidget*>(ui.wizardframe)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.dsbCurrentArmDiameter->isEnabled())
        << "a conformed arm's diameter is set before the picks";
    EXPECT_TRUE(ui.dsbMinAddArmDistance->isEnabled());
    // Its parameters change nothing while no definition exists.
    ui.dsbCurrentArmDiameter->setValue(1.2);
    EXPECT_EQ(scene.getFirstObject3DContaining("armAdd_def_1_"), nullptr);

    // The first click on the band gives the start and the second on the arch the end. Only then do
    // the definition, the curve and the editor come into being.
    pick(point(-17, 0, 1), "band_0");
    pick(point(-5, 0, 0), "upperArch");
    Object3D* made = scene.getFirstObject3DContaining("armAdd_def_1_");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "armAdd_def_1_0.6_0");
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_EQ(command->editor()->getCurveName(), "armAdd_1");
    for (QWidget* w : {static_cast<QWidget*>(ui.lwAdditionalsArms), static_cast<QWidget*>(ui.pbAddArm),
                       static_cast<QWidget*>(ui.pbArm0), static_cast<QWidget*>(ui.pbRemoveArm),
                       static_cast<QWidget*>(ui.wizardframe), static_cast<QWidget*>(ui.dsbMinAddArmDistance)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(ArmsTest, LeavingAPendingAdditionDropsItsItemAndMarkersAndGivesThePageBack) {
    // The addition is left once before the first pick and once between the two, when a marker is
    // already in the scene.
    for (int picks : {0, 1}) {
        SCOPED_TRACE(picks);
        start(0);
        ui.pbAddShortArm->click();
        ASSERT_TRUE(command->shortArmPending);
        // The kind of arm is changed to conformed for the second round, so that a single pick
        // leaves it half-made.
        command->shortArmPending = picks == 0;  // one pick would build a short arm
        command->conformedArmPending = picks == 1;
        if (picks == 1) pick(point(-17, 0, 1), "band_0");
        EXPECT_EQ(scene.getMarker3D("Pick0") != nullptr, picks == 1);
        // Leaving has to clear all that the button set: the marker, the list item, the flags and
        // the index. A flag left behind would change the kind of the next arm, and a pending pick
        // would take the first click after re-entry.
        command->leaveCommand();
        EXPECT_EQ(scene.getMarker3D("Pick0"), nullptr);
        EXPECT_TRUE(listTexts(ui.lwAdditionalsArms).isEmpty());
        EXPECT_FALSE(command->shortArmPending);
        EXPECT_FALSE(command->conformedArmPending);
        EXPECT_FALSE(command->pickingAdditionalArm);
        EXPECT_EQ(command->activeAdditionalArm, -1);
        EXPECT_EQ(scene.getFirstObject3DContaining("armAdd_def_"), nullptr);
        for (QWidget* w : {static_cast<QWidget*>(ui.lwAdditionalsArms), static_cast<QWidget*>(ui.pbAddArm),
                           static_cast<QWidget*>(ui.pbArm0), static_cast<QWidget*>(ui.wizardframe)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(ui.frameNavigation->sizePolicy().retainSizeWhenHidden());
        scene.clearAll();
    }
}

TEST_F(ArmsTest, SelectingAnAdditionalArmOpensItsEditorAndItsBoxesRenameItsDefinition) {
    storeAdditionalArm(scene, "armAdd_def_3_0.6_0.4", armFrom(0), true);
    start(0);
    QListWidgetItem* item = clickItem(ui.lwAdditionalsArms, "Arm 3");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_EQ(command->editor()->getCurveName(), "armAdd_3");
    EXPECT_EQ(command->activeAdditionalArm, 3);
    // The values come from the definition's name: radius 0.6 is shown as the diameter 1.2, the
    // distance 0.4 as it is.
    EXPECT_NEAR(ui.dsbCurrentArmDiameter->value(), 1.2, 1e-6);
    EXPECT_NEAR(ui.dsbMinAddArmDistance->value(), 0.4, 1e-6);
    EXPECT_TRUE(ui.pbRemoveArm->isEnabled());
    EXPECT_TRUE(scene.isPickCurveMode());

    // The number of points is remembered, because conforming to a new distance may move the points
    // but must not add or drop any.
    const std::vector<point> before = command->editor()->getPoints();
    ui.dsbCurrentArmDiameter->setValue(1.4);
    Object3D* definition = scene.getFirstObject3DContaining("armAdd_def_3_");
    ASSERT_NE(definition, nullptr);
    // The parameters are stored in the name only, so a change of a box has to rename the
    // definition or it would be lost with the page.
    EXPECT_EQ(definition->name, "armAdd_def_3_0.7_0.4");
    // Conformed again at 0.7 + 0.4 mm: the points 0.5 over the plate are pushed off to that distance.
    const std::vector<point> conformed = command->editor()->getPoints();
    ASSERT_EQ(conformed.size(), before.size());
    // The check starts at 1, since point 0 is the start on the band and does not follow the arch.
    for (std::size_t i = 1; i < conformed.size(); ++i)
        EXPECT_GE(conformed[i][2], 1.1f - 1e-3f) << i;
    ui.dsbMinAddArmDistance->setValue(0.5);
    EXPECT_EQ(definition->name, "armAdd_def_3_0.7_0.5");
    // The unconnected slot renames only.
    {
        // The box's signal is blocked so that only the slot called below reacts to the new value.
        // Otherwise the connected slot would conform the arm as well and hide what this one does.
        const QSignalBlocker block(ui.dsbMinAddArmDistance);
        ui.dsbMinAddArmDistance->setValue(2.0);
    }
    const std::vector<point> kept = command->editor()->getPoints();
    // The value passed is 0 while the box holds 2, and the name ends in 2: the slot reads the box
    // and ignores its argument.
    command->onAdditionalArmConformedArmChange(0.0);
    EXPECT_EQ(definition->name, "armAdd_def_3_0.7_2");
    EXPECT_EQ(command->editor()->getPoints(), kept);

    // A second click on the arm in edit ends the edit.
    emit ui.lwAdditionalsArms->itemClicked(item);
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_TRUE(ui.lwAdditionalsArms->selectedItems().isEmpty());
    EXPECT_EQ(command->activeAdditionalArm, -1);
    EXPECT_FALSE(ui.pbRemoveArm->isEnabled());
    EXPECT_EQ(definition->mesh->vertices, kept) << "the edit is written back";
}

// With a later step completed, picking an additional arm asks first; declined, nothing changes: no editor,
// the definition, the curve and the preview stay, no change is reported and the later steps keep their
// results.
TEST_F(ArmsTest, ADeclinedRedefinitionOfAnAdditionalArmChangesNothing) {
    Object3D* definition = storeAdditionalArm(scene, "armAdd_def_3_0.6_0.4", armFrom(0), true);
    // The points are copied, so a change in place would be noticed as well as an exchanged object.
    const std::vector<point> stored = definition->mesh->vertices;
    start(0);
    add("frameWork");  // the framework step is completed
    add("frameWork_preview");
    ASSERT_TRUE(wizard.isAnyLaterStepCompleted());
    // The record counts the reports of a change to the later steps: none after a refusal, exactly
    // one after the consent.
    SignalRecord<> changed(command.get(), &Command::definitionChanged);
    window.updateWindowTitle(QString(), true);
    answer = false;
    asked.clear();
    // The click itself selects the item before the question appears. After a refusal the command
    // has to take that selection back, or the list would show an arm in edit that is not.
    ASSERT_NE(clickItem(ui.lwAdditionalsArms, "Arm 3"), nullptr);
    EXPECT_EQ(asked, QStringList{"Redefine this additional arm?"});
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(command->activeAdditionalArm, -1);
    EXPECT_FALSE(scene.isPickCurveMode());
    // The same object is expected, not an equal one: a definition removed and built again would
    // fail here.
    EXPECT_EQ(scene.getFirstObject3DContaining("armAdd_def_"), definition);
    EXPECT_EQ(definition->name, "armAdd_def_3_0.6_0.4");
    EXPECT_EQ(definition->mesh->vertices, stored);
    EXPECT_NE(scene.getCurve3D("armAdd_3"), nullptr);
    EXPECT_TRUE(scene.getObject3D("frameWork_preview"));
    EXPECT_TRUE(scene.getObject3D("frameWork")) << "the later step keeps its result";
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(window.isModified());
    EXPECT_FALSE(ui.pbRemoveArm->isEnabled());
    EXPECT_TRUE(ui.lwAdditionalsArms->selectedItems().isEmpty()) << "the list shows no arm in edit";

    // Asked again on the next click and accepted: the arm opens in its editor and the later steps are told.
    answer = true;
    asked.clear();
    ASSERT_NE(clickItem(ui.lwAdditionalsArms, "Arm 3"), nullptr);
    EXPECT_EQ(asked, QStringList{"Redefine this additional arm?"});
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_EQ(command->activeAdditionalArm, 3);
    EXPECT_EQ(changed.count(), 1);
    // With the consent the old preview goes, because it no longer matches arms that are being
    // edited.
    EXPECT_FALSE(scene.getObject3D("frameWork_preview"));
}

TEST_F(ArmsTest, RemovingAnAdditionalArmAsksAndDropsItsCurveAndDefinition) {
    storeAdditionalArm(scene, "armAdd_def_0_0.5_0", armFrom(0), true);
    storeAdditionalArm(scene, "armAdd_def_1_0.5_0", armFrom(0), true);
    start(0);
    QListWidgetItem* item = clickItem(ui.lwAdditionalsArms, "Arm 1");
    ASSERT_NE(item, nullptr);
    // The arm is open in its editor while its removal is asked about. Declined, the editor and the
    // curve must both survive, so the question has to come before anything is closed.
    answer = false;
    ui.pbRemoveArm->click();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Remove this arm?");
    EXPECT_NE(scene.getCurve3D("armAdd_1"), nullptr) << "declined";
    EXPECT_NE(command->editor(), nullptr);
    answer = true;
    ui.pbRemoveArm->click();
    // Curve, definition, list item and editor go together. A curve left behind would lose its
    // meaning without a definition, and arm 0 shows that only the chosen index is affected.
    EXPECT_EQ(scene.getCurve3D("armAdd_1"), nullptr);
    EXPECT_EQ(scene.getFirstObject3DContaining("armAdd_def_1_"), nullptr);
    EXPECT_NE(scene.getCurve3D("armAdd_0"), nullptr);
    EXPECT_EQ(listTexts(ui.lwAdditionalsArms), QStringList{"Arm 0"});
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_TRUE(ui.pbAddArm->isEnabled());
    EXPECT_FALSE(ui.pbRemoveArm->isEnabled());
}

TEST(ArmsNames, AdditionalArmNamesAndItemsReadBack) {
    EXPECT_EQ(CmdArms::additionalArmDefinitionName(3, 0.7f, 0.4f), "armAdd_def_3_0.7_0.4");
    // The numbers are written without trailing zeros, so a distance of 0.0 becomes "0" and 0.7
    // stays "0.7".
    EXPECT_EQ(CmdArms::additionalArmDefinitionName(0, 0.6f, 0.0f), "armAdd_def_0_0.6_0");
    struct Case {
        const char* name;
        bool ok;
        int index;
        float radius, distance;
    };
    const Case cases[] = {
        {"armAdd_def_3_0.6_0.4", true, 3, 0.6f, 0.4f},
        {"armAdd_def_3_0.6", true, 3, 0.6f, 0.0f},
        {"armAdd_def_3", false, 0, 0, 0},
        {"armAdd_def_3_0.6_0.4_1", false, 0, 0, 0},
        {"arm_def_3_0.6_0.4", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values differ from the results expected, so a parser that reports success
        // without setting them would be noticed.
        int index = -1;
        float radius = -1, distance = -1;
        EXPECT_EQ(CmdArms::parseAdditionalArmDefinition(c.name, index, radius, distance), c.ok);
        // After a failure the three values are not looked at, so a caller must not use them
        // either.
        if (!c.ok) continue;
        EXPECT_EQ(index, c.index);
        EXPECT_FLOAT_EQ(radius, c.radius);
        EXPECT_FLOAT_EQ(distance, c.distance);
    }
    EXPECT_EQ(CmdArms::additionalArmIndex("armAdd_12"), 12);
    // An ending that is not a number gives 0, which is also a valid index. Callers have to pass
    // names of additional arms only. A missing item, in contrast, gives -1 below.
    EXPECT_EQ(CmdArms::additionalArmIndex("armAdd_x"), 0);
    QListWidgetItem item("Arm 10");
    EXPECT_EQ(CmdArms::itemArmIndex(&item), 10);
    EXPECT_EQ(CmdArms::itemArmIndex(nullptr), -1);
}

// ---------------------------------------------------------------- preview

TEST_F(ArmsTest, APreviewReplacesTheOldOneAndSetsTheFrameworkAndExpanderGroups) {
    struct Case {
        const char* what;
        bool framework, supports;
    };
    const Case cases[] = {
        {"framework and supports", true, true},
        {"no supports: the older supports preview goes", true, false},
        {"nothing built: the scene stays", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(0);
        // The old previews sit at the origin, the new ones above it.
        add("frameWork_preview");
        add("supports_preview");
        // The new framework reaches z = 8 and the new supports z = 9, while the old previews stay
        // below 1.5. One high vertex is therefore enough to tell the objects apart by their
        // contents, since their names are the same.
        const auto isNew = [](const Object3D* o) {
            return std::any_of(o->mesh->vertices.begin(), o->mesh->vertices.end(),
                               [](const point& v) { return v[2] > 1.5f; });
        };
        // The finished job owns its meshes and is handed over with them, so the command can pass
        // them to the scene or let them go with the job.
        auto job = std::make_unique<WorkerMakeFramework>();
        if (c.framework) job->frameworkMesh.reset(octahedron({0, 0, 5}, 3));
        if (c.supports) job->supportsMesh.reset(octahedron({0, 0, 8}, 1));
        // The text is set in each row, but it may reach the message only where no framework was
        // built.
        job->error = "no bands";
        command->previewCompleted(std::move(job));
        Object3D* framework = scene.getObject3D("frameWork_preview");
        Object3D* supports = scene.getObject3D("supports_preview");
        ASSERT_NE(framework, nullptr);
        // Without a framework the result counts as failed even though supports were built: the old
        // previews both stay, since new supports would not fit the old framework.
        if (!c.framework) {
            EXPECT_FALSE(isNew(framework));
            ASSERT_NE(supports, nullptr);
            EXPECT_FALSE(isNew(supports));
            EXPECT_EQ(sceneMessage(), "The framework preview has not been built:\nno bands");
        } else {
            EXPECT_TRUE(isNew(framework));
            EXPECT_EQ(framework->getColor(), QColor(202, 53, 83));
            EXPECT_TRUE(framework->creaseMode);
            EXPECT_FALSE(framework->persistent);
            // A successful job without supports has to remove the old supports preview, which
            // belonged to the framework just replaced.
            EXPECT_EQ(supports != nullptr, c.supports);
            if (supports) {
                EXPECT_TRUE(isNew(supports));
                EXPECT_EQ(supports->getColor(), QColor(100, 100, 100));
                EXPECT_FALSE(supports->persistent);
            }
        }
        ASSERT_NE(treeViewFrame(), nullptr);
        // The groups are set after a failed preview as well, so these checks stand outside the
        // branch.
        EXPECT_FLOAT_EQ(treeViewFrame()->getGroupOpacity(ExpanderGroup), 20.0f);
        EXPECT_FLOAT_EQ(treeViewFrame()->getGroupOpacity(FrameWorkGroup), 100.0f);
        EXPECT_FALSE(command->isPreviewRunning());
        command->leaveCommand();
        scene.clearAll();
    }
}

TEST_F(ArmsTest, StartingAnArmRemovesThePreviewAndShowsTheWorkingArchAtHalf) {
    for (const char* which : {"fixed", "additional"}) {
        SCOPED_TRACE(which);
        start(0);
        add("frameWork_preview");
        add("supports_preview");
        // The two arches get different opacities, neither of them the expected one, so that both
        // changes can be seen: the working arch goes to 50 and the other to 0.
        treeViewFrame()->setGroupOpacity(UpperArchGroup, 20, true);
        treeViewFrame()->setGroupOpacity(LowerArchGroup, 70, true);
        (which == std::string("fixed") ? ui.pbArm0 : ui.pbAddArm)->click();
        // The previews go when the pick starts, not when the arm is finished. They would cover the
        // bands and show arms that are about to change.
        EXPECT_EQ(scene.getObject3D("frameWork_preview"), nullptr);
        EXPECT_EQ(scene.getObject3D("supports_preview"), nullptr);
        EXPECT_FLOAT_EQ(treeViewFrame()->getGroupOpacity(UpperArchGroup), 50.0f);
        EXPECT_FLOAT_EQ(treeViewFrame()->getGroupOpacity(LowerArchGroup), 0.0f);
        command->leaveCommand();
        scene.clearAll();
    }
}

// ---------------------------------------------------------------- hooks

class HooksTest : public ArmsTest {
protected:
    // A hook placed by the page's button and a click on the plate.
    void placeHook(point p) {
        // A failed ASSERT in here ends only this helper and not the test that called it, so the
        // tests check the hook's points themselves afterwards.
        ui.pbPickHookPosition->click();
        ASSERT_EQ(sceneMessage(), "Please select a point\nwhere place the hook");
        ASSERT_FALSE(ui.wizardframe->isEnabled());
        pick(p, "upperArch");
    }
    std::vector<point> hookPoints(const QString& side) {
        Object3D* hook = scene.getObject3D(side);
        // The points are returned as a copy, so they can be kept and compared after the hook has
        // changed. A missing hook gives an empty list.
        return hook && hook->mesh ? hook->mesh->vertices : std::vector<point>{};
    }
    // The drawn curve starts where the hook's points do: it moved with them.
    void expectCurveFollows(const QString& side) {
        // A hook exists twice, as hidden points and as the curve drawn from them. Comparing the
        // first point of both shows that a change reached the curve too.
        const std::vector<point> points = hookPoints(side);
        Curve3D* curve = scene.getCurve3D(side);
        ASSERT_NE(curve, nullptr);
        const std::vector<point> drawn = curve->getPoints(false);
        ASSERT_FALSE(points.empty() || drawn.empty());
        EXPECT_LT(meshkernel::dist(drawn.front(), points.front()), 1e-3f);
    }
};

TEST_F(HooksTest, AClickPlacesTheHookOfItsSideReplacingTheOldOne) {
    start(0);
    EXPECT_EQ(ui.pbPickHookPosition->text(), "Add hook");
    // The sign of x decides the side: negative is right, zero or positive is left.
    placeHook(point(-10, 10, 0));
    ASSERT_EQ(hookPoints("hook_right").size(), 12u);
    EXPECT_NE(scene.getCurve3D("hook_right"), nullptr);
    // The checks for the plain name make sure that nothing without a side remains once the hook
    // has been placed and named.
    EXPECT_EQ(scene.getObject3D("hook"), nullptr);
    EXPECT_EQ(scene.getCurve3D("hook"), nullptr);
    EXPECT_FALSE(scene.getObject3D("hook_right")->isVisible()) << "the definition is hidden";
    EXPECT_TRUE(ui.wizardframe->isEnabled());
    EXPECT_TRUE(ui.pbEditRightHook->isEnabled());
    EXPECT_FALSE(ui.pbEditLeftHook->isEnabled());
    EXPECT_EQ(ui.pbPickHookPosition->text(), "Add hook") << "one hook";
    expectCurveFollows("hook_right");
    // Placed on the surface: every point lies within the outline's size of the click, above the plate.
    for (const point& v : hookPoints("hook_right"))
        EXPECT_LT(meshkernel::dist(v, point(-10, 10, 1)), 6.0f);

    // A second click on the same side replaces the hook. Object and curve are both counted, since
    // a curve left from the first click would still be drawn.
    placeHook(point(-5, 10, 0));
    EXPECT_EQ(scene.getObjects3DContaining("hook_right").size(), 1);
    EXPECT_EQ(scene.getCurves3DContaining("hook_right").size(), 1);
    for (const point& v : hookPoints("hook_right"))
        EXPECT_LT(meshkernel::dist(v, point(-5, 10, 1)), 6.0f) << "replaced at the new click";

    placeHook(point(0, 10, 0));
    EXPECT_EQ(hookPoints("hook_left").size(), 12u) << "x = 0 is the left side";
    // The button's text changes only when both sides have a hook, because until then a click can
    // still add one.
    EXPECT_EQ(ui.pbPickHookPosition->text(), "Redefine hook");
}

TEST_F(HooksTest, TwoFlipsRestoreTheHook) {
    start(0);
    placeHook(point(10, 10, 0));
    const std::vector<point> placed = hookPoints("hook_left");
    ASSERT_EQ(placed.size(), 12u);
    ui.pbFlipLeftHook->click();
    EXPECT_NE(hookPoints("hook_left"), placed);
    expectCurveFollows("hook_left");
    // The flip is its own inverse. The points are rotated or mirrored in floating point, so they
    // come back only within a small tolerance.
    ui.pbFlipLeftHook->click();
    const std::vector<point> back = hookPoints("hook_left");
    ASSERT_EQ(back.size(), placed.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_LT(meshkernel::dist(back[i], placed[i]), 1e-4f) << i;
}

TEST_F(HooksTest, WhileAHookIsMovedTheOtherHookActionsWait) {
    start(0);
    placeHook(point(10, 10, 0));
    placeHook(point(-10, 10, 0));
    // The button stays checked while the hook is being moved. The actions that would change or
    // remove a hook, or start another pick, are locked until the second click releases it.
    ui.pbEditLeftHook->click();
    ASSERT_TRUE(ui.pbEditLeftHook->isChecked());
    for (QPushButton* b : {ui.pbFlipLeftHook, ui.pbFlipRightHook, ui.pbConvertLeftHook, ui.pbConvertRightHook,
                           ui.pbRemoveLeftHook, ui.pbRemoveRightHook, ui.pbAddArm, ui.pbPickHookPosition})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    ui.pbEditLeftHook->click();
    EXPECT_FALSE(ui.pbEditLeftHook->isChecked());
    for (QPushButton* b : {ui.pbFlipLeftHook, ui.pbFlipRightHook, ui.pbConvertLeftHook, ui.pbConvertRightHook,
                           ui.pbRemoveLeftHook, ui.pbRemoveRightHook, ui.pbAddArm, ui.pbPickHookPosition})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(HooksTest, RemovingAHookAsksFirst) {
    start(0);
    placeHook(point(10, 10, 0));
    // The flag is set after the hook was placed, so the refusal meets the removal and not an
    // earlier question.
    answer = false;
    ui.pbRemoveLeftHook->click();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Remove the left hook?");
    EXPECT_NE(scene.getObject3D("hook_left"), nullptr);
    answer = true;
    ui.pbRemoveLeftHook->click();
    EXPECT_EQ(scene.getObject3D("hook_left"), nullptr);
    EXPECT_EQ(scene.getCurve3D("hook_left"), nullptr);
    EXPECT_FALSE(ui.pbEditLeftHook->isEnabled());
}

TEST_F(HooksTest, AConvertedHookBecomesTheNextAdditionalArm) {
    // With the arms 0 and 1 stored, the converted hook must get index 2.
    storeAdditionalArm(scene, "armAdd_def_0_0.5_0", armFrom(0), true);
    storeAdditionalArm(scene, "armAdd_def_1_0.5_0", armFrom(0), true);
    start(0);
    placeHook(point(10, 10, 0));
    const std::vector<point> hook = hookPoints("hook_left");
    ui.pbConvertLeftHook->click();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), "Convert the hook?");
    EXPECT_EQ(scene.getObject3D("hook_left"), nullptr);
    EXPECT_EQ(scene.getCurve3D("hook_left"), nullptr);
    ASSERT_NE(scene.getCurve3D("armAdd_2"), nullptr);
    Object3D* definition = scene.getObject3D("armAdd_def_2_0.6_0.4");
    ASSERT_NE(definition, nullptr);
    // The hook's points are taken over unchanged, so the conversion alters what the object is and
    // not its shape.
    EXPECT_EQ(definition->mesh->vertices, hook);
    // The left hook no longer exists, so its buttons are locked as they are before one is placed.
    for (QPushButton* b : {ui.pbEditLeftHook, ui.pbFlipLeftHook, ui.pbConvertLeftHook, ui.pbRemoveLeftHook})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(listTexts(ui.lwAdditionalsArms), (QStringList{"Arm 0", "Arm 1", "Arm 2"}));
    ASSERT_NE(ui.lwAdditionalsArms->currentItem(), nullptr);
    EXPECT_EQ(ui.lwAdditionalsArms->currentItem()->text(), "Arm 2");
}

TEST_F(HooksTest, LeavingBeforeTheClickPlacesNothingAndGivesThePageBack) {
    start(0);
    ui.pbPickHookPosition->click();
    command->leaveCommand();
    EXPECT_TRUE(ui.wizardframe->isEnabled());
    EXPECT_TRUE(ui.pbPickHookPosition->isEnabled());
    // Leaving drops the pick and does not merely suspend it. Entering again must therefore not
    // find a hook still waiting for a click.
    command->initWithPreselections();
    pick(point(10, 10, 0), "upperArch");
    EXPECT_EQ(scene.getObject3D("hook_left"), nullptr) << "the click after re-entry places nothing";
}

// ---------------------------------------------------------------- the way out of a pick

class PickExitTest : public ArmsTest {
protected:
    // Escape reaches the window only when it is shown and has the keyboard, so the fixture goes no
    // further if the window cannot be activated.
    void SetUp() override {
        ArmsTest::SetUp();
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(activateWindow(&window));
    }
    bool cancelShown() { return pickCancelShown(&window); }
    bool navigationLocked() {
        // A lock has three parts: the page is disabled, the navigation is hidden and the window
        // knows that a command is running.
        return !ui.wizardframe->isEnabled() && ui.frameNavigation->isHidden() && window.isCommandRunning();
    }
    bool navigationFree() {
        // This is not the negation of the lock: if only one of the three parts were released, both
        // functions would return false. The tests therefore name the state they expect.
        return ui.wizardframe->isEnabled() && ui.frameNavigation->isVisible() && !window.isCommandRunning();
    }
    // The focus anywhere in the window: on the page's list here.
    void pressEscape() { takePickExit(&window, PickExit::Escape, ui.lwAdditionalsArms); }
};

TEST_F(PickExitTest, EscapeOrCancelEndsEveryPickOfThePageAndALaterPickStillWorks) {
    // The button is given as a pointer to a member of the generated page, so that the table can
    // name it without an object. waiting asks each kind of pick for its own state.
    struct Pick {
        const char* what;
        QPushButton* Ui_MainWindow::*button;
        const char* prompt;
        std::function<bool(Arms&)> waiting;
    };
    const Pick picks[] = {
        {"fixed arm", &Ui_MainWindow::pbArm2,
         "Pick the left end point on\nthe posterior part of the right band",
         [](Arms& a) { return a.isWaitingForPick(); }},
        {"additional arm", &Ui_MainWindow::pbAddArm,
         "Please select the starting point\nof the additional arm on one of the bands, TADs or along an arm",
         [](Arms& a) { return a.pickingAdditionalArm; }},
        {"hook", &Ui_MainWindow::pbPickHookPosition, "Please select a point\nwhere place the hook",
         [](Arms& a) { return a.pickingHook; }},
    };
    for (const Pick& p : picks)
        for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
            SCOPED_TRACE(std::string(p.what) + " by " + pickExitName(way));
            start(0);
            settle();
            (ui.*p.button)->click();
            settle();
            ASSERT_TRUE(p.waiting(*command));
            EXPECT_EQ(sceneMessage(), p.prompt);
            EXPECT_TRUE(navigationLocked());
            ASSERT_TRUE(cancelShown()) << "a visible way out while the pick waits";
            // Both ways out have to lead to the same end, so one set of checks follows for Escape
            // and for Cancel.
            takePickExit(&window, way, ui.lwAdditionalsArms);
            EXPECT_FALSE(p.waiting(*command));
            EXPECT_TRUE(navigationFree());
            EXPECT_FALSE(cancelShown());
            EXPECT_EQ(sceneMessage(), "");
            EXPECT_EQ(ui.lwAdditionalsArms->count(), 0) << "no half-made additional arm is left";
            // The click comes after the way out and would have been valid for arm 2. It proves
            // that the command has stopped listening, not only that the page looks free.
            pick(point(-15, 0, 3), "band_0");
            EXPECT_EQ(definition(2), nullptr) << "a click after the way out defines nothing";
            EXPECT_EQ(scene.getObject3D("hook_left"), nullptr);
            EXPECT_EQ(scene.getObject3D("hook_right"), nullptr);

            // A later pick locks and ends as before.
            ui.pbArm2->click();
            ASSERT_TRUE(command->isWaitingForPick());
            EXPECT_TRUE(navigationLocked());
            pick(point(-15, 0, 3), "band_0");
            EXPECT_NE(definition(2), nullptr);
            EXPECT_TRUE(navigationFree());
            EXPECT_FALSE(cancelShown());
            // With no pick waiting, Escape finds nothing to end. It must not remove the arm just
            // defined.
            pressEscape();
            EXPECT_NE(definition(2), nullptr) << "Escape without a pick changes nothing";
            command->leaveCommand();
            scene.clearAll();
        }
}

TEST_F(PickExitTest, EscapeLeavesTheWindowLockedWhileTheBusyPageShowsAJob) {
    start(0);
    ui.pbArm2->click();
    ASSERT_TRUE(command->isWaitingForPick());
    // The busy page covers the window while the pick beneath it still waits. Escape must not end
    // the pick then, as that would unlock the navigation in the middle of a job.
    window.setBusy(true, "Busy", true, false);
    EXPECT_FALSE(cancelShown()) << "no Cancel over the busy page";
    pressEscape();
    EXPECT_TRUE(command->isWaitingForPick());
    EXPECT_FALSE(ui.wizardframe->isEnabled());
    EXPECT_TRUE(window.isCommandRunning());
    // Once the job is over, the same pick still waits, its Cancel is back, and Escape works as
    // usual.
    window.setBusy(false, QString(), true, false);
    EXPECT_TRUE(cancelShown());
    pressEscape();
    EXPECT_FALSE(command->isWaitingForPick());
    EXPECT_TRUE(navigationFree());
}

// A command that goes while its pick waits can give nothing back later: the window is free at once, the
// Cancel gone, and Escape does nothing.
TEST_F(PickExitTest, ACommandDeletedWhileItsPickWaitsTakesItsWayOutAlong) {
    start(0);
    ui.pbArm2->click();
    ASSERT_TRUE(command->isWaitingForPick());
    ASSERT_TRUE(cancelShown());
    // The command is deleted without being left first, so its destruction alone has to free the
    // window. An Escape afterwards must not call into the object that is gone.
    command.reset();
    settle();
    EXPECT_FALSE(cancelShown());
    EXPECT_TRUE(navigationFree());
    pressEscape();
    EXPECT_FALSE(cancelShown());
    EXPECT_TRUE(navigationFree());
}

// The arm still waiting for its end has nothing to redefine; a declined question on it keeps it waiting.
TEST_F(PickExitTest, ASecondClickOnTheWaitingArmKeepsItsPromptAndItsWayOut) {
    // Scheme 0 ends the arm on a band, and as nothing is defined yet the second click asks
    // nothing. In scheme 2 the arm can be reset, so the question appears and is declined.
    struct Case {
        int scheme, button;
        const char* prompt;
        const char* question;  // "" for none
    };
    const Case cases[] = {
        {0, 2, "Pick the left end point on\nthe posterior part of the right band", ""},
        {2, 0, "Pick the end point on\nthe right TAD screw", "Reset this arm?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        start(c.scheme);
        answer = false;
        asked.clear();
        button(c.button)->click();
        // The second click hits the arm that already waits. Neither the pick nor its way out may
        // be lost or doubled, so a single Escape has to free the page afterwards.
        button(c.button)->click();
        EXPECT_EQ(asked.join("; "), c.question);
        EXPECT_TRUE(command->isWaitingForPick());
        EXPECT_EQ(sceneMessage(), c.prompt);
        EXPECT_TRUE(navigationLocked());
        EXPECT_TRUE(cancelShown());
        pressEscape();
        EXPECT_FALSE(command->isWaitingForPick());
        EXPECT_TRUE(navigationFree());
        answer = true;
        command->leaveCommand();
        scene.clearAll();
    }
}

// ---------------------------------------------------------------- later steps

// The arms step before the supports and the framework steps, as the workflow lays them; the command is the
// workflow's now.
class ArmsBeforeSupportsTest : public ArmsTest {
protected:
    void SetUp() override {
        ArmsTest::SetUp();
        // The scheme first: choosing it lays the scheme's own steps, which these replace.
        wizard.setScheme(0);
        // The workflow takes over the command as one of its steps. The fixture lets go of it here,
        // so that it is not destroyed twice, and keeps a plain pointer.
        arms = command.release();
        WizardStepsAccess::lay(wizard, {arms, createSupports(&window), createMakeOrthoFrame(&window)});
        // The reply is set anew because the base fixture grants "Edit this arm?" in any case. Here
        // that question too has to follow answer.
        arms->setConfirmation([this](const QString& text, const QString&) {
            asked << text;
            return answer;
        });
    }
    // The base version is not called: its pointer is empty, and the command belongs to the
    // workflow. It only has to be left.
    void TearDown() override { arms->leaveCommand(); }
    void addLaterResults() {
        // The bar's curve stands for the result of the supports step and the frameWork object for
        // that of the framework step, so one object each is enough to make them count as
        // completed.
        scene.addCurve3D({point(-15, 0, 3), point(15, 0, 3)}, Qt::blue, "bar_0", 1);
        add("frameWork");
    }
    // The working arch, both bands and the arms' handlers, for the arms to start on.
    void addArchAndBands() {
        add(wizard.workingArchName(), plate(30));
        add("band_0", octahedron({-15, 0, 1}, 2));
        add("band_1", octahedron({15, 0, 1}, 2));
        for (int position = 0; position <= 4; ++position)
            addHandlers(position);
    }
    // Arm 2 defined on the right band, its editor left open.
    void defineArmTwo() {
        // answer is set to true here and stays so; a test that wants a refusal has to set it after
        // this call.
        arms->initWithPreselections();
        answer = true;
        ui.pbArm2->click();
        pick(point(-15, 0, 3), "band_0");
    }
    // Both results have to be there. If only one were lost, neither this function nor the next
    // would return true, so a partial loss fails in either direction.
    bool laterResultsKept() { return scene.getCurve3D("bar_0") && scene.getObject3D("frameWork"); }
    bool laterResultsGone() { return !scene.getCurve3D("bar_0") && !scene.getObject3D("frameWork"); }
    // Not owned: the workflow destroys the command.
    Arms* arms = nullptr;
};

TEST_F(ArmsBeforeSupportsTest, ChangingTheArmsAsksFirstAndARefusalKeepsTheSupportsAndTheFramework) {
    struct Case {
        const char* question;
        QPushButton* Ui_MainWindow::*button;
        std::function<bool(Arms&)> started;
        // What the accepted change goes on to do before the later results go.
        std::function<void()> then;
    };
    // The arm and the additional arm discard the later results when they start. The hook does so
    // only when it is placed, so its row adds the click on the arch before the check.
    const Case cases[] = {
        {"Edit this arm?", &Ui_MainWindow::pbArm2, [](Arms& a) { return a.editor() != nullptr; }, [] {}},
        {"Add an additional arm?", &Ui_MainWindow::pbAddArm, [](Arms& a) { return a.pickingAdditionalArm; },
         [] {}},
        {"Change the hook?", &Ui_MainWindow::pbPickHookPosition, [](Arms& a) { return a.pickingHook; },
         [this] { pick(point(10, 10, 0), wizard.workingArchName()); }},
    };
    for (const Case& c : cases)
        for (const bool accepted : {false, true}) {
            SCOPED_TRACE(std::string(c.question) + (accepted ? " accepted" : " refused"));
            addArchAndBands();
            defineArmTwo();
            arms->closeArmEditor();
            ASSERT_NE(definition(2), nullptr);
            // The later results are added after the arm has been defined, since defining it is
            // itself a change that would discard them.
            addLaterResults();
            ASSERT_TRUE(wizard.isAnyLaterStepCompleted());

            // The questions from defining the arm are dropped, so the comparison below sees
            // exactly those of one click.
            asked.clear();
            answer = accepted;
            (ui.*c.button)->click();
            EXPECT_EQ(asked.join("; "), c.question);
            EXPECT_EQ(c.started(*arms), accepted);
            if (accepted) {
                c.then();
                EXPECT_TRUE(laterResultsGone());
            } else {
                // Refused, the click leaves no trace: the results, the arm, the empty list and the
                // free page are as before.
                EXPECT_TRUE(laterResultsKept());
                EXPECT_NE(definition(2), nullptr);
                EXPECT_EQ(ui.lwAdditionalsArms->count(), 0);
                EXPECT_TRUE(ui.wizardframe->isEnabled());
            }
            arms->leaveCommand();
            scene.clearAll();
        }
}

// The arm open in its editor is asked about twice; the later results go only when both are answered yes.
TEST_F(ArmsBeforeSupportsTest, DecliningTheRedefinitionAfterTheEditQuestionLosesNothing) {
    struct Case {
        bool redefine;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redefine ? "redefinition accepted" : "redefinition declined");
        addArchAndBands();
        defineArmTwo();
        ASSERT_NE(definition(2), nullptr);
        ASSERT_NE(arms->editor(), nullptr) << "the new arm is open in its editor";
        addLaterResults();

        asked.clear();
        // The first question is granted in both rounds and the second follows the case. Discarding
        // the results right after the first yes would therefore show in the round where the
        // redefinition is declined.
        arms->setConfirmation([this, &c](const QString& text, const QString&) {
            asked << text;
            return text == "Edit this arm?" || c.redefine;
        });
        ui.pbArm2->click();
        EXPECT_EQ(asked.join("; "), "Edit this arm?; Redefine this arm?");
        EXPECT_EQ(laterResultsGone(), c.redefine);
        EXPECT_EQ(laterResultsKept(), !c.redefine);
        if (!c.redefine) EXPECT_NE(definition(2), nullptr);
        // The reply above refers to c, which does not outlive this round, so it is replaced before
        // the command is used again.
        arms->setConfirmation([this](const QString& text, const QString&) {
            asked << text;
            return answer;
        });
        arms->leaveCommand();
        scene.clearAll();
    }
}

// Removing an additional arm is a change of the arms like any other: accepted, the later results go.
TEST_F(ArmsBeforeSupportsTest, RemovingAnAdditionalArmClearsTheLaterStepsOnceAccepted) {
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "declined");
        addArchAndBands();
        storeAdditionalArm(scene, "armAdd_def_0_0.5_0", armFrom(0), true);
        arms->initWithPreselections();
        answer = true;
        // The arm is selected before the later results exist. Selecting it afterwards would ask a
        // question of its own and discard them before the removal is tested.
        ASSERT_NE(clickItem(ui.lwAdditionalsArms, "Arm 0"), nullptr);
        addLaterResults();
        ASSERT_TRUE(wizard.isAnyLaterStepCompleted());

        asked.clear();
        answer = accepted;
        ui.pbRemoveArm->click();
        // One question covers both the removal and the loss of the later results; the user is not
        // asked a second time.
        EXPECT_EQ(asked.join("; "), "Remove this arm?");
        EXPECT_EQ(scene.getCurve3D("armAdd_0") == nullptr, accepted);
        EXPECT_EQ(laterResultsGone(), accepted);
        EXPECT_EQ(laterResultsKept(), !accepted);
        arms->leaveCommand();
        scene.clearAll();
    }
}

}  // namespace
