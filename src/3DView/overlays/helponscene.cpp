/*
 * Both setters go through setWarning, which replaces the label's picture and tool tip on every
 * call, so repeating a call changes nothing.
 */
#include "3DView/overlays/helponscene.h"

#include <QGuiApplication>
#include <QPixmap>

#include "3DView/overlays/overlaysupport.h"
#include "ui_helponscene.h"

HelpOnScene::HelpOnScene(QGraphicsScene*) : QWidget(nullptr), ui(std::make_unique<Ui::HelpOnScene>()) {
    initOverlayResources();
    setAttribute(Qt::WA_TranslucentBackground);
    ui->setupUi(this);
}

HelpOnScene::~HelpOnScene() = default;

void HelpOnScene::setSecurityChecksWarning(bool on) {
    setWarning(ui->lbMessage, on, QStringLiteral(":/icons/Resources/Icons/problem_pressed.png"),
               tr("Security checks disabled!"));
}

void HelpOnScene::setUndercutsWarning(bool on) {
    setWarning(ui->lbMessage1, on, QStringLiteral(":/icons/Resources/Icons/undercut.png"),
               tr("Undercuts correction disabled!"));
}

void HelpOnScene::setWarning(QLabel* label, bool on, const QString& iconPath, const QString& toolTip) {
    label->setToolTip(QString());
    // Stays null when the warning is off, and a null pixmap empties the label. An icon that fails
    // to load also leaves it null, yet the tool tip is still set.
    QPixmap icon;
    if (on) {
        icon.load(iconPath);
        icon.setDevicePixelRatio(qApp->devicePixelRatio());
        label->setToolTip(toolTip);
    }
    label->setPixmap(icon);
}
