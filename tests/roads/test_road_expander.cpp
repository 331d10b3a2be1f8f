// The expander's road (the first workflow scheme), walked in the shown window: the workflow page with the
// two arches imported, the orientation from five double-clicked reference points, the expander placed,
// the bands painted on both first molars with the undercut correction left as it starts, and previewed.
#include <QButtonGroup>
#include <QKeySequence>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "MeshKernel/kdtree.h"
#include "road_window.h"

namespace roads {
namespace {

class ExpanderRoad : public RoadTest {
protected:
    static std::size_t nearestVertex(const Mesh& m, const point& p) {
        return std::size_t(meshkernel::KDtree(m.vertices).nearest_index(p.data(), 100.0f));
    }
};

TEST_F(ExpanderRoad, OrientedPlacedAndBandsPreviewedWithTheCorrectionOn) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbK2720D, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 0);
    // The first molars, as vertices of the model, which keeps its vertices as it is oriented.
    std::vector<std::size_t> molars;
    for (int number : {16, 26})
        molars.push_back(
            nearestVertex(*scene().getObject3D("upperArch")->mesh,
                          upperArch.arch.turn * turnedarch::tooth(upperArch.arch.teeth, number)->origin));
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());

    // The workflow goes on to the expander, which places itself; Next finishes it.
    EXPECT_EQ(currentPage(), ui().pageRPEPositioner);
    ASSERT_NE(scene().getObject3D("Expander"), nullptr);
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    EXPECT_NE(scene().getFirstObject3DContaining("expander_"), nullptr);

    // The bands: a stroke of the brush over each first molar, seen from below, the correction left on.
    EXPECT_EQ(currentPage(), ui().pageSelection);
    EXPECT_FALSE(ui().cbDisableUndercutCorrection->isChecked());
    Object3D* arch = scene().getObject3D(wizard().workingArchName());
    ASSERT_NE(arch, nullptr);
    arch->mesh->need_bounding_sphere();
    // A brush of about 3 mm.
    ASSERT_NO_FATAL_FAILURE(dragSlider(ui().hsLocalSelectionRadius,
                                       int(std::lround(3.0f * 4000.0f / arch->mesh->bounding_sphere.r))));
    showView(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down));
    for (std::size_t molar : molars) {
        const std::optional<point> at = frontOf(arch->name, arch->mesh->vertices[molar], 4.0f);
        ASSERT_TRUE(at.has_value()) << "the molar does not show from below";
        ASSERT_NO_FATAL_FAILURE(strokeOver({*at}));
    }
    shot("bands-painted");
    ASSERT_GT(arch->mesh->face_selection.count(), 0u) << "the strokes painted nothing";
    ASSERT_NO_FATAL_FAILURE(click(ui().pbPreview_Bands));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1", "frameWork_preview"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    shot("bands-previewed");
}

}  // namespace
}  // namespace roads
