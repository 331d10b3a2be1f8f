// The design workflow's step lists: which kinds each scheme has, against a table written per family; the
// step bar the Wizard builds from them on the real main window; a walk through every scheme's steps that
// opens each step's page and leaves it; and what a scheme change keeps, leaves and deletes.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/bondingform.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/cmdannotations.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "builders/schemetraits.h"
#include "debug_capture.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "scene_test_support.h"

// Kinds by number in the failure messages.
void PrintTo(StepKind kind, std::ostream* out) {
    *out << "StepKind " << int(kind);
}

namespace {

using K = StepKind;

constexpr int kFirstScheme = -1;
constexpr int kLastScheme = 64;

std::vector<int> allSchemes() {
    std::vector<int> ids;
    for (int id = kFirstScheme; id <= kLastScheme; ++id)
        ids.push_back(id);
    return ids;
}

// The kinds the table below speaks for; a kind registered later adds its column to it.
const std::set<StepKind> kTabled = {K::WorkflowChoice,
                                    K::Tads,
                                    K::Orientation,
                                    K::Segmentation,
                                    K::Expander,
                                    K::Bands,
                                    K::UnloadingAreas,
                                    K::UnloadingBars,
                                    K::InternalShapes,
                                    K::Arms,
                                    K::Supports,
                                    K::RetainerHoles,
                                    K::RetainerSupports,
                                    K::Framework,
                                    K::Brackets,
                                    K::TransferBite,
                                    K::Order,
                                    K::Distalizer,
                                    K::DistalizerTransferBite,
                                    K::FaceMask,
                                    K::WexaEditor,
                                    K::WexaModel};

struct Family {
    const char* name;
    std::set<int> schemes;  // empty: every scheme 0..64 no other family holds
    std::vector<StepKind> steps;
};

const Family kFamilies[] = {
    {"no scheme", {-1}, {K::WorkflowChoice}},
    {"the Wexa",
     {23},
     {K::WorkflowChoice, K::Orientation, K::UnloadingAreas, K::UnloadingBars, K::InternalShapes,
      K::WexaEditor, K::WexaModel}},
    {"the face mask", {35}, {K::WorkflowChoice, K::Orientation, K::FaceMask}},
    {"indirect bonding", {42}, {K::WorkflowChoice, K::Segmentation, K::Brackets, K::TransferBite}},
    {"the digital distalizer",
     {54},
     {K::WorkflowChoice, K::Orientation, K::Segmentation, K::Distalizer, K::Bands,
      K::DistalizerTransferBite}},
    {"the bracket tray", {64}, {K::WorkflowChoice, K::Segmentation, K::Brackets}},
    {"the Pellam retainers",
     {10, 14},
     {K::WorkflowChoice, K::Orientation, K::Bands, K::RetainerHoles, K::RetainerSupports, K::Framework,
      K::Order}},
    {"the Mirvo frameworks",
     {21, 22, 29, 30, 31},
     {K::WorkflowChoice, K::Orientation, K::Bands, K::Arms, K::Supports, K::Framework, K::Order}},
    {"the expander appliances",
     {},
     {K::WorkflowChoice, K::Orientation, K::Expander, K::Bands, K::Arms, K::Supports, K::Framework,
      K::Order}},
};

const Family& familyOf(int scheme) {
    for (const Family& f : kFamilies)
        if (f.schemes.count(scheme)) return f;
    return kFamilies[std::size(kFamilies) - 1];
}

std::vector<StepKind> registeredOnly(const std::vector<StepKind>& kinds) {
    std::vector<StepKind> out;
    for (StepKind kind : kinds)
        if (stepRegistration(kind)) out.push_back(kind);
    return out;
}

std::vector<StepKind> tabledOnly(const std::vector<StepKind>& kinds) {
    std::vector<StepKind> out;
    for (StepKind kind : kinds)
        if (kTabled.count(kind)) out.push_back(kind);
    return out;
}

TEST(WorkflowSteps, EachSchemeListsTheStepsOfItsFamilyInWorkflowOrder) {
    for (int scheme : allSchemes()) {
        const Family& family = familyOf(scheme);
        // The TAD schemes of every family define their TADs first, right after the workflow choice.
        std::vector<StepKind> steps = family.steps;
        if (schemetraits::isTad(scheme)) steps.insert(steps.begin() + 1, K::Tads);
        EXPECT_EQ(tabledOnly(stepKindsForScheme(scheme)), registeredOnly(steps))
            << "scheme " << scheme << " (" << family.name << ")";
    }
    // Past the known ids only the workflow choice is left.
    for (int scheme : {-2, 65})
        EXPECT_EQ(stepKindsForScheme(scheme), std::vector<StepKind>{K::WorkflowChoice}) << scheme;
}

TEST(WorkflowSteps, TheRegistrationsServeEachKindOnceWithACaptionAndAFactory) {
    for (StepKind kind : kTabled)
        EXPECT_NE(stepRegistration(kind), nullptr) << int(kind);
    std::set<StepKind> seen;
    for (const StepRegistration& step : stepRegistrations()) {
        EXPECT_TRUE(seen.insert(step.kind).second) << "kind " << int(step.kind) << " registered twice";
        EXPECT_EQ(stepRegistration(step.kind), &step);
        ASSERT_NE(step.caption, nullptr);
        EXPECT_GT(qstrlen(step.caption), 0u);
        EXPECT_NE(step.accepts, nullptr);
        EXPECT_NE(step.create, nullptr);
    }
    // The choice is made once; the bracket step borrows the window's command.
    EXPECT_EQ(stepRegistration(K::WorkflowChoice)->owner, StepOwner::Wizard);
    EXPECT_EQ(stepRegistration(K::Brackets)->owner, StepOwner::Window);
    EXPECT_EQ(stepRegistration(K::Segmentation)->owner, StepOwner::Scheme);
    EXPECT_EQ(stepRegistration(K::TransferBite)->owner, StepOwner::Scheme);
}

class StepBarTest : public MainWindowTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }
    Command* choice() { return wizard().workflowChoice(); }

    QStringList variableTexts() {
        QStringList texts;
        for (int i = 0; i < ui().wizardframeVariableHL->count(); ++i)
            if (auto* button =
                    qobject_cast<QAbstractButton*>(ui().wizardframeVariableHL->itemAt(i)->widget()))
                texts << button->text();
        return texts;
    }
    // The page a step of the kind shows, and the panel of it that must be visible (null: the whole page).
    // Kinds without a row only need a page of their own, not the busy page.
    std::pair<QWidget*, QWidget*> pageOf(StepKind kind) {
        switch (kind) {
            case K::WorkflowChoice:
                return {ui().pageWizardStart, nullptr};
            case K::Tads:
                return {ui().pageTadsLocator, nullptr};
            case K::Orientation:
                return {ui().pageOrientOrthoModels, nullptr};
            case K::Segmentation:
                return {ui().pageTeethSegmenter, ui().frTeethSegmenter};
            case K::Expander:
                return {ui().pageRPEPositioner, nullptr};
            case K::Bands:
                return {ui().pageSelection, nullptr};
            case K::UnloadingAreas:
                return {ui().pageUnloadingArea, nullptr};
            case K::Arms:
                return {ui().pageArms, nullptr};
            case K::Supports:
                return {ui().pageSupports, nullptr};
            case K::RetainerHoles:
                return {ui().pageRetainerHoles, nullptr};
            case K::RetainerSupports:
                return {ui().pageRetainerSupports, nullptr};
            case K::Framework:
                return {ui().pageOrthoFramework, nullptr};
            case K::Brackets:
                return {ui().pageTeethSegmenter, ui().frBrackets};
            case K::TransferBite:
                return {ui().pageTransferBite, nullptr};
            case K::UnloadingBars:
                return {ui().pageUnloadingBars, nullptr};
            case K::InternalShapes:
                return {ui().pageLocalChanges, nullptr};
            case K::Order:
                return {ui().pageFrolix, nullptr};
            case K::Distalizer:
                return {ui().pageDD, nullptr};
            case K::DistalizerTransferBite:
                return {ui().pageDDTransferBite, nullptr};
            case K::FaceMask:
                return {ui().pageFaceMaskPositioner, nullptr};
            case K::WexaEditor:
                return {ui().pageWexaEditor2, nullptr};
            default:
                return {nullptr, nullptr};
        }
    }
    // Nothing a step holds while it runs survives its leaving: step bar and menus are free, the navigation
    // row no longer held in place for a pick sequence, the 3-D view shown, no pick mode left on, no bracket
    // table floating over the view.
    void expectLeftCleanly(const QString& what) {
        EXPECT_TRUE(ui().wizardframe->isEnabled()) << what.toStdString();
        EXPECT_TRUE(window->findChild<QMenuBar*>()->isEnabled()) << what.toStdString();
        EXPECT_FALSE(ui().frameNavigation->sizePolicy().retainSizeWhenHidden()) << what.toStdString();
        EXPECT_EQ(ui().swWorkArea->currentIndex(), 0) << what.toStdString();
        EXPECT_FALSE(scene()->isPickPointMode()) << what.toStdString();
        EXPECT_FALSE(scene()->isContinuousPickMode()) << what.toStdString();
        EXPECT_FALSE(scene()->isPickObjectMode()) << what.toStdString();
        EXPECT_TRUE(scene()->getBondingForm()->isHidden()) << what.toStdString();
    }
    void addArches() {
        scene()->addObject3D(octahedron({0, 0, 0}, 20), "upperArch", false, false);
        scene()->addObject3D(octahedron({0, 30, 0}, 20), "lowerArch", false, false);
    }
};

TEST_F(StepBarTest, TheBarHoldsTheReviewTheWorkflowAndTheSchemesSteps) {
    QAbstractButton* review = qobject_cast<QAbstractButton*>(ui().wizardframeFixedHL->itemAt(0)->widget());
    ASSERT_NE(review, nullptr);
    // From the last id down, so that the first change (to 64) differs from the start (-1).
    std::vector<int> schemes = allSchemes();
    std::reverse(schemes.begin(), schemes.end());
    for (int scheme : schemes) {
        SCOPED_TRACE(scheme);
        wizard().setScheme(scheme);
        const std::vector<StepKind> kinds = stepKindsForScheme(scheme);
        EXPECT_EQ(
            std::vector<StepKind>(wizard().variableStepKinds().begin(), wizard().variableStepKinds().end()),
            kinds);
        QStringList captions;
        for (StepKind kind : kinds)
            captions << QString::fromUtf8(stepRegistration(kind)->caption);
        EXPECT_EQ(variableTexts(), captions);
        // The order step's button shows the order status; no scheme without the step keeps a stale one.
        const bool ordering = std::find(kinds.begin(), kinds.end(), K::Order) != kinds.end();
        const int last = ui().wizardframeVariableHL->count() - 1;
        EXPECT_EQ(wizard().orderButton,
                  ordering ? ui().wizardframeVariableHL->itemAt(last)->widget() : nullptr);
        EXPECT_EQ(wizard().stepCount(), int(kinds.size()) + 1);
        ASSERT_EQ(ui().wizardframeFixedHL->count(), 1);
        EXPECT_EQ(ui().wizardframeFixedHL->itemAt(0)->widget(), review) << "the review button stays";
        EXPECT_NE(qobject_cast<CmdAnnotations*>(wizard().stepCommand(0)), nullptr);
        EXPECT_EQ(wizard().stepCommand(1), choice());
        EXPECT_EQ(wizard().currentStepIndex(), 0);
    }
    EXPECT_EQ(variableTexts(), QStringList{"Workflow"}) << "no scheme: the workflow step alone";
    // The bonding list as the user reads it.
    wizard().setScheme(42);
    EXPECT_EQ(variableTexts(),
              QStringList({"Workflow", "Teeth\nsegmentation", "Brackets\nplacement", "Transfer\nbite"}));
    EXPECT_EQ(wizard().stepCommand(3), window->getBracketsCommand());
}

TEST_F(StepBarTest, EveryStepOfEverySchemeOpensItsPageAndIsLeftCleanly) {
    addArches();
    for (int scheme : allSchemes()) {
        SCOPED_TRACE(scheme);
        wizard().setScheme(scheme);
        const QList<StepKind> kinds = wizard().variableStepKinds();
        // From the review to the workflow step, then each step entered from the workflow step (a move
        // back never post-processes, and the workflow choice is not defined here) and left back to it.
        for (int step = 1; step < wizard().stepCount(); ++step) {
            const StepKind kind = kinds[step - 1];
            const QString what = QString("scheme %1, step %2").arg(scheme).arg(step);
            wizard().goToStep(step);
            ASSERT_EQ(wizard().currentStepIndex(), step) << what.toStdString();
            settle();
            const auto [page, panel] = pageOf(kind);
            QWidget* shown = ui().stackedWidgetCommandUI->currentWidget();
            if (page)
                EXPECT_EQ(shown, page) << what.toStdString();
            else
                EXPECT_NE(shown, ui().pageWaiter) << what.toStdString();
            if (panel) EXPECT_FALSE(panel->isHidden()) << what.toStdString();
            wizard().goToStep(1);
            settle();
            EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWizardStart)
                << what.toStdString();
            expectLeftCleanly(what);
        }
        wizard().goToStep(0);
    }
    EXPECT_FALSE(window->getBracketsCommand()->isPageOpen());
}

// The arms, supports and TADs pages picture the scheme's expander with its product code under it: the
// K2720 and K2721 schemes their own, a K2710 scheme the form's K2710 again after them.
TEST_F(StepBarTest, TheExpanderPicturesShowTheSchemesOwnExpander) {
    addArches();
    const auto image = [](const QIcon& icon) {
        return icon.pixmap(QSize(90, 90)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage k2720 = image(QIcon(QPixmap(":/icons/Resources/Icons/K2720D.png")));
    const QImage k2710 = image(QIcon(QPixmap(":/icons/Resources/Icons/K2710D.png")));
    ASSERT_FALSE(k2720.isNull());
    ASSERT_NE(k2720, k2710);
    const struct {
        K kind;
        QToolButton* picture;
    } pages[] = {
        {K::Arms, ui().tbRPEIcon_Arms}, {K::Supports, ui().tbRPEIcon_Bars}, {K::Tads, ui().tbRPEIcon_TADS}};
    const struct {
        int scheme;
        const char* code;
        const QImage& expected;
    } cases[] = {{0, "K2720", k2720},  {1, "K2710", k2710},  {2, "K2720", k2720},  {8, "K2720", k2720},
                 {19, "K2720", k2720}, {33, "K2720", k2720}, {40, "K2720", k2720}, {62, "K2721", k2720},
                 {63, "K2721", k2720}, {1, "K2710", k2710}};
    std::set<K> seen;
    for (const auto& c : cases) {
        wizard().setScheme(c.scheme);
        const QList<StepKind> kinds = wizard().variableStepKinds();
        for (const auto& page : pages) {
            const int step = int(kinds.indexOf(page.kind)) + 1;
            if (step == 0) continue;
            SCOPED_TRACE(
                QString("scheme %1, %2").arg(c.scheme).arg(page.picture->objectName()).toStdString());
            wizard().goToStep(step);
            settle();
            EXPECT_TRUE(page.picture->isVisibleTo(ui().stackedWidgetCommandUI->currentWidget()));
            EXPECT_EQ(page.picture->text(), c.code);
            EXPECT_EQ(image(page.picture->icon()), c.expected);
            if (QString(c.code) == "K2720") seen.insert(page.kind);
            wizard().goToStep(1);
            settle();
        }
    }
    EXPECT_EQ(seen.size(), std::size(pages)) << "each page is seen on a K2720 scheme";
}

TEST_F(StepBarTest, ASchemeChangeKeepsReviewAndWorkflowLeavesAnOldCurrentStepAndDeletesOldStepsOnce) {
    struct Case {
        const char* name;
        std::function<void(Wizard&)> change;
        int current;  // the step current after the change
    };
    const Case cases[] = {
        {"setScheme", [](Wizard& w) { w.setScheme(64); }, 1},
        // A restart: the workflow choice has no model of its own, so the review is resumed.
        {"setWizardScheme", [](Wizard& w) { w.setWizardScheme(64); }, 0},
        {"reset", [](Wizard& w) { w.reset(); }, 0},
        // The window's path: the step is left and the scene cleared before the Wizard is reset.
        {"a new document", [this](Wizard&) { window->newDocument(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard().setScheme(-1);
        wizard().setScheme(42);
        Command* review = wizard().stepCommand(0);
        Command* choice = wizard().stepCommand(1);
        std::map<QString, int> destroyed;
        std::map<QString, QPointer<Command>> old;
        QObject counting;  // the counters' connections end with the case
        for (int step = 2; step < wizard().stepCount(); ++step) {
            Command* command = wizard().stepCommand(step);
            const QString name = QString::fromLatin1(command->metaObject()->className());
            old[name] = command;
            destroyed[name] = 0;
            QObject::connect(command, &QObject::destroyed, &counting,
                             [&destroyed, name] { ++destroyed[name]; });
        }
        ASSERT_EQ(old.size(), 3u);
        // The transfer bite, an old step, is current.
        wizard().goToStep(4);
        ASSERT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageTransferBite);
        DebugCapture capture;
        c.change(wizard());
        EXPECT_EQ(debugLines().count("Leave the command"), 1) << "the transfer bite is left, once";
        EXPECT_EQ(destroyed["CmdTeethSegmentation"], 1);
        EXPECT_EQ(destroyed["CmdTransferBite"], 1);
        EXPECT_EQ(destroyed["CmdBrackets"], 0) << "the window's command is not the Wizard's to delete";
        EXPECT_FALSE(old["CmdBrackets"].isNull());
        EXPECT_EQ(wizard().stepCommand(0), review);
        EXPECT_EQ(wizard().stepCommand(1), choice);
        EXPECT_EQ(wizard().currentStepIndex(), c.current);
        if (c.current == 1) EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWizardStart);
        // A second change deletes the new list, never the old one again.
        wizard().setScheme(42);
        wizard().setScheme(-1);
        EXPECT_EQ(destroyed["CmdTeethSegmentation"], 1);
        EXPECT_EQ(destroyed["CmdTransferBite"], 1);
    }
}

TEST_F(StepBarTest, AChangeChosenOnTheWorkflowStepKeepsItCurrentAndRunning) {
    wizard().goToStep(1);
    ASSERT_EQ(wizard().currentCommand(), choice());
    DebugCapture capture;
    wizard().setScheme(42);
    EXPECT_EQ(wizard().currentStepIndex(), 1);
    EXPECT_EQ(wizard().currentCommand(), choice());
    EXPECT_FALSE(debugLines().contains("Leave the command")) << "the choice is neither left nor restarted";
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWizardStart);
    auto* workflow = qobject_cast<QAbstractButton*>(ui().wizardframeVariableHL->itemAt(0)->widget());
    ASSERT_NE(workflow, nullptr);
    EXPECT_TRUE(workflow->isChecked());
}

// An opened project resumes where its completed steps end, whatever the workflow command saw before: the
// models it counts are the scene's elements of their names. With only the arches (the review and the
// workflow completed, nothing segmented) the walk ends on the workflow step; without a working arch on the
// review.
TEST_F(StepBarTest, AnOpenedProjectResumesWhereItsCompletedStepsEnd) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->resetDocument();
        wizard().setWizardScheme(0);
        EXPECT_EQ(wizard().currentStepIndex(), 0) << "no working arch";
        // The arches of a project opened after the reset: new elements, as the scene rebuild makes them.
        window->resetDocument();
        addArches();
        wizard().setWizardScheme(42);
        EXPECT_EQ(wizard().currentStepIndex(), 1);
        EXPECT_EQ(wizard().currentCommand(), choice());
    }
}

TEST_F(StepBarTest, AnOpenedBondingProjectsReviewEditsTheBracketsAndKeepsThem) {
    addArches();
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "bracket_11", false, false);
    wizard().setWizardScheme(42);
    ASSERT_EQ(wizard().currentStepIndex(), 1);
    // The review, chosen on the bar.
    qobject_cast<QAbstractButton*>(ui().wizardframeFixedHL->itemAt(0)->widget())->click();
    ASSERT_EQ(wizard().currentStepIndex(), 0);
    EXPECT_NE(qobject_cast<CmdAnnotations*>(wizard().currentCommand()), nullptr);
    EXPECT_FALSE(ui().pbEditBonding->isHidden());

    // The bracket page opened from the review is not the current step: its changes concern the steps
    // after its own (the transfer bite), not the brackets themselves.
    CmdBrackets* brackets = window->getBracketsCommand();
    ui().pbEditBonding->click();
    ASSERT_TRUE(brackets->isDirectMode());
    DebugCapture capture;
    emit brackets->definitionChanged();
    EXPECT_NE(scene()->getObject3D("bracket_11"), nullptr);
    EXPECT_EQ(debugLines().count("Clean the results entities"), 1) << "the transfer bite's results";
    EXPECT_EQ(wizard().currentStepIndex(), 0);

    // Back on the review, whose positions table shows, and on to the workflow step: the table goes.
    ui().pbBack->click();
    ASSERT_FALSE(brackets->isPageOpen());
    EXPECT_FALSE(scene()->getBondingForm()->isHidden());
    ui().tbNext->click();
    EXPECT_EQ(wizard().currentStepIndex(), 1);
    expectLeftCleanly("the review");
}

TEST_F(StepBarTest, TheWindowsEndDeletesTheSchemeStepsButLeavesItsBracketCommandToTheWindow) {
    wizard().setScheme(42);
    wizard().goToStep(3);
    ASSERT_TRUE(window->getBracketsCommand()->isPageOpen());
    QPointer<Command> segmentation = wizard().stepCommand(2);
    QPointer<Command> transferBite = wizard().stepCommand(4);
    QPointer<Command> workflow = choice();
    window.reset();
    EXPECT_TRUE(segmentation.isNull());
    EXPECT_TRUE(transferBite.isNull());
    EXPECT_TRUE(workflow.isNull());
}

}  // namespace
