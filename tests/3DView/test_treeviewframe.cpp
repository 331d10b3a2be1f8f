// The visibility panel on a scene without OpenGL: what its sliders do to the elements they drive, the
// on/off modes, filling and enabling the rows from the scene, and its annotation buttons.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <map>
#include <utility>
#include <vector>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/treeviewframe.h"
#include "scene_test_support.h"

namespace {

// A scene whose pick modes a test can switch without the mouse input.
class PanelScene : public CustomOpenGLScene {
public:
    using CustomOpenGLScene::continuousPickMode;
    using CustomOpenGLScene::CustomOpenGLScene;
    using CustomOpenGLScene::pickCurveMode;
    using CustomOpenGLScene::pickObjectMode;
    using CustomOpenGLScene::pickPointMode;
    using CustomOpenGLScene::selectionMode;
};

// Members initialise in declaration order, so view must come before scene, which takes its
// address, and scene before panel, which is fetched from it. Moving one of them would use an
// object that is not built yet.
class TreeViewFrameTest : public testing::Test {
protected:
    // Never shown: no context, so elements get no GPU data.
    glWidget view;
    PanelScene scene{&view};
    TreeViewFrame* panel = scene.getTreeViewFrame();
    // What toggleAnnotation announced, in order.
    std::vector<bool> announced;

    void SetUp() override {
        QObject::connect(panel, &TreeViewFrame::toggleAnnotation,
                         [this](bool mode) { announced.push_back(mode); });
    }
    // std::exchange hands back what was recorded and leaves the list empty, so a check sees just
    // the signals sent since the previous call.
    std::vector<bool> takeAnnounced() { return std::exchange(announced, {}); }

    // Several tests rely on a fresh element being visible at opacity 1 and compare against that
    // without setting it first.
    Object3D* add(const QString& name) {
        return scene.addObject3D(octahedron(meshkernel::point(0, 0, 0), 1.0f), name, false, false);
    }
    // An element at the given opacity and visibility, to see what a row leaves alone.
    Object3D* add(const QString& name, float alpha, bool visible) {
        // The look is set after the element is in the scene, so it replaces whatever state adding
        // gave it.
        Object3D* object = add(name);
        object->setAlpha(alpha);
        object->setVisible(visible);
        return object;
    }
    // The tooth number becomes part of the marker's name: "11" gives "bracketUsed_11". The bracket
    // and jig rows need this marker before they change the visibility of the part on that tooth.
    void markBracketUsed(const QString& tooth) {
        scene.addMarker3D(meshkernel::point(0, 0, 0), 1.0f, Qt::green, "bracketUsed_" + tooth, QString(),
                          QString(), 1.0f);
    }
    // findChild matches both type and object name and returns null if there is no such child, so a
    // renamed slider shows up here as a null pointer and not as a compile error.
    QSlider* slider(const char* name) const { return panel->findChild<QSlider*>(name); }
    QLabel* label(const char* name) const { return panel->findChild<QLabel*>(name); }
    QToolButton* button(const char* name) const { return panel->findChild<QToolButton*>(name); }
    QWidget* tools() const { return panel->findChild<QWidget*>("frTools"); }
};

// Opacity and visibility of an element, compared at once.
void expectLook(const Object3D* object, float alpha, bool visible) {
    // The float comparison allows for rounding, so a slider value of 30 divided by 100 matches
    // 0.3f. The name is printed because one test often checks several elements.
    EXPECT_FLOAT_EQ(object->getAlpha(), alpha) << object->name.toStdString();
    EXPECT_EQ(object->isVisible(), visible) << object->name.toStdString();
}

// Indexed by group number, so the order has to follow the group constants: whole groups at 0 to 6,
// arch parts from 7 on. This is not the order of the rows on the form. A name too few would leave
// a null pointer at the end of the array.
const char* const kSliders[TreeViewFrame::kGroupCount] = {"hsUpperOpacity",
                                                          "hsLowerOpacity",
                                                          "hsExpanderOpacity",
                                                          "hsFrameWorkOpacity",
                                                          "hsTADS",
                                                          "hsFastener",
                                                          "hsSupportsOpacity",
                                                          "hsUpperBracketsOpacity",
                                                          "hsUpperJigsOpacity",
                                                          "hsLowerBracketsOpacity",
                                                          "hsLowerJigsOpacity",
                                                          "hsUpperDischargesOpacity",
                                                          "hsUpperLeftBarOpacity",
                                                          "hsUpperRightBarOpacity",
                                                          "hsLowerDischargesOpacity",
                                                          "hsLowerLeftBarOpacity",
                                                          "hsLowerRightBarOpacity"};

}  // namespace

TEST_F(TreeViewFrameTest, StartsWithThePartRowsHiddenAndTheToggleChecked) {
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_FALSE(panel->styleSheet().isEmpty());
    for (int group = 0; group < TreeViewFrame::kGroupCount; ++group) {
        QSlider* s = slider(kSliders[group]);
        // A missing slider has to end the test here, because the next checks dereference the
        // pointer.
        ASSERT_NE(s, nullptr) << kSliders[group];
        EXPECT_EQ(s->value(), 0);
        EXPECT_TRUE(s->isEnabled());
        // Groups 0 to 6 are the whole groups; the arch parts start hidden.
        EXPECT_EQ(s->isHidden(), group > SupportsGroup) << kSliders[group];
    }
    // isHidden is asked and not isVisible: the panel is not shown in this test, so isVisible would
    // be false even for buttons and rows that nobody hid.
    EXPECT_TRUE(button("tbToggleAnnotations")->isChecked());
    EXPECT_FALSE(button("tbEditAnnotations")->isChecked());
    EXPECT_FALSE(button("tbHelp")->isHidden());
}

TEST_F(TreeViewFrameTest, ArchSliderWithoutItsArchChangesNothing) {
    // The scene holds an extra but no "upperArch". Without the arch the row does nothing at all:
    // the extra keeps 0.5 and the tooltip, which a working row sets to the value, stays empty.
    Object3D* extra = add("selection_2", 0.5f, true);
    panel->setExtraArchObjects({"selection_2"}, {}, false);
    slider("hsUpperOpacity")->setValue(30);
    expectLook(extra, 0.5f, true);
    EXPECT_TRUE(slider("hsUpperOpacity")->toolTip().isEmpty());
}

TEST_F(TreeViewFrameTest, ArchSliderDrivesTheArchAndItsExtrasButNotTheOtherArch) {
    Object3D* upper = add("upperArch");
    Object3D* lower = add("lowerArch");
    Object3D* extra = add("upper_selection_1");
    // The entries are parts of names: "selection_1" reaches the element "upper_selection_1". An
    // entry that matches nothing is passed over.
    panel->setExtraArchObjects({"selection_1", "nothing_matches"}, {}, false);
    slider("hsUpperOpacity")->setValue(30);
    expectLook(upper, 0.3f, true);
    expectLook(extra, 0.3f, true);
    expectLook(lower, 1.0f, true);
    EXPECT_EQ(slider("hsUpperOpacity")->toolTip(), "30");
    // Zero does two things, it sets the opacity to 0 and also hides the element. A value above
    // zero shows it again.
    slider("hsUpperOpacity")->setValue(0);
    expectLook(upper, 0.0f, false);
}

TEST_F(TreeViewFrameTest, OnOffModeSnapsTheArchAtFifty) {
    Object3D* upper = add("upperArch");
    panel->setSnapMode(0, true);
    struct Case {
        int moved, snapped;
        bool visible;
    };
    // The limit is strict: 51 goes to 100 but 50 goes to 0. The order of the cases matters too.
    // The slider rests at 0, 100, 0 and 100 before the four moves, so setValue changes it each
    // time; a QSlider given the value it already has emits nothing and the row would not run.
    for (const Case c : {Case{51, 100, true}, Case{50, 0, false}, Case{80, 100, true}, Case{10, 0, false}}) {
        slider("hsUpperOpacity")->setValue(c.moved);
        EXPECT_EQ(slider("hsUpperOpacity")->value(), c.snapped) << c.moved;
        expectLook(upper, c.snapped / 100.0f, c.visible);
    }
}

// The family number is not simply a group number. Family 2 covers the expander row as well as the
// bracket row, and 3, 4 and 6 all reach the one mode that the framework and supports share.
TEST_F(TreeViewFrameTest, SnapModeFamiliesPickTheirRows) {
    add("upperArch");
    add("lowerArch");
    add("bracket_11");
    add("frameWork");
    // Family 4 (TADs) switches the mode shared by the framework and supports rows.
    panel->setSnapMode(4, false);
    // The framework row starts in on/off mode, where 30 would fall to 0. That it stays at 30 shows
    // that family 4 really switched the shared mode off.
    slider("hsFrameWorkOpacity")->setValue(30);
    EXPECT_EQ(slider("hsFrameWorkOpacity")->value(), 30);
    // An unknown family means the upper arch.
    panel->setSnapMode(9, true);
    // The upper arch starts with free values, so falling from 30 to 0 can only come from the call
    // with family 9.
    slider("hsUpperOpacity")->setValue(30);
    EXPECT_EQ(slider("hsUpperOpacity")->value(), 0);
    panel->setSnapMode(1, true);
    slider("hsLowerOpacity")->setValue(60);
    EXPECT_EQ(slider("hsLowerOpacity")->value(), 100);
    panel->setSnapMode(2, true);
    slider("hsUpperBracketsOpacity")->setValue(60);
    EXPECT_EQ(slider("hsUpperBracketsOpacity")->value(), 100);
}

TEST_F(TreeViewFrameTest, TeethFollowTheArchFaintlyOnlyAtFullOpacity) {
    add("upperArch");
    Object3D* upperTooth = add("tooth_21");
    // The first digit of the tooth number gives the arch: 1 and 2 are upper, 3 and 4 lower. Tooth
    // 21 therefore follows the upper slider while tooth 31 keeps its look.
    Object3D* lowerTooth = add("tooth_31", 1.0f, true);
    panel->setTeethFollowArches(true);
    slider("hsUpperOpacity")->setValue(100);
    expectLook(upperTooth, 0.15f, true);
    // One step below full is enough to hide the teeth. They do not fade along with the arch but
    // switch between 0.15 and hidden.
    slider("hsUpperOpacity")->setValue(99);
    expectLook(upperTooth, 0.0f, false);
    expectLook(lowerTooth, 1.0f, true);
}

TEST_F(TreeViewFrameTest, FrameWorkSnapsToItsPair) {
    add("frameWork");
    add("fw_custom");
    struct Case {
        bool custom;
        int moved, snapped;
    };
    // The limit is the middle of the pair. The plain framework snaps to 0 or 100 with the limit at
    // 50; a custom one snaps to 40 or 100 with the limit at 70, so 70 gives 40 and 71 gives 100. A
    // custom framework cannot be hidden in this mode, since even 0 comes back as 40.
    for (const Case c : {Case{false, 50, 0}, Case{false, 51, 100}, Case{true, 70, 40}, Case{true, 71, 100},
                         Case{true, 0, 40}}) {
        if (c.custom)
            panel->setFrameWorkObject("fw_custom");
        else
            panel->resetFrameWorkObject();
        // The object has to be chosen before the slider moves, because the row looks up the pair
        // and the element to drive when the value changes.
        slider("hsFrameWorkOpacity")->setValue(c.moved);
        EXPECT_EQ(slider("hsFrameWorkOpacity")->value(), c.snapped) << c.custom << " " << c.moved;
        const Object3D* driven = scene.getObject3D(c.custom ? "fw_custom" : "frameWork");
        expectLook(driven, c.snapped / 100.0f, c.snapped > 0);
    }
}

TEST_F(TreeViewFrameTest, RefinedFrameWorkReplacesThePlainOne) {
    Object3D* plain = add("frameWork", 1.0f, true);
    Object3D* refined = add("frameWork_refined");
    // On/off mode is the starting state of this row and would turn 60 into 100, so it is switched
    // off to let the value through.
    panel->setSnapMode(3, false);
    slider("hsFrameWorkOpacity")->setValue(60);
    expectLook(refined, 0.6f, true);
    // The plain framework is hidden but keeps its opacity of 1, so showing it again needs no more
    // than its visibility flag.
    expectLook(plain, 1.0f, false);
}

TEST_F(TreeViewFrameTest, SupportsVanishWithTheFrameWork) {
    Object3D* frameWork = add("frameWork");
    Object3D* supports = add("supports");
    for (bool onOff : {true, false}) {
        panel->setSnapMode(3, onOff);
        slider("hsFrameWorkOpacity")->setValue(100);
        slider("hsSupportsOpacity")->setValue(100);
        // The supports were put at 100 just before, yet they go to 0 together with the framework.
        // In the second round this leaves their slider at 100 over hidden elements, so the
        // slider's value does not tell whether supports are shown.
        slider("hsFrameWorkOpacity")->setValue(0);
        expectLook(frameWork, 0.0f, false);
        expectLook(supports, 0.0f, false);
        // The supports slider is put on the value only in on/off mode.
        EXPECT_EQ(slider("hsSupportsOpacity")->value(), onOff ? 0 : 100) << onOff;
    }
}

TEST_F(TreeViewFrameTest, SupportsBackFromTransparencyBringTheFrameWork) {
    Object3D* frameWork = add("frameWork", 0.0f, false);
    Object3D* supports = add("supports", 0.0f, false);
    panel->setSnapMode(6, false);
    // The slider is moved to 10 first so that the later check can tell an untouched slider from
    // one still at its starting 0. The move also shows the framework, which is why the element is
    // then made transparent and hidden again by hand.
    slider("hsFrameWorkOpacity")->setValue(10);
    frameWork->setAlpha(0.0f);
    frameWork->setVisible(false);
    slider("hsSupportsOpacity")->setValue(30);
    expectLook(supports, 0.3f, true);
    // The framework takes the supports' opacity, 0.3, but its own slider is not moved and still
    // reads 10.
    expectLook(frameWork, 0.3f, true);
    EXPECT_EQ(slider("hsFrameWorkOpacity")->value(), 10);
    // From a visible opacity the framework stays as it is.
    frameWork->setAlpha(0.5f);
    // The supports go from 0.3 to 0.6 here, so they do not come back from transparency, and the
    // framework's 0.5 is left alone.
    slider("hsSupportsOpacity")->setValue(60);
    expectLook(frameWork, 0.5f, true);
}

TEST_F(TreeViewFrameTest, PartsChangeVisibilityOnlyWhereTheBracketIsInUse) {
    Object3D* used = add("bracket_11", 1.0f, false);
    Object3D* unusedHidden = add("bracket_25", 1.0f, false);
    Object3D* unusedShown = add("bracket_18", 1.0f, true);
    Object3D* lower = add("bracket_31", 1.0f, true);
    // Tooth 11 alone gets a marker. The row writes opacity to all the upper brackets but
    // visibility just to this one: bracket 25 ends at 0.7 and still hidden, bracket 18 at opacity
    // 0 but still flagged visible. Bracket 31 is on the lower arch and belongs to another row.
    markBracketUsed("11");
    slider("hsUpperBracketsOpacity")->setValue(70);
    expectLook(used, 0.7f, true);
    expectLook(unusedHidden, 0.7f, false);
    EXPECT_EQ(slider("hsUpperBracketsOpacity")->toolTip(), "70");
    slider("hsUpperBracketsOpacity")->setValue(0);
    expectLook(used, 0.0f, false);
    expectLook(unusedShown, 0.0f, true);
    expectLook(lower, 1.0f, true);
}

TEST_F(TreeViewFrameTest, KeptRedJigsStayUntouchedBelowForty) {
    Object3D* red = add("jig_41");
    Object3D* plain = add("jig_42");
    // The collision flag is what makes a jig count as red; no colour is set here. Both jigs have
    // markers, so the difference between them comes from this flag alone.
    red->inCollision = true;
    markBracketUsed("41");
    markBracketUsed("42");
    panel->setKeepRedJigs(true);
    slider("hsLowerJigsOpacity")->setValue(39);
    expectLook(red, 1.0f, true);
    expectLook(plain, 0.39f, true);
    // The limit itself is no longer skipped: 39 leaves the red jig at 1.0, while 40 sets it to
    // 0.4.
    slider("hsLowerJigsOpacity")->setValue(40);
    expectLook(red, 0.4f, true);
    // Without the flag a red jig follows like any other; brackets are never skipped.
    panel->setKeepRedJigs(false);
    slider("hsLowerJigsOpacity")->setValue(10);
    expectLook(red, 0.1f, true);
}

TEST_F(TreeViewFrameTest, ListRowsDriveEveryMatchAndOnlyTheExpanderSnaps) {
    Object3D* expander = add("expander_body");
    Object3D* screw = add("screw_1");
    Object3D* pin = add("pin_1");
    Object3D* fastener = add("fastener_2");
    // Family 2 puts the expander row in on/off mode, so its 40 drops to 0. The same 40 on the TADs
    // row stays, which shows that the mode does not reach that row.
    panel->setSnapMode(2, true);
    slider("hsExpanderOpacity")->setValue(40);
    EXPECT_EQ(slider("hsExpanderOpacity")->value(), 0);
    expectLook(expander, 0.0f, false);
    slider("hsTADS")->setValue(40);
    EXPECT_EQ(slider("hsTADS")->value(), 40);
    expectLook(screw, 0.4f, true);
    slider("hsFastener")->setValue(20);
    expectLook(fastener, 0.2f, true);

    // The call replaces both the caption and the name the row searches for. After it the slider
    // drives "pin_1", and "screw_1" stays at the 0.4 it got before.
    panel->setTadsGroup("Pins", "pin_");
    EXPECT_EQ(label("lbTADS")->text(), "Pins");
    slider("hsTADS")->setValue(60);
    expectLook(pin, 0.6f, true);
    expectLook(screw, 0.4f, true);
}

// The window's test decides which names are expander parts; without one, any name holding "exp" is.
TEST_F(TreeViewFrameTest, TheExpanderRowFollowsTheExpanderNameTest) {
    Object3D* expander = add("expander_body");
    // The name holds "exp" in the middle of "Alexpo", so the built-in test takes this label for an
    // expander part.
    Object3D* label = add("label_Alexpo");
    panel->setSnapMode(2, false);
    slider("hsExpanderOpacity")->setValue(30);
    expectLook(label, 0.3f, true);
    panel->setExpanderNameTest([](const QString& name) { return name.startsWith("expander_"); });
    slider("hsExpanderOpacity")->setValue(60);
    expectLook(expander, 0.6f, true);
    expectLook(label, 0.3f, true);
    // The new name test has to hold on this path as well, not just for slider moves: the expander
    // goes to 0.2 and the label stays at 0.3.
    panel->setGroupOpacity(ExpanderGroup, 20, true);
    expectLook(expander, 0.2f, true);
    expectLook(label, 0.3f, true);
    // With the label alone in the scene the row has nothing to drive.
    scene.removeObject3D(expander, false);
    // The label would still pass the built-in test and keep the row enabled. A disabled row proves
    // that the reset asks the installed test. The expander pointer must not be used after the
    // removal.
    panel->resetFromScene(false, false);
    EXPECT_FALSE(slider("hsExpanderOpacity")->isEnabled());
}

TEST_F(TreeViewFrameTest, EachGroupDrivesItsElements) {
    struct Case {
        int group;
        const char* element;
    };
    // The number of a bar stands for arch and side: 0 is upper right, 1 upper left, 2 lower left
    // and 3 lower right. Bracket and jig groups are not in the list; their rows also depend on the
    // bracketUsed markers and have tests of their own.
    const Case cases[] = {
        {UpperArchGroup, "upperArch"}, {LowerArchGroup, "lowerArch"},   {ExpanderGroup, "expander"},
        {FrameWorkGroup, "frameWork"}, {TadsGroup, "screw_3"},          {FastenerGroup, "fastener_1"},
        {SupportsGroup, "supports"},   {UpperDischargesGroup, "udisc"}, {UpperLeftBarGroup, "bar_1"},
        {UpperRightBarGroup, "bar_0"}, {LowerDischargesGroup, "ldisc"}, {LowerLeftBarGroup, "bar_2"},
        {LowerRightBarGroup, "bar_3"}};
    for (const Case& c : cases)
        add(c.element);
    // This mode is shared by the framework and supports rows. If it stayed on, their 30 would snap
    // to 0 and the 0.3 check would fail.
    panel->setSnapMode(3, false);
    for (const Case& c : cases) {
        // Through the row's slot, then through setGroupOpacity; the other groups' elements stay.
        std::map<QString, float> before;
        // The snapshot is taken again for each group, because earlier rounds have already moved
        // their own elements to 0.2.
        for (const Case& other : cases)
            before[other.element] = scene.getObject3D(other.element)->getAlpha();
        slider(kSliders[c.group])->setValue(30);
        expectLook(scene.getObject3D(c.element), 0.3f, true);
        // The value differs from the slider's 30 on purpose: if this path did nothing, the element
        // would still be at 0.3.
        panel->setGroupOpacity(c.group, 20, true);
        expectLook(scene.getObject3D(c.element), 0.2f, true);
        EXPECT_EQ(panel->getGroupOpacity(c.group), 20.0f);
        EXPECT_TRUE(panel->isGroupVisible(c.group));
        // The values are compared exactly and not within a tolerance, since an opacity that nobody
        // wrote must be the very same number.
        for (const Case& other : cases)
            if (other.group != c.group)
                EXPECT_EQ(scene.getObject3D(other.element)->getAlpha(), before[other.element])
                    << c.element << " moved " << other.element;
    }
}

TEST_F(TreeViewFrameTest, GroupOpacityMovesOnlyTheSlider) {
    Object3D* frameWork = add("frameWork", 0.5f, false);
    Object3D* supports = add("supports", 1.0f, true);
    // A 0 given this way does not reach the element, which keeps its opacity of 0.5. Moving the
    // slider to 0 by hand would have made it transparent.
    panel->setGroupOpacity(FrameWorkGroup, 0, false);
    EXPECT_EQ(slider("hsFrameWorkOpacity")->value(), 0);
    expectLook(frameWork, 0.5f, false);
    // Out of range: the slider clamps, the element keeps its opacity and shows; no supports follow, no
    // on/off mode applies.
    panel->setGroupOpacity(FrameWorkGroup, 120, true);
    EXPECT_EQ(slider("hsFrameWorkOpacity")->value(), 100);
    expectLook(frameWork, 0.5f, true);
    panel->setGroupOpacity(FrameWorkGroup, 0, true);
    expectLook(supports, 1.0f, true);
    // Through the slider's own row 30 would snap to 0, as on/off mode is still on here.
    panel->setGroupOpacity(FrameWorkGroup, 30, false);
    EXPECT_EQ(slider("hsFrameWorkOpacity")->value(), 30);

    // Valid groups run from 0 to 16, so 17 and -1 lie just outside on either side. The setters
    // ignore them and the getters fall back to 1.0 and not visible. Note the scale: a valid group
    // reports percent, for example 20.0.
    panel->setGroupOpacity(17, 50, true);
    panel->setGroupOpacity(-1, 50, true);
    EXPECT_EQ(panel->getGroupOpacity(17), 1.0f);
    EXPECT_FALSE(panel->isGroupVisible(17));
    EXPECT_FALSE(panel->isGroupVisible(-1));
    panel->setGroupVisible(17, false);
    panel->setGroupEnabled(-1, false);
}

TEST_F(TreeViewFrameTest, ResetFromSceneFillsTheRowsWithoutTouchingTheElements) {
    Object3D* upper = add("upperArch", 0.4f, true);
    add("bracket_23");
    add("jig_45");
    add("udisc_left");
    add("bar_3");
    Object3D* plain = add("frameWork", 1.0f, true);
    Object3D* refined = add("frameWork_refined", 0.5f, true);
    add("screw_2");
    // No element of this name exists, so the supports row ends up disabled. Its value then becomes
    // 40 and not the 0 that the other missing groups get.
    panel->setSupportsObject("my_supports");
    panel->disableAll();
    EXPECT_FALSE(tools()->isEnabled());

    // Being in the scene is what counts, not the opacity: upperArch stands at 0.4 and its row
    // still reads 100. The part rows go by tooth number, so bracket_23 enables the upper brackets
    // and jig_45 the lower jigs, while the upper jigs stay disabled.
    panel->resetFromScene(true, false);
    struct Case {
        int group;
        bool enabled;
        int value;
    };
    for (const Case c :
         {Case{UpperArchGroup, true, 100}, Case{LowerArchGroup, false, 0},
          Case{UpperBracketsGroup, true, 100}, Case{UpperJigsGroup, false, 0},
          Case{LowerJigsGroup, true, 100}, Case{UpperDischargesGroup, true, 100},
          Case{UpperLeftBarGroup, false, 0}, Case{LowerRightBarGroup, true, 100},
          Case{ExpanderGroup, false, 0}, Case{FrameWorkGroup, true, 100}, Case{SupportsGroup, false, 40},
          Case{TadsGroup, true, 100}, Case{FastenerGroup, false, 0}}) {
        QSlider* s = slider(kSliders[c.group]);
        EXPECT_EQ(s->isEnabled(), c.enabled) << c.group;
        EXPECT_EQ(s->value(), c.value) << c.group;
        // The tooltip is also filled for rows that stay at 0. Their sliders do not change and emit
        // nothing, so the reset has to write this text itself.
        EXPECT_EQ(s->toolTip(), QString::number(c.value)) << c.group;
    }
    EXPECT_TRUE(label("lbUpper")->isEnabled());
    EXPECT_FALSE(label("lbLower")->isEnabled());
    EXPECT_TRUE(tools()->isEnabled());
    expectLook(upper, 0.4f, true);
    expectLook(refined, 0.5f, true);
    // The one exception to leaving elements alone: with a refined framework in the scene the plain
    // one is hidden, though its opacity stays.
    expectLook(plain, 1.0f, false);

    // The first flag decides whether the TADs and fastener rows are shown, the second does the
    // same for the discharge and bar rows.
    EXPECT_FALSE(slider("hsTADS")->isHidden());
    EXPECT_TRUE(slider("hsUpperLeftBarOpacity")->isHidden());
    panel->resetFromScene(false, true);
    EXPECT_TRUE(slider("hsFastener")->isHidden());
    EXPECT_FALSE(slider("hsUpperLeftBarOpacity")->isHidden());
    EXPECT_FALSE(slider("hsLowerDischargesOpacity")->isHidden());
    // The other rows keep their visibility.
    EXPECT_TRUE(slider("hsUpperBracketsOpacity")->isHidden());
}

TEST_F(TreeViewFrameTest, EnableGroupsSetsValuesThroughTheRows) {
    Object3D* upper = add("upperArch", 0.2f, true);
    Object3D* upperJig = add("jig_11");
    Object3D* lowerJig = add("jig_31");
    markBracketUsed("11");
    markBracketUsed("31");
    // These calls move the sliders to 30 without changing the jigs. The value must not be 0,
    // because the later move of the lower row to 0 would then be no change, its row would not run
    // and the jig would stay visible.
    panel->setGroupOpacity(UpperJigsGroup, 30, false);
    panel->setGroupOpacity(LowerJigsGroup, 30, false);

    // The sixteen flags are told apart by position alone, so two swapped ones still compile and
    // switch the wrong rows.
    panel->enableGroups(true, false, false, false, false, false, false, false, true, false, false, true,
                        false, false, false, true);
    EXPECT_TRUE(slider("hsUpperOpacity")->isEnabled());
    EXPECT_EQ(slider("hsUpperOpacity")->value(), 100);
    // Unlike resetFromScene, this call lets the new value run through the row, so the element
    // itself goes from 0.2 to 1.0.
    expectLook(upper, 1.0f, true);
    // An available jig row keeps its value; a flagged-off one goes to 0 and its jigs with it.
    EXPECT_TRUE(slider("hsUpperJigsOpacity")->isEnabled());
    EXPECT_EQ(slider("hsUpperJigsOpacity")->value(), 30);
    EXPECT_FALSE(slider("hsLowerJigsOpacity")->isEnabled());
    EXPECT_EQ(slider("hsLowerJigsOpacity")->value(), 0);
    expectLook(lowerJig, 0.0f, false);
    expectLook(upperJig, 1.0f, true);
    // The discharge rows need only their flag; rows without elements are disabled.
    EXPECT_TRUE(slider("hsUpperDischargesOpacity")->isEnabled());
    EXPECT_FALSE(slider("hsUpperBracketsOpacity")->isEnabled());
    EXPECT_FALSE(slider("hsLowerOpacity")->isEnabled());

    // Without values no slider moves.
    panel->enableGroups(false, false, false, false, false, false, false, false, false, false, false, false,
                        false, false, false, false);
    EXPECT_FALSE(slider("hsUpperOpacity")->isEnabled());
    EXPECT_EQ(slider("hsUpperOpacity")->value(), 100);
    expectLook(upper, 1.0f, true);
}

TEST_F(TreeViewFrameTest, EditButtonNeedsAnObjectNoPickModeAndAnnotations) {
    auto editEnabled = [this] {
        // The pick flags are plain variables and tell nobody when they change, so the signal is
        // sent by hand to make the panel work out the button's state again.
        emit scene.interactionModeChanged();
        return button("tbEditAnnotations")->isEnabled();
    };
    EXPECT_FALSE(editEnabled());
    // The object is hidden and still counts: the button needs something in the scene, not
    // something visible.
    add("upperArch", 1.0f, false);
    EXPECT_TRUE(editEnabled());
    // The flags are tried one at a time and put back to false, so the button's return in between
    // shows that no earlier mode is still blocking it.
    for (bool PanelScene::*mode :
         {&PanelScene::pickPointMode, &PanelScene::continuousPickMode, &PanelScene::pickObjectMode,
          &PanelScene::pickCurveMode, &PanelScene::selectionMode}) {
        scene.*mode = true;
        EXPECT_FALSE(editEnabled());
        scene.*mode = false;
        EXPECT_TRUE(editEnabled());
    }
    panel->setAnnotationsEnabled(false);
    EXPECT_FALSE(editEnabled());
}

TEST_F(TreeViewFrameTest, EditingAnnotationsShowsThemAndLocksTheToggle) {
    QToolButton* toggle = button("tbToggleAnnotations");
    QToolButton* edit = button("tbEditAnnotations");
    toggle->setChecked(false);
    EXPECT_EQ(takeAnnounced(), std::vector<bool>{false});

    // One click checks the edit button, checks the toggle and announces true a single time,
    // although the toggle had been switched off.
    edit->click();
    EXPECT_TRUE(edit->isChecked());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_EQ(takeAnnounced(), std::vector<bool>{true});

    edit->setChecked(true);
    // The slot is called directly, so it has to uncheck the button itself. It unlocks the toggle
    // and announces nothing, since the annotations simply stay shown.
    panel->onEditAnnotations(false);
    EXPECT_FALSE(edit->isChecked());
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(takeAnnounced().empty());
}

TEST_F(TreeViewFrameTest, DisablingAnnotationsHidesThemForGood) {
    QToolButton* toggle = button("tbToggleAnnotations");
    toggle->setChecked(false);
    takeAnnounced();
    // The toggle ends up checked while the annotations are hidden. The button is checked without a
    // signal, so the list holds just the one false.
    panel->setAnnotationsEnabled(false);
    // Checking the button must not show them again.
    EXPECT_EQ(takeAnnounced(), std::vector<bool>{false});
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(button("tbEditAnnotations")->isEnabled());
    // Enabling again unlocks the toggle but does not bring the annotations back.
    panel->setAnnotationsEnabled(true);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(takeAnnounced().empty());
}

TEST_F(TreeViewFrameTest, ToggleAndHelpButtonSetters) {
    QToolButton* toggle = button("tbToggleAnnotations");
    toggle->setChecked(false);
    takeAnnounced();
    // The second flag works differently with the first: when enabling, true also checks the
    // button, and when disabling, true hides it. With two false values the button is merely greyed
    // out and keeps its unchecked state.
    panel->setToggleAnnotationsEnabled(false, false);
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isHidden());
    EXPECT_FALSE(toggle->isChecked());
    panel->setToggleAnnotationsEnabled(true, true);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());
    // The button went from unchecked to checked, yet no signal was sent.
    EXPECT_TRUE(takeAnnounced().empty());
    panel->setToggleAnnotationsEnabled(false, true);
    EXPECT_TRUE(toggle->isHidden());

    panel->setEditAnnotationsVisible(false);
    EXPECT_TRUE(button("tbEditAnnotations")->isHidden());
    panel->setHelp(false, QString());
    EXPECT_TRUE(button("tbHelp")->isHidden());
    EXPECT_FALSE(button("tbHelp")->isEnabled());
    // An empty address opens nothing.
    button("tbHelp")->click();
}

TEST_F(TreeViewFrameTest, ReplacingTheExtraObjectsCanHideThePreviousOnes) {
    Object3D* first = add("selection_2");
    Object3D* second = add("selection_3");
    panel->setExtraArchObjects({}, {"selection_2"}, false);
    // The last flag applies to the objects being replaced: the first one becomes transparent and
    // hidden. The new one is merely registered and keeps its look until the arch slider moves.
    panel->setExtraArchObjects({}, {"selection_3"}, true);
    expectLook(first, 0.0f, false);
    expectLook(second, 1.0f, true);
    panel->setExtraArchObjects({}, {}, false);
    expectLook(second, 1.0f, true);
}
