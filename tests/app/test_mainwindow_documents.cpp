// The main window's document: the title in its states, opening by path (suffix test, the open
// document, missing files), the discard question, the reset, the "Open recent" entries and the folder
// the file dialogs start in.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <memory>

#include "3DView/glwidget.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/wizard.h"
#include "documents/schemeids.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "project_load_support.h"
#include "scene_test_support.h"

namespace {

QList<QAction*> recentEntries(MainWindow& window) {
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->title() == "Open recent") return menu->actions();
    return {};
}

// The frames of the scene view that began with both arches in the scene.
class ArchFrames : public QObject {
public:
    ArchFrames(glWidget* watched, CustomOpenGLScene* scene) : view(watched), scene(scene) {
        view->installEventFilter(this);
    }
    ~ArchFrames() override { view->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view && event->type() == QEvent::Paint && scene->getObject3D("upperArch") &&
            scene->getObject3D("lowerArch"))
            ++count;
        return QObject::eventFilter(watched, event);
    }
    int count = 0;

private:
    glWidget* view;
    CustomOpenGLScene* scene;
};

}  // namespace

TEST(MainWindowTitle, ShowsVersionFileNameAndChangeMark) {
    struct Case {
        QString path;
        bool modified;
        QString title;
    };
    const Case cases[] = {
        {"", false, "3DTavro Viewer 3.0.50 - Untitled "},
        {"", true, "3DTavro Viewer 3.0.50 - Untitled *"},
        {"/data/cases/smith.3dw", false, "3DTavro Viewer 3.0.50 - smith.3dw "},
        {"/data/cases/smith.3dw", true, "3DTavro Viewer 3.0.50 - smith.3dw *"},
        {"/data/cases/100%1 done.3dw", false, "3DTavro Viewer 3.0.50 - 100%1 done.3dw "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowTitleText(c.path, c.modified), c.title) << c.path.toStdString();
}

TEST_F(MainWindowTest, TitleFollowsTheDocumentThroughItsStates) {
    const QString saved = touch(file("smith.3dw"));
    window->updateWindowTitle(saved, true);
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - smith.3dw ");
    EXPECT_EQ(window->getDocumentPath(), saved);

    window->updateWindowTitle(QString(), false);
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - smith.3dw *");

    // A path that names no file changes neither path nor flag.
    window->updateWindowTitle(file("gone.3dw"), true);
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - smith.3dw *");
    EXPECT_EQ(window->getDocumentPath(), saved);

    // Saving is offered exactly while there are changes.
    CmdExportModel* save = nullptr;
    for (QObject* command : window->getCommands())
        if (!save) save = qobject_cast<CmdExportModel*>(command);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());

    window->resetDocument();
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - Untitled ");
    EXPECT_FALSE(save->isEnabled());
    window->updateWindowTitle(QString(), false);
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - Untitled *");
}

TEST_F(MainWindowTest, OpenDocumentTakesOnlyPathsWithTheProjectSuffixInAnyCase) {
    struct Case {
        const char* name;
        bool opened;
    };
    for (const Case& c : {Case{"case.3dw", true}, Case{"CASE.3DW", true}, Case{"x.obj.3dw", true},
                          Case{"x.3dw.bak", false}, Case{"model.stl", false}}) {
        // Empty projects: none becomes the open document, so no discard question comes between them.
        const QString path = writeProjectFile(file(c.name), ProjectWriteData());
        window->openDocument(path);
        ASSERT_TRUE(waitForLoads(openCommand(*window)));
        EXPECT_EQ(preferences->getRecentDocuments().contains(path), c.opened) << c.name;
    }
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(MainWindowTest, OpeningTheOpenDocumentAgainIsRefused) {
    const QString path = touch(file("case.3dw"));
    window->updateWindowTitle(path, true);
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
    window->openDocument(path);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Open recent document");
    EXPECT_EQ(boxes.seen[0].informative, "The selected document file is already open.");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[0].title, "3DTavro Viewer");
    EXPECT_TRUE(scene()->hasObjects3D(false));
    EXPECT_FALSE(preferences->getRecentDocuments().contains(path));
}

TEST_F(MainWindowTest, AMissingDocumentIsReportedAndLeavesTheRecentList) {
    const QString kept = touch(file("kept.3dw"));
    const QString missing = touch(file("missing.3dw"));
    preferences->addRecentDocument(kept);
    preferences->addRecentDocument(missing);
    window->updateRecentMenu();
    QFile::remove(missing);

    window->openDocument(missing);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].informative, "The selected document file does not exist!");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    // Removed, not only blanked: the kept document moves up to the first place.
    EXPECT_EQ(preferences->getRecentDocuments().value(0), kept);
    for (QAction* entry : recentEntries(*window)) {
        if (entry->isVisible()) {
            EXPECT_NE(entry->data().toString(), missing);
        }
    }

    // A folder is no document either.
    const QString folder = file("folder.3dw");
    QDir().mkpath(folder);
    window->openDocument(folder);
    EXPECT_EQ(boxes.seen.size(), 2);
}

TEST_F(MainWindowTest, RecentEntriesShowTheFilesThatStillExist) {
    const QString a = touch(file("a.3dw"));
    const QString b = touch(file("b.3dw"));
    const QString c = touch(file("c.3dw"));
    for (const QString& path : {a, b, c})
        preferences->addRecentDocument(path);
    QFile::remove(b);
    window->updateRecentMenu();

    const QList<QAction*> entries = recentEntries(*window);
    ASSERT_EQ(entries.size(), 6);
    QStringList shown;
    for (QAction* entry : entries)
        if (entry->isVisible()) shown << entry->text();
    EXPECT_EQ(shown, QStringList({"c.3dw", "a.3dw"}));
    EXPECT_EQ(entries[0]->data().toString(), c);

    // Choosing an entry opens its document.
    entries[0]->trigger();
    EXPECT_EQ(preferences->getRecentDocuments().value(0), c);
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(MainWindowTest, NewDocumentAsksFirstAndCancelKeepsEverything) {
    scene()->addObject3D(octahedron({0, 0, 0}, 1), "upperArch", false, false);
    boxes.queue(QMessageBox::Cancel);
    EXPECT_FALSE(window->closeCurrentDocument());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "New document");
    EXPECT_EQ(boxes.seen[0].informative, "All entities will be cleaned!\nAre you sure?");
    EXPECT_EQ(boxes.seen[0].defaultButton, QMessageBox::Ok);
    EXPECT_TRUE(scene()->hasObjects3D(false));

    window->updateWindowTitle(QString(), false);
    boxes.queue(QMessageBox::Ok);
    EXPECT_TRUE(window->newDocument(false));
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_EQ(boxes.seen[1].informative,
              "Warning! Unsaved document changes!\n\nAll entities will be cleaned!\nAre you sure?");
    EXPECT_FALSE(scene()->hasObjects3D(false));
    EXPECT_FALSE(window->isModified());

    // An empty window has nothing to discard.
    EXPECT_TRUE(window->closeCurrentDocument());
    EXPECT_EQ(boxes.seen.size(), 2);
}

TEST_F(MainWindowTest, AnUnsupportedDocumentResetsTheWindowAndSaysSo) {
    const QString path = touch(file("old.3dw"));
    window->updateWindowTitle(path, true);
    window->getWizard()->setWizardScheme(7);
    emit window->getWizard()->discard_document();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Unsupported document");
    EXPECT_EQ(window->getDocumentPath(), QString());
    EXPECT_EQ(window->getWizard()->scheme(), -1);
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - Untitled ");
}

TEST_F(MainWindowTest, FileDialogsStartAtTheDocumentOrTheLastFolder) {
    EXPECT_EQ(window->lastDirectory(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString model = touch(file("model.stl"));
    window->setLastDirectory(model);
    EXPECT_EQ(window->lastDirectory(), dir.path());
    window->setLastDirectory(file("nothing.stl"));
    EXPECT_EQ(window->lastDirectory(), dir.path());

    const QString document = touch(file("case.3dw"));
    window->updateWindowTitle(document, true);
    EXPECT_EQ(window->lastDirectory(), document);
}

// The open changes the overlays over the view (the visibility panel's rows, the command tip, the warning
// icons) after the window has already asked for its repaint: those changes join that frame, so the
// models are drawn once, not a second time right after.
TEST_F(MainWindowTest, OpeningAProjectDrawsTheModelsOnce) {
    std::unique_ptr<meshkernel::Mesh> upper(octahedron({0, 0, 0}, 3)), lower(octahedron({0, -10, 0}, 3));
    ProjectWriteData stored;
    stored.scheme = schemeid::kIndirectBonding;
    stored.objects.push_back({"upperArch", upper.get(), Qt::white, 1.0f, true, false, false});
    stored.objects.push_back({"lowerArch", lower.get(), Qt::white, 1.0f, true, false, false});
    const QString path = writeProjectFile(file("arches.3dw"), stored);
    auto* view = window->findChild<glWidget*>();
    ASSERT_TRUE(view && view->isValid());
    settle();

    ArchFrames frames(view, scene());
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    ASSERT_TRUE(waitUntil([&] { return frames.count > 0; }, 10000)) << "the open drew no frame";
    // Whatever the open still asks of the view is due within a few rounds of the event loop.
    for (int seen = frames.count; waitUntil([&] { return frames.count > seen; }, 500);)
        seen = frames.count;
    EXPECT_EQ(frames.count, 1);
}

TEST_F(MainWindowTest, OpeningADocumentShowsTheSceneView) {
    window->getUi()->swWorkArea->setCurrentIndex(1);
    window->openDocument(touch(file("case.3dw")));
    EXPECT_EQ(window->getUi()->swWorkArea->currentIndex(), 0);
}

// Readers of the scene (a tray export, a transfer bite, a framework build) hold it each on their own:
// a document opens only once the last of them has let go, whichever ended first.
TEST_F(MainWindowTest, ADocumentOpensOnlyOnceTheLastSceneReaderHasLetGo) {
    const QString path = writeProjectFile(file("case.3dw"), ProjectWriteData());
    window->holdSceneRead(true);
    window->holdSceneRead(true);
    window->holdSceneRead(false);
    EXPECT_TRUE(window->isSceneReadBusy()) << "one reader still holds the scene";
    window->openDocument(path);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].informative,
              "Models are being exported: open the file once the export has ended.");
    EXPECT_FALSE(preferences->getRecentDocuments().contains(path));

    window->holdSceneRead(false);
    EXPECT_FALSE(window->isSceneReadBusy());
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    EXPECT_EQ(boxes.seen.size(), 1) << "no second refusal";
    EXPECT_TRUE(preferences->getRecentDocuments().contains(path));

    // A release that nobody held is not counted against the next hold.
    window->holdSceneRead(false);
    window->holdSceneRead(true);
    EXPECT_TRUE(window->isSceneReadBusy());
    window->holdSceneRead(false);
}

TEST_F(MainWindowTest, AFinishedUpdateCheckOpensTheDocumentThatWaitedForIt) {
    const QString waiting = writeProjectFile(file("waiting.3dw"), ProjectWriteData());
    window->updateCheckRunning = true;
    window->pendingDocument = waiting;
    window->UpdaterCompleted("feed");
    EXPECT_FALSE(window->updateCheckRunning);
    EXPECT_TRUE(window->pendingDocument.isEmpty());
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    EXPECT_EQ(preferences->getRecentDocuments().value(0), waiting);
    EXPECT_FALSE(preferences->isUpdateCheckDue());

    // An installation that starts drops the waiting document.
    window->pendingDocument = waiting;
    window->UpdateStarted();
    EXPECT_TRUE(window->pendingDocument.isEmpty());
}
