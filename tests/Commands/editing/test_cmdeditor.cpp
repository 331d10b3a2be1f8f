// The model editor on the real main window: opening and leaving it on each kind of model (what is shown,
// locked and restored), the exit texts, Apply and Discard with their undo records, Undo while a tool runs,
// Undo into earlier work (on the model or on another one), the healing's message after Undo, a project
// whose order has been placed, automatic healing leaving the editor, and the start page's edit button
// reaching it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/editing/cmdeditor.h"
#include "Commands/wizard.h"
#include "MeshKernel/components.h"
#include "builders/workers/buildstop.h"
#include "editor_fixture.h"
#include "forms/mainwindowform.h"
#include "healing_fixtures.h"
#include "mesh_checks.h"
#include "scene_test_support.h"
#include "signal_record.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The scene's notice while it is shown.
QString shownMessage(CustomOpenGLScene* scene) {
    for (QGraphicsItem* item : scene->items())
        if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
    return {};
}

// A wall with a base and small holes and a fragment: healing has something to do on it.
Mesh* scanLike() {
    auto* m = new Mesh(healing::tube({40, 6, true, false, 2}));
    healing::addFragment(*m, point(0, 0, 20), 0.5f);
    return m;
}

TEST_F(EditorTest, OpeningAndLeavingRestoreTheWindowForEachKind) {
    const struct {
        int kind;
        const char* model;
        int returnPage;
        bool automaticOffered;
    } cases[] = {{0, "upperArch", 1, true},
                 {1, "lowerArch", 1, true},
                 {2, "face", 1, true},
                 {5, "upperArch_T_add", 12, false},
                 {6, "lowerArch_T_add", 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Object3D* model = addModel(c.model, scanLike());
        Object3D* other = scene()->addObject3D(octahedron({5, 0, 0}, 1), "other", false, false);
        Object3D* hidden = scene()->addObject3D(octahedron({-5, 0, 0}, 1), "hiddenOne", false, true);
        hidden->setVisible(false);
        Curve3D* curve = scene()->addCurve3D({point(0, 0, 0), point(1, 1, 1)}, Qt::red, "aCurve", 1);
        Marker3D* shown = scene()->addMarker3D(point(0, 0, 0), 1, Qt::blue, "shownMarker", "", "", 1);
        Marker3D* kept = scene()->addMarker3D(point(1, 0, 0), 1, Qt::blue, "PSM", "", "", 1);
        kept->setVisible(false);
        TreeViewFrame* panel = scene()->getTreeViewFrame();
        const bool panelHidden = panel->isHidden();
        const int before = shortcuts();
        ui->stackedWidgetCommandUI->setCurrentIndex(3);

        window->startModelEditor(model, c.kind, c.returnPage);
        EXPECT_TRUE(editor->isEditing());
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kEditorPage);
        EXPECT_EQ(ui->sWEditorToolsUI->currentIndex(), 0);
        EXPECT_TRUE(model->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_FALSE(curve->isVisible());
        EXPECT_FALSE(shown->isVisible());
        EXPECT_TRUE(model->showBorders);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_TRUE(ui->frameNavigation->isHidden());
        EXPECT_FALSE(ui->wizardframe->isEnabled());
        EXPECT_TRUE(window->isCommandRunning()) << "the menu bar is locked";
        EXPECT_EQ(!ui->pbEditorToolAutomaticCleaning->isHidden(), c.automaticOffered);
        EXPECT_FALSE(ui->pbApplyEditorChanges->isEnabled());
        EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Accept\nwithout changes");
        EXPECT_EQ(ui->lbSelectionRadius->text(), "2.0mm");
        EXPECT_EQ(shortcuts(), before + 2);

        press(ui->pbCancelEditorChanges);
        EXPECT_FALSE(editor->isEditing());
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), c.returnPage);
        EXPECT_TRUE(model->isVisible());
        EXPECT_TRUE(other->isVisible());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_TRUE(curve->isVisible());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(kept->isVisible()) << "a hidden marker stays hidden";
        EXPECT_FALSE(model->showBorders);
        EXPECT_EQ(panel->isHidden(), panelHidden);
        EXPECT_FALSE(ui->frameNavigation->isHidden());
        EXPECT_TRUE(ui->wizardframe->isEnabled());
        EXPECT_FALSE(window->isCommandRunning());
        EXPECT_EQ(shortcuts(), before);
        EXPECT_EQ(changed->count(), 0);
        EXPECT_FALSE(window->isModified());

        // The leave is complete: the page's buttons no longer reach the editor.
        press(ui->pbEditorToolClean);
        EXPECT_EQ(editor->tool(), kNoTool);
        EXPECT_FALSE(undo->canUndo());
        window->resetDocument();
        settle();
    }
}

TEST_F(EditorTest, HealingRecordsAStepThatApplyKeeps) {
    Object3D* model = addModel("upperArch", scanLike());
    window->startModelEditor(model, 0, 1);
    const std::size_t faces = model->mesh->faces.size();
    // The completion comes through the event loop: until it runs, the tool runs behind the busy page.
    ui->pbEditorToolClean->click();
    EXPECT_EQ(editor->tool(), 0);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0) << "the busy page";
    EXPECT_TRUE(window->isSceneReadBusy()) << "no document may replace the mesh under the run";
    ASSERT_TRUE(waitForTool());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kEditorPage);
    EXPECT_FALSE(ui->wizardframe->isEnabled()) << "the busy page must not unlock the editor's navigation";
    EXPECT_TRUE(window->isCommandRunning());
    EXPECT_TRUE(ui->pbApplyEditorChanges->isEnabled());
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges");
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(model->mesh->faces.size(), faces) << "plain healing keeps the fragment and the holes";

    press(ui->pbApplyEditorChanges);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(undo->canUndo()) << "the record stays";
}

TEST_F(EditorTest, DiscardPutsTheMeshBackAndLeavesNoRecord) {
    Object3D* model = addModel("upperArch", scanLike());
    const std::vector<point> vertices = model->mesh->vertices;
    const std::vector<Mesh::Face> faces = model->mesh->faces;
    window->startModelEditor(model, 1, 1);
    press(ui->pbEditorSmoothBoundaries);
    ASSERT_TRUE(waitForTool());
    ASSERT_NE(model->mesh->faces, faces) << "smooth boundaries drops the fragment";
    // Undo and Redo in between: the editor's record is counted through both.
    press(ui->pbUndoEditorChange);
    EXPECT_EQ(model->mesh->faces, faces);
    press(ui->pbRedoEditorChange);
    ASSERT_NE(model->mesh->faces, faces);

    press(ui->pbCancelEditorChanges);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(model->mesh->vertices, vertices);
    EXPECT_EQ(model->mesh->faces, faces);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(changed->count(), 0);
}

TEST_F(EditorTest, DiscardKeepsTheRecordsOfEarlierWork) {
    Object3D* model = addModel("upperArch", scanLike());
    ASSERT_TRUE(undo->addMeshChange(model, "earlier", 0));
    window->startModelEditor(model, 0, 1);
    EXPECT_TRUE(ui->pbUndoEditorChange->isEnabled()) << "earlier work can be undone";
    EXPECT_FALSE(ui->pbApplyEditorChanges->isEnabled());
    press(ui->pbEditorToolClean);
    ASSERT_TRUE(waitForTool());
    press(ui->pbCancelEditorChanges);
    EXPECT_TRUE(undo->canUndo()) << "the earlier record stays";
    undo->undo();
    EXPECT_FALSE(undo->canUndo()) << "and it is the only one";
}

TEST_F(EditorTest, UndoIntoEarlierWorkStopsBeforeTheModelGoes) {
    Object3D* model = addModel("upperArch", scanLike());
    ASSERT_TRUE(undo->addObjectAdded(model, "Load Models", 0));
    window->startModelEditor(model, 0, 1);
    press(ui->pbUndoEditorChange);
    EXPECT_EQ(scene()->getObject3D("upperArch"), model) << "the edited model stays in the scene";
    EXPECT_TRUE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    press(ui->pbCancelEditorChanges);
    EXPECT_FALSE(editor->isEditing());
}

// Undo in the editor on the lower arch steps past its own record into the upper arch's earlier work: the
// upper arch, hidden, changes, so the exit must not read "without changes"; Apply keeps both models as
// shown with their redo, Discard brings the upper arch's work back.
TEST_F(EditorTest, UndoIntoAnotherModelsWorkCountsForTheExit) {
    const struct {
        const char* exit;
        bool upperHealed;  // the upper arch's work is there after leaving
        bool redoKept;
    } cases[] = {{"apply", false, true}, {"discard", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        Object3D* upper = addModel("upperArch", scanLike());
        Object3D* lower = addModel("lowerArch", scanLike());
        const std::vector<Mesh::Face> upperFaces = upper->mesh->faces;
        const std::vector<Mesh::Face> lowerFaces = lower->mesh->faces;
        window->startModelEditor(upper, 0, 1);
        press(ui->pbEditorSmoothBoundaries);
        ASSERT_TRUE(waitForTool());
        const std::vector<Mesh::Face> upperHealed = upper->mesh->faces;
        ASSERT_NE(upperHealed, upperFaces);
        press(ui->pbApplyEditorChanges);

        window->startModelEditor(lower, 1, 1);
        press(ui->pbEditorSmoothBoundaries);
        ASSERT_TRUE(waitForTool());
        const std::vector<Mesh::Face> lowerHealed = lower->mesh->faces;
        press(ui->pbUndoEditorChange);
        EXPECT_EQ(lower->mesh->faces, lowerFaces);
        pressUndoKey();
        settle();
        EXPECT_EQ(upper->mesh->faces, upperFaces) << "Undo went into the upper arch's work";
        EXPECT_FALSE(undo->canUndo());
        EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges");
        EXPECT_TRUE(ui->pbApplyEditorChanges->isEnabled());

        press(c.upperHealed ? ui->pbCancelEditorChanges : ui->pbApplyEditorChanges);
        EXPECT_FALSE(editor->isEditing());
        EXPECT_EQ(upper->mesh->faces, c.upperHealed ? upperHealed : upperFaces);
        EXPECT_EQ(lower->mesh->faces, lowerFaces);
        EXPECT_EQ(undo->canRedo(), c.redoKept);
        if (c.redoKept) {
            // Both steps can still be redone, the upper arch's first.
            undo->redo();
            EXPECT_EQ(upper->mesh->faces, upperHealed);
            undo->redo();
            EXPECT_EQ(lower->mesh->faces, lowerHealed);
        } else {
            // The upper arch's record is the only one left.
            undo->undo();
            EXPECT_EQ(upper->mesh->faces, upperFaces);
            EXPECT_FALSE(undo->canUndo());
        }
        window->resetDocument();
        settle();
    }
}

// Redo in the editor may step into another model's work that an earlier session undid and kept on the
// redo list; Discard steps back out of it and leaves it on the redo list, as it was at the opening.
TEST_F(EditorTest, DiscardAfterRedoIntoAnotherModelsWorkKeepsItToRedo) {
    Object3D* upper = addModel("upperArch", scanLike());
    Object3D* lower = addModel("lowerArch", scanLike());
    const std::vector<Mesh::Face> upperFaces = upper->mesh->faces;
    window->startModelEditor(upper, 0, 1);
    press(ui->pbEditorSmoothBoundaries);
    ASSERT_TRUE(waitForTool());
    const std::vector<Mesh::Face> upperHealed = upper->mesh->faces;
    press(ui->pbApplyEditorChanges);
    window->startModelEditor(upper, 0, 1);
    press(ui->pbUndoEditorChange);
    press(ui->pbApplyEditorChanges);
    ASSERT_FALSE(editor->isEditing());
    ASSERT_EQ(upper->mesh->faces, upperFaces);

    window->startModelEditor(lower, 1, 1);
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Accept\nwithout changes");
    press(ui->pbRedoEditorChange);
    EXPECT_EQ(upper->mesh->faces, upperHealed);
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges");
    press(ui->pbCancelEditorChanges);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(upper->mesh->faces, upperFaces);
    EXPECT_FALSE(undo->canUndo());
    ASSERT_TRUE(undo->canRedo());
    undo->redo();
    EXPECT_EQ(upper->mesh->faces, upperHealed);
}

// A tool that records after Undo went into another model's work drops that work's redo: undoing the tool
// again does not bring the opening state back, so the exit still offers Apply and Discard.
TEST_F(EditorTest, AToolAfterUndoIntoAnotherModelsWorkKeepsTheExitOnDiscard) {
    Object3D* upper = addModel("upperArch", scanLike());
    Object3D* lower = addModel("lowerArch", scanLike());
    const std::vector<Mesh::Face> lowerFaces = lower->mesh->faces;
    ASSERT_TRUE(undo->addMeshChange(upper, "earlier", 0));
    window->startModelEditor(lower, 1, 1);
    press(ui->pbUndoEditorChange);
    press(ui->pbEditorSmoothBoundaries);
    ASSERT_TRUE(waitForTool());
    press(ui->pbUndoEditorChange);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges");
    EXPECT_TRUE(ui->pbApplyEditorChanges->isEnabled());
    press(ui->pbCancelEditorChanges);
    EXPECT_EQ(lower->mesh->faces, lowerFaces);
    EXPECT_FALSE(undo->canRedo());
}

// The healing's counts are shown until clicked; once Undo has taken the healing back they describe nothing.
TEST_F(EditorTest, UndoTakesTheHealingsMessageAway) {
    const struct {
        const char* name;
        bool automatic;  // applies and leaves: Undo comes from the editor opened again, by the key
    } cases[] = {{"healing", false}, {"automatic cleaning", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object3D* model = addModel("upperArch", scanLike());
        window->startModelEditor(model, 0, 1);
        press(c.automatic ? ui->pbEditorToolAutomaticCleaning : ui->pbEditorToolClean);
        ASSERT_TRUE(waitUntil([&] { return editor->tool() == kNoTool && editor->isEditing() != c.automatic; },
                              kHealingLimitMs));
        settle();
        EXPECT_TRUE(shownMessage(scene()).startsWith("Faces ")) << shownMessage(scene()).toStdString();
        if (c.automatic) {
            window->startModelEditor(model, 0, 1);
            EXPECT_FALSE(shownMessage(scene()).isEmpty()) << "opening the editor keeps it";
            pressUndoKey();
        } else {
            press(ui->pbUndoEditorChange);
        }
        settle();
        EXPECT_FALSE(undo->canUndo());
        EXPECT_EQ(shownMessage(scene()), QString());
        press(ui->pbCancelEditorChanges);
        window->resetDocument();
        settle();
    }
}

TEST_F(EditorTest, UndoIsIgnoredWhileAToolRuns) {
    Object3D* model = addModel("upperArch", scanLike());
    ASSERT_TRUE(undo->addMeshChange(model, "earlier", 0));
    window->startModelEditor(model, 0, 1);
    {
        PoolHold hold;
        ui->pbEditorToolClean->click();
        ASSERT_EQ(editor->tool(), 0);
        for (QShortcut* s : window->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(QKeySequence::Undo)) emit s->activated();
        ui->pbUndoEditorChange->click();
        ui->pbApplyEditorChanges->click();
        ui->pbCancelEditorChanges->click();
        EXPECT_TRUE(editor->isEditing());
        hold.release();
        ASSERT_TRUE(waitForTool());
    }
    // Both records remain: the earlier one and the healing's.
    undo->undo();
    EXPECT_TRUE(undo->canUndo());
    press(ui->pbCancelEditorChanges);
}

TEST_F(EditorTest, APlacedOrderLeavesOnlyTheExit) {
    Object3D* model = addModel("upperArch", scanLike());
    ASSERT_TRUE(undo->addMeshChange(model, "earlier", 0));
    window->getWizard()->setOrderCode("F-1");
    window->getWizard()->setOrderStatus(1);
    window->startModelEditor(model, 0, 1);
    EXPECT_TRUE(ui->pageEditor->isEnabled());
    EXPECT_FALSE(ui->pageTools->isEnabled());
    EXPECT_FALSE(ui->frUndoRedo->isEnabled());
    EXPECT_TRUE(ui->frEditorExit->isEnabled());
    EXPECT_TRUE(ui->pbCancelEditorChanges->isEnabled());
    editor->onToolClean();
    editor->onUndo();
    EXPECT_EQ(editor->tool(), kNoTool);
    EXPECT_TRUE(undo->canUndo()) << "Undo does nothing";
    EXPECT_FALSE(undo->canRedo());
    press(ui->pbCancelEditorChanges);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 1);
}

TEST_F(EditorTest, AStoppedRunKeepsTheEditorOpen) {
    Object3D* model = addModel("upperArch", scanLike());
    window->startModelEditor(model, 0, 1);
    {
        // No event processing while the pool is held: a repaint would wait for it.
        PoolHold hold;
        ui->pbEditorToolAutomaticCleaning->click();
        ASSERT_EQ(editor->tool(), 4);
        EXPECT_FALSE(stopBuilds(0)) << "the run waits on the held pool";
        hold.release();
        ASSERT_TRUE(waitForTool());
    }
    EXPECT_TRUE(editor->isEditing()) << "a stopped automatic healing neither applies nor leaves";
    EXPECT_EQ(meshchecks::borderEdges(*model->mesh), 40 + 2 * 4) << "no hole was filled";
    EXPECT_EQ(ui->pbCancelEditorChanges->text(), "Discard\nchanges");
    press(ui->pbCancelEditorChanges);
    EXPECT_FALSE(editor->isEditing());
}

TEST_F(EditorTest, AutomaticHealingAppliesAndLeaves) {
    Object3D* model = addModel("face", scanLike());
    window->startModelEditor(model, 2, 1);
    press(ui->pbEditorToolAutomaticCleaning);
    ASSERT_TRUE(waitUntil([&] { return !editor->isEditing(); }, kHealingLimitMs));
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 1);
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
    std::vector<int> components, sizes;
    meshkernel::findComponents(model->mesh, components, sizes, 0);
    EXPECT_EQ(sizes.size(), 1u) << "the fragment is gone";
    EXPECT_TRUE(undo->canUndo());
}

TEST_F(EditorTest, TheStartPagesEditButtonHealsTheUpperArch) {
    Object3D* model = addModel("upperArch", scanLike());
    CmdWizardChoice* choice = window->getWizard()->workflowChoice();
    ASSERT_NE(choice, nullptr);
    settle();
    ui->tbEditUpperModel->click();
    settle();
    ASSERT_TRUE(editor->isEditing());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kEditorPage);
    const std::size_t faces = model->mesh->faces.size();
    press(ui->pbEditorToolClean);
    ASSERT_TRUE(waitForTool());
    press(ui->pbApplyEditorChanges);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 1);
    EXPECT_EQ(model->mesh->faces.size(), faces);
    EXPECT_TRUE(window->isModified());
}

}  // namespace
