// The workflow schemes: every id from -2 to 66 against the families, pictures, keys and pages, and the
// arch of the bonding schemes by the scene's arches.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSettings>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "3DView/glwidget.h"
#include "Commands/schemes.h"
#include "scene_test_support.h"

namespace {

// Replaces the two questions a scheme asks of its surroundings with fields, so that a test can
// choose the scene and the undercut setting without a running application.
class TestScheme : public WorkflowScheme {
public:
    // Writes the id directly, with no range check, so tests can also ask about ids outside the
    // named schemes.
    void set(int id) { schemeId = id; }
    // Not owned. Null stands for having no scene, and the bonding schemes then take the upper
    // arch.
    const CustomOpenGLScene* scene = nullptr;
    bool undercutsOff = false;

protected:
    const CustomOpenGLScene* archScene() const override { return scene; }
    bool undercutsCorrectionDisabled() const override { return undercutsOff; }
};

// The application's own scene lookup: a plain test application has no main window.
class ApplicationScheme : public WorkflowScheme {
public:
    void set(int id) { schemeId = id; }

protected:
    // A fixed answer, so that archScene() is the only lookup left to the base class.
    bool undercutsCorrectionDisabled() const override { return false; }
};

// Builds a set from ranges with both ends included: {2, 5} gives 2, 3, 4, 5 and {55, 55} gives 55
// alone.
std::set<int> ids(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> out;
    for (auto [a, b] : ranges)
        for (int i = a; i <= b; ++i)
            out.insert(i);
    return out;
}

// The complement within -2..66. These bounds must match the loop of the family test, or ids
// outside them would be expected to answer false.
std::set<int> outside(std::set<int> excluded) {
    std::set<int> out;
    for (int i = -2; i <= 66; ++i)
        if (!excluded.count(i)) out.insert(i);
    return out;
}

// One row of the family table. The member pointer lets a single loop put every query to every id.
struct Family {
    const char* name;
    bool (WorkflowScheme::*query)() const;
    std::set<int> members;  // within -2..66
};

TEST(WorkflowScheme, EveryIdAnswersEachFamilyAsItsTableSays) {
    // Mind the two notations: {10, 14} is a set of just those two ids, while ids({{10, 14}}) would
    // be all five from 10 to 14. Some rows follow from others: the isTadScheme set is the union of
    // the two-TAD and four-TAD sets, and isSingleExpanderScheme is hasExpander without the paired
    // and isK2720K3811Scheme ids. A new id usually belongs in several rows.
    const std::vector<Family> families = {
        {"isTwoTadArmsScheme", &WorkflowScheme::isTwoTadArmsScheme,
         ids({{2, 5}, {16, 18}, {24, 26}, {36, 41}, {43, 45}, {51, 53}, {56, 61}})},
        {"isFourTadArmsScheme", &WorkflowScheme::isFourTadArmsScheme, ids({{6, 9}, {29, 34}, {46, 48}})},
        {"isPairedExpanderScheme", &WorkflowScheme::isPairedExpanderScheme,
         ids({{32, 34}, {36, 38}, {51, 53}, {55, 55}})},
        {"isK2720K3811Scheme", &WorkflowScheme::isK2720K3811Scheme, ids({{39, 41}})},
        {"isZevoScheme", &WorkflowScheme::isZevoScheme, ids({{32, 34}})},
        {"isPellamScheme", &WorkflowScheme::isPellamScheme, {10, 14}},
        {"isMirvoScheme", &WorkflowScheme::isMirvoScheme, {21, 22, 29, 30, 31}},
        {"isMirvoTadScheme", &WorkflowScheme::isMirvoTadScheme, {29, 30, 31}},
        {"isWexaScheme", &WorkflowScheme::isWexaScheme, {23}},
        {"isFaceMaskScheme", &WorkflowScheme::isFaceMaskScheme, {35}},
        {"isBracketScheme", &WorkflowScheme::isBracketScheme, {42, 64}},
        {"isBracketTrayScheme", &WorkflowScheme::isBracketTrayScheme, {64}},
        {"isDigitalDistalizerScheme", &WorkflowScheme::isDigitalDistalizerScheme, {54}},
        {"isTadScheme", &WorkflowScheme::isTadScheme,
         ids({{2, 9}, {16, 18}, {24, 26}, {29, 34}, {36, 41}, {43, 48}, {51, 53}, {56, 61}})},
        {"hasExpander", &WorkflowScheme::hasExpander,
         outside({10, 14, 21, 22, 23, 29, 30, 31, 35, 42, 54, 64})},
        {"isSingleExpanderScheme", &WorkflowScheme::isSingleExpanderScheme,
         ids({{-2, -1}, {0, 9}, {11, 13}, {15, 20}, {24, 28}, {43, 50}, {56, 63}, {65, 66}})},
        {"isScanbodyAligned",
         &WorkflowScheme::isScanbodyAligned,
         {2, 6, 16, 24, 29, 32, 36, 39, 43, 46, 51, 56, 59}},
        {"isTadHeadsAligned",
         &WorkflowScheme::isTadHeadsAligned,
         {3, 7, 17, 25, 30, 33, 37, 40, 44, 47, 52, 57, 60}},
        {"isManuallyAligned",
         &WorkflowScheme::isManuallyAligned,
         {4, 8, 18, 26, 31, 34, 38, 41, 45, 48, 53, 58, 61}},
        {"isTwoArmsScheme", &WorkflowScheme::isTwoArmsScheme, {13, 15, 19, 27, 28, 63}},
        {"isDistalizerScheme", &WorkflowScheme::isDistalizerScheme,
         ids({{16, 18}, {24, 26}, {36, 38}, {51, 53}, {55, 61}})},
        {"isLeftMiniScheme", &WorkflowScheme::isLeftMiniScheme, {56, 57, 58}},
        {"isRightMiniScheme", &WorkflowScheme::isRightMiniScheme, {59, 60, 61}},
        {"isLowerArchScheme", &WorkflowScheme::isLowerArchScheme, {14, 15, 22, 28}},
        {"hasSchemeKey", &WorkflowScheme::hasSchemeKey,
         ids({{0, 9}, {11, 12}, {16, 20}, {24, 28}, {43, 49}, {51, 53}, {55, 63}})},
    };
    TestScheme scheme;
    // The range goes past the named schemes at both ends, so the answers for unknown ids are fixed
    // too: -2, -1, 65 and 66 count as single expanders on the upper arch.
    for (int id = -2; id <= 66; ++id) {
        scheme.set(id);
        for (const Family& f : families)
            EXPECT_EQ((scheme.*f.query)(), f.members.count(id) == 1) << f.name << " for scheme " << id;
        // Exactly one of the two arches holds for each id. There is no scene here, so the bonding
        // schemes 42 and 64 count as upper.
        EXPECT_NE(scheme.isUpperArchScheme(), scheme.isLowerArchScheme()) << id;
        EXPECT_EQ(scheme.scheme(), id);
    }
}

TEST(WorkflowScheme, TadSchemesHaveOneAlignmentExceptFiveAndNine) {
    TestScheme scheme;
    for (int id = 0; id <= 64; ++id) {
        scheme.set(id);
        if (!scheme.isTadScheme()) continue;
        // The sum catches a scheme with two alignments as well as one with none. 5 and 9 are TAD
        // schemes that stand in none of the three alignment sets.
        const int alignments = int(scheme.isScanbodyAligned()) + int(scheme.isTadHeadsAligned()) +
                               int(scheme.isManuallyAligned());
        EXPECT_EQ(alignments, id == 5 || id == 9 ? 0 : 1) << id;
    }
}

TEST(WorkflowScheme, NamesWithTheirRepeatsAndBlanks) {
    TestScheme scheme;
    // Sets the id on the shared scheme before asking, so each call stands on its own.
    auto name = [&](int id) {
        scheme.set(id);
        return scheme.schemeName();
    };
    // Blank names belong to -1, 5, 9, 65 and 66. Every other id in the range must have a name.
    for (int id = -1; id <= 66; ++id)
        EXPECT_EQ(name(id).isEmpty(), id == -1 || id == 5 || id == 9 || id > 64) << id;
    EXPECT_EQ(name(0), "K2720-xxD 4 arms");
    EXPECT_EQ(name(3), "K2720-xxD\nTAD heads");
    EXPECT_EQ(name(4), "K2720-xxD with\nmanually aligned");
    EXPECT_EQ(name(20), "K2710Dxx 4 arms");
    EXPECT_EQ(name(54), "Derudor Arirodazir");
    EXPECT_EQ(name(61), "Right Mini Quillon Self Expander\nright distalizer\nmanually aligned");
    EXPECT_EQ(name(64), "Bracket\ntray");
    for (auto [a, b] : {std::pair{2, 6}, {43, 46}, {44, 47}, {45, 48}})
        EXPECT_EQ(name(a), name(b)) << a << " and " << b;
    // Every other name is its own.
    std::map<QString, int> seen;
    for (int id = 0; id <= 64; ++id)
        ++seen[name(id)];
    // Counts each use of a name after its first. The four pairs above give 1 each, so any further
    // repeat would raise the total to 5. Blank names are left out, as 5 and 9 share theirs.
    int repeated = 0;
    for (const auto& [text, count] : seen)
        if (!text.isEmpty() && count > 1) repeated += count - 1;
    EXPECT_EQ(repeated, 4);
}

// Loads the expected picture from the compiled-in resources. A missing file gives a null image and
// no error, so callers must rule out null before they compare.
QImage resourceImage(const QString& file) {
    return QPixmap(":/icons/Resources/Icons/" + file).toImage();
}

TEST(WorkflowScheme, IconsKeysAndCodesByScheme) {
    // Each id from 0 to 64 stands in exactly one row. The ids -1, 65 and 66 are in none and must
    // give a null icon.
    const std::map<std::string, std::set<int>> icons = {
        {"K2720D.png", ids({{0, 0}, {2, 9}, {19, 19}, {62, 63}})},
        {"K2710D.png", {1, 20}},
        {"Pellam.png", {10, 14}},
        {"Expander.png", {11}},
        {"SelfExpander.png", {12}},
        {"K2711D.png", {13, 15}},
        {"Expander_distalizer.png", {16, 17, 18}},
        {"FrameWork.png", {21, 22, 29, 30, 31}},
        {"wexa.png", {23}},
        {"SelfExpander_distalizer.png", {24, 25, 26}},
        {"K3811D.png", {27}},
        {"K2713D.png", {28}},
        {"K2720D_ZEVO.png", {32, 33, 34}},
        {"FaceMask_transparent.png", {35}},
        {"DISTA_K2711D.png", {36, 37, 38}},
        {"K2720D_K2711D.png", {39, 40, 41}},
        {"IndirectBonding_transparent.png", {42}},
        {"K2730D.png", ids({{43, 49}})},
        {"K4903D.png", {50}},
        {"K4902D.png", {51, 52, 53, 55}},
        {"DigitalDistalizer_transparent.png", {54}},
        {"K4902D_L.png", {56, 57, 58}},
        {"K4902D_R.png", {59, 60, 61}},
        {"BracketTray_transparent.png", {64}},
    };
    // One key: its picture file, the code that schemeKey() writes out, and the schemes it belongs
    // to.
    struct Key {
        const char* file;
        const char* code;
        std::set<int> schemes;
    };
    // These ids are not the set of hasSchemeKey(): 13 has a picture here but is not in that set,
    // and 12 is the reverse. Neither answer can be derived from the other.
    const std::vector<Key> keys = {
        {"K1846.png", "K1846-01", ids({{0, 9}, {19, 19}, {32, 34}})},
        {"K1848.png", "K1848-00",
         ids({{11, 11}, {13, 13}, {15, 18}, {20, 20}, {27, 28}, {36, 38}, {62, 63}})},
        {"K1848-K1846.png", "K1848-00 + K1846-01", {39, 40, 41}},
        {"K2730D_Key.png", "K2730D Key", ids({{43, 49}})},
    };

    TestScheme scheme;
    for (int id = -1; id <= 66; ++id) {
        scheme.set(id);
        std::string iconFile;
        for (const auto& [file, members] : icons)
            if (members.count(id)) iconFile = file;
        const QPixmap icon = scheme.schemeIcon();
        if (iconFile.empty()) {
            EXPECT_TRUE(icon.isNull()) << id;
        } else {
            // Fatal, because two null images compare equal and a file missing from the resources
            // would otherwise pass the next check.
            ASSERT_FALSE(icon.isNull()) << id << " " << iconFile;
            EXPECT_EQ(icon.toImage(), resourceImage(QString::fromStdString(iconFile))) << id;
        }

        const Key* key = nullptr;
        for (const Key& k : keys)
            if (k.schemes.count(id)) key = &k;
        // Starts with old text to show that schemeKey() clears the code when a scheme has no key.
        QString code = "stale";
        const QPixmap picture = scheme.schemeKey(code);
        if (!key) {
            EXPECT_TRUE(picture.isNull()) << id;
            EXPECT_TRUE(code.isEmpty()) << id;
        } else {
            EXPECT_EQ(code, key->code) << id;
            ASSERT_FALSE(picture.isNull()) << id;
            EXPECT_EQ(picture.toImage(), resourceImage(key->file)) << id;
        }
        EXPECT_TRUE(scheme.schemeKeyWebPage().isEmpty()) << id;
    }
}

TEST(WorkflowScheme, ProductPagesComeFromTheSettingsOfTheirGroup) {
    // Page number to the schemes that share it. Ids in no group, such as 10, 50 or 64, must give
    // an empty address even when all eight pages are set.
    const std::map<int, std::set<int>> pages = {
        {1, {1, 20}},
        {2, ids({{0, 0}, {2, 9}, {19, 19}})},
        {3, ids({{11, 12}, {16, 18}, {24, 26}})},
        {4, {27}},
        {5, {28}},
        {6, ids({{43, 49}})},
        {7, ids({{51, 53}, {55, 61}})},
        {8, {62, 63}},
    };
    TestScheme scheme;
    // Scheme 12 belongs to page 3, so an empty address here comes from the missing setting and not
    // from a missing group. The check has to run before the store is filled.
    scheme.set(12);
    EXPECT_TRUE(scheme.schemeWebPage().isEmpty()) << "no address set";

    QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
    for (int page = 1; page <= 8; ++page)
        store.setValue(QStringLiteral("Preferences/PRODUCT_PAGE_%1").arg(page),
                       QStringLiteral("https://example.org/page%1").arg(page));
    // Writes the values out now, so the lookups below do not depend on when QSettings would do it
    // by itself.
    store.sync();
    for (int id = -1; id <= 66; ++id) {
        scheme.set(id);
        // Zero means no page, which is free to use because the pages count from 1.
        int expected = 0;
        for (const auto& [page, members] : pages)
            if (members.count(id)) expected = page;
        const QUrl url = scheme.schemeWebPage();
        if (expected == 0)
            EXPECT_TRUE(url.isEmpty()) << id;
        else
            EXPECT_EQ(url, QUrl(QStringLiteral("https://example.org/page%1").arg(expected))) << id;
    }
    // Settings outlive the process, and the next run needs them unset for its first check. The
    // checks in the loop are not fatal, so this cleanup is reached even after one fails.
    for (int page = 1; page <= 8; ++page)
        store.remove(QStringLiteral("Preferences/PRODUCT_PAGE_%1").arg(page));
}

class SchemeArchTest : public testing::Test {
protected:
    glWidget view;
    // Declared after the view because it is built with the view's address, and so also destroyed
    // before it.
    TestScene scene{&view};
    TestScheme scheme;

    // The scheme only points to the scene, so objects added later in a test are seen by its next
    // query.
    void SetUp() override { scheme.scene = &scene; }
    // The shape is irrelevant to these tests: the arch is found by the object's name.
    void add(const QString& name) { scene.addObject3D(octahedron({0, 0, 0}, 1), name, false, false); }
    // Joins both names into one string, so that a single comparison covers the arch and the model
    // to work on.
    QString archAndModel(int id) {
        scheme.set(id);
        return scheme.workingArchName() + " " + scheme.workingModelName();
    }
};

TEST_F(SchemeArchTest, BondingSchemesFollowTheArchesInTheScene) {
    EXPECT_EQ(archAndModel(42), "upperArch upper_undercut") << "neither arch";
    EXPECT_EQ(archAndModel(64), "upperArch upper_undercut");
    // The order of the two add() calls matters: the lower arch goes in first to get a scene with
    // that arch alone, and adding the upper one then gives the case with both.
    add("lowerArch");
    EXPECT_EQ(archAndModel(64), "lowerArch lower_undercut") << "only the lower arch";
    EXPECT_EQ(archAndModel(42), "lowerArch lower_undercut");
    EXPECT_EQ(archAndModel(13), "upperArch upper_undercut") << "other schemes ignore the scene";
    add("upperArch");
    EXPECT_EQ(archAndModel(64), "upperArch upper_undercut") << "both arches";
    // Scheme 15 is a lower-arch scheme by its id, so it stays lower although the upper arch is now
    // present.
    EXPECT_EQ(archAndModel(15), "lowerArch lower_undercut");
}

TEST_F(SchemeArchTest, WithoutUndercutCorrectionTheArchIsTheModel) {
    scheme.undercutsOff = true;
    EXPECT_EQ(archAndModel(-1), "upperArch upperArch");
    EXPECT_EQ(archAndModel(22), "lowerArch lowerArch");
    // Switched back on the same object to show that the setting is asked for at each call and not
    // remembered from the first.
    scheme.undercutsOff = false;
    EXPECT_EQ(archAndModel(-1), "upperArch upper_undercut");
    EXPECT_EQ(archAndModel(28), "lowerArch lower_undercut");
}

TEST_F(SchemeArchTest, WithoutAMainWindowTheBondingSchemesTakeTheUpperArch) {
    // The fixture's scene holds only a lower arch, which would turn 64 to lower if the scheme
    // could see it. ApplicationScheme is never given this scene, so the upper arch must come out.
    add("lowerArch");
    ApplicationScheme application;
    application.set(64);
    EXPECT_FALSE(application.isLowerArchScheme());
    EXPECT_EQ(application.workingArchName(), "upperArch");
    // Scheme 14 is lower by its id alone and needs no scene for that.
    application.set(14);
    EXPECT_TRUE(application.isLowerArchScheme());
}

}  // namespace
