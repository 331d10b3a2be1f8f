// The preferences dialog on a Preferences object in the test's settings folder: what it shows, what OK,
// the question and Escape store, and that the read-only build page never rewrites a stored value.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "dialog_support.h"
#include "dialogs/prefsdialog.h"
#include "settings/preferences.h"

namespace {

void pressOk(QWidget& dialog) {
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

class PrefsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs.setLanguage(0);
        prefs.setThreeButtonsMouse(false);
        prefs.setNonNativeFileDialog(false);
        prefs.setDesignerName(QStringLiteral("Ada"));
        prefs.setDesignerEmail(QStringLiteral("ada@example.org"));
        prefs.setSpaceMouseEnabled(true);
    }
    Preferences prefs;
};

TEST_F(PrefsDialogTest, ShowsTheStoredGeneralSettings) {
    struct Case {
        int language;
        bool threeButtons;
        bool nonNative;
        bool english, italian, two, three;
    };
    const Case cases[] = {
        {0, false, false, true, false, true, false},
        {1, true, true, false, true, false, true},
        {5, false, true, false, false, true, false},  // an unknown language checks neither button
    };
    for (const Case& c : cases) {
        prefs.setLanguage(c.language);
        prefs.setThreeButtonsMouse(c.threeButtons);
        prefs.setNonNativeFileDialog(c.nonNative);
        PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
        SCOPED_TRACE(c.language);
        EXPECT_EQ(dialog.windowTitle(), "3DTavro Viewer");
        EXPECT_EQ(child<QRadioButton>(dialog, "rbEnglish_prefs")->isChecked(), c.english);
        EXPECT_EQ(child<QRadioButton>(dialog, "rbItalian_prefs")->isChecked(), c.italian);
        EXPECT_EQ(child<QToolButton>(dialog, "rb2ButtonsMouse")->isChecked(), c.two);
        EXPECT_EQ(child<QToolButton>(dialog, "rb3ButtonsMouse")->isChecked(), c.three);
        EXPECT_EQ(child<QCheckBox>(dialog, "cbSimplifiedFileDialogs")->isChecked(), c.nonNative);
        EXPECT_EQ(child<QCheckBox>(dialog, "cbSimplifiedFileDialogs2")->isChecked(), c.nonNative);
        EXPECT_EQ(child<QLineEdit>(dialog, "leDesignerName")->text(), "Ada");
        EXPECT_EQ(child<QLineEdit>(dialog, "leDesignerEmail")->text(), "ada@example.org");
        // Without a running 3-D mouse its button stays hidden.
        EXPECT_TRUE(child<QToolButton>(dialog, "rbSpaceMouse")->isHidden());
        for (const char* hidden : {"cbSimplifiedFileDialogs2", "cbAutomaticSave", "pbResetToFactory",
                                   "pbExportPrefs", "pbImportPrefs", "frArmsDiameterRanges", "dsbDDGap_prefs",
                                   "dsbRetainerIntOffset_prefs", "dsbFaceOffset_prefs"})
            EXPECT_TRUE(child<QWidget>(dialog, hidden)->isHidden()) << hidden;
        for (const char* readOnly : {"dsbExtOffset_prefs", "tbExtOffset_prefs", "cbAddModelTag",
                                     "sbPreviewArchesOpacity", "cbCustomArmsDiametersRanges"})
            EXPECT_FALSE(child<QWidget>(dialog, readOnly)->isEnabled()) << readOnly;
    }
}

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
        SetUp();
        PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
        dialog.show();
        auto* name = child<QLineEdit>(dialog, "leDesignerName");
        switch (c.edit) {
            case None:
                break;
            case Name:
                name->setText("Grace");
                break;
            case NameRestored:
                name->setText("Grace");
                name->setText("Ada");
                break;
            case Italian:
                child<QRadioButton>(dialog, "rbItalian_prefs")->click();
                break;
            case ThreeButtons:
                child<QToolButton>(dialog, "rb3ButtonsMouse")->click();
                break;
            case Simplified:
                child<QCheckBox>(dialog, "cbSimplifiedFileDialogs")->click();
                break;
        }
        BoxAnswerer answerer(c.answer);
        pressOk(dialog);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(answerer.texts.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(answerer.texts[0], "Are you sure you want to change your preferences?");
            EXPECT_EQ(answerer.informativeTexts[0], "Some changes of preference will be active at next run.");
        }
        EXPECT_EQ(prefs.getDesignerName(), c.edit == Name && c.stored ? "Grace" : "Ada");
        EXPECT_EQ(prefs.getLanguage(), c.edit == Italian && c.stored ? 1 : 0);
        EXPECT_EQ(prefs.getThreeButtonsMouse(), c.edit == ThreeButtons && c.stored);
        EXPECT_EQ(prefs.getNonNativeFileDialog(), c.edit == Simplified && c.stored);
    }
}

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
    prefs.setRetainerIntOffset(0.02f);
    prefs.setExtOffset(0.0f);
    prefs.setArmsTBRadius(0.1f);
    prefs.setArmsTBDiameterMin(1.4f);
    prefs.setArmsTBDiameterMax(1.7f);
    prefs.setSupportsRadius(0.6f);
    PrefsDialog dialog(&prefs, nullptr, nullptr, nullptr);
    dialog.show();
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "dsbRetainerIntOffset_prefs")->value(), 0.03);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "dsbExtOffset_prefs")->value(), 0.40);
    // The arm diameter follows its range, and the diameter rows show twice the radius.
    auto* arm = child<QDoubleSpinBox>(dialog, "dsbArmsTBDiameter_prefs");
    EXPECT_DOUBLE_EQ(arm->minimum(), 1.4);
    EXPECT_DOUBLE_EQ(arm->maximum(), 1.7);
    EXPECT_DOUBLE_EQ(arm->value(), 1.4);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "dsbSupportsDiameter_prefs")->value(), 1.2);

    child<QLineEdit>(dialog, "leDesignerName")->setText("Grace");
    BoxAnswerer answerer(QMessageBox::Ok);
    pressOk(dialog);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(prefs.getDesignerName(), "Grace");
    EXPECT_FLOAT_EQ(prefs.getRetainerIntOffset(), 0.02f);
    EXPECT_FLOAT_EQ(prefs.getExtOffset(), 0.0f);
    EXPECT_FLOAT_EQ(prefs.getArmsTBRadius(), 0.1f);
    EXPECT_FLOAT_EQ(prefs.getSupportsRadius(), 0.6f);
}

TEST_F(PrefsDialogTest, TheSpaceMouseSwitchActsAtOnceAndSurvivesEscape) {
    for (bool startEnabled : {true, false}) {
        SCOPED_TRACE(startEnabled);
        prefs.setSpaceMouseEnabled(startEnabled);
        SpaceMouseRig rig;
        ASSERT_TRUE(rig.device->isRunning());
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
        pressEscape(&dialog);
        EXPECT_TRUE(answerer.texts.isEmpty());
        EXPECT_EQ(prefs.getSpaceMouseEnabled(), !startEnabled);
        EXPECT_EQ(rig.device->isEnabled(), !startEnabled);
    }
}

}  // namespace
