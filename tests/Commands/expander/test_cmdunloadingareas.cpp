// The unloading areas command on the real main window, painted by emitting the scene's picking signals on
// two flat pads standing in for the refined arches: "upper_refined" at y = 0 and "lower_refined" at
// y = -30, each 24 x 32 with a bounding-sphere radius of 20, so a slider value v gives a brush of v / 200.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdunloadingareas.h"
#include "Commands/wizard.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "manual_selection_fixture.h"
#include "settings/preferences.h"
#include "signal_record.h"

namespace {

using meshkernel::point;

constexpr int kWexa = 23;
// The gap of 30 is far wider than the 2 mm brush set in start(), so a stroke on one pad cannot
// reach the other.
constexpr float kLowerY = -30.0f;

// Fixture for the unloading areas. A test adds the pads with addRefined(), opens the command with
// start(), paints with stroke() and reads the marks back with markedOn(). Areas are built by
// leaving them, through the area or arch buttons, and their objects are then looked up by name.
// Area 0 is the upper principal one, 1 the upper secondary and 2 the lower principal.
class UnloadingAreasTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        wizard->setScheme(kWexa);
    }
    void TearDown() override {
        // The command goes first, while the window it was created for still stands. The check on
        // the window below covers a set-up that failed before making one.
        command.reset();
        if (window) window->resetDocument();
        MainWindowTest::TearDown();
    }
    void addRefined(bool upper = true, bool lower = true) {
        if (upper) scene()->addObject3D(bandPad(), "upper_refined", false, false)->persistent = false;
        if (lower) {
            meshkernel::Mesh* pad = bandPad();
            // The pad is flat at y = 0, so writing one y into each vertex moves it whole without
            // changing its shape.
            for (point& p : pad->vertices)
                p[1] = kLowerY;
            scene()->addObject3D(pad, "lower_refined", false, false)->persistent = false;
        }
    }
    void start() {
        // The cast gives null for a command of another type. The ASSERT after it leaves only
        // start(), not the test that called it.
        command.reset(qobject_cast<CmdUnloadingAreas*>(createUnloadingAreas(window.get())));
        ASSERT_NE(command, nullptr);
        // Questions are answered here in place of a dialog. The text is recorded and the queued
        // answers are taken in order; with none left the answer is yes. With answers = {false},
        // the first question is refused and the next accepted.
        command->setConfirmation([this](const QString& text, const QString&) {
            asked << text;
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        // The records are attached before the command is initialised, so signals sent during the
        // initialisation are counted too.
        added = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionAdded);
        done = std::make_unique<SignalRecord<>>(command.get(), &Command::completedPostProcessing);
        command->initWithPreselections();
        settle();
        ui->hsLocalSelectionRadius_UBands->setValue(400);  // 2 mm
    }
    // One brush dab: the pick paints around p and the end signal closes the stroke, as releasing
    // the mouse would.
    void stroke(const point& p) {
        emit scene()->pointPicked(p);
        emit scene()->pickContinuoslyEnd();
    }
    Object3D* find(const char* name) { return scene()->getObject3D(QString::fromLatin1(name)); }
    // Area names end in the thickness, as in selection_0_0.8. A test that does not care about the
    // thickness looks for the part before it.
    Object3D* firstContaining(const char* part) {
        return scene()->getFirstObject3DContaining(QString::fromLatin1(part));
    }
    // Finds the vertex within 0.001 of p (squared, 1e-6) and reads its mark. The answer is also
    // false when no vertex lies there, so p has to be a vertex of the pad for a negative check to
    // mean something. The model must exist, as the lookup is not checked.
    bool markedOn(const char* model, const point& p) {
        const meshkernel::Mesh& m = *find(model)->mesh;
        for (std::size_t v = 0; v < m.vertices.size(); ++v)
            if (meshkernel::dist2(m.vertices[v], p) < 1e-6f) return m.vertex_selection.test(v);
        return false;
    }
    // Keeps the event loop turning while the job runs, so that its signals can reach the window.
    // It gives up after 120 seconds and then returns false, which callers assert on.
    bool jobEnded() {
        QElapsedTimer clock;
        clock.start();
        while (command->isJobRunning() && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        return !command->isJobRunning();
    }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<CmdUnloadingAreas> command;
    std::unique_ptr<SignalRecord<>> added, done;
    QStringList asked;
    // Replies for the next questions, first one first. Left empty, the questions are accepted.
    QList<bool> answers;
};

TEST_F(UnloadingAreasTest, AnAreaBuiltWithAThicknessCarriesItInItsNamesAndGivesItBack) {
    addRefined();
    start();
    ASSERT_EQ(command->uiStep(), 1) << "nothing built: painting";
    // The thickness is set before painting, as it becomes part of the names when the area is
    // built.
    ui->dsbOffset_UBands->setValue(0.8);
    stroke({0, 0, 0});
    ui->pbSecondaryArea->click();  // leaving the area builds it
    Object3D* selection = find("selection_0_0.8");
    Object3D* band = find("band_0_0.8");
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(band, nullptr);
    // Of the two objects only the selection is persistent. The band is marked as not persistent,
    // and the selection is kept hidden.
    EXPECT_TRUE(selection->persistent);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_FALSE(band->persistent);
    // The selection and its band are reported as one added definition, not two.
    EXPECT_EQ(added->count(), 1);
    EXPECT_EQ(command->area(), 1);
    EXPECT_FALSE(markedOn("upper_refined", {0, 0, 0})) << "the area left keeps no marks";
    EXPECT_TRUE(band->isVisible()) << "the principal area's band shows while the secondary is painted";

    ui->pbPrincipalArea->click();
    EXPECT_EQ(command->area(), 0);
    // The area's own thickness is back in the box, matching the 0.8 in its name.
    EXPECT_DOUBLE_EQ(ui->dsbOffset_UBands->value(), 0.8);
    EXPECT_EQ(command->uiStep(), 0) << "a built area is shown, not painted";
    EXPECT_FALSE(ui->pbRedefineSelection_UBands->isHidden());
    EXPECT_FALSE(ui->dsbOffset_UBands->isEnabled());
    EXPECT_TRUE(markedOn("upper_refined", {0, 0, 0})) << "its marks are replayed";
    EXPECT_FALSE(find("band_0_0.8")->isVisible()) << "the area in edit shows as marks, not as its band";
}

TEST_F(UnloadingAreasTest, TheSecondaryAreaLosesWhatItPaintedOverThePrincipal) {
    addRefined();
    start();
    stroke({0, 0, 0});
    ui->pbSecondaryArea->click();
    // The dabs are 2 apart and each has a radius of 2, so they overlap and the secondary area has
    // vertices to lose.
    stroke({2, 0, 0});  // half over the principal area
    // Leaving the secondary area builds it, and only then is there a selection_1 to compare.
    ui->pbPrincipalArea->click();
    const Object3D* principal = firstContaining("selection_0");
    const Object3D* secondary = firstContaining("selection_1");
    ASSERT_NE(principal, nullptr);
    ASSERT_NE(secondary, nullptr);
    // An empty secondary area would pass the loops below without testing anything.
    ASSERT_FALSE(secondary->mesh->faces.empty());
    for (const point& s : secondary->mesh->vertices)
        for (const point& p : principal->mesh->vertices)
            ASSERT_GT(meshkernel::dist2(s, p), 1e-6f) << "a secondary vertex lies on the principal area";
}

TEST_F(UnloadingAreasTest, SwitchingTheArchBuildsTheAreaLeftAndOpensTheLowerPrincipalArea) {
    addRefined();
    start();
    // Repeats the naming rule: area number, then the thickness in 'g' format with six digits, so
    // 0.8 gives _0_0.8. The value is read before the arch is switched, while the box still belongs
    // to area 0.
    const QString suffix = QStringLiteral("_0_%1").arg(ui->dsbOffset_UBands->value(), 0, 'g', 6);
    stroke({0, 0, 0});
    ui->pbLowerActiveBands->click();
    EXPECT_NE(scene()->getObject3D("selection" + suffix), nullptr);
    EXPECT_NE(scene()->getObject3D("band" + suffix), nullptr);
    EXPECT_EQ(command->area(), 2);
    EXPECT_TRUE(ui->pbPrincipalArea->isChecked());
    EXPECT_EQ(command->workingModel(), find("lower_refined"));
    EXPECT_TRUE(find("lower_refined")->isVisible());
    EXPECT_FALSE(find("upper_refined")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("band" + suffix)->isVisible()) << "an upper band on the lower arch";
    EXPECT_EQ(command->uiStep(), 1);
    // The lower arch paints on its own model.
    stroke({0, kLowerY, 0});
    // Checks both pads: the new marks land on the lower one, and the upper one has lost its marks
    // now that its area is built and left.
    EXPECT_TRUE(markedOn("lower_refined", {0, kLowerY, 0}));
    EXPECT_FALSE(markedOn("upper_refined", {0, 0, 0}));
}

// While painting, the thickness and clean selection drop the preview of the arch in edit; on a built area
// the checked area button does. None of them asks, and the other arch's preview stays.
TEST_F(UnloadingAreasTest, ChangesToAnAreaDropOnlyThePreviewOfItsArch) {
    addRefined();
    start();
    const struct {
        const char* name;
        bool built;  // the area is built before the change
        std::function<void()> act;
        bool keepsMarks;
    } cases[] = {
        {"the thickness", false, [&] { ui->dsbOffset_UBands->setValue(ui->dsbOffset_UBands->value() + 0.1); },
         true},
        {"clean selection", false, [&] { ui->pbCleanSelection_UBands->click(); }, false},
        {"the checked area button again", true, [&] { ui->pbPrincipalArea->click(); }, true},
    };
    // The cases share one scene. Each begins by painting the same spot, so it does not matter
    // whether the case before kept the marks or cleaned them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stroke({0, 0, 0});
        if (c.built) {
            // Leaving the area builds it, and coming back shows it as built, which is the state
            // the third case needs.
            ui->pbSecondaryArea->click();
            ui->pbPrincipalArea->click();
            ASSERT_NE(firstContaining("selection_0"), nullptr);
        }
        // The previews are plain pads under the preview names. They are added after the area is
        // built, so their loss can only come from the change under test.
        scene()->addObject3D(bandPad(), "udisc", false, false);
        Object3D* lower = scene()->addObject3D(bandPad(), "ldisc", false, false);
        asked.clear();
        c.act();
        EXPECT_EQ(find("udisc"), nullptr);
        // Compares the pointer, so a lower preview that was removed and made again would fail as
        // well.
        EXPECT_EQ(find("ldisc"), lower) << "the other arch's preview stays";
        EXPECT_EQ(markedOn("upper_refined", {0, 0, 0}), c.keepsMarks);
        EXPECT_EQ(firstContaining("selection_0") != nullptr, c.built);
        EXPECT_TRUE(asked.isEmpty()) << "no question";
        EXPECT_EQ(command->area(), 0);
        // The lower preview has survived the case, so it is removed here to leave the name free
        // for the next round.
        scene()->removeObject3DNamed("ldisc", false);
    }
}

// The arch in edit shows as its refined model; the other arch is hidden and its row brings back the
// scan itself, never the other refined model.
TEST_F(UnloadingAreasTest, TheViewShowsTheArchInEditAndTheOtherRowDrivesTheOtherScan) {
    scene()->addObject3D(bandPad(), "upperArch", false, false);
    scene()->addObject3D(bandPad(), "lowerArch", false, false);
    addRefined();
    start();
    TreeViewFrame* panel = scene()->getTreeViewFrame();
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* name;
        QPushButton* arch;
        const char* inEdit;
        const char* otherScan;
        const char* otherRefined;
        int otherRow;
    } cases[] = {
        {"upper", ui->pbUpperActiveBands, "upper_refined", "lowerArch", "lower_refined", LowerArchGroup},
        {"lower", ui->pbLowerActiveBands, "lower_refined", "upperArch", "upper_refined", UpperArchGroup},
    };
    // The upper case comes first and clicks the arch that is already in edit; that must leave the
    // same view as a real switch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arch->click();
        EXPECT_TRUE(find(c.inEdit)->isVisible());
        EXPECT_FALSE(find(c.otherScan)->isVisible());
        EXPECT_FALSE(find(c.otherRefined)->isVisible());
        EXPECT_FALSE(find("upperArch")->isVisible() && find("lowerArch")->isVisible());
        // Raises the other arch's row to full opacity, as the panel does. The row must act on the
        // scan, so the refined model has to stay hidden.
        panel->setGroupOpacity(c.otherRow, 100, true);
        EXPECT_TRUE(find(c.otherScan)->isVisible());
        EXPECT_FALSE(find(c.otherRefined)->isVisible());
    }
    command->leaveCommand();
    EXPECT_EQ(panel->upperArchName, QStringLiteral("upperArch")) << "the next step's rows drive the scans";
}

TEST_F(UnloadingAreasTest, RedefiningABuiltAreaAsksAndKeepsItsMarksForPainting) {
    addRefined();
    start();
    stroke({0, 0, 0});
    ui->pbSecondaryArea->click();
    ui->pbPrincipalArea->click();
    ASSERT_EQ(command->uiStep(), 0);
    answers = {false};
    ui->pbRedefineSelection_UBands->click();
    // The comparison with the whole list also proves that painting and building before this click
    // asked nothing.
    EXPECT_EQ(asked, QStringList{"Redefine unloading area?"});
    EXPECT_NE(firstContaining("selection_0"), nullptr) << "refused: nothing changes";
    EXPECT_EQ(command->uiStep(), 0);
    // No answer is queued any more, so this second request is accepted. The built objects go, but
    // the marks stay on the model and painting goes on.
    ui->pbRedefineSelection_UBands->click();
    EXPECT_EQ(firstContaining("selection_0"), nullptr);
    EXPECT_EQ(firstContaining("band_0"), nullptr);
    EXPECT_EQ(command->uiStep(), 1);
    EXPECT_TRUE(scene()->isContinuousPickMode());
    EXPECT_TRUE(markedOn("upper_refined", {0, 0, 0})) << "the area is painted on from where it was";
}

TEST_F(UnloadingAreasTest, TheRadiusTipReadsMillimetres) {
    addRefined();
    start();
    ui->hsLocalSelectionRadius_UBands->setValue(150);  // 150 x 20 / 4000
    // The tip must agree with the brush itself: 150 / 200 is also 0.75. start() left the slider at
    // 400, so the value really changes.
    EXPECT_EQ(ui->hsLocalSelectionRadius_UBands->toolTip(), QStringLiteral("0.75mm"));
}

TEST_F(UnloadingAreasTest, WithoutTheRefinedModelNothingIsPaintedOrBuilt) {
    addRefined(true, false);
    start();
    // The switch to an arch without a refined model is allowed. The working model is then null,
    // and both painting and building have to cope with that.
    ui->pbLowerActiveBands->click();
    EXPECT_EQ(command->workingModel(), nullptr);
    stroke({0, kLowerY, 0});
    EXPECT_FALSE(command->makeBand());
    EXPECT_EQ(firstContaining("selection_2"), nullptr);
    // Going back to the upper arch must still work after the empty one.
    ui->pbUpperActiveBands->click();
    EXPECT_EQ(command->area(), 0);
}

TEST_F(UnloadingAreasTest, ThePreviewShowsTheShellOfTheArchWithAreasAndLeavesTheOther) {
    addRefined();
    start();
    ui->dsbOffset_UBands->setValue(1.0);
    stroke({0, 0, 0});
    Object3D* lower = scene()->addObject3D(bandPad(), "ldisc", false, false);
    ui->pbPreview_UBands->click();
    // The shell is made by a job that runs on after the click, so nothing about it may be checked
    // before the job has ended.
    ASSERT_TRUE(jobEnded());
    Object3D* disc = find("udisc");
    ASSERT_NE(disc, nullptr);
    EXPECT_NE(firstContaining("selection_0"), nullptr) << "the painted area is built for the preview";
    EXPECT_TRUE(disc->persistent);
    EXPECT_TRUE(disc->isVisible());
    EXPECT_NEAR(disc->getAlpha(), 0.6f, 0.01f);
    EXPECT_EQ(find("ldisc"), lower) << "no lower area: the lower preview is left as it was";
    float lo = 1e9f, hi = -1e9f;
    for (const point& p : disc->mesh->vertices) {
        lo = std::min(lo, p[1]);
        hi = std::max(hi, p[1]);
    }
    // The pad lies at y = 0 and the thickness is 1, so the shell must reach from 0 to 1. The
    // tolerance of 0.25 leaves room for the grid the shell is sampled on.
    EXPECT_NEAR(lo, 0.0f, 0.25f);
    EXPECT_NEAR(hi, 1.0f, 0.25f) << "the shell stands the thickness above the model";
    EXPECT_EQ(done->count(), 0) << "a preview asked for on the page is no post-processing";
    EXPECT_EQ(command->uiStep(), 0);
}

// Takes the same command through a shell that is built and one that fails. The completed signal
// must follow the first only.
TEST_F(UnloadingAreasTest, PostProcessingReportsOnlyAShellThatWasBuilt) {
    addRefined();
    start();
    stroke({0, 0, 0});
    command->leaveCommand();
    ASSERT_FALSE(command->isCompleted()) << "an area without its shell";
    // True means here that the job was started, not that the shell exists. The second run returns
    // true as well and still fails.
    ASSERT_TRUE(command->postProcessing());
    ASSERT_TRUE(jobEnded());
    EXPECT_NE(find("udisc"), nullptr);
    EXPECT_EQ(done->count(), 1);
    EXPECT_TRUE(command->isCompleted());

    // A grid far too fine for the polygoniser: the failure is said and the step is given back.
    scene()->removeObject3DNamed("udisc", false);
    preferences->setFrameWorkTessellation(0.0001f);
    // Queued before the job starts, as the failure message comes up while jobEnded() is turning
    // the event loop.
    boxes.queue(QMessageBox::Ok);
    command->leaveCommand();
    ASSERT_TRUE(command->postProcessing());
    ASSERT_TRUE(jobEnded());
    EXPECT_EQ(find("udisc"), nullptr);
    // The count stays at the 1 from the first run, and the command's own page is back in front so
    // the user can change the area.
    EXPECT_EQ(done->count(), 1) << "no shell: the workflow does not move on";
    ASSERT_FALSE(boxes.seen.isEmpty());
    EXPECT_EQ(boxes.seen.last().text, QStringLiteral("The unloading preview has not been built."));
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageUnloadingArea);
}

TEST_F(UnloadingAreasTest, CleanResultsRemovesEveryAreaAndBothPreviews) {
    addRefined();
    start();
    stroke({0, 0, 0});
    ui->pbLowerActiveBands->click();
    stroke({0, kLowerY, 0});
    // Switching back builds the lower area, as the switch before built the upper one. Now both
    // arches have an area to clean.
    ui->pbUpperActiveBands->click();
    scene()->addObject3D(bandPad(), "udisc", false, false);
    scene()->addObject3D(bandPad(), "ldisc", false, false);
    // Without a built lower area the cleaning would have nothing to prove on that arch.
    ASSERT_NE(firstContaining("selection_2"), nullptr);
    command->cleanResults();
    for (const char* part : {"selection_", "band_", "udisc", "ldisc"})
        EXPECT_EQ(firstContaining(part), nullptr) << part;
}

}  // namespace
