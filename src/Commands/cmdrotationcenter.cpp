/*
 * Checks for objects to pick on, locks the command pages and hands over to the scene.
 */
#include "Commands/cmdrotationcenter.h"

#include <QStackedWidget>

#include "3DView/customopenglscene.h"
#include "forms/mainwindowform.h"

void CmdRotationCenter::runCommand() {
    if (!scene || !ui) return;
    if (!scene->hasObjects3D(false)) {
        scene->showMessageIf(tr("No objects found"), true);
        return;
    }
    QStackedWidget* pages = ui->stackedWidgetCommandUI;
    pages->setEnabled(false);
    // Connected before the pick starts, so that even an immediate finish unlocks the pages.
    connect(
        scene, &CustomOpenGLScene::overcommandFinished, pages, [pages] { pages->setEnabled(true); },
        Qt::SingleShotConnection);
    scene->startRotationCenterPick();
}
