// The expander's road (the first workflow scheme), walked in the shown window: the workflow page with the
// two arches imported, the orientation from five double-clicked reference points, the expander placed,
// the bands painted on both first molars with the undercut correction left as it starts, and previewed.
#include <QButtonGroup>
#include <QKeySequence>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "road_window.h"

namespace roads {
namespace {

class ExpanderRoad : public RoadTest {};

TEST_F(ExpanderRoad, OrientedPlacedAndBandsPreviewedWithTheCorrectionOn) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbK2720D, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 0);
    const std::vector<std::size_t> molars = firstMolars();
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    EXPECT_NE(scene().getObject3D("upper_undercut"), nullptr);

    // The workflow goes on to the expander, which places itself; Next finishes it.
    EXPECT_EQ(currentPage(), ui().pageRPEPositioner);
    ASSERT_NE(scene().getObject3D("Expander"), nullptr);
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    EXPECT_NE(scene().getFirstObject3DContaining("expander_"), nullptr);

    // The bands: a stroke of the brush over each first molar, seen from below, the correction left on.
    EXPECT_EQ(currentPage(), ui().pageSelection);
    EXPECT_FALSE(ui().cbDisableUndercutCorrection->isChecked());
    ASSERT_NO_FATAL_FAILURE(paintBands(molars));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbPreview_Bands));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1", "frameWork_preview"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    shot("bands-previewed");
}

}  // namespace
}  // namespace roads
