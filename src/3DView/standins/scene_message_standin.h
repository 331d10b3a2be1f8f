// Stand-in for CustomOpenGLScene::showMessage until the scene's messages land: shows the text on the
// scene's message item.
#pragma once

#include <QGraphicsItem>
#include <QString>

#include "3DView/customopenglscene.h"
#include "3DView/messageonscene.h"

inline void showSceneMessage(CustomOpenGLScene* scene, const QString& text, bool persistentAtClick,
                             bool longFade, bool persistentAtHide) {
    if (!scene) return;
    for (QGraphicsItem* item : scene->items()) {
        auto* message = qobject_cast<MessageOnScene*>(item->toGraphicsObject());
        if (!message) continue;
        message->showMessage(text, persistentAtClick, longFade, persistentAtHide);
        return;
    }
}
