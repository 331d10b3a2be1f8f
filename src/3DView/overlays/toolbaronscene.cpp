/*
 * Positions the widgets it is given and remembers them in order to delete them with itself;
 * addItem neither adds them to a scene nor makes them its children.
 */
#include "3DView/overlays/toolbaronscene.h"

#include <easylogging++.h>
#include <QGraphicsScene>

ToolBarOnScene::ToolBarOnScene(QGraphicsScene* scene) : QGraphicsRectItem(nullptr), m_scene(scene) {
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setZValue(65);
}

ToolBarOnScene::~ToolBarOnScene() {
    if (m_scene && scene() == m_scene) m_scene->removeItem(this);
    // A guarded pointer reads null once its widget was deleted elsewhere, and deleting null does
    // nothing.
    for (const QPointer<QGraphicsWidget>& widget : m_widgets)
        delete widget.data();
}

void ToolBarOnScene::addItem(QGraphicsWidget* widget, QPointF position) {
    if (!widget) {
        LOG(INFO) << "ToolBarOnScene::addItem: no widget given";
        return;
    }
    widget->setPos(position);
    m_widgets.append(widget);
}
