// The model editor's interactive tools on the shown main window, driven through their page buttons and
// the scene's pick signals: clusters (selection rules, never all of them, deletion and its undo), the
// face deletion brush (faces of three selected vertices, connected and near modes, the erase key, one
// fill per seed, presets, deletion and its undo), the holes (navigation, picks near rims, the largest,
// filling and its undo, picks during a filling) and the smoothing brush (strength per pass, passes from
// their start, the region along the surface, stroke undo and the keys, cancel and confirm).
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <cmath>
#include <functional>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/messageonscene.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "editor_fixture.h"
#include "grid_pad.h"
#include "healing_fixtures.h"
#include "held_keys.h"
#include "mesh_checks.h"
#include "pick_exit.h"
#include "scene_test_support.h"
#include "settings/preferences.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// These are the values editor->tool() reports, not page indexes of the tools' stacked widget:
// smoothing is tool 5 but shows page 4.
constexpr int kClustersTool = 1;
constexpr int kFacesTool = 2;
constexpr int kHolesTool = 3;
constexpr int kSmoothTool = 5;

// Three clusters of 72, 12 and 8 faces, in that order of faces: cluster 0 holds faces 0-71, cluster 1
// faces 72-83, cluster 2 faces 84-91.
Mesh* threeClusters() {
    // A pad of w x h cells has 2wh faces, so 6 x 6 gives 72 and 3 x 2 gives 12; the fragment adds
    // 8. The sizes differ on purpose-built ground: the largest selected cluster is unambiguous
    // after any change of selection. Changing a size or the order breaks the face numbers the
    // cluster tests pick.
    Mesh* m = gridPad(0, 0, 6, 6, 1.0f);
    meshkernel::appendMesh(m, gridPad(10, 0, 3, 2, 1.0f), true);
    healing::addFragment(*m, point(20, 0, 0), 0.5f);
    return m;
}

// A pad whose first cell diagonal carries a third face: not manifold.
Mesh* finnedPad() {
    // The 2 x 1 pad has 3 vertices a row, so vertex 0 is (0, 0) and vertex 4 is (1, 1), the ends
    // of the first cell's diagonal. The new vertex stands above the middle of that edge, and its
    // face makes the edge shared by three faces.
    Mesh* m = gridPad(0, 0, 2, 1, 1.0f);
    m->vertices.emplace_back(0.5f, 1.0f, 0.5f);
    m->faces.push_back({0, 4, int(m->vertices.size()) - 1});
    return m;
}

// A wall of 40 vertices a ring with an open base (a 40-vertex hole) and two 4-vertex holes in the wall.
Mesh* holedTube(int wallHoles = 2) {
    // The tests count on the border this leaves: 40 edges at the base and 4 for each wall hole, so
    // 48 with the default two. The point count of a rim curve, 40 or 4, is how they tell the base
    // from a wall hole.
    return new Mesh(healing::tube({40, 6, true, false, wallHoles}));
}

// A 10 x 10 pad of cells of 1 whose vertex (i, j) is raised by the listed heights.
struct Raise {
    // i counts along x and j along z. Both run from 0 to 10, because 10 cells have 11 vertices a
    // side; raisedPad does not check the range.
    int i, j;
    float height;
};
// Height is the y coordinate, the pad itself lying at y = 0. Vertices left out of the list stay
// flat, which gives the smoothing tests neighbours whose mean they can work out by hand.
Mesh* raisedPad(std::initializer_list<Raise> raised) {
    Mesh* m = gridPad(0, 0, 10, 10, 1.0f);
    for (const Raise& r : raised)
        m->vertices[std::size_t(r.j * 11 + r.i)][1] = r.height;
    return m;
}
// This must stay the same formula as in raisedPad. It holds only for pads 10 cells wide, where a
// row has 11 vertices: (5, 5) is 60 and (6, 5) is 61. In a mesh with a second pad appended it
// addresses the first one.
int padVertex(int i, int j) {
    return j * 11 + i;
}

class EditorToolsTest : public EditorTest {
protected:
    // Adds the mesh as a model and starts the editor on it. A test that needs an undo record from
    // before the editor opens cannot use this and does the same steps itself.
    Object3D* openOn(Mesh* mesh, int kind = 0) {
        Object3D* model = addModel(kind == 2 ? "face" : "upperArch", mesh);
        settle();  // drawn once: the brushes write into its vertex buffer
        window->startModelEditor(model, kind, 1);
        return model;
    }
    // Finds the message by its type among the scene's items and returns the first one's text, or
    // an empty string when the scene shows none, so a missing message fails a comparison instead
    // of crashing.
    QString message() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->text();
        return {};
    }
    // One brush stroke as the scene reports it: a run of picks closed by a single end signal.
    // Tests that look at the brush in mid-stroke emit the signals themselves, because the end
    // hides it.
    void stroke(const std::vector<point>& picks) {
        for (const point& p : picks)
            emit scene()->pointPicked(p);
        emit scene()->pickContinuoslyEnd();
        settle();
    }
    // The curves are found by name afresh at each call, so an empty list also serves as the check
    // that the tool has taken its rims off the scene.
    QList<Curve3D*> holeCurves() { return scene()->getCurves3DContaining("Hole"); }
    // The wait also ends when the tool has closed itself, so a refusal does not run into the time
    // limit. True therefore does not prove that holes were found; callers go on to check the count
    // or the curves.
    bool waitForHoles() {
        return waitUntil([&] { return editor->holeCount() > 0 || editor->tool() == kNoTool; },
                         kHealingLimitMs);
    }
    int selectedFaces(Object3D* model) { return int(model->mesh->face_selection.count()); }
};

// --- the frame of every tool ---

TEST_F(EditorToolsTest, EachToolShowsItsPageAndItsEndLeavesNoConnection) {
    // One model has to satisfy all four tools: the tube brings the holes, and the fragment brings
    // a second cluster, without which the cluster tool refuses to open. The fragment is appended
    // last, so the last face belongs to it.
    Mesh* mesh = holedTube();
    healing::addFragment(*mesh, point(0, 0, 20), 0.5f);
    const int fragmentFace = int(mesh->faces.size()) - 1;
    Object3D* model = openOn(mesh);
    // Once more after the tool has been open before, an action that acts twice when an earlier opening
    // left its connection behind: it must act exactly once.
    const struct {
        QPushButton* open;
        int tool;
        int page;
        QPushButton* end;
        // Each real action is its own inverse, so acting twice cancels out and shows up as a wrong
        // state. The smoothing row has no such action and only checks opening and closing.
        std::function<void()> act;
        std::function<bool()> actedOnce;
    } cases[] = {
        {ui->pbEditorDeleteClusters, kClustersTool, 1, ui->pbDeleteSelectedClustersCancel,
         [&] { emit scene()->facePicked(fragmentFace); },
         [&] {
             // The tool opens with the smaller cluster selected, {0, 1}. One toggle of the
             // fragment gives {0, 0}; a second, from a connection left behind, would bring back
             // {0, 1}. In the same way a double inversion would end with no face selected and a
             // double pick with no hole selected.
             return editor->clusterFlags() == std::vector<int>{0, 0};
         }},
        {ui->pbEditorDeleteFaces, kFacesTool, 2, ui->pbDeleteSelectedFacesCancel,
         [&] { press(ui->pbSelectionInvert); },
         [&] { return model->mesh->face_selection.count() == model->mesh->faces.size(); }},
        {ui->pbEditorFillHoles, kHolesTool, 3, ui->pbHolesFillCancel,
         [&] { emit scene()->pointPicked(holeCurves().front()->getPoint(0)); },
         [&] { return editor->holeFlags().count() == 1; }},
        {ui->pbEditorLocalSmooth, kSmoothTool, 4, ui->pbEditorLSmoothCancel, [] {}, [] { return true; }},
    };
    const std::vector<point> vertices = model->mesh->vertices;
    // The first round only opens and closes every tool, so that in the second round each one has
    // an earlier opening behind it.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.open->objectName().toStdString() + (round ? " again" : ""));
            press(c.open);
            // The page may come up only after the press has returned, as with the holes, which
            // have to be found first; hence a wait rather than a direct check.
            ASSERT_TRUE(
                waitUntil([&] { return ui->sWEditorToolsUI->currentIndex() == c.page; }, kHealingLimitMs));
            EXPECT_EQ(editor->tool(), c.tool);
            EXPECT_TRUE(ui->frEditorExit->isHidden());
            EXPECT_TRUE(ui->frUndoRedo->isHidden());
            if (round == 1) {
                c.act();
                EXPECT_TRUE(c.actedOnce());
            }
            press(c.end);
            EXPECT_EQ(editor->tool(), kNoTool);
            EXPECT_EQ(ui->sWEditorToolsUI->currentIndex(), 0);
            EXPECT_FALSE(ui->frEditorExit->isHidden());
            EXPECT_FALSE(ui->frUndoRedo->isHidden());
            // A tool that leaves its pick target set would keep the scene reporting picks after
            // the tool is gone.
            EXPECT_EQ(scene()->getPickTarget(), nullptr);
            EXPECT_TRUE(scene()->getMarkers3DContaining("LocalSelectionSphere").isEmpty());
            EXPECT_TRUE(holeCurves().isEmpty());
            // Nothing of the tool answers any more: not the scene's picks.
            stroke({model->mesh->vertices[0]});
            emit scene()->facePicked(0);
            EXPECT_EQ(editor->tool(), kNoTool);
            // The two signals just sent would have selected faces in the deletion brush or toggled
            // cluster 0 in the cluster tool, so a zero count shows that neither is still
            // listening.
            EXPECT_EQ(model->mesh->face_selection.count(), 0u);
        }
    EXPECT_EQ(model->mesh->vertices, vertices) << "cancelling changed nothing";
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, ClustersAndHolesRefuseAModelThatIsNotManifold) {
    for (QPushButton* b : {ui->pbEditorDeleteClusters, ui->pbEditorFillHoles}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Each button gets a freshly opened model, so the second refusal does not depend on
        // anything the first one left.
        openOn(finnedPad());
        press(b);
        EXPECT_EQ(editor->tool(), kNoTool);
        EXPECT_EQ(ui->sWEditorToolsUI->currentIndex(), 0);
        EXPECT_EQ(message(), "The model need to be fixed before use this tool");
        // A refusal must come before the tool puts anything on the undo stack; otherwise Undo
        // would offer a step that changed nothing.
        EXPECT_FALSE(undo->canUndo());
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

// --- clusters ---

TEST_F(EditorToolsTest, TwoClustersOpenWithTheSmallerSelectedAndDeletingItCanBeUndone) {
    // 72 faces of the pad and 8 of the fragment make 80. The fragment is appended, so its faces
    // are 72 to 79.
    Mesh* mesh = gridPad(0, 0, 6, 6, 1.0f);
    healing::addFragment(*mesh, point(20, 0, 0), 0.5f);
    Object3D* model = openOn(mesh);
    press(ui->pbEditorDeleteClusters);
    ASSERT_EQ(editor->tool(), kClustersTool);
    EXPECT_EQ(ui->lbClusters->text(), "Clusters: 2");
    EXPECT_EQ(ui->lbSelectedClusters->text(), "Selected clusters: 1");
    EXPECT_TRUE(ui->pbDeleteSelectedClusters->isEnabled());
    EXPECT_EQ(selectedFaces(model), 8);
    // Bits 72 and 71 are the two sides of the boundary between the clusters: the count of 8 alone
    // would not show that the right faces are selected.
    EXPECT_TRUE(model->mesh->face_selection.test(72) && !model->mesh->face_selection.test(71));

    press(ui->pbDeleteSelectedClusters);
    EXPECT_EQ(message(), "Deleted 8 faces");
    EXPECT_EQ(model->mesh->faces.size(), 72u);
    // 49 is the pad's own 7 x 7 vertices.
    EXPECT_EQ(model->mesh->vertices.size(), 49u) << "the fragment's vertices go too";
    EXPECT_EQ(editor->tool(), kNoTool);
    // The button's text follows the undo stack: with a step recorded, leaving means discarding it.
    // Without one it reads as an acceptance without changes.
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges");

    press(ui->pbUndoEditorChange);
    EXPECT_EQ(model->mesh->faces.size(), 80u);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, SelectionButtonsAndDoubleClicksFollowTheClusterRules) {
    // Each row starts from the opening selection (every cluster but the largest).
    const struct {
        const char* what;
        std::vector<QPushButton*> buttons;
        // These are face numbers, not cluster numbers: 5 lies in cluster 0, 72 and 80 in cluster
        // 1, 90 in cluster 2. A pick toggles the whole cluster of its face; -1 and 92 fall outside
        // faces 0 to 91 and must change nothing.
        std::vector<int> facePicks;
        // One flag for each cluster in face order. Opening gives {0, 1, 1}; deselecting the
        // largest looks only at selected clusters, so the first press drops the one of 12 faces,
        // {0, 0, 1}, the second the one of 8, and a third finds nothing to drop.
        std::vector<int> flags;
        // Two rules meet here. With every cluster selected, deletion is disabled. With none
        // selected it depends on the way there: the buttons disable it, while double-clicks leave
        // it enabled, and the test that deletes no cluster relies on that.
        bool deleteEnabled;
        const char* label;
    } cases[] = {
        {"deselect largest once", {ui->pbClusterLess}, {}, {0, 0, 1}, true, "Selected clusters: 1"},
        {"deselect largest to the last",
         {ui->pbClusterLess, ui->pbClusterLess},
         {},
         {0, 0, 0},
         false,
         "Selected clusters: 0"},
        {"deselect largest past the last",
         {ui->pbClusterLess, ui->pbClusterLess, ui->pbClusterLess},
         {},
         {0, 0, 0},
         false,
         "Selected clusters: 0"},
        {"deselect all", {ui->pbClustersNone}, {}, {0, 0, 0}, false, "Selected clusters: 0"},
        {"select smaller again",
         {ui->pbClustersNone, ui->pbClustersSmallers},
         {},
         {0, 1, 1},
         true,
         "Selected clusters: 2"},
        {"double-click the only unselected one", {}, {5}, {1, 1, 1}, false, "Selected clusters: 3"},
        {"double-click every selected one off", {}, {72, 90}, {0, 0, 0}, true, "Selected clusters: 0"},
        {"double-click a selected one off", {}, {80}, {0, 0, 1}, true, "Selected clusters: 1"},
        {"a pick off the model", {}, {-1, 92}, {0, 1, 1}, true, "Selected clusters: 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row needs its own model and a fresh opening, since the expected flags are counted
        // from the opening selection.
        Object3D* model = openOn(threeClusters());
        press(ui->pbEditorDeleteClusters);
        ASSERT_EQ(editor->tool(), kClustersTool);
        for (QPushButton* b : c.buttons)
            press(b);
        for (int f : c.facePicks)
            emit scene()->facePicked(f);
        EXPECT_EQ(editor->clusterFlags(), c.flags);
        EXPECT_EQ(ui->pbDeleteSelectedClusters->isEnabled(), c.deleteEnabled);
        EXPECT_EQ(ui->lbSelectedClusters->text(), c.label);
        // The face bits show exactly the selected clusters.
        const int sizes[] = {72, 12, 8};
        // The flags and the mesh's face bits are separate records of one selection and have to
        // agree. For {0, 1, 1} the sum is 12 + 8 = 20 selected faces.
        int expected = 0;
        for (int k = 0; k < 3; ++k)
            expected += c.flags[std::size_t(k)] ? sizes[k] : 0;
        EXPECT_EQ(selectedFaces(model), expected);
        press(ui->pbDeleteSelectedClustersCancel);
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

TEST_F(EditorToolsTest, EveryClusterSelectedIsRefusedEvenWhenDeletionIsAskedDirectly) {
    Object3D* model = openOn(threeClusters());
    press(ui->pbEditorDeleteClusters);
    // The tool opens with clusters 1 and 2 selected, so picking a face of cluster 0 completes the
    // selection.
    emit scene()->facePicked(0);
    EXPECT_EQ(message(), "You cannot delete\nall clusters!");
    // With everything selected the button is disabled, so the slot is called directly to show that
    // it refuses by itself and does not lean on the button's state.
    editor->onToolDeleteClusterApply();
    EXPECT_EQ(model->mesh->faces.size(), 92u) << "the model is never deleted whole";
    // The refusal leaves the tool open, and no undo record may have been made before the check.
    EXPECT_EQ(editor->tool(), kClustersTool);
    EXPECT_FALSE(undo->canUndo());
    press(ui->pbDeleteSelectedClustersCancel);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, DeletingNoClusterStillRecordsAStep) {
    Object3D* model = openOn(threeClusters());
    press(ui->pbEditorDeleteClusters);
    // Faces 72 and 84 are the first of clusters 1 and 2. Toggling both off empties the selection
    // by picks, which leaves the delete button enabled.
    emit scene()->facePicked(72);
    emit scene()->facePicked(84);
    press(ui->pbDeleteSelectedClusters);
    EXPECT_EQ(message(), "Deleted 0 faces");
    EXPECT_EQ(model->mesh->faces.size(), 92u);
    // The mesh still has its 92 faces, yet the step is recorded: the record depends on the
    // deletion being carried out, not on how much it removed.
    EXPECT_TRUE(undo->canUndo());
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, ASingleClusterOpensNothing) {
    openOn(gridPad(0, 0, 4, 4, 1.0f));
    press(ui->pbEditorDeleteClusters);
    EXPECT_EQ(message(), "The model is a single cluster");
    EXPECT_EQ(editor->tool(), kNoTool);
    EXPECT_EQ(ui->sWEditorToolsUI->currentIndex(), 0);
    // The refusal must not leave a cluster list behind, since a later check of the flags would
    // read it as an open selection.
    EXPECT_TRUE(editor->clusterFlags().empty());
    press(ui->pbCancelEditorChanges);
}

// --- face deletion brush ---

TEST_F(EditorToolsTest, TheBrushSelectsTheFacesOfThreeSelectedVerticesByMode) {
    // Pad A at y = 0 and pad B at y = 0.5 above it, not connected: a brush of 1.5 about a point just
    // above A's vertex (5, 5) takes A's 3 x 3 vertices around it and, near, B's too.
    const struct {
        const char* what;
        QRadioButton* mode;
        int facesA, facesB;
    } cases[] = {
        {"connected faces", ui->rbSelectionConnected, 8, 0},
        {"near faces", ui->rbSelectionNears, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pad has 200 faces, so A owns faces 0 to 199 and B, appended after it, 200 to 399.
        // The counting loop below splits the selection at that number.
        Mesh* mesh = gridPad(0, 0, 10, 10, 1.0f);
        meshkernel::appendMesh(mesh, gridPad(0, 0, 10, 10, 1.0f, 0.5f), true);
        Object3D* model = openOn(mesh);
        press(ui->pbEditorDeleteFaces);
        ASSERT_EQ(editor->tool(), kFacesTool);
        // The slider counts hundredths of a millimetre, so 150 is a radius of 1.5.
        ui->hsSelectionRadius->setValue(150);
        c.mode->setChecked(true);
        // From this point A's diagonal neighbours are about 1.42 away and B's, 0.4 higher, about
        // 1.47, so both lie within 1.5, while the next vertices out are 2 or more away. The seed
        // is A's (5, 5), the nearest vertex. 3 x 3 selected vertices enclose 2 x 2 cells, hence 8
        // faces a pad.
        stroke({point(5, 0.1f, 5)});
        int a = 0, b = 0;
        for (std::size_t f = 0; f < model->mesh->faces.size(); ++f)
            if (model->mesh->face_selection.test(f)) ++(f < 200 ? a : b);
        EXPECT_EQ(a, c.facesA) << "a face with a vertex outside the brush stays unselected";
        EXPECT_EQ(b, c.facesB);
        EXPECT_TRUE(ui->pbDeleteSelectedFaces->isEnabled());
        EXPECT_FALSE(editor->brush()->isVisible()) << "the stroke's end hides the brush";
        press(ui->pbDeleteSelectedFacesCancel);
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

TEST_F(EditorToolsTest, TheEraseKeyClearsAndTurnsTheBrushGreenInEitherMouseScheme) {
    // The erase key depends on the mouse scheme: Shift with two buttons, Control with three.
    const struct {
        bool threeButtons;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } cases[] = {{false, Qt::Key_Shift, Qt::ShiftModifier}, {true, Qt::Key_Control, Qt::ControlModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threeButtons ? "three buttons" : "two buttons");
        preferences->setThreeButtonsMouse(c.threeButtons);
        Object3D* model = openOn(gridPad(0, 0, 10, 10, 1.0f));
        press(ui->pbEditorDeleteFaces);
        ui->hsSelectionRadius->setValue(150);
        stroke({point(5, 0, 5)});
        ASSERT_EQ(selectedFaces(model), 8);
        // This stroke is left open while the colour is read, because its end hides the brush. It
        // selects the same 8 faces again and so does not disturb the check that follows.
        emit scene()->pointPicked(point(5, 0, 5));
        EXPECT_EQ(editor->brush()->getColor(), QColor(Qt::blue));
        emit scene()->pickContinuoslyEnd();

        // The key is held before the pick and released only after the stroke has ended, so the
        // whole stroke erases.
        holdKeys(window.get(), c.key, c.modifier, true);
        // From here (4, 4) and (4, 6) are about 1.56 away and keep their selection. Each of the 8
        // faces still loses at least one of its three vertices to the brush, so none stays
        // selected.
        emit scene()->pointPicked(point(5.2f, 0, 5));
        EXPECT_EQ(editor->brush()->getColor(), QColor(Qt::green));
        emit scene()->pickContinuoslyEnd();
        holdKeys(window.get(), c.key, Qt::NoModifier, false);
        EXPECT_EQ(selectedFaces(model), 0);
        EXPECT_FALSE(ui->pbDeleteSelectedFaces->isEnabled());
        press(ui->pbDeleteSelectedFacesCancel);
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

TEST_F(EditorToolsTest, PicksNearestToTheSameVertexFillOncePerStroke) {
    Object3D* model = openOn(gridPad(0, 0, 10, 10, 1.0f));
    press(ui->pbEditorDeleteFaces);
    ui->hsSelectionRadius->setValue(150);
    emit scene()->pointPicked(point(5, 0, 5));
    // The selection is cleared behind the brush's back, so that a second fill from the same seed
    // would show as selected faces. Without this the repeated fill would look the same as none.
    model->mesh->deselectAll();
    // The nearest vertex is still (5, 5), so the seed is unchanged although the pick has moved.
    emit scene()->pointPicked(point(5.1f, 0, 5.1f));
    EXPECT_EQ(selectedFaces(model), 0) << "the same seed fills nothing again";
    emit scene()->pickContinuoslyEnd();
    // The end of the previous stroke forgets the seed, so this pick fills from (5, 5) again. (4,
    // 4) is about 1.56 away and out of reach.
    stroke({point(5.1f, 0, 5.1f)});
    // (4, 4) lies just outside the brush about this pick: the two faces of its cell stay out.
    EXPECT_EQ(selectedFaces(model), 6) << "a new stroke fills from the seed again";
    press(ui->pbDeleteSelectedFacesCancel);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, RadiusPresetsSetTheSliderFromThePreferences) {
    // The preferences are percentages and one percent sets 20 slider steps: 10 gives 200 or 2.0mm,
    // 25 gives 500 or 5.0mm, and 50 gives 1000 or 10.0mm.
    preferences->setSelectionDefault(10);
    preferences->setSelectionPref1(25);
    preferences->setSelectionPref2(50);
    openOn(gridPad(0, 0, 4, 4, 1.0f));
    const struct {
        QPushButton* open;
        QPushButton* preset;
        QSlider* slider;
        QLabel* label;
        QPushButton* end;
        int value;
        const char* text;
    } cases[] = {
        {ui->pbEditorDeleteFaces, ui->pbPrefRadius2_Edit_DelFaces, ui->hsSelectionRadius,
         ui->lbSelectionRadius, ui->pbDeleteSelectedFacesCancel, 1000, "10.0mm"},
        {ui->pbEditorDeleteFaces, ui->pbPrefRadius1_Edit_DelFaces, ui->hsSelectionRadius,
         ui->lbSelectionRadius, ui->pbDeleteSelectedFacesCancel, 500, "5.0mm"},
        {ui->pbEditorLocalSmooth, ui->pbDefaultRadius_Edit_LocalSmooth, ui->hsEditorLSmoothRadius,
         ui->lbEditorLSmoothRadius, ui->pbEditorLSmoothCancel, 200, "2.0mm"},
        {ui->pbEditorLocalSmooth, ui->pbPrefRadius2_Edit_LocalSmooth, ui->hsEditorLSmoothRadius,
         ui->lbEditorLSmoothRadius, ui->pbEditorLSmoothCancel, 1000, "10.0mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset->objectName().toStdString());
        press(c.open);
        press(c.preset);
        EXPECT_EQ(c.slider->value(), c.value);
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_FLOAT_EQ(editor->radius(), float(c.value) / 100.0f);
        // Setting the radius must not show the brush by itself: without a pick it has no place on
        // the model.
        EXPECT_FALSE(editor->brush()->isVisible());
        press(c.end);
    }
    press(ui->pbCancelEditorChanges);
}

// The form leaves the two preferred presets of the smoothing and face deletion pages blank; the open tool
// labels them with the preferences they set, as they stand when it opens.
TEST_F(EditorToolsTest, TheRadiusPresetsReadTheirPreferences) {
    openOn(gridPad(0, 0, 4, 4, 1.0f));
    // The buttons are held as pointers to members of the form class and resolved through ui when
    // used.
    const struct {
        const char* tool;
        QPushButton* Ui_MainWindow::*open;
        QPushButton* Ui_MainWindow::*close;
        QPushButton* Ui_MainWindow::*preset1;
        QPushButton* Ui_MainWindow::*preset2;
    } tools[] = {
        {"local smooth", &Ui_MainWindow::pbEditorLocalSmooth, &Ui_MainWindow::pbEditorLSmoothCancel,
         &Ui_MainWindow::pbPrefRadius1_Edit_LocalSmooth, &Ui_MainWindow::pbPrefRadius2_Edit_LocalSmooth},
        {"delete faces", &Ui_MainWindow::pbEditorDeleteFaces, &Ui_MainWindow::pbDeleteSelectedFacesCancel,
         &Ui_MainWindow::pbPrefRadius1_Edit_DelFaces, &Ui_MainWindow::pbPrefRadius2_Edit_DelFaces}};
    // A second pair of values is needed to show that the labels are read again at each opening;
    // with a single pair, texts kept from an earlier opening would pass too.
    const struct { int pref1, pref2; } cases[] = {{25, 50}, {30, 70}};
    for (const auto& t : tools) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << t.tool << " " << c.pref1);
            preferences->setSelectionPref1(c.pref1);
            preferences->setSelectionPref2(c.pref2);
            press(ui->*t.open);
            EXPECT_EQ((ui->*t.preset1)->text(), QString("%1%").arg(c.pref1));
            EXPECT_EQ((ui->*t.preset2)->text(), QString("%1%").arg(c.pref2));
            // The tool has to be closed before the next pair is set, because the labels are taken
            // from the preferences on opening.
            press(ui->*t.close);
        }
    }
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, DeletedFacesAreCountedAndUndoBringsThemBack) {
    Object3D* model = openOn(gridPad(0, 0, 10, 10, 1.0f));
    press(ui->pbEditorDeleteFaces);
    ui->hsSelectionRadius->setValue(150);
    stroke({point(5, 0, 5)});
    // Inverting flips both bit lists and leaves the button as the stroke left it.
    press(ui->pbSelectionInvert);
    // The pad has 200 faces, so inverting a selection of 8 leaves 192. The second inversion has to
    // give back exactly the stroke's 8, or the deletion below would take the wrong faces.
    EXPECT_EQ(selectedFaces(model), 192);
    press(ui->pbSelectionInvert);
    EXPECT_EQ(selectedFaces(model), 8);
    press(ui->pbDeleteSelectedFaces);
    EXPECT_EQ(message(), "Deleted 8 faces");
    EXPECT_EQ(model->mesh->faces.size(), 192u);
    // Of the pad's 121 vertices only (5, 5) has all its faces among the 8 deleted. The eight
    // around it still belong to faces outside and stay.
    EXPECT_EQ(model->mesh->vertices.size(), 120u) << "the centre vertex no face uses goes";
    EXPECT_EQ(editor->tool(), kNoTool);
    press(ui->pbUndoEditorChange);
    EXPECT_EQ(model->mesh->faces.size(), 200u);
    press(ui->pbCancelEditorChanges);
}

// --- holes ---

TEST_F(EditorToolsTest, HoleNavigationStepsAroundTheHoles) {
    // Stepping wraps at both ends. With three holes, Previous from the start goes to 2; four times
    // Next gives 0, 1, 2, 0; Next, Previous, Previous gives 0, 2, 1. With a single hole both
    // directions end at 0.
    const struct {
        int wallHoles;
        std::vector<QPushButton*> presses;
        int fitted;
    } cases[] = {
        {0, {ui->pbNextHole}, 0},
        {0, {ui->pbPrevHole}, 0},
        {2, {ui->pbPrevHole}, 2},
        {2, {ui->pbNextHole}, 0},
        {2, {ui->pbNextHole, ui->pbNextHole, ui->pbNextHole, ui->pbNextHole}, 0},
        {2, {ui->pbNextHole, ui->pbPrevHole, ui->pbPrevHole}, 1},
    };
    for (const auto& c : cases) {
        openOn(holedTube(c.wallHoles));
        press(ui->pbEditorFillHoles);
        ASSERT_TRUE(waitForHoles());
        ASSERT_EQ(editor->holeCount(), 1 + c.wallHoles);
        EXPECT_EQ(ui->lbHoles->text(), QString("Holes: %1").arg(1 + c.wallHoles));
        // -1 means that no hole has been visited yet. It is a state of its own: from here Next
        // goes to the first hole and Previous to the last.
        EXPECT_EQ(editor->fittedHole(), -1);
        for (QPushButton* b : c.presses)
            press(b);
        EXPECT_EQ(editor->fittedHole(), c.fitted);
        press(ui->pbHolesFillCancel);
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

TEST_F(EditorToolsTest, APickTogglesTheNearestHoleWithinTwoMillimetres) {
    Object3D* model = openOn(holedTube());
    press(ui->pbEditorFillHoles);
    ASSERT_TRUE(waitForHoles());
    // The order of the curves is the order of the hole flags: the loop below expects picking curve
    // i to set flag i.
    const QList<Curve3D*> curves = holeCurves();
    ASSERT_EQ(curves.size(), 3);
    EXPECT_FALSE(model->showBorders) << "the curves stand in for the border";
    // Every rim lies within 2 mm of another: only the nearest may toggle, whatever its place.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The pick lies slightly off the rim, as a pick on a surface does, and well within the 2
        // mm limit.
        emit scene()->pointPicked(curves[i]->getPoint(0) + point(0, 0, 0.01f));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(editor->holeFlags().test(std::size_t(k)), k == i);
        EXPECT_EQ(curves[i]->getColor(), QColor(Qt::red));
        // Colour and width change together: red and 3 wide when selected, green and 1 wide when
        // not.
        EXPECT_EQ(curves[i]->getLineWidth(), 3);
        EXPECT_TRUE(ui->pbHolesFill->isEnabled());
        EXPECT_EQ(ui->lbHolesSelected->text(), "Selected holes: 1");
        // The second pick on the same rim toggles it off again, so the next round starts with
        // nothing selected and its flags show its own pick alone.
        emit scene()->pointPicked(curves[i]->getPoint(0));
        EXPECT_EQ(curves[i]->getColor(), QColor(Qt::green));
        EXPECT_EQ(curves[i]->getLineWidth(), 1);
        EXPECT_FALSE(ui->pbHolesFill->isEnabled());
    }
    emit scene()->pointPicked(point(0, 0, 50));
    EXPECT_EQ(editor->holeFlags().count(), 0u) << "far from every rim nothing changes";
    press(ui->pbHolesFillCancel);
    // The model's border was hidden for the curves, so ending the tool has to switch it back on.
    EXPECT_TRUE(model->showBorders);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, DeselectingTheLargestHoleKeepsTheOthers) {
    openOn(holedTube());
    press(ui->pbEditorFillHoles);
    ASSERT_TRUE(waitForHoles());
    press(ui->pbHolesSelectAll);
    EXPECT_EQ(ui->lbHolesSelected->text(), "Selected holes: 3");
    // Of the three selected holes the base has the longest rim, 40 points against 4, so it is the
    // one dropped.
    press(ui->pbHolesSelectLess);
    EXPECT_EQ(ui->lbHolesSelected->text(), "Selected holes: 2");
    EXPECT_TRUE(ui->pbHolesFill->isEnabled());
    // The comparison of two conditions says that a rim is green exactly when it is the base: the
    // base is unselected and both wall holes are still red.
    for (Curve3D* c : holeCurves())
        EXPECT_EQ(c->getColor() == QColor(Qt::green), c->getPointCount() == 40) << c->getPointCount();
    press(ui->pbHolesSelectNone);
    EXPECT_FALSE(ui->pbHolesFill->isEnabled());
    // With nothing selected there is no largest hole to drop, and the count must stay at 0.
    press(ui->pbHolesSelectLess);
    EXPECT_EQ(ui->lbHolesSelected->text(), "Selected holes: 0");
    press(ui->pbHolesFillCancel);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, FillingTheWallHolesCanBeUndoneAndLeavesOnlyTheBase) {
    Object3D* model = openOn(holedTube());
    press(ui->pbEditorFillHoles);
    ASSERT_TRUE(waitForHoles());
    // Only the rims of 4 points are picked, which leaves out the base.
    for (Curve3D* c : holeCurves())
        if (c->getPointCount() == 4) emit scene()->pointPicked(c->getPoint(0));
    EXPECT_EQ(editor->holeFlags().count(), 2u);
    ui->pbHolesFill->click();
    // The filling is still going on when the click returns: the scene counts as busy from here
    // until waitForTool has seen the tool close.
    EXPECT_TRUE(window->isSceneReadBusy());
    ASSERT_TRUE(waitForTool());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_EQ(ui->sWEditorToolsUI->currentIndex(), 0);
    EXPECT_TRUE(holeCurves().isEmpty());
    // Both wall holes are gone from the border, 48 - 2 x 4 = 40, and the base is untouched.
    EXPECT_EQ(meshchecks::borderEdges(*model->mesh), 40);

    press(ui->pbEditorFillHoles);
    ASSERT_TRUE(waitForHoles());
    EXPECT_EQ(editor->holeCount(), 1) << "only the base is left";
    // The hole tool has to be ended first, since the editor's undo frame is hidden while a tool is
    // open.
    press(ui->pbHolesFillCancel);
    press(ui->pbUndoEditorChange);
    EXPECT_EQ(meshchecks::borderEdges(*model->mesh), 48);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, PicksDuringAFillingDoNotChangeWhatIsFilled) {
    Object3D* model = openOn(holedTube());
    press(ui->pbEditorFillHoles);
    ASSERT_TRUE(waitForHoles());
    std::vector<Curve3D*> walls;
    for (Curve3D* c : holeCurves())
        if (c->getPointCount() == 4) walls.push_back(c);
    ASSERT_EQ(walls.size(), 2u);
    // The point is copied now because the curves are removed from the scene when the filling ends,
    // and the pointers in walls must not be used after that.
    const point kept = walls[1]->getPoint(0);
    emit scene()->pointPicked(walls[0]->getPoint(0));
    {
        // Holding the pool keeps the filling from finishing before the picks and the cancel below
        // are made. Without it they could arrive too late and the test would pass without testing
        // anything.
        PoolHold hold;
        ui->pbHolesFill->click();
        ASSERT_EQ(editor->tool(), kHolesTool);
        // Taken at face value these picks would add the second wall hole and drop the first. The
        // set to fill is fixed when the filling starts, so neither may count.
        emit scene()->pointPicked(walls[1]->getPoint(0));
        emit scene()->pointPicked(walls[0]->getPoint(0));
        ui->pbHolesFillCancel->click();
        EXPECT_EQ(editor->tool(), kHolesTool) << "the tool stays until the filling is done";
        hold.release();
        ASSERT_TRUE(waitForTool());
    }
    // The holes are counted afresh on the resulting mesh, independently of the editor: one of
    // three was filled, which leaves two.
    meshkernel::HoleFiller left(model->mesh);
    ASSERT_EQ(left.holeCount(), 2) << "the base and the hole picked during the filling";
    // The count alone does not tell which wall hole was filled. Finding the remembered point on a
    // remaining rim shows that the second one is still open; the limit is a squared distance, so
    // it allows 0.00001.
    bool keptOpen = false;
    for (int i = 0; i < left.holeCount(); ++i) {
        std::vector<point> rim;
        left.holePoints(i, rim);
        for (const point& p : rim)
            keptOpen = keptOpen || meshkernel::dist2(p, kept) < 1e-10f;
    }
    EXPECT_TRUE(keptOpen);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, AClosedModelOpensNoHoleTool) {
    openOn(octahedron(point(0, 0, 0), 1.0f));
    press(ui->pbEditorFillHoles);
    // The search for holes runs first, and the tool closes itself when it finds none, so the
    // message is read only after the wait.
    ASSERT_TRUE(waitForTool());
    EXPECT_EQ(message(), "The model is closed");
    EXPECT_EQ(ui->sWEditorToolsUI->currentIndex(), 0);
    EXPECT_TRUE(holeCurves().isEmpty());
    press(ui->pbCancelEditorChanges);
}

// --- smoothing brush ---

// A brush of 1 about a raised vertex takes that vertex alone; its six neighbours lie flat and their mean
// is below it, so each of the five passes keeps (1 - s) of its height.
TEST_F(EditorToolsTest, EachPassMovesTheStrengthsShareOfTheWay) {
    // The slider counts thousandths of the way to the neighbours' mean: 10 moves a vertex 0.01 of
    // it in each pass, 80 moves it 0.08.
    const struct {
        int slider;
        float perPass;
    } cases[] = {{10, 0.01f}, {45, 0.045f}, {80, 0.08f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        Object3D* model = openOn(raisedPad({{5, 5, 0.2f}}));
        press(ui->pbEditorLocalSmooth);
        ASSERT_EQ(editor->tool(), kSmoothTool);
        // 100 is a radius of 1. The flat neighbours one cell away are about 1.02 from the raised
        // vertex because of its height of 0.2, so they fall just outside the brush.
        ui->hsEditorLSmoothRadius->setValue(100);
        // 45 is where the slider is expected to stand on its own. That row leaves it alone and so
        // checks the default strength too.
        if (c.slider != 45) ui->hsEditorLSmoothStrength->setValue(c.slider);
        EXPECT_FLOAT_EQ(editor->strength(), c.perPass);
        stroke({point(5, 0.2f, 5)});
        const point v = model->mesh->vertices[std::size_t(padVertex(5, 5))];
        // For a strength of 0.045 the five passes leave 0.955 to the fifth power, about 0.794, of
        // the height: 0.2 becomes about 0.159.
        EXPECT_NEAR(v[1], 0.2f * std::pow(1.0f - c.perPass, float(CmdEditor::kSmoothPasses)), 1e-6f);
        // The six neighbours lie symmetrically about x = 5, so their mean pulls the vertex
        // straight down and not sideways.
        EXPECT_NEAR(v[0], 5.0f, 1e-6f);
        EXPECT_EQ(editor->strokeStack()->undoCount(), 1);
        press(ui->pbEditorLSmoothCancel);
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

// Two raised neighbours of equal height in a symmetric neighbourhood: when every mean of a pass reads
// the positions from the pass's start they stay level; reading one already moved would tilt them.
TEST_F(EditorToolsTest, APassReadsThePositionsFromItsStart) {
    Object3D* model = openOn(raisedPad({{5, 5, 0.2f}, {6, 5, 0.2f}}));
    press(ui->pbEditorLocalSmooth);
    ui->hsEditorLSmoothRadius->setValue(100);
    // The pick is midway between the two, 0.5 from each; their flat neighbours are at least 1.13
    // away, so exactly these two vertices move.
    stroke({point(5.5f, 0.2f, 5)});
    const float a = model->mesh->vertices[std::size_t(padVertex(5, 5))][1];
    const float b = model->mesh->vertices[std::size_t(padVertex(6, 5))][1];
    // Exact equality is intended, since a tolerance could hide the small tilt that a mean of
    // already moved positions brings.
    EXPECT_EQ(a, b);
    const float s = 0.045f;
    // One of the six neighbours is as high as the vertex itself, so the mean is a sixth of the
    // height and a pass leaves 1 - s + s/6 of it. For 0.045 that is 0.9625; after five passes 0.2
    // becomes about 0.165.
    EXPECT_NEAR(a, 0.2f * std::pow(1.0f - s + s / 6.0f, float(CmdEditor::kSmoothPasses)), 1e-6f);
    press(ui->pbEditorLSmoothCancel);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, TheRegionFollowsTheSurfaceAndALoneVertexStays) {
    // Pad A with a raised vertex, pad B 0.3 above A (within the brush but not joined to it) and a vertex
    // of no face beside them.
    Mesh* mesh = raisedPad({{5, 5, 0.2f}});
    meshkernel::appendMesh(mesh, gridPad(0, 0, 10, 10, 1.0f, 0.3f), true);
    // The vertex is far from both pads, so a pick on it cannot reach anything else.
    mesh->vertices.emplace_back(30.0f, 0.0f, 30.0f);
    const int lone = int(mesh->vertices.size()) - 1;
    Object3D* model = openOn(mesh);
    const std::vector<point> before = model->mesh->vertices;
    press(ui->pbEditorLocalSmooth);
    ui->hsEditorLSmoothRadius->setValue(100);
    stroke({point(5, 0.2f, 5)});
    int moved = 0;
    // The whole mesh is compared, not just the brushed spot, so a vertex moved anywhere else would
    // raise the count.
    for (std::size_t v = 0; v < before.size(); ++v)
        moved += model->mesh->vertices[v] != before[v];
    EXPECT_EQ(moved, 1) << "only A's raised vertex moves; B's vertex 0.1 from it stays";

    // The seed is the lone vertex itself. It has no neighbours to take a mean of, so the brush has
    // to leave it exactly where it is.
    stroke({point(30, 0, 30)});
    EXPECT_EQ(model->mesh->vertices[std::size_t(lone)], before[std::size_t(lone)]);
    EXPECT_EQ(editor->strokeStack()->undoCount(), 1) << "a stroke that moved nothing records nothing";
    press(ui->pbEditorLSmoothCancel);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, StrokeUndoRestoresItsVerticesAndTheNextStrokeStartsThere) {
    // The two bumps are several cells apart, so the strokes share no vertex and undoing the second
    // must not touch the first.
    Object3D* model = openOn(raisedPad({{5, 5, 0.2f}, {2, 2, 0.2f}}));
    press(ui->pbEditorLocalSmooth);
    ui->hsEditorLSmoothRadius->setValue(100);
    EXPECT_FALSE(ui->pbEditorLSmoothUndo->isEnabled());
    stroke({point(5, 0.2f, 5)});
    const std::vector<point> afterFirst = model->mesh->vertices;
    // The normals are kept as well: an undo that restored only positions would leave the shading
    // of the flattened shape.
    const std::vector<point> normalsFirst = model->mesh->normals;
    EXPECT_TRUE(ui->pbEditorLSmoothUndo->isEnabled());
    stroke({point(2, 0.2f, 2)});
    const std::vector<point> afterSecond = model->mesh->vertices;

    press(ui->pbEditorLSmoothUndo);
    EXPECT_TRUE(ui->pbEditorLSmoothRedo->isEnabled());
    // The limit is a squared distance, so positions may differ by at most 0.000001.
    for (std::size_t v = 0; v < afterFirst.size(); ++v)
        EXPECT_LT(meshkernel::dist2(model->mesh->vertices[v], afterFirst[v]), 1e-12f) << v;
    // The stroke's own vertex gets its normal back (the replay renews the others' from the geometry).
    const std::size_t moved = std::size_t(padVertex(2, 2));
    EXPECT_LT(meshkernel::dist2(model->mesh->normals[moved], normalsFirst[moved]), 1e-10f);
    // The same stroke from the restored state has to give the same result as before. It would not
    // if the tool still worked from the positions that were undone.
    stroke({point(2, 0.2f, 2)});
    for (std::size_t v = 0; v < afterSecond.size(); ++v)
        EXPECT_LT(meshkernel::dist2(model->mesh->vertices[v], afterSecond[v]), 1e-12f) << v;
    EXPECT_FALSE(ui->pbEditorLSmoothRedo->isEnabled()) << "a new stroke drops the redo";
    press(ui->pbEditorLSmoothCancel);
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorToolsTest, TheUndoKeyUndoesTheLastStrokeNotTheScenesRecord) {
    // The model is added by hand because the earlier scene record has to be on the stack before
    // the editor starts. It is the record that a wrongly routed undo key would take back.
    Object3D* model = addModel("upperArch", raisedPad({{5, 5, 0.2f}, {2, 2, 0.2f}}));
    ASSERT_TRUE(undo->addMeshChange(model, "earlier", 0));
    settle();
    window->startModelEditor(model, 0, 1);
    const std::vector<point> original = model->mesh->vertices;
    press(ui->pbEditorLocalSmooth);
    ui->hsEditorLSmoothRadius->setValue(100);
    stroke({point(5, 0.2f, 5)});
    stroke({point(2, 0.2f, 2)});
    pressUndoKey();
    settle();
    // The key takes back one stroke of two: the bump at (2, 2) is exactly as it was and the one at
    // (5, 5) stays smoothed.
    EXPECT_EQ(editor->strokeStack()->undoCount(), 1);
    EXPECT_EQ(model->mesh->vertices[std::size_t(padVertex(2, 2))], original[std::size_t(padVertex(2, 2))]);
    EXPECT_NE(model->mesh->vertices[std::size_t(padVertex(5, 5))], original[std::size_t(padVertex(5, 5))]);
    EXPECT_TRUE(undo->canUndo()) << "the tool's scene record stays";

    // Confirm keeps the strokes as one scene record, which the editor's Undo and its key take back.
    press(ui->pbEditorLSmooth);
    EXPECT_EQ(editor->tool(), kNoTool);
    EXPECT_NE(model->mesh->vertices, original);
    pressUndoKey();
    settle();
    // Only the first stroke was left when the tool was confirmed, and one undo brings back the
    // mesh from before the tool opened.
    EXPECT_EQ(model->mesh->vertices, original);
    EXPECT_TRUE(undo->canUndo()) << "one key press, one record: the earlier work stays";
    press(ui->pbCancelEditorChanges);
}

// The editor holds the window; its way out ends the open tool as its end button does (the smoothing
// keeping its strokes) and leaves the editor keeping its work, which Undo still reaches.
TEST_F(EditorToolsTest, EscapeOrCancelLeavesTheEditorKeepingItsWork) {
    // One model serves all the cases. Those with strokes end by undoing them, so each case starts
    // from the same two bumps.
    Object3D* model = addModel("upperArch", raisedPad({{5, 5, 0.2f}, {2, 2, 0.2f}}));
    settle();
    // The window has to be active for the Escape key to reach it.
    ASSERT_TRUE(activateWindow(window.get()));
    QMenuBar* menus = window->findChild<QMenuBar*>();
    const struct {
        QPushButton* Ui_MainWindow::*tool;  // null: no tool open
        bool strokes;
    } cases[] = {{&Ui_MainWindow::pbEditorLocalSmooth, true},
                 {&Ui_MainWindow::pbEditorDeleteFaces, false},
                 {nullptr, false}};
    for (const auto& c : cases)
        for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
            SCOPED_TRACE(std::string(c.tool ? (ui->*c.tool)->objectName().toStdString() : "no tool") +
                         " by " + pickExitName(way));
            // Taken before the editor starts, so that the undo at the end is measured against the
            // mesh from before the whole session.
            const std::vector<point> before = model->mesh->vertices;
            window->startModelEditor(model, 0, 1);
            ASSERT_TRUE(editor->isEditing());
            if (c.tool) press(ui->*c.tool);
            if (c.strokes) {
                ui->hsEditorLSmoothRadius->setValue(100);
                stroke({point(5, 0.2f, 5)});
            }
            const std::vector<point> edited = model->mesh->vertices;
            // This guards the test itself: the stroke must really have changed the mesh, or the
            // later check that the work is kept would prove nothing.
            ASSERT_EQ(edited != before, c.strokes);
            // While the editor is open both the wizard frame and the menus must be disabled;
            // either one enabled fails the check.
            EXPECT_FALSE(ui->wizardframe->isEnabled() || menus->isEnabled());
            ASSERT_TRUE(pickCancelShown(window.get())) << "a visible way out of the editor";
            takePickExit(window.get(), way, ui->pbUndoEditorChange);
            EXPECT_FALSE(editor->isEditing());
            EXPECT_EQ(editor->tool(), kNoTool);
            EXPECT_EQ(model->mesh->vertices, edited) << "the work is kept";
            EXPECT_TRUE(ui->wizardframe->isEnabled() && menus->isEnabled());
            EXPECT_FALSE(pickCancelShown(window.get()));
            if (c.strokes) {
                ASSERT_TRUE(undo->canUndo());
                // The editor is closed by now, so this is the scene's own stack: the strokes have
                // to be there as one record, since a single undo must remove them.
                undo->undo();
                EXPECT_EQ(model->mesh->vertices, before) << "Undo reaches the kept strokes";
            }
        }
}

TEST_F(EditorToolsTest, CancelGivesBackTheMeshFromBeforeTheToolForGood) {
    Object3D* model = openOn(raisedPad({{5, 5, 0.2f}, {2, 2, 0.2f}}));
    // The cancel has to return to exactly this state through both strokes, whatever the tool's own
    // stack holds.
    const std::vector<point> original = model->mesh->vertices;
    press(ui->pbEditorLocalSmooth);
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges") << "the tool's record is on the stack";
    ui->hsEditorLSmoothRadius->setValue(100);
    stroke({point(5, 0.2f, 5)});
    stroke({point(2, 0.2f, 2)});
    press(ui->pbEditorLSmoothCancel);
    EXPECT_EQ(editor->tool(), kNoTool);
    // The stroke stack exists only while the smoothing tool is open, so it must not be used after
    // the tool has ended.
    EXPECT_EQ(editor->strokeStack(), nullptr);
    EXPECT_EQ(model->mesh->vertices, original);
    // The record made on opening is removed and not merely undone: a redo left over would bring
    // the cancelled strokes back.
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    EXPECT_FALSE(ui->pbRedoEditorChange->isEnabled());
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Accept\nwithout changes");
    press(ui->pbApplyEditorChanges);
    EXPECT_TRUE(editor->isEditing()) << "nothing to apply";
    press(ui->pbCancelEditorChanges);
    EXPECT_EQ(changed->count(), 0);
}

TEST_F(EditorToolsTest, ApplyWithoutAStrokeLeavesNoRecord) {
    // Opening the tool already puts a record on the stack. Without a stroke the apply has to
    // withdraw it, or Undo would offer an empty step; with one it stays.
    const struct {
        bool stroke;
        bool recordKept;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stroke);
        openOn(raisedPad({{5, 5, 0.2f}}));
        press(ui->pbEditorLocalSmooth);
        ui->hsEditorLSmoothRadius->setValue(100);
        if (c.stroke) stroke({point(5, 0.2f, 5)});
        // The slot is called directly, so the row without a stroke reaches it whatever state the
        // confirm button is in.
        editor->onLocalSmoothApply();
        EXPECT_EQ(editor->tool(), kNoTool);
        EXPECT_EQ(undo->canUndo(), c.recordKept);
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

}  // namespace
