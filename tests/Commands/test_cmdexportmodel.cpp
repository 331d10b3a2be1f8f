// The project save command in the real main window: the dialog's proposal, the file it writes (read back
// through the project reader), the document's title, modified flag and recent list after a save and
// after a failure, the scenes it refuses to write, the writer running on after the window is gone, and a
// measurement that opens again from the saved file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <thread>

#include "../documents/project_bytes.h"
#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "documents/projectreader.h"
#include "mainwindow_fixture.h"
#include "project_load_support.h"
#include "scene_test_support.h"

namespace {

// An unreadable file and an empty one both come back as an empty array, so a caller comparing
// contents must first check that its reference is not empty, as the failed-write test does.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The fixture borrows the save command from the window so that a test can watch isSaving(). It
// gives the wizard a scheme and an order whose fate after a save shows how far that save got.
class SaveCommandTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The command is found by its type. The first match is kept, because the cast is skipped
        // once save is set.
        for (QObject* command : window->getCommands())
            if (!save) save = qobject_cast<CmdExportModel*>(command);
        ASSERT_NE(save, nullptr);
        window->getWizard()->setWizardScheme(42);
        // The order is a probe: a completed save leaves orderType and status at -1, while a
        // cancelled dialog leaves orderCode at "A-17".
        FrolixData order;
        order.orderType = 3;
        order.orderCode = "A-17";
        order.status = 2;
        window->getWizard()->onChangeFrolixData(order);
    }
    // Adds an octahedron of radius 1 centred at x = at. The returned pointer is for setting flags
    // such as persistent; the tests do not delete it.
    Object3D* addModel(const QString& name, float at) {
        return scene()->addObject3D(octahedron({at, 0, 0}, 1), name, false, false);
    }
    // Runs the save as the window's direct save does and waits for its completion slot.
    bool saveAs(const QString& path) {
        // The answer has to be queued before saveDocument(), which opens the dialog. An empty path
        // plays the cancelled dialog.
        dialogs.queue(path);
        window->saveDocument();
        // True means that no write is running any more, not that one succeeded: it also holds when
        // the dialog was cancelled or the write failed. Each test therefore checks the outcome
        // itself.
        return waitUntil([&] { return !save->isSaving(); });
    }
    bool menuEnabled() { return window->findChild<QMenuBar*>()->isEnabled(); }

    // Borrowed from the window's command list, so it must not be used once a test has reset the
    // window.
    CmdExportModel* save = nullptr;
    FileDialogAnswerer dialogs;
};

TEST_F(SaveCommandTest, SavesEveryStoredModelAndMakesTheFileTheSavedDocument) {
    addModel("upperArch", 0);
    addModel("lowerArch", 5)->setVisible(false);
    // The persistent flag keeps this model out of the file. Being hidden does not, which is why
    // lowerArch is hidden and still expected back.
    addModel("preview", 10)->persistent = false;
    scene()->addObject3D(new meshkernel::Mesh, "empty", false, false);  // would open as an empty model
    // Marks the document as modified, so that the cleared flag checked after the save is the
    // save's own doing.
    window->updateWindowTitle(QString(), false);
    const QString path = file("smith.3dw");

    ASSERT_TRUE(saveAs(path));
    EXPECT_TRUE(boxes.seen.isEmpty());
    std::unique_ptr<WorkerDataIM> read(loadProjectFile(path, "smith"));
    ASSERT_TRUE(read->error.isEmpty()) << read->error.toStdString();
    // Four models went into the scene; the preview and the empty mesh drop out, which leaves two.
    // The assertion also guards the indexing below.
    ASSERT_EQ(read->objects.size(), 2u);
    EXPECT_EQ(read->objects[0].name, "upperArch");
    EXPECT_EQ(read->objects[1].name, "lowerArch");
    EXPECT_FALSE(read->objects[1].visible);  // hidden models are saved like visible ones
    const meshkernel::Mesh* upper = scene()->getObject3D("upperArch")->mesh;
    EXPECT_EQ(read->objects[0].mesh->vertices.size(), upper->vertices.size());
    EXPECT_EQ(read->objects[0].mesh->faces.size(), upper->faces.size());
    EXPECT_EQ(read->scheme, 42);

    // The title ends in a blank when nothing is unsaved; a modified document has an asterisk after
    // that blank, as in "case.3dw *".
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - smith.3dw ");
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(window->getDocumentPath(), path);
    EXPECT_EQ(preferences->getRecentDocuments().value(0), path);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(menuEnabled());
    // The copy carries no order.
    EXPECT_EQ(window->getWizard()->frolixData().orderType, -1);
    EXPECT_EQ(window->getWizard()->frolixData().status, -1);

    // The next save proposes the document's folder and name, without the extension.
    window->updateWindowTitle(QString(), false);
    ASSERT_TRUE(saveAs(path));
    // Both saves of this test went through the dialog, so the second proposal is at index 1. It
    // follows from the path of the first save: smith.3dw gives "smith" in the same folder.
    ASSERT_EQ(dialogs.proposed.size(), 2);
    EXPECT_EQ(dialogs.proposed[1], file("smith"));
    EXPECT_FALSE(window->isModified());
}

// A shown measurement whose extra holder (an undo record) let go is saved as its line and comes back
// whole when the project opens again.
TEST_F(SaveCommandTest, AMeasurementComesBackFromTheSavedProject) {
    addModel("upperArch", 0);
    // The points span a 3-4-5 triangle, so the length is 5 and the label reads "5.00mm". The label
    // sits halfway between them, at (1.5, 2, 0).
    Measure3D* measure = scene()->addMeasure3D({0, 0, 0}, {3, 4, 0}, "gap", "", "mm");
    measure->setColor(QColor(10, 20, 30));
    // The pair leaves the number of holders as it was. The measurement has to outlive the release,
    // since the save that follows still writes it.
    measure->retain()->release();
    const QString path = file("measured.3dw");
    ASSERT_TRUE(saveAs(path));

    // Empties the scene, so that what is found after opening can come from the file alone; the
    // assertion on "gap-axis" confirms it.
    window->resetDocument();
    ASSERT_EQ(scene()->getAxis3D("gap-axis"), nullptr);
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    Axis3D* line = scene()->getAxis3D("gap-axis");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isMeasureAxis());
    EXPECT_EQ(line->getColor(), QColor(10, 20, 30));
    Marker3D* label = scene()->getMarker3D("gap-label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->labelText, "5.00mm");
    EXPECT_EQ(label->getPosition(), meshkernel::point(1.5f, 2, 0));
    EXPECT_NE(scene()->getMarker3D("gap-from"), nullptr);
    EXPECT_NE(scene()->getMarker3D("gap-to"), nullptr);
}

TEST_F(SaveCommandTest, AFailedWriteIsReportedAndLeavesTheOldFileAndTheDocumentAsTheyWere) {
    addModel("upperArch", 0);
    const QString folder = file("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString old = folder + "/case.3dw";
    // The first save runs while the folder can still be written. It provides the old file and
    // makes it the document that the second save tries to overwrite.
    ASSERT_TRUE(saveAs(old));  // written as root: the folder may take it
    const QByteArray before = contentsOf(old);
    ASSERT_FALSE(before.isEmpty());
    // The scene now differs from the file on disk, so a write that got through would show as
    // changed bytes.
    addModel("lowerArch", 5);
    window->updateWindowTitle(QString(), false);
    const QStringList recentBefore = preferences->getRecentDocuments();

    lockedFolder(dir.path(), "locked");
    {
        // Root passes over permission bits, so the locked folder would not stop the writer without
        // this change of user. The block ends the change before the permissions are restored.
        PoolAsOrdinaryUser user;
        if (!user.works()) GTEST_SKIP() << "cannot take an ordinary user's file access";
        boxes.queue(QMessageBox::Ok);
        ASSERT_TRUE(saveAs(old));
    }
    // Gives the owner full access again before the checks below read and list the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The document has not been saved.");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.seen[0].informative.contains(old));
    EXPECT_EQ(contentsOf(old), before);
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"case.3dw"});
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - case.3dw *");
    EXPECT_EQ(preferences->getRecentDocuments(), recentBefore);
    EXPECT_TRUE(menuEnabled());
}

TEST_F(SaveCommandTest, NothingIsWrittenWithoutAChosenFileOrAModelToStore) {
    struct Case {
        const char* name;
        bool chosen;
        // Tells how far the save got: a cancelled dialog leaves the order alone, whereas a chosen
        // file drops it even though no model is found to write.
        bool orderKept;
        int boxes;
    };
    // The order of the cases matters. The wizard's order is set once in SetUp and the second case
    // drops it, so the case that expects it kept has to run first.
    const Case cases[] = {
        {"cancelled dialog", false, true, 0},
        {"only a preview and an empty model", true, false, 1},
    };
    addModel("preview", 0)->persistent = false;
    scene()->addObject3D(new meshkernel::Mesh, "empty", false, false);
    window->updateWindowTitle(QString(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.seen.clear();
        const QString path = file("nothing.3dw");
        boxes.queue(QMessageBox::Ok);
        ASSERT_TRUE(saveAs(c.chosen ? path : QString()));
        // Lets pending events run, so that a message box or a file arriving late would still be
        // caught by the checks below.
        settle();
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(window->isModified());
        EXPECT_TRUE(menuEnabled());
        EXPECT_EQ(window->getWizard()->frolixData().orderCode == "A-17", c.orderKept);
        ASSERT_EQ(boxes.seen.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.seen[0].informative, "The scene holds no model to save.");
        }
    }
}

TEST_F(SaveCommandTest, AnEmptySceneOpensNoDialog) {
    // No answer is queued, because a dialog that opened would leave its proposal in
    // dialogs.proposed.
    window->saveDocument();
    settle();
    EXPECT_TRUE(dialogs.proposed.isEmpty());
}

TEST_F(SaveCommandTest, ClosingTheWindowWaitsForTheWriterStillReadingTheScene) {
    addModel("upperArch", 0);
    const QString path = file("late.3dw");
    // Holding the pool keeps the writer from starting, so isSaving() is reliably true below.
    // saveAs() cannot be used here: it would wait for a completion that the hold prevents.
    auto hold = std::make_unique<PoolHold>();
    dialogs.queue(path);
    window->saveDocument();
    ASSERT_TRUE(save->isSaving());
    EXPECT_FALSE(menuEnabled());
    // The writer runs only once the window is being taken apart.
    std::thread releaser([&] {
        // The pause gives window.reset() time to begin first. If the release came earlier, the
        // test would still pass but would no longer exercise the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hold->release();
    });
    // The writer reads meshes that belong to the scene, so taking the window apart has to block
    // until it is done. The complete file read back below is the evidence.
    window.reset();
    releaser.join();
    std::unique_ptr<WorkerDataIM> read(loadProjectFile(path, "late"));
    ASSERT_TRUE(read->error.isEmpty()) << read->error.toStdString();
    ASSERT_EQ(read->objects.size(), 1u);
    EXPECT_EQ(read->objects[0].name, "upperArch");
}

TEST_F(SaveCommandTest, ADocumentDroppedWhileSavingIsRefusedAndTheSceneStays) {
    addModel("upperArch", 0);
    const QString path = file("busy.3dw");
    const QString other = touch(file("other.3dw"));
    {
        // The hold lasts to the end of the block and keeps the save pending while the other file
        // is offered. Its end lets the writer run, which the wait after the block relies on.
        PoolHold hold;
        dialogs.queue(path);
        window->saveDocument();
        ASSERT_TRUE(save->isSaving());
        boxes.queue(QMessageBox::Ok);
        window->openDocument(other);
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].informative,
                  "The document is being saved: open the file once the save has ended.");
        EXPECT_TRUE(scene()->hasObjects3D(false));
        EXPECT_FALSE(preferences->getRecentDocuments().contains(other));
    }
    EXPECT_TRUE(waitUntil([&] { return !save->isSaving(); }));
    EXPECT_EQ(window->getDocumentPath(), path);
}

TEST_F(SaveCommandTest, AnOpenedProjectSavedWithoutEditsKeepsItsDesignerAndBuildParameters) {
    std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, 1));
    ProjectWriteData stored;
    stored.objects.push_back({"upperArch", arch.get(), Qt::gray, 1.0f, true, false, false});
    stored.scheme = 42;
    stored.prefs = distinctPrefs();
    stored.designerName = "A. Designer";
    stored.designerEmail = "designer@lab.example";
    const QString original = writeProjectFile(file("stored.3dw"), stored);
    // The reference is the original as the reader returns it, so two read results are compared,
    // not a read result with the data that was written.
    std::unique_ptr<WorkerDataIM> read(loadProjectFile(original, "stored"));

    struct Case {
        const char* preferencesName;  // the reviewer's own designer settings
        const char* preferencesEmail;
        const char* savedName;
        const char* savedEmail;
    };
    // Empty settings let the stored designer through; filled ones replace the name and the address
    // together.
    const Case cases[] = {
        {"", "", "A. Designer", "designer@lab.example"},
        {"B. Other", "other@lab.example", "B. Other", "other@lab.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferencesName);
        preferences->setDesignerName(c.preferencesName);
        preferences->setDesignerEmail(c.preferencesEmail);
        // Starts from an unmodified empty document, so openDocument() has no discard question to
        // ask and no answer needs queuing.
        window->resetDocument();
        window->openDocument(original);
        ASSERT_TRUE(waitForLoads(openCommand(*window)));
        ASSERT_EQ(window->getDocumentPath(), original);
        ASSERT_TRUE(saveAs(file("again.3dw")));
        std::unique_ptr<WorkerDataIM> saved(loadProjectFile(file("again.3dw"), "again"));
        ASSERT_TRUE(saved->error.isEmpty());
        EXPECT_EQ(saved->designerName, c.savedName);
        EXPECT_EQ(saved->designerEmail, c.savedEmail);
        EXPECT_EQ(firstDifferentField(saved->prefs, read->prefs), -1);
        EXPECT_EQ(saved->scheme, 42);
    }
}

TEST_F(SaveCommandTest, AProjectWithoutBuildParametersIsSavedWithANewDocumentsAndNothingOfTheLastOne) {
    std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, 1));
    ProjectWriteData stored;
    stored.objects.push_back({"upperArch", arch.get(), Qt::gray, 1.0f, true, false, false});
    stored.scheme = 42;
    stored.prefs = distinctPrefs();
    // Written before stored.prefs is replaced, so the two files differ in their build parameters
    // and in nothing else.
    const QString designed = writeProjectFile(file("designed.3dw"), stored);
    // No thickness of its own (-1.0, "not set"): the project keeps no build parameters.
    stored.prefs = ProcessPrefs();
    const QString plain = writeProjectFile(file("plain.3dw"), stored);

    window->resetDocument();
    // Taken after a reset and before a project is opened: these are a new document's values, which
    // the last check expects in the saved file.
    const ProcessPrefs fresh = window->getWizard()->localPrefs();
    window->openDocument(designed);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    // Makes sure that the designed project's parameters did reach the wizard. Otherwise there
    // would be nothing to carry over and the final comparison would prove nothing.
    ASSERT_TRUE(window->getWizard()->localPrefs().undercutsCorrectionDisabled);
    window->resetDocument();
    window->openDocument(plain);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    ASSERT_TRUE(saveAs(file("again.3dw")));
    std::unique_ptr<WorkerDataIM> saved(loadProjectFile(file("again.3dw"), "again"));
    ASSERT_TRUE(saved->error.isEmpty());
    EXPECT_EQ(firstDifferentField(saved->prefs, fresh), -1);
}
