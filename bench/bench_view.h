// What the benchmarks of the 3-D view share: the application with the program's default surface, the
// settings store in a temporary folder, and a shown 800 x 600 CustomGraphicsView whose context is ready.
// Needs a display (the offscreen platform has no OpenGL widgets).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/surfaceformat.h"

namespace benchview {

struct View {
    CustomGraphicsView widget;
    glWidget* viewport() { return static_cast<glWidget*>(widget.viewport()); }
    CustomOpenGLScene* scene() { return static_cast<CustomOpenGLScene*>(widget.scene()); }
};

// Runs body with the view once it can draw; 1, with a line on stderr, when there is no display or no
// context.
// What must hold before the QApplication is made: a display, and the application's default surface (2.1
// compatibility unless "-opengl3" is given, ten samples). False, with a line on stderr, without a display.
inline bool prepareDisplay(int argc, char** argv, const char* name) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s needs a display (run it under xvfb-run)\n", name);
        return false;
    }
    QSurfaceFormat format = startupSurfaceFormat(argc, argv);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    return true;
}

inline int runWithView(int argc, char** argv, const char* name, const std::function<void(View&)>& body) {
    if (!prepareDisplay(argc, argv, name)) return 1;
    QApplication app(argc, argv);
    // The scene and its elements read the settings store: keep it off the user's settings.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());

    auto view = std::make_unique<View>();
    view->widget.resize(800, 600);
    view->widget.show();
    QElapsedTimer timer;
    timer.start();
    while (!view->viewport()->isValid() && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    if (!view->viewport()->isValid()) {
        std::fprintf(stderr, "%s: no OpenGL context\n", name);
        return 1;
    }
    body(*view);
    view.reset();
    return 0;
}

}  // namespace benchview
