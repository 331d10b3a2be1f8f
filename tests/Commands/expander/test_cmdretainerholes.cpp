// The retainer holes command on the real main window: numbers and names of new holes, their reuse, a
// hole never mistaken for one whose number begins the same, redefinition, the diameter, the enabling of
// the page, refused questions, leaving while a pick is awaited, and the preview on the small retainer of
// retainer_design.h.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <cmath>
#include <functional>

#include "Commands/expander/cmdretainerholes.h"
#include "pick_exit.h"
#include "retainer_fixture.h"

namespace {

using meshkernel::point;

// The helpers work the page through its widgets and read the outcome back from the scene's markers
// and the list, so the tests need to know nothing of how the command keeps its holes.
class RetainerHolesTest : public RetainerStepTest<CmdRetainerHoles> {
protected:
    void SetUp() override {
        RetainerStepTest::SetUp();
        scene()->addObject3D(octahedron({0, 0, 0}, 10), "upperArch", false, false);
    }
    void startHoles() { start(createRetainerHoles); }
    // Two steps make a hole: the button starts waiting for a point, and the pick delivers it. The
    // step must have been started first, and the new hole takes the diameter the spin box shows at
    // the time of the pick.
    void addHole(const point& p) {
        ui->pbAddRetainerHole->click();
        pick(p, "upperArch");
    }
    // A hole as an opened project brings it: a stored marker at model size.
    void addProjectHole(int number, double radius, const point& p) {
        // The radius goes in twice, as the marker's size and inside its name, and both must agree
        // because the tests check either one. Number 1 with radius 0.45 gives "rhole_1_0.45",
        // which the page shows as a diameter of 0.9.
        Marker3D* m = scene()->addMarker3D(p, float(radius), QColor(Qt::darkYellow),
                                           CmdRetainerHoles::holeMarkerName(number, radius), QString(),
                                           QString(), 1.0f);
        m->setPersistent(true);
        m->setFixedScreenSize(false);  // as the project reader restores hole markers
    }
    // The texts come in the order of the list and are not sorted, so a test can tell an item
    // appended at the end from one put back in its old place.
    QStringList items() {
        QStringList texts;
        for (int i = 0; i < ui->lwRetainerHoles->count(); ++i)
            texts << ui->lwRetainerHoles->item(i)->text();
        return texts;
    }
    QStringList markerNames() {
        QStringList names;
        for (const Marker3D* m : scene()->getMarkers3DContaining("rhole_"))
            names << m->name;
        // Sorted as text, not by number: "rhole_10_0.45" comes before "rhole_1_0.45", because the
        // character 0 sorts before the underscore. Expected lists have to be written in that
        // order.
        names.sort();
        return names;
    }
    void select(const QString& text) {
        const QList<QListWidgetItem*> found = ui->lwRetainerHoles->findItems(text, Qt::MatchExactly);
        // Exactly one match is required before first() is used, which needs a list that is not
        // empty. A failing ASSERT returns from this helper alone; the calling test runs on.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        ui->lwRetainerHoles->setCurrentItem(found.first());
    }
    // The remove, remove-all and redefine buttons, the spin box and the list.
    std::vector<bool> controls() {
        // The expected vectors of the tests rely on this order. The last entry is the list itself,
        // which is switched off while a point is awaited so that the current hole cannot change
        // meanwhile.
        return {ui->pbRemoveRetainerHole->isEnabled(), ui->pbRemoveAllRetainerHoles->isEnabled(),
                ui->pbRedefineRetainerHole->isEnabled(), ui->dsbCurrentRetainerHoleDiameter->isEnabled(),
                ui->lwRetainerHoles->isEnabled()};
    }
};

TEST_F(RetainerHolesTest, TheFirstHoleIsNumberZeroNamedByItsRadiusAndStoredAtModelSize) {
    startHoles();
    ASSERT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageRetainerHoles);
    EXPECT_EQ(controls(), (std::vector<bool>{false, false, false, false, true})) << "no hole yet";
    // An empty step counts as completed although nothing is defined: the two answers are
    // independent, and without the first a user who wants no holes could not finish the step.
    EXPECT_TRUE(command->isCompleted()) << "holes are optional";
    EXPECT_FALSE(command->isDefined());

    ui->pbAddRetainerHole->click();
    EXPECT_TRUE(picking());
    EXPECT_TRUE(navigationLocked());
    EXPECT_EQ(controls(), (std::vector<bool>{false, false, false, true, false}))
        << "the diameter is chosen first";
    // Waiting for a point takes back the completed state that the step had a moment ago with no
    // hole at all. The pick below restores it.
    EXPECT_FALSE(command->isCompleted());
    pick({1, 2, 3}, "upperArch");

    // The name is built from the number and the radius, not the diameter: a spin box value of 0.9
    // ends up as 0.45 here.
    EXPECT_EQ(markerNames(), QStringList{"rhole_0_0.45"});
    EXPECT_EQ(items(), QStringList{"Hole 0"});
    const Marker3D* hole = command->holeMarker(0);
    ASSERT_NE(hole, nullptr);
    EXPECT_FLOAT_EQ(hole->getRadius(), 0.45f);
    EXPECT_EQ(hole->getPosition(), point(1, 2, 3));
    EXPECT_TRUE(hole->isPersistent()) << "saved with the project";
    EXPECT_EQ(hole->getColor(), QColor(Qt::red)) << "the current hole";
    EXPECT_EQ(added->count(), 1);
    EXPECT_FALSE(picking());
    EXPECT_TRUE(navigationReleased());
    EXPECT_EQ(controls(), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_TRUE(command->isCompleted());
    EXPECT_TRUE(window->windowTitle().endsWith("*"));
}

TEST_F(RetainerHolesTest, ARemovedNumberIsReusedAndItsItemAppended) {
    startHoles();
    for (float x : {0.0f, 1.0f, 2.0f})
        addHole({x, 0, 0});
    ASSERT_EQ(items(), (QStringList{"Hole 0", "Hole 1", "Hole 2"}));
    select("Hole 1");
    ui->pbRemoveRetainerHole->click();
    // No answer was set up beforehand and the hole is gone afterwards, so a question without a
    // prepared answer counts as accepted in this fixture.
    EXPECT_EQ(asked, QStringList{"Remove the hole? | Are you sure to delete the currently selected hole?"});
    EXPECT_EQ(markerNames(), (QStringList{"rhole_0_0.45", "rhole_2_0.45"}));
    addHole({5, 0, 0});
    // Numbers 0 and 2 are in use, so the new hole takes 1 and not 3. Its item still goes to the
    // end, which is why the order of the list and the order of the numbers differ from here on.
    EXPECT_EQ(items(), (QStringList{"Hole 0", "Hole 2", "Hole 1"}));
    ASSERT_NE(command->holeMarker(1), nullptr);
    EXPECT_EQ(command->holeMarker(1)->getPosition(), point(5, 0, 0));
}

// Holes 1 and 10 from a project: every action on the item of hole 1 reaches hole 1 alone.
TEST_F(RetainerHolesTest, HoleOneIsNeverHoleTen) {
    // Each action runs with "Hole 1" selected, and the expected markers are those left afterwards.
    // The empty action shows that selecting alone renames nothing; the resize to a diameter of 1.2
    // must turn 0.45 into 0.6 in the name of hole 1 and leave hole 10 as it is.
    const struct Case {
        const char* name;
        std::function<void()> act;
        QStringList markers;
    } cases[] = {
        {"highlight", [] {}, {"rhole_10_0.45", "rhole_1_0.45"}},
        {"resize",
         [this] { ui->dsbCurrentRetainerHoleDiameter->setValue(1.2); },
         {"rhole_10_0.45", "rhole_1_0.6"}},
        {"redefine",
         [this] {
             ui->pbRedefineRetainerHole->click();
             EXPECT_EQ(markerNames(), QStringList{"rhole_10_0.45"}) << "taken away until the pick";
             pick({7, 7, 7}, "upperArch");
         },
         {"rhole_10_0.45", "rhole_1_0.45"}},
        {"remove", [this] { ui->pbRemoveRetainerHole->click(); }, {"rhole_10_0.45"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hole 10 is stored first on purpose. A lookup by the beginning "rhole_1" would also match
        // "rhole_10_0.45" and could find it first, so the number has to be compared up to its
        // closing underscore.
        addProjectHole(10, 0.45, {10, 0, 0});
        addProjectHole(1, 0.45, {1, 0, 0});
        startHoles();
        EXPECT_EQ(items(), (QStringList{"Hole 1", "Hole 10"})) << "listed by number";
        select("Hole 1");
        // Red marks the current hole and dark yellow the others, so the colours tell which marker
        // the selected item was matched with.
        EXPECT_EQ(command->holeMarker(1)->getColor(), QColor(Qt::red));
        EXPECT_EQ(command->holeMarker(10)->getColor(), QColor(Qt::darkYellow));
        c.act();
        EXPECT_EQ(markerNames(), c.markers);
        ASSERT_NE(command->holeMarker(10), nullptr);
        EXPECT_EQ(command->holeMarker(10)->getPosition(), point(10, 0, 0));
        EXPECT_FLOAT_EQ(command->holeMarker(10)->getRadius(), 0.45f);
        // The step is left before the command is destroyed, and the markers are cleared last. The
        // next case then reads just the two holes it adds itself.
        command->leaveCommand();
        command.reset();
        scene()->deleteAllMarkers();
    }
}

TEST_F(RetainerHolesTest, ARedefinedHoleKeepsItsNumberAndDiameterAndItsItem) {
    startHoles();
    for (float x : {0.0f, 1.0f, 2.0f})
        addHole({x, 0, 0});
    // A diameter of 1.2 gives hole 2 the radius 0.6, unlike the others at 0.45, so a redefinition
    // that fell back to the usual size would show in the name.
    ui->dsbCurrentRetainerHoleDiameter->setValue(1.2);  // hole 2, current
    select("Hole 0");
    // Removing hole 0 frees a lower number. A redefinition that treated its pick as a new hole
    // would come back as number 0 instead of 2.
    ui->pbRemoveRetainerHole->click();
    select("Hole 2");
    EXPECT_DOUBLE_EQ(ui->dsbCurrentRetainerHoleDiameter->value(), 1.2);
    const int addedBefore = added->count();
    const int changedBefore = changed->count();
    ui->pbRedefineRetainerHole->click();
    EXPECT_EQ(asked.last(),
              "Redefine the hole position? | Are you sure to redefine the position of the currently selected "
              "hole?");
    EXPECT_EQ(command->holeMarker(2), nullptr);
    // Even the diameter is off here, in contrast to a new hole, where it may still be chosen: the
    // redefined hole keeps the size it had.
    EXPECT_EQ(controls(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_TRUE(navigationLocked());
    pick({9, 9, 9}, "upperArch");
    EXPECT_EQ(markerNames(), (QStringList{"rhole_1_0.45", "rhole_2_0.6"})) << "number 0 is free, 2 is kept";
    EXPECT_EQ(command->holeMarker(2)->getPosition(), point(9, 9, 9));
    EXPECT_EQ(items(), (QStringList{"Hole 1", "Hole 2"}));
    EXPECT_EQ(added->count(), addedBefore) << "no hole was added";
    // One change is reported when the marker is taken away and a second when the pick puts it
    // back. The count of added holes must not move, since the number of holes ends as it began.
    EXPECT_EQ(changed->count(), changedBefore + 2) << "the redefinition and its pick";
    EXPECT_TRUE(navigationReleased());
}

TEST_F(RetainerHolesTest, ADiameterChangedWhileAHoleAwaitsItsPointResizesTheCurrentOneToo) {
    startHoles();
    addHole({0, 0, 0});
    ui->pbAddRetainerHole->click();
    // Hole 0 is still the current one while the new hole waits for its point, so the spin box acts
    // on both: 1.5 renames hole 0 from 0.45 to 0.75, and the new hole 1 is made with 0.75 as well.
    ui->dsbCurrentRetainerHoleDiameter->setValue(1.5);
    pick({1, 0, 0}, "upperArch");
    EXPECT_EQ(markerNames(), (QStringList{"rhole_0_0.75", "rhole_1_0.75"}));
}

TEST_F(RetainerHolesTest, SelectingAHoleShowsItsDiameterWithoutRenamingIt) {
    addProjectHole(0, 0.45, {0, 0, 0});
    addProjectHole(1, 0.6, {1, 0, 0});
    startHoles();
    EXPECT_DOUBLE_EQ(ui->dsbCurrentRetainerHoleDiameter->value(), 0.9) << "hole 0 current from the start";
    const int changedBefore = changed->count();
    // Showing a hole's diameter writes to the same spin box the user edits. If that write were
    // taken for an edit, moving from hole 0 to hole 1 could resize a hole, for instance turn
    // "rhole_0_0.45" into "rhole_0_0.6", and report a change.
    select("Hole 1");
    EXPECT_DOUBLE_EQ(ui->dsbCurrentRetainerHoleDiameter->value(), 1.2);
    EXPECT_EQ(markerNames(), (QStringList{"rhole_0_0.45", "rhole_1_0.6"}));
    EXPECT_FLOAT_EQ(command->holeMarker(0)->getRadius(), 0.45f);
    EXPECT_EQ(changed->count(), changedBefore);
}

TEST_F(RetainerHolesTest, RemovingTheOnlyHoleDisablesItsControlsUntilTheNextHole) {
    // Both buttons have to end in the same state when there is one hole, and the numbering has to
    // begin at 0 again afterwards.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "remove all" : "remove");
        startHoles();
        addHole({0, 0, 0});
        (all ? ui->pbRemoveAllRetainerHoles : ui->pbRemoveRetainerHole)->click();
        EXPECT_TRUE(markerNames().isEmpty());
        EXPECT_TRUE(items().isEmpty());
        EXPECT_EQ(controls(), (std::vector<bool>{false, false, false, false, true}));
        addHole({1, 0, 0});
        EXPECT_EQ(markerNames(), QStringList{"rhole_0_0.45"});
        EXPECT_EQ(controls(), (std::vector<bool>{true, true, true, true, true}));
        command->leaveCommand();
        command.reset();
        scene()->deleteAllMarkers();
    }
}

TEST_F(RetainerHolesTest, ARefusedQuestionChangesNothing) {
    const struct Case {
        const char* name;
        // The button is looked up in the form passed in, so the lambdas capture nothing and
        // convert to a plain function pointer.
        QPushButton* (*button)(Ui_MainWindow&);
    } cases[] = {
        {"redefine", [](Ui_MainWindow& u) { return u.pbRedefineRetainerHole; }},
        {"remove", [](Ui_MainWindow& u) { return u.pbRemoveRetainerHole; }},
        {"remove all", [](Ui_MainWindow& u) { return u.pbRemoveAllRetainerHoles; }},
    };
    startHoles();
    addHole({0, 0, 0});
    addHole({1, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int changedBefore = changed->count();
        // One refusal for the one question each button asks. The controls, list, markers and
        // change count must then be exactly those from before the click.
        answers = {false};
        c.button(*ui)->click();
        EXPECT_EQ(markerNames(), (QStringList{"rhole_0_0.45", "rhole_1_0.45"}));
        EXPECT_EQ(items(), (QStringList{"Hole 0", "Hole 1"}));
        EXPECT_EQ(controls(), (std::vector<bool>{true, true, true, true, true}));
        EXPECT_FALSE(picking());
        EXPECT_EQ(changed->count(), changedBefore);
    }
}

// A hole taken away for its redefinition would be gone with the step: it comes back where it was.
TEST_F(RetainerHolesTest, LeavingWhileAPickIsAwaitedLosesNoHoleAndReleasesTheNavigation) {
    for (bool redefine : {false, true}) {
        SCOPED_TRACE(redefine ? "redefinition" : "new hole");
        // The radius of 0.6 and the position away from the origin make a restored hole
        // recognisable: one rebuilt from default values would differ in name or place.
        addProjectHole(0, 0.6, {3, 4, 5});
        startHoles();
        (redefine ? ui->pbRedefineRetainerHole : ui->pbAddRetainerHole)->click();
        ASSERT_TRUE(navigationLocked());
        command->leaveCommand();
        EXPECT_EQ(markerNames(), QStringList{"rhole_0_0.6"});
        ASSERT_NE(command->holeMarker(0), nullptr);
        EXPECT_EQ(command->holeMarker(0)->getPosition(), point(3, 4, 5));
        EXPECT_FALSE(picking());
        EXPECT_TRUE(navigationReleased());
        EXPECT_TRUE(command->isCompleted());
        // The scene still reports picks after the step is left, so the command must have stopped
        // listening or it would add a hole to a step that is no longer shown.
        pick({0, 0, 0}, "upperArch");
        EXPECT_EQ(markerNames(), QStringList{"rhole_0_0.6"}) << "a pick after leaving makes no hole";
        command.reset();
        scene()->deleteAllMarkers();
    }
}

TEST_F(RetainerHolesTest, EscapeOrCancelEndsTheAwaitedPickLosingNoHoleAndTheNextPickWorks) {
    // Escape is a key press, and Qt gives keyboard input to the active window, so this is ensured
    // once before any round.
    ASSERT_TRUE(activateWindow(window.get()));
    for (bool redefine : {false, true})
        for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
            SCOPED_TRACE(std::string(redefine ? "redefinition" : "new hole") + " by " + pickExitName(way));
            addProjectHole(0, 0.6, {3, 4, 5});
            startHoles();
            (redefine ? ui->pbRedefineRetainerHole : ui->pbAddRetainerHole)->click();
            ASSERT_TRUE(navigationLocked());
            ASSERT_TRUE(pickCancelShown(window.get()));
            takePickExit(window.get(), way, ui->lwRetainerHoles);
            EXPECT_EQ(markerNames(), QStringList{"rhole_0_0.6"});
            ASSERT_NE(command->holeMarker(0), nullptr);
            EXPECT_EQ(command->holeMarker(0)->getPosition(), point(3, 4, 5));
            EXPECT_FALSE(picking());
            EXPECT_TRUE(navigationReleased());
            EXPECT_FALSE(pickCancelShown(window.get()));
            pick({0, 0, 0}, "upperArch");
            EXPECT_EQ(markerNames(), QStringList{"rhole_0_0.6"}) << "a pick after the way out makes no hole";
            // Ending one pick must not block the next: the stored hole and this new one make two
            // markers.
            addHole({0, 0, 10});
            EXPECT_EQ(markerNames().size(), 2) << "the next pick adds its hole";
            EXPECT_TRUE(navigationReleased());
            endStep(command);
            scene()->deleteAllMarkers();
        }
}

TEST_F(RetainerHolesTest, ThePreviewShowsTheRetainerPiercedAtTheHoleAndHidesTheHoles) {
    addRetainerDesign();
    startHoles();
    // A pick through the area needs only its x and y here; the checks on the preview measure
    // around the same two coordinates and ignore the height.
    const point hole(-5.5f, 0, 0);  // over area 0
    addHole(hole);
    const meshkernel::Mesh* preview = previewAfter(ui->pbPreview_Retainer);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(command->holeMarker(0)->isVisible());
    EXPECT_FALSE(scene()->getObject3D("band_0")->isVisible());
    EXPECT_NE(ui->stackedWidgetCommandUI->currentWidget(), ui->pageWaiter) << "the busy page ended";
    // The shell over area 0 is open around the hole's axis.
    int near = 0, shell = 0;
    for (const point& v : preview->vertices) {
        const float dx = v[0] - hole[0], dy = v[1] - hole[1];
        // This wider square of 3 by 3 around the axis proves that the mesh covers the place at
        // all. Without it the count of zero below would also hold for an empty mesh.
        if (std::abs(dx) < 1.5f && std::abs(dy) < 1.5f) ++shell;
        // Vertices are counted within 0.25 of the axis, well inside the hole's radius of 0.45. The
        // 0.2 between them leaves room for vertices on the rim of the hole.
        if (dx * dx + dy * dy < 0.25f * 0.25f) ++near;
    }
    EXPECT_GT(shell, 0) << "the shell covers the area";
    EXPECT_EQ(near, 0) << "nothing of the retainer inside the hole";
    // Back to editing: the preview goes, the holes come back.
    addHole({-6, 1, 0});
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
    EXPECT_TRUE(command->holeMarker(0)->isVisible());
}

TEST_F(RetainerHolesTest, APreviewWithoutTheWorkingModelIsRefusedWithAWarning) {
    startHoles();
    addHole({0, 0, 0});
    // No retainer design was added in this test, so the click has to end in a warning and not in a
    // running job.
    ui->pbPreview_Retainer->click();
    settle();
    EXPECT_FALSE(command->isJobRunning());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The retainer preview cannot be built.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("upper_undercut"));
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
    // The wizard frame must be usable again after the refusal, or the user would be stuck on the
    // step.
    EXPECT_TRUE(window->getUi()->wizardframe->isEnabled());
}

}  // namespace
