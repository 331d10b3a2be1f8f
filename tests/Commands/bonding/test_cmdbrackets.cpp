// The bracket command on the real main window: the direct and workflow starts, the page built from the
// scene, its connections, the step queries and results, the usage, analysis, chart and system slots on a
// synthetic arch, and the project round trip.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/cmdannotations.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/wizard.h"
#include "bonding_form_checks.h"
#include "bracket_command_fixture.h"
#include "builders/brackets/bracketmarkers.h"
#include "documents/schemeids.h"
#include "forms/mainwindowform.h"
#include "gl_test_support.h"
#include "mainwindow_fixture.h"
#include "project_load_support.h"
#include "scene_test_support.h"
#include "synthetic_arch.h"
#include "synthetic_arch_scene.h"

namespace {

using brackettest::BracketCommandTest;
using meshkernel::point;

}  // namespace

// --- opening and closing ---

TEST_F(BracketCommandTest, DirectStartShowsThePageAndARestartConnectsEveryWidgetOnce) {
    // The arches go in before the start because the page is built from what the scene holds at
    // that moment.
    add("upperArch");
    add("lowerArch");
    command->startDirectBrackets();
    EXPECT_TRUE(command->isPageOpen());
    EXPECT_TRUE(command->isDirectMode());
    // Page 16 of the stacked widget is the bracket page; the direct start also shows the Back and
    // save buttons, which a workflow start leaves hidden, at least for Back.
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 16);
    EXPECT_FALSE(ui->pbBack->isHidden());
    EXPECT_FALSE(ui->pbDirectSaveChanges->isHidden());
    EXPECT_FALSE(scene()->getBondingForm()->isHidden());
    EXPECT_TRUE(ui->pbStrov->isChecked());
    EXPECT_TRUE(ui->frTeethSegmenter->isHidden());
    EXPECT_TRUE(ui->tbTooth11->isHidden());
    EXPECT_EQ(ui->tbToothA11->toolTip(), "Enable or disable\nbracket usage");

    // This start runs while the page is already open. If it connected the slots a second time, the
    // single click below would ask twice, and the comparison with a one-entry list would fail.
    command->startDirectBrackets();
    tab(true, 1)->click();
    EXPECT_EQ(questions, QStringList{"Change upper arch brackets heights"});
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 1);
}

TEST_F(BracketCommandTest, StepOperationsOnOpenAndClosedPages) {
    add("upperArch");
    // Leaving a closed page changes nothing.
    window->updateWindowTitle(QString(), true);
    // modified() has to read false after this call, so that the mark found after the later leave
    // is known to come from a page that was really open.
    command->leaveCommand();
    EXPECT_FALSE(modified());
    EXPECT_TRUE(scene()->getBondingForm()->isHidden());

    // The workflow start shows the same panel as the direct start but keeps the Back button
    // hidden.
    command->initWithPreselections();
    EXPECT_TRUE(ui->pbBack->isHidden());
    EXPECT_FALSE(scene()->getBondingForm()->isHidden());
    // A second start only logs: the page is not rebuilt, so a marker added since stays.
    flag("bracketUsed_17");
    // Tooth 17 is a molar, and building the page removes bracketUsed markers from molars. The
    // marker flagged just before therefore survives only if this second start skips the build.
    command->initWithPreselections();
    EXPECT_NE(scene()->getMarker3D("bracketUsed_17"), nullptr);

    command->leaveCommand();
    EXPECT_FALSE(command->isPageOpen());
    EXPECT_TRUE(modified());  // always marked, even with nothing changed
    EXPECT_TRUE(scene()->getBondingForm()->isHidden());
    // No slot runs once the page is down.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(tab(true, 0)), button("tbToothA", "13"),
                               button("tbToothB", "13"), static_cast<QAbstractButton*>(ui->pbRoth)}) {
        // A disabled button ignores click(), so each one is enabled by hand; otherwise the check
        // could pass without any click reaching a slot.
        b->setEnabled(true);
        b->click();
    }
    EXPECT_TRUE(questions.isEmpty());
    // Checked besides the questions, because a slot that switched to Roth without asking would
    // leave the question list empty too.
    EXPECT_TRUE(command->isFirstSystem());
}

TEST_F(BracketCommandTest, CompletionAndCleaningByScheme) {
    struct Case {
        int scheme;
        const char* element;
        bool defined, completed;
    } cases[] = {
        {64, "bracket_13", true, true},
        {64, "bite_def_upper", false, false},
        {42, "bracket_13", true, false},
        {42, "bite_def_upper", false, true},
    };
    // isDefined() follows the bracket model under both schemes. isCompleted() depends on the
    // scheme: under 64 the bracket is enough, while under 42 the bracket alone gives false and
    // bite_def_upper gives true.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scheme << " " << c.element);
        wizard->setScheme(c.scheme);
        Object3D* o = add(c.element);
        EXPECT_EQ(command->isDefined(), c.defined);
        EXPECT_EQ(command->isCompleted(), c.completed);
        // Each row must see its own element alone. If bracket_13 stayed from the third row,
        // isDefined() would be true in the fourth, where false is expected.
        scene()->removeObject3D(o, false);
    }
    for (const char* name : {"bracket_13", "jig_13", "cut_13", "upperArch"})
        add(name);
    for (const char* name : {"bracketUsed_13", "toothUsed_13", "upperTable", "lowerTable"})
        flag(name);
    // Cleaning removes what a placement made (bracket, jig and cut models) and the two chart
    // markers. The arch and the per-tooth usage markers stay, so the choice of teeth outlives the
    // results.
    command->cleanResults();
    for (const char* gone : {"bracket_13", "jig_13", "cut_13"})
        EXPECT_EQ(scene()->getObject3D(gone), nullptr);
    EXPECT_NE(scene()->getObject3D("upperArch"), nullptr);
    EXPECT_EQ(scene()->getMarker3D("upperTable"), nullptr);
    EXPECT_EQ(scene()->getMarker3D("lowerTable"), nullptr);
    EXPECT_NE(scene()->getMarker3D("bracketUsed_13"), nullptr);
    EXPECT_NE(scene()->getMarker3D("toothUsed_13"), nullptr);
}

TEST_F(BracketCommandTest, PageFollowsTheSceneItWasBuiltFrom) {
    add("lowerArch");
    // Tooth 43 is the complete case, with arch, crown, margin line, models and a usage marker. The
    // others each miss something: 13 has a margin line but no upper arch, 44 has models but no
    // margin line, 46 and 47 have margin lines but are molars, and 48 has nothing.
    add("tooth_43");
    scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::green, "marginLine_43", 1);
    scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::green, "marginLine_13", 1);
    scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::green, "marginLine_47", 1);
    scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::green, "marginLine_46", 1);
    Object3D* unusedBracket = add("bracket_44");
    Object3D* unusedJig = add("jig_44");
    Object3D* redJig = add("jig_43");
    // The colour is set before the page is built because the build reads it: a red jig of a used
    // tooth ends up visible at opacity 0.4.
    redJig->setColor(QColor(Qt::red));
    add("bracket_43");
    flag("bracketUsed_43");
    // The molars get bracketUsed markers on purpose. The build has to delete them, yet keep
    // toothUsed_47, which shows below as the checked analysis button.
    flag("bracketUsed_47");
    flag("toothUsed_47");
    flag("bracketUsed_46");
    command->startDirectBrackets();

    // With a lower arch alone, the upper row of teeth is hidden, and so is the line between the
    // two tables.
    EXPECT_TRUE(ui->frUpperTeeth->isHidden());
    EXPECT_FALSE(ui->frLowerTeeth->isHidden());
    EXPECT_TRUE(ui->line_tables->isHidden());
    EXPECT_FALSE(button("tbToothA", "13")->isEnabled());  // upper tooth without an upper arch
    EXPECT_TRUE(button("tbToothA", "43")->isEnabled());
    EXPECT_TRUE(button("tbToothA", "43")->isChecked());
    EXPECT_TRUE(button("pbTooth", "43")->isEnabled());
    EXPECT_FALSE(button("tbToothA", "44")->isEnabled());  // no margin line
    // Molars never carry a bracket, and the usage box says why; they can enter the analysis.
    for (const char* molar : {"46", "47"}) {
        SCOPED_TRACE(molar);
        EXPECT_EQ(scene()->getMarker3D(QString("bracketUsed_") + molar), nullptr);
        EXPECT_FALSE(button("tbToothA", molar)->isEnabled());
        EXPECT_FALSE(button("tbToothA", molar)->isChecked());
        EXPECT_FALSE(button("pbTooth", molar)->isEnabled());
        EXPECT_EQ(button("tbToothA", molar)->toolTip(), "No bracket is placed on molars");
    }
    // For the analysis a molar needs its margin line and no bracket: 46 and 47 are enabled, 48
    // without a line is not. Only 47 is checked, since only it carries a toothUsed marker.
    EXPECT_TRUE(button("tbToothB", "46")->isEnabled());
    EXPECT_TRUE(button("tbToothB", "47")->isEnabled());
    EXPECT_TRUE(button("tbToothB", "47")->isChecked());
    EXPECT_FALSE(button("tbToothB", "48")->isEnabled());
    // Tooth 44 has no bracketUsed marker, so its bracket and jig stay in the scene but are hidden.
    EXPECT_FALSE(unusedBracket->isVisible());
    EXPECT_FALSE(unusedJig->isVisible());
    EXPECT_TRUE(redJig->isVisible());
    EXPECT_FLOAT_EQ(redJig->getAlpha(), 0.4f);
    EXPECT_EQ(scene()->getObject3D("tooth_43")->getColor(), QColor(Qt::white));
}

TEST_F(BracketCommandTest, TableMarkersSelectTheirChartOrNone) {
    add("upperArch");
    add("lowerArch");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The marker's x holds the chart index, cut toward zero: 2.7 gives 2, 4.9 gives 4 and -0.5
    // gives 0. -1.0 and 9.0 are out of range and give -1, meaning no chart. NaN and infinity also
    // give -1; they need a check of their own, as converting them to int is undefined in C++.
    const struct {
        float x;
        int chart;
    } cases[] = {{2.7f, 2}, {-0.5f, 0}, {4.9f, 4}, {nan, -1}, {9.0f, -1}, {-1.0f, -1}, {INFINITY, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        flag("upperTable", c.x);
        command->startDirectBrackets();
        EXPECT_EQ(checkedTab(true), c.chart);
        EXPECT_EQ(markedRow(scene()->getBondingForm(), true), c.chart);
        // The lower arch has no marker, so it must show no chart whatever the upper one selects.
        EXPECT_EQ(checkedTab(false), -1);
        // The row letter is counted from 'A': chart 2 gives 'C' and the label lbUC3, whose text
        // must be bold as part of the marked row. Chart -1 has no row, hence the condition.
        if (c.chart >= 0) {
            auto* value = ui->pageTeethSegmenter->findChild<QLabel*>(
                QStringLiteral("lbU%1%2").arg(QChar('A' + c.chart)).arg(3));
            EXPECT_TRUE(value->text().startsWith("<P><b>"));
        }
        // The marker goes before the next row, so each start reads the value just set and not an
        // earlier one.
        scene()->removeMarker3D(scene()->getMarker3D("upperTable"), false);
    }
}

// The system marker a project carries: Roth only for its value 1; a project without it, an older one,
// and any other value use the first system.
TEST_F(BracketCommandTest, TheSystemMarkerSelectsRothOrTheFirstSystem) {
    add("upperArch");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        bool marker;
        float x;
        bool first;
    } cases[] = {
        {false, 0, true}, {true, 1.0f, false}, {true, 0.0f, true}, {true, 1.5f, true}, {true, nan, true}};
    // Unlike the chart marker, this value is not cut to a whole number: 1.5 selects the first
    // system, whereas cutting it to 1 would select Roth.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker << " " << c.x);
        if (c.marker) flag("bracketSystem", c.x);
        command->startDirectBrackets();
        EXPECT_EQ(command->isFirstSystem(), c.first);
        EXPECT_EQ(ui->pbStrov->isChecked(), c.first);
        EXPECT_EQ(ui->pbRoth->isChecked(), !c.first);
        scene()->removeMarker3D(scene()->getMarker3D("bracketSystem"), false);
    }
}

// --- the slots and their questions ---

TEST_F(BracketCommandTest, UsageToggleAskedAndDeclined) {
    ASSERT_TRUE(loadArch(true));
    // Plain stand-alone models are enough here: the usage toggle shows and hides what the scene
    // already holds, so no chart has to be placed first.
    Object3D* bracket = add("bracket_13");
    Object3D* jig = add("jig_13");
    command->startDirectBrackets();
    window->updateWindowTitle(QString(), true);

    answer = false;
    button("tbToothA", "13")->click();
    EXPECT_EQ(questions, QStringList{"Change usage of this bracket?"});
    // The click has already flipped the button by the time the question is asked, so declining has
    // to set the check back as well as leave the marker and the document alone.
    EXPECT_FALSE(button("tbToothA", "13")->isChecked());
    EXPECT_EQ(scene()->getMarker3D("bracketUsed_13"), nullptr);
    EXPECT_FALSE(modified());

    answer = true;
    // Accepting does everything together: it creates the marker, shows both models, enables the
    // tooth's own button and marks the document as changed.
    button("tbToothA", "13")->click();
    EXPECT_NE(scene()->getMarker3D("bracketUsed_13"), nullptr);
    EXPECT_TRUE(bracket->isVisible());
    EXPECT_TRUE(jig->isVisible());
    EXPECT_TRUE(button("pbTooth", "13")->isEnabled());
    EXPECT_TRUE(modified());

    button("tbToothA", "13")->click();
    EXPECT_EQ(scene()->getMarker3D("bracketUsed_13"), nullptr);
    // Switching the bracket off deletes the marker but only hides the models, so switching it on
    // again needs no new placement.
    EXPECT_FALSE(bracket->isVisible());
    EXPECT_FALSE(button("pbTooth", "13")->isEnabled());
    EXPECT_EQ(scene()->getObject3D("bracket_13"), bracket);  // the models stay
}

TEST_F(BracketCommandTest, ChartTabPlacesTheArchAndCreatesItsMarker) {
    ASSERT_TRUE(loadArch(true));
    // Only 13 is marked as used. The placement still makes models for other teeth, so jig_14
    // exists below but is hidden.
    flag("bracketUsed_13");
    command->startDirectBrackets();
    ASSERT_EQ(scene()->getMarker3D("upperTable"), nullptr);

    answer = false;
    tab(true, 2)->click();
    // -1 means that no tab is checked. The arch had no chart before, so a declined click must
    // return to exactly that.
    EXPECT_EQ(checkedTab(true), -1);
    EXPECT_EQ(scene()->getObject3D("bracket_13"), nullptr);

    answer = true;
    tab(true, 2)->click();
    EXPECT_EQ(questions.size(), 2);
    // The chart is read back from the scene, where the upperTable marker holds it; that is why the
    // placement must create the marker when there is none.
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 2);
    Marker3D* table = scene()->getMarker3D("upperTable");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isPersistent());
    EXPECT_EQ(checkedTab(true), 2);
    EXPECT_EQ(markedRow(scene()->getBondingForm(), true), 2);
    Object3D* bracket = scene()->getObject3D("bracket_13");
    ASSERT_NE(bracket, nullptr);
    EXPECT_TRUE(bracket->isVisible());
    ASSERT_NE(scene()->getObject3D("cut_13"), nullptr);
    // The cut model is kept hidden even for a used tooth whose bracket is shown.
    EXPECT_FALSE(scene()->getObject3D("cut_13")->isVisible());
    Object3D* unusedJig = scene()->getObject3D("jig_14");
    ASSERT_NE(unusedJig, nullptr);
    EXPECT_FALSE(unusedJig->isVisible());

    // The same tab again asks again and places anew: the old models are replaced, not kept.
    tab(true, 2)->click();
    EXPECT_EQ(questions.size(), 3);
    EXPECT_EQ(checkedTab(true), 2);
    EXPECT_NE(scene()->getObject3D("bracket_13"), nullptr);
    // Counting by name matters, because getObject3D() would also succeed if the old bracket had
    // been left beside the new one.
    EXPECT_EQ(scene()->getObjects3DContaining("bracket_13").size(), 1);

    // Declining keeps the stored tab checked.
    answer = false;
    tab(true, 4)->click();
    EXPECT_EQ(checkedTab(true), 2);
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 2);
}

TEST_F(BracketCommandTest, AnalysisChoosesTheArchChartAndNamesIt) {
    // The arch is loaded with 1, which is also the chart the analysis is expected to arrive at
    // below, shown to the user as the letter B.
    ASSERT_TRUE(loadArch(true, 1));
    // Nine teeth are marked beforehand, and the click on 25 adds the tenth. The accepted toggle
    // itself starts the analysis; there is no separate button for it.
    for (const char* t : {"11", "12", "13", "14", "15", "21", "22", "23", "24"})
        flag(QStringLiteral("toothUsed_") + t);
    command->startDirectBrackets();

    answer = false;
    button("tbToothB", "25")->click();
    EXPECT_FALSE(button("tbToothB", "25")->isChecked());
    EXPECT_EQ(scene()->getMarker3D("toothUsed_25"), nullptr);

    answer = true;
    button("tbToothB", "25")->click();
    // Two entries are expected because the declined click asked as well.
    EXPECT_EQ(questions, (QStringList{"Change usage of this tooth for the analysis?",
                                      "Change usage of this tooth for the analysis?"}));
    EXPECT_NE(scene()->getMarker3D("toothUsed_25"), nullptr);
    // An accepted toggle goes all the way through: the analysis picks a chart, the message names
    // it, the tab and the marker take it over, and the brackets are placed with it.
    EXPECT_EQ(sceneMessage(), "Upper arch brackets positioning B");
    EXPECT_EQ(checkedTab(true), 1);
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 1);
    EXPECT_EQ(ui->lbUB0->text(), "<P><b><font color='#606060'>2</font></b></P></br>");
    EXPECT_NE(scene()->getObject3D("bracket_13"), nullptr);
}

TEST_F(BracketCommandTest, SystemSwitchAskedOnceAndRebuildsOnlyChosenCharts) {
    ASSERT_TRUE(loadArch(true));
    command->startDirectBrackets();
    // Roth on Roth does nothing; here the first system is on, so Strov does nothing.
    ui->pbStrov->click();
    EXPECT_TRUE(questions.isEmpty());

    answer = false;
    ui->pbRoth->click();
    // Both buttons are read, because a declined switch must put back the pair: Strov checked and
    // Roth not.
    EXPECT_TRUE(ui->pbStrov->isChecked());
    EXPECT_FALSE(ui->pbRoth->isChecked());
    EXPECT_TRUE(command->isFirstSystem());

    answer = true;
    ui->pbRoth->click();
    // The system changes even though no chart is set; only the rebuild of the models depends on a
    // chart.
    EXPECT_FALSE(command->isFirstSystem());
    EXPECT_EQ(questions, (QStringList{"Change brackets type", "Change brackets type"}));
    EXPECT_EQ(scene()->getFirstObject3DContaining("bracket_"), nullptr);  // no chart, nothing placed
    // Roth is now the system in use, so this click asks nothing and the count stays at 2.
    ui->pbRoth->click();
    EXPECT_EQ(questions.size(), 2);

    // With a chart the system switch rebuilds, each jig keeping its opacity.
    tab(true, 2)->click();
    Object3D* jig = scene()->getObject3D("jig_13");
    ASSERT_NE(jig, nullptr);
    // 0.7 is neither the 0 of hidden jigs nor the 0.4 of colliding ones, so finding it on the
    // rebuilt jig shows that it was carried over.
    jig->setAlpha(0.7f);
    ui->pbStrov->click();
    EXPECT_TRUE(command->isFirstSystem());
    // The rebuild replaces the models, so the earlier pointer must not be used any more and the
    // jig is looked up again by name.
    Object3D* rebuilt = scene()->getObject3D("jig_13");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FLOAT_EQ(rebuilt->getAlpha(), 0.7f);
}

// Each placement runs under the wait cursor (seen when the models are replaced), which goes again after it.
TEST_F(BracketCommandTest, PlacementsRunUnderTheWaitCursor) {
    ASSERT_TRUE(loadArch(true, 1));
    for (const char* t : {"11", "12", "13", "14", "15", "21", "22", "23", "24"})
        flag(QStringLiteral("toothUsed_") + t);
    command->startDirectBrackets();
    int changes = 0, busy = 0;
    // Each change of the definition is counted, and counted again as busy if the wait cursor is
    // set at that moment. overrideCursor() returns null when no override is active, hence the test
    // before shape().
    QObject::connect(command, &CmdBrackets::definitionChanged, command, [&] {
        ++changes;
        const QCursor* c = QGuiApplication::overrideCursor();
        busy += c && c->shape() == Qt::WaitCursor;
    });
    // The order matters: a system switch rebuilds only an arch that has a chart, and the first
    // case is what gives it one.
    const struct {
        const char* what;
        std::function<void()> press;
    } cases[] = {
        {"chart tab", [&] { tab(true, 2)->click(); }},
        {"bracket system", [&] { ui->pbRoth->click(); }},
        {"tooth for the analysis", [&] { button("tbToothB", "25")->click(); }},
    };
    for (const auto& c : cases) {
        changes = busy = 0;
        c.press();
        // Without this check a case that placed nothing would pass, as 0 busy changes equal 0
        // changes.
        EXPECT_GT(changes, 0) << c.what;
        EXPECT_EQ(busy, changes) << c.what;
        // Qt keeps override cursors on a stack, so null here means that each one set during the
        // placement was also restored.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.what;
    }
}

// --- direct mode, the document and the project ---

TEST_F(BracketCommandTest, BondingEditButtonOpensThePageAndBackReturnsToTheAnnotations) {
    add("upperArch");
    auto* annotations = qobject_cast<CmdAnnotations*>(wizard->currentCommand());
    ASSERT_NE(annotations, nullptr);
    // The annotations are left and entered again so that their page is set up with the arch
    // already in the scene.
    annotations->leaveCommand();
    annotations->initWithPreselections();
    ASSERT_FALSE(ui->pbEditBonding->isHidden());
    ui->pbEditBonding->click();
    EXPECT_TRUE(command->isPageOpen());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 16);
    ui->pbBack->click();
    EXPECT_FALSE(command->isPageOpen());
    // Back must lead to page 3, the annotations the edit was started from, and not merely close
    // the bracket page.
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 3);
}

TEST_F(BracketCommandTest, NewDocumentClosesADirectPage) {
    add("upperArch");
    command->startDirectBrackets();
    window->resetDocument();
    EXPECT_FALSE(command->isPageOpen());
    EXPECT_TRUE(scene()->getBondingForm()->isHidden());
    // Hiding the panel is not enough: a tab clicked after the reset must no longer reach its slot.
    tab(true, 0)->click();
    EXPECT_TRUE(questions.isEmpty());
}

// The system buttons show the system the placements use whenever the page is built, and a new or an
// opened document starts with the first system.
TEST_F(BracketCommandTest, TheSystemButtonsShowTheSystemInUseUntilTheDocumentChanges) {
    // The project data takes only the raw pointer, so this owner has to live until the file is
    // written.
    std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, 3));
    ProjectWriteData stored;
    stored.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
    stored.scheme = 42;
    const QString project = writeProjectFile(file("plain.3dw"), stored);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a new document", [&] { window->newDocument(true); }},
        {"an opened project",
         [&] {
             // The answer is queued before the call because the question comes up while
             // openDocument() is running.
             boxes.queue(QMessageBox::Ok);  // the open document may go
             window->openDocument(project);
             // Loading goes on after openDocument() returns, so the scene is read only once the
             // loads are done. A failed ASSERT in here ends the lambda alone, not the whole test.
             ASSERT_TRUE(waitForLoads(openCommand(*window)));
             ASSERT_NE(scene()->getObject3D("upperArch"), nullptr);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        wizard->setScheme(42);
        if (!scene()->getObject3D("upperArch")) add("upperArch");
        command->startDirectBrackets();
        ui->pbRoth->click();
        ASSERT_FALSE(command->isFirstSystem());
        // The page is built again with Roth in use. The buttons must follow the command's state
        // and not fall back to a fixed default.
        command->startDirectBrackets();
        EXPECT_TRUE(ui->pbRoth->isChecked());
        EXPECT_FALSE(ui->pbStrov->isChecked());
        // The switch to Roth above has already asked once; the list is emptied so that the checks
        // below count their own clicks alone.
        questions.clear();
        ui->pbRoth->click();  // the system in use: nothing to change, nothing asked
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_FALSE(command->isFirstSystem());

        c.change();
        // Checked before the page is started again, which shows that the change of document resets
        // the system and not the building of the page.
        EXPECT_TRUE(command->isFirstSystem());
        if (!scene()->getObject3D("upperArch")) add("upperArch");
        command->startDirectBrackets();
        EXPECT_TRUE(ui->pbStrov->isChecked());
        EXPECT_FALSE(ui->pbRoth->isChecked());
        ui->pbRoth->click();
        EXPECT_EQ(questions, QStringList{"Change brackets type"});
        // The click just above switched to Roth again. A new document brings back the first
        // system, so the next row's click on Roth is a real change.
        window->newDocument(true);
    }
}

TEST_F(BracketCommandTest, SavedProjectKeepsChartSystemButtonsAndUsage) {
    ASSERT_TRUE(loadArch(true));
    command->startDirectBrackets();
    // Two separate choices go into the file: the chart, held by the upperTable marker, and the use
    // of tooth 13, held by bracketUsed_13.
    tab(true, 3)->click();
    button("tbToothA", "13")->click();
    ASSERT_NE(scene()->getMarker3D("bracketUsed_13"), nullptr);

    const QString path = file("brackets.3dw");
    ASSERT_TRUE(saveFromThePage(path));

    window->resetDocument();
    // With the marker shown to be gone, a chart found after opening can only have come from the
    // file.
    ASSERT_EQ(scene()->getMarker3D("upperTable"), nullptr);
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    ASSERT_NE(scene()->getObject3D("upperArch"), nullptr);
    command->startDirectBrackets();
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 3);
    EXPECT_EQ(checkedTab(true), 3);
    EXPECT_TRUE(button("tbToothA", "13")->isChecked());
    EXPECT_TRUE(ui->pbStrov->isChecked());
    EXPECT_FALSE(ui->pbRoth->isChecked());
    EXPECT_NE(scene()->getObject3D("bracket_13"), nullptr);
}

TEST_F(BracketCommandTest, AnAnalysisWithoutChartLeavesTheArchAsItWas) {
    ASSERT_TRUE(loadArch(true));
    // Tooth 13 is the only one marked for the analysis, and the chart is then chosen by hand, so
    // there is an existing result that the empty analysis could disturb.
    flag("toothUsed_13");
    command->startDirectBrackets();
    tab(true, 2)->click();
    Object3D* bracket = scene()->getObject3D("bracket_13");
    ASSERT_NE(bracket, nullptr);
    // The only analysis tooth leaves: no tooth votes, no chart.
    button("tbToothB", "13")->click();
    EXPECT_EQ(scene()->getMarker3D("toothUsed_13"), nullptr);
    EXPECT_EQ(checkedTab(true), 2);
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 2);
    // The pointer is compared and not just the name, since a new placement would have replaced the
    // model with another one of the same name.
    EXPECT_EQ(scene()->getObject3D("bracket_13"), bracket);
}

TEST_F(BracketCommandTest, TeethThePlacementCannotTakeAreNamedInOneMessage) {
    ASSERT_TRUE(loadArch(true));
    // Two crowns far from their margin lines: no facial ray meets them.
    for (const char* t : {"tooth_14", "tooth_22"}) {
        scene()->removeObject3D(scene()->getObject3D(t), false);
        // The replacements keep their names, so each tooth still has a crown to be looked up and
        // fails only when the rays are cast.
        scene()->addObject3D(octahedron({500, 500, 500}, 1), t, false, false);
    }
    command->startDirectBrackets();
    tab(true, 2)->click();
    EXPECT_EQ(scene()->getObject3D("bracket_14"), nullptr);
    EXPECT_NE(scene()->getObject3D("bracket_13"), nullptr);
    // The message writes tooth numbers with a dot after the quadrant, 14 as 1.4, and joins all
    // failed teeth into one text. The other teeth, such as 13, are still placed.
    EXPECT_EQ(sceneMessage(), "No bracket could be placed on tooth 1.4, 2.2");
}

TEST_F(BracketCommandTest, ThePanelFloatsAtTheViewsTopRightWithTheMarkedRowFramed) {
    add("upperArch");
    add("lowerArch");
    // Chart 1 marks row B; row C stays unmarked and serves for comparison below.
    flag("upperTable", 1);
    command->startDirectBrackets();
    QGraphicsView* view = scene()->views().value(0);
    ASSERT_NE(view, nullptr);
    auto* gl = qobject_cast<QOpenGLWidget*>(view->viewport());
    ASSERT_NE(gl, nullptr);
    // The framebuffer can be read only once the widget has a valid OpenGL context.
    ASSERT_TRUE(waitUntilValid(gl));
    BondingForm* form = scene()->getBondingForm();
    settle();
    // A repaint is requested after the first settling and given time to run, so the frame read
    // next shows the panel in its final place.
    view->viewport()->update();
    settle();
    const QImage frame = readFramebuffer(gl);

    QGraphicsProxyWidget* proxy = form->graphicsProxyWidget();
    ASSERT_NE(proxy, nullptr);
    // The panel keeps 10 pixels from the right edge and none from the top. In a viewport 1000
    // wide, for example, a form 300 wide starts at x = 690.
    EXPECT_EQ(proxy->pos().x(), view->viewport()->width() - form->width() - 10);
    EXPECT_EQ(proxy->pos().y(), 0);
    // Pixels in the row letter's box drawn in the marking blue; the letters themselves share the colour,
    // so the marked row is measured against an unmarked one.
    auto blueIn = [&](const char* name) {
        auto* row = form->findChild<QLabel*>(name);
        // The label's corner goes from the form through its proxy into the scene and then into the
        // view. The box is cut to the frame so that pixelColor() is not asked for a point outside
        // the image.
        const QRect at = QRect(view->mapFromScene(proxy->mapToScene(QPointF(row->mapTo(form, QPoint(0, 0))))),
                               row->size()) &
                         frame.rect();
        int blue = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x) {
                // Each channel may differ by less than 30 from (0, 100, 172), which accepts red up
                // to 29, green from 71 to 129 and blue from 143 to 201, so smoothed edges still
                // count.
                const QColor c = frame.pixelColor(x, y);
                if (std::abs(c.red() - 0) < 30 && std::abs(c.green() - 100) < 30 &&
                    std::abs(c.blue() - 172) < 30)
                    ++blue;
            }
        return std::pair(blue, row->height());
    };
    const auto [marked, height] = blueIn("tbTabUB");
    const auto [plain, unused] = blueIn("tbTabUC");
    // The frame has to add more than two label heights of blue to what a letter alone draws: with
    // a height of 20 and 30 blue pixels in row C, row B needs over 70.
    EXPECT_GT(marked, plain + 2 * height);
}

namespace {
// Qt takes a plain function as its message handler, which cannot capture anything, so the list to
// fill is reached through this pointer. While it is null, messages are dropped.
QStringList* debugLines = nullptr;
void keepDebugLine(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (debugLines) *debugLines << text;
}
}  // namespace

TEST_F(BracketCommandTest, PostProcessingByScheme) {
    for (const auto& [scheme, needed] : {std::pair(-1, true), std::pair(64, false), std::pair(42, true)}) {
        wizard->setScheme(scheme);
        // A new command is made after each setScheme(), so every answer belongs to the scheme just
        // set.
        CmdBrackets made(nullptr, nullptr, false, 9, 0, window.get());
        EXPECT_EQ(made.needsPostProcessing(), needed) << scheme;
    }
    wizard->setScheme(42);
    add("upperArch");
    command->startDirectBrackets();  // the arches of the last build count
    int completed = 0;
    QObject::connect(command, &Command::completedPostProcessing, [&completed] { ++completed; });
    QStringList lines;
    debugLines = &lines;
    // The handler is in place only around the call, so the list holds the lines of the
    // post-processing alone. It is put back before the checks, and the pointer is cleared while
    // the local list still exists.
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    EXPECT_TRUE(command->postProcessing());
    qInstallMessageHandler(previous);
    debugLines = nullptr;
    EXPECT_EQ(completed, 1);
    // Only the upper arch was in the scene when the page was built, so the upper bite is logged
    // exactly once and the lower one not at all.
    EXPECT_TRUE(lines.filter("Upper bite definition").size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("Lower bite definition").isEmpty());
}

TEST_F(BracketCommandTest, ARebuiltJigInCollisionStaysVisibleWhileTheJigsAreHidden) {
    ASSERT_TRUE(loadArch(true));
    flag("bracketUsed_13");
    flag("bracketUsed_12");
    command->startDirectBrackets();
    tab(true, 2)->click();
    // The crown of 13 grown 3 mm into its jig, as a jig pushed onto it; the chart placed again.
    Object3D* jig = scene()->getObject3D("jig_13");
    ASSERT_NE(jig, nullptr);
    growCrownIntoJig(scene(), "13");
    // The collision is found by placing the chart again; the jig made by the first placement was
    // tested against the crown before it was grown.
    tab(true, 2)->click();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(treeViewFrame()->getGroupOpacity(kUpperJigs), 0.0f) << "the page hides the jigs";
    int red = 0;
    for (Object3D* rebuilt : scene()->getObjects3DContaining("jig_")) {
        SCOPED_TRACE(rebuilt->name.toStdString());
        const bool colliding = rebuilt->name == "jig_13";
        red += rebuilt->getColor() == QColor(Qt::red);
        EXPECT_EQ(rebuilt->getColor(), QColor(colliding ? Qt::red : Qt::blue));
        // A collision overrides the hidden group: jig_13 is red at 0.4, while the others are blue
        // and take the group's 0.
        EXPECT_FLOAT_EQ(rebuilt->getAlpha(), colliding ? 0.4f : 0.0f);
        // Only 12 and 13 are marked as used. Jig 12 counts as visible although its opacity is 0,
        // because visibility follows the usage and opacity is kept apart from it.
        if (rebuilt->name == "jig_13" || rebuilt->name == "jig_12") EXPECT_TRUE(rebuilt->isVisible());
    }
    // If jig_13 were missing altogether, the loop would pass without noticing; the count demands
    // exactly one red jig.
    EXPECT_EQ(red, 1);
}

// A tooth placed for the first time has no jig to take its opacity from: it takes its arch's jig group
// opacity, while the other teeth keep their jigs' own.
TEST_F(BracketCommandTest, AJigPlacedForTheFirstTimeTakesItsGroupsOpacity) {
    ASSERT_TRUE(loadArch(true));
    command->startDirectBrackets();
    // The group opacity is given in percent, so 60 becomes 0.6 on the jigs. No jigs exist yet, and
    // all of those placed next must start from it.
    treeViewFrame()->setGroupOpacity(kUpperJigs, 60, true);
    tab(true, 2)->click();
    for (Object3D* jig : scene()->getObjects3DContaining("jig_"))
        EXPECT_FLOAT_EQ(jig->getAlpha(), 0.6f) << jig->name.toStdString();

    ASSERT_NE(scene()->getObject3D("jig_12"), nullptr);
    scene()->getObject3D("jig_12")->setAlpha(0.7f);
    // With its jig removed, tooth 13 has nothing to take an opacity from and counts as placed for
    // the first time in the rebuild.
    scene()->removeObject3D(scene()->getObject3D("jig_13"), false);
    // Passing false changes the group's value without touching the jigs already there, so jig_12
    // keeps its 0.7 while the group stands at 30.
    treeViewFrame()->setGroupOpacity(kUpperJigs, 30, false);
    // The system switch serves as the rebuild, which happens because a chart is set. Jig 13 then
    // takes the group's 0.3 and jig 12 its own earlier 0.7.
    ui->pbRoth->click();
    ASSERT_FALSE(command->isFirstSystem());
    Object3D* first = scene()->getObject3D("jig_13");
    Object3D* kept = scene()->getObject3D("jig_12");
    ASSERT_TRUE(first && kept);
    EXPECT_FLOAT_EQ(first->getAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(kept->getAlpha(), 0.7f);
}

// The bonding edit end to end: a project of the indirect-bonding workflow (the synthetic upper arch with
// its segmented crowns and margin lines) opened in the review, its bonding edited from the review's
// button, the Roth system and a chart chosen, the project saved and opened again in a new document: both
// are kept, and the page shows the system the placements use.
TEST_F(BracketCommandTest, AChartAndSystemChosenFromTheReviewAreKeptByTheSavedProject) {
    const synthetic::ArchParams params{true, brackettest::kResolution, 2};
    const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
    const std::unique_ptr<meshkernel::Mesh> arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
    ASSERT_NE(arch, nullptr);
    ProjectWriteData stored;
    stored.scheme = schemeid::kIndirectBonding;
    stored.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
    // The project data points into these teeth and the arch without owning them, so the loop takes
    // references and both must outlive the writing of the file.
    for (const synthetic::Tooth& t : teeth) {
        const QString n = QString::fromStdString(t.number);
        stored.objects.push_back({"tooth_" + n, t.crown.get(), Qt::white, 1.0f, true, false, false});
        stored.curves.push_back({"marginLine_" + n, t.marginLine, Qt::green, 1, false, false, false});
    }
    const QString path = writeProjectFile(file("bonding.3dw"), stored);
    CmdImportModel* open = openCommand(*window);

    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(open));
    ASSERT_EQ(wizard->scheme(), schemeid::kIndirectBonding);
    ASSERT_NE(scene()->getObject3D("tooth_13"), nullptr);
    ASSERT_TRUE(chooseReviewStep(*window));
    ASSERT_FALSE(ui->pbEditBonding->isHidden()) << "the review offers the bonding edit";
    EXPECT_EQ(ui->pbEditBonding->text().simplified(), "Edit Indirect bonding");
    ui->pbEditBonding->click();
    ASSERT_TRUE(command->isPageOpen());
    ASSERT_TRUE(command->isDirectMode());
    // Roth is chosen before any chart, so this click places nothing; the chart tab below then
    // makes the brackets with Roth already in use.
    ui->pbRoth->click();
    ASSERT_FALSE(command->isFirstSystem());
    tab(true, 3)->click();
    ASSERT_EQ(bracketmarkers::chartOf(scene(), true), 3);
    ASSERT_NE(scene()->getObject3D("bracket_13"), nullptr);

    ASSERT_TRUE(saveFromThePage(path));
    // Saving from the open page must also clear the mark that the two changes left on the
    // document.
    EXPECT_FALSE(modified());

    window->newDocument(true);
    ASSERT_EQ(scene()->getObject3D("upperArch"), nullptr);
    // The new document has to drop both choices first, so that the chart and system found after
    // opening can only come from the file.
    ASSERT_TRUE(command->isFirstSystem());
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(open));
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 3);
    // Read before the page is opened again: loading the project restores the system by itself, and
    // the page only shows it.
    EXPECT_FALSE(command->isFirstSystem());
    ASSERT_TRUE(chooseReviewStep(*window));
    ASSERT_FALSE(ui->pbEditBonding->isHidden());
    ui->pbEditBonding->click();
    ASSERT_TRUE(command->isPageOpen());
    EXPECT_EQ(checkedTab(true), 3);
    EXPECT_TRUE(ui->pbRoth->isChecked());
    EXPECT_FALSE(ui->pbStrov->isChecked());
    EXPECT_NE(scene()->getObject3D("bracket_13"), nullptr);
}
