#include "dialogs/spacemousedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "3DView/devices/spacemousedevice.h"
#include "dialogs/settingsdialogs.h"
#include "dialogs/spacemousedialog_form.h"
#include "settings/preferences.h"

namespace {

// Only the fully checked state counts.
bool isChecked(int state) {
    return state == Qt::Checked;
}

template <class W, class V>
void setBlocked(W* widget, V&& set) {
    const QSignalBlocker block(widget);
    set(widget);
}

}  // namespace

SpaceMouseDialog::SpaceMouseDialog(SpaceMouseDevice* device, Preferences* preferences, QWidget* parent)
    : QDialog(parent), form(new Ui_SpaceMouseDialog), device(device), preferences(preferences) {
    form->setupUi(this);
    setStyleSheet(settingsDialogStyleSheet(QStringLiteral("SpaceMouseDialog")));
    setWindowTitle(QStringLiteral("3DTavro Viewer"));
    initialSettings = device->getSettings();
    currentSettings = initialSettings;

    const QStringList functions = {tr("Preferences"), tr("Fit view"), tr("Previous step"), tr("Next step"),
                                   tr("Do nothing")};
    for (QComboBox* box : form->buttons)
        setBlocked(box, [&](QComboBox* b) { b->addItems(functions); });
    loadValues(initialSettings);
    for (int k = 2; k < Ui_SpaceMouseDialog::Buttons; ++k) {
        form->buttons[k]->hide();
        form->buttonLabels[k]->hide();
    }

    for (int axis = 0; axis < Ui_SpaceMouseDialog::Axes; ++axis) {
        formConnections << connect(form->active[axis], &QCheckBox::stateChanged, this,
                                   &SpaceMouseDialog::on_ActiveStateChanged)
                        << connect(form->swap[axis], &QCheckBox::stateChanged, this,
                                   &SpaceMouseDialog::on_SwapStateChanged)
                        << connect(form->speed[axis], &QSlider::valueChanged, this,
                                   &SpaceMouseDialog::on_SpeedChanged);
    }
    formConnections
        << connect(form->cbPanAndZoom, &QCheckBox::stateChanged, this, &SpaceMouseDialog::on_PanZoomChanged)
        << connect(form->cbRotation, &QCheckBox::stateChanged, this, &SpaceMouseDialog::on_RotationChanged)
        << connect(form->cbDominant, &QCheckBox::stateChanged, this, &SpaceMouseDialog::on_DominantChanged)
        << connect(form->rbZoomUpDown, &QRadioButton::toggled, this, &SpaceMouseDialog::on_ZoomUpDown)
        << connect(form->cbLed, &QCheckBox::stateChanged, this, &SpaceMouseDialog::on_LedChanged)
        << connect(form->hsMinTh, &QSlider::valueChanged, this, &SpaceMouseDialog::on_ThresholdChanged);
    for (QComboBox* box : form->buttons)
        formConnections << connect(box, &QComboBox::currentIndexChanged, this,
                                   &SpaceMouseDialog::on_ChangeButtonFunction);
    formConnections << connect(form->buttonBox, &QDialogButtonBox::accepted, this,
                               &SpaceMouseDialog::on_accepted);
    // rejected() of the dialog covers Cancel, Escape and the window's close button alike.
    formConnections << connect(this, &QDialog::rejected, this, &SpaceMouseDialog::on_rejected);
    formConnections << connect(form->buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
                               &SpaceMouseDialog::on_Reset);
    QPushButton* defaults = form->buttonBox->button(QDialogButtonBox::RestoreDefaults);
    formConnections << connect(defaults, &QPushButton::clicked, this, &SpaceMouseDialog::on_ResetDefaults);
    defaults->setStyleSheet(QStringLiteral("QPushButton { min-width:9em;}"));
}

SpaceMouseDialog::~SpaceMouseDialog() {
    dropConnections(formConnections);
    delete form;
}

void SpaceMouseDialog::loadValues(const SpaceMouseSettings& settings) {
    setBlocked(form->lbManufacturerName, [&](QLabel* l) { l->setText(settings.manufacturer); });
    setBlocked(form->lbDeviceName, [&](QLabel* l) { l->setText(settings.product); });
    for (int axis = 0; axis < Ui_SpaceMouseDialog::Axes; ++axis) {
        const bool enabled = settings.axisActive[axis];
        setBlocked(form->active[axis], [&](QCheckBox* b) { b->setChecked(enabled); });
        setBlocked(form->swap[axis], [&](QCheckBox* b) { b->setChecked(settings.axisSwap[axis]); });
        setBlocked(form->speed[axis], [&](QSlider* s) { s->setValue(settings.speed[axis]); });
        form->swap[axis]->setEnabled(enabled);
        form->speed[axis]->setEnabled(enabled);
    }
    update();
    const auto& a = settings.axisActive;
    setBlocked(form->cbPanAndZoom, [&](QCheckBox* b) { b->setChecked(a[0] && a[1] && a[2]); });
    setBlocked(form->cbRotation, [&](QCheckBox* b) { b->setChecked(a[3] && a[4] && a[5]); });
    setBlocked(form->cbDominant, [&](QCheckBox* b) { b->setChecked(settings.dominant); });
    setBlocked(form->rbZoomForwardBackward,
               [&](QRadioButton* b) { b->setChecked(settings.zoomForwardBackward); });
    setBlocked(form->rbZoomUpDown, [&](QRadioButton* b) { b->setChecked(!settings.zoomForwardBackward); });
    setBlocked(form->cbLed, [&](QCheckBox* b) { b->setChecked(settings.ledsActive); });
    setBlocked(form->hsMinTh, [&](QSlider* s) { s->setValue(settings.threshold); });
    for (int k = 0; k < Ui_SpaceMouseDialog::Buttons; ++k)
        setBlocked(form->buttons[k], [&](QComboBox* b) { b->setCurrentIndex(settings.buttonFunction[k]); });
}

int SpaceMouseDialog::senderIndex(const char* kind) const {
    QObject* from = sender();
    for (int i = 0; i < Ui_SpaceMouseDialog::Axes; ++i) {
        if (!qstrcmp(kind, "active") && from == form->active[i]) return i;
        if (!qstrcmp(kind, "swap") && from == form->swap[i]) return i;
        if (!qstrcmp(kind, "speed") && from == form->speed[i]) return i;
    }
    for (int k = 0; k < Ui_SpaceMouseDialog::Buttons; ++k)
        if (!qstrcmp(kind, "button") && from == form->buttons[k]) return k;
    return -1;
}

void SpaceMouseDialog::send() {
    device->setSettings(currentSettings);
}

void SpaceMouseDialog::setAxes(int first, bool enabled) {
    for (int axis = first; axis < first + 3; ++axis)
        currentSettings.axisActive[axis] = enabled;
}

void SpaceMouseDialog::on_ActiveStateChanged(int value) {
    const int axis = senderIndex("active");
    if (axis < 0) return;
    currentSettings.axisActive[axis] = isChecked(value);
    send();
    loadValues(currentSettings);
}

void SpaceMouseDialog::on_SwapStateChanged(int value) {
    const int axis = senderIndex("swap");
    if (axis < 0) return;
    currentSettings.axisSwap[axis] = isChecked(value);
    send();
}

void SpaceMouseDialog::on_SpeedChanged(int value) {
    const int axis = senderIndex("speed");
    if (axis < 0) return;
    currentSettings.speed[axis] = value;
    send();
}

void SpaceMouseDialog::on_PanZoomChanged(int value) {
    setAxes(0, isChecked(value));
    loadValues(currentSettings);
    send();
}

void SpaceMouseDialog::on_RotationChanged(int value) {
    setAxes(3, isChecked(value));
    loadValues(currentSettings);
    send();
}

void SpaceMouseDialog::on_DominantChanged(int value) {
    currentSettings.dominant = isChecked(value);
    send();
}

void SpaceMouseDialog::on_ZoomUpDown(bool) {
    currentSettings.zoomForwardBackward = !form->rbZoomUpDown->isChecked();
    send();
}

void SpaceMouseDialog::on_LedChanged(int value) {
    currentSettings.ledsActive = isChecked(value);
    send();
    device->updateLed();
}

void SpaceMouseDialog::on_ThresholdChanged(int value) {
    currentSettings.threshold = value;
    send();
}

void SpaceMouseDialog::on_ChangeButtonFunction(int fun) {
    const int button = senderIndex("button");
    if (button < 0) return;
    currentSettings.buttonFunction[button] = fun;
    send();
}

void SpaceMouseDialog::on_accepted() {
    preferences->setSpaceMouseSettings(currentSettings);
    preferences->save();
}

void SpaceMouseDialog::on_rejected() {
    device->setSettings(initialSettings);
    device->updateLed();
}

void SpaceMouseDialog::on_Reset() {
    if (!askConfirmation(
            tr("Reset parameters to initial values?"),
            tr("All settings and buttons preferences will be resetted at the initial values.\nAre you "
               "sure you want to reset parameters?")))
        return;
    device->setSettings(initialSettings);
    device->updateLed();
    currentSettings = device->getSettings();
    loadValues(currentSettings);
}

void SpaceMouseDialog::on_ResetDefaults() {
    if (!askConfirmation(
            tr("Restore parameters to default?"),
            tr("All settings and buttons preferences will be restored to default.\nAre you sure you want "
               "to restore the parameters?\n")))
        return;
    device->resetSettings();
    device->updateLed();
    currentSettings = device->getSettings();
    loadValues(currentSettings);
}

bool SpaceMouseDialog::askConfirmation(const QString& text, const QString& informativeText) {
    return askSettingsConfirmation(this, text, informativeText, false);
}
