// Stand-in for MeasureLegend until the custom widgets land: an empty item of the given size.
#pragma once

#include <QGraphicsItem>
#include <QRectF>

class MeasureLegend : public QGraphicsItem {
public:
    MeasureLegend(float minimum, float maximum, int steps, int width, int height)
        : minimum(minimum), maximum(maximum), steps(steps), width(width), height(height) {
        setZValue(-1);
    }

    void setSize(int w, int h) {
        prepareGeometryChange();
        width = w;
        height = h;
        update();
    }
    QRectF boundingRect() const override { return QRectF(0, 0, width, height); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    float minimum;
    float maximum;
    int steps;
    int width;
    int height;
};
