// The notice box of the 3-D view: a translucent grey rounded box with white text that floats over the
// scene, keeps its pixel size whatever the zoom, fades in, stays and fades out on its own, or stays until
// the user clicks it. The box is centred horizontally on the item's position and extends downwards.
//
//   showMessage(text, persistent_at_clic, long_fade, persistent_at_hide)
//       runs a fade of 4 s (8 s with long_fade) that brings the box in at once; without persistent_at_clic
//       the box fades out over the fade's last fifth and hides itself, with it the box stays; a click on a
//       staying box hides it unless persistent_at_hide. A click while the fade runs always hides it.
//   updateMessage(text)   ends any fade and shows the text at once, fully opaque, staying (a click does
//                         what it did before); an empty text hides the box
//   hideMessage()         hides it at once
//   fade / setFade        the animated property (0..255) that drives the opacity
//   pressed()             emitted on every press on the box
#pragma once

#include <QGraphicsWidget>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>

class MessageOnScene : public QGraphicsWidget {
    Q_OBJECT
    Q_PROPERTY(int fade READ fade WRITE setFade NOTIFY valueChanged)

public:
    explicit MessageOnScene(QGraphicsItem* parent = nullptr);
    ~MessageOnScene() override;

    void showMessage(const QString& text, bool persistent_at_clic, bool long_fade, bool persistent_at_hide);
    void updateMessage(const QString& text);
    void hideMessage();
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void startFade(bool longFade);

    int fade() const { return m_fade; }
    void setFade(int value);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // Declared for the property; fade changes are frequent and nobody listens, so it is never emitted.
    void valueChanged(int value);
    void pressed();

public slots:
    void animationFinished();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void discardAnimation();

    QPointer<QPropertyAnimation> m_animation;  // the running fade, or null
    QString m_text;
    int m_fade = 0;
    int m_opacity = 0;  // 0..255, derived from the fade
    bool m_persistent = false;
    bool m_closeOnClick = false;
    int m_fontSize = 20;
    int m_textWidth = 10;
    int m_textHeight = 10;
    int m_lineHeight = 10;
};
