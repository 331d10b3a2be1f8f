/*
 * Derives the interface scale from the screen's logical dpi and registers the overlay resources on
 * first use.
 */
#include "3DView/overlays/overlaysupport.h"

#include <QGuiApplication>
#include <QScreen>

double interfaceScaleFactor(qreal logicalDpi) {
    return logicalDpi > 96.0 ? logicalDpi / 96.0 : 1.0;
}

double interfaceScaleFactor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? interfaceScaleFactor(screen->logicalDotsPerInch()) : 1.0;
}

void initOverlayResources() {
    // Registering is idempotent, but once is enough.
    static const bool registered = [] {
        // The macro declares a function, so its caller must stay outside any namespace.
        Q_INIT_RESOURCE(overlays);
        return true;
    }();
    Q_UNUSED(registered);
}
