// The support bars command on the real main window: the two-pick flow with its markers, line and four
// definition points, the refused picks, the clearance test against the expander, the support curve editor,
// the questions before a built framework goes, the preference buttons, leaving during a pick, and the
// TAD support control outside the TAD schemes. Picks are emitted scene signals (supports_fixture.h).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>
#include <cmath>
#include <functional>

#include "Commands/editors/scEditableCurve.h"
#include "builders/supportbar.h"
#include "grid_pad.h"
#include "pick_exit.h"
#include "supports_fixture.h"
#include "view_clicks.h"

namespace {

using meshkernel::point;

// These two hold just the titles of their questions; the tests cut the recorded text at " | "
// before comparing. The third constant holds title and text and is compared whole.
const QString kModify = "Modify this support bar?";
const QString kRedefine = "Redefine this support bar?";
const QString kRemoveFramework =
    "Remove the framework? | Any changes previously made to the framework will be deleted.";

// An absolute tolerance for coordinates of a few tens, wide enough for float rounding after short
// calculations.
bool near(const point& a, const point& b) {
    return meshkernel::dist(a, b) < 1e-5f;
}

TEST(SupportBarGeometry, LineAndDefinitionOfTwoEndPoints) {
    const point p0(-20, 1, 0), p1(20, 1, 0);
    const std::vector<point> line = supportbar::supportLine(p0, p1);
    // The ends are 40 apart and neighbouring points at most 0.2, so at least 200 steps are needed.
    // The extra 1e-4 in the check of the steps allows for float rounding.
    ASSERT_GE(line.size(), 200u);
    EXPECT_TRUE(near(line.front(), p0));
    EXPECT_TRUE(near(line.back(), p1));
    for (std::size_t i = 1; i < line.size(); ++i)
        EXPECT_LE(meshkernel::dist(line[i - 1], line[i]), 0.2f + 1e-4f);
    const std::vector<point> d = supportbar::supportDefinition(p0, p1);
    ASSERT_EQ(d.size(), 4u);
    // The inner points lie on the line, 5 in from either end: -20 becomes -15 and 20 becomes 15.
    EXPECT_TRUE(near(d[1], point(-15, 1, 0)));
    EXPECT_TRUE(near(d[2], point(15, 1, 0)));
    // Coincident ends: one line point, four equal definition points.
    EXPECT_EQ(supportbar::supportLine(p0, p0).size(), 1u);
    for (const point& q : supportbar::supportDefinition(p0, p0))
        EXPECT_TRUE(near(q, p0));
}

TEST(SupportBarGeometry, TurningPointsKeepTheEndsAndTheCorners) {
    // An L-shaped path of five points. (1, 0, 0) and (2, 1, 0) lie on straight runs and are
    // dropped, while the corner (2, 0, 0) and the two ends stay, which leaves three.
    const std::vector<point> drawn = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}};
    const std::vector<point> kept = supportbar::turningPoints(drawn, 0.001f);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(near(kept[1], point(2, 0, 0)));
    EXPECT_TRUE(near(kept[2], point(2, 2, 0)));
}

TEST_F(SupportsTest, TwoPicksMakeTheSupportWithMarkersLineAndFourDefinitionPoints) {
    start();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageSupports);
    EXPECT_EQ(ui->pbSupport0->text(), "Define");
    EXPECT_FALSE(ui->pbPreview_Supports->isEnabled());
    EXPECT_FALSE(command->isDefined());

    ui->pbSupport0->click();
    EXPECT_EQ(command->definingSupportIndex(), 0);
    EXPECT_TRUE(navigationLocked());
    EXPECT_FALSE(ui->pbSupport0->isEnabled());
    EXPECT_FALSE(ui->frParams_supports->isEnabled());
    // Curve picking is on as well as object picking because an end may also lie on the curve of an
    // arm, which is a curve and no mesh.
    EXPECT_TRUE(scene()->isPickObjectMode() && scene()->isPickCurveMode() && scene()->isPickPointMode());
    EXPECT_EQ(sceneMessage(), "Pick the two end points on\nthe bands");
    EXPECT_TRUE(asked.isEmpty()) << "no framework, no question";

    pick({-20, 1, 0}, "band_0");
    EXPECT_EQ(command->pickedCount(), 1);
    Marker3D* first = scene()->getMarker3D("Pick0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(near(first->getPosition(), point(-20, 1, 0)));
    pick({20, 1, 0}, "band_1");

    Curve3D* bar = scene()->getCurve3D("bar_0");
    ASSERT_NE(bar, nullptr);
    // The bar is drawn from the dense line, while the definition keeps only the four points from
    // which the editor works.
    EXPECT_EQ(bar->getPoints(false).size(), supportbar::supportLine({-20, 1, 0}, {20, 1, 0}).size());
    const std::vector<point> d = definition(0);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_TRUE(near(d[0], point(-20, 1, 0)) && near(d[1], point(-15, 1, 0)) && near(d[2], point(15, 1, 0)) &&
                near(d[3], point(20, 1, 0)));
    EXPECT_FALSE(scene()->getObject3D("bar_def_0")->isVisible());
    EXPECT_TRUE(scene()->getMarkers3DContaining("Pick").isEmpty());
    // The value -1 stands for no support being defined. The markers, the pick modes and the locked
    // navigation all have to end together with it.
    EXPECT_EQ(command->definingSupportIndex(), -1);
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(ui->pbSupport0->isEnabled() && ui->pbSupport1->isEnabled());
    EXPECT_TRUE(ui->frParams_supports->isEnabled());
    EXPECT_FALSE(scene()->isPickObjectMode() || scene()->isPickCurveMode() || scene()->isPickPointMode());
    // A finished support is reported once as added and once as changed, not once per pick.
    EXPECT_EQ(added->count(), 1);
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(ui->pbSupport0->text(), "Edit");
    EXPECT_EQ(ui->pbSupport1->text(), "Define");
    // One support is enough for the preview and for completing the step here.
    EXPECT_TRUE(ui->pbPreview_Supports->isEnabled());
    EXPECT_TRUE(command->isDefined());
    EXPECT_TRUE(command->isCompleted());

    // Redefined and picked again: one definition element of the name, with the new points.
    answers = {true};
    // Two clicks with two meanings: the first asks whether to modify and opens the editor, the
    // second finds the editor open and asks whether to redefine.
    ui->pbSupport0->click();  // modify: the editor opens
    ui->pbSupport0->click();  // redefine
    EXPECT_EQ(command->definingSupportIndex(), 0);
    EXPECT_EQ(scene()->getCurve3D("bar_0"), nullptr);
    pick({-20, 2, 0}, "band_0");
    pick({20, 2, 0}, "band_1");
    // The old definition must be replaced. If a second object of the same name were added, a
    // lookup by name could return the old points.
    EXPECT_EQ(scene()->getObjects3DContaining("bar_def_0").size(), 1);
    EXPECT_TRUE(near(definition(0)[0], point(-20, 2, 0)));
}

// Double-clicks on the shown view, the viewer looking along +y: the arch in front of everything, faded by the
// step; the bands behind it hidden, as the band step leaves them; the arm's curve behind the arch, drawn
// with two points only.
TEST_F(SupportsTest, DoubleClicksReachAHiddenBandAndAnArmsCurveThroughTheFadedArch) {
    ASSERT_TRUE(viewclicks::viewReady(*scene()));
    Object3D* arch = scene()->addObject3D(gridPad(-30, -10, 60, 20, 1.0f, -5.0f), "upperArch", false, false);
    Object3D* bands[] = {scene()->getObject3D("band_0"), scene()->getObject3D("band_1")};
    for (Object3D* band : bands)
        band->setVisible(false);
    // The curve has points at its two ends alone, 10 away from its middle. The click near x = 1
    // therefore succeeds only if the segment between them can be hit.
    scene()->addCurve3D({point(-10, 0, 4), point(10, 0, 4)}, Qt::blue, "arm_2", 1);
    scene()->setViewAngles(M_PI / 2, M_PI / 2, -M_PI / 2);
    scene()->fitAllView();
    // The rest relies on this view: looking along +y puts the arch, which lies at the smaller y,
    // in front of the bands and the curve.
    ASSERT_TRUE(near(scene()->getViewDirection(), point(0, 1, 0)));
    // The review step's annotations would take the picks as well; a workflow leaves it first.
    wizard->leaveCurrentStep();
    start();
    ui->pbSupport0->click();
    EXPECT_LT(arch->getAlpha(), 1.0f) << "the construction view fades the arch";
    // The bands were hidden above, and a hidden band cannot be clicked by sight. They are shown
    // while the picks last and return to their earlier state afterwards.
    EXPECT_TRUE(bands[0]->isVisible() && bands[1]->isVisible()) << "the prompt shows what it asks for";

    ASSERT_TRUE(viewclicks::doubleClickOn(*scene(), point(-20, 0, 0)));
    ASSERT_EQ(command->pickedCount(), 1) << sceneMessage().toStdString();
    ASSERT_NE(scene()->getMarker3D("Pick0"), nullptr);
    const point first = scene()->getMarker3D("Pick0")->getPosition();
    // The band is an octahedron of size 1 around (-20, 0, 0). The sum of the three distances from
    // its centre is 1 exactly on its surface, so this proves that the point lies on the band and
    // not on the arch in front.
    EXPECT_NEAR(std::abs(first[0] + 20) + std::abs(first[1]) + std::abs(first[2]), 1.0f, 1e-3f)
        << "on band 0";
    // The front corner has y = -1, so a value below -0.8 means the near side was hit and not the
    // far one.
    EXPECT_LT(first[1], -0.8f) << "at its front corner";
    // A few pixels off the curve, halfway between its two points.
    ASSERT_TRUE(viewclicks::doubleClickOn(*scene(), point(1, 0, 4), QPoint(0, 3)));
    const std::vector<point> d = definition(0);
    ASSERT_EQ(d.size(), 4u) << sceneMessage().toStdString();
    // The click was three pixels off, so the place along the curve is compared loosely. The height
    // must be exact, because the picked end is moved onto the curve, where z is 4 throughout.
    EXPECT_LT(meshkernel::dist(d.back(), point(1, 0, 4)), 0.2f);
    EXPECT_FLOAT_EQ(d.back()[2], 4.0f) << "on the curve";
    EXPECT_TRUE(navigationReleased());
    EXPECT_FALSE(bands[0]->isVisible() || bands[1]->isVisible()) << "hidden again when the picks end";
    EXPECT_FALSE(scene()->hasObjectPickFilter()) << "later picks are ordinary ones";
}

TEST_F(SupportsTest, RefusedPicksKeepTheFirstEndAndACurvePickCountsAsABand) {
    start();
    ui->pbSupport1->click();
    pick({0, 0, 0}, "upperArch");
    EXPECT_EQ(sceneMessage(), "Please select the support's\nend-points on the bands");
    EXPECT_EQ(command->pickedCount(), 0);
    pick({-20, 0, 0}, "band_0");
    // A support has to join two different objects. The second pick on band 0 is refused, but the
    // first end and its marker stay, so the user need not start over.
    pick({-19, 0, 0}, "band_0");
    EXPECT_EQ(sceneMessage(), "It is not allowed to create a support\nthat connects twice the same object");
    EXPECT_EQ(command->pickedCount(), 1);
    EXPECT_NE(scene()->getMarker3D("Pick0"), nullptr);
    EXPECT_EQ(scene()->getMarker3D("Pick1"), nullptr);
    EXPECT_TRUE(navigationLocked());
    // The arm curve "arm_2" is picked as "band_arm_2".
    emit scene()->pointPickedOnCurve(point(5, 0, 3), "arm_2");
    ASSERT_NE(scene()->getCurve3D("bar_1"), nullptr);
    // The curve's name differs from "band_0", so the pick is accepted as the second object, and
    // the end is the picked point (5, 0, 3) itself.
    EXPECT_TRUE(near(definition(1)[3], point(5, 0, 3)));
    EXPECT_TRUE(navigationReleased());
}

TEST_F(SupportsTest, TheFirstSupportOfTheTwoArmSchemesMayEndOnTheArms) {
    wizard->setScheme(13);
    start();
    ui->pbSupport0->click();
    EXPECT_EQ(sceneMessage(), "Pick the two end points on\nthe bands or along the arms");
    // Leaving and running again drops the pending definition, which frees the button of the other
    // support.
    command->leaveCommand();
    command->runCommand();
    ui->pbSupport1->click();
    // In the same scheme the second support is asked for on the bands alone, so the wording
    // depends on both the scheme and the support's number.
    EXPECT_EQ(sceneMessage(), "Pick the two end points on\nthe bands");
}

TEST_F(SupportsTest, ASupportTooCloseToTheExpanderIsRefusedAndThePicksEndAllTheSame) {
    // The heights are given beyond the support's radius, so the cases hold for whatever radius the
    // wizard has. They place the limit between 0.05, which is refused, and 0.15, which is
    // accepted. The last case lies as close as a refused one but is no expander, although its name
    // contains "exp".
    struct Case {
        const char* name;
        int scheme;
        const char* body;    // the grid's name, null for none
        float beyondRadius;  // the line's height above the body's surface, beyond the radius
        bool made;
    };
    const Case cases[] = {
        {"0.05 mm beyond the radius", 0, "expander_K2710_08D", 0.05f, false},
        {"0.15 mm beyond the radius", 0, "expander_K2710_08D", 0.15f, true},
        {"no expander", 0, nullptr, 0.0f, true},
        {"the left mini expander", 56, "exp-l_K4902_06D", 0.05f, false},
        {"the right mini expander", 61, "exp-r_K4902_06D", 0.05f, false},
        {"a label holding \"exp\"", 0, "label_Alexpo", 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The body of the round before has to go, or it would refuse the support in a case that
        // expects none.
        for (const char* name : {"expander_K2710_08D", "exp-l_K4902_06D", "exp-r_K4902_06D", "label_Alexpo"})
            scene()->removeObject3DNamed(name, false);
        if (c.body) addExpander(c.body);
        wizard->setScheme(c.scheme);
        start();
        boxes.seen.clear();
        // An answer is prepared for the warning in every round. Where the support is made no box
        // may appear, which the empty record below confirms.
        boxes.queue(QMessageBox::Ok);
        pickSupport(0, wizard->supportsRadius() + c.beyondRadius);
        EXPECT_EQ(scene()->getCurve3D("bar_0") != nullptr, c.made);
        EXPECT_EQ(!definition(0).empty(), c.made);
        if (c.made) {
            EXPECT_TRUE(boxes.seen.isEmpty());
        } else {
            ASSERT_EQ(boxes.seen.size(), 1);
            EXPECT_EQ(boxes.seen[0].text, "Collision with the expander");
            EXPECT_EQ(boxes.seen[0].informative,
                      "The support bar is colliding with the expander.\nPlease "
                      "redefine the support bar to a different position.");
        }
        // Released exactly as after a new support.
        EXPECT_TRUE(navigationReleased());
        EXPECT_TRUE(ui->pbSupport0->isEnabled() && ui->pbSupport1->isEnabled());
        EXPECT_TRUE(scene()->getMarkers3DContaining("Pick").isEmpty());
        // The end of the picks is reported as added even when the support was refused, while a
        // change is reported only when something was made.
        EXPECT_EQ(added->count(), 1);
        EXPECT_EQ(changed->count(), c.made ? 1 : 0);
        // Removes the support of this round so that the next one finds its button on "Define" and
        // begins with a pick.
        command->cleanResults();
        command->leaveCommand();
    }
}

TEST_F(SupportsTest, TheEditorColoursTheSupportNearExpanderBodiesOnly) {
    struct Case {
        const char* body;
        bool red;
    };
    const Case cases[] = {
        {"expander_K2710_08D", true},
        {"exp-l_K4902_06D", true},
        {"exp-r_K4902_06D", true},
        {"label_Alexpo", false},
    };
    // The editor colours against a working arch; this one lies far from the support.
    scene()->addObject3D(octahedron({0, 0, -40}, 1), "upperArch", false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        start();
        pickSupport(0);
        // Across the middle of the support's line, placed after it (a body there refuses the picks).
        scene()->addObject3D(octahedron({0, 0, 0}, 1), c.body, false, false);
        answers = {true};
        ui->pbSupport0->click();
        ASSERT_NE(command->editor(), nullptr);
        const Curve3D* curve = scene()->getCurve3D("bar_0");
        ASSERT_NE(curve, nullptr);
        // The test is for any colour other than green, the colour of a free support, because the
        // exact shade is not the point here.
        EXPECT_EQ(curve->getColor() != QColor(Qt::green), c.red) << curve->getColor().name().toStdString();
        command->cleanResults();
        command->leaveCommand();
        scene()->removeObject3DNamed(c.body, false);
    }
}

TEST_F(SupportsTest, TheEditorKeepsItsPointsInTheDefinitionWhenItCloses) {
    start();
    pickSupport(0, 1.0f);
    // The two supports lie at different heights, 1 and 3, so the points of one cannot be mistaken
    // for those of the other.
    pickSupport(1, 3.0f);
    // Defining the two supports was reported too. The record is emptied so that the count below
    // covers the editor's own reports.
    added->calls.clear();

    // Refused: nothing opens.
    answers = {false};
    ui->pbSupport0->click();
    EXPECT_EQ(asked.value(0).section(" | ", 0, 0), kModify);
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(ui->pbSupport0->text(), "Edit");

    ui->pbSupport0->click();
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_EQ(command->editor()->getName(), "0");
    EXPECT_EQ(ui->pbSupport0->text(), "Redefine");
    EXPECT_NE(scene()->getCurve3D("bar_0"), nullptr) << "the editor's curve";
    // An end moved in the editor reaches the definition when the editor closes; each change is reported.
    command->editor()->setPoint(0, point(-18, 1, 1));
    EXPECT_GE(added->count(), 1);

    // Support 1's button closes support 0's editor first.
    asked.clear();
    // The question about support 1 is refused, yet support 0's editor is closed and its points are
    // saved. The closing therefore comes before the question and does not depend on the answer.
    answers = {false};
    ui->pbSupport1->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].section(" | ", 0, 0), kModify);
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_TRUE(near(definition(0)[0], point(-18, 1, 1)));
    EXPECT_EQ(ui->pbSupport0->text(), "Edit");

    // The button of the support in edit closes the editor before it asks: a refusal keeps the edit.
    answers = {true, false};
    ui->pbSupport1->click();
    ASSERT_NE(command->editor(), nullptr);
    command->editor()->setPoint(3, point(18, 3, 1));
    ui->pbSupport1->click();
    EXPECT_EQ(asked.last().section(" | ", 0, 0), kRedefine);
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_TRUE(near(definition(1)[3], point(18, 3, 1)));
    EXPECT_EQ(ui->pbSupport1->text(), "Edit");
    EXPECT_EQ(command->definingSupportIndex(), -1);

    // Leaving closes an open editor into its definition as well.
    answers = {true};
    ui->pbSupport0->click();
    ASSERT_NE(command->editor(), nullptr);
    command->editor()->setPoint(3, point(17, 1, 2));
    command->leaveCommand();
    EXPECT_EQ(command->editor(), nullptr);
    // Leaving takes the same way out as the buttons: the moved end (17, 1, 2) is found in the
    // definition although no button was pressed.
    EXPECT_TRUE(near(definition(0)[3], point(17, 1, 2)));
}

TEST_F(SupportsTest, ASupportWithoutItsDefinitionOpensNoEditor) {
    start();
    pickSupport(0, 1.0f);
    // Removes the four points but leaves the curve, so the support still counts as existing and
    // its button still reads "Edit".
    scene()->removeObject3DNamed("bar_def_0", false);
    boxes.queue(QMessageBox::Ok);
    ui->pbSupport0->click();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The support bar cannot be edited.");
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(ui->pbSupport0->text(), "Edit");
    // The drawn bar must survive the failed attempt. The check for the definition has to come
    // before the editor takes the curve over.
    EXPECT_NE(scene()->getCurve3D("bar_0"), nullptr);
}

// Every path that would remove a built framework asks once; refused, the control goes back quietly.
TEST_F(SupportsTest, ABuiltFrameworkGoesOnlyAfterOneQuestion) {
    // The action receives the form, so the table can name a control without capturing the fixture.
    // Without a framework there is nothing to lose, and the question stays empty.
    struct Case {
        const char* name;
        bool framework;
        bool accept;
        std::function<void(Ui_MainWindow&)> act;
        QString question;  // the one question asked when a framework exists
    };
    const QString redefineParameter = "Redefine this parameter?";
    const Case cases[] = {
        {"ring type", true, false, [](Ui_MainWindow& ui) { ui.cbRingOvalized_supports->click(); },
         kRemoveFramework},
        {"ring type", true, true, [](Ui_MainWindow& ui) { ui.cbRingOvalized_supports->click(); },
         kRemoveFramework},
        {"ring type", false, true, [](Ui_MainWindow& ui) { ui.cbRingOvalized_supports->click(); }, ""},
        {"diameter", true, false, [](Ui_MainWindow& ui) { ui.dsbSupportsDiameter_Supports->setValue(1.9); },
         redefineParameter},
        {"diameter", true, true, [](Ui_MainWindow& ui) { ui.dsbSupportsDiameter_Supports->setValue(1.9); },
         redefineParameter},
        {"diameter", false, true, [](Ui_MainWindow& ui) { ui.dsbSupportsDiameter_Supports->setValue(1.9); },
         ""},
        {"new support", true, false, [](Ui_MainWindow& ui) { ui.pbSupport1->click(); }, kRemoveFramework},
        {"new support", true, true, [](Ui_MainWindow& ui) { ui.pbSupport1->click(); }, kRemoveFramework},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.framework ? ", framework" : ", none") +
                     (c.accept ? ", accepted" : ", refused"));
        // An accepted round leaves the ring type at 2, so every round begins by putting it back to
        // 1 and loading the preferences again.
        wizard->processPrefs.tadRingType = 1;
        wizard->loadLocalPrefs(true);
        start();
        // A document with unsaved changes asks as well.
        window->updateWindowTitle(QString(), false);
        if (c.framework) addFramework();
        const float diameter = wizard->supportsDiameter();
        // Questions recorded while the step was starting do not count; exactly one may follow from
        // the action itself.
        asked.clear();
        answers = {c.accept};
        c.act(*ui);
        // The action takes effect when no framework stands in the way or when its removal is
        // accepted. With a framework and a refusal every control has to show its old value.
        const bool changes = !c.framework || c.accept;
        if (c.framework) {
            ASSERT_EQ(asked.size(), 1) << asked.join("\n").toStdString();
            // Titles are compared first, because the question about a parameter is given here by
            // its title alone. The one about removing the framework is then compared in full.
            EXPECT_EQ(asked[0].section(" | ", 0, 0), c.question.section(" | ", 0, 0));
            if (c.question == kRemoveFramework) EXPECT_EQ(asked[0], kRemoveFramework);
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
        // The framework remains exactly when the action was refused. In rounds without one both
        // sides are false.
        EXPECT_EQ(has("frameWork") || has("supports"), !changes);
        if (QString(c.name) == "ring type") {
            EXPECT_EQ(wizard->processPrefs.tadRingType, changes ? 2 : 1);
            // The two boxes exclude each other: type 2 checks the ovalized one and type 1 the
            // tolerant one. A refusal has to set both back, since the click has already moved
            // them.
            EXPECT_EQ(ui->cbRingOvalized_supports->isChecked(), changes);
            EXPECT_EQ(ui->cbRingTolerant_supports->isChecked(), !changes);
        } else if (QString(c.name) == "diameter") {
            EXPECT_FLOAT_EQ(wizard->supportsDiameter(), changes ? 1.9f : diameter);
            // Setting the old diameter back after a refusal changes the spin box once more. The
            // single question counted above shows that this does not ask again.
            EXPECT_NEAR(ui->dsbSupportsDiameter_Supports->value(), changes ? 1.9 : double(diameter), 1e-6);
        } else {
            EXPECT_EQ(command->definingSupportIndex(), changes ? 1 : -1);
            EXPECT_EQ(navigationLocked(), changes);
        }
        // Ring type and diameter report one change when applied and none when refused. A new
        // support is merely begun here, so its reports are left out.
        if (QString(c.name) != "new support") EXPECT_EQ(changed->count(), changes ? 1 : 0);
        command->leaveCommand();
        // A refused round leaves the framework standing, and it would make the next round ask
        // where no question is expected.
        for (const char* name : {"frameWork", "supports"})
            scene()->removeObject3DNamed(name, false);
    }
}

TEST_F(SupportsTest, ModifyingWithAFrameworkAsksItsOwnQuestionOnly) {
    start();
    pickSupport(0, 1.0f);
    addFramework();
    asked.clear();
    ui->pbSupport0->click();
    // Agreeing to modify the support covers the loss of the framework as well. A second question
    // about removing it would ask the same thing twice.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.value(0).section(" | ", 0, 0), kModify);
    EXPECT_NE(command->editor(), nullptr);
    EXPECT_FALSE(has("frameWork") || has("supports"));
}

// The paired Mini Quillon scheme names its expander's supports "supports", as the framework names its own.
TEST_F(SupportsTest, TheExpandersSupportsAreNoFramework) {
    wizard->setScheme(55);
    start();
    // An object named "supports" is added without any "frameWork". In this scheme the name alone
    // must not count as a framework, or the expander's own part would be deleted by a button or a
    // new diameter.
    scene()->addObject3D(octahedron({0, 8, 0}, 1), "supports", false, true);
    ui->pbSupport0->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(command->definingSupportIndex(), 0);
    EXPECT_TRUE(has("supports"));
    ui->dsbSupportsDiameter_Supports->setValue(1.9);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(has("supports"));
}

TEST_F(SupportsTest, TheResetAsksTwiceAndReloadsTheParameters) {
    struct Case {
        const char* name;
        bool framework;
        QList<bool> answers;
        bool reloaded, factory;
    };
    // The cases differ by how far the questions go. A refusal stops after the first one; accepting
    // it leads to the second, which chooses between the project's values and the factory values.
    const Case cases[] = {
        {"refused", false, {false}, false, false},
        {"project values", false, {true, false}, true, false},
        {"factory values", true, {true, true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project radius of 0.7 makes a diameter of 1.4, and the page is then set to 1.2. The
        // three possible outcomes can be told apart: 1.2 when refused, 1.4 from the project, and
        // the factory value otherwise.
        preferences->setSupportsRadius(0.7f);
        wizard->loadLocalPrefs(false);
        start();
        ui->dsbSupportsDiameter_Supports->setValue(1.2);
        if (c.framework) addFramework();
        asked.clear();
        answers = c.answers;
        ui->pbResetPrefs_Supports->click();
        ASSERT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(asked[0].section(" | ", 0, 0), "Reset preferences values?");
        // The first question mentions the defined elements only when a framework would be lost
        // with the reset.
        EXPECT_EQ(asked[0].contains("already defined entites"), c.framework);
        if (asked.size() > 1) EXPECT_EQ(asked[1].section(" | ", 0, 0), "Reset to factory defaults?");
        // The preferences are read after the click, when the factory reset has already changed
        // them, so the expected value need not be written down here. They hold a radius, hence the
        // factor of 2.
        const float expected = !c.reloaded ? 1.2f
                               : c.factory ? 2.0f * preferences->getSupportsRadius()
                                           : 1.4f;
        EXPECT_NEAR(wizard->supportsDiameter(), expected, 1e-5);
        EXPECT_NEAR(ui->dsbSupportsDiameter_Supports->value(), expected, 1e-5);
        EXPECT_FALSE(has("frameWork"));
        command->leaveCommand();
    }
}

TEST_F(SupportsTest, LeavingDuringThePicksReleasesTheNavigation) {
    start();
    ui->pbSupport0->click();
    pick({-20, 0, 0}, "band_0");
    ASSERT_TRUE(navigationLocked());
    // Leaving has to undo everything the button began: the locked navigation, the three pick
    // modes, the marker of the first end and the pending support. Nothing is reported as added.
    command->leaveCommand();
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(scene()->getMarkers3DContaining("Pick").isEmpty());
    EXPECT_FALSE(scene()->isPickObjectMode() || scene()->isPickCurveMode() || scene()->isPickPointMode());
    EXPECT_EQ(command->definingSupportIndex(), -1);
    EXPECT_EQ(scene()->getCurve3D("bar_0"), nullptr);
    EXPECT_EQ(added->count(), 0);
    // Back on the page: the controls are free again.
    command->runCommand();
    EXPECT_TRUE(ui->pbSupport0->isEnabled() && ui->frParams_supports->isEnabled());
}

TEST_F(SupportsTest, TheTadSupportIsOffOutsideTheTadSchemesAndTheTubeButtonsFollowTheTubes) {
    start();
    EXPECT_FALSE(ui->frTadRingSupport->isEnabled());
    EXPECT_TRUE(ui->frTubeType->isEnabled() && ui->pbPickTubePosition_supports->isEnabled());
    // With no tube in the scene there is nothing to remove or move, while choosing a type and
    // picking a position stay possible, since these create the first one.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->pbRemoveTubes_supports, ui->pbMoveTubeLeft_supports,
                                                      ui->pbMoveTubeRight_supports})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString() << ": no tube yet";
    EXPECT_TRUE(ui->frRingChoice_supports->isEnabled());
    EXPECT_TRUE(ui->cbRingTolerant_supports->isChecked()) << "the project's ring type 1";
}

// The first end already picked goes with the pick; the support is defined afresh afterwards.
TEST_F(SupportsTest, EscapeOrCancelEndsTheSupportsPickWithItsFirstEnd) {
    ASSERT_TRUE(activateWindow(window.get()));
    start();
    // Both ways out run on the same command without restarting the step, so the second round also
    // proves that the first left nothing behind.
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        ui->pbSupport0->click();
        pick({-20, 1, 0}, "band_0");
        ASSERT_NE(scene()->getMarker3D("Pick0"), nullptr);
        ASSERT_TRUE(navigationLocked());
        takePickExit(window.get(), way, ui->pbSupport1);
        EXPECT_EQ(command->definingSupportIndex(), -1);
        EXPECT_EQ(scene()->getMarker3D("Pick0"), nullptr);
        EXPECT_EQ(sceneMessage(), "");
        EXPECT_FALSE(scene()->isPickObjectMode() || scene()->isPickPointMode());
        EXPECT_TRUE(navigationReleased());
        EXPECT_TRUE(ui->pbSupport0->isEnabled());
        // This would be a valid second end on the other band. If the first end had survived the
        // way out, the support would be completed here.
        pick({20, 1, 0}, "band_1");
        EXPECT_EQ(scene()->getCurve3D("bar_0"), nullptr) << "a pick after the way out builds nothing";
    }
    // A support defined afterwards is made as usual, so ending a pick early does not block the
    // next definition.
    pickSupport(0, 1.0f);
    EXPECT_NE(scene()->getCurve3D("bar_0"), nullptr);
    EXPECT_TRUE(navigationReleased());
}

}  // namespace
