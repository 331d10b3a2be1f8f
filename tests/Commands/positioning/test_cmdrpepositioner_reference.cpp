// The expander page's reference plane, arm parameters, security checks and preference buttons, driven
// through the page's controls on the real main window with the synthetic upper arch and a palate.
#include <QCheckBox>
#include <QPushButton>
#include <algorithm>

#include "3DObjects/Plane3D.h"
#include "Commands/expander/frameworklabel.h"
#include "positioner_fixture.h"

using namespace positionertest;

namespace {

// Each test calls start(), drives the page through its controls, and reads the result from the
// scene, the wizard and the list of questions asked. The confirmation callback stands in for the
// message box, so a click that asks something returns at once with the next queued answer.
class PositionerReferenceTest : public RPEPositionerTest {
protected:
    // A fresh settings store holds no build parameters: the factory values, as a new installation has.
    Positioner& start(int scheme) {
        // The scheme and the preferences are in place before the positioner is made and run, so
        // the page opens on these values.
        wizard.setScheme(scheme);
        wizard.loadLocalPrefs(true);
        addMarkerAndScrews();
        Positioner& c = make(scheme, true);
        c.runCommand();
        // Whatever was asked while the page opened is dropped, so a test counts its questions from
        // zero.
        questions.clear();
        c.setConfirmation([this](const QString& text, const QString& info) {
            questions << text + " | " + info;
            // Answers are used up in order, and an empty queue means yes. With true and false
            // queued, the third question is accepted. A test therefore queues only what it needs,
            // and a leftover answer would go to the next question.
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        return c;
    }
    Plane3D* plane() { return scene.getPlane3D("RPE_RefPlane"); }
    // The order is occlusal, sagittal, coronal; the expected lists in the tests rely on it.
    QList<bool> checkedPlaneButtons() {
        return {ui.pbRefOcclusal->isChecked(), ui.pbRefSagittal->isChecked(), ui.pbRefCoronal->isChecked()};
    }
    QList<bool> enabledPlaneButtons() {
        return {ui.pbRefOcclusal->isEnabled(), ui.pbRefSagittal->isEnabled(), ui.pbRefCoronal->isEnabled()};
    }
    // plane() returns a single pointer and would not reveal a second plane of the same name, so
    // the planes are counted.
    int planeCount() {
        const QList<Plane3D*> planes = scene.getPlanes3D();
        return int(std::count_if(planes.begin(), planes.end(),
                                 [](Plane3D* p) { return p->getName() == "RPE_RefPlane"; }));
    }
    // The extent along x of the label's vertices: the bar of these tests runs along x.
    float labelWidth(const QString& name) {
        Object3D* label = scene.getObject3D(name);
        // A missing label gives -1, and a label without vertices gives a large negative number, so
        // the check for a positive width catches both.
        if (!label) return -1.0f;
        float low = 1e30f, high = -1e30f;
        for (const point& v : label->mesh->vertices) {
            low = std::min(low, v[0]);
            high = std::max(high, v[0]);
        }
        return high - low;
    }

    QList<bool> answers;
};

const QList<bool> kNone{false, false, false};

}  // namespace

TEST_F(PositionerReferenceTest, ThePlaneFollowsItsButtonsThroughTheReferencePoint) {
    start(0);
    EXPECT_EQ(enabledPlaneButtons(), kNone) << "no grid, no plane to choose";
    EXPECT_TRUE(ui.cbRefGrid->isEnabled());

    ui.cbRefGrid->click();
    ASSERT_NE(plane(), nullptr);
    EXPECT_EQ(checkedPlaneButtons(), QList<bool>({true, false, false}));
    EXPECT_EQ(enabledPlaneButtons(), QList<bool>({true, true, true}));
    // This pointer serves only the checks on the first plane. After each later click the plane is
    // looked up again, so the test does not depend on whether the object is kept or replaced.
    Plane3D* shown = plane();
    expectNear(shown->getCentre(), kMarker, "centre");
    EXPECT_FLOAT_EQ(shown->getScale(), 30.0f);
    EXPECT_FLOAT_EQ(shown->getAlpha(), 0.05f);
    EXPECT_TRUE(shown->isGridShown());
    EXPECT_FLOAT_EQ(shown->getGridStep(), 1.0f);
    EXPECT_TRUE(shown->isSeeThrough());
    EXPECT_EQ(shown->getColor(), QColor(Qt::white));
    EXPECT_FALSE(shown->persistent) << "a view aid, not part of the project";

    // Coronal comes first because occlusal is already checked, so the first three rows each change
    // the selection. The axes can't be derived from the normal by one rule: u cross v gives the
    // normal in the coronal row, but its opposite in the other two.
    const struct {
        QPushButton* button;
        QList<bool> checked;
        point normal, u, v;
    } kinds[] = {
        {ui.pbRefCoronal, {false, false, true}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {ui.pbRefSagittal, {false, true, false}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {ui.pbRefOcclusal, {true, false, false}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        // Clicking the checked button again keeps it.
        {ui.pbRefOcclusal, {true, false, false}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& k : kinds) {
        k.button->click();
        const std::string what = k.button->objectName().toStdString();
        EXPECT_EQ(checkedPlaneButtons(), k.checked) << what;
        // Switching must leave one plane, not add another beside it.
        EXPECT_EQ(planeCount(), 1) << what;
        ASSERT_NE(plane(), nullptr) << what;
        expectNear(plane()->getNormal(), k.normal, "normal");
        expectNear(plane()->getAxisU(), k.u, "u");
        expectNear(plane()->getAxisV(), k.v, "v");
        expectNear(plane()->getCentre(), kMarker, "centre");
    }

    ui.cbRefGrid->click();
    EXPECT_EQ(plane(), nullptr);
    EXPECT_EQ(checkedPlaneButtons(), kNone);
    EXPECT_EQ(enabledPlaneButtons(), kNone);
}

TEST_F(PositionerReferenceTest, TheGridOffWithoutAPlaneOnlyDisablesTheButtons) {
    Positioner& c = start(0);
    // The grid box checked by hand while the page is not listening: no plane behind it.
    c.leaveCommand();
    // Setting the box by hand now creates no plane, which gives the state to test: grid box and
    // sagittal button checked, nothing in the scene.
    ui.cbRefGrid->setChecked(true);
    ui.pbRefSagittal->setChecked(true);
    c.runCommand();
    ASSERT_EQ(plane(), nullptr);
    // The box is already checked, so this click turns the grid off with no plane to remove. The
    // buttons must still be cleared and disabled.
    ui.cbRefGrid->click();
    EXPECT_EQ(plane(), nullptr);
    EXPECT_EQ(checkedPlaneButtons(), kNone);
    EXPECT_EQ(enabledPlaneButtons(), kNone);

    // Leaving takes a shown plane with it.
    ui.cbRefGrid->click();
    ASSERT_NE(plane(), nullptr);
    c.leaveCommand();
    EXPECT_EQ(plane(), nullptr);
    EXPECT_FALSE(ui.cbRefGrid->isChecked());
}

TEST_F(PositionerReferenceTest, DisablingTheChecksAsksFirst) {
    Positioner& c = start(0);
    SignalRecord<> added(&c, &Command::definitionAdded);
    answers << false;
    // The click itself checks the box before the answer is known, so a refusal has to uncheck it
    // again as well as leave the wizard alone.
    ui.cbDisableSecurityChecks->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(
        questions[0],
        "Disable security checks? | Are you sure you want to disable security checks?\n\nBy disabling the "
        "controls, 3DAvizeRuzeviva will not prevent you\nfrom creating potentially incorrect structures.");
    EXPECT_FALSE(ui.cbDisableSecurityChecks->isChecked());
    EXPECT_FALSE(wizard.securityChecksDisabled());
    EXPECT_EQ(added.count(), 0);

    // The queue is empty by now, so this second question is accepted by default.
    ui.cbDisableSecurityChecks->click();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(ui.cbDisableSecurityChecks->isChecked());
    EXPECT_TRUE(wizard.securityChecksDisabled());
    EXPECT_EQ(added.count(), 1);

    ui.cbDisableSecurityChecks->click();
    EXPECT_EQ(questions.size(), 2) << "enabling the checks asks nothing";
    EXPECT_FALSE(wizard.securityChecksDisabled());
    // Switching the checks back on is signalled too, so the count goes from 1 to 2 although
    // nothing was asked.
    EXPECT_EQ(added.count(), 2);

    // The box shows the Wizard's state when the page opens.
    c.leaveCommand();
    // The state changes while the page is closed, so only reopening can bring it into the box.
    wizard.setSecurityChecksDisabled(true);
    c.runCommand();
    EXPECT_TRUE(ui.cbDisableSecurityChecks->isChecked());
}

// A typed framework label survives the switch: it is rebuilt from its text, with the warning sign while
// the checks are off and without it afterwards.
TEST_F(PositionerReferenceTest, TheLabelIsRebuiltWithAndWithoutTheSign) {
    start(0);
    // Two vertices are enough for a bar 40 long, from x = -20 to x = 20. It lies along x because
    // labelWidth() measures along x.
    auto* bar = new Mesh;
    bar->vertices = {point(-20, 0, 0), point(20, 0, 0)};
    scene.addObject3D(bar, "bar_def_1", false, true);
    ASSERT_EQ(frameworklabel::build(scene, wizard, "AB"), frameworklabel::Outcome::Placed);
    const float plain = labelWidth("label_AB");
    ASSERT_GT(plain, 0.0f);
    // Other objects with "label" in their names are the checks' to remove, as before.
    add("model_label_extra");

    ui.cbDisableSecurityChecks->click();
    ASSERT_TRUE(wizard.securityChecksDisabled());
    EXPECT_GT(labelWidth("label_AB"), plain + 1.0f) << "the sign is added";
    EXPECT_EQ(scene.getObject3D("model_label_extra"), nullptr);
    // The removed object's name also contains "label_", so a count of one shows both that it is
    // gone and that the old label was not left beside the new one.
    EXPECT_EQ(scene.getObjects3DContaining("label_").size(), 1);

    ui.cbDisableSecurityChecks->click();
    // Matching the first width to a thousandth shows that the label was built anew from its text,
    // with nothing of the sign left in it.
    EXPECT_NEAR(labelWidth("label_AB"), plain, 1e-3f) << "the sign is gone";
    EXPECT_EQ(scene.getObjects3DContaining("label_").size(), 1);
}

TEST_F(PositionerReferenceTest, ArmChangesRebuildTheEditedExpanderAtItsPose) {
    // The second value tells whether a thicker arm must change the collision boxes: it must for
    // scheme 11 and must not for scheme 43.
    const struct {
        int scheme;
        bool boxesChange;
    } cases[] = {{11, true}, {43, false}};
    for (const auto& k : cases) {
        scene.clearAll();
        // The test framework runs SetUp once per test, not per row, so it is called again here
        // after the scene is cleared.
        SetUp();
        Positioner& c = start(k.scheme);
        ASSERT_NE(expander(), nullptr) << k.scheme;
        EXPECT_NEAR(ui.dsbArmsDiameter_RPE->value(), wizard.armDiameter(), 0.01) << "the fields start there";
        EXPECT_NEAR(ui.dsbMinDistance_RPE->value(), wizard.minDistance(), 0.01);
        EXPECT_NEAR(ui.dsbTArmsWidth_RPE->value(), wizard.tadArmsWidth(), 0.01);
        // A moved expander: the rebuild keeps where the user put it.
        expander()->applyTransform(xform::trans(0.7f, 0.0f, -0.4f), false, false);
        // Mesh and boxes are copied, not referenced, because the rebuild may replace the expander
        // and leave a pointer to the old one dangling.
        const Mesh before = *expander()->mesh;
        const auto boxes = expander()->collisionBoxes;
        SignalRecord<> changed(&c, &Command::definitionChanged);

        const double diameter = wizard.armDiameter() + 0.4;
        ui.dsbArmsDiameter_RPE->setValue(diameter);
        EXPECT_NEAR(wizard.armDiameter(), diameter, 1e-4) << k.scheme;
        EXPECT_TRUE(questions.isEmpty())
            << "no vertical correction asked: " << questions.join(";").toStdString();
        // The rebuild asked nothing, yet the setting that allows the question must still be on
        // afterwards.
        EXPECT_TRUE(c.asksVerticalCorrection());
        EXPECT_EQ(changed.count(), 1);
        ASSERT_NE(expander(), nullptr) << k.scheme;
        expectNear(expander()->mesh->getFrameOrigin(), before.getFrameOrigin(), "origin");
        expectNear(expander()->mesh->getFrameAxisX(), before.getFrameAxisX(), "X");
        expectNear(expander()->mesh->getFrameAxisY(), before.getFrameAxisY(), "Y");
        const auto& now = expander()->collisionBoxes;
        // Equal sizes are asserted first because the loop below indexes the old boxes with the new
        // ones' index.
        ASSERT_EQ(now.size(), boxes.size()) << k.scheme;
        bool same = true;
        for (size_t i = 0; i < now.size(); ++i)
            same = same && meshkernel::dist(now[i].halfExtents, boxes[i].halfExtents) < 1e-4f;
        // A single box whose half extents moved by 1e-4 or more makes "same" false, which is what
        // scheme 11 must show.
        EXPECT_EQ(same, !k.boxesChange) << k.scheme;

        const float width = wizard.tadArmsWidth() + 0.5f, distance = wizard.minDistance() + 0.1f;
        ui.dsbTArmsWidth_RPE->setValue(width);
        ui.dsbMinDistance_RPE->setValue(distance);
        EXPECT_NEAR(wizard.tadArmsWidth(), width, 1e-4) << k.scheme;
        EXPECT_NEAR(wizard.minDistance(), distance, 1e-4) << k.scheme;
        // One signal for each edited field: the diameter made it 1, the width and the distance
        // make it 3.
        EXPECT_EQ(changed.count(), 3);
        c.leaveCommand();
    }
}

TEST_F(PositionerReferenceTest, SavedParametersComeBackOnReset) {
    start(0);
    const double stored = ui.dsbArmsDiameter_RPE->value();
    const double changed = stored + 0.3;

    // Declined: the preferences keep the old value, which a reset brings back.
    ui.dsbArmsDiameter_RPE->setValue(changed);
    answers << false;
    ui.pbSavePrefs_RPE->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0],
              "Save preferences values? | Are you sure you want to save the values in the preferences?");
    // A reset asks two questions: yes to resetting, no to the factory values. With the declined
    // save that makes three in all.
    answers << true << false;
    ui.pbResetPrefs_RPE->click();
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[1],
              "Reset preferences values? | Are you sure you want to reset the preference values?");
    EXPECT_EQ(questions[2],
              "Reset to factory defaults? | Do you want to reset the parameters to factory defaults?");
    EXPECT_NEAR(ui.dsbArmsDiameter_RPE->value(), stored, 1e-4);
    EXPECT_NEAR(wizard.armDiameter(), stored, 1e-4);

    // Saved: the reset without factory values reloads it.
    ui.dsbArmsDiameter_RPE->setValue(changed);
    ui.pbSavePrefs_RPE->click();
    // The save above was accepted by default. The field is now moved away from the saved value, so
    // the reset has something visible to bring back.
    ui.dsbArmsDiameter_RPE->setValue(stored);
    answers << true << false;
    ui.pbResetPrefs_RPE->click();
    EXPECT_NEAR(ui.dsbArmsDiameter_RPE->value(), changed, 1e-4);

    // Refused at the first question: nothing reloaded.
    ui.dsbArmsDiameter_RPE->setValue(stored);
    const int asked = int(questions.size());
    answers << false;
    ui.pbResetPrefs_RPE->click();
    EXPECT_EQ(questions.size(), asked + 1);
    EXPECT_NEAR(wizard.armDiameter(), stored, 1e-4);

    // Factory values; with a built framework the question names the defined entities.
    add("frameWork");
    answers << true << true;
    ui.pbResetPrefs_RPE->click();
    // The refused reset left its question at index "asked", so the next reset's first question is
    // one further: with 6 asked before, the refusal is at 6 and this one at 7.
    EXPECT_TRUE(questions.at(asked + 1).contains("Thes values are used for already defined entites."));
    EXPECT_NEAR(ui.dsbArmsDiameter_RPE->value(), wizard.armDiameter(), 1e-4);
    EXPECT_GT(std::abs(ui.dsbArmsDiameter_RPE->value() - changed), 1e-3) << "the saved value is forgotten";
}
