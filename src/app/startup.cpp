/*
 * Sets process-wide Qt state through the environment and static setters, so prepareProcess has to
 * run before the QApplication is constructed, which is when Qt takes up the scale factor and
 * context sharing.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QSettings>

#include "MeshKernel/base/messages.h"

void applyScaleFactorSetting() {
    // Another product of the maker keeps the interface scale; this program only reads it.
    const QSettings store("Tavro", "3DAvizeRuzeviva");
    int decimals = store.contains("Preferences/SCALE_UI") ? store.value("Preferences/SCALE_UI").toInt() : 1;
    // toInt gives 0 for text that is no number, so "abc" ends as 1.1 like a missing value, while 5
    // gives 1.5.
    if (decimals <= 0) decimals = 1;
    qputenv("QT_SCALE_FACTOR", QStringLiteral("1.%1").arg(decimals).toUtf8());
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
