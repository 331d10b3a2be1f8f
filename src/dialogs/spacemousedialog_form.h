// The 3-D mouse dialog's form, built in code. The per-axis widgets are kept in TX, TY, TZ, RX, RY, RZ
// order, the button rows in device-button order.
#pragma once

#include <array>

#include "settings/spacemousesettings.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;

class Ui_SpaceMouseDialog {
public:
    static constexpr int Axes = SpaceMouseSettings::AxisCount;
    static constexpr int Buttons = SpaceMouseSettings::ButtonCount;

    QLabel* lbTitle;
    QLabel* lbDeviceName;
    QLabel* lbManufacturerName;
    QTabWidget* tabWidget;
    QCheckBox* cbPanAndZoom;
    QCheckBox* cbRotation;
    QCheckBox* cbDominant;
    QRadioButton* rbZoomForwardBackward;
    QRadioButton* rbZoomUpDown;
    QCheckBox* cbLed;
    std::array<QCheckBox*, Axes> active;
    std::array<QCheckBox*, Axes> swap;
    std::array<QSlider*, Axes> speed;
    QSlider* hsMinTh;
    std::array<QLabel*, Buttons> buttonLabels;
    std::array<QComboBox*, Buttons> buttons;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
