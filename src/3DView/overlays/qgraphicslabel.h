// The 2-D label item of a scene marker: a text item that, with its background flag set, sits on a rounded
// box of its background colour. The scene creates one per marker and the draw loop keeps it beside its
// marker.
#pragma once

#include <QColor>
#include <QGraphicsTextItem>

class QGraphicsLabel : public QGraphicsTextItem {
public:
    using QGraphicsTextItem::QGraphicsTextItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QColor backgroundColor;
    bool background = false;
};
