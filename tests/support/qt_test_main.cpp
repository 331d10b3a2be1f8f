// Test main of the Qt test programs: settings and standard folders go to a temporary place, never the
// user's; the OpenGL programs ask for the same kinds of context as the application ("-opengl3" selects
// the 3.3 core profile, otherwise 2.1 compatibility).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#ifdef TAVRO_GL_TESTS
#include "3DView/surfaceformat.h"
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing happens at discovery time, possibly without a display: no application object then.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QStandardPaths::setTestModeEnabled(true);

#ifdef TAVRO_GL_TESTS
    // The application's own choice of context kind, with an explicit depth buffer for the pixel checks.
    QSurfaceFormat format = startupSurfaceFormat(argc, argv);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
#endif

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
