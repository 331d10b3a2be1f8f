// The application object in its own process: start-up and shut-down, where document requests go, the
// command-line document, and the file dialogs with the log export.
#include <gtest/gtest.h>

#include <easylogging++.h>
#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <vector>

#include "3DView/customopenglscene.h"
#include "app/mainwindow.h"
#include "app_support.h"
#include "ordering/webserviceclient.h"
#include "project_load_support.h"
#include "scene_test_support.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"

namespace {

// Drives a real application object in each test and checks what it shows, remembers and writes.
// AppUnderTest builds the application and ends it at the close of its scope. The window is shown
// only after construction, so the tests wait for started() before they rely on it. A modal dialog
// holds up the call that opened it, so its answer is armed beforehand and given from the event
// loop. Document requests are observed through the window's pendingDocument, which holds them
// while updateCheckRunning is set.
const QString kEquals(78, '=');
// Both banner lines are compared with whole log entries, so their length of 78 has to match the
// logged text exactly.
const QString kHyphens(78, '-');

// A short write counts as failure just like a failed open. The file is closed when the function
// returns, so the content can be read back at once.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened gives the same empty array as an empty file. A test that compares
// two results of this function therefore needs a second check that something was read.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The constructor leaves the window hidden, so this waits until the start-up step has shown it,
// and returns false if that does not happen in time.
bool started(const AppUnderTest& app) {
    return waitFor([&] { return app->getMainWindow()->isVisible(); });
}

// The applications are locals of the test bodies, so they are gone before the fixture removes the
// temporary folder with the files they were given.
class OsApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        // Settings outlive a test. Without clearing them, a geometry stored by one test would keep
        // the window of the next from starting maximised.
        clearSettings();
        // The content is no real project. These two files only have to exist and carry the project
        // suffix.
        ASSERT_TRUE(writeFile(dir.filePath("case.3dw"), "project"));
        ASSERT_TRUE(writeFile(dir.filePath("other.3dw"), "project"));
        file = dir.filePath("case.3dw");
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(OsApplicationTest, StartsUpShowsTheWindowAndClosesTheLogWithBanners) {
    // The log grows over the whole process, so only the entries after this count belong to the
    // session under test.
    const qsizetype before = logMessages().size();
    {
        // The inner block ends the application, because the concluding banner is only logged on
        // shut-down.
        AppUnderTest app;
        EXPECT_EQ(QCoreApplication::organizationName(), "Tavro");
        EXPECT_EQ(QCoreApplication::organizationDomain(), "Tavro");
        EXPECT_EQ(QCoreApplication::applicationName(), "3DTavroViewer");
        EXPECT_TRUE(app->styleSheet().contains("QWidget#centralWidget")) << "the global style sheet";
        EXPECT_FALSE(QPixmap(":/Images/Resources/Images/SplashA2.png").isNull());
        EXPECT_FALSE(QPixmap(":/icons/Resources/Icons/checked.png").isNull());
        ASSERT_NE(app->getPreferences(), nullptr);
        EXPECT_EQ(appPreferences(), app->getPreferences());
        ASSERT_NE(app->getMainWindow(), nullptr);
        EXPECT_FALSE(app->getMainWindow()->isVisible()) << "shown by startApp, not the constructor";

        ASSERT_TRUE(started(app));
        EXPECT_TRUE(app->getMainWindow()->isMaximized()) << "no stored geometry";
    }
    // Entries still held by the logger are written out before they are counted.
    el::Loggers::getLogger("default")->flush();
    const QStringList log = logMessages().mid(before);
    // The first four entries open the session and the last three close it. Other entries may lie
    // between them, so the log is compared at both ends and needs at least seven entries.
    const QStringList expected{
        kEquals,  "3DTavroViewer session started.",   kHyphens, "System settings completed",
        kHyphens, "3DTavroViewer session concluded.", kEquals};
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.mid(0, 4), expected.mid(0, 4));
    EXPECT_EQ(log.mid(log.size() - 3), expected.mid(4));
    // This covers the entries between the banners too: a normal session logs nothing but info
    // lines.
    for (const QString& line : log)
        EXPECT_FALSE(line.startsWith("<not an info line>")) << line.toStdString();
}

TEST_F(OsApplicationTest, OneOrderingClientPerApplicationWithTheStoredServiceSettings) {
    {
        // The block destroys the QSettings object, which writes its changes out before the
        // application below reads the store.
        QSettings store("Tavro", "3DTavroViewer");
        store.setValue("Preferences/OrderServiceAddress", "https://orders.example/api/");
        store.setValue("Preferences/OrderProbeHost", "example.org");
        store.setValue("Preferences/OrderProbePage", "https://example.org/up");
    }
    AppUnderTest app;
    WebServiceClient* client = app->getWebServiceClient();
    ASSERT_NE(client, nullptr);
    // A second call has to return the same client, not build another one.
    EXPECT_EQ(app->getWebServiceClient(), client);
    EXPECT_EQ(client->configuration().baseAddress, "https://orders.example/api/");
    EXPECT_EQ(client->configuration().probeHost, "example.org");
    EXPECT_EQ(client->configuration().probePage, "https://example.org/up");
    EXPECT_TRUE(client->isConfigured());
}

TEST_F(OsApplicationTest, StoredGeometryIsRestoredInsteadOfMaximising) {
    QByteArray geometry;
    QSize stored;
    {
        // Qt allows one application object at a time, so the first run has to end with this block
        // before the second one is built.
        AppUnderTest app;
        ASSERT_TRUE(started(app));
        MainWindow* window = app->getMainWindow();
        // Without stored geometry the window starts maximised, and saveGeometry() would record
        // that state. It has to be a normal window before its size is taken.
        window->showNormal();
        // The form's minimum may be larger than asked: store the size the window really took.
        window->setGeometry(40, 50, 640, 480);
        // Lets the pending resize take effect, so that size() and saveGeometry() describe the same
        // window.
        QCoreApplication::processEvents();
        stored = window->size();
        geometry = window->saveGeometry();
        app->getPreferences()->setGeometry(geometry);
        app->getPreferences()->setState(window->saveState(0));
    }
    AppUnderTest app;
    ASSERT_TRUE(started(app));
    EXPECT_FALSE(app->getMainWindow()->isMaximized());
    EXPECT_EQ(app->getMainWindow()->size(), stored);
}

TEST_F(OsApplicationTest, DocumentRequestsWaitForTheUpdateCheck) {
    AppUnderTest app;
    ASSERT_TRUE(started(app));
    MainWindow* window = app->getMainWindow();
    // With this flag set, a requested document is kept in pendingDocument and not loaded, so the
    // test can read what each request handed on.
    window->updateCheckRunning = true;
    const QString missing = dir.filePath("missing.3dw");

    struct Case {
        const char* name;
        std::function<void()> request;
        QString pending;
        bool raised;  // the window comes forward
    };
    // Command 1 takes an existing file and raises the window, command 0 only raises it and command
    // 2 does neither. open_file() does not check the path, so even a missing file becomes pending,
    // and it leaves the window minimised.
    const std::vector<Case> cases{
        {"file-open event",
         [&] {
             QFileOpenEvent e(file);
             EXPECT_TRUE(QCoreApplication::sendEvent(app.get(), &e));
         },
         file, true},
        {"file-open event, missing file",
         [&] {
             // The event counts as handled although its path is refused; the refusal shows only in
             // the empty pending document and the window staying minimised.
             QFileOpenEvent e(missing);
             EXPECT_TRUE(QCoreApplication::sendEvent(app.get(), &e));
         },
         "", false},
        {"file-open event, folder",
         [&] {
             QFileOpenEvent e(dir.path());
             EXPECT_TRUE(QCoreApplication::sendEvent(app.get(), &e));
         },
         "", false},
        {"command 1", [&] { app->command(1, file); }, file, true},
        {"command 1, missing file", [&] { app->command(1, missing); }, "", false},
        {"command 0", [&] { app->command(0, file); }, "", true},
        {"command 2", [&] { app->command(2, file); }, "", false},
        {"open_file hands on unchecked", [&] { app->open_file(missing); }, missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both states are reset for each case. Otherwise the path left by the first case would
        // make the missing-file case after it fail.
        window->pendingDocument.clear();
        window->setWindowState(Qt::WindowMinimized);
        c.request();
        EXPECT_EQ(window->pendingDocument, c.pending);
        EXPECT_EQ(!window->windowState().testFlag(Qt::WindowMinimized), c.raised);
    }
}

TEST_F(OsApplicationTest, OnlyASingleExistingFileArgumentIsTheStartDocument) {
    // This file exists, so the refusal can only come from its type.
    ASSERT_TRUE(writeFile(dir.filePath("arch.stl"), "solid"));
    struct Case {
        const char* name;
        QStringList arguments;
        QString opened;
        const char* reason;  // what the box over the shown window says; none when empty
    };
    // A box appears only when the single argument is a path that cannot be used. Two arguments, or
    // an option on its own, start the application without a document and without a message.
    const std::vector<Case> cases{
        {"none", {}, "", ""},
        {"one existing file", {file}, file, ""},
        {"a folder", {dir.path()}, "", "is a folder, not a project file"},
        {"a missing file", {dir.filePath("missing.3dw")}, "", "does not exist"},
        {"a model file", {dir.filePath("arch.stl")}, "", "is not a project file"},
        {"two existing files", {file, dir.filePath("other.3dw")}, "", ""},
        {"a file and -opengl3", {file, "-opengl3"}, "", ""},
        {"only -opengl3", {"-opengl3"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppUnderTest app(c.arguments);
        QStringList seen;
        // Turned false only if a splash screen is still visible while a box is open, since it
        // could cover the message. It says nothing for cases without a box.
        bool splashGone = true;
        // Made once the application exists: a timer needs its event loop.
        QPointer<QTimer> answer = whenModal<QMessageBox>([&](QMessageBox* box) {
            seen << box->text() + " " + box->informativeText();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QSplashScreen*>(w) && w->isVisible()) splashGone = false;
            box->button(QMessageBox::Ok)->click();
        });
        // Set before startApp runs: the start document then lands where the window's update check keeps it.
        app->getMainWindow()->updateCheckRunning = true;
        ASSERT_TRUE(started(app));
        // An empty reason starts with the terminating zero, so this is false for it.
        const bool told = *c.reason != 0;
        // A box comes with the next turns of the loop; none must come for the others either.
        waitFor([&] { return !seen.isEmpty(); }, told ? 5000 : 300);
        // The watcher refers to locals of this round, so it must not outlive them or answer a box
        // of the next case. If it is already gone, the QPointer is null and the delete does
        // nothing.
        delete answer.data();
        EXPECT_EQ(app->getMainWindow()->pendingDocument, c.opened);
        ASSERT_EQ(seen.size(), told ? 1 : 0);
        if (!told) continue;
        EXPECT_TRUE(seen[0].startsWith("The document cannot be opened.")) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(c.reason)) << seen[0].toStdString();
        EXPECT_TRUE(splashGone);
    }
}

// The family registered under the first application font id that has one; ids count from 0 per process.
QString firstApplicationFontFamily() {
    // An unknown id yields an empty list, so gaps are skipped. After id 31 the search gives up and
    // returns an empty name.
    for (int id = 0; id < 32; ++id) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return families.first();
    }
    return {};
}

TEST_F(OsApplicationTest, PerUserFontsReplaceTheCommonOnesOrAreUsedInPlace) {
    // The sample is copied under a Poppins file name but keeps its own family name, so finding
    // "DejaVu Sans Mono" proves that this very file was registered.
    const QString sample = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!QFile::exists(sample)) GTEST_SKIP() << "no sample font file";
    const QString userFonts = qEnvironmentVariable("XDG_DATA_HOME") + "/Tavro/3DTavroViewer/fonts";
    // The variable belongs to the whole process and is put back at the end for the tests that
    // follow.
    const QByteArray configDirs = qgetenv("XDG_CONFIG_DIRS");
    struct Case {
        const char* name;
        QString commonRoot;  // XDG_CONFIG_DIRS for the run
        bool moved;
    };
    // No folder can be created below a plain file, whatever rights the test runs with.
    ASSERT_TRUE(writeFile(dir.filePath("plain"), "a file where a folder would have to be"));
    const std::vector<Case> cases{{"common folder writable", dir.filePath("etc"), true},
                                  {"common folder impossible", dir.filePath("plain"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case moves the font away, so the user folder is built afresh for each case.
        QDir(userFonts).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(userFonts));
        ASSERT_TRUE(QFile::copy(sample, userFonts + "/Poppins-Regular.ttf"));
        // Set before the application is built, because the fonts are already registered when its
        // constructor returns.
        qputenv("XDG_CONFIG_DIRS", c.commonRoot.toLocal8Bit());
        const QString commonFonts = c.commonRoot + "/Tavro/3DTavroViewer/fonts";
        {
            AppUnderTest app;
            EXPECT_EQ(firstApplicationFontFamily(), "DejaVu Sans Mono") << "registered from where it lies";
        }
        // The font has to be in exactly one place: under the common root if that could be written,
        // otherwise still in the user folder.
        EXPECT_EQ(QFile::exists(commonFonts + "/Poppins-Regular.ttf"), c.moved);
        EXPECT_EQ(QFile::exists(userFonts + "/Poppins-Regular.ttf"), !c.moved) << "never lost";
    }
    qputenv("XDG_CONFIG_DIRS", configDirs);
    QDir(userFonts).removeRecursively();
}

class FileDialogTest : public OsApplicationTest {
protected:
    // Types `name` into the next file dialog and accepts it; `replace` answers the dialog's own question
    // about an existing file, and a refusal cancels the dialog.
    static void typeIntoNextDialog(const QString& name, bool replace = true) {
        // The values are captured by copy because the lambda runs after this helper has returned.
        whenModal<QFileDialog>([name, replace](QFileDialog* dialog) {
            // Armed before accept(), which does not return while the dialog's question about an
            // existing file is open.
            QPointer<QTimer> question = whenModal<QMessageBox>([replace](QMessageBox* box) {
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            dialog->selectFile(name);
            // QFileDialog declares accept() protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
            // If the dialog asked nothing, the watcher is still waiting and would answer the next
            // box. For "taken" below, that would be the application's own question, answered Yes
            // where the test wants No.
            delete question.data();
            // After a No the dialog stays open, and the call waiting for it would not return.
            if (dialog->isVisible()) dialog->reject();  // the user declined replacing and gave up
        });
    }
    // Answers a question the application asks itself once the file dialog has closed, so it is
    // armed in addition to typeIntoNextDialog().
    static void answerNextQuestion(QMessageBox::StandardButton answer) {
        whenModal<QMessageBox>([answer](QMessageBox* box) { box->button(answer)->click(); });
    }
};

TEST_F(FileDialogTest, NonNativeSaveDialogAppendsTheFilterSuffix) {
    AppUnderTest app;
    ASSERT_TRUE(started(app));
    app->getPreferences()->setNonNativeFileDialog(true);
    struct Case {
        const char* typed;
        const char* expected;
    };
    // The suffix is compared without regard to case, so "report.TXT" stays as it is. A different
    // suffix is kept and extended: "report.log" becomes "report.log.txt".
    const std::vector<Case> cases{
        {"report", "report.txt"}, {"report.TXT", "report.TXT"}, {"report.log", "report.log.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeIntoNextDialog(dir.filePath(c.typed));
        EXPECT_EQ(app->saveFileDialog(nullptr, "Save", dir.path(), "(*.txt)"), dir.filePath(c.expected));
    }

    // The longer name was never shown to the user: replacing a file of that name is asked first.
    ASSERT_TRUE(writeFile(dir.filePath("taken.txt"), "keep me"));
    // "taken" does not exist, so the dialog accepts it without asking. Only adding the suffix
    // leads to the existing taken.txt, and No then gives an empty path.
    typeIntoNextDialog(dir.filePath("taken"));
    answerNextQuestion(QMessageBox::No);
    EXPECT_EQ(app->saveFileDialog(nullptr, "Save", dir.path(), "(*.txt)"), QString());
    typeIntoNextDialog(dir.filePath("taken"));
    answerNextQuestion(QMessageBox::Yes);
    EXPECT_EQ(app->saveFileDialog(nullptr, "Save", dir.path(), "(*.txt)"), dir.filePath("taken.txt"));
}

TEST_F(FileDialogTest, SystemDialogPathIsReturnedAsChosen) {
    AppUnderTest app;
    ASSERT_TRUE(started(app));
    // With the preference off no suffix is added: "report" comes back unchanged under the same
    // filter.
    app->getPreferences()->setNonNativeFileDialog(false);
    typeIntoNextDialog(dir.filePath("report"));
    EXPECT_EQ(app->saveFileDialog(nullptr, "Save", dir.path(), "(*.txt)"), dir.filePath("report"));

    whenModal<QFileDialog>([this](QFileDialog* dialog) {
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(app->openFileDialog(nullptr, "Open", dir.path(), "Project files (*.3dw)"), file);
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(app->openFileDialog(nullptr, "Open", file, "Project files (*.3dw)"), QString());
}

TEST_F(FileDialogTest, OpenProjectRefusesAModelFileAndKeepsTheOpenProject) {
    AppUnderTest app;
    ASSERT_TRUE(started(app));
    app->getPreferences()->setNonNativeFileDialog(true);
    MainWindow* window = app->getMainWindow();
    const QString project = dir.filePath("arch.3dw");
    // The write data below holds only a raw pointer to this mesh, which has to live until the
    // project is written. It is used again to save the model file.
    std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, 3));
    {
        ProjectWriteData w;
        w.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
        writeProjectFile(project, w);
    }
    window->openDocument(project);
    // The path is waited for because the document need not be open when openDocument() returns.
    ASSERT_TRUE(waitFor([&] { return window->getDocumentPath() == project; }));
    const QString model = dir.filePath("arch.stl");
    // A readable mesh, so the refusal cannot be due to damaged content.
    ASSERT_TRUE(arch->save(model.toLocal8Bit().constData()));

    BoxAnswerer boxes;
    boxes.queue(QMessageBox::Ok);  // the open project may go
    typeIntoNextDialog(model);
    QAction* openEntry = nullptr;
    // The menu entry is found by its visible text, so renaming it makes the check below fail.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == "Open project...") openEntry = a;
    ASSERT_NE(openEntry, nullptr);
    openEntry->trigger();
    // Without this wait the checks could pass merely because no load had finished yet.
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    // Only gives the second box time to appear; the count is asserted further down, before the
    // entries are read.
    waitFor([&] { return boxes.seen.size() == 2; }, 1000);
    EXPECT_EQ(window->getDocumentPath(), project);
    EXPECT_FALSE(window->windowTitle().contains("Untitled"));
    EXPECT_NE(window->getScene()->getObject3D("upperArch"), nullptr);
    EXPECT_EQ(window->getScene()->getObject3D("arch"), nullptr);
    ASSERT_EQ(boxes.seen.size(), 2);
    EXPECT_EQ(boxes.seen[0].text, "New document");
    EXPECT_EQ(boxes.seen[1].text, "The document cannot be opened.");
    EXPECT_TRUE(boxes.seen[1].informative.contains("not a project file"))
        << boxes.seen[1].informative.toStdString();
    // A refused file must not be offered again among the recent documents.
    EXPECT_FALSE(app->getPreferences()->getRecentDocuments().contains(model));
}

TEST_F(FileDialogTest, OperationsLogExportReplacesAConfirmedFile) {
    AppUnderTest app;
    ASSERT_TRUE(started(app));
    app->getPreferences()->setNonNativeFileDialog(true);
    const QString target = dir.filePath("export.txt");
    ASSERT_TRUE(writeFile(target, "an export of an earlier session"));

    typeIntoNextDialog(target, false);
    app->saveOperationsLog();
    EXPECT_EQ(readFile(target), QByteArray("an export of an earlier session")) << "the user said no";

    typeIntoNextDialog(target, true);
    app->saveOperationsLog();
    const QByteArray exported = readFile(target);
    EXPECT_EQ(exported, readFile(operationsLogFile()));
    // Rules out that the comparison above held only because both reads came back empty.
    EXPECT_TRUE(exported.contains("3DTavroViewer session started."));

    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    app->saveOperationsLog();
    // The three files are case.3dw and other.3dw from SetUp() and export.txt from this test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "a cancelled export writes nothing";
}

}  // namespace
