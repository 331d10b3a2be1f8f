// The preferences dialog on a Preferences object in the test's settings folder: what it shows, what OK,
// the question and Escape store, and that the read-only build page never rewrites a stored value.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "dialog_support.h"
#include "dialogs/prefsdialog.h"
#include "settings/preferences.h"

namespace {

// Fills a Preferences object, opens the dialog on it, edits widgets found by object name and then
// reads back what was stored. Settings are put in place before a dialog is built, since the tests
// look at what it shows from its start. A BoxAnswerer is set up before OK is pressed, because the
// confirming question comes up during the click. This helper clicks the real OK button, so the
// dialog's own path of asking, storing and closing runs.
void pressOk(QWidget& dialog) {
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// Gives each test the same general settings to start from. A value stored through one Preferences
// object can be read through another, so what one test confirms could otherwise show up in the
// next. The build values are not reset here: a test that depends on them stores its own first.
class PrefsDialogTest : public ::testing::Test {
protected:
    // Also called by hand between the rows of a table, to undo what a confirmed row stored.
    void SetUp() override {
        prefs.setLanguage(0);
        prefs.setThreeButtonsMouse(false);
        prefs.setNonNativeFileDialog(false);
        prefs.setDesignerName(QStringLiteral("Ada"));
        prefs.setDesignerEmail(QStringLiteral("ada@example.org"));
        prefs.setSpaceMouseEnabled(true);
    }
    // The dialogs get a pointer to this object, and as a member it outlives those a test creates.
    Preferences prefs;
};

TEST_F(PrefsDialogTest, ShowsTheStoredGeneralSettings) {
    struct Case {
        int language;
        bool threeButtons;
        bool nonNative;
        bool english, italian, two, three;
    };
    // The first three columns are stored, and the last four are the expected states of the
    // English, Italian, two-button and three-button choices. The second row stores language 1 with
    // three buttons and so expects Italian and the three-button choice alone.
    const Case cases[] = {
        {0, false, false, true, false, true, false},
        {1, true, true, false, true, false, true},
        {5, false, true, false, false, true, false},  // an unknown language checks neither button
    };
    for (const Case& c : cases) {
        prefs.setLanguage(c.language);
        prefs.setThreeButtonsMouse(c.threeButtons);
        prefs.setNonNativeFileDialog(c.nonNative);
        // A new dialog for each row, built after the setters, so each row tests how the settings
        // are read at the start. The second argument is the 3-D mouse device, null here.
        PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
        SCOPED_TRACE(c.language);
        EXPECT_EQ(dialog.windowTitle(), "3DTavro Viewer");
        EXPECT_EQ(child<QRadioButton>(dialog, "rbEnglish_prefs")->isChecked(), c.english);
        EXPECT_EQ(child<QRadioButton>(dialog, "rbItalian_prefs")->isChecked(), c.italian);
        EXPECT_EQ(child<QToolButton>(dialog, "rb2ButtonsMouse")->isChecked(), c.two);
        EXPECT_EQ(child<QToolButton>(dialog, "rb3ButtonsMouse")->isChecked(), c.three);
        EXPECT_EQ(child<QCheckBox>(dialog, "cbSimplifiedFileDialogs")->isChecked(), c.nonNative);
        // Both boxes show the same setting, though the second is hidden.
        EXPECT_EQ(child<QCheckBox>(dialog, "cbSimplifiedFileDialogs2")->isChecked(), c.nonNative);
        EXPECT_EQ(child<QLineEdit>(dialog, "leDesignerName")->text(), "Ada");
        EXPECT_EQ(child<QLineEdit>(dialog, "leDesignerEmail")->text(), "ada@example.org");
        // Without a running 3-D mouse its button stays hidden.
        EXPECT_TRUE(child<QToolButton>(dialog, "rbSpaceMouse")->isHidden());
        // isHidden() tells whether the widget itself was hidden, so it works on a dialog that was
        // never shown. isVisible() would be false there for every widget and prove nothing.
        for (const char* hidden : {"cbSimplifiedFileDialogs2", "cbAutomaticSave", "pbResetToFactory",
                                   "pbExportPrefs", "pbImportPrefs", "frArmsDiameterRanges", "dsbDDGap_prefs",
                                   "dsbRetainerIntOffset_prefs", "dsbFaceOffset_prefs"})
            EXPECT_TRUE(child<QWidget>(dialog, hidden)->isHidden()) << hidden;
        // These fields stay on the page but can't be edited.
        for (const char* readOnly : {"dsbExtOffset_prefs", "tbExtOffset_prefs", "cbAddModelTag",
                                     "sbPreviewArchesOpacity", "cbCustomArmsDiametersRanges"})
            EXPECT_FALSE(child<QWidget>(dialog, readOnly)->isEnabled()) << readOnly;
    }
}

// Each row edits at most one setting, presses OK and gives the row's answer if the question comes.
// Whether it was asked and whether something changed are separate columns, because a question may
// end without a change.
TEST_F(PrefsDialogTest, OkAsksOnlyAfterAnEditAndStoresOnlyWhenConfirmed) {
    enum Edit { None, Name, NameRestored, Italian, ThreeButtons, Simplified };
    struct Case {
        const char* what;
        Edit edit;
        QMessageBox::StandardButton answer;
        bool asked;
        bool stored;
    };
    const Case cases[] = {
        {"no edit", None, QMessageBox::Ok, false, false},
        {"name, Ok", Name, QMessageBox::Ok, true, true},
        {"name, Cancel", Name, QMessageBox::Cancel, true, false},
        {"name typed and restored", NameRestored, QMessageBox::Ok, true, false},
        {"language", Italian, QMessageBox::Ok, true, true},
        {"mouse scheme", ThreeButtons, QMessageBox::Ok, true, true},
        {"simplified dialogs", Simplified, QMessageBox::Ok, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before may have stored a new name, language or mouse scheme, so the start values
        // are put back before the next dialog reads them.
        SetUp();
        PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
        dialog.show();
        auto* name = child<QLineEdit>(dialog, "leDesignerName");
        switch (c.edit) {
            case None:
                break;
            case Name:
                // setText() emits textChanged but not textEdited, so the dialog has to notice the
                // edit without the latter for this row to pass.
                name->setText("Grace");
                break;
            // The text ends as it began, yet the question is still expected: an edit counts once
            // made, with no comparison against the stored value. The stored column is false
            // because the name is "Ada" either way.
            case NameRestored:
                name->setText("Grace");
                name->setText("Ada");
                break;
            case Italian:
                // click() goes the way of a user's press and emits clicked as well as toggled,
                // which setChecked() would not.
                child<QRadioButton>(dialog, "rbItalian_prefs")->click();
                break;
            case ThreeButtons:
                child<QToolButton>(dialog, "rb3ButtonsMouse")->click();
                break;
            case Simplified:
                child<QCheckBox>(dialog, "cbSimplifiedFileDialogs")->click();
                break;
        }
        // The answer must be ready before OK is pressed, since pressOk() returns only when the
        // click has been handled.
        BoxAnswerer answerer(c.answer);
        pressOk(dialog);
        // The dialog closes in every row, also after Cancel, which therefore drops the edits and
        // does not lead back to them.
        EXPECT_FALSE(dialog.isVisible());
        // An ASSERT, because the checks below index the first entry and must not run on an empty
        // list.
        ASSERT_EQ(answerer.texts.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(answerer.texts[0], "Are you sure you want to change your preferences?");
            EXPECT_EQ(answerer.informativeTexts[0], "Some changes of preference will be active at next run.");
        }
        // All four settings are checked in each row, so an edit that spills into another setting
        // shows up. In the language row the name must still be "Ada" and the mouse scheme still
        // false while the language becomes 1.
        EXPECT_EQ(prefs.getDesignerName(), c.edit == Name && c.stored ? "Grace" : "Ada");
        EXPECT_EQ(prefs.getLanguage(), c.edit == Italian && c.stored ? 1 : 0);
        EXPECT_EQ(prefs.getThreeButtonsMouse(), c.edit == ThreeButtons && c.stored);
        EXPECT_EQ(prefs.getNonNativeFileDialog(), c.edit == Simplified && c.stored);
    }
}

// Two edits are pending when Escape comes. The answerer would confirm a question with Ok, so the
// unchanged settings and the empty list of texts show together that none was asked.
TEST_F(PrefsDialogTest, EscapeStoresNothing) {
    PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
    dialog.show();
    child<QLineEdit>(dialog, "leDesignerEmail")->setText("other@example.org");
    child<QRadioButton>(dialog, "rbItalian_prefs")->click();
    BoxAnswerer answerer(QMessageBox::Ok);
    pressEscape(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(answerer.texts.isEmpty());
    EXPECT_EQ(prefs.getDesignerEmail(), "ada@example.org");
    EXPECT_EQ(prefs.getLanguage(), 0);
}

// Changes one box and reads the other, once in each direction and once for each state, so a link
// that works one way only fails here.
TEST_F(PrefsDialogTest, TheTwoSimplifiedDialogBoxesAgree) {
    PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
    auto* first = child<QCheckBox>(dialog, "cbSimplifiedFileDialogs");
    auto* second = child<QCheckBox>(dialog, "cbSimplifiedFileDialogs2");
    first->setChecked(true);
    EXPECT_TRUE(second->isChecked());
    second->setChecked(false);
    EXPECT_FALSE(first->isChecked());
}

// Stored values outside a field's range are shown at the bound; confirming a general change must not
// write the shown bound back over the stored value.
TEST_F(PrefsDialogTest, ConfirmingAGeneralChangeLeavesTheReadOnlyBuildValuesAlone) {
    // The first three fields can't show what is stored: 0.02 lies below a minimum of 0.03, 0.0
    // below 0.40, and an arm radius of 0.1 makes a diameter of 0.2, below 1.4. The support radius
    // of 0.6 makes 1.2, which fits.
    prefs.setRetainerIntOffset(0.02f);
    prefs.setExtOffset(0.0f);
    prefs.setArmsTBRadius(0.1f);
    prefs.setArmsTBDiameterMin(1.4f);
    prefs.setArmsTBDiameterMax(1.7f);
    prefs.setSupportsRadius(0.6f);
    PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
    dialog.show();
    // The shown number is the field's lower bound, not the stored value.
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "dsbRetainerIntOffset_prefs")->value(), 0.03);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "dsbExtOffset_prefs")->value(), 0.40);
    // The arm diameter follows its range, and the diameter rows show twice the radius.
    auto* arm = child<QDoubleSpinBox>(dialog, "dsbArmsTBDiameter_prefs");
    // The floats 1.4f and 1.7f are not exactly 1.4 and 1.7 as doubles. The spin box rounds its
    // bounds and value to its decimals, which is why EXPECT_DOUBLE_EQ can be used here.
    EXPECT_DOUBLE_EQ(arm->minimum(), 1.4);
    EXPECT_DOUBLE_EQ(arm->maximum(), 1.7);
    EXPECT_DOUBLE_EQ(arm->value(), 1.4);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "dsbSupportsDiameter_prefs")->value(), 1.2);

    // A general edit is needed first: without one, OK neither asks nor stores, and the checks
    // below would say nothing about writing back.
    child<QLineEdit>(dialog, "leDesignerName")->setText("Grace");
    BoxAnswerer answerer(QMessageBox::Ok);
    pressOk(dialog);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(prefs.getDesignerName(), "Grace");
    // Read through a second object, not the one the dialog was given, so the new name must have
    // gone further than that object's own members.
    EXPECT_EQ(Preferences().getDesignerName(), "Grace") << "kept for the next start";
    // Had the shown numbers been written back, the first three would now read 0.03, 0.40 and 0.7,
    // the last being half of the shown 1.4.
    EXPECT_FLOAT_EQ(prefs.getRetainerIntOffset(), 0.02f);
    EXPECT_FLOAT_EQ(prefs.getExtOffset(), 0.0f);
    EXPECT_FLOAT_EQ(prefs.getArmsTBRadius(), 0.1f);
    EXPECT_FLOAT_EQ(prefs.getSupportsRadius(), 0.6f);
}

// Every field of the build-parameter page, as the page's tables give it: its label, the setting it shows
// (twice the radius for a diameter), its range and step, and that confirming a general change leaves the
// stored value as it was. Each field gets a value of its own, away from its factory value, so that a
// field showing another's setting shows the wrong number.
TEST_F(PrefsDialogTest, EveryBuildFieldShowsItsOwnSettingAndKeepsIt) {
    // The kind selects the checks: a Value is shown as stored, a Diameter as twice the stored
    // radius, a Percent in a whole-number box, and a Check has only a text and a state.
    enum Kind { Value, Diameter, Percent, Check };
    struct Field {
        const char* field;
        const char* label;  // the label's object name; null for a check box, which carries the text itself
        const char* text;
        Kind kind;
        double stored;  // a radius for a diameter; 0 or 1 for a check box
        double minimum, maximum, step;
        // Plain function pointers, so the lambdas in the table can't capture anything and take the
        // Preferences object as an argument. Integer and boolean settings pass through float as
        // well, which lets one loop store them all and another read them back.
        float (*get)(const Preferences&);
        void (*set)(Preferences&, float);
    };
// Expands to two initialisers, the getter and the setter, with the comma between them, and so
// fills the last two members of a row. The setting's name is pasted after get and set. The two T
// arm widths also need an index, so their rows write the lambdas out.
#define FLOAT_SETTING(name) \
    [](const Preferences& p) { return p.get##name(); }, [](Preferences& p, float v) { p.set##name(v); }
// The int conversion cuts off a fraction. The stored percentages are whole numbers that float
// holds exactly, so 37 comes back as 37.
#define INT_SETTING(name)                                      \
    [](const Preferences& p) { return float(p.get##name()); }, \
        [](Preferences& p, float v) { p.set##name(int(v)); }
// Turns true into 1 and false into 0 and takes any non-zero number as true, which matches the 0 or
// 1 in the stored column.
#define BOOL_SETTING(name)                                          \
    [](const Preferences& p) { return p.get##name() ? 1.f : 0.f; }, \
        [](Preferences& p, float v) { p.set##name(v != 0.f); }
    // The rows of the arm diameters depend on the range rows at the end. The upper arch arm stores
    // a radius of 0.78, shown as 1.56, and its bounds 1.45 and 1.65 are the stored values of the
    // TB range rows. Those two also bound each other: the minimum may rise to 1.65 and the maximum
    // fall to 1.45. A change to one of these numbers has to be carried through to the others.
    const Field fields[] = {
        // The left grid.
        {"dsbExtOffset_prefs", "l1_prefs", "Bands thickness", Value, 0.91, 0.40, 1.50, 0.01,
         FLOAT_SETTING(ExtOffset)},
        {"dsbIntOffset_prefs", "l2_prefs", "Band internal offset", Value, 0.04, 0.00, 0.10, 0.01,
         FLOAT_SETTING(IntOffset)},
        {"dsbExtOffsetExt_prefs", "l16_prefs", "Extension thickness", Value, 0.95, 0.40, 1.50, 0.01,
         FLOAT_SETTING(ExtOffsetExt)},
        {"dsbIntOffsetExt_prefs", "l17_prefs", "Extension internal offset", Value, 0.06, 0.00, 0.10, 0.01,
         FLOAT_SETTING(IntOffsetExt)},
        {"dsbSupportsDiameter_prefs", "l4_prefs", "Support diameter", Diameter, 0.70, 1.00, 1.60, 0.01,
         FLOAT_SETTING(SupportsRadius)},
        {"dsbSupportsTADSDiameter_prefs", "l41_prefs", "TAD supports\u2019s diameter", Diameter, 0.60, 0.90,
         1.50, 0.01, FLOAT_SETTING(SupportsTADSRadius)},
        {"cbAddModelTag", nullptr, "Add model tag to the final framework", Check, 0, 0, 0, 0,
         BOOL_SETTING(AddModelTag)},
        {"sbPreviewArchesOpacity", "l38", "Opacity of arches models during previews", Percent, 37, 1, 100, 1,
         INT_SETTING(PreviewArchesOpacity)},
        {"sbManualSelectionDefault", "l28", "Manual selection default radius", Percent, 12, 1, 100, 1,
         INT_SETTING(SelectionDefault)},
        {"sbManualSelectionPref1", "l29", "Manual selection first shortcut radius", Percent, 27, 1, 100, 1,
         INT_SETTING(SelectionPref1)},
        {"sbManualSelectionPref2", "l30", "Manual selection second shortcut radius", Percent, 55, 1, 100, 1,
         INT_SETTING(SelectionPref2)},
        {"dsbFaceOffset_prefs", "l18_prefs", "Mask offset from face", Value, 0.70, 0.00, 99.99, 0.01,
         FLOAT_SETTING(FaceOffset)},
        {"dsbFrontThickness_prefs", "l19_prefs", "Mask thickness on the forehead", Value, 5.25, 0.00, 99.99,
         0.01, FLOAT_SETTING(FrontThickness)},
        {"dsbChinThickness_prefs", "l20_prefs", "Mask thickness on the chin", Value, 3.75, 0.00, 99.99, 0.01,
         FLOAT_SETTING(ChinThickness)},
        {"dsbRetainerExtOffset_prefs", "l11_prefs", "Retainer's thickness", Value, 0.65, 0.40, 1.50, 0.01,
         FLOAT_SETTING(RetainerExtOffset)},
        {"dsbRetainerIntOffset_prefs", "l12_prefs", "Retainer's internal offset", Value, 0.05, 0.03, 0.10,
         0.01, FLOAT_SETTING(RetainerIntOffset)},
        {"dsbRetainerSupportsDiameter_prefs", "l13_prefs", "Retainer support diameter", Diameter, 0.45, 0.60,
         1.60, 0.01, FLOAT_SETTING(RetainerSupportsRadius)},
        {"dsbTessellation_prefs", "l6_prefs", "Tesselation size", Value, 0.35, 0.10, 1.00, 0.01,
         FLOAT_SETTING(FrameWorkTessellation)},
        // The right grid; the three arm diameters within the ranges stored below.
        {"cbConformRPEsArms", nullptr, "Enables automatic conformation of RPE arms", Check, 0, 0, 0, 0,
         BOOL_SETTING(ConformRPEsArms)},
        {"dsbArmsTBDiameter_prefs", "l21_prefs", "Upper arch arm diameter", Diameter, 0.78, 1.45, 1.65, 0.01,
         FLOAT_SETTING(ArmsTBRadius)},
        {"dsbArmsRFDiameter_prefs", "l3_prefs", "Reinforced arm diameter", Diameter, 0.80, 1.55, 1.75, 0.01,
         FLOAT_SETTING(ArmsRFRadius)},
        {"dsbArmsTBLowDiameter_prefs", "l15_prefs", "Lower arch arm diameter", Diameter, 0.70, 1.25, 1.55,
         0.01, FLOAT_SETTING(ArmsTBLowRadius)},
        {"dsbTArms2Width_prefs", "l26", "Arm's width in case 2 TADs", Value, 2.75, 2.20, 3.20, 0.01,
         [](const Preferences& p) { return p.getTArmsWidth(0); },
         [](Preferences& p, float v) { p.setTArmsWidth(0, v); }},
        {"dsbTArms4Width_prefs", "l27", "Arm's width in case 4 TADs", Value, 3.05, 2.20, 3.20, 0.01,
         [](const Preferences& p) { return p.getTArmsWidth(1); },
         [](Preferences& p, float v) { p.setTArmsWidth(1, v); }},
        {"dsbMinDistance_prefs", "l5_prefs", "Arms distance from model", Value, 0.85, 0.50, 2.00, 0.01,
         FLOAT_SETTING(MinDistance)},
        {"dsbQuillonMinDistance_prefs", "l14_prefs", "Quillon arms distance from the model", Value, 3.50,
         1.00, 25.00, 0.01, FLOAT_SETTING(QuillonMinDistance)},
        {"dsbAdditionalArmsDiameter_prefs", "l40_prefs", "Additional arm default diameter", Diameter, 0.60,
         0.80, 3.00, 0.01, FLOAT_SETTING(AdditionalArmsRadius)},
        {"dsbTadsExtDiameter_prefs", "l22_prefs", "TAD's rings external diameter", Diameter, 2.50, 4.30, 6.00,
         0.01, FLOAT_SETTING(TadsExtRadius)},
        {"dsbTubeLenght", "l31", "Tubes lenght", Value, 4.20, 3.50, 10.00, 0.1, FLOAT_SETTING(TubeLength)},
        {"dsbTubeWidth", "l32", "Tubes section width", Value, 2.60, 2.00, 5.00, 0.1,
         FLOAT_SETTING(TubeWidth)},
        {"dsbTubeHeight", "l33", "Tubes section height", Value, 2.80, 2.00, 5.00, 0.1,
         FLOAT_SETTING(TubeHeight)},
        {"dsbTubeFilletRadius", "l34", "Tubes fillet radius", Value, 0.40, 0.10, 0.80, 0.1,
         FLOAT_SETTING(TubeFilletRadius)},
        {"dsbTubeHoleWidth", "l35", "Tubes hole width or diameter", Value, 0.90, 0.50, 99.99, 0.1,
         FLOAT_SETTING(TubeHoleWidth)},
        {"dsbTubeHoleHeight", "l36", "Tubes hole height", Value, 1.10, 0.50, 99.99, 0.1,
         FLOAT_SETTING(TubeHoleHeight)},
        {"dsbTransfBiteHoleOffset_prefs", "l37_prefs", "Transfer bite's holes offset", Value, 0.05, 0.00,
         0.20, 0.01, FLOAT_SETTING(TransferBiteHoleOffset)},
        {"dsbDDGap_prefs", "l38_prefs", "Derudor Arirodazir connection gap", Value, 0.07, 0.00, 0.10, 0.01,
         FLOAT_SETTING(DDGap)},
        // The ranges of the arm diameters: each minimum bounded above by its maximum and the other way.
        {"dsbArmsTBDiameterMin_prefs", "l21", "Range of diameters for upper arch arms", Value, 1.45, 1.00,
         1.65, 0.1, FLOAT_SETTING(ArmsTBDiameterMin)},
        {"dsbArmsTBDiameterMax_prefs", "l21", "Range of diameters for upper arch arms", Value, 1.65, 1.45,
         3.00, 0.1, FLOAT_SETTING(ArmsTBDiameterMax)},
        {"dsbArmsRFDiameterMin_prefs", "l22", "Range of diameters for reinforced arms", Value, 1.55, 1.00,
         1.75, 0.1, FLOAT_SETTING(ArmsRFDiameterMin)},
        {"dsbArmsRFDiameterMax_prefs", "l22", "Range of diameters for reinforced arms", Value, 1.75, 1.55,
         3.00, 0.1, FLOAT_SETTING(ArmsRFDiameterMax)},
        {"dsbArmsTBLowDiameterMin_prefs", "l23", "Range of diameters for lower arch arms", Value, 1.25, 1.00,
         1.55, 0.1, FLOAT_SETTING(ArmsTBLowDiameterMin)},
        {"dsbArmsTBLowDiameterMax_prefs", "l23", "Range of diameters for lower arch arms", Value, 1.55, 1.25,
         3.00, 0.1, FLOAT_SETTING(ArmsTBLowDiameterMax)},
    };
#undef FLOAT_SETTING
#undef INT_SETTING
#undef BOOL_SETTING
    // Everything is stored before the dialog is built. The arm ranges come last in the table, but
    // the arm fields take their bounds from them.
    for (const Field& f : fields)
        f.set(prefs, float(f.stored));
    PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
    dialog.show();
    for (const Field& f : fields) {
        SCOPED_TRACE(f.field);
        // Check boxes are finished before the label lookup below, because their label name is
        // null.
        if (f.kind == Check) {
            auto* box = child<QCheckBox>(dialog, f.field);
            EXPECT_EQ(box->text(), f.text);
            EXPECT_EQ(box->isChecked(), f.stored != 0);
            continue;
        }
        // The minimum and maximum of a range share one label, so both rows name the same object
        // and text.
        EXPECT_EQ(child<QLabel>(dialog, f.label)->text(), f.text);
        if (f.kind == Percent) {
            // A QSpinBox holds integers, so the row's doubles are converted. They are whole
            // numbers and lose nothing.
            auto* box = child<QSpinBox>(dialog, f.field);
            EXPECT_EQ(box->value(), int(f.stored));
            EXPECT_EQ(box->suffix(), " %");
            EXPECT_EQ(box->minimum(), int(f.minimum));
            EXPECT_EQ(box->maximum(), int(f.maximum));
            EXPECT_EQ(box->singleStep(), int(f.step));
            continue;
        }
        auto* box = child<QDoubleSpinBox>(dialog, f.field);
        // A stored radius of 0.70 must be shown as 1.40. The number has passed through float on
        // its way, but the field rounds it to two decimals, and no expected value here needs more,
        // so the comparison as doubles holds.
        EXPECT_DOUBLE_EQ(box->value(), f.kind == Diameter ? 2 * f.stored : f.stored);
        EXPECT_EQ(box->suffix(), "mm");
        EXPECT_EQ(box->decimals(), 2);
        EXPECT_DOUBLE_EQ(box->minimum(), f.minimum);
        EXPECT_DOUBLE_EQ(box->maximum(), f.maximum);
        EXPECT_DOUBLE_EQ(box->singleStep(), f.step);
    }

    // Only the name is edited, and OK is confirmed, so the dialog does store something and has its
    // chance to touch the build values.
    child<QLineEdit>(dialog, "leDesignerName")->setText("Grace");
    BoxAnswerer answerer(QMessageBox::Ok);
    pressOk(dialog);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(prefs.getDesignerName(), "Grace");
    // Compared as floats, since that is how the values were stored: the double 0.91 and the float
    // 0.91f differ. Diameter rows compare the radius, so a shown diameter written back without
    // halving would fail.
    for (const Field& f : fields)
        EXPECT_FLOAT_EQ(f.get(prefs), float(f.stored)) << f.field;
}

// Unlike the general settings, this switch works without OK: one click changes both the stored
// setting and the device. Starting from on and from off makes the click run both ways.
TEST_F(PrefsDialogTest, TheSpaceMouseSwitchActsAtOnceAndSurvivesEscape) {
    for (bool startEnabled : {true, false}) {
        SCOPED_TRACE(startEnabled);
        prefs.setSpaceMouseEnabled(startEnabled);
        // A new rig for each pass, declared before the dialog so that it is destroyed after it, as
        // the dialog is given a bare pointer to the device.
        SpaceMouseRig rig;
        // The button is expected to show only for a running device, so the pass stops here if the
        // rig did not start.
        ASSERT_TRUE(rig.device->isRunning());
        // Brings the device in line with the stored setting, so that both start from the same
        // state and the click can be seen to flip both.
        if (startEnabled) rig.device->enable();
        PrefsDialog dialog(&prefs, rig.device.get(), nullptr, nullptr);
        dialog.show();
        auto* button = child<QToolButton>(dialog, "rbSpaceMouse");
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->isChecked(), startEnabled);
        button->click();
        EXPECT_EQ(prefs.getSpaceMouseEnabled(), !startEnabled);
        EXPECT_EQ(rig.device->isEnabled(), !startEnabled);
        BoxAnswerer answerer(QMessageBox::Ok);
        // Escape must neither ask nor take the switch back: with a start of true, the setting and
        // the device are both still false afterwards.
        pressEscape(&dialog);
        EXPECT_TRUE(answerer.texts.isEmpty());
        EXPECT_EQ(prefs.getSpaceMouseEnabled(), !startEnabled);
        EXPECT_EQ(rig.device->isEnabled(), !startEnabled);
    }
}

}  // namespace
