// The local changes on the real, shown main window (the view gives the elements GPU data, so moved tubes
// commit): opening a refinement on a new or an existing refined copy, the refusals, the parts shown and
// hidden, Apply and Cancel, stroke undo and redo, the tube buttons, the internal shapes with their arch
// switch and export, and the Wexa workflow's step.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/subdiv.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "scene_test_support.h"
#include "signal_record.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr int kLocalChangesPage = 11;
constexpr int kStartPage = 5;
constexpr float kOffset = 0.25f;

Mesh* refinedOnce(const Mesh& source) {
    auto* m = new Mesh(&source, false, false);
    meshkernel::subdiv(m, 1);
    return m;
}

class LocalChangesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (QObject* c : window->getCommands())
            if (auto* l = qobject_cast<CmdLocalChanges*>(c)) local = l;
        ASSERT_NE(local, nullptr) << "the window creates the local changes";
        ui = window->getUi();
        changed = std::make_unique<SignalRecord<>>(local, &Command::definitionChanged);
        ui->stackedWidgetCommandUI->setCurrentIndex(kStartPage);
    }
    void TearDown() override {
        changed.reset();
        MainWindowTest::TearDown();
    }
    // The undo records hold references on the elements: they go first.
    void clearScene() {
        window->getUndoStack()->clear();
        scene()->clearAll();
    }
    Object3D* add(const QString& name, Mesh* mesh) { return scene()->addObject3D(mesh, name, false, false); }
    Object3D* addSource(const QString& name) { return add(name, octahedron({0, 0, 0}, 5)); }
    int shortcuts() { return int(window->findChildren<QShortcut*>().size()); }
    bool locked() {
        return ui->frameNavigation->isHidden() && ui->frameNavigation->sizePolicy().retainSizeWhenHidden() &&
               !ui->wizardframe->isEnabled() && !window->findChild<QMenuBar*>()->isEnabled();
    }
    // What a stroke leaves: the vertex moved in the mesh and its earlier place on the stroke stack.
    void stroke(CmdLocalChanges& command, int vertex, point delta) {
        Object3D* o = command.edited();
        ASSERT_TRUE(command.strokeStack()->addChange({vertex}, {o->mesh->vertices[vertex]},
                                                     {o->mesh->normals[vertex]}));
        o->mesh->vertices[vertex] += delta;
        o->updateMesh(false, nullptr, false);
        settle();
    }
    // Nothing of the editing is left once it ended.
    void expectClosed(CmdLocalChanges& command, const std::string& what) {
        EXPECT_FALSE(command.isEditing()) << what;
        EXPECT_EQ(command.strokeStack(), nullptr) << what;
        EXPECT_EQ(command.marker(), nullptr) << what;
        EXPECT_EQ(scene()->getFirstMarker3DContaining("LocalSmoothSphere"), nullptr) << what;
        EXPECT_EQ(shortcuts(), shortcutsBefore) << what;
        EXPECT_TRUE(command.working().empty() && command.frozen().empty() && command.reference().empty())
            << what;
        EXPECT_FALSE(scene()->isContinuousPickMode()) << what;
        EXPECT_EQ(command.movingTube(), nullptr) << what;
    }

    CmdLocalChanges* local = nullptr;
    Ui_MainWindow* ui = nullptr;
    std::unique_ptr<SignalRecord<>> changed;
    int shortcutsBefore = 0;
};

// ---------------------------------------------------------------- opening a refinement

TEST_F(LocalChangesTest, ARefinementEditsANewOrTheExistingCopyAndLocksTheNavigation) {
    const struct {
        bool bands;
        bool existing;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        const QString source = c.bands ? "DDBands" : "frameWork";
        const QString edited = source + "_refined";
        const std::string what = edited.toStdString() + (c.existing ? " existing" : " new");
        clearScene();
        Object3D* sourceObject = addSource(source);
        std::unique_ptr<Mesh> reference(refinedOnce(*sourceObject->mesh));
        Mesh atStart;
        if (c.existing) {
            // An earlier sculpt: the copy's vertices no longer lie on the reference surface.
            Mesh* sculpted = refinedOnce(*sourceObject->mesh);
            sculpted->vertices[3] += point(0, 0, 0.5f);
            atStart = *sculpted;
            add(edited, sculpted)->setColor(QColor(Qt::blue));
        }
        shortcutsBefore = shortcuts();
        local->startEditing(kOffset, c.bands);
        settle();

        ASSERT_TRUE(local->isEditing()) << what;
        Object3D* copy = scene()->getObject3D(edited);
        ASSERT_NE(copy, nullptr) << what;
        EXPECT_EQ(local->edited(), copy) << what;
        EXPECT_EQ(local->refinedCopyExisted(), c.existing) << what;
        EXPECT_TRUE(copy->isVisible()) << what;
        EXPECT_FALSE(sourceObject->isVisible()) << what;
        EXPECT_FLOAT_EQ(local->frozenDistance(), kOffset) << what;
        EXPECT_EQ(copy->mesh->vertices.size(), reference->vertices.size()) << what;
        // The reference is the refined source, whatever the copy holds.
        EXPECT_EQ(local->reference(), reference->vertices) << what;
        EXPECT_EQ(local->working(), copy->mesh->vertices) << what;
        EXPECT_EQ(local->frozen().size(), copy->mesh->vertices.size()) << what;
        EXPECT_EQ(local->modified(), std::vector<std::uint8_t>(copy->mesh->vertices.size(), 0)) << what;
        if (c.existing) {
            EXPECT_EQ(copy->mesh->vertices, atStart.vertices) << what;
            // Its mesh from before the editing is on the scene's undo stack.
            ASSERT_TRUE(window->getUndoStack()->canUndo()) << what;
        } else {
            EXPECT_EQ(copy->mesh->vertices, reference->vertices) << what;
            const QColor colour = copy->getColor();
            EXPECT_EQ(QList<int>({colour.red(), colour.green(), colour.blue()}), QList<int>({202, 53, 83}))
                << what;
            EXPECT_FALSE(window->getUndoStack()->canUndo()) << what;
        }

        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kLocalChangesPage) << what;
        EXPECT_TRUE(locked()) << what;
        EXPECT_FALSE(ui->frLocalTubes->isHidden()) << what;
        EXPECT_FALSE(ui->frLocalChanges->isHidden()) << what;
        EXPECT_TRUE(ui->frArchSelector->isHidden()) << what;
        EXPECT_TRUE(ui->pbExportInternalModels->isHidden()) << what;
        EXPECT_TRUE(ui->cbShowWexaPreviewMode->isHidden()) << what;
        EXPECT_TRUE(scene()->isContinuousPickMode()) << what;
        EXPECT_EQ(shortcuts(), shortcutsBefore + 2) << what;
        ASSERT_NE(local->marker(), nullptr) << what;
        EXPECT_FALSE(local->marker()->isVisible()) << what;
        EXPECT_FALSE(ui->pbUndoLocalChange->isEnabled()) << what;
        // The radius reads 0.5 mm while the slider stands at the default preset (10 % of 140).
        EXPECT_FLOAT_EQ(local->brushRadiusSquared(), 0.25f) << what;
        EXPECT_EQ(ui->lbRadiusValue->text(), "0.5mm") << what;
        EXPECT_EQ(ui->hsLocalSmoothRadius->value(), 14) << what;
        EXPECT_EQ(ui->lbDisplacementValue->text(), "0.10mm") << what;

        local->onCancel();
        settle();
        expectClosed(*local, what);
    }
}

TEST_F(LocalChangesTest, TheMainWindowsEntryReachesTheCommand) {
    addSource("frameWork");
    window->startLocalChanges(0.4f, false);
    settle();
    ASSERT_TRUE(local->isEditing());
    EXPECT_EQ(local->edited(), scene()->getObject3D("frameWork_refined"));
    EXPECT_FLOAT_EQ(local->frozenDistance(), 0.4f);
    local->onCancel();
}

TEST_F(LocalChangesTest, AMissingSourceOrAStaleCopyOpensNothingAndSaysWhy) {
    const struct {
        const char* what;
        bool bands;
        bool source;
        bool staleCopy;
        const char* named;  // in the message
    } cases[] = {
        {"no bands", true, false, false, "DDBands"},
        {"no framework", false, false, false, "frameWork"},
        // Reference arrays read by vertex index would be held against the wrong places.
        {"a copy of an older framework", false, true, true, "frameWork_refined"},
        {"a copy of older bands", true, true, true, "DDBands_refined"},
    };
    for (const auto& c : cases) {
        clearScene();
        const QString source = c.bands ? "DDBands" : "frameWork";
        if (c.source) addSource(source);
        if (c.staleCopy) add(source + "_refined", octahedron({0, 0, 0}, 5));
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        local->startEditing(kOffset, c.bands);
        settle();
        EXPECT_FALSE(local->isEditing()) << c.what;
        ASSERT_EQ(boxes.seen.size(), 1) << c.what;
        EXPECT_TRUE(boxes.seen[0].informative.contains(c.named)) << c.what;
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kStartPage) << c.what;
        EXPECT_FALSE(locked()) << c.what;
        EXPECT_FALSE(window->getUndoStack()->canUndo()) << c.what;
        if (c.source) EXPECT_TRUE(scene()->getObject3D(source)->isVisible()) << c.what;
        if (c.staleCopy) EXPECT_EQ(scene()->getObject3D(source + "_refined")->mesh->vertices.size(), 6u);
        EXPECT_FALSE(scene()->isContinuousPickMode()) << c.what;
    }
}

TEST_F(LocalChangesTest, TheBandsShowOnlyTheMolarTubesAmongTheDistalizerParts) {
    addSource("DDBands");
    const QStringList hidden = {"dd_arm_1",   "dd_arm_2", "bracket_13",   "bracket_14",  "bracket_23",
                                "bracket_24", "jig_13",   "jig_14",       "jig_16",      "jig_23",
                                "jig_24",     "jig_26",   "connector_16", "connector_26"};
    for (const QString& name : hidden)
        add(name, octahedron({20, 0, 0}, 1));
    // Hidden before: the command leaves it hidden afterwards.
    add("jig_14", octahedron({20, 0, 0}, 1));
    scene()->getObject3D("jig_14")->setVisible(false);
    for (const char* tube : {"bracket_16", "bracket_26"})
        add(tube, octahedron({-20, 0, 0}, 1))->setVisible(false);

    for (bool apply : {false, true}) {
        local->startEditing(kOffset, true);
        settle();
        for (const QString& name : hidden)
            EXPECT_FALSE(scene()->getObject3D(name)->isVisible()) << name.toStdString();
        EXPECT_TRUE(scene()->getObject3D("bracket_16")->isVisible());
        EXPECT_TRUE(scene()->getObject3D("bracket_26")->isVisible());
        apply ? local->onApply() : local->onCancel();
        settle();
        for (const QString& name : hidden)
            EXPECT_EQ(scene()->getObject3D(name)->isVisible(), name != "jig_14")
                << name.toStdString() << apply;
    }
}

// ---------------------------------------------------------------- Apply and Cancel

TEST_F(LocalChangesTest, ApplyKeepsTheSculptAndCancelPutsBackOrRemovesTheCopy) {
    const struct {
        const char* what;
        bool existing;
        bool sculpt;
        bool apply;
        int changes;  // definitionChanged emitted
    } cases[] = {
        {"new copy, Apply", false, false, true, 1},
        {"new copy sculpted, Cancel", false, true, false, 0},
        {"existing copy sculpted, Apply", true, true, true, 1},
        {"existing copy untouched, Apply", true, false, true, 0},
        {"existing copy sculpted, Cancel", true, true, false, 0},
    };
    for (const auto& c : cases) {
        clearScene();
        window->updateWindowTitle(QString(), true);
        Object3D* source = addSource("frameWork");
        std::unique_ptr<Mesh> original(refinedOnce(*source->mesh));
        if (c.existing) add("frameWork_refined", new Mesh(*original));
        shortcutsBefore = shortcuts();
        const int before = changed->count();
        local->startEditing(kOffset, false);
        settle();
        ASSERT_TRUE(local->isEditing()) << c.what;
        if (c.sculpt) stroke(*local, 2, point(0, 0, 0.3f));
        c.apply ? ui->pbApplyChanges->click() : ui->pbCancelChanges->click();
        settle();
        expectClosed(*local, c.what);
        EXPECT_EQ(changed->count() - before, c.changes) << c.what;
        EXPECT_EQ(window->isModified(), c.changes > 0) << c.what;
        EXPECT_FALSE(locked()) << c.what;
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kStartPage) << c.what;
        Object3D* copy = scene()->getObject3D("frameWork_refined");
        if (!c.existing && !c.apply) {
            EXPECT_EQ(copy, nullptr) << c.what;
            EXPECT_TRUE(source->isVisible()) << c.what;
            continue;
        }
        ASSERT_NE(copy, nullptr) << c.what;
        const bool moved = c.sculpt && c.apply;
        EXPECT_EQ(copy->mesh->vertices[2] == original->vertices[2], !moved) << c.what;
        if (c.existing && c.apply) {
            // The scene's undo goes back to the copy from before the editing.
            window->getUndoStack()->undo();
            EXPECT_EQ(scene()->getObject3D("frameWork_refined")->mesh->vertices, original->vertices)
                << c.what;
        }
    }
}

// A real stroke through the scene's picking signals: the sculpting brush lifts the picked corner, the
// stroke end writes the mesh and records one step, and leaving keeps or drops it.
TEST_F(LocalChangesTest, AStrokeOnTheRefinedCopyIsKeptByApplyAndDroppedByCancel) {
    const struct {
        const char* what;
        bool existing;
        bool apply;
    } cases[] = {{"new copy, Apply", false, true},
                 {"existing copy, Apply", true, true},
                 {"existing copy, Cancel", true, false}};
    for (const auto& c : cases) {
        clearScene();
        Object3D* source = addSource("frameWork");
        std::unique_ptr<Mesh> original(refinedOnce(*source->mesh));
        if (c.existing) add("frameWork_refined", new Mesh(*original));
        const int before = changed->count();
        local->startEditing(kOffset, false);
        settle();
        ASSERT_TRUE(local->isEditing()) << c.what;
        ui->pbAddRemoveTool->click();
        // The corner +x of the octahedron; the brush reaches no other vertex.
        const int corner = 0;
        const point at = local->edited()->mesh->vertices[corner];
        emit scene()->pointPicked(at);
        emit scene()->pickContinuoslyEnd();
        settle();
        EXPECT_EQ(local->strokeStack()->undoCount(), 1) << c.what;
        const float rise = local->edited()->mesh->vertices[corner][0] - at[0];
        EXPECT_GT(rise, 0.05f) << c.what << ": the stroke end wrote the lifted corner";
        c.apply ? ui->pbApplyChanges->click() : ui->pbCancelChanges->click();
        settle();
        Object3D* copy = scene()->getObject3D("frameWork_refined");
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_EQ(copy->mesh->vertices[corner] == original->vertices[corner], !c.apply) << c.what;
        EXPECT_EQ(changed->count() - before, c.apply ? 1 : 0) << c.what;
    }
}

// ---------------------------------------------------------------- stroke undo and redo

TEST_F(LocalChangesTest, StrokeUndoAndRedoRefillTheWorkingCopies) {
    addSource("frameWork");
    local->startEditing(kOffset, false);
    settle();
    Object3D* copy = local->edited();
    const point before = copy->mesh->vertices[4];
    stroke(*local, 4, point(0.2f, 0, 0));
    const point after = copy->mesh->vertices[4];
    EXPECT_TRUE(ui->pbUndoLocalChange->isEnabled());
    EXPECT_FALSE(ui->pbRedoLocalChange->isEnabled());

    ui->pbUndoLocalChange->click();
    EXPECT_EQ(copy->mesh->vertices[4], before);
    EXPECT_EQ(local->working()[4], before) << "the brushes go on from the undone place";
    EXPECT_TRUE(ui->pbRedoLocalChange->isEnabled());
    EXPECT_FALSE(ui->pbUndoLocalChange->isEnabled());

    ui->pbRedoLocalChange->click();
    EXPECT_EQ(copy->mesh->vertices[4], after);
    EXPECT_EQ(local->working()[4], after);
    EXPECT_EQ(local->working(), copy->mesh->vertices);
    local->onApply();
}

// ---------------------------------------------------------------- tubes

TEST_F(LocalChangesTest, TheTubeButtonsFollowTheFrameworksCheckBoxAndTheTubes) {
    std::unique_ptr<Command> framework(createMakeOrthoFrame(window.get()));
    auto* frameworkCommand = qobject_cast<CmdMakeOrthoFrame*>(framework.get());
    ASSERT_NE(frameworkCommand, nullptr);
    EXPECT_EQ(ui->frame_3->findChild<QCheckBox*>("m_cbEnableTubes"), frameworkCommand->tubes());
    const struct {
        const char* what;
        bool framework;
        bool checked;
        bool left;
        bool right;
    } cases[] = {
        {"tubes off", true, false, true, true},
        {"tubes on, both tubes", true, true, true, true},
        {"tubes on, left tube only", true, true, true, false},
        {"no framework command", false, true, true, true},
    };
    for (const auto& c : cases) {
        clearScene();
        addSource("frameWork");
        if (c.left) add("tube_left", octahedron({10, 0, 0}, 1));
        if (c.right) add("tube_right", octahedron({-10, 0, 0}, 1));
        if (!c.framework) framework.reset();
        if (framework) frameworkCommand->tubes()->setChecked(c.checked);
        local->startEditing(kOffset, false);
        settle();
        const bool shown = c.framework && c.checked;
        EXPECT_EQ(!ui->pbTubeLeft_LocalChanges->isHidden(), shown) << c.what;
        EXPECT_EQ(!ui->pbTubeRight_LocalChanges->isHidden(), shown) << c.what;
        EXPECT_EQ(ui->pbTubeLeft_LocalChanges->isEnabled(), c.left) << c.what;
        EXPECT_EQ(ui->pbTubeRight_LocalChanges->isEnabled(), c.right) << c.what;
        local->onCancel();
        settle();
    }
}

TEST_F(LocalChangesTest, MovingOneTubeAfterTheOtherCommitsTheFirstAndApplyMarksTheChange) {
    std::unique_ptr<Command> framework(createMakeOrthoFrame(window.get()));
    qobject_cast<CmdMakeOrthoFrame*>(framework.get())->tubes()->setChecked(true);
    addSource("frameWork");
    Object3D* left = add("tube_left", octahedron({10, 0, 0}, 1));
    Object3D* right = add("tube_right", octahedron({-10, 0, 0}, 1));
    settle();
    local->startEditing(kOffset, false);
    settle();
    const int before = changed->count();

    ui->pbTubeLeft_LocalChanges->click();
    settle();
    ASSERT_NE(local->movingTube(), nullptr);
    for (QWidget* w :
         {ui->frLocalCommands, ui->frLocalChangesParams, ui->frLocalUndoRedo, ui->frLocalChanges})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A drag of the handles moves the vertex buffer only.
    left->applyTransform(meshkernel::xform::trans(0, 2, 0), false, true);
    EXPECT_FLOAT_EQ(left->mesh->vertices[0][1], 0.0f);

    ui->pbTubeRight_LocalChanges->click();
    settle();
    EXPECT_FLOAT_EQ(left->mesh->vertices[0][1], 2.0f) << "the left tube is committed";
    EXPECT_FALSE(ui->pbTubeLeft_LocalChanges->isChecked());
    EXPECT_TRUE(ui->pbTubeRight_LocalChanges->isChecked());
    ASSERT_NE(local->movingTube(), nullptr);

    ui->pbTubeRight_LocalChanges->click();
    settle();
    EXPECT_EQ(local->movingTube(), nullptr);
    for (QWidget* w :
         {ui->frLocalCommands, ui->frLocalChangesParams, ui->frLocalUndoRedo, ui->frLocalChanges})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FLOAT_EQ(right->mesh->vertices[0][0], -9.0f) << "the right tube did not move";

    // Apply commits a tube still moving too.
    ui->pbTubeRight_LocalChanges->click();
    right->applyTransform(meshkernel::xform::trans(0, 0, 1), false, true);
    local->onApply();
    settle();
    EXPECT_FLOAT_EQ(right->mesh->vertices[0][2], 1.0f);
    EXPECT_EQ(local->movingTube(), nullptr);
    EXPECT_EQ(changed->count() - before, 1);
}

// ---------------------------------------------------------------- internal shapes

class InternalShapesTest : public LocalChangesTest {
protected:
    void SetUp() override {
        LocalChangesTest::SetUp();
        add("upperArch", octahedron({0, 0, 0}, 20));
        add("lowerArch", octahedron({0, 0, -30}, 20));
    }
    std::unique_ptr<CmdLocalChanges> make(int mode) {
        auto made = std::make_unique<CmdLocalChanges>(nullptr, nullptr, false, 0, 0, window.get(), mode);
        shortcutsBefore = shortcuts();
        return made;
    }
};

TEST_F(InternalShapesTest, TheArchButtonsSwitchTheShapeAndEmptyTheStrokeHistory) {
    Object3D* upper = add("upper_internal", refinedOnce(*std::unique_ptr<Mesh>(octahedron({0, 0, 0}, 10))));
    Object3D* lower = add("lower_internal", octahedron({0, 0, -30}, 10));
    auto command = make(1);
    command->initWithPreselections();
    settle();
    ASSERT_EQ(command->edited(), upper);
    EXPECT_TRUE(ui->pbUpperActiveArch->isChecked());
    EXPECT_FALSE(ui->frArchSelector->isHidden());
    EXPECT_FALSE(ui->pbExportInternalModels->isHidden());
    EXPECT_TRUE(ui->frLocalTubes->isHidden());
    EXPECT_TRUE(ui->frLocalChanges->isHidden());
    EXPECT_FALSE(locked()) << "a workflow step keeps the navigation";
    EXPECT_EQ(command->frozen(), std::vector<std::uint8_t>(upper->mesh->vertices.size(), 0));
    stroke(*command, 1, point(0, 0, 0.1f));

    // The arch already edited: nothing changes.
    ui->pbUpperActiveArch->click();
    settle();
    EXPECT_EQ(command->edited(), upper);
    EXPECT_EQ(command->strokeStack()->undoCount(), 1);
    EXPECT_TRUE(ui->pbUndoLocalChange->isEnabled());

    ui->pbLowerActiveArch->click();
    settle();
    EXPECT_EQ(command->edited(), lower);
    EXPECT_TRUE(command->lowerActive());
    EXPECT_FALSE(command->upperActive());
    EXPECT_EQ(command->strokeStack()->undoCount(), 0);
    EXPECT_FALSE(ui->pbUndoLocalChange->isEnabled());
    EXPECT_FALSE(ui->pbRedoLocalChange->isEnabled());
    EXPECT_EQ(command->working(), lower->mesh->vertices);
    EXPECT_EQ(command->reference(), lower->mesh->vertices);
    // Nothing is frozen after a switch: every vertex of the shape may move.
    EXPECT_EQ(command->frozen(), std::vector<std::uint8_t>(lower->mesh->vertices.size(), 0));
    EXPECT_TRUE(ui->frLocalCommands->isEnabled());

    command->leaveCommand();
    settle();
    expectClosed(*command, "left");
}

TEST_F(InternalShapesTest, AMissingShapeOpensThePageWithoutTools) {
    Object3D* lower = add("lower_internal", octahedron({0, 0, -30}, 10));
    auto command = make(1);
    command->initWithPreselections();
    settle();
    EXPECT_EQ(command->edited(), nullptr);
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kLocalChangesPage);
    EXPECT_FALSE(ui->frLocalCommands->isEnabled());
    EXPECT_FALSE(ui->frLocalUndoRedo->isEnabled());
    EXPECT_FALSE(scene()->isContinuousPickMode());
    ui->pbLowerActiveArch->click();
    settle();
    EXPECT_EQ(command->edited(), lower);
    EXPECT_TRUE(ui->frLocalCommands->isEnabled());
    EXPECT_TRUE(scene()->isContinuousPickMode());
    command->leaveCommand();
    expectClosed(*command, "left");
}

TEST_F(InternalShapesTest, ShowingTheArchModelsShowsOnlyTheActiveOne) {
    add("upper_internal", octahedron({0, 0, 0}, 10));
    auto command = make(1);
    command->initWithPreselections();
    ui->cbShowArchesModels->setChecked(true);
    EXPECT_TRUE(scene()->getObject3D("upperArch")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("lowerArch")->isVisible());
    ui->cbShowArchesModels->setChecked(false);
    EXPECT_FALSE(scene()->getObject3D("upperArch")->isVisible());
    command->leaveCommand();
}

TEST_F(InternalShapesTest, TheExportWritesEachShapeUnderItsPartNameAndNamesTheFailures) {
    add("upper_internal", octahedron({0, 0, 0}, 10));
    add("lower_internal", octahedron({0, 0, -30}, 10));
    add("wexa", octahedron({0, 0, -15}, 12));
    const struct {
        const char* what;
        int mode;
        QString file;
        QStringList written;
        QStringList failed;  // named in the warning
    } cases[] = {
        {"stl", 1, file("case.stl"), {file("case_upper.stl"), file("case_lower.stl")}, {}},
        {"ply", 1, file("case.ply"), {file("case_upper.ply"), file("case_lower.ply")}, {}},
        {"dotted folder",
         1,
         file("a.b/case.ply"),
         {},
         {file("a.b/case_upper.ply"), file("a.b/case_lower.ply")}},
        // No suffix: the parts go at the end of the name (and are PLY files).
        {"no suffix", 1, file("case"), {file("case_upper"), file("case_lower")}, {}},
        {"wexa", 2, file("w.stl"), {file("w_upper.stl"), file("w_lower.stl"), file("w_wexa.stl")}, {}},
    };
    for (const auto& c : cases) {
        auto command = make(c.mode);
        command->initWithPreselections();
        settle();
        FileDialogAnswerer dialogs;
        dialogs.queue(c.file);
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        ui->pbExportInternalModels->click();
        settle();
        for (const QString& name : c.written) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.what << " " << name.toStdString();
            const QByteArray head = f.read(3);
            EXPECT_EQ(head == "ply", !name.endsWith(".stl")) << name.toStdString();
        }
        ASSERT_EQ(dialogs.proposed.size(), 1) << c.what;
        EXPECT_FALSE(dialogs.proposed[0].contains('\\')) << c.what;
        EXPECT_TRUE(dialogs.proposed[0].endsWith(".stl")) << c.what;
        if (c.failed.isEmpty()) {
            EXPECT_TRUE(boxes.seen.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(boxes.seen.size(), 1) << c.what;
            for (const QString& name : c.failed)
                EXPECT_TRUE(boxes.seen[0].informative.contains(name)) << c.what << " " << name.toStdString();
        }
        command->leaveCommand();
    }
    EXPECT_FALSE(QFile::exists(file("case_wexa.stl"))) << "mode 1 exports no Wexa model";
}

TEST_F(InternalShapesTest, TheWexaModeEditsTheWexaModel) {
    Object3D* wexa = add("wexa", octahedron({0, 0, -15}, 12));
    auto command = make(2);
    command->initWithPreselections();
    settle();
    EXPECT_EQ(command->edited(), wexa);
    EXPECT_TRUE(ui->frArchSelector->isHidden());
    EXPECT_FALSE(ui->cbShowWexaPreviewMode->isHidden());
    ui->cbShowWexaPreviewMode->setChecked(true);
    EXPECT_EQ(command->edited(), wexa);
    EXPECT_TRUE(wexa->isVisible());
    command->leaveCommand();
    expectClosed(*command, "left");
    ui->cbShowWexaPreviewMode->setChecked(false);
}

// The steps after it open once the shapes they edit exist.
TEST_F(InternalShapesTest, TheStepIsCompletedWhileItsShapesExist) {
    const struct {
        QStringList shapes;
        bool internal;  // mode 1 completed
        bool wexa;      // mode 2 completed
    } cases[] = {
        {{}, false, false},
        {{"upper_internal"}, true, false},
        {{"lower_internal"}, true, false},
        {{"wexa"}, false, true},
    };
    auto internal = make(1);
    auto wexa = make(2);
    for (const auto& c : cases) {
        for (const char* name : {"upper_internal", "lower_internal", "wexa"})
            scene()->removeObject3DNamed(name, false);
        for (const QString& name : c.shapes)
            add(name, octahedron({0, 0, 0}, 10));
        const std::string what = c.shapes.join(",").toStdString();
        EXPECT_EQ(internal->isCompleted(), c.internal) << what;
        EXPECT_EQ(internal->isDefined(), c.internal) << what;
        EXPECT_EQ(wexa->isCompleted(), c.wexa) << what;
        EXPECT_EQ(wexa->isDefined(), c.wexa) << what;
        EXPECT_FALSE(local->isCompleted()) << "a refinement is no step";
    }
}

TEST_F(InternalShapesTest, TheWexaWorkflowsStepOpensOnTheInternalShapes) {
    Object3D* upper = add("upper_internal", octahedron({0, 0, 0}, 10));
    Wizard& wizard = *window->getWizard();
    wizard.setScheme(23);
    const QList<StepKind> kinds = wizard.variableStepKinds();
    const int at = int(kinds.indexOf(StepKind::InternalShapes));
    ASSERT_GE(at, 0);
    EXPECT_EQ(kinds[at - 1], StepKind::UnloadingBars);
    auto* step = qobject_cast<CmdLocalChanges*>(wizard.stepCommand(at + 1));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->mode(), 1);
    wizard.goToStep(at + 1);
    settle();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), kLocalChangesPage);
    EXPECT_EQ(step->edited(), upper);
    EXPECT_FALSE(step->isExternal());
    EXPECT_TRUE(scene()->isContinuousPickMode());
    wizard.goToStep(1);
    settle();
    EXPECT_FALSE(step->isEditing());
    EXPECT_FALSE(scene()->isContinuousPickMode());
}

}  // namespace
