#include "forms/mainwindowform.h"

#include <QtGlobal>

void initMainWindowFormResources() {
    // Registering is idempotent, but once is enough.
    static const bool registered = [] {
        Q_INIT_RESOURCE(mainwindowform);
        Q_INIT_RESOURCE(mainwindowform_tads);
        // The workflow page's key pictures and the tiles' pictures of the style sheet.
        Q_INIT_RESOURCE(schemes);
        Q_INIT_RESOURCE(mainwindow_arms_supports);
        // The tooth-use buttons' and the rotation-centre action's pictures.
        Q_INIT_RESOURCE(mainwindow_icons);
        return true;
    }();
    Q_UNUSED(registered);
}
