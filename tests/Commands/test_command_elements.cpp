// The expander, connector, handle, support and TAD-ring element helpers of the command base.
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/treeviewframe.h"
#include "command_test_support.h"

namespace {

using meshkernel::point;

// GoogleTest builds a new fixture for every test, so objects added in one test are never seen by
// the next. Within a test they pile up, and several tests below rely on that or remove objects
// between cases.
class CommandElementsTest : public CommandTest {
protected:
    ProbeCommand command{nullptr, nullptr, false, 9, 0, &window};

    // A mesh of just these vertices (with normals), no faces.
    static meshkernel::Mesh* points(std::vector<point> vertices, std::vector<point> normals = {}) {
        // The mesh is handed straight to add() or into the scene by the callers and is not deleted
        // here. A vertex's place in the list is the handle index the tests ask for, so the order
        // of the points matters.
        auto* m = new meshkernel::Mesh;
        m->vertices = std::move(vertices);
        m->normals = std::move(normals);
        return m;
    }
};

TEST(CommandElementNames, ByPosition) {
    struct Case {
        int position;
        const char* prefix;
        const char* handlers;
        const char* connectors;
    };
    // Positions 5, 6 and 7 reuse the names of 1, 3 and 4, so two positions can mean the same
    // object. Anything outside 0 to 7, such as 8 or -1, gets the same names as position 0.
    const Case cases[] = {
        {0, "expander_", "handlers", "connectors"},
        {1, "exp-a_", "han-a", "con-a"},
        {2, "exp-p_", "han-p", "con-p"},
        {3, "exp-l_", "han-l", "con-l"},
        {4, "exp-r_", "han-r", "con-r"},
        {5, "exp-a_", "han-a", "con-a"},
        {6, "exp-l_", "han-l", "con-l"},
        {7, "exp-r_", "han-r", "con-r"},
        {8, "expander_", "handlers", "connectors"},
        {-1, "expander_", "handlers", "connectors"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Command::expanderObjectPrefix(c.position), c.prefix) << c.position;
        EXPECT_EQ(Command::handlersObjectName(c.position), c.handlers) << c.position;
        EXPECT_EQ(Command::connectorsObjectName(c.position), c.connectors) << c.position;
    }
    // Supports have side names for positions 3 and 4 only. Position 6 shares the connectors of 3
    // but not its supports: it gives the central "supports".
    EXPECT_EQ(Command::supportsObjectName(3), "supports-l");
    EXPECT_EQ(Command::supportsObjectName(4), "supports-r");
    for (int side : {0, 1, 6, 7, -1})
        EXPECT_EQ(Command::supportsObjectName(side), "supports") << side;
}

TEST(CommandElementNames, ExpanderBodiesByTheirPositionsPrefix) {
    struct Case {
        const char* name;
        bool body;
    };
    // The whole prefix has to match at the start of the name, with its case, its known letter and
    // its underscore. "expRefPts" and "exp-x_K4902" therefore fail although they begin with "exp",
    // and "label_Alexpo" fails because it only contains it.
    const Case cases[] = {
        {"expander_K2710_08D", true},
        {"exp-a_K2720_10p", true},
        {"exp-p_K2720_10p", true},
        {"exp-l_K4902_06D", true},
        {"exp-r_K4902_06D", true},
        {"label_Alexpo", false},
        {"Alexpo", false},
        {"expRefPts", false},
        {"Expander", false},
        {"exp-x_K4902", false},
        {"con-l", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Command::isExpanderObjectName(c.name), c.body) << c.name;
}

TEST_F(CommandElementsTest, ExpanderOfTheSchemesPosition) {
    // Both ends of each range are tried: 56 and 58 for position 3, 59 and 61 for position 4. No
    // scheme (-1) and a scheme outside the ranges give the central position 0.
    for (auto [id, position] : {std::pair{-1, 0}, {12, 0}, {56, 3}, {58, 3}, {59, 4}, {61, 4}}) {
        wizard.setScheme(id);
        EXPECT_EQ(command.expanderPositionForScheme(), position) << id;
    }
}

TEST_F(CommandElementsTest, ModelCodesOfPlacedExpanders) {
    EXPECT_FALSE(command.hasAnyExpander());
    EXPECT_EQ(command.expanderModelCode(3), "");
    add("exp-l_K2720_10p");
    add("exp-l_K2730_08p");
    add("expander_K4903_12");
    EXPECT_EQ(command.expanderObjectName(3), "exp-l_K2720_10p") << "the first in scene order";
    // The code is the name without its prefix and with the underscore turned into a dash:
    // "exp-l_K2720_10p" becomes "K2720-10p".
    EXPECT_EQ(command.expanderModelCode(3), "K2720-10p");
    EXPECT_EQ(command.expanderModelCode(6), "K2720-10p");
    EXPECT_EQ(command.expanderModelCode(0), "K4903-12");
    EXPECT_EQ(command.expanderModelCode(4), "");
    // The name helpers treat 8 like 0, but the model code does not: "expander_K4903_12" is in the
    // scene and the answer is still empty.
    EXPECT_EQ(command.expanderModelCode(8), "") << "outside 0 to 7";
    EXPECT_EQ(command.findExpanderObject(1), nullptr);
    EXPECT_TRUE(command.hasAnyExpander());
}

TEST_F(CommandElementsTest, ActivationTextByTheExpandersName) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The text needs both a known number and the closing "p": "K2720_10" lacks the "p" and
    // "K4903_12p" lacks the number. "720_730p" holds both numbers and gives 4 activations, so 730
    // wins over 720.
    const Case cases[] = {
        {"exp-a_K2720_10p", "5 activations = 1mm"},
        {"exp-a_K2730_10p", "4 activations = 1mm"},
        {"exp-a_K2720_10", "None"},
        {"exp-a_720_730p", "4 activations = 1mm"},
        {"exp-a_K4903_12p", "None"},
    };
    EXPECT_EQ(command.activationSchemeText(1), "None") << "no expander";
    for (const Case& c : cases) {
        Object3D* expander = add(c.name);
        // Position 5 is asked while the object is named for position 1, which works because both
        // share the prefix "exp-a_".
        EXPECT_EQ(command.activationSchemeText(5), c.text) << c.name;
        // Each expander has to go before the next case, since the lookup takes the first match in
        // scene order and would keep answering for the old one.
        scene.removeObject3D(expander, false);
    }
}

// A label that merely holds "exp" is no expander part.
TEST_F(CommandElementsTest, RemovingTheExpanderPartsKeepsEverythingElse) {
    for (const char* name : {"upperArch", "exp-a_K2720_10p", "expander_K4903", "connectors", "handlers",
                             "con-l", "han-r", "supports-l", "supports", "screw_0", "han-a", "label_Alexpo"})
        add(name);
    // Position 4 removes "han-r" alone; "han-a" and the central "handlers" stay for the later
    // steps.
    command.removeHandlersObject(4);
    EXPECT_EQ(command.findHandlersObject(4), nullptr);
    ASSERT_NE(command.findHandlersObject(1), nullptr);
    command.removeConnectorsObject(3);
    command.removeConnectorsObject(2);  // missing: skipped
    EXPECT_EQ(command.findConnectorsObject(3), nullptr);
    EXPECT_NE(command.findSupportsObject(3), nullptr);
    EXPECT_NE(command.findSupportsObject(7), nullptr) << "the central supports";

    // The side supports go with the expander parts, but the central "supports" stays, as the list
    // below shows. What is left keeps its scene order.
    command.removeExpanderObjects();
    EXPECT_EQ(objectNames(), QStringList({"upperArch", "supports", "screw_0", "label_Alexpo"}));
}

// By the expander prefixes: a label "label_Alexpo" is left alone.
TEST_F(CommandElementsTest, ShowHideAndFadeByNameParts) {
    Object3D* expander = add("exp-r_K2720");
    Object3D* central = add("expander_K4903");
    Object3D* connectors = add("con-r");
    Object3D* arch = add("upperArch");
    Object3D* label = add("label_Alexpo");
    command.setExpandersVisible(false);
    EXPECT_FALSE(expander->isVisible());
    EXPECT_FALSE(central->isVisible());
    EXPECT_TRUE(connectors->isVisible());
    EXPECT_TRUE(label->isVisible());
    // Both expanders are still hidden here: the opacity is stored regardless of visibility.
    command.setExpandersOpacity(0.3f);
    EXPECT_FLOAT_EQ(expander->getAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(arch->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(label->getAlpha(), 1.0f);
    // The window's visibility panel tells expander parts by the same names.
    TreeViewFrame* panel = scene.getTreeViewFrame();
    ASSERT_NE(panel, nullptr);
    // The panel takes a percentage, so 40 ends up as an alpha of 0.4.
    panel->setGroupOpacity(ExpanderGroup, 40, true);
    EXPECT_FLOAT_EQ(central->getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(label->getAlpha(), 1.0f);
    command.setConnectorsVisible(false);
    EXPECT_FALSE(connectors->isVisible());
    EXPECT_TRUE(arch->isVisible());
}

TEST_F(CommandElementsTest, HandlePointsMoveOnlyOnRaisedRingsOfTheirSchemes) {
    // Handle i sits at x = i while the direction used below runs along z, so a move shows up in z
    // and cannot be mistaken for a wrong index.
    add("handlers", points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
    // The length of 2 is deliberate input: the move scales with the direction as given. At height
    // 2.0 it is (2.0 - 1.3) * 0.5 = 0.35 times (0, 0, 2), so a moved handle ends at z = -0.7.
    const point direction(0, 0, 2);
    struct Case {
        int scheme;
        int index;
        float height;
        bool moved;
    };
    // Which handles move depends on the scheme: index 2 stays put in scheme 2 but moves in 33 and
    // 45. Height 1.0 lies below the 1.3 threshold, so scheme 45 leaves the same handle alone
    // there.
    const Case cases[] = {
        {2, 0, 2.0f, true},  {2, 1, 2.0f, true},   {2, 2, 2.0f, false},
        {40, 1, 2.0f, true}, {45, 2, 2.0f, true},  {33, 2, 2.0f, true},
        {9, 0, 2.0f, false}, {45, 2, 1.0f, false}, {-1, 0, 2.0f, false},
    };
    for (const Case& c : cases) {
        wizard.setScheme(c.scheme);
        wizard.processPrefs.tadRingHeight = c.height;
        point p, n;
        command.handlerPoint(c.index, p, n, 0, direction);
        const point expected =
            point(float(c.index), 0, 0) - (c.moved ? direction * ((c.height - 1.3f) * 0.5f) : point(0, 0, 0));
        EXPECT_NEAR(meshkernel::dist(p, expected), 0.0f, 1e-6f) << c.scheme << " index " << c.index;
    }
    wizard.setScheme(45);
    point p, n;
    // The last case left the ring height at 2.0, so a low ring is not what keeps this handle in
    // place.
    command.handlerPoint(1, p, n, 0, point(0, 0, 0));
    EXPECT_EQ(p, point(1, 0, 0)) << "no direction, no move";
    EXPECT_EQ(n, point(0, 1, 0));

    // A missing handle leaves the outputs alone.
    point q(7, 7, 7), m(8, 8, 8);
    // Index 3 is one past the three handles, and position 4 looks for "han-r", which is not in the
    // scene. The preset 7s and 8s would reveal a write in either case.
    command.handlerPoint(3, q, m, 0, direction);
    command.handlerPoint(0, q, m, 4, direction);
    EXPECT_EQ(q, point(7, 7, 7));
    EXPECT_EQ(m, point(8, 8, 8));
}

TEST_F(CommandElementsTest, HandlePointsOfTheSchemesOwnPosition) {
    add("han-r", points({{5, 0, 0}}, {{0, 0, 1}}));
    wizard.setScheme(60);
    point p, n;
    // Position 8 stands for the scheme's own position: scheme 60 gives 4, hence "han-r".
    command.handlerPoint(0, p, n, 8, point(1, 0, 0));
    EXPECT_EQ(p, point(5, 0, 0));
}

TEST_F(CommandElementsTest, HandlesPlaneNormalOrTheExpandersAxis) {
    Object3D* expander = add("exp-l_K2720");
    // This axis points opposite to the normal expected from the handles, so the sign of the result
    // tells which of the two sources was used.
    expander->mesh->frame_axis_y = point(0, 0, -1);
    add("han-l", points({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}));
    EXPECT_EQ(command.handlersPlaneNormal(3), point(0, 0, -1)) << "three handles are not enough";

    // The three-point handle object is removed first so that "han-l" names just one object when
    // four points are tried.
    scene.removeObject3D(scene.getObject3D("han-l"), false);
    add("han-l", points({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {1, 1, 0}}));
    const point n = command.handlersPlaneNormal(3);
    EXPECT_NEAR(meshkernel::dist(n, point(0, 0, 1)), 0.0f, 1e-6f);

    // Position 8 resolves through scheme 57 to position 3 and reaches the same "han-l".
    wizard.setScheme(57);
    EXPECT_NEAR(meshkernel::dist(command.handlersPlaneNormal(8), point(0, 0, 1)), 0.0f, 1e-6f);

    add("han-r", points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    // Points on one line span no plane, and position 4 has no expander whose axis could be used.
    // The result is still a unit vector, not zero or NaN.
    EXPECT_EQ(command.handlersPlaneNormal(4), point(1, 0, 0)) << "collinear handles";
}

TEST_F(CommandElementsTest, RingRadiusOfTheHandMadeRingOrTheProject) {
    wizard.processPrefs.tadsExtRadius = 2.15f;
    EXPECT_FLOAT_EQ(command.tadRingRadius(false), 2.15f);
    // The argument true asks for a slightly smaller radius: 2.15 - 0.25 = 1.9 from the project,
    // but only 0.1 less from a hand-made ring, 3.0 - 0.1 = 2.9 below.
    EXPECT_FLOAT_EQ(command.tadRingRadius(true), 1.9f);
    Object3D* custom = add("custom_ring_0");
    EXPECT_FLOAT_EQ(command.tadRingRadius(true), 1.9f) << "a ring without its radius";
    // Only the first vertex value is read as the radius; the 9.0 is there to show that later ones
    // are ignored.
    custom->mesh->vertex_values = {3.0f, 9.0f};
    EXPECT_FLOAT_EQ(command.tadRingRadius(false), 3.0f);
    EXPECT_FLOAT_EQ(command.tadRingRadius(true), 2.9f);
}

TEST_F(CommandElementsTest, RingsGoOnceAroundEveryScrewAndLeaveWithoutTheHandMadeOnes) {
    wizard.setScheme(2);
    wizard.processPrefs.tadsExtRadius = 2.15f;
    Object3D* screw = add("screw_3");
    // The screw axis (frame Y) along x.
    screw->mesh->setFrame(point(10, 0, 0), point(0, 0, 0), point(0, 0, 1), point(1, 0, 0), point(0, 1, 0));
    // The suffix is no number and counts as 0, so this screw gets "ring_0".
    add("screw_x");
    add("custom_ring_1");
    command.showTadRings();
    // The second call must not add another set: the list below holds one ring for each screw.
    command.showTadRings();
    EXPECT_EQ(objectNames(), QStringList({"screw_3", "screw_x", "custom_ring_1", "ring_3", "ring_0"}));

    Object3D* ring = scene.getObject3D("ring_3");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->persistent);
    EXPECT_FLOAT_EQ(ring->getAlpha(), 0.99f);
    EXPECT_EQ(ring->getColor(), QColor(202, 53, 83));
    // Around the screw's axis (its frame's Y) at its origin, between radius 1.125 and the project's 2.15.
    for (const point& v : ring->mesh->vertices) {
        const point d = v - point(10, 0, 0);
        EXPECT_LE(std::abs(d[0]), 0.5f + 1e-5f);
        // With the axis along x, y and z alone give the distance from it. The lower bound allows
        // for the flats of a 60-sided polygon: 1.125 * cos(pi / 60) is about 1.1235.
        const float r = std::hypot(d[1], d[2]);
        EXPECT_GE(r, 1.125f * std::cos(3.1416f / 60) - 1e-4f);
        EXPECT_LE(r, 2.15f + 1e-4f);
    }

    // Generated rings are taken out of the scene, not merely hidden, while the hand-made ring
    // stays.
    command.hideTadRings();
    EXPECT_EQ(objectNames(), QStringList({"screw_3", "screw_x", "custom_ring_1"}));
}

TEST_F(CommandElementsTest, ManuallyAlignedSchemesOnlyShowAndHideTheHandMadeRings) {
    wizard.setScheme(4);
    add("screw_0");
    Object3D* custom = add("custom_ring_0");
    // Hidden beforehand, so that the visibility checked next can only come from showTadRings().
    custom->setVisible(false);
    command.showTadRings();
    EXPECT_TRUE(custom->isVisible());
    EXPECT_FLOAT_EQ(custom->getAlpha(), 0.75f);
    // The screw is there, yet this scheme generates no ring for it.
    EXPECT_EQ(scene.getObject3D("ring_0"), nullptr);
    command.hideTadRings();
    EXPECT_FALSE(custom->isVisible());
    EXPECT_NE(scene.getObject3D("custom_ring_0"), nullptr);
}

}  // namespace
