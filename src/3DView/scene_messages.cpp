// What the scene tells the user over the picture: the fading message item, the command tip in the
// operations-log frame, the background colours and the light handle.
#include <QGraphicsRectItem>

#include "3DView/customopenglscene.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/overlaylogframe.h"

// Hands texts to messageItem and logFrame, and stores the background colours that the next repaint
// is to use. Message and command tip are independent, so hiding one leaves the other on screen.
void CustomOpenGLScene::showMessage(const QString& message, bool persistent_at_clic, bool long_fade,
                                    bool persistent_at_hide) {
    messageItem->showMessage(message, persistent_at_clic, long_fade, persistent_at_hide);
}

void CustomOpenGLScene::updateMessage(const QString& message) {
    messageItem->updateMessage(message);
}

void CustomOpenGLScene::hideMessage() {
    messageItem->hideMessage();
}

// With show false nothing happens; a message already on screen stays.
void CustomOpenGLScene::showMessageIf(const QString& text, bool show) {
    if (show) showMessage(text, false, false, false);
}

QString CustomOpenGLScene::shownMessage() const {
    // A missing or hidden item counts as no message and gives an empty string.
    return messageItem && messageItem->isVisible() ? messageItem->text() : QString();
}

void CustomOpenGLScene::showCommandTip(const QString& message) {
    logFrame->setMessage(message);
}

// The tip is cleared by an empty text; the frame's visibility is not changed here.
void CustomOpenGLScene::hideCommandTip() {
    logFrame->setMessage(QString());
}

void CustomOpenGLScene::setBackgroundColorUpper(const QColor& color) {
    upperBackground = color;
    requestRepaint();
}

void CustomOpenGLScene::setBackgroundColorLower(const QColor& color) {
    lowerBackground = color;
    requestRepaint();
}

// Switches only the handle's visibility and leaves the light's settings alone.
void CustomOpenGLScene::editLight(bool enabled) {
    lightHandle->setVisible(enabled);
    requestRepaint();
}
