// The modal preferences dialog: language, mouse scheme, the 3-D mouse switch, the designer's name and
// e-mail, the simplified file dialogs, and the global build parameters on a scrolling page.
//
// General settings reach Preferences only after OK and a confirmed question; the 3-D mouse switch is
// stored and applied at once. The build-parameter page is read-only in this application; a field is
// written back only when the user changed what it showed, so clamping a stored value into the field's
// range never rewrites the stored value, and the workflow's local parameters are refreshed only after a
// build parameter was actually written.
//
// GUI thread only.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMetaObject>

class Preferences;
class QAbstractSpinBox;
class QCheckBox;
class SpaceMouseDevice;
class Ui_PrefsDialog;
class Wizard;

class PrefsDialog : public QDialog {
    Q_OBJECT

public:
    PrefsDialog(Preferences* preferences, SpaceMouseDevice* spaceMouse, Wizard* wizard, QWidget* parent);
    ~PrefsDialog() override;

private slots:
    void on_accepted();
    void onArmRanges(bool);
    void on_ResetToFactory();
    void onExportPrefs();
    void onImportPrefs();
    void on_change();
    void on_changeString(QString);
    void on_changeDouble(double);
    void on_changeToggle(bool);
    void on_changeInt(int);
    void on_changeDToggle(bool mode);
    void on_restParameter();
    void on_changeArmsLimits(double);
    void on_SpaceMouseToggle(bool mode);

private:
    void loadValues();
    // Returns whether a build parameter was written.
    bool saveValues();
    bool askConfirmation(const QString& text, const QString& informativeText, bool okOnly);

    // Fills the language and mouse-scheme buttons from Preferences, signals blocked.
    void loadGeneralButtons();
    void coupleArmRanges();
    // Remembers what every build field shows now: saveValues writes only the fields that differ.
    void rememberShownBuildValues();

    Ui_PrefsDialog* form;
    Preferences* preferences;
    SpaceMouseDevice* spaceMouse;
    Wizard* wizard;
    bool changed = false;
    QHash<QObject*, double> shownAtLoad;
    QList<QMetaObject::Connection> formConnections;
};
