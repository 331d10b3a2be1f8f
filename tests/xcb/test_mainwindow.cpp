// The main window: what it shows at start, the busy page, the close sequence (with the save that closing
// asks for), drops, the progress animation and the wheel filter of the spin boxes.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMovie>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QUrl>
#include <QWheelEvent>

#include "Commands/cmdexportmodel_standin.h"
#include "Commands/wizard_standin.h"
#include "forms/mainwindowform.h"
#include "forms/qroundprogressbar.h"
#include "mainwindow_fixture.h"
#include "project_load_support.h"
#include "scene_test_support.h"

namespace {

// Finds the command by its type, since qobject_cast gives null for the others; null when the
// window has no such command.
CmdExportModel* exportCommand(MainWindow& window) {
    for (QObject* command : window.getCommands())
        if (auto* found = qobject_cast<CmdExportModel*>(command)) return found;
    return nullptr;
}

void addModel(CustomOpenGLScene* scene, const QString& name) {
    scene->addObject3D(octahedron({0, 0, 0}, 1), name, false, false);
}

}  // namespace

TEST_F(MainWindowTest, StartsOnTheProjectStartPageWithAnUntitledTitleAndItsMenuBarInTheForm) {
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - Untitled ");
    Ui_MainWindow* ui = window->getUi();
    // Page 1 is the start page; page 0 is the one setBusy shows.
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 1);
    EXPECT_FALSE(ui->frameNavigation->isVisible());
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // indexOf answers -1 for a widget the layout does not hold, so this proves the bar was placed
    // in the form.
    EXPECT_GE(ui->menuHL->indexOf(bar), 0);
    EXPECT_FALSE(bar->isNativeMenuBar());
    EXPECT_EQ(window->getScene(), ui->OGLWidget->scene());
    EXPECT_NE(window->getTools3D(), nullptr);
    EXPECT_NE(window->getWizard(), nullptr);
    EXPECT_EQ(window->getPreferences(), preferences.get());
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(MainWindowTest, BusyPageCoversThePanelAndGivesBackThePageItCovered) {
    Ui_MainWindow* ui = window->getUi();
    auto* bar = window->findChild<QMenuBar*>();
    // Neither the start page nor the busy page, so coming back to 5 shows that the covered page
    // was remembered and not replaced by a default.
    ui->stackedWidgetCommandUI->setCurrentIndex(5);

    window->setBusy(true, "Saving document", true, false);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0);
    EXPECT_EQ(ui->labelWaitMessage->text(), "Saving document");
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(ui->wizardframe->isEnabled());
    // isHidden reads the widget's own state, whereas isVisible would also depend on its parents
    // being shown.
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
    // The last argument makes the difference: with false the bar was disabled above, with true it
    // stays usable during the busy phase.
    EXPECT_TRUE(bar->isEnabled());
    window->setBusy(false, QString(), true, true);
}

TEST_F(MainWindowTest, EndingABusyPhaseThatNeverStartedShowsTheBusyPagesSlot) {
    // An end without a start still switches the page: the window opens on page 1 and lands on 0.
    // Callers that want their page back have to pair the two calls.
    window->setBusy(false, QString(), true, false);
    EXPECT_EQ(window->getUi()->stackedWidgetCommandUI->currentIndex(), 0);
}

TEST_F(MainWindowTest, ClosingWhileACommandRunsIsRefusedAndStoresNothing) {
    // A disabled menu is how the window knows that a command is running.
    window->setMenuEnabled(false);
    EXPECT_FALSE(window->close());
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.seen.isEmpty());
    // Empty geometry shows that the refusal comes before anything is written to the preferences.
    EXPECT_TRUE(preferences->getGeometry().isEmpty());
}

TEST_F(MainWindowTest, ClosingAnUntouchedWindowAsksNothingAndStoresGeometryAndState) {
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_FALSE(preferences->getGeometry().isEmpty());
    EXPECT_FALSE(preferences->getState().isEmpty());

    // What the next start restores.
    Preferences reread;
    // The stored geometry is read through a second Preferences object. It is declared before the
    // window that points to it, so it is destroyed after it.
    auto next = std::make_unique<MainWindow>(&reread);
    ASSERT_TRUE(next->restoreGeometry(reread.getGeometry()));
    EXPECT_EQ(next->size(), window->size());
}

TEST_F(MainWindowTest, ClosingWithModelsAsksWhetherToExit) {
    addModel(scene(), "upperArch");
    // The answer has to be queued before close(), which does not return while the modal box is
    // open; the answerer's timer presses the button from inside the box's event loop.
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
    // Agreeing to exit also empties the scene, while the refusal above left the model in place.
    EXPECT_FALSE(scene()->hasObjects3D(false));
    EXPECT_FALSE(preferences->getGeometry().isEmpty());
}

TEST_F(MainWindowTest, ClosingChangedAnnotationsRemindsToExportThem) {
    // Passing false marks the document as changed. With no model in the scene and no scheme set,
    // closing leads to the annotation reminder and not to the exit question.
    window->updateWindowTitle(QString(), false);
    boxes.queue(QMessageBox::Ok);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Annotations changed?");
    // The default button is the one that keeps the window open, so pressing Enter loses nothing.
    EXPECT_EQ(boxes.seen[0].defaultButton, QMessageBox::Ok);

    boxes.queue(QMessageBox::Ignore);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(preferences->getGeometry().isEmpty());
}

// A changed document with a model under a wizard scheme, the state in which closing asks whether
// to save. The tests play the save themselves through the export command's runRequested signal and
// the window's setBusy and updateWindowTitle.
class BondingDocumentClose : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window->getWizard()->setWizardScheme(42);
        addModel(scene(), "upperArch");
        window->updateWindowTitle(QString(), false);
        save = exportCommand(*window);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_NE(save, nullptr);
    }
    CmdExportModel* save = nullptr;
};

TEST_F(BondingDocumentClose, CancelKeepsTheWindowAndNoClosesWithoutStoringOrSaving) {
    int saves = 0;
    // Counts the save requests; nothing is saved here.
    QObject::connect(save, &CmdExportModel::runRequested, [&] { ++saves; });
    boxes.queue(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Save document?");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
    EXPECT_TRUE(window->isVisible());

    boxes.queue(QMessageBox::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(saves, 0);
    // Unlike the exit question answered with Yes, closing with No stores no geometry and leaves
    // the scene filled.
    EXPECT_TRUE(preferences->getGeometry().isEmpty());
    EXPECT_TRUE(scene()->hasObjects3D(false));
}

TEST_F(BondingDocumentClose, YesWaitsForTheSaveAndClosesOnceItSucceeded) {
    const QString saved = touch(file("case.3dw"));
    // What the real command does: busy page, work on the pool, completion slot.
    QObject::connect(save, &CmdExportModel::runRequested,
                     [&] { window->setBusy(true, "Saving document", true, false); });
    boxes.queue(QMessageBox::Yes);
    // Yes does not close at once: close() reports false, and the window closes by itself after the
    // save has ended.
    EXPECT_FALSE(window->close());
    settle();
    // The save still reads the scene: nothing may be freed and the window stays.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(scene()->hasObjects3D(false));
    EXPECT_FALSE(window->close());  // a second close while saving is refused

    // The busy phase ends before the title reports the saved document. The window must therefore
    // not take the end of the phase alone for a failed save; if it did, a second box would appear
    // and the count below would be 2.
    window->setBusy(false, QString(), true, false);
    window->updateWindowTitle(saved, true);
    // The close comes from the event loop and not from the calls above, so it has to be waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(boxes.seen.size(), 1);
}

TEST_F(BondingDocumentClose, YesWithASaveThatFailsOrSavesNothingKeepsTheWindowOpenAndSaysSo) {
    struct Case {
        const char* name;
        bool async;
    };
    // In the first case no handler is connected, so the request returns with no busy phase begun.
    // In the second a busy phase starts and ends, but the document is never reported as saved.
    for (const Case& c : {Case{"nothing saved at once", false}, Case{"failed on the pool", true}}) {
        SCOPED_TRACE(c.name);
        boxes.seen.clear();
        QMetaObject::Connection connection;
        if (c.async)
            connection = QObject::connect(save, &CmdExportModel::runRequested,
                                          [&] { window->setBusy(true, "Saving document", true, false); });
        boxes.queue(QMessageBox::Yes);
        // Answers are used in order: Yes goes to the save question, this Ok to the warning that
        // follows. Without it the warning would be rejected instead.
        boxes.queue(QMessageBox::Ok);
        EXPECT_FALSE(window->close());
        // No updateWindowTitle follows, so the document is still marked as changed, which is what
        // tells this ending from a successful save.
        if (c.async) window->setBusy(false, QString(), true, false);
        EXPECT_TRUE(waitUntil([&] { return boxes.seen.size() == 2; }));
        // Gives a close that was wrongly scheduled the time to happen before the window is
        // checked.
        settle();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isModified());
        EXPECT_TRUE(scene()->hasObjects3D(false));
        // The wait above does not stop the test when it fails, so the index needs its own guard.
        if (boxes.seen.size() == 2) {
            EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Warning);
        }
        // In the first case the connection is empty and disconnecting it does nothing.
        QObject::disconnect(connection);
    }
}

TEST_F(MainWindowTest, ADropOpensTheFirstProjectFileAndIgnoresTheRest) {
    // The model comes first in the dropped list, so the drop has to look past it to find a project
    // file.
    const QString model = touch(file("model.stl"));
    const QString first = writeProjectFile(file("first.3dw"), ProjectWriteData());
    const QString second = writeProjectFile(file("second.3dw"), ProjectWriteData());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(model), QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    window->dropEvent(&drop);
    // Loading goes on after dropEvent returns, so the recent documents are read only when it has
    // ended.
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    const QStringList recent = preferences->getRecentDocuments();
    EXPECT_EQ(recent.value(0), first);
    EXPECT_FALSE(recent.contains(second));
    EXPECT_FALSE(recent.contains(model));
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(MainWindowTest, ProgressAnimatesOnlyTowardsANewValue) {
    // Compared as a difference, because the window may hold other animations of its own.
    const int before = window->findChildren<QPropertyAnimation*>().size();
    // The progress already stands at 0, so there is nothing to animate.
    window->animateProgress(0);
    EXPECT_EQ(window->findChildren<QPropertyAnimation*>().size(), before);
    window->animateProgress(40);
    const auto animations = window->findChildren<QPropertyAnimation*>();
    ASSERT_EQ(animations.size(), before + 1);
    EXPECT_EQ(animations.last()->endValue().toDouble(), 40.0);
    EXPECT_EQ(animations.last()->duration(), 1000);
    // The animation lasts one second and waitUntil gives up after two, which leaves room for a
    // slow run.
    EXPECT_TRUE(waitUntil([&] { return window->getUi()->qrpProgress->value() == 40.0; }));
}

TEST(MainWindowWheelFilter, AWheelOverASpinBoxLeavesItsValue) {
    // The plain pass is the control: it shows that this wheel event does change an unfiltered spin
    // box, so the unchanged value in the other pass is the filter's doing.
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "filtered" : "plain");
        QDoubleSpinBox spinBox;
        spinBox.setRange(0, 100);
        spinBox.setValue(50);
        spinBox.show();
        spinBox.setFocus();
        filterMouseWheel filter;
        if (filtered) spinBox.installEventFilter(&filter);
        // An angle delta of 120 is one notch of a common wheel, enough for one step of the spin
        // box from 50.
        QWheelEvent wheel(QPointF(5, 5), spinBox.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent runs the installed event filters first; calling the spin box's handler
        // directly would pass them by.
        QApplication::sendEvent(&spinBox, &wheel);
        EXPECT_EQ(spinBox.value() == 50, filtered);
    }
}
