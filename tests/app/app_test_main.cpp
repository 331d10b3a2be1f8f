// Test main of the application-object tests. It builds no QApplication: each test makes its own
// OS_application. Settings, the log and every other per-user file go under one temporary home, which
// the child processes of the start-up tests inherit.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    QTemporaryDir home;
    if (!home.isValid()) return 1;
    for (const char* folder : {"config", "data", "cache"})
        QDir(home.path()).mkpath(folder);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    return RUN_ALL_TESTS();
}
