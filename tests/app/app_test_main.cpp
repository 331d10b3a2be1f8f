// Test main of the application-object tests. It builds no QApplication: each test makes its own
// OS_application. Settings, the log and every other per-user file go under one temporary home, which
// the child processes of the start-up tests inherit.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "temporary_home.h"

// Xlib's macros clash with Qt's and gtest's headers: it comes last.
#include <X11/Xlib.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    QTemporaryDir home;
    if (!useTemporaryHome(home)) return 1;
    // The tests close one application and open the next on a display that other test programs share.
    // An X server resets when its last client leaves, and drops a connection that arrives meanwhile,
    // so the next application would find no display and Qt would abort. This connection, held to the
    // end, keeps the server from resetting under the tests.
    const std::unique_ptr<Display, int (*)(Display*)> display(
        qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr), XCloseDisplay);
    return RUN_ALL_TESTS();
}
