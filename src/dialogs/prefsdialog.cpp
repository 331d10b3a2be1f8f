/*
 * Moves settings between the Preferences object and the dialog's widgets. The build parameters and
 * arm ranges are driven by the tables buildFields() and armRanges(), which name the widgets and
 * carry the accessors. Loading fills the widgets with signals blocked and then records what they
 * show; saving compares against that record and writes only build values that differ. User edits
 * set one flag, changed, without which accepting the dialog writes nothing. The space mouse switch
 * stands apart and takes effect at once.
 */
#include "dialogs/prefsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>

#include "3DView/devices/spacemousedevice.h"
#include "Commands/wizard.h"
#include "app/os_application.h"
#include "dialogs/prefsdialog_form.h"
#include "dialogs/settingsdialogs.h"
#include "settings/preferences.h"

namespace {

// Reads the supported field kinds as one number, so that the tables can treat them alike; a check
// box counts as 1 or 0, and any other widget, or null, as 0.
double shown(QWidget* field) {
    if (auto* box = qobject_cast<QDoubleSpinBox*>(field)) return box->value();
    if (auto* box = qobject_cast<QSpinBox*>(field)) return box->value();
    if (auto* box = qobject_cast<QCheckBox*>(field)) return box->isChecked() ? 1.0 : 0.0;
    return 0.0;
}

// Counterpart of shown(). A spin box clamps the value to its range, and an integer one rounds it
// first, 2.6 to 3, so shown() may give back something other than what was passed in.
void showValue(QWidget* field, double value) {
    if (auto* box = qobject_cast<QDoubleSpinBox*>(field))
        box->setValue(value);
    else if (auto* box = qobject_cast<QSpinBox*>(field))
        box->setValue(qRound(value));
    else if (auto* box = qobject_cast<QCheckBox*>(field))
        box->setChecked(value != 0.0);
}

// For values set by the program: the field's signals stay silent, so the change is not taken for a
// user's edit.
void showBlocked(QWidget* field, double value) {
    const QSignalBlocker block(field);
    showValue(field, value);
}

// Diameters are stored as radii: a stored 0.75 is shown as 1.5. Other kinds pass through
// unchanged.
double shownFromStored(const BuildField& f, float stored) {
    return f.kind == BuildField::Diameter ? 2.0 * double(stored) : double(stored);
}

// Inverse of shownFromStored(): a shown diameter of 1.5 is stored as 0.75.
float storedFromShown(const BuildField& f, double value) {
    return f.kind == BuildField::Diameter ? float(value / 2.0) : float(value);
}

}  // namespace

// The order matters: the form must exist before any lookup by name, and the connections come last,
// after the fields hold their loaded values.
PrefsDialog::PrefsDialog(Preferences* preferences, SpaceMouseDevice* spaceMouse, Wizard* wizard,
                         QWidget* parent)
    : QDialog(parent),
      form(new Ui_PrefsDialog),
      preferences(preferences),
      spaceMouse(spaceMouse),
      wizard(wizard) {
    form->setupUi(this);
    if (const QString sheet = settingsDialogStyleSheet(QStringLiteral("PrefsDialog")); !sheet.isEmpty())
        setStyleSheet(sheet);

    form->cbSimplifiedFileDialogs2->hide();
    setWindowTitle(QStringLiteral("3DTavro Viewer"));
    form->cbAutomaticSave->hide();

    // The build-parameter page is read-only here: fields disabled, some rows hidden, no connections.
    for (const BuildField& f : buildFields()) {
        for (const char* name : {f.label, f.field, f.reset}) {
            // A row may lack a label or a reset button; its name is then null and there is no
            // widget to look up.
            if (!name) continue;
            QWidget* widget = form->page<QWidget>(name);
            widget->setEnabled(false);
            if (f.hiddenRow) widget->hide();
        }
    }
    for (const char* name : {"line_face", "line_retainer", "line_IndirectBonding"})
        form->page<QWidget>(name)->hide();
    form->cbCustomArmsDiametersRanges->setEnabled(false);
    form->frArmsDiameterRanges->hide();
    form->pbResetToFactory->setEnabled(false);
    form->pbResetToFactory->hide();
    form->pbExportPrefs->hide();
    form->pbImportPrefs->hide();

    changed = false;
    loadGeneralButtons();

    // The switch is offered only while a device is present and running, but it is loaded from the
    // preferences either way.
    const bool running = spaceMouse && spaceMouse->isRunning();
    form->rbSpaceMouse->setVisible(running);
    form->l_spacemouse->setVisible(running);
    {
        const QSignalBlocker block(form->rbSpaceMouse);
        form->rbSpaceMouse->setChecked(preferences->getSpaceMouseEnabled());
    }

    loadValues();

    formConnections << connect(form->buttonBox, &QDialogButtonBox::accepted, this, &PrefsDialog::on_accepted)
                    << connect(form->leDesignerName, &QLineEdit::textChanged, this,
                               &PrefsDialog::on_changeString)
                    << connect(form->leDesignerEmail, &QLineEdit::textChanged, this,
                               &PrefsDialog::on_changeString);
    // Uses clicked, which setChecked() does not emit, so only the user's own choice marks the
    // settings as changed. The casts give the list a single element type.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(form->rbItalian_prefs),
                                    static_cast<QAbstractButton*>(form->rbEnglish_prefs),
                                    static_cast<QAbstractButton*>(form->rb2ButtonsMouse),
                                    static_cast<QAbstractButton*>(form->rb3ButtonsMouse)})
        formConnections << connect(button, &QAbstractButton::clicked, this, &PrefsDialog::on_change);
    formConnections
        << connect(form->rbSpaceMouse, &QToolButton::toggled, this, &PrefsDialog::on_SpaceMouseToggle)
        << connect(form->cbSimplifiedFileDialogs, &QCheckBox::toggled, this, &PrefsDialog::on_changeDToggle)
        << connect(form->cbSimplifiedFileDialogs2, &QCheckBox::toggled, this, &PrefsDialog::on_changeDToggle);
}

// Connections are dropped first because the widgets outlive this body and the slots use the form
// freed here.
PrefsDialog::~PrefsDialog() {
    dropConnections(formConnections);
    delete form;
}

// Switches on only the button that matches the setting; a language other than 0 or 1 leaves both
// language buttons as they were.
void PrefsDialog::loadGeneralButtons() {
    const int language = preferences->getLanguage();
    for (auto [button, on] :
         {std::pair{form->rbEnglish_prefs, language == 0}, std::pair{form->rbItalian_prefs, language == 1}}) {
        const QSignalBlocker block(button);
        if (on) button->setChecked(true);
    }
    const bool three = preferences->getThreeButtonsMouse();
    for (auto [button, on] :
         {std::pair{form->rb2ButtonsMouse, !three}, std::pair{form->rb3ButtonsMouse, three}}) {
        const QSignalBlocker block(button);
        if (on) button->setChecked(true);
    }
}

// Shows the stored settings, apart from the language and mouse buttons, which loadGeneralButtons()
// handles. Also run after an import, so it must not depend on being called once.
void PrefsDialog::loadValues() {
    for (QLineEdit* edit : {form->leDesignerName, form->leDesignerEmail}) {
        const QSignalBlocker block(edit);
        edit->setText(edit == form->leDesignerName ? preferences->getDesignerName()
                                                   : preferences->getDesignerEmail());
    }
    for (const BuildField& f : buildFields())
        showBlocked(form->page<QWidget>(f.field), shownFromStored(f, f.get(*preferences)));
    for (const ArmRange& r : armRanges()) {
        showBlocked(form->page<QWidget>(r.minField), r.getMin(*preferences));
        showBlocked(form->page<QWidget>(r.maxField), r.getMax(*preferences));
    }
    const bool tessellation = preferences->getShowTessellation();
    form->page<QWidget>("dsbTessellation_prefs")->setVisible(tessellation);
    form->page<QWidget>("l6_prefs")->setVisible(tessellation);
    showBlocked(form->cbAutomaticSave, preferences->getAutoSave());
    showBlocked(form->cbSimplifiedFileDialogs, preferences->getNonNativeFileDialog());
    showBlocked(form->cbSimplifiedFileDialogs2, preferences->getNonNativeFileDialog());

    // The record is taken after the coupling, which can clamp an arm field. Taken before, it would
    // make that clamp look like an edit, and saveValues() would write it.
    coupleArmRanges();
    rememberShownBuildValues();
}

// Records what the widgets show, not what is stored, because a field may round or clamp. If a
// field with two decimals shows a stored 0.333 as 0.33, comparing 0.33 with 0.33 finds no edit,
// and the 0.333 survives a save.
void PrefsDialog::rememberShownBuildValues() {
    shownAtLoad.clear();
    for (const BuildField& f : buildFields()) {
        QWidget* field = form->page<QWidget>(f.field);
        shownAtLoad.insert(field, shown(field));
    }
    for (const ArmRange& r : armRanges())
        for (const char* name : {r.minField, r.maxField}) {
            QWidget* field = form->page<QWidget>(name);
            shownAtLoad.insert(field, shown(field));
        }
}

// Keeps each arm value between its two limits and the limits in order. With limits 1.0 and 2.0 the
// arm field accepts 1.0 to 2.0, the lower limit goes no higher than 2.0 and the upper no lower
// than 1.0. Signals are blocked because narrowing a range can change a value, which would
// otherwise be announced as an edit.
void PrefsDialog::coupleArmRanges() {
    for (const ArmRange& r : armRanges()) {
        auto* arm = form->page<QDoubleSpinBox>(r.armField);
        auto* low = form->page<QDoubleSpinBox>(r.minField);
        auto* high = form->page<QDoubleSpinBox>(r.maxField);
        const QSignalBlocker block(arm);
        arm->setRange(low->value(), high->value());
    }
    // A second pass, so that the arm fields take their ranges from the limits before these are
    // narrowed against each other.
    for (const ArmRange& r : armRanges()) {
        auto* low = form->page<QDoubleSpinBox>(r.minField);
        auto* high = form->page<QDoubleSpinBox>(r.maxField);
        const QSignalBlocker blockLow(low);
        const QSignalBlocker blockHigh(high);
        low->setMaximum(high->value());
        high->setMinimum(low->value());
    }
}

// Writes the form into the preferences and returns true only if a build parameter or arm limit was
// written; on_accepted() uses this to decide whether the wizard must follow. Language, mouse, file
// dialog and designer settings are written without comparison and do not count.
bool PrefsDialog::saveValues() {
    if (form->rbEnglish_prefs->isChecked()) preferences->setLanguage(0);
    if (form->rbItalian_prefs->isChecked()) preferences->setLanguage(1);
    preferences->setThreeButtonsMouse(form->rb3ButtonsMouse->isChecked());

    // Only what the user changed: a stored value outside a field's range is shown clamped, and writing
    // that back unasked would silently alter the parameter.
    bool buildChanged = false;
    // An exact comparison is fine here: both numbers were read from the same widget. A field with
    // no recorded value is compared with itself and so counts as unedited.
    auto edited = [this](QWidget* field) { return shown(field) != shownAtLoad.value(field, shown(field)); };
    for (const BuildField& f : buildFields()) {
        QWidget* field = form->page<QWidget>(f.field);
        if (!edited(field)) continue;
        f.set(*preferences, storedFromShown(f, shown(field)));
        buildChanged = true;
    }
    for (const ArmRange& r : armRanges()) {
        QWidget* low = form->page<QWidget>(r.minField);
        QWidget* high = form->page<QWidget>(r.maxField);
        // The comma operator puts both the write and the flag under the condition.
        if (edited(low)) r.setMin(*preferences, float(shown(low))), buildChanged = true;
        if (edited(high)) r.setMax(*preferences, float(shown(high))), buildChanged = true;
    }
    // What was just saved becomes the new reference, so a second save does not write the same
    // fields again.
    rememberShownBuildValues();

    preferences->setAutoSave(form->cbAutomaticSave->isChecked());
    preferences->setNonNativeFileDialog(form->cbSimplifiedFileDialogs->isChecked() ||
                                        form->cbSimplifiedFileDialogs2->isChecked());
    preferences->setDesignerName(form->leDesignerName->text());
    preferences->setDesignerEmail(form->leDesignerEmail->text());
    changed = false;
    return buildChanged;
}

bool PrefsDialog::askConfirmation(const QString& text, const QString& informativeText, bool okOnly) {
    return askSettingsConfirmation(this, text, informativeText, okOnly);
}

// Declining the question leaves the preferences untouched and the changed flag set. After a save
// that altered build values, the wizard reloads its local parameters at step 0, while at later
// steps only the arm radii are clamped.
void PrefsDialog::on_accepted() {
    if (!changed) return;
    if (!askConfirmation(tr("Are you sure you want to change your preferences?"),
                         tr("Some changes of preference will be active at next run."), false))
        return;
    // The project's local parameters follow only when a build parameter was really written.
    if (!saveValues() || !wizard) return;
    if (wizard->currentStepIndex() == 0)
        wizard->loadLocalPrefs(false);
    else
        wizard->clampArmRadii();
}

void PrefsDialog::onArmRanges(bool) {
    form->frArmsDiameterRanges->setVisible(form->cbCustomArmsDiametersRanges->isChecked());
}

// Resets the build parameters in the preferences at once, before the dialog is accepted; the
// remaining settings change only on screen until saved. The recorded values are not renewed, so
// fields moved by the reset count as edited in saveValues().
void PrefsDialog::on_ResetToFactory() {
    if (!askConfirmation(tr("Reset parameters?"),
                         tr("Are you sure you want to reset the build parameters to factory defaults?"),
                         false))
        return;
    preferences->resetBuildParameters();
    for (const BuildField& f : buildFields()) {
        if (QString::fromLatin1(f.field) == QLatin1String("dsbSupportsTADSDiameter_prefs")) continue;
        QWidget* field = form->page<QWidget>(f.field);
        // The switches and the fields Preferences does not reset take their factory values directly.
        const bool direct = f.kind == BuildField::Check || f.kind == BuildField::Percent ||
                            QString::fromLatin1(f.field) == QLatin1String("dsbTransfBiteHoleOffset_prefs") ||
                            QString::fromLatin1(f.field) == QLatin1String("dsbDDGap_prefs");
        // The factory value is already in shown units and needs no diameter conversion; a value
        // read back from the preferences does.
        showBlocked(field, direct ? f.factory : shownFromStored(f, f.get(*preferences)));
    }
    for (const ArmRange& r : armRanges()) {
        showBlocked(form->page<QWidget>(r.minField), r.getMin(*preferences));
        showBlocked(form->page<QWidget>(r.maxField), r.getMax(*preferences));
    }
    for (QCheckBox* box :
         {form->cbAutomaticSave, form->cbSimplifiedFileDialogs, form->cbSimplifiedFileDialogs2})
        showBlocked(box, 0.0);
    for (QLineEdit* edit : {form->leDesignerName, form->leDesignerEmail}) {
        const QSignalBlocker block(edit);
        edit->setText(edit == form->leDesignerName ? preferences->getDesignerName()
                                                   : preferences->getDesignerEmail());
    }
    loadGeneralButtons();
    // Set by hand because the writes above are blocked and the slots that would set it do not run.
    changed = true;
}

void PrefsDialog::onExportPrefs() {
    OS_application* app = qobject_cast<OS_application*>(QCoreApplication::instance());
    if (!app) return;
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        app->saveFileDialog(nullptr, tr("Export preferences"), start, tr("ini files (*.ini)"));
    // A cancelled file dialog ends here, before anything is written.
    if (path.isEmpty()) return;
    // Puts the edits on screen into the preferences first, so that the exported file contains
    // them.
    saveValues();
    preferences->exportParameters(path);
}

void PrefsDialog::onImportPrefs() {
    if (!askConfirmation(
            tr("Import parameters?"),
            tr("Are you sure you want to import new build parameters?\nThis operation is not undoable."),
            false))
        return;
    OS_application* app = qobject_cast<OS_application*>(QCoreApplication::instance());
    if (!app) return;
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        app->openFileDialog(nullptr, tr("Import preferences"), start, tr("ini files (*.ini)"));
    if (path.isEmpty()) return;
    preferences->importParameters(path);
    // Refills the fields and renews the recorded values, so the imported parameters are not taken
    // for edits at the next save.
    loadValues();
}

// This slot and the variants below differ only in the argument their signals carry; the value is
// ignored because saving reads the widgets again.
void PrefsDialog::on_change() {
    changed = true;
}
void PrefsDialog::on_changeString(QString) {
    changed = true;
}
void PrefsDialog::on_changeDouble(double) {
    changed = true;
}
void PrefsDialog::on_changeToggle(bool) {
    changed = true;
}
void PrefsDialog::on_changeInt(int) {
    changed = true;
}

// Two check boxes stand for one setting and are kept equal. Setting them blocked stops the second
// from calling this slot again.
void PrefsDialog::on_changeDToggle(bool mode) {
    showBlocked(form->cbSimplifiedFileDialogs, mode);
    showBlocked(form->cbSimplifiedFileDialogs2, mode);
    changed = true;
}

// One slot for the reset buttons, told apart by the sender's object name: first the build fields,
// then the arm ranges. Without a sender, as in a direct call, or with an unknown name it does
// nothing.
void PrefsDialog::on_restParameter() {
    QObject* from = sender();
    if (!from) return;
    const QString name = from->objectName();
    for (const BuildField& f : buildFields()) {
        if (!f.reset || name != QLatin1String(f.reset)) continue;
        QWidget* field = form->page<QWidget>(f.field);
        if (f.kind == BuildField::Check ? shown(field) == 0.0 : shown(field) != f.factory) changed = true;
        showValue(field, f.factory);
        return;
    }
    for (const ArmRange& r : armRanges()) {
        if (name != QLatin1String(r.reset)) continue;
        QWidget* low = form->page<QWidget>(r.minField);
        QWidget* high = form->page<QWidget>(r.maxField);
        // Compared before the fields are overwritten; resetting limits that already have their
        // factory values does not mark a change.
        if (shown(low) != r.factoryMin || shown(high) != r.factoryMax) changed = true;
        showValue(low, r.factoryMin);
        showValue(high, r.factoryMax);
        return;
    }
}

// The new value is not needed, since the coupling reads all the limits from their fields.
void PrefsDialog::on_changeArmsLimits(double) {
    coupleArmRanges();
}

// Takes effect immediately, without waiting for the dialog to be accepted, so cancelling does not
// undo it. The preference is stored even when there is no device to switch.
void PrefsDialog::on_SpaceMouseToggle(bool mode) {
    preferences->setSpaceMouseEnabled(mode);
    if (!spaceMouse) return;
    if (form->rbSpaceMouse->isChecked())
        spaceMouse->enable();
    else
        spaceMouse->disable();
}
