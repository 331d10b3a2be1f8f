// The TADs step's additional reference model on the real main window, driven as the user drives it: the
// page's buttons clicked, the file dialog answered and the scene's pointPickedOnObject emitted. Flat pads
// built in code and the synthetic upper arch (synthetic, not clinical; its union cached in the build folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsItem>
#include <QPushButton>
#include <QStackedWidget>
#include <cmath>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "builders/workers/additionalreference.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "log_capture.h"
#include "manual_selection_fixture.h"
#include "pick_exit.h"
#include "scene_test_support.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
// Fallback for builds that define no cache path: a relative name, handed to synthetic::archModel
// in the last test.
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// The scheme decides whether an import is checked against the arch. With scheme 2 the same 0.76 mm
// offset brings up the question; with scheme 3 it passes without question or message.
constexpr int kScanBodyScheme = 2;
constexpr int kTadHeadScheme = 3;
// Five minutes, the upper limit for one background job. Only the last test runs the real
// registration on full arches; the pads need far less.
constexpr int kJobLimitMs = 300000;
const QString kModel = QStringLiteral("upperArch_T_add");
const QString kAcceptable = QStringLiteral(
    "The initial alignment seem acceptable.\nSelect the align with 3 points tool to change it");

// The outcome the registration job reports in the tests that hand in their own.
float reportedDistance = 0.0f;
// Read by reportedRegistration when the job runs, so a test must set both values before it clicks
// the button that starts the job.
bool reportedImproved = true;
// Fills in the two result fields and hands the same record back without touching any vertex.
// Whatever movement a test then sees comes from the three-point fit alone.
WorkerAdditionalRefAlign* reportedRegistration(WorkerAdditionalRefAlign* record) {
    record->improved = reportedImproved;
    record->distance = reportedDistance;
    return record;
}

// A grid pad lifted to height y. Two such pads over the same area are parallel, so the difference
// of their heights is their distance. The raw pointer has to be passed on, to add() or to
// written(), which frees it.
Mesh* shiftedPad(float x0, float z0, int nx, int nz, float y) {
    Mesh* m = gridPad(x0, z0, nx, nz, 1.0f);
    for (point& v : m->vertices)
        v[1] += y;
    return m;
}

// Fixture around one CmdTADS on the main window. A test fills the scene, calls start(), then
// clicks and picks through the helpers, which settle the event loop before anything is checked.
// After changing the scene later on, a test calls runCommand() again so that the page follows the
// new models.
class TadsReferenceTest : public AnsweredStepTest {
protected:
    // The base class goes first because ui and wizard are borrowed from its window.
    void SetUp() override {
        AnsweredStepTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
    }
    // A test that failed halfway may leave a job running, so it is waited for before the step is
    // ended. The command is null when a test never reached start().
    void TearDown() override {
        if (command) jobEnded();
        endStep(command);
        AnsweredStepTest::TearDown();
    }
    // The scheme is set before the wizard moves to the step, and the command is created only once
    // the page change has settled. Models added before this call are found by the command's first
    // run.
    void start(int scheme = kScanBodyScheme) {
        wizard->setScheme(scheme);
        wizard->goToStep(1);
        settle();
        startCommand(command, createTads(window.get()));
    }
    Object3D* add(const QString& name, Mesh* mesh) { return scene()->addObject3D(mesh, name, false, false); }
    // Emits the scene's signal directly, with no mouse event and no hit test. The name alone says
    // which element was hit, so p need not lie on it.
    void pick(const point& p, const QString& on) {
        emit scene()->pointPickedOnObject(p, 0, on);
        settle();
    }
    // False means the time limit ran out. With no job running the condition holds at once, so this
    // also serves clicks that were refused before a job began. The settle afterwards lets the
    // results reach the page.
    bool jobEnded() {
        const bool ended = waitUntil([&] { return !command->isReferenceJobRunning(); }, kJobLimitMs);
        settle();
        return ended;
    }
    // Looks at the first message item in the scene only. A hidden message counts as none, since
    // its old text may still be stored in it.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    // Takes the mesh over and deletes it after saving. A failed save marks the test as failed but
    // still returns the path, so the import after it will fail as well.
    QString written(const QString& name, Mesh* mesh) {
        std::unique_ptr<Mesh> owned(mesh);
        const QString path = file(name);
        EXPECT_TRUE(owned->saveString(path.toStdString()));
        return path;
    }
    // The import through its button with the dialog answered; "" cancels.
    void importFile(const QString& path, bool dialogOpens = true) {
        // An answer is queued only if a dialog is expected; one left unused would still be waiting
        // for the next import.
        if (dialogOpens) dialogs.queue(path);
        ui->pbImportUpperRefAdditional->click();
        // A fatal assertion in a helper returns from the helper only. The calling test runs on,
        // which is why the tests check the model themselves before using it.
        ASSERT_TRUE(jobEnded());
    }
    // The button is checkable, so the same click that enters the mode leaves it the next time.
    // Tests that need the mode assert isChecked() afterwards.
    void enterMode() {
        ui->pbAlignRefModel->click();
        settle();
    }
    // True only when all three signs hold together: wizard frame disabled, navigation hidden,
    // reference frame disabled.
    bool locked() {
        return !ui->wizardframe->isEnabled() && ui->frameNavigation->isHidden() && !ui->frTadRef->isEnabled();
    }
    // The box is requested again on each call, because the step moves the vertices between calls.
    point boxCentre(Object3D* o) {
        o->mesh->need_bounding_box(true);
        return o->mesh->bounding_box.center();
    }
    QStringList boxTexts() {
        QStringList texts;
        for (const SeenBox& b : boxes.seen)
            texts << b.text;
        return texts;
    }
    // Pairs on two pads of 10 mm set beside each other (15 mm apart): arch points, then model points.
    void pickPairs(int archPoints, int modelPoints) {
        // The spots do not lie on one line, so three pairs fix a rotation as well as a shift. Both
        // counts must stay within 0 to 3, the length of this array.
        const point spots[] = {{1, 0, 1}, {5, 0, 2}, {2, 0, 6}};
        for (int i = 0; i < archPoints; ++i)
            pick(spots[i], "upperArch");
        // Works only after the mode has been entered. The model then stands 15 mm along x: half of
        // each 10 mm pad plus a 5 mm gap. Spot (1, 0, 1) on the arch thus matches (16, 0, 1) on
        // the model.
        for (int i = 0; i < modelPoints; ++i)
            pick(spots[i] + point(15, 0, 0), kModel);
    }

    // Both belong to the window and are null until SetUp has run.
    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    FileDialogAnswerer dialogs;
    std::unique_ptr<CmdTADS> command;
};

// Each case imports a pad parallel to the arch pad, so its offset is the distance the step should
// measure. The limit is inclusive here: 0.75 is acceptable and 0.76 asks. A negative offset marks
// the case that has no arch in the scene.
TEST_F(TadsReferenceTest, TheImportedModelsFirstAlignmentIsCheckedInScanBodySchemes) {
    const struct {
        const char* what;
        int scheme;
        float offset;
        bool asks;
        const char* message;
        bool prepared = false;  // the working arch altered, its unprepared copy kept
    } cases[] = {
        {"exactly 0.75: acceptable", kScanBodyScheme, 0.75f, false,
         "The initial alignment seem acceptable.\nSelect the align with 3 points tool to change it"},
        {"0.76: the question", kScanBodyScheme, 0.76f, true, ""},
        {"TAD heads: neither", kTadHeadScheme, 0.76f, false, ""},
        {"no arch to measure against", kScanBodyScheme, -1.0f, false, "The alignment could not be measured."},
        {"measured against the unprepared copy", kScanBodyScheme, 0.5f, false,
         "The initial alignment seem acceptable.\nSelect the align with 3 points tool to change it", true},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->clearAll();
        scene()->hideMessage();
        // In the prepared case the working arch lies at 5 mm and its copy at 0, with the import at
        // 0.5. Measured against the copy that gives 0.5, acceptable; against the working arch it
        // would be 4.5 and would raise the question.
        if (c.offset >= 0) add("upperArch", shiftedPad(-10, -10, 20, 20, c.prepared ? 5.0f : 0.0f));
        if (c.prepared) add("upperArch_orig", gridPad(-10, -10, 20, 20, 1.0f));
        wizard->setScheme(c.scheme);
        // The scene and the scheme have changed since the last case, so the command runs again
        // before the import.
        command->runCommand();
        asked.clear();
        // The counter runs on through all cases, so only the difference made by this import is
        // compared.
        const int adds = added->count();
        importFile(
            written(QStringLiteral("pad%1.ply").arg(c.scheme), shiftedPad(-10, -10, 20, 20, c.offset)));
        Object3D* model = scene()->getObject3D(kModel);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getColor().rgb(), QColor(190, 190, 190).rgb());
        EXPECT_EQ(added->count(), adds + 1);
        EXPECT_TRUE(ui->pbRemoveUpperRefAdditional->isEnabled() && ui->pbEditRefAdditional->isEnabled() &&
                    ui->pbAlignRefModel->isEnabled());
        EXPECT_EQ(asked.size(), c.asks ? 1 : 0);
        if (c.asks)
            EXPECT_TRUE(asked.value(0).startsWith("Alignment problem | ")) << asked.value(0).toStdString();
        EXPECT_EQ(sceneMessage(), QString::fromUtf8(c.message));
        // Even in the case that asks, no choice to align was given, so the model stays and the
        // mode is not entered.
        EXPECT_FALSE(ui->pbAlignRefModel->isChecked()) << "kept as imported";
    }
}

TEST_F(TadsReferenceTest, TheModelInPlaceStaysUntilANewMeshHasBeenRead) {
    add("upperArch", gridPad(-10, -10, 20, 20, 1.0f));
    add(kModel, gridPad(-10, -10, 20, 20, 1.0f));  // 441 vertices
    // 20 by 20 cells have 21 x 21 = 441 corners. The replacement pad of 10 by 10 cells has 11 x 11
    // = 121, so the vertex count alone tells the two models apart.
    const std::size_t oldVertices = 441;
    start(kTadHeadScheme);
    ASSERT_TRUE(ui->pbRemoveUpperRefAdditional->isEnabled());
    const QString garbage = file("garbage.stl");
    touch(garbage);
    const struct {
        const char* what;
        QList<bool> answers;
        QString path;
        bool replaced;
        const char* warning;
        bool dialogOpens;
    } cases[] = {
        {"redefinition refused", {false}, QString(), false, "", false},
        {"dialog cancelled", {true}, QString(), false, "", true},
        {"file unreadable", {true}, garbage, false, "The model file could not be read.", true},
        {"file read", {true}, written("next.ply", shiftedPad(-10, -10, 10, 10, 0.0f)), true, "", true},
    };
    // The order of the cases matters: the one that replaces the model comes last, because the
    // others expect the 441 vertices still in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        boxes.seen.clear();
        answers = c.answers;
        const int changes = changed->count();
        const QString title = window->windowTitle();
        importFile(c.path, c.dialogOpens);
        EXPECT_EQ(asked.value(0).section(" | ", 0, 0), "Redefine element?");
        Object3D* now = scene()->getObject3D(kModel);
        ASSERT_NE(now, nullptr);
        // By its mesh: a new element may take the freed one's address.
        EXPECT_EQ(now->mesh->vertices.size() != oldVertices, c.replaced);
        EXPECT_EQ(changed->count() - changes, c.replaced ? 1 : 0);
        // An import that replaces nothing must leave the window title alone, just as it must not
        // raise the change count.
        if (!c.replaced) EXPECT_EQ(window->windowTitle(), title);
        // The warning has to appear exactly when the case names one. contains() compares whole
        // texts, so a box with a longer message would not match.
        EXPECT_EQ(boxTexts().contains(QString::fromUtf8(c.warning)), *c.warning != 0)
            << boxTexts().join("; ").toStdString();
        EXPECT_TRUE(ui->pbRemoveUpperRefAdditional->isEnabled() && ui->pbEditRefAdditional->isEnabled() &&
                    ui->pbAlignRefModel->isEnabled());
        // Whatever the outcome, the user ends on the TADs page, with the buttons for the model
        // still usable.
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTadsLocator);
    }
}

// The kind passed to the editor shows only in the log line, so the test reads it there: 5 for the
// upper model, 6 for the lower one.
TEST_F(TadsReferenceTest, EditingOpensTheModelEditorWithTheModelsKind) {
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"upperArch_T_add", "kind 5"}, {"lowerArch_T_add", "kind 6"}};
    start();
    for (const auto& c : cases) {
        scene()->clearAll();
        add(c.name, octahedron(point(0, 0, 0), 2));
        command->runCommand();
        // Enabled by hand because click() does nothing on a disabled button, and the test is about
        // what the click opens.
        ui->pbEditRefAdditional->setEnabled(true);
        logcapture::startCapture();
        ui->pbEditRefAdditional->click();
        settle();
        EXPECT_TRUE(logcapture::loggedLineWith({"model editor on", c.name, c.kind})) << c.name;
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageEditor) << c.name;
        // Cancelling the editor has to lead back to the TADs page, which the next case also starts
        // from.
        ui->pbCancelEditorChanges->click();
        settle();
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), CmdTADS::kPageIndex) << c.name;
    }
}

TEST_F(TadsReferenceTest, RemovingAsksThenDiscardsTheModelAndTheTads) {
    add("upperArch", gridPad(-10, -10, 20, 20, 1.0f));
    add(kModel, gridPad(-10, -10, 20, 20, 1.0f));
    add("screw_0", octahedron(point(0, 0, 0), 1));
    start();
    // One answer for each click: the first refuses and must leave everything in place, the second
    // agrees.
    answers = {false, true};
    ui->pbRemoveUpperRefAdditional->click();
    settle();
    EXPECT_NE(scene()->getObject3D(kModel), nullptr) << "refused";
    ui->pbRemoveUpperRefAdditional->click();
    settle();
    // Entry 1 is the second question; entry 0 belongs to the refused click.
    EXPECT_EQ(asked.value(1),
              "Delete Model? | Are you sure to delete the additional model?\nAll elements build "
              "later using this element will be deleted.");
    EXPECT_EQ(scene()->getObject3D(kModel), nullptr);
    // The TAD was built with the model in place, so it goes too, and its button offers to identify
    // it anew.
    EXPECT_EQ(scene()->getObject3D("screw_0"), nullptr);
    EXPECT_EQ(ui->pbPickTADS1->text(), "Identify");
    EXPECT_FALSE(ui->pbRemoveUpperRefAdditional->isEnabled() || ui->pbEditRefAdditional->isEnabled() ||
                 ui->pbAlignRefModel->isEnabled());
    EXPECT_EQ(command->currentAlignmentError(), kNotMeasured);
}

TEST_F(TadsReferenceTest, EnteringSetsTheModelBesideTheArchAndLeavingPutsItBack) {
    Object3D* arch = add("upperArch", gridPad(-20, -10, 40, 20, 1.0f));  // 40 wide
    Object3D* model = add(kModel, shiftedPad(100, 50, 30, 10, 3.0f));    // 30 wide
    // A copy, because entering the mode moves the model's mesh in place.
    const std::vector<point> before = model->mesh->vertices;
    add("screw_1", octahedron(point(0, 0, 0), 1));
    start();
    enterMode();
    EXPECT_EQ(asked, QStringList{"Models Aligment | The two reference models are already aligned with a good "
                                 "match.\nAre you sure you want to redefine this aligment?"})
        << "-1 counts as a good alignment";
    ASSERT_TRUE(ui->pbAlignRefModel->isChecked());
    EXPECT_EQ(command->currentAlignmentError(), CmdTADS::kAligning);
    // Along x the centres end up half of each width plus 5 mm apart: 20 + 15 + 5 = 40. The model's
    // centre started at (115, 3, 55), so the zeros in y and z show that it was also brought level
    // with the arch.
    const point gap = boxCentre(model) - boxCentre(arch);
    EXPECT_NEAR(gap[0], 40.0f, 1e-4f);
    EXPECT_NEAR(gap[1], 0.0f, 1e-4f);
    EXPECT_NEAR(gap[2], 0.0f, 1e-4f);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(scene()->isPickPointMode() && scene()->isPickObjectMode());
    EXPECT_EQ(scene()->getObject3D("screw_1"), nullptr) << "the TADs go with the model's move";
    EXPECT_FALSE(ui->pbImportUpperRefAdditional->isEnabled() || ui->pbRemoveUpperRefAdditional->isEnabled());
    EXPECT_EQ(sceneMessage(), "Select three matching points\non both the arch models");

    ui->pbAlignRefModel->click();
    settle();
    EXPECT_FALSE(ui->pbAlignRefModel->isChecked());
    ASSERT_EQ(model->mesh->vertices.size(), before.size());
    // Compared vertex by vertex: equal box centres alone would not reveal a model put back turned.
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_LT(meshkernel::dist(model->mesh->vertices[i], before[i]), 1e-4f) << i;
    EXPECT_FALSE(locked());
    EXPECT_FALSE(scene()->isPickPointMode());
    EXPECT_TRUE(ui->pbImportUpperRefAdditional->isEnabled() && ui->pbRemoveUpperRefAdditional->isEnabled());
}

// The way out of the alignment asks before its picked pairs go, as the button does; refused, the mode and
// its way out stay.
TEST_F(TadsReferenceTest, EscapeOrCancelEndsTheAlignmentModeAskingFirstForItsPairs) {
    add("upperArch", gridPad(0, 0, 10, 10, 1.0f));
    Object3D* model = add(kModel, gridPad(0, 0, 10, 10, 1.0f));
    start();
    // Key events reach only the active window, and one of the two ways out is the Escape key.
    ASSERT_TRUE(activateWindow(window.get()));
    // Both ways run on the same scene, so the second pass also shows that the first left nothing
    // behind.
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        enterMode();
        ASSERT_TRUE(ui->pbAlignRefModel->isChecked());
        ASSERT_TRUE(locked());
        ASSERT_TRUE(pickCancelShown(window.get()));
        pickPairs(1, 1);
        asked.clear();
        // A single refusal: the first attempt to leave is turned down, and the second one below
        // goes through.
        answers = {false};
        takePickExit(window.get(), way, ui->pbUndoLastPoint);
        EXPECT_EQ(asked, QStringList{"Models Aligment | Are you sure you want to delete this aligment?"});
        EXPECT_TRUE(ui->pbAlignRefModel->isChecked());
        EXPECT_TRUE(locked());
        EXPECT_TRUE(pickCancelShown(window.get())) << "refused: the way out stays";
        // One pick on the arch and one on the model, both kept by the refusal.
        EXPECT_EQ(scene()->getMarkers3DContaining("RefPt_").size(), 2);

        takePickExit(window.get(), way, ui->pbUndoLastPoint);
        EXPECT_FALSE(ui->pbAlignRefModel->isChecked());
        EXPECT_FALSE(locked());
        EXPECT_TRUE(ui->frameNavigation->isVisible());
        EXPECT_FALSE(pickCancelShown(window.get()));
        EXPECT_FALSE(scene()->isPickPointMode() || scene()->isPickObjectMode());
        EXPECT_TRUE(scene()->getMarkers3DContaining("RefPt_").isEmpty());
        // The pad covers 0 to 10 in x and z, so its centre is (5, 0, 5); a model left beside the
        // arch would have it at (20, 0, 5).
        EXPECT_LT(meshkernel::dist(boxCentre(model), point(5, 0, 5)), 1e-4f) << "put back";
    }
}

TEST_F(TadsReferenceTest, LeavingTheStepEndsTheAlignmentMode) {
    add("upperArch", gridPad(0, 0, 10, 10, 1.0f));
    Object3D* model = add(kModel, gridPad(0, 0, 10, 10, 1.0f));
    start();
    enterMode();
    // Two arch points but one model point, so the clean-up also has to take away a marker that has
    // no partner.
    pickPairs(2, 1);
    ASSERT_TRUE(locked());
    command->leaveCommand();
    settle();
    EXPECT_FALSE(ui->pbAlignRefModel->isChecked());
    EXPECT_FALSE(locked());
    EXPECT_FALSE(scene()->isPickPointMode() || scene()->isPickObjectMode());
    EXPECT_TRUE(scene()->getMarkers3DContaining("RefPt_").isEmpty());
    EXPECT_LT(meshkernel::dist(boxCentre(model), point(5, 0, 5)), 1e-4f) << "put back";
}

TEST_F(TadsReferenceTest, EnteringWithoutTheArchOrTheModelUnchecksTheButton) {
    const struct {
        const char* what;
        bool arch, model;
    } cases[] = {{"no arch", false, true}, {"no model", true, false}};
    start();
    for (const auto& c : cases) {
        scene()->clearAll();
        if (c.arch) add("upperArch", gridPad(-10, -10, 20, 20, 1.0f));
        if (c.model) add(kModel, gridPad(-10, -10, 20, 20, 1.0f));
        command->runCommand();
        // Enabled by hand, since a disabled button would ignore the click and the step's own check
        // for both models would not be reached.
        ui->pbAlignRefModel->setEnabled(true);
        enterMode();
        // The click itself checks the button, so the step has to uncheck it again when it turns
        // the mode down.
        EXPECT_FALSE(ui->pbAlignRefModel->isChecked()) << c.what;
        EXPECT_EQ(sceneMessage(), "The alignment needs the upper arch and the additional reference model.")
            << c.what;
        EXPECT_FALSE(locked()) << c.what;
    }
}

TEST_F(TadsReferenceTest, PicksMakePairsAndUndoTakesTheLastBack) {
    add("upperArch", gridPad(0, 0, 10, 10, 1.0f));
    add(kModel, gridPad(0, 0, 10, 10, 1.0f));
    add("tooth_11", octahedron(point(0, 0, 0), 1));
    start();
    enterMode();
    ASSERT_TRUE(ui->pbAlignRefModel->isChecked());
    // Sorted, so that the comparison does not depend on the order in which the scene lists its
    // markers.
    const auto markers = [&] {
        QStringList names;
        for (Marker3D* m : scene()->getMarkers3DContaining("RefPt_"))
            names << m->name;
        names.sort();
        return names;
    };

    // Three arch points, two model points: pairs 0 and 1 only.
    pickPairs(3, 2);
    // The f markers count the arch picks and the m markers the model picks, each from 0. An axis
    // joins two markers of the same number, so three and two picks give two axes.
    EXPECT_EQ(markers(), (QStringList{"RefPt_f0", "RefPt_f1", "RefPt_f2", "RefPt_m0", "RefPt_m1"}));
    EXPECT_NE(scene()->getAxis3D("from_to_0"), nullptr);
    EXPECT_NE(scene()->getAxis3D("from_to_1"), nullptr);
    EXPECT_EQ(scene()->getAxis3D("from_to_2"), nullptr);
    EXPECT_FALSE(ui->pbAlignFineRefModel->isEnabled());
    EXPECT_TRUE(ui->pbUndoLastPoint->isEnabled() && ui->pbResetPairPoints->isEnabled());
    Marker3D* first = scene()->getMarker3D("RefPt_f0");
    // The label shown to the user counts from 1, while the marker's name counts from 0.
    EXPECT_EQ(first->labelText, "1");

    // A fourth arch point and a point on another element add nothing.
    pick(point(7, 0, 7), "upperArch");
    pick(point(0, 0, 0), "tooth_11");
    EXPECT_EQ(markers().size(), 5);
    // The third spot, (2, 0, 6), shifted by 15. It completes the last pair, and only with three
    // pairs can the fine alignment be started.
    pick(point(17, 0, 6), kModel);
    EXPECT_NE(scene()->getAxis3D("from_to_2"), nullptr);
    EXPECT_TRUE(ui->pbAlignFineRefModel->isEnabled());

    // Reset takes all six markers and three axes at once, and the buttons that need picks go with
    // them.
    ui->pbResetPairPoints->click();
    settle();
    EXPECT_TRUE(markers().isEmpty());
    EXPECT_TRUE(scene()->getAxes3DContaining("from_to_").isEmpty());
    EXPECT_FALSE(ui->pbUndoLastPoint->isEnabled() || ui->pbResetPairPoints->isEnabled() ||
                 ui->pbAlignFineRefModel->isEnabled());

    // Arch, arch, model: undo takes model point 0, then arch point 1.
    pick(point(1, 0, 1), "upperArch");
    pick(point(5, 0, 2), "upperArch");
    pick(point(16, 0, 1), kModel);
    ui->pbUndoLastPoint->click();
    settle();
    // Undo follows the order of picking, not the pairs: the last pick was on the model, so its
    // marker and the axis of pair 0 go first.
    EXPECT_EQ(markers(), (QStringList{"RefPt_f0", "RefPt_f1"}));
    EXPECT_EQ(scene()->getAxis3D("from_to_0"), nullptr);
    ui->pbUndoLastPoint->click();
    settle();
    EXPECT_EQ(markers(), QStringList{"RefPt_f0"});
    EXPECT_TRUE(ui->pbUndoLastPoint->isEnabled());

    // Leaving with picks asks; refused, the mode stays.
    answers = {false};
    // Clicking a checked button unchecks it, so after the refusal the step has to check it again.
    ui->pbAlignRefModel->click();
    settle();
    EXPECT_EQ(asked.last(), "Models Aligment | Are you sure you want to delete this aligment?");
    EXPECT_TRUE(ui->pbAlignRefModel->isChecked());
    EXPECT_TRUE(locked());
}

// The limit is strict here: 0.74 completes and 0.75 asks, whereas the check after an import
// accepts 0.75. A job that reports no improvement asks at any distance, even at 0.3. Choice 2
// keeps the model and choice 3 discards it; after a kept result without improvement the mode stays
// on.
TEST_F(TadsReferenceTest, ARegistrationBelowThreeQuartersOfAMillimetreCompletesTheAlignment) {
    const struct {
        const char* what;
        bool improved;
        float distance;
        int choice;  // of the "Non-ideal alignment" question
        bool completes, modelKept, modeOn;
    } cases[] = {
        {"0.74", true, 0.74f, 0, true, true, false},
        {"0.75: asks, kept", true, 0.75f, 2, false, true, false},
        {"no gain: asks, the mode stays", false, 0.3f, 2, false, true, true},
        {"no gain, discarded: the page is free again", false, 0.3f, 3, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->clearAll();
        add("upperArch", gridPad(0, 0, 10, 10, 1.0f));
        add(kModel, gridPad(0, 0, 10, 10, 1.0f));
        // The command is created in the first pass and kept; later passes only run it again on the
        // refilled scene.
        if (!command) start();
        command->runCommand();
        // Has to be in place before the fine alignment is clicked, or the real registration would
        // run and report its own distance.
        command->setRegistrationJob(reportedRegistration);
        reportedImproved = c.improved;
        reportedDistance = c.distance;
        enterMode();
        ASSERT_TRUE(ui->pbAlignRefModel->isChecked());
        pickPairs(3, 3);
        ASSERT_TRUE(ui->pbAlignFineRefModel->isEnabled());
        asked.clear();
        choices = {c.choice};
        ui->pbAlignFineRefModel->click();
        ASSERT_TRUE(jobEnded());
        // The three-point fit has carried the model back onto the arch.
        if (c.modelKept) {
            Object3D* model = scene()->getObject3D(kModel);
            ASSERT_NE(model, nullptr);
            // The reported job moves nothing, so the way from (20, 0, 5) back to (5, 0, 5) is the
            // work of the three-point fit.
            EXPECT_LT(meshkernel::dist(boxCentre(model), point(5, 0, 5)), 1e-3f);
        } else {
            EXPECT_EQ(scene()->getObject3D(kModel), nullptr);
        }
        EXPECT_TRUE(scene()->getMarkers3DContaining("RefPt_").isEmpty());
        // Completing goes together with the message and with the absence of any question; each is
        // checked in both directions.
        EXPECT_EQ(sceneMessage() == "Alignment completed!", c.completes);
        EXPECT_EQ(asked.isEmpty(), c.completes);
        if (!c.completes) EXPECT_TRUE(asked.value(0).startsWith("Non-ideal alignment | "));
        EXPECT_EQ(ui->pbAlignRefModel->isChecked(), c.modeOn);
        EXPECT_EQ(locked(), c.modeOn);
        EXPECT_EQ(command->currentAlignmentError(), kNotMeasured);
        // Leaves the mode where the case keeps it on, because enterMode() in the next pass would
        // otherwise switch it off.
        if (c.modeOn) {
            ui->pbAlignRefModel->click();
            settle();
        }
    }
}

TEST_F(TadsReferenceTest, AModelImportedAlignedAndRegisteredLiesOnTheSyntheticArch) {
    synthetic::ArchParams params;
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    ASSERT_NE(arch, nullptr);
    // The second scan: the arch turned by 8 degrees about y and moved by 2 mm.
    const double a = 8.0 * M_PI / 180.0;
    // Only the four entries of a rotation about y are written; the others rely on a new xform
    // being the identity.
    xform turn;
    turn(0, 0) = std::cos(a), turn(0, 2) = std::sin(a), turn(2, 0) = -std::sin(a), turn(2, 2) = std::cos(a);
    // Applied from right to left: the scan is turned about the origin first and moved afterwards.
    const xform motion = xform::trans(2.0, 1.0, -1.0) * turn;
    auto scan = new Mesh(*arch);
    for (point& v : scan->vertices)
        v = motion * v;
    const QString path = written("second_scan.ply", scan);
    // The arch is copied before it is released. From here on the unique_ptr is empty and the mesh
    // is reached through working.
    Object3D* working = add("upperArch", arch.release());
    start();

    // Set before the import, because the question comes up while importFile is still waiting.
    choices = {1};  // "Align"
    importFile(path);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Alignment problem | "));
    Object3D* model = scene()->getObject3D(kModel);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(ui->pbAlignRefModel->isChecked()) << "Align entered the mode";
    // Equal counts let one index stand for the same spot on both meshes, which the picks and the
    // final check depend on.
    ASSERT_EQ(model->mesh->vertices.size(), working->mesh->vertices.size());

    // Three well-spread vertices: the leftmost, the rightmost and the frontmost of the arch, each
    // picked on the arch and, a little off as a hand picks, where it now lies on the model.
    const std::vector<point>& v = working->mesh->vertices;
    // Indices are kept instead of points, since the partner of a vertex is looked up by its number
    // on the moved model.
    std::size_t left = 0, right = 0, front = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i][0] < v[left][0]) left = i;
        if (v[i][0] > v[right][0]) right = i;
        if (v[i][2] > v[front][2]) front = i;
    }
    // All arch points come first, then the model points in the same order, because pairs are
    // formed by number.
    for (std::size_t i : {left, right, front})
        pick(v[i], "upperArch");
    // The positions are read now, after the mode has set the model beside the arch. Each pick is
    // off by the same 0.36 mm (the root of 0.09 + 0.04), which the three-point fit cannot notice,
    // so the registration has to remove it.
    for (std::size_t i : {left, right, front})
        pick(model->mesh->vertices[i] + point(0.3f, 0.0f, -0.2f), kModel);
    ASSERT_TRUE(ui->pbAlignFineRefModel->isEnabled());
    // Drops the question from the import, so that an empty list below means the registration asked
    // nothing.
    asked.clear();
    ui->pbAlignFineRefModel->click();
    ASSERT_TRUE(jobEnded());

    EXPECT_TRUE(asked.isEmpty()) << asked.join("; ").toStdString();
    EXPECT_EQ(sceneMessage(), "Alignment completed!");
    EXPECT_FALSE(ui->pbAlignRefModel->isChecked());
    EXPECT_FALSE(locked());
    // Besides the three picked vertices, one from the middle of the list is checked, so a fit that
    // is good only near the picks does not pass. The bound of 0.05 mm is well below the 0.36 mm
    // error of the picks.
    for (std::size_t i : {left, right, front, v.size() / 2})
        EXPECT_LT(meshkernel::dist(model->mesh->vertices[i], v[i]), 0.05f) << i;
}

}  // namespace
