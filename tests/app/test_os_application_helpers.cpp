// The application object's free functions and helpers: paths, the save dialog's suffix rule, the style
// sheets, the safe copy of the log and the start-up font swap.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <vector>

#include "app/os_application.h"

namespace {

// Calls the application's free functions directly and checks their results, without building the
// full application object. File tests work in a temporary folder of their own and compare content
// as well as return values, since a failed copy or font move must leave the earlier files intact.
// FontAdoptionTest prepares a user font tree, and its tests vary what lies at the common place
// before adoptUserFonts() runs. The palette, the application names and the language setting are
// shared beyond a single test, so the palette is restored and the language entry removed after
// use.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable file gives a marker text instead of an empty array, so a failed read shows up as a
// mismatch with the expected content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(OsApplicationHelpersTest, ExistingFilePathAcceptsOnlyExistingFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath("case.3dw");
    ASSERT_TRUE(writeFile(file, "x"));
    EXPECT_EQ(existingFilePath(file), file);
    // A folder, a missing path and an empty path all give the same empty result, so callers need a
    // single check.
    EXPECT_EQ(existingFilePath(dir.path()), QString());
    EXPECT_EQ(existingFilePath(dir.filePath("missing.3dw")), QString());
    EXPECT_EQ(existingFilePath(QString()), QString());
}

TEST(OsApplicationHelpersTest, SaveDialogSuffixRule) {
    struct Case {
        const char* path;
        const char* filter;
        const char* expected;
    };
    // Only a dot in the file name counts, so "/d.v2/report" still gets its suffix. A filter
    // without a suffix, such as "(*)" or an empty one, changes nothing. With several filters,
    // "model.stl" already fits the first and stays as it is.
    const std::vector<Case> cases{
        {"/d/report", "(*.txt)", "/d/report.txt"},
        {"/d/report.TXT", "(*.txt)", "/d/report.TXT"},
        {"/d/report.txt", "(*.txt)", "/d/report.txt"},
        {"/d/report.log", "(*.txt)", "/d/report.log.txt"},
        {"/d.v2/report", "Project files (*.3dw)", "/d.v2/report.3dw"},
        {"/d/report", "All files (*)", "/d/report"},
        {"/d/report", "", "/d/report"},
        {"/d/model.stl", "STL (*.stl);;PLY (*.ply)", "/d/model.stl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" with ") + c.filter);
        EXPECT_EQ(suffixForFilter(c.path, c.filter), QString(c.expected));
    }
}

// The resolution is divided by 96 and rounded down, but never below 1: 144 gives 1.5 and so 1, 300
// gives 3.125 and so 3, and 72 is raised to 1.
TEST(OsApplicationHelpersTest, SplashScalesOnlyByWholeFactorsAbove96Dpi) {
    EXPECT_EQ(splashScaleFactor(72), 1);
    EXPECT_EQ(splashScaleFactor(96), 1);
    EXPECT_EQ(splashScaleFactor(144), 1);
    EXPECT_EQ(splashScaleFactor(192), 2);
    EXPECT_EQ(splashScaleFactor(300), 3);
}

TEST(OsApplicationHelpersTest, FileDialogStyleSheetTables) {
    const QString dark = fileDialogStyleSheet(true);
    const QString light = fileDialogStyleSheet(false);
    // The two tables differ in more than colours: only the dark one has a grid line rule.
    EXPECT_TRUE(dark.contains("gridline-color: #31363b;"));
    EXPECT_FALSE(light.contains("gridline-color"));
    EXPECT_TRUE(dark.startsWith(
        "QFileDialog { font: 10pt \"Poppins\"; background-color: #2b2b2b; color: #eff0f1; }"));
    EXPECT_TRUE(light.startsWith(
        "QFileDialog { font: 10pt \"Poppins\"; background-color: #f5f5f5; color: #222222; }"));
    // %15 and %17 are two-digit places: a one-digit fill must not have eaten them.
    EXPECT_TRUE(light.contains("QFileDialog QHeaderView { background-color: #707070; }"));
    EXPECT_TRUE(
        dark.contains("QFileDialog QLineEdit { background-color: #323232; border: 1px solid #555555; "
                      "border-radius: 3px; padding: 4px; color: #eff0f1; }"));
    // A percent sign left in a sheet would be a place that was never filled.
    EXPECT_FALSE(dark.contains('%'));
    EXPECT_FALSE(light.contains('%'));
    // The offscreen platform reports a light scheme.
    EXPECT_EQ(fileDialogStyleSheet(), light);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
TEST(OsApplicationHelpersTest, DarkPaletteChoosesTheDarkDialogTable) {
    // Qt before 6.5 reports no colour scheme: the palette tells.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QGuiApplication::setPalette(dark);
    const QString sheet = fileDialogStyleSheet();
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(sheet, fileDialogStyleSheet(true));
}
#endif

TEST(OsApplicationHelpersTest, MessageBoxStyleSheetIsFiveLines) {
    const QStringList lines = OS_application::messageBoxStyleSheet().split('\n');
    // The sheet ends with a line break, so splitting it gives the five lines and an empty sixth
    // part.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "QMessageBox { font: 10pt \"Poppins\"; background-color: rgb(0, 100, 172); }");
    EXPECT_EQ(lines[4], "QPushButton:pressed, QPushButton:checked { color: black; }");
    EXPECT_EQ(lines[5], "");
}

TEST(OsApplicationHelpersTest, RetainSizeWhenHiddenSetAndCleared) {
    QWidget widget;
    setRetainSizeWhenHidden(&widget);
    EXPECT_TRUE(widget.sizePolicy().retainSizeWhenHidden());
    clearRetainSizeWhenHidden(&widget);
    EXPECT_FALSE(widget.sizePolicy().retainSizeWhenHidden());
    // A null widget is accepted; the call only has to return.
    setRetainSizeWhenHidden(nullptr);
}

TEST(OsApplicationHelpersTest, LanguageSettingReturnsTheStoredValue) {
    QCoreApplication::setOrganizationDomain("Tavro");
    QCoreApplication::setApplicationName("3DTavroViewer");
    // 5 comes back as well, so the stored number is passed on without being limited to 0 and 1.
    for (int stored : {0, 1, 5}) {
        // The temporary QSettings object is destroyed at the end of the statement, which writes
        // the value out before it is read back.
        QSettings("Tavro", "3DTavroViewer").setValue("Preferences/Language", stored);
        EXPECT_EQ(languageSetting(), stored);
    }
    QSettings("Tavro", "3DTavroViewer").remove("Preferences/Language");
    // Without a stored value the system language decides: 1 for Italian, 0 for any other.
    EXPECT_EQ(languageSetting(), QLocale::system().language() == QLocale::Italian ? 1 : 0);
}

TEST(OsApplicationHelpersTest, ProgramDataFileLiesInTheCommonFolder) {
    const QString path = programDataFilePath("fonts", "Poppins-Bold.ttf");
    EXPECT_FALSE(commonDataFolder().isEmpty());
    // The folder part is compared as an absolute, normalised path, so the function may not return
    // a relative one.
    EXPECT_EQ(path, QDir(commonDataFolder() + "/fonts").absolutePath() + "/Poppins-Bold.ttf");
}

TEST(OsApplicationHelpersTest, CopyReplacingSwapsInACompleteCopy) {
    QTemporaryDir dir;
    const QString source = dir.filePath("operations.log");
    // Large enough that a copy cut off after a first block would differ from the source.
    ASSERT_TRUE(writeFile(source, QByteArray(200000, 'L')));
    QString error;

    const QString fresh = dir.filePath("fresh.txt");
    EXPECT_TRUE(copyReplacing(source, fresh, &error)) << error.toStdString();
    EXPECT_EQ(readFile(fresh), readFile(source));

    const QString existing = dir.filePath("existing.txt");
    ASSERT_TRUE(writeFile(existing, "an older export that is longer than nothing"));
    EXPECT_TRUE(copyReplacing(source, existing, &error)) << error.toStdString();
    EXPECT_EQ(readFile(existing), readFile(source));

    // Copying a file onto itself has to succeed and keep its content; emptying the target before
    // reading would lose the log.
    EXPECT_TRUE(copyReplacing(source, source, &error));
    EXPECT_EQ(readFile(source), QByteArray(200000, 'L'));
}

TEST(OsApplicationHelpersTest, CopyReplacingFailureKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath("export.txt");
    ASSERT_TRUE(writeFile(target, "previous"));
    QString error;
    // The missing source has to be noticed before the target is touched, and the reason is
    // reported through the last argument.
    EXPECT_FALSE(copyReplacing(dir.filePath("no-log"), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(target), QByteArray("previous"));

    const QString source = dir.filePath("operations.log");
    ASSERT_TRUE(writeFile(source, "log"));
    ASSERT_TRUE(writeFile(dir.filePath("plain"), "a file, not a folder"));
    // Emptied so that the next failure has to supply its own message.
    error.clear();
    EXPECT_FALSE(copyReplacing(source, dir.filePath("plain/export.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    QDir().mkpath(dir.filePath("folder"));
    // A folder in the target's place makes the copy fail; it must not be removed to make room.
    EXPECT_FALSE(copyReplacing(source, dir.filePath("folder"), &error));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
}

// Only the user tree exists after SetUp(). Tests that need a common folder create it, so its
// absence is a case of its own.
class FontAdoptionTest : public testing::Test {
protected:
    void SetUp() override {
        user = dir.filePath("user/fonts");
        common = dir.filePath("common/fonts");
        // The nested folder shows whether the whole tree is taken over or just the files at the
        // top.
        QDir().mkpath(user + "/nested");
        ASSERT_TRUE(writeFile(user + "/Poppins-Regular.ttf", "new regular"));
        ASSERT_TRUE(writeFile(user + "/nested/extra.ttf", "extra"));
    }
    QTemporaryDir dir;
    QString user;
    QString common;
};

TEST_F(FontAdoptionTest, NoUserFolderLeavesTheCommonOne) {
    QDir(user).removeRecursively();
    QDir().mkpath(common);
    ASSERT_TRUE(writeFile(common + "/Poppins-Regular.ttf", "old"));
    QString note;
    EXPECT_EQ(adoptUserFonts(user, common, &note), common);
    EXPECT_EQ(readFile(common + "/Poppins-Regular.ttf"), QByteArray("old"));
    // Having no user fonts is the normal case, not a failure, so no note is left.
    EXPECT_TRUE(note.isEmpty());
}

TEST_F(FontAdoptionTest, UserFolderReplacesTheCommonOne) {
    QDir().mkpath(common);
    ASSERT_TRUE(writeFile(common + "/Poppins-Regular.ttf", "old"));
    // This font has no counterpart in the user folder. Its absence afterwards shows that the
    // folder is replaced as a whole and not merged.
    ASSERT_TRUE(writeFile(common + "/Poppins-Thin.ttf", "only in the old folder"));
    QString note;
    EXPECT_EQ(adoptUserFonts(user, common, &note), common);
    EXPECT_EQ(readFile(common + "/Poppins-Regular.ttf"), QByteArray("new regular"));
    EXPECT_EQ(readFile(common + "/nested/extra.ttf"), QByteArray("extra"));
    EXPECT_FALSE(QFile::exists(common + "/Poppins-Thin.ttf"));
    EXPECT_FALSE(QFileInfo::exists(user));
    // A finished swap leaves neither of the neighbouring folders ending in ".new" and ".old"
    // behind.
    EXPECT_FALSE(QFileInfo::exists(common + ".new"));
    EXPECT_FALSE(QFileInfo::exists(common + ".old"));
    EXPECT_TRUE(note.isEmpty());
}

TEST_F(FontAdoptionTest, UserFolderMovesWhereThereWasNone) {
    // The parent of the common folder does not exist yet either and has to be created. The note
    // may be null.
    EXPECT_EQ(adoptUserFonts(user, common, nullptr), common);
    EXPECT_EQ(readFile(common + "/Poppins-Regular.ttf"), QByteArray("new regular"));
    EXPECT_FALSE(QFileInfo::exists(user));
}

TEST_F(FontAdoptionTest, UnwritableCommonPlaceKeepsEveryFont) {
    // The common folder's parent is a plain file: nothing can be created there, whoever runs the test.
    ASSERT_TRUE(writeFile(dir.filePath("blocked"), "not a folder"));
    const QString blocked = dir.filePath("blocked/fonts");
    QString note;
    // The returned folder is the one to load fonts from, so on failure it is the untouched user
    // folder, and the note is filled in.
    EXPECT_EQ(adoptUserFonts(user, blocked, &note), user);
    EXPECT_EQ(readFile(user + "/Poppins-Regular.ttf"), QByteArray("new regular"));
    EXPECT_EQ(readFile(user + "/nested/extra.ttf"), QByteArray("extra"));
    EXPECT_FALSE(note.isEmpty());
}

TEST_F(FontAdoptionTest, StaleLeftoversOfAnInterruptedSwapAreCleared) {
    QDir().mkpath(common + ".new");
    // A font from an earlier attempt must not slip into the common folder along with the new ones.
    ASSERT_TRUE(writeFile(common + ".new/stale.ttf", "stale"));
    EXPECT_EQ(adoptUserFonts(user, common, nullptr), common);
    EXPECT_FALSE(QFile::exists(common + "/stale.ttf"));
    EXPECT_FALSE(QFileInfo::exists(common + ".new"));
}

}  // namespace
