// The main window: what it shows at start, the busy page, the close sequence (with the real save that
// closing asks for), drops, the progress animation and the wheel filter of the spin boxes.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMovie>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QUrl>
#include <QWheelEvent>

#include "Commands/cmdexportmodel.h"
#include "Commands/wizard.h"
#include "documents/projectreader.h"
#include "forms/iconpushbutton.h"
#include "forms/mainwindowform.h"
#include "forms/qroundprogressbar.h"
#include "mainwindow_fixture.h"
#include "project_load_support.h"
#include "scene_test_support.h"

namespace {

// Looks the command up by type in the window's list and returns the first match. The result is
// null when the window has none, so a caller must check before using it.
CmdExportModel* exportCommand(MainWindow& window) {
    for (QObject* command : window.getCommands())
        if (auto* found = qobject_cast<CmdExportModel*>(command)) return found;
    return nullptr;
}

// One octahedron at the origin is enough to make hasObjects3D(false) true, and with that closing
// the window stops being silent.
void addModel(CustomOpenGLScene* scene, const QString& name) {
    scene->addObject3D(octahedron({0, 0, 0}, 1), name, false, false);
}

}  // namespace

// The title is compared whole, including the space at its end. A changed document has a "*" in the
// last place instead.
TEST_F(MainWindowTest, StartsOnTheReviewStepWithAnUntitledTitleAndItsMenuBarInTheForm) {
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - Untitled ");
    Ui_MainWindow* ui = window->getUi();
    // The window shows its start page, then starts the workflow's only step, which opens the review page.
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 3);
    EXPECT_FALSE(ui->frameNavigation->isVisible());
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // indexOf answers -1 for a widget the layout does not hold, so any index from 0 up proves that
    // the bar sits in the form.
    EXPECT_GE(ui->menuHL->indexOf(bar), 0);
    // A native menu bar is drawn by the platform outside the window, which would leave its place
    // in the form empty.
    EXPECT_FALSE(bar->isNativeMenuBar());
    EXPECT_EQ(window->getScene(), ui->OGLWidget->scene());
    EXPECT_NE(window->getTools3D(), nullptr);
    EXPECT_NE(window->getWizard(), nullptr);
    EXPECT_EQ(window->getPreferences(), preferences.get());
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_TRUE(boxes.seen.isEmpty());
}

// Both buttons share size and spacing and differ only in the icon's side. The four icon paths are
// checked for existence because a path alone does not show that there is a picture behind it.
TEST_F(MainWindowTest, StepBarButtonsCarryTheirArrowsOnOppositeSides) {
    Ui_MainWindow* ui = window->getUi();
    struct Case {
        IconPushButton* button;
        IconPushButton::IconPosition position;
    };
    for (const Case& c :
         {Case{ui->tbPrev, IconPushButton::IconLeft}, Case{ui->tbNext, IconPushButton::IconRight}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->iconPosition(), c.position);
        EXPECT_EQ(c.button->iconSize(), QSize(30, 30));
        EXPECT_EQ(c.button->iconSpacing(), 8);
        for (const QString& path : {c.button->normalIcon(), c.button->hoverIcon(), c.button->pressedIcon(),
                                    c.button->disabledIcon()})
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

// Follows pairs of setBusy calls: the first argument begins or ends the phase, and the last one,
// when true, leaves the menu bar usable meanwhile. What the phase covered has to come back as it
// was found.
TEST_F(MainWindowTest, BusyPageCoversThePanelAndGivesBackThePageItCovered) {
    Ui_MainWindow* ui = window->getUi();
    auto* bar = window->findChild<QMenuBar*>();
    // Page 5 is neither the start's page 3 nor the busy page 0, so finding 5 again afterwards can
    // only come from the window having remembered it.
    ui->stackedWidgetCommandUI->setCurrentIndex(5);
    // The approval panel of a project with a framework.
    ui->frameFeedBack->show();

    window->setBusy(true, "Saving document", true, false);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0);
    EXPECT_EQ(ui->labelWaitMessage->text(), "Saving document");
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(ui->wizardframe->isEnabled());
    // isHidden looks at the frame's own state. isVisible would also be false when merely a parent
    // is hidden, and would prove less here.
    EXPECT_TRUE(ui->frameFeedBack->isHidden());
    ASSERT_NE(ui->lbWaitAnimation->movie(), nullptr);
    EXPECT_EQ(ui->lbWaitAnimation->movie()->state(), QMovie::Running);

    window->setBusy(false, QString(), true, false);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 5);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(ui->wizardframe->isEnabled());
    EXPECT_FALSE(ui->frameFeedBack->isHidden());
    EXPECT_NE(ui->lbWaitAnimation->movie()->state(), QMovie::Running);

    // The model editor keeps its controls.
    window->setBusy(true, "Healing", true, true);
    EXPECT_TRUE(bar->isEnabled());
    window->setBusy(false, QString(), true, true);

    // Without a framework to approve, the panel does not come back with the controls.
    ui->frameFeedBack->hide();
    // The panel is hidden before this phase begins, so ending it must not show the panel: the end
    // follows the state found at the beginning.
    window->setBusy(true, "Loading file", true, false);
    window->setBusy(false, QString(), true, false);
    EXPECT_TRUE(ui->frameFeedBack->isHidden());
}

// The start leaves page 3 open. An end without a beginning has no page to give back and lands on
// index 0, the busy page's own, so callers have to pair the two calls.
TEST_F(MainWindowTest, EndingABusyPhaseThatNeverStartedShowsTheBusyPagesSlot) {
    window->setBusy(false, QString(), true, false);
    EXPECT_EQ(window->getUi()->stackedWidgetCommandUI->currentIndex(), 0);
}

// The disabled menu is what tells the window that a command is running. The refusal comes before
// any question and before the preferences are written, hence no box and an empty geometry.
TEST_F(MainWindowTest, ClosingWhileACommandRunsIsRefusedAndStoresNothing) {
    window->setMenuEnabled(false);
    EXPECT_FALSE(window->close());
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_TRUE(preferences->getGeometry().isEmpty());
}

TEST_F(MainWindowTest, ClosingAnUntouchedWindowAsksNothingAndStoresGeometryAndState) {
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_FALSE(preferences->getGeometry().isEmpty());
    EXPECT_FALSE(preferences->getState().isEmpty());

    // What the next start restores.
    Preferences reread;
    // The second window is built on preferences read anew, not on the object the first window
    // wrote to, so the size can match only if the geometry really went through the stored
    // settings.
    auto next = std::make_unique<MainWindow>(&reread);
    ASSERT_TRUE(next->restoreGeometry(reread.getGeometry()));
    EXPECT_EQ(next->size(), window->size());
}

TEST_F(MainWindowTest, ClosingWithModelsAsksWhetherToExit) {
    addModel(scene(), "upperArch");
    // The answer has to be queued before close(), because the box opens and is answered inside
    // that call.
    boxes.queue(QMessageBox::No);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Exit from 3DTavro Viewer");
    EXPECT_EQ(boxes.seen[0].informative, "Are you sure?");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.seen[0].title, "3DTavro Viewer");
    EXPECT_TRUE(scene()->hasObjects3D(false));

    boxes.queue(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    // Yes empties the scene as well as closing, while No above left the model in place.
    EXPECT_FALSE(scene()->hasObjects3D(false));
    EXPECT_FALSE(preferences->getGeometry().isEmpty());
}

// Changed annotations bring the reminder even without a model. Ok, the default, keeps the window
// open so that the export can still be made; Ignore closes it and stores the geometry.
TEST_F(MainWindowTest, ClosingChangedAnnotationsRemindsToExportThem) {
    window->markAnnotationsChanged();
    boxes.queue(QMessageBox::Ok);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Annotations changed?");
    EXPECT_EQ(boxes.seen[0].defaultButton, QMessageBox::Ok);

    boxes.queue(QMessageBox::Ignore);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(preferences->getGeometry().isEmpty());
}

// A changed document under a wizard scheme, with one model in the scene. In this state close()
// asks "Save document?" in place of the plain exit question. The base set-up runs first because it
// provides the window used here.
class BondingDocumentClose : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window->getWizard()->setWizardScheme(42);
        addModel(scene(), "upperArch");
        window->updateWindowTitle(QString(), false);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer without checking it again.
        save = exportCommand(*window);
        ASSERT_NE(save, nullptr);
    }
    CmdExportModel* save = nullptr;
    FileDialogAnswerer dialogs;
};

// No differs from the Yes of the exit question: the window closes, but the geometry is not stored
// and the scene keeps its model.
TEST_F(BondingDocumentClose, CancelKeepsTheWindowAndNoClosesWithoutStoringOrSaving) {
    boxes.queue(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Save document?");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
    EXPECT_TRUE(window->isVisible());

    boxes.queue(QMessageBox::No);
    EXPECT_TRUE(window->close());
    settle();
    EXPECT_TRUE(dialogs.proposed.isEmpty());  // no save was started
    EXPECT_TRUE(preferences->getGeometry().isEmpty());
    EXPECT_TRUE(scene()->hasObjects3D(false));
}

// Exporting annotations does not count as saving the document: the "*" stays and the question
// still comes.
TEST_F(BondingDocumentClose, AnExportOfTheAnnotationsStillOffersTheSave) {
    window->markAnnotationsExported();
    EXPECT_TRUE(window->windowTitle().endsWith("*"));
    boxes.queue(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Save document?");
}

TEST_F(BondingDocumentClose, YesWaitsForTheSaveAndClosesOnceItSucceeded) {
    const QString path = file("case.3dw");
    dialogs.queue(path);
    boxes.queue(QMessageBox::Yes);
    {
        // The writer waits on the held pool: the save is still reading the scene.
        PoolHold hold;
        // Yes still gives false here: the save has only begun, and the scene it reads must stay
        // until the outcome is known. The window closes itself later.
        EXPECT_FALSE(window->close());
        ASSERT_TRUE(save->isSaving());
        settle();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(scene()->hasObjects3D(false));
        EXPECT_FALSE(window->close());  // a second close while saving is refused
    }
    // Leaving the block releases the pool, so the writer can finish. No further close() is called;
    // the end of the save closes the window.
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    // Only the first close asked; the one refused during the save opened no box.
    EXPECT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(window->getDocumentPath(), path);
    // Reading the file back shows that it was complete before the window went away, not just that
    // it was created.
    std::unique_ptr<WorkerDataIM> read(loadProjectFile(path, "case"));
    EXPECT_TRUE(read->error.isEmpty()) << read->error.toStdString();
}

TEST_F(BondingDocumentClose, YesWithASaveThatFailsOrSavesNothingKeepsTheWindowOpenAndSaysSo) {
    struct Case {
        const char* name;
        QString path;
        int boxes;  // the question, the save's own report when it wrote and failed, the window's
    };
    const QString refused = lockedFolder(dir.path(), "locked") + "/case.3dw";
    // Folder permissions do not stop a superuser, for whom the write would succeed, so the case
    // needs an ordinary user's access.
    PoolAsOrdinaryUser user;
    if (!user.works()) GTEST_SKIP() << "cannot take an ordinary user's file access";
    for (const Case& c : {Case{"dialog cancelled", QString(), 2}, Case{"write failed", refused, 3}}) {
        SCOPED_TRACE(c.name);
        boxes.seen.clear();
        // An empty path plays the cancelled file dialog.
        dialogs.queue(c.path);
        boxes.queue(QMessageBox::Yes);
        // Starts at 1 because the Yes above already answers the question: 2 boxes need one Ok, 3
        // boxes need two.
        for (int i = 1; i < c.boxes; ++i)
            boxes.queue(QMessageBox::Ok);
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(waitUntil([&] { return boxes.seen.size() == c.boxes; }));
        settle();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isModified());
        EXPECT_TRUE(scene()->hasObjects3D(false));
        EXPECT_FALSE(QFileInfo::exists(refused));
        // With another count, last() would judge the wrong box, or fail on an empty list.
        if (boxes.seen.size() == c.boxes) {
            EXPECT_EQ(boxes.seen.last().informative,
                      "The document has not been saved: the application stays open.");
            EXPECT_EQ(boxes.seen.last().icon, QMessageBox::Warning);
        }
    }
}

TEST_F(MainWindowTest, ADropOpensTheFirstProjectFileAndIgnoresTheRest) {
    const QString model = touch(file("model.stl"));
    const QString first = writeProjectFile(file("first.3dw"), ProjectWriteData());
    const QString second = writeProjectFile(file("second.3dw"), ProjectWriteData());
    // Drop events only point at their mime data, so it lives for the whole test and serves both
    // drops.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(model), QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    window->dropEvent(&drop);
    // Loading goes on after dropEvent returns; the recent documents are read only once it is over.
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    const QStringList recent = preferences->getRecentDocuments();
    EXPECT_EQ(recent.value(0), first);
    EXPECT_FALSE(recent.contains(second));
    EXPECT_FALSE(recent.contains(model));
    EXPECT_TRUE(boxes.seen.isEmpty());

    // A drop on the 3-D view comes to the same place.
    preferences->removeRecentDocument(first);
    QDropEvent onView(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QWidget* viewport = window->getUi()->OGLWidget->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QCoreApplication::sendEvent(viewport, &onView);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    EXPECT_EQ(preferences->getRecentDocuments().value(0), first);
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(MainWindowTest, ProgressAnimatesOnlyTowardsANewValue) {
    QObject* indicator = window->getUi()->qrpProgress;
    // Searches by target, since the window may own animations of other widgets. A freed animation
    // drops out of the result, so an empty list means finished and deleted.
    const auto progressAnimations = [&] {
        QList<QPropertyAnimation*> found;
        for (QPropertyAnimation* animation : window->findChildren<QPropertyAnimation*>())
            if (animation->targetObject() == indicator) found << animation;
        return found;
    };
    // The start moves the indicator to the first workflow's value (the review completed, the workflow step
    // ahead); those animations end and are freed before the indicator is asked again.
    ASSERT_TRUE(waitUntil([&] { return progressAnimations().isEmpty(); }));
    const double resting = window->getUi()->qrpProgress->value();
    // If the indicator already rested at 40, the call below would start no animation and the test
    // would prove nothing.
    ASSERT_NE(resting, 40.0);
    window->animateProgress(float(resting));
    EXPECT_TRUE(progressAnimations().isEmpty());
    window->animateProgress(40);
    const auto animations = progressAnimations();
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(animations.last()->endValue().toDouble(), 40.0);
    EXPECT_EQ(animations.last()->duration(), 1000);
    EXPECT_TRUE(waitUntil([&] { return window->getUi()->qrpProgress->value() == 40.0; }));
    EXPECT_TRUE(waitUntil([&] { return progressAnimations().isEmpty(); })) << "a finished animation is freed";
}

TEST(MainWindowWheelFilter, AWheelOverASpinBoxLeavesItsValue) {
    // The plain pass is the control: it shows that this event does change an unfiltered box.
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "plain");
        QDoubleSpinBox spinBox;
        spinBox.setRange(0, 100);
        spinBox.setValue(50);
        spinBox.show();
        spinBox.setFocus();
        filterMouseWheel filter;
        if (filtered) spinBox.installEventFilter(&filter);
        // An angle of 120 is one notch of a common wheel, worth one step of the box.
        QWheelEvent wheel(QPointF(5, 5), spinBox.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&spinBox, &wheel);
        // Plain, 50 becomes 51, and false equals false; filtered, 50 stays, and true equals true.
        EXPECT_EQ(spinBox.value() == 50, filtered);
    }
}
