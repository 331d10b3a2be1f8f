// Stand-ins for the editor's interactive tools (clusters, face deletion, holes, smoothing brush) until
// they are built: the buttons open nothing and the tools page stays.
#include <easylogging++.h>

#include "Commands/editing/cmdeditor.h"

void CmdEditor::onToolDeleteClusters() {
    LOG(WARNING) << "Model editor: the cluster deletion is not built yet";
}

void CmdEditor::onToolDeleteFaces() {
    LOG(WARNING) << "Model editor: the face deletion brush is not built yet";
}

void CmdEditor::onToolFillHoles() {
    LOG(WARNING) << "Model editor: the hole filling is not built yet";
}

void CmdEditor::onToolLocalSmooth() {
    LOG(WARNING) << "Model editor: the smoothing brush is not built yet";
}
