// The distalizer step's page: the configuration table and its marker, what a reopened project's markers
// put on the page, the teeth each side takes, the exclusive editors and editor mode, the conformed arm's
// marker and offset, leaving and cleaning.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "Commands/editors/scBracketEditor.h"
#include "distalizer_command_fixture.h"
#include "pick_exit.h"

namespace {

using meshkernel::point;

// Exercises the design step through its widgets and checks the page, the scene's objects and
// markers, and the step's own getters. Tests on the plain fixture prepare the scene before
// start(), because what the step finds on entry decides what it shows and seats; the editor tests
// begin with both sides already seated. Loops that start a step each round reset the document
// first and end the step last, so no round sees another's markers. The count in changed separates
// a real change from a restored or refused one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(DistalizerCommandTest, EachConfigurationSetsTypeOpacityAndGapAndOneSchemeMarkerKeepsIt) {
    start();
    ASSERT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageDD);
    ASSERT_EQ(ui()->cbDigitalDistalizerType->count(), 6);
    EXPECT_EQ(ui()->cbDigitalDistalizerType->itemText(0), "Configuration 1");
    EXPECT_EQ(ui()->cbDigitalDistalizerType->itemText(5), "Configuration 6");
    struct Case {
        int index;
        bool opaque;
        bool gap;
    };
    // Index 0 comes last because a combo box set to the index it already has emits nothing; in
    // this order each round moves to a different index and counts one change.
    const Case cases[] = {{1, false, true}, {2, true, false}, {3, true, true},
                          {4, false, true}, {5, true, false}, {0, true, true}};
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ui()->cbDigitalDistalizerType->setCurrentIndex(c.index);
        EXPECT_EQ(command->type(), c.index) << "no molar offset: the index is the type";
        EXPECT_EQ(command->isOpaque(), c.opaque);
        EXPECT_EQ(ui()->dsbDDGap->isEnabled(), c.gap);
        EXPECT_EQ(ui()->lbDDGap->isEnabled(), c.gap);
        // Still one after several choices: a new choice must replace or move the marker, not add
        // another.
        EXPECT_EQ(markerCount("DDscheme"), 1);
        Marker3D* scheme = marker("DDscheme");
        ASSERT_NE(scheme, nullptr);
        // The type is stored as the x coordinate, so configuration 4, at index 3, is kept as (3,
        // 0, 0).
        EXPECT_EQ(scheme->getPosition(), point(float(c.index), 0, 0));
        EXPECT_FALSE(scheme->isVisible());
        EXPECT_TRUE(scheme->isPersistent());
        EXPECT_FALSE(scheme->isPickable());
        EXPECT_EQ(changed->count(), ++changes);
    }
    EXPECT_TRUE(window->isModified());
}

// What the markers of a reopened project say comes back on the page; damaged values read as unset.
TEST_F(DistalizerCommandTest, AReopenedProjectsMarkersFillThePage) {
    struct Case {
        const char* name;
        // The x of "DDscheme", where the type is kept.
        float scheme;
        int type;
        float rightOffset;  // NaN: no "conHand_1"
        // Expected both in the spin box and, after entry, in the marker's x.
        double rightShown;
        float leftBend;  // z of "cHand_2"
        float leftBendAfter;
    };
    // Valid types run from 0 to 5, so 7, -1 and NaN all fall back to 0. In the last row the NaN
    // offset becomes 2.0 and the NaN bend becomes -1, while a bend of -1 or 0.5 that was stored as
    // a number is left alone.
    const Case cases[] = {
        {"a type, an offset", 2.0f, 2, 2.5f, 2.5, 3.0f, 3.0f},
        {"type 4 from an offset molar", 4.0f, 4, 3.4f, 3.4, 1.0f, 1.0f},
        {"out of range", 7.0f, 0, 2.0f, 2.0, -1.0f, -1.0f},
        {"negative", -1.0f, 0, 2.0f, 2.0, 0.5f, 0.5f},
        {"not numbers", kNaN, 0, kNaN, 2.0, kNaN, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->resetDocument();
        // The gap comes from the preferences, not from a marker, so it has to be set before the
        // step reads it on entry.
        preferences->setDDGap(0.05f);
        scene()->addMarker3D(point(c.scheme, 0, 0), 0, Qt::red, "DDscheme", "", "", 1.0f);
        // A damaged offset still says the arm is conformed.
        scene()->addMarker3D(point(c.rightOffset, 0, 0), 0.2f, Qt::black, "conHand_1", "", "", 1.0f);
        scene()->addMarker3D(point(-1, -1, c.leftBend), 0.2f, Qt::red, "cHand_2", "", "", 1.0f);
        {
            // Sets a known 2.0 without running the slot, so a value left by an earlier round
            // cannot pass for a restored one: 2.5 and 3.4 can then only come from the marker. The
            // block ends with this scope, before the step starts.
            const QSignalBlocker block(ui()->dsbOffRight);
            ui()->dsbOffRight->setValue(2.0);
        }
        start();
        EXPECT_EQ(command->type(), c.type);
        EXPECT_EQ(ui()->cbDigitalDistalizerType->currentIndex(), c.type);
        EXPECT_EQ(ui()->dsbDDGap->isEnabled(), c.type != 2 && c.type != 5);
        // 0.05f widened to double is not exactly 0.05; the spin box rounds to its decimals, which
        // is what lets so tight a comparison hold.
        EXPECT_DOUBLE_EQ(ui()->dsbDDGap->value(), 0.05);
        EXPECT_TRUE(ui()->pbConformRight->isChecked());
        EXPECT_TRUE(ui()->dsbOffRight->isEnabled());
        EXPECT_TRUE(ui()->lbOffRight->isEnabled());
        EXPECT_NEAR(ui()->dsbOffRight->value(), c.rightShown, 1e-6);
        // The marker itself must be repaired, not just the page: a NaN left in it would fail,
        // since no comparison with NaN is true.
        EXPECT_NEAR(marker("conHand_1")->getPosition()[0], float(c.rightShown), 1e-6f);
        EXPECT_FALSE(ui()->pbConformLeft->isChecked());
        EXPECT_FALSE(ui()->dsbOffLeft->isEnabled());
        EXPECT_EQ(marker("cHand_2")->getPosition()[2], c.leftBendAfter);
        EXPECT_EQ(changed->count(), 0) << "restoring is no change";
        EXPECT_FALSE(window->isModified());
        // The step is ended before the next round resets the document it works on.
        endStep(command);
    }
}

TEST_F(DistalizerCommandTest, WithoutSegmentedTeethNoSideIsDesignedAndTheMessageNamesTheTeeth) {
    start();
    // With no teeth at all, the attachment falls back from the first premolar to the canine, so
    // the message names 13 and 23 rather than 14 and 24.
    EXPECT_EQ(message(), "These teeth are not segmented: 13, 16, 23, 26.\nTheir side has no distalizer.");
    for (QPushButton* b :
         {ui()->pbCAnteriorRight, ui()->pbCMiddleRight, ui()->pbCPosteriorRight, ui()->pbCAnteriorLeft,
          ui()->pbCMiddleLeft, ui()->pbCPosteriorLeft, ui()->pbConformRight, ui()->pbConformLeft})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(command->isDefined());
    EXPECT_FALSE(command->isCompleted()) << "nothing designed is not a finished step";
    // A type change still stores the type but seats nothing.
    ui()->cbDigitalDistalizerType->setCurrentIndex(3);
    EXPECT_EQ(marker("DDscheme")->getPosition()[0], 3.0f);
    EXPECT_EQ(object("bracket_16"), nullptr);
}

// A segmented tooth the step cannot seat its part on (here a first molar whose crown lies off its own
// frame): the step says which tooth and what to check, rather than leave the page as if it had nothing to do.
TEST_F(DistalizerCommandTest, ATubeThatCannotBeSeatedIsNamed) {
    loadArch();
    Object3D* molar = object("tooth_16");
    ASSERT_NE(molar, nullptr);
    // Only the vertices are moved, 200 units along the tooth's own Y axis. The frame stays where
    // it was, so the tooth is still present and segmented but its crown is not where its frame
    // says.
    const meshkernel::point away = 200.0f * molar->mesh->getFrameAxisY();
    for (meshkernel::point& v : molar->mesh->vertices)
        v += away;
    start();
    EXPECT_EQ(object("bracket_16"), nullptr);
    EXPECT_NE(object("bracket_26"), nullptr) << "the other side is seated";
    EXPECT_EQ(message(), "The distalizer could not be seated on these teeth: 16.\nCheck their segmentation.");
    // One side that fails is enough to keep the step incomplete, even with the other seated.
    EXPECT_FALSE(command->isCompleted());
}

// The first premolar when it is segmented, else the canine; a reopened project's attachment wins.
TEST_F(DistalizerCommandTest, EachSideTakesItsAttachmentTooth) {
    struct Case {
        const char* name;
        const char* removedTooth;  // "" none
        const char* existingPart;  // "" none
        const char* right;
        const char* left;
    };
    const Case cases[] = {
        {"premolars", "", "", "14", "24"},
        {"no right premolar", "14", "", "13", "24"},
        {"a reopened canine attachment", "", "bracket_23", "14", "23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->resetDocument();
        loadArch();
        // The scene is altered between loading and starting because the attachment tooth is chosen
        // on entry.
        if (*c.removedTooth) scene()->removeObject3DNamed(QString("tooth_") + c.removedTooth, false);
        // Any mesh will do, here the first tooth's crown: it is the name "bracket_23" that must
        // win over the segmented tooth 24.
        if (*c.existingPart)
            scene()->addObject3D(new meshkernel::Mesh(*teeth[0].crown), c.existingPart, false, false);
        start();
        // Sides are numbered 0 for right and 1 for left in these calls, but 1 and 2 in marker
        // names such as "conHand_1" and "conHand_2".
        EXPECT_EQ(command->attachTooth(0), c.right);
        EXPECT_EQ(command->attachTooth(1), c.left);
        EXPECT_EQ(command->tubeTooth(0), "16");
        EXPECT_EQ(command->tubeTooth(1), "26");
        EXPECT_TRUE(command->sideHasTeeth(0));
        EXPECT_TRUE(command->sideHasTeeth(1));
        EXPECT_TRUE(command->hasArchStructure());
        endStep(command);
    }
}

// Starts each test with the arch loaded and both sides seated. A missing bracket is a fatal
// failure in SetUp(), after which googletest skips the test body, so the tests can rely on the
// four brackets.
class DistalizerEditorsTest : public DistalizerCommandTest {
protected:
    void SetUp() override {
        DistalizerCommandTest::SetUp();
        loadArch();
        start();
        // The first entry seats the parts of both sides.
        for (const char* part : {"bracket_14", "bracket_16", "bracket_24", "bracket_26"})
            ASSERT_NE(object(part), nullptr) << part;
    }
};

TEST_F(DistalizerEditorsTest, TheFirstEntrySeatsBothSidesAndTheStepIsDefined) {
    EXPECT_TRUE(command->isDefined());
    EXPECT_NE(object("jig_16"), nullptr);
    EXPECT_NE(object("jig_26"), nullptr);
}

// One editor at a time: each side button closes what was open and unchecks the others silently.
TEST_F(DistalizerEditorsTest, TheSideEditorsAreOneExclusiveChoiceInEditorMode) {
    ui()->pbCPosteriorLeft->setChecked(true);
    ASSERT_NE(command->openBracketEditor(), nullptr);
    EXPECT_EQ(command->openBracketEditor()->getToothId(), "26");
    EXPECT_TRUE(navigationLocked());

    ui()->pbCAnteriorRight->setChecked(true);
    EXPECT_FALSE(ui()->pbCPosteriorLeft->isChecked());
    ASSERT_NE(command->openBracketEditor(), nullptr);
    EXPECT_EQ(command->openBracketEditor()->getToothId(), "14");
    // Closing an editor on its own frees the navigation, so handing over from one editor to the
    // next must still end with it locked.
    EXPECT_TRUE(navigationLocked());

    // Unchecking the open editor's button closes it and frees the navigation.
    ui()->pbCAnteriorRight->setChecked(false);
    EXPECT_EQ(command->openBracketEditor(), nullptr);
    EXPECT_TRUE(navigationFree());

    // A type change closes an open editor too, without the button's slot.
    ui()->pbCPosteriorRight->setChecked(true);
    ASSERT_NE(command->openBracketEditor(), nullptr);
    // Taken after the editor has opened, so that only the type change and the closing it causes
    // are counted.
    const int before = changed->count();
    ui()->cbDigitalDistalizerType->setCurrentIndex(1);
    EXPECT_EQ(command->openBracketEditor(), nullptr);
    EXPECT_FALSE(ui()->pbCPosteriorRight->isChecked());
    EXPECT_TRUE(navigationFree());
    EXPECT_EQ(changed->count(), before + 1) << "the type change alone";
}

TEST_F(DistalizerEditorsTest, AnEditorAskedForAMissingPartOrToothOpensNothing) {
    struct Case {
        const char* removed;
        // A pointer to member names the button without needing a window; it is resolved on the
        // live page in the loop.
        QPushButton* Ui_MainWindow::*button;
        const char* tooth;
    };
    // The first row lacks the part, the second lacks the tooth while "bracket_24" is still in the
    // scene; both must be refused with the same message.
    const Case cases[] = {
        {"bracket_16", &Ui_MainWindow::pbCPosteriorRight, "16"},
        {"tooth_24", &Ui_MainWindow::pbCAnteriorLeft, "24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        scene()->removeObject3DNamed(c.removed, false);
        // Emptied so that the text checked below comes from this attempt and not from an earlier
        // round.
        clearMessage();
        const int before = changed->count();
        QPushButton* button = ui()->*c.button;
        button->setChecked(true);
        // The button must spring back, or the page would show an editor as open when there is
        // none.
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(command->openBracketEditor(), nullptr);
        EXPECT_TRUE(navigationFree());
        EXPECT_EQ(message(), QString("Tooth %1 has no part to edit.").arg(c.tooth));
        EXPECT_EQ(changed->count(), before);
    }
}

// Escape or the Cancel shown for the held navigation closes any open editor as its button does.
TEST_F(DistalizerEditorsTest, EscapeOrCancelClosesTheOpenEditorAndFreesTheNavigation) {
    // Qt gives key focus and shortcuts only to an active window, so this has to succeed before
    // Escape is tried.
    ASSERT_TRUE(activateWindow(window.get()));
    // Two buttons by two ways out make four rounds on the same step; each can start only because
    // the one before left the editor closed and the navigation free.
    for (QPushButton* button : {ui()->pbCPosteriorLeft, ui()->pbCAnteriorRight})
        for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
            SCOPED_TRACE(button->objectName().toStdString() + " by " + pickExitName(way));
            button->setChecked(true);
            ASSERT_NE(command->openBracketEditor(), nullptr);
            ASSERT_TRUE(navigationLocked());
            ASSERT_TRUE(pickCancelShown(window.get())) << "a visible way out while an editor is open";
            takePickExit(window.get(), way, ui()->dsbOffLeft);
            EXPECT_EQ(command->openBracketEditor(), nullptr);
            EXPECT_FALSE(button->isChecked());
            EXPECT_TRUE(navigationFree());
            EXPECT_FALSE(pickCancelShown(window.get()));
        }
}

TEST_F(DistalizerEditorsTest, LeavingClosesTheEditorFreesTheNavigationAndTheArchStructure) {
    ui()->pbCPosteriorRight->setChecked(true);
    ASSERT_TRUE(navigationLocked());
    ASSERT_TRUE(command->hasArchStructure());
    // Leaving ends the step but does not destroy the object, so its getters can still be asked;
    // the arch structure must go now rather than with the destructor.
    command->leaveCommand();
    EXPECT_EQ(command->openBracketEditor(), nullptr);
    EXPECT_FALSE(ui()->pbCPosteriorRight->isChecked());
    EXPECT_TRUE(navigationFree());
    EXPECT_FALSE(command->hasArchStructure());
}

TEST_F(DistalizerEditorsTest, ConformedStoresItsOffsetInItsMarkerAndUncheckingRemovesIt) {
    {
        // The offset is entered silently before the arm is conformed, so the 2.5 in the marker
        // must have been read from the box when the button was checked.
        const QSignalBlocker block(ui()->dsbOffRight);
        ui()->dsbOffRight->setValue(2.5);
    }
    ui()->pbConformRight->setChecked(true);
    Marker3D* conformed = marker("conHand_1");
    ASSERT_NE(conformed, nullptr);
    EXPECT_EQ(conformed->getPosition(), point(2.5f, 0, 0));
    EXPECT_FALSE(conformed->isVisible());
    EXPECT_TRUE(conformed->isPersistent());
    EXPECT_TRUE(ui()->dsbOffRight->isEnabled());
    EXPECT_TRUE(ui()->lbOffRight->isEnabled());
    EXPECT_EQ(marker("conHand_2"), nullptr);

    ui()->dsbOffRight->setValue(3.1);
    // The marker is looked up again instead of using the earlier pointer, which would dangle if
    // the step replaced the marker to store 3.1.
    EXPECT_NEAR(marker("conHand_1")->getPosition()[0], 3.1f, 1e-6f);

    ui()->pbConformRight->setChecked(false);
    EXPECT_EQ(marker("conHand_1"), nullptr);
    EXPECT_FALSE(ui()->dsbOffRight->isEnabled());
    EXPECT_FALSE(ui()->lbOffRight->isEnabled());
}

TEST_F(DistalizerEditorsTest, AnOffsetWithoutItsConformedArmChangesNothing) {
    ASSERT_EQ(marker("conHand_2"), nullptr);
    const int before = changed->count();
    logcapture::startCapture();
    // A disabled spin box still emits when code sets a new value; disabling holds back the user
    // only, so the slot itself has to notice that the marker is missing.
    ui()->dsbOffLeft->setValue(3.0);
    EXPECT_EQ(marker("conHand_2"), nullptr);
    EXPECT_EQ(changed->count(), before);
    // Tells a refused change from one that never arrived: without this check the test would also
    // pass if the slot had not run.
    EXPECT_TRUE(logcapture::loggedLineWith({"no conformed arm"}));
}

TEST_F(DistalizerEditorsTest, CleaningRemovesTheDesignButKeepsTheConfiguration) {
    // A type other than 0, so that finding 3 after the cleaning proves it was kept and not reset
    // to the fallback.
    ui()->cbDigitalDistalizerType->setCurrentIndex(3);
    ui()->pbConformLeft->setChecked(true);
    scene()->addMarker3D(point(-1, 2, -1), 0.2f, Qt::red, "cHand_1", "", "", 1.0f);
    command->cleanResults();
    for (const char* name : {"bracket_14", "jig_14", "cut_14", "bracket_16", "jig_16", "bracket_24",
                             "bracket_26", "jig_26", "connector_16", "dd_arm_1", "dd_arm_2"})
        EXPECT_EQ(object(name), nullptr) << name;
    // The bend and offset markers belong to the design and go with it, unlike "DDscheme", which
    // holds the configuration.
    EXPECT_EQ(marker("cHand_1"), nullptr);
    EXPECT_EQ(marker("conHand_2"), nullptr);
    EXPECT_EQ(marker("DDscheme")->getPosition()[0], 3.0f);
    EXPECT_NE(object("tooth_16"), nullptr) << "the teeth are the segmentation's";
    // The teeth and the type remain, yet the step is undefined again, so neither of them alone
    // makes it defined.
    EXPECT_FALSE(command->isDefined());
}

}  // namespace
