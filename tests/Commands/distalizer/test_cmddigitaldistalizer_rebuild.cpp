// The rebuild of a distalizer side on the synthetic upper arch: the tube's height test, the bend marker,
// the connector angle, the attachment re-seat, the side refresh, the arm rebuild of a gap change and its
// red rule, the bend editor's value, and a design saved and opened again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "Commands/editors/scBracketEditor.h"
#include "Commands/editors/scDigitalDistalizerCurve.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "builders/distalizerparts.h"
#include "distalizer_command_fixture.h"
#include "project_load_support.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

const QString kPositions = "Invalid configuration.\nPlease fix the elements positions.";
const QString kReorient = "Invalid configuration.\nPlease re-orient the tube.";

struct Frame {
    point origin, x, y, z;
};

class DistalizerRebuildTest : public DistalizerCommandTest {
protected:
    void SetUp() override {
        DistalizerCommandTest::SetUp();
        loadArch();
        start();
        for (const char* name : {"bracket_14", "bracket_16", "bracket_24", "bracket_26", "dd_arm_1",
                                 "dd_arm_2", "connector_16", "connector_26"})
            ASSERT_NE(object(name), nullptr) << name << ": the first entry designs both sides";
    }
    // From the part's marker vertices, or from its mesh frame (origin at the seating point).
    Frame frameOf(const QString& tooth, bool markers = true) {
        Frame f;
        ddAttachmentFrame(tooth, scene(), markers, f.origin, f.x, f.y, f.z);
        return f;
    }
    // Every cause of a red arm taken away: an arch far from the arm, a blue tube jig and a tube whose
    // connector leans 5 degrees away from the tooth.
    void clearRightSide() {
        object("upperArch")->updateMesh(true, box(point(0, 200, 0), 1.0f), false);
        object("jig_16")->setColor(Qt::blue);
        setConnectorAngle(5.0);
    }
    static Mesh* box(const point& c, float r) {
        auto* m = new Mesh;
        for (int i = 0; i < 8; ++i)
            m->vertices.push_back(c + point(i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r));
        m->faces = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        return m;
    }
    // The right tube's Z turned to the angle from the connector's direction u, its Y on the side of u for a
    // positive angle and away from it for a negative one; origin and height axis stay.
    void setConnectorAngle(double degrees) {
        const DDArmInputs in = rightInputs();
        const point u = in.direction;
        const point w = meshkernel::normalized(meshkernel::cross(u, in.tubeX));
        const float a = float(std::fabs(degrees) * M_PI / 180.0);
        const float s = degrees < 0 ? -1.0f : 1.0f;
        setTube("16", {in.tubeOrigin, in.tubeX, s * (std::sin(a) * u - std::cos(a) * w),
                       std::cos(a) * u + std::sin(a) * w});
    }
    // The tube replaced by a small plate that carries the frame in its four marker vertices.
    void setTube(const QString& tooth, const Frame& f) {
        auto* m = new Mesh;
        m->vertices = {f.origin + 0.5f * f.y, f.origin + 0.5f * f.z, f.origin - 0.5f * f.z, f.origin,
                       f.origin + f.x,        f.origin + f.y,        f.origin + f.z};
        m->faces.push_back({0, 1, 2});
        m->setFrame(f.origin, f.origin, f.x, f.y, f.z);
        scene()->removeObject3DNamed("bracket_" + tooth, false);
        scene()->addObject3D(m, "bracket_" + tooth, false, false);
    }
    bool isRed(const QString& name) { return object(name) && object(name)->getColor() == QColor(Qt::red); }
    // The right arm's inputs as the command derives them.
    DDArmInputs rightInputs() {
        DDArmInputs in;
        ddArmInputs("14", "16", command->type(), scene(), 0, marker("cHand_1")->getPosition()[1], in);
        return in;
    }
};

TEST_F(DistalizerRebuildTest, TheFirstEntryDesignsBothSidesWithTheirBendMarkers) {
    EXPECT_TRUE(command->isCompleted());
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        const Frame a = frameOf(command->attachTooth(side)), t = frameOf(command->tubeTooth(side));
        Marker3D* bend = marker(side == 0 ? "cHand_1" : "cHand_2");
        ASSERT_NE(bend, nullptr);
        EXPECT_FALSE(bend->isVisible());
        EXPECT_TRUE(bend->isPersistent());
        EXPECT_NEAR(bend->getPosition()[side == 0 ? 1 : 2], 0.35f * meshkernel::dist(a.origin, t.origin),
                    1e-4f);
    }
    // A later rebuild keeps the value.
    Marker3D* bend = marker("cHand_1");
    bend->setPosition(point(-1, 3.0f, -1));
    command->onPreviewChange("14");
    EXPECT_EQ(bend->getPosition()[1], 3.0f);
}

// The tube's height plane must cut the anterior tooth's axis from the crown end (included) to the margin
// end (excluded). The synthetic tooth's axis runs along y, so the ends are exact.
TEST_F(DistalizerRebuildTest, TheTubesHeightPlaneMustCrossTheAnteriorCrown) {
    point crown, margin;
    ASSERT_TRUE(toothAxisEnds("14", scene(), crown, margin));
    ASSERT_EQ(crown[0], margin[0]);
    const point up(0, 1, 0), along(0, 0, 1), across(1, 0, 0);
    struct Case {
        const char* name;
        Frame tube;
        bool passes;
    };
    const Case cases[] = {
        {"through the crown end", {crown, up, along, across}, true},
        {"half way", {crown + 0.5f * (margin - crown), up, along, across}, true},
        {"through the margin end", {margin, up, along, across}, false},
        {"its height axis across the tooth axis",
         {crown + 0.5f * (margin - crown), across, up, along},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTube("16", c.tube);
        object("bracket_14")->setVisible(true);
        clearMessage();
        command->onPreviewChange("14");
        EXPECT_EQ(message() == kReorient, !c.passes) << message().toStdString();
        EXPECT_EQ(ui()->pbCAnteriorRight->isEnabled(), c.passes);
        EXPECT_EQ(ui()->pbCMiddleRight->isEnabled(), c.passes);
        EXPECT_EQ(object("connector_16") != nullptr, c.passes);
        EXPECT_EQ(object("bracket_14")->isVisible(), c.passes);
        if (!c.passes) EXPECT_EQ(object("dd_arm_1"), nullptr);
        EXPECT_TRUE(ui()->pbCAnteriorLeft->isEnabled()) << "the other side is not touched";
    }
}

// The connector may lean toward -Y by less than 2 degrees; the limit itself is bad.
TEST_F(DistalizerRebuildTest, AConnectorLeaningTwoDegreesOrMoreIsRedWithThePositionsMessage) {
    struct Case {
        double degrees;
        bool red;
    };
    for (const Case c : {Case{-1.9, false}, Case{-2.05, true}, Case{-3.0, true}, Case{5.0, false}}) {
        SCOPED_TRACE(c.degrees);
        setConnectorAngle(c.degrees);
        clearMessage();
        command->onPreviewChange("14");
        ASSERT_NE(object("connector_16"), nullptr);
        EXPECT_EQ(isRed("connector_16"), c.red);
        if (c.red) EXPECT_EQ(message(), kPositions);
    }
}

TEST_F(DistalizerRebuildTest, OnlyARebuildOfTheTubeReseatsTheAttachmentAtItsHeight) {
    // The attachment's seating point lies in the tube's height plane.
    const Frame tube = frameOf("16");
    const Frame before = frameOf("14", false);
    EXPECT_NEAR(meshkernel::dot(before.origin - tube.origin, tube.x), 0.0f, 1e-3f) << "seated at its height";
    Frame moved = tube;
    moved.origin = tube.origin + 0.4f * tube.x;
    setTube("16", moved);
    command->onPreviewChange("14");
    EXPECT_EQ(frameOf("14", false).origin, before.origin);
    command->onPreviewChange("16");
    EXPECT_NEAR(meshkernel::dot(frameOf("14", false).origin - moved.origin, tube.x), 0.0f, 1e-3f);
}

TEST_F(DistalizerRebuildTest, WithoutATubeTheSideLosesConnectorAndArmSilently) {
    scene()->removeObject3DNamed("bracket_16", false);
    clearMessage();
    command->onPreviewChange("14");
    EXPECT_EQ(object("connector_16"), nullptr);
    EXPECT_EQ(object("dd_arm_1"), nullptr);
    EXPECT_EQ(message(), "");
    EXPECT_NE(object("dd_arm_2"), nullptr);
}

// No arch, no clearance structure: no arm, the positions message, and the side stays open for a fix.
TEST_F(DistalizerRebuildTest, ASideWhoseArmCannotBeBuiltSaysSoAndKeepsItsButtons) {
    clearRightSide();
    scene()->removeObject3DNamed("upperArch", false);
    clearMessage();
    command->onPreviewChange("14");
    EXPECT_EQ(object("dd_arm_1"), nullptr);
    EXPECT_NE(object("connector_16"), nullptr);
    EXPECT_EQ(message(), kPositions);
    EXPECT_TRUE(ui()->pbCAnteriorRight->isEnabled());
    EXPECT_TRUE(ui()->pbCMiddleRight->isEnabled());
}

TEST_F(DistalizerRebuildTest, AnArmButtonWithoutItsBendMarkerOpensNoEditor) {
    scene()->removeMarker3D(marker("cHand_1"), false);
    ui()->pbCMiddleRight->setChecked(true);
    EXPECT_EQ(command->openCurveEditor(), nullptr);
    EXPECT_TRUE(ui()->pbCMiddleRight->isChecked());
    EXPECT_TRUE(navigationFree());
}

TEST_F(DistalizerRebuildTest, AnAnteriorToothWithoutItsMarginCrossingsStopsTheRebuildNamingIt) {
    // A margin line far above the tooth crosses its plane nowhere.
    scene()->removeCurve3D(scene()->getCurve3D("marginLine_14"), false);
    scene()->addCurve3D({point(0, 50, 50), point(1, 50, 50), point(1, 51, 50)}, Qt::green, "marginLine_14",
                        1);
    clearMessage();
    command->onPreviewChange("14");
    EXPECT_EQ(message(), "The crown of tooth 14 cannot be measured.\nCheck its segmentation.");
    EXPECT_EQ(object("connector_16"), nullptr);
    EXPECT_EQ(object("dd_arm_1"), nullptr);
}

TEST_F(DistalizerRebuildTest, ARefreshWithOneArmMissingSeatsOnlyThatSide) {
    scene()->removeObject3DNamed("dd_arm_2", false);
    // Tagged: a rebuilt right arm would come back visible.
    object("dd_arm_1")->setVisible(false);
    command->refreshSides(true, true);
    EXPECT_FALSE(object("dd_arm_1")->isVisible());
    ASSERT_NE(object("dd_arm_2"), nullptr);
    EXPECT_TRUE(object("dd_arm_2")->isVisible());
}

// The gap change rebuilds the arms: red exactly while one of the causes lasts.
TEST_F(DistalizerRebuildTest, AnArmRebuildIsRedWhileACauseLastsAndOnlyThen) {
    clearRightSide();
    ASSERT_TRUE(command->rebuildArm(0));
    EXPECT_FALSE(isRed("dd_arm_1"));

    struct Case {
        const char* name;
        std::function<void()> cause, cure;
    };
    const Case cases[] = {
        {"a red tube jig", [&] { object("jig_16")->setColor(Qt::red); },
         [&] { object("jig_16")->setColor(Qt::blue); }},
        {"a connector at -3 degrees", [&] { setConnectorAngle(-3.0); }, [&] { setConnectorAngle(5.0); }},
        // The structure follows the arch's new mesh.
        {"an arch over the arm",
         [&] { object("upperArch")->updateMesh(true, box(point(0, 0, 0), 100), false); },
         [&] { object("upperArch")->updateMesh(true, box(point(0, 200, 0), 1.0f), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cause();
        clearMessage();
        EXPECT_FALSE(command->rebuildArm(0));
        EXPECT_TRUE(isRed("dd_arm_1"));
        EXPECT_EQ(message(), kPositions);
        c.cure();
        EXPECT_TRUE(command->rebuildArm(0)) << "red only while the cause lasts";
        EXPECT_FALSE(isRed("dd_arm_1"));
    }

    // A tube without its jig counts as clear.
    logcapture::startCapture();
    scene()->removeObject3DNamed("jig_16", false);
    EXPECT_TRUE(command->rebuildArm(0));
    EXPECT_FALSE(isRed("dd_arm_1"));
    EXPECT_TRUE(logcapture::loggedLineWith({"no jig"}));

    // Without the arch no arm is built: the old one stays and the message says so.
    Object3D* old = object("dd_arm_1");
    scene()->removeObject3DNamed("upperArch", false);
    clearMessage();
    EXPECT_FALSE(command->rebuildArm(0));
    EXPECT_EQ(object("dd_arm_1"), old);
    EXPECT_EQ(message(), kPositions);
}

TEST_F(DistalizerRebuildTest, ARebuildWithoutAnArmAddsItAndTypeOneIsHalfTransparent) {
    clearRightSide();
    scene()->removeObject3DNamed("dd_arm_1", false);
    EXPECT_TRUE(command->rebuildArm(0));
    ASSERT_NE(object("dd_arm_1"), nullptr);
    EXPECT_FALSE(isRed("dd_arm_1"));
    EXPECT_FLOAT_EQ(object("dd_arm_1")->getAlpha(), 1.0f);
    ui()->cbDigitalDistalizerType->setCurrentIndex(1);
    for (const char* name : {"dd_arm_1", "dd_arm_2"}) {
        ASSERT_NE(object(name), nullptr) << name;
        EXPECT_FLOAT_EQ(object(name)->getAlpha(), 0.5f) << name;
    }
    command->rebuildArm(0);
    EXPECT_FLOAT_EQ(object("dd_arm_1")->getAlpha(), 0.5f);
}

TEST_F(DistalizerRebuildTest, AGapChangeRebuildsOnlyTheValidSides) {
    // The right side made invalid by a tube across its tooth.
    Frame tube = frameOf("16");
    setTube("16", {tube.origin, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)});
    command->onPreviewChange("16");
    ASSERT_FALSE(ui()->pbCAnteriorRight->isEnabled());
    ASSERT_EQ(object("dd_arm_1"), nullptr);
    object("dd_arm_2")->setVisible(false);
    ui()->dsbDDGap->setValue(0.05);
    EXPECT_FLOAT_EQ(preferences->getDDGap(), 0.05f);
    EXPECT_EQ(object("dd_arm_1"), nullptr);
    ASSERT_NE(object("dd_arm_2"), nullptr);
    EXPECT_TRUE(object("dd_arm_2")->isVisible()) << "the left arm was rebuilt";
}

TEST_F(DistalizerRebuildTest, TheBendEditorsValueBecomesTheMarkersAndRebuildsTheSide) {
    ui()->pbCMiddleRight->setChecked(true);
    scDigitalDistalizerCurve* editor = command->openCurveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(navigationLocked());
    const int before = changed->count();
    object("dd_arm_1")->setVisible(false);
    emit editor->updateDigitalDistalizer(-4.0f);
    EXPECT_EQ(marker("cHand_1")->getPosition()[1], 4.0f);
    ASSERT_NE(object("dd_arm_1"), nullptr);
    EXPECT_TRUE(object("dd_arm_1")->isVisible()) << "rebuilt";
    EXPECT_EQ(changed->count(), before) << "the bend alone is no change";
    emit editor->updateDigitalDistalizer(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(marker("cHand_1")->getPosition()[1], 4.0f);

    // The exclusive choice: the left tube editor closes the curve editor without the arm button's slot.
    ui()->pbCPosteriorLeft->setChecked(true);
    EXPECT_EQ(command->openCurveEditor(), nullptr);
    EXPECT_FALSE(ui()->pbCMiddleRight->isChecked());
    ASSERT_NE(command->openBracketEditor(), nullptr);
    EXPECT_EQ(command->openBracketEditor()->getToothId(), "26");
    // Its moves rebuild the side.
    object("dd_arm_2")->setVisible(false);
    emit command->openBracketEditor()->updated("26");
    EXPECT_TRUE(object("dd_arm_2")->isVisible());
    ui()->pbCPosteriorLeft->setChecked(false);
    EXPECT_TRUE(navigationFree());
}

TEST_F(DistalizerRebuildTest, ADesignSavedAndOpenedAgainComesBackUnchanged) {
    ui()->cbDigitalDistalizerType->setCurrentIndex(3);
    {
        const QSignalBlocker block(ui()->dsbOffLeft);
        ui()->dsbOffLeft->setValue(2.8);
    }
    ui()->pbConformLeft->setChecked(true);
    marker("cHand_1")->setPosition(point(-1, 4.0f, -1));
    command->onPreviewChange("14");
    const QStringList parts = {"bracket_14",   "jig_14",       "bracket_16", "jig_16",
                               "bracket_24",   "jig_24",       "bracket_26", "jig_26",
                               "connector_16", "connector_26", "dd_arm_1",   "dd_arm_2"};
    std::map<QString, std::vector<point>> saved;
    for (const QString& name : parts) {
        ASSERT_NE(object(name), nullptr) << name.toStdString();
        saved[name] = object(name)->mesh->vertices;
    }
    command->leaveCommand();

    const QString path = file("distalizer.3dw");
    ASSERT_TRUE(saveDocumentTo(*window, path));

    command.reset();
    window->resetDocument();
    ASSERT_EQ(object("dd_arm_1"), nullptr);
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    start();
    EXPECT_EQ(command->type(), 3);
    EXPECT_EQ(ui()->cbDigitalDistalizerType->currentIndex(), 3);
    EXPECT_TRUE(ui()->pbConformLeft->isChecked());
    EXPECT_FALSE(ui()->pbConformRight->isChecked());
    EXPECT_NEAR(ui()->dsbOffLeft->value(), 2.8, 1e-6);
    EXPECT_TRUE(ui()->dsbOffLeft->isEnabled());
    EXPECT_EQ(marker("cHand_1")->getPosition()[1], 4.0f);
    for (const QString& name : parts) {
        ASSERT_NE(object(name), nullptr) << name.toStdString();
        EXPECT_TRUE(object(name)->mesh->vertices == saved[name]) << name.toStdString();
    }
    EXPECT_TRUE(command->isCompleted());
    EXPECT_FALSE(window->isModified()) << "entering the step changes nothing";
}

}  // namespace

namespace {

// The digital distalizer scheme's own step, on the synthetic arch with its segmented teeth: both sides
// designed through the page (a configuration chosen, a tube moved, one arm conformed), the project saved
// and opened again, the step entered again with the same design.
class DistalizerWalkTest : public DistalizerCommandTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    CmdDigitalDistalizer* enterStep() {
        if (wizard().scheme() != 54) wizard().setScheme(54);
        const int step = int(wizard().variableStepKinds().indexOf(StepKind::Distalizer)) + 1;
        EXPECT_GT(step, 0);
        wizard().goToStep(1);
        wizard().goToStep(step);
        settle();
        EXPECT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageDD);
        return qobject_cast<CmdDigitalDistalizer*>(wizard().currentCommand());
    }
};

TEST_F(DistalizerWalkTest, BothSidesDesignedThroughTheStepAreSavedAndOpenedAgainUnchanged) {
    loadArch();
    CmdDigitalDistalizer* dd = enterStep();
    ASSERT_NE(dd, nullptr);
    ASSERT_TRUE(dd->isCompleted()) << "both sides designed on entry";
    // Each tube stands out of its molar with its jig clear, and each arm keeps its clearance.
    for (const char* name : {"jig_16", "jig_26", "dd_arm_1", "dd_arm_2"})
        EXPECT_NE(object(name)->getColor(), QColor(Qt::red)) << name;
    for (const char* tooth : {"16", "26"}) {
        point o, x, y, z;
        ASSERT_TRUE(ddAttachmentFrame(tooth, scene(), true, o, x, y, z));
        EXPECT_GT(meshkernel::dot(y, object(QString("tooth_") + tooth)->mesh->getFrameAxisX()), 0.5f)
            << tooth << ": the tube's base normal points out of the facial surface";
    }

    ui()->cbDigitalDistalizerType->setCurrentIndex(1);
    ASSERT_EQ(dd->type(), 1);
    // The right tube moved one step toward the crown through its editor.
    const point tubeBefore = scene()->getObject3D("bracket_16")->mesh->getFrameOrigin();
    ui()->pbCPosteriorRight->setChecked(true);
    ASSERT_NE(dd->openBracketEditor(), nullptr);
    dd->openBracketEditor()->stepMove(2, 0.3f);
    ui()->pbCPosteriorRight->setChecked(false);
    EXPECT_GT(meshkernel::dist(scene()->getObject3D("bracket_16")->mesh->getFrameOrigin(), tubeBefore), 0.1f);
    ui()->pbConformLeft->setChecked(true);
    ASSERT_NE(scene()->getMarker3D("conHand_2"), nullptr);
    ASSERT_TRUE(dd->isCompleted());

    const QStringList parts = {"bracket_14",   "jig_14",       "bracket_16", "jig_16",
                               "bracket_24",   "jig_24",       "bracket_26", "jig_26",
                               "connector_16", "connector_26", "dd_arm_1",   "dd_arm_2"};
    std::map<QString, std::vector<point>> saved;
    for (const QString& name : parts) {
        ASSERT_NE(object(name), nullptr) << name.toStdString();
        saved[name] = object(name)->mesh->vertices;
    }
    const point bendRight = marker("cHand_1")->getPosition(), bendLeft = marker("cHand_2")->getPosition();

    const QString path = file("walk.3dw");
    ASSERT_TRUE(saveDocumentTo(*window, path));
    ASSERT_TRUE(window->newDocument(true));
    ASSERT_EQ(object("dd_arm_1"), nullptr);
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    settle();

    dd = enterStep();
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->type(), 1);
    EXPECT_EQ(ui()->cbDigitalDistalizerType->currentIndex(), 1);
    EXPECT_TRUE(ui()->pbConformLeft->isChecked());
    EXPECT_FALSE(ui()->pbConformRight->isChecked());
    EXPECT_EQ(marker("cHand_1")->getPosition(), bendRight);
    EXPECT_EQ(marker("cHand_2")->getPosition(), bendLeft);
    // The project reader trims the anterior jigs against the arch; every other part comes back as saved.
    for (const QString& name : parts) {
        ASSERT_NE(object(name), nullptr) << name.toStdString();
        if (name == "jig_14" || name == "jig_24")
            EXPECT_FALSE(object(name)->mesh->faces.empty()) << name.toStdString();
        else
            EXPECT_TRUE(object(name)->mesh->vertices == saved[name]) << name.toStdString();
    }
    EXPECT_TRUE(dd->isCompleted());
    EXPECT_FALSE(window->isModified());
}

}  // namespace
