// The process entry: what must be fixed before the application object exists, then the event loop.
#include <QCoreApplication>
#include <QSurfaceFormat>
#include <memory>

#include "messages.h"
#include "os_application.h"
#include "startup.h"

int main(int argc, char** argv) {
    applyScaleFactorSetting();
    meshkernel::enable_messages(false);
    qInstallMessageHandler(noOperation);
    QSurfaceFormat::setDefaultFormat(startupSurfaceFormat(argc, argv));
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);

    auto application = std::make_unique<OS_application>(argc, argv);
    const int code = application->exec();
    application.reset();
    return code;
}
