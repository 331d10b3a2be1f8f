#include "3DView/overlays/treeviewframeform.h"

#include <QtGlobal>

void initTreeViewFrameResources() {
    // Registering is idempotent, but once is enough.
    static const bool registered = [] {
        Q_INIT_RESOURCE(treeview);
        return true;
    }();
    Q_UNUSED(registered);
}
