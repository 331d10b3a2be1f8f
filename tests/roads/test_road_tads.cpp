// The TADs' road (upper arch, scan bodies), walked in the shown window: the workflow page with the arches
// imported, the upper one carrying four scan bodies on its palate, the orientation from five double-clicked
// reference points, and each TAD identified from a double-click on its scan body; Next prepares the arch.
#include <QPushButton>
#include <QToolButton>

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
    std::vector<synthetic::PlacedTad> tads;
};

TEST_F(TadsRoad, OrientedAndIdentified) {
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
    // Next prepares the arch with its TADs and goes on to the orientation.
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    EXPECT_NE(scene().getObject3D("upperArch_orig"), nullptr) << "the arch as it was, kept";
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    shot("tads-2-oriented");
}

}  // namespace
}  // namespace roads
