// Test main of the application-object tests. It builds no QApplication: each test makes its own
// OS_application. Settings, the log and every other per-user file go under one temporary home, which
// the child processes of the start-up tests inherit.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "temporary_home.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    QTemporaryDir home;
    if (!useTemporaryHome(home)) return 1;
    return RUN_ALL_TESTS();
}
