/*
 * Builds the whole box in the constructor, where the mode decides the icon and which buttons
 * exist, and afterwards only reacts to input. A click reaches one of three slots, which hides the
 * box and then sends its number through answer. The box is hidden, not deleted, so it can be shown
 * again with the same connections in place.
 */
#include "3DView/overlays/customopenglmessagebox.h"

#include <QGuiApplication>
#include <QPixmap>

#include "ui_customopenglmessagebox.h"

namespace {

const char* const kErrorIcon = ":ios-icons/Resources/ios-icons/error-512.png";
const char* const kHelpIcon = ":ios-icons/Resources/ios-icons/help_white-512.png";

// Truncates: 50 at a scale of 1.25 is 62.5 and gives 62.
int scaled(int size, double scale) {
    return static_cast<int>(size * scale);
}

}  // namespace

customOpenGLMessageBox::customOpenGLMessageBox(const QString& title, const QString& text, int mode,
                                               MessageOnScene* messageItem, QWidget* parent, double scale)
    : QWidget(parent), ui(std::make_unique<Ui::customOpenGLMessageBox>()), messageItem(messageItem) {
    // Has to run before the icon is loaded, since a path starting with a colon is found only once
    // its resources are registered.
    initOverlayResources();
    // Only the styled frame is painted; the scene shows through the rest.
    setAttribute(Qt::WA_TranslucentBackground);
    ui->setupUi(this);

    QPixmap icon(QString::fromLatin1(mode == 2 ? kHelpIcon : kErrorIcon));
    icon.setDevicePixelRatio(qApp->devicePixelRatio());
    ui->lbIcon->setAlignment(Qt::AlignHCenter);
    ui->lbIcon->setMinimumSize(scaled(100, scale), scaled(100, scale));
    ui->lbIcon->setMaximumSize(scaled(150, scale), scaled(150, scale));
    // The pixmap is stretched to the label, so the label's limits above set its size, not the
    // image's resolution.
    ui->lbIcon->setScaledContents(true);
    ui->lbIcon->setPixmap(icon);

    ui->lbTitle->setText(title);
    ui->lbTitle->setStyleSheet(QStringLiteral("color : white;font: 20pt \"Poppins\";"));
    ui->lbText->setText(text);
    ui->lbText->setStyleSheet(QStringLiteral("color : white;font: 14pt \"Poppins\";"));

    // Equal stretches at both ends keep the buttons centred; they stand in the order in which they
    // are added.
    ui->hb->addStretch(1);
    pbOk = addButton("pbOk", scale);
    if (mode == 2) {
        ui->hb->addSpacing(scaled(30, scale));
        pbApply = addButton("pbApply", scale);
    }
    if (mode == 0 || mode == 2) {
        ui->hb->addSpacing(scaled(30, scale));
        pbCancel = addButton("pbCancel", scale);
    }
    ui->hb->addStretch(1);

    connect(pbOk, &QPushButton::clicked, this, &customOpenGLMessageBox::onaccept);
    if (pbApply) connect(pbApply, &QPushButton::clicked, this, &customOpenGLMessageBox::onapply);
    if (pbCancel) connect(pbCancel, &QPushButton::clicked, this, &customOpenGLMessageBox::onreject);
}

customOpenGLMessageBox::~customOpenGLMessageBox() = default;

QPushButton* customOpenGLMessageBox::addButton(const char* name, double scale) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(scaled(200, scale), scaled(50, scale));
    button->setMaximumSize(scaled(300, scale), scaled(50, scale));
    ui->hb->addWidget(button);
    return button;
}

void customOpenGLMessageBox::onaccept() {
    // Hidden before the signal goes out, so a directly connected slot finds the box closed and may
    // show it again.
    hide();
    emit answer(0);
}

void customOpenGLMessageBox::onapply() {
    hide();
    emit answer(1);
}

void customOpenGLMessageBox::onreject() {
    hide();
    emit answer(-1);
}

// Taken and dropped: the view underneath must not pick, turn or zoom through the box.
void customOpenGLMessageBox::mousePressEvent(QMouseEvent*) {}
void customOpenGLMessageBox::mouseDoubleClickEvent(QMouseEvent*) {}
void customOpenGLMessageBox::mouseMoveEvent(QMouseEvent*) {}
void customOpenGLMessageBox::wheelEvent(QWheelEvent*) {}
