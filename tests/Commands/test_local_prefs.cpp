// The workflow's local build parameters against the global preferences, and the project's notes and
// order record.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>

#include "3DView/glwidget.h"
#include "Commands/projectnotes.h"
#include "Commands/wizardlocalprefs.h"
#include "scene_test_support.h"
#include "settings/preferences.h"

namespace {

// Concrete WizardLocalPrefs for the tests: the scheme comes from a plain field, so a test can
// switch branches between two calls, and notifications are only counted.
class TestLocalPrefs : public WizardLocalPrefs {
public:
    using WizardLocalPrefs::WizardLocalPrefs;
    int currentScheme = -1;
    int notified = 0;

protected:
    int scheme() const override { return currentScheme; }
    HelpOnScene* helpOnScene() const override { return nullptr; }
    void notifyCurrentStepOfLocalPrefs() override { ++notified; }
};

class LocalPrefsTest : public ::testing::Test {
protected:
    Preferences prefs;
    // Built from the address of prefs, so prefs has to be declared first: members are constructed
    // in order and destroyed in reverse.
    TestLocalPrefs local{&prefs};
};

TEST_F(LocalPrefsTest, LoadCopiesTheMirroredValuesAndKeepsTheFlags) {
    prefs.setExtOffset(0.7f);
    // Index 1 is the width mirrored in tArmsWidth4; index 0 belongs to tArmsWidth2, as the save
    // test shows.
    prefs.setTArmsWidth(1, 1.3f);
    prefs.setTubeHoleHeight(0.45f);
    // These four are set on the record before loading, to tell what a load leaves alone from what
    // it resets: 9.0 and the flag survive, while ring type 2 and height 3.0 go back to 1 and 1.0.
    local.processPrefs.spareParameter = 9.0f;
    local.processPrefs.undercutsCorrectionDisabled = true;
    local.processPrefs.tadRingType = 2;
    local.processPrefs.tadRingHeight = 3.0f;
    local.loadLocalPrefs(false);
    const ProcessPrefs p = local.localPrefs();
    EXPECT_EQ(p.extOffset, 0.7f);
    EXPECT_EQ(p.tArmsWidth4, 1.3f);
    EXPECT_EQ(p.tubeHoleHeight, 0.45f);
    EXPECT_EQ(p.spareParameter, 9.0f);
    EXPECT_TRUE(p.undercutsCorrectionDisabled);
    EXPECT_EQ(p.tadRingType, 1);
    EXPECT_EQ(p.tadRingHeight, 1.0f);
}

TEST_F(LocalPrefsTest, FactoryResetComesBeforeTheCopy) {
    // If the copy were made before the reset, the local record would still hold 5.0 while the
    // preferences held the factory value, and the second check would fail.
    prefs.setExtOffset(5.0f);
    local.loadLocalPrefs(true);
    EXPECT_NE(prefs.getExtOffset(), 5.0f);
    EXPECT_EQ(local.localPrefs().extOffset, prefs.getExtOffset());
}

TEST_F(LocalPrefsTest, OpenedProjectWithoutOwnValuesKeepsTheLocalOnes) {
    local.loadLocalPrefs(false);
    local.processPrefs.extOffset = 0.55f;
    // An unset local value is filled from the preferences even though the opened record is
    // ignored, so -1.0 turns into 0.33 while the set 0.55 stays.
    local.processPrefs.minDistance = -1.0f;
    prefs.setMinDistance(0.33f);
    ProcessPrefs opened;  // extOffset -1.0: saved without local parameters
    // Without a valid extOffset the whole record is passed over, so this 5.0 must not get through
    // although it is a usable value.
    opened.intOffset = 5.0f;
    local.onChangeLocalPrefs(opened);
    EXPECT_EQ(local.localPrefs().extOffset, 0.55f);
    EXPECT_NE(local.localPrefs().intOffset, 5.0f);
    EXPECT_EQ(local.localPrefs().minDistance, 0.33f);
}

TEST_F(LocalPrefsTest, OpenedProjectWithOwnValuesReplacesAndFillsTheUnset) {
    prefs.setTubeLength(4.2f);
    ProcessPrefs opened;
    // This one value makes the record count as having its own parameters; the -1.0 fields below
    // are then filled one by one.
    opened.extOffset = 0.9f;
    opened.tubeLength = -1.0f;
    opened.tadRingType = 2;
    opened.tadRingHeight = -1.0f;
    opened.securityChecksDisabled = true;
    opened.undercutsCorrectionDisabled = true;
    // Not every -1.0 is filled: tubeLength takes 4.2 from the preferences and the ring height
    // becomes 1.0, but the spare parameter stays as it was opened.
    opened.spareParameter = -1.0f;
    local.onChangeLocalPrefs(opened);
    const ProcessPrefs p = local.localPrefs();
    EXPECT_EQ(p.extOffset, 0.9f);
    EXPECT_EQ(p.tubeLength, 4.2f);
    EXPECT_EQ(p.tadRingType, 2);
    EXPECT_EQ(p.tadRingHeight, 1.0f);
    EXPECT_TRUE(p.securityChecksDisabled);
    EXPECT_TRUE(p.undercutsCorrectionDisabled);
    EXPECT_EQ(p.spareParameter, -1.0f);
}

TEST_F(LocalPrefsTest, SaveWritesTheMirroredValuesButNotTheTubes) {
    local.loadLocalPrefs(false);
    const float tube = prefs.getTubeWidth();
    local.processPrefs.armsTBLowRadius = 0.61f;
    local.processPrefs.tArmsWidth2 = 1.1f;
    local.processPrefs.tadsExtRadius = 2.5f;
    // Differs from the stored width by 1.0, so a save that also wrote the tube values would show
    // up in the last check.
    local.processPrefs.tubeWidth = tube + 1.0f;
    local.saveLocalPrefs();
    EXPECT_EQ(prefs.getArmsTBLowRadius(), 0.61f);
    EXPECT_EQ(prefs.getTArmsWidth(0), 1.1f);
    EXPECT_EQ(prefs.getTadsExtRadius(), 2.5f);
    EXPECT_EQ(prefs.getTubeWidth(), tube);
}

// The limits are diameters and the fields are radii: 1.5 to 1.7 allows radii from 0.75 to 0.85, so
// 0.5 rises to 0.75, 0.9 drops to 0.85 and 0.8 stays.
TEST_F(LocalPrefsTest, ClampArmRadiiToHalfTheDiameterLimits) {
    prefs.setArmsRFDiameterMin(1.5f);
    prefs.setArmsRFDiameterMax(1.7f);
    prefs.setArmsTBDiameterMin(2.0f);
    prefs.setArmsTBDiameterMax(1.0f);  // crossed limits: the maximum wins
    prefs.setArmsTBLowDiameterMin(1.0f);
    prefs.setArmsTBLowDiameterMax(2.0f);
    struct Case {
        float radius, expected;
    } cases[] = {{0.5f, 0.75f}, {0.9f, 0.85f}, {0.8f, 0.8f}};
    for (const Case& c : cases) {
        local.processPrefs.armsRFRadius = c.radius;
        // Set again in each round because the clamp writes its result back. With the crossed
        // limits 2.0 and 1.0 the result is half the maximum, 0.5; the low radius 0.7 already lies
        // within 0.5 to 1.0.
        local.processPrefs.armsTBRadius = 0.7f;
        local.processPrefs.armsTBLowRadius = 0.7f;
        local.clampArmRadii();
        EXPECT_FLOAT_EQ(local.processPrefs.armsRFRadius, c.expected) << c.radius;
        EXPECT_FLOAT_EQ(local.processPrefs.armsTBRadius, 0.5f);
        EXPECT_FLOAT_EQ(local.processPrefs.armsTBLowRadius, 0.7f);
    }
    // One notification for each call, not for each changed radius: the three rounds change five
    // radii in all.
    EXPECT_EQ(local.notified, 3);
}

TEST_F(LocalPrefsTest, AccessorsPickTheFieldOfTheScheme) {
    // Arm radius: upper-arch, lower-arch or reinforced field by scheme.
    struct ArmCase {
        int scheme;
        float ProcessPrefs::*field;
    } arms[] = {{64, &ProcessPrefs::armsRFRadius},    {-1, &ProcessPrefs::armsRFRadius},
                {22, &ProcessPrefs::armsTBLowRadius}, {15, &ProcessPrefs::armsTBLowRadius},
                {11, &ProcessPrefs::armsTBRadius},    {63, &ProcessPrefs::armsTBRadius},
                {14, &ProcessPrefs::armsRFRadius},    {54, &ProcessPrefs::armsRFRadius}};
    for (const ArmCase& c : arms) {
        // A fresh record for each case, so a value left by the case before cannot satisfy the
        // check on the wrong field.
        local.processPrefs = ProcessPrefs();
        local.currentScheme = c.scheme;
        // Stored as a radius and read back as a diameter: 1.6 becomes 0.8 and then 1.6 again.
        // Halving and doubling a float of this size is exact, so plain equality holds.
        local.setArmDiameter(1.6f);
        EXPECT_EQ(local.processPrefs.*c.field, 0.8f) << c.scheme;
        EXPECT_EQ(local.armDiameter(), 1.6f) << c.scheme;
    }

    // Retainer schemes: the band getters read the retainer fields, the extension setters do nothing.
    local.processPrefs = ProcessPrefs();
    local.processPrefs.retainerExtOffset = 0.3f;
    local.processPrefs.retainerIntOffset = 0.2f;
    local.currentScheme = 10;
    local.setExtensionExtOffset(5.0f);
    local.setExtensionIntOffset(5.0f);
    // -1.0 is the value a new record starts with, so the 5.0 passed to both setters has reached
    // neither field.
    EXPECT_EQ(local.processPrefs.extOffsetExt, -1.0f);
    EXPECT_EQ(local.processPrefs.intOffsetExt, -1.0f);
    EXPECT_EQ(local.extensionExtOffset(), 0.3f);
    EXPECT_EQ(local.extensionIntOffset(), 0.2f);
    local.setSupportsDiameter(1.0f);
    EXPECT_EQ(local.processPrefs.retainerSupportsRadius, 0.5f);

    // Internal offsets never below 0.004.
    local.currentScheme = 1;
    // NaN compares false with everything, so a bare "less than 0.004" test would let it through;
    // it has to read back as 0.004 like zero and the negative value.
    for (float stored : {0.0f, -1.0f, float(NAN)}) {
        local.setBandIntOffset(stored);
        EXPECT_EQ(local.bandIntOffset(), 0.004f) << stored;
    }
    local.setBandIntOffset(0.5f);
    EXPECT_EQ(local.bandIntOffset(), 0.5f);

    // TAD arm width and minimum distance.
    local.currentScheme = 30;
    local.setTadArmsWidth(1.4f);
    EXPECT_EQ(local.processPrefs.tArmsWidth4, 1.4f);
    local.currentScheme = 12;
    local.setMinDistance(0.2f);
    EXPECT_EQ(local.processPrefs.quillonMinDistance, 0.2f);
}

class ProjectDataTest : public ::testing::Test {
protected:
    // Gives the notes the fixture's scene through the virtual notesScene; the pointer is null
    // until SetUp fills it.
    class Data : public WizardProjectData {
    public:
        CustomOpenGLScene* scene = nullptr;

    protected:
        CustomOpenGLScene* notesScene() const override { return scene; }
    };
    glWidget view;
    TestScene scene{&view};
    Data data;
    void SetUp() override { data.scene = &scene; }
    // Notes are cleared while Data is still whole: during the base class's destructor a virtual
    // call to notesScene would no longer reach the override above.
    void TearDown() override { data.clearNotes(); }
};

TEST_F(ProjectDataTest, NotesByIndexAndRemoval) {
    for (int i = 0; i < 3; ++i) {
        auto* n = new note;
        n->setTitle(QString::number(i));
        data.addNote(n);
    }
    // Only the middle note is shown in the scene, so the axis looked up at the end can only be the
    // one its removal has to take away.
    data.note(1)->addToScene(&scene, false);
    EXPECT_EQ(data.note(-1), nullptr);
    EXPECT_EQ(data.note(data.noteCount()), nullptr);
    // Valid indices are 0 to 2 here; -1 and 3 are both ignored and the count stays 3.
    data.removeNote(-1);
    data.removeNote(3);
    EXPECT_EQ(data.noteCount(), 3);
    data.removeNote(1);
    ASSERT_EQ(data.noteCount(), 2);
    // The later notes move up: the one titled 2 was at index 2 and is now at index 1.
    EXPECT_EQ(data.note(1)->title(), "2");
    EXPECT_EQ(scene.getAxis3D("NoteAxis"), nullptr);
}

TEST_F(ProjectDataTest, LoadingReplacesTheList) {
    data.addNote(new note);
    data.note(0)->addToScene(&scene, false);
    data.onLoadNotes({});
    EXPECT_EQ(data.noteCount(), 0);
    EXPECT_EQ(scene.getLabel3D("NoteLabel"), nullptr);

    // Replacing the list has to spare notes that are also in the new one; deleting all the old
    // notes first would leave a dangling pointer at index 0.
    auto* kept = new note;
    data.addNote(kept);
    // The same note handed in again survives.
    data.onLoadNotes({kept, new note});
    ASSERT_EQ(data.noteCount(), 2);
    EXPECT_EQ(data.note(0), kept);
}

TEST_F(ProjectDataTest, OrderStatusTexts) {
    struct Case {
        int status;
        const char* text;
    } cases[] = {{0, "Waiting order definition."},
                 {1, "Taken into care."},
                 {2, "Request for review."},
                 {3, "To be confirmed."},
                 {4, "In progress."},
                 {5, "Shipped."},
                 {6, "Completed."},
                 {100, "REJECTED!"},
                 {7, "Try Frolix!"},
                 {-1, "Try Frolix!"}};
    // 7 and -1 stand for values outside the known states, which share one fallback text.
    for (const Case& c : cases) {
        data.setOrderStatus(c.status);
        EXPECT_EQ(data.orderStatusText(), QString(c.text)) << c.status;
    }
}

TEST_F(ProjectDataTest, OrderPlacedAndReset) {
    QPushButton button;
    data.orderButton = &button;
    // An order counts as placed only with both a code and a status other than -1. Status 3 without
    // a code fails, code A-17 with -1 fails, and the same code with status 0 passes.
    data.setOrderCode(QString());
    data.setOrderStatus(3);
    EXPECT_TRUE(data.noOrderPlaced());
    data.setOrderCode("A-17");
    data.setOrderStatus(-1);
    EXPECT_TRUE(data.noOrderPlaced());
    data.setOrderStatus(0);
    EXPECT_FALSE(data.noOrderPlaced());
    EXPECT_EQ(button.text(), "Frolix\nWaiting order definition.");

    data.setOrderType(2);
    data.setOrderName("n");
    data.setTubeType("t");
    data.setOrderPrice(12.5f);
    data.setOrderCurrency("EUR");
    // The reset clears the type, name, tube type, code and status and refreshes the button text,
    // but price and currency keep their values.
    data.resetFrolixData();
    const FrolixData f = data.frolixData();
    EXPECT_EQ(f.orderType, -1);
    EXPECT_TRUE(f.orderName.isEmpty() && f.tubeType.isEmpty() && f.orderCode.isEmpty());
    EXPECT_EQ(f.status, -1);
    EXPECT_EQ(f.price, 12.5f);
    EXPECT_EQ(f.currency, "EUR");
    EXPECT_EQ(button.text(), "Frolix\nTry Frolix!");
}

}  // namespace
