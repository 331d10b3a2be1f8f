// The retainer's road, walked in the shown window: the workflow page with the arches imported, the
// orientation from five double-clicked reference points, the band areas painted over the first molars,
// a hole double-clicked in the middle of the first area, two supports double-clicked across the palate
// between the bands' ends, their preview, and the retainer built; then saved, the program closed and started
// again, and the project opened with every step's result.
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "road_window.h"

namespace roads {
namespace {

class RetainerRoad : public RoadTest {};

TEST_F(RetainerRoad, HolesSupportsAndTheRetainerBuiltSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbRetainer, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 10);
    const std::vector<std::size_t> molars = firstMolars();
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    ASSERT_NO_FATAL_FAILURE(paintBands(molars));
    // Leaving the band step builds its areas.
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;

    // A hole in the middle of the first area, double-clicked where it shows from below.
    ASSERT_EQ(currentPage(), ui().pageRetainerHoles);
    const Mesh& area = *scene().getObject3D("selection_0")->mesh;
    point centre(0, 0, 0);
    for (const point& v : area.vertices)
        centre += v;
    centre = centre / float(area.vertices.size());
    showView(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbAddRetainerHole));
    ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(wizard().workingArchName(), centre, 4.0f));
    EXPECT_EQ(ui().lwRetainerHoles->count(), 1);
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());

    // Two supports across the palate, each from the front (then the back) end of one area to the other's.
    ASSERT_EQ(currentPage(), ui().pageRetainerSupports);
    shot("retainer-supports-page");
    for (int support : {0, 1}) {
        SCOPED_TRACE(support);
        ASSERT_NO_FATAL_FAILURE(click(support == 0 ? ui().pbRSupport0 : ui().pbRSupport1));
        for (const char* band : {"band_0", "band_1"}) {
            const point at = furthest(band, support == 0);
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(band, at, 1.5f));
        }
        EXPECT_NE(scene().getCurve3D(QStringLiteral("retsupp_%1").arg(support)), nullptr);
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(click(ui().pbPreview_Retainer_Support));
    ASSERT_TRUE(waitIdle());
    EXPECT_NE(scene().getObject3D("frameWork_preview"), nullptr);

    // The framework step builds the retainer.
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    ASSERT_NO_FATAL_FAILURE(click(ui().pbRebuildFrameWork));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    const Object3D* retainer = scene().getObject3D("frameWork");
    ASSERT_NE(retainer, nullptr);
    EXPECT_GT(retainer->mesh->faces.size(), 0u);

    // Saved, the program closed and started again, the project opened: every step's result is back.
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("retainer.3dw"));
    EXPECT_EQ(wizard().scheme(), 10);
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1", "frameWork"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    for (const char* curve : {"retsupp_0", "retsupp_1"})
        EXPECT_NE(scene().getCurve3D(curve), nullptr) << curve;
    EXPECT_NE(scene().getMarker3D("rhole_0_0.45"), nullptr) << "the hole";
}

}  // namespace
}  // namespace roads
