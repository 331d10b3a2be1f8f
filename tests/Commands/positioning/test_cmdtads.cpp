// The TADs step on the real main window, driven as the user drives it: the pick buttons clicked and the
// scene's pointPickedOnObject emitted. Identifications run on the synthetic arch with roughened scan
// bodies at known poses (synthetic, not clinical).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <memory>
#include <set>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "catalogue/tadmodels.h"
#include "forms/mainwindowform.h"
#include "pick_exit.h"
#include "scene_test_support.h"
#include "synthetic_tads.h"
#include "tads_step_fixture.h"

#ifndef TAVRO_TEST_CACHE
// Used as the cache argument for the synthetic arch when the build does not define one.
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::point;
using synthetic::PlacedTad;
using synthetic::TadBody;

constexpr int kScanBodyScheme = 2;  // upper arch, scan bodies
constexpr int kManualScheme = 4;    // upper arch, custom rings placed by hand
// The tests compare this text exactly, line break included.
const QString kNotIdentified = QStringLiteral(
    "TAD could not be correctly identified. Please try again\nby more accurately selecting the location of "
    "the TAD.");

// Tests enter the step with start(), click the page's buttons, send picks by object name, and wait
// with identificationEnded() when a pick starts a job. Questions are answered from queues and
// recorded, and signal counts are cumulative, so tests that loop over cases compare differences.
class TadsTest : public TadsStepTest {
protected:
    void TearDown() override {
        // A job may still be running when a test stops early, so it is waited for before the base
        // class tears down. The command is null if the test failed before start().
        if (command) identificationEnded();
        TadsStepTest::TearDown();
    }
    // As the workflow enters the step: the review step (whose annotations also take picks) is left first.
    void start(int scheme = kScanBodyScheme) {
        wizard->setScheme(scheme);
        // The wizard reaches its first step and settles before the command under test is created
        // and started.
        wizard->goToStep(1);
        settle();
        startCommand(command, createTads(window.get()));
    }
    void addElement(const QString& name) {
        // Only the name matters to these tests; the octahedron at the origin is a small body to
        // carry it.
        scene()->addObject3D(octahedron(point(0, 0, 0), 1), name, false, false);
    }
    void addScrews(const std::set<int>& screws) {
        for (int i : screws)
            addElement(QStringLiteral("screw_%1").arg(i));
    }
    bool identificationEnded() {
        QElapsedTimer clock;
        clock.start();
        // Events are processed while waiting because the page works on the same thread, and
        // blocking it would keep the job's end from being handled. Each pass takes events for up
        // to 10 ms, and the wait gives up after 900000 ms, which is 15 minutes.
        while (command->isIdentifying() && clock.elapsed() < 900000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        // False means the wait timed out, so tests assert this result before they look at what was
        // placed.
        return !command->isIdentifying();
    }
    QString sceneMessage() {
        // The first message item found decides. A hidden message reads as empty text, the same as
        // no message at all.
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    // The state while a point is awaited: both pick modes on, the central tool switched over, and
    // the step bar, menu, navigation and page buttons out of reach.
    bool pageLocked() {
        return scene()->isPickPointMode() && scene()->isPickObjectMode() &&
               ui->swCentralTool->currentWidget() == ui->page && !ui->wizardframe->isEnabled() &&
               !window->findChild<QMenuBar*>()->isEnabled() && ui->frameNavigation->isHidden() &&
               !ui->pbPickTADS1->isEnabled() && !ui->pbResetToOriginal->isEnabled();
    }
    // This is not simply the opposite of pageLocked(): each control must be back, so a page that
    // is only partly released fails both checks.
    bool pageFree() {
        return !scene()->isPickPointMode() && !scene()->isPickObjectMode() &&
               ui->swCentralTool->currentWidget() == ui->Page1 && ui->wizardframe->isEnabled() &&
               window->findChild<QMenuBar*>()->isEnabled() && !ui->frameNavigation->isHidden() &&
               ui->pbPickTADS1->isEnabled() && ui->pbPickTADS4->isEnabled() &&
               ui->pbResetToOriginal->isEnabled() && ui->dsbRingDiameter->isEnabled();
    }
    // The synthetic arch with TADs of one body, as the element `name`.
    std::vector<PlacedTad> addTadArch(TadBody body, const QString& name) {
        std::vector<PlacedTad> tads = synthetic::palateTads(body);
        std::unique_ptr<meshkernel::Mesh> arch = synthetic::tadArch(tads, 24, TAVRO_TEST_CACHE);
        // A fatal assertion can't be used in a function that returns a value. If the arch could
        // not be built, the failure is recorded and the test goes on without it.
        EXPECT_NE(arch, nullptr);
        // The mesh is released to the scene, so the local pointer no longer owns it.
        if (arch) scene()->addObject3D(arch.release(), name, false, false);
        return tads;
    }
    // Checks two points on the screw's axis, its origin and a point 11 along Y, because the origin
    // alone would not show a tilt. With the origin exact, 0.05 at 11 allows about 0.26 degrees. A
    // turn about the axis itself is not checked.
    void expectScrewAt(int index, const meshkernel::xform& pose) {
        Object3D* screw = scene()->getObject3D(QStringLiteral("screw_%1").arg(index));
        // A fatal failure here leaves only this helper; the calling test continues.
        ASSERT_NE(screw, nullptr);
        std::unique_ptr<meshkernel::Mesh> model(tadScrewMesh());
        const point o = model->getFrameOrigin(), y = model->getFrameAxisY();
        const meshkernel::Mesh& placed = *screw->mesh;
        EXPECT_LT(meshkernel::dist(placed.getFrameOrigin(), pose * o), 0.05f);
        EXPECT_LT(meshkernel::dist(placed.getFrameOrigin() + 11.0f * placed.getFrameAxisY(),
                                   pose * (o + 11.0f * y)),
                  0.05f);
        EXPECT_EQ(screw->getColor(), QColor(0, 79, 159));
    }
};

TEST_F(TadsTest, ThePageIsPageTwelveAndItsButtonsNameTheDefinedTads) {
    // Screw numbers start at 0 and button numbers at 1, so screw_1 belongs to pbPickTADS2.
    addScrews({1});
    start();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), CmdTADS::kPageIndex);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTadsLocator);
    EXPECT_EQ(ui->pbPickTADS1->text(), "Identify");
    EXPECT_EQ(ui->pbPickTADS2->text(), "Redefine");
    // A single TAD is enough for the step to count as defined, though not necessarily as
    // completed.
    EXPECT_TRUE(command->isDefined());
    EXPECT_EQ(ui->swCentralTool->currentWidget(), ui->Page1);
    EXPECT_TRUE(ui->pbPickTADS1->isEnabled() && ui->pbPickTADS4->isEnabled());
    EXPECT_FALSE(ui->pbPickTADS5->isEnabled()) << "no posterior TADs yet";
    EXPECT_FALSE(scene()->isPickPointMode());
}

TEST_F(TadsTest, EachPickButtonPromptsForItsSchemeAndPosition) {
    // The prompt depends on both values: the scheme chooses what is to be picked, and the index
    // chooses which position is named, if the scheme names one.
    const struct {
        int scheme, index;
        const char* prompt;
    } cases[] = {
        {2, 0, "Select a point on the flat surface\nof the anterior right scan body"},
        {46, 3, "Select a point on the flat surface\nof the posterior left scan body"},
        {3, 1, "Select a point on the head\nof the anterior left TAD"},
        {60, 2, "Select a point on the head\nof the posterior right TAD"},
        {4, 0, "Select a point on the\nanterior right upper arch surface"},
        {29, 4, "Select a point on the flat surface\nof the scan body"},
        {30, 1, "Select a point on the\nhead of the TAD"},
        {31, 5, "Select a point on the\narch surface"},
        {2, 4, ""},  // the optional positions have no prompt
        {5, 0, ""},  // a TAD scheme of no family
    };
    start();
    for (const auto& c : cases) {
        const QString what = QStringLiteral("scheme %1 index %2").arg(c.scheme).arg(c.index);
        wizard->setScheme(c.scheme);
        addScrews({2, 3});  // a change of scheme family may clear them
        // Running the command again makes the page read the new scheme and screws. With both
        // posterior screws present, the buttons for index 4 and 5 are open as well, which their
        // rows need.
        command->runCommand();
        ASSERT_TRUE(pickButton(c.index)->isEnabled()) << what.toStdString();
        pickButton(c.index)->click();
        settle();
        // Two rows expect no text, yet the lock below is still checked for them: picking starts
        // even without a prompt.
        EXPECT_EQ(sceneMessage(), QString::fromUtf8(c.prompt)) << what.toStdString();
        EXPECT_EQ(command->currentTad(), c.index) << what.toStdString();
        EXPECT_TRUE(pageLocked()) << what.toStdString();
        // Ends the pick so that the next row changes the scheme on a free page.
        ui->pbAbortIdentification->click();
        settle();
    }
}

TEST_F(TadsTest, TheOptionalPositionsOpenWithTheirTadOrBothPosteriorOnes) {
    // One posterior TAD, 2 or 3, opens neither optional position, while both together open the
    // two. A TAD already at 4 or 5 opens its own side only.
    const struct {
        std::set<int> screws;
        bool right, left;
    } cases[] = {
        {{}, false, false},   {{2}, false, false}, {{3}, false, false},
        {{2, 3}, true, true}, {{4}, true, false},  {{5}, false, true},
    };
    start();
    for (const auto& c : cases) {
        // The scene is shared by the rows, so the screws of the previous one are removed from
        // every position first.
        for (int i = 0; i < CmdTADS::kPositions; ++i)
            scene()->removeObject3DNamed(QStringLiteral("screw_%1").arg(i), false);
        addScrews(c.screws);
        command->runCommand();
        // Button 5 is index 4, the right side, and button 6 is index 5, the left. Each label must
        // follow its button.
        EXPECT_EQ(ui->pbPickTADS5->isEnabled(), c.right) << c.screws.size();
        EXPECT_EQ(ui->lbArm2_3->isEnabled(), c.right) << c.screws.size();
        EXPECT_EQ(ui->pbPickTADS6->isEnabled(), c.left) << c.screws.size();
        EXPECT_EQ(ui->lbArm3_3->isEnabled(), c.left) << c.screws.size();
    }
}

TEST_F(TadsTest, APickOffTheWorkingArchIsIgnoredAndPickingGoesOn) {
    addElement("upperArch");
    addElement("tooth_11");
    start();
    ui->pbPickTADS1->click();
    settle();
    // The tooth is a real element of the scene, so it is ignored for not being the working arch,
    // not for being unknown.
    pick(point(0, 0, 0), "tooth_11");
    EXPECT_TRUE(command->isPicking());
    EXPECT_FALSE(command->isIdentifying());
    EXPECT_TRUE(pageLocked()) << "picking goes on";
    EXPECT_EQ(sceneMessage(), CmdTADS::prompt(kScanBodyScheme, 0)) << "the prompt stays";
    // The lower arch is not this scheme's working arch either.
    pick(point(0, 0, 0), "lowerArch");
    EXPECT_TRUE(pageLocked());
}

TEST_F(TadsTest, AbortEndsThePickingHidesThePromptAndFreesThePage) {
    addElement("upperArch");
    start();
    ui->pbPickTADS3->click();
    settle();
    ASSERT_TRUE(pageLocked());
    ui->pbAbortIdentification->click();
    settle();
    EXPECT_FALSE(command->isPicking());
    EXPECT_TRUE(pageFree());
    // An empty text means the prompt is hidden or gone; sceneMessage() does not tell these apart.
    EXPECT_EQ(sceneMessage(), QString());
    // A pick after the abort starts nothing.
    pick(point(0, 0, 0), "upperArch");
    EXPECT_FALSE(command->isIdentifying());
    EXPECT_EQ(added->count(), 0);
}

TEST_F(TadsTest, EscapeOrCancelAbortsThePickAsTheAbortButtonDoes) {
    addElement("upperArch");
    start();
    // Key presses go to the active window, so Escape would not arrive without this.
    ASSERT_TRUE(activateWindow(window.get()));
    // Both ways run on the same page, so the second round also shows that picking can start again
    // after the first exit.
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        ui->pbPickTADS3->click();
        settle();
        ASSERT_TRUE(pageLocked());
        ASSERT_TRUE(pickCancelShown(window.get()));
        takePickExit(window.get(), way, ui->dsbRingDiameter);
        EXPECT_FALSE(command->isPicking());
        EXPECT_TRUE(pageFree());
        EXPECT_EQ(sceneMessage(), QString());
        EXPECT_FALSE(pickCancelShown(window.get()));
        pick(point(0, 0, 0), "upperArch");
        EXPECT_FALSE(command->isIdentifying());
        EXPECT_EQ(added->count(), 0);
    }
}

// Once the point is taken the identification runs behind the busy page: there is no way out of it.
TEST_F(TadsTest, TheIdentificationAfterThePickOffersNoWayOut) {
    const std::vector<PlacedTad> tads = addTadArch(TadBody::ScanBody, "upperArch");
    start();
    ASSERT_TRUE(activateWindow(window.get()));
    ui->pbPickTADS1->click();
    settle();
    pick(tads[0].pick, "upperArch");
    // Checked straight after the pick, while the job is still running; the checks below for the
    // missing way out mean something only then.
    ASSERT_TRUE(command->isIdentifying());
    EXPECT_FALSE(pickCancelShown(window.get()));
    // Escape meanwhile changes nothing: the TAD is placed when the job ends.
    takePickExit(window.get(), PickExit::Escape);
    ASSERT_TRUE(identificationEnded());
    expectScrewAt(0, tads[0].pose);
    EXPECT_TRUE(pageFree());
}

TEST_F(TadsTest, RedefiningAsksThenRemovesTheTadsPartsAndBringsBackTheUnpreparedArch) {
    addElement("upperArch");
    scene()->addObject3D(octahedron(point(0, 0, 0), 2), "upperArch_orig", false, true);
    // The pointer is kept to prove identity: after the redefinition, "upperArch" must be this very
    // object under its new name, not a copy.
    Object3D* original = scene()->getObject3D("upperArch_orig");
    // Three parts belong to TAD 0 and must go together. The screw of TAD 1 is there to show that
    // the removal stops at the chosen index.
    for (const char* name : {"screw_0", "holer_0", "custom_ring_0", "screw_1"})
        addElement(name);
    scene()->addAxis3D(point(0, 0, 0), point(0, 1, 0), 5, QColor(Qt::red), 1, "tad_axis_0");
    start();
    ASSERT_EQ(ui->pbPickTADS1->text(), "Redefine");

    answers = {false};
    ui->pbPickTADS1->click();
    settle();
    EXPECT_EQ(asked,
              QStringList{"Redefine this TAD? | This TAD is already defined.\nAre you sure you want to "
                          "redefine this element?"});
    EXPECT_NE(scene()->getObject3D("screw_0"), nullptr) << "refused: nothing changes";
    EXPECT_FALSE(command->isPicking());
    EXPECT_EQ(changed->count(), 0);

    answers = {true};
    ui->pbPickTADS1->click();
    settle();
    // The change is signalled when the old parts are removed, before any new point is picked.
    EXPECT_EQ(changed->count(), 1);
    for (const char* gone : {"screw_0", "holer_0", "custom_ring_0"})
        EXPECT_EQ(scene()->getObject3D(gone), nullptr) << gone;
    EXPECT_EQ(scene()->getAxis3D("tad_axis_0"), nullptr);
    EXPECT_NE(scene()->getObject3D("screw_1"), nullptr) << "the other TADs stay";
    EXPECT_EQ(scene()->getObject3D("upperArch"), original) << "the unprepared arch is the working arch again";
    EXPECT_TRUE(original->isVisible());
    EXPECT_EQ(scene()->getObject3D("upperArch_orig"), nullptr);
    EXPECT_TRUE(pageLocked());
    // Aborted now, the TAD stays undefined.
    ui->pbAbortIdentification->click();
    settle();
    EXPECT_EQ(ui->pbPickTADS1->text(), "Identify");
}

TEST_F(TadsTest, RedefiningACustomTadAsksCancelEditOrRedefine) {
    // The answer is the button's place in "Cancel / Edit / Redefine" counted from 1, so Edit is 2;
    // 0 means the box was closed without a choice and must act like Cancel.
    const struct {
        const char* what;
        int answer;
        bool changes, edits, redefines;
    } cases[] = {
        {"box closed", 0, false, false, false},
        {"Cancel", 1, false, false, false},
        {"Edit: the ring in the handles, its pin out", 2, true, true, false},
        {"Redefine: its parts removed, picking on", 3, true, false, true},
    };
    start(kManualScheme);
    ASSERT_TRUE(wizard->isManuallyAligned());
    for (const auto& c : cases) {
        scene()->clearAll();
        addElement("upperArch");
        // Both arches are remembered, since after the click the name "upperArch" must lead to one
        // or the other: the working arch if nothing changed, the original after Edit or Redefine.
        Object3D* working = scene()->getObject3D("upperArch");
        scene()->addObject3D(octahedron(point(0, 0, 0), 2), "upperArch_orig", false, true);
        Object3D* original = scene()->getObject3D("upperArch_orig");
        for (const char* name : {"screw_0", "holer_0", "custom_ring_0"})
            addElement(name);
        command->runCommand();
        ASSERT_EQ(ui->pbPickTADS1->text(), "Redefine") << c.what;
        asked.clear();
        answers.clear();
        choices = {c.answer};
        // The signal record runs on through all the rows, so only the difference from here counts.
        const int changes = changed->count();
        ui->pbPickTADS1->click();
        settle();
        EXPECT_EQ(asked, QStringList{"Redefine custom TAD? | This is a custom TAD.\nDo you want to edit or "
                                     "redefine this item? | Cancel / Edit / Redefine"})
            << c.what;
        EXPECT_EQ(changed->count() - changes, c.changes ? 1 : 0) << c.what;
        EXPECT_EQ(command->isPlacingRing(), c.edits) << c.what;
        // Editing takes the pin out; the ring stays to be moved.
        EXPECT_EQ(scene()->getObject3D("screw_0") == nullptr, c.edits || c.redefines) << c.what;
        // Ring and holer go only with Redefine. After Edit they must still be there, although the
        // pin is gone.
        for (const char* part : {"holer_0", "custom_ring_0"})
            EXPECT_EQ(scene()->getObject3D(part) == nullptr, c.redefines) << c.what << " " << part;
        EXPECT_EQ(scene()->getObject3D("upperArch"), c.changes ? original : working) << c.what;
        EXPECT_EQ(command->isPicking(), c.redefines) << c.what;
        if (c.edits) {
            EXPECT_TRUE(ui->pbConfirmManualPosition->isEnabled() && !ui->pbPickTADS1->isEnabled() &&
                        !ui->wizardframe->isEnabled())
                << c.what;
            // Confirming ends the edit, which puts the pin back and leaves a free page for the
            // next row.
            ui->pbConfirmManualPosition->click();
            settle();
            EXPECT_NE(scene()->getObject3D("screw_0"), nullptr) << "the pin is back";
        } else if (c.redefines) {
            EXPECT_TRUE(pageLocked()) << c.what;
            ui->pbAbortIdentification->click();
            settle();
        } else {
            // The page stays as it was: no picking, the pick buttons and the step bar usable.
            EXPECT_FALSE(scene()->isPickPointMode() || scene()->isPickObjectMode()) << c.what;
            EXPECT_EQ(ui->swCentralTool->currentWidget(), ui->Page1) << c.what;
            EXPECT_TRUE(ui->pbPickTADS1->isEnabled() && ui->wizardframe->isEnabled()) << c.what;
        }
    }
}

TEST_F(TadsTest, ResetAsksOnlyWithAnAnteriorTadAndKeepsThePsmMarker) {
    // Positions 0 and 1 are the anterior ones. With only 2 and 3 placed, the reset asks nothing,
    // removes nothing and shows a message instead, while an accepted reset also takes the
    // posterior and optional TADs.
    const struct {
        const char* what;
        std::set<int> screws;
        QList<bool> answers;
        bool asks, removes;
    } cases[] = {
        {"posterior TADs only", {2, 3}, {}, false, false},
        {"refused", {0, 2}, {false}, true, false},
        {"accepted", {1, 2, 5}, {true}, true, true},
    };
    start();
    for (const auto& c : cases) {
        scene()->clearAll();
        addElement("upperArch");
        addScrews(c.screws);
        for (int i : c.screws) {
            addElement(QStringLiteral("holer_%1").arg(i));
            scene()->addAxis3D(point(0, 0, 0), point(0, 1, 0), 5, QColor(Qt::red), 1,
                               QStringLiteral("tad_axis_%1").arg(i));
        }
        // The fastener goes with the TADs when the reset is accepted. The PSM marker has to stay
        // in every row.
        addElement("fastener_0");
        scene()->addMarker3D(point(0, 0, 0), 1.5f, QColor(Qt::gray), "PSM", QString(), QString(), 1.0f);
        command->runCommand();
        asked.clear();
        answers = c.answers;
        const int changes = changed->count();
        ui->pbResetToOriginal->click();
        settle();
        EXPECT_EQ(!asked.isEmpty(), c.asks) << c.what;
        if (!c.asks) EXPECT_EQ(sceneMessage(), "No TADs are defined!") << c.what;
        for (int i : c.screws) {
            // Comparing "is gone" with the expected flag checks both directions: removed when
            // accepted, still present when refused or not asked.
            EXPECT_EQ(scene()->getObject3D(QStringLiteral("screw_%1").arg(i)) == nullptr, c.removes)
                << c.what;
            EXPECT_EQ(scene()->getObject3D(QStringLiteral("holer_%1").arg(i)) == nullptr, c.removes)
                << c.what;
            EXPECT_EQ(scene()->getAxis3D(QStringLiteral("tad_axis_%1").arg(i)) == nullptr, c.removes)
                << c.what;
        }
        EXPECT_EQ(scene()->getObject3D("fastener_0") == nullptr, c.removes) << c.what;
        EXPECT_NE(scene()->getMarker3D("PSM"), nullptr) << c.what;
        EXPECT_EQ(changed->count() - changes, c.removes ? 1 : 0) << c.what;
        // With posterior TADs only, the step still counts as defined, although the reset said that
        // none are.
        EXPECT_EQ(command->isDefined(), !c.removes) << c.what;
        if (c.removes) EXPECT_EQ(ui->pbPickTADS2->text(), "Identify") << c.what;
    }
}

TEST_F(TadsTest, CompletedWithAnAnteriorTadAndInFourArmSchemesBothPosteriorOnes) {
    // Scheme 2 needs one anterior TAD, 0 or 1. Schemes 6 and 29 need positions 2 and 3 as well, so
    // 1 and 2 are not enough for scheme 6, but 1, 2 and 3 are.
    const struct {
        int scheme;
        std::set<int> screws;
        bool completed;
    } cases[] = {
        {2, {}, false},  {2, {2, 3}, false}, {2, {0}, true},       {2, {1}, true},
        {6, {0}, false}, {6, {1, 2}, false}, {6, {1, 2, 3}, true}, {29, {0, 2, 3}, true},
    };
    start();
    for (const auto& c : cases) {
        for (int i = 0; i < CmdTADS::kPositions; ++i)
            scene()->removeObject3DNamed(QStringLiteral("screw_%1").arg(i), false);
        addScrews(c.screws);
        wizard->setScheme(c.scheme);
        EXPECT_EQ(command->hasRequiredTads(), c.completed) << c.scheme << " " << c.screws.size();
        // Completed once the arch is prepared with them as well, or once a later step built on the arch
        // of a project never prepared.
        EXPECT_FALSE(command->isCompleted());
        // Each element is added alone and removed again, so each is shown to be enough by itself,
        // and none of them helps when a required TAD is missing.
        for (const char* prepared : {"upperArch_orig", "upper_undercut", "upper_refined"}) {
            scene()->addObject3D(octahedron(point(0, 0, 0), 1), prepared, false, true);
            EXPECT_EQ(command->isCompleted(), c.completed) << c.scheme << " " << c.screws.size() << prepared;
            scene()->removeObject3DNamed(prepared, false);
        }
    }
}

TEST_F(TadsTest, APickOnAScanBodyPlacesTheTadAtItsPose) {
    const std::vector<PlacedTad> tads = addTadArch(TadBody::ScanBody, "upperArch");
    start();
    const QString before = window->windowTitle();
    ui->pbPickTADS1->click();
    settle();
    pick(tads[0].pick, "upperArch");
    // Picking ends as soon as the point is taken, before the identification has finished.
    EXPECT_FALSE(command->isPicking());
    EXPECT_FALSE(scene()->isPickPointMode());
    ASSERT_TRUE(identificationEnded());
    expectScrewAt(0, tads[0].pose);
    EXPECT_EQ(scene()->getMarker3D("PSM"), nullptr) << "the standard body was kept";
    EXPECT_EQ(added->count(), 1);
    EXPECT_TRUE(window->windowTitle().endsWith("*")) << before.toStdString();
    EXPECT_EQ(ui->pbPickTADS1->text(), "Redefine");
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTadsLocator);
    EXPECT_TRUE(pageFree());
}

TEST_F(TadsTest, APickOnTheAdditionalModelIdentifiesThereAndAMissedFitPlacesNothing) {
    // The same point is picked in both rows and only the object name differs, so the second row
    // shows that the fit runs on the picked object: the TAD on the additional model must not be
    // found from the plain arch.
    const struct {
        const char* what;
        const char* on;
        bool placed;
    } cases[] = {
        {"on the additional reference model", "upperArch_T_add", true},
        {"on an arch without a TAD there", "upperArch", false},
    };
    addElement("upperArch");  // no scan body: no fit
    const std::vector<PlacedTad> tads = addTadArch(TadBody::ScanBodyPsm, "upperArch_T_add");
    // A TAD exists and the marker says PSM: only the PSM template is tried.
    addScrews({5});
    scene()->addMarker3D(point(0, 0, 0), 1.5f, QColor(Qt::gray), "PSM", QString(), QString(), 1.0f);
    start();
    for (const auto& c : cases) {
        // Without this the screw placed by the first row would make the button ask about
        // redefining, and the later check for a missing screw could not hold.
        scene()->removeObject3DNamed("screw_1", false);
        command->runCommand();
        ui->pbPickTADS2->click();
        settle();
        const int adds = added->count();
        pick(tads[1].pick, c.on);
        ASSERT_TRUE(identificationEnded()) << c.what;
        // The signal comes after a missed fit too, so its count alone does not tell that a TAD was
        // placed.
        EXPECT_EQ(added->count(), adds + 1) << c.what;
        EXPECT_TRUE(pageFree()) << c.what;
        if (!c.placed) {
            EXPECT_EQ(scene()->getObject3D("screw_1"), nullptr) << c.what;
            EXPECT_EQ(sceneMessage(), kNotIdentified) << c.what;
            // The pose and marker checks below apply only to a placed TAD.
            continue;
        }
        expectScrewAt(1, tads[1].pose);
        Marker3D* psm = scene()->getMarker3D("PSM");
        ASSERT_NE(psm, nullptr) << "renewed from the kept PSM fit";
        // The marker only records which body was fitted, so it must be hidden from view and yet
        // persistent.
        EXPECT_FALSE(psm->isVisible());
        EXPECT_TRUE(psm->isPersistent());
    }
}

}  // namespace
