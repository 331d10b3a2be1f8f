// Every picture path the sources name is served by the program's resources: a name that no resource file
// serves shows as empty space where a button or picture should be.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

const QStringList kResourceFiles{"about",
                                 "application",
                                 "dialogicons",
                                 "dialogs",
                                 "mainwindow_arms_supports",
                                 "mainwindow_icons",
                                 "mainwindowform",
                                 "mainwindowform_tads",
                                 "notes",
                                 "numbers",
                                 "overlays",
                                 "schemes",
                                 "shaders",
                                 "treeview",
                                 "updater"};

}  // namespace

// The libraries are static: each registers its resources where they are used, so this test registers
// them all itself. Q_INIT_RESOURCE must stand outside any namespace.
static void registerAllResources() {
    Q_INIT_RESOURCE(about);
    Q_INIT_RESOURCE(application);
    Q_INIT_RESOURCE(dialogicons);
    Q_INIT_RESOURCE(dialogs);
    Q_INIT_RESOURCE(mainwindow_arms_supports);
    Q_INIT_RESOURCE(mainwindow_icons);
    Q_INIT_RESOURCE(mainwindowform);
    Q_INIT_RESOURCE(mainwindowform_tads);
    Q_INIT_RESOURCE(notes);
    Q_INIT_RESOURCE(numbers);
    Q_INIT_RESOURCE(overlays);
    Q_INIT_RESOURCE(schemes);
    Q_INIT_RESOURCE(shaders);
    Q_INIT_RESOURCE(treeview);
    Q_INIT_RESOURCE(updater);
}

TEST(ResourcePaths, EveryResourceFileIsRegisteredByTheCheck) {
    QStringList found;
    for (const QString& name : QDir(TAVRO_SOURCE_DIR "/Resources").entryList({"*.qrc"}, QDir::Files))
        found << name.chopped(4);
    QStringList expected = kResourceFiles;
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

TEST(ResourcePaths, EveryPicturePathTheSourcesNameIsServed) {
    registerAllResources();
    // Paths filled in at run time ("%1") are left to the tests of their users.
    const QRegularExpression picture(R"(:/[A-Za-z0-9_/.\-]+\.(?:png|svg|gif|jpg|ico))");
    int named = 0;
    QDirIterator files(TAVRO_SOURCE_DIR, {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : picture.globalMatch(text)) {
            const QString path = m.captured();
            ++named;
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(path, source).toStdString());
            EXPECT_TRUE(QFile::exists(path));
            EXPECT_FALSE(QImage(path).isNull());
        }
    }
    EXPECT_GT(named, 40);
}
