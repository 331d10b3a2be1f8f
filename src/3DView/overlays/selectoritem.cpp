/*
 * Keeps the fixed corner as the sole entry of m_points and derives the rectangle from it and the
 * latest moving position. The expected order is reset, addPoint for the corner, then movePoint as
 * often as needed; boundingRect and paint both read the bounds these calls leave.
 * prepareGeometryChange comes before each change of the bounds, so that the scene's index stays
 * right.
 */
#include "3DView/overlays/selectoritem.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

SelectorItem::SelectorItem() : QGraphicsItem(nullptr) {
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setZValue(65);
    reset();
}

SelectorItem::~SelectorItem() = default;

void SelectorItem::reset() {
    prepareGeometryChange();
    m_points.clear();
    m_minX = m_minY = m_maxX = m_maxY = 0;
    update();
}

void SelectorItem::addPoint(QPointF p) {
    prepareGeometryChange();
    m_current = p;
    if (!m_points.isEmpty()) return;
    m_points.append(p);
    boundsFromPoints();
    update();
}

void SelectorItem::movePoint(QPointF p) {
    prepareGeometryChange();
    // Starts again from the fixed corner, or the rectangle could grow but never shrink: from (10,
    // 10), a move to (50, 40) and then to (5, 20) ends as x 5 to 10, y 10 to 20.
    boundsFromPoints();
    m_current = p;
    m_minX = std::min(m_minX, p.x());
    m_minY = std::min(m_minY, p.y());
    m_maxX = std::max(m_maxX, p.x());
    m_maxY = std::max(m_maxY, p.y());
    update();
}

void SelectorItem::setAdding(bool on) {
    m_adding = on;
    update();
}

void SelectorItem::boundsFromPoints() {
    // Without a fixed corner the bounds stay as they are; paint draws nothing then.
    if (m_points.isEmpty()) return;
    m_minX = m_maxX = m_points.first().x();
    m_minY = m_maxY = m_points.first().y();
    for (const QPointF& point : m_points) {
        m_minX = std::min(m_minX, point.x());
        m_minY = std::min(m_minY, point.y());
        m_maxX = std::max(m_maxX, point.x());
        m_maxY = std::max(m_maxY, point.y());
    }
}

QRectF SelectorItem::boundingRect() const {
    return QRectF(QPointF(m_minX, m_minY), QPointF(m_maxX, m_maxY));
}

QPainterPath SelectorItem::shape() const {
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void SelectorItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (m_points.isEmpty()) return;
    const QColor hue = m_adding ? QColor(0, 0, 255) : QColor(0, 255, 0);
    QColor fill = hue;
    fill.setAlpha(80);
    // Whole pixels: the corners are truncated, not rounded.
    const QRect rect(static_cast<int>(m_minX), static_cast<int>(m_minY), static_cast<int>(m_maxX - m_minX),
                     static_cast<int>(m_maxY - m_minY));
    painter->setPen(QPen(hue, 2, Qt::DashDotLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->fillRect(rect, fill);
}
