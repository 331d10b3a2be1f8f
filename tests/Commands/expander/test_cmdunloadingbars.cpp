// The unloading bars command on the real main window, driven by emitting the scene's pick and handle
// signals: bar indices by arch and side, the two end-point picks and what they refuse, the first bar of 5.0
// and 6.0 mm, the editor opened on a stored bar with its radius, sections removed with Shift, segments,
// undo and redo of a drag, switches that write the definition back, removal, and the internal models
// (made on an arch sheet with a shell and a bar built here, then removed on edit and on removal).
#include <gtest/gtest.h>

#include <functional>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/HandlerOwner.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/sccurve.h"
#include "Commands/expander/cmdunloadingbars.h"
#include "Commands/wizard.h"
#include "MeshKernel/MeshGenerator.h"
#include "arch_sheet.h"
#include "builders/unloadingbar.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "mesh_checks.h"
#include "scene_test_support.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Title and text as the fixture records them, joined by " | ". The tests compare whole strings, so
// a change of wording or of the line break in the dialog fails them.
const QString kEditQuestion =
    "Edit the bar? | Are you sure?\nAll previously evaluated internal models will be deleted!";
const QString kRemoveQuestion = "Remove this bar? | Are you sure to delete this element?";

// n sections along +x, step apart, half sizes 2.1, radius r in every section.
std::vector<point> straightBar(int n, float step, float r) {
    // The rows lie one after another, n points each, so row k starts at index k * n. With n = 3
    // the result has 21 points and the radius row takes indices 18 to 20.
    std::vector<point> d;
    for (int i = 0; i < n; ++i)
        d.emplace_back(float(i) * step, 0, 0);
    // Row 0 holds the positions. These six follow it: the direction along the bar, four offsets of
    // 2.1 to its sides, and the radius, which is kept in the x coordinate. Each row is repeated
    // for n sections, since a definition stores its frame per section.
    for (const point& row : {point(1, 0, 0), point(0, 0, 2.1f), point(0, -2.1f, 0), point(0, 0, -2.1f),
                             point(0, 2.1f, 0), point(r, 0, 0)})
        for (int i = 0; i < n; ++i)
            d.push_back(row);
    return d;
}

// Fixture with both arches in the scene and helpers that act as the page and the scene would. The
// tests call start() themselves, so some can store bars or models around it in the order they
// need.
class UnloadingBarsTest : public CommandStepTest<CmdUnloadingBars> {
protected:
    // The base SetUp has to come first, because the lines after it use the window and the scene.
    // The two octahedra sit on opposite sides of y = 0 and carry the arch names that the picks
    // refer to.
    void SetUp() override {
        CommandStepTest::SetUp();
        ui = window->getUi();
        window->getWizard()->setScheme(23);
        scene()->addObject3D(octahedron({0, 5, 0}, 3), "upperArch", false, false);
        scene()->addObject3D(octahedron({0, -5, 0}, 3), "lowerArch", false, false);
    }
    void start() { startStep(createUnloadingBars); }
    void chooseArch(bool upper) { (upper ? ui->pbUpperActiveBars : ui->pbLowerActiveBars)->click(); }
    void chooseBar(bool left) { (left ? ui->pbUBarLeft : ui->pbUBarRight)->click(); }
    // Emitting the signal directly leaves out mouse, camera and ray, so the point need not lie on
    // the named object. Most picks in this document use points off the octahedra.
    void pick(const point& p, const QString& on) { emit scene()->pointPickedOnObject(p, 0, on); }
    // A bar drawn from p0 to p1 on the arch in edit.
    void drawBar(bool upper, bool left, const point& p0, const point& p1) {
        // The arch goes before the bar, since switching the arch clears the chosen bar. The two
        // picks count only when the bar has no definition yet; with one stored, chooseBar opens
        // the editor instead.
        chooseArch(upper);
        chooseBar(left);
        const QString arch = upper ? "upperArch" : "lowerArch";
        pick(p0, arch);
        pick(p1, arch);
    }
    // A stored bar as a saved project brings it: definition only, no editor.
    void storeBar(int bar, const std::vector<point>& definition) {
        // The mesh holds loose vertices without faces and is handed to the scene. The curve runs
        // through the first two positions, so a definition needs at least two points.
        auto* mesh = new Mesh;
        mesh->vertices = definition;
        scene()->addObject3D(mesh, QStringLiteral("bar_def_%1").arg(bar), false, true);
        scene()->addCurve3D({definition[0], definition[1]}, Qt::cyan, QStringLiteral("bar_%1").arg(bar), 1);
    }
    // Gives a copy of the stored vertices, or an empty vector when the object or its mesh is
    // missing. A copy taken before an edit therefore stays as it was.
    std::vector<point> definition(int bar) {
        Object3D* d = scene()->getObject3D(QStringLiteral("bar_def_%1").arg(bar));
        return d && d->mesh ? d->mesh->vertices : std::vector<point>{};
    }
    bool has(const QString& name) { return scene()->getObject3D(name) != nullptr; }
    // Small octahedra are enough here, as the tests that use them look just for the two names and
    // not for the shapes.
    void addInternalModels() {
        scene()->addObject3D(octahedron({0, 5, 0}, 1), "upper_internal", false, true);
        scene()->addObject3D(octahedron({0, -5, 0}, 1), "lower_internal", false, true);
    }
    // The editor must be open and the section below its point count, as neither is checked here.
    // Sections count from 0.
    Handler3D* mainHandle(int section) { return command->editor()->getMainHandlers()[std::size_t(section)]; }

    // Taken from the window in SetUp, null before that.
    Ui_MainWindow* ui = nullptr;
};

// The four bars are drawn in one session without leaving the step, so each pass after the first
// also proves that the bar drawn before it gives way to the next one.
TEST_F(UnloadingBarsTest, BarIndicesFollowArchAndSide) {
    start();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageUnloadingBars);
    EXPECT_TRUE(ui->pbUpperActiveBars->isChecked());
    // -1 means that no bar is chosen, although the upper arch is already the one in edit.
    EXPECT_EQ(command->currentBarIndex(), -1);
    EXPECT_FALSE(ui->frBarEditor->isEnabled());
    // The indices run around the mouth rather than left before right on both arches: upper right
    // 0, upper left 1, lower left 2, lower right 3.
    const struct {
        bool upper, left;
        int bar;
        const char* title;
    } cases[] = {{true, true, 1, "Upper unloading bars"},
                 {true, false, 0, "Upper unloading bars"},
                 {false, true, 2, "Lower unloading bars"},
                 {false, false, 3, "Lower unloading bars"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        drawBar(c.upper, c.left, {0, 0, 0}, {4, 0, 0});
        EXPECT_EQ(command->currentBarIndex(), c.bar);
        EXPECT_EQ(ui->label_UBars->text(), c.title);
        EXPECT_EQ(ui->pbUBarLeft->isChecked(), c.left);
        EXPECT_EQ(ui->pbUBarRight->isChecked(), !c.left);
        ASSERT_NE(command->editor(), nullptr);
        EXPECT_NE(scene()->getCurve3D(QStringLiteral("bar_%1").arg(c.bar)), nullptr);
        EXPECT_TRUE(has(QStringLiteral("bar_%1").arg(c.bar)));
        // 21 is seven rows of three sections, which is what a bar of 4.0 mm gets.
        EXPECT_EQ(definition(c.bar).size(), 21u);
        // The definition is data for the editor and stays hidden; the curve and the body named
        // bar_N are what the user sees.
        EXPECT_FALSE(scene()->getObject3D(QStringLiteral("bar_def_%1").arg(c.bar))->isVisible());
        EXPECT_TRUE(ui->frBarEditor->isEnabled());
    }
    // Switching the arch closes the editor and chooses no bar.
    chooseArch(true);
    // The lower right bar was in edit until this switch, so there was an editor to close.
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(command->currentBarIndex(), -1);
    EXPECT_FALSE(ui->pbUBarLeft->isChecked() || ui->pbUBarRight->isChecked());
    EXPECT_FALSE(ui->frBarEditor->isEnabled());
}

// Follows a bar from the choice of its side to the open editor, checking after each pick what the
// step holds, what it emits and which pick modes the scene is in.
TEST_F(UnloadingBarsTest, TwoPicksOnTheArchInEditMakeTheFirstBar) {
    start();
    chooseArch(false);
    chooseBar(true);
    // One signal in the record after the arch click and the bar click together.
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(scene()->isPickObjectMode() && scene()->isPickPointMode());
    EXPECT_TRUE(ui->frameNavigation->isHidden()) << "the picks hold the navigation";
    // Other elements than the lower arch do not count and emit nothing.
    for (const char* other : {"upperArch", "bar_0", "udisc"})
        pick({1, 1, 1}, other);
    // The signal count matters as much as the pick count, because an ignored pick must not mark
    // the project as changed.
    EXPECT_EQ(command->pickedCount(), 0);
    EXPECT_EQ(added->count(), 0);
    // A reference model of the arch counts as the arch.
    pick({1, 0, 0}, "lowerArch_T_add");
    EXPECT_EQ(command->pickedCount(), 1);
    EXPECT_EQ(added->count(), 1);
    EXPECT_TRUE(window->isModified());
    // The marker is numbered from 0 and stands at the picked point itself. It is asserted first,
    // since the next line reads through the pointer.
    Marker3D* first = scene()->getMarker3D("Pick0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), point(1, 0, 0));
    // The second pick completes the bar. The count returns to 0 and the markers go, so a later bar
    // starts its own picks from nothing.
    pick({7, 0, 0}, "lowerArch");
    EXPECT_EQ(added->count(), 2) << "one per accepted pick";
    EXPECT_EQ(command->pickedCount(), 0);
    EXPECT_TRUE(scene()->getMarkers3DContaining("Pick").isEmpty());
    EXPECT_FALSE(scene()->isPickObjectMode() || scene()->isPickPointMode());
    // With the editor open the scene takes curve picks instead, which insert sections in the bar.
    EXPECT_TRUE(scene()->isPickCurveMode());
    EXPECT_FALSE(ui->frameNavigation->isHidden());
    EXPECT_TRUE(ui->wizardframe->isEnabled());
    ASSERT_NE(command->editor(), nullptr);
    // 6.0 mm: four sections 2.0 apart, the lower arch's frame, the field's radius.
    const std::vector<point> d = definition(2);
    // 28 is seven rows of four sections. The size is asserted because the lines below index into
    // all parts of the vector.
    ASSERT_EQ(d.size(), 28u);
    // The picks at x = 1 and x = 7 are 6.0 apart, so the sections stand at 1, 3, 5 and 7, with
    // both picks kept as end points.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d[std::size_t(i)], point(1 + 2.0f * float(i), 0, 0)) << i;
    // Four sections make row k start at 4 * k: index 8 opens row 2, index 12 row 3 and index 24
    // the radius row. The signs of the first two show which arch's frame was taken.
    EXPECT_EQ(d[8], point(0, 0, -unloadingbar::kHalfWidth));
    EXPECT_EQ(d[12], point(0, unloadingbar::kHalfHeight, 0));
    EXPECT_EQ(d[24], point(float(ui->dsbFilletRadius->value()), 0, 0));
    EXPECT_EQ(command->editor()->pointCount(), 4);
}

// The stored bar has five sections and the new one three, so a size of 21 rather than 35 shows
// that nothing of the old definition was kept.
TEST_F(UnloadingBarsTest, ALeftoverDefinitionIsReplacedAndAFiveMillimetreBarHasThreeSections) {
    start();
    storeBar(0, straightBar(5, 1, 1.5f));
    // Without its curve the definition does not count as a bar, so choosing the side starts the
    // end-point picks that drawBar relies on.
    scene()->removeCurve3D(scene()->getCurve3D("bar_0"), false);  // a definition without its bar
    drawBar(true, false, {0, 0, 0}, {0, 0, 5});
    // Counting by name catches a second object added beside the old one, which a lookup of one
    // object would not show.
    EXPECT_EQ(scene()->getObjects3DContaining("bar_def_0").size(), 1);
    const std::vector<point> d = definition(0);
    ASSERT_EQ(d.size(), 21u);
    // Length 5.0 gives two intervals of 2.5, where 6.0 gives three of 2.0. The two tests together
    // hold the section count on either side of the step.
    EXPECT_EQ(d[1], point(0, 0, 2.5f));
    EXPECT_EQ(d[2], point(0, 0, 5));
}

// Opening a bar fills the radius field from the definition. That must not run back into the
// definition as if the user had typed it, so the stored floats are read again after closing.
TEST_F(UnloadingBarsTest, TheEditorShowsTheStoredRadiusAndChangesItOnlyWhenAsked) {
    start();
    storeBar(0, straightBar(3, 3, 1.7f));
    chooseBar(false);
    ASSERT_NE(command->editor(), nullptr);
    // The stored float 1.7f is not exactly 1.7 as a double. The spin box rounds to its two
    // decimals, which is why this near-exact comparison holds.
    EXPECT_DOUBLE_EQ(ui->dsbFilletRadius->value(), 1.7);
    EXPECT_EQ(ui->dsbFilletRadius->text(), "1.70mm");
    // Switching away writes the definition back with the stored radii untouched.
    chooseBar(true);
    // With three sections the radius row starts at 6 * 3 = 18, and the radius is the x coordinate.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(definition(0)[std::size_t(18 + i)][0], 1.7f) << i;
    chooseBar(false);
    // The half size is 2.1, so the limit is 2.1 - 0.1 = 2.0 and a request of 3.5 ends there in
    // each section.
    ui->dsbFilletRadius->setValue(3.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(command->editor()->filletRadius(i), 2.0f) << "clamped to half the side less 0.1";
    // 1.2 is under the limit and is taken as entered, which also shows that the clamp before it
    // did not stick.
    ui->dsbFilletRadius->setValue(1.2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(command->editor()->filletRadius(i), 1.2f);
}

// Covers both ways a size can be wrong. 20 does not divide into seven rows, while 14 does but
// gives two sections, one fewer than a bar may have.
TEST_F(UnloadingBarsTest, ADefinitionThatIsNotSevenRowsOfThreeSectionsOpensNoEditor) {
    start();
    for (std::size_t size : {20u, 14u}) {
        SCOPED_TRACE(size);
        std::vector<point> d = straightBar(3, 1, 1);
        // Cuts the 21 points of a good definition down, so the positions at the front remain and
        // the curve of the bar can still be drawn.
        d.resize(size);
        storeBar(3, d);
        chooseArch(false);
        chooseBar(false);
        EXPECT_EQ(command->editor(), nullptr);
        // A bar shown but not in edit takes no end-point picks.
        pick({0, 0, 0}, "lowerArch");
        EXPECT_EQ(command->pickedCount(), 0);
        EXPECT_FALSE(ui->frBarEditor->isEnabled());
        EXPECT_EQ(definition(3).size(), size) << "left as it was";
        // The arch is switched before the definition goes, so that bar 3 is no longer the chosen
        // one when the next size is stored under its name.
        chooseArch(true);
        scene()->removeObject3DNamed("bar_def_3", false);
    }
}

// Fourteen sections give handles with two-digit numbers, so the test also covers reading the whole
// number from the name: 012 must mean section 12, not section 2.
TEST_F(UnloadingBarsTest, ShiftOnAPointHandleRemovesItsSection) {
    start();
    storeBar(1, straightBar(14, 1, 1));
    chooseBar(true);
    ASSERT_NE(command->editor(), nullptr);
    ASSERT_EQ(command->editor()->pointCount(), 14);
    // The name is copied now, because the later cases still need it after the editor has handled
    // the earlier picks.
    const QString pan12 = mainHandle(12)->name;
    ASSERT_TRUE(pan12.contains("VIEWPAN") && pan12.endsWith("012")) << pan12.toStdString();
    const QString rot12 = command->editor()->getRotXYHandlers()[12]->name;
    // The refused cases come first and expect the count to stay at 14. The one that removes a
    // section is last, since it changes the numbering the others rely on.
    const struct {
        const char* what;
        QString handle;
        Qt::KeyboardModifiers modifiers;
        int sections;
    } cases[] = {
        {"no Shift", pan12, Qt::NoModifier, 14},
        {"Shift with Ctrl", pan12, Qt::ShiftModifier | Qt::ControlModifier, 14},
        {"Shift on a rotation handle", rot12, Qt::ShiftModifier, 14},
        {"Shift on section 012", pan12, Qt::ShiftModifier, 13},
    };
    for (const auto& c : cases) {
        emit scene()->handlerPicked(c.handle, c.modifiers);
        EXPECT_EQ(command->editor()->pointCount(), c.sections) << c.what;
    }
    // Section i stood at x = i. With section 12 gone, the one at x = 13 moves down to index 12.
    EXPECT_EQ(command->editor()->definitionPoints()[12], point(13, 0, 0)) << "section 12 went";
}

TEST_F(UnloadingBarsTest, ABarKeepsThreeSectionsAndSegmentsGoWhereTheButtonSays) {
    start();
    storeBar(1, straightBar(3, 2, 1));
    chooseBar(true);
    ASSERT_NE(command->editor(), nullptr);
    // The bar is at its minimum of three, so Shift on the middle handle, which would remove a
    // section from a longer bar, is refused.
    emit scene()->handlerPicked(mainHandle(1)->name, Qt::ShiftModifier);
    EXPECT_EQ(command->editor()->pointCount(), 3);

    ui->pbAddSegmentEnd->click();
    EXPECT_EQ(command->editor()->pointCount(), 4);
    // A new segment repeats the spacing at its end: sections at 0, 2 and 4 are followed by 6.
    EXPECT_EQ(command->editor()->definitionPoints()[3], point(6, 0, 0));
    ui->pbAddSegmentBegin->click();
    EXPECT_EQ(command->editor()->pointCount(), 5);
    // The same at the other end, 0 - 2 = -2. The new section takes index 0 and the rest move up by
    // one.
    EXPECT_EQ(command->editor()->definitionPoints()[0], point(-2, 0, 0));
    // A curve pick on the bar inserts a section; one on another curve does not.
    emit scene()->pointPickedOnCurve({3, 0, 0}, "support");
    EXPECT_EQ(command->editor()->pointCount(), 5);
    // x = 3 lies between the sections at 2 and 4, so the pick falls inside a segment and not on an
    // end.
    emit scene()->pointPickedOnCurve({3, 0, 0}, "bar_1");
    EXPECT_EQ(command->editor()->pointCount(), 6);
}

// Drives the editor as a drag would and checks both buttons at each stage, as their enabled state
// is how the page shows the history.
TEST_F(UnloadingBarsTest, UndoAndRedoFollowTheDragsOfTheEditor) {
    start();
    storeBar(1, straightBar(3, 2, 1));
    chooseBar(true);
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_FALSE(ui->pbUndoBar->isEnabled());
    EXPECT_FALSE(ui->pbRedoBar->isEnabled());
    const std::vector<point> before = command->editor()->definitionPoints();
    Handler3D* h = mainHandle(1);
    // Moving the handle alone does not report anything to the editor; the four calls below do
    // that.
    h->transform(meshkernel::xform::trans(0, 0, 1), false);
    // As the handle controller reports a drag: the step, then its end.
    command->editor()->updateHandler(HandlerOwner::handlerNumber(h->name));
    command->editor()->updateHandler(h->name);
    command->editor()->transformHandlerCompleted(HandlerOwner::handlerNumber(h->name));
    command->editor()->transformHandlerCompleted(h->name);
    const std::vector<point> after = command->editor()->definitionPoints();
    // Stops the test if the drag changed nothing, since undo and redo would then compare equal
    // shapes and pass for no reason.
    ASSERT_NE(after, before);
    EXPECT_TRUE(ui->pbUndoBar->isEnabled());
    ui->pbUndoBar->click();
    // The drag was reported by number and by name, yet one undo brings back the first shape and
    // leaves nothing more to undo. It is a single entry in the history.
    EXPECT_EQ(command->editor()->definitionPoints(), before);
    EXPECT_TRUE(ui->pbRedoBar->isEnabled());
    EXPECT_FALSE(ui->pbUndoBar->isEnabled());
    ui->pbRedoBar->click();
    EXPECT_EQ(command->editor()->definitionPoints(), after);
    // Closing the editor ends its history and keeps the last shape.
    chooseBar(false);
    EXPECT_FALSE(ui->pbUndoBar->isEnabled() || ui->pbRedoBar->isEnabled());
    // Closing writes back the shape after redo, not the one the bar was opened with.
    EXPECT_EQ(definition(1), after);
    // Qt ignores click() on a disabled button, so the stored bar must stay untouched.
    ui->pbUndoBar->click();
    EXPECT_EQ(definition(1), after);
}

TEST_F(UnloadingBarsTest, ClickingTheBarOrArchInEditKeepsTheEditorOpen) {
    start();
    drawBar(true, true, {0, 0, 0}, {4, 0, 0});
    // The pointer itself is compared below: an editor closed and reopened on the same bar would
    // lose its undo history.
    scCurve* open = command->editor();
    ASSERT_NE(open, nullptr);
    chooseBar(true);
    chooseArch(true);
    EXPECT_EQ(command->editor(), open);
    EXPECT_TRUE(ui->pbUBarLeft->isChecked());
}

// The fixture's answers serve the questions in turn, and a question beyond the list is taken as
// accepted. That is why the same click is refused first and goes through afterwards.
TEST_F(UnloadingBarsTest, InternalModelsGoWhenABarIsEditedOrRemoved) {
    start();
    storeBar(0, straightBar(3, 2, 1));
    addInternalModels();
    // With both internal models in the scene the step counts as completed. Editing the bar takes
    // that back further down.
    EXPECT_TRUE(command->isCompleted());

    // Refused: no editor, the models stay.
    answers = {false};
    chooseBar(false);
    EXPECT_EQ(asked, QStringList{kEditQuestion});
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_TRUE(has("upper_internal") && has("lower_internal"));
    EXPECT_FALSE(ui->frBarEditor->isEnabled());

    // Moving to the other side also makes the next click on bar 0 a new choice, so the question
    // comes up again.
    chooseBar(true);  // bar 1 is not defined: its picks start, nothing is asked
    asked.clear();
    chooseBar(false);
    EXPECT_EQ(asked, QStringList{kEditQuestion});
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_FALSE(has("upper_internal") || has("lower_internal"));
    // The models no longer match a bar that can change, so the step has to be post-processed
    // again.
    EXPECT_FALSE(command->isCompleted());

    // Removed: the bar, its body and definition and the models go; its definition starts again.
    addInternalModels();
    // The models are back for the removal part, and the record of questions is emptied so that
    // just the removal questions are counted.
    asked.clear();
    answers = {false};
    ui->pbDeleteCurrentBar->click();
    EXPECT_TRUE(has("bar_def_0")) << "refused";
    ui->pbDeleteCurrentBar->click();
    // One question per click on the button, and none of them about the models, though these go
    // along with the bar.
    EXPECT_EQ(asked, (QStringList{kRemoveQuestion, kRemoveQuestion}));
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_FALSE(has("bar_def_0") || has("bar_0") || scene()->getCurve3D("bar_0"));
    EXPECT_FALSE(has("upper_internal") || has("lower_internal"));
    EXPECT_TRUE(scene()->isPickObjectMode() && scene()->isPickPointMode());
    EXPECT_FALSE(ui->frameNavigation->isHidden());
    // Bar 0 was the single bar with a definition; the picks now waiting for its end points do not
    // make the step defined.
    EXPECT_FALSE(command->isDefined());
}

// Runs the real job on the pool with geometry on the lower arch only, then checks the mesh it made
// and that the page comes back.
TEST_F(UnloadingBarsTest, PostProcessingMakesTheInternalModelsHidden) {
    start();
    // The lower arch sheet with a shell astride its front and a bar along its side.
    scene()->addObject3D(new Mesh(archSheet(60, 12)), "lower_refined", false, true);
    // The first three numbers are the smallest corner and the last three the largest, so the box
    // spans y from 8 to 11 around z = 25.
    const float b[6] = {-1.5f, 8.0f, 23.5f, 1.5f, 11.0f, 26.5f};
    scene()->addObject3D(meshkernel::MeshGenerator().box(b), "ldisc", false, false);
    // Both end points lie at distance 25 from the y axis, at angles 0.3 and 0.6, so the bar
    // follows the curve of the arch beside the box.
    drawBar(false, false, {25 * std::sin(0.3f), 7.3f, 25 * std::cos(0.3f)},
            {25 * std::sin(0.6f), 8.1f, 25 * std::cos(0.6f)});
    EXPECT_TRUE(command->isDefined());
    // Connected before the job starts, so that the signal cannot be missed.
    SignalRecord<> completed(command.get(), &Command::completedPostProcessing);
    ASSERT_TRUE(command->postProcessing());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0) << "the busy page";
    ASSERT_TRUE(waitUntil([this] { return !command->isJobRunning(); }, 120000));
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(command->editor(), nullptr) << "the editor was closed before the job";
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageUnloadingBars);
    EXPECT_FALSE(has("upper_internal")) << "the upper arch has nothing to unite";
    Object3D* lower = scene()->getObject3D("lower_internal");
    ASSERT_NE(lower, nullptr);
    EXPECT_FALSE(lower->isVisible());
    meshchecks::expectClosedOutward(*lower->mesh);
    // The probe point is inside the box, whose y range ends at 11. A negative value means inside,
    // so the united model contains the shell.
    EXPECT_LT(meshchecks::insideness(*lower->mesh, {0, 10.5f, 25}), 0) << "the shell is in";
    // One internal model completes the step here, because the upper arch has no bar or shell that
    // would need one.
    EXPECT_TRUE(command->isCompleted());
}

// A job that makes no model fails the step, and so does one that makes only the other arch's (the editor
// after it needs both, so neither is kept): the page is taken up again with the reason.
TEST_F(UnloadingBarsTest, AFailedJobLeavesTheStepWithTheReason) {
    const float b[6] = {-1.5f, 8.0f, 23.5f, 1.5f, 11.0f, 26.5f};
    // The setups are stored as functions and run later, after start(), because drawBar needs a
    // running command with its page connected.
    const struct {
        const char* what;
        std::function<void()> setUp;
        const char* reason;
    } cases[] = {
        {"bars but no refined model: nothing to close",
         [&] {
             drawBar(true, true, {0, 0, 0}, {4, 0, 0});
         },
         "refined model is missing"},
        {"the lower model made, the upper area with no refined model to unite it with",
         [&] {
             scene()->addObject3D(new Mesh(archSheet(60, 12)), "lower_refined", false, true);
             scene()->addObject3D(meshkernel::MeshGenerator().box(b), "ldisc", false, false);
             scene()->addObject3D(meshkernel::MeshGenerator().box(b), "udisc", false, false);
         },
         "upper refined model is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.setUp();
        // Made anew in each pass, since start() has replaced the command whose signal it listens
        // to.
        SignalRecord<> completed(command.get(), &Command::completedPostProcessing);
        // As the workflow moves on: the step is left, then post-processed.
        command->leaveCommand();
        ASSERT_TRUE(command->postProcessing());
        ASSERT_TRUE(waitUntil([this] { return !command->isJobRunning(); }, 120000));
        EXPECT_EQ(completed.count(), 0);
        EXPECT_FALSE(command->isCompleted());
        // In the second case the lower model could be made, but it must not appear in the scene
        // without the upper one.
        EXPECT_FALSE(has("upper_internal") || has("lower_internal"));
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageUnloadingBars);
        EXPECT_TRUE(scene()->shownMessage().contains(QLatin1String(c.reason)))
            << scene()->shownMessage().toStdString();
        // The page works again.
        chooseBar(false);
        // Index 0 is the upper right bar, so the upper arch is in edit again and the page takes
        // clicks.
        EXPECT_EQ(command->currentBarIndex(), 0);
        command->leaveCommand();
        // The meshes are removed so that the next case starts without the refined models and
        // shells of this one.
        for (const char* name : {"lower_refined", "ldisc", "udisc"})
            scene()->removeObject3DNamed(QLatin1String(name), false);
    }
}

}  // namespace

namespace {

// Both bars are on the right side, 0 above and 3 below. The lower one is drawn last, so the first
// case is a real switch of the arch and so is the second.
TEST_F(UnloadingBarsTest, TheViewShowsTheArchInEditWithItsBars) {
    start();
    drawBar(true, false, {0, 5, 0}, {4, 5, 0});
    drawBar(false, false, {0, -5, 0}, {4, -5, 0});
    const struct {
        bool upper;
        const char *shownArch, *hiddenArch, *shownBar, *hiddenBar;
    } cases[] = {{true, "upperArch", "lowerArch", "bar_0", "bar_3"},
                 {false, "lowerArch", "upperArch", "bar_3", "bar_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownArch);
        chooseArch(c.upper);
        EXPECT_TRUE(scene()->getObject3D(c.shownArch)->isVisible());
        EXPECT_FALSE(scene()->getObject3D(c.hiddenArch)->isVisible());
        // Curve and body share one name but are kept in separate lists of the scene, so the
        // visibility of both has to be checked.
        EXPECT_TRUE(scene()->getCurve3D(c.shownBar)->isVisible());
        EXPECT_FALSE(scene()->getCurve3D(c.hiddenBar)->isVisible());
        EXPECT_TRUE(scene()->getObject3D(c.shownBar)->isVisible());
        EXPECT_FALSE(scene()->getObject3D(c.hiddenBar)->isVisible());
    }
}

// Leaves after one of the two picks, the moment when the step holds the most: a marker, two pick
// modes and the hidden navigation.
TEST_F(UnloadingBarsTest, LeavingDuringThePicksGivesEverythingBack) {
    start();
    chooseBar(true);
    pick({0, 5, 0}, "upperArch");
    ASSERT_NE(scene()->getMarker3D("Pick0"), nullptr);
    ASSERT_TRUE(ui->frameNavigation->isHidden());
    command->leaveCommand();
    EXPECT_FALSE(ui->frameNavigation->isHidden());
    // The size policy has to be restored as well as the visibility, or the frame would keep its
    // room in the layout whenever it is hidden later.
    EXPECT_FALSE(ui->frameNavigation->sizePolicy().retainSizeWhenHidden());
    EXPECT_TRUE(ui->wizardframe->isEnabled());
    // Curve mode is checked too, since finishing the picks normally switches it on and leaving
    // must not.
    EXPECT_FALSE(scene()->isPickObjectMode() || scene()->isPickPointMode() || scene()->isPickCurveMode());
    EXPECT_TRUE(scene()->getMarkers3DContaining("Pick").isEmpty());
    // The page is no longer connected: a pick does nothing.
    pick({0, 5, 0}, "upperArch");
    // A connection left behind would count this pick and put a marker in a scene that belongs to
    // another step.
    EXPECT_EQ(command->pickedCount(), 0);
}

}  // namespace
