/*
 * Builds two gradients once and reuses them on every paint, where the step count picks one: flat
 * bands for exactly three steps, the ramp otherwise. paint works out all positions afresh from the
 * public fields, so setSize only has to store the new size and ask for a repaint. Code that writes
 * the values, steps or percentages directly gets no repaint from that and has to call update
 * itself.
 */
#include "3DView/overlays/measurelegend.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "MeshKernel/Color.h"

namespace {

// 144 dpi gives 1.5; 96 or less, or no screen, gives 1.
float primaryDpiScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 96.0 ? float(dpi / 96.0) : 1.0f;
}

QColor byteColor(const meshkernel::Color& c) {
    return QColor(int(c[0] * 255.0f), int(c[1] * 255.0f), int(c[2] * 255.0f));
}

}  // namespace

MeasureLegend::MeasureLegend(float minValue, float maxValue, int steps, int width, int height)
    : minValue(minValue),
      maxValue(maxValue),
      width(width),
      height(height),
      steps(steps),
      rampGradient(new QLinearGradient),
      bandGradient(new QLinearGradient),
      dpiScale(primaryDpiScale()) {
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setCacheMode(QGraphicsItem::NoCache);
    setZValue(-1);

    // Nine colours from red to blue; the top tenth stays uniform red.
    for (int i = 0; i <= 8; ++i) {
        const float t = float(i) / 8.0f;
        // Saturation and brightness fall together from 1.0 at the red end to 0.7 at the blue end;
        // the middle colour, i = 4, gets 0.85.
        const float s = 0.7f + 0.3f * (1.0f - t);
        const QColor colour = byteColor(meshkernel::Color::hsv(4.0f * t, s, s));
        if (i == 0) rampGradient->setColorAt(0.0, colour);
        // These stops lie at 0.1 to 0.9. Past the last one the gradient keeps its final colour, so
        // the bottom tenth is uniform as well.
        rampGradient->setColorAt(0.1 * (i + 1), colour);
    }
    const float third = 1.0f / 3.0f;
    const float twoThirds = 2.0f / 3.0f;
    bandGradient->setColorAt(0.0, QColor(0, 0, 255));
    // Two stops 0.0002 apart make a hard edge: on a bar 300 pixels high the blend covers 0.06
    // pixel.
    bandGradient->setColorAt(third - 0.0001f, QColor(0, 0, 255));
    bandGradient->setColorAt(third + 0.0001f, QColor(0, 255, 0));
    bandGradient->setColorAt(twoThirds - 0.0001f, QColor(0, 255, 0));
    bandGradient->setColorAt(twoThirds + 0.0001f, QColor(255, 0, 0));
    bandGradient->setColorAt(1.0, QColor(255, 0, 0));
}

MeasureLegend::~MeasureLegend() {
    delete rampGradient;
    delete bandGradient;
}

QRectF MeasureLegend::boundingRect() const {
    return QRectF(-width, -(height / 2), 2 * width, height);
}

QPainterPath MeasureLegend::shape() const {
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void MeasureLegend::setSize(int newWidth, int newHeight) {
    // The bounding rectangle changes with the size: the scene must drop its old index entry first.
    prepareGeometryChange();
    width = newWidth;
    height = newHeight;
    update();
}

void MeasureLegend::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // A step count below one would divide by zero; it draws as a single step.
    const int stepCount = std::max(steps, 1);
    // With width 60 the bar is 40 wide, from x = -60 to -20; the text starts at -18 and its box is
    // 78 wide, ending at 60, the item's right edge.
    const int bar = 2 * width / 3;
    const QRect barRect(-width, -(height / 2), bar, height);

    QLinearGradient& fill = stepCount == 3 ? *bandGradient : *rampGradient;
    fill.setStart(barRect.topLeft());
    fill.setFinalStop(barRect.bottomLeft());

    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(barRect, 5.0 * dpiScale, 5.0 * dpiScale, Qt::AbsoluteSize);
    const QPen pen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawPath(path);

    QFont font = painter->font();
    const int pixels = int(12.0f * dpiScale);
    font.setPixelSize(pixels);
    painter->setFont(font);

    // Whole pixels: height 300 with 7 steps gives 42 each, and the 6 left over fall to the last
    // step.
    const int stepHeight = height / stepCount;
    const float valueStep = (maxValue - minValue) / float(stepCount);
    const auto textBox = [&](qreal y) { return QRectF(2.0 - bar / 2.0, y, 2 * bar - 2, pixels); };
    const int flags = Qt::AlignLeft | Qt::AlignTop;
    // Percentages are drawn only when there is one for every step.
    const bool withPercentages = !percentages.isEmpty() && percentages.size() >= stepCount;

    for (int i = 0; i < stepCount; ++i) {
        const int y = -(height / 2) + stepHeight * i;
        if (i == 0) {
            painter->drawText(textBox(y), flags, QStringLiteral("+∞"));
        } else {
            // The top label is +∞, so the ends of the range are not written: 0 to 9 in three steps
            // shows +6.0 and +3.0.
            const float value = maxValue - float(i) * valueStep;
            const QString text = QString::number(value, 'f', 1);
            painter->drawText(textBox(y), flags, value > 0.0f ? "+" + text : text);
            painter->drawLine(QPoint(-width, y), QPoint(int(-bar / 2.0), y));
        }
        if (withPercentages)
            painter->drawText(textBox(y + stepHeight / 2), flags,
                              QString::number(percentages[i], 'f', 1) + "%");
    }
    painter->drawText(textBox(height / 2 - pixels), flags, QStringLiteral("-∞"));
}
