// The TAD guide bands command on the real main window, painted by emitting the scene's picking signals on
// a flat pad of 1 mm cells whose bounding sphere has the radius 40 (a slider value v gives a brush of
// v / 100 mm): the page, the brush radius with its tooltip and presets, the erasing key, the band elements
// by side, small holes, the three-vertex rule, the stored areas left out of later bands, the next stroke's
// clean-up, cleaning with its question, and the completion of guide previews handed records made here.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>
#include <functional>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdtadsguide.h"
#include "MeshKernel/holefiller.h"
#include "builders/workers/frameworkrecord.h"
#include "manual_selection_fixture.h"
#include "scene_test_support.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

const QStringList kGuideElements = {"selection_guide_0", "selection_guide_1", "band_guide_0", "band_guide_1"};

// 48 x 64 cells of 1 mm over x in [-24, 24], z in [-32, 32]: bounding-sphere radius 40.
Mesh* guidePad() {
    return gridPad(-24.0f, -32.0f, 48, 64, 1.0f);
}

// The pad with a hole of `boundary` border vertices at x in [6, 10], z in [0, 1]: a strip of four cells
// (10 border vertices) taken out, and for 11 also the triangle of the next cell on the strip's end edge.
Mesh* guidePadWithHole(int boundary) {
    Mesh* m = guidePad();
    const int nx = 48, i0 = 30, j0 = 32;
    std::vector<int> gone;
    for (int i = i0; i < i0 + 4; ++i)
        gone.insert(gone.end(), {2 * (j0 * nx + i), 2 * (j0 * nx + i) + 1});
    if (boundary == 11) gone.push_back(2 * (j0 * nx + i0 + 4) + 1);
    std::sort(gone.rbegin(), gone.rend());
    for (int f : gone)
        m->faces.erase(m->faces.begin() + f);
    return m;
}

int borderLoops(const Mesh& mesh) {
    Mesh copy(&mesh, false, false);
    meshkernel::HoleFiller filler(&copy);
    return filler.holeCount();
}

class TadsGuideTest : public AnsweredStepTest {
protected:
    void SetUp() override {
        AnsweredStepTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        wizard->setScheme(2);  // a TAD workflow on the upper arch
    }
    void TearDown() override {
        command.reset();
        if (window) window->resetDocument();
        AnsweredStepTest::TearDown();
    }

    // The pad as the working arch, the command started, the brush set; painting switched on.
    void startPainting(int sliderValue, Mesh* pad = guidePad(), const QString& arch = "upperArch") {
        scene()->addObject3D(pad, arch, false, false);
        startCommand(command, createTadsGuide(window.get()));
        ui->hsTGLocalSelectionRadius->setValue(sliderValue);
        setPainting(true);
    }
    void setPainting(bool on) {
        if (ui->pbSelectBandsGuide->isChecked() != on) ui->pbSelectBandsGuide->click();
    }
    void stroke(const std::vector<point>& picks) {
        for (const point& p : picks)
            emit scene()->pointPicked(p);
        emit scene()->pickContinuoslyEnd();
    }
    Mesh& archMesh() { return *command->targetMesh(); }
    int vertexAt(const point& p) {
        Mesh& m = archMesh();
        for (std::size_t v = 0; v < m.vertices.size(); ++v)
            if (meshkernel::dist2(m.vertices[v], p) < 1e-6f) return int(v);
        return -1;
    }
    bool painted(const point& p) { return archMesh().vertex_selection.test(std::size_t(vertexAt(p))); }
    std::size_t paintedFaces() { return archMesh().face_selection.count(); }
    QStringList present(const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            if (scene()->getObject3D(n)) out << n;
        return out;
    }
    Object3D* element(const char* name) { return scene()->getObject3D(name); }
    void markSaved() { window->updateWindowTitle(QString(), true); }
    TreeViewFrame* panel() { return scene()->getTreeViewFrame(); }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<CmdTADSGuide> command;
};

TEST_F(TadsGuideTest, StartsOnItsPageWithTheUnbuiltOperationsDisabled) {
    scene()->addObject3D(guidePad(), "upperArch", false, false);
    startCommand(command, createTadsGuide(window.get()));
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTADSGuide);
    EXPECT_EQ(command->target(), element("upperArch"));
    for (QPushButton* b : {ui->pbPreviewGuide, ui->pbExportGuide, ui->pbDefineArmGuide, ui->pbEditArmGuide,
                           ui->pbDeleteArmGuide})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(ui->pbTGPrefRadius1_Bands->text(), "25%");
    EXPECT_EQ(ui->pbTGPrefRadius2_Bands->text(), "50%");
    // The slider starts at 10: a tenth of a millimetre over the sphere of 40.
    EXPECT_EQ(ui->hsTGLocalSelectionRadius->toolTip(), "1% - 0.10mm");
    ASSERT_NE(command->brushMarker(), nullptr);
    EXPECT_FALSE(command->brushMarker()->isVisible());
    EXPECT_FALSE(scene()->isContinuousPickMode());

    // Painting on and off: the brush frame and the other groups follow the button.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        setPainting(on);
        EXPECT_EQ(ui->frTGBandsEditor->isEnabled(), on);
        EXPECT_EQ(ui->gbGuideSupport->isEnabled(), !on);
        EXPECT_EQ(ui->gbGuideTools->isEnabled(), !on);
        EXPECT_EQ(scene()->isContinuousPickMode(), on);
        EXPECT_EQ(scene()->getPickTarget(), element("upperArch"));
        EXPECT_FALSE(ui->pbPreviewGuide->isEnabled());
    }
    command->leaveCommand();
    EXPECT_FALSE(scene()->isContinuousPickMode());
    EXPECT_EQ(command->brushMarker(), nullptr);
}

TEST_F(TadsGuideTest, TheSliderSetsTheBrushAsAFractionOfTheArchWithItsTooltip) {
    startPainting(10);
    const struct {
        int value;
        float radius;
        const char* tip;
    } cases[] = {{100, 1.0f, "10% - 1.00mm"}, {1000, 10.0f, "100% - 10.00mm"}, {250, 2.5f, "25% - 2.50mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        ui->hsTGLocalSelectionRadius->setValue(c.value);
        EXPECT_NEAR(std::sqrt(command->brushRadius2()), c.radius, 1e-4f);
        EXPECT_EQ(ui->hsTGLocalSelectionRadius->toolTip(), QString(c.tip));
        EXPECT_TRUE(command->brushMarker()->isVisible());
        EXPECT_NEAR(command->brushMarker()->getRadius(), c.radius, 1e-4f);
    }
    emit ui->hsTGLocalSelectionRadius->sliderReleased();
    EXPECT_FALSE(command->brushMarker()->isVisible());
    emit ui->hsTGLocalSelectionRadius->sliderPressed();
    EXPECT_TRUE(command->brushMarker()->isVisible());
    EXPECT_NEAR(command->brushMarker()->getRadius(), 2.5f, 1e-4f);

    const struct {
        QPushButton* button;
        int value;
    } presets[] = {{ui->pbTGPrefRadius1_Bands, 250},
                   {ui->pbTGPrefRadius2_Bands, 500},
                   {ui->pbTGDefaultRadius_Bands, 100}};
    for (const auto& p : presets) {
        p.button->click();
        EXPECT_EQ(ui->hsTGLocalSelectionRadius->value(), p.value);
        EXPECT_NEAR(std::sqrt(command->brushRadius2()), float(p.value) / 100.0f, 1e-4f);
        EXPECT_FALSE(command->brushMarker()->isVisible());
    }
}

TEST_F(TadsGuideTest, TheErasingKeyClearsPaintAndTurnsTheCursorGreen) {
    checkBrushKeys(
        window.get(), scene(), *preferences,
        [&] {
            command.reset();
            window->resetDocument();
            startPainting(200);
        },
        [&](const point& p) { return painted(p); }, [&] { return command->brushMarker(); });
}

TEST_F(TadsGuideTest, AStrokeEndsWithItsReportAndForgetsItsVertex) {
    startPainting(200);
    markSaved();
    emit scene()->pointPicked(point(1, 0, 2));
    EXPECT_EQ(command->lastBrushVertex(), vertexAt(point(1, 0, 2)));
    EXPECT_EQ(changed->count(), 0);
    emit scene()->pickContinuoslyEnd();
    EXPECT_EQ(command->lastBrushVertex(), -1);
    EXPECT_FALSE(command->brushMarker()->isVisible());
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
}

// An opened project's bands are rebuilt from the stored areas under their side numbers: a right side alone
// comes back as "band_guide_1".
TEST_F(TadsGuideTest, ABandOfEitherSideCompletesTheStep) {
    const struct {
        const char* band;  // "" for none
        bool completed;
    } cases[] = {{"", false}, {"band_guide_0", true}, {"band_guide_1", true}};
    scene()->addObject3D(guidePad(), "upperArch", false, false);
    startCommand(command, createTadsGuide(window.get()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band);
        command->removeBands();
        if (*c.band) scene()->addObject3D(octahedron({0, 5, 0}, 1), c.band, false, true);
        EXPECT_EQ(command->isCompleted(), c.completed);
    }
}

// Leaving the step while painting builds what was painted and hands the scene's picking back.
TEST_F(TadsGuideTest, LeavingWhilePaintingMakesTheBands) {
    startPainting(200);
    stroke({point(10, 0, 0)});
    command->leaveCommand();
    EXPECT_EQ(present(kGuideElements), QStringList({"selection_guide_1", "band_guide_0"}));
    EXPECT_FALSE(ui->pbSelectBandsGuide->isChecked());
    EXPECT_FALSE(scene()->isContinuousPickMode());
    EXPECT_EQ(command->brushMarker(), nullptr);
    EXPECT_EQ(added->count(), 1);
}

// The edge cases of painting and building, each on a fresh pad.
TEST_F(TadsGuideTest, PaintedAreasBecomeTheirSideElementsAndBands) {
    const point left(-10, 0, 0), right(10, 0, 0);
    struct Case {
        const char* what;
        std::function<Mesh*()> pad;
        std::function<void()> paint;  // with painting on, brush 2 mm
        QStringList elements;         // after painting is switched off
        std::function<void()> check;
    };
    // One wide dab over the hole; the area and its band keep `loops` border loops.
    const auto holeCase = [&](const char* what, int boundary, int loops) {
        return Case{what,
                    [boundary] { return guidePadWithHole(boundary); },
                    [&] {
                        ui->hsTGLocalSelectionRadius->setValue(500);
                        stroke({point(8.5f, 0, 0.5f)});
                    },
                    {"selection_guide_1", "band_guide_0"},
                    [&, loops] {
                        EXPECT_EQ(borderLoops(*element("selection_guide_1")->mesh), loops);
                        EXPECT_EQ(borderLoops(*element("band_guide_0")->mesh), loops);
                    }};
    };
    const Case cases[] = {
        {"areas on both sides: band 0 on the x <= 0 side, band 1 on the other", guidePad,
         [&] {
             stroke({left, right});
         },
         kGuideElements,
         [&] {
             EXPECT_LE(element("band_guide_0")->mesh->barycenter()[0], 0.0f);
             EXPECT_GT(element("band_guide_1")->mesh->barycenter()[0], 0.0f);
             EXPECT_LE(element("selection_guide_0")->mesh->barycenter()[0], 0.0f);
         }},
        {"an area at x > 0 alone gives a single band 0",
         guidePad,
         [&] { stroke({right}); },
         {"selection_guide_1", "band_guide_0"},
         [&] { EXPECT_GT(element("band_guide_0")->mesh->barycenter()[0], 0.0f); }},
        {"erasing over an unpainted area changes nothing and leaves the face bits alone",
         guidePad,
         [&] {
             // A face bit its vertices do not carry: a face pass would clear it.
             Mesh& m = archMesh();
             m.deselectAllFaces();
             m.deselectAllVertices();
             m.face_selection.set(0);
             holdKeys(window.get(), Qt::Key_Shift, Qt::ShiftModifier, true);
             stroke({left});
             holdKeys(window.get(), Qt::Key_Shift, Qt::NoModifier, false);
             EXPECT_EQ(m.vertex_selection.count(), 0u);
             EXPECT_TRUE(m.face_selection.test(0));
             m.face_selection.set(0, false);
         },
         {},
         nullptr},
        {"a brush on two vertices of a triangle paints no face",
         guidePad,
         [&] {
             ui->hsTGLocalSelectionRadius->setValue(60);  // 0.6 mm about an edge's midpoint
             stroke({point(0.5f, 0, 0)});
             EXPECT_EQ(archMesh().vertex_selection.count(), 2u);
             EXPECT_EQ(paintedFaces(), 0u);
         },
         {},
         nullptr},
        {"a brush farther than its radius from every vertex changes nothing",
         guidePad,
         [&] {
             stroke({point(0, 30, 0)});
             EXPECT_EQ(archMesh().vertex_selection.count(), 0u);
         },
         {},
         nullptr},
        holeCase("a hole of 10 border vertices is closed in the band", 10, 1),
        holeCase("a hole of 11 border vertices stays open", 11, 2),
        {"a small area whose own border has 8 vertices stays a patch, not a closed shell",
         guidePad,
         [&] {
             ui->hsTGLocalSelectionRadius->setValue(150);  // the 3 x 3 vertices about (10, 0, 0)
             stroke({right});
             EXPECT_EQ(paintedFaces(), 8u);
         },
         {"selection_guide_1", "band_guide_0"},
         [&] {
             EXPECT_EQ(element("selection_guide_1")->mesh->faces.size(), 8u);
             EXPECT_EQ(borderLoops(*element("band_guide_0")->mesh), 1);
         }},
        {"painting again over the stored area leaves it out of the painting and the new bands",
         guidePad,
         [&] {
             stroke({left});
             setPainting(false);
             const std::size_t stored = element("selection_guide_0")->mesh->faces.size();
             setPainting(true);
             stroke({left, point(-10, 0, 10)});
             setPainting(false);
             EXPECT_FALSE(painted(left));
             EXPECT_TRUE(painted(point(-10, 0, 10)));
             // The stored side keeps its first area; the band shows only the new one.
             EXPECT_EQ(element("selection_guide_0")->mesh->faces.size(), stored);
             EXPECT_NEAR(element("band_guide_0")->mesh->barycenter()[2], 10.0f, 0.5f);
         },
         {"selection_guide_0", "band_guide_0"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        command.reset();
        window->resetDocument();
        startPainting(200, c.pad());
        c.paint();
        setPainting(false);
        ASSERT_EQ(present(kGuideElements), c.elements);
        EXPECT_EQ(command->isCompleted(), !c.elements.isEmpty());
        EXPECT_EQ(command->areResultsShown(), !c.elements.isEmpty());
        for (const QString& name : c.elements) {
            const Object3D* e = scene()->getObject3D(name);
            EXPECT_FALSE(e->isVisible()) << name.toStdString();
            EXPECT_EQ(e->persistent, name.startsWith("selection")) << name.toStdString();
            if (name.startsWith("band")) EXPECT_EQ(e->getColor(), QColor(Qt::blue)) << name.toStdString();
        }
        if (c.check) c.check();
    }
}

TEST_F(TadsGuideTest, MakingBandsReportsOnlyWhenSomethingIsPainted) {
    startPainting(200);
    markSaved();
    EXPECT_FALSE(command->makeBands());
    EXPECT_EQ(added->count(), 0);
    EXPECT_FALSE(window->isModified());
    EXPECT_FALSE(command->areResultsShown());

    stroke({point(-10, 0, 0)});
    markSaved();
    EXPECT_TRUE(command->makeBands());
    EXPECT_EQ(added->count(), 1);
    EXPECT_TRUE(window->isModified());
    // With nothing painted any more the bands made stay.
    archMesh().deselectAllFaces();
    archMesh().deselectAllVertices();
    EXPECT_TRUE(command->makeBands());
    EXPECT_EQ(present(kGuideElements), QStringList({"selection_guide_0", "band_guide_0"}));
    EXPECT_EQ(added->count(), 1);
}

// The first brush point after bands were made takes them and the results away and shows the working arch
// alone; later points leave the scene as it is.
TEST_F(TadsGuideTest, TheFirstPointAfterBandsRemovesTheResults) {
    const struct {
        int scheme;
        const char* arch;
        int workingGroup, otherGroup;
    } cases[] = {{2, "upperArch", UpperArchGroup, LowerArchGroup},
                 {14, "lowerArch", LowerArchGroup, UpperArchGroup}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        command.reset();
        window->resetDocument();
        wizard->setScheme(c.scheme);
        startPainting(200, guidePad(), c.arch);
        stroke({point(-10, 0, 0)});
        setPainting(false);
        ASSERT_TRUE(command->areResultsShown());
        scene()->addObject3D(octahedron({0, 5, 0}, 1), "guide_preview", false, false);
        scene()->addObject3D(octahedron({0, 5, 0}, 1), "guide", false, false);
        panel()->setGroupOpacity(c.workingGroup, 30, true);
        panel()->setGroupOpacity(c.otherGroup, 70, true);

        setPainting(true);
        EXPECT_TRUE(present(kGuideElements).filter("band").isEmpty());
        emit scene()->pointPicked(point(10, 0, 0));
        EXPECT_FALSE(command->areResultsShown());
        EXPECT_EQ(element("guide_preview"), nullptr);
        EXPECT_EQ(element("guide"), nullptr);
        EXPECT_FLOAT_EQ(panel()->getGroupOpacity(c.workingGroup), 100.0f);
        EXPECT_FLOAT_EQ(panel()->getGroupOpacity(c.otherGroup), 0.0f);
        // The stored area stays, and so does a later preview.
        EXPECT_NE(element("selection_guide_0"), nullptr);
        scene()->addObject3D(octahedron({0, 5, 0}, 1), "guide_preview", false, false);
        emit scene()->pointPicked(point(-10, 0, 5));
        emit scene()->pickContinuoslyEnd();
        EXPECT_NE(element("guide_preview"), nullptr);
    }
}

TEST_F(TadsGuideTest, CleaningAsksThenClearsThePaintingAndTheBandsButKeepsTheStoredAreas) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        command.reset();
        window->resetDocument();
        startPainting(200);
        stroke({point(-10, 0, 0), point(10, 0, 0)});
        setPainting(false);
        scene()->addObject3D(octahedron({0, 5, 0}, 1), "guide", false, false);
        const int reports = changed->count();
        markSaved();
        answers = {ok};
        asked.clear();
        ui->pbCleanBandsGuide->click();
        EXPECT_EQ(asked, QStringList({"Clean selection? | Are you sure you want to delete this selection?"}));
        EXPECT_EQ(paintedFaces() == 0, ok);
        EXPECT_EQ(archMesh().vertex_selection.count() == 0, ok);
        EXPECT_EQ(present(kGuideElements),
                  ok ? QStringList({"selection_guide_0", "selection_guide_1"}) : kGuideElements);
        EXPECT_EQ(element("guide") == nullptr, ok);
        EXPECT_EQ(changed->count(), reports + (ok ? 1 : 0));
        EXPECT_EQ(window->isModified(), ok);
    }
}

// Records as a preview job would hand them back.
TEST_F(TadsGuideTest, APreviewRecordShowsItsGuideOrKeepsThePreviousOne) {
    const struct {
        bool built;
        const char* error;
        const char* warning;  // "" for none
    } cases[] = {{true, "", ""},
                 {false, "", "The build gave no guide."},
                 {false, "The bands are too thin.", "The bands are too thin."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built);
        command.reset();
        window->resetDocument();
        startPainting(200);
        setPainting(false);
        Object3D* previous = scene()->addObject3D(octahedron({0, 5, 0}, 1), "guide_preview", false, false);
        panel()->setGroupOpacity(ExpanderGroup, 100, true);
        boxes.seen.clear();
        markSaved();
        window->setBusy(true, "Guide preview", true, false);

        auto job = std::make_unique<WorkerMakeFramework>();
        if (c.built) job->frameworkMesh.reset(octahedron({0, -5, 0}, 2));
        job->error = c.error;
        const Mesh* result = job->frameworkMesh.get();
        command->previewCompleted(std::move(job));
        if (*c.warning) {
            ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
            EXPECT_EQ(boxes.seen[0].text, "The guide preview has not been built.");
            EXPECT_EQ(boxes.seen[0].informative, c.warning);
        }
        settle();
        EXPECT_EQ(boxes.seen.isEmpty(), c.built);
        Object3D* preview = element("guide_preview");
        ASSERT_NE(preview, nullptr);
        if (c.built) {
            EXPECT_EQ(preview->mesh, result);
            EXPECT_EQ(preview->getColor(), QColor(0, 53, 83));
            EXPECT_FLOAT_EQ(preview->getAlpha(), 0.6f);
            EXPECT_FALSE(preview->flatShading);
            EXPECT_FALSE(preview->persistent);
        } else {
            EXPECT_EQ(preview, previous);
        }
        // The panel as after every preview: the upper arch at the preview opacity, the expander faint.
        EXPECT_FLOAT_EQ(panel()->getGroupOpacity(UpperArchGroup), 50.0f);
        EXPECT_FLOAT_EQ(panel()->getGroupOpacity(LowerArchGroup), 0.0f);
        EXPECT_FLOAT_EQ(panel()->getGroupOpacity(ExpanderGroup), 20.0f);
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTADSGuide);
        EXPECT_TRUE(ui->wizardframe->isEnabled());
        EXPECT_TRUE(window->isModified());
    }
}

}  // namespace
