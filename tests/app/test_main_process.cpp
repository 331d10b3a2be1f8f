// The program as a process: it starts on a display, shows its window, and when the window is closed the
// event loop ends and its value is the exit code, with the log closed by its banner. Needs an X display
// (Xvfb under the test script); the window is closed the way a window manager would, by WM_DELETE_WINDOW.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "app_support.h"

// Xlib's macros (Bool, Status, ...) clash with Qt's and gtest's headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The top-level windows of one process on the display, found by the _NET_WM_PID Qt sets on them.
class ProcessWindows {
public:
    ProcessWindows() : display(XOpenDisplay(nullptr), XCloseDisplay) {
        // Windows of other tests on the same display may vanish between the query and the look at them;
        // Xlib's default handler would end the process for that. The calls report failure instead.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    bool valid() const { return display != nullptr; }

    // A mapped window of the process that covers most of the screen (the maximised main window).
    Window mainWindow(qint64 pid) {
        Display* d = display.get();
        const Window root = DefaultRootWindow(d);
        const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, root, &rootReturn, &parent, &children, &count)) return 0;
        Window found = 0;
        const int screenWidth = DisplayWidth(d, DefaultScreen(d));
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (attributes.width < screenWidth * 3 / 4) continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && format == 32 && qint64(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            if (data) XFree(data);
        }
        if (children) XFree(children);
        return found;
    }

    void requestClose(Window window) {
        Display* d = display.get();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, window, False, NoEventMask, &event);
        XFlush(d);
    }

private:
    std::unique_ptr<Display, int (*)(Display*)> display;
};

TEST(MainProcessTest, ClosingTheWindowEndsTheProcessWithTheLoopsExitCode) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    ProcessWindows windows;
    ASSERT_TRUE(windows.valid());

    for (const QStringList& arguments : {QStringList{}, QStringList{"-opengl3"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        QProcess viewer;
        viewer.setProcessEnvironment(environment);
        viewer.start(TAVRO_VIEWER, arguments);
        ASSERT_TRUE(viewer.waitForStarted());

        Window window = 0;
        QElapsedTimer clock;
        clock.start();
        while (!(window = windows.mainWindow(viewer.processId())) && clock.elapsed() < 20000 &&
               viewer.state() == QProcess::Running)
            QThread::msleep(50);
        ASSERT_NE(window, Window(0)) << "the main window did not show";
        windows.requestClose(window);
        ASSERT_TRUE(viewer.waitForFinished(20000));
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), 0);

        const QStringList log = logMessages(home.filePath("data/Tavro/3DTavroViewer/operations.log"));
        ASSERT_GE(log.size(), 6);
        EXPECT_EQ(log.first(), QString(78, '='));
        EXPECT_EQ(log[1], "3DTavroViewer session started.");
        EXPECT_EQ(log[log.size() - 2], "3DTavroViewer session concluded.");
        EXPECT_EQ(log.last(), QString(78, '='));
        EXPECT_TRUE(viewer.readAllStandardError().isEmpty()) << "Qt's messages are silenced";
    }
}

}  // namespace
