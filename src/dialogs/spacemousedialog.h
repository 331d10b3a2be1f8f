// The modal 3-D mouse settings dialog. Every change goes to the driver at once; OK stores the settings in
// Preferences, any other way out gives the driver back the settings it had when the dialog opened.
//
// GUI thread only.
#pragma once

#include <QDialog>
#include <QList>
#include <QMetaObject>

#include "settings/spacemousesettings.h"

class Preferences;
class SpaceMouseDevice;
class Ui_SpaceMouseDialog;

class SpaceMouseDialog : public QDialog {
    Q_OBJECT

public:
    SpaceMouseDialog(SpaceMouseDevice* device, Preferences* preferences, QWidget* parent);
    ~SpaceMouseDialog() override;

    void loadValues(const SpaceMouseSettings& settings);

private slots:
    void on_ActiveStateChanged(int value);
    void on_SwapStateChanged(int value);
    void on_SpeedChanged(int value);
    void on_PanZoomChanged(int value);
    void on_RotationChanged(int value);
    void on_DominantChanged(int value);
    void on_ZoomUpDown(bool);
    void on_LedChanged(int value);
    void on_ThresholdChanged(int value);
    void on_ChangeButtonFunction(int fun);
    void on_accepted();
    void on_rejected();
    void on_Reset();
    void on_ResetDefaults();

private:
    bool askConfirmation(const QString& text, const QString& informativeText);
    // The axis (or button) whose widget sent the signal, -1 for none.
    int senderIndex(const char* kind) const;
    void send();
    void setAxes(int first, bool enabled);

    Ui_SpaceMouseDialog* form;
    SpaceMouseDevice* device;
    Preferences* preferences;
    SpaceMouseSettings initialSettings;
    SpaceMouseSettings currentSettings;
    QList<QMetaObject::Connection> formConnections;
};
