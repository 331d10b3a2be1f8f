// The Wexa editor step on the real main window, with synthetic data (synthetic_wexa.h; not clinical): the
// limit curves are arch loops picked point by point, the lower at y = 0 and the upper at y = 10, and the
// internal shapes are small boxes away from the side surface. The page stages, the curves opened, closed
// and switched, the surface built once, the template edit, the final model and the export.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <functional>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/distalizer/cmdwexaeditor.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/editors/scCurveOnMesh.h"
#include "Commands/editors/scWexaEditor.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "mainwindow_test_support.h"
#include "synthetic_wexa.h"

namespace {

using meshkernel::point;

// Two minutes in milliseconds, the longest wait for the job that makes the final model.
constexpr int kJobLimitMs = 120000;
// The side surface's name, on which the other names build.
const QString S = QStringLiteral("wexa_side");

// Packs the corners as six floats, lo first: (-2, 80, -2) and (2, 82, 2) become -2, 80, -2, 2, 82,
// 2. The mesh comes back as a raw pointer, which the callers pass straight to addObject3D without
// keeping it.
meshkernel::Mesh* box(const point& lo, const point& hi) {
    const float b[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    return meshkernel::MeshGenerator().box(b);
}

class WexaStepTest : public CommandStepTest<CmdWexaEditor> {
protected:
    void SetUp() override {
        CommandStepTest::SetUp();
        // Both internal shapes must be in the scene before the step starts. They lie near y = 80
        // and y = -80, far from the curves at 0 and 10.
        scene()->addObject3D(box(point(-2, 80, -2), point(2, 82, 2)), "upper_internal", false, false);
        scene()->addObject3D(box(point(-2, -82, -2), point(2, -80, 2)), "lower_internal", false, false);
        startStep(createWexaEditor);
    }
    Ui_MainWindow& ui() { return *window->getUi(); }
    // Picks the loop at height y point by point, ending half a step short of the start so that the curve
    // closes itself.
    void pickLoop(float y) {
        // The points go out through the scene's own pick signal, so the test needs no camera, view
        // or mouse position.
        const std::vector<point> loop = syntheticwexa::archLoop(25, 20, y, 24);
        for (const point& p : loop)
            emit scene()->pointPicked(p);
        emit scene()->pointPicked((loop.back() + loop.front()) * 0.5f);
        settle();
    }
    // Three button clicks are enough for two curves. The click on the lower button stores the
    // upper curve and opens the lower one; the last click, on the button of the open curve, closes
    // it. The surface exists afterwards and no editor is open.
    void drawBothCurves() {
        ui().pbDefineUpperBound->click();
        pickLoop(10);
        ui().pbDefineLowerBound->click();
        pickLoop(0);
        ui().pbDefineLowerBound->click();
    }
    Object3D* object(const QString& name) { return scene()->getObject3D(name); }
};

TEST_F(WexaStepTest, TheStagesFollowTheOpenEditor) {
    struct Row {
        const char* name;
        std::function<void()> act;
        int stage;
        // gbCurveTools, gbTemplateTools, gbExportUnloaded, pbEditTemplateSurface, pbDefineUpperBound
        std::vector<bool> enabled;
    };
    // The rows run on one command and each starts from the state the row before left, so they
    // cannot be moved or run alone. Stage 0 means that nothing is open, 1 that a curve is open and
    // 2 that the template is open.
    const Row rows[] = {
        {"opened", [] {}, 0, {false, false, true, false, true}},
        {"upper curve open", [&] { ui().pbDefineUpperBound->click(); }, 1, {true, false, false, false, true}},
        {"with points", [&] { pickLoop(10); }, 1, {true, false, false, false, true}},
        // The curve's own count decides the tools from here on.
        {"reset", [&] { ui().pbResetCurve->click(); }, 1, {false, false, false, false, true}},
        {"picked again", [&] { pickLoop(10); }, 1, {true, false, false, false, true}},
        {"switched to the lower",
         [&] { ui().pbDefineLowerBound->click(); },
         1,
         {true, false, false, false, true}},
        {"lower drawn and closed",
         [&] {
             // After this row both limits are closed, so the surface has been built and the
             // template button is enabled for the first time.
             pickLoop(0);
             ui().pbDefineLowerBound->click();
         },
         0,
         {false, false, true, true, true}},
        {"template open", [&] { ui().pbEditTemplateSurface->click(); }, 2, {false, true, true, true, false}},
        {"template closed",
         [&] { ui().pbEditTemplateSurface->click(); },
         0,
         {false, false, true, true, true}},
    };
    // The internal shapes step leaves the shape it did not edit hidden.
    object("lower_internal")->setVisible(false);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.act();
        EXPECT_EQ(command->editStage(), r.stage);
        EXPECT_EQ(
            std::vector<bool>({ui().gbCurveTools->isEnabled(), ui().gbTemplateTools->isEnabled(),
                               ui().gbExportUnloaded->isEnabled(), ui().pbEditTemplateSurface->isEnabled(),
                               ui().pbDefineUpperBound->isEnabled()}),
            r.enabled);
        if (r.stage == 1) {
            const bool upper = command->isDefiningUpper();
            // The curve object may be missing, as when no point has been picked yet, so its
            // visibility is checked only if the scene has it. While the upper limit is defined the
            // _cu curve shows and the _cl curve does not.
            if (Curve3D* c = scene()->getCurve3D(S + "_cu")) EXPECT_EQ(c->isVisible(), upper);
            if (Curve3D* c = scene()->getCurve3D(S + "_cl")) EXPECT_EQ(c->isVisible(), !upper);
            // Picking has to be on for as long as a curve is open; the next test checks that
            // closing the curve turns it off.
            EXPECT_EQ(scene()->isPickPointMode(), true);
            // The curve is picked on its internal shape, which shows; the other one is out of the way.
            EXPECT_TRUE(object(upper ? "upper_internal" : "lower_internal")->isVisible());
            EXPECT_FALSE(object(upper ? "lower_internal" : "upper_internal")->isVisible());
        }
    }
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWexaEditor2);
    EXPECT_EQ(CmdWexaEditor::surfaceName, S);
}

TEST_F(WexaStepTest, CurvesOpenCloseAndSwitchAndAreStoredOnlyWhenChanged) {
    ui().pbDefineUpperBound->click();
    ASSERT_NE(command->curveEditor(), nullptr);
    EXPECT_TRUE(command->isDefiningUpper());
    pickLoop(10);
    ASSERT_NE(command->curveEditor(), nullptr);
    // The list holds two entries for each point, the point and its flag, so 25 points give 50. The
    // stored definition uses the same count.
    EXPECT_EQ(command->curveEditor()->pointsWithFlags().size(), 50u);
    // The counter is read here and compared by difference, so earlier signals do not matter.
    const int before = changed->count();
    // The other button switches: the upper curve is stored, the lower one opened.
    ui().pbDefineLowerBound->click();
    ASSERT_NE(object(S + "_cu_def"), nullptr);
    EXPECT_EQ(object(S + "_cu_def")->mesh->vertices.size(), 2u * 25u) << "the points, then their flags";
    EXPECT_FALSE(object(S + "_cu_def")->isVisible());
    // Storing the upper curve counts as one change; opening the lower one in the same click adds
    // none.
    EXPECT_EQ(changed->count(), before + 1);
    ASSERT_NE(command->curveEditor(), nullptr);
    EXPECT_FALSE(command->isDefiningUpper());
    // The buttons follow the switch: the upper one is released although the click went to the
    // lower one.
    EXPECT_FALSE(ui().pbDefineUpperBound->isChecked());
    // The own button again closes it; nothing was picked, nothing is stored.
    ui().pbDefineLowerBound->click();
    // The editor pointer is null again once the curve is closed, so it has to be fetched anew
    // after each opening.
    EXPECT_EQ(command->curveEditor(), nullptr);
    EXPECT_EQ(object(S + "_cl_def"), nullptr);
    EXPECT_EQ(changed->count(), before + 1);
    EXPECT_FALSE(scene()->isPickPointMode());

    // Reopened on its definition, unchanged: closing stores nothing and says nothing.
    Object3D* stored = object(S + "_cu_def");
    // Opening again reads the points back from the stored definition, which is why that object
    // stays in the scene, hidden.
    ui().pbDefineUpperBound->click();
    ASSERT_NE(command->curveEditor(), nullptr);
    EXPECT_EQ(command->curveEditor()->pointsWithFlags().size(), 50u) << "the stored points come back";
    ui().pbDefineUpperBound->click();
    // The same pointer is expected, not just an equal curve: an unchanged close must not replace
    // the stored object.
    EXPECT_EQ(object(S + "_cu_def"), stored);
    EXPECT_EQ(changed->count(), before + 1);
}

// The upper curve is closed by its own button here, not by a switch, so that the state with a
// single finished curve can be checked before the lower one is opened.
TEST_F(WexaStepTest, TheSideSurfaceIsBuiltOnceBothCurvesAreClosed) {
    ui().pbDefineUpperBound->click();
    pickLoop(10);
    ui().pbDefineUpperBound->click();
    EXPECT_EQ(object(S), nullptr) << "one curve is not enough";
    ui().pbDefineLowerBound->click();
    pickLoop(0);
    ui().pbDefineLowerBound->click();
    Object3D* surface = object(S);
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(object(S + "_def"), nullptr) << "its control net";
    // With a surface but no final model there is still work to do; the flag goes back to false
    // once the model is made.
    EXPECT_TRUE(command->needsPostProcessing());
    // Closing an unchanged curve again keeps the surface that exists.
    ui().pbDefineUpperBound->click();
    // The second click closes what the first one opened, with no pick in between. A rebuild here
    // would throw away edits made to the surface's template.
    ui().pbDefineUpperBound->click();
    EXPECT_EQ(object(S), surface);
}

TEST_F(WexaStepTest, ATemplateEditRemovesTheModelOnlyWhenItChangedTheSurface) {
    drawBothCurves();
    ASSERT_NE(object(S), nullptr);
    // The untouched round goes first and must keep the model; the dragged round must remove it.
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "dragged" : "untouched");
        // The untouched round leaves its model behind, so it is taken out here and both rounds
        // start with a fresh one.
        scene()->removeObject3DNamed("wexa", false);
        // A unit box takes the place of the final model, since the test asks only whether an
        // object of that name is still there.
        scene()->addObject3D(box(point(0, 0, 0), point(1, 1, 1)), "wexa", false, false);
        ui().pbEditTemplateSurface->click();
        scWexaEditor* editor = command->templateEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(ui().pbUndoEditPoint->isEnabled());
        if (drag) {
            // Index 30 needs an editor with at least 31 handlers, which matters if the control net
            // is made coarser.
            Handler3D* h = editor->getHandlers()[30];
            // The calls follow the order of a drag: the handler moves by 2 along z, the editor is
            // told of the move, then of its end. Both the number form and the name form of each
            // call are made for the same handler.
            h->transform(meshkernel::xform::trans(0, 0, 2), false);
            editor->updateHandler(HandlerOwner::handlerNumber(h->name));
            editor->updateHandler(h->name);
            editor->transformHandlerCompleted(HandlerOwner::handlerNumber(h->name));
            editor->transformHandlerCompleted(h->name);
            EXPECT_TRUE(ui().pbUndoEditPoint->isEnabled()) << "the editor's undo state reaches the page";
        }
        // Read after the drag, so the difference below measures the closing of the template alone.
        const int before = changed->count();
        ui().pbEditTemplateSurface->click();
        EXPECT_EQ(command->templateEditor(), nullptr);
        // Both sides are booleans: untouched, the model exists and false equals false; dragged, it
        // is gone and true equals true.
        EXPECT_EQ(object("wexa") == nullptr, drag);
        EXPECT_EQ(changed->count(), before + (drag ? 1 : 0));
    }
}

TEST_F(WexaStepTest, ARefusedTemplateEditorIsShownAndItsButtonUnchecked) {
    drawBothCurves();
    ASSERT_NE(object(S), nullptr);
    // Without this shape the template editor refuses to open although the surface exists.
    scene()->removeObject3DNamed("upper_internal", false);
    ui().pbEditTemplateSurface->click();
    EXPECT_EQ(command->templateEditor(), nullptr);
    // A checkable button checks itself on the click, so after a refusal the page has to release
    // it. Otherwise it would show an open editor at stage 0.
    EXPECT_FALSE(ui().pbEditTemplateSurface->isChecked());
    EXPECT_EQ(command->editStage(), 0);
}

TEST_F(WexaStepTest, TheFinalModelArrivesYellowAndHidesTheSurface) {
    drawBothCurves();
    ASSERT_NE(object(S), nullptr);
    // The recorder is connected before the job starts, so that the signal at its end cannot be
    // missed.
    SignalRecord<> done(command.get(), &Command::completedPostProcessing);
    ASSERT_TRUE(command->postProcessing());
    ASSERT_TRUE(waitUntil([&] { return !command->isJobRunning(); }, kJobLimitMs));
    settle();
    Object3D* model = object("wexa");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getColor(), QColor(Qt::yellow));
    EXPECT_TRUE(model->isVisible());
    EXPECT_GT(model->mesh->faces.size(), 0u);
    // The surface is hidden and not removed, so it can still be edited after the model is made.
    EXPECT_FALSE(object(S)->isVisible());
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(command->isCompleted());
    // Both flags are checked because they are separate answers: the step is complete, and a
    // further pass is not asked for.
    EXPECT_FALSE(command->needsPostProcessing());
}

// No curve is drawn here, so the export depends on the two internal shapes alone. The part name
// goes before the suffix: case.ply gives case_lower.ply and case_upper.ply.
TEST_F(WexaStepTest, TheUnloadedModelsAreExportedByPartNames) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogAnswerer files;
    files.queue(QDir(folder.path()).filePath("case.ply"));
    ui().pbExportUnloadedModels_2->click();
    settle();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"case_lower.ply", "case_upper.ply"}));
    EXPECT_TRUE(command->lastExportFailures().isEmpty());
    // A folder where the upper file would go: that file is named.
    ASSERT_TRUE(QDir(folder.path()).mkdir("x_upper.stl"));
    boxes.seen.clear();
    files.queue(QDir(folder.path()).filePath("x.stl"));
    ui().pbExportUnloadedModels_2->click();
    settle();
    // Just the upper name is blocked, so one failure is expected, not two: a part that cannot be
    // written does not count against the other.
    ASSERT_EQ(command->lastExportFailures().size(), 1);
    EXPECT_TRUE(command->lastExportFailures().first().endsWith("x_upper.stl"));
    ASSERT_EQ(boxes.seen.size(), 1);
}

// Scheme 23 through the step bar from the Wexa editor on: the curves drawn, the next button makes the final
// model and moves on to the Wexa model's local changes; the unloaded models exported from the editor.
class WexaWalkTest : public MainWindowTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }
    // Turns a kind into its step number: index 0 is step 1, and -1 means that the scheme lacks the
    // kind. The callers compare with 0 before they use the result.
    int stepOfKind(StepKind kind) {
        const int at = int(wizard().variableStepKinds().indexOf(kind));
        return at < 0 ? -1 : at + 1;
    }
    // The same picks as in WexaStepTest, repeated because this fixture derives from the plain
    // window test and has no step command.
    void pickLoop(float y) {
        const std::vector<point> loop = syntheticwexa::archLoop(25, 20, y, 24);
        for (const point& p : loop)
            emit scene()->pointPicked(p);
        emit scene()->pointPicked((loop.back() + loop.front()) * 0.5f);
        settle();
    }
};

TEST_F(WexaWalkTest, TheSchemesEditorStepMakesTheModelAndHandsItToTheLocalChanges) {
    wizard().setScheme(23);
    scene()->addObject3D(box(point(-2, 80, -2), point(2, 82, 2)), "upper_internal", false, false);
    scene()->addObject3D(box(point(-2, -82, -2), point(2, -80, 2)), "lower_internal", false, false);
    const int editorStep = stepOfKind(StepKind::WexaEditor), modelStep = stepOfKind(StepKind::WexaModel);
    ASSERT_GT(editorStep, 0);
    // The step after the editor is asserted up front, since the test later expects the next button
    // to land on it.
    ASSERT_EQ(modelStep, editorStep + 1) << "the model's local changes follow the editor";
    wizard().goToStep(editorStep);
    settle();
    auto* editor = qobject_cast<CmdWexaEditor*>(wizard().stepCommand(editorStep));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWexaEditor2);
    ui().pbDefineUpperBound->click();
    pickLoop(10);
    ui().pbDefineLowerBound->click();
    pickLoop(0);
    // Closes the lower curve, without which there would be no surface and nothing for the next
    // button to process.
    ui().pbDefineLowerBound->click();
    ASSERT_NE(scene()->getObject3D(S), nullptr);
    ASSERT_TRUE(editor->needsPostProcessing());

    ASSERT_TRUE(ui().tbNext->isEnabled());
    // With post-processing pending, the next button first starts the job, and the step changes
    // when the model is there. The wait therefore watches the editor command, through the pointer
    // taken before the click.
    ui().tbNext->click();
    ASSERT_TRUE(waitUntil([&] { return !editor->isJobRunning(); }, kJobLimitMs));
    settle();
    ASSERT_NE(scene()->getObject3D("wexa"), nullptr);
    EXPECT_EQ(wizard().currentStepIndex(), modelStep);
    auto* changes = qobject_cast<CmdLocalChanges*>(wizard().stepCommand(modelStep));
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(changes->mode(), 2);

    wizard().goToStep(editorStep);
    settle();
    // Coming back must find the step still completed, as the model made on the way out is in the
    // scene.
    EXPECT_TRUE(editor->isCompleted());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogAnswerer files;
    files.queue(QDir(folder.path()).filePath("case.stl"));
    ui().pbExportUnloadedModels_2->click();
    settle();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"case_lower.stl", "case_upper.stl"}));
}

}  // namespace
