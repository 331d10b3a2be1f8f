// The teeth segmentation command on the real main window and a synthetic upper arch (synthetic, not
// clinical): the page it builds, the choice, removal and usage of teeth, the picking sequence end to end
// by the scene's pick signal, skipping and going back, a failed placement, and the tooth editor's axis and
// margin line tools with the recut.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFutureWatcher>
#include <QGraphicsItem>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/bonding/cmdteethsegmenter.h"
#include "Commands/cmdexportmodel.h"
#include "MeshKernel/XForm.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/toothids.h"
#include "documents/projectreader.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "pick_exit.h"
#include "scene_test_support.h"
#include "synthetic_arch_scene.h"

namespace {

using meshkernel::point;

constexpr int kResolution = 24;
// The cuts of this arch lie at most 1.7 mm off an exact cut (cutOffset; the first molars); a neighbour's
// crown would lie 7 mm or more away.
constexpr float kCutTolerance = 2.0f;

class SegmentationTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui = window->getUi();
    }
    void TearDown() override {
        command.reset();
        window->resetDocument();
        MainWindowTest::TearDown();
    }

    // The upper arch model alone: the fixture's own crowns and margin lines are taken away again, so
    // that only the command makes teeth.
    void loadArch() {
        teeth = loadSyntheticArch(scene(), {true, kResolution, 2});
        ASSERT_FALSE(teeth.empty());
        for (const synthetic::Tooth& t : teeth)
            CmdTeethSegmentation::removeToothElements(scene(), QString::fromStdString(t.number));
    }
    void start(int mode = 0) {
        command.reset(createTeethSegmentation(window.get()));
        command->setSelectionMode(mode);
        command->setConfirmation([this](const QString& text, const QString&) {
            questions << text;
            return answer;
        });
        ASSERT_TRUE(QMetaObject::invokeMethod(command.get(), "runCommand"));
    }
    const synthetic::Tooth& tooth(const QString& number) {
        for (const synthetic::Tooth& t : teeth)
            if (QString::fromStdString(t.number) == number) return t;
        throw std::runtime_error("no tooth");
    }
    // The buccal and the lingual end of the tooth's margin, where crown and gum meet.
    point marginEnd(const synthetic::Tooth& t, bool buccal) {
        point best = t.marginLine.front();
        for (const point& p : t.marginLine)
            if ((meshkernel::dot(p - best, t.X) > 0) == buccal) best = p;
        return best;
    }
    void pick(const point& p) { emit scene()->pointPickedOnObject(p, 0, QStringLiteral("upperArch")); }
    void segmentCurrent() {
        const synthetic::Tooth& t = tooth(command->sequenceTooth());
        pick(marginEnd(t, true));
        pick(marginEnd(t, false));
    }
    QAbstractButton* button(const char* family, const QString& tooth) {
        return ui->pageTeethSegmenter->findChild<QAbstractButton*>(QLatin1String(family) + tooth);
    }
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->text();
        return {};
    }
    bool hasToothElements(const QString& t) {
        return scene()->getObject3D("tooth_" + t) && scene()->getCurve3D("marginLine_" + t) &&
               scene()->getAxis3D("az_" + t);
    }
    int pointMarkers() { return int(scene()->getMarkers3DContaining("tooth_point_").size()); }
    int marginHandles() { return int(scene()->getMarkers3DContaining("mlh_").size()); }
    // Segments the listed teeth of a mode 0 sequence and skips the others.
    void segmentOnly(const QStringList& wanted) {
        ui->pbStartSegmentation->click();
        while (command->isSequenceRunning()) {
            if (wanted.contains(command->sequenceTooth()))
                segmentCurrent();
            else
                ui->pbSkipToothDefinition->click();
        }
    }
    // How far the middle of the cut crown's box lies from the middle of the box of the synthetic crown's
    // part above its margin line: what a cut exactly along the margin would give.
    float cutOffset(const QString& t) {
        const Object3D* crown = scene()->getObject3D("tooth_" + t);
        if (!crown || !crown->mesh) return 1e30f;
        const synthetic::Tooth& made = tooth(t);
        float margin = 1e30f;
        for (const point& m : made.marginLine)
            margin = std::min(margin, meshkernel::dot(m, made.Z));
        meshkernel::BoundingBox cut, exact;
        for (const point& v : crown->mesh->vertices)
            cut.add(v);
        for (const point& v : made.crown->vertices)
            if (meshkernel::dot(v, made.Z) >= margin) exact.add(v);
        return meshkernel::dist(cut.center(), exact.center());
    }
    // The tooth opened in the editor as the user does it.
    void openEditor(const QString& t) { button("pbTooth", t)->click(); }

    Ui_MainWindow* ui = nullptr;
    std::unique_ptr<CmdTeethSegmentation> command;
    std::vector<synthetic::Tooth> teeth;
    QStringList questions;
    bool answer = true;
};

const QStringList kUpperQueue = {"17", "16", "15", "14", "13", "12", "11",
                                 "21", "22", "23", "24", "25", "26", "27"};

}  // namespace

TEST(SegmentationTexts, PromptsNameTheSideAndTheToothLabel) {
    EXPECT_EQ(CmdTeethSegmentation::pickPrompt("24", 0),
              "Please pick the buccal on 2.4\nwith a double click");
    EXPECT_EQ(CmdTeethSegmentation::pickPrompt("16", 1),
              "Please pick the lingual on 1.6\nwith a double click");
}

// --- the sequence end to end ---

TEST_F(SegmentationTest, SegmentsTheWholeUpperArchByPicks) {
    loadArch();
    start();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 16);
    EXPECT_TRUE(ui->frBrackets->isHidden());
    EXPECT_FALSE(ui->tbTooth11->isHidden());
    EXPECT_TRUE(ui->pbStartSegmentation->isEnabled());
    EXPECT_FALSE(button("tbTooth", "31")->isEnabled());  // no lower arch

    ui->pbStartSegmentation->click();
    ASSERT_TRUE(command->isSequenceRunning());
    // Third molars and the absent lower arch are never queued.
    EXPECT_EQ(command->queue(), kUpperQueue);
    EXPECT_FALSE(ui->frSkipToothDefinition->isHidden());
    EXPECT_FALSE(ui->stackedWidgetArches->isEnabled());
    EXPECT_EQ(ui->pbStartSegmentation->text(), "Stop segmentation");
    EXPECT_EQ(sceneMessage(), CmdTeethSegmentation::pickPrompt("17", 0));

    const synthetic::Tooth& first = tooth("17");
    pick(marginEnd(first, true));
    EXPECT_EQ(command->pickedPointCount(), 1);
    EXPECT_EQ(sceneMessage(), CmdTeethSegmentation::pickPrompt("17", 1));
    pick(marginEnd(first, false));
    EXPECT_EQ(command->sequenceTooth(), "16");
    EXPECT_EQ(pointMarkers(), 0);
    EXPECT_EQ(sceneMessage(), CmdTeethSegmentation::pickPrompt("16", 0));
    while (command->isSequenceRunning())
        segmentCurrent();

    EXPECT_FALSE(ui->pbStartSegmentation->isChecked());
    EXPECT_EQ(ui->pbStartSegmentation->text(), "Start segmentation");
    EXPECT_TRUE(ui->frSkipToothDefinition->isHidden());
    EXPECT_TRUE(ui->stackedWidgetArches->isEnabled());
    for (const QString& t : kUpperQueue) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(hasToothElements(t));
        EXPECT_TRUE(bracketmarkers::hasFlag(scene(), "toothUsed_" + t));
        // Second molars carry no bracket.
        EXPECT_EQ(bracketmarkers::hasFlag(scene(), "bracketUsed_" + t), !t.endsWith('7'));
        EXPECT_TRUE(button("tbTooth", t)->isChecked());
        EXPECT_TRUE(button("pbTooth", t)->isEnabled());
        EXPECT_TRUE(button("tbToothB", t)->isEnabled());
        EXPECT_TRUE(button("tbToothB", t)->isChecked());
        // The crown is cut where the tooth stands, and framed with a 20 long axis through its origin.
        EXPECT_LT(cutOffset(t), kCutTolerance);
        Axis3D* axis = scene()->getAxis3D("az_" + t);
        EXPECT_NEAR(axis->getLength(), 20.0f, 1e-3f);
    }
    // With every tooth segmented a new start ends at once.
    ui->pbStartSegmentation->click();
    EXPECT_FALSE(command->isSequenceRunning());
    EXPECT_FALSE(ui->pbStartSegmentation->isChecked());
    EXPECT_EQ(sceneMessage(), "Segmentation completed.");
    EXPECT_TRUE(ui->stackedWidgetArches->isEnabled());
}

// The workflow's Next and the following steps' buttons wait for the step: one segmented tooth is enough,
// and removing the last one takes the step back.
TEST_F(SegmentationTest, TheStepIsDoneOnceAToothIsSegmentedAndUndoneWithTheLast) {
    loadArch();
    start();
    EXPECT_FALSE(command->isDefined());
    EXPECT_FALSE(command->isCompleted());
    segmentOnly({"16"});
    ASSERT_TRUE(hasToothElements("16"));
    EXPECT_TRUE(command->isDefined());
    EXPECT_TRUE(command->isCompleted());
    answer = true;
    button("tbTooth", "16")->click();
    ASSERT_FALSE(hasToothElements("16"));
    EXPECT_FALSE(command->isDefined());
    EXPECT_FALSE(command->isCompleted());
}

// A crown's frame stands on its tooth's occlusal axis, as the brackets and the distalizer seat on it: the
// templates' axes are turned onto the scene's vertical with their points. The median over the arch, since a
// poor fit of one tooth may tilt its own frame.
TEST_F(SegmentationTest, TheCrownFramesStandOnTheTeethsOcclusalAxes) {
    loadArch();
    start();
    ui->pbStartSegmentation->click();
    while (command->isSequenceRunning())
        segmentCurrent();
    std::vector<float> degrees;
    for (const synthetic::Tooth& t : teeth) {
        const Object3D* crown = scene()->getObject3D("tooth_" + QString::fromStdString(t.number));
        if (!crown || !crown->mesh) continue;
        const float c = meshkernel::dot(meshkernel::normalized(crown->mesh->getFrameAxisZ()), t.Z);
        degrees.push_back(float(std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0 / M_PI));
    }
    ASSERT_EQ(degrees.size(), teeth.size());
    std::nth_element(degrees.begin(), degrees.begin() + std::ptrdiff_t(degrees.size() / 2), degrees.end());
    EXPECT_LT(degrees[degrees.size() / 2], 15.0f);
}

// The page's "Save changes" saves the project with the teeth segmented so far; the bracket tool's "Back to
// annotations", which only its direct session can answer, is not offered on a workflow step.
TEST_F(SegmentationTest, SaveChangesOnThePageSavesTheProject) {
    loadArch();
    start();
    segmentOnly({"17"});
    ASSERT_TRUE(hasToothElements("17"));
    ASSERT_TRUE(ui->pbDirectSaveChanges->isVisible());
    EXPECT_FALSE(ui->pbBack->isVisible());
    CmdExportModel* save = nullptr;
    for (QObject* c : window->getCommands())
        if (!save) save = qobject_cast<CmdExportModel*>(c);
    ASSERT_NE(save, nullptr);
    FileDialogAnswerer dialogs;
    const QString path = file("segmented.3dw");
    dialogs.queue(path);
    ui->pbDirectSaveChanges->click();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.proposed.isEmpty() && !save->isSaving(); }, 30000));
    EXPECT_EQ(window->getDocumentPath(), path);
    std::unique_ptr<WorkerDataIM> read(loadProjectFile(path, "segmented"));
    ASSERT_TRUE(read->error.isEmpty()) << read->error.toStdString();
    QStringList names;
    for (const auto& object : read->objects)
        names << object.name;
    EXPECT_TRUE(names.contains("upperArch"));
    EXPECT_TRUE(names.contains("tooth_17")) << names.join(", ").toStdString();
}

// The way out of the sequence stops it as its button does: the point of the tooth left goes, the teeth
// segmented stay, and a new start goes on with the next tooth.
TEST_F(SegmentationTest, EscapeOrCancelStopsTheSequenceKeepingTheSegmentedTeeth) {
    loadArch();
    start();
    ASSERT_TRUE(activateWindow(window.get()));
    ui->pbStartSegmentation->click();
    ASSERT_TRUE(command->isSequenceRunning());
    segmentCurrent();
    ASSERT_TRUE(hasToothElements("17"));
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        if (!command->isSequenceRunning()) ui->pbStartSegmentation->click();
        ASSERT_TRUE(command->isSequenceRunning());
        EXPECT_EQ(command->sequenceTooth(), "16");
        pick(marginEnd(tooth("16"), true));
        ASSERT_EQ(command->pickedPointCount(), 1);
        ASSERT_TRUE(pickCancelShown(window.get()));
        EXPECT_FALSE(ui->wizardframe->isEnabled());
        takePickExit(window.get(), way, ui->pbStartSegmentation);
        EXPECT_FALSE(command->isSequenceRunning());
        EXPECT_FALSE(ui->pbStartSegmentation->isChecked());
        EXPECT_EQ(pointMarkers(), 0);
        EXPECT_TRUE(hasToothElements("17"));
        EXPECT_FALSE(hasToothElements("16"));
        EXPECT_TRUE(ui->wizardframe->isEnabled());
        EXPECT_FALSE(ui->frameNavigation->isHidden());
        EXPECT_FALSE(window->isCommandRunning());
        EXPECT_FALSE(pickCancelShown(window.get()));
    }
    ui->pbStartSegmentation->click();
    segmentCurrent();
    EXPECT_TRUE(hasToothElements("16"));
}

// The template's fit after the second pick runs under the wait cursor (seen when the tooth is added),
// which goes again after it, placed or not.
TEST_F(SegmentationTest, ThePlacementRunsUnderTheWaitCursor) {
    loadArch();
    start();
    int changes = 0, busy = 0;
    QObject::connect(command.get(), &CmdTeethSegmentation::definitionChanged, command.get(), [&] {
        ++changes;
        const QCursor* c = QGuiApplication::overrideCursor();
        busy += c && c->shape() == Qt::WaitCursor;
    });
    ui->pbStartSegmentation->click();
    segmentCurrent();
    EXPECT_TRUE(hasToothElements("17"));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(busy, changes);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SegmentationTest, SkipAndBackDiscardThePointPickedForTheToothLeft) {
    loadArch();
    start();
    ui->pbStartSegmentation->click();
    ui->pbBackToothDefinition->click();  // nothing before the first tooth
    EXPECT_EQ(command->sequenceTooth(), "17");

    pick(marginEnd(tooth("17"), true));
    ui->pbSkipToothDefinition->click();
    EXPECT_EQ(command->sequenceTooth(), "16");
    EXPECT_EQ(command->pickedPointCount(), 0);
    EXPECT_EQ(pointMarkers(), 0);
    EXPECT_EQ(sceneMessage(), CmdTeethSegmentation::pickPrompt("16", 0));

    pick(marginEnd(tooth("16"), true));
    ui->pbBackToothDefinition->click();
    EXPECT_EQ(command->sequenceTooth(), "17");
    EXPECT_EQ(command->pickedPointCount(), 0);
    EXPECT_EQ(pointMarkers(), 0);

    // Tooth 17 is placed from its own two points only.
    segmentCurrent();
    ASSERT_TRUE(hasToothElements("17"));
    EXPECT_LT(cutOffset("17"), kCutTolerance);
    EXPECT_EQ(scene()->getObject3D("tooth_16"), nullptr);

    // Skipping the last tooth ends the sequence.
    while (command->sequenceTooth() != "27")
        ui->pbSkipToothDefinition->click();
    ui->pbSkipToothDefinition->click();
    EXPECT_FALSE(command->isSequenceRunning());
    EXPECT_FALSE(ui->pbStartSegmentation->isChecked());
}

// The workflow makes its steps while a project opens, and a redefinition replaces the arches: a placement
// goes onto the arches the scene holds when it is made.
TEST_F(SegmentationTest, AStepMadeBeforeTheArchPlacesOnTheArchAddedLater) {
    start();
    loadArch();
    ASSERT_TRUE(QMetaObject::invokeMethod(command.get(), "runCommand"));
    ui->pbStartSegmentation->click();
    segmentCurrent();
    EXPECT_EQ(command->sequenceTooth(), "16");
    ASSERT_TRUE(hasToothElements("17"));
    EXPECT_LT(cutOffset("17"), kCutTolerance);
    EXPECT_TRUE(bracketmarkers::hasFlag(scene(), "toothUsed_17"));
}

TEST_F(SegmentationTest, AFailedPlacementLeavesTheToothToBeSegmented) {
    loadArch();
    start();
    ui->pbStartSegmentation->click();
    // Two points far off the arch: no outline can be traced there.
    const point away = tooth("17").origin + point(0, 200, 0);
    pick(away);
    pick(away + point(5, 0, 0));
    EXPECT_EQ(command->sequenceTooth(), "16");
    EXPECT_EQ(scene()->getObject3D("tooth_17"), nullptr);
    EXPECT_FALSE(bracketmarkers::hasFlag(scene(), "toothUsed_17"));
    EXPECT_FALSE(button("tbTooth", "17")->isChecked());
    EXPECT_FALSE(button("pbTooth", "17")->isEnabled());
    EXPECT_FALSE(button("tbToothB", "17")->isChecked());
    EXPECT_TRUE(sceneMessage().startsWith("Tooth 1.7 could not be identified."));
    ui->pbStartSegmentation->click();  // stop
    // The failed tooth is queued again.
    ui->pbStartSegmentation->click();
    EXPECT_EQ(command->sequenceTooth(), "17");
}

// --- choice, removal and usage ---

TEST_F(SegmentationTest, SelectionModeOneNeedsAMolarWithItsCanineOrPremolar) {
    loadArch();
    start(1);
    struct Case {
        QStringList chosen;
        bool valid;
    } cases[] = {
        {{"16", "13"}, true},        {{"16"}, false},
        {{"13", "23"}, false},       {{"26", "23"}, true},
        {{"16", "26", "14"}, false}, {{"16", "13", "26", "24"}, true},  // the last one is segmented below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.join(' ').toStdString());
        for (const QString& t : toothids::pageToothOrder())
            if (button("tbToothA", t)->isChecked()) button("tbToothA", t)->setChecked(false);
        for (const QString& t : c.chosen)
            button("tbToothA", t)->setChecked(true);
        EXPECT_EQ(ui->pbStartSegmentation->isEnabled(), c.valid);
    }
    ui->pbStartSegmentation->click();
    EXPECT_EQ(command->queue(), (QStringList{"16", "13", "24", "26"}));
    // The identified tooth's own buttons are enabled, though the queue holds remove buttons (the grids
    // themselves stay out of use while the sequence runs).
    segmentCurrent();
    EXPECT_TRUE(button("tbTooth", "16")->isChecked());
    EXPECT_TRUE(button("pbTooth", "16")->isEnabledTo(ui->stackedWidgetArches));
    EXPECT_TRUE(button("tbToothB", "16")->isEnabledTo(ui->stackedWidgetArches));
    EXPECT_TRUE(button("tbToothB", "16")->isChecked());
    while (command->isSequenceRunning())
        segmentCurrent();
    // Every chosen tooth has its margin line: nothing left to start in this mode.
    EXPECT_FALSE(ui->pbStartSegmentation->isEnabled());
}

TEST_F(SegmentationTest, ChoosingACanineDropsItsPremolarWithItsElements) {
    loadArch();
    start();
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "tooth_14", false, false);
    bracketmarkers::addFlagMarker(scene(), "toothUsed_14");
    button("tbToothA", "14")->setChecked(true);
    button("tbToothA", "13")->setChecked(true);
    EXPECT_FALSE(button("tbToothA", "14")->isChecked());
    EXPECT_EQ(scene()->getObject3D("tooth_14"), nullptr);
    EXPECT_FALSE(bracketmarkers::hasFlag(scene(), "toothUsed_14"));
    EXPECT_FALSE(button("pbTooth", "14")->isEnabled());
    EXPECT_FALSE(button("tbTooth", "14")->isEnabled());
    EXPECT_TRUE(window->windowTitle().contains('*'));
}

// Stand-in elements of a segmented tooth 13 with everything the bracket tools built on it.
TEST_F(SegmentationTest, RemovalAsksAndTakesEveryElementBuiltOnTheTooth) {
    struct Case {
        bool segmented, answer, removed;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    loadArch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.segmented << c.answer);
        for (const char* o : {"tooth_13", "bracket_13", "jig_13", "cut_13"})
            scene()->addObject3D(octahedron({0, 0, 0}, 1), o, false, false);
        if (c.segmented)
            scene()->addCurve3D({point(), point(1, 0, 0), point(0, 1, 0)}, Qt::red, "marginLine_13", 1);
        scene()->addAxis3DFromPoints(point(), point(0, 0, 1), Qt::blue, 1, "az_13");
        for (const char* f : {"toothUsed_13", "bracketUsed_13"})
            bracketmarkers::addFlagMarker(scene(), f);
        start();
        questions.clear();
        answer = c.answer;
        QAbstractButton* remove = button("tbTooth", "13");
        EXPECT_EQ(remove->isChecked(), c.segmented);
        remove->click();
        EXPECT_EQ(questions, QStringList{"Remove this segmented tooth?"});
        EXPECT_EQ(remove->isChecked(), c.segmented && !c.removed);
        for (const char* o : {"tooth_13", "bracket_13", "jig_13", "cut_13"})
            EXPECT_EQ(scene()->getObject3D(o) == nullptr, c.removed) << o;
        EXPECT_EQ(scene()->getAxis3D("az_13") == nullptr, c.removed);
        EXPECT_EQ(bracketmarkers::hasFlag(scene(), "bracketUsed_13"), !c.removed);
        if (c.removed) {
            EXPECT_FALSE(button("pbTooth", "13")->isEnabled());
            EXPECT_FALSE(button("tbToothB", "13")->isEnabled());
        }
        CmdTeethSegmentation::removeToothElements(scene(), "13");
    }
}

TEST_F(SegmentationTest, UseButtonsKeepTheUsedFlag) {
    loadArch();
    scene()->addCurve3D({point(), point(1, 0, 0), point(0, 1, 0)}, Qt::red, "marginLine_22", 1);
    start();
    QAbstractButton* use = button("tbToothB", "22");
    ASSERT_TRUE(use->isEnabled());
    use->click();
    EXPECT_TRUE(bracketmarkers::hasFlag(scene(), "toothUsed_22"));
    Marker3D* flag = scene()->getMarker3D("toothUsed_22");
    EXPECT_FALSE(flag->isVisible());
    EXPECT_FALSE(flag->isPickable());
    EXPECT_TRUE(flag->isPersistent());
    use->click();
    EXPECT_FALSE(bracketmarkers::hasFlag(scene(), "toothUsed_22"));
}

// --- the tooth editor ---

TEST_F(SegmentationTest, MarginHandlesFollowTheLineLength) {
    // Loops of n equal steps on a circle; the count follows the walk of a sixteenth of the loop.
    struct Case {
        int n, handles;
    } cases[] = {{1, 0}, {50, 12}, {100, 14}, {300, 16}};
    loadArch();
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "tooth_11", false, false);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<point> loop;
        for (int i = 0; i < c.n; ++i) {
            const double a = 2 * M_PI * i / c.n;
            loop.push_back(point(float(5 * std::cos(a)), 0, float(5 * std::sin(a))));
        }
        if (Curve3D* old = scene()->getCurve3D("marginLine_11")) scene()->removeCurve3D(old, false);
        scene()->addCurve3D(loop, Qt::red, "marginLine_11", 1);
        ASSERT_TRUE(QMetaObject::invokeMethod(command.get(), "runCommand"));
        openEditor("11");
        ui->pbEditMarginLine->click();
        EXPECT_EQ(marginHandles(), c.handles);
        EXPECT_FALSE(ui->pbEditWCS->isEnabled());
        ui->pbEditMarginLine->click();
        EXPECT_EQ(marginHandles(), 0);
        ui->pbEditClose->click();
        EXPECT_TRUE(command->editedTooth().isEmpty());
    }
}

TEST_F(SegmentationTest, MovedMarginHandlesRetraceTheLineAndRecutTheCrown) {
    loadArch();
    start();
    segmentOnly({"11", "21"});
    ASSERT_TRUE(hasToothElements("11"));
    openEditor("11");
    EXPECT_EQ(command->editedTooth(), "11");
    EXPECT_FALSE(ui->frEditTooth->isHidden());
    EXPECT_FALSE(ui->pbStartSegmentation->isEnabled());
    Object3D* crown = scene()->getObject3D("tooth_11");
    EXPECT_EQ(crown->getColor(), QColor(Qt::yellow));

    // Closing the tool untouched keeps the crown.
    const std::size_t vertices = crown->mesh->vertices.size();
    ui->pbEditMarginLine->click();
    ui->pbEditMarginLine->click();
    EXPECT_EQ(crown->mesh->vertices.size(), vertices);

    ui->pbEditMarginLine->click();
    const int handles = marginHandles();
    ASSERT_GE(handles, 4);
    EXPECT_EQ(scene()->getPickTarget(), scene()->getObject3D("upperArch"));
    Curve3D* line = scene()->getCurve3D("marginLine_11");
    const std::vector<point> before = line->getPoints(false);

    // Every handle, however many, lies on the traced line.
    Marker3D* moved = scene()->getMarker3D("mlh_2");
    const point shifted = moved->getPosition() + tooth("11").X * 0.3f;
    moved->setPosition(shifted);
    emit scene()->pointEdited("mlh_2", shifted);
    Object3D* arch = scene()->getObject3D("upperArch");
    const std::vector<point> after = line->getPoints(false);
    EXPECT_NE(after, before);
    for (int i = 0; i < handles; ++i) {
        const point h = scene()->getMarker3D(QStringLiteral("mlh_%1").arg(i))->getPosition();
        const point v = arch->mesh->vertices[std::size_t(arch->getNearestVertex(h, 0))];
        EXPECT_NE(std::find(after.begin(), after.end(), v), after.end()) << i;
    }

    // With fewer than three handles there is no loop: the line stays.
    for (int i = 2; i < handles; ++i)
        scene()->removeMarker3D(scene()->getMarker3D(QStringLiteral("mlh_%1").arg(i)), false);
    emit scene()->pointEdited("mlh_0", point());
    EXPECT_EQ(line->getPoints(false), after);

    // Closing the tool cuts the crown again along the new line and keeps its frame.
    const point origin = crown->mesh->getFrameOrigin(), z = crown->mesh->getFrameAxisZ();
    const meshkernel::Mesh* oldMesh = crown->mesh;
    ui->pbEditMarginLine->click();
    EXPECT_EQ(marginHandles(), 0);
    EXPECT_NE(crown->mesh, oldMesh);
    EXPECT_EQ(crown->mesh->getFrameOrigin(), origin);
    EXPECT_EQ(crown->mesh->getFrameAxisZ(), z);
    EXPECT_EQ(scene()->getPickTarget(), nullptr);

    // Moving to another tooth closes this one and colours it green again.
    ui->pbEditMarginLine->click();
    openEditor("21");
    EXPECT_EQ(command->editedTooth(), "21");
    EXPECT_EQ(crown->getColor(), QColor(Qt::green));
    EXPECT_FALSE(button("pbTooth", "11")->isChecked());
    EXPECT_TRUE(ui->pbEditMarginLine->isChecked());
    EXPECT_GT(marginHandles(), 0);
    ui->pbEditClose->click();
    EXPECT_EQ(marginHandles(), 0);
    EXPECT_TRUE(ui->frEditTooth->isHidden());
    EXPECT_TRUE(ui->pbStartSegmentation->isEnabled());
}

// The tooth editor holds the window as the sequence does; its way out closes it as its close button does,
// keeping the axis moved with the handles.
TEST_F(SegmentationTest, EscapeOrCancelClosesTheToothEditorKeepingItsChanges) {
    loadArch();
    start();
    ASSERT_TRUE(activateWindow(window.get()));
    segmentOnly({"12"});
    ASSERT_TRUE(hasToothElements("12"));
    for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
        SCOPED_TRACE(pickExitName(way));
        openEditor("12");
        ASSERT_EQ(command->editedTooth(), "12");
        ui->pbEditWCS->click();
        Object3D* crown = scene()->getObject3D("tooth_12");
        ASSERT_NE(scene()->findObjectHandler(crown, 5), nullptr);
        crown->applyTransform(meshkernel::xform::trans(1, 0, 0), false, false);
        EXPECT_FALSE(ui->wizardframe->isEnabled());
        ASSERT_TRUE(pickCancelShown(window.get())) << "a visible way out while the tooth is edited";
        takePickExit(window.get(), way, ui->pbEditClose);
        EXPECT_TRUE(command->editedTooth().isEmpty());
        EXPECT_TRUE(ui->frEditTooth->isHidden());
        EXPECT_EQ(scene()->findObjectHandler(crown, 5), nullptr);
        const point o = crown->mesh->getFrameOrigin(), z = crown->mesh->getFrameAxisZ();
        Axis3D* axis = scene()->getAxis3D("az_12");
        ASSERT_NE(axis, nullptr);
        EXPECT_LT(meshkernel::dist(axis->getOrigin(), o - z * 10.0f), 1e-3f) << "the axis follows the crown";
        EXPECT_TRUE(ui->wizardframe->isEnabled());
        EXPECT_FALSE(ui->frameNavigation->isHidden());
        EXPECT_FALSE(window->isCommandRunning());
        EXPECT_FALSE(pickCancelShown(window.get()));
        EXPECT_TRUE(ui->pbStartSegmentation->isEnabled());
    }
}

TEST_F(SegmentationTest, AxisEditorMovesTheCrownAndRebuildsTheAxisFromItsFrame) {
    loadArch();
    start();
    segmentOnly({"12"});
    ASSERT_TRUE(hasToothElements("12"));
    openEditor("12");
    ui->pbEditWCS->click();
    EXPECT_FALSE(ui->pbEditMarginLine->isEnabled());
    Object3D* crown = scene()->getObject3D("tooth_12");
    for (int kind : {5, 6, 7, 2, 3, 4})
        EXPECT_NE(scene()->findObjectHandler(crown, kind), nullptr) << kind;
    crown->applyTransform(meshkernel::xform::trans(1, 2, 3), false, false);
    ui->pbEditWCS->click();
    EXPECT_EQ(scene()->findObjectHandler(crown, 5), nullptr);
    const point o = crown->mesh->getFrameOrigin(), z = crown->mesh->getFrameAxisZ();
    Axis3D* axis = scene()->getAxis3D("az_12");
    ASSERT_NE(axis, nullptr);
    EXPECT_LT(meshkernel::dist(axis->getOrigin(), o - z * 10.0f), 1e-3f);
    EXPECT_NEAR(axis->getLength(), 20.0f, 1e-3f);
    EXPECT_TRUE(axis->isVisible());
    ui->pbEditClose->click();
}

TEST_F(SegmentationTest, ABracketJobsCompletionMarksTheDocumentAndFreesTheJob) {
    start();
    window->updateWindowTitle(QString(), true);
    auto* watcher = new QFutureWatcher<WorkerBrackets*>;
    QPointer<QObject> alive(watcher);
    // The completion slot is private: connected through its meta-method, so that it sees the watcher as
    // sender.
    const QMetaObject* meta = command->metaObject();
    const int completion = meta->indexOfSlot("postProcessCompleted()");
    ASSERT_GE(completion, 0);
    ASSERT_TRUE(QObject::connect(watcher, QMetaMethod::fromSignal(&QFutureWatcherBase::finished),
                                 command.get(), meta->method(completion)));
    int completed = 0;
    QObject::connect(command.get(), &Command::completedPostProcessing, [&] { ++completed; });
    watcher->setFuture(QtConcurrent::run([] { return new WorkerBrackets; }));
    waitUntil([&] { return alive.isNull(); });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(window->windowTitle().contains('*'));
}
