/*
 * Draws the rounded box first, if asked for, and the text over it, so the box never covers the
 * text.
 */
#include "3DView/overlays/qgraphicslabel.h"

#include <QBrush>
#include <QPainter>

void QGraphicsLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (background) {
        painter->setBrush(QBrush(backgroundColor));
        painter->drawRoundedRect(boundingRect(), 5, 5, Qt::AbsoluteSize);
    }
    QGraphicsTextItem::paint(painter, option, widget);
}
