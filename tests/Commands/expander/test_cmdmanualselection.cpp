// The band areas command on the real main window, painted by emitting the scene's picking signals on a
// flat pad: the brush radius with its tooltip and presets, the deselect key, the elements of a kind split
// by side and numbered over the sides, the signals per kind and per scheme family, extensions kept off the
// bands, switching kinds, the next stroke's clean-up, clean and redefine with their questions, the build
// parameters, the first start of an opened project and leaving the step.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/kdtree.h"
#include "manual_selection_fixture.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// One point on each side of x = 0: the left one falls in selection_0 and selection_2, the right
// one in selection_1 and selection_3. They are 12 mm apart, so even the widest brush, with its 5
// mm radius, leaves a gap between the two strokes.
const point kLeft(-6, 0, 0), kRight(6, 0, 0);

TEST_F(ManualSelectionTest, StartsPaintingOnItsPageWithTheWorkflowOffsets) {
    addArch();
    // The offsets go into the workflow before start(), because the checks below expect the page to
    // take its box values from there when the step begins.
    wizard->setBandExtOffset(1.2f);
    wizard->setExtensionIntOffset(0.05f);
    start();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageSelection);
    EXPECT_EQ(command->uiStep(), 1);
    EXPECT_TRUE(scene()->isContinuousPickMode());
    EXPECT_EQ(scene()->getPickTarget(), scene()->getObject3D("upperArch"));
    EXPECT_FALSE(ui->pbRedefineSelection->isVisible());
    EXPECT_TRUE(ui->hsLocalSelectionRadius->isEnabled());
    // The workflow holds the float 1.2f, which is not exactly 1.2. The exact comparison still
    // holds because a QDoubleSpinBox rounds what it is given to its number of decimals.
    EXPECT_DOUBLE_EQ(ui->dsbExtOffset_Bands->value(), 1.2);
    EXPECT_DOUBLE_EQ(ui->dsbIntOffset_Extensions->value(), 0.05);
    // The empty preset buttons show the percentages they set.
    EXPECT_EQ(ui->pbPrefRadius1_Bands->text(), "25%");
    EXPECT_EQ(ui->pbPrefRadius2_Bands->text(), "50%");
    EXPECT_FALSE(command->isDefined());
    EXPECT_FALSE(command->isCompleted());
}

TEST_F(ManualSelectionTest, TheSliderSetsTheBrushAsAFractionOfTheArchWithItsTooltip) {
    addArch();
    start();
    // The slider counts in tenths of a percent and 1000 stands for 5 mm, so the radius is value /
    // 200: 100 gives 10% and 0.5 mm, 10 gives 1% and 0.05 mm.
    const struct {
        int value;
        float radius;
        const char* tip;
    } cases[] = {{100, 0.5f, "10% - 0.50mm"}, {10, 0.05f, "1% - 0.05mm"}, {1000, 5.0f, "100% - 5.00mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        setRadiusSlider(c.value);
        // The brush keeps its radius squared, hence the root before comparing millimetres.
        EXPECT_NEAR(std::sqrt(command->brush().radius2()), c.radius, 1e-4f);
        EXPECT_EQ(ui->hsLocalSelectionRadius->toolTip(), QString(c.tip));
        ASSERT_NE(command->brushMarker(), nullptr);
        EXPECT_TRUE(command->brushMarker()->isVisible());
        EXPECT_NEAR(command->brushMarker()->getRadius(), c.radius, 1e-4f);
    }
    // The marker stays in view while the value changes and goes only with the slider's release
    // signal, so the test emits that signal itself.
    emit ui->hsLocalSelectionRadius->sliderReleased();
    EXPECT_FALSE(command->brushMarker()->isVisible());

    // 250 and 500 are the 25% and 50% written on the buttons, or 1.25 mm and 2.5 mm by the same
    // value / 200; the default button goes back to 100, or 0.5 mm.
    const struct {
        QPushButton* button;
        int value;
    } presets[] = {
        {ui->pbPrefRadius1_Bands, 250}, {ui->pbPrefRadius2_Bands, 500}, {ui->pbDefaultRadius_Bands, 100}};
    for (const auto& p : presets) {
        p.button->click();
        EXPECT_EQ(ui->hsLocalSelectionRadius->value(), p.value);
        EXPECT_NEAR(std::sqrt(command->brush().radius2()), float(p.value) / 200.0f, 1e-4f);
        // A preset is a single click with no release to follow, so the marker must not be left
        // showing after it.
        EXPECT_FALSE(command->brushMarker()->isVisible());
    }
}

TEST_F(ManualSelectionTest, TheDeselectKeyClearsMarksAndTurnsTheCursorGreen) {
    // The shared key check gets its fresh start, its probe for marks and its marker as callables.
    // The marker has to be asked for each time, since the first callable replaces the command and
    // a pointer taken earlier would dangle.
    checkBrushKeys(
        window.get(), scene(), *preferences,
        [&] {
            command.reset();
            window->resetDocument();
            startPainting(200);
        },
        [&](const point& p) { return marked(p); }, [&] { return command->brushMarker(); });
}

TEST_F(ManualSelectionTest, BandsSplitBySideAndAreNumberedOverTheSidesThatExist) {
    // An area's number names its side, 0 for left and 1 for right, while bands are counted over
    // the sides that were painted. With the right side alone, selection_1 therefore goes with
    // band_0, not band_1.
    const struct {
        const char* what;
        std::vector<point> picks;
        QStringList elements;
    } cases[] = {{"both molars", {kLeft, kRight}, {"selection_0", "selection_1", "band_0", "band_1"}},
                 {"the right side alone", {kRight}, {"selection_1", "band_0"}},
                 {"the left side alone", {kLeft}, {"selection_0", "band_0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        command.reset();
        window->resetDocument();
        startPainting(200);
        stroke(c.picks);
        EXPECT_TRUE(command->isDefined());
        // Painting is enough to make the step defined, but it is not completed while its bands
        // have not been built.
        EXPECT_FALSE(command->isCompleted());
        EXPECT_TRUE(command->makeBands(0));
        // This has to stop the test on failure, because the lookups below dereference the elements
        // by these names.
        ASSERT_EQ(present(kAllAreaElements), c.elements);
        for (const QString& name : c.elements) {
            Object3D* element = scene()->getObject3D(name);
            EXPECT_FALSE(element->isVisible()) << name.toStdString();
            // Only the painted areas are persistent. A band can be made again from its area, which
            // the test of an opened project below relies on.
            EXPECT_EQ(element->persistent, name.startsWith("selection")) << name.toStdString();
        }
        const Object3D* band = scene()->getObject3D("band_0");
        EXPECT_EQ(band->getColor(), QColor(Qt::blue));
        // The band is the first selection element on its side, smoothed and subdivided once.
        const Object3D* area = scene()->getObject3D(c.elements[0]);
        // One subdivision cuts each triangle into four, so an area of 40 faces would give a band
        // of 160.
        EXPECT_EQ(band->mesh->faces.size(), 4 * area->mesh->faces.size());
        const bool right = c.elements[0] == "selection_1";
        EXPECT_EQ(area->mesh->barycenter()[0] > 0, right);
    }
}

TEST_F(ManualSelectionTest, BandsReportAndMarkTheDocumentExtensionsDoNeither) {
    startPainting(200);
    // Nothing painted: nothing built, nothing reported.
    markSaved();
    EXPECT_FALSE(command->makeBands(0));
    EXPECT_EQ(added->count(), 0);
    EXPECT_FALSE(window->isModified());

    stroke({kLeft});
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
    // The modified flag is cleared here so that the check after makeBands shows the effect of the
    // build and not that of the stroke.
    markSaved();
    EXPECT_TRUE(command->makeBands(0));
    EXPECT_EQ(added->count(), 1);
    EXPECT_TRUE(window->isModified());

    ui->pbExtensionsSelection->click();
    stroke({kRight});
    // The count is taken after the switch of kind and the stroke, so that whatever those two
    // report is left out and only makeBands(1) is measured.
    const int bandReports = added->count();
    markSaved();
    EXPECT_TRUE(command->makeBands(1));
    EXPECT_EQ(added->count(), bandReports);
    EXPECT_FALSE(window->isModified());
    // Areas are numbered by kind times two plus side, so the right side of the extensions, kind 1,
    // is 2 + 1 = 3.
    EXPECT_TRUE(has("selection_3"));
    // Asking clears the flag: the first call reports the change and the second, with nothing done
    // in between, reports none. A caller that needs the answer twice must keep it.
    EXPECT_TRUE(command->isChanged());
    EXPECT_FALSE(command->isChanged());
}

TEST_F(ManualSelectionTest, AStrokeReportsThroughTheLaterStepsInMirvoAndFourTadArmSchemes) {
    // Schemes 21 and 6 keep the changed signal silent after a stroke, but the document counts as
    // modified in all four. The expected count drops from 1 to 0 between the first two cases, so
    // the recorder must start anew with each command.
    const struct {
        int scheme;
        int definitionChanged;
    } cases[] = {{0, 1}, {21, 0}, {6, 0}, {12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        command.reset();
        window->resetDocument();
        // The scheme is set while no command exists, so the new one works under it from its start.
        wizard->setScheme(c.scheme);
        startPainting(200);
        stroke({kLeft});
        EXPECT_EQ(changed->count(), c.definitionChanged);
        EXPECT_TRUE(window->isModified());
    }
}

TEST_F(ManualSelectionTest, DistalizerStrokesReportOnlyWhenTheAreaAppearsOrGoes) {
    wizard->setScheme(54);
    startPainting(200);
    EXPECT_TRUE(command->needsPostProcessing());
    // No selection before and none after: nothing to say.
    markSaved();
    // The point is 30 mm above the flat pad and the brush reaches 1 mm, so this stroke touches no
    // vertex.
    stroke({point(0, 30, 0)});
    EXPECT_EQ(changed->count(), 0);
    EXPECT_FALSE(window->isModified());
    stroke({kLeft});
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
    // The distalizer scheme finishes with its post-processing, not with the bands.
    EXPECT_TRUE(command->makeBands(0));
    EXPECT_FALSE(command->isCompleted());
    EXPECT_TRUE(command->isDefined());
}

TEST_F(ManualSelectionTest, ExtensionsLoseWhatLiesOnTheBands) {
    startPainting(300);
    stroke({kLeft});
    ui->pbExtensionsSelection->click();
    ASSERT_TRUE(has("selection_0"));
    // The band kind shows as its bands while extensions are painted, and the arch holds no marks.
    EXPECT_TRUE(scene()->getObject3D("band_0")->isVisible());
    EXPECT_FALSE(marked(kLeft));
    // At 300 the brush radius is 1.5 mm. The band disc spans x = -7.5 to -4.5, and these strokes,
    // centred at x = -4.5 and -3.5, span -6 to -2 together. They overlap the band and also reach
    // beyond it, so something is cut away and something remains.
    stroke({kLeft + point(1.5f, 0, 0), kLeft + point(2.5f, 0, 0)});
    ui->pbBandsSelection->click();
    ASSERT_TRUE(has("selection_2"));
    EXPECT_TRUE(scene()->getObject3D("band_2")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("band_0")->isVisible());
    EXPECT_EQ(scene()->getObject3D("band_2")->getColor(), QColor(Qt::cyan));
    const Mesh& band = *scene()->getObject3D("selection_0")->mesh;
    const Mesh& extension = *scene()->getObject3D("selection_2")->mesh;
    // The tree holds the band area's vertices, and -1 from a lookup means that none was found
    // close by. Even a border vertex shared by the two areas would fail the loop below.
    const meshkernel::KDtree bandTree(band.vertices);
    for (const point& v : extension.vertices)
        EXPECT_EQ(bandTree.nearest_index(v.data(), 0.01f), -1) << v[0] << " " << v[2];
    // Back in the bands, the stored band area is marked again.
    EXPECT_TRUE(marked(kLeft));
    // This point is 2.5 mm from the band's centre, outside its 1.5 mm disc. It was painted as an
    // extension, so its mark must not show while bands are edited.
    EXPECT_FALSE(marked(kLeft + point(2.5f, 0, 0)));
}

TEST_F(ManualSelectionTest, ExtensionsPaintedOnlyOnTheBandsGiveNoElements) {
    startPainting(300);
    stroke({kLeft});
    ui->pbExtensionsSelection->click();
    // The brush shrinks to 0.5 mm, so the extension stroke at the same centre lies wholly inside
    // the 1.5 mm band disc and nothing of it is left after the cut.
    setRadiusSlider(100);
    stroke({kLeft});
    ui->pbBandsSelection->click();
    EXPECT_EQ(present(kAllAreaElements), QStringList({"selection_0", "band_0"}));
}

TEST_F(ManualSelectionTest, SwitchingKindsWithoutPaintingKeepsTheirElements) {
    startPainting(200);
    paintExtension(kRight);
    ASSERT_EQ(present(kAllAreaElements), QStringList({"selection_3", "band_2"}));
    // The names alone would not reveal an area that was rebuilt with a different extent, so the
    // face count is compared as well.
    const std::size_t faces = scene()->getObject3D("selection_3")->mesh->faces.size();
    ui->pbExtensionsSelection->click();
    ui->pbBandsSelection->click();
    // The second click picks the kind that is already in edit, which must not disturb the elements
    // either.
    ui->pbBandsSelection->click();
    EXPECT_EQ(present(kAllAreaElements), QStringList({"selection_3", "band_2"}));
    EXPECT_EQ(scene()->getObject3D("selection_3")->mesh->faces.size(), faces);
}

TEST_F(ManualSelectionTest, TheNextStrokeRemovesTheElementsOfTheKindInEditAndThePreview) {
    startPainting(200);
    paintExtension(kRight);
    stroke({kLeft});
    command->makeBands(0);
    // Any object under this name serves as the preview here, since the stroke is expected to
    // remove it by name.
    scene()->addObject3D(bandPad(), "frameWork_preview", false, false);
    ASSERT_EQ(present(kAllAreaElements), QStringList({"selection_0", "selection_3", "band_0", "band_2"}));
    // The preview and the bands survive until the user paints again.
    stroke({kLeft + point(0, 0, 3)});
    // Bands are in edit, so only their area and band go. The extension pair stays, and band_2
    // keeps its number although band_0 is gone.
    EXPECT_EQ(present(kAllAreaElements), QStringList({"selection_3", "band_2"}));
    EXPECT_FALSE(has("frameWork_preview"));
    EXPECT_TRUE(marked(kLeft));
    EXPECT_TRUE(marked(kLeft + point(0, 0, 3)));
}

TEST_F(ManualSelectionTest, CleanAsksThenDropsTheSelectionAndTheElementsOfTheKind) {
    startPainting(200);
    stroke({kLeft});
    command->makeBands(0);
    const int reports = changed->count();
    // The list answers the questions in order. This single no is used up by the first click, and
    // the later ones, with no answer queued, go through as yes.
    answers = {false};
    ui->pbCleanSelection->click();
    EXPECT_EQ(asked.value(0), "Clean selection? | Are you sure you want to delete this selection?");
    EXPECT_TRUE(marked(kLeft));
    EXPECT_TRUE(has("band_0"));
    EXPECT_EQ(changed->count(), reports);

    ui->pbCleanSelection->click();
    EXPECT_FALSE(marked(kLeft));
    EXPECT_FALSE(has("band_0"));
    EXPECT_FALSE(has("selection_0"));
    EXPECT_EQ(changed->count(), reports + 1);
    // An empty selection is cleaned all the same and reported again.
    ui->pbCleanSelection->click();
    EXPECT_EQ(changed->count(), reports + 2);
}

TEST_F(ManualSelectionTest, RedefineAsksThenPaintsAgainOverTheSameMarks) {
    startPainting(200);
    stroke({kLeft});
    // Going to the extensions and back makes the command build the bands, so the next start finds
    // a stored area and opens in step 2 instead of in painting.
    ui->pbExtensionsSelection->click();
    ui->pbBandsSelection->click();
    command->leaveCommand();
    start();
    ASSERT_EQ(command->uiStep(), 2);
    EXPECT_FALSE(scene()->isContinuousPickMode());
    // isVisibleTo asks whether the button would show if its page did, so the result does not
    // depend on the page or the window being on screen.
    EXPECT_TRUE(ui->pbRedefineSelection->isVisibleTo(ui->pageSelection));
    EXPECT_FALSE(ui->hsLocalSelectionRadius->isEnabled());
    EXPECT_TRUE(ui->pbPreview_Bands->isEnabled());
    EXPECT_TRUE(marked(kLeft));

    answers = {false};
    ui->pbRedefineSelection->click();
    EXPECT_EQ(command->uiStep(), 2);
    EXPECT_TRUE(has("selection_0"));
    ui->pbRedefineSelection->click();
    EXPECT_TRUE(
        asked.value(1).startsWith("Redefine bands? | Are you sure to redefine the bands selection?\nAll "
                                  "elements build later using this element will be deleted."));
    EXPECT_EQ(command->uiStep(), 1);
    EXPECT_TRUE(scene()->isContinuousPickMode());
    // The built elements are dropped but the marks stay, so the user goes on from the earlier area
    // and need not paint it again.
    EXPECT_FALSE(has("selection_0"));
    EXPECT_FALSE(has("band_0"));
    EXPECT_TRUE(marked(kLeft));
    EXPECT_FALSE(ui->pbRedefineSelection->isVisibleTo(ui->pageSelection));
}

TEST_F(ManualSelectionTest, ParametersDropThePreviewAndResettingThemDoesNot) {
    addArch();
    start();
    // Each parameter change takes the preview away, so every case has to put it back first.
    const auto preview = [&] { scene()->addObject3D(bandPad(), "frameWork_preview", false, false); };
    const struct {
        QDoubleSpinBox* box;
        double value;
        // A pointer to the workflow's getter lets one loop check that each box writes to its own
        // parameter and not to a neighbour's.
        float (Wizard::*read)() const;
    } cases[] = {{ui->dsbExtOffset_Bands, 1.1, &Wizard::bandExtOffset},
                 {ui->dsbIntOffset_Bands, 0.07, &Wizard::bandIntOffset},
                 {ui->dsbExtOffset_Extensions, 0.6, &Wizard::extensionExtOffset},
                 {ui->dsbIntOffset_Extensions, 0.03, &Wizard::extensionIntOffset}};
    for (const auto& c : cases) {
        preview();
        c.box->setValue(c.value);
        EXPECT_NEAR((wizard->*c.read)(), c.value, 1e-6);
        EXPECT_FALSE(has("frameWork_preview"));
    }

    preview();
    // Set directly in the workflow, the value passes the box by, and the preview is still there
    // when it is checked below.
    wizard->setBandExtOffset(1.4f);
    // Resetting asks two questions. The first decides whether anything is reset at all, and the
    // reset goes ahead here although the second is declined.
    answers = {true, false};
    ui->pbResetPrefs_Bands->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(has("frameWork_preview"));
    // The boxes show the workflow's values as far as their ranges and decimals take them.
    const auto shown = [](QDoubleSpinBox* box, float value) {
        // The value is first clamped to the box's range and then rounded to two decimals: 1.234
        // within the range becomes 1.23.
        return std::round(std::clamp(double(value), box->minimum(), box->maximum()) * 100.0) / 100.0;
    };
    EXPECT_NEAR(ui->dsbExtOffset_Bands->value(), shown(ui->dsbExtOffset_Bands, wizard->bandExtOffset()),
                1e-6);
    EXPECT_NEAR(ui->dsbIntOffset_Extensions->value(),
                shown(ui->dsbIntOffset_Extensions, wizard->extensionIntOffset()), 1e-6);
    EXPECT_NE(ui->dsbExtOffset_Bands->value(), 1.1);
    // Cancelled at the first question, nothing is reset.
    wizard->setBandExtOffset(1.4f);
    answers = {false};
    ui->pbResetPrefs_Bands->click();
    // Only one question is added to the earlier two, so a no to the first also skips the second.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FLOAT_EQ(wizard->bandExtOffset(), 1.4f);
}

TEST_F(ManualSelectionTest, DisablingTheUndercutCorrectionAsksFirst) {
    addArch();
    start();
    scene()->addObject3D(bandPad(), "frameWork_preview", false, false);
    answers = {false};
    // The click has already checked the box when the question comes, so a refusal must uncheck it
    // again and leave both the workflow flag and the preview as they were.
    ui->cbDisableUndercutCorrection->click();
    EXPECT_FALSE(ui->cbDisableUndercutCorrection->isChecked());
    EXPECT_FALSE(wizard->undercutsCorrectionDisabled());
    EXPECT_TRUE(has("frameWork_preview"));
    ui->cbDisableUndercutCorrection->click();
    EXPECT_TRUE(wizard->undercutsCorrectionDisabled());
    EXPECT_FALSE(has("frameWork_preview"));
    EXPECT_EQ(wizard->workingModelName(), "upperArch");
    // Clearing it asks nothing.
    ui->cbDisableUndercutCorrection->click();
    EXPECT_FALSE(wizard->undercutsCorrectionDisabled());
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(ManualSelectionTest, TheFirstStartOfAnOpenedProjectBuildsMissingBandsQuietly) {
    Object3D* arch = addArch();
    // A stored band area without its band, and an extension area with one (the reader makes them).
    Mesh* area = new Mesh(*arch->mesh);
    // The extension area keeps the first 40 faces of the arch and the band area below keeps the
    // last 40.
    area->faces.resize(40);
    Mesh* bandArea = new Mesh(*arch->mesh);
    bandArea->faces.erase(bandArea->faces.begin(), bandArea->faces.end() - 40);
    // Both copies still carry every vertex of the arch. This loop keeps only those their faces use
    // and renumbers the faces to match.
    for (Mesh* m : {area, bandArea}) {
        std::vector<int> used(m->vertices.size(), 0);
        for (const Mesh::Face& f : m->faces)
            for (int v : f)
                used[std::size_t(v)] = 1;
        std::vector<meshkernel::point> kept;
        std::vector<int> index(m->vertices.size(), -1);
        // The new index is read from the size of kept before the vertex is appended, so the order
        // of the two expressions matters. With used = {0, 1, 1} the index becomes {-1, 0, 1} and
        // two vertices are kept.
        for (std::size_t v = 0; v < used.size(); ++v)
            if (used[v]) index[v] = int(kept.size()), kept.push_back(m->vertices[v]);
        for (Mesh::Face& f : m->faces)
            f = {index[std::size_t(f[0])], index[std::size_t(f[1])], index[std::size_t(f[2])]};
        m->vertices = kept;
        // The normals belonged to the old vertex list and no longer match the shortened one.
        m->normals.clear();
    }
    scene()->addObject3D(area, "selection_2", false, true);
    scene()->addObject3D(new Mesh(*area), "band_2", false, false);
    scene()->addObject3D(bandArea, "selection_1", false, true);
    // Adding the elements is put behind the saved mark, so a modified document afterwards could
    // only come from start().
    markSaved();
    start();
    EXPECT_EQ(present(kAllAreaElements), QStringList({"selection_1", "selection_2", "band_0", "band_2"}));
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(added->count(), 0);
    EXPECT_EQ(changed->count(), 0);
    // The kind in edit is marked on the arch; the other kind shows as its band.
    EXPECT_EQ(archMesh().face_selection.count(), 40u);
    EXPECT_TRUE(scene()->getObject3D("band_2")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("band_0")->isVisible());
    EXPECT_EQ(command->uiStep(), 2);
    EXPECT_TRUE(command->isCompleted());
}

TEST_F(ManualSelectionTest, LeavingBuildsWhatWasPaintedAndStopsListening) {
    startPainting(200);
    stroke({kLeft, kRight});
    command->leaveCommand();
    EXPECT_EQ(present(kAllAreaElements), QStringList({"selection_0", "selection_1", "band_0", "band_1"}));
    EXPECT_FALSE(scene()->isContinuousPickMode());
    EXPECT_EQ(command->brushMarker(), nullptr);
    EXPECT_EQ(archMesh().vertex_selection.count(), 0u);
    // The scene still sends its picking signals, but the command that was left must no longer act
    // on them.
    stroke({point(0, 0, 0)});
    EXPECT_FALSE(marked(point(0, 0, 0)));
    EXPECT_TRUE(command->isCompleted());

    // Leaving again after a visit without strokes rebuilds nothing and leaves the document alone.
    start();
    // Saved again after the restart, so the check below concerns only the second leave.
    markSaved();
    command->leaveCommand();
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(added->count(), 0);

    command->cleanResults();
    EXPECT_TRUE(present(kAllAreaElements).isEmpty());

    // Deleted after it was left, the command leaves the pick mode to whichever command paints now.
    scene()->setContinuousPickMode(true);
    command.reset();
    EXPECT_TRUE(scene()->isContinuousPickMode());
}

}  // namespace
