// The expander's road (the first workflow scheme), walked in the shown window: the workflow page with the
// two arches imported, the orientation from five double-clicked reference points, the expander placed,
// the bands painted on both first molars with the undercut correction left as it starts and previewed,
// the four arms and two supports double-clicked on the bands, the framework built and labelled, exported
// and read back with its bands, arms and supports; the order step reached, the design saved, the program
// closed and started again and the project opened with every step's result.
#include <QButtonGroup>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "3DObjects/Curve3D.h"
#include "road_window.h"

namespace roads {
namespace {

class ExpanderRoad : public RoadTest {};

TEST_F(ExpanderRoad, FromTheArchesToTheOrderSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbK2720D, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 0);
    const std::vector<std::size_t> molars = firstMolars();
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    EXPECT_NE(scene().getObject3D("upper_undercut"), nullptr);

    // The expander places itself; the bands: a stroke of the brush over each first molar, seen from below,
    // the correction left on.
    ASSERT_NO_FATAL_FAILURE(expanderPlacedAndBandsPainted(molars));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbPreview_Bands));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1", "frameWork_preview"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    shot("bands-previewed");

    // The arms: each of arms 0-3 double-clicked at its band's end (anterior: 0 right, 1 left; posterior:
    // 2 right, 3 left), the right band at negative x.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageArms));
    QPushButton* const armButtons[] = {ui().pbArm0, ui().pbArm1, ui().pbArm2, ui().pbArm3};
    for (int arm = 0; arm < 4; ++arm) {
        SCOPED_TRACE(arm);
        ASSERT_NO_FATAL_FAILURE(click(armButtons[arm]));
        const char* band = arm % 2 == 0 ? "band_0" : "band_1";
        const point end = furthest(band, arm < 2);
        ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(band, end, 1.5f));
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        ASSERT_NE(scene().getObject3D(QStringLiteral("arm_def%1_0").arg(arm)), nullptr);
    }
    shot("arms-picked");

    // The supports: two bars across the palate between the band ends nearest the front and the back.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageSupports));
    for (int support : {0, 1}) {
        SCOPED_TRACE(support);
        ASSERT_NO_FATAL_FAILURE(click(support == 0 ? ui().pbSupport0 : ui().pbSupport1));
        for (const char* band : {"band_0", "band_1"}) {
            const point end = furthest(band, support == 0);
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(band, end, 1.5f));
        }
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        EXPECT_NE(scene().getCurve3D(QStringLiteral("bar_%1").arg(support)), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbPreview_Supports));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();

    // The framework built, a label typed on its tab, and the framework exported.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageOrthoFramework));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbRebuildFrameWork));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NE(scene().getObject3D("frameWork"), nullptr);
    shot("framework-built");
    // A label on its tab of the page, typed.
    QTabWidget* tools = nullptr;
    for (QTabWidget* t : ui().pageOrthoFramework->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == "Label") {
                tools = t;
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  t->tabBar()->tabRect(i).center());
            }
    ASSERT_NE(tools, nullptr) << "no Label tab on the framework page";
    QLineEdit* labelEdit = tools->currentWidget()->findChild<QLineEdit*>();
    ASSERT_NE(labelEdit, nullptr);
    QTest::mouseClick(labelEdit, Qt::LeftButton);
    QTest::keyClicks(labelEdit, "AB");
    ASSERT_TRUE(waitIdle());
    EXPECT_NE(scene().getObject3D("label_AB"), nullptr);
    // The case file is the retainer's export; the expander's page does not offer it.
    EXPECT_FALSE(ui().pbExport3DW->isVisible());
    std::unique_ptr<Mesh> body;
    ASSERT_NO_FATAL_FAILURE(exportFramework("framework.stl", body));
    // The exported body holds the bands, the arms and the supports of the design.
    const meshkernel::TriangleBVH solid(body.get());
    ASSERT_NO_FATAL_FAILURE(
        expectBodyHolds(solid, {"band_0", "band_1"}, {"arm_0", "arm_1", "arm_2", "arm_3", "bar_0", "bar_1"}));
    boxes.seen.clear();

    // The order step is reached; the design saved, the program closed and started again, the project
    // opened, and every step's result back.
    ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::Order));
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("expander.3dw"));
    EXPECT_EQ(wizard().scheme(), 0);
    for (const char* name : {"band_0", "band_1", "arm_def0_0", "arm_def1_0", "arm_def2_0", "arm_def3_0",
                             "bar_def_0", "bar_def_1", "frameWork"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    EXPECT_NE(scene().getFirstObject3DContaining("expander_"), nullptr);
}

}  // namespace
}  // namespace roads
