#include "Commands/editing/cmdlocalchanges.h"

#include <easylogging++.h>

CmdLocalChanges::CmdLocalChanges(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                                 MainWindow* mainWindow, int editMode)
    : Command(action, button, checkable, codeA, codeB, mainWindow), editMode(editMode) {}

CmdLocalChanges::~CmdLocalChanges() = default;

void CmdLocalChanges::startEditing(float, bool) {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::initEditBuffers() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::setupPage() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::updateViewMode() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::clearEditBuffers() {}
bool CmdLocalChanges::exportInternalModel(QString, QString, QString) {
    LOG(WARNING) << "Local changes: not built yet";
    return false;
}
void CmdLocalChanges::runCommand() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onApply() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onCancel() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onUndo() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onRedo() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onUndoEnabled(bool) {}
void CmdLocalChanges::onRedoEnabled(bool) {}
void CmdLocalChanges::onEditTube(bool) {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onChangeArch(bool) {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onExportModels() {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onShowArchesModels(bool) {
    LOG(WARNING) << "Local changes: not built yet";
}
void CmdLocalChanges::onChangeViewMode(bool) {
    LOG(WARNING) << "Local changes: not built yet";
}
