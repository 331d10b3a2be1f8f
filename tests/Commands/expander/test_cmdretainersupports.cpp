// The retainer supports command on the real main window: a support defined by two picks on flat bands
// (its definition the control polygon of builders/retainersupport.h), a pick off the bands refused, the
// editor's points written back when the other support is chosen, redefinition, a built framework removed
// only after its question, the diameter, leaving mid-definition, and the preview of two supports on the
// small retainer of retainer_design.h.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QPushButton>
#include <QStackedWidget>

#include "3DObjects/Curve3D.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdretainersupports.h"
#include "builders/retainersupport.h"
#include "point_checks.h"
#include "retainer_fixture.h"
#include "view_clicks.h"

namespace {

using meshkernel::point;

// Title and text are joined by " | ", the form in which the fixture records its questions, so the
// whole question can be compared at once.
constexpr const char* kEdit =
    "Edit this support? | Are you sure to edit this support?\nAll elements build later "
    "using this element will be deleted.";

// The supports are checked through the objects they leave in the scene: a hidden mesh holding the
// definition, the visible curve, and the temporary markers of the picks.
class RetainerSupportsTest : public RetainerStepTest<CmdRetainerSupports> {
protected:
    void SetUp() override {
        RetainerStepTest::SetUp();
        scene()->addObject3D(octahedron({0, 0, -10}, 5), "upperArch", false, false);
        // Flat bands facing +z: every face's normal is the z axis.
        scene()->addObject3D(retainerdesign::flatArea(-8, -4, -3, 3, 0.5f), "band_0", false, false);
        // The bands lie on either side of x = 0 with a gap between them. Picks at x = -6 belong to
        // band 0 and picks at x = 6 to this one.
        scene()->addObject3D(retainerdesign::flatArea(4, 8, -3, 3, 0.5f), "band_1", false, false);
    }
    void startSupports() { start(createRetainerSupports); }
    QPushButton* supportButton(int support) { return support == 0 ? ui->pbRSupport0 : ui->pbRSupport1; }
    // Support `support` from band 0 at p0 to band 1 at p1.
    void defineSupport(int support, const point& p0 = {-6, -1, 0}, const point& p1 = {6, 2, 0}) {
        // This suits a support that does not exist yet. For a defined one the same button opens
        // the editor, and the two picks would not be taken as its ends.
        supportButton(support)->click();
        pick(p0, "band_0");
        pick(p1, "band_1");
    }
    // Returns a copy of the points, and an empty vector when the object is absent or has no mesh,
    // so that tests can ask for "no definition" without a null check.
    std::vector<point> definition(int support) {
        const Object3D* d = scene()->getObject3D(QStringLiteral("retsupp_def_%1").arg(support));
        return d && d->mesh ? d->mesh->vertices : std::vector<point>{};
    }
    // Takes the first message item found in the scene. A hidden message reads as empty, the same
    // as none at all, because the item may outlive the text's display.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    int pickMarkers() { return int(scene()->getMarkers3DContaining("Pick").size()); }
    // A built framework is two objects here. Removing it has to take both, so the tests look for
    // "supports" as well as "frameWork".
    void addFramework() {
        scene()->addObject3D(octahedron({0, 5, 0}, 2), "frameWork", false, false);
        scene()->addObject3D(octahedron({0, 6, 0}, 1), "supports", false, false);
    }
    bool has(const char* name) { return scene()->getObject3D(name) != nullptr; }
};

TEST_F(RetainerSupportsTest, TwoPicksOnTheBandsMakeTheSupportsPolygonAndCurve) {
    startSupports();
    ASSERT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageRetainerSupports);
    EXPECT_EQ(ui->pbRSupport0->text(), "Define");
    // The preview needs both supports and stays off until the second one is made.
    EXPECT_FALSE(ui->pbPreview_Retainer_Support->isEnabled());

    ui->pbRSupport0->click();
    EXPECT_TRUE(command->isDefining());
    EXPECT_TRUE(picking());
    EXPECT_TRUE(navigationLocked());
    EXPECT_FALSE(ui->pbRSupport0->isEnabled());
    EXPECT_FALSE(ui->pbRSupport1->isEnabled());
    // The second end has the smaller y: it comes first in the definition.
    pick({-6, 2, 0}, "band_0");
    EXPECT_EQ(pickMarkers(), 1);
    pick({6, -1, 0}, "band_1");

    // The expected polygon comes from the same builder, given the ends in the order they were
    // picked. The builder itself puts the end with the smaller y first: -1 is less than 2, so
    // point 0 is (6, -1, 0), the second pick.
    const std::unique_ptr<meshkernel::Mesh> want =
        supportControlPolygon({-6, 2, 0}, {0, 0, 1}, {6, -1, 0}, {0, 0, 1});
    const std::vector<point> got = definition(0);
    ASSERT_EQ(got.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        expectNear(got[i], want->vertices[i], 1e-5f, ("point " + std::to_string(i)).c_str());
    EXPECT_EQ(got.front(), point(6, -1, 0));
    EXPECT_FALSE(scene()->getObject3D("retsupp_def_0")->isVisible()) << "the definition is hidden";
    const Curve3D* curve = command->supportCurve(0);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getColor(), QColor(Qt::green));
    // Defining a support does not open its editor; that takes another click on the button, which
    // now reads "Edit".
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(pickMarkers(), 0);
    EXPECT_FALSE(command->isDefining());
    EXPECT_FALSE(picking());
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(ui->pbRSupport0->isEnabled() && ui->pbRSupport1->isEnabled());
    EXPECT_EQ(ui->pbRSupport0->text(), "Edit");
    EXPECT_GE(added->count(), 1);
    EXPECT_GE(changed->count(), 1);
    EXPECT_TRUE(command->isDefined());
    // One support is enough to count as defined, but completion needs both. The second one below
    // also switches the preview on.
    EXPECT_FALSE(command->isCompleted()) << "one support of two";
    EXPECT_FALSE(ui->pbPreview_Retainer_Support->isEnabled());

    defineSupport(1);
    EXPECT_NE(command->supportCurve(1), nullptr);
    EXPECT_TRUE(ui->pbPreview_Retainer_Support->isEnabled());
    EXPECT_TRUE(command->isCompleted());
}

// Double-clicks on the shown view from above: an opaque grey copy of the arch, which the visibility panel
// does not drive, lies over both bands.
TEST_F(RetainerSupportsTest, DoubleClicksReachTheBandsUnderTheArchsGreyCopy) {
    ASSERT_TRUE(viewclicks::viewReady(*scene()));
    Object3D* copy = scene()->addObject3D(retainerdesign::flatArea(-9, 9, -4, 4, 0.5f, 0.5f), "upper_refined",
                                          false, false);
    copy->setColor(QColor(100, 100, 100));
    scene()->setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    scene()->fitAllView();
    // The camera must really look down the z axis, otherwise the copy would not lie between the
    // viewer and the bands and the clicks would prove nothing.
    ASSERT_LT(meshkernel::dist(scene()->getViewDirection(), point(0, 0, -1)), 1e-5f);
    // The review step's annotations would take the picks as well; a workflow leaves it first.
    wizard->leaveCurrentStep();
    startSupports();
    ui->pbRSupport0->click();
    // The copy has to stay visible and opaque during the picks. If the command hid or faded it,
    // the double-clicks would reach the bands without any filter.
    ASSERT_TRUE(copy->isVisible() && copy->isOpaque());
    ASSERT_TRUE(viewclicks::doubleClickOn(*scene(), point(-6, 2, 0)));
    EXPECT_EQ(pickMarkers(), 1) << sceneMessage().toStdString();
    ASSERT_TRUE(viewclicks::doubleClickOn(*scene(), point(6, -1, 0)));
    const std::unique_ptr<meshkernel::Mesh> want =
        supportControlPolygon({-6, 2, 0}, {0, 0, 1}, {6, -1, 0}, {0, 0, 1});
    const std::vector<point> got = definition(0);
    ASSERT_EQ(got.size(), 6u) << sceneMessage().toStdString();
    // Clicks land on whole pixels, so the ends are compared to 0.05 here, against 1e-5 where the
    // points are passed in directly.
    for (std::size_t i = 0; i < 6; ++i)
        expectNear(got[i], want->vertices[i], 0.05f, ("point " + std::to_string(i)).c_str());
    EXPECT_FALSE(command->isDefining());
    // The filter that lets clicks through the copy must go with the definition, or later picks
    // would still pass over other objects.
    EXPECT_FALSE(scene()->hasObjectPickFilter()) << "later picks are ordinary ones";
}

TEST_F(RetainerSupportsTest, APickOffTheBandsIsRefusedAndAFaceOutsideTheBandKeepsTheNormal) {
    startSupports();
    ui->pbRSupport0->click();
    pick({-6, 0, 0}, "band_0");
    // A refused pick costs nothing: the first end is kept, the command goes on waiting, and the
    // next pick on a band completes the support.
    pick({0, 0, -5}, "upperArch");
    EXPECT_EQ(sceneMessage(), "Please select the support's\nend-points on the bands");
    EXPECT_EQ(command->pickedCount(), 1);
    EXPECT_TRUE(picking());
    EXPECT_EQ(command->supportCurve(0), nullptr);
    pick({6, 0, 0}, "band_1");
    ASSERT_EQ(definition(0).size(), 6u);
    // Both ends have y = 0, so neither is smaller and the order of the picks is kept.
    EXPECT_EQ(definition(0).front(), point(-6, 0, 0));
    EXPECT_EQ(definition(0).back(), point(6, 0, 0));
    // Faces the picked band does not have keep the normals of the last picks, lifting the ends along z.
    ui->pbRSupport1->click();
    // Neither -1 nor 1048576 is a face of the band, so no normal can be read and the one from the
    // earlier support serves again. It is the z axis, which puts the second point 3 above its end:
    // (-6, 1, 0) becomes (-6, 1, 3).
    pick({-6, 1, 0}, "band_0", -1);
    pick({6, 1, 0}, "band_1", 1 << 20);
    ASSERT_EQ(definition(1).size(), 6u);
    EXPECT_EQ(definition(1)[1], point(-6, 1, 3));
    EXPECT_EQ(definition(1)[4], point(6, 1, 3));
}

TEST_F(RetainerSupportsTest, TheOtherSupportsButtonWritesTheEditedPointsBackFirst) {
    startSupports();
    defineSupport(0);
    defineSupport(1);
    ui->pbRSupport0->click();
    ASSERT_NE(command->editor(), nullptr);
    // The editor carries the number of its support as text, which tells the two supports apart
    // when the edit moves from one to the other.
    EXPECT_EQ(command->editor()->getName(), "0");
    EXPECT_EQ(ui->pbRSupport0->text(), "Redefine");
    const int addedBefore = added->count();
    // The move changes the editor's curve at once. The definition is read after the switch to the
    // other support, which has to write the points back before it opens the next editor.
    command->editor()->setPoint(0, point(-7, 0, 1));
    EXPECT_GT(added->count(), addedBefore) << "every editor change is reported";

    ui->pbRSupport1->click();
    EXPECT_EQ(definition(0).front(), point(-7, 0, 1));
    ASSERT_NE(command->editor(), nullptr);
    EXPECT_EQ(command->editor()->getName(), "1");
    EXPECT_EQ(ui->pbRSupport0->text(), "Edit");
    EXPECT_EQ(ui->pbRSupport1->text(), "Redefine");
    EXPECT_TRUE(asked.isEmpty()) << "editing asks nothing without a framework";
}

TEST_F(RetainerSupportsTest, TheButtonOfTheSupportInEditAsksToRedefineIt) {
    startSupports();
    defineSupport(0);
    defineSupport(1);
    ui->pbRSupport0->click();
    ASSERT_NE(command->editor(), nullptr);
    const QString question = "Redefine this support bar? | This support bar is already defined.";
    // Refusing leaves everything in place: curve, open editor, button text and preview.
    answers = {false};
    ui->pbRSupport0->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(question));
    EXPECT_NE(command->supportCurve(0), nullptr);
    EXPECT_NE(command->editor(), nullptr) << "the edit goes on";
    EXPECT_EQ(ui->pbRSupport0->text(), "Redefine");
    EXPECT_TRUE(ui->pbPreview_Retainer_Support->isEnabled());

    // Accepting drops the curve, the definition and the editor together and goes straight on to
    // waiting for the picks of the same support, so the navigation is locked again.
    answers = {true};
    ui->pbRSupport0->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(question));
    EXPECT_EQ(command->supportCurve(0), nullptr);
    EXPECT_TRUE(definition(0).empty());
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_TRUE(command->isDefining());
    EXPECT_EQ(command->activeSupportIndex(), 0);
    EXPECT_TRUE(navigationLocked());
    EXPECT_FALSE(ui->pbPreview_Retainer_Support->isEnabled()) << "one support left";
}

// A support button removes a built or sculpted framework only after its question.
TEST_F(RetainerSupportsTest, ABuiltFrameworkGoesOnlyAfterTheQuestion) {
    // The framework takes two forms: the built pair "frameWork" and "supports", or a single
    // sculpted "frameWork_refined". The button has to recognise either and ask the same question.
    for (bool sculpted : {false, true}) {
        SCOPED_TRACE(sculpted ? "sculpted" : "built");
        if (sculpted)
            scene()->addObject3D(octahedron({0, 5, 0}, 2), "frameWork_refined", false, false);
        else
            addFramework();
        startSupports();
        const auto framework = [this] { return has("frameWork") || has("frameWork_refined"); };
        asked.clear();
        answers = {false};
        ui->pbRSupport0->click();
        // The refusal must keep the framework and must not start a definition. Accepting the same
        // question below does both in one click.
        EXPECT_EQ(asked, QStringList{kEdit});
        EXPECT_TRUE(framework());
        EXPECT_FALSE(command->isDefining());
        answers = {true};
        ui->pbRSupport0->click();
        EXPECT_FALSE(framework() || has("supports"));
        EXPECT_TRUE(command->isDefining());
        command->leaveCommand();
        command.reset();
    }
}

TEST_F(RetainerSupportsTest, EnteringTheStepKeepsABuiltFramework) {
    addFramework();
    startSupports();
    command->leaveCommand();
    // The same command is entered a second time. Neither leaving nor entering may remove the
    // framework or ask about it, since the user has changed nothing yet.
    command->initWithPreselections();
    EXPECT_TRUE(has("frameWork") && has("supports"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(RetainerSupportsTest, TheDiameterIsTheRetainerSupportsAndAsksOnlyOverAFramework) {
    startSupports();
    EXPECT_NEAR(ui->dsbSupportsDiameter_Retainer->value(), double(wizard->supportsDiameter()), 1e-6);
    ui->dsbSupportsDiameter_Retainer->setValue(1.6);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FLOAT_EQ(wizard->supportsDiameter(), 1.6f);
    // The page and the wizard speak of a diameter, while the preferences store a radius: 1.6 is
    // kept as 0.8.
    EXPECT_FLOAT_EQ(wizard->processPrefs.retainerSupportsRadius, 0.8f);

    addFramework();
    answers = {false};
    ui->dsbSupportsDiameter_Retainer->setValue(1.2);
    // Exactly one question, although the refusal sets the spin box back from 1.2 to 1.6. That
    // second change of value must not be taken for another edit, or it would ask again.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Redefine this parameter?"));
    EXPECT_DOUBLE_EQ(ui->dsbSupportsDiameter_Retainer->value(), 1.6) << "the refusal puts the value back";
    EXPECT_FLOAT_EQ(wizard->supportsDiameter(), 1.6f);
    EXPECT_TRUE(has("frameWork"));
    answers = {true};
    ui->dsbSupportsDiameter_Retainer->setValue(1.2);
    EXPECT_FLOAT_EQ(wizard->supportsDiameter(), 1.2f);
    EXPECT_FALSE(has("frameWork"));
}

TEST_F(RetainerSupportsTest, LeavingAbandonsAPendingDefinitionAndClosesTheEditor) {
    startSupports();
    ui->pbRSupport0->click();
    pick({-6, 0, 0}, "band_0");
    ASSERT_EQ(pickMarkers(), 1);
    command->leaveCommand();
    EXPECT_EQ(pickMarkers(), 0);
    EXPECT_FALSE(command->isDefining());
    EXPECT_FALSE(picking());
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(sceneMessage().isEmpty());
    // With the first pick kept this one would complete the support. Leaving must have dropped both
    // the first end and the wait for picks.
    pick({6, 0, 0}, "band_1");
    EXPECT_EQ(command->supportCurve(0), nullptr) << "a pick after leaving builds nothing";

    command->initWithPreselections();
    defineSupport(0);
    ui->pbRSupport0->click();
    ASSERT_NE(command->editor(), nullptr);
    command->editor()->setPoint(0, point(-7, 1, 1));
    // Leaving treats an unfinished definition and an open editor differently: the first is
    // dropped, while the edited points are written into the definition and the support stays.
    command->leaveCommand();
    EXPECT_EQ(command->editor(), nullptr);
    EXPECT_EQ(definition(0).front(), point(-7, 1, 1));
    EXPECT_NE(command->supportCurve(0), nullptr);
}

// The supports belong to the retainer's secondary part: the preview shows them in its one mesh.
TEST_F(RetainerSupportsTest, ThePreviewShowsBothSupportsWithTheRetainer) {
    // The fixture's own arch and bands go first, because the retainer design brings its own, and
    // the picks below name its bands 0 to 3.
    for (const char* name : {"upperArch", "band_0", "band_1"})
        scene()->removeObject3DNamed(name, false);
    addRetainerDesign();
    startSupports();
    // The helper joins band 0 and band 1, so the support between bands 2 and 3 is picked by hand
    // here.
    supportButton(0)->click();
    pick({-1.5f, -1, 0}, "band_2");
    pick({1.5f, -1.5f, 0}, "band_3");
    supportButton(1)->click();
    pick({-5.5f, -1, 0}, "band_0");
    pick({5.5f, -1.5f, 0}, "band_1");
    ASSERT_TRUE(ui->pbPreview_Retainer_Support->isEnabled());
    const meshkernel::Mesh* preview = previewAfter(ui->pbPreview_Retainer_Support);
    ASSERT_NE(preview, nullptr);
    // The areas' shell stays within a millimetre of the top face; the supports rise 3 mm above it.
    int lifted = 0;
    // A height of 2 separates the two parts: the shell ends about 1 above the top face and the
    // supports reach 3, so a vertex higher than 2 can only belong to a support.
    for (const point& v : preview->vertices)
        if (v[2] > 2.0f) ++lifted;
    EXPECT_GT(lifted, 0) << "the supports are in the preview";
    EXPECT_EQ(scene()->getObject3D("supports"), nullptr) << "no second preview mesh";
}

}  // namespace
