// A vertical colour scale drawn over the 3-D view: a rounded bar filled with a ramp (or three flat bands
// for three steps), white ticks between the steps, each step's boundary value beside the bar, "+∞" at the
// top and "-∞" at the bottom, and optionally a percentage per step. Coordinates are view pixels: the item
// ignores the view's transformations, and its origin lies on the vertical centre line.
#pragma once

#include <QGraphicsItem>
#include <QList>

class QLinearGradient;

class MeasureLegend : public QGraphicsItem {
public:
    MeasureLegend(float minValue, float maxValue, int steps, int width, int height);
    ~MeasureLegend() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Width is half the item's width; height is the whole height.
    void setSize(int width, int height);

    float minValue;
    float maxValue;
    int width;
    int height;
    int steps;
    // Empty, or one value per step.
    QList<float> percentages;
    QLinearGradient* rampGradient;
    QLinearGradient* bandGradient;
    float dpiScale;

    MeasureLegend(const MeasureLegend&) = delete;
    MeasureLegend& operator=(const MeasureLegend&) = delete;
};
