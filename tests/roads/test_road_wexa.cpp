// The Wexa's road, walked in the shown window: the workflow page with the arches imported, the orientation
// from five double-clicked reference points, the upper unloading area painted over both first molars and
// previewed, and an upper right bar double-clicked from the first molar to the first premolar.
#include <QPushButton>
#include <QToolButton>

#include "road_window.h"

namespace roads {
namespace {

class WexaRoad : public RoadTest {};

TEST_F(WexaRoad, OrientedAreaPreviewedAndABarPicked) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbWeXA, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 23);
    const std::vector<std::size_t> molars = firstMolars();
    const std::vector<std::size_t> barEnds = toothVertices({16, 14});
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    for (const char* name : {"upper_refined", "lower_refined"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;

    // The unloading area over both first molars, on the refined model, previewed as its shell.
    ASSERT_EQ(currentPage(), ui().pageUnloadingArea);
    const Mesh& arch = *scene().getObject3D("upperArch")->mesh;
    std::vector<point> at;
    for (std::size_t v : molars)
        at.push_back(arch.vertices[v]);
    ASSERT_NO_FATAL_FAILURE(paintOn("upper_refined", at, ui().hsLocalSelectionRadius_UBands, 3.0f));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbPreview_UBands));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NE(scene().getObject3D("udisc"), nullptr);
    shot("wexa-0-area");

    // The bars: an upper right bar from the first molar to the first premolar.
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(currentPage(), ui().pageUnloadingBars);
    ASSERT_NO_FATAL_FAILURE(click(ui().pbUBarRight));
    const Mesh& upper = *scene().getObject3D("upperArch")->mesh;
    for (std::size_t v : barEnds)
        ASSERT_NO_FATAL_FAILURE(doubleClickOnModel("upperArch", upper.vertices[v], 4.0f));
    EXPECT_NE(scene().getObject3D("bar_def_0"), nullptr);
    shot("wexa-1-bar");
}

}  // namespace
}  // namespace roads
