// The preferences dialog's form, built in code: the general widgets as members, and the build-parameter
// page made from one table of fields (buildFields()) that also drives loading, storing and the resets.
#pragma once

#include <QString>
#include <vector>

class Preferences;
class QAbstractButton;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QWidget;

// One field of the build-parameter page. Diameter rows show twice the stored radius.
struct BuildField {
    enum Kind { Value, Diameter, Percent, Check };
    const char* label;  // the label's object name; a check box row has none
    const char* labelText;
    const char* field;
    const char* reset;  // null: no reset button
    Kind kind;
    double minimum;
    double maximum;
    double step;
    double factory;  // what the reset button puts in the field
    bool rightGrid;
    bool hiddenRow;  // hidden while the page is read-only
    float (*get)(const Preferences&);
    void (*set)(Preferences&, float);
};
const std::vector<BuildField>& buildFields();

// The arm-diameter ranges: the minimum and maximum fields, the arm field they narrow, the reset button
// and its two values.
struct ArmRange {
    const char* label;
    const char* labelText;
    const char* minField;
    const char* maxField;
    const char* armField;
    const char* reset;
    double factoryMin;
    double factoryMax;
    float (*getMin)(const Preferences&);
    float (*getMax)(const Preferences&);
    void (*setMin)(Preferences&, float);
    void (*setMax)(Preferences&, float);
};
const std::vector<ArmRange>& armRanges();

class Ui_PrefsDialog {
public:
    QLabel* lbTitle;
    QFrame* line_4;
    QLabel* l7_prefs;
    QRadioButton* rbEnglish_prefs;
    QRadioButton* rbItalian_prefs;
    QLabel* label;
    QToolButton* rb2ButtonsMouse;
    QToolButton* rb3ButtonsMouse;
    QFrame* l_spacemouse;
    QToolButton* rbSpaceMouse;
    QCheckBox* cbSimplifiedFileDialogs2;
    QFrame* frDesigner;
    QLineEdit* leDesignerName;
    QLineEdit* leDesignerEmail;
    QCheckBox* cbAutomaticSave;
    QCheckBox* cbSimplifiedFileDialogs;
    QLabel* l8_prefs;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QCheckBox* cbCustomArmsDiametersRanges;
    QFrame* frArmsDiameterRanges;
    QPushButton* pbResetToFactory;
    QPushButton* pbExportPrefs;
    QPushButton* pbImportPrefs;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    // The page's widgets by object name.
    template <class T>
    T* page(const char* name) const;

private:
    void setupPage();
};
