// The program as a process: it starts on a display, shows its window, and when the window is closed the
// event loop ends and its value is the exit code, with the log closed by its banner. Needs an X display
// (Xvfb under the test script); the window is closed the way a window manager would, by WM_DELETE_WINDOW.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "app_support.h"

// Xlib's macros (Bool, Status, ...) clash with Qt's and gtest's headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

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

    // From now on the window keeps a picture of its own (Composite), which grab reads whatever lies
    // over the window: windows of parallel tests share the display. False without Composite.
    bool redirect(Window window) {
        Display* d = display.get();
        int event = 0, error = 0;
        if (!XCompositeQueryExtension(d, &event, &error)) return false;
        XCompositeRedirectWindow(d, window, CompositeRedirectAutomatic);
        // What the redirection copied from the screen may show other windows: have the program repaint.
        XClearArea(d, window, 0, 0, 0, 0, True);
        XSync(d, False);
        return true;
    }

    // The part of the screen the window covers, from the window's own picture; null when it cannot be
    // read.
    QImage grab(Window window) {
        Display* d = display.get();
        const Window root = DefaultRootWindow(d);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, window, &attributes)) return {};
        int x0 = 0, y0 = 0;
        Window child = 0;
        if (!XTranslateCoordinates(d, window, root, 0, 0, &x0, &y0, &child)) return {};
        // What reaches past the screen's edge is never shown, and the program need not paint it.
        const int screenWidth = DisplayWidth(d, DefaultScreen(d));
        const int screenHeight = DisplayHeight(d, DefaultScreen(d));
        const int left = std::max(x0, 0), top = std::max(y0, 0);
        const int width = std::min(x0 + attributes.width, screenWidth) - left;
        const int height = std::min(y0 + attributes.height, screenHeight) - top;
        if (width <= 0 || height <= 0) return {};
        XImage* picture =
            XGetImage(d, window, left - x0, top - y0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!picture) return {};
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, 0xff000000u | (XGetPixel(picture, x, y) & 0xffffffu));
        XDestroyImage(picture);
        return image;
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
        ASSERT_TRUE(windows.redirect(window)) << "the display has no Composite extension";

        // Shown is not yet painted: wait for the menus, the form's pictures and the view's gradient,
        // corners included (an unpainted window is black).
        QImage picture;
        auto painted = [](const QImage& image) {
            if (image.isNull()) return false;
            const int w = image.width() - 1, h = image.height() - 1;
            for (QRgb corner : {image.pixel(0, 0), image.pixel(w, 0), image.pixel(0, h), image.pixel(w, h)})
                if ((corner & 0xffffffu) == 0) return false;
            QSet<QRgb> seen;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    seen.insert(image.pixel(x, y));
            return seen.size() >= 64;
        };
        clock.restart();
        while (!painted(picture = windows.grab(window)) && clock.elapsed() < 20000)
            QThread::msleep(100);
        if (!painted(picture)) {
            // Kept with the program's log for a look at what it showed.
            home.setAutoRemove(false);
            picture.save(home.filePath("main_window.png"));
            ADD_FAILURE() << "the window shows no picture; see " << home.path().toStdString();
        }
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
