// The rubber-band rectangle of area selection, drawn in viewport pixels over the 3-D view: a dash-dot
// outline with a translucent fill, blue while adding to the selection, green otherwise. The scene's mouse
// handling drives it.
//
//   reset()         empties it (nothing is drawn)
//   addPoint(p)     the first point after a reset is the fixed corner; later ones only set the moving
//                   corner, which shows on the next movePoint
//   movePoint(p)    the moving corner follows p
//   hasPoints()     true while a rectangle is drawn or shown
//   setAdding(on)   blue when on, green when off
#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPointF>

class SelectorItem : public QGraphicsItem {
public:
    SelectorItem();
    ~SelectorItem() override;

    void reset();
    void addPoint(QPointF p);
    void movePoint(QPointF p);
    bool hasPoints() const { return !m_points.isEmpty(); }
    void setAdding(bool on);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void boundsFromPoints();

    QList<QPointF> m_points;
    QPointF m_current;
    double m_minX = 0;
    double m_minY = 0;
    double m_maxX = 0;
    double m_maxY = 0;
    bool m_adding = true;
};
