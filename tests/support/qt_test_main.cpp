// Test main of the Qt test programs: settings and standard folders go to a temporary place, never the
// user's; the OpenGL programs ask for the same kinds of context as the application ("-opengl3" selects
// the 3.3 core profile, otherwise 2.1 compatibility).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <cstring>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing happens at discovery time, possibly without a display: no application object then.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QStandardPaths::setTestModeEnabled(true);

#ifdef TAVRO_GL_TESTS
    bool core = false;
    for (int i = 1; i < argc; ++i) core = core || std::strcmp(argv[i], "-opengl3") == 0;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    if (core) {
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    } else {
        format.setVersion(2, 1);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
    }
    format.setSamples(10);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
#endif

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
