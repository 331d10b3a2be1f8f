// What the process fixes before the application object exists: the interface scale and the surface format.
#include <gtest/gtest.h>

#include <QSettings>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"

namespace {

// An empty stored leaves the key out of the settings altogether, which is a different case from a
// stored zero.
struct ScaleCase {
    const char* name;
    std::optional<QVariant> stored;
    const char* expected;
};

// The stored number is written as digits behind "1.", without padding or scaling: 25 gives "1.25",
// yet 5 gives "1.5", a larger scale than 25 does. A missing value, zero, a negative number or text
// that is no whole number falls back to "1.1".
TEST(StartupTest, ScaleFactorFillsTheDecimalsAfterOne) {
    const std::vector<ScaleCase> cases{
        {"missing", std::nullopt, "1.1"},
        {"one", QVariant(1), "1.1"},
        {"25", QVariant(25), "1.25"},
        {"5", QVariant(5), "1.5"},
        {"100 is no percentage", QVariant(100), "1.100"},
        {"zero", QVariant(0), "1.1"},
        {"negative", QVariant(-3), "1.1"},
        {"text", QVariant("large"), "1.1"},
        {"decimal text", QVariant("1.5"), "1.1"},
        {"number as text", QVariant("25"), "1.25"},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends the life of this QSettings before the setting is applied, so
            // its destructor has written the value out. Clearing first keeps the value of the
            // previous case from reaching the "missing" one.
            QSettings store("Tavro", "3DAvizeRuzeviva");
            store.clear();
            if (c.stored) store.setValue("Preferences/SCALE_UI", *c.stored);
        }
        qputenv("QT_SCALE_FACTOR", "3");  // a value already present is replaced
        applyScaleFactorSetting();
        EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray(c.expected));
    }
    // Both the store and the environment outlive the test, so they are emptied for whatever runs
    // next in this process.
    QSettings("Tavro", "3DAvizeRuzeviva").clear();
    qunsetenv("QT_SCALE_FACTOR");
}

// The same key with 25 in the other store would show up as "1.25" if that store were read.
TEST(StartupTest, ScaleFactorIgnoresTheApplicationsOwnStore) {
    QSettings("Tavro", "3DAvizeRuzeviva").clear();
    QSettings("Tavro", "3DTavroViewer").setValue("Preferences/SCALE_UI", 25);
    applyScaleFactorSetting();
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.1"));
    // Just the one key is removed here, so other settings in this store survive the test.
    QSettings("Tavro", "3DTavroViewer").remove("Preferences/SCALE_UI");
    qunsetenv("QT_SCALE_FACTOR");
}

// core set means OpenGL 3.3 with the core profile, unset means 2.1 with the compatibility profile.
struct FormatCase {
    const char* name;
    std::vector<std::string> args;  // after the program
    bool core;
};

// The option must match as a whole and in lower case, but may stand anywhere after the program
// path.
TEST(StartupTest, SurfaceFormatChoosesTheProfileFromTheArguments) {
    const std::vector<FormatCase> cases{
        {"no arguments", {}, false},
        {"-opengl3", {"-opengl3"}, true},
        {"third of four", {"a.3dw", "-x", "-opengl3", "b"}, true},
        {"upper case", {"-OpenGL3"}, false},
        {"two dashes", {"--opengl3"}, false},
        {"with a suffix", {"-opengl33"}, false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> storage{"-opengl3-as-program"};  // the program path is never looked at
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        // The pointers refer into the strings of storage, so they are collected after its last
        // insertion: a later growth could move the strings and leave them dangling.
        std::vector<const char*> argv;
        for (const std::string& s : storage)
            argv.push_back(s.c_str());
        const QSurfaceFormat format = startupSurfaceFormat(int(argv.size()), argv.data());
        EXPECT_EQ(format.samples(), 10);
        if (c.core) {
            EXPECT_EQ(format.profile(), QSurfaceFormat::CoreProfile);
            EXPECT_EQ(format.version(), qMakePair(3, 3));
        } else {
            EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
            EXPECT_EQ(format.version(), qMakePair(2, 1));
        }
    }
}

// A depth size of 16 and triple buffering are set as marks: they can appear in the result just
// when the function starts from the default format.
TEST(StartupTest, SurfaceFormatKeepsTheRestOfTheDefault) {
    const QSurfaceFormat saved = QSurfaceFormat::defaultFormat();
    QSurfaceFormat custom = saved;
    custom.setDepthBufferSize(16);
    custom.setSwapBehavior(QSurfaceFormat::TripleBuffer);
    QSurfaceFormat::setDefaultFormat(custom);
    const char* argv[] = {"viewer"};
    const QSurfaceFormat format = startupSurfaceFormat(1, argv);
    // The default format is shared by the whole process, so it is put back before the checks.
    QSurfaceFormat::setDefaultFormat(saved);
    EXPECT_EQ(format.depthBufferSize(), 16);
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::TripleBuffer);
}

}  // namespace
