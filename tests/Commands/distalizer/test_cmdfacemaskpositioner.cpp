// The face-mask step on the real main window and the synthetic face (synthetic, not clinical): the page as
// it opens, the buttons in each state, the exclusive sensor positions, the build of the supports and their
// export names, a build refused for a missing element, the reset and the redefinition.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/distalizer/cmdfacemaskpositioner.h"
#include "Commands/editors/scFaceMask.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/boolean.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "mainwindow_test_support.h"
#include "synthetic_face.h"

namespace {

// Milliseconds, so a build gets two minutes. It is an upper bound: waitUntil is also handed the
// condition it waits for, and a run past the limit fails the ASSERT_TRUE around the call.
constexpr int kJobLimitMs = 120000;

class FaceMaskStepTest : public CommandStepTest<CmdFaceMaskPositioner> {
protected:
    // The order matters. The base SetUp comes first because scene() and window are used right
    // after it. The face and the three workflow values are set before startStep, since the page
    // takes its opening values from them.
    void SetUp() override {
        CommandStepTest::SetUp();
        syntheticface::addFace(scene());
        // The three values differ from each other, so a spin box tied to the wrong field shows up
        // in the opening test. 0.7f is about 1e-8 away from 0.7, well inside the 1e-6 tolerance
        // used there.
        window->getWizard()->processPrefs.faceOffset = 0.7f;
        window->getWizard()->processPrefs.frontThickness = 5.0f;
        window->getWizard()->processPrefs.chinThickness = 4.0f;
        startStep(createFaceMaskPositioner);
    }
    Ui_MainWindow& ui() { return *window->getUi(); }
    Object3D* object(const char* name) { return scene()->getObject3D(name); }
    // Starts the build as the user does and waits for its end. An ASSERT that fails in here
    // returns from this helper alone, so a caller has to ask HasFatalFailure() before it uses the
    // results.
    void build() {
        ASSERT_TRUE(ui().pbMakeMask->isEnabled());
        ui().pbMakeMask->click();
        ASSERT_TRUE(waitUntil([&] { return !command->isJobRunning(); }, kJobLimitMs));
        settle();
    }
    // The enabled state of the page's widgets, in the order of the table below.
    std::vector<bool> enabled() {
        std::vector<bool> out;
        // The element type is spelled out because the list mixes buttons, spin boxes and check
        // boxes, from whose pointers the compiler cannot deduce one common type. The order of the
        // entries is the column order of the expected rows.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui().pbResetMask, ui().pbRedefineMask, ui().dsbFaceOffset, ui().cbFaceSensorSlot,
                 ui().dsbSensorOffset, ui().cbSensorOnCenter, ui().pbMakeMask, ui().pbExportMaskModels})
            out.push_back(w->isEnabled());
        return out;
    }
};

TEST_F(FaceMaskStepTest, OpensOnItsPageWithTheWorkflowValuesAndTheCentreSensor) {
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageFaceMaskPositioner);
    EXPECT_NEAR(ui().dsbFaceOffset->value(), 0.7, 1e-6);
    EXPECT_NEAR(ui().dsbMaskFrontTickness->value(), 5.0, 1e-6);
    EXPECT_NEAR(ui().dsbMaskChinTickness->value(), 4.0, 1e-6);
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_TRUE(command->isMaskDefined());
    EXPECT_TRUE(ui().cbSensorOnCenter->isChecked());
    EXPECT_FALSE(ui().cbSensorOnLeft->isChecked());
    EXPECT_FALSE(ui().cbSensorOnRight->isChecked());
    // 0 stands for the centre; the position test below pairs 1 with the left box and -1 with the
    // right one.
    EXPECT_EQ(command->editor()->getSensorPosition(), 0);
    // The spin boxes write the workflow's values.
    ui().dsbMaskChinTickness->setValue(5.0);
    // A spin box signals only a value that differs from its present one, so the 5.0 set above must
    // not equal the 4.0 the page opened with.
    EXPECT_FLOAT_EQ(window->getWizard()->processPrefs.chinThickness, 5.0f);
}

// One editor is taken through its states in sequence: no slot, slot, no slot again, undefined,
// defined, built. Each step starts from what the one before left, so the blocks cannot be
// reordered.
TEST_F(FaceMaskStepTest, TheButtonsFollowTheEditorTheSensorSlotAndTheBuild) {
    using V = std::vector<bool>;
    //                  reset  redef  offset slot   sOffs  centre make   export
    EXPECT_EQ(enabled(), V({true, false, true, true, false, false, true, false})) << "editing, no slot";
    // Switching the slot on puts FM_FrontHoler into the scene and enables the sensor offset and
    // the centre box. The second click below must take the object out again.
    ui().cbFaceSensorSlot->click();
    EXPECT_NE(object("FM_FrontHoler"), nullptr);
    EXPECT_EQ(enabled(), V({true, false, true, true, true, true, true, false})) << "editing with the slot";
    ui().cbFaceSensorSlot->click();
    EXPECT_EQ(object("FM_FrontHoler"), nullptr);
    // The slot is called directly and the mask itself stays as it is, so this checks just how the
    // page reacts. The call with true that follows is needed because build() asserts an enabled
    // make button.
    command->onDefinitionState(false);
    EXPECT_FALSE(ui().pbMakeMask->isEnabled()) << "an undefined mask is not built";
    command->onDefinitionState(true);
    build();
    if (HasFatalFailure()) return;
    // A finished build closes the editor, so editor() is null from here until the mask is
    // redefined. Code that runs after a build must not go through that pointer.
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(enabled(), V({false, true, false, false, false, false, false, true})) << "built";
}

TEST_F(FaceMaskStepTest, TheSensorPositionBoxesAreOneGroupDecidedByTheSender) {
    // The slot has to be on first: without it the centre box is disabled, and click() on a
    // disabled button does nothing.
    ui().cbFaceSensorSlot->click();
    ASSERT_NE(command->editor(), nullptr);
    struct Case {
        QCheckBox* box;
        int position;
    };
    // The right box comes twice in a row so that the second click lands on a box that is already
    // checked. From the opening state the position runs 0, 1, -1, -1, 0.
    const Case cases[] = {{ui().cbSensorOnLeft, 1},
                          {ui().cbSensorOnRight, -1},
                          {ui().cbSensorOnRight, -1},
                          {ui().cbSensorOnCenter, 0}};
    for (const Case& c : cases) {
        c.box->click();  // a click on the checked box would uncheck it: the sender is set checked again
        SCOPED_TRACE(c.box->objectName().toStdString());
        EXPECT_TRUE(c.box->isChecked());
        // Together with the check above, this shows that exactly one of the three boxes is checked
        // after each click.
        for (QCheckBox* other : {ui().cbSensorOnCenter, ui().cbSensorOnLeft, ui().cbSensorOnRight})
            if (other != c.box) EXPECT_FALSE(other->isChecked()) << other->objectName().toStdString();
        EXPECT_EQ(command->editor()->getSensorPosition(), c.position);
    }
}

// One build serves three stages: the objects it leaves in the scene, an export that succeeds and
// one that fails, then the redefinition. The last stage removes the results, so it has to come at
// the end.
TEST_F(FaceMaskStepTest, TheBuildPlacesTheSupportsAndTheExportNamesEachPart) {
    build();
    if (HasFatalFailure()) return;
    for (const char* name : {"FM_Upper", "FM_Lower"}) {
        Object3D* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_GT(o->mesh->faces.size(), 0u) << name;
        EXPECT_EQ(o->getColor(), QColor(Qt::blue)) << name;
        EXPECT_TRUE(o->isVisible()) << name;
    }
    // An ASSERT, because the next line goes through the pointer.
    ASSERT_NE(object("FM_FaceSupport"), nullptr);
    EXPECT_FALSE(object("FM_FaceSupport")->isVisible());
    // The build hides the templates but keeps them in the scene; the export test below still
    // measures FM_FrontShape and FM_ChinShape after its build.
    for (const char* name : {"FM_FrontShape", "FM_FrontSup", "FM_ChinShape", "FM_ChinSup"})
        EXPECT_FALSE(object(name)->isVisible()) << name;
    EXPECT_TRUE(command->isCompleted());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogAnswerer files;
    // The answer is queued before the click that opens the dialog. The name holds two dots on
    // purpose: only the last suffix may be split off, so case.v2.ply becomes
    // case.v2_ChinSupport.ply. A cut at the first dot would lose the v2.
    files.queue(QDir(folder.path()).filePath("case.v2.ply"));
    ui().pbExportMaskModels->click();
    settle();
    // Sorting by name fixes the order as Chin, Face, Front. Comparing the whole list also shows
    // that no further file was written.
    QStringList written = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({"case.v2_ChinSupport.ply", "case.v2_FaceSupport.ply",
                                    "case.v2_FrontSupport.ply"}));
    EXPECT_TRUE(command->lastExportFailures().isEmpty());
    // The dialog proposes an .stl name although the files above came out as .ply, so the suffix of
    // the answer decides, not the proposal.
    ASSERT_FALSE(files.proposed.isEmpty());
    EXPECT_TRUE(files.proposed.first().endsWith(".stl")) << files.proposed.first().toStdString();

    // Folders stand where the files would go: the three files are named.
    for (const char* part : {"x_FaceSupport.stl", "x_FrontSupport.stl", "x_ChinSupport.stl"})
        ASSERT_TRUE(QDir(folder.path()).mkdir(part));
    // Drops the messages of the steps before, so that the count of one below belongs to the export
    // that fails.
    boxes.seen.clear();
    files.queue(QDir(folder.path()).filePath("x.stl"));
    ui().pbExportMaskModels->click();
    settle();
    // Every part is tried and listed even though the first one already failed, and the user still
    // gets a single message box for all three.
    EXPECT_EQ(command->lastExportFailures().size(), 3);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen.first().informative.contains("x_FrontSupport.stl"));

    // Redefined: the results go, the templates stay hidden, the editor is back.
    command->onRedefineMask();
    for (const char* name : {"FM_Upper", "FM_Lower", "FM_FaceSupport"})
        EXPECT_EQ(object(name), nullptr) << name;
    EXPECT_NE(command->editor(), nullptr);
    EXPECT_EQ(asked.size(), 1);
}

// Border edges (one face) and non-manifold edges (three or more) of a mesh read back from its file.
std::pair<int, int> openAndNonManifoldEdges(const meshkernel::Mesh& mesh) {
    // A lone triangle would give {3, 0}. A closed tetrahedron has six edges with two faces each
    // and gives {0, 0}, which is what a closed solid must return.
    int border = 0, nonManifold = 0;
    const std::unique_ptr<meshkernel::EdgeFaceMap> edges = meshkernel::edgeFaceMap(&mesh);
    for (const auto& [edge, faces] : *edges) {
        if (faces.size() == 1) ++border;
        if (faces.size() > 2) ++nonManifold;
    }
    return {border, nonManifold};
}

// The files read back as a printer would: every part is a closed solid without an edge of more than two
// faces and keeps its breadth; a part that is not closed or manifold is named in the report, which lists
// every file written.
TEST_F(FaceMaskStepTest, TheExportSaysWhatItWroteAndWhichPartIsNotAClosedSolid) {
    build();
    if (HasFatalFailure()) return;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogAnswerer files;
    files.queue(QDir(folder.path()).filePath("mask.ply"));
    // Cleared so that entry 0 is the export's own message.
    boxes.seen.clear();
    ui().pbExportMaskModels->click();
    settle();
    ASSERT_EQ(boxes.seen.size(), 1);
    const QString report = command->lastExportReport();
    EXPECT_EQ(boxes.seen[0].informative, report);
    EXPECT_TRUE(report.startsWith("Written:")) << report.toStdString();
    // Each support spans its shape template across; the face support has no template.
    const struct {
        const char* file;
        const char* shape;
    } parts[] = {{"mask_FaceSupport.ply", nullptr},
                 {"mask_FrontSupport.ply", "FM_FrontShape"},
                 {"mask_ChinSupport.ply", "FM_ChinShape"}};
    // Extent along x. The start values lie far outside the model, so the first vertex replaces
    // both. A mesh without vertices would give about -2e9 and fail the comparison with its
    // template.
    const auto width = [](const meshkernel::Mesh& m) {
        float lo = 1e9f, hi = -1e9f;
        for (const meshkernel::point& v : m.vertices) {
            lo = std::min(lo, v[0]);
            hi = std::max(hi, v[0]);
        }
        return hi - lo;
    };
    bool allSolid = true;
    for (const auto& part : parts) {
        SCOPED_TRACE(part.file);
        const QString path = QDir(folder.path()).filePath(part.file);
        // The report shows paths with the platform's separators, so the path is converted before
        // the search.
        EXPECT_TRUE(report.contains(QDir::toNativeSeparators(path))) << report.toStdString();
        // load() hands back a raw pointer that the test has to delete, hence the unique_ptr.
        std::unique_ptr<meshkernel::Mesh> read(meshkernel::Mesh::load(path.toLocal8Bit().constData()));
        ASSERT_NE(read, nullptr);
        const auto [border, nonManifold] = openAndNonManifoldEdges(*read);
        EXPECT_EQ(border, 0);
        EXPECT_EQ(nonManifold, 0);
        // Five percent may be lost: a template 100 wide needs a support wider than 95. This
        // catches a part that is closed and manifold but has lost one of its sides.
        if (part.shape) EXPECT_GT(width(*read), 0.95f * width(*object(part.shape)->mesh));
        // The expected answer comes from the edges counted in the file, so the report is held
        // against what was really written. With no border edge both sides are false.
        EXPECT_EQ(report.contains(QString(part.file) + " is not closed"), border > 0) << report.toStdString();
        EXPECT_EQ(report.contains(QString(part.file) + " is not manifold"), nonManifold > 0)
            << report.toStdString();
        allSolid = allSolid && border == 0 && nonManifold == 0;
    }
    EXPECT_EQ(boxes.seen[0].text, allSolid
                                      ? "The mask has been exported."
                                      : "The mask has been exported, but not every part is a closed solid.");
}

// The make button is still enabled with the element gone, so the refusal comes from the command
// after the click. It names the element and leaves no partial result in the scene.
TEST_F(FaceMaskStepTest, AMissingElementIsRefusedByNameBeforeAnyJob) {
    scene()->removeObject3DNamed("FM_ChinHoler", false);
    boxes.seen.clear();
    ui().pbMakeMask->click();
    settle();
    EXPECT_FALSE(command->isJobRunning());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_TRUE(boxes.seen.first().informative.contains("FM_ChinHoler"));
    EXPECT_EQ(object("FM_Upper"), nullptr);
}

TEST_F(FaceMaskStepTest, AResetOpensAFreshEditorWithoutTheSlot) {
    // The slot and the offset are both moved away from their fresh state, 2.0 against 1.0, because
    // otherwise a reset that did nothing would pass.
    ui().cbFaceSensorSlot->click();
    ui().dsbSensorOffset->setValue(2.0);
    scFaceMask* before = command->editor();
    ASSERT_NE(before, nullptr);
    ui().pbResetMask->click();
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_FALSE(ui().cbFaceSensorSlot->isChecked());
    EXPECT_NEAR(ui().dsbSensorOffset->value(), 1.0, 1e-6);
    // The offset is held by the page and by the editor, so both are checked; a reset of just one
    // would leave them apart.
    EXPECT_FLOAT_EQ(command->editor()->getSensorOffset(), 1.0f);
    EXPECT_GE(changed->count(), 2);
    // Leaving closes the editor.
    command->leaveCommand();
    EXPECT_EQ(command->editor(), nullptr);
}

// Scheme 35 through the step bar from the face-mask step on: the mask built on the face and exported.
class FaceMaskWalkTest : public MainWindowTest {};

TEST_F(FaceMaskWalkTest, TheSchemesStepBuildsTheMaskAndExportsIt) {
    Wizard& wizard = *window->getWizard();
    Ui_MainWindow& ui = *window->getUi();
    wizard.setScheme(35);
    syntheticface::addFace(scene());
    // Steps of the scheme count from 1 here: index 0 becomes step 1. A kind that is not in the
    // scheme gives -1 and so 0, which the next line rejects.
    const int step = int(wizard.variableStepKinds().indexOf(StepKind::FaceMask)) + 1;
    ASSERT_GT(step, 0);
    ASSERT_EQ(step, wizard.stepCount() - 1) << "the scheme's last step";
    wizard.goToStep(step);
    settle();
    // The cast gives null if the step is served by another command class, so it also checks which
    // command the wizard made.
    auto* mask = qobject_cast<CmdFaceMaskPositioner*>(wizard.stepCommand(step));
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(ui.stackedWidgetCommandUI->currentWidget(), ui.pageFaceMaskPositioner);
    ASSERT_TRUE(ui.pbMakeMask->isEnabled());
    ui.pbMakeMask->click();
    ASSERT_TRUE(waitUntil([&] { return !mask->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(mask->isCompleted());
    // The mask is the scheme's last step, so its completion must also reach the wizard.
    EXPECT_TRUE(wizard.isLastStepCompleted());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileDialogAnswerer files;
    files.queue(QDir(folder.path()).filePath("mask.stl"));
    ui.pbExportMaskModels->click();
    settle();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"mask_ChinSupport.stl", "mask_FaceSupport.stl", "mask_FrontSupport.stl"}));
}

}  // namespace
