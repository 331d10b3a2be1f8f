// The framework step on the real main window: the build request from the page, its completion and its
// refusals, the build options with their questions, the result view and the tool tabs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QThreadPool>
#include <algorithm>
#include <functional>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "Commands/checkquietly.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "builders/workers/frameworkrecord.h"
#include "builders/workers/workpool.h"
#include "fixtures.h"
#include "framework_command_fixture.h"
#include "gl_test_support.h"
#include "manual_selection_fixture.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// Pixels of the framework's red (202, 53, 83, shaded) in the view as it is drawn now.
int frameworkPixels(Ui_MainWindow* ui) {
    // A viewport that is no QOpenGLWidget yields -1, below every real count, so a check that asks
    // for many red pixels fails instead of passing on a view that was never read.
    auto* view = qobject_cast<QOpenGLWidget*>(ui->OGLWidget->viewport());
    if (!view) return -1;
    // update() only schedules a repaint; the rounds of event processing let it take place before
    // the framebuffer is read. Without them the count could come from the previous state of the
    // scene.
    ui->OGLWidget->scene()->update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QImage frame = readFramebuffer(view);
    int red = 0;
    // Every second row and column is read, about a quarter of the pixels. The thresholds the tests
    // compare with are therefore numbers of samples, not of screen pixels.
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            const QColor c = frame.pixelColor(x, y);
            // The comparison adds 1 or 0. Full colour passes with 202 > 53 + 60 and 202 > 83 + 40,
            // and so does half brightness, about (101, 26, 41). Greys never count, because their
            // channels are equal.
            red += c.red() > c.green() + 60 && c.red() > c.blue() + 40;
        }
    return red;
}

TEST_F(FrameworkCommandTest, TheMolarBandsAreBuiltIntoTheFramework) {
    addSyntheticArch();
    start();
    paintMolars();
    // The band command is left before the framework page opens, so the painted areas have to
    // remain in the scene as selection_0 and selection_1 without it.
    command->leaveCommand();
    ASSERT_TRUE(has("selection_0") && has("selection_1"));
    // An expander with a preactivation scheme: the overview names it.
    scene()->addObject3D(octahedron(point(0, 0, -40), 1), "expander_K0720p", false, false);

    // The expander has to be in the scene before the page opens, because the model and
    // preactivation labels are checked straight after this, with no build in between.
    startFrame();
    EXPECT_FALSE(frame->isCompleted());
    EXPECT_EQ(ui->lbModel->text(), "K0720p");
    EXPECT_EQ(ui->lbPreactivation->text(), "5 activations = 1mm");
    EXPECT_EQ(ui->lbBandsThickness->text(), "0.80 mm") << "the workflow's sizes before a build";
    scene()->fitView(false);
    // This is the baseline for the later count: the scene without a framework gives almost no red
    // samples, so more than 100 after the build can only come from the new object.
    EXPECT_LT(frameworkPixels(ui), 20) << "nothing red before the build";
    // Sizes changed since the page opened: the overview shows the ones the build was made with.
    wizard->setBandExtOffset(1.1f);
    wizard->setExtensionExtOffset(0.9f);
    ui->pbRebuildFrameWork->click();
    // The job is still running when click() returns, so the busy state can be checked here without
    // waiting. These checks have to stay ahead of buildEnded(), after which the page is back.
    EXPECT_TRUE(frame->isJobRunning());
    EXPECT_TRUE(window->isCommandRunning()) << "the busy page holds the controls";
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0) << "the busy page is shown";
    EXPECT_EQ(ui->labelWaitMessage->text(), "FrameWork creation");
    ASSERT_TRUE(buildEnded());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageOrthoFramework);
    // Only the bands' and extensions' thickness were changed after the page opened: 1.1 has to
    // read "1.10 mm" and 0.9 "0.90 mm". The first label still said 0.80 mm before the build.
    const std::pair<QLabel*, const char*> sizes[] = {
        {ui->lbBandsThickness, "1.10 mm"},      {ui->lbBandsInternalOffset, "0.03 mm"},
        {ui->lbExtensionsThickness, "0.90 mm"}, {ui->lbExtensionsInternalOffset, "0.03 mm"},
        {ui->lbArmsDiameter, "1.60 mm"},        {ui->lbSupportDiameter, "1.20 mm"},
        {ui->lbRingsDiameter, "4.30 mm"}};
    for (const auto& [label, text] : sizes)
        EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
    EXPECT_EQ(ui->lbModel->text(), "K0720p");
    EXPECT_GT(frameworkPixels(ui), 100) << "the framework is drawn";
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_FALSE(window->isCommandRunning());
    Object3D* framework = scene()->getObject3D("frameWork");
    ASSERT_NE(framework, nullptr);
    EXPECT_GT(framework->mesh->faces.size(), 0u);
    EXPECT_EQ(framework->getColor(), QColor(202, 53, 83));
    EXPECT_TRUE(framework->isVisible());
    // Supports are optional in a result, so their colour is checked only when the object exists.
    if (Object3D* supports = scene()->getObject3D("supports"))
        EXPECT_EQ(supports->getColor(), QColor(100, 100, 100));
    // One build gives one signal. The count is not reset further down, so the second build has to
    // bring it to 2, which also proves that the declined rebuild added nothing.
    EXPECT_EQ(frameAdded->count(), 1);
    EXPECT_TRUE(frame->isCompleted());
    for (Object3D* band : scene()->getObjects3DContaining("band_"))
        EXPECT_FALSE(band->isVisible()) << "the result view hides the construction parts";

    // A sculpt kept: nothing is rebuilt.
    addPlaceholder("frameWork_refined");
    // One refusal is queued and used up by the next click. The click after that finds no queued
    // answer, and its question is let through.
    answers << false;
    ui->pbRebuildFrameWork->click();
    EXPECT_FALSE(frame->isJobRunning());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Rebuild the framework?"));
    EXPECT_TRUE(has("frameWork_refined"));

    // The sculpt given up: it goes before the build, and the new framework is the one shown and exported.
    ui->pbRebuildFrameWork->click();
    // The list of questions is not cleared in between: one from the declined click and one from
    // this one make 2.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(has("frameWork_refined"));
    ASSERT_TRUE(buildEnded());
    EXPECT_TRUE(has("frameWork"));
    EXPECT_FALSE(has("frameWork_refined"));
    EXPECT_EQ(frameAdded->count(), 2);
}

// The results cleaned (an earlier step changed) while the build runs, or once it has ended but before its
// completion ran: the build's late result belongs to a design that is gone and adds nothing.
TEST_F(FrameworkCommandTest, ABuildCleanedAwayWhileItRunsAddsNothing) {
    paintMolarBands();
    // The two passes cover both sides of the same race: a clean-up while the worker is computing,
    // and one when the worker is done but the main thread has not yet handled its result.
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "ended before its completion" : "running");
        startFrame();
        ui->pbRebuildFrameWork->click();
        ASSERT_TRUE(frame->isJobRunning());
        // waitForDone() blocks this thread without running its event loop. The worker has finished
        // after it, while the completion, which needs the main thread, is still to come when the
        // results are cleaned.
        if (ended) workPool()->waitForDone();
        frame->cleanResults();
        // The clean-up does not replace the wait: the late completion has to have had its turn
        // before the scene is checked, or the absence of a framework would prove nothing.
        ASSERT_TRUE(buildEnded());
        EXPECT_FALSE(has("frameWork") || has("supports"));
        EXPECT_EQ(frameAdded->count(), 0);
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        EXPECT_FALSE(window->isCommandRunning());
        EXPECT_FALSE(window->isSceneReadBusy());
        EXPECT_FALSE(frame->isCompleted());
        // The command is left so that the second pass can start from a newly opened page.
        frame->leaveCommand();
    }
}

TEST_F(FrameworkCommandTest, ARefusedBuildNamesTheElementAndDropsTheBusyPage) {
    addArch();
    scene()->addObject3D(bandPad(), "upper_undercut", false, true);
    start();
    setRadiusSlider(200);
    stroke({point(-6, 0, 0)});
    command->leaveCommand();
    startFrame();
    // The answer is queued before the click, so that it is ready whenever the refusal opens its
    // box.
    boxes.queue(QMessageBox::Ok);
    ui->pbRebuildFrameWork->click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The framework cannot be built.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("upper_refined"))
        << boxes.seen[0].informative.toStdString();
    EXPECT_FALSE(frame->isJobRunning());
    EXPECT_FALSE(window->isCommandRunning());
}

// A design the build cannot make whole: the refusal names the band or the size and the step that sets it,
// and nothing is added.
TEST_F(FrameworkCommandTest, ARefusalNamesTheEmptyBandOrTheMissingSizeAndTheStep) {
    paintMolarBands();
    if (HasFatalFailure()) return;
    // Each row is an edit that spoils a sound design, with the title and the phrases the refusal
    // must then show. The edits are closures, so nothing is changed until the loop reaches the
    // row.
    const struct {
        const char* what;
        std::function<void()> edit;
        const char* title;
        QStringList mentions;
    } cases[] = {
        {"the left band lifted off the arch",
         [this] {
             // The area keeps its name, its object and its faces; only its height changes, by 50.
             // This makes it a band that is present but no longer touches the arch, not a band
             // that is missing.
             for (point& v : scene()->getObject3D("selection_1")->mesh->vertices)
                 v[2] += 50.0f;
         },
         "The framework has not been built.",
         {"the left band (selection_1)", "Band areas step"}},
        {"bands without thickness",
         [this] { wizard->setBandExtOffset(0.0f); },
         "The framework cannot be built.",
         {"band thickness is 0.00 mm", "Band areas step"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Preferences and vertices are copied before the edit and put back at the end of the pass.
        // Otherwise the second case would still have the lifted band and could be refused for the
        // wrong reason.
        const ProcessPrefs kept = wizard->processPrefs;
        const std::vector<point> area = scene()->getObject3D("selection_1")->mesh->vertices;
        c.edit();
        startFrame();
        // The checks read the first box seen, so the boxes of the previous pass have to go first.
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        ui->pbRebuildFrameWork->click();
        ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }, 240000));
        ASSERT_TRUE(buildEnded());
        // The titles differ on purpose: "has not been built" is also what a completion without a
        // result shows, while "cannot be built" is also what a design without a required element
        // gets.
        EXPECT_EQ(boxes.seen[0].text, c.title);
        for (const QString& text : c.mentions)
            EXPECT_TRUE(boxes.seen[0].informative.contains(text)) << boxes.seen[0].informative.toStdString();
        EXPECT_FALSE(has("frameWork"));
        EXPECT_FALSE(window->isCommandRunning());
        frame->leaveCommand();
        wizard->processPrefs = kept;
        scene()->getObject3D("selection_1")->mesh->vertices = area;
    }
}

TEST_F(FrameworkCommandTest, ACompletionWithoutResultKeepsTheSceneAndSaysWhy) {
    addArch();
    startFrame();
    // The pointer is kept so that the check after the failed completion can tell this very object
    // from a replacement of the same name.
    Object3D* old = addPlaceholder("frameWork");
    // The job is filled in by hand and never run. Handing it straight to buildCompleted() tests
    // the completion alone, without threads; an error text with no mesh stands for a failed build.
    auto job = std::make_unique<WorkerMakeFramework>();
    job->error = "The bands could not be offset.";
    boxes.queue(QMessageBox::Ok);
    frame->buildCompleted(std::move(job));
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The framework has not been built.");
    EXPECT_EQ(boxes.seen[0].informative, "The bands could not be offset.");
    EXPECT_EQ(scene()->getObject3D("frameWork"), old);
    EXPECT_EQ(frameAdded->count(), 0);

    // A result replaces the old framework, the sculpt and the supports.
    addPlaceholder("frameWork_refined");
    addPlaceholder("supports");
    // The first job was moved into buildCompleted(), which leaves the pointer empty, so the second
    // completion needs a job of its own.
    job = std::make_unique<WorkerMakeFramework>();
    job->frameworkMesh.reset(octahedron(point(5, 0, 0), 1));
    frame->buildCompleted(std::move(job));
    ASSERT_TRUE(has("frameWork"));
    // An octahedron of radius 1 about x = 5 spans x from 4 to 6, so the bound holds whichever
    // vertex comes first.
    EXPECT_GE(scene()->getObject3D("frameWork")->mesh->vertices[0][0], 4.0f) << "the new mesh, about x = 5";
    EXPECT_FALSE(has("frameWork_refined"));
    EXPECT_FALSE(has("supports")) << "a result without supports leaves none of the old ones";
    EXPECT_EQ(frameAdded->count(), 1);
}

// The record the command sends for each scheme family: the bars routed by the scheme and the page's
// compaction, the TAD insertion direction by the page's common direction and the axis colour.
TEST_F(FrameworkCommandTest, TheRecordPerSchemeFamilyFollowsThePage) {
    // The bar strings hold the digits after "bar_", in the order of the record: "014" means bar_0,
    // bar_1 and bar_4. Null and an empty string are both compared as an empty list.
    struct Case {
        const char* family;
        int scheme;
        bool compacted;
        bool common;
        const char* tadBars;  // bar numbers routed to the TAD bars; null: no bar at all
        const char* supports;
        point direction;  // of screw 0, whose axis is green
    };
    // A zero vector is the direction expected while the common direction is off. With it on, the
    // expected one is that of tads_axis, (1, 0, 0), and not the screw's own axis, (0, 0, 1).
    const point none(0, 0, 0), common(1, 0, 0);
    const Case cases[] = {
        {"plain single expander", 0, false, false, "4", "01", none},
        {"plain single expander, compaction is no Mirvo's", 0, true, true, "4", "01", common},
        {"Mirvo mandibular", 22, false, false, "", "014", none},
        {"Mirvo mandibular compacted", 22, true, false, nullptr, nullptr, none},
        {"Mirvo with four TAD arms", 31, false, true, "", "014", common},
        {"Mirvo with four TAD arms compacted", 31, true, false, nullptr, nullptr, none},
        {"ZEVO", 34, false, true, "014", "", common},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // The passes use the same object names and different schemes, so each one starts from an
        // empty document. The scheme is set next because the names of the arches depend on it.
        window->resetDocument();
        wizard->setScheme(c.scheme);
        addPlaceholder(wizard->workingModelName());
        addPlaceholder(wizard->isUpperArchScheme() ? "upper_refined" : "lower_refined");
        // Two band areas apart: a structure that collapses.
        for (int area : {0, 1}) {
            auto* patch = new meshkernel::Mesh(fixtures::makeGrid(4));
            // The grid's second coordinate becomes z, so the patches lie in the plane y = 0. Area
            // 1 is shifted by 40 along x, which keeps the two apart.
            for (point& v : patch->vertices)
                v = point(40.0f * float(area) + 4.0f * v[0], 0, 4.0f * v[1]);
            scene()->addObject3D(patch, QStringLiteral("selection_%1").arg(area), false, false);
        }
        // The three bars have identical points, so only their names can decide which list they are
        // routed to. The gap between 1 and 4 shows that numbers count, not positions.
        for (int bar : {0, 1, 4})
            scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)}, QColor(Qt::blue),
                                QStringLiteral("bar_%1").arg(bar), 1);
        Object3D* screw = addPlaceholder("screw_0");
        // The screw's origin and its axis are both put at (3, 4, 5), the position expected as the
        // first of the two points in the record.
        screw->mesh->frame_origin = point(3, 4, 5);
        scene()->addAxis3D(point(3, 4, 5), point(0, 0, 1), 5, QColor(0, 255, 0), 1, "tad_axis_0");
        scene()->addAxis3D(point(0, 0, 0), common, 5, QColor(Qt::blue), 1, "tads_axis");
        startFrame();
        // The boxes are set without a click, because a click on either one asks a question and can
        // go on to a rebuild. They are set once the page is open, just before its state is read.
        setCheckedQuietly(ui->cbExportCompacted, c.compacted);
        setCheckedQuietly(ui->cbUseSingleTadsDirection, c.common);

        QString refusal;
        // The record is collected directly and no build is started. A refusal comes back as an
        // empty result with its reason in the last argument, which the assertion prints.
        const auto r = collectFrameworkJob(*scene(), *wizard, *frame, 0.2f, frame->pageState(), refusal);
        ASSERT_TRUE(r) << refusal.toStdString();
        EXPECT_EQ(r->scheme, c.scheme);
        QString tad, supports;
        // mid(4) cuts off "bar_", so the names "bar_0" and "bar_4" add up to "04".
        for (const Curve3D* bar : r->tadBars)
            tad += bar->getName().mid(4);
        for (const Curve3D* bar : r->supportCurves)
            supports += bar->getName().mid(4);
        EXPECT_EQ(tad.toStdString(), c.tadBars ? c.tadBars : "");
        EXPECT_EQ(supports.toStdString(), c.supports ? c.supports : "");
        // One screw takes two entries, its position followed by its direction, so the single screw
        // of this scene gives exactly 2.
        ASSERT_EQ(r->tadScrewPoints.size(), 2u);
        EXPECT_LT(meshkernel::dist(r->tadScrewPoints[0], point(3, 4, 5)), 1e-5f);
        EXPECT_LT(meshkernel::dist(r->tadScrewPoints[1], c.direction), 1e-5f);
        // The command is left and destroyed before the next pass resets the document it works on.
        frame->leaveCommand();
        frame.reset();
    }
}

// Each option discards the framework and rebuilds when accepted; refused, the scene and the control stay.
TEST_F(FrameworkCommandTest, OptionQuestionsAcceptedAndRefused) {
    addArch();
    wizard->setScheme(29);  // a TAD scheme: the ring type and the common direction matter
    startFrame();
    struct Case {
        const char* name;
        const char* question;
        std::function<void()> act;
        std::function<bool()> restored;  // the control back to its state before the click
    };
    // The initial ring type is remembered rather than assumed. A refused change has to bring back
    // both this value and the matching button.
    const int ring = wizard->processPrefs.tadRingType;
    const std::vector<Case> cases = {
        {"ring type", "Ring type change", [&] { ui->cbRingOvalized_FrameWorks->click(); },
         [&] {
             return ui->cbRingTolerant_FrameWorks->isChecked() == (ring == 1) &&
                    !ui->cbRingOvalized_FrameWorks->isChecked() && wizard->processPrefs.tadRingType == ring;
         }},
        {"common direction", "Common TADs axis direction change",
         [&] { ui->cbUseSingleTadsDirection->click(); },
         [&] { return !ui->cbUseSingleTadsDirection->isChecked(); }},
        {"compaction", "Spaces reduction", [&] { ui->cbExportCompacted->click(); },
         [&] { return !ui->cbExportCompacted->isChecked(); }},
    };
    // The first case clicks the button for type 2. If that type were already set, the click would
    // ask nothing and the case would test nothing.
    ASSERT_NE(ring, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted half of each pass deletes the framework, so every case needs a new one to
        // lose.
        addPlaceholder("frameWork");
        asked.clear();
        boxes.seen.clear();
        answers << false;
        c.act();
        settle();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(c.question)) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].endsWith("Any changes previously made to the framework will be deleted."));
        EXPECT_TRUE(c.restored());
        EXPECT_TRUE(has("frameWork"));
        EXPECT_FALSE(rebuildWasAsked());

        asked.clear();
        // No refusal is queued this time, so the question is accepted. The queued Ok serves the
        // message box the rebuild can raise on this scene, where no bands were painted.
        boxes.queue(QMessageBox::Ok);
        c.act();
        settle();
        EXPECT_EQ(asked.size(), 1);
        // The same predicate serves both halves: true after the refusal, and false here because
        // the control keeps its new state.
        EXPECT_FALSE(c.restored());
        EXPECT_FALSE(has("frameWork"));
        EXPECT_TRUE(rebuildWasAsked());
    }
    EXPECT_EQ(wizard->processPrefs.tadRingType, 2);

    // The ring type already chosen asks nothing.
    asked.clear();
    ui->cbRingOvalized_FrameWorks->click();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(FrameworkCommandTest, CommonDirectionShowsOrHidesTheTadAxes) {
    addArch();
    wizard->setScheme(29);
    Axis3D* axis =
        scene()->addAxis3D(point(0, 0, 0), point(0, 1, 0), 5.0f, QColor(0, 255, 0), 1, "tad_axis_0");
    ASSERT_NE(axis, nullptr);
    // The axis is hidden by hand first, so that its being visible after the click can only be the
    // work of the option.
    axis->setVisible(false);
    startFrame();
    boxes.queue(QMessageBox::Ok);
    ui->cbUseSingleTadsDirection->click();
    EXPECT_TRUE(axis->isVisible());
    EXPECT_TRUE(frame->pageState().cbUseSingleTadsDirection);
    boxes.queue(QMessageBox::Ok);
    ui->cbUseSingleTadsDirection->click();
    EXPECT_FALSE(axis->isVisible());
}

TEST_F(FrameworkCommandTest, RetentionsOnDiscardOnlyAndOffRebuild) {
    addArch();
    startFrame();
    EXPECT_FALSE(frame->retentionDiameter()->isEnabled());
    addPlaceholder("frameWork");
    frame->retentions()->click();
    settle();
    EXPECT_FALSE(has("frameWork"));
    EXPECT_FALSE(rebuildWasAsked()) << "the user sets the values, then rebuilds";
    EXPECT_TRUE(frame->retentionDiameter()->isEnabled());
    // The marker is a store for the page's values, not something to look at: x holds the diameter,
    // here 1.0, and y the height, here 0.2. Hence it is hidden and yet persistent.
    Marker3D* marker = scene()->getMarker3D("use_retention");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_TRUE(marker->isPersistent());
    EXPECT_FLOAT_EQ(marker->getPosition()[0], 1.0f);
    EXPECT_FLOAT_EQ(marker->getPosition()[1], 0.2f);

    addPlaceholder("frameWork");
    // A changed value makes the framework out of date just as the check box does: it is discarded,
    // the marker follows, and no rebuild starts.
    frame->retentionDiameter()->setValue(1.4);
    EXPECT_FLOAT_EQ(marker->getPosition()[0], 1.4f);
    EXPECT_FALSE(has("frameWork"));
    EXPECT_FALSE(rebuildWasAsked());

    // The page's state reaches the record: the retention cell whatever the preference, half the diameter.
    scene()->addObject3D(bandPad(), "upper_undercut", false, true);
    QString refusal;
    // The 0.3 passed in is the preferred cell size, which has to give way to the retention cell
    // size. The diameter of 1.4 arrives as a radius of 0.7.
    const auto record = collectFrameworkJob(*scene(), *wizard, *frame, 0.3f, frame->pageState(), refusal);
    ASSERT_TRUE(record) << refusal.toStdString();
    EXPECT_TRUE(record->retentionsEnabled);
    EXPECT_EQ(record->cellSize, kRetentionCellSize);
    EXPECT_FLOAT_EQ(record->retentionRadius, 0.7f);
    // The undercut was needed only to collect the record; it goes before the command is opened
    // again.
    scene()->removeObject3DNamed("upper_undercut", false);

    // A new command on the same scene takes the values back from the marker.
    frame->leaveCommand();
    startFrame();
    EXPECT_TRUE(frame->retentions()->isChecked());
    EXPECT_DOUBLE_EQ(frame->retentionDiameter()->value(), 1.4);

    boxes.queue(QMessageBox::Ok);
    // Switching off differs from switching on: there are no values left to set, so the marker is
    // removed and the rebuild is asked for at once.
    frame->retentions()->click();
    settle();
    EXPECT_EQ(scene()->getMarker3D("use_retention"), nullptr);
    EXPECT_TRUE(rebuildWasAsked());
    EXPECT_FALSE(frame->retentionDiameter()->isEnabled());
}

TEST_F(FrameworkCommandTest, TheResultViewShowsTheSculptOverThePlainFramework) {
    addArch();
    startFrame();
    Object3D* plain = addPlaceholder("frameWork");
    Object3D* sculpt = addPlaceholder("frameWork_refined");
    Object3D* band = addPlaceholder("band_0");
    // Both frameworks are present, and the sculpt takes precedence. Deleting the plain one is not
    // part of this: it stays in the scene, hidden.
    frame->showResultView();
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(sculpt->isVisible());
    EXPECT_FALSE(band->isVisible());
    frame->discardFramework();
    EXPECT_FALSE(has("frameWork") || has("frameWork_refined"));
    EXPECT_TRUE(band->isVisible()) << "without a framework the construction view";
}

TEST_F(FrameworkCommandTest, ToolTabs) {
    addArch();
    startFrame();
    QTabWidget* tabs = frame->tools();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->parentWidget(), ui->pageOrthoFramework);
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    EXPECT_EQ(names, QStringList({"Sculpture", "ModelLabel", "Analogs", "Tavro tubes", "Label"}));
    EXPECT_EQ(QList<bool>({tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2),
                           tabs->isTabEnabled(3), tabs->isTabEnabled(4)}),
              QList<bool>({true, true, true, true, true}))
        << "sculpture, model label, analogs, tubes and label are live";
    EXPECT_EQ(frame->retentionDiameter()->minimum(), 0.5);
    EXPECT_EQ(frame->retentionDiameter()->maximum(), 1.5);
    EXPECT_EQ(frame->retentionHeight()->value(), 0.2);
    EXPECT_EQ(frame->analogOffset()->value(), 0.1);

    // While one tool is active, the other tabs are locked. Here index 2 is the tool itself and
    // stays enabled.
    frame->setToolTabsEnabled("Analogs", true);
    EXPECT_EQ(QList<bool>({tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2)}),
              QList<bool>({false, false, true}));
    // The tubes tab has index 3, outside the three tabs looked at, so all three must be off,
    // including the one enabled by the previous call.
    frame->setToolTabsEnabled("Tavro tubes", true);
    EXPECT_EQ(QList<bool>({tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2)}),
              QList<bool>({false, false, false}));
    // With false, the name no longer singles out a tab: the others are released again.
    frame->setToolTabsEnabled("Tavro tubes", false);
    EXPECT_EQ(QList<bool>({tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2)}),
              QList<bool>({true, true, true}));
}

TEST_F(FrameworkCommandTest, RetainerControlsOnlyInTheRetainerSchemes) {
    addArch();
    for (int scheme : {0, 10, 14, 22}) {
        SCOPED_TRACE(scheme);
        wizard->setScheme(scheme);
        startFrame();
        const bool retainer = scheme == 10 || scheme == 14;
        // isVisibleTo() tells whether the control would show if the page did, so the check does
        // not depend on the window being on screen.
        EXPECT_EQ(ui->pbExport3DW->isVisibleTo(ui->pageOrthoFramework), retainer);
        EXPECT_EQ(frame->holesCompensation()->isVisibleTo(ui->pageOrthoFramework), retainer);
        frame->leaveCommand();
    }
}

// Each page control reaches its own field of the state the build reads, and no other.
TEST_F(FrameworkCommandTest, ThePageStateIsWhatTheBuildReads) {
    addArch();
    startFrame();
    // Changing a page value may ask before it drops a result; every question is accepted, so that
    // the values arrive.
    frame->setConfirmation([](const QString&, const QString&) { return true; });
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool(const FrameworkPageState&)> field;
    };
    const std::vector<Case> cases = {
        {"common direction", [&] { setCheckedQuietly(ui->cbUseSingleTadsDirection, true); },
         [](const FrameworkPageState& s) { return s.cbUseSingleTadsDirection; }},
        {"compaction", [&] { setCheckedQuietly(ui->cbExportCompacted, true); },
         [](const FrameworkPageState& s) { return s.cbExportCompacted; }},
        {"retentions", [&] { setCheckedQuietly(frame->retentions(), true); },
         [](const FrameworkPageState& s) { return s.retentionsEnabled; }},
    };
    // Before each change all fields must be false, and after it only the field of the current case
    // may be true. A control wired to a second field, or to the wrong one, fails here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Case& other : cases)
            EXPECT_FALSE(other.field(frame->pageState())) << other.name;
        c.set();
        for (const Case& other : cases)
            EXPECT_EQ(other.field(frame->pageState()), &other == &c) << other.name;
        // All the boxes are cleared, not only the one just set, because the next pass begins by
        // requiring every field to be false.
        for (QCheckBox* box : {ui->cbUseSingleTadsDirection, ui->cbExportCompacted, frame->retentions()})
            setCheckedQuietly(box, false);
    }
    frame->retentionHeight()->setValue(0.35);
    EXPECT_DOUBLE_EQ(frame->pageState().retentionDepth, 0.35);
}

TEST_F(FrameworkCommandTest, HolesCompensationIsStoredAndTheCleanUpRemovesTheBuild) {
    addArch();
    // Scheme 14 is one of the retainer schemes, in which the page offers the holes compensation.
    wizard->setScheme(14);
    startFrame();
    frame->holesCompensation()->setValue(0.25);
    EXPECT_FLOAT_EQ(preferences->getHolesCompensation(), 0.25f);
    for (const char* name : {"frameWork", "frameWork_refined", "supports", "band_0"})
        addPlaceholder(name);
    EXPECT_TRUE(frame->isCompleted());
    // The clean-up takes the build's products, and with them the completed state, but leaves the
    // construction part band_0 in place.
    frame->cleanResults();
    EXPECT_FALSE(has("frameWork") || has("frameWork_refined") || has("supports"));
    EXPECT_TRUE(has("band_0"));
    EXPECT_FALSE(frame->isCompleted());
}

// "Sculpture" hands the framework to the local changes, which are not there yet: they say so in the log,
// and nothing claims a sculpt.
TEST_F(FrameworkCommandTest, SculptureOpensTheLocalChangesOnTheFrameworkAndCancelComesBack) {
    addArch();
    startFrame();
    Object3D* framework = addPlaceholder("frameWork");
    // Shape, signal count and modified flag are recorded before the sculpt opens, so that
    // cancelling can be shown to leave no trace. The flag is compared with its earlier value
    // because the set-up may already have changed it.
    const std::vector<point> shape = framework->mesh->vertices;
    frame->showResultView();
    SignalRecord<> changed(frame.get(), &Command::definitionChanged);
    const bool modified = window->isModified();
    QPushButton* sculpt = nullptr;
    for (QPushButton* button : frame->tools()->widget(0)->findChildren<QPushButton*>())
        if (button->text() == "Sculpt framework") sculpt = button;
    ASSERT_NE(sculpt, nullptr);
    EXPECT_EQ(frame->tools()->tabText(0), "Sculpture");
    sculpt->click();
    settle();
    // The local changes edit a refined copy at the project's band offset and 0.15 mm.
    CmdLocalChanges* local = nullptr;
    // The loop runs through all the window's commands and keeps the last one of the right type;
    // the assertion below catches the case of none.
    for (QObject* c : window->getCommands())
        if (auto* l = qobject_cast<CmdLocalChanges*>(c)) local = l;
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->isEditing());
    EXPECT_EQ(local->edited(), scene()->getObject3D("frameWork_refined"));
    // With an internal band offset of 0.03 mm, for example, the frozen distance is 0.18 mm.
    EXPECT_FLOAT_EQ(local->frozenDistance(), window->getWizard()->bandIntOffset() + 0.15f);
    EXPECT_FALSE(framework->isVisible());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageLocalChanges);
    EXPECT_TRUE(window->isCommandRunning());

    ui->pbCancelChanges->click();
    settle();
    EXPECT_FALSE(has("frameWork_refined"));
    // The same pointer and the same vertices are required: cancelling shows the original object
    // again and does not rebuild or copy it.
    EXPECT_EQ(scene()->getObject3D("frameWork"), framework);
    EXPECT_EQ(framework->mesh->vertices, shape);
    EXPECT_TRUE(framework->isVisible());
    EXPECT_EQ(frameAdded->count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(window->isModified(), modified);
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageOrthoFramework);
    EXPECT_FALSE(window->isCommandRunning());
}

}  // namespace
