#include "dialogs/spacemousedialog_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/settingsdialogs.h"

namespace {

constexpr const char* kAxisNames[] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};

template <class T>
T* named(QWidget* parent, const QString& name) {
    return namedWidget<T>(parent, name);
}

QString tr(const char* text) {
    return QCoreApplication::translate("SpaceMouseDialog", text);
}

QLabel* picture(QWidget* parent, const QString& name, const QString& path, int side) {
    QLabel* label = named<QLabel>(parent, name);
    label->setFixedSize(side, side);
    label->setPixmap(QPixmap(path));
    label->setScaledContents(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

const char* kTabSheet =
    "QTabWidget::pane { background: rgba(0,0,0,30); border-radius: 5px; border: none; }\n"
    "QTabWidget::tab-bar { alignment: center; }\n"
    "QTabBar::tab { color: white; background: rgba(0,0,0,30); min-width: 8ex; padding: 2px; "
    "border: 2px solid transparent; border-bottom: none; border-top-left-radius: 4px; "
    "border-top-right-radius: 4px; }\n"
    "QTabBar::tab:disabled { color: rgb(200, 200, 200); background: transparent; }\n"
    "QTabBar::tab:selected { color: rgb(19, 153, 199); background: white; }\n"
    "QTabBar::tab:hover { color: rgb(80, 80, 80); background: white; }\n"
    "QTabBar QToolButton { background: rgb(0,102,168); }\n"
    "QTabBar QToolButton::right-arrow { image: url(:/icons/Resources/Icons/next.png); }\n"
    "QTabBar QToolButton::right-arrow:disabled { image: url(:/icons/Resources/Icons/next_disabled.png); }\n"
    "QTabBar QToolButton::right-arrow:hover { image: url(:/icons/Resources/Icons/next_hover.png); }\n"
    "QTabBar QToolButton::right-arrow:pressed { image: url(:/icons/Resources/Icons/next_pressed.png); }\n"
    "QTabBar QToolButton::left-arrow { image: url(:/icons/Resources/Icons/prev.png); }\n"
    "QTabBar QToolButton::left-arrow:disabled { image: url(:/icons/Resources/Icons/prev_disabled.png); }\n"
    "QTabBar QToolButton::left-arrow:hover { image: url(:/icons/Resources/Icons/prev_hover.png); }\n"
    "QTabBar QToolButton::left-arrow:pressed { image: url(:/icons/Resources/Icons/prev_pressed.png); }\n";

}  // namespace

void Ui_SpaceMouseDialog::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("SpaceMouseDialog"));
    dialog->resize(575, 545);
    dialog->setMaximumSize(700, 700);
    dialog->setWindowTitle(QStringLiteral("3DTavro Designer"));
    dialog->setStyleSheet(QString());

    auto* layout = new QVBoxLayout(dialog);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setContentsMargins(12, 12, 12, 12);
    lbTitle = named<QLabel>(dialog, QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);

    auto* identity = new QGridLayout;
    identity->setObjectName(QStringLiteral("gridLayout_3"));
    identity->setColumnStretch(1, 1);
    identity->addWidget(named<QLabel>(dialog, QStringLiteral("label_2")), 0, 0);
    lbDeviceName = named<QLabel>(dialog, QStringLiteral("lbDeviceName"));
    lbDeviceName->setText(QStringLiteral("device name"));
    identity->addWidget(lbDeviceName, 0, 1);
    identity->addWidget(named<QLabel>(dialog, QStringLiteral("label_4")), 1, 0);
    lbManufacturerName = named<QLabel>(dialog, QStringLiteral("lbManufacturerName"));
    lbManufacturerName->setText(QStringLiteral("manufacturer name"));
    identity->addWidget(lbManufacturerName, 1, 1);
    identity->addWidget(picture(dialog, QStringLiteral("label"),
                                QStringLiteral(":/icons/Resources/Icons/SpaceMouse_pressed.png"), 50),
                        0, 2, 2, 1);
    layout->addLayout(identity);

    tabWidget = named<QTabWidget>(dialog, QStringLiteral("tabWidget"));
    tabWidget->setStyleSheet(QString::fromLatin1(kTabSheet));
    QWidget* axisTab = named<QWidget>(tabWidget, QStringLiteral("tab_1"));
    auto* axisLayout = new QHBoxLayout(axisTab);
    auto* left = new QVBoxLayout;
    QGroupBox* navigation = named<QGroupBox>(axisTab, QStringLiteral("gbNavigation"));
    auto* navigationLayout = new QVBoxLayout(navigation);
    navigationLayout->setSpacing(15);
    navigationLayout->setContentsMargins(6, 12, 6, 12);
    cbPanAndZoom = named<QCheckBox>(navigation, QStringLiteral("cbPanAndZoom"));
    cbRotation = named<QCheckBox>(navigation, QStringLiteral("cbRotation"));
    cbDominant = named<QCheckBox>(navigation, QStringLiteral("cbDominant"));
    for (QCheckBox* box : {cbPanAndZoom, cbRotation, cbDominant})
        navigationLayout->addWidget(box);
    left->addWidget(navigation);
    QGroupBox* zoom = named<QGroupBox>(axisTab, QStringLiteral("gbZoom"));
    auto* zoomLayout = new QVBoxLayout(zoom);
    zoomLayout->setSpacing(15);
    zoomLayout->setContentsMargins(6, 12, 6, 12);
    rbZoomForwardBackward = named<QRadioButton>(zoom, QStringLiteral("rbZoomForwardBackward"));
    rbZoomUpDown = named<QRadioButton>(zoom, QStringLiteral("rbZoomUpDown"));
    rbZoomUpDown->setChecked(true);
    zoomLayout->addWidget(rbZoomForwardBackward);
    zoomLayout->addWidget(rbZoomUpDown);
    left->addWidget(zoom);
    QGroupBox* device = named<QGroupBox>(axisTab, QStringLiteral("gb"));
    auto* deviceLayout = new QVBoxLayout(device);
    cbLed = named<QCheckBox>(device, QStringLiteral("cbLed"));
    cbLed->setChecked(true);
    deviceLayout->addWidget(cbLed);
    left->addWidget(device);
    left->addStretch(1);
    axisLayout->addLayout(left);

    QGroupBox* speedBox = named<QGroupBox>(axisTab, QStringLiteral("gbSpeed"));
    auto* speedLayout = new QVBoxLayout(speedBox);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("grSpeed"));
    const Qt::Alignment heading = Qt::AlignHCenter | Qt::AlignBottom;
    grid->addWidget(named<QLabel>(speedBox, QStringLiteral("lbActive")), 0, 1, 1, 3, heading);
    QLabel* zero = named<QLabel>(speedBox, QStringLiteral("label_3"));
    zero->setText(QStringLiteral("0"));
    grid->addWidget(zero, 0, 4, heading);
    grid->addWidget(named<QLabel>(speedBox, QStringLiteral("lbSwap")), 0, 5, 1, 3, heading);
    for (int axis = 0; axis < Axes; ++axis) {
        const QString name = QString::fromLatin1(kAxisNames[axis]);
        grid->addWidget(picture(speedBox, "lb" + name, ":/icons/Resources/Icons/" + name + ".png", 30),
                        axis + 1, 0);
        active[axis] = named<QCheckBox>(speedBox, "cb" + name + "Active");
        swap[axis] = named<QCheckBox>(speedBox, "cb" + name + "Swap");
        speed[axis] = named<QSlider>(speedBox, "hs" + name);
        speed[axis]->setOrientation(Qt::Horizontal);
        speed[axis]->setRange(-99, 99);
        speed[axis]->setSingleStep(1);
        speed[axis]->setFocusPolicy(Qt::NoFocus);
        speed[axis]->setTracking(true);
        speed[axis]->setTickPosition(QSlider::TicksAbove);
        grid->addWidget(active[axis], axis + 1, 2);
        grid->addWidget(speed[axis], axis + 1, 4);
        grid->addWidget(swap[axis], axis + 1, 6);
    }
    speed[0]->setMinimumWidth(200);
    auto* threshold = new QHBoxLayout;
    threshold->setObjectName(QStringLiteral("hlThreshold"));
    QLabel* thresholdLabel = named<QLabel>(speedBox, QStringLiteral("label_16"));
    thresholdLabel->setAlignment(Qt::AlignCenter);
    threshold->addWidget(thresholdLabel);
    hsMinTh = named<QSlider>(speedBox, QStringLiteral("hsMinTh"));
    hsMinTh->setOrientation(Qt::Horizontal);
    hsMinTh->setRange(0, 100);
    hsMinTh->setSingleStep(1);
    hsMinTh->setPageStep(10);
    hsMinTh->setFocusPolicy(Qt::NoFocus);
    hsMinTh->setTracking(true);
    hsMinTh->setTickPosition(QSlider::TicksAbove);
    hsMinTh->setTickInterval(20);
    threshold->addWidget(hsMinTh);
    grid->addLayout(threshold, 7, 0, 1, 7);
    grid->setRowStretch(7, 1);
    speedLayout->addLayout(grid);
    axisLayout->addWidget(speedBox);
    tabWidget->addTab(axisTab, QString());

    QWidget* buttonTab = named<QWidget>(tabWidget, QStringLiteral("tab_2"));
    auto* buttonLayout = new QVBoxLayout(buttonTab);
    QLabel* description = named<QLabel>(buttonTab, QStringLiteral("lbDescription"));
    description->setAlignment(Qt::AlignCenter);
    buttonLayout->addWidget(description);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* buttonGrid = new QGridLayout;
    buttonGrid->setObjectName(QStringLiteral("grButtons"));
    for (int k = 0; k < Buttons; ++k) {
        buttonLabels[k] = named<QLabel>(buttonTab, QStringLiteral("lbButton%1").arg(k + 1));
        buttons[k] = named<QComboBox>(buttonTab, QStringLiteral("cbButton%1").arg(k + 1));
        buttonGrid->addWidget(buttonLabels[k], k, 0);
        buttonGrid->addWidget(buttons[k], k, 1);
    }
    buttons[0]->setMinimumWidth(200);
    row->addLayout(buttonGrid);
    row->addStretch();
    buttonLayout->addLayout(row);
    buttonLayout->addStretch();
    QLabel* note = named<QLabel>(buttonTab, QStringLiteral("label_5"));
    note->setWordWrap(true);
    buttonLayout->addWidget(note);
    tabWidget->addTab(buttonTab, QString());
    tabWidget->setCurrentIndex(0);
    layout->addWidget(tabWidget);

    buttonBox = closingButtonBox(dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                             QDialogButtonBox::Reset | QDialogButtonBox::RestoreDefaults);
    layout->addWidget(buttonBox);

    QWidget::setTabOrder(tabWidget, cbPanAndZoom);
    QWidget* previous = cbPanAndZoom;
    auto next = [&previous](QWidget* widget) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    };
    for (QWidget* widget : {static_cast<QWidget*>(cbRotation), static_cast<QWidget*>(cbDominant),
                            static_cast<QWidget*>(rbZoomForwardBackward), static_cast<QWidget*>(rbZoomUpDown),
                            static_cast<QWidget*>(cbLed)})
        next(widget);
    for (int axis = 0; axis < Axes; ++axis) {
        next(active[axis]);
        next(swap[axis]);
    }
    for (QComboBox* box : buttons)
        next(box);

    retranslateUi(dialog);
}

void Ui_SpaceMouseDialog::retranslateUi(QDialog* dialog) {
    auto text = [dialog](const char* name, const char* value) {
        if (auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name))) label->setText(tr(value));
    };
    lbTitle->setText(tr("Space Mouse Preferences"));
    text("label_2", "Device Name:");
    text("label_4", "Manufacturer:");
    tabWidget->setTabText(0, tr("Axis"));
    tabWidget->setTabText(1, tr("Buttons"));
    dialog->findChild<QGroupBox*>(QStringLiteral("gbNavigation"))->setTitle(tr("Axes navigation"));
    dialog->findChild<QGroupBox*>(QStringLiteral("gbZoom"))->setTitle(tr("Zoom direction"));
    dialog->findChild<QGroupBox*>(QStringLiteral("gb"))->setTitle(tr("Device settings"));
    dialog->findChild<QGroupBox*>(QStringLiteral("gbSpeed"))->setTitle(tr("Speed"));
    cbPanAndZoom->setText(tr("Pan/Zoom"));
    cbRotation->setText(tr("Rotation"));
    cbDominant->setText(tr("Dominant"));
    rbZoomForwardBackward->setText(tr("Forward/Backward"));
    rbZoomUpDown->setText(tr("Up/Down"));
    cbLed->setText(tr("LEDs active"));
    text("lbActive", "Active");
    text("lbSwap", "Swap");
    text("label_16", "Minimum movement\nthreshold");
    text("lbDescription", "Assigns to the buttons on the device\na preferred available functionality.");
    text("label_5",
         "If you are using the 3DConnexion driver remember to disable the functionality associated "
         "with the buttons in the 3DConnexion control panel.");
    for (int k = 0; k < Buttons; ++k)
        buttonLabels[k]->setText(tr(QStringLiteral("Button %1").arg(k + 1).toLatin1().constData()));
}
