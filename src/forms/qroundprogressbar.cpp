/*
 * Paints a percentage as a ring, a disc sector or an arc, with the number in the middle. The
 * setters bring their input into range, store it and call update(), so painting happens later, in
 * paintEvent, from the stored members alone. paintEvent works out one circle and one sweep angle
 * for all styles, draws the style's shapes, and sizes the text from the inner radius that the
 * style leaves.
 */
#include "forms/qroundprogressbar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

QRoundProgressBar::QRoundProgressBar(QWidget* parent) : QWidget(parent) {}

void QRoundProgressBar::setValue(double value) {
    // NaN compares false with everything, so it would pass through the clamp and the equality test
    // and reach the angle arithmetic.
    if (std::isnan(value)) return;
    value = std::clamp(value, 0.0, 100.0);
    // Compared after clamping, so an animation running past 100 causes no further repaints.
    if (value == m_value) return;
    m_value = value;
    update();
}

void QRoundProgressBar::setDecimals(int decimals) {
    m_decimals = std::max(decimals, 0);
    update();
}

void QRoundProgressBar::setBarStyle(QRoundProgressBar::BarStyle style) {
    m_barStyle = style;
    update();
}

void QRoundProgressBar::setOutlinePenWidth(double width) {
    m_outlinePenWidth = std::max(width, 0.0);
    update();
}

void QRoundProgressBar::setDataPenWidth(double width) {
    m_dataPenWidth = std::max(width, 0.0);
    update();
}

void QRoundProgressBar::paintEvent(QPaintEvent*) {
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QPalette& pal = palette();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), pal.brush(group, QPalette::Window));

    // Everything is drawn in the largest centred square, inset so that the widest pen stays inside.
    const double side = std::min(width(), height());
    // A stroke lies half on each side of its path, hence the division by two. The data pen counts
    // in the Line style alone, the one that draws with it.
    const double inset = std::max(m_outlinePenWidth, m_barStyle == Line ? m_dataPenWidth : 0.0) / 2.0;
    const QRectF circle = QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side)
                              .adjusted(inset, inset, -inset, -inset);
    // With no room for a circle, just the background is painted, without the number.
    if (circle.width() <= 0.0) return;

    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
    const int start = 90 * 16;
    // Negative means clockwise: a value of 25 gives -1440, a quarter turn from the top, and 100
    // gives -5760, the full circle.
    const int span = -static_cast<int>(std::lround(m_value / 100.0 * 360.0 * 16.0));
    const double radius = circle.width() / 2.0;
    double innerRadius = radius * 0.65;

    if (m_barStyle == Line) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(pal.color(group, QPalette::Base), m_outlinePenWidth));
        painter.drawEllipse(circle);
        if (span != 0) {
            painter.setPen(
                QPen(pal.color(group, QPalette::Highlight), m_dataPenWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawArc(circle, start, span);
        }
        // The free middle ends at the inner edge of the wider stroke, so this replaces the 0.65
        // share that the other styles use.
        innerRadius = radius - std::max(m_outlinePenWidth, m_dataPenWidth) / 2.0;
    } else {
        QPainterPath base;
        base.addEllipse(circle);
        QPainterPath reached;
        reached.moveTo(circle.center());
        // QPainterPath takes whole degrees, unlike drawArc. arcTo also draws the line from the
        // centre to the arc's start, and closing the path makes the sector.
        reached.arcTo(circle, start / 16.0, span / 16.0);
        reached.closeSubpath();
        if (m_barStyle == Donut) {
            QPainterPath hole;
            hole.addEllipse(circle.center(), innerRadius, innerRadius);
            base = base.subtracted(hole);
            reached = reached.subtracted(hole);
        }
        painter.setPen(m_outlinePenWidth > 0.0 ? QPen(pal.color(group, QPalette::Base), m_outlinePenWidth)
                                               : QPen(Qt::NoPen));
        painter.setBrush(pal.brush(group, QPalette::Base));
        painter.drawPath(base);
        if (span != 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(pal.brush(group, QPalette::Highlight));
            painter.drawPath(reached);
        }
    }

    // The number fits in the free middle: four fifths of its width at most.
    const QString text = QString::number(m_value, 'f', m_decimals) + QLatin1Char('%');
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(innerRadius * 0.6)));
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    // In a Donut of radius 100 the inner radius is 65, the font 39 pixels and the room 104; text
    // 130 wide is scaled to 39 * 104 / 130, cut to 31 pixels.
    const double room = innerRadius * 2.0 * 0.8;
    if (advance > room && advance > 0.0)
        font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * room / advance)));
    painter.setFont(font);
    painter.setPen(pal.color(group, QPalette::Text));
    painter.drawText(circle, Qt::AlignCenter, text);
}
