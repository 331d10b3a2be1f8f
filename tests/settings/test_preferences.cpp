// The settings store: what it reads, what it writes back, and what it refuses to trust.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "settings/appcontext.h"
#include "settings/preferences.h"

namespace {

// Holds the 48 keys one save writes: 19 listed by name, 18 for six axes, 5 for the buttons and 6
// for recent documents. Tests compare it for equality with storedKeys(), so one key too few or too
// many in the store fails them. A setting that starts or stops being written back needs its key
// added or taken out here.
const QStringList kWrittenBack = [] {
    QStringList keys{"geometry",
                     "state",
                     "Language",
                     "ALT_as_DoubleClick",
                     "NonNative_FileDialog",
                     "MouseWheelSensibility",
                     "3ButtonsMouse",
                     "LastUpdateCheck",
                     "DesignerName",
                     "DesignerEmail",
                     "SP_DEV_ID",
                     "SP_DEV_MA",
                     "SP_DEV_PR_NAME",
                     "SP_DEV_MA_NAME",
                     "SP_F0",
                     "SP_F1",
                     "SP_F2",
                     "SP_TH",
                     "SP_Use"};
    for (int i = 0; i < 6; ++i)
        keys << QStringLiteral("SP_D%1").arg(i) << QStringLiteral("SP_A%1").arg(i)
             << QStringLiteral("SP_S%1").arg(i);
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("SP_B%1").arg(i);
    for (int i = 0; i < 6; ++i)
        keys << QStringLiteral("RecentDoc%1").arg(i);
    for (QString& key : keys)
        key.prepend("Preferences/");
    // storedKeys() sorts in the same way, so the equality check depends on which keys exist and
    // not on the order in which they are listed or stored.
    keys.sort();
    return keys;
}();

// Counts from the day of the call: dayText(-1) is yesterday and dayText(3) lies three days ahead.
// The update tests need such moving dates because whether a check is due depends on today.
QString dayText(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString("yyyy-MM-dd");
}

// Gives each test an empty store and puts the application's identity back afterwards. A
// Preferences reads its store on construction, so tests put() their values first and construct
// second, and construct a second object to stand for a restart.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        oldName_ = QCoreApplication::organizationName();
        oldDomain_ = QCoreApplication::organizationDomain();
        oldApplication_ = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName("Tavro");
        // On Apple platforms a default-constructed QSettings takes the organization domain before
        // its name. With the same text in both, it names the same store as the helpers below,
        // which pass their names explicitly.
        QCoreApplication::setOrganizationDomain("Tavro");
        QCoreApplication::setApplicationName("3DTavroViewer");
        clearStore();
    }

    void TearDown() override {
        // Clears while the test names are still set, then restores the three names read in SetUp,
        // so that tests outside this fixture find the identity they started with.
        clearStore();
        QCoreApplication::setOrganizationName(oldName_);
        QCoreApplication::setOrganizationDomain(oldDomain_);
        QCoreApplication::setApplicationName(oldApplication_);
    }

    // Static, with a short-lived QSettings of its own, so a test can empty the store while a
    // Preferences object is alive. That object keeps its values in memory, and its next save
    // brings the keys back; several tests rely on this to see which call saved.
    static void clearStore() {
        QSettings store("Tavro", "3DTavroViewer");
        store.clear();
        store.sync();
    }

    // Takes the key without its group and adds "Preferences/" itself. The sync() writes the value
    // out at once instead of leaving it pending.
    static void put(const QString& key, const QVariant& value) {
        QSettings store("Tavro", "3DTavroViewer");
        store.setValue("Preferences/" + key, value);
        store.sync();
    }

    // An absent key gives an invalid QVariant, which toInt(), toBool() and toString() turn into 0,
    // false and an empty text. A check for such a value therefore can't tell a missing key from a
    // stored default; storedKeys() is what proves presence.
    static QVariant stored(const QString& key) {
        return QSettings("Tavro", "3DTavroViewer").value("Preferences/" + key);
    }

    // Returns full names with their group, such as "Preferences/Language", which is why
    // kWrittenBack carries the prefix too.
    static QStringList storedKeys() {
        QStringList keys = QSettings("Tavro", "3DTavroViewer").allKeys();
        keys.sort();
        return keys;
    }

private:
    QString oldName_, oldDomain_, oldApplication_;
};

// Construction alone fills the store: no setter or save() is called before the keys are compared.
// The getters at the end also cover settings that have no written-back key, such as the opacity of
// 50, whose defaults therefore live only in the object.
TEST_F(PreferencesTest, EmptyStoreGivesDefaultsAndGetsExactlyTheWrittenBackKeys) {
    Preferences prefs;

    EXPECT_EQ(storedKeys(), kWrittenBack);
    // Language is stored as a number: 1 for Italian, and 0 for every other system language.
    // Working it out here keeps the test independent of the machine's locale.
    const int systemLanguage = QLocale::system().language() == QLocale::Italian ? 1 : 0;
    EXPECT_EQ(stored("Language").toInt(), systemLanguage);
    EXPECT_TRUE(stored("geometry").toByteArray().isEmpty());
    EXPECT_TRUE(stored("state").toByteArray().isEmpty());
    EXPECT_FALSE(stored("ALT_as_DoubleClick").toBool());
    EXPECT_FALSE(stored("NonNative_FileDialog").toBool());
    EXPECT_FALSE(stored("3ButtonsMouse").toBool());
    EXPECT_EQ(stored("MouseWheelSensibility").toInt(), 0);
    // A store without a last check is given yesterday's date, which makes the check due on the
    // first start without a special "never" value.
    EXPECT_EQ(stored("LastUpdateCheck").toString(), dayText(-1));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stored(QStringLiteral("RecentDoc%1").arg(i)).toString(), "");

    EXPECT_EQ(prefs.getLanguage(), systemLanguage);
    EXPECT_TRUE(prefs.isUpdateCheckDue());
    EXPECT_FALSE(prefs.isAutoSaveNotification());
    EXPECT_FALSE(prefs.getAutoSave());
    EXPECT_FALSE(prefs.getShowTessellation());
    EXPECT_TRUE(prefs.getDesignerName().isEmpty());
    EXPECT_TRUE(prefs.getDesignerEmail().isEmpty());
    EXPECT_EQ(prefs.getPreviewArchesOpacity(), 50);
    EXPECT_EQ(prefs.getSelectionDefault(), 10);
    EXPECT_EQ(prefs.getSelectionPref1(), 25);
    EXPECT_EQ(prefs.getSelectionPref2(), 50);
    EXPECT_FLOAT_EQ(prefs.getFrameWorkTessellation(), 0.2f);
}

// Each row stores one raw value, starts a Preferences on it and reads the setting back. Values are
// often given as text, so the rows also cover parsing, for instance "80" read as 80.
TEST_F(PreferencesTest, StoredValuesAreReadAndUnfitOnesGiveSaneValues) {
    using Read = std::function<QVariant(const Preferences&)>;
    // Every reader returns a QVariant, so settings of different types fit one table and one
    // comparison.
    const Read language = [](const Preferences& p) { return p.getLanguage(); };
    const Read opacity = [](const Preferences& p) { return p.getPreviewArchesOpacity(); };
    const Read selection = [](const Preferences& p) { return p.getSelectionPref1(); };
    const Read tessellation = [](const Preferences& p) { return p.getFrameWorkTessellation(); };
    const Read altClick = [](const Preferences& p) { return p.getAltAsDoubleClick(); };
    const Read showTessellation = [](const Preferences& p) { return p.getShowTessellation(); };
    const Read notification = [](const Preferences& p) { return p.isAutoSaveNotification(); };
    const Read name = [](const Preferences& p) { return p.getDesignerName(); };
    const Read geometry = [](const Preferences& p) { return p.getGeometry(); };
    // Turns a getter on the SpaceMouseSettings record into a reader on Preferences. The getter is
    // captured by value because the returned function outlives this call. The int and bool casts
    // in the getters below give the variant a plain type to compare with the table's literals.
    auto spaceMouse = [](auto get) -> Read {
        return [get](const Preferences& p) { return QVariant::fromValue(get(p.getSpaceMouseSettings())); };
    };
    const Read vendor = spaceMouse([](const SpaceMouseSettings& s) { return int(s.vendorId); });
    const Read manufacturer = spaceMouse([](const SpaceMouseSettings& s) { return s.manufacturer; });
    const Read zoom = spaceMouse([](const SpaceMouseSettings& s) { return s.zoomForwardBackward; });
    const Read active3 = spaceMouse([](const SpaceMouseSettings& s) { return bool(s.axisActive[3]); });
    const Read swap2 = spaceMouse([](const SpaceMouseSettings& s) { return bool(s.axisSwap[2]); });
    const Read speed4 = spaceMouse([](const SpaceMouseSettings& s) { return s.speed[4]; });
    const Read button0 = spaceMouse([](const SpaceMouseSettings& s) { return s.buttonFunction[0]; });
    const Read button1 = spaceMouse([](const SpaceMouseSettings& s) { return s.buttonFunction[1]; });
    const Read deadZone = spaceMouse([](const SpaceMouseSettings& s) { return s.threshold; });
    const Read spaceMouseInUse = [](const Preferences& p) { return p.getSpaceMouseEnabled(); };
    struct Case {
        const char* key;
        QVariant stored;
        Read read;
        QVariant expected;
    };
    // Unfit values don't all end alike. A bad opacity or selection gives its default: 150 gives
    // 50, and 101 gives 25 while 100 still passes. A bad tessellation gives the floor of 0.05, not
    // the 0.2 of an empty store, and so does "inf". A bad flag takes its own default, so "maybe"
    // is true for SP_A3 and false for SP_S2. For the vendor, 75119 - 65536 = 9583.
    const Case cases[] = {
        {"Language", 1, language, 1},
        {"Language", 0, language, 0},
        {"Language", "7", language, 0},
        {"Language", "abc", language, 0},
        {"PreviewArchesOpacity", "80", opacity, 80},
        {"PreviewArchesOpacity", "150", opacity, 50},
        {"PreviewArchesOpacity", "-1", opacity, 50},
        {"PreviewArchesOpacity", "half", opacity, 50},
        {"SelectionPref1", "100", selection, 100},
        {"SelectionPref1", "101", selection, 25},
        {"FrameWorkTessellation", 0.3f, tessellation, 0.3f},
        {"FrameWorkTessellation", "0.01", tessellation, 0.05f},
        {"FrameWorkTessellation", "-2", tessellation, 0.05f},
        {"FrameWorkTessellation", "abc", tessellation, 0.05f},
        {"FrameWorkTessellation", "nan", tessellation, 0.05f},
        {"FrameWorkTessellation", "inf", tessellation, 0.05f},
        {"ALT_as_DoubleClick", true, altClick, true},
        {"ALT_as_DoubleClick", "1", altClick, true},
        {"ALT_as_DoubleClick", "yes please", altClick, false},
        {"ShowTessellation", "TRUE", showTessellation, true},
        {"AutoSaveNotification", "3", notification, true},
        {"AutoSaveNotification", "0", notification, false},
        {"AutoSaveNotification", "x", notification, false},
        {"DesignerName", "Ann Smith", name, "Ann Smith"},
        {"geometry", QByteArray("\x01\x02", 2), geometry, QByteArray("\x01\x02", 2)},
        {"SP_DEV_ID", "none", vendor, 0},
        {"SP_DEV_ID", "75119", vendor, 9583},  // the low 16 bits
        {"SP_DEV_PR_NAME", "3Dconnexion", manufacturer, "3Dconnexion"},
        {"SP_F1", "sideways", zoom, true},
        {"SP_F1", "0", zoom, false},
        {"SP_A3", "maybe", active3, true},
        {"SP_S2", "maybe", swap2, false},
        {"SP_S2", "true", swap2, true},
        {"SP_D4", "fast", speed4, 0},
        {"SP_D4", " -40 ", speed4, -40},
        {"SP_B0", "x", button0, 0},
        {"SP_B1", "", button1, 1},
        {"SP_B1", "3", button1, 3},
        {"SP_TH", "wide", deadZone, 0},
        {"SP_TH", "-5", deadZone, 0},
        {"SP_TH", "30", deadZone, 30},
        {"SP_Use", "x", spaceMouseInUse, true},
        {"SP_Use", false, spaceMouseInUse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        // The Preferences of the previous row wrote its keys back, so without this a row would
        // start from the last row's values as well as its own.
        clearStore();
        put(c.key, c.stored);
        Preferences prefs;
        EXPECT_EQ(c.read(prefs), c.expected);
    }

    // A written-back key holds the value in use after start.
    clearStore();
    // With "-5" stored, the dead zone in use is 0, and construction has already replaced the
    // stored text by the time it is read below.
    put("SP_TH", "-5");
    Preferences prefs;
    EXPECT_EQ(stored("SP_TH").toInt(), 0);
}

// Covers three forms of a stored colour: a QColor, a text Qt can parse, and a text it can't. A
// fresh Preferences is made for each check because the colour is picked up on construction.
TEST_F(PreferencesTest, ColoursComeFromTheStoreOrTheirDefaults) {
    using Getter = Preferences::RGB (Preferences::*)() const;
    struct Case {
        const char* key;
        Getter get;
        QColor fallback;
    };
    const Case cases[] = {
        {"SelMeshColor", &Preferences::getSelMeshColor, QColor(255, 170, 0)},
        {"SelBackMeshColor", &Preferences::getSelBackMeshColor, QColor(215, 63, 63)},
        {"SelPartialMeshColor", &Preferences::getSelPartialMeshColor, QColor(255, 0, 0)},
        {"SelPartialMeshBackColor", &Preferences::getSelPartialMeshBackColor, QColor(128, 0, 0)},
        {"SelPlaneColor", &Preferences::getSelPlaneColor, QColor(174, 174, 174)},
        {"SelAxisColor", &Preferences::getSelAxisColor, QColor(255, 255, 0)},
        {"SelCurveColor", &Preferences::getSelCurveColor, QColor(255, 255, 0)},
        {"DefMeshColor", &Preferences::getDefMeshColor, QColor(255, 255, 255)},
    };
    // The getters give channels from 0 to 1, while the table holds them from 0 to 255: a red of
    // 170 is expected as 170 / 255, about 0.667.
    auto expectRgb = [](const Preferences::RGB& rgb, int r, int g, int b) {
        EXPECT_FLOAT_EQ(rgb[0], r / 255.f);
        EXPECT_FLOAT_EQ(rgb[1], g / 255.f);
        EXPECT_FLOAT_EQ(rgb[2], b / 255.f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        clearStore();
        expectRgb((Preferences().*c.get)(), c.fallback.red(), c.fallback.green(), c.fallback.blue());

        // The alpha of 40 has no place in the three-channel result and is dropped. No clearing is
        // needed between these steps, as put() overwrites the one key under test and starting up
        // doesn't write colour keys.
        put(c.key, QColor(10, 20, 30, 40));
        expectRgb((Preferences().*c.get)(), 10, 20, 30);

        // The text is read as hexadecimal pairs: 0x10 is 16, 0x20 is 32 and 0x30 is 48.
        put(c.key, "#102030");
        expectRgb((Preferences().*c.get)(), 16, 32, 48);

        put(c.key, "not a colour");
        expectRgb((Preferences().*c.get)(), c.fallback.red(), c.fallback.green(), c.fallback.blue());
    }

    // This colour has no row in the table because its getter ignores the store: with 1, 2, 3
    // stored it still gives 0, 141, 211.
    put("DefBackMeshColor", QColor(1, 2, 3));
    expectRgb(Preferences().getDefBackMeshColor(), 0, 141, 211);
}

// Loads a filled store and saves it unchanged. RecentDoc1 is left out on purpose between two
// filled entries: the gap must come back as an empty entry, not be closed by moving RecentDoc2 up.
TEST_F(PreferencesTest, WrittenBackKeysKeepWhatWasStored) {
    put("Language", 1);
    put("geometry", QByteArray("geo"));
    put("MouseWheelSensibility", 7);
    put("3ButtonsMouse", true);
    put("RecentDoc0", "/a.3dw");
    put("RecentDoc2", "/c.3dw");
    put("RecentImport0", "/scan.stl");
    put("DesignerName", "Ann");

    Preferences prefs;
    prefs.save();

    EXPECT_EQ(stored("Language").toInt(), 1);
    EXPECT_EQ(stored("geometry").toByteArray(), "geo");
    EXPECT_EQ(stored("MouseWheelSensibility").toInt(), 7);
    EXPECT_TRUE(stored("3ButtonsMouse").toBool());
    EXPECT_EQ(stored("RecentDoc0").toString(), "/a.3dw");
    EXPECT_EQ(stored("RecentDoc1").toString(), "");
    EXPECT_EQ(stored("RecentDoc2").toString(), "/c.3dw");
    // Read-only keys are left as they were, not rewritten.
    EXPECT_EQ(stored("RecentImport0").toString(), "/scan.stl");
    // Adding an import changes the list in memory and triggers a save, but that save leaves the
    // RecentImport keys alone, so entry 0 keeps its old path and entry 1 stays empty.
    prefs.addRecentImport("/other.stl");
    EXPECT_EQ(stored("RecentImport0").toString(), "/scan.stl");
    EXPECT_EQ(stored("RecentImport1").toString(), "");
    EXPECT_EQ(stored("DesignerName").toString(), "Ann");
}

// A key counts only if, with surrounding white space removed, it is exactly 64 hex digits in
// either letter case, which makes 32 bytes. The rows try 63 digits, 65 digits, and 64 characters
// with a "g" at the end; each must give an empty key, never a shortened one.
TEST_F(PreferencesTest, ExportKeyIsReadAsBytesOnlyFromSixtyFourHexDigitsAndNeverWrittenBack) {
    const QString hex = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF");
    const struct {
        QVariant stored;
        QByteArray key;
    } cases[] = {
        {QVariant(), QByteArray()},
        {hex, QByteArray::fromHex(hex.toLatin1())},
        {"  " + hex + "\n", QByteArray::fromHex(hex.toLatin1())},
        {hex.left(63), QByteArray()},
        {hex + "0", QByteArray()},
        {hex.left(63) + "g", QByteArray()},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        clearStore();
        // An invalid QVariant stands for "no such key" and is not stored, which keeps that row
        // apart from the one that stores an empty text.
        if (c.stored.isValid()) put("ExportKey", c.stored);
        // Capturing has to start before the object is made, since the key is read, and a bad one
        // could be reported, during construction.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Preferences prefs;
        const std::string log =
            testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(prefs.getExportKey(), c.key) << c.stored.toString().toStdString();
        // Not even a damaged key reaches the log.
        EXPECT_EQ(log.find(hex.left(16).toStdString()), std::string::npos) << log;
        prefs.save();
        // Compares the variants themselves, not their texts, so the first row also proves that
        // save() made no key: an absent key reads back as an invalid variant, and an empty text
        // would differ from it.
        EXPECT_EQ(stored("ExportKey"), c.stored);
    }
}

TEST_F(PreferencesTest, OrderServiceSettingsStartEmptyAndAreReadTrimmed) {
    {
        // This object ends with its block, before the values are stored. Its own write-back
        // doesn't include these three keys, so the next object sees just what put() stored.
        Preferences prefs;
        EXPECT_TRUE(prefs.getOrderServiceAddress().isEmpty());
        EXPECT_TRUE(prefs.getOrderProbeHost().isEmpty());
        EXPECT_TRUE(prefs.getOrderProbePage().isEmpty());
    }
    // Only the outer space and line break go; the closing slash is part of the address and stays.
    put("OrderServiceAddress", " https://orders.example/api/\n");
    put("OrderProbeHost", "example.org");
    put("OrderProbePage", "https://example.org/up");
    Preferences prefs;
    EXPECT_EQ(prefs.getOrderServiceAddress(), "https://orders.example/api/");
    EXPECT_EQ(prefs.getOrderProbeHost(), "example.org");
    EXPECT_EQ(prefs.getOrderProbePage(), "https://example.org/up");
}

// Every setter saves the written-back keys at once; only written-back settings survive a restart.
TEST_F(PreferencesTest, SettersSaveAtOnceAndOnlyWrittenBackSettingsPersist) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> set;
        std::function<bool(const Preferences&)> holds;  // empty: the setting has no getter
        bool persists;
    };
    // Picks the language that is not in use, whatever the system's is. Setting the one already in
    // use would make the checks below pass even if the setter did nothing.
    const int otherLanguage = Preferences().getLanguage() == 1 ? 0 : 1;
    // Values must differ from what a fresh start gives, such as 80 against 50 or 11 against 10, or
    // a row marked as not persisting would fail. The tessellation setter keeps 0.01 as given,
    // although the same number read from the store is raised to 0.05.
    const Case cases[] = {
        {"Language", [&](Preferences& p) { p.setLanguage(otherLanguage); },
         [&](const Preferences& p) { return p.getLanguage() == otherLanguage; }, true},
        {"Geometry", [](Preferences& p) { p.setGeometry("g"); },
         [](const Preferences& p) { return p.getGeometry() == "g"; }, true},
        {"State", [](Preferences& p) { p.setState("s"); },
         [](const Preferences& p) { return p.getState() == "s"; }, true},
        {"ThreeButtonsMouse", [](Preferences& p) { p.setThreeButtonsMouse(true); },
         [](const Preferences& p) { return p.getThreeButtonsMouse(); }, true},
        {"NonNativeFileDialog", [](Preferences& p) { p.setNonNativeFileDialog(true); },
         [](const Preferences& p) { return p.getNonNativeFileDialog(); }, true},
        {"UpdateStamp", [](Preferences& p) { p.stampUpdateCheck(); },
         [](const Preferences& p) { return !p.isUpdateCheckDue(); }, true},
        {"AutoSave", [](Preferences& p) { p.setAutoSave(true); },
         [](const Preferences& p) { return p.getAutoSave(); }, false},
        {"DesignerName", [](Preferences& p) { p.setDesignerName("Ann"); },
         [](const Preferences& p) { return p.getDesignerName() == "Ann"; }, true},
        {"DesignerEmail", [](Preferences& p) { p.setDesignerEmail("a@b.c"); },
         [](const Preferences& p) { return p.getDesignerEmail() == "a@b.c"; }, true},
        {"PreviewArchesOpacity", [](Preferences& p) { p.setPreviewArchesOpacity(80); },
         [](const Preferences& p) { return p.getPreviewArchesOpacity() == 80; }, false},
        {"SelectionDefault", [](Preferences& p) { p.setSelectionDefault(11); },
         [](const Preferences& p) { return p.getSelectionDefault() == 11; }, false},
        {"SelectionPref1", [](Preferences& p) { p.setSelectionPref1(26); },
         [](const Preferences& p) { return p.getSelectionPref1() == 26; }, false},
        {"SelectionPref2", [](Preferences& p) { p.setSelectionPref2(51); },
         [](const Preferences& p) { return p.getSelectionPref2() == 51; }, false},
        {"FrameWorkTessellation", [](Preferences& p) { p.setFrameWorkTessellation(0.01f); },
         [](const Preferences& p) { return p.getFrameWorkTessellation() == 0.01f; }, false},
        {"AddModelTag", [](Preferences& p) { p.setAddModelTag(true); },
         [](const Preferences& p) { return p.getAddModelTag(); }, false},
        {"ConformRPEsArms", [](Preferences& p) { p.setConformRPEsArms(true); },
         [](const Preferences& p) { return p.getConformRPEsArms(); }, false},
        {"HolesCompensation", [](Preferences& p) { p.setHolesCompensation(0.2f); }, nullptr, false},
        {"SpaceMouseEnabled", [](Preferences& p) { p.setSpaceMouseEnabled(false); },
         [](const Preferences& p) { return !p.getSpaceMouseEnabled(); }, true},
        {"RecentDocument", [](Preferences& p) { p.addRecentDocument("/a.3dw"); }, nullptr, true},
        {"RecentImport", [](Preferences& p) { p.addRecentImport("/scan.stl"); }, nullptr, false},
        {"ResetBuildParameters", [](Preferences& p) { p.resetBuildParameters(); },
         [](const Preferences& p) { return p.getExtOffset() == 0.8f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStore();
        Preferences prefs;
        // Construction has just written all the keys. Removing them again means that the full set
        // found after the setter can only come from the setter's own save.
        clearStore();
        c.set(prefs);
        EXPECT_EQ(storedKeys(), kWrittenBack);
        // Rows without a getter end here: for them the test shows that the call saved, not what it
        // changed.
        if (!c.holds) continue;
        EXPECT_TRUE(c.holds(prefs));
        // A new Preferences plays the restart. The setting must hold there if it is written back
        // and must not hold if it isn't, so a key added to or dropped from the saved set shows up
        // in this line.
        EXPECT_EQ(c.holds(Preferences()), c.persists);
    }
}

// Each parameter has two starting points: the value at construction, mostly 0, and the factory
// value that resetBuildParameters() gives. They can differ even where both are meaningful: DDGap
// starts at 0.1 and resets to 0.
TEST_F(PreferencesTest, BuildParametersStartAtConstructionValuesAndResetToFactoryValues) {
    struct Case {
        const char* name;
        float (Preferences::*get)() const;
        void (Preferences::*set)(float);
        float atConstruction;
        std::optional<float> factory;  // empty: kept by the reset
    };
    using P = Preferences;
    const Case cases[] = {
        {"ExtOffset", &P::getExtOffset, &P::setExtOffset, 0, 0.8f},
        {"IntOffset", &P::getIntOffset, &P::setIntOffset, 0, 0.03f},
        {"ExtOffsetExt", &P::getExtOffsetExt, &P::setExtOffsetExt, 0, 0.8f},
        {"IntOffsetExt", &P::getIntOffsetExt, &P::setIntOffsetExt, 0, 0.03f},
        {"ArmsRFRadius", &P::getArmsRFRadius, &P::setArmsRFRadius, 0, 0.8f},
        {"ArmsReserved", &P::getArmsReserved, &P::setArmsReserved, 0, 3.0f},
        {"MinDistance", &P::getMinDistance, &P::setMinDistance, 0, 0.6f},
        {"QuillonMinDistance", &P::getQuillonMinDistance, &P::setQuillonMinDistance, 0, 1.0f},
        {"SupportsRadius", &P::getSupportsRadius, &P::setSupportsRadius, 0, 0.6f},
        {"SupportsTADSRadius", &P::getSupportsTADSRadius, &P::setSupportsTADSRadius, 0, 0.45f},
        {"RetainerExtOffset", &P::getRetainerExtOffset, &P::setRetainerExtOffset, 0, 0.6f},
        {"RetainerIntOffset", &P::getRetainerIntOffset, &P::setRetainerIntOffset, 0, 0.02f},
        {"RetainerSupportsRadius", &P::getRetainerSupportsRadius, &P::setRetainerSupportsRadius, 0, 0.6f},
        {"ArmsTBLowRadius", &P::getArmsTBLowRadius, &P::setArmsTBLowRadius, 0, 0.65f},
        {"ArmsTBRadius", &P::getArmsTBRadius, &P::setArmsTBRadius, 0, 0.75f},
        {"AdditionalArmsRadius", &P::getAdditionalArmsRadius, &P::setAdditionalArmsRadius, 0, std::nullopt},
        {"FaceOffset", &P::getFaceOffset, &P::setFaceOffset, 0, 0.5f},
        {"FrontThickness", &P::getFrontThickness, &P::setFrontThickness, 0, 4.5f},
        {"ChinThickness", &P::getChinThickness, &P::setChinThickness, 0, 4.5f},
        {"ArmsTBLowDiameterMax", &P::getArmsTBLowDiameterMax, &P::setArmsTBLowDiameterMax, 0, 1.6f},
        {"ArmsTBLowDiameterMin", &P::getArmsTBLowDiameterMin, &P::setArmsTBLowDiameterMin, 0, 1.2f},
        {"ArmsRFDiameterMax", &P::getArmsRFDiameterMax, &P::setArmsRFDiameterMax, 0, 1.7f},
        {"ArmsRFDiameterMin", &P::getArmsRFDiameterMin, &P::setArmsRFDiameterMin, 0, 1.5f},
        {"ArmsTBDiameterMax", &P::getArmsTBDiameterMax, &P::setArmsTBDiameterMax, 0, 1.7f},
        {"ArmsTBDiameterMin", &P::getArmsTBDiameterMin, &P::setArmsTBDiameterMin, 0, 1.4f},
        {"TadsExtRadius", &P::getTadsExtRadius, &P::setTadsExtRadius, 0, 2.15f},
        {"TubeLength", &P::getTubeLength, &P::setTubeLength, 3.65f, 3.65f},
        {"TubeWidth", &P::getTubeWidth, &P::setTubeWidth, 2.0f, 2.0f},
        {"TubeFilletRadius", &P::getTubeFilletRadius, &P::setTubeFilletRadius, 0.3f, 0.3f},
        {"TubeHeight", &P::getTubeHeight, &P::setTubeHeight, 2.35f, 2.35f},
        {"TubeHoleWidth", &P::getTubeHoleWidth, &P::setTubeHoleWidth, 0.8f, 0.8f},
        {"TubeHoleHeight", &P::getTubeHoleHeight, &P::setTubeHoleHeight, 0.8f, 0.8f},
        {"TransferBiteHoleOffset", &P::getTransferBiteHoleOffset, &P::setTransferBiteHoleOffset, 0.03f,
         0.03f},
        {"DDGap", &P::getDDGap, &P::setDDGap, 0.1f, 0.f},
    };

    Preferences prefs;
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ((prefs.*c.get)(), c.atConstruction) << c.name;
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(0), 0.f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(1), 0.f);
    EXPECT_FALSE(prefs.getAddModelTag());
    EXPECT_FALSE(prefs.getConformRPEsArms());

    // Each parameter gets its own number, 10, 11, 12 and so on in table order, so a setter paired
    // with another parameter's getter is noticed.
    float value = 10.f;
    for (const Case& c : cases) {
        // Emptied before every setter, so the keys found afterwards prove that this one saved, not
        // an earlier one.
        clearStore();
        (prefs.*c.set)(value);
        EXPECT_FLOAT_EQ((prefs.*c.get)(), value) << c.name;
        EXPECT_EQ(storedKeys(), kWrittenBack) << c.name << " did not save";
        value += 1.f;
    }
    prefs.setAddModelTag(true);
    prefs.setConformRPEsArms(true);
    prefs.setFrameWorkTessellation(0.7f);

    prefs.resetBuildParameters();
    // Counts through the table again in step with the loop above, so value is what the row was set
    // to. It matters for the row without a factory value: AdditionalArmsRadius is the sixteenth,
    // was set to 25, and must still be 25 after the reset.
    value = 10.f;
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ((prefs.*c.get)(), c.factory.value_or(value)) << c.name;
        value += 1.f;
    }
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(0), 2.5f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(1), 3.0f);
    // The reset leaves these two flags as they were set, but puts the tessellation back from 0.7
    // to 0.2.
    EXPECT_TRUE(prefs.getAddModelTag());
    EXPECT_TRUE(prefs.getConformRPEsArms());
    EXPECT_FLOAT_EQ(prefs.getFrameWorkTessellation(), 0.2f);

    // No keys: a restart starts from the construction values again.
    Preferences restarted;
    // The restart gives the construction values, not the factory ones: ExtOffset is 0 again, not
    // 0.8. Code that needs usable build parameters has to reset, import or set them after each
    // start.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ((restarted.*c.get)(), c.atConstruction) << c.name;
}

TEST_F(PreferencesTest, TadArmWidthIndexChoosesTheWidth) {
    Preferences prefs;
    prefs.setTArmsWidth(0, 2.4f);
    prefs.setTArmsWidth(1, 2.8f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(0), 2.4f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(1), 2.8f);

    // Writing and reading treat an odd index differently. Setting with 5 lands in width 1 and
    // leaves width 0 at 2.4, while reading with 2 or -1 gives 0 instead of either width.
    prefs.setTArmsWidth(5, 3.3f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(1), 3.3f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(0), 2.4f);

    // An index that names no width reads nothing outside the parameters.
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(2), 0.f);
    EXPECT_FLOAT_EQ(prefs.getTArmsWidth(-1), 0.f);
}

// A check is due when the stored day lies before today. A day in the future is not due and is kept
// as it is. A text that isn't a valid date, such as one with month 13, is replaced in the store by
// yesterday on start.
TEST_F(PreferencesTest, UpdateCheckFallsDueAfterTheDayOfTheLastCheck) {
    struct Case {
        QString stored;
        bool due;
        QString kept;  // what the store holds after start-up
    };
    const Case cases[] = {
        {dayText(0), false, dayText(0)},
        {dayText(3), false, dayText(3)},
        {dayText(-1), true, dayText(-1)},
        {"2000-01-31", true, "2000-01-31"},
        // Not a date in the form: read as never checked, so the check runs and stamps a good date.
        {"2024-13-01", true, dayText(-1)},
        {"31/01/2024", true, dayText(-1)},
        {"", true, dayText(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        clearStore();
        put("LastUpdateCheck", c.stored);
        Preferences prefs;
        EXPECT_EQ(prefs.isUpdateCheckDue(), c.due);
        EXPECT_EQ(stored("LastUpdateCheck").toString(), c.kept);

        // Stamping always ends on today, even for the row three days ahead, whose date moves back.
        prefs.stampUpdateCheck();
        EXPECT_FALSE(prefs.isUpdateCheckDue());
        EXPECT_EQ(stored("LastUpdateCheck").toString(), dayText(0));
    }
}

TEST_F(PreferencesTest, SaveReportsAStoreThatCannotBeWritten) {
    // A folder where the settings file should be: nothing can be written there.
    const QString file = QSettings("Tavro", "3DTavroViewer").fileName();
    // The fixture's clearing may have left a settings file at this path, and a folder can't be
    // made while a file has its name.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    Preferences prefs;
    // The setter tries to save and can't, yet the name stays in memory, as the last check shows.
    // Only the result of save() tells the caller that nothing was stored.
    prefs.setDesignerName("Ann");
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(prefs.getDesignerName(), "Ann");
    // Must be removed before the test ends: while the folder stands, TearDown and every later test
    // would be unable to write the store.
    ASSERT_TRUE(QDir(file).removeRecursively());
}

// The second object starts from construction values, where most parameters are 0, so matching
// numbers can only come from the file. The values set after the reset differ from both starting
// points: DDGap is 0.125, against 0.1 at construction and 0 after a reset.
TEST_F(PreferencesTest, ExportedBuildParametersImportBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("build.ini");
    Preferences prefs;
    prefs.resetBuildParameters();
    prefs.setAdditionalArmsRadius(0.55f);
    prefs.setTArmsWidth(1, 2.8f);
    prefs.setDDGap(0.125f);
    prefs.setConformRPEsArms(true);
    ASSERT_TRUE(prefs.exportParameters(path));

    Preferences other;
    ASSERT_TRUE(other.importParameters(path));
    EXPECT_FLOAT_EQ(other.getExtOffset(), 0.8f);
    EXPECT_FLOAT_EQ(other.getAdditionalArmsRadius(), 0.55f);
    EXPECT_FLOAT_EQ(other.getTArmsWidth(0), 2.5f);
    EXPECT_FLOAT_EQ(other.getTArmsWidth(1), 2.8f);
    EXPECT_FLOAT_EQ(other.getDDGap(), 0.125f);
    EXPECT_FLOAT_EQ(other.getTubeLength(), 3.65f);
    EXPECT_TRUE(other.getConformRPEsArms());
    EXPECT_FALSE(other.getAddModelTag());
}

// Import works key by key. It returns false when the file is missing or holds nothing under
// "Preferences/", and true when that group exists, even if most of its values are unreadable.
TEST_F(PreferencesTest, ImportKeepsCurrentValuesForWhatItCannotRead) {
    QTemporaryDir dir;
    Preferences prefs;
    prefs.setExtOffset(0.9f);
    prefs.setTubeLength(4.f);

    EXPECT_FALSE(prefs.importParameters(dir.filePath("missing.ini")));
    EXPECT_FALSE(prefs.exportParameters(dir.path()));  // a folder, not a file

    const QString empty = dir.filePath("empty.ini");
    // The temporary QSettings is destroyed at the end of this statement and writes its file then,
    // so the import below finds a real file whose only key is in another group.
    QSettings(empty, QSettings::IniFormat).setValue("Other/ExtOffset", 1.0);
    EXPECT_FALSE(prefs.importParameters(empty));

    const QString damaged = dir.filePath("damaged.ini");
    {
        // The block ends the object, which writes the file before the import opens it.
        QSettings file(damaged, QSettings::IniFormat);
        file.setValue("Preferences/ExtOffset", "thick");
        file.setValue("Preferences/TubeLength", "nan");
        file.setValue("Preferences/AddModelTag", "maybe");
        file.setValue("Preferences/IntOffset", "0.05");
    }
    EXPECT_TRUE(prefs.importParameters(damaged));
    // Three of the four values can't be used, so the offset of 0.9, the length of 4 and the unset
    // tag survive; only "0.05" is taken over.
    EXPECT_FLOAT_EQ(prefs.getExtOffset(), 0.9f);
    EXPECT_FLOAT_EQ(prefs.getTubeLength(), 4.f);
    EXPECT_FALSE(prefs.getAddModelTag());
    EXPECT_FLOAT_EQ(prefs.getIntOffset(), 0.05f);
}

TEST_F(PreferencesTest, EmptyStoreGivesTheFactorySpaceMouseSettingsAndStoresThem) {
    Preferences prefs;

    const SpaceMouseSettings s = prefs.getSpaceMouseSettings();
    EXPECT_EQ(s.vendorId, 0);
    EXPECT_EQ(s.productId, 0);
    EXPECT_TRUE(s.manufacturer.isEmpty());
    EXPECT_TRUE(s.product.isEmpty());
    EXPECT_FALSE(s.dominant);
    EXPECT_TRUE(s.zoomForwardBackward);
    EXPECT_TRUE(s.ledsActive);
    for (int axis = 0; axis < 6; ++axis) {
        EXPECT_EQ(s.speed[axis], 0) << axis;
        EXPECT_TRUE(s.axisActive[axis]) << axis;
        EXPECT_FALSE(s.axisSwap[axis]) << axis;
    }
    EXPECT_EQ(s.threshold, 0);
    // Button 0 starts with function 0 and the other four with 1, the same defaults that unreadable
    // button values fall back to.
    EXPECT_EQ(s.buttonFunction, (std::array<qint32, 5>{0, 1, 1, 1, 1}));
    EXPECT_TRUE(prefs.getSpaceMouseEnabled());

    // Compared as text, so a flag must be stored as "true" or "false" and not as 1 or 0. With the
    // two loops below, the list covers all 32 SP_ keys of kWrittenBack.
    QList<std::pair<QString, QString>> expected{
        {"SP_DEV_ID", "0"}, {"SP_DEV_MA", "0"}, {"SP_DEV_PR_NAME", ""}, {"SP_DEV_MA_NAME", ""},
        {"SP_F0", "false"}, {"SP_F1", "true"},  {"SP_F2", "true"},      {"SP_B0", "0"},
        {"SP_TH", "0"},     {"SP_Use", "true"}};
    for (int i = 0; i < 6; ++i)
        expected << std::pair{QStringLiteral("SP_D%1").arg(i), QStringLiteral("0")}
                 << std::pair{QStringLiteral("SP_A%1").arg(i), QStringLiteral("true")}
                 << std::pair{QStringLiteral("SP_S%1").arg(i), QStringLiteral("false")};
    for (int i = 1; i < 5; ++i)
        expected << std::pair{QStringLiteral("SP_B%1").arg(i), QStringLiteral("1")};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key).toString(), value) << key.toStdString();
}

// The 3-D mouse dialog hands its record over and saves; until some save runs the store keeps the old one.
TEST_F(PreferencesTest, SpaceMouseSettingsReachTheStoreWithTheNextSaveAndReadBack) {
    // The values differ from the factory settings in every field, though not in every array
    // element, so a field that isn't saved or read shows up after the restart. The ids are 9583
    // and 50741 in decimal; the second is too large for a signed 16-bit number.
    SpaceMouseSettings accepted;
    accepted.vendorId = 0x256F;
    accepted.productId = 0xC635;
    accepted.manufacturer = "3Dconnexion";
    accepted.product = "SpaceMouse Compact";
    accepted.dominant = true;
    accepted.zoomForwardBackward = false;
    accepted.ledsActive = false;
    accepted.speed = {-99, -1, 0, 1, 50, 99};
    accepted.axisActive = {true, false, true, false, true, false};
    accepted.axisSwap = {false, true, true, false, false, true};
    accepted.threshold = 100;
    accepted.buttonFunction = {4, 3, 2, 1, 0};

    Preferences prefs;
    clearStore();
    // Unlike the other setters tested here, this one doesn't save: the store, emptied just before,
    // stays empty. A caller has to follow it with save() or with a setter that saves, as
    // setSpaceMouseEnabled() does below.
    prefs.setSpaceMouseSettings(accepted);
    EXPECT_EQ(prefs.getSpaceMouseSettings(), accepted);
    EXPECT_TRUE(storedKeys().isEmpty());

    prefs.setSpaceMouseEnabled(false);
    EXPECT_EQ(storedKeys(), kWrittenBack);
    EXPECT_EQ(stored("SP_DEV_ID").toInt(), 9583);
    EXPECT_EQ(stored("SP_DEV_MA").toInt(), 50741);
    EXPECT_EQ(stored("SP_DEV_PR_NAME").toString(), "3Dconnexion");
    EXPECT_EQ(stored("SP_DEV_MA_NAME").toString(), "SpaceMouse Compact");
    EXPECT_EQ(stored("SP_D0").toInt(), -99);
    EXPECT_FALSE(stored("SP_A1").toBool());
    EXPECT_TRUE(stored("SP_S1").toBool());
    EXPECT_EQ(stored("SP_B0").toInt(), 4);
    EXPECT_EQ(stored("SP_TH").toInt(), 100);
    EXPECT_FALSE(stored("SP_Use").toBool());

    Preferences restarted;
    EXPECT_EQ(restarted.getSpaceMouseSettings(), accepted);
    EXPECT_FALSE(restarted.getSpaceMouseEnabled());
}

// Each row is a small script: fill the six stored entries, run the steps on a fresh Preferences,
// then compare the store and the last fetched list. The object may hold up to eight entries, while
// only the first six have keys.
TEST_F(PreferencesTest, RecentDocumentsMoveToTheFrontAndKeepAtMostEightEntries) {
    QTemporaryDir dir;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "a"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Exists on disk but isn't a file, so a fetch has to drop it just like the missing "Gone".
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder"));
    // A name stands for a path in the folder ("Gone" names no file) and "." for an empty entry.
    auto path = [&](QStringView name) { return name == u"." ? QString() : dir.filePath(name.toString()); };
    // An empty text gives an empty list, which is what fetched holds in rows that never fetch; a
    // list of empty entries has to be written out with dots.
    auto paths = [&](const char* names) {
        QStringList list;
        for (const QString& name : QString(names).split(' ', Qt::SkipEmptyParts))
            list << path(name);
        return list;
    };

    struct Case {
        const char* what;
        const char* before;  // RecentDoc0 to RecentDoc5
        const char* steps;   // +X adds, -X removes, ? fetches
        const char* storedAfter;
        const char* fetched;  // what the last fetch returned
    };
    const Case cases[] = {
        {"a listed path moves to the front", "A B C . . .", "+C", "C A B . . .", ""},
        {"a new path pushes the others back; fetching cuts back to six", "A B C . . .", "+D ?", "D A B C . .",
         "D A B C . ."},
        {"every copy of the path goes", "A B A . . .", "+A", "A B . . . .", ""},
        {"paths differing in letter case are different", "a . . . . .", "+A", "A a . . . .", ""},
        {"an empty path is not a document", "A B C . . .", "+. -.", "A B C . . .", ""},
        {"removing closes the gap and appends an empty entry", "A B C . . .", "-B", "A C . . . .", ""},
        {"entries beyond the sixth are held up to eight", "A B C D E F", "+G +H -H -G", "A B C D E F", ""},
        {"the ninth entry drops the last one, empty or not", "A B C D E .", "+G +H +I +J -J -I -H -G",
         "A B C D . .", ""},
        {"missing files and folders become empty entries in place", "A Gone Folder C . .", "?", "A . . C . .",
         "A . . C . ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearStore();
        const QStringList before = paths(c.before);
        for (int i = 0; i < 6; ++i)
            put(QStringLiteral("RecentDoc%1").arg(i), before[i]);
        Preferences prefs;
        QStringList fetched;
        // The sign chooses the call and the rest of the step names the path, so "+." adds an empty
        // path. Order matters, as each step works on the list the one before it left.
        for (const QString& step : QString(c.steps).split(' ')) {
            if (step.startsWith('+')) prefs.addRecentDocument(path(QStringView(step).mid(1)));
            if (step.startsWith('-')) prefs.removeRecentDocument(path(QStringView(step).mid(1)));
            if (step == "?") fetched = prefs.getRecentDocuments();
        }
        QStringList storedAfter;
        // Read from the store, not from the object, so a row also proves that its steps saved. The
        // row with only a fetch shows that getRecentDocuments() itself writes the cleaned list
        // back.
        for (int i = 0; i < 6; ++i)
            storedAfter << stored(QStringLiteral("RecentDoc%1").arg(i)).toString();
        EXPECT_EQ(storedAfter, paths(c.storedAfter));
        EXPECT_EQ(fetched, paths(c.fetched));
    }
}

TEST_F(PreferencesTest, RemovingAnUnlistedPathNeitherChangesNorSaves) {
    put("RecentDoc0", "/a.3dw");
    Preferences prefs;
    // Removes what construction wrote, so any key found later means that a removal saved.
    clearStore();
    prefs.removeRecentDocument("/b.3dw");
    // Differs from the listed path only in letter case, and so counts as unlisted.
    prefs.removeRecentDocument("/A.3dw");
    EXPECT_TRUE(storedKeys().isEmpty());

    prefs.removeRecentDocument("/a.3dw");
    EXPECT_EQ(storedKeys(), kWrittenBack);
    EXPECT_EQ(stored("RecentDoc0").toString(), "");
}

// Compares addresses, since what matters is which object callers get. A registered store takes
// precedence for as long as it lives; once it is destroyed or nullptr is registered, callers get
// the same process-wide object as before.
TEST_F(PreferencesTest, AppPreferencesFallsBackToOneProcessWideStore) {
    Preferences* processWide = appPreferences();
    ASSERT_NE(processWide, nullptr);
    EXPECT_EQ(appPreferences(), processWide);
    {
        Preferences own;
        setAppPreferences(&own);
        EXPECT_EQ(appPreferences(), &own);
    }
    // The registered store is gone: never hand out a dangling one.
    EXPECT_EQ(appPreferences(), processWide);

    Preferences again;
    setAppPreferences(&again);
    setAppPreferences(nullptr);
    EXPECT_EQ(appPreferences(), processWide);
}

}  // namespace
