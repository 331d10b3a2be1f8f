// A design walked through the step bar of the real main window, as the technician works: a new document,
// the workflow step with scheme 0 and the synthetic arches (turned_arch.h; synthetic, not clinical)
// defined through it, the orientation from five picked reference points, its acceptance, the band areas
// painted and previewed as a framework, the expander finished, arms 0-3 picked on the bands and one of them
// edited, two support bars picked between the bands and previewed; then the project saved, opened again,
// and its bands, arms and supports back; or, from the supports on, the framework built, rebuilt by an
// option, exported and built again with a hook and an additional arm; or built, given tubes, a label and a
// model label, and exported with and without the tube seats and with the arch models, the model label
// engraved on them. A Wexa design walked the same way through its unloading area's shell and a bar to the
// internal models and on to the Wexa editor, and the retainer road (scheme 10) through its holes and supports
// to the retainer the framework step builds, saved and opened again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/expander/cmdretainersupports.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/expander/cmdunloadingareas.h"
#include "Commands/expander/cmdunloadingbars.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "documents/meshfilewriter.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "mesh_checks.h"
#include "modal_answers.h"
#include "orienter_fixture.h"
#include "project_load_support.h"
#include "step_bar.h"
#include "synthetic_tads.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The pool jobs of this walk (evaluation, refinement, preview, save, open) on the synthetic arches.
constexpr int kJobLimitMs = 240000;

class DesignWalkTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        meshkernel::enable_messages(false);
        // A fresh settings store holds no build parameters: the factory values, as a new installation has.
        preferences->resetBuildParameters();
    }

    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }
    // The bar button of the variable part (0: "Workflow").
    QAbstractButton* stepButton(int variable) { return stepBarButton(ui(), variable); }
    int stepOfKind(StepKind kind) { return stepNumberOfKind(wizard(), kind); }
    // Clicks the kind's step button, which must be enabled.
    bool clickStep(StepKind kind) {
        QAbstractButton* button = stepButton(stepOfKind(kind) - 1);
        if (!button || !button->isEnabled()) return false;
        button->click();
        settle();
        return wizard().currentStepIndex() == stepOfKind(kind);
    }
    template <class C>
    C* stepCommand(StepKind kind) {
        return qobject_cast<C*>(wizard().stepCommand(stepOfKind(kind)));
    }
    // The turned synthetic arches written to files and imported through the workflow step.
    void importArches(CmdWizardChoice& choice, const turnedarch::Arch& upper, const turnedarch::Arch& lower) {
        ASSERT_TRUE(upper.turned && lower.turned) << "the synthetic arch union failed";
        const QString upperFile = file("upper.stl"), lowerFile = file("lower.stl");
        ASSERT_TRUE(saveMeshFile(upperFile, *upper.turned));
        ASSERT_TRUE(saveMeshFile(lowerFile, *lower.turned));
        // The chooser outlives this call: it reads a member.
        choice.setFileChooser([this](const QString&, const QString&, const QString&) { return nextFile; });
        for (const auto& [button, path] :
             {std::pair{ui().pbImportUpperArch, upperFile}, std::pair{ui().pbImportLowerArch, lowerFile}}) {
            nextFile = path;
            button->click();
            ASSERT_TRUE(waitUntil([&] { return !choice.isLoading(); }, kJobLimitMs));
        }
        settle();
    }
    QString nextFile;
    CmdExportModel* saveCommand() {
        for (QObject* c : window->getCommands())
            if (auto* save = qobject_cast<CmdExportModel*>(c)) return save;
        return nullptr;
    }
    Mesh& archMesh() { return *scene()->getObject3D(wizard().workingArchName())->mesh; }
    // The vertex of the mesh nearest to p.
    static std::size_t nearestVertex(const Mesh& m, const point& p) {
        const meshkernel::KDtree tree(m.vertices);
        return std::size_t(tree.nearest_index(p.data(), 100.0f));
    }
    // A new document whose workflow step chose the tile's scheme (its product dialogs accepted, their
    // names in `dialogs`) and defined the synthetic arches through it.
    void startDesign(int tile, const turnedarch::Arch& upper, const turnedarch::Arch& lower,
                     QStringList& dialogs) {
        ASSERT_TRUE(upper.turned && lower.turned) << "the synthetic arch union failed";
        ASSERT_TRUE(window->newDocument(true));
        ASSERT_NE(stepButton(0), nullptr);
        EXPECT_EQ(stepButton(0)->text(), "Workflow");
        stepButton(0)->click();
        settle();
        ASSERT_EQ(wizard().currentStepIndex(), 1);
        EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWizardStart);
        CmdWizardChoice* choice = wizard().workflowChoice();
        ASSERT_NE(choice, nullptr);
        {
            ModalAnswers answers(QMessageBox::Ok, true);
            choice->workflowButtons()->button(tile)->click();
            dialogs = answers.dialogs;
        }
        importArches(*choice, upper, lower);
        if (HasFatalFailure()) return;
        ASSERT_NE(choice->model(0), nullptr);
        ASSERT_NE(choice->model(1), nullptr);
        EXPECT_TRUE(choice->isCompleted());
    }
    // The molars the bands go on, as vertices of the model, which keeps its vertices as it moves.
    std::vector<std::size_t> molarVertices(const turnedarch::Arch& upper) {
        std::vector<std::size_t> molars;
        for (int number : {16, 26})
            molars.push_back(
                nearestVertex(archMesh(), upper.turn * turnedarch::tooth(upper.teeth, number)->origin));
        return molars;
    }
    // The orientation from five picks on the upper arch, evaluated on the pool, accepted as the workflow
    // moves on: the models go into the standard frame and the refined and undercut models are built.
    void orientAndAccept(const turnedarch::Arch& upper) {
        ASSERT_TRUE(clickStep(StepKind::Orientation));
        auto* orienter = stepCommand<CmdOrthoModelsOrienter>(StepKind::Orientation);
        ASSERT_NE(orienter, nullptr);
        EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageOrientOrthoModels);
        ui().pbPickRefsPoints->click();
        settle();
        pickReferencePoints(*scene(), upper);
        ASSERT_TRUE(waitUntil([&] { return !orienter->isEvaluating(); }, kJobLimitMs));
        settle();
        ASSERT_NE(orienter->orientedCopyObject(), nullptr);
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        ASSERT_TRUE(ui().tbNext->isEnabled());
        ui().tbNext->click();
        ASSERT_TRUE(waitUntil([&] { return !orienter->isRefining(); }, kJobLimitMs));
        settle();
        EXPECT_TRUE(orienter->isCompleted());
        for (const char* name : {"upper_refined", "upper_undercut"})
            EXPECT_NE(scene()->getObject3D(name), nullptr) << name;
    }
    // The band areas: a stroke of a brush of about 3 mm over both first molars. The framework is then
    // built on the undercut model unless keepUndercutCorrection is false, which turns the correction off
    // (and builds on the arch itself). Gives the painted faces.
    meshkernel::BitList paintMolarBands(const std::vector<std::size_t>& molars) {
        auto* bands = stepCommand<CmdManualSelection>(StepKind::Bands);
        EXPECT_NE(bands, nullptr);
        if (!bands) return {};
        EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageSelection);
        bands->setConfirmation([this](const QString& text, const QString&) {
            bandsAsked << text;
            return true;
        });
        if (!keepUndercutCorrection) {
            ui().cbDisableUndercutCorrection->click();
            EXPECT_EQ(bandsAsked, QStringList{"Disable undercuts corrections?"});
        }
        EXPECT_EQ(wizard().undercutsCorrectionDisabled(), !keepUndercutCorrection);
        archMesh().need_bounding_sphere();
        ui().hsLocalSelectionRadius->setValue(
            int(std::lround(3.0f * 4000.0f / archMesh().bounding_sphere.r)));
        for (std::size_t v : molars)
            emit scene()->pointPicked(archMesh().vertices[v]);
        emit scene()->pickContinuoslyEnd();
        return archMesh().face_selection;
    }
    // The design saved as a project, a new document, and the project opened again.
    void saveNewAndReopen() {
        CmdExportModel* save = saveCommand();
        ASSERT_NE(save, nullptr);
        FileDialogAnswerer dialogs;
        const QString project = file("design.3dw");
        dialogs.queue(project);
        window->saveDocument();
        ASSERT_TRUE(waitUntil([&] { return !save->isSaving(); }, kJobLimitMs));
        ASSERT_FALSE(window->isModified());
        ASSERT_TRUE(window->newDocument(true));
        ASSERT_EQ(scene()->getObject3D("band_0"), nullptr);
        window->openDocument(project);
        CmdImportModel* open = openCommand(*window);
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !open->isLoading(); }, kJobLimitMs));
        settle();
    }
    // How far two vertices are from mirror images across the plane x = 0, the mid-sagittal plane of the
    // standard frame.
    static float offMirror(const Mesh& m, std::size_t right, std::size_t left) {
        const point& r = m.vertices[right];
        const point& l = m.vertices[left];
        return meshkernel::dist(r, point(-l[0], l[1], l[2]));
    }
    Object3D* armDefinition(int arm) { return scene()->getObject3D(QStringLiteral("arm_def%1_0").arg(arm)); }
    std::array<QPushButton*, 4> armButtons() { return {ui().pbArm0, ui().pbArm1, ui().pbArm2, ui().pbArm3}; }
    // The band's vertex furthest to the front or to the back.
    point bandEnd(const char* band, bool front) {
        const std::vector<point>& v = scene()->getObject3D(band)->mesh->vertices;
        return *std::max_element(v.begin(), v.end(), [front](const point& a, const point& b) {
            return front ? a[1] < b[1] : a[1] > b[1];
        });
    }

    // The framework exported under `chosen` through the page's button, the report box answered: all written.
    void exportFramework(CmdMakeOrthoFrame& frame, FileDialogAnswerer& dialogs, const QString& chosen) {
        dialogs.queue(chosen);
        boxes.queue(QMessageBox::Ok);
        ui().pbExportFrameWork->click();
        ASSERT_TRUE(waitUntil([&] { return !frame.isJobRunning(); }, kJobLimitMs));
        settle();
        ASSERT_FALSE(boxes.seen.isEmpty());
        EXPECT_EQ(boxes.seen.last().text, "The framework has been exported.")
            << frame.lastExportReport().toStdString();
    }

    // The road from a new document to the previewed supports, with what it made recorded below.
    void walkToSupports();
    // On the supports page: two bars across the palate between the band ends nearest the front and the
    // back.
    void pickSupportBars() {
        for (int support : {0, 1}) {
            (support == 0 ? ui().pbSupport0 : ui().pbSupport1)->click();
            emit scene()->pointPickedOnObject(bandEnd("band_0", support == 0), 0, "band_0");
            emit scene()->pointPickedOnObject(bandEnd("band_1", support == 0), 0, "band_1");
            EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
            EXPECT_NE(scene()->getCurve3D(QStringLiteral("bar_%1").arg(support)), nullptr) << support;
        }
    }

    turnedarch::Arch upper, lower;
    std::vector<std::size_t> molars;  // the vertices of the working arch nearest to 16 and 26
    QString expanderName;
    point expanderOrigin, expanderY;
    meshkernel::BitList painted;
    std::vector<std::vector<point>> armPoints;
    std::vector<std::vector<meshkernel::Color>> armDirections;
    QStringList bandsAsked;  // the band step's questions, each answered Ok
    bool keepUndercutCorrection = false;
};

void DesignWalkTest::walkToSupports() {
    upper = turnedarch::makeArch(true);
    lower = turnedarch::makeArch(false);

    // The workflow step, scheme 0 (its product dialog accepted), and the arches defined through it.
    QStringList productDialogs;
    startDesign(0, upper, lower, productDialogs);
    if (HasFatalFailure()) return;
    EXPECT_EQ(productDialogs, QStringList{"K2710xxDDialog"});
    ASSERT_EQ(wizard().scheme(), 0);
    ASSERT_EQ(
        wizard().variableStepKinds(),
        (QList<StepKind>{StepKind::WorkflowChoice, StepKind::Orientation, StepKind::Expander, StepKind::Bands,
                         StepKind::Arms, StepKind::Supports, StepKind::Framework, StepKind::Order}));

    molars = molarVertices(upper);
    const float turnedOff = offMirror(archMesh(), molars[0], molars[1]);
    orientAndAccept(upper);
    if (HasFatalFailure()) return;
    // The workflow goes on to the expander, which places itself.
    EXPECT_GT(turnedOff, 2.0f) << "the turned molars are no mirror images across x = 0";
    EXPECT_LT(offMirror(archMesh(), molars[0], molars[1]), 0.1f) << "the oriented molars are";
    EXPECT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::Expander));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageRPEPositioner);
    ASSERT_NE(scene()->getObject3D("Expander"), nullptr);
    // The expander in editing is finished as the workflow moves on.
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();
    EXPECT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::Bands));
    EXPECT_EQ(scene()->getObject3D("Expander"), nullptr);
    const Object3D* expander = scene()->getFirstObject3DContaining("expander_");
    ASSERT_NE(expander, nullptr);
    EXPECT_TRUE(expander->positioned);
    expanderName = expander->name;
    expanderOrigin = expander->mesh->getFrameOrigin();
    expanderY = expander->mesh->getFrameAxisY();
    // The band areas over both first molars, then the preview.
    auto* bands = stepCommand<CmdManualSelection>(StepKind::Bands);
    ASSERT_NE(bands, nullptr);
    painted = paintMolarBands(molars);
    ASSERT_GT(painted.count(), 0u);
    ui().pbPreview_Bands->click();
    ASSERT_TRUE(waitUntil([&] { return !bands->isJobRunning(); }, kJobLimitMs));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1"})
        EXPECT_NE(scene()->getObject3D(name), nullptr) << name;
    Object3D* preview = scene()->getObject3D("frameWork_preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->mesh->faces.size(), 0u);
    EXPECT_TRUE(preview->isVisible());
    const std::size_t bandsPreviewFaces = preview->mesh->faces.size();

    // The arms: each of arms 0-3 picked at its band end (anterior: 0 right, 1 left; posterior: 2 right,
    // 3 left), from the expander's arm exit points; the last one, still in its editor, gets a point
    // inserted on its curve.
    ASSERT_TRUE(clickStep(StepKind::Arms));
    auto* arms = stepCommand<CmdArms>(StepKind::Arms);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageArms);
    // The right side of the standard frame is at negative x, as the arms' side rule reads it.
    EXPECT_LT(bandEnd("band_0", true)[0], 0.0f) << "band_0 is the right band";
    EXPECT_GT(bandEnd("band_1", true)[0], 0.0f) << "band_1 is the left band";
    for (int arm = 0; arm < 4; ++arm) {
        SCOPED_TRACE(arm);
        armButtons()[std::size_t(arm)]->click();
        ASSERT_TRUE(arms->isWaitingForPick());
        const char* band = arm % 2 == 0 ? "band_0" : "band_1";
        emit scene()->pointPickedOnObject(bandEnd(band, arm < 2), 0, band);
        EXPECT_FALSE(arms->isWaitingForPick());
        ASSERT_NE(armDefinition(arm), nullptr);
        ASSERT_NE(arms->editor(), nullptr);
        EXPECT_NE(scene()->getCurve3D(QStringLiteral("arm_%1").arg(arm)), nullptr);
    }
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    {
        // The middle of the longest stretch, which the editor's thinning keeps.
        const std::vector<point> picked = armDefinition(3)->mesh->vertices;
        ASSERT_GE(picked.size(), 2u);
        std::size_t longest = 0;
        for (std::size_t i = 1; i + 1 < picked.size(); ++i)
            if (meshkernel::dist(picked[i], picked[i + 1]) >
                meshkernel::dist(picked[longest], picked[longest + 1]))
                longest = i;
        emit scene()->pointPickedOnCurve((picked[longest] + picked[longest + 1]) / 2.0f, "arm_3");
        EXPECT_EQ(armDefinition(3)->mesh->vertices.size(), picked.size() + 1);
    }
    EXPECT_TRUE(arms->isDefined());
    EXPECT_FALSE(arms->isCompleted()) << "the editor is open";
    // With an editor open the supports' step button waits; the arm in its editor is finished as the
    // workflow moves on.
    EXPECT_FALSE(stepButton(stepOfKind(StepKind::Supports) - 1)->isEnabled());
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();
    EXPECT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::Supports));
    EXPECT_TRUE(arms->isCompleted());
    // An arm's definition: its points and, as colours, the directions along it.
    for (int arm = 0; arm < 4; ++arm) {
        armPoints.push_back(armDefinition(arm)->mesh->vertices);
        armDirections.push_back(armDefinition(arm)->mesh->colors);
    }
    // Back on the arms page through the bar, every arm offers editing; no editor opens by itself.
    ASSERT_TRUE(clickStep(StepKind::Arms));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageArms);
    for (QPushButton* button : armButtons())
        EXPECT_EQ(button->text(), "Edit");
    EXPECT_TRUE(arms->isCompleted());

    // The supports: two bars picked across the palate between the band ends nearest the front and the
    // back, clear of the expander placed by its step, and the preview with its separate supports body.
    ASSERT_TRUE(clickStep(StepKind::Supports));
    auto* supports = stepCommand<CmdSupports>(StepKind::Supports);
    ASSERT_NE(supports, nullptr);
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageSupports);
    pickSupportBars();
    ASSERT_TRUE(ui().pbPreview_Supports->isEnabled());
    ui().pbPreview_Supports->click();
    ASSERT_TRUE(waitUntil([&] { return !supports->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"frameWork_preview", "supports_preview"})
        EXPECT_NE(scene()->getObject3D(name), nullptr) << name;
    // The framework now holds the arms beside the bands.
    ASSERT_NE(scene()->getObject3D("frameWork_preview"), nullptr);
    EXPECT_TRUE(scene()->getObject3D("frameWork_preview")->isVisible());
    EXPECT_GT(scene()->getObject3D("frameWork_preview")->mesh->faces.size(), bandsPreviewFaces);
}

TEST_F(DesignWalkTest, NewDocumentToPreviewedBandsSavedAndOpenedAgain) {
    // With the undercut correction on, as a design starts: the bands are previewed on the undercut model.
    keepUndercutCorrection = true;
    ASSERT_NO_FATAL_FAILURE(walkToSupports());

    // Saved, a new document, the project opened again: the bands, arms and supports are back.
    saveNewAndReopen();
    if (HasFatalFailure()) return;
    EXPECT_EQ(wizard().scheme(), 0);
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1", "bar_def_0", "bar_def_1"})
        EXPECT_NE(scene()->getObject3D(name), nullptr) << name;
    EXPECT_EQ(scene()->getObject3D("band_2"), nullptr);
    for (const char* name : {"bar_0", "bar_1"})
        EXPECT_NE(scene()->getCurve3D(name), nullptr) << name;
    for (int arm = 0; arm < 4; ++arm) {
        SCOPED_TRACE(arm);
        ASSERT_NE(armDefinition(arm), nullptr);
        EXPECT_EQ(armDefinition(arm)->mesh->vertices, armPoints[std::size_t(arm)]);
        EXPECT_EQ(armDefinition(arm)->mesh->colors, armDirections[std::size_t(arm)]);
        EXPECT_NE(scene()->getCurve3D(QStringLiteral("arm_%1").arg(arm)), nullptr);
    }
    ASSERT_NE(scene()->getObject3D(expanderName), nullptr);
    EXPECT_TRUE(scene()->getObject3D(expanderName)->positioned);
    for (const char* name : {"connectors", "handlers"})
        EXPECT_NE(scene()->getObject3D(name), nullptr) << name;
    // The painted areas go back onto the working arch as the band step replays them.
    auto reopened = std::unique_ptr<Command>(createManualSelection(window.get()));
    ASSERT_NE(reopened, nullptr);
    reopened->initWithPreselections();
    settle();
    EXPECT_TRUE(archMesh().face_selection == painted);
    EXPECT_TRUE(reopened->isCompleted());
    reopened->leaveCommand();
    // The stored arms and supports reached through the bar: the arms offered for editing and done, the bars
    // defined.
    ASSERT_TRUE(clickStep(StepKind::Arms));
    auto* reopenedArms = stepCommand<CmdArms>(StepKind::Arms);
    ASSERT_NE(reopenedArms, nullptr);
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageArms);
    for (QPushButton* button : armButtons())
        EXPECT_EQ(button->text(), "Edit");
    EXPECT_TRUE(reopenedArms->isCompleted());
    ASSERT_TRUE(clickStep(StepKind::Supports));
    auto* reopenedSupports = stepCommand<CmdSupports>(StepKind::Supports);
    ASSERT_NE(reopenedSupports, nullptr);
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageSupports);
    EXPECT_TRUE(reopenedSupports->isDefined());
    // The stored expander is shown finished and, redefined, taken back into editing at its stored pose.
    ASSERT_TRUE(clickStep(StepKind::Expander));
    auto* positioner = stepCommand<CmdRPEPositioner>(StepKind::Expander);
    ASSERT_NE(positioner, nullptr);
    EXPECT_EQ(scene()->getObject3D("Expander"), nullptr);
    EXPECT_TRUE(positioner->isCompleted());
    positioner->setConfirmation(
        [](const QString& text, const QString&) { return text == "Redefine Expander?"; });
    ASSERT_TRUE(ui().pbRedefineExpander->isEnabled());
    ui().pbRedefineExpander->click();
    const Object3D* edited = scene()->getObject3D("Expander");
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->collisionName, expanderName);
    EXPECT_LT(meshkernel::dist(edited->mesh->getFrameOrigin(), expanderOrigin), 1e-4f);
    EXPECT_LT(meshkernel::dist(edited->mesh->getFrameAxisY(), -expanderY), 1e-4f);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
}

// The Wexa: the arches imported through the workflow step, oriented on the upper arch and accepted, which
// refines both; the upper principal unloading area painted over both first molars on the refined model
// and previewed as its shell; on to the bars, an upper right bar picked from the first molar to the first
// premolar, and the last step's next button makes the internal models, which a new preview of the area
// outdates.
TEST_F(DesignWalkTest, WexaArchesThroughAnUnloadingAreaAndABarToTheInternalModels) {
    const turnedarch::Arch upper = turnedarch::makeArch(true);
    const turnedarch::Arch lower = turnedarch::makeArch(false);

    ASSERT_TRUE(window->newDocument(true));
    stepButton(0)->click();
    settle();
    CmdWizardChoice* choice = wizard().workflowChoice();
    ASSERT_NE(choice, nullptr);
    {
        ModalAnswers answers(QMessageBox::Ok, true);
        ui().tbWeXA->click();
    }
    ASSERT_EQ(wizard().scheme(), 23);
    ASSERT_TRUE(wizard().variableStepKinds().contains(StepKind::UnloadingAreas));
    importArches(*choice, upper, lower);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(clickStep(StepKind::Orientation));
    auto* orienter = stepCommand<CmdOrthoModelsOrienter>(StepKind::Orientation);
    ASSERT_NE(orienter, nullptr);
    Object3D* upperArch = scene()->getObject3D("upperArch");
    ASSERT_NE(upperArch, nullptr);
    std::vector<std::size_t> molars;
    for (int number : {16, 26})
        molars.push_back(
            nearestVertex(*upperArch->mesh, upper.turn * turnedarch::tooth(upper.teeth, number)->origin));
    ui().pbPickRefsPoints->click();
    settle();
    pickReferencePoints(*scene(), upper);
    ASSERT_TRUE(waitUntil([&] { return !orienter->isEvaluating(); }, kJobLimitMs));
    settle();
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    ASSERT_TRUE(waitUntil([&] { return !orienter->isRefining(); }, kJobLimitMs));
    settle();
    for (const char* name : {"upper_refined", "lower_refined"})
        ASSERT_NE(scene()->getObject3D(name), nullptr) << name;
    ASSERT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::UnloadingAreas));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageUnloadingArea);
    auto* areas = stepCommand<CmdUnloadingAreas>(StepKind::UnloadingAreas);
    ASSERT_NE(areas, nullptr);
    EXPECT_EQ(areas->workingModel(), scene()->getObject3D("upper_refined"));
    EXPECT_TRUE(scene()->isContinuousPickMode());

    // A brush of about 3 mm over both first molars, as the oriented arch has them.
    Mesh& refined = *scene()->getObject3D("upper_refined")->mesh;
    refined.need_bounding_sphere();
    ui().hsLocalSelectionRadius_UBands->setValue(
        int(std::lround(3.0f * 4000.0f / refined.bounding_sphere.r)));
    ui().dsbOffset_UBands->setValue(0.8);
    for (std::size_t v : molars)
        emit scene()->pointPicked(refined.vertices[nearestVertex(refined, upperArch->mesh->vertices[v])]);
    emit scene()->pickContinuoslyEnd();
    ASSERT_TRUE(areas->isDefined());
    ui().pbPreview_UBands->click();
    ASSERT_TRUE(waitUntil([&] { return !areas->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_NE(scene()->getObject3D("selection_0_0.8"), nullptr);
    EXPECT_NE(scene()->getObject3D("band_0_0.8"), nullptr);
    const Object3D* disc = scene()->getObject3D("udisc");
    ASSERT_NE(disc, nullptr);
    EXPECT_GT(disc->mesh->faces.size(), 0u);
    EXPECT_EQ(scene()->getObject3D("ldisc"), nullptr) << "no lower area, no lower shell";
    EXPECT_TRUE(disc->isVisible());
    EXPECT_TRUE(areas->isCompleted());
    EXPECT_FALSE(scene()->isContinuousPickMode()) << "the built area is shown, not painted";
    EXPECT_EQ(areas->uiStep(), 0);

    // The bars: the area is completed, so the step is left as it is.
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();
    ASSERT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::UnloadingBars));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageUnloadingBars);
    EXPECT_NE(scene()->getObject3D("udisc"), nullptr) << "the shell outlives its step";
    auto* bars = stepCommand<CmdUnloadingBars>(StepKind::UnloadingBars);
    ASSERT_NE(bars, nullptr);
    EXPECT_FALSE(bars->isCompleted());
    ui().pbUBarRight->click();
    ASSERT_EQ(bars->currentBarIndex(), 0);
    std::array<point, 2> ends;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const point at = upper.turn * turnedarch::tooth(upper.teeth, i == 0 ? 16 : 14)->origin;
        ends[i] = upperArch->mesh->vertices[nearestVertex(*upperArch->mesh, at)];
        emit scene()->pointPickedOnObject(ends[i], 0, "upperArch");
    }
    settle();
    EXPECT_EQ(bars->pickedCount(), 0) << "two picks define the bar";
    const Object3D* definition = scene()->getObject3D("bar_def_0");
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->mesh->vertices.size() % 7, 0u);
    const std::size_t sections = definition->mesh->vertices.size() / 7;
    ASSERT_GE(sections, 3u);
    EXPECT_LT(meshkernel::dist(definition->mesh->vertices[0], ends[0]), 1e-3f);
    EXPECT_LT(meshkernel::dist(definition->mesh->vertices[sections - 1], ends[1]), 1e-3f);
    EXPECT_NE(scene()->getCurve3D("bar_0"), nullptr);
    EXPECT_NE(bars->editor(), nullptr);
    // Inside the middle section's rectangle, on all four sides of its centre: the bar stands out of the
    // arch on some of them.
    std::vector<point> barProbes;
    const auto row = [&](int r) {
        return definition->mesh->vertices[std::size_t(r) * sections + sections / 2];
    };
    for (int r : {2, 3, 4, 5})
        barProbes.push_back(row(0) + row(r) * 0.8f);
    const std::vector<point> shellPoints = scene()->getObject3D("udisc")->mesh->vertices;

    // The bars' next button runs the internal models' job; the workflow then goes on to edit them.
    ASSERT_TRUE(ui().tbNext->isEnabled()) << "the internal models are still to be made";
    ui().tbNext->click();
    ASSERT_TRUE(waitUntil([&] { return !bars->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    const Object3D* internal = scene()->getObject3D("upper_internal");
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(scene()->getObject3D("lower_internal"), nullptr) << "the lower arch has nothing to unite";
    meshchecks::expectClosedOutward(*internal->mesh, "upper_internal");
    const meshkernel::TriangleBVH solid(internal->mesh);
    int outside = 0;
    for (std::size_t v = 0; v < shellPoints.size(); v += 17)
        if (solid.signedDistance(shellPoints[v]) > 0.05) ++outside;
    EXPECT_EQ(outside, 0) << "shell vertices outside the internal model";
    for (const point& p : barProbes)
        EXPECT_LT(solid.signedDistance(p), 0.0) << "a point of the bar";
    EXPECT_TRUE(bars->isCompleted());
    EXPECT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::InternalShapes));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageLocalChanges);
    auto* shapes = stepCommand<CmdLocalChanges>(StepKind::InternalShapes);
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->edited(), internal) << "the upper internal shape is edited";
    EXPECT_TRUE(internal->isVisible());
    EXPECT_TRUE(shapes->isCompleted());
    EXPECT_TRUE(ui().tbNext->isEnabled()) << "the Wexa editor comes next";
    EXPECT_EQ(stepOfKind(StepKind::WexaEditor), stepOfKind(StepKind::InternalShapes) + 1);
    EXPECT_NE(scene()->getObject3D("bar_def_0"), nullptr) << "the bar stays for editing";

    // Back on the areas, a new preview replaces the shell the internal models were made of: they go.
    ASSERT_TRUE(clickStep(StepKind::UnloadingAreas));
    ASSERT_TRUE(ui().pbPreview_UBands->isEnabled());
    ui().pbPreview_UBands->click();
    ASSERT_TRUE(waitUntil([&] { return !areas->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_NE(scene()->getObject3D("udisc"), nullptr);
    EXPECT_EQ(scene()->getObject3D("upper_internal"), nullptr);
    EXPECT_FALSE(bars->isCompleted());
    EXPECT_NE(scene()->getObject3D("bar_def_0"), nullptr) << "the bar is kept";
}

// The road goes on to the framework: built through its step, rebuilt by an option after a refused and an
// accepted question, exported with both arches as STL and as PLY and read back, then given a hook and an
// additional arm on the arms page and built again with them.
TEST_F(DesignWalkTest, TheFrameworkBuiltRebuiltExportedAndBuiltAgainWithAHookAndAnAdditionalArm) {
    ASSERT_NO_FATAL_FAILURE(walkToSupports());
    ASSERT_TRUE(clickStep(StepKind::Framework));
    auto* frame = stepCommand<CmdMakeOrthoFrame>(StepKind::Framework);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageOrthoFramework);
    QStringList asked;
    QList<bool> answers;
    const auto answerer = [&](const QString& text, const QString&) {
        asked << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    };
    frame->setConfirmation(answerer);
    const auto built = [&] {
        const bool ended = waitUntil([&] { return !frame->isJobRunning(); }, kJobLimitMs);
        settle();
        return ended;
    };
    EXPECT_FALSE(frame->isCompleted());
    ui().pbRebuildFrameWork->click();
    ASSERT_TRUE(frame->isJobRunning());
    ASSERT_TRUE(built());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    Object3D* framework = scene()->getObject3D("frameWork");
    ASSERT_NE(framework, nullptr);
    EXPECT_GT(framework->mesh->faces.size(), 0u);
    EXPECT_TRUE(framework->isVisible());
    ASSERT_NE(scene()->getObject3D("supports"), nullptr) << "the bars are built as a body of their own";
    EXPECT_TRUE(frame->isCompleted());
    for (const char* name : {"band_0", "band_1"})
        EXPECT_FALSE(scene()->getObject3D(name)->isVisible()) << name << ": the result view";

    // The compaction asked for and refused: the box goes back and the framework stays; accepted: the
    // framework is discarded and built again.
    answers << false;
    ui().cbExportCompacted->click();
    settle();
    EXPECT_EQ(asked, QStringList{"Spaces reduction"});
    EXPECT_FALSE(ui().cbExportCompacted->isChecked());
    EXPECT_EQ(scene()->getObject3D("frameWork"), framework);
    EXPECT_FALSE(frame->isJobRunning());
    ui().cbExportCompacted->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(ui().cbExportCompacted->isChecked());
    EXPECT_TRUE(frame->isJobRunning());
    EXPECT_EQ(scene()->getObject3D("frameWork"), nullptr) << "discarded before the build";
    ASSERT_TRUE(built());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    framework = scene()->getObject3D("frameWork");
    ASSERT_NE(framework, nullptr);
    const std::size_t plainFaces = framework->mesh->faces.size();
    EXPECT_GT(plainFaces, 0u);

    // The export with the arch models: the framework and both arches under the chosen name, each read back.
    ui().cbExportArches->setChecked(true);
    FileDialogAnswerer dialogs;
    for (const char* suffix : {"stl", "ply"}) {
        SCOPED_TRACE(suffix);
        const QString chosen = file(QStringLiteral("walk.%1").arg(suffix));
        ASSERT_NO_FATAL_FAILURE(exportFramework(*frame, dialogs, chosen));
        for (const QString& part : {QString(), QStringLiteral("_upper"), QStringLiteral("_lower")}) {
            const QString path = file(QStringLiteral("walk%1.%2").arg(part, suffix));
            SCOPED_TRACE(path.toStdString());
            EXPECT_TRUE(frame->lastExportReport().contains(QDir::toNativeSeparators(path)));
            std::unique_ptr<Mesh> back(Mesh::loadString(path.toStdString()));
            ASSERT_NE(back, nullptr);
            EXPECT_GT(back->faces.size(), 0u);
        }
        std::unique_ptr<Mesh> exported(Mesh::loadString(chosen.toStdString()));
        ASSERT_NE(exported, nullptr);
        EXPECT_GE(exported->faces.size(), plainFaces) << "the framework itself";
        boxes.seen.clear();
    }

    // The arms page: a hook on the left first molar and an additional arm from the right band's front
    // end along the arch.
    ASSERT_TRUE(clickStep(StepKind::Arms));
    auto* arms = stepCommand<CmdArms>(StepKind::Arms);
    ASSERT_NE(arms, nullptr);
    arms->setConfirmation(answerer);
    ui().pbPickHookPosition->click();
    emit scene()->pointPickedOnObject(archMesh().vertices[molars[1]], 0, wizard().workingArchName());
    ASSERT_NE(scene()->getCurve3D("hook_left"), nullptr);
    ui().pbAddArm->click();
    ASSERT_TRUE(ui().lwAdditionalsArms->currentItem());
    const point start = bandEnd("band_0", true);
    emit scene()->pointPickedOnObject(start, 0, "band_0");
    const std::size_t end =
        nearestVertex(archMesh(), upper.turn * turnedarch::tooth(upper.teeth, 14)->origin);
    emit scene()->pointPickedOnObject(archMesh().vertices[end], 0, wizard().workingArchName());
    ASSERT_NE(scene()->getFirstObject3DContaining("armAdd_def_0_"), nullptr);
    ASSERT_NE(scene()->getCurve3D("armAdd_0"), nullptr);
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    // The arm in its editor is finished as the workflow moves on.
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();
    EXPECT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::Supports));
    // A changed arm clears the later steps, the support bars with them: they are picked again.
    EXPECT_EQ(scene()->getCurve3D("bar_0"), nullptr);
    pickSupportBars();
    ASSERT_TRUE(clickStep(StepKind::Framework));
    QString refusal;
    const auto record = collectFrameworkJob(*scene(), wizard(), *frame, 0.2f, frame->pageState(), refusal);
    ASSERT_TRUE(record) << refusal.toStdString();
    const std::vector<Curve3D*> expected{scene()->getCurve3D("armAdd_0"), scene()->getCurve3D("hook_left")};
    EXPECT_EQ(record->extraArms, expected) << "the additional arm, then the hook";
    ui().pbRebuildFrameWork->click();
    ASSERT_TRUE(frame->isJobRunning());
    ASSERT_TRUE(built());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    framework = scene()->getObject3D("frameWork");
    ASSERT_NE(framework, nullptr);
    EXPECT_GT(framework->mesh->faces.size(), plainFaces) << "the hook and the arm are built in";
    for (const char* name : {"hook_left", "armAdd_0"})
        EXPECT_FALSE(scene()->getCurve3D(name)->isVisible()) << name << ": the result view";
}

// The road goes on to a framework with its decorations: built through its step, catalogue tubes picked on
// the vestibular side of both bands from the "Tavro tubes" tab, a label along support bar 1 and a model
// label typed; then exported with the tubes on and off and each file read back, and with the arch
// models, whose bases carry the model label. Scheme 0 has no TADs: asking for the arch models shows no
// analogs.
TEST_F(DesignWalkTest, TubesLabelAndModelLabelOnTheBuiltFrameworkExportedWithTheTubeSeats) {
    ASSERT_NO_FATAL_FAILURE(walkToSupports());
    ASSERT_TRUE(clickStep(StepKind::Framework));
    auto* frame = stepCommand<CmdMakeOrthoFrame>(StepKind::Framework);
    ASSERT_NE(frame, nullptr);
    QStringList asked;
    frame->setConfirmation([&](const QString& text, const QString&) {
        asked << text;
        return true;
    });
    ui().pbRebuildFrameWork->click();
    ASSERT_TRUE(waitUntil([&] { return !frame->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    Object3D* framework = scene()->getObject3D("frameWork");
    ASSERT_NE(framework, nullptr);

    // A tube on each side, each picked at the framework's point furthest out on that side: the band's
    // outer face.
    QTabWidget* tabs = frame->tools();
    int tubesTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == "Tavro tubes") tubesTab = i;
    ASSERT_GE(tubesTab, 0);
    EXPECT_TRUE(tabs->isTabEnabled(tubesTab));
    tabs->setCurrentIndex(tubesTab);
    frame->tubes()->setChecked(true);
    settle();
    const std::vector<point>& built = framework->mesh->vertices;
    ASSERT_FALSE(built.empty());
    const auto byX = [](const point& a, const point& b) { return a[0] < b[0]; };
    const struct {
        point at;
        const char* tube;
    } sides[] = {{*std::max_element(built.begin(), built.end(), byX), "tube_left"},
                 {*std::min_element(built.begin(), built.end(), byX), "tube_right"}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.tube);
        ASSERT_TRUE(frame->pickTube()->isEnabled());
        frame->pickTube()->click();
        emit scene()->pointPickedOnObject(side.at, 0, "frameWork");
        settle();
        const Object3D* tube = scene()->getObject3D(side.tube);
        ASSERT_NE(tube, nullptr) << "the pick on the vestibular side places the tube";
        EXPECT_FALSE(scene()->isPickPointMode());
        EXPECT_TRUE(tube->isVisible());
    }
    EXPECT_EQ(scene()->getObjects3DContaining("tube_").size(), 2);

    // The label along support bar 1, fitting it (grey); the model label kept as its hidden marker.
    frame->label()->setText("AB");
    settle();
    const Object3D* label = scene()->getObject3D("label_AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getColor(), QColor(100, 100, 100)) << "the text fits the bar";
    {
        label->mesh->need_bounding_box();
        const std::vector<point> bar = scene()->getCurve3D("bar_1")->getPoints(false);
        ASSERT_FALSE(bar.empty());
        const meshkernel::KDtree tree(bar);
        const point centre = label->mesh->bounding_box.center();
        const float* near = tree.nearest_point(centre.data());
        ASSERT_NE(near, nullptr);
        EXPECT_LT(meshkernel::dist(centre, point(near[0], near[1], near[2])), 3.0f)
            << "the label lies just below the bar";
    }
    frame->modelLabel()->setText("M1");
    settle();
    const Marker3D* modelLabel = scene()->getMarker3D("name_M1");
    ASSERT_NE(modelLabel, nullptr);
    EXPECT_FALSE(modelLabel->isVisible());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();

    // The arch models asked for: a scheme without TADs has no analogs to show. The exports below are of
    // the framework alone.
    ASSERT_FALSE(wizard().isTadScheme());
    ui().cbExportArches->setChecked(true);
    settle();
    EXPECT_TRUE(scene()->getObjects3DContaining("analog_").isEmpty());
    ui().cbExportArches->setChecked(false);

    // Exported with the tubes on, then off: each framework file read back.
    FileDialogAnswerer dialogs;
    std::unique_ptr<Mesh> exported[2];
    for (const bool tubesOn : {true, false}) {
        SCOPED_TRACE(tubesOn ? "tubes on" : "tubes off");
        frame->tubes()->setChecked(tubesOn);
        settle();
        const QString chosen = file(tubesOn ? "seats.stl" : "plain.stl");
        ASSERT_NO_FATAL_FAILURE(exportFramework(*frame, dialogs, chosen));
        boxes.seen.clear();
        exported[tubesOn ? 0 : 1].reset(Mesh::loadString(chosen.toStdString()));
        ASSERT_NE(exported[tubesOn ? 0 : 1], nullptr);
        ASSERT_GT(exported[tubesOn ? 0 : 1]->faces.size(), 0u);
    }
    const Mesh& seated = *exported[0];
    const Mesh& plain = *exported[1];

    // Both files carry the label: its outer vertices are theirs.
    for (const Mesh* m : {&seated, &plain}) {
        const meshkernel::KDtree tree(m->vertices);
        std::size_t kept = 0;
        for (const point& v : label->mesh->vertices)
            if (tree.nearest_point(v.data(), 1e-6f)) ++kept;
        EXPECT_GT(kept, label->mesh->vertices.size() / 2) << "the label united with the framework";
    }
    // The seats: the file with the tubes on has surface the plain one lacks, and all of it lies at the
    // tubes, at each of them.
    const meshkernel::KDtree plainTree(plain.vertices);
    std::size_t atTube[2] = {0, 0};
    std::size_t elsewhere = 0;
    for (const point& v : seated.vertices) {
        if (plainTree.nearest_point(v.data(), 1e-4f)) continue;
        bool placed = false;
        for (int t = 0; t < 2; ++t) {
            Mesh& tube = *scene()->getObject3D(sides[t].tube)->mesh;
            tube.need_bounding_box();
            const point lo = tube.bounding_box.min - point(2, 2, 2),
                        hi = tube.bounding_box.max + point(2, 2, 2);
            if (v[0] >= lo[0] && v[1] >= lo[1] && v[2] >= lo[2] && v[0] <= hi[0] && v[1] <= hi[1] &&
                v[2] <= hi[2]) {
                ++atTube[t];
                placed = true;
                break;
            }
        }
        if (!placed) ++elsewhere;
    }
    EXPECT_GT(atTube[0], 0u) << "the left tube's seat";
    EXPECT_GT(atTube[1], 0u) << "the right tube's seat";
    EXPECT_EQ(elsewhere, 0u) << "the seats change the framework at the tubes only";

    // With the arch models: the synthetic arches are closed, so their bases are built without a
    // question, and the model label is engraved into both; every file is written.
    ui().cbExportArches->setChecked(true);
    settle();
    ASSERT_NO_FATAL_FAILURE(exportFramework(*frame, dialogs, file("models.stl")));
    for (const auto& [part, arch] : {std::pair{"_upper", "upperArch"}, std::pair{"_lower", "lowerArch"}}) {
        SCOPED_TRACE(part);
        std::unique_ptr<Mesh> model(
            Mesh::loadString(file(QStringLiteral("models%1.stl").arg(part)).toStdString()));
        ASSERT_NE(model, nullptr);
        EXPECT_GT(model->faces.size(), scene()->getObject3D(arch)->mesh->faces.size())
            << "the closed model with the name cut into it";
        meshchecks::expectClosedOutward(*model, part);
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
}

// The retainer road, scheme 10: the arches oriented, bands painted over the first molars, a hole on the
// first band's area, two supports across the palate and their preview, and the retainer built by the
// framework step.
TEST_F(DesignWalkTest, TheRetainerRoadFromNewDocumentToTheBuiltRetainer) {
    const turnedarch::Arch upper = turnedarch::makeArch(true);
    const turnedarch::Arch lower = turnedarch::makeArch(false);
    QStringList productDialogs;
    startDesign(3, upper, lower, productDialogs);
    if (HasFatalFailure()) return;
    ASSERT_EQ(wizard().scheme(), 10);
    ASSERT_EQ(wizard().variableStepKinds(),
              (QList<StepKind>{StepKind::WorkflowChoice, StepKind::Orientation, StepKind::Bands,
                               StepKind::RetainerHoles, StepKind::RetainerSupports, StepKind::Framework,
                               StepKind::Order}));
    const std::vector<std::size_t> molars = molarVertices(upper);
    orientAndAccept(upper);
    if (HasFatalFailure()) return;
    ASSERT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::Bands));
    paintMolarBands(molars);
    // Leaving the band step builds its areas.
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1"})
        ASSERT_NE(scene()->getObject3D(name), nullptr) << name;

    // A hole in the middle of the first area.
    ASSERT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::RetainerHoles));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageRetainerHoles);
    const Mesh& area = *scene()->getObject3D("selection_0")->mesh;
    point centre(0, 0, 0);
    for (const point& v : area.vertices)
        centre += v;
    const point holeAt = area.vertices[nearestVertex(area, centre / float(area.vertices.size()))];
    ui().pbAddRetainerHole->click();
    emit scene()->pointPickedOnObject(holeAt, 0, wizard().workingArchName());
    ASSERT_NE(scene()->getMarker3D("rhole_0_0.45"), nullptr);
    EXPECT_EQ(ui().lwRetainerHoles->count(), 1);
    EXPECT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();

    // Two supports across the palate between the band ends nearest the front and the back, previewed.
    ASSERT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::RetainerSupports));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageRetainerSupports);
    auto* supports = stepCommand<CmdRetainerSupports>(StepKind::RetainerSupports);
    ASSERT_NE(supports, nullptr);
    for (int support : {0, 1}) {
        (support == 0 ? ui().pbRSupport0 : ui().pbRSupport1)->click();
        emit scene()->pointPickedOnObject(bandEnd("band_0", support == 0), 0, "band_0");
        emit scene()->pointPickedOnObject(bandEnd("band_1", support == 0), 0, "band_1");
        EXPECT_NE(scene()->getCurve3D(QStringLiteral("retsupp_%1").arg(support)), nullptr) << support;
    }
    EXPECT_TRUE(supports->isCompleted());
    ASSERT_TRUE(ui().pbPreview_Retainer_Support->isEnabled());
    ui().pbPreview_Retainer_Support->click();
    ASSERT_TRUE(waitUntil([&] { return !supports->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    const Object3D* preview = scene()->getObject3D("frameWork_preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->mesh->faces.size(), 0u);

    // The framework step builds the retainer.
    ASSERT_TRUE(ui().tbNext->isEnabled());
    ui().tbNext->click();
    settle();
    ASSERT_EQ(wizard().currentStepIndex(), stepOfKind(StepKind::Framework));
    auto* frame = stepCommand<CmdMakeOrthoFrame>(StepKind::Framework);
    ASSERT_NE(frame, nullptr);
    ui().pbRebuildFrameWork->click();
    ASSERT_TRUE(waitUntil([&] { return !frame->isJobRunning(); }, kJobLimitMs));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    const Object3D* retainer = scene()->getObject3D("frameWork");
    ASSERT_NE(retainer, nullptr);
    EXPECT_GT(retainer->mesh->faces.size(), 0u);
    EXPECT_NE(scene()->getMarker3D("rhole_0_0.45"), nullptr) << "the hole stays for the project";
    const std::vector<point> supportDefinition = scene()->getObject3D("retsupp_def_1")->mesh->vertices;

    // Saved and opened again: the hole listed on its page at its place and size, the supports defined.
    saveNewAndReopen();
    if (HasFatalFailure()) return;
    EXPECT_EQ(wizard().scheme(), 10);
    ASSERT_TRUE(clickStep(StepKind::RetainerHoles));
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageRetainerHoles);
    ASSERT_EQ(ui().lwRetainerHoles->count(), 1);
    EXPECT_EQ(ui().lwRetainerHoles->item(0)->text(), "Hole 0");
    const Marker3D* hole = scene()->getMarker3D("rhole_0_0.45");
    ASSERT_NE(hole, nullptr);
    EXPECT_LT(meshkernel::dist(hole->getPosition(), holeAt), 1e-4f);
    EXPECT_FLOAT_EQ(hole->getRadius(), 0.45f);
    EXPECT_DOUBLE_EQ(ui().dsbCurrentRetainerHoleDiameter->value(), 0.9);
    ASSERT_TRUE(clickStep(StepKind::RetainerSupports));
    auto* reopened = stepCommand<CmdRetainerSupports>(StepKind::RetainerSupports);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isCompleted());
    EXPECT_EQ(ui().pbRSupport0->text(), "Edit");
    ASSERT_NE(scene()->getObject3D("retsupp_def_1"), nullptr);
    EXPECT_EQ(scene()->getObject3D("retsupp_def_1")->mesh->vertices, supportDefinition);
}

// The TAD road, scheme 2 (scan bodies): the upper arch as the scan shows it, with roughened scan bodies at
// known poses (synthetic_tads.h); the TADs step, right after the workflow, identifies the anterior right
// TAD from one pick on its scan body and places the TAD model there.
TEST_F(DesignWalkTest, TheTadsStepOfAScanBodyProjectPlacesATad) {
    turnedarch::Arch upper = turnedarch::makeArch(true), lower = turnedarch::makeArch(false);
    ASSERT_TRUE(upper.original) << "the synthetic arch union failed";
    std::vector<synthetic::PlacedTad> tads = synthetic::palateTads(synthetic::TadBody::ScanBody);
    upper.turned = std::make_unique<Mesh>(*upper.original);
    synthetic::addTads(*upper.turned, tads);
    QStringList productDialogs;
    startDesign(4, upper, lower, productDialogs);  // the TADs tile, scan bodies by default
    if (HasFatalFailure()) return;
    ASSERT_EQ(wizard().scheme(), 2);
    ASSERT_EQ(stepOfKind(StepKind::Tads), 2) << "the TADs come first after the workflow";
    ASSERT_TRUE(clickStep(StepKind::Tads));
    auto* tadsStep = stepCommand<CmdTADS>(StepKind::Tads);
    ASSERT_NE(tadsStep, nullptr);
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageTadsLocator);
    EXPECT_FALSE(tadsStep->isCompleted());

    ui().pbPickTADS1->click();
    settle();
    ASSERT_TRUE(scene()->isPickPointMode());
    emit scene()->pointPickedOnObject(tads[0].pick, 0, "upperArch");
    // Up to 120 ICP runs (both scan-body templates, each also turned): longer than the other jobs.
    ASSERT_TRUE(waitUntil([&] { return !tadsStep->isIdentifying(); }, 900000));
    settle();
    Object3D* screw = scene()->getObject3D("screw_0");
    ASSERT_NE(screw, nullptr);
    std::unique_ptr<Mesh> model(tadScrewMesh());
    const point head = tads[0].pose * model->getFrameOrigin();
    EXPECT_LT(meshkernel::dist(screw->mesh->getFrameOrigin(), head), 0.05f);
    EXPECT_GT(meshkernel::dot(screw->mesh->getFrameAxisY(),
                              tads[0].pose * model->getFrameAxisY() - tads[0].pose * point(0, 0, 0)),
              0.999f);
    EXPECT_TRUE(tadsStep->hasRequiredTads());
    EXPECT_TRUE(ui().wizardframe->isEnabled());
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageTadsLocator);
    EXPECT_EQ(ui().pbPickTADS1->text(), "Redefine");
}

}  // namespace
