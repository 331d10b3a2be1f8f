// Stand-ins for PrefsDialog, SpaceMouseDialog and AboutDialog until the dialogs land: the main window
// keeps their menu entries disabled, so these are never shown.
#pragma once

#include <QDialog>

class Preferences;
class SpaceMouseDevice;
class Wizard;

class PrefsDialog : public QDialog {
public:
    PrefsDialog(Preferences*, SpaceMouseDevice*, Wizard*, QWidget* parent) : QDialog(parent) {}
};

class SpaceMouseDialog : public QDialog {
public:
    SpaceMouseDialog(SpaceMouseDevice*, Preferences*, QWidget* parent) : QDialog(parent) {}
};

class AboutDialog : public QDialog {
public:
    AboutDialog(QWidget* parent, int) : QDialog(parent) {}
};
