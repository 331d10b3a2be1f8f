// The scene's carrier of overlay widgets (the message box of the view sits on it). It keeps its pixel size
// whatever the zoom, stacks above the scene's elements, and owns the widgets placed on it.
//
//   ToolBarOnScene(scene)      the scene the bar is meant for; the caller adds the bar to it
//   addItem(widget, position)  moves the widget to position (in the bar's coordinates when it is the bar's
//                              child) and takes ownership; a null widget is refused with a log line
//   ~ToolBarOnScene            leaves the scene, then deletes the widgets that still exist
#pragma once

#include <QGraphicsRectItem>
#include <QGraphicsWidget>
#include <QList>
#include <QPointF>
#include <QPointer>

class QGraphicsScene;

class ToolBarOnScene : public QGraphicsRectItem {
public:
    explicit ToolBarOnScene(QGraphicsScene* scene);
    ~ToolBarOnScene() override;

    void addItem(QGraphicsWidget* widget, QPointF position);

private:
    QPointer<QGraphicsScene> m_scene;
    // Guarded: a widget that is not the bar's child may have been deleted by its scene already.
    QList<QPointer<QGraphicsWidget>> m_widgets;
};
