// The TADs' road (upper arch, scan bodies), walked in the shown window: the workflow page with the arches
// imported, the upper one carrying four scan bodies on its palate; each TAD identified from a double-click
// on its scan body and the rings' external diameter raised on the same page; Next prepares the arch; the
// orientation from five double-clicked reference points, the expander placed, the bands painted on both
// first molars with the undercut correction left as it starts, the anterior arms double-clicked on the TAD
// screws and the posterior ones on the bands, the anterior support made between the TADs' rings and the
// posterior one double-clicked across the palate, the framework built, exported and read back with its
// rings, arms and supports; then saved, the program closed and started again, and the project opened with
// every step's result.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionSpinBox>
#include <QToolButton>

#include "3DObjects/Curve3D.h"
#include "road_window.h"
#include "synthetic_tads.h"

namespace roads {
namespace {

class TadsRoad : public RoadTest {
protected:
    // The upper arch with its palate and four scan bodies standing on it, turned as the scan comes in.
    void tadArches() {
        ASSERT_NO_FATAL_FAILURE(arches());
        tads = synthetic::palateTads(synthetic::TadBody::ScanBody);
        Mesh standard(*upperArch.arch.original);
        synthetic::appendPalate(standard, true, 0.5f);
        synthetic::addTads(standard, tads);
        for (point& v : standard.vertices)
            v = upperArch.arch.turn * v;
        ASSERT_TRUE(saveMeshFile(upperArch.file, standard));
        upperArch.arch.turned = std::make_unique<Mesh>(standard);
    }
    // A click on the up arrow of a spin box, which must be shown and enabled.
    void stepUp(QAbstractSpinBox* box) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.buttonSymbols = box->buttonSymbols();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = box->hasFrame();
        const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, up.center());
        settle();
    }
    // The points of a circle of `radius` about the axis of a TAD screw, through its frame's origin: the
    // outer face of a ring of that radius held on the screw.
    std::vector<point> ringAround(const char* screw, float radius) {
        const Mesh& m = *scene().getObject3D(screw)->mesh;
        const point o = m.frame_origin, x = m.frame_axis_x, z = m.frame_axis_z;
        std::vector<point> circle;
        for (int i = 0; i < 36; ++i) {
            const float a = float(i) * float(M_PI) / 18.0f;
            circle.push_back(o + x * (radius * std::cos(a)) + z * (radius * std::sin(a)));
        }
        return circle;
    }
    std::vector<synthetic::PlacedTad> tads;
};

TEST_F(TadsRoad, IdentifiedRingsArmsSupportsAndTheFrameworkSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(tadArches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbK2720D_TADS, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 2);

    // Each TAD: its position's pick button, then a double-click on the flat top of its scan body, seen in a
    // view that shows it; the identification runs on the pool.
    ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::Tads));
    ASSERT_NO_FATAL_FAILURE(dragSlider(panelSlider("hsLowerOpacity"), 0));
    QPushButton* const pickButtons[] = {ui().pbPickTADS1, ui().pbPickTADS2, ui().pbPickTADS3,
                                        ui().pbPickTADS4};
    std::vector<point> picks;
    for (const synthetic::PlacedTad& t : tads)
        picks.push_back(upperArch.arch.turn * t.pick);
    ASSERT_TRUE(viewShowing("upperArch", picks, 0.5f)) << "no standard view shows the scan bodies' tops";
    shot("tads-0-view");
    for (std::size_t i = 0; i < tads.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(click(pickButtons[i]));
        ASSERT_NO_FATAL_FAILURE(doubleClickOnModel("upperArch", picks[i], 0.5f));
        ASSERT_TRUE(waitIdle());
        EXPECT_NE(scene().getObject3D(QStringLiteral("screw_%1").arg(i)), nullptr);
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    }
    shot("tads-1-identified");

    // The rings: their external diameter raised from its least, 4.3 mm, to 5.0 mm with the arrow.
    QDoubleSpinBox* diameter = ui().dsbRingDiameter;
    const double firstDiameter = diameter->value();
    while (diameter->value() < 5.0 - 1e-6)
        ASSERT_NO_FATAL_FAILURE(stepUp(diameter));
    EXPECT_GT(diameter->value(), firstDiameter);
    const float ringRadius = float(diameter->value() / 2.0);

    // Next prepares the arch with its TADs and goes on to the orientation.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
    EXPECT_NE(scene().getObject3D("upperArch_orig"), nullptr) << "the arch as it was, kept";
    // The prepared arch is a mesh of its own: its teeth are found on it, before the orientation moves it.
    const std::vector<std::size_t> molars = firstMolars();
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    shot("tads-2-oriented");

    // The expander places itself; the bands: a stroke of the brush over each first molar, seen from below,
    // the correction left on, built as the step is left.
    ASSERT_NO_FATAL_FAILURE(expanderPlacedAndBandsPainted(molars));
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageArms));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"band_0", "band_1"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;

    // The arms: the anterior ones (0 right, 1 left) end on the TAD screws 0 and 1 as their prompts ask,
    // the posterior ones (2 right, 3 left) at their band's back end, the right band at negative x.
    QPushButton* const armButtons[] = {ui().pbArm0, ui().pbArm1, ui().pbArm2, ui().pbArm3};
    const char* const prompts[] = {"Pick the end point on\nthe right TAD screw",
                                   "Pick the end point on\nthe left TAD screw",
                                   "Pick the left end point on\nthe posterior part of the right band",
                                   "Pick the right end point on\nthe posterior part of the left band"};
    for (int arm = 0; arm < 4; ++arm) {
        SCOPED_TRACE(arm);
        ASSERT_NO_FATAL_FAILURE(click(armButtons[arm]));
        EXPECT_EQ(scene().shownMessage(), prompts[arm]);
        if (arm < 2) {
            // The TADs show their rings while an arm waits; the screw is what the prompt asks for.
            const QString screw = QStringLiteral("screw_%1").arg(arm);
            EXPECT_NE(scene().getObject3D(QStringLiteral("ring_%1").arg(arm)), nullptr);
            const point centre = scene().getObject3D(screw)->mesh->frame_origin;
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(screw, centre, 3.0f));
            // The arm reaches the screw's ring.
            const Curve3D* curve = scene().getCurve3D(QStringLiteral("arm_%1").arg(arm));
            ASSERT_NE(curve, nullptr);
            float nearest = std::numeric_limits<float>::infinity();
            for (const point& q : curve->getPoints(false))
                nearest = std::min(nearest, meshkernel::dist(q, centre));
            EXPECT_LT(nearest, ringRadius + 1.0f) << "the arm stops short of its TAD";
        } else {
            const char* band = arm == 2 ? "band_0" : "band_1";
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(band, furthest(band, false), 1.5f));
        }
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        ASSERT_NE(scene().getObject3D(QStringLiteral("arm_def%1_2").arg(arm)), nullptr);
    }
    shot("tads-3-arms");

    // The supports: the anterior one made between the rings of TADs 0 and 1, the posterior one across the
    // palate between the bands' back ends.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageSupports));
    ASSERT_NO_FATAL_FAILURE(click(ui().cbRingSupport));
    EXPECT_NE(scene().getCurve3D("bar_0"), nullptr) << "no support between the TADs";
    ASSERT_NO_FATAL_FAILURE(click(ui().pbSupport1));
    for (const char* band : {"band_0", "band_1"})
        ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(band, furthest(band, false), 1.5f));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_NE(scene().getCurve3D("bar_1"), nullptr);
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbPreview_Supports));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_NE(scene().getObject3D("frameWork_preview"), nullptr);
    shot("tads-4-supports");

    // The framework built and exported.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageOrthoFramework));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbRebuildFrameWork));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NE(scene().getObject3D("frameWork"), nullptr);
    // The page's overview gives the rings' diameter set on the TADs' page.
    EXPECT_EQ(ui().lbRingsDiameter->text(), QStringLiteral("%1 mm").arg(2.0 * ringRadius, 0, 'f', 2));
    shot("tads-5-framework");
    std::unique_ptr<Mesh> body;
    ASSERT_NO_FATAL_FAILURE(exportFramework("framework.stl", body));
    // The exported body holds the rings on the anterior TADs at the diameter set, the bands, the arms and
    // the supports of the design.
    const meshkernel::TriangleBVH solid(body.get());
    // The ring's outer face lies on the body's surface; one of the least diameter would lie 0.35 mm inside.
    for (const char* screw : {"screw_0", "screw_1"})
        EXPECT_LT(medianDistance(solid, ringAround(screw, ringRadius)), 0.2f) << "the ring of " << screw;
    ASSERT_NO_FATAL_FAILURE(
        expectBodyHolds(solid, {"band_0", "band_1"}, {"arm_0", "arm_1", "arm_2", "arm_3", "bar_0", "bar_1"}));
    boxes.seen.clear();

    // Saved, the program closed and started again, the project opened: every step's result is back.
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("tads.3dw"));
    EXPECT_EQ(wizard().scheme(), 2);
    for (const char* name :
         {"screw_0", "screw_1", "screw_2", "screw_3", "upperArch_orig", "band_0", "band_1", "arm_def0_2",
          "arm_def1_2", "arm_def2_2", "arm_def3_2", "bar_def_0", "bar_def_1", "frameWork"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    for (const char* curve : {"arm_0", "arm_1", "arm_2", "arm_3", "bar_0", "bar_1"})
        EXPECT_NE(scene().getCurve3D(curve), nullptr) << curve;
    EXPECT_NE(scene().getFirstObject3DContaining("expander_"), nullptr);
    EXPECT_NEAR(wizard().tadRingRadius(), ringRadius, 1e-4f) << "the rings' diameter";
}

}  // namespace
}  // namespace roads
