// The 3-D mouse dialog on a driver over the scripted HID source: the controls show the driver's
// settings, every edit reaches the driver at once, OK stores, and every other way out restores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "dialog_support.h"
#include "dialogs/spacemousedialog.h"
#include "settings/preferences.h"

namespace {

using S = SpaceMouseSettings;
// The index of a name here is also the index into the speed, axisActive and axisSwap arrays, and
// the name is part of the widget names: index 3 gives cbRXActive, cbRXSwap and hsRX. A changed
// order would compare controls with the wrong axis.
const char* const kAxes[] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};

QCheckBox* activeBox(QWidget& d, int axis) {
    return child<QCheckBox>(d, QStringLiteral("cb%1Active").arg(kAxes[axis]));
}
QCheckBox* swapBox(QWidget& d, int axis) {
    return child<QCheckBox>(d, QStringLiteral("cb%1Swap").arg(kAxes[axis]));
}
QSlider* slider(QWidget& d, int axis) {
    return child<QSlider>(d, QStringLiteral("hs%1").arg(kAxes[axis]));
}
QPushButton* boxButton(QWidget& d, QDialogButtonBox::StandardButton which) {
    return child<QDialogButtonBox>(d, "buttonBox")->button(which);
}

// Output report 0x04 with the LED state: the last one written, -1 for none.
int lastLed(FakeHidState& state) {
    // A last write that is not two bytes starting with 0x04 gives -2, which can match neither LED
    // state nor the -1 for no write.
    const auto writes = state.ledWrites();
    if (writes.empty()) return -1;
    return writes.back().size() == 2 && writes.back()[0] == 0x04 ? writes.back()[1] : -2;
}

// The speeds all differ, so a slider tied to the wrong axis shows. RX (index 3) is the one axis
// switched off, which leaves the translation group complete and the rotation group incomplete.
S opening() {
    S s;
    s.dominant = true;
    s.zoomForwardBackward = false;
    s.speed = {10, -20, 30, 0, 5, -99};
    s.axisActive = {true, true, true, false, true, true};
    s.axisSwap = {false, true, false, false, false, true};
    s.threshold = 7;
    s.buttonFunction = {S::NextStep, S::PreviousStep, S::DoNothing, S::ShowPreferences, S::FitView};
    return s;
}

class SpaceMouseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a driver that is not there.
        ASSERT_TRUE(rig.device->isRunning());
        // The driver gets its settings before the dialog is built, because the dialog takes its
        // opening state from the driver.
        rig.device->setSettings(opening());
        rig.device->enable();
        // What the store held before the dialog; later compared to show that only OK writes to it.
        stored = prefs.getSpaceMouseSettings();
        dialog = std::make_unique<SpaceMouseDialog>(rig.device.get(), &prefs, nullptr);
        dialog->show();
    }
    // The dialog holds pointers to the driver and the preferences, so it is destroyed while both
    // still exist.
    void TearDown() override { dialog.reset(); }

    SpaceMouseRig rig;
    Preferences prefs;
    S stored;
    std::unique_ptr<SpaceMouseDialog> dialog;
};

TEST_F(SpaceMouseDialogTest, ShowsTheDriverSettingsAndSendsNothingOnOpening) {
    QWidget& d = *dialog;
    const S s = opening();
    EXPECT_EQ(d.windowTitle(), "3DTavro Viewer");
    EXPECT_EQ(child<QLabel>(d, "lbManufacturerName")->text(), "3Dconnexion");
    EXPECT_EQ(child<QLabel>(d, "lbDeviceName")->text(), "SpaceMouse");
    for (int axis = 0; axis < 6; ++axis) {
        SCOPED_TRACE(kAxes[axis]);
        EXPECT_EQ(activeBox(d, axis)->isChecked(), s.axisActive[axis]);
        EXPECT_EQ(swapBox(d, axis)->isChecked(), s.axisSwap[axis]);
        EXPECT_EQ(slider(d, axis)->value(), s.speed[axis]);
        // Swap box and slider can be used only while their axis is active: RX opens switched off,
        // so cbRXSwap and hsRX are disabled.
        EXPECT_EQ(swapBox(d, axis)->isEnabled(), s.axisActive[axis]);
        EXPECT_EQ(slider(d, axis)->isEnabled(), s.axisActive[axis]);
    }
    // A group box is checked only when all three of its axes are on: TX, TY and TZ are, while RX
    // is off and leaves cbRotation unchecked.
    EXPECT_TRUE(child<QCheckBox>(d, "cbPanAndZoom")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "cbRotation")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "cbDominant")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(d, "rbZoomUpDown")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "cbLed")->isChecked());
    EXPECT_EQ(child<QSlider>(d, "hsMinTh")->value(), 7);
    for (int k = 0; k < 5; ++k) {
        auto* box = child<QComboBox>(d, QStringLiteral("cbButton%1").arg(k + 1));
        EXPECT_EQ(box->count(), 5);
        // The function's value serves as the index in the list, so the order of the items and the
        // order of the enum must stay in step.
        EXPECT_EQ(box->currentIndex(), s.buttonFunction[k]);
        // Rows 3 to 5 are hidden but still carry their functions.
        EXPECT_EQ(box->isHidden(), k >= 2);
    }
    EXPECT_EQ(child<QComboBox>(d, "cbButton1")->itemText(4), "Do nothing");
    // Setting a slider from code emits valueChanged too, so the driver is read back to see that
    // filling the controls left its speeds alone.
    EXPECT_EQ(rig.device->getSettings().speed, s.speed);
}

TEST_F(SpaceMouseDialogTest, EveryEditReachesTheDriverAtOnce) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> edit;
        std::function<bool(const S&)> holds;
    };
    // The cases run one after another on the same dialog and touch different settings. Each moves
    // its setting away from the opening value, or the check would pass without the edit: the TY
    // speed goes from -20 to 42, the threshold from 7 to 55, and button 5 from FitView to
    // NextStep.
    const Case cases[] = {
        {"speed", [](QWidget& d) { slider(d, 1)->setValue(42); },
         [](const S& s) { return s.speed[1] == 42; }},
        {"swap", [](QWidget& d) { swapBox(d, 0)->click(); }, [](const S& s) { return s.axisSwap[0]; }},
        {"dominant", [](QWidget& d) { child<QCheckBox>(d, "cbDominant")->click(); },
         [](const S& s) { return !s.dominant; }},
        {"forward/backward", [](QWidget& d) { child<QRadioButton>(d, "rbZoomForwardBackward")->click(); },
         [](const S& s) { return s.zoomForwardBackward; }},
        {"threshold", [](QWidget& d) { child<QSlider>(d, "hsMinTh")->setValue(55); },
         [](const S& s) { return s.threshold == 55; }},
        {"hidden button 5", [](QWidget& d) { child<QComboBox>(d, "cbButton5")->setCurrentIndex(3); },
         [](const S& s) { return s.buttonFunction[4] == S::NextStep; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(*dialog);
        EXPECT_TRUE(c.holds(rig.device->getSettings()));
    }
}

TEST_F(SpaceMouseDialogTest, AxisSwitchesAndTheirGroupsFollowEachOther) {
    QWidget& d = *dialog;
    auto* panZoom = child<QCheckBox>(d, "cbPanAndZoom");
    // Switching one axis off unchecks the group box, but this must not run on to the other two
    // axes.
    activeBox(d, S::TY)->click();
    EXPECT_FALSE(panZoom->isChecked());
    EXPECT_FALSE(swapBox(d, S::TY)->isEnabled());
    EXPECT_FALSE(slider(d, S::TY)->isEnabled());
    EXPECT_TRUE(activeBox(d, S::TX)->isChecked());
    EXPECT_TRUE(activeBox(d, S::TZ)->isChecked());
    EXPECT_FALSE(rig.device->getSettings().axisActive[S::TY]);

    // The box is unchecked now, so the click checks it, which brings TY back together with its
    // swap box and slider.
    panZoom->click();
    for (int axis : {S::TX, S::TY, S::TZ}) {
        EXPECT_TRUE(activeBox(d, axis)->isChecked());
        EXPECT_TRUE(swapBox(d, axis)->isEnabled());
        EXPECT_TRUE(slider(d, axis)->isEnabled());
    }
    // One rotation was off at opening: the group switch turns on all three.
    child<QCheckBox>(d, "cbRotation")->click();
    // Both groups have been switched on by now, so all six axes must be active in the driver.
    const S now = rig.device->getSettings();
    for (bool on : now.axisActive)
        EXPECT_TRUE(on);
}

TEST_F(SpaceMouseDialogTest, OkStoresWhatTheDriverHas) {
    slider(*dialog, S::RZ)->setValue(60);
    child<QComboBox>(*dialog, "cbButton1")->setCurrentIndex(S::FitView);
    boxButton(*dialog, QDialogButtonBox::Ok)->click();
    const S saved = prefs.getSpaceMouseSettings();
    EXPECT_EQ(saved.speed[S::RZ], 60);
    EXPECT_EQ(saved.buttonFunction[0], S::FitView);
    EXPECT_EQ(saved.buttonFunction[2], S::DoNothing);  // hidden rows stored unchanged
    // The opening settings do not set a manufacturer, yet the stored record must carry one.
    EXPECT_EQ(saved.manufacturer, "3Dconnexion");
    EXPECT_EQ(rig.device->getSettings().speed[S::RZ], 60);
    // A fresh store reads the same record back.
    EXPECT_EQ(Preferences().getSpaceMouseSettings(), saved);
}

TEST_F(SpaceMouseDialogTest, EveryOtherWayOutRestoresTheOpeningSettingsAndLed) {
    enum Way { Cancel, Escape, Close };
    for (Way way : {Cancel, Escape, Close}) {
        SCOPED_TRACE(way);
        // The new dialog is built before the old one is destroyed. Each turn starts from what the
        // driver holds, so a turn that failed to restore would also spoil the next.
        dialog = std::make_unique<SpaceMouseDialog>(rig.device.get(), &prefs, nullptr);
        dialog->show();
        child<QCheckBox>(*dialog, "cbLed")->click();
        EXPECT_EQ(lastLed(*rig.state), 0);  // the LED follows at once
        slider(*dialog, S::TX)->setValue(-50);
        if (way == Cancel) boxButton(*dialog, QDialogButtonBox::Cancel)->click();
        if (way == Escape) pressEscape(dialog.get());
        if (way == Close) dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        const S now = rig.device->getSettings();
        EXPECT_EQ(now.speed, opening().speed);
        // The LED was on at opening, so restoring means the setting is true again and a report
        // with 1 has followed the 0.
        EXPECT_TRUE(now.ledsActive);
        EXPECT_EQ(lastLed(*rig.state), 1);
        EXPECT_EQ(prefs.getSpaceMouseSettings(), stored);
    }
}

TEST_F(SpaceMouseDialogTest, ResetAndRestoreDefaultsAskFirst) {
    struct Case {
        QDialogButtonBox::StandardButton button;
        QMessageBox::StandardButton answer;
        const char* question;
        int expectedSpeedTX;  // after the edit to 80
    };
    // The three possible speeds differ, so the outcomes cannot be confused: 80 is the edit kept,
    // 10 the opening value, 0 the factory value.
    const Case cases[] = {
        {QDialogButtonBox::Reset, QMessageBox::Cancel, "Reset parameters to initial values?", 80},
        {QDialogButtonBox::Reset, QMessageBox::Ok, "Reset parameters to initial values?", 10},
        {QDialogButtonBox::RestoreDefaults, QMessageBox::Cancel, "Restore parameters to default?", 80},
        {QDialogButtonBox::RestoreDefaults, QMessageBox::Ok, "Restore parameters to default?", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        slider(*dialog, S::TX)->setValue(80);
        {
            // Set up before the click, because the question is asked and answered while the click
            // is still running. It lives for one turn, so its list holds that turn's question
            // alone.
            BoxAnswerer answerer(c.answer);
            boxButton(*dialog, c.button)->click();
            ASSERT_EQ(answerer.texts.size(), 1);
            EXPECT_EQ(answerer.texts[0], c.question);
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(rig.device->getSettings().speed[S::TX], c.expectedSpeedTX);
        EXPECT_EQ(slider(*dialog, S::TX)->value(), c.expectedSpeedTX);
        // Even a confirmed reset changes just the driver and the controls, not the store.
        EXPECT_EQ(prefs.getSpaceMouseSettings(), stored);
    }
    // Restore Defaults, then Cancel: the driver goes back to the opening values, not the factory ones.
    boxButton(*dialog, QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(rig.device->getSettings().speed, opening().speed);
}

}  // namespace
