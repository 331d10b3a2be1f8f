/*
 * Builds the strip from its form, dresses it with the style sheet and from then on only sets the
 * label and hands out the buttons; clicks are left to whoever connects them.
 */
#include "3DView/overlays/overlaylogframe.h"

#include <QFile>

#include "3DView/overlays/overlaysupport.h"
#include "ui_overlaylogframe.h"

OverlayLogFrame::OverlayLogFrame(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::OverlayLogFrame>()) {
    // Comes before the style sheet is opened, because its path lies in these resources.
    initOverlayResources();
    setAttribute(Qt::WA_TranslucentBackground);
    ui->setupUi(this);

    QFile styleSheet(QStringLiteral(":/styles/Resources/styles/tavro_OverlayLog.qss"));
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
        setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    ui->tbRotationCenter->hide();
    ui->lbMessage->setText(QString());
}

OverlayLogFrame::~OverlayLogFrame() = default;

void OverlayLogFrame::setMessage(const QString& text) {
    ui->lbMessage->setText(text);
}

// The button still belongs to the strip: callers may connect to it but must not delete it, and the
// pointer is valid only while the strip lives. The same holds for the getters below.
QToolButton* OverlayLogFrame::getFitViewButton() const {
    return ui->tbFitView;
}
QToolButton* OverlayLogFrame::getRotationCenterButton() const {
    return ui->tbRotationCenter;
}
QToolButton* OverlayLogFrame::getFrontButton() const {
    return ui->tbFront;
}
QToolButton* OverlayLogFrame::getBackButton() const {
    return ui->tbBack;
}
QToolButton* OverlayLogFrame::getLeftButton() const {
    return ui->tbLeft;
}
QToolButton* OverlayLogFrame::getRightButton() const {
    return ui->tbRight;
}
QToolButton* OverlayLogFrame::getTopButton() const {
    return ui->tbTop;
}
QToolButton* OverlayLogFrame::getBottomButton() const {
    return ui->tbBottom;
}
