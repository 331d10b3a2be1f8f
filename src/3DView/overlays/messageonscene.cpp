#include "3DView/overlays/messageonscene.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const char* const kFontFamily = "Poppins";
constexpr int kHorizontalPadding = 40;
constexpr int kVerticalPadding = 20;
constexpr int kFadeInEnd = 5;       // fully opaque from here ...
constexpr int kFadeOutStart = 200;  // ... up to here, where a staying message's fade ends
constexpr int kFadeEnd = 255;
constexpr int kShortFadeMs = 4000;
constexpr int kLongFadeMs = 8000;

int opacityForFade(int value) {
    int opacity = 255;
    if (value > kFadeOutStart)
        opacity = (kFadeEnd - value) * 255 / (kFadeEnd - kFadeOutStart);
    else if (value < kFadeInEnd)
        opacity = value * 51;
    // The property can be written from outside: keep the alpha in range rather than have QColor warn.
    return std::clamp(opacity, 0, 255);
}

}  // namespace

MessageOnScene::MessageOnScene(QGraphicsItem* parent) : QGraphicsWidget(parent) {
    setAcceptHoverEvents(true);
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    hide();
}

// The fade goes with the item rather than on its next tick.
MessageOnScene::~MessageOnScene() {
    discardAnimation();
}

void MessageOnScene::showMessage(const QString& text, bool persistent_at_clic, bool long_fade,
                                 bool persistent_at_hide) {
    m_persistent = persistent_at_clic;
    m_closeOnClick = !persistent_at_hide;
    m_fade = 0;
    show();
    setText(text);
    startFade(long_fade);
}

void MessageOnScene::updateMessage(const QString& text) {
    if (text.isEmpty()) {
        m_opacity = 0;
        hide();
        return;
    }
    // A fade still running would go on writing the opacity and could leave the new text invisible.
    discardAnimation();
    setText(text);
    m_persistent = true;
    m_fade = 0;
    m_opacity = 255;
    show();
}

void MessageOnScene::hideMessage() {
    m_persistent = false;
    hide();
    m_fade = 0;
    // Stopped, not forgotten: left running it would go on writing the opacity of a later updateMessage text.
    discardAnimation();
}

void MessageOnScene::setText(const QString& text) {
    m_text = text;
    const QFontMetrics metrics(QFont(kFontFamily, m_fontSize));
    prepareGeometryChange();
    m_textWidth = 0;
    m_textHeight = 0;
    m_lineHeight = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRect lineRect = metrics.boundingRect(line);
        m_lineHeight = lineRect.height();
        m_textHeight += lineRect.height();
        m_textWidth = std::max(m_textWidth, lineRect.width());
    }
    update();
}

void MessageOnScene::startFade(bool longFade) {
    // One fade at a time (Qt would stop an earlier animation of the property anyway; this keeps it explicit).
    discardAnimation();
    auto* animation = new QPropertyAnimation(this, "fade");
    m_animation = animation;
    animation->setDuration(longFade ? kLongFadeMs : kShortFadeMs);
    animation->setStartValue(m_fade);
    animation->setEndValue(m_persistent ? kFadeOutStart : kFadeEnd);
    animation->setEasingCurve(QEasingCurve::Linear);
    connect(animation, &QAbstractAnimation::finished, this, &MessageOnScene::animationFinished);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MessageOnScene::setFade(int value) {
    m_fade = value;
    m_opacity = opacityForFade(value);
    update();
}

void MessageOnScene::animationFinished() {
    if (!m_persistent) hide();
    m_fade = 0;
    m_animation = nullptr;
}

QRectF MessageOnScene::boundingRect() const {
    const qreal width = m_textWidth + kHorizontalPadding;
    return QRectF(-width / 2.0, -(m_lineHeight + kVerticalPadding) / 2.0, width,
                  m_textHeight + kVerticalPadding);
}

QPainterPath MessageOnScene::shape() const {
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void MessageOnScene::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QColor background(Qt::gray);
    background.setAlpha(m_opacity / 2);
    painter->setPen(background);
    painter->setBrush(background);
    const QRectF box = boundingRect();
    painter->drawRoundedRect(box, 5, 5, Qt::AbsoluteSize);

    QColor textColor(Qt::white);
    textColor.setAlpha(m_opacity);
    painter->setPen(textColor);
    painter->setFont(QFont(kFontFamily, m_fontSize));
    painter->drawText(box, Qt::AlignCenter, m_text);
}

void MessageOnScene::mousePressEvent(QGraphicsSceneMouseEvent*) {
    // The base class is not called: the box keeps the press, so a click on it never reaches the view.
    if (m_animation && m_animation->state() == QAbstractAnimation::Running) {
        m_persistent = false;
        discardAnimation();
        hide();
        m_fade = 0;
    }
    if (m_persistent && m_closeOnClick) {
        m_persistent = false;
        hide();
        m_fade = 0;
        m_animation = nullptr;
    }
    emit pressed();
}

void MessageOnScene::discardAnimation() {
    // Deleting a running animation stops it without emitting finished(), so animationFinished does not run.
    delete m_animation.data();
    m_animation = nullptr;
}
