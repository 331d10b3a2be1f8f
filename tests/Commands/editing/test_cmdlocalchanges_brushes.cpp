// The local changes brushes on a refined pad in the shown main window, driven by the scene's picking
// signals: picks that find nothing, frozen seeds, strokes whose every candidate is refused, the sculpting
// falloff and the removal limit, the modifier switched within a stroke, one pick connection however the
// brush buttons are pressed, the sliders and presets, undo and redo, and the Wexa question once a stroke.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "3DObjects/Marker3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "MeshKernel/subdiv.h"
#include "local_brush_fixture.h"
#include "signal_record.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Pixmaps have no content comparison of their own, so both sides are turned into images and
// compared by size and pixels. A path that fails to load gives a null image, which equals only a
// label that has no picture.
bool shows(QLabel* label, const char* picture) {
    return label->pixmap().toImage() == QPixmap(QString::fromLatin1(picture)).toImage();
}

float lowest(const std::vector<point>& positions) {
    // The start value is just under the largest float, so the first vertex replaces it. An empty
    // list returns 3e38 itself.
    float y = 3e38f;
    for (const point& p : positions)
        y = std::min(y, p[1]);
    return y;
}

// The sculpting step after the page set-up (intensity slider 45).
constexpr float kStep = 0.1f;
// With the smallest brush (slider 1, radius 0.11) on cells of 0.25 the region is the seed alone; the
// smoothing that follows the displacement keeps 0.67 of the seed's own rise.
constexpr int kSmallestRadius = 1;
// The same radius in length units, following the slider rule 0.1 + value / 100, so that picks can
// be placed at a fraction of the brush.
constexpr float kSmallestRadiusMm = 0.11f;
// One dab on a lone seed therefore ends at 0.67 * 0.1 * falloff, about 0.0666 at the brush centre.
constexpr float kKeptBySmoothing = 0.67f;

// Strokes here are either sent whole through stroke(), or as separate scene signals where a test
// has to look at the state between two picks. Such a hand-made stroke stays open until
// pickContinuoslyEnd is emitted.
class LocalBrushStrokes : public LocalBrushTest {
protected:
    // The sculpting brush with the smallest radius, and the seed vertex near the pad's centre.
    int sculptSmall() {
        press(ui->pbAddRemoveTool);
        setSlider(ui->hsLocalSmoothRadius, kSmallestRadius);
        // An index is returned, not a position, so a test can follow the same vertex while it
        // rises and sinks.
        return vertexNear(point(0, 0, 0));
    }
    // This reads the working copy, which already holds the dabs of an open stroke. The flat pad
    // lies at y = 0, so the height is also the displacement.
    float rise(int v) const { return command->working()[v][1]; }
};

TEST_F(LocalBrushStrokes, AFarPickMovesTheMarkerAndNothingElse) {
    open();
    ASSERT_TRUE(command->isEditing());
    const std::vector<point> before = command->working();
    // Three units above the pad no vertex is within reach of the brush, yet the marker still has
    // to follow the pick.
    const point far(0, 3, 0);
    emit scene()->pointPicked(far);
    ASSERT_NE(command->marker(), nullptr);
    EXPECT_TRUE(command->marker()->isVisible());
    EXPECT_EQ(command->marker()->getPosition(), far);
    emit scene()->pickContinuoslyEnd();
    settle();
    EXPECT_EQ(command->working(), before);
    // A stroke that changed nothing must not add an empty step, or the next undo would appear to
    // do nothing.
    EXPECT_EQ(command->strokeStack()->undoCount(), 0);
    EXPECT_FALSE(command->marker()->isVisible());
    EXPECT_FALSE(command->inStroke());
}

TEST_F(LocalBrushStrokes, AFrozenSeedMovesNothingAndNoRegionGrowsThroughFrozenVertices) {
    // A band area over x in [-8, -4]: the pad's vertices on it are frozen.
    add("selection_0", gridPad(-8.0f, -4.0f, 8, 16, 0.5f));
    open();
    // The spot is the middle of the band area, two units from its edges in x, so the nearest
    // vertex is surely a frozen one.
    const int frozenSeed = vertexNear(point(-6, 0, 0));
    ASSERT_TRUE(command->frozen()[frozenSeed]);
    press(ui->pbAddRemoveTool);
    // Both picks fall on the band, so neither the first dab nor a later one in the drag may find a
    // seed that can move.
    stroke({point(-6, 0, 0), point(-5, 0, 1)});
    EXPECT_EQ(command->strokeStack()->undoCount(), 0) << "nothing moved";

    // A wide brush next to the area moves its own side only.
    setSlider(ui->hsLocalSmoothRadius, 140);
    // Slider 140 gives radius 1.5, so from x = -3.5 the brush reaches to x = -5 and overlaps the
    // band, which ends at -4, by a full unit.
    stroke({point(-3.5f, 0, 0)});
    EXPECT_EQ(command->strokeStack()->undoCount(), 1);
    const Mesh& m = *command->edited()->mesh;
    int moved = 0;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        if (command->frozen()[i]) {
            // The comparison is exact because a frozen vertex may be shifted neither by the
            // displacement nor by the smoothing after it.
            EXPECT_EQ(m.vertices[i][1], 0.0f) << "frozen vertex " << i;
        }
        if (m.vertices[i][1] > 0.0f) ++moved;
    }
    // Without a minimum of raised vertices the check on the frozen ones would also pass for a
    // brush that did nothing.
    EXPECT_GT(moved, 10);
}

TEST_F(LocalBrushStrokes, AStrokeWhoseCandidatesAreAllRefusedLeavesNoStepButResetsThePictures) {
    // A refined copy already sunk 0.05 below the reference: removing there is refused everywhere, and so
    // is the smoothing that follows.
    Mesh* sunk = localbrush::pad(-0.05f);
    meshkernel::subdiv(sunk, 0);
    add("DDBands", localbrush::pad());
    add("DDBands_refined", sunk);
    open();
    // The test depends on the prepared sunken copy being taken up. A copy freshly refined from the
    // reference would lie at its height and still allow removal.
    ASSERT_TRUE(command->refinedCopyExisted());
    press(ui->pbAddRemoveTool);
    // Shift goes down before the first pick so that the stroke removes from its very first dab.
    holdKeys(window.get(), Qt::Key_Shift, Qt::ShiftModifier, true);
    emit scene()->pointPicked(point(0, -0.05f, 0));
    EXPECT_TRUE(shows(ui->lbRemoveMaterial, ":/svg/Resources/svg/Sub_pressed.svg"));
    emit scene()->pointPicked(point(0.3f, -0.05f, 0));
    emit scene()->pickContinuoslyEnd();
    holdKeys(window.get(), Qt::Key_Shift, Qt::NoModifier, false);
    settle();
    EXPECT_EQ(command->strokeStack()->undoCount(), 0);
    EXPECT_FALSE(ui->pbUndoLocalChange->isEnabled());
    EXPECT_FALSE(command->marker()->isVisible());
    // The sign is +1 while adding and -1 while removing, and it returns to zero with the end of a
    // stroke, even one that left no step.
    EXPECT_EQ(command->sculptDirectionSign(), 0.0f);
    EXPECT_TRUE(shows(ui->lbAddMaterial, ":/svg/Resources/svg/Add.svg"));
    EXPECT_TRUE(shows(ui->lbRemoveMaterial, ":/svg/Resources/svg/Sub.svg"));
}

// The expected factors fit 1 / (1 + exp(10 t² - 5)) with t the distance in brush radii: t = 0
// gives 0.99331 and t = 0.999 gives 0.00683. The falloff thus follows the squared distance and is
// small but not zero at the edge.
TEST_F(LocalBrushStrokes, SculptingFallsOffFromTheCentreToTheEdgeOfTheBrush) {
    // Each on a seed of its own, on the flat.
    const struct {
        const char* where;
        float fromSeed;  // in brush radii
        float falloff;
        point near;
    } cases[] = {{"at the centre", 0.0f, 0.99331f, point(0, 0, 0)},
                 {"at the edge", 0.999f, 0.00683f, point(2, 0, 0)}};
    open();
    sculptSmall();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const int seed = vertexNear(c.near);
        // The offset starts from the seed's real position, not from the rounded spot in the table.
        // At 0.999 radii it is 0.10989, just inside the 0.11 brush, so the seed still belongs to
        // the region.
        stroke({command->edited()->mesh->vertices[seed] + point(c.fromSeed * kSmallestRadiusMm, 0, 0)});
        // The expected heights are about 0.06655 and 0.00046. The tolerance is far below the
        // smaller one, so an edge dab that moved nothing would fail.
        EXPECT_NEAR(rise(seed), kKeptBySmoothing * kStep * c.falloff, 2e-6f);
    }
}

TEST_F(LocalBrushStrokes, RemovalStopsOneHundredthBelowTheReference) {
    open();
    press(ui->pbAddRemoveTool);
    setSlider(ui->hsLocalAddRemoveStrength, 0);
    ASSERT_FLOAT_EQ(command->sculptStep(), 0.01f);
    holdKeys(window.get(), Qt::Key_Shift, Qt::ShiftModifier, true);
    // Thirty dabs of up to 0.01 each ask for far more depth than the 0.01 allowed, so the limit
    // has to stop them.
    stroke(std::vector<point>(30, point(0, 0, 0)));
    holdKeys(window.get(), Qt::Key_Shift, Qt::NoModifier, false);
    const float deepest = lowest(command->working());
    // The two bounds belong together: this one holds the limit, the next shows that the brush did
    // remove material before reaching it.
    EXPECT_GT(deepest, -0.01f);
    EXPECT_LT(deepest, -0.005f) << "the removal went down";
    EXPECT_EQ(lowest(command->edited()->mesh->vertices), deepest) << "the stroke end wrote the mesh";
}

TEST_F(LocalBrushStrokes, TheModifierSwitchesBetweenAddingAndRemovingWithinAStroke) {
    open();
    const int seed = sculptSmall();
    // The pick is emitted without an end, which keeps the stroke open while the modifier changes
    // below.
    emit scene()->pointPicked(command->edited()->mesh->vertices[seed]);
    EXPECT_EQ(command->sculptDirectionSign(), 1.0f);
    EXPECT_EQ(command->marker()->getColor(), QColor(Qt::red));
    EXPECT_TRUE(shows(ui->lbAddMaterial, ":/svg/Resources/svg/Add_pressed.svg"));
    EXPECT_TRUE(shows(ui->lbRemoveMaterial, ":/svg/Resources/svg/Sub.svg"));
    const float added = rise(seed);
    EXPECT_GT(added, 0.0f);

    holdKeys(window.get(), Qt::Key_Shift, Qt::ShiftModifier, true);
    emit scene()->pointPicked(command->edited()->mesh->vertices[seed]);
    EXPECT_EQ(command->sculptDirectionSign(), -1.0f);
    EXPECT_EQ(command->marker()->getColor(), QColor(Qt::green));
    EXPECT_TRUE(shows(ui->lbAddMaterial, ":/svg/Resources/svg/Add.svg"));
    EXPECT_TRUE(shows(ui->lbRemoveMaterial, ":/svg/Resources/svg/Sub_pressed.svg"));
    // The second dab starts from the raised working copy, so it lowers what the first one added.
    EXPECT_LT(rise(seed), added);
    emit scene()->pickContinuoslyEnd();
    holdKeys(window.get(), Qt::Key_Shift, Qt::NoModifier, false);
    settle();
    EXPECT_EQ(command->strokeStack()->undoCount(), 1) << "one stroke, one step";
}

TEST_F(LocalBrushStrokes, PressingTheBrushButtonsAgainKeepsOnePickConnection) {
    open();
    const int seed = sculptSmall();
    // The list presses buttons that are already checked as well as switching tools, and it ends on
    // sculpting so the stroke below adds material.
    for (QPushButton* b :
         {ui->pbAddRemoveTool, ui->pbSmoothTool, ui->pbSmoothTool, ui->pbAddRemoveTool, ui->pbAddRemoveTool})
        press(b);
    EXPECT_TRUE(ui->pbAddRemoveTool->isChecked());
    EXPECT_FALSE(ui->pbSmoothTool->isChecked());
    stroke({command->edited()->mesh->vertices[seed]});
    // A connection left over from an earlier press would run the dab again for the same pick and
    // lift the seed above this height.
    EXPECT_NEAR(rise(seed), kKeptBySmoothing * kStep * 0.99331f, 2e-6f) << "one dab for the pick";
}

TEST_F(LocalBrushStrokes, UndoAndRedoRefillTheWorkingCopies) {
    open();
    const int seed = sculptSmall();
    // A copy taken before the stroke, so later picks keep aiming at the original spot while the
    // vertex moves.
    const point at = command->edited()->mesh->vertices[seed];
    stroke({at, at, at});
    const float raised = command->edited()->mesh->vertices[seed][1];
    ASSERT_GT(raised, 0.0f);
    EXPECT_TRUE(ui->pbUndoLocalChange->isEnabled());

    press(ui->pbUndoLocalChange);
    // Three dabs made one step, so a single undo brings the seed back to exactly zero.
    EXPECT_EQ(command->edited()->mesh->vertices[seed][1], 0.0f);
    // The brush works on its own copy of the positions, so undo must refill it too, or the next
    // dab would build on the undone shape.
    EXPECT_EQ(command->working(), command->edited()->mesh->vertices);
    press(ui->pbRedoLocalChange);
    EXPECT_EQ(command->edited()->mesh->vertices[seed][1], raised);
    EXPECT_EQ(command->working(), command->edited()->mesh->vertices);

    // The next stroke starts from the redone shape.
    stroke({at});
    EXPECT_GT(command->edited()->mesh->vertices[seed][1], raised);
}

TEST_F(LocalBrushTest, SlidersMapToTheBrushSettings) {
    open();
    // The rows fit radius 0.1 + v / 100, kept squared, smoothing weight v / 1000 and sculpting
    // step 0.01 + v / 500. Slider 45, for example, gives a step of 0.1.
    const struct {
        int slider;  // 0 radius, 1 smoothing, 2 sculpting
        int value;
        float setting;
        const char* text;
    } cases[] = {{0, 1, 0.11f * 0.11f, "0.1mm"}, {0, 140, 1.5f * 1.5f, "1.5mm"},
                 {0, 40, 0.5f * 0.5f, "0.5mm"},  {1, 10, 0.01f, "10"},
                 {1, 80, 0.08f, "80"},           {2, 0, 0.01f, "0.01mm"},
                 {2, 100, 0.21f, "0.21mm"},      {2, 45, 0.1f, "0.10mm"}};
    QSlider* sliders[] = {ui->hsLocalSmoothRadius, ui->hsLocalSmoothStrength, ui->hsLocalAddRemoveStrength};
    QLabel* labels[] = {ui->lbRadiusValue, ui->lbStrenghValue, ui->lbDisplacementValue};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setSlider(sliders[c.slider], c.value);
        const float setting = c.slider == 0   ? command->brushRadiusSquared()
                              : c.slider == 1 ? command->smoothingWeight()
                                              : command->sculptStep();
        EXPECT_NEAR(setting, c.setting, 1e-6f);
        EXPECT_EQ(labels[c.slider]->text(), c.text);
        EXPECT_EQ(sliders[c.slider]->toolTip(), c.text);
    }
    // The last radius row set slider 40, so the marker must now show 0.5. Reordering those rows
    // changes this value.
    EXPECT_NEAR(command->marker()->getRadius(), 0.5f, 1e-6f);
}

// The two preferred presets, left blank by the form, read the percentages they set (25 and 50 here).
TEST_F(LocalBrushTest, RadiusPresetsMoveTheSliderToTheirPositions) {
    open();
    const struct {
        // A pointer to member lets the table name a button of the form, which is looked up through
        // ui in the loop.
        QPushButton* Ui_MainWindow::*button;
        int slider;
        float radius;
        const char* label;  // null: the form's own text
    } cases[] = {{&Ui_MainWindow::pbPrefRadius1_LocalChanges, 35, 0.45f, "25%"},
                 {&Ui_MainWindow::pbPrefRadius2_LocalChanges, 70, 0.8f, "50%"},
                 {&Ui_MainWindow::pbDefaultRadius_LocalChanges, 14, 0.24f, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        if (c.label) EXPECT_EQ((ui->*c.button)->text(), c.label);
        press(ui->*c.button);
        // The positions are shares of 140: 35 is 25%, 70 is 50% and 14 is 10%.
        EXPECT_EQ(ui->hsLocalSmoothRadius->value(), c.slider);
        EXPECT_NEAR(command->brushRadiusSquared(), c.radius * c.radius, 1e-6f);
        EXPECT_FALSE(command->marker()->isVisible());
    }
}

// The internal shapes of the Wexa workflow, with the final model "wexa" already built from them.
class InternalShapeBrushTest : public LocalBrushTest {
protected:
    void SetUp() override {
        LocalBrushTest::SetUp();
        add("upper_internal", localbrush::pad());
        add("wexa", localbrush::pad(-5.0f));
        internal = std::make_unique<CmdLocalChanges>(nullptr, nullptr, false, 0, 0, window.get(), 1);
        // The callback stands in for the dialog: it records each question and returns the current
        // answer, which a test may change between strokes.
        internal->setConfirmation([this](const QString& text, const QString&) {
            asked << text;
            return answer;
        });
        internal->runCommand();
        settle();
    }
    void TearDown() override {
        // The command was built on the window, so it has to leave and be destroyed before the base
        // class tears down.
        internal->leaveCommand();
        internal.reset();
        LocalBrushTest::TearDown();
    }
    std::unique_ptr<CmdLocalChanges> internal;
    QStringList asked;
    bool answer = true;
};

TEST_F(InternalShapeBrushTest, TheWexaQuestionComesOncePerStrokeAndCancelEndsTheStroke) {
    ASSERT_TRUE(internal->isEditing());
    ASSERT_EQ(internal->edited()->name, "upper_internal");
    SignalRecord<> changed(internal.get(), &Command::definitionChanged);
    ui->pbAddRemoveTool->click();
    settle();
    const point at(0, 0, 0);

    stroke({at, at, at});
    EXPECT_EQ(asked, QStringList{"Redefine the Wexa internal shape?"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(window->windowTitle().contains('*'));
    EXPECT_EQ(internal->strokeStack()->undoCount(), 1);
    // The shape after the accepted stroke is kept as the state that the refused one must leave
    // untouched.
    const std::vector<point> shaped = internal->edited()->mesh->vertices;

    answer = false;
    emit scene()->pointPicked(at);
    // The refusal ends the stroke at its first pick, before any end signal arrives.
    EXPECT_FALSE(internal->inStroke());
    // The rest of the same drag must neither ask again nor move anything. Only the end signal
    // makes the next pick a new stroke.
    emit scene()->pointPicked(at);
    emit scene()->pointPicked(at);
    emit scene()->pickContinuoslyEnd();
    settle();
    EXPECT_EQ(asked.size(), 2) << "the refused stroke asked once";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(internal->working(), shaped);
    EXPECT_EQ(internal->edited()->mesh->vertices, shaped);
    EXPECT_EQ(internal->strokeStack()->undoCount(), 1);

    answer = true;
    stroke({at});
    EXPECT_EQ(asked.size(), 3) << "the next stroke asks again";
    EXPECT_EQ(internal->strokeStack()->undoCount(), 2);
}

}  // namespace
