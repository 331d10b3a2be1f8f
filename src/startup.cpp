/*
 * Sets the process-wide defaults that Qt reads when the application object is made, so
 * prepareProcess has to run before that object exists. It applies the stored interface scale, then
 * silences kernel and Qt messages. Last, it installs the surface format chosen from the command
 * line and the OpenGL attributes.
 */
#include "startup.h"

#include <QCoreApplication>
#include <QSettings>
#include <cstring>

#include "MeshKernel/base/messages.h"

void applyScaleFactorSetting() {
    // Another product of the maker keeps the interface scale; this program only reads it.
    const QSettings store("Tavro", "3DAvizeRuzeviva");
    // A missing, non-numeric, zero or negative value counts as 1. The number becomes the digits
    // after the point: 25 gives a factor of 1.25, 1 gives 1.1.
    int decimals = store.contains("Preferences/SCALE_UI") ? store.value("Preferences/SCALE_UI").toInt() : 1;
    if (decimals <= 0) decimals = 1;
    qputenv("QT_SCALE_FACTOR", QStringLiteral("1.%1").arg(decimals).toUtf8());
}

QSurfaceFormat startupSurfaceFormat(int argc, const char* const* argv) {
    bool core = false;
    for (int i = 1; i < argc && !core; ++i)
        core = argv[i] && std::strcmp(argv[i], "-opengl3") == 0;
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (core) {
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setVersion(3, 3);
    } else {
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
    }
    format.setSamples(10);
    return format;
}

void prepareProcess(int argc, const char* const* argv) {
    applyScaleFactorSetting();
    meshkernel::enable_messages(false);
    qInstallMessageHandler(noOperation);
    QSurfaceFormat::setDefaultFormat(startupSurfaceFormat(argc, argv));
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
}

QString buildArchitecture() {
    return QStringLiteral("x86-64");
}

void noOperation(QtMsgType, const QMessageLogContext&, const QString&) {}
